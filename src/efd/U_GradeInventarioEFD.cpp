/*
 * Keeps the rows of one saved inventory (one company, period and base date) in an editable grid
 * and in the database at the same time. The key comes from a callback that is asked again at each
 * use, so the grid follows what the window holds at that moment. Typed or searched codes go
 * through one catalogue SQL, which fills description and unit while editing and gives the product
 * and material ids when the row is written. Posts and deletes reach the table through an update
 * object as soon as they happen. processa rebuilds the saved rows first and then reopens the grid
 * on them.
 */
#include "efd/U_GradeInventarioEFD.h"

#include "efd/EfdLeiaute.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QDateTime>
#include <algorithm>
#include <tuple>

namespace kardo::efd {

using db::Query;

namespace {

// The dataset, its update object and the lookup query are all built on this alias, so they read
// and write the same database.
const QString Alias = QStringLiteral("Data_Base");

// A constant text of the code as an SQL literal.
QString literal(const QString& texto) { return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// The saved inventory takes no negative quantity or value (nor does its table).
void recusaNegativo(const QVariant& valor, const QString& mensagem)
{
    if (!valor.isNull() && valor.toDouble() < 0) throw Error(mensagem);
}

}  // namespace

// Builds the dataset, its write SQL, the grid columns and the popup, but opens nothing: rows
// appear with abre. The profile is kept by reference and must outlive this object. The key
// callback is stored, not called, so the window's dates may still be unset here.
GradeInventarioEFD::GradeInventarioEFD(QWidget* janela, const Perfil& perfil, ui::DataGrid* grade,
                                       ui::SpeedButton* adiciona, ui::SpeedButton* exclui,
                                       std::function<ChaveInventario()> chave, const QString& prefixoProduto)
    : QObject(janela), janela_(janela), perfil_(perfil), cxGrid1(grade), b_AdicionaProduto(adiciona),
      b_ExcluiProduto(exclui), chave_(std::move(chave)), prefixoProduto_(prefixoProduto)
{
    Q_InventarioEFD = new Query(Alias, janela);
    Q_InventarioEFD->setObjectName(QStringLiteral("Q_InventarioEFD"));

    // A product row also keeps its material, so the product has to come first in the coalesce.
    // With prefix 'P', product 123 reads 'P123'; a null product makes that concatenation null and
    // material 45 reads 'M45'. These codes must match the ones itensInventario builds, because a
    // post looks the row's code up again. A row saved without an item value gets quantity times
    // unit value, rounded to cents. Dates are compared by day, so a time part in the table does
    // not matter.
    Q_InventarioEFD->sql().setLines({
        QStringLiteral("SELECT I.ID_INVENTARIO_EFD, I.CODIGO_EMPRESA, I.DATA_INICIAL, I.DATA_FINAL, I.DATA_BASE,"),
        QStringLiteral("       coalesce(%1 || CAST(I.CODIGO_PRODUTO AS text), 'M' || I.CODIGO_MATERIAL) AS COD_ITEM,").arg(literal(prefixoProduto_)),
        QStringLiteral("       I.DESCRICAO, I.UNIDADE AS UNID, I.QUANTIDADE AS QTD, I.VALOR_UNITARIO AS VL_UNIT,"),
        QStringLiteral("       coalesce(I.VALOR_ITEM, round(I.QUANTIDADE * I.VALOR_UNITARIO, 2)) AS VL_ITEM,"),
        QStringLiteral("       CASE I.IND_PROP WHEN '1' THEN 'Próprio Posse de Terceiro' WHEN '2' THEN 'Estoque de Terceiro'"),
        QStringLiteral("            ELSE 'Próprio' END AS TIPO,"),
        QStringLiteral("       E.NOME AS NOME_ENTIDADE_TERCEIRO"),
        QStringLiteral("  FROM KARDO_FIS.INVENTARIO_EFD I"),
        QStringLiteral("  LEFT JOIN KARDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = I.ID_ENTIDADE"),
        QStringLiteral(" WHERE I.CODIGO_EMPRESA = CAST(:empresa AS integer)"),
        QStringLiteral("   AND CAST(I.DATA_BASE AS date) = CAST(:data_base AS date)"),
        QStringLiteral("   AND CAST(I.DATA_INICIAL AS date) = CAST(:data_inicial AS date)"),
        QStringLiteral("   AND CAST(I.DATA_FINAL AS date) = CAST(:data_final AS date)"),
        QStringLiteral(" ORDER BY I.ID_INVENTARIO_EFD"),
    });
    // Each post and delete is written and committed at once.
    Q_InventarioEFD->setCachedUpdates(true);
    // The unique_ptr owns the update object; Upd_InventarioEFD is only a plain pointer to it for
    // the callers.
    atualizacao_ = std::make_unique<db::UpdateSql>(Alias);
    Upd_InventarioEFD = atualizacao_.get();
    // Shared by the insert and the update, so its order must stay that of both column lists:
    // product, material, description, unit, quantity, unit value, item value. The ids come from
    // the looked-up item I, the rest from the row's fields, with null numbers written as 0.
    const QString valores = QStringLiteral(
        "I.CODIGO_PRODUTO, I.CODIGO_MATERIAL, :DESCRICAO, :UNID, coalesce(CAST(:QTD AS numeric), 0),\n"
        "       coalesce(CAST(:VL_UNIT AS numeric), 0), coalesce(CAST(:VL_ITEM AS numeric), 0)");
    // The ids are selected from the catalogue by the row's code instead of being sent by the grid.
    // A code that matches no item would select nothing and insert no row; the check in beforePost
    // stops such a row earlier.
    Upd_InventarioEFD->insertSql().setText(
        QStringLiteral("INSERT INTO KARDO_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,\n"
                       "       DATA_BASE, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, UNIDADE, QUANTIDADE, VALOR_UNITARIO,\n"
                       "       VALOR_ITEM)\n"
                       "SELECT CAST(:ID_INVENTARIO_EFD AS integer), CAST(:CODIGO_EMPRESA AS integer),\n"
                       "       CAST(:DATA_INICIAL AS date), CAST(:DATA_FINAL AS date), CAST(:DATA_BASE AS date),\n"
                       "       %1\n"
                       "  FROM %2")
            .arg(valores, itemDoCodigo()));
    // The code is looked up again, so changing it on a row replaces product and material together;
    // for a material of type M or S the product becomes null. Ownership and third party are not in
    // the list, so an edit leaves them as they were.
    Upd_InventarioEFD->modifySql().setText(
        QStringLiteral("UPDATE KARDO_FIS.INVENTARIO_EFD\n"
                       "   SET (CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_ITEM) =\n"
                       "       (SELECT %1 FROM %2)\n"
                       " WHERE ID_INVENTARIO_EFD = CAST(:OLD_ID_INVENTARIO_EFD AS integer)")
            .arg(valores, itemDoCodigo()));
    Upd_InventarioEFD->deleteSql().setText(
        QStringLiteral("DELETE FROM KARDO_FIS.INVENTARIO_EFD WHERE ID_INVENTARIO_EFD = CAST(:OLD_ID_INVENTARIO_EFD AS integer)"));
    Q_InventarioEFD->setUpdateObject(Upd_InventarioEFD);
    Q_InventarioEFD->afterOpen = [this](Query&) { Q_InventarioEFDAfterOpen(); };
    Q_InventarioEFD->afterInsert = [this](Query&) { Q_InventarioEFDAfterInsert(); };
    // A row posts only with a code of an item: the saved row keeps its product or material.
    Q_InventarioEFD->beforePost = [](Query& q) {
        // buscaItem fills the description and clears it for an unknown code, so a blank one means
        // that no code was given or that none matched. Throwing here keeps the row from being
        // posted.
        if (q.fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed().isEmpty())
            throw Error(QStringLiteral("Informe o Código de um item cadastrado!"));
    };
    Q_InventarioEFD->afterPost = [this](Query&) { Q_InventarioEFDAfterPost(); };
    Q_InventarioEFD->afterDelete = [this](Query&) { Q_InventarioEFDAfterDelete(); };

    DS_InventarioEFD = new ui::DataSource(Q_InventarioEFD, this);
    cxGrid1->setDataSource(DS_InventarioEFD);
    const int codigo = cxGrid1->addColumn(QStringLiteral("COD_ITEM"), QStringLiteral("Código"), 80);
    QList<std::tuple<const char*, const char*, int>> somenteLeitura = {{"DESCRICAO", "Descrição Item", 220},
                                                                       {"UNID", "Unid", 45}};
    // The ownership of the stock from 005 on.
    if (!perfil.listaEmpresas)
        somenteLeitura << std::tuple{"TIPO", "Tipo Estoque", 140}
                       << std::tuple{"NOME_ENTIDADE_TERCEIRO", "Entidade Terceiro", 150};
    // The titles hold accented letters in UTF-8, so they need fromUtf8; the field names are plain
    // ASCII, for which QLatin1String is enough.
    for (const auto& [campo, titulo, largura] : somenteLeitura)
        cxGrid1->setColumnReadOnly(cxGrid1->addColumn(QLatin1String(campo), QString::fromUtf8(titulo), largura), true);
    const int qtd = cxGrid1->addColumn(QStringLiteral("QTD"), QStringLiteral("Qtde"), 80);
    const int unitario = cxGrid1->addColumn(QStringLiteral("VL_UNIT"), QStringLiteral("Valor"), 90);
    const int total = cxGrid1->addColumn(QStringLiteral("VL_ITEM"), QStringLiteral("Total Item"), 90);
    // The total is never typed: the validators of quantity and unit value below work it out.
    cxGrid1->setColumnReadOnly(total, true);
    cxGrid1->setColumnButtonEdit(codigo);
    cxGrid1->setColumnMaxLength(codigo, 20);
    cxGrid1->setColumnValidate(codigo, [this](QVariant& v) { return cxGrid1DBTableView1COD_ITEMPropertiesValidate(v); });
    cxGrid1->setColumnValidate(qtd, [this](QVariant& v) { return cxGrid1DBTableView1QTDPropertiesValidate(v); });
    cxGrid1->setColumnValidate(unitario, [this](QVariant& v) { return cxGrid1DBTableView1VL_UNITPropertiesValidate(v); });
    cxGrid1->setFooterVisible(true);
    cxGrid1->setFooterSummary(codigo, ui::SummaryKind::Count);
    cxGrid1->setFooterSummary(total, ui::SummaryKind::Sum, QStringLiteral("0.00"));
    // The grid starts read-only, and no method of this class lifts that; processa enables the two
    // buttons alone.
    cxGrid1->setReadOnly(true);
    connect(cxGrid1, &ui::DataGrid::editButtonClick, this, [this](int c) {
        if (c == cxGrid1->columnIndex(QStringLiteral("COD_ITEM")))
            ui::guard([this] { cxGrid1DBTableView1COD_ITEMPropertiesButtonClick(); });
    });

    connect(b_AdicionaProduto, &QAbstractButton::clicked, this, ui::guarded([this](bool) { b_AdicionaProdutoClick(); }));
    connect(b_ExcluiProduto, &QAbstractButton::clicked, this, ui::guarded([this](bool) { b_ExcluiProdutoClick(); }));
    // The grid's popup: each item acts only while its button may.
    Adiciona3 = new QAction(QStringLiteral("Adiciona"), cxGrid1);
    Adiciona3->setShortcut(QKeySequence(Qt::Key_Insert));
    Exclui3 = new QAction(QStringLiteral("Exclui"), cxGrid1);
    Exclui3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QAction* a : {Adiciona3, Exclui3}) {
        // The keys act only while the focus is in the grid or one of its children, so Insert keeps
        // its usual meaning in the window's other fields.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        cxGrid1->addAction(a);
    }
    // With this policy Qt builds the popup from the actions added to the grid, so no menu object
    // is needed.
    cxGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(Adiciona3, &QAction::triggered, this, ui::guarded([this](bool) {
        if (b_AdicionaProduto->isEnabled()) b_AdicionaProdutoClick();
    }));
    connect(Exclui3, &QAction::triggered, this, ui::guarded([this](bool) {
        if (b_ExcluiProduto->isVisible()) b_ExcluiProdutoClick();
    }));
}

// Defined here because the unique_ptr needs the complete UpdateSql, which the header only
// declares.
GradeInventarioEFD::~GradeInventarioEFD() = default;

// Gives the catalogue as SQL text for use as a subquery. A material of type M or S joined to two
// products comes out twice with equal columns, which DISTINCT folds into one row. For other types
// each product is an item of its own: products 10 and 11 of one material give two codes. A
// material of another type without a product is left out.
QString GradeInventarioEFD::itensInventario() const
{
    // Materials of type M or S as "M" and their code, the products of the others.
    return QStringLiteral(
               "SELECT DISTINCT\n"
               "       CASE WHEN M.TIPO_MATERIAL IN ('M', 'S') THEN 'M' || M.CODIGO_MATERIAL ELSE %1 || CAST(P.CODIGO_PRODUTO AS text) END\n"
               "         AS CODIGO,\n"
               "       CASE WHEN M.TIPO_MATERIAL IN ('M', 'S') THEN M.NOME ELSE coalesce(P.DESCRICAO, M.NOME) END AS DESCRICAO,\n"
               "       CASE WHEN M.TIPO_MATERIAL IN ('M', 'S') THEN M.CODIGO_UNIDADE_MEDIDA\n"
               "            ELSE coalesce(P.CODIGO_UNIDADE_MEDIDA, M.CODIGO_UNIDADE_MEDIDA) END AS UNIDADE,\n"
               "       CASE WHEN M.TIPO_MATERIAL IN ('M', 'S') THEN NULL ELSE P.CODIGO_PRODUTO END AS CODIGO_PRODUTO,\n"
               "       M.CODIGO_MATERIAL\n"
               "  FROM KARDO_MAT.MATERIAL M\n"
               "  LEFT JOIN KARDO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n"
               " WHERE M.TIPO_MATERIAL IN ('M', 'S') OR P.CODIGO_PRODUTO IS NOT NULL")
        .arg(literal(prefixoProduto_));
}

QString GradeInventarioEFD::itemDoCodigo() const
{
    return QStringLiteral("(SELECT X.* FROM (%1) X WHERE X.CODIGO = upper(btrim(CAST(:COD_ITEM AS text)))) I")
        .arg(itensInventario());
}

void GradeInventarioEFD::abre()
{
    // The key is read once, so all four parameters belong to the same state of the window.
    const ChaveInventario c = chave_();
    // The dataset is closed first so that the new parameters take effect at the open below; the
    // SQL is prepared only the first time and reused afterwards.
    Q_InventarioEFD->close();
    Q_InventarioEFD->paramByName(QStringLiteral("data_base")).setAsDate(c.dataBase);
    Q_InventarioEFD->paramByName(QStringLiteral("data_inicial")).setAsDate(c.dataInicial);
    Q_InventarioEFD->paramByName(QStringLiteral("data_final")).setAsDate(c.dataFinal);
    Q_InventarioEFD->paramByName(QStringLiteral("empresa")).setAsString(QString::number(c.codigoEmpresa));
    if (!Q_InventarioEFD->prepared()) Q_InventarioEFD->prepare();
    Q_InventarioEFD->open();
}

void GradeInventarioEFD::AbrirInventario(const OpcoesInventario& opcoes)
{
    // Created at first use and then reused, so until the first call Q_Inventario stays null.
    if (!Q_Inventario) Q_Inventario = new Query(Alias, janela_);
    AbreInventario(*Q_Inventario, perfil_, chave_(), opcoes);
}

void GradeInventarioEFD::gera_inventario(bool vazio, bool soDataBase)
{
    // A null source stands for an empty inventory. Unless vazio is set, AbrirInventario must have
    // run before: without it Q_Inventario is still null and the call would be the same as with
    // vazio.
    GravaInventario(chave_(), vazio ? nullptr : Q_Inventario, soDataBase);
}

// Runs strictly in order: question, audit row, reading the source, writing, showing. Option 0
// always rewrites the saved rows from the system's values, option 2 empties them, and option 1
// writes only when nothing was saved yet.
void GradeInventarioEFD::processa(int opcao, OpcoesInventario opcoes, const QString& textoDataBase, bool soDataBase)
{
    // 2.
    static const char* const perguntas[] = {
        "A Opção de Inclusão escolhida irá sobrepor os Valores do Último Processamento feito para esta Empresa e "
        "Período, com os Valores do Sistema. Deseja Continuar?",
        "A Opção de Inclusão escolhida irá trazer os dados do Último Processamento feito para esta Empresa e Período. "
        "Deseja Continuar?",
        "A Opção de Inclusão escolhida irá APAGAR os dados do Último Processamento feito para esta Empresa e Período. "
        "Deseja Continuar?",
    };
    static const char* const nomes[] = {" Opção de Inclusão: Valores do Sistema", " Opção de Inclusão: Último Processamento",
                                        " Opção de Inclusão: Vazio"};
    // Keeps the index inside the two text arrays: -1 is taken as 0 and 7 as 2. Both arrays must
    // stay in the order of the options.
    opcao = std::clamp(opcao, 0, 2);
    // abortSilently must not return, since nothing below looks at the answer again. At this point
    // neither the audit row nor the inventory has been touched.
    if (ui::MessageDlg(QString::fromUtf8(perguntas[opcao]), ui::MsgType::Confirmation, ui::Yes | ui::No) != ui::Yes)
        abortSilently();
    // 3.
    const ChaveInventario c = chave_();
    LogAtivo = true;
    QString observacao = QStringLiteral(" Empresa: ") + EmpresaAtual().toString() + QStringLiteral(" Período: ")
                               + c.dataInicial.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                               + c.dataFinal.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Data Base: ")
                               + textoDataBase + QString::fromUtf8(nomes[opcao]);
    GravaLogAuditoria(observacao, QStringLiteral("Insert"), QStringLiteral("F_ExportacaoEFD"));
    // 4. and 5.
    opcoes.ultimoProcessamento = opcao != 0;
    // The options are a copy, so the changed flag does not reach the caller. Option 2 opens the
    // source too, but gera_inventario then passes null instead of it.
    AbrirInventario(opcoes);
    // Nothing was saved for this key, so option 1 falls back to what option 0 does: read the
    // system's values and save them. When rows exist they are left as they are and only shown.
    if (opcao == 1 && Q_Inventario->isEmpty()) {
        opcoes.ultimoProcessamento = false;
        AbrirInventario(opcoes);
        gera_inventario(false, soDataBase);
    } else if (opcao != 1) {
        gera_inventario(opcao == 2, soDataBase);
    }
    // 6.
    abre();
    b_AdicionaProduto->setEnabled(true);
    b_ExcluiProduto->setEnabled(true);
}

void GradeInventarioEFD::Q_InventarioEFDAfterOpen()
{
    // These formats change the display alone; the fields keep their full precision.
    cxGrid1->setColumnDisplayFormat(cxGrid1->columnIndex(QStringLiteral("QTD")), QStringLiteral(",0.000"));
    cxGrid1->setColumnDisplayFormat(cxGrid1->columnIndex(QStringLiteral("VL_UNIT")), QStringLiteral(",0.000000"));
    cxGrid1->setColumnDisplayFormat(cxGrid1->columnIndex(QStringLiteral("VL_ITEM")), QStringLiteral(",0.00"));
}

void GradeInventarioEFD::Q_InventarioEFDAfterInsert()
{
    Query& q = *Q_InventarioEFD;
    // The id is drawn when the row is created, not by the INSERT, so the row can be edited or
    // deleted after its post without being read again: both statements find it by this id.
    q.fieldByName(QStringLiteral("ID_INVENTARIO_EFD")).setValue(qint64(ProximoSequencial(QStringLiteral("kardo_fis.sq_inventario_efd"))));
    const ChaveInventario c = chave_();
    // These fields have no grid column, but the INSERT writes them and the WHERE of abre filters
    // by them. Without them a posted row would be missing at the next open.
    q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(c.codigoEmpresa);
    q.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QDateTime(c.dataInicial, QTime(0, 0)));
    q.fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDateTime(c.dataFinal, QTime(0, 0)));
    q.fieldByName(QStringLiteral("DATA_BASE")).setValue(QDateTime(c.dataBase, QTime(0, 0)));
}

