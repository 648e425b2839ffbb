#pragma once

#include "frame/C_Filter5.h"

class QTableWidget;

// Which block K registers each option of the assessment's block K choice writes: a fixed
// table, shown from the information button of the assessment window.
class TF_ApuracaoIcmsIPIDetalheBlocoK : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalheBlocoK(QWidget* owner = nullptr);

    QTableWidget* grdRegistros;
};

extern TF_ApuracaoIcmsIPIDetalheBlocoK* F_ApuracaoIcmsIPIDetalheBlocoK;
