// The results of "&Apurar" on a generated month (benchmarks/gera_mes.sql, fixed seed, a few
// thousand items) against the rows recorded in tests/fixtures/apuracao_mes_gerado.txt: the ICMS
// ST and DIFAL/FCP rows with their entries, the automatic entries, the IPI row and the
// own-operation totals. Whatever the server keeps or indexes to run faster, these stay the same.
//
// KARDO_GRAVA_ESPERADO=1 writes the fixture from the current results instead of comparing.

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

constexpr int Itens = 3000;

// One table's rows as "column=value" lines, without the keys and the run's stamps; numbers with
// their trailing zeros trimmed, so that a column's declared scale does not show.
const char* const Linhas = R"SQL(
SELECT %1 || ' ' || (SELECT string_agg(format('%s=%s', j.key,
                                              CASE jsonb_typeof(j.value)
                                                WHEN 'number' THEN trim_scale((j.value #>> '{}')::numeric)::text
                                                ELSE coalesce(j.value #>> '{}', '-') END), ' ' ORDER BY j.key)
                       FROM jsonb_each(to_jsonb(t) - '{%2}'::text[]) j) AS linha
  FROM (%3) t
 ORDER BY 1
)SQL";

struct Tabela {
    const char* nome;     // first word of each line
    const char* fora;     // columns left out
    const char* linhas;   // the rows, with :id the assessment's id
};

const Tabela Tabelas[] = {
    {"st", "id_apuracao_icms_st,id_apuracao_icms",
     "SELECT * FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms = :id"},
    {"st_item", "id_apuracao_icms_st_item,id_apuracao_icms_st,id_apuracao_icms",
     "SELECT s.uf, i.* FROM kardo_fis.apuracao_icms_st_item i"
     " JOIN kardo_fis.apuracao_icms_st s ON s.id_apuracao_icms_st = i.id_apuracao_icms_st WHERE s.id_apuracao_icms = :id"},
    {"difal", "id_apuracao_difal,id_apuracao_icms", "SELECT * FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = :id"},
    {"difal_item", "id_apuracao_difal_item,id_apuracao_difal",
     "SELECT d.uf, d.origem AS origem_difal, i.* FROM kardo_fis.apuracao_difal_item i"
     " JOIN kardo_fis.apuracao_difal d ON d.id_apuracao_difal = i.id_apuracao_difal WHERE d.id_apuracao_icms = :id"},
    {"icms_item", "id_apuracao_icms_item,id_apuracao_icms",
     "SELECT * FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms = :id"},
    {"ipi_item", "id_apuracao_ipi_item,id_apuracao_ipi",
     "SELECT * FROM kardo_fis.apuracao_ipi_item WHERE id_apuracao_ipi = :id"},
    {"ipi", "id_apuracao_ipi,usuario_apuracao,data_apuracao",
     "SELECT * FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = :id"},
    // The fiscal-inconsistency report of every period of company 1 (the demo's months have faults).
    {"inconsistencia", "",
     "SELECT a.data_inicial AS periodo, f.* FROM kardo_fis.apuracao_icms a"
     " CROSS JOIN LATERAL pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(a.codigo_empresa, a.data_inicial,"
     " a.data_final, 1) f WHERE a.codigo_empresa = 1 AND a.tipo = 'P'"},
};

// A few faults in the generated month, so that the inconsistency report has rows: a header ICMS
// off by one real, an item without CST, an inbound item of another state under an in-state CFOP,
// a note issued in contingency and a note that lost an item.
const char* const Falhas = R"SQL(
UPDATE kardo_mat.nota_saida SET valor_icms = valor_icms + 1
 WHERE sequencial_nota_saida = (SELECT min(sequencial_nota_saida) FROM kardo_mat.nota_saida
                                 WHERE codigo_empresa = 1 AND data_emissao >= DATE '2027-01-01');
UPDATE kardo_ven.item_saida_produto SET cst_icms = NULL
 WHERE id_item_nota = (SELECT max(i.id_item_nota) FROM kardo_ven.item_saida_produto i
                         JOIN kardo_mat.nota_saida n USING (sequencial_nota_saida)
                        WHERE n.codigo_empresa = 1 AND n.data_emissao >= DATE '2027-01-01');
UPDATE kardo_mat.item_entrada SET cfop = '1102'
 WHERE id_item_nota = (SELECT min(id_item_nota) FROM kardo_mat.item_entrada WHERE cfop = '2101');
UPDATE kardo_nfe.nota_fiscal SET forma_emissao = 'SCAN'
 WHERE id_nota_fiscal = (SELECT max(n.id_nota_fiscal) FROM kardo_mat.nota_saida n
                          WHERE n.codigo_empresa = 1 AND n.data_emissao >= DATE '2027-01-01');
DELETE FROM kardo_mat.item_entrada
 WHERE id_item_nota = (SELECT max(id_item_nota) FROM kardo_mat.item_entrada WHERE numero_item = 2);
)SQL";

QString caminhoEsperado() { return QStringLiteral(KARDO_FIXTURES_DIR "/apuracao_mes_gerado.txt"); }

// Runs the steps once the modal loop that the next call opens is running.
void enquantoModal(const std::function<void()>& passos)
{
    QTimer::singleShot(0, [passos] {
        if (QThread::currentThread()->loopLevel() < 1) {
            enquantoModal(passos);
            return;
        }
        ui::guard(passos);
    });
}

class ApuracaoMesGerado : public kardo::test::DemoDatabaseTest {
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

    void geraMes()
    {
        const kardo::db::ConnectionSettings s = settings();
        QProcess psql;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("PGDATABASE"), s.dbname);
        psql.setProcessEnvironment(e);
        psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                            QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-v"),
                                            QStringLiteral("itens=%1").arg(Itens), QStringLiteral("-f"),
                                            QStringLiteral(KARDO_BENCHMARKS_DIR "/gera_mes.sql")});
        ASSERT_TRUE(psql.waitForFinished(120000)) << "psql did not finish";
        ASSERT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
    }

    // The run as the user makes it: the list's "&Altera" on the month, "&Apurar" in the window;
    // the totals the window shows afterwards come back as lines.
    QStringList apura(int id)
    {
        QStringList totais;
        lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
        lista->show();
        Query& t = *lista->MainTable;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("ID_APURACAO_ICMS").asInteger() == id) break;
        if (t.eof()) {
            ADD_FAILURE() << "assessment " << id << " is not listed";
            return totais;
        }
        enquantoModal([&] {
            TF_ApuracaoIcmsIPIDetalhe& d = *F_ApuracaoIcmsIPIDetalhe;
            d.btnApurarClick();
            Query& r = *d.QryResumo;
            for (int i = 0; i < r.fieldCount(); ++i)
                totais << QStringLiteral("resumo %1=%2")
                              .arg(r.field(i).fieldName().toLower(), QString::number(r.field(i).asFloat(), 'f', 2));
            d.B_Sair->click();
        });
        lista->B_Altera->click();
        return totais;
    }

    QStringList linhas(int id)
    {
        QStringList r;
        for (const Tabela& t : Tabelas) {
            Query q;
            q.setSql(QString::fromLatin1(Linhas)
                         .arg(QStringLiteral("'%1'").arg(QLatin1String(t.nome)), QLatin1String(t.fora),
                              QString::fromLatin1(t.linhas).replace(QLatin1String(":id"), QString::number(id))));
            q.open();
            for (q.first(); !q.eof(); q.next()) r << q.field(0).asString();
        }
        return r;
    }

    std::unique_ptr<TF_ApuracaoIcmsIPI> lista;
    QStringList mensagens, erros;
};

TEST_F(ApuracaoMesGerado, ResultsAsRecorded)
{
    geraMes();
    if (HasFatalFailure()) return;
    exec(QString::fromLatin1(Falhas));
    const int id = scalar("SELECT id_apuracao_icms FROM kardo_fis.apuracao_icms WHERE codigo_empresa = 1 AND tipo = 'P'"
                          " AND data_inicial = DATE '2027-01-01'")
                       .toInt();
    ASSERT_GT(id, 0);
    QStringList obtido = apura(id);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    obtido = linhas(id) + obtido;

    QFile f(caminhoEsperado());
    if (qEnvironmentVariableIsSet("KARDO_GRAVA_ESPERADO")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((obtido.join('\n') + '\n').toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminhoEsperado().toStdString();
    const QStringList esperado = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // Line by line, so that a failure names the row that changed.
    for (qsizetype i = 0; i < std::max(esperado.size(), obtido.size()); ++i)
        EXPECT_EQ(i < obtido.size() ? obtido[i].toStdString() : "(none)",
                  i < esperado.size() ? esperado[i].toStdString() : "(none)")
            << "line " << i + 1;
}

}  // namespace
