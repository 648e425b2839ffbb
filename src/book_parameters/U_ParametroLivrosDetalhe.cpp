/*
 * Edits one fiscal book parameter set together with the lists that hang off it. The set's own
 * fields are bound to the owner list's MainTable, while each list is a TListaParametro held in a
 * TPainelLista with its grid and buttons; lists under a single row, such as accounts or materials,
 * are opened on demand and kept in filhas_. FormShow gives the lists their parameters and opens
 * them, except the DIEF ones, which wait until their page is shown. Grava saves the set, with
 * OnCommit writing the lists, and then confirms them; Cancela and the start of another set drop
 * whatever is pending.
 */
#include "book_parameters/U_ParametroLivrosDetalhe.h"

#include "book_parameters/U_DetalhesDIEF.h"
#include "book_parameters/U_HabilitaControle.h"
#include "book_parameters/U_ListaParametro.h"
#include "book_parameters/U_ParametroLivrosICMSInsumosDetalhe.h"
#include "book_parameters/U_ParametrosNotaTecnica.h"
#include "book_parameters/U_PesquisaMultiplaSelecao5.h"
#include "frame/C_EntryGrid5.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using kardo::TDefinicaoLista;
using kardo::TListaParametro;
using kardo::db::Query;
namespace ui = kardo::ui;

TF_ParametroLivrosDetalhe* F_ParametroLivrosDetalhe = nullptr;

namespace {

constexpr auto perguntaExclusao = "Deseja excluir o registro?";


// Only an explicit Yes counts as consent; any other result is a no.
bool confirma(const char* pergunta)
{
    return ui::MessageDlg(QString::fromUtf8(pergunta), ui::MsgType::Confirmation, ui::Yes | ui::No) == ui::Yes;
}

// One grid column. Field name and format are read as Latin-1 and the title as UTF-8, so only the
// title may hold accents; a null format becomes an empty string.
struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
    const char* formato = nullptr;
};

ui::SpeedButton* botao(QWidget* pai, const QString& nome, const QString& titulo, const QString& dica = {})
{
    auto* b = new ui::SpeedButton(nome, titulo, dica, pai);
    return b;
}

kardo::ui::DBEdit* edit(QWidget* pai, const char* nome, ui::DataSource* ds, const char* campo)
{
    auto* e = new ui::DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDataSource(ds);
    e->setDataField(QLatin1String(campo));
    return e;
}

kardo::ui::DBCheckBox* check(QWidget* pai, const char* nome, const QString& titulo, ui::DataSource* ds, const char* campo)
{
    auto* c = new ui::DBCheckBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setText(titulo);
    c->setDataSource(ds);
    c->setDataField(QLatin1String(campo));
    return c;
}

// The item lists of the reversals: the list's rows with the ICMS group item they name.
QStringList colunasItem()
{
    return {QStringLiteral("G.CODIGO_GRUPO_ICMS, G.DESCRICAO, I.DESTINO, I.SEQUENCIAL_CATEGORIA_PEDIDO,"),
            QStringLiteral("       I.CODIGO_NATUREZA_OPERACAO, I.CODIGO_SITUACAO_TRIBUTARIA, ST.DESCRICAO AS NOME,"),
            QStringLiteral("       I.ALIQUOTA, I.REDUCAO")};
}

QStringList juncaoItem(const QString& origem)
{
    // origem is the expression holding the item key, such as L.SEQUENCIAL_ITEM_GRUPO_ICMS for a
    // stored row or X.ITEM for a new one. The item join has to stay first: IncluiNaLista drops the
    // first entry because its own FROM already supplies I.
    return {QStringLiteral("  JOIN KARDO_VEN.ITEM_GRUPO_ICMS I ON I.SEQUENCIAL_ITEM_GRUPO_ICMS = ") + origem,
            QStringLiteral("  JOIN KARDO_VEN.GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = I.SEQUENCIAL_GRUPO_ICMS"),
            QStringLiteral("  JOIN KARDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = I.SEQUENCIAL_CATEGORIA_PEDIDO"),
            QStringLiteral("  JOIN KARDO_FIS.SITUACAO_TRIBUTARIA ST ON ST.CODIGO_SITUACAO_TRIBUTARIA = I.CODIGO_SITUACAO_TRIBUTARIA")};
}

// Defines a list of ICMS group items. For ESTORNO_CONSUMO_PROPRIO it reads
// KARDO_FIS.ESTORNO_CONSUMO_PROPRIO as L, joins the item details and filters by
// :ID_PARAMETRO_LIVRO. Table and sequence get the schema here, so callers pass them without it.
TDefinicaoLista listaItens(const QString& tabela, const QString& chave, const QString& sequencia, const QString& ordem)
{
    TDefinicaoLista d;
    d.tabela = QStringLiteral("KARDO_FIS.") + tabela;
    d.chave = chave;
    d.sequencia = QStringLiteral("KARDO_FIS.") + sequencia;
    // The order matters: IncluiNaLista takes the second column as the one that the user picks.
    d.colunasInsercao = {QStringLiteral("ID_PARAMETRO_LIVRO"), QStringLiteral("SEQUENCIAL_ITEM_GRUPO_ICMS")};
    d.colunasAlteracao = d.colunasInsercao;
    d.consulta = QStringList{QStringLiteral("SELECT L.") + chave + QStringLiteral(", L.ID_PARAMETRO_LIVRO, L.SEQUENCIAL_ITEM_GRUPO_ICMS,"),
                             QStringLiteral("       ") + colunasItem().join(QLatin1Char('\n')),
                             QStringLiteral("  FROM ") + d.tabela + QStringLiteral(" L")} +
                 juncaoItem(QStringLiteral("L.SEQUENCIAL_ITEM_GRUPO_ICMS")) +
                 QStringList{QStringLiteral(" WHERE L.ID_PARAMETRO_LIVRO = :ID_PARAMETRO_LIVRO"),
                             QStringLiteral(" ORDER BY ") + ordem};
    // A new row is in no table yet, so its item number is turned into a one-row source X and
    // joined like a stored one. The marker has the name of the row's field, from which
    // completaExibicao fills it.
    d.exibicao = QStringList{QStringLiteral("SELECT ") + colunasItem().join(QLatin1Char('\n')),
                             QStringLiteral("  FROM (SELECT CAST(:SEQUENCIAL_ITEM_GRUPO_ICMS AS integer) AS ITEM) X")} +
                 juncaoItem(QStringLiteral("X.ITEM"));
    return d;
}

// Order categories (column SEQUENCIAL_CATEGORIA_PEDIDO) or entry categories.
struct Categoria {
    // The key column has the same name in the category table and in the lists that refer to it, so
    // one name serves both sides of the join.
    const char* coluna;
    const char* tabela;
};
constexpr Categoria categoriaPedido{"SEQUENCIAL_CATEGORIA_PEDIDO", "KARDO_VEN.CATEGORIA_PEDIDO"};
constexpr Categoria categoriaEntrada{"SEQUENCIAL_CATEGORIA_ENTRADA", "KARDO_MAT.CATEGORIA_NOTA_ENTRADA"};

// Defines a list of categories, stored by their key and shown with their description. With
// comQuantidade it also counts, per row, the materials in tabelaMateriais, which must then be
// given and must have a column named like this list's key.
TDefinicaoLista listaCategorias(const QString& tabela, const QString& chave, const QString& sequencia,
                                const Categoria& categoria, bool comQuantidade, const QString& tabelaMateriais = {})
{
    const QString coluna = QLatin1String(categoria.coluna);
    TDefinicaoLista d;
    d.tabela = QStringLiteral("KARDO_FIS.") + tabela;
    d.chave = chave;
    d.sequencia = QStringLiteral("KARDO_FIS.") + sequencia;
    d.colunasInsercao = {QStringLiteral("ID_PARAMETRO_LIVRO"), coluna};
    d.colunasAlteracao = d.colunasInsercao;
    // QTDE is a correlated count: for ESTORNO_BENEF_DEVOLUCAO it counts the rows of
    // ESTORNO_MATERIAL_DEVOLUCAO whose ID_ESTORNO_BENEF_DEVOLUCAO equals that of the row. It
    // reflects what was stored when the list was read, not materials still waiting in a child
    // list.
    d.consulta = {QStringLiteral("SELECT L.") + chave + QStringLiteral(", L.ID_PARAMETRO_LIVRO, L.") + coluna +
                      QStringLiteral(", C.DESCRICAO") +
                      (comQuantidade ? QStringLiteral(",\n       (SELECT count(*) FROM KARDO_FIS.") + tabelaMateriais +
                                           QStringLiteral(" M WHERE M.") + chave + QStringLiteral(" = L.") + chave +
                                           QStringLiteral(") AS QTDE")
                                     : QString()),
                  QStringLiteral("  FROM ") + d.tabela + QStringLiteral(" L"),
                  QStringLiteral("  JOIN ") + QLatin1String(categoria.tabela) + QStringLiteral(" C ON C.") + coluna +
                      QStringLiteral(" = L.") + coluna,
                  QStringLiteral(" WHERE L.ID_PARAMETRO_LIVRO = :ID_PARAMETRO_LIVRO"),
                  QStringLiteral(" ORDER BY L.") + coluna};
    // Only DESCRICAO is fetched for a new row; QTDE is not among the result columns and is left as
    // it is.
    d.exibicao = {QStringLiteral("SELECT DESCRICAO FROM ") + QLatin1String(categoria.tabela) + QStringLiteral(" WHERE ") +
                  coluna + QStringLiteral(" = :") + coluna};
    return d;
}

