/*
 * Stores the members of a data-contract object in slots whose kind is fixed at construction from
 * the class's type information. The member list, slots_ and specified_ run in parallel, so one
 * index serves all three. An accessor turns the name into that index, then asks slotAs() for the
 * expected kind, which raises on a mismatch. Setters check the input before touching the slot and
 * mark the member written last, so a refused value leaves both the old content and the flag as
 * they were.
 */
#include "platform/soap/data_contract.h"

#include "platform/core/errors.h"

#include <limits>

namespace kardo::soap {

namespace {

// Valid for array types only: the item type is dereferenced unchecked.
const TypeInfo& arrayItem(const MemberInfo& m) { return *m.type->item; }

bool isObjectArray(const MemberInfo& m) { return m.type->kind == TypeKind::Array && arrayItem(m).holdsObject(); }

// The variant carries the member's own type from the start, for example a qint16 zero for Int16.
// Enumerations start at ordinal 0, and kinds not listed start as an invalid variant.
QVariant zeroValue(const TypeInfo& type)
{
    switch (type.value) {
    case ValueKind::Text: return QString();
    case ValueKind::Int32: return qint32(0);
    case ValueKind::Int64: return qint64(0);
    case ValueKind::Int16: return qint16(0);
    case ValueKind::UInt8: return quint8(0);
    case ValueKind::Boolean: return false;
    case ValueKind::Double: return 0.0;
    case ValueKind::Enumeration: return 0;
    default: return QVariant();
    }
}

const TypeInfo& valueType(const TypeInfo& type)
{
    // A named simple type holds the value of the type it names.
    return type.kind == TypeKind::SimpleType ? *type.item : type;
}

}  // namespace

// Keeps a reference to classInfo, which must outlive the object. Each slot gets its kind here, and
// setters replace only the content, never the kind.
DataContract::DataContract(const TypeInfo& classInfo) : Remotable(classInfo.name), class_(classInfo)
{
    if (classInfo.kind != TypeKind::Class)
        throw Error(QStringLiteral("%1 não é uma classe de dados.").arg(classInfo.qualifiedName()));
    slots_.reserve(class_.members.size());
    for (const MemberInfo& m : class_.members) {
        const TypeInfo& t = valueType(*m.type);
        // Arrays are tested first because what they store depends on their item type: object items
        // need owning pointers, others go into a plain value list.
        if (t.kind == TypeKind::Array)
            slots_.emplace_back(isObjectArray(m) ? Slot(RemotableArray()) : Slot(QVariantList()));
        else if (t.holdsObject())
            slots_.emplace_back(RemotablePtr());
        else if (t.value == ValueKind::XmlDocument)
            slots_.emplace_back(XmlDocumentRef());
        else
            slots_.emplace_back(zeroValue(t));
    }
    specified_.assign(class_.members.size(), false);
}

DataContract::~DataContract()
{
    // Three separate loops, since letting the vector destroy its slots would mix the kinds instead
    // of freeing arrays, then objects, then documents.
    for (Slot& slot : slots_)
        if (auto* items = std::get_if<RemotableArray>(&slot)) {
            for (RemotablePtr& item : *items)
                item.reset();
            items->clear();
        }
    for (Slot& slot : slots_)
        if (auto* object = std::get_if<RemotablePtr>(&slot))
            RemotablePtr(std::move(*object)).reset();  // the member is clear before its object goes
    for (Slot& slot : slots_)
        if (auto* document = std::get_if<XmlDocumentRef>(&slot))
            document->reset();
}

// Linear search for an exact, case-sensitive name. An unknown name raises, so callers can use the
// result as an index without checking it.
std::size_t DataContract::indexOf(QStringView member) const
{
    for (std::size_t i = 0; i < class_.members.size(); ++i)
        if (class_.members[i].name == member)
            return i;
    throw Error(QStringLiteral("A classe %1 não tem o membro %2.").arg(class_.name, member.toString()));
}

// Shared by getters and setters, hence const with a cast inside; getters must only read through
// the result. The kind text is the end of the error sentence, and holds accented letters, so it is
// decoded as UTF-8.
template <typename T>
T& DataContract::slotAs(std::size_t index, const char* kind) const
{
    auto* slot = std::get_if<T>(const_cast<Slot*>(&slots_[index]));
    if (!slot)
        throw Error(QStringLiteral("O membro %1 de %2 %3.").arg(info(index).name, class_.name, QString::fromUtf8(kind)));
    return *slot;
}

// Called after the store has succeeded. Members that are not optional need no flag, as
// isSpecified() answers true for them anyway.
void DataContract::markWritten(std::size_t index)
{
    if (info(index).optional())
        specified_[index] = true;
}

bool DataContract::isSpecified(QStringView member) const
{
    const std::size_t i = indexOf(member);
    return !info(i).optional() || specified_[i];
}

// Returns the value converted to the type the slot keeps, or raises. The declared type is passed
// separately because for arrays it is the item type, while the member still names the culprit in
// the message.
QVariant DataContract::checkedValue(const MemberInfo& member, const TypeInfo& declared, const QVariant& value) const
{
    const TypeInfo& type = valueType(declared);
    const auto refuse = [&] {
        return Error(QStringLiteral("Valor inválido para o membro %1 de %2: %3.")
                         .arg(member.name, class_.name, value.toString()));
    };
    // Strict on purpose of the type: QVariant would turn "12" or true into a number, so strings
    // and Booleans are refused by type even when they convert. The range test comes before any
    // narrowing, so 300 for a UInt8 raises instead of wrapping to 44.
    const auto integer = [&](qint64 low, qint64 high) -> qint64 {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (!ok || n < low || n > high || value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::QString)
            throw refuse();
        return n;
    };
    switch (type.value) {
    case ValueKind::Text:
        if (value.typeId() != QMetaType::QString)
            throw refuse();
        return value;
    case ValueKind::Int32: return qint32(integer(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    case ValueKind::Int64: return qint64(integer(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
    case ValueKind::Int16: return qint16(integer(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    case ValueKind::UInt8: return quint8(integer(0, 255));
    case ValueKind::Boolean:
        if (value.typeId() != QMetaType::Bool)
            throw refuse();
        return value;
    // Integers are accepted and widened, so 3 is stored as 3.0.
    case ValueKind::Double: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
            throw refuse();
        return d;
    }
    // Stored as given, with no check.
    case ValueKind::Variant: return value;
    case ValueKind::Enumeration: {
        // A string is taken as a name, never as digits. With the values A and B, "B" is stored as
        // 1, and "1" is refused.
        if (value.typeId() == QMetaType::QString) {
            const qsizetype ordinal = type.values.indexOf(value.toString());
            if (ordinal < 0)
                throw refuse();
            return int(ordinal);
        }
        // The ordinal must lie within the list: with two values, 0 and 1 pass and 2 raises. An
        // empty list has an upper bound of -1 and refuses every ordinal.
        return int(integer(0, type.values.size() - 1));
    }
    default: throw refuse();
    }
}

void DataContract::setValue(QStringView member, const QVariant& value)
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<QVariant>(i, "não guarda um valor simples");
    *slot = checkedValue(info(i), *info(i).type, value);
    markWritten(i);
}

QVariant DataContract::value(QStringView member) const
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<QVariant>(i, "não guarda um valor simples");
    return *slot;
}

void DataContract::checkItem(const MemberInfo& member, const TypeInfo& type, const Remotable* object) const
{
    // Null fits every object type; this is how a member is cleared or an array holds an empty
    // item.
    if (!object)
        return;
    bool fits = false;
    if (type.value == ValueKind::Decimal)
        fits = dynamic_cast<const XSDecimal*>(object) != nullptr;
    else if (type.value == ValueKind::DateTime)
        fits = dynamic_cast<const XSDateTime*>(object) != nullptr;
    else if (const auto* contract = dynamic_cast<const DataContract*>(object))
        fits = contract->classInfo().derivesFrom(type);
    if (!fits)
        throw Error(QStringLiteral("O membro %1 de %2 não aceita um objeto %3.").arg(member.name, class_.name, object->typeName()));
}

// The object is moved only once it is checked and adopted, so if either step raises, the caller's
// pointer still holds it and the slot is unchanged.
RemotablePtr DataContract::setObject(QStringView member, RemotablePtr&& object)
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<RemotablePtr>(i, "não guarda um objeto");
    checkItem(info(i), *info(i).type, object.get());
    if (object)
        adopt(*object);
    RemotablePtr previous = std::exchange(*slot, std::move(object));
    if (previous)
        release(*previous);
    markWritten(i);
    return previous;
}

Remotable* DataContract::object(QStringView member) const
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<RemotablePtr>(i, "não guarda um objeto");
    return slot->get();
}

RemotableArray DataContract::setObjects(QStringView member, RemotableArray&& items)
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<RemotableArray>(i, "não é uma lista de objetos");
    // All items are checked before the first is adopted, so a wrong type needs no undoing.
    for (const RemotablePtr& item : items)
        checkItem(info(i), arrayItem(info(i)), item.get());
    std::size_t adopted = 0;
    try {
        for (; adopted < items.size(); ++adopted)
            if (items[adopted])
                adopt(*items[adopted]);
    } catch (...) {
        // Undoes only the adoptions that succeeded. If the item at index 2 raises, adopted is 2
        // and items 0 and 1 are released; the failing one was never taken. The caller keeps the
        // whole array.
        for (std::size_t k = 0; k < adopted; ++k)
            if (items[k])
                release(*items[k]);
        throw;
    }
    RemotableArray previous = std::exchange(*slot, std::move(items));
    for (RemotablePtr& item : previous)
        if (item)
            release(*item);
    markWritten(i);
    return previous;
}

// Refers to the slot itself, so after a later setObjects() the same reference shows the new items.
const RemotableArray& DataContract::objects(QStringView member) const
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<RemotableArray>(i, "não é uma lista de objetos");
    return *slot;
}

void DataContract::setValues(QStringView member, const QVariantList& values)
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<QVariantList>(i, "não é uma lista de valores");
    // Collected apart from the slot, so one bad value leaves the previous list whole.
    QVariantList checked;
    checked.reserve(values.size());
    for (const QVariant& v : values)
        checked << checkedValue(info(i), arrayItem(info(i)), v);
    *slot = std::move(checked);
    markWritten(i);
}

QVariantList DataContract::values(QStringView member) const
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<QVariantList>(i, "não é uma lista de valores");
    return *slot;
}

// Only the slot kind is checked; an empty reference is stored as well and still marks an optional
// member written.
void DataContract::setDocument(QStringView member, XmlDocumentRef document)
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<XmlDocumentRef>(i, "não guarda um documento XML");
    *slot = std::move(document);
    markWritten(i);
}

XmlDocumentRef DataContract::document(QStringView member) const
{
    const std::size_t i = indexOf(member);
    auto* slot = &slotAs<XmlDocumentRef>(i, "não guarda um documento XML");
    return *slot;
}

// Raises, through the constructor, when the type is not a class.
std::unique_ptr<DataContract> createObject(const TypeInfo& classInfo) { return std::make_unique<DataContract>(classInfo); }

}  // namespace kardo::soap
