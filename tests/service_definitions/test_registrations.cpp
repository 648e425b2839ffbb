// What the units' initialisations leave in the registries.
#include "service_definitions/DefinicoesServicos.h"
#include "service_definitions/service_units.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kardo;
using namespace kardo::service_definitions;

namespace {

// Runs the registration of all units with default settings, so lookups here face the names of
// every unit at once. Expected addresses are read from the same settings object instead of being
// written out.
struct Registries {
    soap::InvokableRegistry invokables;
    soap::RemotableTypeRegistry types;
    ConfiguracaoServicos settings;
    Registries() { RegistraDefinicoesServicos(settings, invokables, types); }
};

// The full registration runs once, on first use, and the tests share the read-only result.
const Registries& registered()
{
    static const Registries r;
    return r;
}

// Copies the entries of one unit and keeps their registration order, which the route monitoring
// test checks at both ends.
std::vector<soap::TypeEntry> entriesOf(const char* unit)
{
    std::vector<soap::TypeEntry> out;
    for (const soap::TypeEntry& e : registered().types.entries())
        if (e.type->unit == QLatin1String(unit))
            out.push_back(e);
    return out;
}

// An unknown name throws with that name in the message, so a misspelt class fails clearly and not
// through a null pointer. The returned reference is the catalogue's own description and can be
// compared by address with the result of a lookup.
const soap::TypeInfo& typeOf(const UnitDef& unit, const char* name)
{
    const soap::TypeInfo* t = Catalogo(unit).type(QString::fromLatin1(name));
    if (!t)
        throw std::logic_error(name);
    return *t;
}

}  // namespace

TEST(ServiceRegistrations, InterfacesHaveTheirOperationCounts)
{
    // The rows stand in registration order and are compared by index, so moving a unit within the
    // registration fails here even if nothing is lost. A new interface needs its row at the
    // matching place.
    const struct {
        const char* interface;
        std::size_t operations;
    } expected[] = {
        {"ICargas", 101},
        {"INFe", 34},
        {"ICTe", 42},
        {"IMDFe", 11},
        {"SiviraFullWebServiceSoap", 27}, {"SiviraFullWebServiceHttpGet", 11}, {"SiviraFullWebServiceHttpPost", 11},
        {"LeitorCarnesWS", 1},            {"ISDMCep", 9},                     {"ISDM", 9},
        {"InvoiceCareServicesSoap", 2},   {"VisiLog_Rotas_PRO_WSSoap", 3},    {"WSTransacional", 1},
        {"ATMWebSvrPortType", 7},         {"WsCopiaSoap", 2},
    };
    const auto interfaces = registered().invokables.interfaces();
    // Asserted first, because the loop uses the index of the registered list to read the expected
    // one.
    ASSERT_EQ(interfaces.size(), std::size(expected));
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        EXPECT_EQ(interfaces[i].interface->name, QLatin1String(expected[i].interface));
        EXPECT_EQ(interfaces[i].interface->operations.size(), expected[i].operations) << expected[i].interface;
    }
    const soap::Operation* averbaATM = Catalogo(U_AverbacaoSeguroATM).interface(u"ATMWebSvrPortType")->operation(u"averbaATM");
    ASSERT_TRUE(averbaATM);
    EXPECT_EQ(averbaATM->params.size(), 49u);
    const soap::Operation* getRecords = Catalogo(WS_MDE).interface(u"ISDM")->operation(u"AS_GetRecords");
    ASSERT_TRUE(getRecords);
    // Positions count from zero, so the fifth parameter travels both ways and the seventh only
    // comes back. Changing the order of the parameters would shift these modes.
    EXPECT_EQ(getRecords->params[4].mode, soap::ParamMode::InOut);
    EXPECT_EQ(getRecords->params[6].mode, soap::ParamMode::Out);
}

