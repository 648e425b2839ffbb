#include "assessment/U_ApuracaoICMSInserirDocumentos.h"

#include "assessment/U_ApuracaoICMSInserirCadHistorico.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/money.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using kardo::db::Query;
namespace ui = kardo::ui;

TF_ApuracaoICMSInserirDocumentos* F_ApuracaoICMSInserirDocumentos = nullptr;

namespace {

bool editando(const Query* q) { return q && (q->state() == Query::State::Edit || q->state() == Query::State::Insert); }

bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

ui::SpeedButton* botao(QWidget* pai, const char* nome, const QString& legenda)
{
    auto* b = new ui::SpeedButton(QLatin1String(nome), legenda, QString(), pai);
    b->setAutoRaise(false);
    b->setMinimumHeight(24);
    return b;
}

void habilitaCampo(QWidget* w, bool on)
{
    w->setEnabled(on);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    w->setPalette(p);
}

// A material that may be an item of the document: not blocked and not one of its other items.
bool materialValido(const QVariant& material, int documento, const QVariant& item)
{
    Query q(QStringLiteral("Data_Base"));
    q.sql().setLines({
        QStringLiteral("SELECT 1"),
        QStringLiteral("  FROM KARDO_MAT.MATERIAL M"),
        QStringLiteral(" WHERE M.CODIGO_MATERIAL = CAST(:CODIGO_MATERIAL AS integer)"),
        QStringLiteral("   AND coalesce(M.SITUACAO, ' ') <> 'B'"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.HISTORICO_ICMS_DOC_ITENS I"),
        QStringLiteral("                    WHERE I.ID_HISTORICO_ICMS_DOC = CAST(:DOCUMENTO AS integer)"),
        QStringLiteral("                      AND I.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
        QStringLiteral("                      AND I.ID_DOC_ITEM <> coalesce(CAST(:ITEM AS integer), -1))"),
    });
    q.paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(material);
    q.paramByName(QStringLiteral("DOCUMENTO")).setAsInteger(documento);
    q.paramByName(QStringLiteral("ITEM")).setValue(item);
    q.open();
    return !q.isEmpty();
}

}  // namespace

TF_ApuracaoICMSInserirDocumentos::TF_ApuracaoICMSInserirDocumentos(TF_ApuracaoICMSInserirCadHistorico* owner)
    : TF_DetailGrid5(owner), lancamento_(owner)
{
    setObjectName(QStringLiteral("F_ApuracaoICMSInserirDocumentos"));
    setWindowTitle(QStringLiteral("Detalhes Documentos"));
    F_ApuracaoICMSInserirDocumentos = this;
    ui::DataSource* fonte = owner->DS_Documentos;

    auto* dados = new QWidget(this);
    auto* g = new QGridLayout(dados);
    auto edita = [&](const char* nome, const char* campo, int largura, int maximo = 0) {
        auto* e = new ui::DBEdit(dados);
        e->setObjectName(QLatin1String(nome));
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(campo));
        if (largura) e->setFixedWidth(largura);
        if (maximo) e->setMaxLength(maximo);
        return e;
    };
    rgTipo = new ui::DBRadioGroup(dados);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    rgTipo->setTitle(QStringLiteral("Tipo"));
    rgTipo->setItems({QStringLiteral("Entrada"), QStringLiteral("Saída")}, {QStringLiteral("E"), QStringLiteral("S")});
    rgTipo->setDataSource(fonte);
    rgTipo->setDataField(QStringLiteral("TIPO"));
    edtNumeroDocumento = edita("edtNumeroDocumento", "NUMERO_DOCUMENTO", 100, 9);
    edtSerie = edita("edtSerie", "SERIE", 50, 4);
    edtSubSerie = edita("edtSubSerie", "SUBSERIE", 40, 3);
    dtpEmissao = new ui::DBDateEdit(dados);
    dtpEmissao->setObjectName(QStringLiteral("dtpEmissao"));
    dtpEmissao->setDataSource(fonte);
    dtpEmissao->setDataField(QStringLiteral("EMISSAO"));
    dtpEmissao->setFixedWidth(110);
    lblEmitente = new QLabel(QStringLiteral("Emitente"), dados);
    lblEmitente->setObjectName(QStringLiteral("lblEmitente"));
    edtEmitente = edita("edtEmitente", "ID_ENTIDADE_EMITENTE", 80);
    B_Emitente = botao(dados, "B_Emitente", QStringLiteral("..."));
    lblNomeEmitente = new QLabel(dados);
    lblNomeEmitente->setObjectName(QStringLiteral("lblNomeEmitente"));
    edtModelo = edita("edtModelo", "MODELO", 80);
    B_Modelo = botao(dados, "B_Modelo", QStringLiteral("..."));
    lblDescricaoModelo = new QLabel(dados);
    lblDescricaoModelo->setObjectName(QStringLiteral("lblDescricaoModelo"));
    edtChaveAcesso = edita("edtChaveAcesso", "CHAVE_ACESSO", 330, 44);

    g->addWidget(rgTipo, 0, 0, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Número"), dados), 0, 1);
    g->addWidget(edtNumeroDocumento, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Série"), dados), 0, 3);
    g->addWidget(edtSerie, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Subsérie"), dados), 0, 5);
    g->addWidget(edtSubSerie, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("Emissão"), dados), 1, 1);
    g->addWidget(dtpEmissao, 1, 2);
    g->addWidget(lblEmitente, 2, 0);
    auto* emitente = new QHBoxLayout;
    emitente->addWidget(edtEmitente);
    emitente->addWidget(B_Emitente);
    emitente->addWidget(lblNomeEmitente, 1);
    g->addLayout(emitente, 2, 1, 1, 7);
    g->addWidget(new QLabel(QStringLiteral("Modelo"), dados), 3, 0);
    auto* modelo = new QHBoxLayout;
    modelo->addWidget(edtModelo);
    modelo->addWidget(B_Modelo);
    modelo->addWidget(lblDescricaoModelo, 1);
    g->addLayout(modelo, 3, 1, 1, 7);
    g->addWidget(new QLabel(QStringLiteral("Chave de Acesso"), dados), 4, 0);
    g->addWidget(edtChaveAcesso, 4, 1, 1, 7);
    g->setColumnStretch(7, 1);
    bodyLayout()->addWidget(dados);

    Q_Itens = new Query(QStringLiteral("Data_Base"), this);
    Q_Itens->setObjectName(QStringLiteral("Q_Itens"));
    Q_Itens->sql().setLines({
        QStringLiteral("SELECT I.ID_DOC_ITEM, I.ID_HISTORICO_ICMS_DOC, I.CODIGO_MATERIAL, M.NOME AS NOME_MATERIAL,"),
        QStringLiteral("       I.VALOR_AJUSTE"),
        QStringLiteral("  FROM KARDO_FIS.HISTORICO_ICMS_DOC_ITENS I"),
        QStringLiteral("  LEFT JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"),
        QStringLiteral(" WHERE I.ID_HISTORICO_ICMS_DOC = CAST(:ID_HISTORICO_ICMS_DOC AS integer)"),
        QStringLiteral(" ORDER BY I.ID_DOC_ITEM"),
    });
    Q_Itens->setCachedUpdates(true);
    UPD_Itens = new kardo::db::UpdateSql(QStringLiteral("Data_Base"));
    UPD_Itens->insertSql().setText(QStringLiteral(
        "INSERT INTO KARDO_FIS.HISTORICO_ICMS_DOC_ITENS (ID_DOC_ITEM, ID_HISTORICO_ICMS_DOC, CODIGO_MATERIAL)"
        " VALUES (:ID_DOC_ITEM, :ID_HISTORICO_ICMS_DOC, :CODIGO_MATERIAL)"));
    UPD_Itens->modifySql().setText(QStringLiteral(
        "UPDATE KARDO_FIS.HISTORICO_ICMS_DOC_ITENS SET CODIGO_MATERIAL = :CODIGO_MATERIAL, VALOR_AJUSTE = :VALOR_AJUSTE"
        " WHERE ID_DOC_ITEM = :OLD_ID_DOC_ITEM"));
    UPD_Itens->deleteSql().setText(QStringLiteral("DELETE FROM KARDO_FIS.HISTORICO_ICMS_DOC_ITENS WHERE ID_DOC_ITEM = :OLD_ID_DOC_ITEM"));
    Q_Itens->setUpdateObject(UPD_Itens);
    DS_Itens = new ui::DataSource(Q_Itens, this);
    CXG_Itens = new ui::DataGrid(this);
    CXG_Itens->setObjectName(QStringLiteral("CXG_Itens"));
    CXG_Itens->setDataSource(DS_Itens);
    CXG_Itens->addColumn(QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("Código Material"), 110);
    const int descricao = CXG_Itens->addColumn(QStringLiteral("NOME_MATERIAL"), QStringLiteral("Descrição"), 280);
    CXG_Itens->setColumnReadOnly(descricao, true);
    const int valor = CXG_Itens->addColumn(QStringLiteral("VALOR_AJUSTE"), QStringLiteral("Valor Ajuste"), 110, {},
                                           QStringLiteral("##0.00"));
    CXG_Itens->setFooterSummary(valor, ui::SummaryKind::Sum, QStringLiteral("##0.00"));
    CXG_Itens->setFooterVisible(true);
    bodyLayout()->addWidget(CXG_Itens, 1);
    B_Add = botao(this, "B_Add", QStringLiteral("&Adiciona"));
    B_Remove = botao(this, "B_Remove", QStringLiteral("&Remove"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(B_Add);
    botoes->addWidget(B_Remove);
    botoes->addStretch();
    bodyLayout()->addLayout(botoes);

    for (QAbstractButton* b : rgTipo->buttons())
        connect(b, &QAbstractButton::clicked, this, ui::guarded([this](bool) { rgTipoClick(); }));
    connect(B_Emitente, &QAbstractButton::clicked, this, ui::guarded([this](bool) { B_EmitenteClick(); }));
    connect(B_Modelo, &QAbstractButton::clicked, this, ui::guarded([this](bool) { B_ModeloClick(); }));
    connect(B_Add, &QAbstractButton::clicked, this, ui::guarded([this](bool) { B_AddClick(); }));
    connect(B_Remove, &QAbstractButton::clicked, this, ui::guarded([this](bool) { B_RemoveClick(); }));
    setOnExit(edtEmitente, [this](QWidget*) { edtEmitenteExit(); });
    setOnExit(edtModelo, [this](QWidget*) { edtModeloExit(); });
    connect(Q_Itens, &Query::dataChanged, this, [this] {
        const int campo = Q_Itens->changingField();
        if (campo >= 0 && !mudando_) ui::guard([&] { Q_ItensChange(campo); });
    });
    FirstTabField = edtNumeroDocumento;
    resize(640, 520);
}

TF_ApuracaoICMSInserirDocumentos::~TF_ApuracaoICMSInserirDocumentos()
{
    Q_Itens->setUpdateObject(nullptr);
    delete UPD_Itens;
    if (F_ApuracaoICMSInserirDocumentos == this) F_ApuracaoICMSInserirDocumentos = nullptr;
}

int TF_ApuracaoICMSInserirDocumentos::idDocumento() const
{
    return int(MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ICMS_DOC")).asInteger());
}

void TF_ApuracaoICMSInserirDocumentos::Novo()
{
    TF_DetailGrid5::Novo();
    MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ICMS_DOC"))
        .setValue(qint64(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_HIST_ICMS_DOCS"))));
    MainTable->fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM"))
        .setValue(lancamento_->MainTable->fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).value());
    MainTable->fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("E"));
    MainTable->fieldByName(QStringLiteral("EMISSAO")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void TF_ApuracaoICMSInserirDocumentos::FormShow()
{
    TF_DetailGrid5::FormShow();
    LeItens();
    rgTipoClick();
    const QVariant entidade = MainTable->fieldByName(QStringLiteral("ID_ENTIDADE_EMITENTE")).value();
    lblNomeEmitente->setText(nulo(entidade) ? QString() : MainTable->fieldByName(QStringLiteral("NOME")).asString());
    lblDescricaoModelo->setText(MainTable->fieldByName(QStringLiteral("DESCRICAO_MODELO")).asString());
    HabilitaChaveAcesso(MainTable->fieldByName(QStringLiteral("ELETRONICO")).asInteger() == 1);
}

void TF_ApuracaoICMSInserirDocumentos::LeItens()
{
    Q_Itens->close();
    Q_Itens->paramByName(QStringLiteral("ID_HISTORICO_ICMS_DOC")).setAsInteger(idDocumento());
    Q_Itens->open();
}

qint64 TF_ApuracaoICMSInserirDocumentos::SomaItens() const
{
    qint64 soma = 0;
    const int c = Q_Itens->fieldByName(QStringLiteral("VALOR_AJUSTE")).index();
    for (int i = 0; i < Q_Itens->recordCount(); ++i) soma += kardo::toCents(Q_Itens->valueAt(i, c));
    return soma;
}

void TF_ApuracaoICMSInserirDocumentos::HabilitaChaveAcesso(bool eletronico) { habilitaCampo(edtChaveAcesso, eletronico); }

void TF_ApuracaoICMSInserirDocumentos::rgTipoClick()
{
    const bool saida = MainTable && MainTable->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("S");
    lblEmitente->setText(saida ? QStringLiteral("Destinatário") : QStringLiteral("Emitente"));
}

void TF_ApuracaoICMSInserirDocumentos::B_EmitenteClick()
{
    const bool saida = MainTable->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("S");
    const QString sql = saida ? QStringLiteral("SELECT C.CODIGO_CLIENTE AS \"Código\", C.RAZAO_SOCIAL AS \"Razão Social\",\n"
                                              "       C.UF AS \"UF\", C.ID_ENTIDADE AS \"Cód. Entidade\"\n"
                                              "  FROM KARDO_FIN.CLIENTE C\n"
                                              " WHERE C.SITUACAO = 'A'")
                              : QStringLiteral("SELECT F.CODIGO_FORNECEDOR AS \"Código\", F.RAZAO_SOCIAL AS \"Razão Social\",\n"
                                              "       F.UF AS \"UF\", F.ID_ENTIDADE AS \"Cód. Entidade\"\n"
                                              "  FROM KARDO_MAT.FORNECEDOR F\n"
                                              " WHERE F.SITUACAO = 'A'");
    const QVariant entidade = kardo::F_PesquisaGlobal5->Open(sql, 4, 2, 1, kardo::pgWordSearch, QString());
    if (nulo(entidade)) return;
    if (!editando(MainTable)) MainTable->edit();
    MainTable->fieldByName(QStringLiteral("ID_ENTIDADE_EMITENTE")).setValue(entidade);
    edtEmitenteExit();
}

void TF_ApuracaoICMSInserirDocumentos::edtEmitenteExit()
{
    const QVariant entidade = MainTable->fieldByName(QStringLiteral("ID_ENTIDADE_EMITENTE")).value();
    if (edtEmitente->text().trimmed().isEmpty() || nulo(entidade)) {
        lblNomeEmitente->clear();
        return;
    }
    const QVariant nome = kardo::BuscaValor(QStringLiteral("KARDO_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                            QStringLiteral("ID_ENTIDADE"), entidade);
    if (nulo(nome)) {
        ui::MessageDlg(QStringLiteral("Emitente/Destinatário não encontrado, Por Favor, Verifique!"), ui::MsgType::Warning,
                       ui::Ok);
        edtEmitente->setFocus();
        MainTable->fieldByName(QStringLiteral("ID_ENTIDADE_EMITENTE")).clear();
        lblNomeEmitente->clear();
        kardo::abortSilently();
    }
    lblNomeEmitente->setText(nome.toString());
}

void TF_ApuracaoICMSInserirDocumentos::B_ModeloClick()
{
    const QVariant modelo = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT M.ID_MODELO_DOCUMENTO_EFD AS \"Id.\", M.CODIGO AS \"Código\", M.DESCRICAO AS \"Descrição\"\n"
                       "  FROM KARDO_FIS.MODELO_DOCUMENTO_EFD M"),
        1, 3, 1, kardo::pgWordSearch, QString());
    if (nulo(modelo)) return;
    if (!editando(MainTable)) MainTable->edit();
    MainTable->fieldByName(QStringLiteral("MODELO")).setValue(modelo);
    edtModeloExit();
}

void TF_ApuracaoICMSInserirDocumentos::edtModeloExit()
{
    const QVariant modelo = MainTable->fieldByName(QStringLiteral("MODELO")).value();
    if (edtModelo->text().trimmed().isEmpty() || nulo(modelo)) {
        lblDescricaoModelo->clear();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.sql().setLines({
        QStringLiteral("SELECT M.DESCRICAO, M.ELETRONICO FROM KARDO_FIS.MODELO_DOCUMENTO_EFD M"),
        QStringLiteral(" WHERE M.ID_MODELO_DOCUMENTO_EFD = CAST(:ID AS integer)"),
    });
    q.paramByName(QStringLiteral("ID")).setValue(modelo);
    q.open();
    if (q.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Modelo de Documento não encontrado. Por Favor, Verifique!"), ui::MsgType::Warning,
                       ui::Ok);
        edtModelo->setFocus();
        MainTable->fieldByName(QStringLiteral("MODELO")).clear();
        lblDescricaoModelo->clear();
        return;
    }
    lblDescricaoModelo->setText(q.fieldByName(QStringLiteral("DESCRICAO")).asString());
    HabilitaChaveAcesso(q.fieldByName(QStringLiteral("ELETRONICO")).asInteger() == 1);
}

// The document, when it is being inserted or edited, is written and put back in edit.
void TF_ApuracaoICMSInserirDocumentos::gravaDocumento()
{
    if (!editando(MainTable)) return;
    ExecutaOnExit();
    ValidaDocumento();
    lancamento_->GravaLancamento();
    TF_DetailGrid5::Grava();
    MainTable->edit();
}

void TF_ApuracaoICMSInserirDocumentos::gravaItem()
{
    kardo::ExecutaNaTransacao(Q_Itens->database(), [&] {
        if (editando(Q_Itens)) Q_Itens->post();
        Q_Itens->applyUpdates();
    });
    Q_Itens->commitUpdates();
}

void TF_ApuracaoICMSInserirDocumentos::B_AddClick()
{
    const QVariant material = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT M.CODIGO_MATERIAL AS \"Código\", M.NOME AS \"Nome\"\n"
                       "  FROM KARDO_MAT.MATERIAL M\n"
                       " WHERE coalesce(M.SITUACAO, ' ') <> 'B'\n"
                       "   AND M.CODIGO_MATERIAL NOT IN (SELECT I.CODIGO_MATERIAL FROM KARDO_FIS.HISTORICO_ICMS_DOC_ITENS I\n"
                       "                                  WHERE I.ID_HISTORICO_ICMS_DOC = ")
            + QString::number(idDocumento()) + QStringLiteral(")"),
        1, 2, 1, kardo::pgWordSearch, QString());
    if (nulo(material)) return;
    gravaDocumento();
    mudando_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{mudando_};
    Q_Itens->append();
    Q_Itens->fieldByName(QStringLiteral("ID_DOC_ITEM"))
        .setValue(qint64(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_HIST_ICMS_DOC_ITENS"))));
    Q_Itens->fieldByName(QStringLiteral("ID_HISTORICO_ICMS_DOC")).setValue(idDocumento());
    Q_Itens->fieldByName(QStringLiteral("CODIGO_MATERIAL")).setValue(material);
    try {
        gravaItem();
    } catch (...) {
        Q_Itens->cancelUpdates();
        throw;
    }
    LeItens();
}

void TF_ApuracaoICMSInserirDocumentos::Q_ItensChange(int campo)
{
    const QString nome = Q_Itens->field(campo).fieldName().toUpper();
    if (nome != QLatin1String("CODIGO_MATERIAL") && nome != QLatin1String("VALOR_AJUSTE")) return;
    mudando_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{mudando_};
    const kardo::db::Field f = Q_Itens->fieldByName(nome);
    const QVariant novo = f.value();
    auto recusa = [&](const QString& texto, ui::MsgType tipo) {
        ui::MessageDlg(texto, tipo, ui::Ok);
        f.setValue(f.oldValue());
        kardo::abortSilently();
    };
    if (nome == QLatin1String("CODIGO_MATERIAL")) {
        if (nulo(novo)) return;
        if (!materialValido(novo, idDocumento(), Q_Itens->fieldByName(QStringLiteral("ID_DOC_ITEM")).value()))
            recusa(QStringLiteral("Material não cadastrado ou já existe no Documento Histórico de ICMS"), ui::MsgType::Warning);
        gravaItem();
        LeItens();
        return;
    }
    if (nulo(novo) || kardo::toCents(novo) <= 0)
        recusa(QStringLiteral("O Valor não pode ser zero ou negativo, Por favor, Verifique!"), ui::MsgType::Warning);
    Q_Itens->post();
    const qint64 soma = SomaItens();
    const qint64 valorAjuste = kardo::toCents(lancamento_->MainTable->fieldByName(QStringLiteral("Valor")).value());
    if (soma <= valorAjuste) {
        gravaItem();
        return;
    }
    ui::MessageDlg(QStringLiteral("A Soma dos Itens (R$") + kardo::formatValue(kardo::fromCents(soma))
                       + QStringLiteral(") Não pode ser maior do que o Valor do Ajuste (R$")
                       + kardo::formatValue(kardo::fromCents(valorAjuste)) + QStringLiteral(")"),
                   ui::MsgType::Error, ui::Ok);
    Q_Itens->edit();
    Q_Itens->fieldByName(QStringLiteral("VALOR_AJUSTE")).clear();
    Q_Itens->post();
    CXG_Itens->setFocusedColumn(CXG_Itens->columnIndex(QStringLiteral("CODIGO_MATERIAL")));
    kardo::abortSilently();
}

void TF_ApuracaoICMSInserirDocumentos::B_RemoveClick()
{
    if (!Q_Itens->active() || Q_Itens->isEmpty()) return;
    if (ui::MessageDlg(QStringLiteral("Tem Certeza que deseja excluir esse Material?"), ui::MsgType::Confirmation,
                       ui::Yes | ui::No)
        != ui::Yes)
        return;
    if (editando(Q_Itens)) Q_Itens->cancel();
    kardo::ExecutaNaTransacao(
        Q_Itens->database(),
        [&] {
            Q_Itens->remove();
            Q_Itens->applyUpdates();
        },
        [&] { Q_Itens->cancelUpdates(); });
    Q_Itens->commitUpdates();
    LeItens();
}

bool TF_ApuracaoICMSInserirDocumentos::ValidaValoresItens()
{
    if (editando(Q_Itens)) Q_Itens->post();
    const int c = Q_Itens->fieldByName(QStringLiteral("VALOR_AJUSTE")).index();
    for (int i = 0; i < Q_Itens->recordCount(); ++i)
        if (nulo(Q_Itens->valueAt(i, c))) {
            ui::MessageDlg(QStringLiteral("Existem itens sem Valor de Ajuste. Por Favor, Verifique!"), ui::MsgType::Error,
                           ui::Ok);
            return false;
        }
    return true;
}

void TF_ApuracaoICMSInserirDocumentos::ValidaDocumento()
{
    const kardo::db::Field numero = MainTable->fieldByName(QStringLiteral("NUMERO_DOCUMENTO"));
    auto aviso = [](const QString& texto) {
        ui::MessageDlg(texto, ui::MsgType::Warning, ui::Ok);
        kardo::abortSilently();
    };
    if (numero.isNull() || numero.asInteger() <= 0)
        aviso(QStringLiteral("O Número do Documento é obrigatório e/ou não pode ser zero."));
    if (MainTable->fieldByName(QStringLiteral("MODELO")).isNull())
        aviso(QStringLiteral("Atenção. É obrigatório informar o Modelo do documento. Por Favor, Verifique!"));
    if (MainTable->fieldByName(QStringLiteral("ID_ENTIDADE_EMITENTE")).isNull())
        aviso(QStringLiteral("É obrigatorio informar o Emitente/Destinatário. Por Favor, Verifique!"));
    if (MainTable->fieldByName(QStringLiteral("EMISSAO")).isNull())
        aviso(QStringLiteral("É obrigatório informar a Data de Emissão. Por Favor, Verifique!"));
}

void TF_ApuracaoICMSInserirDocumentos::B_GravaClick()
{
    if (!ValidaValoresItens()) kardo::abortSilently();
    ExecutaOnExit();
    ValidaDocumento();
    lancamento_->GravaLancamento();
    TF_DetailGrid5::B_GravaClick();
}

void TF_ApuracaoICMSInserirDocumentos::B_SairClick()
{
    if (!ValidaValoresItens()) kardo::abortSilently();
    TF_DetailGrid5::B_SairClick();
}
