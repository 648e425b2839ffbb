#include "platform/i18n/lang_component.h"

#include "platform/i18n/lang_dispatcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace kardo::i18n {

LangComponent::LangComponent(const char* context, QWidget* form) : QObject(form), context_(context), form_(form) {}

void LangComponent::setDispatcher(LangDispatcher* dispatcher)
{
    disconnect(link_);
    dispatcher_ = dispatcher;
    if (dispatcher) link_ = connect(dispatcher, &LangDispatcher::languageChanged, this, &LangComponent::translate);
    translate();
}

QString LangComponent::translated(const char* source, const char* disambiguation) const
{
    if (!dispatcher_) return QString::fromUtf8(source);
    return dispatcher_->translate(context_, source, disambiguation);
}

void LangComponent::addMessage(const QString& key, const char* portuguese) { messages_.insert(key, portuguese); }

QString LangComponent::message(const QString& key) const
{
    const auto it = messages_.constFind(key);
    if (it == messages_.constEnd()) return {};
    return translated(it->constData(), key.toUtf8().constData());
}

void LangComponent::translateProperty(QObject* object, const char* property)
{
    const QString current = object->property(property).toString();
    Text& text = texts_[object][property];
    // A text the code set since the last translation is the new source.
    if (current != text.shown) text.source = current;
    if (text.source.isEmpty()) return;
    text.shown = translated(text.source.toUtf8().constData());
    if (text.shown != current) object->setProperty(property, text.shown);
}

void LangComponent::translate()
{
    if (!form_) return;
    translateProperty(form_, "windowTitle");
    for (QObject* object : form_->findChildren<QObject*>()) {
        const bool known = texts_.contains(object);
        if (qobject_cast<QAbstractButton*>(object)) {
            translateProperty(object, "text");
            translateProperty(object, "toolTip");
        } else if (qobject_cast<QAction*>(object)) {
            translateProperty(object, "text");
        } else if (qobject_cast<QGroupBox*>(object)) {
            translateProperty(object, "title");
        } else if (qobject_cast<QLabel*>(object)) {
            translateProperty(object, "text");
        } else {
            continue;
        }
        // Forget a control once it is gone, so a new one at its address starts afresh.
        if (!known) connect(object, &QObject::destroyed, this, [this](QObject* gone) { texts_.remove(gone); });
    }
}

}  // namespace kardo::i18n
