#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/U_ApuracaoParcial.h"
#include "assessment/U_ApuracaoResumo.h"
#include "assessment/janela_modal.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/panel_grid.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using kardo::db::Query;
namespace ui = kardo::ui;
using kardo::test::enquantoModal;
namespace ap = kardo::apuracao;
using Detalhe = TF_ApuracaoIcmsIPIDetalhe;
using Parcial = TF_ApuracaoIcmsIPIDetalheApuracaoParcial;

namespace {

const QString Pergunta = QStringLiteral("Deseja excluir registro?");

// A partial of the demo's open month 11/2026 (main id 3), linked.
QString insereParcial(int id, const char* inicio, const char* fim, int principal = 3)
{
    return QStringLiteral("INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, "
                          "data_final) VALUES (%1, 1, 'P', '%2', '%3');"
                          "INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, "
                          "id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (%1, %1, %4);")
        .arg(id)
        .arg(QLatin1String(inicio), QLatin1String(fim))
        .arg(principal);
}

// -- The partial's own-operation totals, without a window

struct CasoCredito {
    const char* caso;
    const char* preparo;
    const char* inicio;
    double icms, ipi;
};

class CreditoParcial : public kardo::test::ClerkDemoDatabaseTest, public ::testing::WithParamInterface<CasoCredito> {};

// The credit a partial carries in: from the latest assessment of the company started between
// the first day of the month of the day before its start and that day, its own main never.
TEST_P(CreditoParcial, ComesFromTheLatestAssessmentStartedBeforeIt)
{
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET saldo_credor_transportar = 500 WHERE id_apuracao_icms = 2;"
                        "UPDATE kardo_fis.apuracao_icms SET saldo_credor_transportar = 900 WHERE id_apuracao_icms = 3;"));
    exec(insereParcial(60, "2026-11-01", "2026-11-10"));
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET saldo_credor_transportar = 70 WHERE id_apuracao_icms = 60"));
    if (*GetParam().preparo) exec(QString::fromUtf8(GetParam().preparo));
    Query resumo;
    resumo.sql().setLines(ap::SqlResumoApuracaoParcial());
    resumo.paramByName("ID_APURACAO_PRINCIPAL").setAsInteger(3);
    const QDate inicio = QDate::fromString(QLatin1String(GetParam().inicio), Qt::ISODate);
    ap::AbreResumoApuracao(resumo, inicio, QDate(2026, 11, 30), 1, 99);
    ASSERT_EQ(resumo.recordCount(), 1);
    EXPECT_NEAR(resumo.fieldByName("SALDO_CREDOR_ICMS").asFloat(), GetParam().icms, 0.001);
    EXPECT_NEAR(resumo.fieldByName("SALDO_CREDOR_IPI").asFloat(), GetParam().ipi, 0.001);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CreditoParcial,
    ::testing::Values(
        // October's main assessment (IPI 1,145.69 carried).
        CasoCredito{"PrimeiroDia", "", "2026-11-01", 500.00, 1145.69},
        // The partial of 01/11 to 10/11, not the main of November.
        CasoCredito{"MeioDoMes", "", "2026-11-16", 70.00, 0},
        CasoCredito{"SemParcialAntes", "DELETE FROM kardo_fis.relacionamento_apuracao_icms WHERE id_apuracao_icms_parcial = 60;"
                                       "DELETE FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 60",
                    "2026-11-16", 0, 0},
        // A later partial of October wins over October's main.
        CasoCredito{"ParcialDoMesAnterior",
                    "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, "
                    "saldo_credor_transportar) VALUES (61, 1, 'P', '2026-10-20', '2026-10-31', 33);"
                    "INSERT INTO kardo_fis.relacionamento_apuracao_icms VALUES (61, 61, 2)",
                    "2026-11-01", 33.00, 1145.69}),
    [](const auto& info) { return std::string(info.param.caso); });

