#pragma once

#include "frame/C_DetailGrid5.h"

namespace kardo::ui {
class DBComboBox;
class DBEdit;
class DBMemo;
}
class TF_ApuracaoICMSInserirCadHistorico;

// The record editor of one additional-information row of an ICMS entry: the current row of the
// entry editor's Q_Adicional. It lives for one action.
class TF_ApuracaoICMSInserirInfoAdicional : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoICMSInserirInfoAdicional(TF_ApuracaoICMSInserirCadHistorico* owner);
    ~TF_ApuracaoICMSInserirInfoAdicional() override;

    kardo::ui::DBEdit* edtDocumentoArrecadacao;
    kardo::ui::DBEdit* edtNumeroProcesso;
    kardo::ui::DBComboBox* cmbOrigemProcesso;
    kardo::ui::DBEdit* edtDescricao;
    kardo::ui::DBMemo* memoDescricaoComplementar;

    void Novo() override;
    // The checks, then the entry when it is still being inserted or edited, then the row.
    void B_GravaClick() override;

private:
    TF_ApuracaoICMSInserirCadHistorico* lancamento_;
};

extern TF_ApuracaoICMSInserirInfoAdicional* F_ApuracaoICMSInserirInfoAdicional;
