/*
 * Builds the word-search panel shared by the search windows and, on top of it, a window that
 * returns one value from a row of the caller's SELECT. The base class creates the column list, the
 * operator list and the case buttons, and owns the query that NovaConsulta creates and
 * LiberaConsulta drops. Open fills colunas_ right after opening the query, since the word search
 * and the title ordering are both given that list. A search that leaves a single row accepts it
 * straight away.
 */
#include "frame/U_PesquisaGlobal5.h"

#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace kardo {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

// Ignores case, so ROWID, Rowid and rowid are all recognised.
bool ehRowid(const QString& nome) { return nome.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0; }

}  // namespace

// The position matters: DefaultOperator 1 means "Iniciado" here but "Contendo" in
// OperadoresPesquisa2.
QStringList OperadoresPesquisa5()
{
    return {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
}

// --- TPesquisaPalavra

TPesquisaPalavra::TPesquisaPalavra(const QString& nome, const QStringList& operadores, QWidget* parent)
    : TPesquisaBase(nome, parent)
{
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(120);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operadores);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // The three buttons share a parent, so Qt keeps them exclusive and checking one clears the
    // others.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // Indexes 0 and 1 put the two lists before whatever the layout already holds; the case buttons
    // go after it.
    Panel1Layout->insertWidget(0, ComboBox1);
    Panel1Layout->insertWidget(1, ComboBox2);
    Panel1Layout->addWidget(RadioMaiuscula);
    Panel1Layout->addWidget(RadioMinuscula);
    Panel1Layout->addWidget(RadioIdentico);
}

// Upper case is the fall-through, so it also covers a state with no button checked.
CaixaPesquisa TPesquisaPalavra::Caixa() const
{
    if (RadioMinuscula->isChecked()) return CaixaPesquisa::Minusculas;
    if (RadioIdentico->isChecked()) return CaixaPesquisa::Identico;
    return CaixaPesquisa::Maiusculas;
}

QToolButton* TPesquisaPalavra::CriaBotaoLocalizar()
{
    auto* botao = new QToolButton(Panel1);
    botao->setObjectName(QStringLiteral("B_Localiza"));
    botao->setText(QStringLiteral("&Localizar"));
    botao->setToolTip(QStringLiteral("Localiza um registro"));
    // Disabled by hand, because textChanged reports later changes and not the text present when
    // the signal is connected.
    botao->setEnabled(false);
    Panel1Layout->addWidget(botao);
    connect(Word_Search, &QLineEdit::textChanged, botao, [botao](const QString& t) { botao->setEnabled(!t.isEmpty()); });
    return botao;
}

// Releases first, so a query left behind by an Open that ended in an exception is dropped before
// the new one is attached. colunas_ is emptied because its names belong to the old query.
void TPesquisaPalavra::NovaConsulta()
{
    LiberaConsulta();
    consulta_ = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    consulta_->setObjectName(QStringLiteral("Query"));
    DataSource1.setDataSet(consulta_.get());
    colunas_.clear();
}

// The data source has to let go before the query is destroyed, or it would be left with a dangling
// pointer. Resetting an empty pointer does nothing, so NovaConsulta can call this the first time
// too.
void TPesquisaPalavra::LiberaConsulta()
{
    DataSource1.setDataSet(nullptr);
    consulta_.reset();
}

// --- TF_PesquisaGlobal5

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TPesquisaPalavra(QStringLiteral("F_PesquisaGlobal5"), OperadoresPesquisa5(), parent)
{
    B_Localiza = CriaBotaoLocalizar();

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ColocaGrade(DBGrid1);
    // After the grid's own columns are rebuilt.
    connect(&DataSource1, &ui::DataSource::activeChanged, this, &TF_PesquisaGlobal5::EscondeRowid);

    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this](bool) { B_LocalizaClick(); }));
    connect(DBGrid1, &ui::DataGrid::titleClick, this, ui::guarded([this](int coluna) { DBGrid1TitleClick(coluna); }));
}

// Hides the column in the grid but leaves it in the query, so ResultField still counts it and can
// even return it.
void TF_PesquisaGlobal5::EscondeRowid()
{
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        if (ehRowid(DBGrid1->column(c).fieldName)) DBGrid1->setColumnVisible(c, false);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    ok_ = false;
    NovaConsulta();
    db::Query& q = *consulta_;
    QString texto = QStringLiteral("SELECT * FROM (\n") + SQL + QStringLiteral("\n) PESQUISA\n") +
                    QLatin1String(TagWhere) + QLatin1Char('\n') + QLatin1String(TagOrderBy);
    // A blank OrderField adds nothing. The fixed ordering stands outside the wrapped SELECT, so it
    // has to name a column of PESQUISA.
    if (!OrderField.trimmed().isEmpty()) texto += QStringLiteral("\nORDER BY ") + ColunaSql(OrderField.trimmed());
    q.setSql(texto);
    q.open();
    colunas_ = q.fieldNames();

    wordSearch_ = Style == pgWordSearch;
    Panel1->setVisible(wordSearch_);
    B_Localiza->setVisible(wordSearch_);
    Localizar1->setEnabled(wordSearch_);
    if (wordSearch_) {
        ComboBox1->clear();
        ComboBox1->addItems(colunas_);
        // DefaultField counts the query's columns with ROWID included, so the choice is made
        // before the ROWID entry goes. For ROWID, CODIGO, NOME and DefaultField 3, index 2 is
        // NOME; after the removal the box still shows NOME, now at index 1.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // Runs backwards because removing an entry shifts the ones after it.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ehRowid(ComboBox1->itemText(i))) ComboBox1->removeItem(i);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    QVariant resultado;
    if (ExibeModal() && q.active() && !q.isEmpty()) resultado = q.field(ResultField - 1).value();
    LiberaConsulta();
    return resultado;
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (wordSearch_) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->view()->setFocus();
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    if (!consulta_) return;
    CursorEspera espera;
    db::Query& q = *consulta_;
    AplicaPesquisaPalavra(q, colunas_, ComboBox1->currentText(), ComboBox2->currentText(), Caixa(), Word_Search->text());
    // With no match neither branch runs, and the window stays open over an empty grid for another
    // try.
    if (q.recordCount() == 1)
        B_OKClick();
    else if (q.recordCount() > 1)
        q.first();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int coluna)
{
    if (!consulta_ || coluna < 0 || coluna >= DBGrid1->columnCount()) return;
    CursorEspera espera;
    OrdenaPorColunaTag(*consulta_, colunas_, DBGrid1->column(coluna).fieldName);
}

}  // namespace kardo
