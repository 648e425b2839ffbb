#include "assessment/U_ApuracaoPassos.h"
#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "support/db_fixture.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using kardo::db::Query;
namespace ap = kardo::apuracao;

namespace {

// The demo's open month 11/2026 of company 1 (id 3), last run on 05/12/2026 10:15:37, and the
// closed month 10/2026 (id 2).
const QString UltimaApuracao = QStringLiteral("2026-12-05 10:15:37");

class PassosApuracao : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void TearDown() override
    {
        linha.reset();
        atualizacao.reset();
        ClerkDemoDatabaseTest::TearDown();
    }

    // The assessment row as the list holds it, in cached updates; its save counts the saves.
    Query& abre(int id)
    {
        atualizacao = std::make_unique<kardo::db::UpdateSql>();
        atualizacao->modifySql().setText(QStringLiteral(
            "UPDATE kardo_fis.apuracao_icms SET nome_contador = :NOME_CONTADOR, usuario_apuracao = :USUARIO_APURACAO, "
            "data_apuracao = :DATA_APURACAO WHERE id_apuracao_icms = :OLD_ID_APURACAO_ICMS"));
        linha = std::make_unique<Query>();
        linha->setSql(QStringLiteral("SELECT * FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = :id"));
        linha->setCachedUpdates(true);
        linha->setUpdateObject(atualizacao.get());
        linha->paramByName(QStringLiteral("id")).setAsInteger(id);
        linha->open();
        return *linha;
    }
    ap::LinhaApuracao etapa()
    {
        return {*linha, [this] {
                    ++gravacoes;
                    kardo::ExecutaNaTransacao(linha->database(), [this] {
                        linha->post();
                        linha->applyUpdates();
                    });
                    linha->commitUpdates();
                }};
    }
    QString coluna(int id, const char* nome)
    {
        return scalar(QStringLiteral("SELECT coalesce(%1::text, '-') FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = %2")
                          .arg(QLatin1String(nome))
                          .arg(id));
    }

    std::unique_ptr<kardo::db::UpdateSql> atualizacao;
    std::unique_ptr<Query> linha;
    int gravacoes = 0;
};

// -- The steps

struct CasoPasso {
    const char* caso;
    std::function<void(const ap::LinhaApuracao&)> passo;
};

class CadaPasso : public PassosApuracao, public ::testing::WithParamInterface<CasoPasso> {};

// A change typed into the row is saved before the call; the stamp waits for the end of the run.
// The row stays in editing for the window.
TEST_P(CadaPasso, SavesTheTypedRowFirstAndLeavesTheStampAlone)
{
    Query& q = abre(3);
    q.edit();
    q.fieldByName("NOME_CONTADOR").setValue("ANA PAULA");
    GetParam().passo(etapa());
    EXPECT_EQ(gravacoes, 1);
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_EQ(coluna(3, "nome_contador"), "ANA PAULA");
    EXPECT_EQ(coluna(3, "data_apuracao"), UltimaApuracao);
    EXPECT_FALSE(q.updatesPending()) << "nothing is left to write twice";
}

const QDate Inicio(2026, 11, 1), Fim(2026, 11, 30);

INSTANTIATE_TEST_SUITE_P(
    Passos, CadaPasso,
    ::testing::Values(
        CasoPasso{"Feef", [](const ap::LinhaApuracao& e) { ap::GerarApuracaoIcmsFeef(e, 1, 3, 0, Inicio, Fim); }},
        CasoPasso{"Fundersul",
                  [](const ap::LinhaApuracao& e) { EXPECT_TRUE(ap::GerarApuracaoFundersul(e, 1, 3, 0, Inicio, Fim)); }},
        CasoPasso{"Fundeinfra",
                  [](const ap::LinhaApuracao& e) { ap::GerarApuracaoFundeinfra(e, 1, 3, 0, Inicio, Fim, QDate()); }},
        CasoPasso{"CreditoPresumido",
                  [](const ap::LinhaApuracao& e) { ap::Pr_GerarApuracaoCreditoPresumido(e, 1, 3, 0, Inicio, Fim); }},
        CasoPasso{"IcmsST", [](const ap::LinhaApuracao& e) { ap::GerarApuracaoIcmsST(e, 3); }},
        CasoPasso{"DIFAL", [](const ap::LinhaApuracao& e) { ap::GerarApuracaoDIFAL(e, 3); }}),
    [](const auto& info) { return std::string(info.param.caso); });

