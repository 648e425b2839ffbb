// The invoice, transport-document and manifest units: entries, registrations in their order, and what the shared
// registry answers once the freight-load unit registered the same names first.
#include "platform/core/errors.h"
#include "platform/soap/data_contract.h"
#include "service_definitions/DefinicoesServicos.h"
#include "service_definitions/service_units.h"

#include <gtest/gtest.h>

using namespace kardo;
using namespace kardo::service_definitions;

namespace {

struct Registries {
    soap::InvokableRegistry invokables;
    soap::RemotableTypeRegistry types;
    ConfiguracaoServicos settings;
    // The members are already constructed when the body runs, so one call fills both registries
    // and the settings that the namespace lookups use.
    Registries() { RegistraDefinicoesServicos(settings, invokables, types); }
    // Turns a short data-contract path into the namespace the settings resolve it to, the same
    // form the registries are queried with.
    QString ns(const char* path) const { return settings.resolve(dataContract(path)); }
};

const Registries& all()
{
    // Built on the first call and then shared by the tests of this program that use it. It is
    // const because a change made by one test would show up in the others; a test that needs a
    // different registry builds its own.
    static const Registries r;
    return r;
}

// The name must exist in the unit, as the result is dereferenced without a check. The reference is
// used after the temporary Catalogo is gone and its address is compared with registry lookups, so
// the tests depend on type descriptions that outlive the catalogue and stay at one address.
const soap::TypeInfo& type(const UnitDef& unit, const char* name) { return *Catalogo(unit).type(QString::fromLatin1(name)); }

std::vector<soap::TypeEntry> entriesOf(const UnitDef& unit)
{
    // Works on a copy, so the filtering leaves the shared registry alone. The remaining entries
    // keep their registration order, which the index checks rely on.
    auto entries = all().types.entries();
    std::erase_if(entries, [&](const soap::TypeEntry& e) { return e.type->unit != QLatin1String(unit.name); });
    return entries;
}

QStringList paramNames(const char* interface, const char* operation)
{
    // Names come back in registration order, with the operation's result entry among them, so
    // comparing the lists checks order as well as content.
    QStringList names;
    for (const soap::ParamEntry& e : all().invokables.params()) {
        if (e.interface->name == QLatin1String(interface) && e.operation == QLatin1String(operation))
            names << e.param;
    }
    return names;
}

struct Counts {
    int classes = 0, arrays = 0, enums = 0, itemNames = 0;
};

Counts countsOf(const UnitDef& unit)
{
    Counts c;
    for (const soap::TypeEntry& e : entriesOf(unit)) {
        c.classes += e.isClass;
        c.arrays += e.type->kind == soap::TypeKind::Array;
        c.enums += e.type->kind == soap::TypeKind::Enumeration;
        // Adds up the item names attached to each entry, so one class with three named lists would
        // count three.
        c.itemNames += int(e.externalPropNames.size());
    }
    return c;
}

}  // namespace

TEST(DocumentServices, UnitsInitialiseAfterTheFreightLoadUnitInOrder)
{
    QStringList order;
    for (const soap::InterfaceEntry& e : all().invokables.interfaces())
        order << e.interface->name;
    // Only the first four interfaces are compared; more may follow. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(order.mid(0, 4), (QStringList{"ICargas", "INFe", "ICTe", "IMDFe"}));
}

