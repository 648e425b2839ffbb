// CNAB 400 remittance and return files of banks 341 and 653.

#include "bank_slips_files_support.h"

#include "bank_slips/blCnab400.h"

using namespace kardo::bank_slips;
using namespace kardo::bank_slips::testes;
using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<TblBancoClasse> Banco(const QString& codigo) { return (*FindClass(u"TblBanco"_s + codigo))(); }

void PreencherCobranca(TblCobranca& cobranca, const QString& banco) {
    cobranca.DataArquivo = Dia(2026, 12, 17);
    TblTitulo t;
    PreencherTituloArquivo(t, banco);
    cobranca.Titulos.Add(t);
    t.NossoNumero = u"087654321"_s;  // a leading zero may fall off
    t.SeuNumero = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"_s;
    t.TipoOcorrencia = toRemessaBaixar;
    t.EspecieDocumento = edCheque;
    t.AceiteDocumento = adNao;
    t.DataDesconto = 0;
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.Endereco.Estado = u"S"_s;
    cobranca.Titulos.Add(t);
    t.TipoOcorrencia = toRemessaDispensarJuros;
    t.DataVencimento = 0;
    cobranca.Titulos.Add(t);
}

class Cnab400Test : public BankSlipTest {};

TEST_F(Cnab400Test, Bank341RemittanceFieldByField) {
    TblCobranca cobranca;
    PreencherCobranca(cobranca, u"341"_s);
    QStringList linhas{u"old"_s};
    ASSERT_TRUE(Banco(u"341"_s)->GerarRemessa(cobranca, linhas));
    ASSERT_EQ(linhas.size(), 5);
    for (const QString& linha : linhas) EXPECT_EQ(linha.size(), 400);
    const QString brancos294 = Repetir(' ', 294);
    ConferirCampos(linhas, {
        {0, 1, 11, "01REMESSA01"}, {0, 12, 26, "COBRANCA       "}, {0, 27, 30, "0123"}, {0, 31, 32, "00"},
        {0, 33, 37, "45678"}, {0, 38, 38, "9"}, {0, 39, 46, "        "},
        {0, 47, 76, "COMERCIO AVILA LTDA           "}, {0, 77, 79, "341"}, {0, 80, 94, "BANCO ITAU S.A."},
        {0, 95, 100, "171226"}, {0, 395, 400, "000001"},

        {1, 1, 1, "1"}, {1, 2, 3, "02"}, {1, 4, 17, "12345678000190"}, {1, 18, 21, "0123"}, {1, 22, 23, "00"},
        {1, 24, 28, "45678"}, {1, 29, 29, "9"}, {1, 30, 33, "    "}, {1, 34, 37, "0000"}, {1, 38, 62, "DOC-001                  "},
        {1, 63, 70, "12345678"}, {1, 71, 83, "0000000000000"}, {1, 84, 86, "109"},
        {1, 87, 107, "                     "}, {1, 108, 108, "I"}, {1, 109, 110, "01"}, {1, 111, 120, "NF123     "},
        {1, 121, 126, "100325"}, {1, 127, 139, "0000000123456"}, {1, 140, 142, "341"}, {1, 143, 147, "00000"},
        {1, 148, 149, "01"}, {1, 150, 150, "A"}, {1, 151, 156, "010325"}, {1, 157, 160, "    "},
        {1, 161, 173, "0000000000050"}, {1, 174, 179, "050325"}, {1, 180, 192, "0000000001000"},
        {1, 193, 205, "0000000000000"}, {1, 206, 218, "0000000000250"}, {1, 219, 220, "01"},
        {1, 221, 234, "00012345678901"}, {1, 235, 264, "JOSE DA SILVA                 "},
        {1, 265, 274, "          "}, {1, 275, 314, "RUA DAS FLORES 100 APTO 3               "},
        {1, 315, 326, "CENTRO      "}, {1, 327, 334, "12340000"}, {1, 335, 349, "SAO PAULO      "},
        {1, 350, 351, "SP"}, {1, 352, 385, "                                  "}, {1, 386, 393, "00000000"},
        {1, 394, 394, " "}, {1, 395, 400, "000002"},

        {2, 38, 62, "ABCDEFGHIJKLMNOPQRSTUVWXY"}, {2, 63, 70, "87654321"}, {2, 109, 110, "02"},
        {2, 148, 149, "99"}, {2, 150, 150, "N"}, {2, 174, 179, "000000"}, {2, 219, 220, "03"},
        {2, 350, 351, " S"}, {2, 395, 400, "000003"},

        {3, 109, 110, "47"}, {3, 121, 126, "301299"}, {3, 395, 400, "000004"},

        {4, 1, 1, "9"}, {4, 395, 400, "000005"},
    });
    EXPECT_EQ(Posicoes(linhas[0], 101, 394), brancos294);
    EXPECT_EQ(Posicoes(linhas[4], 2, 394), Repetir(' ', 393));
}

