#include "platform/textfile/fixed_record.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QHash>

#include <cmath>

namespace kardo {

namespace {

[[noreturn]] void refuse(const RecordLayout& l, const QString& text)
{
    throw Error(QStringLiteral("Arquivo %1, registro %2: %3").arg(l.file, l.record, text));
}

[[noreturn]] void refuse(const RecordLayout& l, const RecordField& f, const QVariant& value, const QString& why)
{
    refuse(l, QStringLiteral("campo %1, valor \"%2\": %3.").arg(f.name, value.toString(), why));
}

bool missing(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Digits of a whole number, the sign apart.
QString digitsOf(const RecordLayout& l, const RecordField& f, const QVariant& v, bool& negative)
{
    QString t;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 1e18)
            refuse(l, f, v, QStringLiteral("não é um número inteiro"));
        t = QString::number(qint64(d));
    } else {
        t = v.toString().trimmed();
    }
    negative = t.startsWith(QLatin1Char('-'));
    if (negative) t.remove(0, 1);
    if (t.isEmpty()) refuse(l, f, v, QStringLiteral("não é um número inteiro"));
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) refuse(l, f, v, QStringLiteral("não é um número inteiro"));
    return t;
}

QString amountDigits(const RecordLayout& l, const RecordField& f, const QVariant& v, bool& negative)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) >= 1e16) refuse(l, f, v, QStringLiteral("não é um valor"));
    const qint64 cents = qint64(std::llround(roundToScale(d, 2) * 100.0));
    negative = cents < 0;
    return QString::number(negative ? -cents : cents);
}

QString zeroFilled(const RecordLayout& l, const RecordField& f, const QVariant& v, QString digits, bool negative)
{
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    if (negative && digits != QLatin1String("0")) {
        if (!f.sign) refuse(l, f, v, QStringLiteral("valor negativo num campo sem sinal"));
        if (digits.size() > f.width - 1) refuse(l, f, v, QStringLiteral("não cabe em %1 posições").arg(f.width));
        return QLatin1Char('-') + digits.rightJustified(f.width - 1, QLatin1Char('0'));
    }
    if (digits.size() > f.width) refuse(l, f, v, QStringLiteral("não cabe em %1 posições").arg(f.width));
    return digits.rightJustified(f.width, QLatin1Char('0'));
}

// One character per position: a character the code page cannot take becomes one "?" (the
// text file's rule) and a line end or tab inside a text a blank, so the line keeps its width.
QString textOf(const QVariant& v, int width)
{
    const QString s = v.toString();
    QString out;
    out.reserve(width);
    for (qsizetype i = 0; i < s.size() && out.size() < width; ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out += QLatin1Char('?');
            ++i;
        } else if (c.isSurrogate()) {
            out += QLatin1Char('?');
        } else if (c.unicode() < 0x20) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out.leftJustified(width, QLatin1Char(' '));
}

QString dateOf(const RecordLayout& l, const RecordField& f, const QVariant& v)
{
    QDate d;
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    else
        d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
    if (!d.isValid()) refuse(l, f, v, QStringLiteral("não é uma data"));
    const QString t = d.toString(f.format.isEmpty() ? QStringLiteral("yyyyMMdd") : f.format);
    if (t.size() != f.width) refuse(l, f, v, QStringLiteral("não cabe em %1 posições").arg(f.width));
    return t;
}

QString fieldText(const RecordLayout& l, const RecordField& f, const QVariant& v)
{
    if (missing(v)) {
        if (f.required) refuse(l, QStringLiteral("campo %1: valor não informado.").arg(f.name));
        return QString(f.width, f.kind == FieldKind::Text ? QLatin1Char(' ') : QLatin1Char('0'));
    }
    bool negative = false;
    switch (f.kind) {
    case FieldKind::Number: {
        const QString digits = digitsOf(l, f, v, negative);
        return zeroFilled(l, f, v, digits, negative);
    }
    case FieldKind::Amount: {
        const QString digits = amountDigits(l, f, v, negative);
        return zeroFilled(l, f, v, digits, negative);
    }
    case FieldKind::Date: return dateOf(l, f, v);
    case FieldKind::Text: break;
    }
    return textOf(v, f.width);
}

}  // namespace

RecordValues valuesOf(const QVariantMap& values)
{
    return [values](const QString& field) { return values.value(field); };
}

RecordValues valuesOf(db::Query& row)
{
    return [&row](const QString& field) {
        const auto f = row.findField(field);
        return f ? f->value() : QVariant();
    };
}

RecordValues valuesOf(db::Query& row, const RecordLayout& layout)
{
    QHash<QString, std::optional<db::Field>> columns;
    for (const RecordField& f : layout.fields) columns.insert(f.name, row.findField(f.name));
    return [&row, columns = std::move(columns)](const QString& field) {
        const auto i = columns.constFind(field);
        if (i == columns.cend()) {
            const auto f = row.findField(field);
            return f ? f->value() : QVariant();
        }
        return *i ? (*i)->value() : QVariant();
    };
}

void checkLayout(const RecordLayout& layout)
{
    int next = 1;
    for (const RecordField& f : layout.fields) {
        if (f.width <= 0) refuse(layout, QStringLiteral("o campo %1 não tem largura.").arg(f.name));
        if (f.position != next)
            refuse(layout, QStringLiteral("o campo %1 começa na posição %2, e não na %3.").arg(f.name).arg(f.position).arg(next));
        next += f.width;
    }
    if (next - 1 != layout.width)
        refuse(layout, QStringLiteral("os campos somam %1 posições, e não %2.").arg(next - 1).arg(layout.width));
}

RecordLayout appendFields(RecordLayout layout, std::vector<RecordField> fields)
{
    for (RecordField& f : fields) {
        f.position = layout.width + 1;
        layout.width += f.width;
        layout.fields.push_back(std::move(f));
    }
    return layout;
}

QString composeRecord(const RecordLayout& layout, const RecordValues& values)
{
    checkLayout(layout);
    QString line;
    line.reserve(layout.width);
    for (const RecordField& f : layout.fields) line += fieldText(layout, f, values(f.name));
    if (line.size() != layout.width)
        refuse(layout, QStringLiteral("a linha tem %1 posições, e não %2.").arg(line.size()).arg(layout.width));
    return line;
}

}  // namespace kardo
