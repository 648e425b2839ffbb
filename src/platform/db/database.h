#pragma once

#include "platform/core/errors.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct pg_conn;
using PGconn = pg_conn;
struct pg_result;
using PGresult = pg_result;

namespace kardo::db {

class Query;

// A server error: the server's primary message unchanged, with its SQLSTATE.
class DatabaseError : public Error {
public:
    DatabaseError(const QString& message, const QString& sqlState = {}, const QString& detail = {});
    const QString& sqlState() const noexcept { return sqlState_; }
    const QString& detail() const noexcept { return detail_; }

private:
    QString sqlState_;
    QString detail_;
};

// Settings of a connection the component opens itself (libpq keywords).
struct ConnectionSettings {
    QString host;      // a directory for a Unix socket
    QString port;
    QString dbname;
    QString user;
    QString password;  // never logged
    QString options;   // extra "key=value" pairs, blank separated
};

// The connection component. It either adopts a handle that somebody else owns (the host's),
// or opens a connection of its own. Outside an explicit transaction every statement commits
// by itself.
class Database {
public:
    explicit Database(QString alias);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& alias() const { return alias_; }

    // Looks a connection up by alias, without regard to case; throws when none has it.
    static Database& byAlias(const QString& alias);
    static Database* findAlias(const QString& alias);

    // Adopting is not connecting: afterConnect does not run, and the handle is not closed by us.
    void adoptHandle(PGconn* handle);
    PGconn* detachHandle();
    void open(const ConnectionSettings& settings);
    void close();
    bool connected() const { return conn_ != nullptr; }
    bool ownsHandle() const { return owned_; }
    PGconn* handle() const;

    // Runs only after open() made a connection of its own.
    std::function<void(Database&)> afterConnect;
    // Runs when the handle's server session is new: after a lost connection was re-established
    // on the same handle, here (once its client encoding and TimeZone are back) or by the
    // handle's owner. The rest of the session's set-up.
    std::function<void(Database&)> afterReconnect;

    // The parameter list: "NAME=value" lines. Only changed while no handle is attached.
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);
    QString paramValue(const QString& name) const;

    // Queries changed inside a transaction are told when the outermost one ends: a rollback
    // gives each the rows, cached changes and state it had before its first change in it.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs one statement with no parameters and no result (used for transaction control).
    void execDirect(const QString& sql);

    // Closes every open query of this connection.
    void closeDatasets();

    // Server process id of the current handle (tells whose backend this is).
    int backendPid() const;

    // Raises a DatabaseError from the connection's last error.
    [[noreturn]] void raiseConnectionError(const QString& context = {}) const;

    // The statement text the server sends back, SQLSTATE 55P03, once lock_timeout passed.
    static QString lockTimeoutMessage();
    static QString connectionLostMessage(bool transactionLost);

private:
    friend class Query;
    void registerQuery(Query* q);
    void unregisterQuery(Query* q);
    // Before a statement: a handle whose connection was lost is reset, and a session that is new
    // (reset here or by the handle's owner) is set up again.
    void reconnectIfLost();
    void restoreSession();
    // After a failed statement (r may be null): the error in the system's words. A lost
    // connection is one message, and a transaction open at the loss is remembered as lost.
    [[noreturn]] void raiseStatementError(PGresult* r, bool wasInTransaction);
    bool usable() const;
    void joinTransaction(Query* q);
    void endTransaction(bool committed);

    QString alias_;
    PGconn* conn_ = nullptr;
    bool owned_ = false;
    bool transactionLost_ = false;
    int backendPid_ = 0;  // of the server session last set up on the handle
    QStringList params_;
    std::vector<Query*> queries_;
    std::vector<Query*> inTransaction_;  // changed since the transaction began
    int savepointSerial_ = 0;
    friend class Savepoint;
};

// Statement-level rollback inside an explicit transaction: PostgreSQL aborts the whole
// transaction on an error, so code that catches an error and goes on wraps the statement in
// one of these. Outside a transaction it does nothing.
class Savepoint {
public:
    explicit Savepoint(Database& db);
    ~Savepoint();  // rolls back to the savepoint unless release() ran
    void release();
    void rollback();

private:
    Database& db_;
    QString name_;
    bool active_ = false;
};

}  // namespace kardo::db
