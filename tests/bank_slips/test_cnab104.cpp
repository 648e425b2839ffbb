// CNAB 240 and CNAB 400 remittance and return files of bank 104.

#include "bank_slips_files_support.h"

#include "bank_slips/blCob104.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kardo::bank_slips;
using namespace kardo::bank_slips::testes;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two titles: the first with interest, discount and protest; the second without them, written
// off ten days after its due date. In CNAB 400, which carries no interest, discount nor rebate
// and no payer of another kind, neither title has them.
void PreencherCobranca(TblCobranca& cobranca, TLayoutArquivo layout) {
    cobranca.LayoutArquivo = layout;
    cobranca.TipoMovimento = tmRemessa;
    cobranca.NumeroArquivo = 7;
    cobranca.DataArquivo = Dia(2026, 12, 17) + (14 * 3600 + 30 * 60 + 15) / 86400.0;
    TblTitulo t;
    PreencherTituloArquivo(t, u"104"_s);
    t.Cedente.CodigoCedente = u"123456"_s;
    t.Cedente.ContaBancaria.DigitoAgencia = u"5"_s;
    t.Carteira = u"01"_s;
    t.DataProtesto = Dia(2025, 3, 15);
    t.Instrucoes = QStringList{u"Não receber após vencimento"_s, u"Juros de mora"_s};
    if (layout == laCNAB400) t.ValorMoraJuros = t.ValorDesconto = t.ValorAbatimento = 0;
    cobranca.Titulos.Add(t);
    t.NossoNumero = u"87654321"_s;
    t.TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado;
    t.ValorMoraJuros = 0;
    t.ValorDesconto = 0;
    t.DataProtesto = 0;
    t.DataBaixa = Dia(2025, 3, 20);
    t.Sacado.TipoInscricao = layout == laCNAB400 ? tiPessoaJuridica : tiOutro;
    cobranca.Titulos.Add(t);
}

class Cnab104Test : public BankSlipTest {
protected:
    TblBanco104 banco_;
};

