#include "frame/U_Biblioteca.h"
#include "frame/U_ClausulasPesquisa.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_PesquisaGlobal.h"
#include "frame/U_PesquisaGlobal2.h"
#include "frame/U_PesquisaGlobal5.h"
#include "frame/U_PesquisaGlobal5Report.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <string>

using kardo::F_PesquisaGlobal;
using kardo::F_PesquisaGlobal2;
using kardo::F_PesquisaGlobal5;
using kardo::F_PesquisaGlobal5Report;

namespace {

const QString sqlContas = R"(SELECT codigo AS "Código", nome AS "Nome" FROM contas ORDER BY codigo)";

class SearchDialogs : public kardo::test::ClerkDatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("CREATE TABLE contas (codigo integer, nome text, situacao integer)");
        exec("INSERT INTO contas VALUES (1, 'CAIXA GERAL', 1), (2, 'CONTA CORRENTE PRINCIPAL', 1), (3, 'outra', 0)");
        kardo::InicializaBiblioteca();
        kardo::ui::setMessageResponder([this](const kardo::ui::MessageRequest& r) {
            messages << r.text;
            return kardo::ui::Ok;
        });
        kardo::ui::ModuleApplication::instance().setExceptionHandler(
            [this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();  // timers of a dialog that never showed
        kardo::ui::ModuleApplication::instance().setExceptionHandler({});
        kardo::ui::setMessageResponder({});
        kardo::LibExit();
        DatabaseTest::TearDown();
    }
    // Acts on the dialog once it shows; a dialog still open afterwards is cancelled and noted.
    void whenShown(QWidget* dialog, std::function<void()> action)
    {
        leftOpen = false;
        shown = false;
        QTimer::singleShot(0, dialog, [this, dialog, action] {
            if (!dialog->isVisible()) return;
            shown = true;
            // Window shortcuts (Enter, Escape) need the dialog active.
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            action();
            if (dialog->isVisible()) {
                leftOpen = true;
                dialog->close();
            }
        });
    }
    static void search(kardo::TPesquisaPalavra* dialog, QToolButton* button, const QString& text)
    {
        dialog->Word_Search->clear();
        QTest::keyClicks(dialog->Word_Search, text);
        button->click();
    }
    QStringList messages;
    QStringList errors;
    bool leftOpen = false;
    bool shown = false;
};

// --- The fifth

TEST_F(SearchDialogs, FifthReturnsAtOnceWhenTheSearchFindsOneRow)
{
    whenShown(F_PesquisaGlobal5, [] { search(F_PesquisaGlobal5, F_PesquisaGlobal5->B_Localiza, "caixa"); });
    const QVariant code = F_PesquisaGlobal5->Open(sqlContas, 1, 2, 3, kardo::pgWordSearch, {});
    EXPECT_TRUE(shown);
    EXPECT_FALSE(leftOpen) << "one row found is chosen without OK";
    EXPECT_EQ(code.toInt(), 1);
    EXPECT_EQ(F_PesquisaGlobal5->Query(), nullptr) << "the query goes with the call";
}

struct CaseCase {
    const char* option;  // object name of the radio button
    const char* text;
    int expected;  // 0: nothing found, the dialog stays open
};

class FifthCase : public SearchDialogs, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(FifthCase, CaseOptionsOfTheContainsSearch)
{
    int rows = -1;
    whenShown(F_PesquisaGlobal5, [&] {
        F_PesquisaGlobal5->findChild<QRadioButton*>(GetParam().option)->setChecked(true);
        search(F_PesquisaGlobal5, F_PesquisaGlobal5->B_Localiza, GetParam().text);
        if (F_PesquisaGlobal5->isVisible()) rows = F_PesquisaGlobal5->Query()->recordCount();
    });
    const QVariant code = F_PesquisaGlobal5->Open(sqlContas, 1, 2, 3, kardo::pgWordSearch, {});
    if (GetParam().expected) {
        EXPECT_EQ(code.toInt(), GetParam().expected);
    } else {
        EXPECT_EQ(rows, 0);
        EXPECT_TRUE(leftOpen);
        EXPECT_FALSE(code.isValid()) << "cancel gives Null";
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, FifthCase,
                         ::testing::Values(CaseCase{"RadioMaiuscula", "corrente", 2}, CaseCase{"RadioIdentico", "corrente", 0},
                                           CaseCase{"RadioIdentico", "CORRENTE", 2}, CaseCase{"RadioMinuscula", "OUTRA", 3}),
                         [](const auto& info) { return std::string(info.param.option) + "_" + info.param.text; });

TEST_F(SearchDialogs, FifthHidesARowidColumnFromTheGridAndTheChoices)
{
    const QString sql = R"(SELECT ctid::text AS "Rowid", codigo AS "Código", nome AS "Nome" FROM contas)";
    QStringList choices;
    bool hiddenAtOpen = false, hiddenAfterSearch = false;
    whenShown(F_PesquisaGlobal5, [&] {
        auto* grid = F_PesquisaGlobal5->DBGrid1;
        for (int i = 0; i < F_PesquisaGlobal5->ComboBox1->count(); ++i) choices << F_PesquisaGlobal5->ComboBox1->itemText(i);
        hiddenAtOpen = grid->view()->isColumnHidden(grid->columnIndex("Rowid"));
        search(F_PesquisaGlobal5, F_PesquisaGlobal5->B_Localiza, "c");
        hiddenAfterSearch = grid->view()->isColumnHidden(grid->columnIndex("Rowid"));
    });
    const QVariant code = F_PesquisaGlobal5->Open(sql, 2, 2, 3, kardo::pgWordSearch, {});
    EXPECT_EQ(choices, (QStringList{"Código", "Nome"}));
    EXPECT_EQ(F_PesquisaGlobal5->ComboBox1->currentText(), "Código") << "the default column survives the removal";
    EXPECT_TRUE(hiddenAtOpen);
    EXPECT_TRUE(hiddenAfterSearch);
    EXPECT_TRUE(leftOpen);
    EXPECT_FALSE(code.isValid());
}

TEST_F(SearchDialogs, FifthOrderFieldAndSingleStyle)
{
    QString first;
    bool panelShown = true, searchEnabled = true;
    whenShown(F_PesquisaGlobal5, [&] {
        first = F_PesquisaGlobal5->Query()->field(1).asString();
        panelShown = F_PesquisaGlobal5->Panel1->isVisible();
        searchEnabled = F_PesquisaGlobal5->Localizar1->isEnabled();
        F_PesquisaGlobal5->B_OK->click();
    });
    const QVariant code = F_PesquisaGlobal5->Open(sqlContas, 1, 2, 3, kardo::pgSingle, " Nome ");
    EXPECT_EQ(first, "CAIXA GERAL");
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(searchEnabled);
    EXPECT_EQ(code.toInt(), 1);

    whenShown(F_PesquisaGlobal5, [&] {
        F_PesquisaGlobal5->DBGrid1TitleClick(1);
        first = F_PesquisaGlobal5->Query()->field(1).asString();
        F_PesquisaGlobal5->Query()->last();
        QTest::keyClick(F_PesquisaGlobal5->DBGrid1->view(), Qt::Key_Return);
    });
    EXPECT_EQ(F_PesquisaGlobal5->Open(sqlContas, 1, 2, 3, kardo::pgWordSearch, "Código").toInt(), 3)
        << "Enter is OK on the current row";
    EXPECT_EQ(first, "CAIXA GERAL");
}

TEST_F(SearchDialogs, FifthRaisesTheCallersSqlErrorBeforeShowing)
{
    whenShown(F_PesquisaGlobal5, [] {});
    EXPECT_THROW(F_PesquisaGlobal5->Open("SELECT * FROM nao_existe", 1, 2, 3, kardo::pgWordSearch, {}),
                 kardo::db::DatabaseError);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST_F(SearchDialogs, SearchErrorGoesToTheErrorWindowAndTheDialogStaysOpen)
{
    whenShown(F_PesquisaGlobal5, [] {
        F_PesquisaGlobal5->ComboBox1->setCurrentIndex(0);
        F_PesquisaGlobal5->ComboBox2->setCurrentText("<");
        F_PesquisaGlobal5->RadioIdentico->setChecked(true);
        search(F_PesquisaGlobal5, F_PesquisaGlobal5->B_Localiza, "abc");  // an integer column against a word
    });
    EXPECT_FALSE(F_PesquisaGlobal5->Open(sqlContas, 1, 1, 3, kardo::pgWordSearch, {}).isValid());
    EXPECT_TRUE(leftOpen);
    ASSERT_EQ(errors.size(), 1);
}

// --- The second

TEST_F(SearchDialogs, SecondHasNoAutomaticOkAndItsOwnOperatorOrder)
{
    int rows = -1;
    whenShown(F_PesquisaGlobal2, [&] {
        EXPECT_EQ(F_PesquisaGlobal2->ComboBox2->currentText(), "Contendo");
        search(F_PesquisaGlobal2, F_PesquisaGlobal2->B_Pesquisa, "caixa");
        rows = F_PesquisaGlobal2->Query()->recordCount();
        if (F_PesquisaGlobal2->isVisible()) QTest::keyClick(F_PesquisaGlobal2->DBGrid1->view(), Qt::Key_Return);
    });
    const QVariant code = F_PesquisaGlobal2->Open(sqlContas, 1, 2, 1, kardo::pgWordSearch);
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(code.toInt(), 1);
}

TEST_F(SearchDialogs, EnterInTheWordBoxSearchesInsteadOfPressingOk)
{
    int rows = -1;
    whenShown(F_PesquisaGlobal2, [&] {
        QTest::keyClicks(F_PesquisaGlobal2->Word_Search, "conta");
        QTest::keyClick(F_PesquisaGlobal2->Word_Search, Qt::Key_Return);
        if (F_PesquisaGlobal2->isVisible()) rows = F_PesquisaGlobal2->Query()->recordCount();
    });
    EXPECT_FALSE(F_PesquisaGlobal2->Open(sqlContas, 1, 2, 1, kardo::pgWordSearch).isValid());
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(leftOpen);
}

// Each dialog as the clerk sees it in its 620 x 400 window: whole names in columns that take
// the window's width, and a word box that shows what is typed.
TEST_F(SearchDialogs, ColumnsTakeTheWindowsWidthAndTheWordBoxShowsWhatIsTyped)
{
    const QString nome = QStringLiteral("CONTA CORRENTE PRINCIPAL");
    auto confere = [&](kardo::TPesquisaBase* dialogo, kardo::ui::DataGrid* grade) {
        QTableView* v = grade->view();
        const QFontMetrics fm(v->font());
        int total = 0;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c)) total += v->columnWidth(c);
        EXPECT_GE(total, v->viewport()->width() - 1) << dialogo->objectName().toStdString();
        EXPECT_GE(v->columnWidth(v->model()->columnCount() - 1), fm.horizontalAdvance(nome)) << dialogo->objectName().toStdString();
        QTest::keyClicks(dialogo->Word_Search, "CONTA CORRENTE");
        EXPECT_GE(dialogo->Word_Search->width(), dialogo->Word_Search->fontMetrics().horizontalAdvance("CONTA CORRENTE"))
            << dialogo->objectName().toStdString();
    };
    whenShown(F_PesquisaGlobal5, [&] { confere(F_PesquisaGlobal5, F_PesquisaGlobal5->DBGrid1); });
    F_PesquisaGlobal5->Open(sqlContas, 1, 2, 3, kardo::pgWordSearch, {});
    whenShown(F_PesquisaGlobal2, [&] { confere(F_PesquisaGlobal2, F_PesquisaGlobal2->DBGrid1); });
    F_PesquisaGlobal2->Open(sqlContas, 1, 2, 1, kardo::pgWordSearch);

