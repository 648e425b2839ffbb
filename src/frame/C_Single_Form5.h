#pragma once

#include "frame/C_Global_Form5.h"

class QAction;
class QKeyEvent;
class QMenu;

namespace kardo::ui {
class SpeedButton;
}

// The simple window: an exit button and menu item, and Enter moving on to the next control
// outside grids and memos. Handlers are virtual; a derived window's creation work goes into its
// constructor, after the base's FormCreate has run.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    kardo::ui::SpeedButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    virtual bool FormKeyPress(QKeyEvent* key);  // true when the key was consumed
    virtual void B_SairClick();
    void Sair1Click();

protected:
    void showEvent(QShowEvent* e) override;
};
