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
// translation component bound to it. The translations stay the dispatcher's own, never the
// application's: two modules in one host each show their own language.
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
    QStringList names_{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    std::vector<QStringList> files_{3};
    int active_ = 1;
    std::vector<std::unique_ptr<QTranslator>> translators_;
    std::list<QByteArray> data_;  // the translators' texts; a list, so they never move
};

}  // namespace kardo::i18n
