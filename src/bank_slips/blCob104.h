#pragma once

// Unit blCob104: bank 104, "Caixa Econ. Federal".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

// Its remittance and return files are not built yet: until they are, both
// operations refuse with the "not available" messages rather than answer an empty file.
class TblBanco104 : public TblBancoArquivosIndisponiveis {
public:
    static constexpr const char* NomeClasse = "TblBanco104";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;

protected:
    QString CodigoBanco() const override { return QStringLiteral("104"); }
};

}  // namespace kardo::bank_slips
