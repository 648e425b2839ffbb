/*
 * Edits one annex III row of the DIEF: a revenue code, the amount due and the reimbursement
 * deducted from it. The fields are bound through one data source to the row in MainTable, so the
 * handlers read and write that row and keep no copy of their own. A code, typed or picked in the
 * search, goes through ValidaReceita, which fills in the revenue's id and description. Leaving
 * either amount recalculates the total. A refusal shows a message and aborts the current action,
 * so nothing after it runs.
 */
#include "returns/dief/U_ExportarDIEFDetImpostosDevidos.h"

#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/db/query.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QGridLayout>
#include <QLabel>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

// Builds an edit bound to one column of the row. The read-only ones show values the user doesn't
// type here, such as the description copied by ValidaReceita and the total set by TotalDaLinha.
ui::DBEdit* campo(const char* nome, const char* coluna, ui::DataSource* fonte, bool somenteLeitura, QWidget* pai)
{
    auto* e = new ui::DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDataSource(fonte);
    e->setDataField(QLatin1String(coluna));
    e->setReadOnly(somenteLeitura);
    return e;
}

// Never returns: callers rely on the abort to skip the rest of their work, so they need no return
// after it. Focus moves only to a visible field, and only once the message has been shown.
[[noreturn]] void recusa(const QString& texto, QWidget* foco)
{
    ui::MessageDlg(texto, ui::MsgType::Information, ui::Ok);
    if (foco->isVisible()) foco->setFocus();
    kardo::abortSilently();
}

// Null, blank and non-numeric values all become 0, so 0 stands for "no code" in comparisons.
qint64 codigoDe(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty() ? 0 : v.toLongLong(); }

}  // namespace

