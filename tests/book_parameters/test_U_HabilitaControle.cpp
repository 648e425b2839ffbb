#include "book_parameters/U_HabilitaControle.h"

#include "platform/ui/dbcontrols/db_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ui = kardo::ui;

namespace {

struct Controle {
    const char* classe;
    std::function<QWidget*(QWidget*)> cria;
    bool tabulavelSomenteLeitura;  // memos stay tab stops
};

bool somenteLeitura(QWidget* w) { return kardo::SomenteLeitura(w); }
QColor fundo(QWidget* w) { return w->palette().color(QPalette::Base); }

class ControlesEditaveis : public ::testing::TestWithParam<Controle> {};

TEST_P(ControlesEditaveis, ReadOnlyAndBackKeepTheEnabledState)
{
    QWidget janela;
    QWidget* c = GetParam().cria(&janela);
    c->setEnabled(false);

    kardo::HabilitaControle(c, false);
    EXPECT_TRUE(somenteLeitura(c));
    EXPECT_FALSE(c->isEnabled()) << "read-only never changes the enabled state";
    EXPECT_EQ((c->focusPolicy() & Qt::TabFocus) != 0, GetParam().tabulavelSomenteLeitura);
    EXPECT_NE(fundo(c), QColor(Qt::white));
    EXPECT_EQ(fundo(c), c->palette().color(QPalette::Window));

    kardo::HabilitaControle(c, true);
    EXPECT_TRUE(c->isEnabled());
    EXPECT_FALSE(somenteLeitura(c));
    EXPECT_TRUE(c->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(fundo(c), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ControlesEditaveis,
    ::testing::Values(Controle{"QLineEdit", [](QWidget* p) { return new QLineEdit(p); }, false},
                      Controle{"DBEdit", [](QWidget* p) { return new ui::DBEdit(p); }, false},
                      Controle{"QPlainTextEdit", [](QWidget* p) { return new QPlainTextEdit(p); }, true},
                      Controle{"DBMemo", [](QWidget* p) { return new ui::DBMemo(p); }, true},
                      Controle{"QDateEdit", [](QWidget* p) { return new QDateEdit(p); }, false},
                      Controle{"DBDateEdit", [](QWidget* p) { return new ui::DBDateEdit(p); }, false},
                      Controle{"DBLookupComboBox", [](QWidget* p) { return new ui::DBLookupComboBox(p); }, false},
                      Controle{"DBComboBox", [](QWidget* p) { return new ui::DBComboBox(p); }, false}),
    [](const ::testing::TestParamInfo<Controle>& i) { return std::string(i.param.classe); });

// Only the exact classes: a subclass and any other control stay as they are.
TEST(HabilitaControle, OtherClassesAreLeftUnchanged)
{
    class EditProprio : public QLineEdit {};
    QWidget janela;
    QWidget* outros[] = {new EditProprio, new QComboBox, new ui::DBCheckBox};
    for (QWidget* c : outros) {
        c->setParent(&janela);
        const QPalette antes = c->palette();
        const Qt::FocusPolicy foco = c->focusPolicy();
        kardo::HabilitaControle(c, false);
        EXPECT_FALSE(somenteLeitura(c));
        EXPECT_EQ(c->focusPolicy(), foco);
        EXPECT_EQ(c->palette(), antes);
    }
    EXPECT_FALSE(static_cast<QLineEdit*>(outros[0])->isReadOnly());
}

// A read-only drop-down keeps its value against the user's keys.
TEST(HabilitaControle, ReadOnlyDropDownTakesNoChoice)
{
    QWidget janela;
    auto* combo = new ui::DBComboBox(&janela);
    combo->setItems({"A", "B", "C"});
    int escolhas = 0;
    QObject::connect(combo, &QComboBox::activated, [&escolhas] { ++escolhas; });
    janela.show();
    kardo::HabilitaControle(combo, false);
    QKeyEvent baixo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(combo, &baixo);
    EXPECT_EQ(escolhas, 0);
    kardo::HabilitaControle(combo, true);
    QApplication::sendEvent(combo, &baixo);
    EXPECT_EQ(escolhas, 1);
}

}  // namespace
