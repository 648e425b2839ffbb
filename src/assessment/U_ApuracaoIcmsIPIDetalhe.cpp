#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"

#include "assessment/U_ApuracaoICMSCadHistorico.h"
#include "assessment/U_Apuracao_icms_ipi.h"
#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalheBlocoK.h"
#include "assessment/U_ApuracaoNotas.h"
#include "assessment/U_Documentos_Inconsistentes.h"
#include "assessment/U_ApuracaoParcial.h"
#include "assessment/U_ApuracaoResumo.h"
#include "assessment/U_ControlesApuracao.h"
#include "assessment/U_GeracaoArquivos.h"
#include "frame/U_ArquivoTexto.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/display_format.h"
#include "platform/core/errors.h"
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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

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

void defineParametro(Query* q, const QString& nome, const QVariant& valor)
{
    if (kardo::db::Param* p = q->findParam(nome)) p->setValue(valor);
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

ui::DBCheckBox* dbCheck(QWidget* pai, const char* nome, const QString& texto, ui::DataSource* fonte, const char* campo,
                        const QVariant& marcado = 1, const QVariant& desmarcado = 0)
{
    auto* c = new ui::DBCheckBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setText(texto);
    c->setValueChecked(marcado);
    c->setValueUnchecked(desmarcado);
    c->setDataSource(fonte);
    c->setDataField(QLatin1String(campo));
    return c;
}

ui::DBRadioGroup* dbRadio(QWidget* pai, const char* nome, const QString& titulo, ui::DataSource* fonte,
                          const char* campo, const QStringList& textos, const QVariantList& valores)
{
    auto* r = new ui::DBRadioGroup(pai);
    r->setObjectName(QLatin1String(nome));
    r->setTitle(titulo);
    r->setItems(textos, valores);
    r->setDataSource(fonte);
    r->setDataField(QLatin1String(campo));
    r->layout()->setContentsMargins(8, 4, 8, 4);
    r->layout()->setSpacing(2);
    return r;
}

// A group inside another group: no frame of its own.
void semMoldura(QGroupBox* g)
{
    g->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: none; margin: 0px; padding: 0px; }").arg(g->objectName()));
}

ui::SpeedButton* botaoPesquisa(QWidget* pai, const char* nome)
{
    auto* b = botao(pai, nome, QStringLiteral("..."));
    b->setFixedSize(26, AlturaLinha + 2);
    return b;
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
    F_ApuracaoIcmsIPIDetalheApuracaoParcial = new TF_ApuracaoIcmsIPIDetalheApuracaoParcial(this);
}

TF_ApuracaoIcmsIPIDetalhe::~TF_ApuracaoIcmsIPIDetalhe()
{
    delete F_ApuracaoIcmsIPIDetalheApuracaoParcial;
    for (kardo::db::UpdateSql* u : {Upd_NotasSaida, Upd_NotasEntrada, Upd_ApuracaoParcial, upd_ResumoST,
                                    upd_ResumoDIFAL, upd_ResumoFCP, upd_ResumoFundersul})
        delete u;
    if (F_ApuracaoIcmsIPIDetalhe == this) F_ApuracaoIcmsIPIDetalhe = nullptr;
}

// -- Layout

void TF_ApuracaoIcmsIPIDetalhe::montaCabecalho()
{
    ui::DataSource* ds = lista_->DS_MainTable;
    pnlCabecalho = new QFrame(this);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    auto* h = new QHBoxLayout(pnlCabecalho);
    h->setContentsMargins(6, 4, 6, 4);

    lblApuracao = rotulo(pnlCabecalho, QStringLiteral("Apuração"), "lblApuracao");
    dbtxtApuracao = dbEdit(pnlCabecalho, "dbtxtApuracao", ds, "ID_APURACAO_ICMS", true);
    dbtxtApuracao->setFixedWidth(80);
    dbtxtApuracao->setFrame(false);
    QFont negrito = dbtxtApuracao->font();
    negrito.setBold(true);
    dbtxtApuracao->setFont(negrito);
    lblDataInicial = rotulo(pnlCabecalho, QStringLiteral("Data Inicial"), "lblDataInicial");
    dtpDataInicial = dbData(pnlCabecalho, "dtpDataInicial", ds, "DATA_INICIAL");
    lblDataFinal = rotulo(pnlCabecalho, QStringLiteral("Data Final"), "lblDataFinal");
    dtpDataFinal = dbData(pnlCabecalho, "dtpDataFinal", ds, "DATA_FINAL");
    dtpDataFinal->setReadOnly(true);
    corFundo(dtpDataFinal, clScrollBar);
    for (QWidget* w : std::initializer_list<QWidget*>{lblApuracao, dbtxtApuracao, lblDataInicial, dtpDataInicial,
                                                      lblDataFinal, dtpDataFinal})
        h->addWidget(w);
    h->addSpacing(16);

    GpB_ApuracaoConsolidada = new QGroupBox(QStringLiteral("  Apuração Consolidada por CNPJ"), pnlCabecalho);
    GpB_ApuracaoConsolidada->setObjectName(QStringLiteral("GpB_ApuracaoConsolidada"));
    auto* g = new QHBoxLayout(GpB_ApuracaoConsolidada);
    g->setContentsMargins(6, 2, 6, 2);
    lblCNPJ = rotulo(GpB_ApuracaoConsolidada, QStringLiteral("CNPJ:"), "lblCNPJ");
    dbtxtCGC = dbEdit(GpB_ApuracaoConsolidada, "dbtxtCGC", lista_->DsEmpresa, "CGC", true);
    dbtxtCGC->setFixedWidth(150);
    lblEmpresas = rotulo(GpB_ApuracaoConsolidada, QStringLiteral("Empresas:"), "lblEmpresas");
    dbtxtListaEmpresa = dbEdit(GpB_ApuracaoConsolidada, "dbtxtListaEmpresa", lista_->DsEmpresa, "LISTA_EMPRESA", true);
    dbtxtListaEmpresa->setMinimumWidth(220);
    g->addWidget(lblCNPJ);
    g->addWidget(dbtxtCGC);
    g->addWidget(lblEmpresas);
    g->addWidget(dbtxtListaEmpresa, 1);
    GpB_ApuracaoConsolidada->hide();
    h->addWidget(GpB_ApuracaoConsolidada, 1);
    h->addStretch();
    bodyLayout()->addWidget(pnlCabecalho);
}

