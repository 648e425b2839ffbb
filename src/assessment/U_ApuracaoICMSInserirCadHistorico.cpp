#include "assessment/U_ApuracaoICMSInserirCadHistorico.h"

#include "assessment/U_ApuracaoICMSCadHistorico.h"
#include "assessment/U_ApuracaoICMSInserirDocumentos.h"
#include "assessment/U_ApuracaoICMSInserirInfoAdicional.h"
#include "assessment/U_ApuracaoIcmsIPI.h"
#include "frame/C_EntryGrid5.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/display_format.h"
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
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

using kardo::db::Query;
namespace ui = kardo::ui;

TF_ApuracaoICMSInserirCadHistorico* F_ApuracaoICMSInserirCadHistorico = nullptr;

namespace {

// The value edit shows the field in the display format of "Valor".
class EditValor : public ui::DBEdit {
public:
    explicit EditValor(QWidget* pai) : ui::DBEdit(pai) {}
    void setFormato(const QString& formato)
    {
        if (formato == formato_) return;
        formato_ = formato;
        refresh();
    }

protected:
    void showValue() override
    {
        const auto f = field();
        const QString texto = f && !f->isNull() ? kardo::formatDisplay(f->value(), formato_) : QString();
        if (texto != text()) setText(texto);
    }

private:
    QString formato_;
};

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// A read-only text beside the edits, as the system's static texts.
QLabel* texto(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(22);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

ui::SpeedButton* botao(QWidget* pai, const char* nome, const QString& legenda, const QString& dica = {})
{
    auto* b = new ui::SpeedButton(QLatin1String(nome), legenda, dica, pai);
    b->setAutoRaise(false);
    b->setMinimumHeight(24);
    return b;
}

bool editando(const Query* q)
{
    return q && (q->state() == Query::State::Edit || q->state() == Query::State::Insert);
}

bool temLinhaAtual(const Query* q) { return q && q->active() && !q->isEmpty(); }

}  // namespace

TF_ApuracaoICMSInserirCadHistorico::TF_ApuracaoICMSInserirCadHistorico(QWidget* AOwner, const QString& Tipo,
                                                                       const QString& Detalhe, int CodigoEmpresa,
                                                                       int IdApuracao)
    : TF_DetailGrid5(AOwner), lista_(qobject_cast<TF_ApuracaoICMSCadHistorico*>(AOwner))
{
    setObjectName(QStringLiteral("F_ApuracaoICMSInserirCadHistorico"));
    setWindowTitle(Detalhe);
    vDetalhe = Detalhe;
    vTipoApuracao = Tipo.toUpper();
    vCodigoEmpresa = CodigoEmpresa;
    vIdApuracao = IdApuracao;
    icms_ = vTipoApuracao.contains(QStringLiteral("ICMS"));
    ipi_ = !icms_ && vTipoApuracao.contains(QStringLiteral("IPI"));

    const TTotalApuracao total = TotalApuracao(vDetalhe);
    vTipo = total.TIPO;
    vEstorno = total.ESTORNO;
    const bool extra = vDetalhe.contains(QString::fromUtf8(DetalheExtraApuracao));

    // The codes the total admits; the values are the fixed ones of the total, never typed text.
    const QString tipoEstorno = QStringLiteral("   AND H.TIPO = '%1'\n   AND coalesce(H.ESTORNO, 0) = %2\n").arg(vTipo).arg(vEstorno);
    if (ipi_) {
        SQLConsulta = QStringLiteral("SELECT H.ID_HISTORICO_IPI AS \"Código\",\n"
                                     "       H.DESCRICAO AS \"Descrição\",\n"
                                     "       H.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Descrição Fundamentação Legal\",\n"
                                     "       H.CODIGO_SUBITEM AS \"Código SubItem\"\n"
                                     "  FROM KARDO_FIS.HISTORICO_IPI H\n"
                                     " WHERE 1 = 1\n")
                      + tipoEstorno + QStringLiteral(" ORDER BY H.ID_HISTORICO_IPI");
        SQLHistorico = QStringLiteral("SELECT H.ID_HISTORICO_IPI AS ID_HISTORICO,\n"
                                      "       H.DESCRICAO AS \"Descrição\",\n"
                                      "       H.CODIGO_SUBITEM AS \"Código SubItem\",\n"
                                      "       H.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Descrição Fundamentação Legal\"\n"
                                      "  FROM KARDO_FIS.HISTORICO_IPI H\n"
                                      " WHERE H.TIPO = :TIPO\n"
                                      "   AND coalesce(H.ESTORNO, 0) = :ESTORNO\n"
                                      "   AND H.ID_HISTORICO_IPI = :ID_HISTORICO");
    } else {
        QString consulta, historico;
        if (extra) {
            // The search offers deductions outside the assessment too; the check takes debits only.
            consulta = QStringLiteral("   AND H.TIPO IN ('D', 'E')\n"
                                      "   AND coalesce(H.ESTORNO, 0) = 0\n"
                                      "   AND H.EXTRA_APURACAO = 1\n");
            historico = QStringLiteral("   AND H.TIPO IN ('D', 'E')\n"
                                       "   AND H.EXTRA_APURACAO = 1\n");
        } else {
            consulta = tipoEstorno;
            // The ICMS list shows the codes outside the assessment under their own total only.
            if (icms_) {
                consulta += QStringLiteral("   AND coalesce(H.EXTRA_APURACAO, 0) = 0\n");
                historico = QStringLiteral("   AND coalesce(H.EXTRA_APURACAO, 0) = 0\n");
            }
        }
        SQLConsulta = QStringLiteral("SELECT H.ID_HISTORICO_ICMS AS \"Código\",\n"
                                     "       H.DESCRICAO AS \"Descrição\",\n"
                                     "       H.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Descrição Fundamentação Legal\",\n"
                                     "       H.CODIGO_SUBITEM AS \"Código SubItem\"\n"
                                     "  FROM KARDO_FIS.HISTORICO_ICMS H\n"
                                     " WHERE H.EFD_GIA = 1\n")
                      + consulta + QStringLiteral(" ORDER BY H.ID_HISTORICO_ICMS");
        SQLHistorico = QStringLiteral("SELECT H.ID_HISTORICO_ICMS AS ID_HISTORICO,\n"
                                      "       H.DESCRICAO AS \"Descrição\",\n"
                                      "       H.CODIGO_SUBITEM AS \"Código SubItem\",\n"
                                      "       H.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Descrição Fundamentação Legal\"\n"
                                      "  FROM KARDO_FIS.HISTORICO_ICMS H\n"
                                      " WHERE H.EFD_GIA = 1\n")
                       + historico
                       + QStringLiteral("   AND H.TIPO = :TIPO\n"
                                        "   AND coalesce(H.ESTORNO, 0) = :ESTORNO\n"
                                        "   AND H.ID_HISTORICO_ICMS = :ID_HISTORICO");
    }
    Q_Historico = new Query(QStringLiteral("Data_Base"), this);
    Q_Historico->setObjectName(QStringLiteral("Q_Historico"));
    Q_Historico->setSql(SQLHistorico);

    auto* lista = qobject_cast<TF_EntryGrid5*>(AOwner);
    montaDados(lista ? lista->DS_MainTable : nullptr);
    montaAnexos();

    for (QWidget* w : {static_cast<QWidget*>(lblCodAjuste), static_cast<QWidget*>(edtCodAjuste),
                       static_cast<QWidget*>(lblSubItem), static_cast<QWidget*>(txtSubItem)})
        w->setVisible(!ipi_);
    PGC_Informacoes->setCurrentWidget(TBS_Ressarcimento);
    FirstTabField = edt_Codigo;
    resize(699, 606);
}

TF_ApuracaoICMSInserirCadHistorico::~TF_ApuracaoICMSInserirCadHistorico()
{
    for (Query* q : {Q_Ressarcimento, Q_Adicional, Q_Documentos}) q->setUpdateObject(nullptr);
    delete Upd_Ressarcimento;
    delete UPD_Adicional;
    delete UPD_Documentos;
    if (F_ApuracaoICMSInserirCadHistorico == this) F_ApuracaoICMSInserirCadHistorico = nullptr;
}

void TF_ApuracaoICMSInserirCadHistorico::montaDados(ui::DataSource* fonte)
{
    pnlDados = new QWidget(this);
    pnlDados->setObjectName(QStringLiteral("pnlDados"));
    auto* grade = new QGridLayout(pnlDados);
    grade->setContentsMargins(8, 6, 8, 6);

    lblCodigo = rotulo(pnlDados, "lblCodigo", QStringLiteral("Código"));
    edt_Codigo = new ui::DBEdit(pnlDados);
    edt_Codigo->setObjectName(QStringLiteral("edt_Codigo"));
    edt_Codigo->setDataSource(fonte);
    edt_Codigo->setDataField(QStringLiteral("Código"));
    edt_Codigo->setMaximumWidth(90);
    edt_Codigo->setToolTip(QStringLiteral("F3 - Pesquisa"));
    lblCodigo->setBuddy(edt_Codigo);
    b_Historico = botao(pnlDados, "b_Historico", QStringLiteral("..."));
    b_Historico->setFixedSize(26, 24);
    txt_DescricaoHistorico = texto(pnlDados, "txt_DescricaoHistorico");
    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(edt_Codigo);
    linhaCodigo->addWidget(b_Historico);
    linhaCodigo->addWidget(txt_DescricaoHistorico, 1);
    grade->addWidget(lblCodigo, 0, 0);
    grade->addLayout(linhaCodigo, 0, 1, 1, 5);

    lblObservacao = rotulo(pnlDados, "lblObservacao", QStringLiteral("Observação"));
    memo_Observacao = new ui::DBMemo(pnlDados);
    memo_Observacao->setObjectName(QStringLiteral("memo_Observacao"));
    memo_Observacao->setDataSource(fonte);
    memo_Observacao->setDataField(QStringLiteral("Observação"));
    memo_Observacao->setMaximumHeight(64);
    grade->addWidget(lblObservacao, 1, 0, Qt::AlignTop);
    grade->addWidget(memo_Observacao, 1, 1, 1, 5);

    lblValor = rotulo(pnlDados, "lblValor", QStringLiteral("Valor"));
    auto* valor = new EditValor(pnlDados);
    valor->setFormato(QStringLiteral(",0.00;-,0.00"));
    edt_Valor = valor;
    edt_Valor->setObjectName(QStringLiteral("edt_Valor"));
    edt_Valor->setDataSource(fonte);
    edt_Valor->setDataField(QStringLiteral("Valor"));
    edt_Valor->setAlignment(Qt::AlignRight);
    edt_Valor->setMaximumWidth(130);
    lblValor->setBuddy(edt_Valor);
    lblCodAjuste = rotulo(pnlDados, "lblCodAjuste", QStringLiteral("Código Ajuste"));
    edtCodAjuste = new ui::DBEdit(pnlDados);
    edtCodAjuste->setObjectName(QStringLiteral("edtCodAjuste"));
    edtCodAjuste->setDataSource(fonte);
    edtCodAjuste->setDataField(QStringLiteral("CODIGO_AJUSTE"));
    edtCodAjuste->setMaxLength(20);
    edtCodAjuste->setMaximumWidth(120);
    edtCodAjuste->setToolTip(QStringLiteral(
        "Código do ajuste da apuração e dedução, conforme a tabela 5.1.1 de Códigos de Ajustes da Apuração do ICMS"));
    lblCodAjuste->setBuddy(edtCodAjuste);
    lblSubItem = rotulo(pnlDados, "lblSubItem", QStringLiteral("SubItem"));
    txtSubItem = texto(pnlDados, "txtSubItem");
    txtSubItem->setMinimumWidth(60);
    grade->addWidget(lblValor, 2, 0);
    grade->addWidget(edt_Valor, 2, 1);
    grade->addWidget(lblCodAjuste, 2, 2, Qt::AlignRight);
    grade->addWidget(edtCodAjuste, 2, 3);
    grade->addWidget(lblSubItem, 2, 4, Qt::AlignRight);
    grade->addWidget(txtSubItem, 2, 5);
    grade->setColumnStretch(5, 1);
    bodyLayout()->addWidget(pnlDados);

    setOnExit(edt_Codigo, [this](QWidget*) { edt_CodigoExit(); });
    edt_Codigo->installEventFilter(this);
    edt_Valor->installEventFilter(this);
    edtCodAjuste->installEventFilter(this);
    connect(b_Historico, &QToolButton::clicked, this, ui::guarded([this](bool) { b_HistoricoClick(); }));
}

void TF_ApuracaoICMSInserirCadHistorico::montaAnexos()
{
    PGC_Informacoes = new QTabWidget(this);
    PGC_Informacoes->setObjectName(QStringLiteral("PGC_Informacoes"));

    auto novaConsulta = [this](const char* nome, const QStringList& linhas, kardo::db::UpdateSql*& upd,
                               ui::DataSource*& fonte) {
        auto* q = new Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(QLatin1String(nome));
        q->sql().setLines(linhas);
        // The writing of the attachments comes with their editing.
        upd = new kardo::db::UpdateSql(QStringLiteral("Data_Base"));
        q->setCachedUpdates(true);
        q->setUpdateObject(upd);
        fonte = new ui::DataSource(q, this);
        return q;
    };
    auto aba = [this](const char* nome, const QString& legenda, QVBoxLayout*& corpo) {
        auto* w = new QWidget(PGC_Informacoes);
        w->setObjectName(QLatin1String(nome));
        corpo = new QVBoxLayout(w);
        corpo->setContentsMargins(6, 6, 6, 6);
        PGC_Informacoes->addTab(w, legenda);
        return w;
    };
    auto grade = [](QWidget* pai, const char* nome, ui::DataSource* fonte) {
        auto* g = new ui::DataGrid(pai);
        g->setObjectName(QLatin1String(nome));
        g->setDataSource(fonte);
        g->setReadOnly(true);
        return g;
    };
    auto botoes = [](QVBoxLayout* corpo, std::initializer_list<ui::SpeedButton*> lista) {
        auto* linha = new QHBoxLayout;
        for (ui::SpeedButton* b : lista) linha->addWidget(b);
        linha->addStretch();
        corpo->addLayout(linha);
    };

    // -- "Ressarcimento"
    QVBoxLayout* corpo = nullptr;
    TBS_Ressarcimento = aba("TBS_Ressarcimento", QStringLiteral("Ressarcimento"), corpo);
    lblNotaRessarcimento = new QLabel(
        QStringLiteral("Informar o valor do ressarcimento somente para os subitens 2.18, 2.19, 7.04, 7.05, 7.06, 7.07, "
                       "7.29 e 7.30 (registro CR25 da GIA), 2.10 e 2.11 (CR26), 7.01 e 7.02 (CR27) e 2.20, 2.21, "
                       "2.23, 7.40, 7.41, 7.44 e 7.45 (CR28)."),
        TBS_Ressarcimento);
    lblNotaRessarcimento->setObjectName(QStringLiteral("lblNotaRessarcimento"));
    lblNotaRessarcimento->setWordWrap(true);
    corpo->addWidget(lblNotaRessarcimento);
    Q_Ressarcimento = novaConsulta("Q_Ressarcimento",
                                   {
                                       QStringLiteral("SELECT R.ID_RESSARCIMENTO, R.ID_APURACAO_ICMS_ITEM, R.TIPO_TABELA, R.IE,"),
                                       QStringLiteral("       R.NOTA_FISCAL, R.DATA_INICIAL, R.DATA_FINAL, R.VALOR,"),
                                       QStringLiteral("       R.CODIGO_AUTORIZACAO"),
                                       QStringLiteral("  FROM KARDO_FIS.RESSARCIMENTO R"),
                                       QStringLiteral(" WHERE R.ID_APURACAO_ICMS_ITEM = :ID_APURACAO_ICMS_ITEM"),
                                       QStringLiteral(" ORDER BY R.ID_RESSARCIMENTO"),
                                   },
                                   Upd_Ressarcimento, DS_Ressarcimento);
    cxGridRessarcimento = grade(TBS_Ressarcimento, "cxGridRessarcimento", DS_Ressarcimento);
    cxGridRessarcimento->addColumn(QStringLiteral("IE"), QStringLiteral("I.E."), 130);
    cxGridRessarcimento->addColumn(QStringLiteral("NOTA_FISCAL"), QStringLiteral("Nota Fiscal"), 90);
    cxGridRessarcimento->addColumn(QStringLiteral("DATA_INICIAL"), QStringLiteral("Data"), 90);
    cxGridRessarcimento->addColumn(QStringLiteral("CODIGO_AUTORIZACAO"), QStringLiteral("Código Autorização"), 140);
    cxGridRessarcimento->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100, Qt::AlignRight,
                                   QStringLiteral(",0.00"));
    corpo->addWidget(cxGridRessarcimento, 1);
    {
        auto* campos = new QGridLayout;
        auto edita = [&](const char* nome, const char* campo, int largura) {
            auto* e = new ui::DBEdit(TBS_Ressarcimento);
            e->setObjectName(QLatin1String(nome));
            e->setDataSource(DS_Ressarcimento);
            e->setDataField(QLatin1String(campo));
            e->setFixedWidth(largura);
            return e;
        };
        auto data = [&](const char* nome, const char* campo) {
            auto* d = new ui::DBDateEdit(TBS_Ressarcimento);
            d->setObjectName(QLatin1String(nome));
            d->setDataSource(DS_Ressarcimento);
            d->setDataField(QLatin1String(campo));
            d->setFixedWidth(110);
            return d;
        };
        edtIE = edita("edtIE", "IE", 130);
        edtNotaFiscal = edita("edtNotaFiscal", "NOTA_FISCAL", 80);
        edtNotaFiscal->setMaxLength(6);
        dtpDataInicialRessarcimento = data("dtpDataInicialRessarcimento", "DATA_INICIAL");
        dtpDataFinalRessarcimento = data("dtpDataFinalRessarcimento", "DATA_FINAL");
        edtValorRessarcimento = edita("edtValorRessarcimento", "VALOR", 100);
        edtValorRessarcimento->setAlignment(Qt::AlignRight);
        edtCodigoAutorizacao = edita("edtCodigoAutorizacao", "CODIGO_AUTORIZACAO", 140);
        const std::pair<const char*, QWidget*> linhas[] = {
            {"I.E.", edtIE}, {"Nota Fiscal", edtNotaFiscal}, {"Data Inicial", dtpDataInicialRessarcimento},
            {"Data Final", dtpDataFinalRessarcimento}, {"Valor", edtValorRessarcimento},
            {"Código Autorização", edtCodigoAutorizacao}};
        int i = 0;
        for (const auto& [legenda, w] : linhas) {
            campos->addWidget(new QLabel(QString::fromUtf8(legenda), TBS_Ressarcimento), i / 3, 2 * (i % 3));
            campos->addWidget(w, i / 3, 2 * (i % 3) + 1);
            ++i;
        }
        campos->setColumnStretch(6, 1);
        corpo->addLayout(campos);
    }
    Upd_Ressarcimento->insertSql().setText(QStringLiteral(
        "INSERT INTO KARDO_FIS.RESSARCIMENTO (ID_RESSARCIMENTO, ID_APURACAO_ICMS_ITEM, TIPO_TABELA, IE, NOTA_FISCAL,"
        " DATA_INICIAL, DATA_FINAL, VALOR, CODIGO_AUTORIZACAO) VALUES (:ID_RESSARCIMENTO, :ID_APURACAO_ICMS_ITEM,"
        " :TIPO_TABELA, :IE, :NOTA_FISCAL, :DATA_INICIAL, :DATA_FINAL, :VALOR, :CODIGO_AUTORIZACAO)"));
    Upd_Ressarcimento->modifySql().setText(QStringLiteral(
        "UPDATE KARDO_FIS.RESSARCIMENTO SET TIPO_TABELA = :TIPO_TABELA, IE = :IE, NOTA_FISCAL = :NOTA_FISCAL,"
        " DATA_INICIAL = :DATA_INICIAL, DATA_FINAL = :DATA_FINAL, VALOR = :VALOR, CODIGO_AUTORIZACAO = :CODIGO_AUTORIZACAO"
        " WHERE ID_RESSARCIMENTO = :OLD_ID_RESSARCIMENTO"));
    Upd_Ressarcimento->deleteSql().setText(
        QStringLiteral("DELETE FROM KARDO_FIS.RESSARCIMENTO WHERE ID_RESSARCIMENTO = :OLD_ID_RESSARCIMENTO"));
    B_Adiciona = botao(TBS_Ressarcimento, "B_Adiciona", QStringLiteral("&Adiciona"), QStringLiteral("Inclui Ressarcimento"));
    B_GravaRessarcimento = botao(TBS_Ressarcimento, "B_GravaRessarcimento", QStringLiteral("&Grava"),
                                 QStringLiteral("Gravar Ressarcimento"));
    B_Exclui = botao(TBS_Ressarcimento, "B_Exclui", QStringLiteral("&Exclui"), QStringLiteral("Exclui Ressarcimento"));
    botoes(corpo, {B_Adiciona, B_GravaRessarcimento, B_Exclui});

