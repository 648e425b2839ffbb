/*
 * Writes one changed row back by filling the parameters of the modify, insert or delete statement
 * from the row's values and running it. The three statements are queries on the same database,
 * each keeping its own SQL and prepared state between rows.
 */
#include "platform/db/update_sql.h"

namespace kardo::db {

UpdateSql::UpdateSql(Database& db)
    : modify_(std::make_unique<Query>(db)), insert_(std::make_unique<Query>(db)), delete_(std::make_unique<Query>(db))
{
}

UpdateSql::UpdateSql(const QString& databaseName) : UpdateSql(Database::byAlias(databaseName)) {}

UpdateSql::~UpdateSql() = default;

Query& UpdateSql::statement(Query::UpdateKind kind)
{
    switch (kind) {
    case Query::UpdateKind::Modify: return *modify_;
    case Query::UpdateKind::Insert: return *insert_;
    case Query::UpdateKind::Delete: return *delete_;
    }
    return *modify_;
}

void UpdateSql::apply(Query::UpdateKind kind, const Query& dataset, const std::vector<QVariant>& values,
                      const std::vector<QVariant>& original)
{
    Query& q = statement(kind);
    if (kind == Query::UpdateKind::Modify && modifyBuilder_) {
        const QStringList names = dataset.fieldNames();
        QStringList changed;
        for (qsizetype i = 0; i < names.size(); ++i) {
            // The values are compared in the text form they would be bound in, so two variants of
            // different types with the same text count as unchanged.
            Param now, before;
            now.setValue(values[std::size_t(i)]);
            before.setValue(original[std::size_t(i)]);
            if (now.boundText() != before.boundText()) changed << names[i];
        }
        const QString text = modifyBuilder_(changed);
        if (q.sql().text() != text) {
            // The prepared statement belongs to the old text, so it is dropped before the new one
            // is set.
            q.unprepare();
            q.sql().setText(text);
        }
    }
    if (q.sql().count() == 0) throw Error(QStringLiteral("Comando de atualização não definido."));
    const QStringList names = dataset.fieldNames();
    // Runs after the builder because a new text brings a new parameter list. For a field CODE,
    // :CODE takes the new value and :OLD_CODE the original one.
    for (Param& p : q.params()) {
        QString name = p.name();
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        if (old) name = name.mid(4);
        qsizetype index = -1;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        // A marker that names no field keeps the value the code gave it.
        if (index < 0) continue;
        p.setValue(old ? original[std::size_t(index)] : values[std::size_t(index)]);
    }
    if (!q.prepared()) q.prepare();
    q.execSql();
}

}  // namespace kardo::db
