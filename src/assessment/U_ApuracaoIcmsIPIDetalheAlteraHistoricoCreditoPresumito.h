#pragma once

#include "frame/C_DetailGrid5.h"

class QLabel;
class QLineEdit;

namespace kardo::ui {
class SpeedButton;
}

// The bulk change of the presumed-credit codes of the items listed under the scratch key 99:
// a record editor without a dataset whose save writes the three codes to the item tables of
// the kind in V_TipoNota ("E" inbound, "S" outbound).
class TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito(QWidget* owner = nullptr);

    QLineEdit* Edt_CodigoAjuste;
    QLineEdit* Edt_CodigoAjusteApuracao;
    QLineEdit* Edt_Historico;
    kardo::ui::SpeedButton* Spb_Historico;
    QLabel* Lbl_Historico;

    QString V_TipoNota;

    void FormShow() override;
    void FormClose(bool& CanClose) override;
    void B_GravaClick() override;
    virtual void Spb_HistoricoClick();
    // Leaving the history edit: an unknown code is refused and the focus stays.
    virtual void Edt_HistoricoExit();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

extern TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito* F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito;
