/*
 * Turns the flat rows of the data model into the sorted and grouped rows on screen. layout() sorts
 * dataset row numbers into an order and addGroups() lays data rows, group rows and footers over
 * it; rebuild() stores the results in order_ and rows_, with viewOf_ as the way back from dataset
 * row to view row. These three belong together and are replaced in one reset. Data cells are
 * passed on to the source in both directions, while group texts and summaries are worked out here
 * from stretches of order_.
 */
#include "platform/ui/grid/grid_view_model.h"

#include "platform/core/display_format.h"
#include "platform/core/format.h"
#include "platform/ui/grid/grid_data_model.h"

#include <QBrush>
#include <QDateTime>
#include <QFont>
#include <algorithm>
#include <numeric>

namespace kardo::ui {

namespace {

bool isDate(const QVariant& v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }

QDateTime asDateTime(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

}  // namespace

// The source is not owned and is used without a check, so it has to outlive this model. rebuild()
// runs at once because the source may already hold rows and need not send another reset.
GridViewModel::GridViewModel(GridDataModel* source, QObject* parent) : QAbstractTableModel(parent), source_(source)
{
    connect(source, &QAbstractItemModel::modelReset, this, &GridViewModel::rebuild);
    connect(source, &QAbstractItemModel::dataChanged, this, &GridViewModel::sourceValuesChanged);
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    rebuild();
}

// Null first; numbers and dates by value, texts by the locale's collation.
int GridViewModel::compareValues(const QVariant& a, const QVariant& b)
{
    const bool nullA = !a.isValid() || a.isNull(), nullB = !b.isValid() || b.isNull();
    // A null a against a value gives 0 - 1 = -1, so it sorts first; two nulls give 0, which also
    // puts them in the same group.
    if (nullA || nullB) return int(nullB) - int(nullA);
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::localeAwareCompare(formatValue(a), formatValue(b));
}

void GridViewModel::sort(int column, Qt::SortOrder order)
{
    sortColumn_ = column >= 0 && column < source_->columnCount() ? column : -1;
    sortOrder_ = order;
    rebuild();
}

void GridViewModel::setGroupColumns(const QList<int>& columns)
{
    groupColumns_.clear();
    for (int c : columns)
        if (c >= 0 && c < source_->columnCount() && !groupColumns_.contains(c)) groupColumns_ << c;
    rebuild();
}

bool GridViewModel::hasGroupSummaries() const
{
    for (const GridColumn& c : source_->columns())
        if (c.groupFooter.kind != SummaryKind::None) return true;
    return false;
}

std::vector<GridViewModel::Row> GridViewModel::layout(std::vector<int>& order) const
{
    order.resize(std::size_t(source_->rowCount()));
    // Starting from the dataset's order matters because stable_sort keeps ties in it; with no
    // grouping and no sort column this is already the final order.
    std::iota(order.begin(), order.end(), 0);
    // Groups in ascending order of their values, then the sorted column inside each group.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        for (int g : groupColumns_) {
            const int c = compareValues(source_->value(a, g), source_->value(b, g));
            if (c != 0) return c < 0;
        }
        if (sortColumn_ < 0) return false;
        const int c = compareValues(source_->value(a, sortColumn_), source_->value(b, sortColumn_));
        // Descending swaps the test instead of reversing the result, so equal rows still keep the
        // dataset's order.
        return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<Row> rows;
    addGroups(rows, order, 0, 0, int(order.size()));
    return rows;
}

// Recurses once per group column over the positions from first up to, but not including, last.
// layout() has sorted them with the same compareValues(), so equal keys stand together. With one
// group column, keys A, A, B and footers on, it adds a group 0-2, two data rows, a footer 0-2, a
// group 2-3, one data row and a footer 2-3. A nested group's footer comes before its parent's, and
// an empty range adds nothing.
void GridViewModel::addGroups(std::vector<Row>& rows, const std::vector<int>& order, int level, int first, int last) const
{
    if (level == groupColumns_.size()) {
        for (int i = first; i < last; ++i) rows.push_back({RowKind::Data, level, order[std::size_t(i)], i, i + 1});
        return;
    }
    const int g = groupColumns_[level];
    const bool footers = hasGroupSummaries();
    for (int i = first; i < last;) {
        const QVariant key = source_->value(order[std::size_t(i)], g);
        int j = i + 1;
        while (j < last && compareValues(source_->value(order[std::size_t(j)], g), key) == 0) ++j;
        rows.push_back({RowKind::Group, level, -1, i, j});
        addGroups(rows, order, level + 1, i, j);
        if (footers) rows.push_back({RowKind::GroupFooter, level, -1, i, j});
        i = j;
    }
}

void GridViewModel::rebuild()
{
    beginResetModel();
    rows_ = layout(order_);
    // The inverse of the data rows: ungrouped, an order_ of 2, 0, 1 gives a viewOf_ of 1, 2, 0.
    // Group rows and footers have no dataset row and are left out.
    viewOf_.assign(order_.size(), -1);
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].kind == RowKind::Data) viewOf_[std::size_t(rows_[r].sourceRow)] = int(r);
    endResetModel();
    emit layoutRebuilt();
}

