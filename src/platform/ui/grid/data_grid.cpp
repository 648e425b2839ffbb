#include "platform/ui/grid/data_grid.h"

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/column_strip.h"
#include "platform/core/display_format.h"
#include "platform/ui/grid/grid_data_model.h"
#include "platform/ui/grid/grid_view_model.h"
#include "platform/ui/grid_pack.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <algorithm>
#include <functional>

namespace kardo::ui {

namespace {

// Compile-time texts: the dialogs the module creates at load build their grids before this
// unit's dynamic initialisation.
constexpr QLatin1StringView GroupByBoxKey{"GroupByBox"};
constexpr QLatin1StringView GroupByBoxBuiltIn{"Drag a column header here to group by that column"};

// F3 on a widget acts as the button of a button-edit cell.
class TeclaF3 : public QObject {
public:
    TeclaF3(QObject* parent, std::function<bool()> acao) : QObject(parent), acao_(std::move(acao)) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3
            && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier)
            return acao_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<bool()> acao_;
};

// Editors of the cells: the view's own, and for button-edit columns a line edit with a button
// beside it (F3 in it acts as the button), whose click closes the editor and hands over to the
// grid.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int maximo = grid_->column(index.column()).maxLength;
        const QString mascara = grid_->column(index.column()).inputMask;
        if (grid_->column(index.column()).editor != ColumnEditor::ButtonEdit) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto* text = qobject_cast<QLineEdit*>(editor)) {
                if (maximo > 0) text->setMaxLength(maximo);
                if (!mascara.isEmpty()) text->setInputMask(mascara);
            }
            return editor;
        }
        auto* editor = new QWidget(parent);
        editor->setAutoFillBackground(true);
        auto* h = new QHBoxLayout(editor);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        auto* text = new QLineEdit(editor);
        text->setObjectName(QStringLiteral("texto"));
        text->setFrame(false);
        if (maximo > 0) text->setMaxLength(maximo);
        if (!mascara.isEmpty()) text->setInputMask(mascara);
        auto* button = new QToolButton(editor);
        button->setObjectName(QStringLiteral("botao"));
        button->setText(QStringLiteral("..."));
        h->addWidget(text, 1);
        h->addWidget(button);
        editor->setFocusProxy(text);
        const int column = index.column();
        const auto aperta = [this, editor, column] {
            auto* self = const_cast<CellDelegate*>(this);
            emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
            grid_->clickEditButton(column);
        };
        connect(button, &QToolButton::clicked, editor, aperta);
        text->installEventFilter(new TeclaF3(text, [aperta] {
            aperta();
            return true;
        }));
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* text = editor->findChild<QLineEdit*>(QStringLiteral("texto")))
            text->setText(index.data(Qt::DisplayRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* text = editor->findChild<QLineEdit*>(QStringLiteral("texto")))
            model->setData(index, text->text(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    DataGrid* grid_;
};

}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent),
      data_(new GridDataModel(this)),
      viewModel_(new GridViewModel(data_, this)),
      view_(new QTableView(this)),
      groupByBox_(new QLabel(this))
{
    view_->setModel(viewModel_);
    view_->setItemDelegate(new CellDelegate(this));
    // F3 on a button-edit cell, without opening its editor.
    view_->installEventFilter(new TeclaF3(view_, [this] {
        const int c = view_->currentIndex().column();
        if (c < 0 || c >= columnCount() || column(c).editor != ColumnEditor::ButtonEdit) return false;
        clickEditButton(c);
        return true;
    }));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setHighlightSections(false);

    bandStrip_ = new ColumnStrip(view_, [this](int c) -> ColumnStrip::Cell {
        const int band = column(c).band;
        return {band, band >= 0 && band < bands_.size() ? bands_[band] : QString(), Qt::AlignHCenter};
    }, this);
    footer_ = new ColumnStrip(view_, [this](int c) -> ColumnStrip::Cell {
        const GridColumn& col = column(c);
        const Qt::Alignment a = col.alignment ? col.alignment : (data_->isNumeric(c) ? Qt::AlignRight : Qt::AlignLeft);
        return {-1, footerText(c), a & Qt::AlignHorizontal_Mask};
    }, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupByBox_);
    layout->addWidget(bandStrip_);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);
    groupByBox_->setContentsMargins(6, 4, 6, 4);
    groupByBox_->hide();
    bandStrip_->hide();
    footer_->hide();

    connect(viewModel_, &GridViewModel::layoutRebuilt, this, &DataGrid::layoutRebuilt);
    connect(viewModel_, &QAbstractItemModel::dataChanged, footer_, qOverload<>(&QWidget::update));
    connect(data_, &GridDataModel::currentRowChanged, this, &DataGrid::syncFromDataSet);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { viewRowChanged(current.row()); });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (viewModel_->sourceRow(index.row()) < 0) return;
        viewRowChanged(index.row());
        emit dblClick();
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (sortOnTitleClick_) {
            const Qt::SortOrder order = sortColumn() == section && sortOrder() == Qt::AscendingOrder
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder;
            sortByColumn(section, order);
        }
        emit titleClick(section);
    });
    layoutRebuilt();
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataSource(DataSource* source) { data_->setDataSource(source); }

