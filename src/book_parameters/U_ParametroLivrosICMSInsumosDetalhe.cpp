/*
 * Edits one category row of a credit reversal list together with the materials excepted from it,
 * in two variants that share this code and differ by the Devolucao flag and the names it selects.
 * The category row and its materials live in lists held by F_ParametroLivrosDetalhe, so that
 * window must exist while this form is used. The SQL here only reads; changes go into those lists
 * through post, NovaLinha and RemoveAtual. A category typed or picked in the search passes through
 * edtCategoriaExit, and AjustaCategoria runs after each change to the materials to lock or free
 * the category.
 */
#include "book_parameters/U_ParametroLivrosICMSInsumosDetalhe.h"

#include "book_parameters/U_ParametroLivrosDetalhe.h"
#include "book_parameters/U_PesquisaMultiplaSelecao5.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

// The names on which the two variants differ. chaveCategoria has two uses: it is read from the
// category row and written into each material row as the link between them.
struct Nomes {
    const char* objeto;
    const char* titulo;
    const char* categoria;
    const char* tabelaCategorias;
    const char* chaveCategoria;
    const char* tabelaMateriais;
    const char* chaveMaterial;
    const char* sequenciaMaterial;
};

// Both tables are static, so a caller may keep the returned reference for as long as it likes.
const Nomes& nomes(bool devolucao)
{
    static const Nomes escriturada{"F_ParametroLivrosICMSInsumosEscrituradaDetalhe", "Detalhes Insumos - Escriturado",
                                   "SEQUENCIAL_CATEGORIA_ENTRADA", "KARDO_MAT.CATEGORIA_NOTA_ENTRADA",
                                   "ID_ESTORNO_BENEF_ESCRITURADA", "ESTORNO_MATERIAL_ESCRITURADA",
                                   "ID_EST_MATERIAL_ESCRITURADA", "SQ_EST_MATERIAL_ESCRITURADA"};
    static const Nomes devolucaoNomes{"F_ParametroLivrosICMSInsumosDevolucaoDetalhe", "Detalhes Insumos - Devolução",
                                      "SEQUENCIAL_CATEGORIA_PEDIDO", "KARDO_VEN.CATEGORIA_PEDIDO",
                                      "ID_ESTORNO_BENEF_DEVOLUCAO", "ESTORNO_MATERIAL_DEVOLUCAO",
                                      "ID_EST_MATERIAL_DEVOLUCAO", "SQ_ESTORNO_MATERIAL_DEVOLUCAO"};
    return devolucao ? devolucaoNomes : escriturada;
}

// The titles hold accented letters in UTF-8, so a Latin-1 conversion would garble them.
QString s(const char* texto) { return QString::fromUtf8(texto); }


}  // namespace

// Forms half of the key given to ListaFilha, next to the category row's key. The two variants need
// different texts: row 7 of one list and row 7 of the other would otherwise share one list of
// materials.
QString TipoMateriais(bool devolucao)
{
    return devolucao ? QStringLiteral("Q_MateriaisDevolucao") : QStringLiteral("Q_MateriaisEscriturada");
}

// Describes the materials list of one category row: where it is stored, which columns are written
// and how it is read.
kardo::TDefinicaoLista DefinicaoMateriais(bool devolucao)
{
    const Nomes& n = nomes(devolucao);
    kardo::TDefinicaoLista d;
    d.tabela = QStringLiteral("KARDO_FIS.") + s(n.tabelaMateriais);
    d.chave = s(n.chaveMaterial);
    d.sequencia = QStringLiteral("KARDO_FIS.") + s(n.sequenciaMaterial);
    d.colunasInsercao = {s(n.chaveCategoria), QStringLiteral("CODIGO_MATERIAL")};
    d.colunasAlteracao = d.colunasInsercao;
    // The link column is also the parameter name, because arg replaces both %1 marks. With
    // devolucao false the filter reads "WHERE E.ID_ESTORNO_BENEF_ESCRITURADA =
    // :ID_ESTORNO_BENEF_ESCRITURADA".
    d.consulta = {QStringLiteral("SELECT E.%1, E.%2, E.CODIGO_MATERIAL, M.NOME AS DESCICAO_MATERIAL")
                      .arg(s(n.chaveMaterial), s(n.chaveCategoria)),
                  QStringLiteral("  FROM ") + d.tabela + QStringLiteral(" E"),
                  QStringLiteral("  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL"),
                  QStringLiteral(" WHERE E.%1 = :%1").arg(s(n.chaveCategoria)),
                  QStringLiteral(" ORDER BY E.CODIGO_MATERIAL")};
    // Gives the material's name from its code alone. The alias DESCICAO_MATERIAL must be spelled
    // the same here, in the list query and in the grid column.
    d.exibicao = {QStringLiteral("SELECT NOME AS DESCICAO_MATERIAL FROM KARDO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL")};
    return d;
}

