#pragma once

#include "platform/grid_export/export_table.h"
#include "platform/ui/grid/grid_column.h"
#include "platform/ui/grid_export.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace kardo::ui {

class ColumnStrip;
class DataSource;
class GridDataModel;
class GridViewModel;

// The grid the windows put on a data source: a table view, banded when it has bands, with
// title-click sorting, grouping with every group expanded, footers and group footers, read-only
// mode and multiple selection. Its current row is the dataset's, both ways.
//
//     grid->setDataSource(DS_MainTable);
//     grid->addColumn("ID_APURACAO_ICMS", "Código", 60);
//     const int valor = grid->addColumn("VALOR", "Valor", 90, {}, ",0.00");
//     grid->setFooterSummary(valor, SummaryKind::Sum);
class DataGrid : public QWidget, public GridExportSource {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;

    // -- Columns; without any, every field of the dataset shows under its name.
    int addColumn(const QString& fieldName, const QString& caption, int width = 100, Qt::Alignment alignment = {},
                  const QString& displayFormat = {});
    int columnCount() const;
    const GridColumn& column(int i) const;
    int columnIndex(const QString& fieldName) const;  // case-insensitive; -1 when none
    void setColumnVisible(int i, bool visible);
    void setColumnReadOnly(int i, bool readOnly);
    void setColumnWidth(int i, int width);
    void setColumnCaption(int i, const QString& caption);
    void setColumnDisplayFormat(int i, const QString& format);
    // A check box storing the two values; with immediatePost a click posts the row at once.
    void setColumnCheckBox(int i, const QVariant& checked = 1, const QVariant& unchecked = 0, bool immediatePost = true);
    // Text with a button beside it: the button emits editButtonClick with the dataset on the row.
    void setColumnButtonEdit(int i);
    void setColumnValidate(int i, ValidateHook hook);
    void setColumnStyle(int i, const CellStyle& style);
    void setColumnMaxLength(int i, int characters);
    void setColumnInputMask(int i, const QString& mask);
    CellStyle columnStyle(int i) const { return column(i).style; }
    // The button of the current row's cell, as a click on it.
    void clickEditButton(int column);

    // -- Banded view: a band is a caption over the columns set under it.
    int addBand(const QString& caption);
    void setColumnBand(int column, int band);
    bool isBanded() const { return !bands_.isEmpty(); }
    const QStringList& bands() const { return bands_; }

    // -- Summaries
    void setFooterVisible(bool on);
    bool footerVisible() const;
    void setFooterSummary(int column, SummaryKind kind, const QString& format = {});
    void setGroupSummary(int column, SummaryKind kind, const QString& format = {});
    QVariant footerValue(int column) const;
    QString footerText(int column) const;

    // -- Sorting (of the view; the dataset keeps its order) and grouping
    void setSortOnTitleClick(bool on) { sortOnTitleClick_ = on; }
    bool sortOnTitleClick() const { return sortOnTitleClick_; }
    void sortByColumn(int column, Qt::SortOrder order);  // -1: the dataset's order
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;
    void setGroupColumns(const QList<int>& columns);  // outermost first; grouped columns leave the header
    QList<int> groupColumns() const;
    void setGroupByBoxVisible(bool on);
    QString groupByBoxText() const;

    // -- Editing and selection
    void setReadOnly(bool on);
    bool readOnly() const;
    void setMultiSelect(bool on);
    bool multiSelect() const { return multiSelect_; }
    QList<int> selectedRows() const;  // dataset rows of the selected rows, ascending
    void selectAll();
    int focusedColumn() const;
    void setFocusedColumn(int column);

    QTableView* view() const { return view_; }
    GridDataModel* dataModel() const { return data_; }
    GridViewModel* viewModel() const { return viewModel_; }

    // -- Export: the shown columns, every row with all groups expanded, numbers as numbers.
    grid_export::ExportTable exportTable() const;
    void exportToXls(const QString& path) override;
    void exportToXlsx(const QString& path) override;

signals:
    void dblClick();  // on a data row, after it became the dataset's current row
    void titleClick(int column);
    void editButtonClick(int column);

private:
    void updateColumns();
    void layoutRebuilt();
    void syncFromDataSet();
    void viewRowChanged(int viewRow);
    void updateStrips();
    void editColumn(int i, const std::function<void(GridColumn&)>& change);

    GridDataModel* data_;
    GridViewModel* viewModel_;
    QTableView* view_;
    QLabel* groupByBox_;
    ColumnStrip* bandStrip_;
    ColumnStrip* footer_;
    QStringList bands_;
    bool sortOnTitleClick_ = true;
    bool multiSelect_ = false;
    bool syncing_ = false;
};

}  // namespace kardo::ui
