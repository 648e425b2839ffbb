// The clerk's session against the server's guards, two sessions at once and a lost connection.
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_KARDO.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "support/db_fixture.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

using kardo::db::Database;
using kardo::db::DatabaseError;
using kardo::db::Query;

namespace {

// The message of what fn throws; empty when it throws nothing.
template <typename Fn>
QString erroDe(Fn&& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

const QString Fechada = QStringLiteral("Operação não permitida! A apuração está fechada.");

class ServidorComoEscriturario : public kardo::test::ClerkDemoDatabaseTest {
protected:
    QString comoEscriturario(const QString& sql) { return erroDe([&] { db().execDirect(sql); }); }
};

TEST_F(ServidorComoEscriturario, APeriodClosedCannotBeRewrittenByPlainSql)
{
    // 10/2026 (id 2) is closed in the demo, with an entry, its IPI row and IPI entry.
    const struct {
        const char* caso;
        const char* sql;
    } casos[] = {
        {"totals", "UPDATE kardo_fis.apuracao_icms SET total_debito = 1 WHERE id_apuracao_icms = 2"},
        {"forged close transaction",
         "UPDATE kardo_fis.apuracao_icms SET transacao_fechamento = pg_current_xact_id(), total_debito = 1 "
         "WHERE id_apuracao_icms = 2"},
        {"reopen with a change", "UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL, "
                                 "total_debito = 1 WHERE id_apuracao_icms = 2"},
        {"delete", "DELETE FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2"},
        {"entry", "UPDATE kardo_fis.apuracao_icms_item SET valor = valor + 1 WHERE id_apuracao_icms_item = 2"},
        {"new entry", "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, "
                      "id_historico_icms, valor, origem) VALUES (9001, 2, 4, 1, 'M')"},
        {"entry moved into it", "UPDATE kardo_fis.apuracao_icms_item SET id_apuracao_icms = 2 "
                                "WHERE id_apuracao_icms_item = 4"},
        {"IPI summary", "UPDATE kardo_fis.apuracao_ipi SET total_debito = 0 WHERE id_apuracao_ipi = 2"},
        {"IPI entry", "DELETE FROM kardo_fis.apuracao_ipi_item WHERE id_apuracao_ipi_item = 2"},
        {"partial link", "INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, "
                         "id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (9001, 3, 2)"},
    };
    const QString antes = scalar("SELECT md5(string_agg(t::text, ',' ORDER BY t::text)) FROM ("
                                 "SELECT a::text FROM kardo_fis.apuracao_icms a UNION ALL "
                                 "SELECT i::text FROM kardo_fis.apuracao_icms_item i UNION ALL "
                                 "SELECT p::text FROM kardo_fis.apuracao_ipi p UNION ALL "
                                 "SELECT r::text FROM kardo_fis.relacionamento_apuracao_icms r) t");
    for (const auto& c : casos) EXPECT_EQ(comoEscriturario(QString::fromUtf8(c.sql)), Fechada) << c.caso;
    EXPECT_EQ(scalar("SELECT md5(string_agg(t::text, ',' ORDER BY t::text)) FROM ("
                     "SELECT a::text FROM kardo_fis.apuracao_icms a UNION ALL "
                     "SELECT i::text FROM kardo_fis.apuracao_icms_item i UNION ALL "
                     "SELECT p::text FROM kardo_fis.apuracao_ipi p UNION ALL "
                     "SELECT r::text FROM kardo_fis.relacionamento_apuracao_icms r) t"),
              antes);
}

TEST_F(ServidorComoEscriturario, WhatAClosedPeriodStillTakes)
{
    // The file runs' settings, their stamps and file through the server, and a save that changes nothing.
    EXPECT_EQ(comoEscriturario("UPDATE kardo_fis.apuracao_icms SET codigo_conta_contabil = 7, tipo_declaracao_dief = '1' "
                               "WHERE id_apuracao_icms = 2"),
              QString());
    EXPECT_EQ(comoEscriturario("SELECT kardo_fis.grava_arquivo_gerado(2, 'EFD', '\\x7c30303030'::bytea)"), QString());
    EXPECT_EQ(comoEscriturario("UPDATE kardo_fis.apuracao_icms SET total_debito = total_debito WHERE id_apuracao_icms = 2"),
              QString());
    // The reopen follows the reopen rules: not while a later period is closed.
    EXPECT_EQ(comoEscriturario("UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL "
                               "WHERE id_apuracao_icms = 1"),
              "Operação não permitida! Existem períodos de apuração posterior ao atual já fechados.");
    exec("UPDATE kardo_fis.apuracao_icms SET data_inicial = '2011-10-01', data_final = '2011-10-31' "
         "WHERE id_apuracao_icms = 2");
    EXPECT_EQ(comoEscriturario("UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL "
                               "WHERE id_apuracao_icms = 2"),
              "Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012.");
    exec("UPDATE kardo_fis.apuracao_icms SET data_inicial = '2026-10-01', data_final = '2026-10-31' "
         "WHERE id_apuracao_icms = 2");
    EXPECT_EQ(comoEscriturario("UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL "
                               "WHERE id_apuracao_icms = 2"),
              QString());
    // Open again, it takes anything; closed in a transaction, that transaction may still write it.
    db().startTransaction();
    db().execDirect("UPDATE kardo_fis.apuracao_icms SET data_fechamento = kardo.sysdate(), usuario_fechamento = 'X', "
                    "total_debito = 5 WHERE id_apuracao_icms = 2");
    db().execDirect("UPDATE kardo_fis.apuracao_ipi SET data_fechamento = kardo.sysdate() WHERE id_apuracao_ipi = 2");
    db().execDirect("UPDATE kardo_fis.apuracao_icms SET total_debito = 6 WHERE id_apuracao_icms = 2");
    db().commit();
    EXPECT_EQ(scalar("SELECT total_debito FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2"), "6");
    EXPECT_EQ(comoEscriturario("UPDATE kardo_fis.apuracao_icms SET total_debito = 7 WHERE id_apuracao_icms = 2"), Fechada)
        << "after the commit the close is final";
}

TEST_F(ServidorComoEscriturario, NoForgedAuditRowsAndNoConfigurationChanges)
{
    for (const char* sql : {
             "INSERT INTO kardo.log_kardo (usuario, data, form, action, observacao) VALUES ('OUTRO', now(), 'F', 'A', 'x')",
             "UPDATE kardo.config_kardo SET ativa_log_auditoria = 1",
             "DELETE FROM kardo.config_kardo",
             "INSERT INTO kardo.config_kardo (id_config_kardo) VALUES (1)",
         })
        EXPECT_TRUE(comoEscriturario(QString::fromUtf8(sql)).startsWith("permission denied")) << sql;
    // Through its function the row carries the login's own name.
    EXPECT_EQ(comoEscriturario("SELECT kardo.grava_log_kardo('F_Teste', 'Insert', 'pelo papel')"), QString());
    EXPECT_EQ(scalar("SELECT usuario FROM kardo.log_kardo WHERE observacao = 'pelo papel'"), sessionUser());
}

TEST_F(ServidorComoEscriturario, TheLoginWithoutItsRoleHoldsNothing)
{
    db().execDirect("RESET ROLE");
    EXPECT_TRUE(erroDe([&] { db().execDirect("SELECT kardo.grava_log_kardo('F', 'A', 'sem papel')"); })
                    .startsWith("permission denied"));
    EXPECT_TRUE(erroDe([&] { db().execDirect("SELECT count(*) FROM kardo_fis.apuracao_icms"); }).startsWith("permission denied"));
}

// The module on the clerk's connection, as the host hands it over.
class SessaoDoModulo : public kardo::test::ClerkDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        ini_ = dir_.filePath("kardo_modulo.ini");
        qputenv("KARDO_MODULE_INI", ini_.toLocal8Bit());
        exec("INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social) VALUES (901, 'Frigorífico Sessão')");
        exec("CREATE TABLE kardo_fis.teste_sessao (id integer PRIMARY KEY, nome varchar(20))");
        exec("GRANT SELECT, INSERT, UPDATE, DELETE ON kardo_fis.teste_sessao TO kardo_user");
        exec("INSERT INTO kardo_fis.teste_sessao VALUES (1, 'um'), (2, 'dois')");
    }
    void TearDown() override
    {
        if (kardo::DataModule_Library) kardo::LibExit();
        qunsetenv("KARDO_MODULE_INI");
        ClerkDatabaseTest::TearDown();
    }
    void carrega()
    {
        kardo::InicializaBiblioteca();
        kardo::DBSync(db().handle());
    }
    Database& modulo() { return kardo::DataModule_Library->Database1; }
    QString empresa()
    {
        Query q(modulo());
        q.setSql("SELECT pkg_kardo.get_empresa()");
        q.open();
        return q.field(0).asString();
    }
    void terminaBackend()
    {
        exec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(modulo().backendPid()));
    }
    // A row of teste_sessao open for change through its update object.
    struct Linha {
        explicit Linha(Database& d, int id) : q(d), upd(d)
        {
            q.setSql(QStringLiteral("SELECT id, nome FROM kardo_fis.teste_sessao WHERE id = %1").arg(id));
            upd.modifySql().setText("UPDATE kardo_fis.teste_sessao SET nome = :nome WHERE id = :OLD_id");
            upd.deleteSql().setText("DELETE FROM kardo_fis.teste_sessao WHERE id = :OLD_id");
            q.setUpdateObject(&upd);
            q.open();
        }
        Query q;
        kardo::db::UpdateSql upd;
    };
    QTemporaryDir dir_;
    QString ini_;
};

