#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_Erro.h"
#include "frame/U_PesquisaGlobal.h"
#include "frame/U_PesquisaGlobal2.h"
#include "frame/U_PesquisaGlobal5.h"
#include "frame/U_PesquisaGlobal5Report.h"
#include "platform/core/clock.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/grid_pack.h"
#include "platform/ui/message_box.h"
#include "support/db_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

// A stand-in main window that records being shown and closes itself.
class JanelaTeste : public QWidget {
public:
    int exibicoes = 0;

protected:
    void showEvent(QShowEvent*) override
    {
        ++exibicoes;
        QTimer::singleShot(0, this, &QWidget::close);
    }
};

class Lifecycle : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        kardo::InicializaBiblioteca();
        kardo::ui::setMessageResponder([this](const kardo::ui::MessageRequest& r) {
            messages << r.text;
            return kardo::ui::Ok;
        });
    }
    void TearDown() override
    {
        kardo::ui::setMessageResponder({});
        kardo::setRelogioLocal({});
        if (kardo::DataModule_Library) kardo::LibExit();
        DatabaseTest::TearDown();
    }
    void sessionRow(const QString& name, const QString& value, int order, kardo::db::Database* on = nullptr)
    {
        kardo::db::Query q(on ? *on : db());
        q.setSql("INSERT INTO kardo.kardo_session (name, c_value, n_value) VALUES (:name, :value, :ordem)");
        q.paramByName("name").setAsString(name);
        q.paramByName("value").setAsString(value);
        q.paramByName("ordem").setAsInteger(order);
        q.execSql();
    }
    kardo::db::Database& moduleDb() { return kardo::DataModule_Library->Database1; }
    QStringList messages;
};

TEST_F(Lifecycle, SessionRowsBecomeParametersInOrderAndAreDeleted)
{
    sessionRow("*BDE*USER NAME", "fiscal", 2);
    sessionRow("*BDE*SERVER NAME", "ABC", 1);
    sessionRow("*BDE*LANGUAGE", "3", 3);
    sessionRow("OUTRO", "fica", 4);
    auto other = openSecondSession();
    sessionRow("*BDE*SERVER NAME", "de outro usuário", 1, other.get());

    kardo::DBSync(db().handle());

    EXPECT_EQ(moduleDb().params(), (QStringList{"SERVER NAME=ABC", "USER NAME=fiscal", "LANGUAGE=3"}));
    EXPECT_EQ(moduleDb().backendPid(), db().backendPid());
    EXPECT_EQ(kardo::DataModule_Library->siLangDispatcher_Main.activeLanguage(), 3);
    EXPECT_EQ(scalar("SELECT string_agg(name, ',') FROM kardo.kardo_session"), "OUTRO");
    kardo::db::Query q(*other);
    q.setSql("SELECT count(*) FROM kardo.kardo_session WHERE name LIKE '*BDE*%'");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1) << "another session's rows are not the module's";
}

TEST_F(Lifecycle, PrefixIsRemovedWhereverItStands)
{
    kardo::db::Database& d = db();
    sessionRow("*BDE*A*BDE*B", "x", 1);
    sessionRow("*bde*C", "y", 2);
    EXPECT_EQ(kardo::LeParametrosSessao(d), "AB=x\r\n");
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo.kardo_session"), "1") << "the pattern is case-sensitive";
}

struct LanguageCase {
    const char* value;  // nullptr: no row
    int expected;
};

