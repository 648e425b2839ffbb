#pragma once

#include "frame/C_DetailGrid5.h"

namespace kardo::db {
class Query;
}
namespace kardo::ui {
class DataSource;
class DBEdit;
class SpeedButton;
}

// The editor of one annex III row of the DIEF window: a revenue code of the state's list, the
// ICMS due for it, the refund or compensation and the total. It edits the window's annex III
// query; a revenue code once per assessment, and only a code of the list.
class TF_ExportarDIEFDetImpostosDevidos : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ExportarDIEFDetImpostosDevidos(QWidget* owner = nullptr);

    kardo::ui::DBEdit* cxdbReferencia;
    kardo::ui::DBEdit* dbeReceita;
    kardo::ui::SpeedButton* btnBuscaReceita;
    kardo::ui::DBEdit* dbtReceita;
    kardo::ui::DBEdit* dbeValor;
    kardo::ui::DBEdit* dbeRessarcimento;
    kardo::ui::DBEdit* cxDBLabel1;

    void FormShow() override;
    void btnBuscaReceitaClick();
    void dbeReceitaExit();
    void B_GravaClick() override;
    // The duplicate check and the lookup of the code; refuses a code used or unknown.
    void ValidaReceita();
    // The total as the value fields are left; a refund above the value is refused there.
    void CalculaTotal();
    // VALOR_TOTAL of the row: VALOR minus RESSARCIMENTO, an empty value counting as 0. A total
    // below zero is not taken: false, the row as it was.
    static bool TotalDaLinha(kardo::db::Query& linha);
    // The refusal of a refund above the value.
    static const QString TotalNegativo;

private:
    kardo::ui::DataSource* fonte_;  // over the row being edited
};
