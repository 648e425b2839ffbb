#include "bank_slips/blCob347.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco347::GetNomeBanco() const { return u"SUDAMERIS"_s; }

namespace {

// DigitoModulo10(NN:13 + Ag:4 + Ced:7), shown both in the free field and beside the account.
QString DigitaoCobranca(const TblTitulo& t) {
    return DigitoModulo10(Zeros(t.NossoNumero, 13) + Zeros(Conta(t).CodigoAgencia, 4) +
                          Zeros(t.Cedente.CodigoCedente, 7));
}

QString EspecieSudameris(TEspecieDocumento especie) {
    switch (especie) {
        case edDuplicataMercantil:
        case edDuplicataMercantialIndicacao: return u"01"_s;
        case edDuplicataServico:
        case edDuplicataServicoIndicacao: return u"08"_s;
        case edNotaSeguro: return u"03"_s;
        case edRecibo: return u"05"_s;
        default: return QString();
    }
}

}  // namespace

QString TblBanco347::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11(Zeros(ATitulo.Carteira, 2) + Zeros(ATitulo.NossoNumero, 6), 9, false);
}

QString TblBanco347::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return Zeros(Conta(ATitulo).CodigoAgencia, 4) + Zeros(ATitulo.Cedente.CodigoCedente, 7) + DigitaoCobranca(ATitulo) +
           Zeros(ATitulo.NossoNumero, 13);
}

void TblBanco347::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"."_s + Zeros(ATitulo.Cedente.CodigoCedente, 7) + u"."_s +
                            DigitaoCobranca(ATitulo);
    ANossoNumero = Zeros(ATitulo.NossoNumero, 13);
    ACarteira = EsquerdaEspacos(ATitulo.Carteira, 2);
    AEspecieDocumento = EspecieSudameris(ATitulo.EspecieDocumento);
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
