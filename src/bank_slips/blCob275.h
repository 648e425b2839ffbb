#pragma once

// Unit blCob275: bank 275, "Banco Real S.A.".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco275 : public TblBancoArquivosIndisponiveis {
public:
    static constexpr const char* NomeClasse = "TblBanco275";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;

protected:
    QString CodigoBanco() const override { return QStringLiteral("275"); }
};

}  // namespace kardo::bank_slips
