/*
 * Keeps a query's SQL as lines and rewrites statement text by scanning it, without a full SQL
 * grammar. Each edit of the lines ends in notify(), which runs the owner's callback. Two scanners
 * do the rewriting: rewriteMarkers finds bind markers and outerWords finds keywords outside
 * parentheses. Both ask quotedEnd first at each position, so text inside literals, quoted
 * identifiers, comments and dollar quotes is not taken for either.
 */
#include "platform/db/sql_text.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace kardo::db {

// The last line gets its CR LF too: "a\nb" given to setText comes back as "a\r\nb\r\n". setText
// drops one final line end, so feeding the result back gives the same two lines.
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
    // The callback is optional, and calling an empty std::function would throw.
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
    // The index must name an existing line; this writes in place and does not extend the list.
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
    // CR LF has to go first. If lone CRs were replaced before it, each CR LF would turn into two
    // line ends and add an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    // Splitting an empty string gives one empty line, so the empty text is handled apart. count()
    // is then 0, which UpdateSql::apply takes as no statement.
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
    // The tag is returned with both dollar signs, so the caller can search for the same text as
    // the closing mark.
    if (j < s.size() && s[j] == QLatin1Char('$')) return s.mid(i, j - i + 1);
    return {};
}

// The end of the quoted literal, quoted identifier, comment or dollar quote that starts at i,
// or -1 when none starts there.
qsizetype quotedEnd(const QString& s, qsizetype i)
{
    // A quote or comment left unclosed runs to the end of the text. A result other than -1 is thus
    // past i and at most n, and the scanning loops keep moving forward.
    const qsizetype n = s.size();
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    // The E counts only as a word of its own. In LIKE'a\' it ends a longer word, so the backslash
    // is an ordinary character and the next quote closes the literal.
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
                // A doubled quote stands for one quote inside the literal: 'it''s' is passed over
                // whole, all 7 characters.
                if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        // An escape at the very end can carry j past the text, hence the min.
        return std::min(j + 1, n);
    }
    if (c == QLatin1Char('"')) {
        // A doubled quote inside an identifier needs no case here: "a""b" is passed over as two
        // quoted pieces in a row.
        const qsizetype j = s.indexOf(QLatin1Char('"'), i + 1);
        return j < 0 ? n : j + 1;
    }
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype j = s.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? n : j;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        // Block comments nest, as the server reads them.
        int depth = 0;
        // The scan starts on the opening mark itself, so the first pass raises depth to 1 and only
        // the matching close brings it back to 0.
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
        return j;
    }
    // A dollar sign after a name character belongs to that identifier, as in a$b$, and opens no
    // quote.
    if (c == QLatin1Char('$') && !(i > 0 && isNameChar(s[i - 1]))) {
        const QString tag = dollarTag(s, i);
        if (tag.isEmpty()) return -1;
        const qsizetype j = s.indexOf(tag, i + tag.size());
        return j < 0 ? n : j + tag.size();
    }
    return -1;
}

// The text with each bind marker ":name" replaced by what the function gives for the name.
QString rewriteMarkers(const QString& s, const std::function<QString(const QString&)>& marker)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (const qsizetype end = quotedEnd(s, i); end >= 0) {
            out += s.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            // Both colons are copied at once. Taken singly, the second colon of x::date would
            // start a marker named date.
            out += s.mid(i, 2);
            i += 2;
        } else if (c == QLatin1Char(':') && !next.isNull() && isNameChar(next)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(s[j])) ++j;
            // The name is passed without its colon, and the replacement goes straight to the
            // output without being scanned for markers.
            out += marker(s.mid(i + 1, j - i - 1));
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// A word of the statement outside parentheses, literals and comments.
struct OuterWord {
    qsizetype begin;
    qsizetype end;
    QString upper;
};

