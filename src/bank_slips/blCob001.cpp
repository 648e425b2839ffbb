#include "bank_slips/blCob001.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco001::GetNomeBanco() const { return u"Banco do Brasil SA"_s; }

namespace {

// N: the 17-position own number with an agreement of exactly 7 characters, 11 positions otherwise.
QString NossoNumeroBB(const TblTitulo& t) {
    return Zeros(t.NossoNumero, t.Cedente.CodigoConvenio.size() == 7 ? 17 : 11);
}

}  // namespace

QString TblBanco001::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11(NossoNumeroBB(ATitulo), 9, false);
}

QString TblBanco001::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    if (ATitulo.Cedente.CodigoConvenio.size() == 7)
        return u"000000"_s + NossoNumeroBB(ATitulo) + Zeros(ATitulo.Carteira, 2);
    return NossoNumeroBB(ATitulo) + Zeros(Conta(ATitulo).CodigoAgencia, 4) + Zeros(ATitulo.Cedente.CodigoCedente, 8) +
           Zeros(ATitulo.Carteira, 2);
}

void TblBanco001::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"-"_s + conta.DigitoAgencia + u"/"_s +
                            Zeros(cedente.CodigoCedente, 8) + u"-"_s + cedente.DigitoCodigoCedente;
    ANossoNumero = NossoNumeroBB(ATitulo);
    if (conta.ImprimirDigitoBoleto == 1) ANossoNumero += u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