    // The caller-filled dialog starts with an empty box, whatever was typed the last time.
    F_PesquisaGlobal->Query().setSql(R"(SELECT codigo AS "Código", nome AS "Nome" FROM contas WHERE upper(nome) LIKE :WordSearch)");
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    F_PesquisaGlobal->Word_Search->setText("CAIXA");
    QString inicial = "?";
    whenShown(F_PesquisaGlobal, [&] {
        inicial = F_PesquisaGlobal->Word_Search->text();
        confere(F_PesquisaGlobal, F_PesquisaGlobal->DBGrid1);
    });
    F_PesquisaGlobal->Open();
    EXPECT_EQ(inicial, QString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- The report dialog

class ReportDialog : public SearchDialogs {
protected:
    kardo::TParametrosPesquisa& params() { return F_PesquisaGlobal5Report->parametrosPesquisa; }
    void multiple(const QString& sql)
    {
        params().Sql = sql;
        params().utilizaMultiplasSelecao = true;
    }
    void expectReset()
    {
        const kardo::TParametrosPesquisa& p = F_PesquisaGlobal5Report->parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, kardo::pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }
    static QString selected(const QString& codes)
    {
        return QString(R"(SELECT CASE WHEN codigo IN (%1) THEN 1 ELSE 0 END AS SEL, codigo AS "Código", nome AS "Nome" FROM contas ORDER BY codigo)")
            .arg(codes);
    }
};

TEST_F(ReportDialog, MultipleSelectionReturnsTheMarkedRowsInQueryOrder)
{
    multiple(selected("3, 1"));
    bool checkColumnShown = false;
    whenShown(F_PesquisaGlobal5Report, [&] {
        checkColumnShown = !F_PesquisaGlobal5Report->cxGrid1->view()->isColumnHidden(kardo::TF_PesquisaGlobal5Report::grdColunSelecionado);
        F_PesquisaGlobal5Report->B_OK->click();
    });
    const auto list = F_PesquisaGlobal5Report->Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (QStringList{"1", "3"}));
    EXPECT_TRUE(checkColumnShown);
    expectReset();
}

TEST_F(ReportDialog, OneRowIsReturnedEvenUnmarked)
{
    multiple(R"(SELECT 0 AS SEL, codigo AS "Código", nome AS "Nome" FROM contas WHERE codigo = 2)");
    whenShown(F_PesquisaGlobal5Report, [] {});
    const auto list = F_PesquisaGlobal5Report->Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, QStringList{"2"});
    EXPECT_FALSE(shown) << "the first search found the one row";
    expectReset();
}

TEST_F(ReportDialog, CancelGivesNoList)
{
    multiple(selected("1"));
    whenShown(F_PesquisaGlobal5Report, [] { F_PesquisaGlobal5Report->B_Cancela->click(); });
    EXPECT_FALSE(F_PesquisaGlobal5Report->Open().has_value());
    EXPECT_FALSE(leftOpen);
    expectReset();
}

TEST_F(ReportDialog, SqlErrorReachesTheErrorWindowAndGivesNoList)
{
    params().Sql = "SELECT * FROM nao_existe";
    whenShown(F_PesquisaGlobal5Report, [] {});
    EXPECT_FALSE(F_PesquisaGlobal5Report->Open().has_value());
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("nao_existe")) << errors[0].toStdString();
    expectReset();
}

