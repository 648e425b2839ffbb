#pragma once

// Unit blCob653: bank 653, "Banco Indusval S. A. - Voiter".

#include "bank_slips/blCnab400.h"

namespace kardo::bank_slips {

// Writes and reads the CNAB 400 files.
class TblBanco653 : public TblBancoCnab400 {
public:
    static constexpr const char* NomeClasse = "TblBanco653";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;

protected:
    QString CodigoBanco() const override { return QStringLiteral("653"); }
};

}  // namespace kardo::bank_slips
