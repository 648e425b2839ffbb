#pragma once

#include "frame/C_DetailGrid5.h"

class QGroupBox;
namespace kardo::ui {
class DataGrid;
class DataSource;
class DBEdit;
class SpeedButton;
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

    // The row's code, its search button and its description, on one line under the toolbar.
    void CriaLinhaCodigo(const QString& rotulo, const QString& campoCodigo, const QString& campoDescricao,
                         kardo::ui::DBEdit*& codigo, kardo::ui::SpeedButton*& pesquisa, kardo::ui::DBEdit*& descricao);
    // A group with a read-only grid of the row's child list and its include and remove buttons.
    QGroupBox* CriaGrupoGrade(const QString& titulo, kardo::ui::DataGrid*& grade, kardo::ui::SpeedButton*& inclui,
                              const QString& dicaInclui, kardo::ui::SpeedButton*& exclui, const QString& dicaExclui);

    void Grava() override;
    void Cancela() override;
    void ExcluiRegistro(kardo::db::Query& Table, bool Pergunta, int Retorno) override;
    void FormClose(bool& CanClose) override;
};
