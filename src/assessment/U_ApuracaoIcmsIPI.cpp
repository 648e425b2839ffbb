#include "assessment/U_ApuracaoIcmsIPI.h"

#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/U_ApuracaoResumo.h"
#include "frame/U_ArquivoTexto.h"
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

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

using kardo::db::Query;
namespace ui = kardo::ui;

TF_ApuracaoIcmsIPI* F_ApuracaoIcmsIPI = nullptr;

namespace {

// The stored columns the window edits; the files and the DIEF settings stay out of the updates.
const QStringList& colunasAtualizadas()
{
    static const QStringList colunas = {
        QStringLiteral("ID_APURACAO_ICMS"), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("TIPO"),
        QStringLiteral("DATA_INICIAL"), QStringLiteral("DATA_FINAL"), QStringLiteral("ANO"), QStringLiteral("MES"),
        QStringLiteral("UF"), QStringLiteral("TIPO_ESCRITURACAO"), QStringLiteral("NUMERO_RECIBO_ANTERIOR"),
        QStringLiteral("NOME_CONTADOR"), QStringLiteral("CPF_CONTADOR"), QStringLiteral("CRC_CONTADOR"),
        QStringLiteral("ID_ENTIDADE_ESCRITORIO"), QStringLiteral("ATIVIDADE_PREPONDERANTE"),
        QStringLiteral("EFD_CLAS_ESTAB_IND"), QStringLiteral("GERA_BLOCO_1400"), QStringLiteral("GERA_BLOCO_K"),
        QStringLiteral("BLOCO_K_COMPLETO"), QStringLiteral("TIPO_DOC_BLOCO_K"),
        QStringLiteral("UTILIZA_DATA_AVERBACAO_1100"), QStringLiteral("CONSIDERA_NOTA_CANCELADA_1100"),
        QStringLiteral("GERA_REGISTRO_C197"), QStringLiteral("SAIDA_CREDITO_REGISTRO_E110"),
        QStringLiteral("SAIDA_REGISTRO_E111"), QStringLiteral("DEVOLUCAO_SAIDA_DEBITO_E110"),
        QStringLiteral("DEVOLUCAO_SAIDA_CREDITO_E110"), QStringLiteral("DEVOLUCAO_SAIDA_E111"),
        QStringLiteral("ID_HISTORICO_ICMS"), QStringLiteral("TOTAL_DEBITO"), QStringLiteral("TOTAL_CREDITO"),
        QStringLiteral("SALDO_DEVEDOR"), QStringLiteral("IMPOSTO_RECOLHER"), QStringLiteral("DEDUCAO"),
        QStringLiteral("ESTORNO_CREDITO"), QStringLiteral("ESTORNO_DEBITO"), QStringLiteral("VALOR_SAIDA"),
        QStringLiteral("VALOR_ENTRADA"), QStringLiteral("SALDO_CREDOR_PERIODO_ANTERIOR"),
        QStringLiteral("SALDO_CREDOR_TRANSPORTAR"), QStringLiteral("VALOR_SAIDA_SUBST"),
        QStringLiteral("VALOR_ENTRADA_SUBST"), QStringLiteral("CODIGO_RECEITA_EFD"),
        QStringLiteral("DATA_VENCIMENTO_RECOLHER"), QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"),
        QStringLiteral("USUARIO_APURACAO"), QStringLiteral("DATA_APURACAO"), QStringLiteral("USUARIO_FECHAMENTO"),
        QStringLiteral("DATA_FECHAMENTO"), QStringLiteral("USUARIO_GERACAO_EFD"), QStringLiteral("DATA_GERACAO_EFD"),
        QStringLiteral("USUARIO_GERACAO_SINTEGRA"), QStringLiteral("DATA_GERACAO_SINTEGRA"),
        QStringLiteral("USUARIO_GERACAO_GIA"), QStringLiteral("DATA_GERACAO_GIA"),
        QStringLiteral("USUARIO_GERACAO_DMA"), QStringLiteral("DATA_GERACAO_DMA"),
        QStringLiteral("USUARIO_GERACAO_DIME"), QStringLiteral("DATA_GERACAO_DIME"),
        QStringLiteral("USUARIO_GERACAO_PGVAT"), QStringLiteral("DATA_GERACAO_PGVAT"),
        QStringLiteral("USUARIO_GERACAO_DIEF"), QStringLiteral("DATA_GERACAO_DIEF"),
        QStringLiteral("CODIGO_CONTA_CONTABIL"),
    };
    return colunas;
}

const QStringList& colunasDief()
{
    static const QStringList colunas = {
        QStringLiteral("TIPO_DECLARACAO_DIEF"), QStringLiteral("TIPO_TRIBUTACAO_IMPOSTO_DIEF"),
        QStringLiteral("TIPO_CONTRIBUINTE_DIEF"), QStringLiteral("FORMA_TRIBUTACAO_IMPOSTO_DIEF"),
        QStringLiteral("TROCA_MUNICIPIO_DIEF"), QStringLiteral("NOME_CONTADOR_DIEF"),
        QStringLiteral("CPF_CONTADOR_DIEF"), QStringLiteral("CRC_CONTADOR_DIEF"),
        QStringLiteral("EMAIL_CONTADOR_DIEF"), QStringLiteral("TELEFONE_CONTADOR_DIEF"),
        QStringLiteral("UF_CONTADOR_DIEF"),
    };
    return colunas;
}

QString listaColunas(const QStringList& colunas, const QString& prefixo)
{
    QStringList partes;
    for (const QString& c : colunas) partes << prefixo + c;
    return partes.join(QStringLiteral(", "));
}

void montaAtualizacoes(kardo::db::UpdateSql& upd)
{
    // Only the columns this window changed are written: what another session changed in the
    // others since the row was read is kept.
    upd.setModifyBuilder([](const QStringList& mudadas) {
        QStringList atribuicoes;
        for (const QString& c : colunasAtualizadas())
            if (mudadas.contains(c, Qt::CaseInsensitive)) atribuicoes << c + QStringLiteral(" = :") + c;
        if (atribuicoes.isEmpty()) atribuicoes << QStringLiteral("ID_APURACAO_ICMS = ID_APURACAO_ICMS");
        return QStringLiteral("UPDATE KARDO_FIS.APURACAO_ICMS SET ") + atribuicoes.join(QStringLiteral(", "))
               + QStringLiteral(" WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS");
    });
    QStringList inseridas = colunasAtualizadas();
    inseridas.removeAll(QStringLiteral("CODIGO_CONTA_CONTABIL"));
    upd.insertSql().setText(QStringLiteral("INSERT INTO KARDO_FIS.APURACAO_ICMS (") + listaColunas(inseridas, {})
                            + QStringLiteral(") VALUES (") + listaColunas(inseridas, QStringLiteral(":"))
                            + QStringLiteral(")"));
    upd.deleteSql().setText(QStringLiteral("DELETE FROM KARDO_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS"));
}

// The refusal of a save: the message, the focus where it helps, and a silent stop.
[[noreturn]] void recusa(const QString& texto, ui::MsgType tipo, QWidget* foco = nullptr)
{
    ui::MessageDlg(texto, tipo, ui::Ok);
    if (foco && foco->isVisible() && foco->isEnabled()) foco->setFocus();
    kardo::abortSilently();
}

bool vazio(const kardo::db::Field& f) { return f.isNull() || f.asString().trimmed().isEmpty(); }

// Zero counts as "not set" for the ids copied from the previous period.
bool idInformado(const kardo::db::Field& f) { return !f.isNull() && f.asInteger() != 0; }

}  // namespace

