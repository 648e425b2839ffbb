#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"

#include "assessment/U_ApuracaoICMSCadHistorico.h"
#include "assessment/U_Apuracao_icms_ipi.h"
#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalheBlocoK.h"
#include "assessment/U_ApuracaoNotas.h"
#include "assessment/U_Documentos_Inconsistentes.h"
#include "assessment/U_ApuracaoParcial.h"
#include "assessment/U_ApuracaoPassos.h"
#include "assessment/U_ApuracaoResumo.h"
#include "assessment/U_ControlesApuracao.h"
#include "assessment/U_GeracaoArquivos.h"
#include "frame/U_ArquivoTexto.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/display_format.h"
#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/i18n/lang_component.h"
#include "platform/i18n/lang_dispatcher.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/panel_grid.h"
#include "platform/ui/toolbar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

using kardo::db::Query;
namespace ui = kardo::ui;
using namespace kardo::apuracao::controles;

TF_ApuracaoIcmsIPIDetalhe* F_ApuracaoIcmsIPIDetalhe = nullptr;

namespace {

void corTexto(QWidget* w, const QColor& cor)
{
    ui::setEnabledTextColour(w, QPalette::Text, cor);
}

// Queries whose work comes later have no statement yet; only those with one are opened.
bool temSql(const Query* q) { return !q->sql().text().trimmed().isEmpty(); }

// A hidden tab is disabled too: this tab bar's arrow keys would still land on it. Only a change
// is passed on: a tab bar off screen forgets its pending relayout when told a visibility a tab
// already has.
void mostraAba(QTabWidget* abas, QWidget* aba, bool visivel)
{
    const int i = abas->indexOf(aba);
    if (abas->isTabVisible(i) != visivel) abas->setTabVisible(i, visivel);
    abas->setTabEnabled(i, visivel);
}

void defineParametro(Query* q, const QString& nome, const QVariant& valor)
{
    q->setParamIfPresent(nome, valor);
}

void reabre(Query* q)
{
    if (!temSql(q)) return;
    q->close();
    q->open();
}

QVariant valorDe(Query* q, const QString& campo)
{
    if (!q || !q->active() || (q->isEmpty() && q->state() != Query::State::Insert)) return {};
    const auto f = q->findField(campo);
    return f ? f->value() : QVariant();
}

// Connects the handler after the control's own writing of the choice into the row.
template <typename F>
void aoEscolher(ui::DBRadioGroup* r, QObject* contexto, F handler)
{
    if (auto* grupo = r->findChild<QButtonGroup*>())
        QObject::connect(grupo, &QButtonGroup::idClicked, contexto, ui::guarded([handler](int) { handler(); }));
}

}  // namespace

TF_ApuracaoIcmsIPIDetalhe::TF_ApuracaoIcmsIPIDetalhe(TF_ApuracaoIcmsIPI* owner)
    : TF_DetailGrid5(owner), lista_(owner), arquivos_(std::make_unique<TGeracaoArquivos>(*this))
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPIDetalhe"));
    setWindowTitle(QStringLiteral("Apuração ICMS e IPI - Detalhe"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    montaCabecalho();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    bodyLayout()->addWidget(PageControl1, 1);
    montaParametros();
    montaNotas(true);
    montaNotas(false);
    montaApuracaoParcial();
    montaFechamento();
    montaResumos();
    liga();

    FirstTabField = dtpDataInicial;
    resize(1200, 760);
    F_ApuracaoIcmsIPIDetalheApuracaoParcial = new TF_ApuracaoIcmsIPIDetalheApuracaoParcial(
        this, TApuracaoPrincipal{MainTable, lista_->QryEmpresa, lista_->DS_MainTable, Q_ApuracaoParcial,
                                 Upd_ApuracaoParcial, DS_ApuracaoParcial, [this] { Grava(); },
                                 [this] { return !somenteLeitura() && !NO_Update; },
                                 [this] { return btnReabrir->text() == QLatin1String("Fechar"); },
                                 [this] { btnApurarClick(); }});
}

TF_ApuracaoIcmsIPIDetalhe::~TF_ApuracaoIcmsIPIDetalhe()
{
    delete F_ApuracaoIcmsIPIDetalheApuracaoParcial;
    for (kardo::db::UpdateSql* u : {Upd_NotasSaida, Upd_NotasEntrada, Upd_ApuracaoParcial, upd_ResumoST,
                                    upd_ResumoDIFAL, upd_ResumoFCP, upd_ResumoFundersul})
        delete u;
    if (F_ApuracaoIcmsIPIDetalhe == this) F_ApuracaoIcmsIPIDetalhe = nullptr;
}

// -- Connections

void TF_ApuracaoIcmsIPIDetalhe::liga()
{
    auto clique = [this](QAbstractButton* b, auto handler) {
        connect(b, &QAbstractButton::clicked, this, ui::guarded([this, handler](bool) { (this->*handler)(); }));
    };
    connect(PageControl1, &QTabWidget::currentChanged, this, ui::guarded([this](int i) { PageControl1Change(i); }));
    dtpDataInicial->installEventFilter(this);
    TabSheet4->installEventFilter(this);
    setOnExit(dtpDataInicial, [this](QWidget*) { dtpDataInicialExit(); });
    setOnExit(ddeDataVencimentoIcms, [this](QWidget*) { dtpDataInicialExit(); });
    setOnExit(edtEscritorioContabilidade, [this](QWidget*) { edtEscritorioContabilidadeExit(); });
    setOnExit(DBEdt_HistoricoDevolucaoSaida, [this](QWidget*) { DBEdt_HistoricoDevolucaoSaidaExit(); });
    setOnExit(DBDateEdit1, [this](QWidget*) { DBDateEdit1Exit(); });
    setOnExit(DBDateEdit2, [this](QWidget*) { DBDateEdit1Exit(); });
    edtEscritorioContabilidade->installEventFilter(this);
    DBEdt_HistoricoDevolucaoSaida->installEventFilter(this);

    clique(b_entidade, &TF_ApuracaoIcmsIPIDetalhe::b_entidadeClick);
    clique(chkGeraBlocoK, &TF_ApuracaoIcmsIPIDetalhe::chkGeraBlocoKClick);
    aoEscolher(rdgBlocoKCompleto, this, [this] { rdgBlocoKCompletoClick(); });
    aoEscolher(rgpAtividade, this, [this] { rgpAtividadeClick(); });
    clique(CK_DevolucaoSaidaCredito_e110, &TF_ApuracaoIcmsIPIDetalhe::CK_DevolucaoSaidaCredito_e110Click);
    clique(CK_DevolucaoSaidaDebito_e110, &TF_ApuracaoIcmsIPIDetalhe::CK_DevolucaoSaidaDebito_e110Click);
    clique(SpB_HistoricoDevolucaoSaida, &TF_ApuracaoIcmsIPIDetalhe::SpB_HistoricoDevolucaoSaidaClick);
    clique(BTN_Informacao, &TF_ApuracaoIcmsIPIDetalhe::BTN_InformacaoClick);

    clique(btnExportaExcel, &TF_ApuracaoIcmsIPIDetalhe::btnExportaExcelClick);
    clique(SpeedButton1, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton1Click);
    clique(SpeedButton2, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton2Click);
    clique(SpeedButton6, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton6Click);
    clique(SpeedButton7, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton7Click);
    clique(SpeedButton8, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton8Click);
    clique(SpeedButton3, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton3Click);
    clique(SpeedButton4, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton4Click);
    clique(SpeedButton5, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton5Click);
    connect(b_SelecionarTodosEtqOV, &QAbstractButton::clicked, this, ui::guarded([this](bool) { MarcaItensGrade(0, QStringLiteral("S")); }));
    connect(b_DesmarcarTodosEtqOv, &QAbstractButton::clicked, this, ui::guarded([this](bool) { MarcaItensGrade(1, QStringLiteral("S")); }));
    connect(b_InverterSelecaoEtqOV, &QAbstractButton::clicked, this, ui::guarded([this](bool) { MarcaItensGrade(2, QStringLiteral("S")); }));
    clique(SpdB_CreditoPresumido_Debito, &TF_ApuracaoIcmsIPIDetalhe::SpdB_CreditoPresumido_DebitoClick);
    clique(SpdB_CreditoPresumido_Credito, &TF_ApuracaoIcmsIPIDetalhe::SpdB_CreditoPresumido_CreditoClick);

    clique(B_IncluiApuracaoParcial, &TF_ApuracaoIcmsIPIDetalhe::B_IncluiApuracaoParcialClick);
    clique(B_ModificaApuracaoParcial, &TF_ApuracaoIcmsIPIDetalhe::B_ModificaApuracaoParcialClick);
    clique(B_ExcluiApuracaoParcial, &TF_ApuracaoIcmsIPIDetalhe::B_ExcluiApuracaoParcialClick);
    connect(Adiciona1, &QAction::triggered, this, ui::guarded([this](bool) { B_IncluiApuracaoParcialClick(); }));
    connect(Modifica1, &QAction::triggered, this, ui::guarded([this](bool) { B_ModificaApuracaoParcialClick(); }));
    connect(Exclui1, &QAction::triggered, this, ui::guarded([this](bool) { B_ExcluiApuracaoParcialClick(); }));
    connect(cxGridApuracaoParcial, &ui::DataGrid::dblClick, B_ModificaApuracaoParcial, &QAbstractButton::click);

    clique(btnApurar, &TF_ApuracaoIcmsIPIDetalhe::btnApurarClick);
    clique(btnReabrir, &TF_ApuracaoIcmsIPIDetalhe::btnReabrirClick);
    clique(btnImprimirApuracao, &TF_ApuracaoIcmsIPIDetalhe::btnImprimirApuracaoClick);
    clique(btnVisualizarDocInconsistencias, &TF_ApuracaoIcmsIPIDetalhe::btnVisualizarDocInconsistenciasClick);
    clique(SpeedButton10, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton10Click);
    clique(SpeedButton12, &TF_ApuracaoIcmsIPIDetalhe::SpeedButton12Click);
    clique(b_GerarArquivoGIA, &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIAClick);
    clique(b_GerarArquivoDMA, &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDMAClick);
    clique(b_GerarArquivoDIME, &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIMEClick);
    clique(b_GerarArquivoPGVAT, &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoPGVATClick);
    clique(b_GerarArquivoDIEF, &TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIEFClick);
    const std::pair<ui::SpeedButton*, const char*> caminhos[] = {
        {b_diretorioEFD, "EFD"},   {b_diretorioSintegra, "SINTEGRA"}, {b_diretorioGIA, "GIA"},  {b_diretorioDMA, "DMA"},
        {b_diretorioDIME, "DIME"}, {b_diretorioPGVAT, "PGVAT"},       {b_DiretorioDIEF, "DIEF"},
    };
    for (const auto& [b, tipo] : caminhos) {
        const QString t = QLatin1String(tipo);
        connect(b, &QAbstractButton::clicked, this, ui::guarded([this, t](bool) { arquivos_->EscolheCaminho(t); }));
    }
}

// -- Helpers

kardo::db::Query& TF_ApuracaoIcmsIPIDetalhe::empresa() const { return *lista_->QryEmpresa; }

bool TF_ApuracaoIcmsIPIDetalhe::editando() const { return editandoQuery(MainTable); }

int TF_ApuracaoIcmsIPIDetalhe::idApuracao() const
{
    return int(valorDe(MainTable, QStringLiteral("ID_APURACAO_ICMS")).toLongLong());
}

// Read-only mode (no update permission) disabled every speed button and menu item; nothing
// here gives one of them back while it lasts.
bool TF_ApuracaoIcmsIPIDetalhe::somenteLeitura() const { return readOnlyModeApplied(); }

void TF_ApuracaoIcmsIPIDetalhe::habilita(QWidget* w, bool on) { w->setEnabled(on && !somenteLeitura()); }

void TF_ApuracaoIcmsIPIDetalhe::habilita(QAction* a, bool on) { a->setEnabled(on && !somenteLeitura()); }

namespace {

// Writes a field of the row being edited; a row that cannot be edited is left alone.
void gravaCampo(Query* tabela, ui::DataSource* fonte, const QString& campo, const QVariant& valor)
{
    if (!tabela || !tabela->active()) return;
    if (!editandoQuery(tabela) && !(fonte && fonte->beginEdit())) return;
    tabela->fieldByName(campo).setValue(valor);
}

}  // namespace

// The history field of the returns follows the C197 switch and both returns switches.
void TF_ApuracaoIcmsIPIDetalhe::cadeiaParametros()
{
    const bool ativo = CK_GeraRegistro_c197->isEnabled() && CK_DevolucaoSaidaDebito_e110->isChecked()
                       && CK_DevolucaoSaidaCredito_e110->isChecked();
    DBEdt_HistoricoDevolucaoSaida->setEnabled(ativo);
    lblHistoricoDevolucaoSaida->setEnabled(ativo);
    habilita(SpB_HistoricoDevolucaoSaida, ativo);
    corFundo(DBEdt_HistoricoDevolucaoSaida, ativo ? clWindow : clScrollBar);
}

void TF_ApuracaoIcmsIPIDetalhe::exportaGrade(Query* q, ui::DataGrid* grade)
{
    if (temLinha(q)) kardo::ExportaGridExcel(*grade);
}

// -- Operations

bool TF_ApuracaoIcmsIPIDetalhe::ApuracaoFechada(int idApuracao)
{
    // A row not stored yet is open.
    return kardo::apuracao::ApuracaoAberta(idApuracao);
}

QString TF_ApuracaoIcmsIPIDetalhe::ReabrirOuFechar(int /*idApuracao*/)
{
    Query q(QStringLiteral("Data_Base"));
    q.sql().setLines({
        QStringLiteral("SELECT APURACAO_ICMS.DATA_FECHAMENTO"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS APURACAO_ICMS"),
        QStringLiteral(" WHERE APURACAO_ICMS.ID_APURACAO_ICMS = :ID_APURACAO_ICMS"),
    });
    q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao());
    q.open();
    if (!q.isEmpty() && !q.fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull()) return QStringLiteral("Reabrir");
    return QStringLiteral("Fechar");
}

QString TF_ApuracaoIcmsIPIDetalhe::ObterNomeEntidade(int idEntidade)
{
    Query q(QStringLiteral("Data_Base"));
    q.sql().setLines({
        QStringLiteral("SELECT ENTIDADE.NOME"),
        QStringLiteral("  FROM KARDO_VEN.ENTIDADE ENTIDADE"),
        QStringLiteral(" WHERE ENTIDADE.ID_ENTIDADE = :ID_ENTIDADE"),
    });
    q.paramByName(QStringLiteral("ID_ENTIDADE")).setAsInteger(idEntidade);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("NOME")).asString();
}

