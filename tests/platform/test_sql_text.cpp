/*
 * Checks the functions that rewrite or build SQL as plain text, without a database. parseSql turns
 * named markers into numbered ones and lists their names, replaceMarker puts an expression in a
 * marker's place, and firstRowStatement trims a statement to a test for one row. All three have to
 * recognise literals, quoted names and comments, so many inputs hide a marker or keyword in such a
 * place and expect it untouched. SqlText, a list of lines that reports its changes, and
 * arrayLiteral, which writes a list as an array input, are checked at the end.
 */
#include "platform/db/sql_text.h"

#include <gtest/gtest.h>

using kardo::db::parseSql;

namespace {

// names lists the parameters in the order of their numbers: the first entry belongs to $1, the
// second to $2.
struct Case {
    const char* sql;
    const char* expected;
    QStringList names;
};

// The test library finds this by argument-dependent lookup, so it must stay in the namespace of
// Case. Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.sql; }

class ParseSql : public ::testing::TestWithParam<Case> {};

TEST_P(ParseSql, FindsMarkersOnlyOutsideLiteralsAndComments)
{
    const Case& c = GetParam();
    const auto parsed = parseSql(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.sql.toStdString(), c.expected);
    EXPECT_EQ(parsed.paramNames, c.names);
}

// A name met again in another case shares the number and keeps its first spelling: :X and :x both
// become $1, with one name X. A cast's double colon and the := inside the dollar-quoted body are
// no markers. Two cases turn on where a literal ends: a doubled quote stays inside it, and in an E
// string so does a quote after a backslash. The nested comment goes on past its inner closing
// mark.
INSTANTIATE_TEST_SUITE_P(
    Markers, ParseSql,
    ::testing::Values(
        Case{"SELECT * FROM t WHERE a = :empresa AND b = :data", "SELECT * FROM t WHERE a = $1 AND b = $2",
             {"empresa", "data"}},
        Case{"WHERE a = :X OR b = :x", "WHERE a = $1 OR b = $1", {"X"}},
        Case{"BuscaValor WHERE k = :1", "BuscaValor WHERE k = $1", {"1"}},
        Case{"SELECT a::text, ':nao' FROM t", "SELECT a::text, ':nao' FROM t", {}},
        Case{"SELECT 'it''s :x' , :y", "SELECT 'it''s :x' , $1", {"y"}},
        Case{"SELECT E'a\\' :x', :y", "SELECT E'a\\' :x', $1", {"y"}},
        Case{"SELECT \":col\" FROM t", "SELECT \":col\" FROM t", {}},
        Case{"SELECT 1 -- :comentario\n, :z", "SELECT 1 -- :comentario\n, $1", {"z"}},
        Case{"/* A(R) x = ::p /* inner */ A(R)*/ WHERE :q", "/* A(R) x = ::p /* inner */ A(R)*/ WHERE $1", {"q"}},
        Case{"DO $body$ BEGIN x := :y; END $body$; SELECT :w", "DO $body$ BEGIN x := :y; END $body$; SELECT $1",
             {"w"}}));

// A marker of the name in any case is replaced; other markers, casts, literals and comments stay.
TEST(ReplaceMarker, ReplacesOnlyTheNamedMarker)
{
    // :id_2 begins with the name sought but is a longer marker, so the match has to cover the
    // whole name.
    const QString sql = QStringLiteral("SELECT ':id' /* :id */, a::int FROM t WHERE a = CAST(:ID AS integer) AND b = :id_2"
                                       " AND c = :id -- :id\n");
    EXPECT_EQ(kardo::db::replaceMarker(sql, QStringLiteral("id"), QStringLiteral("L.K")).toStdString(),
              "SELECT ':id' /* :id */, a::int FROM t WHERE a = CAST(L.K AS integer) AND b = :id_2 AND c = L.K -- :id\n");
}

// caso becomes part of the generated test's name, so it must be unique within the suite and made
// of letters, digits or underscores.
struct PrimeiraLinha {
    const char* caso;
    const char* sql;
    const char* esperado;  // inside the LIMIT 1 wrapper
};

class FirstRowStatement : public ::testing::TestWithParam<PrimeiraLinha> {};

// What changes no answer to "is there a row" goes at the outer level only; what could change it,
// or what stands in the way of the cut, keeps the statement whole.
TEST_P(FirstRowStatement, DropsOnlyTheOuterSortAndDeduplication)
{
    const PrimeiraLinha& c = GetParam();
    // The line break before the closing parenthesis matters: a statement ending in a -- comment
    // would otherwise swallow it together with the LIMIT.
    EXPECT_EQ(kardo::db::firstRowStatement(QString::fromUtf8(c.sql)).toStdString(),
              std::string("SELECT 1 FROM (\n") + c.esperado + "\n) X LIMIT 1");
}

// A removed word leaves its blanks behind, hence the double blank in "SELECT  a". UNION turns into
// UNION ALL, which spares the server the deduplication and still yields a row exactly when one
// side has one. With EXCEPT, a LIMIT after the sort or FOR UPDATE, the text comes back as it was,
// and the marker :order is not taken for the keyword.
INSTANTIATE_TEST_SUITE_P(
    Casos, FirstRowStatement,
    ::testing::Values(
        PrimeiraLinha{"OrderBy", "SELECT a FROM t WHERE b = :order ORDER BY a, b", "SELECT a FROM t WHERE b = :order "},
        PrimeiraLinha{"UnionDistinctAndSelectDistinct",
                      "SELECT DISTINCT a FROM t UNION SELECT b FROM u UNION DISTINCT SELECT DISTINCT ON (c, d) c FROM v ORDER BY 1",
                      "SELECT  a FROM t UNION ALL SELECT b FROM u UNION ALL SELECT  c FROM v "},
        PrimeiraLinha{"InnerClausesStay",
                      "SELECT x FROM (SELECT DISTINCT a AS x FROM t UNION SELECT b FROM u ORDER BY 1 LIMIT 5) s "
                      "WHERE x IN (SELECT c FROM v ORDER BY c) GROUP BY x ORDER BY x",
                      "SELECT x FROM (SELECT DISTINCT a AS x FROM t UNION SELECT b FROM u ORDER BY 1 LIMIT 5) s "
                      "WHERE x IN (SELECT c FROM v ORDER BY c) GROUP BY x "},
        PrimeiraLinha{"QuotedAndCommentedWords",
                      "SELECT 'UNION', \"order\" /* ORDER BY */ FROM t -- UNION\n ORDER BY 1",
                      "SELECT 'UNION', \"order\" /* ORDER BY */ FROM t -- UNION\n "},
        PrimeiraLinha{"OuterLimit", "SELECT a FROM t ORDER BY a LIMIT 3", "SELECT a FROM t ORDER BY a LIMIT 3"},
        PrimeiraLinha{"Except", "SELECT DISTINCT a FROM t EXCEPT SELECT a FROM u", "SELECT DISTINCT a FROM t EXCEPT SELECT a FROM u"},
        PrimeiraLinha{"ForUpdate", "SELECT a FROM t ORDER BY a FOR UPDATE", "SELECT a FROM t ORDER BY a FOR UPDATE"}),
    [](const auto& info) { return std::string(info.param.caso); });

// The four edits before the check are two add, one insert and one setLine, each due one
// notification. The insert at index 1 moves "FROM t" to index 2, which is why setLine(2) replaces
// that line.
TEST(SqlText, NotifiesEveryChangeAndKeepsLines)
{
    int changes = 0;
    kardo::db::SqlText text([&] { ++changes; });
    text.add("SELECT *");
    text.add("FROM t");
    text.insert(1, "/* Clausula WHERE */");
    text.setLine(2, "FROM u");
    EXPECT_EQ(changes, 4);
    // text() ends each line with CR LF, the last included.
    EXPECT_EQ(text.text(), "SELECT *\r\n/* Clausula WHERE */\r\nFROM u\r\n");
    // Reading accepts CR LF and a bare LF in the same text, and the final line end does not
    // produce an empty fourth line.
    text.setText("a\r\nb\nc\n");
    EXPECT_EQ(text.lines(), (QStringList{"a", "b", "c"}));
}

// Each text quoted, its quotes and backslashes escaped, as the server's array input reads them.
TEST(ArrayLiteral, QuotesEachText)
{
    // The quotes keep the comma of e,f inside one element and let an empty text stand as an
    // element of its own, distinct from the empty list {}.
    EXPECT_EQ(kardo::db::arrayLiteral({}), "{}");
    EXPECT_EQ(kardo::db::arrayLiteral({"P1", "12", "a\"b", "c\\d", "e,f", ""}), R"({"P1","12","a\"b","c\\d","e,f",""})");
}

}  // namespace