void TF_ApuracaoIcmsIPIDetalhe::montaParametros()
{
    ui::DataSource* ds = lista_->DS_MainTable;
    TbsParametros = new QWidget;
    TbsParametros->setObjectName(QStringLiteral("TbsParametros"));
    PageControl1->addTab(TbsParametros, QStringLiteral("Parâmetros"));
    auto* colunas = new QHBoxLayout(TbsParametros);
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);

    // Responsible accountant
    gbResponsavel = new QGroupBox(QStringLiteral("Responsável"), TbsParametros);
    gbResponsavel->setObjectName(QStringLiteral("gbResponsavel"));
    auto* r = new QGridLayout(gbResponsavel);
    DBEdt_NomeContador = dbEdit(gbResponsavel, "DBEdt_NomeContador", ds, "NOME_CONTADOR");
    DBEdt_CpfContador = dbEdit(gbResponsavel, "DBEdt_CpfContador", ds, "CPF_CONTADOR");
    DBEdt_CpfContador->setTaxNumber(true);
    DBEdt_CrcContador = dbEdit(gbResponsavel, "DBEdt_CrcContador", ds, "CRC_CONTADOR");
    edtEscritorioContabilidade = dbEdit(gbResponsavel, "edtEscritorioContabilidade", ds, "ID_ENTIDADE_ESCRITORIO");
    edtEscritorioContabilidade->setFixedWidth(80);
    b_entidade = botaoPesquisa(gbResponsavel, "b_entidade");
    DBEdt_NomeEscritorio = dbEdit(gbResponsavel, "DBEdt_NomeEscritorio", ds, "NOME", true);
    r->addWidget(rotulo(gbResponsavel, QStringLiteral("Contador")), 0, 0);
    r->addWidget(DBEdt_NomeContador, 0, 1, 1, 4);
    r->addWidget(rotulo(gbResponsavel, QStringLiteral("CPF")), 1, 0);
    r->addWidget(DBEdt_CpfContador, 1, 1);
    r->addWidget(rotulo(gbResponsavel, QStringLiteral("CRC")), 1, 2);
    r->addWidget(DBEdt_CrcContador, 1, 3, 1, 2);
    r->addWidget(rotulo(gbResponsavel, QStringLiteral("Escritório Contabilidade")), 2, 0);
    auto* escritorio = new QHBoxLayout;
    escritorio->setSpacing(2);
    escritorio->addWidget(edtEscritorioContabilidade);
    escritorio->addWidget(b_entidade);
    escritorio->addWidget(DBEdt_NomeEscritorio, 1);
    r->addLayout(escritorio, 2, 1, 1, 4);
    r->setColumnStretch(1, 1);
    r->setColumnStretch(3, 1);
    esquerda->addWidget(gbResponsavel);

    // EFD, register 1400 and block K
    auto* linhaEfd = new QHBoxLayout;
    gbEFD = new QGroupBox(QStringLiteral(" EFD "), TbsParametros);
    gbEFD->setObjectName(QStringLiteral("gbEFD"));
    auto* e = new QGridLayout(gbEFD);
    DBEdt_PerfilEFD = dbEdit(gbEFD, "DBEdt_PerfilEFD", ds, "PERFIL_EFD", true);
    DBEdt_VersaoEFD = dbEdit(gbEFD, "DBEdt_VersaoEFD", ds, "VERSAO_EFD", true);
    DBEdt_GeraBloco1010 = dbEdit(gbEFD, "DBEdt_GeraBloco1010", ds, "GERA_BLOCO_1010", true);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdt_PerfilEFD, DBEdt_VersaoEFD, DBEdt_GeraBloco1010})
        w->setFixedWidth(60);
    e->addWidget(rotulo(gbEFD, QStringLiteral("Perfil")), 0, 0);
    e->addWidget(DBEdt_PerfilEFD, 0, 1);
    e->addWidget(rotulo(gbEFD, QStringLiteral("Versão")), 1, 0);
    e->addWidget(DBEdt_VersaoEFD, 1, 1);
    e->addWidget(rotulo(gbEFD, QStringLiteral("Gera Bloco 1010")), 2, 0);
    e->addWidget(DBEdt_GeraBloco1010, 2, 1);
    chkRegistro1400 = dbCheck(gbEFD, "chkRegistro1400", QStringLiteral("Gera Registro 1400"), ds, "GERA_BLOCO_1400",
                              QStringLiteral("1"), QStringLiteral("0"));
    e->addWidget(chkRegistro1400, 3, 0, 1, 2);
    e->setRowStretch(4, 1);
    linhaEfd->addWidget(gbEFD);

    auto* blocoK = new QVBoxLayout;
    chkGeraBlocoK = dbCheck(TbsParametros, "chkGeraBlocoK", QStringLiteral("Gerar Bloco K"), ds, "GERA_BLOCO_K");
    blocoK->addWidget(chkGeraBlocoK);
    gbBlocoK = new QGroupBox(TbsParametros);
    gbBlocoK->setObjectName(QStringLiteral("gbBlocoK"));
    semMoldura(gbBlocoK);
    auto* k = new QGridLayout(gbBlocoK);
    rdgBlocoKCompleto = dbRadio(gbBlocoK, "rdgBlocoKCompleto", {}, ds, "BLOCO_K_COMPLETO",
                                {QStringLiteral("Completo"), QStringLiteral("Simplificado"),
                                 QStringLiteral("Apenas registro de Saldos")},
                                {0, 2, 1});
    BTN_Informacao = botao(gbBlocoK, "BTN_Informacao", QStringLiteral("?"),
                           QStringLiteral("Visualizar Registros previstos nas opções: Completo, Simplificado e Apenas "
                                          "registros de Saldos"));
    BTN_Informacao->setFixedSize(26, 26);
    rdgTipoDocBlocoK = dbRadio(gbBlocoK, "rdgTipoDocBlocoK", QStringLiteral("   Gerar registros de Produção por"), ds,
                               "TIPO_DOC_BLOCO_K",
                               {QStringLiteral("Período"), QStringLiteral("Dia"), QStringLiteral("Ordem de Produção")},
                               {0, 1, 2});
    k->addWidget(rdgBlocoKCompleto, 0, 0);
    k->addWidget(BTN_Informacao, 0, 1, Qt::AlignTop);
    k->addWidget(rdgTipoDocBlocoK, 0, 2);
    blocoK->addWidget(gbBlocoK);
    linhaEfd->addLayout(blocoK, 1);
    esquerda->addLayout(linhaEfd);

    // Predominant activity
    gbAtividade = new QGroupBox(QStringLiteral("  Atividade Predominante  "), TbsParametros);
    gbAtividade->setObjectName(QStringLiteral("gbAtividade"));
    auto* a = new QVBoxLayout(gbAtividade);
    rgpAtividade = dbRadio(gbAtividade, "rgpAtividade", {}, ds, "ATIVIDADE_PREPONDERANTE",
                           {QStringLiteral("Industrial ou Equiparado Industrial"), QStringLiteral("Prestador de Serviços"),
                            QStringLiteral("Atividade de Comércio"), QStringLiteral("Atividade Financeira"),
                            QStringLiteral("Atividade Imobiliária")},
                           {0, 1, 2, 3, 4});
    semMoldura(rgpAtividade);
    a->addWidget(rgpAtividade);
    pnlClassificacaoEstabelecimento = new QFrame(gbAtividade);
    pnlClassificacaoEstabelecimento->setObjectName(QStringLiteral("pnlClassificacaoEstabelecimento"));
    auto* c = new QHBoxLayout(pnlClassificacaoEstabelecimento);
    c->setContentsMargins(0, 0, 0, 0);
    lblClassificacaoEstabelecimento = rotulo(pnlClassificacaoEstabelecimento, QStringLiteral("Classificação Estabelecimento"),
                                             "lblClassificacaoEstabelecimento");
    Q_EFDClassificacaoEstabelecimento = new Query(QStringLiteral("Data_Base"), this);
    Q_EFDClassificacaoEstabelecimento->setObjectName(QStringLiteral("Q_EFDClassificacaoEstabelecimento"));
    Q_EFDClassificacaoEstabelecimento->sql().setLines({
        QStringLiteral("SELECT CLAS.CODIGO,"),
        QStringLiteral("       CLAS.DESCRICAO,"),
        QStringLiteral("       concat('(', CLAS.CODIGO, ') - ', CLAS.DESCRICAO) AS DESCRICAO_CLASSIFICACAO"),
        QStringLiteral("  FROM KARDO_FIS.V_EFD_CLAS_ESTABELECIMENTO CLAS"),
        QStringLiteral(" ORDER BY CLAS.CODIGO, CLAS.DESCRICAO"),
    });
    DS_EFDClassificacaoEstabelecimento = new ui::DataSource(Q_EFDClassificacaoEstabelecimento, this);
    cmbClassificacaoEstabelecimento = new ui::DBLookupComboBox(pnlClassificacaoEstabelecimento);
    cmbClassificacaoEstabelecimento->setObjectName(QStringLiteral("cmbClassificacaoEstabelecimento"));
    cmbClassificacaoEstabelecimento->setListSource(DS_EFDClassificacaoEstabelecimento);
    cmbClassificacaoEstabelecimento->setKeyField(QStringLiteral("CODIGO"));
    cmbClassificacaoEstabelecimento->setListField(QStringLiteral("DESCRICAO_CLASSIFICACAO"));
    cmbClassificacaoEstabelecimento->setDataSource(ds);
    cmbClassificacaoEstabelecimento->setDataField(QStringLiteral("EFD_CLAS_ESTAB_IND"));
    cmbClassificacaoEstabelecimento->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbClassificacaoEstabelecimento->setMinimumContentsLength(20);
    c->addWidget(lblClassificacaoEstabelecimento);
    c->addWidget(cmbClassificacaoEstabelecimento, 1);
    a->addWidget(pnlClassificacaoEstabelecimento);
    esquerda->addWidget(gbAtividade);
    esquerda->addStretch();

    // Register 1100
    gbRegistro1100 = new QGroupBox(QStringLiteral(" Registro 1100 "), TbsParametros);
    gbRegistro1100->setObjectName(QStringLiteral("gbRegistro1100"));
    auto* r1100 = new QVBoxLayout(gbRegistro1100);
    rdgRegistro1100 = dbRadio(gbRegistro1100, "rdgRegistro1100", {}, ds, "UTILIZA_DATA_AVERBACAO_1100",
                              {QStringLiteral("Utilizar Data BL"), QStringLiteral("Utilizar Data Averbação")}, {0, 1});
    semMoldura(rdgRegistro1100);
    chkConsideracao1105_1110 = dbCheck(gbRegistro1100, "chkConsideracao1105_1110",
                                       QStringLiteral("Considerar notas Canceladas e Denegadas no 1105 e 1110"), ds,
                                       "CONSIDERA_NOTA_CANCELADA_1100");
    r1100->addWidget(rdgRegistro1100);
    r1100->addWidget(chkConsideracao1105_1110);
    direita->addWidget(gbRegistro1100);

    // Presumed and granted credit, returns of outbound invoices
    gbCreditoPresumido = new QGroupBox(QStringLiteral("Crédito Presumido / Crédito Outorgado"), TbsParametros);
    gbCreditoPresumido->setObjectName(QStringLiteral("gbCreditoPresumido"));
    auto* cp = new QVBoxLayout(gbCreditoPresumido);
    gbSaidas = new QGroupBox(QStringLiteral("Saídas"), gbCreditoPresumido);
    gbSaidas->setObjectName(QStringLiteral("gbSaidas"));
    auto* s = new QVBoxLayout(gbSaidas);
    CK_SaidaCreditoRegistro_e110 = dbCheck(gbSaidas, "CK_SaidaCreditoRegistro_e110",
                                           QStringLiteral("Gera ajuste automático em Outros Créditos - Registro E110"), ds,
                                           "SAIDA_CREDITO_REGISTRO_E110");
    CK_SaidaRegistro_e111 = dbCheck(gbSaidas, "CK_SaidaRegistro_e111", QStringLiteral("Gera Registro E111"), ds,
                                    "SAIDA_REGISTRO_E111");
    s->addWidget(CK_SaidaCreditoRegistro_e110);
    s->addWidget(CK_SaidaRegistro_e111);
    cp->addWidget(gbSaidas);

    gbDevolucoesSaida = new QGroupBox(QStringLiteral("Devoluções de Saída"), gbCreditoPresumido);
    gbDevolucoesSaida->setObjectName(QStringLiteral("gbDevolucoesSaida"));
    auto* d = new QVBoxLayout(gbDevolucoesSaida);
    auto* historico = new QHBoxLayout;
    historico->setSpacing(2);
    lblHistoricoDevolucaoSaida = rotulo(gbDevolucoesSaida, QStringLiteral("Histórico"), "lblHistoricoDevolucaoSaida");
    DBEdt_HistoricoDevolucaoSaida = dbEdit(gbDevolucoesSaida, "DBEdt_HistoricoDevolucaoSaida", ds, "ID_HISTORICO_ICMS");
    DBEdt_HistoricoDevolucaoSaida->setFixedWidth(70);
    SpB_HistoricoDevolucaoSaida = botaoPesquisa(gbDevolucoesSaida, "SpB_HistoricoDevolucaoSaida");
    DBEdt_DescricaoHistoricoDevolucaoSaida = dbEdit(gbDevolucoesSaida, "DBEdt_DescricaoHistoricoDevolucaoSaida", ds,
                                                    "DESCRICAO_HISTORICO_ICMS", true);
    historico->addWidget(lblHistoricoDevolucaoSaida);
    historico->addSpacing(4);
    historico->addWidget(DBEdt_HistoricoDevolucaoSaida);
    historico->addWidget(SpB_HistoricoDevolucaoSaida);
    historico->addWidget(DBEdt_DescricaoHistoricoDevolucaoSaida, 1);
    d->addLayout(historico);
    CK_DevolucaoSaidaDebito_e110 = dbCheck(gbDevolucoesSaida, "CK_DevolucaoSaidaDebito_e110",
                                           QStringLiteral("Gera ajuste automático em Estorno de Créditos - Registro E110"),
                                           ds, "DEVOLUCAO_SAIDA_CREDITO_E110");
    CK_DevolucaoSaidaCredito_e110 = dbCheck(gbDevolucoesSaida, "CK_DevolucaoSaidaCredito_e110",
                                            QStringLiteral("Gera ajuste automático em Outros Débitos - Registro E110"), ds,
                                            "DEVOLUCAO_SAIDA_DEBITO_E110");
    CK_DevolucaoSaida_e111 = dbCheck(gbDevolucoesSaida, "CK_DevolucaoSaida_e111", QStringLiteral("Gera Registro E111"), ds,
                                     "DEVOLUCAO_SAIDA_E111");
    d->addWidget(CK_DevolucaoSaidaDebito_e110);
    d->addWidget(CK_DevolucaoSaidaCredito_e110);
    d->addWidget(CK_DevolucaoSaida_e111);
    cp->addWidget(gbDevolucoesSaida);
    CK_GeraRegistro_c197 = dbCheck(gbCreditoPresumido, "CK_GeraRegistro_c197", QStringLiteral("Gera Registro C197"), ds,
                                   "GERA_REGISTRO_C197");
    cp->addWidget(CK_GeraRegistro_c197);
    direita->addWidget(gbCreditoPresumido);
    direita->addStretch();
}

