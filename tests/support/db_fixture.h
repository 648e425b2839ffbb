#pragma once

#include "platform/db/database.h"

#include <gtest/gtest.h>
#include <QString>
#include <memory>

namespace kardo::test {

// Every database test gets a database of its own, cloned from the template the test command
// loaded with the server scripts (and, for demoData(), the demo data set). The connection is
// registered under the alias "Data_Base", as the module's is.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool demoData() const { return false; }

    db::Database& db() { return *db_; }
    const QString& databaseName() const { return name_; }
    db::ConnectionSettings settings() const;
    // A second, independent session on the same database (another user, another module).
    std::unique_ptr<db::Database> openSecondSession(const QString& alias = QStringLiteral("Second_Session"));
    // Runs a statement on the fixture's connection and returns the first column of the first row.
    QString scalar(const QString& sql);
    void exec(const QString& sql);

private:
    QString name_;
    std::unique_ptr<db::Database> db_;
};

class DemoDatabaseTest : public DatabaseTest {
protected:
    bool demoData() const override { return true; }
};

// Admin statements on the cluster's maintenance database.
void execAdmin(const QString& sql);

}  // namespace kardo::test
