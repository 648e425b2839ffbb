/*
 * Runs a parameterised statement through libpq and presents its result as rows that can be
 * scrolled and edited. Opening keeps the server's result and gives each row an index into it;
 * cells are converted when read, until editing or deleting a row copies its values out. Changes
 * collect in one edit buffer, and post either sends them at once through the update object or,
 * with cached updates, marks the row for applyUpdates, which commitUpdates or cancelUpdates then
 * settles. Inside a transaction, the first change takes a snapshot that transactionEnded puts back
 * on rollback.
 */
#include "platform/db/query.h"

#include "platform/db/update_sql.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <atomic>
#include <cmath>

namespace kardo::db {

namespace {

// Type OIDs of the server's catalogue.
enum : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

// A type not listed here, such as varchar, falls to String and its text is passed on as the server
// wrote it.
FieldType typeOf(unsigned oid)
{
    switch (oid) {
    case BoolOid: return FieldType::Boolean;
    case ByteaOid: return FieldType::Blob;
    case Int2Oid:
    case Int4Oid: return FieldType::Integer;
    case Int8Oid:
    // An oid is an unsigned 32-bit number, so its upper half would not fit a signed Integer.
    case OidOid: return FieldType::LargeInt;
    case Float4Oid:
    case Float8Oid:
    case NumericOid: return FieldType::Float;
    case DateOid: return FieldType::Date;
    case TimeOid: return FieldType::Time;
    case TimestampOid:
    case TimestampTzOid: return FieldType::DateTime;
    case TextOid: return FieldType::Memo;
    default: return FieldType::String;
    }
}

QDateTime parseTimestamp(QString text)
{
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    // The server writes "+03" for a whole-hour offset; ISO wants "+03:00".
    static const QRegularExpression shortOffset(QStringLiteral("([+-]\\d\\d)$"));
    // "2024-05-01T10:20:30-03" becomes "2024-05-01T10:20:30-03:00". A text without an offset ends
    // in ":30", which has no sign before the digits, so it is left alone.
    text.replace(shortOffset, QStringLiteral("\\1:00"));
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Text without an offset is already read as local time; text with one is moved to the local
    // zone, so both kinds compare and display alike.
    if (dt.timeSpec() != Qt::LocalTime) dt = dt.toLocalTime();
    return dt;
}

double convertNumber(const char* raw, int length)
{
    bool ok = false;
    const double v = QByteArray::fromRawData(raw, length).toDouble(&ok);
    // NaN, Infinity, or beyond a double: never read as a number the user would take for true.
    if (!ok || !std::isfinite(v))
        throw DatabaseError(QStringLiteral("O banco de dados devolveu um valor numérico inválido (%1).")
                                .arg(QString::fromLatin1(raw, length)),
                            QStringLiteral("22P02"));
    return v;
}

// Expects the server's text format and a cell that is not null: cell checks for null first,
// because null and an empty value both arrive with length 0.
QVariant convert(const char* raw, int length, FieldType type)
{
    switch (type) {
    case FieldType::Boolean: return QVariant(raw[0] == 't');
    case FieldType::Integer: return QVariant(QByteArray::fromRawData(raw, length).toInt());
    case FieldType::LargeInt: return QVariant(QByteArray::fromRawData(raw, length).toLongLong());
    case FieldType::Float: return QVariant(convertNumber(raw, length));
    case FieldType::Date: return QVariant(QDate::fromString(QString::fromLatin1(raw, length), Qt::ISODate));
    case FieldType::Time: return QVariant(QTime::fromString(QString::fromLatin1(raw, length), Qt::ISODateWithMs));
    case FieldType::DateTime: return QVariant(parseTimestamp(QString::fromLatin1(raw, length)));
    case FieldType::Blob: {
        QByteArray text = QByteArray::fromRawData(raw, length);
        // The hex form of bytea: "\x4142" loses its two-character prefix and decodes to the bytes
        // "AB".
        if (text.startsWith("\\x")) return QVariant(QByteArray::fromHex(text.mid(2)));
        return QVariant(text);
    }
    case FieldType::String:
    case FieldType::Memo:
        // An empty text is Null, as the original server stores it.
        if (length == 0) return {};
        return QVariant(QString::fromUtf8(raw, length));
    }
    return {};
}

// numeric(p,s) carries its scale in the type modifier; other types have none.
int scaleOf(unsigned oid, int modifier)
{
    // The modifier is ((precision << 16) | scale) + 4. For numeric(10,2) it is 655366; taking away
    // 4 and keeping the low 16 bits gives 2. A numeric declared without precision has modifier -1
    // and so no fixed scale.
    if (oid != NumericOid || modifier < 4) return -1;
    return (modifier - 4) & 0xffff;
}

QString newStatementName()
{
    // Statement names share one space per session, so a counter common to all queries keeps two of
    // them from choosing the same name; being atomic, it also holds across threads.
    static std::atomic<int> serial{0};
    return QStringLiteral("kardo_q%1").arg(++serial);
}

}  // namespace

// --- Param

bool Param::isNull() const
{
    // An empty string counts as null, the same rule convert applies to text read from the server,
    // so a value reads the same way in both directions.
    if (!value_.isValid() || value_.isNull()) return true;
    if (value_.typeId() == QMetaType::QString) return value_.toString().isEmpty();
    return false;
}

// Gives the text form that execute sends. No value means SQL NULL, which execute passes on as a
// null pointer.
std::optional<QByteArray> Param::boundText() const
{
    if (isNull()) return std::nullopt;
    switch (value_.typeId()) {
    case QMetaType::Bool: return QByteArray(value_.toBool() ? "1" : "0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value_.toDouble();
        if (!std::isfinite(v))
            throw Error(QStringLiteral("O parâmetro '%1' não tem um valor numérico válido.").arg(name_));
        // The shortest digits that read back to the same double: 0.1 is sent as "0.1", not as
        // "0.1000000000000000055".
        return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: return value_.toDate().toString(Qt::ISODate).toLatin1();
    // No offset is sent, so the server reads a timestamptz parameter in the session's time zone.
    case QMetaType::QDateTime: return value_.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QTime: return value_.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QByteArray: return QByteArray("\\x") + value_.toByteArray().toHex();
    default: return value_.toString().toUtf8();
    }
}

// --- Field

const QString& Field::fieldName() const { return q_->columns_.at(std::size_t(index_)).name; }

// Looked up by position on each call, so a Field kept across a close and reopen describes
// whichever column now stands there; at() throws if there is none.
FieldType Field::dataType() const { return q_->columns_.at(std::size_t(index_)).type; }

int Field::decimals() const { return q_->columns_.at(std::size_t(index_)).scale; }

QVariant Field::value() const
{
    q_->requireActive();
    // A field tied to a row other than the current one reads that row, so the edit buffer does not
    // stand in for it. While inserting, the new row's index equals recordCount(), fails the last
    // test and falls through to the buffer.
    if (row_ >= 0 && row_ != q_->current_ && row_ < q_->recordCount()) return q_->valueAt(row_, index_);
    if (q_->state_ == Query::State::Edit || q_->state_ == Query::State::Insert)
        return q_->editBuffer_.values.at(std::size_t(index_));
    if (q_->current_ < 0) return {};
    return q_->cell(q_->rows_[std::size_t(q_->current_)], index_);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const { return formatValue(value()); }

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (isNull()) return 0;
    // Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (v.typeId() == QMetaType::Double) return std::llround(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok) throw Error(QStringLiteral("'%1' não é um valor inteiro válido.").arg(v.toString()));
        return n;
    }
    return v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        QString t = v.toString().trimmed();
        t.replace(formatSettings().decimalSeparator, QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok) throw Error(QStringLiteral("'%1' não é um valor numérico válido.").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        // Text outside this list is false, not an error; case and surrounding blanks do not
        // matter.
        return t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("S") || t == QLatin1String("1");
    }
    return v.toBool();
}

QDate Field::asDate() const { return asDateTime().date(); }

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        // Text is tried as date and time first, then as a date alone, which gets midnight. Both
        // follow the user's format settings, not ISO.
        QDateTime dt = QDateTime::fromString(t, formatSettings().shortDateFormat + QLatin1Char(' ') + formatSettings().longTimeFormat);
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(t, formatSettings().shortDateFormat), QTime(0, 0));
        if (!dt.isValid()) throw Error(QStringLiteral("'%1' não é uma data válida.").arg(t));
        return dt;
    }
    return v.toDateTime();
}

