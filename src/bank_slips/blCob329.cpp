#include "bank_slips/blCob329.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco329::GetNomeBanco() const { return u"QI SCD"_s; }

QString TblBanco329::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoBradesco(Zeros(ATitulo.Carteira, 2) + Zeros(ATitulo.NossoNumero, 11));
}

QString TblBanco329::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return CampoLivreBradesco(ATitulo, Conta(ATitulo).NumeroConta);
}

void TblBanco329::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"/"_s + CedenteLargo(cedente.CodigoCedente) + u"-"_s +
                            cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero.left(11), 11) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    UsoBancoSeteDigitos(ATitulo, AUsoBanco);
}

}  // namespace kardo::bank_slips