TEST_F(Cnab104Test, Cnab240RemittanceFieldByField) {
    TblCobranca cobranca;
    PreencherCobranca(cobranca, laCNAB240);
    QStringList linhas;
    ASSERT_TRUE(banco_.GerarRemessa(cobranca, linhas));
    ASSERT_EQ(linhas.size(), 8);
    for (const QString& linha : linhas) EXPECT_EQ(linha.size(), 240);
    const char* nome = "COMERCIO AVILA LTDA           ";
    ConferirCampos(linhas, {
        // file header; the account check digit of 00123 + 000000045678 is 4
        {0, 1, 3, "104"}, {0, 4, 7, "0000"}, {0, 8, 8, "0"}, {0, 9, 17, "         "}, {0, 18, 18, "2"},
        {0, 19, 32, "12345678000190"}, {0, 33, 48, "0000000000123456"}, {0, 49, 52, "    "},
        {0, 53, 57, "00123"}, {0, 58, 58, "5"}, {0, 59, 70, "000000045678"}, {0, 71, 71, "9"}, {0, 72, 72, "4"},
        {0, 73, 102, nome}, {0, 103, 132, "CAIXA ECONOMICA FEDERAL       "}, {0, 133, 142, "          "},
        {0, 143, 143, "1"}, {0, 144, 151, "17122026"}, {0, 152, 157, "143015"}, {0, 158, 163, "000007"},
        {0, 164, 166, "030"}, {0, 167, 171, "00000"}, {0, 172, 211, "                                        "},
        // batch header
        {1, 1, 3, "104"}, {1, 4, 7, "0001"}, {1, 8, 16, "1R0100020"}, {1, 17, 17, " "}, {1, 18, 18, "2"},
        {1, 19, 33, "012345678000190"}, {1, 34, 49, "0000000000123456"}, {1, 50, 53, "    "},
        {1, 54, 58, "00123"}, {1, 59, 59, "5"}, {1, 60, 71, "000000045678"}, {1, 72, 72, "9"}, {1, 73, 73, "4"},
        {1, 74, 103, nome}, {1, 184, 191, "00000007"}, {1, 192, 199, "17122026"}, {1, 200, 207, "00000000"},
        // segment P of the first title
        {2, 1, 8, "10400013"}, {2, 9, 13, "00001"}, {2, 14, 15, "P "}, {2, 16, 17, "01"}, {2, 18, 22, "00123"},
        {2, 23, 23, "5"}, {2, 24, 35, "000000045678"}, {2, 36, 37, "94"}, {2, 38, 46, "         "},
        {2, 47, 57, "00012345678"}, {2, 58, 60, "111"}, {2, 61, 62, "22"}, {2, 63, 73, "0000DOC-001"},
        {2, 74, 77, "    "}, {2, 78, 85, "10032025"}, {2, 86, 100, "000000000123456"}, {2, 101, 106, "000000"},
        {2, 107, 108, "02"}, {2, 109, 109, "A"}, {2, 110, 117, "01032025"}, {2, 118, 118, "1"},
        {2, 119, 126, "00000000"}, {2, 127, 141, "000000000000050"}, {2, 142, 142, "1"},
        {2, 143, 150, "05032025"}, {2, 151, 165, "000000000001000"}, {2, 166, 180, "000000000000000"},
        {2, 181, 195, "000000000000250"}, {2, 196, 220, "DOC-001                  "}, {2, 221, 223, "105"},
        {2, 224, 227, "2000"}, {2, 228, 229, "09"}, {2, 230, 240, "           "},
        // segment Q of the first title
        {3, 1, 8, "10400013"}, {3, 9, 13, "00002"}, {3, 14, 15, "Q "}, {3, 16, 17, "01"}, {3, 18, 18, "1"},
        {3, 19, 33, "000012345678901"}, {3, 34, 73, "JOSE DA SILVA                           "},
        {3, 74, 113, "RUA DAS FLORES 100 APTO 3               "}, {3, 114, 128, "CENTRO         "},
        {3, 129, 136, "12340000"}, {3, 137, 151, "SAO PAULO      "}, {3, 152, 153, "SP"}, {3, 154, 154, "0"},
        {3, 155, 169, "000000000000000"},
        // the second title: no interest, no discount, no protest, write-off after ten days
        {4, 9, 13, "00003"}, {4, 16, 17, "31"}, {4, 118, 141, "400000000000000000000000"},
        {4, 142, 165, "000000000000000000000000"}, {4, 221, 227, "3001010"},
        {5, 9, 13, "00004"}, {5, 16, 18, "319"},
        // trailers
        {6, 1, 8, "10400015"}, {6, 9, 17, "         "}, {6, 18, 23, "000006"}, {6, 24, 46, "00000000000000000000000"},
        {6, 47, 69, "00000000000000000000000"}, {6, 70, 92, "00000000000000000000000"},
        {7, 1, 8, "10499999"}, {7, 9, 17, "         "}, {7, 18, 23, "000001"}, {7, 24, 29, "000008"},
    });
    EXPECT_EQ(Posicoes(linhas[0], 212, 240), Repetir(' ', 29));
    EXPECT_EQ(Posicoes(linhas[1], 104, 183), Repetir(' ', 80));
    EXPECT_EQ(Posicoes(linhas[1], 208, 240), Repetir(' ', 33));
    EXPECT_EQ(Posicoes(linhas[3], 170, 240), Repetir(' ', 71));
    EXPECT_EQ(Posicoes(linhas[6], 93, 240), Repetir(' ', 148));
    EXPECT_EQ(Posicoes(linhas[7], 30, 240), Repetir(' ', 211));
}

TEST_F(Cnab104Test, Cnab240HeaderVariants) {
    TblCobranca cobranca;
    PreencherCobranca(cobranca, laCNAB240);
    cobranca.TipoMovimento = tmRemessaTeste;
    cobranca.Titulos.GetItem(0).Cedente.TipoInscricao = tiOutro;
    cobranca.Titulos.GetItem(1).Cedente.TipoInscricao = tiOutro;
    QStringList linhas;
    ASSERT_TRUE(banco_.GerarRemessa(cobranca, linhas));
    ConferirCampos(linhas, {{0, 18, 18, "3"}, {1, 18, 18, "3"}, {0, 192, 211, "REMESSA-TESTE       "}});

    cobranca.LayoutArquivo = laOutro;
    EXPECT_FALSE(banco_.GerarRemessa(cobranca, linhas));
    EXPECT_TRUE(linhas.isEmpty());
}