TEST_F(SessaoDoModulo, ASaveWaitingOnAnotherSessionsLockGivesUpWithTheMessage)
{
    {
        QSettings ini(ini_, QSettings::IniFormat);
        ini.setValue("Conexao/TempoEsperaBloqueio", 1);
    }
    carrega();
    auto outra = openSecondSession();
    outra->startTransaction();
    outra->execDirect("UPDATE kardo_fis.teste_sessao SET nome = 'da outra' WHERE id = 1");

    Linha linha(modulo(), 1);
    linha.q.edit();
    linha.q.fieldByName("nome").setValue(QStringLiteral("minha"));
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(erroDe([&] { linha.q.post(); }), Database::lockTimeoutMessage());
    EXPECT_LT(relogio.elapsed(), 5000);
    outra->rollback();
    EXPECT_EQ(scalar("SELECT nome FROM kardo_fis.teste_sessao WHERE id = 1"), "um");
}

TEST_F(SessaoDoModulo, TheWaitIsTenSecondsByDefault)
{
    carrega();
    Query q(modulo());
    q.setSql("SELECT current_setting('lock_timeout')");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "10s");
}

TEST_F(SessaoDoModulo, ASaveIntoARowAnotherSessionDeletedOrRekeyedIsRefused)
{
    carrega();
    const QString alterado = QStringLiteral("Registro alterado ou excluído por outro usuário.");
    auto outra = openSecondSession();
    {
        Linha linha(modulo(), 1);
        outra->execDirect("DELETE FROM kardo_fis.teste_sessao WHERE id = 1");
        linha.q.edit();
        linha.q.fieldByName("nome").setValue(QStringLiteral("perdida"));
        EXPECT_EQ(erroDe([&] { linha.q.post(); }), alterado);
    }
    {
        Linha linha(modulo(), 2);
        outra->execDirect("UPDATE kardo_fis.teste_sessao SET id = 3 WHERE id = 2");
        EXPECT_EQ(erroDe([&] { linha.q.remove(); }), alterado);
    }
    EXPECT_EQ(scalar("SELECT string_agg(id || ':' || nome, ',') FROM kardo_fis.teste_sessao"), "3:dois");
}

