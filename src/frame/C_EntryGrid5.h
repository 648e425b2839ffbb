#pragma once

#include "frame/U_ClausulasPesquisa.h"

#include <QList>
#include <QWidget>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QVBoxLayout;
class TF_FiltroGlobal2;

namespace kardo::db {
class Query;
class UpdateSql;
}
namespace kardo::i18n {
class LangComponent;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class SpeedButton;
class ToolBarPanel;
}

// The browse list of a table: the main query with cached updates, new, change, delete, search,
// filter, print and exit on the toolbar and in the context menu, the permission check, the
// criteria filter, title-click sorting and the listing. Each list supplies MainTable's
// statement and UPD_MainTable's statements. Handlers are virtual: a derived list replaces one
// and calls the base's from its own; its creation work goes into its constructor, after the
// base's FormCreate has run.
class TF_EntryGrid5 : public QWidget {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* owner = nullptr);
    ~TF_EntryGrid5() override;

    kardo::ui::ToolBarPanel* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    kardo::ui::SpeedButton* B_Novo;
    kardo::ui::SpeedButton* B_Altera;
    kardo::ui::SpeedButton* B_Exclui;
    kardo::ui::SpeedButton* B_Localiza;
    kardo::ui::SpeedButton* B_Pesquisa_Principal;  // hidden, no handler
    kardo::ui::SpeedButton* B_Filtro;
    kardo::ui::SpeedButton* B_Print;
    kardo::ui::SpeedButton* B_Sair;

    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* N1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* N2;
    QAction* Sair1;

    kardo::db::Query* MainTable;
    kardo::db::UpdateSql* UPD_MainTable;
    kardo::ui::DataSource* DS_MainTable;
    kardo::db::Query* Q_Criterio_Filtro2;
    kardo::db::UpdateSql* Upd_Criterio;
    kardo::i18n::LangComponent* siLang_F_EntryGrid5;

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // What the listing prints; the first one set counts.
    kardo::ui::DataGrid* Grid = nullptr;
    kardo::ui::DataGrid* cxGridTV = nullptr;
    kardo::ui::DataGrid* cxGridBandTV = nullptr;

    // The window's controls go here, under the toolbar panel.
    QVBoxLayout* bodyLayout() const { return body_; }

    // -- Handlers
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose();
    virtual void FormDestroy();
    virtual bool FormKeyPress(QKeyEvent* key);  // true when the key was consumed
    virtual void B_NovoClick();  // empty: each list binds its own
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    void Novo1Click();
    void Altera1Click();
    void Exclui1Click();
    void Filtro1Click();
    void Imprime1Click();
    void Sair1Click();
    virtual void MainTableAfterOpen(kardo::db::Query& DataSet);
    virtual void MainTableAfterPost(kardo::db::Query& DataSet);
    virtual void MainTableAfterDelete(kardo::db::Query& DataSet);

    virtual void Ativa_Desativa_Botoes();
    virtual void CliqueTitulo(kardo::ui::DataGrid* grid, int column);
    // The grid's focused column gives the field and its sort order the direction.
    virtual void CliqueTituloCxGrid(kardo::ui::DataGrid* pGrid, int Column);

    // The saved criteria into the dialog's rows and back.
    static void CopiaCriterios(QList<kardo::TCriterio>& destino, kardo::db::Query& origem);
    static void CopiaCriterios(kardo::db::Query& destino, const QList<kardo::TCriterio>& origem);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QVBoxLayout* body_;
    bool centred_ = false;
};
