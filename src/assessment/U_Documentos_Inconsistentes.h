#pragma once

#include "frame/C_Print_Form5.h"

#include <QDateTime>
#include <QVariant>

namespace kardo::db {
class Query;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
}

// The documents of a period that the fiscal-inconsistency report of the database lists for the
// ICMS/IPI books, read only. The company and the period are those of the assessment list's
// current row, read when the window is shown.
class TF_Documentos_Inconsistentes : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_Documentos_Inconsistentes(QWidget* owner = nullptr);

    kardo::db::Query* Q_DocumentosInconsistentes;
    kardo::ui::DataSource* DS_DocumentosInconsistentes;
    kardo::ui::DataGrid* DBTVDocInconsistentes;

    void FormShow() override;
};

extern TF_Documentos_Inconsistentes* F_Documentos_Inconsistentes;