    // -- "Informações Adicionais"
    TBS_InfoAdicional = aba("TBS_InfoAdicional", QStringLiteral("Informações Adicionais"), corpo);
    Q_Adicional = novaConsulta("Q_Adicional",
                               {
                                   QStringLiteral("SELECT A.ID_HIST_ICMS_ADICIONAIS, A.ID_APURACAO_ICMS_ITEM,"),
                                   QStringLiteral("       A.DOCUMENTO_ARRECADACAO, A.NUMERO_PROCESSO, A.ORIGEM_PROCESSO,"),
                                   QStringLiteral("       CASE A.ORIGEM_PROCESSO WHEN 0 THEN '0 - Sefaz'"),
                                   QStringLiteral("                              WHEN 1 THEN '1 - Justiça Federal'"),
                                   QStringLiteral("                              WHEN 2 THEN '2 - Justiça Estadual'"),
                                   QStringLiteral("                              WHEN 9 THEN '9 - Outros' END AS DESCRICAO_ORIGEM_PROCESSO,"),
                                   QStringLiteral("       A.DESCRICAO, A.DESCRICAO_COMPLEMENTAR"),
                                   QStringLiteral("  FROM KARDO_FIS.HISTORICO_ICMS_INF_ADICIONAIS A"),
                                   QStringLiteral(" WHERE A.ID_APURACAO_ICMS_ITEM = :ID_APURACAO_ICMS_ITEM"),
                                   QStringLiteral(" ORDER BY A.ID_HIST_ICMS_ADICIONAIS"),
                               },
                               UPD_Adicional, DS_Adicional);
    UPD_Adicional->insertSql().setText(QStringLiteral(
        "INSERT INTO KARDO_FIS.HISTORICO_ICMS_INF_ADICIONAIS (ID_HIST_ICMS_ADICIONAIS, ID_APURACAO_ICMS_ITEM,"
        " DOCUMENTO_ARRECADACAO, NUMERO_PROCESSO, ORIGEM_PROCESSO, DESCRICAO, DESCRICAO_COMPLEMENTAR)"
        " VALUES (:ID_HIST_ICMS_ADICIONAIS, :ID_APURACAO_ICMS_ITEM, :DOCUMENTO_ARRECADACAO, :NUMERO_PROCESSO,"
        " :ORIGEM_PROCESSO, :DESCRICAO, :DESCRICAO_COMPLEMENTAR)"));
    UPD_Adicional->modifySql().setText(QStringLiteral(
        "UPDATE KARDO_FIS.HISTORICO_ICMS_INF_ADICIONAIS SET DOCUMENTO_ARRECADACAO = :DOCUMENTO_ARRECADACAO,"
        " NUMERO_PROCESSO = :NUMERO_PROCESSO, ORIGEM_PROCESSO = :ORIGEM_PROCESSO, DESCRICAO = :DESCRICAO,"
        " DESCRICAO_COMPLEMENTAR = :DESCRICAO_COMPLEMENTAR WHERE ID_HIST_ICMS_ADICIONAIS = :OLD_ID_HIST_ICMS_ADICIONAIS"));
    UPD_Adicional->deleteSql().setText(QStringLiteral(
        "DELETE FROM KARDO_FIS.HISTORICO_ICMS_INF_ADICIONAIS WHERE ID_HIST_ICMS_ADICIONAIS = :OLD_ID_HIST_ICMS_ADICIONAIS"));
    cxGridInfoAdicional = grade(TBS_InfoAdicional, "cxGridInfoAdicional", DS_Adicional);
    cxGridInfoAdicional->addColumn(QStringLiteral("DOCUMENTO_ARRECADACAO"), QStringLiteral("Documento Arrecadação"), 150);
    cxGridInfoAdicional->addColumn(QStringLiteral("NUMERO_PROCESSO"), QStringLiteral("Número Processo"), 130);
    cxGridInfoAdicional->addColumn(QStringLiteral("DESCRICAO_ORIGEM_PROCESSO"), QStringLiteral("Origem Processo"), 140);
    cxGridInfoAdicional->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 220);
    corpo->addWidget(cxGridInfoAdicional, 1);
    B_AddInfo = botao(TBS_InfoAdicional, "B_AddInfo", QStringLiteral("&Adiciona"));
    B_AlteraInfo = botao(TBS_InfoAdicional, "B_AlteraInfo", QStringLiteral("A&ltera"));
    B_ExcluiInfo = botao(TBS_InfoAdicional, "B_ExcluiInfo", QStringLiteral("&Exclui"));
    botoes(corpo, {B_AddInfo, B_AlteraInfo, B_ExcluiInfo});

    // -- "Documentos"
    TBS_Documentos = aba("TBS_Documentos", QStringLiteral("Documentos"), corpo);
    Q_Documentos = novaConsulta(
        "Q_Documentos",
        {
            QStringLiteral("SELECT D.ID_HISTORICO_ICMS_DOC, D.ID_APURACAO_ICMS_ITEM, D.ID_ENTIDADE_EMITENTE,"),
            QStringLiteral("       D.NUMERO_DOCUMENTO, D.TIPO,"),
            QStringLiteral("       CASE D.TIPO WHEN 'E' THEN 'Entrada' WHEN 'S' THEN 'Saída' END AS DESCRICAO_TIPO,"),
            QStringLiteral("       D.SERIE, D.SUBSERIE, D.EMISSAO, D.CHAVE_ACESSO, D.MODELO,"),
            QStringLiteral("       M.CODIGO AS CODIGO_MODELO, M.DESCRICAO AS DESCRICAO_MODELO, M.ELETRONICO,"),
            QStringLiteral("       E.NOME"),
            QStringLiteral("  FROM KARDO_FIS.HISTORICO_ICMS_DOC D"),
            QStringLiteral("  LEFT JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = D.MODELO"),
            QStringLiteral("  LEFT JOIN KARDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = D.ID_ENTIDADE_EMITENTE"),
            QStringLiteral(" WHERE D.ID_APURACAO_ICMS_ITEM = :ID_APURACAO_ICMS_ITEM"),
            QStringLiteral(" ORDER BY D.ID_HISTORICO_ICMS_DOC"),
        },
        UPD_Documentos, DS_Documentos);
    UPD_Documentos->insertSql().setText(QStringLiteral(
        "INSERT INTO KARDO_FIS.HISTORICO_ICMS_DOC (ID_HISTORICO_ICMS_DOC, ID_APURACAO_ICMS_ITEM, ID_ENTIDADE_EMITENTE,"
        " NUMERO_DOCUMENTO, TIPO, SERIE, SUBSERIE, EMISSAO, CHAVE_ACESSO, MODELO) VALUES (:ID_HISTORICO_ICMS_DOC,"
        " :ID_APURACAO_ICMS_ITEM, :ID_ENTIDADE_EMITENTE, :NUMERO_DOCUMENTO, :TIPO, :SERIE, :SUBSERIE, :EMISSAO,"
        " :CHAVE_ACESSO, :MODELO)"));
    UPD_Documentos->modifySql().setText(QStringLiteral(
        "UPDATE KARDO_FIS.HISTORICO_ICMS_DOC SET ID_ENTIDADE_EMITENTE = :ID_ENTIDADE_EMITENTE,"
        " NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO, TIPO = :TIPO, SERIE = :SERIE, SUBSERIE = :SUBSERIE, EMISSAO = :EMISSAO,"
        " CHAVE_ACESSO = :CHAVE_ACESSO, MODELO = :MODELO WHERE ID_HISTORICO_ICMS_DOC = :OLD_ID_HISTORICO_ICMS_DOC"));
    UPD_Documentos->deleteSql().setText(
        QStringLiteral("DELETE FROM KARDO_FIS.HISTORICO_ICMS_DOC WHERE ID_HISTORICO_ICMS_DOC = :OLD_ID_HISTORICO_ICMS_DOC"));
    cxGridDocumentos = grade(TBS_Documentos, "cxGridDocumentos", DS_Documentos);
    cxGridDocumentos->addColumn(QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("Documento"), 90);
    cxGridDocumentos->addColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 70);
    cxGridDocumentos->addColumn(QStringLiteral("CODIGO_MODELO"), QStringLiteral("Modelo"), 60);
    cxGridDocumentos->addColumn(QStringLiteral("SERIE"), QStringLiteral("Série"), 50);
    cxGridDocumentos->addColumn(QStringLiteral("EMISSAO"), QStringLiteral("Emissão"), 90);
    cxGridDocumentos->addColumn(QStringLiteral("ID_ENTIDADE_EMITENTE"), QStringLiteral("Emitente"), 80);
    cxGridDocumentos->addColumn(QStringLiteral("NOME"), QStringLiteral("Razão Social"), 220);
    corpo->addWidget(cxGridDocumentos, 1);
    B_AddDoc = botao(TBS_Documentos, "B_AddDoc", QStringLiteral("&Adiciona"));
    B_AlteraDoc = botao(TBS_Documentos, "B_AlteraDoc", QStringLiteral("A&ltera"));
    B_RemoveDoc = botao(TBS_Documentos, "B_RemoveDoc", QStringLiteral("&Remove"));
    botoes(corpo, {B_AddDoc, B_AlteraDoc, B_RemoveDoc});

    bodyLayout()->addWidget(PGC_Informacoes, 1);

    const std::pair<ui::SpeedButton*, void (TF_ApuracaoICMSInserirCadHistorico::*)()> ligacoes[] = {
        {B_Adiciona, &TF_ApuracaoICMSInserirCadHistorico::B_AdicionaClick},
        {B_GravaRessarcimento, &TF_ApuracaoICMSInserirCadHistorico::B_GravaRessarcimentoClick},
        {B_Exclui, &TF_ApuracaoICMSInserirCadHistorico::B_ExcluiClick},
        {B_AddInfo, &TF_ApuracaoICMSInserirCadHistorico::B_AddInfoClick},
        {B_AlteraInfo, &TF_ApuracaoICMSInserirCadHistorico::B_AlteraInfoClick},
        {B_ExcluiInfo, &TF_ApuracaoICMSInserirCadHistorico::B_ExcluiInfoClick},
        {B_AddDoc, &TF_ApuracaoICMSInserirCadHistorico::B_AddDocClick},
        {B_AlteraDoc, &TF_ApuracaoICMSInserirCadHistorico::B_AlteraDocClick},
        {B_RemoveDoc, &TF_ApuracaoICMSInserirCadHistorico::B_RemoveDocClick},
    };
    connect(cxGridInfoAdicional, &ui::DataGrid::dblClick, B_AlteraInfo, &QAbstractButton::click);
    connect(cxGridDocumentos, &ui::DataGrid::dblClick, B_AlteraDoc, &QAbstractButton::click);
    for (const auto& [b, handler] : ligacoes)
        connect(b, &QToolButton::clicked, this, ui::guarded([this, handler = handler](bool) { (this->*handler)(); }));
}

