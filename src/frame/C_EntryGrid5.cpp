/*
 * Runs a browse window over one main query: toolbar buttons and menu items lead to the same
 * handlers, which work on MainTable and the grid. Showing the window runs FormShow, which reads
 * the permission flags and then opens MainTable; the query's open, post and delete hooks refresh
 * the buttons from the insert and delete flags and the presence of rows. Filter criteria rest in
 * Q_Criterio_Filtro2 between uses of the filter dialog. Title clicks rewrite the dataset's ORDER
 * BY, and printing turns the visible columns into a listing. Closing runs FormClose, while
 * MainTable stays open until the destructor.
 */
#include "frame/C_EntryGrid5.h"

#include "frame/C_Global_Form5.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_FiltroGlobal2.h"
#include "frame/U_KARDO.h"
#include "frame/U_Listagem5.h"
#include "frame/U_Preview.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_data_model.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

// Wait cursor bound to a scope: the destructor restores the cursor even when the sort throws. Qt
// stacks override cursors, so each set needs exactly one restore.
struct Ampulheta {
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
};

QAction* item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& atalho)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(atalho);
    return a;
}

}  // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowTitle(QStringLiteral("EntryGrid5"));

    // layOutWindow sets Panel_ToolBar through its argument and returns the body layout, so it must
    // run before the panel's members are read below.
    body_ = ui::ToolBarPanel::layOutWindow(this, Panel_ToolBar);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;

    B_Novo = Panel_ToolBar->addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                      QStringLiteral("Cria um novo registro"));
    B_Altera = Panel_ToolBar->addButton(QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                                        QStringLiteral("Altera o registro corrente"));
    B_Exclui = Panel_ToolBar->addButton(QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                                        QStringLiteral("Exclui o registro corrente"));
    Panel_ToolBar->addDivider(QString());
    B_Localiza = Panel_ToolBar->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                          QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal = Panel_ToolBar->addButton(QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"), {});
    B_Pesquisa_Principal->hide();
    B_Filtro = Panel_ToolBar->addButton(QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                                        QStringLiteral("Filtra os dados"));
    B_Print = Panel_ToolBar->addButton(QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                                       QStringLiteral("Imprime relatório de conferência"));
    Panel_ToolBar->addDivider(QString());
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a janela"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = item(PopupMenu1, "Novo1", QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Altera1 = item(PopupMenu1, "Altera1", QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = item(PopupMenu1, "Exclui1", QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Filtro1 = item(PopupMenu1, "Filtro1", QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = item(PopupMenu1, "Imprime1", QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Sair1 = item(PopupMenu1, "Sair1", QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4));
    // The menu owns these actions; adding them to the window as well makes their shortcuts work
    // while the menu is closed.
    addActions({Novo1, Altera1, Exclui1, Filtro1, Imprime1, Sair1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    MainTable = new Query(QStringLiteral("Data_Base"), this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    // The update object gets no parent, unlike the query, so the destructor has to delete it.
    UPD_MainTable = new kardo::db::UpdateSql(QStringLiteral("Data_Base"));
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(UPD_MainTable);
    MainTable->afterOpen = [this](Query& q) { MainTableAfterOpen(q); };
    MainTable->afterPost = [this](Query& q) { MainTableAfterPost(q); };
    MainTable->afterDelete = [this](Query& q) { MainTableAfterDelete(q); };
    DS_MainTable = new ui::DataSource(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));

    Q_Criterio_Filtro2 = new Query(QStringLiteral("Data_Base"), this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    // The statement only defines the columns: "1 = 0" yields no rows, so every open starts empty.
    // The column order is a contract with both CopiaCriterios functions, which match fields by
    // position.
    Q_Criterio_Filtro2->sql().setLines({
        QStringLiteral("SELECT CAST(' ' AS char(2)) AS conector,"),
        QStringLiteral("       CAST(' ' AS char(30)) AS campo,"),
        QStringLiteral("       CAST(' ' AS char(15)) AS operador,"),
        QStringLiteral("       CAST(' ' AS char(40)) AS valor1,"),
        QStringLiteral("       CAST(' ' AS char(40)) AS valor2"),
        QStringLiteral("where 1 = 0"),
    });
    Upd_Criterio = new kardo::db::UpdateSql(QStringLiteral("Data_Base"));
    // These statements are bare SQL comments: the criteria rows exist only in the query's cache
    // and have no table to be written to.
    Upd_Criterio->modifySql().setText(QStringLiteral("/* inserido para permitir alterar */"));
    Upd_Criterio->insertSql().setText(QStringLiteral("/* inserido para permitir inserir */"));
    Upd_Criterio->deleteSql().setText(QStringLiteral("/* inserido para permitir excluir */"));
    Q_Criterio_Filtro2->setCachedUpdates(true);
    Q_Criterio_Filtro2->setUpdateObject(Upd_Criterio);

    connect(B_Novo, &QToolButton::clicked, this, ui::guarded([this](bool) { B_NovoClick(); }));
    connect(B_Altera, &QToolButton::clicked, this, ui::guarded([this](bool) { B_AlteraClick(); }));
    connect(B_Exclui, &QToolButton::clicked, this, ui::guarded([this](bool) { B_ExcluiClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this](bool) { B_LocalizaClick(); }));
    connect(B_Filtro, &QToolButton::clicked, this, ui::guarded([this](bool) { B_FiltroClick(); }));
    connect(B_Print, &QToolButton::clicked, this, ui::guarded([this](bool) { B_PrintClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this](bool) { B_SairClick(); }));
    connect(Novo1, &QAction::triggered, this, ui::guarded([this](bool) { Novo1Click(); }));
    connect(Altera1, &QAction::triggered, this, ui::guarded([this](bool) { Altera1Click(); }));
    connect(Exclui1, &QAction::triggered, this, ui::guarded([this](bool) { Exclui1Click(); }));
    connect(Filtro1, &QAction::triggered, this, ui::guarded([this](bool) { Filtro1Click(); }));
    connect(Imprime1, &QAction::triggered, this, ui::guarded([this](bool) { Imprime1Click(); }));
    connect(Sair1, &QAction::triggered, this, ui::guarded([this](bool) { Sair1Click(); }));

    siLang_F_EntryGrid5 = new kardo::i18n::LangComponent("C_EntryGrid5", this);
    siLang_F_EntryGrid5->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
    // B_PrintClick puts the window title straight after this text, so the trailing space is
    // needed: "Listagem " and "EntryGrid5" give "Listagem EntryGrid5".
    siLang_F_EntryGrid5->addMessage(QStringLiteral("IDS_0"), "Listagem ");
    if (kardo::DataModule_Library) siLang_F_EntryGrid5->setDispatcher(&kardo::DataModule_Library->siLangDispatcher_Main);

    // The derived part does not exist yet at this point, so only this class's FormCreate can run.
    // A derived list does its own creation work after this constructor returns.
    TF_EntryGrid5::FormCreate();
}

// The derived part is already gone here, so FormDestroy resolves to this class's version and an
// override in a derived list is not reached. The queries are children of the window and are
// deleted only after this body ends.
TF_EntryGrid5::~TF_EntryGrid5()
{
    ui::guard([this] { FormDestroy(); });
    // The hooks capture this window. They are cleared so that nothing the query does during its
    // own destruction can call into a window that is half destroyed.
    MainTable->afterOpen = nullptr;
    MainTable->afterPost = nullptr;
    MainTable->afterDelete = nullptr;
    // Both queries outlive this body, so they are detached before the update objects are deleted;
    // otherwise they would keep dangling pointers.
    MainTable->setUpdateObject(nullptr);
    Q_Criterio_Filtro2->setUpdateObject(nullptr);
    delete UPD_MainTable;
    delete Upd_Criterio;
}

// -- Handlers

void TF_EntryGrid5::FormCreate()
{
    kardo::LogAtivo = true;
}

// Runs on each show event, not just the first. The criteria query opens empty, so criteria do not
// carry over from before a close.
void TF_EntryGrid5::FormShow()
{
    Q_Criterio_Filtro2->open();
    // Lets pending events, painting among them, run before the queries below block the thread.
    QApplication::processEvents();
    // The flags must be set before MainTable opens, because its afterOpen hook already uses them
    // to set the buttons.
    const kardo::PermissoesTela p = kardo::LePermissoesTela();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    // A list without a statement leaves MainTable closed. No afterOpen comes in that case, which
    // is why the buttons are also set explicitly afterwards.
    if (MainTable->sql().count() > 0) MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose()
{
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::FormDestroy()
{
    MainTable->close();
}

// Called from keyPressEvent, so it sees only the keys that the focused control did not accept.
// Inside a grid RegraEnter moves the column but returns false, and the key then goes on to
// QWidget.
bool TF_EntryGrid5::FormKeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Without key preview a memo's Enter never reaches the window; here it moves on as elsewhere.
    return kardo::RegraEnter(this, false);
}

void TF_EntryGrid5::B_NovoClick() {}
void TF_EntryGrid5::B_AlteraClick() {}
void TF_EntryGrid5::B_ExcluiClick() {}

// Does no searching itself: it only drops the focus, so that an override calling it first finds
// the typed text already in the row.
void TF_EntryGrid5::B_LocalizaClick()
{
    // A data-aware control writes its pending text into the row as it loses the focus.
    if (QWidget* w = focusWidget()) w->clearFocus();
}

// The saved criteria are loaded into a fresh dialog, which then works on MainTable. They are
// written back only when the dialog reports OK, so a cancelled dialog leaves the earlier criteria
// in place.
void TF_EntryGrid5::B_FiltroClick()
{
    std::unique_ptr<TF_FiltroGlobal2> dialogo(new TF_FiltroGlobal2(this));
    F_FiltroGlobal2 = dialogo.get();
    // Declared after the dialog's owner and therefore destroyed before it: F_FiltroGlobal2 returns
    // to null before the dialog is deleted, also when Filtro throws.
    struct Libera {
        TF_FiltroGlobal2*& f;
        ~Libera() { f = nullptr; }
    } libera{F_FiltroGlobal2};
    CopiaCriterios(F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->OK) CopiaCriterios(*Q_Criterio_Filtro2, F_FiltroGlobal2->Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick()
{
    // Order of preference when several are set; with none set there is nothing to print and the
    // method returns.
    ui::DataGrid* g = Grid ? Grid : cxGridTV ? cxGridTV : cxGridBandTV;
    if (!g) return;
    auto listagem = std::make_unique<TF_Listagem5>();
    QList<ListingColumn> colunas;
    for (int i = 0; i < g->columnCount(); ++i) {
        if (g->view()->isColumnHidden(i)) continue;
        const ui::GridColumn& c = g->column(i);
        ListingColumn l;
        l.caption = c.caption;
        // A column that the view reports with no width falls back to its configured width.
        l.width = g->view()->columnWidth(i) > 0 ? g->view()->columnWidth(i) : c.width;
        l.alignment = c.alignment ? c.alignment : Qt::AlignLeft;
        // Hidden columns are skipped, so list position and model column can differ: with columns
        // 0, 1 and 2 and 1 hidden, the second entry has modelColumn 2.
        l.modelColumn = i;
        colunas << l;
    }
    listagem->CriaRelatorio(g->dataModel(), colunas);
    listagem->QRLabel1->caption = siLang_F_EntryGrid5->message(QStringLiteral("IDS_0")) + windowTitle();
    TF_Preview preview;
    // The listing is owned by this method and must live until Execute returns.
    preview.Execute(listagem.get());
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

// The menu items click the buttons instead of calling the handlers, so a disabled button also
// blocks its menu item, and a derived list only has to override the button's handler.
void TF_EntryGrid5::Novo1Click() { B_Novo->click(); }
void TF_EntryGrid5::Altera1Click() { B_Altera->click(); }
void TF_EntryGrid5::Exclui1Click() { B_Exclui->click(); }
void TF_EntryGrid5::Filtro1Click() { B_Filtro->click(); }
void TF_EntryGrid5::Imprime1Click() { B_Print->click(); }
void TF_EntryGrid5::Sair1Click() { B_Sair->click(); }

// A first insert or a last delete changes whether the table has rows, so the buttons are worked
// out again after each of these events.
void TF_EntryGrid5::MainTableAfterOpen(Query&) { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterPost(Query&) { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterDelete(Query&) { Ativa_Desativa_Botoes(); }

// Novo depends only on NO_Insert, as it needs no current row. On an empty or closed table Altera,
// Exclui and Imprime are disabled; with rows and NO_Delete set, Altera and Imprime are enabled and
// Exclui is not. The menu items copy the buttons' state, so they must be set last.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    const bool temRegistro = MainTable->active() && !MainTable->isEmpty();
    if (temRegistro) {
        // isHidden tells whether the button itself was hidden. isVisible would also be false
        // whenever the window is not showing, and the state would then not be updated.
        if (!B_Altera->isHidden()) B_Altera->setEnabled(true);
        if (!B_Print->isHidden()) B_Print->setEnabled(true);
        if (!B_Exclui->isHidden()) B_Exclui->setEnabled(!NO_Delete);
    } else {
        for (ui::SpeedButton* b : {B_Altera, B_Exclui, B_Print})
            if (!b->isHidden()) b->setEnabled(false);
    }
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::CliqueTitulo(ui::DataGrid* grid, int column)
{
    Ampulheta ampulheta;
    // No direction is passed, so the database's default, ascending, applies. False means the WHERE
    // tag is added only if the statement lacks it.
    kardo::OrdenaPorCliqueTitulo(kardo::DataSetDoGrid(grid), kardo::CampoDaColuna(grid, column), false);
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::DataGrid* pGrid, int)
{
    Ampulheta ampulheta;
    const int coluna = pGrid ? pGrid->focusedColumn() : -1;
    // Only a column the grid already shows as sorted ascending gives ASC; a descending or unsorted
    // one gives DESC. A null grid gets column -1 and ends in DataSetDoGrid's error.
    const bool ascendente = pGrid && pGrid->sortColumn() == coluna && pGrid->sortOrder() == Qt::AscendingOrder;
    kardo::OrdenaPorCliqueTitulo(kardo::DataSetDoGrid(pGrid), kardo::CampoDaColuna(pGrid, coluna), false,
                                 ascendente ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

// Replaces the list with the query's rows; a closed query gives an empty list. Reading moves the
// query's cursor to the end.
void TF_EntryGrid5::CopiaCriterios(QList<kardo::TCriterio>& destino, Query& origem)
{
    destino.clear();
    if (!origem.active()) return;
    origem.first();
    while (!origem.eof()) {
        kardo::TCriterio c;
        QString* campos[] = {&c.CONECTOR, &c.CAMPO, &c.OPERADOR, &c.VALOR1, &c.VALOR2};
        // The columns are fixed-width char, so values come back padded with blanks: "E" in char(2)
        // reads as "E " and is trimmed to "E".
        for (int i = 0; i < 5 && i < origem.fieldCount(); ++i) *campos[i] = origem.field(i).asString().trimmed();
        destino << c;
        origem.next();
    }
}

void TF_EntryGrid5::CopiaCriterios(Query& destino, const QList<kardo::TCriterio>& origem)
{
    // Reopening discards the former rows, since the statement returns none. Without it, each
    // accepted filter would add its criteria to the old ones.
    destino.close();
    destino.open();
    for (const kardo::TCriterio& c : origem) {
        destino.append();
        const QString campos[] = {c.CONECTOR, c.CAMPO, c.OPERADOR, c.VALOR1, c.VALOR2};
        for (int i = 0; i < 5 && i < destino.fieldCount(); ++i) destino.field(i).setValue(campos[i]);
        destino.post();
    }
}

// -- Window events

void TF_EntryGrid5::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!centred_) {
        centred_ = true;
        kardo::CentraNaTela(this);
    }
    ui::guard([this] { FormShow(); });
}

void TF_EntryGrid5::closeEvent(QCloseEvent* e)
{
    // FormClose does not receive the event, so an override has no way to refuse the close through
    // it.
    ui::guard([this] { FormClose(); });
    e->accept();
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent* e)
{
    bool consumido = false;
    ui::guard([&] { consumido = FormKeyPress(e); });
    if (consumido) e->accept();
    else QWidget::keyPressEvent(e);
}
