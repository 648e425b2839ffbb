/*
 * Writes ExportTable data to xlsx and xls files and reads them back to compare cells, number
 * formats and failures. The parameterized tests run the same checks on both formats, each pairing
 * its writer with the matching reader, so the two must give equal sheets. The tests at the end
 * cover limits of xls alone.
 */
#include "biff_reader.h"
#include "platform/core/errors.h"
#include "platform/grid_export/export_table.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

using kardo::grid_export::ExportTable;
using kardo::test::Sheet;

namespace {

// One file format under test. The name also serves as the file extension and as the suffix of the
// test names, so it must be letters and digits only.
struct Format {
    const char* name;
    std::function<void(const QString&, const ExportTable&)> write;
    std::function<Sheet(const QString&)> read;
};

// GoogleTest finds this by argument lookup and prints the name instead of the object's raw bytes.
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

// readXls also takes an optional size pointer. Default arguments are not part of a function's
// type, so a lambda fits it to the one-argument reader.
const Format Formats[] = {
    {"xlsx", kardo::grid_export::write_xlsx, kardo::test::readXlsx},
    {"xls", kardo::grid_export::write_xls, [](const QString& p) { return kardo::test::readXls(p); }},
};

// Mixes what a writer may trip over: two integer types, characters that XML must escape, a text
// that repeats, a negative, a date with and without time, nulls, and a last row with text in a
// number column.
ExportTable sample()
{
    ExportTable t;
    t.columns = {{"Código", "", 8}, {"Nome", "", 30}, {"Valor", "#,##0.00", 12}, {"Data", "", 12}};
    t.rows = {
        {1, QString("Ação & <cia>"), 1234.5, QDate(2024, 2, 29)},
        {qint64(2), QVariant(), -0.1, QDateTime(QDate(2024, 3, 1), QTime(13, 45, 10))},
        {3, QString("Ação & <cia>"), QVariant(), QVariant()},
        {QString("UF : SP"), QVariant(), QVariant(), QVariant()},
    };
    return t;
}

class GridExportTest : public ::testing::TestWithParam<Format> {
protected:
    QString path(const char* base = "grade") const { return dir_.filePath(QString(base) + "." + GetParam().name); }
    QTemporaryDir dir_;
};

TEST_P(GridExportTest, CaptionsFirstThenCellsByType)
{
    GetParam().write(path(), sample());
    const Sheet sheet = GetParam().read(path());

    struct Expected {
        const char* ref;
        QVariant value;  // QString: a text cell; double: a number cell
        QString format;
    };
    // Captions take row 1, so table row 0 lands on sheet row 2. Dates are day numbers: 29 February
    // 2024 is 45351, and 13:45:10 the next day adds 49510 / 86400. The Data column has no format
    // of its own, so the date format follows from the value's type.
    const Expected cases[] = {
        {"A1", QString("Código"), "General"},
        {"B1", QString("Nome"), "General"},
        {"C1", QString("Valor"), "General"},
        {"D1", QString("Data"), "General"},
        {"A2", 1.0, "General"},
        {"B2", QString("Ação & <cia>"), "General"},
        {"C2", 1234.5, "#,##0.00"},
        {"D2", 45351.0, "dd/mm/yyyy"},
        {"A3", 2.0, "General"},
        {"C3", -0.1, "#,##0.00"},
        {"D3", 45352.0 + (13 * 3600 + 45 * 60 + 10) / 86400.0, "dd/mm/yyyy hh:mm:ss"},
        {"A4", 3.0, "General"},
        {"B4", QString("Ação & <cia>"), "General"},
        {"A5", QString("UF : SP"), "General"},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.ref);
        auto it = sheet.cells.find(e.ref);
        ASSERT_NE(it, sheet.cells.end());
        // Checked before the values, since a number written as text could still compare equal as a
        // string.
        ASSERT_EQ(it->second.value.typeId(), e.value.typeId());
        if (e.value.typeId() == QMetaType::Double) EXPECT_NEAR(it->second.value.toDouble(), e.value.toDouble(), 1e-9);
        else EXPECT_EQ(it->second.value.toString(), e.value.toString());
        EXPECT_EQ(it->second.format, e.format);
    }
    // Null cells stay empty.
    for (const char* empty : {"B3", "C4", "D4", "B5"}) EXPECT_EQ(sheet.cells.count(empty), 0u) << empty;
    // Five rows of four cells less six nulls leave 14. This also catches C5 and D5, which the loop
    // above does not name.
    EXPECT_EQ(sheet.cells.size(), std::size(cases));
}

TEST_P(GridExportTest, LongAndManyTextsSurvive)
{
    // Past the size of one record the string table runs on in continuation records, also in
    // the middle of a string.
    ExportTable t;
    t.columns = {{"Texto", "", 0}};
    // The closing "fim" shows that the tail of the long text was kept.
    const QString longText = QString("ç").repeated(6000) + "fim";
    t.rows.push_back({longText});
    for (int i = 0; i < 3000; ++i) t.rows.push_back({QString("linha %1").arg(i)});
    GetParam().write(path(), t);
    const Sheet sheet = GetParam().read(path());
    EXPECT_EQ(sheet.cells.at("A2").value.toString(), longText);
    EXPECT_EQ(sheet.cells.at("A3").value.toString(), "linha 0");
    EXPECT_EQ(sheet.cells.at("A3002").value.toString(), "linha 2999");
}

TEST_P(GridExportTest, UnwritablePathRaises)
{
    EXPECT_THROW(GetParam().write(dir_.filePath("missing/dir/grade.x"), sample()), kardo::Error);
}

INSTANTIATE_TEST_SUITE_P(Formats, GridExportTest, ::testing::ValuesIn(Formats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XlsExport, SmallWorkbookFillsTheBigBlocksAndNamesItsSheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pequena.xls");
    ExportTable t;
    t.columns = {{"A", "", 0}};
    kardo::grid_export::write_xls(path, t);
    qint64 size = 0;
    // The reader hands back a size through its second argument; even this one-caption workbook
    // must reach 4096.
    const Sheet sheet = kardo::test::readXls(path, &size);
    EXPECT_GE(size, 4096);
    EXPECT_EQ(sheet.sheetNames, QStringList{"Sheet1"});
    EXPECT_EQ(sheet.cells.at("A1").value.toString(), "A");
}

TEST(XlsExport, MoreRowsThanTheFormatHoldsRaises)
{
    ExportTable t;
    t.columns = {{"A", "", 0}};
    // 65536 rows and the caption make 65537, one more than an xls sheet can hold; 65535 below is
    // the largest count that fits. The rows have no cells, so the row count alone decides.
    t.rows.resize(65536);  // plus the caption row
    QTemporaryDir dir;
    EXPECT_THROW(kardo::grid_export::write_xls(dir.filePath("grande.xls"), t), kardo::Error);
    t.rows.resize(65535);
    EXPECT_NO_THROW(kardo::grid_export::write_xls(dir.filePath("grande.xls"), t));
}

}  // namespace