// The main assessment's ST and DIFAL steps leave the days of its partials to them.
class PassosPrincipal : public kardo::test::ClerkDemoDatabaseTest {};

TEST_F(PassosPrincipal, StAndDifalOfTheMainLeaveThePartialsDaysOut)
{
    auto difal = [&](const char* ids) {
        return scalar(QStringLiteral("SELECT (coalesce(sum(valor_saida_difal), 0) + coalesce(sum(valor_entrada_difal), 0))::text "
                                     "FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms IN (%1)")
                          .arg(QLatin1String(ids)))
            .toDouble();
    };
    exec("SELECT pkg_apuracao_difal.apurar_difal(3)");
    const double inteiro = difal("3");
    ASSERT_GT(inteiro, 0);
    // Two partials take every day of the month: the main keeps none, each document counts once.
    exec(insereParcial(60, "2026-11-01", "2026-11-15"));
    exec(insereParcial(61, "2026-11-16", "2026-11-30"));
    for (const char* id : {"3", "60", "61"}) {
        exec(QStringLiteral("SELECT pkg_apuracao_difal.apurar_difal(%1)").arg(QLatin1String(id)));
        exec(QStringLiteral("SELECT pkg_apuracao_icms_st.apurar_icms_st(%1)").arg(QLatin1String(id)));
    }
    EXPECT_NEAR(difal("3"), 0, 0.001) << "every day belongs to a partial";
    EXPECT_NEAR(difal("60, 61"), inteiro, 0.001);
    EXPECT_EQ(scalar("SELECT coalesce(sum(valor_saida), 0)::text FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms = 3"),
              "0");
}

// -- The window

class ApuracaoParcial : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        kardo::InicializaBiblioteca();
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            if (r.type == ui::MsgType::Confirmation) return respostas.isEmpty() ? unsigned(ui::No) : respostas.takeFirst();
            return unsigned(ui::Ok);
        });
    }
    void TearDown() override
    {
        lista.reset();
        F_ApuracaoIcmsIPI = nullptr;
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        if (kardo::DataModule_Library) kardo::LibExit();
        DemoDatabaseTest::TearDown();
    }

    Parcial& parcial() { return *F_ApuracaoIcmsIPIDetalheApuracaoParcial; }

    // The assessment window on a stored assessment of company 1.
    void altera(int id, const std::function<void(Detalhe&)>& passos)
    {
        lista.reset();  // the old list takes its window's global with it
        lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
        lista->show();
        Query& t = *lista->MainTable;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("ID_APURACAO_ICMS").asInteger() == id) break;
        ASSERT_EQ(t.fieldByName("ID_APURACAO_ICMS").asInteger(), id);
        bool rodou = false;
        enquantoModal([&] {
            rodou = true;
            F_ApuracaoIcmsIPIDetalhe->PageControl1->setCurrentWidget(F_ApuracaoIcmsIPIDetalhe->TabApuracaoParcial);
            passos(*F_ApuracaoIcmsIPIDetalhe);
            if (F_ApuracaoIcmsIPIDetalhe->isVisible()) F_ApuracaoIcmsIPIDetalhe->B_Sair->click();
        });
        lista->B_Altera->click();
        EXPECT_TRUE(rodou) << "the window was not shown";
    }
    // A click that opens the partial window: the steps run in it, which is left with "&Sair".
    void naParcial(QAbstractButton* botao, const std::function<void(Parcial&)>& passos)
    {
        bool mostrou = false;
        std::function<void()> espera = [&] {
            if (!F_ApuracaoIcmsIPIDetalheApuracaoParcial || !parcial().isVisible()) {
                QTimer::singleShot(0, espera);
                return;
            }
            mostrou = true;
            ui::guard([&] { passos(parcial()); });
            if (parcial().isVisible()) parcial().B_Sair->click();
        };
        QTimer::singleShot(0, espera);
        botao->click();
        EXPECT_TRUE(mostrou) << "the partial window was not shown " << botao->isEnabled() << " "
                             << erros.join('\n').toStdString() << mensagens.join('\n').toStdString();
    }
    void periodo(Parcial& p, const QDate& inicio, const QDate& fim)
    {
        Query& q = *p.MainTable;
        q.fieldByName("DATA_INICIAL").setValue(QDateTime(inicio, QTime(0, 0)));
        q.fieldByName("DATA_FINAL").setValue(QDateTime(fim, QTime(0, 0)));
    }
    int conta(const QString& sql) { return scalar(sql).toInt(); }
    int parciais() { return conta("SELECT count(*) FROM kardo_fis.relacionamento_apuracao_icms"); }

    std::unique_ptr<TF_ApuracaoIcmsIPI> lista;
    QStringList mensagens, erros;
    QList<unsigned> respostas;
};

