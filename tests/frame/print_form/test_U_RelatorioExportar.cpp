/*
 * Checks the export of a query to a workbook and of a report to PDF, both called directly on the
 * print window and through the export dialog. The fixture supplies a two-row query, a report over
 * it and a temporary directory that takes the files. Message boxes and the file dialog are
 * answered by responders, which also record what was asked. The tests then compare the recorded
 * texts and read the written files back.
 */
#include "frame/C_Print_Form5.h"
#include "frame/U_RelatorioExportar.h"
#include "platform/db/query.h"
#include "platform/grid/biff_reader.h"
#include "platform/report/pdf_text.h"
#include "platform/report/report.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using kardo::ui::MessageRequest;
using kardo::ui::MsgType;

namespace {

// These texts are compared whole, including the space before the line break, so a change of
// wording in the windows has to be made here too.
const QString Concluida = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");
const QString ErroGerar =
    QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString Sobrescrever =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString Sucesso = QStringLiteral("Relatório exportado com sucesso");
const QString SemCaminho =
    QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

// Answers the message boxes with the given button and keeps what they asked.
class Caixas {
public:
    // The same answer goes to each box while the object lives, whichever buttons the box offers.
    // The default No declines the offer to open the finished workbook. Tests with several cases
    // create one object per case, so the recorded list starts empty.
    explicit Caixas(unsigned resposta = kardo::ui::No)
    {
        previous_ = kardo::ui::setMessageResponder([this, resposta](const MessageRequest& r) {
            pedidos.push_back(r);
            return resposta;
        });
    }
    // The responder captures this object and must be replaced before the list it writes to is
    // gone.
    ~Caixas() { kardo::ui::setMessageResponder(previous_); }
    // Comparing this list checks the number and order of the boxes as well as their words.
    QStringList textos() const
    {
        QStringList t;
        for (const MessageRequest& r : pedidos) t << r.text;
        return t;
    }
    std::vector<MessageRequest> pedidos;

private:
    kardo::ui::MessageResponder previous_;
};

class Exportacao : public kardo::test::ClerkDatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Held by pointer so that it is created after the database set-up and released before the
        // tear-down, although the fixture object itself lives longer than both.
        q = std::make_unique<kardo::db::Query>();
        kardo::db::Query& consulta = *q;
        // The rows cover the cases a cell writer has to tell apart: negative and fractional
        // numbers, a timestamp at noon and one at midnight, a Null in a text column, and text made
        // of digits. In the first row count(*) has no table to read and gives 1.
        consulta.setSql(
            "SELECT 'Frigorífico Um' AS nome, 7 AS codigo, 1234.5 AS valor, DATE '2024-03-01' AS emissao,\n"
            "       TIMESTAMP '2024-03-01 12:00:00' AS registro, CAST(NULL AS text) AS obs, count(*) AS linhas\n"
            "UNION ALL\n"
            "SELECT 'Açougue Dois', -8, 0.25, DATE '2024-03-02', TIMESTAMP '2024-03-02 00:00:00', '0012', 2");
        consulta.open();
        // Leaves the cursor on the second row, so an export that began at the current row would
        // lose the first one.
        consulta.last();
        // A print dialog would wait for a user and stop the test.
        relatorio.showPrintDialog = false;
        relatorio.setDataSet(q.get());
        relatorio.detail().height = 16;
        relatorio.detail().addField({0, 0, 200, 14}, "nome");
    }
    void TearDown() override
    {
        q.reset();
        DatabaseTest::TearDown();
    }
    QString caminho(const QString& nome) const { return dir.filePath(nome); }
    QTemporaryDir dir;
    std::unique_ptr<kardo::db::Query> q;
    kardo::report::Report relatorio;
};

