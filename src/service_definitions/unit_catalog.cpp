/*
 * Turns the declarative tables of one service unit into linked type and interface descriptions,
 * collects breaches of the registration rules as Portuguese messages, and replays the tables into
 * the SOAP registries. Construction builds the types, then the interfaces that refer to them, then
 * runs the checks over both. A bad row raises no exception here: its message is added and the row
 * is skipped or kept in part. registerWith does not look at those messages, so a caller that needs
 * a sound table must ask for problems() first.
 */
#include "service_definitions/unit_catalog.h"

#include "platform/soap/options_text.h"

#include <QSet>

namespace kardo::service_definitions {

using soap::MemberInfo;
using soap::TypeInfo;
using soap::TypeKind;
using soap::ValueKind;

namespace {

// A null pointer becomes an empty string, because optional table fields such as external, itemName
// and property default to nullptr and are passed here unchecked.
QString str(const char* text) { return QString::fromUtf8(text ? text : ""); }

bool allowed(unsigned value, std::initializer_list<unsigned> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

}  // namespace

// Joins the configured root and the fixed or given path by plain concatenation, with no separator
// added, so a root must end in its own slash. A DataContract path "A.B" gives raizContratosDados
// followed by "2004/07/A.B".
QString ConfiguracaoServicos::resolve(Ns ns) const
{
    switch (ns.root) {
    case NsRoot::None: return {};
    case NsRoot::Literal: return str(ns.path);
    case NsRoot::Placeholder: return namespacePadrao;
    case NsRoot::RouteMonitoring: return enderecoMonitoramentoRotas;
    case NsRoot::Traceability: return namespaceRastreabilidade;
    case NsRoot::FreightPayment: return namespacePagamentoFrete;
    case NsRoot::DataContract: return raizContratosDados + QStringLiteral("2004/07/") + str(ns.path);
    case NsRoot::SerializationArrays: return raizSerializacao + QStringLiteral("2003/10/Serialization/Arrays");
    case NsRoot::StreamedMessage: return raizSerializacao + QStringLiteral("Message");
    }
    // Reached for a value outside the enumerators; without a default label the compiler can still
    // warn when a new NsRoot is not handled above.
    return {};
}

// The catalog keeps a reference to the unit, so the tables must outlive it. The order matters:
// operations look up their types by name, and the checks follow the type pointers and interface
// lists made by the first two calls.
UnitCatalog::UnitCatalog(const UnitDef& unit) : unit_(unit)
{
    declareTypes();
    declareInterfaces();
    checkFlags();
    checkEntries();
    checkRegistrations();
    checkFamilies();
}

// Built-in names are tried first; declareTypes refuses a unit type with such a name, so neither
// can hide the other.
const TypeInfo* UnitCatalog::type(QStringView name) const
{
    if (const TypeInfo* builtin = soap::builtinType(name))
        return builtin;
    return byName_.value(name.toString());
}

const soap::InterfaceInfo* UnitCatalog::interface(QStringView name) const
{
    for (const soap::InterfaceInfo& i : interfaces_)
        if (i.name == name)
            return &i;
    return nullptr;
}

// Looks a name up and records a problem when it is unknown; where only serves the message. The
// result can be null, and callers must allow for that.
const TypeInfo* UnitCatalog::resolve(const char* name, const QString& where)
{
    const TypeInfo* t = type(str(name));
    if (!t)
        problem(QStringLiteral("tipo desconhecido \"%1\" em %2").arg(str(name), where));
    return t;
}

// Works in two phases, so that tables may refer to types listed later: all names are entered
// first, then array items and class members are linked. Simple types are the exception, being
// linked while they are declared.
void UnitCatalog::declareTypes()
{
    // The first declaration of a name wins. A second one gets null, so the caller adds no values
    // or item to the type already there.
    const auto declare = [&](const char* name, TypeKind kind, ValueKind value) -> TypeInfo* {
        const QString n = str(name);
        if (byName_.contains(n) || soap::builtinType(n)) {
            problem(QStringLiteral("tipo declarado duas vezes: %1").arg(n));
            return nullptr;
        }
        // A deque keeps its elements in place as it grows at the end, which keeps the pointers in
        // byName_, and later those in items, bases and members, valid.
        TypeInfo& t = types_.emplace_back();
        t.kind = kind;
        t.value = value;
        t.unit = str(unit_.name);
        t.name = n;
        byName_.insert(n, &t);
        return &t;
    };
    for (const ClassDef& c : unit_.classes)
        declare(c.name, TypeKind::Class, ValueKind::Object);
    for (const ArrayDef& a : unit_.arrays)
        declare(a.name, TypeKind::Array, ValueKind::Array);
    for (const EnumDef& e : unit_.enums)
        if (TypeInfo* t = declare(e.name, TypeKind::Enumeration, ValueKind::Enumeration))
            for (const char* v : e.values)
                t->values << str(v);
    // A simple type takes over the value kind of the type it names, and stays Text if that is
    // unknown. It can name a built-in, a class, an array, an enumeration or a simple type listed
    // before it, since later ones are not yet in byName_.
    for (const SimpleTypeDef& s : unit_.simpleTypes)
        if (TypeInfo* t = declare(s.name, TypeKind::SimpleType, ValueKind::Text))
            if ((t->item = resolve(s.type, t->name)))
                t->value = t->item->value;

    // The kind test matters when an array's name was already taken by another sort of type:
    // byName_ then yields that other type, which must not receive an item.
    for (const ArrayDef& a : unit_.arrays)
        if (TypeInfo* t = byName_.value(str(a.name)); t && t->kind == TypeKind::Array)
            t->item = resolve(a.item, t->name);
    for (const ClassDef& c : unit_.classes)
        if (TypeInfo* t = byName_.value(str(c.name)); t && t->kind == TypeKind::Class)
            resolveClass(*t, c, 0);
}

// Resolves the base first, whatever the listing order, then puts the inherited members ahead of
// the class's own. The public loop starts at depth 0, and each step up the chain of bases adds
// one.
void UnitCatalog::resolveClass(TypeInfo& cls, const ClassDef& def, int depth)
{
    // A class already filled as somebody's base must not get its members twice. One with no
    // members, no base and no header mark passes again, with nothing to add. The depth limit ends
    // the recursion when bases form a cycle.
    if (!cls.members.empty() || cls.header || cls.base || depth > 64)
        return;  // already resolved (or a broken chain of bases)
    const QString base = str(def.base);
    if (base == u"TSOAPHeader") {
        cls.header = true;
    } else if (base != u"TRemotable") {
        TypeInfo* parent = byName_.value(base);
        if (!parent || parent->kind != TypeKind::Class) {
            problem(QStringLiteral("base desconhecida \"%1\" da classe %2").arg(base, cls.name));
        } else {
            for (const ClassDef& other : unit_.classes)
                if (str(other.name) == base)
                    resolveClass(*parent, other, depth + 1);
            cls.base = parent;
            cls.header = parent->header;
            cls.members = parent->members;
        }
    }
    for (const MemberDef& m : def.members) {
        const TypeInfo* t = resolve(m.type, cls.name + u'.' + str(m.name));
        // Skipping an unknown type keeps a rule the checks rely on: the type pointer of a stored
        // member is never null.
        if (!t)
            continue;
        if (cls.member(str(m.name)))
            problem(QStringLiteral("membro repetido %1.%2").arg(cls.name, str(m.name)));
        cls.members.push_back({str(m.name), t, m.flags});
    }
}

void UnitCatalog::declareInterfaces()
{
    for (const InterfaceDef& def : unit_.interfaces) {
        soap::InterfaceInfo& i = interfaces_.emplace_back();
        i.unit = str(unit_.name);
        i.name = str(def.name);
        i.guid = str(def.guid);
        for (const OperationDef& op : def.operations) {
            soap::Operation& o = i.operations.emplace_back();
            o.name = str(op.name);
            // The new operation is already in the list, so looking up its name must lead back to
            // this very object; another address means the name was taken.
            if (i.operation(o.name) != &o)
                problem(QStringLiteral("operação repetida %1.%2").arg(i.name, o.name));
            // Unlike class members, a parameter with an unknown type is kept, with a null type, so
            // that the parameter list keeps its length and order.
            for (const ParamDef& p : op.params)
                o.params.push_back({str(p.name), resolve(p.type, i.name + u'.' + o.name), soap::ParamMode(int(p.mode))});
            if (op.result)
                o.result = resolve(op.result, i.name + u'.' + o.name);
        }
    }
}

// Flags are compared as whole combinations, not bit by bit: Unqualified alone passes on a
// parameter but not on a member, and a method entry may not have 0. Inherited members are copies,
// so a bad one is reported again for each derived class.
void UnitCatalog::checkFlags()
{
    using namespace soap::flags;
    for (const TypeInfo& t : types_)
        for (const MemberInfo& m : t.members)
            if (!allowed(m.flags, {0, Optional, Nillable, Optional | Nillable, Optional | Unqualified,
                                   Optional | Unbounded | Nillable | Unqualified, Reference}))
                problem(QStringLiteral("marcas inválidas (%1) no membro %2.%3").arg(m.flags).arg(t.name, m.name));
    for (const MethodInfoDef& m : unit_.methods)
        if (!allowed(m.flags, {Optional | Nillable, Optional | Unqualified}))
            problem(QStringLiteral("marcas inválidas (%1) no método %2").arg(m.flags).arg(str(m.operation)));
    for (const ParamInfoDef& p : unit_.params)
        if (!allowed(p.flags, {0, Nillable, Unqualified}))
            problem(QStringLiteral("marcas inválidas (%1) no parâmetro %2.%3").arg(p.flags).arg(str(p.operation), str(p.param)));
}

void UnitCatalog::checkEntries()
{
    for (const MethodInfoDef& m : unit_.methods) {
        const soap::InterfaceInfo* i = interface(str(m.interface));
        if (!i || !i->operation(str(m.operation)))
            problem(QStringLiteral("entrada de método sem operação: %1.%2").arg(str(m.interface), str(m.operation)));
    }
    for (const ParamInfoDef& p : unit_.params) {
        const soap::InterfaceInfo* i = interface(str(p.interface));
        const soap::Operation* op = i ? i->operation(str(p.operation)) : nullptr;
        const MethodInfoDef* method = nullptr;
        for (const MethodInfoDef& m : unit_.methods)
            if (str(m.interface) == str(p.interface) && str(m.operation) == str(p.operation))
                method = &m;
        // A parameter entry may describe the operation's return value as well, under the
        // returnName of its method entry.
        bool known = method && str(method->returnName) == str(p.param);
        if (op)
            for (const soap::OperationParam& param : op->params)
                known = known || param.name == str(p.param);
        // The method entry is required because registerWith registers parameter entries only
        // beneath a matching one.
        if (!op || !method || !known)
            problem(QStringLiteral("entrada de parâmetro sem parâmetro: %1.%2.%3").arg(str(p.interface), str(p.operation), str(p.param)));
    }
    for (const HeaderDef& h : unit_.headers) {
        const TypeInfo* t = type(str(h.headerClass));
        if (!interface(str(h.interface)) || !t || !t->header)
            problem(QStringLiteral("cabeçalho inválido %1 em %2").arg(str(h.headerClass), str(h.interface)));
    }
}

// Walks the registrations in their listed order, keeping the types seen so far and the class
// registered last. An entry that fails a check is mostly left out of position, so its type can be
// reported once more at the end as unregistered.
void UnitCatalog::checkRegistrations()
{
    QHash<const TypeInfo*, int> position;
    QHash<const TypeInfo*, QString> wireName;
    // Wire names are gathered before the main walk because an item name may refer to an array
    // registered further down. The first registration of a type counts.
    for (const TypeRegDef& r : unit_.registrations)
        if (const TypeInfo* t = type(str(r.type)); t && r.kind != Reg::ItemName && !wireName.contains(t))
            wireName.insert(t, r.external ? str(r.external) : t->name);
    const TypeInfo* lastClass = nullptr;
    int step = 0;
    for (const TypeRegDef& r : unit_.registrations) {
        ++step;
        const TypeInfo* t = resolve(r.type, QStringLiteral("registro %1").arg(step));
        if (!t)
            continue;
        if (r.kind == Reg::ItemName) {
            // Item names must directly follow their class or other item names of it; an array,
            // enumeration or simple type in between resets lastClass.
            if (t != lastClass) {
                problem(QStringLiteral("nome de item de %1.%2 fora do registro da classe").arg(t->name, str(r.property)));
                continue;
            }
            const MemberInfo* m = t->member(str(r.property));
            if (!m || m->type->kind != TypeKind::Array) {
                problem(QStringLiteral("nome de item para %1.%2, que não é uma lista").arg(t->name, str(r.property)));
                continue;
            }
            // The item name is the sequence's XML name without "ArrayOf"; an unbounded member
            // without such a sequence names its items after itself.
            const QString sequence = wireName.value(m->type, m->type->name);
            // "ArrayOf" has 7 letters, so a sequence "ArrayOfPedido" expects "Pedido"; a member
            // Lista whose sequence is called "Pedidos" expects "Lista".
            const QString expected = sequence.startsWith(u"ArrayOf") ? sequence.mid(7) : m->name;
            if (str(r.external) != expected)
                problem(QStringLiteral("nome de item \"%1\" de %2.%3 deveria ser \"%4\"")
                            .arg(str(r.external), t->name, m->name, expected));
            continue;
        }
        // Types made by declareTypes carry the unit's name, so an empty one marks a built-in.
        if (t->unit.isEmpty()) {
            problem(QStringLiteral("registro de um tipo básico: %1").arg(t->name));
            continue;
        }
        if (position.contains(t)) {
            problem(QStringLiteral("tipo registrado duas vezes: %1").arg(t->name));
            continue;
        }
        const bool isClass = t->kind == TypeKind::Class;
        if (isClass != (r.kind == Reg::Class)) {
            problem(QStringLiteral("%1 registrado como %2").arg(t->name, isClass ? QStringLiteral("tipo") : QStringLiteral("classe")));
            continue;
        }
        if (t->base && !position.contains(t->base))
            problem(QStringLiteral("classe %1 registrada antes da sua base %2").arg(t->name, t->base->name));
        position.insert(t, step);
        lastClass = isClass ? t : nullptr;
    }
    // A numbered array type comes before its plain twin of the same namespace.
    const auto sameNs = [](Ns a, Ns b) { return a.root == b.root && str(a.path) == str(b.path); };
    // If "ArrayOfX1" has the external name "ArrayOfX" and a plain "ArrayOfX" exists in the same
    // namespace, "ArrayOfX1" must be listed first. Both loops run over one contiguous span, so
    // comparing addresses compares positions.
    for (const TypeRegDef& numbered : unit_.registrations)
        if (numbered.kind == Reg::Info && numbered.external)
            for (const TypeRegDef& plain : unit_.registrations)
                if (plain.kind == Reg::Info && !plain.external && str(plain.type) == str(numbered.external) &&
                    sameNs(plain.ns, numbered.ns) && &plain < &numbered)
                    problem(QStringLiteral("lista %1 registrada antes de %2").arg(str(plain.type), str(numbered.type)));
    for (const TypeInfo& t : types_)
        if (!position.contains(&t))
            problem(QStringLiteral("tipo não registrado: %1").arg(t.name));
}

// Compares classes with certain name prefixes against a fixed member list, where count, order,
// names, types and flags must all agree. Derived classes are passed over, as their list would
// begin with inherited members.
void UnitCatalog::checkFamilies()
{
    using namespace soap::flags;
    struct Expected {
        const char* name;
        const char* type;  // nullptr: the payload, whose type varies; "array": any array
        unsigned flags;
    };
    static const Expected wrapper[] = {{"CodigoMensagem", "int32", Optional},
                                       {"DataRetorno", "text", Optional | Nillable},
                                       {"Mensagem", "text", Optional | Nillable},
                                       {"Objeto", nullptr, 0},
                                       {"Status", "Boolean", Optional}};
    static const Expected page[] = {{"Itens", "array", Optional | Nillable}, {"NumeroTotalDeRegistro", "int32", Optional}};
    for (const TypeInfo& t : types_) {
        if (t.kind != TypeKind::Class || t.base)
            continue;
        std::span<const Expected> shape;
        if (t.name.startsWith(u"RetornoOf"))
            shape = wrapper;
        else if (t.name.startsWith(u"PaginacaoOf"))
            shape = page;
        else
            continue;
        bool sound = t.members.size() == shape.size();
        for (std::size_t i = 0; sound && i < shape.size(); ++i) {
            const MemberInfo& m = t.members[i];
            unsigned expectedFlags = shape[i].flags;
            // The payload's flags depend on its type: an object, array or text must be optional
            // and nillable, while a payload such as int32 or Boolean must be optional alone.
            if (str(shape[i].name) == u"Objeto")
                expectedFlags = (m.type->holdsObject() || m.type->kind == TypeKind::Array || m.type->value == ValueKind::Text)
                                    ? Optional | Nillable
                                    : Optional;
            const QString type = str(shape[i].type);
            sound = m.name == str(shape[i].name) && m.flags == expectedFlags &&
                    (type.isEmpty() || m.type->name == type || (type == u"array" && m.type->kind == TypeKind::Array));
        }
        if (!sound)
            problem(QStringLiteral("membros de %1 fora da forma da família").arg(t.name));
    }
}

// Feeds the registries in a fixed sequence, each interface before the methods, parameters and
// headers that refer to it. Rows whose interface or type cannot be found are passed over silently,
// having been reported at construction.
void UnitCatalog::registerWith(const ConfiguracaoServicos& settings, soap::InvokableRegistry& invokables,
                               soap::RemotableTypeRegistry& types) const
{
    // declareInterfaces adds exactly one description per table row, so the same index fits both
    // lists.
    for (std::size_t k = 0; k < interfaces_.size(); ++k) {
        const InterfaceDef& def = unit_.interfaces[k];
        const soap::InterfaceInfo& i = interfaces_[k];
        const QString ns = settings.resolve(def.ns);
        invokables.registerInterface(i, ns, str(def.encoding));
        // With nsPrefix, a namespace "N/" and the suffix "Op" give "N/Op"; otherwise the suffix is
        // the whole action.
        invokables.registerDefaultSoapAction(i, (def.action.nsPrefix ? ns : QString()) + str(def.action.suffix));
        if (def.document)
            invokables.registerInvokeOptions(i, soap::InvokeOption::Document);
    }
    for (const MethodInfoDef& m : unit_.methods) {
        const soap::InterfaceInfo* i = interface(str(m.interface));
        if (!i)
            continue;
        invokables.registerMethodInfo(*i, str(m.operation), {}, soap::optionsText({{QStringLiteral("ReturnName"), str(m.returnName)}}), m.flags);
        for (const ParamInfoDef& p : unit_.params)
            if (str(p.interface) == i->name && str(p.operation) == str(m.operation))
                invokables.registerParamInfo(*i, str(p.operation), str(p.param), {},
                                             soap::optionsText({{QStringLiteral("Namespace"), settings.resolve(p.ns)},
                                                                {QStringLiteral("ArrayItemName"), str(p.itemName)}}),
                                             p.flags);
    }
    for (const HeaderDef& h : unit_.headers)
        if (const soap::InterfaceInfo* i = interface(str(h.interface)); i && type(str(h.headerClass)))
            invokables.registerHeaderClass(*i, *type(str(h.headerClass)), str(h.element), settings.resolve(h.ns), h.required,
                                           soap::HeaderMethodType::All);
    for (const TypeRegDef& r : unit_.registrations) {
        const TypeInfo* t = type(str(r.type));
        if (!t || t->unit.isEmpty())
            continue;
        switch (r.kind) {
        case Reg::Class: types.registerXSClass(*t, settings.resolve(r.ns), t->name, str(r.external)); break;
        case Reg::Info: types.registerXSInfo(*t, settings.resolve(r.ns), t->name, str(r.external)); break;
        case Reg::ItemName:
            types.registerExternalPropName(*t, str(r.property), soap::optionsText({{QStringLiteral("ArrayItemName"), str(r.external)}}));
            break;
        }
    }
}

// The list is returned by value, so it is copied before the temporary catalog that owns it is
// destroyed.
QStringList validaUnidade(const UnitDef& unit) { return UnitCatalog(unit).problems(); }

}  // namespace kardo::service_definitions
