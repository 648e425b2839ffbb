#include "assessment/U_ApuracaoICMSCadHistorico.h"
#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/U_ApuracaoPassos.h"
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

#include <libpq-fe.h>

#include <QApplication>
#include <QRegularExpression>
#include <QFile>
#include <QTest>
#include <QFrame>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <functional>
#include <map>
#include <ostream>
#include <thread>
#include <memory>

// Readable values in the failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using kardo::db::Query;
namespace ui = kardo::ui;
using kardo::test::enquantoModal;
namespace ap = kardo::apuracao;
using Detalhe = TF_ApuracaoIcmsIPIDetalhe;

namespace {

// -- The own-operation totals, without a window

// The demo's open month 11/2026 of company 1 (id 3), with companies 1 and 2 of one CNPJ:
// outbound ICMS 58,948.57 + 329.18 = 59,277.75 (the denied note 83 of company 1, 10,049.88, owes
// nothing), inbound ICMS 47,378.61 + 269.89 = 47,648.50, the typed CIAP credit 1,222.75 and no
// credit carried from 10/2026: D 59,277.75, C 48,871.25, to pay 10,406.50. IPI: credit 2,611.44,
// its 70 % reversal 1,828.01 and 1,002.41 carried from 10/2026: D 1,828.01, C 3,613.85, carried
// on 1,785.84.
struct CasoResumo {
    const char* caso;
    const char* preparo;  // SQL run before the totals are read
    std::map<std::string, double> esperado;
};

class ResumoApuracao : public kardo::test::ClerkDemoDatabaseTest, public ::testing::WithParamInterface<CasoResumo> {};

TEST_P(ResumoApuracao, TotalsOfTheOpenMonth)
{
    if (*GetParam().preparo) exec(QString::fromUtf8(GetParam().preparo));
    Query resumo;
    resumo.sql().setLines(ap::SqlResumoApuracao());
    ap::AbreResumoApuracao(resumo, QDate(2026, 11, 1), QDate(2026, 11, 30), 1, 3);
    ASSERT_EQ(resumo.recordCount(), 1);
    for (const auto& [coluna, valor] : GetParam().esperado)
        EXPECT_NEAR(resumo.fieldByName(QString::fromStdString(coluna)).asFloat(), valor, 0.001) << coluna;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ResumoApuracao,
    ::testing::Values(
        CasoResumo{"Demo",
                   "",
                   {{"VALOR_IMPOSTO_ICMS_DEBITO", 59277.75}, {"VALOR_IMPOSTO_ICMS_CREDITO", 47648.50},
                    {"OUTROS_CREDITO_ICMS", 1222.75}, {"SALDO_CREDOR_ICMS", 0}, {"TOTAL_DEBITO_IMPOSTO_ICMS", 59277.75},
                    {"SUBTOTAL_ICMS", 48871.25}, {"TOTAL_CREDITO_IMPOSTO_ICMS", 48871.25},
                    {"SALDO_DEVEDOR_ICMS", 10406.50}, {"IMPOSTO_RECOLHER_ICMS", 10406.50},
                    {"SALDOCR_TRANS_SEGUINTE_ICMS", 0}, {"VALOR_IMPOSTO_IPI_DEBITO", 0},
                    {"VALOR_IMPOSTO_IPI_CREDITO", 2611.44}, {"ESTORNOS_CREDITO_IPI", 1828.01},
                    {"SALDO_CREDOR_IPI", 1145.69}, {"TOTAL_DEBITO_IMPOSTO_IPI", 1828.01},
                    {"TOTAL_CREDITO_IMPOSTO_IPI", 3757.13}, {"SALDO_DEVEDOR_IPI", 0}, {"IMPOSTO_RECOLHER_IPI", 0},
                    {"SALDOCR_TRANS_SEGUINTE_IPI", 1929.12}, {"DEVOLUCAO_ICMS", 0}}},
        // D - C - E = 10,406.50 - 12,000.00 < 0: nothing to pay, C + E - D carried on.
        CasoResumo{"DeducoesAcimaDoSaldo",
                   "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, "
                   "id_historico_icms, valor, origem) VALUES (900, 3, 8, 12000.00, 'M')",
                   {{"DEDUCAO_ICMS", 12000.00}, {"SALDO_DEVEDOR_ICMS", 10406.50}, {"IMPOSTO_RECOLHER_ICMS", 0},
                    {"SALDOCR_TRANS_SEGUINTE_ICMS", 1593.50}}},
        CasoResumo{"DeducaoParcial",
                   "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, "
                   "id_historico_icms, valor, origem) VALUES (900, 3, 8, 406.50, 'M')",
                   {{"DEDUCAO_ICMS", 406.50}, {"IMPOSTO_RECOLHER_ICMS", 10000.00}, {"SALDOCR_TRANS_SEGUINTE_ICMS", 0}}},
        // Without origin: a debit counts, a deduction does not.
        CasoResumo{"SemOrigem",
                   "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, "
                   "id_historico_icms, valor, origem) VALUES (900, 3, 8, 500.00, NULL), (901, 3, 1, 100.00, NULL)",
                   {{"DEDUCAO_ICMS", 0}, {"OUTROS_DEBITOS_ICMS", 100.00}, {"TOTAL_DEBITO_IMPOSTO_ICMS", 59377.75},
                    {"IMPOSTO_RECOLHER_ICMS", 10506.50}}},
        // FUNDERSUL (U) and FEEF (F) with extra-assessment codes are shown apart and enter no total;
        // a FEEF debit is no other debit.
        CasoResumo{"FundosExtraApuracao",
                   "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, "
                   "id_historico_icms, valor, origem) VALUES (900, 3, 9, 300.00, 'U'), (901, 3, 11, 200.00, 'F'), "
                   "(902, 3, 1, 50.00, 'F')",
                   {{"DEBITOS_EXTRA_APURACAO", 500.00}, {"OUTROS_DEBITOS_ICMS", 0}, {"IMPOSTO_RECOLHER_ICMS", 10406.50}}},
        // A partial assessment's entries count through the assessment set; the main's copy of them does not.
        CasoResumo{"ParcialSemCopias",
                   "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, "
                   "data_final) VALUES (50, 1, 'P', '2026-11-16', '2026-11-30');"
                   "INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, "
                   "id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (50, 50, 3);"
                   "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, "
                   "id_historico_icms, valor, origem) VALUES (900, 50, 6, 100.00, 'M');"
                   "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, "
                   "id_historico_icms, valor, origem, id_apuracao_icms_item_parcial) VALUES (901, 3, 6, 100.00, 'M', 900)",
                   {{"ESTORNOS_CREDITO_ICMS", 100.00}, {"TOTAL_DEBITO_IMPOSTO_ICMS", 59377.75},
                    {"IMPOSTO_RECOLHER_ICMS", 10506.50}}},
        CasoResumo{"CreditoDoMesAnterior",
                   "UPDATE kardo_fis.apuracao_icms SET saldo_credor_transportar = 500 WHERE id_apuracao_icms = 2;"
                   "UPDATE kardo_fis.apuracao_ipi SET saldo_credor_transportar = NULL WHERE id_apuracao_ipi = 2",
                   {{"SALDO_CREDOR_ICMS", 500.00}, {"TOTAL_CREDITO_IMPOSTO_ICMS", 49371.25},
                    {"IMPOSTO_RECOLHER_ICMS", 9906.50}, {"SALDO_CREDOR_IPI", 0}, {"TOTAL_CREDITO_IMPOSTO_IPI", 2611.44},
                    {"SALDOCR_TRANS_SEGUINTE_IPI", 783.43}}},
        // The previous month as a partial assessment carries nothing.
        CasoResumo{"MesAnteriorParcial",
                   "UPDATE kardo_fis.apuracao_icms SET saldo_credor_transportar = 500 WHERE id_apuracao_icms = 2;"
                   "INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, "
                   "id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (50, 2, 1)",
                   {{"SALDO_CREDOR_ICMS", 0}, {"SALDO_CREDOR_IPI", 0}, {"IMPOSTO_RECOLHER_ICMS", 10406.50}}},
        // Without a tax number a company is consolidated with nobody: neither with another blank one
        // nor lost itself.
        CasoResumo{"SemCnpj",
                   "UPDATE kardo_fis.empresa SET cgc = '  ' WHERE codigo_empresa IN (1, 2)",
                   {{"VALOR_IMPOSTO_ICMS_DEBITO", 58948.57}, {"VALOR_IMPOSTO_ICMS_CREDITO", 47378.61}}},
        CasoResumo{"CnpjNulo",
                   "UPDATE kardo_fis.empresa SET cgc = NULL WHERE codigo_empresa = 1",
                   {{"VALOR_IMPOSTO_ICMS_DEBITO", 58948.57}, {"VALOR_IMPOSTO_ICMS_CREDITO", 47378.61}}},
        // IPI: the deductions may exceed the balance due, which makes the amount negative.
        CasoResumo{"IpiDeducoesAcimaDoSaldo",
                   "INSERT INTO kardo_fis.apuracao_ipi_item (id_apuracao_ipi_item, id_apuracao_ipi, id_historico_ipi, "
                   "valor) VALUES (900, 3, 1, 5000.00), (901, 3, 5, 4000.00)",
                   {{"OUTROS_DEBITOS_IPI", 5000.00}, {"DEDUCAO_IPI", 4000.00}, {"TOTAL_DEBITO_IMPOSTO_IPI", 6828.01},
                    {"SALDO_DEVEDOR_IPI", 3070.88}, {"IMPOSTO_RECOLHER_IPI", -929.12},
                    {"SALDOCR_TRANS_SEGUINTE_IPI", 0}}}),
    [](const auto& info) { return std::string(info.param.caso); });

// -- The window on the demo data

// Every call of a package step is logged in teste_chamadas; the step itself still runs, as a
// copy of the package's function under the name ..._original.
const char* const RegistraChamadas = R"SQL(
CREATE TABLE public.teste_chamadas (etapa text, inicio timestamp);
DO $d$
DECLARE
  f record;
BEGIN
  FOR f IN SELECT * FROM (VALUES
      ('pkg_apuracao_icms.apurar_fundersul(numeric,timestamp,timestamp,numeric,numeric,numeric)', 'apurar_fundersul'),
      ('pkg_apuracao_icms.apurar_fundeinfra(numeric,timestamp,timestamp,numeric,numeric,timestamp)', 'apurar_fundeinfra'),
      ('pkg_apuracao_difal.apurar_difal(numeric)', 'apurar_difal')) x (assinatura, nome) LOOP
    EXECUTE replace(pg_get_functiondef(f.assinatura::regprocedure), f.nome, f.nome || '_original');
  END LOOP;
END $d$;
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.apurar_fundersul(codigo_empresa numeric, p_data_inicio timestamp,
    p_data_fim timestamp, p_id_apuracao_icms numeric, p_id_apuracao_parcial numeric, p_consolidar_empresa_cnpj numeric)
  RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO public.teste_chamadas VALUES ('fundersul', p_data_inicio);
  PERFORM pkg_apuracao_icms.apurar_fundersul_original($1, $2, $3, $4, $5, $6);
END $$;
CREATE OR REPLACE FUNCTION pkg_apuracao_icms.apurar_fundeinfra(codigo_empresa numeric, p_data_inicio timestamp,
    p_data_fim timestamp, p_id_apuracao_icms numeric, p_id_apuracao_parcial numeric, p_data_vencimento timestamp)
  RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO public.teste_chamadas VALUES ('fundeinfra', p_data_inicio);
  PERFORM pkg_apuracao_icms.apurar_fundeinfra_original($1, $2, $3, $4, $5, $6);
END $$;
CREATE OR REPLACE FUNCTION pkg_apuracao_difal.apurar_difal(p_id_apuracao_icms numeric) RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO public.teste_chamadas VALUES ('difal', NULL);
  PERFORM pkg_apuracao_difal.apurar_difal_original($1);
END $$;
)SQL";

