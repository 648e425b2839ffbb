#pragma once

#include <QWidget>

class QKeyEvent;
class QVBoxLayout;

namespace kardo::ui {
class SpeedButton;
class ToolBarPanel;
}

// The small modal OK/cancel dialog. It opens where it was designed, not centred.
class TFilter5 : public QWidget {
    Q_OBJECT
public:
    enum { mrNone = 0, mrOk = 1, mrCancel = 2 };

    explicit TFilter5(QWidget* parent = nullptr);

    kardo::ui::ToolBarPanel* Panel_ToolBar;
    kardo::ui::SpeedButton* SpeedButton2;  // "&OK"
    kardo::ui::SpeedButton* SpeedButton1;  // "&Cancela"

    int ModalResult = mrNone;
    // Shows the dialog modally; the answer is ModalResult (mrCancel when closed otherwise).
    int ShowModal();

    // The dialog's controls go here, under the toolbar panel.
    QVBoxLayout* bodyLayout() const { return body_; }

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    virtual bool FormKeyPress(QKeyEvent* key);  // true when the key was consumed

private:
    QVBoxLayout* body_;
};