TEST(ServiceRegistrations, SoapActionsStylesAndEncodings)
{
    const auto& r = registered().invokables;
    const QString address = registered().settings.enderecoMonitoramentoRotas;
    const QString placeholderNs = registered().settings.namespacePadrao;
    // The four cases show how differently an action is formed: a fixed urn with the operation
    // after a hash, an address with a slash, a namespace with the operation attached directly, and
    // a urn that contains unit and interface name.
    EXPECT_EQ(r.soapAction(u"ATMWebSvrPortType", u"averbaCTe"), QStringLiteral("urn:ATMWebSvr#averbaCTe"));
    EXPECT_EQ(r.soapAction(u"SiviraFullWebServiceSoap", u"Autenticar"), address + QStringLiteral("/Autenticar"));
    EXPECT_EQ(r.soapAction(u"WsCopiaSoap", u"RecuperarCopia"), placeholderNs + QStringLiteral("RecuperarCopia"));
    EXPECT_EQ(r.soapAction(u"ISDMCep", u"ConsultaCep"), QStringLiteral("urn:U_SDM-ISDMCep#ConsultaCep"));
    const QStringList withoutAction{"SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost", "WSTransacional", "LeitorCarnesWS"};
    for (const soap::InterfaceEntry& e : r.interfaces()) {
        if (!withoutAction.contains(e.interface->name))
            continue;
        for (const soap::Operation& op : e.interface->operations) {
            // Qt treats a null and an empty QString as equal, so this accepts either form of a
            // missing action.
            EXPECT_EQ(r.soapAction(e.interface->name, op.name), QString()) << op.name.toStdString();
        }
    }

    for (const soap::InterfaceEntry& e : r.interfaces()) {
        // Lists the interfaces in RPC style; the others must be document style. Style and action
        // are independent: WSTransacional and LeitorCarnesWS have no action and still use document
        // style.
        const bool rpc = QStringList{"SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost", "ISDMCep", "ISDM",
                                     "ATMWebSvrPortType"}
                             .contains(e.interface->name);
        EXPECT_EQ(e.document, !rpc) << e.interface->name.toStdString();
        // The comparison is case-sensitive, so UTF-8 and utf-8 count as different values and each
        // interface must keep its own spelling. WSTransacional is expected to have no encoding at
        // all.
        const QString encoding = e.interface->name == u"ATMWebSvrPortType" ? QStringLiteral("ISO-8859-1")
                                 : e.interface->name == u"WSTransacional"  ? QString()
                                 : e.interface->name == u"LeitorCarnesWS"  ? QStringLiteral("UTF-8")
                                                                           : QStringLiteral("utf-8");
        EXPECT_EQ(e.encoding, encoding) << e.interface->name.toStdString();
    }
}

TEST(ServiceRegistrations, TheFreightPaymentEntriesAndTheCopyHeader)
{
    const auto& r = registered().invokables;
    // The lambda takes its list by value and is generic, so the same filter serves method and
    // parameter entries without touching the registry.
    const auto ofPamCard = [](auto entries) {
        std::erase_if(entries, [](const auto& e) { return e.interface->name != u"WSTransacional"; });
        return entries;
    };
    const auto methods = ofPamCard(r.methods());
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods[0].operation, QStringLiteral("execute"));
    EXPECT_EQ(methods[0].returnOptions, QStringLiteral("[ReturnName=\"return\"]"));
    // The method entry is optional as well as unqualified, while the return entry below is only
    // unqualified. The two sets of flags are kept separately and must not be assumed equal.
    EXPECT_EQ(methods[0].flags, soap::flags::Optional | soap::flags::Unqualified);
    const auto params = ofPamCard(r.params());
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].param, QStringLiteral("arg0"));
    EXPECT_EQ(params[0].options, QString());
    EXPECT_EQ(params[1].param, QStringLiteral("return"));
    // The return value is a sequence, and its items travel under the element name fields.
    EXPECT_EQ(params[1].options, QStringLiteral("[ArrayItemName=\"fields\"]"));
    EXPECT_EQ(params[1].flags, soap::flags::Unqualified);

    const auto headers = r.headers();
    // This counts over all units, so a header added to any other interface fails here as well.
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].interface->name, QStringLiteral("WsCopiaSoap"));
    EXPECT_EQ(headers[0].headerClass->name, QStringLiteral("SoapLogin"));
    EXPECT_FALSE(headers[0].required);
    const auto& types = registered().types;
    // Two classes carry the XML name SoapLogin. The lookup by name gives the numbered one, while
    // the other still writes itself under the shared name, as the next check shows.
    EXPECT_EQ(types.findClass(registered().settings.namespacePadrao, u"SoapLogin"), &typeOf(U_WSIntegracaoCTF, "SoapLogin2"));
    EXPECT_EQ(types.xmlTypeOf(typeOf(U_WSIntegracaoCTF, "SoapLogin"))->name, QStringLiteral("SoapLogin"));
    // The postal-code types lie apart from the interface's namespace.
    EXPECT_EQ(types.xmlTypeOf(typeOf(WS_CEP, "CepStructArray"))->ns, QStringLiteral("urn:ActionWebService"));
}

