// The generic data-contract object over the classes of the units.
#include "platform/core/errors.h"
#include "platform/soap/data_contract.h"
#include "service_definitions/DefinicoesServicos.h"
#include "service_definitions/service_units.h"

#include <gtest/gtest.h>

using namespace kardo;
using namespace kardo::soap;
using namespace kardo::service_definitions;

namespace {

// The name must exist in the unit, since the result is dereferenced without a check.
const TypeInfo& ravex(const char* name) { return *Catalogo(WSIntegracaoRavex).type(QString::fromLatin1(name)); }

// A node that may hold another node: the one shape in which a cycle could be tried.
constexpr MemberDef noMembers[] = {{"Numero", "int32", Opt}, {"Filho", "No", Opt}, {"Nome", "text"}};
constexpr ClassDef noClasses[] = {{"No", "TRemotable", noMembers}};
constexpr TypeRegDef noRegistrations[] = {cls("No", literal("urn:teste"))};
// Filho has the type No itself, so one class is enough to build a chain or attempt a ring. Nome
// carries no flags, while the other two members are optional.
const UnitDef fixtureUnit{.name = "U_Teste", .classes = noClasses, .registrations = noRegistrations};
const TypeInfo& node() { return *Catalogo(fixtureUnit).type(u"No"); }

// Records every object freed while it lives.
struct FreeLog {
    std::vector<const void*> freed;
    QStringList names;
    // The observer keeps a pointer to this log, so the log must stay where it was created. Declare
    // it ahead of the objects under test: locals die in reverse order, and it then still sees them
    // being freed.
    FreeLog()
    {
        setFreeObserver([this](const QString& name, const void* address) {
            freed.push_back(address);
            names << name;
        });
    }
    // Without this, a later free in another test would call into a log that no longer exists.
    ~FreeLog() { setFreeObserver({}); }
};

std::unique_ptr<DataContract> make(const char* name) { return createObject(ravex(name)); }

// Notes the address while the pointer still owns the object, because a moved-from unique_ptr gives
// null. The address serves only for comparison and is not followed once the object is gone.
template <typename T>
T* keep(std::vector<const void*>& order, std::unique_ptr<T>& p)
{
    order.push_back(p.get());
    return p.get();
}

}  // namespace

TEST(DataContract, NewObjectIsUnspecifiedAndZeroed)
{
    const auto viagem = make("Viagem");
    // Required members count as specified from the start, and optional ones only once they have
    // been written.
    for (const MemberInfo& m : ravex("Viagem").members)
        EXPECT_EQ(viagem->isSpecified(m.name), !m.optional()) << m.name.toStdString();
    EXPECT_EQ(viagem->value(u"Identificador"), QVariant(QString()));
    EXPECT_EQ(viagem->value(u"ViagemPrioritaria").toInt(), 0);
    EXPECT_EQ(viagem->value(u"PossuiOrdemEspecial"), QVariant(false));
    EXPECT_EQ(viagem->object(u"EstimativaInicio"), nullptr);
    EXPECT_TRUE(viagem->objects(u"Entregas").empty());
    EXPECT_THROW(viagem->value(u"NaoExiste"), Error);
}

TEST(DataContract, WritingAnOptionalMemberSpecifiesItWhateverTheValue)
{
    const auto viagem = make("Viagem");
    viagem->setValue(u"Identificador", QString());
    EXPECT_TRUE(viagem->isSpecified(u"Identificador"));
    viagem->setObjects(u"Entregas", {});
    EXPECT_TRUE(viagem->isSpecified(u"Entregas"));

    const auto result = make("sgrAdicionarProgramacaoResult");
    // The call returns the object that was there before, which is null on a new object. Writing
    // null still marks the member as specified, so an explicit null stays distinct from a member
    // nobody touched.
    EXPECT_EQ(result->setObject(u"ReturnDataset", nullptr), nullptr);
    EXPECT_TRUE(result->isSpecified(u"ReturnDataset"));

    const auto n = createObject(node());
    // Zero is also what an unwritten number reads as, so the value cannot tell whether it was set.
    // Only isSpecified can.
    n->setValue(u"Numero", 0);
    EXPECT_TRUE(n->isSpecified(u"Numero"));
    EXPECT_FALSE(n->isSpecified(u"Filho"));
}