TEST_F(ReportDialog, CheckBoxColumnAndSelectionButtons)
{
    multiple(selected("2"));
    params().ResultField = 2;  // "Nome"
    whenShown(F_PesquisaGlobal5Report, [] {
        auto* dlg = F_PesquisaGlobal5Report;
        QTableView* view = dlg->cxGrid1->view();
        dlg->Query()->moveTo(1);
        dlg->btnInverterSelecao->click();  // 1 and 3
        EXPECT_EQ(dlg->Query()->recNo(), 1) << "back on the row that was current";
        const QRect cell = view->visualRect(view->model()->index(0, kardo::TF_PesquisaGlobal5Report::grdColunSelecionado));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());  // 3 alone
        dlg->B_OK->click();
    });
    const auto list = F_PesquisaGlobal5Report->Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, QStringList{"outra"});
    EXPECT_EQ(scalar("SELECT count(*) FROM contas"), "3");
}

TEST_F(ReportDialog, SelectAllAndNone)
{
    for (const bool all : {true, false}) {
        multiple(selected("2"));
        whenShown(F_PesquisaGlobal5Report, [all] {
            (all ? F_PesquisaGlobal5Report->btnSelecionarTodos : F_PesquisaGlobal5Report->btnDesmarcarTodos)->click();
            F_PesquisaGlobal5Report->B_OK->click();
        });
        const auto list = F_PesquisaGlobal5Report->Open();
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(*list, all ? (QStringList{"1", "2", "3"}) : QStringList{});
    }
}