// -- History code

bool TF_ApuracaoICMSInserirCadHistorico::HistoricoValido(const QVariant& codigo)
{
    Q_Historico->close();
    if (codigo.isNull() || !codigo.isValid()) return false;
    Q_Historico->paramByName(QStringLiteral("TIPO")).setValue(vTipo);
    Q_Historico->paramByName(QStringLiteral("ESTORNO")).setValue(vEstorno);
    Q_Historico->paramByName(QStringLiteral("ID_HISTORICO")).setValue(codigo);
    Q_Historico->open();
    return !Q_Historico->isEmpty();
}

bool TF_ApuracaoICMSInserirCadHistorico::ConfereHistorico()
{
    auto limpa = [this] {
        txt_DescricaoHistorico->clear();
        txtSubItem->clear();
        CodSubItem = 0;
    };
    if (edt_Codigo->text().trimmed().isEmpty()) {
        limpa();
        return true;
    }
    const QVariant codigo = edt_Codigo->fieldValue();
    if (codigo.isNull() || !codigo.isValid()) return true;
    if (!HistoricoValido(codigo)) {
        limpa();
        ui::MessageDlg(QStringLiteral("Histórico não cadastrado."), ui::MsgType::Warning, ui::Ok);
        if (edt_Codigo->isVisible() && edt_Codigo->isEnabled()) edt_Codigo->setFocus();
        return false;
    }
    txt_DescricaoHistorico->setText(Q_Historico->fieldByName(QStringLiteral("Descrição Fundamentação Legal")).asString());
    const kardo::db::Field subItem = Q_Historico->fieldByName(QStringLiteral("Código SubItem"));
    txtSubItem->setText(subItem.asString());
    CodSubItem = int(std::llround(subItem.asFloat() * 100));
    return true;
}