// Both 1400 lists share the table PARAMETRO_DIPAM, and the inner join on one category column parts
// them: a row with only an order category finds no entry category and so does not show in the
// entry list. The insert names both columns, and IncluiCategoria1400 leaves the one that does not
// apply unset.
TDefinicaoLista listaDipam(const Categoria& categoria)
{
    const QString coluna = QLatin1String(categoria.coluna);
    TDefinicaoLista d;
    d.tabela = QStringLiteral("KARDO_FIS.PARAMETRO_DIPAM");
    d.chave = QStringLiteral("ID_PARAMETRO_DIPAM");
    d.sequencia = QStringLiteral("KARDO_FIS.SQ_PARAMETRO_DIPAM");
    // colunasAlteracao and exibicao stay empty: posted rows are not updated, and
    // IncluiCategoria1400 fills the description itself.
    d.colunasInsercao = {QStringLiteral("ID_PARAMETRO_LIVRO"), QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"),
                         QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), QStringLiteral("CODIGO_IPM")};
    d.consulta = {QStringLiteral("SELECT D.ID_PARAMETRO_DIPAM, D.ID_PARAMETRO_LIVRO, D.SEQUENCIAL_CATEGORIA_PEDIDO,"),
                  QStringLiteral("       D.SEQUENCIAL_CATEGORIA_ENTRADA, D.CODIGO_IPM, C.DESCRICAO"),
                  QStringLiteral("  FROM KARDO_FIS.PARAMETRO_DIPAM D"),
                  QStringLiteral("  JOIN ") + QLatin1String(categoria.tabela) + QStringLiteral(" C ON C.") + coluna +
                      QStringLiteral(" = D.") + coluna,
                  QStringLiteral(" WHERE D.ID_PARAMETRO_LIVRO = :ID_PARAMETRO_LIVRO"),
                  QStringLiteral(" ORDER BY D.") + coluna};
    return d;
}

// The child lists by their name: the accounts of a DIEF line, the materials of a category.
TDefinicaoLista definicaoListaFilha(const QString& tipo)
{
    // Both DIEF names are tried first; whatever is left is taken as materials, of returns when the
    // name is TipoMateriais(true) and of the other kind otherwise. A new kind of child list needs
    // its own branch before that.
    for (TTipoDIEF t : {TTipoDIEF::Despesa, TTipoDIEF::Estoque})
        if (tipo == TipoContasDIEF(t)) return DefinicaoContasDIEF(t);
    return DefinicaoMateriais(tipo == TipoMateriais(true));
}

}  // namespace

TF_ParametroLivrosDetalhe::TF_ParametroLivrosDetalhe(QWidget* owner) : TF_DetailGrid5(owner)
{
    setObjectName(QStringLiteral("F_ParametroLivrosDetalhe"));
    setWindowTitle(QStringLiteral("Parâmetros Livros Fiscais Detalhe"));
    // Must come before the controls are created, because they bind to DS_MainTable as it is at
    // that moment.
    if (auto* lista = qobject_cast<TF_EntryGrid5*>(owner)) DS_MainTable = lista->DS_MainTable;

    Q_Empresa = new Query(QStringLiteral("Data_Base"), this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    // RAZAO_SOCIAL is the text shown, with the code in front, while NOME is the bare name and
    // serves for sorting; ordering by the shown text would sort by code.
    Q_Empresa->sql().setLines({
        QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL AS NOME,"),
        QStringLiteral("       '(' || to_char(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL AS RAZAO_SOCIAL"),
        QStringLiteral("  FROM KARDO_FIS.EMPRESA"),
        // Only the companies the user may use, as in the list.
        QStringLiteral(" WHERE kardo.permissao_empresa(CODIGO_EMPRESA) = 1"),
        QStringLiteral(" ORDER BY NOME"),
    });
    DS_Empresa = new ui::DataSource(Q_Empresa, this);
    Q_tabela_obrigacao_icms = new Query(QStringLiteral("Data_Base"), this);
    Q_tabela_obrigacao_icms->setObjectName(QStringLiteral("Q_tabela_obrigacao_icms"));
    Q_tabela_obrigacao_icms->sql().setLines({
        QStringLiteral("SELECT ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO,"),
        QStringLiteral("       '(' || CODIGO_OBRIGACAO || ') - ' || DESCRICAO AS \"Descrição\""),
        QStringLiteral("  FROM KARDO_FIS.TABELA_OBRIGACAO_ICMS"),
        QStringLiteral(" ORDER BY CODIGO_OBRIGACAO"),
    });
    DS_tabela_obrigacao_icms = new ui::DataSource(Q_tabela_obrigacao_icms, this);

    auto* topo = new QHBoxLayout;
    lblEmpresa = new QLabel(QStringLiteral("Empresa"), this);
    cmbEmpresa = new ui::DBLookupComboBox(this);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setDataSource(DS_MainTable);
    cmbEmpresa->setDataField(QStringLiteral("CODIGO_EMPRESA"));
    cmbEmpresa->setListSource(DS_Empresa);
    cmbEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    cmbEmpresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    topo->addWidget(lblEmpresa);
    topo->addWidget(cmbEmpresa, 1);
    bodyLayout()->addLayout(topo);

    // The lists come first: criaPaginas() takes each grid's name and data source from the panel's
    // list and hangs handlers on it.
    criaListas();
    criaPaginas();

    // The lists are written only when the set is saved; when it is deleted, their pending rows are
    // not sent.
    OnCommit = [this](bool exclusao) {
        if (!exclusao) AplicaListas();
    };
    siLang_F_DetailGrid5->translate();
    resize(900, 600);
}

TF_ParametroLivrosDetalhe::~TF_ParametroLivrosDetalhe()
{
    // The child lists have no QObject parent and belong to filhas_ alone; they are released here
    // while the window is still whole.
    filhas_.clear();
    if (F_ParametroLivrosDetalhe == this) F_ParametroLivrosDetalhe = nullptr;
}

// -- The lists

void TF_ParametroLivrosDetalhe::criaListas()
{
    // Each list is a child of this window; its name is also used to build the names of its grid
    // and buttons.
    auto nova = [this](TPainelLista& p, const char* nome, TDefinicaoLista d) {
        p.lista = new TListaParametro(QLatin1String(nome), std::move(d), this);
    };
    nova(CategoriaSaida, "Q_CategoriaSaida", listaDipam(categoriaPedido));
    nova(CategoriaEntrada, "Q_CategoriaEntrada", listaDipam(categoriaEntrada));
    const QString ordemPropria = QStringLiteral("G.CODIGO_GRUPO_ICMS, I.SEQUENCIAL_CATEGORIA_PEDIDO");
    const QString ordemSemRetorno =
        QStringLiteral("G.CODIGO_GRUPO_ICMS, I.DESTINO, I.SEQUENCIAL_CATEGORIA_PEDIDO, I.CODIGO_NATUREZA_OPERACAO");
    nova(EstornoConsumoProprio, "Qr_EstornoConsumoProprio",
         listaItens(QStringLiteral("ESTORNO_CONSUMO_PROPRIO"), QStringLiteral("ID_ESTORNO_CONSUMO_PROPRIO"),
                    QStringLiteral("SQ_ESTORNO_CONSUMO_PROPRIO"), ordemPropria));
    nova(EstornoFaturamentoEfetivo, "Qr_EstornoFaturamentoEfetivo",
         listaItens(QStringLiteral("ESTORNO_FATURAMENTO_EFETIVO"), QStringLiteral("ID_ESTORNO_FAT_EFETIVO"),
                    QStringLiteral("SQ_ESTORNO_FATURAMENTO_EFETIVO"), ordemPropria));
    nova(EstornoCategoriaDevolucao, "Qr_EstornoCategoriaDevolucao",
         listaCategorias(QStringLiteral("ESTORNO_CATEGORIA_DEVOLUCAO"), QStringLiteral("ID_ESTORNO_CAT_DEVOLUCAO"),
                         QStringLiteral("SQ_ESTORNO_CATEGORIA_DEVOLUCAO"), categoriaPedido, false));
    nova(EstornoCategoriaEscriturada, "Qr_EstornoCategoriaEscriturada",
         listaCategorias(QStringLiteral("ESTORNO_CATEGORIA_ESCRITURADA"), QStringLiteral("ID_ESTORNO_CAT_ESCRITURADA"),
                         QStringLiteral("SQ_ESTORNO_CAT_ESCRITURADA"), categoriaEntrada, false));
    nova(EstornoCreditoSemRetorno, "Qr_EstornoCreditoSemRetorno",
         listaItens(QStringLiteral("ESTORNO_SAIDAS_SEM_RETORNO"), QStringLiteral("ID_ESTORNO_SAIDAS_SEM_RETORNO"),
                    QStringLiteral("SQ_ESTORNO_SAIDAS_SEM_RETORNO"), ordemSemRetorno));
    nova(EstornoCreditoDevolucao, "Qr_EstornoCreditoDevolucao",
         listaCategorias(QStringLiteral("ESTORNO_BENEF_DEVOLUCAO"), QStringLiteral("ID_ESTORNO_BENEF_DEVOLUCAO"),
                         QStringLiteral("SQ_ESTORNO_BENEF_DEVOLUCAO"), categoriaPedido, true,
                         QStringLiteral("ESTORNO_MATERIAL_DEVOLUCAO")));
    nova(EstornoCreditoEscriturada, "Qr_EstornoCreditoEscriturada",
         listaCategorias(QStringLiteral("ESTORNO_BENEF_ESCRITURADA"), QStringLiteral("ID_ESTORNO_BENEF_ESCRITURADA"),
                         QStringLiteral("SQ_ESTORNO_BENEF_ESCRITURADA"), categoriaEntrada, true,
                         QStringLiteral("ESTORNO_MATERIAL_ESCRITURADA")));
    nova(DespesasDIEF, "Q_DespesasDIEF", DefinicaoLinhasDIEF(TTipoDIEF::Despesa));
    nova(EstoqueDIEF, "Q_EstoqueDIEF", DefinicaoLinhasDIEF(TTipoDIEF::Estoque));
    nova(NotaTecnica, "Q_NotaTecnica", DefinicaoNotaTecnica());

    // Register 1400: a category once per set, its IPM code in upper case.
    auto valida1400 = [this](TPainelLista& p, const Categoria& c, const char* semCategoria) {
        // p refers to a panel of this window and stays valid as long as the list does; c is copied
        // into the handler.
        p.lista->validaLinha = [this, &p, c, semCategoria](Query& q) {
            const kardo::db::Field categoria = q.fieldByName(QLatin1String(c.coluna));
            if (categoria.isNull() || categoria.asString().trimmed().isEmpty())
                kardo::ParametroRecusado(QString::fromUtf8(semCategoria));
            const kardo::db::Field ipm = q.fieldByName(QStringLiteral("CODIGO_IPM"));
            if (ipm.asString().trimmed().isEmpty()) kardo::ParametroRecusado(QStringLiteral("É necessário informar o código IPM"));
            // The row's own key is left out of the search, so it cannot count as its own
            // duplicate. The search goes through the rows of this panel's query and does not ask
            // the database.
            if (p.lista->Contem(QLatin1String(c.coluna), categoria.value(), q.fieldByName(QStringLiteral("ID_PARAMETRO_DIPAM")).value()))
                kardo::ParametroRecusado(QStringLiteral("A categoria %1 já possui código IPM neste parâmetro. Por favor, verifique!")
                                             .arg(categoria.asString()));
            // Done last, once the row has passed: " ab12 " is kept as "AB12".
            ipm.setValue(ipm.asString().trimmed().toUpper());
        };
    };
    valida1400(CategoriaSaida, categoriaPedido, "É necessário informar a Categoria do Pedido");
    valida1400(CategoriaEntrada, categoriaEntrada, "É necessário informar a Categoria de Entrada");
    // Posted rows are never changed.
    for (TPainelLista* p : {&CategoriaSaida, &CategoriaEntrada})
        p->lista->Query->beforeEdit = [](Query&) { kardo::abortSilently(); };

    // Installs a check that one column is filled, with spaces counting as empty. The column name
    // and message are kept as plain pointers, so they must be string literals or otherwise outlive
    // the list.
    auto exigeColuna = [](TPainelLista& p, const char* coluna, const char* mensagem) {
        p.lista->validaLinha = [coluna, mensagem](Query& q) {
            const kardo::db::Field f = q.fieldByName(QLatin1String(coluna));
            if (f.isNull() || f.asString().trimmed().isEmpty()) kardo::ParametroRecusado(QString::fromUtf8(mensagem));
        };
    };
    for (TPainelLista* p : {&EstornoConsumoProprio, &EstornoFaturamentoEfetivo, &EstornoCreditoSemRetorno})
        exigeColuna(*p, "SEQUENCIAL_ITEM_GRUPO_ICMS", "É necessário informar o Grupo ICMS");
    for (TPainelLista* p : {&EstornoCategoriaEscriturada, &EstornoCreditoEscriturada})
        exigeColuna(*p, "SEQUENCIAL_CATEGORIA_ENTRADA", "É necessário informar a Categoria Entrada");
    for (TPainelLista* p : {&EstornoCategoriaDevolucao, &EstornoCreditoDevolucao})
        exigeColuna(*p, "SEQUENCIAL_CATEGORIA_PEDIDO", "É necessário informar a Categoria Pedido");

    // A new expense line: its code once among the company's lines.
    ValidaLinhaDIEF(TTipoDIEF::Despesa, *DespesasDIEF.lista);

    // Rows the editors start: key from the sequence and the set (and company) they belong to.
    auto novaLinha = [this](TPainelLista& p, const char* colunaPai, bool comEmpresa) {
        // Runs on rows that an editor starts in the list's query. IncluiNaLista and
        // IncluiCategoria1400 see to the key and the set's id themselves, so their lists do not
        // get this handler; with both, a second sequence number would be used up.
        p.lista->Query->afterInsert = [this, &p, colunaPai, comEmpresa](Query& q) {
            q.fieldByName(p.lista->definicao().chave).setValue(kardo::ProximoSequencial(p.lista->definicao().sequencia));
            q.fieldByName(QLatin1String(colunaPai)).setValue(IdParametroLivro());
            if (comEmpresa) q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaSelecionada());
        };
    };
    // The DIEF lines hold the set's id in ID_PARAMETROS, not in ID_PARAMETRO_LIVRO; only the
    // technical notes also take the company.
    novaLinha(DespesasDIEF, "ID_PARAMETROS", false);
    novaLinha(EstoqueDIEF, "ID_PARAMETROS", false);
    novaLinha(NotaTecnica, "ID_PARAMETRO_LIVRO", true);
    novaLinha(EstornoCreditoDevolucao, "ID_PARAMETRO_LIVRO", false);
    novaLinha(EstornoCreditoEscriturada, "ID_PARAMETRO_LIVRO", false);
}

