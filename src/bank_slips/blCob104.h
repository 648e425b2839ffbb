#pragma once

// Unit blCob104: bank 104, "Caixa Econ. Federal".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

// Writes its remittance in CNAB 240 or CNAB 400, by the collection's layout, and reads returns of
// either layout.
class TblBanco104 : public TblBancoClasse {
public:
    static constexpr const char* NomeClasse = "TblBanco104";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;
    bool GerarRemessa(TblCobranca& ACobranca, QStringList& Remessa) const override;
    bool LerRetorno(TblCobranca& ACobranca, const QStringList& Retorno) const override;

    // The routines of each layout; each makes all of its own checks.
    bool GerarRemessaCNAB240(TblCobranca& ACobranca, QStringList& Remessa) const;
    bool GerarRemessaCNAB400(TblCobranca& ACobranca, QStringList& Remessa) const;
    bool LerRetornoCNAB240(TblCobranca& ACobranca, const QStringList& Retorno) const;
    bool LerRetornoCNAB400(TblCobranca& ACobranca, const QStringList& Retorno) const;
};

}  // namespace kardo::bank_slips
