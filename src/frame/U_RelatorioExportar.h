#pragma once

#include "frame/C_Consult_Form5.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TF_Print_Form5;

namespace kardo::db {
class Query;
}
namespace kardo::report {
class Report;
}

// Exports a query to a workbook or a report to PDF, at a path the user gives.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* Label1;  // "Caminho"
    QLineEdit* caminho;
    QToolButton* b_arquivo;
    QLabel* Label2;  // "Formato"
    QComboBox* cxComboFormaExportar;

    // Set by the creator.
    kardo::db::Query* Q_Registro = nullptr;
    kardo::report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;  // not used here

    // The print form whose exports the window runs; lives as long as the window.
    TF_Print_Form5* F_Print_Form5;

    void FormShow() override;
    void b_arquivoClick();
    void B_LocalizaClick() override;
};
