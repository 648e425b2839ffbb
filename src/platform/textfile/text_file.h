#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kardo {

// An output text file of the government layouts: Windows-1252, CR LF line ends, buffered.
// A character the code page lacks is written as "?". Failures raise kardo::Error naming the file.
class TextFile {
public:
    enum class Mode { Rewrite, Append };

    TextFile() = default;
    explicit TextFile(const QString& path, Mode mode = Mode::Rewrite);
    ~TextFile();  // closes quietly; call close() to learn of a failed write

    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void open(const QString& path, Mode mode = Mode::Rewrite);
    bool isOpen() const { return file_.isOpen(); }
    QString fileName() const { return file_.fileName(); }

    void write(const QString& text);
    void writeLine(const QString& text = {});
    void flush();
    void close();

    static QByteArray toWindows1252(const QString& text);

private:
    void requireOpen() const;
    void writeOut();

    QFile file_;
    QByteArray buffer_;
};

}  // namespace kardo
