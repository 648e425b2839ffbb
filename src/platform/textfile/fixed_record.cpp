/*
 * Builds fixed-width text records in which each field fills an exact range of positions. Values
 * come either through a lookup function or from a query row; both routes check the layout first
 * and the line's length last. For a query row, the server's bytes are formatted directly when the
 * result is sure to match the ordinary conversion, and otherwise the field goes through its
 * QVariant value. Errors are raised only on that ordinary route, so the direct one simply declines
 * whatever it cannot write.
 */
#include "platform/textfile/fixed_record.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace kardo {

namespace {

// Being noreturn, it lets callers carry on after a failed check without a return of their own.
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
    // Zero counts as a value; a string of blanks counts as missing.
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Digits of a whole number, the sign apart.
QString digitsOf(const RecordLayout& l, const RecordField& f, const QVariant& v, bool& negative)
{
    QString t;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // The bound keeps the cast within qint64, whose limit is about 9.2e18. A fraction is
        // refused, not rounded: 42.0 gives "42" and 42.5 raises.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 1e18)
            refuse(l, f, v, QStringLiteral("não é um número inteiro"));
        t = QString::number(qint64(d));
    } else {
        t = v.toString().trimmed();
    }
    negative = t.startsWith(QLatin1Char('-'));
    // Only a leading minus is removed, so "+5" is refused by the digit check and a lone "-" by the
    // test for empty text.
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
    // Below 1e16 the value times 100 stays below 1e18 and so fits in qint64.
    if (!ok || !std::isfinite(d) || std::fabs(d) >= 1e16) refuse(l, f, v, QStringLiteral("não é um valor"));
    // The product may fall just short of a whole number: 0.29 * 100 is 28.999999999999996, which
    // llround turns into 29 where a plain cast would give 28.
    const qint64 cents = qint64(std::llround(roundToScale(d, 2) * 100.0));
    negative = cents < 0;
    return QString::number(negative ? -cents : cents);
}

