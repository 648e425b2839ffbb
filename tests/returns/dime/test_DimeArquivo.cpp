// The DIME file as the clerk generates it: the demo month of company 4 against its reviewed
// file, the tax calculation with the quadro 46 credit, the company group and the refusals.

#include "returns/dime/DimeArquivo.h"

#include "platform/core/errors.h"
#include "platform/db/memory_table.h"
#include "platform/db/query.h"
#include "platform/textfile/return_file.h"
#include "support/db_fixture.h"
#include "support/deixados.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>

using kardo::db::FieldType;
using kardo::db::MemoryTable;
using namespace kardo::dime;

namespace {

class DimeArquivo : public kardo::test::ClerkDemoDatabaseTest {
public:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        const auto tabela = [](std::vector<MemoryTable::Column> c) {
            auto t = std::make_unique<MemoryTable>(std::move(c), QStringLiteral("Data_Base"));
            t->open();
            return t;
        };
        q12 = tabela({{QStringLiteral("ORIGEM"), FieldType::LargeInt},
                      {QStringLiteral("CODIGO_RECEITA"), FieldType::LargeInt},
                      {QStringLiteral("DATA"), FieldType::String},
                      {QStringLiteral("VALOR"), FieldType::Float, 2},
                      {QStringLiteral("CLASSE"), FieldType::LargeInt},
                      {QStringLiteral("ACORDO"), FieldType::LargeInt}});
        q46 = tabela({{QStringLiteral("IDENT_COD_REG"), FieldType::LargeInt},
                      {QStringLiteral("VALOR"), FieldType::Float, 2},
                      {QStringLiteral("ORIGEM"), FieldType::LargeInt}});
        q47 = tabela({{QStringLiteral("COD_MUNICIPIO"), FieldType::LargeInt}, {QStringLiteral("VALOR_COMPRA"), FieldType::Float, 2}});
        for (auto& t : anuais)
            t = tabela({{QStringLiteral("ITEM"), FieldType::LargeInt},
                        {QStringLiteral("DESCRICAO"), FieldType::String},
                        {QStringLiteral("CONTEUDO"), FieldType::Float, 2}});
    }
    void TearDown() override
    {
        q12.reset();
        q46.reset();
        q47.reset();
        for (auto& t : anuais) t.reset();
        ClerkDemoDatabaseTest::TearDown();
    }

    static void linha(MemoryTable& t, const QVariantList& valores)
    {
        t.append();
        for (int i = 0; i < valores.size(); ++i) t.field(i).setValue(valores[i]);
        t.post();
    }

    // The file of the company's month with the fixture's tables, or the error that stopped it.
    std::string gera(int empresa, int idApuracao, int mes = 10, int ano = 2026, const RespostasDIME& r = {},
                     bool anual = false)
    {
        QuadrosDIME quadros{q12.get(), q46.get(), q47.get(), {}, anual};
        for (int i = 0; i < 5; ++i) quadros.anuais[std::size_t(i)] = anuais[std::size_t(i)].get();
        return geraCom(quadros, empresa, idApuracao, mes, ano, r);
    }

    std::string geraCom(const QuadrosDIME& quadros, int empresa, int idApuracao, int mes = 10, int ano = 2026,
                        const RespostasDIME& r = {})
    {
        const QString caminho = pasta.filePath(QStringLiteral("DIME.txt"));
        QFile::remove(caminho);
        passos = 0;
        try {
            kardo::ReturnFile arquivo(caminho);
            EscreveDIME(arquivo, {empresa, idApuracao, ano, mes}, r, quadros, [this] { ++passos; });
            arquivo.commit();
        } catch (const kardo::Error& e) {
            return "erro: " + e.message().toStdString();
        }
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    }