TEST_F(Cnab104Test, RemittanceRefusals) {
    struct Caso {
        const char* nome;
        TLayoutArquivo layout;
        std::function<void(TblTitulo&)> alterar;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"240: title of another bank", laCNAB240,
         [](TblTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo(u"341"_s); },
         "O título (Nosso Número: 87654321) não pertence ao banco 104 (Caixa Econ. Federal)"},
        {"400: title of another bank", laCNAB400,
         [](TblTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo(u"341"_s); },
         "Titulo não pertence ao banco 104 - Caixa Econ. Federal"},
        {"240: instruction outside the map", laCNAB240,
         [](TblTitulo& t) { t.TipoOcorrencia = toRemessaAlterarNumeroControle; },
         "Ocorrência inválida em remessa - Nosso número: 87654321 / Seu número: DOC-001"},
        {"400: instruction outside the map", laCNAB400,
         [](TblTitulo& t) { t.TipoOcorrencia = toRemessaAlterarNumeroControle; },
         "Ocorrência inválida em remessa - Nosso número: 87654321 / Seu número: DOC-001"},
        {"240: protest beyond 99 days", laCNAB240, [](TblTitulo& t) { t.DataProtesto = t.DataVencimento + 120; },
         "O campo Dias para protesto do título (Nosso número: 87654321 / Seu número: DOC-001) não cabe em 2 "
         "posições: 120"},
        {"400: portfolio of three digits", laCNAB400, [](TblTitulo& t) { t.Carteira = u"109"_s; },
         "O campo Carteira do título (Nosso número: 87654321 / Seu número: DOC-001) não cabe em 2 posições: 109"},
        {"400: interest, discount and rebate", laCNAB400,
         [](TblTitulo& t) {
             t.ValorMoraJuros = 5000;
             t.ValorDesconto = 100000;
             t.ValorAbatimento = 25000;
         },
         "O título (Nosso número: 87654321 / Seu número: DOC-001) tem juros de mora, desconto e abatimento, que o "
         "arquivo remessa CNAB 400 do banco 104 não leva; gere a remessa no layout CNAB 240, que leva esses "
         "valores"},
        {"400: IOF alone", laCNAB400, [](TblTitulo& t) { t.ValorIOF = 100; },
         "O título (Nosso número: 87654321 / Seu número: DOC-001) tem IOF, que o arquivo remessa CNAB 400 do "
         "banco 104 não leva; gere a remessa no layout CNAB 240, que leva esses valores"},
        {"400: payer of unknown kind", laCNAB400, [](TblTitulo& t) { t.Sacado.TipoInscricao = tiOutro; },
         "O sacado do título (Nosso número: 87654321 / Seu número: DOC-001) não tem inscrição de CPF nem de CNPJ, "
         "as únicas que o arquivo remessa CNAB 400 do banco 104 aceita"},
        {"240: tax number with a letter", laCNAB240, [](TblTitulo& t) { t.Sacado.NumeroCPFCGC = u"123.456.789-0X"_s; },
         "O campo CPF/CNPJ do sacado do título (Nosso número: 87654321 / Seu número: DOC-001) não é numérico: "
         "123.456.789-0X"},
        {"400: tax number of fifteen digits", laCNAB400,
         [](TblTitulo& t) { t.Cedente.NumeroCPFCGC = u"12.345.678/0001-901"_s; },
         "O campo CPF/CNPJ do cedente do título (Nosso número: 87654321 / Seu número: DOC-001) não cabe em 14 "
         "posições: 123456780001901"},
        {"240: another account", laCNAB240, [](TblTitulo& t) { t.Cedente.ContaBancaria.DigitoAgencia = u"6"_s; },
         "O título (Nosso número: 87654321 / Seu número: DOC-001) é da conta 0123/45678-9, e os títulos de um "
         "arquivo remessa devem ser todos da conta do primeiro título"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TblCobranca cobranca;
        PreencherCobranca(cobranca, caso.layout);
        caso.alterar(cobranca.Titulos.GetItem(1));
        QStringList linhas{u"old"_s};
        EsperarMensagem([&] { banco_.GerarRemessa(cobranca, linhas); }, QString::fromUtf8(caso.mensagem));
        EXPECT_TRUE(linhas.isEmpty());
    }
    TblCobranca vazia;
    QStringList linhas;
    EsperarMensagem([&] { banco_.GerarRemessaCNAB240(vazia, linhas); }, u"Não há títulos para gerar remessa"_s);
}

