/*
 * Runs a grid search whose settings arrive in parametrosPesquisa and whose answer is a list of
 * texts, from one row or from the rows ticked in the SEL column. Open creates the query, binds its
 * columns to a fixed set of grid slots, runs a first search and shows the window; Resultado then
 * collects the values before parameters and query are dropped. The ticks live in the query's first
 * column, not in the grid, and are read through Selecao and written through MarcaSelecao.
 * InicializaBiblioteca creates the window behind the global pointer.
 */
#include "frame/U_PesquisaGlobal5Report.h"

#include "frame/U_Biblioteca.h"

#include "platform/core/format.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_data_model.h"
#include "platform/ui/grid/grid_view_model.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kardo {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

const QString campoSelecao = QStringLiteral("SEL");

bool mesmoNome(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Row colours and the check-box column of the grid.
class DesenhoGrade : public QStyledItemDelegate {
public:
    explicit DesenhoGrade(TF_PesquisaGlobal5Report* janela) : QStyledItemDelegate(janela), janela_(janela) {}

protected:
    // Styles a cell from its record. The view's row number need not be the query's, so it is
    // translated with sourceRow first; a negative result means no record stands behind the row,
    // which then gets black text and no check box.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        const int linha = janela_->cxGrid1->viewModel()->sourceRow(index.row());
        o->palette.setColor(QPalette::Highlight, QColor(10, 36, 106));  // 6956042
        o->palette.setColor(QPalette::HighlightedText, Qt::white);
        o->palette.setColor(QPalette::Text, linha >= 0 && janela_->LinhaInativa(linha) ? Qt::red : Qt::black);
        if (index.column() == TF_PesquisaGlobal5Report::grdColunSelecionado && linha >= 0) {
            o->features |= QStyleOptionViewItem::HasCheckIndicator;
            o->checkState = janela_->Selecao(linha) == 1 ? Qt::Checked : Qt::Unchecked;
            // Otherwise the 0 or 1 of SEL would be drawn beside the check box.
            o->text.clear();
        }
    }

    // Returns true for a left-button release or the space bar on the check-box column, which marks
    // the event as handled; the rest returns false and is left to the view. The tick goes to the
    // query, not through the model passed in.
    bool editorEvent(QEvent* e, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index) override
    {
        if (index.column() != TF_PesquisaGlobal5Report::grdColunSelecionado) return false;
        const bool clique = e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        const bool espaco = e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space;
        const int linha = janela_->cxGrid1->viewModel()->sourceRow(index.row());
        if ((!clique && !espaco) || linha < 0) return false;
        // Toggling edits and posts a record, which may throw, and Qt does not support exceptions
        // leaving an event handler.
        ui::guard([&] { janela_->AlternaSelecao(linha); });
        return true;
    }

private:
    TF_PesquisaGlobal5Report* janela_;
};

