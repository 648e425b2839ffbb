/*
 * Shows a caller's SELECT in a modal grid with multiple selection and returns one column of the
 * picked rows as text. Open wraps the SELECT and leaves the where and order tags in the statement
 * for the word search and the title clicks, which work on the same query while the dialog is up.
 * The picked rows are read after the dialog closes and before LiberaConsulta lets the query go.
 * PesquisaMultiplaSelecao wraps all this in one call and keeps the global pointer set for its
 * duration.
 */
#include "book_parameters/U_PesquisaMultiplaSelecao5.h"

#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <memory>

namespace kardo {

TF_PesquisaMultiplaSelecao5* F_PesquisaMultiplaSelecao5 = nullptr;

namespace {

bool ehRowid(const QString& nome) { return nome.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0; }

}  // namespace

TF_PesquisaMultiplaSelecao5::TF_PesquisaMultiplaSelecao5(QWidget* parent)
    : TPesquisaPalavra(QStringLiteral("F_PesquisaMultiplaSelecao5"), OperadoresPesquisa5(), parent)
{
    B_SelecionaTudo = new QToolButton(this);
    B_SelecionaTudo->setObjectName(QStringLiteral("B_SelecionaTudo"));
    B_SelecionaTudo->setText(QStringLiteral("Selecionar &Tudo"));
    B_SelecionaTudo->setToolButtonStyle(B_OK->toolButtonStyle());
    // The toolbar belongs to the base class and is found by its object name; the cast relies on
    // its layout being a QHBoxLayout.
    if (auto* barra = findChild<QFrame*>(QStringLiteral("Panel_ToolBar")))
        static_cast<QHBoxLayout*>(barra->layout())->insertWidget(2, B_SelecionaTudo);
    B_Localiza = CriaBotaoLocalizar();

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ColocaGrade(DBGrid1);
    DBGrid1->setMultiSelect(true);

    connect(B_SelecionaTudo, &QToolButton::clicked, this, ui::guarded([this](bool) { B_SelecionaTudoClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this](bool) { B_LocalizaClick(); }));
    connect(DBGrid1, &ui::DataGrid::titleClick, this, ui::guarded([this](int coluna) { DBGrid1TitleClick(coluna); }));
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao5::Open(const QString& SQL, int ResultField, int DefaultField,
                                                             int DefaultOperator, pgStyleMultiplaSelecao Style,
                                                             const QString& OrderField)
{
    ok_ = false;
    NovaConsulta();
    consulta_->setObjectName(QStringLiteral("QueryConsulta"));
    db::Query& q = *consulta_;
    // As a subquery the caller's SELECT keeps its own clauses, and what follows can filter and
    // order by its output names, aliases included.
    QString texto = QStringLiteral("SELECT * FROM (\n") + SQL + QStringLiteral("\n) PESQUISA\n") +
                    QLatin1String(TagWhere) + QLatin1Char('\n') + QLatin1String(TagOrderBy);
    if (!OrderField.trimmed().isEmpty()) texto += QStringLiteral("\nORDER BY ") + ColunaSql(OrderField.trimmed());
    q.setSql(texto);
    q.open();
    colunas_ = q.fieldNames();

    wordSearch_ = Style == pgWordSearchMultiplaSelecao;
    Panel1->setVisible(wordSearch_);
    B_Localiza->setVisible(wordSearch_);
    Localizar1->setEnabled(wordSearch_);
    if (wordSearch_) {
        ComboBox1->clear();
        for (const QString& c : colunas_)
            if (!ehRowid(c)) ComboBox1->addItem(c);
        // DefaultField counts the entries of the box, which leaves ROWID out, while ResultField
        // counts the query's columns. With SELECT ROWID, A, B a DefaultField of 1 picks A, but a
        // ResultField of 1 returns ROWID.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    std::optional<QStringList> resultado;
    if (ExibeModal()) {
        // From here on the result is a list, even an empty one; only a cancelled dialog returns no
        // value.
        resultado.emplace();
        const QList<int> linhas = DBGrid1->selectedRows();
        if (q.active() && !q.isEmpty()) {
            // A single picked row is read where the query stands, without moving; several are
            // visited one by one by row number.
            if (linhas.size() == 1)
                resultado->append(q.field(ResultField - 1).asString());
            else
                for (int linha : linhas) {
                    q.moveTo(linha);
                    resultado->append(q.field(ResultField - 1).asString());
                }
        }
    }
    // q refers to the query released here, so the rows must have been read by now.
    LiberaConsulta();
    return resultado;
}

void TF_PesquisaMultiplaSelecao5::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Open sets wordSearch_ before it shows the dialog, so the focus goes to the search text only
    // when its panel is visible.
    if (wordSearch_) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->view()->setFocus();
    }
}

void TF_PesquisaMultiplaSelecao5::B_LocalizaClick()
{
    if (!consulta_) return;
    CursorEspera espera;
    db::Query& q = *consulta_;
    AplicaPesquisaPalavra(q, colunas_, ComboBox1->currentText(), ComboBox2->currentText(), Caixa(), Word_Search->text());
    // A search that leaves one row counts as the choice: the row is selected first, because Open
    // reads the grid's selection, and then the dialog is confirmed.
    if (q.recordCount() == 1) {
        DBGrid1->selectAll();
        B_OKClick();
    } else if (q.recordCount() > 1) {
        q.first();
    }
}

void TF_PesquisaMultiplaSelecao5::B_SelecionaTudoClick()
{
    DBGrid1->selectAll();
}

void TF_PesquisaMultiplaSelecao5::DBGrid1TitleClick(int coluna)
{
    if (!consulta_ || coluna < 0 || coluna >= DBGrid1->columnCount()) return;
    CursorEspera espera;
    OrdenaPorColunaTag(*consulta_, colunas_, DBGrid1->column(coluna).fieldName);
}

std::optional<QStringList> PesquisaMultiplaSelecao(const QString& SQL, int ResultField, int DefaultField,
                                                   int DefaultOperator)
{
    auto dialogo = std::make_unique<TF_PesquisaMultiplaSelecao5>();
    F_PesquisaMultiplaSelecao5 = dialogo.get();
    // Declared after dialogo and so destroyed before it: the global pointer is cleared while the
    // dialog still exists and never points to a freed one.
    struct Limpa {
        ~Limpa() { F_PesquisaMultiplaSelecao5 = nullptr; }
    } limpa;
    return dialogo->Open(SQL, ResultField, DefaultField, DefaultOperator, pgWordSearchMultiplaSelecao);
}

}  // namespace kardo