QByteArray Field::asBlob() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
    return v.toByteArray();
}

// The value before the change: nothing for a new row, the saved original for a row with cached
// changes, otherwise the stored row. During an edit the stored row still lacks the buffer's
// changes, so it holds the old value.
QVariant Field::oldValue() const
{
    q_->requireActive();
    if (q_->state_ == Query::State::Insert) return {};
    const int row = q_->state_ == Query::State::Edit ? q_->editRow_ : q_->current_;
    if (row < 0) return {};
    const auto& r = q_->rows_[std::size_t(row)];
    if (r.hasOriginal) return r.original.at(std::size_t(index_));
    return q_->cell(r, index_);
}

void Field::setValue(const QVariant& v) const
{
    q_->requireEditing();
    q_->setCell(index_, v);
}

// The flags live in the edit buffer, so they mean something just in Edit or Insert. post calls the
// update object before leaving those states, which lets it still ask this question.
bool Field::blobModified() const
{
    if (q_->state_ != Query::State::Edit && q_->state_ != Query::State::Insert) return false;
    return q_->editBuffer_.blobModified.at(std::size_t(index_));
}

// --- Query

Query::Query(Database& db, QObject* parent) : QObject(parent), db_(&db), sql_([this] { sqlChanged(); })
{
    db_->registerQuery(this);
}

