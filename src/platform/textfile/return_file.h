#pragma once

#include "platform/textfile/text_file.h"

#include <QHash>
#include <QString>

#include <memory>

class QLockFile;

namespace kardo {

// The file of a return or of the EFD. A run holds the lock "<target>.lock" beside the target from
// before its first line until the file has the target's name, so a second run for the same target
// (another window, another computer on a shared folder) is refused at once; a lock whose run is
// gone (its process ended, on this computer; older than the longest run, on another) is taken over
// and the run says so in its notice. The lines go into a file of this run's own, created beside
// the target under a unique name, which only commit() renames over the target, so a government
// program never reads half a file. Any failure, and a file dropped before commit(), removes that
// file and the lock, and leaves the target as it was. Lines are counted per record type for the
// count records. Messages name the target.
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
    QString temporaryPath() const { return temporary_; }
    static QString lockPath(const QString& target) { return target + QStringLiteral(".lock"); }
    // What the user should hear besides the outcome: the lock of a run that did not end, taken
    // over; empty otherwise.
    QString notice() const { return notice_; }

private:
    void lock();
    void discard();

    QString target_;
    QString temporary_;
    LastLine last_;
    std::unique_ptr<QLockFile> lock_;
    TextFile file_;
    QString notice_;
    QHash<QString, int> counts_;
    int lines_ = 0;
    bool committed_ = false;
};

}  // namespace kardo
