#pragma once

#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "platform/core/format.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct pg_result;
using PGresult = pg_result;

namespace kardo::db {

class Query;
class UpdateSql;

enum class FieldType { String, Integer, LargeInt, Float, Boolean, Date, DateTime, Time, Blob, Memo };

// The most bind parameters one statement may carry (the server's protocol limit).
inline constexpr int MaxParametros = 65535;

// A bind parameter. Values travel as text in the server's canonical form (numbers with a
// point, dates ISO); an empty text binds as Null.
class Param {
public:
    explicit Param(QString name = {}) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    const QVariant& value() const { return value_; }
    bool isNull() const;

    void setValue(const QVariant& v) { value_ = v; }
    void setAsString(const QString& v) { value_ = v; }
    void setAsInteger(qint64 v) { value_ = v; }
    void setAsFloat(double v) { value_ = v; }
    void setAsDate(const QDate& v) { value_ = v; }
    void setAsDateTime(const QDateTime& v) { value_ = v; }
    void setAsBlob(const QByteArray& v) { value_ = v; }
    void clear() { value_ = QVariant(); }

    // The text sent to the server; no value means Null.
    std::optional<QByteArray> boundText() const;

private:
    QString name_;
    QVariant value_;
};

// A column of the current row of an open query.
class Field {
public:
    Field(Query* q, int index) : q_(q), index_(index) {}
    // The column on another row, for views that show several rows at once; read only.
    Field(Query* q, int index, int row) : q_(q), index_(index), row_(row) {}

    const QString& fieldName() const;
    FieldType dataType() const;
    int decimals() const;  // the column's scale, numeric(p,s); -1 when it has none
    int index() const { return index_; }

    bool isNull() const;
    QVariant value() const;  // typed; an invalid variant for Null
    QString asString() const;  // Null gives ""; numbers and dates in the module's formats
    qint64 asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBlob() const;
    QVariant oldValue() const;  // the value before the current edit

    // Only in edit or insert state.
    void setValue(const QVariant& v) const;
    void clear() const { setValue(QVariant()); }
    bool blobModified() const;

private:
    Query* q_;
    int index_;
    int row_ = -1;
};

// A dataset over one statement. The result is fetched whole, so other statements can run on
// the same connection between its rows. The SQL is a list of lines; ":name" markers become
// bind parameters.
class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class UpdateKind { Modify, Insert, Delete };

    explicit Query(Database& db, QObject* parent = nullptr);
    explicit Query(const QString& databaseName = QStringLiteral("Data_Base"), QObject* parent = nullptr);
    ~Query() override;

    Database& database() const { return *db_; }

    // -- SQL and parameters
    SqlText& sql() { return sql_; }
    const SqlText& sql() const { return sql_; }
    void setSql(const QString& text) { sql_.setText(text); }
    std::vector<Param>& params() { return params_; }
    int paramCount() const { return int(params_.size()); }
    Param& param(int i) { return params_.at(std::size_t(i)); }
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);
    // Sets the parameter when the text has it; a text without it ignores the value.
    void setParamIfPresent(const QString& name, const QVariant& value);
    QString boundSql() const { return parsed_.sql; }

    // -- Running
    void prepare();  // a server-side prepared statement, re-run by open()/execSql()
    void unprepare();
    bool prepared() const { return !statementName_.isEmpty(); }
    void open();
    void close();
    bool active() const { return state_ != State::Inactive; }
    void execSql();  // runs a statement without a result set
    int rowsAffected() const { return rowsAffected_; }

    // -- Navigation
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return rows_.empty(); }
    int recordCount() const { return int(rows_.size()); }
    int recNo() const { return current_; }  // 0-based; -1 when empty
    void moveTo(int row);

    // -- Fields
    int fieldCount() const { return int(columns_.size()); }
    Field field(int i);
    Field fieldByName(const QString& name);  // case-insensitive; throws when missing
    std::optional<Field> findField(const QString& name);
    QStringList fieldNames() const;
    // For views over the data; while inserting, the row after the last is the new one.
    QVariant valueAt(int row, int column) const;
    // The current row's text column as the server sent it (UTF-8; empty for Null), without a value
    // in between: false where the row holds values of its own (being edited, inserted or changed
    // here) or the column is no text, and the value must be read as a field.
    bool serverText(int column, QByteArrayView& text) const;
    // The same for a column of any type, in the server's text form (numbers with a point, dates
    // ISO); null tells a Null from an empty text.
    bool serverBytes(int column, QByteArrayView& text, bool& null) const;
    // While dataChanged announces one field's new value: that field's index; -1 otherwise.
    int changingField() const { return changingField_; }

    // -- Editing
    State state() const { return state_; }
    void edit();
    void append();
    void insert() { append(); }
    void post();
    void cancel();
    void remove();  // deletes the current row
    void refresh();  // re-runs the statement, keeping the position where possible

    // Cached updates: post and remove keep the change until applyUpdates runs the update
    // object's statements; commitUpdates then forgets the changes, cancelUpdates undoes them.
    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on);
    void setUpdateObject(UpdateSql* u) { updateObject_ = u; }
    UpdateSql* updateObject() const { return updateObject_; }
    bool updatesPending() const;
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // Events, in the order the dataset fires them. A throwing handler stops the action.
    std::function<void(Query&)> beforeOpen, afterOpen, beforePost, afterPost, beforeDelete,
        afterDelete, beforeEdit, onNewRecord, afterInsert, afterScroll, beforeClose, afterCancel;

