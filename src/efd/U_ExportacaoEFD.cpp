#include "efd/U_ExportacaoEFD.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "efd/EfdInventario.h"
#include "efd/EfdCatalogo.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "efd/U_GradeInventarioEFD.h"
#include "frame/U_Erro.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "frame/U_RelatorioInconsistencias.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QPalette>
#include <algorithm>
#include <tuple>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using kardo::db::Query;
using kardo::arquivos::ResultadoGeracao;
namespace ui = kardo::ui;
namespace efd = kardo::efd;

TF_ExportacaoEFD* F_ExportacaoEFD204B = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD209B = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD211 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD213 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD214 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD218 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD219 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD221 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD301 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD303 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD306 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD308 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD312 = nullptr;

namespace {

const QString Alias = QStringLiteral("Data_Base");

// The global instance of a layout's window, by its class; null for a class without one.
TF_ExportacaoEFD** instanciaGlobal(const QString& classe)
{
    static const std::pair<const char*, TF_ExportacaoEFD**> instancias[] = {
        {"TF_ExportacaoEFD204B", &F_ExportacaoEFD204B},
        {"TF_ExportacaoEFD209B", &F_ExportacaoEFD209B},
        {"TF_ExportacaoEFD211", &F_ExportacaoEFD211},
        {"TF_ExportacaoEFD213", &F_ExportacaoEFD213},
        {"TF_ExportacaoEFD214", &F_ExportacaoEFD214},
        {"TF_ExportacaoEFD218", &F_ExportacaoEFD218},
        {"TF_ExportacaoEFD219", &F_ExportacaoEFD219},
        {"TF_ExportacaoEFD221", &F_ExportacaoEFD221},
        {"TF_ExportacaoEFD301", &F_ExportacaoEFD301},
        {"TF_ExportacaoEFD303", &F_ExportacaoEFD303},
        {"TF_ExportacaoEFD306", &F_ExportacaoEFD306},
        {"TF_ExportacaoEFD308", &F_ExportacaoEFD308},
        {"TF_ExportacaoEFD312", &F_ExportacaoEFD312},
    };
    for (const auto& [nome, instancia] : instancias)
        if (classe == QLatin1String(nome)) return instancia;
    return nullptr;
}

// The date edit shows this day as empty.
const QDate SemData(1899, 12, 30);

// Active accounts of the company or of a company of which it is a branch.
const char* const ContasDaEmpresa =
    "  FROM KARDO_FIS.CONTA_CONTABIL C\n"
    " WHERE C.ATIVA = 1\n"
    "   AND (C.CODIGO_EMPRESA = %1\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KARDO_FIS.FILIAL F\n"
    "                                 WHERE F.CODIGO_EMPRESA_FILIAL = %1))";

// An edit the window turns off takes the menu's colour, one it turns on the window's.
void pintaCampo(QWidget* campo, bool normal)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(normal ? QPalette::Base : QPalette::Window));
    campo->setPalette(p);
}

}  // namespace

TRadioGrupo::TRadioGrupo(const QString& nome, const QString& titulo, const QStringList& itens, int colunas,
                         QWidget* pai)
    : QGroupBox(titulo, pai), grupo_(new QButtonGroup(this))
{
    setObjectName(nome);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 2, 6, 4);
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], this);
        grupo_->addButton(r, i);
        g->addWidget(r, i / colunas, i % colunas);
    }
    setItemIndex(0);
}

int TRadioGrupo::itemIndex() const { return grupo_->checkedId(); }

void TRadioGrupo::setItemIndex(int i)
{
    if (QAbstractButton* b = grupo_->button(i)) b->setChecked(true);
}