    // The lines of the file (Windows-1252) that begin with the prefix.
    static std::vector<std::string> linhasDo(const std::string& arquivo, const QString& prefixo)
    {
        QStringDecoder cp1252("windows-1252");
        const QString texto = cp1252(QByteArray::fromStdString(arquivo));
        std::vector<std::string> r;
        for (const QString& l : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (l.startsWith(prefixo)) r.push_back(l.toStdString());
        return r;
    }

    QTemporaryDir pasta;
    std::unique_ptr<MemoryTable> q12, q46, q47;
    std::array<std::unique_ptr<MemoryTable>, 5> anuais;
    int passos = 0;
};

std::string esperado(const char* nome)
{
    QFile f(QStringLiteral(KARDO_ESPERADOS "/") + QLatin1String(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<sem arquivo esperado>");
}

TEST_F(DimeArquivo, TheDemoMonthOfCompany4IsItsReviewedFile)
{
    linha(*q12, {1, 1012, QStringLiteral("20/11/2026"), 150.25, 10, 0});
    linha(*q47, {8179, 17220.50});
    const std::string arquivo = gera(4, 43);
    EXPECT_EQ(arquivo, esperado("dime_empresa4_2026_10.txt"));
    // One step per record type, and the counts of records 98 and 99.
    EXPECT_EQ(passos, TiposRegistro({}, false).size());
    const auto linhas = linhasDo(arquivo, "");
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_EQ(linhas[linhas.size() - 2], "98  " + QStringLiteral("%1").arg(linhas.size() - 2, 5, 10, QLatin1Char('0')).toStdString());
    EXPECT_EQ(linhas.back(), "99  " + QStringLiteral("%1").arg(linhas.size(), 5, 10, QLatin1Char('0')).toStdString() + "00001");
    // Records 25 and 26 item 990: the assessment's total debits and credits.
    const QString totais = scalar(QStringLiteral(
        "SELECT lpad((total_debito * 100)::bigint::text, 17, '0') || ' ' || lpad((total_credito * 100)::bigint::text, 17, '0') "
        "FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 43"));
    const QStringList t = totais.split(QLatin1Char(' '));
    EXPECT_EQ(linhasDo(arquivo, "2504990"), std::vector<std::string>{"2504990" + t[0].toStdString()});
    EXPECT_EQ(linhasDo(arquivo, "2605990"), std::vector<std::string>{"2605990" + t[1].toStdString()});
}

TEST_F(DimeArquivo, TablesNotGivenHaveNoRows)
{
    // A caller without the window's tables (none, or the annual ones missing) gets the file of
    // empty tables, not a crash.
    for (const bool anual : {false, true}) {
        SCOPED_TRACE(anual ? "annual" : "monthly");
        const std::string vazias = gera(4, 43, 10, 2026, {}, anual);
        ASSERT_EQ(vazias.rfind("erro", 0), std::string::npos) << vazias;
        QuadrosDIME semTabelas;
        semTabelas.anual = anual;
        EXPECT_EQ(geraCom(semTabelas, 4, 43), vazias);
        EXPECT_EQ(passos, TiposRegistro({}, anual).size());
    }
}

TEST_F(DimeArquivo, TheQuadro46CreditEntersTheTaxCalculationOnce)
{
    // Company 4, 10/2026: debits 4.237,70, credits 21.132,00, credit carried 16.894,30.
    const struct {
        const char* nome;
        const char* apuracao;  // the assessment's totals, when changed
        QVariantList credito46;  // its value, empty for no row
        std::vector<std::string> linhas;
    } casos[] = {
        {"credit balance, no quadro 46", nullptr, {},
         {"3009010" "00000000000423770", "3009040" "00000000000423770", "3009050" "00000000002113200",
          "3009080" "00000000002113200", "3009140" "00000000001689430", "3009190" "00000000001689430",
          "3009998" "00000000001689430"}},
        {"credit balance and a quadro 46 row of 100,00", nullptr, {100.00},
         {"3009010" "00000000000423770", "3009040" "00000000000423770", "3009075" "00000000000010000",
          "3009050" "00000000002113200", "3009080" "00000000002123200", "3009140" "00000000001699430",
          "3009190" "00000000001699430", "3009998" "00000000001699430"}},
        {"debit balance: the tax to pay less the credit",
         "total_credito = 4000.00, imposto_recolher = 237.70, saldo_credor_transportar = 0", {100.00},
         {"3009010" "00000000000423770", "3009040" "00000000000423770", "3009075" "00000000000010000",
          "3009050" "00000000000400000", "3009080" "00000000000410000", "3009120" "00000000000013770",
          "3009999" "00000000000013770"}},
        {"a credit above the tax to pay leaves the rest to carry",
         "total_credito = 4200.00, imposto_recolher = 37.70, saldo_credor_transportar = 0", {100.00},
         {"3009010" "00000000000423770", "3009040" "00000000000423770", "3009075" "00000000000010000",
          "3009050" "00000000000420000", "3009080" "00000000000430000", "3009140" "00000000000006230",
          "3009190" "00000000000006230", "3009998" "00000000000006230"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET total_credito = 21132.00, imposto_recolher = 0, "
                            "saldo_credor_transportar = 16894.30 WHERE id_apuracao_icms = 43"));
        if (c.apuracao)
            exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET %1 WHERE id_apuracao_icms = 43").arg(QLatin1String(c.apuracao)));
        q46->reopen();
        if (!c.credito46.isEmpty()) linha(*q46, {1, c.credito46[0], 1});
        const std::string arquivo = gera(4, 43);
        EXPECT_EQ(linhasDo(arquivo, "3009"), c.linhas) << arquivo;
        EXPECT_EQ(linhasDo(arquivo, "4646").size(), c.credito46.isEmpty() ? 0u : 2u);
    }
}

TEST_F(DimeArquivo, CompaniesOfOneCnpjAreOneDeclarant)
{
    // Companies 1 and 2 share their CNPJ; 10/2026 is assessment 2 of company 1, read as the month
    // of companies of Santa Catarina.
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET uf = 'SC' WHERE codigo_empresa IN (1, 2)"));
    const std::string arquivo = gera(1, 2);
    ASSERT_EQ(arquivo.rfind("erro", 0), std::string::npos) << arquivo;
    EXPECT_EQ(linhasDo(arquivo, QStringLiteral("21")),
              std::vector<std::string>{(QStringLiteral("2100148257369") + QStringLiteral("Frigorífico Vale do Tietê Ltda").leftJustified(50) +
                                        QStringLiteral("102026") + QStringLiteral("12311123311") + QStringLiteral("00001"))
                                           .toStdString()});
    // One line per CFOP, summed over both companies.
    const QString esperadas = scalar(QStringLiteral(
        "SELECT string_agg('2302' || lpad(cfop, 5, '0') || lpad((contabil * 100)::bigint::text, 17, '0'), ',' ORDER BY cfop) "
        "  FROM (SELECT left(btrim(cfop), 4) AS cfop, sum(valor_contabil) AS contabil FROM kardo_fis.v_nota_saida_icms "
        "         WHERE codigo_empresa IN (1, 2) AND coalesce(situacao_nfe, 'A') NOT IN ('C', 'G') AND isenta_valor_contabil <> 1 "
        "           AND btrim(cfop) NOT IN ('1602', '5602') AND data_emissao BETWEEN '2026-10-01' AND '2026-10-31' "
        "         GROUP BY 1) s"));
    std::vector<std::string> linhas23;
    for (const std::string& l : linhasDo(arquivo, "2302")) linhas23.push_back(l.substr(0, 26));
    QStringList obtidas;
    for (const std::string& l : linhas23) obtidas << QString::fromStdString(l);
    EXPECT_EQ(obtidas.join(QLatin1Char(',')), esperadas);
    EXPECT_GT(scalar(QStringLiteral("SELECT count(DISTINCT codigo_empresa) FROM kardo_fis.v_nota_saida_icms "
                                    "WHERE codigo_empresa IN (1, 2) AND data_emissao BETWEEN '2026-10-01' AND '2026-10-31'")),
              QStringLiteral("1"));
}

TEST_F(DimeArquivo, RefusesWhatTheFileCannotHold)
{
    const struct {
        const char* nome;
        const char* preparo;  // an administrator's change to the month, and its undoing
        const char* desfaz;
        std::function<void(DimeArquivo&)> quadros;
        const char* erro;
    } casos[] = {
        {"a negative sum of a CFOP",
         "UPDATE kardo_ven.item_saida_produto SET valor_outras_icms = -99999 WHERE sequencial_nota_saida = 34",
         "UPDATE kardo_ven.item_saida_produto SET valor_outras_icms = 0 WHERE sequencial_nota_saida = 34", {},
         "erro: Arquivo DIME, registro 23: campo OUTRAS, valor \"-99999\": valor negativo num campo sem sinal. CFOP 6101."},
        {"a negative sum of a state",
         "UPDATE kardo_ven.item_saida_produto SET valor_icms_st = -99999 WHERE sequencial_nota_saida = 34",
         "UPDATE kardo_ven.item_saida_produto SET valor_icms_st = 0 WHERE sequencial_nota_saida = 34", {},
         "erro: Arquivo DIME, registro 50: campo ICMS_ST, valor \"-99999\": valor negativo num campo sem sinal. UF SP."},
        {"a payment without origin", nullptr, nullptr,
         [](DimeArquivo& t) { linha(*t.q12, {QVariant(), 1012, QStringLiteral("20/11/2026"), 1.0, 0, 0}); },
         "erro: Arquivo DIME, registro 33: campo Origem: valor não informado. Quadro 12, linha 1."},
        {"a negative credit of quadro 46", nullptr, nullptr, [](DimeArquivo& t) { linha(*t.q46, {1, -1.0, 1}); },
         "erro: Arquivo DIME, registro 46: campo Valor, valor \"-1\": valor negativo num campo sem sinal. Quadro 46, linha 1."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        q12->reopen();
        q46->reopen();
        if (c.preparo) exec(QLatin1String(c.preparo));
        if (c.quadros) c.quadros(*this);
        EXPECT_EQ(gera(4, 43), c.erro);
        EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("DIME.txt"))));
        EXPECT_EQ(kardo::test::deixadosAoLado(pasta.filePath(QStringLiteral("DIME.txt"))), QStringList());
        if (c.desfaz) exec(QLatin1String(c.desfaz));
    }
}

// The strongest check there is: the same closed month in the EFD file of company 1 (its reviewed
// file), whose documents' totals by CFOP and whose E110 the DIME must agree with.
TEST_F(DimeArquivo, AgreesWithTheEfdFileOfTheSameMonth)
{
    // Company 1's month, read as that of a company of Santa Catarina.
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET uf = 'SC' WHERE codigo_empresa IN (1, 2)"));
    QFile efd(QStringLiteral(KARDO_EFD_ESPERADOS "/efd_017_empresa1_2026_10.txt"));
    ASSERT_TRUE(efd.open(QIODevice::ReadOnly));
    QStringDecoder cp1252("windows-1252");
    const QString textoEfd = cp1252(efd.readAll());
    const QStringList linhasEfd = textoEfd.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // CFOP: cents of the operations and of their ICMS, from C190, C850 and D190.
    std::map<QString, std::pair<qint64, qint64>> porCfop;
    QStringList e110;
    const auto cents = [](const QString& v) { return qint64(std::llround(QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 100)); };
    for (const QString& l : linhasEfd) {
        const QStringList f = l.split(QLatin1Char('|'));
        if (f.size() < 3) continue;
        if (f[1] == QLatin1String("E110")) e110 = f;
        if (f[1] != QLatin1String("C190") && f[1] != QLatin1String("C850") && f[1] != QLatin1String("D190")) continue;
        auto& total = porCfop[f[3]];
        total.first += cents(f[5]);
        total.second += cents(f[7]);
    }
    const std::string arquivo = gera(1, 2);
    std::map<QString, std::pair<qint64, qint64>> dime;
    for (const std::string& l : linhasDo(arquivo, QStringLiteral("2302"))) {
        const QString linha = QString::fromStdString(l);
        dime[linha.mid(5, 4)] = {linha.mid(9, 17).toLongLong(), linha.mid(43, 17).toLongLong()};
    }
    std::map<QString, std::pair<qint64, qint64>> saidasEfd;
    for (const auto& [cfop, total] : porCfop)
        if (cfop.startsWith(QLatin1Char('5')) || cfop.startsWith(QLatin1Char('6')) || cfop.startsWith(QLatin1Char('7')))
            saidasEfd[cfop] = total;
    EXPECT_EQ(dime, saidasEfd);
    // Debits, credits and the credit brought forward of E110.
    ASSERT_GE(e110.size(), 11);
    const auto item = [&](const char* prefixo) {
        const auto l = linhasDo(arquivo, QLatin1String(prefixo));
        return l.empty() ? qint64(0) : QString::fromStdString(l[0]).mid(7).toLongLong();
    };
    EXPECT_EQ(item("2504010"), cents(e110[2]));
    EXPECT_EQ(item("2605020"), cents(e110[6]));
    EXPECT_EQ(item("2605010"), cents(e110[10]));
}

// A company outside Santa Catarina is refused before any line, naming the company and its state.
TEST_F(DimeArquivo, ACompanyOfAnotherStateIsRefused)
{
    const QString nome = scalar(QStringLiteral("SELECT btrim(razao_social) FROM kardo_fis.empresa WHERE codigo_empresa = 1"));
    EXPECT_EQ(gera(1, 2),
              ("erro: A empresa 1 - " + nome + " é do estado SP: a DIME é só de empresas do estado SC. O arquivo não foi gerado.")
                  .toStdString());
    EXPECT_EQ(passos, 0);
}

}  // namespace