QList<TPainelLista*> TF_ParametroLivrosDetalhe::paineis()
{
    // The order counts, since lists are written in it. A panel missing here would be neither
    // saved, nor asked about on closing, nor discarded.
    return {&CategoriaSaida,           &CategoriaEntrada,           &EstornoConsumoProprio,
            &EstornoFaturamentoEfetivo, &EstornoCategoriaDevolucao,  &EstornoCategoriaEscriturada,
            &EstornoCreditoSemRetorno,  &EstornoCreditoDevolucao,    &EstornoCreditoEscriturada,
            &DespesasDIEF,              &EstoqueDIEF,                &NotaTecnica};
}

QList<TListaParametro*> TF_ParametroLivrosDetalhe::Listas() const
{
    QList<TListaParametro*> listas;
    // paineis() is not const, hence the cast, though nothing is changed here. Panels come before
    // child lists, so in AplicaListas a new line or category is written before the accounts or
    // materials that refer to it.
    for (TPainelLista* p : const_cast<TF_ParametroLivrosDetalhe*>(this)->paineis()) listas << p->lista;
    for (const auto& [chave, filha] : filhas_) listas << filha.get();
    return listas;
}

bool TF_ParametroLivrosDetalhe::ListasPendentes() const
{
    for (TListaParametro* l : Listas())
        if (l->Pendente()) return true;
    return false;
}

void TF_ParametroLivrosDetalhe::AplicaListas()
{
    for (TListaParametro* l : Listas()) l->Aplica();
}

void TF_ParametroLivrosDetalhe::ConfirmaListas()
{
    // Grava calls this after the base Grava has returned, so that the rows are forgotten only when
    // saving did not fail.
    for (TListaParametro* l : Listas()) l->Confirma();
}

void TF_ParametroLivrosDetalhe::DescartaListas()
{
    // Child lists are undone and then removed altogether; ListaFilha reads them again from the
    // table when next asked.
    for (TListaParametro* l : Listas()) l->Desfaz();
    filhas_.clear();
}

TListaParametro& TF_ParametroLivrosDetalhe::ListaFilha(const QString& tipo, const QVariant& chavePai)
{
    auto& filha = filhas_[{tipo, chavePai.toString()}];
    if (!filha) {
        filha = std::make_unique<TListaParametro>(tipo, definicaoListaFilha(tipo), nullptr);
        // The parent key must be the first parameter of the child's query, and it is set before
        // Abre runs it.
        filha->Query->params().front().setValue(chavePai);
        filha->Abre();
    }
    return *filha;
}

bool TF_ParametroLivrosDetalhe::TemListaFilha(const QString& tipo, const QVariant& chavePai) const
{
    // Lets a caller ask without the side effect of ListaFilha, which would create the list and run
    // its query.
    return filhas_.count({tipo, chavePai.toString()}) > 0;
}

void TF_ParametroLivrosDetalhe::DescartaListaFilha(const QString& tipo, const QVariant& chavePai)
{
    // The list is destroyed with its unsaved rows, and a reference obtained from ListaFilha for
    // this pair is dead afterwards.
    filhas_.erase({tipo, chavePai.toString()});
}

QVariant TF_ParametroLivrosDetalhe::EmpresaSelecionada() const
{
    // An invalid QVariant stands for no company when no set is open; MainTableBeforePost tests it
    // with isNull().
    if (!MainTable || !MainTable->active()) return {};
    return MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
}

QVariant TF_ParametroLivrosDetalhe::IdParametroLivro() const
{
    // Already filled for a new set, whose key is drawn when its row is started.
    if (!MainTable || !MainTable->active()) return {};
    return MainTable->fieldByName(QStringLiteral("ID_PARAMETRO_LIVRO")).value();
}

// -- The pages

