#pragma once

#include "platform/db/query.h"
#include "platform/db/sql_text.h"

#include <functional>

#include <memory>

namespace kardo::db {

// The statements that write a cached-update query's changes back: modify, insert and delete
// SQL whose ":FIELD" markers take the row's new values and ":OLD_FIELD" markers its values
// as they were read.
class UpdateSql {
public:
    explicit UpdateSql(Database& db);
    explicit UpdateSql(const QString& databaseName = QStringLiteral("Data_Base"));
    ~UpdateSql();

    SqlText& modifySql() { return modify_->sql(); }
    SqlText& insertSql() { return insert_->sql(); }
    SqlText& deleteSql() { return delete_->sql(); }
    Query& statement(Query::UpdateKind kind);

    // A modify made for the fields the row changed (their values differ from those read)
    // instead of the fixed modify statement, so a column another session changed meanwhile and
    // this one did not is kept.
    void setModifyBuilder(std::function<QString(const QStringList& changedFields)> builder)
    {
        modifyBuilder_ = std::move(builder);
    }

    // Runs the statement of one kind for a row; throws when the statement is empty.
    void apply(Query::UpdateKind kind, const Query& dataset, const std::vector<QVariant>& values,
               const std::vector<QVariant>& original);

private:
    std::unique_ptr<Query> modify_, insert_, delete_;
    std::function<QString(const QStringList&)> modifyBuilder_;
};

}  // namespace kardo::db
