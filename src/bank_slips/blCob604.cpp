#include "bank_slips/blCob604.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco604::GetNomeBanco() const { return u"BANCO INDUSTRIAL DO BRASIL"_s; }

QString TblBanco604::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    return DigitoAgenciaCarteiraNossoNumero(ATitulo);
}

QString TblBanco604::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    return CampoLivreAgenciaCarteiraConvenio(ATitulo, CalcularDigitoNossoNumero(ATitulo));
}

void TblBanco604::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + Zeros(conta.DigitoAgencia, 1) + u"/"_s +
                            Zeros(cedente.CodigoCedente, 8) + Zeros(cedente.DigitoCodigoCedente, 1);
    ANossoNumero =
        NossoNumeroAgenciaCarteira(ATitulo, Zeros(conta.CodigoAgencia, 4) + Zeros(conta.DigitoAgencia, 1), u"-"_s);
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
