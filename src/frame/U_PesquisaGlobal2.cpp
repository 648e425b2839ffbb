/*
 * Runs a modal search over a SELECT given by the caller and hands back one field of the row that
 * is accepted. Open wraps the SELECT, loads it into a query made for that one call, shows the
 * window and then drops the query. While the window is up, the handlers work on that same query: a
 * word search filters it and a title click reorders it. With no query present they return at once.
 */
#include "frame/U_PesquisaGlobal2.h"

#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace kardo {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// Open's DefaultOperator counts from 1 in this order: 4 gives index 3, "=". Moving an entry
// changes what existing calls select.
QStringList OperadoresPesquisa2()
{
    return {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TPesquisaPalavra(QStringLiteral("F_PesquisaGlobal2"), OperadoresPesquisa2(), parent)
{
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    Panel1Layout->addWidget(B_Pesquisa);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ColocaGrade(DBGrid1);
    connect(B_Pesquisa, &QToolButton::clicked, this, ui::guarded([this](bool) { B_PesquisaClick(); }));
    connect(DBGrid1, &ui::DataGrid::titleClick, this, ui::guarded([this](int coluna) { DBGrid1TitleClick(coluna); }));
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    ok_ = false;
    NovaConsulta();
    db::Query& q = *consulta_;
    // The SELECT becomes a derived table, so conditions and ordering can follow it without parsing
    // it. The line break before the closing parenthesis keeps a trailing "--" comment in SQL from
    // swallowing it.
    q.setSql(QStringLiteral("SELECT * FROM (\n") + SQL + QStringLiteral("\n) PESQUISA\n") + QLatin1String(TagWhere) +
             QLatin1Char('\n') + QLatin1String(TagOrderBy));
    q.open();
    colunas_ = q.fieldNames();

    wordSearch_ = Style == pgWordSearch;
    Panel1->setVisible(wordSearch_);
    B_Pesquisa->setVisible(wordSearch_);
    Localizar1->setEnabled(wordSearch_);
    if (wordSearch_) {
        ComboBox1->clear();
        ComboBox1->addItems(colunas_);
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    QVariant resultado;
    // Read before LiberaConsulta destroys the query. A cancelled window, an inactive query or an
    // empty result leaves the returned QVariant invalid.
    if (ExibeModal() && q.active() && !q.isEmpty()) resultado = q.field(ResultField - 1).value();
    LiberaConsulta();
    return resultado;
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (wordSearch_ && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->view()->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    if (!consulta_) return;
    CursorEspera espera;
    db::Query& q = *consulta_;
    AplicaPesquisaPalavra(q, colunas_, ComboBox1->currentText(), ComboBox2->currentText(), Caixa(), Word_Search->text());
    if (!q.isEmpty()) q.first();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int coluna)
{
    if (!consulta_ || coluna < 0 || coluna >= DBGrid1->columnCount()) return;
    CursorEspera espera;
    OrdenaPorColunaTag(*consulta_, colunas_, DBGrid1->column(coluna).fieldName);
}

}  // namespace kardo