void TF_ApuracaoIcmsIPIDetalhe::CarregaTela()
{
    // 1. The period starts on the first day of its month.
    if (!dtpDataInicial->isEmpty()) dtpDataInicial->setValue(kardo::PrimeiroDiaMes(dtpDataInicial->value()));

    // 2.
    reabre(Q_EFDClassificacaoEstabelecimento);

    // 3. Block K is compulsory from the company's start date on.
    const QDate vigencia = comoData(valorDe(&empresa(), QStringLiteral("DATA_VIGENCIA_BLOCO_K")));
    const QDate inicio = dtpDataInicial->value();
    // The row takes what the box shows when it is saved.
    if (vigencia.isValid() && inicio.isValid() && vigencia <= inicio) {
        chkGeraBlocoK->setChecked(true);
        chkGeraBlocoK->setEnabled(false);
    } else {
        // A closed period's switch stays as it was closed.
        chkGeraBlocoK->setEnabled(ApuracaoFechada(idApuracao()));
        if (MainTable && MainTable->state() == Query::State::Insert) chkGeraBlocoK->setChecked(false);
    }

    // 4.
    QApplication::processEvents();
    repaint();
    QApplication::processEvents();

    // 5. Invoice items and their totals of the period, for the row's company.
    const QVariant codigoEmpresa = valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA"));
    const QVariant dataInicial = dtpDataInicial->value();
    const QVariant dataFinal = dtpDataFinal->value();
    for (kardo::apuracao::TNotasApuracao* n : {NotasSaidas, NotasEntradas}) n->Abre(codigoEmpresa, dataInicial, dataFinal);
    for (Query* q : {Q_ResumoSaidaCFOP, Q_ResumoSaidaUF, Q_ResumoEntradaCFOP, Q_ResumoEntradaUF}) {
        if (!temSql(q)) continue;
        q->close();
        defineParametro(q, QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
        defineParametro(q, QStringLiteral("DATA_INICIAL"), dataInicial);
        defineParametro(q, QStringLiteral("DATA_FINAL"), dataFinal);
        q->open();
    }

    // 6. Summaries of the further taxes.
    for (Query* q : {Q_ResumoIcmsST, Q_ResumoDIFAL, Q_ResumoFCP, Q_ResumoFundersul}) {
        if (!temSql(q)) continue;
        reabre(q);
    }
    editaResumos();
    if (temSql(Q_ResumoFundeinfra)) {
        Q_ResumoFundeinfra->close();
        defineParametro(Q_ResumoFundeinfra, QStringLiteral("ID_APURACAO_ICMS"), idApuracao());
        defineParametro(Q_ResumoFundeinfra, QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
        defineParametro(Q_ResumoFundeinfra, QStringLiteral("DATA_INICIAL"), dataInicial);
        defineParametro(Q_ResumoFundeinfra, QStringLiteral("DATA_FINAL"), dataFinal);
        Q_ResumoFundeinfra->open();
    }
    reabre(Q_TabelaObrigacaoIcms);

    // 7.
    const int id = idApuracao();
    if (id == 0) return;
    const bool aberta = ApuracaoFechada(id);
    habilita(btnApurar, aberta);
    btnReabrir->setText(ReabrirOuFechar(id));
    for (QWidget* b : std::initializer_list<QWidget*>{B_IncluiApuracaoParcial, B_ModificaApuracaoParcial,
                                                      B_ExcluiApuracaoParcial})
        habilita(b, aberta);
    for (QAction* a : {Adiciona1, Modifica1, Exclui1}) habilita(a, aberta);

    if (MainTable->state() == Query::State::Insert)
        kardo::apuracao::AbreResumoApuracao(*QryResumo, dataInicial, dataFinal, 0, 0);
    else
        reabreResumoApuracao();
    if (temSql(Q_ApuracaoParcial)) {
        Q_ApuracaoParcial->close();
        defineParametro(Q_ApuracaoParcial, QStringLiteral("id_apuracao_icms_principal"), id);
        Q_ApuracaoParcial->open();
    }

    const bool semFechamento = nulo(valorDe(MainTable, QStringLiteral("DATA_FECHAMENTO")));
    auto aPagar = [&](Query* q, const char* campo) {
        return semFechamento && kardo::toCents(valorDe(q, QLatin1String(campo))) > 0;
    };
    const struct {
        QFrame* painel;
        Query* resumo;
        const char* tipo;
        const char* campo;
    } paineis[] = {
        {Panel12, QryResumo, "ICMS", "IMPOSTO_RECOLHER_ICMS"},
        {Panel23, Q_ResumoIcmsST, "ST", "IMPOSTO_RECOLHER_ICMS"},
        {Panel179, Q_ResumoDIFAL, "DIFAL", "IMPOSTO_RECOLHER_DIFAL"},
        {pnlFCP, Q_ResumoFCP, "FCP", "IMPOSTO_RECOLHER_DIFAL"},
    };
    for (const auto& p : paineis) p.painel->setEnabled(temLinha(p.resumo));
    for (const auto& p : paineis)
        if (p.painel->isEnabled()) AtivaDesativaCampos(QLatin1String(p.tipo), aPagar(p.resumo, p.campo));
    AtivaDesativaCampos(QStringLiteral("PARAMETROS"), btnReabrir->text() == QLatin1String("Fechar"));
    QApplication::processEvents();
    repaint();
    QApplication::processEvents();
}

void TF_ApuracaoIcmsIPIDetalhe::AtivaDesativaCampos(const QString& Tipo, bool ativa)
{
    const QString tipo = Tipo.toUpper();
    const bool imposto = tipo == QLatin1String("ST") || tipo == QLatin1String("ICMS") || tipo == QLatin1String("DIFAL")
                         || tipo == QLatin1String("FCP") || tipo == QLatin1String("FUNDERSUL");
    QColor cor;
    if (ativa) {
        cor = imposto ? QColor(Qt::black) : clWindow;
        const bool semFechamento = nulo(valorDe(MainTable, QStringLiteral("DATA_FECHAMENTO")));
        for (QWidget* w : std::initializer_list<QWidget*>{
                 rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms, rcbCodigoObrigacaoSt,
                 dbeCodigoReceitaSt, ddeDataVencimentoST, cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL,
                 edtDataVencimentoDIFAL, cmbCodigoObrigadoFCP, edtCodigoReceitaFCP, edtDataVencimentoFCP,
                 RxDBComboBox1, DBEdit1, DBDateEdit1}) {
            w->setEnabled(true);
            corTexto(w, semFechamento ? QColor(Qt::black) : cor);
        }
    } else {
        cor = clScrollBar;
    }

    if (!imposto) {
        for (ui::DBEdit* e : {DBEdt_NomeContador, DBEdt_CpfContador, DBEdt_CrcContador, edtEscritorioContabilidade}) {
            e->setReadOnly(!ativa);
            corFundo(e, cor);
        }
        habilita(b_entidade, ativa);
        rgpAtividade->setEnabled(ativa);
        cmbClassificacaoEstabelecimento->setEnabled(ativa);
        corFundo(cmbClassificacaoEstabelecimento, cor);
    }

    // The FUNDERSUL panel stays usable after the close.
    const bool aberta = ApuracaoFechada(idApuracao());
    for (QFrame* p : {Panel12, Panel23, Panel179, pnlFCP}) p->setEnabled(aberta);
    Panel263->setEnabled(true);
    // But the payment fields of a closed period cannot change any more.
    for (QWidget* w : std::initializer_list<QWidget*>{
             rcbCodigoObrigacaoIcms, dbeCodigoReceita, ddeDataVencimentoIcms, rcbCodigoObrigacaoSt, dbeCodigoReceitaSt,
             ddeDataVencimentoST, cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL, edtDataVencimentoDIFAL,
             cmbCodigoObrigadoFCP, edtCodigoReceitaFCP, edtDataVencimentoFCP, RxDBComboBox1, DBEdit1, DBDateEdit1,
             DBDateEdit2})
        w->setEnabled(aberta);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaListTabelaObrigacao(ui::DBComboBox* comBo)
{
    PreencheObrigacoes(comBo, *Q_TabelaObrigacaoIcms);
}

void TF_ApuracaoIcmsIPIDetalhe::ExcluiRegistro(Query& Table, bool Pergunta, int Retorno)
{
    if (!ConfirmaExclusao(Pergunta, Retorno)) return;
    MainTable = &Table;
    if (Table.state() == Query::State::Browse && !Table.fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull())
        throw kardo::Error(QStringLiteral("Operação não permitida! %s O Regsitro de Apuração está fechado.")
                               .replace(QLatin1String("%s"), QLatin1String("\r")));
    // The base removes the row in its transaction: the list's before-delete cascade runs
    // there, and any failure rolls everything back and brings the row back.
    TF_DetailGrid5::ExcluiRegistro(Table, false, mrYes);
}

// -- Handlers

void TF_ApuracaoIcmsIPIDetalhe::FormShow()
{
    // 1.
    TF_DetailGrid5::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    PageControl1->setCurrentIndex(0);
    PgcArquivos->setCurrentWidget(tbsEFD);
    PgcDebitos->setCurrentIndex(0);
    PgcCreditos->setCurrentIndex(0);

    // 2. PGVAT and DIEF keep their paths.
    for (QLineEdit* e : {EdtSalvarEmEFD, EdtSalvarEmGIA, EdtSalvarEmSintegra, EdtSalvarEmDIME, EdtSalvarEmDma}) e->clear();

    // 3.
    NewDataInicial = valorDe(MainTable, QStringLiteral("DATA_INICIAL")).isValid()
                         ? MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).asString()
                         : QString();
    OldDataInicial = NewDataInicial;

    // 4.
    const bool reabrir = ReabrirOuFechar(idApuracao()) == QLatin1String("Reabrir");
    dtpDataInicial->setReadOnly(reabrir);
    corFundo(dtpDataInicial, reabrir ? clScrollBar : clWindow);

    // 5.
    dtpDataInicial->setValue(comoData(valorDe(MainTable, QStringLiteral("DATA_INICIAL"))));
    dtpDataFinal->setValue(comoData(valorDe(MainTable, QStringLiteral("DATA_FINAL"))));
    CarregaTela();

    // 6.
    rgpAtividade->setEnabled(nulo(valorDe(MainTable, QStringLiteral("DATA_FECHAMENTO"))));
    dtpDataInicial->setFocus();

    // 7. The state returns of Santa Catarina and Bahia.
    const QString uf = valorDe(&empresa(), QStringLiteral("UF")).toString().trimmed();
    for (const auto& [aba, visivel] : {std::pair<QWidget*, bool>{tbsDIME, uf == QLatin1String("SC")},
                                       std::pair<QWidget*, bool>{tbsDMA, uf == QLatin1String("BA")}})
        mostraAba(PgcArquivos, aba, visivel);

    // 8.
    const bool aberta = ApuracaoFechada(idApuracao());
    habilita(B_IncluiApuracaoParcial, aberta);
    habilita(B_ExcluiApuracaoParcial, aberta);
    habilita(Adiciona1, aberta);
    habilita(Exclui1, aberta);
    for (QWidget* w : std::initializer_list<QWidget*>{chkRegistro1400, rdgRegistro1100, chkConsideracao1105_1110})
        w->setEnabled(aberta);

    // 9.
    CK_GeraRegistro_c197->setEnabled(chkConsideracao1105_1110->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{CK_SaidaCreditoRegistro_e110, CK_SaidaRegistro_e111,
                                                      CK_DevolucaoSaidaDebito_e110, CK_DevolucaoSaidaCredito_e110,
                                                      CK_DevolucaoSaida_e111})
        w->setEnabled(CK_GeraRegistro_c197->isEnabled());
    cadeiaParametros();

    // 10. Null counts as not allowed; a closed period's end date never changes.
    const bool alteraPeriodo = kardo::ValorConfiguracao(QStringLiteral("PERMITE_ALT_PERIODO_APURACAO")).toInt() == 1
                               && aberta;
    dtpDataFinal->setReadOnly(!alteraPeriodo);
    corFundo(dtpDataFinal, alteraPeriodo ? clWindow : clScrollBar);

    // 11.
    chkGeraBlocoKClick();
    if (chkGeraBlocoK->isChecked()) rdgBlocoKCompletoClick();
    rgpAtividadeClick();

    // 12. The run shows them.
    pnlPeriodoInconsistencia->hide();
    btnVisualizarDocInconsistencias->hide();

    // 13.
    GpB_ApuracaoConsolidada->setVisible(valorDe(&empresa(), QStringLiteral("QTDE_CGC")).toLongLong() > 1);
}

void TF_ApuracaoIcmsIPIDetalhe::FormClose(bool& CanClose)
{
    TF_DetailGrid5::FormClose(CanClose);
    if (!CanClose) return;
    Q_NotaSaidaICMS->close();
    Q_NotaEntradaICMS->close();
}

void TF_ApuracaoIcmsIPIDetalhe::B_NovoClick()
{
    TF_DetailGrid5::B_NovoClick();
    gravaCampo(MainTable, lista_->DS_MainTable, QStringLiteral("ID_ENTIDADE_ESCRITORIO"), QVariant());
    gravaCampo(MainTable, lista_->DS_MainTable, QStringLiteral("ATIVIDADE_PREPONDERANTE"), QVariant());
    // The server's month, not the period the list proposes; the save refuses a taken month.
    const QDate hoje = kardo::DataHoraServidor().date();
    dtpDataInicial->setValue(kardo::PrimeiroDiaMes(hoje));
    dtpDataFinal->setValue(kardo::UltimoDiaMes(hoje));
}

void TF_ApuracaoIcmsIPIDetalhe::B_GravaClick()
{
    if (idApuracao() != 0 && !ApuracaoFechada(idApuracao()))
        throw kardo::Error(kardo::apuracao::MensagemApuracaoFechada());
    for (Query* q : {Q_NotaSaidaICMS, Q_NotaEntradaICMS})
        if (editandoQuery(q)) {
            q->post();
            q->edit();
        }
    TF_DetailGrid5::B_GravaClick();
}

void TF_ApuracaoIcmsIPIDetalhe::PageControl1Change(int index)
{
    PgcDebitos->setCurrentIndex(0);
    PgcCreditos->setCurrentIndex(0);
    QWidget* aba = PageControl1->widget(index);
    if (aba == TabSheet4) {
        if (btnReabrir->isEnabled() && btnReabrir->isVisible()) btnReabrir->setFocus();
        if (!vazio(valorDe(MainTable, QStringLiteral("DATA_APURACAO")))) AtualizaAvisoInconsistencia();
        for (Query* q : {Q_NotaSaidaICMS, Q_NotaEntradaICMS})
            if (editandoQuery(q)) {
                q->post();
                q->edit();
            }
    } else if (aba == TabSheet2 || aba == TabSheet3) {
        const bool livre = vazio(valorDe(MainTable, QStringLiteral("USUARIO_FECHAMENTO")));
        (aba == TabSheet2 ? NotasSaidas : NotasEntradas)->LiberaCodigos(livre);
        habilita(aba == TabSheet2 ? SpdB_CreditoPresumido_Debito : SpdB_CreditoPresumido_Credito, livre);
    } else if (aba == TabApuracaoParcial && temSql(Q_ApuracaoParcial)) {
        Q_ApuracaoParcial->close();
        defineParametro(Q_ApuracaoParcial, QStringLiteral("id_apuracao_icms_principal"), idApuracao());
        Q_ApuracaoParcial->open();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialEnter()
{
    OldDataInicial = MainTable ? MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).asString() : QString();
}

void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialExit()
{
    if (!MainTable || !MainTable->active()) return;
    OldDataInicial = MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).asString();
    if (dtpDataInicial->isEmpty()) return;
    if (kardo::ValorConfiguracao(QStringLiteral("PERMITE_ALT_PERIODO_APURACAO")).toInt() == 0)
        dtpDataFinal->setValue(kardo::UltimoDiaMes(dtpDataInicial->value()));
    if (OldDataInicial != NewDataInicial || MainTable->state() == Query::State::Insert) CarregaTela();
    // The layout in force and what it shows follow the new start at once.
    lista_->AtualizaVersaoEFD();
    rgpAtividadeClick();
}

void TF_ApuracaoIcmsIPIDetalhe::b_entidadeClick()
{
    edtEscritorioContabilidade->setFocus();
    const QVariant entidade = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT ENTIDADE.ID_ENTIDADE AS \"ID Entidade\",\n"
                       "       ENTIDADE.CODIGO_ENTIDADE AS \"Código Entidade\",\n"
                       "       ENTIDADE.NOME AS \"Razão Social\",\n"
                       "       ENTIDADE.NOME_FANTASIA AS \"Nome Fantasia\"\n"
                       "  FROM KARDO_VEN.ENTIDADE ENTIDADE"),
        1, 3, 3, kardo::pgWordSearch, QString());
    if (nulo(entidade)) return;
    gravaCampo(MainTable, lista_->DS_MainTable, QStringLiteral("ID_ENTIDADE_ESCRITORIO"), entidade);
    gravaCampo(MainTable, lista_->DS_MainTable, QStringLiteral("NOME"), ObterNomeEntidade(int(entidade.toLongLong())));
}

