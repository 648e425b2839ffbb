/*
 * Tests the query class and its connection against a real PostgreSQL server, from binding
 * parameters and reading typed fields to writing changes back. Each test starts from the same
 * three-row table, which has nulls, a leap day and a small blob to read. Edits travel from the
 * dataset through an update object's statements, either at each post or held back until they are
 * applied. Other tests cover what surrounds that path: transactions, savepoints, session settings,
 * prepared statements, and sharing a connection handle. Results are often checked with separate
 * SQL, so the dataset's own view is not taken as proof.
 */
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "support/db_fixture.h"

#include <libpq-fe.h>

#include <cmath>
#include <limits>

using kardo::db::Database;
using kardo::db::DatabaseError;
using kardo::db::Query;
using kardo::db::Savepoint;
using kardo::db::UpdateSql;

namespace {

class QueryTest : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("CREATE TABLE t (id integer PRIMARY KEY, nome varchar(40), valor numeric(15,2), data timestamp(0), foto bytea)");
        exec("INSERT INTO t VALUES (1, 'um', 10.50, '2024-02-10 00:00:00', NULL), (2, 'dois', NULL, NULL, NULL), "
             "(3, 'três', 0.1, '2024-02-29 13:45:10', '\\x0102')");
    }
};

TEST_F(QueryTest, WalksRowsAndReadsTypedFieldsByName)
{
    Query q(db());
    q.sql().add("SELECT id, nome, valor, data, foto");
    q.sql().add("FROM t");
    q.sql().add("WHERE id >= :primeiro");
    q.sql().add("ORDER BY id");
    // Parameter and field names match whatever their case: PRIMEIRO fills :primeiro, and "Nome"
    // finds nome.
    q.paramByName("PRIMEIRO").setAsInteger(1);
    q.open();
    QStringList seen;
    while (!q.eof()) {
        seen << q.fieldByName("Nome").asString() + "=" + q.fieldByName("VALOR").asString();
        q.next();
    }
    // Numbers are formatted with a decimal comma and no trailing zeros, so 10.50 reads "10,5"; a
    // null reads as empty text.
    EXPECT_EQ(seen, (QStringList{"um=10,5", "dois=", "três=0,1"}));
    EXPECT_EQ(q.recordCount(), 3);

    // The loop left the cursor at the end, so it has to go back before fields are read again.
    q.first();
    // A timestamp at midnight prints as the date alone; row 3 below, at 13:45:10, prints its time
    // too.
    EXPECT_EQ(q.fieldByName("data").asString(), "10/02/2024");
    EXPECT_EQ(q.fieldByName("id").asInteger(), 1);
    q.next();
    EXPECT_TRUE(q.fieldByName("valor").isNull());
    EXPECT_TRUE(q.fieldByName("data").asDateTime().isNull());
    q.last();
    EXPECT_EQ(q.fieldByName("data").asString(), "29/02/2024 13:45:10");
    EXPECT_EQ(q.fieldByName("foto").asBlob(), QByteArray("\x01\x02", 2));
    EXPECT_THROW(q.fieldByName("nao_existe"), kardo::Error);
}

// Reaching the last row is not the end: eof turns true when next() steps past it, or at once when
// there are no rows. A loop that tests eof before reading therefore handles both cases.
TEST_F(QueryTest, OneRowResultIsNotEofUntilNext)
{
    Query q(db());
    q.setSql("SELECT 1 AS x");
    q.open();
    EXPECT_FALSE(q.eof());
    q.next();
    EXPECT_TRUE(q.eof());
    Query empty(db());
    empty.setSql("SELECT 1 AS x WHERE false");
    empty.open();
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(QueryTest, ValuesTravelOnlyAsParameters)
{
    // The doubled quotes store the text x' OR '1'='1. Spliced into the statement, the same text
    // would make the condition true for all four rows; bound as a value, it matches row 4 alone.
    exec("INSERT INTO t (id, nome) VALUES (4, 'x'' OR ''1''=''1')");
    Query q(db());
    q.setSql("SELECT id FROM t WHERE nome = :nome");
    q.paramByName("nome").setAsString("x' OR '1'='1");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("id").asInteger(), 4);
}

TEST_F(QueryTest, EmptyTextBindsAsNullAndTypesBindCanonically)
{
    Query q(db());
    // The casts tell the server each parameter's type. 1.25 doubled reads "2,5", and the day after
    // 28 February 2024 is the 29th because it is a leap year.
    q.setSql("SELECT :vazio::text IS NULL AS vazio_nulo, :numero::numeric * 2 AS dobro, :dia::date + 1 AS amanha");
    q.paramByName("vazio").setAsString("");
    q.paramByName("numero").setAsFloat(1.25);
    q.paramByName("dia").setAsDate(QDate(2024, 2, 28));
    q.open();
    EXPECT_TRUE(q.fieldByName("vazio_nulo").asBoolean());
    EXPECT_EQ(q.fieldByName("dobro").asString(), "2,5");
    EXPECT_EQ(q.fieldByName("amanha").asDate(), QDate(2024, 2, 29));
}