TEST_F(SessaoDoModulo, ALostConnectionIsOneMessageAndTheNextActionReconnects)
{
    carrega();
    kardo::DataModule_Library->SetEmpresa(901);
    db().execDirect("SELECT pkg_kardo.set_tela('F_ApuracaoIcmsIPI')");
    kardo::DataModule_Library->LembraSessao();
    const QString estado = QStringLiteral("SELECT concat_ws('|', current_user, pkg_kardo.get_empresa(), pkg_kardo.get_tela(), "
                                          "current_setting('TimeZone'), current_setting('DateStyle'), "
                                          "current_setting('lock_timeout'), current_setting('client_encoding'))");
    Query antes(modulo());
    antes.setSql(estado);
    antes.open();
    const QString esperado = antes.field(0).asString();
    ASSERT_TRUE(esperado.startsWith("kardo_user|901|F_ApuracaoIcmsIPI|")) << esperado.toStdString();
    Query preparada(modulo());
    preparada.setSql("SELECT nome FROM kardo_fis.teste_sessao WHERE id = :id");
    preparada.prepare();
    const int pid = modulo().backendPid();

    terminaBackend();
    EXPECT_EQ(erroDe([&] { empresa(); }), Database::connectionLostMessage(false));

    EXPECT_EQ(empresa(), "901");
    EXPECT_NE(modulo().backendPid(), pid);
    EXPECT_EQ(modulo().handle(), db().handle()) << "the same handle, reconnected";
    Query depois(modulo());
    depois.setSql(estado);
    depois.open();
    EXPECT_EQ(depois.field(0).asString().toStdString(), esperado.toStdString());
    preparada.paramByName("id").setAsInteger(2);
    preparada.open();
    EXPECT_EQ(preparada.field(0).asString(), "dois") << "a prepared statement is prepared again";
}

