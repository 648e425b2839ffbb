#include "frame/U_ClausulasPesquisa.h"
#include "platform/db/query.h"
#include "platform/ui/message_box.h"
#include "support/db_fixture.h"

using kardo::CaixaPesquisa;
using kardo::TCriterio;
using kardo::db::Query;

namespace {

class SearchClauses : public kardo::test::ClerkDatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("CREATE TABLE itens (codigo integer, descricao varchar(40), valor numeric(12,2), data timestamp(0), grupo integer)");
        exec("INSERT INTO itens VALUES (1, 'CARNE BOVINA', 10.5, '2024-01-05', 1), (2, 'carne suína', 20, '2024-01-31', 1), "
             "(3, 'FRANGO', 30, '2024-02-01', 1), (4, 'x'' OR ''1''=''1', 40, NULL, 2)");
        kardo::ui::setMessageResponder([this](const kardo::ui::MessageRequest& r) {
            messages << r.text;
            return kardo::ui::Ok;
        });
    }
    void TearDown() override
    {
        kardo::ui::setMessageResponder({});
        DatabaseTest::TearDown();
    }
    QStringList codes(Query& q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.field(0).asString();
        return out;
    }
    QStringList messages;
};

class WordSearch : public SearchClauses {
protected:
    void SetUp() override
    {
        SearchClauses::SetUp();
        q = std::make_unique<Query>(db());
        q->sql().setLines({"SELECT * FROM (", "SELECT codigo AS \"Código\", descricao AS \"Descrição\", valor AS \"Valor\", data AS \"Data\" FROM itens", ") PESQUISA",
                           kardo::TagWhere, kardo::TagOrderBy, "ORDER BY \"Código\""});
        q->open();
        columns = q->fieldNames();
    }
    std::unique_ptr<Query> q;
    QStringList columns;
};

struct WordCase {
    const char* column;
    const char* op;
    CaixaPesquisa caixa;
    const char* text;
    QStringList expected;
};

