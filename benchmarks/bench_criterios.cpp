// How long the criteria dialog's apply step takes for a DENTRO list of 1,000, 4,000 and 16,000
// items: building the clause, binding one parameter per item, the test on the server and the
// reopening. Connection from the usual PG* variables; prints one line per size.
#include "frame/U_ClausulasPesquisa.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // a failure shows its message box nowhere
    QApplication app(argc, argv);
    kardo::db::Database banco(QStringLiteral("Data_Base"));
    kardo::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("PGHOST");
    s.port = qEnvironmentVariable("PGPORT");
    s.dbname = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
    s.user = qEnvironmentVariable("PGUSER");
    s.password = qEnvironmentVariable("PGPASSWORD");
    banco.open(s);
    banco.execDirect(QStringLiteral("CREATE TEMP TABLE itens AS SELECT g AS codigo, 'item ' || g AS descricao "
                                    "FROM generate_series(1, 20000) g"));
    for (int n : {1000, 4000, 16000}) {
        QStringList valores;
        for (int i = 1; i <= n; ++i) valores << QString::number(i * 7 % 20000);
        kardo::db::Query lista(banco);
        lista.sql().setLines({QStringLiteral("SELECT codigo, descricao FROM itens"), QLatin1String(kardo::TagWhere),
                              QLatin1String(kardo::TagOrderBy), QStringLiteral("ORDER BY codigo")});
        lista.open();
        QElapsedTimer relogio;
        relogio.start();
        const bool ok = kardo::AplicaCriterios(lista, {{"E", "codigo", "DENTRO", valores.join(QLatin1Char(',')), {}}});
        const qint64 ms = relogio.elapsed();
        std::printf("DENTRO com %6d itens: %6lld ms (%.1f us por item), %d linhas%s\n", n, static_cast<long long>(ms),
                    1000.0 * double(ms) / n, lista.recordCount(), ok ? "" : " - FALHOU");
    }
    return 0;
}