// The own ICMS of 11/2026 owes 10,406.50: the close needs its payment fields.
const char* const PagamentoProprio =
    "UPDATE kardo_fis.apuracao_icms SET id_tabela_obrigacao_icms = 1000, codigo_receita_efd = '046-2', "
    "data_vencimento_recolher = '2026-12-20' WHERE id_apuracao_icms = 3";

// A partial assessment of 16 to 30/11/2026 under the open month, with its IPI row.
const char* const ParcialDeNovembro =
    "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) "
    "VALUES (50, 1, 'P', '2026-11-16', '2026-11-30');"
    "INSERT INTO kardo_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa) VALUES (50, 1);"
    "INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, id_apuracao_icms_parcial, "
    "id_apuracao_icms_principal) VALUES (50, 50, 3)";

// Any update of an IPI summary row fails.
const char* const FalhaNoIpi = R"SQL(
CREATE FUNCTION public.teste_falha_ipi() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'falha de teste no IPI'; END $$;
CREATE TRIGGER teste_falha_ipi BEFORE UPDATE ON kardo_fis.apuracao_ipi
  FOR EACH ROW EXECUTE FUNCTION public.teste_falha_ipi();
)SQL";

class ApuracaoDemo : public kardo::test::ClerkDemoDatabaseTest {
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
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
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

    Detalhe& detalhe() { return *F_ApuracaoIcmsIPIDetalhe; }

    // The window on a stored assessment of company 1, as "&Altera" of the list opens it.
    void altera(int id, const std::function<void(Detalhe&)>& passos)
    {
        // A list left by an earlier call goes first: it frees the assessment window it made.
        lista.reset();
        lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
        lista->show();
        Query& t = *lista->MainTable;
        bool achou = false;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("ID_APURACAO_ICMS").asInteger() == id) {
                achou = true;
                break;
            }
        ASSERT_TRUE(achou) << "assessment " << id << " is not listed";
        ASSERT_EQ(t.fieldByName("ID_APURACAO_ICMS").asInteger(), id);
        bool rodou = false;
        enquantoModal([&] {
            rodou = true;
            passos(detalhe());
            if (detalhe().isVisible()) detalhe().B_Sair->click();
        });
        lista->B_Altera->click();
        EXPECT_TRUE(rodou) << "the window was not shown";
    }
    QString valor(const QString& sql) { return scalar(sql); }
    QString apuracao(int id, const char* coluna)
    {
        return scalar(QStringLiteral("SELECT coalesce(%1::text, '-') FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = %2")
                          .arg(QLatin1String(coluna))
                          .arg(id));
    }
    QString ipi(int id, const char* coluna)
    {
        return scalar(QStringLiteral("SELECT coalesce(%1::text, '-') FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = %2")
                          .arg(QLatin1String(coluna))
                          .arg(id));
    }
    int chamadas(const char* etapa)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM public.teste_chamadas WHERE etapa = '%1'").arg(QLatin1String(etapa)))
            .toInt();
    }
    bool abaVisivel(Detalhe& d, QWidget* aba) { return d.cxPageControl1->isTabVisible(d.cxPageControl1->indexOf(aba)); }

    std::unique_ptr<TF_ApuracaoIcmsIPI> lista;
    QStringList mensagens, erros;
};

// -- Entries of one total

struct Aberta {
    QString tipo, detalhe;
    int id = 0;
};

