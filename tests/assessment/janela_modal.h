#pragma once

#include "platform/ui/application.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kardo::test {

// Runs the steps once the modal loop that the next call opens is running: a window's load
// lets pending events through while it is shown, and the steps wait until it is done. A modal
// window the steps left open is hidden, so a failing test never hangs.
inline void enquantoModal(const std::function<void()>& passos)
{
    QTimer::singleShot(0, [passos] {
        if (QThread::currentThread()->loopLevel() < 1) {
            enquantoModal(passos);
            return;
        }
        ui::guard(passos);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal()) {
                ADD_FAILURE() << "modal window left open: " << w->objectName().toStdString();
                w->hide();
            }
    });
}

}  // namespace kardo::test
