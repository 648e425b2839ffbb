#pragma once

// Unit blCob004: bank 004, "BANCO DO NORDESTE".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco004 : public TblBancoArquivosIndisponiveis {
public:
    static constexpr const char* NomeClasse = "TblBanco004";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;

protected:
    QString CodigoBanco() const override { return QStringLiteral("004"); }
};

}  // namespace kardo::bank_slips
