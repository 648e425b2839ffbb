#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoNotas.h"
#include "assessment/U_ApuracaoPassos.h"
#include "assessment/U_ControlesApuracao.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/panel_grid.h"
#include "platform/ui/toolbar.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

// The pages of the assessment window, laid out by hand: header, parameters, invoice items,
// partial assessments and the close with its results and files.

using kardo::db::Query;
namespace ui = kardo::ui;
using namespace kardo::apuracao::controles;

namespace {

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

}  // namespace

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
    Q_TabelaObrigacaoIcms->sql().setLines(kardo::apuracao::SqlTabelaObrigacaoIcms());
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
