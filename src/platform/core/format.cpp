#include "platform/core/format.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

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

double roundToScale(double v, int scale)
{
    if (!std::isfinite(v) || scale < 0) return v;
    // The nearest double to a number of at most `scale` decimals has no more decimals in its
    // shortest text either: nothing to round, without writing the text.
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (scale <= 15) {
        const double p = powers[scale];
        const double n = std::round(v * p);
        if (std::fabs(n) < 9007199254740992.0 && n / p == v) return v;
    }
    QString t = QString::number(v, 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0 || t.size() - dot - 1 <= scale) return v;
    const bool up = t.at(dot + 1 + scale) >= QLatin1Char('5');
    t.truncate(scale == 0 ? dot : dot + 1 + scale);
    double r = t.toDouble();
    if (up) r += (v < 0 ? -1.0 : 1.0) * std::pow(10.0, -scale);
    return QString::number(r, 'f', scale).toDouble();
}

TypedNumber parseTypedNumber(const QString& text, int decimals, double limit)
{
    // Digits, grouped by points in threes or not at all, then the decimal comma.
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)?(,\\d*)?$"));
    const QString t = text.trimmed();
    TypedNumber n;
    if (!form.match(t).hasMatch() || !std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) {
        n.error = QStringLiteral("'%1' não é um valor numérico válido.").arg(t);
        return n;
    }
    QString numero = t;
    numero.remove(QLatin1Char('.'));
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype dot = numero.indexOf(QLatin1Char('.'));
    if (decimals >= 0 && dot >= 0 && numero.size() - dot - 1 > decimals) {
        n.error = decimals == 0 ? QStringLiteral("O valor '%1' não aceita casas decimais.").arg(t)
                                : QStringLiteral("O valor '%1' aceita no máximo %2 casas decimais.").arg(t).arg(decimals);
        return n;
    }
    bool ok = false;
    const double v = numero.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) >= limit) {
        n.error = QStringLiteral("O valor '%1' excede o maior valor numérico aceito.").arg(t);
        return n;
    }
    n.value = v;
    return n;
}

}  // namespace kardo
