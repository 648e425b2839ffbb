#pragma once

// Unit blCob756: bank 756, "SICOOB".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco756 : public TblBancoSemArquivos {
public:
    static constexpr const char* NomeClasse = "TblBanco756";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;

private:
    static QString DigitoPesos3197(const TblTitulo& ATitulo);
};

}  // namespace kardo::bank_slips
