/*
 * Drives a DataGrid through its view model and its QTableView over a three-row query, and checks
 * after each edit what the query holds. Edits go from setData or an editor through the grid and
 * the data source into the Query, which is moved to the edited row first. Tests therefore read the
 * outcome from the query's current row and its state: Browse when the edit was posted, Edit when
 * it is still pending. Button clicks travel the other way, as an editButtonClick signal carrying
 * the grid column. SetUp builds the objects afresh for each test, so no edit leaks into the next
 * one.
 */
#include "platform/db/query.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_data_model.h"
#include "platform/ui/grid/grid_view_model.h"
#include "support/db_fixture.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using kardo::db::Query;
using kardo::ui::CellStyle;
using kardo::ui::DataGrid;
using kardo::ui::DataSource;

namespace {

// The editable cells of a grid: a check box posted at once, a button edit whose typed value a
// hook may refuse, and the cell style that tells them apart.
class DataGridEditTest : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        q = std::make_unique<Query>(db());
        // ORDER BY id ties row numbers to the data: row 0 is id 1 with A1 unchecked, row 1 is id 2
        // with B2 checked, row 2 is id 3 with a NULL code.
        q->setSql("SELECT * FROM (VALUES (1, 0, 'A1'::varchar, 10.5), (2, 1, 'B2', 20.0), (3, 0, NULL, 30.0)) "
                  "AS t(id, selecionado, codigo, valor) ORDER BY id");
        // The rows come from a VALUES list with no table to write to, so posted edits have to stay
        // in the query's cache.
        q->setCachedUpdates(true);
        ds = std::make_unique<DataSource>(q.get(), nullptr);
        grid = std::make_unique<DataGrid>();
        grid->setDataSource(ds.get());
        colSel = grid->addColumn("SELECIONADO", "", 24);
        colCodigo = grid->addColumn("CODIGO", "Código", 80);
        colValor = grid->addColumn("VALOR", "Valor", 80, {}, ",0.00");
        grid->setColumnCheckBox(colSel);
        grid->setColumnButtonEdit(colCodigo);
        // Opened last, so the grid gets its rows with the data source, the columns and their
        // editors already in place.
        q->open();
    }
    // Takes grid positions, counted from 0. The index is built anew on each call, so none is kept
    // across an edit.
    QModelIndex cell(int row, int column) { return grid->viewModel()->index(row, column); }
    QVariant check(int row) { return cell(row, colSel).data(Qt::CheckStateRole); }

    // Declared in the order of dependence: members are destroyed in reverse, so the grid goes
    // before the data source it points to, and that before its query.
    std::unique_ptr<Query> q;
    std::unique_ptr<DataSource> ds;
    std::unique_ptr<DataGrid> grid;
    int colSel = -1, colCodigo = -1, colValor = -1;
};