// The run's stamp: a typed change is saved first, then the login and the server's time reach
// the stored row and the row on screen. A row not in editing is only stamped.
TEST_F(PassosApuracao, TheStampSavesTheTypedRowAndStampsIt)
{
    for (const bool digitada : {true, false}) {
        SCOPED_TRACE(digitada ? "typed" : "not in editing");
        exec("UPDATE kardo_fis.apuracao_icms SET usuario_apuracao = 'OUTRO', data_apuracao = '2026-12-05 10:15:37' "
             "WHERE id_apuracao_icms = 3");
        gravacoes = 0;
        Query& q = abre(3);
        if (digitada) {
            q.edit();
            q.fieldByName("NOME_CONTADOR").setValue("ANA PAULA");
        }
        const QString antes = scalar("SELECT kardo.sysdate()::text");
        ap::CarimbaApuracao(etapa());
        EXPECT_EQ(gravacoes, digitada ? 1 : 0);
        EXPECT_EQ(q.state(), Query::State::Edit);
        EXPECT_EQ(coluna(3, "usuario_apuracao"), sessionUser());
        EXPECT_GE(coluna(3, "data_apuracao"), antes);
        EXPECT_EQ(q.fieldByName("USUARIO_APURACAO").asString(), sessionUser()) << "the row shows the stamp";
        EXPECT_FALSE(q.updatesPending());
    }
    EXPECT_EQ(coluna(3, "nome_contador"), "ANA PAULA");
}