TEST(DataContract, ValuesAreCheckedAgainstTheMemberType)
{
    const auto item = make("Item");
    const auto entrega = make("Entrega");
    // Sequencia has a different type in each class: Item accepts 0 to 255, while Entrega accepts a
    // signed 16-bit number. The limits are tried on both sides, so 255 and -32768 pass while 256,
    // -1 and 32768 throw.
    item->setValue(u"Sequencia", 255);
    EXPECT_EQ(item->value(u"Sequencia").toInt(), 255);
    EXPECT_THROW(item->setValue(u"Sequencia", 256), Error);
    EXPECT_THROW(item->setValue(u"Sequencia", -1), Error);
    entrega->setValue(u"Sequencia", -32768);
    EXPECT_THROW(entrega->setValue(u"Sequencia", 32768), Error);
    // Nothing is converted between text and number: a number is refused for a text member, and the
    // text 12 for a numeric one.
    EXPECT_THROW(entrega->setValue(u"Codigo", 12), Error);
    EXPECT_THROW(entrega->setValue(u"QtdCaixas", QStringLiteral("12")), Error);
    EXPECT_THROW(entrega->setObject(u"Latitude", make("Item")), Error);
    EXPECT_THROW(entrega->setObject(u"EstimativaInicio", std::make_unique<XSDecimal>(QStringLiteral("1.5"))), Error);
    EXPECT_THROW(XSDecimal(QStringLiteral("1,5")), Error);
    // The decimal keeps its text as given, so the trailing zero of -12.50 survives.
    EXPECT_EQ(XSDecimal(QStringLiteral("-12.50")).text(), QStringLiteral("-12.50"));
}

TEST(DataContract, ReplacingAMemberHandsThePreviousObjectBack)
{
    FreeLog log;
    const auto entrega = make("Entrega");
    auto first = std::make_unique<XSDecimal>(QStringLiteral("1.0"));
    const XSDecimal* firstRaw = first.get();
    entrega->setObject(u"Peso", std::move(first));
    // The returned pointer takes over the old object. A caller that ignores the result frees it on
    // the spot, so keeping it here is what leaves the log empty.
    RemotablePtr previous = entrega->setObject(u"Peso", std::make_unique<XSDecimal>(QStringLiteral("2.0")));
    EXPECT_EQ(previous.get(), firstRaw);
    EXPECT_EQ(previous->owner(), nullptr);
    EXPECT_TRUE(log.freed.empty());

    const auto viagem = make("Viagem");
    RemotableArray entregas;
    entregas.push_back(make("Entrega"));
    entregas.push_back(make("Entrega"));
    viagem->setObjects(u"Entregas", std::move(entregas));
    // Writing an empty array hands back both deliveries, released from their owner but still
    // alive.
    RemotableArray old = viagem->setObjects(u"Entregas", {});
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0]->owner(), nullptr);
    EXPECT_TRUE(log.freed.empty());
}

TEST(DataContract, AnInstanceHasOneOwnerAndNoCycle)
{
    auto a = createObject(node());
    auto b = createObject(node());
    DataContract* bRaw = b.get();
    a->setObject(u"Filho", std::move(b));
    EXPECT_EQ(bRaw->owner(), a.get());

    // Ownership moves to a RemotablePtr first, because passing a pointer of another type would
    // create a temporary. A refused call would then destroy that temporary together with the
    // object, and the checks on self could not hold.
    RemotablePtr self(a.release());
    auto* aRaw = static_cast<DataContract*>(self.get());
    EXPECT_THROW(aRaw->setObject(u"Filho", std::move(self)), Error);  // itself
    ASSERT_TRUE(self);                                                 // refused: still the caller's
    // Node a already holds b, so putting a under b would close the ring a, b, a, in which neither
    // would ever be freed.
    EXPECT_THROW(bRaw->setObject(u"Filho", std::move(self)), Error);  // its own owner
    ASSERT_TRUE(self);
    EXPECT_EQ(aRaw->object(u"Filho"), bRaw);
}

