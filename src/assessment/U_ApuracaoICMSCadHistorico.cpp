#include "assessment/U_ApuracaoICMSCadHistorico.h"

#include "assessment/U_ApuracaoICMSInserirCadHistorico.h"
#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QVBoxLayout>

using kardo::db::Query;
namespace ui = kardo::ui;

TF_ApuracaoICMSCadHistorico* F_ApuracaoICMSCadHistorico = nullptr;

namespace {

const char* const FormatoExibicao = ",0.00;-,0.00";

// The refusal of an action or a save: the message, the focus where it helps, and a silent stop.
[[noreturn]] void recusa(const QString& texto, ui::MsgType tipo, QWidget* foco = nullptr)
{
    ui::MessageDlg(texto, tipo, ui::Ok);
    if (foco && foco->isVisible() && foco->isEnabled()) foco->setFocus();
    kardo::abortSilently();
}

bool vazio(const kardo::db::Field& f) { return f.isNull() || f.asString().trimmed().isEmpty(); }

}  // namespace

TTotalApuracao TotalApuracao(const QString& Detalhe)
{
    if (Detalhe.contains(QStringLiteral("Outros Débitos"))) return {QStringLiteral("D"), 0, 0};
    if (Detalhe.contains(QStringLiteral("Estorno de Créditos"))) return {QStringLiteral("C"), 1, 0};
    if (Detalhe.contains(QStringLiteral("Outros Créditos"))) return {QStringLiteral("C"), 0, 0};
    if (Detalhe.contains(QStringLiteral("Estorno de Débitos"))) return {QStringLiteral("D"), 1, 0};
    if (Detalhe.contains(QString::fromUtf8(DetalheExtraApuracao))) return {QStringLiteral("D"), 0, 1};
    return {QStringLiteral("E"), 0, 0};
}