Query::Query(const QString& databaseName, QObject* parent) : Query(Database::byAlias(databaseName), parent) {}

Query::~Query()
{
    if (!db_) return;
    try {
        // An exception leaving a destructor would end the program, so a failure here is swallowed
        // and the query is still unregistered.
        unprepare();
    } catch (...) {
    }
    db_->unregisterQuery(this);
}

// The rows and the prepared statement belong to the old text, so both go before the new text is
// parsed.
void Query::sqlChanged()
{
    close();
    try {
        unprepare();
    } catch (...) {
    }
    parsed_ = parseSql(sql_.text());
    // Values of parameters that keep their name survive the change.
    std::vector<Param> rebuilt;
    QHash<QString, int> index;
    rebuilt.reserve(std::size_t(parsed_.paramNames.size()));
    index.reserve(parsed_.paramNames.size());
    for (const QString& name : parsed_.paramNames) {
        Param p(name);
        // findParam still searches the old params_ and paramIndex_ here, which is why both are
        // replaced only after the loop.
        if (Param* old = findParam(name)) p.setValue(old->value());
        // Keys are upper case to match the lookup in findParam, so parameter names ignore case.
        index.insert(name.toUpper(), int(rebuilt.size()));
        rebuilt.push_back(std::move(p));
    }
    params_ = std::move(rebuilt);
    paramIndex_ = std::move(index);
}

Param* Query::findParam(const QString& name)
{
    const auto it = paramIndex_.constFind(name.toUpper());
    return it == paramIndex_.constEnd() ? nullptr : &params_[std::size_t(*it)];
}

// Drops the name without a word to the server, unlike unprepare, which sends DEALLOCATE when the
// session can take it.
void Query::forgetPrepared()
{
    statementName_.clear();
    preparedOn_ = nullptr;
}

