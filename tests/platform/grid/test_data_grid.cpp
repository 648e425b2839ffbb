/*
 * Drives a DataGrid over a real query and checks what the user would see: row order, texts,
 * groups, footers, editing, selection, painting and exported files. Data flows from the Query
 * through the DataSource into the grid's data model, and from there through a view model that
 * sorts and groups. Tests therefore deal with two row numberings, dataset rows and view rows, and
 * translate between them with sourceRow() and viewRow(). Control also runs back: a current cell,
 * an edit or a double click in the view moves the query. The export test reads the written files
 * back through readXls() and readXlsx().
 */
#include "biff_reader.h"
#include "platform/db/query.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_data_model.h"
#include "platform/ui/grid/grid_view_model.h"
#include "platform/ui/grid_pack.h"
#include "support/db_fixture.h"

#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

using kardo::db::Query;
using kardo::ui::DataGrid;
using kardo::ui::DataSource;
using kardo::ui::GridDataModel;
using kardo::ui::GridViewModel;
using kardo::ui::SummaryKind;
using RowKind = kardo::ui::GridViewModel::RowKind;

namespace {

// Five invoices chosen so that the orders differ: by id 1 2 3 4 5, by valor 4 3 2 1 5 with the
// Null first, by emissao 5 2 1 4 3. Dataset row n holds id n + 1, which the expected numbers in
// the tests rely on.
class DataGridTest : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because exec() and db() belong to it.
        DatabaseTest::SetUp();
        exec("CREATE TABLE nota (id integer, uf varchar(2), cfop varchar(4), valor numeric(15,2), emissao date)");
        exec("INSERT INTO nota VALUES (1, 'SP', '5102', 1000.50, '2024-01-10'), (2, 'RJ', '6102', 250.25, '2024-01-05'), "
             "(3, 'SP', '5405', 99.99, '2024-01-20'), (4, 'MG', '6102', NULL, '2024-01-15'), "
             "(5, 'SP', '5102', 1234567.80, '2024-01-01')");
        q = std::make_unique<Query>(db());
        q->setSql("SELECT id, uf, cfop, valor, emissao FROM nota ORDER BY id");
        ds = std::make_unique<DataSource>(q.get(), nullptr);
        grid = std::make_unique<DataGrid>();
        grid->setDataSource(ds.get());
        // The names differ in case from the SQL fields, so these columns also depend on a lookup
        // that ignores case.
        colId = grid->addColumn("ID", "Código", 60);
        colUf = grid->addColumn("uf", "UF", 40);
        colCfop = grid->addColumn("CFOP", "CFOP", 50);
        colValor = grid->addColumn("VALOR", "Valor", 90, {}, ",0.00");
        colEmissao = grid->addColumn("EMISSAO", "Emissão", 80, {}, "dd/mm/yyyy");
        // Opened last, so the grid has to fill itself from the open event and not from a dataset
        // that was already there.
        q->open();
    }

    GridViewModel& view() { return *grid->viewModel(); }
    QString text(int viewRow, int column) { return view().data(view().index(viewRow, column)).toString(); }
    // Ids of the data rows in view order.
    QList<int> ids()
    {
        QList<int> out;
        // The id is read from the query through sourceRow(), so the list shows how view rows map
        // to dataset rows whatever columns are shown. It needs id as the first field of the
        // SELECT.
        for (int r = 0; r < view().rowCount(); ++r)
            if (view().rowKind(r) == RowKind::Data) out << q->valueAt(view().sourceRow(r), 0).toInt();
        return out;
    }
    // The rows as the user reads them: group rows, data rows by id, group footers with their texts.
    QStringList shape(int footerColumn)
    {
        // footerColumn picks the one summary column whose text stands for the footer row. A group
        // of RJ with its sum reads "G UF : RJ", "D2", "F 250,25".
        QStringList out;
        for (int r = 0; r < view().rowCount(); ++r) {
            switch (view().rowKind(r)) {
            case RowKind::Group: out << "G " + view().groupText(r); break;
            case RowKind::Data: out << "D" + QString::number(q->valueAt(view().sourceRow(r), 0).toInt()); break;
            case RowKind::GroupFooter: out << "F " + text(r, footerColumn); break;
            }
        }
        return out;
    }
    int currentViewRow() { return grid->view()->currentIndex().row(); }
    // Emits the header's own signal, so the grid's handler runs without mouse positions or a
    // visible window.
    void clickTitle(int column) { emit grid->view()->horizontalHeader()->sectionClicked(column); }

    // Members are destroyed in reverse order: the grid goes first, then the data source it uses,
    // then the query under both.
    std::unique_ptr<Query> q;
    std::unique_ptr<DataSource> ds;
    std::unique_ptr<DataGrid> grid;
    int colId = -1, colUf = -1, colCfop = -1, colValor = -1, colEmissao = -1;
};

