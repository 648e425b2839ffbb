#include "support/db_fixture.h"

#include "platform/db/query.h"

#include <QUuid>
#include <cstdlib>

namespace kardo::test {

namespace {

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

}  // namespace

void execAdmin(const QString& sql)
{
    db::Database admin(QStringLiteral("Admin_%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    admin.open(clusterSettings(env("PGDATABASE", "postgres")));
    admin.execDirect(sql);
}

void DatabaseTest::SetUp()
{
    if (env("PGPORT").isEmpty() && env("PGHOST").isEmpty())
        GTEST_FAIL() << "No test cluster: run the tests through scripts/test (it starts one).";
    const QString templ = demoData() ? env("KARDO_TEST_DEMO_TEMPLATE", "kardo_demo_template")
                                     : env("KARDO_TEST_TEMPLATE", "kardo_template");
    name_ = QStringLiteral("t_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    execAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name_, templ));
    db_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    db_->open(settings());
}

void DatabaseTest::TearDown()
{
    db_.reset();
    if (!name_.isEmpty()) execAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
}

db::ConnectionSettings DatabaseTest::settings() const { return clusterSettings(name_); }

std::unique_ptr<db::Database> DatabaseTest::openSecondSession(const QString& alias)
{
    auto second = std::make_unique<db::Database>(alias);
    second->open(settings());
    return second;
}

QString DatabaseTest::scalar(const QString& sql)
{
    db::Query q(*db_);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

void DatabaseTest::exec(const QString& sql) { db_->execDirect(sql); }

}  // namespace kardo::test
