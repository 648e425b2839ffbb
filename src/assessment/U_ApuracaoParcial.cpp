#include "assessment/U_ApuracaoParcial.h"

#include "assessment/U_ApuracaoICMSCadHistorico.h"
#include "assessment/U_Apuracao_icms_ipi.h"
#include "assessment/U_ApuracaoPassos.h"
#include "assessment/U_ApuracaoResumo.h"
#include "assessment/U_ControlesApuracao.h"
#include "frame/U_KARDO.h"
#include "platform/core/display_format.h"
#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/panel_grid.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using kardo::db::Query;
namespace ui = kardo::ui;
namespace ap = kardo::apuracao;
using namespace kardo::apuracao::controles;

TF_ApuracaoIcmsIPIDetalheApuracaoParcial* F_ApuracaoIcmsIPIDetalheApuracaoParcial = nullptr;

namespace {

QVariant valorDe(Query* q, const QString& campo)
{
    if (!temLinha(q) && !editandoQuery(q)) return {};
    const auto f = q->findField(campo);
    return f ? f->value() : QVariant();
}

// Empty or zero: an obligation not given.
bool semValor(const QVariant& v) { return vazio(v) || v.toLongLong() == 0; }

// The columns the partial row writes; the modify also writes the accounting account.
const QStringList& colunasParcial()
{
    static const QStringList colunas = {
        "ID_APURACAO_ICMS", "CODIGO_EMPRESA", "ESTORNO_CREDITO", "ESTORNO_DEBITO", "SALDO_CREDOR_PERIODO_ANTERIOR",
        "DEDUCAO", "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA", "VALOR_ENTRADA", "SALDO_DEVEDOR",
        "TOTAL_DEBITO", "TOTAL_CREDITO", "ANO", "MES", "DATA_INICIAL", "DATA_FINAL", "VALOR_SAIDA_SUBST",
        "VALOR_ENTRADA_SUBST", "TIPO", "UF", "TIPO_ESCRITURACAO", "NUMERO_RECIBO_ANTERIOR", "ATIVIDADE_PREPONDERANTE",
        "NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR", "ID_ENTIDADE_ESCRITORIO", "USUARIO_APURACAO", "DATA_APURACAO",
        "USUARIO_FECHAMENTO", "DATA_FECHAMENTO", "DATA_GERACAO_EFD", "USUARIO_GERACAO_EFD", "DATA_GERACAO_SINTEGRA",
        "USUARIO_GERACAO_SINTEGRA", "DATA_GERACAO_GIA", "USUARIO_GERACAO_GIA", "DATA_GERACAO_DMA", "USUARIO_GERACAO_DMA",
        "DATA_GERACAO_DIME", "USUARIO_GERACAO_DIME", "DATA_GERACAO_PGVAT", "USUARIO_GERACAO_PGVAT",
        "DATA_VENCIMENTO_RECOLHER", "CODIGO_RECEITA_EFD", "ID_TABELA_OBRIGACAO_ICMS", "UTILIZA_DATA_AVERBACAO_1100",
        "GERA_BLOCO_1400", "GERA_BLOCO_K",
    };
    return colunas;
}

// The refusal of a save: the message and a silent stop.
[[noreturn]] void recusa(const QString& texto)
{
    ui::MessageDlg(texto, ui::MsgType::Error, ui::Ok);
    kardo::abortSilently();
}

// A total, shown as "#,0.00".
ValorEdit* dbTotal(QWidget* pai, const QString& nome, ui::DataSource* fonte, const QString& campo)
{
    return dbValor(pai, nome, fonte, campo, QStringLiteral("#,0.00"));
}

// The window's action buttons are larger than the pages' buttons.
ui::SpeedButton* botaoAcao(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = botao(pai, nome, texto, dica);
    b->setMinimumSize(80, 30);
    return b;
}

// The rows of a result panel: caption, field and, for the adjustment totals, "Detalhes".
struct Linha {
    const char* titulo;
    const char* campo;  // suffix after the kind; none: the invoice debit or credit of the kind
    int detalhe = -1;  // index in the labels of the panel's kind
    bool debito = false;  // the invoice debit, when campo is none
};
const Linha Linhas[] = {
    {"   Por Saídas com Débito de Imposto", nullptr, -1, true},
    {"   Outros Débitos", "OUTROS_DEBITOS_", 0},
    {"   Estorno de Créditos", "ESTORNOS_CREDITO_", 1},
    {"   Total Débito do Imposto", "TOTAL_DEBITO_IMPOSTO_"},
    {"   Por Entradas com  Crédito de Imposto", nullptr},
    {"   Outros Créditos", "OUTROS_CREDITO_", 2},
    {"   Estorno de Débitos", "ESTORNOS_DEBITO_", 3},
    {"   Subtotal", "SUBTOTAL_"},
    {"   Saldo Credor do Período Anterior", "SALDO_CREDOR_"},
    {"   Devolução de Notas de Saída", "DEVOLUCAO_"},
    {"   Total Crédito do Imposto", "TOTAL_CREDITO_IMPOSTO_"},
    {"   Deduções", "DEDUCAO_", 4},
    {"   Saldo Devedor", "SALDO_DEVEDOR_"},
    {"   Imposto a Recolher", "IMPOSTO_RECOLHER_"},
    {"   Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE_"},
};

// One kind of a result panel: its suffix, the invoice fields and its five labels.
struct Imposto {
    QString sufixo, debito, credito;
    QList<QLabel*> detalhes;
};

void preencheLinhas(QFrame* painel, QGridLayout* g, int primeira, ui::DataSource* fonte, const QList<Imposto>& impostos)
{
    int linha = primeira;
    for (const Linha& l : Linhas) {
        g->addWidget(rotulo(painel, QString::fromUtf8(l.titulo)), linha, 0);
        for (int c = 0; c < impostos.size(); ++c) {
            const Imposto& i = impostos[c];
            const QString campo = !l.campo ? (l.debito ? i.debito : i.credito) : QLatin1String(l.campo) + i.sufixo;
            g->addWidget(dbTotal(painel, QStringLiteral("dbe_") + painel->objectName() + QLatin1Char('_') + campo, fonte,
                                 campo),
                         linha, 1 + 2 * c);
            if (l.detalhe >= 0) g->addWidget(i.detalhes[l.detalhe], linha, 2 + 2 * c);
        }
        ++linha;
    }
}

int pagamento(QFrame* painel, QGridLayout* g, int linha, QWidget* receita, QWidget* vencimento, QWidget* obrigacao)
{
    for (QWidget* w : {receita, vencimento, obrigacao}) {
        w->setFixedHeight(AlturaLinha + 2);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(12);
        } else {
            w->setFixedWidth(95);
        }
    }
    g->addWidget(rotulo(painel, QStringLiteral("   Código Receita")), linha, 0);
    g->addWidget(receita, linha, 1);
    g->addWidget(rotulo(painel, QStringLiteral("   Data Vencimento")), linha + 1, 0);
    g->addWidget(vencimento, linha + 1, 1);
    g->addWidget(rotulo(painel, QStringLiteral("   Código Obrigação")), linha + 2, 0);
    g->addWidget(obrigacao, linha + 2, 1, 1, 4);
    return linha + 3;
}