void TF_ApuracaoICMSInserirCadHistorico::edt_CodigoExit()
{
    // A code of another total stops the save that runs this check; closing stays possible.
    if (!ConfereHistorico() && !fechando_) kardo::abortSilently();
}

bool TF_ApuracaoICMSInserirCadHistorico::edt_CodigoKeyDown(QKeyEvent* key)
{
    if (key->key() != Qt::Key_F3) return false;
    if (b_Historico->isEnabled()) b_Historico->click();
    return true;
}

void TF_ApuracaoICMSInserirCadHistorico::b_HistoricoClick()
{
    edt_Codigo->setFocus();
    const QVariant codigo =
        kardo::F_PesquisaGlobal5->Open(SQLConsulta, 1, 3, 2, kardo::pgWordSearch, QString());
    if (codigo.isNull() || !codigo.isValid()) return;
    Query* tabela = MainTable ? MainTable : lista_ ? lista_->MainTable : nullptr;
    if (!tabela || !tabela->active()) return;
    if (!editando(tabela) && !(lista_ && lista_->DS_MainTable->beginEdit())) return;
    tabela->fieldByName(QStringLiteral("Código")).setValue(codigo);
    edt_CodigoExit();
}

void TF_ApuracaoICMSInserirCadHistorico::FormatoValor(const QString& formato)
{
    static_cast<EditValor*>(edt_Valor)->setFormato(formato);
}

