#pragma once

#include "frame/C_Single_Form5.h"
#include "platform/db/query.h"
#include "platform/ui/data_source.h"

#include <memory>

class QPrinter;

namespace kardo::ui {
class DataGrid;
}
namespace kardo::report {
class Label;
class Report;
}  // namespace kardo::report

namespace kardo {

// Lists the accounting-posting inconsistencies that the server recorded for this session.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    ui::SpeedButton* B_Imprime;
    db::Query Q_Inconsistencia;
    ui::DataSource DS_Inconsistencia{&Q_Inconsistencia, nullptr};
    ui::DataGrid* cxGrid1;

    // The printed list over DS_Inconsistencia.
    report::Report* Relatorio;
    report::Label* pplbEmpresa;
    report::Label* pplbPeriodo;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // What B_Imprime prints on.
    QPrinter* printer() const { return printer_.get(); }

    void B_ImprimeClick();

private:
    void CriaJanela();
    void CriaGrid();
    void CriaRelatorio();

    std::unique_ptr<QPrinter> printer_;
};

}  // namespace kardo
