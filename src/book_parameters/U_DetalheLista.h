#pragma once

#include "frame/C_DetailGrid5.h"

namespace kardo::ui {
class DataSource;
}

// The record editor of one row of a parameter set's list. The row waits with its list until the
// set is saved: saving posts it into the list, deleting removes it from the list, and closing
// asks only about the row on view.
class TF_DetalheLista : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_DetalheLista(QWidget* owner = nullptr);

    // The editor's controls show the row of the list it is opened on.
    kardo::ui::DataSource* DS_Linha;

    void NovoRegistro(kardo::db::Query& Table) override;
    void AlteraRegistro(kardo::db::Query& Table) override;

    void Grava() override;
    void Cancela() override;
    void ExcluiRegistro(kardo::db::Query& Table, bool Pergunta, int Retorno) override;
    void FormClose(bool& CanClose) override;
};
