#include "bank_slips/blCob246.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco246::GetNomeBanco() const { return u"ABC do Brasil"_s; }

QString TblBanco246::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoAgenciaCarteiraNossoNumero(ATitulo);
}

QString TblBanco246::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return CampoLivreAgenciaCarteiraConvenio(ATitulo, CalcularDigitoNossoNumero(ATitulo));
}

void TblBanco246::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    FormatarBoletoAbc(ATitulo, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
}

}  // namespace kardo::bank_slips