TEST_F(Cnab104Test, Cnab400RemittanceFieldByField) {
    TblCobranca cobranca;
    PreencherCobranca(cobranca, laCNAB400);
    QStringList linhas;
    ASSERT_TRUE(banco_.GerarRemessa(cobranca, linhas));
    ASSERT_EQ(linhas.size(), 4);
    for (const QString& linha : linhas) EXPECT_EQ(linha.size(), 400);
    ConferirCampos(linhas, {
        {0, 1, 11, "01REMESSA01"}, {0, 12, 26, "COBRANCA       "}, {0, 27, 30, "0123"}, {0, 31, 41, "00000045678"},
        {0, 42, 42, "9"}, {0, 43, 46, "    "}, {0, 47, 76, "COMERCIO AVILA LTDA           "},
        {0, 77, 79, "104"}, {0, 80, 94, "C ECON FEDERAL "}, {0, 95, 100, "171226"}, {0, 390, 394, "00007"},
        {0, 395, 400, "000001"},

        {1, 1, 3, "102"}, {1, 4, 17, "12345678000190"}, {1, 18, 21, "0123"}, {1, 22, 32, "00000045678"},
        {1, 33, 37, "9  00"}, {1, 38, 62, "DOC-001                  "}, {1, 63, 72, "0012345678"},
        {1, 73, 73, "9"}, {1, 74, 76, "   "}, {1, 77, 106, "NAO RECEBER APOS VENCIMENTO  J"},
        {1, 107, 108, "01"}, {1, 109, 110, "01"}, {1, 111, 120, "DOC-001   "}, {1, 121, 126, "100325"},
        {1, 127, 139, "0000000123456"}, {1, 140, 142, "104"}, {1, 143, 150, "0000009N"},
        {1, 151, 156, "010325"}, {1, 157, 160, "0000"}, {1, 219, 220, "01"}, {1, 221, 234, "00012345678901"},
        {1, 235, 274, "JOSE DA SILVA                           "},
        {1, 275, 314, "RUA DAS FLORES 100 APTO 3               "}, {1, 315, 326, "CENTRO      "},
        {1, 327, 334, "12340000"}, {1, 335, 349, "SAO PAULO      "}, {1, 350, 351, "SP"},
        {1, 352, 367, "0000000000000000"}, {1, 368, 389, "                      "}, {1, 390, 394, "00001"},
        {1, 395, 400, "000002"},

        {2, 109, 110, "31"}, {2, 219, 220, "02"}, {2, 395, 400, "000003"},
        {3, 1, 1, "9"}, {3, 395, 400, "000004"},
    });
    EXPECT_EQ(Posicoes(linhas[1], 161, 218), Repetir('0', 58));
    EXPECT_EQ(Posicoes(linhas[0], 101, 389), Repetir(' ', 289));
}

// ---- Returns --------------------------------------------------------------------------------------------

