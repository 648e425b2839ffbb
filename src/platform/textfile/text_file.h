#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include "platform/core/errors.h"

#include <QFile>
#include <QString>

namespace kardo {

// An output text file of the government layouts: Windows-1252, CR LF line ends, buffered.
// A character the code page lacks is written as "?". Failures raise kardo::Error naming the file
// and the system's reason in Portuguese, at the write, flush or close that failed; a file opened
// anew (Rewrite, New) is then removed, so no truncated file is left for a government program.
class TextFile {
public:
    // New: created here, refused when a file of that name exists.
    enum class Mode { Rewrite, Append, New };

    TextFile() = default;
    explicit TextFile(const QString& path, Mode mode = Mode::Rewrite);
    // A file still open here was not closed by its writer: while an error unwinds, a new file is
    // removed; otherwise it is closed, and a failure removes a new file and is logged.
    ~TextFile();

    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // shownAs: the name the messages give, when it is not the path (a file written under a
    // temporary name for its target).
    void open(const QString& path, Mode mode = Mode::Rewrite, const QString& shownAs = {});
    bool isOpen() const { return file_.isOpen(); }
    QString fileName() const { return file_.fileName(); }

    void write(const QString& text);
    void writeLine(const QString& text = {});
    // The line given as UTF-8, written as writeLine writes its characters.
    void writeLineUtf8(QByteArrayView text);
    void flush();
    void close();

    static QByteArray toWindows1252(const QString& text);
    // The system's reason of an errno value, in Portuguese ("não há espaço livre no disco").
    static QString reason(int error);
    // The failure to open the named file for writing, for the errno value.
    static Error cannotOpen(const QString& name, int error);

private:
    void requireOpen() const;
    void writeOut();
    // Closes without writing what is buffered, removes a new file, and raises the failure.
    [[noreturn]] void fail(const QString& action, int error);
    void discard();

    QFile file_;
    QString shown_;  // the name in the messages
    QByteArray buffer_;
    bool created_ = false;  // opened anew: a failure removes it
    int unwinding_ = 0;     // exceptions in flight when the file was opened
};

}  // namespace kardo
