// The registration conventions, checked on the real units and on small broken tables.
#include "service_definitions/DefinicoesServicos.h"
#include "service_definitions/service_units.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kardo::service_definitions;

namespace {

constexpr Ns ns = literal("urn:teste");
// One scalar and one array member, so that the item-name cases can point at a member that may have
// an item name (Itens) and at one that may not (Numero).
constexpr MemberDef pedidoMembers[] = {{"Numero", "int32", Opt}, {"Itens", "ArrayOfItem", Opt}};
constexpr MemberDef itemMembers[] = {{"Codigo", "text", Opt}};
constexpr MemberDef unknownMember[] = {{"Codigo", "Inexistente", Opt}};
// Unbounded stands alone here, without Opt; the validator is expected to print the mark as its
// number, 2.
constexpr MemberDef badFlags[] = {{"Codigo", "text", flags::Unbounded}};
// The accepted shape of a wrapper: CodigoMensagem, DataRetorno, Mensagem, Objeto, Status, with the
// text members marked OptNil. The two tables that follow each depart from it in one place.
constexpr MemberDef wrapperInOrder[] = {
    {"CodigoMensagem", "int32", Opt}, {"DataRetorno", "text", OptNil}, {"Mensagem", "text", OptNil},
    {"Objeto", "int32", Opt},         {"Status", "Boolean", Opt},
};
// Same members and marks, with Mensagem and DataRetorno exchanged.
constexpr MemberDef wrapperOutOfOrder[] = {
    {"CodigoMensagem", "int32", Opt}, {"Mensagem", "text", OptNil}, {"DataRetorno", "text", OptNil},
    {"Objeto", "int32", Opt},         {"Status", "Boolean", Opt},
};
// The order is right, but Objeto is text and carries plain Opt, where a text payload needs OptNil.
// With int32, as in wrapperInOrder, Opt is accepted.
constexpr MemberDef wrapperTextNotNillable[] = {
    {"CodigoMensagem", "int32", Opt}, {"DataRetorno", "text", OptNil}, {"Mensagem", "text", OptNil},
    {"Objeto", "text", Opt},          {"Status", "Boolean", Opt},
};

// A sound little unit; each case below breaks one convention of it.
struct Table {
    // Each name is a pair: the numbered class holds the members and the plain one derives from it
    // without adding any.
    std::vector<ClassDef> classes{{"Pedido2", "TRemotable", pedidoMembers},
                                  {"Pedido", "Pedido2"},
                                  {"Item2", "TRemotable", itemMembers},
                                  {"Item", "Item2"}};
    std::vector<ArrayDef> arrays{{"ArrayOfItem", "Item2"}};
    // The cases address these entries by position: 0 Pedido2, 1 the item name of Pedido2.Itens, 2
    // Pedido, 3 Item2, 4 Item, 5 ArrayOfItem. Reordering or inserting entries changes what the
    // cases break. Each base precedes its derived class, and the item name directly follows the
    // class that owns the member.
    std::vector<TypeRegDef> registrations{cls("Pedido2", ns, "Pedido"), item("Pedido2", "Itens", "Item"),
                                          cls("Pedido", ns),           cls("Item2", ns, "Item"),
                                          cls("Item", ns),             info("ArrayOfItem", ns)};
    UnitDef unit() const
    {
        return {.name = "U_Teste", .classes = classes, .arrays = arrays, .registrations = registrations};
    }
};

}  // namespace

TEST(ServiceUnits, EveryUnitKeepsTheConventions)
{
    // Joining the problems makes a failure print the full list for the unit instead of only a
    // count.
    for (const UnitDef* unit : UnidadesServico())
        EXPECT_EQ(validaUnidade(*unit).join(u'\n').toStdString(), "") << unit->name;
}

