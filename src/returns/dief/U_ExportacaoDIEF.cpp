/*
 * Builds the DIEF window and drives one generation of the file. The launch parameters become a
 * ContextoDIEF, which the queries and the functions of kardo::dief take their company, assessment
 * and period from. The settings shown come from a generated assessment of the group, but are
 * stored on the assessment of the launch. In a run they are checked and stored first, then the
 * records are written, and last the file is stored with its stamps. Annex III rows go through a
 * detail editor that shares Q_AnexoIII with the grid, and the assessment grids only read a view.
 */
#include "returns/dief/U_ExportacaoDIEF.h"

#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "returns/dief/U_ExportarDIEFDetImpostosDevidos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

using kardo::db::Query;
namespace ui = kardo::ui;
namespace dief = kardo::dief;

namespace {

// A failure of the file, raised again in the return's words.
void comMensagemDeFalha(const std::function<void()>& trabalho)
{
    // The order of the handlers matters: Abort is caught first, so a deliberate stop is never
    // turned into a failure message.
    try {
        trabalho();
    } catch (const kardo::Abort&) {
        // Rethrows the same exception object, so the caller still sees an Abort and can end the
        // run without an error text.
        throw;
    } catch (const std::exception& e) {
        // The original text is kept behind the prefix: a failure "disco cheio" becomes "Houve uma
        // falha na geração do Arquivo DIEF: disco cheio". An exception that does not derive from
        // std::exception passes through unchanged.
        throw kardo::Error(QStringLiteral("Houve uma falha na geração do Arquivo DIEF: ") + QString::fromUtf8(e.what()));
    }
}

// One row of an assessment grid: its caption and the view's expression (0 for the fixed zeros).
struct LinhaApuracao {
    // UTF-8 text that sqlGrade puts between single quotes, so a caption must not contain one
    // itself. Leading spaces show a detail line under its total.
    const char* discriminacao;
    // SQL text that sqlGrade inserts unquoted, so it can be a column of V, an expression over
    // several columns or a constant. It is read as Latin-1, so keep it plain ASCII.
    const char* valor;
};

// The total and the detail of the other debits read the same column, since the details between
// them are fixed at 0: with OUTROS_DEBITOS_ICMS at 300, rows 2 and 6 both show 300.00. The credit
// reversals do the same in rows 7 and 9. The last row has no caption and carries the debit total.
const LinhaApuracao LinhasDebito[] = {
    {"Por Saídas e/ou Prestação", "V.VALOR_IMPOSTO_ICMS_DEBITO"},
    {"Outros Débitos - Total", "V.OUTROS_DEBITOS_ICMS"},
    {"  Saldo Credor Transferido entre Estabelecimento do mesmo Grupo", "0"},
    {"  Saldo Credores Transferido para outro Estabelecimento", "0"},
    {"", "0"},
    {"  Outros Débitos", "V.OUTROS_DEBITOS_ICMS"},
    {"Estornos de Créditos - Total", "V.ESTORNOS_CREDITO_ICMS"},
    {"  Transferência de Crédito Cheque Moradia", "0"},
    {"  Outros Estornos de Créditos", "V.ESTORNOS_CREDITO_ICMS"},
    {"", "V.TOTAL_DEBITO_IMPOSTO_ICMS"},
};

// Position decides the place in the grid, because sqlGrade numbers the lines as it meets them. A
// line inserted here moves all the later ones down by one, with no number to adjust by hand.
const LinhaApuracao LinhasCredito[] = {
    {"Por Entradas e/ou Aquisições", "V.VALOR_IMPOSTO_ICMS_CREDITO"},
    {"Estorno de Débitos", "V.ESTORNOS_DEBITO_ICMS"},
    {"Outros Crédito - Total", "V.OUTROS_CREDITO_ICMS"},
    {"  Crédito Presumido - Total", "0"},
    {"    Incentivo Fiscal", "0"},
    {"    Outros Créditos Presumidos", "0"},
    {"  Crédito do Ativo Imobilizado", "0"},
    {"  Crédito Cheque Moradia (Cheque)", "0"},
    {"Crédito Transferido por Cheque Moradia (NF)", "0"},
    {"  Crédito Homologado por Antecipação na Saída", "0"},
    {"  Crédito pelo Recolhimento do ICMS Antecipado Especial", "0"},
    {"", "0"},
    {"  Saldo Credor Recebido por Transf. entre Estabelecimentos do mesmo Grupo", "0"},
    {"  Saldo Credor Recebido por Transferência de outros Estabelecimentos", "0"},
    {"  Outros Créditos", "V.OUTROS_CREDITO_ICMS_ANEXOIII"},
    {"Saldo Credor do Periodo Anterior", "V.SALDO_CREDOR_ICMS"},
    {"TOTAL", "V.TOTAL_CREDITO_IMPOSTO_ICMS"},
};

// The subtotal is worked out by the database from two columns of the same view row: a debit
// balance of 1000 and deductions of 150 show 850.00. If either column is null, the subtotal is
// null too.
const LinhaApuracao LinhasApuracao[] = {
    {"Saldo Devedor", "V.SALDO_DEVEDOR_ICMS"},
    {"Deduções", "V.DEDUCAO_ICMS"},
    {"  Incentivo Fiscal a Projetos Culturais", "0"},
    {"", "0"},
    {"  Outras Deduções", "0"},
    {"Subtotal", "V.SALDO_DEVEDOR_ICMS - V.DEDUCAO_ICMS"},
    {"Lei 6.489/2002", "0"},
    {"ICMS a Recolher", "V.IMPOSTO_RECOLHER_ICMS"},
    {"Saldo Credor a Transferir", "V.SALDOCR_TRANS_SEGUINTE_ICMS"},
};

// The grid's rows over the assessment's row of the view, in their order.
template <std::size_t N>
QString sqlGrade(const LinhaApuracao (&linhas)[N])
{
    // Each line becomes one row of a VALUES list. The second debit line gives (2, 'Outros Débitos
    // - Total', CAST(V.OUTROS_DEBITOS_ICMS AS numeric)). Caption and expression go in through one
    // two-argument arg call, so a percent mark with a digit in a caption would not be taken for a
    // placeholder.
    QStringList valores;
    // Raised before use, so the numbering starts at 1.
    int ordem = 0;
    for (const LinhaApuracao& l : linhas)
        valores << QStringLiteral("(%1, '%2', CAST(%3 AS numeric))")
                       .arg(++ordem)
                       .arg(QString::fromUtf8(l.discriminacao), QLatin1String(l.valor));
    // LATERAL lets the VALUES list refer to columns of V, turning one wide row of the view into
    // one grid row per line. The casts give the fixed zeros and the view's columns one common
    // type. An assessment that the view does not hold yields no rows at all, not rows of zeros.
    return QStringLiteral("SELECT X.ORDEM, X.DISCRIMINACAO, X.VALOR FROM KARDO_FIS.V_APURACAO_DIEF V"
                          " CROSS JOIN LATERAL (VALUES %1) AS X (ORDEM, DISCRIMINACAO, VALOR)"
                          " WHERE V.ID_APURACAO_ICMS = CAST(:id_apuracao AS integer) ORDER BY X.ORDEM")
        .arg(valores.join(QStringLiteral(", ")));
}

// Accepts a widget with or without a parent and moves it into the new box, which then owns it.
// This is why some grids can be created without a parent.
QGroupBox* grupo(const QString& titulo, QWidget* conteudo, QWidget* pai)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QVBoxLayout(g);
    conteudo->setParent(g);
    l->addWidget(conteudo);
    return g;
}

