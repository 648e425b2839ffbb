#include "bank_slips/blCob409.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco409::GetNomeBanco() const { return u"UNIBANCO"_s; }

namespace {

// The second digit of the own number: DigitoModulo11("1" + NN:10 + D1, limit 9).
QString SuperDigito(const TblTitulo& t, const QString& d1) {
    return DigitoModulo11(u"1"_s + Zeros(t.NossoNumero, 10) + d1, 9, false);
}

}  // namespace

QString TblBanco409::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11(Zeros(ATitulo.NossoNumero, 10), 9, false);
}

QString TblBanco409::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const auto& conta = Conta(ATitulo);
    const QString d1 = CalcularDigitoNossoNumero(ATitulo);
    return u"04"_s + DataHoraParaData(ATitulo.DataVencimento).toString(u"yyMMdd"_s) + Zeros(conta.CodigoAgencia, 4) +
           Zeros(conta.DigitoAgencia, 1) + Zeros(ATitulo.NossoNumero, 10) + d1 + SuperDigito(ATitulo, d1);
}

void TblBanco409::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = DireitaEspacos(conta.CodigoAgencia, 4) + u"-"_s + Zeros(conta.DigitoAgencia, 1) + u"/"_s +
                            Zeros(cedente.CodigoCedente, 6) + u"-"_s + Zeros(cedente.DigitoCodigoCedente, 1);
    const QString digito = ATitulo.CalcularDigitoNossoNumero();
    ANossoNumero = u"1/"_s + Zeros(ATitulo.NossoNumero, 10) + digito + u"/"_s + SuperDigito(ATitulo, digito);
    ACarteira = EsquerdaEspacos(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
