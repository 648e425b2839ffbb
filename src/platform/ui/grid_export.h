#pragma once

#include <QString>

namespace kardo::ui {

// What a grid offers the spreadsheet export: every row, with all groups expanded, written in
// the file type's native format.
class GridExportSource {
public:
    virtual ~GridExportSource() = default;
    virtual void exportToXls(const QString& path) = 0;
    virtual void exportToXlsx(const QString& path) = 0;
};

}  // namespace kardo::ui
