#pragma once

// Unit blCob399: bank 399, "HSBC".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco399 : public TblBancoArquivosIndisponiveis {
public:
    static constexpr const char* NomeClasse = "TblBanco399";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;
    bool Publica(const QString& operacao) const override;
    // The seventh published operation; nothing in the library calls it.
    int DataJuliano(TDataHora DT) const;

protected:
    QString CodigoBanco() const override { return QStringLiteral("399"); }
};

}  // namespace kardo::bank_slips
