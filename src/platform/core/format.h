#pragma once

#include <QString>
#include <QVariant>

namespace kardo {

// The module's number and date formats: Brazilian decimal comma, no group separators, short
// date "dd/mm/yyyy". Every conversion between values and texts in the module goes through here.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
};

FormatSettings& formatSettings();

// Shortest text of a number without trailing zeros, with the decimal separator.
QString formatNumber(double v);
// A date alone, or date and time when the time is not midnight.
QString formatDate(const QDate& d);
QString formatDateTime(const QDateTime& dt);
// The text of any value: Null gives "".
QString formatValue(const QVariant& v);
// A value of one of the integer or floating-point types.
bool isNumeric(const QVariant& v);

// Rounds half away from zero on the number's shortest decimal text, as the server rounds a
// numeric(p,s) column, so the module and the server agree on the stored cents.
double roundToScale(double v, int scale);

// A number typed by the user: an optional sign, digits with the point grouping thousands
// ("1.234" is one thousand two hundred and thirty-four) and the comma as the decimal mark, no
// exponent. Refuses, with the message to show, what does not fit that form ("1.5", "1,2,3",
// "nan", letters), more decimals than `decimals` (negative: any), and an absolute value of
// `limit` or more (the largest a double keeps to the cent by default).
struct TypedNumber {
    double value = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
TypedNumber parseTypedNumber(const QString& text, int decimals = -1, double limit = 1e15);

}  // namespace kardo