TF_ApuracaoIcmsIPI::TF_ApuracaoIcmsIPI(QWidget* owner) : TF_EntryGrid5(owner)
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPI"));
    setWindowTitle(QStringLiteral("Apuração ICMS e IPI"));

    QryEmpresa = new Query(QStringLiteral("Data_Base"), this);
    QryEmpresa->setObjectName(QStringLiteral("QryEmpresa"));
    QryEmpresa->sql().setLines({
        QStringLiteral("SELECT E.CODIGO_EMPRESA,"),
        QStringLiteral("       '(' || to_char(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL AS RAZAO,"),
        QStringLiteral("       '(CNPJ: ' || substr(kardo.formata_cnpj(btrim(E.CGC)), 1, 22) || ') ' || E.RAZAO_SOCIAL AS RAZAO_SOCIAL,"),
        QStringLiteral("       E.UF, E.VERSAO_PREF,"),
        QStringLiteral("       substr(kardo.formata_cnpj(btrim(E.CGC)), 1, 22) AS CGC,"),
        QStringLiteral("       E.DATA_VIGENCIA_BLOCO_K, G.QTDE_CGC,"),
        QStringLiteral("       substr(G.LISTA_EMPRESA, 1, 60) AS LISTA_EMPRESA"),
        // Companies without a tax number are groups of their own, never one consolidation.
        QStringLiteral("  FROM (SELECT min(CODIGO_EMPRESA) AS CODIGO_EMPRESA, count(*) AS QTDE_CGC,"),
        QStringLiteral("               string_agg(CODIGO_EMPRESA::text, ',' ORDER BY CODIGO_EMPRESA) AS LISTA_EMPRESA"),
        QStringLiteral("          FROM KARDO_FIS.EMPRESA"),
        QStringLiteral("         GROUP BY coalesce(nullif(btrim(CGC), ''), '#' || CODIGO_EMPRESA)) G"),
        QStringLiteral("  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = G.CODIGO_EMPRESA"),
        QStringLiteral(" WHERE kardo.permissao_empresa(G.CODIGO_EMPRESA) = 1"),
        QStringLiteral(" ORDER BY RAZAO"),
    });
    QryEmpresa->afterScroll = [this](Query& q) { QryEmpresaAfterScroll(q); };
    QryEmpresa->afterOpen = [this](Query& q) { QryEmpresaAfterScroll(q); };
    DsEmpresa = new ui::DataSource(QryEmpresa, this);
    DsEmpresa->setObjectName(QStringLiteral("DsEmpresa"));

    MainTable->sql().setLines({
        QStringLiteral("SELECT ") + listaColunas(colunasAtualizadas(), QStringLiteral("A.")) + QStringLiteral(","),
        QStringLiteral("       ") + listaColunas(colunasDief(), QStringLiteral("A.")) + QStringLiteral(","),
        QStringLiteral("       ENT.NOME,"),
        QStringLiteral("       TOB.CODIGO_OBRIGACAO, TOB.DESCRICAO AS DESCRICAO_OBRIGACAO_ICMS,"),
        QStringLiteral("       H.DESCRICAO AS DESCRICAO_HISTORICO_ICMS,"),
        QStringLiteral("       E.PERFIL_EFD, E.GERA_BLOCO_1010_EFD_FISCAL,"),
        QStringLiteral("       CASE WHEN E.GERA_BLOCO_1010 = 1 THEN 'Sim' ELSE 'Não' END AS GERA_BLOCO_1010,"),
        QStringLiteral("       substr(pkg_apuracao_icms.BuscaVersaoEFDFiscal(A.DATA_INICIAL), 1, 3) AS VERSAO_EFD,"),
        QStringLiteral("       substr(pkg_apuracao_icms.BuscaVersaoPGVAT(A.DATA_INICIAL), 1, 3) AS VERSAO_PGVAT,"),
        QStringLiteral("       substr(pkg_apuracao_icms.BuscaVersaoDIEF(date_trunc('day', A.DATA_INICIAL)), 1, 8) AS VERSAO_DIEF"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
        QStringLiteral("  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA"),
        QStringLiteral("  LEFT JOIN KARDO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO"),
        QStringLiteral("  LEFT JOIN KARDO_FIS.TABELA_OBRIGACAO_ICMS TOB"),
        QStringLiteral("         ON TOB.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS"),
        QStringLiteral("  LEFT JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = A.ID_HISTORICO_ICMS"),
        QStringLiteral(" WHERE A.CODIGO_EMPRESA = :codigo_empresa"),
        QStringLiteral("   AND A.TIPO = 'P'"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R"),
        QStringLiteral("                    WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)"),
        QStringLiteral(" ORDER BY A.DATA_INICIAL DESC"),
    });
    montaAtualizacoes(*UPD_MainTable);
    MainTable->beforeOpen = [this](Query& q) { MainTableBeforeOpen(q); };
    MainTable->onNewRecord = [this](Query& q) { MainTableNewRecord(q); };
    MainTable->afterInsert = [this](Query& q) { MainTableAfterInsert(q); };
    MainTable->beforePost = [this](Query& q) { MainTableBeforePost(q); };
    MainTable->beforeDelete = [this](Query& q) { MainTableBeforeDelete(q); };

    auto* linhaEmpresa = new QHBoxLayout;
    lblEmpresa = new QLabel(QStringLiteral("Empresa"), this);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    cmbEmpresa = new ui::DBLookupComboBox(this);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    cmbEmpresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    cmbEmpresa->setListSource(DsEmpresa);
    cmbEmpresa->setMinimumWidth(520);
    lblEmpresa->setBuddy(cmbEmpresa);
    connect(cmbEmpresa, &QComboBox::activated, this, ui::guarded([this](int i) { cmbEmpresaChange(i); }));
    linhaEmpresa->addWidget(lblEmpresa);
    linhaEmpresa->addWidget(cmbEmpresa, 1);
    linhaEmpresa->addStretch();
    bodyLayout()->addLayout(linhaEmpresa);

    cxGrid1 = new ui::DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(DS_MainTable);
    cxGrid1->addColumn(QStringLiteral("ID_APURACAO_ICMS"), QStringLiteral("Código"), 80, Qt::AlignRight);
    cxGrid1->addColumn(QStringLiteral("VERSAO_EFD"), QStringLiteral("Versão EFD"), 90);
    cxGrid1->addColumn(QStringLiteral("DATA_INICIAL"), QStringLiteral("Data Inicial"), 100);
    cxGrid1->addColumn(QStringLiteral("DATA_FINAL"), QStringLiteral("Data Final"), 100);
    cxGrid1->addColumn(QStringLiteral("DATA_FECHAMENTO"), QStringLiteral("Data Fechamento"), 140);
    cxGrid1->addColumn(QStringLiteral("USUARIO_FECHAMENTO"), QStringLiteral("Usuário Fechamento"), 160);
    cxGrid1->setReadOnly(true);
    bodyLayout()->addWidget(cxGrid1, 1);
    connect(cxGrid1, &ui::DataGrid::dblClick, B_Altera, &QToolButton::click);
    Grid = cxGrid1;

    for (QWidget* b : {static_cast<QWidget*>(B_Localiza), static_cast<QWidget*>(B_Filtro), static_cast<QWidget*>(B_Print)})
        b->hide();
    Filtro1->setVisible(false);
    Imprime1->setVisible(false);

    F_ApuracaoIcmsIPIDetalhe = new TF_ApuracaoIcmsIPIDetalhe(this);
    QryEmpresa->close();
    QryEmpresa->open();
    resize(900, 560);
}

TF_ApuracaoIcmsIPI::~TF_ApuracaoIcmsIPI()
{
    QryEmpresa->afterScroll = nullptr;
    QryEmpresa->afterOpen = nullptr;
    MainTable->beforeOpen = nullptr;
    MainTable->onNewRecord = nullptr;
    MainTable->afterInsert = nullptr;
    MainTable->beforePost = nullptr;
    MainTable->beforeDelete = nullptr;
    // The assessment window goes with this one; the global must not outlive it.
    delete F_ApuracaoIcmsIPIDetalhe;
    F_ApuracaoIcmsIPIDetalhe = nullptr;
    if (F_ApuracaoIcmsIPI == this) F_ApuracaoIcmsIPI = nullptr;
}

// -- Handlers

void TF_ApuracaoIcmsIPI::FormShow()
{
    TF_EntryGrid5::FormShow();
    if (!isMaximized()) showMaximized();
    if (QryEmpresa->active() && !QryEmpresa->isEmpty())
        cmbEmpresa->setCurrentIndex(cmbEmpresa->findData(QryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()));
}

void TF_ApuracaoIcmsIPI::cmbEmpresaChange(int index)
{
    if (index < 0 || !QryEmpresa->active()) return;
    const QVariant codigo = cmbEmpresa->itemData(index);
    for (int linha = 0; linha < QryEmpresa->recordCount(); ++linha) {
        if (QryEmpresa->valueAt(linha, 0) == codigo) {
            QryEmpresa->moveTo(linha);
            return;
        }
    }
}

void TF_ApuracaoIcmsIPI::QryEmpresaAfterScroll(Query&)
{
    if (!QryEmpresa->active() || QryEmpresa->isEmpty()) {
        MainTable->close();
        return;
    }
    const QVariant empresa = QryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    // An empty list tells no company, so it is read again too.
    if (!MainTable->active() || MainTable->isEmpty()
        || MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() != empresa) {
        MainTable->close();
        MainTable->open();
    }
}

void TF_ApuracaoIcmsIPI::MainTableBeforeOpen(Query& DataSet)
{
    DataSet.paramByName(QStringLiteral("codigo_empresa"))
        .setValue(QryEmpresa->active() && !QryEmpresa->isEmpty()
                      ? QryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                      : QVariant());
}

void TF_ApuracaoIcmsIPI::B_NovoClick()
{
    TF_EntryGrid5::B_NovoClick();
    F_ApuracaoIcmsIPIDetalhe->NovoRegistro(*MainTable);
    B_Localiza->click();
}

void TF_ApuracaoIcmsIPI::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    MainTable->close();
    MainTable->open();
}