struct CasoPeriodo {
    const char* caso;
    QDate inicio, fim;
    const char* mensagem;  // empty: saved
};

class PeriodoParcial : public ApuracaoParcial, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(PeriodoParcial, IsCheckedBeforeTheSave)
{
    exec(insereParcial(60, "2026-11-01", "2026-11-10"));
    const CasoPeriodo& c = GetParam();
    altera(3, [&](Detalhe& d) {
        naParcial(d.B_IncluiApuracaoParcial, [&](Parcial& p) {
            EXPECT_EQ(p.MainTable->fieldByName("DATA_INICIAL").asDate(), QDate(2026, 11, 1)) << "the main's period";
            EXPECT_EQ(p.MainTable->fieldByName("TIPO").asString(), "P");
            periodo(p, c.inicio, c.fim);
            p.B_Grava->click();
            if (*c.mensagem) {
                EXPECT_TRUE(p.isVisible()) << "the window stays open";
            }
        });
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    if (*c.mensagem) {
        EXPECT_TRUE(mensagens.contains(QString::fromUtf8(c.mensagem))) << mensagens.join('\n').toStdString();
        EXPECT_EQ(parciais(), 1);
    } else {
        EXPECT_EQ(parciais(), 2) << mensagens.join('\n').toStdString();
        EXPECT_EQ(scalar("SELECT a.mes || '/' || a.ano || ' ' || a.codigo_empresa || ' ' || a.tipo FROM kardo_fis.apuracao_icms a "
                         "JOIN kardo_fis.relacionamento_apuracao_icms r ON r.id_apuracao_icms_parcial = a.id_apuracao_icms "
                         "WHERE r.id_apuracao_icms_principal = 3 AND a.id_apuracao_icms <> 60"),
                  "11/2026 1 P");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PeriodoParcial,
    ::testing::Values(
        CasoPeriodo{"IgualAoPrincipal", QDate(2026, 11, 1), QDate(2026, 11, 30),
                    "Não é permitido informar um período parcial que seja igual ao da Apuração Principal! Por favor, "
                    "verifique!"},
        CasoPeriodo{"ForaDoPrincipal", QDate(2026, 11, 20), QDate(2026, 12, 2),
                    "Não é permitido informar um período que não esteja dentro do período da Apuração Principal! Por "
                    "favor, verifique!"},
        CasoPeriodo{"FimAntesDoInicio", QDate(2026, 11, 25), QDate(2026, 11, 20),
                    "Período Inválido! Data Inicial maior que a Data Final! Por favor, verifique!"},
        CasoPeriodo{"UmDiaEmComum", QDate(2026, 11, 10), QDate(2026, 11, 30),
                    "Já existe Apuração Parcial para o Período Informado! Por favor, verifique!"},
        CasoPeriodo{"Encostado", QDate(2026, 11, 11), QDate(2026, 11, 30), ""},
        CasoPeriodo{"UmDiaAMenos", QDate(2026, 11, 11), QDate(2026, 11, 29), ""}),
    [](const auto& info) { return std::string(info.param.caso); });

// Created, run with a failed check (nothing of the run stays), run again, and deleted.
TEST_F(ApuracaoParcial, CreatedRunAndDeletedThroughItsWindow)
{
    int id = 0;
    altera(3, [&](Detalhe& d) {
        naParcial(d.B_IncluiApuracaoParcial, [&](Parcial& p) {
            periodo(p, QDate(2026, 11, 1), QDate(2026, 11, 15));
            p.B_Grava->click();
        });
        ASSERT_EQ(parciais(), 1) << mensagens.join('\n').toStdString();
        id = scalar("SELECT id_apuracao_icms_parcial FROM kardo_fis.relacionamento_apuracao_icms").toInt();
        // An other debit of the partial leaves tax to pay.
        exec(QStringLiteral("INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, "
                            "id_historico_icms, valor, origem) VALUES (940, %1, 1, 90000, 'M')")
                 .arg(id));
        naParcial(d.B_ModificaApuracaoParcial, [&](Parcial& p) {
            EXPECT_EQ(p.idParcial(), id);
            EXPECT_TRUE(p.btnApurar->isEnabled());
            p.btnApurar->click();
        });
    });
    // The own ICMS has tax to pay and no obligation code: the run stops there
    // and leaves nothing behind.
    ASSERT_EQ(erros.size(), 1) << erros.join('\n').toStdString();
    EXPECT_EQ(erros[0], "Operação não permitida! Por favor informe o Código Obrigação para o ICMS Próprio.");
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = %1").arg(id)), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = %1").arg(id)), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT coalesce(usuario_apuracao, '-') FROM kardo_fis.apuracao_icms "
                                    "WHERE id_apuracao_icms = %1").arg(id)),
              "-");
    EXPECT_EQ(scalar("SELECT data_apuracao::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3"),
              "2026-12-05 10:15:37")
        << "the main's stamps of the steps went with them";

    erros.clear();
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET id_tabela_obrigacao_icms = 1000, codigo_receita_efd = '046-2', "
                        "data_vencimento_recolher = '2026-12-20' WHERE id_apuracao_icms = %1").arg(id));
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_difal SET id_tabela_obrigacao_icms = 1000, codigo_receita_efd = '1', "
                        "data_vencimento_recolher = '2026-12-20'"));
    altera(3, [&](Detalhe& d) {
        naParcial(d.B_ModificaApuracaoParcial, [&](Parcial& p) {
            p.btnApurar->click();
            // The DIFAL rows now exist: their payment fields are typed in the panels.
            for (int i = 0; i < p.Q_ResumoDIFAL->recordCount(); ++i) {
                p.grdPaineisDIFAL->setCurrentPanel(i);
                p.Q_ResumoDIFAL->fieldByName("ID_TABELA_OBRIGACAO_ICMS").setValue(1000);
                p.Q_ResumoDIFAL->fieldByName("CODIGO_RECEITA_EFD").setValue("100013");
                p.Q_ResumoDIFAL->fieldByName("DATA_VENCIMENTO_RECOLHER").setValue(QDateTime(QDate(2026, 12, 15), QTime()));
                p.Q_ResumoDIFAL->post();
                p.Q_ResumoDIFAL->edit();
            }
            erros.clear();
            p.btnApurar->click();
            EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
            EXPECT_EQ(p.MainTable->state(), Query::State::Edit);
        });
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT usuario_apuracao FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = %1").arg(id)),
              sessionUser());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = %1").arg(id)), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT (total_debito = 133684.64 AND imposto_recolher > 0)::text FROM kardo_fis.apuracao_icms "
                                    "WHERE id_apuracao_icms = %1").arg(id)),
              "true")
        << "the totals reach the partial row on a successful run";

    // Delete: No keeps everything, Yes leaves nothing of it.
    exec(QStringLiteral("INSERT INTO kardo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, id_apuracao_icms, valor) "
                        "VALUES (900, 1, %1, 10);"
                        "INSERT INTO kardo_fin.custo_titulo_pagar (sequencial_titulo_pagar, valor) VALUES (900, 10);"
                        "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, "
                        "valor, origem) VALUES (950, %1, 6, 5, 'I'), (951, %1, 4, 7, 'M');"
                        "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, "
                        "valor, origem, id_apuracao_icms_item_parcial) VALUES (952, 3, 6, 5, 'I', 950);"
                        "INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) VALUES (7100, %1, 'MG')")
             .arg(id));
    altera(3, [&](Detalhe& d) {
        d.B_ExcluiApuracaoParcial->click();
        EXPECT_EQ(parciais(), 1);
        respostas << ui::Yes;
        d.B_ExcluiApuracaoParcial->click();
        EXPECT_TRUE(d.Q_ApuracaoParcial->isEmpty());
    });
    EXPECT_EQ(mensagens.count(Pergunta), 2);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(parciais(), 0);
    const QString p = QString::number(id);
    for (const QString& sql : {QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = ") + p,
                               QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = ") + p,
                               QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms = ") + p
                                   + QStringLiteral(" OR id_apuracao_icms_item = 952"),
                               QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms = ") + p,
                               QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = ") + p,
                               QStringLiteral("SELECT count(*) FROM kardo_fin.titulo_pagar"),
                               QStringLiteral("SELECT count(*) FROM kardo_fin.custo_titulo_pagar")})
        EXPECT_EQ(conta(sql), 0) << sql.toStdString();
    EXPECT_EQ(conta("SELECT count(*) FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms = 3"), 1) << "the main's own entry stays";
}