void TF_ParametroLivrosDetalhe::criaPaginas()
{
    auto pagina = [](QTabWidget* abas, const QString& titulo) {
        auto* w = new QWidget(abas);
        abas->addTab(w, titulo);
        return w;
    };
    // A list with its grid and its buttons, under a group when a title is given; the caller
    // places it.
    auto painel = [this](QWidget* pai, TPainelLista& p, const QString& titulo, const QList<Coluna>& colunas,
                         bool comAlteracao, const QStringList& dicas = {}) {
        QWidget* caixa = titulo.isEmpty() ? new QWidget(pai) : new QGroupBox(titulo, pai);
        auto* layout = new QHBoxLayout(caixa);
        // The panel keeps pointers to the grid and the buttons, which later code reaches through
        // it; the widgets themselves belong to caixa.
        p.grade = new ui::DataGrid(caixa);
        p.grade->setObjectName(QStringLiteral("grd") + p.lista->objectName());
        p.grade->setDataSource(p.lista->DataSource);
        for (const Coluna& c : colunas)
            p.grade->addColumn(QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.largura, {},
                               c.formato ? QLatin1String(c.formato) : QString());
        p.grade->setReadOnly(true);
        layout->addWidget(p.grade, 1);
        auto* botoes = new QVBoxLayout;
        const QString nome = p.lista->objectName();
        // The hints come in the order include, exclude, change. value() gives an empty string for
        // a missing one, so a panel may pass two hints, as the DIEF ones do, or none.
        p.inclui = botao(caixa, QStringLiteral("btnInclui") + nome, QStringLiteral("Incluir"), dicas.value(0));
        botoes->addWidget(p.inclui);
        // altera is given a button only here; AjustaBotoesEstorno and the reversal wiring below
        // test it to tell panels with an editor from those without.
        if (comAlteracao) {
            p.altera = botao(caixa, QStringLiteral("btnAltera") + nome, QStringLiteral("Alterar"), dicas.value(2));
            botoes->addWidget(p.altera);
            // click() does nothing on a disabled button, so a double click respects the state set
            // by AjustaBotoesEstorno.
            connect(p.grade, &ui::DataGrid::dblClick, p.altera, &QToolButton::click);
        }
        p.exclui = botao(caixa, QStringLiteral("btnExclui") + nome, QStringLiteral("Excluir"), dicas.value(1));
        botoes->addWidget(p.exclui);
        botoes->addStretch();
        layout->addLayout(botoes);
        return caixa;
    };
    // The actions may end in an exception from ParametroRecusado or abortSilently, so they are
    // wrapped by ui::guarded before being connected.
    auto liga = [this](ui::SpeedButton* b, std::function<void()> acao) {
        if (b) connect(b, &QToolButton::clicked, this, ui::guarded([acao](bool) { acao(); }));
    };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    bodyLayout()->addWidget(PageControl1, 1);
    tsLivrosEntradas = pagina(PageControl1, QStringLiteral("Livros Entradas"));
    tsLivrosSaidas = pagina(PageControl1, QStringLiteral("Livros Saídas"));
    tsEFD = pagina(PageControl1, QStringLiteral("EFD"));
    tsApuracao = pagina(PageControl1, QStringLiteral("Apuração ICMS e IPI"));
    tsNotasTecnicas = pagina(PageControl1, QStringLiteral("Notas Técnicas"));
    tsImportacaoXML = pagina(PageControl1, QStringLiteral("Importação XML"));

    // Books
    auto* entradas = new QVBoxLayout(tsLivrosEntradas);
    ckbAbreviacaoEntrada = check(tsLivrosEntradas, "ckbAbreviacaoEntrada", QStringLiteral("Inserir Abreviação nos Livros"),
                                 DS_MainTable, "ABREVIACAO_ENTRADA");
    ckbExibirIPI = check(tsLivrosEntradas, "ckbExibirIPI", QStringLiteral("Exibir Detalhes IPI nas Observações"),
                         DS_MainTable, "EXIBIR_IPI_OBSERVACOES");
    entradas->addWidget(ckbAbreviacaoEntrada);
    entradas->addWidget(ckbExibirIPI);
    entradas->addStretch();
    auto* saidas = new QVBoxLayout(tsLivrosSaidas);
    ckbAbreviacaoSaida = check(tsLivrosSaidas, "ckbAbreviacaoSaida", QStringLiteral("Inserir Abreviação nos Livros "),
                               DS_MainTable, "ABREVIACAO_SAIDA");
    saidas->addWidget(ckbAbreviacaoSaida);
    saidas->addStretch();

    // EFD: register 1400
    const QString dica1400 = QStringLiteral(
        "O Código IPM (Indice de Participação dos Municipios) utilizado SPED Fiscal no Registro 1400 apenas para as "
        "Federações que possuirem a tabela informada na SEFAZ.");
    auto* efd = new QVBoxLayout(tsEFD);
    efd->addWidget(painel(tsEFD, CategoriaSaida, QStringLiteral("Registro 1400 - Categorias de Saída"),
                          {{"SEQUENCIAL_CATEGORIA_PEDIDO", "Código", 80}, {"DESCRICAO", "Descrição", 300},
                           {"CODIGO_IPM", "Código IPM", 120}},
                          false));
    efd->addWidget(painel(tsEFD, CategoriaEntrada, QStringLiteral("Registro 1400 - Categorias de Entrada"),
                          {{"SEQUENCIAL_CATEGORIA_ENTRADA", "Código", 80}, {"DESCRICAO", "Descrição", 300},
                           {"CODIGO_IPM", "Código IPM", 120}},
                          false));
    for (TPainelLista* p : {&CategoriaSaida, &CategoriaEntrada}) {
        // The grid's parent is the group box made by painel, so the hint covers the whole group.
        p->grade->parentWidget()->setToolTip(dica1400);
        // Only the IPM code of a new row takes typing.
        p->grade->setReadOnly(false);
        // Columns 0 and 1, code and description, are filled by IncluiCategoria1400, so painel's
        // lock on the whole grid is replaced by a lock on these two.
        p->grade->setColumnReadOnly(0, true);
        p->grade->setColumnReadOnly(1, true);
        liga(p->inclui, [this, p] { IncluiCategoria1400(*p); });
        // While a row is being typed, excluding means giving it up; otherwise the current posted
        // row is removed. Neither asks for confirmation, unlike the reversal lists.
        liga(p->exclui, [p] {
            if (kardo::EmEdicao(p->lista->Query)) p->lista->Query->cancel();
            else p->lista->RemoveAtual();
        });
    }

    // Assessment: general, DIEF and reversals
    auto* apuracao = new QVBoxLayout(tsApuracao);
    PageControlApuracao = new QTabWidget(tsApuracao);
    PageControlApuracao->setObjectName(QStringLiteral("PageControlApuracao"));
    apuracao->addWidget(PageControlApuracao);
    tsGeral = pagina(PageControlApuracao, QStringLiteral("Geral"));
    tsDIEF = pagina(PageControlApuracao, QStringLiteral("DIEF"));
    tsEstornos = pagina(PageControlApuracao, QStringLiteral("Estornos"));

    auto* geral = new QVBoxLayout(tsGeral);
    gbFEEF = new QGroupBox(tsGeral);
    gbFEEF->setObjectName(QStringLiteral("gbFEEF"));
    auto* feef = new QFormLayout(gbFEEF);
    ckbCalculaFEEF = check(gbFEEF, "ckbCalculaFEEF", QStringLiteral("Calcula FEEF"), DS_MainTable, "CALCULA_FEEF");
    feef->addRow(ckbCalculaFEEF);
    edtAliquotaFEEF = edit(gbFEEF, "edtAliquotaFEEF", DS_MainTable, "PERCENTUAL_FEEF");
    auto* aliquota = new QHBoxLayout;
    aliquota->addWidget(edtAliquotaFEEF);
    aliquota->addWidget(new QLabel(QStringLiteral("%"), gbFEEF));
    feef->addRow(QStringLiteral("Alíquota"), aliquota);
    edtCompetenciaFEEF = new ui::DBDateEdit(gbFEEF);
    edtCompetenciaFEEF->setObjectName(QStringLiteral("edtCompetenciaFEEF"));
    edtCompetenciaFEEF->setDataSource(DS_MainTable);
    edtCompetenciaFEEF->setDataField(QStringLiteral("COMPETENCIA_INICIO_FEEF"));
    feef->addRow(QStringLiteral("Competência Inicial"), edtCompetenciaFEEF);
    edtHistoricoICMS = edit(gbFEEF, "edtHistoricoICMS", DS_MainTable, "ID_HISTORICO_ICMS");
    btnHistoricoICMS = botao(gbFEEF, QStringLiteral("btnHistoricoICMS"), QStringLiteral("..."));
    // The description is a joined column outside ColunasParametro(), for display only;
    // edtHistoricoICMSExit and btnHistoricoICMSClick write it to the row so that it follows the
    // chosen history.
    edtDescricaoHistoricoICMS = edit(gbFEEF, "edtDescricaoHistoricoICMS", DS_MainTable, "DescricaoHistoricoICMS");
    edtDescricaoHistoricoICMS->setReadOnly(true);
    edtDescricaoHistoricoICMS->setFocusPolicy(Qt::NoFocus);
    auto* historico = new QHBoxLayout;
    historico->addWidget(edtHistoricoICMS);
    historico->addWidget(btnHistoricoICMS);
    historico->addWidget(edtDescricaoHistoricoICMS, 1);
    feef->addRow(QStringLiteral("Histórico ICMS"), historico);
    // The obligation combos of FEEF, Fundersul and DIFAL share one lookup source, so FormShow
    // opens that query once for the three; each stores its key in its own column of the set.
    auto obrigacao = [this](QWidget* pai, const char* nome, const char* campo) {
        auto* c = new ui::DBLookupComboBox(pai);
        c->setObjectName(QLatin1String(nome));
        c->setDataSource(DS_MainTable);
        c->setDataField(QLatin1String(campo));
        c->setListSource(DS_tabela_obrigacao_icms);
        c->setKeyField(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS"));
        c->setListField(QStringLiteral("Descrição"));
        return c;
    };
    edtReceitaFEEF = edit(gbFEEF, "edtReceitaFEEF", DS_MainTable, "CODIGO_RECEITA_FEEF");
    feef->addRow(QStringLiteral("Código Receita"), edtReceitaFEEF);
    cmbObrigacaoFEEF = obrigacao(gbFEEF, "cmbObrigacaoFEEF", "ID_TABELA_OBRIGACAO_FEEF");
    feef->addRow(QStringLiteral("Código Obrigação"), cmbObrigacaoFEEF);
    geral->addWidget(gbFEEF);
    // Builds one group of revenue code and obligation and hands the two controls back through the
    // last two reference parameters, so the members are set by the call.
    auto grupoReceita = [&](const QString& titulo, const char* nomeReceita, const char* campoReceita,
                            const char* nomeObrigacao, const char* campoObrigacao, ui::DBEdit*& receita,
                            ui::DBLookupComboBox*& obrig) {
        auto* g = new QGroupBox(titulo, tsGeral);
        auto* f = new QFormLayout(g);
        receita = edit(g, nomeReceita, DS_MainTable, campoReceita);
        obrig = obrigacao(g, nomeObrigacao, campoObrigacao);
        f->addRow(QStringLiteral("Código Receita"), receita);
        f->addRow(QStringLiteral("Código Obrigação"), obrig);
        geral->addWidget(g);
    };
    grupoReceita(QStringLiteral("Fundersul "), "edtReceitaFundersul", "CODIGO_RECEITA_FUNDERSUL", "cmbObrigacaoFundersul",
                 "ID_TABELA_OBRIGACAO_FUNDERSUL", edtReceitaFundersul, cmbObrigacaoFundersul);
    grupoReceita(QStringLiteral("DIFAL "), "edtReceitaDifal", "CODIGO_RECEITA_DIFAL", "cmbObrigacaoDifal",
                 "ID_TABELA_OBRIGACAO_DIFAL", edtReceitaDifal, cmbObrigacaoDifal);
    geral->addStretch();
    // clicked is emitted for the user's clicks and not when code sets the box, which is why
    // FormShow calls the handler itself.
    connect(ckbCalculaFEEF, &QCheckBox::clicked, this, ui::guarded([this](bool) { ckbCalculaFEEFClick(); }));
    liga(btnHistoricoICMS, [this] { btnHistoricoICMSClick(); });
    // Leaving any of the four fields runs the same handler, which reads edtHistoricoICMS alone and
    // refreshes the history description.
    for (QWidget* w : {static_cast<QWidget*>(edtHistoricoICMS), static_cast<QWidget*>(edtReceitaFEEF),
                       static_cast<QWidget*>(edtReceitaFundersul), static_cast<QWidget*>(edtReceitaDifal)})
        setOnExit(w, [this](QWidget*) { edtHistoricoICMSExit(); });

    // DIEF
    auto* dief = new QVBoxLayout(tsDIEF);
    PageControlDIEF = new QTabWidget(tsDIEF);
    PageControlDIEF->setObjectName(QStringLiteral("PageControlDIEF"));
    dief->addWidget(PageControlDIEF);
    QWidget* despesas = pagina(PageControlDIEF, QStringLiteral("Despesas"));
    QWidget* estoque = pagina(PageControlDIEF, QStringLiteral("Estoque"));
    new QVBoxLayout(despesas);
    new QVBoxLayout(estoque);
    despesas->layout()->addWidget(painel(despesas, DespesasDIEF, {}, {{"CODIGO_DESPESA_DIEF", "ID", 60}, {"DESC_DESPESA", "Despesa", 360}},
                                         true, {QStringLiteral("Inclui Item em Despesas"), QStringLiteral("Exclui Item de Despesas")}));
    estoque->layout()->addWidget(painel(estoque, EstoqueDIEF, {}, {{"CODIGO_ESTOQUE_DIEF", "ID", 60}, {"DESC_ESTOQUE", "Estoque", 360}},
                                        true, {QStringLiteral("Incluir Item em Estoque"), QStringLiteral("Excluir Item do Estoque")}));
    // p is a pointer to a panel member, copied into each action, so it stays valid for the life of
    // the window.
    for (TPainelLista* p : {&DespesasDIEF, &EstoqueDIEF}) {
        liga(p->inclui, [this, p] { IncluiDIEF(*p); });
        liga(p->altera, [this, p] { AlteraDIEF(*p); });
        liga(p->exclui, [this, p] { ExcluiDIEF(*p); });
    }
    // Connected only after the pages were added, because adding the first page already changes the
    // current tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, ui::guarded([this](int) { PageControl1Change(); }));

    // Reversals
    auto* estornos = new QVBoxLayout(tsEstornos);
    PageControlEstornos = new QTabWidget(tsEstornos);
    PageControlEstornos->setObjectName(QStringLiteral("PageControlEstornos"));
    estornos->addWidget(PageControlEstornos);
    const QList<Coluna> colunasItens = {{"CODIGO_GRUPO_ICMS", "Grupo ICMS", 70},
                                        {"DESCRICAO", "Descrição", 160},
                                        {"DESTINO", "Destino", 50},
                                        {"SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria Pedido", 70},
                                        {"CODIGO_NATUREZA_OPERACAO", "CFOP", 50},
                                        {"CODIGO_SITUACAO_TRIBUTARIA", "CST", 40},
                                        {"NOME", "Nome", 160},
                                        {"ALIQUOTA", "Aliq.", 60, ",0.00########"},
                                        {"REDUCAO", "Redução", 60, ",0.0000"}};
    const QList<Coluna> colunasSaida = {{"SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria Saída", 90}, {"DESCRICAO", "Descrição", 220}};
    const QList<Coluna> colunasEntrada = {{"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria Entrada", 90}, {"DESCRICAO", "Descrição", 220}};
    struct DefRegra {
        const char* pagina;
        const char* gera;
        const char* nomeGera;
        const char* codigo;
        const char* historico;
        const char* descricao;
        const char* campoGera;
    };
    // Index 0 is the own-consumption reversal and 1 that of benefited exits. The same index is
    // used for Estorno[], EditCodigoEstorno, MostraEstorno and the page numbers in
    // TF_ParametroLivros::MainTableBeforePost, so the order must match in all of them.
    const DefRegra regras[2] = {
        {"Estorno Consumo Próprio", "Gera Estorno Consumo Próprio", "CkB_GeraEstornoConsumoProprio",
         "CODIGO_AJUSTE_CONSUMO_PROPRIO", "ID_HISTORICO_CONSUMO_PROPRIO", "HISTORICO_ICMS", "GERA_ESTORNO_CONSUMO_PROPRIO"},
        {"Estorno de Créditos Proporcional as Saídas Beneficiadas", "Gera Estorno de Créditos Proporcional as Saídas Beneficiadas",
         "CkB_GeraEstSaidasBeneficiadas", "COD_AJUSTE_SAIDAS_BENEFICIADAS", "ID_HIST_SAIDAS_BENEFICIADAS",
         "HISTORICO_ICMS_SAIDAS", "GERA_EST_SAIDAS_BENEFICIADAS"},
    };
    for (int r = 0; r < 2; ++r) {
        TRegraEstorno& e = Estorno[r];
        const DefRegra& d = regras[r];
        e.pagina = pagina(PageControlEstornos, QString::fromUtf8(d.pagina));
        auto* v = new QVBoxLayout(e.pagina);
        auto* campos = new QFormLayout;
        e.gera = check(e.pagina, d.nomeGera, QString::fromUtf8(d.gera), DS_MainTable, d.campoGera);
        campos->addRow(e.gera);
        e.codigo = edit(e.pagina, r == 0 ? "edtCodigoAjusteConsumoProprio" : "edtCodAjusteSaidasBeneficiadas", DS_MainTable,
                        d.codigo);
        campos->addRow(QStringLiteral("Código Ajuste Apuração ICMS"), e.codigo);
        e.historico = edit(e.pagina, r == 0 ? "edtHistoricoConsumoProprio" : "edtHistSaidasBeneficiadas", DS_MainTable,
                           d.historico);
        e.pesquisaHistorico = botao(e.pagina, r == 0 ? QStringLiteral("btnHistoricoConsumoProprio")
                                                     : QStringLiteral("btnHistSaidasBeneficiadas"),
                                    QStringLiteral("..."));
        e.descricao = edit(e.pagina, r == 0 ? "edtDescHistoricoConsumoProprio" : "edtDescHistSaidasBeneficiadas",
                           DS_MainTable, d.descricao);
        e.descricao->setReadOnly(true);
        e.descricao->setFocusPolicy(Qt::NoFocus);
        auto* h = new QHBoxLayout;
        h->addWidget(e.historico);
        h->addWidget(e.pesquisaHistorico);
        h->addWidget(e.descricao, 1);
        campos->addRow(QStringLiteral("Histórico"), h);
        v->addLayout(campos);
        // r is captured by value, so each handler keeps the rule it was made for after the loop
        // moves on.
        connect(e.gera, &QCheckBox::clicked, this, ui::guarded([this, r](bool) { CkB_GeraEstornoClick(r); }));
        liga(e.pesquisaHistorico, [this, r] { PesquisaHistoricoEstorno(r); });
        setOnExit(e.historico, [this, r](QWidget*) { HistoricoEstornoExit(r); });
        auto* insumos = new QGroupBox(QStringLiteral("ICMS Insumos"), e.pagina);
        new QHBoxLayout(insumos);
        if (r == 0) {
            auto* itens = new QHBoxLayout;
            itens->addWidget(painel(e.pagina, EstornoConsumoProprio, QStringLiteral("Faturamento Consumo Próprio"), colunasItens, false));
            itens->addWidget(painel(e.pagina, EstornoFaturamentoEfetivo, QStringLiteral("Faturamento Efetivo"), colunasItens, false));
            v->addLayout(itens);
            insumos->layout()->addWidget(painel(insumos, EstornoCategoriaDevolucao, QStringLiteral("Devolução"), colunasSaida, false));
            insumos->layout()->addWidget(
                painel(insumos, EstornoCategoriaEscriturada, QStringLiteral("Escriturada"), colunasEntrada, false));
            // Whatever is in listas follows the rule's check box: FormShow opens these lists and
            // AjustaBotoesEstorno sets their buttons.
            e.listas = {&EstornoConsumoProprio, &EstornoFaturamentoEfetivo, &EstornoCategoriaDevolucao,
                        &EstornoCategoriaEscriturada};
        } else {
            v->addWidget(painel(e.pagina, EstornoCreditoSemRetorno, QStringLiteral("Saídas sem Retorno"), colunasItens, false));
            insumos->layout()->addWidget(painel(insumos, EstornoCreditoDevolucao, QStringLiteral("Devolução"), colunasSaida, true));
            insumos->layout()->addWidget(
                painel(insumos, EstornoCreditoEscriturada, QStringLiteral("Escriturada"), colunasEntrada, true));
            e.listas = {&EstornoCreditoSemRetorno, &EstornoCreditoDevolucao, &EstornoCreditoEscriturada};
        }
        v->addWidget(insumos, 1);
        for (TPainelLista* p : e.listas) {
            // Set only now because AjustaBotoesEstorno needs the buttons of the rule's panels,
            // which painel has just made.
            p->lista->aposAbrir = [this, r] { AjustaBotoesEstorno(r); };
            // Panels with a change button go through an editor, since their rows can have
            // materials; the others take rows straight from the multiple selection.
            if (p->altera) {
                liga(p->inclui, [this, p] { IncluiCategoriaBeneficiada(*p); });
                liga(p->altera, [this, p] { AlteraCategoriaBeneficiada(*p); });
                liga(p->exclui, [this, p] { ExcluiCategoriaBeneficiada(*p); });
            } else {
                liga(p->inclui, [this, p] { IncluiNaLista(*p); });
                liga(p->exclui, [this, p] { ExcluiDaLista(*p); });
            }
            // Covers changes between two openings, for instance the removal of the last row, after
            // which exclude must be disabled.
            connect(p->lista->Query, &Query::dataChanged, this, [this, r] { AjustaBotoesEstorno(r); });
        }
    }

    // Technical notes
    auto* notas = new QVBoxLayout(tsNotasTecnicas);
    notas->addWidget(painel(tsNotasTecnicas, NotaTecnica, {},
                            {{"CODIGO", "Código", 80}, {"NOME", "Nome", 220}, {"VERSAO", "Versão", 80, "##,###,##0.00"},
                             {"CODIGO_EFD", "Modelo Doc", 70}, {"DATA_HOMOLOGACAO", "Homologação", 90},
                             {"DATA_PRODUCAO", "Produção", 90}},
                            true));
    liga(NotaTecnica.inclui, [this] { IncluiNotaTecnica(); });
    liga(NotaTecnica.altera, [this] { AlteraNotaTecnica(); });
    liga(NotaTecnica.exclui, [this] { ExcluiNotaTecnica(); });

    // XML imports
    auto* xml = new QFormLayout(tsImportacaoXML);
    edtCaminhoBase = edit(tsImportacaoXML, "edtCaminhoBase", DS_MainTable, "CAMINHO_BASE");
    btnCaminhoBase = botao(tsImportacaoXML, QStringLiteral("btnCaminhoBase"), QStringLiteral("..."),
                           QStringLiteral("Selecionar Diretório"));
    auto* caminho = new QHBoxLayout;
    caminho->addWidget(edtCaminhoBase, 1);
    caminho->addWidget(btnCaminhoBase);
    xml->addRow(QStringLiteral("Caminho Base"), caminho);
    liga(btnCaminhoBase, [this] { btnCaminhoBaseClick(); });

    FirstTabField = ckbAbreviacaoEntrada;
}

// -- Showing and saving

void TF_ParametroLivrosDetalhe::NovoRegistro(Query& Table)
{
    // The lists are cleared on both sides of the base call: before, so that nothing held for an
    // earlier set mixes with this one; after, so that nothing left over is carried to the next.
    DescartaListas();
    TF_DetailGrid5::NovoRegistro(Table);
    DescartaListas();
}

void TF_ParametroLivrosDetalhe::AlteraRegistro(Query& Table)
{
    // Abre keeps pending rows instead of reading those of the set being opened, so none may remain
    // from before.
    DescartaListas();
    TF_DetailGrid5::AlteraRegistro(Table);
    DescartaListas();
}

void TF_ParametroLivrosDetalhe::Grava()
{
    // During the base save OnCommit writes the lists. If the save throws, ConfirmaListas is not
    // reached and the lists are not told to forget their rows.
    TF_DetailGrid5::Grava();
    ConfirmaListas();
}

void TF_ParametroLivrosDetalhe::Cancela()
{
    TF_DetailGrid5::Cancela();
    DescartaListas();
}

// Steps in only when the lists are the sole change: for example, a technical note was added but no
// field of the set was touched. Otherwise the base class decides.
void TF_ParametroLivrosDetalhe::FormClose(bool& CanClose)
{
    // Lists changed while the set itself was not: the same question as for the set.
    if (MainTable && !NO_Update && ListasPendentes() && !MainTable->updatesPending()
        && !kardo::RegistroAlterado(MainTable)) {
        const unsigned resposta = ui::MessageDlg(siLang_F_DetailGrid5->message(QStringLiteral("IDS_1")),
                                                 ui::MsgType::Confirmation, ui::Yes | ui::No | ui::Cancel);
        // Yes and No leave CanClose as it came; Cancel keeps the window open with the pending rows
        // intact.
        if (resposta == ui::Yes) Grava();
        else if (resposta == ui::No) Cancela();
        else CanClose = false;
        return;
    }
    TF_DetailGrid5::FormClose(CanClose);
}

void TF_ParametroLivrosDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    Q_Empresa->close();
    // The company can be chosen only for a new set, which starts with the current one; a stored
    // set keeps its company.
    if (MainTable && MainTable->state() == Query::State::Insert) {
        cmbEmpresa->setEnabled(true);
        // Written before the lists are opened, because the technical notes further down take their
        // parameter from this field.
        MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(kardo::EmpresaAtual());
    } else {
        cmbEmpresa->setEnabled(false);
    }
    Q_Empresa->open();
    Q_tabela_obrigacao_icms->close();
    Q_tabela_obrigacao_icms->open();
    PageControl1->setCurrentWidget(tsLivrosEntradas);
    PageControlDIEF->setCurrentIndex(0);
    for (TPainelLista* p : {&CategoriaSaida, &CategoriaEntrada}) {
        // Parameters must be set before Abre, which opens the query with them. A new set has a
        // fresh id, so its lists open empty.
        p->lista->Query->paramByName(QStringLiteral("ID_PARAMETRO_LIVRO")).setValue(IdParametroLivro());
        p->lista->Abre();
    }
    NotaTecnica.lista->Query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaSelecionada());
    NotaTecnica.lista->Abre();
    ckbCalculaFEEFClick();
    // The check box state is applied before the lists open; each opening then runs
    // AjustaBotoesEstorno once more through aposAbrir, now with the rows known.
    for (int r = 0; r < 2; ++r) {
        if (r == 1) PageControlApuracao->setCurrentWidget(tsGeral);
        CkB_GeraEstornoClick(r);
        for (TPainelLista* p : Estorno[r].listas) {
            p->lista->Query->paramByName(QStringLiteral("ID_PARAMETRO_LIVRO")).setValue(IdParametroLivro());
            p->lista->Abre();
        }
    }
    PageControlEstornos->setCurrentWidget(Estorno[0].pagina);
}

