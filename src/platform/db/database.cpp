#include "platform/db/database.h"

#include "platform/db/query.h"

#include <libpq-fe.h>

#include <algorithm>
#include <utility>

namespace kardo::db {

namespace {

std::vector<Database*>& registry()
{
    static std::vector<Database*> all;
    return all;
}

QString quoteConnValue(const QString& v)
{
    QString out = v;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

}  // namespace

DatabaseError::DatabaseError(const QString& message, const QString& sqlState, const QString& detail)
    : Error(message), sqlState_(sqlState), detail_(detail)
{
}

Database::Database(QString alias) : alias_(std::move(alias)) { registry().push_back(this); }

Database::~Database()
{
    for (Query* q : queries_) q->db_ = nullptr;
    close();
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Database* Database::findAlias(const QString& alias)
{
    for (Database* d : registry())
        if (d->alias_.compare(alias, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

Database& Database::byAlias(const QString& alias)
{
    if (Database* d = findAlias(alias)) return *d;
    throw Error(QStringLiteral("Banco de dados \"%1\" não encontrado.").arg(alias));
}

PGconn* Database::handle() const
{
    if (!conn_) throw Error(QStringLiteral("Banco de dados \"%1\" não está conectado.").arg(alias_));
    return conn_;
}

void Database::adoptHandle(PGconn* handle)
{
    if (conn_ == handle) return;
    close();
    conn_ = handle;
    owned_ = false;
    backendPid_ = handle ? PQbackendPID(handle) : 0;
}

PGconn* Database::detachHandle()
{
    closeDatasets();
    PGconn* h = conn_;
    conn_ = nullptr;
    owned_ = false;
    return h;
}

void Database::open(const ConnectionSettings& s)
{
    close();
    QStringList parts;
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) parts << QString::fromLatin1(key) + QLatin1Char('=') + quoteConnValue(value);
    };
    add("host", s.host);
    add("port", s.port);
    add("dbname", s.dbname);
    add("user", s.user);
    add("password", s.password);
    add("options", s.options);
    add("application_name", QStringLiteral("kardo"));
    PGconn* c = PQconnectdb(parts.join(QLatin1Char(' ')).toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // libpq's text names host and user, never the password.
        const QString message = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        PQfinish(c);
        throw DatabaseError(message, QStringLiteral("08001"));
    }
    PQsetClientEncoding(c, "UTF8");
    conn_ = c;
    owned_ = true;
    backendPid_ = PQbackendPID(c);
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Database::close()
{
    if (!conn_) return;
    closeDatasets();
    inTransaction_.clear();
    for (Query* q : queries_) q->unprepare();
    if (owned_) PQfinish(conn_);
    conn_ = nullptr;
    owned_ = false;
}

void Database::setParams(const QStringList& lines)
{
    if (conn_) throw Error(QStringLiteral("Parâmetros de conexão só podem ser alterados com a conexão desligada."));
    params_ = lines;
}

QString Database::paramValue(const QString& name) const
{
    for (const QString& line : params_) {
        const auto eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return {};
}

void Database::execDirect(const QString& sql)
{
    reconnectIfLost();
    const bool wasInTransaction = inTransaction();
    PGresult* r = PQexec(handle(), sql.toUtf8().constData());
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) raiseStatementError(r, wasInTransaction);
    PQclear(r);
}

QString Database::lockTimeoutMessage()
{
    return QStringLiteral("O registro está sendo alterado por outro usuário. Tente novamente em instantes.");
}

QString Database::connectionLostMessage(bool transactionLost)
{
    return transactionLost ? QStringLiteral("A conexão com o banco de dados foi perdida. A operação em andamento "
                                            "foi desfeita e nada dela foi gravado; repita-a.")
                           : QStringLiteral("A conexão com o banco de dados foi perdida. Repita a operação.");
}

void Database::raiseStatementError(PGresult* r, bool wasInTransaction)
{
    const QString message = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
    const QString state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    const QString detail = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL));
    if (r) PQclear(r);
    if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
        // The server undid whatever the transaction held; its owner learns it at commit or rollback.
        transactionLost_ = transactionLost_ || wasInTransaction;
        throw DatabaseError(connectionLostMessage(wasInTransaction), QStringLiteral("08006"));
    }
    if (state == QLatin1String("55P03")) throw DatabaseError(lockTimeoutMessage(), state, message);
    if (message.isEmpty()) raiseConnectionError();
    throw DatabaseError(message, state, detail);
}

void Database::reconnectIfLost()
{
    if (!conn_) return;
    // Until its owner ends it, a transaction lost with the connection takes no statement: on
    // the new session it would commit piece by piece.
    if (transactionLost_) throw DatabaseError(connectionLostMessage(true), QStringLiteral("08006"));
    if (PQstatus(conn_) != CONNECTION_BAD) {
        if (PQbackendPID(conn_) == backendPid_) return;
        // The handle's owner re-established it: a new server session, without our part of it.
        for (Query* q : queries_) q->forgetPrepared();
        restoreSession();
        return;
    }
    // The host's part of the session: what libpq last heard from the server.
    const QByteArray encoding = PQparameterStatus(conn_, "client_encoding");
    std::vector<std::pair<QByteArray, QByteArray>> settings;
    for (const char* name : {"TimeZone", "DateStyle", "IntervalStyle"})
        settings.emplace_back(name, PQparameterStatus(conn_, name));
    for (Query* q : queries_) q->forgetPrepared();
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        throw DatabaseError(QStringLiteral("Não foi possível restabelecer a conexão com o banco de dados."),
                            QStringLiteral("08001"));
    PQsetClientEncoding(conn_, encoding.isEmpty() ? "UTF8" : encoding.constData());
    for (const auto& [name, value] : settings) {
        if (value.isEmpty()) continue;
        const char* values[] = {name.constData(), value.constData()};
        PGresult* r = PQexecParams(conn_, "SELECT set_config($1, $2, false)", 2, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) raiseStatementError(r, false);
        PQclear(r);
    }
    restoreSession();
}

void Database::restoreSession()
{
    backendPid_ = PQbackendPID(conn_);
    if (!afterReconnect) return;
    try {
        afterReconnect(*this);
    } catch (...) {
        backendPid_ = 0;  // the next statement sets the session up again
        throw;
    }
}

bool Database::usable() const { return conn_ && PQstatus(conn_) == CONNECTION_OK && !transactionLost_; }

void Database::startTransaction()
{
    if (inTransaction()) throw Error(QStringLiteral("Já existe uma transação em andamento."));
    transactionLost_ = false;
    execDirect(QStringLiteral("BEGIN"));
}

void Database::commit()
{
    if (transactionLost_) {
        // Never reported as committed: the server undid it with the lost connection.
        transactionLost_ = false;
        endTransaction(false);
        throw DatabaseError(connectionLostMessage(true), QStringLiteral("08006"));
    }
    if (!inTransaction()) {
        endTransaction(true);  // nothing is open: the work ended it itself
        return;
    }
    try {
        execDirect(QStringLiteral("COMMIT"));
    } catch (...) {
        // A commit the server refused has rolled the work back.
        if (!inTransaction()) endTransaction(false);
        throw;
    }
    endTransaction(true);
}

void Database::rollback()
{
    if (transactionLost_ || (conn_ && PQstatus(conn_) == CONNECTION_BAD)) {
        transactionLost_ = false;
        endTransaction(false);
        return;  // nothing is left to undo
    }
    if (!conn_ || PQtransactionStatus(conn_) == PQTRANS_IDLE) return;
    try {
        execDirect(QStringLiteral("ROLLBACK"));
    } catch (...) {
        endTransaction(false);
        throw;
    }
    endTransaction(false);
}

bool Database::inTransaction() const
{
    if (!conn_) return false;
    const auto s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void Database::closeDatasets()
{
    // A copy: closing may run handlers that create or free queries.
    const auto open = queries_;
    for (Query* q : open)
        if (std::find(queries_.begin(), queries_.end(), q) != queries_.end()) q->close();
}

int Database::backendPid() const { return PQbackendPID(handle()); }

void Database::raiseConnectionError(const QString& context) const
{
    QString message = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QString();
    if (message.isEmpty()) message = QStringLiteral("Falha de comunicação com o banco de dados.");
    if (!context.isEmpty()) message = context + QLatin1String(": ") + message;
    throw DatabaseError(message, QStringLiteral("08006"));
}

void Database::registerQuery(Query* q) { queries_.push_back(q); }

void Database::unregisterQuery(Query* q)
{
    queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end());
    inTransaction_.erase(std::remove(inTransaction_.begin(), inTransaction_.end(), q), inTransaction_.end());
}

void Database::joinTransaction(Query* q)
{
    if (std::find(inTransaction_.begin(), inTransaction_.end(), q) == inTransaction_.end()) inTransaction_.push_back(q);
}

void Database::endTransaction(bool committed)
{
    const auto joined = std::exchange(inTransaction_, {});
    for (Query* q : joined) q->transactionEnded(committed);
}

Savepoint::Savepoint(Database& db) : db_(db)
{
    if (!db_.inTransaction()) return;
    name_ = QStringLiteral("kardo_sp_%1").arg(++db_.savepointSerial_);
    db_.execDirect(QStringLiteral("SAVEPOINT ") + name_);
    active_ = true;
}

Savepoint::~Savepoint()
{
    if (!active_) return;
    try {
        rollback();
    } catch (...) {
        // The connection is gone; nothing is left to undo.
    }
}

void Savepoint::release()
{
    if (!active_) return;
    active_ = false;
    db_.execDirect(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

void Savepoint::rollback()
{
    if (!active_) return;
    active_ = false;
    if (!db_.usable()) return;  // the lost connection took the savepoint with it
    db_.execDirect(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    db_.execDirect(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

}  // namespace kardo::db