void TF_ApuracaoIcmsIPI::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    F_ApuracaoIcmsIPIDetalhe->AlteraRegistro(*MainTable);
}

void TF_ApuracaoIcmsIPI::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    F_ApuracaoIcmsIPIDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

// -- The assessment row

QDate TF_ApuracaoIcmsIPI::BuscaPeriodoCadastrar(int vCodigoEmpresa)
{
    const QDate hoje = kardo::DataHoraServidor().date();
    if (VerificaSeDataDisponivel(vCodigoEmpresa, hoje)) return hoje;
    Query q(QStringLiteral("Data_Base"));
    q.sql().setLines({
        QStringLiteral("SELECT max(DATA_INICIAL) AS DATA_INICIAL"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS"),
        QStringLiteral(" WHERE CODIGO_EMPRESA = :codigo_empresa"),
        QStringLiteral("   AND TIPO = 'P'"),
    });
    q.paramByName(QStringLiteral("codigo_empresa")).setValue(vCodigoEmpresa);
    q.open();
    const kardo::db::Field inicio = q.fieldByName(QStringLiteral("DATA_INICIAL"));
    return inicio.isNull() ? hoje : inicio.asDate().addMonths(1);
}

bool TF_ApuracaoIcmsIPI::VerificaSeDataDisponivel(int vCodigoEmpresa, const QDate& vData)
{
    Query q(QStringLiteral("Data_Base"));
    q.sql().setLines({
        QStringLiteral("SELECT count(*) AS QTDE"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
        QStringLiteral(" WHERE A.CODIGO_EMPRESA = :codigo_empresa"),
        QStringLiteral("   AND A.TIPO = 'P'"),
        QStringLiteral("   AND (CAST(A.DATA_INICIAL AS date) BETWEEN CAST(:inicio AS date) AND CAST(:fim AS date)"),
        QStringLiteral("        OR CAST(A.DATA_FINAL AS date) BETWEEN CAST(:inicio AS date) AND CAST(:fim AS date)"),
        QStringLiteral("        OR CAST(:inicio AS date) BETWEEN CAST(A.DATA_INICIAL AS date) AND CAST(A.DATA_FINAL AS date)"),
        QStringLiteral("        OR CAST(:fim AS date) BETWEEN CAST(A.DATA_INICIAL AS date) AND CAST(A.DATA_FINAL AS date))"),
    });
    q.paramByName(QStringLiteral("codigo_empresa")).setValue(vCodigoEmpresa);
    q.paramByName(QStringLiteral("inicio")).setValue(kardo::PrimeiroDiaMes(vData));
    q.paramByName(QStringLiteral("fim")).setValue(kardo::UltimoDiaMes(vData));
    q.open();
    return q.fieldByName(QStringLiteral("QTDE")).asInteger() == 0;
}

QString TF_ApuracaoIcmsIPI::VersaoEFDPeriodo(const QDate& inicio)
{
    if (!inicio.isValid()) return {};
    Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT substr(pkg_apuracao_icms.BuscaVersaoEFDFiscal(CAST(:inicio AS timestamp)), 1, 3) AS VERSAO"));
    q.paramByName(QStringLiteral("inicio")).setValue(inicio);
    q.open();
    return q.fieldByName(QStringLiteral("VERSAO")).asString();
}

void TF_ApuracaoIcmsIPI::AtualizaVersaoEFD()
{
    if (MainTable->state() != Query::State::Edit && MainTable->state() != Query::State::Insert) return;
    const QString versao = VersaoEFDPeriodo(MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).asDate());
    kardo::db::Field campo = MainTable->fieldByName(QStringLiteral("VERSAO_EFD"));
    if (campo.asString() != versao) campo.setValue(versao);
}

QString TF_ApuracaoIcmsIPI::RecusaHistoricoDevolucao(const QString& codigo, QString& descricao)
{
    descricao.clear();
    bool numero = false;
    codigo.toLongLong(&numero);
    Query historico(QStringLiteral("Data_Base"));
    if (numero) {
        historico.sql().setLines({
            QStringLiteral("SELECT H.DESCRICAO, H.TIPO, H.ESTORNO"),
            QStringLiteral("  FROM KARDO_FIS.HISTORICO_ICMS H"),
            QStringLiteral(" WHERE H.ID_HISTORICO_ICMS = :id_historico_icms"),
        });
        historico.paramByName(QStringLiteral("id_historico_icms")).setValue(codigo);
        historico.open();
    }
    // Text that is no code is refused like a code without a row.
    if (!numero || historico.isEmpty())
        return QStringLiteral("Código Histórico ") + codigo + QStringLiteral(" inválido ou não cadastrado.");
    const QString nome = historico.fieldByName(QStringLiteral("DESCRICAO")).asString();
    if (historico.fieldByName(QStringLiteral("TIPO")).asString().trimmed() != QLatin1String("D"))
        return QStringLiteral("Atenção! O Histórico \"") + nome + QStringLiteral("\" Não é do tipo \"Débito\".");
    if (historico.fieldByName(QStringLiteral("ESTORNO")).asInteger() > 0)
        return QStringLiteral("Atenção! O Histórico \"") + nome + QStringLiteral("\" Não pode ser do tipo \"Estorno\".");
    descricao = nome;
    return {};
}

void TF_ApuracaoIcmsIPI::MainTableNewRecord(Query& DataSet)
{
    if (DataSet.state() != Query::State::Insert && DataSet.state() != Query::State::Edit) return;
    const QVariant empresa = QryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS"))
        .setValue(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_APURACAO_ICMS")));
    for (const char* coluna :
         {"VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST", "ESTORNO_CREDITO", "ESTORNO_DEBITO",
          "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA",
          "VALOR_ENTRADA", "TOTAL_DEBITO", "TOTAL_CREDITO", "SALDO_DEVEDOR", "TIPO_ESCRITURACAO",
          "ATIVIDADE_PREPONDERANTE"})
        DataSet.fieldByName(QLatin1String(coluna)).setValue(0);
    DataSet.fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("P"));
    const QDate p = BuscaPeriodoCadastrar(empresa.toInt());
    DataSet.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QDateTime(kardo::PrimeiroDiaMes(p), QTime(0, 0)));
    DataSet.fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDateTime(kardo::UltimoDiaMes(p), QTime(0, 0)));
    DataSet.fieldByName(QStringLiteral("VERSAO_EFD")).setValue(VersaoEFDPeriodo(p));
}