// The data source is a child of the grid and goes with it, while the query stays with whoever
// created it. The query must deliver DISCRIMINACAO and VALOR, the names sqlGrade gives its
// columns.
ui::DataGrid* gradeDiscriminacao(const char* nome, Query* q, QWidget* pai)
{
    auto* g = new ui::DataGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->setDataSource(new ui::DataSource(q, g));
    g->addColumn(QStringLiteral("DISCRIMINACAO"), QStringLiteral("Discriminação"), 420);
    g->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 120, Qt::AlignRight, QStringLiteral("#,0.00"));
    g->setReadOnly(true);
    return g;
}

// Items and values are paired by position, so both lists need the same length and order: choosing
// "03 - Baixa", the third item, stores the third value, "03". The type of the values should suit
// the column, which is why the declaration type uses strings and the other lists use integers.
ui::DBComboBox* combo(const char* nome, const QStringList& itens, const QVariantList& valores, const char* campo,
                      ui::DataSource* fonte, QWidget* pai)
{
    auto* c = new ui::DBComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setItems(itens, valores);
    c->setDataSource(fonte);
    c->setDataField(QLatin1String(campo));
    return c;
}

// The binding is by column name, so the name given must be among the columns the source's query
// selects.
ui::DBEdit* edit(const char* nome, const char* campo, ui::DataSource* fonte, QWidget* pai)
{
    auto* e = new ui::DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDataSource(fonte);
    e->setDataField(QLatin1String(campo));
    return e;
}

// The parent owns the query. The object name repeats the member's name, so the query can be found
// by it.
Query* consulta(const char* nome, QObject* pai)
{
    auto* q = new Query(QStringLiteral("Data_Base"), pai);
    q->setObjectName(QLatin1String(nome));
    return q;
}

}  // namespace

// The order of the steps is needed: the settings go into the body first and so stand above the
// tabs, and pgcImpostos must exist before the three methods that use it as parent and add their
// pages to it.
TF_ExportacaoDIEF::TF_ExportacaoDIEF(const kardo::arquivos::ParametrosExportacao& parametros)
    : TF_ExportacaoRetorno(parametros)
{
    setObjectName(QStringLiteral("F_ExportacaoDIEF"));
    setWindowTitle(QStringLiteral("DIEF - Declaração de Informações Econômico Fiscais"));
    B_Visualiza->setCaption(QStringLiteral("&Gerar Arquivo"));
    B_Visualiza->setHint(QStringLiteral("Gerar arquivo DIEF"));
    B_Imprime->hide();

    auto* corpo = CriaCorpo();
    // The cast is unchecked and relies on CriaCorpo giving the body a vertical box layout.
    // montaConfiguracao relies on the same.
    auto* v = static_cast<QVBoxLayout*>(corpo->layout());

    montaConfiguracao(corpo);
    pgcImpostos = new QTabWidget(corpo);
    pgcImpostos->setObjectName(QStringLiteral("pgcImpostos"));
    v->addWidget(pgcImpostos, 1);
    montaAnoAnterior();
    montaAnexoIII();
    montaApuracao();
    // Connected only after the pages are in place, because adding the first page already changes
    // the current tab and would call the handler while the window is half built.
    connect(pgcImpostos, &QTabWidget::currentChanged, this, ui::guarded([this](int) { pgcImpostosChange(); }));
    resize(820, 640);
}

// UpdateSql is created without a parent, so the window has to delete it itself.
TF_ExportacaoDIEF::~TF_ExportacaoDIEF() { delete UPD_AnexoIII; }

