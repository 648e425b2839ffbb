#include "platform/textfile/text_file.h"

#include "platform/core/errors.h"

#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>
#include <exception>
#include <unistd.h>

namespace kardo {

namespace {

// The system's reason, in the module's language (the toolkit's own text is English).
QString motivo(int erro)
{
    switch (erro) {
    case ENOSPC: return QStringLiteral("não há espaço livre no disco");
    case EDQUOT: return QStringLiteral("a cota de disco do usuário foi excedida");
    case EACCES:
    case EPERM: return QStringLiteral("permissão negada");
    case EROFS: return QStringLiteral("o disco ou a pasta só permite leitura");
    case EFBIG: return QStringLiteral("o arquivo excede o tamanho máximo permitido");
    case ENOENT: return QStringLiteral("a pasta não existe");
    case EEXIST: return QStringLiteral("o arquivo já existe");
    case ENOTDIR: return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR: return QStringLiteral("o caminho é uma pasta");
    case ENAMETOOLONG: return QStringLiteral("o nome do arquivo é longo demais");
    case EIO: return QStringLiteral("erro de leitura ou gravação no dispositivo");
    case EMFILE:
    case ENFILE: return QStringLiteral("há arquivos abertos demais");
    default: return QStringLiteral("erro %1 do sistema").arg(erro);
    }
}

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

// The text's bytes at the end of out: one byte per character, '?' for one outside the code page.
void appendWindows1252(QByteArray& out, const QString& text)
{
    const qsizetype n = text.size();
    const qsizetype inicio = out.size();
    out.resize(inicio + n);
    char* p = out.data() + inicio;
    const char16_t* c = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype gravados = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i];
        if (u < 0x80) {
            p[gravados++] = char(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(c[i + 1])) {
            // One character outside the code page, whatever its two halves.
            p[gravados++] = '?';
            ++i;
        } else {
            p[gravados++] = QChar::isSurrogate(u) ? '?' : encodeCp1252(u);
        }
    }
    out.resize(inicio + gravados);
}

// The UTF-8 text's characters at the end of out, as appendWindows1252 writes them; false, and
// out as it was, for a text that is not valid UTF-8.
bool appendUtf8AsWindows1252(QByteArray& out, QByteArrayView text)
{
    const qsizetype inicio = out.size();
    out.resize(inicio + text.size());
    char* p = out.data() + inicio;
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    qsizetype gravados = 0;
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            p[gravados++] = char(c);
            ++i;
            continue;
        }
        // The sequence's length and first bits; overlong forms, surrogates and values beyond
        // U+10FFFF are not UTF-8.
        const int tamanho = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (tamanho == 0 || c > 0xF4 || i + tamanho > n) {
            out.resize(inicio);
            return false;
        }
        char32_t u = c & (0x7F >> tamanho);
        for (int k = 1; k < tamanho; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) {
                out.resize(inicio);
                return false;
            }
            u = (u << 6) | (b[i + k] & 0x3F);
        }
        if ((tamanho == 3 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) || (tamanho == 4 && (u < 0x10000 || u > 0x10FFFF))) {
            out.resize(inicio);
            return false;
        }
        p[gravados++] = u > 0xFFFF ? '?' : encodeCp1252(char16_t(u));
        i += tamanho;
    }
    out.resize(inicio + gravados);
    return true;
}

}  // namespace

QString TextFile::reason(int error) { return motivo(error); }

Error TextFile::cannotOpen(const QString& name, int error)
{
    return Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\" para gravação: %2.").arg(name, motivo(error)));
}

QByteArray TextFile::toWindows1252(const QString& text)
{
    QByteArray out;
    appendWindows1252(out, text);
    return out;
}

TextFile::TextFile(const QString& path, Mode mode)
{
    open(path, mode);
}

TextFile::~TextFile()
{
    if (!file_.isOpen()) return;
    if (std::uncaught_exceptions() > unwinding_) {
        discard();  // the writer failed: half a file is worth nothing
        return;
    }
    try {
        close();
    } catch (const std::exception& e) {
        qCritical("%s", e.what());  // close() has removed a new file already
    }
}

void TextFile::open(const QString& path, Mode mode, const QString& shownAs)
{
    close();
    file_.setFileName(path);
    shown_ = shownAs.isEmpty() ? path : shownAs;
    QIODevice::OpenMode flags = QIODevice::WriteOnly | QIODevice::Unbuffered;
    switch (mode) {
    case Mode::Rewrite: flags |= QIODevice::Truncate; break;
    case Mode::Append: flags |= QIODevice::Append; break;
    case Mode::New: flags |= QIODevice::NewOnly; break;
    }
    errno = 0;
    if (!file_.open(flags)) throw cannotOpen(shown_, errno);
    created_ = mode != Mode::Append;
    unwinding_ = std::uncaught_exceptions();
    buffer_.reserve(kBufferSize);
}

void TextFile::discard()
{
    const QString path = file_.fileName();
    buffer_.clear();
    file_.close();
    // Only a regular file of our own making; a device such as /dev/null stays.
    if (created_ && QFileInfo(path).isFile()) QFile::remove(path);
    created_ = false;
}

void TextFile::fail(const QString& action, int error)
{
    discard();
    throw Error(QStringLiteral("Erro ao %1 o arquivo \"%2\": %3.").arg(action, shown_, motivo(error)));
}

void TextFile::requireOpen() const
{
    if (!file_.isOpen())
        throw Error(QStringLiteral("Arquivo \"%1\" não está aberto para gravação!").arg(shown_));
}

void TextFile::write(const QString& text)
{
    requireOpen();
    appendWindows1252(buffer_, text);
    if (buffer_.size() >= kBufferSize) writeOut();
}

void TextFile::writeLine(const QString& text)
{
    requireOpen();
    appendWindows1252(buffer_, text);
    buffer_ += "\r\n";
    if (buffer_.size() >= kBufferSize) writeOut();
}

void TextFile::writeLineUtf8(QByteArrayView text)
{
    requireOpen();
    if (!appendUtf8AsWindows1252(buffer_, text)) appendWindows1252(buffer_, QString::fromUtf8(text));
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
    // Straight to the descriptor, so the system's reason of a failure is at hand.
    const int fd = file_.handle();
    const char* data = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(QStringLiteral("gravar"), n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    buffer_.resize(0);  // keeps the block's room
}

void TextFile::close()
{
    if (!file_.isOpen()) return;
    writeOut();
    const int fd = file_.handle();
    // Delayed write errors (a full disk behind a cache, a network share) surface here.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) fail(QStringLiteral("gravar"), errno);
    file_.close();
    created_ = false;
}

}  // namespace kardo