void TF_ApuracaoIcmsIPIDetalhe::montaNotas(bool saidas)
{
    QWidget* aba = new QWidget;
    aba->setObjectName(saidas ? QStringLiteral("TabSheet2") : QStringLiteral("TabSheet3"));
    PageControl1->addTab(aba, saidas ? QStringLiteral("Débitos") : QStringLiteral("Créditos"));
    auto* v = new QVBoxLayout(aba);
    v->setContentsMargins(2, 2, 2, 2);
    auto* paginas = new QTabWidget(aba);
    paginas->setObjectName(saidas ? QStringLiteral("PgcDebitos") : QStringLiteral("PgcCreditos"));
    v->addWidget(paginas);

    // The invoice items
    auto* notas = new QWidget;
    notas->setObjectName(saidas ? QStringLiteral("tbsNotasSaidas") : QStringLiteral("tbsNotasEntradas"));
    paginas->addTab(notas, saidas ? QStringLiteral("Notas Saídas") : QStringLiteral("Notas Entradas"));
    auto* nv = new QVBoxLayout(notas);
    nv->setContentsMargins(2, 2, 2, 2);
    auto* botoes = new QHBoxLayout;
    const QString marcar = QStringLiteral("Marcar todas"), desmarcar = QStringLiteral("Desmarcar todas"),
                  inverter = QStringLiteral("Inverter");
    const QString alterar = QStringLiteral("Alterar Histórico e Código do Ajuste para o Crédito Presumido/Outorgado");
    ui::SpeedButton* bMarcar = botao(notas, saidas ? "b_SelecionarTodosEtqOV" : "SpeedButton3", marcar, marcar);
    ui::SpeedButton* bDesmarcar = botao(notas, saidas ? "b_DesmarcarTodosEtqOv" : "SpeedButton4", desmarcar, desmarcar);
    ui::SpeedButton* bInverter = botao(notas, saidas ? "b_InverterSelecaoEtqOV" : "SpeedButton5", inverter, inverter);
    ui::SpeedButton* bCredito = botao(notas, saidas ? "SpdB_CreditoPresumido_Debito" : "SpdB_CreditoPresumido_Credito",
                                      QStringLiteral("Crédito Presumido"), alterar);
    ui::SpeedButton* bExporta = botao(notas, saidas ? "btnExportaExcel" : "SpeedButton6", QStringLiteral("Exportar"),
                                      QStringLiteral("Exportar para o Excel"));
    for (QWidget* b : std::initializer_list<QWidget*>{bMarcar, bDesmarcar, bInverter, bCredito}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(bExporta);
    nv->addLayout(botoes);

    auto* q = new Query(QStringLiteral("Data_Base"), this);
    q->setObjectName(saidas ? QStringLiteral("Q_NotaSaidaICMS") : QStringLiteral("Q_NotaEntradaICMS"));
    q->setCachedUpdates(true);
    auto* upd = new kardo::db::UpdateSql(QStringLiteral("Data_Base"));
    q->setUpdateObject(upd);
    auto* ds = new ui::DataSource(q, this);
    auto* grade = new ui::DataGrid(notas);
    grade->setObjectName(saidas ? QStringLiteral("cxGrid1DBBandedTableView1") : QStringLiteral("cxGridDBBandedTableView1"));
    grade->setDataSource(ds);
    nv->addWidget(grade, 1);

    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
        bool soma;
    };
    const QString moeda = QStringLiteral(",0.00");
    auto banda = [&](const QString& titulo, std::initializer_list<Coluna> colunas) {
        const int b = grade->addBand(titulo);
        for (const Coluna& c : colunas) {
            const bool numero = c.soma;
            const int i = grade->addColumn(QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.largura, {},
                                           numero ? moeda : QString());
            grade->setColumnBand(i, b);
            if (c.soma) grade->setFooterSummary(i, ui::SummaryKind::Sum, moeda);
        }
    };
    banda({}, {{"SELECIONADO", "", 24, false}, {"ID_ITEM_NOTA", "ID_ITEM_NOTA", 100, false}});
    grade->setColumnVisible(grade->columnIndex(QStringLiteral("ID_ITEM_NOTA")), false);
    banda({}, {{"MODELO", "Modelo", 58, false}, {"COD_SIT", "Situação", 72, false}, {"REGISTRO_EFD", "Bloco SPED", 86, false}});
    if (saidas)
        banda(QStringLiteral("Nota Fiscal de Saída"),
              {{"ECF", "ECF", 45, false}, {"CODIGO_EMPRESA", "Empresa", 65, false}, {"ESPECIE", "Espécie", 65, false},
               {"SERIE", "Série", 51, false}, {"DOCUMENTO", "Documento", 79, false},
               {"DATA_EMISSAO", "Data Emissão", 100, false}, {"CATEGORIA", "Categoria", 79, false},
               {"SITUACAO", "Situação NFe", 100, false}, {"FORMA_EMISSAO", "Forma Emissão", 107, false}});
    else
        banda(QStringLiteral("Nota Fiscal de Entrada"),
              {{"ESPECIE", "Espécie", 65, false}, {"CODIGO_EMPRESA", "Empresa", 65, false}, {"SERIE", "Série", 51, false},
               {"DOCUMENTO", "Documento", 79, false}, {"DATA_EMISSAO", "Data Emissão", 100, false},
               {"DATA_SAIDA_ENTRADA", "Data Entrada", 100, false}, {"CATEGORIA", "Categoria", 79, false},
               {"SITUACAO", "Situação NFe", 100, false}, {"FORMA_EMISSAO", "Forma Emissão", 107, false}});
    if (saidas)
        banda(QStringLiteral("Participante"),
              {{"CPF_CNPJ", "CNPJ", 110, false}, {"RG_INSCRICAO", "IE", 90, false},
               {"RAZAO_SOCIAL", "Razão Social", 200, false}, {"CODIGO_MUNICIPIO", "Código Município", 128, false},
               {"UF", "UF", 30, false}, {"TIPO_PESSOA", "Tipo Pessoa", 93, false}, {"SUFRAMA", "Sufarma", 70, false},
               {"DATA_VALIDADE_SUFRAMA", "Validade", 75, false}, {"SIMPLES_NACIONAL", "Simples Nac.", 100, false},
               {"DESCRICAO_CONSUMIDOR_FINAL", "Consumidor Final", 128, false}});
    else {
        banda(QStringLiteral("Participante"),
              {{"CPF_CNPJ", "CNPJ", 110, false}, {"RG_INSCRICAO", "IE", 90, false},
               {"RAZAO_SOCIAL", "Razão Social", 200, false}, {"CODIGO_MUNICIPIO", "Código Município", 128, false},
               {"UF", "UF", 30, false}, {"TIPO_PESSOA", "Tipo Pessoa", 93, false},
               {"SIMPLES_NACIONAL", "Simples Nac.", 100, false}});
        banda(QStringLiteral("Dados Bem"), {{"CODIGO_BEM_INICIAL", "Código Bem", 86, false},
                                            {"ID_CATEGORIA_BEM", "Código Categoria", 128, false},
                                            {"CATEGORIA_BEM", "Descrição Categoria", 150, false}});
    }
    banda({}, {{"NCM", "NCM", 70, false}, {"PRODUTO", "Produto", 70, false}, {"DESCRICAO", "Descrição", 200, false},
               {"QUANTIDADE", "Quantidade", 86, false}, {"UNIDADE", "Unidade", 65, false},
               {"VALOR_UNITARIO", "Unitário", 75, false}, {"VALOR_DESCONTO", "Desconto", 75, true},
               {"VALOR_DESPESAS_ACESSORIAS", "Desp. Acessorias", 128, true},
               {"VALOR_TOTAL_PRODUTOS", "Total Produtos", 114, true}, {"VALOR_CONTABIL", "Valor Contábil", 114, true},
               {"CFOP", "CFOP", 45, false}, {"CONTA_CONTABIL", "Conta Contábil", 120, false}});
    if (saidas)
        banda(QStringLiteral("ICMS"),
              {{"CST_ICMS", "CST", 40, false}, {"BASE_CALCULO_ICMS", "Base Cálculo", 100, true},
               {"ALIQUOTA_ICMS", "Alíquota", 72, false}, {"REDUCAO_ICMS", "Redução", 65, false},
               {"VALOR_ICMS", "Valor Imposto", 107, true}, {"VALOR_ICMS_ISENTAS", "Isentas", 85, true},
               {"VALOR_ICMS_OUTRAS", "Outras", 85, true},
               {"VALOR_ESTORNO_DEBITO_INDEVIDO", "Estorno Débito Indevido", 177, true}});
    else {
        banda(QStringLiteral("ICMS"),
              {{"CST_ICMS", "CST", 40, false}, {"BASE_CALCULO_ICMS", "Base Cálculo", 100, true},
               {"ALIQUOTA_ICMS", "Alíquota", 72, false}, {"REDUCAO_ICMS", "Redução", 65, false},
               {"VALOR_ICMS", "Valor Imposto", 107, true}, {"VALOR_DESONERACAO_ICMS", "Valor Desoneração", 135, true},
               {"VALOR_ICMS_ISENTAS", "Isentas", 85, true}, {"VALOR_ICMS_OUTRAS", "Outras", 85, true}});
        banda(QStringLiteral("Diferencial"),
              {{"DIFERENCIAL_ALIQUOTA_ICMS", "Alíquota", 72, false}, {"VALOR_DIFAL", "Valor", 85, true}});
    }
    banda(QStringLiteral("IPI"),
          {{"CST_IPI", "CST", 40, false}, {"BASE_CALCULO_IPI", "Base Cálculo", 100, true},
           {"ALIQUOTA_IPI", "Alíquota", 72, false}, {"VLR_IPI_ITEM", "Valor Imposto", 107, true},
           {"VALOR_IPI_ISENTAS", "Isentas", 85, true}, {"VALOR_IPI_OUTRAS", "Outras", 85, true}});
    banda(QStringLiteral("ST"),
          {{"BASE_CALCULO_ST", "Base Cálculo", 100, true}, {"ALIQUOTA_ST", "Alíquota", 72, false},
           {"REDUCAO_ST", "Redução", 65, false}, {"VALOR_ICMS_ST", "Valor Imposto", 107, true}});
    if (saidas)
        banda(QStringLiteral("DIFAL"),
              {{"BASE_CALCULO_ICMS_UF_DESTINO", "Base Cálculo", 100, true},
               {"ALIQUOTA_INTERNA_UF_DESTINO", "Alíquota Interna", 128, false},
               {"REDUCAO_UF_DESTINO", "Redução", 65, false}, {"ALIQUOTA_ICMS_INTERESTADUAL", "Alíquota ICMS", 107, false},
               {"VALOR_ICMS_INTER_UF_REM", "Valor Remetente", 121, true},
               {"VALOR_ICMS_INTER_UF_DESTINO", "Valor Destinatário", 142, true},
               {"VALOR_FCP_UF_DESTINO", "Fundo Combate Pobreza", 163, true}});
    banda(QStringLiteral("Crédito Presumido / Crédito Outorgado"),
          {{"BASE_CALCULO_CREDITO_PRESUMIDO", "Base Cálculo", 100, true},
           {"ALIQUOTA_CREDITO_PRESUMIDO", "Alíquota", 72, false}, {"VALOR_CREDITO_PRESUMIDO", "Valor", 85, true},
           {"COD_AJUSTE_CREDITO_PRESUMIDO", "Código Ajuste Doc. Fiscal", 191, false},
           {"COD_AJUSTE_PRESUMIDO_APURACAO", "Código Ajuste Apuração ICMS", 205, false},
           {"ID_HISTORICO_CRED_PRESUMIDO", "Histórico", 79, false},
           {"DESCRICAO_HIST_CRED_PRESUMIDO", "Descrição", 200, false}});
    grade->setFooterVisible(true);

    // Totals by state and by CFOP
    auto* resumo = new QWidget;
    resumo->setObjectName(saidas ? QStringLiteral("tbsResumoSaidas") : QStringLiteral("tbsResumoEntradas"));
    paginas->addTab(resumo, QStringLiteral("Resumo"));
    auto* rv = new QHBoxLayout(resumo);
    auto demonstrativo = [&](const QString& titulo, const char* nomeQuery, const char* nomeGrade, const char* nomeBotao,
                             const char* chave, const char* tituloChave, Query*& qOut, ui::DataSource*& dsOut,
                             ui::DataGrid*& gOut, ui::SpeedButton*& bOut) {
        auto* g = new QGroupBox(titulo, resumo);
        auto* gv = new QVBoxLayout(g);
        auto* linha = new QHBoxLayout;
        linha->addStretch();
        bOut = botao(g, nomeBotao, QStringLiteral("Exportar"), QStringLiteral("Exportar para o Excel"));
        linha->addWidget(bOut);
        gv->addLayout(linha);
        qOut = new Query(QStringLiteral("Data_Base"), this);
        qOut->setObjectName(QLatin1String(nomeQuery));
        qOut->sql().setLines(kardo::apuracao::SqlResumoNotas(
            saidas ? kardo::apuracao::NotasSaida : kardo::apuracao::NotasEntrada,
            qstrcmp(chave, "UF") == 0 ? kardo::apuracao::Agrupamento::UF : kardo::apuracao::Agrupamento::CFOP));
        dsOut = new ui::DataSource(qOut, this);
        gOut = new ui::DataGrid(g);
        gOut->setObjectName(QLatin1String(nomeGrade));
        gOut->setDataSource(dsOut);
        gOut->addColumn(QLatin1String(chave), QLatin1String(tituloChave), 50);
        for (const auto& [campo, rotuloColuna] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"VALOR_CONTABIL", "Valor Contábil"},
                 {"BASE_CALCULO_ICMS", "Base Cálculo ICMS"},
                 {"VALOR_ICMS", "Valor ICMS"},
                 {"VALOR_ICMS_ISENTAS", "Isentas"},
                 {"VALOR_ICMS_OUTRAS", "Outras"},
                 {"VALOR_ICMS_ST", "Valor ICMS ST"},
                 {"VALOR_IPI", "Valor IPI"}}) {
            const int i = gOut->addColumn(QLatin1String(campo), QString::fromUtf8(rotuloColuna), 95, {}, moeda);
            gOut->setFooterSummary(i, ui::SummaryKind::Sum, moeda);
        }
        gOut->setFooterVisible(true);
        gOut->setReadOnly(true);
        gv->addWidget(gOut, 1);
        rv->addWidget(g, 1);
    };

    if (saidas) {
        PgcDebitos = paginas;
        TabSheet2 = aba;
        tbsNotasSaidas = notas;
        tbsResumoSaidas = resumo;
        Q_NotaSaidaICMS = q;
        Upd_NotasSaida = upd;
        DS_NotaSaidaICMS = ds;
        cxGrid1DBBandedTableView1 = grade;
        b_SelecionarTodosEtqOV = bMarcar;
        b_DesmarcarTodosEtqOv = bDesmarcar;
        b_InverterSelecaoEtqOV = bInverter;
        SpdB_CreditoPresumido_Debito = bCredito;
        btnExportaExcel = bExporta;
        NotasSaidas = new kardo::apuracao::TNotasApuracao(kardo::apuracao::NotasSaida, q, grade, this);
        demonstrativo(QStringLiteral("Demonstrativo de Saídas por Unidade de Federação"), "Q_ResumoSaidaUF",
                      "cxGridResumoSaidaUF", "SpeedButton2", "UF", "UF", Q_ResumoSaidaUF, DS_ResumoSaidaUF,
                      cxGridResumoSaidaUF, SpeedButton2);
        demonstrativo(QStringLiteral("Demonstrativo de Saídas por CFOP"), "Q_ResumoSaidaCFOP", "cxGridResumoSaidaCFOP",
                      "SpeedButton1", "CFOP", "CFOP", Q_ResumoSaidaCFOP, DS_ResumoSaidaCFOP, cxGridResumoSaidaCFOP,
                      SpeedButton1);
    } else {
        PgcCreditos = paginas;
        TabSheet3 = aba;
        tbsNotasEntradas = notas;
        tbsResumoEntradas = resumo;
        Q_NotaEntradaICMS = q;
        Upd_NotasEntrada = upd;
        DS_NotaEntradaICMS = ds;
        cxGridDBBandedTableView1 = grade;
        SpeedButton3 = bMarcar;
        SpeedButton4 = bDesmarcar;
        SpeedButton5 = bInverter;
        SpdB_CreditoPresumido_Credito = bCredito;
        SpeedButton6 = bExporta;
        NotasEntradas = new kardo::apuracao::TNotasApuracao(kardo::apuracao::NotasEntrada, q, grade, this);
        demonstrativo(QStringLiteral("Demonstrativo de Entradas por Unidade de Federação"), "Q_ResumoEntradaUF",
                      "cxGridResumoEntradaUF", "SpeedButton7", "UF", "UF", Q_ResumoEntradaUF, DS_ResumoEntradaUF,
                      cxGridResumoEntradaUF, SpeedButton7);
        demonstrativo(QStringLiteral("Demonstrativo de Entradas por CFOP"), "Q_ResumoEntradaCFOP",
                      "cxGridResumoEntradaCFOP", "SpeedButton8", "CFOP", "CFOP", Q_ResumoEntradaCFOP,
                      DS_ResumoEntradaCFOP, cxGridResumoEntradaCFOP, SpeedButton8);
    }
}