// Built afresh on each call from the launch parameters and the present state of the checkbox. Two
// calls in one run agree only as long as the checkbox is not changed between them.
kardo::dief::ContextoDIEF TF_ExportacaoDIEF::contexto() const
{
    dief::ContextoDIEF c;
    c.codigoEmpresa = parametros().codigoEmpresa;
    // A launch without an assessment gives id 0, which then goes into the queries as an ordinary
    // value.
    c.idApuracao = parametros().idApuracao.value_or(0);
    c.dataInicial = parametros().dataInicial;
    c.dataFinal = parametros().dataFinal;
    // The checkbox counts only while its tab is visible. With the tab hidden, the previous year's
    // values are left out even if the box were still checked.
    c.geraDadosAnoAnterior = tbsAnoAnterior && pgcImpostos->isTabVisible(pgcImpostos->indexOf(tbsAnoAnterior))
                             && cbxGeraDados->isChecked();
    return c;
}

// -- Layout

void TF_ExportacaoDIEF::montaConfiguracao(QWidget* pai)
{
    Q_Dief = consulta("Q_Dief", this);
    // Picks the settings to propose: the newest assessment (highest id) of type 'P' in the
    // company's group that has a DIEF generation user and is not a partial one of another
    // assessment. The column list is joined with ", A." behind a leading "A.", so columns X and Y
    // become "A.X, A.Y" and each keeps its alias.
    Q_Dief->setSql(QStringLiteral(
        "SELECT A.ID_APURACAO_ICMS, A.USUARIO_GERACAO_DIEF, A.DATA_GERACAO_DIEF, A.%1, A.GERA_DADOS_ANO_ANTERIOR"
        "  FROM KARDO_FIS.APURACAO_ICMS A"
        " WHERE A.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))"
        "   AND A.TIPO = 'P' AND A.USUARIO_GERACAO_DIEF IS NOT NULL"
        "   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R"
        "                    WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)"
        " ORDER BY A.ID_APURACAO_ICMS DESC LIMIT 1")
                      .arg(dief::ColunasConfiguracao().join(QStringLiteral(", A."))));
    // The row edited here may belong to an earlier assessment. Cached updates keep a post in the
    // query's memory, and the values reach the launch's assessment through AtualizaDIEF.
    Q_Dief->setCachedUpdates(true);
    DS_Dief = new ui::DataSource(Q_Dief, this);
    DS_Dief->setAutoEdit(true);

    auto* topo = new QWidget(pai);
    auto* g = new QGridLayout(topo);
    g->setContentsMargins(0, 0, 0, 0);
    dbtVersao = new QLabel(topo);
    dbtVersao->setObjectName(QStringLiteral("dbtVersao"));
    cbxTipoDeclaracao = combo("cbxTipoDeclaracao",
                              {QStringLiteral("01 - Normal"), QStringLiteral("02 - Substutiva"), QStringLiteral("03 - Baixa")},
                              {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}, "TIPO_DECLARACAO_DIEF",
                              DS_Dief, topo);
    cbxTributacaoImposto = combo("cbxTributacaoImposto",
                                 {QStringLiteral("0 - Imune"), QStringLiteral("1 - Lucro Presumido"),
                                  QStringLiteral("2 - Simples Nacional"), QStringLiteral("3 - Lucro Real"),
                                  QStringLiteral("4 - Lucro Arbitrado")},
                                 {0, 1, 2, 3, 4}, "TIPO_TRIBUTACAO_IMPOSTO_DIEF", DS_Dief, topo);
    cbxFormaTributacao = combo("cbxFormaTributacao",
                               {QStringLiteral("1 - Caixa"), QStringLiteral("2 - Escrituração Contábil")}, {1, 2},
                               "FORMA_TRIBUTACAO_IMPOSTO_DIEF", DS_Dief, topo);
    cbxTipoContribuinte = combo("cbxTipoContribuinte",
                                {QStringLiteral("0 - Contribuinte Norma"),
                                 QStringLiteral("1 - Produtor Rural (Pessoa Jurídica)"),
                                 QStringLiteral("2 - Prestador de Serv Trib pelo ICMS/Extrator de Minérios/Outros"),
                                 QStringLiteral("3 - Contribuinte Inscrição Centralizada")},
                                {0, 1, 2, 3}, "TIPO_CONTRIBUINTE_DIEF", DS_Dief, topo);
    cbxTrocaMunicipio = new ui::DBCheckBox(topo);
    cbxTrocaMunicipio->setObjectName(QStringLiteral("cbxTrocaMunicipio"));
    cbxTrocaMunicipio->setText(QStringLiteral("Troca de Município da Declaração"));
    // The column holds 1 or 0, so both values are set to match the numeric default that
    // SetaValoresDefault writes.
    cbxTrocaMunicipio->setValueChecked(1);
    cbxTrocaMunicipio->setValueUnchecked(0);
    cbxTrocaMunicipio->setDataSource(DS_Dief);
    cbxTrocaMunicipio->setDataField(QStringLiteral("TROCA_MUNICIPIO_DIEF"));
    const std::pair<const char*, QWidget*> linhas[] = {
        {"Versão", dbtVersao},
        {"Tipo Declaração", cbxTipoDeclaracao},
        {"Tipo de Tributação do Imposto", cbxTributacaoImposto},
        {"Forma de Tributação do Imposto", cbxFormaTributacao},
        {"Tipo do Contribuinte", cbxTipoContribuinte},
    };
    int linha = 0;
    // linha is raised only after the control is placed, so a label and its control share a row.
    // After the five pairs it is 5, which puts the checkbox in row 5 and the box below it in row
    // 6.
    for (const auto& [rotulo, controle] : linhas) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), topo), linha, 0);
        g->addWidget(controle, linha++, 1);
    }
    g->addWidget(cbxTrocaMunicipio, linha++, 1);

    auto* responsavel = new QGroupBox(QStringLiteral("Responsável"), topo);
    auto* r = new QGridLayout(responsavel);
    dbeContador = edit("dbeContador", "NOME_CONTADOR_DIEF", DS_Dief, responsavel);
    dbeCpf = edit("dbeCpf", "CPF_CONTADOR_DIEF", DS_Dief, responsavel);
    dbeCRC = edit("dbeCRC", "CRC_CONTADOR_DIEF", DS_Dief, responsavel);
    dbeEmail = edit("dbeEmail", "EMAIL_CONTADOR_DIEF", DS_Dief, responsavel);
    dbeTelefone = edit("dbeTelefone", "TELEFONE_CONTADOR_DIEF", DS_Dief, responsavel);
    dbeUF = edit("dbeUF", "UF_CONTADOR_DIEF", DS_Dief, responsavel);
    const std::pair<const char*, QWidget*> campos[] = {
        {"Contador", dbeContador}, {"CPF", dbeCpf},           {"CRC", dbeCRC},
        {"E-mail", dbeEmail},      {"Telefone", dbeTelefone}, {"UF", dbeUF},
    };
    int campo = 0;
    for (const auto& [rotulo, controle] : campos) {
        // Two pairs per row in four columns: the integer division gives the row and the remainder
        // the left or right pair. E-mail has index 3, so its label lands in row 1, column 2 and
        // its edit in column 3.
        r->addWidget(new QLabel(QString::fromUtf8(rotulo), responsavel), campo / 2, (campo % 2) * 2);
        r->addWidget(controle, campo / 2, (campo % 2) * 2 + 1);
        ++campo;
    }
    g->addWidget(responsavel, linha, 0, 1, 2);
    g->setColumnStretch(1, 1);
    static_cast<QVBoxLayout*>(pai->layout())->addWidget(topo);
}

