#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips::regras {

QString EsquerdaEspacos(const QString& texto, int largura) {
    return AjustarTexto(texto, largura, true, QLatin1Char(' '));
}

QString DireitaEspacos(const QString& texto, int largura) {
    return AjustarTexto(texto, largura, false, QLatin1Char(' '));
}

QString CedenteLargo(const QString& codigoCedente) {
    const int largura = static_cast<int>(codigoCedente.size());
    return Zeros(codigoCedente, largura < 8 ? 7 : largura);
}

QString DigitoAgenciaCarteiraNossoNumero(const TblTitulo& t) {
    return DigitoModulo10(Zeros(Conta(t).CodigoAgencia, 4) + Zeros(t.Carteira, 3) + Zeros(t.NossoNumero, 10));
}

QString CampoLivreAgenciaCarteiraConvenio(const TblTitulo& t, const QString& digitoNossoNumero) {
    return Zeros(Conta(t).CodigoAgencia, 4) + Zeros(t.Carteira, 3) + Zeros(t.Cedente.CodigoConvenio, 7) +
           Zeros(t.NossoNumero, 10) + digitoNossoNumero;
}

QString NossoNumeroAgenciaCarteira(const TblTitulo& t, const QString& agencia, const QString& separador) {
    return agencia + QStringLiteral("/") + Zeros(t.Carteira, 3) + QStringLiteral("/") + Zeros(t.NossoNumero, 10) +
           separador + t.CalcularDigitoNossoNumero();
}

void FormatarBoletoAbc(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                       QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) {
    const auto& conta = Conta(ATitulo);
    const auto& cedente = ATitulo.Cedente;
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 5) + QStringLiteral("/") + Zeros(cedente.CodigoCedente, 8) +
                            cedente.DigitoCodigoCedente;
    ANossoNumero = NossoNumeroAgenciaCarteira(ATitulo, Zeros(conta.CodigoAgencia, 4) + Zeros(conta.DigitoAgencia, 1),
                                              QStringLiteral("-"));
    ACarteira = Zeros(ATitulo.Carteira, 3);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = Aparar(conta.UsoBanco);
}

QString DigitoNossoNumeroAgenciaConta(const TblTitulo& t, int larguraNossoNumero) {
    return DigitoModulo10(Zeros(t.NossoNumero, larguraNossoNumero) + Zeros(Conta(t).CodigoAgencia, 4) +
                          Zeros(Conta(t).NumeroConta, 7));
}

QString DigitoBradesco(const QString& digitos) {
    const int r = DigitoModulo11(digitos, 7, true).toInt();
    if (r == 0) return QStringLiteral("0");
    if (r == 1) return QStringLiteral("P");
    return QString::number(11 - r);
}

QString CampoLivreBradesco(const TblTitulo& t, const QString& contaOuCedente) {
    return Zeros(Conta(t).CodigoAgencia, 4) + Zeros(t.Carteira, 2) + Zeros(t.NossoNumero, 11) +
           Zeros(contaOuCedente, 7) + QStringLiteral("0");
}

void UsoBancoSeteDigitos(const TblTitulo& t, QString& AUsoBanco) {
    const QString& uso = Conta(t).UsoBanco;
    if (!Aparar(uso).isEmpty()) AUsoBanco = Zeros(uso, 7);
}
}  // namespace kardo::bank_slips::regras
