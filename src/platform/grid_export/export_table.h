#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace kardo::grid_export {

// What a grid hands the spreadsheet writers: the captions of its columns and its rows, every
// group expanded. Cells keep their types: numbers become number cells (with the column's
// number format), dates date cells, anything else text; a Null cell stays empty.
struct ExportColumn {
    QString caption;
    QString numberFormat;  // spreadsheet format code, e.g. "#,##0.00"; empty: general
    double width = 0;  // in characters; 0 leaves the default
};

struct ExportTable {
    std::vector<ExportColumn> columns;
    std::vector<std::vector<QVariant>> rows;
};

// Both raise kardo::Error when the file cannot be written.
void write_xlsx(const QString& path, const ExportTable& table);
void write_xls(const QString& path, const ExportTable& table);

// Helpers both writers share.
enum class CellKind { Empty, Number, Date, Text };
CellKind cellKind(const QVariant& v);
double excelSerial(const QVariant& dateValue);  // days since 30/12/1899, time as fraction
bool hasTime(const QVariant& dateValue);
QString cellText(const QVariant& v);

}  // namespace kardo::grid_export
