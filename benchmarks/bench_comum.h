#pragma once

// What the benchmark programs share: their options, their output and the connection from the
// usual PG* variables.

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

inline QString env(const char* name, const char* fallback = "")
{
    const char* v = std::getenv(name);
    return QString::fromLocal8Bit(v && *v ? v : fallback);
}

inline void out(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

[[noreturn]] inline void fail(const QString& text)
{
    std::fputs((QCoreApplication::applicationName() + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8().constData(),
               stderr);
    std::fflush(stdout);
    std::_Exit(1);
}

struct Options {
    int runs = 0;
    int empresa = 1;
    QDate mes{2027, 1, 1};
    QString pasta;
};

// --runs N, --empresa C, --mes YYYY-MM and, where the program keeps its files, --pasta DIR.
inline Options parse(const QStringList& args, int runs, bool comPasta)
{
    Options o;
    o.runs = runs;
    const QString uso = QStringLiteral("usage: %1 [--runs N] [--empresa C] [--mes YYYY-MM]%2")
                            .arg(QCoreApplication::applicationName(), comPasta ? QStringLiteral(" [--pasta DIR]") : QString());
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        bool ok = true;
        if (a == QLatin1String("--runs")) o.runs = v.toInt(&ok), ++i;
        else if (a == QLatin1String("--empresa")) o.empresa = v.toInt(&ok), ++i;
        else if (a == QLatin1String("--mes")) o.mes = QDate::fromString(v + QStringLiteral("-01"), Qt::ISODate), ++i;
        else if (comPasta && a == QLatin1String("--pasta")) o.pasta = v, ++i;
        else fail(QStringLiteral("unknown argument %1 (%2)").arg(a, uso));
        if (!ok || o.runs < 1 || !o.mes.isValid()) fail(QStringLiteral("bad value for %1").arg(a));
    }
    return o;
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Opens the module's connection as the tests make it, or stops with the server's message.
inline void abre(kardo::db::Database& base)
{
    kardo::db::ConnectionSettings s;
    s.host = env("PGHOST");
    s.port = env("PGPORT");
    s.user = env("PGUSER");
    s.password = env("PGPASSWORD");
    s.dbname = env("PGDATABASE", "postgres");
    try {
        base.open(s);
    } catch (const std::exception& e) {
        fail(QStringLiteral("cannot connect: %1").arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace bench
