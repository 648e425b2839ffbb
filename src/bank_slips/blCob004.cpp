#include "bank_slips/blCob004.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco004::GetNomeBanco() const { return u"BANCO DO NORDESTE"_s; }

QString TblBanco004::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11(Zeros(ATitulo.NossoNumero, 7), 9, false);
}

QString TblBanco004::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const auto& conta = Conta(ATitulo);
    return Zeros(conta.CodigoAgencia, 4) + Zeros(conta.NumeroConta, 7) + Zeros(conta.DigitoConta, 1) +
           Zeros(ATitulo.NossoNumero, 7) + Zeros(CalcularDigitoNossoNumero(ATitulo), 1) + Zeros(ATitulo.Carteira, 2) +
           u"000"_s;
}

void TblBanco004::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"-"_s + conta.DigitoAgencia + u"/"_s +
                            Zeros(cedente.CodigoCedente, 7) + u"-"_s + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 7) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