// The caller receives the chosen variant as the common base class and owns it through the pointer.
std::unique_ptr<TF_ParametroLivrosICMSInsumosDetalhe> CriaEditorInsumos(bool devolucao, QWidget* owner)
{
    if (devolucao) return std::make_unique<TF_ParametroLivrosICMSInsumosDevolucaoDetalhe>(owner);
    return std::make_unique<TF_ParametroLivrosICMSInsumosEscrituradaDetalhe>(owner);
}

TF_ParametroLivrosICMSInsumosDetalhe::TF_ParametroLivrosICMSInsumosDetalhe(bool devolucao, QWidget* owner)
    : TF_DetalheLista(owner), Devolucao(devolucao)
{
    const Nomes& n = nomes(devolucao);
    setObjectName(s(n.objeto));
    setWindowTitle(s(n.titulo));
    if (!devolucao) V_IdParametroLivro = 0;

    // This call and the next one fill in the control pointers passed to them, so both must come
    // before the columns and connections below.
    CriaLinhaCodigo(QStringLiteral("Categoria"), s(n.categoria), QStringLiteral("DESCRICAO"), edtCategoria,
                    btnPesquisaCategoria, edtDescricao);
    gbExcecoes = CriaGrupoGrade(QStringLiteral("  Exceções por Material  "), grdMateriais, btnIncluiMaterial, {},
                                btnExcluiMaterial, {});
    grdMateriais->addColumn(QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("Material"), 90);
    grdMateriais->addColumn(QStringLiteral("DESCICAO_MATERIAL"), QStringLiteral("Descrição"), 300);

    connect(btnPesquisaCategoria, &QToolButton::clicked, this, ui::guarded([this](bool) { btnPesquisaCategoriaClick(); }));
    connect(btnIncluiMaterial, &QToolButton::clicked, this, ui::guarded([this](bool) { btnIncluiMaterialClick(); }));
    connect(btnExcluiMaterial, &QToolButton::clicked, this, ui::guarded([this](bool) { btnExcluiMaterialClick(); }));
    setOnExit(edtCategoria, [this](QWidget*) { edtCategoriaExit(); });
    siLang_F_DetailGrid5->translate();
    resize(620, 380);
}

TF_ParametroLivrosICMSInsumosDetalhe::~TF_ParametroLivrosICMSInsumosDetalhe() = default;

// The list that MainTable's row is checked against for duplicates, taken from the set's window.
kardo::TListaParametro& TF_ParametroLivrosICMSInsumosDetalhe::Categorias() const
{
    return Devolucao ? *F_ParametroLivrosDetalhe->EstornoCreditoDevolucao.lista
                     : *F_ParametroLivrosDetalhe->EstornoCreditoEscriturada.lista;
}

// Finds the materials by the key of the current category row, so the result changes with the row.
// It is null when there is no open table or the row has no key yet, and callers must test for
// that.
kardo::TListaParametro* TF_ParametroLivrosICMSInsumosDetalhe::Q_Materiais()
{
    if (!MainTable || !MainTable->active()) return nullptr;
    const QVariant chave = MainTable->fieldByName(s(nomes(Devolucao).chaveCategoria)).value();
    if (chave.isNull()) return nullptr;
    kardo::TListaParametro& materiais = F_ParametroLivrosDetalhe->ListaFilha(TipoMateriais(Devolucao), chave);
    // Installed once per list, and for the return variant only. The list belongs to the set's
    // window and can outlive this form, so the lambda captures nothing from it.
    if (Devolucao && !materiais.validaLinha)
        materiais.validaLinha = [](Query& q) {
            if (q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString().trimmed().isEmpty())
                kardo::ParametroRecusado(QStringLiteral("É necessário informar  Material porExceções"));
        };
    return &materiais;
}

