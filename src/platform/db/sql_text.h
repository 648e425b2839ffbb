#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kardo::db {

// The SQL of a query as a list of lines that code edits at run time. Every change tells the
// owner, which closes the query and rebuilds its parameter list.
class SqlText {
public:
    explicit SqlText(std::function<void()> changed = {}) : changed_(std::move(changed)) {}

    const QStringList& lines() const { return lines_; }
    int count() const { return int(lines_.size()); }
    const QString& operator[](int i) const { return lines_.at(i); }
    QString text() const;  // the lines, each ended by CR LF

    void add(const QString& line);
    void insert(int index, const QString& line);
    void remove(int index);
    void setLine(int index, const QString& line);
    void clear();
    void setText(const QString& text);  // splits on line ends
    void setLines(const QStringList& lines);
    int indexOf(const QString& line) const { return int(lines_.indexOf(line)); }

private:
    void notify();
    QStringList lines_;
    std::function<void()> changed_;
};

// Where the bind markers of a statement stand. Markers are ":name" or ":1", found outside
// quoted literals, quoted identifiers and comments; "::" is PostgreSQL's cast.
struct ParsedSql {
    QString sql;             // the statement with $1, $2, ... in place of the markers
    QStringList paramNames;  // in order of first appearance; a repeated name reuses its number
};

ParsedSql parseSql(const QString& text);

// The statement with every marker of the name (any case) replaced by the text, the others kept.
QString replaceMarker(const QString& text, const QString& name, const QString& replacement);

// The statement asked only whether it gives a row, so that the server stops at the first: its
// outer ORDER BY dropped, its outer UNIONs made UNION ALL and its outer DISTINCT dropped (none
// of them changes whether a row comes), under LIMIT 1. A statement with an outer LIMIT, OFFSET,
// FETCH, FOR, INTERSECT or EXCEPT is only put under the LIMIT.
QString firstRowStatement(const QString& text);

// A list of texts as an array literal of the server ("{"P1","M2"}"), each quoted, bound as one
// value and cast to the array's type by the statement.
QString arrayLiteral(const QStringList& texts);

}  // namespace kardo::db
