// Takes a PNG of each window of the table in janelas.cpp, against the database the libpq
// variables name (scripts/screenshots sets them up).
//
//     kardo_screenshots OUTPUT_DIR [NAME...]

#include "frame/U_Biblioteca.h"
#include "platform/db/query.h"
#include "screenshots/janelas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <exception>
#include <libpq-fe.h>

namespace {

// Lets the window be shown, laid out and painted.
void aguarda(int ms)
{
    QElapsedTimer t;
    t.start();
    // Events are pumped for the whole interval rather than sleeping, because a blocked thread
    // would deliver no show, layout or paint events. Each pass handles events for at most about 20
    // ms, so the wait can overrun slightly.
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::sendPostedEvents();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kardo_screenshots OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const QDir saida(args[0]);
    const QStringList escolhidas = args.mid(1);
    if (!QDir().mkpath(saida.path())) {
        std::fprintf(stderr, "kardo_screenshots: cannot create %s\n", qPrintable(saida.path()));
        return 1;
    }

    PGconn* conexao = PQconnectdb("");
    // libpq reports a failed connection through the status of the returned object, so the message
    // is read first and the object is still released with PQfinish.
    if (PQstatus(conexao) != CONNECTION_OK) {
        std::fprintf(stderr, "kardo_screenshots: %s", PQerrorMessage(conexao));
        PQfinish(conexao);
        return 1;
    }
    int falhas = 0;
    kardo::InicializaBiblioteca();
    try {
        kardo::DBSync(conexao);
        kardo::db::Query empresa;
        empresa.setSql(QStringLiteral("SELECT pkg_kardo.set_empresa(1)"));
        empresa.execSql();

        for (const kardo::screenshots::Janela& j : kardo::screenshots::janelas()) {
            if (!escolhidas.isEmpty() && !escolhidas.contains(j.nome)) continue;
            // Starts false, so a window that throws, never calls the capture or fails to save
            // counts as one failure, while the loop goes on to the next window.
            bool gravada = false;
            try {
                j.mostra([&](QWidget* janela) {
                    aguarda(400);
                    const QString arquivo = saida.filePath(j.nome + QStringLiteral(".png"));
                    // Grabs the top-level window even when the capture is handed a child widget.
                    gravada = janela->window()->grab().save(arquivo);
                    std::printf("%s %s\n", gravada ? "wrote" : "FAILED", qPrintable(arquivo));
                });
            } catch (const std::exception& e) {
                std::fprintf(stderr, "kardo_screenshots: %s: %s\n", qPrintable(j.nome), e.what());
            }
            if (!gravada) ++falhas;
        }
    } catch (const std::exception& e) {
        // Reached when the setup before the loop throws, which leaves no window taken.
        std::fprintf(stderr, "kardo_screenshots: %s\n", e.what());
        ++falhas;
    }
    // The library was given this connection by DBSync, so it is shut down before the connection is
    // closed.
    kardo::LibExit();
    PQfinish(conexao);
    return falhas == 0 ? 0 : 1;
}
