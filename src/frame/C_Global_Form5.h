#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QKeyEvent;
class QVBoxLayout;

namespace kardo::db {
class Query;
}
namespace kardo::ui {
class DataGrid;
class ToolBarPanel;
}

namespace kardo {

// The Enter rule of the base forms, applied to the window's focused control: in a data grid the
// selected column moves one to the right (from the last back to the first) and the key goes on
// to the grid; in a memo (when memoNovaLinha) the key is left alone; anywhere else the focus
// moves to the next control and the key is consumed. True when the key was consumed.
bool RegraEnter(QWidget* janela, bool memoNovaLinha);

// The window's key preview: it sees the key presses of its controls before they do. The handler
// returns true to consume the key.
class KeyPreview : public QObject {
public:
    KeyPreview(QWidget* janela, std::function<bool(QKeyEvent*)> handler);
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* janela_;
    std::function<bool(QKeyEvent*)> handler_;
};

// Sorting by a click on a grid title: everything from the last ORDER BY tag line on (when it is
// after the first line) is replaced by the tag and "ORDER BY <field>" (+ " <sufixo>"), and the
// dataset is opened again. The WHERE tag is appended first when the statement lacks it
// (whereSeFaltaOrderBy false) or whenever no ORDER BY tag was found (true).
void OrdenaPorCliqueTitulo(db::Query& query, const QString& campo, bool whereSeFaltaOrderBy,
                           const QString& sufixo = {});
// The field behind a column of a data grid, and the grid's dataset (throws when it has none).
QString CampoDaColuna(ui::DataGrid* grid, int coluna);
db::Query& DataSetDoGrid(ui::DataGrid* grid);

// The database's denials for the current screen (pkg_kardo.set_tela), read on a query of its own
// on "Data_Base": each is true exactly when its function gives 1 (Null counts as permitted).
struct PermissoesTela {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
PermissoesTela LePermissoesTela();

// Centres a window on its screen.
void CentraNaTela(QWidget* janela);

}  // namespace kardo

// The bare window of the module with the top toolbar panel; it has no behaviour of its own.
// The window's controls go into bodyLayout(), under the panel.
class TF_Global_Form5 : public QWidget {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    kardo::ui::ToolBarPanel* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QFrame* Panel_Separator_1;

    QVBoxLayout* bodyLayout() const { return body_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QVBoxLayout* body_;
    bool centred_ = false;
};