QPushButton* botao(QWidget* parent, const char* nome, const QString& titulo)
{
    auto* b = new QPushButton(titulo, parent);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : TPesquisaPalavra(QStringLiteral("F_PesquisaGlobal5Report"), OperadoresPesquisa5(), parent)
{
    B_Localiza = CriaBotaoLocalizar();

    // The cast is unchecked: the base class has to have installed a QVBoxLayout before this body
    // runs.
    auto* janela = static_cast<QVBoxLayout*>(layout());
    pnlAtivo = new QFrame(this);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(5, 2, 5, 2);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    ativo->addStretch();
    janela->addWidget(pnlAtivo);

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto* selecao = new QHBoxLayout(pnlMultiplasSelecao);
    selecao->setContentsMargins(5, 2, 5, 2);
    btnSelecionarTodos = botao(pnlMultiplasSelecao, "btnSelecionarTodos", QStringLiteral("Selecionar Todos"));
    btnDesmarcarTodos = botao(pnlMultiplasSelecao, "btnDesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    btnInverterSelecao = botao(pnlMultiplasSelecao, "btnInverterSelecao", QStringLiteral("Inverter Seleção"));
    selecao->addWidget(btnSelecionarTodos);
    selecao->addWidget(btnDesmarcarTodos);
    selecao->addWidget(btnInverterSelecao);
    selecao->addStretch();
    janela->addWidget(pnlMultiplasSelecao);

    cxGrid1 = new ui::DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // Eleven empty columns are made once: slots 0 to 9 and the hidden one at index 10, grdAtivo.
    // LigaColunas later rebinds them in place, so a fixed index such as grdColunSelecionado stays
    // valid whatever SELECT comes.
    for (int s = 0; s <= grdAtivo; ++s) cxGrid1->addColumn(QString(), QString(), 0);
    ColocaGrade(cxGrid1);
    cxGrid1->view()->setItemDelegate(new DesenhoGrade(this));

    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this](bool) { B_LocalizaClick(); }));
    connect(btnSelecionarTodos, &QPushButton::clicked, this, ui::guarded([this](bool) { btnSelecionarTodosClick(); }));
    connect(btnDesmarcarTodos, &QPushButton::clicked, this, ui::guarded([this](bool) { btnDesmarcarTodosClick(); }));
    connect(btnInverterSelecao, &QPushButton::clicked, this, ui::guarded([this](bool) { btnInverterSelecaoClick(); }));
    // Active-state colours follow the filter.
    connect(chkAtivos, &QCheckBox::toggled, cxGrid1->view()->viewport(), qOverload<>(&QWidget::update));
}

// Assigns a fresh struct, so ResultField is 1, DefaultField 2, DefaultOperator 3 and multiple
// selection off until the caller sets them again.
void TF_PesquisaGlobal5Report::LimpaParametros() { parametrosPesquisa = TParametrosPesquisa(); }

// Writes the plain SELECT with both tags in place and opens it, which discards the conditions of
// an earlier search. consulta_ must already exist, so NovaConsulta comes first.
void TF_PesquisaGlobal5Report::MontaConsulta()
{
    db::Query& q = *consulta_;
    q.setSql(QStringLiteral("SELECT T.*  FROM (\n") + parametrosPesquisa.Sql + QStringLiteral("\n) T \n") +
             QLatin1String(TagWhere) + QLatin1Char('\n') + QLatin1String(TagOrderBy));
    q.open();
}

// Ten slots: with multiple selection slot i shows column i (slot 0 the check boxes on SEL),
// without it slot i + 1 shows column i and slot 0 is hidden.
void TF_PesquisaGlobal5Report::LigaColunas()
{
    const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
    for (int s = 0; s <= grdAtivo; ++s) {
        // With single selection slot 0 gets column -1, so campo stays empty; slot 1 shows column 0
        // and slot 9 column 8. Columns beyond the slots are not shown but stay in the query, where
        // Resultado can still read them.
        const int coluna = multipla ? s : s - 1;
        QString campo;
        if (s == grdAtivo)
            campo = campoAtivo_;
        else if (coluna >= 0 && coluna < colunas_.size())
            campo = colunas_[coluna];
        ui::GridColumn c = cxGrid1->column(s);
        c.fieldName = campo;
        c.caption = s == grdColunSelecionado ? QString() : campo;
        c.width = 0;
        // Slots with no column left for them are hidden, and so is the active-state slot, although
        // it is bound to its field.
        c.visible = s != grdAtivo && !campo.isEmpty();
        cxGrid1->dataModel()->setColumn(s, c);
        cxGrid1->setColumnVisible(s, c.visible);
    }
    // The count is of the query's columns, SEL included: up to three are stretched over the grid's
    // width, from four on they take the width of their contents.
    cxGrid1->view()->horizontalHeader()->setSectionResizeMode(colunas_.size() > 3 ? QHeaderView::ResizeToContents
                                                                                  : QHeaderView::Stretch);
}

