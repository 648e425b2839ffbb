/*
 * Lists the fiscal book parameter sets of the companies open to the user and checks each set
 * before it is posted. The constructor builds the select, insert and update from
 * ColunasParametro(), so a stored column is added in that one place. Creating, changing and
 * deleting are handed to the detail window F_ParametroLivrosDetalhe, which works on this window's
 * MainTable. The table's events come back here: MainTableAfterInsert fills the key and the
 * starting values, and MainTableBeforePost refuses a set that breaks a rule by way of
 * ParametroRecusado, which does not return, so the post does not go on.
 */
#include "book_parameters/U_ParametroLivros.h"

#include "book_parameters/U_ListaParametro.h"
#include "book_parameters/U_ParametroLivrosDetalhe.h"
#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"

#include <QToolButton>
#include <QVBoxLayout>

using kardo::ParametroRecusado;
using kardo::db::Query;
namespace ui = kardo::ui;

TF_ParametroLivros* F_ParametroLivros = nullptr;

namespace {

// The PIS/COFINS columns are inserted, never updated.
const QStringList colunasSomenteInsercao = {QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"), QStringLiteral("ALIQUOTA_PIS"),
                                            QStringLiteral("ALIQUOTA_COFINS")};

// Null, or text of nothing but spaces.
bool vazio(const kardo::db::Field& f) { return f.isNull() || f.asString().trimmed().isEmpty(); }
// The blank test comes first, so asFloat is read only when the field holds something.
bool vazioOuZero(const kardo::db::Field& f) { return vazio(f) || f.asFloat() == 0.0; }

}  // namespace

QStringList TF_ParametroLivros::ColunasParametro()
{
    return {QStringLiteral("ID_PARAMETRO_LIVRO"),
            QStringLiteral("CODIGO_EMPRESA"),
            QStringLiteral("ABREVIACAO_ENTRADA"),
            QStringLiteral("ABREVIACAO_SAIDA"),
            QStringLiteral("EXIBIR_IPI_OBSERVACOES"),
            QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"),
            QStringLiteral("ALIQUOTA_PIS"),
            QStringLiteral("ALIQUOTA_COFINS"),
            QStringLiteral("CALCULA_FEEF"),
            QStringLiteral("PERCENTUAL_FEEF"),
            QStringLiteral("COMPETENCIA_INICIO_FEEF"),
            QStringLiteral("ID_HISTORICO_ICMS"),
            QStringLiteral("CODIGO_RECEITA_FEEF"),
            QStringLiteral("ID_TABELA_OBRIGACAO_FEEF"),
            QStringLiteral("CODIGO_RECEITA_FUNDERSUL"),
            QStringLiteral("ID_TABELA_OBRIGACAO_FUNDERSUL"),
            QStringLiteral("CODIGO_RECEITA_DIFAL"),
            QStringLiteral("ID_TABELA_OBRIGACAO_DIFAL"),
            QStringLiteral("GERA_ESTORNO_CONSUMO_PROPRIO"),
            QStringLiteral("CODIGO_AJUSTE_CONSUMO_PROPRIO"),
            QStringLiteral("ID_HISTORICO_CONSUMO_PROPRIO"),
            QStringLiteral("GERA_EST_SAIDAS_BENEFICIADAS"),
            QStringLiteral("COD_AJUSTE_SAIDAS_BENEFICIADAS"),
            QStringLiteral("ID_HIST_SAIDAS_BENEFICIADAS"),
            QStringLiteral("CAMINHO_BASE")};
}

