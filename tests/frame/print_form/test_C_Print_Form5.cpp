/*
 * Exercises the print window base: its toolbar, its translation, the guard that drops clicks
 * during a run, focus handling and the preview. One helper replaces the application-wide exception
 * handler and message responder, so errors and boxes end up in lists that a test can compare.
 * Another derives from the window and counts its runs, with a callback that fires in the middle of
 * a run. Tests set that callback to click again or to throw, then check the counters and the guard
 * once the outer click has returned.
 */
#include "frame/C_Print_Form5.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_Preview.h"
#include "platform/report/report.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using kardo::ui::SpeedButton;

namespace {

// Every error a handler lets out, as the module's exception handler receives it.
class Errors {
public:
    // Both hooks are application-wide and capture this object, so it must stay alive and in place
    // while they are installed. Boxes are answered with Ok without being shown, so no test waits
    // for a user.
    Errors()
    {
        kardo::ui::ModuleApplication::instance().setExceptionHandler(
            [this](const std::exception& e) { seen << QString::fromUtf8(e.what()); });
        previous_ = kardo::ui::setMessageResponder([this](const kardo::ui::MessageRequest& r) {
            boxes << r.text;
            return unsigned(kardo::ui::Ok);
        });
    }
    ~Errors()
    {
        // The hooks point into this object and have to be taken out before its lists go.
        kardo::ui::ModuleApplication::instance().setExceptionHandler({});
        kardo::ui::setMessageResponder(previous_);
    }
    QStringList seen, boxes;

private:
    kardo::ui::MessageResponder previous_;
};

// An export window as the statutory files have it: one button captioned "&Gerar Arquivo", the
// other hidden. Its generator lets pending events through, as the long runs do, and the test
// clicks again from inside it.
class TF_TesteGerar : public TF_Print_Form5 {
public:
    TF_TesteGerar()
    {
        B_Visualiza->setText(QStringLiteral("&Gerar Arquivo"));
        B_Imprime->hide();
        Caminho = new QLineEdit(this);
        // The cast relies on the base window having a vertical box layout. Index 1 places the edit
        // right after the first item.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, Caminho);
    }
    QLineEdit* Caminho;
    int geracoes = 0, impressoes = 0;
    // Starts as true so that a run that did not happen cannot pass for one that found the focus
    // gone.
    bool focoNoCaminho = true;
    // Called in the middle of a run when set; it may click buttons again or throw.
    std::function<void()> duranteGeracao;

    // The run is counted before the callback, so a run that throws counts too. The focus is read
    // before events are processed, which shows where it was when the run began. The second round
    // of events delivers what the callback has queued while the run is still going on.
    void B_VisualizaClick() override
    {
        TF_Print_Form5::B_VisualizaClick();
        ++geracoes;
        focoNoCaminho = Caminho->hasFocus();
        QCoreApplication::processEvents();
        if (duranteGeracao) duranteGeracao();
        QCoreApplication::processEvents();
    }
    void B_ImprimeClick() override
    {
        TF_Print_Form5::B_ImprimeClick();
        ++impressoes;
    }
};

TEST(TF_Print_Form5, ToolbarInOrderWithCaptionsHintsAndVisibility)
{
    TF_Print_Form5 f;
    EXPECT_EQ(f.windowTitle(), "Relatorio");
    struct Botao {
        const char* nome;
        const char* caption;
        const char* hint;
        bool visivel;
    };
    // The rows stand in the expected left-to-right order, which the position check in the loop
    // relies on.
    const Botao esperados[] = {
        {"B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", true},
        {"B_Imprime", "&Imprime", "Imprimir o relatório", true},
        {"B_Exportar", "E&xportar", "Exportar", false},
        {"B_Envia", "&Envia", "Enviar E-mail", false},
        {"B_Sair", "&Sair", "Fechar a janela", true},
    };
    // Children of a hidden window report themselves as not visible, so the visibility column can
    // be checked only after this.
    f.show();
    const QList<SpeedButton*> botoes = f.Panel_ToolBar->ToolBar1->findChildren<SpeedButton*>();
    // The equal count rules out a button that the table does not list.
    ASSERT_EQ(botoes.size(), int(std::size(esperados)));
    // Starting at -1 lets a first button at x = 0 pass; the next visible one must then lie beyond
    // 0. Hidden buttons are skipped and leave the mark where it was.
    int esquerda = -1;
    for (std::size_t i = 0; i < std::size(esperados); ++i) {
        const Botao& e = esperados[i];
        auto* b = f.findChild<SpeedButton*>(e.nome);
        ASSERT_NE(b, nullptr) << e.nome;
        EXPECT_EQ(b->text(), QString::fromUtf8(e.caption)) << e.nome;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(e.hint)) << e.nome;
        EXPECT_EQ(b->isVisible(), e.visivel) << e.nome;
        if (b->isVisible()) {
            EXPECT_GT(b->x(), esquerda) << e.nome << " keeps its place";
            esquerda = b->x();
        }
    }
    EXPECT_EQ(f.ToolButton1->objectName(), "ToolButton1");
    EXPECT_GT(f.ToolButton1->x(), f.B_Sair->x()) << "the divider follows the exit button";
    EXPECT_EQ(f.PrintDialog1->objectName(), "PrintDialog1");
    f.B_Sair->click();
    EXPECT_FALSE(f.isVisible());
}

