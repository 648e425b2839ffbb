// The freight-load unit: its operations and entries, type registrations and enumerations.
#include "platform/core/errors.h"
#include "platform/soap/data_contract.h"
#include "service_definitions/DefinicoesServicos.h"
#include "service_definitions/service_units.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kardo;
using namespace kardo::service_definitions;

namespace {

// Registers the freight-load unit alone into registries of its own, so the exact counts below are
// not mixed with entries of other units. The settings are kept because expected namespaces have to
// be resolved with the same values the registration used.
struct Registries {
    soap::InvokableRegistry invokables;
    soap::RemotableTypeRegistry types;
    ConfiguracaoServicos settings;
    Registries() { Catalogo(WSCargas).registerWith(settings, invokables, types); }
    QString ns(const char* path) const { return settings.resolve(dataContract(path)); }
};

// Built on the first call and then shared by the tests of this file. It is handed out as const, so
// no test can change what a later one counts.
const Registries& cargas()
{
    static const Registries r;
    return r;
}

// The name must be one the unit declares, as the result is dereferenced at once. It returns the
// catalogue's own type description, which is why the tests can compare addresses to prove that a
// lookup found exactly this class.
const soap::TypeInfo& type(const char* name) { return *Catalogo(WSCargas).type(QString::fromLatin1(name)); }

// Works on a copy of all parameter entries and erases those of other operations. The rest stay in
// registration order, which the callers rely on when they compare name lists or take the first
// entry.
std::vector<soap::ParamEntry> paramsOf(const char* operation)
{
    auto entries = cargas().invokables.params();
    std::erase_if(entries, [&](const soap::ParamEntry& e) { return e.operation != QLatin1String(operation); });
    return entries;
}

QStringList namesOf(const std::vector<soap::ParamEntry>& entries)
{
    QStringList names;
    for (const auto& e : entries)
        names << e.param;
    return names;
}

}  // namespace

TEST(FreightLoad, MethodAndParameterEntries)
{
    const soap::InterfaceInfo& icargas = *Catalogo(WSCargas).interface(u"ICargas");
    ASSERT_EQ(icargas.operations.size(), 101u);
    const auto methods = cargas().invokables.methods();
    // Both sizes are asserted before the loop because it reads the two lists by the same index.
    // That also fixes the order: entry i must belong to operation i.
    ASSERT_EQ(methods.size(), 101u);
    for (std::size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(methods[i].operation, icargas.operations[i].name);
        // For the operation AdicionarCarga the expected text is
        // [ReturnName="AdicionarCargaResult"].
        EXPECT_EQ(methods[i].returnOptions, QStringLiteral("[ReturnName=\"%1Result\"]").arg(icargas.operations[i].name));
        EXPECT_EQ(methods[i].flags, soap::flags::Optional | soap::flags::Nillable);
    }

    // 187 entries: return elements, data contracts, texts, sequences, nillable scalars, the enumeration.
    std::map<QString, int> split;
    // An entry carries only a name, so its kind is found by looking that name up among the
    // parameters of its operation. A name that matches none of them is counted as the return
    // element.
    for (const soap::ParamEntry& e : cargas().invokables.params()) {
        const soap::Operation& op = *icargas.operation(e.operation);
        const soap::OperationParam* param = nullptr;
        for (const auto& p : op.params) {
            if (p.name == e.param)
                param = &p;
        }
        // The order of the tests matters: the value kind is consulted only once class, sequence
        // and enumeration are ruled out, and whatever is not text then counts as a scalar. The
        // null check must stay first, since the later branches read through param.
        const QString kind = !param                                          ? QStringLiteral("return")
                             : param->type->kind == soap::TypeKind::Class       ? QStringLiteral("class")
                             : param->type->kind == soap::TypeKind::Array       ? QStringLiteral("sequence")
                             : param->type->kind == soap::TypeKind::Enumeration ? QStringLiteral("enumeration")
                             : param->type->value == soap::ValueKind::Text      ? QStringLiteral("text")
                                                                                : QStringLiteral("scalar");
        ++split[kind];
        if (!param) {
            EXPECT_EQ(e.options, QStringLiteral("[Namespace=\"%1\"]").arg(cargas().ns("VEV.WebService")));
        }
    }
    // The split adds up to 101 + 42 + 33 + 7 + 3 + 1 = 187, with one return entry for each of the
    // 101 operations. Comparing whole maps also fails on an unexpected kind, which separate checks
    // per kind would miss.
    EXPECT_EQ(split, (std::map<QString, int>{{"return", 101}, {"class", 42}, {"text", 33}, {"sequence", 7}, {"scalar", 3}, {"enumeration", 1}}));
}

