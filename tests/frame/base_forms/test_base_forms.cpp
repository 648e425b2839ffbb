/*
 * Drives the browse list, its editor, the criteria filter and the simple windows against a test
 * database, checking both the widgets and the stored rows. The BaseForms fixture builds the tables
 * and a list for each test, answers message boxes from a queue and collects questions and errors.
 * Calls that open a modal window block, so their steps are queued beforehand with enquantoModal
 * and run inside that window's event loop. Most save and delete failures are tested by calling the
 * editor directly, outside any modal loop. Permissions are written before the window that reads
 * them is opened.
 */
#include "frame/base_forms/test_windows.h"

#include "frame/C_Filter5.h"
#include "frame/C_Single_Form5.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_FiltroGlobal2.h"
#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

// Runs the checks once the modal loop that the next call opens is running.
// A modal window the steps left open is hidden, so a failing test never hangs.
void enquantoModal(const std::function<void()>& passos)
{
    // A zero timer fires only when an event loop runs, so the steps wait until the next call
    // enters its modal loop. That call must follow at once: the steps usually capture the test's
    // locals by reference, which stay alive only because the call blocks.
    QTimer::singleShot(0, [passos] {
        ui::guard(passos);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal()) {
                ADD_FAILURE() << "modal window left open: " << w->objectName().toStdString();
                w->hide();
            }
    });
}

void ativa(QWidget& w)
{
    w.show();
    w.activateWindow();
    // QApplication::focusWidget() is set only for the active window, so focus checks need this
    // wait. A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Every test starts with three rows, 1 "Um", 2 "Dois" and 3 "Três", and with the list built but
// not yet shown. "Dois" has a child row, which makes its deletion fail on the server.
class BaseForms : public kardo::test::ClerkDatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        kardo::InicializaBiblioteca();
        ui::ModuleApplication::instance().setExceptionHandler(
            [this](const std::exception& e) { erros << QString::fromUtf8(e.what()); });
        // Answers are used up from the front, one for each question, and Ok is given once the
        // queue is empty. A test that needs Yes, No or Cancel has to fill respostas before the
        // question comes up.
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            perguntas << r.text;
            return respostas.isEmpty() ? unsigned(ui::Ok) : respostas.takeFirst();
        });
        // The tables are the administrator's; the window works as the clerk.
        CriaTabelasTeste(admin());
        // The same screen name that nega writes, so that its permission rows apply to this
        // session.
        db().execDirect("SELECT pkg_kardo.set_tela('TESTE')");
        lista = std::make_unique<TF_ListaTeste>();
    }
    void TearDown() override
    {
        // The list goes first, while the library and the database it works on still exist. The
        // responder is cleared because it captures this fixture.
        lista.reset();
        ui::setMessageResponder({});
        if (kardo::DataModule_Library) kardo::LibExit();
        DatabaseTest::TearDown();
    }

    // Writes a permission row for the session's user, where 1 denies and 0 permits. The list
    // already exists by then, so the row counts only because permissions are read later, when a
    // window opens; call this before mostraLista.
    void nega(int noInsert, int noUpdate, int noDelete)
    {
        exec(QStringLiteral("INSERT INTO kardo.permissao_tela (usuario, tela, no_insert, no_update, no_delete) "
                            "VALUES ('%4', 'TESTE', %1, %2, %3)")
                 .arg(noInsert)
                 .arg(noUpdate)
                 .arg(noDelete)
                 .arg(sessionUser()));
    }
    QString descricao(int id)
    {
        // A null description comes back as <nulo>, which keeps it apart from an empty text.
        return scalar(QStringLiteral("SELECT coalesce(descricao, '<nulo>') FROM teste_item WHERE id = %1").arg(id));
    }
    int linhas() { return scalar(QStringLiteral("SELECT count(*) FROM teste_item")).toInt(); }
    void mostraLista()
    {
        lista->show();
        ASSERT_TRUE(lista->MainTable->active());
    }
    // The editor on the list's current row, in edit state, outside any modal loop.
    TF_EditorTeste& editorEmEdicao(int id)
    {
        mostraLista();
        Query& t = *lista->MainTable;
        t.first();
        while (!t.eof() && t.fieldByName("id").asInteger() != id) t.next();
        auto& e = *lista->F_EditorTeste;
        // The list's buttons are bypassed here, so the table is handed to the editor before Altera
        // puts the row in edit state.
        e.MainTable = &t;
        e.Altera();
        return e;
    }

    std::unique_ptr<TF_ListaTeste> lista;
    QStringList erros;
    QStringList perguntas;
    QList<unsigned> respostas;
};

// -- The browse list