TEST(TF_Print_Form5, TranslatedThroughTheSharedDispatcher)
{
    auto modulo = std::make_unique<kardo::TDataModule_Library>(nullptr);
    // The global is set before the window is constructed, so the window can find the dispatcher.
    kardo::DataModule_Library = modulo.get();
    TF_Print_Form5 f;
    struct Caso {
        int idioma;
        const char* titulo;
        const char* visualiza;
        const char* dicaVisualiza;
        const char* sair;
    };
    // Portuguese comes last, so the loop also shows that the original texts return after two
    // translations. The window stays the same one throughout, so the texts must change in place.
    const Caso casos[] = {
        {3, "Report", "&View", "View the report on video", "E&xit"},
        {2, "Reporte", "&Ver", "Vea el informe en video", "&Salir"},
        {1, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Sair"},
    };
    for (const Caso& c : casos) {
        modulo->siLangDispatcher_Main.setActiveLanguage(c.idioma);
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titulo)) << c.idioma;
        EXPECT_EQ(f.B_Visualiza->text(), QString::fromUtf8(c.visualiza)) << c.idioma;
        EXPECT_EQ(f.B_Visualiza->toolTip(), QString::fromUtf8(c.dicaVisualiza)) << c.idioma;
        EXPECT_EQ(f.B_Sair->text(), QString::fromUtf8(c.sair)) << c.idioma;
    }
    // Cleared while the module still exists, so the global does not point to a deleted object in
    // later tests.
    kardo::DataModule_Library = nullptr;
}

