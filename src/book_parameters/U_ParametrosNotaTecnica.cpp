/*
 * Describes a company's technical notes to the shared list code and edits one of them. Most
 * controls are bound through DS_Linha to the current row of MainTable, while the code sits in a
 * plain masked line edit: FormShow copies it in, and GravaCodigo copies it back when the field is
 * left or the row is saved. The document model is shown by its CODIGO but stored by its ID, so
 * both the search button and the exit of the model field look the ID and the description up in the
 * model table.
 */
#include "book_parameters/U_ParametrosNotaTecnica.h"

#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/format.h"
#include "platform/db/query.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/toolbar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

const QString tabelaModelos = QStringLiteral("KARDO_FIS.MODELO_DOCUMENTO_EFD");

}  // namespace

kardo::TDefinicaoLista DefinicaoNotaTecnica()
{
    kardo::TDefinicaoLista d;
    d.tabela = QStringLiteral("KARDO_FIS.PARAMETRO_NOTA_TECNICA");
    d.chave = QStringLiteral("ID_PARAMETRO");
    d.sequencia = QStringLiteral("KARDO_FIS.SQ_PARAMETRO_NOTA_TECNICA");
    // CODIGO_EFD and DESC_MODELO come from the join and are left out here: the form may change
    // them in the row, but only MODELO_DOC carries the chosen model into the table.
    d.colunasAlteracao = {QStringLiteral("CODIGO"),     QStringLiteral("NOME"),
                          QStringLiteral("VERSAO"),     QStringLiteral("MODELO_DOC"),
                          QStringLiteral("DATA_HOMOLOGACAO"), QStringLiteral("DATA_PRODUCAO")};
    // The set and the company are written on insert only, so editing a note cannot move it to
    // another set or company.
    d.colunasInsercao = d.colunasAlteracao + QStringList{QStringLiteral("ID_PARAMETRO_LIVRO"), QStringLiteral("CODIGO_EMPRESA")};
    // The LEFT JOIN keeps a note whose MODELO_DOC is null or matches no model. ID_PARAMETRO
    // settles the order of notes that share a code.
    d.consulta = {
        QStringLiteral("SELECT N.ID_PARAMETRO, N.CODIGO, N.NOME, N.VERSAO, N.MODELO_DOC, N.DATA_HOMOLOGACAO,"),
        QStringLiteral("       N.DATA_PRODUCAO, N.ID_PARAMETRO_LIVRO, N.CODIGO_EMPRESA,"),
        QStringLiteral("       M.CODIGO AS CODIGO_EFD, M.DESCRICAO AS DESC_MODELO"),
        QStringLiteral("  FROM KARDO_FIS.PARAMETRO_NOTA_TECNICA N"),
        QStringLiteral("  LEFT JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = N.MODELO_DOC"),
        QStringLiteral(" WHERE N.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral(" ORDER BY N.CODIGO, N.ID_PARAMETRO"),
    };
    return d;
}

TF_ParametrosNotaTecnica::TF_ParametrosNotaTecnica(QWidget* owner) : TF_DetalheLista(owner)
{
    setObjectName(QStringLiteral("F_ParametrosNotaTecnica"));
    setWindowTitle(QStringLiteral("Detalhes Parâmetros Notas Técnicas"));
    ui::DataSource* ds = DS_Linha;
    auto edit = [this, ds](const char* nome, const char* campo) {
        auto* e = new ui::DBEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setDataSource(ds);
        e->setDataField(QLatin1String(campo));
        return e;
    };
    auto data = [this, ds](const char* nome, const char* campo) {
        auto* e = new ui::DBDateEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setDataSource(ds);
        e->setDataField(QLatin1String(campo));
        return e;
    };
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    // A # takes a digit or a sign but does not demand one, so a partly filled code is accepted.
    // text() drops the blanks and keeps the separator, hence an empty field reads ".".
    edtCodigo->setInputMask(QStringLiteral("####.###"));
    connect(edtCodigo, &QLineEdit::editingFinished, this, ui::guarded([this] { GravaCodigo(); }));
    edtNome = edit("edtNome", "NOME");
    edtVersao = edit("edtVersao", "VERSAO");
    edtModeloDocumento = edit("edtModeloDocumento", "CODIGO_EFD");
    btnModeloDocumento = new ui::SpeedButton(QStringLiteral("btnModeloDocumento"), QStringLiteral("..."), {}, this);
    edtDescricaoModelo = edit("edtDescricaoModelo", "DESC_MODELO");
    // The description is derived from the model code, so it can be neither typed in nor reached
    // with Tab.
    edtDescricaoModelo->setReadOnly(true);
    edtDescricaoModelo->setFocusPolicy(Qt::NoFocus);
    edtDataHomologacao = data("edtDataHomologacao", "DATA_HOMOLOGACAO");
    edtDataProducao = data("edtDataProducao", "DATA_PRODUCAO");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Código"), edtCodigo);
    form->addRow(QStringLiteral("Nome"), edtNome);
    form->addRow(QStringLiteral("Versão"), edtVersao);
    auto* modelo = new QHBoxLayout;
    modelo->addWidget(edtModeloDocumento);
    modelo->addWidget(btnModeloDocumento);
    modelo->addWidget(edtDescricaoModelo, 1);
    form->addRow(QStringLiteral("Modelo Documento"), modelo);
    form->addRow(QStringLiteral("Vigência Homologação"), edtDataHomologacao);
    form->addRow(QStringLiteral("Vigência Produção"), edtDataProducao);
    bodyLayout()->addLayout(form);
    bodyLayout()->addStretch();

    connect(btnModeloDocumento, &QToolButton::clicked, this, ui::guarded([this](bool) { btnModeloDocumentoClick(); }));
    setOnExit(edtModeloDocumento, [this](QWidget*) { edtModeloDocumentoExit(); });
    FirstTabField = edtCodigo;
    siLang_F_DetailGrid5->translate();
    resize(560, 300);
}

void TF_ParametrosNotaTecnica::btnModeloDocumentoClick()
{
    const QVariant codigo = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT CODIGO AS \"Código\", DESCRICAO AS \"Descrição\"\n  FROM KARDO_FIS.MODELO_DOCUMENTO_EFD\n ORDER BY CODIGO"),
        1, 2, 1, kardo::pgWordSearch, {});
    if (codigo.isNull() || !MainTable) return;
    // Only a row in Browse needs edit(); a row being inserted or already edited keeps its state.
    if (MainTable->state() == Query::State::Browse) MainTable->edit();
    MainTable->fieldByName(QStringLiteral("CODIGO_EFD")).setValue(codigo);
    MainTable->fieldByName(QStringLiteral("MODELO_DOC"))
        .setValue(kardo::BuscaValor(tabelaModelos, QStringLiteral("ID_MODELO_DOCUMENTO_EFD"), QStringLiteral("CODIGO"), codigo));
    // The choice does not come from leaving the model field, so its exit handler is called here to
    // fill in the description as for a typed code.
    edtModeloDocumentoExit();
}

