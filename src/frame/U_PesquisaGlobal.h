#pragma once

#include "platform/db/query.h"
#include "platform/ui/data_source.h"

#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace kardo {

namespace ui {
class DataGrid;
}

// What the search dialogs share: a modal window "Pesquisa " with OK and cancel, the search panel
// with the word box, the menu of the window and the grid (search F3, OK Enter, cancel Escape)
// and the word box's own menu ("Localizar" on Enter: search, then the grid).
class TPesquisaBase : public QWidget {
    Q_OBJECT
public:
    TPesquisaBase(const QString& nome, QWidget* parent);

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QFrame* Panel1;
    QHBoxLayout* Panel1Layout;
    QLineEdit* Word_Search;
    QMenu* PopupMenu1;
    QAction* Localizar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar2;
    ui::DataSource DataSource1;

    virtual void B_OKClick();
    virtual void B_CancelaClick();

protected:
    // The dialog's word search, whichever way the user asks for it.
    virtual void Pesquisa() = 0;
    // A double click on a row of the grid.
    virtual void GradeDblClick() { B_OKClick(); }
    // Puts the grid under the search panel, with the window's menu.
    void ColocaGrade(ui::DataGrid* grade);
    // Shows the window modally unless OK was already pressed; true when it closed by OK.
    bool ExibeModal();
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    bool ok_ = false;
    ui::DataGrid* grade_ = nullptr;
};

// The hourglass while a search runs.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

// Search over a query the caller fills itself (a parameter WordSearch when the word search is
// on) and returns column ResultField of the chosen row.
class TF_PesquisaGlobal : public TPesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // On "Data_Base", made on first use (the dialog exists before the connection does).
    db::Query& Query();
    ui::DataGrid* DBGrid1;
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;
    QToolButton* B_Pesquisa;

    int ResultField = 1;
    bool WordSearch = false;
    std::vector<QVariant> Results;  // every column of the row chosen by the last OK

    QVariant Open();
    QVariant GetResults(int index) const;  // 1-based column of Results

    void B_PesquisaClick();
    void B_OKClick() override;
    // Orders by a column, ascending, then descending on the next click; a failing SQL shows
    // "Erro no filtro!", gets its previous text back and stops silently.
    void OrdenaPorColuna(const QString& campo);

protected:
    void Pesquisa() override { B_PesquisaClick(); }
    void showEvent(QShowEvent* evento) override;

private:
    void AtribuiWordSearch();
    std::unique_ptr<db::Query> query_;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

}  // namespace kardo
