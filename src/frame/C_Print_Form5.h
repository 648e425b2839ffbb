#pragma once

#include "platform/grid_export/export_table.h"

#include <QWidget>
#include <memory>

class QPrintDialog;
class QPrinter;

namespace kardo::db {
class Query;
}
namespace kardo::i18n {
class LangComponent;
}
namespace kardo::report {
class Report;
}
namespace kardo::ui {
class SpeedButton;
class ToolBarPanel;
}  // namespace kardo::ui

// The base of every print and export window: a preview button and a print button whose clicks
// are guarded against a second click while one runs, the preview, and the exports of a query
// to a workbook and of a report to PDF.
//
// A derived window overrides B_VisualizaClick and/or B_ImprimeClick (calling the base first),
// sets their captions and visibility; the guard runs them.
class TF_Print_Form5 : public QWidget {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    kardo::ui::ToolBarPanel* Panel_ToolBar;
    kardo::ui::SpeedButton* B_Visualiza;
    kardo::ui::SpeedButton* B_Imprime;
    kardo::ui::SpeedButton* B_Exportar;
    kardo::ui::SpeedButton* B_Envia;
    kardo::ui::SpeedButton* B_Sair;
    QWidget* ToolButton1;
    QPrintDialog* PrintDialog1;
    kardo::i18n::LangComponent* siLang_F_Print_Form5;

    // Empty here; derived windows call them first.
    virtual void FormShow();
    virtual void B_VisualizaClick();
    virtual void B_ImprimeClick();
    void B_SairClick();

    // The guards of the two buttons, given the clicked button.
    void ExecutaEventoVisualizaFilho(QObject* Sender);
    void ExecutaEventoImprimeFilho(QObject* Sender);
    bool botaoClicado() const { return BotaoClicado; }

    // Shows the report in the preview window, released afterwards, also after an error.
    void Preview(QObject* Sender, kardo::report::Report* report);
    // The report-export window over the query and the report, modal, released afterwards.
    void exportar_relatorio(kardo::db::Query* Q_Registro, kardo::report::Report* ppRelatorio, int NumeroTotalColunas);
    // The query's rows into a workbook; any failure ends in one message.
    void exportar_excel2(kardo::db::Query* Q_Registro, const QString& caminho);
    // The report into a PDF file, asking before overwriting one.
    void exportar_pdf(kardo::report::Report* ppRelatorio, const QString& caminho);
    // Opens the workbook in the desktop's spreadsheet application.
    void AbrePlanilha(const QString& arquivo);

protected:
    void showEvent(QShowEvent* e) override;
    // A body under the toolbar that takes the height the form's stretch had; its layout is a
    // QVBoxLayout with the given margins. A body that scrolls does not widen the window beyond
    // the size it is given.
    QWidget* CriaCorpo(const QMargins& margens = QMargins(8, 6, 8, 6), bool rolavel = false);

private:
    void ExecutaGuardado(void (TF_Print_Form5::*handler)());
    bool FormKeyPress(int key);

    bool BotaoClicado = false;
    bool centrado_ = false;
    std::unique_ptr<QPrinter> printer_;
    // Outside the window's children, so the translation component leaves Qt's own texts alone.
    std::unique_ptr<QPrintDialog> printDialog_;
};

namespace kardo {

// The rows of a query as they go into the exported workbook, from its first row: a header of
// the field names, then numbers as numbers, dates as dates, every other field as its text.
grid_export::ExportTable TabelaDaConsulta(db::Query& query);

}  // namespace kardo
