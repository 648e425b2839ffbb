/*
 * Presents the dataset behind a data source as a Qt table without copying cell values: value()
 * reads them from the dataset on each request. What it caches is the row count in rows_ and, for
 * each column, the field number and type in fieldOf_ and typeOf_. reread() derives these from
 * columns_ and the dataset, so it has to run when either changes its fields. Signals of the source
 * lead to reread() or to the lighter valuesChanged(). Edits go the other way, from setData()
 * through toFieldValue() and the column's hook into the field.
 */
#include "platform/ui/grid/grid_data_model.h"

#include "platform/core/format.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/core/display_format.h"

#include <QBrush>

namespace kardo::ui {

namespace {

bool numericType(db::FieldType t)
{
    return t == db::FieldType::Integer || t == db::FieldType::LargeInt || t == db::FieldType::Float;
}

}  // namespace

GridDataModel::GridDataModel(QObject* parent) : QAbstractTableModel(parent) {}

db::Query* GridDataModel::dataSet() const { return source_ ? source_->dataSet() : nullptr; }

void GridDataModel::setDataSource(DataSource* source)
{
    // Disconnecting by stored handle removes just the links made here and does not need the old
    // source, which source_ may already have lost.
    for (const auto& link : links_) disconnect(link);
    links_.clear();
    source_ = source;
    if (source) {
        links_ << connect(source, &DataSource::activeChanged, this, &GridDataModel::reread)
               << connect(source, &DataSource::dataSetReplaced, this, &GridDataModel::reread)
               << connect(source, &DataSource::dataChanged, this, &GridDataModel::valuesChanged)
               << connect(source, &DataSource::stateChanged, this, &GridDataModel::valuesChanged)
               << connect(source, &DataSource::scrolled, this, [this] { emit currentRowChanged(currentRow()); });
    }
    reread();
}

int GridDataModel::addColumn(const GridColumn& column)
{
    // The first configured column replaces the ones made from the dataset's fields; from then on
    // reread() keeps columns_ as it is.
    if (defaultColumns_) columns_.clear();
    defaultColumns_ = false;
    columns_.push_back(column);
    reread();
    return int(columns_.size()) - 1;
}

void GridDataModel::setColumn(int i, const GridColumn& column)
{
    // Compared before the overwrite, because fieldOf_ and typeOf_ belong to the old field name and
    // need reread() when it differs. Other changes leave both valid, so announcing the header and
    // the cells is enough and this model avoids a reset.
    const bool fieldChanged = columns_.at(std::size_t(i)).fieldName != column.fieldName;
    columns_.at(std::size_t(i)) = column;
    if (fieldChanged) {
        reread();
        return;
    }
    emit headerDataChanged(Qt::Horizontal, i, i);
    if (rows_ > 0) emit dataChanged(index(0, i), index(rows_ - 1, i));
}

int GridDataModel::columnIndex(const QString& fieldName) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool GridDataModel::isNumeric(int column) const
{
    return column >= 0 && std::size_t(column) < typeOf_.size() && fieldOf_[std::size_t(column)] >= 0 &&
           numericType(typeOf_[std::size_t(column)]);
}

// Re-reads everything: the dataset opened, closed or was replaced, or the columns changed.
void GridDataModel::reread()
{
    beginResetModel();
    db::Query* q = dataSet();
    const bool active = q && q->active();
    // With no configured columns the set follows the dataset: empty while it is closed, built
    // again from the field names at each reread.
    if (defaultColumns_) {
        columns_.clear();
        if (active)
            for (const QString& name : q->fieldNames()) {
                GridColumn c;
                c.fieldName = c.caption = name;
                columns_.push_back(c);
            }
    }
    const QStringList names = active ? q->fieldNames() : QStringList();
    // Both vectors get one entry per column, so fieldOf_.at() also works for a column whose field
    // is missing. Its -1 stays, which value() turns into an empty cell and editable() into a
    // refusal.
    fieldOf_.assign(columns_.size(), -1);
    typeOf_.assign(columns_.size(), db::FieldType::String);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        for (int f = 0; f < names.size(); ++f) {
            if (names[f].compare(columns_[i].fieldName, Qt::CaseInsensitive) != 0) continue;
            fieldOf_[i] = f;
            typeOf_[i] = q->field(f).dataType();
            break;
        }
    }
    rows_ = shownRows(q);
    endResetModel();
}

// Values changed; rows came or went when the count differs.
void GridDataModel::valuesChanged()
{
    const int rows = shownRows(dataSet());
    // A different count is announced as a reset, since this slot is not told which rows came or
    // went.
    if (rows != rows_) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
        return;
    }
    if (rows_ > 0 && !columns_.empty()) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

QVariant GridDataModel::value(int row, int column) const
{
    db::Query* q = dataSet();
    // The row is checked against rows_ and against the dataset's present count, since the dataset
    // may have shrunk before its signal reaches valuesChanged().
    if (!q || !q->active() || row < 0 || row >= rows_ || row >= shownRows(q)) return {};
    const int f = fieldOf_.at(std::size_t(column));
    return f < 0 ? QVariant() : q->valueAt(row, f);
}

