#pragma once

#include "platform/textfile/text_file.h"

#include <QHash>
#include <QString>

namespace kardo {

// The file of a return or of the EFD: written beside the target as "<target>.tmp" through a
// TextFile and renamed over the target only by commit(), so a government program never reads
// half a file. Any failure, and a file dropped before commit(), removes the ".tmp" and leaves
// the target as it was. Lines are counted per record type for the count records.
class ReturnFile {
public:
    enum class LastLine { Ended, Open };  // Open: no line end after the last line

    explicit ReturnFile(const QString& target, LastLine last = LastLine::Ended);
    ~ReturnFile();

    ReturnFile(const ReturnFile&) = delete;
    ReturnFile& operator=(const ReturnFile&) = delete;

    // One line of the record type.
    void writeLine(const QString& record, const QString& text);
    // Lines of the record type written so far; 0 for a type not written.
    int count(const QString& record) const { return counts_.value(record); }
    int lines() const { return lines_; }

    // The file under its temporary name, for writers that compose their lines themselves (they
    // count with countLine); with LastLine::Open only through writeLine.
    TextFile& text() { return file_; }
    void countLine(const QString& record);

    // Closes the file and gives it the target's name; raises, removing it, when either fails.
    void commit();
    bool committed() const { return committed_; }

    QString target() const { return target_; }
    QString temporaryPath() const { return target_ + QStringLiteral(".tmp"); }

private:
    void discard();

    QString target_;
    LastLine last_;
    TextFile file_;
    QHash<QString, int> counts_;
    int lines_ = 0;
    bool committed_ = false;
};

}  // namespace kardo