signals:
    void opened();
    void closed();
    void scrolled();
    void stateChanged();
    void dataChanged();  // rows or values changed

protected:
    struct LocalColumn {
        QString name;
        FieldType type = FieldType::String;
        int scale = -1;
    };
    // Opens the dataset on the columns with no rows and runs no statement: its rows live here
    // alone and take no part in the connection's transactions.
    void openLocal(const std::vector<LocalColumn>& columns);

private:
    friend class Field;
    friend class Database;
    friend class UpdateSql;
    struct Column {
        QString name;
        unsigned oid = 0;
        FieldType type = FieldType::String;
        int scale = -1;
    };
    struct Row {
        int source = -1;  // row of the server result, or -1 for a row inserted here
        std::vector<QVariant> values;  // filled once the row is touched
        std::vector<QVariant> original;  // values before the cached change
        std::vector<bool> blobModified;
        bool materialized = false;
        bool hasOriginal = false;
        enum class Status { Unmodified, Modified, Inserted } status = Status::Unmodified;
    };

    void sqlChanged();
    void forgetPrepared();  // the server session that held the statement is gone
    PGresult* execute();
    void requireActive() const;
    void requireEditing() const;
    void materialize(Row& row) const;
    QVariant cell(const Row& row, int column) const;
    void setCell(int column, const QVariant& v);
    void updatePosition();
    void applyRow(UpdateKind kind, const std::vector<QVariant>& values, const std::vector<QVariant>& original);
    int columnIndex(const QString& name) const;
    // Before the first change inside a transaction the query keeps what it holds, and gives it
    // back when the outermost transaction rolls back (a commit forgets it).
    void joinTransaction();
    void transactionEnded(bool committed);

    Database* db_;
    SqlText sql_;
    ParsedSql parsed_;
    std::vector<Param> params_;
    QHash<QString, int> paramIndex_;  // upper-case name -> position
    QString statementName_;
    PGconn* preparedOn_ = nullptr;

    std::shared_ptr<PGresult> result_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    int rowsAffected_ = 0;

    State state_ = State::Inactive;
    bool local_ = false;  // opened by openLocal
    int changingField_ = -1;
    Row editBuffer_;
    int editRow_ = -1;

    bool cachedUpdates_ = false;
    UpdateSql* updateObject_ = nullptr;
    struct DeletedRow {
        std::vector<QVariant> original;
        int position;
    };
    std::vector<DeletedRow> deleted_;

    struct Snapshot {
        std::vector<Row> rows;
        std::vector<DeletedRow> deleted;
        int current;
        State state;
        Row editBuffer;
        int editRow;
    };
    std::optional<Snapshot> beforeTransaction_;
};

// A setting of the connection's session for as long as the object lives, then the one it had
// (a transaction rolled back gives it back itself).
class SessionSetting {
public:
    SessionSetting(const QString& alias, const QString& name, const QString& value);
    ~SessionSetting();
    SessionSetting(const SessionSetting&) = delete;
    SessionSetting& operator=(const SessionSetting&) = delete;

private:
    QString alias_;
    QString name_;
    QString before_;
};

}  // namespace kardo::db
