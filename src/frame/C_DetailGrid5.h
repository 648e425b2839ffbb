#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QVBoxLayout;

namespace kardo::db {
class Query;
}
namespace kardo::i18n {
class LangComponent;
}
namespace kardo::ui {
class DataGrid;
class SpeedButton;
class ToolBarPanel;
}

// One control whose state read-only mode changed; entry 0 holds the window's show handler.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;  // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    bool OnShow = false;  // entry 0: the show handler was attached
};
using TSavedObjects = std::vector<TSavedObject>;

// The modal record editor. It edits the current row of the query its caller passes, saves in a
// database transaction with cached updates, turns read-only when the database denies changes
// and asks before closing with unsaved changes. Handlers and operations are virtual: a derived
// editor replaces one and calls the base's from its own. Creation work of a derived editor goes
// into its constructor, after the base's FormCreate has run.
class TF_DetailGrid5 : public QWidget {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* owner = nullptr);
    ~TF_DetailGrid5() override;

    kardo::ui::ToolBarPanel* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QWidget* Template_Separator1;
    kardo::ui::SpeedButton* B_Novo;
    kardo::ui::SpeedButton* B_Grava;
    QWidget* Template_Separator2;
    kardo::ui::SpeedButton* B_Sair;

    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* N1;
    QAction* Sair1;
    // Derived editors attach it to their detail grids; the base binds no handler.
    QMenu* PopupMenu2;
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;

    kardo::i18n::LangComponent* siLang_F_DetailGrid5;

    kardo::db::Query* MainTable = nullptr;
    QWidget* FirstTabField = nullptr;
    std::function<void(bool)> OnCommit;  // true when deleting
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // The window's controls go here, under the toolbar panel.
    QVBoxLayout* bodyLayout() const { return body_; }

    // -- Called by list windows
    virtual void NovoRegistro(kardo::db::Query& Table);
    virtual void AlteraRegistro(kardo::db::Query& Table);
    // Retorno is the answer code used when not asking; 6 is Yes.
    virtual void ExcluiRegistro(kardo::db::Query& Table, bool Pergunta, int Retorno);
    // "Deseja excluir registro?" when Pergunta is set, else the given answer; true for Yes.
    bool ConfirmaExclusao(bool Pergunta, int Retorno);
    virtual void ConsultaRegistro(kardo::db::Query& Table);

    // -- For derived editors
    virtual void Novo();
    virtual void Altera();
    virtual void Grava();
    virtual void Cancela();
    virtual void ExecutaOnExit();
    virtual void CliqueTitulo(kardo::ui::DataGrid* grid, int column);

    // The exit validation of a data-aware edit, run when the user leaves the edit inside the
    // window and once more by ExecutaOnExit before a save (where its error stops the save).
    void setOnExit(QWidget* control, std::function<void(QWidget*)> handler);

    // -- Handlers
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormClose(bool& CanClose);
    virtual bool FormKeyPress(QKeyEvent* key);  // true when the key was consumed
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    void Novo1Click();
    void Grava1Click();
    void Sair1Click();

    // The answer code of Yes.
    static constexpr int mrYes = 6;
    static constexpr int mrNo = 7;

    bool showHandlerAttached() const { return onShowAtivo_; }
    bool readOnlyModeApplied() const { return SavedObjectsCount > 0; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LePermissoes();
    void ExecutaNaTransacao(const std::function<void()>& trabalho, const std::function<void()>& aoFalhar);
    void DesfazSomenteLeitura();
    void AplicaSomenteLeitura();
    void showRegistro();

    QVBoxLayout* body_;
    bool onShowAtivo_ = true;
    bool centred_ = false;
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    QHash<QObject*, std::function<void(QWidget*)>> exitHandlers_;
};
