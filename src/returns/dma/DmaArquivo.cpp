/*
 * Writes one company's DMA return for a month as fixed-width text lines, mostly from database
 * totals for its company group. The constant layouts fix each line's fields, the SQL fragments
 * select the month's entries and exits, and Mes joins the two by field name, adding the leading
 * fields shared by the monthly records. CFOP codes pass through DetalhamentoEntrada and
 * DetalhamentoSaida, which give the detail type that records 10, 11 and 13 add up by. EscreveDMA
 * runs the record writers in file order, lends one declarants query to two of them, and ends with
 * record 99, which repeats the number of 01 lines counted at the start.
 */
#include "returns/dma/DmaArquivo.h"

#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/db/query.h"
#include "platform/textfile/fixed_record.h"
#include "platform/textfile/return_file.h"

#include <QDate>
#include <QRegularExpression>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

using kardo::FieldKind;
using kardo::RecordField;
using kardo::RecordLayout;
using kardo::db::Query;

namespace kardo::dma {

namespace {

// Namespace constants of one source file are initialised from top to bottom, so this has to stay
// above the layouts that are built from it. The same holds further down for Grupo, which
// Declarantes uses.
const QString Arquivo = QStringLiteral("DMA");

// -- Record types

RecordField numero(const char* nome, int largura, RecordField::Presence p = RecordField::Required)
{
    // Numbers are required unless the layout says otherwise, while texts are optional by default.
    // A numeric field whose source may be empty therefore has to pass Optional, as CPF_RESPONSAVEL
    // does.
    return {QString::fromUtf8(nome), 0, largura, FieldKind::Number, p};
}
RecordField texto(const char* nome, int largura, RecordField::Presence p = RecordField::Optional)
{
    return {QString::fromUtf8(nome), 0, largura, FieldKind::Text, p};
}
// Amounts are optional with no way to change it, and 12 characters wide unless a layout gives
// another width, as OUTRAS in record 13 does with 11.
RecordField valor(const char* nome, int largura = 12) { return {QString::fromUtf8(nome), 0, largura, FieldKind::Amount, RecordField::Optional}; }

// The fields placed one after the other.
RecordLayout registro(const QString& tipoRegistro, std::vector<RecordField> campos)
{
    // The order of the vector is the order on the line. Record 99, for example, has a field of 2
    // characters followed by one of 5, so its line is 7 characters long. Inserting a field in the
    // middle moves every field after it.
    return kardo::appendFields({Arquivo, tipoRegistro, 0, {}}, std::move(campos));
}

// A record of the month: type, year, month and establishment registration before its fields.
RecordLayout registroMes(const QString& tipoRegistro, std::vector<RecordField> campos)
{
    // These four fields take 2 + 4 + 2 + 8 = 16 characters. Their names must match the ones
    // Mes::escreve answers itself, because the queries and value maps are not asked for them.
    std::vector<RecordField> todos = {texto("TIPO_REGISTRO", 2, RecordField::Required), numero("ANO_REFERENCIA", 4),
                                      numero("MES_REFERENCIA", 2), numero("INSCRICAO_ESTADUAL", 8)};
    for (RecordField& c : campos) todos.push_back(std::move(c));
    return registro(tipoRegistro, std::move(todos));
}

// Built with registro rather than registroMes, because this line carries no year, month or
// registration. The CPF is numeric but optional, so an accountant without one does not stop the
// return.
const RecordLayout Registro00 =
    registro(QStringLiteral("00"), {texto("TIPO_REGISTRO", 2, RecordField::Required), texto("ID_ARQUIVO", 5),
                                    texto("INF_PADRAO", 1), numero("CPF_RESPONSAVEL", 11, RecordField::Optional),
                                    texto("NOME_RESPONSAVEL", 35), texto("ANO_LAYOUT", 4)});
// The municipality, CNAE and inspectorate are numbers and so required. verificaDeclarante tests
// exactly these three before anything is written, so a new required field here needs a matching
// test there.
const RecordLayout Registro01 = registroMes(
    QStringLiteral("01"),
    {texto("RETIFICACAO", 1), texto("BAIXA_EMPRESA", 1), texto("INSC_UNICA", 1), texto("MUDANCA_CONDICAO", 1),
     texto("DATA_ENCERRACAO_BALANCO", 8), texto("RAZAO_SOCIAL", 50), numero("CODIGO_MUNICIPIO", 5), numero("CNAE", 7),
     numero("CODIGO_INSPETORIA", 2), texto("CONSOLADACAO_PERIODO", 1)});
// The names after the common prefix are also the column aliases of the query in registros08, since
// escreveLinhas looks values up by name. A field and its alias have to be renamed together;
// records 09 and 16 work the same way.
const RecordLayout Registro08 =
    registroMes(QStringLiteral("08"), {texto("UF", 2), valor("VALOR_CONTABIL"), valor("BASE_ICMS"), valor("OUTRA"),
                                       valor("ICMS_ST_PRODUTOS_ESPECIFICOS"), valor("ICMS_ST_OUTROS_PRODUTOS")});
const RecordLayout Registro09 = registroMes(
    QStringLiteral("09"), {texto("UF", 2), valor("VALOR_CONTABIL_NAO_CONTR"), valor("VALOR_CONTABIL_CONTR"),
                           valor("BASE_CALCULO_NAO_CONTRIBUINTE"), valor("BASE_CALCULO_CONTRIBUINTE"), valor("OUTRA"),
                           valor("ICMS_ST")});
RecordLayout porDetalhamento(const QString& tipoRegistro)
{
    // Entries and exits share this layout and differ only in the record type. The overload further
    // down that takes a Mes fills it, and it tells the two apart by that type.
    return registroMes(tipoRegistro, {texto("STATUS", 1), numero("NUMERO_DETALHAMENTO", 1), texto("TIPO_DETALHAMENTO", 2),
                                      valor("VALOR_CONTABIL"), valor("BASE_CALCULO"), valor("ISENTA"), valor("OUTRA")});
}
const RecordLayout Registro10 = porDetalhamento(QStringLiteral("10"));
const RecordLayout Registro11 = porDetalhamento(QStringLiteral("11"));
// registros13 gives values to COMPRA_ATIVO_IMOBILIZADO, AQUISICAO_MATERIAL_USO, OUTRAS and TOTAL.
// The other amounts receive none, which the optional presence of valor allows, but they still hold
// their place on the line.
const RecordLayout Registro13 = registroMes(
    QStringLiteral("13"), {texto("STATUS", 1), valor("COMPRA_ATIVO_IMOBILIZADO"), valor("AQUISICAO_MATERIAL_USO"),
                           valor("TRANSF_ATIVO_IMOBILIZADO"), valor("TRANSF_MAT_USO_CONSUMO"), valor("ENTRADA_RETORNO"),
                           valor("OUTRAS", 11), valor("TOTAL")});
// This record and record 15 are filled from one and the same query row in registros14e15, so a
// field name may not appear in both with different meanings.
const RecordLayout Registro14 = registroMes(
    QStringLiteral("14"), {valor("TRIBUTADO_SAIDA"), valor("OUTRAS_SAIDA"), valor("ESTORNO_CREDITO"), valor("TRIBUTADO_ENTRADA"),
                           valor("OUTRAS_ENTRADA"), valor("ESTORNO_DEBITO"), valor("SALDO_CREDOR_ANTERIOR")});
const RecordLayout Registro15 = registroMes(
    QStringLiteral("15"), {valor("CC_DEDUCOES"), valor("CC_IMPOSTO_RECOLHER"), valor("IMPOSTO_DEBITADO"),
                           valor("IMPOSTO_CREDITADO"), valor("SALDO_DEVEDOR"), valor("SALDO_CREDOR"),
                           valor("DIFERENCA_ALIQUOTA")});
const RecordLayout Registro16 = registroMes(
    QStringLiteral("16"), {valor("ICMS_ST_ANTECIPACAO"), valor("ICMS_ST_RETENCAO"), valor("ICMS_IMPORT_IND"),
                           valor("ICMS_IMPORT_IMOB"), valor("VALOR_INDEFERIMENTO"), valor("IMPOSTO_RECOLHIDO")});
// The two counts are made optional explicitly and the amounts are so by default. That is what lets
// registros17 write this line with nothing but the common prefix filled.
const RecordLayout Registro17 = registroMes(
    QStringLiteral("17"), {numero("NUMERO_EMPREGADOS", 6, RecordField::Optional), numero("KWH_CONSUMIDOS", 7, RecordField::Optional),
                           valor("VALOR_RECOLHIDO_COFINS", 11), valor("VALOR_ICMS_ATIVO_7"), valor("VALOR_ICMS_ATIVO_12"),
                           valor("VALOR_ICMS_ATIVO_17"), valor("VALOR_ICMS_USO_7"), valor("VALOR_ICMS_USO_12")});
const RecordLayout Registro21 = registroMes(
    QStringLiteral("21"), {texto("CRC_CONTABILISTA", 7), texto("UF_CONTABILISTA", 2), texto("NOME_CONTABILISTA", 35),
                           texto("TIPO_LOGRADOURO_CONTABILISTA", 3), texto("ENDERECO_CONTABILISTA", 30), texto("UF_ENDERECO", 2)});
// ENDERECO_CONTABILISTA is 5 characters wide here and receives the city's CODIGO_GIA, while the
// field of the same name in record 21 is 30 wide and receives the office address.
const RecordLayout Registro22 = registroMes(
    QStringLiteral("22"), {texto("BAIRRO_LOGRADOURO", 16), texto("NUMERO_LOGRADOURO", 9), texto("TELEFONE_CONTABILISTA", 16),
                           texto("CEP_CONTABILISTA", 8), texto("ENDERECO_CONTABILISTA", 5), texto("MUNICIPIO_CONTABILISTA", 30)});
const RecordLayout Registro99 = registro(QStringLiteral("99"), {texto("TIPO_REGISTRO", 2, RecordField::Required),
                                                                numero("QUANTIDADE_DMA", 5)});

// -- Detail types of the CFOPs

struct Faixa {
    // Both ends are inclusive, so a single code is written with de equal to ate. The numbers are
    // full CFOPs in some tables and only the last three digits in another, and the caller must
    // pass the code in the form its table uses.
    int de;
    int ate;
    const char* tipo;
};

// The type of the first range holding the code; listado false when none does.
Detalhamento procura(std::initializer_list<Faixa> faixas, int codigo, const char* foraDaLista)
{
    // The ranges are tried in the order written, so if two of them ever overlapped the earlier one
    // would decide.
    for (const Faixa& f : faixas)
        if (codigo >= f.de && codigo <= f.ate) return {QLatin1String(f.tipo), true};
    // The fallback type is usually also the type of listed codes, so only listado tells the two
    // cases apart. Records 10 and 11 ignore the flag and add such a row under the fallback type;
    // record 13 leaves it out.
    return {QLatin1String(foraDaLista), false};
}

}  // namespace

// Classifies an entry by its CFOP. The leading digit selects the table, because the same type
// number stands for different groups in imports and in domestic entries: 3551 gives 04, while 1551
// gives 07.
Detalhamento DetalhamentoEntrada(int cfop)
{
    // Imports are compared by the full four digits and fall back to 06. They have to be handled
    // before the modulo below, which would otherwise run 3251 through the domestic table as 251
    // and give 04 instead of 03.
    if (cfop / 1000 == 3)
        return procura({{3101, 3102, "01"}, {3126, 3127, "01"}, {3201, 3202, "02"}, {3205, 3207, "02"}, {3211, 3211, "02"},
                        {3503, 3503, "02"}, {3251, 3251, "03"}, {3301, 3301, "03"}, {3351, 3356, "03"}, {3551, 3551, "04"},
                        {3556, 3556, "05"}, {3553, 3553, "06"}, {3930, 3930, "06"}, {3949, 3949, "06"}},
                       cfop, "06");
    // Stops codes that are no entries, including the 0 that stands for a missing CFOP. Without it
    // an exit such as 5102 would be cut to 102 below and be listed as type 01.
    if (cfop / 1000 != 1 && cfop / 1000 != 2) return {QStringLiteral("09"), false};
    // Leading digits 1 and 2 share one table through the last three digits, so 1102 and 2102 both
    // become 102 and give 01. Both 1949 and 1999 give 09, but only the first is listed, so only
    // the first reaches the sums of record 13.
    return procura({{101, 102, "01"}, {111, 111, "01"}, {113, 113, "01"}, {116, 118, "01"}, {120, 122, "01"},
                    {124, 126, "01"}, {401, 401, "01"}, {403, 403, "01"}, {501, 501, "01"}, {151, 154, "02"},
                    {408, 409, "02"}, {201, 209, "03"}, {410, 411, "03"}, {503, 504, "03"}, {251, 257, "04"},
                    {301, 306, "05"}, {351, 356, "06"}, {406, 406, "07"}, {551, 552, "07"}, {407, 407, "08"},
                    {556, 557, "08"}, {414, 415, "09"}, {451, 452, "09"}, {553, 555, "09"}, {901, 926, "09"},
                    {949, 949, "09"}},
                   cfop % 1000, "09");
}

// Classifies an exit by its CFOP. Digits 5 and 6 have separate tables because their ranges differ:
// 5555 lies within 5551 to 5557 and is listed, while 6555 falls between two ranges and comes back
// as 07 with listado false.
Detalhamento DetalhamentoSaida(int cfop)
{
    switch (cfop / 1000) {
    case 5:
        return procura({{5101, 5106, "01"}, {5109, 5120, "01"}, {5122, 5125, "01"}, {5401, 5403, "01"}, {5405, 5405, "01"},
                        {5501, 5502, "01"}, {5151, 5153, "02"}, {5155, 5156, "02"}, {5408, 5409, "02"}, {5201, 5202, "03"},
                        {5205, 5210, "03"}, {5410, 5411, "03"}, {5503, 5503, "03"}, {5251, 5258, "04"}, {5301, 5307, "05"},
                        {5351, 5357, "06"}, {5412, 5415, "07"}, {5451, 5451, "07"}, {5551, 5557, "07"}, {5901, 5929, "07"},
                        {5931, 5932, "07"}, {5949, 5949, "07"}},
                       cfop, "07");
    case 6:
        return procura({{6101, 6120, "01"}, {6122, 6125, "01"}, {6401, 6404, "01"}, {6501, 6502, "01"}, {6151, 6153, "02"},
                        {6155, 6156, "02"}, {6408, 6409, "02"}, {6201, 6202, "03"}, {6205, 6210, "03"}, {6410, 6411, "03"},
                        {6503, 6503, "03"}, {6251, 6258, "04"}, {6301, 6307, "05"}, {6351, 6357, "06"}, {6412, 6415, "07"},
                        {6551, 6554, "07"}, {6556, 6557, "07"}, {6901, 6925, "07"}, {6929, 6929, "07"}, {6931, 6932, "07"},
                        {6949, 6949, "07"}},
                       cfop, "07");
    // Exports have a shorter scale whose last type, 04, is also the fallback. registros13 depends
    // on this when it looks for 04 instead of 07 on codes that begin with 7.
    case 7:
        return procura({{7101, 7102, "01"}, {7105, 7106, "01"}, {7127, 7127, "01"}, {7501, 7501, "01"}, {7201, 7202, "02"},
                        {7205, 7207, "02"}, {7210, 7211, "02"}, {7251, 7251, "03"}, {7301, 7301, "03"}, {7358, 7358, "03"},
                        {7551, 7551, "04"}, {7553, 7553, "04"}, {7556, 7556, "04"}, {7930, 7930, "04"}, {7949, 7949, "04"}},
                       cfop, "04");
    // Reached by a CFOP of 0 and by codes that begin with an entry digit. They still count in
    // record 11, under 07, but not in record 13.
    default:
        return {QStringLiteral("07"), false};
    }
}

namespace {

// -- Queries

QVariant campo(Query& q, const char* nome) { return q.fieldByName(QLatin1String(nome)).value(); }
QString textoDe(Query& q, const char* nome) { return q.fieldByName(QLatin1String(nome)).asString(); }
// Amounts are turned into whole cents before they are added across rows, so the totals carry no
// binary rounding. fromCents turns them back when the line is written.
qint64 centavos(Query& q, const char* nome) { return toCents(campo(q, nome)); }

// The establishment registration: the first 8 digits, "00000000" when none.
QString inscricao(const char* coluna)
{
    // Shorter registrations are filled on the left, so 123456 becomes 00123456. Queries group by
    // this expression, so companies with the same result share one line, and all those without a
    // registration fall together under the zeros.
    return QStringLiteral("lpad(left(coalesce(kardo.so_numero(%1), ''), 8), 8, '0')").arg(QLatin1String(coluna));
}

// The second half keeps the company in the list even if the function returns no row for it, and
// UNION rather than UNION ALL removes it when it comes from both sides.
const QString Grupo = QStringLiteral("(SELECT kardo_fis.empresas_grupo_cnpj(:CODIGO_EMPRESA) UNION SELECT CAST(:CODIGO_EMPRESA AS integer))");

// The declaring companies: those of the group that are nobody's branch, and the company itself;
// with their city through the postal code when it exists. The municipality is the IBGE code's
// last five digits, the code 2903201 replaced by 3202 ("03202") first.
const QString Declarantes = QStringLiteral(
    "SELECT E.CODIGO_EMPRESA, %1 AS INSCRICAO_ESTADUAL, E.RAZAO_SOCIAL,\n"
    "       nullif(kardo.so_numero(E.CNAE), '') AS CNAE, nullif(kardo.so_numero(E.CODIGO_INSPETORIA), '') AS CODIGO_INSPETORIA,\n"
    "       C.ID_CIDADE, right(lpad(CASE btrim(C.CODIGO_MUNICIPIO_IBGE) WHEN '2903201' THEN '3202'\n"
    "                                   ELSE nullif(btrim(C.CODIGO_MUNICIPIO_IBGE), '') END, 7, '0'), 5) AS CODIGO_MUNICIPIO\n"
    "  FROM KARDO_FIS.EMPRESA E\n"
    "  LEFT JOIN KARDO_FIS.V_CIDADE_EMPRESA C ON C.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
    " WHERE E.CODIGO_EMPRESA IN %2\n"
    "   AND (E.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "        OR NOT EXISTS (SELECT 1 FROM KARDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA))\n"
    " ORDER BY E.CODIGO_EMPRESA")
                                 .arg(inscricao("E.INSCRICAO_ESTADUAL"), Grupo);

// The fiscal-year configuration of a company in force on the month's first day, the latest first.
QString configuracao(const QString& empresa)
{
    // The argument is placed in the SQL as text, so it may be a plain code, as in registros00e01,
    // or a whole subselect, as in registros21e22. Both dates are compared with the first day only:
    // a configuration that ends on the 10th still serves the month, and one that starts on the 2nd
    // does not. The id settles ties between equal start dates.
    return QStringLiteral("SELECT CE.*\n"
                          "  FROM KARDO_FIS.CONFIGURACAO_EXERCICIO CE\n"
                          " WHERE CE.CODIGO_EMPRESA = %1\n"
                          "   AND CE.DATA_INICIO <= :DATA_INICIAL AND CE.DATA_FINAL >= :DATA_INICIAL\n"
                          " ORDER BY CE.DATA_INICIO DESC, CE.ID_CONFIGURACAO_EXERCICIO DESC\n"
                          " LIMIT 1")
        .arg(empresa);
}

// Valid notes: neither cancelled nor denied.
const QString NaoCancelada = QStringLiteral("coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')");

// The base, exempt and other amounts of a producer note of a company whose livestock parameter
// keeps the tax out of the books count only when the note prints its return.
const QString ContaNoLivro = QStringLiteral(
    "(coalesce(V.ORIGEM, '') <> 'FE' OR coalesce(PP.IMPRIME_IMPOSTO_LIVROS, 1) <> 0 OR coalesce(N.IMPRIME_NOTA_DEVOLUCAO, 0) <> 0)");

// The group's entries of the month by book date, with their note, the company and its switch.
QString entradas()
{
    // The later of the two dates decides the month: a note issued on 30 January and received on 2
    // February belongs to February. PostgreSQL's greatest skips nulls, so one missing date leaves
    // the other in charge. The left joins keep entries that have no note, parameters or state row.
    // The text ends inside the WHERE clause, so callers can go on with AND or GROUP BY.
    return QStringLiteral("  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
                          "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
                          "  LEFT JOIN KARDO_MAT.NOTA_ENTRADA N ON N.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL\n"
                          "  LEFT JOIN KARDO_PEC.PARAMETROS PP ON PP.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
                          "  LEFT JOIN KARDO_MAT.ESTADO UF ON UF.UF = V.UF\n"
                          " WHERE V.CODIGO_EMPRESA IN %1\n"
                          "   AND greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n")
        .arg(Grupo);
}

// The group's exits of the month by issue date.
QString saidas()
{
    // Has the same shape as entradas, with aliases V, E and UF, but joins neither the note nor the
    // livestock parameters. ContaNoLivro names N and PP and therefore cannot be combined with this
    // fragment.
    return QStringLiteral("  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                          "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
                          "  LEFT JOIN KARDO_MAT.ESTADO UF ON UF.UF = V.UF\n"
                          " WHERE V.CODIGO_EMPRESA IN %1\n"
                          "   AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL\n")
        .arg(Grupo);
}

// Rows of another state: a known state with a region, not the establishment's own.
const QString OutroEstado = QStringLiteral("   AND coalesce(UF.CODIGO_REGIAO_UF, 'DE') <> 'DE' AND V.UF <> E.UF\n");

// -- Writing

struct Mes {
    // Both members are references, so a Mes may not outlive the file and the period it was made
    // from. EscreveDMA keeps it as a local and passes it down by constant reference.
    ReturnFile& arquivo;
    const PeriodoDMA& periodo;

