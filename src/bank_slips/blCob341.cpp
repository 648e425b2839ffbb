#include "bank_slips/blCob341.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco341::GetNomeBanco() const { return u"Banco Itaú S.A."_s; }

namespace {

QString AgenciaConta(const TblTitulo& t) { return Zeros(Conta(t).CodigoAgencia, 4) + Zeros(Conta(t).NumeroConta, 5); }

}  // namespace

QString TblBanco341::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo10(AgenciaConta(ATitulo) + Zeros(ATitulo.Carteira, 3) + Zeros(ATitulo.NossoNumero, 8));
}

QString TblBanco341::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return Zeros(ATitulo.Carteira, 3) + Zeros(ATitulo.NossoNumero, 8) + CalcularDigitoNossoNumero(ATitulo) +
           AgenciaConta(ATitulo) + DigitoModulo10(AgenciaConta(ATitulo)) + u"000"_s;
}

void TblBanco341::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + u"/"_s + Zeros(cedente.CodigoCedente, 5) + u"-"_s + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.Carteira, 3) + u"/"_s + Zeros(ATitulo.NossoNumero, 8) + u"-"_s +
                   ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
