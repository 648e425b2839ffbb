/*
 * Checks the text that formatDisplay makes of numbers, dates and strings under a mask, and the
 * number code that spreadsheetNumberFormat derives from such a mask. Both are called as plain
 * functions with no shared state, so each table row stands on its own.
 */
#include "platform/core/display_format.h"

#include <gtest/gtest.h>
#include <QDateTime>

using kardo::formatDisplay;
using kardo::spreadsheetNumberFormat;

namespace {

TEST(DisplayFormat, NumbersWithTheDecimalComma)
{
    struct Case {
        QVariant value;
        const char* format;
        const char* text;
    };
    // 2.675 is stored in binary as slightly less than that, so rounding the stored value would
    // give 2,67; 2,68 needs the decimal text rounded. In a mask with semicolons the second section
    // is for negatives, where its brackets replace the sign, and the third for zero.
    const Case cases[] = {
        {1234.5, "#,##0.00", "1.234,50"},
        {1234.5, ",0.00", "1.234,50"},
        {-1234567.891, "#,##0.00", "-1.234.567,89"},
        {999.995, "#,##0.00", "1.000,00"},  // the carry runs into the thousands
        {2.675, "0.00", "2,68"},  // half away from zero on the decimal text
        {-2.675, "0.00", "-2,68"},
        {-0.001, "0.00", "0,00"},  // no sign on a zero
        {0.0, "#,##0.00", "0,00"},
        {0.5, "#.##", ",5"},
        {1.5, "0.###", "1,5"},
        {42, "000000", "000042"},
        {qint64(1234567), ",0", "1.234.567"},
        {12.3, "'R$ '#,##0.00", "R$ 12,30"},
        {12.3, "0.00' %'", "12,30 %"},
        {-5.0, "0.00;(0.00)", "(5,00)"},
        {0.0, "0.00;(0.00);'zero'", "zero"},
        {1234.5, "", "1234,5"},  // the module's plain number
        {QVariant(), "#,##0.00", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDisplay(c.value, c.format), c.text) << c.format << " " << c.value.toString().toStdString();
}

TEST(DisplayFormat, DatesAndOtherValues)
{
    // Day 9, month 2, minute 5 and second 7 all differ, so a swapped part would show; hour 13
    // proves the 24-hour clock.
    const QDateTime afternoon(QDate(2024, 2, 9), QTime(13, 5, 7));
    EXPECT_EQ(formatDisplay(QDate(2024, 2, 9), "dd/mm/yyyy"), "09/02/2024");
    EXPECT_EQ(formatDisplay(afternoon, "dd/mm/yyyy hh:nn:ss"), "09/02/2024 13:05:07");
    EXPECT_EQ(formatDisplay(afternoon, "hh:mm"), "13:05");  // m after an hour is the minute
    // With no hour before it, the same mm is the month: 02, not the minutes' 05.
    EXPECT_EQ(formatDisplay(afternoon, "mm/yyyy"), "02/2024");
    EXPECT_EQ(formatDisplay(afternoon, ""), "09/02/2024 13:05:07");
    // Text passes through a number mask untouched.
    EXPECT_EQ(formatDisplay(QString("texto"), "#,##0.00"), "texto");
}

TEST(DisplayFormat, SpreadsheetCodes)
{
    // The short ",0.00" is spelled out as "#,##0.00", a quoted prefix such as 'R$ ' is dropped,
    // and an empty mask stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {",0.00", "#,##0.00"}, {"#,##0.00", "#,##0.00"}, {"0.000", "0.000"}, {"#,##0", "#,##0"},
        {"0.0#", "0.0#"}, {"'R$ '#,##0.00", "#,##0.00"}, {"", ""},
    };
    for (const auto& [format, code] : cases) EXPECT_EQ(spreadsheetNumberFormat(format), code) << format;
}

}  // namespace
