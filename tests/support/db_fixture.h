#pragma once

#include "platform/db/database.h"

#include <gtest/gtest.h>
#include <QString>
#include <memory>

namespace kardo::test {

// Every database test gets a database of its own, cloned from the template the test command
// loaded with the server scripts (and, for demoData(), the demo data set). The connection is
// registered under the alias "Data_Base", as the module's is.
//
// With asClerk(), "Data_Base" is the clerk's login with KARDO_USER enabled, as the host leaves
// it, while the fixture's own statements (exec, scalar) run on an administrator connection.
// Otherwise "Data_Base" is the administrator's and both are one connection.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool demoData() const { return false; }
    virtual bool asClerk() const { return false; }
    // The alias of db(); another name leaves "Data_Base" to the module's own connection.
    virtual QString alias() const { return QStringLiteral("Data_Base"); }

    db::Database& db() { return *db_; }
    db::Database& admin() { return admin_ ? *admin_ : *db_; }
    const QString& databaseName() const { return name_; }
    // The administrator's settings, and the clerk's (without the role, which a login must enable).
    db::ConnectionSettings settings() const;
    db::ConnectionSettings clerkSettings() const;
    // A second, independent session on the same database (another user, another module): the
    // clerk's, role enabled, when the test acts as the clerk.
    std::unique_ptr<db::Database> openSecondSession(const QString& alias = QStringLiteral("Second_Session"));
    // Runs a statement on the administrator connection and returns the first column of the first row.
    QString scalar(const QString& sql);
    void exec(const QString& sql);
    // The database user "Data_Base" acts as, in upper case (the server's USER).
    QString sessionUser();

private:
    std::unique_ptr<db::Database> openAs(const QString& alias, bool clerk) const;

    QString name_;
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<db::Database> admin_;
};

class DemoDatabaseTest : public DatabaseTest {
protected:
    bool demoData() const override { return true; }
};

class ClerkDatabaseTest : public DatabaseTest {
protected:
    bool asClerk() const override { return true; }
};

class ClerkDemoDatabaseTest : public DemoDatabaseTest {
protected:
    bool asClerk() const override { return true; }
};

// Admin statements on the cluster's maintenance database.
void execAdmin(const QString& sql);
// The clerk's session on a test database, KARDO_USER enabled as the host leaves it (for a helper
// process that acts as another clerk on the test's database).
std::unique_ptr<db::Database> openClerkSession(const QString& alias, const QString& dbname);

}  // namespace kardo::test