// With exceptions the category stays as it is.
void TF_ParametroLivrosICMSInsumosDetalhe::AjustaCategoria()
{
    kardo::TListaParametro* materiais = Q_Materiais();
    // The grid is bound again each time because another category row means another list; without a
    // list it is left with no source.
    grdMateriais->setDataSource(materiais ? materiais->DataSource : nullptr);
    // A missing list counts as empty, so a row without a key still has its category open to
    // change.
    const bool vazia = !materiais || materiais->Query->isEmpty();
    edtCategoria->setEnabled(vazia);
    btnPesquisaCategoria->setEnabled(vazia);
    QPalette p = edtCategoria->palette();
    p.setColor(QPalette::Base, vazia ? QColor(Qt::white) : QColor(Qt::lightGray));
    edtCategoria->setPalette(p);
}

void TF_ParametroLivrosICMSInsumosDetalhe::FormShow()
{
    TF_DetalheLista::FormShow();
    if (Devolucao) edtCategoria->setEnabled(MainTable && MainTable->state() == Query::State::Insert);
    AjustaCategoria();
}

void TF_ParametroLivrosICMSInsumosDetalhe::FormClose(bool& CanClose)
{
    TF_DetalheLista::FormClose(CanClose);
    // The base class may refuse to close, and the id is cleared only once closing is accepted.
    if (CanClose && !Devolucao) V_IdParametroLivro = 0;
}

bool TF_ParametroLivrosICMSInsumosDetalhe::FormKeyPress(QKeyEvent* key)
{
    // F3 searches only from the category field. A disabled button ignores click(), so the key
    // cannot get past the lock set by AjustaCategoria.
    if (key->key() == Qt::Key_F3 && edtCategoria->hasFocus()) {
        btnPesquisaCategoria->click();
        return true;
    }
    return TF_DetalheLista::FormKeyPress(key);
}

void TF_ParametroLivrosICMSInsumosDetalhe::btnPesquisaCategoriaClick()
{
    const Nomes& n = nomes(Devolucao);
    edtCategoria->setFocus();
    // Leaves out categories already in the list. The text is appended right after the other
    // conditions, so it has to bring its own AND when it is not empty.
    const QString presentes = kardo::ExcluiValores(s(n.categoria), kardo::ValoresDaColuna(*Categorias().Query, s(n.categoria)));
    const QVariant categoria = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT DESCRICAO AS \"Descrição\", %1 AS \"Código\" FROM %2 WHERE ATIVA = 1%3%4 ORDER BY DESCRICAO")
            .arg(s(n.categoria), s(n.tabelaCategorias), Devolucao ? QStringLiteral(" AND OPERACAO = 'D'") : QString(),
                 presentes),
        2, 1, 3, kardo::pgWordSearch, {});
    // A null result means nothing was picked, and the row is left untouched.
    if (categoria.isNull() || !MainTable) return;
    if (!kardo::EmEdicao(MainTable)) MainTable->edit();
    MainTable->fieldByName(s(n.categoria)).setValue(categoria);
    // Setting the field from code does not make the edit lose focus, so the check that also fills
    // in the description is called here.
    edtCategoriaExit();
}