void TF_ExportacaoDIEF::montaAnoAnterior()
{
    tbsAnoAnterior = new QWidget(pgcImpostos);
    tbsAnoAnterior->setObjectName(QStringLiteral("tbsAnoAnterior"));
    auto* v = new QVBoxLayout(tbsAnoAnterior);
    cbxGeraDados = new QCheckBox(QStringLiteral("Gera Dados do Ano Anterior"), tbsAnoAnterior);
    cbxGeraDados->setObjectName(QStringLiteral("cbxGeraDados"));
    v->addWidget(cbxGeraDados);
    // Bound to clicked and not to toggled, so only the user's click loads the figures. The
    // setChecked(false) in FormShow does not run the handler.
    connect(cbxGeraDados, &QCheckBox::clicked, this, ui::guarded([this](bool) { cbxGeraDadosClick(); }));

    Q_Despesas = consulta("Q_Despesas", this);
    Q_Estoque = consulta("Q_Estoque", this);
    // Created without a parent; grupo later hands it to its box.
    grdDespesas = new ui::DataGrid;
    grdDespesas->setObjectName(QStringLiteral("grdDespesas"));
    grdDespesas->setDataSource(new ui::DataSource(Q_Despesas, grdDespesas));
    grdDespesas->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Despesa"), 300);
    const int valor = grdDespesas->addColumn(QStringLiteral("V_FINAL"), QStringLiteral("Valor"), 130, Qt::AlignRight,
                                             QStringLiteral("##,###,##0.00"));
    grdDespesas->setFooterSummary(valor, ui::SummaryKind::Sum, QStringLiteral(",0.00"));
    grdDespesas->setFooterVisible(true);
    grdDespesas->setReadOnly(true);
    grdEstoque = new ui::DataGrid;
    grdEstoque->setObjectName(QStringLiteral("grdEstoque"));
    grdEstoque->setDataSource(new ui::DataSource(Q_Estoque, grdEstoque));
    grdEstoque->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Estoque"), 260);
    for (const auto& [coluna, titulo] : {std::pair{"V_INICIAL", "Inicial"}, std::pair{"V_FINAL", "Final"}}) {
        // addColumn returns the index that setFooterSummary needs, so each of the two value
        // columns gets its own sum.
        const int i = grdEstoque->addColumn(QLatin1String(coluna), QLatin1String(titulo), 120, Qt::AlignRight,
                                            QStringLiteral("##,###,##0.00"));
        grdEstoque->setFooterSummary(i, ui::SummaryKind::Sum, QStringLiteral(",0.00"));
    }
    grdEstoque->setFooterVisible(true);
    grdEstoque->setReadOnly(true);
    auto* h = new QHBoxLayout;
    h->addWidget(grupo(QStringLiteral("Despesas do Ano Anterior"), grdDespesas, tbsAnoAnterior));
    h->addWidget(grupo(QStringLiteral("Livro de Inventário Estoque no Ano Anterior"), grdEstoque, tbsAnoAnterior));
    v->addLayout(h, 1);
    pgcImpostos->addTab(tbsAnoAnterior, QStringLiteral("Ano Anterior"));
}

