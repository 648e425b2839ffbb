#include "platform/i18n/lang_dispatcher.h"

#include "platform/i18n/message_captions.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

namespace kardo::i18n {

LangDispatcher::LangDispatcher(QObject* parent) : QObject(parent) {}

LangDispatcher::~LangDispatcher() = default;

void LangDispatcher::setTranslationFile(int language, const QString& qmPath)
{
    if (language >= 1 && language <= names_.size()) files_[std::size_t(language - 1)] = QStringList{qmPath};
}

void LangDispatcher::addTranslationFile(int language, const QString& qmPath)
{
    if (language >= 1 && language <= names_.size()) files_[std::size_t(language - 1)] << qmPath;
}

void LangDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > names_.size()) language = 1;
    translators_.clear();
    data_.clear();
    for (const QString& file : files_[std::size_t(language - 1)]) {
        // The dispatcher keeps its own copy of the texts: a translator loaded from a resource
        // would read another module's memory when two modules hold the same resource name.
        QFile qm(file);
        if (file.isEmpty() || !qm.open(QIODevice::ReadOnly)) continue;
        data_.push_back(qm.readAll());
        auto t = std::make_unique<QTranslator>();
        const QByteArray& texto = data_.back();
        if (t->load(reinterpret_cast<const uchar*>(texto.constData()), int(texto.size())))
            translators_.push_back(std::move(t));
    }
    loadQtTexts(language);
    active_ = language;
    setMessageLanguage(language);
    emit languageChanged(language);
}

QString qtTranslationFile(int language)
{
    switch (language) {
    case 1: return QStringLiteral("qtbase_pt_BR");
    case 2: return QStringLiteral("qtbase_es");
    default: return {};  // Qt speaks English itself
    }
}

void LangDispatcher::loadQtTexts(int language)
{
    qtTexts_.reset();  // a translator leaves the application as it is destroyed
    const QString file = qtTranslationFile(language);
    if (file.isEmpty() || !QCoreApplication::instance()) return;
    auto t = std::make_unique<QTranslator>();
    if (t->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) && QCoreApplication::installTranslator(t.get()))
        qtTexts_ = std::move(t);
}

QString LangDispatcher::translate(const char* context, const char* source, const char* disambiguation) const
{
    for (const auto& t : translators_) {
        const QString text = t->translate(context, source, disambiguation);
        if (!text.isNull()) return text;
    }
    return QString::fromUtf8(source);
}

}  // namespace kardo::i18n
