#include "bank_slips/blCob479.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco479::GetNomeBanco() const { return u"Bank Boston"_s; }

QString TblBanco479::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11(Zeros(ATitulo.NossoNumero, 8), 9, false);
}

QString TblBanco479::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    // The digit is computed from NN:8 although 14 positions of the own number are shown.
    return Zeros(ATitulo.Cedente.CodigoCedente, 9) + Zeros(ATitulo.NossoNumero, 14) +
           CalcularDigitoNossoNumero(ATitulo) + u"8"_s;
}

void TblBanco479::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente = conta.CodigoAgencia + u"/"_s + ATitulo.Cedente.CodigoCedente;
    ANossoNumero = DireitaEspacos(ATitulo.NossoNumero, 14) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = EsquerdaEspacos(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
