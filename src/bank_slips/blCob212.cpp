#include "bank_slips/blCob212.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco212::GetNomeBanco() const { return u" Banco Original S/A"_s; }

QString TblBanco212::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoAgenciaCarteiraNossoNumero(ATitulo);
}

QString TblBanco212::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return CampoLivreAgenciaCarteiraConvenio(ATitulo, CalcularDigitoNossoNumero(ATitulo));
}

void TblBanco212::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    FormatarBoletoAbc(ATitulo, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
}

}  // namespace kardo::bank_slips
