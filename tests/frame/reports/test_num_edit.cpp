#include "frame/U_NumEdit.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CountingEdit : public TNumEdit {
public:
    int beeps = 0;

protected:
    void beep() override { ++beeps; }
};

QString withCaret(const QLineEdit& e)
{
    QString t = e.text();
    t.insert(e.cursorPosition(), u'|');
    return t;
}

}  // namespace

// Each case: the text with "|" at the caret, the keys typed, the text and caret after them.
TEST(TNumEdit, TypedKeys)
{
    struct Case {
        int decimals;
        QString before, keys, after;
        double value;
        int beeps;
    } cases[] = {
        {2, "|", "1,5", "1,5|", 1.5, 0},
        {2, "|", "1,5,", "1,|5", 1.5, 0},  // a second separator moves the caret behind the first
        {2, "|", "1,5,7", "1,7|5", 1.75, 0},
        {2, "|", "3.2", "3.2|", 32, 0},  // "." groups thousands; leaving checks the grouping
        {2, "|", "1.234,5", "1.234,5|", 1234.5, 0},
        {2, "1,|25", "7", "1,7|2", 1.72, 0},  // the last digit makes room
        {2, "1,25|", "7", "1,25|", 1.25, 1},
        {2, "12|", "-", "-12|", -12, 0},
        {2, "-12|", "-", "12|", 12, 0},
        {2, "1|2", "-", "-1|2", -12, 0},  // the caret stays among the digits
        {2, "0,00|", "-", "0,00|", 0, 0},
        {2, "12|", "a", "12|", 12, 1},
        {2, "12|", "a/ ", "12|", 12, 3},
        {2, "|-12", "5", "|-12", -12, 1},  // nothing in front of the minus sign
        {2, "|-12", "-", "|12", 12, 0},
        {0, "12|", ",", "12|", 12, 1},
        {0, "|", "42", "42|", 42, 0},
        {2, "1|2345", ",", "1,|23", 1.23, 0},  // at most Decimals digits follow the separator
        {3, "12|", ",5", "12,5|", 12.5, 0},
    };
    for (const Case& c : cases) {
        CountingEdit e;
        e.setDecimals(c.decimals);
        const int caret = int(c.before.indexOf(u'|'));
        e.setText(QString(c.before).remove(u'|'));
        e.setCursorPosition(caret);
        QTest::keyClicks(&e, c.keys);
        const std::string what = (c.before + " + " + c.keys).toStdString();
        EXPECT_EQ(withCaret(e), c.after) << what;
        EXPECT_DOUBLE_EQ(e.Value(), c.value) << what;
        EXPECT_EQ(e.beeps, c.beeps) << what;
    }
}

TEST(TNumEdit, KeysOverAWholeSelectionReplaceIt)
{
    CountingEdit e;
    e.setText("12,50");
    e.selectAll();
    QTest::keyClicks(&e, "-3");
    EXPECT_EQ(e.text(), "-3");
    EXPECT_DOUBLE_EQ(e.Value(), -3);
    e.selectAll();
    QTest::keyClicks(&e, ",5");
    EXPECT_EQ(e.text(), ",5");
    EXPECT_DOUBLE_EQ(e.Value(), 0.5);
    // Backspace and the arrows go to the edit as they are.
    e.setText("123");
    e.setCursorPosition(3);
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClick(&e, Qt::Key_Home);
    EXPECT_EQ(withCaret(e), "|12");
    EXPECT_EQ(e.beeps, 0);
}

TEST(TNumEdit, ValueReadFromTheText)
{
    struct Case {
        QString text;
        double value;
    } cases[] = {
        {"", 0},         {"-", 0},           {"abc", 0},       {"1.234,56", 1234.56}, {"-0,5", -0.5},
        {"1,2,3", 1.23}, {" 7 ", 7},         {",5", 0.5},      {"-1.000", -1000},     {"12a3", 123},
    };
    for (const Case& c : cases) {
        TNumEdit e;
        e.setText(c.text);
        EXPECT_DOUBLE_EQ(e.Value(), c.value) << c.text.toStdString();
    }
}

TEST(TNumEdit, ValueWrittenInFixedNotationAndShownWithSeparators)
{
    TNumEdit e;
    EXPECT_EQ(e.Decimals(), 2);
    EXPECT_TRUE(e.ShowSeparator());
    EXPECT_EQ(e.Alignment(), Qt::AlignRight);
    EXPECT_EQ(e.text(), "0,00");
    e.setValue(1234567.891);
    EXPECT_EQ(e.text(), "1234567,89");
    EXPECT_EQ(e.displayText(), "1.234.567,89");
    e.setValue(-1234.56);
    EXPECT_EQ(e.displayText(), "-1.234,56");
    e.setShowSeparator(false);
    EXPECT_EQ(e.displayText(), "-1234,56");
    e.setDecimals(0);
    EXPECT_EQ(e.text(), "-1235");
    e.setValue(5);
    EXPECT_EQ(e.text(), "5");
}