TEST_F(QueryTest, NoNonFiniteNumberIsBoundOrRead)
{
    Query q(db());
    q.setSql("SELECT :v::numeric AS v");
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        q.paramByName("v").setAsFloat(v);
        // The parameter accepts the value and the error comes on opening, which must leave the
        // query closed.
        EXPECT_THROW(q.open(), kardo::Error) << v;
        EXPECT_FALSE(q.active());
    }
    // The server's NaN and infinities are errors, never 0.
    for (const char* sql : {"SELECT 'NaN'::numeric AS v", "SELECT 'Infinity'::float8 AS v", "SELECT '-Infinity'::numeric AS v"}) {
        q.setSql(sql);
        q.open();
        // Opening succeeds here; it is reading the field, as a number or as text, that raises the
        // error.
        EXPECT_THROW(q.field(0).asFloat(), DatabaseError) << sql;
        EXPECT_THROW(q.field(0).asString(), DatabaseError) << sql;
    }
}

TEST_F(QueryTest, AnEmptyTextReadIsNull)
{
    Query q(db());
    q.setSql("SELECT ''::varchar AS v, ''::text AS t, ' '::text AS b");
    q.open();
    EXPECT_TRUE(q.field(0).isNull());
    EXPECT_TRUE(q.field(1).isNull());
    // Just the empty text counts as null; a single blank is a value and is kept.
    EXPECT_FALSE(q.field(2).isNull());
}

TEST_F(QueryTest, ValuesWrittenAreRoundedToTheColumnsScaleAsTheServerWould)
{
    // The statement writes a column of finer scale, so what arrives is what the module bound.
    exec("ALTER TABLE t ADD COLUMN exato numeric(15,4)");
    Query q(db());
    UpdateSql upd(db());
    q.setSql("SELECT id, valor FROM t WHERE id = 1");
    upd.modifySql().setText("UPDATE t SET exato = :valor WHERE id = :OLD_id");
    q.setUpdateObject(&upd);
    q.open();
    EXPECT_EQ(q.fieldByName("valor").decimals(), 2);
    EXPECT_EQ(q.fieldByName("id").decimals(), -1);
    // Halves round away from zero on the decimal digits, as numeric does: -0.125 gives -0.13. As a
    // double, 1.005 lies slightly below the half, so plain binary rounding would give 1.00 instead
    // of 1.01. Unrounded, it would show up in exato as 1.0050.
    for (const auto& [digitado, gravado] : {std::pair{1.005, "1.0100"}, {2.675, "2.6800"}, {-0.125, "-0.1300"}, {7.004, "7.0000"}}) {
        q.edit();
        q.fieldByName("valor").setValue(digitado);
        q.post();
        EXPECT_EQ(scalar("SELECT exato::text FROM t WHERE id = 1"), gravado) << digitado;
    }
}

TEST_F(QueryTest, ParametersAreLimitedToWhatTheServerTakes)
{
    QStringList marcas;
    // The loop includes its upper bound, so it makes one marker more than the limit.
    for (int i = 0; i <= kardo::db::MaxParametros; ++i) marcas << QStringLiteral(":p%1").arg(i);
    Query q(db());
    q.setSql("SELECT 1 WHERE 1 IN (" + marcas.join(",") + ")");
    ASSERT_EQ(q.paramCount(), kardo::db::MaxParametros + 1);
    EXPECT_THROW(q.open(), kardo::Error);
}

TEST_F(QueryTest, ChangingTheSqlClosesAndKeepsValuesOfSameNamedParameters)
{
    Query q(db());
    q.setSql("SELECT nome FROM t WHERE id = :id");
    q.paramByName("id").setAsInteger(2);
    q.open();
    // Editing the text closes the query and rebuilds its parameters. Only nome is bound
    // afterwards, so row 2 is found only if id kept its value 2.
    q.sql().add("AND nome = :nome");
    EXPECT_FALSE(q.active());
    ASSERT_EQ(q.paramCount(), 2);
    q.paramByName("nome").setAsString("dois");
    q.open();
    EXPECT_EQ(q.fieldByName("nome").asString(), "dois");
}

TEST_F(QueryTest, ServerErrorsKeepTheServerTextAndState)
{
    exec("CREATE FUNCTION falha() RETURNS void LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'Apuração já está fechada.'; END $$");
    Query q(db());
    q.setSql("SELECT falha()");
    try {
        q.execSql();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        // The message is the raised text alone, without severity or context. P0001 is the state of
        // a plain RAISE EXCEPTION, and 23505 that of a duplicate key.
        EXPECT_EQ(e.message(), "Apuração já está fechada.");
        EXPECT_EQ(e.sqlState(), "P0001");
    }
    q.setSql("INSERT INTO t (id) VALUES (1)");
    try {
        q.execSql();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "23505");
    }
}