void TF_ParametroLivrosDetalhe::PageControl1Change()
{
    // Runs at each change of page, but the DIEF lists are read only when the assessment page is
    // the one shown. Coming back reads them again, unless they hold unsaved rows, which Abre
    // keeps.
    if (PageControl1->currentWidget() != tsApuracao || !MainTable || !MainTable->active()) return;
    for (TPainelLista* p : {&DespesasDIEF, &EstoqueDIEF}) {
        p->lista->Query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaSelecionada());
        p->lista->Abre();
    }
}

// -- FEEF

void TF_ParametroLivrosDetalhe::ckbCalculaFEEFClick()
{
    // Unticking makes the fields read-only but clears nothing, so ticking again finds the same
    // values.
    const bool ligado = ckbCalculaFEEF->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(edtAliquotaFEEF), static_cast<QWidget*>(edtCompetenciaFEEF),
                       static_cast<QWidget*>(edtHistoricoICMS), static_cast<QWidget*>(cmbObrigacaoFEEF),
                       static_cast<QWidget*>(edtReceitaFEEF)})
        kardo::HabilitaControle(w, ligado);
    // HabilitaControle leaves a button as it is, so this one is switched directly.
    btnHistoricoICMS->setEnabled(ligado);
}

QString TF_ParametroLivrosDetalhe::BuscaDescricaoHistorico(const QVariant& id)
{
    // A separate query, so the set's own table is not disturbed; an unknown id gives an empty
    // string rather than an error.
    Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT DESCRICAO FROM KARDO_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = :ID"));
    q.paramByName(QStringLiteral("ID")).setValue(id);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

void TF_ParametroLivrosDetalhe::btnHistoricoICMSClick()
{
    if (!btnHistoricoICMS->isEnabled()) return;
    edtHistoricoICMS->setFocus();
    // Only histories of TIPO 'D' are offered here, while PesquisaHistoricoEstorno lists them
    // whatever their type.
    const QVariant id = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT ID_HISTORICO_ICMS AS \"ID Histórico\", DESCRICAO AS \"Desccrição Histórico\"\n"
                       "  FROM KARDO_FIS.HISTORICO_ICMS WHERE TIPO = 'D'"),
        1, 0, 3, kardo::pgWordSearch, {});
    // Without a result the set is not touched. edit() comes only after this test, so an abandoned
    // search does not put the set into edit.
    if (id.isNull() || !MainTable) return;
    if (!kardo::EmEdicao(MainTable)) MainTable->edit();
    MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ICMS")).setValue(id);
    MainTable->fieldByName(QStringLiteral("DescricaoHistoricoICMS")).setValue(BuscaDescricaoHistorico(id));
}