int GridDataModel::currentRow() const
{
    db::Query* q = dataSet();
    if (!q || !q->active()) return -1;
    // The row being inserted stands after the last record: with 5 records it is row 5, and
    // shownRows() gives 6.
    return q->state() == db::Query::State::Insert ? q->recordCount() : q->recNo();
}

// The dataset's rows, and the one being inserted.
int GridDataModel::shownRows(db::Query* q)
{
    if (!q || !q->active()) return 0;
    return q->recordCount() + (q->state() == db::Query::State::Insert ? 1 : 0);
}

int GridDataModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridDataModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

bool GridDataModel::isChecked(int row, int column) const
{
    const GridColumn& c = this->column(column);
    const QVariant v = value(row, column);
    // Null counts as unchecked; without this test a null number would read as 0 and match a
    // checkedValue of 0.
    if (v.isNull() || !v.isValid()) return false;
    // Compared as numbers so that a float 1.0 matches the default checkedValue 1, however each
    // would print as text.
    if (isNumeric(column)) return v.toDouble() == c.checkedValue.toDouble();
    return v.toString() == c.checkedValue.toString();
}

QVariant GridDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const GridColumn& c = column(index.column());
    const bool check = c.editor == ColumnEditor::CheckBox;
    switch (role) {
    case Qt::DisplayRole:
        if (check) return {};
        return formatDisplay(value(index.row(), index.column()), c.displayFormat);
    case Qt::CheckStateRole:
        if (!check) return {};
        return isChecked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        return c.style.background.isValid() ? QVariant(QBrush(c.style.background)) : QVariant();
    case Qt::ForegroundRole:
        return c.style.text.isValid() ? QVariant(QBrush(c.style.text)) : QVariant();
    case Qt::EditRole:
    case RawValueRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (c.alignment) return QVariant::fromValue(c.alignment);
        return QVariant::fromValue((isNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GridDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return column(section).caption;
    return {};
}

Qt::ItemFlags GridDataModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!editable(index.column())) return f;
    // A check box column is checkable but not editable, so the view toggles it and opens no text
    // editor.
    return f | (column(index.column()).editor == ColumnEditor::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool GridDataModel::editable(int column) const
{
    return !readOnly_ && !this->column(column).readOnly && fieldOf_.at(std::size_t(column)) >= 0;
}

bool GridDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !editable(index.column())) return false;
    const GridColumn& c = column(index.column());
    const bool check = c.editor == ColumnEditor::CheckBox;
    if (role != (check ? Qt::CheckStateRole : Qt::EditRole)) return false;
    db::Query* q = dataSet();
    if (!q || !q->active()) return false;
    // Called from the view's editors: a refusal goes to the error window, not through Qt.
    bool done = false;
    // The order matters: the dataset has to stand on the row and be in editing before the hook
    // runs, as ValidateHook expects, and the value is stored only once the hook has accepted it.
    // Text that toFieldValue() rejects throws before the field is touched, so done stays false.
    guard([&] {
        const bool novaLinha = q->state() == db::Query::State::Insert && index.row() == q->recordCount();
        // The row being inserted has no record to move to, and a move to the row that is already
        // current is skipped.
        if (!novaLinha && q->recNo() != index.row()) q->moveTo(index.row());
        if (!source_->beginEdit()) return;
        QVariant v = check ? (value.toInt() == Qt::Checked ? c.checkedValue : c.uncheckedValue)
                           : toFieldValue(value, typeOf_.at(std::size_t(index.column())));
        if (c.validate && !c.validate(v)) return;
        const int f = fieldOf_.at(std::size_t(index.column()));
        q->field(f).setValue(v);
        done = true;
        if (check && c.immediatePost) q->post();
    });
    return done;
}

// What an editor hands back as text becomes the field's type, read in the module's formats.
QVariant GridDataModel::toFieldValue(const QVariant& v, db::FieldType type) const
{
    // Values that are not text pass through unchanged; blank text becomes an invalid QVariant
    // instead of a conversion error.
    if (v.typeId() != QMetaType::QString) return v;
    const QString text = v.toString().trimmed();
    if (text.isEmpty()) return {};
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::Float: {
        QString plain = text;
        plain.replace(formatSettings().decimalSeparator, QLatin1Char('.'));
        bool ok = false;
        const double d = plain.toDouble(&ok);
        if (!ok) throw Error(QStringLiteral("'%1' não é um valor numérico válido.").arg(text));
        return type == db::FieldType::Float ? QVariant(d) : QVariant(qint64(d));
    }
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        const QDate d = QDate::fromString(text, formatSettings().shortDateFormat);
        if (!d.isValid()) throw Error(QStringLiteral("'%1' não é uma data válida.").arg(text));
        return type == db::FieldType::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
    }
    default:
        return text;
    }
}

}  // namespace kardo::ui