void TF_ApuracaoIcmsIPIDetalhe::montaApuracaoParcial()
{
    TabApuracaoParcial = new QWidget;
    TabApuracaoParcial->setObjectName(QStringLiteral("TabApuracaoParcial"));
    PageControl1->addTab(TabApuracaoParcial, QStringLiteral("Apuração Parcial"));
    auto* v = new QVBoxLayout(TabApuracaoParcial);
    v->setContentsMargins(2, 2, 2, 2);
    auto* botoes = new QHBoxLayout;
    B_IncluiApuracaoParcial = botao(TabApuracaoParcial, "B_IncluiApuracaoParcial", QStringLiteral("Incluir"),
                                    QStringLiteral("Incluir uma apuração parcial"));
    B_ModificaApuracaoParcial = botao(TabApuracaoParcial, "B_ModificaApuracaoParcial", QStringLiteral("Modificar"),
                                      QStringLiteral("Modificar a apuração parcial"));
    B_ExcluiApuracaoParcial = botao(TabApuracaoParcial, "B_ExcluiApuracaoParcial", QStringLiteral("Excluir"),
                                    QStringLiteral("Excluir a apuração parcial"));
    for (QWidget* b : std::initializer_list<QWidget*>{B_IncluiApuracaoParcial, B_ModificaApuracaoParcial,
                                                      B_ExcluiApuracaoParcial}) {
        b->setMinimumWidth(80);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    v->addLayout(botoes);

    Q_ApuracaoParcial = new Query(QStringLiteral("Data_Base"), this);
    Q_ApuracaoParcial->setObjectName(QStringLiteral("Q_ApuracaoParcial"));
    Q_ApuracaoParcial->setCachedUpdates(true);
    Upd_ApuracaoParcial = new kardo::db::UpdateSql(QStringLiteral("Data_Base"));
    Q_ApuracaoParcial->setUpdateObject(Upd_ApuracaoParcial);
    DS_ApuracaoParcial = new ui::DataSource(Q_ApuracaoParcial, this);
    cxGridApuracaoParcial = new ui::DataGrid(TabApuracaoParcial);
    cxGridApuracaoParcial->setObjectName(QStringLiteral("cxGridApuracaoParcial"));
    cxGridApuracaoParcial->setDataSource(DS_ApuracaoParcial);
    const QString soma = QStringLiteral("#,0.00");
    cxGridApuracaoParcial->addColumn(QStringLiteral("ID_APURACAO_ICMS"), QStringLiteral("Código"), 60);
    cxGridApuracaoParcial->addColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo"), 40);
    cxGridApuracaoParcial->addColumn(QStringLiteral("DATA_INICIAL"), QStringLiteral("Data Inicial"), 85);
    cxGridApuracaoParcial->addColumn(QStringLiteral("DATA_FINAL"), QStringLiteral("Data Final"), 85);
    for (const auto& [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"VALOR_SAIDA", "Valor Saída"},
             {"TOTAL_DEBITO", "Total Débito"},
             {"VALOR_ENTRADA", "Valor Entrada"},
             {"TOTAL_CREDITO", "Total Crédito"},
             {"SALDO_DEVEDOR", "Saldo Devedor"},
             {"DEDUCAO", "Dedução"},
             {"IMPOSTO_RECOLHER", "Imposto Recolher"}}) {
        const int i = cxGridApuracaoParcial->addColumn(QLatin1String(campo), QString::fromUtf8(titulo), 105, {},
                                                       QStringLiteral(",0.00"));
        cxGridApuracaoParcial->setFooterSummary(i, ui::SummaryKind::Sum, soma);
    }
    cxGridApuracaoParcial->addColumn(QStringLiteral("Estado"), QStringLiteral("Estado"), 70);
    cxGridApuracaoParcial->setFooterVisible(true);
    cxGridApuracaoParcial->setReadOnly(true);
    cxGridApuracaoParcial->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGridApuracaoParcial, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(cxGridApuracaoParcial->mapToGlobal(p)); });
    v->addWidget(cxGridApuracaoParcial, 1);
}

QLabel* TF_ApuracaoIcmsIPIDetalhe::criaDetalhe(const QString& nome)
{
    auto* l = new QLabel(QStringLiteral("Detalhes"));
    l->setObjectName(nome);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    ui::setEnabledTextColour(l, QPalette::WindowText, QColor(0, 0, 255));
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
    detalhes_ << l;
    return l;
}

// The frame of one result panel; its rows and payment fields go into the grid.
QFrame* TF_ApuracaoIcmsIPIDetalhe::montaResumo(const QString& nome, QGridLayout*& grade)
{
    auto* painel = new QFrame;
    painel->setObjectName(nome);
    painel->setFrameShape(QFrame::StyledPanel);
    grade = new QGridLayout(painel);
    grade->setContentsMargins(4, 2, 4, 2);
    grade->setVerticalSpacing(0);
    grade->setHorizontalSpacing(3);
    return painel;
}