TF_ParametroLivros::TF_ParametroLivros(QWidget* owner) : TF_EntryGrid5(owner)
{
    setObjectName(QStringLiteral("F_ParametroLivros"));
    setWindowTitle(QStringLiteral("Parâmetros Livros Fiscais"));

    // The two reversal flags are read with a null taken as 0: the second becomes
    // "coalesce(PL.GERA_EST_SAIDAS_BENEFICIADAS, 0) AS GERA_EST_SAIDAS_BENEFICIADAS", since arg
    // replaces both %1 marks. The alias keeps the field name that the rest of the window uses.
    QStringList selecao;
    for (const QString& c : ColunasParametro()) {
        if (c == QLatin1String("GERA_ESTORNO_CONSUMO_PROPRIO") || c == QLatin1String("GERA_EST_SAIDAS_BENEFICIADAS"))
            selecao << QStringLiteral("coalesce(PL.%1, 0) AS %1").arg(c);
        else
            selecao << QStringLiteral("PL.") + c;
    }
    // The company join is an inner one, so each set shown has its company; the histories are
    // optional, and left joins keep a set that names none. HISTORICO_ICMS is joined three times
    // because a set can point to three different histories, each description under its own name.
    MainTable->sql().setLines({
        QStringLiteral("SELECT ") + selecao.join(QStringLiteral(",\n       ")) + QStringLiteral(","),
        QStringLiteral("       E.RAZAO_SOCIAL,"),
        QStringLiteral("       H.DESCRICAO AS \"DescricaoHistoricoICMS\","),
        QStringLiteral("       HC.DESCRICAO AS HISTORICO_ICMS,"),
        QStringLiteral("       HS.DESCRICAO AS HISTORICO_ICMS_SAIDAS"),
        QStringLiteral("  FROM KARDO_FIS.PARAMETRO_LIVROS PL"),
        QStringLiteral("  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = PL.CODIGO_EMPRESA"),
        QStringLiteral("  LEFT JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = PL.ID_HISTORICO_ICMS"),
        QStringLiteral("  LEFT JOIN KARDO_FIS.HISTORICO_ICMS HC ON HC.ID_HISTORICO_ICMS = PL.ID_HISTORICO_CONSUMO_PROPRIO"),
        QStringLiteral("  LEFT JOIN KARDO_FIS.HISTORICO_ICMS HS ON HS.ID_HISTORICO_ICMS = PL.ID_HIST_SAIDAS_BENEFICIADAS"),
        // Only the companies the user may use, as in the assessment list.
        QStringLiteral(" WHERE kardo.permissao_empresa(PL.CODIGO_EMPRESA) = 1"),
        QStringLiteral(" ORDER BY PL.CODIGO_EMPRESA, PL.ID_PARAMETRO_LIVRO"),
    });

    // Of the 25 stored columns an insert writes all 25 and an update sets 22, leaving out the
    // three in colunasSomenteInsercao. The description columns of the joins are in neither, so
    // filling them on a row only changes what is shown.
    const QStringList insercao = ColunasParametro();
    QStringList marcadores, sets;
    for (const QString& c : insercao) {
        marcadores << QLatin1Char(':') + c;
        if (!colunasSomenteInsercao.contains(c)) sets << c + QStringLiteral(" = :") + c;
    }
    UPD_MainTable->insertSql().setLines({
        QStringLiteral("INSERT INTO KARDO_FIS.PARAMETRO_LIVROS (") + insercao.join(QStringLiteral(", ")) + QLatin1Char(')'),
        QStringLiteral("VALUES (") + marcadores.join(QStringLiteral(", ")) + QLatin1Char(')'),
    });
    UPD_MainTable->modifySql().setLines({
        QStringLiteral("UPDATE KARDO_FIS.PARAMETRO_LIVROS"),
        QStringLiteral("   SET ") + sets.join(QStringLiteral(",\n       ")),
        QStringLiteral(" WHERE ID_PARAMETRO_LIVRO = :OLD_ID_PARAMETRO_LIVRO"),
    });
    UPD_MainTable->deleteSql().setLines({
        QStringLiteral("DELETE FROM KARDO_FIS.PARAMETRO_LIVROS"),
        QStringLiteral(" WHERE ID_PARAMETRO_LIVRO = :OLD_ID_PARAMETRO_LIVRO"),
    });
    // Both handlers capture this, so the destructor takes them off.
    MainTable->afterInsert = [this](Query& q) { MainTableAfterInsert(q); };
    MainTable->beforePost = [this](Query& q) { MainTableBeforePost(q); };

    cxGrid1DBTableView1 = new ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(DS_MainTable);
    cxGrid1DBTableView1->addColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 80);
    cxGrid1DBTableView1->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 420);
    cxGrid1DBTableView1->setReadOnly(true);
    bodyLayout()->addWidget(cxGrid1DBTableView1, 1);
    // A double click acts as a click on the change button, and does nothing while that button is
    // disabled.
    connect(cxGrid1DBTableView1, &ui::DataGrid::dblClick, B_Altera, &QToolButton::click);
    cxGridTV = cxGrid1DBTableView1;

    // The qualified name binds the call to this class's FormCreate. It runs once MainTable and its
    // statements are ready, because the detail window binds its controls to DS_MainTable.
    TF_ParametroLivros::FormCreate();
    // The window's own texts, set after the base translated its toolbar.
    siLang_F_EntryGrid5->translate();
    resize(640, 420);
}

