/*
 * Tests the item grids of the ICMS/IPI assessment window against a demo database: their sums,
 * selection boxes, adjustment codes changed singly or in bulk, a read-only user and the
 * inconsistent documents. Most tests pass their steps to altera, which puts the list on a stored
 * assessment, opens the modal window and runs the steps while it is open. A second window opened
 * from inside those steps gets its own steps through noDialogo, queued before the click that shows
 * it. Message texts and exceptions collect in the fixture's mensagens and erros, while what was
 * really written is read back by SQL.
 */
#include "assessment/U_ApuracaoNotas.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/U_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito.h"
#include "assessment/U_Documentos_Inconsistentes.h"
#include "assessment/janela_modal.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_view_model.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include "frame/U_PesquisaGlobal5.h"
#include <functional>
#include <memory>

using kardo::db::Query;
namespace ui = kardo::ui;
namespace ap = kardo::apuracao;
using kardo::test::enquantoModal;
using Detalhe = TF_ApuracaoIcmsIPIDetalhe;

namespace {

// The demo: company 1 shares its CNPJ with company 2; 09/2026 (id 1) and 10/2026 (id 2) are
// closed with the totals of both companies' invoices, 11/2026 (id 3) is open.
class NotasApuracao : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        kardo::InicializaBiblioteca();
        // An exception that reaches the application becomes a line in erros, so a test can end by
        // asserting that the list is empty. kardo::Abort is left out, so a cancelled action does
        // not fail that assertion.
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        // Answers messages without showing a box. Answers queued in respostas are used first, in
        // order; after that a confirmation gets No and anything else Ok. A test that wants Yes
        // must queue it before the click that asks.
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            if (!respostas.isEmpty()) return respostas.takeFirst();
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
        });
        lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
        lista->show();
        // Showing the list has to leave the global of the detail window set, because altera
        // dereferences it without a check.
        ASSERT_NE(F_ApuracaoIcmsIPIDetalhe, nullptr);
    }
    void TearDown() override
    {
        // The form goes first, while the database and the library it works with are still there;
        // its global is then cleared so that it does not dangle.
        lista.reset();
        F_ApuracaoIcmsIPI = nullptr;
        // Both handlers capture the fixture, so they are replaced by empty ones before it is
        // destroyed.
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the library may not
        // have been initialised here.
        if (kardo::DataModule_Library) kardo::LibExit();
        DatabaseTest::TearDown();
    }

    // The window on a stored assessment of company 1, as "&Altera" opens it.
    void altera(int id, const std::function<void(Detalhe&)>& passos)
    {
        // The companies are read again on each call, since a test may open the window more than
        // once.
        lista->QryEmpresa->close();
        lista->QryEmpresa->open();
        const int i = lista->cmbEmpresa->findData(1);
        ASSERT_GE(i, 0);
        lista->cmbEmpresa->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to make the form react as it would to a click.
        emit lista->cmbEmpresa->activated(i);
        Query& t = *lista->MainTable;
        // Closing and opening brings in what the test changed by SQL since the last reading.
        t.close();
        t.open();
        bool achou = false;
        // The search also positions the list: leaving the loop at the match keeps that row current
        // for B_Altera. Running on to the end would lose it.
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("ID_APURACAO_ICMS").asInteger() == id) {
                achou = true;
                break;
            }
        // A failed ASSERT leaves only this function, so the calling test goes on with its own
        // checks.
        ASSERT_TRUE(achou) << "assessment " << id;
        bool rodou = false;
        // The steps are handed over before the click, because the click does not return while the
        // modal window is open. Locals they capture by reference stay alive, as altera returns
        // only after the window has closed.
        enquantoModal([&] {
            rodou = true;
            passos(*F_ApuracaoIcmsIPIDetalhe);
            // Steps that leave the window open would keep the click on B_Altera from returning, so
            // it is closed for them.
            if (F_ApuracaoIcmsIPIDetalhe->isVisible()) F_ApuracaoIcmsIPIDetalhe->B_Sair->click();
        });
        lista->B_Altera->click();
        // Without this check a window that never opened would let a test pass with none of its
        // steps run.
        EXPECT_TRUE(rodou);
    }

    // Steps for a window that the next call shows modally inside the assessment window; the
    // window is closed afterwards should the steps leave it open.
    static void noDialogo(QWidget* (*janela)(), const std::function<void()>& passos)
    {
        // A zero timer fires in the next event loop, here the one of the modal window, so the call
        // must come just before the action that opens it. passos is captured by copy because the
        // caller's temporary std::function is gone by then; what the steps themselves capture by
        // reference must outlive the modal call.
        QTimer::singleShot(0, [janela, passos] {
            // Qt does not support exceptions thrown through its event loop, so the steps are not
            // called bare.
            ui::guard(passos);
            // janela is a function and not a pointer because the window does not exist yet when
            // noDialogo is called, and may be gone after the steps. It is therefore asked only
            // now.
            if (QWidget* w = janela(); w && w->isVisible()) {
                ADD_FAILURE() << "left open: " << w->objectName().toStdString();
                w->close();
            }
        });
    }
    static QWidget* dialogo() { return F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito; }
    static QWidget* inconsistentes() { return F_Documentos_Inconsistentes; }

    // Finds the column by field name and returns its footer as a number. An unknown field is
    // recorded as a failure with its name, but does not stop the test.
    static double rodape(ui::DataGrid* g, const char* campo)
    {
        const int c = g->columnIndex(QLatin1String(campo));
        EXPECT_GE(c, 0) << campo;
        return g->footerValue(c).toDouble();
    }
    // linha counts records as Query::valueAt does; viewRow turns it into the row of the view, so
    // the cell and the value read from the query belong to the same item.
    static QModelIndex celula(ui::DataGrid* g, int linha, const char* campo)
    {
        return g->viewModel()->index(g->viewModel()->viewRow(linha), g->columnIndex(QLatin1String(campo)));
    }
    // Everything the grids could write: the codes of the item tables and the verification columns.
    QString estadoItens()
    {
        // Reduces the watched columns to one hash, so two equal results stand for unchanged data.
        // The ORDER BY in each list keeps the physical order of the rows, which an UPDATE can
        // alter, out of the hash. concat treats a null list, as from an empty table, as empty text
        // instead of making the whole result null.
        return scalar(
            "SELECT md5(concat("
            " (SELECT string_agg(concat_ws('|', id_item_nota, cod_ajuste_credito_presumido, id_historico_cred_presumido,"
            "   cod_ajuste_presumido_apuracao), ',' ORDER BY id_item_nota) FROM kardo_ven.item_saida_produto),"
            " (SELECT string_agg(concat_ws('|', id_item_nota, cod_ajuste_credito_presumido, id_historico_cred_presumido,"
            "   cod_ajuste_presumido_apuracao), ',' ORDER BY id_item_nota) FROM kardo_mat.item_nota_servico),"
            " (SELECT string_agg(concat_ws('|', id_item_nota, cod_ajuste_credito_presumido, id_historico_cred_presumido,"
            "   cod_ajuste_presumido_apuracao), ',' ORDER BY id_item_nota) FROM kardo_mat.item_entrada),"
            " (SELECT string_agg(concat_ws('|', id_item_nota, conferido, usuario_conferido, data_conferido), ','"
            "   ORDER BY id_item_nota) FROM kardo_nfe.item_nota)))");
    }
    // Adds up SELECIONADO, which holds 0 or 1, and so gets the number of selected rows. It reads
    // by row number and does not step the cursor, as a test may depend on the current row.
    static int marcados(Query* q)
    {
        int n = 0;
        const int f = q->fieldByName("SELECIONADO").index();
        for (int r = 0; r < q->recordCount(); ++r) n += q->valueAt(r, f).toInt();
        return n;
    }

    // Owns the list form; the global F_ApuracaoIcmsIPI only points to it.
    std::unique_ptr<TF_ApuracaoIcmsIPI> lista;
    // Texts in the order they came. Both lists start empty for each test, as GoogleTest builds a
    // new fixture every time.
    QStringList mensagens, erros;
    // Used up from the front, one for each message of whatever type, so an answer left over would
    // go to the next message.
    QList<unsigned> respostas;
};

