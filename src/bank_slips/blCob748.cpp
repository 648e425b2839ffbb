#include "bank_slips/blCob748.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco748::GetNomeBanco() const { return u"SICREDI"_s; }

namespace {

// X: the beneficiary code, or the account when the code is zero, at five positions.
QString CedenteOuConta(const TblTitulo& t) {
    const QString cedente = Zeros(t.Cedente.CodigoCedente, 5);
    return cedente != u"00000"_s ? cedente : Zeros(Conta(t).NumeroConta, 5);
}

QString AgenciaPostoCedente(const TblTitulo& t) {
    return Zeros(Conta(t).CodigoAgencia, 4) + Zeros(Conta(t).PostoAgencia, 2) + CedenteOuConta(t);
}

}  // namespace

QString TblBanco748::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11(AgenciaPostoCedente(ATitulo) + Zeros(ATitulo.NossoNumero, 8), 9, false);
}

QString TblBanco748::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const QString tipo = ATitulo.CobrancaRegistrada == 1 ? u"1"_s : u"3"_s;
    const QString t = tipo + Zeros(ATitulo.Carteira, 1) +
                      Zeros(ATitulo.NossoNumero + CalcularDigitoNossoNumero(ATitulo), 9) +
                      AgenciaPostoCedente(ATitulo) + u"10"_s;
    return t + DigitoModulo11(t, 9, false);
}

void TblBanco748::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + u"."_s + conta.PostoAgencia + u"."_s + Zeros(ATitulo.Cedente.CodigoCedente, 5);
    ANossoNumero = Zeros(ATitulo.NossoNumero.left(2), 2) + u"/"_s + Zeros(ATitulo.NossoNumero.mid(2, 6), 6) + u"-"_s +
                   ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    UsoBancoSeteDigitos(ATitulo, AUsoBanco);
}

}  // namespace kardo::bank_slips