TEST_F(DataGridTest, FollowsTheDataSetThroughOpenCloseAndChanges)
{
    GridDataModel& model = *grid->dataModel();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.headerData(colEmissao, Qt::Horizontal).toString(), "Emissão");
    EXPECT_EQ(model.data(model.index(4, colValor)).toString(), "1.234.567,80");

    q->close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(view().rowCount(), 0);

    q->setSql("SELECT id, uf, cfop, valor, emissao FROM nota WHERE uf = 'SP' ORDER BY id");
    q->open();
    EXPECT_EQ(ids(), (QList<int>{1, 3, 5}));

    // A value edited in the dataset shows at once; an appended or removed row changes the rows.
    q->moveTo(1);
    // Row 1 of the SP rows is id 3. Its text is checked before post(), so the model has to show
    // the value still being edited.
    q->edit();
    q->fieldByName("valor").setValue(7.5);
    EXPECT_EQ(text(1, colValor), "7,50");
    q->post();
    q->append();
    EXPECT_EQ(model.rowCount(), 4);  // the row being inserted shows after the last
    q->fieldByName("id").setValue(9);
    q->post();
    EXPECT_EQ(ids(), (QList<int>{1, 3, 5, 9}));
    q->moveTo(0);
    q->remove();
    EXPECT_EQ(ids(), (QList<int>{3, 5, 9}));
}

TEST_F(DataGridTest, WithoutColumnsEveryFieldShowsUnderItsName)
{
    DataGrid plain;
    plain.setDataSource(ds.get());
    // The grid makes its own columns from the dataset's fields, and makes them anew after the
    // reopening below, when only one field is left.
    ASSERT_EQ(plain.columnCount(), 5);
    EXPECT_EQ(plain.dataModel()->headerData(3, Qt::Horizontal).toString(), "valor");  // as the server names it
    // Without a display format the number has no thousands separator and no padded decimals, but
    // still a decimal comma.
    EXPECT_EQ(plain.viewModel()->data(plain.viewModel()->index(0, 3)).toString(), "1000,5");
    q->close();
    q->setSql("SELECT uf AS estado FROM nota");
    q->open();
    ASSERT_EQ(plain.columnCount(), 1);
    EXPECT_EQ(plain.column(0).caption, "estado");
}

