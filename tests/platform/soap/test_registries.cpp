#include "platform/core/errors.h"
#include "platform/soap/inv_registry.h"
#include "platform/soap/options_text.h"
#include "platform/soap/rem_class_registry.h"

#include <gtest/gtest.h>

using namespace kardo;
using namespace kardo::soap;

namespace {

InterfaceInfo interfaceWith(const char* name, std::initializer_list<const char*> operations)
{
    InterfaceInfo i;
    i.unit = QStringLiteral("U_Teste");
    i.name = QString::fromLatin1(name);
    for (const char* op : operations)
        i.operations.push_back({QString::fromLatin1(op), {}, nullptr});
    return i;
}

TypeInfo classNamed(const char* name, const TypeInfo* base = nullptr)
{
    TypeInfo t;
    t.kind = TypeKind::Class;
    t.value = ValueKind::Object;
    t.unit = QStringLiteral("U_Teste");
    t.name = QString::fromLatin1(name);
    t.base = base;
    return t;
}

}  // namespace

TEST(InvokableRegistry, SoapActionFollowsTheDefaultPattern)
{
    const InterfaceInfo atm = interfaceWith("ATMWebSvrPortType", {"averbaCTe", "listaErros"});
    const InterfaceInfo empty = interfaceWith("WSTransacional", {"execute", "outra"});
    const InterfaceInfo fixed = interfaceWith("Fixa", {"a", "b"});
    const InterfaceInfo none = interfaceWith("SemAcao", {"a"});
    InvokableRegistry r;
    r.registerInterface(atm, QStringLiteral("urn:ATMWebSvr"), QStringLiteral("ISO-8859-1"));
    r.registerDefaultSoapAction(atm, QStringLiteral("urn:ATMWebSvr#%operationName%"));
    r.registerInterface(empty, QStringLiteral("urn:x"), QString());
    r.registerDefaultSoapAction(empty, QString());
    r.registerInterface(fixed, QStringLiteral("urn:y"), QStringLiteral("utf-8"));
    r.registerDefaultSoapAction(fixed, QStringLiteral("urn:acao"));
    r.registerInterface(none, QStringLiteral("urn:z"), QStringLiteral("utf-8"));

    const struct {
        const char* interface;
        const char* operation;
        const char* action;
    } cases[] = {
        {"ATMWebSvrPortType", "averbaCTe", "urn:ATMWebSvr#averbaCTe"},
        {"ATMWebSvrPortType", "listaErros", "urn:ATMWebSvr#listaErros"},
        {"WSTransacional", "execute", ""},
        {"WSTransacional", "outra", ""},
        {"Fixa", "a", "urn:acao"},
        {"Fixa", "b", "urn:acao"},
        {"SemAcao", "a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.soapAction(QString::fromLatin1(c.interface), QString::fromLatin1(c.operation)), QString::fromLatin1(c.action))
            << c.interface << "." << c.operation;
    EXPECT_THROW(r.soapAction(u"ATMWebSvrPortType", u"naoExiste"), Error);
    EXPECT_THROW(r.soapAction(u"NaoRegistrada", u"a"), Error);
}

TEST(InvokableRegistry, DocumentStyleOnlyWhereRegisteredAndKeepsWhatWasSet)
{
    const InterfaceInfo rpc = interfaceWith("SiviraFullWebServiceHttpGet", {"Autenticar"});
    const InterfaceInfo doc = interfaceWith("SiviraFullWebServiceSoap", {"Autenticar"});
    InvokableRegistry r;
    for (const InterfaceInfo* i : {&rpc, &doc}) {
        r.registerInterface(*i, QStringLiteral("http://servico"), QStringLiteral("utf-8"));
        r.registerDefaultSoapAction(*i, i == &doc ? QStringLiteral("http://servico/%operationName%") : QString());
    }
    r.registerInvokeOptions(doc, InvokeOption::Document);
    EXPECT_FALSE(r.isDocumentStyle(u"SiviraFullWebServiceHttpGet"));
    EXPECT_TRUE(r.isDocumentStyle(u"SiviraFullWebServiceSoap"));
    EXPECT_EQ(r.soapAction(u"SiviraFullWebServiceSoap", u"Autenticar"), QStringLiteral("http://servico/Autenticar"));
    const auto entries = r.interfaces();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].ns, QStringLiteral("http://servico"));
    EXPECT_EQ(entries[1].encoding, QStringLiteral("utf-8"));
}

TEST(InvokableRegistry, EntriesNeedARegisteredInterface)
{
    const InterfaceInfo i = interfaceWith("WSTransacional", {"execute"});
    InvokableRegistry r;
    EXPECT_THROW(r.registerDefaultSoapAction(i, QString()), Error);
    EXPECT_THROW(r.registerMethodInfo(i, QStringLiteral("execute"), {}, {}, 9), Error);
}

