#include "platform/textfile/return_file.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <exception>

namespace kardo {

ReturnFile::ReturnFile(const QString& target, LastLine last)
    : target_(target), last_(last)
{
    file_.open(temporaryPath());
}

ReturnFile::~ReturnFile()
{
    if (!committed_) discard();
}

void ReturnFile::discard()
{
    try {
        file_.close();
    } catch (const std::exception&) {
        // the close removed it already
    }
    if (QFileInfo(temporaryPath()).isFile()) QFile::remove(temporaryPath());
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
    const QByteArray from = QFile::encodeName(temporaryPath());
    const QByteArray to = QFile::encodeName(target_);
    // Over the target in one step: a reader sees the old file or the whole new one.
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int erro = errno;
        discard();
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(target_, TextFile::reason(erro)));
    }
    committed_ = true;
}

}  // namespace kardo
