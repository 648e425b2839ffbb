#pragma once

#include <QString>

namespace kardo::i18n {

// The captions of the standard message boxes (titles and buttons) in one language.
struct MessageCaptions {
    QString warning, error, information, confirmation;
    QString yes, no, ok, cancel;
};

// Languages numbered as the dispatcher's (1 Portuguese, 2 Spanish, 3 English); out of range is 1.
const MessageCaptions& messageCaptions(int language);

// The language the message boxes speak: the one the dispatcher last made active.
int messageLanguage();
void setMessageLanguage(int language);

}  // namespace kardo::i18n
