#include "platform/i18n/lang_dispatcher.h"

#include "platform/i18n/message_captions.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kardo::i18n {

LangDispatcher::LangDispatcher(QObject* parent) : QObject(parent) {}

LangDispatcher::~LangDispatcher()
{
    if (translator_) QCoreApplication::removeTranslator(translator_);
    delete translator_;
}

void LangDispatcher::setTranslationFile(int language, const QString& qmPath)
{
    if (language >= 1 && language <= names_.size()) files_[language - 1] = qmPath;
}

void LangDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > names_.size()) language = 1;
    if (translator_) {
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
        translator_ = nullptr;
    }
    const QString file = files_[language - 1];
    if (!file.isEmpty()) {
        auto* t = new QTranslator;
        if (t->load(file)) {
            QCoreApplication::installTranslator(t);
            translator_ = t;
        } else {
            delete t;
        }
    }
    active_ = language;
    setMessageLanguage(language);
    emit languageChanged(language);
}

}  // namespace kardo::i18n