DataSource* DataGrid::dataSource() const { return data_->dataSource(); }

int DataGrid::addColumn(const QString& fieldName, const QString& caption, int width, Qt::Alignment alignment,
                        const QString& displayFormat)
{
    GridColumn c;
    c.fieldName = fieldName;
    c.caption = caption;
    c.width = width;
    c.alignment = alignment;
    c.displayFormat = displayFormat;
    return data_->addColumn(c);
}

int DataGrid::columnCount() const { return data_->columnCount(); }

const GridColumn& DataGrid::column(int i) const { return data_->column(i); }

int DataGrid::columnIndex(const QString& fieldName) const { return data_->columnIndex(fieldName); }

void DataGrid::editColumn(int i, const std::function<void(GridColumn&)>& change)
{
    GridColumn c = data_->column(i);
    change(c);
    data_->setColumn(i, c);
    updateColumns();
}

void DataGrid::setColumnVisible(int i, bool visible) { editColumn(i, [&](GridColumn& c) { c.visible = visible; }); }

void DataGrid::setColumnReadOnly(int i, bool readOnly) { editColumn(i, [&](GridColumn& c) { c.readOnly = readOnly; }); }

void DataGrid::setColumnWidth(int i, int width) { editColumn(i, [&](GridColumn& c) { c.width = width; }); }

void DataGrid::setColumnCaption(int i, const QString& caption) { editColumn(i, [&](GridColumn& c) { c.caption = caption; }); }

void DataGrid::setColumnDisplayFormat(int i, const QString& format)
{
    editColumn(i, [&](GridColumn& c) { c.displayFormat = format; });
}

void DataGrid::setColumnCheckBox(int i, const QVariant& checked, const QVariant& unchecked, bool immediatePost)
{
    editColumn(i, [&](GridColumn& c) {
        c.editor = ColumnEditor::CheckBox;
        c.checkedValue = checked;
        c.uncheckedValue = unchecked;
        c.immediatePost = immediatePost;
    });
}

void DataGrid::setColumnButtonEdit(int i) { editColumn(i, [&](GridColumn& c) { c.editor = ColumnEditor::ButtonEdit; }); }

void DataGrid::setColumnValidate(int i, ValidateHook hook)
{
    editColumn(i, [&](GridColumn& c) { c.validate = std::move(hook); });
}

void DataGrid::setColumnStyle(int i, const CellStyle& style) { editColumn(i, [&](GridColumn& c) { c.style = style; }); }

void DataGrid::setColumnMaxLength(int i, int characters)
{
    editColumn(i, [&](GridColumn& c) { c.maxLength = characters; });
}

void DataGrid::setColumnInputMask(int i, const QString& mask)
{
    editColumn(i, [&](GridColumn& c) { c.inputMask = mask; });
}

void DataGrid::clickEditButton(int column)
{
    if (column < 0 || column >= columnCount() || this->column(column).editor != ColumnEditor::ButtonEdit) return;
    if (!data_->editable(column) || data_->currentRow() < 0) return;
    emit editButtonClick(column);
}

int DataGrid::addBand(const QString& caption)
{
    bands_ << caption;
    bandStrip_->show();
    bandStrip_->update();
    return int(bands_.size()) - 1;
}

void DataGrid::setColumnBand(int column, int band) { editColumn(column, [&](GridColumn& c) { c.band = band; }); }

void DataGrid::setFooterVisible(bool on) { footer_->setVisible(on); }

bool DataGrid::footerVisible() const { return !footer_->isHidden(); }

void DataGrid::setFooterSummary(int column, SummaryKind kind, const QString& format)
{
    editColumn(column, [&](GridColumn& c) { c.footer = {kind, format}; });
    setFooterVisible(true);
}

void DataGrid::setGroupSummary(int column, SummaryKind kind, const QString& format)
{
    editColumn(column, [&](GridColumn& c) { c.groupFooter = {kind, format}; });
    viewModel_->setGroupColumns(viewModel_->groupColumns());  // footer rows come or go
}

QVariant DataGrid::footerValue(int column) const { return viewModel_->footerValue(column); }

QString DataGrid::footerText(int column) const { return viewModel_->footerText(column); }

void DataGrid::sortByColumn(int column, Qt::SortOrder order)
{
    viewModel_->sort(column, order);
    QHeaderView* header = view_->horizontalHeader();
    header->setSortIndicatorShown(viewModel_->sortColumn() >= 0);
    header->setSortIndicator(viewModel_->sortColumn(), order);
}

int DataGrid::sortColumn() const { return viewModel_->sortColumn(); }

Qt::SortOrder DataGrid::sortOrder() const { return viewModel_->sortOrder(); }

void DataGrid::setGroupColumns(const QList<int>& columns) { viewModel_->setGroupColumns(columns); }

QList<int> DataGrid::groupColumns() const { return viewModel_->groupColumns(); }