void TF_ExportacaoDIEF::montaAnexoIII()
{
    tbsAnexoIII = new QWidget(pgcImpostos);
    tbsAnexoIII->setObjectName(QStringLiteral("tbsAnexoIII"));
    Q_AnexoIII = consulta("Q_AnexoIII", this);
    // The period, reference, code and description come from the joined tables for display only,
    // and the statements below do not write them. The inner joins drop a row whose assessment or
    // revenue code does not exist.
    Q_AnexoIII->setSql(QStringLiteral(
        "SELECT X.ID_DIEF_ANEXO_III, X.ID_APURACAO_ICMS, X.ID_DIEF_OUTRAS_OBRIGACOES, X.VALOR, X.RESSARCIMENTO,"
        "       X.VALOR_TOTAL, A.DATA_INICIAL, to_char(A.DATA_INICIAL, 'MM/YYYY') AS REFERENCIA, O.CODIGO, O.DESCRICAO"
        "  FROM KARDO_FIS.DIEF_ANEXO_III X"
        "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = X.ID_APURACAO_ICMS"
        "  JOIN KARDO_FIS.DIEF_OUTRAS_OBRIGACOES O ON O.ID_DIEF_OUTRAS_OBRIGACOES = X.ID_DIEF_OUTRAS_OBRIGACOES"
        " WHERE X.ID_APURACAO_ICMS = CAST(:id_apuracao AS integer)"
        " ORDER BY X.ID_DIEF_ANEXO_III"));
    Q_AnexoIII->setCachedUpdates(true);
    // Tells the query how to write a row back, since a select over three tables does not say which
    // one to change. Only DIEF_ANEXO_III is written.
    UPD_AnexoIII = new kardo::db::UpdateSql(QStringLiteral("Data_Base"));
    UPD_AnexoIII->insertSql().setText(QStringLiteral(
        "INSERT INTO KARDO_FIS.DIEF_ANEXO_III (ID_DIEF_ANEXO_III, ID_APURACAO_ICMS, ID_DIEF_OUTRAS_OBRIGACOES, VALOR,"
        " RESSARCIMENTO, VALOR_TOTAL) VALUES (:ID_DIEF_ANEXO_III, :ID_APURACAO_ICMS, :ID_DIEF_OUTRAS_OBRIGACOES, :VALOR,"
        " :RESSARCIMENTO, :VALOR_TOTAL)"));
    // The OLD_ parameter stands for the key as it was before the edit, so the row is still found
    // whatever the edit did to the field. The assessment id is left out, so an edit does not move
    // a row to another assessment.
    UPD_AnexoIII->modifySql().setText(QStringLiteral(
        "UPDATE KARDO_FIS.DIEF_ANEXO_III SET ID_DIEF_OUTRAS_OBRIGACOES = :ID_DIEF_OUTRAS_OBRIGACOES, VALOR = :VALOR,"
        " RESSARCIMENTO = :RESSARCIMENTO, VALOR_TOTAL = :VALOR_TOTAL WHERE ID_DIEF_ANEXO_III = :OLD_ID_DIEF_ANEXO_III"));
    UPD_AnexoIII->deleteSql().setText(
        QStringLiteral("DELETE FROM KARDO_FIS.DIEF_ANEXO_III WHERE ID_DIEF_ANEXO_III = :OLD_ID_DIEF_ANEXO_III"));
    Q_AnexoIII->setUpdateObject(UPD_AnexoIII);
    // Set on the query and not on the buttons, so the defaults and the checks also apply to
    // records that the detail editor adds or posts.
    Q_AnexoIII->onNewRecord = [this](Query& q) { Q_AnexoIIINewRecord(q); };
    Q_AnexoIII->beforePost = [this](Query& q) { Q_AnexoIIIBeforePost(q); };
    DS_AnexoIII = new ui::DataSource(Q_AnexoIII, this);

    grdAnexoIII = new ui::DataGrid;
    grdAnexoIII->setObjectName(QStringLiteral("grdAnexoIII"));
    grdAnexoIII->setDataSource(DS_AnexoIII);
    grdAnexoIII->addColumn(QStringLiteral("REFERENCIA"), QStringLiteral("Referência"), 80);
    grdAnexoIII->addColumn(QStringLiteral("CODIGO"), QStringLiteral("Código da Receita"), 110);
    grdAnexoIII->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 240);
    grdAnexoIII->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor ICMS"), 100, Qt::AlignRight, QStringLiteral("#,0.00"));
    grdAnexoIII->addColumn(QStringLiteral("RESSARCIMENTO"), QStringLiteral("Ressarcimento/Compensação"), 150,
                           Qt::AlignRight, QStringLiteral("#,0.00"));
    const int total = grdAnexoIII->addColumn(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Total"), 100,
                                             Qt::AlignRight, QStringLiteral("#,0.00"));
    grdAnexoIII->setFooterSummary(total, ui::SummaryKind::Sum, QStringLiteral("#,0.00"));
    grdAnexoIII->setFooterVisible(true);
    grdAnexoIII->setReadOnly(true);

    auto* caixa = new QGroupBox(QStringLiteral("Imposto Devido Mês Referência"), tbsAnexoIII);
    auto* h = new QHBoxLayout(caixa);
    grdAnexoIII->setParent(caixa);
    h->addWidget(grdAnexoIII, 1);
    auto* botoes = new QVBoxLayout;
    btnIncluirAnexoIII = new ui::SpeedButton(QStringLiteral("btnIncluirAnexoIII"), QStringLiteral("Incluir"),
                                             QStringLiteral("Incluir"), caixa);
    btnAlteraAnexoIII = new ui::SpeedButton(QStringLiteral("btnAlteraAnexoIII"), QStringLiteral("Alterar"),
                                            QStringLiteral("Alterar"), caixa);
    btnExcluirAnexoIII = new ui::SpeedButton(QStringLiteral("btnExcluirAnexoIII"), QStringLiteral("Excluir"),
                                             QStringLiteral("Excluir"), caixa);
    for (ui::SpeedButton* b : {btnIncluirAnexoIII, btnAlteraAnexoIII, btnExcluirAnexoIII}) botoes->addWidget(b);
    botoes->addStretch();
    h->addLayout(botoes);
    connect(btnIncluirAnexoIII, &QToolButton::clicked, this, ui::guarded([this](bool) { btnIncluirAnexoIIIClick(); }));
    connect(btnAlteraAnexoIII, &QToolButton::clicked, this, ui::guarded([this](bool) { btnAlteraAnexoIIIClick(); }));
    connect(btnExcluirAnexoIII, &QToolButton::clicked, this, ui::guarded([this](bool) { btnExcluirAnexoIIIClick(); }));
    // A double click goes through the button's own click, so both ways share one handler and its
    // test for an empty query.
    connect(grdAnexoIII, &ui::DataGrid::dblClick, btnAlteraAnexoIII, &QToolButton::click);
    (new QVBoxLayout(tbsAnexoIII))->addWidget(caixa);
    pgcImpostos->addTab(tbsAnexoIII, QStringLiteral("Anexo III"));
}