TEST_F(SessaoDoModulo, ATransactionOpenAtTheLossIsReportedLostNeverCommitted)
{
    carrega();
    modulo().startTransaction();
    modulo().execDirect("UPDATE kardo_fis.teste_sessao SET nome = 'perdido' WHERE id = 1");
    terminaBackend();
    EXPECT_EQ(erroDe([&] { modulo().execDirect("UPDATE kardo_fis.teste_sessao SET nome = 'x' WHERE id = 2"); }),
              Database::connectionLostMessage(true));
    EXPECT_EQ(erroDe([&] { modulo().commit(); }), Database::connectionLostMessage(true));
    EXPECT_FALSE(modulo().inTransaction());
    EXPECT_EQ(scalar("SELECT string_agg(nome, ',' ORDER BY id) FROM kardo_fis.teste_sessao"), "um,dois");

    // A rollback after the loss is quiet, and the session works again.
    modulo().startTransaction();
    modulo().execDirect("UPDATE kardo_fis.teste_sessao SET nome = 'de novo' WHERE id = 1");
    terminaBackend();
    EXPECT_FALSE(erroDe([&] { modulo().execDirect("SELECT 1"); }).isEmpty());
    EXPECT_EQ(erroDe([&] { modulo().rollback(); }), QString());
    EXPECT_EQ(erroDe([&] { modulo().execDirect("SELECT 1"); }), QString());
}

// Work that swallows the loss (as the audit log swallows its own errors) cannot go on writing
// on the new session statement by statement; the rows on screen are given back.
TEST_F(SessaoDoModulo, WorkGoingOnAfterALostConnectionWritesNothing)
{
    carrega();
    Linha linha(modulo(), 1);
    const QString erro = erroDe([&] {
        kardo::ExecutaNaTransacao(modulo(), [&] {
            linha.q.edit();
            linha.q.fieldByName("nome").setValue(QStringLiteral("perdida"));
            linha.q.post();
            terminaBackend();
            erroDe([&] { modulo().execDirect("SELECT 1"); });
            modulo().execDirect("UPDATE kardo_fis.teste_sessao SET nome = 'avulsa' WHERE id = 2");
        });
    });
    EXPECT_EQ(erro, Database::connectionLostMessage(true));
    EXPECT_EQ(scalar("SELECT string_agg(nome, ',' ORDER BY id) FROM kardo_fis.teste_sessao"), "um,dois");
    EXPECT_EQ(linha.q.fieldByName("nome").asString(), "um");
    EXPECT_EQ(erroDe([&] { modulo().execDirect("SELECT 1"); }), QString()) << "the session works again";
}

}  // namespace