void DataGrid::setGroupByBoxVisible(bool on)
{
    groupByBox_->setVisible(on);
    groupByBox_->setText(groupByBoxText());
}

QString DataGrid::groupByBoxText() const
{
    if (groupColumns().isEmpty()) {
        const GridLocalizer* localizer = activeGridLocalizer();
        return localizer ? localizer->text(GroupByBoxKey, GroupByBoxBuiltIn) : QString(GroupByBoxBuiltIn);
    }
    QStringList captions;
    for (int c : groupColumns()) captions << column(c).caption;
    return captions.join(QStringLiteral(" > "));
}

void DataGrid::setReadOnly(bool on)
{
    data_->setReadOnly(on);
    view_->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
}

bool DataGrid::readOnly() const { return data_->readOnly(); }

void DataGrid::setMultiSelect(bool on)
{
    multiSelect_ = on;
    view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
        const int s = viewModel_->sourceRow(index.row());
        if (s >= 0) rows << s;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataGrid::selectAll()
{
    if (multiSelect_) view_->selectAll();
}

int DataGrid::focusedColumn() const { return view_->currentIndex().isValid() ? view_->currentIndex().column() : -1; }

void DataGrid::setFocusedColumn(int column)
{
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) return;
    view_->selectionModel()->setCurrentIndex(viewModel_->index(current.row(), column), QItemSelectionModel::NoUpdate);
}

// Hidden columns and grouped ones stay out of the header; a group row spans the shown ones.
void DataGrid::updateColumns()
{
    QHeaderView* header = view_->horizontalHeader();
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn& col = column(c);
        view_->setColumnHidden(c, !col.visible || groupColumns().contains(c));
        if (header->sectionSize(c) != col.width && col.width > 0) header->resizeSection(c, col.width);
    }
    view_->clearSpans();
    const int first = viewModel_->firstShownColumn();
    const int span = columnCount() - first;
    if (span > 1)
        for (int r = 0; r < viewModel_->rowCount(); ++r)
            if (viewModel_->rowKind(r) == GridViewModel::RowKind::Group) view_->setSpan(r, first, 1, span);
    groupByBox_->setText(groupByBoxText());
    updateStrips();
}

void DataGrid::updateStrips()
{
    bandStrip_->update();
    footer_->update();
}

void DataGrid::layoutRebuilt()
{
    updateColumns();
    syncFromDataSet();
}

// The dataset's current row becomes the view's.
void DataGrid::syncFromDataSet()
{
    const int viewRow = viewModel_->viewRow(data_->currentRow());
    if (viewRow < 0) return;
    const int column = std::max(0, focusedColumn() >= 0 ? focusedColumn() : viewModel_->firstShownColumn());
    const QModelIndex target = viewModel_->index(viewRow, column);
    if (view_->currentIndex().row() == viewRow) return;
    syncing_ = true;
    view_->selectionModel()->setCurrentIndex(
        target, multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    syncing_ = false;
    view_->scrollTo(target);
}

// The view's current row becomes the dataset's; a refused move (a post that fails) puts the
// view back on the dataset's row.
void DataGrid::viewRowChanged(int viewRow)
{
    if (syncing_) return;
    const int row = viewModel_->sourceRow(viewRow);
    db::Query* q = data_->dataSet();
    if (row < 0 || !q || !q->active() || q->recNo() == row) return;
    guard([&] { q->moveTo(row); });
    if (q->recNo() != row) syncFromDataSet();
}

grid_export::ExportTable DataGrid::exportTable() const
{
    grid_export::ExportTable table;
    const QHeaderView* header = view_->horizontalHeader();
    std::vector<int> shown;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!header->isSectionHidden(c)) shown.push_back(c);
    }
    for (int c : shown)
        table.columns.push_back({column(c).caption, spreadsheetNumberFormat(column(c).displayFormat), column(c).width / 7.0});

    for (int r = 0; r < viewModel_->rowCount(); ++r) {
        std::vector<QVariant> row(shown.size());
        if (viewModel_->rowKind(r) == GridViewModel::RowKind::Group) {
            if (!row.empty()) row[0] = viewModel_->groupText(r);
        } else {
            for (std::size_t i = 0; i < shown.size(); ++i)
                row[i] = viewModel_->data(viewModel_->index(r, shown[i]), GridDataModel::RawValueRole);
        }
        table.rows.push_back(std::move(row));
    }
    const bool hasFooter =
        footerVisible() && std::any_of(shown.begin(), shown.end(), [&](int c) { return column(c).footer.kind != SummaryKind::None; });
    if (hasFooter) {
        std::vector<QVariant> row;
        for (int c : shown) row.push_back(footerValue(c));
        table.rows.push_back(std::move(row));
    }
    return table;
}

void DataGrid::exportToXls(const QString& path) { grid_export::write_xls(path, exportTable()); }

void DataGrid::exportToXlsx(const QString& path) { grid_export::write_xlsx(path, exportTable()); }

}  // namespace kardo::ui