TEST_F(Cnab400Test, Bank653WritesItsOwnHeader) {
    TblCobranca cobranca;
    PreencherCobranca(cobranca, u"653"_s);
    QStringList linhas;
    ASSERT_TRUE(Banco(u"653"_s)->GerarRemessa(cobranca, linhas));
    ASSERT_EQ(linhas.size(), 5);
    ConferirCampos(linhas, {{0, 77, 79, "653"}, {0, 80, 94, "BANCO INDUSVAL "}, {1, 140, 142, "653"}});
}

TEST_F(Cnab400Test, RemittanceRefusalsNameTheTitle) {
    struct Caso {
        const char* nome;
        std::function<void(TblTitulo&)> alterar;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"own number too long", [](TblTitulo& t) { t.NossoNumero = u"123456789"_s; },
         "O campo Nosso número do título (Nosso número: 123456789 / Seu número: DOC-001) não cabe em 8 posições: "
         "123456789"},
        {"negative amount", [](TblTitulo& t) { t.ValorAbatimento = -100; },
         "O campo Valor do abatimento do título (Nosso número: 12345678 / Seu número: DOC-001) não pode ser "
         "negativo"},
        {"amount over 13 digits", [](TblTitulo& t) { t.ValorDocumento = Q_INT64_C(100000000000) * 10000; },
         "O campo Valor do documento do título (Nosso número: 12345678 / Seu número: DOC-001) não cabe em 13 "
         "posições: 10000000000000"},
        {"instruction outside the table", [](TblTitulo& t) { t.TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: DOC-001"},
        {"title of another bank", [](TblTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo(u"237"_s); },
         "Titulo não pertence ao banco 341 - Banco Itaú S.A."},
        {"title of another account", [](TblTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = u"11111"_s; },
         "O título (Nosso número: 12345678 / Seu número: DOC-001) é da conta 0123/11111-9, e os títulos de um "
         "arquivo remessa devem ser todos da conta do primeiro título"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TblCobranca cobranca;
        TblTitulo t;
        PreencherTituloArquivo(t, u"341"_s);
        cobranca.Titulos.Add(t);
        caso.alterar(t);
        cobranca.Titulos.Add(t);  // the second title carries the fault
        QStringList linhas{u"old"_s};
        EsperarMensagem([&] { Banco(u"341"_s)->GerarRemessa(cobranca, linhas); }, QString::fromUtf8(caso.mensagem));
        EXPECT_TRUE(linhas.isEmpty());
    }
}

// ---- Return ---------------------------------------------------------------------------------------------

TEST_F(Cnab400Test, Bank341ReturnGivesOneFreshTitlePerDetail) {
    TblCobranca cobranca;
    cobranca.NomeArquivo = u"/tmp/ret.txt"_s;
    ASSERT_TRUE(Banco(u"341"_s)->LerRetorno(cobranca, RetornoCnab400()));
    EXPECT_EQ(cobranca.NumeroArquivo, 42);
    EXPECT_EQ(cobranca.DataArquivo, Dia(1970, 12, 16));
    ASSERT_EQ(cobranca.Titulos.Count(), 3);

    const TblTitulo& liquidado = cobranca.Titulos.GetItem(0);
    EXPECT_EQ(liquidado.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(liquidado.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(liquidado.Cedente.NumeroCPFCGC, u"12345678000190"_s);
    EXPECT_EQ(liquidado.Cedente.Nome, u"COMERCIO AVILA LTDA"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.Banco.Codigo(), u"341"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.CodigoAgencia, u"0123"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.NumeroConta, u"45678"_s);
    EXPECT_EQ(liquidado.Cedente.CodigoCedente, u"45678"_s);
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.DigitoConta, u"9"_s);
    EXPECT_EQ(liquidado.Cedente.DigitoCodigoCedente, u"9"_s);
    EXPECT_EQ(liquidado.SeuNumero, u"DOC-001                  "_s);
    EXPECT_EQ(liquidado.NossoNumero, u"12345678"_s);
    EXPECT_EQ(liquidado.Carteira, u"109"_s);
    EXPECT_EQ(liquidado.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(liquidado.ValorDocumento, 12345600);
    EXPECT_EQ(liquidado.ValorDespesaCobranca, 35000);
    EXPECT_EQ(liquidado.ValorIOF, 1200);
    EXPECT_EQ(liquidado.ValorAbatimento, 25000);
    EXPECT_EQ(liquidado.ValorDesconto, 100000);
    EXPECT_EQ(liquidado.ValorMoraJuros, 5000);
    EXPECT_EQ(liquidado.ValorOutrosCreditos, 123400);
    EXPECT_EQ(liquidado.DataCredito, Dia(2026, 12, 15));
    EXPECT_EQ(liquidado.Sacado.TipoInscricao, tiOutro);
    EXPECT_EQ(liquidado.Sacado.Nome, u"JOSE DA SILVA                 "_s);
    // What the file does not carry keeps the defaults of a new title.
    const TblTitulo novo;
    EXPECT_EQ(liquidado.DataVencimento, 0);
    EXPECT_EQ(liquidado.NumeroDocumento, novo.NumeroDocumento);
    EXPECT_EQ(liquidado.DataOcorrencia, 0);
    EXPECT_EQ(liquidado.MotivoRejeicaoComando, novo.MotivoRejeicaoComando);
    EXPECT_EQ(liquidado.OcorrenciaOriginal, novo.OcorrenciaOriginal);

    const TblTitulo& recusado = cobranca.Titulos.GetItem(1);
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(recusado.NossoNumero, u"87654321"_s);
    EXPECT_EQ(recusado.EspecieDocumento, edOutros);
    EXPECT_EQ(recusado.DataCredito, 0);  // zeros: not set
    EXPECT_EQ(recusado.ValorDespesaCobranca, 0);
    EXPECT_EQ(recusado.Sacado.Nome.trimmed(), u"MARIA"_s);

    const TblTitulo& outro = cobranca.Titulos.GetItem(2);
    EXPECT_EQ(outro.TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(outro.Cedente.TipoInscricao, tiOutro);
    EXPECT_EQ(outro.EspecieDocumento, edNotaDebito);
    EXPECT_EQ(outro.ValorDocumento, 10000);
    EXPECT_EQ(outro.DataCredito, 0);  // blanks: not set
    // Nothing of the titles before leaks into it.
    EXPECT_EQ(outro.Cedente.NumeroCPFCGC.trimmed(), QString());
    EXPECT_EQ(outro.NossoNumero.trimmed(), QString());
    EXPECT_EQ(outro.Carteira.trimmed(), QString());
    EXPECT_EQ(outro.Sacado.Nome.trimmed(), QString());
    EXPECT_EQ(outro.Cedente.Nome, u"COMERCIO AVILA LTDA"_s);
    EXPECT_EQ(outro.Cedente.ContaBancaria.Banco.Codigo(), u"341"_s);
}

TEST_F(Cnab400Test, ReturnMovementCodes) {
    const std::pair<const char*, TTipoOcorrencia> casos[] = {
        {"02", toRetornoRegistroConfirmado}, {"08", toRetornoLiquidado},     {"09", toRetornoBaixado},
        {"17", toRetornoComandoRecusado},    {"30", toRetornoDebitoTarifas}, {"45", toRetornoDespesasProtesto},
        {"46", toRetornoDespesasSustacaoProtesto}, {"99", toRetornoOutrasOcorrencias}};
    for (const auto& [codigo, esperado] : casos) {
        QStringList retorno = RetornoCnab400();
        retorno[1].replace(108, 2, QLatin1String(codigo));
        TblCobranca cobranca;
        Banco(u"341"_s)->LerRetorno(cobranca, retorno);
        EXPECT_EQ(cobranca.Titulos.GetItem(0).TipoOcorrencia, esperado) << codigo;
    }
}

TEST_F(Cnab400Test, ReturnYearRule) {
    for (const auto& [ano, esperado] : {std::pair{"69", 2069}, std::pair{"70", 1970}, std::pair{"00", 2000}}) {
        QStringList retorno = RetornoCnab400();
        retorno[0].replace(98, 2, QLatin1String(ano));
        TblCobranca cobranca;
        Banco(u"341"_s)->LerRetorno(cobranca, retorno);
        EXPECT_EQ(cobranca.DataArquivo, Dia(esperado, 12, 16)) << ano;
    }
}

TEST_F(Cnab400Test, ReturnRefusals) {
    TblCobranca cobranca;
    cobranca.NomeArquivo = u"/tmp/ret.txt"_s;
    EsperarMensagem([&] { Banco(u"341"_s)->LerRetorno(cobranca, {}); },
                    u"O retorno está vazio. Não há dados para processar"_s);
    QStringList retorno = RetornoCnab400();
    retorno[0].replace(0, 2, u"01"_s);
    EsperarMensagem([&] { Banco(u"341"_s)->LerRetorno(cobranca, retorno); },
                    u"/tmp/ret.txt não é um arquivo de retorno de cobrança"_s);
    EsperarMensagem([&] { Banco(u"653"_s)->LerRetorno(cobranca, RetornoCnab400()); },
                    u"Este não é um retorno de cobrança do banco 653 - Banco Indusval S. A. - Voiter"_s);
    EXPECT_EQ(cobranca.Titulos.Count(), 0);
}

TEST_F(Cnab400Test, Bank653ReadsItsOwnReturn) {
    TblCobranca cobranca;
    ASSERT_TRUE(Banco(u"653"_s)->LerRetorno(cobranca, RetornoCnab400("653")));
    ASSERT_EQ(cobranca.Titulos.Count(), 3);
    EXPECT_EQ(cobranca.Titulos.GetItem(0).Cedente.ContaBancaria.Banco.Codigo(), u"653"_s);
    EXPECT_EQ(cobranca.Titulos.GetItem(0).TipoOcorrencia, toRetornoLiquidado);
}

TEST_F(Cnab400Test, ReturnFailingMidwayLeavesTheCollection) {
    TblCobranca cobranca;
    TblTitulo anterior;
    anterior.NossoNumero = u"ANTERIOR"_s;
    cobranca.Titulos.Add(anterior);
    cobranca.NumeroArquivo = 7;
    struct Caso {
        int linha;
        int inicio;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {4, 153, "00000000001X0",
         "Linha 5, posições 153-165 (Valor do documento): \"00000000001X0\" não é um valor válido"},
        {4, 296, "310226", "Linha 5, posições 296-301 (Data de crédito): \"310226\" não é uma data válida"},
        {4, 109, "  ", "Linha 5, posições 109-110 (Tipo de ocorrência): \"  \" não é um número válido"},
        {0, 109, "0004A", "Linha 1, posições 109-113 (Número do arquivo): \"0004A\" não é um número válido"},
    };
    for (const Caso& caso : casos) {
        QStringList retorno = RetornoCnab400();
        const QString texto = QString::fromUtf8(caso.texto);
        retorno[caso.linha].replace(caso.inicio - 1, texto.size(), texto);
        try {
            Banco(u"341"_s)->LerRetorno(cobranca, retorno);
            ADD_FAILURE() << "no exception for " << caso.mensagem;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensagem));
        }
        ASSERT_EQ(cobranca.Titulos.Count(), 1);
        EXPECT_EQ(cobranca.Titulos.GetItem(0).NossoNumero, u"ANTERIOR"_s);
        EXPECT_EQ(cobranca.NumeroArquivo, 7);
    }
}

}  // namespace
