/*
 * Serves a dataset held in memory: it turns its column list into the base query's local layout, so
 * opening sends no statement and the rows live in the base class.
 */
#include "platform/db/memory_table.h"

namespace kardo::db {

MemoryTable::MemoryTable(std::vector<Column> columns, Database& db, QObject* parent)
    : Query(db, parent), columns_(std::move(columns))
{
}

MemoryTable::MemoryTable(std::vector<Column> columns, const QString& databaseName, QObject* parent)
    : Query(databaseName, parent), columns_(std::move(columns))
{
}

void MemoryTable::open()
{
    std::vector<LocalColumn> local;
    local.reserve(columns_.size());
    // Decimals count just for Float.
    for (const Column& c : columns_) local.push_back({c.name, c.type, c.type == FieldType::Float ? c.decimals : -1});
    openLocal(local);
}

void MemoryTable::reopen()
{
    close();
    open();
}

}  // namespace kardo::db
