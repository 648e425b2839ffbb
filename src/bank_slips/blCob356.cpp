#include "bank_slips/blCob356.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco356::GetNomeBanco() const { return u"Banco Real ABN AMRO"_s; }

QString TblBanco356::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoNossoNumeroAgenciaConta(ATitulo, 15);
}

QString TblBanco356::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const auto& conta = Conta(ATitulo);
    return Zeros(conta.CodigoAgencia, 4) + Zeros(conta.NumeroConta, 7) + DigitoNossoNumeroAgenciaConta(ATitulo, 13) +
           Zeros(ATitulo.NossoNumero, 13);
}

void TblBanco356::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"/"_s + Zeros(conta.NumeroConta, 7) + u"-"_s +
                            DigitoNossoNumeroAgenciaConta(ATitulo, 7);
    ANossoNumero = Zeros(ATitulo.NossoNumero, 7);
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