QString zeroFilled(const RecordLayout& l, const RecordField& f, const QVariant& v, QString digits, bool negative)
{
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    // Zero never gets a minus, even when the input had one.
    if (negative && digits != QLatin1String("0")) {
        if (!f.sign) refuse(l, f, v, QStringLiteral("valor negativo num campo sem sinal"));
        // The minus takes one of the positions: in a signed field of width 5, -42 becomes "-0042"
        // and -12345 does not fit, while 12345 does.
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
    // Text longer than the field is cut at its width without an error, unlike numbers and dates.
    const QString s = v.toString();
    QString out;
    out.reserve(width);
    for (qsizetype i = 0; i < s.size() && out.size() < width; ++i) {
        const QChar c = s.at(i);
        // A surrogate pair is two code units but a single character, so both are consumed for one
        // position. Half a pair on its own also becomes one "?".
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
    // The length depends on the field's format, so a pattern that does not suit the width is
    // caught here.
    if (t.size() != f.width) refuse(l, f, v, QStringLiteral("não cabe em %1 posições").arg(f.width));
    return t;
}

QString fieldText(const RecordLayout& l, const RecordField& f, const QVariant& v)
{
    if (missing(v)) {
        if (f.required) refuse(l, QStringLiteral("campo %1: valor não informado.").arg(f.name));
        // A missing optional value still fills its positions: blanks for text, zeros for the other
        // kinds, so an absent date of width 8 is "00000000".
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

// --- A field from the column's text as the server sent it

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An empty view counts as only zeros, which lets a number without a fraction pass in appendNumber.
bool onlyZeros(QByteArrayView t)
{
    for (const char c : t)
        if (c != '0') return false;
    return true;
}

// A number as the server writes one: a minus or not, digits, and a point with digits or not.
struct Decimal {
    bool negative = false;
    // Both views point into the server's text and own nothing.
    QByteArrayView whole;     // without its leading zeros: empty for zero
    QByteArrayView fraction;  // the digits after the point
};

// Splits "-007.50" into a minus, whole "7" and fraction "50". Signs other than a minus, exponents,
// blanks and texts such as ".5" or "5." give false, and d may then be partly filled.
bool parseDecimal(QByteArrayView t, Decimal& d)
{
    qsizetype i = 0;
    if (i < t.size() && t[i] == '-') {
        d.negative = true;
        ++i;
    }
    const qsizetype start = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == start) return false;
    qsizetype first = start;
    while (first < i && t[first] == '0') ++first;
    // Cut after the leading zeros, so "0" and "000" leave an empty view.
    d.whole = t.sliced(first, i - first);
    if (i == t.size()) return true;
    if (t[i] != '.') return false;
    const qsizetype decimals = ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == decimals || i != t.size()) return false;
    d.fraction = t.sliced(decimals);
    return true;
}

// As zeroFilled writes the digits (no leading zeros, empty for zero); false where it refuses.
bool appendZeroFilled(QString& line, const RecordField& f, QByteArrayView digits, bool negative)
{
    if (digits.isEmpty()) digits = "0";
    // "-0" is written without a minus, as on the ordinary route.
    const bool minus = negative && digits != "0";
    if (minus && !f.sign) return false;
    const qsizetype width = minus ? f.width - 1 : f.width;
    // The checks come before anything is appended, so a refusal here leaves the line untouched.
    if (digits.size() > width) return false;
    if (minus) line += QLatin1Char('-');
    for (qsizetype i = digits.size(); i < width; ++i) line += QLatin1Char('0');
    line += QLatin1StringView(digits);
    return true;
}

// Digits a double holds exactly, so that the value's way (text to double and back) gives them.
constexpr qsizetype ExactDigits = 15;

bool appendNumber(QString& line, const RecordField& f, db::FieldType type, QByteArrayView t)
{
    Decimal d;
    if (!parseDecimal(t, d)) return false;
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::String:
    case db::FieldType::Memo:
        // digitsOf accepts no point in these columns' text, so even "5.0" is left to the ordinary
        // route.
        if (!d.fraction.isEmpty()) return false;
        break;
    case db::FieldType::Float:
        // A float column passes through a double, where "5.00" is the whole number 5. A longer
        // number could change its digits on that way, so it is declined.
        if (d.whole.size() > ExactDigits || !onlyZeros(d.fraction)) return false;
        break;
    default: return false;
    }
    return appendZeroFilled(line, f, d.whole, d.negative);
}

// In cents, as amountDigits gives them for a value of at most two decimals (the nearest double to
// it, rounded to two decimals and times 100, is its number of cents while they have no more
// digits than a double holds exactly).
bool appendAmount(QString& line, const RecordField& f, db::FieldType type, QByteArrayView t)
{
    if (type != db::FieldType::Float && type != db::FieldType::Integer && type != db::FieldType::LargeInt) return false;
    Decimal d;
    // The two cent digits count towards the limit, which leaves at most 13 for the whole part.
    if (!parseDecimal(t, d) || d.whole.size() + 2 > ExactDigits) return false;
    // Further decimals are accepted only when zero: "12.500" is 1250 cents, but "12.345" needs
    // rounding and is left to amountDigits.
    if (d.fraction.size() > 2 && !onlyZeros(d.fraction.sliced(2))) return false;
    // At most 13 whole digits and 2 decimals are written, within the 16 places.
    char cents[ExactDigits + 1];
    qsizetype n = 0;
    for (const char c : d.whole) cents[n++] = c;
    // Missing decimals are filled with zeros, so "12.5" becomes "1250".
    for (qsizetype i = 0; i < 2; ++i) cents[n++] = i < d.fraction.size() ? d.fraction[i] : '0';
    // An amount below one has no whole digits: "0.05" gives "05", and the zero is dropped because
    // appendZeroFilled expects none in front.
    qsizetype first = 0;
    while (first < n && cents[first] == '0') ++first;
    return appendZeroFilled(line, f, QByteArrayView(cents + first, n - first), d.negative);
}

// Printable ASCII with something besides blanks: the characters the value has, one per position.
bool appendText(QString& line, const RecordField& f, db::FieldType type, QByteArrayView t)
{
    if (type != db::FieldType::String && type != db::FieldType::Memo) return false;
    bool blank = true;
    for (const char c : t) {
        // Bytes from 0x80 up fail one of the two tests whether char is signed or not. Within ASCII
        // one byte is one character, so bytes can be counted as positions.
        if (c < 0x20 || c > 0x7e) return false;
        if (c != ' ') blank = false;
    }
    // Blank or empty text is left to fieldText, which decides between raising for a required field
    // and filling with blanks.
    if (blank) return false;
    const qsizetype kept = std::min<qsizetype>(t.size(), f.width);
    line += QLatin1StringView(t.first(kept));
    for (qsizetype i = kept; i < f.width; ++i) line += QLatin1Char(' ');
    return true;
}

// A date column ("yyyy-MM-dd") in a field of the day's digits.
bool appendDate(QString& line, const RecordField& f, db::FieldType type, QByteArrayView t)
{
    // Any other width or format needs QDate's formatting and takes the ordinary route.
    if (type != db::FieldType::Date || f.width != 8 || (!f.format.isEmpty() && f.format != QLatin1String("yyyyMMdd")))
        return false;
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(t[i])) return false;
    const auto number = [&t](qsizetype from, qsizetype n) {
        int v = 0;
        for (qsizetype i = from; i < from + n; ++i) v = v * 10 + (t[i] - '0');
        return v;
    };
    // The digits alone do not make a date: "2024-02-30" passes the checks above and is declined
    // here.
    if (!QDate::isValid(number(0, 4), number(5, 2), number(8, 2))) return false;
    // Skipping positions 4 and 7 drops the hyphens: "2024-03-05" becomes "20240305".
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) line += QLatin1Char(t[i]);
    return true;
}

