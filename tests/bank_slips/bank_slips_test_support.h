#pragma once

// Shared fixtures of the bank-slip tests: the registered banks and a pinned clock and locale.

#include "bank_slips/blBancos.h"
#include "bank_slips/blCobranca.h"

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kardo::bank_slips::testes {

inline TDataHora Dia(int ano, int mes, int dia) { return DataParaDataHora(QDate(ano, mes, dia)); }

// Registers the banks and pins today to 10/03/2025 and the locale to pt_BR for every test.
class BankSlipTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegistraClassesBancos();
        anterior_ = DefinirAmbiente({[] { return QDate(2025, 3, 10); }, QLocale(QLocale::Portuguese, QLocale::Brazil)});
    }
    void TearDown() override { DefinirAmbiente(anterior_); }

private:
    TblAmbiente anterior_;
};

// The reference title of the 27-bank table: every field a bank reads is filled.
inline void PreencherTituloReferencia(TblTitulo& t, const QString& banco) {
    auto& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(banco);
    conta.CodigoAgencia = QStringLiteral("1234");
    conta.DigitoAgencia = QStringLiteral("5");
    conta.PostoAgencia = QStringLiteral("01");
    conta.NumeroConta = QStringLiteral("12345");
    conta.DigitoConta = QStringLiteral("6");
    conta.TipoContrato = QStringLiteral("01");
    conta.NumeroContrato = QStringLiteral("1234567");
    conta.DigitoContrato = QStringLiteral("8");
    t.Cedente.CodigoConvenio = QStringLiteral("1234567");
    t.Cedente.CodigoCedente = QStringLiteral("123456");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
    t.Cedente.CodigoEmpresaBanco = QStringLiteral("12345678");
    t.Carteira = QStringLiteral("09");
    t.NossoNumero = QStringLiteral("12345678");
    t.Parcela = QStringLiteral("1");
    t.DataJuliana = QStringLiteral("0695");
    t.DataVencimento = Dia(2025, 3, 10);
    t.ValorDocumento = 1234500;  // 123.45
}

// Expects the call to raise BankSlipError with exactly this message.
template <class F>
void EsperarMensagem(F&& chamada, const QString& mensagem) {
    try {
        chamada();
        ADD_FAILURE() << "no exception; expected: " << mensagem.toStdString();
    } catch (const BankSlipError& e) {
        EXPECT_EQ(e.message(), mensagem);
    }
}

}  // namespace kardo::bank_slips::testes
