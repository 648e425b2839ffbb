/*
 * Switches a data-entry control between editable and read-only by its exact class, and tells
 * whether it is read-only. tipoDoControle sorts the control into a kind, defineSomenteLeitura
 * applies the state for that kind and defineFundo repaints it. Edits, memos and dates keep the
 * state in their own read-only flag; drop-downs keep it in a dynamic property that the TravaLista
 * event filter reads at each event.
 */
#include "book_parameters/U_HabilitaControle.h"

#include "platform/ui/dbcontrols/db_controls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <typeinfo>

namespace kardo {

namespace {

constexpr auto propriedadeSomenteLeitura = "kardoSomenteLeitura";
constexpr auto propriedadeTrava = "kardoTravaLista";

enum class Tipo { Nenhum, Edit, Memo, Data, Lista };

// The exact class, as the routine knows it; a subclass is not one of them.
Tipo tipoDoControle(const QWidget* c)
{
    // typeid on the dereferenced pointer gives the run-time class, so c must not be null; both
    // public functions test that first.
    const std::type_info& t = typeid(*c);
    if (t == typeid(QLineEdit) || t == typeid(ui::DBEdit)) return Tipo::Edit;
    if (t == typeid(QPlainTextEdit) || t == typeid(ui::DBMemo)) return Tipo::Memo;
    if (t == typeid(QDateEdit) || t == typeid(ui::DBDateEdit)) return Tipo::Data;
    if (t == typeid(ui::DBLookupComboBox) || t == typeid(ui::DBComboBox)) return Tipo::Lista;
    return Tipo::Nenhum;
}

// Drop-downs have no read-only state of their own: this filter keeps the user's choices out.
class TravaLista : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The filter stays installed once added and lets everything through while the property is
        // false, so unlocking is only a property change.
        if (!objeto->property(propriedadeSomenteLeitura).toBool()) return false;
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

void defineSomenteLeitura(QWidget* c, Tipo tipo, bool somenteLeitura)
{
    switch (tipo) {
    case Tipo::Edit:
        static_cast<QLineEdit*>(c)->setReadOnly(somenteLeitura);
        break;
    case Tipo::Memo:
        static_cast<QPlainTextEdit*>(c)->setReadOnly(somenteLeitura);
        break;
    case Tipo::Data:
        static_cast<QDateEdit*>(c)->setReadOnly(somenteLeitura);
        break;
    case Tipo::Lista:
        // The propriedadeTrava mark keeps it to one filter per control, however often the state is
        // switched; the filter is a child of the control and dies with it.
        if (!c->property(propriedadeTrava).toBool()) {
            c->installEventFilter(new TravaLista(c));
            c->setProperty(propriedadeTrava, true);
        }
        c->setProperty(propriedadeSomenteLeitura, somenteLeitura);
        break;
    case Tipo::Nenhum:
        break;
    }
}

void defineFundo(QWidget* c, const QColor& cor)
{
    QPalette p = c->palette();
    // Without a colour group, setColor sets the role for the active, inactive and disabled states
    // alike.
    p.setColor(QPalette::Base, cor);
    p.setColor(QPalette::Button, cor);
    c->setPalette(p);
    c->setAutoFillBackground(true);
}

}  // namespace

bool SomenteLeitura(const QWidget* controle)
{
    if (!controle) return false;
    switch (tipoDoControle(controle)) {
    case Tipo::Edit:
        return static_cast<const QLineEdit*>(controle)->isReadOnly();
    case Tipo::Memo:
        return static_cast<const QPlainTextEdit*>(controle)->isReadOnly();
    case Tipo::Data:
        return static_cast<const QDateEdit*>(controle)->isReadOnly();
    case Tipo::Lista:
        return controle->property(propriedadeSomenteLeitura).toBool();
    case Tipo::Nenhum:
        break;
    }
    return false;
}

void HabilitaControle(QWidget* controle, bool habilitar)
{
    if (!controle) return;
    const Tipo tipo = tipoDoControle(controle);
    if (tipo == Tipo::Nenhum) return;
    if (habilitar) {
        controle->setEnabled(true);
        defineSomenteLeitura(controle, tipo, false);
        controle->setFocusPolicy(Qt::StrongFocus);
        defineFundo(controle, Qt::white);
    } else {
        defineSomenteLeitura(controle, tipo, true);
        // Memos stay tab stops.
        controle->setFocusPolicy(tipo == Tipo::Memo ? Qt::StrongFocus : Qt::ClickFocus);
        // defineFundo changes Base and Button but not Window, so this reads the same colour
        // however often the control is switched.
        defineFundo(controle, controle->palette().color(QPalette::Window));
    }
}

}  // namespace kardo
