#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QToolButton>
#include <dlfcn.h>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using EntryFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

class ModuleLoad : public kardo::test::DatabaseTest {
protected:
    void sessionRows(int language = 3)
    {
        exec(QStringLiteral("INSERT INTO kardo.kardo_session (name, c_value, n_value) VALUES "
                            "('*BDE*SERVER NAME', 'localhost', 1), ('*BDE*LANGUAGE', '%1', 2)")
                 .arg(language));
    }
    int rowsLeft() { return scalar("SELECT count(*) FROM kardo.kardo_session WHERE name LIKE '*BDE*%'").toInt(); }
};

TEST_F(ModuleLoad, ExportsOnlyItsEntryPointsAndAdoptsTheHostConnection)
{
    void* module = dlopen(MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(module, "DBSync"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(module, "LibExit"));
    ASSERT_TRUE(dbSync && libExit && dlsym(module, "Ex_F_ApuracaoIcmsIPI"));
    EXPECT_EQ(dlsym(module, "_ZN5kardo6DBSyncEP6pg_conn"), nullptr) << "the frame stays hidden";

    sessionRows();
    dbSync(nullptr, db().handle(), nullptr);
    // The session rows are private to a server session: only the host's own backend could
    // have read and deleted them.
    EXPECT_EQ(rowsLeft(), 0);
    libExit();
    EXPECT_EQ(dlclose(module), 0);
    EXPECT_EQ(scalar("SELECT 1"), "1") << "the host's connection outlives the module";
}

QWidget* janelaAberta(const char* nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(nome) && w->isVisible()) return w;
    return nullptr;
}

class ModuleWindow : public ModuleLoad {
protected:
    void SetUp() override
    {
        ModuleLoad::SetUp();
        module = dlopen(MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        reinterpret_cast<DBSyncFn>(dlsym(module, "DBSync"))(nullptr, db().handle(), nullptr);
        entry = reinterpret_cast<EntryFn>(dlsym(module, "Ex_F_ApuracaoIcmsIPI"));
    }
    void unload()
    {
        reinterpret_cast<LibExitFn>(dlsym(module, "LibExit"))();
        EXPECT_EQ(dlclose(module), 0);
    }
    void* module = nullptr;
    EntryFn entry = nullptr;
};

// Modal: the call returns when the list closes, and the list is gone with it.
TEST_F(ModuleWindow, ModalListRunsItsOwnLoopAndIsFreed)
{
    QPointer<QWidget> vista;
    bool vistaModal = false;
    // Closed from the modal loop, once the list is up.
    QTimer espera;
    espera.setInterval(50);
    int tentativas = 0;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        vista = janelaAberta("F_ApuracaoIcmsIPI");
        if (vista && QApplication::activeModalWidget() == vista) {
            espera.stop();
            vistaModal = true;
            vista->close();
        } else if (++tentativas > 200) {
            espera.stop();
            ADD_FAILURE() << "the list did not open";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isModal()) w->close();
        }
    });
    espera.start();
    entry(nullptr, 1);
    EXPECT_TRUE(vistaModal) << "the list was shown modally";
    EXPECT_TRUE(vista.isNull()) << "the modal list is freed when it closes";
    unload();
}

// Not modal: the call returns with the list open; the unload takes it away.
TEST_F(ModuleWindow, NonModalListStaysUntilTheModuleIsUnloaded)
{
    entry(nullptr, 0);
    QPointer<QWidget> lista = janelaAberta("F_ApuracaoIcmsIPI");
    ASSERT_FALSE(lista.isNull());
    EXPECT_EQ(lista->windowTitle(), "Apuração ICMS e IPI");
    unload();
    EXPECT_TRUE(lista.isNull());
}

// Both modules in one host: each its own frame, connection hand-over, language and LibExit.
struct LoadedModule {
    void* handle = nullptr;
    EntryFn entry = nullptr;
    void unload()
    {
        reinterpret_cast<LibExitFn>(dlsym(handle, "LibExit"))();
        EXPECT_EQ(dlclose(handle), 0);
        handle = nullptr;
    }
};

QString caption(QWidget* window, const char* button)
{
    auto* b = window ? window->findChild<QToolButton*>(QLatin1String(button)) : nullptr;
    return b ? b->text() : QString();
}