QFrame* painel(const QString& nome, QGridLayout*& g)
{
    auto* p = new QFrame;
    p->setObjectName(nome);
    p->setFrameShape(QFrame::StyledPanel);
    g = new QGridLayout(p);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(0);
    g->setHorizontalSpacing(3);
    return p;
}

}  // namespace

TF_ApuracaoIcmsIPIDetalheApuracaoParcial::TF_ApuracaoIcmsIPIDetalheApuracaoParcial(QWidget* owner,
                                                                                   const TApuracaoPrincipal& principal)
    : TF_DetailGrid5(owner), principal_(principal)
{
    setObjectName(QStringLiteral("F_ApuracaoIcmsIPIDetalheApuracaoParcial"));
    setWindowTitle(QStringLiteral("Apuração Parcial"));
    MainTable = principal_.Q_ApuracaoParcial;
    montaLista();
    monta();
    FirstTabField = dtpDataInicial;
    resize(1100, 700);
}

TF_ApuracaoIcmsIPIDetalheApuracaoParcial::~TF_ApuracaoIcmsIPIDetalheApuracaoParcial()
{
    Query* q = principal_.Q_ApuracaoParcial;
    q->onNewRecord = nullptr;
    q->afterInsert = nullptr;
    q->beforePost = nullptr;
    q->afterPost = nullptr;
    q->beforeDelete = nullptr;
    for (Query* r : {Q_ResumoIcmsST, Q_ResumoDIFAL}) r->setUpdateObject(nullptr);
    delete upd_ResumoST;
    delete upd_ResumoDIFAL;
    if (F_ApuracaoIcmsIPIDetalheApuracaoParcial == this) F_ApuracaoIcmsIPIDetalheApuracaoParcial = nullptr;
}

