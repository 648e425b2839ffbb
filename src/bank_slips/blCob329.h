#pragma once

// Unit blCob329: bank 329, "QI SCD".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco329 : public TblBancoSemArquivos {
public:
    static constexpr const char* NomeClasse = "TblBanco329";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;
};

}  // namespace kardo::bank_slips