TF_ExportacaoEFD::TF_ExportacaoEFD(const efd::Perfil& perfil, QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                                   int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                                   const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_Print_Form5(AOwner), perfil_(perfil)
{
    setWindowFlag(Qt::Window, true);
    setObjectName(perfil.classe.mid(1));
    setWindowTitle(perfil.titulo);
    if (TF_ExportacaoEFD** instancia = instanciaGlobal(perfil.classe)) *instancia = this;
    // 1. and 2.
    vconta_contabil = QVariant();
    v_CodigoEmpresa = CodigoEmpresa;
    v_DataInicial = dataInicial;
    v_DataFinal = dataFinal;
    v_idApuracaoIcms = IdApuracao;
    v_caminhoArquivo = caminhoArquivo.trimmed();
    v_geraBloco1010 = geraBloco1010;
    montaJanela();
    montaRelatorio();
    aplicaOpcoes();
    // 3. and 4.
    cxdDataBase->setEnabled(true);
    setDataBase(dataFinal);
    // The layout gives the window's size; its options fit in it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    resize(perfil.janela.largura, perfil.janela.altura);
    // 5. The account is held even when the chart has no row for it.
    if (!contaContabil.isNull()) {
        vconta_contabil = contaContabil;
        mostraConta(contaContabil);
    }
}

TF_ExportacaoEFD::~TF_ExportacaoEFD()
{
    TF_ExportacaoEFD** instancia = instanciaGlobal(perfil_.classe);
    if (instancia && *instancia == this) *instancia = nullptr;
}

void TF_ExportacaoEFD::montaJanela()
{
    B_Imprime->setCaption(QStringLiteral("&Gerar Arquivo"));
    B_Imprime->setToolTip(perfil_.janela.dica);
    B_Visualiza->hide();

    // The body, and with it the inventory grid, takes the height the form's stretch had.
    auto* corpo = CriaCorpo(QMargins(8, 4, 8, 4));
    auto* v = static_cast<QVBoxLayout*>(corpo->layout());
    v->setSpacing(2);

    cxRadioGroup1 = new TRadioGrupo(QStringLiteral("cxRadioGroup1"), QStringLiteral("Finalidade do Arquivo"),
                                    {QStringLiteral("Remessa do Arquivo Original"),
                                     QStringLiteral("Remessa do Arquivo Substituto")},
                                    2, corpo);
    v->addWidget(cxRadioGroup1);

    auto* g = new QGridLayout;
    v->addLayout(g);
    CheckBox2 = new QCheckBox(QStringLiteral("Gerar Bloco H - Inventário Físico"), corpo);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Label4 = new QLabel(QStringLiteral("Data Base"), corpo);
    cxdDataBase = new QDateEdit(corpo);
    cxdDataBase->setObjectName(QStringLiteral("cxdDataBase"));
    cxdDataBase->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cxdDataBase->setMinimumDate(SemData);
    cxdDataBase->setSpecialValueText(QStringLiteral(" "));
    cxdDataBase->installEventFilter(this);
    chkRegistroH010 = new QCheckBox(QStringLiteral("Editar Itens do Inventário - RegistroH010"), corpo);
    chkRegistroH010->setObjectName(QStringLiteral("chkRegistroH010"));
    chkItensInativos = new QCheckBox(QStringLiteral("Não incluir Itens Inativos"), corpo);
    chkItensInativos->setObjectName(QStringLiteral("chkItensInativos"));
    chkItensInativos->setChecked(true);
    chkItensInativos->setEnabled(false);
    g->addWidget(CheckBox2, 0, 0);
    g->addWidget(Label4, 0, 1);
    g->addWidget(cxdDataBase, 0, 2);
    g->addWidget(chkRegistroH010, 0, 3);
    g->addWidget(chkItensInativos, 0, 4);

    Label1 = new QLabel(QStringLiteral("Conta Contábil"), corpo);
    DBEdtConta = new QLineEdit(corpo);
    DBEdtConta->setObjectName(QStringLiteral("DBEdtConta"));
    DBEdtConta->installEventFilter(this);
    b_conta_contabil = new ui::SpeedButton(QStringLiteral("b_conta_contabil"), QStringLiteral("..."), {}, corpo);
    lblContaContabil = new QLabel(corpo);
    lblContaContabil->setObjectName(QStringLiteral("lblContaContabil"));
    QFont negrito = lblContaContabil->font();
    negrito.setBold(true);
    lblContaContabil->setFont(negrito);
    lblContaContabil->setStyleSheet(QStringLiteral("color: navy"));
    g->addWidget(Label1, 1, 0);
    g->addWidget(DBEdtConta, 1, 1, 1, 2);
    g->addWidget(b_conta_contabil, 1, 3);
    g->addWidget(lblContaContabil, 1, 4);

    lblValorUnitarioBaseado = new QLabel(QStringLiteral("Valor Unitário Baseado em"), corpo);
    cxRadioGroup2ValorUnitario = new TRadioGrupo(
        QStringLiteral("cxRadioGroup2ValorUnitario"), {},
        {QStringLiteral("Custo do Produto            "), QStringLiteral("Custo Médio Ponderado     "),
         QStringLiteral("Tabela Preço Estoque"), QStringLiteral("Última Entrada        ")},
        4, corpo);
    v->addWidget(lblValorUnitarioBaseado);
    v->addWidget(cxRadioGroup2ValorUnitario);

    auto* tabela = new QHBoxLayout;
    L_TabelaPreco = new QLabel(QStringLiteral("Tabela Preço"), corpo);
    Ed_TabelaPreco = new QLineEdit(QStringLiteral("0"), corpo);
    Ed_TabelaPreco->setObjectName(QStringLiteral("Ed_TabelaPreco"));
    Btn_TabelaPreco = new ui::SpeedButton(QStringLiteral("Btn_TabelaPreco"), QStringLiteral("..."), {}, corpo);
    L_DescricaoTabela = new QLabel(QStringLiteral("<Todos>"), corpo);
    for (QWidget* w : std::initializer_list<QWidget*>{L_TabelaPreco, Ed_TabelaPreco, Btn_TabelaPreco, L_DescricaoTabela}) {
        tabela->addWidget(w);
        w->hide();
    }
    tabela->addStretch();
    v->addLayout(tabela);
    Ed_TabelaPreco->installEventFilter(this);

    auto* inclusao = new QHBoxLayout;
    Label5 = new QLabel(QStringLiteral("Opção de Inclusão"), corpo);
    cxRadioGroup3 = new TRadioGrupo(QStringLiteral("cxRadioGroup3"), {},
                                    {QStringLiteral("Valores do Sistema"), QStringLiteral("Último Processamento"),
                                     QStringLiteral("Vazio")},
                                    3, corpo);
    SpeedButton1 = new ui::SpeedButton(QStringLiteral("SpeedButton1"), {}, QStringLiteral("Processar inventário"), corpo);
    inclusao->addWidget(Label5);
    inclusao->addWidget(cxRadioGroup3, 1);
    inclusao->addWidget(SpeedButton1);
    v->addLayout(inclusao);

    GroupBox1 = new QGroupBox(QStringLiteral("Registro H010 - Itens do Inventário"), corpo);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* gi = new QVBoxLayout(GroupBox1);
    cxGrid1 = new ui::DataGrid(GroupBox1);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* botoes = new QHBoxLayout;
    b_AdicionaProduto = new ui::SpeedButton(QStringLiteral("b_AdicionaProduto"), QStringLiteral("Adicionar"),
                                            QStringLiteral("Inclui Item"), GroupBox1);
    b_ExcluiProduto = new ui::SpeedButton(QStringLiteral("b_ExcluiProduto"), QStringLiteral("Excluir"),
                                          QStringLiteral("Exclui Item"), GroupBox1);
    gradeInventario = new efd::GradeInventarioEFD(
        this, perfil_, cxGrid1, b_AdicionaProduto, b_ExcluiProduto,
        [this] { return efd::ChaveInventario{v_CodigoEmpresa, v_DataInicial, v_DataFinal, dataBase()}; }, {});
    Q_InventarioEFD = gradeInventario->Q_InventarioEFD;
    Upd_InventarioEFD = gradeInventario->Upd_InventarioEFD;
    DS_InventarioEFD = gradeInventario->DS_InventarioEFD;
    Adiciona3 = gradeInventario->Adiciona3;
    Modifica3 = gradeInventario->Modifica3;
    Exclui3 = gradeInventario->Exclui3;
    botoes->addWidget(b_AdicionaProduto);
    botoes->addWidget(b_ExcluiProduto);
    botoes->addStretch();
    gi->addLayout(botoes);
    gi->addWidget(cxGrid1, 1);
    v->addWidget(GroupBox1, 1);

    connect(CheckBox2, &QCheckBox::clicked, this, ui::guarded([this](bool) { CheckBox2Click(); }));
    connect(SpeedButton1, &QAbstractButton::clicked, this, ui::guarded([this](bool) { SpeedButton1Click(); }));
    connect(cxRadioGroup3->botoes(), &QButtonGroup::idClicked, this, ui::guarded([this](int) { cxRadioGroup3Click(); }));
    connect(cxRadioGroup2ValorUnitario->botoes(), &QButtonGroup::idClicked, this,
            ui::guarded([this](int) { cxRadioGroup2ValorUnitarioClick(); }));
    connect(Btn_TabelaPreco, &QAbstractButton::clicked, this, ui::guarded([this](bool) { Btn_TabelaPrecoClick(); }));
    connect(chkRegistroH010, &QCheckBox::clicked, this, ui::guarded([this](bool) { chkRegistroH010Click(); }));
    connect(b_conta_contabil, &QAbstractButton::clicked, this, ui::guarded([this](bool) { b_conta_contabilClick(); }));
}

bool TF_ExportacaoEFD::edicaoRetemArquivo() const { return perfil_.janela.caixaEdicao == QLatin1String("CheckBox1"); }

void TF_ExportacaoEFD::aplicaOpcoes()
{
    const efd::OpcoesJanela& o = perfil_.janela;
    chkRegistroH010->setObjectName(o.caixaEdicao);
    // Controls a layout does not have stay hidden and never take part.
    if (!o.contaContabil)
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, DBEdtConta, b_conta_contabil, lblContaContabil}) w->hide();
    if (!o.itensInativos) chkItensInativos->hide();
    // Nothing locks the saved inventory of 005 to 008: its grid edits from the start.
    if (o.trava == efd::OpcoesJanela::Trava::Nenhuma) cxGrid1->setReadOnly(false);
}

