#include "bank_slips/blCob021.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco021::GetNomeBanco() const { return u"BANESTES"_s; }

QString DigitoModulo10Reduzido(const QString& s) {
    int soma = 0;
    bool pesoDois = true;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        int produto = ValorDigito(s[i]) * (pesoDois ? 2 : 1);
        if (produto > 9) produto -= 9;
        soma += produto;
        pesoDois = !pesoDois;
    }
    const int r = soma % 10;
    return QString::number(r == 0 ? 0 : 10 - r);
}

QString SegundoDigitoAsbace(const QString& s, QString& d1) {
    for (;;) {
        const int r = DigitoModulo11(s + d1, 7, true).toInt();
        if (r != 1) return QString::number(r == 0 ? 0 : 11 - r);
        // Remainder 1: the first digit goes up by one (10 becomes 0) and the step repeats.
        d1 = QString::number((d1.toInt() + 1) % 10);
    }
}

QString DuploDigitoAsbace(const QString& s) {
    QString d1 = DigitoModulo10Reduzido(s);
    const QString d2 = SegundoDigitoAsbace(s, d1);
    return d1 + d2;
}

QString TblBanco021::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    const QString nossoNumero = Zeros(ATitulo.NossoNumero, 8);
    const QString d1 = DigitoModulo11(nossoNumero, 9, false);
    return d1 + DigitoModulo11(nossoNumero + d1, 10, false);
}

QString TblBanco021::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const auto& conta = Conta(ATitulo);
    const QString s =
        Zeros(ATitulo.NossoNumero, 8) + Zeros((conta.NumeroConta + conta.DigitoConta).left(11), 11) + u"4"_s + u"021"_s;
    return s + DuploDigitoAsbace(s);
}

void TblBanco021::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"/"_s + Zeros(cedente.CodigoCedente, 11) + u"-"_s +
                            cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 8) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 2);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
