/*
 * Checks how the error window turns a caught exception into something the user sees, against a
 * test database. Each test raises an error or has the server raise one, hands it to Translate and
 * looks at what was on screen. Translate blocks while its window is modal, so the checks and the
 * closing are queued on a timer before the call. Plain errors end in the window's own memo; errors
 * holding CTB_ONLINE open a separate list of accounting inconsistencies, whose rows must be gone
 * afterwards whether or not the list could be shown.
 */
#include "frame/U_Erro.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/query.h"
#include "platform/report/pdf_text.h"
#include "platform/report/report.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

using kardo::TF_Erro;
using kardo::TF_ProcessarContabilizacaoInconsistencia;

// Answers every modal window the code under test opens: hands it to the test, then closes it.
class ModalCloser {
public:
    // Must be built before the blocking call. The timer fires inside the modal window's own event
    // loop, and that is the one chance to reach the window while the caller is still waiting.
    explicit ModalCloser(std::function<void(QWidget*)> seen = {}) : seen_(std::move(seen))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // A tick may come before a window opens or while it is not yet visible; the next tick,
            // 5 ms later, tries again.
            if (!w || !w->isVisible()) return;
            // Counted before the callback, so a window is counted even if the callback returns
            // early. Closing comes last because the callback reads the window's contents.
            ++shown;
            if (seen_) seen_(w);
            w->close();
        });
        timer_.start();
    }
    int shown = 0;

private:
    std::function<void(QWidget*)> seen_;
    QTimer timer_;
};

// Owns a fresh window per test. The window is made after the database fixture is up and destroyed
// before it goes down, so it does not outlive the fixture it was tested with.
class ErrorWindow : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        janela = std::make_unique<TF_Erro>();
    }
    void TearDown() override
    {
        janela.reset();
        DatabaseTest::TearDown();
    }
    // Runs Translate and tells what the window showed (empty when it did not show).
    QStringList translate(const std::exception& e)
    {
        QStringList shown;
        ModalCloser closer([&](QWidget* w) {
            // The object name goes in first and the memo text follows only for the fixture's own
            // window. A different modal window would therefore leave a foreign name in the list
            // and fail the comparison.
            shown << w->objectName();
            if (w == janela.get()) shown << janela->Memo1->toPlainText();
        });
        janela->Translate(nullptr, e);
        return shown;
    }
    // Runs a statement that has to fail and hands back the server's error as a value, so that it
    // can be given to Translate outside the catch block.
    kardo::db::DatabaseError serverError(const QString& sql)
    {
        try {
            exec(sql);
        } catch (const kardo::db::DatabaseError& e) {
            return e;
        }
        // ADD_FAILURE records the failure and goes on; FAIL contains a return without a value,
        // which does not compile in a function that returns an error. The empty error below only
        // satisfies the return type.
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return kardo::db::DatabaseError("");
    }
    std::unique_ptr<TF_Erro> janela;
};

TEST_F(ErrorWindow, ShowsTheServersWordingAndKeepsTheRawMessage)
{
    exec("CREATE TABLE t (id integer PRIMARY KEY)");
    exec("INSERT INTO t VALUES (1)");
    struct Case {
        std::function<void()> raise;
        QString shown;
    } cases[] = {
        {[&] { exec("INSERT INTO t VALUES (1)"); }, "Registro já cadastrado: já existe um registro com esta identificação."},
        {[] { throw kardo::Error("Período fechado não pode ser alterado."); }, "Período fechado não pode ser alterado."},
        {[] { throw std::runtime_error("falha qualquer"); }, "falha qualquer"},
        // Only the exact upper-case word takes the inconsistency branch.
        {[] { throw kardo::Error("ctb_online sem lançamento"); }, "ctb_online sem lançamento"},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            FAIL();
        } catch (const std::exception& e) {
            // Exactly two entries: one window was shown, and its memo held the expected text. For
            // the duplicate key this is the translated wording, for the other cases the
            // exception's own message.
            EXPECT_EQ(translate(e), (QStringList{"F_Erro", c.shown}));
            EXPECT_EQ(janela->sMensagemTecnica, kardo::MensagemDoErro(e));
        }
    }
    // The last case leaves its text behind, which shows that lower-case ctb_online went down the
    // ordinary path, where the raw message is stored.
    EXPECT_TRUE(janela->sMensagemTecnica.contains("ctb_online"));
}

