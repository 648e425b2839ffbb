#pragma once

#include <QObject>
#include <QStringList>
#include <QByteArray>
#include <list>
#include <memory>
#include <vector>

class QTranslator;

namespace kardo::i18n {

// The translation dispatcher: languages numbered from 1 (1 Portuguese, 2 Spanish, 3 English).
// Switching the language loads the module's translations of that language and tells every
// translation component bound to it. The module's translations stay the dispatcher's own, never
// the application's: two modules in one host each show their own language. Only Qt's own texts
// (its file and print dialogs, its standard buttons) go into the application, for the language
// last chosen, and leave it with the dispatcher.
class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject* parent = nullptr);
    ~LangDispatcher() override;

    const QStringList& langNames() const { return names_; }
    int activeLanguage() const { return active_; }
    void setActiveLanguage(int language);  // out of range falls back to 1

    // Qt translation files of the module, by language number (":/i18n/kardo_es.qm", ...); a
    // language may have several, searched in the order they were added.
    void setTranslationFile(int language, const QString& qmPath);
    void addTranslationFile(int language, const QString& qmPath);

    // The text in the active language; the source text when no file translates it.
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr) const;

signals:
    void languageChanged(int language);

private:
    void loadQtTexts(int language);

    QStringList names_{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    std::vector<QStringList> files_{3};
    int active_ = 1;
    std::vector<std::unique_ptr<QTranslator>> translators_;
    std::unique_ptr<QTranslator> qtTexts_;
    std::list<QByteArray> data_;  // the translators' texts; a list, so they never move
};

// The file of Qt's own translations for a language ("qtbase_pt_BR"); empty for English.
QString qtTranslationFile(int language);

}  // namespace kardo::i18n