void TF_ApuracaoICMSInserirCadHistorico::edt_ValorEnter()
{
    if (lista_) lista_->FormatoValor(QStringLiteral("0.00;-0.00"));
    else FormatoValor(QStringLiteral("0.00;-0.00"));
}

void TF_ApuracaoICMSInserirCadHistorico::edtCodAjusteEnter() { edt_ValorEnter(); }

// -- Showing and closing

void TF_ApuracaoICMSInserirCadHistorico::HabilitaDados(bool habilitar)
{
    kardo::HabilitaControles(pnlDados, habilitar);
    kardo::HabilitaControles(PGC_Informacoes, habilitar);
}

void TF_ApuracaoICMSInserirCadHistorico::FormShow()
{
    Query* tabela = MainTable ? MainTable : lista_ ? lista_->MainTable : nullptr;
    auto inteiro = [tabela](const char* campo) -> qint64 {
        if (!tabela || !tabela->active() || (tabela->isEmpty() && !editando(tabela))) return 0;
        const auto f = tabela->findField(QLatin1String(campo));
        return f ? f->asInteger() : 0;
    };
    auto habilitaGravacao = [this](bool on) {
        for (QWidget* b : {static_cast<QWidget*>(B_Novo), static_cast<QWidget*>(B_Grava)}) b->setEnabled(on);
        Novo1->setEnabled(on);
        Grava1->setEnabled(on);
    };

    memo_Observacao->setEnabled(true);
    memo_Observacao->setReadOnly(false);
    for (QWidget* w : {static_cast<QWidget*>(edt_Codigo), static_cast<QWidget*>(edt_Valor),
                       static_cast<QWidget*>(edtCodAjuste)})
        w->setEnabled(true);
    habilitaGravacao(true);

    TF_DetailGrid5::FormShow();
    ConfereHistorico();
    edt_Codigo->setFocus();

    if (!icms_) {
        PGC_Informacoes->hide();
        HabilitaDados(true);
        resize(642, 245);
    } else {
        PGC_Informacoes->show();
        resize(699, 606);
        LeAnexos();
        const bool parcial = lista_ && lista_->vParcial == 1;
        const bool editavel = parcial || !(tabela && tabela->active() && tabela->findField(QStringLiteral("ID_APURACAO_ICMS_ITEM_PARCIAL"))
                                           && !tabela->fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM_PARCIAL")).isNull());
        HabilitaDados(editavel);
        habilitaGravacao(editavel);
    }

    // An entry of the assessment run is read only.
    if (inteiro("AUTOMATICO") == 1) {
        HabilitaDados(false);
        for (QWidget* w : {static_cast<QWidget*>(edt_Codigo), static_cast<QWidget*>(edt_Valor),
                           static_cast<QWidget*>(edtCodAjuste)})
            w->setEnabled(false);
        habilitaGravacao(false);
        memo_Observacao->setEnabled(true);
        memo_Observacao->setReadOnly(true);
    }
}

void TF_ApuracaoICMSInserirCadHistorico::LeAnexos()
{
    Query* tabela = MainTable ? MainTable : lista_ ? lista_->MainTable : nullptr;
    QVariant item;
    if (tabela && tabela->active() && (!tabela->isEmpty() || editando(tabela)))
        if (const auto f = tabela->findField(QStringLiteral("ID_APURACAO_ICMS_ITEM"))) item = f->value();
    for (Query* q : {Q_Ressarcimento, Q_Adicional, Q_Documentos}) {
        q->close();
        q->paramByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).setValue(item);
        q->open();
    }
    edtIE->setInputMask(QStringLiteral("999.999.999.999;_"));
    cxGridRessarcimento->setColumnDisplayFormat(cxGridRessarcimento->columnIndex(QStringLiteral("VALOR")),
                                                QStringLiteral(",0.00"));
    Q_Ressarcimento->first();
    ColunasRessarcimento(Q_Ressarcimento->isEmpty() ? QString()
                                                    : Q_Ressarcimento->fieldByName(QStringLiteral("TIPO_TABELA")).asString());
    DesabilitaRessarcimento(false);
    B_Adiciona->setEnabled(true);
    B_Exclui->setEnabled(true);
}