// The reference points into params_, which a change of SQL replaces, so it must not be kept across
// one.
Param& Query::paramByName(const QString& name)
{
    if (Param* p = findParam(name)) return *p;
    throw Error(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
}

void Query::setParamIfPresent(const QString& name, const QVariant& value)
{
    if (Param* p = findParam(name)) p->setValue(value);
}

void Query::prepare()
{
    // Comes before the handle is compared: a statement prepared on an earlier connection does not
    // exist on a new one and has to be prepared again.
    db_->reconnectIfLost();
    if (prepared() && preparedOn_ == db_->handle()) return;
    const QString name = newStatementName();
    // Read before the statement is sent, because a failing statement can itself change the state
    // of the transaction.
    const bool wasInTransaction = db_->inTransaction();
    // With no parameter types given, the server infers them from the statement.
    PGresult* r = PQprepare(db_->handle(), name.toLatin1().constData(), parsed_.sql.toUtf8().constData(),
                            int(params_.size()), nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) db_->raiseStatementError(r, wasInTransaction);
    PQclear(r);
    statementName_ = name;
    preparedOn_ = db_->handle();
}

void Query::unprepare()
{
    if (!prepared()) return;
    const QString name = statementName_;
    // The query forgets the statement before the server is asked, so the early returns below also
    // leave it unprepared.
    statementName_.clear();
    PGconn* on = preparedOn_;
    preparedOn_ = nullptr;
    // A prepared statement lives in the session that made it; if that connection is closed or
    // replaced, nothing is left to release.
    if (!db_ || !db_->connected() || db_->conn_ != on) return;
    // Inside a failed transaction the server refuses everything; the statement goes with the session.
    if (PQtransactionStatus(on) == PQTRANS_INERROR) return;
    PGresult* r = PQexec(on, ("DEALLOCATE " + name.toLatin1()).constData());
    PQclear(r);
}

PGresult* Query::execute()
{
    if (params_.size() > std::size_t(MaxParametros))
        throw Error(QStringLiteral("O comando tem %1 parâmetros; o banco de dados aceita no máximo %2.")
                        .arg(params_.size())
                        .arg(MaxParametros));
    db_->reconnectIfLost();
    PGconn* conn = db_->handle();
    const bool wasInTransaction = db_->inTransaction();
    // texts owns the bytes and values points into them, so texts must last until the server call
    // returns. An entry left at nullptr is sent as SQL NULL.
    std::vector<QByteArray> texts(params_.size());
    std::vector<const char*> values(params_.size(), nullptr);
    for (std::size_t i = 0; i < params_.size(); ++i) {
        if (auto t = params_[i].boundText()) {
            texts[i] = *t;
            values[i] = texts[i].constData();
        }
    }
    PGresult* r;
    if (prepared() && preparedOn_ == conn) {
        r = PQexecPrepared(conn, statementName_.toLatin1().constData(), int(values.size()), values.data(), nullptr,
                           nullptr, 0);
    } else {
        if (prepared()) statementName_.clear();  // prepared on a handle we no longer hold
        r = PQexecParams(conn, parsed_.sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                         nullptr, 0);
    }
    const auto status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) db_->raiseStatementError(r, wasInTransaction);
    // The caller owns the result: open hands it to result_, and execSql clears it.
    return r;
}

void Query::open()
{
    if (active()) return;
    // Runs before execute, so the handler can still set parameters.
    if (beforeOpen) beforeOpen(*this);
    PGresult* r = execute();
    // By now the command has run; an UPDATE without RETURNING given to open has done its work when
    // this error is raised.
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        throw Error(QStringLiteral("O comando não retornou um conjunto de registros."));
    }
    // From here result_ frees the server's result. It must live as long as rows that are not
    // materialized, since their cells are read from it.
    result_.reset(r, PQclear);
    columns_.clear();
    const int nf = PQnfields(r);
    columns_.reserve(std::size_t(nf));
    for (int i = 0; i < nf; ++i) {
        const unsigned oid = PQftype(r, i);
        // The server's own names, so a quoted name taken from this list still finds its column.
        columns_.push_back({QString::fromUtf8(PQfname(r, i)), oid, typeOf(oid), scaleOf(oid, PQfmod(r, i))});
    }
    const int nt = PQntuples(r);
    // A snapshot from before holds row indexes into the previous result, so it cannot be restored
    // over this one.
    beforeTransaction_.reset();
    rows_.clear();
    rows_.resize(std::size_t(nt));
    // No value is converted yet; a row just remembers its place in the result, and cell reads from
    // there on demand.
    for (int i = 0; i < nt; ++i) rows_[std::size_t(i)].source = i;
    deleted_.clear();
    rowsAffected_ = nt;
    state_ = State::Browse;
    current_ = rows_.empty() ? -1 : 0;
    updatePosition();
    // updatePosition clears bof when there are rows, so the start position is marked after it.
    bof_ = true;
    if (afterOpen) afterOpen(*this);
    emit opened();
    if (afterScroll) afterScroll(*this);
}

void Query::openLocal(const std::vector<LocalColumn>& columns)
{
    if (active()) return;
    if (beforeOpen) beforeOpen(*this);
    // There is no server result behind a local table. Its rows come from append, whose buffer is
    // already materialized, so cell does not reach for result_.
    result_.reset();
    columns_.clear();
    for (const LocalColumn& c : columns) columns_.push_back({c.name, 0, c.type, c.scale});
    beforeTransaction_.reset();
    rows_.clear();
    deleted_.clear();
    rowsAffected_ = 0;
    // Makes refresh do nothing, since there is no statement to run again, and keeps the table out
    // of transaction snapshots.
    local_ = true;
    state_ = State::Browse;
    current_ = -1;
    updatePosition();
    if (afterOpen) afterOpen(*this);
    emit opened();
    if (afterScroll) afterScroll(*this);
}

