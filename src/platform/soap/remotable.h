#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace kardo::soap {

// The base of every object that travels in a SOAP message. An instance has at most one owner:
// the holder that adopted it, or whoever holds its std::unique_ptr.
class Remotable {
public:
    virtual ~Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;

    const QString& typeName() const { return typeName_; }
    // The object that owns this one as a member or array item, or nothing.
    const Remotable* owner() const { return owner_; }

protected:
    explicit Remotable(QString typeName) : typeName_(std::move(typeName)) {}
    // Takes `object` as owned by this one; refuses this object itself or one of its owners.
    void adopt(Remotable& object);
    static void release(Remotable& object) { object.owner_ = nullptr; }

private:
    QString typeName_;
    const Remotable* owner_ = nullptr;
};

using RemotablePtr = std::unique_ptr<Remotable>;

// Tells the observer of every object freed from now on (type name and address), until reset.
using FreeObserver = std::function<void(const QString& typeName, const void* address)>;
void setFreeObserver(FreeObserver observer);

// An XML Schema decimal: an exact decimal number held as its canonical text, never as a double.
class XSDecimal final : public Remotable {
public:
    // Raises on anything but an optional sign, digits and an optional point with digits.
    explicit XSDecimal(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// An XML Schema dateTime: date, time and time-zone offset.
class XSDateTime final : public Remotable {
public:
    explicit XSDateTime(QDateTime value);
    const QDateTime& value() const { return value_; }

private:
    QDateTime value_;
};

// A parsed XML document, shared by counted references.
class XmlDocument {
public:
    // Raises when the text is not well-formed XML.
    static std::shared_ptr<XmlDocument> parse(const QString& text);
    const QString& text() const { return text_; }
    const QString& rootName() const { return rootName_; }

private:
    XmlDocument(QString text, QString rootName) : text_(std::move(text)), rootName_(std::move(rootName)) {}
    QString text_;
    QString rootName_;
};

using XmlDocumentRef = std::shared_ptr<XmlDocument>;

}  // namespace kardo::soap
