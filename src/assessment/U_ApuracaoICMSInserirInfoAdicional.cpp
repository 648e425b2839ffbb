#include "assessment/U_ApuracaoICMSInserirInfoAdicional.h"

#include "assessment/U_ApuracaoICMSInserirCadHistorico.h"
#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/message_box.h"

#include <QFormLayout>
#include <QLabel>

using kardo::db::Query;
namespace ui = kardo::ui;

TF_ApuracaoICMSInserirInfoAdicional* F_ApuracaoICMSInserirInfoAdicional = nullptr;

TF_ApuracaoICMSInserirInfoAdicional::TF_ApuracaoICMSInserirInfoAdicional(TF_ApuracaoICMSInserirCadHistorico* owner)
    : TF_DetailGrid5(owner), lancamento_(owner)
{
    setObjectName(QStringLiteral("F_ApuracaoICMSInserirInfoAdicional"));
    setWindowTitle(QStringLiteral("Detalhes Informações Adicionais"));
    F_ApuracaoICMSInserirInfoAdicional = this;
    ui::DataSource* fonte = owner->DS_Adicional;
    auto* corpo = new QWidget(this);
    auto* f = new QFormLayout(corpo);
    auto edita = [&](const char* nome, const char* campo) {
        auto* e = new ui::DBEdit(corpo);
        e->setObjectName(QLatin1String(nome));
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(campo));
        return e;
    };
    edtDocumentoArrecadacao = edita("edtDocumentoArrecadacao", "DOCUMENTO_ARRECADACAO");
    edtDocumentoArrecadacao->setMaxLength(255);
    edtNumeroProcesso = edita("edtNumeroProcesso", "NUMERO_PROCESSO");
    edtNumeroProcesso->setMaxLength(60);
    cmbOrigemProcesso = new ui::DBComboBox(corpo);
    cmbOrigemProcesso->setObjectName(QStringLiteral("cmbOrigemProcesso"));
    cmbOrigemProcesso->setItems({QStringLiteral("0 - Sefaz"), QStringLiteral("1 - Justiça Federal"),
                                 QStringLiteral("2 - Justiça Estadual"), QStringLiteral("9 - Outros")},
                                {0, 1, 2, 9});
    cmbOrigemProcesso->setDataSource(fonte);
    cmbOrigemProcesso->setDataField(QStringLiteral("ORIGEM_PROCESSO"));
    edtDescricao = edita("edtDescricao", "DESCRICAO");
    edtDescricao->setMaxLength(255);
    edtDescricao->setToolTip(QStringLiteral("Descrição resumida do processo que embasou o lançamento"));
    memoDescricaoComplementar = new ui::DBMemo(corpo);
    memoDescricaoComplementar->setObjectName(QStringLiteral("memoDescricaoComplementar"));
    memoDescricaoComplementar->setDataSource(fonte);
    memoDescricaoComplementar->setDataField(QStringLiteral("DESCRICAO_COMPLEMENTAR"));
    f->addRow(QStringLiteral("Documento Arrecadação"), edtDocumentoArrecadacao);
    f->addRow(QStringLiteral("Número Processo"), edtNumeroProcesso);
    f->addRow(QStringLiteral("Origem Processo"), cmbOrigemProcesso);
    f->addRow(QStringLiteral("Descrição"), edtDescricao);
    f->addRow(QStringLiteral("Descrição Complementar"), memoDescricaoComplementar);
    bodyLayout()->addWidget(corpo, 1);
    FirstTabField = edtDocumentoArrecadacao;
    resize(560, 300);
}

TF_ApuracaoICMSInserirInfoAdicional::~TF_ApuracaoICMSInserirInfoAdicional()
{
    if (F_ApuracaoICMSInserirInfoAdicional == this) F_ApuracaoICMSInserirInfoAdicional = nullptr;
}

void TF_ApuracaoICMSInserirInfoAdicional::Novo()
{
    TF_DetailGrid5::Novo();
    Query* lancamento = lancamento_->MainTable;
    MainTable->fieldByName(QStringLiteral("ID_HIST_ICMS_ADICIONAIS"))
        .setValue(qint64(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_HIST_ICMS_INF_ADICIONAL"))));
    MainTable->fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM"))
        .setValue(lancamento->fieldByName(QStringLiteral("ID_APURACAO_ICMS_ITEM")).value());
    MainTable->fieldByName(QStringLiteral("ORIGEM_PROCESSO")).setValue(0);
}

void TF_ApuracaoICMSInserirInfoAdicional::B_GravaClick()
{
    ExecutaOnExit();
    auto texto = [this](const char* campo) { return MainTable->fieldByName(QLatin1String(campo)).asString().trimmed(); };
    if (texto("DOCUMENTO_ARRECADACAO").isEmpty() && texto("NUMERO_PROCESSO").isEmpty()) {
        ui::MessageDlg(QStringLiteral("É obrigatório preencher o Documento Arrecadação ou o Número do Processo. Por Favor, "
                                      "Verifique!"),
                       ui::MsgType::Warning, ui::Ok);
        kardo::abortSilently();
    }
    if (!texto("NUMERO_PROCESSO").isEmpty() && texto("DESCRICAO").isEmpty()) {
        ui::MessageDlg(QStringLiteral("É obrigatório informar uma descrição!"), ui::MsgType::Warning, ui::Ok);
        edtDescricao->setFocus();
        kardo::abortSilently();
    }
    lancamento_->GravaLancamento();
    TF_DetailGrid5::B_GravaClick();
}