void TF_ApuracaoIcmsIPI::MainTableAfterInsert(Query& DataSet)
{
    if (DataSet.state() != Query::State::Insert) return;
    const QVariant empresa = QryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    const QVariant bloco1400 = kardo::BuscaValor(QStringLiteral("KARDO_FIS.EMPRESA"), QStringLiteral("GERA_BLOCO_1400"),
                                                 QStringLiteral("CODIGO_EMPRESA"), empresa);
    DataSet.fieldByName(QStringLiteral("GERA_BLOCO_1400"))
        .setValue(bloco1400.isNull() ? QVariant() : QVariant(kardo::formatValue(bloco1400)));
    const std::pair<const char*, int> padroes[] = {
        {"GERA_BLOCO_K", 0}, {"BLOCO_K_COMPLETO", 0}, {"TIPO_DOC_BLOCO_K", 0}, {"UTILIZA_DATA_AVERBACAO_1100", 0},
        {"CONSIDERA_NOTA_CANCELADA_1100", 0}, {"GERA_REGISTRO_C197", 1}, {"SAIDA_CREDITO_REGISTRO_E110", 1},
        {"SAIDA_REGISTRO_E111", 0}, {"DEVOLUCAO_SAIDA_DEBITO_E110", 1}, {"DEVOLUCAO_SAIDA_CREDITO_E110", 1},
        {"DEVOLUCAO_SAIDA_E111", 1},
    };
    for (const auto& [coluna, valor] : padroes) DataSet.fieldByName(QLatin1String(coluna)).setValue(valor);
    DataSet.fieldByName(QStringLiteral("EFD_CLAS_ESTAB_IND")).clear();
    DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);

    // The accountant and the switches of the newest period carry over.
    Query anterior(QStringLiteral("Data_Base"));
    anterior.sql().setLines({
        QStringLiteral("SELECT A.ATIVIDADE_PREPONDERANTE, A.NOME_CONTADOR, A.CPF_CONTADOR, A.CRC_CONTADOR,"),
        QStringLiteral("       A.ID_ENTIDADE_ESCRITORIO, ENT.NOME, A.GERA_REGISTRO_C197, A.SAIDA_CREDITO_REGISTRO_E110,"),
        QStringLiteral("       A.SAIDA_REGISTRO_E111, A.DEVOLUCAO_SAIDA_DEBITO_E110, A.DEVOLUCAO_SAIDA_CREDITO_E110,"),
        QStringLiteral("       A.ID_HISTORICO_ICMS, H.DESCRICAO AS DESCRICAO_HISTORICO_ICMS, A.DEVOLUCAO_SAIDA_E111"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
        QStringLiteral("  LEFT JOIN KARDO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO"),
        QStringLiteral("  LEFT JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = A.ID_HISTORICO_ICMS"),
        QStringLiteral(" WHERE A.CODIGO_EMPRESA = :codigo_empresa"),
        QStringLiteral("   AND A.TIPO = 'P'"),
        QStringLiteral(" ORDER BY A.DATA_INICIAL DESC"),
        QStringLiteral(" LIMIT 1"),
    });
    anterior.paramByName(QStringLiteral("codigo_empresa")).setValue(empresa);
    anterior.open();
    if (anterior.isEmpty() || DataSet.state() != Query::State::Insert) return;
    auto copia = [&](const char* coluna) {
        DataSet.fieldByName(QLatin1String(coluna)).setValue(anterior.fieldByName(QLatin1String(coluna)).value());
    };
    auto copiaInteiro = [&](const char* coluna) {
        DataSet.fieldByName(QLatin1String(coluna)).setValue(anterior.fieldByName(QLatin1String(coluna)).asInteger());
    };
    copiaInteiro("ATIVIDADE_PREPONDERANTE");
    copia("NOME_CONTADOR");
    copia("CPF_CONTADOR");
    copia("CRC_CONTADOR");
    if (idInformado(anterior.fieldByName(QStringLiteral("ID_ENTIDADE_ESCRITORIO")))) {
        copia("ID_ENTIDADE_ESCRITORIO");
        copia("NOME");
    }
    for (const char* c : {"GERA_REGISTRO_C197", "SAIDA_CREDITO_REGISTRO_E110", "SAIDA_REGISTRO_E111",
                          "DEVOLUCAO_SAIDA_DEBITO_E110", "DEVOLUCAO_SAIDA_CREDITO_E110"})
        copiaInteiro(c);
    if (idInformado(anterior.fieldByName(QStringLiteral("ID_HISTORICO_ICMS")))) {
        copia("ID_HISTORICO_ICMS");
        copia("DESCRICAO_HISTORICO_ICMS");
    }
    copiaInteiro("DEVOLUCAO_SAIDA_E111");
}

