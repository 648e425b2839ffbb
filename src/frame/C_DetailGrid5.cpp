#include "frame/C_DetailGrid5.h"

#include "frame/C_Global_Form5.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <optional>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

bool editando(const Query* q)
{
    return q && (q->state() == Query::State::Edit || q->state() == Query::State::Insert);
}

// The hourglass until the end of the scope, also after an error.
struct Ampulheta {
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setWindowTitle(QStringLiteral("F_DetailGrid5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    body_ = ui::ToolBarPanel::layOutWindow(this, Panel_ToolBar);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;

    Template_Separator1 = Panel_ToolBar->addSeparator(QStringLiteral("Template_Separator1"));
    B_Novo = Panel_ToolBar->addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                      QStringLiteral("Gravar e inserir um registro"));
    B_Grava = Panel_ToolBar->addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                       QStringLiteral("Gravar e fechar a tela"));
    Template_Separator2 = Panel_ToolBar->addDivider(QStringLiteral("Template_Separator2"));
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a janela"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addAction(QStringLiteral("&Novo"));
    Novo1->setObjectName(QStringLiteral("Novo1"));
    Novo1->setShortcut(QKeySequence(Qt::Key_Insert));
    Grava1 = PopupMenu1->addAction(QStringLiteral("&Grava"));
    Grava1->setObjectName(QStringLiteral("Grava1"));
    Grava1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    // The short-cuts work while the window is active.
    addActions({Novo1, Grava1, Sair1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addAction(QStringLiteral("&Adiciona"));
    Adiciona1->setObjectName(QStringLiteral("Adiciona1"));
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addAction(QStringLiteral("&Modifica"));
    Modifica1->setObjectName(QStringLiteral("Modifica1"));
    Modifica1->setShortcut(QKeySequence(Qt::Key_Return));
    Exclui1 = PopupMenu2->addAction(QStringLiteral("&Exclui"));
    Exclui1->setObjectName(QStringLiteral("Exclui1"));
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

    connect(B_Novo, &QToolButton::clicked, this, ui::guarded([this](bool) { B_NovoClick(); }));
    connect(B_Grava, &QToolButton::clicked, this, ui::guarded([this](bool) { B_GravaClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this](bool) { B_SairClick(); }));
    connect(Novo1, &QAction::triggered, this, ui::guarded([this](bool) { Novo1Click(); }));
    connect(Grava1, &QAction::triggered, this, ui::guarded([this](bool) { Grava1Click(); }));
    connect(Sair1, &QAction::triggered, this, ui::guarded([this](bool) { Sair1Click(); }));

    siLang_F_DetailGrid5 = new kardo::i18n::LangComponent("C_DetailGrid5", this);
    siLang_F_DetailGrid5->setObjectName(QStringLiteral("siLang_F_DetailGrid5"));
    siLang_F_DetailGrid5->addMessage(QStringLiteral("IDS_0"), "Deseja excluir registro?");
    siLang_F_DetailGrid5->addMessage(QStringLiteral("IDS_1"), "Dados alterados. Deseja gravar o registro?");
    if (kardo::DataModule_Library) siLang_F_DetailGrid5->setDispatcher(&kardo::DataModule_Library->siLangDispatcher_Main);

    new kardo::KeyPreview(this, [this](QKeyEvent* k) {
        bool consumido = false;
        ui::guard([&] { consumido = FormKeyPress(k); });
        return consumido;
    });

    TF_DetailGrid5::FormCreate();
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

// -- Operations of the list windows

void TF_DetailGrid5::LePermissoes()
{
    const kardo::PermissoesTela p = kardo::LePermissoesTela();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

void TF_DetailGrid5::DesfazSomenteLeitura()
{
    if (SavedObjectsCount > 0) {
        onShowAtivo_ = SavedObjects[0].OnShow;
        for (int i = 1; i < SavedObjectsCount; ++i) {
            const TSavedObject& s = SavedObjects[std::size_t(i)];
            if (!s.SavedObject) continue;
            if (s.SavedClass == QLatin1String("TSpeedButton"))
                static_cast<QWidget*>(s.SavedObject.data())->setEnabled(s.Enabled);
            else if (s.SavedClass == QLatin1String("TMenuItem"))
                static_cast<QAction*>(s.SavedObject.data())->setEnabled(s.Enabled);
            else if (s.SavedClass == QLatin1String("TDBGrid"))
                static_cast<ui::DataGrid*>(s.SavedObject.data())->setReadOnly(s.ReadOnly);
        }
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

void TF_DetailGrid5::showRegistro()
{
    ui::showModal(this);
    if (editando(MainTable)) MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(Query& Table)
{
    MainTable = &Table;
    LePermissoes();
    DesfazSomenteLeitura();
    Novo();
    showRegistro();
}

void TF_DetailGrid5::AlteraRegistro(Query& Table)
{
    MainTable = &Table;
    LePermissoes();
    // The states read-only mode saved are given back before it is armed again, so a second
    // read-only showing saves the real states and a showing with permission is not left locked.
    DesfazSomenteLeitura();
    SaveObjectsNow = NO_Update;
    Altera();
    showRegistro();
}

bool TF_DetailGrid5::ConfirmaExclusao(bool Pergunta, int Retorno)
{
    if (Pergunta)
        Retorno = ui::MessageDlg(siLang_F_DetailGrid5->message(QStringLiteral("IDS_0")), ui::MsgType::Confirmation,
                                 ui::Yes | ui::No)
                          == ui::Yes
                      ? mrYes
                      : mrNo;
    return Retorno == mrYes;
}

void TF_DetailGrid5::ExcluiRegistro(Query& Table, bool Pergunta, int Retorno)
{
    if (!ConfirmaExclusao(Pergunta, Retorno)) return;

    MainTable = &Table;
    ExecutaNaTransacao(
        [this] {
            MainTable->remove();
            MainTable->applyUpdates();
            OnCommit(true);
        },
        [this] { Cancela(); });
}

void TF_DetailGrid5::ConsultaRegistro(Query& Table)
{
    MainTable = &Table;
    const bool gravaAtivo = Grava1->isEnabled();
    const bool novoAtivo = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    ui::showModal(this);
    B_Grava->setEnabled(gravaAtivo);
    Grava1->setEnabled(gravaAtivo);
    B_Novo->setEnabled(novoAtivo);
    Novo1->setEnabled(novoAtivo);
}

// -- Operations of derived editors

void TF_DetailGrid5::Novo()
{
    if (!MainTable) throw kardo::Error(QStringLiteral("Tabela principal não definida."));
    MainTable->append();
}

void TF_DetailGrid5::Altera()
{
    if (!MainTable) throw kardo::Error(QStringLiteral("Tabela principal não definida."));
    MainTable->edit();
}

void TF_DetailGrid5::Cancela()
{
    if (MainTable) MainTable->cancelUpdates();
}

void TF_DetailGrid5::Grava()
{
    if (!MainTable) throw kardo::Error(QStringLiteral("Tabela principal não definida."));
    ExecutaNaTransacao(
        [this] {
            MainTable->post();
            MainTable->applyUpdates();
            OnCommit(false);
        },
        [this] { Altera(); });
}

// The save and the delete: the work, then commit and forget the cached changes; on any error
// roll back, put the record back as it was before the attempt and raise the error again. A
// transaction the caller opened (an editor saving inside another editor's save) stays the
// caller's: the work goes into a savepoint and the commit or rollback is left to its owner,
// whose rollback gives the dataset back the rows and the state it had before.
void TF_DetailGrid5::ExecutaNaTransacao(const std::function<void()>& trabalho, const std::function<void()>& aoFalhar)
{
    kardo::ExecutaNaTransacao(MainTable->database(), trabalho, aoFalhar);
    MainTable->commitUpdates();
}

void TF_DetailGrid5::setOnExit(QWidget* control, std::function<void(QWidget*)> handler)
{
    if (!control) return;
    if (handler) {
        if (!exitHandlers_.contains(control)) control->installEventFilter(this);
        exitHandlers_.insert(control, std::move(handler));
    } else {
        exitHandlers_.remove(control);
        control->removeEventFilter(this);
    }
}

void TF_DetailGrid5::ExecutaOnExit()
{
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !isAncestorOf(foco) || !qobject_cast<ui::DBEdit*>(foco)) return;
    std::function<void(QWidget*)> handler = exitHandlers_.take(foco);
    auto reanexa = [&] {
        if (handler) exitHandlers_.insert(foco, handler);
        if (foco->isEnabled() && foco->isVisible() && foco->focusPolicy() != Qt::NoFocus) foco->setFocus();
    };
    foco->clearFocus();
    // A text the edit refused as it was left (with its message) stops the save.
    if (!static_cast<ui::DBEdit*>(foco)->textFits()) {
        reanexa();
        throw kardo::Abort();
    }
    try {
        if (handler) handler(foco);
    } catch (...) {
        reanexa();
        throw;
    }
    reanexa();
}

void TF_DetailGrid5::CliqueTitulo(ui::DataGrid* grid, int column)
{
    Ampulheta ampulheta;
    kardo::OrdenaPorCliqueTitulo(kardo::DataSetDoGrid(grid), kardo::CampoDaColuna(grid, column), true);
}

// -- Handlers

void TF_DetailGrid5::FormCreate()
{
    OnCommit = [](bool) {};
    OnCancel = [] {};
    FirstTabField = focusWidget();
}

void TF_DetailGrid5::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus();
}

void TF_DetailGrid5::AplicaSomenteLeitura()
{
    raise();
    activateWindow();
    SavedObjects.clear();
    TSavedObject mostra;
    mostra.OnShow = onShowAtivo_;
    SavedObjects.push_back(mostra);
    onShowAtivo_ = false;
    SavedObjectsCount = 1;
    for (QObject* o : findChildren<QObject*>()) {
        TSavedObject s;
        s.SavedObject = o;
        if (o->metaObject() == &ui::SpeedButton::staticMetaObject) {
            if (o == B_Sair) continue;
            auto* b = static_cast<ui::SpeedButton*>(o);
            s.SavedClass = QStringLiteral("TSpeedButton");
            s.Enabled = b->isEnabled();
            b->setEnabled(false);
        } else if (o->metaObject() == &QAction::staticMetaObject) {
            auto* a = static_cast<QAction*>(o);
            if (a == Sair1 || a->isSeparator() || a->menu()) continue;
            s.SavedClass = QStringLiteral("TMenuItem");
            s.Enabled = a->isEnabled();
            a->setEnabled(false);
        } else if (o->metaObject() == &ui::DataGrid::staticMetaObject) {
            auto* g = static_cast<ui::DataGrid*>(o);
            s.SavedClass = QStringLiteral("TDBGrid");
            s.ReadOnly = g->readOnly();
            g->setReadOnly(true);
        } else {
            continue;
        }
        SavedObjects.push_back(s);
        ++SavedObjectsCount;
    }
    SaveObjectsNow = false;
}

void TF_DetailGrid5::FormActivate()
{
    if (SaveObjectsNow) AplicaSomenteLeitura();
}

void TF_DetailGrid5::FormClose(bool& CanClose)
{
    if (!MainTable || NO_Update) return;
    if (editando(MainTable)) ExecutaOnExit();
    if (MainTable->cachedUpdates() && (MainTable->updatesPending() || kardo::RegistroAlterado(MainTable))) {
        const unsigned resposta = ui::MessageDlg(siLang_F_DetailGrid5->message(QStringLiteral("IDS_1")),
                                                 ui::MsgType::Confirmation, ui::Yes | ui::No | ui::Cancel);
        if (resposta == ui::Yes) Grava();
        else if (resposta == ui::No) Cancela();
        else CanClose = false;
    }
}

bool TF_DetailGrid5::FormKeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    return kardo::RegraEnter(this, true);
}

void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    if (onShowAtivo_) FormShow();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

void TF_DetailGrid5::Novo1Click()
{
    B_Novo->click();
}

void TF_DetailGrid5::Grava1Click()
{
    B_Grava->click();
}

void TF_DetailGrid5::Sair1Click()
{
    B_Sair->click();
}

// -- Window events

void TF_DetailGrid5::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!centred_) {
        centred_ = true;
        kardo::CentraNaTela(this);
    }
    if (onShowAtivo_) ui::guard([this] { FormShow(); });
    // Activation follows the showing; a window that is not made active still gets it once.
    ui::guard([this] { FormActivate(); });
}

void TF_DetailGrid5::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) ui::guard([this] { FormActivate(); });
}

void TF_DetailGrid5::closeEvent(QCloseEvent* e)
{
    bool podeFechar = true;
    try {
        FormClose(podeFechar);
    } catch (...) {
        podeFechar = false;
        ui::ModuleApplication::instance().handleCurrentException();
    }
    if (podeFechar) e->accept();
    else e->ignore();
}

bool TF_DetailGrid5::eventFilter(QObject* watched, QEvent* e)
{
    // Another window, a message box, a popup or another application taking the focus is no
    // leaving of the field: its check runs when the user moves on inside the window.
    const auto saiDoCampo = [e] {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if (e->type() == QEvent::FocusOut && saiDoCampo()) {
        const auto it = exitHandlers_.constFind(watched);
        if (it != exitHandlers_.constEnd()) {
            const auto handler = it.value();
            ui::guard([&] { handler(static_cast<QWidget*>(watched)); });
        }
    }
    return QWidget::eventFilter(watched, e);
}
