#pragma once

#include <QObject>
#include <QStringList>

class QTranslator;

namespace kardo::i18n {

// The translation dispatcher: languages numbered from 1 (1 Portuguese, 2 Spanish, 3 English).
// Switching the language loads the module's translations of that language and tells every
// translation component bound to it.
class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject* parent = nullptr);
    ~LangDispatcher() override;

    const QStringList& langNames() const { return names_; }
    int activeLanguage() const { return active_; }
    void setActiveLanguage(int language);  // out of range falls back to 1

    // Qt translation files of the module, by language number (":/i18n/kardo_es.qm", ...).
    void setTranslationFile(int language, const QString& qmPath);

signals:
    void languageChanged(int language);

private:
    QStringList names_{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    QStringList files_{QString(), QString(), QString()};
    int active_ = 1;
    QTranslator* translator_ = nullptr;
};

}  // namespace kardo::i18n