bool appendServerText(QString& line, const RecordField& f, db::FieldType type, QByteArrayView t)
{
    switch (f.kind) {
    case FieldKind::Number: return appendNumber(line, f, type, t);
    case FieldKind::Amount: return appendAmount(line, f, type, t);
    case FieldKind::Text: return appendText(line, f, type, t);
    case FieldKind::Date: return appendDate(line, f, type, t);
    }
    return false;
}

}  // namespace

RecordValues valuesOf(const QVariantMap& values)
{
    // The map is captured by value, so the function may outlive the caller's map. An absent name
    // yields an invalid QVariant, which counts as missing.
    return [values](const QString& field) { return values.value(field); };
}

RecordValues valuesOf(db::Query& row)
{
    // The query is captured by reference and must outlive the function. Each call reads the row
    // that is current at that moment.
    return [&row](const QString& field) {
        const auto f = row.findField(field);
        return f ? f->value() : QVariant();
    };
}

QueryRecord::QueryRecord(db::Query& row, const RecordLayout& layout) : row_(row), layout_(layout)
{
    // columns_ runs parallel to the layout's fields, one entry per field even without a matching
    // column; setRule and compose index both with the same number. Looking the names up here
    // spares doing so for every row.
    columns_.reserve(layout.fields.size());
    for (const RecordField& f : layout.fields) {
        Column c;
        if (const auto field = row.findField(f.name)) {
            c.index = field->index();
            c.type = int(field->dataType());
        }
        columns_.push_back(std::move(c));
    }
}

void QueryRecord::setRule(const QString& field, std::function<QVariant(const QVariant&)> rule)
{
    // Every field of that name receives the rule; an unknown name changes nothing.
    for (std::size_t i = 0; i < layout_.fields.size(); ++i)
        if (layout_.fields[i].name == field) columns_[i].rule = rule;
}

QVariant QueryRecord::value(const Column& c) const
{
    // A rule is also called for a field without a column, with an invalid QVariant, so it can
    // supply the value itself.
    const QVariant v = c.index < 0 ? QVariant() : row_.field(c.index).value();
    return c.rule ? c.rule(v) : v;
}

QString QueryRecord::compose() const
{
    checkLayout(layout_);
    QString line;
    line.reserve(layout_.width);
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
        const RecordField& f = layout_.fields[i];
        const Column& c = columns_[i];
        QByteArrayView text;
        bool null = true;
        // A rule works on the QVariant, so its field cannot use the server's bytes. A null is also
        // left to fieldText, which knows what a missing value becomes.
        if (c.index >= 0 && !c.rule && row_.serverBytes(c.index, text, null) && !null) {
            const qsizetype before = line.size();
            if (appendServerText(line, f, db::FieldType(c.type), text)) continue;
            // Drops whatever a declined attempt may have added, so the field is not written twice.
            line.truncate(before);
        }
        line += fieldText(layout_, f, value(c));
    }
    if (line.size() != layout_.width)
        refuse(layout_, QStringLiteral("a linha tem %1 posições, e não %2.").arg(line.size()).arg(layout_.width));
    return line;
}

void checkLayout(const RecordLayout& layout)
{
    // Positions count from 1 and must follow on without gaps or overlaps: widths 3 and 5 need
    // positions 1 and 4 and a record width of 8.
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
        // Any position already set in the field is overwritten. Adding widths 3 and 2 to a layout
        // of width 10 places them at 11 and 14 and makes the width 15.
        f.position = layout.width + 1;
        layout.width += f.width;
        layout.fields.push_back(std::move(f));
    }
    // The layout was taken by value, so the caller's original keeps its fields unless it was moved
    // in.
    return layout;
}

QString composeRecord(const RecordLayout& layout, const RecordValues& values)
{
    checkLayout(layout);
    QString line;
    line.reserve(layout.width);
    // The lookup is called once per field, in layout order, with the field's name.
    for (const RecordField& f : layout.fields) line += fieldText(layout, f, values(f.name));
    if (line.size() != layout.width)
        refuse(layout, QStringLiteral("a linha tem %1 posições, e não %2.").arg(line.size()).arg(layout.width));
    return line;
}

}  // namespace kardo