void TF_ApuracaoIcmsIPIDetalhe::edtEscritorioContabilidadeExit()
{
    const QString texto = edtEscritorioContabilidade->text().trimmed();
    if (texto.isEmpty()) return;
    bool ok = false;
    const int id = texto.toInt(&ok);
    if (!ok) throw kardo::Error(QStringLiteral("'%1' não é um código válido. Informe somente números.").arg(texto));
    gravaCampo(MainTable, lista_->DS_MainTable, QStringLiteral("NOME"), ObterNomeEntidade(id));
}

bool TF_ApuracaoIcmsIPIDetalhe::edtEscritorioContabilidadeKeyDown(QKeyEvent* key)
{
    if (key->key() != Qt::Key_F3) return false;
    b_entidade->click();
    return true;
}

void TF_ApuracaoIcmsIPIDetalhe::rgpAtividadeClick()
{
    // The establishment classification exists only in layout 014, for industry.
    const QVariant atividade = valorDe(MainTable, QStringLiteral("ATIVIDADE_PREPONDERANTE"));
    const QString versao = valorDe(MainTable, QStringLiteral("VERSAO_EFD")).toString();
    pnlClassificacaoEstabelecimento->setVisible(!nulo(atividade) && atividade.toInt() == 0
                                                && versao == QLatin1String("014"));
}

