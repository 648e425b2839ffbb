#include "bank_slips/blCob399.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco399::GetNomeBanco() const { return u"HSBC"_s; }

namespace {

// The account and its digit: with the correspondent 637 and a one-character account digit, Conta:6
// and the digit as stored; otherwise Conta:5 and DConta:2.
QString ContaComDigito(const TblTitulo& t, const QString& separador) {
    const auto& conta = Conta(t);
    if (conta.BancoCorrespondente == u"637"_s && conta.DigitoConta.size() == 1)
        return Zeros(conta.NumeroConta, 6) + separador + conta.DigitoConta;
    return Zeros(conta.NumeroConta, 5) + separador + Zeros(conta.DigitoConta, 2);
}

}  // namespace

QString TblBanco399::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const {
    if (ATitulo.CobrancaRegistrada != 0) return DigitoModulo11(Zeros(ATitulo.NossoNumero, 10), 7, false);
    return DigitoModulo11(ATitulo.NossoNumero, 9, false);
}

QString TblBanco399::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    const auto& conta = Conta(ATitulo);
    if (ATitulo.CobrancaRegistrada != 0) {
        QString contaDigito;
        // The free field (unlike the printed one) keeps a correspondent 637's account digit as stored
        // whatever its length.
        if (conta.BancoCorrespondente == u"637"_s)
            contaDigito = Zeros(conta.NumeroConta, conta.DigitoConta.size() == 1 ? 6 : 5) + conta.DigitoConta;
        else
            contaDigito = ContaComDigito(ATitulo, QString());
        const QString nossoNumero = Zeros(ATitulo.NossoNumero, 10);
        return nossoNumero + DigitoModulo11(nossoNumero, 7, false) + Zeros(conta.CodigoAgencia, 4) + contaDigito +
               u"001"_s;
    }
    return Zeros(ATitulo.Cedente.CodigoCedente, 7) +
           Zeros(ATitulo.NossoNumero.chopped(std::min<qsizetype>(3, ATitulo.NossoNumero.size())), 13) +
           Zeros(ATitulo.DataJuliana, 4) + u"2"_s;
}

void TblBanco399::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    if (ATitulo.CobrancaRegistrada == 1) {
        AAgenciaCodigoCedente = Zeros(Conta(ATitulo).CodigoAgencia, 4) + u"/"_s + ContaComDigito(ATitulo, u"-"_s);
        ANossoNumero = Zeros(ATitulo.NossoNumero, 10) + u"-"_s + ATitulo.CalcularDigitoNossoNumero();
        AUsoBanco = Aparar(Conta(ATitulo).UsoBanco);
    }
    (void)ACarteira;
    AEspecieDocumento.clear();
}

bool TblBanco399::Publica(const QString& operacao) const {
    return operacao == u"DataJuliano"_s || TblBancoArquivosIndisponiveis::Publica(operacao);
}

int TblBanco399::DataJuliano(TDataHora DT) const {
    // The original left its result open; this gives the bank's Julian form: day of the year, then the
    // last digit of the year (31/12/2025 gives 3655).
    const QDate data = DataHoraParaData(DT);
    return data.dayOfYear() * 10 + data.year() % 10;
}

}  // namespace kardo::bank_slips
