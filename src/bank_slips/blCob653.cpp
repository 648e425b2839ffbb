#include "bank_slips/blCob653.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco653::GetNomeBanco() const { return u"Banco Indusval S. A. - Voiter"_s; }

QString TblBanco653::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo10(Zeros(ATitulo.NossoNumero, 8));
}

QString TblBanco653::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return u"30000"_s + Zeros(ATitulo.NossoNumero, 8) + Zeros(ATitulo.Cedente.CodigoEmpresaBanco, 8) + u"0000"_s;
}

void TblBanco653::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + u"/"_s + Zeros(cedente.CodigoCedente, 9) + u"-"_s + cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 8);
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
