#include "platform/core/errors.h"

namespace kardo {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

Abort::Abort() : Error(QStringLiteral("Operation aborted")) {}

void abortSilently() { throw Abort(); }

}  // namespace kardo
