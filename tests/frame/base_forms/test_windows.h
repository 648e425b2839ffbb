#pragma once

#include "frame/C_DetailGrid5.h"
#include "frame/C_EntryGrid5.h"

class QWidget;

namespace kardo::db {
class Database;
}
namespace kardo::ui {
class DataGrid;
class DBEdit;
}

// A small register of test items ("teste_item", with child rows in "teste_item_filho") listed by
// a browse list and edited by a record editor, both on the bases as a module window uses them.

class TF_EditorTeste : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_EditorTeste(QWidget* owner, kardo::ui::DataSource* fonte);

    kardo::ui::DBEdit* edtId;
    kardo::ui::DBEdit* edtDescricao;
    kardo::ui::DataGrid* cxGridItens;  // the rows being edited, as a detail grid
};

class TF_ListaTeste : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_ListaTeste(QWidget* owner = nullptr);

    kardo::ui::DataGrid* cxGrid1;
    TF_EditorTeste* F_EditorTeste;

    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
};

// Creates the test tables on the database registered as "Data_Base" (when missing), with rows
// 1 "Um", 2 "Dois" and 3 "Três" (row 2 has a child row, so it cannot be deleted).
void CriaTabelasTeste(kardo::db::Database& banco);
// The list window over those tables; the screen is "TESTE" (pkg_kardo.set_tela).
QWidget* CriaJanelaTesteLista(kardo::db::Database& banco, QWidget* owner = nullptr);
