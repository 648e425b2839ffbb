#include "bank_slips/blCob422.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco422::GetNomeBanco() const { return u"Banco Safra"_s; }

QString TblBanco422::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11Alternativo(Zeros(ATitulo.NossoNumero, 8), 9, false);
}

QString TblBanco422::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const auto& conta = Conta(ATitulo);
    return u"7"_s + Zeros(conta.CodigoAgencia, 5) + Zeros(conta.NumeroConta, 8) +
           Zeros(ATitulo.Cedente.DigitoCodigoCedente, 1) + Zeros(ATitulo.NossoNumero, 8) +
           Zeros(CalcularDigitoNossoNumero(ATitulo), 1) + u"2"_s;
}

void TblBanco422::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 5) + u"/"_s + Zeros(cedente.CodigoCedente, 8) + u"-"_s +
                            Zeros(cedente.DigitoCodigoCedente, 1);
    ANossoNumero = Zeros(ATitulo.NossoNumero, 8) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