void TF_ParametrosNotaTecnica::edtModeloDocumentoExit()
{
    if (!MainTable || edtModeloDocumento->text().trimmed().isEmpty()) return;
    // The control's text only serves the test for empty; the code that is looked up is the one in
    // the row.
    const QVariant codigo = MainTable->fieldByName(QStringLiteral("CODIGO_EFD")).value();
    const QVariant descricao = kardo::BuscaValor(tabelaModelos, QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO"), codigo);
    if (MainTable->state() == Query::State::Browse) MainTable->edit();
    if (descricao.isNull()) {
        MainTable->fieldByName(QStringLiteral("DESC_MODELO")).clear();
        MainTable->fieldByName(QStringLiteral("CODIGO_EFD")).clear();
        kardo::ParametroRecusado(QStringLiteral("Modelo de Documento não encontrado. Por favor, verifique!"), edtModeloDocumento);
    }
    MainTable->fieldByName(QStringLiteral("DESC_MODELO")).setValue(descricao);
    // The ID is derived again from the code on each successful lookup, so the stored MODELO_DOC
    // follows the code on display.
    MainTable->fieldByName(QStringLiteral("MODELO_DOC"))
        .setValue(kardo::BuscaValor(tabelaModelos, QStringLiteral("ID_MODELO_DOCUMENTO_EFD"), QStringLiteral("CODIGO"), codigo));
}

void TF_ParametrosNotaTecnica::FormShow()
{
    TF_DetalheLista::FormShow();
    // edtCodigo has no data source, so nothing else loads it from the row; without a table it
    // starts empty.
    edtCodigo->setText(MainTable ? MainTable->fieldByName(QStringLiteral("CODIGO")).asString() : QString());
    // setText leaves the cursor at the end, where the mask has no free position; typing has to
    // begin at the first digit.
    edtCodigo->setCursorPosition(0);
}

void TF_ParametrosNotaTecnica::GravaCodigo()
{
    if (!MainTable || !MainTable->active()) return;
    const kardo::db::Field codigo = MainTable->fieldByName(QStringLiteral("CODIGO"));
    // The mask's separator alone is no code.
    const QString texto = edtCodigo->text();
    // "." becomes empty without its separator and is stored as null, while "2021.001" is stored
    // whole, separator included.
    const QVariant valor = QString(texto).remove(QLatin1Char('.')).trimmed().isEmpty() ? QVariant() : QVariant(texto);
    // Leaving the field without a change must not put the row into edit state. Comparing the
    // formatted values also makes a null code equal to an empty field.
    if (kardo::formatValue(codigo.value()) == kardo::formatValue(valor)) return;
    if (MainTable->state() == Query::State::Browse) MainTable->edit();
    codigo.setValue(valor);
}

void TF_ParametrosNotaTecnica::Grava()
{
    // A save can start while the code field still has the focus, before editingFinished has fired.
    // The code must reach the row before the base class saves it.
    if (MainTable && MainTable->state() != Query::State::Browse) GravaCodigo();
    TF_DetalheLista::Grava();
}