TEST_F(QueryTest, OutsideATransactionEveryStatementCommits)
{
    // A second session sees committed rows only, so reading "novo" there proves the update did not
    // wait for a commit.
    auto other = openSecondSession();
    Query write(db());
    write.setSql("UPDATE t SET nome = 'novo' WHERE id = 1");
    write.execSql();
    EXPECT_EQ(write.rowsAffected(), 1);
    Query read(*other);
    read.setSql("SELECT nome FROM t WHERE id = 1");
    read.open();
    EXPECT_EQ(read.field(0).asString(), "novo");
}

TEST_F(QueryTest, TransactionsCommitOrRollBackTogether)
{
    EXPECT_FALSE(db().inTransaction());
    db().startTransaction();
    EXPECT_TRUE(db().inTransaction());
    exec("DELETE FROM t WHERE id = 1");
    db().rollback();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), "3");

    db().startTransaction();
    exec("DELETE FROM t WHERE id = 1");
    db().commit();
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), "2");
}

TEST_F(QueryTest, SavepointLetsATransactionGoOnAfterACaughtError)
{
    db().startTransaction();
    exec("DELETE FROM t WHERE id = 3");
    {
        // After an error PostgreSQL refuses further statements in the transaction until it goes
        // back to a savepoint. The error must be caught inside this block and sp must leave scope
        // before the next delete. Row 1 then remains, since the deletes of 3 and 2 both hold.
        Savepoint sp(db());
        EXPECT_THROW(exec("INSERT INTO t (id) VALUES (1)"), DatabaseError);
    }
    exec("DELETE FROM t WHERE id = 2");
    db().commit();
    EXPECT_EQ(scalar("SELECT string_agg(id::text, ',') FROM t"), "1");
}

TEST_F(QueryTest, ASessionSettingHoldsWhileItLivesAndTheOneBeforeComesBack)
{
    exec("SET work_mem = '5MB'");
    {
        const kardo::db::SessionSetting s(db().alias(), "work_mem", "64MB");
        EXPECT_EQ(scalar("SELECT current_setting('work_mem')"), "64MB");
        // committed statements in between keep it
        exec("DELETE FROM t WHERE id = 3");
        EXPECT_EQ(scalar("SELECT current_setting('work_mem')"), "64MB");
    }
    EXPECT_EQ(scalar("SELECT current_setting('work_mem')"), "5MB");

    // A run that fails inside its transaction: the rollback gives the setting back, and so
    // does an error that leaves the scope outside one.
    db().startTransaction();
    try {
        // Set after the transaction began, so the server undoes it on rollback. The failed insert
        // blocks ordinary statements until then, which is why the value is read only after the
        // rollback.
        const kardo::db::SessionSetting s(db().alias(), "work_mem", "64MB");
        exec("INSERT INTO t (id) VALUES (1)");
    } catch (const DatabaseError&) {
    }
    db().rollback();
    EXPECT_EQ(scalar("SELECT current_setting('work_mem')"), "5MB");
    EXPECT_THROW(
        {
            const kardo::db::SessionSetting s(db().alias(), "work_mem", "64MB");
            exec("INSERT INTO t (id) VALUES (1)");
        },
        DatabaseError);
    EXPECT_EQ(scalar("SELECT current_setting('work_mem')"), "5MB");
}

TEST_F(QueryTest, CachedUpdatesReachTheServerOnlyWhenApplied)
{
    UpdateSql upd(db());
    // A parameter with the old_ prefix takes the field's value from before the edit, so the row is
    // still found if its key was changed.
    upd.modifySql().setText("UPDATE t SET nome = :nome, valor = :valor WHERE id = :old_id");
    upd.insertSql().setText("INSERT INTO t (id, nome, valor) VALUES (:id, :nome, :valor)");
    upd.deleteSql().setText("DELETE FROM t WHERE id = :OLD_ID");
    Query q(db());
    q.setSql("SELECT id, nome, valor FROM t ORDER BY id");
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();

    q.edit();
    q.fieldByName("nome").setValue("UM");
    // During an edit the field gives the new value while oldValue() still gives the one that was
    // read.
    EXPECT_EQ(q.fieldByName("nome").oldValue().toString(), "um");
    q.post();
    q.next();
    q.remove();
    q.append();
    q.fieldByName("id").setValue(9);
    q.fieldByName("nome").setValue("nove");
    q.fieldByName("valor").setValue(1.5);
    q.post();
    EXPECT_TRUE(q.updatesPending());
    // All three posted changes are still local: the server has neither the new name, the removal
    // nor the added row.
    EXPECT_EQ(scalar("SELECT string_agg(nome, ',' ORDER BY id) FROM t"), "um,dois,três");

    db().startTransaction();
    q.applyUpdates();
    db().commit();
    // Called after the database commit, because it is what drops the pending changes; had the
    // transaction failed, they would still be there to cancel.
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(scalar("SELECT string_agg(nome || ':' || coalesce(valor::text, '-'), ',' ORDER BY id) FROM t"),
              "UM:10.50,três:0.10,nove:1.50");
}

