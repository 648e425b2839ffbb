#include "bank_slips/blCob275.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco275::GetNomeBanco() const { return u"Banco Real S.A."_s; }

QString TblBanco275::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoNossoNumeroAgenciaConta(ATitulo, 15);
}

QString TblBanco275::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const auto& conta = Conta(ATitulo);
    return Zeros(conta.CodigoAgencia, 4) + Zeros(conta.NumeroConta, 7) + Zeros(conta.DigitoConta, 1) +
           Zeros(ATitulo.NossoNumero, 13);
}

void TblBanco275::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + u"/"_s + Zeros(conta.NumeroConta, 7) + u"-"_s + conta.DigitoConta;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 15) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 1);
    AEspecieDocumento.clear();
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
