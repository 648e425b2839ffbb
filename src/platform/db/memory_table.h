#pragma once

#include "platform/db/query.h"

#include <vector>

namespace kardo::db {

// A dataset of typed columns whose rows the user types and nothing stores: it opens empty,
// takes inserts, posts and deletes in memory, and forgets its rows when it closes. Grids and
// data-bound controls attach to it as to any query.
class MemoryTable : public Query {
    Q_OBJECT
public:
    struct Column {
        QString name;
        FieldType type = FieldType::Float;
        int decimals = -1;  // Float: the decimals a value keeps
    };

    MemoryTable(std::vector<Column> columns, Database& db, QObject* parent = nullptr);
    explicit MemoryTable(std::vector<Column> columns, const QString& databaseName = QStringLiteral("Data_Base"),
                         QObject* parent = nullptr);

    // Empty and ready for input; an open table stays as it is.
    void open();
    // Closes and opens again: every row is gone.
    void reopen();

    const std::vector<Column>& columns() const { return columns_; }

private:
    std::vector<Column> columns_;
};

}  // namespace kardo::db