// The workbook holds the field names, then every row from the first on: numbers as numbers,
// dates as date cells, the rest as text; a Null stays empty.
TEST_F(Exportacao, WorkbookFromTheFirstRowWithTypedCells)
{
    Caixas caixas(kardo::ui::No);
    TF_Print_Form5 f;
    const QString arquivo = caminho("consulta.xlsx");
    f.exportar_excel2(q.get(), arquivo);
    ASSERT_EQ(caixas.pedidos.size(), 1u);
    EXPECT_EQ(caixas.pedidos[0].text, Concluida);
    EXPECT_EQ(caixas.pedidos[0].type, MsgType::Confirmation);
    EXPECT_EQ(caixas.pedidos[0].buttons, unsigned(kardo::ui::Yes | kardo::ui::No));

    const kardo::test::Sheet s = kardo::test::readXlsx(arquivo);
    const QStringList cabecalho{"nome", "codigo", "valor", "emissao", "registro", "obs", "linhas"};
    // Row 0 for cellRef is the first sheet row, which holds the field names; the data start at A2.
    for (int c = 0; c < cabecalho.size(); ++c)
        EXPECT_EQ(s.cells.at(kardo::test::cellRef(0, c)).value, QVariant(cabecalho[c])) << c;
    struct Celula {
        const char* ref;
        QVariant valor;  // invalid: no cell
    };
    // Dates are day numbers: 2024-03-01 is 45352, and noon adds half a day, giving 45352.5.
    // Midnight on the next day is 45353 for the date and the timestamp alike. "0012" has to stay
    // text, since as a number it would lose its zeros.
    const Celula celulas[] = {
        {"A2", QString("Frigorífico Um")}, {"B2", 7.0}, {"C2", 1234.5}, {"D2", 45352.0}, {"E2", 45352.5},
        {"F2", QVariant()}, {"G2", 1.0},
        {"A3", QString("Açougue Dois")}, {"B3", -8.0}, {"C3", 0.25}, {"D3", 45353.0}, {"E3", 45353.0},
        {"F3", QString("0012")}, {"G3", 2.0},
    };
    for (const Celula& c : celulas) {
        const auto it = s.cells.find(c.ref);
        // A Null must leave no cell at all; one holding an empty text would fail here.
        if (!c.valor.isValid()) {
            EXPECT_EQ(it, s.cells.end()) << c.ref;
            continue;
        }
        // Stops the test here, since the next line reads through the iterator.
        ASSERT_NE(it, s.cells.end()) << c.ref;
        EXPECT_EQ(it->second.value, c.valor) << c.ref;
    }
    // The stored value is a bare number, so it is the year in the cell format that makes it a
    // date.
    EXPECT_TRUE(s.cells.at("D2").format.contains("yy")) << s.cells.at("D2").format.toStdString();
    EXPECT_EQ(s.cells.count("A4"), 0u);
}

// The missing folders make the write fail. The answer is Yes, yet the error must be the single
// box, so the offer to open the workbook did not follow a failed write.
TEST_F(Exportacao, WorkbookThatCannotBeWrittenEndsInItsOneMessage)
{
    Caixas caixas(kardo::ui::Yes);
    TF_Print_Form5 f;
    f.exportar_excel2(q.get(), caminho("nao/existe/consulta.xlsx"));
    // An assertion that stops the test, because the lines below index the first recorded box.
    ASSERT_EQ(caixas.textos(), QStringList{ErroGerar});
    EXPECT_EQ(caixas.pedidos[0].type, MsgType::Information);
    EXPECT_EQ(caixas.pedidos[0].buttons, unsigned(kardo::ui::Ok));
}

// An existing file is overwritten only on Yes.
TEST_F(Exportacao, PdfAsksBeforeOverwriting)
{
    struct Caso {
        const char* nome;
        bool existe;
        unsigned resposta;
        QStringList perguntas;
        bool escrito;
    };
    // In the first case there is no question, so Ok just acknowledges the success message. On No
    // the export ends silently, without a success message.
    const Caso casos[] = {
        {"novo", false, kardo::ui::Ok, {Sucesso}, true},
        {"existente, sim", true, kardo::ui::Yes, {Sobrescrever, Sucesso}, true},
        {"existente, não", true, kardo::ui::No, {Sobrescrever}, false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        // The counter gives each case its own file, so one written by an earlier case does not
        // count as existing.
        const QString arquivo = caminho(QString("relatorio%1.pdf").arg(++n));
        // The old file is closed at the end of this block, so its content is on disk before the
        // export looks at it.
        if (c.existe) {
            QFile old(arquivo);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("antigo");
        }
        Caixas caixas(c.resposta);
        TF_Print_Form5 f;
        f.exportar_pdf(&relatorio, arquivo);
        EXPECT_EQ(caixas.textos(), c.perguntas) << c.nome;
        QFile lido(arquivo);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly)) << c.nome;
        // The old content does not begin with "%PDF", so this tells a replaced file from one left
        // alone.
        EXPECT_EQ(lido.readAll().startsWith("%PDF"), c.escrito) << c.nome;
        if (c.escrito) {
            // The name is in the first row while the set-up left the cursor on the last, so the
            // report must have gone back to the start. value(0) gives an empty text if there are
            // no pages, so the check fails instead of reading out of range.
            EXPECT_TRUE(kardo::test::pdfPages(arquivo).value(0).contains("Frigorífico Um")) << c.nome;
        }
    }
}

