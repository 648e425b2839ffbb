/*
 * Keeps, in four lists, what has been registered about invokable interfaces, and answers lookups
 * from them. An interface must be registered first, since the other register methods look up its
 * entry and raise when there is none. Registration identifies an interface by the address of its
 * descriptor, while the SOAP action and style queries go by name. The public methods take the
 * mutex and the private lookups rely on it being held; callers get copies of the lists.
 */
#include "platform/soap/inv_registry.h"

#include "platform/core/errors.h"

#include <QStringList>

namespace kardo::soap {

// Compares names exactly, case included. The pointer leads into the operations vector, so it holds
// only while that vector is unchanged.
const Operation* InterfaceInfo::operation(QStringView operationName) const
{
    for (const Operation& op : operations)
        if (op.name == operationName)
            return &op;
    return nullptr;
}

// Matches the descriptor's address, not its name. The caller must already hold mutex_, because
// std::mutex cannot be locked twice by one thread. The reference is good only until interfaces_
// grows.
InterfaceEntry& InvokableRegistry::entryOf(const InterfaceInfo& interface)
{
    for (InterfaceEntry& entry : interfaces_)
        if (entry.interface == &interface)
            return entry;
    throw Error(QStringLiteral("A interface %1 não está registrada.").arg(interface.name));
}

// Also expects mutex_ to be held. If two descriptors share a name, the one registered first
// answers.
const InterfaceEntry& InvokableRegistry::find(QStringView interface) const
{
    for (const InterfaceEntry& entry : interfaces_)
        if (entry.interface->name == interface)
            return entry;
    throw Error(QStringLiteral("A interface %1 não está registrada.").arg(interface.toString()));
}

void InvokableRegistry::registerInterface(const InterfaceInfo& interface, const QString& ns, const QString& encoding)
{
    std::lock_guard lock(mutex_);
    for (const InterfaceEntry& entry : interfaces_)
        if (entry.interface == &interface)
            return;  // registered once; the first registration stands
    InterfaceEntry& entry = interfaces_.emplace_back();
    // Only the address is stored, so the descriptor must outlive its use through the registry.
    entry.interface = &interface;
    entry.ns = ns;
    entry.encoding = encoding;
}

void InvokableRegistry::registerDefaultSoapAction(const InterfaceInfo& interface, const QString& pattern)
{
    std::lock_guard lock(mutex_);
    InterfaceEntry& entry = entryOf(interface);
    entry.hasDefaultAction = true;
    // A later call for the same interface replaces the pattern.
    entry.actionPattern = pattern;
}

void InvokableRegistry::registerInvokeOptions(const InterfaceInfo& interface, InvokeOption option)
{
    std::lock_guard lock(mutex_);
    // The option only switches document style on; no call here returns an interface to rpc.
    if (option == InvokeOption::Document)
        entryOf(interface).document = true;
}

void InvokableRegistry::registerMethodInfo(const InterfaceInfo& interface, const QString& operation,
                                           const QString& externalName, const QString& returnOptions, unsigned flags)
{
    std::lock_guard lock(mutex_);
    // Called for its exception alone: an unregistered interface stops the entry from being added.
    // The operation name is not compared with the interface's operations.
    entryOf(interface);
    methods_.push_back({&interface, operation, externalName, returnOptions, flags});
}

void InvokableRegistry::registerParamInfo(const InterfaceInfo& interface, const QString& operation, const QString& param,
                                          const QString& externalName, const QString& options, unsigned flags)
{
    std::lock_guard lock(mutex_);
    entryOf(interface);
    params_.push_back({&interface, operation, param, externalName, options, flags});
}

void InvokableRegistry::registerHeaderClass(const InterfaceInfo& interface, const TypeInfo& headerClass,
                                            const QString& element, const QString& ns, bool required,
                                            HeaderMethodType methods)
{
    std::lock_guard lock(mutex_);
    entryOf(interface);
    headers_.push_back({&interface, &headerClass, element, ns, required, methods});
}

std::vector<InterfaceEntry> InvokableRegistry::interfaces() const
{
    std::lock_guard lock(mutex_);
    // The copy is made before the lock is released, so later registrations cannot disturb the
    // caller's list. Its pointers still lead to the registered descriptors.
    return interfaces_;
}

std::vector<MethodEntry> InvokableRegistry::methods() const
{
    std::lock_guard lock(mutex_);
    return methods_;
}

std::vector<ParamEntry> InvokableRegistry::params() const
{
    std::lock_guard lock(mutex_);
    return params_;
}

std::vector<HeaderEntry> InvokableRegistry::headers() const
{
    std::lock_guard lock(mutex_);
    return headers_;
}

QString InvokableRegistry::soapAction(QStringView interface, QStringView operation) const
{
    std::lock_guard lock(mutex_);
    const InterfaceEntry& entry = find(interface);
    // Checked before the pattern is read, so an unknown operation raises even for an interface
    // without a pattern.
    if (!entry.interface->operation(operation))
        throw Error(QStringLiteral("A interface %1 não tem a operação %2.").arg(interface.toString(), operation.toString()));
    // Copied because replace() edits in place and the stored pattern must keep its marker.
    // "urn:x#%operationName%" with operation "Get" gives "urn:x#Get".
    QString action = entry.actionPattern;
    return action.replace(QStringLiteral("%operationName%"), operation.toString());
}

bool InvokableRegistry::isDocumentStyle(QStringView interface) const
{
    std::lock_guard lock(mutex_);
    return find(interface).document;
}

namespace {

QString typeName(const TypeInfo* type) { return type ? type->name : QStringLiteral("(nenhum)"); }

QString describe(const Operation& op)
{
    // Indexed by ParamMode, so the order must follow In, InOut, Out.
    static const char* const modes[] = {"", "var ", "out "};
    QStringList params;
    for (const OperationParam& p : op.params)
        params << QStringLiteral("%1%2: %3").arg(QString::fromLatin1(modes[int(p.mode)]), p.name, typeName(p.type));
    QString text = QStringLiteral("%1(%2)").arg(op.name, params.join(QStringLiteral(", ")));
    // A procedure ends at the parenthesis; a function reads like "Add(a: int32, var b: int32) ->
    // int32".
    if (op.result)
        text += QStringLiteral(" -> ") + op.result->name;
    return text;
}

}  // namespace

QString InvokableRegistry::dump() const
{
    std::lock_guard lock(mutex_);
    QStringList lines;
    for (const InterfaceEntry& e : interfaces_) {
        // The seven texts go into a single arg() call, which substitutes them in one pass, so a
        // "%1" inside a value is not taken for a place marker.
        lines << QStringLiteral("interface %1.%2 %3 ns=\"%4\" encoding=\"%5\" action=%6 style=%7")
                     .arg(e.interface->unit, e.interface->name, e.interface->guid, e.ns, e.encoding,
                          e.hasDefaultAction ? u'"' + e.actionPattern + u'"' : QStringLiteral("(nenhuma)"),
                          e.document ? QStringLiteral("document") : QStringLiteral("rpc"));
        for (const Operation& op : e.interface->operations)
            lines << QStringLiteral("  operation ") + describe(op);
    }
    // Methods, parameters and headers follow as three flat lists, not grouped under their
    // interface.
    for (const MethodEntry& m : methods_)
        lines << QStringLiteral("method %1.%2 external=\"%3\" options=\"%4\" flags=%5")
                     .arg(m.interface->name, m.operation, m.externalName, m.returnOptions)
                     .arg(m.flags);
    for (const ParamEntry& p : params_)
        lines << QStringLiteral("param %1.%2.%3 external=\"%4\" options=\"%5\" flags=%6")
                     .arg(p.interface->name, p.operation, p.param, p.externalName, p.options)
                     .arg(p.flags);
    for (const HeaderEntry& h : headers_)
        lines << QStringLiteral("header %1 class=%2 element=\"%3\" ns=\"%4\" required=%5 methods=all")
                     .arg(h.interface->name, h.headerClass->qualifiedName(), h.element, h.ns,
                          h.required ? QStringLiteral("true") : QStringLiteral("false"));
    return lines.join(u'\n') + u'\n';
}

InvokableRegistry& InvRegistry()
{
    // A function-local static is built on the first call, so registrations made during static
    // initialisation already find a constructed registry.
    static InvokableRegistry registry;
    return registry;
}

}  // namespace kardo::soap
