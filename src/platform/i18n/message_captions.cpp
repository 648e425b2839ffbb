#include "platform/i18n/message_captions.h"

namespace kardo::i18n {

namespace {
int& language()
{
    static int active = 1;
    return active;
}
}  // namespace

const MessageCaptions& messageCaptions(int lang)
{
    static const MessageCaptions captions[] = {
        {QStringLiteral("Advertência"), QStringLiteral("Erro"), QStringLiteral("Informação"), QStringLiteral("Confirmação"),
         QStringLiteral("&Sim"), QStringLiteral("&Não"), QStringLiteral("OK"), QStringLiteral("Cancela")},
        {QStringLiteral("Advertencia"), QStringLiteral("Error"), QStringLiteral("Información"), QStringLiteral("Confirmar"),
         QStringLiteral("&Sí"), QStringLiteral("&No"), QStringLiteral("OK"), QStringLiteral("Cancelar")},
        {QStringLiteral("Warning"), QStringLiteral("Error"), QStringLiteral("Information"), QStringLiteral("Confirm"),
         QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("OK"), QStringLiteral("Cancel")},
    };
    return captions[lang >= 1 && lang <= 3 ? lang - 1 : 0];
}

int messageLanguage() { return language(); }
void setMessageLanguage(int lang) { language() = lang >= 1 && lang <= 3 ? lang : 1; }

}  // namespace kardo::i18n