TEST(DocumentServices, InvoiceServiceEntriesAndRegistrations)
{
    const soap::InterfaceInfo& infe = *Catalogo(WSNFe).interface(u"INFe");
    EXPECT_EQ(infe.operations.size(), 34u);
    // The action is the default namespace followed by interface/operation, here ending in
    // INFe/BuscarCanhoto.
    EXPECT_EQ(all().invokables.soapAction(u"INFe", u"BuscarCanhoto"), all().settings.namespacePadrao + QStringLiteral("INFe/BuscarCanhoto"));
    EXPECT_EQ(paramNames("INFe", "EnviarImagemCanhoto"),
              (QStringList{"latitude", "longitude", "tokenImagem", "dataEntregaNotaCliente", "chaveNFe", "cnpjCpfEmissor",
                           "EnviarImagemCanhotoResult"}));
    EXPECT_EQ(paramNames("INFe", "EnvioNFeColeta"),
              (QStringList{"numeroOS", "numeroContainer", "listaLacres", "listaChaves", "EnvioNFeColetaResult"}));
    // An operation without inputs still has one entry, its result.
    EXPECT_EQ(paramNames("INFe", "BuscarCanhoto"), QStringList{"BuscarCanhotoResult"});
    for (const soap::ParamEntry& e : all().invokables.params()) {
        if (e.interface->name == u"INFe" && e.param == u"imagem") {
            EXPECT_EQ(e.flags, 0u);
        }
    }

    const Counts c = countsOf(WSNFe);
    EXPECT_EQ(c.classes, 174);
    // Arrays and enumerations are counted together, so 80 less the 50 enumerations leaves 30
    // arrays. With the 174 classes that makes the 254 entries asserted below.
    EXPECT_EQ(c.arrays + c.enums, 80);
    EXPECT_EQ(c.enums, 50);
    const auto entries = entriesOf(WSNFe);
    // An assertion rather than an expectation, because the indexing that follows is valid only if
    // the entries are there.
    ASSERT_EQ(entries.size(), 254u);
    // These positions pin the registration order: an entry added or moved ahead of them shifts the
    // indices. Certificado2 has to come immediately before Certificado.
    EXPECT_EQ(entries[0].type->name, QStringLiteral("ArrayOfNotaFiscal"));
    EXPECT_EQ(entries[10].type->name, QStringLiteral("TipoTomador"));
    EXPECT_EQ(entries[37].type->name, QStringLiteral("Certificado2"));
    EXPECT_EQ(entries[38].type->name, QStringLiteral("Certificado"));
    EXPECT_EQ(entries[39].type->name, QStringLiteral("StreamBody"));
    // StreamBody belongs to the streamed-message namespace, not to a data-contract one, so it is
    // resolved without dataContract.
    EXPECT_EQ(entries[39].ns, all().settings.resolve(streamedMessage));
    // Two invoice types share an XML name across namespaces; the element class carries it.
    EXPECT_EQ(all().types.xmlTypeOf(type(WSNFe, "NotaFiscal2"))->name, QStringLiteral("NotaFiscal"));
    EXPECT_EQ(all().types.xmlTypeOf(type(WSNFe, "NotaFiscal2"))->ns, all().ns("Dominio.ObjetosDeValor.Embarcador.NFe"));
}

TEST(DocumentServices, ManifestServiceEntriesAndRegistrations)
{
    EXPECT_EQ(Catalogo(WSMDFe).interface(u"IMDFe")->operations.size(), 11u);
    int methods = 0, params = 0;
    for (const auto& m : all().invokables.methods())
        methods += m.interface->name == u"IMDFe";
    for (const auto& p : all().invokables.params())
        params += p.interface->name == u"IMDFe";
    EXPECT_EQ(methods, 11);
    // The count includes result entries such as the last name in the list below.
    EXPECT_EQ(params, 28);
    EXPECT_EQ(paramNames("IMDFe", "AtualizarSituacaoMDFeAquaviario"),
              (QStringList{"chaveMDFe", "statusMDFe", "protocolo", "mensagemRetornoSefaz", "motivo",
                           "AtualizarSituacaoMDFeAquaviarioResult"}));
    for (const soap::ParamEntry& e : all().invokables.params()) {
        if (e.interface->name == u"IMDFe" && (e.param == u"tipoDocumentoRetorno" || e.param == u"statusMDFe" || e.param == u"arquivo")) {
            // These parameters must carry no marks at all; the operation is printed because the
            // same parameter name can occur in several.
            EXPECT_EQ(e.flags, 0u) << e.operation.toStdString();
        }
    }
    EXPECT_EQ(all().invokables.soapAction(u"IMDFe", u"BuscarMDFePorProtocolo"),
              all().settings.namespacePadrao + QStringLiteral("IMDFe/BuscarMDFePorProtocolo"));

    const Counts c = countsOf(WSMDFe);
    EXPECT_EQ(c.classes, 94);
    EXPECT_EQ(c.arrays + c.enums, 49);
    EXPECT_EQ(c.itemNames, 21);
    const QString pessoas = all().ns("Dominio.ObjetosDeValor.Embarcador.Pessoas");
    // Empresa4 and Empresa2 are distinct types written under one XML name and namespace, while
    // Empresa3 differs in namespace. Going from type to XML name is therefore many-to-one, and a
    // lookup the other way has to choose.
    EXPECT_EQ((all().types.xmlTypeOf(type(WSMDFe, "Empresa4"))), (soap::XmlTypeName{pessoas, QStringLiteral("Empresa")}));
    EXPECT_EQ((all().types.xmlTypeOf(type(WSMDFe, "Empresa2"))), (soap::XmlTypeName{pessoas, QStringLiteral("Empresa")}));
    EXPECT_EQ(all().types.xmlTypeOf(type(WSMDFe, "Empresa3"))->ns, all().ns("Dominio.ObjetosDeValor"));
}