void TF_ExportacaoDIEF::montaApuracao()
{
    tbsApuracaoICMS = new QWidget(pgcImpostos);
    tbsApuracaoICMS->setObjectName(QStringLiteral("tbsApuracaoICMS"));
    Q_88_Subtipo18_B = consulta("Q_88_Subtipo18_B", this);
    Q_88_Subtipo19_B = consulta("Q_88_Subtipo19_B", this);
    Q_88_Subtipo20_B = consulta("Q_88_Subtipo20_B", this);
    // The text is fixed once here. Only the assessment id changes, and abreGradesApuracao binds it
    // at each opening.
    Q_88_Subtipo18_B->setSql(sqlGrade(LinhasDebito));
    Q_88_Subtipo19_B->setSql(sqlGrade(LinhasCredito));
    Q_88_Subtipo20_B->setSql(sqlGrade(LinhasApuracao));
    grdDebito = gradeDiscriminacao("grdDebito", Q_88_Subtipo18_B, tbsApuracaoICMS);
    grdCredito = gradeDiscriminacao("grdCredito", Q_88_Subtipo19_B, tbsApuracaoICMS);
    grdApuracao = gradeDiscriminacao("grdApuracao", Q_88_Subtipo20_B, tbsApuracaoICMS);
    auto* v = new QVBoxLayout(tbsApuracaoICMS);
    v->addWidget(grupo(QStringLiteral("Débito do Imposto"), grdDebito, tbsApuracaoICMS));
    v->addWidget(grupo(QStringLiteral("Créditos do Imposto"), grdCredito, tbsApuracaoICMS));
    v->addWidget(grupo(QStringLiteral("Apuração do Imposto"), grdApuracao, tbsApuracaoICMS));
    pgcImpostos->addTab(tbsApuracaoICMS, QStringLiteral("Apuração do ICMS"));
}

// -- Opening

void TF_ExportacaoDIEF::FormShow()
{
    TF_ExportacaoRetorno::FormShow();
    const dief::ContextoDIEF c = contexto();
    // The previous year's tab is offered only for a period that starts in February. For any other
    // month contexto leaves the switch off, because it tests this visibility.
    pgcImpostos->setTabVisible(pgcImpostos->indexOf(tbsAnoAnterior), c.dataInicial.month() == 2);
    // Each opening starts with the box cleared, so the previous year's data must be asked for
    // again.
    cbxGeraDados->setChecked(false);
    pgcImpostos->setCurrentWidget(tbsApuracaoICMS);

    Query versao;
    versao.setSql(QStringLiteral("SELECT PKG_APURACAO_ICMS.BUSCAVERSAODIEF(CAST(:data AS timestamp)) AS VERSAO"));
    // The layout version depends on the start of the period, not on today's date.
    versao.paramByName(QStringLiteral("data")).setAsDate(c.dataInicial);
    versao.open();
    dbtVersao->setText(versao.fieldByName(QStringLiteral("VERSAO")).asString());

    // Whether any assessment holds complete settings; else the defaults are proposed.
    Query completa;
    // Looks at the assessments of all companies, not only the group's, and one complete row is
    // enough to leave the defaults out. The accountant's name is the only one of the accountant's
    // fields that counts here.
    completa.setSql(QStringLiteral(
        "SELECT 1 FROM KARDO_FIS.APURACAO_ICMS WHERE TIPO_DECLARACAO_DIEF IS NOT NULL"
        " AND TIPO_TRIBUTACAO_IMPOSTO_DIEF IS NOT NULL AND FORMA_TRIBUTACAO_IMPOSTO_DIEF IS NOT NULL"
        " AND TIPO_CONTRIBUINTE_DIEF IS NOT NULL AND NOME_CONTADOR_DIEF IS NOT NULL LIMIT 1"));
    completa.open();

    abreAnexoIII();
    // Selecting the tab above may already have opened the credit and balance grids through
    // pgcImpostosChange. The debit grid is opened only by this call with true.
    abreGradesApuracao(true);

    Q_Dief->close();
    Q_Dief->paramByName(QStringLiteral("codigo_empresa")).setAsInteger(c.codigoEmpresa);
    Q_Dief->open();
    // Either branch leaves a row in an editing state, which the default values and the bound
    // controls need. With no earlier assessment it is a new, blank row.
    if (Q_Dief->isEmpty())
        Q_Dief->append();
    else
        Q_Dief->edit();
    // Must come after the append or edit above, because it sets the fields directly.
    if (completa.isEmpty()) SetaValoresDefault();
    cbxTipoDeclaracao->setFocus();
    // A name made only of blanks counts as missing. An accountant already named is kept.
    if (Q_Dief->fieldByName(QStringLiteral("NOME_CONTADOR_DIEF")).asString().trimmed().isEmpty()) preencheContador();
}

// Expects Q_Dief to be in an editing state and overwrites whatever the six fields hold. The
// accountant's fields are left to preencheContador.
void TF_ExportacaoDIEF::SetaValoresDefault()
{
    const std::pair<const char*, QVariant> padroes[] = {
        {"TIPO_DECLARACAO_DIEF", QStringLiteral("01")}, {"TIPO_TRIBUTACAO_IMPOSTO_DIEF", 0},
        {"FORMA_TRIBUTACAO_IMPOSTO_DIEF", 1},          {"TIPO_CONTRIBUINTE_DIEF", 0},
        {"TROCA_MUNICIPIO_DIEF", 0},                   {"GERA_DADOS_ANO_ANTERIOR", 0},
    };
    for (const auto& [campo, valor] : padroes) Q_Dief->fieldByName(QLatin1String(campo)).setValue(valor);
}

