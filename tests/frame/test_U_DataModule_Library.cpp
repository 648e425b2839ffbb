#include "frame/U_DataModule_Library.h"
#include "platform/i18n/lang_component.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QToolButton>
#include <QWidget>

namespace {

using kardo::i18n::LangComponent;

// A base form's toolbar button with its menu mirror, translated through the data module's
// dispatcher.
class BaseFormTexts : public ::testing::Test {
protected:
    void SetUp() override { modulo = std::make_unique<kardo::TDataModule_Library>(nullptr); }
    kardo::i18n::LangDispatcher& dispatcher() { return modulo->siLangDispatcher_Main; }
    std::unique_ptr<kardo::TDataModule_Library> modulo;
};

struct TextCase {
    const char* context;
    const char* portuguese;
    const char* spanish;
    const char* english;
};

TEST_F(BaseFormTexts, CaptionsAndHintsFollowTheLanguage)
{
    const TextCase cases[] = {
        {"C_EntryGrid5", "&Altera", "&Edita", "&Edit"},
        {"C_EntryGrid5", "&Localiza", "En&contra", "&Find"},
        {"C_EntryGrid5", "&Sair", "&Salir", "E&xit"},
        {"C_EntryGrid5", "Cria um novo registro", "Cria um novo registro", "Cria um novo registro"},
        {"C_DetailGrid5", "&Adiciona", "&Añade", "&Adds"},
        {"C_DetailGrid5", "&Grava", "&Grava", "&Grava"},
        {"C_Print_Form5", "&Visualiza", "&Ver", "&View"},
        {"C_Print_Form5", "Fechar a janela", "Cierre la ventana", "Close the window"},
        // Only the print form translates this hint.
        {"C_EntryGrid5", "Fechar a janela", "Fechar a janela", "Fechar a janela"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.context) + " " + c.portuguese);
        dispatcher().setActiveLanguage(1);
        QWidget form;
        auto* botao = new QToolButton(&form);
        botao->setText(c.portuguese);
        botao->setToolTip(c.portuguese);
        auto* item = new QAction(c.portuguese, &form);
        LangComponent siLang(c.context, &form);
        siLang.setDispatcher(&dispatcher());
        const std::pair<int, const char*> languages[] = {{2, c.spanish}, {3, c.english}, {1, c.portuguese}, {3, c.english}};
        for (const auto& [language, expected] : languages) {
            dispatcher().setActiveLanguage(language);
            EXPECT_EQ(botao->text(), expected) << language;
            EXPECT_EQ(botao->toolTip(), expected) << language;
            EXPECT_EQ(item->text(), expected) << language;
        }
    }
}

TEST_F(BaseFormTexts, AFormMadeInAnotherLanguageStartsInIt)
{
    dispatcher().setActiveLanguage(2);
    QWidget form;
    form.setWindowTitle("Relatorio");
    LangComponent siLang("C_Print_Form5", &form);
    siLang.setDispatcher(&dispatcher());
    EXPECT_EQ(form.windowTitle(), "Reporte");
    // A caption the derived window sets afterwards is its own and survives a switch.
    form.setWindowTitle("Apuração ICMS");
    dispatcher().setActiveLanguage(3);
    EXPECT_EQ(form.windowTitle(), "Apuração ICMS");
}

TEST_F(BaseFormTexts, KeyedMessages)
{
    QWidget editor, lista;
    LangComponent detail("C_DetailGrid5", &editor);
    detail.addMessage("IDS_0", "Deseja excluir registro?");
    detail.addMessage("IDS_1", "Dados alterados. Deseja gravar o registro?");
    detail.setDispatcher(&dispatcher());
    LangComponent entry("C_EntryGrid5", &lista);
    entry.addMessage("IDS_0", "Listagem ");
    entry.setDispatcher(&dispatcher());
    struct Case {
        int language;
        QStringList expected;
    } cases[] = {
        {1, {"Deseja excluir registro?", "Dados alterados. Deseja gravar o registro?", "Listagem "}},
        {2, {"Desea borrar el registro?", "Desea gravar el registro?", "Listado"}},
        {3, {"Do you delete record?", "Do you save record?", "Report"}},
    };
    for (const Case& c : cases) {
        dispatcher().setActiveLanguage(c.language);
        EXPECT_EQ((QStringList{detail.message("IDS_0"), detail.message("IDS_1"), entry.message("IDS_0")}), c.expected)
            << c.language;
    }
    EXPECT_EQ(entry.message("IDS_9"), "");
}

}  // namespace