// The export window: an empty path is refused and the window stays; "PDF" writes the typed
// path with ".pdf" appended, also after an extension; "Excel" writes the path as typed.
TEST_F(Exportacao, ExportWindowWritesWhereTheFormatSays)
{
    struct Caso {
        const char* formato;
        const char* digitado;
        const char* escrito;  // nullptr: nothing written
        QStringList mensagens;
    };
    // The third PDF-style path shows that the ending is added and not swapped: "lista.xlsx"
    // becomes "lista.xlsx.pdf".
    const Caso casos[] = {
        {"Excel", "", nullptr, {SemCaminho}},
        {"PDF", "lista", "lista.pdf", {Sucesso}},
        {"PDF", "lista.xlsx", "lista.xlsx.pdf", {Sucesso}},
        {"Excel", "planilha.xlsx", "planilha.xlsx", {Concluida}},
    };
    for (const Caso& c : casos) {
        Caixas caixas(kardo::ui::No);
        TF_RelatorioExportar janela;
        EXPECT_EQ(janela.windowTitle(), "Exportar");
        EXPECT_EQ(janela.B_Localiza->text(), "&Salvar");
        // The window takes its query and report from these fields, so they are set before it is
        // shown and used.
        janela.Q_Registro = q.get();
        janela.ppRelatorio = &relatorio;
        janela.show();
        EXPECT_EQ(janela.cxComboFormaExportar->currentText(), "Excel") << "the first format on show";
        janela.cxComboFormaExportar->setCurrentText(c.formato);
        // An empty entry is passed on as empty; joined to the directory it would become a path and
        // miss the refusal being tested.
        janela.caminho->setText(*c.digitado ? caminho(c.digitado) : QString());
        janela.B_Localiza->click();
        EXPECT_EQ(caixas.textos(), c.mensagens) << c.digitado;
        // The window stays open after a successful export as well as after a refusal.
        EXPECT_TRUE(janela.isVisible()) << c.digitado;
        if (c.escrito) {
            EXPECT_TRUE(QFile::exists(caminho(c.escrito))) << c.escrito;
            // Exactly one file means that nothing was also written under the typed name. The
            // removal below keeps this count valid for the next case.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << c.escrito;
            QFile::remove(caminho(c.escrito));
        } else {
            EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        }
    }
}

TEST_F(Exportacao, FileButtonPutsTheChosenNameIntoThePath)
{
    kardo::ui::SaveDialogRequest pedido;
    QString resposta = caminho("escolhido.xlsx");
    // The responder captures the answer by reference, so changing the variable later changes what
    // the next dialog returns.
    const auto anterior = kardo::ui::setSaveDialogResponder([&](const kardo::ui::SaveDialogRequest& r) {
        pedido = r;
        return resposta;
    });
    TF_RelatorioExportar janela;
    janela.caminho->setText("digitado");
    janela.b_arquivo->click();
    // No format has been chosen here, so the extension is the one for the format on show at the
    // start.
    EXPECT_EQ(pedido.defaultExtension, "xlsx");
    EXPECT_EQ(janela.caminho->text(), caminho("escolhido.xlsx"));
    // An empty name stands for a cancelled dialog, which must leave the path from the first choice
    // in place.
    resposta.clear();  // cancelled
    janela.b_arquivo->click();
    EXPECT_EQ(janela.caminho->text(), caminho("escolhido.xlsx"));
    kardo::ui::setSaveDialogResponder(anterior);
}

// The export call blocks while its window is open, so a repeating timer does the checks from
// inside it. Nothing is exported: the window is closed with its exit button, which lets the call
// return.
TEST_F(Exportacao, ReportExportHandsTheWindowItsValuesAndReleasesIt)
{
    TF_Print_Form5 f;
    bool visto = false;
    // Polled: the window's creation lets events through before it is shown.
    QTimer espera;
    espera.setInterval(5);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* janela = qobject_cast<TF_RelatorioExportar*>(QApplication::activeModalWidget());
        // Ticks before the window is up do nothing, and the flag keeps later ticks from repeating
        // the checks.
        if (!janela || visto) return;
        visto = true;
        EXPECT_EQ(janela->Q_Registro, q.get());
        EXPECT_EQ(janela->ppRelatorio, &relatorio);
        EXPECT_EQ(janela->NumeroTotalColunas, 3);
        janela->B_Sair->click();
    });
    espera.start();
    f.exportar_relatorio(q.get(), &relatorio, 3);
    EXPECT_TRUE(visto);
    // The call has returned by now, so an export window still listed here was not released.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TF_RelatorioExportar*>(w), nullptr);
}

}  // namespace
