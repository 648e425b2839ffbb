/*
 * Builds the export window from a layout's profile, lets the user or a launch fill it, and turns
 * its fields into one run of the generator. A registered factory creates the window and stores the
 * launch data; Mostra then fills the fields, locks them and shows the window modally. The profile
 * flag selecaoInventario decides which of two sets of inventory widgets exists, so members of the
 * other set stay null and the handlers branch on the flag or on the pointer before using them.
 * Ticking the item option switches generation off until the inventory grid has been processed.
 * B_ImprimeClick checks the input, runs the generation and leaves the outcome in resultado_ for
 * the launcher.
 */
#include "efd/U_ExportacaoEFDPrimeiraGeracao.h"

#include "assessment/U_ControlesApuracao.h"
#include "efd/EfdCatalogo.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdInventario.h"
#include "efd/EfdLeiaute.h"
#include "efd/U_ExportacaoEFD.h"
#include "efd/U_GradeInventarioEFD.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/toolbar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <functional>

using kardo::db::Query;
using kardo::arquivos::ResultadoGeracao;
namespace ui = kardo::ui;
namespace efd = kardo::efd;

// One pointer per window class, null while no such window exists. The constructor sets it and the
// destructor clears it; nothing is owned through it.
TF_ExportacaoEFDPrimeiraGeracao* F_ExportacaoEFD202 = nullptr;
TF_ExportacaoEFDPrimeiraGeracao* F_ExportacaoEFD = nullptr;
TF_ExportacaoEFDPrimeiraGeracao* F_ExportacaoEFD203 = nullptr;

namespace {

// The global instance of a layout's window, by its class.
TF_ExportacaoEFDPrimeiraGeracao** instanciaGlobal(const QString& classe)
{
    // The names must match perfil.classe exactly. A class without a row here yields nullptr, and
    // the constructor and destructor then leave the globals alone, so a new layout needs both a
    // global and a row.
    static const std::pair<const char*, TF_ExportacaoEFDPrimeiraGeracao**> instancias[] = {
        {"TF_ExportacaoEFD202", &F_ExportacaoEFD202},
        {"TF_ExportacaoEFD", &F_ExportacaoEFD},
        {"TF_ExportacaoEFD203", &F_ExportacaoEFD203},
    };
    for (const auto& [nome, instancia] : instancias)
        if (classe == QLatin1String(nome)) return instancia;
    return nullptr;
}

const QString Alias = QStringLiteral("Data_Base");

using kardo::apuracao::controles::clWindow;
using kardo::apuracao::controles::corFundo;
// The menu colour of a locked launch field.
const QColor clMenu{240, 240, 240};

// The date edit shows this day as empty.
const QDate SemData(1899, 12, 30);

// Builds a date edit that can look empty. Qt shows the special text in place of the date when the
// value equals the minimum, so the minimum has to be SemData itself.
QDateEdit* novaData(const char* nome, QWidget* pai)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumDate(SemData);
    // The text is one blank because Qt treats an empty special text as none set and would display
    // 30/12/1899.
    d->setSpecialValueText(QStringLiteral(" "));
    return d;
}

// The companies the session may use, for the search and the run's check.
const char* const EmpresasPermitidas = "  FROM KARDO_FIS.EMPRESA E\n WHERE kardo.permissao_empresa(E.CODIGO_EMPRESA) = 1";


}  // namespace

// The profile is kept by reference, so it must outlive the window. The base window is built first,
// since montaJanela uses buttons that it provides.
TF_ExportacaoEFDPrimeiraGeracao::TF_ExportacaoEFDPrimeiraGeracao(const efd::Perfil& perfil, QWidget* AOwner)
    : TF_Print_Form5(AOwner), perfil_(perfil)
{
    setWindowFlag(Qt::Window, true);
    // Drops the leading T of the class name: TF_ExportacaoEFD202 gives the object name
    // F_ExportacaoEFD202, the same as its global.
    setObjectName(perfil.classe.mid(1));
    setWindowTitle(perfil.titulo);
    if (TF_ExportacaoEFDPrimeiraGeracao** instancia = instanciaGlobal(perfil.classe)) *instancia = this;
    montaJanela();
    // A profile without a report question gets no report. Q_Inscricao then stays null, which is
    // what B_ImprimeClick tests before it offers one.
    if (!perfil.janela.perguntaRelatorio.isEmpty()) {
        const efd::RelatorioInconsistencias r = efd::MontaRelatorioInconsistencias(this, perfil);
        Q_Inscricao = r.consulta;
        RB_Inscricao = r.relatorio;
    }
    // The window takes the sizes of its layout, whatever its contents ask.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    resize(perfil.janela.largura, perfil.janela.altura);
}

