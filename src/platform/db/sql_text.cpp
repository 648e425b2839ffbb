#include "platform/db/sql_text.h"

#include <unordered_map>

namespace kardo::db {

QString SqlText::text() const
{
    QString out;
    for (const QString& line : lines_) {
        out += line;
        out += QLatin1String("\r\n");
    }
    return out;
}

void SqlText::notify()
{
    if (changed_) changed_();
}

void SqlText::add(const QString& line)
{
    lines_.append(line);
    notify();
}

void SqlText::insert(int index, const QString& line)
{
    lines_.insert(index, line);
    notify();
}

void SqlText::remove(int index)
{
    lines_.removeAt(index);
    notify();
}

void SqlText::setLine(int index, const QString& line)
{
    lines_[index] = line;
    notify();
}

void SqlText::clear()
{
    lines_.clear();
    notify();
}

void SqlText::setText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    lines_ = t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    notify();
}

void SqlText::setLines(const QStringList& lines)
{
    lines_ = lines;
    notify();
}

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The tag of a dollar quote starting at i ("$$" or "$tag$"), or empty when there is none.
QString dollarTag(const QString& s, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < s.size() && s[j].isDigit()) return {};  // $1 is a positional parameter
    while (j < s.size() && isNameChar(s[j])) ++j;
    if (j < s.size() && s[j] == QLatin1Char('$')) return s.mid(i, j - i + 1);
    return {};
}

// The text with each bind marker ":name" replaced by what the function gives for the name.
QString rewriteMarkers(const QString& s, const std::function<QString(const QString&)>& marker)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out += s.mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            // A literal; E'...' also takes backslash escapes.
            const bool escapes = i > 0 && (s[i - 1] == QLatin1Char('E') || s[i - 1] == QLatin1Char('e'))
                                 && (i < 2 || !isNameChar(s[i - 2]));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && s[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyUntil(std::min(j + 1, n));
        } else if (c == QLatin1Char('"')) {
            qsizetype j = s.indexOf(QLatin1Char('"'), i + 1);
            copyUntil(j < 0 ? n : j + 1);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            qsizetype j = s.indexOf(QLatin1Char('\n'), i);
            copyUntil(j < 0 ? n : j);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // Block comments nest, as the server reads them.
            int depth = 0;
            qsizetype j = i;
            while (j < n) {
                if (s[j] == QLatin1Char('/') && j + 1 < n && s[j + 1] == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else if (s[j] == QLatin1Char('*') && j + 1 < n && s[j + 1] == QLatin1Char('/')) {
                    j += 2;
                    if (--depth == 0) break;
                } else {
                    ++j;
                }
            }
            copyUntil(j);
        } else if (c == QLatin1Char('$') && !(i > 0 && isNameChar(s[i - 1]))) {
            const QString tag = dollarTag(s, i);
            if (tag.isEmpty()) {
                copyUntil(i + 1);
            } else {
                qsizetype j = s.indexOf(tag, i + tag.size());
                copyUntil(j < 0 ? n : j + tag.size());
            }
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            copyUntil(i + 2);
        } else if (c == QLatin1Char(':') && !next.isNull() && isNameChar(next)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(s[j])) ++j;
            out += marker(s.mid(i + 1, j - i - 1));
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

ParsedSql parseSql(const QString& s)
{
    ParsedSql out;
    std::unordered_map<QString, qsizetype> numbers;
    out.sql = rewriteMarkers(s, [&](const QString& name) {
        // A hash keeps long IN lists linear: one lookup per marker.
        const auto [it, added] = numbers.try_emplace(name.toUpper(), out.paramNames.size());
        if (added) out.paramNames.append(name);
        return QLatin1Char('$') + QString::number(it->second + 1);
    });
    return out;
}

QString replaceMarker(const QString& text, const QString& name, const QString& replacement)
{
    return rewriteMarkers(text, [&](const QString& other) {
        return other.compare(name, Qt::CaseInsensitive) == 0 ? replacement : QLatin1Char(':') + other;
    });
}

}  // namespace kardo::db
