#include "returns/dief/U_ArquivoDIEF.h"

#include "assessment/U_GeracaoArquivos.h"
#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/textfile/fixed_record.h"
#include "platform/textfile/return_file.h"

#include <QFile>
#include <initializer_list>
#include <utility>

using kardo::FieldKind;
using kardo::RecordField;
using kardo::RecordLayout;
using kardo::db::Query;

namespace kardo::dief {

namespace {

constexpr int ChaveFiliais = 55;
const QString Arquivo = QStringLiteral("DIEF");

// -- Record layouts: the fields in order, their positions counted here.

struct Campo {
    const char* nome;
    int largura;
    FieldKind tipo;
    RecordField::Presence presenca = RecordField::Required;
};

constexpr auto Opcional = RecordField::Optional;
constexpr auto N = FieldKind::Number;
constexpr auto T = FieldKind::Text;
constexpr auto V = FieldKind::Amount;

// An amount of the return: 14 digits in cents, no sign.
constexpr int Valor = 14;

RecordLayout leiaute(const QString& registro, std::initializer_list<Campo> campos)
{
    RecordLayout l{Arquivo, registro, 0, {}};
    int posicao = 1;
    for (const Campo& c : campos) {
        // The period is written as "MMYYYY".
        const bool periodo = c.tipo == FieldKind::Date;
        l.fields.emplace_back(QLatin1String(c.nome), posicao, c.largura, c.tipo, c.presenca, RecordField::Unsigned,
                              periodo ? QStringLiteral("MMyyyy") : QString());
        posicao += c.largura;
    }
    l.width = posicao - 1;
    return l;
}

const RecordLayout& Registro8810()
{
    static const RecordLayout l = leiaute(QStringLiteral("8810"), {
        {"V_TIPO", 2, N}, {"V_SUBTIPO", 2, N}, {"Periodicidade", 1, N}, {"Periodo_Apuracao", 6, FieldKind::Date},
        {"Tipo_Declaracao", 2, N}, {"Declaracao_Movimento", 1, N}, {"Inscricao_Estadual", 9, N}, {"CNPJ", 14, N},
        {"Razao_Social", 130, T}, {"Nome_Fantasia", 130, T, Opcional}, {"Tipo_Logradouro", 5, T, Opcional},
        {"Nome_Logradouro", 60, T}, {"Numero_Imovel", 8, T, Opcional}, {"Complemento", 30, T, Opcional},
        {"Bairro", 30, T, Opcional}, {"Cod_Municipio", 6, N}, {"Unidade_Federacao", 2, T},
        {"Cod_Enderecamento_Postal", 8, T, Opcional}, {"DDD_FONE", 5, T, Opcional}, {"FONE", 10, T, Opcional},
        {"EMAIL_Contribuinte", 60, T, Opcional}, {"Tp_Tribut_Imposto", 1, N}, {"Forma_Escrit_Imposto", 1, N},
        {"Tp_Contribuinte", 1, N}, {"Anexo_III", 1, N}, {"Anexo_I", 1, N}, {"CRC_Contador", 7, T, Opcional},
        {"UF_Contador", 2, T, Opcional}, {"Nome_Contador", 60, T}, {"DDD_Fone_Contador", 5, T, Opcional},
        {"Fone_Contador", 10, T, Opcional}, {"EMAIL_Contador", 60, T, Opcional},
        {"CPF_CNPJ_CONTADOR", 14, T, Opcional}, {"Troca_Municipio", 1, T, Opcional}, {"Anexo_V", 1, N},
        {"Anexo_I_Mensal", 1, N},
    });
    return l;
}

const RecordLayout& Registro8811()
{
    static const RecordLayout l = leiaute(QStringLiteral("8811"), {
        {"V_TIPO", 2, N}, {"V_SUBTIPO", 2, N}, {"V_CFOP", 4, N}, {"V_CONTABIL", Valor, V},
        {"V_BASE_CALCULO", Valor, V}, {"V_IMPOSTO", Valor, V}, {"V_ISENTAS", Valor, V}, {"V_OUTRAS", Valor, V},
    });
    return l;
}

const RecordLayout& Registro8812()
{
    static const RecordLayout l = leiaute(QStringLiteral("8812"), {
        {"V_TIPO", 2, N}, {"V_SUBTIPO", 2, N}, {"V_VALOR_1", Valor, V}, {"V_VALOR_2", Valor, V}, {"V_VALOR_3", Valor, V},
    });
    return l;
}

const RecordLayout& Registro8818()
{
    static const RecordLayout l = leiaute(QStringLiteral("8818"), {
        {"V_TIPO", 2, N}, {"V_SUBTIPO", 2, N}, {"V_SAIDAS", Valor, V}, {"V_TOTAL", Valor, V},
        {"V_SALDO_CREDOR", Valor, V}, {"V_SALDO_CREDOR_TRANSF", Valor, V}, {"V_OUTROS", Valor, V},
        {"V_ESTORNOS", Valor, V}, {"V_TRANS_CRED", Valor, V}, {"V_OUTROS_ESTORNOS", Valor, V},
        {"V_CAMPO_INAB", Valor, V}, {"V_TOTAL_ICMS", Valor, V},
    });
    return l;
}

const RecordLayout& Registro8819()
{
    static const RecordLayout l = leiaute(QStringLiteral("8819"), {
        {"V_TIPO", 2, N}, {"V_SUBTIPO", 2, N}, {"V_ENTRADAS", Valor, V}, {"V_ESTORNO_DEBITOS", Valor, V},
        {"V_OUTROS_CREDITOS", Valor, V}, {"V_CRED_PRESUMIDO_TOTAL", Valor, V}, {"V_INCENTIVO_FISCAL", Valor, V},
        {"V_OUTROS_CRED_PRESUMIDOS", Valor, V}, {"V_CRED_ATIVO_IMOB", Valor, V}, {"V_CRED_CHEQUE_MORAD", Valor, V},
        {"V_CRED_TRANSF_CHEQUE", Valor, V}, {"V_CRED_HOMOLOG", Valor, V}, {"V_CRED_RECOLHIMENTO", Valor, V},
        {"V_CAMPO_INABILITADO", Valor, V}, {"V_SALDO_CREDOR_RECEB", Valor, V},
        {"V_SALDO_CREDOR_RECEB_TRANSF", Valor, V}, {"V_OUTROS_CREDITOS", Valor, V},
        {"V_SALD_CREDOR_ANTERIOR", Valor, V}, {"V_TOTAL", Valor, V},
    });
    return l;
}

const RecordLayout& Registro8820()
{
    static const RecordLayout l = leiaute(QStringLiteral("8820"), {
        {"V_TIPO", 2, N}, {"V_SUBTIPO", 2, N}, {"V_SALDO_DEV", Valor, V}, {"V_DEDUCOES", Valor, V},
        {"V_INCENT_FISCAL", Valor, V}, {"V_OUTROS_DEDUCOES", Valor, V}, {"V_PREENCHER_ZERO", Valor, V},
        {"V_SUBTOTAL", Valor, V}, {"V_LEI6489_2002", Valor, V}, {"V_ICMS_RECEBER", Valor, V},
        {"V_SALDO_CREDOR_TRANSF", Valor, V},
    });
    return l;
}

const RecordLayout& Registro8821()
{
    static const RecordLayout l = leiaute(QStringLiteral("8821"), {
        {"V_TIPO", 2, N}, {"V_SUBTIPO", 2, N}, {"V_PERIODO", 6, FieldKind::Date}, {"V_CODIGO_RECEITA", 4, N},
        {"V_VALOR_ICMS", Valor, V}, {"V_RESSARCIMENTO", Valor, V}, {"V_TOTAL", Valor, V},
    });
    return l;
}

const RecordLayout& Registro8823()
{
    static const RecordLayout l = leiaute(QStringLiteral("8823"), {
        {"V_TIPO", 2, N}, {"V_SUBTIPO", 2, N}, {"V_NATUREZA", 1, N}, {"V_TIPO_OPERACAO", 1, N},
        {"V_N_OPERACAO", 1, N}, {"V_CPFCNPJ", 14, T}, {"V_UF", 2, T}, {"V_VALOR_CONTABIL", Valor, V},
        {"V_VALOR_ICMS_ST", Valor, V}, {"V_COD_MUNICIPIO", 6, N},
    });
    return l;
}

// 8813 to 8815: one amount per code of the code list, then their total.
RecordLayout RegistroAnoAnterior(const QString& registro, const QList<int>& codigos)
{
    RecordLayout l{Arquivo, registro, 0, {}};
    l.fields.emplace_back(QStringLiteral("V_TIPO"), 1, 2, N);
    l.fields.emplace_back(QStringLiteral("V_SUBTIPO"), 3, 2, N);
    int posicao = 5;
    for (const int codigo : codigos) {
        l.fields.emplace_back(QStringLiteral("V_VALUE_%1").arg(codigo), posicao, Valor, V);
        posicao += Valor;
    }
    l.fields.emplace_back(QStringLiteral("V_TOTAL"), posicao, Valor, V);
    l.width = posicao + Valor - 1;
    return l;
}

// -- Queries

// Digits only; a tax number or a phone as the file writes it.
QString digitos(const QString& coluna) { return QStringLiteral("regexp_replace(%1, '[^0-9]', '', 'g')").arg(coluna); }

// The invoices of the group in the period (by the view's date column), neither cancelled nor
// denied.
QString notasDoPeriodo(const QString& visao, const QString& data)
{
    return QStringLiteral("  FROM KARDO_FIS.%1 N"
                          " WHERE N.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))"
                          "   AND N.%2 BETWEEN CAST(:data_inicial AS date) AND CAST(:data_final AS date)"
                          "   AND coalesce(N.SITUACAO, 'A') NOT IN ('C', 'G')")
        .arg(visao, data);
}

void vincula(Query& q, const ContextoDIEF& c)
{
    const std::pair<const char*, QVariant> valores[] = {
        {"codigo_empresa", c.codigoEmpresa},          {"id_apuracao", c.idApuracao},
        {"data_inicial", c.dataInicial},              {"data_final", c.dataFinal},
        {"inicio_ano_anterior", c.inicioAnoAnterior()}, {"fim_ano_anterior", c.fimAnoAnterior()},
    };
    for (const auto& [nome, valor] : valores) q.setParamIfPresent(QLatin1String(nome), valor);
}

void abre(Query& q, const QString& sql, const ContextoDIEF& c)
{
    q.close();
    q.setSql(sql);
    vincula(q, c);
    q.open();
}

const QString Sql8810 = QStringLiteral(
    "SELECT A.DATA_INICIAL AS Periodo_Apuracao, A.TIPO_DECLARACAO_DIEF AS Tipo_Declaracao,"
    "       %1 AS Inscricao_Estadual, %2 AS CNPJ, E.RAZAO_SOCIAL AS Razao_Social,"
    "       E.NOME_FANTASIA AS Nome_Fantasia,"
    "       KARDO_FIS.FORMATA_LOGRADOURO(E.ENDERECO, 'T') AS Tipo_Logradouro,"
    "       KARDO_FIS.FORMATA_LOGRADOURO(E.ENDERECO, 'L') AS Nome_Logradouro,"
    "       coalesce(nullif(KARDO_FIS.FORMATA_LOGRADOURO(E.ENDERECO, 'N'), ''), btrim(E.NUMERO)) AS Numero_Imovel,"
    "       E.BAIRRO AS Bairro,"
    "       (SELECT C.CODIGO_GIA FROM KARDO_FIS.V_CIDADE_EMPRESA C WHERE C.CODIGO_EMPRESA = E.CODIGO_EMPRESA"
    "         ORDER BY C.ID_CIDADE LIMIT 1) AS Cod_Municipio,"
    "       E.UF AS Unidade_Federacao, replace(btrim(E.CEP), '-', '') AS Cod_Enderecamento_Postal,"
    "       lpad(left(F.EMPRESA, 2), 5, ' ') AS DDD_FONE, lpad(substr(F.EMPRESA, 3), 10, ' ') AS FONE,"
    "       E.E_MAIL AS EMAIL_Contribuinte, A.TIPO_TRIBUTACAO_IMPOSTO_DIEF AS Tp_Tribut_Imposto,"
    "       A.FORMA_TRIBUTACAO_IMPOSTO_DIEF AS Forma_Escrit_Imposto, A.TIPO_CONTRIBUINTE_DIEF AS Tp_Contribuinte,"
    "       A.CRC_CONTADOR_DIEF AS CRC_Contador, A.UF_CONTADOR_DIEF AS UF_Contador,"
    "       A.NOME_CONTADOR_DIEF AS Nome_Contador, left(F.CONTADOR, 2) AS DDD_Fone_Contador,"
    "       substr(F.CONTADOR, 3) AS Fone_Contador, A.EMAIL_CONTADOR_DIEF AS EMAIL_Contador,"
    "       lpad(nullif(%3, ''), greatest(length(%3), 14), ' ') AS CPF_CNPJ_CONTADOR,"
    "       A.TROCA_MUNICIPIO_DIEF AS Troca_Municipio"
    "  FROM KARDO_FIS.APURACAO_ICMS A"
    "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA"
    " CROSS JOIN LATERAL (SELECT nullif(%4, '') AS EMPRESA, nullif(%5, '') AS CONTADOR) F"
    " WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao AS integer)")
    .arg(digitos(QStringLiteral("E.INSCRICAO_ESTADUAL")), digitos(QStringLiteral("E.CGC")),
         digitos(QStringLiteral("A.CPF_CONTADOR_DIEF")), digitos(QStringLiteral("E.FONE")),
         digitos(QStringLiteral("A.TELEFONE_CONTADOR_DIEF")));

QString sql8811()
{
    const QString somas = QStringLiteral(
        "SELECT %1 AS ORDEM, replace(N.CFOP, ',', '') AS V_CFOP, coalesce(sum(N.VALOR_CONTABIL), 0) AS V_CONTABIL,"
        "       coalesce(sum(N.BASE_CALCULO_ICMS), 0) AS V_BASE_CALCULO, coalesce(sum(N.VALOR_ICMS), 0) AS V_IMPOSTO,"
        "       coalesce(sum(N.VALOR_ICMS_ISENTAS), 0) AS V_ISENTAS, coalesce(sum(N.VALOR_ICMS_OUTRAS), 0) AS V_OUTRAS");
    return QStringLiteral("SELECT V_CFOP, V_CONTABIL, V_BASE_CALCULO, V_IMPOSTO, V_ISENTAS, V_OUTRAS FROM (")
           + somas.arg(1) + notasDoPeriodo(QStringLiteral("V_NOTA_ENTRADA_ICMS"), QStringLiteral("DATA_SAIDA_ENTRADA"))
           + QStringLiteral(" GROUP BY N.CFOP UNION ALL ") + somas.arg(2)
           + notasDoPeriodo(QStringLiteral("V_NOTA_SAIDA_ICMS"), QStringLiteral("DATA_EMISSAO"))
           + QStringLiteral(" GROUP BY N.CFOP) T ORDER BY ORDEM, V_CFOP COLLATE \"C\"");
}

const QString DaApuracao =
    QStringLiteral(" FROM KARDO_FIS.V_APURACAO_DIEF V WHERE V.ID_APURACAO_ICMS = CAST(:id_apuracao AS integer)");

const QString Sql8818 = QStringLiteral(
    "SELECT V.VALOR_IMPOSTO_ICMS_DEBITO AS V_SAIDAS, V.OUTROS_DEBITOS_ICMS AS V_TOTAL, 0 AS V_SALDO_CREDOR,"
    "       0 AS V_SALDO_CREDOR_TRANSF, V.OUTROS_DEBITOS_ICMS AS V_OUTROS, V.ESTORNOS_CREDITO_ICMS AS V_ESTORNOS,"
    "       0 AS V_TRANS_CRED, V.ESTORNOS_CREDITO_ICMS AS V_OUTROS_ESTORNOS, 0 AS V_CAMPO_INAB,"
    "       V.TOTAL_DEBITO_IMPOSTO_ICMS AS V_TOTAL_ICMS") + DaApuracao;

const QString Sql8819 = QStringLiteral(
    "SELECT V.VALOR_IMPOSTO_ICMS_CREDITO AS V_ENTRADAS, V.ESTORNOS_DEBITO_ICMS AS V_ESTORNO_DEBITOS,"
    "       V.OUTROS_CREDITO_ICMS_ANEXOIII AS V_OUTROS_CREDITOS, 0 AS V_CRED_PRESUMIDO_TOTAL, 0 AS V_INCENTIVO_FISCAL,"
    "       0 AS V_OUTROS_CRED_PRESUMIDOS, 0 AS V_CRED_ATIVO_IMOB, 0 AS V_CRED_CHEQUE_MORAD,"
    "       0 AS V_CRED_TRANSF_CHEQUE, 0 AS V_CRED_HOMOLOG, 0 AS V_CRED_RECOLHIMENTO, 0 AS V_CAMPO_INABILITADO,"
    "       0 AS V_SALDO_CREDOR_RECEB, 0 AS V_SALDO_CREDOR_RECEB_TRANSF, V.SALDO_CREDOR_ICMS AS V_SALD_CREDOR_ANTERIOR,"
    "       V.TOTAL_CREDITO_IMPOSTO_ICMS AS V_TOTAL") + DaApuracao;

const QString Sql8820 = QStringLiteral(
    "SELECT V.SALDO_DEVEDOR_ICMS AS V_SALDO_DEV, V.DEDUCAO_ICMS AS V_DEDUCOES, 0 AS V_INCENT_FISCAL,"
    "       0 AS V_OUTROS_DEDUCOES, 0 AS V_PREENCHER_ZERO, V.SALDO_DEVEDOR_ICMS - V.DEDUCAO_ICMS AS V_SUBTOTAL,"
    "       0 AS V_LEI6489_2002, V.IMPOSTO_RECOLHER_ICMS AS V_ICMS_RECEBER,"
    "       V.SALDOCR_TRANS_SEGUINTE_ICMS AS V_SALDO_CREDOR_TRANSF") + DaApuracao;

const QString Sql8821 = QStringLiteral(
    "SELECT A.DATA_INICIAL AS V_PERIODO, O.CODIGO AS V_CODIGO_RECEITA, X.VALOR AS V_VALOR_ICMS,"
    "       coalesce(X.RESSARCIMENTO, 0) AS V_RESSARCIMENTO, X.VALOR_TOTAL AS V_TOTAL"
    "  FROM KARDO_FIS.DIEF_ANEXO_III X"
    "  JOIN KARDO_FIS.DIEF_OUTRAS_OBRIGACOES O ON O.ID_DIEF_OUTRAS_OBRIGACOES = X.ID_DIEF_OUTRAS_OBRIGACOES"
    "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = X.ID_APURACAO_ICMS"
    " WHERE X.ID_APURACAO_ICMS = CAST(:id_apuracao AS integer)"
    " ORDER BY X.ID_DIEF_ANEXO_III");

// Annex II: entries inside the state with an operation code other than 2 and entries from
// other states, then exits inside the state; grouped by participant and operation.
QString sql8823()
{
    const QString participante = QStringLiteral(
        "CASE WHEN N.TIPO_ENTIDADE = 'F' THEN '   ' || regexp_replace(N.CPF_CNPJ, '[.-]', '', 'g')"
        "     ELSE regexp_replace(N.CPF_CNPJ, '[./-]', '', 'g') END AS V_CPFCNPJ, upper(N.UF) AS V_UF,"
        " N.VALOR_CONTABIL");
    return QStringLiteral(
               "SELECT V_NATUREZA, V_TIPO_OPERACAO, V_N_OPERACAO, V_CPFCNPJ, V_UF,"
               "       coalesce(sum(VALOR_CONTABIL), 0) AS V_VALOR_CONTABIL, coalesce(sum(ST), 0) AS V_VALOR_ICMS_ST,"
               "       V_COD_MUNICIPIO FROM ("
               "SELECT 1 AS V_NATUREZA, CASE N.TIPO_NATUREZA WHEN 'DE' THEN 1 ELSE 2 END AS V_TIPO_OPERACAO,"
               "       N.OPERACAO_ST_DIEF AS V_N_OPERACAO, ")
           + participante
           + QStringLiteral(", CASE WHEN N.OPERACAO_ST_DIEF = '1'"
                            "            OR (N.TIPO_NATUREZA = 'FE' AND N.OPERACAO_ST_DIEF IN ('2', '4'))"
                            "       THEN N.VALOR_ICMS_ST_TOTAL ELSE 0 END AS ST, '0' AS V_COD_MUNICIPIO")
           + notasDoPeriodo(QStringLiteral("V_NOTA_ENTRADA_ICMS"), QStringLiteral("DATA_SAIDA_ENTRADA"))
           + QStringLiteral("   AND N.OPERACAO_ST_DIEF IS NOT NULL"
                            "   AND ((N.TIPO_NATUREZA = 'DE' AND N.OPERACAO_ST_DIEF <> '2') OR N.TIPO_NATUREZA = 'FE')"
                            " UNION ALL "
                            "SELECT 2, 1, coalesce(N.OPERACAO_ST_DIEF, '1'), ")
           + participante
           + QStringLiteral(", CASE WHEN N.OPERACAO_ST_DIEF = '1' THEN N.VALOR_ICMS_ST_TOTAL ELSE 0 END,"
                            "       coalesce(CASE WHEN upper(N.UF) IN ('PA', 'EX') THEN N.CODIGO_GIA"
                            "                     ELSE (SELECT C.CODIGO_GIA FROM KARDO_FIS.V_CIDADE_EMPRESA C"
                            "                            WHERE C.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)"
                            "                            ORDER BY C.ID_CIDADE LIMIT 1) END, '0')")
           + notasDoPeriodo(QStringLiteral("V_NOTA_SAIDA_ICMS"), QStringLiteral("DATA_EMISSAO"))
           + QStringLiteral("   AND N.OPERACAO_ST_DIEF IS NOT NULL AND N.TIPO_NATUREZA = 'DE'"
                            ") T GROUP BY V_NATUREZA, V_TIPO_OPERACAO, V_N_OPERACAO, V_CPFCNPJ, V_UF, V_COD_MUNICIPIO"
                            " ORDER BY V_NATUREZA, V_TIPO_OPERACAO, V_N_OPERACAO, V_CPFCNPJ COLLATE \"C\", V_UF, V_COD_MUNICIPIO");
}

// What tells the expense values from the stock values.
struct NomesValores {
    const char* visao;
    const char* descricao;
    const char* linhas;
    const char* chaveLinha;
    const char* codigo;
    const char* contas;
    const char* filtro;
};

const NomesValores& nomes(TipoValores tipo)
{
    static const NomesValores despesa{"V_DESPESAS_DIEF",       "Despesa",  "PARAMETROS_DESPESAS_DIEF",
                                      "ID_PARAMETROS_DESPESAS_DIEF", "CODIGO_DESPESA_DIEF", "DESPESAS_CONTAS_DIEF",
                                      "C.GRUPO_CONTAS = '04' AND C.TIPO_CLASSIFICACAO IN ('D', 'C')"};
    static const NomesValores estoque{"V_ESTOQUE_DIEF",       "Estoque",  "PARAMETROS_ESTOQUE_DIEF",
                                      "ID_PARAMETROS_ESTOQUE_DIEF", "CODIGO_ESTOQUE_DIEF", "ESTOQUE_CONTAS_DIEF",
                                      "C.GRUPO_CONTAS = '01' AND C.TIPO_CLASSIFICACAO = 'A'"};
    return tipo == TipoValores::Despesa ? despesa : estoque;
}

// Per code: the opening balance of its linked accounts at the previous year's start over the
// branch list, and the closing balance (opening plus the year's movement). Each linked account
// of a company of the group counts once; the companies' totals are added as they are.
QString sqlValores(TipoValores tipo)
{
    const NomesValores& n = nomes(tipo);
    return QStringLiteral(
               "SELECT D.ID AS CODIGO, D.\"%1\" AS DESCRICAO, coalesce(sum(S.INICIAL), 0) AS V_INICIAL,"
               "       coalesce(sum(S.INICIAL + S.MOVIMENTO), 0) AS V_FINAL"
               "  FROM KARDO_FIS.%2 D"
               "  LEFT JOIN (SELECT DISTINCT P.%3 AS CODIGO, C.CODIGO_CONTA_CONTABIL"
               "               FROM KARDO_FIS.%4 P"
               "               JOIN KARDO_FIS.%5 L ON L.%6 = P.%6"
               "               JOIN KARDO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = L.CODIGO_CONTA_CONTABIL"
               "              WHERE %7"
               "                AND C.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:codigo_empresa))"
               "                AND EXISTS (SELECT 1 FROM KARDO_FIS.CONTA_CONTABIL F"
               "                             WHERE F.CODIGO_EMPRESA = C.CODIGO_EMPRESA"
               "                               AND PKG_CONTA_CONTABIL.POSSUI_FILHOS(F.CODIGO_CONTA_CONTABIL) = 0)) K"
               "    ON K.CODIGO = D.ID"
               "  LEFT JOIN LATERAL ("
               "       SELECT (SELECT coalesce(sum(PKG_CONTA_CONTABIL.SALDO_ANTERIOR(K.CODIGO_CONTA_CONTABIL,"
               "                       CAST(:inicio_ano_anterior AS timestamp), CAST(B.NUMERO AS integer) + 1)), 0)"
               "                 FROM KARDO.CLAUSULA_IN B WHERE B.CHAVE = 55) AS INICIAL,"
               "              (SELECT coalesce(sum(M.TOTAL_DEBITO - M.TOTAL_CREDITO), 0)"
               "                 FROM KARDO_FIS.SALDO_CONTA M"
               "                WHERE M.CODIGO_CONTA_CONTABIL = K.CODIGO_CONTA_CONTABIL"
               "                  AND coalesce(M.ID_FILIAL, 0) IN (SELECT B.NUMERO FROM KARDO.CLAUSULA_IN B WHERE B.CHAVE = 55)"
               "                  AND M.DATA >= CAST(:inicio_ano_anterior AS date)"
               "                  AND M.DATA < CAST(:fim_ano_anterior AS date) + 1) AS MOVIMENTO"
               "        WHERE K.CODIGO_CONTA_CONTABIL IS NOT NULL) S ON TRUE"
               " GROUP BY D.ID, D.\"%1\""
               " ORDER BY D.ID")
        .arg(QLatin1String(n.descricao), QLatin1String(n.visao), QLatin1String(n.codigo), QLatin1String(n.linhas),
             QLatin1String(n.contas), QLatin1String(n.chaveLinha), QLatin1String(n.filtro));
}

QList<int> codigosDe(Query& q, const QString& coluna)
{
    QList<int> codigos;
    for (q.first(); !q.eof(); q.next()) codigos << int(q.fieldByName(coluna).asInteger());
    return codigos;
}

// The values of a record: the type and subtype, the constants given, then the query's row.
RecordValues valoresDe(Query* linha, const QString& registro, const QVariantMap& fixos = {})
{
    return [linha, registro, fixos](const QString& campo) -> QVariant {
        if (campo == QLatin1String("V_TIPO")) return registro.left(2);
        if (campo == QLatin1String("V_SUBTIPO")) return registro.mid(2);
        const auto f = fixos.constFind(campo);
        if (f != fixos.constEnd()) return *f;
        if (!linha) return {};
        const auto coluna = linha->findField(campo);
        return coluna ? coluna->value() : QVariant();
    };
}

void escreve(ReturnFile& arquivo, const RecordLayout& l, const RecordValues& valores)
{
    arquivo.writeLine(l.record, composeRecord(l, valores));
}

// Every row of the query as one line of the record.
void escreveLinhas(ReturnFile& arquivo, const RecordLayout& l, Query& q, const QVariantMap& fixos = {})
{
    for (q.first(); !q.eof(); q.next()) escreve(arquivo, l, valoresDe(&q, l.record, fixos));
}

[[noreturn]] void recusa8810(const QString& texto)
{
    throw Error(QStringLiteral("Arquivo DIEF, registro 8810: %1").arg(texto));
}

// Without the switch the records are the layout's zero lines: ten expense codes and three stock
// codes, each line with its total ("8813" and 154 zeros, "8814" and "8815" with 56).
void escreveZerosAnoAnterior(ReturnFile& arquivo)
{
    for (const auto& [registro, quantos] : {std::pair{"8813", 10}, std::pair{"8814", 3}, std::pair{"8815", 3}}) {
        QList<int> codigos;
        QVariantMap valores{{QStringLiteral("V_TOTAL"), 0}};
        for (int codigo = 1; codigo <= quantos; ++codigo) {
            codigos << codigo;
            valores.insert(QStringLiteral("V_VALUE_%1").arg(codigo), 0);
        }
        const RecordLayout layout = RegistroAnoAnterior(QLatin1String(registro), codigos);
        escreve(arquivo, layout, valoresDe(nullptr, layout.record, valores));
    }
}

// The previous-year records: each code's value and the total, the total of the stock leaving
// out code 3.
void escreveAnoAnterior(ReturnFile& arquivo, const ContextoDIEF& c)
{
    if (!c.geraDadosAnoAnterior) {
        escreveZerosAnoAnterior(arquivo);
        return;
    }
    Query despesas, estoque;
    CarregaFiliais(c.codigoEmpresa);
    PreparaValoresAnoAnterior(despesas, TipoValores::Despesa, c);
    PreparaValoresAnoAnterior(estoque, TipoValores::Estoque, c);
    const struct {
        const char* registro;
        Query& q;
        const char* coluna;
        bool semCodigo3;
    } linhas[] = {
        {"8813", despesas, "V_FINAL", false},
        {"8814", estoque, "V_INICIAL", true},
        {"8815", estoque, "V_FINAL", true},
    };
    for (const auto& l : linhas) {
        const RecordLayout layout = RegistroAnoAnterior(QLatin1String(l.registro), codigosDe(l.q, QStringLiteral("CODIGO")));
        QVariantMap valores;
        qint64 total = 0;
        for (l.q.first(); !l.q.eof(); l.q.next()) {
            const int codigo = int(l.q.fieldByName(QStringLiteral("CODIGO")).asInteger());
            const QVariant valor = l.q.fieldByName(QLatin1String(l.coluna)).value();
            valores.insert(QStringLiteral("V_VALUE_%1").arg(codigo), valor);
            if (!(l.semCodigo3 && codigo == 3)) total += kardo::toCents(valor);
        }
        valores.insert(QStringLiteral("V_TOTAL"), kardo::fromCents(total));
        escreve(arquivo, layout, valoresDe(nullptr, layout.record, valores));
    }
}

}  // namespace

QStringList ColunasConfiguracao()
{
    return {QStringLiteral("TIPO_DECLARACAO_DIEF"),    QStringLiteral("TIPO_TRIBUTACAO_IMPOSTO_DIEF"),
            QStringLiteral("FORMA_TRIBUTACAO_IMPOSTO_DIEF"), QStringLiteral("TIPO_CONTRIBUINTE_DIEF"),
            QStringLiteral("TROCA_MUNICIPIO_DIEF"),    QStringLiteral("NOME_CONTADOR_DIEF"),
            QStringLiteral("CPF_CONTADOR_DIEF"),       QStringLiteral("CRC_CONTADOR_DIEF"),
            QStringLiteral("EMAIL_CONTADOR_DIEF"),     QStringLiteral("TELEFONE_CONTADOR_DIEF"),
            QStringLiteral("UF_CONTADOR_DIEF")};
}

void AtualizaDIEF(int idApuracao, const QVariantMap& configuracao, bool geraDadosAnoAnterior)
{
    static const QStringList numeros = {QStringLiteral("TIPO_TRIBUTACAO_IMPOSTO_DIEF"),
                                        QStringLiteral("FORMA_TRIBUTACAO_IMPOSTO_DIEF"),
                                        QStringLiteral("TIPO_CONTRIBUINTE_DIEF"), QStringLiteral("TROCA_MUNICIPIO_DIEF")};
    QStringList atribuicoes;
    for (const QString& c : ColunasConfiguracao()) atribuicoes << QStringLiteral("%1 = :%1").arg(c);
    Query q;
    q.setSql(QStringLiteral("UPDATE KARDO_FIS.APURACAO_ICMS SET %1, GERA_DADOS_ANO_ANTERIOR = :GERA_DADOS_ANO_ANTERIOR"
                            " WHERE ID_APURACAO_ICMS = :ID_APURACAO_ICMS")
                 .arg(atribuicoes.join(QStringLiteral(", "))));
    for (const QString& c : ColunasConfiguracao()) {
        const QVariant v = configuracao.value(c);
        if (numeros.contains(c))
            q.paramByName(c).setAsInteger(v.toString().trimmed().isEmpty() ? 0 : v.toLongLong());
        else
            q.paramByName(c).setValue(v.toString().trimmed().isEmpty() ? QVariant() : QVariant(v.toString()));
    }
    q.paramByName(QStringLiteral("GERA_DADOS_ANO_ANTERIOR")).setAsInteger(geraDadosAnoAnterior ? 1 : 0);
    q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao);
    q.execSql();
    if (q.rowsAffected() != 1) throw Error(QStringLiteral("Apuração %1 não cadastrada.").arg(idApuracao));
}

