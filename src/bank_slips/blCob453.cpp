#include "bank_slips/blCob453.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco453::GetNomeBanco() const { return u"BANCO RURAL"_s; }

namespace {

QString Contrato(const TblTitulo& t) {
    return Zeros(Conta(t).TipoContrato, 2) + Zeros(Conta(t).NumeroContrato, 7) + Zeros(Conta(t).DigitoContrato, 1);
}

}  // namespace

QString TblBanco453::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    const int r =
        DigitoSomaPonderada(Zeros(Conta(ATitulo).CodigoAgencia, 4) + Contrato(ATitulo) + Zeros(ATitulo.NossoNumero, 7))
            .toInt();
    return QString::number(r == 0 ? 0 : 10 - r);
}

QString TblBanco453::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return u"0"_s + Zeros(Conta(ATitulo).CodigoAgencia, 3) + Contrato(ATitulo) + Zeros(ATitulo.NossoNumero, 7) +
           Zeros(CalcularDigitoNossoNumero(ATitulo), 1) + u"000"_s;
}

void TblBanco453::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u" "_s + Zeros(conta.TipoConta, 2) + u"."_s +
                            Zeros(conta.NumeroConta, 7) + u"-"_s + conta.DigitoConta;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 7) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = u"CV"_s;
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Zeros(conta.UsoBanco, 10);
}

}  // namespace kardo::bank_slips
