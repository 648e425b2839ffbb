/*
 * Drives the modal multi-row picker against a four-row table. The call that opens the dialog
 * blocks until it closes, so each test queues its steps with quandoAberto before calling abre,
 * which returns the chosen values. The steps reach the dialog through a global pointer, and the
 * fixture sets up the library before the table is filled.
 */
#include "book_parameters/U_PesquisaMultiplaSelecao5.h"

#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

using kardo::F_PesquisaMultiplaSelecao5;
using kardo::TF_PesquisaMultiplaSelecao5;

namespace {

// Runs the steps on the dialog once it is shown modally.
void quandoAberto(const std::function<void(TF_PesquisaMultiplaSelecao5&)>& passos)
{
    // Takes passos by copy because the caller's function object may be gone when the timer fires.
    // While no dialog is visible it queues itself again.
    QTimer::singleShot(0, [passos] {
        if (!F_PesquisaMultiplaSelecao5 || !F_PesquisaMultiplaSelecao5->isVisible()) {
            quandoAberto(passos);
            return;
        }
        kardo::ui::guard([&] { passos(*F_PesquisaMultiplaSelecao5); });
        // OK or Cancel normally closes the dialog within the steps. A failed ASSERT there leaves
        // only the lambda, so the dialog can still be up; without this click the modal call would
        // never return.
        if (F_PesquisaMultiplaSelecao5 && F_PesquisaMultiplaSelecao5->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            F_PesquisaMultiplaSelecao5->B_Cancela->click();
        }
    });
}

void seleciona(TF_PesquisaMultiplaSelecao5& d, std::initializer_list<int> linhas)
{
    QTableView* v = d.DBGrid1->view();
    // Select adds to the selection, and Rows widens one cell to its whole row.
    for (int l : linhas)
        v->selectionModel()->select(v->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection: {3, 1} makes row 3 current
    // with both selected.
    if (linhas.size() > 0) v->selectionModel()->setCurrentIndex(v->model()->index(*linhas.begin(), 0), QItemSelectionModel::NoUpdate);
}

void pesquisa(TF_PesquisaMultiplaSelecao5& d, const QString& coluna, int operador, const QString& texto)
{
    d.ComboBox1->setCurrentText(coluna);
    // operador counts from 1, the combo box from 0, so 5 picks index 4.
    d.ComboBox2->setCurrentIndex(operador - 1);
    // The text must go in before the click, since the search button is disabled while the field is
    // empty.
    d.Word_Search->setText(texto);
    d.B_Localiza->click();
}

class PesquisaMultipla : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        kardo::InicializaBiblioteca(std::function<void()>());
        exec("CREATE TABLE public.t_itens (codigo integer, nome text, rowid integer)");
        exec("INSERT INTO public.t_itens VALUES (1, 'Alfa', 11), (2, 'Beta', 12), (3, 'D''Ávila', 13), (4, 'Gama', 14)");
    }
    void TearDown() override
    {
        if (kardo::DataModule_Library) kardo::LibExit();
        DatabaseTest::TearDown();
    }
    // resultado is the 1-based column to return: 1 gives codes, 2 names. Cancel yields nullopt,
    // while OK with no rows yields an empty list.
    std::optional<QStringList> abre(int resultado = 2)
    {
        return kardo::PesquisaMultiplaSelecao("SELECT codigo AS \"Código\", nome AS \"Nome\", rowid FROM public.t_itens ORDER BY codigo",
                                              resultado, 2, 3);
    }
};

TEST_F(PesquisaMultipla, PickedRowsGiveTheirColumnInRowOrder)
{
    quandoAberto([](TF_PesquisaMultiplaSelecao5& d) {
        EXPECT_EQ(d.windowTitle(), "Pesquisa ");
        QStringList campos;
        for (int i = 0; i < d.ComboBox1->count(); ++i) campos << d.ComboBox1->itemText(i);
        EXPECT_EQ(campos, QStringList({"Código", "Nome"})) << "ROWID is no search field";
        EXPECT_EQ(d.ComboBox1->currentText(), "Nome");
        EXPECT_EQ(d.ComboBox2->currentText(), "Contendo");
        EXPECT_FALSE(d.B_Localiza->isEnabled()) << "nothing typed yet";
        // Picked as 3 then 1, yet the result is expected as Beta (row 1), then Gama (row 3).
        seleciona(d, {3, 1});
        d.B_OK->click();
    });
    EXPECT_EQ(abre(), QStringList({"Beta", "Gama"}));
    EXPECT_EQ(F_PesquisaMultiplaSelecao5, nullptr) << "the dialog is freed after the call";
}

TEST_F(PesquisaMultipla, CancelGivesNothingAndOkWithoutRowsAnEmptyList)
{
    quandoAberto([](TF_PesquisaMultiplaSelecao5& d) {
        // A row is selected first, so the test shows that Cancel discards it.
        seleciona(d, {0});
        d.B_Cancela->click();
    });
    EXPECT_FALSE(abre().has_value());
    quandoAberto([](TF_PesquisaMultiplaSelecao5& d) { d.B_OK->click(); });
    const auto vazio = abre();
    ASSERT_TRUE(vazio.has_value());
    EXPECT_TRUE(vazio->isEmpty());
}

TEST_F(PesquisaMultipla, SelectAllPicksEveryRow)
{
    quandoAberto([](TF_PesquisaMultiplaSelecao5& d) {
        d.B_SelecionaTudo->click();
        d.B_OK->click();
    });
    EXPECT_EQ(abre(1), QStringList({"1", "2", "3", "4"}));
}

// The typed text is a bound value: a quote is matched as it is, and one hit picks at once.
TEST_F(PesquisaMultipla, SearchWithOneHitPicksItAtOnce)
{
    // No OK click follows: the single hit must close the dialog, or quandoAberto reports it as
    // left open. The lower-case text also has to match D'Ávila.
    quandoAberto([](TF_PesquisaMultiplaSelecao5& d) { pesquisa(d, "Nome", 1, "d'á"); });
    EXPECT_EQ(abre(1), QStringList({"3"}));
}

// Each search replaces the one before; an order chosen by a title click outlives them.
TEST_F(PesquisaMultipla, SearchesReplaceEachOtherAndKeepTheOrder)
{
    quandoAberto([](TF_PesquisaMultiplaSelecao5& d) {
        kardo::db::Query& q = *d.QueryConsulta();
        d.DBGrid1TitleClick(1);  // by name
        pesquisa(d, "Nome", 2, "A");  // ends with A: Alfa, Beta, D'Ávila, Gama
        EXPECT_EQ(q.recordCount(), 4);
        pesquisa(d, "Código", 5, "3");  // below 3, not "ends with A and below 3"
        EXPECT_EQ(q.recordCount(), 2);
        // A second clause stacked on the first would make this count 2.
        EXPECT_EQ(q.sql().text().count("\r\nWHERE "), 1) << q.sql().text().toStdString();
        pesquisa(d, "Nome", 3, "a");  // every name holds an A
        ASSERT_EQ(q.recordCount(), 4);
        QStringList nomes;
        for (q.first(); !q.eof(); q.next()) nomes << q.fieldByName("Nome").asString();
        EXPECT_EQ(nomes, QStringList({"Alfa", "Beta", "D'Ávila", "Gama"}));
        // Names and codes sort alike in this data, so the order of the rows cannot tell the two
        // apart; the SQL text does.
        EXPECT_TRUE(q.sql().text().contains("ORDER BY \"Nome\"")) << q.sql().text().toStdString();
        d.B_Cancela->click();
    });
    abre();
}

}  // namespace
