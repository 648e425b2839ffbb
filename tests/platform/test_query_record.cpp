/*
 * Checks that a fixed-width line composed straight from an open query equals the line composed
 * from the values read off that same query. Each case puts one SQL expression into a SELECT,
 * describes the result column with a two-field layout, then compares QueryRecord::compose() with
 * composeRecord() over valuesOf(). Refusals are compared as text as well, so both paths have to
 * fail alike. The comparison fixes agreement, not the right output: a change made to both paths at
 * once would pass here, and the exact bytes are pinned in the tests of the return file. The last
 * test covers a field without a column and a rule set on a field. All of it needs the database
 * fixture, since the server decides how a value is typed.
 */
#include "platform/db/query.h"
#include "platform/textfile/fixed_record.h"
#include "support/db_fixture.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

using kardo::FieldKind;
using kardo::QueryRecord;
using kardo::RecordField;
using kardo::RecordLayout;
using kardo::db::Query;

namespace {

class QueryRecordTest : public kardo::test::DatabaseTest {};

// The line, or the refusal's message.
template <typename F>
std::string lineOf(F compose)
{
    // The prefix keeps a refusal from comparing equal to a line. An exception of another type is
    // not caught here and fails the test.
    try {
        return compose().toStdString();
    } catch (const kardo::Error& e) {
        return "refused: " + e.message().toStdString();
    }
}

// A line written from the server's text is the one the column's value gives, refusals alike.
TEST_F(QueryRecordTest, WritesEachFieldAsItsValueWould)
{
    // The expression also picks the column's type: '54' arrives as text, 123 as an integer and
    // CAST(1000.000 AS numeric) as a decimal with trailing zeros, so one field kind is tried
    // against several server representations. Several values come twice with a different sign or
    // presence, such as -5 in an unsigned and then a signed field, because that flag decides
    // between a line and a refusal.
    const struct {
        const char* expression;
        FieldKind kind;
        int width;
        RecordField::Presence presence;
        RecordField::Sign sign;
    } cases[] = {
        {"'54'", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"'007'", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"' 7'", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"'7a'", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"'-'", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"123", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"-5", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"-5", FieldKind::Number, 6, RecordField::Required, RecordField::Signed},
        {"CAST(-5 AS bigint)", FieldKind::Number, 2, RecordField::Required, RecordField::Signed},
        {"CAST(1000.000 AS numeric)", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"CAST(-0.000 AS numeric)", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"CAST(12.5 AS numeric)", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"CAST(1234567 AS numeric)", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"CAST(123456789012345678 AS numeric)", FieldKind::Number, 18, RecordField::Required, RecordField::Unsigned},
        {"CAST(1e20 AS float8)", FieldKind::Number, 18, RecordField::Required, RecordField::Unsigned},
        {"CAST(NULL AS numeric)", FieldKind::Number, 6, RecordField::Optional, RecordField::Unsigned},
        {"CAST(NULL AS numeric)", FieldKind::Number, 6, RecordField::Required, RecordField::Unsigned},
        {"CAST(10.5 AS numeric(15,2))", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"CAST(0.1 AS float8)", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"CAST(1.005 AS numeric)", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"CAST(2.675 AS numeric)", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"CAST(12.3400 AS numeric(15,4))", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"CAST(-3.20 AS numeric)", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"CAST(-3.20 AS numeric)", FieldKind::Amount, 12, RecordField::Required, RecordField::Signed},
        {"CAST(-0.001 AS numeric)", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"CAST(99999999999.99 AS numeric)", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"CAST(1234567890123.45 AS numeric)", FieldKind::Amount, 16, RecordField::Required, RecordField::Unsigned},
        {"5", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"'5.5'", FieldKind::Amount, 12, RecordField::Required, RecordField::Unsigned},
        {"'abc'", FieldKind::Text, 5, RecordField::Required, RecordField::Unsigned},
        {"'abcdefg'", FieldKind::Text, 5, RecordField::Required, RecordField::Unsigned},
        {"' a '", FieldKind::Text, 5, RecordField::Required, RecordField::Unsigned},
        {"'   '", FieldKind::Text, 5, RecordField::Optional, RecordField::Unsigned},
        {"'   '", FieldKind::Text, 5, RecordField::Required, RecordField::Unsigned},
        {"''", FieldKind::Text, 5, RecordField::Optional, RecordField::Unsigned},
        {"'ação'", FieldKind::Text, 5, RecordField::Required, RecordField::Unsigned},
        {"E'a\\tb\\r\\n'", FieldKind::Text, 5, RecordField::Required, RecordField::Unsigned},
        {"CAST(12.50 AS numeric)", FieldKind::Text, 5, RecordField::Required, RecordField::Unsigned},
        {"CAST('2027-01-15' AS date)", FieldKind::Date, 8, RecordField::Required, RecordField::Unsigned},
        {"CAST('2027-01-15' AS timestamp)", FieldKind::Date, 8, RecordField::Required, RecordField::Unsigned},
        {"'2027-02-30'", FieldKind::Date, 8, RecordField::Required, RecordField::Unsigned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // TIPO takes positions 1 and 2, so the tested field starts at 3 and the record is two
        // wider than it: a width of 6 gives a record of 8. Any other total would make the layout
        // itself the reason for a refusal and hide the field's own result.
        const RecordLayout layout{QStringLiteral("Teste"), QStringLiteral("01"), c.width + 2,
                                  {RecordField(QStringLiteral("TIPO"), 1, 2, FieldKind::Number),
                                   RecordField(QStringLiteral("A"), 3, c.width, c.kind, c.presence, c.sign)}};
        Query q(db());
        // The expression is spliced in as SQL rather than bound, because a bound parameter would
        // lose the literal's form and cast. The aliases have to match the field names of the
        // layout.
        q.setSql(QStringLiteral("SELECT 1 AS TIPO, %1 AS A").arg(QLatin1String(c.expression)));
        q.open();
        // Both sides read the row the query stands on after open(), so nothing may move the query
        // between here and the comparison.
        const QueryRecord record(q, layout);
        const kardo::RecordValues values = kardo::valuesOf(q);
        // Both calls run inside lineOf, so a value one side refuses and the other accepts shows up
        // as a difference instead of ending the loop.
        EXPECT_EQ(lineOf([&] { return record.compose(); }), lineOf([&] { return kardo::composeRecord(layout, values); }));
    }
}

// A field the query has no column for is missing; a rule sees the column's value.
TEST_F(QueryRecordTest, MissingColumnsAndRules)
{
    // Positions 1 to 4 and 5 to 8 fill the width of 8. Both fields are optional, which lets B go
    // without a value; the query below selects A alone.
    const RecordLayout layout{QStringLiteral("Teste"), QStringLiteral("01"), 8,
                              {RecordField(QStringLiteral("A"), 1, 4, FieldKind::Text, RecordField::Optional),
                               RecordField(QStringLiteral("B"), 5, 4, FieldKind::Number, RecordField::Optional)}};
    Query q(db());
    q.setSql(QStringLiteral("SELECT 'ab' AS A"));
    q.open();
    QueryRecord record(q, layout);
    // The text is padded with blanks to its four positions, and the missing optional number
    // becomes four zeros: "ab", two blanks, "0000".
    EXPECT_EQ(record.compose(), "ab  0000");
    // The rule is set after a line has already been composed, so compose() has to apply it on the
    // next call and read the same row again. The rule gets the value before padding and its result
    // is then laid out as usual.
    record.setRule(QStringLiteral("A"), [](const QVariant& v) { return QVariant(v.toString().toUpper()); });
    EXPECT_EQ(record.compose(), "AB  0000");
}

}  // namespace