void TF_ParametroLivrosDetalhe::edtHistoricoICMSExit()
{
    const QString texto = edtHistoricoICMS->text().trimmed();
    // The description is written only while the set is in edit or insert; tabbing through a set in
    // browse changes nothing.
    if (texto.isEmpty() || !kardo::EmEdicao(MainTable)) return;
    bool numero = false;
    const int id = texto.toInt(&numero);
    // Text that is no whole number, such as "12a", empties the description; "12" is looked up, and
    // an unknown number also gives an empty text.
    MainTable->fieldByName(QStringLiteral("DescricaoHistoricoICMS"))
        .setValue(numero ? BuscaDescricaoHistorico(id) : QString());
}

// -- Reversals

QWidget* TF_ParametroLivrosDetalhe::EditCodigoEstorno(int regra) const { return Estorno[regra].codigo; }
// regra must be 0 or 1, the index of the rule; MainTableBeforePost passes the control to
// ParametroRecusado as the place for the focus.
QWidget* TF_ParametroLivrosDetalhe::EditHistoricoEstorno(int regra) const { return Estorno[regra].historico; }

void TF_ParametroLivrosDetalhe::MostraEstorno(int regra, bool codigo)
{
    Q_UNUSED(codigo);
    // From the outer tab to the inner one, so the field ends up visible and can take the focus.
    // Moving to tsApuracao from another page also fires PageControl1Change, which opens the DIEF
    // lists.
    PageControl1->setCurrentWidget(tsApuracao);
    PageControlApuracao->setCurrentWidget(tsEstornos);
    PageControlEstornos->setCurrentWidget(Estorno[regra].pagina);
}