TEST_F(DataGridTest, CellsUseTheirDisplayFormatsAndAlignment)
{
    const GridDataModel& model = *grid->dataModel();
    EXPECT_EQ(text(0, colValor), "1.000,50");
    EXPECT_EQ(text(0, colEmissao), "10/01/2024");
    EXPECT_EQ(text(3, colValor), "");  // Null
    // RawValueRole gives the number behind the text, here 1000.5 for "1.000,50".
    EXPECT_EQ(model.data(model.index(0, colValor), GridDataModel::RawValueRole).toDouble(), 1000.5);
    const auto alignment = [&](int c) { return model.data(model.index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>(); };
    EXPECT_TRUE(alignment(colValor) & Qt::AlignRight);
    EXPECT_TRUE(alignment(colUf) & Qt::AlignLeft);
    // A second column on the same field: its explicit alignment wins over the left default for
    // text. It is appended, hence columnCount() - 1.
    grid->addColumn("UF", "UF à direita", 40, Qt::AlignRight);
    EXPECT_TRUE(alignment(grid->columnCount() - 1) & Qt::AlignRight);
}

TEST_F(DataGridTest, CurrentRowFollowsBothWays)
{
    EXPECT_EQ(currentViewRow(), 0);
    q->moveTo(3);
    EXPECT_EQ(currentViewRow(), 3);

    grid->view()->setCurrentIndex(view().index(1, colUf));
    EXPECT_EQ(q->recNo(), 1);

    // Through a sorted view: the highest value is the last dataset row.
    grid->sortByColumn(colValor, Qt::DescendingOrder);
    // Sorting must not move the dataset. The view now holds dataset rows 4, 0, 1, 2, 3, so row 1
    // has gone to view row 2 and the current cell must have followed it.
    EXPECT_EQ(currentViewRow(), view().viewRow(1));
    grid->view()->setCurrentIndex(view().index(0, colUf));
    EXPECT_EQ(q->recNo(), 4);
    q->moveTo(3);  // the Null value sorts last
    EXPECT_EQ(currentViewRow(), 4);

    // Reopened, the grid stands on the dataset's first row again.
    q->close();
    q->open();
    // Compared through viewRow(0) and not with 0, because the dataset's first row need not be at
    // the top of a sorted view.
    EXPECT_EQ(currentViewRow(), view().viewRow(0));
}

TEST_F(DataGridTest, TitleClickSortsTheViewOnly)
{
    QList<int> titles;
    QObject::connect(grid.get(), &DataGrid::titleClick, [&](int c) { titles << c; });
    const QString sql = q->sql().text();
    clickTitle(colValor);
    // A first click on a title sorts ascending, and a second click on the same title turns the
    // order round.
    EXPECT_EQ(ids(), (QList<int>{4, 3, 2, 1, 5}));  // Null first
    clickTitle(colValor);
    EXPECT_EQ(ids(), (QList<int>{5, 1, 2, 3, 4}));
    EXPECT_EQ(grid->sortOrder(), Qt::DescendingOrder);
    clickTitle(colEmissao);
    EXPECT_EQ(ids(), (QList<int>{5, 2, 1, 4, 3}));
    clickTitle(colUf);  // texts; equal values keep the dataset's order
    EXPECT_EQ(ids(), (QList<int>{4, 2, 1, 3, 5}));
    // The dataset's first row is still id 1 and the SQL is unchanged, so the sort happened in the
    // view model alone.
    EXPECT_EQ(q->valueAt(0, 0).toInt(), 1);
    EXPECT_EQ(q->sql().text(), sql);
    EXPECT_EQ(titles.count(), 4);

    // With sorting switched off the order from the UF click stays, but titleClick is still
    // emitted, which makes the fifth entry.
    grid->setSortOnTitleClick(false);
    clickTitle(colValor);
    EXPECT_EQ(ids(), (QList<int>{4, 2, 1, 3, 5}));
    EXPECT_EQ(titles.count(), 5);
    EXPECT_EQ(titles.last(), colValor);
}

TEST_F(DataGridTest, GroupsAreAllExpandedWithTheirFooters)
{
    grid->setGroupSummary(colValor, SummaryKind::Sum);
    grid->setGroupColumns({colUf});
    // Groups come in ascending order of their value. MG holds only the Null value, so its sum is
    // 0,00; SP adds 1000,50 + 99,99 + 1234567,80.
    EXPECT_EQ(shape(colValor), (QStringList{"G UF : MG", "D4", "F 0,00", "G UF : RJ", "D2", "F 250,25", "G UF : SP", "D1",
                                            "D3", "D5", "F 1.235.668,29"}));
    EXPECT_TRUE(grid->view()->isColumnHidden(colUf));

    // Nested, sorted inside the groups, a count in the footers.
    grid->setGroupSummary(colValor, SummaryKind::None);
    grid->setGroupSummary(colId, SummaryKind::Count, "0' notas'");
    grid->setGroupColumns({colUf, colCfop});
    grid->sortByColumn(colValor, Qt::DescendingOrder);
    // Each level closes with its own footer, the inner one first. SP counts 2 in CFOP 5102 and 1
    // in 5405, then 3 for the whole group.
    EXPECT_EQ(shape(colId), (QStringList{"G UF : MG", "G CFOP : 6102", "D4", "F 1 notas", "F 1 notas", "G UF : RJ",
                                         "G CFOP : 6102", "D2", "F 1 notas", "F 1 notas", "G UF : SP", "G CFOP : 5102",
                                         "D5", "D1", "F 2 notas", "G CFOP : 5405", "D3", "F 1 notas", "F 3 notas"}));
    // A group row spans the shown columns from the first one.
    const int first = view().firstShownColumn();
    EXPECT_EQ(first, colId);
    // The span is counted in model columns, so the hidden UF column is included: 5 - 0 = 5.
    EXPECT_EQ(grid->view()->columnSpan(0, first), grid->columnCount() - first);

    // The dataset's current row is found inside its group.
    q->moveTo(2);
    EXPECT_EQ(view().sourceRow(currentViewRow()), 2);

    // A changed value moves its row into another group.
    q->moveTo(3);
    // Dataset row 3 is id 4, the only MG row, so the MG group disappears. Its Null valor puts it
    // after id 2 in the descending order.
    q->edit();
    q->fieldByName("uf").setValue("RJ");
    q->post();
    EXPECT_EQ(shape(colId).mid(0, 5), (QStringList{"G UF : RJ", "G CFOP : 6102", "D2", "D4", "F 2 notas"}));
}

TEST_F(DataGridTest, FooterSummaries)
{
    // An empty format falls back to the column's display format, as the first sum and the two
    // dates show.
    struct Case {
        int column;
        SummaryKind kind;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {colValor, SummaryKind::Sum, "", "1.235.918,54"},
        {colValor, SummaryKind::Sum, "'Total: ',0.00", "Total: 1.235.918,54"},
        {colValor, SummaryKind::Min, "", "99,99"},  // Null is no minimum
        {colValor, SummaryKind::Max, "", "1.234.567,80"},
        {colEmissao, SummaryKind::Min, "", "01/01/2024"},
        {colEmissao, SummaryKind::Max, "", "20/01/2024"},
        {colId, SummaryKind::Count, "", "5"},
        {colUf, SummaryKind::Max, "", "SP"},
    };
    for (const Case& c : cases) {
        // The column keeps one footer summary at a time, so each case replaces the one before it
        // on that column.
        grid->setFooterSummary(c.column, c.kind, c.format);
        EXPECT_EQ(grid->footerText(c.column), c.text) << c.format;
    }
    EXPECT_TRUE(grid->footerVisible());

    q->close();
    // Over no rows a count is 0, while a maximum has no value and shows as empty text.
    EXPECT_EQ(grid->footerText(colId), "0");
    EXPECT_EQ(grid->footerText(colUf), "");
}

TEST_F(DataGridTest, ReadOnlyRefusesEdits)
{
    struct Case {
        bool gridReadOnly, columnReadOnly, accepted;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.gridReadOnly << c.columnReadOnly);
        grid->setReadOnly(c.gridReadOnly);
        grid->setColumnReadOnly(colCfop, c.columnReadOnly);
        // The dataset is put on row 0 while the edited cell belongs to row 2, so recNo() tells
        // whether the edit reached the query: 2 when accepted, still 0 when refused.
        q->moveTo(0);
        // The cell is found through viewRow(2) because setData() works on view rows.
        const QModelIndex cell = view().index(view().viewRow(2), colCfop);
        EXPECT_EQ(bool(view().flags(cell) & Qt::ItemIsEditable), c.accepted);
        EXPECT_EQ(view().setData(cell, QString("1949")), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(q->recNo(), 2);
            EXPECT_EQ(q->state(), Query::State::Edit);
            q->post();
            EXPECT_EQ(text(cell.row(), colCfop), "1949");
            q->cancel();
        } else {
            EXPECT_EQ(q->state(), Query::State::Browse);
            EXPECT_EQ(q->recNo(), 0);
        }
    }
    // The last case left only the column read-only, so the view as a whole still has its edit
    // triggers. A read-only grid takes them all away.
    EXPECT_EQ(grid->view()->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::AnyKeyPressed);
    grid->setReadOnly(true);
    EXPECT_EQ(grid->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(DataGridTest, TextTypedIntoANumberIsReadWithTheDecimalComma)
{
    EXPECT_TRUE(view().setData(view().index(0, colValor), QString("12,75")));
    // The field is read back before any post(), so this checks the parsing of the typed text and
    // not the database.
    EXPECT_DOUBLE_EQ(q->fieldByName("valor").asFloat(), 12.75);
    // The text follows the column's dd/mm/yyyy format. 2024 is a leap year, so 29/02 is a valid
    // date.
    EXPECT_TRUE(view().setData(view().index(0, colEmissao), QString("29/02/2024")));
    EXPECT_EQ(q->fieldByName("emissao").asDate(), QDate(2024, 2, 29));
}

TEST_F(DataGridTest, MultipleSelectionGivesDataSetRows)
{
    auto select = [&](int viewRow) {
        grid->view()->selectionModel()->select(view().index(viewRow, colId),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    grid->setMultiSelect(true);
    EXPECT_EQ(grid->view()->selectionMode(), QAbstractItemView::ExtendedSelection);
    grid->sortByColumn(colValor, Qt::DescendingOrder);  // ids 5, 1, 2, 3, 4
    select(0);
    select(3);
    // View rows 0 and 3 are ids 5 and 3, thus dataset rows 4 and 2; the result comes in dataset
    // order and not in order of selection.
    EXPECT_EQ(grid->selectedRows(), (QList<int>{2, 4}));

    // Group rows are no selection.
    grid->setGroupColumns({colUf});
    grid->selectAll();
    // selectAll() also covers the three group rows, yet only the five dataset rows come back.
    EXPECT_EQ(grid->selectedRows(), (QList<int>{0, 1, 2, 3, 4}));
}

TEST_F(DataGridTest, DoubleClickOnADataRowOnly)
{
    QList<int> clicks;
    QObject::connect(grid.get(), &DataGrid::dblClick, [&] { clicks << q->recNo(); });
    grid->setGroupColumns({colUf});
    emit grid->view()->doubleClicked(view().index(0, colId));  // the group row of MG
    EXPECT_EQ(clicks.count(), 0);
    // View row 1 is the first data row below the MG group row: id 4, dataset row 3. The click has
    // to bring the query there from row 0.
    emit grid->view()->doubleClicked(view().index(1, colId));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(q->recNo(), 3);
}

TEST_F(DataGridTest, GroupByBoxTakesTheLocalizedCaption)
{
    EXPECT_EQ(grid->groupByBoxText(), "Drag a column header here to group by that column");
    QTemporaryDir dir;
    const QString ini = dir.filePath("traducaodevexpress.ini");
    {
        // The inner scope closes the file, so the text is written out before the localizer loads
        // it.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[English]\nGroupByBox=Drag here\n[Portuguese]\nGroupByBox=Arraste aqui\n");
    }
    kardo::ui::GridLocalizer localizer;
    ASSERT_TRUE(localizer.loadFromFile(ini));
    // The index follows the order of the sections in the file: 0 is English, 1 is Portuguese.
    localizer.setLanguageIndex(1);
    localizer.setActive(true);
    kardo::ui::setActiveGridLocalizer(&localizer);
    EXPECT_EQ(grid->groupByBoxText(), "Arraste aqui");
    // The localizer is a local object known to the grid code by pointer, so it must be taken out
    // before it goes out of scope. The check above is an EXPECT, so a failure there still reaches
    // this line.
    kardo::ui::setActiveGridLocalizer(nullptr);
    grid->setGroupColumns({colUf, colCfop});
    // Once there are groups, the box lists their captions in group order in place of the hint.
    EXPECT_EQ(grid->groupByBoxText(), "UF > CFOP");
}

TEST_F(DataGridTest, ExportsWhatTheGridShowsWithEveryGroupExpanded)
{
    // With emissao hidden and uf used as the group, three columns are left for the files: Código,
    // CFOP and Valor.
    grid->setColumnVisible(colEmissao, false);
    grid->setGroupSummary(colValor, SummaryKind::Sum);
    grid->setFooterSummary(colValor, SummaryKind::Sum);
    grid->setGroupColumns({colUf});
    grid->sortByColumn(colId, Qt::DescendingOrder);

    QTemporaryDir dir;
    const QString xlsx = dir.filePath("grade.xlsx"), xls = dir.filePath("grade.xls");
    grid->exportToXlsx(xlsx);
    grid->exportToXls(xls);
    // Both files must give the same table, so one expected list serves the two formats.
    for (const kardo::test::Sheet& sheet : {kardo::test::readXlsx(xlsx), kardo::test::readXls(xls)}) {
        QStringList rows;
        // 13 rows are 1 title row, 3 group rows, 5 data rows, 3 group footers and 1 grand total.
        for (int r = 0; r < 13; ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) {
                auto it = sheet.cells.find(kardo::test::cellRef(r, c));
                // A cell that is not in the file becomes an empty string, which is how the Null
                // valor of id 4 gives "4|6102|".
                cells << (it == sheet.cells.end() ? QString() : it->second.value.toString());
            }
            rows << cells.join('|');
        }
        // The amounts must be real numbers in the files: a cell exported as text would read
        // 1.234.567,80 and not 1234567.8.
        EXPECT_EQ(rows, (QStringList{"Código|CFOP|Valor", "UF : MG||", "4|6102|", "||0", "UF : RJ||", "2|6102|250.25",
                                     "||250.25", "UF : SP||", "5|5102|1234567.8", "3|5405|99.99", "1|5102|1000.5",
                                     "||1235668.29", "||1235918.54"}));
        // C6 is the valor of id 2, on the sixth row. The grid's ",0.00" has to arrive as the
        // spreadsheet code "#,##0.00".
        EXPECT_EQ(sheet.cells.at("C6").format, "#,##0.00");
    }
}

}  // namespace

namespace {

TEST_F(DataGridTest, BandedViewWithFooterPaints)
{
    const int nota = grid->addBand("Nota");
    const int valores = grid->addBand("Valores");
    for (int c : {colId, colUf, colCfop}) grid->setColumnBand(c, nota);
    for (int c : {colValor, colEmissao}) grid->setColumnBand(c, valores);
    grid->setColumnVisible(colUf, false);
    grid->setFooterSummary(colValor, SummaryKind::Sum);
    // Grouping takes cfop out of the shown columns, so one column of the first band and two of the
    // second are left.
    grid->setGroupColumns({colCfop});
    EXPECT_TRUE(grid->isBanded());
    grid->resize(600, 300);
    grid->show();
    // grab() renders the widget into a pixmap, which runs the painting of bands, group rows and
    // footer; the test asks only for a picture, not for its content.
    EXPECT_FALSE(grid->grab().isNull());
    // The listing takes the shown columns of a banded view.
    const auto table = grid->exportTable();
    // Código, Valor and Emissão remain, as uf is hidden and cfop is grouped; index 2 is therefore
    // Emissão.
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_EQ(table.columns[2].caption, "Emissão");
}

}  // namespace