TEST(DataContract, FreeingFreesArraysThenObjectMembersInMemberOrder)
{
    std::vector<const void*> expected;
    FreeLog log;
    {
        auto viagem = make("Viagem");
        auto item = make("Item");
        auto nota = make("NotaFiscal");
        auto e1 = make("Entrega");
        auto e2 = make("Entrega");
        auto latitude = std::make_unique<XSDecimal>(QStringLiteral("-23.5"));
        auto inicioE1 = std::make_unique<XSDateTime>(QDateTime::currentDateTimeUtc());
        auto peso = std::make_unique<XSDecimal>(QStringLiteral("10"));
        auto inicio = std::make_unique<XSDateTime>(QDateTime::currentDateTimeUtc());
        auto preFrio = std::make_unique<XSDateTime>(QDateTime::currentDateTimeUtc());

        // Order of freeing: the trip's deliveries (each with its invoices and their items, then
        // its own objects), then the trip's object members in member order, then the trip.
        keep(expected, item);
        keep(expected, nota);
        keep(expected, latitude);
        keep(expected, inicioE1);
        keep(expected, e1);
        keep(expected, e2);
        keep(expected, inicio);
        keep(expected, peso);
        keep(expected, preFrio);
        keep(expected, viagem);

        RemotableArray itens;
        itens.push_back(std::move(item));
        nota->setObjects(u"Itens", std::move(itens));
        RemotableArray notas;
        notas.push_back(std::move(nota));
        e1->setObjects(u"NotasFiscais", std::move(notas));
        e1->setObject(u"EstimativaInicio", std::move(inicioE1));  // member 6, after Latitude (4)
        e1->setObject(u"Latitude", std::move(latitude));
        RemotableArray entregas;
        entregas.push_back(std::move(e1));
        entregas.push_back(std::move(e2));
        // The object members are set in the reverse of the order in which they are expected to be
        // freed. The test therefore passes only if freeing follows the member order of the class
        // and not the order of the calls.
        viagem->setObject(u"InicioPreFrio", std::move(preFrio));
        viagem->setObject(u"Peso", std::move(peso));
        viagem->setObject(u"EstimativaInicio", std::move(inicio));
        viagem->setObjects(u"Entregas", std::move(entregas));
        // Ten objects have changed hands without one being freed. When the scope ends, viagem is
        // the only local that still owns anything.
        EXPECT_TRUE(log.freed.empty());
    }
    EXPECT_EQ(log.freed, expected) << log.names.join(u' ').toStdString();
}

TEST(DataContract, FreeingTheHolderDropsOneDocumentReference)
{
    FreeLog log;
    XmlDocumentRef schema = XmlDocument::parse(QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"));
    EXPECT_EQ(schema->rootName(), QStringLiteral("schema"));
    {
        auto dataset = make("ReturnDataset");
        dataset->setDocument(u"schema", schema);
        // One reference belongs to the test and one to the dataset, so the document outlives its
        // holder and the count falls back to 1.
        EXPECT_EQ(schema.use_count(), 2);
    }
    EXPECT_EQ(schema.use_count(), 1);
    EXPECT_EQ(log.names, QStringList{QStringLiteral("ReturnDataset")});
    EXPECT_THROW(XmlDocument::parse(QStringLiteral("<a>")), Error);
}

TEST(DataContract, AnElementClassCarriesItsDataContractClass)
{
    // The two classes must agree member by member in name and flags, so that code can fill either
    // one in the same way.
    const TypeInfo& element = ravex("Retorno");
    const TypeInfo& contract = ravex("Retorno2");
    ASSERT_EQ(element.members.size(), contract.members.size());
    for (std::size_t i = 0; i < element.members.size(); ++i) {
        EXPECT_EQ(element.members[i].name, contract.members[i].name);
        EXPECT_EQ(element.members[i].flags, contract.members[i].flags);
    }
    const auto retorno = createObject(element);
    EXPECT_FALSE(retorno->isSpecified(u"Mensagem"));
    retorno->setValue(u"Mensagem", QStringLiteral("ok"));
    EXPECT_TRUE(retorno->isSpecified(u"Mensagem"));
    // The object reports the class it was created from, not the contract class Retorno2.
    EXPECT_EQ(retorno->typeName(), QStringLiteral("Retorno"));
}