void TF_ApuracaoIcmsIPI::MainTableBeforePost(Query& DataSet)
{
    TF_ApuracaoIcmsIPIDetalhe* detalhe = F_ApuracaoIcmsIPIDetalhe;
    // A row read while open must not be saved over a close another session made since: the
    // stored row is locked first, so a close under way is waited for and then seen.
    if (DataSet.state() == Query::State::Edit && DataSet.fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull()
        && !kardo::apuracao::ApuracaoAberta(int(DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger()),
                                            kardo::apuracao::Bloqueio::Bloqueia))
        throw kardo::Error(kardo::apuracao::MensagemApuracaoFechada());
    const QDate inicio = DataSet.fieldByName(QStringLiteral("DATA_INICIAL")).asDate();
    DataSet.fieldByName(QStringLiteral("ANO")).setValue(inicio.year());
    DataSet.fieldByName(QStringLiteral("MES")).setValue(inicio.month());

    // The layout follows the start date as it is now, not as it was read, and so does what
    // the window shows of it.
    AtualizaVersaoEFD();
    if (detalhe) detalhe->rgpAtividadeClick();
    kardo::db::Field classificacao = DataSet.fieldByName(QStringLiteral("EFD_CLAS_ESTAB_IND"));
    const int atividade = int(DataSet.fieldByName(QStringLiteral("ATIVIDADE_PREPONDERANTE")).asInteger());
    if (!vazio(classificacao) && atividade != 0) {
        classificacao.clear();
    } else if (atividade == 0 && DataSet.fieldByName(QStringLiteral("VERSAO_EFD")).asString() == QLatin1String("014")
               && vazio(classificacao)) {
        recusa(QStringLiteral("A Classificação Estabecimento não foi informada. Por favor verifique!"),
               ui::MsgType::Information, detalhe ? detalhe->cmbClassificacaoEstabelecimento : nullptr);
    }

    const kardo::db::Field escritorio = DataSet.fieldByName(QStringLiteral("ID_ENTIDADE_ESCRITORIO"));
    if (!escritorio.isNull()) {
        Query fornecedor(QStringLiteral("Data_Base"));
        fornecedor.sql().setLines({
            QStringLiteral("SELECT count(*) AS QTDE"),
            QStringLiteral("  FROM KARDO_MAT.FORNECEDOR F"),
            QStringLiteral(" WHERE F.ID_ENTIDADE = :id_entidade"),
            QStringLiteral("   AND F.SITUACAO = 'A'"),
        });
        fornecedor.paramByName(QStringLiteral("id_entidade")).setValue(escritorio.value());
        fornecedor.open();
        if (fornecedor.fieldByName(QStringLiteral("QTDE")).asInteger() == 0)
            recusa(QStringLiteral("Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!"),
                   ui::MsgType::Information, detalhe ? detalhe->edtEscritorioContabilidade : nullptr);
    }

    if (DataSet.state() == Query::State::Insert
        && !VerificaSeDataDisponivel(int(DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger()), inicio))
        recusa(QStringLiteral("Existem apurações no período informado, Verifique!"), ui::MsgType::Information);

    if (vazio(DataSet.fieldByName(QStringLiteral("CRC_CONTADOR"))))
        recusa(QStringLiteral("É obrigatório informar o crc do contador! Verifique!"), ui::MsgType::Information);

    DataSet.fieldByName(QStringLiteral("GERA_BLOCO_K"))
        .setValue(detalhe && detalhe->chkGeraBlocoK->isChecked() ? 1 : 0);

    if (DataSet.fieldByName(QStringLiteral("DEVOLUCAO_SAIDA_DEBITO_E110")).asInteger() == 1
        && DataSet.fieldByName(QStringLiteral("DEVOLUCAO_SAIDA_CREDITO_E110")).asInteger() == 1) {
        const QString codigo = DataSet.fieldByName(QStringLiteral("ID_HISTORICO_ICMS")).asString().trimmed();
        if (codigo.isEmpty()) {
            if (detalhe) detalhe->PageControl1->setCurrentWidget(detalhe->TbsParametros);
            recusa(QStringLiteral("O Histórico da Devoluções de Saída deve ser informado."), ui::MsgType::Warning,
                   detalhe ? detalhe->DBEdt_HistoricoDevolucaoSaida : nullptr);
        }
        QString descricao;
        const QString recusado = RecusaHistoricoDevolucao(codigo, descricao);
        if (!recusado.isEmpty()) recusa(recusado, ui::MsgType::Warning);
        DataSet.fieldByName(QStringLiteral("DESCRICAO_HISTORICO_ICMS")).setValue(descricao);
    }
}