// -- The inconsistency report

void TF_ExportacaoEFD::montaRelatorio()
{
    const efd::RelatorioInconsistencias r = efd::MontaRelatorioInconsistencias(this, perfil_);
    Q_Inscricao = r.consulta;
    RB_Inscricao = r.relatorio;
}

void TF_ExportacaoEFD::relatorioInconsistencias()
{
    efd::OfereceRelatorio(this, {Q_Inscricao, RB_Inscricao}, perfil_.janela.perguntaRelatorio, v_CodigoEmpresa, v_idApuracaoIcms, v_DataInicial, v_DataFinal);
}

namespace kardo::efd {

RelatorioInconsistencias MontaRelatorioInconsistencias(QWidget* janela, const Perfil& perfil)
{
    auto* Q_Inscricao = new Query(Alias, janela);
    Q_Inscricao->setObjectName(QStringLiteral("Q_Inscricao"));
    Q_Inscricao->setSql(efd::ExpandeFonte(QStringLiteral("Q_Inscricao"), perfil));
    report::Report* RB_Inscricao =
        kardo::relatorios::MontaRelatorioInconsistencias(janela, Q_Inscricao, QStringLiteral("Inconsistências do Arquivo EFD"));
    RB_Inscricao->setObjectName(QStringLiteral("RB_Inscricao"));
    return {Q_Inscricao, RB_Inscricao};
}

void OfereceRelatorio(QWidget* janela, const RelatorioInconsistencias& r, const QString& pergunta, int codigoEmpresa,
                      int idApuracao, const QDate& dataInicial, const QDate& dataFinal)
{
    Query& q = *r.consulta;
    q.close();
    // 015's report has no section by company and period: only the parameters it has.
    q.setParamIfPresent(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.setParamIfPresent(QStringLiteral("id_apuracao_icms"), idApuracao);
    q.setParamIfPresent(QStringLiteral("data_inicial"), dataInicial);
    q.setParamIfPresent(QStringLiteral("data_final"), dataFinal);
    kardo::relatorios::OfereceInconsistencias(janela, q, r.relatorio, pergunta);
}

}  // namespace kardo::efd

// -- The run

void TF_ExportacaoEFD::B_ImprimeClick()
{
    // 1.
    TF_Print_Form5::B_ImprimeClick();
    // A pending grid edit is saved before the run reads the saved inventory.
    if (Q_InventarioEFD->state() == Query::State::Edit || Q_InventarioEFD->state() == Query::State::Insert)
        Q_InventarioEFD->post();
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    resultado_ = ResultadoGeracao::NaoGerado;
    efd::ParametrosEFD p;
    p.codigoEmpresa = v_CodigoEmpresa;
    p.idApuracao = v_idApuracaoIcms;
    p.dataInicial = v_DataInicial;
    p.dataFinal = v_DataFinal;
    p.caminhoArquivo = v_caminhoArquivo;
    p.finalidade = cxRadioGroup1->itemIndex();
    if (!kardo::ConfirmaSubstituicao(p.caminhoArquivo)) kardo::abortSilently();
    QString aviso;
    try {
        // A price table typed but not taken is taken now, or refused with its message.
        if (perfil_.janela.confereTabelaPreco && CheckBox2->isChecked() && cxRadioGroup2ValorUnitario->itemIndex() == 2
            && nSeq_TabelaPreco == 0)
            Ed_TabelaPrecoExit();
        efd::GeracaoEFD geracao(perfil_, p);
        efd::PreparaBlocoH(geracao, opcoesInventario());
        geracao.Executa();
        aviso = geracao.aviso();
    } catch (const kardo::Abort&) {
        // A step that stopped with its own message (a refused price table) ends as a failed run.
        resultado_ = ResultadoGeracao::Falhou;
        ui::MessageDlg(QStringLiteral("Erro ao tentar gerar o arquivo!"), ui::MsgType::Error, ui::Ok);
        throw;
    } catch (const std::exception& e) {
        resultado_ = ResultadoGeracao::Falhou;
        kardo::FalhaGeracaoArquivo(e);
    }
    // The file is complete: a failing report is an error of its own and leaves it generated.
    resultado_ = ResultadoGeracao::Gerado;
    relatorioInconsistencias();
    if (!aviso.isEmpty()) ui::MessageDlg(aviso, ui::MsgType::Warning, ui::Ok);
    ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::MsgType::Information, ui::Ok);
    if (chkRegistroH010->isChecked()) B_Imprime->setEnabled(false);
}

