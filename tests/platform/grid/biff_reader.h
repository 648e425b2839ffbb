#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

namespace kardo::test {

// A reader of what the tests need from a spreadsheet file: cells by reference ("A1") with
// their value (text or number) and the format code of their style.
struct SheetCell {
    QVariant value;  // QString or double
    QString format;
};

struct Sheet {
    std::map<QString, SheetCell> cells;
    QStringList sheetNames;
};

// BIFF8 in the Workbook stream of an OLE2 file, read through libgsf. Fails the test on
// anything malformed (a sheet offset that is no sheet BOF, a record past the stream's end).
Sheet readXls(const QString& path, qint64* streamSize = nullptr);
// xlsx through unzip: sheet1.xml, sharedStrings.xml and styles.xml.
Sheet readXlsx(const QString& path);

QString cellRef(int row, int column);  // 0-based

}  // namespace kardo::test
