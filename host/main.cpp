// The stand-in for the host application: it owns the QApplication, the login and the main
// window, loads a module with dlopen and drives its entry points.
#include "host_session.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <dlfcn.h>
#include <exception>
#include <vector>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using EntryFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();


// The functions the host knows, by the entry point a module exports.
struct Function {
    const char* entry;
    const char* caption;
    const char* screen;
};
constexpr Function knownFunctions[] = {
    {"Ex_F_ApuracaoIcmsIPI", "Apuração ICMS e IPI", "F_ApuracaoIcmsIPI"},
    {"Ex_F_ParametroLivros", "Parâmetros Livros Fiscais", "F_ParametroLivros"},
};

struct Module {
    QString path;
    void* handle = nullptr;
    DBSyncFn dbSync = nullptr;
    EntryFn entry = nullptr;
    LibExitFn libExit = nullptr;
    QString caption, screen;
};

// Loads a module; without an entry name, the first known function it exports is its function.
Module loadModule(const QString& path, const QString& entryName)
{
    Module m;
    m.path = path;
    m.handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m.handle) throw std::runtime_error(std::string("Módulo não carregado: ") + dlerror());
    m.dbSync = reinterpret_cast<DBSyncFn>(dlsym(m.handle, "DBSync"));
    m.libExit = reinterpret_cast<LibExitFn>(dlsym(m.handle, "LibExit"));
    QString entry = entryName;
    for (const Function& f : knownFunctions)
        if (entry.isEmpty() ? dlsym(m.handle, f.entry) != nullptr : entry == QLatin1String(f.entry)) {
            entry = QLatin1String(f.entry);
            m.caption = QString::fromUtf8(f.caption);
            m.screen = QLatin1String(f.screen);
            break;
        }
    if (!entry.isEmpty()) m.entry = reinterpret_cast<EntryFn>(dlsym(m.handle, entry.toLatin1().constData()));
    if (!m.dbSync || !m.entry || !m.libExit) {
        dlclose(m.handle);
        throw std::runtime_error("O módulo não exporta DBSync, LibExit e " +
                                 (entry.isEmpty() ? std::string("uma função conhecida") : entry.toStdString()));
    }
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
    const QCommandLineOption moduleOpt(QStringLiteral("module"),
                                       QStringLiteral("Path of a module library; repeat it to load several, each "
                                                      "with its own menu item."),
                                       QStringLiteral("path"));
    const QCommandLineOption entryOpt(QStringLiteral("entry"),
                                      QStringLiteral("Entry point of the first module's function (default: the one "
                                                     "it exports)."),
                                      QStringLiteral("name"));
    const QCommandLineOption captionOpt(QStringLiteral("caption"), QStringLiteral("Menu caption of the first module's function."),
                                        QStringLiteral("text"));
    const QCommandLineOption screenOpt(QStringLiteral("screen"),
                                       QStringLiteral("Screen name of the first module's permissions."), QStringLiteral("name"));
    const QCommandLineOption nonModalOpt(QStringLiteral("non-modal"), QStringLiteral("Open the function without a modal loop."));
    const QCommandLineOption languageOpt(QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                         QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption openOpt(QStringLiteral("open"), QStringLiteral("Open the first module's function at start."));
    const QCommandLineOption checkOpt(QStringLiteral("check"),
                                      QStringLiteral("Load, hand over the connection, unload and report, without windows."));
    const QCommandLineOption skipExitOpt(QStringLiteral("skip-libexit"), QStringLiteral("Unload without calling LibExit."));
    parser.addOptions({moduleOpt, entryOpt, captionOpt, screenOpt, nonModalOpt, languageOpt, openOpt, checkOpt, skipExitOpt});
    parser.process(app);

    // Qt's own dialogs and buttons in the language the modules are given (English is Qt's own).
    QTranslator qtTexts;
    const int language = parser.value(languageOpt).toInt();
    const QString qtFile = language == 2 ? QStringLiteral("qtbase_es") : language == 3 ? QString() : QStringLiteral("qtbase_pt_BR");
    if (!qtFile.isEmpty() && qtTexts.load(qtFile, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    const bool check = parser.isSet(checkOpt);
    const QStringList modulePaths = parser.values(moduleOpt);
    if (modulePaths.isEmpty()) {
        std::fprintf(stderr, "kardo_host: --module is required\n");
        return 2;
    }

    PGconn* conn = nullptr;
    std::vector<Module> modules;
    auto unload = [&](bool libExit) {
        for (auto m = modules.rbegin(); m != modules.rend(); ++m) {
            if (libExit) m->libExit();
            dlclose(m->handle);
        }
        modules.clear();
    };
    try {
        conn = kardo::host::login(kardo::host::readLoginSettings(QCoreApplication::applicationDirPath()));
        for (const QString& path : modulePaths) {
            const bool first = modules.empty();
            Module m = loadModule(QFileInfo(path).absoluteFilePath(), first ? parser.value(entryOpt) : QString());
            if (first && parser.isSet(captionOpt)) m.caption = parser.value(captionOpt);
            if (first && parser.isSet(screenOpt)) m.screen = parser.value(screenOpt);
            // Each module reads and deletes the session rows written for it.
            kardo::host::writeSessionRows(conn, kardo::host::sessionParameters(conn, parser.value(languageOpt).toInt()));
            m.dbSync(nullptr, conn, nullptr);
            modules.push_back(m);
        }
    } catch (const std::exception& e) {
        report(e, !check);
        unload(true);
        if (conn) PQfinish(conn);
        return 1;
    }

    int rc = 0;
    const bool modal = !parser.isSet(nonModalOpt);
    if (check) {
        std::printf("backend pid: %d\nsession rows left: %d\n", PQbackendPID(conn), kardo::host::countSessionRows(conn));
        for (const Module& m : modules) std::printf("module: %s\n", QFileInfo(m.path).fileName().toUtf8().constData());
    } else {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Kardo"));
        QStringList names;
        for (const Module& m : modules) names << QFileInfo(m.path).fileName();
        auto* label = new QLabel(QStringLiteral("Módulos: %1").arg(names.join(QStringLiteral(", "))));
        label->setMargin(24);
        window.setCentralWidget(label);
        QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Fiscal"));
        QAction* first = nullptr;
        for (const Module& m : modules) {
            QAction* open = menu->addAction(m.caption.isEmpty() ? QFileInfo(m.path).fileName() : m.caption);
            if (!first) first = open;
            QObject::connect(open, &QAction::triggered, [&, m] {
                try {
                    kardo::host::setScreen(conn, m.screen);
                    m.entry(nullptr, modal ? 1 : 0);
                } catch (const std::exception& e) {
                    report(e, true);
                }
            });
        }
        window.resize(640, 360);
        window.show();
        if (parser.isSet(openOpt)) QMetaObject::invokeMethod(first, &QAction::trigger, Qt::QueuedConnection);
        rc = app.exec();
    }

    unload(!parser.isSet(skipExitOpt));
    PQfinish(conn);
    return rc;
}
