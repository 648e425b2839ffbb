/*
 * Answers questions about type descriptors and builds the fixed catalogue of built-in types. The
 * catalogue is created once, on first request, and its descriptors are shared by address; other
 * code compares types by those addresses, so they must not move.
 */
#include "platform/soap/type_info.h"

#include <deque>

namespace kardo::soap {

const MemberInfo* TypeInfo::member(QStringView memberName) const
{
    // Inherited members stand first, so a name present in both base and class resolves to the
    // inherited one.
    for (const MemberInfo& m : members)
        if (m.name == memberName)
            return &m;
    return nullptr;
}

bool TypeInfo::derivesFrom(const TypeInfo& other) const
{
    // Starts with the type itself, so a type derives from itself. Identity is by address.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

namespace {

struct Builtins {
    // A deque leaves existing elements in place when it grows at the end; with a vector, the
    // pointers in list would dangle.
    std::deque<TypeInfo> types;
    std::vector<const TypeInfo*> list;

    Builtins()
    {
        const struct {
            const char* word;
            const char* xsd;
            ValueKind value;
        } table[] = {
            {"text", "string", ValueKind::Text},          {"int32", "int", ValueKind::Int32},
            {"int64", "long", ValueKind::Int64},          {"int16", "short", ValueKind::Int16},
            {"uint8", "unsignedByte", ValueKind::UInt8},  {"Boolean", "boolean", ValueKind::Boolean},
            {"double", "double", ValueKind::Double},      {"variant", "anyType", ValueKind::Variant},
            {"decimal", "decimal", ValueKind::Decimal},   {"date-time", "dateTime", ValueKind::DateTime},
            {"XML document", "schema", ValueKind::XmlDocument},
        };
        for (const auto& row : table) {
            // The unit stays empty, which is what marks a type as built-in.
            TypeInfo& t = types.emplace_back();
            t.kind = TypeKind::Scalar;
            t.value = row.value;
            t.name = QString::fromLatin1(row.word);
            t.xsdName = QString::fromLatin1(row.xsd);
            list.push_back(&t);
        }
    }
};

const Builtins& builtins()
{
    static const Builtins instance;
    return instance;
}

}  // namespace

const TypeInfo* builtinType(QStringView word)
{
    for (const TypeInfo* t : builtins().list)
        if (t->name == word)
            return t;
    return nullptr;
}

const std::vector<const TypeInfo*>& builtinTypes() { return builtins().list; }

QString describeFlags(unsigned value)
{
    // The order here is the order of the words in the result: 5 (1 + 4) gives "optional,
    // nillable". Bits without a row are ignored.
    static const struct {
        unsigned bit;
        const char* word;
    } words[] = {{flags::Optional, "optional"},
                 {flags::Unbounded, "unbounded"},
                 {flags::Nillable, "nillable"},
                 {flags::Unqualified, "unqualified"},
                 {flags::Reference, "reference"}};
    QStringList out;
    for (const auto& w : words)
        if (value & w.bit)
            out << QString::fromLatin1(w.word);
    return out.join(QStringLiteral(", "));
}

}  // namespace kardo::soap
