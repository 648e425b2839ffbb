#include "bank_slips/blCob457.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco457::GetNomeBanco() const { return u"UY3"_s; }

QString TblBanco457::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoBradesco(Zeros(ATitulo.Carteira, 2) + Zeros(ATitulo.NossoNumero, 11));
}

QString TblBanco457::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return CampoLivreBradesco(ATitulo, Conta(ATitulo).NumeroConta);
}

void TblBanco457::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"-"_s + conta.DigitoAgencia + u"/"_s +
                            CedenteLargo(cedente.CodigoCedente) + u"-"_s + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.Carteira, 2) + u"/"_s + Zeros(ATitulo.NossoNumero, 11) + u"-"_s +
                   ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = conta.UsoBanco;
}

}  // namespace kardo::bank_slips
