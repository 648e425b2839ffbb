#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kardo::soap {

// Serialisation flags of a member, a result element or a parameter element.
namespace flags {
inline constexpr unsigned Optional = 1;     // the element may be absent
inline constexpr unsigned Unbounded = 2;    // one element per item, no wrapper
inline constexpr unsigned Nillable = 4;     // the element may travel as nil
inline constexpr unsigned Unqualified = 8;  // the element's name carries no namespace
inline constexpr unsigned Reference = 128;  // a reference to a schema element
}  // namespace flags

enum class TypeKind { Scalar, Class, Array, Enumeration, SimpleType };

// What a value of a type is held as.
enum class ValueKind { Text, Int32, Int64, Int16, UInt8, Boolean, Double, Variant, Decimal, DateTime, XmlDocument, Object, Enumeration, Array };

struct TypeInfo;

struct MemberInfo {
    QString name;
    const TypeInfo* type = nullptr;
    unsigned flags = 0;
    bool optional() const { return flags & flags::Optional; }
};

// One type of a service unit (class, array, enumeration, named simple type) or a built-in.
struct TypeInfo {
    TypeKind kind = TypeKind::Scalar;
    ValueKind value = ValueKind::Text;
    QString unit;     // empty for the built-ins
    QString name;     // the declared name; for a built-in its catalogue word
    QString xsdName;  // built-ins: the XML Schema type name
    const TypeInfo* base = nullptr;  // classes: the base class of the unit (none for the platform bases)
    bool header = false;             // classes: a SOAP header class
    std::vector<MemberInfo> members; // classes: inherited members first, then the class's own
    const TypeInfo* item = nullptr;  // arrays: the item type; simple types: the type they hold
    QStringList values;              // enumerations: value names in declared order

    QString qualifiedName() const { return unit.isEmpty() ? name : unit + u'.' + name; }
    const MemberInfo* member(QStringView memberName) const;
    bool derivesFrom(const TypeInfo& other) const;
    // Decimal, date-time and class values are owned objects.
    bool holdsObject() const { return value == ValueKind::Decimal || value == ValueKind::DateTime || value == ValueKind::Object; }
};

// The built-in types by catalogue word ("text", "int32", "decimal", "date-time", "XML document", ...);
// nothing for another word.
const TypeInfo* builtinType(QStringView word);
const std::vector<const TypeInfo*>& builtinTypes();

// "optional, unbounded, nillable" and the like; "" without flags.
QString describeFlags(unsigned value);

}  // namespace kardo::soap
