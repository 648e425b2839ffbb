#pragma once

// Unit blCob604: bank 604, "BANCO INDUSTRIAL DO BRASIL".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco604 : public TblBancoArquivosIndisponiveis {
public:
    static constexpr const char* NomeClasse = "TblBanco604";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;

protected:
    QString CodigoBanco() const override { return QStringLiteral("604"); }
};

}  // namespace kardo::bank_slips