TEST(FreightLoad, FlagCasesOfTheParameterEntries)
{
    // Each list gives the parameters that have an entry, in order, followed by the return element.
    // An operation listed with its Result alone therefore has no parameter entry.
    const struct {
        const char* operation;
        QStringList entries;
    } cases[] = {
        {"AtualizarFaixaTemperatura", {"codigoIntegracao", "descricao", "faixaInicial", "faixaFinal", "AtualizarFaixaTemperaturaResult"}},
        {"CriarFaixaTemperatura", {"codigoIntegracao", "descricao", "CriarFaixaTemperaturaResult"}},
        {"BuscarCargasPorTransportador", {"BuscarCargasPorTransportadorResult"}},
        {"BuscarCargasAgrupadasAguardandoIntegracao", {"BuscarCargasAgrupadasAguardandoIntegracaoResult"}},
        {"BuscarCargasCanceladasPorTransportador", {"BuscarCargasCanceladasPorTransportadorResult"}},
        {"BuscarCargaPedidoDestinado", {"BuscarCargaPedidoDestinadoResult"}},
        {"InformarSeparacaoMercadoria", {"InformarSeparacaoMercadoriaResult"}},
        {"BuscarCargasPorTransportadorV2", {"naoRetornarCargasComplementares", "BuscarCargasPorTransportadorV2Result"}},
        {"AverbarCarga", {"numeroBooking", "numeroOrgemServico", "forma", "AverbarCargaResult"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(paramsOf(c.operation)), c.entries) << c.operation;
    // The flags must equal Nillable exactly, so an added Optional fails too. The return entry is
    // among the five checked here, although the method entry of the same operation carries both
    // flags.
    for (const soap::ParamEntry& e : paramsOf("AtualizarFaixaTemperatura"))
        EXPECT_EQ(e.flags, soap::flags::Nillable) << e.param.toStdString();

    int withoutFlags = 0;
    // Scans the entries of every operation, not just AverbarCarga, so the final count of 1 proves
    // that the enumeration parameter is the sole entry without flags.
    for (const soap::ParamEntry& e : cargas().invokables.params()) {
        if (e.flags != 0)
            continue;
        ++withoutFlags;
        EXPECT_EQ(e.param, QStringLiteral("forma"));
        EXPECT_EQ(e.options, QStringLiteral("[Namespace=\"%1\"]").arg(cargas().ns("Dominio.Enumeradores")));
    }
    EXPECT_EQ(withoutFlags, 1);

    const QString arrays = cargas().settings.resolve(serializationArrays);
    // The first entry of these operations is a sequence of integers, which needs the shared array
    // namespace and the element name of its items. Taking front() requires that the operation has
    // at least one entry.
    for (const char* op : {"AgruparCargas", "ConfirmarIntegracaoCargasAgrupadas", "ConfirmarConsultaAlteracoesPedidosFinalizadas"})
        EXPECT_EQ(paramsOf(op).front().options, QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"int\"]").arg(arrays)) << op;
    EXPECT_EQ(paramsOf("ConfirmarFrete").front().options, QStringLiteral("[Namespace=\"%1\"]").arg(cargas().ns("Dominio.ObjetosDeValor.WebService.Carga")));
    EXPECT_EQ(paramsOf("BuscarDocumentacao").front().options, QStringLiteral("[Namespace=\"%1\"]").arg(cargas().ns("Dominio.ObjetosDeValor.Embarcador.Documentos")));
    EXPECT_EQ(cargas().invokables.soapAction(u"ICargas", u"AdicionarCarga"), cargas().settings.namespacePadrao + QStringLiteral("ICargas/AdicionarCarga"));
    EXPECT_TRUE(cargas().invokables.isDocumentStyle(u"ICargas"));
}

TEST(FreightLoad, TypeRegistrationCountsAndOrder)
{
    int classes = 0, arrays = 0, enums = 0, itemNames = 0;
    // Collects the types already passed, so that a base can be shown to be registered before the
    // class built on it. Moving a derived class ahead of its base in the registrations fails here,
    // even when the counts stay right.
    QSet<const soap::TypeInfo*> seen;
    for (const soap::TypeEntry& e : cargas().types.entries()) {
        if (e.builtin())
            continue;
        classes += e.isClass;
        arrays += e.type->kind == soap::TypeKind::Array;
        enums += e.type->kind == soap::TypeKind::Enumeration;
        // A type can carry several item names, so this adds up members rather than types. The
        // total of 117 is the same number DataContractCatalogue reaches by counting sequence
        // members.
        itemNames += int(e.externalPropNames.size());
        if (e.type->base) {
            EXPECT_TRUE(seen.contains(e.type->base)) << e.type->name.toStdString();
        }
        seen.insert(e.type);
    }
    EXPECT_EQ(classes, 468);
    EXPECT_EQ(arrays, 89);
    EXPECT_EQ(enums, 91);
    EXPECT_EQ(itemNames, 117);
    EXPECT_EQ(cargas().types.externalPropName(type("Carga2"), u"Motoristas"), QStringLiteral("[ArrayItemName=\"Motorista\"]"));
    EXPECT_EQ(cargas().types.externalPropName(type("Cliente"), u"Cidades"), QStringLiteral("[ArrayItemName=\"anyType\"]"));
}

TEST(FreightLoad, NamesInSeveralNamespacesAndEnumerationsApart)
{
    const auto& t = cargas().types;
    // Several classes share one XML name and differ only by namespace, so a lookup needs both. For
    // example, Pedido gives Pedido7 under the Carga namespace but Pedido6 under Carga.Resumo.
    const struct {
        const char* ns;
        const char* xml;
        const char* cls;
    } cases[] = {
        {"Dominio.ObjetosDeValor.WebService.Carga", "Pedido", "Pedido7"},
        {"Dominio.ObjetosDeValor.WebService.Carga.Resumo", "Pedido", "Pedido6"},
        {"Dominio.ObjetosDeValor.WebService.Rest.Unilever", "Pedido", "Pedido5"},
        {"Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira", "Pedido", "Pedido8"},
        {"Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo", "Veiculo4"},
        {"Dominio.ObjetosDeValor.WebService.Rest", "Veiculo", "Veiculo3"},
        {"Dominio.ObjetosDeValor.Embarcador.CTe", "UnidadeMedida", "UnidadeMedida3"},
        {"VEV.WebService", "RetornoOfboolean", "RetornoOfboolean2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.findClass(cargas().ns(c.ns), QString::fromLatin1(c.xml)), &type(c.cls)) << c.ns << " " << c.xml;
    // This is the opposite direction: from the numbered class back to the XML name, which carries
    // no number.
    EXPECT_EQ(t.xmlTypeOf(type("Pedido3"))->name, QStringLiteral("Pedido"));
    // "UnidadeMedida" of the enumerations' namespace is the enumeration, never a class.
    EXPECT_EQ(t.findClass(cargas().ns("Dominio.Enumeradores"), u"UnidadeMedida"), nullptr);
    // The same namespace and name that findClass refuses do resolve through findType, which also
    // covers enumerations and arrays.
    EXPECT_EQ(t.findType(cargas().ns("Dominio.Enumeradores"), u"UnidadeMedida"), &type("UnidadeMedida2"));
    EXPECT_EQ(t.findType(cargas().ns("Dominio.ObjetosDeValor.WebService.Carga"), u"ArrayOfProtocolos"), &type("ArrayOfProtocolos2"));
    EXPECT_EQ(t.xmlTypeOf(type("ArrayOfstring"))->ns, cargas().settings.resolve(serializationArrays));
}

TEST(FreightLoad, EnumerationsTravelAsTheirNames)
{
    // Count and last value together catch a value that is missing, added or misplaced at the end.
    // Positions matter because an enumeration member reads back as an index.
    const struct {
        const char* name;
        qsizetype count;
        const char* last;
    } cases[] = {
        {"TipoIntegracao", 117, "Deca"},
        {"TipoEmbarcacao", 56, "Psv"},
        {"TipoContaBanco", 4, "Salario"},
        {"ParametroRateioFormula", 12, "Volume"},
        {"UnidadeMedida2", 7, "M3_ST"},
        {"DiaSemana", 7, "Sabado"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(type(c.name).values.size(), c.count) << c.name;
        EXPECT_EQ(type(c.name).values.last(), QString::fromLatin1(c.last)) << c.name;
    }
    // The literal is split after \xa7 because a hex escape takes in every hex digit that follows,
    // and the letter a is one. Joined together, the escape would no longer stand for a single
    // byte.
    EXPECT_EQ(type("TipoContaBanco").values.at(2).toUtf8(), QByteArray("Poupan\xc3\xa7" "a"));
    EXPECT_EQ(type("TipoEmbarcacao").values.at(50).toUtf8(), QByteArray("Lan\xc3\xa7" "amentoDeLinhas"));

    const auto banco = soap::createObject(type("DadosBancarios2"));
    banco->setValue(u"TipoContaBanco", QString::fromUtf8("Poupança"));
    // The member is written by name and read as a position: the accented name is values[2], so
    // toInt gives 2. The spelling without the cedilla is not in the list and is refused instead of
    // being matched loosely.
    EXPECT_EQ(banco->value(u"TipoContaBanco").toInt(), 2);
    EXPECT_THROW(banco->setValue(u"TipoContaBanco", QStringLiteral("Poupanca")), Error);
}

TEST(FreightLoad, DataContractCatalogue)
{
    EXPECT_EQ(type("CargaIntegracao2").members.size(), 269u);
    EXPECT_EQ(type("CargaIntegracao").members.size(), 269u);
    int sequenceMembers = 0, classesWithSequences = 0, wrappers = 0, pages = 0;
    for (const soap::TypeEntry& e : cargas().types.entries()) {
        const soap::TypeInfo& t = *e.type;
        // Classes with a base are left out, so the four totals below cover only those that stand
        // on their own.
        if (!e.isClass || t.base)
            continue;
        int own = 0;
        for (const soap::MemberInfo& m : t.members)
            own += m.type->kind == soap::TypeKind::Array;
        sequenceMembers += own;
        // Adds one per class, however many sequences it holds. That is how 117 sequence members
        // can be spread over 67 classes.
        classesWithSequences += own > 0;
        wrappers += t.name.startsWith(u"RetornoOf");
        pages += t.name.startsWith(u"PaginacaoOf");
    }
    EXPECT_EQ(sequenceMembers, 117);
    EXPECT_EQ(classesWithSequences, 67);
    EXPECT_EQ(wrappers, 29);
    EXPECT_EQ(pages, 9);

    const soap::TypeInfo& wrapper = type("RetornoOfArrayOfCargaIntegracaoVQbIXuKl2");
    ASSERT_EQ(wrapper.members.size(), 5u);
    EXPECT_EQ(wrapper.members[3].name, QStringLiteral("Objeto"));
    EXPECT_EQ(wrapper.members[3].type, &type("ArrayOfCargaIntegracao"));
    EXPECT_EQ(wrapper.members[3].flags, soap::flags::Optional | soap::flags::Nillable);
    const soap::TypeInfo& page = type("PaginacaoOfint2");
    ASSERT_EQ(page.members.size(), 2u);
    EXPECT_EQ(page.members[0].type->item->name, QStringLiteral("int32"));
    EXPECT_EQ(type("Veiculo4").member(u"PossuiTagValePedagio")->flags, soap::flags::Optional | soap::flags::Nillable);
}

TEST(FreightLoad, NestedContractsFreeTheirTree)
{
    std::vector<QString> freed;
    // The observer is global and its lambda refers to the local vector, so it has to be removed
    // before that vector goes out of scope.
    soap::setFreeObserver([&](const QString& name, const void*) { freed.push_back(name); });
    {
        auto wrapper = soap::createObject(type("RetornoOfArrayOfCargaIntegracaoVQbIXuKl2"));
        soap::RemotableArray cargasIntegracao;
        cargasIntegracao.push_back(soap::createObject(type("CargaIntegracao2")));
        cargasIntegracao.push_back(soap::createObject(type("CargaIntegracao")));
        // Moving the array in makes the wrapper the owner of both contracts, so they are freed
        // with it and not by the local array.
        wrapper->setObjects(u"Objeto", std::move(cargasIntegracao));
        auto veiculo = soap::createObject(type("Veiculo4"));
        soap::RemotableArray reboques;
        reboques.push_back(soap::createObject(type("Veiculo4")));
        veiculo->setObjects(u"Reboques", std::move(reboques));
        freed.clear();
        veiculo.reset();
        // Parent and child have the same class here, so the list proves that exactly two objects
        // were freed but not in which order. The order is checked by the wrapper below.
        EXPECT_EQ(freed, (std::vector<QString>{"Veiculo4", "Veiculo4"}));
        // Cleared again so that the last check sees only what the end of the scope frees. By then
        // veiculo is empty and only the wrapper still owns objects.
        freed.clear();
    }
    soap::setFreeObserver({});
    // The items go first, in array order, and the object that owns them is reported last.
    EXPECT_EQ(freed, (std::vector<QString>{"CargaIntegracao2", "CargaIntegracao", "RetornoOfArrayOfCargaIntegracaoVQbIXuKl2"}));
}