void TF_ApuracaoICMSInserirCadHistorico::FormClose(bool& CanClose)
{
    fechando_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{fechando_};
    TF_DetailGrid5::FormClose(CanClose);
    if (!CanClose || !lista_) return;
    lista_->MainTable->close();
    lista_->MainTable->open();
}

// -- Attachment tabs

namespace {

// The GIA table a reimbursement subitem (times 100) belongs to, and what its rows use.
struct TabelaRessarcimento {
    const char* tipo;
    QList<int> subitens;
    const char* titulo;  // of the first column; none keeps it
    bool ie, nota, data, autorizacao;  // grid columns besides the value
    bool editaIE, editaNota, editaInicio, editaFim, editaAutorizacao;
    bool limpaNota, limpaDatas, limpaAutorizacao;
};

const TabelaRessarcimento TabelasRessarcimento[] = {
    {"Q25", {218, 219, 704, 705, 706, 707, 729, 730}, "I.E.", true, false, false, false, true, false, false, false, false,
     true, true, true},
    {"Q26", {210, 211}, "I.E.Substituído", true, true, true, false, true, true, true, true, false, false, false, true},
    {"Q27", {701, 702}, "I.E.Substituído", true, true, false, false, true, true, false, false, false, false, true, true},
    {"Q28", {220, 221, 223, 740, 741, 744, 745}, nullptr, false, false, false, true, false, false, false, false, true,
     true, true, false},
};

const TabelaRessarcimento* tabelaDoSubItem(int codSubItem)
{
    for (const auto& t : TabelasRessarcimento)
        for (int s : t.subitens)
            if (codSubItem == s) return &t;
    return nullptr;
}

const TabelaRessarcimento* tabelaDoTipo(const QString& tipo)
{
    for (const auto& t : TabelasRessarcimento)
        if (tipo.trimmed() == QLatin1String(t.tipo)) return &t;
    return nullptr;
}

void habilitaCampo(QWidget* w, bool on)
{
    w->setEnabled(on);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    w->setPalette(p);
}

// Writes the pending change of an attachment query at once; a failure leaves the row to correct.
void gravaAgora(Query& q)
{
    kardo::ExecutaNaTransacao(
        q.database(),
        [&] {
            if (editando(&q)) q.post();
            q.applyUpdates();
        },
        [&] {
            if (!q.isEmpty() && !editando(&q)) q.edit();
        });
    q.commitUpdates();
}

}  // namespace