struct EstadoBotoes {
    const char* caso;
    bool vazia;
    int noInsert, noDelete;
    bool novo, altera, exclui, imprime;
};

// BaseForms is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BotoesDaLista : public BaseForms, public ::testing::WithParamInterface<EstadoBotoes> {};

TEST_P(BotoesDaLista, FollowRowsAndPermissions)
{
    const EstadoBotoes& c = GetParam();
    // Child rows go first, since the server refuses to delete an item that still has one.
    if (c.vazia) exec("DELETE FROM teste_item_filho; DELETE FROM teste_item");
    nega(c.noInsert, 0, c.noDelete);
    mostraLista();
    EXPECT_EQ(lista->B_Novo->isEnabled(), c.novo);
    EXPECT_EQ(lista->B_Altera->isEnabled(), c.altera);
    EXPECT_EQ(lista->B_Exclui->isEnabled(), c.exclui);
    EXPECT_EQ(lista->B_Print->isEnabled(), c.imprime);
    // The menu actions have to follow the same rules as the buttons.
    EXPECT_EQ(lista->Novo1->isEnabled(), c.novo);
    EXPECT_EQ(lista->Altera1->isEnabled(), c.altera);
    EXPECT_EQ(lista->Exclui1->isEnabled(), c.exclui);
    EXPECT_EQ(lista->Imprime1->isEnabled(), c.imprime);
    // Filtering stays possible in each case, even with no rows, so a filter that matches nothing
    // can still be changed.
    EXPECT_TRUE(lista->B_Filtro->isEnabled());
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BotoesDaLista,
    ::testing::Values(EstadoBotoes{"ComLinhas", false, 0, 0, true, true, true, true},
                      EstadoBotoes{"Vazia", true, 0, 0, true, false, false, false},
                      EstadoBotoes{"VaziaSemInsercao", true, 1, 0, false, false, false, false},
                      EstadoBotoes{"SemExclusao", false, 0, 1, true, true, false, true},
                      EstadoBotoes{"SemInsercao", false, 1, 0, false, true, true, true}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(BaseForms, EmptyListKeepsAHiddenButtonAsItWas)
{
    exec("DELETE FROM teste_item_filho; DELETE FROM teste_item");
    lista->B_Print->hide();
    // Print is hidden and enabled before the list is shown. The empty list disables a visible
    // Print button, as the case Vazia shows, but has to leave a hidden one alone; Altera, still
    // visible, is disabled as usual.
    lista->B_Print->setEnabled(true);
    mostraLista();
    EXPECT_TRUE(lista->B_Print->isEnabled());
    EXPECT_FALSE(lista->B_Altera->isEnabled());
}

class PermissaoNaoUm : public BaseForms, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(PermissaoNaoUm, OnlyOneDenies)
{
    // Only 1 denies: Null or any other value counts as permitted.
    exec(QStringLiteral("CREATE OR REPLACE FUNCTION pkg_kardo.get_no_insert() RETURNS integer LANGUAGE sql AS "
                        "$$ SELECT %1::integer $$")
             .arg(QLatin1String(GetParam().first)));
    mostraLista();
    EXPECT_EQ(lista->B_Novo->isEnabled(), GetParam().second);
    EXPECT_EQ(lista->NO_Insert, !GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Valores, PermissaoNaoUm,
                         ::testing::Values(std::pair{"NULL", true}, std::pair{"0", true}, std::pair{"2", true},
                                           std::pair{"1", false}));

TEST_F(BaseForms, CreatingAListSwitchesTheAuditLogOn)
{
    // Cleared by hand because the list built in SetUp has already switched it on.
    kardo::LogAtivo = false;
    TF_ListaTeste outra;
    EXPECT_TRUE(kardo::LogAtivo);
}

TEST_F(BaseForms, TitleClickSortsByTheColumnAndReplacesOnlyTheOrder)
{
    mostraLista();
    // Column 1 is descricao, so the rows become Dois, Três, Um and "Dois" comes first.
    lista->CliqueTitulo(lista->cxGrid1, 1);
    const QStringList primeira = lista->MainTable->sql().lines();
    EXPECT_EQ(primeira.mid(primeira.size() - 3),
              (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"descricao\""}));
    EXPECT_EQ(primeira.count("/* Clausula WHERE */"), 1);
    lista->MainTable->first();
    EXPECT_EQ(lista->MainTable->fieldByName("descricao").asString(), "Dois");

    lista->CliqueTitulo(lista->cxGrid1, 0);
    const QStringList segunda = lista->MainTable->sql().lines();
    // An equal line count shows that the second click replaced the old order line and did not add
    // another one below it.
    EXPECT_EQ(segunda.size(), primeira.size());
    EXPECT_EQ(segunda.last(), "ORDER BY \"id\"");
}

TEST_F(BaseForms, TitleClickWithoutTagsAppendsBoth)
{
    mostraLista();
    // A statement without the tag lines gives the click nothing to replace, so it has to add both
    // tags before its order line, and leave the query open again.
    lista->MainTable->sql().setLines({"SELECT id, descricao FROM teste_item"});
    lista->CliqueTitulo(lista->cxGrid1, 1);
    EXPECT_EQ(lista->MainTable->sql().lines(),
              (QStringList{"SELECT id, descricao FROM teste_item", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                           "ORDER BY \"descricao\""}));
    EXPECT_TRUE(lista->MainTable->active());
}

TEST_F(BaseForms, PrintWithoutAGridDoesNothingAndWithOneShowsTheListing)
{
    mostraLista();
    lista->Grid = nullptr;
    lista->B_Print->click();
    EXPECT_TRUE(erros.isEmpty());

    lista->Grid = lista->cxGrid1;
    bool mostrou = false;
    QTimer::singleShot(0, [&] {
        // The preview is found by its object name among the top-level windows. Closing it ends the
        // event loop in which the click below is waiting.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "F_Preview") {
                mostrou = true;
                w->close();
            }
    });
    lista->B_Print->click();
    EXPECT_TRUE(mostrou);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// -- New, change, delete through the list and its editor

TEST_F(BaseForms, NewRowIsSavedAndListed)
{
    mostraLista();
    auto* e = lista->F_EditorTeste;
    enquantoModal([&] {
        EXPECT_TRUE(e->isVisible());
        // The list and the editor share one table, so the state the editor puts it in can be read
        // from the list.
        EXPECT_EQ(lista->MainTable->state(), Query::State::Insert);
        QTest::keyClicks(e->edtId, "4");
        QTest::keyClicks(e->edtDescricao, "Quatro");
        e->B_Grava->click();
    });
    lista->B_Novo->click();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(descricao(4), "Quatro");
    EXPECT_EQ(lista->MainTable->recordCount(), 4);
    // The save leaves nothing waiting in the cache and closes the transaction it opened.
    EXPECT_FALSE(lista->MainTable->updatesPending());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(BaseForms, NewInsideTheEditorSavesAndStartsAnotherRow)
{
    mostraLista();
    auto* e = lista->F_EditorTeste;
    enquantoModal([&] {
        QTest::keyClicks(e->edtId, "4");
        QTest::keyClicks(e->edtDescricao, "Quatro");
        // The button in the editor saves the current row before it starts the next one, so row 4
        // is stored while the table is already inserting again.
        e->B_Novo->click();
        EXPECT_EQ(lista->MainTable->state(), Query::State::Insert);
        EXPECT_EQ(descricao(4), "Quatro");
        // Leaving drops the new row that was never filled in: the count ends at 4, not 5, and the
        // table goes back to browsing.
        e->B_Sair->click();
    });
    lista->B_Novo->click();
    EXPECT_EQ(linhas(), 4);
    EXPECT_EQ(lista->MainTable->state(), Query::State::Browse);
}

TEST_F(BaseForms, ChangedRowIsSaved)
{
    mostraLista();
    lista->MainTable->first();
    auto* e = lista->F_EditorTeste;
    enquantoModal([&] {
        EXPECT_EQ(lista->MainTable->state(), Query::State::Edit);
        e->edtDescricao->selectAll();
        QTest::keyClicks(e->edtDescricao, "Primeiro");
        e->B_Grava->click();
    });
    lista->B_Altera->click();
    EXPECT_EQ(descricao(1), "Primeiro");
    EXPECT_EQ(lista->MainTable->state(), Query::State::Browse);
}

// One answer to the question asked when an edited row is closed. The text in gravado is expected
// both in the database and in the list's row after the editor has gone.
struct Fechamento {
    const char* caso;
    unsigned resposta;
    bool fica;  // the editor stays open
    const char* gravado;
};

class FechaComAlteracoes : public BaseForms, public ::testing::WithParamInterface<Fechamento> {};

TEST_P(FechaComAlteracoes, AsksAndDoesWhatTheAnswerSays)
{
    mostraLista();
    lista->MainTable->first();
    auto* e = lista->F_EditorTeste;
    bool ficou = false;
    enquantoModal([&] {
        lista->MainTable->fieldByName("descricao").setValue("Mudado");
        respostas = {GetParam().resposta};
        e->close();
        // Read inside the loop, because by the time the click returns the editor is hidden in
        // every case.
        ficou = e->isVisible();
        // After Cancel the editor is still open and would keep the modal loop running, so it is
        // closed again with No. This is why the Cancela case expects the old text "Um".
        if (ficou) {
            respostas = {ui::No};
            e->close();
        }
    });
    lista->B_Altera->click();
    // value(0) gives an empty string when no question was asked, so the check fails without an
    // out-of-range access.
    EXPECT_EQ(perguntas.value(0), "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(ficou, GetParam().fica);
    EXPECT_EQ(descricao(1), GetParam().gravado);
    EXPECT_FALSE(lista->MainTable->updatesPending());
    lista->MainTable->first();
    EXPECT_EQ(lista->MainTable->fieldByName("descricao").asString(), GetParam().gravado);
}

INSTANTIATE_TEST_SUITE_P(Respostas, FechaComAlteracoes,
                         ::testing::Values(Fechamento{"Sim", ui::Yes, false, "Mudado"},
                                           Fechamento{"Nao", ui::No, false, "Um"},
                                           Fechamento{"Cancela", ui::Cancel, true, "Um"}),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(BaseForms, DeleteAsksAndRemovesTheRow)
{
    mostraLista();
    lista->MainTable->first();
    respostas = {ui::Yes};
    lista->B_Exclui->click();
    EXPECT_EQ(perguntas, QStringList{"Deseja excluir registro?"});
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(scalar("SELECT count(*) FROM teste_item WHERE id = 1"), "0");
    EXPECT_EQ(lista->MainTable->recordCount(), 2);
    // The deletion has been applied to the server and does not wait in the cache for a later save.
    EXPECT_FALSE(lista->MainTable->updatesPending());
}

TEST_F(BaseForms, DeleteAnsweredNoDoesNothing)
{
    mostraLista();
    lista->MainTable->first();
    respostas = {ui::No};
    lista->B_Exclui->click();
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(lista->MainTable->recordCount(), 3);
    EXPECT_FALSE(db().inTransaction());
    // Without asking, only the Yes code deletes.
    lista->F_EditorTeste->ExcluiRegistro(*lista->MainTable, false, 0);
    EXPECT_EQ(linhas(), 3);
}

// -- The save path: nothing half-saved stays

struct FalhaGravacao {
    const char* caso;
    // Arms one fault, once row 3 is in edit state and just before Grava is called.
    std::function<void(TF_EditorTeste&, Query&)> prepara;
};

class GravacaoFalha : public BaseForms, public ::testing::WithParamInterface<FalhaGravacao> {};

TEST_P(GravacaoFalha, RollsBackAndKeepsTheRowInEditing)
{
    mostraLista();
    Query& t = *lista->MainTable;
    // A change of row 1 waits in the cache and is applied before the row being saved.
    t.first();
    // Posting only puts "Um*" in the cache. Grava then has two rows to write, 1 and 3, and a
    // failure has to take back both.
    t.edit();
    t.fieldByName("descricao").setValue("Um*");
    t.post();
    TF_EditorTeste& e = editorEmEdicao(3);
    t.fieldByName("descricao").setValue("Alterado");
    GetParam().prepara(e, t);
    EXPECT_ANY_THROW(e.Grava());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(descricao(1), "Um");
    EXPECT_EQ(descricao(3), "Três");
    EXPECT_EQ(linhas(), 3);
    // The user must be able to correct the row and try again, so it is still row 3, still in edit
    // state, and still holds the typed text.
    EXPECT_EQ(t.state(), Query::State::Edit);
    EXPECT_EQ(t.fieldByName("id").asInteger(), 3);
    EXPECT_EQ(t.fieldByName("descricao").asString(), "Alterado");

    // Once the fault is gone the same rows save.
    t.beforePost = nullptr;
    e.OnCommit = [](bool) {};
    t.fieldByName("valor").setValue(1);
    e.Grava();
    EXPECT_EQ(descricao(1), "Um*");
    EXPECT_EQ(descricao(3), "Alterado");
    EXPECT_FALSE(t.updatesPending());
}

INSTANTIATE_TEST_SUITE_P(
    Etapas, GravacaoFalha,
    ::testing::Values(
        FalhaGravacao{"ValidacaoAntesDeGravar",
                      [](TF_EditorTeste&, Query& t) {
                          t.beforePost = [](Query&) { throw kardo::Error("Descrição inválida"); };
                      }},
        FalhaGravacao{"Gancho",
                      [](TF_EditorTeste& e, Query&) {
                          e.OnCommit = [](bool excluindo) {
                              // The flag tells the hook whether a delete or a save is being
                              // committed; here it fails on saves only.
                              if (!excluindo) throw kardo::Error("falhou no gancho");
                          };
                      }},
        FalhaGravacao{"Servidor",
                      [](TF_EditorTeste&, Query& t) {
                          // A value the column refuses, applied after the good row.
                          t.fieldByName("valor").setValue("123456789012345");
                      }}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(BaseForms, FailedNewRowStaysBeingInserted)
{
    mostraLista();
    Query& t = *lista->MainTable;
    auto& e = *lista->F_EditorTeste;
    e.MainTable = &t;
    e.Novo();
    t.fieldByName("id").setValue(5);
    t.fieldByName("descricao").setValue("Cinco");
    t.beforePost = [](Query&) { throw kardo::Error("recusado"); };
    EXPECT_ANY_THROW(e.Grava());
    // The state must be Insert and not Edit: the row is not on the server, so a later save has to
    // insert it.
    EXPECT_EQ(t.state(), Query::State::Insert);
    EXPECT_EQ(t.fieldByName("descricao").asString(), "Cinco");
    EXPECT_EQ(scalar("SELECT count(*) FROM teste_item WHERE id = 5"), "0");
}

TEST_F(BaseForms, FailedDeleteRollsBackAndTheRowComesBack)
{
    mostraLista();
    Query& t = *lista->MainTable;
    t.moveTo(1);  // "Dois" has a child row
    ASSERT_EQ(t.fieldByName("id").asInteger(), 2);
    // With false no question is asked and the last argument serves as the answer. The error has to
    // reach the caller as a DatabaseError, after the row has been put back in the list.
    EXPECT_THROW(lista->F_EditorTeste->ExcluiRegistro(t, false, TF_DetailGrid5::mrYes), kardo::db::DatabaseError);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_FALSE(t.updatesPending());
}

TEST_F(BaseForms, FailingCommitHookUndoesTheDelete)
{
    mostraLista();
    Query& t = *lista->MainTable;
    t.first();
    auto& e = *lista->F_EditorTeste;
    bool chamado = false;
    e.OnCommit = [&](bool excluindo) {
        // Storing the flag proves two things at once: chamado is true only if the hook ran and was
        // told that it is a delete.
        chamado = excluindo;
        throw kardo::Error("falhou no gancho");
    };
    EXPECT_ANY_THROW(e.ExcluiRegistro(t, false, TF_DetailGrid5::mrYes));
    EXPECT_TRUE(chamado);
    EXPECT_EQ(scalar("SELECT count(*) FROM teste_item WHERE id = 1"), "1");
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(BaseForms, NestedSaveLeavesTheOuterTransactionToItsOwner)
{
    TF_EditorTeste& e = editorEmEdicao(1);
    Query& t = *lista->MainTable;
    // The transaction is already open when Grava runs, so the save must work inside it and leave
    // the commit or rollback to this test.
    db().startTransaction();
    db().execDirect("INSERT INTO teste_item (id, descricao) VALUES (10, 'Externo')");
    t.fieldByName("descricao").setValue("Aninhado");
    e.Grava();
    EXPECT_TRUE(db().inTransaction());
    // A query on db() uses the connection that holds the open transaction, so it sees the saved
    // text before any commit.
    Query naTransacao(db());
    naTransacao.setSql("SELECT descricao FROM teste_item WHERE id = 1");
    naTransacao.open();
    EXPECT_EQ(naTransacao.field(0).asString(), "Aninhado");
    // The owner rolls back: the nested save goes with it.
    db().rollback();
    EXPECT_EQ(descricao(1), "Um");
    EXPECT_EQ(scalar("SELECT count(*) FROM teste_item WHERE id = 10"), "0");
}

TEST_F(BaseForms, FailedNestedSaveUndoesOnlyItsOwnWork)
{
    TF_EditorTeste& e = editorEmEdicao(1);
    Query& t = *lista->MainTable;
    db().startTransaction();
    exec("INSERT INTO teste_item (id, descricao) VALUES (10, 'Externo')");
    t.fieldByName("descricao").setValue("Aninhado");
    // The hook fails when the row has been edited inside the outer transaction. The save has to
    // undo its own part and still leave that transaction open and the row in editing.
    e.OnCommit = [](bool) { throw kardo::Error("falhou no gancho"); };
    EXPECT_ANY_THROW(e.Grava());
    ASSERT_TRUE(db().inTransaction());
    EXPECT_EQ(t.state(), Query::State::Edit);
    EXPECT_EQ(descricao(1), "Um");
    // The outer transaction is still usable and its work is intact.
    EXPECT_EQ(scalar("SELECT count(*) FROM teste_item WHERE id = 10"), "1");
    db().commit();
    EXPECT_EQ(descricao(10), "Externo");
    EXPECT_EQ(descricao(1), "Um");
}

TEST_F(BaseForms, FailedNestedDeleteKeepsTheOuterTransaction)
{
    mostraLista();
    Query& t = *lista->MainTable;
    t.moveTo(1);
    db().startTransaction();
    exec("INSERT INTO teste_item (id, descricao) VALUES (10, 'Externo')");
    // Here the error comes from the server, because "Dois" has a child row. PostgreSQL refuses
    // further statements in a transaction after an error until it is rolled back, wholly or to a
    // savepoint, so the delete has to confine its failure for the outer commit to work.
    EXPECT_ANY_THROW(lista->F_EditorTeste->ExcluiRegistro(t, false, TF_DetailGrid5::mrYes));
    ASSERT_TRUE(db().inTransaction());
    EXPECT_EQ(t.recordCount(), 3);
    db().commit();
    EXPECT_EQ(descricao(10), "Externo");
    EXPECT_EQ(descricao(2), "Dois");
}

// -- Read-only mode

TEST_F(BaseForms, WithoutUpdatePermissionTheEditorIsReadOnlyAndStoresNothing)
{
    // Only the update is denied, so B_Altera still opens the editor, but in read-only mode.
    nega(0, 1, 0);
    mostraLista();
    lista->MainTable->first();
    auto* e = lista->F_EditorTeste;
    enquantoModal([&] {
        for (ui::SpeedButton* b : {e->B_Novo, e->B_Grava}) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(e->B_Sair->isEnabled());
        for (QAction* a : {e->Novo1, e->Grava1, e->Adiciona1, e->Modifica1, e->Exclui1})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(e->Sair1->isEnabled());
        EXPECT_TRUE(e->cxGridItens->readOnly());
        // The field stays enabled so that its text can be selected and read; what is typed into it
        // must not reach the table.
        EXPECT_TRUE(e->edtDescricao->isEnabled());
        e->edtDescricao->selectAll();
        QTest::keyClicks(e->edtDescricao, "Mudado");
        e->B_Sair->click();
    });
    lista->B_Altera->click();
    EXPECT_FALSE(e->isVisible());
    // There is nothing to save in read-only mode, so leaving must not ask.
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(descricao(1), "Um");
    EXPECT_EQ(lista->MainTable->state(), Query::State::Browse);
    lista->MainTable->first();
    EXPECT_EQ(lista->MainTable->fieldByName("descricao").asString(), "Um");

    // Opened for a new row afterwards, everything is as before.
    exec("DELETE FROM kardo.permissao_tela");
    // The same editor object is opened again, so the buttons, actions and grid it switched off
    // have to be switched back on.
    enquantoModal([&] {
        EXPECT_TRUE(e->B_Novo->isEnabled());
        EXPECT_TRUE(e->B_Grava->isEnabled());
        EXPECT_TRUE(e->Grava1->isEnabled());
        EXPECT_TRUE(e->Adiciona1->isEnabled());
        EXPECT_FALSE(e->cxGridItens->readOnly());
        e->B_Sair->click();
    });
    lista->B_Novo->click();
    EXPECT_EQ(lista->MainTable->state(), Query::State::Browse);
    EXPECT_EQ(linhas(), 3);
}

TEST_F(BaseForms, ReadOnlyTwiceThenWithPermissionGivesTheStatesBack)
{
    nega(0, 1, 0);
    mostraLista();
    auto* e = lista->F_EditorTeste;
    // The second read-only opening finds the controls already disabled. If it took that as their
    // normal state, they would stay disabled after the permission returns.
    for (int vez = 0; vez < 2; ++vez) {
        enquantoModal([&] { e->B_Sair->click(); });
        lista->B_Altera->click();
    }
    exec("DELETE FROM kardo.permissao_tela");
    bool gravaAtivo = false;
    enquantoModal([&] {
        gravaAtivo = e->B_Grava->isEnabled() && e->Grava1->isEnabled();
        e->B_Sair->click();
    });
    lista->B_Altera->click();
    EXPECT_TRUE(gravaAtivo);
}

TEST_F(BaseForms, ConsultShowsTheRowWithSavingOff)
{
    mostraLista();
    auto* e = lista->F_EditorTeste;
    // Starts as true so that the test also fails if the steps never run.
    bool gravaAtivo = true;
    enquantoModal([&] {
        gravaAtivo = e->B_Grava->isEnabled() || e->B_Novo->isEnabled() || e->Grava1->isEnabled();
        e->B_Sair->click();
    });
    e->ConsultaRegistro(*lista->MainTable);
    EXPECT_FALSE(gravaAtivo);
    // The consultation switches saving off only while it lasts; on return the controls have their
    // earlier states back, with no other opening in between.
    EXPECT_TRUE(e->B_Grava->isEnabled());
    EXPECT_TRUE(e->Novo1->isEnabled());
}

TEST_F(BaseForms, ExitValidationRunsOnceBeforeTheSaveAndItsErrorStopsIt)
{
    TF_EditorTeste& e = editorEmEdicao(1);
    // The exit handler belongs to the control with the focus, and focus needs an active window.
    ativa(e);
    int chamadas = 0;
    e.setOnExit(e.edtDescricao, [&](QWidget*) {
        ++chamadas;
        throw kardo::Error("Descrição obrigatória");
    });
    e.edtDescricao->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), e.edtDescricao);
    lista->MainTable->fieldByName("descricao").setValue("Mudado");
    // ExecutaOnExit stands for the control being left. Its error skips Grava, so the database
    // keeps "Um" and the focus stays on the field at fault.
    EXPECT_ANY_THROW({
        e.ExecutaOnExit();
        e.Grava();
    });
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(QApplication::focusWidget(), e.edtDescricao);
    EXPECT_EQ(descricao(1), "Um");
    // The handler is removed before the window is hidden, so that a focus change there cannot run
    // it and throw again.
    e.setOnExit(e.edtDescricao, {});
    e.MainTable->cancel();
    e.hide();
}

// -- The criteria filter

TEST_F(BaseForms, CriteriaRowsFollowTheOperatorRules)
{
    TF_FiltroGlobal2 f;
    f.CampoDefault = "descricao";
    f.InsereCriterio();
    ASSERT_EQ(f.Q_Criterio.size(), 1);
    EXPECT_EQ(f.Q_Criterio[0].CONECTOR, "E");
    EXPECT_EQ(f.Q_Criterio[0].OPERADOR, "IGUAL");
    EXPECT_EQ(f.Q_Criterio[0].CAMPO, "descricao");
    auto& l = f.DBCtrlGrid1[0];
    EXPECT_FALSE(l.VALOR2->isEnabled());
    EXPECT_FALSE(l.VALOR1->isReadOnly());

    struct Passo {
        const char* operador;
        bool valor1SoLeitura, valor2Ativo;
        const char* valor1, *valor2;
    };
    l.VALOR1->setText("a");
    // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is
    // emitted by hand to pass the text on to the criterion.
    l.VALOR1->textEdited("a");
    // The steps build on each other. ENTRE keeps "a" and opens the second value for "z"; NULO
    // locks the first value and empties both; ENTRE again finds the first still empty; IGUAL
    // closes and empties the second, and "x" is typed in the first.
    for (const Passo& p : {Passo{"ENTRE", false, true, "a", "z"}, Passo{"NULO", true, false, "", ""},
                           Passo{"ENTRE", false, true, "", "z"}, Passo{"IGUAL", false, false, "x", ""}}) {
        l.OPERADOR->setCurrentText(p.operador);
        if (QLatin1String(p.operador) == QLatin1String("ENTRE")) {
            l.VALOR2->setText("z");
            l.VALOR2->textEdited("z");
        }
        if (QLatin1String(p.operador) == QLatin1String("IGUAL")) {
            l.VALOR1->setText("x");
            l.VALOR1->textEdited("x");
        }
        SCOPED_TRACE(p.operador);
        EXPECT_EQ(l.VALOR1->isReadOnly(), p.valor1SoLeitura);
        EXPECT_EQ(l.VALOR2->isEnabled(), p.valor2Ativo);
        EXPECT_EQ(f.Q_Criterio[0].VALOR1, p.valor1);
        EXPECT_EQ(f.Q_Criterio[0].VALOR2, p.valor2);
        EXPECT_EQ(f.Q_Criterio[0].OPERADOR, p.operador);
    }
    f.ExcluiCriterio();
    EXPECT_TRUE(f.Q_Criterio.isEmpty());
}

TEST_F(BaseForms, CriteriaDialogShowsEightRowsAndScrolls)
{
    TF_FiltroGlobal2 f;
    for (int i = 0; i < 10; ++i) f.InsereCriterio();
    f.show();
    int visiveis = 0;
    for (auto& l : f.DBCtrlGrid1) visiveis += l.OPERADOR->isVisible();
    EXPECT_EQ(visiveis, 8);
    // Ten criteria with eight rows in view leave 10 - 8 = 2 positions to scroll.
    EXPECT_EQ(f.ScrollCriterios->maximum(), 2);
    f.ScrollCriterios->setValue(0);
    f.DBCtrlGrid1[0].VALOR1->setText("primeiro");
    f.DBCtrlGrid1[0].VALOR1->textEdited("primeiro");
    f.ScrollCriterios->setValue(2);
    // The eight rows of widgets are reused: at position 2 the top row shows the third criterion,
    // which is empty. Scrolling back brings "primeiro" from Q_Criterio, so an edit must be stored
    // there before the row is reused.
    EXPECT_EQ(f.DBCtrlGrid1[0].VALOR1->text(), "");
    f.ScrollCriterios->setValue(0);
    EXPECT_EQ(f.DBCtrlGrid1[0].VALOR1->text(), "primeiro");
    f.hide();
}

TEST_F(BaseForms, ConfirmedFilterNarrowsTheListAndKeepsTheCriteria)
{
    mostraLista();
    enquantoModal([&] {
        // The dialog exists only while it is open, and the pointer is null again once the click
        // returns, so it is fetched inside the steps.
        TF_FiltroGlobal2* f = lista->F_FiltroGlobal2;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->CampoDefault, "id");
        f->nbInsert->click();
        auto& l = f->DBCtrlGrid1[0];
        l.CAMPO->setCurrentText("descricao");
        l.OPERADOR->setCurrentText("INICIADO");
        l.VALOR1->setText("Do");
        l.VALOR1->textEdited("Do");
        f->B_OK->click();
    });
    lista->B_Filtro->click();
    EXPECT_EQ(lista->F_FiltroGlobal2, nullptr);
    // Of Um, Dois and Três only "Dois" starts with "Do".
    ASSERT_EQ(lista->MainTable->recordCount(), 1);
    EXPECT_EQ(lista->MainTable->fieldByName("descricao").asString(), "Dois");
    EXPECT_EQ(lista->Q_Criterio_Filtro2->recordCount(), 1);

    // A cancelled filter changes neither the criteria nor the statement.
    const QStringList sql = lista->MainTable->sql().lines();
    QList<kardo::TCriterio> vistos;
    enquantoModal([&] {
        // Copied before the new criterion is added, so it holds just what the dialog was opened
        // with: the one criterion confirmed earlier.
        vistos = lista->F_FiltroGlobal2->Q_Criterio;
        lista->F_FiltroGlobal2->nbInsert->click();
        lista->F_FiltroGlobal2->B_Cancela->click();
    });
    lista->B_Filtro->click();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0].CAMPO, "descricao");
    EXPECT_EQ(vistos[0].OPERADOR, "INICIADO");
    EXPECT_EQ(vistos[0].VALOR1, "Do");
    EXPECT_EQ(lista->MainTable->sql().lines(), sql);
    EXPECT_EQ(lista->Q_Criterio_Filtro2->recordCount(), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// -- Simple windows and the dialog

TEST_F(BaseForms, EnterMovesOnOutsideMemosAndGridsInTheSimpleWindow)
{
    TF_Single_Form5 w;
    auto* e1 = new QLineEdit(&w);
    auto* memo = new QPlainTextEdit(&w);
    auto* e2 = new QLineEdit(&w);
    // The casts give the list a single element type, which the loop over a braced list needs.
    for (QWidget* c : {static_cast<QWidget*>(e1), static_cast<QWidget*>(memo), static_cast<QWidget*>(e2)})
        w.bodyLayout()->addWidget(c);
    ativa(w);
    e1->setFocus();
    QTest::keyClick(e1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    // In the memo Enter is text: it adds a line break and the focus stays.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), "\n");
    EXPECT_EQ(w.B_Sair->caption(), "&Sair");
    EXPECT_EQ(w.B_Sair->hint(), "Fechar a tela");
    w.Sair1->trigger();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(BaseForms, EnterInAGridMovesToTheNextColumnAndWraps)
{
    mostraLista();
    lista->F_EditorTeste->MainTable = lista->MainTable;
    auto& e = *lista->F_EditorTeste;
    ativa(e);
    ui::DataGrid* g = e.cxGridItens;
    g->view()->setFocus();
    const int n = g->columnCount();
    // With fewer than two columns n - 2 would be negative. From there the first Enter goes to the
    // last column, n - 1, and the second wraps to 0.
    ASSERT_GT(n, 1);
    g->setFocusedColumn(n - 2);
    QTest::keyClick(g->view(), Qt::Key_Return);
    EXPECT_EQ(g->focusedColumn(), n - 1);
    QTest::keyClick(g->view(), Qt::Key_Return);
    EXPECT_EQ(g->focusedColumn(), 0);
    e.hide();
}

TEST_F(BaseForms, DialogAnswersOkOrCancel)
{
    TFilter5 f;
    EXPECT_EQ(f.windowTitle(), "Filter5");
    enquantoModal([&] { f.SpeedButton2->click(); });
    EXPECT_EQ(f.ShowModal(), TFilter5::mrOk);
    // The same dialog is opened a second time, so the earlier mrOk must not remain as its result.
    enquantoModal([&] { f.SpeedButton1->click(); });
    EXPECT_EQ(f.ShowModal(), TFilter5::mrCancel);
}

}  // namespace
