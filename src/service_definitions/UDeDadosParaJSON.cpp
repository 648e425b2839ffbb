/*
 * Builds five lookup lists that tie field keys to a JSON field type and, for title and print data,
 * to a column and an API key. Constant tables hold the rows. Two helpers turn each table into a
 * heap-allocated list, and CriaListasCampos stores the results in namespace-level pointers. Those
 * pointers are null until that call and again after LiberaListasCampos, so lookups belong between
 * the two. Lists own their items and hand out only borrowed pointers.
 */
#include "service_definitions/UDeDadosParaJSON.h"

#include <span>

namespace kardo::service_definitions {

std::unique_ptr<ListaCampos> ListaCamposTitulo;
std::unique_ptr<ListaCampos> ListaCamposImpressao;
std::unique_ptr<ListaCampos> ListaCamposCedente;
std::unique_ptr<ListaCampos> ListaCamposConta;
std::unique_ptr<ListaCampos> ListaCamposConvenio;

// Takes ownership of the item and appends without checking for an existing key. Duplicates are
// therefore kept in insertion order, which the title table relies on because many of its rows
// share the empty key.
void ListaCampos::Adiciona(const QString& chave, std::unique_ptr<TDeDadosParaJSON> item)
{
    entradas_.push_back({chave, std::move(item)});
}

// Linear search with an exact, case-sensitive comparison, so the first of several equal keys wins.
// In the title list, an empty key gives 25, the position of TituloCodDesconto, and the later rows
// with an empty key can't be reached this way.
int ListaCampos::IndexOf(QStringView chave) const
{
    for (std::size_t i = 0; i < entradas_.size(); ++i)
        if (entradas_[i].chave == chave)
            return int(i);
    // Position 0 is a valid match, so absence needs a negative value.
    return -1;
}

// Returns a borrowed pointer, or null when the key is absent. The pointer survives later
// additions, since growing the list moves only the owning pointers and not the items, but it
// dangles once the list is freed or rebuilt.
const TDeDadosParaJSON* ListaCampos::Procura(QStringView chave) const
{
    const int i = IndexOf(chave);
    // The sign is tested before the cast, because -1 converted to std::size_t would become a huge
    // index.
    return i < 0 ? nullptr : entradas_[std::size_t(i)].item.get();
}

namespace {

// A row of the title and print lists: the column is also the filing key (empty where no column
// of the system's data feeds the key).
struct LinhaTitulo {
    const char* coluna;
    const char* chaveApi;
    TJSONTipoCampo tipo;
};

// A row of the beneficiary, account and agreement lists: filed under the JSON key, with an empty
// column and an empty key in the item.
struct LinhaChave {
    const char* chave;
    TJSONTipoCampo tipo;
};

// Row order matters where keys repeat, since a search stops at the first match. The key to search
// by is the first string, not the API name: "VALOR" finds the item for TituloValor, while
// "TituloValor" finds nothing. Where both strings are equal, as in SacadoTelefone, the API name
// works as well. VALOR is the only row typed as money; DESCONTO and MULTA are typed as strings.
constexpr LinhaTitulo linhasTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", TJSONTipoCampo::tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", TJSONTipoCampo::tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", TJSONTipoCampo::tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", TJSONTipoCampo::tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", TJSONTipoCampo::tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", TJSONTipoCampo::tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", TJSONTipoCampo::tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", TJSONTipoCampo::tpString},
    {"BAIRRO", "SacadoEnderecoBairro", TJSONTipoCampo::tpString},
    {"CEP", "SacadoEnderecoCep", TJSONTipoCampo::tpString},
    {"CIDADE", "SacadoEnderecoCidade", TJSONTipoCampo::tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", TJSONTipoCampo::tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", TJSONTipoCampo::tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", TJSONTipoCampo::tpString},
    {"UF", "SacadoEnderecoUf", TJSONTipoCampo::tpString},
    {"NOME_CLIENTE", "SacadoNome", TJSONTipoCampo::tpString},
    {"SacadoTelefone", "SacadoTelefone", TJSONTipoCampo::tpString},
    {"SacadoCelular", "SacadoCelular", TJSONTipoCampo::tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", TJSONTipoCampo::tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", TJSONTipoCampo::tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", TJSONTipoCampo::tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", TJSONTipoCampo::tpString},
    {"VALOR", "TituloValor", TJSONTipoCampo::tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", TJSONTipoCampo::tpString},
    {"TituloDocEspecie", "TituloDocEspecie", TJSONTipoCampo::tpString},
    {"", "TituloCodDesconto", TJSONTipoCampo::tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", TJSONTipoCampo::tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", TJSONTipoCampo::tpString},
    {"", "TituloCodDesconto2", TJSONTipoCampo::tpString},
    {"", "TituloDataDesconto2", TJSONTipoCampo::tpString},
    {"", "TituloValorDescontoTaxa2", TJSONTipoCampo::tpString},
    {"", "TituloCodigoJuros", TJSONTipoCampo::tpString},
    {"", "TituloDataJuros", TJSONTipoCampo::tpString},
    {"", "TituloValorJuros", TJSONTipoCampo::tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", TJSONTipoCampo::tpString},
    {"TituloDataMulta", "TituloDataMulta", TJSONTipoCampo::tpString},
    {"MULTA", "TituloValorMultaTaxa", TJSONTipoCampo::tpString},
    {"TituloCodProtesto", "TituloCodProtesto", TJSONTipoCampo::tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", TJSONTipoCampo::tpString},
    {"", "TituloCodBaixaDevolucao", TJSONTipoCampo::tpString},
    {"", "TituloPrazoBaixa", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalista", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalistaEndereco", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalistaCidade", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalistaCEP", TJSONTipoCampo::tpString},
    {"", "TituloSacadorAvalistaUF", TJSONTipoCampo::tpString},
    {"", "TituloInscricaoSacadorAvalista", TJSONTipoCampo::tpString},
    {"", "TituloEmissaoBoleto", TJSONTipoCampo::tpString},
    {"", "TituloCategoria", TJSONTipoCampo::tpString},
    {"", "TituloPostagemBoleto", TJSONTipoCampo::tpString},
    {"", "TituloCodEmissaoBloqueto", TJSONTipoCampo::tpString},
    {"", "TituloOutrosAcrescimos", TJSONTipoCampo::tpString},
    {"", "TituloInformacoesAdicionais", TJSONTipoCampo::tpString},
    {"", "TituloInstrucoes", TJSONTipoCampo::tpString},
    {"", "TituloParcela", TJSONTipoCampo::tpString},
    {"", "TituloVariacaoCarteira", TJSONTipoCampo::tpString},
    {"", "TituloCodigoReferencia", TJSONTipoCampo::tpString},
    {"", "TituloTipoCobranca", TJSONTipoCampo::tpString},
};
// Spelling and case of these names are part of the lookup: CedenteEnderecoCEP ends in capitals,
// unlike SacadoEnderecoCep in the title table.
constexpr LinhaChave linhasCedente[] = {
    {"CedenteRazaoSocial", TJSONTipoCampo::tpString},
    {"CedenteNomeFantasia", TJSONTipoCampo::tpString},
    {"CedenteCPFCNPJ", TJSONTipoCampo::tpString},
    {"CedenteEnderecoLogradouro", TJSONTipoCampo::tpString},
    {"CedenteEnderecoNumero", TJSONTipoCampo::tpString},
    {"CedenteEnderecoComplemento", TJSONTipoCampo::tpString},
    {"CedenteEnderecoBairro", TJSONTipoCampo::tpString},
    {"CedenteEnderecoCEP", TJSONTipoCampo::tpString},
    {"CedenteEnderecoCidadeIBGE", TJSONTipoCampo::tpString},
    {"CedenteTelefone", TJSONTipoCampo::tpString},
    {"CedenteEmail", TJSONTipoCampo::tpString},
};
constexpr LinhaChave linhasConta[] = {
    {"ContaCodigoBanco", TJSONTipoCampo::tpString},
    {"ContaAgencia", TJSONTipoCampo::tpString},
    {"ContaAgenciaDV", TJSONTipoCampo::tpString},
    {"ContaNumero", TJSONTipoCampo::tpString},
    {"ContaNumeroDV", TJSONTipoCampo::tpString},
    {"ContaTipo", TJSONTipoCampo::tpString},
    {"ContaCodigoBeneficiario", TJSONTipoCampo::tpString},
    {"ContaCodigoEmpresa", TJSONTipoCampo::tpString},
    {"ContaValidacaoAtiva", TJSONTipoCampo::tpBoolean},
    {"ContaImpressaoAtualizada", TJSONTipoCampo::tpBoolean},
};
// Types are mixed here, so a new row needs its type chosen deliberately: for example, Conta is an
// integer while ConvenioNumero is a string.
constexpr LinhaChave linhasConvenio[] = {
    {"ConvenioNumero", TJSONTipoCampo::tpString},
    {"ConvenioDescricao", TJSONTipoCampo::tpString},
    {"ConvenioCarteira", TJSONTipoCampo::tpString},
    {"ConvenioEspecie", TJSONTipoCampo::tpString},
    {"ConvenioPadraoCNAB", TJSONTipoCampo::tpString},
    {"ConvenioReiniciarDiariamente", TJSONTipoCampo::tpBoolean},
    {"ConvenioNumeroRemessa", TJSONTipoCampo::tpString},
    {"ConvenioUtilizaVan", TJSONTipoCampo::tpBoolean},
    {"Conta", TJSONTipoCampo::tpInteger},
    {"ConvenioDensidaDeRemessa", TJSONTipoCampo::tpInteger},
    {"ConvenioApiId", TJSONTipoCampo::tpString},
    {"ConvenioApiKey", TJSONTipoCampo::tpString},
    {"ConvenioApiSecret", TJSONTipoCampo::tpString},
    {"ConvenioEstacao", TJSONTipoCampo::tpString},
    {"ConvenioNossoNumeroBanco", TJSONTipoCampo::tpBoolean},
};
constexpr LinhaTitulo linhasImpressao[] = {{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", TJSONTipoCampo::tpInteger}};

// The column is passed twice, once as the list key and once inside the item, so an item found by
// search still carries its own column. The span takes its length from the array, so adding a table
// row needs no count to be updated.
std::unique_ptr<ListaCampos> listaPorColuna(std::span<const LinhaTitulo> linhas)
{
    auto lista = std::make_unique<ListaCampos>();
    for (const LinhaTitulo& l : linhas)
        lista->Adiciona(QString::fromLatin1(l.coluna),
                        std::make_unique<TDeDadosParaJSON>(QString::fromLatin1(l.coluna), QString::fromLatin1(l.chaveApi), l.tipo));
    return lista;
}

// The name survives only as the list key. Code holding just an item from such a list can read its
// type but can't recover the JSON name from it.
std::unique_ptr<ListaCampos> listaPorChave(std::span<const LinhaChave> linhas)
{
    auto lista = std::make_unique<ListaCampos>();
    for (const LinhaChave& l : linhas)
        lista->Adiciona(QString::fromLatin1(l.chave), std::make_unique<TDeDadosParaJSON>(QString(), QString(), l.tipo));
    return lista;
}

}  // namespace

// Must run before any of the global lists is dereferenced. Running it again replaces each list and
// destroys the previous one, which invalidates item pointers obtained earlier.
void CriaListasCampos()
{
    // The new list is complete before the assignment releases the old one, so an exception while
    // building leaves this pointer's previous value in place.
    ListaCamposTitulo = listaPorColuna(linhasTitulo);
    ListaCamposImpressao = listaPorColuna(linhasImpressao);
    ListaCamposCedente = listaPorChave(linhasCedente);
    ListaCamposConta = listaPorChave(linhasConta);
    ListaCamposConvenio = listaPorChave(linhasConvenio);
}

// Leaves all five pointers null, so a later CriaListasCampos can fill them again. Resetting a null
// pointer does nothing, which makes a repeated call, or one before creation, harmless.
void LiberaListasCampos()
{
    // Freeing an item cannot fail: each list goes with its items, in the building order.
    ListaCamposTitulo.reset();
    ListaCamposImpressao.reset();
    ListaCamposCedente.reset();
    ListaCamposConta.reset();
    ListaCamposConvenio.reset();
}

}  // namespace kardo::service_definitions
