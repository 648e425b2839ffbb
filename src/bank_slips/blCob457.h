#pragma once

// Unit blCob457: bank 457, "UY3".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco457 : public TblBancoSemArquivos {
public:
    static constexpr const char* NomeClasse = "TblBanco457";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;
};

}  // namespace kardo::bank_slips