TEST(ServiceRegistrations, RouteMonitoringTypesInTheirOrder)
{
    const auto entries = entriesOf("WSIntegracaoRavex");
    int classes = 0, arrays = 0;
    QStringList itemNames;
    for (const soap::TypeEntry& e : entries) {
        classes += e.isClass;
        arrays += e.type->kind == soap::TypeKind::Array;
        EXPECT_EQ(e.ns, registered().settings.enderecoMonitoramentoRotas);
        // Each item name becomes one line made of class, member and option, for example
        // programacao.destinatarios [ArrayItemName="DestinatarioProgramacao"]. Comparing the whole
        // list below fixes both its content and its order.
        for (const auto& [prop, external] : e.externalPropNames)
            itemNames << e.type->name + u'.' + prop + u' ' + external;
    }
    EXPECT_EQ(classes, 35);
    EXPECT_EQ(arrays, 16);
    EXPECT_EQ(itemNames, (QStringList{"sgrRetornaReservasCliente.Table [ArrayItemName=\"Table1\"]",
                                      "programacao.destinatarios [ArrayItemName=\"DestinatarioProgramacao\"]",
                                      "Anomalia.ItensDevolvidos [ArrayItemName=\"ItemAnomalia\"]",
                                      "RoteiroViagem.Coordenadas [ArrayItemName=\"CoordenadaRoteiro\"]",
                                      "ViagemPlanejada.Entregas [ArrayItemName=\"EntregaPlanejada\"]",
                                      "RetornoDevolucao.ItensDevolvidos [ArrayItemName=\"ItemDevolucao\"]"}));
    // 35 classes and 16 arrays make up all 51 entries, so this unit registers no enumeration. The
    // size is asserted before front() and back() are read.
    ASSERT_EQ(entries.size(), 51u);
    EXPECT_EQ(entries.front().type->name, QStringLiteral("sgrRetornaReservasClienteResult2"));
    EXPECT_EQ(entries.back().type->name, QStringLiteral("Produto"));

    const auto& types = registered().types;
    const QString ns = registered().settings.enderecoMonitoramentoRotas;
    const UnitDef& u = WSIntegracaoRavex;
    // Each of these names belongs to a pair of classes, the second with a 2 at the end. Reading
    // the shared XML name gives the class with the 2: Retorno resolves to Retorno2, although both
    // are written as Retorno.
    for (const char* pair : {"Retorno", "StatusVeiculo", "sgrCancelaProgramacaoResult", "sgrRetornaReservasClienteResult"}) {
        const QString name = QString::fromLatin1(pair);
        EXPECT_EQ(types.findClass(ns, name), &typeOf(u, (name + u'2').toLatin1().constData())) << pair;
        EXPECT_EQ(types.xmlTypeOf(typeOf(u, pair))->name, name);
    }
    // Here the pair works the other way round: the class without a number is found, and
    // ReturnDataset2 only shares its XML name. The 2 alone therefore does not tell which class a
    // lookup returns.
    EXPECT_EQ(types.findClass(ns, u"ReturnDataset"), &typeOf(u, "ReturnDataset"));
    EXPECT_EQ(types.xmlTypeOf(typeOf(u, "ReturnDataset2"))->name, QStringLiteral("ReturnDataset"));
    EXPECT_EQ(types.findType(ns, u"ArrayOfAnomalia"), &typeOf(u, "ArrayOfAnomalia2"));
    EXPECT_EQ(types.externalPropName(typeOf(u, "Viagem"), u"Entregas"), QString());
}

TEST(ServiceRegistrations, SettingsNameTheOutsideHosts)
{
    // Stands in for the settings reader: it answers a single key and returns the fallback for any
    // other. The check on namespacePadrao shows that a setting without a value of its own keeps
    // its default.
    const auto settings = LeConfiguracaoServicos([](const QString& key, const QString& fallback) {
        return key == u"ServicosExternos/EnderecoMonitoramentoRotas" ? QStringLiteral("http://rotas.exemplo/ws") : fallback;
    });
    EXPECT_EQ(settings.enderecoMonitoramentoRotas, QStringLiteral("http://rotas.exemplo/ws"));
    EXPECT_EQ(settings.namespacePadrao, ConfiguracaoServicos().namespacePadrao);
    soap::InvokableRegistry invokables;
    soap::RemotableTypeRegistry types;
    RegistraDefinicoesServicos(settings, invokables, types);
    EXPECT_EQ(invokables.soapAction(u"SiviraFullWebServiceSoap", u"GravarLog"), QStringLiteral("http://rotas.exemplo/ws/GravarLog"));
    EXPECT_EQ(settings.resolve(dataContract("Dominio.Enumeradores")),
              QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.Enumeradores"));
    EXPECT_EQ(settings.resolve(serializationArrays), QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"));
}

// The dump of every registration against the reviewed expected text; on a difference the
// actual dump is left beside the test for review.
TEST(ServiceRegistrations, DumpEqualsTheReviewedDump)
{
    const QString actual = DumpRegistros(registered().invokables, registered().types);
    // EXPECTED_REGISTRY must be defined by the build as a string literal, since QStringLiteral
    // accepts nothing else.
    QFile expectedFile(QStringLiteral(EXPECTED_REGISTRY));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << EXPECTED_REGISTRY;
    // The file is opened without the text flag, so line endings are not translated and a changed
    // line ending counts as a difference.
    const QString expected = QString::fromUtf8(expectedFile.readAll());
    if (actual != expected) {
        // The relative path places the dump in the directory the test runs from. It is written
        // only when the texts differ, so a file from an earlier failure stays there after a
        // passing run.
        QFile out(QStringLiteral("registry_dump.actual.txt"));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
    }
    // Comparing inside EXPECT_TRUE keeps the message short, whereas EXPECT_EQ would print both
    // complete dumps on a failure.
    EXPECT_TRUE(actual == expected) << "see registry_dump.actual.txt";
}
