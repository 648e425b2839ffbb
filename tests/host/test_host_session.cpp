// The host's login handed over to the module: the login is the identity, no secret reaches
// the server's log, and a connection lost during a run comes back whole on the host's handle.
#include "host_session.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/janela_modal.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using kardo::db::Database;
using kardo::db::Query;
namespace ui = kardo::ui;
using Detalhe = TF_ApuracaoIcmsIPIDetalhe;

namespace {

// What an old configuration still names as the role password.
const QString SenhaAntiga = QStringLiteral("Papel#Antigo-7731");
// The demo's open month 11/2026 of company 1 (id 3) was last run then.
const QString UltimaApuracao = QStringLiteral("2026-12-05 10:15:37");

// The clerk logs in through the host, which hands its handle to the module; "Data_Base" is the
// module's connection alone.
class SessaoDoHost : public kardo::test::ClerkDemoDatabaseTest {
protected:
    QString alias() const override { return QStringLiteral("Escriturario"); }

    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        const QString ini = dir_.filePath("kardo_modulo.ini");
        QSettings(ini, QSettings::IniFormat).setValue("Conexao/SenhaPapel", SenhaAntiga);
        qputenv("KARDO_MODULE_INI", ini.toLocal8Bit());
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
        });
    }
    void TearDown() override
    {
        delete lista_.data();
        F_ApuracaoIcmsIPI = nullptr;
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        if (kardo::DataModule_Library) kardo::LibExit();
        if (conn_) PQfinish(conn_);
        qunsetenv("KARDO_MODULE_INI");
        ClerkDemoDatabaseTest::TearDown();
    }

    // The host's start: its login (password from PGPASSWORD), the session rows, the module's
    // load and hand-over, the function's screen.
    void entra()
    {
        const auto s = clerkSettings();
        const QByteArray senhaAdministrador = qgetenv("PGPASSWORD");
        qputenv("PGPASSWORD", s.password.toUtf8());
        try {
            conn_ = kardo::host::login({s.host, s.port, s.dbname, s.user});
        } catch (...) {
            qputenv("PGPASSWORD", senhaAdministrador);
            throw;
        }
        qputenv("PGPASSWORD", senhaAdministrador);
        kardo::host::writeSessionRows(conn_, kardo::host::sessionParameters(conn_, 1));
        kardo::InicializaBiblioteca();
        kardo::DBSync(conn_);
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        kardo::host::setScreen(conn_, QStringLiteral("F_ApuracaoIcmsIPI"));
    }
    Database& modulo() { return kardo::DataModule_Library->Database1; }

    // The session as the module works in it.
    QString sessao()
    {
        Query q(modulo());
        q.setSql("SELECT concat_ws('|', current_user, pkg_kardo.get_empresa(), pkg_kardo.get_tela(), "
                 "current_setting('TimeZone'), current_setting('DateStyle'), current_setting('lock_timeout'), "
                 "current_setting('client_encoding'))");
        q.open();
        return q.field(0).asString();
    }

    // The list opened as the function's entry opens it (not modal), then the assessment window
    // on a stored assessment of company 1, as "&Altera" opens it.
    void altera(int id, const std::function<void(Detalhe&)>& passos)
    {
        delete lista_.data();
        lista_ = F_ApuracaoIcmsIPI = new TF_ApuracaoIcmsIPI();
        ui::ModuleApplication::instance().ownWindow(lista_);
        kardo::ExibeFormularioPrincipal(lista_, false, {});
        Query& t = *lista_->MainTable;
        for (t.first(); !t.eof() && t.fieldByName("ID_APURACAO_ICMS").asInteger() != id; t.next()) {
        }
        ASSERT_FALSE(t.eof()) << "assessment " << id << " is not listed";
        bool rodou = false;
        kardo::test::enquantoModal([&] {
            rodou = true;
            passos(*F_ApuracaoIcmsIPIDetalhe);
            if (F_ApuracaoIcmsIPIDetalhe->isVisible()) F_ApuracaoIcmsIPIDetalhe->B_Sair->click();
        });
        lista_->B_Altera->click();
        EXPECT_TRUE(rodou) << "the window was not shown";
    }
    QString apuracao(const char* colunas)
    {
        return scalar(QStringLiteral("SELECT concat_ws('|', %1) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3")
                          .arg(QLatin1String(colunas)));
    }
    QString carimboDeHoje() { return sessionUser() + QLatin1Char('|') + scalar("SELECT current_date::text"); }

    PGconn* conn_ = nullptr;
    QTemporaryDir dir_;
    QPointer<TF_ApuracaoIcmsIPI> lista_;
    QStringList mensagens, erros;
};

