#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <exception>
#include <functional>
#include <vector>

namespace kardo::ui {

// The per-module application object: owns the module's long-lived objects and holds the
// exception handler that every event handler's failure goes to (Qt carries no exception
// through its event loop).
class ModuleApplication {
public:
    static ModuleApplication& instance();

    QObject* root() { return root_; }  // owner of the module's shared objects
    // Top-level windows owned by the application object (a widget's parent must be a widget).
    void ownWindow(QWidget* window);
    void createHandle();  // the module's window handle; the host owns the QApplication
    void destroy();  // frees the root and what it still owns

    using ExceptionHandler = std::function<void(const std::exception&)>;
    void setExceptionHandler(ExceptionHandler h) { handler_ = std::move(h); }
    bool hasExceptionHandler() const { return bool(handler_); }

    // Hands the exception in flight to the handler; the silent abort is never shown.
    void handleCurrentException();

    QString exeDirectory() const;  // directory of the host's executable

private:
    ModuleApplication() = default;
    QObject* root_ = nullptr;
    std::vector<QPointer<QWidget>> windows_;
    ExceptionHandler handler_;
};

// Runs a handler; whatever it throws goes to the module's exception handler.
template <typename F>
void guard(F&& handler)
{
    try {
        handler();
    } catch (...) {
        ModuleApplication::instance().handleCurrentException();
    }
}

// Wraps a handler for connecting to a Qt signal.
template <typename F>
auto guarded(F handler)
{
    return [handler](auto&&... args) { guard([&] { handler(std::forward<decltype(args)>(args)...); }); };
}

}  // namespace kardo::ui
