#pragma once

#include "platform/ui/grid/grid_column.h"

#include <QAbstractTableModel>
#include <QList>
#include <vector>

namespace kardo::ui {

class GridDataModel;

// What the grid shows of its data model: the rows sorted by the clicked title (the dataset keeps
// its order) and grouped by one or more columns, every group expanded: a group row before each
// group and, when the columns have group summaries, a group footer after it.
class GridViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class RowKind { Data, Group, GroupFooter };
    enum Role { RowKindRole = Qt::UserRole + 2, LevelRole };

    explicit GridViewModel(GridDataModel* source, QObject* parent = nullptr);
    GridDataModel* source() const { return source_; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;  // -1: dataset order
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    void setGroupColumns(const QList<int>& columns);  // outermost first
    const QList<int>& groupColumns() const { return groupColumns_; }

    RowKind rowKind(int row) const { return rows_.at(std::size_t(row)).kind; }
    int sourceRow(int row) const;  // the dataset row, -1 for group rows and footers
    int viewRow(int sourceRow) const;  // -1 when out of range
    int firstShownColumn() const;  // where a group row's text goes
    QString groupText(int row) const;  // "Caption : value" of a group row

    QVariant footerValue(int column) const;  // over every row
    QString footerText(int column) const;

    static QVariant summarize(const GridDataModel& model, int column, SummaryKind kind, const std::vector<int>& rows);
    static QString summaryText(const GridColumn& column, const GridSummary& summary, const QVariant& value);
    static int compareValues(const QVariant& a, const QVariant& b);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void layoutRebuilt();

private:
    struct Row {
        RowKind kind;
        int level;
        int sourceRow;  // data rows
        int first, last;  // groups and footers: their stretch of order_
        bool operator==(const Row&) const = default;
    };

    void rebuild();
    void sourceValuesChanged();
    std::vector<Row> layout(std::vector<int>& order) const;
    void addGroups(std::vector<Row>& rows, const std::vector<int>& order, int level, int first, int last) const;
    std::vector<int> stretch(int first, int last) const;
    bool hasGroupSummaries() const;

    GridDataModel* source_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QList<int> groupColumns_;
    std::vector<int> order_;  // dataset rows in view order
    std::vector<Row> rows_;
    std::vector<int> viewOf_;
};

}  // namespace kardo::ui
