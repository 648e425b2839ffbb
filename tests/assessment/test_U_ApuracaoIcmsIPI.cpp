#include "assessment/U_ApuracaoIcmsIPI.h"

#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QDate>
#include <QStringList>
#include <QTableView>
#include <QtTest/QTest>
#include <memory>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

class ListaApuracao : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        kardo::InicializaBiblioteca();
        ui::ModuleApplication::instance().setExceptionHandler(
            [this](const std::exception& e) { erros << QString::fromUtf8(e.what()); });
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return respostas.isEmpty() ? unsigned(ui::Ok) : respostas.takeFirst();
        });
        lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
    }
    void TearDown() override
    {
        lista.reset();
        ui::setMessageResponder({});
        if (kardo::DataModule_Library) kardo::LibExit();
        DemoDatabaseTest::TearDown();
    }

    Query& empresas() { return *lista->QryEmpresa; }
    Query& apuracoes() { return *lista->MainTable; }

    void escolheEmpresa(int codigo)
    {
        const int i = lista->cmbEmpresa->findData(codigo);
        ASSERT_GE(i, 0) << "company " << codigo << " is not listed";
        lista->cmbEmpresa->setCurrentIndex(i);
        emit lista->cmbEmpresa->activated(i);
        ASSERT_EQ(empresas().fieldByName("CODIGO_EMPRESA").asInteger(), codigo);
    }

    // A company of the demo without assessments: its closed months are taken away.
    void semApuracoes(int empresa)
    {
        exec(QStringLiteral("DELETE FROM kardo_fis.apuracao_ipi WHERE codigo_empresa = %1;"
                            " DELETE FROM kardo_fis.apuracao_icms WHERE codigo_empresa = %1")
                 .arg(empresa));
    }

    // A stored assessment row of a company; the period is given as first and last day.
    void insereApuracao(int id, int empresa, const QString& inicio, const QString& fim,
                        const QString& fechamento = {})
    {
        exec(QStringLiteral("INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, "
                            "data_final, ano, mes, crc_contador, data_fechamento, usuario_fechamento) "
                            "VALUES (%1, %2, 'P', DATE '%3', DATE '%4', extract(year from DATE '%3'), "
                            "extract(month from DATE '%3'), '1SP000000/O-0', %5, %6)")
                 .arg(id)
                 .arg(empresa)
                 .arg(inicio, fim, fechamento.isEmpty() ? QStringLiteral("NULL") : "TIMESTAMP '" + fechamento + "'",
                      fechamento.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'FISCAL'")));
    }

    QDate hojeServidor() { return QDate::fromString(scalar("SELECT CAST(localtimestamp AS date)::text"), Qt::ISODate); }

    // A new period of the current company in the list's dataset, as the assessment window starts it.
    void novoPeriodo() { apuracoes().append(); }

    bool posiciona(int id)
    {
        Query& t = apuracoes();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("ID_APURACAO_ICMS").asInteger() == id) return true;
        return false;
    }

    std::unique_ptr<TF_ApuracaoIcmsIPI> lista;
    QStringList mensagens, erros;
    QList<unsigned> respostas;
};

TEST_F(ListaApuracao, OneEntryPerTaxNumberUnderItsLowestCode)
{
    Query& e = empresas();
    ASSERT_TRUE(e.active());
    QStringList codigos, razoes;
    for (e.first(); !e.eof(); e.next()) {
        codigos << e.fieldByName("CODIGO_EMPRESA").asString();
        razoes << e.fieldByName("RAZAO").asString();
    }
    EXPECT_TRUE(codigos.contains("1"));
    EXPECT_FALSE(codigos.contains("2")) << "company 2 shares company 1's CNPJ";
    QStringList ordenadas = razoes;
    std::sort(ordenadas.begin(), ordenadas.end());
    EXPECT_EQ(razoes, ordenadas);

    escolheEmpresa(1);
    EXPECT_EQ(e.fieldByName("RAZAO").asString(), "( 01) Frigorífico Vale do Tietê Ltda");
    EXPECT_EQ(e.fieldByName("RAZAO_SOCIAL").asString(), "(CNPJ: 45.723.174/0001-10) Frigorífico Vale do Tietê Ltda");
    EXPECT_EQ(e.fieldByName("CGC").asString(), "45.723.174/0001-10");
    EXPECT_EQ(e.fieldByName("QTDE_CGC").asInteger(), 2);
    EXPECT_EQ(e.fieldByName("LISTA_EMPRESA").asString(), "1,2");
    EXPECT_EQ(e.fieldByName("UF").asString(), "SP");
}

