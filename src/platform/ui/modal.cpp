#include "platform/ui/modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace kardo::ui {

namespace {

class EndOnHide : public QObject {
public:
    explicit EndOnHide(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Minimising sends a spontaneous hide: the window is still open.
        if (e->type() == QEvent::Hide && !e->spontaneous()) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

}  // namespace

void showModal(QWidget* window)
{
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    EndOnHide filter(loop);
    window->installEventFilter(&filter);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    const auto modality = window->windowModality();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    if (window->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard) {
        window->removeEventFilter(&filter);
        window->hide();
        window->setWindowModality(modality);
    }
}

}  // namespace kardo::ui
