#include "platform/core/errors.h"
#include "platform/i18n/lang_dispatcher.h"
#include "platform/ui/application.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/toolbar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using kardo::ui::ModuleApplication;

class HandlerGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        kardo::ui::setMessageResponder([this](const kardo::ui::MessageRequest& r) {
            boxes << r.text;
            return kardo::ui::Ok;
        });
    }
    void TearDown() override
    {
        kardo::ui::setMessageResponder({});
        ModuleApplication::instance().setExceptionHandler({});
    }
    QStringList boxes;
};

TEST_F(HandlerGuard, FailuresGoToTheHandlerAndTheSilentAbortNowhere)
{
    QStringList handled;
    ModuleApplication::instance().setExceptionHandler(
        [&](const std::exception& e) { handled << dynamic_cast<const kardo::Error&>(e).message(); });
    kardo::ui::guard([] { throw kardo::Error("Apuração já está fechada."); });
    kardo::ui::guard([] { kardo::abortSilently(); });
    auto slot = kardo::ui::guarded([](int n) {
        if (n > 1) throw kardo::Error(QString::number(n));
    });
    slot(1);
    slot(2);
    EXPECT_EQ(handled, (QStringList{"Apuração já está fechada.", "2"}));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(HandlerGuard, WithoutAHandlerOrWhenItFailsThePlainBoxShowsTheMessage)
{
    kardo::ui::guard([] { throw kardo::Error("sem tratador"); });
    ModuleApplication::instance().setExceptionHandler([](const std::exception&) { throw std::runtime_error("x"); });
    kardo::ui::guard([] { throw std::runtime_error("falhou o tratador"); });
    EXPECT_EQ(boxes, (QStringList{"sem tratador", "falhou o tratador"}));
}

}  // namespace

namespace {

// A window closed by a click that its show handler lets through while it loads.
class FechaAoMostrar : public QWidget {
protected:
    void showEvent(QShowEvent*) override
    {
        QTimer::singleShot(0, this, [this] { close(); });
        QApplication::processEvents();
    }
};

}  // namespace

TEST(ModalLoop, AWindowClosedWhileShowingEndsTheCallInsteadOfHanging)
{
    FechaAoMostrar janela;
    kardo::ui::showModal(&janela);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(janela.isModal()) << "the window's modality is given back";
}

TEST(ModalLoop, MinimisingTheWindowKeepsItsLoopUntilItIsClosed)
{
    QWidget janela;
    bool aindaModal = false;
    QTimer::singleShot(0, &janela, [&] {
        janela.showMinimized();
        QApplication::processEvents();
        janela.showNormal();
        QTimer::singleShot(0, &janela, [&] {
            aindaModal = janela.isVisible() && janela.isModal();
            janela.close();
        });
    });
    kardo::ui::showModal(&janela);
    EXPECT_TRUE(aindaModal) << "the loop ended when the window was minimised";
    EXPECT_FALSE(janela.isVisible());
}

// What a real box shows: its title and the captions of its buttons, in the active language.
struct BoxLanguage {
    int language;
    const char* confirmation;
    const char* warning;
    QStringList captions;  // Yes, No, Cancel
};

class RealMessageBox : public ::testing::TestWithParam<BoxLanguage> {
protected:
    void TearDown() override { dispatcher.setActiveLanguage(1); }
    // Opens the box, notes what it shows and answers with the button in the given place.
    unsigned ask(kardo::ui::MsgType type, unsigned buttons, const QString& title = {}, int answer = 1)
    {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            shownTitle = box->windowTitle();
            shownButtons.clear();
            const auto list = box->buttons();
            for (QAbstractButton* b : list) shownButtons << b->text();
            // The buttons in the order they were asked for, whatever the style lays out.
            std::sort(shownButtons.begin(), shownButtons.end(), [&](const QString& a, const QString& b) {
                return GetParam().captions.indexOf(a) < GetParam().captions.indexOf(b);
            });
            for (QAbstractButton* b : list)
                if (b->text() == GetParam().captions.value(answer)) b->click();
        });
        return kardo::ui::MessageDlg("Texto", type, buttons, title);
    }
    kardo::i18n::LangDispatcher dispatcher;
    QString shownTitle;
    QStringList shownButtons;
};

TEST_P(RealMessageBox, CarriesTheTitlesAndButtonCaptionsOfTheLanguage)
{
    const BoxLanguage& l = GetParam();
    dispatcher.setActiveLanguage(l.language);
    using namespace kardo::ui;
    EXPECT_EQ(ask(MsgType::Confirmation, Yes | No | Cancel), unsigned(No));
    EXPECT_EQ(shownTitle, l.confirmation);
    EXPECT_EQ(shownButtons, l.captions);
    ask(MsgType::Warning, Yes | No);
    EXPECT_EQ(shownTitle, l.warning);
    EXPECT_EQ(shownButtons, l.captions.mid(0, 2));
    ask(MsgType::Information, Yes | No, ".:: Processo Concluído ::.");
    EXPECT_EQ(shownTitle, ".:: Processo Concluído ::.");
}