TF_ApuracaoICMSCadHistorico::TF_ApuracaoICMSCadHistorico(QWidget* AOwner, const QString& Tipo, const QString& Detalhe,
                                                         int CodigoEmpresa, int IdApuracao, int Parcial)
    : TF_EntryGrid5(AOwner)
{
    if (Tipo.trimmed().isEmpty()) throw kardo::Error(QStringLiteral("Campos não foram preenchidos.(Tipo)"));
    if (Detalhe.trimmed().isEmpty()) throw kardo::Error(QStringLiteral("Campos não foram preenchidos.(Detalhe)"));
    if (CodigoEmpresa <= 0) throw kardo::Error(QStringLiteral("Código da empresa é obrigatório"));
    if (IdApuracao <= 0) throw kardo::Error(QStringLiteral("Id da Apuração é obrigatório"));

    vTipo = Tipo.toUpper();
    if (vTipo.contains(QStringLiteral("ICMS"))) especie_ = Especie::ICMS;
    else if (vTipo.contains(QStringLiteral("IPI"))) especie_ = Especie::IPI;
    else if (vTipo.contains(QStringLiteral("ST"))) especie_ = Especie::ST;
    else if (vTipo.contains(QStringLiteral("DIFAL")) || vTipo.contains(QStringLiteral("FCP"))) especie_ = Especie::DIFAL;
    else
        throw kardo::Error(
            QStringLiteral("Os Tipos de Apuração só podem ser :\"ICMS,ST,IPI,DIFAL\". Por favor verifique!"));

    setObjectName(QStringLiteral("F_ApuracaoICMSCadHistorico"));
    setWindowTitle(QStringLiteral("Detalhes ") + Detalhe);
    vDetalhe = Detalhe;
    vCodigoEmpresa = CodigoEmpresa;
    vIdApuracao = IdApuracao;
    vParcial = Parcial;

    dbgrid_Pricipal = new ui::DataGrid(this);
    dbgrid_Pricipal->setObjectName(QStringLiteral("dbgrid_Pricipal"));
    dbgrid_Pricipal->setDataSource(DS_MainTable);
    dbgrid_Pricipal->addColumn(QStringLiteral("Fundamentação Legal"), QStringLiteral("Fundamentação Legal"), 260);
    dbgrid_Pricipal->addColumn(QStringLiteral("Observação"), QStringLiteral("Observação"), 320);
    dbgrid_Pricipal->addColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 110, Qt::AlignRight,
                               QString::fromLatin1(FormatoExibicao));
    dbgrid_Pricipal->setReadOnly(true);
    bodyLayout()->addWidget(dbgrid_Pricipal, 1);
    connect(dbgrid_Pricipal, &ui::DataGrid::dblClick, B_Altera, &QToolButton::click);
    // A click or a key in the grid moves the current entry; its actions follow it.
    acompanhaLinha_ =
        connect(DS_MainTable, &ui::DataSource::scrolled, this, ui::guarded([this] { AjustaAcoesParcial(); }));
    Grid = dbgrid_Pricipal;

    B_Localiza->hide();
    B_Filtro->hide();
    B_Print->hide();
    Imprime1->setVisible(false);

    montaConsulta();
    MainTable->onNewRecord = [this](Query& q) { MainTableNewRecord(q); };
    MainTable->beforePost = [this](Query& q) { MainTableBeforePost(q); };
    MainTable->beforeDelete = [this](Query& q) { MainTableBeforeDelete(q); };

    const TTotalApuracao total = TotalApuracao(vDetalhe);
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(vCodigoEmpresa);
    MainTable->paramByName(QStringLiteral("ID_APURACAO")).setValue(vIdApuracao);
    MainTable->paramByName(QStringLiteral("TIPO")).setValue(total.TIPO);
    MainTable->paramByName(QStringLiteral("ESTORNO")).setValue(total.ESTORNO);
    // Only the ICMS entries know amounts outside the assessment.
    if (kardo::db::Param* extra = MainTable->findParam(QStringLiteral("EXTRA_APURACAO")))
        extra->setValue(total.EXTRA_APURACAO);
    MainTable->open();

    editor_ = new TF_ApuracaoICMSInserirCadHistorico(this, vTipo, vDetalhe, vCodigoEmpresa, vIdApuracao);
    F_ApuracaoICMSInserirCadHistorico = editor_;
    resize(760, 420);
}

TF_ApuracaoICMSCadHistorico::~TF_ApuracaoICMSCadHistorico()
{
    disconnect(acompanhaLinha_);
    MainTable->onNewRecord = nullptr;
    MainTable->beforePost = nullptr;
    MainTable->beforeDelete = nullptr;
    // The entry editor goes with its list.
    if (F_ApuracaoICMSInserirCadHistorico == editor_) F_ApuracaoICMSInserirCadHistorico = nullptr;
    delete editor_;
    editor_ = nullptr;
    if (F_ApuracaoICMSCadHistorico == this) F_ApuracaoICMSCadHistorico = nullptr;
}