void GradeInventarioEFD::Q_InventarioEFDAfterPost()
{
    // With cached updates a post stays in memory until applyUpdates runs the insert or modify SQL;
    // commitUpdates may only follow it.
    Q_InventarioEFD->applyUpdates();
    Q_InventarioEFD->commitUpdates();
}

void GradeInventarioEFD::Q_InventarioEFDAfterDelete()
{
    Q_InventarioEFD->applyUpdates();
    Q_InventarioEFD->commitUpdates();
}

// Writes into the current row, so the dataset must already be in edit or insert state; both
// callers see to that. An unknown code clears description and unit, which makes beforePost refuse
// the row.
void GradeInventarioEFD::buscaItem(const QString& codigo)
{
    Query item(Alias);
    item.setSql(QStringLiteral("SELECT I.DESCRICAO, I.UNIDADE FROM ") + itemDoCodigo());
    item.paramByName(QStringLiteral("COD_ITEM")).setAsString(codigo);
    item.open();
    Query& q = *Q_InventarioEFD;
    q.fieldByName(QStringLiteral("DESCRICAO")).setValue(item.isEmpty() ? QVariant() : item.fieldByName(QStringLiteral("DESCRICAO")).value());
    q.fieldByName(QStringLiteral("UNID")).setValue(item.isEmpty() ? QVariant() : item.fieldByName(QStringLiteral("UNIDADE")).value());
}

