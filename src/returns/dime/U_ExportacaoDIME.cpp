#include "returns/dime/U_ExportacaoDIME.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/memory_table.h"
#include "platform/textfile/return_file.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

using kardo::db::FieldType;
using kardo::db::MemoryTable;
using kardo::db::Query;
namespace ui = kardo::ui;

TF_ExportacaoDIME* F_ExportacaoDIME = nullptr;

namespace {

const QString Titulo = QStringLiteral("Declaração de Informações do ICMS e Movimento Econômico");
const QString FormatoValor = QStringLiteral("###,###0.00");

struct ItemAnual {
    int codigo;
    const char* descricao;
};

// The vocabulary of each annual quadro, in the order the item list shows it.
const std::vector<ItemAnual> ItensAnuais[5] = {
    {{10, "Resumo no inicio de exercicio"}, {20, "Estoque no fim do exercicio "}, {30, "Receita de vendas o serviços "}},
    {{110, "(=) Circulante"}, {111, "(+) Disponibilidades"}, {113, "(+) Contas a Receber do Circulante"},
     {121, "(+) Estoque de Mercadorias e Matéria-Prima"}, {123, "(+) Outros Estoques"},
     {128, "(+) Outras Contas do Ativo Circulante"}, {130, "(=) Realizável a longo prazo"},
     {131, "(+) Contas a Receber do Realizável"}, {148, "(+) Outras Contas do Realizável"}, {150, "(=) Permanente"},
     {151, "(+) Investimentos"}, {155, "(+) Imobilizado (Líquido)"}, {157, "(+) Diferido"},
     {199, "(=) Total Geral do Ativo"}},
    {{210, "(=) Circulante"}, {211, "(+) Fornecedores"}, {213, "(+) Empréstimos e Financiamentos"},
     {215, "(+) Outras Contas do Passivo Circulante"}, {230, "(=) Exigível a Longo Prazo"},
     {240, "(=) Resultados de Exercícios Futuros"}, {269, "(=) Passivo a Descoberto"}, {270, "(=) Patrimônio Líquido"},
     {271, "(+) Capital Social"}, {278, "(+) Outras Contas do Patrimônio Líquido"},
     {279, "(-) Outras Contas do Patrimônio Líquido (de valor negativo)"}, {299, "(=) Total Geral do Passivo"}},
    {{310, "(+) Receita Bruta Vendas/Serviços"}, {311, "(-) Deduções da Receita Bruta"},
     {320, "(=) Receita Líquida Vendas/Serviços"},
     {323, "(-) Custo da Mercadoria ou Produtos Vendida(os) ou dos Serviços Prestados"}, {330, "(=) Lucro Bruto"},
     {331, "(=) Prejuízo Bruto"}, {333, "(+) Outras Receitas Operacionais"}, {335, "(-) Despesas Operacionais"},
     {340, "(=) Lucro Operacional"}, {341, "(=) Prejuízo Operacional"}, {343, "(+) Receitas não Operacionais"},
     {345, "(-) Despesas não Operacionais"}, {350, "(=) Resultado antes do I.R. e da Contribuição Social"},
     {351, "(=) Resultado Negativo antes do I.R. e da Contribuição Social"},
     {353, "(-) Provisão para o I.R. e para a Contribuição Social"},
     {360, "(=) Resultado após o I.R. e a Contribuição Social"},
     {361, "(=) Resultado Negativo após o I.R. e a Contribuição Social"}, {363, "(-) Participações e Contribuições"},
     {398, "(=) Prejuízo do Exercício"}, {399, "(=) Lucro do Exercício"}},
    {{411, "(+) Pró-Labore"}, {412, "(+) Comissões, Salários, Ordenados"}, {431, "(+) Combustíveis e Lubrificantes"},
     {421, "(+) Encargos Sociais"}, {422, "(+) Tributos Federais"}, {423, "(+) Tributos Estaduais"},
     {424, "(+) Tributos Municipais"}, {432, "(+) Água e Telefone"}, {433, "(+) Energia Elétrica"},
     {441, "(+) Aluguéis"}, {451, "(+) Serviços Profissionais"}, {442, "(+) Seguros"}, {443, "(+) Fretes e Carretos"},
     {461, "(+) Despesas Financeiras"}, {498, "(+) Outras Despesas"}, {499, "(=) Total"}},
};

QString descricaoItem(int indice, const QVariant& item)
{
    if (!item.isValid() || item.isNull()) return {};
    for (const ItemAnual& i : ItensAnuais[indice])
        if (i.codigo == item.toLongLong()) return QString::fromUtf8(i.descricao);
    return {};
}

// A whole number typed into a quadro: never negative, at most the field's digits.
ui::ValidateHook inteiro(const QString& coluna, int digitos)
{
    return [coluna, digitos](QVariant& v) {
        if (!v.isValid() || v.isNull()) return true;
        const qint64 n = v.toLongLong();
        if (n < 0) throw kardo::Error(QStringLiteral("%1: o valor não pode ser negativo.").arg(coluna));
        if (QString::number(n).size() > digitos)
            throw kardo::Error(QStringLiteral("%1: o valor %2 não cabe em %3 dígitos.").arg(coluna).arg(n).arg(digitos));
        return true;
    };
}

// An amount typed into a quadro: never negative, and within the file's 17 digits of cents.
ui::ValidateHook valor(const QString& coluna)
{
    return [coluna](QVariant& v) {
        if (!v.isValid() || v.isNull()) return true;
        const double d = v.toDouble();
        if (d < 0) throw kardo::Error(QStringLiteral("%1: o valor não pode ser negativo.").arg(coluna));
        if (std::round(d * 100.0) >= 1e17)
            throw kardo::Error(QStringLiteral("%1: o valor %2 não cabe no arquivo.").arg(coluna, kardo::formatNumber(d)));
        return true;
    };
}

// A new row nothing was typed into yet.
bool linhaNovaVazia(Query& t)
{
    if (t.state() != Query::State::Insert) return false;
    for (int i = 0; i < t.fieldCount(); ++i)
        if (!t.field(i).isNull()) return false;
    return true;
}

// A row still being typed is posted; a new row left blank is dropped.
void encerraEdicao(Query& t)
{
    if (!t.active()) return;
    if (linhaNovaVazia(t))
        t.cancel();
    else
        t.post();
}

[[noreturn]] void recusa(const QString& texto, ui::MsgType tipo)
{
    ui::MessageDlg(texto, tipo, ui::Ok);
    kardo::abortSilently();
}

}  // namespace

