#include "frame/U_PesquisaGlobal.h"

#include "frame/U_ClausulasPesquisa.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kardo {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

QToolButton* botaoToolBar(QWidget* parent, const char* nome, const QString& titulo)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(titulo);
    b->setAutoRaise(true);
    b->setMinimumSize(70, 26);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("color: navy;"));
    return b;
}

QAction* acao(QObject* dono, const char* nome, const QString& titulo, const QList<QKeySequence>& teclas)
{
    auto* a = new QAction(titulo, dono);
    a->setObjectName(QLatin1String(nome));
    a->setShortcuts(teclas);
    return a;
}

bool ehEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

// --- CursorEspera

CursorEspera::CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

CursorEspera::~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }

// --- TPesquisaBase

TPesquisaBase::TPesquisaBase(const QString& nome, QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(620, 400);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    auto* toolBar = new QHBoxLayout(Panel_ToolBar);
    toolBar->setContentsMargins(5, 5, 5, 5);
    B_OK = botaoToolBar(Panel_ToolBar, "B_OK", QStringLiteral("&OK"));
    B_Cancela = botaoToolBar(Panel_ToolBar, "B_Cancela", QStringLiteral("&Cancela"));
    toolBar->addWidget(B_OK);
    toolBar->addWidget(B_Cancela);
    toolBar->addStretch();
    layout->addWidget(Panel_ToolBar);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1Layout = new QHBoxLayout(Panel1);
    Panel1Layout->setContentsMargins(5, 3, 5, 3);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // Wide enough to show what is typed beside the column, operator and case choices.
    Word_Search->setMinimumWidth(160);
    Panel1Layout->addWidget(Word_Search, 1);
    layout->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Localizar1 = acao(this, "Localizar1", QStringLiteral("Localizar"), {QKeySequence(Qt::Key_F3)});
    OK1 = acao(this, "OK1", QStringLiteral("OK"), {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = acao(this, "Cancela1", QStringLiteral("Cancela"), {QKeySequence(Qt::Key_Escape)});
    PopupMenu1->addActions({Localizar1, OK1, Cancela1});
    addActions({Localizar1, OK1, Cancela1});
    setContextMenuPolicy(Qt::ActionsContextMenu);

    PopupMenu2 = new QMenu(Word_Search);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar2 = new QAction(QStringLiteral("Localizar"), Word_Search);
    Localizar2->setObjectName(QStringLiteral("Localizar2"));
    PopupMenu2->addAction(Localizar2);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->exec(Word_Search->mapToGlobal(p)); });
    // Enter in the word box is its own menu's, not the window's OK.
    Word_Search->installEventFilter(this);

    connect(B_OK, &QToolButton::clicked, this, ui::guarded([this](bool) { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded([this](bool) { B_CancelaClick(); }));
    connect(OK1, &QAction::triggered, this, ui::guarded([this](bool) { B_OKClick(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guarded([this](bool) { B_CancelaClick(); }));
    connect(Localizar1, &QAction::triggered, this, ui::guarded([this](bool) { Pesquisa(); }));
    connect(Localizar2, &QAction::triggered, this, ui::guarded([this](bool) {
        Pesquisa();
        if (grade_ && isVisible()) grade_->view()->setFocus();
    }));
}

bool TPesquisaBase::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Word_Search) {
        if (evento->type() == QEvent::ShortcutOverride && ehEnter(static_cast<QKeyEvent*>(evento))) {
            evento->accept();
            return true;
        }
        if (evento->type() == QEvent::KeyPress && ehEnter(static_cast<QKeyEvent*>(evento))) {
            Localizar2->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TPesquisaBase::ColocaGrade(ui::DataGrid* grade)
{
    grade_ = grade;
    static_cast<QVBoxLayout*>(layout())->addWidget(grade, 1);
    grade->setDataSource(&DataSource1);
    grade->setReadOnly(true);
    grade->setSortOnTitleClick(false);
    // The columns take their contents' width and the last one the rest of the window's.
    QHeaderView* titulos = grade->view()->horizontalHeader();
    titulos->setSectionResizeMode(QHeaderView::ResizeToContents);
    titulos->setStretchLastSection(true);
    grade->view()->addActions({Localizar1, OK1, Cancela1});
    grade->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(grade, &ui::DataGrid::dblClick, this, ui::guarded([this] { GradeDblClick(); }));
}

bool TPesquisaBase::ExibeModal()
{
    if (!ok_) ui::showModal(this);
    return ok_;
}

void TPesquisaBase::B_OKClick()
{
    ok_ = true;
    close();
}

void TPesquisaBase::B_CancelaClick()
{
    ok_ = false;
    close();
}

// --- TF_PesquisaGlobal

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : TPesquisaBase(QStringLiteral("F_PesquisaGlobal"), parent)
{
    RadioConteudo = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    Panel1Layout->addWidget(RadioConteudo);
    Panel1Layout->addWidget(RadioIniciado);
    Panel1Layout->addWidget(RadioFinalizado);
    Panel1Layout->addWidget(B_Pesquisa);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ColocaGrade(DBGrid1);
    connect(B_Pesquisa, &QToolButton::clicked, this, ui::guarded([this](bool) { B_PesquisaClick(); }));
    connect(DBGrid1, &ui::DataGrid::titleClick, this, ui::guarded([this](int coluna) {
        if (coluna >= 0 && coluna < DBGrid1->columnCount()) OrdenaPorColuna(DBGrid1->column(coluna).fieldName);
    }));
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

db::Query& TF_PesquisaGlobal::Query()
{
    if (!query_) {
        query_ = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        query_->setObjectName(QStringLiteral("Query"));
        DataSource1.setDataSet(query_.get());
    }
    return *query_;
}

void TF_PesquisaGlobal::AtribuiWordSearch()
{
    const QString texto = Word_Search->text().toUpper().trimmed();
    QString padrao = texto;
    if (!RadioIniciado->isChecked()) padrao.prepend(QLatin1Char('%'));
    if (!RadioFinalizado->isChecked()) padrao.append(QLatin1Char('%'));
    Query().paramByName(QStringLiteral("WordSearch")).setAsString(padrao);
}

QVariant TF_PesquisaGlobal::Open()
{
    ok_ = false;
    Localizar1->setEnabled(WordSearch);
    Panel1->setVisible(WordSearch);
    Word_Search->clear();
    if (WordSearch) AtribuiWordSearch();
    Query().close();
    Query().open();
    if (!ExibeModal()) return {};
    return Query().isEmpty() ? QVariant() : Query().field(ResultField - 1).value();
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || std::size_t(index) > Results.size()) return {};
    return Results[std::size_t(index - 1)];
}

void TF_PesquisaGlobal::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (WordSearch)
        Word_Search->setFocus();
    else
        DBGrid1->view()->setFocus();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    AtribuiWordSearch();
    Query().close();
    Query().open();
}

void TF_PesquisaGlobal::B_OKClick()
{
    Results.clear();
    if (Query().active() && !Query().isEmpty())
        for (int i = 0; i < Query().fieldCount(); ++i) Results.push_back(Query().field(i).value());
    TPesquisaBase::B_OKClick();
}

void TF_PesquisaGlobal::OrdenaPorColuna(const QString& campo)
{
    db::Query& q = Query();
    const QString anterior = q.sql().text();
    const QString novo = OrdenaPorColunaTexto(anterior, q.fieldNames(), campo);
    q.sql().setText(novo);
    bool abriu = false;
    {
        db::Savepoint savepoint(q.database());
        try {
            q.open();
            savepoint.release();
            abriu = true;
        } catch (const std::exception&) {
        }
    }
    if (abriu) return;
    ui::MessageDlg(QStringLiteral("Erro no filtro!"), ui::MsgType::Error, ui::Ok);
    q.sql().setText(anterior);
    q.open();
    abortSilently();
}

}  // namespace kardo