void CarregaFiliais(int codigoEmpresa)
{
    ExcluiClausulaIn(ChaveFiliais);
    Query q;
    q.setSql(QStringLiteral("INSERT INTO KARDO.CLAUSULA_IN (CHAVE, NUMERO)"
                            " SELECT 55, F.ID_FILIAL FROM KARDO_FIS.FILIAL F"
                            "  WHERE F.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)"
                            "    AND F.ATIVO = 1 AND F.COLIGADA = 0 AND F.ID_FILIAL IS NOT NULL"
                            " UNION SELECT 55, 0"));
    q.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(codigoEmpresa);
    q.execSql();
}

QStringList CfopsSemOperacaoST(const ContextoDIEF& contexto)
{
    const QString notas = QStringLiteral(
        "SELECT N.CFOP, N.CPF_CNPJ, N.VALOR_ICMS_ST_TOTAL %1 UNION ALL SELECT N.CFOP, N.CPF_CNPJ, N.VALOR_ICMS_ST_TOTAL %2")
        .arg(notasDoPeriodo(QStringLiteral("V_NOTA_ENTRADA_ICMS"), QStringLiteral("DATA_EMISSAO")),
             notasDoPeriodo(QStringLiteral("V_NOTA_SAIDA_ICMS"), QStringLiteral("DATA_EMISSAO")));
    Query q;
    abre(q, QStringLiteral("WITH NOTAS AS (%1)"
                           " SELECT DISTINCT btrim(N.CFOP) AS CFOP FROM NOTAS N"
                           "  WHERE NOT EXISTS (SELECT 1 FROM KARDO_MAT.NATUREZA_OPERACAO O"
                           "                     WHERE O.CFOP = N.CFOP AND O.OPERACAO_ST_DIEF IS NOT NULL)"
                           "    AND N.CPF_CNPJ IN (SELECT S.CPF_CNPJ FROM NOTAS S GROUP BY S.CPF_CNPJ"
                           "                        HAVING sum(S.VALOR_ICMS_ST_TOTAL) > 0)"
                           "  ORDER BY 1")
                .arg(notas),
         contexto);
    QStringList cfops;
    for (q.first(); !q.eof(); q.next()) cfops << q.fieldByName(QStringLiteral("CFOP")).asString();
    return cfops;
}