void Query::close()
{
    if (!active()) return;
    // The handler still sees the open dataset. After it, an unposted edit and cached changes are
    // dropped without being applied.
    if (beforeClose) beforeClose(*this);
    state_ = State::Inactive;
    local_ = false;
    beforeTransaction_.reset();
    rows_.clear();
    deleted_.clear();
    columns_.clear();
    result_.reset();
    current_ = -1;
    eof_ = bof_ = true;
    editBuffer_ = Row();
    emit closed();
}

void Query::execSql()
{
    PGresult* r = execute();
    const char* tuples = PQcmdTuples(r);
    // PQcmdTuples is an empty string for commands that report no count, such as CREATE TABLE; the
    // number of returned rows, 0 there, is used instead.
    rowsAffected_ = (tuples && *tuples) ? std::atoi(tuples) : PQntuples(r);
    PQclear(r);
}

void Query::refresh()
{
    requireActive();
    if (local_) return;  // nothing to read again
    const int position = current_;
    close();
    open();
    // The place is kept by row number, not by key: from row 5, a result that shrank to 3 rows
    // lands on row 2.
    if (position >= 0 && !rows_.empty()) moveTo(std::min(position, recordCount() - 1));
}

void Query::requireActive() const
{
    if (!active()) throw Error(QStringLiteral("Operação não permitida em um conjunto de dados fechado."));
}

void Query::requireEditing() const
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw Error(QStringLiteral("O conjunto de dados não está em modo de edição ou inserção."));
}

// Moving to a row clears eof and bof; only running past an end sets them again.
void Query::updatePosition()
{
    eof_ = rows_.empty();
    bof_ = rows_.empty();
}

void Query::moveTo(int row)
{
    requireActive();
    // The pending edit is posted first, because posting an insert adds a row and moves the cursor,
    // which would upset a position set earlier.
    if (state_ == State::Edit || state_ == State::Insert) post();
    if (rows_.empty()) {
        current_ = -1;
        eof_ = bof_ = true;
        return;
    }
    // A row number out of range goes to the nearest end: 12 in a set of 5 rows becomes 4.
    current_ = std::clamp(row, 0, recordCount() - 1);
    updatePosition();
    if (afterScroll) afterScroll(*this);
    emit scrolled();
}

void Query::first()
{
    moveTo(0);
    // Must follow moveTo, which clears bof when there are rows.
    bof_ = true;
}

void Query::last() { moveTo(recordCount() - 1); eof_ = true; }

void Query::next()
{
    requireActive();
    // On the last row the cursor stays and eof is set, so a loop that runs until eof visits that
    // row too: with 3 rows, the calls go to 1, then 2, and the third sets eof with the cursor
    // still on 2.
    if (rows_.empty() || current_ >= recordCount() - 1) {
        if (state_ == State::Edit || state_ == State::Insert) post();
        eof_ = true;
        return;
    }
    moveTo(current_ + 1);
}

void Query::prior()
{
    requireActive();
    if (rows_.empty() || current_ <= 0) {
        bof_ = true;
        return;
    }
    moveTo(current_ - 1);
}

Field Query::field(int i)
{
    requireActive();
    if (i < 0 || i >= fieldCount()) throw Error(QStringLiteral("Índice de campo fora dos limites: %1.").arg(i));
    return Field(this, i);
}

// Ignores case; when two columns share a name, the first one wins.
int Query::columnIndex(const QString& name) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// Gives nothing for an unknown name or a closed dataset, where fieldByName throws.
std::optional<Field> Query::findField(const QString& name)
{
    const int i = columnIndex(name);
    if (i < 0 || !active()) return std::nullopt;
    return Field(this, i);
}

Field Query::fieldByName(const QString& name)
{
    requireActive();
    const int i = columnIndex(name);
    if (i < 0) throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return Field(this, i);
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const Column& c : columns_) names << c.name;
    return names;
}