TEST_F(QueryTest, FailedApplyRolledBackLeavesNothingAndCancelRestoresRows)
{
    UpdateSql upd(db());
    upd.modifySql().setText("UPDATE t SET id = :id WHERE id = :old_id");
    upd.deleteSql().setText("DELETE FROM t WHERE id = :old_id");
    Query q(db());
    q.setSql("SELECT id, nome FROM t ORDER BY id");
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();
    // Removing row 1 leaves the cursor on row 2, so the edit that follows changes id 2 to 3 and
    // collides with the existing key.
    q.remove();
    q.edit();
    q.fieldByName("id").setValue(3);  // takes the key of row 3
    q.post();

    db().startTransaction();
    EXPECT_THROW(q.applyUpdates(), DatabaseError);
    db().rollback();
    EXPECT_EQ(scalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM t"), "1,2,3");

    // The rollback restored the server alone. The dataset still holds its removal and its changed
    // id until they are cancelled here.
    q.cancelUpdates();
    QStringList ids;
    for (q.first(); !q.eof(); q.next()) ids << q.fieldByName("id").asString();
    EXPECT_EQ(ids, (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(q.updatesPending());
}

TEST_F(QueryTest, CancelledEditAndBlobFlag)
{
    Query q(db());
    q.setSql("SELECT id, foto FROM t ORDER BY id");
    q.open();
    q.edit();
    // Entering edit mode does not mark the blob; assigning it does. Cancelling then brings back
    // the null that row 1 was read with.
    EXPECT_FALSE(q.fieldByName("foto").blobModified());
    q.fieldByName("foto").setValue(QByteArray("abc"));
    EXPECT_TRUE(q.fieldByName("foto").blobModified());
    q.cancel();
    EXPECT_TRUE(q.fieldByName("foto").isNull());
    EXPECT_EQ(q.state(), Query::State::Browse);
}

TEST_F(QueryTest, PreparedChildIsReusedAcrossParentRows)
{
    Query parent(db());
    parent.setSql("SELECT id FROM t ORDER BY id");
    Query child(db());
    child.setSql("SELECT count(*) AS n FROM t WHERE id <= :id");
    // Prepared once, before the loop. Each pass closes the child, binds the parent's id and opens
    // it again, and the count of one below shows that a single server statement served all three
    // rows.
    child.prepare();
    QStringList counts;
    for (parent.open(); !parent.eof(); parent.next()) {
        child.close();
        child.paramByName("id").setAsInteger(parent.fieldByName("id").asInteger());
        child.open();
        counts << child.fieldByName("n").asString();
    }
    EXPECT_EQ(counts, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_prepared_statements"), "1");
    child.unprepare();
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_prepared_statements"), "0");
}

TEST_F(QueryTest, AdoptedHandleIsSharedAndNeverConnectsAgain)
{
    auto own = openSecondSession("Host");
    int afterConnectRuns = 0;
    Database module("Module_Data_Base");
    module.afterConnect = [&](Database&) { ++afterConnectRuns; };
    // Adopting takes over a connection that is already open, so the afterConnect hook does not run
    // and both objects report the same backend. Detaching hands the same handle back without
    // closing it; only the module's own open() later runs the hook.
    module.adoptHandle(own->handle());
    EXPECT_EQ(module.backendPid(), own->backendPid());
    EXPECT_EQ(afterConnectRuns, 0);
    EXPECT_EQ(module.detachHandle(), own->handle());
    EXPECT_FALSE(module.connected());
    // The host's handle is still good after the module lets go of it.
    EXPECT_EQ(PQstatus(own->handle()), CONNECTION_OK);
    module.open(settings());
    EXPECT_EQ(afterConnectRuns, 1);
}

TEST_F(QueryTest, AliasLookupIgnoresCase)
{
    // The fixture's connection is found by alias in any case, also when a query is built from the
    // alias text. An unknown alias is an error, not a null result.
    EXPECT_EQ(&Database::byAlias("data_base"), &db());
    Query q("DATA_BASE");
    q.setSql("SELECT 1 AS um");
    q.open();
    EXPECT_EQ(q.fieldByName("um").asInteger(), 1);
    EXPECT_THROW(Database::byAlias("outra"), kardo::Error);
}

}  // namespace