QString MensagemOperacaoST(const QStringList& cfops)
{
    return QStringLiteral("Atenção! Encontramos CFOPs no registros do tipo 88 - Subtipo 23 - Anexo II com o campo "
                          "\"Operação ST DIEF\" sem preenchimento! Por favor, verifique os códigos (")
           + cfops.join(QLatin1Char(',')) + QLatin1Char(')');
}

void PreparaValoresAnoAnterior(Query& query, TipoValores tipo, const ContextoDIEF& contexto)
{
    abre(query, sqlValores(tipo), contexto);
}

void PreparaApuracaoDIEF(Query& query, int idApuracao)
{
    ContextoDIEF c;
    c.idApuracao = idApuracao;
    abre(query, QStringLiteral("SELECT V.*") + DaApuracao, c);
}

void EscreveArquivoDIEF(ReturnFile& arquivo, const ContextoDIEF& c)
{
    // Annex III first: the header says whether it has lines.
    Query anexoIII;
    abre(anexoIII, Sql8821, c);

    Query cabecalho;
    abre(cabecalho, Sql8810, c);
    if (cabecalho.isEmpty()) throw Error(QStringLiteral("Apuração %1 não cadastrada.").arg(c.idApuracao));
    const QString cnpj = cabecalho.fieldByName(QStringLiteral("CNPJ")).asString();
    if (cnpj.size() != 14)
        recusa8810(QStringLiteral("campo CNPJ, valor \"%1\": o CNPJ da empresa deve ter 14 dígitos.").arg(cnpj));
    if (cabecalho.fieldByName(QStringLiteral("Cod_Municipio")).asString().trimmed().isEmpty())
        recusa8810(QStringLiteral("campo Cod_Municipio: o município da empresa não tem código (CEP, cidade ou código "
                                  "GIA da cidade não cadastrados)."));
    escreveLinhas(arquivo, Registro8810(), cabecalho,
                  {{QStringLiteral("Periodicidade"), 1},
                   {QStringLiteral("Declaracao_Movimento"), 0},
                   {QStringLiteral("Anexo_III"), anexoIII.isEmpty() ? 1 : 0},
                   {QStringLiteral("Anexo_I"), 1},
                   {QStringLiteral("Anexo_V"), 1},
                   {QStringLiteral("Anexo_I_Mensal"), 1}});

    Query cfops;
    abre(cfops, sql8811(), c);
    escreveLinhas(arquivo, Registro8811(), cfops);

    escreve(arquivo, Registro8812(),
            valoresDe(nullptr, QStringLiteral("8812"),
                      {{QStringLiteral("V_VALOR_1"), 0}, {QStringLiteral("V_VALOR_2"), 0}, {QStringLiteral("V_VALOR_3"), 0}}));

    escreveAnoAnterior(arquivo, c);

    const std::pair<const RecordLayout*, const QString*> apuracao[] = {
        {&Registro8818(), &Sql8818}, {&Registro8819(), &Sql8819}, {&Registro8820(), &Sql8820}};
    for (const auto& [layout, sql] : apuracao) {
        Query q;
        abre(q, *sql, c);
        escreveLinhas(arquivo, *layout, q);
    }
    escreveLinhas(arquivo, Registro8821(), anexoIII);

    Query anexoII;
    abre(anexoII, sql8823(), c);
    escreveLinhas(arquivo, Registro8823(), anexoII);
}

void GravaArquivoDIEF(ReturnFile& arquivo, int idApuracao)
{
    ExecutaNaTransacao(db::Database::byAlias(QStringLiteral("Data_Base")), [&] {
        arquivo.text().flush();
        QFile f(arquivo.temporaryPath());
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Não foi possível ler o arquivo gerado %1: %2").arg(f.fileName(), f.errorString()));
        arquivos::GravaGeracao(idApuracao, QStringLiteral("DIEF"), f.readAll());
        arquivo.commit();
    });
}

}  // namespace kardo::dief
