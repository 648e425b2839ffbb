/*
 * Checks an in-memory table through the record interface that queries also offer: append, edit,
 * post, remove and cursor moves. The fixture builds three typed columns on the test connection but
 * leaves the table closed, so each test opens it first. One helper adds a row and the other walks
 * the cursor to turn the rows into text for comparison. The tests pin down that rows live as long
 * as the table stays open, and that the connection's transactions do not touch them.
 */
#include "platform/db/memory_table.h"
#include "support/db_fixture.h"

using kardo::db::FieldType;
using kardo::db::MemoryTable;
using kardo::db::Query;

namespace {

class MemoryTableTest : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        t = std::make_unique<MemoryTable>(std::vector<MemoryTable::Column>{{QStringLiteral("ORIGEM"), FieldType::Integer},
                                                                         {QStringLiteral("DATA"), FieldType::String},
                                                                         {QStringLiteral("VALOR"), FieldType::Float, 2}},
                                          db());
    }
    void TearDown() override
    {
        // The table was built on the fixture's connection, so it goes before the base class tears
        // down.
        t.reset();
        DatabaseTest::TearDown();
    }

    std::unique_ptr<MemoryTable> t;

    void linha(int origem, const QString& data, double valor)
    {
        t->append();
        t->fieldByName(QStringLiteral("ORIGEM")).setValue(origem);
        t->fieldByName(QStringLiteral("DATA")).setValue(data);
        t->fieldByName(QStringLiteral("VALOR")).setValue(valor);
        t->post();
    }
    // Moves the table's own cursor and leaves it at the end, so a test that needs a current row
    // must move again afterwards.
    QStringList linhas()
    {
        QStringList r;
        for (t->first(); !t->eof(); t->next())
            r << t->fieldByName(QStringLiteral("ORIGEM")).asString() + QLatin1Char(' ') +
                     t->fieldByName(QStringLiteral("DATA")).asString() + QLatin1Char(' ') +
                     t->fieldByName(QStringLiteral("VALOR")).asString();
        return r;
    }
};

TEST_F(MemoryTableTest, OpensEmptyWithTypedColumnsAndKeepsInsertsPostsAndDeletes)
{
    t->open();
    EXPECT_TRUE(t->active());
    EXPECT_TRUE(t->isEmpty());
    EXPECT_EQ(t->fieldNames(), (QStringList{"ORIGEM", "DATA", "VALOR"}));
    // Lookup ignores case. The third value of the column definition comes back as decimals(), and
    // a column defined without one reports -1.
    EXPECT_EQ(t->fieldByName(QStringLiteral("valor")).dataType(), FieldType::Float);
    EXPECT_EQ(t->fieldByName(QStringLiteral("valor")).decimals(), 2);
    EXPECT_EQ(t->fieldByName(QStringLiteral("origem")).decimals(), -1);

    linha(1, QStringLiteral("20/11/2026"), 10.5);
    linha(2, QStringLiteral("21/11/2026"), 7);
    linha(3, QStringLiteral("22/11/2026"), 1.25);
    t->moveTo(1);
    t->edit();
    t->fieldByName(QStringLiteral("VALOR")).setValue(8.0);
    t->post();
    t->moveTo(0);
    t->remove();
    // Row index 1 had 7 changed to 8 and index 0 was removed, so two of the three rows remain.
    // Text uses a decimal comma without padding: 8.0 reads "8".
    EXPECT_EQ(linhas(), (QStringList{"2 21/11/2026 8", "3 22/11/2026 1,25"}));
    // Nothing waits to be written anywhere, and a refresh has nothing to read again.
    EXPECT_FALSE(t->updatesPending());
    t->refresh();
    EXPECT_EQ(t->recordCount(), 2);

    t->reopen();
    EXPECT_TRUE(t->active());
    EXPECT_TRUE(t->isEmpty());
    t->close();
    t->open();
    EXPECT_TRUE(t->isEmpty());
}

TEST_F(MemoryTableTest, TakesNoPartInTheConnectionsTransactions)
{
    t->open();
    linha(1, QStringLiteral("20/11/2026"), 1);
    db().startTransaction();
    linha(2, QStringLiteral("21/11/2026"), 2);
    db().rollback();
    // The rollback takes back neither the row posted before the transaction nor the one posted
    // inside it.
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->state(), Query::State::Browse);
}

}  // namespace