TEST_F(ErrorWindow, HasAVisibleFrameAndTheErrorIcon)
{
    // A fixed size keeps the sampled points clear of each other: one near the top left corner, one
    // on the right edge, one on the bottom edge.
    janela->resize(420, 220);
    ASSERT_TRUE(janela->Icone);
    EXPECT_FALSE(janela->Icone->pixmap().isNull());
    const QImage imagem = janela->grab().toImage();
    const QColor branco(Qt::white);
    // The edges are drawn, the inside stays white.
    for (const QPoint p : {QPoint(1, 1), QPoint(imagem.width() - 2, imagem.height() / 2), QPoint(imagem.width() / 2, imagem.height() - 2)})
        EXPECT_NE(imagem.pixelColor(p), branco) << p.x() << "," << p.y();
    EXPECT_EQ(imagem.pixelColor(imagem.width() - 6, 6), branco);
}

TEST_F(ErrorWindow, CopyGivesBothHeadersTheShownLinesAndTheRawMessage)
{
    // The stored text is a LIKE-style pattern: its trailing % covers the " 42" of the error raised
    // below. The E'' string makes \n a real line break, which the clipboard must give back as
    // \r\n.
    exec("INSERT INTO kardo.mensagem_erro (texto_servidor, mensagem) VALUES ('falha de teste%', E'Linha um\\nLinha dois')");
    // The result is not needed. The call fills the memo and the raw message, and both must survive
    // the closing of the window for the copy action to read them.
    translate(kardo::Error("falha de teste 42"));
    janela->Copiarinformaestcnicas1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\r\n"
              "Linha um\r\n"
              "Linha dois\r\n"
              "\r\n"
              "****** Mensagem Técnica ******\r\n"
              "falha de teste 42\r\n");
}

TEST_F(ErrorWindow, RawMessageShownWhenTheServerCannotTranslate)
{
    db().close();  // the connection is lost
    EXPECT_EQ(translate(kardo::Error("could not send data to server")),
              (QStringList{"F_Erro", "could not send data to server"}));
}

TEST_F(ErrorWindow, RawMessageShownInsideAnAbortedTransaction)
{
    db().startTransaction();
    // The division by zero aborts the open transaction, and PostgreSQL then refuses further
    // statements until the rollback. A lookup of a translation on this connection cannot succeed,
    // so the server's message is expected unchanged.
    const auto erro = serverError("SELECT 1 / 0");
    EXPECT_EQ(translate(erro), (QStringList{"F_Erro", erro.message()}));
    db().rollback();
}

TEST_F(ErrorWindow, EnterAndOkClose)
{
    const std::function<void()> closers[] = {
        [&] { QTest::keyClick(janela->Memo1, Qt::Key_Return); },
        [&] { QTest::keyClick(janela->Memo1, Qt::Key_Enter, Qt::KeypadModifier); },
        [&] { janela->SpeedButton1->click(); },
    };
    for (const auto& close : closers) {
        bool visible = false;
        // Queued before Translate and run by its event loop. Capturing the locals by reference
        // works because Translate does not return until the window has closed.
        QTimer::singleShot(0, [&] {
            visible = janela->isVisible();
            // Keyboard focus needs an active window, so activation comes before setFocus and the
            // key press.
            QApplication::setActiveWindow(janela.get());
            janela->Memo1->setFocus();
            close();
        });
        // If a closer does not work, hiding the window after 3 seconds ends the modal loop, and
        // the test reports a failure instead of hanging.
        QTimer failsafe;
        QObject::connect(&failsafe, &QTimer::timeout, [&] {
            ADD_FAILURE() << "still open";
            janela->hide();
        });
        failsafe.start(3000);
        janela->Translate(nullptr, kardo::Error("x"));
        EXPECT_TRUE(visible);
        EXPECT_FALSE(janela->isVisible());
    }
}

// --- the inconsistency branch