TF_ParametroLivros::~TF_ParametroLivros()
{
    MainTable->afterInsert = nullptr;
    MainTable->beforePost = nullptr;
    // The detail window is deleted here, while the base class and its MainTable still exist,
    // rather than left to the QObject child clean-up; the global is cleared so that it does not
    // point to a dead window.
    if (F_ParametroLivrosDetalhe && F_ParametroLivrosDetalhe->parent() == this) {
        delete F_ParametroLivrosDetalhe;
        F_ParametroLivrosDetalhe = nullptr;
    }
    if (F_ParametroLivros == this) F_ParametroLivros = nullptr;
}

void TF_ParametroLivros::FormCreate()
{
    F_ParametroLivrosDetalhe = new TF_ParametroLivrosDetalhe(this);
}

void TF_ParametroLivros::B_NovoClick()
{
    F_ParametroLivrosDetalhe->NovoRegistro(*MainTable);
}

void TF_ParametroLivros::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    if (MainTable->isEmpty()) return;
    F_ParametroLivrosDetalhe->AlteraRegistro(*MainTable);
}

void TF_ParametroLivros::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    if (MainTable->isEmpty()) return;
    F_ParametroLivrosDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_ParametroLivros::MainTableAfterInsert(Query& DataSet)
{
    // The key is drawn at once, because the lists of the set take it for their own rows before the
    // set is saved.
    DataSet.fieldByName(QStringLiteral("ID_PARAMETRO_LIVRO"))
        .setValue(kardo::ProximoSequencial(QStringLiteral("KARDO_FIS.SQ_PARAMETRO_LIVROS")));
    // The flags start at 0 so that a box left untouched is stored as off and not as null.
    for (const char* c : {"ABREVIACAO_ENTRADA", "EXIBIR_IPI_OBSERVACOES", "ABREVIACAO_SAIDA", "CALCULA_FEEF",
                          "GERA_ESTORNO_CONSUMO_PROPRIO", "GERA_EST_SAIDAS_BENEFICIADAS"})
        DataSet.fieldByName(QLatin1String(c)).setValue(0);
    if (F_ParametroLivrosDetalhe) F_ParametroLivrosDetalhe->cmbEmpresa->setEnabled(true);
}