// -- The window and its block H options

QDate TF_ExportacaoEFD::dataBase() const
{
    return cxdDataBase->date() == SemData ? QDate() : cxdDataBase->date();
}

void TF_ExportacaoEFD::setDataBase(const QDate& data) { cxdDataBase->setDate(data.isValid() ? data : SemData); }

void TF_ExportacaoEFD::FormShow()
{
    TF_Print_Form5::FormShow();
    GroupBox1->hide();
    Label5->hide();
    cxRadioGroup3->hide();
    cxRadioGroup2ValorUnitario->hide();
    lblValorUnitarioBaseado->hide();
    const bool h = CheckBox2->isChecked();
    cxdDataBase->setEnabled(h);
    chkRegistroH010->setEnabled(h);
    setDataBase(h ? v_DataFinal : QDate());
    SpeedButton1->setEnabled(false);
    DBEdtConta->setEnabled(h);
    b_conta_contabil->setEnabled(h);
}

void TF_ExportacaoEFD::CheckBox2Click()
{
    const efd::OpcoesJanela& o = perfil_.janela;
    if (!CheckBox2->isChecked()) {
        cxdDataBase->setEnabled(false);
        chkRegistroH010->setEnabled(false);
        setDataBase(QDate());
        SpeedButton1->setEnabled(false);
        Label5->hide();
        cxRadioGroup3->hide();
        chkRegistroH010->setChecked(false);
        chkRegistroH010Click();
        cxRadioGroup2ValorUnitario->hide();
        lblValorUnitarioBaseado->hide();
        chkItensInativos->setEnabled(false);
        // The field and the held account go together.
        if (o.contaContabil) limpaConta();
        DBEdtConta->setEnabled(false);
        pintaCampo(DBEdtConta, false);
        b_conta_contabil->setEnabled(false);
        if (!edicaoRetemArquivo()) ajustaTela(false);
        return;
    }
    cxdDataBase->setEnabled(true);
    chkRegistroH010->setEnabled(true);
    if (!dataBase().isValid()) setDataBase(v_DataFinal);
    SpeedButton1->setEnabled(false);
    cxRadioGroup2ValorUnitario->setVisible(o.valorUnitario);
    lblValorUnitarioBaseado->setVisible(o.valorUnitario);
    DBEdtConta->setEnabled(o.contaContabil);
    pintaCampo(DBEdtConta, true);
    b_conta_contabil->setEnabled(o.contaContabil);
    chkItensInativos->setEnabled(o.itensInativos);
    if (o.trava == efd::OpcoesJanela::Trava::Nenhuma) {
        if (!chkRegistroH010->isChecked()) B_Imprime->setEnabled(true);
        return;
    }

    Query apuracao(Alias);
    apuracao.setSql(QStringLiteral("SELECT A.ID_APURACAO_ICMS, coalesce(A.GERA_BLOCO_K, 0) AS GERA_BLOCO_K FROM KARDO_FIS.APURACAO_ICMS A "
                                   "WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms AND A.CODIGO_EMPRESA = :codigo_empresa"));
    apuracao.paramByName(QStringLiteral("id_apuracao_icms")).setAsInteger(v_idApuracaoIcms);
    apuracao.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(v_CodigoEmpresa);
    apuracao.open();
    if (apuracao.isEmpty()) return;
    if (o.trava == efd::OpcoesJanela::Trava::Apuracao) {
        // An assessment that generates block K takes the inventory from the stock.
        trancaEdicaoInventario(apuracao.fieldByName(QStringLiteral("GERA_BLOCO_K")).asInteger() == 1);
        return;
    }
    QDate inicioBlocoK;
    if (F_ApuracaoIcmsIPI && F_ApuracaoIcmsIPI->QryEmpresa->active())
        inicioBlocoK = F_ApuracaoIcmsIPI->QryEmpresa->fieldByName(QStringLiteral("DATA_VIGENCIA_BLOCO_K")).asDateTime().date();
    const bool trancar = inicioBlocoK.isValid() && dataBase() >= inicioBlocoK;
    trancaEdicaoInventario(trancar);
}