class AccountingInconsistencies : public ErrorWindow {
protected:
    void SetUp() override
    {
        ErrorWindow::SetUp();
        exec("INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Frigorífico Sete')");
        // Makes company 7 the session's company; the list is later expected to carry its name in
        // upper case.
        exec("SELECT pkg_kardo.set_empresa(7)");
    }
    // A posting that fails the way the server's accounting does: pending rows, then the error.
    kardo::db::DatabaseError posting(int rows)
    {
        QString sql = "DO $$ BEGIN\n";
        // Counts down, so the rows are recorded newest first and a sorted list differs from the
        // recording order. With rows = 3 the first is K3, 2024-03-03, NF1 and the last K1,
        // 2024-03-01, NF1. The day is "0" plus i, so i has to stay a single digit.
        for (int i = rows; i >= 1; --i)
            sql += QString("PERFORM pkg_inconsistencia_contabil.adiciona_inconsistencia(7, '2024-03-0%1 10:00', 'K%1', "
                           "'NF%2', 'DOC%1', repeat('x', 300));\n")
                       .arg(i)
                       .arg(i % 2);
        // The exception undoes the table changes of the whole DO statement, so the rows expected
        // in the list must reach Translate by a way that outlives it.
        sql += "RAISE EXCEPTION 'ORA-20001: CTB_ONLINE - lançamento não contabilizado'; END $$";
        return serverError(sql);
    }
    // Checks three traces: rows in the session's view, rows still pending on the server, and a
    // list window left among the top-level widgets, where hidden ones count too. The cast gives
    // null for widgets of other classes.
    void expectCleared()
    {
        EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inconsistencia_contabilizacao"), "0");
        EXPECT_EQ(scalar("SELECT pkg_inconsistencia_contabil.pendentes()::text"), "[]");
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w), nullptr) << "window released";
    }
};

TEST_F(AccountingInconsistencies, ListsTheRecordedRowsThenClearsThem)
{
    // A marker value: finding it unchanged at the end shows that this branch leaves the field
    // alone.
    janela->sMensagemTecnica = "anterior";
    const auto erro = posting(3);
    QStringList titulos, linhas;
    QString caption, rodape, empresa, periodo;
    ModalCloser closer([&](QWidget* w) {
        auto* f = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        // Leaves only the callback, not the test. ModalCloser still closes the window, and the
        // comparisons below then fail on empty values.
        ASSERT_NE(f, nullptr);
        caption = f->windowTitle();
        // Copied out here because the window no longer exists once Translate returns.
        rodape = f->cxGrid1->footerText(0);
        empresa = f->sEmpresaContabil;
        periodo = f->sPeriodoContabil;
        QAbstractItemModel* m = f->cxGrid1->view()->model();
        for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList linha;
            for (int c = 0; c < m->columnCount(); ++c) linha << m->index(r, c).data().toString();
            linhas << linha.join('|');
        }
    });
    janela->Translate(nullptr, erro);
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(caption, "Inconsistências Contábeis");
    EXPECT_EQ(titulos, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    // The server was given 300 characters; the grid shows the first 250.
    const QString descricao(250, 'x');
    EXPECT_EQ(linhas, (QStringList{"7|01/03/2024 10:00:00|K1|NF1|DOC1|" + descricao,
                                   "7|02/03/2024 10:00:00|K2|NF0|DOC2|" + descricao,
                                   "7|03/03/2024 10:00:00|K3|NF1|DOC3|" + descricao}));
    EXPECT_EQ(rodape, "Total:3");
    EXPECT_EQ(empresa, "FRIGORÍFICO SETE");
    // Today is asked of the server, so a different clock on the test machine does not matter. The
    // period runs from today to today, although the rows are dated March 2024.
    const QString hoje = QDate::fromString(scalar("SELECT current_date::text"), Qt::ISODate).toString("dd/MM/yyyy");
    EXPECT_EQ(periodo, hoje + " a " + hoje);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(janela->sMensagemTecnica, "anterior") << "the raw text is not kept in this branch";
    expectCleared();
}

TEST_F(AccountingInconsistencies, NoRowsShowsNothing)
{
    ModalCloser closer;
    // The word alone selects the branch, but no posting has recorded rows, so there is nothing to
    // list and no window opens.
    janela->Translate(nullptr, kardo::Error("CTB_ONLINE"));
    EXPECT_EQ(closer.shown, 0);
    expectCleared();
}

struct BreakCase {
    const char* name;
    const char* breaks;  // makes a step after the recording fail
};