TF_ExportarDIEFDetImpostosDevidos::TF_ExportarDIEFDetImpostosDevidos(QWidget* owner) : TF_DetailGrid5(owner)
{
    setObjectName(QStringLiteral("F_ExportarDIEFDetImpostosDevidos"));
    setWindowTitle(QStringLiteral("Detalhes Impostos Devidos no Mês Referência"));
    fonte_ = new ui::DataSource(this);
    fonte_->setAutoEdit(true);

    auto* dados = new QWidget(this);
    auto* g = new QGridLayout(dados);
    cxdbReferencia = campo("cxdbReferencia", "REFERENCIA", fonte_, true, dados);
    dbeReceita = campo("dbeReceita", "CODIGO", fonte_, false, dados);
    btnBuscaReceita = new ui::SpeedButton(QStringLiteral("btnBuscaReceita"), QStringLiteral("..."),
                                          QStringLiteral("Pesquisar receita"), dados);
    dbtReceita = campo("dbtReceita", "DESCRICAO", fonte_, true, dados);
    dbeValor = campo("dbeValor", "VALOR", fonte_, false, dados);
    dbeRessarcimento = campo("dbeRessarcimento", "RESSARCIMENTO", fonte_, false, dados);
    cxDBLabel1 = campo("cxDBLabel1", "VALOR_TOTAL", fonte_, true, dados);
    g->addWidget(new QLabel(QStringLiteral("Referência"), dados), 0, 0);
    g->addWidget(cxdbReferencia, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Receita"), dados), 1, 0);
    g->addWidget(dbeReceita, 1, 1);
    g->addWidget(btnBuscaReceita, 1, 2);
    g->addWidget(dbtReceita, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Valor"), dados), 2, 0);
    g->addWidget(dbeValor, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Ressarcimento"), dados), 3, 0);
    g->addWidget(dbeRessarcimento, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Total"), dados), 4, 0);
    g->addWidget(cxDBLabel1, 4, 1);
    g->setColumnStretch(3, 1);
    bodyLayout()->addWidget(dados);
    bodyLayout()->addStretch(1);

    connect(btnBuscaReceita, &QToolButton::clicked, this, ui::guarded([this](bool) { btnBuscaReceitaClick(); }));
    // The checks run on leaving a field, not on each keystroke, so a half-typed code or amount is
    // not refused.
    setOnExit(dbeReceita, [this](QWidget*) { dbeReceitaExit(); });
    setOnExit(dbeValor, [this](QWidget*) { CalculaTotal(); });
    setOnExit(dbeRessarcimento, [this](QWidget*) { CalculaTotal(); });
    FirstTabField = dbeReceita;
    siLang_F_DetailGrid5->translate();
    resize(560, 240);
}

void TF_ExportarDIEFDetImpostosDevidos::FormShow()
{
    // The constructor leaves the source without a data set; MainTable is attached here, before the
    // inherited FormShow runs.
    fonte_->setDataSet(MainTable);
    TF_DetailGrid5::FormShow();
}

void TF_ExportarDIEFDetImpostosDevidos::btnBuscaReceitaClick()
{
    const QVariant codigo = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT CODIGO AS \"Código\", DESCRICAO AS \"Descrição\" FROM KARDO_FIS.DIEF_OUTRAS_OBRIGACOES"
                       " WHERE 1 = 1"),
        1, 2, 3, kardo::pgWordSearch, {});
    if (!MainTable) return;
    // A row that is only being browsed must enter edit state before its code can be set; one
    // already in insert or edit is left as it is.
    if (MainTable->state() == Query::State::Browse) MainTable->edit();
    MainTable->fieldByName(QStringLiteral("CODIGO")).setValue(codigo);
    // Setting the field from code doesn't pass through the exit handler, so the picked code is
    // validated here.
    if (!codigo.isNull()) ValidaReceita();
}

// An emptied code clears the whole revenue. Otherwise the lookup runs only when needed: on a
// stored row with code 5 and its id filled, leaving the field with 5 does nothing, while typing 7
// calls ValidaReceita.
void TF_ExportarDIEFDetImpostosDevidos::dbeReceitaExit()
{
    if (!MainTable) return;
    const kardo::db::Field codigo = MainTable->fieldByName(QStringLiteral("CODIGO"));
    if (dbeReceita->text().trimmed().isEmpty()) {
        // The three columns describe one revenue and are cleared together, so no id or description
        // outlives its code. Columns already null are not touched.
        for (const char* c : {"ID_DIEF_OUTRAS_OBRIGACOES", "CODIGO", "DESCRICAO"})
            if (!MainTable->fieldByName(QLatin1String(c)).isNull()) MainTable->fieldByName(QLatin1String(c)).clear();
        return;
    }
    // An inserted row has no stored code to compare with, so 0 is used and any non-zero code
    // counts as changed.
    const qint64 anterior = MainTable->state() == Query::State::Insert ? 0 : codigoDe(codigo.oldValue());
    // A code typed but not taken by the revenue yet counts as changed.
    const bool tomado = codigoDe(codigo.value()) == anterior
                        && !MainTable->fieldByName(QStringLiteral("ID_DIEF_OUTRAS_OBRIGACOES")).isNull();
    if (!tomado) ValidaReceita();
}

// Checks the code in two steps, then copies the revenue into the row. Both refusals abort before
// the copy, so the id and description change only for a code that exists and is free in this
// assessment.
void TF_ExportarDIEFDetImpostosDevidos::ValidaReceita()
{
    const QVariant codigo = MainTable->fieldByName(QStringLiteral("CODIGO")).value();
    // A revenue may appear once per assessment. The row's own id is excluded, or a stored row
    // would be refused as a duplicate of itself.
    Query usado;
    usado.setSql(QStringLiteral(
        "SELECT 1 FROM KARDO_FIS.DIEF_ANEXO_III X"
        "  JOIN KARDO_FIS.DIEF_OUTRAS_OBRIGACOES O ON O.ID_DIEF_OUTRAS_OBRIGACOES = X.ID_DIEF_OUTRAS_OBRIGACOES"
        " WHERE O.CODIGO = CAST(:codigo AS integer) AND X.ID_APURACAO_ICMS = CAST(:id_apuracao AS integer)"
        "   AND X.ID_DIEF_ANEXO_III <> CAST(:id_dief_anexo_iii AS integer)"));
    usado.paramByName(QStringLiteral("codigo")).setValue(codigo);
    usado.paramByName(QStringLiteral("id_apuracao")).setValue(MainTable->fieldByName(QStringLiteral("ID_APURACAO_ICMS")).value());
    usado.paramByName(QStringLiteral("id_dief_anexo_iii"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_DIEF_ANEXO_III")).value());
    usado.open();
    if (!usado.isEmpty()) recusa(QStringLiteral("Código da Receita, já informado no Anexo III !"), dbeReceita);

    Query receita;
    receita.setSql(QStringLiteral("SELECT ID_DIEF_OUTRAS_OBRIGACOES, CODIGO, DESCRICAO FROM KARDO_FIS.DIEF_OUTRAS_OBRIGACOES"
                                  " WHERE CODIGO = CAST(:codigo AS integer)"));
    receita.paramByName(QStringLiteral("codigo")).setValue(codigo);
    receita.open();
    if (receita.isEmpty()) recusa(QStringLiteral("Código da Receita não encontrado. Por favor, verifique!"), dbeReceita);
    // The id is what links the annex row to the revenue, as the join above shows, so it must be
    // set along with the code and description.
    for (const char* c : {"ID_DIEF_OUTRAS_OBRIGACOES", "CODIGO", "DESCRICAO"})
        MainTable->fieldByName(QLatin1String(c)).setValue(receita.fieldByName(QLatin1String(c)).value());
}

const QString TF_ExportarDIEFDetImpostosDevidos::TotalNegativo =
    QStringLiteral("O Ressarcimento/Compensação não pode ser maior que o Valor ICMS no Anexo III !");

// A row in browse state is skipped, since its total would be written to a row not being edited.
void TF_ExportarDIEFDetImpostosDevidos::CalculaTotal()
{
    if (MainTable && MainTable->state() != Query::State::Browse && !TotalDaLinha(*MainTable))
        recusa(TotalNegativo, dbeRessarcimento);
}

// Returns false when the reimbursement exceeds the value, leaving VALOR_TOTAL as it was; the
// caller decides how to report it. Equal amounts are accepted and give a total of zero.
bool TF_ExportarDIEFDetImpostosDevidos::TotalDaLinha(Query& linha)
{
    // Subtracting whole cents avoids rounding errors: 150.00 less 30.50 is 15000 - 3050 = 11950,
    // stored as 119.50. With 100.00 and 100.01 the result is -1 and the row is refused.
    const qint64 total = kardo::toCents(linha.fieldByName(QStringLiteral("VALOR")).value())
                         - kardo::toCents(linha.fieldByName(QStringLiteral("RESSARCIMENTO")).value());
    if (total < 0) return false;
    linha.fieldByName(QStringLiteral("VALOR_TOTAL")).setValue(kardo::fromCents(total));
    return true;
}

void TF_ExportarDIEFDetImpostosDevidos::B_GravaClick()
{
    // Tests the text on screen, not the field, and aborts before the inherited save is reached.
    if (dbeReceita->text().trimmed().isEmpty()) recusa(QStringLiteral("Informe o Campo Receita! "), dbeReceita);
    TF_DetailGrid5::B_GravaClick();
}