void GradeInventarioEFD::cxGrid1DBTableView1COD_ITEMPropertiesButtonClick()
{
    // Offers the same catalogue that validation and writing use, sorted by description, so a
    // chosen code can be found again when the row is posted.
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT X.CODIGO AS \"Código\", X.DESCRICAO AS \"Descrição\", X.UNIDADE AS \"Unidade Medida\"\n"
                       "  FROM (") + itensInventario() + QStringLiteral(") X\n ORDER BY 2"),
        1, 2, 3, pgWordSearch, QString());
    // Nothing was chosen, so the row is not even put into edit state.
    if (escolhido.isNull()) return;
    Query& q = *Q_InventarioEFD;
    // Only a browsed row needs edit; a row being inserted keeps its state and remains an insert.
    if (q.state() == Query::State::Browse) q.edit();
    const QString codigo = escolhido.toString().trimmed().toUpper();
    q.fieldByName(QStringLiteral("COD_ITEM")).setValue(codigo);
    buscaItem(codigo);
}

bool GradeInventarioEFD::cxGrid1DBTableView1COD_ITEMPropertiesValidate(QVariant& valor)
{
    const Query::State estado = Q_InventarioEFD->state();
    // In any other state the row takes no field values, so the lookup must not run.
    if (estado != Query::State::Edit && estado != Query::State::Insert) return true;
    // The parameter is a reference, so the grid receives the cleaned code: ' p12 ' becomes 'P12'.
    // An unknown code is still accepted here and is refused at the post.
    valor = valor.toString().trimmed().toUpper();
    buscaItem(valor.toString());
    return true;
}