TEST(ServiceUnits, TheValidatorRejectsEachBrokenConvention)
{
    // The untouched table must pass first, otherwise a problem found below could not be put down
    // to the case's own change. The temporary Table lives until the whole expression ends, so its
    // vectors exist while the validator runs.
    EXPECT_EQ(validaUnidade(Table().unit()), QStringList());

    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they reach the
        // constants at namespace scope directly.
        void (*breakIt)(Table&);
        const char* problem;
    } cases[] = {
        {"element class before its data-contract class",
         [](Table& t) { std::swap(t.registrations[3], t.registrations[4]); }, "classe Item registrada antes da sua base Item2"},
        {"unknown member type", [](Table& t) { t.classes[2].members = unknownMember; }, "tipo desconhecido \"Inexistente\" em Item2.Codigo"},
        {"unknown registered name", [](Table& t) { t.registrations.push_back(cls("Fantasma", ns)); }, "tipo desconhecido \"Fantasma\""},
        {"item name that is not the sequence name without ArrayOf",
         [](Table& t) { t.registrations[1] = item("Pedido2", "Itens", "Item2"); }, "nome de item \"Item2\" de Pedido2.Itens deveria ser \"Item\""},
        {"item name away from its class's registration",
         [](Table& t) { std::swap(t.registrations[1], t.registrations[2]); }, "nome de item de Pedido2.Itens fora do registro da classe"},
        {"item name of a member that is not an array",
         [](Table& t) { t.registrations[1] = item("Pedido2", "Numero", "int"); }, "nome de item para Pedido2.Numero, que não é uma lista"},
        {"wrapper members out of order",
         [](Table& t) {
             // The class is added together with its registration, so that the missing-registration
             // rule does not fire as well.
             t.classes.push_back({"RetornoOfint2", "TRemotable", wrapperOutOfOrder});
             t.registrations.push_back(cls("RetornoOfint2", ns, "RetornoOfint"));
         },
         "membros de RetornoOfint2 fora da forma da família"},
        {"text payload of a wrapper without the nillable mark",
         [](Table& t) {
             t.classes.push_back({"RetornoOfstring2", "TRemotable", wrapperTextNotNillable});
             t.registrations.push_back(cls("RetornoOfstring2", ns, "RetornoOfstring"));
         },
         "membros de RetornoOfstring2 fora da forma da família"},
        {"numbered array after its plain twin",
         [](Table& t) {
             // ArrayOfItem2 is registered under the XML name ArrayOfItem, but after the plain
             // ArrayOfItem already in the table. The numbered list has to come first.
             t.arrays.push_back({"ArrayOfItem2", "Item2"});
             t.registrations.push_back(info("ArrayOfItem2", ns, "ArrayOfItem"));
         },
         "lista ArrayOfItem registrada antes de ArrayOfItem2"},
        {"type never registered", [](Table& t) { t.registrations.pop_back(); }, "tipo não registrado: ArrayOfItem"},
        {"type registered twice", [](Table& t) { t.registrations.push_back(info("ArrayOfItem", ns)); }, "tipo registrado duas vezes: ArrayOfItem"},
        {"array registered as a class", [](Table& t) { t.registrations.back() = cls("ArrayOfItem", ns); }, "ArrayOfItem registrado como classe"},
        {"mark that no member uses", [](Table& t) { t.classes[2].members = badFlags; }, "marcas inválidas (2) no membro Item2.Codigo"},
        {"unknown base", [](Table& t) { t.classes[1].base = "Pedido9"; }, "base desconhecida \"Pedido9\" da classe Pedido"},
    };
    for (const auto& c : cases) {
        Table t;
        c.breakIt(t);
        // The definition is built after breakIt has run, so that it describes the changed vectors.
        const QStringList problems = validaUnidade(t.unit());
        // Guards first() below, which needs a non-empty list. A failure here leaves the test, so
        // later cases do not run.
        ASSERT_FALSE(problems.isEmpty()) << c.name;
        // Only the first problem is compared, since one change may cause others after it. The
        // match is by substring, and the text is decoded as UTF-8 because some messages have
        // accented letters.
        EXPECT_TRUE(problems.first().contains(QString::fromUtf8(c.problem))) << c.name << ": " << problems.join(u'|').toStdString();
    }

    // The counterpart of the two wrapper cases: a well-formed wrapper passes, which shows that
    // they are rejected for their order and marks and not for being wrappers.
    Table sound;
    sound.classes.push_back({"RetornoOfint2", "TRemotable", wrapperInOrder});
    sound.registrations.push_back(cls("RetornoOfint2", ns, "RetornoOfint"));
    EXPECT_EQ(validaUnidade(sound.unit()), QStringList());
}
