#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <dlfcn.h>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using LibExitFn = void (*)();

class ModuleLoad : public kardo::test::DatabaseTest {
protected:
    void sessionRows()
    {
        exec("INSERT INTO kardo.kardo_session (name, c_value, n_value) VALUES "
             "('*BDE*SERVER NAME', 'localhost', 1), ('*BDE*LANGUAGE', '3', 2)");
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