void TF_ApuracaoICMSCadHistorico::montaConsulta()
{
    QStringList consulta;
    QString chave;
    switch (especie_) {
    case Especie::ICMS:
        chave = QStringLiteral("ID_APURACAO_ICMS_ITEM");
        consulta = {
            QStringLiteral("SELECT I.ID_HISTORICO_ICMS AS \"Código\","),
            QStringLiteral("       H.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Fundamentação Legal\","),
            QStringLiteral("       I.OBSERVACAO AS \"Observação\","),
            QStringLiteral("       I.VALOR AS \"Valor\","),
            QStringLiteral("       I.ID_APURACAO_ICMS_ITEM,"),
            QStringLiteral("       I.ID_APURACAO_ICMS,"),
            QStringLiteral("       I.CODIGO_AJUSTE,"),
            QStringLiteral("       coalesce(I.AUTOMATICO, 0) AS AUTOMATICO,"),
            QStringLiteral("       I.ORIGEM,"),
            QStringLiteral("       I.ID_APURACAO_ICMS_ITEM_PARCIAL,"),
            QStringLiteral("       H.EFD_GIA,"),
            QStringLiteral("       H.DIEF"),
            QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS_ITEM I"),
            QStringLiteral("  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS"),
            QStringLiteral("  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS"),
            QStringLiteral(" WHERE I.ID_APURACAO_ICMS = :ID_APURACAO"),
            QStringLiteral("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   AND H.TIPO = :TIPO"),
            QStringLiteral("   AND coalesce(H.ESTORNO, 0) = :ESTORNO"),
            QStringLiteral("   AND coalesce(H.EXTRA_APURACAO, 0) = :EXTRA_APURACAO"),
            // FEEF and FUNDERSUL entries belong to their steps of the run.
            QStringLiteral("   AND coalesce(nullif(btrim(I.ORIGEM), ''), 'M') NOT IN ('F', 'U')"),
        };
        UPD_MainTable->insertSql().setLines({
            QStringLiteral("INSERT INTO KARDO_FIS.APURACAO_ICMS_ITEM"),
            QStringLiteral("       (ID_HISTORICO_ICMS, OBSERVACAO, VALOR, ID_APURACAO_ICMS_ITEM, ORIGEM, ID_APURACAO_ICMS,"),
            QStringLiteral("        CODIGO_AJUSTE)"),
            QStringLiteral("VALUES (:Código, :Observação, :Valor, :ID_APURACAO_ICMS_ITEM, 'M', :ID_APURACAO_ICMS,"),
            QStringLiteral("        :CODIGO_AJUSTE)"),
        });
        UPD_MainTable->modifySql().setLines({
            QStringLiteral("UPDATE KARDO_FIS.APURACAO_ICMS_ITEM"),
            QStringLiteral("   SET ID_APURACAO_ICMS_ITEM = :ID_APURACAO_ICMS_ITEM,"),
            QStringLiteral("       ID_HISTORICO_ICMS = :Código,"),
            QStringLiteral("       OBSERVACAO = :Observação,"),
            QStringLiteral("       VALOR = :Valor,"),
            QStringLiteral("       CODIGO_AJUSTE = :CODIGO_AJUSTE"),
            QStringLiteral(" WHERE ID_APURACAO_ICMS_ITEM = :OLD_ID_APURACAO_ICMS_ITEM"),
        });
        UPD_MainTable->deleteSql().setLines({
            QStringLiteral("DELETE FROM KARDO_FIS.APURACAO_ICMS_ITEM"),
            QStringLiteral(" WHERE ID_APURACAO_ICMS_ITEM = :OLD_ID_APURACAO_ICMS_ITEM"),
        });
        break;
    case Especie::IPI:
        chave = QStringLiteral("ID_APURACAO_IPI_ITEM");
        consulta = {
            QStringLiteral("SELECT I.ID_HISTORICO_IPI AS \"Código\","),
            QStringLiteral("       H.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Fundamentação Legal\","),
            QStringLiteral("       I.OBSERVACAO AS \"Observação\","),
            QStringLiteral("       I.VALOR AS \"Valor\","),
            QStringLiteral("       I.ID_APURACAO_IPI_ITEM,"),
            QStringLiteral("       I.ID_APURACAO_IPI,"),
            QStringLiteral("       CAST(NULL AS varchar(20)) AS CODIGO_AJUSTE,"),
            QStringLiteral("       0 AS AUTOMATICO"),
            QStringLiteral("  FROM KARDO_FIS.APURACAO_IPI_ITEM I"),
            // The IPI summary row shares the assessment's id and is written by the first run
            // only; entries typed before it belong to the assessment all the same.
            QStringLiteral("  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_IPI"),
            QStringLiteral("  JOIN KARDO_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI"),
            QStringLiteral(" WHERE I.ID_APURACAO_IPI = :ID_APURACAO"),
            QStringLiteral("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   AND H.TIPO = :TIPO"),
            QStringLiteral("   AND coalesce(H.ESTORNO, 0) = :ESTORNO"),
        };
        UPD_MainTable->insertSql().setLines({
            QStringLiteral("INSERT INTO KARDO_FIS.APURACAO_IPI_ITEM"),
            QStringLiteral("       (ID_HISTORICO_IPI, OBSERVACAO, VALOR, ID_APURACAO_IPI_ITEM, ID_APURACAO_IPI)"),
            QStringLiteral("VALUES (:Código, :Observação, :Valor, :ID_APURACAO_IPI_ITEM, :ID_APURACAO_IPI)"),
        });
        UPD_MainTable->modifySql().setLines({
            QStringLiteral("UPDATE KARDO_FIS.APURACAO_IPI_ITEM"),
            QStringLiteral("   SET ID_HISTORICO_IPI = :Código,"),
            QStringLiteral("       OBSERVACAO = :Observação,"),
            QStringLiteral("       VALOR = :Valor"),
            QStringLiteral(" WHERE ID_APURACAO_IPI_ITEM = :OLD_ID_APURACAO_IPI_ITEM"),
        });
        UPD_MainTable->deleteSql().setLines({
            QStringLiteral("DELETE FROM KARDO_FIS.APURACAO_IPI_ITEM"),
            QStringLiteral(" WHERE ID_APURACAO_IPI_ITEM = :OLD_ID_APURACAO_IPI_ITEM"),
        });
        break;
    case Especie::ST:
        chave = QStringLiteral("ID_APURACAO_ICMS_ST_ITEM");
        consulta = {
            QStringLiteral("SELECT I.ID_HISTORICO_ICMS AS \"Código\","),
            QStringLiteral("       H.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Fundamentação Legal\","),
            QStringLiteral("       I.OBSERVACAO AS \"Observação\","),
            QStringLiteral("       I.VALOR AS \"Valor\","),
            QStringLiteral("       I.ID_APURACAO_ICMS_ST_ITEM,"),
            QStringLiteral("       I.ID_APURACAO_ICMS_ST,"),
            QStringLiteral("       I.ID_APURACAO_ICMS,"),
            QStringLiteral("       I.CODIGO_AJUSTE,"),
            QStringLiteral("       0 AS AUTOMATICO"),
            QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS_ST_ITEM I"),
            QStringLiteral("  JOIN KARDO_FIS.APURACAO_ICMS_ST S ON S.ID_APURACAO_ICMS_ST = I.ID_APURACAO_ICMS_ST"),
            QStringLiteral("  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = S.ID_APURACAO_ICMS"),
            QStringLiteral("  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS"),
            // One state's ST row, the one whose total was opened.
            QStringLiteral(" WHERE S.ID_APURACAO_ICMS_ST = :ID_APURACAO"),
            QStringLiteral("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   AND H.TIPO = :TIPO"),
            QStringLiteral("   AND coalesce(H.ESTORNO, 0) = :ESTORNO"),
        };
        UPD_MainTable->insertSql().setLines({
            QStringLiteral("INSERT INTO KARDO_FIS.APURACAO_ICMS_ST_ITEM"),
            QStringLiteral("       (ID_HISTORICO_ICMS, OBSERVACAO, VALOR, ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST,"),
            QStringLiteral("        ID_APURACAO_ICMS, CODIGO_AJUSTE)"),
            QStringLiteral("VALUES (:Código, :Observação, :Valor, :ID_APURACAO_ICMS_ST_ITEM, :ID_APURACAO_ICMS_ST,"),
            QStringLiteral("        :ID_APURACAO_ICMS, :CODIGO_AJUSTE)"),
        });
        UPD_MainTable->modifySql().setLines({
            QStringLiteral("UPDATE KARDO_FIS.APURACAO_ICMS_ST_ITEM"),
            QStringLiteral("   SET ID_HISTORICO_ICMS = :Código,"),
            QStringLiteral("       OBSERVACAO = :Observação,"),
            QStringLiteral("       VALOR = :Valor,"),
            QStringLiteral("       CODIGO_AJUSTE = :CODIGO_AJUSTE,"),
            QStringLiteral("       ID_APURACAO_ICMS = :ID_APURACAO_ICMS,"),
            QStringLiteral("       ID_APURACAO_ICMS_ST = :ID_APURACAO_ICMS_ST"),
            QStringLiteral(" WHERE ID_APURACAO_ICMS_ST_ITEM = :OLD_ID_APURACAO_ICMS_ST_ITEM"),
        });
        UPD_MainTable->deleteSql().setLines({
            QStringLiteral("DELETE FROM KARDO_FIS.APURACAO_ICMS_ST_ITEM"),
            QStringLiteral(" WHERE ID_APURACAO_ICMS_ST_ITEM = :OLD_ID_APURACAO_ICMS_ST_ITEM"),
        });
        break;
    case Especie::DIFAL:
        chave = QStringLiteral("ID_APURACAO_DIFAL_ITEM");
        consulta = {
            QStringLiteral("SELECT I.ID_HISTORICO_ICMS AS \"Código\","),
            QStringLiteral("       H.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Fundamentação Legal\","),
            QStringLiteral("       I.OBSERVACAO AS \"Observação\","),
            QStringLiteral("       I.VALOR AS \"Valor\","),
            QStringLiteral("       I.ID_APURACAO_DIFAL_ITEM,"),
            QStringLiteral("       I.ID_APURACAO_DIFAL,"),
            QStringLiteral("       I.CODIGO_AJUSTE,"),
            QStringLiteral("       0 AS AUTOMATICO"),
            QStringLiteral("  FROM KARDO_FIS.APURACAO_DIFAL_ITEM I"),
            QStringLiteral("  JOIN KARDO_FIS.APURACAO_DIFAL D ON D.ID_APURACAO_DIFAL = I.ID_APURACAO_DIFAL"),
            QStringLiteral("  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = D.ID_APURACAO_ICMS"),
            QStringLiteral("  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS"),
            QStringLiteral(" WHERE I.ID_APURACAO_DIFAL = :ID_APURACAO"),
            QStringLiteral("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   AND H.TIPO = :TIPO"),
            QStringLiteral("   AND coalesce(H.ESTORNO, 0) = :ESTORNO"),
        };
        UPD_MainTable->insertSql().setLines({
            QStringLiteral("INSERT INTO KARDO_FIS.APURACAO_DIFAL_ITEM"),
            QStringLiteral("       (ID_HISTORICO_ICMS, OBSERVACAO, VALOR, ID_APURACAO_DIFAL_ITEM, ID_APURACAO_DIFAL,"),
            QStringLiteral("        CODIGO_AJUSTE)"),
            QStringLiteral("VALUES (:Código, :Observação, :Valor, :ID_APURACAO_DIFAL_ITEM, :ID_APURACAO_DIFAL,"),
            QStringLiteral("        :CODIGO_AJUSTE)"),
        });
        UPD_MainTable->modifySql().setLines({
            QStringLiteral("UPDATE KARDO_FIS.APURACAO_DIFAL_ITEM"),
            QStringLiteral("   SET ID_APURACAO_DIFAL_ITEM = :ID_APURACAO_DIFAL_ITEM,"),
            QStringLiteral("       ID_HISTORICO_ICMS = :Código,"),
            QStringLiteral("       OBSERVACAO = :Observação,"),
            QStringLiteral("       VALOR = :Valor,"),
            QStringLiteral("       CODIGO_AJUSTE = :CODIGO_AJUSTE"),
            QStringLiteral(" WHERE ID_APURACAO_DIFAL_ITEM = :OLD_ID_APURACAO_DIFAL_ITEM"),
        });
        UPD_MainTable->deleteSql().setLines({
            QStringLiteral("DELETE FROM KARDO_FIS.APURACAO_DIFAL_ITEM"),
            QStringLiteral(" WHERE ID_APURACAO_DIFAL_ITEM = :OLD_ID_APURACAO_DIFAL_ITEM"),
        });
        break;
    }
    QStringList linhas{QStringLiteral("SELECT * FROM (")};
    for (const QString& l : consulta) linhas << QStringLiteral("  ") + l;
    linhas << QStringLiteral(") LANCAMENTO") << QString::fromLatin1(kardo::TagWhere)
           << QString::fromLatin1(kardo::TagOrderBy) << QStringLiteral("ORDER BY ") + chave.toLower();
    MainTable->sql().setLines(linhas);
}