// The accountant of the group's fiscal year of the period, from the companies that are no one's
// branch.
void TF_ExportacaoDIEF::preencheContador()
{
    const dief::ContextoDIEF c = contexto();
    Query q;
    // The fiscal year is matched by its starting year: a period in February 2024 looks for years
    // that start between 2024 and 2024. If several fit, the earliest start wins and the id settles
    // ties, so the choice is the same each time.
    q.setSql(QStringLiteral(
        "SELECT X.CONTADOR_NOME, X.CONTADOR_CPF, X.CONTADOR_CRC, X.CONTADOR_EMAIL, X.CONTADOR_FONE, X.CONTADOR_UF"
        "  FROM KARDO_FIS.CONFIGURACAO_EXERCICIO X"
        " WHERE X.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))"
        "   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = X.CODIGO_EMPRESA)"
        "   AND extract(year FROM X.DATA_INICIO) BETWEEN :ano_inicial AND :ano_final"
        " ORDER BY X.DATA_INICIO, X.ID_CONFIGURACAO_EXERCICIO LIMIT 1"));
    q.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(c.codigoEmpresa);
    q.paramByName(QStringLiteral("ano_inicial")).setAsInteger(c.dataInicial.year());
    q.paramByName(QStringLiteral("ano_final")).setAsInteger(c.dataFinal.year());
    q.open();
    // Without a match the row stays in edit with the name blank, and VerificaAntesDeGerar then
    // insists that the user fills it in.
    if (q.isEmpty()) return;
    const std::pair<const char*, const char*> campos[] = {
        {"NOME_CONTADOR_DIEF", "CONTADOR_NOME"},   {"CPF_CONTADOR_DIEF", "CONTADOR_CPF"},
        {"CRC_CONTADOR_DIEF", "CONTADOR_CRC"},     {"EMAIL_CONTADOR_DIEF", "CONTADOR_EMAIL"},
        {"TELEFONE_CONTADOR_DIEF", "CONTADOR_FONE"}, {"UF_CONTADOR_DIEF", "CONTADOR_UF"},
    };
    // All six fields are replaced together, so the details of one accountant are never mixed with
    // the name of another. A null at the source is copied as it is.
    for (const auto& [destino, origem] : campos)
        Q_Dief->fieldByName(QLatin1String(destino)).setValue(q.fieldByName(QLatin1String(origem)).value());
    // Post takes the values into the row, and edit at once returns it to the state the controls
    // had before.
    Q_Dief->post();
    Q_Dief->edit();
}

// Closing first makes the query run again with the id bound, so this serves both the first opening
// and the refresh after a change or deletion.
void TF_ExportacaoDIEF::abreAnexoIII()
{
    Q_AnexoIII->close();
    Q_AnexoIII->paramByName(QStringLiteral("id_apuracao")).setAsInteger(contexto().idApuracao);
    Q_AnexoIII->open();
}

void TF_ExportacaoDIEF::abreGradesApuracao(bool debito)
{
    for (Query* q : {Q_88_Subtipo18_B, Q_88_Subtipo19_B, Q_88_Subtipo20_B}) {
        // The debit query is skipped when the flag is false, so a return to the tab reads only the
        // credit and balance figures again.
        if (q == Q_88_Subtipo18_B && !debito) continue;
        q->close();
        q->paramByName(QStringLiteral("id_apuracao")).setAsInteger(contexto().idApuracao);
        q->open();
    }
}

// -- Handlers

void TF_ExportacaoDIEF::cbxGeraDadosClick()
{
    // Both are closed before the test, so clearing the box also empties the grids, and checking it
    // again reads fresh values.
    Q_Despesas->close();
    Q_Estoque->close();
    if (!cbxGeraDados->isChecked()) return;
    const dief::ContextoDIEF c = contexto();
    // Has to precede the two calls below: they read the branches from the scratch key that this
    // fills.
    dief::CarregaFiliais(c.codigoEmpresa);
    dief::PreparaValoresAnoAnterior(*Q_Despesas, dief::TipoValores::Despesa, c);
    dief::PreparaValoresAnoAnterior(*Q_Estoque, dief::TipoValores::Estoque, c);
}

void TF_ExportacaoDIEF::pgcImpostosChange()
{
    // Going to another tab reads nothing. Coming back refreshes the figures.
    if (pgcImpostos->currentWidget() == tbsApuracaoICMS) abreGradesApuracao(false);
}

void TF_ExportacaoDIEF::btnIncluirAnexoIIIClick()
{
    TF_ExportarDIEFDetImpostosDevidos editor(this);
    editor.NovoRegistro(*Q_AnexoIII);
}

void TF_ExportacaoDIEF::btnAlteraAnexoIIIClick()
{
    // Without an open query or a current row there is nothing to edit, so the click is ignored.
    if (!Q_AnexoIII->active() || Q_AnexoIII->isEmpty()) return;
    {
        // The inner block destroys the editor before abreAnexoIII closes and reopens the query it
        // worked on.
        TF_ExportarDIEFDetImpostosDevidos editor(this);
        editor.AlteraRegistro(*Q_AnexoIII);
    }
    abreAnexoIII();
}

void TF_ExportacaoDIEF::btnExcluirAnexoIIIClick()
{
    // The same guard and the same inner block as for a change: no row, no action, and the editor
    // is gone before the query is reopened.
    if (!Q_AnexoIII->active() || Q_AnexoIII->isEmpty()) return;
    {
        TF_ExportarDIEFDetImpostosDevidos editor(this);
        editor.ExcluiRegistro(*Q_AnexoIII, true, 0);
    }
    abreAnexoIII();
}

