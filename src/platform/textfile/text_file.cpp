#include "platform/textfile/text_file.h"

#include "platform/core/errors.h"

namespace kardo {

namespace {

// EFD files reach a million lines: gather the text and hand it to the system in large blocks.
constexpr qsizetype kBufferSize = 64 * 1024;

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return char(0x80 + i);
    return '?';
}

}  // namespace

QByteArray TextFile::toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            // One character outside the code page, whatever its two halves.
            out += '?';
            ++i;
        } else if (c.isSurrogate()) {
            out += '?';
        } else {
            out += encodeCp1252(c.unicode());
        }
    }
    return out;
}

TextFile::TextFile(const QString& path, Mode mode)
{
    open(path, mode);
}

TextFile::~TextFile()
{
    try {
        close();
    } catch (...) {
        // A destructor cannot report; callers that care call close() themselves.
    }
}

void TextFile::open(const QString& path, Mode mode)
{
    close();
    file_.setFileName(path);
    QIODevice::OpenMode flags = QIODevice::WriteOnly | QIODevice::Unbuffered;
    flags |= mode == Mode::Append ? QIODevice::Append : QIODevice::Truncate;
    if (!file_.open(flags))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\" para gravação: %2")
                        .arg(path, file_.errorString()));
    buffer_.reserve(kBufferSize);
}

void TextFile::requireOpen() const
{
    if (!file_.isOpen())
        throw Error(QStringLiteral("Arquivo \"%1\" não está aberto para gravação!").arg(file_.fileName()));
}

void TextFile::write(const QString& text)
{
    requireOpen();
    buffer_ += toWindows1252(text);
    if (buffer_.size() >= kBufferSize) writeOut();
}

void TextFile::writeLine(const QString& text)
{
    requireOpen();
    buffer_ += toWindows1252(text);
    buffer_ += "\r\n";
    if (buffer_.size() >= kBufferSize) writeOut();
}

void TextFile::flush()
{
    requireOpen();
    writeOut();
}

void TextFile::writeOut()
{
    if (buffer_.isEmpty()) return;
    const qint64 written = file_.write(buffer_);
    const bool ok = written == buffer_.size();
    // What could not be written is lost either way; never retry it from the destructor.
    buffer_.clear();
    if (!ok)
        throw Error(QStringLiteral("Erro ao gravar o arquivo \"%1\": %2").arg(file_.fileName(), file_.errorString()));
}

void TextFile::close()
{
    if (!file_.isOpen()) return;
    try {
        writeOut();
    } catch (...) {
        file_.close();
        throw;
    }
    file_.unsetError();
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Erro ao fechar o arquivo \"%1\": %2").arg(file_.fileName(), file_.errorString()));
}

}  // namespace kardo