void TF_ApuracaoICMSInserirCadHistorico::GravaLancamento()
{
    Query* tabela = MainTable ? MainTable : lista_ ? lista_->MainTable : nullptr;
    if (!editando(tabela)) return;
    MainTable = tabela;
    ExecutaOnExit();
    Grava();
    MainTable->edit();
}

void TF_ApuracaoICMSInserirCadHistorico::DesabilitaRessarcimento(bool limpa)
{
    for (QWidget* w : std::initializer_list<QWidget*>{edtIE, edtNotaFiscal, dtpDataInicialRessarcimento,
                                                      dtpDataFinalRessarcimento, edtValorRessarcimento, edtCodigoAutorizacao})
        habilitaCampo(w, false);
    if (limpa)
        for (ui::DBEdit* e : {edtIE, edtNotaFiscal, edtValorRessarcimento, edtCodigoAutorizacao}) e->clear();
}

void TF_ApuracaoICMSInserirCadHistorico::ColunasRessarcimento(const QString& tipoTabela)
{
    const TabelaRessarcimento* t = tabelaDoTipo(tipoTabela);
    const std::pair<const char*, bool> colunas[] = {
        {"IE", t && t->ie},
        {"NOTA_FISCAL", t && t->nota},
        {"DATA_INICIAL", t && t->data},
        {"CODIGO_AUTORIZACAO", t && t->autorizacao},
        {"VALOR", t != nullptr},
    };
    for (const auto& [campo, visivel] : colunas)
        cxGridRessarcimento->setColumnVisible(cxGridRessarcimento->columnIndex(QLatin1String(campo)), visivel);
    // The first column's title follows the table kind.
    if (t && t->titulo)
        cxGridRessarcimento->setColumnCaption(cxGridRessarcimento->columnIndex(QStringLiteral("IE")),
                                              QString::fromUtf8(t->titulo));
}

