/*
 * Shared behaviour of the base windows, plus a plain window with a toolbar. RegraEnter decides
 * what Enter does to the focus, and KeyPreview lets a window see keys ahead of its controls. The
 * sorting helpers turn a grid column into a field and a dataset, then rebuild the tail of the
 * statement. Permission flags are read from the database, and windows are centred on first show.
 */
#include "frame/C_Global_Form5.h"

#include "frame/U_ClausulasPesquisa.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <algorithm>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kardo {

namespace {

// The focus usually sits on a widget inside the grid, such as its view, so the search climbs the
// parents. A null start gives null.
ui::DataGrid* gridDe(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* g = qobject_cast<ui::DataGrid*>(w)) return g;
    return nullptr;
}

}  // namespace

bool RegraEnter(QWidget* janela, bool memoNovaLinha)
{
    QWidget* foco = QApplication::focusWidget();
    // Focus in another window, or nowhere, leaves the key unconsumed.
    if (!foco || !(foco == janela || janela->isAncestorOf(foco))) return false;
    if (ui::DataGrid* grid = gridDe(foco)) {
        const int n = grid->columnCount();
        if (n > 0) {
            int c = grid->focusedColumn();
            // Takes at most one full round, so it ends even if every column is hidden. With four
            // columns, focus on 1 and column 2 hidden, it stops at 3; from 3 it wraps to 0.
            for (int passo = 0; passo < n; ++passo) {
                c = (c + 1) % n;
                if (!grid->view()->isColumnHidden(c)) break;
            }
            grid->setFocusedColumn(c);
        }
        return false;
    }
    if (memoNovaLinha && (qobject_cast<QPlainTextEdit*>(foco) || qobject_cast<QTextEdit*>(foco))) return false;
    // The focus chain is a ring, so coming back to the start means no other control qualified. The
    // focus then stays put, but the key still counts as consumed.
    for (QWidget* w = foco->nextInFocusChain(); w && w != foco; w = w->nextInFocusChain()) {
        if ((w == janela || janela->isAncestorOf(w)) && w->isEnabled() && w->isVisible()
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

KeyPreview::KeyPreview(QWidget* janela, std::function<bool(QKeyEvent*)> handler)
    : QObject(janela), janela_(janela), handler_(std::move(handler))
{
    // Filtering the whole application reaches the keys before any control does; eventFilter must
    // therefore discard what belongs to other windows.
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !(w == janela_ || janela_->isAncestorOf(w))) return false;
    // Once per key: only as it reaches the focused control (or the window without one).
    QWidget* foco = QApplication::focusWidget();
    // An ignored key climbs to the parent widgets and passes here again; those are not the focused
    // control, so the handler is not called twice.
    if (w != (foco && janela_->isAncestorOf(foco) ? foco : janela_)) return false;
    return handler_(static_cast<QKeyEvent*>(e));
}

void OrdenaPorCliqueTitulo(db::Query& query, const QString& campo, bool whereSeFaltaOrderBy, const QString& sufixo)
{
    QStringList linhas = query.sql().lines();
    const bool temWhere = query.sql().text().contains(QLatin1String(TagWhere));
    const LinhasTag tags = LocalizaTags(linhas);
    const bool achouOrderBy = tags.orderBy > 0;
    // With the tag at index 4 of six lines, indexes 0 to 3 stay and the old tag and ORDER BY go,
    // so repeated clicks do not pile up clauses.
    if (achouOrderBy) linhas = linhas.mid(0, tags.orderBy);
    if (whereSeFaltaOrderBy ? !achouOrderBy : !temWhere) linhas << QLatin1String(TagWhere);
    linhas << QLatin1String(TagOrderBy);
    QString ordem = QStringLiteral("ORDER BY ") + ColunaSql(campo);
    if (!sufixo.isEmpty()) ordem += QLatin1Char(' ') + sufixo;
    linhas << ordem;
    query.sql().setLines(linhas);
    query.open();
}

QString CampoDaColuna(ui::DataGrid* grid, int coluna)
{
    // An index outside the grid gives an empty name instead of an error.
    if (!grid || coluna < 0 || coluna >= grid->columnCount()) return {};
    return grid->column(coluna).fieldName;
}

db::Query& DataSetDoGrid(ui::DataGrid* grid)
{
    if (!grid || !grid->dataSource() || !grid->dataSource()->dataSet())
        throw Error(QStringLiteral("Grid sem conjunto de dados."));
    return *grid->dataSource()->dataSet();
}

PermissoesTela LePermissoesTela()
{
    db::Query q(QStringLiteral("Data_Base"));
    q.sql().add(QStringLiteral("SELECT coalesce(pkg_kardo.get_no_insert(), 0) AS no_insert,"));
    q.sql().add(QStringLiteral("       coalesce(pkg_kardo.get_no_update(), 0) AS no_update,"));
    q.sql().add(QStringLiteral("       coalesce(pkg_kardo.get_no_delete(), 0) AS no_delete"));
    q.open();
    PermissoesTela p;
    auto negado = [&](const char* coluna) {
        const db::Field f = q.fieldByName(QLatin1String(coluna));
        // Only exactly 1 denies; 0 or 2 permits.
        return !f.isNull() && f.asFloat() == 1.0;
    };
    p.NO_Insert = negado("no_insert");
    p.NO_Update = negado("no_update");
    p.NO_Delete = negado("no_delete");
    return p;
}

void CentraNaTela(QWidget* janela)
{
    QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    const QRect area = tela->availableGeometry();
    // Never above or left of the screen: the title bar and toolbar stay within reach.
    QRect r = janela->frameGeometry();
    // For a window 1400 wide on an area 1280 wide, centring gives a left edge near -60, which the
    // next line raises to the area's left edge.
    r.moveCenter(area.center());
    r.moveTopLeft(QPoint(std::max(r.left(), area.left()), std::max(r.top(), area.top())));
    janela->move(r.topLeft());
}

}  // namespace kardo

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_ToolBar = new kardo::ui::ToolBarPanel(this);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;
    layout->addWidget(Panel_ToolBar);
    Panel_Separator_1 = new QFrame(this);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedHeight(4);
    layout->addWidget(Panel_Separator_1);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(4, 4, 4, 4);
    // The stretch of 1 gives spare height to the body, keeping the toolbar and separator at the
    // top.
    layout->addLayout(body_, 1);
}

void TF_Global_Form5::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later shows keep the position the user chose.
    if (!centred_) {
        centred_ = true;
        kardo::CentraNaTela(this);
    }
}
