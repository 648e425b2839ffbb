#include "bank_slips/blCob033.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco033::GetNomeBanco() const { return u"Santander"_s; }

namespace {

bool NossoNumeroLongo(const TblTitulo& t) { return t.NossoNumero.size() > 7; }

// NN:12 for an own number longer than 7 characters, NN:7 otherwise.
QString NossoNumeroSantander(const TblTitulo& t) { return Zeros(t.NossoNumero, NossoNumeroLongo(t) ? 12 : 7); }

}  // namespace

QString TblBanco033::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11(NossoNumeroSantander(ATitulo), 9, false);
}

QString TblBanco033::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const QString preenchimento = NossoNumeroLongo(ATitulo) ? QString() : u"00000"_s;
    return u"9"_s + Zeros(ATitulo.Cedente.CodigoCedente, 7) + preenchimento + NossoNumeroSantander(ATitulo) +
           CalcularDigitoNossoNumero(ATitulo) + u"0"_s + Zeros(ATitulo.Carteira, 3);
}

void TblBanco033::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const QString& cedente = ATitulo.Cedente.CodigoCedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"/"_s + Zeros(cedente, cedente.size() > 7 ? 9 : 7);
    ANossoNumero = NossoNumeroSantander(ATitulo) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