bool GradeInventarioEFD::cxGrid1DBTableView1QTDPropertiesValidate(QVariant& valor)
{
    // Checked before edit, so a refused value leaves the row's state and total unchanged.
    recusaNegativo(valor, QStringLiteral("A quantidade não pode ser negativa!"));
    Query& q = *Q_InventarioEFD;
    if (q.state() == Query::State::Browse) q.edit();
    // The new quantity is taken from valor, as the field may still hold the old one. With 3 typed
    // and a unit value of 2.5 the total becomes 7.5; the product is not rounded here.
    q.fieldByName(QStringLiteral("VL_ITEM")).setValue(valor.toDouble() * q.fieldByName(QStringLiteral("VL_UNIT")).asFloat());
    return true;
}

bool GradeInventarioEFD::cxGrid1DBTableView1VL_UNITPropertiesValidate(QVariant& valor)
{
    recusaNegativo(valor, QStringLiteral("O valor unitário não pode ser negativo!"));
    Query& q = *Q_InventarioEFD;
    if (q.state() == Query::State::Browse) q.edit();
    // Mirrors the quantity's validator: here the unit value is the new one and the quantity is
    // read from the row.
    q.fieldByName(QStringLiteral("VL_ITEM")).setValue(q.fieldByName(QStringLiteral("QTD")).asFloat() * valor.toDouble());
    return true;
}

void GradeInventarioEFD::b_AdicionaProdutoClick()
{
    // An append needs an open dataset; it then fires afterInsert, which gives the row its id and
    // key.
    if (!Q_InventarioEFD->active()) abre();
    Q_InventarioEFD->append();
    cxGrid1->setFocus();
}

void GradeInventarioEFD::b_ExcluiProdutoClick()
{
    if (!Q_InventarioEFD->active() || Q_InventarioEFD->isEmpty()) return;
    if (ui::MessageDlg(QStringLiteral("Deseja excluir registro?"), ui::MsgType::Confirmation, ui::Yes | ui::No) != ui::Yes)
        return;
    // Fires afterDelete, which writes the deletion at once, so the question above is the last
    // chance to keep the row.
    Q_InventarioEFD->remove();
}

}  // namespace kardo::efd