// Tells a cancel from an empty answer: std::nullopt means cancelled or failed, an empty list means
// accepted with nothing to return. The parameters are reset on both paths, so the caller has to
// fill them again before the next call.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> lista;
    ok_ = false;
    // Covers the whole run, so the two clean-up calls at the end are reached after an error as
    // well.
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        NovaConsulta();
        pnlMultiplasSelecao->setVisible(p.utilizaMultiplasSelecao);
        // A caller that names no active-state column gets ATIVO when the SQL text contains that
        // word in whatever case. The name also decides whether the filter panel appears.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        MontaConsulta();
        colunas_ = consulta_->fieldNames();
        campoAtivo_ = p.nomeCampoAtivo;
        // Takes the spelling the query reports, because LinhaInativa looks the name up in colunas_
        // with a case-sensitive indexOf.
        for (const QString& nome : colunas_)
            if (mesmoNome(nome, p.nomeCampoAtivo)) campoAtivo_ = nome;
        LigaColunas();

        // SEL is left out of the list, and so is the active-state column while its panel is in
        // use. The window is not on screen yet, where isVisible would give false, hence
        // isVisibleTo.
        ComboBox1->clear();
        for (const QString& nome : colunas_)
            if (!mesmoNome(nome, campoSelecao) && !(pnlAtivo->isVisibleTo(this) && mesmoNome(nome, campoAtivo_)))
                ComboBox1->addItem(nome);
        // Counts the entries left in the list, not the query's columns: for SEL, CODIGO, NOME a
        // DefaultField of 2 gives index 1, which is NOME.
        ComboBox1->setCurrentIndex(p.DefaultField.toInt() - 1);
        // The default of 3 gives index 2, "Contendo".
        ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1);

        // The boxes go back to active rows before the first search reads them, since the window is
        // reused between calls.
        chkInativos->setChecked(false);
        chkAtivos->setChecked(true);
        B_LocalizaClick();  // a single row found is chosen at once
        if (ExibeModal()) lista = Resultado();
    } catch (...) {
        // Not a silent cancel: the error window shows what went wrong.
        ui::ModuleApplication::instance().handleCurrentException();
        lista.reset();
    }
    // Comes after Resultado, which still needs ResultField and the selection mode.
    LimpaParametros();
    LiberaConsulta();
    return lista;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    Word_Search->setFocus();
    Word_Search->selectAll();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    if (!consulta_) return;
    // isHidden tests the panel's own flag, so it is also right for the first search, made before
    // the window is shown.
    const bool ativo = !pnlAtivo->isHidden();
    // Stops before the query is touched, so the grid keeps the rows it has.
    if (ativo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), ui::MsgType::Information,
                       ui::Ok);
        return;
    }
    CursorEspera espera;
    db::Query& q = *consulta_;
    // Starts from the unfiltered text again, so an earlier word or state filter does not pile up.
    // The open further down runs the query with the new conditions.
    MontaConsulta();
    MontaPesquisaPalavra(q, colunas_, ComboBox1->currentText(), ComboBox2->currentText(), Caixa(), Word_Search->text());
    // With both boxes ticked no condition is needed. With exactly one, the value passed is 1 for
    // active rows and 0 for inactive ones.
    if (ativo && chkAtivos->isChecked() != chkInativos->isChecked())
        AcrescentaFiltroAtivo(q, colunas_, campoAtivo_, chkAtivos->isChecked() ? 1 : 0);
    q.open();
    if (q.recordCount() == 1)
        B_OKClick();
    else if (q.recordCount() > 1)
        q.first();
}

// Reads column 0 by position, so with multiple selection the caller's SELECT must put SEL first. A
// closed or missing query gives 0, as does a value that is not a number, so the grid can ask at
// such a time.
int TF_PesquisaGlobal5Report::Selecao(int linha) const
{
    const db::Query* q = consulta_.get();
    if (!q || !q->active() || q->fieldCount() == 0) return 0;
    return q->valueAt(linha, 0).toInt();
}

// A row counts as active when the field's text is exactly "1", so 0 and an empty value are both
// inactive. With the filter panel hidden no row is reported.
bool TF_PesquisaGlobal5Report::LinhaInativa(int linha) const
{
    const db::Query* q = consulta_.get();
    if (pnlAtivo->isHidden() || !q || !q->active()) return false;
    const int coluna = int(colunas_.indexOf(campoAtivo_));
    return coluna < 0 || q->valueAt(linha, coluna).toString() != QLatin1String("1");
}

