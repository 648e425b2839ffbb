/*
 * Maps type descriptors to the namespace and name they carry in XML, and back again. The
 * constructor enters the built-in types first; service types are appended after them, and a
 * repeated registration of one descriptor is ignored. Searches run through the list from the
 * front, so earlier entries win. Public methods lock the mutex, while the private entryOf helpers
 * expect it to be held.
 */
#include "platform/soap/rem_class_registry.h"

#include "platform/core/errors.h"

#include <QStringList>

namespace kardo::soap {

namespace {

// The descriptor is kept by address and must outlive the entry. The remaining members keep the
// defaults of TypeEntry.
TypeEntry makeEntry(const TypeInfo& type, const QString& ns, const QString& xmlName, const QString& externalName,
                    bool isClass, bool scalar)
{
    TypeEntry e;
    e.type = &type;
    e.ns = ns;
    e.xmlName = xmlName;
    e.externalName = externalName;
    e.isClass = isClass;
    e.scalar = scalar;
    return e;
}

}  // namespace

RemotableTypeRegistry::RemotableTypeRegistry()
{
    // Built-ins are entered as scalars that are not classes, so findType can return them and
    // findClass cannot.
    for (const TypeInfo* t : builtinTypes())
        entries_.push_back(makeEntry(*t, xmlSchemaNamespace, t->xsdName, {}, false, true));
}

// Compares addresses, so an equal copy of a descriptor is not found. The pointer leads into
// entries_ and is lost when the vector grows, hence its use only under the lock.
TypeEntry* RemotableTypeRegistry::entryOf(const TypeInfo& type)
{
    for (TypeEntry& e : entries_)
        if (e.type == &type)
            return &e;
    return nullptr;
}

const TypeEntry* RemotableTypeRegistry::entryOf(const TypeInfo& type) const
{
    // Casting const away lets both overloads share one search; the search itself changes nothing.
    return const_cast<RemotableTypeRegistry*>(this)->entryOf(type);
}

void RemotableTypeRegistry::registerXSClass(const TypeInfo& type, const QString& ns, const QString& xmlName,
                                            const QString& externalName, bool scalar, MultiRefOption multiRef)
{
    std::lock_guard lock(mutex_);
    if (entryOf(type))
        return;  // registered once; the first registration stands
    entries_.push_back(makeEntry(type, ns, xmlName, externalName, true, scalar));
}

void RemotableTypeRegistry::registerXSInfo(const TypeInfo& type, const QString& ns, const QString& xmlName,
                                           const QString& externalName)
{
    std::lock_guard lock(mutex_);
    if (entryOf(type))
        return;
    entries_.push_back(makeEntry(type, ns, xmlName, externalName, false, false));
}

void RemotableTypeRegistry::registerExternalPropName(const TypeInfo& type, const QString& property,
                                                     const QString& externalName)
{
    std::lock_guard lock(mutex_);
    TypeEntry* e = entryOf(type);
    // Property names can only be added to an entry that exists, so the type has to be registered
    // before them.
    if (!e)
        throw Error(QStringLiteral("O tipo %1 não está registrado.").arg(type.qualifiedName()));
    // Appended without a duplicate check; externalPropName returns the first match, so the
    // earliest name for a property stays in force.
    e->externalPropNames.emplace_back(property, externalName);
}

const TypeInfo* RemotableTypeRegistry::find(QStringView ns, QStringView name, bool classesOnly) const
{
    std::lock_guard lock(mutex_);
    // wireName() prefers the external name, so a type registered with one is no longer found under
    // its xmlName.
    for (const TypeEntry& e : entries_)
        if ((!classesOnly || e.isClass) && e.ns == ns && e.wireName() == name)
            return e.type;
    return nullptr;
}

const TypeInfo* RemotableTypeRegistry::findClass(QStringView ns, QStringView name) const { return find(ns, name, true); }

const TypeInfo* RemotableTypeRegistry::findType(QStringView ns, QStringView name) const { return find(ns, name, false); }

std::optional<XmlTypeName> RemotableTypeRegistry::xmlTypeOf(const TypeInfo& type) const
{
    std::lock_guard lock(mutex_);
    // The names are copied into the result, which stays valid after the lock is released.
    if (const TypeEntry* e = entryOf(type))
        return XmlTypeName{e->ns, e->wireName()};
    return std::nullopt;
}

QString RemotableTypeRegistry::externalPropName(const TypeInfo& type, QStringView property) const
{
    std::lock_guard lock(mutex_);
    // Starts at the type itself and climbs to its bases, so a name registered for a derived class
    // hides one registered for its base. An unregistered class on the way is skipped without
    // ending the climb.
    for (const TypeInfo* t = &type; t; t = t->base)
        if (const TypeEntry* e = entryOf(*t))
            for (const auto& [prop, external] : e->externalPropNames)
                if (prop == property)
                    return external;
    return {};
}

std::vector<TypeEntry> RemotableTypeRegistry::entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

namespace {

QString kindWord(const TypeEntry& e)
{
    // Decided by how the type was registered, before its kind is looked at.
    if (e.isClass)
        return QStringLiteral("class");
    switch (e.type->kind) {
    case TypeKind::Array: return QStringLiteral("array");
    case TypeKind::Enumeration: return QStringLiteral("enum");
    case TypeKind::SimpleType: return QStringLiteral("simple");
    default: return QStringLiteral("type");
    }
}

void describeType(const TypeEntry& e, QStringList& lines)
{
    const TypeInfo& t = *e.type;
    QString head = QStringLiteral("%1 %2 ns=\"%3\" xml=\"%4\"").arg(kindWord(e), t.qualifiedName(), e.ns, e.xmlName);
    if (!e.externalName.isEmpty())
        head += QStringLiteral(" external=\"%1\"").arg(e.externalName);
    if (e.isClass) {
        // Without a base in the unit, the platform base is named according to the header flag.
        head += QStringLiteral(" base=") + (t.base ? t.base->name : t.header ? QStringLiteral("TSOAPHeader") : QStringLiteral("TRemotable"));
        if (e.scalar)
            head += QStringLiteral(" scalar");
    } else if (t.kind == TypeKind::Array || t.kind == TypeKind::SimpleType) {
        // Arrays and simple types must have their item set, as it is read here without a check.
        head += QStringLiteral(" of=") + t.item->name;
    }
    lines << head;
    if (t.kind == TypeKind::Class) {
        // Inherited members come first in the vector, so the base's count is where the class's own
        // begin: with 2 in the base and 5 in all, indexes 2 to 4 are listed.
        const std::size_t inherited = t.base ? t.base->members.size() : 0;
        for (std::size_t i = inherited; i < t.members.size(); ++i) {
            const MemberInfo& m = t.members[i];
            const QString marks = describeFlags(m.flags);
            lines << QStringLiteral("  member %1 %2%3").arg(m.name, m.type->name, marks.isEmpty() ? QString() : u' ' + marks);
        }
    }
    if (t.kind == TypeKind::Enumeration)
        lines << QStringLiteral("  values %1: %2").arg(t.values.size()).arg(t.values.join(QStringLiteral(", ")));
    for (const auto& [prop, external] : e.externalPropNames)
        lines << QStringLiteral("  prop %1 \"%2\"").arg(prop, external);
}

}  // namespace

QString RemotableTypeRegistry::dump() const
{
    std::lock_guard lock(mutex_);
    QStringList lines;
    for (const TypeEntry& e : entries_)
        if (!e.builtin())
            describeType(e, lines);
    return lines.join(u'\n') + u'\n';
}

RemotableTypeRegistry& RemClassRegistry()
{
    static RemotableTypeRegistry registry;
    return registry;
}

}  // namespace kardo::soap
