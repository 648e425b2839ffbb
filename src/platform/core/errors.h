#pragma once

#include <QString>
#include <stdexcept>

namespace kardo {

// Every failure the system reports is one of these: a message in the system's own words.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// The silent stop of a handler: the error window never shows it.
class Abort : public Error {
public:
    Abort();
};

[[noreturn]] void abortSilently();

}  // namespace kardo
