#include "host_session.h"

#include <QDir>
#include <QSettings>
#include <QTimeZone>
#include <stdexcept>

namespace kardo::host {

namespace {

QString quote(const QString& v)
{
    QString out = v;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

void check(PGconn* conn, PGresult* r)
{
    const auto status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const std::string message = PQerrorMessage(conn);
    PQclear(r);
    throw std::runtime_error(message);
}

}  // namespace

LoginSettings readLoginSettings(const QString& exeDir)
{
    QString path = qEnvironmentVariable("KARDO_HOST_INI");
    if (path.isEmpty()) path = QDir(exeDir).filePath(QStringLiteral("kardo_host.ini"));
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    return {ini.value(QStringLiteral("host")).toString(), ini.value(QStringLiteral("port")).toString(),
            ini.value(QStringLiteral("dbname")).toString(), ini.value(QStringLiteral("user")).toString()};
}

PGconn* login(const LoginSettings& s)
{
    QStringList parts;
    auto add = [&](const char* key, const QString& v) {
        if (!v.isEmpty()) parts << QString::fromLatin1(key) + QLatin1Char('=') + quote(v);
    };
    add("host", s.host);
    add("port", s.port);
    add("dbname", s.dbname);
    add("user", s.user);
    parts << QStringLiteral("application_name='kardo_host'");
    PGconn* conn = PQconnectdb(parts.join(QLatin1Char(' ')).toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("Falha ao conectar ao banco de dados: " + message);
    }
    try {
        setUpSession(conn);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    return conn;
}

void setUpSession(PGconn* conn)
{
    PQsetClientEncoding(conn, "UTF8");
    // Server and local clocks are compared in one zone.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    const char* values[] = {zone.isEmpty() ? "UTC" : zone.constData()};
    PGresult* r = PQexecParams(conn, "SELECT set_config('TimeZone', $1, false)", 1, nullptr, values, nullptr, nullptr, 0);
    check(conn, r);
    PQclear(r);
    // The clerk's login is the identity and holds no rights of its own: by its membership the
    // session works as KARDO_USER.
    r = PQexec(conn, "SET ROLE kardo_user");
    check(conn, r);
    PQclear(r);
}

void reconnect(PGconn* conn)
{
    PQreset(conn);
    if (PQstatus(conn) != CONNECTION_OK)
        throw std::runtime_error("Não foi possível restabelecer a conexão com o banco de dados: " +
                                 std::string(PQerrorMessage(conn)));
    setUpSession(conn);
}

std::vector<std::pair<QString, QString>> sessionParameters(PGconn* conn, int language)
{
    return {{QStringLiteral("SERVER NAME"), QString::fromUtf8(PQhost(conn))},
            {QStringLiteral("DATABASE NAME"), QString::fromUtf8(PQdb(conn))},
            {QStringLiteral("USER NAME"), QString::fromUtf8(PQuser(conn))},
            {QStringLiteral("LANGUAGE"), QString::number(language)}};
}

void writeSessionRows(PGconn* conn, const std::vector<std::pair<QString, QString>>& params)
{
    int order = 0;
    for (const auto& [name, value] : params) {
        const QByteArray n = ("*BDE*" + name).toUtf8();
        const QByteArray v = value.toUtf8();
        const QByteArray o = QByteArray::number(++order);
        const char* values[] = {n.constData(), v.constData(), o.constData()};
        PGresult* r = PQexecParams(conn, "INSERT INTO kardo.kardo_session (name, c_value, n_value) VALUES ($1, $2, $3)",
                                   3, nullptr, values, nullptr, nullptr, 0);
        check(conn, r);
        PQclear(r);
    }
}

int countSessionRows(PGconn* conn)
{
    PGresult* r = PQexec(conn, "SELECT count(*) FROM kardo.kardo_session WHERE name LIKE '*BDE*%'");
    check(conn, r);
    const int n = std::atoi(PQgetvalue(r, 0, 0));
    PQclear(r);
    return n;
}

void setScreen(PGconn* conn, const QString& screen)
{
    const QByteArray nome = screen.toUtf8();
    const char* valores[] = {nome.constData()};
    auto set = [&] { return PQexecParams(conn, "SELECT pkg_kardo.set_tela($1)", 1, nullptr, valores, nullptr, nullptr, 0); };
    PGresult* r = set();
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQstatus(conn) == CONNECTION_BAD) {
        // Lost since the last call: naming the screen again is harmless.
        PQclear(r);
        reconnect(conn);
        r = set();
    }
    check(conn, r);
    PQclear(r);
}

}  // namespace kardo::host