TEST_F(ModuleLoad, TwoModulesRunSideBySideEachInItsOwnLanguage)
{
    exec("INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Empresa Um')");
    exec("INSERT INTO kardo_fis.parametro_livros (id_parametro_livro, codigo_empresa) VALUES (1, 1)");
    auto load = [&](const char* path, const char* entry, int language) {
        LoadedModule m;
        m.handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(m.handle, nullptr) << dlerror();
        if (!m.handle) return m;
        m.entry = reinterpret_cast<EntryFn>(dlsym(m.handle, entry));
        sessionRows(language);
        reinterpret_cast<DBSyncFn>(dlsym(m.handle, "DBSync"))(nullptr, db().handle(), nullptr);
        EXPECT_EQ(rowsLeft(), 0);
        return m;
    };
    LoadedModule apuracao = load(MODULE_PATH, "Ex_F_ApuracaoIcmsIPI", 1);
    LoadedModule parametros = load(MODULE2_PATH, "Ex_F_ParametroLivros", 3);
    ASSERT_TRUE(apuracao.entry && parametros.entry);
    EXPECT_EQ(dlsym(parametros.handle, "Ex_F_ApuracaoIcmsIPI"), nullptr);
    EXPECT_EQ(dlsym(parametros.handle, "_ZN5kardo6DBSyncEP6pg_conn"), nullptr) << "the frame stays hidden";

    apuracao.entry(nullptr, 0);
    parametros.entry(nullptr, 0);
    QPointer<QWidget> lista = janelaAberta("F_ApuracaoIcmsIPI");
    QPointer<QWidget> conjuntos = janelaAberta("F_ParametroLivros");
    ASSERT_TRUE(lista && conjuntos);
    EXPECT_EQ(lista->windowTitle(), "Apuração ICMS e IPI");
    EXPECT_EQ(caption(lista, "B_Novo"), "&Novo");
    EXPECT_EQ(conjuntos->windowTitle(), "Fiscal Book Parameters");
    EXPECT_EQ(caption(conjuntos, "B_Novo"), "&New");

    // The first module goes; the second keeps its windows, language and connection.
    apuracao.unload();
    EXPECT_TRUE(lista.isNull());
    ASSERT_FALSE(conjuntos.isNull());
    EXPECT_EQ(caption(conjuntos, "B_Novo"), "&New");
    conjuntos->close();
    parametros.entry(nullptr, 0);
    QWidget* outra = janelaAberta("F_ParametroLivros");
    ASSERT_NE(outra, nullptr);
    EXPECT_EQ(caption(outra, "B_Sair"), "E&xit");
    auto* grade = outra->findChild<QAbstractItemView*>();
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->model()->rowCount(), 1) << "the set of company 1, read on the module's connection";
    parametros.unload();
    EXPECT_TRUE(conjuntos.isNull());
    EXPECT_EQ(scalar("SELECT 1"), "1") << "the host's connection outlives both modules";
}

TEST(ModuleUnloadDeathTest, UnloadingWithoutLibExitIsRefused)
{
    EXPECT_DEATH(
        {
            void* module = dlopen(MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
            if (module) dlclose(module);
        },
        "Need call dxFinalize before free library!");
}

struct HostResult {
    QProcess::ExitStatus status;
    int code;
    QString out, err;
};

class HostRun : public ModuleLoad {
protected:
    HostResult run(const QStringList& extra)
    {
        const auto s = settings();
        QFile ini(dir.filePath("kardo_host.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[database]\nhost=%1\nport=%2\ndbname=%3\nuser=%4\n")
                      .arg(s.host, s.port, s.dbname, s.user)
                      .toUtf8());
        ini.close();
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("KARDO_HOST_INI", ini.fileName());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(HOST_PATH, QStringList{"--module", MODULE_PATH, "--check"} + extra);
        p.waitForFinished(60000);
        return {p.exitStatus(), p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QTemporaryDir dir;
};

TEST_F(HostRun, HostLoadsHandsOverAndUnloads)
{
    const HostResult r = run({"--language", "3"});
    EXPECT_EQ(r.status, QProcess::NormalExit) << r.err.toStdString();
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("session rows left: 0")) << r.out.toStdString();
}

TEST_F(HostRun, HostSkippingLibExitShowsTheRefusal)
{
    const HostResult r = run({"--skip-libexit"});
    EXPECT_EQ(r.status, QProcess::CrashExit);
    EXPECT_TRUE(r.err.contains("Need call dxFinalize before free library!")) << r.err.toStdString();
}

}  // namespace