// A changed value may move a row or a group; otherwise only the cells change.
void GridViewModel::sourceValuesChanged()
{
    std::vector<int> order;
    // Comparing rows covers sourceRow and the stretch, so equal rows also mean an equal order, and
    // order_ can stay as it is. Footers that appear because setColumn() gave a column its first
    // group summary count as a different layout too.
    if (layout(order) != rows_) {
        rebuild();
        return;
    }
    if (!rows_.empty() && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int GridViewModel::sourceRow(int row) const
{
    if (row < 0 || std::size_t(row) >= rows_.size()) return -1;
    return rows_[std::size_t(row)].kind == RowKind::Data ? rows_[std::size_t(row)].sourceRow : -1;
}

int GridViewModel::viewRow(int sourceRow) const
{
    return sourceRow >= 0 && std::size_t(sourceRow) < viewOf_.size() ? viewOf_[std::size_t(sourceRow)] : -1;
}

int GridViewModel::firstShownColumn() const
{
    for (int c = 0; c < columnCount(); ++c)
        if (source_->column(c).visible && !groupColumns_.contains(c)) return c;
    return 0;
}

std::vector<int> GridViewModel::stretch(int first, int last) const
{
    return {order_.begin() + first, order_.begin() + last};
}

QString GridViewModel::groupText(int row) const
{
    const Row& r = rows_.at(std::size_t(row));
    if (r.kind != RowKind::Group) return {};
    const int g = groupColumns_[r.level];
    const GridColumn& c = source_->column(g);
    // All rows of the stretch compare equal in this column, so the first one speaks for the group.
    return c.caption + QStringLiteral(" : ") + formatDisplay(source_->value(order_[std::size_t(r.first)], g), c.displayFormat);
}

QVariant GridViewModel::summarize(const GridDataModel& model, int column, SummaryKind kind, const std::vector<int>& rows)
{
    switch (kind) {
    case SummaryKind::None:
        return {};
    case SummaryKind::Count:
        // Counts rows, nulls included, while the kinds below skip nulls: over 2, null, 3 the count
        // is 3 and the sum 5.
        return int(rows.size());
    case SummaryKind::Sum: {
        double sum = 0;
        for (int r : rows) {
            const QVariant v = model.value(r, column);
            if (!v.isNull()) sum += v.toDouble();
        }
        return sum;
    }
    case SummaryKind::Min:
    case SummaryKind::Max: {
        QVariant best;
        for (int r : rows) {
            const QVariant v = model.value(r, column);
            if (v.isNull()) continue;
            const int c = compareValues(v, best);
            // An empty best has to be tested first: compareValues() ranks null lowest, so Min
            // would never take its first value. When there are no values, the result stays
            // invalid.
            if (best.isNull() || (kind == SummaryKind::Min ? c < 0 : c > 0)) best = v;
        }
        return best;
    }
    }
    return {};
}

QString GridViewModel::summaryText(const GridColumn& column, const GridSummary& summary, const QVariant& value)
{
    if (summary.kind == SummaryKind::Count) return summary.format.isEmpty() ? value.toString() : formatDisplay(value, summary.format);
    return formatDisplay(value, summary.format.isEmpty() ? column.displayFormat : summary.format);
}

QVariant GridViewModel::footerValue(int column) const
{
    if (column < 0 || column >= columnCount()) return {};
    return summarize(*source_, column, source_->column(column).footer.kind, order_);
}

QString GridViewModel::footerText(int column) const
{
    if (column < 0 || column >= columnCount()) return {};
    const GridColumn& c = source_->column(column);
    return summaryText(c, c.footer, footerValue(column));
}

int GridViewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int GridViewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : source_->columnCount(); }

QVariant GridViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const Row& r = rows_.at(std::size_t(index.row()));
    // These two roles are answered for every kind of row, before data rows are handed to the
    // source, which does not know them.
    if (role == RowKindRole) return int(r.kind);
    if (role == LevelRole) return r.level;
    if (r.kind == RowKind::Data) return source_->data(source_->index(r.sourceRow, index.column()), role);

    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role == Qt::BackgroundRole) return QBrush(r.kind == RowKind::Group ? QColor(0xE8, 0xE8, 0xE8) : QColor(0xF4, 0xF4, 0xF4));
    if (r.kind == RowKind::Group) {
        // The text goes into one cell, indented by four spaces per level, so level 2 starts after
        // 8; the font and background above cover the whole row.
        if (index.column() != firstShownColumn()) return {};
        if (role == Qt::DisplayRole) return QString(QString(r.level * 4, QLatin1Char(' ')) + groupText(index.row()));
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    const GridColumn& c = source_->column(index.column());
    if (c.groupFooter.kind == SummaryKind::None) return {};
    // Worked out afresh on each read, so a changed value needs no cache cleared, just the
    // dataChanged that sourceValuesChanged() sends.
    const QVariant value = summarize(*source_, index.column(), c.groupFooter.kind, stretch(r.first, r.last));
    switch (role) {
    case Qt::DisplayRole:
        return summaryText(c, c.groupFooter, value);
    case GridDataModel::RawValueRole:
        return value;
    case Qt::TextAlignmentRole:
        if (c.alignment) return QVariant::fromValue(c.alignment);
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GridViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return source_->headerData(section, orientation, role);
}

Qt::ItemFlags GridViewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    const Row& r = rows_.at(std::size_t(index.row()));
    if (r.kind != RowKind::Data) return Qt::ItemIsEnabled;
    return source_->flags(source_->index(r.sourceRow, index.column()));
}

bool GridViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int s = index.isValid() ? sourceRow(index.row()) : -1;
    if (s < 0) return false;
    // The write can make the source signal a change and rebuild() move the row, so callers should
    // not count on the index afterwards.
    return source_->setData(source_->index(s, index.column()), value, role);
}

}  // namespace kardo::ui