QVariant Query::cell(const Row& row, int column) const
{
    if (row.materialized) return row.values.at(std::size_t(column));
    // libpq returns an empty string for a null cell, so without this test convert would take it
    // for data.
    if (PQgetisnull(result_.get(), row.source, column)) return {};
    return convert(PQgetvalue(result_.get(), row.source, column), PQgetlength(result_.get(), row.source, column),
                   columns_[std::size_t(column)].type);
}

bool Query::serverText(int column, QByteArrayView& text) const
{
    if (column < 0 || column >= fieldCount()) return false;
    const FieldType t = columns_[std::size_t(column)].type;
    if (t != FieldType::String && t != FieldType::Memo) return false;
    bool null = false;
    // The null flag is dropped on purpose of the text rule: a null text and an empty one both give
    // an empty view and true.
    return serverBytes(column, text, null);
}

// Gives the raw bytes without a copy. The view points into result_, so it must not outlive a
// close. It refuses when the cell is not the server's own, as in an edit or a materialized row,
// and the caller has to use the converted value.
bool Query::serverBytes(int column, QByteArrayView& text, bool& null) const
{
    if (state_ != State::Browse || current_ < 0 || column < 0 || column >= fieldCount()) return false;
    const Row& row = rows_[std::size_t(current_)];
    if (row.materialized || row.source < 0) return false;
    null = PQgetisnull(result_.get(), row.source, column);
    text = null ? QByteArrayView() : QByteArrayView(PQgetvalue(result_.get(), row.source, column),
                                                    PQgetlength(result_.get(), row.source, column));
    return true;
}

QVariant Query::valueAt(int row, int column) const
{
    if (state_ == State::Edit && row == editRow_) return editBuffer_.values.at(std::size_t(column));
    // The row being inserted is not in rows_ yet and answers to the index one past the end: with 4
    // rows, index 4.
    if (state_ == State::Insert && row == recordCount()) return editBuffer_.values.at(std::size_t(column));
    return cell(rows_.at(std::size_t(row)), column);
}

void Query::materialize(Row& row) const
{
    if (row.materialized) return;
    row.values.resize(columns_.size());
    for (int c = 0; c < fieldCount(); ++c) row.values[std::size_t(c)] = cell(row, c);
    // Set last, because cell looks at this flag to choose its source; set earlier, it would read
    // the values still being filled in.
    row.materialized = true;
}

void Query::setCell(int column, const QVariant& v)
{
    // Comes before the change, so the snapshot holds the buffer as it was.
    joinTransaction();
    editBuffer_.values.at(std::size_t(column)) = v;
    const FieldType t = columns_[std::size_t(column)].type;
    if (t == FieldType::Blob || t == FieldType::Memo) editBuffer_.blobModified[std::size_t(column)] = true;
    // A slot on dataChanged may set another field, which nests this call; restoring the earlier
    // value keeps the outer change reported correctly to the slots still to run.
    const int antes = changingField_;
    changingField_ = column;
    emit dataChanged();
    changingField_ = antes;
}

void Query::edit()
{
    joinTransaction();
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert) return;
    if (rows_.empty()) throw Error(QStringLiteral("Não há registro para editar."));
    if (beforeEdit) beforeEdit(*this);
    Row& row = rows_[std::size_t(current_)];
    // The buffer copies row.values, and post later takes them as the original, so they have to be
    // filled in first.
    materialize(row);
    editBuffer_ = row;
    editBuffer_.blobModified.assign(columns_.size(), false);
    editRow_ = current_;
    state_ = State::Edit;
    emit stateChanged();
}

// The new row exists just in the buffer until post; current_ does not move, so cancel returns to
// the row the user left.
void Query::append()
{
    joinTransaction();
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert) post();
    editBuffer_ = Row();
    editBuffer_.values.assign(columns_.size(), QVariant());
    editBuffer_.blobModified.assign(columns_.size(), false);
    editBuffer_.materialized = true;
    editBuffer_.status = Row::Status::Inserted;
    editRow_ = -1;
    state_ = State::Insert;
    // The state is already Insert, so the handler can fill in default values through the fields.
    if (onNewRecord) onNewRecord(*this);
    emit stateChanged();
    // The handler or a slot above may have posted or cancelled the row, so the state is checked
    // again.
    if (afterInsert && state_ == State::Insert) afterInsert(*this);
}