TEST(DocumentServices, TransportDocumentServiceEntriesAndRegistrations)
{
    EXPECT_EQ(Catalogo(WSCTe).interface(u"ICTe")->operations.size(), 42u);
    int methods = 0, params = 0;
    for (const auto& m : all().invokables.methods())
        methods += m.interface->name == u"ICTe";
    for (const auto& p : all().invokables.params())
        params += p.interface->name == u"ICTe";
    EXPECT_EQ(methods, 42);
    EXPECT_EQ(params, 110);
    EXPECT_EQ(all().invokables.soapAction(u"ICTe", u"BuscarCTePorChave"),
              all().settings.namespacePadrao + QStringLiteral("ICTe/BuscarCTePorChave"));
    EXPECT_EQ(paramNames("ICTe", "BuscarCTesTk"), (QStringList{"protocolo", "tipoDocumentoRetorno", "token", "BuscarCTesTkResult"}));
    for (const soap::ParamEntry& e : all().invokables.params()) {
        if (e.interface->name != u"ICTe")
            continue;
        // Two parameter names must have no marks; every other ICTe parameter, results included,
        // must have exactly Nillable. A new parameter without marks has to be added to this
        // condition.
        const bool required = e.param == u"tipoDocumentoRetorno" || e.param == u"arquivo";
        EXPECT_EQ(e.flags, required ? 0u : unsigned(soap::flags::Nillable)) << e.operation.toStdString() << "." << e.param.toStdString();
    }

    const Counts c = countsOf(WSCTe);
    EXPECT_EQ(c.classes, 238);
    // Together with the 238 classes this gives 349 entries for the unit.
    EXPECT_EQ(c.arrays + c.enums, 111);
    EXPECT_EQ(c.itemNames, 53);
}

TEST(DocumentServices, TransportDocumentTypesResolveByNamespace)
{
    // The unit alone: its document classes by namespace, the enumeration apart from the class.
    soap::InvokableRegistry invokables;
    soap::RemotableTypeRegistry types;
    // The settings come from the shared set, so namespaces resolve as they do there, but the
    // registries are fresh and hold no earlier unit that could win a shared name.
    Catalogo(WSCTe).registerWith(all().settings, invokables, types);
    const QString embarcador = all().ns("Dominio.ObjetosDeValor.Embarcador.CTe");
    // Addresses are compared, not names: CTe3 and CTe4 are both CTe in XML and only the namespace
    // tells them apart.
    EXPECT_EQ(types.findClass(embarcador, u"CTe"), &type(WSCTe, "CTe3"));
    EXPECT_EQ(types.findClass(all().ns("Dominio.ObjetosDeValor.WebService.CTe"), u"CTe"), &type(WSCTe, "CTe4"));
    EXPECT_EQ(types.findType(all().ns("Dominio.Enumeradores"), u"UnidadeMedida"), &type(WSCTe, "UnidadeMedida2"));
    // findType returns the enumeration for this name, whereas findClass must skip it and return
    // null. In the other namespace the same name does belong to a class.
    EXPECT_EQ(types.findClass(all().ns("Dominio.Enumeradores"), u"UnidadeMedida"), nullptr);
    EXPECT_EQ(types.findClass(embarcador, u"UnidadeMedida"), &type(WSCTe, "UnidadeMedida3"));
    // In the module's registry the freight-load unit's class of that name came first.
    EXPECT_EQ(all().types.findClass(embarcador, u"CTe")->unit, QStringLiteral("WSCargas"));
}

