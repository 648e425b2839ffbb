#include "platform/core/format.h"

#include <QDateTime>
#include <QLocale>

namespace kardo {

FormatSettings& formatSettings()
{
    static FormatSettings settings;
    return settings;
}

QString formatNumber(double v)
{
    QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // 'g' switches to exponent form for large or tiny values; the system writes plain digits.
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(v, 'f', 10);
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0'))) text.chop(1);
            if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        }
    }
    text.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    return text;
}

QString formatDate(const QDate& d)
{
    return d.isValid() ? d.toString(formatSettings().shortDateFormat) : QString();
}

QString formatDateTime(const QDateTime& dt)
{
    if (!dt.isValid()) return {};
    if (dt.time() == QTime(0, 0)) return formatDate(dt.date());
    return formatDate(dt.date()) + QLatin1Char(' ') + dt.time().toString(formatSettings().longTimeFormat);
}

QString formatValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(v.toDouble());
    case QMetaType::QDate:
        return formatDate(v.toDate());
    case QMetaType::QDateTime:
        return formatDateTime(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

}  // namespace kardo