class WordSearchCases : public WordSearch, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordSearchCases, FindsRowsAsTheOptionsSay)
{
    const WordCase& c = GetParam();
    kardo::AplicaPesquisaPalavra(*q, columns, c.column, c.op, c.caixa, c.text);
    EXPECT_EQ(codes(*q), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Options, WordSearchCases,
    ::testing::Values(WordCase{"Descrição", "Contendo", CaixaPesquisa::Maiusculas, " carne ", {"1", "2"}},
                      WordCase{"Descrição", "Contendo", CaixaPesquisa::Identico, "carne", {"2"}},
                      WordCase{"Descrição", "Iniciado", CaixaPesquisa::Minusculas, "CARNE S", {"2"}},
                      WordCase{"Descrição", "Finalizado", CaixaPesquisa::Maiusculas, "go", {"3"}},
                      WordCase{"Descrição", "Contendo", CaixaPesquisa::Maiusculas, "x' OR '1'='1", {"4"}},
                      WordCase{"Valor", "Contendo", CaixaPesquisa::Maiusculas, "0,5", {"1"}},
                      WordCase{"Código", ">=", CaixaPesquisa::Identico, "3", {"3", "4"}},
                      // Dates and decimals as the module writes them: "dd/mm/yyyy", decimal comma.
                      WordCase{"Data", "Contendo", CaixaPesquisa::Maiusculas, "31/01/2024", {"2"}},
                      WordCase{"Data", "Iniciado", CaixaPesquisa::Identico, "01/02", {"3"}},
                      WordCase{"Data", "=", CaixaPesquisa::Identico, "31/01/2024", {"2"}},
                      WordCase{"Data", "<", CaixaPesquisa::Identico, "31/01/2024", {"1"}},
                      WordCase{"Valor", "=", CaixaPesquisa::Identico, "10,5", {"1"}},
                      WordCase{"Valor", "=", CaixaPesquisa::Maiusculas, "10,5", {"1"}},
                      WordCase{"Valor", ">", CaixaPesquisa::Identico, "20,5", {"3", "4"}},
                      WordCase{"Valor", "Finalizado", CaixaPesquisa::Minusculas, "0", {"2", "3", "4"}}));

TEST_F(WordSearch, ABackslashTypedIsAnOrdinaryCharacter)
{
    exec("INSERT INTO itens VALUES (5, 'CAIXA 10\\20 KG', 1, NULL, 1), (6, 'CAIXA 1020 KG', 1, NULL, 1)");
    kardo::AplicaPesquisaPalavra(*q, columns, "Descrição", "Contendo", CaixaPesquisa::Identico, "10\\20");
    EXPECT_EQ(codes(*q), (QStringList{"5"}));
    kardo::AplicaPesquisaPalavra(*q, columns, "Descrição", "Finalizado", CaixaPesquisa::Maiusculas, "\\20 kg");
    EXPECT_EQ(codes(*q), (QStringList{"5"}));
}

TEST_F(WordSearch, ANewSearchReplacesTheLastOneAndKeepsTheOrder)
{
    kardo::AplicaPesquisaPalavra(*q, columns, "Descrição", "Contendo", CaixaPesquisa::Maiusculas, "carne");
    kardo::AplicaPesquisaPalavra(*q, columns, "Descrição", "Contendo", CaixaPesquisa::Maiusculas, "frango");
    EXPECT_EQ(q->sql().lines(),
              (QStringList{"SELECT * FROM (", "SELECT codigo AS \"Código\", descricao AS \"Descrição\", valor AS \"Valor\", data AS \"Data\" FROM itens", ") PESQUISA",
                           kardo::TagWhere, "WHERE UPPER(\"Descrição\") LIKE :KARDO_PESQUISA ESCAPE ''",
                           kardo::TagOrderBy, "ORDER BY \"Código\""}));
    EXPECT_EQ(codes(*q), QStringList{"3"});
}

TEST_F(WordSearch, ColumnsComeOnlyFromTheQuery)
{
    EXPECT_THROW(kardo::AplicaPesquisaPalavra(*q, columns, "1=1) OR (1", "=", CaixaPesquisa::Identico, "1"), kardo::Error);
    EXPECT_THROW(kardo::OrdenaPorColunaTag(*q, columns, "codigo; DROP TABLE itens"), kardo::Error);
}

TEST_F(WordSearch, TitleClickOrdersAscendingByTheQuotedColumn)
{
    kardo::OrdenaPorColunaTag(*q, columns, "Descrição");
    EXPECT_EQ(q->sql().lines().mid(4), (QStringList{kardo::TagOrderBy, "ORDER BY \"Descrição\""}));
    EXPECT_EQ(codes(*q), (QStringList{"1", "3", "2", "4"}));
}

class Criteria : public SearchClauses {
protected:
    void SetUp() override
    {
        SearchClauses::SetUp();
        main = std::make_unique<Query>(db());
        main->sql().setLines({"SELECT codigo, descricao, valor, data", "FROM (SELECT * FROM itens WHERE grupo = :grupo) i",
                              kardo::TagWhere, kardo::TagOrderBy, "ORDER BY codigo"});
        main->paramByName("grupo").setAsInteger(1);
        main->open();
    }
    std::unique_ptr<Query> main;
};

TEST_F(Criteria, BetweenDatesBindsTwoDatesAndKeepsTheCallersParameters)
{
    ASSERT_TRUE(kardo::AplicaCriterios(*main, {{"E", "data", "ENTRE", "01/01/2024", "31/01/2024"}}));
    EXPECT_EQ(main->sql().lines().mid(2),
              (QStringList{kardo::TagWhere, "WHERE ", "  \"data\" BETWEEN :KARDO_CRITERIO_1 AND :KARDO_CRITERIO_2",
                           kardo::TagOrderBy, "ORDER BY codigo"}));
    EXPECT_EQ(main->paramByName("KARDO_CRITERIO_1").value(), QVariant(QDate(2024, 1, 1)));
    EXPECT_EQ(main->paramByName("KARDO_CRITERIO_2").value(), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(main->paramByName("grupo").value().toInt(), 1);
    EXPECT_EQ(codes(*main), (QStringList{"1", "2"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Criteria, ConnectorsListsAndLikeOnNumbers)
{
    ASSERT_TRUE(kardo::AplicaCriterios(*main, {{"E", "codigo", "DENTRO", "1, 3", ""},
                                               {"OU", "valor", "CONTENDO", "20", ""},
                                               {"E", "data", "NULO", "", ""}}));
    EXPECT_EQ(main->sql().lines().mid(4, 3),
              (QStringList{"  \"codigo\" IN (:KARDO_CRITERIO_1, :KARDO_CRITERIO_2)",
                           "OR  replace(CAST(trim_scale(CAST(\"valor\" AS numeric)) AS text), '.', ',') "
                           "LIKE :KARDO_CRITERIO_3 ESCAPE ''",
                           "AND  \"data\" IS NULL"}));
    EXPECT_EQ(main->paramByName("KARDO_CRITERIO_3").value().toString(), "%20%");
    // AND binds tighter than OR, as the server reads the lines.
    EXPECT_EQ(codes(*main), (QStringList{"1", "3"}));
}

TEST_F(Criteria, LikeComparesDatesAndDecimalsInTheModulesFormsAndTakesABackslashAsItIs)
{
    const struct {
        TCriterio criterio;
        QStringList esperado;
    } casos[] = {
        {{"E", "valor", "CONTENDO", "10,5", ""}, {"1"}},
        {{"E", "data", "CONTENDO", "31/01/2024", ""}, {"2"}},
        {{"E", "data", "FINALIZADO", "/01/2024", ""}, {"1", "2"}},
        {{"E", "descricao", "INICIADO", "CAIXA 10\\", ""}, {"5"}},
    };
    exec("INSERT INTO itens VALUES (5, 'CAIXA 10\\20 KG', 1, NULL, 1), (6, 'CAIXA 1020 KG', 1, NULL, 1)");
    for (const auto& c : casos) {
        ASSERT_TRUE(kardo::AplicaCriterios(*main, {c.criterio})) << c.criterio.VALOR1.toStdString();
        EXPECT_EQ(codes(*main), c.esperado) << c.criterio.VALOR1.toStdString();
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Criteria, MoreValuesThanTheServerTakesAreRefusedWithAClearMessage)
{
    const QString antes = main->sql().text();
    QStringList itens;
    for (int i = 0; i < kardo::db::MaxParametros; ++i) itens << QString::number(i);
    EXPECT_FALSE(kardo::AplicaCriterios(*main, {{"E", "codigo", "DENTRO", itens.join(","), ""}}));
    EXPECT_EQ(messages, QStringList{"O critério tem valores demais: o banco de dados aceita no máximo 65534 valores "
                                    "por consulta."});
    EXPECT_EQ(main->sql().text(), antes);
    // One fewer fits, with the caller's own parameter.
    itens.removeLast();
    messages.clear();
    EXPECT_TRUE(kardo::AplicaCriterios(*main, {{"E", "codigo", "DENTRO", itens.join(","), ""}}));
    EXPECT_EQ(codes(*main), (QStringList{"1", "2", "3"}));
}

TEST_F(Criteria, FailuresLeaveTheMainQueryAsItWas)
{
    const QStringList before = main->sql().lines();
    db().startTransaction();
    EXPECT_FALSE(kardo::AplicaCriterios(*main, {{"E", "valor", "MAIOR", "x", ""}}));
    EXPECT_EQ(messages, QStringList{"Erro no Critério de Seleção!"});
    EXPECT_EQ(main->sql().lines(), before);
    EXPECT_TRUE(main->active());
    EXPECT_EQ(scalar("SELECT count(*) FROM itens"), "4") << "the failed test left the transaction usable";
    db().rollback();

    messages.clear();
    EXPECT_FALSE(kardo::AplicaCriterios(*main, {{"E", "data", "IGUAL", "2024-01-05", ""}}));
    EXPECT_EQ(messages, QStringList{"Data Inválida!\n\rFormato válido : DD/MM/AAAA"});
    EXPECT_EQ(main->sql().lines(), before);
}

TEST_F(Criteria, NoCriteriaDropsTheTagOrFailsOnAWhereOfItsOwn)
{
    ASSERT_TRUE(kardo::AplicaCriterios(*main, {}));
    EXPECT_EQ(main->sql().lines(), (QStringList{"SELECT codigo, descricao, valor, data",
                                               "FROM (SELECT * FROM itens WHERE grupo = :grupo) i", kardo::TagOrderBy,
                                               "ORDER BY codigo"}));
    EXPECT_EQ(codes(*main), (QStringList{"1", "2", "3"}));

    Query own(db());
    own.sql().setLines({"SELECT codigo FROM itens", "WHERE grupo = 1", kardo::TagWhere, kardo::TagOrderBy});
    own.open();
    EXPECT_FALSE(kardo::AplicaCriterios(own, {}));
    EXPECT_EQ(messages, QStringList{"Erro no Critério de Seleção!"});
}

}  // namespace