// -- The answers

TRespostaDIME::TRespostaDIME(const QString& nome, const QString& titulo, const QList<std::pair<QString, int>>& opcoes,
                             int inicial, QWidget* pai)
    : QGroupBox(titulo, pai), grupo_(new QButtonGroup(this))
{
    setObjectName(nome);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 2, 6, 2);
    v->setSpacing(0);
    for (const auto& [texto, valor] : opcoes) {
        auto* b = new QRadioButton(texto, this);
        grupo_->addButton(b, valor);
        v->addWidget(b);
    }
    setValor(inicial);
}

int TRespostaDIME::valor() const { return grupo_->checkedId(); }

void TRespostaDIME::setValor(int valor)
{
    if (QAbstractButton* b = grupo_->button(valor)) b->setChecked(true);
}

void TRespostaDIME::travaOutras()
{
    for (QAbstractButton* b : grupo_->buttons()) b->setEnabled(b->isChecked());
}

// -- The window

TF_ExportacaoDIME::TF_ExportacaoDIME(const kardo::arquivos::ParametrosExportacao& parametros)
    : TF_ExportacaoRetorno(parametros)
{
    setWindowFlag(Qt::Window, true);
    setObjectName(QStringLiteral("F_ExportacaoDIME"));
    setWindowTitle(Titulo);
    F_ExportacaoDIME = this;
    v_CodigoEmpresa = parametros.codigoEmpresa;
    v_idApuracaoIcms = parametros.idApuracao.value_or(0);
    v_Ano = parametros.dataInicial.year();
    v_Mes = parametros.dataInicial.month();
    v_caminhoArquivo = parametros.caminhoArquivo.trimmed();

    const auto tabela = [this](std::vector<MemoryTable::Column> colunas) {
        return new MemoryTable(std::move(colunas), QStringLiteral("Data_Base"), this);
    };
    Q_Tipo33 = tabela({{QStringLiteral("ORIGEM"), FieldType::LargeInt},
                       {QStringLiteral("CODIGO_RECEITA"), FieldType::LargeInt},
                       {QStringLiteral("DATA"), FieldType::String},
                       {QStringLiteral("VALOR"), FieldType::Float, 2},
                       {QStringLiteral("CLASSE"), FieldType::LargeInt},
                       {QStringLiteral("ACORDO"), FieldType::LargeInt}});
    Q_Tipo46 = tabela({{QStringLiteral("IDENT_COD_REG"), FieldType::LargeInt},
                       {QStringLiteral("VALOR"), FieldType::Float, 2},
                       {QStringLiteral("ORIGEM"), FieldType::LargeInt}});
    Q_Tipo47 = tabela({{QStringLiteral("COD_MUNICIPIO"), FieldType::LargeInt},
                       {QStringLiteral("VALOR_COMPRA"), FieldType::Float, 2}});
    for (int i = 0; i < 5; ++i) {
        Q_TipoAnual[std::size_t(i)] = tabela({{QStringLiteral("ITEM"), FieldType::LargeInt},
                                              {QStringLiteral("DESCRICAO"), FieldType::String},
                                              {QStringLiteral("CONTEUDO"), FieldType::Float, 2}});
        Q_TipoAnual[std::size_t(i)]->setObjectName(QStringLiteral("Q_Tipo%1").arg(80 + i));
        Q_TipoAnual[std::size_t(i)]->beforePost = [i](Query& q) {
            if (q.fieldByName(QStringLiteral("ITEM")).isNull())
                throw kardo::Error(QStringLiteral("Quadro %1: informe o item.").arg(80 + i));
        };
    }
    Query1 = tabela({{QStringLiteral("ID"), FieldType::LargeInt}, {QStringLiteral("DS"), FieldType::String}});
    Q_Tipo33->setObjectName(QStringLiteral("Q_Tipo33"));
    Q_Tipo46->setObjectName(QStringLiteral("Q_Tipo46"));
    Q_Tipo47->setObjectName(QStringLiteral("Q_Tipo47"));
    Query1->setObjectName(QStringLiteral("Query1"));
    // A payment without its origin would shorten its line of the file.
    Q_Tipo33->beforePost = [](Query& q) {
        if (q.fieldByName(QStringLiteral("ORIGEM")).asInteger() <= 0)
            throw kardo::Error(QStringLiteral("Quadro 12: informe a origem do pagamento."));
    };

    montaJanela();

    // Opening: the annual tab hidden, the quadros empty and ready, the first tabs, the list of
    // quadro 80.
    PageControl1->setTabVisible(PageControl1->indexOf(TabComplementarAnual), false);
    Q_Tipo33->reopen();
    Q_Tipo46->open();
    Q_Tipo47->open();
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
    PageControl3Change();
    resize(900, 620);
}