void TF_ApuracaoIcmsIPIDetalhe::montaFechamento()
{
    ui::DataSource* ds = lista_->DS_MainTable;
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Fechamento"));
    auto* externo = new QVBoxLayout(TabSheet4);
    externo->setContentsMargins(0, 0, 0, 0);
    auto* rolagem = new QScrollArea(TabSheet4);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    externo->addWidget(rolagem);
    auto* conteudo = new QWidget;
    rolagem->setWidget(conteudo);
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(4, 4, 4, 4);

    // Run, book, last run, warning and the close
    auto* topo = new QHBoxLayout;
    btnApurar = botao(conteudo, "btnApurar", QStringLiteral("&Apurar"), QStringLiteral("Apurar o período"));
    btnImprimirApuracao = botao(conteudo, "btnImprimirApuracao", QStringLiteral("&Imprimir"),
                                QStringLiteral("Imprimir o livro de apuração"));
    for (QWidget* b : {static_cast<QWidget*>(btnApurar), static_cast<QWidget*>(btnImprimirApuracao)}) {
        b->setMinimumSize(80, 30);
        topo->addWidget(b);
    }
    gbUltimaApuracao = new QGroupBox(QStringLiteral("Última apuração"), conteudo);
    gbUltimaApuracao->setObjectName(QStringLiteral("gbUltimaApuracao"));
    auto* ua = new QHBoxLayout(gbUltimaApuracao);
    ua->setContentsMargins(6, 2, 6, 4);
    dbeDataApuracao = dbEdit(gbUltimaApuracao, "dbeDataApuracao", ds, "DATA_APURACAO", true);
    dbeDataApuracao->setFixedWidth(130);
    dbeUsuarioApuracao = dbEdit(gbUltimaApuracao, "dbeUsuarioApuracao", ds, "USUARIO_APURACAO", true);
    dbeUsuarioApuracao->setFixedWidth(110);
    ua->addWidget(dbeDataApuracao);
    ua->addWidget(dbeUsuarioApuracao);
    topo->addWidget(gbUltimaApuracao);

    gbFechamento = new QGroupBox(QStringLiteral("Fechamento"), conteudo);
    gbFechamento->setObjectName(QStringLiteral("gbFechamento"));
    auto* fe = new QHBoxLayout(gbFechamento);
    fe->setContentsMargins(6, 2, 6, 4);
    dbeUsuarioFechamento = dbEdit(gbFechamento, "dbeUsuarioFechamento", ds, "USUARIO_FECHAMENTO", true);
    dbeUsuarioFechamento->setFixedWidth(110);
    dbeDataFechamento = dbEdit(gbFechamento, "dbeDataFechamento", ds, "DATA_FECHAMENTO", true);
    dbeDataFechamento->setFixedWidth(130);
    btnReabrir = botao(gbFechamento, "btnReabrir", QStringLiteral("Fechar"), QStringLiteral("Fechar ou reabrir o período"));
    btnReabrir->setMinimumWidth(80);
    fe->addWidget(rotulo(gbFechamento, QStringLiteral("Usuário")));
    fe->addWidget(dbeUsuarioFechamento);
    fe->addWidget(rotulo(gbFechamento, QStringLiteral("Data")));
    fe->addWidget(dbeDataFechamento);
    fe->addWidget(btnReabrir);
    topo->addWidget(gbFechamento);

    pnlPeriodoInconsistencia = new QFrame(conteudo);
    pnlPeriodoInconsistencia->setObjectName(QStringLiteral("pnlPeriodoInconsistencia"));
    pnlPeriodoInconsistencia->setAutoFillBackground(true);
    {
        QPalette p = pnlPeriodoInconsistencia->palette();
        p.setColor(QPalette::Window, QColor(255, 0, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        pnlPeriodoInconsistencia->setPalette(p);
    }
    auto* pi = new QHBoxLayout(pnlPeriodoInconsistencia);
    pi->setContentsMargins(8, 2, 8, 2);
    auto* aviso = rotulo(pnlPeriodoInconsistencia, QStringLiteral("Periodo com Inconsistências"));
    QFont fa = aviso->font();
    fa.setBold(true);
    aviso->setFont(fa);
    pi->addWidget(aviso);
    topo->addWidget(pnlPeriodoInconsistencia);
    btnVisualizarDocInconsistencias = botao(conteudo, "btnVisualizarDocInconsistencias", QStringLiteral("Visualizar"),
                                            QStringLiteral("Clique para Visualizar os Documentos Inconsistentes"));
    topo->addWidget(btnVisualizarDocInconsistencias);
    topo->addStretch();
    v->addLayout(topo);

    // Files
    gbArquivos = new QGroupBox(QStringLiteral("Arquivos"), conteudo);
    gbArquivos->setObjectName(QStringLiteral("gbArquivos"));
    auto* av = new QVBoxLayout(gbArquivos);
    av->setContentsMargins(4, 2, 4, 4);
    PgcArquivos = new QTabWidget(gbArquivos);
    PgcArquivos->setObjectName(QStringLiteral("PgcArquivos"));
    av->addWidget(PgcArquivos);
    struct Arquivo {
        const char* aba;
        const char* titulo;
        const char* caminho;
        const char* botaoCaminho;
        const char* botaoGerar;
        const char* legenda;
        const char* usuario;
        const char* data;
        QWidget** abaOut;
        QLineEdit** caminhoOut;
        ui::SpeedButton** caminhoBotaoOut;
        ui::SpeedButton** gerarOut;
    };
    const Arquivo arquivos[] = {
        {"tbsEFD", "EFD", "EdtSalvarEmEFD", "b_diretorioEFD", "SpeedButton10", "G&erar Arquivo", "USUARIO_GERACAO_EFD",
         "DATA_GERACAO_EFD", &tbsEFD, &EdtSalvarEmEFD, &b_diretorioEFD, &SpeedButton10},
        {"tbsSintegra", "Sintegra", "EdtSalvarEmSintegra", "b_diretorioSintegra", "SpeedButton12", "Gerar &Arquivo",
         "USUARIO_GERACAO_SINTEGRA", "DATA_GERACAO_SINTEGRA", &tbsSintegra, &EdtSalvarEmSintegra, &b_diretorioSintegra,
         &SpeedButton12},
        {"tbsGIA", "GIA", "EdtSalvarEmGIA", "b_diretorioGIA", "b_GerarArquivoGIA", "Gerar &Arquivo", "USUARIO_GERACAO_GIA",
         "DATA_GERACAO_GIA", &tbsGIA, &EdtSalvarEmGIA, &b_diretorioGIA, &b_GerarArquivoGIA},
        {"tbsDMA", "DMA", "EdtSalvarEmDma", "b_diretorioDMA", "b_GerarArquivoDMA", "Gerar &Arquivo", "USUARIO_GERACAO_DMA",
         "DATA_GERACAO_DMA", &tbsDMA, &EdtSalvarEmDma, &b_diretorioDMA, &b_GerarArquivoDMA},
        {"tbsDIME", "DIME", "EdtSalvarEmDIME", "b_diretorioDIME", "b_GerarArquivoDIME", "Gerar &Arquivo",
         "USUARIO_GERACAO_DIME", "DATA_GERACAO_DIME", &tbsDIME, &EdtSalvarEmDIME, &b_diretorioDIME, &b_GerarArquivoDIME},
        {"tbsPGVAT", "PGVAT", "EdtSalvarEmPGVAT", "b_diretorioPGVAT", "b_GerarArquivoPGVAT", "Gerar &Arquivo",
         "USUARIO_GERACAO_PGVAT", "DATA_GERACAO_PGVAT", &tbsPGVAT, &EdtSalvarEmPGVAT, &b_diretorioPGVAT,
         &b_GerarArquivoPGVAT},
        {"tbsDIEF", "DIEF", "edtSalvarEmDIEF", "b_DiretorioDIEF", "b_GerarArquivoDIEF", "Gerar &Arquivo",
         "USUARIO_GERACAO_DIEF", "DATA_GERACAO_DIEF", &tbsDIEF, &edtSalvarEmDIEF, &b_DiretorioDIEF, &b_GerarArquivoDIEF},
    };
    for (const Arquivo& a : arquivos) {
        auto* aba = new QWidget;
        aba->setObjectName(QLatin1String(a.aba));
        PgcArquivos->addTab(aba, QLatin1String(a.titulo));
        auto* g = new QGridLayout(aba);
        g->setContentsMargins(6, 4, 6, 4);
        auto* caminho = new QLineEdit(aba);
        caminho->setObjectName(QLatin1String(a.caminho));
        caminho->setFixedHeight(AlturaLinha + 2);
        auto* escolhe = botaoPesquisa(aba, a.botaoCaminho);
        auto* gera = botao(aba, a.botaoGerar, QString::fromUtf8(a.legenda));
        gera->setMinimumWidth(110);
        auto* usuario = dbEdit(aba, "", ds, a.usuario, true);
        usuario->setObjectName(QStringLiteral("dbe") + QLatin1String(a.usuario));
        usuario->setFixedWidth(110);
        auto* data = dbEdit(aba, "", ds, a.data, true);
        data->setObjectName(QStringLiteral("dbe") + QLatin1String(a.data));
        data->setFixedWidth(130);
        g->addWidget(rotulo(aba, QStringLiteral("Salvar em")), 0, 0);
        g->addWidget(caminho, 0, 1);
        g->addWidget(escolhe, 0, 2);
        g->addWidget(gera, 0, 3);
        g->addItem(new QSpacerItem(16, 1), 0, 4);
        g->addWidget(rotulo(aba, QStringLiteral("Última geração")), 0, 5);
        g->addWidget(usuario, 0, 6);
        g->addWidget(data, 0, 7);
        g->setColumnStretch(1, 1);
        *a.abaOut = aba;
        *a.caminhoOut = caminho;
        *a.caminhoBotaoOut = escolhe;
        *a.gerarOut = gera;
    }
    v->addWidget(gbArquivos);

    // Results
    gbResultado = new QGroupBox(QStringLiteral("Resultado da Apuração"), conteudo);
    gbResultado->setObjectName(QStringLiteral("gbResultado"));
    auto* rh = new QHBoxLayout(gbResultado);
    rh->setContentsMargins(4, 2, 4, 4);
    v->addWidget(gbResultado, 1);

    struct Linha {
        const char* titulo;
        QStringList campos;
        QList<QLabel**> detalhes;
    };
    // Builds the rows of a panel: each caption with the fields of its columns.
    auto preenche = [&](QFrame* painel, QGridLayout* g, const QStringList& cabecalhos, ui::DataSource* fonte,
                        const QList<Linha>& ls) {
        int linha = 0;
        for (int c = 0; c < cabecalhos.size(); ++c) {
            auto* cab = rotulo(painel, cabecalhos[c]);
            QFont f = cab->font();
            f.setBold(true);
            cab->setFont(f);
            cab->setAlignment(Qt::AlignRight);
            g->addWidget(cab, linha, 1 + 2 * c);
        }
        if (!cabecalhos.isEmpty()) ++linha;
        for (const Linha& l : ls) {
            g->addWidget(rotulo(painel, QString::fromUtf8(l.titulo)), linha, 0);
            for (int c = 0; c < l.campos.size(); ++c) {
                g->addWidget(dbValor(painel, QStringLiteral("dbe_") + painel->objectName() + QLatin1Char('_') + l.campos[c],
                                     fonte, l.campos[c]),
                             linha, 1 + 2 * c);
                if (c < l.detalhes.size() && l.detalhes[c]) g->addWidget(*l.detalhes[c], linha, 2 + 2 * c);
            }
            ++linha;
        }
        return linha;
    };
    auto quinzeLinhas = [](const QString& s, const QString& debito, const QString& credito, QLabel** outrosDeb,
                           QLabel** estCred, QLabel** outrosCred, QLabel** estDeb, QLabel** deducoes) {
        return QList<Linha>{
            {"   Por Saídas com Débito de Imposto", {debito}, {}},
            {"   Outros Débitos", {QStringLiteral("OUTROS_DEBITOS_") + s}, {outrosDeb}},
            {"   Estorno de Créditos", {QStringLiteral("ESTORNOS_CREDITO_") + s}, {estCred}},
            {"   Total Débito do Imposto", {QStringLiteral("TOTAL_DEBITO_IMPOSTO_") + s}, {}},
            {"   Por Entradas com  Crédito de Imposto", {credito}, {}},
            {"   Outros Créditos", {QStringLiteral("OUTROS_CREDITO_") + s}, {outrosCred}},
            {"   Estorno de Débitos", {QStringLiteral("ESTORNOS_DEBITO_") + s}, {estDeb}},
            {"   Subtotal", {QStringLiteral("SUBTOTAL_") + s}, {}},
            {"   Saldo Credor do Período Anterior", {QStringLiteral("SALDO_CREDOR_") + s}, {}},
            {"   Devolução de Notas de Saída", {QStringLiteral("DEVOLUCAO_") + s}, {}},
            {"   Total Crédito do Imposto", {QStringLiteral("TOTAL_CREDITO_IMPOSTO_") + s}, {}},
            {"   Deduções", {QStringLiteral("DEDUCAO_") + s}, {deducoes}},
            {"   Saldo Devedor", {QStringLiteral("SALDO_DEVEDOR_") + s}, {}},
            {"   Imposto a Recolher", {QStringLiteral("IMPOSTO_RECOLHER_") + s}, {}},
            {"   Saldo Credor a Transportar para o Período Seguinte", {QStringLiteral("SALDOCR_TRANS_SEGUINTE_") + s}, {}},
        };
    };
    auto pagamento = [&](QFrame* painel, QGridLayout* g, int linha, QWidget* receita, QWidget* vencimento,
                         QWidget* obrigacao) {
        g->addWidget(rotulo(painel, QStringLiteral("   Código Receita")), linha, 0);
        g->addWidget(receita, linha, 1);
        g->addWidget(rotulo(painel, QStringLiteral("   Data Vencimento")), linha + 1, 0);
        g->addWidget(vencimento, linha + 1, 1);
        g->addWidget(rotulo(painel, QStringLiteral("   Código Obrigação")), linha + 2, 0);
        g->addWidget(obrigacao, linha + 2, 1, 1, 4);
        return linha + 3;
    };
    auto campoPagamento = [](QWidget* w) {
        w->setFixedHeight(AlturaLinha + 2);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // The list opens wider than the field.
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(12);
        } else {
            w->setFixedWidth(95);
        }
        return w;
    };

    // Own ICMS and IPI
    QGridLayout* g12 = nullptr;
    Panel12 = montaResumo(QStringLiteral("Panel12"), g12);
    QryResumo = new Query(QStringLiteral("Data_Base"), this);
    QryResumo->setObjectName(QStringLiteral("QryResumo"));
    DS_QryResumo = new ui::DataSource(QryResumo, this);
    Label15 = criaDetalhe(QStringLiteral("Label15"));
    Label16 = criaDetalhe(QStringLiteral("Label16"));
    Label1 = criaDetalhe(QStringLiteral("Label1"));
    Label2 = criaDetalhe(QStringLiteral("Label2"));
    Label10 = criaDetalhe(QStringLiteral("Label10"));
    Label32 = criaDetalhe(QStringLiteral("Label32"));
    Label17 = criaDetalhe(QStringLiteral("Label17"));
    Label18 = criaDetalhe(QStringLiteral("Label18"));
    Label20 = criaDetalhe(QStringLiteral("Label20"));
    Label21 = criaDetalhe(QStringLiteral("Label21"));
    Label22 = criaDetalhe(QStringLiteral("Label22"));
    QList<Linha> proprio = quinzeLinhas(QStringLiteral("ICMS"), QStringLiteral("VALOR_IMPOSTO_ICMS_DEBITO"),
                                        QStringLiteral("VALOR_IMPOSTO_ICMS_CREDITO"), &Label15, &Label16, &Label1,
                                        &Label2, &Label10);
    const QList<Linha> ipi = quinzeLinhas(QStringLiteral("IPI"), QStringLiteral("VALOR_IMPOSTO_IPI_DEBITO"),
                                          QStringLiteral("VALOR_IMPOSTO_IPI_CREDITO"), &Label17, &Label18, &Label20,
                                          &Label21, &Label22);
    for (int i = 0; i < proprio.size(); ++i) {
        proprio[i].campos << ipi[i].campos;
        proprio[i].detalhes = QList<QLabel**>{proprio[i].detalhes.value(0), ipi[i].detalhes.value(0)};
    }
    int linha12 = preenche(Panel12, g12, {QStringLiteral("ICMS"), QStringLiteral("IPI")}, DS_QryResumo, proprio);
    Q_TabelaObrigacaoIcms = new Query(QStringLiteral("Data_Base"), this);
    Q_TabelaObrigacaoIcms->setObjectName(QStringLiteral("Q_TabelaObrigacaoIcms"));
    Q_TabelaObrigacaoIcms->sql().setLines({
        QStringLiteral("SELECT TOI.CODIGO_OBRIGACAO AS \"Código Obrigação\","),
        QStringLiteral("       TOI.DESCRICAO AS \"Descrição Obrigação\","),
        QStringLiteral("       concat('(', TOI.CODIGO_OBRIGACAO, ') - ', TOI.DESCRICAO) AS descricao_obrigacao,"),
        QStringLiteral("       TOI.ID_TABELA_OBRIGACAO_ICMS AS id_tabela_obrigacao_icms"),
        QStringLiteral("  FROM KARDO_FIS.TABELA_OBRIGACAO_ICMS TOI"),
        QStringLiteral(" ORDER BY TOI.CODIGO_OBRIGACAO, TOI.DESCRICAO"),
    });
    DS_TabelaObrigacaoIcms = new ui::DataSource(Q_TabelaObrigacaoIcms, this);
    dbeCodigoReceita = dbEdit(Panel12, "dbeCodigoReceita", ds, "CODIGO_RECEITA_EFD");
    ddeDataVencimentoIcms = dbData(Panel12, "ddeDataVencimentoIcms", ds, "DATA_VENCIMENTO_RECOLHER");
    rcbCodigoObrigacaoIcms = dbObrigacao(Panel12, "rcbCodigoObrigacaoIcms", DS_TabelaObrigacaoIcms, ds, "ID_TABELA_OBRIGACAO_ICMS");
    linha12 = pagamento(Panel12, g12, linha12, campoPagamento(dbeCodigoReceita), campoPagamento(ddeDataVencimentoIcms),
                        campoPagamento(rcbCodigoObrigacaoIcms));
    g12->addWidget(rotulo(Panel12, QStringLiteral("   Valores recolhidos ou a recolher extra-apuração")), linha12, 0);
    g12->addWidget(dbValor(Panel12, QStringLiteral("dbe_Panel12_DEBITOS_EXTRA_APURACAO"), DS_QryResumo,
                           QStringLiteral("DEBITOS_EXTRA_APURACAO")),
                   linha12, 1);
    g12->addWidget(Label32, linha12, 2);
    g12->setRowStretch(linha12 + 1, 1);
    g12->setColumnStretch(0, 1);
    rh->addWidget(Panel12, 3);

    // Further taxes, one sub-tab each
    cxPageControl1 = new QTabWidget(gbResultado);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    rh->addWidget(cxPageControl1, 2);
    auto subAba = [&](const char* nome, const QString& titulo) {
        auto* aba = new QWidget;
        aba->setObjectName(QLatin1String(nome));
        auto* l = new QVBoxLayout(aba);
        l->setContentsMargins(2, 2, 2, 2);
        cxPageControl1->addTab(aba, titulo);
        return aba;
    };
    auto resumoQuery = [&](const char* nome, bool cache, kardo::db::UpdateSql** upd, ui::DataSource*& fonte) {
        auto* q = new Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(QLatin1String(nome));
        if (cache) q->setCachedUpdates(true);
        if (upd) {
            *upd = new kardo::db::UpdateSql(QStringLiteral("Data_Base"));
            q->setUpdateObject(*upd);
        }
        fonte = new ui::DataSource(q, this);
        return q;
    };
    auto cabecalhoUF = [&](QFrame* painel, QGridLayout* g, ui::DataSource* fonte) {
        g->addWidget(rotulo(painel, QStringLiteral("   UF")), 0, 0);
        auto* uf = dbValor(painel, painel->objectName() + QStringLiteral("_UF"), fonte, QStringLiteral("UF"));
        uf->setAlignment(Qt::AlignCenter);
        uf->setFixedWidth(40);
        g->addWidget(uf, 0, 1, Qt::AlignRight);
    };
    auto combo = [&](QWidget* pai, const char* nome, ui::DataSource* fonte, const char* campo) {
        auto* c = new ui::DBComboBox(pai);
        c->setObjectName(QLatin1String(nome));
        c->setDataSource(fonte);
        c->setDataField(QLatin1String(campo));
        return c;
    };
    // The panel of a state repeats for every row of its summary.
    auto repete = [&](QWidget* aba, QFrame* painel, ui::DataSource* fonte) {
        auto* grade = new ui::PanelGrid(aba);
        grade->setObjectName(QStringLiteral("grd_") + painel->objectName());
        grade->setPanel(painel);
        grade->setDataSource(fonte);
        aba->layout()->addWidget(grade);
        return grade;
    };
    auto painelImposto = [&](QWidget* aba, const char* nome, ui::DataSource* fonte, const QList<Linha>& ls,
                             const char* receitaNome, const char* vencimentoNome, const char* obrigacaoNome,
                             ui::DBEdit*& receita, ui::DBDateEdit*& vencimento, ui::DBComboBox*& obrigacao) {
        QGridLayout* g = nullptr;
        QFrame* painel = montaResumo(QLatin1String(nome), g);
        cabecalhoUF(painel, g, fonte);
        g->addItem(new QSpacerItem(1, 1), 0, 2);
        int linha = 1;
        for (const Linha& l : ls) {
            g->addWidget(rotulo(painel, QString::fromUtf8(l.titulo)), linha, 0);
            g->addWidget(dbValor(painel, QStringLiteral("dbe_") + painel->objectName() + QLatin1Char('_') + l.campos[0],
                                 fonte, l.campos[0]),
                         linha, 1);
            if (!l.detalhes.isEmpty() && l.detalhes[0]) g->addWidget(*l.detalhes[0], linha, 2);
            ++linha;
        }
        receita = dbEdit(painel, receitaNome, fonte, "CODIGO_RECEITA_EFD");
        vencimento = dbData(painel, vencimentoNome, fonte, "DATA_VENCIMENTO_RECOLHER");
        obrigacao = combo(painel, obrigacaoNome, fonte, "ID_TABELA_OBRIGACAO_ICMS");
        linha = pagamento(painel, g, linha, campoPagamento(receita), campoPagamento(vencimento), campoPagamento(obrigacao));
        g->setColumnStretch(0, 1);
        return painel;
    };

    tbsICMSST = subAba("tbsICMSST", QStringLiteral("ICMS ST"));
    Q_ResumoIcmsST = resumoQuery("Q_ResumoIcmsST", true, &upd_ResumoST, DS_ResumoIcmsST);
    lblDetalheDebitosST = criaDetalhe(QStringLiteral("lblDetalheDebitosST"));
    lblDetalheEstornoCreditoST = criaDetalhe(QStringLiteral("lblDetalheEstornoCreditoST"));
    lblDetalheCreditosST = criaDetalhe(QStringLiteral("lblDetalheCreditosST"));
    lblDetalheEstornoCreditosST = criaDetalhe(QStringLiteral("lblDetalheEstornoCreditosST"));
    lblDetalheDeducoesST = criaDetalhe(QStringLiteral("lblDetalheDeducoesST"));
    Panel23 = painelImposto(tbsICMSST, "Panel23", DS_ResumoIcmsST,
                            quinzeLinhas(QStringLiteral("ICMS"), QStringLiteral("VALOR_IMPOSTO_ICMS_DEBITO"),
                                         QStringLiteral("VALOR_IMPOSTO_ICMS_CREDITO"), &lblDetalheDebitosST,
                                         &lblDetalheEstornoCreditoST, &lblDetalheCreditosST,
                                         &lblDetalheEstornoCreditosST, &lblDetalheDeducoesST),
                            "dbeCodigoReceitaSt", "ddeDataVencimentoST", "rcbCodigoObrigacaoSt", dbeCodigoReceitaSt,
                            ddeDataVencimentoST, rcbCodigoObrigacaoSt);
    grdPaineisST = repete(tbsICMSST, Panel23, DS_ResumoIcmsST);

    tbsDIFAL = subAba("tbsDIFAL", QStringLiteral("DIFAL"));
    Q_ResumoDIFAL = resumoQuery("Q_ResumoDIFAL", true, &upd_ResumoDIFAL, DS_ResumoDIFAL);
    lblDetalheDebitoDIFAL = criaDetalhe(QStringLiteral("lblDetalheDebitoDIFAL"));
    lblDetalheEstornoCreditoDIFAL = criaDetalhe(QStringLiteral("lblDetalheEstornoCreditoDIFAL"));
    lblDetalheOutrosCreditosDIFAL = criaDetalhe(QStringLiteral("lblDetalheOutrosCreditosDIFAL"));
    lblDetalheEstornoDebitoDIFAL = criaDetalhe(QStringLiteral("lblDetalheEstornoDebitoDIFAL"));
    lblDetalheDeducoesDIFAL = criaDetalhe(QStringLiteral("lblDetalheDeducoesDIFAL"));
    Panel179 = painelImposto(tbsDIFAL, "Panel179", DS_ResumoDIFAL,
                             quinzeLinhas(QStringLiteral("DIFAL"), QStringLiteral("VALOR_DIFAL_DEBITO"),
                                          QStringLiteral("VALOR_DIFAL_CREDITO"), &lblDetalheDebitoDIFAL,
                                          &lblDetalheEstornoCreditoDIFAL, &lblDetalheOutrosCreditosDIFAL,
                                          &lblDetalheEstornoDebitoDIFAL, &lblDetalheDeducoesDIFAL),
                             "edtCodigoReceitaDIFAL", "edtDataVencimentoDIFAL", "cmbCodigoObrigadoDIFAL",
                             edtCodigoReceitaDIFAL, edtDataVencimentoDIFAL, cmbCodigoObrigadoDIFAL);
    grdPaineisDIFAL = repete(tbsDIFAL, Panel179, DS_ResumoDIFAL);

    tbsFCP = subAba("tbsFCP", QStringLiteral("FCP"));
    Q_ResumoFCP = resumoQuery("Q_ResumoFCP", true, &upd_ResumoFCP, DS_ResumoFCP);
    Label27 = criaDetalhe(QStringLiteral("Label27"));
    Label28 = criaDetalhe(QStringLiteral("Label28"));
    Label29 = criaDetalhe(QStringLiteral("Label29"));
    Label30 = criaDetalhe(QStringLiteral("Label30"));
    Label31 = criaDetalhe(QStringLiteral("Label31"));
    pnlFCP = painelImposto(tbsFCP, "pnlFCP", DS_ResumoFCP,
                           quinzeLinhas(QStringLiteral("DIFAL"), QStringLiteral("VALOR_DIFAL_DEBITO"),
                                        QStringLiteral("VALOR_DIFAL_CREDITO"), &Label27, &Label28, &Label29, &Label30,
                                        &Label31),
                           "edtCodigoReceitaFCP", "edtDataVencimentoFCP", "cmbCodigoObrigadoFCP", edtCodigoReceitaFCP,
                           edtDataVencimentoFCP, cmbCodigoObrigadoFCP);
    grdPaineisFCP = repete(tbsFCP, pnlFCP, DS_ResumoFCP);

    tbsFundersul = subAba("tbsFundersul", QStringLiteral("FUNDERSUL"));
    Q_ResumoFundersul = resumoQuery("Q_ResumoFundersul", true, &upd_ResumoFundersul, DS_ResumoFundersul);
    {
        QGridLayout* g = nullptr;
        Panel263 = montaResumo(QStringLiteral("Panel263"), g);
        g->addWidget(rotulo(Panel263, QStringLiteral("   Valor")), 0, 0);
        g->addWidget(dbValor(Panel263, QStringLiteral("dbe_Panel263_VALOR"), DS_ResumoFundersul, QStringLiteral("VALOR")),
                     0, 1);
        DBEdit1 = dbEdit(Panel263, "DBEdit1", DS_ResumoFundersul, "CODIGO_RECEITA_EFD");
        DBDateEdit1 = dbData(Panel263, "DBDateEdit1", DS_ResumoFundersul, "DATA_VENCIMENTO");
        RxDBComboBox1 = combo(Panel263, "RxDBComboBox1", DS_ResumoFundersul, "ID_TABELA_OBRIGACAO_ICMS");
        pagamento(Panel263, g, 1, campoPagamento(DBEdit1), campoPagamento(DBDateEdit1), campoPagamento(RxDBComboBox1));
        g->setColumnStretch(0, 1);
        grdPaineisFundersul = repete(tbsFundersul, Panel263, DS_ResumoFundersul);
    }

    tbsFundeInfra = subAba("tbsFundeInfra", QStringLiteral("FUNDEINFRA"));
    Q_ResumoFundeinfra = resumoQuery("Q_ResumoFundeinfra", false, nullptr, DS_ResumoFundeinfra);
    {
        QGridLayout* g = nullptr;
        pnlFundeinfra = montaResumo(QStringLiteral("pnlFundeinfra"), g);
        g->addWidget(rotulo(pnlFundeinfra, QStringLiteral("   Valor")), 0, 0);
        g->addWidget(dbValor(pnlFundeinfra, QStringLiteral("dbe_pnlFundeinfra_VALOR"), DS_ResumoFundeinfra,
                             QStringLiteral("VALOR")),
                     0, 1);
        DBDateEdit2 = dbData(pnlFundeinfra, "DBDateEdit2", DS_ResumoFundeinfra, "DATA_VENCIMENTO");
        g->addWidget(rotulo(pnlFundeinfra, QStringLiteral("   Data Vencimento")), 1, 0);
        g->addWidget(campoPagamento(DBDateEdit2), 1, 1);
        g->setRowStretch(2, 1);
        g->setColumnStretch(0, 1);
        tbsFundeInfra->layout()->addWidget(pnlFundeinfra);
    }

    // Each obligation list is filled once, when its panel first shows.
    paineisObrigacao_ = {Panel23, Panel179, pnlFCP, Panel263, pnlFundeinfra};
    for (QWidget* p : paineisObrigacao_) p->installEventFilter(this);
    for (QWidget* c : std::initializer_list<QWidget*>{rcbCodigoObrigacaoSt, cmbCodigoObrigadoDIFAL, cmbCodigoObrigadoFCP})
        c->installEventFilter(this);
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
        return semFechamento && valorDe(q, QLatin1String(campo)).toDouble() > 0;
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
    if (comBo->count() > 0) return;
    if (!Q_TabelaObrigacaoIcms->active()) Q_TabelaObrigacaoIcms->open();
    const QStringList nomes = Q_TabelaObrigacaoIcms->fieldNames();
    auto coluna = [&](const QString& nome) {
        for (int i = 0; i < nomes.size(); ++i)
            if (nomes[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const int descricao = coluna(QStringLiteral("descricao_obrigacao"));
    const int id = coluna(QStringLiteral("id_tabela_obrigacao_icms"));
    QStringList textos;
    QVariantList valores;
    for (int linha = 0; linha < Q_TabelaObrigacaoIcms->recordCount(); ++linha) {
        textos << kardo::formatValue(Q_TabelaObrigacaoIcms->valueAt(linha, descricao));
        valores << Q_TabelaObrigacaoIcms->valueAt(linha, id);
    }
    comBo->setItems(textos, valores);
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

    // 7. The state returns of Santa Catarina and Bahia. Only a change is passed on: a tab bar
    // off screen forgets its pending relayout when told a visibility a tab already has.
    const QString uf = valorDe(&empresa(), QStringLiteral("UF")).toString().trimmed();
    for (const auto& [aba, visivel] : {std::pair<QWidget*, bool>{tbsDIME, uf == QLatin1String("SC")},
                                       std::pair<QWidget*, bool>{tbsDMA, uf == QLatin1String("BA")}})
        if (PgcArquivos->isTabVisible(PgcArquivos->indexOf(aba)) != visivel)
            PgcArquivos->setTabVisible(PgcArquivos->indexOf(aba), visivel);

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
    GpB_ApuracaoConsolidada->setVisible(valorDe(&empresa(), QStringLiteral("QTDE_CGC")).toDouble() > 1);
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

void TF_ApuracaoIcmsIPIDetalhe::B_IncluiApuracaoParcialClick()
{
    F_ApuracaoIcmsIPIDetalheApuracaoParcial->IncluiParcial();
    reabreResumoApuracao();
}

void TF_ApuracaoIcmsIPIDetalhe::B_ModificaApuracaoParcialClick()
{
    F_ApuracaoIcmsIPIDetalheApuracaoParcial->ModificaParcial();
    reabreResumoApuracao();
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

// What was typed into the payment fields of a state's panel is stored.
void TF_ApuracaoIcmsIPIDetalhe::postaResumos()
{
    for (Query* q : {Q_ResumoIcmsST, Q_ResumoDIFAL, Q_ResumoFCP, Q_ResumoFundersul})
        if (temLinha(q) && editandoQuery(q) && resumosEditaveis()) q->post();
}

void TF_ApuracaoIcmsIPIDetalhe::TabSheet4Show()
{
    // What was typed into a panel is kept before the summaries are read again.
    postaResumos();
    const auto mostra = [this](QWidget* aba, bool visivel) {
        cxPageControl1->setTabVisible(cxPageControl1->indexOf(aba), visivel);
    };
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

void TF_ApuracaoIcmsIPIDetalhe::executaEtapa(const QString& chamada, const std::function<void(Query&)>& parametros)
{
    if (editando()) Grava();
    Query bloco(QStringLiteral("Data_base"));
    bloco.setSql(chamada);
    parametros(bloco);
    kardo::ExecutaNaTransacao(
        MainTable->database(),
        [&] {
            bloco.execSql();
            if (!editando()) MainTable->edit();
            MainTable->fieldByName(QStringLiteral("USUARIO_APURACAO")).setValue(kardo::UsuarioAtual());
            MainTable->fieldByName(QStringLiteral("DATA_APURACAO")).setValue(kardo::DataHoraServidor());
            MainTable->post();
            MainTable->applyUpdates();
        },
        [this] {
            if (!editando()) MainTable->edit();
        });
    MainTable->commitUpdates();
    if (!editando()) MainTable->edit();
}

namespace {

// The values every step of the state funds and of the presumed credit binds.
void parametrosEtapa(Query& q, int empresa, int id, int parcial, const QDate& inicio, const QDate& fim,
                     const char* nomeEmpresa, const char* nomeInicio, const char* nomeFim)
{
    q.paramByName(QLatin1String(nomeEmpresa)).setAsInteger(empresa);
    q.paramByName(QLatin1String(nomeInicio)).setAsDate(inicio);
    q.paramByName(QLatin1String(nomeFim)).setAsDate(fim);
    q.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(id);
    q.paramByName(QStringLiteral("p_id_apuracao_parcial")).setAsInteger(parcial);
    if (kardo::db::Param* p = q.findParam(QStringLiteral("p_consolidar_empresa_cnpj"))) p->setAsInteger(1);
}

}  // namespace

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsFeef(int CodigoEmpresa, int IdApuracao, int IdParcial,
                                                     const QDate& DataInicial, const QDate& DataFinal)
{
    executaEtapa(QStringLiteral("SELECT pkg_apuracao_icms.apurar_feef(CAST(:codigo_empresa AS numeric),"
                                " CAST(:p_data_inicio AS timestamp), CAST(:p_data_fim AS timestamp),"
                                " CAST(:p_id_apuracao_icms AS numeric), CAST(:p_id_apuracao_parcial AS numeric),"
                                " CAST(:p_consolidar_empresa_cnpj AS numeric))"),
                 [&](Query& q) {
                     parametrosEtapa(q, CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal, "codigo_empresa",
                                     "p_data_inicio", "p_data_fim");
                 });
    reabreResumoApuracao();
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundersul(int CodigoEmpresa, int IdApuracao, int IdParcial,
                                                      const QDate& DataInicial, const QDate& DataFinal)
{
    if (!DataInicial.isValid() || DataInicial < QDate(2019, 3, 1)) return;
    executaEtapa(QStringLiteral("SELECT pkg_apuracao_icms.apurar_fundersul(CAST(:codigo_empresa AS numeric),"
                                " CAST(:p_data_inicio AS timestamp), CAST(:p_data_fim AS timestamp),"
                                " CAST(:p_id_apuracao_icms AS numeric), CAST(:p_id_apuracao_parcial AS numeric),"
                                " CAST(:p_consolidar_empresa_cnpj AS numeric))"),
                 [&](Query& q) {
                     parametrosEtapa(q, CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal, "codigo_empresa",
                                     "p_data_inicio", "p_data_fim");
                 });
    reabre(Q_ResumoFundersul);
    cxPageControl1->setTabVisible(cxPageControl1->indexOf(tbsFundersul), temLinha(Q_ResumoFundersul));
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoFundeinfra(int CodigoEmpresa, int IdApuracao, int IdParcial,
                                                       const QDate& DataInicial, const QDate& DataFinal,
                                                       const QDate& DataVencimento)
{
    executaEtapa(QStringLiteral("SELECT pkg_apuracao_icms.apurar_fundeinfra(CAST(:codigo_empresa AS numeric),"
                                " CAST(:p_data_inicio AS timestamp), CAST(:p_data_fim AS timestamp),"
                                " CAST(:p_id_apuracao_icms AS numeric), CAST(:p_id_apuracao_parcial AS numeric),"
                                " CAST(:p_data_vencimento AS timestamp))"),
                 [&](Query& q) {
                     parametrosEtapa(q, CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal, "codigo_empresa",
                                     "p_data_inicio", "p_data_fim");
                     q.paramByName(QStringLiteral("p_data_vencimento"))
                         .setValue(DataVencimento.isValid() ? QVariant(DataVencimento) : QVariant());
                 });
    Q_ResumoFundeinfra->close();
    Q_ResumoFundeinfra->paramByName(QStringLiteral("id_apuracao_icms")).setAsInteger(idApuracao());
    Q_ResumoFundeinfra->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")));
    Q_ResumoFundeinfra->paramByName(QStringLiteral("data_inicial")).setValue(dtpDataInicial->value());
    Q_ResumoFundeinfra->paramByName(QStringLiteral("data_final")).setValue(dtpDataFinal->value());
    Q_ResumoFundeinfra->open();
    const bool mostra = GeraContribuicaoFundeinfra();
    cxPageControl1->setTabVisible(cxPageControl1->indexOf(tbsFundeInfra), mostra);
    if (mostra) cxPageControl1->setCurrentWidget(tbsFundeInfra);
}

void TF_ApuracaoIcmsIPIDetalhe::Pr_GerarApuracaoCreditoPresumido(int CodigoEmpresa, int IdApuracao, int IdParcial,
                                                                const QDate& DataInicial, const QDate& DataFinal)
{
    executaEtapa(QStringLiteral("SELECT pkg_apuracao_icms.apurar_credito_presumido(CAST(:p_codigo_empresa AS numeric),"
                                " CAST(:p_data_inicio AS timestamp), CAST(:p_data_final AS timestamp),"
                                " CAST(:p_id_apuracao_icms AS numeric), CAST(:p_id_apuracao_parcial AS numeric),"
                                " CAST(:p_consolidar_empresa_cnpj AS numeric))"),
                 [&](Query& q) {
                     parametrosEtapa(q, CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal,
                                     "p_codigo_empresa", "p_data_inicio", "p_data_final");
                 });
    reabreResumoApuracao();
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoIcmsST(int IdApuracao)
{
    executaEtapa(QStringLiteral("SELECT pkg_apuracao_icms_st.apurar_icms_st(CAST(:p_id_apuracao_icms AS numeric))"),
                 [&](Query& q) { q.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(IdApuracao); });
    reabre(Q_ResumoIcmsST);
    cxPageControl1->setTabVisible(cxPageControl1->indexOf(tbsICMSST), temLinha(Q_ResumoIcmsST));
}

void TF_ApuracaoIcmsIPIDetalhe::GerarApuracaoDIFAL(int IdApuracao)
{
    executaEtapa(QStringLiteral("SELECT pkg_apuracao_difal.apurar_difal(CAST(:p_id_apuracao_icms AS numeric))"),
                 [&](Query& q) { q.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(IdApuracao); });
    reabre(Q_ResumoDIFAL);
    reabre(Q_ResumoFCP);
    cxPageControl1->setTabVisible(cxPageControl1->indexOf(tbsDIFAL), temLinha(Q_ResumoDIFAL));
    cxPageControl1->setTabVisible(cxPageControl1->indexOf(tbsFCP), temLinha(Q_ResumoFCP));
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

bool TF_ApuracaoIcmsIPIDetalhe::ExisteApuracaoAnteriorDataFechamento()
{
    return kardo::apuracao::ExisteApuracaoAnteriorDataFechamento(
        int(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong()), idApuracao(),
        valorDe(MainTable, QStringLiteral("DATA_INICIAL")).toDateTime(),
        valorDe(MainTable, QStringLiteral("DATA_APURACAO")));
}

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

bool TF_ApuracaoIcmsIPIDetalhe::ExisteInconsistenciaFiscal(const QString& SemContingencia)
{
    using kardo::apuracao::Inconsistencias;
    return kardo::apuracao::ContaInconsistenciaFiscal(
               int(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong()),
               valorDe(MainTable, QStringLiteral("DATA_INICIAL")).toDateTime(),
               valorDe(MainTable, QStringLiteral("DATA_FINAL")).toDateTime(),
               SemContingencia == QLatin1String("S") ? Inconsistencias::SemContingencia : Inconsistencias::Todas)
           >= 1;
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteInconsistenciaContingencia()
{
    return kardo::apuracao::ContaInconsistenciaFiscal(
               int(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong()),
               valorDe(MainTable, QStringLiteral("DATA_INICIAL")).toDateTime(),
               valorDe(MainTable, QStringLiteral("DATA_FINAL")).toDateTime(),
               kardo::apuracao::Inconsistencias::SoContingencia)
           >= 1;
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaAvisoInconsistencia()
{
    const bool existe = ExisteInconsistenciaFiscal(QString());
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
        Grava();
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
        // 13.
        if (id != 0) {
            atualizaBotoesFechamento();
            reabreResumoApuracao();
        }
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
    if (ExisteApuracaoAnteriorDataFechamento())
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
        if (valorDe(q, campoValor).toDouble() <= 0) return;
        const QVariant obrigacao = valorDe(q, QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
        if (nulo(obrigacao) || obrigacao.toDouble() == 0)
            throw Error(QStringLiteral("Operação não permitida! Por favor informe o Código Obrigação para o ") + imposto + uf);
        if (vazio(valorDe(q, QStringLiteral("CODIGO_RECEITA_EFD"))))
            throw Error(QStringLiteral("Operação não permitida! Por favor informe o Código Receita para o ") + imposto + uf);
        if (semData(valorDe(q, QStringLiteral("DATA_VENCIMENTO_RECOLHER"))))
            throw Error(QStringLiteral("Operação não permitida! Por favor informe a Data do Vencimento do recolhimento "
                                       "para o ")
                        + imposto + uf);
    };
    if (valorDe(QryResumo, QStringLiteral("IMPOSTO_RECOLHER_ICMS")).toDouble() > 0) {
        const QVariant obrigacao = valorDe(MainTable, QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
        if (nulo(obrigacao) || obrigacao.toDouble() == 0)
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
    AtivaDesativaCampos(QStringLiteral("ST"), valorDe(Q_ResumoIcmsST, QStringLiteral("IMPOSTO_RECOLHER_ICMS")).toDouble() > 0 && fechar);
    AtivaDesativaCampos(QStringLiteral("DIFAL"), valorDe(Q_ResumoDIFAL, QStringLiteral("IMPOSTO_RECOLHER_DIFAL")).toDouble() > 0 && fechar);
    AtivaDesativaCampos(QStringLiteral("FCP"), valorDe(Q_ResumoFCP, QStringLiteral("IMPOSTO_RECOLHER_DIFAL")).toDouble() > 0 && fechar);
    AtivaDesativaCampos(QStringLiteral("FUNDERSUL"), valorDe(Q_ResumoFundersul, QStringLiteral("VALOR")).toDouble() > 0 && fechar);
    AtivaDesativaCampos(QStringLiteral("ICMS"), valorDe(QryResumo, QStringLiteral("IMPOSTO_RECOLHER_ICMS")).toDouble() > 0 && fechar);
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