// Stores the tick through the query's own edit and post, and leaves linha as the current record,
// so a loop over rows has to restore the position itself. consulta_ must exist.
void TF_PesquisaGlobal5Report::MarcaSelecao(int linha, int valor)
{
    db::Query& q = *consulta_;
    q.moveTo(linha);
    q.edit();
    q.field(0).setValue(valor);
    q.post();
}

// Does nothing with single selection, where column 0 is an ordinary field of the caller's SELECT
// and must not be overwritten.
void TF_PesquisaGlobal5Report::AlternaSelecao(int linha)
{
    if (!consulta_ || !parametrosPesquisa.utilizaMultiplasSelecao) return;
    MarcaSelecao(linha, Selecao(linha) == 1 ? 0 : 1);
}

// Passes the present SEL of each row to novoValor and stores what comes back. As a template
// defined here, it has to be used within this source file.
template <typename F>
void TF_PesquisaGlobal5Report::MarcaTodas(F novoValor)
{
    if (!consulta_ || !consulta_->active()) return;
    db::Query& q = *consulta_;
    // MarcaSelecao moves the current record, so the position is saved here and put back after the
    // loop; a negative one means there is none to return to.
    const int atual = q.recNo();
    for (int linha = 0; linha < q.recordCount(); ++linha) MarcaSelecao(linha, novoValor(Selecao(linha)));
    if (atual >= 0) q.moveTo(atual);
}

void TF_PesquisaGlobal5Report::btnSelecionarTodosClick() { MarcaTodas([](int) { return 1; }); }

void TF_PesquisaGlobal5Report::btnDesmarcarTodosClick() { MarcaTodas([](int) { return 0; }); }

// A value other than 1 becomes 1, so a row whose SEL was not set ends up ticked.
void TF_PesquisaGlobal5Report::btnInverterSelecaoClick() { MarcaTodas([](int v) { return v == 1 ? 0 : 1; }); }

// With multiple selection the current row is ticked before accepting, so it is returned together
// with the rows ticked earlier.
void TF_PesquisaGlobal5Report::cxGrid1DblClick()
{
    if (consulta_ && parametrosPesquisa.utilizaMultiplasSelecao && consulta_->recNo() >= 0)
        MarcaSelecao(consulta_->recNo(), 1);
    B_OKClick();
}

QStringList TF_PesquisaGlobal5Report::Resultado()
{
    QStringList valores;
    db::Query& q = *consulta_;
    if (!q.active() || q.isEmpty()) return valores;
    // Completes a pending edit, so the rows are read with their final values.
    q.post();
    const int campo = parametrosPesquisa.ResultField.toInt();
    // A lone row is returned whatever its SEL, since B_LocalizaClick accepts a single hit without
    // ticking it.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        // Counted from 0: the ResultField-th column after SEL.
        if (q.recordCount() == 1)
            valores << formatValue(q.valueAt(0, campo));
        else
            for (int linha = 0; linha < q.recordCount(); ++linha)
                if (Selecao(linha) == 1) valores << formatValue(q.valueAt(linha, campo));
    } else {
        // There is no SEL to step over here, so ResultField 1 reads field 0. With multiple
        // selection the same 1 is used as index 1, the column after SEL.
        valores << q.field(campo - 1).asString();
    }
    return valores;
}

void InicializaBiblioteca()
{
    // Calls the overload that takes a function; the function creates the window and publishes the
    // global pointer.
    InicializaBiblioteca([] {
        // Not freed by LibExit: it goes with the application object when the module unloads.
        auto* relatorio = new TF_PesquisaGlobal5Report;
        F_PesquisaGlobal5Report = relatorio;
        ui::ModuleApplication::instance().ownWindow(relatorio);
        // Compares before clearing, so the end of an older window does not wipe a pointer that has
        // since been set to a newer one. relatorio is compared here and not dereferenced, as the
        // object is already being destroyed.
        QObject::connect(relatorio, &QObject::destroyed, [relatorio] {
            if (F_PesquisaGlobal5Report == relatorio) F_PesquisaGlobal5Report = nullptr;
        });
    });
}

}  // namespace kardo
