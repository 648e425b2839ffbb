#pragma once

#include "platform/db/query.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/grid_column.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

namespace kardo::ui {

// The rows of a data source's dataset as a table: one row per dataset row, and the row being
// inserted after the last, one column per configured column. Without configured columns every
// field of the dataset is a column, as it opens. The model follows the dataset: it re-reads on
// open, close, state and data changes and tells when the dataset's current row moves.
class GridDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { RawValueRole = Qt::UserRole + 1 };

    explicit GridDataModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    db::Query* dataSet() const;

    int addColumn(const GridColumn& column);
    const std::vector<GridColumn>& columns() const { return columns_; }
    const GridColumn& column(int i) const { return columns_.at(std::size_t(i)); }
    void setColumn(int i, const GridColumn& column);
    int columnIndex(const QString& fieldName) const;  // case-insensitive; -1 when none
    bool defaultColumns() const { return defaultColumns_; }
    bool isNumeric(int column) const;  // the column's field holds numbers

    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }

    // The dataset's value of a cell; Null when the field is missing.
    QVariant value(int row, int column) const;
    int currentRow() const;  // the dataset's current row, -1 when none
    bool isChecked(int row, int column) const;  // a check-box cell holds the checked value
    bool editable(int column) const;  // the grid, the column and a field allow editing

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves the dataset to the row, puts it into editing and sets the field.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);

private:
    void reread();
    void valuesChanged();
    QVariant toFieldValue(const QVariant& v, db::FieldType type) const;
    static int shownRows(db::Query* q);

    QPointer<DataSource> source_;
    QList<QMetaObject::Connection> links_;
    std::vector<GridColumn> columns_;
    bool defaultColumns_ = true;
    std::vector<int> fieldOf_;  // dataset field of each column, -1 when missing
    std::vector<db::FieldType> typeOf_;
    int rows_ = 0;
    bool readOnly_ = false;
};

}  // namespace kardo::ui