void Query::post()
{
    joinTransaction();
    requireActive();
    if (state_ != State::Edit && state_ != State::Insert) return;
    if (beforePost) beforePost(*this);
    if (state_ == State::Insert) {
        // Sent before rows_ is touched: if the update object throws, the buffer and the Insert
        // state remain, and the user can correct the row and post again.
        if (!cachedUpdates_ && updateObject_) applyRow(UpdateKind::Insert, editBuffer_.values, editBuffer_.values);
        Row row = editBuffer_;
        row.status = cachedUpdates_ ? Row::Status::Inserted : Row::Status::Unmodified;
        rows_.push_back(std::move(row));
        current_ = recordCount() - 1;
    } else {
        Row& row = rows_[std::size_t(editRow_)];
        if (!cachedUpdates_ && updateObject_) applyRow(UpdateKind::Modify, editBuffer_.values, row.values);
        // The original is saved at the first cached change alone: 10 edited to 20 and then 30
        // keeps 10, the value the server still has. A row with status Inserted skips this and is
        // later sent as one insert with its final values.
        if (cachedUpdates_ && !row.hasOriginal && row.status == Row::Status::Unmodified) {
            row.original = row.values;
            row.hasOriginal = true;
            row.status = Row::Status::Modified;
        }
        row.values = editBuffer_.values;
        current_ = editRow_;
    }
    editBuffer_ = Row();
    editRow_ = -1;
    state_ = State::Browse;
    updatePosition();
    if (afterPost) afterPost(*this);
    emit stateChanged();
    emit dataChanged();
}

void Query::cancel()
{
    joinTransaction();
    if (state_ != State::Edit && state_ != State::Insert) return;
    editBuffer_ = Row();
    editRow_ = -1;
    state_ = State::Browse;
    if (afterCancel) afterCancel(*this);
    emit stateChanged();
    emit dataChanged();
}

void Query::remove()
{
    joinTransaction();
    requireActive();
    if (state_ == State::Insert) {
        // The new row was not stored anywhere, so deleting it is the same as cancelling.
        cancel();
        return;
    }
    if (state_ == State::Edit) cancel();
    if (rows_.empty()) throw Error(QStringLiteral("Não há registro para excluir."));
    if (beforeDelete) beforeDelete(*this);
    Row& row = rows_[std::size_t(current_)];
    materialize(row);
    // A copy, since the erase below destroys the row. A row with cached changes must be found by
    // the values the server holds, not by the edited ones.
    const std::vector<QVariant> original = row.hasOriginal ? row.original : row.values;
    if (cachedUpdates_) {
        // A row inserted under cached updates has not reached the server, so it vanishes without a
        // delete to send.
        if (row.status != Row::Status::Inserted) deleted_.push_back({original, current_});
    } else if (updateObject_) {
        applyRow(UpdateKind::Delete, row.values, original);
    }
    rows_.erase(rows_.begin() + current_);
    // The next row slides into the freed place, so the cursor stays put. Removing index 2 of 3
    // rows instead moves it to 1 and sets eof, which ends a loop that deletes until eof; removing
    // the sole row leaves -1.
    const bool wasLast = current_ >= recordCount();
    if (wasLast) current_ = recordCount() - 1;
    updatePosition();
    eof_ = eof_ || wasLast;
    if (afterDelete) afterDelete(*this);
    emit dataChanged();
}

void Query::setCachedUpdates(bool on)
{
    if (on == cachedUpdates_) return;
    if (!on && updatesPending()) cancelUpdates();
    cachedUpdates_ = on;
}

// Counts posted changes; an edit still in the buffer is not seen.
bool Query::updatesPending() const
{
    if (!deleted_.empty()) return true;
    for (const Row& r : rows_)
        if (r.status != Row::Status::Unmodified) return true;
    return false;
}

// post and remove check for an update object before calling, so without one their changes stay in
// memory; applyUpdates does not, and this throws if it has a change to send.
void Query::applyRow(UpdateKind kind, const std::vector<QVariant>& values, const std::vector<QVariant>& original)
{
    if (!updateObject_) throw Error(QStringLiteral("Objeto de atualização não definido."));
    updateObject_->apply(kind, *this, values, original);
}