// With block K in force at the base date the saved inventory is read only.
void TF_ExportacaoEFD::trancaEdicaoInventario(bool trancar)
{
    chkRegistroH010->setChecked(!trancar);
    chkRegistroH010Click();
    chkRegistroH010->setEnabled(!trancar);
    b_AdicionaProduto->setVisible(!trancar);
    b_ExcluiProduto->setVisible(!trancar);
    cxGrid1->setReadOnly(trancar);
    SpeedButton1->setEnabled(true);
    if (!trancar) return;
    abreInventario();
    ajustaTela(true);
    Label5->show();
    cxRadioGroup3->show();
}

void TF_ExportacaoEFD::abreInventario() { gradeInventario->abre(); }

kardo::efd::OpcoesInventario TF_ExportacaoEFD::opcoesInventario() const
{
    efd::OpcoesInventario o;
    o.geraBlocoH = CheckBox2->isChecked();
    o.dataBase = dataBase();
    o.custo = cxRadioGroup2ValorUnitario->itemIndex();
    o.sequencialTabelaPreco = nSeq_TabelaPreco;
    o.contaContabil = contaDoInventario();
    o.semInativos = chkItensInativos->isChecked();
    // The saved inventory only while its items are edited here and the option is not the stock's.
    o.ultimoProcessamento = chkRegistroH010->isChecked() && cxRadioGroup3->itemIndex() != 0;
    return o;
}