void TF_ParametroLivrosDetalhe::CkB_GeraEstornoClick(int regra)
{
    TRegraEstorno& e = Estorno[regra];
    const bool ligado = e.gera->isChecked();
    // These two are disabled outright, unlike the FEEF fields, which HabilitaControle only makes
    // read-only.
    for (QWidget* w : {static_cast<QWidget*>(e.codigo), static_cast<QWidget*>(e.historico)}) {
        w->setEnabled(ligado);
        QPalette p = w->palette();
        // Base is changed and Window is not, so unticking again gives the same colour.
        p.setColor(QPalette::Base, ligado ? QColor(Qt::white) : w->palette().color(QPalette::Window));
        w->setPalette(p);
    }
    e.pesquisaHistorico->setEnabled(ligado);
    AjustaBotoesEstorno(regra);
}

void TF_ParametroLivrosDetalhe::AjustaBotoesEstorno(int regra)
{
    const bool ligado = Estorno[regra].gera->isChecked();
    for (TPainelLista* p : Estorno[regra].listas) {
        // A closed list counts as empty. With the box ticked and no rows, include is enabled while
        // exclude and change are not; unticked, all of them are disabled.
        const bool temLinhas = p->lista->Query->active() && !p->lista->Query->isEmpty();
        p->inclui->setEnabled(ligado);
        p->exclui->setEnabled(ligado && temLinhas);
        if (p->altera) p->altera->setEnabled(ligado && temLinhas);
    }
}

void TF_ParametroLivrosDetalhe::PesquisaHistoricoEstorno(int regra)
{
    TRegraEstorno& e = Estorno[regra];
    e.historico->setFocus();
    const QVariant id = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT ID_HISTORICO_ICMS AS \"Código Histórico\", DESCRICAO AS \"Descrição\",\n"
                       "       CASE TIPO WHEN 'E' THEN 'Dedução' WHEN 'D' THEN 'Débito' ELSE 'Crédito' END AS \"Tipo\",\n"
                       "       CASE WHEN coalesce(ESTORNO, 0) = 1 THEN 'Sim' ELSE 'Não' END AS \"Estorno\",\n"
                       "       CODIGO_SUBITEM AS \"Código SubItem\",\n"
                       "       DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Fundamentação Legal\"\n"
                       "  FROM KARDO_FIS.HISTORICO_ICMS\n"
                       " ORDER BY DESCRICAO"),
        1, 2, 3, kardo::pgWordSearch, {});
    if (id.isNull() || !MainTable) return;
    if (!kardo::EmEdicao(MainTable)) MainTable->edit();
    // dataField() tells which column the rule uses, ID_HISTORICO_CONSUMO_PROPRIO for 0 and
    // ID_HIST_SAIDAS_BENEFICIADAS for 1, so one method serves both.
    MainTable->fieldByName(e.historico->dataField()).setValue(id);
    // Fills the description the same way as leaving the field by hand would.
    HistoricoEstornoExit(regra);
}

void TF_ParametroLivrosDetalhe::HistoricoEstornoExit(int regra)
{
    if (!kardo::EmEdicao(MainTable)) return;
    TRegraEstorno& e = Estorno[regra];
    const kardo::db::Field id = MainTable->fieldByName(e.historico->dataField());
    const kardo::db::Field descricao = MainTable->fieldByName(e.descricao->dataField());
    // A blank id clears both columns. MainTableBeforePost then refuses the post if the rule is
    // ticked.
    if (id.asString().trimmed().isEmpty()) {
        id.clear();
        descricao.clear();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT DESCRICAO FROM KARDO_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = :ID"));
    q.paramByName(QStringLiteral("ID")).setValue(id.value());
    q.open();
    if (q.isEmpty()) {
        // The old description is cleared before the warning, since ParametroAdvertido does not
        // return and the last line is not reached.
        descricao.clear();
        kardo::ParametroAdvertido(QStringLiteral("Histórico não cadastrado."), e.historico);
    }
    descricao.setValue(q.field(0).value());
}

void TF_ParametroLivrosDetalhe::IncluiNaLista(TPainelLista& painel)
{
    TListaParametro& lista = *painel.lista;
    // Position 0 is ID_PARAMETRO_LIVRO and position 1 the item or category, as listaItens and
    // listaCategorias build it; the branches below go by that name.
    const QString coluna = lista.definicao().colunasInsercao.at(1);
    // Taken from the open list and not from the table, so the picker does not offer again what was
    // added since the last save.
    const QStringList presentes = kardo::ValoresDaColuna(*lista.Query, coluna);
    QString sql;
    int operador = 3, campo = 1, resultado = 1;
    // The joins are those of juncaoItem without its first entry, because the FROM already supplies
    // I. With items 7 and 12 in the list the WHERE ends in "AND I.SEQUENCIAL_ITEM_GRUPO_ICMS NOT
    // IN (7, 12)".
    if (coluna == QLatin1String("SEQUENCIAL_ITEM_GRUPO_ICMS")) {
        sql = QStringLiteral(
                  "SELECT G.CODIGO_GRUPO_ICMS AS \"Grupo ICMS\", G.DESCRICAO AS \"Descrição\", I.DESTINO AS \"Destino\",\n"
                  "       I.SEQUENCIAL_CATEGORIA_PEDIDO AS \"Categoria Pedido\", CP.DESCRICAO AS \"Descrição Categoria\",\n"
                  "       I.CODIGO_NATUREZA_OPERACAO AS \"CFOP\", I.CODIGO_SITUACAO_TRIBUTARIA AS \"CST\",\n"
                  "       ST.DESCRICAO AS \"Nome\", I.ALIQUOTA AS \"Alíquota\", I.REDUCAO AS \"Redução\",\n"
                  "       I.SEQUENCIAL_ITEM_GRUPO_ICMS AS \"ID\"\n"
                  "  FROM KARDO_VEN.ITEM_GRUPO_ICMS I\n") +
              juncaoItem(QStringLiteral("I.SEQUENCIAL_ITEM_GRUPO_ICMS")).mid(1).join(QLatin1Char('\n')) +
              QStringLiteral("\n WHERE I.SEQUENCIAL_GRUPO_ICMS > 0") +
              kardo::ExcluiValores(QStringLiteral("I.SEQUENCIAL_ITEM_GRUPO_ICMS"), presentes) +
              QStringLiteral("\n ORDER BY G.CODIGO_GRUPO_ICMS, I.DESTINO, I.SEQUENCIAL_CATEGORIA_PEDIDO, I.CODIGO_NATUREZA_OPERACAO");
        // The item key is the eleventh column of this SELECT, "ID", counted from 1; in the two
        // category searches it is the first.
        resultado = 11;
        if (&painel == &EstornoCreditoSemRetorno) {
            operador = 1;
            campo = 2;
        }
    } else if (coluna == QLatin1String("SEQUENCIAL_CATEGORIA_ENTRADA")) {
        // ExcluiValores yields either nothing or a text starting with AND, so 1 = 1 keeps the
        // WHERE valid in both cases.
        sql = QStringLiteral("SELECT SEQUENCIAL_CATEGORIA_ENTRADA AS \"Categoria Entrada\", DESCRICAO AS \"Descrição\"\n"
                             "  FROM KARDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE 1 = 1") +
              kardo::ExcluiValores(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), presentes) +
              QStringLiteral("\n ORDER BY DESCRICAO, SEQUENCIAL_CATEGORIA_ENTRADA");
    } else {
        sql = QStringLiteral("SELECT SEQUENCIAL_CATEGORIA_PEDIDO AS \"Categoria Saída\", DESCRICAO AS \"Descrição\"\n"
                             "  FROM KARDO_VEN.CATEGORIA_PEDIDO WHERE OPERACAO = 'D'") +
              kardo::ExcluiValores(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), presentes) +
              QStringLiteral("\n ORDER BY DESCRICAO, SEQUENCIAL_CATEGORIA_PEDIDO");
    }
    const std::optional<QStringList> escolhidos = kardo::PesquisaMultiplaSelecao(sql, resultado, campo, operador);
    if (!escolhidos) return;
    // Each chosen value becomes a posted row of its own. If one is refused, the exception ends the
    // loop and the rows before it stay in the list.
    for (const QString& valor : *escolhidos)
        lista.NovaLinha({{QStringLiteral("ID_PARAMETRO_LIVRO"), IdParametroLivro()}, {coluna, valor}});
    // With rows now pending Abre does not read again; it only runs aposAbrir to refresh the
    // buttons.
    lista.Abre();
}