// Two quick clicks on "&Gerar Arquivo" run the generator once; a click on the other guarded
// button during the run is dropped too, without a message; afterwards the button works again.
TEST(TF_Print_Form5, SecondClickWhileTheGeneratorRunsIsIgnored)
{
    Errors erros;
    TF_TesteGerar f;
    f.show();
    // Runs while the first click is still on the stack. It tries a real mouse event and a direct
    // click() on the same button, then the other button, which is shown just for that. A click let
    // through would start another run, which would call this again.
    f.duranteGeracao = [&] {
        QTest::mouseClick(f.B_Visualiza, Qt::LeftButton);
        f.B_Visualiza->click();
        f.B_Imprime->show();
        f.B_Imprime->click();
        f.B_Imprime->hide();
        // The dropped clicks must not release the guard, which belongs to the outer run.
        EXPECT_TRUE(f.botaoClicado());
    };
    EXPECT_EQ(f.B_Visualiza->text(), "&Gerar Arquivo");
    QTest::mouseClick(f.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(f.geracoes, 1);
    EXPECT_EQ(f.impressoes, 0);
    EXPECT_FALSE(f.botaoClicado());
    EXPECT_TRUE(erros.seen.isEmpty()) << erros.seen.join('\n').toStdString();
    EXPECT_TRUE(erros.boxes.isEmpty()) << erros.boxes.join('\n').toStdString();

    // Without the callback the next click is a plain run, so the count goes from 1 to 2.
    f.duranteGeracao = {};
    f.B_Visualiza->click();
    EXPECT_EQ(f.geracoes, 2) << "the guard is free again once the run ended";
    f.B_Imprime->show();
    f.B_Imprime->click();
    EXPECT_EQ(f.impressoes, 1);
}

// A failing run still frees the guard; its error goes to the exception handler.
TEST(TF_Print_Form5, AFailedRunFreesTheGuard)
{
    Errors erros;
    TF_TesteGerar f;
    // Thrown after the run has been counted, so the failed run makes 1 and the repeat below makes
    // 2.
    f.duranteGeracao = [] { throw kardo::Error(QStringLiteral("falha na geração")); };
    f.B_Visualiza->click();
    // Comparing the whole list also shows that the error was reported once and not again further
    // up.
    EXPECT_EQ(erros.seen, QStringList{"falha na geração"});
    EXPECT_FALSE(f.botaoClicado());
    f.duranteGeracao = {};
    f.B_Visualiza->click();
    EXPECT_EQ(f.geracoes, 2);
}

// The base binds nothing: its buttons do nothing and say nothing.
TEST(TF_Print_Form5, BaseButtonsDoNothing)
{
    Errors erros;
    TF_Print_Form5 f;
    f.show();
    f.B_Visualiza->click();
    f.B_Imprime->click();
    EXPECT_TRUE(f.isVisible());
    // The guard must be free even though no derived handler ran.
    EXPECT_FALSE(f.botaoClicado());
    EXPECT_TRUE(erros.seen.isEmpty());
    EXPECT_TRUE(erros.boxes.isEmpty());
}

// The click takes the focus off the edit first, so its pending text is written before the run.
TEST(TF_Print_Form5, TheClickTakesTheFocusOffTheActiveControl)
{
    Errors erros;
    TF_TesteGerar f;
    f.show();
    f.activateWindow();
    // A widget has keyboard focus only in the active window, so the focus checks would mean
    // nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Caminho->setFocus();
    ASSERT_TRUE(f.Caminho->hasFocus());
    int terminadas = 0;
    // Connected before typing, so the one expected signal is the edit losing focus to the click. A
    // count of 0 would mean that the run started with the text still pending.
    QObject::connect(f.Caminho, &QLineEdit::editingFinished, [&] { ++terminadas; });
    QTest::keyClicks(f.Caminho, "/tmp/arquivo.txt");
    QTest::mouseClick(f.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(f.geracoes, 1);
    // This value was taken inside the run, so it shows that the focus had moved before the
    // generator started, not merely by the end of the click.
    EXPECT_FALSE(f.focoNoCaminho);
    EXPECT_EQ(terminadas, 1);
}

// Enter moves on to the next control, as in the simple window.
TEST(TF_Print_Form5, EnterMovesToTheNextControl)
{
    TF_Print_Form5 f;
    auto* primeiro = new QLineEdit(&f);
    auto* segundo = new QLineEdit(&f);
    // The edits are created in the order they are laid out, and Qt's default tab order follows
    // creation, so the second is the next control after the first.
    static_cast<QVBoxLayout*>(f.layout())->insertWidget(1, primeiro);
    static_cast<QVBoxLayout*>(f.layout())->insertWidget(2, segundo);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    primeiro->setFocus();
    QTest::keyClick(primeiro, Qt::Key_Return);
    EXPECT_TRUE(segundo->hasFocus());
}

// The preview window lives only while it is shown.
TEST(TF_Print_Form5, PreviewShowsTheReportAndReleasesTheWindow)
{
    // One band 16 high with a single label and no data set, which gives the one page expected
    // below.
    kardo::report::Report relatorio;
    relatorio.detail().height = 16;
    relatorio.detail().addLabel({0, 0, 200, 14}, "linha");
    TF_Print_Form5 f;
    // Stays at -1 if the timer callback never reaches the preview, so the final check fails in
    // that case too.
    int paginas = -1;
    // Preview does not return until its window closes. The checks are therefore queued beforehand
    // and run inside the preview's own event loop, where closing it lets the call below return.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->report(), &relatorio);
        paginas = preview->pageCount();
        preview->close();
    });
    f.Preview(&f, &relatorio);
    EXPECT_EQ(paginas, 1);
    // A preview window that was merely hidden would still be in this list.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TF_Preview*>(w), nullptr);
}

}  // namespace