TEST_F(DataGridEditTest, CheckBoxStoresItsTwoValuesAndPostsAtOnce)
{
    EXPECT_EQ(check(0), Qt::Unchecked);
    EXPECT_EQ(check(1), Qt::Checked);
    EXPECT_EQ(cell(1, colSel).data(Qt::DisplayRole).toString(), "") << "a check box shows no text";
    EXPECT_TRUE(grid->viewModel()->flags(cell(0, colSel)) & Qt::ItemIsUserCheckable);
    // The box is toggled through CheckStateRole alone; without the editable flag the view opens no
    // text editor over it.
    EXPECT_FALSE(grid->viewModel()->flags(cell(0, colSel)) & Qt::ItemIsEditable);

    // Row 2 starts at 0. The call has to move the query there, store 1 and post, which the next
    // three checks follow one by one.
    ASSERT_TRUE(grid->viewModel()->setData(cell(2, colSel), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->state(), Query::State::Browse) << "posted at once";
    EXPECT_EQ(q->fieldByName("SELECIONADO").asInteger(), 1);
    // The opposite change, 1 to 0 on row 1. fieldByName reads the current row, so the 0 is looked
    // up where the edit has just moved the query.
    ASSERT_TRUE(grid->viewModel()->setData(cell(1, colSel), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(q->fieldByName("SELECIONADO").asInteger(), 0);
    EXPECT_EQ(check(1), Qt::Unchecked);
    // A typed text never reaches a check-box field.
    EXPECT_FALSE(grid->viewModel()->setData(cell(0, colSel), "1", Qt::EditRole));

    // Other stored values: "S"/"N" and no posting.
    grid->setColumnCheckBox(colCodigo, "B2", "N", false);
    // Here "B2" is the checked value, so row 1, which holds it, shows as checked.
    EXPECT_EQ(cell(1, colCodigo).data(Qt::CheckStateRole), Qt::Checked);
    // Row 0 holds A1, neither of the two values; unchecking still writes "N". With the last
    // argument false the row stays in Edit until someone posts it.
    ASSERT_TRUE(grid->viewModel()->setData(cell(0, colCodigo), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(q->state(), Query::State::Edit);
    EXPECT_EQ(q->fieldByName("CODIGO").asString(), "N");
}

TEST_F(DataGridEditTest, ReadOnlyGridsAndColumnsTakeNoClickAndNoValue)
{
    // The first pass locks the whole grid and leaves the columns open, the second does the
    // reverse, so each lock has to hold without the other.
    for (bool gradeSomenteLeitura : {true, false}) {
        grid->setReadOnly(gradeSomenteLeitura);
        grid->setColumnReadOnly(colSel, !gradeSomenteLeitura);
        grid->setColumnReadOnly(colCodigo, !gradeSomenteLeitura);
        EXPECT_FALSE(grid->viewModel()->flags(cell(0, colSel)) & Qt::ItemIsUserCheckable);
        EXPECT_FALSE(grid->viewModel()->setData(cell(0, colSel), Qt::Checked, Qt::CheckStateRole));
        EXPECT_FALSE(grid->viewModel()->setData(cell(0, colCodigo), "X", Qt::EditRole));
        int cliques = 0;
        // The lambda refers to a counter that ends with this pass, hence the disconnect below
        // before the next pass begins.
        const auto link = QObject::connect(grid.get(), &DataGrid::editButtonClick, [&](int) { ++cliques; });
        grid->clickEditButton(colCodigo);
        QObject::disconnect(link);
        EXPECT_EQ(cliques, 0);
    }
    EXPECT_EQ(q->state(), Query::State::Browse);
    // valueAt counts the query's columns, not the grid's: id is 0, SELECIONADO 1 and CODIGO 2.
    // Both fields still hold what SetUp selected.
    EXPECT_EQ(q->valueAt(0, 1).toInt(), 0);
    EXPECT_EQ(q->valueAt(0, 2).toString(), "A1");
}

TEST_F(DataGridEditTest, ValidateHookSeesTheRowInEditingAndMayRefuseOrChangeTheValue)
{
    QList<int> linhas;
    // The hook gets the value by reference: returning false refuses it, and whatever it leaves in
    // v on true is what gets stored.
    grid->setColumnValidate(colCodigo, [&](QVariant& v) {
        linhas << q->recNo();
        EXPECT_EQ(q->state(), Query::State::Edit);
        if (v.toString() == "999") return false;
        v = v.toString().toUpper();
        return true;
    });
    EXPECT_FALSE(grid->viewModel()->setData(cell(1, colCodigo), "999", Qt::EditRole));
    EXPECT_EQ(q->fieldByName("CODIGO").asString(), "B2") << "a refused value leaves the field as it was";
    // Typed as "c3", upper-cased by the hook and stored as "C3", into a field that was NULL.
    EXPECT_TRUE(grid->viewModel()->setData(cell(2, colCodigo), "c3", Qt::EditRole));
    EXPECT_EQ(q->fieldByName("CODIGO").asString(), "C3");
    // One entry for each setData on this column, in order: the hook ran once for the refused value
    // on row 1 and once for the accepted one on row 2.
    EXPECT_EQ(linhas, (QList<int>{1, 2}));
    // Columns without a hook take the value as typed.
    EXPECT_TRUE(grid->viewModel()->setData(cell(2, colValor), "7,25", Qt::EditRole));
    // The typed decimal comma is understood, so "7,25" becomes the number 7.25.
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").asFloat(), 7.25);
}

TEST_F(DataGridEditTest, ButtonEditOpensAnEditorWhoseButtonHandsOverWithTheDataSetOnTheRow)
{
    // The grid is given a size and shown so that the view has laid-out cells to open editors in.
    grid->resize(400, 200);
    grid->show();
    q->moveTo(1);
    QList<int> colunas;
    int linha = -1;
    QObject::connect(grid.get(), &DataGrid::editButtonClick, grid.get(), [&](int c) {
        colunas << c;
        linha = q->recNo();
    });
    QTableView* view = grid->view();
    // Set before the editor opens, because the length is read back from the line edit that edit()
    // creates.
    grid->setColumnMaxLength(colCodigo, 6);
    view->setCurrentIndex(cell(1, colCodigo));
    view->edit(cell(1, colCodigo));
    // The view parents its cell editors to the viewport, so the button and the text box are found
    // there by object name.
    auto* botao = view->viewport()->findChild<QToolButton*>("botao");
    ASSERT_NE(botao, nullptr) << "the cell's editor has its button";
    auto* texto = view->viewport()->findChild<QLineEdit*>("texto");
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(texto->text(), "B2");
    EXPECT_EQ(texto->maxLength(), 6) << "the column's length";
    // The signal must carry the grid column, and the slot must already find the query on row 1.
    botao->click();
    EXPECT_EQ(colunas, QList<int>{colCodigo});
    EXPECT_EQ(linha, 1);
    // Other columns keep the view's own editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An editor the view has closed lives on until its deferred delete runs. Those were just
    // delivered, so a button found now could only belong to this new editor.
    view->edit(cell(1, colValor));
    EXPECT_EQ(view->viewport()->findChildren<QToolButton*>("botao").size(), 0);
}

// F3 acts as the button: in the cell's editor and on the cell itself; elsewhere it is the view's.
TEST_F(DataGridEditTest, FThreeActsAsTheButtonOfAButtonEditCell)
{
    grid->resize(400, 200);
    grid->show();
    QList<int> colunas;
    QObject::connect(grid.get(), &DataGrid::editButtonClick, grid.get(), [&](int c) { colunas << c; });
    QTableView* view = grid->view();
    // Sends the key straight to the target and at once, so the test needs neither window focus nor
    // an event loop. The checks go by the clicks recorded in colunas.
    const auto f3 = [](QObject* alvo) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        return QCoreApplication::sendEvent(alvo, &e) && e.isAccepted();
    };
    view->setCurrentIndex(cell(0, colCodigo));
    f3(view);
    EXPECT_EQ(colunas, QList<int>{colCodigo});
    view->edit(cell(0, colCodigo));
    auto* texto = view->viewport()->findChild<QLineEdit*>("texto");
    ASSERT_NE(texto, nullptr);
    // With the editor open the key goes to its text box, not to the view, and must still raise the
    // same signal.
    f3(texto);
    EXPECT_EQ(colunas, (QList<int>{colCodigo, colCodigo}));
    // No event loop runs here, so the closed editor's deferred delete is delivered by hand before
    // moving to another cell.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view->setCurrentIndex(cell(0, colValor));
    f3(view);
    EXPECT_EQ(colunas.size(), 2) << "F3 on another column is not a button";
    // A read-only grid has no button.
    grid->setReadOnly(true);
    view->setCurrentIndex(cell(0, colCodigo));
    f3(view);
    EXPECT_EQ(colunas.size(), 2);
}

TEST_F(DataGridEditTest, ColumnStylesColourTheirCells)
{
    const CellStyle permite{QColor(0xFF, 0xFF, 0xC0), QColor(Qt::darkBlue)};
    grid->setColumnStyle(colCodigo, permite);
    EXPECT_EQ(grid->columnStyle(colCodigo), permite);
    // The model answers the colour roles with brushes, so the colour is taken out of the brush
    // before comparing.
    EXPECT_EQ(cell(0, colCodigo).data(Qt::BackgroundRole).value<QBrush>().color(), permite.background);
    EXPECT_EQ(cell(0, colCodigo).data(Qt::ForegroundRole).value<QBrush>().color(), permite.text);
    EXPECT_FALSE(cell(0, colValor).data(Qt::BackgroundRole).isValid()) << "an unstyled column keeps the view's look";
    // Taking another column's style makes the cells look like it.
    grid->setColumnStyle(colCodigo, grid->columnStyle(colValor));
    EXPECT_FALSE(cell(0, colCodigo).data(Qt::BackgroundRole).isValid());
}

}  // namespace
