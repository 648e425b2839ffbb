#include "bank_slips/blCob224.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco224::GetNomeBanco() const { return u"BANCO FIBRA"_s; }

QString TblBanco224::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoAgenciaCarteiraNossoNumero(ATitulo);
}

QString TblBanco224::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return CampoLivreAgenciaCarteiraConvenio(ATitulo, CalcularDigitoNossoNumero(ATitulo));
}

void TblBanco224::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente =
        Zeros(conta.CodigoAgencia, 4) + u"/"_s + Zeros(cedente.CodigoCedente, 9) + cedente.DigitoCodigoCedente;
    ANossoNumero = NossoNumeroAgenciaCarteira(ATitulo, Zeros(conta.CodigoAgencia, 4), u"-"_s);
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = conta.UsoBanco;
}

}  // namespace kardo::bank_slips