    // One line of a record of the month; the values by field name, the leading ones added.
    void escreve(const RecordLayout& l, const QString& ie, const RecordValues& valores) const
    {
        // The leading fields are answered before the caller's values are asked, so a query column
        // called INSCRICAO_ESTADUAL never overrides ie. The lambda holds references to this call's
        // arguments and is used up by composeRecord before they go out of scope.
        const RecordValues todos = [&](const QString& nome) -> QVariant {
            if (nome == QLatin1String("TIPO_REGISTRO")) return l.record;
            if (nome == QLatin1String("ANO_REFERENCIA")) return periodo.ano;
            if (nome == QLatin1String("MES_REFERENCIA")) return periodo.mes;
            if (nome == QLatin1String("INSCRICAO_ESTADUAL")) return ie;
            return valores(nome);
        };
        arquivo.writeLine(l.record, composeRecord(l, todos));
    }
    void escreve(const RecordLayout& l, const QString& ie, const QVariantMap& valores) const
    {
        // Wraps the map as a lookup by name, so lines built from maps and lines built from query
        // rows take the same path through the overload above.
        escreve(l, ie, valuesOf(valores));
    }
    // Every row of the query, its columns named as the fields.
    void escreveLinhas(const RecordLayout& l, const QString& sql) const
    {
        Query q;
        AbrePeriodo(q, sql, periodo);
        // A month without matching rows writes no line of this record and raises no error. The
        // registration is read apart from the row because escreve takes it as an argument for the
        // prefix.
        for (; !q.eof(); q.next()) escreve(l, textoDe(q, "INSCRICAO_ESTADUAL"), valuesOf(q));
    }
};

// A declarant of record 01: refused without what the state's program requires of it.
void verificaDeclarante(Query& q)
{
    // Works on the current row and does not move the cursor, so registros00e01 can call it inside
    // its loop.
    const QString empresa = textoDe(q, "CODIGO_EMPRESA");
    // The Declarantes query turns empty text into NULL with nullif, so this one test covers both a
    // blank and a missing value. The inspectorate below is treated alike.
    if (campo(q, "CNAE").isNull())
        throw Error(QStringLiteral("A empresa %1 não tem o CNAE informado no seu cadastro. A DMA não foi gerada.").arg(empresa));
    if (campo(q, "CODIGO_INSPETORIA").isNull())
        throw Error(QStringLiteral("A empresa %1 não tem a inspetoria fazendária informada no seu cadastro. A DMA não foi gerada.")
                        .arg(empresa));
    // The query keeps NULL through lpad and right, so a city without an IBGE code arrives here as
    // NULL and not as zeros. With a code such as 2927408 the value is 27408.
    if (campo(q, "CODIGO_MUNICIPIO").isNull())
        throw Error(QStringLiteral("A cidade da empresa %1 não tem o código de município do IBGE. A DMA não foi gerada.").arg(empresa));
}

// Records 00 and 01, from the declarants with their city; returns the number of 01 lines.
int registros00e01(const Mes& m, Query& declarantes)
{
    // Counts the declarants that have a city. The loop that writes the 01 lines applies the same
    // condition, so the count equals the lines written and can go into record 99.
    int quantidade = 0;
    // This first pass only checks. An incomplete declarant, even the last one, therefore raises
    // its error before the first line goes to the file. Declarants without a city are passed over
    // and not checked.
    for (declarantes.first(); !declarantes.eof(); declarantes.next())
        if (!campo(declarantes, "ID_CIDADE").isNull()) {
            verificaDeclarante(declarantes);
            ++quantidade;
        }
    if (quantidade == 0)
        throw Error(QStringLiteral("Nenhuma empresa declarante da DMA tem CEP e cidade cadastrados. A DMA não foi gerada."));

    // Looks for the one responsible person of the file: the first declarant, by company code, that
    // has a city and a fiscal-year configuration in force. Each loop calls first() because they
    // all share one cursor, which the loop before left at the end.
    for (declarantes.first(); !declarantes.eof(); declarantes.next()) {
        if (campo(declarantes, "ID_CIDADE").isNull()) continue;
        Query c;
        AbrePeriodo(c, configuracao(textoDe(declarantes, "CODIGO_EMPRESA")), m.periodo);
        if (c.isEmpty()) continue;
        // Keeps digits only and at most the 11 the field holds, so 111.222.333-44 becomes
        // 11122233344. When nothing remains, a null is passed below instead of an empty text, so
        // the optional number counts as having no value.
        const QString cpf = textoDe(c, "CONTADOR_CPF").remove(QRegularExpression(QStringLiteral("[^0-9]"))).left(11);
        // INF_PADRAO is the letter O and not the digit zero, and ANO_LAYOUT is a fixed text that
        // does not follow the year of the period.
        m.arquivo.writeLine(Registro00.record,
                            composeRecord(Registro00, valuesOf({{QStringLiteral("TIPO_REGISTRO"), QStringLiteral("00")},
                                                                {QStringLiteral("ID_ARQUIVO"), QStringLiteral("DMA")},
                                                                {QStringLiteral("INF_PADRAO"), QStringLiteral("O")},
                                                                {QStringLiteral("CPF_RESPONSAVEL"), cpf.isEmpty() ? QVariant() : QVariant(cpf)},
                                                                {QStringLiteral("NOME_RESPONSAVEL"), campo(c, "CONTADOR_NOME")},
                                                                {QStringLiteral("ANO_LAYOUT"), QStringLiteral("2000")}})));
        break;
    }

    // Builds the first day of the month as day, month and year without separators: March 2024
    // gives 01032024, exactly the 8 characters of the field. The zero padding keeps single-digit
    // months at two characters.
    const QString encerramento = QStringLiteral("01%1%2").arg(m.periodo.mes, 2, 10, QLatin1Char('0')).arg(m.periodo.ano, 4, 10, QLatin1Char('0'));
    for (declarantes.first(); !declarantes.eof(); declarantes.next()) {
        if (campo(declarantes, "ID_CIDADE").isNull()) continue;
        const QString n = QStringLiteral("N");
        // The five yes-or-no fields are written as N for every declarant. The remaining values
        // come from the row that the first pass has already checked.
        m.escreve(Registro01, textoDe(declarantes, "INSCRICAO_ESTADUAL"),
                  {{QStringLiteral("RETIFICACAO"), n}, {QStringLiteral("BAIXA_EMPRESA"), n}, {QStringLiteral("INSC_UNICA"), n},
                   {QStringLiteral("MUDANCA_CONDICAO"), n}, {QStringLiteral("DATA_ENCERRACAO_BALANCO"), encerramento},
                   {QStringLiteral("RAZAO_SOCIAL"), campo(declarantes, "RAZAO_SOCIAL")},
                   {QStringLiteral("CODIGO_MUNICIPIO"), campo(declarantes, "CODIGO_MUNICIPIO")},
                   {QStringLiteral("CNAE"), campo(declarantes, "CNAE")},
                   {QStringLiteral("CODIGO_INSPETORIA"), campo(declarantes, "CODIGO_INSPETORIA")},
                   {QStringLiteral("CONSOLADACAO_PERIODO"), n}});
    }
    return quantidade;
}

// Records 08: entries from other states by IE and state.
void registros08(const Mes& m)
{
    // OUTRA prefers the row's own amount when it is positive. Otherwise an FE row takes its whole
    // TOTAL_ITEM if the company's parameter is 0 and the note does not print its return. With a
    // TOTAL_ITEM of 500.00 and no other amount, such a row adds 500.00 to OUTRA and nothing to
    // BASE_ICMS. A company without parameters counts as 1, so its base is kept. States with no
    // region are dropped by OutroEstado.
    m.escreveLinhas(Registro08,
                    QStringLiteral("SELECT %1 AS INSCRICAO_ESTADUAL, V.UF,\n"
                                   "       sum(V.VALOR_CONTABIL) AS VALOR_CONTABIL,\n"
                                   "       sum(CASE WHEN coalesce(V.ORIGEM, '') <> 'FE' OR coalesce(PP.IMPRIME_IMPOSTO_LIVROS, 1) = 1\n"
                                   "                THEN V.BASE_CALCULO_ICMS ELSE 0 END) AS BASE_ICMS,\n"
                                   "       sum(CASE WHEN V.VALOR_ICMS_OUTRAS > 0 THEN V.VALOR_ICMS_OUTRAS\n"
                                   "                WHEN V.ORIGEM = 'FE' AND coalesce(PP.IMPRIME_IMPOSTO_LIVROS, 1) = 0\n"
                                   "                     AND coalesce(N.IMPRIME_NOTA_DEVOLUCAO, 0) = 0 THEN V.TOTAL_ITEM\n"
                                   "                ELSE 0 END) AS OUTRA,\n"
                                   "       0 AS ICMS_ST_PRODUTOS_ESPECIFICOS,\n"
                                   "       sum(V.BASE_CALCULO_ST) AS ICMS_ST_OUTROS_PRODUTOS\n")
                            .arg(inscricao("E.INSCRICAO_ESTADUAL")) +
                        entradas() + QStringLiteral("   AND ") + NaoCancelada + QStringLiteral("\n") + OutroEstado +
                        QStringLiteral(" GROUP BY 1, 2\n ORDER BY 1, 2"));
}

// Records 09: exits to other states by IE and state, contributors apart by the participant's
// type and registration (a person, a foreigner or an exempt registration is no contributor).
void registros09(const Mes& m)
{
    // A missing type makes the first test NULL, and CASE then takes its ELSE branch unless the
    // registration begins with a capital I. Such rows therefore count as contributors.
    const QString naoContribuinte =
        QStringLiteral("(V.TIPO_ENTIDADE IN ('F', 'E') OR coalesce(V.RG_INSCRICAO, '') LIKE 'I%')");
    // Each pair of columns uses the same condition with its branches swapped, so every row lands
    // in exactly one of them and the pair adds up to the full amount. Changing the condition has
    // to go through naoContribuinte to keep that true.
    m.escreveLinhas(Registro09,
                    QStringLiteral("SELECT %1 AS INSCRICAO_ESTADUAL, V.UF,\n"
                                   "       sum(CASE WHEN %2 THEN V.VALOR_CONTABIL ELSE 0 END) AS VALOR_CONTABIL_NAO_CONTR,\n"
                                   "       sum(CASE WHEN %2 THEN 0 ELSE V.VALOR_CONTABIL END) AS VALOR_CONTABIL_CONTR,\n"
                                   "       sum(CASE WHEN %2 THEN V.BASE_CALCULO_ICMS ELSE 0 END) AS BASE_CALCULO_NAO_CONTRIBUINTE,\n"
                                   "       sum(CASE WHEN %2 THEN 0 ELSE V.BASE_CALCULO_ICMS END) AS BASE_CALCULO_CONTRIBUINTE,\n"
                                   "       sum(V.VALOR_ICMS_OUTRAS) AS OUTRA,\n"
                                   "       sum(V.BASE_CALCULO_ST) AS ICMS_ST\n")
                            .arg(inscricao("E.INSCRICAO_ESTADUAL"), naoContribuinte) +
                        saidas() + QStringLiteral("   AND ") + NaoCancelada +
                        QStringLiteral(" AND V.ISENTA_VALOR_CONTABIL <> 1\n") + OutroEstado +
                        QStringLiteral(" GROUP BY 1, 2\n ORDER BY 1, 2"));
}

// The sums of one line of records 10 and 11, in cents.
struct Somas {
    // The zeros matter: the map creates an entry on first access and the amounts are added to it
    // straight away.
    qint64 contabil = 0;
    qint64 base = 0;
    qint64 isenta = 0;
    qint64 outra = 0;
};

// Records 10 and 11: the rows by IE, state and CFOP, summed by detail number and type.
void porDetalhamento(const Mes& m, const RecordLayout& l, const QString& sql, Detalhamento (*detalhamento)(int))
{
    // The query groups by CFOP, which is finer than the line, and the final grouping happens here
    // because the type is known only to the C++ tables. For example, 1101 with 100.00 and 1102
    // with 50.00 inside the state both give type 01 and end in one line of 150.00.
    Query q;
    AbrePeriodo(q, sql, m.periodo);
    // The map keeps its keys sorted by registration, detail number and type. That fixes the order
    // of the lines, so the two queries need no ORDER BY.
    std::map<std::tuple<QString, int, QString>, Somas> linhas;
    for (; !q.eof(); q.next()) {
        Somas& s = linhas[{textoDe(q, "INSCRICAO_ESTADUAL"), campo(q, "NUMERO_DETALHAMENTO").toInt(),
                           detalhamento(campo(q, "CFOP").toInt()).tipo}];
        s.contabil += centavos(q, "VALOR_CONTABIL");
        s.base += centavos(q, "BASE_CALCULO");
        s.isenta += centavos(q, "ISENTA");
        s.outra += centavos(q, "OUTRA");
    }
    // The status follows from the layout passed in: E for entries in record 10 and S for exits in
    // record 11. The caller must therefore pair each layout with the right query and classifier.
    const QString status = l.record == QLatin1String("10") ? QStringLiteral("E") : QStringLiteral("S");
    for (const auto& [chave, s] : linhas)
        m.escreve(l, std::get<0>(chave),
                  {{QStringLiteral("STATUS"), status}, {QStringLiteral("NUMERO_DETALHAMENTO"), std::get<1>(chave)},
                   {QStringLiteral("TIPO_DETALHAMENTO"), std::get<2>(chave)},
                   {QStringLiteral("VALOR_CONTABIL"), fromCents(s.contabil)}, {QStringLiteral("BASE_CALCULO"), fromCents(s.base)},
                   {QStringLiteral("ISENTA"), fromCents(s.isenta)}, {QStringLiteral("OUTRA"), fromCents(s.outra)}});
}

// The CFOP of a row as a number (0 when it is none).
const QString Cfop = QStringLiteral("coalesce(nullif(kardo.so_numero(left(btrim(V.CFOP), 4)), ''), '0')::integer AS CFOP");

// Adds up entries by origin and detail type. The accounting value of each selected row counts in
// full, while the base, exempt and other amounts also have to satisfy ContaNoLivro, so a line can
// show a value with zeros beside it.
void registros10(const Mes& m)
{
    // The detail number is 0 for BA, 2 for EX and 1 for any other state. An entry without a state
    // becomes the empty text and so gets 1.
    porDetalhamento(
        m, Registro10,
        QStringLiteral("SELECT %1 AS INSCRICAO_ESTADUAL, %2,\n"
                       "       CASE coalesce(V.UF, '') WHEN 'BA' THEN 0 WHEN 'EX' THEN 2 ELSE 1 END AS NUMERO_DETALHAMENTO,\n"
                       "       sum(V.VALOR_CONTABIL) AS VALOR_CONTABIL,\n"
                       "       sum(CASE WHEN %3 THEN V.BASE_CALCULO_ICMS ELSE 0 END) AS BASE_CALCULO,\n"
                       "       sum(CASE WHEN %3 THEN V.VALOR_ICMS_ISENTAS ELSE 0 END) AS ISENTA,\n"
                       "       sum(CASE WHEN %3 THEN V.VALOR_ICMS_OUTRAS ELSE 0 END) AS OUTRA\n")
                .arg(inscricao("E.INSCRICAO_ESTADUAL"), Cfop, ContaNoLivro) +
            entradas() + QStringLiteral("   AND ") + NaoCancelada + QStringLiteral(" AND V.ISENTA_VALOR_CONTABIL <> 1\n") +
            QStringLiteral(" GROUP BY 1, 2, 3"),
        &DetalhamentoEntrada);
}

// Does for exits what registros10 does for entries, but without the livestock condition, so all
// four amounts are plain sums.
void registros11(const Mes& m)
{
    // An exit without a state is taken as BA and gets detail number 0, whereas the same gap in an
    // entry gives 1. The two CASE expressions look alike but are not interchangeable.
    porDetalhamento(
        m, Registro11,
        QStringLiteral("SELECT %1 AS INSCRICAO_ESTADUAL, %2,\n"
                       "       CASE coalesce(V.UF, 'BA') WHEN 'BA' THEN 0 WHEN 'EX' THEN 2 ELSE 1 END AS NUMERO_DETALHAMENTO,\n"
                       "       sum(V.VALOR_CONTABIL) AS VALOR_CONTABIL,\n"
                       "       sum(V.BASE_CALCULO_ICMS) AS BASE_CALCULO,\n"
                       "       sum(V.VALOR_ICMS_ISENTAS) AS ISENTA,\n"
                       "       sum(V.VALOR_ICMS_OUTRAS) AS OUTRA\n")
                .arg(inscricao("E.INSCRICAO_ESTADUAL"), Cfop) +
            saidas() + QStringLiteral("   AND ") + NaoCancelada + QStringLiteral(" AND V.ISENTA_VALOR_CONTABIL <> 1\n") +
            QStringLiteral(" GROUP BY 1, 2, 3"),
        &DetalhamentoSaida);
}

// Records 13: per IE, the exits' line before the entries' one.
void registros13(const Mes& m)
{
    // Amounts are in cents. On the exits' side only outras is ever increased, so its total equals
    // that column.
    struct Linha13 {
        qint64 ativo = 0;
        qint64 uso = 0;
        qint64 outras = 0;
    };
    std::map<std::pair<QString, int>, Linha13> linhas;  // IE, 0 exits / 1 entries
    // Adds one query into the shared map under the given side. It runs once for each side, and the
    // side also selects the classifier, so the number must agree with the query passed.
    const auto soma = [&](const QString& sql, int lado) {
        Query q;
        AbrePeriodo(q, sql, m.periodo);
        for (; !q.eof(); q.next()) {
            // The entry is created before the CFOP is examined. A registration with movement on a
            // side therefore gets its line even when none of its codes belongs here, and that line
            // carries zeros.
            Linha13& l = linhas[{textoDe(q, "INSCRICAO_ESTADUAL"), lado}];
            const int cfop = campo(q, "CFOP").toInt();
            const qint64 contabil = centavos(q, "VALOR_CONTABIL");
            const bool importacao = cfop / 1000 == 3, exportacao = cfop / 1000 == 7;
            const Detalhamento d = lado == 1 ? DetalhamentoEntrada(cfop) : DetalhamentoSaida(cfop);
            // Needed because the fallback type of unlisted codes is the very type tested for
            // outras below. Without this line an entry with CFOP 1999, classified 09, would be
            // added there.
            if (!d.listado) continue;
            // Domestic entries use types 07, 08 and 09 for the three columns and imports use 04,
            // 05 and 06: 1551 gives 07 and goes to ativo, 3556 gives 05 and goes to uso. Exits can
            // reach only the last branch, with 04 for exports and 07 for the rest. Other types,
            // such as 01, match nothing and are dropped.
            if (lado == 1 && d.tipo == QLatin1String(importacao ? "04" : "07")) l.ativo += contabil;
            else if (lado == 1 && d.tipo == QLatin1String(importacao ? "05" : "08")) l.uso += contabil;
            else if (d.tipo == QLatin1String(lado == 1 ? (importacao ? "06" : "09") : (exportacao ? "04" : "07"))) l.outras += contabil;
        }
    };
    // Both sides use the same columns and only the FROM fragment changes, which works because
    // entradas and saidas name their view V and the company E alike.
    const QString colunas = QStringLiteral("SELECT %1 AS INSCRICAO_ESTADUAL, %2, sum(V.VALOR_CONTABIL) AS VALOR_CONTABIL\n")
                                .arg(inscricao("E.INSCRICAO_ESTADUAL"), Cfop);
    soma(colunas + saidas() +
             QStringLiteral("   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'R') AND V.ISENTA_VALOR_CONTABIL <> 1\n"
                            " GROUP BY 1, 2"),
         0);
    soma(colunas + entradas() + QStringLiteral("   AND ") + NaoCancelada +
             QStringLiteral(" AND V.ISENTA_VALOR_CONTABIL <> 1\n GROUP BY 1, 2"),
         1);
    // Sorting by the pair puts side 0 before side 1 within each registration, which gives the
    // order of the lines. The total is added in cents, so it agrees exactly with the columns
    // beside it.
    for (const auto& [chave, l] : linhas)
        m.escreve(Registro13, chave.first,
                  {{QStringLiteral("STATUS"), chave.second == 0 ? QStringLiteral("S") : QStringLiteral("E")},
                   {QStringLiteral("COMPRA_ATIVO_IMOBILIZADO"), fromCents(l.ativo)},
                   {QStringLiteral("AQUISICAO_MATERIAL_USO"), fromCents(l.uso)},
                   {QStringLiteral("OUTRAS"), fromCents(l.outras)},
                   {QStringLiteral("TOTAL"), fromCents(l.ativo + l.uso + l.outras)}});
}

// Records 14 and 15: the assessment's totals.
void registros14e15(const Mes& m)
{
    Query q;
    // Reads the single assessment named by the period, so these two records carry the registration
    // of its company only and not one line per group member. The other debits and credits are sums
    // of items by history type D and C, leaving out those flagged ESTORNO; reversals come from the
    // assessment's own columns. Subselects are used because joining the items would repeat the
    // assessment once per item.
    AbrePeriodo(q, QStringLiteral(
                "SELECT %1 AS INSCRICAO_ESTADUAL,\n"
                "       coalesce(A.VALOR_SAIDA, 0) AS TRIBUTADO_SAIDA,\n"
                "       (SELECT coalesce(sum(I.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ITEM I\n"
                "          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"
                "         WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS AND H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 0) AS OUTRAS_SAIDA,\n"
                "       coalesce(A.ESTORNO_CREDITO, 0) AS ESTORNO_CREDITO,\n"
                "       coalesce(A.VALOR_ENTRADA, 0) AS TRIBUTADO_ENTRADA,\n"
                "       (SELECT coalesce(sum(I.VALOR), 0) FROM KARDO_FIS.APURACAO_ICMS_ITEM I\n"
                "          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"
                "         WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS AND H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 0) AS OUTRAS_ENTRADA,\n"
                "       coalesce(A.ESTORNO_DEBITO, 0) AS ESTORNO_DEBITO,\n"
                "       coalesce(A.SALDO_CREDOR_PERIODO_ANTERIOR, 0) AS SALDO_CREDOR_ANTERIOR,\n"
                "       coalesce(A.DEDUCAO, 0) AS CC_DEDUCOES,\n"
                "       coalesce(A.IMPOSTO_RECOLHER, 0) AS CC_IMPOSTO_RECOLHER,\n"
                "       coalesce(A.TOTAL_DEBITO, 0) AS IMPOSTO_DEBITADO,\n"
                "       coalesce(A.TOTAL_CREDITO, 0) AS IMPOSTO_CREDITADO,\n"
                "       coalesce(A.SALDO_DEVEDOR, 0) AS SALDO_DEVEDOR,\n"
                "       coalesce(A.SALDO_CREDOR_TRANSPORTAR, 0) AS SALDO_CREDOR,\n"
                "       0 AS DIFERENCA_ALIQUOTA\n"
                "  FROM KARDO_FIS.APURACAO_ICMS A\n"
                "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
                " WHERE A.ID_APURACAO_ICMS = :ID_APURACAO")
                .arg(inscricao("E.INSCRICAO_ESTADUAL")),
         m.periodo);
    if (q.isEmpty())
        throw Error(QStringLiteral("A apuração %1 não foi encontrada. A DMA não foi gerada.").arg(m.periodo.idApuracao));
    // Both lines are taken from the same row without moving the query; each layout picks the
    // columns that carry its own field names.
    m.escreve(Registro14, textoDe(q, "INSCRICAO_ESTADUAL"), valuesOf(q));
    m.escreve(Registro15, textoDe(q, "INSCRICAO_ESTADUAL"), valuesOf(q));
}

// Records 16: per IE with tax substitution in the month, the entries' and the exits' ST.
void registros16(const Mes& m)
{
    const QString ie = inscricao("E.INSCRICAO_ESTADUAL");
    // Each side fills its own column and puts 0 in the other, and the outer sum joins them by
    // registration. UNION ALL is essential, since UNION would merge two notes with equal amounts
    // into one. The status is tested inside the CASE and not in the WHERE, so a registration whose
    // only substitution notes are cancelled still gets a line, with zeros.
    m.escreveLinhas(
        Registro16,
        QStringLiteral("SELECT INSCRICAO_ESTADUAL, sum(ANTECIPACAO) AS ICMS_ST_ANTECIPACAO, sum(RETENCAO) AS ICMS_ST_RETENCAO\n"
                       "  FROM (SELECT %1 AS INSCRICAO_ESTADUAL,\n"
                       "               CASE WHEN %2 THEN V.VALOR_ICMS_ST ELSE 0 END AS ANTECIPACAO, 0 AS RETENCAO\n")
                .arg(ie, NaoCancelada) +
            entradas() +
            QStringLiteral("           AND V.VALOR_ICMS_ST > 0\n"
                           "        UNION ALL\n"
                           "        SELECT %1, 0, CASE WHEN coalesce(V.SITUACAO, 'A') IN ('C', 'R') THEN 0 ELSE V.VALOR_ICMS_ST END\n")
                .arg(ie) +
            saidas() +
            QStringLiteral("           AND V.VALOR_ICMS_ST > 0) T\n"
                           " GROUP BY 1\n ORDER BY 1"));
}

// Records 17: one per declaring company.
void registros17(const Mes& m, Query& declarantes)
{
    // Reuses the query that registros00e01 has read to its end, hence the call to first(). The
    // empty map leaves only the common prefix with values.
    for (declarantes.first(); !declarantes.eof(); declarantes.next())
        m.escreve(Registro17, textoDe(declarantes, "INSCRICAO_ESTADUAL"), QVariantMap{});
}

// Records 21 and 22: the accountant of the head company's fiscal year and the office.
void registros21e22(const Mes& m)
{
    Query q;
    // The head company is the lowest code that has this one as a branch with COLIGADA 0, or else
    // the company itself, and its registration goes on both lines. Postal codes are compared
    // without the hyphen, so 40000-000 matches 40000000. An unknown postal code still keeps the
    // accountant: the city columns are then null and CODIGO_GIA is 0.
    AbrePeriodo(q, QStringLiteral("SELECT %1 AS INSCRICAO_ESTADUAL, CE.CONTADOR_CRC, CE.CONTADOR_NOME, CE.END_ESCRITORIO_CONTABIL,\n"
                           "       CE.BAIRRO_ESCRITORIO_CONTABIL, CE.NUM_ESCRITORIO_CONTABIL,\n"
                           "       kardo.so_numero(CE.FONE_ESCRITORIO_CONTABIL) AS FONE, kardo.so_numero(CE.CEP_ESCRITORIO_CONTABIL) AS CEP,\n"
                           "       CI.UF, coalesce(CI.CODIGO_GIA, '0') AS CODIGO_GIA, CI.NOME\n"
                           "  FROM (%2) CE\n"
                           "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CE.CODIGO_EMPRESA\n"
                           "  LEFT JOIN KARDO_FIN.CEP CP ON replace(btrim(CP.CEP), '-', '') = replace(btrim(CE.CEP_ESCRITORIO_CONTABIL), '-', '')\n"
                           "  LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE")
                .arg(inscricao("E.INSCRICAO_ESTADUAL"),
                     configuracao(QStringLiteral("coalesce((SELECT min(F.CODIGO_EMPRESA) FROM KARDO_FIS.FILIAL F\n"
                                                 "                   WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA AND F.COLIGADA = 0),\n"
                                                 "                  :CODIGO_EMPRESA)"))),
         m.periodo);
    // Without a configuration in force there is no accountant to report, so both records are left
    // out and the return goes on.
    if (q.isEmpty()) return;
    const QString ie = textoDe(q, "INSCRICAO_ESTADUAL");
    // The state of the office's city is used twice, for the accountant's registration and for the
    // address. TIPO_LOGRADOURO_CONTABILISTA is given no value.
    m.escreve(Registro21, ie,
              {{QStringLiteral("CRC_CONTABILISTA"), campo(q, "CONTADOR_CRC")}, {QStringLiteral("UF_CONTABILISTA"), campo(q, "UF")},
               {QStringLiteral("NOME_CONTABILISTA"), campo(q, "CONTADOR_NOME")},
               {QStringLiteral("ENDERECO_CONTABILISTA"), campo(q, "END_ESCRITORIO_CONTABIL")},
               {QStringLiteral("UF_ENDERECO"), campo(q, "UF")}});
    m.escreve(Registro22, ie,
              {{QStringLiteral("BAIRRO_LOGRADOURO"), campo(q, "BAIRRO_ESCRITORIO_CONTABIL")},
               {QStringLiteral("NUMERO_LOGRADOURO"), campo(q, "NUM_ESCRITORIO_CONTABIL")},
               {QStringLiteral("TELEFONE_CONTABILISTA"), campo(q, "FONE")}, {QStringLiteral("CEP_CONTABILISTA"), campo(q, "CEP")},
               {QStringLiteral("ENDERECO_CONTABILISTA"), campo(q, "CODIGO_GIA")},
               {QStringLiteral("MUNICIPIO_CONTABILISTA"), campo(q, "NOME")}});
}

}  // namespace

