#pragma once

// Unit blCob224: bank 224, "BANCO FIBRA".

#include "bank_slips/blCobranca.h"

namespace kardo::bank_slips {

class TblBanco224 : public TblBancoSemArquivos {
public:
    static constexpr const char* NomeClasse = "TblBanco224";

    QString GetNomeBanco() const override;
    QString CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const override;
    QString GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const override;
    void FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                        QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const override;
};

}  // namespace kardo::bank_slips