TEST(RemotableTypeRegistry, ComesWithTheXmlSchemaTypes)
{
    RemotableTypeRegistry r;
    for (const auto& [word, xsd] : {std::pair{"decimal", "decimal"}, {"date-time", "dateTime"}, {"text", "string"}}) {
        const TypeInfo* t = builtinType(QString::fromLatin1(word));
        ASSERT_TRUE(t) << word;
        EXPECT_EQ((r.xmlTypeOf(*t)), (XmlTypeName{xmlSchemaNamespace, QString::fromLatin1(xsd)})) << word;
        for (const TypeEntry& e : r.entries()) {
            if (e.type == t) {
                EXPECT_TRUE(e.scalar) << word;
            }
        }
    }
    EXPECT_EQ(r.findType(QString(xmlSchemaNamespace), u"decimal"), builtinType(u"decimal"));
    EXPECT_EQ(r.dump(), QStringLiteral("\n"));  // the dump holds the units' entries only
}

TEST(RemotableTypeRegistry, LookupAnswersTheClassRegisteredFirstAndWritesTheExternalName)
{
    const TypeInfo retorno2 = classNamed("Retorno2");
    const TypeInfo retorno = classNamed("Retorno", &retorno2);
    const TypeInfo outro = classNamed("Retorno");  // another unit's class of the same XML name
    TypeInfo enumeration = classNamed("Status");
    enumeration.kind = TypeKind::Enumeration;
    enumeration.value = ValueKind::Enumeration;
    const TypeInfo status = classNamed("Status");
    const QString ns = QStringLiteral("urn:servico");

    RemotableTypeRegistry r;
    r.registerXSInfo(enumeration, ns, QStringLiteral("Status"));
    r.registerXSClass(retorno2, ns, QStringLiteral("Retorno2"), QStringLiteral("Retorno"));
    r.registerXSClass(retorno, ns, QStringLiteral("Retorno"), {});
    r.registerXSClass(outro, ns, QStringLiteral("Retorno"), {});
    r.registerXSClass(status, ns, QStringLiteral("Status"), {});

    EXPECT_EQ(r.findClass(ns, u"Retorno"), &retorno2);
    EXPECT_EQ(r.findClass(ns, u"Retorno2"), nullptr);  // the numbered name never travels
    EXPECT_EQ(r.findClass(u"urn:outro", u"Retorno"), nullptr);
    EXPECT_EQ((r.xmlTypeOf(retorno2)), (XmlTypeName{ns, QStringLiteral("Retorno")}));
    EXPECT_EQ((r.xmlTypeOf(retorno)), (XmlTypeName{ns, QStringLiteral("Retorno")}));
    // An enumeration never answers a class lookup, though registered first under that name.
    EXPECT_EQ(r.findClass(ns, u"Status"), &status);
    EXPECT_EQ(r.findType(ns, u"Status"), &enumeration);
}

TEST(RemotableTypeRegistry, ItemNamesAreInheritedByElementClasses)
{
    const TypeInfo base = classNamed("Anomalia2");
    const TypeInfo element = classNamed("Anomalia", &base);
    RemotableTypeRegistry r;
    EXPECT_THROW(r.registerExternalPropName(base, QStringLiteral("Itens"), QStringLiteral("x")), Error);
    r.registerXSClass(base, QStringLiteral("urn:a"), QStringLiteral("Anomalia2"), QStringLiteral("Anomalia"));
    r.registerExternalPropName(base, QStringLiteral("ItensDevolvidos"), optionsText({{QStringLiteral("ArrayItemName"), QStringLiteral("ItemAnomalia")}}));
    r.registerXSClass(element, QStringLiteral("urn:a"), QStringLiteral("Anomalia"), {});
    EXPECT_EQ(r.externalPropName(element, u"ItensDevolvidos"), QStringLiteral("[ArrayItemName=\"ItemAnomalia\"]"));
    EXPECT_EQ(r.externalPropName(element, u"Outro"), QString());
}

TEST(OptionsText, BuildsAndReadsBracketedPairs)
{
    const QString both = optionsText({{QStringLiteral("Namespace"), QStringLiteral("urn:n")}, {QStringLiteral("ArrayItemName"), QStringLiteral("fields")}});
    EXPECT_EQ(both, QStringLiteral("[Namespace=\"urn:n\", ArrayItemName=\"fields\"]"));
    EXPECT_EQ(optionValue(both, u"ArrayItemName"), QStringLiteral("fields"));
    EXPECT_EQ(optionValue(both, u"ReturnName"), QString());
    EXPECT_EQ(optionsText({{QStringLiteral("Namespace"), QString()}}), QString());
}
