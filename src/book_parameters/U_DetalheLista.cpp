#include "book_parameters/U_DetalheLista.h"

#include "book_parameters/U_ListaParametro.h"
#include "frame/U_KARDO.h"
#include "platform/db/query.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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
    if (kardo::EmEdicao(MainTable)) MainTable->cancel();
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
    if (!kardo::EmEdicao(MainTable)) return;
    ExecutaOnExit();
    if (!kardo::RegistroAlterado(MainTable)) return;
    const unsigned resposta = ui::MessageDlg(siLang_F_DetailGrid5->message(QStringLiteral("IDS_1")),
                                             ui::MsgType::Confirmation, ui::Yes | ui::No | ui::Cancel);
    if (resposta == ui::Yes) Grava();
    else if (resposta == ui::No) Cancela();
    else CanClose = false;
}

void TF_DetalheLista::CriaLinhaCodigo(const QString& rotulo, const QString& campoCodigo, const QString& campoDescricao,
                                      ui::DBEdit*& codigo, ui::SpeedButton*& pesquisa, ui::DBEdit*& descricao)
{
    codigo = new ui::DBEdit(this);
    codigo->setObjectName(QStringLiteral("edtCodigo"));
    codigo->setDataSource(DS_Linha);
    codigo->setDataField(campoCodigo);
    pesquisa = new ui::SpeedButton(QStringLiteral("btnPesquisa"), QStringLiteral("..."), {}, this);
    descricao = new ui::DBEdit(this);
    descricao->setObjectName(QStringLiteral("edtDescricao"));
    descricao->setDataSource(DS_Linha);
    descricao->setDataField(campoDescricao);
    descricao->setReadOnly(true);
    descricao->setFocusPolicy(Qt::NoFocus);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(rotulo, this));
    linha->addWidget(codigo);
    linha->addWidget(pesquisa);
    linha->addWidget(descricao, 1);
    bodyLayout()->addLayout(linha);
    FirstTabField = codigo;
}

QGroupBox* TF_DetalheLista::CriaGrupoGrade(const QString& titulo, ui::DataGrid*& grade, ui::SpeedButton*& inclui,
                                           const QString& dicaInclui, ui::SpeedButton*& exclui, const QString& dicaExclui)
{
    auto* grupo = new QGroupBox(titulo, this);
    auto* layout = new QHBoxLayout(grupo);
    grade = new ui::DataGrid(grupo);
    grade->setObjectName(QStringLiteral("grdLista"));
    grade->setReadOnly(true);
    layout->addWidget(grade, 1);
    auto* botoes = new QVBoxLayout;
    inclui = new ui::SpeedButton(QStringLiteral("btnInclui"), QStringLiteral("Incluir"), dicaInclui, grupo);
    exclui = new ui::SpeedButton(QStringLiteral("btnExclui"), QStringLiteral("Excluir"), dicaExclui, grupo);
    botoes->addWidget(inclui);
    botoes->addWidget(exclui);
    botoes->addStretch();
    layout->addLayout(botoes);
    bodyLayout()->addWidget(grupo, 1);
    return grupo;
}