TF_ExportacaoDIME::~TF_ExportacaoDIME()
{
    if (F_ExportacaoDIME == this) F_ExportacaoDIME = nullptr;
}

void TF_ExportacaoDIME::montaJanela()
{
    B_Visualiza->setCaption(QStringLiteral("&Gerar Arquivo"));
    B_Visualiza->setToolTip(QStringLiteral("Gerar arquivo"));
    B_Imprime->hide();

    // The answers and quadros are wider than a 1280-pixel screen: the body scrolls.
    auto* corpo = CriaCorpo(QMargins(8, 6, 8, 6), true);
    auto* v = static_cast<QVBoxLayout*>(corpo->layout());

    // The top panel: the kind of declaration and the fixed answers.
    auto* topo = new QHBoxLayout;
    v->addLayout(topo);
    auto* tipo = new QVBoxLayout;
    topo->addLayout(tipo);
    tipo->addWidget(new QLabel(QStringLiteral("Tipo"), corpo));
    CheckBox2 = new QCheckBox(QStringLiteral("Declaração Complementar Anual  "), corpo);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    tipo->addWidget(CheckBox2);
    CheckBox1 = new QCheckBox(QStringLiteral("Declaração ICMS"), corpo);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox1->setEnabled(false);
    CheckBox1->hide();
    tipo->addWidget(CheckBox1);
    tipo->addStretch(1);
    TipoDeclaracao = new TRespostaDIME(QStringLiteral("TipoDeclaracao"), QStringLiteral("Tipo de Declaração"),
                                       {{QStringLiteral("1 - Normal"), 1},
                                        {QStringLiteral("2 - Encerramento de Atividades"), 2},
                                        {QStringLiteral("3 - Saída do Regime de Estimativa Fiscal"), 3}},
                                       1, corpo);
    TipoDeclaracao->travaOutras();
    TipoDeclaracao->setEnabled(false);
    topo->addWidget(TipoDeclaracao);
    RegimeApuracao = new TRespostaDIME(QStringLiteral("RegimeApuracao"), QStringLiteral("Regime de Apuração"),
                                       {{QStringLiteral("2 - Normal"), 2},
                                        {QStringLiteral("3 - Estimativa Fiscal"), 3},
                                        {QStringLiteral("7 - Bares, Restaurantes e Similares"), 7},
                                        {QStringLiteral("9 - Produtor Primário (Se o Declarante tiver inscrição no CPP)"), 9}},
                                       2, corpo);
    RegimeApuracao->travaOutras();
    RegimeApuracao->setEnabled(false);
    topo->addWidget(RegimeApuracao);
    topo->addStretch(1);

    PageControl1 = new QTabWidget(corpo);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);
    TabDeclaracaoICMS = new QWidget;
    PageControl1->addTab(TabDeclaracaoICMS, QStringLiteral("Declaração de ICMS"));
    auto* declaracao = new QVBoxLayout(TabDeclaracaoICMS);
    declaracao->addWidget(montaRespostas(TabDeclaracaoICMS));
    PageControl2 = new QTabWidget(TabDeclaracaoICMS);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    declaracao->addWidget(PageControl2, 1);
    DBGrid1 = montaQuadro(PageControl2, QStringLiteral("Quadro 12"), QStringLiteral("DBGrid1"), Q_Tipo33);
    DBGrid1->addColumn(QStringLiteral("ORIGEM"), QStringLiteral("Origem"), 60);
    DBGrid1->addColumn(QStringLiteral("CODIGO_RECEITA"), QStringLiteral("Receita"), 70);
    const int data = DBGrid1->addColumn(QStringLiteral("DATA"), QStringLiteral("Vencimento"), 90);
    DBGrid1->setColumnMaxLength(data, 10);
    DBGrid1->setColumnInputMask(data, QStringLiteral("00/00/0000;_"));
    DBGrid1->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110, {}, FormatoValor);
    DBGrid1->addColumn(QStringLiteral("CLASSE"), QStringLiteral("Classe"), 70);
    DBGrid1->addColumn(QStringLiteral("ACORDO"), QStringLiteral("Nº Acordo"), 140);
    const std::pair<const char*, int> digitos12[] = {{"ORIGEM", 1}, {"CODIGO_RECEITA", 4}, {"CLASSE", 5}, {"ACORDO", 15}};
    for (const auto& [campo, n] : digitos12) {
        const int c = DBGrid1->columnIndex(QLatin1String(campo));
        DBGrid1->setColumnValidate(c, inteiro(QStringLiteral("Quadro 12, ") + DBGrid1->column(c).caption, n));
    }
    DBGrid1->setColumnValidate(DBGrid1->columnIndex(QStringLiteral("VALOR")), valor(QStringLiteral("Quadro 12, Valor")));

    DBGrid8 = montaQuadro(PageControl2, QStringLiteral("Quadro 46"), QStringLiteral("DBGrid8"), Q_Tipo46);
    DBGrid8->setColumnValidate(DBGrid8->addColumn(QStringLiteral("IDENT_COD_REG"), QStringLiteral("Identificação Regime Especial"), 200),
                               inteiro(QStringLiteral("Quadro 46, Identificação Regime Especial"), 15));
    DBGrid8->setColumnValidate(DBGrid8->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110, {}, FormatoValor),
                               valor(QStringLiteral("Quadro 46, Valor")));
    DBGrid8->setColumnValidate(DBGrid8->addColumn(QStringLiteral("ORIGEM"), QStringLiteral("Origem"), 60),
                               inteiro(QStringLiteral("Quadro 46, Origem"), 2));

    DBGrid2 = montaQuadro(PageControl2, QStringLiteral("Quadro 47"), QStringLiteral("DBGrid2"), Q_Tipo47);
    DBGrid2->setColumnValidate(DBGrid2->addColumn(QStringLiteral("COD_MUNICIPIO"), QStringLiteral("Código Municipio"), 120),
                               inteiro(QStringLiteral("Quadro 47, Código Municipio"), 5));
    DBGrid2->setColumnValidate(DBGrid2->addColumn(QStringLiteral("VALOR_COMPRA"), QStringLiteral("Valor Compra"), 120, {}, FormatoValor),
                               valor(QStringLiteral("Quadro 47, Valor Compra")));

    TabComplementarAnual = new QWidget;
    PageControl1->addTab(TabComplementarAnual, QStringLiteral("Declaração Complementar Anual"));
    auto* anual = new QVBoxLayout(TabComplementarAnual);
    PageControl3 = new QTabWidget(TabComplementarAnual);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    anual->addWidget(PageControl3);
    for (int i = 0; i < 5; ++i) montaQuadroAnual(i);

    ProgressBar1 = new QProgressBar(corpo);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    v->addWidget(ProgressBar1);

    connect(CheckBox1, &QCheckBox::clicked, this, ui::guarded([this](bool) { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, ui::guarded([this](bool) { CheckBox2Click(); }));
    connect(PageControl3, &QTabWidget::currentChanged, this, ui::guarded([this](int) { PageControl3Change(); }));
}

QWidget* TF_ExportacaoDIME::montaRespostas(QWidget* pai)
{
    auto* painel = new QWidget(pai);
    auto* g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    PorteEmpresa = new TRespostaDIME(QStringLiteral("PorteEmpresa"), QStringLiteral("Porte Empresa"),
                                     {{QStringLiteral("1 - MicroEmpresa"), 1},
                                      {QStringLiteral("2 - Empresa de Pequeno Porte"), 2},
                                      {QStringLiteral("3 - Normal"), 3},
                                      {QStringLiteral("9 - Produtor Primário"), 9}},
                                     3, painel);
    ApuracaoConsolidada = new TRespostaDIME(QStringLiteral("ApuracaoConsolidada"), QStringLiteral("Apuração Consolidada"),
                                            {{QStringLiteral("1 - Não é Apuração Consolidada"), 1},
                                             {QStringLiteral("2- É Estabelecimento Consolidador"), 2},
                                             {QStringLiteral("3 - Estabelecimento Consolidado"), 3}},
                                            1, painel);
    EscritaContabil = new TRespostaDIME(QStringLiteral("EscritaContabil"), QStringLiteral("Escrita Contábil"),
                                        {{QStringLiteral("1 - Sim é Estabelecimento Principal"), 1},
                                         {QStringLiteral("2- Não"), 2},
                                         {QStringLiteral("3 -Sim, dados informados no Estabelecimento Principal"), 3}},
                                        1, painel);
    Movimento = new TRespostaDIME(QStringLiteral("Movimento"), QStringLiteral("Movimento"),
                                  {{QStringLiteral("1- Sem Movimento e Sem Saldos"), 1},
                                   {QStringLiteral("2- Sem Movimento e Com Saldos"), 2},
                                   {QStringLiteral("3- Com Movimento                      "), 3}},
                                  3, painel);
    CreditosIncentivos = new TRespostaDIME(QStringLiteral("CreditosIncentivos"), QStringLiteral("Tem Créditos por Incentivos Fiscais"),
                                           {{QStringLiteral("1 - Sim"), 1},
                                            {QStringLiteral("2- Não"), 2},
                                            {QStringLiteral("3 -Informação Desnecessária"), 3}},
                                           3, painel);
    CreditosPresumidos = new TRespostaDIME(QStringLiteral("CreditosPresumidos"), QStringLiteral("Tem Créditos Presumidos"),
                                           {{QStringLiteral("Sim"), 1}, {QStringLiteral("Não"), 2}}, 2, painel);
    SubstitutoTributario = new TRespostaDIME(QStringLiteral("SubstitutoTributario"), QStringLiteral("Substituto Tributário"),
                                             {{QStringLiteral("1 - Sim"), 1},
                                              {QStringLiteral("2- Não"), 2},
                                              {QStringLiteral("3 -Substituto Solidário"), 3}},
                                             1, painel);
    TransferenciaCreditos = new TRespostaDIME(QStringLiteral("TransferenciaCreditos"),
                                              QStringLiteral("Transferência Créditos no Período"),
                                              {{QStringLiteral("1 - Não Transferiu nem Recebeu Créditos"), 1},
                                               {QStringLiteral("2- Transferiu Créditos"), 2},
                                               {QStringLiteral("3 -Recebeu Créditos"), 3},
                                               {QStringLiteral("4 -Transferiu e Recebeu Créditos "), 4}},
                                              1, painel);
    auto* trabalhadores = new QGroupBox(QStringLiteral("Quantidade de Trabalhadores"), painel);
    auto* t = new QVBoxLayout(trabalhadores);
    QuantidadeTrabalhadores = new QSpinBox(trabalhadores);
    QuantidadeTrabalhadores->setObjectName(QStringLiteral("QuantidadeTrabalhadores"));
    // The file's field has five digits.
    QuantidadeTrabalhadores->setRange(1, 99999);
    QuantidadeTrabalhadores->setValue(1);
    t->addWidget(QuantidadeTrabalhadores);
    t->addStretch(1);
    QWidget* ordem[] = {PorteEmpresa, ApuracaoConsolidada, EscritaContabil, Movimento, CreditosIncentivos,
                        CreditosPresumidos, SubstitutoTributario, trabalhadores, TransferenciaCreditos};
    for (int i = 0; i < int(std::size(ordem)); ++i) g->addWidget(ordem[i], i / 5, i % 5);
    return painel;
}

ui::DataGrid* TF_ExportacaoDIME::montaQuadro(QTabWidget* abas, const QString& titulo, const QString& nomeGrade,
                                             MemoryTable* tabela)
{
    auto* aba = new QWidget;
    abas->addTab(aba, titulo);
    auto* v = new QVBoxLayout(aba);
    auto* botoes = new QHBoxLayout;
    v->addLayout(botoes);
    const struct {
        const char* nome;
        const char* texto;
        std::function<void()> acao;
    } acoes[] = {
        {"Inserir", "Inserir", [tabela] {
             if (!linhaNovaVazia(*tabela)) tabela->append();
         }},
        {"Gravar", "Gravar", [tabela] { tabela->post(); }},
        {"Excluir", "Excluir", [tabela] {
             if (!tabela->isEmpty() || tabela->state() == Query::State::Insert) tabela->remove();
         }},
    };
    for (const auto& a : acoes) {
        auto* b = new ui::SpeedButton(nomeGrade + QLatin1String(a.nome), QString::fromUtf8(a.texto), QString::fromUtf8(a.texto), aba);
        connect(b, &QToolButton::clicked, this, ui::guarded([acao = a.acao](bool) { acao(); }));
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    auto* grade = new ui::DataGrid(aba);
    grade->setObjectName(nomeGrade);
    grade->setSortOnTitleClick(false);
    grade->setDataSource(new ui::DataSource(tabela, grade));
    v->addWidget(grade, 1);
    return grade;
}

void TF_ExportacaoDIME::montaQuadroAnual(int indice)
{
    MemoryTable* tabela = Q_TipoAnual[std::size_t(indice)];
    ui::DataGrid* grade = montaQuadro(PageControl3, QStringLiteral("Quadro %1").arg(80 + indice),
                                      QStringLiteral("DBGrid%1").arg(3 + indice), tabela);
    DBGridAnual[std::size_t(indice)] = grade;
    const int item = grade->addColumn(QStringLiteral("ITEM"), QStringLiteral("Item"), 60, {}, QStringLiteral("0##"));
    const int descricao = grade->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descricao"), 420);
    const int conteudo = grade->addColumn(QStringLiteral("CONTEUDO"), QStringLiteral("Contéudo"), 130, {}, FormatoValor);
    const ui::ValidateHook digitos = inteiro(QStringLiteral("Quadro %1, Item").arg(80 + indice), 3);
    grade->setColumnValidate(item, [digitos, tabela, indice](QVariant& v) {
        QVariant copia = v;
        digitos(copia);
        tabela->fieldByName(QStringLiteral("DESCRICAO")).setValue(descricaoItem(indice, v));
        return true;
    });
    // The description is the item's in the list; its button picks an item from the list.
    grade->setColumnButtonEdit(descricao);
    grade->setColumnValidate(descricao, [](QVariant&) { return false; });
    connect(grade, &ui::DataGrid::editButtonClick, this, ui::guarded([this, indice, descricao](int coluna) {
                if (coluna == descricao) escolheItem(indice);
            }));
    grade->setColumnValidate(conteudo, valor(QStringLiteral("Quadro %1, Contéudo").arg(80 + indice)));
}

void TF_ExportacaoDIME::escolheItem(int indice)
{
    QMenu lista(this);
    for (const ItemAnual& i : ItensAnuais[indice])
        lista.addAction(QString::fromUtf8(i.descricao))->setData(i.codigo);
    const QAction* escolhido = lista.exec(QCursor::pos());
    if (!escolhido) return;
    MemoryTable* tabela = Q_TipoAnual[std::size_t(indice)];
    if (tabela->state() == Query::State::Browse) tabela->edit();
    tabela->fieldByName(QStringLiteral("ITEM")).setValue(escolhido->data());
    tabela->fieldByName(QStringLiteral("DESCRICAO")).setValue(descricaoItem(indice, escolhido->data()));
}

kardo::dime::RespostasDIME TF_ExportacaoDIME::respostas() const
{
    kardo::dime::RespostasDIME r;
    r.tipoDeclaracao = TipoDeclaracao->valor();
    r.regimeApuracao = RegimeApuracao->valor();
    r.porteEmpresa = PorteEmpresa->valor();
    r.apuracaoConsolidada = ApuracaoConsolidada->valor();
    r.transferenciaCreditos = TransferenciaCreditos->valor();
    r.creditosPresumidos = CreditosPresumidos->valor();
    r.creditosIncentivosFiscais = CreditosIncentivos->valor();
    r.movimento = Movimento->valor();
    r.substitutoTributario = SubstitutoTributario->valor();
    r.escritaContabil = EscritaContabil->valor();
    r.quantidadeTrabalhadores = QuantidadeTrabalhadores->value();
    return r;
}

void TF_ExportacaoDIME::CheckBox1Click()
{
    PageControl1->setTabVisible(PageControl1->indexOf(TabDeclaracaoICMS), CheckBox1->isChecked());
}

void TF_ExportacaoDIME::CheckBox2Click()
{
    const bool anual = CheckBox2->isChecked();
    PageControl1->setTabVisible(PageControl1->indexOf(TabComplementarAnual), anual);
    for (MemoryTable* t : Q_TipoAnual) {
        if (anual)
            t->reopen();
        else
            t->close();  // the rows typed are gone
    }
    if (anual) {
        PageControl1->setCurrentIndex(0);
        PageControl1->setFocus();
        PageControl3Change();
    }
}

void TF_ExportacaoDIME::PageControl3Change()
{
    const int indice = std::max(0, PageControl3->currentIndex());
    Query1->reopen();
    for (const ItemAnual& i : ItensAnuais[indice]) {
        Query1->append();
        Query1->fieldByName(QStringLiteral("ID")).setValue(i.codigo);
        Query1->fieldByName(QStringLiteral("DS")).setValue(QString::fromUtf8(i.descricao));
        Query1->post();
    }
    // With the annual complement, an empty quadro offers a row to type into.
    MemoryTable* tabela = Q_TipoAnual[std::size_t(indice)];
    if (CheckBox2->isChecked() && tabela->active() && tabela->isEmpty() && tabela->state() == Query::State::Browse)
        tabela->append();
}

void TF_ExportacaoDIME::B_VisualizaClick()
{
    try {
        TF_ExportacaoRetorno::B_VisualizaClick();
    } catch (const kardo::Abort&) {
        throw;
    } catch (const std::exception& e) {
        const auto* erro = dynamic_cast<const kardo::Error*>(&e);
        ui::MessageDlg(QStringLiteral("Erro no  Processo !\n\n") + (erro ? erro->message() : QString::fromUtf8(e.what())),
                       ui::MsgType::Information, ui::Ok);
    }
}

void TF_ExportacaoDIME::VerificaAntesDeGerar()
{
    // A row still being typed counts as typed; its refusal stops the run before the file.
    const bool anual = CheckBox2->isChecked();
    std::vector<Query*> tabelas = {Q_Tipo33, Q_Tipo46, Q_Tipo47};
    for (MemoryTable* t : Q_TipoAnual) tabelas.push_back(t);
    for (Query* t : tabelas) {
        try {
            encerraEdicao(*t);
        } catch (const kardo::Abort&) {
            throw;
        } catch (const kardo::Error& e) {
            recusa(e.message(), ui::MsgType::Error);
        }
    }
    const auto algumaAnual = [this] {
        for (MemoryTable* t : Q_TipoAnual)
            if (!t->isEmpty()) return true;
        return false;
    };
    if (anual && !algumaAnual())
        recusa(QStringLiteral("Por favor Preencher a Declaração Complementar Anual"), ui::MsgType::Information);
    if (!anual && algumaAnual())
        recusa(QStringLiteral("Por favor selecionar a Declaração Complementar Anual e Excluir os Lançamentos \r"
                              "Realizados Caso Não Queira Entregar a Declaração Anual."),
               ui::MsgType::Information);
    for (Q_Tipo33->first(); !Q_Tipo33->eof(); Q_Tipo33->next())
        if (!kardo::dime::DataVencimento(Q_Tipo33->fieldByName(QStringLiteral("DATA")).asString()).isValid())
            recusa(QStringLiteral("Por favor verifique a data de vencimento informada nos registros do quadro 12!"),
                   ui::MsgType::Error);
}

void TF_ExportacaoDIME::EscreveArquivo(kardo::ReturnFile& arquivo)
{
    const kardo::dime::RespostasDIME r = respostas();
    kardo::dime::QuadrosDIME quadros;
    quadros.quadro12 = Q_Tipo33;
    quadros.quadro46 = Q_Tipo46;
    quadros.quadro47 = Q_Tipo47;
    for (int i = 0; i < 5; ++i) quadros.anuais[std::size_t(i)] = Q_TipoAnual[std::size_t(i)];
    quadros.anual = CheckBox2->isChecked();
    kardo::dime::PeriodoDIME periodo;
    periodo.codigoEmpresa = v_CodigoEmpresa;
    periodo.idApuracao = v_idApuracaoIcms;
    periodo.mes = v_Mes;
    periodo.ano = v_Ano;
    ProgressBar1->setRange(0, int(kardo::dime::TiposRegistro(r, quadros.anual).size()));
    ProgressBar1->setValue(0);
    kardo::dime::EscreveDIME(arquivo, periodo, r, quadros, [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
}
