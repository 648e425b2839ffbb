/*
 * Holds the column layouts of the Sintegra records and gives them out by record code. The tables
 * state name, width and kind, and monta turns widths into positions, so a field's place depends on
 * all those before it. Registro looks up the layouts built once by registros, while Registro90
 * returns the two totals lines built from the type lists of TiposRegistro90, which GeracaoSintegra
 * also walks to fill in the counts. Field names are the link to the writing code, so renaming one
 * here means changing the code that supplies or reads it.
 */
#include "returns/sintegra/SintegraRegistros.h"

#include "platform/core/errors.h"

#include <QHash>
#include <initializer_list>

namespace kardo::sintegra {

namespace {

using K = FieldKind;
constexpr auto Opc = RecordField::Optional;

// One row of the tables below: the position is left out because monta derives it, and a field is
// Required unless the row ends in Opc.
struct Campo {
    const char* nome;
    int largura;
    FieldKind tipo;
    RecordField::Presence presenca = RecordField::Required;
};

// The fields one after the other from position 1.
RecordLayout monta(const char* tipo, std::initializer_list<Campo> campos)
{
    RecordLayout r{QStringLiteral("Sintegra"), QLatin1String(tipo), LarguraLinha, {}};
    // Positions start at 1 and grow by each width: in record 10, TIPO takes 1 to 2, CNPJ 3 to 16
    // and INSCRICAO starts at 17.
    int posicao = 1;
    for (const Campo& c : campos) {
        r.fields.emplace_back(QLatin1String(c.nome), posicao, c.largura, c.tipo, c.presenca);
        posicao += c.largura;
    }
    // Widening a field shifts all later ones, so another width, such as that of BRANCOS, has to
    // give way for the line to keep its length.
    checkLayout(r);
    return r;
}

QHash<QString, RecordLayout> registros()
{
    QHash<QString, RecordLayout> r;
    // The key is the code given to monta. QHash::insert replaces the value of an equal key, so a
    // repeated code would silently drop the earlier layout.
    const auto poe = [&r](RecordLayout l) { r.insert(l.record, std::move(l)); };
    // The widths add up to the line: 2 + 14 + 14 + 35 + 30 + 2 + 10 + 8 + 8 + 1 + 1 + 1 = 126, as
    // do those of the layouts that follow. CNPJ is Text here but Number in records 50, 51, 53 and
    // 54.
    poe(monta("10", {{"TIPO", 2, K::Number}, {"CNPJ", 14, K::Text}, {"INSCRICAO", 14, K::Text, Opc},
                     {"RAZAO_SOCIAL", 35, K::Text}, {"MUNICIPIO", 30, K::Text, Opc}, {"UF", 2, K::Text},
                     {"FAX", 10, K::Text}, {"DATA_INICIAL", 8, K::Date}, {"DATA_FINAL", 8, K::Date},
                     {"CONVENIO", 1, K::Text}, {"NATUREZA", 1, K::Number}, {"FINALIDADE", 1, K::Number}}));
    poe(monta("11", {{"TIPO", 2, K::Number}, {"LOGRADOURO", 34, K::Text}, {"NUMERO", 5, K::Number},
                     {"COMPLEMENTO", 22, K::Text}, {"BAIRRO", 15, K::Text, Opc}, {"CEP", 8, K::Text, Opc},
                     {"CONTATO", 28, K::Text}, {"TELEFONE", 12, K::Number, Opc}}));
    poe(monta("50", {{"TIPO", 2, K::Number}, {"CNPJ", 14, K::Number}, {"INSCRICAO", 14, K::Text, Opc},
                     {"DATA", 8, K::Date}, {"UF", 2, K::Text}, {"MODELO", 2, K::Number}, {"SERIE", 3, K::Text},
                     {"NUMERO", 6, K::Number}, {"CFOP", 4, K::Number, Opc}, {"EMITENTE", 1, K::Text},
                     {"VALOR_TOTAL", 13, K::Amount}, {"BASE_ICMS", 13, K::Amount}, {"VALOR_ICMS", 13, K::Amount},
                     {"ISENTAS", 13, K::Amount}, {"OUTRAS", 13, K::Amount}, {"ALIQUOTA", 4, K::Number},
                     {"SITUACAO", 1, K::Text}}));
    poe(monta("51", {{"TIPO", 2, K::Number}, {"CNPJ", 14, K::Number}, {"INSCRICAO", 14, K::Text, Opc},
                     {"DATA", 8, K::Date}, {"UF", 2, K::Text}, {"SERIE", 3, K::Text}, {"NUMERO", 6, K::Number},
                     {"CFOP", 4, K::Number, Opc}, {"VALOR_TOTAL", 13, K::Amount}, {"VALOR_IPI", 13, K::Amount},
                     {"ISENTAS_IPI", 13, K::Amount}, {"OUTRAS_IPI", 13, K::Amount}, {"BRANCOS", 20, K::Text, Opc},
                     {"SITUACAO", 1, K::Text}}));
    // SITUACAO is at 96 here, ahead of the 30 blanks that fill 97 to 126, while records 50 and 51
    // have it in the last column.
    poe(monta("53", {{"TIPO", 2, K::Number}, {"CNPJ", 14, K::Number}, {"INSCRICAO", 14, K::Text, Opc},
                     {"DATA", 8, K::Date}, {"UF", 2, K::Text}, {"MODELO", 2, K::Number}, {"SERIE", 3, K::Text},
                     {"NUMERO", 6, K::Number}, {"CFOP", 4, K::Number, Opc}, {"EMITENTE", 1, K::Text},
                     {"BASE_ST", 13, K::Amount}, {"ICMS_RETIDO", 13, K::Amount}, {"DESPESAS", 13, K::Amount},
                     {"SITUACAO", 1, K::Text}, {"BRANCOS", 30, K::Text, Opc}}));
    // Executa cuts CFOP from positions 28 to 31 and reads TIPO, NUMERO, SERIE and CST by name for
    // the side list, so those names must stay in step with it.
    poe(monta("54", {{"TIPO", 2, K::Number}, {"CNPJ", 14, K::Number}, {"MODELO", 2, K::Number},
                     {"SERIE", 3, K::Text}, {"NUMERO", 6, K::Number}, {"CFOP", 4, K::Number, Opc}, {"CST", 3, K::Text, Opc},
                     {"NUMERO_ITEM", 3, K::Number}, {"CODIGO_PRODUTO", 14, K::Text, Opc},
                     {"QUANTIDADE", 11, K::Number}, {"VALOR", 12, K::Amount}, {"DESCONTO", 12, K::Amount},
                     {"BASE_ICMS", 12, K::Amount}, {"BASE_ST", 12, K::Amount}, {"VALOR_IPI", 12, K::Amount},
                     {"ALIQUOTA", 4, K::Number}}));
    // The two blank stretches cover 3 to 16 and 17 to 30, where record 50 carries CNPJ and
    // INSCRICAO; their names differ, as a lookup by name returns the first match. VALOR_ICMS is 12
    // wide between amounts of 13.
    poe(monta("61", {{"TIPO", 2, K::Number}, {"BRANCOS1", 14, K::Text, Opc}, {"BRANCOS2", 14, K::Text, Opc},
                     {"DATA", 8, K::Date}, {"MODELO", 2, K::Number}, {"SERIE", 3, K::Text, Opc},
                     {"SUBSERIE", 2, K::Text, Opc}, {"NUMERO_INICIAL", 6, K::Number}, {"NUMERO_FINAL", 6, K::Number},
                     {"VALOR_TOTAL", 13, K::Amount}, {"BASE_ICMS", 13, K::Amount}, {"VALOR_ICMS", 12, K::Amount},
                     {"ISENTAS", 13, K::Amount}, {"OUTRAS", 13, K::Amount}, {"ALIQUOTA", 4, K::Number},
                     {"BRANCO", 1, K::Text, Opc}}));
    // SERIE and SUBSERIE share 43 to 45, the columns record 50 gives to SERIE alone. VALOR_TOTAL
    // is 13 wide and the four amounts after it 14: 55 + 13 + 56 + 2 = 126.
    poe(monta("70", {{"TIPO", 2, K::Number}, {"CNPJ", 14, K::Number}, {"INSCRICAO", 14, K::Text, Opc},
                     {"DATA", 8, K::Date}, {"UF", 2, K::Text, Opc}, {"MODELO", 2, K::Number},
                     {"SERIE", 1, K::Text, Opc}, {"SUBSERIE", 2, K::Text, Opc}, {"NUMERO", 6, K::Number},
                     {"CFOP", 4, K::Number, Opc}, {"VALOR_TOTAL", 13, K::Amount}, {"BASE_ICMS", 14, K::Amount},
                     {"VALOR_ICMS", 14, K::Amount}, {"ISENTAS", 14, K::Amount}, {"OUTRAS", 14, K::Amount},
                     {"MODALIDADE_FRETE", 1, K::Text}, {"SITUACAO", 1, K::Text}}));
    // The first nine fields, up to NUMERO at 46 to 51, match record 70; those ending in _NOTA
    // describe the invoice carried. SEQUENCIAL_NOTA, tested in Executa, is a query column and has
    // no place in the line.
    poe(monta("71", {{"TIPO", 2, K::Number}, {"CNPJ", 14, K::Number}, {"INSCRICAO", 14, K::Text, Opc},
                     {"DATA", 8, K::Date}, {"UF", 2, K::Text, Opc}, {"MODELO", 2, K::Number},
                     {"SERIE", 1, K::Text, Opc}, {"SUBSERIE", 2, K::Text, Opc}, {"NUMERO", 6, K::Number},
                     {"UF_NOTA", 2, K::Text, Opc}, {"CNPJ_NOTA", 14, K::Number}, {"INSCRICAO_NOTA", 14, K::Text, Opc},
                     {"DATA_NOTA", 8, K::Date, Opc}, {"MODELO_NOTA", 2, K::Number, Opc},
                     {"SERIE_NOTA", 3, K::Text, Opc}, {"NUMERO_NOTA", 6, K::Number}, {"VALOR_NOTA", 14, K::Amount},
                     {"BRANCOS", 12, K::Text, Opc}}));
    poe(monta("74", {{"TIPO", 2, K::Number}, {"DATA_INVENTARIO", 8, K::Date}, {"CODIGO_PRODUTO", 14, K::Text, Opc},
                     {"QUANTIDADE", 13, K::Number}, {"VALOR", 13, K::Amount}, {"POSSE", 1, K::Text},
                     {"CNPJ_PROPRIETARIO", 14, K::Number}, {"INSCRICAO_PROPRIETARIO", 14, K::Text, Opc},
                     {"UF_PROPRIETARIO", 2, K::Text, Opc}, {"BRANCOS", 45, K::Text, Opc}}));
    // escreve ties its rule for joining and trimming text to the name DESCRICAO, 53 columns from
    // 41 to 93.
    poe(monta("75", {{"TIPO", 2, K::Number}, {"VALIDADE_INICIAL", 8, K::Date}, {"VALIDADE_FINAL", 8, K::Date},
                     {"CODIGO_PRODUTO", 14, K::Text, Opc}, {"NCM", 8, K::Text, Opc}, {"DESCRICAO", 53, K::Text, Opc},
                     {"UNIDADE", 6, K::Text, Opc}, {"ALIQUOTA_IPI", 5, K::Number}, {"ALIQUOTA_ICMS", 4, K::Number},
                     {"REDUCAO", 5, K::Number}, {"BASE_ST", 13, K::Amount}}));
    poe(monta("76", {{"TIPO", 2, K::Number}, {"CNPJ", 14, K::Number}, {"INSCRICAO", 14, K::Text, Opc},
                     {"MODELO", 2, K::Number}, {"SERIE", 2, K::Text, Opc}, {"SUBSERIE", 2, K::Text, Opc},
                     {"NUMERO", 10, K::Number}, {"CFOP", 4, K::Number, Opc}, {"TIPO_RECEITA", 1, K::Text},
                     {"DATA", 8, K::Date}, {"UF", 2, K::Text}, {"VALOR_TOTAL", 13, K::Amount},
                     {"BASE_ICMS", 13, K::Amount}, {"VALOR_ICMS", 12, K::Amount}, {"ISENTAS", 12, K::Amount},
                     {"OUTRAS", 12, K::Amount}, {"ALIQUOTA", 2, K::Number}, {"SITUACAO", 1, K::Text}}));
    // Carries an item number but, unlike record 76, no INSCRICAO, DATA or UF; the document's
    // fields up to NUMERO end at 32.
    poe(monta("77", {{"TIPO", 2, K::Number}, {"CNPJ", 14, K::Number}, {"MODELO", 2, K::Number},
                     {"SERIE", 2, K::Text, Opc}, {"SUBSERIE", 2, K::Text, Opc}, {"NUMERO", 10, K::Number},
                     {"CFOP", 4, K::Number, Opc}, {"TIPO_RECEITA", 1, K::Text}, {"NUMERO_ITEM", 3, K::Number},
                     {"CODIGO_SERVICO", 11, K::Text, Opc}, {"QUANTIDADE", 13, K::Number}, {"VALOR", 12, K::Amount},
                     {"DESCONTO", 12, K::Amount}, {"BASE_ICMS", 12, K::Amount}, {"ALIQUOTA", 2, K::Number},
                     {"CNPJ_OPERADORA", 14, K::Number}, {"CODIGO_TERMINAL", 10, K::Number}}));
    // NATUREZA at 22 and NUMERO_NOTA at 89 to 94 are cut out again by Executa to prepare record
    // 86. It takes their positions from this layout, so they may move but not change name.
    poe(monta("85", {{"TIPO", 2, K::Number}, {"DECLARACAO", 11, K::Number}, {"DATA_DECLARACAO", 8, K::Date, Opc},
                     {"NATUREZA", 1, K::Text}, {"REGISTRO_EXPORTACAO", 12, K::Number}, {"DATA_REGISTRO", 8, K::Date, Opc},
                     {"CONHECIMENTO", 16, K::Text, Opc}, {"DATA_CONHECIMENTO", 8, K::Date, Opc},
                     {"TIPO_CONHECIMENTO", 2, K::Number}, {"PAIS", 4, K::Number}, {"RESERVADO", 8, K::Number},
                     {"DATA_AVERBACAO", 8, K::Date, Opc}, {"NUMERO_NOTA", 6, K::Number}, {"DATA_NOTA", 8, K::Date},
                     {"MODELO", 2, K::Number}, {"SERIE", 3, K::Number}, {"BRANCOS", 19, K::Text, Opc}}));
    // DATA_REGISTRO and DATA_NOTA are Text of 8 columns here, not Date as in record 85, and
    // VALOR_UNITARIO is a Number beside the Amount VALOR_PRODUTO.
    poe(monta("86", {{"TIPO", 2, K::Number}, {"REGISTRO_EXPORTACAO", 12, K::Number}, {"DATA_REGISTRO", 8, K::Text, Opc},
                     {"CNPJ_REMETENTE", 14, K::Number}, {"INSCRICAO_REMETENTE", 14, K::Text, Opc},
                     {"UF_REMETENTE", 2, K::Text}, {"NUMERO_NOTA", 6, K::Number}, {"DATA_NOTA", 8, K::Text, Opc},
                     {"MODELO", 2, K::Number}, {"SERIE", 3, K::Text}, {"CODIGO_PRODUTO", 14, K::Text, Opc},
                     {"QUANTIDADE", 11, K::Number}, {"VALOR_UNITARIO", 12, K::Number}, {"VALOR_PRODUTO", 12, K::Amount},
                     {"RELACIONAMENTO", 1, K::Text}, {"BRANCOS", 5, K::Text, Opc}}));
    // Mato Grosso do Sul
    poe(monta("8801", {{"TIPO", 2, K::Number}, {"DETALHE", 2, K::Number}, {"PERIODO", 6, K::Number},
                       {"DIRECAO", 1, K::Text}, {"DESCRICAO", 49, K::Text}, {"CFOP", 4, K::Number}, {"UF", 2, K::Text, Opc},
                       {"UNIDADE", 6, K::Text, Opc}, {"QUANTIDADE", 11, K::Number}, {"VALOR_TOTAL", 13, K::Amount},
                       {"BASE_ICMS", 13, K::Amount}, {"VALOR_ICMS", 13, K::Amount}, {"ALIQUOTA", 4, K::Number}}));
    // Differs from 8801 in the middle: DESCRICAO has 50 columns instead of 49, UF is gone and
    // INCENTIVO takes one column, so 49 + 2 and 50 + 1 give the same length.
    poe(monta("8802", {{"TIPO", 2, K::Number}, {"DETALHE", 2, K::Number}, {"PERIODO", 6, K::Number},
                       {"DIRECAO", 1, K::Text}, {"DESCRICAO", 50, K::Text}, {"CFOP", 4, K::Number},
                       {"UNIDADE", 6, K::Text, Opc}, {"QUANTIDADE", 11, K::Number}, {"INCENTIVO", 1, K::Text},
                       {"VALOR_TOTAL", 13, K::Amount}, {"BASE_ICMS", 13, K::Amount}, {"VALOR_ICMS", 13, K::Amount},
                       {"ALIQUOTA", 4, K::Number}}));
    poe(monta("88ST", {{"TIPO", 2, K::Number}, {"SUBTIPO", 2, K::Text}, {"NUMERO", 6, K::Number},
                       {"DATA_ENTRADA", 8, K::Date}, {"NOTA_PRODUTOR", 7, K::Text}, {"PRODUTOR", 9, K::Text, Opc},
                       {"CODIGO_PRODUTO", 5, K::Text}, {"DESCRICAO", 25, K::Text}, {"QUANTIDADE", 8, K::Number},
                       {"VALOR_TOTAL", 9, K::Amount}, {"UNIDADE", 2, K::Text}, {"PESO", 10, K::Number},
                       {"DIFERENCA_PESO", 7, K::Number}, {"BASE_DIFERENCA", 9, K::Number}, {"VALOR_ICMS", 9, K::Amount},
                       {"ICMS", 8, K::Amount}}));
    // SUBTIPO is 3 wide because the line carries SME or SMS; 88SM is only the key of the layout
    // and the query. TEXTO has 34 columns, and the longer text, "Sem movimento de entradas", uses
    // 25.
    poe(monta("88SM", {{"TIPO", 2, K::Number}, {"SUBTIPO", 3, K::Text}, {"CNPJ", 14, K::Text},
                       {"INSCRICAO", 14, K::Text, Opc}, {"TEXTO", 34, K::Text}, {"BRANCOS", 59, K::Text, Opc}}));
    poe(monta("88EC", {{"TIPO", 2, K::Number}, {"SUBTIPO", 2, K::Text}, {"NOME", 39, K::Text}, {"CPF", 11, K::Number},
                       {"CRC", 10, K::Text, Opc}, {"TELEFONE", 11, K::Number}, {"EMAIL", 50, K::Text, Opc},
                       {"ALTERADO", 1, K::Text}}));
    // NOME, CNPJ, CPF, TELEFONE and EMAIL are the field names in ConfiguracoesSF, and all are
    // Required, so a blank setting has to be refused beforehand by VerificaOpcoes.
    poe(monta("88SF", {{"TIPO", 2, K::Number}, {"SUBTIPO", 2, K::Text}, {"NOME", 35, K::Text}, {"CNPJ", 14, K::Number},
                       {"CPF", 11, K::Number}, {"TELEFONE", 11, K::Number}, {"EMAIL", 50, K::Text}, {"INDICADOR", 1, K::Text}}));
    // GRF (São Paulo)
    poe(monta("88C", {{"TIPO", 2, K::Number}, {"SUBTIPO", 1, K::Text}, {"CNPJ_CPF", 14, K::Text, Opc},
                      {"MODELO", 2, K::Number}, {"SERIE", 3, K::Text}, {"NUMERO", 6, K::Number}, {"CFOP", 4, K::Number},
                      {"NUMERO_ITEM", 3, K::Number}, {"CODIGO_PRODUTO", 14, K::Text, Opc}, {"QUANTIDADE", 11, K::Number},
                      {"BC_ST_ORIGEM", 12, K::Number}, {"ICMS_ST", 12, K::Number}, {"ICMS_ST_COMPLEMENTAR", 12, K::Number},
                      {"BC_RETENCAO", 12, K::Number}, {"PARCELA_IMPOSTO_RETIDO", 12, K::Number}, {"BRANCOS", 6, K::Text, Opc}}));
    poe(monta("88D", {{"TIPO", 2, K::Number}, {"SUBTIPO", 1, K::Text}, {"CNPJ_CPF", 14, K::Text, Opc},
                      {"IE", 14, K::Text, Opc}, {"UF", 2, K::Text, Opc}, {"MODELO", 2, K::Number}, {"SERIE", 3, K::Text},
                      {"NUMERO", 6, K::Number}, {"EMITENTE", 1, K::Text}, {"DATA_EMISSAO", 8, K::Date},
                      {"DATA_ENTRADA", 8, K::Date}, {"CNPJ_CPF_ENTRADA", 14, K::Text, Opc}, {"UF_ENTRADA", 2, K::Text, Opc},
                      {"IE_ENTRADA", 14, K::Text, Opc}, {"CNPJ_CPF_REC", 14, K::Text}, {"UF_REC", 2, K::Text},
                      {"IE_REC", 14, K::Text, Opc}, {"BRANCOS", 5, K::Text, Opc}}));
    poe(monta("88E", {{"TIPO", 2, K::Number}, {"SUBTIPO", 1, K::Text}, {"CNPJ_CPF", 14, K::Text}, {"IE", 14, K::Text, Opc},
                      {"CODIGO_PRODUTO", 14, K::Text, Opc}, {"CODIGO_PRODUTO_SEFAZ", 14, K::Text, Opc},
                      {"BRANCOS", 67, K::Text, Opc}}));
    // Three pairs of plate and UF, 7 + 2 columns each, take 72 to 98, and all of them may be
    // missing.
    poe(monta("88T", {{"TIPO", 2, K::Number}, {"SUBTIPO", 1, K::Text}, {"CNPJ_CPF", 14, K::Text, Opc},
                      {"DATA_RECEBIMENTO", 8, K::Date}, {"UF", 2, K::Text, Opc}, {"MODELO", 2, K::Number},
                      {"SERIE", 3, K::Text}, {"NUMERO", 6, K::Number}, {"EMITENTE", 1, K::Text}, {"CIF_FOB", 1, K::Text},
                      {"CNPJCPF_FRETE", 14, K::Text}, {"UF_FRETE", 2, K::Text, Opc}, {"IE_FRETE", 14, K::Text, Opc},
                      {"MODAL", 1, K::Number}, {"PLACA_1", 7, K::Text, Opc}, {"UF_1", 2, K::Text, Opc},
                      {"PLACA_2", 7, K::Text, Opc}, {"UF_2", 2, K::Text, Opc}, {"PLACA_3", 7, K::Text, Opc},
                      {"UF_3", 2, K::Text, Opc}, {"BRANCOS", 28, K::Text, Opc}}));
    // Written in place of 88C, 88D, 88E and 88T when the 88C query has no rows: 2 + 1 + 14 + 32 +
    // 77 = 126.
    poe(monta("88M", {{"TIPO", 2, K::Number}, {"SUBTIPO", 1, K::Text}, {"CNPJ_CPF", 14, K::Text},
                      {"MENSAGEM", 32, K::Text}, {"BRANCOS", 77, K::Text, Opc}}));
    return r;
}

// A line of record 90: the company, a pair of type and count for each type, blanks and the
// number of type-90 lines.
RecordLayout registro90(const QStringList& tipos, int brancos)
{
    // Built apart from the registros table, because its columns depend on the type list: 30 fixed
    // columns at the front, then 10 for each type.
    RecordLayout r{QStringLiteral("Sintegra"), QStringLiteral("90"), LarguraLinha, {}};
    int posicao = 1;
    const auto campo = [&](const QString& nome, int largura, FieldKind tipo, RecordField::Presence p = RecordField::Required) {
        r.fields.emplace_back(nome, posicao, largura, tipo, p);
        posicao += largura;
    };
    campo(QStringLiteral("TIPO"), 2, K::Number);
    campo(QStringLiteral("CNPJ"), 14, K::Number);
    campo(QStringLiteral("INSCRICAO"), 14, K::Text, Opc);
    // Names carry the type, such as TIPO_50 and TOTAL_50, and escreveRegistro90 fills its map
    // under the same names. Eight columns hold a count up to 99999999.
    for (const QString& t : tipos) {
        campo(QStringLiteral("TIPO_") + t, 2, K::Number);
        campo(QStringLiteral("TOTAL_") + t, 8, K::Number);
    }
    campo(QStringLiteral("BRANCOS"), brancos, K::Text, Opc);
    campo(QStringLiteral("LINHAS_90"), 1, K::Number);
    checkLayout(r);
    return r;
}

}  // namespace

const RecordLayout& Registro(const QString& tipo)
{
    // Built on the first call and not changed afterwards, so returned references stay valid for
    // the whole program.
    static const QHash<QString, RecordLayout> todos = registros();
    const auto i = todos.constFind(tipo);
    if (i == todos.cend()) throw Error(QStringLiteral("Arquivo Sintegra: o registro %1 não existe.").arg(tipo));
    return *i;
}

const QStringList& TiposRegistro90(int linha)
{
    static const QStringList primeira = {"50", "51", "53", "54", "60", "61", "70", "71", "74"};
    // 99 comes last and carries the grand total rather than a count of lines of that type. A type
    // written but absent from both lists, like 10 and 11, has to be added to the total separately.
    static const QStringList segunda = {"75", "76", "77", "85", "86", "88", "99"};
    return linha == 1 ? primeira : segunda;
}

const RecordLayout& Registro90(int linha)
{
    // The blanks make up for the number of types: 30 + 9 x 10 + 5 + 1 = 126 on the first line, 30
    // + 7 x 10 + 25 + 1 = 126 on the second. A type added to a list takes 10 columns from its
    // blanks, which the first line does not have.
    static const RecordLayout primeira = registro90(TiposRegistro90(1), 5);
    static const RecordLayout segunda = registro90(TiposRegistro90(2), 25);
    return linha == 1 ? primeira : segunda;
}

}  // namespace kardo::sintegra