// Checks the category against its table and copies its description into the row. The tests repeat
// the search's conditions because a typed code never went through the search.
void TF_ParametroLivrosICMSInsumosDetalhe::edtCategoriaExit()
{
    // Leaving the field while the row is not being edited must not write to it.
    if (!kardo::EmEdicao(MainTable)) return;
    const Nomes& n = nomes(Devolucao);
    const kardo::db::Field categoria = MainTable->fieldByName(s(n.categoria));
    const kardo::db::Field descricao = MainTable->fieldByName(QStringLiteral("DESCRICAO"));
    if (categoria.asString().trimmed().isEmpty()) {
        categoria.clear();
        descricao.clear();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    // OPERACAO is selected for the return variant only, so it may be read only behind the same
    // flag, as the last test does.
    q.setSql(QStringLiteral("SELECT DESCRICAO, ATIVA%1 FROM %2 WHERE %3 = :CATEGORIA")
                 .arg(Devolucao ? QStringLiteral(", OPERACAO") : QString(), s(n.tabelaCategorias), s(n.categoria)));
    q.paramByName(QStringLiteral("CATEGORIA")).setValue(categoria.value());
    q.open();
    // The tests below have no return of their own: they rely on ParametroAdvertido leaving by
    // exception. If it came back, the last line would put the description of a refused category
    // into the row.
    auto recusa = [&](const QString& texto) {
        descricao.clear();
        kardo::ParametroAdvertido(texto, edtCategoria);
    };
    // Must be the first test, since the ones after it read the row that was found.
    if (q.isEmpty()) recusa(QStringLiteral("Categoria não cadastrado."));
    const QString nome = QStringLiteral("Categoria ") + categoria.asString() + QStringLiteral(" - ") +
                         q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    // The row being changed does not count against itself.
    if (Categorias().Contem(s(n.categoria), categoria.value(), MainTable->fieldByName(Categorias().definicao().chave).value()))
        recusa(nome + QStringLiteral(" Já cadastrada."));
    if (q.fieldByName(QStringLiteral("ATIVA")).asInteger() == 0) recusa(nome + QStringLiteral(" não está ativa."));
    if (Devolucao && q.fieldByName(QStringLiteral("OPERACAO")).asString() != QLatin1String("D"))
        recusa(nome + QStringLiteral(" não é do tipo DEVOLUÇÃO."));
    descricao.setValue(q.fieldByName(QStringLiteral("DESCRICAO")).value());
}

void TF_ParametroLivrosICMSInsumosDetalhe::btnIncluiMaterialClick()
{
    if (!MainTable) return;
    // A new category has to be in its list before materials can link to it. The exit handling runs
    // first so that the category is checked before the post, and edit() then reopens the row for
    // further changes.
    if (MainTable->state() == Query::State::Insert) {
        ExecutaOnExit();
        MainTable->post();
        MainTable->edit();
    }
    kardo::TListaParametro* materiais = Q_Materiais();
    if (!materiais) return;
    // Offers materials with SITUACAO 'A' that are not yet in the list, which keeps one material
    // from being excepted twice for the same category.
    const QString sql = QStringLiteral(
                            "SELECT CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\", CODIGO_GRUPO AS \"Grupo\",\n"
                            "       CODIGO_FAMILIA AS \"Família\"\n"
                            "  FROM KARDO_MAT.MATERIAL\n"
                            " WHERE SITUACAO = 'A'") +
                        kardo::ExcluiValores(QStringLiteral("CODIGO_MATERIAL"),
                                             kardo::ValoresDaColuna(*materiais->Query, QStringLiteral("CODIGO_MATERIAL"))) +
                        QStringLiteral("\n ORDER BY CODIGO_MATERIAL, NOME");
    const std::optional<QStringList> escolhidos = kardo::PesquisaMultiplaSelecao(sql, 1, 2, 1);
    // No value means the choice was abandoned; an empty selection goes on and adds no rows.
    if (!escolhidos) return;
    const QString chave = s(nomes(Devolucao).chaveCategoria);
    // Each chosen code becomes a row carrying the category's key: with key 7 and codes 10 and 12,
    // the rows are (7, 10) and (7, 12). The description is not passed.
    for (const QString& codigo : *escolhidos)
        materiais->NovaLinha({{chave, MainTable->fieldByName(chave).value()}, {QStringLiteral("CODIGO_MATERIAL"), codigo}});
    AjustaCategoria();
}

void TF_ParametroLivrosICMSInsumosDetalhe::btnExcluiMaterialClick()
{
    kardo::TListaParametro* materiais = Q_Materiais();
    if (!materiais || materiais->Query->isEmpty()) return;
    if (ui::MessageDlg(QStringLiteral("Deseja excluir o registro?"), ui::MsgType::Confirmation, ui::Yes | ui::No) != ui::Yes)
        return;
    materiais->RemoveAtual();
    // Removing the last material leaves the list empty, which frees the category for change again.
    AjustaCategoria();
}
