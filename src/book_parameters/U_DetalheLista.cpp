#include "book_parameters/U_DetalheLista.h"

#include "frame/U_KARDO.h"
#include "platform/db/query.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/data_source.h"
#include "platform/ui/message_box.h"

using kardo::db::Query;
namespace ui = kardo::ui;

TF_DetalheLista::TF_DetalheLista(QWidget* owner) : TF_DetailGrid5(owner), DS_Linha(new ui::DataSource(this)) {}

void TF_DetalheLista::NovoRegistro(Query& Table)
{
    DS_Linha->setDataSet(&Table);
    TF_DetailGrid5::NovoRegistro(Table);
}

void TF_DetalheLista::AlteraRegistro(Query& Table)
{
    DS_Linha->setDataSet(&Table);
    TF_DetailGrid5::AlteraRegistro(Table);
}

void TF_DetalheLista::Grava()
{
    if (MainTable) MainTable->post();
}

void TF_DetalheLista::Cancela()
{
    if (MainTable && (MainTable->state() == Query::State::Edit || MainTable->state() == Query::State::Insert))
        MainTable->cancel();
}

void TF_DetalheLista::ExcluiRegistro(Query& Table, bool Pergunta, int Retorno)
{
    if (Table.isEmpty() || !ConfirmaExclusao(Pergunta, Retorno)) return;
    MainTable = &Table;
    MainTable->remove();
}

void TF_DetalheLista::FormClose(bool& CanClose)
{
    if (!MainTable || NO_Update) return;
    const bool editando = MainTable->state() == Query::State::Edit || MainTable->state() == Query::State::Insert;
    if (!editando) return;
    ExecutaOnExit();
    if (!kardo::RegistroAlterado(MainTable)) return;
    const unsigned resposta = ui::MessageDlg(siLang_F_DetailGrid5->message(QStringLiteral("IDS_1")),
                                             ui::MsgType::Confirmation, ui::Yes | ui::No | ui::Cancel);
    if (resposta == ui::Yes) Grava();
    else if (resposta == ui::No) Cancela();
    else CanClose = false;
}