// The order of the calls is the order of the records in the file. An exception from any step
// passes straight to the caller, which owns the file and has to deal with what was already
// written.
void EscreveDMA(ReturnFile& arquivo, const PeriodoDMA& periodo)
{
    // Comes before any query or line because the queries below have BA written into them as the
    // home state.
    ExigeEmpresaDoEstado(periodo.codigoEmpresa, QStringLiteral("BA"), QStringLiteral("a DMA"));
    const Mes m{arquivo, periodo};
    Query declarantes;
    // Opened once and read again by records 00, 01 and 17, so all of them see the same companies
    // in the same order. It must stay open until registros17 has run.
    AbrePeriodo(declarantes, Declarantes, periodo);
    const int quantidade = registros00e01(m, declarantes);
    registros08(m);
    registros09(m);
    registros10(m);
    registros11(m);
    registros13(m);
    registros14e15(m);
    registros16(m);
    registros17(m, declarantes);
    registros21e22(m);
    // Has to come last. The number is that of the 01 lines, not of all lines in the file, and it
    // was fixed before the other records were written.
    arquivo.writeLine(Registro99.record, composeRecord(Registro99, valuesOf({{QStringLiteral("TIPO_REGISTRO"), QStringLiteral("99")},
                                                                            {QStringLiteral("QUANTIDADE_DMA"), quantidade}})));
}

}  // namespace kardo::dma
