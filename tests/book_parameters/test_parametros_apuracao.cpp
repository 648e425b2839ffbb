/*
 * Checks that a FEEF rate saved in the parameter window reaches the assessment run, using a demo
 * database and the real windows. salvaFeef edits company 1's parameters and apura runs assessment
 * 3; feef and esperado then give the posted and the expected amount. Both detail windows are
 * modal, so their steps are queued with enquantoModal before the click that opens them.
 */
#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "book_parameters/U_ParametroLivros.h"
#include "book_parameters/U_ParametroLivrosDetalhe.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

// Stands outside the unnamed namespace because GoogleTest finds PrintTo through the argument's
// namespace, which for QString is the global one.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

void enquantoModal(const std::function<void()>& passos)
{
    QTimer::singleShot(0, [passos] {
        // Level 0 means the timer fired during plain event processing with no loop running, so the
        // steps wait for another turn. They must close the window themselves, as nothing here does
        // it for them.
        if (QThread::currentThread()->loopLevel() < 1) {
            enquantoModal(passos);
            return;
        }
        ui::guard(passos);
    });
}

bool posiciona(Query& t, const char* coluna, int valor)
{
    // On a match the cursor stays on that row, which the callers rely on before they click
    // B_Altera.
    for (t.first(); !t.eof(); t.next())
        if (t.fieldByName(QLatin1String(coluna)).asInteger() == valor) return true;
    return false;
}

// The first module's run reads what the second module's window saved.
class ParametrosNaApuracao : public kardo::test::DemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        kardo::InicializaBiblioteca();
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        // Answers each message in code, so that none waits for a user: No to confirmations, Ok to
        // the rest.
        ui::setMessageResponder([](const ui::MessageRequest& r) {
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
        });
        // A presumed credit in company 1's open month 11/2026 gives FEEF a benefit to work on.
        exec("UPDATE kardo_ven.item_saida_produto SET valor_credito_presumido = coalesce(valor_credito_presumido, 0) + 1000 "
             "WHERE id_item_nota = (SELECT min(id_item_nota) FROM kardo_fis.v_nota_saida_icms WHERE codigo_empresa = 1 "
             "AND data_emissao >= '2026-11-01' AND data_emissao < '2026-12-01' AND cod_sit NOT IN ('02', '03', '04', '05'))");
    }
    void TearDown() override
    {
        ui::setMessageResponder({});
        // The handler captures this fixture, so it is removed before the fixture is destroyed.
        ui::ModuleApplication::instance().setExceptionHandler({});
        if (kardo::DataModule_Library) kardo::LibExit();
        DemoDatabaseTest::TearDown();
    }

    void salvaFeef(const QVariant& percentual)
    {
        TF_ParametroLivros lista;
        F_ParametroLivros = &lista;
        lista.show();
        ASSERT_TRUE(posiciona(*lista.MainTable, "CODIGO_EMPRESA", 1));
        enquantoModal([&] {
            TF_ParametroLivrosDetalhe& d = *F_ParametroLivrosDetalhe;
            // A click toggles the box, so this expects FEEF to be off beforehand; a second call
            // would switch it off again.
            d.ckbCalculaFEEF->click();
            d.MainTable->fieldByName("PERCENTUAL_FEEF").setValue(percentual);
            // The start date lies before November 2026, the month being assessed.
            d.MainTable->fieldByName("COMPETENCIA_INICIO_FEEF").setValue(QDate(2026, 1, 1));
            d.MainTable->fieldByName("ID_HISTORICO_ICMS").setValue(11);
            d.B_Grava->click();
        });
        // Blocks until the detail window closes, which keeps the locals captured by reference
        // alive while the steps run.
        lista.B_Altera->click();
        F_ParametroLivros = nullptr;
    }

    void apura()
    {
        auto lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
        lista->show();
        ASSERT_TRUE(posiciona(*lista->MainTable, "ID_APURACAO_ICMS", 3));
        enquantoModal([] {
            F_ApuracaoIcmsIPIDetalhe->btnApurar->click();
            F_ApuracaoIcmsIPIDetalhe->B_Sair->click();
        });
        lista->B_Altera->click();
        lista.reset();
        F_ApuracaoIcmsIPI = nullptr;
    }

    // A sum over no rows is NULL; coalesce turns it into 0, so a run without FEEF compares equal
    // to "0".
    QString feef() { return scalar("SELECT coalesce(sum(valor), 0) FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms = 3 AND origem = 'F'"); }
    QString esperado(double percentual)
    {
        // Works out the amount apart from the program. Each row's reduction times rate is rounded
        // before the credit is added, and the total is rounded once more: 333.33 at 18 gives
        // 60.00, plus 1000 is 1060.00, and 10 percent of that is 106.00.
        return scalar(QStringLiteral("SELECT round(sum(round(reducao_icms * aliquota_icms / 100, 2) + valor_credito_presumido) "
                                     "* %1 / 100, 2) FROM kardo_fis.v_nota_saida_icms WHERE codigo_empresa IN (1, 2) "
                                     "AND data_emissao >= '2026-11-01' AND data_emissao < '2026-12-01' "
                                     "AND cod_sit NOT IN ('02', '03', '04', '05')")
                          .arg(percentual));
    }

    QStringList erros;
};

TEST_F(ParametrosNaApuracao, RunTakesTheFeefRateSavedThroughTheWindow)
{
    // The run before saving sets the baseline, so a later amount must come from the saved
    // parameters.
    apura();
    EXPECT_EQ(feef(), "0") << "no FEEF while the set does not ask for it";
    salvaFeef(10);
    EXPECT_EQ(scalar("SELECT percentual_feef FROM kardo_fis.parametro_livros WHERE codigo_empresa = 1"), "10")
        << erros.join('\n').toStdString();
    apura();
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    // Rules out a match in which both sides are zero.
    EXPECT_GT(feef().toDouble(), 0);
    EXPECT_EQ(feef(), esperado(10));
    // Distinct ids are joined, so a stray one would show up as "11,12".
    EXPECT_EQ(scalar("SELECT string_agg(DISTINCT id_historico_icms::text, ',') FROM kardo_fis.apuracao_icms_item "
                     "WHERE id_apuracao_icms = 3 AND origem = 'F'"),
              "11");
}

}  // namespace