// The statement's words outside parentheses (each opening parenthesis at the outer level, as
// the word "("), with where each ends.
std::vector<OuterWord> outerWords(const QString& s)
{
    std::vector<OuterWord> words;
    const qsizetype n = s.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        if (const qsizetype end = quotedEnd(s, i); end >= 0) {
            i = end;
            continue;
        }
        const QChar c = s[i];
        if (c == QLatin1Char('(')) {
            // The end is provisional until the matching parenthesis is found. Nothing is pushed
            // while depth is above 0, so words.back() is still this entry then, and "(" comes to
            // span the whole group.
            if (depth++ == 0) words.push_back({i, i + 1, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0) words.back().end = i + 1;
            // Keeps a marker such as :order from passing for a keyword: the "o" is refused for the
            // colon before it, and the later letters for the name character before them.
            ++i;
        } else if (depth == 0 && isNameChar(c) && !(i > 0 && (isNameChar(s[i - 1]) || s[i - 1] == QLatin1Char(':')))) {
            qsizetype j = i;
            while (j < n && isNameChar(s[j])) ++j;
            words.push_back({i, j, s.mid(i, j - i).toUpper()});
            i = j;
        } else {
            ++i;
        }
    }
    return words;
}

}  // namespace

QString firstRowStatement(const QString& text)
{
    // The line breaks around the text keep a trailing "--" comment from swallowing the closing
    // parenthesis.
    const auto wrap = [](const QString& sql) { return QStringLiteral("SELECT 1 FROM (\n%1\n) X LIMIT 1").arg(sql); };
    const std::vector<OuterWord> words = outerWords(text);
    // With these clauses the number of rows can matter. Three equal rows under DISTINCT and OFFSET
    // 1 give no row, but without the DISTINCT they would give two.
    static const QStringList keep = {QStringLiteral("LIMIT"), QStringLiteral("OFFSET"), QStringLiteral("FETCH"),
                                     QStringLiteral("FOR"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT")};
    struct Edit {
        qsizetype begin;
        qsizetype end;
        QString with;
    };
    std::vector<Edit> edits;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const OuterWord& word = words[w];
        const QString next = w + 1 < words.size() ? words[w + 1].upper : QString();
        if (keep.contains(word.upper)) return wrap(text);
        if (word.upper == QLatin1String("ORDER") && next == QLatin1String("BY")) {
            // The outer ORDER BY ends the statement, the clauses that could follow it aside.
            for (std::size_t r = w + 2; r < words.size(); ++r)
                if (keep.contains(words[r].upper)) return wrap(text);
            edits.push_back({word.begin, text.size(), QString()});
            break;
        }
        if (word.upper == QLatin1String("UNION") && next != QLatin1String("ALL")) {
            if (next == QLatin1String("DISTINCT"))
                edits.push_back({words[w + 1].begin, words[w + 1].end, QStringLiteral("ALL")});
            else
                edits.push_back({word.end, word.end, QStringLiteral(" ALL")});
        } else if (word.upper == QLatin1String("SELECT") && next == QLatin1String("DISTINCT")) {
            // DISTINCT ON (...) goes with its list.
            const bool on = w + 3 < words.size() && words[w + 2].upper == QLatin1String("ON")
                            && words[w + 3].upper == QLatin1String("(");
            edits.push_back({words[w + 1].begin, on ? words[w + 3].end : words[w + 1].end, QString()});
        }
    }
    QString sql = text;
    // Edits were gathered from left to right, so applying them from the last back keeps the
    // earlier positions valid. An edit whose begin equals its end only inserts.
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) sql.replace(e->begin, e->end - e->begin, e->with);
    return wrap(sql);
}

ParsedSql parseSql(const QString& s)
{
    ParsedSql out;
    std::unordered_map<QString, qsizetype> numbers;
    // Names match in any case and keep their first spelling: ":x, :Y, :X" becomes "$1, $2, $1"
    // with the names x and Y.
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
        // rewriteMarkers strips the colon from the name, so the markers that stay need it put
        // back.
        return other.compare(name, Qt::CaseInsensitive) == 0 ? replacement : QLatin1Char(':') + other;
    });
}

QString arrayLiteral(const QStringList& texts)
{
    QStringList items;
    for (QString t : texts) {
        // Backslashes are doubled before quotes are escaped; the other order would double the
        // backslashes just added. With the quotes around it, a text holding a comma or the word
        // NULL stays one plain element.
        t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        t.replace(QLatin1Char('"'), QLatin1String("\\\""));
        items << QLatin1Char('"') + t + QLatin1Char('"');
    }
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

}  // namespace kardo::db
