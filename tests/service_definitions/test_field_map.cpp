/*
 * Checks the column-to-JSON field lists that CriaListasCampos builds in global pointers and
 * LiberaListasCampos releases. Each entry pairs a key with an item holding a dataset column, an
 * API name and a JSON type, reachable by position or by key through IndexOf and Procura. The
 * fixture builds the lists before a test reads them and releases them afterwards, because they are
 * shared state. The last test manages that cycle itself to show that a release leaves the pointers
 * empty and may come before a build.
 */
#include "service_definitions/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

using namespace kardo::service_definitions;

namespace {

struct FieldMap : ::testing::Test {
    void SetUp() override { CriaListasCampos(); }
    void TearDown() override { LiberaListasCampos(); }
};

}  // namespace

TEST_F(FieldMap, ListsHoldTheirEntriesInOrder)
{
    EXPECT_EQ(ListaCamposTitulo->Count(), 58);
    EXPECT_EQ(ListaCamposImpressao->Count(), 1);
    EXPECT_EQ(ListaCamposCedente->Count(), 11);
    EXPECT_EQ(ListaCamposConta->Count(), 10);
    EXPECT_EQ(ListaCamposConvenio->Count(), 15);

    const ListaCampos& titulo = *ListaCamposTitulo;
    EXPECT_EQ(titulo[0].chave, QStringLiteral("LOCAL_PAGAMENTO"));
    EXPECT_EQ(titulo[0].item->NomeColunaAPI(), QStringLiteral("TituloLocalPagamento"));
    EXPECT_EQ(titulo[57].item->NomeColunaAPI(), QStringLiteral("TituloTipoCobranca"));
    int semColuna = 0;
    for (int i = 0; i < titulo.Count(); ++i) {
        EXPECT_EQ(titulo[i].chave, titulo[i].item->NomeColunaDataSet());
        semColuna += titulo[i].chave.isEmpty();
    }
    // The rows count from one, while the code indexes from zero: row 26 is titulo[25]. They add up
    // as 1 + 6 + 19 = 26.
    EXPECT_EQ(semColuna, 26);  // rows 26, 29 to 34 and 40 to 58

    const TDeDadosParaJSON* impressao = ListaCamposImpressao->Procura(u"TIPO_IMPRESSAO_PLUGBOLETO");
    ASSERT_TRUE(impressao);
    EXPECT_EQ(impressao->NomeColunaAPI(), QStringLiteral("TipoImpressao"));
    EXPECT_EQ(impressao->TipoDoCampoJSON(), TJSONTipoCampo::tpInteger);
}

TEST_F(FieldMap, EmptyKeyFindsTheFirstEntryWithoutAColumn)
{
    // All 26 entries without a column share the empty key, so a search by it stops at the lowest
    // index, 25. The others can be told apart only by position.
    EXPECT_EQ(ListaCamposTitulo->IndexOf(u""), 25);
    EXPECT_EQ(ListaCamposTitulo->Procura(u"")->NomeColunaAPI(), QStringLiteral("TituloCodDesconto"));
    EXPECT_EQ(ListaCamposTitulo->IndexOf(u"NAO_EXISTE"), -1);
}

TEST_F(FieldMap, TypesAndColumnsOfTheSlip)
{
    const ListaCampos& titulo = *ListaCamposTitulo;
    // Comparing two booleans checks both directions: VALOR must be money, and no other key may be.
    for (int i = 0; i < titulo.Count(); ++i)
        EXPECT_EQ(titulo[i].item->TipoDoCampoJSON() == TJSONTipoCampo::tpMoney, titulo[i].chave == u"VALOR") << i;
    EXPECT_EQ(titulo.Procura(u"VALOR")->NomeColunaAPI(), QStringLiteral("TituloValor"));
    for (const char* date : {"DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_DESCONTO"})
        EXPECT_EQ(titulo.Procura(QString::fromLatin1(date))->TipoDoCampoJSON(), TJSONTipoCampo::tpString) << date;
    EXPECT_EQ(titulo.Procura(u"COMPLEMENTO_CEDENTE")->NomeColunaAPI(), QStringLiteral("SacadoEnderecoComplemento"));
    EXPECT_EQ(titulo.Procura(u"ID_ESPECIE_COBRANCA")->NomeColunaAPI(), QStringLiteral("CedenteConvenioNumero"));
}

TEST_F(FieldMap, KeyListsFileUnderTheJsonKeyWithEmptyItems)
{
    const struct {
        const ListaCampos* lista;
        const char* chave;
        TJSONTipoCampo tipo;
    } cases[] = {
        {ListaCamposCedente.get(), "CedenteEmail", TJSONTipoCampo::tpString},
        {ListaCamposConta.get(), "ContaValidacaoAtiva", TJSONTipoCampo::tpBoolean},
        {ListaCamposConta.get(), "ContaImpressaoAtualizada", TJSONTipoCampo::tpBoolean},
        {ListaCamposConvenio.get(), "Conta", TJSONTipoCampo::tpInteger},
        {ListaCamposConvenio.get(), "ConvenioDensidaDeRemessa", TJSONTipoCampo::tpInteger},
        {ListaCamposConvenio.get(), "ConvenioNossoNumeroBanco", TJSONTipoCampo::tpBoolean},
    };
    for (const auto& c : cases) {
        const TDeDadosParaJSON* item = c.lista->Procura(QString::fromLatin1(c.chave));
        ASSERT_TRUE(item) << c.chave;
        EXPECT_EQ(item->TipoDoCampoJSON(), c.tipo) << c.chave;
        // In these lists the key alone carries the JSON name, so code reading a name from the item
        // gets an empty text.
        EXPECT_TRUE(item->NomeColunaDataSet().isEmpty());
        EXPECT_TRUE(item->NomeColunaAPI().isEmpty());
    }
    EXPECT_EQ((*ListaCamposConvenio)[14].chave, QStringLiteral("ConvenioNossoNumeroBanco"));
}

// A plain TEST, without the fixture, so no SetUp builds the lists before the first release.
TEST(FieldMapLifecycle, ReleasingLeavesNoList)
{
    LiberaListasCampos();  // never built: nothing to free
    CriaListasCampos();
    LiberaListasCampos();
    EXPECT_FALSE(ListaCamposTitulo);
    EXPECT_FALSE(ListaCamposConvenio);
}
