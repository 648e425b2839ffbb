#include "frame/U_NumEdit.h"

#include "platform/core/format.h"
#include "platform/ui/message_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <memory>

namespace {
QChar decimalSeparator() { return kardo::formatSettings().decimalSeparator; }
QChar thousandsSeparator() { return decimalSeparator() == u',' ? QChar(u'.') : QChar(u','); }
}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(alignment_);
    setText(fixedText(0));
}

void TNumEdit::setAlignment(Qt::Alignment a)
{
    alignment_ = a;
    QLineEdit::setAlignment(a);
    if (hasFocus()) selectAll();
}

void TNumEdit::setDecimals(int d)
{
    const double v = Value();
    decimals_ = qBound(0, d, 255);
    setValue(v);
}

void TNumEdit::setShowSeparator(bool on)
{
    showSeparator_ = on;
    update();
}

// Every digit and the first decimal separator, in order; the sign from a leading "-".
double TNumEdit::Value() const
{
    const QString t = text();
    QString kept;
    bool separator = false;
    for (QChar c : t) {
        if (c.isDigit()) {
            kept += c;
        } else if (c == decimalSeparator() && !separator) {
            separator = true;
            kept += u'.';
        }
    }
    const double v = (QStringLiteral("0") + kept).toDouble();
    return !kept.isEmpty() && t.startsWith(u'-') ? -v : v;
}

QString TNumEdit::fixedText(double v) const
{
    QString s = QString::number(v, 'f', decimals_);
    s.replace(u'.', decimalSeparator());
    return s;
}

void TNumEdit::setValue(double v)
{
    setText(fixedText(v));
    if (hasFocus()) selectAll();
    update();
}

QString TNumEdit::displayText() const
{
    QString s = fixedText(Value());
    if (!showSeparator_) return s;
    const bool negative = s.startsWith(u'-');
    if (negative) s.remove(0, 1);
    qsizetype end = s.indexOf(decimalSeparator());
    if (end < 0) end = s.size();
    for (qsizetype i = end - 3; i > 0; i -= 3) s.insert(i, thousandsSeparator());
    return negative ? QStringLiteral("-") + s : s;
}

void TNumEdit::beep() { QApplication::beep(); }

// An empty text counts as wholly selected, so "-" goes into an empty field.
bool TNumEdit::wholeSelected() const { return selectedText().size() == text().size(); }

// The text stays within the visible width, as the edit does not scroll.
bool TNumEdit::fits(const QString& t) const
{
    if (!isVisible()) return true;
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    return fontMetrics().horizontalAdvance(t) < r.width() - 4;
}

void TNumEdit::insertText(const QString& s)
{
    QString t = text();
    int pos = cursorPosition();
    if (hasSelectedText()) {
        pos = selectionStart();
        t.remove(pos, selectedText().size());
    }
    t.insert(pos, s);
    if (!fits(t)) return;
    insert(s);
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        colaConferido();
        return;
    }
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QString typed = e->text();
    // Keys without a character (arrows, Home, Delete), and Enter, Tab and Escape for the window.
    if (typed.isEmpty() || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab ||
        e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Escape) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar c = typed.at(0);
    // The point groups thousands, as the clerk writes "1.234"; leaving checks the grouping.
    if (c == thousandsSeparator()) {
        insertText(QString(c));
        return;
    }
    if (c == u',' || c == u'.') c = decimalSeparator();
    const bool backspace = e->key() == Qt::Key_Backspace;
    if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != decimalSeparator() && !backspace) {
        beep();
        return;
    }
    if (c != u'-' && cursorPosition() == 0 && !hasSelectedText() && Value() < 0) {
        beep();  // nothing goes in front of the minus sign
        return;
    }
    if (backspace) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QString t = text();
    const int pos = cursorPosition();
    const qsizetype sep = t.indexOf(decimalSeparator());

    if (c == decimalSeparator() && decimals_ == 0) {
        beep();
        return;
    }
    if (c == u'-') {
        if (wholeSelected()) {
            insertText(QStringLiteral("-"));
            return;
        }
        const double v = Value();
        if (v > 0) {
            setText(QStringLiteral("-") + t);
            setCursorPosition(pos + 1);
        } else if (v < 0) {
            setText(t.mid(1));
            setCursorPosition(qMax(0, pos - 1));
        }
        return;
    }
    if (c == decimalSeparator() && !wholeSelected()) {
        if (sep >= 0) {
            setCursorPosition(int(sep) + 1);
            return;
        }
        if (t.size() - pos > decimals_) {
            setText(t.left(pos + decimals_));
            setCursorPosition(pos);
        }
        insertText(QString(c));
        return;
    }
    if (c.isDigit() && sep >= 0 && pos > sep && t.size() - sep - 1 >= decimals_ && !hasSelectedText()) {
        if (pos == t.size()) {
            beep();
            return;
        }
        setText(t.left(t.size() - 1));
        setCursorPosition(pos);
    }
    insertText(QString(c));
}

// Pasted text goes in only when it is a number: letters are refused with a message, never
// dropped on the quiet.
void TNumEdit::colaConferido()
{
    if (cursorPosition() == 0 && !hasSelectedText() && Value() < 0) {
        beep();
        return;
    }
    const QString colado = QGuiApplication::clipboard()->text().trimmed();
    const bool numero = std::all_of(colado.begin(), colado.end(), [](QChar c) {
        return (c.isDigit() && c.unicode() < 128) || c == u'-' || c == decimalSeparator() || c == thousandsSeparator();
    });
    if (!numero) {
        kardo::ui::MessageDlg(QStringLiteral("'%1' não é um valor numérico válido.").arg(colado), kardo::ui::MsgType::Warning,
                              kardo::ui::Ok);
        return;
    }
    paste();
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* e)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (QAction* colar = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(colar, &QAction::triggered, nullptr, nullptr);
        connect(colar, &QAction::triggered, this, [this] { colaConferido(); });
    }
    menu->exec(e->globalPos());
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    // Taking the focus back keeps the text to be corrected.
    if (!refocusing_) setText(fixedText(Value()));
    QLineEdit::focusInEvent(e);
    selectAll();
    selectOnClick_ = e->reason() == Qt::MouseFocusReason;
    if (!refocusing_) emit entered();
}

void TNumEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (selectOnClick_) selectAll();
    selectOnClick_ = false;
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    // Switching windows is no leaving of the field.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    // A text that is no number as the clerk writes it ("1.5") is refused; the focus stays.
    const kardo::TypedNumber typed = kardo::parseTypedNumber(text(), decimals_);
    if (!text().trimmed().isEmpty() && !typed.ok()) {
        QLineEdit::focusOutEvent(e);
        refocusing_ = true;
        setFocus(Qt::OtherFocusReason);
        kardo::ui::MessageDlg(typed.error, kardo::ui::MsgType::Warning, kardo::ui::Ok);
        setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
        selectAll();
        return;
    }
    const double v = Value();
    if ((MinValue == 0 && MaxValue == 0) || (MinValue <= v && v <= MaxValue)) {
        update();
        QLineEdit::focusOutEvent(e);
        emit exited();
        return;
    }
    QLineEdit::focusOutEvent(e);
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        beep();
    refocusing_ = true;
    setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
    selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins m = textMargins();
    r = r.marginsRemoved(m).adjusted(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.setFont(font());
    p.drawText(r, int(alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, displayText());
}
