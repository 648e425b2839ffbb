// The stand-in for the host application: it owns the QApplication, the login and the main
// window, loads a module with dlopen and drives its entry points.
#include "host_session.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <cstdio>
#include <dlfcn.h>
#include <exception>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using EntryFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

struct Module {
    void* handle = nullptr;
    DBSyncFn dbSync = nullptr;
    EntryFn entry = nullptr;
    LibExitFn libExit = nullptr;
};

Module loadModule(const QString& path, const QString& entryName)
{
    Module m;
    m.handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m.handle) throw std::runtime_error(std::string("Módulo não carregado: ") + dlerror());
    m.dbSync = reinterpret_cast<DBSyncFn>(dlsym(m.handle, "DBSync"));
    m.entry = reinterpret_cast<EntryFn>(dlsym(m.handle, entryName.toLatin1().constData()));
    m.libExit = reinterpret_cast<LibExitFn>(dlsym(m.handle, "LibExit"));
    if (!m.dbSync || !m.entry || !m.libExit) throw std::runtime_error("O módulo não exporta DBSync, LibExit e " + entryName.toStdString());
    return m;
}

void report(const std::exception& e, bool gui)
{
    std::fprintf(stderr, "kardo_host: %s\n", e.what());
    if (gui) QMessageBox::critical(nullptr, QStringLiteral("Kardo"), QString::fromUtf8(e.what()));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kardo_host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loads a Kardo module and opens its function."));
    parser.addHelpOption();
    const QCommandLineOption moduleOpt(QStringLiteral("module"), QStringLiteral("Path of the module library."), QStringLiteral("path"));
    const QCommandLineOption entryOpt(QStringLiteral("entry"), QStringLiteral("Entry point of the module's function."),
                                      QStringLiteral("name"), QStringLiteral("Ex_F_ApuracaoIcmsIPI"));
    const QCommandLineOption captionOpt(QStringLiteral("caption"), QStringLiteral("Menu caption of the function."),
                                        QStringLiteral("text"), QStringLiteral("Apuração ICMS e IPI"));
    const QCommandLineOption screenOpt(QStringLiteral("screen"), QStringLiteral("Screen name of the function's permissions."),
                                       QStringLiteral("name"), QStringLiteral("F_ApuracaoIcmsIPI"));
    const QCommandLineOption nonModalOpt(QStringLiteral("non-modal"), QStringLiteral("Open the function without a modal loop."));
    const QCommandLineOption languageOpt(QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                         QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption openOpt(QStringLiteral("open"), QStringLiteral("Open the function at start."));
    const QCommandLineOption checkOpt(QStringLiteral("check"),
                                      QStringLiteral("Load, hand over the connection, unload and report, without windows."));
    const QCommandLineOption skipExitOpt(QStringLiteral("skip-libexit"), QStringLiteral("Unload without calling LibExit."));
    parser.addOptions({moduleOpt, entryOpt, captionOpt, screenOpt, nonModalOpt, languageOpt, openOpt, checkOpt, skipExitOpt});
    parser.process(app);

    const bool check = parser.isSet(checkOpt);
    const QString modulePath = QFileInfo(parser.value(moduleOpt)).absoluteFilePath();
    if (parser.value(moduleOpt).isEmpty()) {
        std::fprintf(stderr, "kardo_host: --module is required\n");
        return 2;
    }

    PGconn* conn = nullptr;
    Module module;
    try {
        conn = kardo::host::login(kardo::host::readLoginSettings(QCoreApplication::applicationDirPath()));
        kardo::host::writeSessionRows(conn, kardo::host::sessionParameters(conn, parser.value(languageOpt).toInt()));
        module = loadModule(modulePath, parser.value(entryOpt));
        module.dbSync(nullptr, conn, nullptr);
    } catch (const std::exception& e) {
        report(e, !check);
        if (conn) PQfinish(conn);
        return 1;
    }

    int rc = 0;
    const bool modal = !parser.isSet(nonModalOpt);
    if (check) {
        std::printf("backend pid: %d\nsession rows left: %d\n", PQbackendPID(conn), kardo::host::countSessionRows(conn));
    } else {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Kardo"));
        auto* label = new QLabel(QStringLiteral("Módulo: %1").arg(QFileInfo(modulePath).fileName()));
        label->setMargin(24);
        window.setCentralWidget(label);
        QAction* open = window.menuBar()->addMenu(QStringLiteral("&Fiscal"))->addAction(parser.value(captionOpt));
        QObject::connect(open, &QAction::triggered, [&] {
            try {
                kardo::host::setScreen(conn, parser.value(screenOpt));
                module.entry(nullptr, modal ? 1 : 0);
            } catch (const std::exception& e) {
                report(e, true);
            }
        });
        window.resize(640, 360);
        window.show();
        if (parser.isSet(openOpt)) QMetaObject::invokeMethod(open, &QAction::trigger, Qt::QueuedConnection);
        rc = app.exec();
    }

    if (!parser.isSet(skipExitOpt)) module.libExit();
    dlclose(module.handle);
    PQfinish(conn);
    return rc;
}