// One panel per state, and a closed partial (closed with its main) refuses its run and keeps its
// payment fields read only.
TEST_F(ApuracaoParcial, ShowsOnePanelPerStateAndAClosedPartialStaysAsItWasClosed)
{
    exec(insereParcial(60, "2026-11-01", "2026-11-15"));
    exec("INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida) VALUES "
         "(7101, 60, 'MG', 120), (7102, 60, 'RJ', 80), (7103, 60, 'PR', 30)");
    altera(3, [&](Detalhe& d) {
        naParcial(d.B_ModificaApuracaoParcial, [&](Parcial& p) {
            EXPECT_EQ(p.grdPaineisST->panelCount(), 3);
            EXPECT_TRUE(p.dbeCodigoReceitaSt->isEnabled()) << "an open period takes payment fields";
        });
    });
    // The close of the main stamps its partials with the main's stamps.
    exec("UPDATE kardo_fis.apuracao_icms SET usuario_fechamento = 'MCOSTA', data_fechamento = '2026-12-10 09:00' "
         "WHERE id_apuracao_icms = 3");
    ap::CarimbaFechamentoParciais(3, "MCOSTA", QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    altera(3, [&](Detalhe& d) {
        EXPECT_FALSE(d.B_ModificaApuracaoParcial->isEnabled()) << "no partial changes while the main is closed";
    });
    EXPECT_EQ(scalar("SELECT usuario_fechamento FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 60"), "MCOSTA");
    // Reopened with the main, the partial takes its payment fields and its run again.
    ap::ReabreApuracao(3);
    EXPECT_EQ(scalar("SELECT coalesce(usuario_fechamento, '-') FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 60"), "-");
    exec("UPDATE kardo_fis.apuracao_icms SET data_fechamento = '2026-12-10 09:00' WHERE id_apuracao_icms = 60");
    altera(3, [&](Detalhe& d) {
        naParcial(d.B_ModificaApuracaoParcial, [&](Parcial& p) {
            EXPECT_FALSE(p.btnApurar->isEnabled());
            for (QWidget* w : std::initializer_list<QWidget*>{p.dbeCodigoReceita, p.dbeCodigoReceitaSt, p.rcbCodigoObrigacaoSt})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            mensagens.clear();
            p.btnApurarClick();
        });
    });
    EXPECT_TRUE(mensagens.contains("Atenção! Para Apurar o ICMS é necessário reabrir a Apuração! Por favor, verifique! "))
        << mensagens.join('\n').toStdString();
}

}  // namespace