void TF_ApuracaoICMSInserirCadHistorico::B_AdicionaClick()
{
    // 1.
    ConfereHistorico();
    if (CodSubItem == 0) {
        ui::MessageDlg(QStringLiteral("Não existe SubItem para ressarcimento!"), ui::MsgType::Error, ui::Ok);
        kardo::abortSilently();
    }
    // 2.
    habilitaCampo(edtIE, true);
    habilitaCampo(edtValorRessarcimento, true);
    // 3. The row refers to a stored entry.
    GravaLancamento();
    Query* tabela = MainTable ? MainTable : lista_->MainTable;
    Q_Ressarcimento->append();
    Q_Ressarcimento->fieldByName(QStringLiteral("ID_RESSARCIMENTO"))
        .setValue(qint64(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_RESSARCIMENTO"))));
    Q_Ressarcimento->fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM"))
        .setValue(tabela->fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).value());
    if (F_ApuracaoIcmsIPI && temLinhaAtual(F_ApuracaoIcmsIPI->MainTable)) {
        Q_Ressarcimento->fieldByName(QStringLiteral("DATA_INICIAL"))
            .setValue(F_ApuracaoIcmsIPI->MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).value());
        Q_Ressarcimento->fieldByName(QStringLiteral("DATA_FINAL"))
            .setValue(F_ApuracaoIcmsIPI->MainTable->fieldByName(QStringLiteral("DATA_FINAL")).value());
    }
    // 4.
    const TabelaRessarcimento* t = tabelaDoSubItem(CodSubItem);
    if (!t) {
        Q_Ressarcimento->cancel();
        DesabilitaRessarcimento(true);
        return;
    }
    Tipo_Tabela = QLatin1String(t->tipo);
    ColunasRessarcimento(Tipo_Tabela);
    habilitaCampo(edtIE, t->editaIE);
    habilitaCampo(edtNotaFiscal, t->editaNota);
    habilitaCampo(dtpDataInicialRessarcimento, t->editaInicio);
    habilitaCampo(dtpDataFinalRessarcimento, t->editaFim);
    habilitaCampo(edtCodigoAutorizacao, t->editaAutorizacao);
    habilitaCampo(edtValorRessarcimento, true);
    if (t->limpaNota) Q_Ressarcimento->fieldByName(QStringLiteral("NOTA_FISCAL")).clear();
    if (t->limpaDatas)
        for (const char* c : {"DATA_INICIAL", "DATA_FINAL"}) Q_Ressarcimento->fieldByName(QLatin1String(c)).clear();
    if (t->limpaAutorizacao) Q_Ressarcimento->fieldByName(QStringLiteral("CODIGO_AUTORIZACAO")).clear();
    (t->editaAutorizacao ? static_cast<QWidget*>(edtCodigoAutorizacao) : edtIE)->setFocus();
}

void TF_ApuracaoICMSInserirCadHistorico::B_GravaRessarcimentoClick()
{
    cxGridRessarcimento->setFocus();
    if (editando(Q_Ressarcimento)) {
        if (!Tipo_Tabela.isEmpty()) Q_Ressarcimento->fieldByName(QStringLiteral("TIPO_TABELA")).setValue(Tipo_Tabela);
        gravaAgora(*Q_Ressarcimento);
    }
    DesabilitaRessarcimento(false);
}

void TF_ApuracaoICMSInserirCadHistorico::B_ExcluiClick()
{
    if (!Q_Ressarcimento->active() || Q_Ressarcimento->isEmpty()) return;
    if (editando(Q_Ressarcimento) && Q_Ressarcimento->state() == Query::State::Insert) {
        Q_Ressarcimento->cancel();
        DesabilitaRessarcimento(true);
        return;
    }
    if (!ConfirmaExclusao(true, mrNo)) return;
    if (editando(Q_Ressarcimento)) Q_Ressarcimento->cancel();
    kardo::ExecutaNaTransacao(
        Q_Ressarcimento->database(),
        [&] {
            Q_Ressarcimento->remove();
            Q_Ressarcimento->applyUpdates();
        },
        [&] { Q_Ressarcimento->cancelUpdates(); });
    Q_Ressarcimento->commitUpdates();
    DesabilitaRessarcimento(true);
    LeAnexos();
}

void TF_ApuracaoICMSInserirCadHistorico::EditaAnexo(TF_DetailGrid5& editor, Query& anexo, int acao)
{
    struct Rele {
        TF_ApuracaoICMSInserirCadHistorico* janela;
        ~Rele()
        {
            ui::guard([this] { janela->LeAnexos(); });
        }
    } rele{this};
    if (acao == 0) {
        // The new row refers to a stored entry.
        GravaLancamento();
        editor.NovoRegistro(anexo);
    } else if (anexo.active() && !anexo.isEmpty()) {
        if (acao == 1) editor.AlteraRegistro(anexo);
        else editor.ExcluiRegistro(anexo, true, mrNo);
    }
}

void TF_ApuracaoICMSInserirCadHistorico::B_AddInfoClick()
{
    TF_ApuracaoICMSInserirInfoAdicional editor(this);
    EditaAnexo(editor, *Q_Adicional, 0);
}
void TF_ApuracaoICMSInserirCadHistorico::B_AlteraInfoClick()
{
    TF_ApuracaoICMSInserirInfoAdicional editor(this);
    EditaAnexo(editor, *Q_Adicional, 1);
}
void TF_ApuracaoICMSInserirCadHistorico::B_ExcluiInfoClick()
{
    TF_ApuracaoICMSInserirInfoAdicional editor(this);
    EditaAnexo(editor, *Q_Adicional, 2);
}

void TF_ApuracaoICMSInserirCadHistorico::B_AddDocClick()
{
    TF_ApuracaoICMSInserirDocumentos editor(this);
    EditaAnexo(editor, *Q_Documentos, 0);
}
void TF_ApuracaoICMSInserirCadHistorico::B_AlteraDocClick()
{
    TF_ApuracaoICMSInserirDocumentos editor(this);
    EditaAnexo(editor, *Q_Documentos, 1);
}
void TF_ApuracaoICMSInserirCadHistorico::B_RemoveDocClick()
{
    TF_ApuracaoICMSInserirDocumentos editor(this);
    EditaAnexo(editor, *Q_Documentos, 2);
}

bool TF_ApuracaoICMSInserirCadHistorico::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && watched == edt_Codigo) {
        bool consumido = false;
        ui::guard([&] { consumido = edt_CodigoKeyDown(static_cast<QKeyEvent*>(e)); });
        if (consumido) return true;
    } else if (e->type() == QEvent::FocusIn && isVisible() && !fechando_) {
        // The focus given back while the editor closes is no entering by the user.
        if (watched == edt_Valor) ui::guard([this] { edt_ValorEnter(); });
        else if (watched == edtCodAjuste) ui::guard([this] { edtCodAjusteEnter(); });
    }
    return TF_DetailGrid5::eventFilter(watched, e);
}