void TF_ApuracaoIcmsIPIDetalhe::chkGeraBlocoKClick()
{
    habilita(BTN_Informacao, true);
    const bool ativo = chkGeraBlocoK->isChecked() && ApuracaoFechada(idApuracao());
    gbBlocoK->setEnabled(ativo);
    rdgBlocoKCompleto->setEnabled(ativo);
    rdgTipoDocBlocoK->setEnabled(ativo);
}

void TF_ApuracaoIcmsIPIDetalhe::rdgBlocoKCompletoClick()
{
    habilita(BTN_Informacao, true);
    const QVariant opcao = valorDe(MainTable, QStringLiteral("BLOCO_K_COMPLETO"));
    const bool apenasSaldos = !nulo(opcao) && opcao.toInt() == 1;
    rdgTipoDocBlocoK->setEnabled(!apenasSaldos && ApuracaoFechada(idApuracao()));
}

void TF_ApuracaoIcmsIPIDetalhe::CK_DevolucaoSaidaCredito_e110Click()
{
    cadeiaParametros();
    if (!DBEdt_HistoricoDevolucaoSaida->isEnabled() && editando()
        && !vazio(valorDe(MainTable, QStringLiteral("ID_HISTORICO_ICMS")))) {
        MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ICMS")).clear();
        MainTable->fieldByName(QStringLiteral("DESCRICAO_HISTORICO_ICMS")).clear();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::CK_DevolucaoSaidaDebito_e110Click()
{
    // Both returns adjustments go together; the other box is ticked before the history
    // field's state is worked out, so that it ends up enabled.
    if (CK_DevolucaoSaidaDebito_e110->isChecked() && editando())
        MainTable->fieldByName(QStringLiteral("DEVOLUCAO_SAIDA_DEBITO_E110")).setValue(1);
    CK_DevolucaoSaidaCredito_e110Click();
}

void TF_ApuracaoIcmsIPIDetalhe::SpB_HistoricoDevolucaoSaidaClick()
{
    DBEdt_HistoricoDevolucaoSaida->setFocus();
    const QVariant historico = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT HISTORICO_ICMS.ID_HISTORICO_ICMS AS \"Código Histórico\",\n"
                       "       HISTORICO_ICMS.DESCRICAO AS \"Descrição\",\n"
                       "       HISTORICO_ICMS.CODIGO_SUBITEM AS \"Código SubItem\",\n"
                       "       CASE HISTORICO_ICMS.TIPO WHEN 'E' THEN 'Dedução' WHEN 'D' THEN 'Débito' ELSE 'Crédito' END AS \"Tipo\",\n"
                       "       CASE WHEN coalesce(HISTORICO_ICMS.ESTORNO, 0) = 1 THEN 'Sim' ELSE 'Não' END AS \"Estorno\",\n"
                       "       HISTORICO_ICMS.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Fundamentação Legal\"\n"
                       "  FROM KARDO_FIS.HISTORICO_ICMS HISTORICO_ICMS\n"
                       " WHERE coalesce(HISTORICO_ICMS.ESTORNO, 0) = 0\n"
                       "   AND HISTORICO_ICMS.TIPO = 'D'\n"
                       " ORDER BY HISTORICO_ICMS.DESCRICAO"),
        1, 2, 1, kardo::pgWordSearch, QString());
    if (nulo(historico)) return;
    gravaCampo(MainTable, lista_->DS_MainTable, QStringLiteral("ID_HISTORICO_ICMS"), historico);
    DBEdt_HistoricoDevolucaoSaidaExit();
}

void TF_ApuracaoIcmsIPIDetalhe::DBEdt_HistoricoDevolucaoSaidaExit()
{
    auto limpaDescricao = [this] {
        gravaCampo(MainTable, lista_->DS_MainTable, QStringLiteral("DESCRICAO_HISTORICO_ICMS"), QVariant());
    };
    const QString codigo = DBEdt_HistoricoDevolucaoSaida->text().trimmed();
    if (codigo.isEmpty()) {
        limpaDescricao();
        return;
    }
    auto recusa = [&](const QString& mensagem) {
        limpaDescricao();
        ui::MessageDlg(mensagem, ui::MsgType::Warning, ui::Ok);
        DBEdt_HistoricoDevolucaoSaida->setFocus();
        kardo::abortSilently();
    };
    QString descricao;
    const QString recusado = TF_ApuracaoIcmsIPI::RecusaHistoricoDevolucao(codigo, descricao);
    if (!recusado.isEmpty()) recusa(recusado);
    gravaCampo(MainTable, lista_->DS_MainTable, QStringLiteral("DESCRICAO_HISTORICO_ICMS"), descricao);
}

bool TF_ApuracaoIcmsIPIDetalhe::DBEdt_HistoricoDevolucaoSaidaKeyDown(QKeyEvent* key)
{
    if (key->key() != Qt::Key_F3) return false;
    SpB_HistoricoDevolucaoSaida->click();
    return true;
}

void TF_ApuracaoIcmsIPIDetalhe::BTN_InformacaoClick()
{
    F_ApuracaoIcmsIPIDetalheBlocoK = new TF_ApuracaoIcmsIPIDetalheBlocoK(this);
    // Freed also when showing fails.
    struct Libera {
        ~Libera()
        {
            delete F_ApuracaoIcmsIPIDetalheBlocoK;
            F_ApuracaoIcmsIPIDetalheBlocoK = nullptr;
        }
    } libera;
    F_ApuracaoIcmsIPIDetalheBlocoK->ShowModal();
}

