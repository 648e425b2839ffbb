#include "platform/ui/application.h"

#include "platform/core/errors.h"
#include "platform/ui/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kardo::ui {

ModuleApplication& ModuleApplication::instance()
{
    static ModuleApplication app;
    if (!app.root_) {
        app.root_ = new QObject;
        app.root_->setObjectName(QStringLiteral("Application"));
    }
    return app;
}

void ModuleApplication::createHandle()
{
    // Qt widgets need the host's QApplication; the module only checks that it is there.
    if (!QCoreApplication::instance())
        throw Error(QStringLiteral("A aplicação hospedeira não criou a QApplication."));
}

void ModuleApplication::ownWindow(QWidget* window) { windows_.emplace_back(window); }

void ModuleApplication::destroy()
{
    for (auto& w : windows_) delete w.data();
    windows_.clear();
    delete root_;
    root_ = nullptr;
    handler_ = nullptr;
}

void ModuleApplication::handleCurrentException()
{
    try {
        throw;
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        if (handler_) {
            try {
                handler_(e);
                return;
            } catch (...) {
                // The handler itself failed; fall back to the plain box below.
            }
        }
        const auto* err = dynamic_cast<const Error*>(&e);
        MessageDlg(err ? err->message() : QString::fromLocal8Bit(e.what()), MsgType::Error, Ok);
    } catch (...) {
        MessageDlg(QStringLiteral("Erro desconhecido."), MsgType::Error, Ok);
    }
}

QString ModuleApplication::exeDirectory() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
}

}  // namespace kardo::ui
