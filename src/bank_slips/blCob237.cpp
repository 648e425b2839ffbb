#include "bank_slips/blCob237.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco237::GetNomeBanco() const { return u"BRADESCO S.A."_s; }

namespace {

QString AnoCorrente2() { return Zeros(QString::number(AnoAtual()), 2); }

// S of the correspondent 422: DigitoModulo11Alternativo(NN:8, limit 9).
QString DigitoSafra(const TblTitulo& t) { return DigitoModulo11Alternativo(Zeros(t.NossoNumero, 8), 9, false); }

}  // namespace

QString TblBanco237::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    const auto& conta = Conta(ATitulo);
    const QString carteira = Zeros(ATitulo.Carteira, 2);
    if (conta.BancoCorrespondente == u"422"_s)
        return DigitoBradesco(carteira + AnoCorrente2() + Zeros(ATitulo.NossoNumero, 8) + DigitoSafra(ATitulo));
    if (conta.BancoCorrespondente == u"320"_s)
        return DigitoBradesco(carteira + Zeros(conta.CodigoAgenciaCorrespondente, 2) + Zeros(ATitulo.NossoNumero, 9));
    return DigitoBradesco(carteira + Zeros(ATitulo.NossoNumero, 11));
}

QString TblBanco237::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const auto& conta = Conta(ATitulo);
    const QString& correspondente = conta.BancoCorrespondente;
    if (correspondente == u"229"_s || correspondente == u"707"_s)
        return CampoLivreBradesco(ATitulo, ATitulo.Cedente.CodigoCedente);
    if (correspondente == u"422"_s)
        return Zeros(conta.CodigoAgencia, 4) + Zeros(ATitulo.Carteira, 2) + AnoCorrente2() +
               Zeros(ATitulo.NossoNumero, 8) + DigitoSafra(ATitulo) + Zeros(conta.NumeroConta, 7) + u"0"_s;
    return CampoLivreBradesco(ATitulo, conta.NumeroConta);
}

void TblBanco237::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"-"_s + conta.DigitoAgencia + u"/"_s +
                            CedenteLargo(cedente.CodigoCedente) + u"-"_s + cedente.DigitoCodigoCedente;
    const QString digito = ATitulo.CalcularDigitoNossoNumero();
    if (conta.BancoCorrespondente.isEmpty() && conta.NossoNumeroRegraPadrao == 1) {
        // The split form: portfolio / first four / last seven.
        ANossoNumero = Zeros(ATitulo.Carteira, 3) + u"/"_s + Zeros(ATitulo.NossoNumero.left(4), 4) + u"/"_s +
                       Zeros(ATitulo.NossoNumero, 7) + u"-"_s + digito;
        ACarteira = Zeros(ATitulo.Carteira, 3);
        UsoBancoSeteDigitos(ATitulo, AUsoBanco);
    } else if (conta.BancoCorrespondente == u"422"_s) {
        ANossoNumero = Zeros(ATitulo.Carteira, 2) + u"/"_s + AnoCorrente2() + Zeros(ATitulo.NossoNumero, 8) +
                       DigitoSafra(ATitulo) + u"-"_s + digito;
        ACarteira = Zeros(ATitulo.Carteira, 2);
        const QString uso = Aparar(conta.UsoBanco);
        AUsoBanco = uso.isEmpty() ? u"CIP130"_s : uso;
    } else {
        ANossoNumero = Zeros(ATitulo.Carteira, 2) + u"/"_s + Zeros(ATitulo.NossoNumero, 11) + u"-"_s + digito;
        ACarteira = Zeros(ATitulo.Carteira, 2);
        AUsoBanco = conta.UsoBanco;
    }
    AEspecieDocumento = u"DM"_s;
}

}  // namespace kardo::bank_slips