// -- The list of the assessment window

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::montaLista()
{
    Query* q = principal_.Q_ApuracaoParcial;
    q->sql().setLines({
        QStringLiteral("SELECT R.ID_APURACAO_ICMS_PRINCIPAL, A.*,"),
        QStringLiteral("       CASE WHEN coalesce(trim(A.UF), '') = '' THEN ' <Todos>' ELSE trim(A.UF) END AS \"Estado\""),
        QStringLiteral("  FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R"),
        QStringLiteral("  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = R.ID_APURACAO_ICMS_PARCIAL"),
        QStringLiteral(" WHERE R.ID_APURACAO_ICMS_PRINCIPAL = CAST(:id_apuracao_icms_principal AS integer)"),
        QStringLiteral(" ORDER BY A.CODIGO_EMPRESA, A.ANO, A.MES, A.DATA_INICIAL"),
    });
    kardo::db::UpdateSql& upd = *principal_.Upd_ApuracaoParcial;
    // Only the columns the window changed: a close stamped meanwhile by another session is kept.
    upd.setModifyBuilder([](const QStringList& mudadas) {
        QStringList colunas = colunasParcial();
        colunas << QStringLiteral("CODIGO_CONTA_CONTABIL");
        QStringList atribuicoes;
        for (const QString& c : colunas)
            if (mudadas.contains(c, Qt::CaseInsensitive)) atribuicoes << c + QStringLiteral(" = :") + c;
        if (atribuicoes.isEmpty()) atribuicoes << QStringLiteral("ID_APURACAO_ICMS = ID_APURACAO_ICMS");
        return QStringLiteral("UPDATE KARDO_FIS.APURACAO_ICMS SET ") + atribuicoes.join(QStringLiteral(", "))
               + QStringLiteral(" WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS");
    });
    QStringList marcadores;
    for (const QString& c : colunasParcial()) marcadores << QLatin1Char(':') + c;
    upd.insertSql().setText(QStringLiteral("INSERT INTO KARDO_FIS.APURACAO_ICMS (") + colunasParcial().join(QStringLiteral(", "))
                            + QStringLiteral(") VALUES (") + marcadores.join(QStringLiteral(", ")) + QStringLiteral(")"));
    upd.deleteSql().setText(QStringLiteral("DELETE FROM KARDO_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS"));

    q->onNewRecord = [this](Query& d) { Q_ApuracaoParcialNewRecord(d); };
    q->afterInsert = [this](Query& d) { Q_ApuracaoParcialAfterInsert(d); };
    q->beforePost = [this](Query& d) { Q_ApuracaoParcialBeforePost(d); };
    q->afterPost = [this](Query& d) { Q_ApuracaoParcialAfterPost(d); };
    q->beforeDelete = [this](Query& d) { Q_ApuracaoParcialBeforeDelete(d); };
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ApuracaoParcialNewRecord(Query& DataSet)
{
    DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS"))
        .setValue(qint64(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_APURACAO_ICMS"))));
    for (const char* coluna :
         {"VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST", "ESTORNO_CREDITO", "ESTORNO_DEBITO",
          "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA",
          "VALOR_ENTRADA", "TOTAL_DEBITO", "TOTAL_CREDITO", "TIPO_ESCRITURACAO", "SALDO_DEVEDOR",
          "ATIVIDADE_PREPONDERANTE"})
        DataSet.fieldByName(QLatin1String(coluna)).setValue(0);
    DataSet.fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("P"));
    Query* m = principal_.MainTable;
    DataSet.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(valorDe(m, QStringLiteral("DATA_INICIAL")));
    DataSet.fieldByName(QStringLiteral("DATA_FINAL")).setValue(valorDe(m, QStringLiteral("DATA_FINAL")));
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ApuracaoParcialAfterInsert(Query& DataSet)
{
    Query* m = principal_.MainTable;
    DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS_PRINCIPAL")).setValue(valorDe(m, QStringLiteral("ID_APURACAO_ICMS")));
    for (const char* c : {"GERA_BLOCO_1400", "GERA_BLOCO_K", "UTILIZA_DATA_AVERBACAO_1100", "ATIVIDADE_PREPONDERANTE",
                          "NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR"})
        DataSet.fieldByName(QLatin1String(c)).setValue(valorDe(m, QLatin1String(c)));
    DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(principal_.QryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ApuracaoParcialBeforePost(Query& DataSet)
{
    // Nothing of a closed main assessment changes, nor a partial closed with it.
    if (!ap::ApuracaoAberta(idPrincipal(), ap::Bloqueio::Bloqueia)
        || (DataSet.state() == Query::State::Edit && !ap::ApuracaoAberta(idParcial())))
        throw kardo::Error(ap::MensagemApuracaoFechada());

    Query* m = principal_.MainTable;
    const QDate ps = comoData(DataSet.fieldByName(QStringLiteral("DATA_INICIAL")).value());
    const QDate pe = comoData(DataSet.fieldByName(QStringLiteral("DATA_FINAL")).value());
    const QDate ms = comoData(valorDe(m, QStringLiteral("DATA_INICIAL")));
    const QDate me = comoData(valorDe(m, QStringLiteral("DATA_FINAL")));
    if (!ps.isValid() || !pe.isValid() || ps < ms || ps > me || pe < ms || pe > me)
        recusa(QStringLiteral("Não é permitido informar um período que não esteja dentro do período da Apuração "
                              "Principal! Por favor, verifique!"));
    if (ps == ms && pe == me)
        recusa(QStringLiteral("Não é permitido informar um período parcial que seja igual ao da Apuração Principal! "
                              "Por favor, verifique!"));
    if (pe < ps) recusa(QStringLiteral("Período Inválido! Data Inicial maior que a Data Final! Por favor, verifique!"));

    // The partials of every main assessment of the company, bounds included.
    Query outra(QStringLiteral("Data_Base"));
    outra.sql().setLines({
        QStringLiteral("SELECT 1"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
        QStringLiteral(" WHERE A.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)"),
        QStringLiteral("   AND A.TIPO = 'P'"),
        QStringLiteral("   AND A.ID_APURACAO_ICMS IN (SELECT R.ID_APURACAO_ICMS_PARCIAL FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R)"),
        QStringLiteral("   AND A.ID_APURACAO_ICMS <> CAST(:ID_APURACAO_ICMS AS integer)"),
        QStringLiteral("   AND date_trunc('day', A.DATA_INICIAL) <= CAST(:DATA_FINAL AS timestamp)"),
        QStringLiteral("   AND date_trunc('day', A.DATA_FINAL) >= CAST(:DATA_INICIAL AS timestamp)"),
        QStringLiteral(" LIMIT 1"),
    });
    outra.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    outra.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setValue(DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).value());
    outra.paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(ps);
    outra.paramByName(QStringLiteral("DATA_FINAL")).setAsDate(pe);
    outra.open();
    if (!outra.isEmpty())
        recusa(QStringLiteral("Já existe Apuração Parcial para o Período Informado! Por favor, verifique!"));

    DataSet.fieldByName(QStringLiteral("ANO")).setValue(ps.year());
    DataSet.fieldByName(QStringLiteral("MES")).setValue(ps.month());
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ApuracaoParcialAfterPost(Query& DataSet)
{
    // The link goes with the row in the save's transaction (its key is checked at commit), so a
    // failed save leaves no link behind.
    const QVariant parcial = DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).value();
    Query altera(QStringLiteral("Data_Base"));
    altera.sql().setLines({
        QStringLiteral("UPDATE KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS"),
        QStringLiteral("   SET ID_APURACAO_ICMS_PRINCIPAL = CAST(:PRINCIPAL AS integer)"),
        QStringLiteral(" WHERE ID_APURACAO_ICMS_PARCIAL = CAST(:PARCIAL AS integer)"),
    });
    altera.paramByName(QStringLiteral("PRINCIPAL")).setAsInteger(idPrincipal());
    altera.paramByName(QStringLiteral("PARCIAL")).setValue(parcial);
    kardo::ExecutaNaTransacao(DataSet.database(), [&] {
        altera.execSql();
        if (altera.rowsAffected() > 0) return;
        Query insere(QStringLiteral("Data_Base"));
        insere.sql().setLines({
            QStringLiteral("INSERT INTO KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS"),
            QStringLiteral("       (ID_RELACIONAMENTO_APURACAO, ID_APURACAO_ICMS_PARCIAL, ID_APURACAO_ICMS_PRINCIPAL)"),
            QStringLiteral("VALUES (nextval('kardo_fis.sq_relaciona_apuracao_icms'), CAST(:PARCIAL AS integer),"),
            QStringLiteral("        CAST(:PRINCIPAL AS integer))"),
        });
        insere.paramByName(QStringLiteral("PARCIAL")).setValue(parcial);
        insere.paramByName(QStringLiteral("PRINCIPAL")).setAsInteger(idPrincipal());
        insere.execSql();
    });
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Q_ApuracaoParcialBeforeDelete(Query& DataSet)
{
    if (!ap::ApuracaoAberta(idPrincipal(), ap::Bloqueio::Bloqueia)) throw kardo::Error(ap::MensagemApuracaoFechada());
    // Payables and their costs, entries (and the main's copies of them), IPI, ST and DIFAL/FCP
    // results and the link; the row's own delete then finds nothing left of it.
    Query bloco(QStringLiteral("Data_Base"));
    bloco.setSql(QStringLiteral("SELECT pkg_apuracao_icms.exclui_dependentes_parcial(CAST(:P AS numeric), CAST(:M AS numeric))"));
    bloco.paramByName(QStringLiteral("P")).setValue(DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).value());
    bloco.paramByName(QStringLiteral("M")).setAsInteger(idPrincipal());
    bloco.execSql();
}

// -- The tab's buttons

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::IncluiParcial()
{
    // The new row takes the main's period (its new-record rule); the period fields show it.
    Query* q = principal_.Q_ApuracaoParcial;
    if (!q->active()) {
        q->paramByName(QStringLiteral("id_apuracao_icms_principal")).setAsInteger(idPrincipal());
        q->open();
    }
    NovoRegistro(*q);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::ModificaParcial()
{
    if (!temLinha(principal_.Q_ApuracaoParcial)) return;
    AlteraRegistro(*principal_.Q_ApuracaoParcial);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::ExcluiParcial()
{
    if (!temLinha(principal_.Q_ApuracaoParcial)) return;
    ExcluiRegistro(*principal_.Q_ApuracaoParcial, true, mrNo);
}

// -- Layout

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::monta()
{
    ui::DataSource* ds = principal_.DS_ApuracaoParcial;
    auto* cabecalho = new QFrame(this);
    cabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    auto* h = new QHBoxLayout(cabecalho);
    h->setContentsMargins(6, 4, 6, 4);
    dtpDataInicial = dbData(cabecalho, "dtpDataInicial", ds, "DATA_INICIAL");
    dtpDataFinal = dbData(cabecalho, "dtpDataFinal", ds, "DATA_FINAL");
    dbtxtApuracao = dbEdit(cabecalho, "dbtxtApuracao", ds, "ID_APURACAO_ICMS_PRINCIPAL", true);
    dbtxtApuracaoParcial = dbEdit(cabecalho, "dbtxtApuracaoParcial", ds, "ID_APURACAO_ICMS", true);
    for (ui::DBEdit* e : {dbtxtApuracao, dbtxtApuracaoParcial}) e->setFixedWidth(70);
    h->addWidget(rotulo(cabecalho, QStringLiteral("Data Inicial")));
    h->addWidget(dtpDataInicial);
    h->addWidget(rotulo(cabecalho, QStringLiteral("Data Final")));
    h->addWidget(dtpDataFinal);
    h->addSpacing(12);
    h->addWidget(rotulo(cabecalho, QStringLiteral("Apuração Principal")));
    h->addWidget(dbtxtApuracao);
    h->addWidget(rotulo(cabecalho, QStringLiteral("Apuração Parcial")));
    h->addWidget(dbtxtApuracaoParcial);
    h->addSpacing(12);
    btnApurar = botaoAcao(cabecalho, "btnApurar", QStringLiteral("&Apurar"), QStringLiteral("Apurar o período parcial"));
    btnImprimirApuracao = botaoAcao(cabecalho, "btnImprimirApuracao", QStringLiteral("&Imprimir"),
                                QStringLiteral("Imprimir o livro de apuração do período parcial"));
    h->addWidget(btnApurar);
    h->addWidget(btnImprimirApuracao);
    gbUltimaApuracao = new QGroupBox(QStringLiteral("Última apuração"), cabecalho);
    gbUltimaApuracao->setObjectName(QStringLiteral("gbUltimaApuracao"));
    auto* ua = new QHBoxLayout(gbUltimaApuracao);
    ua->setContentsMargins(6, 2, 6, 4);
    ui::DataSource* principal = principal_.DS_MainTable;
    dbeDataApuracao = dbEdit(gbUltimaApuracao, "dbeDataApuracao", principal, "DATA_APURACAO", true);
    dbeDataApuracao->setFixedWidth(130);
    dbeUsuarioApuracao = dbEdit(gbUltimaApuracao, "dbeUsuarioApuracao", principal, "USUARIO_APURACAO", true);
    dbeUsuarioApuracao->setFixedWidth(110);
    ua->addWidget(dbeDataApuracao);
    ua->addWidget(dbeUsuarioApuracao);
    h->addWidget(gbUltimaApuracao);
    h->addStretch();
    bodyLayout()->addWidget(cabecalho);

    auto* resultado = new QGroupBox(QStringLiteral("Resultado da Apuração"), this);
    resultado->setObjectName(QStringLiteral("gbResultado"));
    auto* rh = new QHBoxLayout(resultado);
    rh->setContentsMargins(4, 2, 4, 4);
    bodyLayout()->addWidget(resultado, 1);

    auto detalhe = [this](const char* nome) {
        auto* l = new QLabel(QStringLiteral("Detalhes"));
        l->setObjectName(QLatin1String(nome));
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        ui::setEnabledTextColour(l, QPalette::WindowText, QColor(0, 0, 255));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        detalhes_ << l;
        return l;
    };

    // Own ICMS and IPI
    QGridLayout* g12 = nullptr;
    Panel12 = painel(QStringLiteral("Panel12"), g12);
    QryResumo = new Query(QStringLiteral("Data_Base"), this);
    QryResumo->setObjectName(QStringLiteral("QryResumo"));
    QryResumo->sql().setLines(ap::SqlResumoApuracaoParcial());
    DS_QryResumo = new ui::DataSource(QryResumo, this);
    Label15 = detalhe("Label15");
    Label16 = detalhe("Label16");
    Label1 = detalhe("Label1");
    Label2 = detalhe("Label2");
    Label10 = detalhe("Label10");
    Label4 = detalhe("Label4");
    Label17 = detalhe("Label17");
    Label18 = detalhe("Label18");
    Label20 = detalhe("Label20");
    Label21 = detalhe("Label21");
    Label22 = detalhe("Label22");
    for (int c = 0; c < 2; ++c) {
        auto* cab = rotulo(Panel12, c == 0 ? QStringLiteral("ICMS") : QStringLiteral("IPI"));
        QFont f = cab->font();
        f.setBold(true);
        cab->setFont(f);
        cab->setAlignment(Qt::AlignRight);
        g12->addWidget(cab, 0, 1 + 2 * c);
    }
    preencheLinhas(Panel12, g12, 1, DS_QryResumo,
                   {{QStringLiteral("ICMS"), QStringLiteral("VALOR_IMPOSTO_ICMS_DEBITO"),
                     QStringLiteral("VALOR_IMPOSTO_ICMS_CREDITO"), {Label15, Label16, Label1, Label2, Label10}},
                    {QStringLiteral("IPI"), QStringLiteral("VALOR_IMPOSTO_IPI_DEBITO"), QStringLiteral("VALOR_IMPOSTO_IPI_CREDITO"),
                     {Label17, Label18, Label20, Label21, Label22}}});
    int linha = 1 + int(std::size(Linhas));
    Q_TabelaObrigacaoIcms = new Query(QStringLiteral("Data_Base"), this);
    Q_TabelaObrigacaoIcms->setObjectName(QStringLiteral("Q_TabelaObrigacaoIcms"));
    Q_TabelaObrigacaoIcms->sql().setLines(ap::SqlTabelaObrigacaoIcms());
    DS_TabelaObrigacaoIcms = new ui::DataSource(Q_TabelaObrigacaoIcms, this);
    dbeCodigoReceita = dbEdit(Panel12, "dbeCodigoReceita", ds, "CODIGO_RECEITA_EFD");
    ddeDataVencimentoIcms = dbData(Panel12, "ddeDataVencimentoIcms", ds, "DATA_VENCIMENTO_RECOLHER");
    rcbCodigoObrigacaoIcms = dbObrigacao(Panel12, "rcbCodigoObrigacaoIcms", DS_TabelaObrigacaoIcms, ds, "ID_TABELA_OBRIGACAO_ICMS");
    linha = pagamento(Panel12, g12, linha, dbeCodigoReceita, ddeDataVencimentoIcms, rcbCodigoObrigacaoIcms);
    g12->addWidget(rotulo(Panel12, QStringLiteral("   Valores recolhidos ou a recolher extra-apuração")), linha, 0);
    g12->addWidget(dbTotal(Panel12, QStringLiteral("dbe_Panel12_DEBITOS_EXTRA_APURACAO"), DS_QryResumo,
                           QStringLiteral("DEBITOS_EXTRA_APURACAO")),
                   linha, 1);
    g12->addWidget(Label4, linha, 2);
    g12->setRowStretch(linha + 1, 1);
    g12->setColumnStretch(0, 1);
    rh->addWidget(Panel12, 3);

    // ST and DIFAL
    cxPageControl1 = new QTabWidget(resultado);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    rh->addWidget(cxPageControl1, 2);
    auto resumoEstado = [&](const char* aba, const QString& titulo, const char* nome, const QStringList& sql,
                            QWidget*& abaOut, Query*& q, kardo::db::UpdateSql*& upd, ui::DataSource*& fonte,
                            const Imposto& imposto, const char* receitaNome, const char* vencimentoNome,
                            const char* obrigacaoNome, ui::DBEdit*& receita, ui::DBDateEdit*& vencimento,
                            ui::DBComboBox*& obrigacao, QFrame*& painelOut, ui::PanelGrid*& grade) {
        abaOut = new QWidget;
        abaOut->setObjectName(QLatin1String(aba));
        auto* l = new QVBoxLayout(abaOut);
        l->setContentsMargins(2, 2, 2, 2);
        cxPageControl1->addTab(abaOut, titulo);
        q = new Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(QLatin1String(nome));
        q->setCachedUpdates(true);
        q->sql().setLines(sql);
        // The write-back happens in the before-post; the update object never runs.
        upd = new kardo::db::UpdateSql(QStringLiteral("Data_Base"));
        q->setUpdateObject(upd);
        fonte = new ui::DataSource(q, this);
        QGridLayout* g = nullptr;
        painelOut = painel(QLatin1String(nome) == QLatin1String("Q_ResumoIcmsST") ? QStringLiteral("Panel23")
                                                                                   : QStringLiteral("Panel179"),
                           g);
        g->addWidget(rotulo(painelOut, QStringLiteral("   UF")), 0, 0);
        auto* uf = dbTotal(painelOut, painelOut->objectName() + QStringLiteral("_UF"), fonte, QStringLiteral("UF"));
        static_cast<ui::DBEdit*>(uf)->setAlignment(Qt::AlignCenter);
        uf->setFixedWidth(40);
        g->addWidget(uf, 0, 1, Qt::AlignRight);
        preencheLinhas(painelOut, g, 1, fonte, {imposto});
        receita = dbEdit(painelOut, receitaNome, fonte, "CODIGO_RECEITA_EFD");
        vencimento = dbData(painelOut, vencimentoNome, fonte, "DATA_VENCIMENTO_RECOLHER");
        obrigacao = new ui::DBComboBox(painelOut);
        obrigacao->setObjectName(QLatin1String(obrigacaoNome));
        obrigacao->setDataSource(fonte);
        obrigacao->setDataField(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
        pagamento(painelOut, g, 1 + int(std::size(Linhas)), receita, vencimento, obrigacao);
        g->setColumnStretch(0, 1);
        painelOut->installEventFilter(this);
        grade = new ui::PanelGrid(abaOut);
        grade->setObjectName(QStringLiteral("grd_") + painelOut->objectName());
        grade->setPanel(painelOut);
        grade->setDataSource(fonte);
        l->addWidget(grade);
    };
    lblDetalheDebitosST = detalhe("lblDetalheDebitosST");
    lblDetalheEstornoCreditoST = detalhe("lblDetalheEstornoCreditoST");
    lblDetalheCreditosST = detalhe("lblDetalheCreditosST");
    lblDetalheEstornoCreditosST = detalhe("lblDetalheEstornoCreditosST");
    lblDetalheDeducoesST = detalhe("lblDetalheDeducoesST");
    resumoEstado("tbsICMSST", QStringLiteral("ICMS ST"), "Q_ResumoIcmsST", ap::SqlResumoIcmsST(), tbsICMSST,
                 Q_ResumoIcmsST, upd_ResumoST, DS_ResumoIcmsST,
                 {QStringLiteral("ICMS"), QStringLiteral("VALOR_IMPOSTO_ICMS_DEBITO"), QStringLiteral("VALOR_IMPOSTO_ICMS_CREDITO"),
                  {lblDetalheDebitosST, lblDetalheEstornoCreditoST, lblDetalheCreditosST, lblDetalheEstornoCreditosST,
                   lblDetalheDeducoesST}},
                 "dbeCodigoReceitaSt", "ddeDataVencimentoST", "rcbCodigoObrigacaoSt", dbeCodigoReceitaSt,
                 ddeDataVencimentoST, rcbCodigoObrigacaoSt, Panel23, grdPaineisST);
    lblDetalheDebitoDIFAL = detalhe("lblDetalheDebitoDIFAL");
    lblDetalheEstornoCreditoDIFAL = detalhe("lblDetalheEstornoCreditoDIFAL");
    lblDetalheOutrosCreditosDIFAL = detalhe("lblDetalheOutrosCreditosDIFAL");
    lblDetalheEstornoDebitoDIFAL = detalhe("lblDetalheEstornoDebitoDIFAL");
    lblDetalheDeducoesDIFAL = detalhe("lblDetalheDeducoesDIFAL");
    resumoEstado("tbsDIFAL", QStringLiteral("DIFAL"), "Q_ResumoDIFAL", ap::SqlResumoDIFALParcial(), tbsDIFAL,
                 Q_ResumoDIFAL, upd_ResumoDIFAL, DS_ResumoDIFAL,
                 {QStringLiteral("DIFAL"), QStringLiteral("VALOR_DIFAL_DEBITO"), QStringLiteral("VALOR_DIFAL_CREDITO"),
                  {lblDetalheDebitoDIFAL, lblDetalheEstornoCreditoDIFAL, lblDetalheOutrosCreditosDIFAL,
                   lblDetalheEstornoDebitoDIFAL, lblDetalheDeducoesDIFAL}},
                 "edtCodigoReceitaDIFAL", "edtDataVencimentoDIFAL", "cmbCodigoObrigadoDIFAL", edtCodigoReceitaDIFAL,
                 edtDataVencimentoDIFAL, cmbCodigoObrigadoDIFAL, Panel179, grdPaineisDIFAL);

    // The payment fields of a summary row are written as they are posted, and never on a
    // closed assessment.
    auto recusaFechada = [this](Query& q) {
        if (readOnlyModeApplied() || NO_Update) kardo::abortSilently();
        if (!ap::ApuracaoAberta(int(q.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger())))
            throw kardo::Error(ap::MensagemApuracaoFechada());
    };
    Q_ResumoIcmsST->beforePost = [recusaFechada](Query& q) {
        recusaFechada(q);
        ap::GravaPagamentoIcmsST(q);
    };
    Q_ResumoDIFAL->beforePost = [recusaFechada](Query& q) {
        recusaFechada(q);
        ap::GravaPagamentoDIFAL(q);
    };

    for (QWidget* w : camposPagamento()) w->setEnabled(false);

    connect(btnApurar, &QAbstractButton::clicked, this, ui::guarded([this](bool) { btnApurarClick(); }));
    connect(btnImprimirApuracao, &QAbstractButton::clicked, this, ui::guarded([this](bool) { btnImprimirApuracaoClick(); }));
}

QList<QWidget*> TF_ApuracaoIcmsIPIDetalheApuracaoParcial::camposPagamento() const
{
    return {rcbCodigoObrigacaoIcms, dbeCodigoReceita,       ddeDataVencimentoIcms, rcbCodigoObrigacaoSt,  dbeCodigoReceitaSt,
            ddeDataVencimentoST,    cmbCodigoObrigadoDIFAL, edtCodigoReceitaDIFAL, edtDataVencimentoDIFAL};
}

// -- Helpers

int TF_ApuracaoIcmsIPIDetalheApuracaoParcial::idParcial() const
{
    return int(valorDe(MainTable, QStringLiteral("ID_APURACAO_ICMS")).toLongLong());
}

int TF_ApuracaoIcmsIPIDetalheApuracaoParcial::idPrincipal() const
{
    return int(valorDe(principal_.MainTable, QStringLiteral("ID_APURACAO_ICMS")).toLongLong());
}

bool TF_ApuracaoIcmsIPIDetalheApuracaoParcial::editando() const { return editandoQuery(MainTable); }

bool TF_ApuracaoIcmsIPIDetalheApuracaoParcial::parcialAberta()
{
    return nulo(valorDe(MainTable, QStringLiteral("DATA_FECHAMENTO"))) && ap::ApuracaoAberta(idParcial());
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::abreResumo()
{
    Query& p = *MainTable;
    QryResumo->close();
    QryResumo->paramByName(QStringLiteral("ID_APURACAO_PRINCIPAL")).setAsInteger(idPrincipal());
    // A partial being inserted shows zero totals until it is saved and run.
    if (p.state() == Query::State::Insert)
        ap::AbreResumoApuracao(*QryResumo, dtpDataInicial->value(), dtpDataFinal->value(), 0, 0);
    else
        ap::AbreResumoApuracao(*QryResumo, comoData(valorDe(&p, QStringLiteral("DATA_INICIAL"))),
                               comoData(valorDe(&p, QStringLiteral("DATA_FINAL"))),
                               valorDe(&p, QStringLiteral("CODIGO_EMPRESA")), idParcial());
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::reabreResumos()
{
    const bool editaveis = !readOnlyModeApplied() && !NO_Update && parcialAberta();
    for (Query* q : {Q_ResumoIcmsST, Q_ResumoDIFAL}) {
        const QVariant atual = temLinha(q) ? valorDe(q, q == Q_ResumoIcmsST ? QStringLiteral("ID_APURACAO_ICMS_ST")
                                                                            : QStringLiteral("ID_APURACAO_DIFAL"))
                                           : QVariant();
        if (editandoQuery(q)) q->cancel();
        ap::AbreResumo(*q, idParcial());
        ap::VaiParaLinha(*q, q == Q_ResumoIcmsST ? "ID_APURACAO_ICMS_ST" : "ID_APURACAO_DIFAL",
                         linhaRecusada_.isValid() ? linhaRecusada_ : atual);
        if (temLinha(q) && editaveis) q->edit();
    }
    linhaRecusada_ = QVariant();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::postaResumos()
{
    for (Query* q : {Q_ResumoIcmsST, Q_ResumoDIFAL})
        if (temLinha(q) && editandoQuery(q)) q->post();
}

// -- Handlers

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Grava()
{
    // The partial refers to a stored main row.
    if (editandoQuery(principal_.MainTable) && principal_.PodeGravar()) {
        principal_.Grava();
        principal_.MainTable->edit();
    }
    TF_DetailGrid5::Grava();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::FormShow()
{
    TF_DetailGrid5::FormShow();
    if (idParcial() != 0) {
        btnApurar->setEnabled(ap::ApuracaoAberta(idParcial()) && !readOnlyModeApplied());
        abreResumo();
        Atualiza();
    }
    Q_TabelaObrigacaoIcms->close();
    Q_TabelaObrigacaoIcms->open();
    cxPageControl1->setCurrentWidget(tbsICMSST);
    dtpDataInicial->setFocus();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Atualiza()
{
    reabreResumos();
    Q_TabelaObrigacaoIcms->close();
    Q_TabelaObrigacaoIcms->open();
    Panel12->setEnabled(temLinha(QryResumo));
    Panel23->setEnabled(temLinha(Q_ResumoIcmsST));
    Panel179->setEnabled(temLinha(Q_ResumoDIFAL));
    const bool semFechamento = nulo(valorDe(MainTable, QStringLiteral("DATA_FECHAMENTO")));
    auto aPagar = [&](Query* q, const char* campo) {
        return semFechamento && kardo::toCents(valorDe(q, QLatin1String(campo))) > 0;
    };
    for (QWidget* w : camposPagamento()) w->setEnabled(false);
    if (Panel12->isEnabled()) AtivaDesativaCampos(QStringLiteral("ICMS"), aPagar(QryResumo, "IMPOSTO_RECOLHER_ICMS"));
    if (Panel23->isEnabled()) AtivaDesativaCampos(QStringLiteral("ST"), aPagar(Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS"));
    if (Panel179->isEnabled())
        AtivaDesativaCampos(QStringLiteral("DIFAL"), aPagar(Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL"));
    AtivaDesativaCampos(QStringLiteral("PARAMETROS"), principal_.Aberta());
    // The payment fields of a closed period stay as they were closed.
    if (!parcialAberta() || readOnlyModeApplied() || NO_Update)
        for (QWidget* w : camposPagamento()) w->setEnabled(false);
    repaint();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AtivaDesativaCampos(const QString& /*Tipo*/, bool ativa)
{
    if (!ativa) return;
    for (QWidget* w : camposPagamento()) w->setEnabled(true);
}

// -- The run

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::verificaPagamentos()
{
    Query& p = *MainTable;
    // Own ICMS: the partial row's fields.
    if (kardo::toCents(valorDe(QryResumo, QStringLiteral("IMPOSTO_RECOLHER_ICMS"))) > 0) {
        if (semValor(valorDe(&p, QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"))))
            throw kardo::Error(QStringLiteral("Operação não permitida! Por favor informe o Código Obrigação para o ICMS Próprio."));
        if (vazio(valorDe(&p, QStringLiteral("CODIGO_RECEITA_EFD"))))
            throw kardo::Error(QStringLiteral("Operação não permitida! Por favor informe o Código Receita para o ICMS Próprio."));
        if (nulo(valorDe(&p, QStringLiteral("DATA_VENCIMENTO_RECOLHER"))))
            throw kardo::Error(QStringLiteral("Operação não permitida! Por favor informe a Data do Vencimento do recolhimento "
                                              "para o ICMS Próprio."));
    }
    // Every state row of ST and of DIFAL, read in place; a failure shows its row.
    const struct {
        Query* q;
        const char* valor;
        const char* chave;
        const char* tipo;
    } resumos[] = {{Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS", "ID_APURACAO_ICMS_ST", "ICMS ST"},
                   {Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL", "ID_APURACAO_DIFAL", "DIFAL"}};
    for (const auto& r : resumos) {
        if (!temLinha(r.q)) continue;
        auto coluna = [&](const char* c) { return r.q->fieldByName(QLatin1String(c)).index(); };
        for (int i = 0; i < r.q->recordCount(); ++i) {
            if (kardo::toCents(r.q->valueAt(i, coluna(r.valor))) <= 0) continue;
            const QString uf = r.q->valueAt(i, coluna("UF")).toString().trimmed();
            QString falta;
            if (semValor(r.q->valueAt(i, coluna("ID_TABELA_OBRIGACAO_ICMS"))))
                falta = QStringLiteral("o Código Obrigação");
            else if (vazio(r.q->valueAt(i, coluna("CODIGO_RECEITA_EFD"))))
                falta = QStringLiteral("o Código Receita");
            else if (nulo(r.q->valueAt(i, coluna("DATA_VENCIMENTO_RECOLHER"))))
                falta = QStringLiteral("a Data do Vencimento do recolhimento");
            if (falta.isEmpty()) continue;
            linhaRecusada_ = r.q->valueAt(i, coluna(r.chave));
            throw kardo::Error(QStringLiteral("Operação não permitida! Por favor informe ") + falta
                               + QStringLiteral(" para o ") + QLatin1String(r.tipo) + QStringLiteral(" (") + uf
                               + QStringLiteral(")."));
        }
    }
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::copiaTotais()
{
    Query& p = *MainTable;
    const std::pair<const char*, const char*> totais[] = {
        {"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_ICMS"}, {"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_ICMS"},
        {"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_ICMS"},         {"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_ICMS"},
        {"SALDO_DEVEDOR", "SALDO_DEVEDOR_ICMS"},               {"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_ICMS"},
        {"DEDUCAO", "DEDUCAO_ICMS"},                           {"ESTORNO_CREDITO", "ESTORNOS_CREDITO_ICMS"},
        {"ESTORNO_DEBITO", "ESTORNOS_DEBITO_ICMS"},            {"VALOR_SAIDA", "VALOR_IMPOSTO_ICMS_DEBITO"},
        {"VALOR_ENTRADA", "VALOR_IMPOSTO_ICMS_CREDITO"},
    };
    if (!editando()) p.edit();
    for (const auto& [coluna, total] : totais)
        p.fieldByName(QLatin1String(coluna)).setValue(QryResumo->fieldByName(QLatin1String(total)).value());
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::releLinhas()
{
    auto rele = [](Query* q, bool editar) {
        const QVariant id = valorDe(q, QStringLiteral("ID_APURACAO_ICMS"));
        if (editandoQuery(q)) q->cancel();
        q->refresh();
        ap::VaiParaLinha(*q, "ID_APURACAO_ICMS", id);
        if (editar && temLinha(q)) q->edit();
    };
    const bool principalEditando = editandoQuery(principal_.MainTable);
    ui::guard([&] { rele(principal_.MainTable, principalEditando); });
    ui::guard([&] { rele(MainTable, true); });
    ui::guard([&] {
        abreResumo();
        Atualiza();
    });
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::btnApurarClick()
{
    Query& p = *MainTable;
    // 1. A closed partial reopens with its main assessment.
    if (!nulo(valorDe(&p, QStringLiteral("DATA_FECHAMENTO"))) || !ap::ApuracaoAberta(idParcial())) {
        ui::MessageDlg(QStringLiteral("Atenção! Para Apurar o ICMS é necessário reabrir a Apuração! Por favor, verifique! "),
                       ui::MsgType::Information, ui::Ok);
        kardo::abortSilently();
    }
    // 2.
    postaResumos();
    const bool calcula = editando();
    if (calcula) {
        // 3.1 The row is stored before the run, so a rolled-back run keeps it.
        const QDate inicio = comoData(valorDe(&p, QStringLiteral("DATA_INICIAL")));
        p.fieldByName(QStringLiteral("ANO")).setValue(inicio.year());
        p.fieldByName(QStringLiteral("MES")).setValue(inicio.month());
        Grava();
        p.edit();
    }
    // The package steps, the checks and the totals are one transaction: a failed check leaves
    // nothing of the run.
    kardo::ExecutaNaTransacao(
        p.database(),
        [&] {
            const int empresa = int(valorDe(principal_.MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong());
            const int principal = idPrincipal();
            const int parcial = idParcial();
            const QDate inicio = comoData(valorDe(&p, QStringLiteral("DATA_INICIAL")));
            const QDate fim = comoData(valorDe(&p, QStringLiteral("DATA_FINAL")));
            if (calcula) {
                // 3.2 to 3.4: the steps on the main row, then its stamp.
                const ap::LinhaApuracao linhaPrincipal{*principal_.MainTable, principal_.Grava};
                ap::GerarApuracaoIcmsFeef(linhaPrincipal, empresa, principal, parcial, inicio, fim);
                const QDate vencimento = ddeDataVencimentoIcms->value();
                ap::GerarApuracaoFundeinfra(linhaPrincipal, empresa, principal, parcial, inicio, fim,
                                            vencimento.isValid() ? vencimento : kardo::DataHoraServidor().date());
                ap::Pr_GerarApuracaoCreditoPresumido(linhaPrincipal, empresa, principal, parcial, inicio, fim);
                ap::CarimbaApuracao(linhaPrincipal);
                // 3.5, 3.6
                if (!editando()) p.edit();
                abreResumo();
                ap::GravaApuracaoIPI(parcial, p, *QryResumo, kardo::DataHoraServidor().date());
                // 3.7
                const ap::LinhaApuracao linhaParcial{p, [this] { TF_DetailGrid5::Grava(); }};
                ap::GerarApuracaoIcmsST(linhaParcial, parcial);
                reabreResumos();
                ap::GerarApuracaoDIFAL(linhaParcial, parcial);
                ap::CarimbaApuracao(linhaParcial);
                reabreResumos();
                // 3.8, 3.9
                if (!editando()) p.edit();
                Atualiza();
                abreResumo();
            }
            // 5. A main assessment never run runs first.
            if (nulo(valorDe(principal_.MainTable, QStringLiteral("DATA_APURACAO")))) principal_.Apura();
            // 6.
            if (ap::ExisteApuracaoAnteriorDataFechamento(*principal_.MainTable))
                throw kardo::Error(QStringLiteral("Operação não permitida! Por favor apure novamente o período pois "
                                                  "existem lançamentos anteriores fechados após a apuração atual."));
            // 7. to 9.
            verificaPagamentos();
            // 10.
            if (editando()) {
                p.fieldByName(QStringLiteral("ANO")).setValue(inicio.year());
                p.fieldByName(QStringLiteral("MES")).setValue(inicio.month());
                copiaTotais();
                TF_DetailGrid5::Grava();
                p.edit();
                ap::GravaApuracaoIPI(parcial, p, *QryResumo, comoData(valorDe(&p, QStringLiteral("DATA_APURACAO"))));
                postaResumos();
                ap::GravaTotaisIcmsST(*Q_ResumoIcmsST);
                ap::GravaTotaisDIFAL(*Q_ResumoDIFAL, true);
                reabreResumos();
            }
        },
        [this] { releLinhas(); });
    // 12.
    btnApurar->setEnabled(ap::ApuracaoAberta(idParcial()) && !readOnlyModeApplied());
    QApplication::processEvents();
    repaint();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::btnImprimirApuracaoClick()
{
    if (!temLinha(QryResumo)) return;
    auto livro = std::make_unique<TF_Apuracao_icms_ipi>(this);
    Query& p = *MainTable;
    livro->DataInicial = comoData(valorDe(&p, QStringLiteral("DATA_INICIAL")));
    livro->DataFinal = comoData(valorDe(&p, QStringLiteral("DATA_FINAL")));
    livro->CodigoEmpresa = int(valorDe(&p, QStringLiteral("CODIGO_EMPRESA")).toLongLong());
    livro->CodigoApuracao = idParcial();
    ui::showModal(livro.get());
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::LabelDetalheClick(QLabel* Sender)
{
    enum class Id { Parcial, ST, DIFAL };
    const struct {
        QLabel* rotulo;
        const char* detalhe;
        const char* tipo;
        Id id;
    } rotulos[] = {
        {Label15, "Outros Débitos - ICMS", "ICMS", Id::Parcial},
        {Label16, "Estorno de Créditos - ICMS", "ICMS", Id::Parcial},
        {Label1, "Outros Créditos - ICMS", "ICMS", Id::Parcial},
        {Label2, "Estorno de Débitos - ICMS", "ICMS", Id::Parcial},
        {Label10, "Deduções - ICMS", "ICMS", Id::Parcial},
        {Label4, "Valores recolhidos ou a recolher extra-apuração - ICMS", "ICMS", Id::Parcial},
        {Label17, "Outros Débitos - IPI", "IPI", Id::Parcial},
        {Label18, "Estorno de Créditos - IPI", "IPI", Id::Parcial},
        {Label20, "Outros Créditos - ICMS IPI", "IPI", Id::Parcial},
        {Label21, "Estorno de Débitos - IPI", "IPI", Id::Parcial},
        {Label22, "Deduções - IPI", "IPI", Id::Parcial},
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
    };
    for (const auto& r : rotulos) {
        if (r.rotulo != Sender) continue;
        postaResumos();
        // A user who may not change the row does not save it through a label.
        if (editando() && !readOnlyModeApplied() && !NO_Update) {
            Grava();
            MainTable->edit();
        }
        int id = idParcial();
        if (r.id == Id::ST) id = int(valorDe(Q_ResumoIcmsST, QStringLiteral("ID_APURACAO_ICMS_ST")).toLongLong());
        else if (r.id == Id::DIFAL) id = int(valorDe(Q_ResumoDIFAL, QStringLiteral("ID_APURACAO_DIFAL")).toLongLong());
        {
            F_ApuracaoICMSCadHistorico =
                new TF_ApuracaoICMSCadHistorico(nullptr, QLatin1String(r.tipo), QString::fromUtf8(r.detalhe),
                                                int(valorDe(MainTable, QStringLiteral("CODIGO_EMPRESA")).toLongLong()), id, 1);
            struct Libera {
                ~Libera()
                {
                    delete F_ApuracaoICMSCadHistorico;
                    F_ApuracaoICMSCadHistorico = nullptr;
                }
            } libera;
            ui::showModal(F_ApuracaoICMSCadHistorico);
        }
        if (r.id == Id::Parcial) abreResumo();
        else reabreResumos();
        return;
    }
}

bool TF_ApuracaoIcmsIPIDetalheApuracaoParcial::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (auto* l = qobject_cast<QLabel*>(watched); l && detalhes_.contains(l)) {
            if (l->isEnabled()) ui::guard([&] { LabelDetalheClick(l); });
            return true;
        }
    } else if (e->type() == QEvent::Show && (watched == Panel23 || watched == Panel179)) {
        ui::guard([&] { PreencheObrigacoes(watched == Panel23 ? rcbCodigoObrigacaoSt : cmbCodigoObrigadoDIFAL, *Q_TabelaObrigacaoIcms); });
    }
    return TF_DetailGrid5::eventFilter(watched, e);
}
