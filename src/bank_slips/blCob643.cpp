#include "bank_slips/blCob643.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco643::GetNomeBanco() const { return u"Banco Pine S/A"_s; }

QString TblBanco643::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoAgenciaCarteiraNossoNumero(ATitulo);
}

QString TblBanco643::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return CampoLivreAgenciaCarteiraConvenio(ATitulo, CalcularDigitoNossoNumero(ATitulo));
}

void TblBanco643::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"/"_s + Zeros(ATitulo.Cedente.CodigoCedente, 7);
    // No separator before the digit.
    ANossoNumero = NossoNumeroAgenciaCarteira(ATitulo, Zeros(conta.CodigoAgencia, 4), QString());
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = conta.UsoBanco;
}

}  // namespace kardo::bank_slips