TEST(TNumEdit, EnteringRewritesAndSelectsLeavingChecksTheRange)
{
    QWidget w;
    auto* e = new CountingEdit;
    e->setParent(&w);
    auto* other = new QLineEdit(&w);
    other->move(0, 40);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    other->setFocus(Qt::TabFocusReason);
    int exits = 0, enters = 0;
    QObject::connect(e, &TNumEdit::exited, [&] { ++exits; });
    QObject::connect(e, &TNumEdit::entered, [&] { ++enters; });
    e->setText("3");
    e->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(e->text(), "3,00");
    EXPECT_EQ(e->selectedText(), "3,00");
    EXPECT_EQ(enters, 1);

    e->MinValue = 1;
    e->MaxValue = 10;
    e->setValue(11);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(e->hasFocus()) << "out of range keeps the focus";
    EXPECT_EQ(e->beeps, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(e->selectedText(), "11,00");

    TNumEdit* reported = nullptr;
    e->OnOutOfRange = [&](TNumEdit* s) { reported = s; };
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(reported, e);
    EXPECT_EQ(e->beeps, 1) << "the handler in place of the beep";
    EXPECT_TRUE(e->hasFocus());

    e->setValue(10);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);

    // Without a range anything goes.
    e->MinValue = e->MaxValue = 0;
    e->setFocus(Qt::TabFocusReason);
    e->setValue(-500);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 2);
}

// Leaving with a number the clerk did not write as one keeps the field, its text and the focus.
TEST(TNumEdit, LeavingRefusesAGroupingThatIsNoNumber)
{
    const struct {
        int decimals;
        const char* typed;
        const char* message;  // "" when the field is left
        double value;
    } cases[] = {
        {0, "1.234", "", 1234},
        {2, "1.234,56", "", 1234.56},
        {0, "1.5", "'1.5' não é um valor numérico válido.", 15},
        {2, "12.34,5", "'12.34,5' não é um valor numérico válido.", 1234.5},
    };
    QStringList messages;
    kardo::ui::setMessageResponder([&](const kardo::ui::MessageRequest& r) {
        messages << r.text;
        return unsigned(kardo::ui::Ok);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        QWidget w;
        auto* e = new CountingEdit;
        e->setParent(&w);
        e->setDecimals(c.decimals);
        auto* other = new QLineEdit(&w);
        other->move(0, 40);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        int exits = 0;
        QObject::connect(e, &TNumEdit::exited, [&] { ++exits; });
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(e, c.typed);
        other->setFocus(Qt::TabFocusReason);
        const bool refused = *c.message != 0;
        EXPECT_EQ(messages, refused ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        EXPECT_EQ(e->hasFocus(), refused);
        EXPECT_EQ(exits, refused ? 0 : 1);
        if (refused) {
            EXPECT_EQ(e->text(), QString::fromUtf8(c.typed));
        }
        EXPECT_DOUBLE_EQ(e->Value(), c.value);
    }
    kardo::ui::setMessageResponder({});
}

TEST(TNumEdit, AClickIntoTheUnfocusedFieldSelectsAll)
{
    QWidget w;
    auto* e = new TNumEdit(&w);
    e->resize(120, 24);
    auto* other = new QLineEdit(&w);
    other->move(0, 40);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    other->setFocus();
    e->setValue(42);
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->selectedText(), "42,00");
    // A second click, with the focus already there, places the caret.
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_FALSE(e->hasSelectedText());
}

TEST(TNumEdit, PastedTextWithLettersIsRefusedWithAMessage)
{
    QStringList messages;
    kardo::ui::setMessageResponder([&](const kardo::ui::MessageRequest& r) {
        messages << r.text;
        return unsigned(kardo::ui::Ok);
    });
    const struct {
        const char* pasted;
        const char* text;
        const char* message;
    } cases[] = {
        {"318ABC27465", "12", "'318ABC27465' não é um valor numérico válido."},
        {"abc12,x5", "12", "'abc12,x5' não é um valor numérico válido."},
        {"1.234,5", "121.234,5", ""},
    };
    for (const auto& c : cases) {
        messages.clear();
        CountingEdit e;
        e.setDecimals(2);
        e.setText("12");
        e.setCursorPosition(2);
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e.text(), c.text) << c.pasted;
        EXPECT_EQ(messages, std::string(c.message).empty() ? QStringList() : QStringList{c.message}) << c.pasted;
    }
    kardo::ui::setMessageResponder({});
}