TEST(DocumentServices, NamesRegisteredAgainResolveToTheFirstUnit)
{
    const struct {
        const char* ns;
        const char* xml;
    } shared[] = {
        {"VEV.WebService", "RetornoOfboolean"},
        {"Dominio.ObjetosDeValor.Embarcador.Pessoas", "Pessoa"},
        {"Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo"},
        {"Dominio.ObjetosDeValor.Embarcador.Carga", "Motorista"},
    };
    for (const auto& s : shared) {
        // More than one unit registers these names, and the first registration wins, so the answer
        // must come from WSCargas. A null result means the name is unknown and is caught before
        // the dereference.
        const soap::TypeInfo* found = all().types.findClass(all().ns(s.ns), QString::fromLatin1(s.xml));
        ASSERT_TRUE(found) << s.xml;
        EXPECT_EQ(found->unit, QStringLiteral("WSCargas")) << s.xml;
    }
    // A name the freight-load unit never registered answers with the invoice unit's class.
    const soap::TypeInfo* token = all().types.findClass(all().ns("Dominio.ObjetosDeValor.Embarcador.NFe"), u"TokenNF");
    ASSERT_TRUE(token);
    EXPECT_EQ(token, &type(WSNFe, "TokenNF2"));
    // Each unit still writes its own copy under the shared name.
    EXPECT_EQ(all().types.xmlTypeOf(type(WSMDFe, "Pessoa2"))->name, QStringLiteral("Pessoa"));
}

TEST(DocumentServices, NestedContractsFreeTheWholeTreeOnce)
{
    std::vector<const void*> freed;
    // The observer holds a reference to the local vector, so it must be removed before the test
    // returns. An ASSERT inside this test would leave early and skip the removal at the end.
    soap::setFreeObserver([&](const QString&, const void* address) { freed.push_back(address); });
    std::vector<const void*> expected;
    {
        auto veiculo = soap::createObject(type(WSMDFe, "Veiculo2"));
        auto reboque = soap::createObject(type(WSMDFe, "Veiculo"));
        auto reboqueDoReboque = soap::createObject(type(WSMDFe, "Veiculo2"));
        // Addresses are noted before the moves empty the pointers. The order is innermost first: a
        // holder is reported only after what it holds.
        expected = {reboqueDoReboque.get(), reboque.get(), veiculo.get()};
        soap::RemotableArray inner;
        // The tree is built from the bottom up, each move handing ownership to the level above,
        // until veiculo alone owns all three objects and frees them at the end of the scope.
        inner.push_back(std::move(reboqueDoReboque));
        reboque->setObjects(u"Reboques", std::move(inner));
        soap::RemotableArray outer;
        outer.push_back(std::move(reboque));
        veiculo->setObjects(u"Reboques", std::move(outer));
    }
    EXPECT_EQ(freed, expected);

    freed.clear();
    {
        auto banco = soap::createObject(type(WSNFe, "DadosBancarios2"));
        auto portador = soap::createObject(type(WSNFe, "Pessoa2"));
        auto bancoDados = soap::createObject(type(WSNFe, "Banco2"));
        // Banco is expected to go before PortadorConta although it is set second, and the holder
        // comes last.
        expected = {bancoDados.get(), portador.get(), banco.get()};
        banco->setObject(u"PortadorConta", std::move(portador));
        banco->setObject(u"Banco", std::move(bancoDados));
        // The holder cannot be placed under its own holder's subtree.
        auto* portadorRaw = static_cast<soap::DataContract*>(banco->object(u"PortadorConta"));
        // portadorRaw stays valid because the released object still owns it. Accepting the call
        // would make the two objects own each other, and neither would ever be freed, so it must
        // throw.
        soap::RemotablePtr self(banco.release());
        EXPECT_THROW(portadorRaw->setObject(u"DadosBancarios", std::move(self)), Error);
        // Ownership goes back to banco. release() empties self, which would otherwise delete the
        // same object a second time.
        banco.reset(static_cast<soap::DataContract*>(self.release()));
    }
    EXPECT_EQ(freed, expected);
    soap::setFreeObserver({});
}
