#include "platform/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace kardo::ui {

namespace {

MessageResponder& responder()
{
    static MessageResponder r;
    return r;
}

}  // namespace

MessageResponder setMessageResponder(MessageResponder r)
{
    return std::exchange(responder(), std::move(r));
}

unsigned MessageDlg(const QString& text, MsgType type, unsigned buttons)
{
    if (responder()) return responder()({text, type, buttons});
    QMessageBox box(QApplication::activeWindow());
    switch (type) {
    case MsgType::Warning: box.setIcon(QMessageBox::Warning); box.setWindowTitle(QStringLiteral("Aviso")); break;
    case MsgType::Error: box.setIcon(QMessageBox::Critical); box.setWindowTitle(QStringLiteral("Erro")); break;
    case MsgType::Information: box.setIcon(QMessageBox::Information); box.setWindowTitle(QStringLiteral("Informação")); break;
    case MsgType::Confirmation: box.setIcon(QMessageBox::Question); box.setWindowTitle(QStringLiteral("Confirmação")); break;
    }
    box.setText(text);
    struct Pair {
        unsigned ours;
        QMessageBox::StandardButton qt;
    };
    static const Pair pairs[] = {{Yes, QMessageBox::Yes}, {No, QMessageBox::No}, {Ok, QMessageBox::Ok}, {Cancel, QMessageBox::Cancel}};
    QMessageBox::StandardButtons standard;
    for (const Pair& p : pairs)
        if (buttons & p.ours) standard |= p.qt;
    box.setStandardButtons(standard);
    const int chosen = box.exec();
    for (const Pair& p : pairs)
        if (chosen == p.qt) return p.ours;
    return Cancel;
}

void ShowMessage(const QString& text) { MessageDlg(text, MsgType::Information, Ok); }

}  // namespace kardo::ui
