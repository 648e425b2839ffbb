#pragma once

#include "frame/C_Single_Form5.h"

#include <memory>

class QPrintDialog;
class QPrinter;

namespace kardo::ui {
class DataGrid;
}

// The consult window: search, detail, print and chart buttons and title-click sorting. Only
// B_Localiza has a base handler; derived windows bind the others.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QWidget* ToolButton1;
    kardo::ui::SpeedButton* B_Localiza;
    kardo::ui::SpeedButton* b_detalhe;
    kardo::ui::SpeedButton* b_imprime;
    kardo::ui::SpeedButton* b_grafico;  // hidden
    QPrintDialog* PrintDialog1;

    // Takes the focus off the active control; derived windows then search.
    virtual void B_LocalizaClick();
    virtual void CliqueTitulo(kardo::ui::DataGrid* grid, int column);

private:
    std::unique_ptr<QPrinter> printer_;
};
