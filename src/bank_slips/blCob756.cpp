#include "bank_slips/blCob756.h"

#include "bank_slips/blRegrasBancos.h"

namespace kardo::bank_slips {

using namespace Qt::Literals::StringLiterals;
using namespace regras;

QString TblBanco756::GetNomeBanco() const { return u"SICOOB"_s; }

QString TblBanco756::DigitoPesos3197(const TblTitulo& ATitulo) {
    static const int kPesos[4] = {3, 1, 9, 7};
    const QString digitos = Zeros(Conta(ATitulo).CodigoAgencia, 4) + Zeros(ATitulo.Cedente.CodigoCedente, 9) +
                            Zeros(ATitulo.Cedente.DigitoCodigoCedente, 1) + Zeros(ATitulo.NossoNumero, 7);
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i) soma += ValorDigito(digitos[i]) * kPesos[i % 4];
    const int r = soma % 11;
    return QString::number(r <= 1 ? 0 : 11 - r);
}

QString TblBanco756::CalcularDigitoNossoNumero(const TblTitulo& ATitulo) const { return DigitoPesos3197(ATitulo); }

QString TblBanco756::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {
    // The instalment is right-aligned with leading zeros (001), as the bank's layout has it.
    return Zeros(ATitulo.Carteira, 1) + Zeros(Conta(ATitulo).CodigoAgencia, 4) + Zeros(ATitulo.Carteira, 2) +
           Zeros(RemoverZerosEsquerda(ATitulo.Cedente.CodigoCedente), 6) +
           Zeros(ATitulo.Cedente.DigitoCodigoCedente, 1) + Zeros(ATitulo.NossoNumero, 7) +
           Zeros(CalcularDigitoNossoNumero(ATitulo), 1) + Zeros(ATitulo.Parcela, 3);
}

void TblBanco756::FormatarBoleto(const TblTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                                 QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) const {
    const auto& conta = Conta(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia, 4) + u"/"_s +
                            Zeros(RemoverZerosEsquerda(ATitulo.Cedente.CodigoCedente), 6) +
                            ATitulo.Cedente.DigitoCodigoCedente;
    ANossoNumero = Zeros(ATitulo.NossoNumero, 7);
    if (conta.ImprimirDigitoBoleto == 1) ANossoNumero += u"-"_s + ATitulo.CalcularDigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira, 1);
    AEspecieDocumento = u"DM"_s;
    AUsoBanco = Aparar(conta.UsoBanco);
}

}  // namespace kardo::bank_slips