void TF_ApuracaoIcmsIPIDetalhe::btnExportaExcelClick() { exportaGrade(Q_NotaSaidaICMS, cxGrid1DBBandedTableView1); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton2Click() { exportaGrade(Q_ResumoSaidaUF, cxGridResumoSaidaUF); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton1Click() { exportaGrade(Q_ResumoSaidaCFOP, cxGridResumoSaidaCFOP); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton6Click() { exportaGrade(Q_NotaEntradaICMS, cxGridDBBandedTableView1); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton7Click() { exportaGrade(Q_ResumoEntradaUF, cxGridResumoEntradaUF); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton8Click() { exportaGrade(Q_ResumoEntradaCFOP, cxGridResumoEntradaCFOP); }

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton3Click() { MarcaItensGrade(0, QStringLiteral("E")); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton4Click() { MarcaItensGrade(1, QStringLiteral("E")); }
void TF_ApuracaoIcmsIPIDetalhe::SpeedButton5Click() { MarcaItensGrade(2, QStringLiteral("E")); }

void TF_ApuracaoIcmsIPIDetalhe::rcbCodigoObrigacaoStDropDown() { rcbCodigoObrigacaoSt->view()->setMinimumWidth(500); }
void TF_ApuracaoIcmsIPIDetalhe::cmbCodigoObrigadoDIFALDropDown() { cmbCodigoObrigadoDIFAL->view()->setMinimumWidth(500); }
void TF_ApuracaoIcmsIPIDetalhe::cmbCodigoObrigadoFCPDropDown() { cmbCodigoObrigadoFCP->view()->setMinimumWidth(500); }

void TF_ApuracaoIcmsIPIDetalhe::DBDateEdit1Exit()
{
    if (btnReabrir->text() != QLatin1String("Fechar") || !editandoQuery(Q_ResumoFundersul)) return;
    Q_ResumoFundersul->fieldByName(QStringLiteral("data_vencimento")).setValue(DBDateEdit1->value());
    Q_ResumoFundersul->post();
    Q_ResumoFundersul->edit();
}

void TF_ApuracaoIcmsIPIDetalhe::btnImprimirApuracaoClick()
{
    if (!QryResumo->active() || QryResumo->isEmpty()) return;
    auto livro = std::make_unique<TF_Apuracao_icms_ipi>(this);
    livro->DataInicial = MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime().date();
    livro->DataFinal = MainTable->fieldByName(QStringLiteral("DATA_FINAL")).asDateTime().date();
    livro->CodigoEmpresa = MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
    livro->CodigoApuracao = MainTable->fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger();
    ui::showModal(livro.get());
}

void TF_ApuracaoIcmsIPIDetalhe::btnVisualizarDocInconsistenciasClick()
{
    F_Documentos_Inconsistentes = new TF_Documentos_Inconsistentes(this);
    struct Libera {
        ~Libera()
        {
            delete F_Documentos_Inconsistentes;
            F_Documentos_Inconsistentes = nullptr;
        }
    } libera;
    ui::showModal(F_Documentos_Inconsistentes);
}

// The partial's run stamps the main row and runs steps of its own on it: what they wrote is read
// again once the partial window returns.
void TF_ApuracaoIcmsIPIDetalhe::B_IncluiApuracaoParcialClick()
{
    F_ApuracaoIcmsIPIDetalheApuracaoParcial->IncluiParcial();
    reabreResumoApuracao();
    reabreResumoFundeinfra();
}

void TF_ApuracaoIcmsIPIDetalhe::B_ModificaApuracaoParcialClick()
{
    F_ApuracaoIcmsIPIDetalheApuracaoParcial->ModificaParcial();
    reabreResumoApuracao();
    reabreResumoFundeinfra();
    Q_ApuracaoParcial->close();
    defineParametro(Q_ApuracaoParcial, QStringLiteral("id_apuracao_icms_principal"), idApuracao());
    Q_ApuracaoParcial->open();
}

void TF_ApuracaoIcmsIPIDetalhe::B_ExcluiApuracaoParcialClick()
{
    F_ApuracaoIcmsIPIDetalheApuracaoParcial->ExcluiParcial();
    reabreResumoApuracao();
}

void TF_ApuracaoIcmsIPIDetalhe::SpdB_CreditoPresumido_DebitoClick() { NotasSaidas->AlteraCreditoPresumido(); }

void TF_ApuracaoIcmsIPIDetalhe::SpdB_CreditoPresumido_CreditoClick() { NotasEntradas->AlteraCreditoPresumido(); }

void TF_ApuracaoIcmsIPIDetalhe::MarcaItensGrade(int modo, const QString& grade)
{
    (grade == kardo::apuracao::NotasSaida ? NotasSaidas : NotasEntradas)->MarcaItensGrade(modo);
}

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton10Click() { arquivos_->GeraEFD(); }

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton12Click() { arquivos_->GeraSintegra(); }

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIAClick() { arquivos_->GeraGIA(); }

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDMAClick() { arquivos_->GeraDMA(); }

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIMEClick() { arquivos_->GeraDIME(); }

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoPGVATClick() { arquivos_->GeraPGVAT(); }

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIEFClick() { arquivos_->GeraDIEF(); }

QLineEdit* TF_ApuracaoIcmsIPIDetalhe::campoCaminho(const QString& tipo) const
{
    const QString t = tipo.toUpper();
    if (t == QLatin1String("EFD")) return EdtSalvarEmEFD;
    if (t == QLatin1String("SINTEGRA")) return EdtSalvarEmSintegra;
    if (t == QLatin1String("GIA")) return EdtSalvarEmGIA;
    if (t == QLatin1String("DMA")) return EdtSalvarEmDma;
    if (t == QLatin1String("DIME")) return EdtSalvarEmDIME;
    if (t == QLatin1String("PGVAT")) return EdtSalvarEmPGVAT;
    return edtSalvarEmDIEF;
}

// -- Summaries

void TF_ApuracaoIcmsIPIDetalhe::montaResumos()
{
    namespace ap = kardo::apuracao;
    QryResumo->sql().setLines(ap::SqlResumoApuracao());
    QryResumo->afterOpen = [this](Query& q) { QryResumoAfterOpen(q); };

    Q_ResumoIcmsST->sql().setLines(ap::SqlResumoIcmsST());
    Q_ResumoIcmsST->beforeOpen = [this](Query& q) { Q_ResumoIcmsSTBeforeOpen(q); };
    Q_ResumoIcmsST->afterOpen = [this](Query& q) { Q_ResumoIcmsSTAfterOpen(q); };
    Q_ResumoIcmsST->beforePost = [this](Query& q) { Q_ResumoIcmsSTBeforePost(q); };

    Q_ResumoDIFAL->sql().setLines(ap::SqlResumoDIFAL());
    Q_ResumoDIFAL->beforeOpen = [this](Query& q) { Q_ResumoDIFALBeforeOpen(q); };
    Q_ResumoDIFAL->afterOpen = [this](Query& q) { Q_ResumoDIFALAfterOpen(q); };
    Q_ResumoDIFAL->beforePost = [this](Query& q) { Q_ResumoDIFALBeforePost(q); };

    Q_ResumoFCP->sql().setLines(ap::SqlResumoFCP());
    Q_ResumoFCP->beforeOpen = [this](Query& q) { Q_ResumoFCPBeforeOpen(q); };
    Q_ResumoFCP->afterOpen = [this](Query& q) { Q_ResumoFCPAfterOpen(q); };
    Q_ResumoFCP->beforePost = [this](Query& q) { Q_ResumoFCPBeforePost(q); };

    Q_ResumoFundersul->sql().setLines(ap::SqlResumoFundersul());
    upd_ResumoFundersul->modifySql().setText(ap::SqlVencimentoFundersul());
    Q_ResumoFundersul->beforeOpen = [this](Query& q) { Q_ResumoFundersulBeforeOpen(q); };
    Q_ResumoFundersul->afterOpen = [this](Query& q) { Q_ResumoFundersulAfterOpen(q); };
    Q_ResumoFundersul->beforePost = [this](Query& q) { Q_ResumoFundersulBeforePost(q); };
    Q_ResumoFundersul->afterPost = [this](Query& q) { Q_ResumoFundersulAfterPost(q); };

    Q_ResumoFundeinfra->sql().setLines(ap::SqlResumoFundeinfra());
    Q_ResumoFundeinfra->afterOpen = [this](Query& q) { Q_ResumoFundeinfraAfterOpen(q); };

    Q_DiferencialAliquota = new Query(QStringLiteral("Data_Base"), this);
    Q_DiferencialAliquota->setObjectName(QStringLiteral("Q_DiferencialAliquota"));
    Q_DiferencialAliquota->sql().setLines(ap::SqlDiferencialAliquota());
}

void TF_ApuracaoIcmsIPIDetalhe::formataValores(ui::DataSource* fonte)
{
    for (ui::DBEdit* e : findChildren<ui::DBEdit*>())
        if (e->dataSource() == fonte && e->objectName().startsWith(QLatin1String("dbe_")))
            static_cast<ValorEdit*>(e)->setFormato(QStringLiteral("#,0.00"));
}

void TF_ApuracaoIcmsIPIDetalhe::QryResumoAfterOpen(Query& /*DataSet*/) { formataValores(DS_QryResumo); }

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoIcmsSTBeforeOpen(Query& DataSet)
{
    DataSet.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(idApuracao());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoIcmsSTAfterOpen(Query& /*DataSet*/) { formataValores(DS_ResumoIcmsST); }

void TF_ApuracaoIcmsIPIDetalhe::recusaPagamento(int idApuracaoIcms)
{
    // Without update permission nothing is saved, and closing cancels the edit.
    if (somenteLeitura() || NO_Update) kardo::abortSilently();
    if (!ApuracaoFechada(idApuracaoIcms)) throw kardo::Error(kardo::apuracao::MensagemApuracaoFechada());
}

void TF_ApuracaoIcmsIPIDetalhe::recusaPagamento(Query& DataSet)
{
    recusaPagamento(int(DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger()));
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoIcmsSTBeforePost(Query& DataSet)
{
    recusaPagamento(DataSet);
    kardo::apuracao::GravaPagamentoIcmsST(DataSet);
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoDIFALBeforeOpen(Query& DataSet)
{
    DataSet.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(idApuracao());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoDIFALAfterOpen(Query& /*DataSet*/) { formataValores(DS_ResumoDIFAL); }

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoDIFALBeforePost(Query& DataSet)
{
    recusaPagamento(DataSet);
    kardo::apuracao::GravaPagamentoDIFAL(DataSet);
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFCPBeforeOpen(Query& DataSet)
{
    DataSet.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(idApuracao());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFCPAfterOpen(Query& /*DataSet*/) { formataValores(DS_ResumoFCP); }

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFCPBeforePost(Query& DataSet)
{
    recusaPagamento(DataSet);
    kardo::apuracao::GravaPagamentoDIFAL(DataSet);
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundersulBeforeOpen(Query& DataSet)
{
    DataSet.paramByName(QStringLiteral("id_apuracao_icms")).setAsInteger(idApuracao());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundersulAfterOpen(Query& /*DataSet*/) { formataValores(DS_ResumoFundersul); }

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundersulBeforePost(Query& DataSet)
{
    recusaPagamento(idApuracao());
    DataSet.fieldByName(QStringLiteral("DATA_VENCIMENTO")).setValue(DBDateEdit1->value());
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundersulAfterPost(Query& DataSet)
{
    DataSet.applyUpdates();
    DataSet.commitUpdates();
}

void TF_ApuracaoIcmsIPIDetalhe::Q_ResumoFundeinfraAfterOpen(Query& /*DataSet*/) { formataValores(DS_ResumoFundeinfra); }

void TF_ApuracaoIcmsIPIDetalhe::reabreResumoApuracao()
{
    kardo::apuracao::AbreResumoApuracao(*QryResumo, valorDe(MainTable, QStringLiteral("DATA_INICIAL")).toDate(),
                                        valorDe(MainTable, QStringLiteral("DATA_FINAL")).toDate(),
                                        valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")), idApuracao());
}

bool TF_ApuracaoIcmsIPIDetalhe::resumosEditaveis()
{
    return !somenteLeitura() && !NO_Update && ApuracaoFechada(idApuracao());
}

void TF_ApuracaoIcmsIPIDetalhe::editaResumos()
{
    if (!resumosEditaveis()) return;
    for (Query* q : {Q_ResumoIcmsST, Q_ResumoDIFAL, Q_ResumoFCP, Q_ResumoFundersul})
        if (temLinha(q) && !editandoQuery(q)) q->edit();
}

// What was typed into the payment fields of a state's panel is stored; a summary row as it was
// read is left in editing and sends nothing.
void TF_ApuracaoIcmsIPIDetalhe::postaResumos()
{
    std::vector<Query*> digitados;
    for (Query* q : {Q_ResumoIcmsST, Q_ResumoDIFAL, Q_ResumoFCP, Q_ResumoFundersul})
        if (temLinha(q) && editandoQuery(q) && kardo::RegistroAlterado(q)) digitados.push_back(q);
    if (digitados.empty() || !resumosEditaveis()) return;
    for (Query* q : digitados) q->post();
}

void TF_ApuracaoIcmsIPIDetalhe::TabSheet4Show()
{
    // What was typed into a panel is kept before the summaries are read again.
    postaResumos();
    const auto mostra = [this](QWidget* aba, bool visivel) { mostraAba(cxPageControl1, aba, visivel); };
    reabre(Q_ResumoIcmsST);
    const bool st = temLinha(Q_ResumoIcmsST);
    mostra(tbsICMSST, st);
    if (st) cxPageControl1->setCurrentWidget(tbsICMSST);
    reabre(Q_ResumoDIFAL);
    const bool difal = temLinha(Q_ResumoDIFAL);
    mostra(tbsDIFAL, difal);
    if (difal && !st) cxPageControl1->setCurrentWidget(tbsDIFAL);
    reabre(Q_ResumoFCP);
    reabre(Q_ResumoFundersul);
    const bool fcp = temLinha(Q_ResumoFCP), fundersul = temLinha(Q_ResumoFundersul);
    mostra(tbsFCP, fcp);
    mostra(tbsFundersul, fundersul);
    const bool fundeinfra = GeraContribuicaoFundeinfra();
    mostra(tbsFundeInfra, fundeinfra);
    if (fundeinfra && !st && !difal && !fcp && !fundersul) cxPageControl1->setCurrentWidget(tbsFundeInfra);
}

// -- The run

kardo::apuracao::LinhaApuracao TF_ApuracaoIcmsIPIDetalhe::linhaEtapa() { return {*MainTable, [this] { Grava(); }}; }

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsFeef(int CodigoEmpresa, int IdApuracao, int IdParcial,
                                                     const QDate& DataInicial, const QDate& DataFinal)
{
    kardo::apuracao::GerarApuracaoIcmsFeef(linhaEtapa(), CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal);
    reabreResumoApuracao();
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundersul(int CodigoEmpresa, int IdApuracao, int IdParcial,
                                                      const QDate& DataInicial, const QDate& DataFinal)
{
    if (!kardo::apuracao::GerarApuracaoFundersul(linhaEtapa(), CodigoEmpresa, IdApuracao, IdParcial, DataInicial,
                                                 DataFinal))
        return;
    reabre(Q_ResumoFundersul);
    mostraAba(cxPageControl1, tbsFundersul, temLinha(Q_ResumoFundersul));
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundeinfra(int CodigoEmpresa, int IdApuracao, int IdParcial,
                                                       const QDate& DataInicial, const QDate& DataFinal,
                                                       const QDate& DataVencimento)
{
    kardo::apuracao::GerarApuracaoFundeinfra(linhaEtapa(), CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal,
                                             DataVencimento);
    reabreResumoFundeinfra();
    const bool mostra = GeraContribuicaoFundeinfra();
    mostraAba(cxPageControl1, tbsFundeInfra, mostra);
    if (mostra) cxPageControl1->setCurrentWidget(tbsFundeInfra);
}

void TF_ApuracaoIcmsIPIDetalhe::reabreResumoFundeinfra()
{
    Q_ResumoFundeinfra->close();
    Q_ResumoFundeinfra->paramByName(QStringLiteral("id_apuracao_icms")).setAsInteger(idApuracao());
    Q_ResumoFundeinfra->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")));
    Q_ResumoFundeinfra->paramByName(QStringLiteral("data_inicial")).setValue(dtpDataInicial->value());
    Q_ResumoFundeinfra->paramByName(QStringLiteral("data_final")).setValue(dtpDataFinal->value());
    Q_ResumoFundeinfra->open();
}

void TF_ApuracaoIcmsIPIDetalhe::Pr_GerarApuracaoCreditoPresumido(int CodigoEmpresa, int IdApuracao, int IdParcial,
                                                                const QDate& DataInicial, const QDate& DataFinal)
{
    kardo::apuracao::Pr_GerarApuracaoCreditoPresumido(linhaEtapa(), CodigoEmpresa, IdApuracao, IdParcial, DataInicial,
                                                      DataFinal);
    reabreResumoApuracao();
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsST(int IdApuracao)
{
    kardo::apuracao::GerarApuracaoIcmsST(linhaEtapa(), IdApuracao);
    reabre(Q_ResumoIcmsST);
    mostraAba(cxPageControl1, tbsICMSST, temLinha(Q_ResumoIcmsST));
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoDIFAL(int IdApuracao)
{
    kardo::apuracao::GerarApuracaoDIFAL(linhaEtapa(), IdApuracao);
    reabre(Q_ResumoDIFAL);
    reabre(Q_ResumoFCP);
    mostraAba(cxPageControl1, tbsDIFAL, temLinha(Q_ResumoDIFAL));
    mostraAba(cxPageControl1, tbsFCP, temLinha(Q_ResumoFCP));
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoIPI(int IdApuracao, const QDateTime& DataApuracao)
{
    if (!temLinha(QryResumo)) reabreResumoApuracao();
    // The check of the stored row and the write share one transaction (the close's, when it runs).
    kardo::ExecutaNaTransacao(MainTable->database(), [&] {
        kardo::apuracao::GravaApuracaoIPI(IdApuracao, *MainTable, *QryResumo, DataApuracao.date());
    });
}

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoIcmsST() { kardo::apuracao::GravaTotaisIcmsST(*Q_ResumoIcmsST); }

void TF_ApuracaoIcmsIPIDetalhe::GravaAtualizaApuracaoDIFAL() { kardo::apuracao::GravaTotaisDIFAL(*Q_ResumoDIFAL); }

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoAnterior(const QDate& dataInicial)
{
    return kardo::apuracao::ExisteApuracaoAnterior(int(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong()),
                                                   idApuracao(), dataInicial);
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoPosterior(const QDate& dataFinal)
{
    return kardo::apuracao::ExisteApuracaoPosterior(int(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong()),
                                                    idApuracao(), dataFinal);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaAvisoInconsistencia()
{
    const bool existe = kardo::apuracao::ExisteInconsistenciaFiscal(*MainTable, QString());
    pnlPeriodoInconsistencia->setVisible(existe);
    btnVisualizarDocInconsistencias->setVisible(existe);
}

bool TF_ApuracaoIcmsIPIDetalhe::GeraContribuicaoFundeinfra()
{
    return kardo::apuracao::GeraContribuicaoFundeinfra(int(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong()));
}

void TF_ApuracaoIcmsIPIDetalhe::atualizaBotoesFechamento()
{
    const bool aberta = ApuracaoFechada(idApuracao());
    habilita(btnApurar, aberta);
    btnReabrir->setText(ReabrirOuFechar(idApuracao()));
    for (QWidget* b : std::initializer_list<QWidget*>{B_IncluiApuracaoParcial, B_ModificaApuracaoParcial,
                                                      B_ExcluiApuracaoParcial})
        habilita(b, aberta);
    for (QAction* a : {Adiciona1, Modifica1, Exclui1}) habilita(a, aberta);
}

void TF_ApuracaoIcmsIPIDetalhe::btnApurarClick()
{
    // 1.
    if (!nulo(valorDe(MainTable, QStringLiteral("DATA_FECHAMENTO")))) {
        ui::MessageDlg(QStringLiteral("Atenção! Para Apurar o ICMS é necessario reabrir a Apuração! Por favor, verifique! "),
                       ui::MsgType::Information, ui::Ok);
        kardo::abortSilently();
    }
    // The payment fields typed into the state panels are stored before the run reads them again.
    postaResumos();
    // 2. A row opened for consultation only refreshes.
    if (editando()) {
        // 3.
        const QDate inicio = comoData(valorDe(MainTable, QStringLiteral("DATA_INICIAL")));
        MainTable->fieldByName(QStringLiteral("ANO")).setValue(inicio.year());
        MainTable->fieldByName(QStringLiteral("MES")).setValue(inicio.month());
        kardo::apuracao::GravaSeAlterada(linhaEtapa());
        const int empresa = int(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong());
        const int id = idApuracao();
        const QDate fim = comoData(valorDe(MainTable, QStringLiteral("DATA_FINAL")));
        // 4. to 6.
        GerarApuracaoIcmsFeef(empresa, id, 0, inicio, fim);
        GerarApuracaoFundersul(empresa, id, 0, inicio, fim);
        GerarApuracaoFundeinfra(empresa, id, 0, inicio, fim, DBDateEdit2->value());
        // 7.
        GravaAtualizaApuracaoIPI(id, kardo::DataHoraServidor());
        // 8. to 10.
        GerarApuracaoIcmsST(id);
        GerarApuracaoDIFAL(id);
        Pr_GerarApuracaoCreditoPresumido(empresa, id, 0, inicio, fim);
        // Every step has completed: the run is stamped.
        kardo::apuracao::CarimbaApuracao(linhaEtapa());

        // 11. Missing DIFAL book parameters are only a warning.
        Q_DiferencialAliquota->close();
        Q_DiferencialAliquota->paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(id);
        Q_DiferencialAliquota->open();
        if (!Q_DiferencialAliquota->isEmpty()) {
            const bool semObrigacao =
                Q_DiferencialAliquota->fieldByName(QStringLiteral("id_tabela_obrigacao_difal")).asInteger() == 0;
            const bool semReceita =
                vazio(Q_DiferencialAliquota->fieldByName(QStringLiteral("codigo_receita_difal")).value());
            QString aviso;
            if (semObrigacao && semReceita)
                aviso = QStringLiteral("Código de Obrigação e Código Receita para o Difal não informados nos Parametros "
                                       "Livros Fiscais! Por favor verifique!.");
            else if (semObrigacao)
                aviso = QStringLiteral("Código de Obrigação para o Difal não informados nos Parametros Livros Fiscais! "
                                       "Por favor verifique!.");
            else if (semReceita)
                aviso = QStringLiteral("Código Receita para o Difal não informados nos Parametros Livros Fiscais! Por "
                                       "favor verifique!.");
            if (!aviso.isEmpty()) ui::MessageDlg(aviso, ui::MsgType::Warning, ui::Ok);
        }
        Q_DiferencialAliquota->close();

        // 12.
        if (!editando()) MainTable->edit();
        // 13. The summary was read again after the last step that changes it (the presumed credit).
        if (id != 0) atualizaBotoesFechamento();
    }
    // 14.
    QApplication::processEvents();
    repaint();
    editaResumos();
    AtualizaAvisoInconsistencia();
}

// -- Close and reopen

void TF_ApuracaoIcmsIPIDetalhe::btnReabrirClick()
{
    // 1. The typed payment fields are stored first.
    for (Query* q : {Q_ResumoIcmsST, Q_ResumoDIFAL, Q_ResumoFCP, Q_ResumoFundersul})
        if (temLinha(q) && editandoQuery(q)) q->post();
    // 2. The stored row decides; when another session closed or reopened the period since the
    // button was set, the button's caption is not what would happen, so nothing is done.
    const QString acao = ReabrirOuFechar(idApuracao());
    if (acao != btnReabrir->text()) {
        atualizaBotoesFechamento();
        throw kardo::Error(QStringLiteral(
            "Operação não permitida! A apuração foi fechada ou reaberta em outra sessão. Verifique!"));
    }
    if (acao == QLatin1String("Fechar")) fechaApuracao();
    else reabreApuracao();
    depoisDeFecharOuReabrir();
}

void TF_ApuracaoIcmsIPIDetalhe::reabreApuracao()
{
    const QDate inicio = comoData(valorDe(MainTable, QStringLiteral("DATA_INICIAL")));
    if (inicio.isValid() && inicio.year() < 2012)
        throw kardo::Error(
            QStringLiteral("Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012."));
    if (ExisteApuracaoPosterior(dtpDataFinal->value()))
        throw kardo::Error(
            QStringLiteral("Operação não permitida! Existem períodos de apuração posterior ao atual já fechados."));
    // The row, its partial assessments and their IPI rows together: never half reopened.
    kardo::apuracao::ReabreApuracao(idApuracao());
    if (editando()) {
        MainTable->fieldByName(QStringLiteral("DATA_FECHAMENTO")).clear();
        MainTable->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).clear();
    }
    atualizaBotoesFechamento();
}

void TF_ApuracaoIcmsIPIDetalhe::fechaApuracao()
{
    using kardo::Error;
    // 1. and 2.
    if (ExisteApuracaoAnterior(dtpDataInicial->value()))
        throw Error(QStringLiteral("Operação não permitida! Existem períodos anteriores em aberto."));
    if (kardo::apuracao::ExisteApuracaoAnteriorDataFechamento(*MainTable))
        throw Error(QStringLiteral("Operação não permitida! Por favor apure novamente o período pois existem "
                                   "lançamentos anteriores fechados após a apuração atual."));

    // 3. to 6. A positive amount to pay needs its obligation, revenue code and due date.
    const auto semData = [](const QVariant& v) {
        const QDate d = comoData(v);
        return !d.isValid() || d == QDate(1899, 12, 30);
    };
    const auto confere = [&](Query* q, const QString& campoValor, const QString& imposto, bool comUF) {
        const QString uf = comUF ? QStringLiteral(" (") + valorDe(q, QStringLiteral("UF")).toString() + QStringLiteral(").")
                                 : QStringLiteral(".");
        if (kardo::toCents(valorDe(q, campoValor)) <= 0) return;
        const QVariant obrigacao = valorDe(q, QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
        if (nulo(obrigacao) || obrigacao.toLongLong() == 0)
            throw Error(QStringLiteral("Operação não permitida! Por favor informe o Código Obrigação para o ") + imposto + uf);
        if (vazio(valorDe(q, QStringLiteral("CODIGO_RECEITA_EFD"))))
            throw Error(QStringLiteral("Operação não permitida! Por favor informe o Código Receita para o ") + imposto + uf);
        if (semData(valorDe(q, QStringLiteral("DATA_VENCIMENTO_RECOLHER"))))
            throw Error(QStringLiteral("Operação não permitida! Por favor informe a Data do Vencimento do recolhimento "
                                       "para o ")
                        + imposto + uf);
    };
    if (kardo::toCents(valorDe(QryResumo, QStringLiteral("IMPOSTO_RECOLHER_ICMS"))) > 0) {
        const QVariant obrigacao = valorDe(MainTable, QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
        if (nulo(obrigacao) || obrigacao.toLongLong() == 0)
            throw Error(QStringLiteral("Operação não permitida! Por favor informe o Código Obrigação para o ICMS Próprio."));
        if (vazio(valorDe(MainTable, QStringLiteral("CODIGO_RECEITA_EFD"))))
            throw Error(QStringLiteral("Operação não permitida! Por favor informe o Código Receita para o ICMS Próprio."));
        if (semData(valorDe(MainTable, QStringLiteral("DATA_VENCIMENTO_RECOLHER"))))
            throw Error(QStringLiteral("Operação não permitida! Por favor informe a Data do Vencimento do recolhimento "
                                       "para o ICMS Próprio."));
    }
    const struct {
        Query* resumo;
        const char* campo;
        const char* imposto;
    } estados[] = {
        {Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS", "ICMS ST"},
        {Q_ResumoDIFAL, "IMPOSTO_RECOLHER", "DIFAL"},
        {Q_ResumoFCP, "IMPOSTO_RECOLHER", "FCP"},
    };
    for (const auto& e : estados) {
        if (!temLinha(e.resumo)) continue;
        // A refusal leaves the summary on the row it names; otherwise on the state the user chose.
        const int escolhida = e.resumo->recNo();
        for (e.resumo->first(); !e.resumo->eof(); e.resumo->next())
            confere(e.resumo, QLatin1String(e.campo), QLatin1String(e.imposto), true);
        e.resumo->moveTo(escolhida);
    }

    // 7. Only a row in editing is closed.
    if (!editando()) {
        atualizaBotoesFechamento();
        return;
    }
    // 8. to 11. and the stamps of the partial assessments in one transaction: a failure leaves
    // the period open in every table, and the row is given back as it stood, still in editing.
    kardo::ExecutaNaTransacao(
        MainTable->database(),
        [&] {
            const int id = idApuracao();
            // Under the row's lock: still open, and the totals are still those on the screen (an
            // entry another session added meanwhile asks for a new run).
            if (!kardo::apuracao::ApuracaoAberta(id, kardo::apuracao::Bloqueio::Bloqueia))
                throw Error(kardo::apuracao::MensagemApuracaoFechada());
            const QStringList mostrados = totaisDoFechamento();
            reabreResumoApuracao();
            for (Query* q : {Q_ResumoIcmsST, Q_ResumoDIFAL, Q_ResumoFCP}) reabreNaLinha(q);
            if (totaisDoFechamento() != mostrados)
                throw Error(QStringLiteral("Operação não permitida! Os valores da apuração foram alterados em outra "
                                           "sessão. Por favor apure novamente o período antes de fechar."));
            const auto muda = [&](const QString& campo, const QVariant& valor) {
                MainTable->fieldByName(campo).setValue(valor);
            };
            const QDate inicio = comoData(valorDe(MainTable, QStringLiteral("DATA_INICIAL")));
            muda(QStringLiteral("ANO"), inicio.year());
            muda(QStringLiteral("MES"), inicio.month());
            if (id != 0) {
                atualizaBotoesFechamento();
                muda(QStringLiteral("DATA_FECHAMENTO"), kardo::DataHoraServidor());
                muda(QStringLiteral("USUARIO_FECHAMENTO"), kardo::UsuarioAtual());
                const std::pair<const char*, const char*> totais[] = {
                    {"SALDO_CREDOR_PERIODO_ANTERIOR", "saldo_credor_icms"},
                    {"SALDO_CREDOR_TRANSPORTAR", "saldocr_trans_seguinte_icms"},
                    {"TOTAL_DEBITO", "total_debito_imposto_icms"},
                    {"TOTAL_CREDITO", "total_credito_imposto_icms"},
                    {"SALDO_DEVEDOR", "saldo_devedor_icms"},
                    {"IMPOSTO_RECOLHER", "imposto_recolher_icms"},
                    {"DEDUCAO", "deducao_icms"},
                    {"ESTORNO_CREDITO", "estornos_credito_icms"},
                    {"ESTORNO_DEBITO", "estornos_debito_icms"},
                    {"VALOR_SAIDA", "valor_imposto_icms_debito"},
                    {"VALOR_ENTRADA", "valor_imposto_icms_credito"},
                };
                for (const auto& [coluna, total] : totais)
                    muda(QLatin1String(coluna), valorDe(QryResumo, QLatin1String(total)));
            }
            Grava();
            GravaAtualizaApuracaoIPI(id, valorDe(MainTable, QStringLiteral("DATA_APURACAO")).toDateTime());
            GravaAtualizaApuracaoIcmsST();
            GravaAtualizaApuracaoDIFAL();
            const QVariant fechamento = valorDe(MainTable, QStringLiteral("DATA_FECHAMENTO"));
            if (!nulo(fechamento))
                kardo::apuracao::CarimbaFechamentoParciais(
                    id, valorDe(MainTable, QStringLiteral("USUARIO_FECHAMENTO")), fechamento);
        },
        {});
    // 12. and 13.
    if (!editando()) MainTable->edit();
    atualizaBotoesFechamento();
}

// What the close copies and checks: the own totals and every state's amount to pay.
QStringList TF_ApuracaoIcmsIPIDetalhe::totaisDoFechamento()
{
    QStringList totais;
    const char* const proprios[] = {"saldo_credor_icms", "saldocr_trans_seguinte_icms", "total_debito_imposto_icms",
                                    "total_credito_imposto_icms", "saldo_devedor_icms", "imposto_recolher_icms",
                                    "deducao_icms", "estornos_credito_icms", "estornos_debito_icms",
                                    "valor_imposto_icms_debito", "valor_imposto_icms_credito"};
    for (const char* c : proprios) totais << kardo::formatValue(valorDe(QryResumo, QLatin1String(c)));
    const std::pair<Query*, const char*> estados[] = {{Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS"},
                                                      {Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL"},
                                                      {Q_ResumoFCP, "IMPOSTO_RECOLHER_DIFAL"}};
    for (const auto& [q, c] : estados) {
        if (!temLinha(q)) continue;
        const int coluna = q->fieldByName(QLatin1String(c)).index();
        const int uf = q->fieldByName(QStringLiteral("UF")).index();
        for (int i = 0; i < q->recordCount(); ++i)
            totais << q->valueAt(i, uf).toString() + QLatin1Char('=') + kardo::formatValue(q->valueAt(i, coluna));
    }
    return totais;
}

// Reads a state summary again and stays on the state that was selected.
void TF_ApuracaoIcmsIPIDetalhe::reabreNaLinha(Query* q)
{
    if (!temSql(q)) return;
    const char* chave = q == Q_ResumoIcmsST ? "ID_APURACAO_ICMS_ST" : "ID_APURACAO_DIFAL";
    const QVariant selecionada = temLinha(q) ? valorDe(q, QLatin1String(chave)) : QVariant();
    reabre(q);
    kardo::apuracao::VaiParaLinha(*q, chave, selecionada);
}

void TF_ApuracaoIcmsIPIDetalhe::depoisDeFecharOuReabrir()
{
    const bool aberta = ApuracaoFechada(idApuracao());
    const bool fechar = btnReabrir->text() == QLatin1String("Fechar");
    // 1.
    for (QWidget* w : std::initializer_list<QWidget*>{chkRegistro1400, rdgRegistro1100, chkConsideracao1105_1110})
        w->setEnabled(aberta);
    CK_GeraRegistro_c197->setEnabled(chkConsideracao1105_1110->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{CK_SaidaCreditoRegistro_e110, CK_SaidaRegistro_e111,
                                                      CK_DevolucaoSaidaDebito_e110, CK_DevolucaoSaidaCredito_e110,
                                                      CK_DevolucaoSaida_e111})
        w->setEnabled(CK_GeraRegistro_c197->isEnabled());
    cadeiaParametros();
    // 2.
    dtpDataInicial->setReadOnly(!fechar);
    corFundo(dtpDataInicial, fechar ? clWindow : clScrollBar);
    // 4.
    AtivaDesativaCampos(QStringLiteral("ST"), kardo::toCents(valorDe(Q_ResumoIcmsST, QStringLiteral("IMPOSTO_RECOLHER_ICMS"))) > 0 && fechar);
    AtivaDesativaCampos(QStringLiteral("DIFAL"), kardo::toCents(valorDe(Q_ResumoDIFAL, QStringLiteral("IMPOSTO_RECOLHER_DIFAL"))) > 0 && fechar);
    AtivaDesativaCampos(QStringLiteral("FCP"), kardo::toCents(valorDe(Q_ResumoFCP, QStringLiteral("IMPOSTO_RECOLHER_DIFAL"))) > 0 && fechar);
    AtivaDesativaCampos(QStringLiteral("FUNDERSUL"), kardo::toCents(valorDe(Q_ResumoFundersul, QStringLiteral("VALOR"))) > 0 && fechar);
    AtivaDesativaCampos(QStringLiteral("ICMS"), kardo::toCents(valorDe(QryResumo, QStringLiteral("IMPOSTO_RECOLHER_ICMS"))) > 0 && fechar);
    AtivaDesativaCampos(QStringLiteral("PARAMETROS"), fechar);
    // 5.
    for (QWidget* b : std::initializer_list<QWidget*>{B_IncluiApuracaoParcial, B_ExcluiApuracaoParcial}) habilita(b, aberta);
    for (QAction* a : {Adiciona1, Exclui1}) habilita(a, aberta);
    // 6.
    chkGeraBlocoKClick();
    if (chkGeraBlocoK->isChecked()) rdgBlocoKCompletoClick();
    rgpAtividade->setEnabled(aberta);
}

// -- Entries of one total

void TF_ApuracaoIcmsIPIDetalhe::LabelDetalheClick(QLabel* Sender)
{
    enum class Id { Apuracao, ST, DIFAL, FCP };
    const struct {
        QLabel* rotulo;
        const char* detalhe;
        const char* tipo;
        Id id;
    } rotulos[] = {
        {Label15, "Outros Débitos - ICMS", "ICMS", Id::Apuracao},
        {Label16, "Estorno de Créditos - ICMS", "ICMS", Id::Apuracao},
        {Label1, "Outros Créditos - ICMS", "ICMS", Id::Apuracao},
        {Label2, "Estorno de Débitos - ICMS", "ICMS", Id::Apuracao},
        {Label10, "Deduções - ICMS", "ICMS", Id::Apuracao},
        {Label32, "Valores recolhidos ou a recolher extra-apuração - ICMS", "ICMS", Id::Apuracao},
        {Label17, "Outros Débitos - IPI", "IPI", Id::Apuracao},
        {Label18, "Estorno de Créditos - IPI", "IPI", Id::Apuracao},
        {Label20, "Outros Créditos - ICMS IPI", "IPI", Id::Apuracao},
        {Label21, "Estorno de Débitos - IPI", "IPI", Id::Apuracao},
        {Label22, "Deduções - IPI", "IPI", Id::Apuracao},
        {lblDetalheDebitosST, "Outros Débitos - ICMS ST", "ST", Id::ST},
        {lblDetalheEstornoCreditoST, "Estorno de Créditos - ICMS ST", "ST", Id::ST},
        {lblDetalheCreditosST, "Outros Créditos - ICMS ST", "ST", Id::ST},
        {lblDetalheEstornoCreditosST, "Estorno de Débitos - ICMS ST", "ST", Id::ST},
        {lblDetalheDeducoesST, "Deduções - ICMS ST", "ST", Id::ST},
        {lblDetalheDebitoDIFAL, "Outros Débitos - DIFAL", "DIFAL", Id::DIFAL},
        {lblDetalheEstornoCreditoDIFAL, "Estorno de Créditos - DIFAL", "DIFAL", Id::DIFAL},
        {lblDetalheOutrosCreditosDIFAL, "Outros Créditos - DIFAL", "DIFAL", Id::DIFAL},
        {lblDetalheEstornoDebitoDIFAL, "Estorno de Débitos - DIFAL", "DIFAL", Id::DIFAL},
        {lblDetalheDeducoesDIFAL, "Deduções - DIFAL", "DIFAL", Id::DIFAL},
        {Label27, "Outros Débitos - FCP", "FCP", Id::FCP},
        {Label28, "Estorno de Créditos - FCP", "FCP", Id::FCP},
        {Label29, "Outros Créditos - FCP", "FCP", Id::FCP},
        {Label30, "Estorno de Débitos - FCP", "FCP", Id::FCP},
        {Label31, "Deduções - FCP", "FCP", Id::FCP},
    };
    for (const auto& r : rotulos) {
        if (r.rotulo != Sender) continue;
        const QString tipo = QLatin1String(r.tipo);
        const bool salva = tipo == QLatin1String("ICMS") || tipo == QLatin1String("IPI") || tipo == QLatin1String("ST");
        // What was typed into a state's panel is stored before its summary is read again.
        postaResumos();
        // A user who may not change the row does not save it through a label.
        if (salva && editando() && !somenteLeitura() && !NO_Update) {
            Grava();
            MainTable->edit();
        }
        int id = idApuracao();
        if (r.id == Id::ST) id = int(valorDe(Q_ResumoIcmsST, QStringLiteral("ID_APURACAO_ICMS_ST")).toLongLong());
        else if (r.id == Id::DIFAL) id = int(valorDe(Q_ResumoDIFAL, QStringLiteral("ID_APURACAO_DIFAL")).toLongLong());
        else if (r.id == Id::FCP) id = int(valorDe(Q_ResumoFCP, QStringLiteral("ID_APURACAO_DIFAL")).toLongLong());
        {
            F_ApuracaoICMSCadHistorico =
                new TF_ApuracaoICMSCadHistorico(nullptr, tipo, QString::fromUtf8(r.detalhe),
                                                int(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong()), id, 0);
            struct Libera {
                ~Libera()
                {
                    delete F_ApuracaoICMSCadHistorico;
                    F_ApuracaoICMSCadHistorico = nullptr;
                }
            } libera;
            ui::showModal(F_ApuracaoICMSCadHistorico);
        }
        Query* resumo = r.id == Id::Apuracao && tipo != QLatin1String("ST") ? QryResumo
                        : tipo == QLatin1String("ST")                       ? Q_ResumoIcmsST
                        : tipo == QLatin1String("DIFAL")                    ? Q_ResumoDIFAL
                                                                            : Q_ResumoFCP;
        if (resumo == QryResumo) {
            reabreResumoApuracao();
        } else {
            reabre(resumo);
            if (temLinha(resumo) && resumosEditaveis()) resumo->edit();
        }
        return;
    }
}

// -- Events

bool TF_ApuracaoIcmsIPIDetalhe::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::FocusIn:
        if (watched == dtpDataInicial && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            ui::guard([this] { dtpDataInicialEnter(); });
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        bool consumido = false;
        if (watched == edtEscritorioContabilidade) ui::guard([&] { consumido = edtEscritorioContabilidadeKeyDown(k); });
        else if (watched == DBEdt_HistoricoDevolucaoSaida)
            ui::guard([&] { consumido = DBEdt_HistoricoDevolucaoSaidaKeyDown(k); });
        else if (k->key() == Qt::Key_F4 || ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)
                                            && (k->modifiers() & Qt::AltModifier))) {
            if (watched == rcbCodigoObrigacaoSt) rcbCodigoObrigacaoStDropDown();
            else if (watched == cmbCodigoObrigadoDIFAL) cmbCodigoObrigadoDIFALDropDown();
            else if (watched == cmbCodigoObrigadoFCP) cmbCodigoObrigadoFCPDropDown();
        }
        if (consumido) return true;
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == rcbCodigoObrigacaoSt) rcbCodigoObrigacaoStDropDown();
        else if (watched == cmbCodigoObrigadoDIFAL) cmbCodigoObrigadoDIFALDropDown();
        else if (watched == cmbCodigoObrigadoFCP) cmbCodigoObrigadoFCPDropDown();
        break;
    case QEvent::MouseButtonRelease:
        if (auto* l = qobject_cast<QLabel*>(watched); l && detalhes_.contains(l)) {
            if (l->isEnabled()) ui::guard([&] { LabelDetalheClick(l); });
            return true;
        }
        break;
    case QEvent::Show:
        if (watched == TabSheet4 && MainTable && MainTable->active()) ui::guard([this] { TabSheet4Show(); });
        if (auto* w = qobject_cast<QWidget*>(watched); w && paineisObrigacao_.contains(w)) {
            ui::DBComboBox* c = w == Panel23    ? rcbCodigoObrigacaoSt
                                : w == Panel179 ? cmbCodigoObrigadoDIFAL
                                : w == pnlFCP   ? cmbCodigoObrigadoFCP
                                                : RxDBComboBox1;
            ui::guard([&] { AtualizaListTabelaObrigacao(c); });
        }
        break;
    default: break;
    }
    return TF_DetailGrid5::eventFilter(watched, e);
}