INSTANTIATE_TEST_SUITE_P(Languages, RealMessageBox,
                         ::testing::Values(BoxLanguage{1, "Confirmação", "Advertência", {"&Sim", "&Não", "Cancela"}},
                                           BoxLanguage{2, "Confirmar", "Advertencia", {"&Sí", "&No", "Cancelar"}},
                                           BoxLanguage{3, "Confirm", "Warning", {"&Yes", "&No", "Cancel"}}));

// Qt's own dialogs, as the clerk sees them: their buttons and labels in the dispatcher's language.
struct QtDialogTexts {
    int language;
    QStringList saveButtons, saveLabels;
    const char* replaceQuestion;
    QStringList printButtons;
    const char* printToFile;
    const char* outputFile;
};

QStringList visibleTexts(QWidget* dialog, bool buttons)
{
    QStringList texts;
    if (buttons) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isVisible()) texts << b->text();
    } else {
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible()) texts << l->text();
    }
    return texts;
}

class QtDialogs : public ::testing::TestWithParam<QtDialogTexts> {
protected:
    void TearDown() override { dispatcher.setActiveLanguage(1); }
    kardo::i18n::LangDispatcher dispatcher;
};

TEST_P(QtDialogs, SaveAndPrintDialogsSpeakTheLanguageAndSavingAsksBeforeReplacing)
{
    const QtDialogTexts& l = GetParam();
    dispatcher.setActiveLanguage(l.language);
    QTemporaryDir pasta;
    QFile enviado(pasta.filePath("EFD-11.txt"));
    ASSERT_TRUE(enviado.open(QIODevice::WriteOnly));
    enviado.close();

    QStringList botoes, rotulos;
    QString pergunta;
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialogo);
        botoes = visibleTexts(dialogo, true);
        rotulos = visibleTexts(dialogo, false);
        // Choosing the file already there asks first; "No" leaves the dialog open.
        QTimer::singleShot(0, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(caixa);
            pergunta = caixa->text();
            caixa->button(QMessageBox::No)->click();
        });
        dialogo->selectFile(enviado.fileName());
        QMetaObject::invokeMethod(dialogo, "accept", Qt::DirectConnection);
        EXPECT_TRUE(dialogo->isVisible());
        dialogo->reject();
    });
    kardo::ui::SaveDialogRequest pedido{"Salvar EFD", {"Arquivo Texto (*.txt *.TXT)"}, "TXT", pasta.path(), "EFD-11.txt"};
    EXPECT_EQ(kardo::ui::SaveDialog(pedido), QString());
    for (const QString& b : l.saveButtons) EXPECT_TRUE(botoes.contains(b)) << b.toStdString() << " in " << botoes.join('|').toStdString();
    for (const QString& r : l.saveLabels) EXPECT_TRUE(rotulos.contains(r)) << r.toStdString() << " in " << rotulos.join('|').toStdString();
    EXPECT_TRUE(pergunta.contains(QString::fromUtf8(l.replaceQuestion))) << pergunta.toStdString();

    QPrinter impressora;
    QPrintDialog impressao(&impressora);
    QStringList impressoras;
    QTimer::singleShot(0, [&] {
        botoes = visibleTexts(&impressao, true);
        rotulos = visibleTexts(&impressao, false);
        for (QComboBox* c : impressao.findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i) impressoras << c->itemText(i);
        impressao.reject();
    });
    impressao.exec();
    for (const QString& b : l.printButtons) EXPECT_TRUE(botoes.contains(b)) << b.toStdString() << " in " << botoes.join('|').toStdString();
    EXPECT_TRUE(impressoras.contains(QString::fromUtf8(l.printToFile))) << impressoras.join('|').toStdString();
    EXPECT_TRUE(rotulos.contains(QString::fromUtf8(l.outputFile))) << rotulos.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, QtDialogs,
    ::testing::Values(QtDialogTexts{1, {"&Salvar", "Cancelar"}, {"Procurar em:", "&Nome do arquivo:"}, "já existe",
                                    {"&Imprimir", "Cancelar"}, "Imprimir para arquivo (PDF)", "Arquivo de &saída:"},
                      QtDialogTexts{3, {"&Save", "Cancel"}, {"Look in:", "File &name:"}, "already exists",
                                    {"&Print", "Cancel"}, "Print to File (PDF)", "Output &file:"}));

TEST(DisabledLook, ButtonsAndLinksTakeTheStylesGreyWhenDisabled)
{
    kardo::ui::SpeedButton botao;
    QLabel link("Detalhes");
    kardo::ui::setEnabledTextColour(&link, QPalette::WindowText, QColor(0, 0, 255));
    const QPalette padrao = QApplication::palette();
    const struct {
        QWidget* control;
        QPalette::ColorRole role;
        QColor enabled;
    } cases[] = {
        {&botao, QPalette::ButtonText, QColor(0, 0, 128)},
        {&botao, QPalette::WindowText, QColor(0, 0, 128)},
        {&link, QPalette::WindowText, QColor(0, 0, 255)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.control->palette().color(QPalette::Active, c.role), c.enabled);
        EXPECT_EQ(c.control->palette().color(QPalette::Inactive, c.role), c.enabled);
        EXPECT_EQ(c.control->palette().color(QPalette::Disabled, c.role), padrao.color(QPalette::Disabled, c.role));
        EXPECT_NE(padrao.color(QPalette::Disabled, c.role), c.enabled);
    }
}
