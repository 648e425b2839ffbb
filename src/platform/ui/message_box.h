#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kardo::ui {

enum class MsgType { Warning, Error, Information, Confirmation };
enum MsgButton : unsigned { Yes = 1, No = 2, Ok = 4, Cancel = 8 };

// A message box; returns the button the user chose. Its title is the type's ("Advertência",
// "Erro", "Informação", "Confirmação") unless one is given; titles and button captions are in
// the language the dispatcher made active. Tests put a responder in place of the real box,
// which records what was asked and answers it.
unsigned MessageDlg(const QString& text, MsgType type, unsigned buttons, const QString& title = {});
void ShowMessage(const QString& text);

struct MessageRequest {
    QString text;
    MsgType type;
    unsigned buttons;
    QString title;  // empty: the type's own
};
using MessageResponder = std::function<unsigned(const MessageRequest&)>;
// Returns the responder it replaces; an empty one restores the real box.
MessageResponder setMessageResponder(MessageResponder responder);

}  // namespace kardo::ui
