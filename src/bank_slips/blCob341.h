#pragma once

// Unit blCob341: bank 341, "Banco Itaú S.A.".

#include "bank_slips/blCnab400.h"

namespace kardo::bank_slips {

// Writes and reads the CNAB 400 files.
class TblBanco341 : public TblBancoCnab400 {
public:
    static constexpr const char* NomeClasse = "TblBanco341";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;

protected:
    QString CodigoBanco() const override { return QStringLiteral("341"); }
};

}  // namespace kardo::bank_slips
