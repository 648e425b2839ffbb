#include "platform/core/display_format.h"

#include "platform/core/format.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace kardo {

namespace {

QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar ch : format) {
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            quote = ch;
        } else if (ch == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += ch;
    }
    sections << current;
    return sections;
}

struct NumberPattern {
    QString prefix, suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
    bool hasDigits = false;
};

NumberPattern parsePattern(const QString& section)
{
    NumberPattern p;
    bool afterPoint = false;
    QChar quote;
    for (QChar ch : section) {
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            else (p.hasDigits ? p.suffix : p.prefix) += ch;
            continue;
        }
        switch (ch.unicode()) {
        case '"':
        case '\'':
            quote = ch;
            break;
        case '0':
            p.hasDigits = true;
            if (afterPoint) p.minDecimals = ++p.maxDecimals;
            else ++p.minInteger;
            break;
        case '#':
            p.hasDigits = true;
            if (afterPoint) ++p.maxDecimals;
            break;
        case '.':
            if (!afterPoint) p.hasDigits = true;
            afterPoint = true;
            break;
        case ',':
            p.thousands = true;
            break;
        default:
            (p.hasDigits ? p.suffix : p.prefix) += ch;
        }
    }
    return p;
}

// Decimal digits of |value| rounded half away from zero, from its shortest exact text.
void roundedDigits(double value, int decimals, QString& integer, QString& fraction)
{
    QString text = QString::number(std::fabs(value), 'f', 17);
    const QString shortest = QString::number(std::fabs(value), 'g', QLocale::FloatingPointShortest);
    if (!shortest.contains(QLatin1Char('e'))) text = shortest;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    integer = point < 0 ? text : text.left(point);
    QString rest = point < 0 ? QString() : text.mid(point + 1);
    const bool roundUp = rest.size() > decimals && rest.at(decimals) >= QLatin1Char('5');
    rest = rest.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    if (roundUp) {
        QString digits = integer + rest;
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) digits.prepend(QLatin1Char('1'));
        integer = digits.left(digits.size() - decimals);
        rest = digits.right(decimals);
    }
    fraction = rest;
}

QString formatWith(double value, const NumberPattern& p)
{
    QString integer, fraction;
    roundedDigits(value, p.maxDecimals, integer, fraction);
    while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    while (integer.startsWith(QLatin1Char('0'))) integer.remove(0, 1);
    if (integer.size() < p.minInteger) integer = integer.rightJustified(p.minInteger, QLatin1Char('0'));
    const QChar decimal = formatSettings().decimalSeparator;
    if (p.thousands) {
        const QChar group = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3) integer.insert(at, group);
    }
    QString number = integer;
    if (!fraction.isEmpty()) number += decimal + fraction;
    return p.prefix + number + p.suffix;
}

bool isZeroText(const QString& digits)
{
    for (QChar ch : digits)
        if (ch.isDigit() && ch != QLatin1Char('0')) return false;
    return true;
}

// Delphi date tokens to Qt's: "m" after an hour is the minute, "n" is always the minute.
QString qtDateFormat(const QString& format)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format[i].toLower();
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].toLower() == ch) ++n;
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(format[i], i + 1);
            const QString literal = format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            out += QLatin1Char('\'') + literal + QLatin1Char('\'');
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        const QString run(n, ch);
        if (ch == QLatin1Char('d') || ch == QLatin1Char('y') || ch == QLatin1Char('s')) {
            out += run;
        } else if (ch == QLatin1Char('m')) {
            out += afterHour ? run : QString(n, QLatin1Char('M'));
            afterHour = false;
        } else if (ch == QLatin1Char('n')) {
            out += QString(n, QLatin1Char('m'));
        } else if (ch == QLatin1Char('h')) {
            out += run;
            afterHour = true;
        } else if (ch.isLetter()) {
            out += QLatin1Char('\'') + run + QLatin1Char('\'');
        } else {
            out += run;
        }
        i += n;
    }
    return out;
}

}  // namespace

QString formatFloat(double value, const QString& format)
{
    if (format.isEmpty()) return formatNumber(value);
    const QStringList sections = splitSections(format);
    const NumberPattern positive = parsePattern(sections.value(0));
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) return formatWith(0, parsePattern(sections[2]));
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) return formatWith(value, parsePattern(sections[1]));
    const QString text = formatWith(value, positive);
    // A negative value that rounds to zero shows no sign.
    return value < 0 && !isZeroText(text) ? QLatin1Char('-') + text : text;
}

QString formatDisplay(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull()) return {};
    if (format.isEmpty()) return formatValue(value);
    if (isNumeric(value)) return formatFloat(value.toDouble(), format);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(qtDateFormat(format));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(qtDateFormat(format));
    default:
        return formatValue(value);
    }
}

QString spreadsheetNumberFormat(const QString& format)
{
    if (format.isEmpty()) return {};
    const NumberPattern p = parsePattern(splitSections(format).value(0));
    if (!p.hasDigits) return {};
    QString code = p.thousands ? QStringLiteral("#,##") + QString(std::max(1, p.minInteger), QLatin1Char('0'))
                               : QString(std::max(1, p.minInteger), QLatin1Char('0'));
    if (p.maxDecimals > 0)
        code += QLatin1Char('.') + QString(p.minDecimals, QLatin1Char('0')) +
                QString(p.maxDecimals - p.minDecimals, QLatin1Char('#'));
    return code;
}

}  // namespace kardo
