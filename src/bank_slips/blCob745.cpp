#include "bank_slips/blCob745.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco745::GetNomeBanco() const { return u"CITIBANK"_s; }

QString TblBanco745::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoModulo11Base9(Zeros(ATitulo.NossoNumero, 11));
}

QString TblBanco745::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return u"3"_s + Zeros(ATitulo.Carteira, 3) + Zeros(Aparar(ATitulo.Cedente.CodigoConvenio), 9) +
           Zeros(ATitulo.NossoNumero, 11) + DigitoModulo11Base9(Zeros(ATitulo.NossoNumero, 11));
}

void TblBanco745::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"/"_s + Zeros(Aparar(ATitulo.Cedente.CodigoConvenio), 9);
    ANossoNumero = Zeros(ATitulo.NossoNumero, 10) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    (void)ACarteira;
    if (ATitulo.EspecieDocumento == edDuplicataMercantil)
        AEspecieDocumento = u"DM"_s;
    else if (ATitulo.EspecieDocumento == edDuplicataMercantialIndicacao)
        AEspecieDocumento = u"DMI"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