TEST_F(Cnab104Test, Cnab240ReturnGivesOneTitlePerT) {
    TblCobranca cobranca;
    ASSERT_TRUE(banco_.LerRetorno(cobranca, Retorno240()));
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB240);
    EXPECT_EQ(cobranca.NumeroArquivo, 42);
    EXPECT_EQ(cobranca.DataArquivo, Dia(2026, 12, 16));
    ASSERT_EQ(cobranca.Titulos.Count(), 3);

    const TblTitulo& liquidado = cobranca.Titulos.GetItem(0);
    EXPECT_EQ(liquidado.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.Banco.Codigo(), u"104"_s);
    EXPECT_EQ(liquidado.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(liquidado.Cedente.NumeroCPFCGC, u"12345678000190"_s);
    EXPECT_EQ(liquidado.Cedente.CodigoCedente, u"0000000000123456"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.CodigoAgencia, u"00123"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.DigitoAgencia, u"5"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.NumeroConta, u"000000045678"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.DigitoConta, u"9"_s);
    EXPECT_EQ(liquidado.Cedente.Nome, u"COMERCIO AVILA LTDA"_s);
    EXPECT_EQ(liquidado.NossoNumero, u"0012345678"_s);
    EXPECT_EQ(liquidado.SeuNumero, u"DOC-001    "_s);
    EXPECT_EQ(liquidado.DataVencimento, Dia(2025, 3, 10));
    EXPECT_EQ(liquidado.ValorDocumento, 12345600);
    EXPECT_EQ(liquidado.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(liquidado.Sacado.NumeroCPFCGC, u"000012345678901"_s);
    EXPECT_EQ(liquidado.Sacado.Nome, u"JOSE DA SILVA"_s);
    EXPECT_EQ(liquidado.ValorDespesaCobranca, 35000);
    EXPECT_EQ(liquidado.ValorMoraJuros, 5000);
    EXPECT_EQ(liquidado.ValorDesconto, 100000);
    EXPECT_EQ(liquidado.ValorAbatimento, 25000);
    EXPECT_EQ(liquidado.ValorIOF, 1200);
    EXPECT_EQ(liquidado.ValorOutrasDespesas, 10000);
    EXPECT_EQ(liquidado.ValorOutrosCreditos, 0);
    EXPECT_EQ(liquidado.DataCredito, Dia(2026, 12, 15));

    // A T without its U keeps nothing of the title before it.
    const TblTitulo& recusado = cobranca.Titulos.GetItem(1);
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.NossoNumero, u"0087654321"_s);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, u"A1B2C3D4E5"_s);
    EXPECT_EQ(recusado.ValorMoraJuros, 0);
    EXPECT_EQ(recusado.ValorDesconto, 0);
    EXPECT_EQ(recusado.ValorOutrasDespesas, 0);
    EXPECT_EQ(recusado.DataCredito, 0);

    EXPECT_EQ(cobranca.Titulos.GetItem(2).TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(cobranca.Titulos.GetItem(2).NossoNumero, u"0011111111"_s);
}

