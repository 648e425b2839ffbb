#pragma once

#include "platform/soap/type_info.h"

#include <QString>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kardo::soap {

enum class MultiRefOption { Default };

inline constexpr QLatin1StringView xmlSchemaNamespace{"http://www.w3.org/2001/XMLSchema"};

struct XmlTypeName {
    QString ns;
    QString name;
    bool operator==(const XmlTypeName&) const = default;
};

struct TypeEntry {
    const TypeInfo* type = nullptr;
    QString ns;
    QString xmlName;
    QString externalName;
    bool isClass = false;
    bool scalar = false;
    MultiRefOption multiRef = MultiRefOption::Default;
    std::vector<std::pair<QString, QString>> externalPropNames;  // property, options text
    bool builtin() const { return type->unit.isEmpty(); }
    // The name the type is written under.
    const QString& wireName() const { return externalName.isEmpty() ? xmlName : externalName; }
};

// The remotable type registry: the XML type of every class, array, enumeration and named simple
// type. Created with the built-in XML Schema types; access is serialised.
class RemotableTypeRegistry {
public:
    RemotableTypeRegistry();

    void registerXSClass(const TypeInfo& type, const QString& ns, const QString& xmlName, const QString& externalName,
                         bool scalar = false, MultiRefOption multiRef = MultiRefOption::Default);
    void registerXSInfo(const TypeInfo& type, const QString& ns, const QString& xmlName, const QString& externalName = {});
    void registerExternalPropName(const TypeInfo& type, const QString& property, const QString& externalName);

    // The class registered first under that namespace and wire name; nothing when none is.
    const TypeInfo* findClass(QStringView ns, QStringView name) const;
    // The type (of any kind) registered first under that namespace and wire name.
    const TypeInfo* findType(QStringView ns, QStringView name) const;
    // The namespace and wire name a registered type is written under.
    std::optional<XmlTypeName> xmlTypeOf(const TypeInfo& type) const;
    // The external name of a class's property, as registered for it or for a class it derives from.
    QString externalPropName(const TypeInfo& type, QStringView property) const;

    std::vector<TypeEntry> entries() const;
    // The entries of the service units (built-ins left out) as text lines, in registration order.
    QString dump() const;

private:
    TypeEntry* entryOf(const TypeInfo& type);
    const TypeEntry* entryOf(const TypeInfo& type) const;
    const TypeInfo* find(QStringView ns, QStringView name, bool classesOnly) const;

    mutable std::mutex mutex_;
    std::vector<TypeEntry> entries_;
};

// The module's registry, created on first use.
RemotableTypeRegistry& RemClassRegistry();

}  // namespace kardo::soap