// -- The closed month's items, their footers and the totals by state and CFOP

TEST_F(NotasApuracao, TheClosedMonthsGridsAddUpToItsClosedDebitsAndCredits)
{
    // The expected figures are the totals stored when the month was closed, not sums worked out
    // here, so the grids are checked against an independent source.
    const double debito = scalar("SELECT valor_saida::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 1").toDouble();
    const double credito = scalar("SELECT valor_entrada::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 1").toDouble();
    const double ipiCredito = scalar("SELECT valor_entrada::text FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = 1").toDouble();
    // With a stored debit of zero, empty grids would pass the comparisons below.
    ASSERT_GT(debito, 0);
    altera(1, [&](Detalhe& d) {
        for (Query* q : {d.Q_NotaSaidaICMS, d.Q_NotaEntradaICMS}) {
            ASSERT_TRUE(q->active());
            // The stored totals cover both companies of the shared CNPJ, so the grids must hold
            // items of both even though the window is opened for company 1.
            QSet<int> empresas;
            for (int r = 0; r < q->recordCount(); ++r)
                empresas << q->valueAt(r, q->fieldByName("CODIGO_EMPRESA").index()).toInt();
            EXPECT_EQ(empresas, (QSet<int>{1, 2})) << q->objectName().toStdString();
            EXPECT_EQ(marcados(q), 0) << "every reading starts with nothing selected";
        }
        // Half a cent of tolerance absorbs the rounding of double sums and still catches a
        // difference of one cent.
        EXPECT_NEAR(rodape(d.cxGrid1DBBandedTableView1, "VALOR_ICMS"), debito, 0.005);
        EXPECT_NEAR(rodape(d.cxGridDBBandedTableView1, "VALOR_ICMS"), credito, 0.005);
        EXPECT_NEAR(rodape(d.cxGridDBBandedTableView1, "VLR_IPI_ITEM"), ipiCredito, 0.005);
        // The totals by state and by CFOP come to the same figures and cover every item.
        for (ui::DataGrid* g : {d.cxGridResumoSaidaUF, d.cxGridResumoSaidaCFOP}) {
            EXPECT_GT(g->dataSource()->dataSet()->recordCount(), 0);
            EXPECT_NEAR(rodape(g, "VALOR_ICMS"), debito, 0.005) << g->objectName().toStdString();
            // There is no stored total for this column here, so the footer of the item grid serves
            // as the reference.
            EXPECT_NEAR(rodape(g, "VALOR_CONTABIL"), rodape(d.cxGrid1DBBandedTableView1, "VALOR_CONTABIL"), 0.005);
        }
        for (ui::DataGrid* g : {d.cxGridResumoEntradaUF, d.cxGridResumoEntradaCFOP}) {
            EXPECT_NEAR(rodape(g, "VALOR_ICMS"), credito, 0.005) << g->objectName().toStdString();
            EXPECT_NEAR(rodape(g, "VALOR_IPI"), ipiCredito, 0.005);
        }
        // A closed period: the codes stay as they are.
        d.PageControl1->setCurrentWidget(d.TabSheet2);
        EXPECT_FALSE(d.SpdB_CreditoPresumido_Debito->isEnabled());
        ui::DataGrid* g = d.cxGrid1DBBandedTableView1;
        // Each code column must refuse editing and also look it: its style has to equal that of
        // VALOR_CREDITO_PRESUMIDO, used here as the sample of a column that is not editable.
        for (const char* campo : {"COD_AJUSTE_CREDITO_PRESUMIDO", "ID_HISTORICO_CRED_PRESUMIDO", "COD_AJUSTE_PRESUMIDO_APURACAO"}) {
            EXPECT_FALSE(g->viewModel()->flags(celula(g, 0, campo)) & Qt::ItemIsEditable) << campo;
            EXPECT_EQ(g->columnStyle(g->columnIndex(QLatin1String(campo))),
                      g->columnStyle(g->columnIndex("VALOR_CREDITO_PRESUMIDO")));
        }
        // Selecting stays possible in a closed period, as it changes no stored data.
        EXPECT_TRUE(g->viewModel()->flags(celula(g, 0, "SELECIONADO")) & Qt::ItemIsUserCheckable);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(NotasApuracao, CancelledDocumentsShowInTheGridButStayOutOfTheTotalsByStateAndCfop)
{
    // 10/2026 (id 2) has a cancelled note.
    const double debito = scalar("SELECT valor_saida::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2").toDouble();
    const double credito = scalar("SELECT valor_entrada::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2").toDouble();
    // Sums the cancelled items of October for both companies. The date column is a parameter
    // because outbound items are placed by data_emissao and inbound ones by data_saida_entrada.
    auto cancelados = [this](const char* visao, const char* data) {
        return scalar(QString("SELECT coalesce(sum(valor_icms), 0)::text FROM kardo_fis.%1 WHERE codigo_empresa IN (1, 2) "
                              "AND %2 BETWEEN '2026-10-01' AND '2026-10-31' AND cod_sit IN ('02', '03', '04', '05')")
                          .arg(visao, data))
            .toDouble();
    };
    const double saidasCanceladas = cancelados("v_nota_saida_icms", "data_emissao");
    const double entradasCanceladas = cancelados("v_nota_entrada_icms", "data_saida_entrada");
    // One cancelled note on either side is enough. With none, the grids and the totals would agree
    // and the test would show nothing.
    ASSERT_GT(saidasCanceladas + entradasCanceladas, 0);
    altera(2, [&](Detalhe& d) {
        // With a stored debit of 100.00 and 18.00 cancelled, for example, the item grid must show
        // 118.00 and the totals by state and by CFOP 100.00.
        EXPECT_NEAR(rodape(d.cxGrid1DBBandedTableView1, "VALOR_ICMS"), debito + saidasCanceladas, 0.005);
        EXPECT_NEAR(rodape(d.cxGridDBBandedTableView1, "VALOR_ICMS"), credito + entradasCanceladas, 0.005);
        for (ui::DataGrid* g : {d.cxGridResumoSaidaUF, d.cxGridResumoSaidaCFOP})
            EXPECT_NEAR(rodape(g, "VALOR_ICMS"), debito, 0.005) << g->objectName().toStdString();
        for (ui::DataGrid* g : {d.cxGridResumoEntradaUF, d.cxGridResumoEntradaCFOP})
            EXPECT_NEAR(rodape(g, "VALOR_ICMS"), credito, 0.005) << g->objectName().toStdString();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(NotasApuracao, OptionalColumnsShowOnlyWhenSomeItemHasTheirValue)
{
    auto visivel = [](ui::DataGrid* g, const char* campo) { return g->column(g->columnIndex(QLatin1String(campo))).visible; };
    // The first opening proves that the columns start hidden; otherwise finding them visible later
    // would say nothing about the values written in between.
    altera(3, [&](Detalhe& d) {
        EXPECT_FALSE(visivel(d.cxGridDBBandedTableView1, "VALOR_DESONERACAO_ICMS"));
        EXPECT_FALSE(visivel(d.cxGrid1DBBandedTableView1, "VALOR_ESTORNO_DEBITO_INDEVIDO"));
    });
    // The item is picked inside November and company 1, the period of assessment 3, as a value
    // elsewhere would not reach this grid.
    exec("UPDATE kardo_mat.item_entrada SET valor_desoneracao_icms = 12.34 WHERE id_item_nota = "
         "(SELECT min(id_item_nota) FROM kardo_fis.v_nota_entrada_icms WHERE codigo_empresa = 1"
         "   AND data_saida_entrada BETWEEN '2026-11-01' AND '2026-11-30')");
    exec("UPDATE kardo_ven.item_saida_produto SET gera_estorno_debito_indevido = 1, valor_estorno_debito_indevido = 5"
         " WHERE id_item_nota = (SELECT min(id_item_nota) FROM kardo_fis.v_nota_saida_icms WHERE codigo_empresa = 1"
         "   AND data_emissao BETWEEN '2026-11-01' AND '2026-11-30')");
    // The values were changed behind the window's back, so it is opened again to read them.
    altera(3, [&](Detalhe& d) {
        EXPECT_TRUE(visivel(d.cxGridDBBandedTableView1, "VALOR_DESONERACAO_ICMS"));
        // Exactly one item has a value, so the footer must equal it.
        EXPECT_NEAR(rodape(d.cxGridDBBandedTableView1, "VALOR_DESONERACAO_ICMS"), 12.34, 0.001);
        EXPECT_TRUE(visivel(d.cxGrid1DBBandedTableView1, "VALOR_ESTORNO_DEBITO_INDEVIDO"));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// -- Selecting

TEST_F(NotasApuracao, SelectingDeselectingAndInvertingWriteNothing)
{
    // Taken before the window opens, so a write made while opening or closing it would show as
    // well.
    const QString antes = estadoItens();
    altera(3, [&](Detalhe& d) {
        struct Caso {
            Query* q;
            ui::SpeedButton *marca, *desmarca, *inverte;
        };
        // Runs the same steps for the outbound and the inbound side, each with its query and its
        // three buttons.
        for (const Caso& c : {Caso{d.Q_NotaSaidaICMS, d.b_SelecionarTodosEtqOV, d.b_DesmarcarTodosEtqOv, d.b_InverterSelecaoEtqOV},
                              Caso{d.Q_NotaEntradaICMS, d.SpeedButton3, d.SpeedButton4, d.SpeedButton5}}) {
            const int n = c.q->recordCount();
            // With a single row, inverting after checking it would leave nothing selected, just as
            // clearing does. Two or more rows tell them apart.
            ASSERT_GT(n, 1);
            c.marca->click();
            EXPECT_EQ(marcados(c.q), n);
            c.desmarca->click();
            EXPECT_EQ(marcados(c.q), 0);
            // One row by its box, then the inversion selects all the others.
            ui::DataGrid* g = c.q == d.Q_NotaSaidaICMS ? d.cxGrid1DBBandedTableView1 : d.cxGridDBBandedTableView1;
            ASSERT_TRUE(g->viewModel()->setData(celula(g, 0, "SELECIONADO"), Qt::Checked, Qt::CheckStateRole));
            EXPECT_EQ(c.q->state(), Query::State::Browse) << "the box posts at once";
            // With 5 rows and only row 0 checked, the inversion must leave 4 selected and row 0 at
            // 0.
            c.inverte->click();
            EXPECT_EQ(marcados(c.q), n - 1);
            EXPECT_EQ(c.q->valueAt(0, c.q->fieldByName("SELECIONADO").index()).toInt(), 0);
            // Selection changes must not wait as updates either, or a later save could send them
            // to the database.
            EXPECT_FALSE(c.q->updatesPending());
        }
    });
    EXPECT_EQ(estadoItens(), antes);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// -- Codes row by row

TEST_F(NotasApuracao, ACodeChangedInTheGridIsWrittenAndTheGridReadAgainOnTheSameRow)
{
    // The test brings its own history code, so the description expected below does not depend on
    // the demo data.
    exec("INSERT INTO kardo_fis.historico_icms (id_historico_icms, descricao, tipo, estorno) "
         "VALUES (901, 'Crédito outorgado de carnes', 'C', 0) ON CONFLICT DO NOTHING");
    qint64 item = 0;
    altera(3, [&](Detalhe& d) {
        d.PageControl1->setCurrentWidget(d.TabSheet2);
        EXPECT_TRUE(d.SpdB_CreditoPresumido_Debito->isEnabled());
        ui::DataGrid* g = d.cxGrid1DBBandedTableView1;
        Query* q = d.Q_NotaSaidaICMS;
        EXPECT_EQ(g->columnStyle(g->columnIndex("COD_AJUSTE_CREDITO_PRESUMIDO")), ap::TNotasApuracao::cxStylePermiteAlteracao());
        // Everything is selected first, so that the count of 0 after the post can only come from a
        // new reading.
        d.b_SelecionarTodosEtqOV->click();
        // Row 1 and not row 0: a reading that simply went back to the first row would otherwise
        // look like a return to the same one.
        const int linha = 1;
        item = q->valueAt(linha, q->fieldByName("ID_ITEM_NOTA").index()).toLongLong();
        ASSERT_TRUE(g->viewModel()->setData(celula(g, linha, "COD_AJUSTE_CREDITO_PRESUMIDO"), "SP10090718"));
        // Setting the code must also fill the description from the history table, before anything
        // is posted.
        ASSERT_TRUE(g->viewModel()->setData(celula(g, linha, "ID_HISTORICO_CRED_PRESUMIDO"), "901"));
        EXPECT_EQ(q->fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").asString(), "Crédito outorgado de carnes");
        // Retyping the code it has changes nothing.
        ASSERT_TRUE(g->viewModel()->setData(celula(g, linha, "ID_HISTORICO_CRED_PRESUMIDO"), "901"));
        EXPECT_EQ(q->fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").asString(), "Crédito outorgado de carnes");
        // An unknown code is refused with its message, and the row keeps its code.
        ASSERT_FALSE(g->viewModel()->setData(celula(g, linha, "ID_HISTORICO_CRED_PRESUMIDO"), "999"));
        EXPECT_EQ(mensagens.value(0), "Código Histórico 999 inválido ou não cadastrado.");
        EXPECT_EQ(q->fieldByName("ID_HISTORICO_CRED_PRESUMIDO").asInteger(), 901);
        // Both codes gathered on the row are written by this one post, after which the grid is
        // read again.
        q->post();
        EXPECT_EQ(q->fieldByName("ID_ITEM_NOTA").value().toLongLong(), item) << "the same row is current again";
        EXPECT_EQ(q->fieldByName("COD_AJUSTE_CREDITO_PRESUMIDO").asString(), "SP10090718");
        EXPECT_EQ(marcados(q), 0) << "reading again clears the selection";
    });
    // concat_ws skips nulls, so without coalesce the untouched third code would vanish and the
    // text would be just SP10090718|901.
    EXPECT_EQ(scalar(QString("SELECT concat_ws('|', cod_ajuste_credito_presumido, id_historico_cred_presumido, "
                             "coalesce(cod_ajuste_presumido_apuracao, 'nulo')) FROM kardo_ven.item_saida_produto "
                             "WHERE id_item_nota = %1").arg(item)),
              "SP10090718|901|nulo");
    // The one message is the refusal of 999; neither retyping 901 nor the post may add another.
    EXPECT_EQ(mensagens.size(), 1) << mensagens.join('\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(NotasApuracao, TheHistoryButtonOffersEveryCodeAndFillsCodeAndDescription)
{
    QStringList oferecidos;
    QVariant codigo, descricao;
    altera(3, [&](Detalhe& d) {
        d.PageControl1->setCurrentWidget(d.TabSheet3);
        ui::DataGrid* g = d.cxGridDBBandedTableView1;
        d.Q_NotaEntradaICMS->moveTo(1);
        // The search window is modal inside clickEditButton, so its steps are queued first and run
        // while that call waits.
        QTimer::singleShot(0, [&] {
            Query* q = kardo::F_PesquisaGlobal5->Query();
            ASSERT_NE(q, nullptr);
            // Two passes: the first collects each code on offer, the second stops on code 5,
            // because B_OK takes the current row.
            for (q->first(); !q->eof(); q->next()) oferecidos << q->field(0).asString();
            for (q->first(); !q->eof() && q->field(0).asInteger() != 5;) q->next();
            kardo::F_PesquisaGlobal5->B_OK->click();
            if (kardo::F_PesquisaGlobal5->isVisible()) kardo::F_PesquisaGlobal5->close();
        });
        g->clickEditButton(g->columnIndex("ID_HISTORICO_CRED_PRESUMIDO"));
        // The choice only fills the fields and leaves the row being edited; the values are copied
        // out while the window is still open.
        EXPECT_EQ(d.Q_NotaEntradaICMS->state(), Query::State::Edit);
        codigo = d.Q_NotaEntradaICMS->fieldByName("ID_HISTORICO_CRED_PRESUMIDO").value();
        descricao = d.Q_NotaEntradaICMS->fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").value();
    });
    EXPECT_EQ(oferecidos.size(), scalar("SELECT count(*) FROM kardo_fis.historico_icms").toInt()) << "every code";
    EXPECT_EQ(codigo.toInt(), 5);
    EXPECT_EQ(descricao.toString(), scalar("SELECT descricao FROM kardo_fis.historico_icms WHERE id_historico_icms = 5"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// -- Bulk change

TEST_F(NotasApuracao, BulkChangeWithNothingSelectedSaysSoAndOpensNoDialog)
{
    altera(3, [&](Detalhe& d) {
        d.SpdB_CreditoPresumido_Debito->click();
        d.SpdB_CreditoPresumido_Credito->click();
        EXPECT_EQ(F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito, nullptr);
    });
    // One message per button, in the order of the clicks. Comparing the whole list also rules out
    // extra messages.
    EXPECT_EQ(mensagens, (QStringList{"Não foi selecionado Notas Saídas.", "Não foi selecionado Notas Entradas."}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(NotasApuracao, BulkChangeWritesTheSelectedItemsOnly)
{
    // Gives each inbound item a known mark, so an item changed by mistake is found by its missing
    // mark.
    exec("UPDATE kardo_mat.item_entrada SET cod_ajuste_credito_presumido = 'ANTIGO', "
         "cod_ajuste_presumido_apuracao = 'ANTIGO'");
    QList<qint64> escolhidos;
    altera(3, [&](Detalhe& d) {
        Query* q = d.Q_NotaEntradaICMS;
        ui::DataGrid* g = d.cxGridDBBandedTableView1;
        // Rows 0 and 2 leave an unselected row between them, which a change applied to a range
        // would wrongly include.
        for (int linha : {0, 2}) {
            ASSERT_TRUE(g->viewModel()->setData(celula(g, linha, "SELECIONADO"), Qt::Checked, Qt::CheckStateRole));
            escolhidos << q->valueAt(linha, q->fieldByName("ID_ITEM_NOTA").index()).toLongLong();
        }
        // Only the history: the two adjustment codes of the chosen items become empty.
        noDialogo(dialogo, [&] {
            auto* dlg = F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito;
            ASSERT_NE(dlg, nullptr);
            // The same dialog serves both sides; opened from the inbound button it must carry E.
            EXPECT_EQ(dlg->V_TipoNota, "E");
            EXPECT_EQ(dlg->windowTitle(), "Alterar itens selecionados para");
            dlg->Edt_Historico->setText("4");
            dlg->B_Grava->click();
            EXPECT_FALSE(dlg->isVisible());
        });
        d.SpdB_CreditoPresumido_Credito->click();
        EXPECT_EQ(F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito, nullptr) << "released";
        EXPECT_EQ(marcados(q), 0) << "read again";
    });
    // Stops here unless both items were collected, since they are indexed next.
    ASSERT_EQ(escolhidos.size(), 2);
    const QString ids = QString::number(escolhidos[0]) + "," + QString::number(escolhidos[1]);
    // Both rows must read the same, so string_agg needs no order. coalesce tells null from an
    // empty text: an empty code would give |4| and not nulo|4|nulo.
    EXPECT_EQ(scalar("SELECT string_agg(concat_ws('|', coalesce(cod_ajuste_credito_presumido, 'nulo'), "
                     "id_historico_cred_presumido, coalesce(cod_ajuste_presumido_apuracao, 'nulo')), ',') "
                     "FROM kardo_mat.item_entrada WHERE id_item_nota IN (" + ids + ")"),
              "nulo|4|nulo,nulo|4|nulo");
    // IS DISTINCT FROM also counts a null as different from the mark, where a plain <> would pass
    // over cleared codes.
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo_mat.item_entrada WHERE id_item_nota NOT IN (" + ids +
                     ") AND cod_ajuste_credito_presumido IS DISTINCT FROM 'ANTIGO'"),
              "0");
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(NotasApuracao, BulkDialogRefusesIncompleteCodesAndAsksBeforeClearing)
{
    // Outbound items lie in two tables, products and services. Both are filled for every month, so
    // that the end of the test can tell the cleared period from the rest.
    exec("UPDATE kardo_ven.item_saida_produto SET cod_ajuste_credito_presumido = 'X', id_historico_cred_presumido = 4, "
         "cod_ajuste_presumido_apuracao = 'Y'");
    exec("UPDATE kardo_mat.item_nota_servico SET cod_ajuste_credito_presumido = 'X', id_historico_cred_presumido = 4, "
         "cod_ajuste_presumido_apuracao = 'Y'");
    altera(3, [&](Detalhe& d) {
        d.b_SelecionarTodosEtqOV->click();
        noDialogo(dialogo, [&] {
            auto* dlg = F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito;
            ASSERT_NE(dlg, nullptr);
            struct Caso {
                const char *ajuste, *apuracao, *historico, *mensagem;
            };
            // The first three cases leave out one of the three codes. The last is complete, so it
            // passes that check and is refused only because history 999 does not exist.
            for (const Caso& c : {Caso{"", "SP1", "4", "Atenção! O Código Ajuste Doc. Fiscal deve ser informado."},
                                  Caso{"SP1", "", "4", "Atenção! O Código Ajuste Apuração ICMS deve ser informado."},
                                  Caso{"SP1", "SP2", "", "Atenção! O Código do Histórico deve ser informado."},
                                  Caso{"SP1", "SP2", "999", "Código Histórico 999 inválido ou não cadastrado."}}) {
                // Emptied for each case, so that the comparison sees just the message of this
                // click.
                mensagens.clear();
                dlg->Edt_CodigoAjuste->setText(c.ajuste);
                dlg->Edt_CodigoAjusteApuracao->setText(c.apuracao);
                dlg->Edt_Historico->setText(c.historico);
                dlg->B_Grava->click();
                EXPECT_EQ(mensagens, QStringList{c.mensagem});
                EXPECT_TRUE(dlg->isVisible());
            }
            // All empty: the question; No keeps the dialog, Yes clears the codes.
            dlg->Edt_CodigoAjuste->clear();
            dlg->Edt_CodigoAjusteApuracao->clear();
            dlg->Edt_Historico->clear();
            mensagens.clear();
            // No answer is queued, so the fixture replies No to the confirmation.
            dlg->B_Grava->click();
            EXPECT_EQ(mensagens.size(), 1);
            EXPECT_TRUE(mensagens.value(0).startsWith("Deseja mesmo limpar os campos"));
            EXPECT_TRUE(dlg->isVisible());
            // The queued Yes goes to the next message, the same question asked again.
            respostas << ui::Yes;
            dlg->B_Grava->click();
            EXPECT_FALSE(dlg->isVisible());
        });
        d.SpdB_CreditoPresumido_Debito->click();
    });
    const QString periodo = " WHERE id_item_nota IN (SELECT id_item_nota FROM kardo_fis.v_nota_saida_icms WHERE "
                            "codigo_empresa IN (1, 2) AND data_emissao BETWEEN '2026-11-01' AND '2026-11-30')";
    // Counts the rows that still hold at least one of the three codes, so 0 means that all three
    // were cleared on each row in scope.
    const QString codigos = "count(*) FILTER (WHERE cod_ajuste_credito_presumido IS NOT NULL OR "
                            "id_historico_cred_presumido IS NOT NULL OR cod_ajuste_presumido_apuracao IS NOT NULL)";
    EXPECT_EQ(scalar("SELECT " + codigos + " FROM kardo_ven.item_saida_produto" + periodo), "0");
    EXPECT_EQ(scalar("SELECT " + codigos + " FROM kardo_mat.item_nota_servico" + periodo), "0");
    // Proves that the change stopped at the period, and that the zeros above do not come from a
    // table that was empty to begin with.
    EXPECT_NE(scalar("SELECT " + codigos + " FROM kardo_ven.item_saida_produto"), "0") << "other months keep theirs";
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(NotasApuracao, OutboundBulkChangeIsOneTransaction)
{
    const QString antes = estadoItens();
    const QString ids = scalar("SELECT string_agg(id_item_nota::text, ',') FROM kardo_fis.v_nota_saida_icms "
                               "WHERE data_emissao BETWEEN '2026-11-01' AND '2026-11-30'");
    QList<qint64> lista;
    for (const QString& id : ids.split(',')) lista << id.toLongLong();
    // Registers the items for the next change and returns how many. AlteraItensSelecionados gets
    // no ids, and both calls below rely on this one selection.
    EXPECT_EQ(ap::SelecionaItensClausulaIn(lista), lista.size());
    exec("CREATE FUNCTION kardo_mat.recusa_servico() RETURNS trigger LANGUAGE plpgsql AS "
         "$$ BEGIN RAISE EXCEPTION 'serviço recusado'; END $$");
    // A trigger for each statement fires even if the UPDATE matches no row, so the change fails
    // whether or not a service item is selected.
    exec("CREATE TRIGGER recusa BEFORE UPDATE ON kardo_mat.item_nota_servico "
         "FOR EACH STATEMENT EXECUTE FUNCTION kardo_mat.recusa_servico()");
    // Run without the dialog, so the error reaches the test itself. Afterwards no transaction may
    // be open and both outbound tables must be as before.
    EXPECT_THROW(ap::AlteraItensSelecionados(ap::NotasSaida, {"SP1", 4, "SP2"}), kardo::Error);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(estadoItens(), antes) << "the product items are not left changed";
    exec("DROP TRIGGER recusa ON kardo_mat.item_nota_servico");
    // The same call works once the trigger is gone, which shows that the trigger alone made it
    // fail and that the selection survived the failure.
    ap::AlteraItensSelecionados(ap::NotasSaida, {"SP1", 4, "SP2"});
    EXPECT_NE(estadoItens(), antes);
}

// Needs no database, hence no fixture. With nothing filled in, a blank counting as empty, the
// result is the question about clearing. With exactly two codes filled, the missing one is named.
// One code alone or all three are accepted, so ("A", "", "") passes while ("A", "B", "") lacks the
// history.
TEST(ConfereCodigos, TheDialogsTableOfEmptyAndFilledEdits)
{
    using C = ap::ConferenciaCodigos;
    struct Caso {
        const char *ajuste, *apuracao, *historico;
        C resultado;
    };
    for (const Caso& c : {Caso{"", " ", "", C::PerguntaLimpar}, Caso{"", "A", "1", C::FaltaCodigoAjuste},
                          Caso{"A", "", "1", C::FaltaCodigoAjusteApuracao}, Caso{"A", "B", "", C::FaltaHistorico},
                          Caso{"A", "B", "1", C::Aceito}, Caso{"", "", "1", C::Aceito}, Caso{"A", "", "", C::Aceito},
                          Caso{"", "B", "", C::Aceito}})
        EXPECT_EQ(ap::ConfereCodigos(c.ajuste, c.apuracao, c.historico), c.resultado)
            << c.ajuste << "/" << c.apuracao << "/" << c.historico;
}

// -- Without update permission

TEST_F(NotasApuracao, AReadOnlyUserChangesNoCode)
{
    db().execDirect("SELECT pkg_kardo.set_tela('F_APURACAOICMSIPI')");
    // Only updating is denied. The row is in place before the window opens.
    exec("INSERT INTO kardo.permissao_tela (usuario, tela, no_insert, no_update, no_delete) "
         "VALUES ('" + sessionUser() + "', 'F_APURACAOICMSIPI', 0, 1, 0)");
    const QString antes = estadoItens();
    // November is open, so a refusal here comes from the permission and not from a closed period.
    altera(3, [&](Detalhe& d) {
        d.PageControl1->setCurrentWidget(d.TabSheet2);
        d.PageControl1->setCurrentWidget(d.TabSheet3);
        for (ui::DataGrid* g : {d.cxGrid1DBBandedTableView1, d.cxGridDBBandedTableView1}) {
            EXPECT_FALSE(g->viewModel()->setData(celula(g, 0, "COD_AJUSTE_CREDITO_PRESUMIDO"), "X"));
            // Even the selection box is refused here, unlike in a closed month, where it can still
            // be checked.
            EXPECT_FALSE(g->viewModel()->setData(celula(g, 0, "SELECIONADO"), Qt::Checked, Qt::CheckStateRole));
        }
        for (ui::SpeedButton* b : {d.SpdB_CreditoPresumido_Debito, d.SpdB_CreditoPresumido_Credito})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    });
    EXPECT_EQ(estadoItens(), antes);
}

// -- Inconsistent documents

TEST_F(NotasApuracao, InconsistentDocumentsOfTheListsCurrentPeriod)
{
    // The expected count comes from the database function, called with the company and the dates
    // of the open month and narrowed to the ICMS/IPI assessment.
    const QString esperado = scalar(
        "SELECT count(*) FROM pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal(1, '2026-11-01', '2026-11-30') "
        "WHERE apuracao = 'ICMS/IPI'");
    // No count can be -1, so steps that never ran cannot match an expected 0.
    int linhas = -1;
    altera(3, [&](Detalhe& d) {
        noDialogo(inconsistentes, [&] {
            ASSERT_NE(F_Documentos_Inconsistentes, nullptr);
            EXPECT_EQ(F_Documentos_Inconsistentes->windowTitle(), "Documentos Inconsistentes");
            EXPECT_FALSE(F_Documentos_Inconsistentes->B_Visualiza->isVisible());
            EXPECT_TRUE(F_Documentos_Inconsistentes->DBTVDocInconsistentes->readOnly());
            // Copied before the window closes, because it is released afterwards and its global
            // becomes null.
            linhas = F_Documentos_Inconsistentes->Q_DocumentosInconsistentes->recordCount();
            F_Documentos_Inconsistentes->close();
        });
        d.btnVisualizarDocInconsistenciasClick();
        EXPECT_EQ(F_Documentos_Inconsistentes, nullptr);
    });
    // scalar returns text, so the count is turned into text for the comparison.
    EXPECT_EQ(QString::number(linhas), esperado);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

}  // namespace
