/*
 * Provides a modal dialog whose two buttons store the answer in ModalResult and close the window,
 * while ShowModal resets, waits and returns that answer. A KeyPreview passes key presses to
 * FormKeyPress before the focused control gets them, so that Enter moves the focus.
 */
#include "frame/C_Filter5.h"

#include "frame/C_Global_Form5.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace ui = kardo::ui;

TFilter5::TFilter5(QWidget* parent) : QWidget(parent, Qt::Window | Qt::Dialog)
{
    setObjectName(QStringLiteral("Filter5"));
    setWindowTitle(QStringLiteral("Filter5"));
    body_ = ui::ToolBarPanel::layOutWindow(this, Panel_ToolBar);
    Panel_ToolBar->setButtonSize(QSize(67, 25));
    SpeedButton2 = Panel_ToolBar->addButton(QStringLiteral("SpeedButton2"), QStringLiteral("&OK"), {});
    SpeedButton1 = Panel_ToolBar->addButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"), {});

    connect(SpeedButton2, &QToolButton::clicked, this, ui::guarded([this](bool) { SpeedButton2Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guarded([this](bool) { SpeedButton1Click(); }));
    // The window becomes the preview's parent and deletes it.
    new kardo::KeyPreview(this, [this](QKeyEvent* k) {
        bool consumido = false;
        ui::guard([&] { consumido = FormKeyPress(k); });
        return consumido;
    });
}

int TFilter5::ShowModal()
{
    ModalResult = mrNone;
    ui::showModal(this);
    // Closing by the title bar sets no answer, so mrNone becomes mrCancel.
    if (ModalResult == mrNone) ModalResult = mrCancel;
    return ModalResult;
}

void TFilter5::SpeedButton2Click()
{
    // Leaving the focused control lets it store pending text before the caller reads the answer.
    if (QWidget* w = focusWidget()) w->clearFocus();
    ModalResult = mrOk;
    close();
}

void TFilter5::SpeedButton1Click()
{
    if (QWidget* w = focusWidget()) w->clearFocus();
    ModalResult = mrCancel;
    close();
}

bool TFilter5::FormKeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // With no focused control there is nowhere to move from, so the key passes on.
    if (!QApplication::focusWidget()) return false;
    try {
        return kardo::RegraEnter(this, false);
    } catch (...) {
        // An error while moving the focus is ignored.
        return true;
    }
}