TEST_F(ReportDialog, DoubleClickMarksTheRowAndChoosesIt)
{
    multiple(selected("1"));
    whenShown(F_PesquisaGlobal5Report, [] {
        F_PesquisaGlobal5Report->Query()->moveTo(2);
        F_PesquisaGlobal5Report->cxGrid1DblClick();
    });
    const auto list = F_PesquisaGlobal5Report->Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (QStringList{"1", "3"}));
}

TEST_F(ReportDialog, SingleSelectionReturnsTheCurrentRowWithoutCheckBoxes)
{
    params().Sql = sqlContas;
    bool checkColumnShown = true, panelShown = true;
    whenShown(F_PesquisaGlobal5Report, [&] {
        checkColumnShown = !F_PesquisaGlobal5Report->cxGrid1->view()->isColumnHidden(0);
        panelShown = F_PesquisaGlobal5Report->pnlMultiplasSelecao->isVisible();
        F_PesquisaGlobal5Report->Query()->moveTo(1);
        F_PesquisaGlobal5Report->B_OK->click();
    });
    const auto list = F_PesquisaGlobal5Report->Open();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, QStringList{"2"});
    EXPECT_FALSE(checkColumnShown);
    EXPECT_FALSE(panelShown);
}

struct ActiveCase {
    bool ativos;
    bool inativos;
    QStringList expected;  // codes in the grid after the search
};

