/*
 * Gives each test its own PostgreSQL database: SetUp clones a template under a random name and
 * opens the connections, and TearDown closes them before dropping the clone. Creating and dropping
 * go through execAdmin, which uses a short-lived connection to another database. Settings come
 * from the environment, and the clerk's differ from the administrator's only in user and password.
 * In clerk mode admin_ is opened before db_; otherwise admin_ stays null and db_ serves both
 * roles.
 */
#include "support/db_fixture.h"

#include "platform/db/query.h"

#include <QUuid>
#include <cstdlib>

namespace kardo::test {

namespace {

// A variable set to an empty string counts as unset, so an empty PGDATABASE still yields
// "postgres".
QString env(const char* name, const char* fallback = "")
{
    const char* v = std::getenv(name);
    return QString::fromLocal8Bit(v && *v ? v : fallback);
}

db::ConnectionSettings clusterSettings(const QString& dbname)
{
    db::ConnectionSettings s;
    s.host = env("PGHOST");
    s.port = env("PGPORT");
    s.user = env("PGUSER");
    s.password = env("PGPASSWORD");
    s.dbname = dbname;
    return s;
}

db::ConnectionSettings clerkSettingsOf(const QString& dbname)
{
    db::ConnectionSettings s = clusterSettings(dbname);
    s.user = env("KARDO_TEST_CLERK", "kardo_fiscal");
    s.password = env("KARDO_TEST_CLERK_PASSWORD");
    return s;
}

}  // namespace

std::unique_ptr<db::Database> openClerkSession(const QString& alias, const QString& dbname)
{
    auto d = std::make_unique<db::Database>(alias);
    // As the host does after the login (and after a reconnect): the clerk's login holds no
    // rights of its own.
    d->afterConnect = [](db::Database& c) { c.execDirect(QStringLiteral("SET ROLE kardo_user")); };
    d->afterReconnect = d->afterConnect;
    d->open(clerkSettingsOf(dbname));
    return d;
}

void execAdmin(const QString& sql)
{
    db::Database admin(QStringLiteral("Admin_%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    admin.open(clusterSettings(env("PGDATABASE", "postgres")));
    admin.execDirect(sql);
}

void DatabaseTest::SetUp()
{
    // GTEST_FAIL returns from SetUp with name_ still empty, so TearDown, which gtest runs
    // regardless, skips the drop.
    if (env("PGPORT").isEmpty() && env("PGHOST").isEmpty())
        GTEST_FAIL() << "No test cluster: run the tests through scripts/test (it starts one).";
    const QString templ = demoData() ? env("KARDO_TEST_DEMO_TEMPLATE", "kardo_demo_template")
                                     : env("KARDO_TEST_TEMPLATE", "kardo_template");
    // Id128 gives 32 hex digits without dashes; with the "t_" prefix that is a 34-character
    // identifier needing no quotes.
    name_ = QStringLiteral("t_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    execAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name_, templ));
    if (asClerk()) {
        admin_ = openAs(QStringLiteral("Admin_Fixture"), false);
        // Tables and sequences a test makes for itself are the clerk's to use, as the server's are.
        admin_->execDirect(QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kardo_user; "
                                          "ALTER DEFAULT PRIVILEGES GRANT USAGE, SELECT ON SEQUENCES TO kardo_user"));
    }
    db_ = openAs(alias(), asClerk());
}

void DatabaseTest::TearDown()
{
    // PostgreSQL refuses to drop a database in use, so the fixture's sessions go first; FORCE ends
    // those a test still holds.
    db_.reset();
    admin_.reset();
    if (!name_.isEmpty()) execAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
}

db::ConnectionSettings DatabaseTest::settings() const { return clusterSettings(name_); }

db::ConnectionSettings DatabaseTest::clerkSettings() const { return clerkSettingsOf(name_); }

std::unique_ptr<db::Database> DatabaseTest::openAs(const QString& alias, bool clerk) const
{
    if (clerk) return openClerkSession(alias, name_);
    auto d = std::make_unique<db::Database>(alias);
    d->open(settings());
    return d;
}

std::unique_ptr<db::Database> DatabaseTest::openSecondSession(const QString& alias) { return openAs(alias, asClerk()); }

QString DatabaseTest::scalar(const QString& sql)
{
    db::Query q(admin());
    q.setSql(sql);
    q.open();
    // No rows gives a null QString.
    return q.isEmpty() ? QString() : q.field(0).asString();
}

void DatabaseTest::exec(const QString& sql) { admin().execDirect(sql); }

QString DatabaseTest::sessionUser()
{
    // Asks db_, not admin(). session_user keeps the login name even after SET ROLE, unlike
    // current_user.
    db::Query q(*db_);
    q.setSql(QStringLiteral("SELECT upper(session_user)"));
    q.open();
    return q.field(0).asString();
}

}  // namespace kardo::test
