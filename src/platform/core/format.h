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

}  // namespace kardo