void TF_ParametroLivros::MainTableBeforePost(Query& DataSet)
{
    TF_ParametroLivrosDetalhe* detalhe = F_ParametroLivrosDetalhe;
    // Without the detail window the company comes from the row itself.
    const QVariant empresa = detalhe ? detalhe->EmpresaSelecionada() : DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    // RAZAO_SOCIAL is a joined column that the insert and update do not write; it is filled here
    // so that the list shows the company name without being read again.
    DataSet.fieldByName(QStringLiteral("RAZAO_SOCIAL"))
        .setValue(kardo::BuscaValor(QStringLiteral("KARDO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                    QStringLiteral("CODIGO_EMPRESA"), empresa));

    // The first module reads exactly one set per company.
    if (DataSet.state() == Query::State::Insert && !empresa.isNull()) {
        // The new set is not in the table yet, so a set found here is one the company already had.
        // On a change the search would find the set itself, hence the test for Insert.
        const QVariant outro = kardo::BuscaValor(QStringLiteral("KARDO_FIS.PARAMETRO_LIVROS"),
                                                 QStringLiteral("ID_PARAMETRO_LIVRO"), QStringLiteral("CODIGO_EMPRESA"), empresa);
        if (!outro.isNull())
            ParametroRecusado(QStringLiteral("A empresa já possui um parâmetro de livros fiscais cadastrado. "
                                             "Por favor, altere o parâmetro existente."));
    }

    // The rules run in order and the first broken one stops the post. With CALCULA_FEEF at 1, a
    // percentage of 0 is refused just like an empty one; with 0, the FEEF fields are not checked.
    if (DataSet.fieldByName(QStringLiteral("CALCULA_FEEF")).asInteger() == 1) {
        if (vazioOuZero(DataSet.fieldByName(QStringLiteral("PERCENTUAL_FEEF"))))
            ParametroRecusado(QStringLiteral("É necessário informar a Alíquota Referente ao Calculo do FEEF."));
        if (vazio(DataSet.fieldByName(QStringLiteral("COMPETENCIA_INICIO_FEEF"))))
            ParametroRecusado(QStringLiteral("É necessário informar a Data Compotencia Inicial Referente ao Calculo do FEEF."));
        if (vazioOuZero(DataSet.fieldByName(QStringLiteral("ID_HISTORICO_ICMS"))))
            ParametroRecusado(QStringLiteral("É necessário informar o Histórico ICMS Referente ao Calculo do FEEF."));
    }

    struct Estorno {
        const char* chave;
        const char* codigo;
        const char* historico;
        const char* aba;
        // Index of the rule's page, the same as in the detail window's Estorno array.
        int pagina;
    };
    const Estorno estornos[] = {
        {"GERA_ESTORNO_CONSUMO_PROPRIO", "CODIGO_AJUSTE_CONSUMO_PROPRIO", "ID_HISTORICO_CONSUMO_PROPRIO",
         "Estorno Consumo Próprio", 0},
        {"GERA_EST_SAIDAS_BENEFICIADAS", "COD_AJUSTE_SAIDAS_BENEFICIADAS", "ID_HIST_SAIDAS_BENEFICIADAS",
         "Estorno de Créditos Proporcional as Saídas Beneficiadas", 1},
    };
    for (const Estorno& e : estornos) {
        if (DataSet.fieldByName(QLatin1String(e.chave)).asInteger() <= 0) continue;
        const QString aba = QString::fromUtf8(e.aba);
        if (vazio(DataSet.fieldByName(QLatin1String(e.codigo)))) {
            // The page is brought to the front before the refusal, since the focus goes only to a
            // visible control.
            if (detalhe) detalhe->MostraEstorno(e.pagina, true);
            ParametroRecusado(QStringLiteral("O campo Código Ajuste Apuração ICMS da Apuração ICMS e IPI Estornos da aba \"%1\" deve ser informado!").arg(aba),
                              detalhe ? detalhe->EditCodigoEstorno(e.pagina) : nullptr);
        }
        if (vazio(DataSet.fieldByName(QLatin1String(e.historico)))) {
            if (detalhe) detalhe->MostraEstorno(e.pagina, false);
            ParametroRecusado(QStringLiteral("O campo Histórico da Apuração ICMS e IPI Estornos da aba \"%1\" deve ser informado!").arg(aba),
                              detalhe ? detalhe->EditHistoricoEstorno(e.pagina) : nullptr);
        }
    }
}