// A row not in editing, or in editing with no value other than the stored one (the year and
// month the run sets again, a name typed as it was), is not saved; the step runs all the same.
TEST_F(PassosApuracao, AnUnchangedRowIsNotSaved)
{
    const struct {
        const char* caso;
        std::function<void(Query&)> prepara;
    } casos[] = {
        {"not in editing", [](Query&) {}},
        {"in editing", [](Query& q) { q.edit(); }},
        {"year and month set again",
         [](Query& q) {
             q.edit();
             const QDate inicio = q.fieldByName("DATA_INICIAL").asDate();
             q.fieldByName("ANO").setValue(inicio.year());
             q.fieldByName("MES").setValue(inicio.month());
         }},
        {"the same name typed",
         [](Query& q) {
             q.edit();
             q.fieldByName("NOME_CONTADOR").setValue(q.fieldByName("NOME_CONTADOR").asString());
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec("DELETE FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = 3");
        gravacoes = 0;
        Query& q = abre(3);
        c.prepara(q);
        EXPECT_FALSE(ap::LinhaAlterada(q));
        ap::GerarApuracaoDIFAL(etapa(), 3);
        EXPECT_EQ(gravacoes, 0);
        EXPECT_EQ(q.state(), Query::State::Edit);
        EXPECT_NE(scalar("SELECT count(*) FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = 3"), "0");
    }
}

// A value cleared, a pending cached change in editing and a new row each need the save; a
// posted row not in editing is left to its window.
TEST_F(PassosApuracao, AChangedPendingOrNewRowNeedsTheSave)
{
    Query& q = abre(3);
    q.edit();
    q.fieldByName("NOME_CONTADOR").clear();
    EXPECT_TRUE(ap::LinhaAlterada(q)) << "cleared";
    q.post();
    EXPECT_FALSE(ap::LinhaAlterada(q)) << "posted, not in editing";
    q.edit();
    EXPECT_TRUE(ap::LinhaAlterada(q)) << "in editing again over the pending change";
    q.cancelUpdates();
    q.append();
    EXPECT_TRUE(ap::LinhaAlterada(q)) << "inserted";
    q.cancel();
}

// Each dated step's package call, replaced by one that writes down what it was given.
const char* const AnotaChamadas = R"SQL(
CREATE TABLE public.teste_chamadas (etapa text, argumentos text);
DO $d$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['apurar_feef', 'apurar_fundersul', 'apurar_fundeinfra', 'apurar_credito_presumido'] LOOP
    EXECUTE format('DROP FUNCTION pkg_apuracao_icms.%I(numeric, timestamp, timestamp, numeric, numeric, %s)', f,
                   CASE f WHEN 'apurar_fundeinfra' THEN 'timestamp' ELSE 'numeric' END);
    EXECUTE format($f$
      CREATE FUNCTION pkg_apuracao_icms.%I(a numeric, b timestamp, c timestamp, d numeric, e numeric, f %s)
        RETURNS void LANGUAGE sql AS
      $b$INSERT INTO public.teste_chamadas VALUES (%L, concat_ws('|', a, b, c, d, e, coalesce(f::text, '-')))$b$
    $f$, f, CASE f WHEN 'apurar_fundeinfra' THEN 'timestamp' ELSE 'numeric' END, f);
  END LOOP;
END $d$;
)SQL";

struct CasoArgumentos {
    const char* caso;
    std::function<void(const ap::LinhaApuracao&)> passo;
    const char* etapa;
    const char* argumentos;  // company, start, end, assessment, partial, consolidation or due date
};

class ArgumentosDoPasso : public PassosApuracao, public ::testing::WithParamInterface<CasoArgumentos> {};

// A partial's steps name the main assessment and the partial, the partial's period and the
// consolidation by CNPJ (FUNDEINFRA: the due date, when given).
TEST_P(ArgumentosDoPasso, TheCallGetsTheCompanyThePeriodAndBothAssessments)
{
    exec(QString::fromUtf8(AnotaChamadas));
    abre(3);
    GetParam().passo(etapa());
    EXPECT_EQ(scalar("SELECT string_agg(etapa || ' ' || argumentos, '; ') FROM public.teste_chamadas"),
              QLatin1String(GetParam().etapa) + QLatin1Char(' ') + QLatin1String(GetParam().argumentos));
}

const QDate FimParcial(2026, 11, 15);

INSTANTIATE_TEST_SUITE_P(
    Passos, ArgumentosDoPasso,
    ::testing::Values(
        CasoArgumentos{"Feef", [](const ap::LinhaApuracao& e) { ap::GerarApuracaoIcmsFeef(e, 1, 3, 60, Inicio, FimParcial); },
                       "apurar_feef", "1|2026-11-01 00:00:00|2026-11-15 00:00:00|3|60|1"},
        CasoArgumentos{"Fundersul",
                       [](const ap::LinhaApuracao& e) { ap::GerarApuracaoFundersul(e, 1, 3, 60, Inicio, FimParcial); },
                       "apurar_fundersul", "1|2026-11-01 00:00:00|2026-11-15 00:00:00|3|60|1"},
        CasoArgumentos{"FundeinfraComVencimento",
                       [](const ap::LinhaApuracao& e) {
                           ap::GerarApuracaoFundeinfra(e, 1, 3, 60, Inicio, FimParcial, QDate(2026, 12, 20));
                       },
                       "apurar_fundeinfra", "1|2026-11-01 00:00:00|2026-11-15 00:00:00|3|60|2026-12-20 00:00:00"},
        CasoArgumentos{"FundeinfraSemVencimento",
                       [](const ap::LinhaApuracao& e) { ap::GerarApuracaoFundeinfra(e, 1, 3, 60, Inicio, FimParcial, QDate()); },
                       "apurar_fundeinfra", "1|2026-11-01 00:00:00|2026-11-15 00:00:00|3|60|-"},
        CasoArgumentos{"CreditoPresumido",
                       [](const ap::LinhaApuracao& e) {
                           ap::Pr_GerarApuracaoCreditoPresumido(e, 1, 3, 60, Inicio, FimParcial);
                       },
                       "apurar_credito_presumido", "1|2026-11-01 00:00:00|2026-11-15 00:00:00|3|60|1"}),
    [](const auto& info) { return std::string(info.param.caso); });

struct CasoRecusa {
    const char* caso;
    int id;
    std::function<void(const ap::LinhaApuracao&)> passo;
    const char* mensagem;
};

class RecusaDoPasso : public PassosApuracao, public ::testing::WithParamInterface<CasoRecusa> {};

// What the server refuses leaves nothing of the step; the row is back in editing.
TEST_P(RecusaDoPasso, StampsNothingAndLeavesTheRowInEditing)
{
    const CasoRecusa& c = GetParam();
    const QString antes = coluna(c.id, "data_apuracao");
    Query& q = abre(c.id);
    try {
        c.passo(etapa());
        ADD_FAILURE() << "the step went through";
    } catch (const kardo::Error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.mensagem))) << e.what();
    }
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_EQ(coluna(c.id, "data_apuracao"), antes);
    EXPECT_EQ(q.fieldByName("DATA_APURACAO").value(), q.fieldByName("DATA_APURACAO").oldValue());
    EXPECT_FALSE(q.updatesPending());
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, RecusaDoPasso,
    ::testing::Values(
        CasoRecusa{"Fechada", 2, [](const ap::LinhaApuracao& e) { ap::GerarApuracaoIcmsFeef(e, 1, 2, 0, QDate(2026, 10, 1), QDate(2026, 10, 31)); },
                   "A apuração 2 está fechada."},
        CasoRecusa{"OutraEmpresa", 3, [](const ap::LinhaApuracao& e) { ap::GerarApuracaoIcmsFeef(e, 2, 3, 0, Inicio, Fim); },
                   "Apuração 3 não encontrada para a empresa 2."},
        CasoRecusa{"ParcialDeOutra", 3,
                   [](const ap::LinhaApuracao& e) { ap::Pr_GerarApuracaoCreditoPresumido(e, 1, 3, 2, Inicio, Fim); },
                   "A apuração 2 não é uma apuração parcial da apuração 3."}),
    [](const auto& info) { return std::string(info.param.caso); });

