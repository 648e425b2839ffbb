#pragma once

// Unit blCob021: bank 021, "BANESTES".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco021 : public TblBancoArquivosIndisponiveis {
public:
    static constexpr const char* NomeClasse = "TblBanco021";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;

protected:
    QString CodigoBanco() const override { return QStringLiteral("021"); }
};

// Routines of the unit blCob021 (the ASBACE double check digit).
QString DigitoModulo10Reduzido(const QString& s);
// Returns the second digit; may advance d1 (the caller then uses the new first digit).
QString SegundoDigitoAsbace(const QString& s, QString& d1);
QString DuploDigitoAsbace(const QString& s);

}  // namespace kardo::bank_slips