TEST_F(Cnab104Test, Cnab240ReturnRefusals) {
    struct Caso {
        const char* nome;
        int linha;
        int posicao;
        const char* texto;
        const char* mensagem;  // after the file name when it starts with a blank
    };
    const Caso casos[] = {
        {"not a return", 0, 143, "1", " não é um arquivo de retorno de cobrança com layout CNAB240"},
        {"another bank", 0, 1, "341", "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"},
        {"not a header", 0, 8, "1",
         "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
        {"not a return batch", 1, 9, "T02", "Este não é um lote de retorno de cobrança"},
        {"U without its T", 4, 14, "U", "Linha 5: segmento U sem o segmento T do seu título"},
        {"U as the first segment", 2, 14, "U", "Linha 3: segmento U sem o segmento T do seu título"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QStringList retorno = Retorno240();
        const QString texto = QString::fromUtf8(caso.texto);
        retorno[caso.linha].replace(caso.posicao - 1, texto.size(), texto);
        TblCobranca cobranca;
        TblTitulo anterior;
        cobranca.Titulos.Add(anterior);
        cobranca.NomeArquivo = u"ret.txt"_s;
        const QString mensagem = QString::fromUtf8(caso.mensagem);
        EsperarMensagem([&] { banco_.LerRetorno(cobranca, retorno); },
                        mensagem.startsWith(QLatin1Char(' ')) ? cobranca.NomeArquivo + mensagem : mensagem);
        EXPECT_EQ(cobranca.Titulos.Count(), 1);
    }
}

TEST_F(Cnab104Test, Cnab400ReturnReadsEachDetailOnce) {
    TblCobranca cobranca;
    ASSERT_TRUE(banco_.LerRetorno(cobranca, Retorno400()));
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB400);
    EXPECT_EQ(cobranca.NumeroArquivo, 42);
    EXPECT_EQ(cobranca.DataArquivo, Dia(2026, 12, 16));
    ASSERT_EQ(cobranca.Titulos.Count(), 3);

    const TblTitulo& liquidado = cobranca.Titulos.GetItem(0);
    EXPECT_EQ(liquidado.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(liquidado.MotivoRejeicaoComando, u"021"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.Banco.Codigo(), u"104"_s);
    EXPECT_EQ(liquidado.Cedente.Nome, u"COMERCIO AVILA LTDA"_s);
    EXPECT_EQ(liquidado.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.NumeroConta, u"00000045678"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.DigitoConta, u"9"_s);
    EXPECT_EQ(liquidado.NossoNumero, u"0012345678"_s);
    EXPECT_EQ(liquidado.Carteira, u"01"_s);
    EXPECT_EQ(liquidado.ValorDocumento, 12345600);
    EXPECT_EQ(liquidado.ValorDespesaCobranca, 35000);
    EXPECT_EQ(liquidado.ValorIOF, 1200);
    EXPECT_EQ(liquidado.ValorAbatimento, 25000);
    EXPECT_EQ(liquidado.ValorDesconto, 100000);
    EXPECT_EQ(liquidado.ValorMoraJuros, 5000);
    EXPECT_EQ(liquidado.DataCredito, Dia(2026, 12, 15));
    EXPECT_EQ(liquidado.Sacado.Nome.trimmed(), u"JOSE DA SILVA"_s);

    const TblTitulo& recusado = cobranca.Titulos.GetItem(1);
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, u"099"_s);
    EXPECT_EQ(recusado.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(recusado.DataCredito, 0);
    EXPECT_EQ(recusado.Sacado.Nome.trimmed(), u"MARIA"_s);

    EXPECT_EQ(cobranca.Titulos.GetItem(2).TipoOcorrencia, toRetornoVencimentoAlterado);
}

TEST_F(Cnab104Test, ReturnLengthAndHeaderRefusals) {
    TblCobranca cobranca;
    cobranca.NomeArquivo = u"ret.txt"_s;
    QStringList curto = Retorno400();
    curto[0].chop(1);
    EsperarMensagem([&] { banco_.LerRetorno(cobranca, curto); }, u"Tamanho de registro inválido: 399"_s);
    EXPECT_EQ(cobranca.LayoutArquivo, laOutro);
    EsperarMensagem([&] { banco_.LerRetorno(cobranca, {}); },
                    u"O retorno está vazio. Não há dados para processar"_s);

    EsperarMensagem([&] { banco_.LerRetornoCNAB240(cobranca, Retorno400()); },
                    u"Tamanho de registro diferente de 240 bytes. Tamanho = 400 bytes"_s);
    EXPECT_EQ(cobranca.LayoutArquivo, laOutro);
    EsperarMensagem([&] { banco_.LerRetornoCNAB400(cobranca, Retorno240()); },
                    u"Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes"_s);

    QStringList outro = Retorno400();
    outro[0].replace(0, 2, u"01"_s);
    EsperarMensagem([&] { banco_.LerRetorno(cobranca, outro); },
                    u"ret.txt não é um arquivo de retorno de cobrança com layout CNAB400"_s);
    outro = Retorno400();
    outro[0].replace(76, 3, u"341"_s);
    EsperarMensagem([&] { banco_.LerRetorno(cobranca, outro); },
                    u"Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"_s);
}

TEST_F(Cnab104Test, RunsWriteAndReadBothLayouts) {
    QTemporaryDir dir;
    TblCobranca cobranca;
    PreencherCobranca(cobranca, laCNAB240);
    cobranca.NomeArquivo = dir.filePath(u"remessa.txt"_s);
    ASSERT_TRUE(cobranca.GerarRemessa());
    QFile escrito(cobranca.NomeArquivo);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.size(), 8 * 242);

    for (const QStringList& linhas : {Retorno240(), Retorno400()}) {
        QFile arquivo(dir.filePath(u"retorno.txt"_s));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write((linhas.join(u"\r\n"_s) + u"\r\n"_s).toLatin1());
        arquivo.close();
        TblCobranca retorno;
        retorno.NomeArquivo = arquivo.fileName();
        ASSERT_TRUE(retorno.LerRetorno());
        EXPECT_EQ(retorno.LayoutArquivo, linhas[0].size() == 240 ? laCNAB240 : laCNAB400);
        EXPECT_EQ(retorno.Titulos.Count(), 3);
    }
}

}  // namespace