// -- Checks of the row

struct CasoInconsistencia {
    const char* caso;
    const char* mudanca;  // of an outbound note of company 1 of 10/2026
    int id;
    bool todas, semContingencia, contingencia;
};

class InconsistenciaDaLinha : public PassosApuracao, public ::testing::WithParamInterface<CasoInconsistencia> {};

// The company and the period come from the row.
TEST_P(InconsistenciaDaLinha, CountsTheDocumentsOfTheRowsPeriod)
{
    const CasoInconsistencia& c = GetParam();
    if (*c.mudanca)
        exec(QStringLiteral("UPDATE kardo_nfe.nota_fiscal SET %1 WHERE id_nota_fiscal = (SELECT min(n.id_nota_fiscal) "
                            "FROM kardo_mat.nota_saida n WHERE n.codigo_empresa = 1 AND n.data_emissao >= '2026-10-01' "
                            "AND n.data_emissao < '2026-11-01')")
                 .arg(QLatin1String(c.mudanca)));
    Query& q = abre(c.id);
    EXPECT_EQ(ap::ExisteInconsistenciaFiscal(q, QString()), c.todas);
    EXPECT_EQ(ap::ExisteInconsistenciaFiscal(q, QStringLiteral("S")), c.semContingencia);
    EXPECT_EQ(ap::ExisteInconsistenciaContingencia(q), c.contingencia);
}

INSTANTIATE_TEST_SUITE_P(Casos, InconsistenciaDaLinha,
                         ::testing::Values(CasoInconsistencia{"Nenhuma", "", 2, false, false, false},
                                           CasoInconsistencia{"Contingencia", "forma_emissao = 'SCAN'", 2, true, false, true},
                                           CasoInconsistencia{"SemChave", "chave_acesso = NULL", 2, true, true, false},
                                           CasoInconsistencia{"OutroPeriodo", "forma_emissao = 'SCAN'", 3, false, false, false}),
                         [](const auto& info) { return std::string(info.param.caso); });

struct CasoRodada {
    const char* caso;
    int dias;  // the row's last run, in days after the close of 10/2026
    bool nula;
    bool existe;
};

class AnteriorFechadaDepois : public PassosApuracao, public ::testing::WithParamInterface<CasoRodada> {};

// The last run is the row's, as it stands in the window.
TEST_P(AnteriorFechadaDepois, ComparesTheEarlierCloseWithTheRowsLastRun)
{
    const CasoRodada& c = GetParam();
    const QDateTime fechamento = QDateTime::fromString(coluna(2, "data_fechamento"), Qt::ISODate);
    ASSERT_TRUE(fechamento.isValid());
    Query& q = abre(3);
    q.edit();
    q.fieldByName("DATA_APURACAO").setValue(c.nula ? QVariant() : QVariant(fechamento.addDays(c.dias)));
    EXPECT_EQ(ap::ExisteApuracaoAnteriorDataFechamento(q), c.existe);
}

INSTANTIATE_TEST_SUITE_P(Casos, AnteriorFechadaDepois,
                         ::testing::Values(CasoRodada{"RodadaAntes", -1, false, true},
                                           CasoRodada{"RodadaDepois", 1, false, false},
                                           CasoRodada{"NuncaRodada", 0, true, true}),
                         [](const auto& info) { return std::string(info.param.caso); });

}  // namespace
