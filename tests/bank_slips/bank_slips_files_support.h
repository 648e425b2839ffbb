#pragma once

// Shared fixtures of the remittance and return tests: fixed-width lines and field-by-field checks.

#include "bank_slips_test_support.h"

#include <initializer_list>
#include <utility>

namespace kardo::bank_slips::testes {

using namespace Qt::Literals::StringLiterals;

// One expected field: line index (0-based), first and last position (1-based, inclusive), text.
struct CampoEsperado {
    int linha;
    int inicio;
    int fim;
    const char* texto;  // UTF-8
};

inline QString Posicoes(const QString& linha, int inicio, int fim) { return linha.mid(inicio - 1, fim - inicio + 1); }

inline void ConferirCampos(const QStringList& linhas, std::initializer_list<CampoEsperado> campos) {
    for (const CampoEsperado& c : campos) {
        ASSERT_LT(c.linha, linhas.size());
        const QString esperado = QString::fromUtf8(c.texto);
        ASSERT_EQ(esperado.size(), c.fim - c.inicio + 1) << "bad expectation at " << c.inicio;
        EXPECT_EQ(Posicoes(linhas[c.linha], c.inicio, c.fim), esperado)
            << "line " << c.linha << ", positions " << c.inicio << "-" << c.fim;
    }
}

// A line of blanks of the given length with each text laid in from its position.
inline QString LinhaFixa(int tamanho, std::initializer_list<std::pair<int, const char*>> campos) {
    QString linha(tamanho, QLatin1Char(' '));
    for (const auto& [posicao, texto] : campos) {
        const QString t = QString::fromUtf8(texto);
        linha.replace(posicao - 1, t.size(), t);
    }
    return linha.left(tamanho);
}

inline QString Repetir(char c, int n) { return QString(n, QLatin1Char(c)); }

// A title with every field the CNAB 400 files carry.
inline void PreencherTituloArquivo(TblTitulo& t, const QString& banco) {
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = u"12345678000190"_s;
    t.Cedente.Nome = u"Comércio Ávila Ltda"_s;
    auto& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(banco);
    conta.CodigoAgencia = u"0123"_s;
    conta.NumeroConta = u"45678"_s;
    conta.DigitoConta = u"9"_s;
    t.SeuNumero = u"DOC-001"_s;
    t.NossoNumero = u"12345678"_s;
    t.Carteira = u"109"_s;
    t.TipoOcorrencia = toRemessaRegistrar;
    t.NumeroDocumento = u"NF123"_s;
    t.DataVencimento = Dia(2025, 3, 10);
    t.ValorDocumento = 12345600;  // 1234.56
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adSim;
    t.DataDocumento = Dia(2025, 3, 1);
    t.ValorMoraJuros = 5000;  // 0.50
    t.DataDesconto = Dia(2025, 3, 5);
    t.ValorDesconto = 100000;    // 10.00
    t.ValorAbatimento = 25000;  // 2.50
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = u"12345678901"_s;
    t.Sacado.Nome = u"José da Silva"_s;
    auto& e = t.Sacado.Endereco;
    e.Rua = u"Rua das Flores"_s;
    e.Numero = u"100"_s;
    e.Complemento = u"Apto 3"_s;
    e.Bairro = u"Centro"_s;
    e.CEP = u"1234"_s;
    e.Cidade = u"São Paulo"_s;
    e.Estado = u"SP"_s;
}

// A CNAB 400 return of bank 341 (or of the given code): header, a liquidation, a line of another
// kind, a rejection, another event and the trailer.
inline QStringList RetornoCnab400(const char* banco = "341") {
    return {
        LinhaFixa(400, {{1, "02RETORNO01COBRANCA"}, {47, "COMERCIO AVILA LTDA"}, {77, banco}, {95, "161270"},
                        {109, "00042"}}),
        // liquidation
        LinhaFixa(400, {{1, "102123456780001900123  456789"}, {38, "DOC-001  "}, {63, "12345678"}, {83, "109"},
                        {109, "06"}, {153, "0000000123456"}, {174, "01"}, {176, "0000000000350"},
                        {215, "0000000000012"}, {228, "0000000000250"}, {241, "0000000001000"},
                        {254, "0000000000000"}, {267, "0000000000050"}, {280, "         1234"}, {296, "151226"},
                        {325, "JOSE DA SILVA"}}),
        // a line of another kind
        LinhaFixa(400, {{1, "7 not a detail"}}),
        // rejection: no kind, no credit date, no values
        LinhaFixa(400, {{1, "10100012345678901" "0123  456789"}, {38, "DOC-002"}, {63, "87654321"}, {83, "109"},
                        {109, "03"}, {153, "0000000000000"}, {176, "0000000000000"}, {215, "0000000000000"},
                        {228, "0000000000000"}, {241, "0000000000000"}, {267, "0000000000000"},
                        {280, "0000000000000"}, {296, "000000"}, {325, "MARIA"}}),
        // another event
        LinhaFixa(400, {{1, "103"}, {18, "0123  45678"}, {109, "99"}, {153, "0000000000100"}, {174, "13"},
                        {176, "0000000000000"}, {215, "0000000000000"}, {228, "0000000000000"},
                        {241, "0000000000000"}, {267, "0000000000000"}, {280, "0"}, {296, "      "}}),
        LinhaFixa(400, {{1, "9"}, {395, "000006"}}),
    };
}

// Returns of bank 104: CNAB 240 (header, batch header, a liquidation T with its U, a rejection T
// without U, a segment of another kind, another T, the two trailers) and CNAB 400 (header, a
// liquidation, a rejection, a change of due date, trailer).
inline QString SegmentoT(const char* movimento, const char* nossoNumero, const char* motivo) {
    return LinhaFixa(240, {{1, "10400013"}, {14, "T"}, {16, movimento}, {47, nossoNumero}, {59, "DOC-001"},
                           {74, "10032025"}, {82, "000000000123456"}, {133, "1"}, {134, "000012345678901"},
                           {149, "JOSE DA SILVA"}, {199, "000000000000350"}, {214, motivo}});
}

inline QStringList Retorno240() {
    return {
        LinhaFixa(240, {{1, "10400000"}, {18, "2"}, {19, "12345678000190"}, {33, "0000000000123456"},
                        {53, "0012350000000456789"}, {73, "COMERCIO AVILA LTDA"}, {143, "2"}}),
        LinhaFixa(240, {{1, "10400011"}, {9, "T01"}, {184, "00000042"}, {192, "16122026"}}),
        SegmentoT("06", "0012345678", "          "),
        LinhaFixa(240, {{1, "10400013"}, {14, "U"}, {18, "000000000000050"}, {33, "000000000001000"},
                        {48, "000000000000250"}, {63, "000000000000012"}, {108, "            100"}, {123, "0"},
                        {146, "15122026"}}),
        SegmentoT("03", "0087654321", "A1B2C3D4E5"),
        LinhaFixa(240, {{1, "10400013"}, {14, "Y"}}),
        SegmentoT("99", "0011111111", "          "),
        LinhaFixa(240, {{1, "10400015"}}),
        LinhaFixa(240, {{1, "10499999"}}),
    };
}

inline QString Detalhe400(std::initializer_list<std::pair<int, const char*>> campos) {
    QString linha = LinhaFixa(400, {{1, "102"}, {4, "12345678000190"}, {18, "0123"}, {22, "00000045678"},
                                    {33, "9"}, {38, "DOC-001"}, {63, "0012345678"}, {80, "021"}, {107, "01"},
                                    {153, "0000000123456"}, {176, "0000000000350"}, {215, "0000000000012"},
                                    {228, "0000000000250"}, {241, "0000000001000"}, {267, "0000000000050"},
                                    {280, "0"}, {294, "151226"}, {325, "JOSE DA SILVA"}});
    for (const auto& [posicao, texto] : campos) {
        const QString t = QString::fromUtf8(texto);
        linha.replace(posicao - 1, t.size(), t);
    }
    return linha;
}

inline QStringList Retorno400() {
    return {LinhaFixa(400, {{1, "02RETORNO01COBRANCA"}, {47, "COMERCIO AVILA LTDA"}, {77, "104"}, {95, "161226"},
                            {390, "00042"}}),
            Detalhe400({}),
            Detalhe400({{2, "01"}, {63, "0087654321"}, {80, "099"}, {294, "000000"}, {325, "MARIA        "}}),
            Detalhe400({{80, "005"}}),
            LinhaFixa(400, {{1, "9"}})};
}

}  // namespace kardo::bank_slips::testes