class BrokenStep : public AccountingInconsistencies, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BrokenStep, AnErrorAfterRecordingStillClears)
{
    exec(GetParam().breaks);
    const auto erro = posting(2);
    ModalCloser closer;
    // The failure of the broken step reaches the caller, yet both stores must be empty by then, so
    // the clearing has to happen on the error path too.
    EXPECT_THROW(janela->Translate(nullptr, erro), kardo::db::DatabaseError);
    EXPECT_EQ(closer.shown, 0);
    // Counts in the table behind the view, because the listing case replaces the view itself.
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo_privado.inconsistencia_contabilizacao"), "0");
    EXPECT_EQ(scalar("SELECT pkg_inconsistencia_contabil.pendentes()::text"), "[]");
}

// The listing case adds a column that computes 1 / (id - id), a division by zero for a row that is
// read. The creation case makes the lookup of the session's company raise an error. The name
// becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Steps, BrokenStep,
    ::testing::Values(
        BreakCase{"listing", "CREATE OR REPLACE VIEW kardo_fis.inconsistencia_contabilizacao WITH (security_barrier) AS "
                             "SELECT codigo_empresa, data, chave, especie, documento, descricao_erro, "
                             "1 / (id_inconsistencia - id_inconsistencia) AS falha "
                             "FROM kardo_privado.inconsistencia_contabilizacao WHERE sessao = kardo.session_key() "
                             "WITH LOCAL CHECK OPTION"},
        BreakCase{"creation", "CREATE OR REPLACE FUNCTION pkg_kardo.get_empresa() RETURNS integer LANGUAGE plpgsql AS "
                              "$$ BEGIN RAISE EXCEPTION 'sem empresa'; END $$"}),
    [](const auto& info) { return std::string(info.param.name); });

// The printed list: company and period in the header, one line per row in the grid's order,
// the whole description (not the grid's 250 characters) wrapping under its caption.
TEST_F(AccountingInconsistencies, PrintsTheListWithTheWholeDescription)
{
    // The later date goes in first, so the printed order proves sorting. The first description is
    // 60 times 8 characters plus FIM, 483 in all, well past the grid's 250.
    exec("INSERT INTO kardo_fis.inconsistencia_contabilizacao "
         "(codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES "
         "(7, '2024-03-02 09:30', 'K2', 'NFE', 'DOC2', 'Conta contábil não encontrada'), "
         "(7, '2024-03-01 08:00', 'K1', 'CTE', 'DOC1', repeat('palavra ', 60) || 'FIM')");
    TF_ProcessarContabilizacaoInconsistencia f;
    // The form is used without Translate here, so the test itself sets the period and opens the
    // query before printing.
    f.sPeriodoContabil = "01/03/2024 a 02/03/2024";
    f.Q_Inconsistencia.open();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("inconsistencias.pdf");
    f.printer()->setOutputFormat(QPrinter::PdfFormat);
    f.printer()->setOutputFileName(pdf);
    // Without this the click would open a print dialog and wait for an answer.
    f.Relatorio->showPrintDialog = false;
    f.B_Imprime->click();

    const QStringList pages = kardo::test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = kardo::test::textLines(pages[0]);
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0].toStdString(), "Relação Inconsistências Contabilização");
    EXPECT_EQ(lines[1].toStdString(), "Empresa: FRIGORÍFICO SETE");
    EXPECT_EQ(lines[2].toStdString(), "Período: 01/03/2024 a 02/03/2024");
    EXPECT_EQ(lines[3].toStdString(), "Empresa Data Chave Espécie Documento Descrição");
    EXPECT_TRUE(lines[4].startsWith("7 01/03/2024 08:00:00 K1 CTE DOC1 palavra palavra")) << pages[0].toStdString();
    // Collapses line breaks and runs of blanks into single spaces, so that phrases broken by the
    // wrapping can still be found and counted.
    const QString texto = pages[0].simplified();
    EXPECT_EQ(texto.count("palavra"), 60);
    // A missing second row gives -1, which cannot be greater than the other position, so the
    // comparison below also proves that the row was printed.
    const qsizetype segunda = texto.indexOf("7 02/03/2024 09:30:00 K2 NFE DOC2 Conta contábil não encontrada");
    EXPECT_GT(segunda, texto.indexOf("palavra FIM")) << "the second row comes after the whole first description";
    EXPECT_TRUE(lines.last().startsWith("Kardo - Sistemas Corporativos - RB Emissão:")) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().endsWith("Pag.: 1")) << lines.last().toStdString();
}

}  // namespace