void TF_ExportacaoEFD::gera_inventario(bool vazio) { gradeInventario->gera_inventario(vazio, edicaoRetemArquivo()); }

// Builds the saved inventory of company and period by the inclusion option, or loads it.
void TF_ExportacaoEFD::SpeedButton1Click()
{
    // 1.
    cxdDataBase->setEnabled(false);
    pintaCampo(cxdDataBase, false);
    B_Imprime->setEnabled(true);
    // 2. to 6.
    gradeInventario->processa(cxRadioGroup3->itemIndex(), opcoesInventario(), cxdDataBase->text(), edicaoRetemArquivo());
    B_Imprime->setEnabled(true);
}

void TF_ExportacaoEFD::cxRadioGroup3Click() { Q_InventarioEFD->close(); }

void TF_ExportacaoEFD::cxRadioGroup2ValorUnitarioClick()
{
    const bool tabela = cxRadioGroup2ValorUnitario->itemIndex() == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{L_TabelaPreco, Ed_TabelaPreco, Btn_TabelaPreco, L_DescricaoTabela})
        w->setVisible(tabela);
    // The field and the held table go together.
    Ed_TabelaPreco->setText(QStringLiteral("0"));
    nSeq_TabelaPreco = 0;
}

void TF_ExportacaoEFD::Btn_TabelaPrecoClick()
{
    Ed_TabelaPreco->setFocus();
    const QVariant escolhida = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT T.NUMERO_TABELA AS \"Número Tabela\", T.DESCRICAO AS \"Descrição\"\n"
                       "  FROM KARDO_VEN.TABELA_PRECO T\n"
                       " WHERE T.CANCELADO = 0\n"
                       " ORDER BY T.NUMERO_TABELA"),
        1, 2, 3, kardo::pgWordSearch, QString());
    if (escolhida.isNull()) return;
    Ed_TabelaPreco->setText(escolhida.toString());
    Ed_TabelaPrecoExit();
}

