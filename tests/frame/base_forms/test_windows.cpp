/*
 * Builds a list window and a record editor on the shared grid bases, along with the tables they
 * work on. The list owns the query, its update statements and the data source, and the editor
 * binds its controls to that same source, so both follow one current row. The button handlers run
 * the base step first and then pass the list's query to the editor. Creating the list through the
 * factory prepares the tables, then selects the screen, then constructs the window.
 */
#include "frame/base_forms/test_windows.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/toolbar.h"

#include <QFormLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui = kardo::ui;

// The data source comes from the caller, and the two edits and the grid bind to it alike, so the
// grid's current row is the record in the edits. The controls have this window as parent, which
// deletes them with it.
TF_EditorTeste::TF_EditorTeste(QWidget* owner, ui::DataSource* fonte) : TF_DetailGrid5(owner)
{
    setObjectName(QStringLiteral("F_EditorTeste"));
    setWindowTitle(QStringLiteral("Item de teste"));
    auto* campos = new QFormLayout;
    edtId = new ui::DBEdit(this);
    edtId->setObjectName(QStringLiteral("edtId"));
    edtId->setDataSource(fonte);
    edtId->setDataField(QStringLiteral("id"));
    edtDescricao = new ui::DBEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setDataSource(fonte);
    edtDescricao->setDataField(QStringLiteral("descricao"));
    campos->addRow(QStringLiteral("Código"), edtId);
    campos->addRow(QStringLiteral("Descrição"), edtDescricao);
    bodyLayout()->addLayout(campos);
    cxGridItens = new ui::DataGrid(this);
    cxGridItens->setObjectName(QStringLiteral("cxGridItens"));
    cxGridItens->setDataSource(fonte);
    bodyLayout()->addWidget(cxGridItens, 1);
    FirstTabField = edtDescricao;
    resize(420, 300);
}

TF_ListaTeste::TF_ListaTeste(QWidget* owner) : TF_EntryGrid5(owner)
{
    setObjectName(QStringLiteral("F_ListaTeste"));
    setWindowTitle(QStringLiteral("Itens de teste"));
    // To the server the two marker lines are plain comments, so the statement runs as a select
    // ordered by id.
    MainTable->sql().setLines({
        QStringLiteral("SELECT id, descricao, valor"),
        QStringLiteral("  FROM teste_item"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral("ORDER BY id"),
    });
    // The WHERE clause uses the key as it was before the edit. Renumbering row 2 to 5 sets id = 5
    // where id = 2; with the new id in the condition the row would not be found.
    UPD_MainTable->modifySql().setText(QStringLiteral(
        "UPDATE teste_item SET id = :id, descricao = :descricao, valor = :valor WHERE id = :OLD_id"));
    UPD_MainTable->insertSql().setText(
        QStringLiteral("INSERT INTO teste_item (id, descricao, valor) VALUES (:id, :descricao, :valor)"));
    UPD_MainTable->deleteSql().setText(QStringLiteral("DELETE FROM teste_item WHERE id = :OLD_id"));

    cxGrid1 = new ui::DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(DS_MainTable);
    cxGrid1->addColumn(QStringLiteral("id"), QStringLiteral("Código"), 60);
    cxGrid1->addColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 200);
    cxGrid1->addColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 90, {}, QStringLiteral(",0.00"));
    cxGrid1->setReadOnly(true);
    // The title click is handled by the connection to CliqueTitulo below, so the grid's own
    // sorting stays off and a click has one effect.
    cxGrid1->setSortOnTitleClick(false);
    bodyLayout()->addWidget(cxGrid1, 1);
    connect(cxGrid1, &ui::DataGrid::titleClick, this, ui::guarded([this](int c) { CliqueTitulo(cxGrid1, c); }));
    // A double click goes through the button, so it takes the same path as pressing it and does
    // nothing while the button is disabled.
    connect(cxGrid1, &ui::DataGrid::dblClick, B_Altera, &QToolButton::click);
    Grid = cxGrid1;

    // One editor serves the list for its whole life and is deleted with it as its child.
    F_EditorTeste = new TF_EditorTeste(this, DS_MainTable);
    resize(520, 360);
}

// The query is passed by reference, so the editor works on the list's own rows and not on a second
// result set.
void TF_ListaTeste::B_NovoClick()
{
    TF_EntryGrid5::B_NovoClick();
    F_EditorTeste->NovoRegistro(*MainTable);
}

void TF_ListaTeste::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    F_EditorTeste->AlteraRegistro(*MainTable);
}

void TF_ListaTeste::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    F_EditorTeste->ExcluiRegistro(*MainTable, true, 0);
}

// The statements run in dependency order: the child table references the item table, and its row
// needs item 2 in place. Running this again keeps edited rows as they are and puts back seed rows
// that were deleted.
void CriaTabelasTeste(kardo::db::Database& banco)
{
    for (const char* sql : {
             "CREATE TABLE IF NOT EXISTS teste_item (id integer PRIMARY KEY, descricao varchar(40) NOT NULL, "
             "valor numeric(12,2))",
             "CREATE TABLE IF NOT EXISTS teste_item_filho (id integer PRIMARY KEY, "
             "id_item integer NOT NULL REFERENCES teste_item (id))",
             "INSERT INTO teste_item (id, descricao, valor) VALUES (1, 'Um', 10.5), (2, 'Dois', 20), (3, 'Três', NULL) "
             "ON CONFLICT DO NOTHING",
             "INSERT INTO teste_item_filho (id, id_item) VALUES (1, 2) ON CONFLICT DO NOTHING",
         }) {
        kardo::db::Query q(banco);
        q.setSql(QString::fromUtf8(sql));
        q.execSql();
    }
}

// With a null owner the window is top-level and the caller has to delete it.
QWidget* CriaJanelaTesteLista(kardo::db::Database& banco, QWidget* owner)
{
    CriaTabelasTeste(banco);
    kardo::db::Query tela(banco);
    tela.setSql(QStringLiteral("SELECT pkg_kardo.set_tela('TESTE')"));
    tela.open();
    return new TF_ListaTeste(owner);
}