void TF_ApuracaoIcmsIPI::MainTableAfterPost(Query& DataSet)
{
    TF_EntryGrid5::MainTableAfterPost(DataSet);
    Query* st = F_ApuracaoIcmsIPIDetalhe ? F_ApuracaoIcmsIPIDetalhe->Q_ResumoIcmsST : nullptr;
    if (st && st->active() && !st->isEmpty()
        && (st->state() == Query::State::Edit || st->state() == Query::State::Insert))
        st->post();
}

void TF_ApuracaoIcmsIPI::MainTableBeforeDelete(Query& DataSet)
{
    // The stored row decides: another session may have closed the period since the list was read.
    Query fechada(QStringLiteral("Data_Base"));
    fechada.sql().setLines({
        QStringLiteral("SELECT A.DATA_FECHAMENTO"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
        QStringLiteral(" WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms"),
        QStringLiteral("   FOR UPDATE"),
    });
    fechada.paramByName(QStringLiteral("id_apuracao_icms"))
        .setValue(DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).value());
    fechada.open();
    if (!fechada.isEmpty() && !fechada.fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull())
        throw kardo::Error(QStringLiteral("Operação não permitida! %s O Regsitro de Apuração está fechado.")
                               .replace(QLatin1String("%s"), QLatin1String("\r")));

    // One statement: the IPI entries and row, then the ST entries and rows of the assessment.
    Query cascata(QStringLiteral("Data_Base"));
    cascata.sql().setLines({
        QStringLiteral("WITH IPI_ITEM AS (DELETE FROM KARDO_FIS.APURACAO_IPI_ITEM"),
        QStringLiteral("                   WHERE ID_APURACAO_IPI = :p_id_Apuracao_Icms),"),
        QStringLiteral("     IPI AS (DELETE FROM KARDO_FIS.APURACAO_IPI"),
        QStringLiteral("              WHERE ID_APURACAO_IPI = :p_id_Apuracao_Icms),"),
        QStringLiteral("     ST_ITEM AS (DELETE FROM KARDO_FIS.APURACAO_ICMS_ST_ITEM"),
        QStringLiteral("                  WHERE ID_APURACAO_ICMS_ST IN (SELECT ID_APURACAO_ICMS_ST"),
        QStringLiteral("                                                  FROM KARDO_FIS.APURACAO_ICMS_ST"),
        QStringLiteral("                                                 WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms))"),
        QStringLiteral("DELETE FROM KARDO_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = :p_id_Apuracao_Icms"),
    });
    cascata.paramByName(QStringLiteral("p_id_Apuracao_Icms"))
        .setValue(DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).value());
    cascata.execSql();
}
