#include "bank_slips/blCob707.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco707::GetNomeBanco() const { return u"DAYCOVAL"_s; }

QString TblBanco707::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoAgenciaCarteiraNossoNumero(ATitulo);
}

QString TblBanco707::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return CampoLivreAgenciaCarteiraConvenio(ATitulo, CalcularDigitoNossoNumero(ATitulo));
}

void TblBanco707::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"-"_s + conta.DigitoAgencia + u"/"_s +
                            Zeros(cedente.CodigoCedente, 7) + u"-"_s + cedente.DigitoCodigoCedente;
    ANossoNumero = NossoNumeroAgenciaCarteira(ATitulo, Zeros(conta.CodigoAgencia, 4) + conta.DigitoAgencia, u"-"_s);
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = conta.UsoBanco;
}

}  // namespace kardo::bank_slips