TEST_F(ListaApuracao, CompaniesWithoutTaxNumberAreNeverConsolidated)
{
    exec("INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social, uf, cgc) VALUES "
         "(91, 'Sem CNPJ Um', 'SP', NULL), (92, 'Sem CNPJ Dois', 'SP', '  ')");
    empresas().close();
    empresas().open();
    int semCnpj = 0;
    for (empresas().first(); !empresas().eof(); empresas().next()) {
        const qint64 codigo = empresas().fieldByName("CODIGO_EMPRESA").asInteger();
        if (codigo == 91 || codigo == 92) {
            ++semCnpj;
            EXPECT_EQ(empresas().fieldByName("QTDE_CGC").asInteger(), 1);
        }
    }
    EXPECT_EQ(semCnpj, 2);
}

TEST_F(ListaApuracao, AssessmentsOfTheCompanyNewestFirstWithoutPartials)
{
    insereApuracao(901, 1, "2026-06-01", "2026-06-30");
    insereApuracao(902, 1, "2026-07-01", "2026-07-15");
    exec("INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, id_apuracao_icms_parcial, "
         "id_apuracao_icms_principal) VALUES (nextval('kardo_fis.sq_relaciona_apuracao_icms'), 902, 901)");
    escolheEmpresa(1);
    lista->B_LocalizaClick();
    Query& a = apuracoes();
    QList<QDate> inicios;
    QStringList ids;
    for (a.first(); !a.eof(); a.next()) {
        inicios << a.fieldByName("DATA_INICIAL").asDate();
        ids << a.fieldByName("ID_APURACAO_ICMS").asString();
        EXPECT_EQ(a.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    }
    EXPECT_TRUE(ids.contains("901"));
    EXPECT_FALSE(ids.contains("902")) << "a partial assessment is listed inside its main one";
    for (int i = 1; i < inicios.size(); ++i) EXPECT_GT(inicios[i - 1], inicios[i]);

    a.first();
    EXPECT_EQ(a.fieldByName("VERSAO_EFD").asString(), "017");
    EXPECT_EQ(a.fieldByName("GERA_BLOCO_1010").asString().isEmpty(), false);

    // Typing in the grid finds the row (incremental search on the focused column).
    a.first();
    QTest::keyClicks(lista->cxGrid1->view(), "901");
    EXPECT_EQ(a.fieldByName("ID_APURACAO_ICMS").asString(), "901");

    semApuracoes(3);
    escolheEmpresa(3);
    EXPECT_EQ(apuracoes().recordCount(), 0) << "company 3 has no assessments";
}

TEST_F(ListaApuracao, ProposedPeriod)
{
    const QDate hoje = hojeServidor();
    const QDate mes = QDate(hoje.year(), hoje.month(), 1);
    // No assessments: the server's date.
    EXPECT_EQ(lista->BuscaPeriodoCadastrar(3), hoje);

    // The server's month taken by a period that starts mid-month: the month after the newest start,
    // even when that month is taken as well.
    insereApuracao(911, 3, mes.addDays(10).toString(Qt::ISODate), mes.addMonths(1).addDays(-1).toString(Qt::ISODate));
    EXPECT_EQ(lista->BuscaPeriodoCadastrar(3), mes.addDays(10).addMonths(1));
    insereApuracao(912, 3, mes.addMonths(1).toString(Qt::ISODate), mes.addMonths(2).addDays(-1).toString(Qt::ISODate));
    EXPECT_EQ(lista->BuscaPeriodoCadastrar(3), mes.addMonths(2));

    // A partial assessment covering the month counts too.
    insereApuracao(913, 4, mes.addDays(3).toString(Qt::ISODate), mes.addDays(5).toString(Qt::ISODate));
    insereApuracao(914, 4, mes.addMonths(-1).toString(Qt::ISODate), mes.addDays(-1).toString(Qt::ISODate));
    exec("INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, id_apuracao_icms_parcial, "
         "id_apuracao_icms_principal) VALUES (nextval('kardo_fis.sq_relaciona_apuracao_icms'), 913, 914)");
    EXPECT_EQ(lista->BuscaPeriodoCadastrar(4), mes.addDays(3).addMonths(1));
}

TEST_F(ListaApuracao, MonthAvailability)
{
    insereApuracao(921, 3, "2025-03-10", "2025-03-20");
    insereApuracao(922, 3, "2025-05-25", "2025-06-05");
    insereApuracao(923, 3, "2025-08-01", "2025-10-31");
    struct Caso {
        const char* data;
        bool livre;
    } casos[] = {
        {"2025-02-28", true},  {"2025-03-01", false}, {"2025-03-31", false}, {"2025-04-15", true},
        {"2025-05-01", false}, {"2025-06-30", false}, {"2025-07-31", true},  {"2025-09-15", false},
        {"2025-11-01", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(lista->VerificaSeDataDisponivel(3, QDate::fromString(c.data, Qt::ISODate)), c.livre) << c.data;
    EXPECT_TRUE(lista->VerificaSeDataDisponivel(5, QDate(2025, 3, 15))) << "another company's rows do not count";
}

TEST_F(ListaApuracao, NewPeriodDefaultsAndWhatCarriesOver)
{
    escolheEmpresa(1);
    const QString anterior = scalar("SELECT id_apuracao_icms FROM kardo_fis.apuracao_icms WHERE codigo_empresa = 1 "
                                    "AND tipo = 'P' ORDER BY data_inicial DESC LIMIT 1");
    exec("UPDATE kardo_fis.apuracao_icms SET atividade_preponderante = 2, nome_contador = 'Contador Anterior', "
         "crc_contador = '1SP999999/O-1', gera_registro_c197 = NULL, saida_registro_e111 = 1 "
         "WHERE id_apuracao_icms = "
         + anterior);
    exec("UPDATE kardo_fis.empresa SET gera_bloco_1400 = 1 WHERE codigo_empresa = 1");
    const QString proximo = scalar("SELECT last_value + 1 FROM kardo_fis.sq_apuracao_icms");
    novoPeriodo();
    Query& a = apuracoes();
    EXPECT_EQ(a.fieldByName("ID_APURACAO_ICMS").asString(), proximo);
    EXPECT_EQ(a.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    EXPECT_EQ(a.fieldByName("TIPO").asString(), "P");
    EXPECT_EQ(a.fieldByName("DATA_INICIAL").asDate().day(), 1);
    EXPECT_EQ(a.fieldByName("DATA_FINAL").asDate(), a.fieldByName("DATA_INICIAL").asDate().addMonths(1).addDays(-1));
    for (const char* c : {"TOTAL_DEBITO", "TOTAL_CREDITO", "SALDO_DEVEDOR", "IMPOSTO_RECOLHER", "TIPO_ESCRITURACAO",
                          "VALOR_SAIDA_SUBST", "SALDO_CREDOR_TRANSPORTAR"})
        EXPECT_EQ(a.fieldByName(c).asFloat(), 0.0) << c;
    EXPECT_EQ(a.fieldByName("GERA_BLOCO_1400").asString(), "1");
    EXPECT_EQ(a.fieldByName("GERA_BLOCO_K").asInteger(), 0);
    EXPECT_TRUE(a.fieldByName("EFD_CLAS_ESTAB_IND").isNull());
    // From the newest period: a null flag arrives as 0.
    EXPECT_EQ(a.fieldByName("ATIVIDADE_PREPONDERANTE").asInteger(), 2);
    EXPECT_EQ(a.fieldByName("NOME_CONTADOR").asString(), "Contador Anterior");
    EXPECT_EQ(a.fieldByName("CRC_CONTADOR").asString(), "1SP999999/O-1");
    EXPECT_EQ(a.fieldByName("GERA_REGISTRO_C197").asInteger(), 0);
    EXPECT_FALSE(a.fieldByName("GERA_REGISTRO_C197").isNull());
    EXPECT_EQ(a.fieldByName("SAIDA_REGISTRO_E111").asInteger(), 1);
    a.cancel();

    semApuracoes(3);
    escolheEmpresa(3);
    novoPeriodo();
    EXPECT_EQ(a.fieldByName("GERA_REGISTRO_C197").asInteger(), 1) << "nothing to carry over: the defaults stay";
    EXPECT_EQ(a.fieldByName("DEVOLUCAO_SAIDA_E111").asInteger(), 1);
    EXPECT_TRUE(a.fieldByName("NOME_CONTADOR").isNull());
    a.cancel();
}

// Each save refusal: the message, nothing stored, the row still in editing.
TEST_F(ListaApuracao, SaveRefusals)
{
    const QString escritorioAtivo = scalar("SELECT min(id_entidade) FROM kardo_mat.fornecedor WHERE situacao = 'A'");
    const QString fornecedorInativo = scalar("SELECT min(id_entidade) FROM kardo_mat.fornecedor WHERE situacao <> 'A'");
    const QString historicoCredito = scalar("SELECT min(id_historico_icms) FROM kardo_fis.historico_icms WHERE tipo = 'C'");
    const QString historicoEstorno =
        scalar("SELECT min(id_historico_icms) FROM kardo_fis.historico_icms WHERE tipo = 'D' AND estorno = 1");
    const QString historicoValido =
        scalar("SELECT min(id_historico_icms) FROM kardo_fis.historico_icms WHERE tipo = 'D' AND estorno = 0");
    ASSERT_FALSE(fornecedorInativo.isEmpty());
    ASSERT_FALSE(historicoCredito.isEmpty());
    ASSERT_FALSE(historicoEstorno.isEmpty());

    struct Caso {
        const char* nome;
        std::function<void(Query&)> prepara;
        QString mensagem;  // empty: the save goes through
    } casos[] = {
        {"layout 014, industrial, no classification",
         [](Query& a) {
             a.fieldByName("DATA_INICIAL").setValue(QDateTime(QDate(2020, 3, 1), {}));
             a.fieldByName("DATA_FINAL").setValue(QDateTime(QDate(2020, 3, 31), {}));
             a.fieldByName("EFD_CLAS_ESTAB_IND").clear();
         },
         "A Classificação Estabecimento não foi informada. Por favor verifique!"},
        {"layout 015 saves without classification",
         [](Query& a) {
             a.fieldByName("DATA_INICIAL").setValue(QDateTime(QDate(2021, 3, 1), {}));
             a.fieldByName("DATA_FINAL").setValue(QDateTime(QDate(2021, 3, 31), {}));
             a.fieldByName("EFD_CLAS_ESTAB_IND").clear();
         },
         {}},
        {"office that is no active supplier",
         [&](Query& a) { a.fieldByName("ID_ENTIDADE_ESCRITORIO").setValue(fornecedorInativo); },
         "Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!"},
        {"active office", [&](Query& a) { a.fieldByName("ID_ENTIDADE_ESCRITORIO").setValue(escritorioAtivo); }, {}},
        {"empty CRC", [](Query& a) { a.fieldByName("CRC_CONTADOR").setValue(QString("  ")); },
         "É obrigatório informar o crc do contador! Verifique!"},
        {"no returns history", [](Query& a) { a.fieldByName("ID_HISTORICO_ICMS").clear(); },
         "O Histórico da Devoluções de Saída deve ser informado."},
        {"unknown returns history", [](Query& a) { a.fieldByName("ID_HISTORICO_ICMS").setValue(987654); },
         "Código Histórico 987654 inválido ou não cadastrado."},
        {"credit history", [&](Query& a) { a.fieldByName("ID_HISTORICO_ICMS").setValue(historicoCredito); },
         "Atenção! O Histórico \"" + scalar("SELECT descricao FROM kardo_fis.historico_icms WHERE id_historico_icms = "
                                            + historicoCredito)
             + "\" Não é do tipo \"Débito\"."},
        {"reversal history", [&](Query& a) { a.fieldByName("ID_HISTORICO_ICMS").setValue(historicoEstorno); },
         "Atenção! O Histórico \"" + scalar("SELECT descricao FROM kardo_fis.historico_icms WHERE id_historico_icms = "
                                            + historicoEstorno)
             + "\" Não pode ser do tipo \"Estorno\"."},
        {"one returns switch off skips the history",
         [&](Query& a) {
             a.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").setValue(0);
             a.fieldByName("ID_HISTORICO_ICMS").setValue(historicoCredito);
         },
         {}},
    };
    semApuracoes(3);
    escolheEmpresa(3);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.clear();
        novoPeriodo();
        Query& a = apuracoes();
        a.fieldByName("DATA_INICIAL").setValue(QDateTime(QDate(2022, 5, 1), {}));
        a.fieldByName("DATA_FINAL").setValue(QDateTime(QDate(2022, 5, 31), {}));
        a.fieldByName("CRC_CONTADOR").setValue(QString("1SP123456/O-0"));
        a.fieldByName("ATIVIDADE_PREPONDERANTE").setValue(0);
        a.fieldByName("EFD_CLAS_ESTAB_IND").setValue(QString("00"));
        a.fieldByName("ID_HISTORICO_ICMS").setValue(historicoValido);
        c.prepara(a);
        bool recusado = false;
        try {
            a.post();
        } catch (const kardo::Abort&) {
            recusado = true;
        }
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(recusado) << mensagens.join(" | ").toStdString();
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();
            a.cancelUpdates();
        } else {
            EXPECT_TRUE(recusado);
            EXPECT_EQ(mensagens, QStringList{c.mensagem});
            EXPECT_EQ(a.state(), Query::State::Insert);
            a.cancel();
        }
    }
}

TEST_F(ListaApuracao, SaveChecksTheRowItself)
{
    escolheEmpresa(3);
    novoPeriodo();
    Query& a = apuracoes();
    a.fieldByName("DATA_INICIAL").setValue(QDateTime(QDate(2022, 5, 1), {}));
    a.fieldByName("DATA_FINAL").setValue(QDateTime(QDate(2022, 5, 31), {}));
    a.fieldByName("CRC_CONTADOR").setValue(QString("1SP123456/O-0"));
    a.fieldByName("ATIVIDADE_PREPONDERANTE").setValue(1);
    a.fieldByName("EFD_CLAS_ESTAB_IND").setValue(QString("00"));
    a.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").setValue(0);
    F_ApuracaoIcmsIPIDetalhe->chkGeraBlocoK->setChecked(true);
    a.post();
    EXPECT_TRUE(a.fieldByName("EFD_CLAS_ESTAB_IND").isNull()) << "a non-industrial activity clears the classification";
    EXPECT_EQ(a.fieldByName("ANO").asInteger(), 2022);
    EXPECT_EQ(a.fieldByName("MES").asInteger(), 5);
    EXPECT_EQ(a.fieldByName("GERA_BLOCO_K").asInteger(), 1) << "taken from the window's check box";
    a.applyUpdates();
    a.commitUpdates();
    const QString id = a.fieldByName("ID_APURACAO_ICMS").asString();
    EXPECT_EQ(scalar("SELECT ano || '/' || mes || ' ' || gera_bloco_k FROM kardo_fis.apuracao_icms "
                     "WHERE id_apuracao_icms = " + id),
              "2022/5 1");

    // The overlap is tested on new rows only.
    mensagens.clear();
    a.edit();
    a.fieldByName("NOME_CONTADOR").setValue(QString("Outro"));
    a.post();
    EXPECT_TRUE(mensagens.isEmpty());
    a.cancelUpdates();
    novoPeriodo();
    a.fieldByName("DATA_INICIAL").setValue(QDateTime(QDate(2022, 5, 20), {}));
    a.fieldByName("DATA_FINAL").setValue(QDateTime(QDate(2022, 5, 31), {}));
    a.fieldByName("CRC_CONTADOR").setValue(QString("1SP123456/O-0"));
    a.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").setValue(0);
    EXPECT_THROW(a.post(), kardo::Abort);
    EXPECT_EQ(mensagens, QStringList{"Existem apurações no período informado, Verifique!"});
    a.cancel();
}

// Another session closed the period after the row was read: saving the stale row would write
// the closing stamps and totals back as they were read.
TEST_F(ListaApuracao, ARowClosedMeanwhileIsNotSavedOverTheClose)
{
    escolheEmpresa(1);
    Query& a = apuracoes();
    ASSERT_TRUE(posiciona(3));
    a.edit();
    exec("UPDATE kardo_fis.apuracao_icms SET usuario_fechamento = 'OUTRO', data_fechamento = TIMESTAMP '2026-12-05 10:00', "
         "total_debito = 123.45 WHERE id_apuracao_icms = 3");
    a.fieldByName("NOME_CONTADOR").setValue(QString("Outro"));
    try {
        a.post();
        ADD_FAILURE() << "the save went through";
    } catch (const kardo::Error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Operação não permitida! A apuração está fechada.");
    }
    a.cancel();
    a.cancelUpdates();
    EXPECT_EQ(scalar("SELECT usuario_fechamento || ' ' || total_debito FROM kardo_fis.apuracao_icms "
                     "WHERE id_apuracao_icms = 3"),
              "OUTRO 123.45");

    // A row that knows it is closed, or a period still open, saves as before.
    for (int id : {2, 3}) {
        SCOPED_TRACE(id);
        if (id == 3) exec("UPDATE kardo_fis.apuracao_icms SET usuario_fechamento = NULL, data_fechamento = NULL "
                          "WHERE id_apuracao_icms = 3");
        ASSERT_TRUE(posiciona(id));
        a.edit();
        a.fieldByName("NOME_CONTADOR").setValue(QString("Outro"));
        EXPECT_NO_THROW(a.post());
        a.cancelUpdates();
    }
}

}  // namespace
