#pragma once

#include "platform/soap/remotable.h"
#include "platform/soap/type_info.h"

#include <QVariant>
#include <variant>
#include <vector>

namespace kardo::soap {

using RemotableArray = std::vector<RemotablePtr>;

// The one generic data-contract object: an instance of a class of a service unit, holding the
// members its TypeInfo lists. A new object has every member at its zero value and every
// specified flag false. Writing an optional member sets its flag for good, whatever the value.
// It owns its object members and the items of its arrays of objects; replacing them hands the
// previous ones back to the caller. Freeing it frees each array of objects (item by item, in
// member order), then each object member in member order, then drops its document references.
class DataContract final : public Remotable {
public:
    explicit DataContract(const TypeInfo& classInfo);
    ~DataContract() override;

    const TypeInfo& classInfo() const { return class_; }

    // The stored test: an optional member is written only once it was assigned; any other
    // member is always written.
    bool isSpecified(QStringView member) const;

    // Text, numbers, Booleans, variants and enumeration values (by name or ordinal). Raises on a
    // value the member's type cannot hold.
    void setValue(QStringView member, const QVariant& value);
    QVariant value(QStringView member) const;

    // Class, decimal and date-time members. Returns the object held before, which the caller
    // now owns. A refused object (of another type, already owned, or an owner of this one)
    // stays with the caller.
    RemotablePtr setObject(QStringView member, RemotablePtr&& object);
    Remotable* object(QStringView member) const;

    // Arrays of objects: the array and its items are taken over; the previous array comes back
    // with its items.
    RemotableArray setObjects(QStringView member, RemotableArray&& items);
    const RemotableArray& objects(QStringView member) const;

    // Arrays of text, numbers, enumeration values or variants.
    void setValues(QStringView member, const QVariantList& values);
    QVariantList values(QStringView member) const;

    // XML document members: a counted reference.
    void setDocument(QStringView member, XmlDocumentRef document);
    XmlDocumentRef document(QStringView member) const;

private:
    using Slot = std::variant<QVariant, RemotablePtr, RemotableArray, QVariantList, XmlDocumentRef>;

    std::size_t indexOf(QStringView member) const;
    const MemberInfo& info(std::size_t index) const { return class_.members[index]; }
    template <typename T>
    T& slotAs(std::size_t index, const char* kind) const;
    void markWritten(std::size_t index);
    void checkItem(const MemberInfo& member, const TypeInfo& type, const Remotable* object) const;
    QVariant checkedValue(const MemberInfo& member, const TypeInfo& type, const QVariant& value) const;

    const TypeInfo& class_;
    std::vector<Slot> slots_;
    std::vector<bool> specified_;
};

// A new empty instance of a class.
std::unique_ptr<DataContract> createObject(const TypeInfo& classInfo);

}  // namespace kardo::soap