TF_ExportacaoEFDPrimeiraGeracao::~TF_ExportacaoEFDPrimeiraGeracao()
{
    TF_ExportacaoEFDPrimeiraGeracao** instancia = instanciaGlobal(perfil_.classe);
    // A second window of the same class takes over the global, so the pointer is cleared just when
    // it still names this window; otherwise closing the older one would lose the newer.
    if (instancia && *instancia == this) *instancia = nullptr;
}

// Creates the widgets in layout order and connects them last, so no handler can run on a
// half-built window. Which inventory widgets are made depends on selecaoInventario, and the choice
// holds for the life of the window.
void TF_ExportacaoEFDPrimeiraGeracao::montaJanela()
{
    B_Imprime->setCaption(QStringLiteral("&Gerar Arquivo"));
    B_Imprime->setMinimumWidth(90);
    B_Visualiza->hide();

    auto* corpo = CriaCorpo();
    // The cast is unchecked: the body that CriaCorpo returns must carry a QVBoxLayout.
    auto* v = static_cast<QVBoxLayout*>(corpo->layout());

    auto* g = new QGridLayout;
    v->addLayout(g);
    MemoEmpresa = new QPlainTextEdit(corpo);
    MemoEmpresa->setObjectName(QStringLiteral("MemoEmpresa"));
    MemoEmpresa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoEmpresa->setFixedHeight(48);
    MemoEmpresa->installEventFilter(this);
    b_empresa = new ui::SpeedButton(QStringLiteral("b_empresa"), QStringLiteral("..."), {}, corpo);
    g->addWidget(new QLabel(QStringLiteral("Empresa"), corpo), 0, 0);
    g->addWidget(MemoEmpresa, 0, 1, 1, 3);
    g->addWidget(b_empresa, 0, 4);

    Edit_Data_Inicial = novaData("Edit_Data_Inicial", corpo);
    Edit_Data_Final = novaData("Edit_Data_Final", corpo);
    Edit_Data_Final->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral("Período"), corpo), 1, 0);
    g->addWidget(Edit_Data_Inicial, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("a"), corpo), 1, 2);
    g->addWidget(Edit_Data_Final, 1, 3);

    Edit1 = new QLineEdit(corpo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    SpeedButton2 = new ui::SpeedButton(QStringLiteral("SpeedButton2"), QStringLiteral("..."), {}, corpo);
    g->addWidget(new QLabel(QStringLiteral("Salvar em"), corpo), 2, 0);
    g->addWidget(Edit1, 2, 1, 1, 3);
    g->addWidget(SpeedButton2, 2, 4);

    cxRadioGroup1 = new TRadioGrupo(QStringLiteral("cxRadioGroup1"), QStringLiteral("Finalidade do Arquivo"),
                                    {QStringLiteral("Remessa do Arquivo Original"),
                                     QStringLiteral("Remessa do Arquivo Substituto")},
                                    2, corpo);
    v->addWidget(cxRadioGroup1);

    GroupBox2 = new QGroupBox(corpo);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* h = new QGridLayout(GroupBox2);
    CheckBox2 = new QCheckBox(QStringLiteral("Gerar Bloco H - Inventário Físico"), GroupBox2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    cxDateEdit1 = novaData("cxDateEdit1", GroupBox2);
    CheckBox1 = new QCheckBox(perfil_.janela.selecaoInventario ? QStringLiteral("Selecionar Itens do Inventário - RegistroH010")
                                                         : QStringLiteral("Editar Itens do Inventário - RegistroH010"),
                              GroupBox2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    SpeedButton1 = new ui::SpeedButton(QStringLiteral("SpeedButton1"), QStringLiteral("Processar"),
                                       QStringLiteral("Processar inventário"), GroupBox2);
    Label5 = new QLabel(QStringLiteral("Opção de Inclusão"), GroupBox2);
    // Exactly one of the two radio groups is created; this local lets the shared lines below place
    // either one. Code that needs whichever exists tests cxRadioGroup3 and falls back to
    // cxRadioGroup2.
    TRadioGrupo* inclusao;
    if (perfil_.janela.selecaoInventario)
        inclusao = cxRadioGroup2 = new TRadioGrupo(QStringLiteral("cxRadioGroup2"), {},
                                                   {QStringLiteral("Marcar Todos"), QStringLiteral("Desmarcar Todos")}, 2,
                                                   GroupBox2);
    else
        inclusao = cxRadioGroup3 = new TRadioGrupo(QStringLiteral("cxRadioGroup3"), {},
                                                   {QStringLiteral("Valores do Sistema"),
                                                    QStringLiteral("Último Processamento"), QStringLiteral("Vazio")},
                                                   3, GroupBox2);
    inclusao->setFlat(true);
    h->addWidget(CheckBox2, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Data Base"), GroupBox2), 0, 1);
    h->addWidget(cxDateEdit1, 0, 2);
    h->addWidget(CheckBox1, 1, 0);
    h->addWidget(SpeedButton1, 1, 1);
    h->addWidget(Label5, 2, 0);
    h->addWidget(inclusao, 2, 1, 1, 3);
    h->setColumnStretch(3, 1);
    v->addWidget(GroupBox2);

    GroupBox1 = new QGroupBox(QStringLiteral("Registro H010 - Itens do Inventário"), corpo);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    QFont negrito = GroupBox1->font();
    negrito.setBold(true);
    GroupBox1->setFont(negrito);
    auto* gi = new QVBoxLayout(GroupBox1);
    cxGrid1 = new ui::DataGrid(GroupBox1);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* botoes = new QHBoxLayout;
    if (perfil_.janela.selecaoInventario) {
        b_SelecionarTodos = new ui::SpeedButton(QStringLiteral("b_SelecionarTodos"), QStringLiteral("Todos"),
                                                QStringLiteral("Selecionar Todos"), GroupBox1);
        b_DesmarcarTodos = new ui::SpeedButton(QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Nenhum"),
                                               QStringLiteral("Desmarcar Todos"), GroupBox1);
        b_InverterSelecao = new ui::SpeedButton(QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter"),
                                                QStringLiteral("Inverter Seleção"), GroupBox1);
        for (ui::SpeedButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}) botoes->addWidget(b);
        connect(b_SelecionarTodos, &QAbstractButton::clicked, this, ui::guarded([this](bool) { b_SelecionarTodosClick(); }));
        connect(b_DesmarcarTodos, &QAbstractButton::clicked, this, ui::guarded([this](bool) { b_DesmarcarTodosClick(); }));
        connect(b_InverterSelecao, &QAbstractButton::clicked, this, ui::guarded([this](bool) { b_InverterSelecaoClick(); }));
        montaSelecao();
        gi->addWidget(cxGrid1, 1);
        gi->addLayout(botoes);
    } else {
        b_AdicionaProduto = new ui::SpeedButton(QStringLiteral("b_AdicionaProduto"), QStringLiteral("Adicionar"),
                                                QStringLiteral("Inclui Item"), GroupBox1);
        b_ExcluiProduto = new ui::SpeedButton(QStringLiteral("b_ExcluiProduto"), QStringLiteral("Excluir"),
                                              QStringLiteral("Exclui Item"), GroupBox1);
        b_AdicionaProduto->setEnabled(false);
        b_ExcluiProduto->setEnabled(false);
        // The grid helper receives a function and not a fixed key, so each call reads the company
        // and the dates as they stand at that moment. That is why SpeedButton1Click locks the date
        // fields before processing.
        gradeInventario = new efd::GradeInventarioEFD(
            this, perfil_, cxGrid1, b_AdicionaProduto, b_ExcluiProduto,
            [this] {
                return efd::ChaveInventario{empresaInventario(), Edit_Data_Inicial->date(), Edit_Data_Final->date(),
                                            dataBase()};
            },
            perfil_.janela.prefixoProduto);
        // A second pointer to the helper's own query, kept so that the handlers here can close it
        // or post a pending edit. It stays null in the selection variant.
        Q_InventarioEFD = gradeInventario->Q_InventarioEFD;
        cxGrid1->setReadOnly(false);
        connect(cxRadioGroup3->botoes(), &QButtonGroup::idClicked, this, ui::guarded([this](int) { cxRadioGroup3Click(); }));
        botoes->addWidget(b_AdicionaProduto);
        botoes->addWidget(b_ExcluiProduto);
        gi->addLayout(botoes);
        gi->addWidget(cxGrid1, 1);
    }
    botoes->addStretch();
    v->addWidget(GroupBox1, 1);

    connect(b_empresa, &QAbstractButton::clicked, this, ui::guarded([this](bool) { b_empresaClick(); }));
    connect(SpeedButton2, &QAbstractButton::clicked, this, ui::guarded([this](bool) { SpeedButton2Click(); }));
    // The signal is clicked, which Qt emits for a user's click but not for setChecked. Code that
    // changes a box itself must therefore call the handler too, as CheckBox2Click does for
    // CheckBox1.
    connect(CheckBox2, &QCheckBox::clicked, this, ui::guarded([this](bool) { CheckBox2Click(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, ui::guarded([this](bool) { CheckBox1Click(); }));
    connect(SpeedButton1, &QAbstractButton::clicked, this, ui::guarded([this](bool) { SpeedButton1Click(); }));
}

// The grid of 002 shows the lines of the file's own H010 source with their selection, which stays
// in the window.
void TF_ExportacaoEFDPrimeiraGeracao::montaSelecao()
{
    Q_RegistroH005_H010 = new Query(Alias, this);
    Q_RegistroH005_H010->setObjectName(QStringLiteral("Q_RegistroH005_H010"));
    // Wraps the source query and adds a constant column, so a single parameter gives every loaded
    // row the same starting mark, 1 or 0. The query is just prepared here; SpeedButton1Click binds
    // its parameters and opens it.
    Q_RegistroH005_H010->setSql(QStringLiteral("SELECT H.*, CAST(:seleciona AS integer) AS SELECIONA\n  FROM (\n%1\n) H")
                                    .arg(efd::ExpandeFonte(QStringLiteral("Q_RegistroH005_H010"), perfil_)));
    DS_RegistroH005_H010 = new ui::DataSource(Q_RegistroH005_H010, this);
    cxGrid1->setDataSource(DS_RegistroH005_H010);
    const int codigo = cxGrid1->addColumn(QStringLiteral("COD_ITEM"), QStringLiteral("Código"), 80);
    cxGrid1->setColumnReadOnly(codigo, true);
    cxGrid1->setColumnReadOnly(cxGrid1->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Item"), 300), true);
    cxGrid1->setColumnReadOnly(cxGrid1->addColumn(QStringLiteral("UNID"), QStringLiteral("Unid"), 45), true);
    // The mark is held as 1 or 0, the values that marcaLinhas writes and opcoesInventario compares
    // with.
    cxGrid1->setColumnCheckBox(cxGrid1->addColumn(QStringLiteral("SELECIONA"), {}, 30), 1, 0, true);
    cxGrid1->setFooterVisible(true);
    cxGrid1->setFooterSummary(codigo, ui::SummaryKind::Count);
}

// -- The launch

void TF_ExportacaoEFDPrimeiraGeracao::Mostra()
{
    // lancamento has to be filled before this call; the registered factory does so right after it
    // creates the window.
    GerenciarExportacaoEFD(lancamento.codigoEmpresa, lancamento.caminhoArquivo, lancamento.dataInicial,
                           lancamento.dataFinal);
}

void TF_ExportacaoEFDPrimeiraGeracao::GerenciarExportacaoEFD(int CodigoEmpresa, const QString& caminhoArquivo,
                                                             const QDate& dataInicial, const QDate& dataFinal)
{
    // 1. to 4. The list holds the establishment: every company of the launching company's CNPJ,
    // whose documents the assessment of block E sums.
    empresaLancamento_ = CodigoEmpresa;
    Query grupo(Alias);
    grupo.setSql(QStringLiteral("SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas("
                                "CAST(:codigo_empresa AS numeric), 1) G ORDER BY G.CODIGO_EMPRESA"));
    grupo.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(CodigoEmpresa);
    grupo.open();
    for (grupo.first(); !grupo.eof(); grupo.next()) MemoEmpresa->appendPlainText(grupo.field(0).asString());
    // When the function returns no group, the launching company stands alone in the list. Either
    // way the memo is no longer empty, which FormShow takes as the sign that the window was filled
    // by a launch.
    if (grupo.isEmpty()) MemoEmpresa->appendPlainText(QString::number(CodigoEmpresa));
    Edit_Data_Inicial->setDate(dataInicial);
    Edit_Data_Final->setDate(dataFinal);
    setDataBase(dataFinal);
    Edit1->setText(caminhoArquivo);
    HabilitarParametros(false);
    // 5.
    ui::showModal(this);
}

// The two text fields become read-only instead of disabled, so their content can still be
// scrolled, selected and copied; they take a background colour to show the state. The buttons and
// dates are simply disabled.
void TF_ExportacaoEFDPrimeiraGeracao::HabilitarParametros(bool habilitar)
{
    MemoEmpresa->setReadOnly(!habilitar);
    Edit1->setReadOnly(!habilitar);
    corFundo(MemoEmpresa, habilitar ? clWindow : clMenu);
    corFundo(Edit1, habilitar ? clWindow : clMenu);
    for (QWidget* w : std::initializer_list<QWidget*>{b_empresa, SpeedButton2, Edit_Data_Inicial, Edit_Data_Final})
        w->setEnabled(habilitar);
}

// -- The window

QDate TF_ExportacaoEFDPrimeiraGeracao::dataBase() const
{
    return cxDateEdit1->date() == SemData ? QDate() : cxDateEdit1->date();
}

void TF_ExportacaoEFDPrimeiraGeracao::setDataBase(const QDate& data)
{
    cxDateEdit1->setDate(data.isValid() ? data : SemData);
}

int TF_ExportacaoEFDPrimeiraGeracao::empresaInventario() const
{
    // Zero means that no launch took place. The result serves as the inventory key, as the company
    // bound to the stock query and as the run's codigoEmpresa, independently of what the memo
    // lists.
    return empresaLancamento_ > 0 ? empresaLancamento_ : kardo::EmpresaAtual().toInt();
}

// Supplies defaults for a window opened on its own, then brings the inventory part to its closed
// state. Step 1 is skipped once GerenciarExportacaoEFD has put a company in the memo, so the
// launch's period is kept.
void TF_ExportacaoEFDPrimeiraGeracao::FormShow()
{
    TF_Print_Form5::FormShow();
    // 1. Opened without the entry routine.
    if (MemoEmpresa->toPlainText().isEmpty()) {
        MemoEmpresa->setPlainText(kardo::EmpresaAtual().toString());
        const QDate hoje = kardo::agoraLocal().date();
        Edit_Data_Inicial->setDate(hoje);
        Edit_Data_Final->setDate(hoje);
        setDataBase(hoje);
        if (!perfil_.janela.selecaoInventario) {
            HabilitarParametros(true);
            cxDateEdit1->setEnabled(true);
            corFundo(cxDateEdit1, clWindow);
        }
    }
    // 2.
    resize(perfil_.janela.largura, perfil_.janela.altura);
    mostraInventario(false);
    // 3.
    const bool h = CheckBox2->isChecked();
    cxDateEdit1->setEnabled(h);
    CheckBox1->setEnabled(h);
    // This overrides the base date set earlier by the launch or by step 1. With block H unticked
    // the field becomes blank, and CheckBox2Click fills it again from the final date when the box
    // is ticked.
    setDataBase(h ? Edit_Data_Final->date() : QDate());
    SpeedButton1->setEnabled(false);
}

void TF_ExportacaoEFDPrimeiraGeracao::mostraInventario(bool mostrar)
{
    GroupBox1->setVisible(mostrar);
    Label5->setVisible(mostrar);
    (cxRadioGroup3 ? cxRadioGroup3 : cxRadioGroup2)->setVisible(mostrar);
}

void TF_ExportacaoEFDPrimeiraGeracao::b_empresaClick()
{
    if (MemoEmpresa->isVisible() && MemoEmpresa->isEnabled()) MemoEmpresa->setFocus();
    // The search uses the same company condition as empresasDaLista, so a company offered here
    // also passes the check of the run as long as the permission stands.
    const QVariant escolhida = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT E.CODIGO_EMPRESA AS \"Empresa\",\n"
                       "       '(' || to_char(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL AS \"Razão Social\",\n"
                       "       E.UF AS \"UF\"\n")
            + QLatin1String(EmpresasPermitidas),
        1, 2, 2, kardo::pgWordSearch, QString());
    // A null result means that nothing was chosen, and the list stays as it is. A chosen code is
    // appended as a new line without looking for duplicates.
    if (escolhida.isNull()) return;
    MemoEmpresa->appendPlainText(escolhida.toString());
}

void TF_ExportacaoEFDPrimeiraGeracao::SpeedButton2Click()
{
    ui::SaveDialogRequest pedido;
    pedido.filters = {QStringLiteral("Arquivo Texto (*.txt *.TXT)"), QStringLiteral("Todos (*.*)")};
    pedido.defaultExtension = QStringLiteral("TXT");
    pedido.directory = QDir::rootPath();
    // The suggested name carries the two-digit month of the initial date: a period starting on
    // 01/03 proposes EFD-03.txt. The year is not part of it.
    pedido.fileName = QStringLiteral("EFD-%1.txt").arg(Edit_Data_Inicial->date().month(), 2, 10, QLatin1Char('0'));
    const QString escolhido = ui::SaveDialog(pedido);
    if (!escolhido.isEmpty()) Edit1->setText(escolhido);
}

// Keeps the block H fields in step with the box. Ticking it proposes the final date as base date;
// unticking it blanks the date and also takes back the item option, which has no use without block
// H.
void TF_ExportacaoEFDPrimeiraGeracao::CheckBox2Click()
{
    const bool h = CheckBox2->isChecked();
    cxDateEdit1->setEnabled(h);
    CheckBox1->setEnabled(h);
    SpeedButton1->setEnabled(false);
    if (h) {
        setDataBase(Edit_Data_Final->date());
        if (!CheckBox1->isChecked()) B_Imprime->setEnabled(true);
        return;
    }
    setDataBase(QDate());
    (cxRadioGroup3 ? cxRadioGroup3 : cxRadioGroup2)->hide();
    // setChecked does not emit clicked, so the handler is called by hand. It shrinks the window,
    // hides the grid and enables generation again.
    CheckBox1->setChecked(false);
    CheckBox1Click();
}

// Opens or closes the item part of the window. Ticking the box enables SpeedButton1 and disables
// generation; unticking it reverses both, so a file without edited items needs no processing step.
void TF_ExportacaoEFDPrimeiraGeracao::CheckBox1Click()
{
    const bool itens = CheckBox1->isChecked();
    resize(width(), itens ? perfil_.janela.alturaInventario : perfil_.janela.altura);
    mostraInventario(itens);
    SpeedButton1->setEnabled(itens);
    // The file is generated from the grid only once it was loaded.
    B_Imprime->setEnabled(!itens);
    // The selection variant must leave here: the add and delete buttons and Q_InventarioEFD are
    // null in it.
    if (perfil_.janela.selecaoInventario) return;
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    Q_InventarioEFD->close();
    // The period the launch handed over stays locked: the file is stored with its assessment.
    if (empresaLancamento_ > 0) return;
    // Undoes the lock that SpeedButton1Click puts on these four fields, so that another period can
    // be entered before the next processing.
    for (QWidget* w : std::initializer_list<QWidget*>{MemoEmpresa, Edit_Data_Inicial, Edit_Data_Final, cxDateEdit1}) {
        w->setEnabled(true);
        corFundo(w, clWindow);
    }
}

// Loads the inventory grid and then allows generation. The editing variant hands the work to
// gradeInventario; the selection variant binds and opens its own stock query.
void TF_ExportacaoEFDPrimeiraGeracao::SpeedButton1Click()
{
    if (!perfil_.janela.selecaoInventario) {
        // 003, 004: the parameters stay locked while the grid shows their inventory.
        for (QWidget* w : std::initializer_list<QWidget*>{MemoEmpresa, Edit_Data_Inicial, Edit_Data_Final, cxDateEdit1}) {
            // The grid helper's key is read from these date fields whenever it is asked for.
            // Editing them now would make the key point to another period than the rows on screen.
            w->setEnabled(false);
            corFundo(w, clMenu);
        }
        B_Imprime->setEnabled(true);
        gradeInventario->processa(cxRadioGroup3->itemIndex(), opcoesInventario(), cxDateEdit1->text(), true);
        B_Imprime->setEnabled(true);
        return;
    }
    // The stock of the base date, every item marked or none.
    efd::OpcoesInventario o = opcoesInventario();
    // With a grid already loaded, opcoesInventario returns the items marked in it. They are
    // dropped here because a reload must bring the full stock, not the previous selection.
    o.selecionados.reset();
    QHash<QString, QVariant> valores = efd::ValoresInventario(empresaInventario(), o);
    valores.insert(QStringLiteral("codigo_empresa"), empresaInventario());
    valores.insert(QStringLiteral("data_inicial"), Edit_Data_Inicial->date());
    valores.insert(QStringLiteral("data_final"), Edit_Data_Final->date());
    valores.insert(QStringLiteral("seleciona"), cxRadioGroup2->itemIndex() == 0 ? 1 : 0);
    Query& q = *Q_RegistroH005_H010;
    q.close();
    // Names are looked up in lower case, so the keys in valores must be lower case too. A
    // parameter without an entry receives a null value instead of keeping the one from the
    // previous load.
    for (kardo::db::Param& p : q.params()) p.setValue(valores.value(p.name().toLower()));
    q.open();
    B_Imprime->setEnabled(true);
}

// The loaded rows belong to the option chosen before, so they are closed; SpeedButton1 loads the
// grid for the new option. The signal is connected just in the variant where this query exists.
void TF_ExportacaoEFDPrimeiraGeracao::cxRadioGroup3Click() { Q_InventarioEFD->close(); }

void TF_ExportacaoEFDPrimeiraGeracao::Edit_Data_FinalExit()
{
    // The base date follows the final date while its field is enabled, replacing a date typed
    // there earlier. A disabled field is left alone, so a blank base date stays blank while block
    // H is off.
    if (cxDateEdit1->isEnabled()) setDataBase(Edit_Data_Final->date());
}

namespace {

// Every row of the selection, each set by the function of its current mark and posted.
void marcaLinhas(Query& q, const std::function<int(int)>& marca)
{
    if (!q.active()) return;
    // The loop moves the cursor through the rows, so the position is remembered and restored to
    // keep the user's row current. A negative number means there was no current row to return to.
    const int atual = q.recNo();
    for (q.first(); !q.eof(); q.next()) {
        const int valor = marca(int(q.fieldByName(QStringLiteral("SELECIONA")).asInteger()));
        q.edit();
        q.fieldByName(QStringLiteral("SELECIONA")).setValue(valor);
        q.post();
    }
    if (atual >= 0) q.moveTo(atual);
}

}  // namespace

void TF_ExportacaoEFDPrimeiraGeracao::b_SelecionarTodosClick()
{
    marcaLinhas(*Q_RegistroH005_H010, [](int) { return 1; });
}

void TF_ExportacaoEFDPrimeiraGeracao::b_DesmarcarTodosClick()
{
    marcaLinhas(*Q_RegistroH005_H010, [](int) { return 0; });
}

// Each row flips itself, also rows that share an item code.
void TF_ExportacaoEFDPrimeiraGeracao::b_InverterSelecaoClick()
{
    // Anything other than 1 counts as unmarked: 1 becomes 0, and 0 becomes 1.
    marcaLinhas(*Q_RegistroH005_H010, [](int m) { return m == 1 ? 0 : 1; });
}

// -- The run

void TF_ExportacaoEFDPrimeiraGeracao::verificaPeriodo()
{
    if (!verificaPeriodo_) return;
    const QDate datas[] = {Edit_Data_Inicial->date(), Edit_Data_Final->date()};
    for (const QDate& d : datas) {
        const efd::OpcoesJanela& j = perfil_.janela;
        const QString* aviso = nullptr;
        if (j.inicio.isValid() && d < j.inicio) aviso = &j.avisoAntes;
        // The start of the range is included and the end is not; an invalid bound sets no limit.
        // With bounds 01/01/2010 and 01/01/2011, the day 31/12/2010 passes and 01/01/2011 is
        // refused. Both dates of the period are tested this way, the initial one first.
        if (j.fim.isValid() && d >= j.fim) aviso = &j.avisoDepois;
        if (!aviso) continue;
        ui::MessageDlg(*aviso, ui::MsgType::Warning, ui::Ok);
        kardo::abortSilently();
    }
}

// Reads the memo line by line and stops at the first line that fails, so the caller gets either a
// complete list or nothing. The code after a call of recusa relies on the abort not returning.
QList<int> TF_ExportacaoEFDPrimeiraGeracao::empresasDaLista()
{
    const auto recusa = [this](const QString& texto) {
        ui::MessageDlg(texto, ui::MsgType::Error, ui::Ok);
        if (MemoEmpresa->isVisible() && MemoEmpresa->isEnabled()) MemoEmpresa->setFocus();
        kardo::abortSilently();
    };
    Query permitida(Alias);
    permitida.setSql(QStringLiteral("SELECT E.CODIGO_EMPRESA\n") + QLatin1String(EmpresasPermitidas)
                     + QStringLiteral("\n   AND E.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)"));
    QList<int> empresas;
    for (const QString& linha : MemoEmpresa->toPlainText().split(QLatin1Char('\n'))) {
        const QString texto = linha.trimmed();
        if (texto.isEmpty()) continue;
        bool numero = false;
        const int codigo = texto.toInt(&numero);
        // One query object serves all lines, so it is closed before the next code is bound. Text
        // that is not a whole number skips the query and is refused below: " 12 " is looked up as
        // 12, while "12a" is refused.
        if (numero) {
            permitida.close();
            permitida.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(codigo);
            permitida.open();
        }
        if (!numero || permitida.isEmpty())
            recusa(QStringLiteral("Empresa (") + linha + QStringLiteral(") não cadastrada!"));
        empresas << codigo;
    }
    // A list of blank lines names no company.
    if (empresas.isEmpty()) recusa(QStringLiteral("É necessário informar a empresa!"));
    return empresas;
}

QList<int> TF_ExportacaoEFDPrimeiraGeracao::VerificaParametros()
{
    verificaPeriodo();
    const QList<int> empresas = empresasDaLista();
    if (Edit1->text().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Por favor especifique o arquivo antes de continuar."), ui::MsgType::Information,
                       ui::Ok);
        kardo::abortSilently();
    }
    // Runs after the last check, so a refusal cannot leave a half-written list. The old codes go
    // first because each insert adds one code, and companies of an earlier run would otherwise be
    // included.
    kardo::ExcluiClausulaIn(int(efd::Chave::Empresas));
    for (int codigo : empresas) kardo::InsereClausulaIn(int(efd::Chave::Empresas), codigo);
    return empresas;
}

efd::OpcoesInventario TF_ExportacaoEFDPrimeiraGeracao::opcoesInventario() const
{
    efd::OpcoesInventario o;
    o.geraBlocoH = CheckBox2->isChecked();
    o.dataBase = dataBase();
    o.semInativos = false;
    // 002 writes the items marked in its grid, once it was loaded; 003 and 004 the saved
    // inventory while its items are edited here, unless the option is the stock's.
    if (perfil_.janela.selecaoInventario) {
        // Leaving selecionados unset differs from setting an empty list: unset means no selection
        // was made in the grid, while an empty list means the grid was loaded and nothing is
        // marked.
        if (CheckBox1->isChecked() && Q_RegistroH005_H010->active()) {
            QStringList marcados;
            // Rows are read by index, which leaves the cursor and the user's current row
            // untouched.
            Query& q = *Q_RegistroH005_H010;
            for (int i = 0; i < q.recordCount(); ++i)
                if (q.valueAt(i, q.fieldByName(QStringLiteral("SELECIONA")).index()).toInt() == 1)
                    marcados << q.valueAt(i, q.fieldByName(QStringLiteral("COD_ITEM")).index()).toString();
            o.selecionados = marcados;
        }
    } else {
        // Index 0 takes the system's values; 1 and 2 both use the saved inventory. With CheckBox1
        // off the result is false whatever the index.
        o.ultimoProcessamento = CheckBox1->isChecked() && cxRadioGroup3->itemIndex() != 0;
    }
    return o;
}

// Runs in a fixed order: post the pending grid edit, check the parameters, prepare block H,
// generate, then report. A refusal in the checks leaves through an abort before anything is
// generated.
void TF_ExportacaoEFDPrimeiraGeracao::B_ImprimeClick()
{
    TF_Print_Form5::B_ImprimeClick();
    if (Q_InventarioEFD) {
        // A pending grid edit is saved before the run reads the saved inventory.
        if (Q_InventarioEFD->state() == Query::State::Edit || Q_InventarioEFD->state() == Query::State::Insert)
            Q_InventarioEFD->post();
        b_AdicionaProduto->setEnabled(false);
        b_ExcluiProduto->setEnabled(false);
    }
    // Reset before the checks, so that a refused attempt does not leave the result of an earlier
    // run for the launcher to read.
    resultado_ = ResultadoGeracao::NaoGerado;
    // The returned list is not needed here: the companies reach the run through the session key
    // that this call fills, while p carries the single company of the launch or session.
    VerificaParametros();
    efd::ParametrosEFD p;
    p.codigoEmpresa = empresaInventario();
    p.dataInicial = Edit_Data_Inicial->date();
    p.dataFinal = Edit_Data_Final->date();
    p.caminhoArquivo = Edit1->text();
    p.finalidade = cxRadioGroup1->itemIndex();
    // The run either completes the file or leaves the target as it was: a failure shows its
    // message alone, with no report and no success text.
    QString aviso;
    // Block H has to be prepared before Executa. The warning is copied out because geracao ends
    // with this block, ahead of the dialogs below. On failure the result is recorded and the
    // exception passed on, which skips the report and the closing messages.
    try {
        efd::GeracaoEFD geracao(perfil_, p);
        efd::PreparaBlocoH(geracao, opcoesInventario());
        geracao.Executa();
        aviso = geracao.aviso();
    } catch (...) {
        resultado_ = ResultadoGeracao::Falhou;
        throw;
    }
    // Set before the report is offered, so a failure while showing the report does not change the
    // outcome of a file already generated.
    resultado_ = ResultadoGeracao::Gerado;
    if (Q_Inscricao)
        efd::OfereceRelatorio(this, {Q_Inscricao, RB_Inscricao}, perfil_.janela.perguntaRelatorio, p.codigoEmpresa, 0,
                              p.dataInicial, p.dataFinal);
    if (!aviso.isEmpty()) ui::MessageDlg(aviso, ui::MsgType::Warning, ui::Ok);
    ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::MsgType::Information, ui::Ok);
    // With the item option ticked, another run requires pressing SpeedButton1 again, which enables
    // generation once more.
    if (CheckBox1->isChecked()) B_Imprime->setEnabled(false);
}

// Gives F3 in the memo and the path field the effect of their search buttons, if the profile
// allows it, and notices when the final date loses focus. The handlers run inside ui::guard
// because exceptions must not escape from a Qt event handler.
bool TF_ExportacaoEFDPrimeiraGeracao::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && perfil_.janela.teclaF3 && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3
        && (watched == MemoEmpresa || watched == Edit1)) {
        if (watched == MemoEmpresa)
            ui::guard([this] { b_empresaClick(); });
        else
            ui::guard([this] { SpeedButton2Click(); });
        // The key is consumed here. The focus event below is passed on instead, because the date
        // edit still needs it for its own handling.
        return true;
    }
    if (watched == Edit_Data_Final && e->type() == QEvent::FocusOut) ui::guard([this] { Edit_Data_FinalExit(); });
    return TF_Print_Form5::eventFilter(watched, e);
}

namespace kardo::efd {

void RegistraJanelasEFDPrimeiraGeracao()
{
    for (const QString& versao : VersoesEFD()) {
        // Every version that VersoesEFD lists must have a profile, as the pointer is dereferenced
        // unchecked. The factory captures the profile by reference and the window keeps that
        // reference, so profiles must outlive both.
        const Perfil& l = *PerfilEFD(versao);
        if (!l.listaEmpresas) continue;
        arquivos::RegistraJanelaExportacao(l.classe, [&l](const arquivos::ParametrosExportacao& p) {
            // The window passes to the caller in the unique_ptr, which owns it. The launch data is
            // stored before it is handed over, since Mostra takes no arguments and reads it from
            // there.
            auto* w = new TF_ExportacaoEFDPrimeiraGeracao(l, p.owner);
            w->lancamento = p;
            return std::unique_ptr<arquivos::JanelaExportacao>(w);
        });
    }
}

}  // namespace kardo::efd
