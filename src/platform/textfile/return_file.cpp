#include "platform/textfile/return_file.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <exception>

namespace kardo {

namespace {

// A lock on another computer older than this is taken for one of a run that did not end.
constexpr int kLongestRunMs = 2 * 60 * 60 * 1000;

// Eight letters and digits: the run's own name beside the target. From the system's source, so
// that processes started alike (or forked) do not draw the same name.
QString uniqueSuffix()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    quint64 n = QRandomGenerator::system()->generate64();
    QString s;
    for (int i = 0; i < 8; ++i, n /= 36) s += QLatin1Char(kChars[n % 36]);
    return s;
}

QString onComputer(const QString& host)
{
    return host.isEmpty() ? QString() : QStringLiteral(" (computador %1)").arg(host);
}

}  // namespace

ReturnFile::ReturnFile(const QString& target, LastLine last)
    : target_(target), last_(last)
{
    lock();
    // Created here, never an existing file: two runs cannot write into one file.
    temporary_ = QStringLiteral("%1.%2.tmp").arg(target_, uniqueSuffix());
    file_.open(temporary_, TextFile::Mode::New, target_);
}

ReturnFile::~ReturnFile()
{
    if (!committed_) discard();
}

void ReturnFile::lock()
{
    lock_ = std::make_unique<QLockFile>(lockPath(target_));
    lock_->setStaleLockTime(kLongestRunMs);
    qint64 pid = 0;
    QString host, app;
    const bool left = lock_->getLockInfo(&pid, &host, &app);
    errno = 0;
    if (lock_->tryLock(0)) {
        if (left)
            notice_ = QStringLiteral("A geração anterior do arquivo \"%1\"%2 não terminou; a trava que ela deixou foi "
                                     "retirada por esta geração.")
                          .arg(target_, onComputer(host));
        return;
    }
    const int erro = errno;
    switch (lock_->error()) {
    case QLockFile::LockFailedError:
        host.clear();
        lock_->getLockInfo(&pid, &host, &app);
        throw Error(QStringLiteral("O arquivo \"%1\" está sendo gravado por outra geração%2. Aguarde o término dela "
                                   "ou escolha outro arquivo.")
                        .arg(target_, onComputer(host)));
    case QLockFile::PermissionError: throw TextFile::cannotOpen(target_, erro ? erro : EACCES);
    default: throw TextFile::cannotOpen(target_, erro ? erro : EIO);
    }
}

void ReturnFile::discard()
{
    try {
        file_.close();
    } catch (const std::exception&) {
        // the close removed it already
    }
    if (QFileInfo(temporary_).isFile()) QFile::remove(temporary_);
    lock_->unlock();
}

void ReturnFile::writeLine(const QString& record, const QString& text)
{
    if (last_ == LastLine::Open) {
        if (lines_ > 0) file_.write(QStringLiteral("\r\n"));
        file_.write(text);
    } else {
        file_.writeLine(text);
    }
    countLine(record);
}

void ReturnFile::countLine(const QString& record)
{
    ++counts_[record];
    ++lines_;
}

void ReturnFile::commit()
{
    try {
        file_.close();
    } catch (const std::exception&) {
        discard();
        throw;
    }
    const QByteArray from = QFile::encodeName(temporary_);
    const QByteArray to = QFile::encodeName(target_);
    // Over the target in one step: a reader sees the old file or the whole new one.
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int erro = errno;
        discard();
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(target_, TextFile::reason(erro)));
    }
    committed_ = true;
    lock_->unlock();
}

}  // namespace kardo
