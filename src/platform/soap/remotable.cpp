/*
 * Implements ownership and validation for the objects carried in SOAP messages. Adoption links an
 * object to its holder and keeps the links free of cycles, and destruction is reported to one
 * shared observer. The decimal and XML types check their text on creation, so an instance exists
 * only for accepted input.
 */
#include "platform/soap/remotable.h"

#include "platform/core/errors.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace kardo::soap {

namespace {
FreeObserver& freeObserver()
{
    // Held inside a function so that it is constructed before its first use, whichever code gets
    // here first.
    static FreeObserver observer;
    return observer;
}
}  // namespace

void setFreeObserver(FreeObserver observer) { freeObserver() = std::move(observer); }

Remotable::~Remotable()
{
    // An empty function means no observer is set. The derived part is already destroyed at this
    // point, so the address serves only as an identity.
    if (const auto& observer = freeObserver())
        observer(typeName_, this);
}

void Remotable::adopt(Remotable& object)
{
    if (object.owner_)
        throw Error(QStringLiteral("O objeto %1 já pertence a outro objeto.").arg(object.typeName_));
    // The walk starts at this object, which also refuses self-adoption. If A owns B, B adopting A
    // is refused: A has no owner, but the walk from B reaches A.
    for (const Remotable* holder = this; holder; holder = holder->owner_)
        if (holder == &object)
            throw Error(QStringLiteral("O objeto %1 não pode conter a si mesmo.").arg(object.typeName_));
    object.owner_ = this;
}

XSDecimal::XSDecimal(const QString& text) : Remotable(QStringLiteral("TXSDecimal")), text_(text.trimmed())
{
    // Digits are needed on both sides of a point, so "5." and ".5" are refused. The accepted text
    // keeps its form: " +1.50 " is held as "+1.50".
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    if (!decimal.match(text_).hasMatch())
        throw Error(QStringLiteral("Valor decimal inválido: \"%1\".").arg(text));
}

XSDateTime::XSDateTime(QDateTime value) : Remotable(QStringLiteral("TXSDateTime")), value_(std::move(value)) {}

std::shared_ptr<XmlDocument> XmlDocument::parse(const QString& text)
{
    QXmlStreamReader reader(text);
    QString root;
    // Reading continues after the root is found, because a syntax error may come later in the
    // text. The root name is taken without its prefix.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && root.isEmpty())
            root = reader.name().toString();
    }
    if (reader.hasError() || root.isEmpty())
        throw Error(QStringLiteral("Documento XML inválido: %1").arg(reader.errorString()));
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<XmlDocument>(new XmlDocument(text, root));
}

}  // namespace kardo::soap