// Sends the cached changes but leaves their marks, so they can be sent again if the transaction
// fails. commitUpdates clears the marks and should follow once the changes are stored.
void Query::applyUpdates()
{
    joinTransaction();
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert) post();
    // Deletes go first, so a row that takes the key of a deleted one can be inserted.
    for (const DeletedRow& d : deleted_) applyRow(UpdateKind::Delete, d.original, d.original);
    for (Row& r : rows_) {
        if (r.status == Row::Status::Modified) applyRow(UpdateKind::Modify, r.values, r.original);
        else if (r.status == Row::Status::Inserted) applyRow(UpdateKind::Insert, r.values, r.values);
    }
}

void Query::commitUpdates()
{
    joinTransaction();
    deleted_.clear();
    for (Row& r : rows_) {
        r.status = Row::Status::Unmodified;
        r.hasOriginal = false;
        r.original.clear();
    }
}

void Query::cancelUpdates()
{
    joinTransaction();
    if (!active()) return;
    if (state_ == State::Edit || state_ == State::Insert) cancel();
    std::vector<Row> kept;
    for (Row& r : rows_) {
        // A row that exists just in the cache has nothing to go back to, so it is left out.
        if (r.status == Row::Status::Inserted) continue;
        if (r.status == Row::Status::Modified) {
            r.values = r.original;
            r.original.clear();
            r.hasOriginal = false;
            r.status = Row::Status::Unmodified;
        }
        kept.push_back(std::move(r));
    }
    // Deleted rows come back where they stood.
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        Row r;
        r.values = it->original;
        r.materialized = true;
        // Undone in reverse, the recorded positions fit again: from A, B, C, deleting A and then B
        // records 0 and 0; B goes back at 0, then A at 0, giving A, B, C. The limit covers
        // positions that counted inserted rows now dropped.
        const auto at = std::min<std::size_t>(std::size_t(it->position), kept.size());
        kept.insert(kept.begin() + std::ptrdiff_t(at), std::move(r));
    }
    deleted_.clear();
    rows_ = std::move(kept);
    current_ = rows_.empty() ? -1 : std::clamp(current_, 0, recordCount() - 1);
    updatePosition();
    emit dataChanged();
}

// Methods that change rows call this first. The first call in a transaction copies the whole
// dataset state and enlists the query; later calls return early, so the snapshot stays at the
// state before the first change.
void Query::joinTransaction()
{
    if (local_ || beforeTransaction_ || !active() || !db_ || !db_->inTransaction()) return;
    beforeTransaction_ = Snapshot{rows_, deleted_, current_, state_, editBuffer_, editRow_};
    db_->joinTransaction(this);
}

void Query::transactionEnded(bool committed)
{
    if (!beforeTransaction_) return;
    // The snapshot is taken out and cleared before the signals go out, so a slot that changes data
    // in a new transaction can take a fresh one.
    Snapshot before = std::move(*beforeTransaction_);
    beforeTransaction_.reset();
    if (committed) return;
    // Rows not yet materialized still read from result_, which is the same one as when the
    // snapshot was taken, because open and close discard the snapshot.
    rows_ = std::move(before.rows);
    deleted_ = std::move(before.deleted);
    current_ = before.current;
    state_ = before.state;
    editBuffer_ = std::move(before.editBuffer);
    editRow_ = before.editRow;
    updatePosition();
    emit stateChanged();
    emit dataChanged();
    emit scrolled();
}

SessionSetting::SessionSetting(const QString& alias, const QString& name, const QString& value)
    : alias_(alias), name_(name)
{
    Query q(alias_);
    // One statement reads the old value and sets the new one, with the read placed first. The
    // false makes the setting last for the session instead of the current transaction.
    q.setSql(QStringLiteral("SELECT current_setting(:nome), set_config(:nome, :valor, false)"));
    q.paramByName(QStringLiteral("nome")).setValue(name_);
    q.paramByName(QStringLiteral("valor")).setValue(value);
    // If this throws, the object is not built and its destructor does not run, so nothing is put
    // back.
    q.open();
    before_ = q.field(0).asString();
}

SessionSetting::~SessionSetting()
{
    try {
        // A fresh query found by alias, so this object holds no query open while the setting is in
        // force.
        Query q(alias_);
        q.setSql(QStringLiteral("SELECT set_config(:nome, :antes, false)"));
        q.paramByName(QStringLiteral("nome")).setValue(name_);
        q.paramByName(QStringLiteral("antes")).setValue(before_);
        q.open();
    } catch (...) {
        // a failed transaction gives the setting back itself
    }
}

}  // namespace kardo::db