class LanguageChoice : public Lifecycle, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoice, LanguageParameterSelectsTheDispatcherLanguage)
{
    kardo::DataModule_Library->siLangDispatcher_Main.setActiveLanguage(2);
    if (GetParam().value) sessionRow("*BDE*LANGUAGE", GetParam().value, 1);
    kardo::DBSync(db().handle());
    EXPECT_EQ(kardo::DataModule_Library->siLangDispatcher_Main.activeLanguage(), GetParam().expected);
    if (!GetParam().value) {
        EXPECT_TRUE(moduleDb().params().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, LanguageChoice,
                         ::testing::Values(LanguageCase{nullptr, 1}, LanguageCase{"3", 3}, LanguageCase{"2", 2},
                                           LanguageCase{"abc", 1}, LanguageCase{"", 1}, LanguageCase{"9", 1}));

struct ClockCase {
    qint64 localMinusServerSecs;
    bool diverge;
};

class ClockTolerance : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTolerance, ThreeHoursEitherWay)
{
    const QDateTime servidor(QDate(2024, 3, 1), QTime(12, 0));
    EXPECT_EQ(kardo::RelogiosDivergem(servidor, servidor.addSecs(GetParam().localMinusServerSecs)), GetParam().diverge);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ClockTolerance,
                         ::testing::Values(ClockCase{0, false}, ClockCase{10800, false}, ClockCase{-10800, false},
                                           ClockCase{10801, true}, ClockCase{-10801, true}, ClockCase{86400, true}));

TEST_F(Lifecycle, ModalWindowIsShownWhenClocksAgreeAndFreedAfterwards)
{
    kardo::DBSync(db().handle());
    auto* janela = new JanelaTeste;
    QPointer<QWidget> vigia(janela);
    bool globalLimpo = false;
    kardo::ExibeFormularioPrincipal(janela, true, [&] { globalLimpo = true; });
    EXPECT_TRUE(vigia.isNull());
    EXPECT_TRUE(globalLimpo);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Lifecycle, ModalWindowRefusedWhenClocksDiffer)
{
    kardo::DBSync(db().handle());
    kardo::setRelogioLocal([] { return QDateTime::currentDateTime().addDays(1); });
    auto* janela = new JanelaTeste;
    QPointer<JanelaTeste> vigia(janela);
    int exibicoes = -1;
    kardo::ExibeFormularioPrincipal(janela, true, [&] { exibicoes = vigia ? vigia->exibicoes : -1; });
    EXPECT_EQ(exibicoes, 0);
    EXPECT_TRUE(vigia.isNull());
    EXPECT_EQ(messages, QStringList{"Data/hora do servidor é muito diferente do computador local."});
}

TEST_F(Lifecycle, NonModalWindowShowsWithoutClockCheckAndStaysWithTheApplication)
{
    kardo::DBSync(db().handle());
    kardo::setRelogioLocal([] { return QDateTime::currentDateTime().addDays(1); });
    auto* janela = new JanelaTeste;
    QPointer<JanelaTeste> vigia(janela);
    kardo::ExibeFormularioPrincipal(janela, false, {});
    ASSERT_FALSE(vigia.isNull());
    EXPECT_EQ(vigia->exibicoes, 1);
    EXPECT_TRUE(messages.isEmpty());
    // It goes with the application object when the module is unloaded.
    kardo::LibExit();
    ASSERT_FALSE(vigia.isNull());
    kardo::ui::ModuleApplication::instance().destroy();
    EXPECT_TRUE(vigia.isNull());
}

TEST_F(Lifecycle, ServerTimeFailureRaisesBeforeShowing)
{
    kardo::DBSync(db().handle());
    moduleDb().detachHandle();
    db().close();
    auto* janela = new JanelaTeste;
    EXPECT_THROW(kardo::ExibeFormularioPrincipal(janela, true, {}), kardo::Error);
    EXPECT_EQ(janela->exibicoes, 0);
    delete janela;
}

TEST_F(Lifecycle, DBSyncInstallsTheErrorWindowAsTheExceptionHandler)
{
    ASSERT_NE(kardo::F_Erro, nullptr);
    EXPECT_FALSE(kardo::F_Erro->isVisible());
    // Before DBSync the plain box shows failures.
    kardo::ui::guard([] { throw kardo::Error("antes"); });
    EXPECT_EQ(messages, QStringList{"antes"});

    kardo::DBSync(db().handle());
    QString shown;
    QTimer::singleShot(0, [&] {
        if (kardo::F_Erro->isVisible()) shown = kardo::F_Erro->Memo1->toPlainText();
        kardo::F_Erro->close();
    });
    kardo::ui::guard([] { kardo::db::Query q; q.setSql("SELECT 1 / 0"); q.open(); });
    EXPECT_EQ(shown, "Divisão por zero.");
    EXPECT_EQ(kardo::F_Erro->sMensagemTecnica, "division by zero");
    EXPECT_EQ(messages, QStringList{"antes"});
    kardo::ui::guard([] { kardo::abortSilently(); });
    EXPECT_FALSE(kardo::F_Erro->isVisible());
}

TEST_F(Lifecycle, LibExitFreesTheSharedObjectsAndShutsTheGridLayerDown)
{
    kardo::DBSync(db().handle());
    QPointer<QObject> modulo(kardo::DataModule_Library);
    QPointer<QWidget> erro(kardo::F_Erro);
    QPointer<QWidget> pesquisa(kardo::F_PesquisaGlobal);
    QPointer<QWidget> pesquisa2(kardo::F_PesquisaGlobal2);
    QPointer<QWidget> pesquisa5(kardo::F_PesquisaGlobal5);
    QPointer<QWidget> relatorio(kardo::F_PesquisaGlobal5Report);
    for (QWidget* w : {erro.data(), pesquisa.data(), pesquisa2.data(), pesquisa5.data(), relatorio.data()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isVisible()) << "created hidden";
    }
    EXPECT_TRUE(kardo::ui::gridPackActive());
    kardo::LibExit();
    EXPECT_EQ(kardo::DataModule_Library, nullptr);
    EXPECT_TRUE(modulo.isNull());
    EXPECT_EQ(kardo::F_Erro, nullptr);
    EXPECT_TRUE(erro.isNull());
    EXPECT_EQ(kardo::F_PesquisaGlobal, nullptr);
    EXPECT_TRUE(pesquisa.isNull());
    EXPECT_EQ(kardo::F_PesquisaGlobal2, nullptr);
    EXPECT_TRUE(pesquisa2.isNull());
    EXPECT_EQ(kardo::F_PesquisaGlobal5, nullptr);
    EXPECT_TRUE(pesquisa5.isNull());
    EXPECT_FALSE(kardo::ui::gridPackActive());
    // The report search stays with the application object until the module unloads.
    ASSERT_FALSE(relatorio.isNull());
    EXPECT_EQ(kardo::F_PesquisaGlobal5Report, relatorio.data());
    kardo::ui::ModuleApplication::instance().destroy();
    EXPECT_TRUE(relatorio.isNull());
    EXPECT_EQ(kardo::F_PesquisaGlobal5Report, nullptr);
    // The host's connection survives the module.
    EXPECT_EQ(scalar("SELECT 1"), "1");
}

// One test for the whole table: the file sits beside the test program, which parallel test
// processes share.
TEST(GridTranslationFile, LoadedFromTheHostDirectoryWithTheSecondLanguageClampedOrBuiltIn)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("traducaodevexpress.ini");
    struct Case {
        const char* file;  // nullptr: no file
        bool active;
        const char* text;
    } cases[] = {
        {"[Portuguese]\nGroupByBox=Arraste uma coluna aqui\n[English]\nGroupByBox=Drag a column here\n", true,
         "Drag a column here"},
        {"[Portuguese]\nGroupByBox=Arraste uma coluna aqui\n", true, "Arraste uma coluna aqui"},
        {nullptr, false, "built-in"},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        if (c.file) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        kardo::InicializaBiblioteca();
        const auto& localizer = kardo::DataModule_Library->cxLocalizer;
        EXPECT_EQ(localizer.active(), c.active) << c.text;
        EXPECT_EQ(localizer.text("GroupByBox", "built-in"), c.text);
        if (c.active) {
            EXPECT_EQ(kardo::ui::activeGridLocalizer(), &localizer);
        }
        kardo::LibExit();
    }
    QFile::remove(path);
}

}  // namespace

