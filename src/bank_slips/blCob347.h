#pragma once

// Unit blCob347: bank 347, "SUDAMERIS".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco347 : public TblBancoArquivosIndisponiveis {
public:
    static constexpr const char* NomeClasse = "TblBanco347";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;

protected:
    QString CodigoBanco() const override { return QStringLiteral("347"); }
};

}  // namespace kardo::bank_slips