void TF_ExportacaoEFD::Ed_TabelaPrecoExit()
{
    const QString texto = Ed_TabelaPreco->text().trimmed();
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        L_DescricaoTabela->setText(QStringLiteral("<Nenhuma>"));
        Ed_TabelaPreco->setText(QStringLiteral("0"));
        nSeq_TabelaPreco = 0;
        return;
    }
    bool numero = false;
    const qlonglong numeroTabela = texto.toLongLong(&numero);
    Query tabela(Alias);
    tabela.setSql(QStringLiteral("SELECT T.DESCRICAO, T.SEQUENCIAL_TABELA_PRECO FROM KARDO_VEN.TABELA_PRECO T\n"
                                 " WHERE T.NUMERO_TABELA = :numero_tabela AND T.CANCELADO = 0"));
    tabela.paramByName(QStringLiteral("numero_tabela")).setAsInteger(numeroTabela);
    if (numero) tabela.open();
    if (!numero || tabela.isEmpty()) {
        nSeq_TabelaPreco = 0;
        ui::MessageDlg(QStringLiteral("Tabela de Preço não cadastrada ou está cancelada!"), ui::MsgType::Error, ui::Ok);
        Ed_TabelaPreco->clear();
        Ed_TabelaPreco->setFocus();
        kardo::abortSilently();
    }
    L_DescricaoTabela->setText(tabela.fieldByName(QStringLiteral("DESCRICAO")).asString());
    nSeq_TabelaPreco = tabela.fieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).asInteger();
}

void TF_ExportacaoEFD::chkRegistroH010Click()
{
    const bool editar = chkRegistroH010->isChecked();
    if (edicaoRetemArquivo()) {
        // 005 to 008: the grid below the options, and no file until the inventory is processed;
        // 008 (the first with the account) shows the saved inventory at once, the others once
        // processed.
        if (!perfil_.janela.contaContabil)
            Q_InventarioEFD->close();
        else if (editar)
            abreInventario();
        resize(perfil_.janela.largura, editar ? 621 : perfil_.janela.altura);
        GroupBox1->setVisible(editar);
        B_Imprime->setEnabled(!editar);
    } else {
        if (editar) abreInventario();
        ajustaTela(editar);
    }
    Label5->setVisible(editar);
    cxRadioGroup3->setVisible(editar);
    SpeedButton1->setEnabled(editar);
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    cxdDataBase->setEnabled(true);
    pintaCampo(cxdDataBase, true);
}

void TF_ExportacaoEFD::cxdDataBaseExit()
{
    if (CheckBox2->isChecked()) CheckBox2Click();
}

void TF_ExportacaoEFD::ajustaTela(bool expandir)
{
    move(x(), expandir ? 50 : 172);
    resize(957, expandir ? 657 : 335);
    GroupBox1->setVisible(expandir);
}

// -- The accounting account

void TF_ExportacaoEFD::mostraConta(const QVariant& codigo)
{
    Query conta(Alias);
    conta.setSql(QStringLiteral("SELECT C.DESCRICAO, C.CONTA FROM KARDO_FIS.CONTA_CONTABIL C "
                                "WHERE C.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil"));
    conta.paramByName(QStringLiteral("codigo_conta_contabil")).setValue(codigo);
    conta.open();
    if (conta.isEmpty()) return;
    lblContaContabil->setText(conta.fieldByName(QStringLiteral("DESCRICAO")).asString());
    DBEdtConta->setText(conta.fieldByName(QStringLiteral("CONTA")).asString());
}

void TF_ExportacaoEFD::limpaConta()
{
    vconta_contabil = QVariant();
    DBEdtConta->clear();
    lblContaContabil->clear();
}

