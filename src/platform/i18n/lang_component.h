#pragma once

#include "platform/i18n/lang_dispatcher.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kardo::i18n {

// The translation component of a form: bound to the dispatcher, it puts the form's captions
// and hints into the active language and holds the form's keyed messages. Its texts are the
// Portuguese ones; the other languages come from the dispatcher's Qt translation files under
// the component's context, through its own dispatcher only. A text without a translation stays
// as it is.
class LangComponent : public QObject {
    Q_OBJECT
public:
    LangComponent(const char* context, QWidget* form);

    const char* context() const { return context_; }
    LangDispatcher* dispatcher() const { return dispatcher_; }
    // Translates the form at once and again whenever the language changes.
    void setDispatcher(LangDispatcher* dispatcher);

    void addMessage(const QString& key, const char* portuguese);
    // The keyed message in the active language; an unknown key gives "".
    QString message(const QString& key) const;

    // The window title, button captions and hints, menu items, group titles and labels.
    void translate();

private:
    struct Text {
        QString source;
        QString shown;
    };
    void translateProperty(QObject* object, const char* property);
    QString translated(const char* source, const char* disambiguation = nullptr) const;

    const char* context_;
    QPointer<QWidget> form_;
    QPointer<LangDispatcher> dispatcher_;
    QMetaObject::Connection link_;
    QHash<QString, QByteArray> messages_;
    QHash<QObject*, QHash<QByteArray, Text>> texts_;
};

}  // namespace kardo::i18n