void TF_ParametroLivrosDetalhe::ExcluiDaLista(TPainelLista& painel)
{
    // The emptiness test comes first, so no question is asked about a row that is not there.
    if (painel.lista->Query->isEmpty() || !confirma(perguntaExclusao)) return;
    painel.lista->RemoveAtual();
    painel.lista->Abre();
}

// -- Register 1400

void TF_ParametroLivrosDetalhe::IncluiCategoria1400(TPainelLista& painel)
{
    TListaParametro& lista = *painel.lista;
    const bool saida = &painel == &CategoriaSaida;
    const Categoria& c = saida ? categoriaPedido : categoriaEntrada;
    // A row still being typed is posted first; if validaLinha refuses it, for want of an IPM code
    // for instance, the exception ends the method before the search opens.
    if (kardo::EmEdicao(lista.Query)) lista.Query->post();
    // The search window is a global shared object, so its query is closed and its result column
    // and search mode are set anew at each use.
    kardo::TF_PesquisaGlobal& pesquisa = *kardo::F_PesquisaGlobal;
    pesquisa.Query().close();
    // For exits this gives SELECT DESCRICAO AS "Descrição", SEQUENCIAL_CATEGORIA_PEDIDO AS
    // "Número" FROM KARDO_VEN.CATEGORIA_PEDIDO ORDER BY DESCRICAO; the key is the second column,
    // hence ResultField 2.
    pesquisa.Query().setSql(QStringLiteral("SELECT DESCRICAO AS \"Descrição\", %1 AS \"%2\" FROM %3 ORDER BY DESCRICAO")
                                .arg(QLatin1String(c.coluna), saida ? QStringLiteral("Número") : QStringLiteral("Código"),
                                     QLatin1String(c.tabela)));
    pesquisa.ResultField = 2;
    pesquisa.WordSearch = false;
    const QVariant categoria = pesquisa.Open();
    if (categoria.isNull()) return;
    Query& q = *lista.Query;
    // The row is appended but not posted here: the user still has to type the IPM code, and
    // validaLinha checks it when the row is posted.
    q.append();
    q.fieldByName(QStringLiteral("ID_PARAMETRO_DIPAM")).setValue(kardo::ProximoSequencial(lista.definicao().sequencia));
    q.fieldByName(QStringLiteral("ID_PARAMETRO_LIVRO")).setValue(IdParametroLivro());
    q.fieldByName(QLatin1String(c.coluna)).setValue(categoria);
    // The list's definition has no display query, so the description is fetched here.
    q.fieldByName(QStringLiteral("DESCRICAO"))
        .setValue(kardo::BuscaValor(QLatin1String(c.tabela), QStringLiteral("DESCRICAO"), QLatin1String(c.coluna), categoria));
    // Column 2 is CODIGO_IPM, the only one open to typing.
    painel.grade->setFocusedColumn(2);
}

// -- Benefited-exit categories, DIEF lines and technical notes: each through its editor

void TF_ParametroLivrosDetalhe::IncluiCategoriaBeneficiada(TPainelLista& painel)
{
    // The address of the panel picks the editor: true for the returns panel, false for the booked
    // entries.
    auto editor = CriaEditorInsumos(&painel == &EstornoCreditoDevolucao, this);
    editor->V_IdParametroLivro = IdParametroLivro().toDouble();
    editor->NovoRegistro(*painel.lista->Query);
    // Reads the list again if the editor left nothing pending; otherwise only the buttons are
    // refreshed.
    painel.lista->Abre();
}

void TF_ParametroLivrosDetalhe::AlteraCategoriaBeneficiada(TPainelLista& painel)
{
    if (painel.lista->Query->isEmpty()) return;
    auto editor = CriaEditorInsumos(&painel == &EstornoCreditoDevolucao, this);
    editor->V_IdParametroLivro = IdParametroLivro().toDouble();
    editor->AlteraRegistro(*painel.lista->Query);
    painel.lista->Abre();
}

void TF_ParametroLivrosDetalhe::ExcluiCategoriaBeneficiada(TPainelLista& painel)
{
    Query& q = *painel.lista->Query;
    if (q.isEmpty() || !confirma(perguntaExclusao)) return;
    const bool devolucao = &painel == &EstornoCreditoDevolucao;
    const QVariant chave = q.fieldByName(painel.lista->definicao().chave).value();
    const QString tipo = TipoMateriais(devolucao);
    // An open child list knows about unsaved materials, which QTDE does not: with QTDE 0 and one
    // material just added, recordCount is 1 and the category is kept. TemListaFilha is asked first
    // so that no list is opened merely to count.
    const int materiais = TemListaFilha(tipo, chave) ? ListaFilha(tipo, chave).Query->recordCount()
                                                     : int(q.fieldByName(QStringLiteral("QTDE")).asInteger());
    if (materiais > 0)
        kardo::ParametroRecusado(QStringLiteral("Não é possível excluir esta categoria. Existem materiais cadastrados."));
    DescartaListaFilha(tipo, chave);
    painel.lista->RemoveAtual();
    painel.lista->Abre();
}

void TF_ParametroLivrosDetalhe::IncluiDIEF(TPainelLista& painel)
{
    auto editor = CriaEditorDIEF(&painel == &DespesasDIEF ? TTipoDIEF::Despesa : TTipoDIEF::Estoque, this);
    editor->ModoInclusao();
    editor->NovoRegistro(*painel.lista->Query);
    painel.lista->Abre();
}

void TF_ParametroLivrosDetalhe::AlteraDIEF(TPainelLista& painel)
{
    if (painel.lista->Query->isEmpty()) return;
    auto editor = CriaEditorDIEF(&painel == &DespesasDIEF ? TTipoDIEF::Despesa : TTipoDIEF::Estoque, this);
    editor->ModoAlteracao();
    editor->AlteraRegistro(*painel.lista->Query);
    painel.lista->Abre();
}

void TF_ParametroLivrosDetalhe::ExcluiDIEF(TPainelLista& painel)
{
    Query& q = *painel.lista->Query;
    if (q.isEmpty()) return;
    const bool despesa = &painel == &DespesasDIEF;
    const TTipoDIEF tipo = despesa ? TTipoDIEF::Despesa : TTipoDIEF::Estoque;
    // The key is noted before the editor runs, because afterwards the current row may be another
    // one. Comparing it with the current key then shows whether the line is still there or was
    // removed.
    const QVariant chave = q.fieldByName(painel.lista->definicao().chave).value();
    // ListaFilha opens the accounts if they were not open yet and otherwise returns them with
    // unsaved changes, so a line with an account added a moment ago is refused too.
    if (despesa && !ListaFilha(TipoContasDIEF(tipo), chave).Query->isEmpty())
        kardo::ParametroRecusado(QStringLiteral("Existem Contas Cadastradas! Faça a exclusão primeiro! "));
    auto editor = CriaEditorDIEF(tipo, this);
    editor->ExcluiRegistro(q, true, 0);
    // The stored accounts of a removed line go with it.
    if (q.isEmpty() || q.fieldByName(painel.lista->definicao().chave).value() != chave)
        DescartaListaFilha(TipoContasDIEF(tipo), chave);
    painel.lista->Abre();
}

void TF_ParametroLivrosDetalhe::IncluiNotaTecnica()
{
    // The editor lives only for this call; unique_ptr deletes it on return or on an exception.
    auto editor = std::make_unique<TF_ParametrosNotaTecnica>(this);
    editor->NovoRegistro(*NotaTecnica.lista->Query);
    NotaTecnica.lista->Abre();
}

void TF_ParametroLivrosDetalhe::AlteraNotaTecnica()
{
    if (NotaTecnica.lista->Query->isEmpty()) return;
    auto editor = std::make_unique<TF_ParametrosNotaTecnica>(this);
    editor->AlteraRegistro(*NotaTecnica.lista->Query);
    NotaTecnica.lista->Abre();
}

void TF_ParametroLivrosDetalhe::ExcluiNotaTecnica()
{
    if (NotaTecnica.lista->Query->isEmpty()) return;
    auto editor = std::make_unique<TF_ParametrosNotaTecnica>(this);
    editor->ExcluiRegistro(*NotaTecnica.lista->Query, true, 0);
    NotaTecnica.lista->Abre();
}

void TF_ParametroLivrosDetalhe::btnCaminhoBaseClick()
{
    const QString pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecionar Diretório"));
    // An empty path means that the dialog was cancelled; the set is then neither changed nor put
    // into edit.
    if (pasta.isEmpty() || !MainTable) return;
    if (!kardo::EmEdicao(MainTable)) MainTable->edit();
    MainTable->fieldByName(QStringLiteral("CAMINHO_BASE")).setValue(pasta);
}