QString TF_ExportacaoEFD::contaDoInventario() const
{
    if (vconta_contabil.isNull()) return {};
    Query conta(Alias);
    conta.setSql(QStringLiteral("SELECT C.CONTA FROM KARDO_FIS.CONTA_CONTABIL C "
                                "WHERE C.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil"));
    conta.paramByName(QStringLiteral("codigo_conta_contabil")).setValue(vconta_contabil);
    conta.open();
    return conta.isEmpty() ? QString() : conta.fieldByName(QStringLiteral("CONTA")).asString();
}

void TF_ExportacaoEFD::DBEdtContaExit()
{
    const QString texto = DBEdtConta->text().trimmed();
    // An emptied field lets the held account go with it, so the two never disagree.
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        limpaConta();
        return;
    }
    Query conta(Alias);
    conta.setSql(QStringLiteral("SELECT C.DESCRICAO, C.CODIGO_CONTA_CONTABIL") + QString::fromLatin1(ContasDaEmpresa).arg(QStringLiteral(":codigo_empresa"))
                 + QStringLiteral("\n   AND C.CONTA = :conta"));
    conta.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(v_CodigoEmpresa);
    conta.paramByName(QStringLiteral("conta")).setAsString(texto);
    conta.open();
    if (conta.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Conta Contábil inexistente, inativa ou não pertence à empresa selecionada! Por "
                                      "favor, verifique!"),
                       ui::MsgType::Warning, ui::Ok);
        limpaConta();
        DBEdtConta->setFocus();
        kardo::abortSilently();
    }
    lblContaContabil->setText(conta.fieldByName(QStringLiteral("DESCRICAO")).asString());
    vconta_contabil = conta.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).value();
}

bool TF_ExportacaoEFD::DBEdtContaKeyDown(QKeyEvent* key)
{
    if (key->key() != Qt::Key_F3) return false;
    b_conta_contabil->click();
    return true;
}

void TF_ExportacaoEFD::b_conta_contabilClick()
{
    DBEdtConta->setFocus();
    // The company code is the window's own integer.
    const QVariant escolhida = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT C.CONTA AS \"Conta Contábil\", C.DESCRICAO AS \"Descrição\"\n")
            + QString::fromLatin1(ContasDaEmpresa).arg(v_CodigoEmpresa) + QStringLiteral("\n ORDER BY C.CONTA"),
        1, 2, 3, kardo::pgWordSearch, QString());
    if (escolhida.isNull()) return;
    DBEdtConta->setText(escolhida.toString());
    DBEdtContaExit();
}

bool TF_ExportacaoEFD::eventFilter(QObject* watched, QEvent* e)
{
    bool tratado = false;
    if (watched == DBEdtConta && e->type() == QEvent::KeyPress)
        ui::guard([&] { tratado = DBEdtContaKeyDown(static_cast<QKeyEvent*>(e)); });
    else if (watched == DBEdtConta && e->type() == QEvent::FocusOut)
        ui::guard([this] { DBEdtContaExit(); });
    else if (watched == cxdDataBase && e->type() == QEvent::FocusOut)
        ui::guard([this] { cxdDataBaseExit(); });
    else if (watched == Ed_TabelaPreco && e->type() == QEvent::FocusOut)
        ui::guard([this] { Ed_TabelaPrecoExit(); });
    else if (watched == Ed_TabelaPreco && e->type() == QEvent::KeyPress
             && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        Btn_TabelaPreco->click();
        tratado = true;
    }
    return tratado || TF_Print_Form5::eventFilter(watched, e);
}

namespace kardo::efd {

void RegistraJanelasEFD()
{
    for (const QString& versao : VersoesEFD()) {
        const Perfil* perfil = PerfilEFD(versao);
        if (perfil->listaEmpresas) continue;
        arquivos::RegistraJanelaExportacao(perfil->classe, [perfil](const arquivos::ParametrosExportacao& p) {
            return std::unique_ptr<arquivos::JanelaExportacao>(
                new TF_ExportacaoEFD(*perfil, p.owner, p.codigoEmpresa, p.idApuracao.value_or(0),
                                     p.geraBloco1010.value_or(0), p.dataInicial, p.dataFinal, p.caminhoArquivo,
                                     p.contaContabil.value_or(QVariant())));
        });
    }
}

}  // namespace kardo::efd
