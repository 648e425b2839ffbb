#pragma once

// The declarative tables of a service unit: what it declares (interfaces, operations, classes,
// arrays, enumerations, named simple types) and what its initialisation registers, in order.
// Type names are the catalogue words ("text", "int32", "int64", "int16", "uint8", "Boolean",
// "double", "decimal", "date-time", "variant", "XML document") or names declared by the unit.

#include "platform/soap/type_info.h"

#include <span>

namespace kardo::service_definitions {

namespace flags = soap::flags;
inline constexpr unsigned Opt = flags::Optional;
inline constexpr unsigned Nil = flags::Nillable;
inline constexpr unsigned OptNil = flags::Optional | flags::Nillable;
inline constexpr unsigned OptUnq = flags::Optional | flags::Unqualified;
inline constexpr unsigned Unq = flags::Unqualified;
inline constexpr unsigned Ref = flags::Reference;
inline constexpr unsigned OptSeq = flags::Optional | flags::Unbounded | flags::Nillable | flags::Unqualified;

// Where a namespace comes from: a literal, or a setting (with a path after its root).
enum class NsRoot {
    None,
    Literal,
    Placeholder,      // the placeholder target namespace of the outside .NET services
    RouteMonitoring,  // the route-monitoring service address
    Traceability,
    FreightPayment,
    DataContract,         // data-contract root, "2004/07/", then the CLR namespace path
    SerializationArrays,  // serialization root, "2003/10/Serialization/Arrays"
    StreamedMessage,      // serialization root, "Message": streamed message bodies
};

struct Ns {
    NsRoot root = NsRoot::None;
    const char* path = "";
};

constexpr Ns literal(const char* ns) { return {NsRoot::Literal, ns}; }
constexpr Ns dataContract(const char* path) { return {NsRoot::DataContract, path}; }
inline constexpr Ns placeholder{NsRoot::Placeholder};
inline constexpr Ns routeMonitoring{NsRoot::RouteMonitoring};
inline constexpr Ns traceability{NsRoot::Traceability};
inline constexpr Ns freightPayment{NsRoot::FreightPayment};
inline constexpr Ns serializationArrays{NsRoot::SerializationArrays};
inline constexpr Ns streamedMessage{NsRoot::StreamedMessage};

struct MemberDef {
    const char* name;
    const char* type;
    unsigned flags = 0;
};

// base: "TRemotable", "TSOAPHeader" or a class of the unit.
struct ClassDef {
    const char* name;
    const char* base;
    std::span<const MemberDef> members = {};
};

struct ArrayDef {
    const char* name;
    const char* item;
};

struct EnumDef {
    const char* name;
    std::span<const char* const> values;
};

struct SimpleTypeDef {
    const char* name;
    const char* type;
};

enum class Mode { In, InOut, Out };

struct ParamDef {
    const char* name;
    const char* type;
    Mode mode = Mode::In;
};

struct OperationDef {
    const char* name;
    std::span<const ParamDef> params = {};
    const char* result = nullptr;  // none for a procedure
};

// The default SOAP action: the interface's namespace (when nsPrefix) followed by the suffix.
struct ActionDef {
    bool nsPrefix = false;
    const char* suffix = "";
};

struct InterfaceDef {
    const char* name;
    const char* guid;
    Ns ns;
    const char* encoding;
    ActionDef action;
    bool document;
    std::span<const OperationDef> operations;
};

struct MethodInfoDef {
    const char* interface;
    const char* operation;
    const char* returnName;
    unsigned flags;
};

struct ParamInfoDef {
    const char* interface;
    const char* operation;
    const char* param;
    Ns ns = {};
    const char* itemName = nullptr;
    unsigned flags = 0;
};

struct HeaderDef {
    const char* interface;
    const char* headerClass;
    const char* element;
    Ns ns;
    bool required = false;
};

// One step of the type registrations: a class, an array, enumeration or simple type (info), or
// the item element name of the array member `property` of the class just registered.
enum class Reg { Class, Info, ItemName };

struct TypeRegDef {
    Reg kind;
    const char* type;
    Ns ns = {};
    const char* external = nullptr;  // the XML type name where it differs; for ItemName the item name
    const char* property = nullptr;
};

constexpr TypeRegDef cls(const char* name, Ns ns, const char* external = nullptr) { return {Reg::Class, name, ns, external}; }
constexpr TypeRegDef info(const char* name, Ns ns, const char* external = nullptr) { return {Reg::Info, name, ns, external}; }
constexpr TypeRegDef item(const char* className, const char* property, const char* itemName)
{
    return {Reg::ItemName, className, {}, itemName, property};
}

struct UnitDef {
    const char* name;
    std::span<const InterfaceDef> interfaces = {};
    std::span<const MethodInfoDef> methods = {};
    std::span<const ParamInfoDef> params = {};
    std::span<const HeaderDef> headers = {};
    std::span<const ClassDef> classes = {};
    std::span<const ArrayDef> arrays = {};
    std::span<const EnumDef> enums = {};
    std::span<const SimpleTypeDef> simpleTypes = {};
    std::span<const TypeRegDef> registrations = {};
};

}  // namespace kardo::service_definitions