// Each label opens the entries of its total with the kind and the parent row the list reads;
// every ST label, deductions included, names the ST row (the list looks its entries up by it).
TEST_F(ApuracaoDemo, DrillDownLabelsOpenTheEntriesOfTheirTotal)
{
    exec("INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf) VALUES (7001, 3, 'MG')");
    altera(3, [&](Detalhe& d) {
        const struct {
            QLabel* rotulo;
            const char* tipo;
            const char* detalhe;
            int id;
        } casos[] = {
            {d.Label15, "ICMS", "Outros Débitos - ICMS", 3},
            {d.Label22, "IPI", "Deduções - IPI", 3},
            {d.lblDetalheDebitosST, "ST", "Outros Débitos - ICMS ST", 7001},
            {d.lblDetalheDeducoesST, "ST", "Deduções - ICMS ST", 7001},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.detalhe);
            Aberta aberta;
            std::function<void()> captura = [&] {
                if (QThread::currentThread()->loopLevel() < 2 || !F_ApuracaoICMSCadHistorico) {
                    QTimer::singleShot(0, captura);
                    return;
                }
                aberta = {F_ApuracaoICMSCadHistorico->vTipo, F_ApuracaoICMSCadHistorico->vDetalhe,
                          F_ApuracaoICMSCadHistorico->vIdApuracao};
                F_ApuracaoICMSCadHistorico->close();
            };
            QTimer::singleShot(0, captura);
            d.LabelDetalheClick(c.rotulo);
            EXPECT_EQ(aberta.tipo, c.tipo);
            EXPECT_EQ(aberta.detalhe, c.detalhe);
            EXPECT_EQ(aberta.id, c.id);
            EXPECT_EQ(F_ApuracaoICMSCadHistorico, nullptr) << "the list is freed when it closes";
        }
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// -- The run

TEST_F(ApuracaoDemo, RunOnTheOpenMonthStampsWritesTheIpiRowAndShowsTheResults)
{
    exec(QString::fromUtf8(RegistraChamadas));
    altera(3, [&](Detalhe& d) {
        d.PageControl1->setCurrentWidget(d.TabSheet4);
        d.btnApurar->click();
        EXPECT_EQ(d.MainTable->state(), Query::State::Edit);
        EXPECT_NEAR(d.QryResumo->fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat(), 10406.50, 0.001);
        EXPECT_EQ(d.findChild<ui::DBEdit*>("dbe_Panel12_IMPOSTO_RECOLHER_ICMS")->text(), "10.406,50");
        EXPECT_TRUE(abaVisivel(d, d.tbsDIFAL));
        EXPECT_TRUE(abaVisivel(d, d.tbsFCP));
        EXPECT_FALSE(abaVisivel(d, d.tbsICMSST));
        EXPECT_FALSE(abaVisivel(d, d.tbsFundeInfra)) << "company 1 does not contribute";
        EXPECT_EQ(d.Q_ResumoDIFAL->state(), Query::State::Edit) << "payment fields can be typed at once";
        EXPECT_NEAR(d.Q_ResumoDIFAL->fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat(), 22.94, 0.001);
        EXPECT_NEAR(d.Q_ResumoFCP->fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat(), 5.74, 0.001);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(apuracao(3, "usuario_apuracao"), sessionUser());
    EXPECT_EQ(apuracao(3, "data_apuracao::date"), valor("SELECT current_date::text"));
    EXPECT_EQ(ipi(3, "data_apuracao"), valor("SELECT current_date::timestamp(0)::text")) << "date only";
    EXPECT_EQ(ipi(3, "saldo_credor_transportar"), "1929.12");
    EXPECT_EQ(ipi(3, "total_credito"), "3757.13");
    EXPECT_EQ(apuracao(3, "imposto_recolher"), "0.00") << "the totals reach the row only at the close";
    EXPECT_EQ(chamadas("fundersul"), 1);
    EXPECT_EQ(chamadas("fundeinfra"), 1);
    EXPECT_EQ(chamadas("difal"), 1);
}

struct InicioFundersul {
    const char* caso;
    QDate inicio;
    int chamadas;
};

class EtapaFundersul : public ApuracaoDemo, public ::testing::WithParamInterface<InicioFundersul> {};

TEST_P(EtapaFundersul, RunsOnlyForPeriodsFromMarch2019)
{
    exec(QString::fromUtf8(RegistraChamadas));
    const InicioFundersul& c = GetParam();
    altera(3, [&](Detalhe& d) { d.GerarApuracaoFundersul(1, 3, 0, c.inicio, c.inicio.addDays(27)); });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(chamadas("fundersul"), c.chamadas);
    EXPECT_EQ(apuracao(3, "data_apuracao"), "2026-12-05 10:15:37") << "a step alone never stamps the run";
}

INSTANTIATE_TEST_SUITE_P(Inicios, EtapaFundersul,
                         ::testing::Values(InicioFundersul{"Fevereiro2019", QDate(2019, 2, 28), 0},
                                           InicioFundersul{"Marco2019", QDate(2019, 3, 1), 1}),
                         [](const auto& info) { return std::string(info.param.caso); });

class FundeinfraPorParametro : public ApuracaoDemo, public ::testing::WithParamInterface<int> {};

TEST_P(FundeinfraPorParametro, StepRunsAlwaysTabOnlyWithTheParameter)
{
    exec(QString::fromUtf8(RegistraChamadas));
    exec(QStringLiteral("UPDATE kardo_ven.parametros SET gerar_contribuicao_fundeinfra = %1 WHERE codigo_empresa = 1")
             .arg(GetParam()));
    altera(3, [&](Detalhe& d) {
        d.btnApurar->click();
        EXPECT_EQ(abaVisivel(d, d.tbsFundeInfra), GetParam() == 1);
        // Without entries the one row shows the due date of the period and no value.
        ASSERT_EQ(d.Q_ResumoFundeinfra->recordCount(), 1);
        EXPECT_EQ(d.Q_ResumoFundeinfra->fieldByName("DATA_VENCIMENTO").asDate(), QDate(2026, 12, 20));
        EXPECT_TRUE(d.Q_ResumoFundeinfra->fieldByName("VALOR").isNull());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(chamadas("fundeinfra"), 1);
}

INSTANTIATE_TEST_SUITE_P(Parametro, FundeinfraPorParametro, ::testing::Values(0, 1));

TEST_F(ApuracaoDemo, RunOnAClosedPeriodIsRefusedAndChangesNothing)
{
    altera(2, [&](Detalhe& d) {
        EXPECT_FALSE(d.btnApurar->isEnabled());
        ui::guard([&] { d.btnApurarClick(); });
    });
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(
                             "Atenção! Para Apurar o ICMS é necessario reabrir a Apuração! Por favor, verifique! ")});
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(apuracao(2, "data_apuracao"), "2026-11-12 10:48:03");
    EXPECT_EQ(ipi(2, "data_apuracao"), "2026-11-12 00:00:00");
}

TEST_F(ApuracaoDemo, AFailingStepRollsBackItselfOnlyAndStopsTheRun)
{
    exec(QString::fromUtf8(RegistraChamadas));
    exec(QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION pkg_apuracao_icms_st.apurar_icms_st(p_id_apuracao_icms numeric) RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO public.teste_chamadas VALUES ('st', NULL);
  RAISE EXCEPTION 'falha de teste no ICMS ST';
END $$;
)SQL"));
    altera(3, [&](Detalhe& d) {
        d.btnApurar->click();
        EXPECT_EQ(d.MainTable->state(), Query::State::Edit) << "the row goes back into editing";
    });
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains("falha de teste no ICMS ST")) << erros[0].toStdString();
    EXPECT_EQ(chamadas("st"), 0) << "the failing step's own writes are rolled back";
    EXPECT_EQ(chamadas("difal"), 0) << "the later steps do not run";
    EXPECT_EQ(valor("SELECT count(*) FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = 3"), "0");
    // The earlier steps and the IPI row stay; the row keeps the stamp of its last whole run.
    EXPECT_EQ(chamadas("fundeinfra"), 1);
    EXPECT_EQ(ipi(3, "data_apuracao"), valor("SELECT current_date::timestamp(0)::text"));
    EXPECT_EQ(apuracao(3, "data_apuracao"), "2026-12-05 10:15:37");
}

// -- The close

struct RecusaFechamento {
    const char* caso;
    const char* preparo;
    const char* mensagem;
};

class FechamentoRecusado : public ApuracaoDemo, public ::testing::WithParamInterface<RecusaFechamento> {};

TEST_P(FechamentoRecusado, IsRaisedAndWritesNothing)
{
    if (*GetParam().preparo) exec(QString::fromUtf8(GetParam().preparo));
    altera(3, [&](Detalhe& d) {
        EXPECT_EQ(d.btnReabrir->text(), "Fechar");
        d.btnReabrir->click();
        EXPECT_EQ(d.btnReabrir->text(), "Fechar");
    });
    EXPECT_EQ(erros, QStringList{QString::fromUtf8(GetParam().mensagem)});
    EXPECT_EQ(apuracao(3, "data_fechamento"), "-");
    EXPECT_EQ(apuracao(3, "imposto_recolher"), "0.00");
    EXPECT_EQ(ipi(3, "data_fechamento"), "-");
}

const RecusaFechamento RecusasFechamento[] = {
        RecusaFechamento{"PeriodoAnteriorAberto",
                         "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, "
                         "data_final) VALUES (60, 1, 'P', '2026-08-01', '2026-08-31')",
                         "Operação não permitida! Existem períodos anteriores em aberto."},
        RecusaFechamento{"ParcialAnteriorAberta",
                         "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, "
                         "data_final, usuario_fechamento, data_fechamento) VALUES "
                         "(60, 1, 'P', '2026-08-01', '2026-08-31', 'MCOSTA', '2026-09-10'), "
                         "(61, 1, 'P', '2026-08-16', '2026-08-31', NULL, NULL);"
                         "INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, "
                         "id_apuracao_icms_parcial, id_apuracao_icms_principal) VALUES (61, 61, 60)",
                         "Operação não permitida! Existem períodos anteriores em aberto."},
        RecusaFechamento{"ApuradoAntesDoFechamentoAnterior",
                         "UPDATE kardo_fis.apuracao_icms SET data_apuracao = '2026-11-12 17:00:00' WHERE id_apuracao_icms = 3",
                         "Operação não permitida! Por favor apure novamente o período pois existem lançamentos "
                         "anteriores fechados após a apuração atual."},
        RecusaFechamento{"NuncaApurado",
                         "UPDATE kardo_fis.apuracao_icms SET data_apuracao = NULL WHERE id_apuracao_icms = 3",
                         "Operação não permitida! Por favor apure novamente o período pois existem lançamentos "
                         "anteriores fechados após a apuração atual."},
        RecusaFechamento{"SemCodigoObrigacao", "",
                         "Operação não permitida! Por favor informe o Código Obrigação para o ICMS Próprio."},
        RecusaFechamento{"SemCodigoReceita",
                         "UPDATE kardo_fis.apuracao_icms SET id_tabela_obrigacao_icms = 1000, codigo_receita_efd = '  ' "
                         "WHERE id_apuracao_icms = 3",
                         "Operação não permitida! Por favor informe o Código Receita para o ICMS Próprio."},
        RecusaFechamento{"SemVencimento",
                         "UPDATE kardo_fis.apuracao_icms SET id_tabela_obrigacao_icms = 1000, codigo_receita_efd = '046-2' "
                         "WHERE id_apuracao_icms = 3",
                         "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o ICMS "
                         "Próprio."},
        RecusaFechamento{"EstadoSTSemVencimento",
                         "UPDATE kardo_fis.apuracao_icms SET id_tabela_obrigacao_icms = 1000, codigo_receita_efd = '046-2', "
                         "data_vencimento_recolher = '2026-12-20' WHERE id_apuracao_icms = 3;"
                         "INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, "
                         "id_tabela_obrigacao_icms, codigo_receita_efd) VALUES (70, 3, 'GO', 0, NULL, NULL), "
                         "(71, 3, 'MG', 100.00, 1000, '100-4')",
                         "Operação não permitida! Por favor informe a Data do Vencimento do recolhimento para o ICMS ST "
                         "(MG)."},
        RecusaFechamento{"EstadoDIFALSemObrigacao",
                         "UPDATE kardo_fis.apuracao_icms SET id_tabela_obrigacao_icms = 1000, codigo_receita_efd = '046-2', "
                         "data_vencimento_recolher = '2026-12-20' WHERE id_apuracao_icms = 3;"
                         "INSERT INTO kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, "
                         "imposto_recolher, codigo_receita_efd, data_vencimento_recolher) VALUES "
                         "(70, 3, 'RJ', 'D', 22.94, '100-1', '2026-12-15')",
                         "Operação não permitida! Por favor informe o Código Obrigação para o DIFAL (RJ)."},
        RecusaFechamento{"EstadoFCPSemReceita",
                         "UPDATE kardo_fis.apuracao_icms SET id_tabela_obrigacao_icms = 1000, codigo_receita_efd = '046-2', "
                         "data_vencimento_recolher = '2026-12-20' WHERE id_apuracao_icms = 3;"
                         "INSERT INTO kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, "
                         "imposto_recolher, id_tabela_obrigacao_icms, data_vencimento_recolher) VALUES "
                         "(70, 3, 'RJ', 'F', 5.74, 1000, '2026-12-15')",
                         "Operação não permitida! Por favor informe o Código Receita para o FCP (RJ)."},
};

INSTANTIATE_TEST_SUITE_P(Recusas, FechamentoRecusado, ::testing::ValuesIn(RecusasFechamento),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(ApuracaoDemo, CloseCopiesTheTotalsAndStampsThePartialsInBothTables)
{
    exec(QString::fromUtf8(PagamentoProprio));
    exec(QString::fromUtf8(ParcialDeNovembro));
    altera(3, [&](Detalhe& d) {
        d.btnReabrir->click();
        EXPECT_EQ(d.btnReabrir->text(), "Reabrir");
        EXPECT_FALSE(d.btnApurar->isEnabled());
        EXPECT_TRUE(d.dtpDataInicial->isReadOnly());
        EXPECT_FALSE(d.Panel12->isEnabled());
        for (QWidget* w : std::initializer_list<QWidget*>{d.DBEdit1, d.DBDateEdit1, d.RxDBComboBox1, d.DBDateEdit2,
                                                          d.edtCodigoReceitaDIFAL, d.edtDataVencimentoFCP})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(d.MainTable->fieldByName("DATA_FECHAMENTO").isNull());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(apuracao(3, "usuario_fechamento"), sessionUser());
    EXPECT_NE(apuracao(3, "data_fechamento"), "-");
    for (const auto& [coluna, esperado] :
         {std::pair{"imposto_recolher", 10406.50}, std::pair{"total_debito", 59277.75},
          std::pair{"total_credito", 48871.25}, std::pair{"saldo_devedor", 10406.50},
          std::pair{"valor_saida", 59277.75}, std::pair{"valor_entrada", 47648.50},
          std::pair{"saldo_credor_transportar", 0.0}, std::pair{"estorno_credito", 0.0}})
        EXPECT_NEAR(apuracao(3, coluna).toDouble(), esperado, 0.001) << coluna;
    EXPECT_EQ(ipi(3, "data_fechamento"), apuracao(3, "data_fechamento"));
    EXPECT_EQ(apuracao(50, "data_fechamento"), apuracao(3, "data_fechamento"));
    EXPECT_EQ(apuracao(50, "usuario_fechamento"), apuracao(3, "usuario_fechamento"));
    EXPECT_EQ(ipi(50, "data_fechamento"), apuracao(3, "data_fechamento"));
    EXPECT_EQ(ipi(50, "usuario_fechamento"), apuracao(3, "usuario_fechamento"));
}

TEST_F(ApuracaoDemo, AFailingCloseLeavesThePeriodOpenEverywhere)
{
    exec(QString::fromUtf8(PagamentoProprio));
    exec(QString::fromUtf8(ParcialDeNovembro));
    exec(QString::fromUtf8(FalhaNoIpi));
    altera(3, [&](Detalhe& d) {
        d.btnReabrir->click();
        EXPECT_EQ(d.btnReabrir->text(), "Fechar");
        EXPECT_TRUE(d.MainTable->fieldByName("DATA_FECHAMENTO").isNull()) << "the window shows what is stored";
        EXPECT_TRUE(d.btnApurar->isEnabled());
    });
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains("falha de teste no IPI")) << erros[0].toStdString();
    EXPECT_EQ(apuracao(3, "data_fechamento"), "-");
    EXPECT_EQ(apuracao(3, "usuario_fechamento"), "-");
    EXPECT_EQ(apuracao(3, "imposto_recolher"), "0.00");
    EXPECT_EQ(apuracao(50, "data_fechamento"), "-");
    EXPECT_EQ(ipi(3, "data_fechamento"), "-");
}

// -- The reopen

struct RecusaReabertura {
    const char* caso;
    const char* preparo;
    int id;
    const char* mensagem;
};

class ReaberturaRecusada : public ApuracaoDemo, public ::testing::WithParamInterface<RecusaReabertura> {};

TEST_P(ReaberturaRecusada, IsRaisedAndReopensNothing)
{
    const RecusaReabertura& c = GetParam();
    if (*c.preparo) exec(QString::fromUtf8(c.preparo));
    const QString antes = apuracao(c.id, "data_fechamento");
    altera(c.id, [&](Detalhe& d) {
        d.btnReabrir->click();
        EXPECT_EQ(d.btnReabrir->text(), "Reabrir");
    });
    EXPECT_EQ(erros, QStringList{QString::fromUtf8(c.mensagem)});
    EXPECT_EQ(apuracao(c.id, "data_fechamento"), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, ReaberturaRecusada,
    ::testing::Values(
        RecusaReabertura{"Antes2012",
                         "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, "
                         "data_final, usuario_fechamento, data_fechamento) VALUES "
                         "(60, 1, 'P', '2011-12-01', '2011-12-31', 'MCOSTA', '2012-01-10')",
                         60, "Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012."},
        RecusaReabertura{"PosteriorFechado", "", 1,
                         "Operação não permitida! Existem períodos de apuração posterior ao atual já fechados."}),
    [](const auto& info) { return std::string(info.param.caso); });

// The partial of October, closed with its main assessment.
const char* const ParcialDeOutubro =
    "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, "
    "usuario_fechamento, data_fechamento) VALUES (50, 1, 'P', '2026-10-16', '2026-10-31', 'MCOSTA', "
    "'2026-11-12 17:40:21');"
    "INSERT INTO kardo_fis.apuracao_ipi (id_apuracao_ipi, codigo_empresa, usuario_fechamento, data_fechamento) "
    "VALUES (50, 1, 'MCOSTA', '2026-11-12 17:40:21');"
    "INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, id_apuracao_icms_parcial, "
    "id_apuracao_icms_principal) VALUES (50, 50, 2)";

TEST_F(ApuracaoDemo, ReopenClearsTheStampsOfThePeriodItsPartialsAndTheirIpiRows)
{
    exec(QString::fromUtf8(ParcialDeOutubro));
    altera(2, [&](Detalhe& d) {
        d.btnReabrir->click();
        EXPECT_EQ(d.btnReabrir->text(), "Fechar");
        EXPECT_TRUE(d.btnApurar->isEnabled());
        EXPECT_FALSE(d.dtpDataInicial->isReadOnly());
        EXPECT_TRUE(d.MainTable->fieldByName("DATA_FECHAMENTO").isNull());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    for (int id : {2, 50}) {
        EXPECT_EQ(apuracao(id, "data_fechamento"), "-") << id;
        EXPECT_EQ(apuracao(id, "usuario_fechamento"), "-") << id;
        EXPECT_EQ(ipi(id, "data_fechamento"), "-") << id;
        EXPECT_EQ(ipi(id, "usuario_fechamento"), "-") << id;
    }
}

// The button does what its caption says or nothing: a period closed or reopened by another
// session meanwhile is left as that session left it.
TEST_F(ApuracaoDemo, CloseButtonOfAPeriodChangedMeanwhileDoesNothing)
{
    const struct {
        int id;
        const char* outraSessao;
        const char* legenda;
        const char* fechamento;
    } casos[] = {
        {3, "UPDATE kardo_fis.apuracao_icms SET data_fechamento = TIMESTAMP '2026-12-10 10:00:00', "
            "usuario_fechamento = 'OUTRO' WHERE id_apuracao_icms = 3",
         "Reabrir", "2026-12-10 10:00:00"},
        {2, "UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL "
            "WHERE id_apuracao_icms = 2",
         "Fechar", "-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        erros.clear();
        altera(c.id, [&](Detalhe& d) {
            // The administrator's session: the second case reopens a period before the one the
            // first case closed.
            kardo::db::Query q(admin());
            q.setSql(QString::fromUtf8(c.outraSessao));
            q.execSql();
            d.btnReabrir->click();
            EXPECT_EQ(d.btnReabrir->text(), c.legenda) << "the button shows the stored state";
        });
        EXPECT_EQ(erros, QStringList{"Operação não permitida! A apuração foi fechada ou reaberta em outra sessão. Verifique!"});
        EXPECT_EQ(apuracao(c.id, "data_fechamento"), c.fechamento);
        lista.reset();
        F_ApuracaoIcmsIPI = nullptr;
    }
}

TEST_F(ApuracaoDemo, AFailingReopenLeavesEverythingClosed)
{
    exec(QString::fromUtf8(ParcialDeOutubro));
    exec(QString::fromUtf8(FalhaNoIpi));
    altera(2, [&](Detalhe& d) {
        d.btnReabrir->click();
        EXPECT_EQ(d.btnReabrir->text(), "Reabrir");
        EXPECT_FALSE(d.MainTable->fieldByName("DATA_FECHAMENTO").isNull());
    });
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains("falha de teste no IPI")) << erros[0].toStdString();
    for (int id : {2, 50}) {
        EXPECT_EQ(apuracao(id, "data_fechamento"), "2026-11-12 17:40:21") << id;
        EXPECT_EQ(ipi(id, "data_fechamento"), "2026-11-12 17:40:21") << id;
    }
}

// -- Payment fields of the summaries

const char* const EstadoST =
    "INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida) "
    "VALUES (70, 2, 'MG', 100.00), (71, 3, 'MG', 100.00)";

TEST_F(ApuracaoDemo, PaymentFieldsOfAnOpenPeriodAreStoredAtOnce)
{
    exec(QString::fromUtf8(EstadoST));
    altera(3, [&](Detalhe& d) {
        ASSERT_EQ(d.Q_ResumoIcmsST->state(), Query::State::Edit);
        EXPECT_TRUE(d.dbeCodigoReceitaSt->isEnabled());
        d.Q_ResumoIcmsST->fieldByName("CODIGO_RECEITA_EFD").setValue("100-4");
        d.Q_ResumoIcmsST->fieldByName("DATA_VENCIMENTO_RECOLHER").setValue(QDate(2026, 12, 9));
        d.Q_ResumoIcmsST->fieldByName("ID_TABELA_OBRIGACAO_ICMS").setValue(2);
        d.Q_ResumoIcmsST->post();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(valor("SELECT codigo_receita_efd || ' ' || data_vencimento_recolher::date || ' ' || id_tabela_obrigacao_icms "
                    "FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms_st = 71"),
              "100-4 2026-12-09 2");
}

TEST_F(ApuracaoDemo, PaymentFieldsOfAClosedPeriodCannotChange)
{
    exec(QString::fromUtf8(EstadoST));
    exec("UPDATE kardo_fis.apuracao_icms_st SET codigo_receita_efd = '100-4' WHERE id_apuracao_icms_st = 70");
    altera(2, [&](Detalhe& d) {
        EXPECT_NE(d.Q_ResumoIcmsST->state(), Query::State::Edit) << "a closed period's summaries are not edited";
        for (QWidget* w : std::initializer_list<QWidget*>{d.dbeCodigoReceitaSt, d.ddeDataVencimentoST,
                                                          d.rcbCodigoObrigacaoSt, d.DBEdit1, d.DBDateEdit1,
                                                          d.RxDBComboBox1, d.DBDateEdit2})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(d.Panel263->isEnabled()) << "the FUNDERSUL panel itself stays enabled";
        // Forced through the dataset, the write-back is refused.
        d.Q_ResumoIcmsST->edit();
        d.Q_ResumoIcmsST->fieldByName("CODIGO_RECEITA_EFD").setValue("999-9");
        ui::guard([&] { d.Q_ResumoIcmsST->post(); });
        d.Q_ResumoIcmsST->cancel();
    });
    EXPECT_EQ(erros, QStringList{"Operação não permitida! A apuração está fechada."});
    EXPECT_EQ(valor("SELECT codigo_receita_efd FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms_st = 70"), "100-4");
}

TEST_F(ApuracaoDemo, TheWriteBackStatementItselfRefusesAClosedAssessment)
{
    // Closed by another session after the summary was read.
    exec(QString::fromUtf8(EstadoST));
    Query resumo;
    resumo.sql().setLines(ap::SqlResumoIcmsST());
    ap::AbreResumo(resumo, 3);
    ASSERT_EQ(resumo.recordCount(), 1);
    exec("UPDATE kardo_fis.apuracao_icms SET usuario_fechamento = 'OUTRO', data_fechamento = localtimestamp(0) "
         "WHERE id_apuracao_icms = 3");
    resumo.edit();
    resumo.fieldByName("CODIGO_RECEITA_EFD").setValue("999-9");
    EXPECT_THROW(ap::GravaPagamentoIcmsST(resumo), kardo::Error);
    EXPECT_EQ(valor("SELECT coalesce(codigo_receita_efd, '-') FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms_st = 71"),
              "-");
}

TEST_F(ApuracaoDemo, WithoutUpdatePermissionPaymentFieldsAreNotStored)
{
    exec(QString::fromUtf8(EstadoST));
    db().execDirect("SELECT pkg_kardo.set_tela('F_APURACAOICMSIPI')");
    exec("INSERT INTO kardo.permissao_tela (usuario, tela, no_insert, no_update, no_delete) "
         "VALUES ('" + sessionUser() + "', 'F_APURACAOICMSIPI', 0, 1, 0)");
    altera(3, [&](Detalhe& d) {
        EXPECT_NE(d.Q_ResumoIcmsST->state(), Query::State::Edit);
        d.Q_ResumoIcmsST->edit();
        d.Q_ResumoIcmsST->fieldByName("CODIGO_RECEITA_EFD").setValue("999-9");
        ui::guard([&] { d.Q_ResumoIcmsST->post(); });
        d.Q_ResumoIcmsST->cancel();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(valor("SELECT coalesce(codigo_receita_efd, '-') FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms_st = 71"),
              "-");
}

// -- Two states at once

// The fixture of tests/fixtures: DIFAL in MG and RJ, FCP in RJ, ST in BA and PR in 11/2026.
QString doisEstados()
{
    QFile f(QStringLiteral(KARDO_FIXTURES_DIR "/apuracao_dois_estados.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

// Types a state's payment fields into the panel of its row.
void pagaNoPainel(ui::PanelGrid* grade, int linha, ui::DBEdit* receita, ui::DBDateEdit* vencimento,
                  ui::DBComboBox* obrigacao, const QString& codigo, const QDate& dia)
{
    QTest::mouseClick(grade->slotWidget(linha), Qt::LeftButton);
    ASSERT_EQ(grade->currentPanel(), linha);
    ASSERT_EQ(grade->slotWidget(linha), grade->panel());
    receita->setFocus();
    receita->selectAll();
    QTest::keyClicks(receita, codigo);
    vencimento->setValue(dia);
    ASSERT_GT(obrigacao->count(), 1);
    obrigacao->setCurrentIndex(1);
    emit obrigacao->activated(1);  // the user's choice
}

TEST_F(ApuracaoDemo, EveryStateHasItsOwnPanelAndKeepsItsPaymentFieldsThroughTheClose)
{
    exec(doisEstados());
    exec(QString::fromUtf8(PagamentoProprio));
    altera(3, [&](Detalhe& d) {
        d.PageControl1->setCurrentWidget(d.TabSheet4);
        d.btnApurar->click();
        ASSERT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
        ASSERT_EQ(d.grdPaineisST->panelCount(), 2);
        ASSERT_EQ(d.grdPaineisDIFAL->panelCount(), 2);
        ASSERT_EQ(d.grdPaineisFCP->panelCount(), 1);
        d.cxPageControl1->setCurrentWidget(d.tbsICMSST);
        // The second panel shows its own state while the first holds the controls.
        EXPECT_EQ(d.Q_ResumoIcmsST->fieldByName("UF").asString(), "BA");
        pagaNoPainel(d.grdPaineisST, 1, d.dbeCodigoReceitaSt, d.ddeDataVencimentoST, d.rcbCodigoObrigacaoSt,
                     "100-PR", QDate(2026, 12, 9));
        pagaNoPainel(d.grdPaineisST, 0, d.dbeCodigoReceitaSt, d.ddeDataVencimentoST, d.rcbCodigoObrigacaoSt,
                     "100-BA", QDate(2026, 12, 10));
        d.cxPageControl1->setCurrentWidget(d.tbsDIFAL);
        pagaNoPainel(d.grdPaineisDIFAL, 1, d.edtCodigoReceitaDIFAL, d.edtDataVencimentoDIFAL,
                     d.cmbCodigoObrigadoDIFAL, "200-RJ", QDate(2026, 12, 11));
        pagaNoPainel(d.grdPaineisDIFAL, 0, d.edtCodigoReceitaDIFAL, d.edtDataVencimentoDIFAL,
                     d.cmbCodigoObrigadoDIFAL, "200-MG", QDate(2026, 12, 12));
        d.cxPageControl1->setCurrentWidget(d.tbsFCP);
        pagaNoPainel(d.grdPaineisFCP, 0, d.edtCodigoReceitaFCP, d.edtDataVencimentoFCP, d.cmbCodigoObrigadoFCP,
                     "300-RJ", QDate(2026, 12, 13));
        // The state the user looks at stays selected through the close.
        d.cxPageControl1->setCurrentWidget(d.tbsICMSST);
        d.grdPaineisST->setCurrentPanel(1);
        d.btnReabrir->click();
        EXPECT_EQ(d.btnReabrir->text(), "Reabrir");
        EXPECT_EQ(d.Q_ResumoIcmsST->fieldByName("UF").asString(), "PR");
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_NE(apuracao(3, "data_fechamento"), "-");
    EXPECT_EQ(valor("SELECT string_agg(uf || ' ' || codigo_receita_efd || ' ' || data_vencimento_recolher::date, ', ' "
                    "ORDER BY uf) FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms = 3"),
              "BA 100-BA 2026-12-10, PR 100-PR 2026-12-09");
    EXPECT_EQ(valor("SELECT string_agg(uf || origem || ' ' || codigo_receita_efd || ' ' || data_vencimento_recolher::date, "
                    "', ' ORDER BY uf, origem) FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = 3"),
              "MGD 200-MG 2026-12-12, RJD 200-RJ 2026-12-11, RJF 300-RJ 2026-12-13");
    EXPECT_EQ(valor("SELECT count(*) FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = 3 "
                    "AND id_tabela_obrigacao_icms IS NOT NULL"),
              "3");
}

// A DIFAL credit carried to the next month, written by the close's rewrite of the DIFAL rows.
TEST_F(ApuracaoDemo, TheDifalCreditSurvivesASecondCloseAndStartsTheNextMonth)
{
    exec(doisEstados());
    exec("SELECT pkg_apuracao_difal.apurar_difal(3)");
    // 50.00 of other credits against MG's 17.21 of DIFAL: 32.79 carried on.
    exec("INSERT INTO kardo_fis.apuracao_difal_item (id_apuracao_difal_item, id_apuracao_difal, id_historico_icms, valor) "
         "SELECT 900, id_apuracao_difal, 4, 50.00 FROM kardo_fis.apuracao_difal "
         "WHERE id_apuracao_icms = 3 AND uf = 'MG' AND origem = 'D'");
    exec("SELECT pkg_apuracao_difal.apurar_difal(3)");
    const QString credito = "SELECT saldo_credor_transportar FROM kardo_fis.apuracao_difal "
                            "WHERE id_apuracao_icms = %1 AND uf = 'MG' AND origem = 'D'";
    ASSERT_EQ(valor(credito.arg(3)), "32,79");
    Query resumo;
    resumo.sql().setLines(ap::SqlResumoDIFAL());
    ap::AbreResumo(resumo, 3);
    ap::GravaTotaisDIFAL(resumo);  // the close
    EXPECT_EQ(valor(credito.arg(3)), "32,79");
    ap::GravaTotaisDIFAL(resumo);  // the close after a reopen, without a run
    EXPECT_EQ(valor(credito.arg(3)), "32,79");
    exec("INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final) "
         "VALUES (60, 1, 'P', '2026-12-01', '2026-12-31')");
    exec("SELECT pkg_apuracao_difal.apurar_difal(60)");
    EXPECT_EQ(valor("SELECT saldo_credor_periodo_anterior FROM kardo_fis.apuracao_difal "
                    "WHERE id_apuracao_icms = 60 AND uf = 'MG' AND origem = 'D'"),
              "32,79");
}

// -- The row's saves in the run

// The statements the module's connection sends while it lives, from libpq's trace.
class Rastro {
public:
    Rastro() : conn_(kardo::db::Database::byAlias(QStringLiteral("Data_Base")).handle()), arquivo_(std::tmpfile())
    {
        PQtrace(conn_, arquivo_);
        PQsetTraceFlags(conn_, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    ~Rastro() { encerra(); }
    // The text of every statement sent (a Query or Parse message), in order.
    QStringList comandos()
    {
        QStringList r;
        static const QRegularExpression comando(QStringLiteral("^F\\t\\d+\\t(?:Query|Parse)\\t(?: \"\")? \"(.*)\""),
                                                QRegularExpression::DotMatchesEverythingOption);
        for (const QString& m : mensagens()) {
            const auto c = comando.match(m);
            if (c.hasMatch()) r << c.captured(1);
        }
        return r;
    }
    // The messages the client sent, of any kind (a statement, a sync, a transaction's end).
    int enviadas()
    {
        const QStringList m = mensagens();
        return int(std::count_if(m.begin(), m.end(), [](const QString& l) { return l.startsWith(QLatin1String("F\t")); }));
    }

private:
    // The trace's messages, each with the lines of the statement text it carries.
    QStringList mensagens()
    {
        encerra();
        std::rewind(arquivo_);
        QByteArray texto;
        char bloco[4096];
        for (std::size_t n; (n = std::fread(bloco, 1, sizeof bloco, arquivo_)) > 0;) texto.append(bloco, qsizetype(n));
        static const QRegularExpression inicio(QStringLiteral("^[FB]\\t\\d+\\t"));
        QStringList r;
        for (const QString& linha : QString::fromUtf8(texto).split(QLatin1Char('\n'))) {
            if (r.isEmpty() || inicio.match(linha).hasMatch()) r << linha;
            else r.last() += QLatin1Char('\n') + linha;
        }
        return r;
    }
    void encerra()
    {
        if (!ligado_) return;
        PQuntrace(conn_);
        std::fflush(arquivo_);
        ligado_ = false;
    }
    PGconn* conn_;
    std::FILE* arquivo_;
    bool ligado_ = true;
};

int contem(const QStringList& comandos, const char* trecho)
{
    return int(std::count_if(comandos.begin(), comandos.end(),
                             [&](const QString& c) { return c.contains(QLatin1String(trecho), Qt::CaseInsensitive); }));
}

// The row is saved before the steps only when it changed: a run on the row as it was read
// writes it once, with its checks, for the stamp, and one transaction per step, the IPI row and
// the stamp.
TEST_F(ApuracaoDemo, ARunOnTheRowAsReadSavesItOnceForTheStamp)
{
    exec(QString::fromUtf8(RegistraChamadas));
    QStringList comandos;
    altera(3, [&](Detalhe& d) {
        Rastro rastro;
        d.btnApurar->click();
        comandos = rastro.comandos();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(contem(comandos, "UPDATE KARDO_FIS.APURACAO_ICMS SET"), 1) << comandos.join('\n').toStdString();
    EXPECT_EQ(contem(comandos, "KARDO_MAT.FORNECEDOR"), 1) << "the office's check, of the stamp's save";
    // FEEF, FUNDERSUL, FUNDEINFRA, the IPI row, ST, DIFAL, the presumed credit and the stamp.
    EXPECT_EQ(contem(comandos, "BEGIN"), 8);
    EXPECT_EQ(apuracao(3, "usuario_apuracao"), sessionUser());
    EXPECT_EQ(chamadas("difal"), 1);
}

// A save through the run's frame: nothing at all is sent for the row as read, and a changed
// row runs every check of the save, which still refuses what it refuses.
TEST_F(ApuracaoDemo, TheRunsSaveSendsNothingForAnUnchangedRowAndChecksAChangedOne)
{
    const struct {
        const char* caso;
        const char* campo;
        QVariant valor;
        const char* recusa;  // the message of the refused save; nullptr: saved
        const char* guardado;  // nome_contador and crc_contador afterwards
    } casos[] = {
        {"unchanged", nullptr, {}, nullptr, "Marcos Antônio Ferreira 1SP234518/O-3"},
        {"crc cleared", "CRC_CONTADOR", QString(), "É obrigatório informar o crc do contador! Verifique!",
         "Marcos Antônio Ferreira 1SP234518/O-3"},
        {"office an inactive supplier", "ID_ENTIDADE_ESCRITORIO", 3,
         "Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!",
         "Marcos Antônio Ferreira 1SP234518/O-3"},
        {"name typed", "NOME_CONTADOR", QStringLiteral("Ana Paula"), nullptr, "Ana Paula 1SP234518/O-3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.clear();
        altera(3, [&](Detalhe& d) {
            if (c.campo) d.MainTable->fieldByName(QLatin1String(c.campo)).setValue(c.valor);
            Rastro rastro;
            const ap::LinhaApuracao linha{*d.MainTable, [&d] { d.Grava(); }};
            bool recusada = false;
            try {
                ap::GravaSeAlterada(linha);
            } catch (const kardo::Abort&) {
                recusada = true;
            }
            const QStringList comandos = rastro.comandos();
            if (!c.campo) {
                EXPECT_EQ(rastro.enviadas(), 0) << comandos.join('\n').toStdString();
            } else {
                EXPECT_EQ(contem(comandos, "FOR UPDATE"), 1) << "the lock of the stored row";
                EXPECT_EQ(recusada, c.recusa != nullptr);
            }
            if (d.MainTable->state() != Query::State::Browse) d.MainTable->cancel();
        });
        EXPECT_EQ(mensagens, c.recusa ? QStringList{QString::fromUtf8(c.recusa)} : QStringList{});
        EXPECT_EQ(apuracao(3, "concat_ws(' ', nome_contador, crc_contador)"), QString::fromUtf8(c.guardado));
    }
}

// -- Two clerks at once

const char* const FechaEmOutraSessao =
    "UPDATE kardo_fis.apuracao_icms SET data_fechamento = TIMESTAMP '2026-12-10 10:00:00', "
    "usuario_fechamento = 'OUTRO' WHERE id_apuracao_icms = 3";

// The other session's transaction ends a moment later, from another thread, while this one waits.
void confirmaDepois(kardo::db::Database& outra)
{
    std::thread([&outra] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        outra.commit();
    }).detach();
}

TEST_F(ApuracaoDemo, ASaveWhileAnotherSessionClosesWaitsForTheCloseAndThenRefuses)
{
    auto outra = openSecondSession();
    altera(3, [&](Detalhe& d) {
        d.MainTable->fieldByName("NOME_CONTADOR").setValue("Outro Contador");
        outra->startTransaction();
        outra->execDirect(QString::fromUtf8(FechaEmOutraSessao));
        confirmaDepois(*outra);
        d.B_Grava->click();
        EXPECT_TRUE(d.isVisible()) << "the window stays open with what was typed";
        d.MainTable->cancel();
    });
    EXPECT_EQ(erros, QStringList{"Operação não permitida! A apuração está fechada."});
    EXPECT_EQ(apuracao(3, "usuario_fechamento"), sessionUser()) << "the other session's close stays, stamped by the server";
    EXPECT_NE(apuracao(3, "nome_contador"), "Outro Contador");
}

TEST_F(ApuracaoDemo, ARunNeverWritesTheIpiRowOfAPeriodClosedMeanwhile)
{
    Query apuracaoLida;
    apuracaoLida.setSql("SELECT * FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 3");
    apuracaoLida.open();
    Query resumo;
    resumo.sql().setLines(ap::SqlResumoApuracao());
    ap::AbreResumoApuracao(resumo, QDate(2026, 11, 1), QDate(2026, 11, 30), 1, 3);
    const QString antes = ipi(3, "concat_ws(' ', data_apuracao, data_fechamento, imposto_recolher)");
    openSecondSession()->execDirect(QString::fromUtf8(FechaEmOutraSessao));
    EXPECT_THROW(ap::GravaApuracaoIPI(3, apuracaoLida, resumo, QDate(2026, 12, 11)), kardo::Error);
    EXPECT_EQ(ipi(3, "concat_ws(' ', data_apuracao, data_fechamento, imposto_recolher)"), antes);
}

TEST_F(ApuracaoDemo, TheCloseRefusesWhenTheTotalsChangedMeanwhile)
{
    exec(QString::fromUtf8(PagamentoProprio));
    altera(3, [&](Detalhe& d) {
        // Another clerk types an other credit of 100,00 after this window read the totals.
        openSecondSession()->execDirect(
            "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, "
            "valor, origem) VALUES (990, 3, 4, 100.00, 'M')");
        d.btnReabrir->click();
        EXPECT_EQ(d.btnReabrir->text(), "Fechar");
    });
    EXPECT_EQ(erros, QStringList{"Operação não permitida! Os valores da apuração foram alterados em outra sessão. "
                                 "Por favor apure novamente o período antes de fechar."});
    EXPECT_EQ(apuracao(3, "data_fechamento"), "-");
    EXPECT_EQ(apuracao(3, "imposto_recolher"), "0.00");
}

TEST_F(ApuracaoDemo, TheCloseKeepsAColumnOnlyAnotherSessionChanged)
{
    exec(QString::fromUtf8(PagamentoProprio));
    altera(3, [&](Detalhe& d) {
        openSecondSession()->execDirect(
            "UPDATE kardo_fis.apuracao_icms SET crc_contador = 'SP-999999/O-9' WHERE id_apuracao_icms = 3");
        d.btnReabrir->click();
        EXPECT_EQ(d.btnReabrir->text(), "Reabrir");
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_NE(apuracao(3, "data_fechamento"), "-");
    EXPECT_EQ(apuracao(3, "crc_contador"), "SP-999999/O-9");
}

TEST_F(ApuracaoDemo, TwoSessionsCannotCreateTwoMainAssessmentsOfOnePeriod)
{
    const QString nova = "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, "
                         "data_final) VALUES (%1, 1, 'P', '%2', '%3')";
    openSecondSession()->execDirect(nova.arg(70).arg("2026-12-01", "2026-12-31"));
    // The same period, and one that only overlaps it.
    for (const auto& [inicio, fim] : {std::pair{"2026-12-01", "2026-12-31"}, std::pair{"2026-12-15", "2027-01-14"}}) {
        try {
            exec(nova.arg(71).arg(QLatin1String(inicio), QLatin1String(fim)));
            ADD_FAILURE() << "a second main assessment from " << inicio << " was stored";
        } catch (const kardo::db::DatabaseError& e) {
            EXPECT_EQ(valor(QStringLiteral("SELECT pkg_erro.mensagem_erro('%1')").arg(QString::fromUtf8(e.what()).replace("'", "''"))),
                      "Existem apurações no período informado, Verifique!")
                << inicio;
        }
    }
    // A partial assessment of part of the month, linked as its window saves it, is no second main one.
    exec("INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, id_apuracao_icms_parcial, "
         "id_apuracao_icms_principal) VALUES (72, 72, 70); "
         + nova.arg(72).arg("2026-12-01", "2026-12-15"));
}

// -- Smaller guards of the window

TEST_F(ApuracaoDemo, WithoutUpdatePermissionALabelDoesNotSaveTheRow)
{
    db().execDirect("SELECT pkg_kardo.set_tela('F_APURACAOICMSIPI')");
    exec("INSERT INTO kardo.permissao_tela (usuario, tela, no_insert, no_update, no_delete) "
         "VALUES ('" + sessionUser() + "', 'F_APURACAOICMSIPI', 0, 1, 0)");
    altera(3, [&](Detalhe& d) {
        if (d.MainTable->state() == Query::State::Browse) d.MainTable->edit();
        d.MainTable->fieldByName("NOME_CONTADOR").setValue("Outro Contador");
        std::function<void()> fecha = [&] {
            if (QThread::currentThread()->loopLevel() < 2 || !F_ApuracaoICMSCadHistorico) {
                QTimer::singleShot(0, fecha);
                return;
            }
            F_ApuracaoICMSCadHistorico->close();
        };
        QTimer::singleShot(0, fecha);
        d.LabelDetalheClick(d.Label15);
        d.MainTable->cancel();
    });
    EXPECT_NE(apuracao(3, "nome_contador"), "Outro Contador");
}

TEST_F(ApuracaoDemo, AClosedPeriodCannotBeSavedNorItsEndDateOrBlockKChanged)
{
    exec("UPDATE kardo.config_kardo SET permite_alt_periodo_apuracao = 1");
    altera(2, [&](Detalhe& d) {
        EXPECT_TRUE(d.dtpDataFinal->isReadOnly());
        EXPECT_FALSE(d.chkGeraBlocoK->isEnabled());
        d.B_Grava->click();
        EXPECT_TRUE(d.isVisible());
        if (d.MainTable->state() != Query::State::Browse) d.MainTable->cancel();
    });
    EXPECT_EQ(erros, QStringList{"Operação não permitida! A apuração está fechada."});
}

TEST_F(ApuracaoDemo, ALetterInTheOfficeCodeGetsAPortugueseMessage)
{
    altera(3, [&](Detalhe& d) {
        d.edtEscritorioContabilidade->setText("12a");
        ui::guard([&] { d.edtEscritorioContabilidadeExit(); });
        d.MainTable->cancel();
    });
    EXPECT_EQ(erros, QStringList{"'12a' não é um código válido. Informe somente números."});
}

TEST_F(ApuracaoDemo, PaymentFieldsTypedIntoTheStatePanelsSurviveANewRun)
{
    exec(doisEstados());
    altera(3, [&](Detalhe& d) {
        d.PageControl1->setCurrentWidget(d.TabSheet4);
        d.btnApurar->click();
        d.cxPageControl1->setCurrentWidget(d.tbsDIFAL);
        d.edtCodigoReceitaDIFAL->setFocus();
        QTest::keyClicks(d.edtCodigoReceitaDIFAL, "200-MG");
        d.cxPageControl1->setCurrentWidget(d.tbsFCP);
        d.edtCodigoReceitaFCP->setFocus();
        QTest::keyClicks(d.edtCodigoReceitaFCP, "300-RJ");
        d.btnApurar->click();
        EXPECT_EQ(d.edtCodigoReceitaFCP->text(), "300-RJ");
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(valor("SELECT string_agg(uf || origem || ' ' || coalesce(codigo_receita_efd, '-'), ', ' ORDER BY uf, origem) "
                    "FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = 3"),
              "MGD 200-MG, RJD -, RJF 300-RJ");
}

TEST_F(ApuracaoDemo, TheLayoutAndTheClassificationFollowTheStartDateAtOnce)
{
    altera(3, [&](Detalhe& d) {
        if (d.MainTable->state() == Query::State::Browse) d.MainTable->edit();
        d.MainTable->fieldByName("ATIVIDADE_PREPONDERANTE").setValue(0);
        d.dtpDataInicial->setValue(QDate(2020, 3, 1));
        d.dtpDataInicialExit();
        EXPECT_EQ(d.MainTable->fieldByName("VERSAO_EFD").asString(), "014");
        EXPECT_TRUE(d.pnlClassificacaoEstabelecimento->isVisibleTo(&d));
        d.dtpDataInicial->setValue(QDate(2026, 11, 1));
        d.dtpDataInicialExit();
        EXPECT_EQ(d.MainTable->fieldByName("VERSAO_EFD").asString(), "017");
        EXPECT_FALSE(d.pnlClassificacaoEstabelecimento->isVisibleTo(&d));
        d.MainTable->cancel();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

}  // namespace
