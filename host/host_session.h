#pragma once

#include <QString>
#include <QStringList>
#include <libpq-fe.h>
#include <utility>
#include <vector>

namespace kardo::host {

// Login settings: an INI file (KARDO_HOST_INI, else kardo_host.ini beside the executable),
// section [database] with host, port, dbname and user. A password is never read from it:
// libpq takes it from PGPASSWORD or ~/.pgpass. Keys left out fall back to libpq's PG* variables.
struct LoginSettings {
    QString host, port, dbname, user;
};
LoginSettings readLoginSettings(const QString& exeDir);

// Logs in and sets the session up; throws std::runtime_error.
PGconn* login(const LoginSettings& s);
// The host's part of a session: the machine's time zone and the role KARDO_USER.
void setUpSession(PGconn* conn);
// Resets a lost connection and sets it up again; a module that shares the handle sets its own
// part up again on its next statement.
void reconnect(PGconn* conn);

// The connection parameters handed to a module: rows "*BDE*" + name in kardo.kardo_session,
// in n_value order.
std::vector<std::pair<QString, QString>> sessionParameters(PGconn* conn, int language);
void writeSessionRows(PGconn* conn, const std::vector<std::pair<QString, QString>>& params);
int countSessionRows(PGconn* conn);
// The screen whose permissions the database answers for while the function is open (on a
// lost connection, after the reconnect).
void setScreen(PGconn* conn, const QString& screen);

}  // namespace kardo::host