// -- The assessment of the entries

bool TF_ApuracaoICMSCadHistorico::ApuracaoAberta(int IdApuracao, int CodigoEmpresa)
{
    Query q(QStringLiteral("Data_Base"));
    q.sql().setLines({
        QStringLiteral("SELECT count(*) AS QTDE"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
        QStringLiteral(" WHERE A.ID_APURACAO_ICMS = :ID_APURACAO_ICMS"),
        QStringLiteral("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        // Closed as the assessment window reads it: either stamp of the close is enough.
        QStringLiteral("   AND (nullif(btrim(A.USUARIO_FECHAMENTO), '') IS NOT NULL"),
        QStringLiteral("        OR A.DATA_FECHAMENTO IS NOT NULL)"),
    });
    q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setValue(IdApuracao);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(CodigoEmpresa);
    q.open();
    return q.fieldByName(QStringLiteral("QTDE")).asInteger() == 0;
}

int TF_ApuracaoICMSCadHistorico::IdApuracaoIcms()
{
    if (especie_ == Especie::ICMS || especie_ == Especie::IPI) return vIdApuracao;
    const QString tabela = especie_ == Especie::ST ? QStringLiteral("APURACAO_ICMS_ST") : QStringLiteral("APURACAO_DIFAL");
    const QString chave = especie_ == Especie::ST ? QStringLiteral("ID_APURACAO_ICMS_ST") : QStringLiteral("ID_APURACAO_DIFAL");
    Query q(QStringLiteral("Data_Base"));
    q.sql().setLines({
        QStringLiteral("SELECT R.ID_APURACAO_ICMS"),
        QStringLiteral("  FROM KARDO_FIS.") + tabela + QStringLiteral(" R"),
        QStringLiteral("  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = R.ID_APURACAO_ICMS"),
        QStringLiteral(" WHERE R.") + chave + QStringLiteral(" = :ID"),
        QStringLiteral("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    });
    q.paramByName(QStringLiteral("ID")).setValue(vIdApuracao);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(vCodigoEmpresa);
    q.open();
    return q.isEmpty() ? 0 : int(q.field(0).asInteger());
}

void TF_ApuracaoICMSCadHistorico::VerificaApuracao()
{
    const int id = IdApuracaoIcms();
    // An ST or DIFAL row of no assessment of the company must not pass for an open one.
    if (id <= 0)
        recusa(QStringLiteral("Apuração do lançamento não encontrada. Por favor verifique!"), ui::MsgType::Warning);
    if (!ApuracaoAberta(id, vCodigoEmpresa))
        recusa(QStringLiteral("Apuração já está fechada."), ui::MsgType::Information);
}

void TF_ApuracaoICMSCadHistorico::FormatoValor(const QString& formato)
{
    const int coluna = dbgrid_Pricipal->columnIndex(QStringLiteral("Valor"));
    if (coluna >= 0 && dbgrid_Pricipal->column(coluna).displayFormat != formato)
        dbgrid_Pricipal->setColumnDisplayFormat(coluna, formato);
    if (editor_) editor_->FormatoValor(formato);
}

bool TF_ApuracaoICMSCadHistorico::CopiaDeParcial()
{
    if (especie_ != Especie::ICMS || !MainTable->active()) return false;
    if (MainTable->isEmpty() && MainTable->state() != Query::State::Insert) return false;
    return !MainTable->fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM_PARCIAL")).isNull();
}

bool TF_ApuracaoICMSCadHistorico::Automatico()
{
    if (!MainTable->active() || MainTable->isEmpty()) return false;
    return MainTable->fieldByName(QStringLiteral("AUTOMATICO")).asInteger() == 1;
}

// -- Handlers

void TF_ApuracaoICMSCadHistorico::FormShow()
{
    TF_EntryGrid5::FormShow();
    AjustaAcoesParcial();
}

void TF_ApuracaoICMSCadHistorico::B_NovoClick()
{
    TF_EntryGrid5::B_NovoClick();
    VerificaApuracao();
    editor_->NovoRegistro(*MainTable);
}

void TF_ApuracaoICMSCadHistorico::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    if (!MainTable->active() || MainTable->isEmpty()) return;
    VerificaApuracao();
    editor_->AlteraRegistro(*MainTable);
    AjustaAcoesParcial();
}

void TF_ApuracaoICMSCadHistorico::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    if (!MainTable->active() || MainTable->isEmpty()) return;
    VerificaApuracao();
    if (Automatico()
        && ui::MessageDlg(QStringLiteral("Este registro foi gerado automaticamente pelo processo de apuração. "
                                         "Confirma a exclusão?"),
                          ui::MsgType::Confirmation, ui::Yes | ui::No)
               != ui::Yes)
        kardo::abortSilently();
    editor_->ExcluiRegistro(*MainTable, true, 0);
}

void TF_ApuracaoICMSCadHistorico::Ativa_Desativa_Botoes()
{
    TF_EntryGrid5::Ativa_Desativa_Botoes();
    if (vParcial != 1 && CopiaDeParcial()) {
        B_Exclui->setEnabled(false);
        Exclui1->setEnabled(false);
    }
}

void TF_ApuracaoICMSCadHistorico::AjustaAcoesParcial()
{
    if (especie_ != Especie::ICMS) return;
    // The buttons keep to the permissions of the screen; a copy is never deleted here.
    Ativa_Desativa_Botoes();
    const bool copia = vParcial != 1 && CopiaDeParcial();
    if (editor_) editor_->HabilitaDados(!copia);
    B_Sair->setEnabled(true);
    if (copia) {
        B_Print->setEnabled(false);
        B_Filtro->setEnabled(false);
        Filtro1->setEnabled(false);
    } else {
        B_Filtro->setEnabled(true);
        Filtro1->setEnabled(true);
    }
}

void TF_ApuracaoICMSCadHistorico::MainTableAfterOpen(Query& DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    FormatoValor(QString::fromLatin1(FormatoExibicao));
}

void TF_ApuracaoICMSCadHistorico::MainTableNewRecord(Query& DataSet)
{
    DataSet.fieldByName(QStringLiteral("AUTOMATICO")).setValue(0);
    switch (especie_) {
    case Especie::ICMS:
        DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM"))
            .setValue(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_APURACAO_ICMS_ITEM")));
        DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).setValue(vIdApuracao);
        DataSet.fieldByName(QStringLiteral("ORIGEM")).setValue(QStringLiteral("M"));
        break;
    case Especie::IPI:
        DataSet.fieldByName(QStringLiteral("ID_APURACAO_IPI_ITEM"))
            .setValue(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_APURACAO_IPI_ITEM")));
        DataSet.fieldByName(QStringLiteral("ID_APURACAO_IPI")).setValue(vIdApuracao);
        break;
    case Especie::ST: {
        DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS_ST_ITEM"))
            .setValue(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_APURACAO_ICMS_ST_ITEM")));
        DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS_ST")).setValue(vIdApuracao);
        // The assessment the ST row belongs to, main or partial.
        const int apuracao = IdApuracaoIcms();
        DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).setValue(apuracao > 0 ? QVariant(apuracao) : QVariant());
        break;
    }
    case Especie::DIFAL:
        DataSet.fieldByName(QStringLiteral("ID_APURACAO_DIFAL_ITEM"))
            .setValue(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_APURACAO_DIFAL_ITEM")));
        DataSet.fieldByName(QStringLiteral("ID_APURACAO_DIFAL")).setValue(vIdApuracao);
        break;
    }
}

void TF_ApuracaoICMSCadHistorico::MainTableBeforePost(Query& DataSet)
{
    TF_ApuracaoICMSInserirCadHistorico* editor = editor_;
    const kardo::db::Field codigo = DataSet.fieldByName(QStringLiteral("Código"));
    if (codigo.isNull())
        recusa(QStringLiteral("Código é obrigatório."), ui::MsgType::Warning, editor ? editor->edt_Codigo : nullptr);

    if (especie_ != Especie::IPI && vazio(DataSet.fieldByName(QStringLiteral("CODIGO_AJUSTE"))))
        recusa(QStringLiteral("O campo Código Ajuste deve ser preenchido!"), ui::MsgType::Warning,
               editor ? editor->edtCodAjuste : nullptr);

    if (especie_ == Especie::ICMS) {
        // A history code occurs at most once among the entries of a partial assessment.
        Query q(QStringLiteral("Data_Base"));
        q.sql().setLines({
            QStringLiteral("SELECT H.DESCRICAO_FUNDAMENTACAO_LEGAL"),
            QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS_ITEM I"),
            QStringLiteral("  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS"),
            QStringLiteral(" WHERE I.ID_APURACAO_ICMS = :ID_APURACAO_ICMS"),
            QStringLiteral("   AND I.ID_HISTORICO_ICMS = :ID_HISTORICO_ICMS"),
            QStringLiteral("   AND I.ID_APURACAO_ICMS_ITEM <> :ID_APURACAO_ICMS_ITEM"),
            QStringLiteral("   AND EXISTS (SELECT 1"),
            QStringLiteral("                 FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R"),
            QStringLiteral("                WHERE R.ID_APURACAO_ICMS_PARCIAL = I.ID_APURACAO_ICMS)"),
        });
        q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setValue(DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).value());
        q.paramByName(QStringLiteral("ID_HISTORICO_ICMS")).setValue(codigo.value());
        q.paramByName(QStringLiteral("ID_APURACAO_ICMS_ITEM"))
            .setValue(DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).value());
        q.open();
        if (!q.isEmpty())
            recusa(QStringLiteral("Já existe uma apuração parcial com esse Código do Histórico!, Código:") + codigo.asString()
                       + QStringLiteral(", Histórico: ") + q.field(0).asString(),
                   ui::MsgType::Warning, editor ? editor->edt_Codigo : nullptr);
    }

    // The code must be one the total admits, or the entry would be filed under another total.
    if (editor && !editor->HistoricoValido(codigo.value()))
        recusa(QStringLiteral("Histórico não cadastrado."), ui::MsgType::Warning, editor->edt_Codigo);

    // The kind of the entry gives its sign; the file admits no negative adjustment.
    const kardo::db::Field valor = DataSet.fieldByName(QStringLiteral("Valor"));
    if (valor.isNull() || kardo::toCents(valor.asFloat()) <= 0)
        recusa(QStringLiteral("O Valor não pode ser zero ou negativo, Por favor, Verifique!"), ui::MsgType::Warning,
               editor ? editor->edt_Valor : nullptr);
}

void TF_ApuracaoICMSCadHistorico::MainTableBeforeDelete(Query& DataSet)
{
    if (especie_ != Especie::ICMS) return;
    // The main assessment's copies of a partial's entry go with it, in the same transaction.
    Query copias(QStringLiteral("Data_Base"));
    copias.sql().setLines({
        QStringLiteral("DELETE FROM KARDO_FIS.APURACAO_ICMS_ITEM"),
        QStringLiteral(" WHERE ID_APURACAO_ICMS_ITEM_PARCIAL = :ID_APURACAO_ICMS_ITEM"),
    });
    copias.paramByName(QStringLiteral("ID_APURACAO_ICMS_ITEM"))
        .setValue(DataSet.fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).value());
    copias.execSql();
}
