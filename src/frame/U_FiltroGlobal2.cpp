/*
 * Lets the user build a list of criteria and turns it into a filter on a query. Q_Criterio holds
 * the data; eight fixed rows of controls are a window onto it, starting at topo_, and
 * AtualizaGrade redraws them from the list. Edits go the other way: a control's handler translates
 * its row to a criterion, stores the new value and makes that criterion current in atual_. Filtro
 * drives a whole run: it takes the columns from the query, shows the dialog modally and applies
 * the criteria when B_OKClick has confirmed them.
 */
#include "frame/U_FiltroGlobal2.h"

#include "frame/C_Global_Form5.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "platform/ui/toolbar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui = kardo::ui;

namespace {

// Falls back to E for whatever is not exactly OU once trimmed, so an empty or lower-case connector
// still finds its entry in the combo box.
QString conectorDoTexto(const QString& t)
{
    return t.trimmed() == QLatin1String("OU") ? QStringLiteral("OU") : QStringLiteral("E");
}

}  // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* owner) : QWidget(owner, Qt::Window | Qt::Dialog)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QStringLiteral("Filtro"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_ToolBar = new ui::ToolBarPanel(this);
    B_OK = Panel_ToolBar->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), {});
    B_Cancela = Panel_ToolBar->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {});
    layout->addWidget(Panel_ToolBar);

    auto* corpo = new QWidget(this);
    auto* grade = new QGridLayout(corpo);
    grade->setContentsMargins(6, 6, 6, 6);
    grade->setHorizontalSpacing(4);
    grade->setVerticalSpacing(2);
    Label1 = new QLabel(QStringLiteral("Critério de Seleção"), corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Campo"), corpo);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Operador"), corpo);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("Valor"), corpo);
    Label4->setObjectName(QStringLiteral("Label4"));
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(Label2, 0, 1);
    grade->addWidget(Label3, 0, 2);
    grade->addWidget(Label4, 0, 3, 1, 2);

    const QStringList operadores = kardo::OperadoresCriterio();
    for (int i = 0; i < LinhasVisiveis; ++i) {
        LinhaCriterio& l = DBCtrlGrid1[i];
        l.Painel = nullptr;
        l.CONECTOR = new QComboBox(corpo);
        l.CONECTOR->setObjectName(QStringLiteral("CONECTOR_%1").arg(i + 1));
        l.CONECTOR->addItems({QStringLiteral("E"), QStringLiteral("OU")});
        l.CAMPO = new QComboBox(corpo);
        l.CAMPO->setObjectName(QStringLiteral("CAMPO_%1").arg(i + 1));
        l.CAMPO->setMinimumWidth(160);
        l.OPERADOR = new QComboBox(corpo);
        l.OPERADOR->setObjectName(QStringLiteral("OPERADOR_%1").arg(i + 1));
        l.OPERADOR->addItems(operadores);
        l.VALOR1 = new QLineEdit(corpo);
        l.VALOR1->setObjectName(QStringLiteral("VALOR1_%1").arg(i + 1));
        l.VALOR1->setMaxLength(40);
        l.VALOR2 = new QLineEdit(corpo);
        l.VALOR2->setObjectName(QStringLiteral("VALOR2_%1").arg(i + 1));
        l.VALOR2->setMaxLength(40);
        grade->addWidget(l.CONECTOR, i + 1, 0);
        grade->addWidget(l.CAMPO, i + 1, 1);
        grade->addWidget(l.OPERADOR, i + 1, 2);
        grade->addWidget(l.VALOR1, i + 1, 3);
        grade->addWidget(l.VALOR2, i + 1, 4);

        // The handlers capture the row on screen, not a criterion, since scrolling changes which
        // criterion a row shows; criterioDaLinha resolves it at the time of the call. The edits
        // use textEdited, which setText does not emit, while currentIndexChanged also fires for
        // changes made by code and has to be blocked during a redraw.
        connect(l.CONECTOR, &QComboBox::currentIndexChanged, this, ui::guarded([this, i](int) { ConectorChange(i); }));
        connect(l.CAMPO, &QComboBox::currentIndexChanged, this, ui::guarded([this, i](int) { CampoChange(i); }));
        connect(l.OPERADOR, &QComboBox::currentIndexChanged, this, ui::guarded([this, i](int) { OperadorChange(i); }));
        connect(l.VALOR1, &QLineEdit::textEdited, this, ui::guarded([this, i](const QString&) { Valor1Change(i); }));
        connect(l.VALOR2, &QLineEdit::textEdited, this, ui::guarded([this, i](const QString&) { Valor2Change(i); }));
        for (QWidget* w : {static_cast<QWidget*>(l.CONECTOR), static_cast<QWidget*>(l.CAMPO),
                           static_cast<QWidget*>(l.OPERADOR), static_cast<QWidget*>(l.VALOR1),
                           static_cast<QWidget*>(l.VALOR2)})
            w->installEventFilter(this);
    }
    ScrollCriterios = new QScrollBar(Qt::Vertical, corpo);
    ScrollCriterios->setObjectName(QStringLiteral("ScrollCriterios"));
    grade->addWidget(ScrollCriterios, 1, 5, LinhasVisiveis, 1);
    // Scrolling moves the view and leaves atual_ alone, so the current criterion may lie outside
    // the visible rows.
    connect(ScrollCriterios, &QScrollBar::valueChanged, this, ui::guarded([this](int v) {
                topo_ = v;
                AtualizaGrade();
            }));
    layout->addWidget(corpo, 1);

    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(6, 0, 6, 6);
    nbInsert = new QToolButton(DBNavigator1);
    nbInsert->setObjectName(QStringLiteral("nbInsert"));
    nbInsert->setText(QStringLiteral("+"));
    nbDelete = new QToolButton(DBNavigator1);
    nbDelete->setObjectName(QStringLiteral("nbDelete"));
    nbDelete->setText(QStringLiteral("-"));
    nav->addWidget(nbInsert);
    nav->addWidget(nbDelete);
    nav->addStretch(1);
    layout->addWidget(DBNavigator1);

    connect(B_OK, &QToolButton::clicked, this, ui::guarded([this](bool) { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded([this](bool) { B_CancelaClick(); }));
    connect(nbInsert, &QToolButton::clicked, this, ui::guarded([this](bool) { InsereCriterio(); }));
    connect(nbDelete, &QToolButton::clicked, this, ui::guarded([this](bool) { ExcluiCriterio(); }));

    AtualizaGrade();
}

// Maps a row on screen to its index in Q_Criterio, or -1 for a row past the end. With topo_ at 2,
// row 3 is criterion 5; if the list holds five criteria, the answer is -1.
int TF_FiltroGlobal2::criterioDaLinha(int linha) const
{
    const int c = topo_ + linha;
    return c < Q_Criterio.size() ? c : -1;
}

// Clamps the index into the list, with -1 for an empty one, and scrolls just far enough to show
// it. With topo_ at 0, criterion 9 lies below the eight visible rows, so topo_ becomes 9 - 8 + 1 =
// 2 and the criterion lands on the last row.
void TF_FiltroGlobal2::setCriterioAtual(int row)
{
    atual_ = Q_Criterio.isEmpty() ? -1 : std::clamp(row, 0, int(Q_Criterio.size()) - 1);
    if (atual_ >= 0) {
        if (atual_ < topo_) topo_ = atual_;
        else if (atual_ >= topo_ + LinhasVisiveis) topo_ = atual_ - LinhasVisiveis + 1;
    }
    AtualizaGrade();
}

void TF_FiltroGlobal2::AtualizaGrade()
{
    // The highest useful scroll position: ten criteria give 2, eight or fewer give 0. The clamp
    // pulls topo_ back after a deletion has shortened the list.
    const int maximo = std::max(0, int(Q_Criterio.size()) - LinhasVisiveis);
    topo_ = std::clamp(topo_, 0, maximo);
    {
        // Without the blocker setRange or setValue could emit valueChanged and call this method
        // again from within itself.
        const QSignalBlocker bloqueio(ScrollCriterios);
        ScrollCriterios->setRange(0, maximo);
        ScrollCriterios->setPageStep(LinhasVisiveis);
        ScrollCriterios->setValue(topo_);
    }
    for (int i = 0; i < LinhasVisiveis; ++i) {
        LinhaCriterio& l = DBCtrlGrid1[i];
        const int c = criterioDaLinha(i);
        const bool tem = c >= 0;
        for (QWidget* w : {static_cast<QWidget*>(l.CONECTOR), static_cast<QWidget*>(l.CAMPO),
                           static_cast<QWidget*>(l.OPERADOR), static_cast<QWidget*>(l.VALOR1),
                           static_cast<QWidget*>(l.VALOR2)})
            w->setVisible(tem);
        if (!tem) continue;
        const kardo::TCriterio& k = Q_Criterio[c];
        // Refilling the boxes changes their index. Unblocked, CampoChange would write a passing
        // column name into the criterion being drawn and move atual_.
        const QSignalBlocker b1(l.CONECTOR), b2(l.CAMPO), b3(l.OPERADOR);
        l.CONECTOR->setCurrentIndex(l.CONECTOR->findText(conectorDoTexto(k.CONECTOR)));
        l.CAMPO->clear();
        l.CAMPO->addItems(colunas_);
        int campo = -1;
        for (int j = 0; j < colunas_.size(); ++j)
            if (colunas_[j].compare(k.CAMPO.trimmed(), Qt::CaseInsensitive) == 0) campo = j;
        l.CAMPO->setCurrentIndex(campo);
        l.OPERADOR->setCurrentIndex(l.OPERADOR->findText(k.OPERADOR.trimmed()));
        l.VALOR1->setText(k.VALOR1);
        l.VALOR2->setText(k.VALOR2);
        const QString op = k.OPERADOR.trimmed();
        l.VALOR1->setReadOnly(op == QLatin1String("NULO"));
        l.VALOR2->setEnabled(op == QLatin1String("ENTRE"));
    }
    nbDelete->setEnabled(atual_ >= 0);
}

// The new criterion goes below the current one, or at the end when none is current: with atual_ at
// 2 it gets index 3. It starts with E, IGUAL and the default column, and setCriterioAtual scrolls
// to it.
void TF_FiltroGlobal2::InsereCriterio()
{
    kardo::TCriterio c;
    c.CONECTOR = QStringLiteral("E");
    c.OPERADOR = QStringLiteral("IGUAL");
    c.CAMPO = CampoDefault;
    const int onde = atual_ < 0 ? int(Q_Criterio.size()) : atual_ + 1;
    Q_Criterio.insert(onde, c);
    setCriterioAtual(onde);
}

void TF_FiltroGlobal2::ExcluiCriterio()
{
    if (atual_ < 0) return;
    Q_Criterio.removeAt(atual_);
    // The next criterion slides into the freed index and becomes current. Deleting the last of
    // three leaves size 2, so index 2 gives way to 1; deleting the only one ends at -1.
    setCriterioAtual(atual_ < Q_Criterio.size() ? atual_ : atual_ - 1);
}

void TF_FiltroGlobal2::ConectorChange(int linha)
{
    const int c = criterioDaLinha(linha);
    if (c < 0) return;
    Q_Criterio[c].CONECTOR = DBCtrlGrid1[linha].CONECTOR->currentText();
    // Set directly, not through setCriterioAtual, so the rows are not redrawn while the user works
    // in one of them.
    atual_ = c;
}

void TF_FiltroGlobal2::CampoChange(int linha)
{
    const int c = criterioDaLinha(linha);
    if (c < 0) return;
    Q_Criterio[c].CAMPO = DBCtrlGrid1[linha].CAMPO->currentText();
    atual_ = c;
}

void TF_FiltroGlobal2::OperadorChange(int linha)
{
    const int c = criterioDaLinha(linha);
    if (c < 0) return;
    Q_Criterio[c].OPERADOR = DBCtrlGrid1[linha].OPERADOR->currentText();
    atual_ = c;
    // Runs after the operator is stored, because the rules read it from the criterion and not from
    // the box.
    AplicaRegrasValores(linha);
}

// Fits the values to the operator: NULO takes none, ENTRE takes both, the others keep VALOR1
// alone. Values that no longer apply are cleared in the criterion as well as on screen, so no
// leftover goes on to AplicaCriterios.
void TF_FiltroGlobal2::AplicaRegrasValores(int linha)
{
    const int c = criterioDaLinha(linha);
    if (c < 0) return;
    kardo::TCriterio& k = Q_Criterio[c];
    const QString op = k.OPERADOR.trimmed();
    if (op == QLatin1String("NULO")) k.VALOR1.clear();
    if (op != QLatin1String("ENTRE")) k.VALOR2.clear();
    LinhaCriterio& l = DBCtrlGrid1[linha];
    l.VALOR1->setText(k.VALOR1);
    l.VALOR2->setText(k.VALOR2);
    l.VALOR1->setReadOnly(op == QLatin1String("NULO"));
    l.VALOR2->setEnabled(op == QLatin1String("ENTRE"));
}

void TF_FiltroGlobal2::Valor1Change(int linha)
{
    const int c = criterioDaLinha(linha);
    if (c < 0) return;
    Q_Criterio[c].VALOR1 = DBCtrlGrid1[linha].VALOR1->text();
    atual_ = c;
}

void TF_FiltroGlobal2::Valor2Change(int linha)
{
    const int c = criterioDaLinha(linha);
    if (c < 0) return;
    Q_Criterio[c].VALOR2 = DBCtrlGrid1[linha].VALOR2->text();
    atual_ = c;
}

// Q_Criterio is not reset, so criteria from an earlier call are offered again. OK turns true only
// if the user confirmed and AplicaCriterios returned true.
void TF_FiltroGlobal2::Filtro(kardo::db::Query& MTable)
{
    colunas_ = MTable.fieldNames();
    CampoDefault = colunas_.isEmpty() ? QString() : colunas_.first();
    ParametersValues.clear();
    for (const kardo::db::Param& p : MTable.params()) ParametersValues << p.value();

    topo_ = 0;
    OK = false;
    // Cleared before showing, so that closing the window by other means than B_OK counts as a
    // cancel.
    confirmado_ = false;
    setCriterioAtual(0);
    ui::showModal(this);
    if (confirmado_) OK = kardo::AplicaCriterios(MTable, Q_Criterio);
    ParametersValues.clear();
}

void TF_FiltroGlobal2::B_OKClick()
{
    if (QWidget* w = focusWidget()) w->clearFocus();
    confirmado_ = true;
    close();
}

void TF_FiltroGlobal2::B_CancelaClick()
{
    confirmado_ = false;
    close();
}

void TF_FiltroGlobal2::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Centred on the first showing alone; later ones do not move the window.
    if (!centred_) {
        centred_ = true;
        kardo::CentraNaTela(this);
    }
}

void TF_FiltroGlobal2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        B_Cancela->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* e)
{
    // The row whose control takes the focus is the current criterion.
    if (e->type() == QEvent::FocusIn) {
        for (int i = 0; i < LinhasVisiveis; ++i) {
            const LinhaCriterio& l = DBCtrlGrid1[i];
            if (watched == l.CONECTOR || watched == l.CAMPO || watched == l.OPERADOR || watched == l.VALOR1
                || watched == l.VALOR2) {
                // Stored without a redraw, which would disturb the control just taking the focus;
                // nbDelete is therefore enabled by hand, as AtualizaGrade does not run.
                const int c = criterioDaLinha(i);
                if (c >= 0) {
                    atual_ = c;
                    nbDelete->setEnabled(true);
                }
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}