TEST_F(SessaoDoHost, NoSecretReachesTheServerLogOfALoginAndARun)
{
    const QString arquivo = scalar("SELECT pg_current_logfile()");
    ASSERT_FALSE(arquivo.isEmpty()) << "the test cluster writes no log file of its own (scripts/test starts it "
                                       "with logging_collector)";
    exec(QStringLiteral("ALTER DATABASE %1 SET log_statement = 'all'").arg(databaseName()));
    entra();
    EXPECT_EQ(sessao().section('|', 0, 0), "kardo_user");
    altera(3, [](Detalhe& d) { d.btnApurar->click(); });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(apuracao("usuario_apuracao, data_apuracao::date"), carimboDeHoje());

    // A connection of the module's own, under the old configuration: the role by membership,
    // the password it names ignored.
    modulo().close();
    modulo().open(clerkSettings());
    EXPECT_EQ(sessao().section('|', 0, 1), "kardo_user|1");

    const QString log = scalar(QStringLiteral("SELECT pg_read_file('%1')").arg(arquivo));
    EXPECT_TRUE(log.contains(QStringLiteral("@%1 LOG:  statement: SET ROLE kardo_user").arg(databaseName())))
        << "the statements of the session are logged";
    EXPECT_TRUE(log.contains("apurar_credito_presumido"));
    EXPECT_FALSE(log.contains(SenhaAntiga));
    EXPECT_FALSE(log.contains(clerkSettings().password));
}

// A step that loses its connection midway through the call, once.
const char* const QuedaNoIcmsST = R"SQL(
CREATE SEQUENCE public.teste_quedas;
CREATE FUNCTION public.teste_derruba_sessao() RETURNS void LANGUAGE plpgsql SECURITY DEFINER AS $$
BEGIN
  PERFORM pg_terminate_backend(pg_backend_pid());
  PERFORM pg_sleep(10);
END $$;
ALTER FUNCTION pkg_apuracao_icms_st.apurar_icms_st(numeric) RENAME TO apurar_icms_st_sem_queda;
CREATE FUNCTION pkg_apuracao_icms_st.apurar_icms_st(p_id_apuracao_icms numeric) RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  IF nextval('public.teste_quedas') = 1 THEN PERFORM public.teste_derruba_sessao(); END IF;
  PERFORM pkg_apuracao_icms_st.apurar_icms_st_sem_queda(p_id_apuracao_icms);
END $$;
)SQL";

TEST_F(SessaoDoHost, ARunKilledMidwayLeavesThePreviousStampAndTheNextRunWorks)
{
    exec(QString::fromUtf8(QuedaNoIcmsST));
    entra();
    kardo::DataModule_Library->SetEmpresa(1);
    altera(3, [&](Detalhe& d) {
        const QString antes = sessao();
        ASSERT_TRUE(antes.startsWith("kardo_user|1|F_ApuracaoIcmsIPI|")) << antes.toStdString();
        const int pid = modulo().backendPid();
        d.btnApurar->click();
        ASSERT_EQ(erros, QStringList{Database::connectionLostMessage(true)});
        EXPECT_EQ(d.MainTable->state(), Query::State::Edit);
        // FEEF to FUNDEINFRA and the IPI row stay; ST, DIFAL and the presumed credit never ran.
        EXPECT_EQ(apuracao("data_apuracao"), UltimaApuracao);
        EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = 3"), "0");
        EXPECT_EQ(scalar("SELECT data_apuracao::date::text FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = 3"),
                  scalar("SELECT current_date::text"));

        EXPECT_EQ(sessao(), antes) << "role, company, screen and settings are back";
        EXPECT_NE(modulo().backendPid(), pid);
        EXPECT_EQ(modulo().handle(), conn_) << "on the host's own handle";
        erros.clear();
        d.btnApurar->click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(apuracao("usuario_apuracao, data_apuracao::date"), carimboDeHoje());
    EXPECT_NE(scalar("SELECT count(*) FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = 3"), "0");
}

// Lost while no window is open: the host's next statement meets the loss first and reconnects;
// the module sets its own part up again on its first statement.
TEST_F(SessaoDoHost, AConnectionTheHostReconnectsComesBackWholeForTheModule)
{
    entra();
    kardo::DataModule_Library->SetEmpresa(1);
    const QString antes = sessao();
    ASSERT_TRUE(antes.startsWith("kardo_user|1|F_ApuracaoIcmsIPI|")) << antes.toStdString();
    exec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(PQbackendPID(conn_)));
    kardo::host::setScreen(conn_, QStringLiteral("F_ApuracaoIcmsIPI"));
    EXPECT_EQ(sessao(), antes);
    altera(3, [](Detalhe& d) { d.btnApurar->click(); });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(apuracao("usuario_apuracao, data_apuracao::date"), carimboDeHoje());
}

}  // namespace