class ReportActiveState : public ReportDialog, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(ReportActiveState, ActiveStateFilter)
{
    params().Sql = R"(SELECT codigo AS "Código", nome AS "Nome", situacao AS ATIVO FROM contas ORDER BY codigo)";
    QStringList atStart, found, choices;
    bool red3 = false, red1 = true;
    whenShown(F_PesquisaGlobal5Report, [&] {
        auto* dlg = F_PesquisaGlobal5Report;
        kardo::db::Query* q = dlg->Query();
        for (int r = 0; r < q->recordCount(); ++r) atStart << q->valueAt(r, 0).toString();
        for (int i = 0; i < dlg->ComboBox1->count(); ++i) choices << dlg->ComboBox1->itemText(i);
        dlg->chkAtivos->setChecked(GetParam().ativos);
        dlg->chkInativos->setChecked(GetParam().inativos);
        dlg->Word_Search->setText("a");
        dlg->B_Localiza->click();
        for (int r = 0; r < q->recordCount(); ++r) {
            found << q->valueAt(r, 0).toString();
            if (q->valueAt(r, 0).toInt() == 3) red3 = dlg->LinhaInativa(r);
            if (q->valueAt(r, 0).toInt() == 1) red1 = dlg->LinhaInativa(r);
        }
    });
    F_PesquisaGlobal5Report->Open();
    EXPECT_EQ(atStart, (QStringList{"1", "2"})) << "the first search shows the active rows";
    EXPECT_EQ(choices, (QStringList{"Código", "Nome"}));
    if (GetParam().ativos || GetParam().inativos) {
        EXPECT_EQ(found, GetParam().expected);
        EXPECT_TRUE(messages.isEmpty());
        if (GetParam().expected.contains("3")) {
            EXPECT_TRUE(red3);
        }
        if (GetParam().expected.contains("1")) {
            EXPECT_FALSE(red1);
        }
    } else {
        EXPECT_EQ(messages, QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, ReportActiveState,
                         ::testing::Values(ActiveCase{true, false, {"1", "2"}}, ActiveCase{false, true, {"3"}},
                                           ActiveCase{true, true, {"1", "2", "3"}}, ActiveCase{false, false, {}}),
                         [](const auto& info) {
                             return std::string(info.param.ativos ? "Ativos" : "") + (info.param.inativos ? "Inativos" : "") +
                                    (info.param.ativos || info.param.inativos ? "" : "Nenhum");
                         });

// --- The caller-filled dialog

struct OrderCase {
    const char* sql;
    const char* column;
    const char* expected;
};

class OrderText : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderText, SplitAtWhereAndOrderBy)
{
    const QStringList columns{"codigo", "Nome"};
    EXPECT_EQ(kardo::OrdenaPorColunaTexto(GetParam().sql, columns, GetParam().column), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderText,
    ::testing::Values(
        OrderCase{"SELECT * FROM t\r\n", "Nome", R"(SELECT * FROM t order by "Nome" ASC /* ORDER ASC */)"},
        OrderCase{"SELECT * FROM t\r\nWHERE  a = 1 \r\n", "Nome", "SELECT * FROM t\r\n where a = 1 order by \"Nome\" ASC /* ORDER ASC */"},
        OrderCase{R"(SELECT * FROM t Where a = 1 order by "Nome" ASC /* ORDER ASC */)", "Nome",
                  R"(SELECT * FROM t  where a = 1 order by "Nome" DESC /* ORDER DESC */)"},
        OrderCase{R"(SELECT * FROM t ORDER BY "Nome" DESC /* ORDER DESC */)", "Nome", R"(SELECT * FROM t  order by "Nome" ASC /* ORDER ASC */)"},
        OrderCase{R"(SELECT * FROM t order by "Nome" ASC /* ORDER ASC */)", "codigo", R"(SELECT * FROM t  order by "codigo" ASC /* ORDER ASC */)"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(OrderTextColumns, RefusesAColumnOutsideTheQuery)
{
    EXPECT_THROW(kardo::OrdenaPorColunaTexto("SELECT * FROM t", {"codigo"}, "1; DROP TABLE t"), kardo::Error);
}

TEST_F(SearchDialogs, CallerFilledQueryOrdersAlternatelyAndKeepsItsParameters)
{
    auto& q = F_PesquisaGlobal->Query();
    q.setSql(R"(SELECT codigo AS "Código", nome AS "Nome" FROM contas WHERE codigo >= :minimo AND upper(nome) LIKE :WordSearch)");
    q.paramByName("minimo").setAsInteger(2);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    QStringList firsts;
    whenShown(F_PesquisaGlobal, [&] {
        firsts << q.field(0).asString() + "/" + QString::number(q.recordCount());
        for (int i = 0; i < 3; ++i) {
            F_PesquisaGlobal->OrdenaPorColuna("Nome");
            firsts << q.field(0).asString();
        }
        F_PesquisaGlobal->Word_Search->setText(" conta ");
        F_PesquisaGlobal->B_Pesquisa->click();
        firsts << q.field(0).asString() + "/" + QString::number(q.recordCount());
        F_PesquisaGlobal->B_OK->click();
    });
    const QVariant nome = F_PesquisaGlobal->Open();
    EXPECT_EQ(firsts, (QStringList{"2/2", "2", "3", "2", "2/1"}));
    EXPECT_EQ(nome.toString(), "CONTA CORRENTE PRINCIPAL");
    EXPECT_EQ(F_PesquisaGlobal->GetResults(1).toInt(), 2);
    EXPECT_EQ(F_PesquisaGlobal->GetResults(2).toString(), "CONTA CORRENTE PRINCIPAL");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SearchDialogs, CallerFilledQueryRestoresItsSqlOnAFilterError)
{
    auto& q = F_PesquisaGlobal->Query();
    // The first "order by" stands inside an alias, so the split breaks the statement.
    q.setSql(R"(SELECT codigo AS "Código", nome AS "sem order by" FROM contas)");
    F_PesquisaGlobal->WordSearch = false;
    QString before, after;
    bool aborted = false, active = false;
    whenShown(F_PesquisaGlobal, [&] {
        before = q.sql().text();
        try {
            F_PesquisaGlobal->OrdenaPorColuna("Código");
        } catch (const kardo::Abort&) {
            aborted = true;
        }
        after = q.sql().text();
        active = q.active();
    });
    EXPECT_FALSE(F_PesquisaGlobal->Open().isValid());
    EXPECT_TRUE(aborted);
    EXPECT_EQ(messages, QStringList{"Erro no filtro!"});
    EXPECT_EQ(after, before);
    EXPECT_TRUE(active);
    EXPECT_TRUE(F_PesquisaGlobal->Results.empty());
}

TEST_F(SearchDialogs, CallerFilledQueryWithoutWordSearchHidesThePanel)
{
    auto& q = F_PesquisaGlobal->Query();
    q.setSql(sqlContas);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    bool panelShown = true, searchEnabled = true;
    whenShown(F_PesquisaGlobal, [&] {
        panelShown = F_PesquisaGlobal->Panel1->isVisible();
        searchEnabled = F_PesquisaGlobal->Localizar1->isEnabled();
        q.last();
        F_PesquisaGlobal->DBGrid1->dblClick();
    });
    EXPECT_EQ(F_PesquisaGlobal->Open().toInt(), 3);
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(searchEnabled);
}

}  // namespace