namespace {

class OwnConnection : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        qputenv("KARDO_MODULE_INI", dir.filePath("kardo_modulo.ini").toLocal8Bit());
        // An old configuration may still name a role password: it is ignored.
        QFile f(dir.filePath("kardo_modulo.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Conexao]\nSenhaPapel=senha-antiga-123\n");
        f.close();
        exec("INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Sete')");
        kardo::InicializaBiblioteca();
    }
    void TearDown() override
    {
        kardo::LibExit();
        qunsetenv("KARDO_MODULE_INI");
        DatabaseTest::TearDown();
    }
    QTemporaryDir dir;
};

TEST_F(OwnConnection, AfterConnectEnablesTheRoleByMembershipAndTheDefaultCompany)
{
    auto& own = kardo::DataModule_Library->Database1;
    QStringList params = own.params();
    params.replaceInStrings(QRegularExpression("^DEFAULT COMPANY=.*"), "DEFAULT COMPANY=7");
    own.setParams(params);
    own.open(clerkSettings());
    kardo::db::Query q(own);
    q.setSql("SELECT current_user AS papel, session_user AS login, pkg_kardo.get_empresa() AS empresa");
    q.open();
    EXPECT_EQ(q.fieldByName("papel").asString(), "kardo_user");
    EXPECT_EQ(q.fieldByName("login").asString(), clerkSettings().user);
    EXPECT_EQ(q.fieldByName("empresa").asInteger(), 7);
}

TEST_F(OwnConnection, ALoginOutsideTheRoleIsRefused)
{
    const QString login = QStringLiteral("t_fora_%1").arg(databaseName().mid(2, 12));
    const QString senha = QStringLiteral("fora-%1").arg(databaseName().right(12));
    kardo::test::execAdmin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(login, senha));
    auto s = clerkSettings();
    s.user = login;
    s.password = senha;
    QString mensagem;
    try {
        kardo::DataModule_Library->Database1.open(s);
    } catch (const kardo::Error& e) {
        mensagem = e.message();
    }
    kardo::test::execAdmin(QStringLiteral("DROP ROLE %1").arg(login));
    EXPECT_EQ(mensagem, QStringLiteral("O usuário %1 não é membro do papel KARDO_USER.").arg(login.toUpper()));
    EXPECT_FALSE(kardo::DataModule_Library->Database1.connected());
}

}  // namespace