// Fills the fields the user does not enter. The key is taken from the sequence here, so the row
// has its final id before it is posted.
void TF_ExportacaoDIEF::Q_AnexoIIINewRecord(Query& q)
{
    const dief::ContextoDIEF c = contexto();
    q.fieldByName(QStringLiteral("ID_DIEF_ANEXO_III"))
        .setValue(qint64(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_DIEF_ANEXO_III"))));
    q.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).setValue(c.idApuracao);
    // In loaded rows this and the reference come from the join with the assessment. A new row has
    // no join behind it, so they are set by hand to look the same: a start of 01/02/2024 gives
    // "02/2024", as to_char does.
    q.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(c.dataInicial);
    q.fieldByName(QStringLiteral("REFERENCIA")).setValue(c.dataInicial.toString(QStringLiteral("MM/yyyy")));
    q.fieldByName(QStringLiteral("RESSARCIMENTO")).setValue(0);
}

void TF_ExportacaoDIEF::Q_AnexoIIIBeforePost(Query& q)
{
    // Only null is refused; a value of 0 passes. The check stands before the total, which is
    // worked out from these fields.
    if (q.fieldByName(QStringLiteral("ID_DIEF_OUTRAS_OBRIGACOES")).isNull() || q.fieldByName(QStringLiteral("VALOR")).isNull()) {
        ui::MessageDlg(QStringLiteral("Código da Receita e Valor, campos Obrigatório informar no Anexo III !"),
                       ui::MsgType::Information, ui::Ok);
        // Leaves by an Abort, so the post does not go on and no second message follows the one
        // just shown.
        kardo::abortSilently();
    }
    // An emptied compensation counts as 0, so that the total below has a number to work with.
    if (q.fieldByName(QStringLiteral("RESSARCIMENTO")).isNull()) q.fieldByName(QStringLiteral("RESSARCIMENTO")).setValue(0);
    // A false result means the line's total was refused, here reported with the editor's own text
    // for a negative total. The row then stays unposted.
    if (!TF_ExportarDIEFDetImpostosDevidos::TotalDaLinha(q)) {
        ui::MessageDlg(TF_ExportarDIEFDetImpostosDevidos::TotalNegativo, ui::MsgType::Information, ui::Ok);
        kardo::abortSilently();
    }
}

// -- The run

void TF_ExportacaoDIEF::VerificaAntesDeGerar()
{
    // Brings values still being edited into the row before they are read; a row already in Browse
    // has nothing to post.
    if (Q_Dief->state() != Query::State::Browse) Q_Dief->post();
    // Both the stored field and the text on the screen must hold a name, and blanks alone do not
    // count in either.
    if (Q_Dief->fieldByName(QStringLiteral("NOME_CONTADOR_DIEF")).asString().trimmed().isEmpty()
        || dbeContador->text().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("É necessário informar o responsável. Por favor, verifique!"),
                       ui::MsgType::Warning, ui::Ok);
        // The post above ended the editing, so it is resumed before the stop and the user can type
        // the name at once.
        Q_Dief->edit();
        if (dbeContador->isVisible()) dbeContador->setFocus();
        kardo::abortSilently();
    }
    const dief::ContextoDIEF c = contexto();
    QVariantMap configuracao;
    // Copies every settings column by name, which works because the select of Q_Dief is built from
    // the same ColunasConfiguracao.
    for (const QString& coluna : dief::ColunasConfiguracao())
        configuracao.insert(coluna, Q_Dief->fieldByName(coluna).value());
    Q_Dief->edit();
    // The id is that of the launch, not that of the row in Q_Dief. This comes before the CFOP
    // check, so the settings have already been sent to the database when that check stops the run.
    dief::AtualizaDIEF(c.idApuracao, configuracao, c.geraDadosAnoAnterior);
    const QStringList cfops = dief::CfopsSemOperacaoST(c);
    // One missing operation code is enough to stop the run before any record is written. The
    // message names all the CFOPs found, so they can be corrected together.
    if (!cfops.isEmpty()) {
        ui::MessageDlg(dief::MensagemOperacaoST(cfops), ui::MsgType::Error, ui::Ok);
        kardo::abortSilently();
    }
}

void TF_ExportacaoDIEF::EscreveArquivo(kardo::ReturnFile& arquivo)
{
    // Runs inside the wrapper, so an error in any record reaches the user with the DIEF prefix,
    // while an Abort passes through untouched.
    comMensagemDeFalha([&] { dief::EscreveArquivoDIEF(arquivo, contexto()); });
}

void TF_ExportacaoDIEF::ConcluiArquivo(kardo::ReturnFile& arquivo)
{
    // Needs the finished file from EscreveArquivo, because its bytes are stored and it is renamed
    // over its target in this step. The file is stored on the same assessment as the settings.
    comMensagemDeFalha([&] { dief::GravaArquivoDIEF(arquivo, contexto().idApuracao); });
}

void TF_ExportacaoDIEF::InformaConclusao()
{
    ui::MessageDlg(QStringLiteral("Arquivo DIEF gerado com sucesso!"), ui::MsgType::Information, ui::Ok,
                   QStringLiteral("Exportação DIEF"));
}

namespace kardo::dief {

// The window is registered under its class name as text, so whoever opens it by name must use
// exactly this string, and only after this call.
void RegistraJanelaDIEF() { retornos::RegistraJanelaRetorno<TF_ExportacaoDIEF>(QStringLiteral("TF_ExportacaoDIEF")); }

}  // namespace kardo::dief
