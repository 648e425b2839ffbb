/*
 * Asks the user a question or shows a notice in a modal box, with titles and button captions in
 * the current message language. An installed responder takes the whole request instead, and its
 * answer is returned unchecked. ShowMessage() goes through MessageDlg() and so reaches the
 * responder too.
 */
#include "platform/ui/message_box.h"

#include "platform/i18n/message_captions.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kardo::ui {

namespace {

MessageResponder& responder()
{
    // Created on first use, so it is ready even for a call made during static initialisation.
    static MessageResponder r;
    return r;
}

}  // namespace

MessageResponder setMessageResponder(MessageResponder r)
{
    // Hands back the previous responder so that the caller can put it back later.
    return std::exchange(responder(), std::move(r));
}

unsigned MessageDlg(const QString& text, MsgType type, unsigned buttons, const QString& title)
{
    if (responder()) return responder()({text, type, buttons, title});
    const i18n::MessageCaptions& captions = i18n::messageCaptions(i18n::messageLanguage());
    QMessageBox box(QApplication::activeWindow());
    struct Look {
        QMessageBox::Icon icon;
        const QString& title;
    };
    const Look look = [&]() -> Look {
        switch (type) {
        case MsgType::Warning: return {QMessageBox::Warning, captions.warning};
        case MsgType::Error: return {QMessageBox::Critical, captions.error};
        case MsgType::Information: return {QMessageBox::Information, captions.information};
        case MsgType::Confirmation: break;
        }
        return {QMessageBox::Question, captions.confirmation};
    }();
    box.setIcon(look.icon);
    box.setWindowTitle(title.isEmpty() ? look.title : title);
    box.setText(text);
    struct Pair {
        unsigned ours;
        QMessageBox::StandardButton qt;
        const QString& caption;
    };
    const Pair pairs[] = {{Yes, QMessageBox::Yes, captions.yes},
                          {No, QMessageBox::No, captions.no},
                          {Ok, QMessageBox::Ok, captions.ok},
                          {Cancel, QMessageBox::Cancel, captions.cancel}};
    // buttons is a bit mask: Yes | No adds two buttons, and the same table translates Qt's answer
    // back below.
    for (const Pair& p : pairs)
        if (buttons & p.ours) box.addButton(p.qt)->setText(p.caption);
    const int chosen = box.exec();
    for (const Pair& p : pairs)
        if (chosen == p.qt) return p.ours;
    // A result that matches none of the four buttons counts as Cancel, even if Cancel was not
    // offered.
    return Cancel;
}

void ShowMessage(const QString& text) { MessageDlg(text, MsgType::Information, Ok); }

}  // namespace kardo::ui
