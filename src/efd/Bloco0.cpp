// Block 0: the taxpayer, its registrations, the accountant and the participants, units, items,
// natures and texts the later blocks point to by code.
#include "efd/EfdBlocos.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdSql.h"
#include "frame/U_KARDO.h"
#include "platform/db/query.h"

namespace kardo::efd {

using db::Query;
using namespace sql;

namespace {

No registro(const QString& reg, const QList<No>& filhos = {})
{
    No n;
    n.registro = reg;
    n.fonte = QStringLiteral("Q_Registro") + reg;
    n.filhos = filhos;
    return n;
}

const char* const Cancelado = "('02', '03', '04', '05')";

// Documents of the given registers of the group and period in one view: inbound by entry
// date, outbound by issue date; without situacoes every situation counts.
QString documentos(const QString& v, const QString& registros, bool saida, bool todasSituacoes = false)
{
    QString f = QStringLiteral("%1.REGISTRO_EFD IN (%2)\n"
                               "   AND %1.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                               "   AND %3\n")
                    .arg(v, registros,
                         periodo(v + (saida ? QStringLiteral(".DATA_EMISSAO") : QStringLiteral(".DATA_SAIDA_ENTRADA"))));
    if (!todasSituacoes)
        f += QStringLiteral("   AND coalesce(%1.COD_SIT, '00') NOT IN %2\n").arg(v, QLatin1String(Cancelado));
    return f;
}

// The documents whose items have item lines: C170 (C100), C470 (C400, outbound), C510 (C500) and
// D510 (D500, outbound). Inbound D500 bills and outbound D100 transports have none.
const QString RegistrosEntrada = QStringLiteral("'C100', 'C500'");
const QString RegistrosSaida = QStringLiteral("'C100', 'C400', 'C500', 'D500'");

// The items written in item registers, with the given columns of both views (C170 and C470
// leave out items without quantity).
QString itensDocumentos(const QString& colunas, bool todasSituacoes = false)
{
    return QStringLiteral("SELECT %1\n  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n WHERE %2   AND V.GERAREGISTROITEM = 1\n%4"
                          "UNION ALL\n"
                          "SELECT %1\n  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n WHERE %3   AND V.GERAREGISTROITEM = 1\n%4")
        .arg(colunas, documentos(QStringLiteral("V"), RegistrosEntrada, false, todasSituacoes),
             documentos(QStringLiteral("V"), RegistrosSaida, true, todasSituacoes),
             QStringLiteral("   AND (V.REGISTRO_EFD NOT IN ('C100', 'C400') OR V.QUANTIDADE > 0)\n"));
}

// Every item code the file mentions: the document items, the C100 items behind C197, the
// producer entries (FE) of a GIA municipality whose product is in key 10 and whose category has
// no DIPAM code, and the codes of keys 10 (products) and 6 (materials).
QString itens0200()
{
    const QString colunas = QStringLiteral(
        "V.PRODUTO AS COD_ITEM, V.CODIGO_PRODUTO, V.CODIGO_MATERIAL, V.NCM, V.UNIDADE, V.ALIQUOTA_ICMS, "
        "V.DESCRICAO, V.CEST, V.GTIN");
    return itensDocumentos(colunas)
        + QStringLiteral(
              "UNION ALL\n"
              "SELECT %1\n  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n WHERE %2"
              "   AND (V.VALOR_DIFAL > 0 OR V.VALOR_CREDITO_PRESUMIDO > 0)\n"
              "UNION ALL\n"
              "SELECT %1\n  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n WHERE %3"
              "   AND (V.VALOR_FUNDERSUL > 0 OR V.VALOR_CREDITO_PRESUMIDO > 0)\n"
              "UNION ALL\n"
              "SELECT %1\n  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
              " WHERE V.ORIGEM = 'FE'\n"
              "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
              "   AND %4\n"
              "   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
              "   AND NOT EXISTS (SELECT 1 FROM KARDO_PEC.PECUARISTA PE\n"
              "                    WHERE PE.ID_ENTIDADE = V.ID_ENTIDADE AND PE.TIPO_PESSOA = 'A')\n"
              "   AND EXISTS (SELECT 1 FROM KARDO_FIN.CIDADE CI\n"
              "                WHERE CI.CODIGO_MUNICIPIO_IBGE = V.CODIGO_MUNICIPIO AND CI.CODIGO_GIA IS NOT NULL)\n"
              "   AND CAST(V.CODIGO_PRODUTO AS text) IN (SELECT K.CARACTER FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave produtos*/)\n"
              "   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.PARAMETRO_DIPAM PD\n"
              "                     JOIN KARDO_FIS.PARAMETRO_LIVROS PL ON PL.ID_PARAMETRO_LIVRO = PD.ID_PARAMETRO_LIVRO\n"
              "                    WHERE PL.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
              "                      AND PD.SEQUENCIAL_CATEGORIA_ENTRADA = V.CATEGORIA)\n"
              "UNION ALL\n"
              "SELECT K.CARACTER, P.CODIGO_PRODUTO, P.CODIGO_MATERIAL, NULL, NULL, NULL, NULL, NULL, NULL\n"
              "  FROM KARDO.CLAUSULA_IN K JOIN KARDO_VEN.PRODUTO P ON CAST(P.CODIGO_PRODUTO AS text) = K.CARACTER\n"
              " WHERE K.CHAVE = /*@chave produtos*/\n"
              "UNION ALL\n"
              "SELECT K.CARACTER, NULL, CAST(K.NUMERO AS integer), NULL, NULL, NULL, NULL, NULL, NULL\n"
              "  FROM KARDO.CLAUSULA_IN K\n"
              " WHERE K.CHAVE = /*@chave materiais*/ AND K.NUMERO > 0\n")
              .arg(colunas, documentos(QStringLiteral("V"), QStringLiteral("'C100'"), false),
                   documentos(QStringLiteral("V"), QStringLiteral("'C100'"), true),
                   periodo(QStringLiteral("V.DATA_SAIDA_ENTRADA")));
}

QString fonte0002()
{
    return QStringLiteral(
        "SELECT '0002' AS REG, lpad(coalesce(nullif(btrim(A.EFD_CLAS_ESTAB_IND), ''), '00'), 2, '0') AS CLAS_ESTAB_IND\n"
        "  FROM KARDO_FIS.APURACAO_ICMS A\n"
        " WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
        "   AND coalesce(A.ATIVIDADE_PREPONDERANTE, 0) = 0");
}

QString fonte0005()
{
    const auto fone = [](const QString& c) {
        return QStringLiteral("coalesce(lpad(nullif(translate(E.%1, '-.() ', ''), ''), 10, '0'), ' ')").arg(c);
    };
    return QStringLiteral(
               "SELECT '0005' AS REG,\n"
               "       coalesce(substr(kardo.retira_espacos(E.NOME_FANTASIA), 1, 60), ' ') AS FANTASIA,\n"
               "       lpad(kardo.so_numero(E.CEP), 8, '0') AS CEP,\n"
               "       coalesce(substr(E.ENDERECO, 1, 60), ' ') AS END,\n"
               "       coalesce(E.NUMERO, ' ') AS NUM,\n"
               "       ' ' AS COMPL,\n"
               "       coalesce(E.BAIRRO, ' ') AS BAIRRO,\n"
               "       %1 AS FONE,\n"
               "       %2 AS FAX,\n"
               "       coalesce(E.E_MAIL, ' ') AS EMAIL\n"
               "  FROM KARDO_FIS.APURACAO_ICMS A\n"
               "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
               " WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)")
        .arg(fone(QStringLiteral("FONE")), fone(QStringLiteral("FAX")));
}

// The company's registration as tax substitute in each other state where it had items with
// an ST rate (inbound documents of own issue and outbound documents, any situation).
QString fonteInscricao0015()
{
    return QStringLiteral(
               "SELECT DISTINCT ON (S.UF) 'J' AS tipo_dest, ' ' AS origem,\n"
               "       translate(S.INSCRICAO_ESTADUAL, '.', '') AS id_st, S.UF AS uf_st, I.ID_ENTIDADE AS id_entidade_dest\n"
               "  FROM (SELECT V.CODIGO_EMPRESA, V.UF, V.ID_ENTIDADE, V.ID_NOTA_FISCAL\n"
               "          FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
               "         WHERE V.CODIGO_EMPRESA IN (/*@empresas*/) AND V.EMITENTE = 0 AND V.ALIQUOTA_ST > 0\n"
               "           AND %1\n"
               "        UNION ALL\n"
               "        SELECT V.CODIGO_EMPRESA, V.UF, V.ID_ENTIDADE, V.ID_NOTA_FISCAL\n"
               "          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               "         WHERE V.CODIGO_EMPRESA IN (/*@empresas*/) AND V.ALIQUOTA_ST > 0\n"
               "           AND %2) I\n"
               "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = I.CODIGO_EMPRESA\n"
               "  JOIN KARDO_FIS.SUBSTITUTO_TRIBUTARIO S ON S.CODIGO_EMPRESA = I.CODIGO_EMPRESA AND S.UF = I.UF\n"
               " WHERE S.UF <> E.UF\n"
               " ORDER BY S.UF, I.ID_NOTA_FISCAL")
        .arg(periodo(QStringLiteral("greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)")),
             periodo(QStringLiteral("V.DATA_EMISSAO")));
}

// The participant columns of an arm of the 0150 source: A holds ARM, ID_ENTIDADE, ORIGEM, IE
// (the document's registration), UF, DOC (the document's CNPJ or CPF) and ORDEM (the document).
// A participant that is not a legal person has the producer registration of its rural property:
// the property run under the farmer's own tax number, else (from 016) the property of the
// inbound document, or the property whose registration the outbound document names.
const char* const Participante =
    "SELECT A.ARM, CAST(A.ID_ENTIDADE AS bigint) AS cod_part, A.ID_ENTIDADE AS id_entidade, E.TIPO_PESSOA AS tipo,\n"
    "       A.ORIGEM AS origem,\n"
    "       CASE WHEN upper(btrim(A.IE)) = 'ISENTO' THEN ' '\n"
    "            WHEN E.TIPO_PESSOA = 'J' THEN coalesce(nullif(translate(A.IE, '.-/ ', ''), ''), ' ')\n"
    "            ELSE coalesce(nullif(translate(coalesce(\n"
    "              /*@in 015-015*/CASE WHEN A.ARM <> 2 THEN /*@end*/"
    "(SELECT R.INSCRICAO_PRODUTOR FROM KARDO_PEC.PECUARISTA PE\n"
    "                 JOIN KARDO_PEC.PROPRIEDADE_RURAL R ON R.ID_ENTIDADE = PE.ID_ENTIDADE AND R.CPF_CNPJ = PE.CPF_CNPJ\n"
    "                WHERE PE.ID_ENTIDADE = A.ID_ENTIDADE AND nullif(btrim(R.INSCRICAO_PRODUTOR), '') IS NOT NULL\n"
    "                ORDER BY R.ID_PROPRIEDADE_RURAL LIMIT 1)/*@in 015-015*/ END/*@end*/"
    "/*@in 016-017*/,\n"
    "              CASE A.ARM\n"
    "                   WHEN 1 THEN (SELECT R.INSCRICAO_PRODUTOR FROM KARDO_MAT.NOTA_ENTRADA NE\n"
    "                                  JOIN KARDO_PEC.PROPRIEDADE_RURAL R ON R.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL\n"
    "                                 WHERE NE.ID_NOTA_FISCAL = A.ORDEM)\n"
    "                   WHEN 2 THEN (SELECT R.INSCRICAO_PRODUTOR FROM KARDO_PEC.PROPRIEDADE_RURAL R\n"
    "                                 WHERE R.ID_ENTIDADE = A.ID_ENTIDADE\n"
    "                                   AND translate(R.INSCRICAO_PRODUTOR, '.-/ ', '') = translate(A.IE, '.-/ ', '')\n"
    "                                 ORDER BY R.ID_PROPRIEDADE_RURAL LIMIT 1) END/*@end*/"
    "), '.-/ ', ''), ''), ' ') END AS ie,\n"
    "       coalesce(E.UF, A.UF) AS uf,\n"
    "       substr(btrim(E.NOME), 1, 100) AS nome,\n"
    "       substr(coalesce(nullif(btrim(E.CODIGO_PAIS), ''), '1058'), 1, 5) AS cod_pais,\n"
    "       CASE WHEN length(A.DOC) = 14 THEN A.DOC ELSE ' ' END AS CNPJ_DEST,\n"
    "       CASE WHEN length(A.DOC) BETWEEN 1 AND 13 THEN A.DOC ELSE ' ' END AS CPF_DEST,\n"
    "       CASE WHEN E.TIPO_PESSOA = 'E' THEN ' ' ELSE coalesce(C.CODIGO_MUNICIPIO_IBGE, ' ') END AS cod_mun,\n"
    "       ' ' AS SUFRAMA_DEST,\n"
    "       coalesce(substr(btrim(E.ENDERECO), 1, 60), ' ') AS \"END\",\n"
    "       coalesce(substr(btrim(E.NUMERO), 1, 10), ' ') AS num,\n"
    "       coalesce(substr(btrim(E.BAIRRO), 1, 60), ' ') AS bairro,\n"
    "       CL.CODIGO_CLIENTE AS codigo_cliente,\n"
    "       A.ORDEM\n"
    "  FROM (%1) A\n"
    "  JOIN KARDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE\n"
    "  LEFT JOIN KARDO_FIN.CIDADE C ON C.ID_CIDADE = E.CODIGO_CIDADE\n"
    "  LEFT JOIN KARDO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = E.ID_ENTIDADE\n";

QString fonteInscricao0150()
{
    const QString documento = QStringLiteral(
        "SELECT %1 AS ARM, V.ID_ENTIDADE, V.ORIGEM, V.RG_INSCRICAO AS IE, V.UF,\n"
        "       kardo.so_numero(coalesce(V.CNPJ_CPF_DEST, V.CPF_CNPJ)) AS DOC, V.ID_NOTA_FISCAL AS ORDEM\n"
        "  FROM %2 V\n"
        " WHERE V.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')\n"
        "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "   AND %3\n"
        "   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')\n%4");
    const QString arms =
        documento.arg(QStringLiteral("1"), QStringLiteral("KARDO_FIS.V_NOTA_ENTRADA_ICMS"),
                      periodo(QStringLiteral("greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)")), QString())
        + QStringLiteral("UNION ALL\n")
        + documento.arg(QStringLiteral("2"), QStringLiteral("KARDO_FIS.V_NOTA_SAIDA_ICMS"),
                        periodo(QStringLiteral("V.DATA_EMISSAO")), QStringLiteral("   AND V.MODELO <> '65'\n"))
        + QStringLiteral(
            "UNION ALL\n"
            "SELECT 4, X.ID_ENTIDADE, 'FE', X.RG_INSCRICAO, X.UF, kardo.so_numero(X.CPF_CNPJ), 0\n"
            "  FROM KARDO_VEN.ENTIDADE X\n"
            " WHERE X.ID_ENTIDADE IN (SELECT K.NUMERO FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave participantes*/)\n");
    return QStringLiteral("SELECT DISTINCT ON (P.cod_part) P.*\n  FROM (\n") + QString::fromLatin1(Participante).arg(arms)
        + QStringLiteral(
            "/*@in 017-017*/"
            "UNION ALL\n"
            "SELECT 5, CAST(kardo.so_numero(AG.CNPJ) AS bigint), NULL, 'J', 'FE', ' ', NULL, substr(btrim(AG.NOME), 1, 100),\n"
            "       '1058', lpad(kardo.so_numero(AG.CNPJ), 14, '0'), ' ', coalesce(CI.CODIGO_MUNICIPIO_IBGE, ' '), ' ',\n"
            "       coalesce(substr(btrim(AG.ENDERECO), 1, 60), ' '), coalesce(substr(btrim(AG.NUMERO), 1, 10), ' '),\n"
            "       coalesce(substr(btrim(AG.BAIRRO), 1, 60), ' '), NULL, 0\n"
            "  FROM KARDO_FIN.AGENCIA AG\n"
            "  LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = AG.CODIGO_CIDADE\n"
            " WHERE nullif(kardo.so_numero(AG.CNPJ), '') IS NOT NULL\n"
            "   AND lpad(kardo.so_numero(AG.CNPJ), 14, '0') IN\n"
            "       (SELECT lpad(CAST(CAST(K.NUMERO AS bigint) AS text), 14, '0') FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave participantes*/)\n"
            "/*@end*/"
            ") P\n"
            " ORDER BY P.cod_part, P.ARM, P.ORDEM");
}

QString fonte0190()
{
    return QStringLiteral(
               "SELECT '0190' AS REG, U.CODIGO_UNIDADE_MEDIDA AS UNID, U.DESCRICAO AS DESCR\n"
               "  FROM KARDO_MAT.UNIDADE_MEDIDA U\n"
               " WHERE U.CODIGO_UNIDADE_MEDIDA IN (\n"
               "       SELECT coalesce(I.UNIDADE, P.CODIGO_UNIDADE_MEDIDA, M.CODIGO_UNIDADE_MEDIDA)\n"
               "         FROM (%1) I\n"
               "         LEFT JOIN KARDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
               "         LEFT JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = coalesce(I.CODIGO_MATERIAL, P.CODIGO_MATERIAL)\n"
               "       UNION\n"
               "       SELECT M.CODIGO_UNIDADE_MEDIDA\n"
               "         FROM (%1) I\n"
               "         LEFT JOIN KARDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
               "         JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = coalesce(I.CODIGO_MATERIAL, P.CODIGO_MATERIAL)\n"
               "       UNION\n"
               "       SELECT K.CARACTER FROM KARDO.CLAUSULA_IN K WHERE K.CHAVE = /*@chave unidades*/)\n"
               " ORDER BY U.CODIGO_UNIDADE_MEDIDA COLLATE \"C\"")
        .arg(itens0200());
}

QString fonte0200()
{
    return QStringLiteral(
               "SELECT '0200' AS REG,\n"
               "       X.COD_ITEM,\n"
               "       coalesce(substr(kardo.tira_acento(translate(coalesce(P.DESCRICAO, M.NOME, X.DESCRICAO), E'\\r\\n\\t', '')), 1, 250), ' ')\n"
               "         AS DESCR_ITEM,\n"
               "       coalesce(P.CODIGO_BARRAS, ' ') AS COD_BARRA,\n"
               "       ' ' AS COD_ANT_ITEM,\n"
               "       coalesce(substr(coalesce(M.CODIGO_UNIDADE_MEDIDA, X.UNIDADE), 1, 6), ' ') AS UNID_INV,\n"
               "       T.TIPO_ITEM,\n"
               "       CASE WHEN N.NCM = '99999999' THEN ' '\n"
               "            WHEN N.NCM IS NOT NULL THEN N.NCM\n"
               "            WHEN T.TIPO_ITEM NOT IN ('07', '08', '09', '10', '99')\n"
               "            THEN substr('I' || coalesce(CAST(M.CODIGO_MATERIAL AS text), X.DESCRICAO, ''), 1, 8)\n"
               "            ELSE ' ' END AS COD_NCM,\n"
               "       ' ' AS EX_IPI,\n"
               "       coalesce(nullif(btrim(M.CODIGO_GENERO), ''), substr(N.NCM, 1, 2), ' ') AS COD_GEN,\n"
               "       ' ' AS COD_LST,\n"
               "       %1 AS ALIQ_ICMS,\n"
               "       CASE WHEN C.CEST IS NULL OR C.CEST = '9999999' THEN ' '\n"
               "            WHEN CAST(:data_inicial AS date) < CF.INICIO_VIGENCIA_CODIGO_CEST THEN ' '\n"
               "            ELSE C.CEST END AS CEST,\n"
               "       M.CODIGO_MATERIAL AS codigo_material\n"
               "  FROM (SELECT I.COD_ITEM, max(I.CODIGO_PRODUTO) AS CODIGO_PRODUTO, max(I.CODIGO_MATERIAL) AS CODIGO_MATERIAL,\n"
               "               max(I.NCM) AS NCM, max(I.UNIDADE) AS UNIDADE, max(I.ALIQUOTA_ICMS) AS ALIQUOTA_ICMS,\n"
               "               max(I.DESCRICAO) AS DESCRICAO, max(I.CEST) AS CEST\n"
               "          FROM (%2) I\n"
               "         WHERE I.COD_ITEM IS NOT NULL\n"
               "         GROUP BY I.COD_ITEM) X\n"
               "  LEFT JOIN KARDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = X.CODIGO_PRODUTO\n"
               "  LEFT JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = coalesce(X.CODIGO_MATERIAL, P.CODIGO_MATERIAL)\n"
               "  LEFT JOIN KARDO_FIS.TIPO_ITEM_EFD TE ON TE.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD\n"
               "  LEFT JOIN (SELECT max(INICIO_VIGENCIA_CODIGO_CEST) AS INICIO_VIGENCIA_CODIGO_CEST FROM KARDO.CONFIG_KARDO) CF ON true\n"
               " CROSS JOIN LATERAL (SELECT coalesce(TE.CODIGO_TIPO_EFD,\n"
               "                                     CASE WHEN X.CODIGO_PRODUTO IS NULL THEN '07' ELSE '04' END) AS TIPO_ITEM) T\n"
               " CROSS JOIN LATERAL (SELECT nullif(kardo.so_numero(coalesce(X.NCM, P.CODIGO_NCM, M.CODIGO_NCM)), '') AS NCM) N\n"
               " CROSS JOIN LATERAL (SELECT nullif(translate(coalesce(X.CEST, P.CEST, M.CEST), '.', ''), '') AS CEST) C\n"
               " ORDER BY X.COD_ITEM COLLATE \"C\"")
        .arg(valor(QStringLiteral("greatest(coalesce(M.ALIQUOTA_ICMS_INTERNA, 0), coalesce(X.ALIQUOTA_ICMS, 0))")), itens0200());
}

// The item's latest change of description in the period: the previous text and since when it held.
QString fonte0205()
{
    return QStringLiteral(
               "SELECT '0205' AS REG,\n"
               "       coalesce(nullif(btrim(L.VALOR_ANTERIOR), ''), 'SEM DESCRICAO ANTERIOR') AS DESCR_ANT_ITEM,\n"
               "       to_char(L.INICIO, 'DDMMYYYY') AS DT_INI,\n"
               "       to_char(L.DATA_ALTERACAO, 'DDMMYYYY') AS DT_FIM,\n"
               "       ' ' AS COD_ANT_ITEM,\n"
               "       L.INICIO\n"
               "  FROM (SELECT L.*,\n"
               "               coalesce((SELECT min(A.DATA_ALTERACAO) FROM KARDO.PARAMETRO_LOG A\n"
               "                          WHERE A.TABELA = L.TABELA AND A.CAMPO = L.CAMPO AND A.CHAVE = L.CHAVE\n"
               "                            AND A.ID_PARAMETRO_LOG <> L.ID_PARAMETRO_LOG\n"
               "                            AND A.VALOR_NOVO = L.VALOR_ANTERIOR\n"
               "                            AND A.DATA_ALTERACAO >= CAST(:data_inicial AS date)\n"
               "                            AND A.DATA_ALTERACAO <= L.DATA_ALTERACAO),\n"
               "                        CASE WHEN L.TABELA = 'KARDO_VEN.PRODUTO'\n"
               "                             THEN (SELECT P.DATA_CADASTRO FROM KARDO_VEN.PRODUTO P WHERE CAST(P.CODIGO_PRODUTO AS text) = L.CHAVE)\n"
               "                             ELSE (SELECT M.DATA_CADASTRO FROM KARDO_MAT.MATERIAL M WHERE CAST(M.CODIGO_MATERIAL AS text) = L.CHAVE)\n"
               "                        END,\n"
               "                        CAST(:data_inicial AS date)) AS INICIO\n"
               "          FROM KARDO.PARAMETRO_LOG L\n"
               "         WHERE ((L.TABELA = 'KARDO_VEN.PRODUTO' AND L.CAMPO IN ('DESCRICAO', 'DESCRICAO_FATURAMENTO', 'DESCRICAO_EXPORTACAO')\n"
               "                 AND L.CHAVE = CAST(:CODIGO_PRODUTO AS text))\n"
               "             OR (L.TABELA = 'KARDO_MAT.MATERIAL' AND L.CAMPO = 'NOME' AND 'M' || L.CHAVE = CAST(:CODIGO_PRODUTO AS text)))\n"
               "           AND %1\n"
               "           AND L.VALOR_ANTERIOR IS DISTINCT FROM L.VALOR_NOVO) L\n"
               " ORDER BY L.INICIO DESC, L.DATA_ALTERACAO DESC, L.ID_PARAMETRO_LOG DESC\n"
               " LIMIT 1")
        .arg(periodo(QStringLiteral("L.DATA_ALTERACAO")));
}

// The document units of the material other than its own, with the highest factor.
QString fonte0220()
{
    return QStringLiteral(
               "SELECT '0220' AS REG, I.UNIDADE AS UNID_CONV,\n"
               "       %1 AS FAT_CONV,\n"
               "       coalesce(max(CASE WHEN upper(btrim(I.GTIN)) <> 'SEM GTIN' THEN nullif(btrim(I.GTIN), '') END),\n"
               "                max(CASE WHEN coalesce(M.PADRAO_CODIGO_BARRAS, '') <> 'UI' THEN P.CODIGO_BARRAS END), ' ') AS COD_BARRA,\n"
               "       M.CODIGO_MATERIAL\n"
               "  FROM (%2) I\n"
               "  LEFT JOIN KARDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
               "  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = coalesce(I.CODIGO_MATERIAL, P.CODIGO_MATERIAL)\n"
               "  LEFT JOIN KARDO_MAT.CONVERSAO_UNIDADE C\n"
               "         ON C.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND C.CODIGO_UNIDADE_MEDIDA = I.UNIDADE\n"
               " WHERE I.UNIDADE <> M.CODIGO_UNIDADE_MEDIDA\n"
               " GROUP BY M.CODIGO_MATERIAL, I.UNIDADE\n"
               " ORDER BY M.CODIGO_MATERIAL, I.UNIDADE COLLATE \"C\"")
        .arg(valorArredondado(QStringLiteral("coalesce(max(C.FATOR_CONVERSAO), 1)"), 6),
             itensDocumentos(QStringLiteral("V.CODIGO_PRODUTO, V.CODIGO_MATERIAL, V.UNIDADE, V.GTIN")));
}

// The conversions of the document units alone, one row per unit and factor, without the bar code.
QString fonte0220Conversoes()
{
    return QStringLiteral(
               "SELECT '0220' AS REG, I.UNIDADE AS UNID_CONV, %1 AS FAT_CONV, M.CODIGO_MATERIAL\n"
               "  FROM (%2) I\n"
               "  LEFT JOIN KARDO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
               "  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = coalesce(I.CODIGO_MATERIAL, P.CODIGO_MATERIAL)\n"
               "  JOIN KARDO_MAT.CONVERSAO_UNIDADE C\n"
               "    ON C.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND C.CODIGO_UNIDADE_MEDIDA = I.UNIDADE\n"
               " WHERE I.UNIDADE <> M.CODIGO_UNIDADE_MEDIDA\n"
               " GROUP BY M.CODIGO_MATERIAL, I.UNIDADE, C.FATOR_CONVERSAO\n"
               " ORDER BY M.CODIGO_MATERIAL, I.UNIDADE COLLATE \"C\", C.FATOR_CONVERSAO")
        .arg(valorArredondado(QStringLiteral("C.FATOR_CONVERSAO"), 6),
             itensDocumentos(QStringLiteral("V.CODIGO_PRODUTO, V.CODIGO_MATERIAL, V.UNIDADE")));
}

// The natures written in COD_NAT: the CFOPs of the C170 lines (C590, D190 and D590 carry a CFOP
// without a nature code).
QString fonte0400()
{
    const QString item = QStringLiteral("   AND V.GERAREGISTROITEM = 1 AND V.QUANTIDADE > 0\n");
    return QStringLiteral(
               "SELECT '0400' AS REG, lpad(N.CFOP, 4, '0') AS COD_NAT, substr(N.NOME, 1, 255) AS DESCR_NAT\n"
               "  FROM KARDO_MAT.NATUREZA_OPERACAO N\n"
               " WHERE N.CFOP IN (SELECT V.CFOP FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
               "                   WHERE %1%3"
               "                  UNION\n"
               "                  SELECT V.CFOP FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               "                   WHERE %2%3)\n"
               " ORDER BY 2")
        .arg(documentos(QStringLiteral("V"), QStringLiteral("'C100'"), false),
             documentos(QStringLiteral("V"), QStringLiteral("'C100'"), true), item);
}

// The documents of the file with a remark (0450): inbound ones (from 017 also the supplies notes
// without one), outbound ones but model 65.
QString textos0450()
{
    const QString registros = QStringLiteral("'C100', 'C500', 'D100', 'D500'");
    return QStringLiteral(
               "SELECT V.ID_NOTA_FISCAL, /*@in 015-016*/V.OBSERVACOES/*@end*//*@in 017-017*/%3/*@end*/ AS OBSERVACOES\n"
               "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
               " WHERE %1   AND (nullif(btrim(V.OBSERVACOES), '') IS NOT NULL/*@in 017-017*/ OR %4/*@end*/)\n"
               "UNION\n"
               "SELECT V.ID_NOTA_FISCAL, V.OBSERVACOES FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               " WHERE %2   AND V.MODELO <> '65' AND nullif(btrim(V.OBSERVACOES), '') IS NOT NULL\n")
        .arg(documentos(QStringLiteral("V"), registros, false), documentos(QStringLiteral("V"), registros, true),
             observacaoOuReferenciada(QStringLiteral("V.OBSERVACOES")), temDocumentosRelacionados(QStringLiteral("V.ID_NOTA_FISCAL")));
}

// The book observations of the file's documents (0460).
QString textos0460()
{
    const QString registros = QStringLiteral("'C100', 'D100'/*@in 017-017*/, 'C800'/*@end*/");
    return QStringLiteral(
               "SELECT O.ID_OBSERVACAO_LIVRO, O.DESCRICAO FROM KARDO_FIS.OBSERVACAO_LIVRO O\n"
               " WHERE nullif(btrim(O.DESCRICAO), '') IS NOT NULL\n"
               "   AND O.ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
               "                             WHERE %1"
               "                            UNION\n"
               "                            SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               "                             WHERE %2   AND V.MODELO <> '65')\n")
        .arg(documentos(QStringLiteral("V"), registros, false), documentos(QStringLiteral("V"), registros, true));
}

// Document remarks and book observations, one line per code. A code two ids of the file share
// is left out (the ids go to the report), and so are the lines that would point to it.
QString fonte0450()
{
    return QStringLiteral(
               "SELECT '0450' AS REG, %1 AS COD_INF, %2 AS TXT, D.ID_NOTA_FISCAL\n"
               "  FROM (%3) D\n"
               " WHERE %1 NOT IN (%4)\n"
               " ORDER BY 2")
        .arg(codigoTexto(QStringLiteral("D.ID_NOTA_FISCAL")), texto(QStringLiteral("D.OBSERVACOES"), 247), textos0450(),
             CodigosRepetidos0450());
}

QString fonte0460()
{
    return QStringLiteral(
               "SELECT '0460' AS REG, %1 AS COD_OBS,\n"
               "       /*@in 016-017*/%2/*@end*//*@in 015-015*/substr(translate(O.DESCRICAO, E'\\r\\n', '  '), 1, 247)/*@end*/ AS TXT,\n"
               "       O.ID_OBSERVACAO_LIVRO\n"
               "  FROM (%3) O\n"
               " WHERE %1 NOT IN (%4)\n"
               " ORDER BY 2")
        .arg(codigoTexto(QStringLiteral("O.ID_OBSERVACAO_LIVRO")), texto(QStringLiteral("O.DESCRICAO"), 247), textos0460(),
             CodigosRepetidos0460());
}

// -- The registration choice of 0150

struct Inscricoes {
    GeracaoEFD& g;
    bool validar;

    QString escolhe(const QString& tipo, const QString& origem, const QString& ie, const QString& uf, qint64 entidade)
    {
        if (tipo != QLatin1String("J") || origem == QLatin1String("FE")) return ie;
        if (!validar) return ie;
        if (ValidaInscricaoEstadual(ie, uf) == 1) return daEntidade(entidade);
        if (uf != QLatin1String("PE")) return ie;
        const auto [ieEntidade, ufEntidade] = entidade_(entidade);
        if (ieEntidade == ie) return ie;
        return daEntidade(entidade);
    }

    // The entity's own registration, listed under key 7 when invalid too.
    QString daEntidade(qint64 entidade)
    {
        const auto [ie, uf] = entidade_(entidade);
        if (ValidaInscricaoEstadual(ie, uf) == 1) g.IncluirClausulaIN(Chave::InscricoesInvalidas, QStringLiteral("I"), entidade);
        return ie;
    }

    std::pair<QString, QString> entidade_(qint64 entidade)
    {
        Query& q = g.fonte(QStringLiteral("Q_entidade"));
        q.close();
        q.paramByName(QStringLiteral("id_entidade")).setAsInteger(entidade);
        q.open();
        return {q.fieldByName(QStringLiteral("id_st")).asString().trimmed(),
                q.fieldByName(QStringLiteral("uf_st")).asString().trimmed()};
    }
};

void inscricoes0015(GeracaoEFD& g)
{
    Query limpa(QStringLiteral("Data_Base"));
    limpa.setSql(QStringLiteral("DELETE FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0015"));
    limpa.execSql();
    Query& q = g.fonte(QStringLiteral("Q_inscricao_estadual_0015"));
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    Query& inclui = g.fonte(QStringLiteral("Q_Incluir_inscricao_estadual_0015"));
    // The substitute registration of the state stays as it is.
    for (q.first(); !q.eof(); q.next()) {
        inclui.paramByName(QStringLiteral("UF_DEST")).setAsString(q.fieldByName(QStringLiteral("uf_st")).asString());
        inclui.paramByName(QStringLiteral("INSCRICAO_ESTADUAL_DEST")).setAsString(q.fieldByName(QStringLiteral("id_st")).asString());
        inclui.execSql();
    }
}

void inscricoes0150(GeracaoEFD& g)
{
    Query limpa(QStringLiteral("Data_Base"));
    limpa.setSql(QStringLiteral("DELETE FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150"));
    limpa.execSql();
    Inscricoes escolha{g, ValorConfiguracao(QStringLiteral("validar_inscricao_estadual")).toInt() == 1};
    Query& q = g.fonte(QStringLiteral("Q_Inscricao_0150"));
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    Query& inclui = g.fonte(QStringLiteral("Q_Incluir_Inscricao_0150"));
    const auto campo = [&q](const char* nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
    for (q.first(); !q.eof(); q.next()) {
        const qint64 entidade = q.fieldByName(QStringLiteral("id_entidade")).asInteger();
        const QString ie = escolha.escolhe(campo("tipo").trimmed(), campo("origem").trimmed(), campo("ie").trimmed(),
                                           campo("uf").trimmed(), entidade);
        inclui.paramByName(QStringLiteral("INSCRICAO_ESTADUAL_DEST")).setAsString(ie.isEmpty() ? QStringLiteral(" ") : ie);
        inclui.paramByName(QStringLiteral("ID_ENTIDADE_DEST")).setValue(q.fieldByName(QStringLiteral("cod_part")).value());
        inclui.paramByName(QStringLiteral("TIPO_DEST")).setAsString(campo("tipo"));
        inclui.paramByName(QStringLiteral("NOME_DEST")).setAsString(campo("nome"));
        inclui.paramByName(QStringLiteral("CODIGO_PAIS_DEST")).setAsString(campo("cod_pais"));
        inclui.paramByName(QStringLiteral("CNPJ_DEST")).setAsString(campo("CNPJ_DEST"));
        inclui.paramByName(QStringLiteral("CPF_DEST")).setAsString(campo("CPF_DEST"));
        inclui.paramByName(QStringLiteral("CODIGO_MUNICIPIO_DEST")).setAsString(campo("cod_mun"));
        inclui.paramByName(QStringLiteral("SUFRAMA_DEST")).setAsString(campo("SUFRAMA_DEST"));
        inclui.paramByName(QStringLiteral("LOGRADOURO_DEST")).setAsString(campo("END"));
        inclui.paramByName(QStringLiteral("NUMERO_DEST")).setAsString(campo("num"));
        inclui.paramByName(QStringLiteral("BAIRRO_DEST")).setAsString(campo("bairro"));
        inclui.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(q.fieldByName(QStringLiteral("codigo_cliente")).value());
        inclui.execSql();
    }
}

}  // namespace

QString CodigosRepetidos0450()
{
    return QStringLiteral("SELECT %1 FROM (%2) R GROUP BY 1 HAVING count(DISTINCT R.ID_NOTA_FISCAL) > 1")
        .arg(codigoTexto(QStringLiteral("R.ID_NOTA_FISCAL")), textos0450());
}

QString CodigosRepetidos0460()
{
    return QStringLiteral("SELECT %1 FROM (%2) R GROUP BY 1 HAVING count(DISTINCT R.ID_OBSERVACAO_LIVRO) > 1")
        .arg(codigoTexto(QStringLiteral("R.ID_OBSERVACAO_LIVRO")), textos0460());
}

// The components of a product's technical sheet, with the components of the sheets one of them
// stands for (one level), one row per component: its quantity per unit of the product (per kilo
// of its net weight when the units differ) and the codes the first pass declares.
QString fonte0210()
{
    return QStringLiteral(
        "SELECT '0210' AS REG, C.COD_ITEM_COMP,\n"
        "       replace(to_char(sum(C.QTD), 'FM9999999999999990.000000'), '.', ',') AS QTD_COMP, '0,0000' AS PERDA,\n"
        "       CASE WHEN max(C.TIPO_MATERIAL) <> 'M' AND C.COD_ITEM_COMP NOT LIKE 'M%' THEN C.COD_ITEM_COMP END AS coleta_produto,\n"
        "       CASE WHEN max(C.TIPO_MATERIAL) = 'M' OR C.COD_ITEM_COMP LIKE 'M%' THEN 'M' || C.CODIGO_MATERIAL END AS coleta_material,\n"
        "       C.CODIGO_MATERIAL, max(C.UNIDADE) AS codigo_unidade_medida\n"
        "  FROM (SELECT coalesce(CAST(PC.CODIGO_PRODUTO AS text), 'M' || I.CODIGO_MATERIAL) AS COD_ITEM_COMP, I.CODIGO_MATERIAL,\n"
        "               M.TIPO_MATERIAL, I.CODIGO_UNIDADE_MEDIDA AS UNIDADE,\n"
        "               CASE WHEN P.CODIGO_UNIDADE_MEDIDA <> I.CODIGO_UNIDADE_MEDIDA AND coalesce(P.PESO_LIQUIDO, 0) <> 0\n"
        "                    THEN I.QUANTIDADE / P.PESO_LIQUIDO ELSE I.QUANTIDADE END AS QTD\n"
        "          FROM KARDO_VEN.PRODUTO P\n"
        "          JOIN KARDO_PCP.FICHA_TECNICA F ON F.CODIGO_PRODUTO = P.CODIGO_PRODUTO\n"
        "          JOIN KARDO_PCP.FICHA_TECNICA_ITEM D ON D.ID_FICHA_TECNICA = F.ID_FICHA_TECNICA\n"
        "          JOIN KARDO_PCP.FICHA_TECNICA_ITEM I\n"
        "            ON (D.ID_FICHA_TECNICA_SUB IS NULL AND I.ID_FICHA_TECNICA_ITEM = D.ID_FICHA_TECNICA_ITEM)\n"
        "            OR (I.ID_FICHA_TECNICA = D.ID_FICHA_TECNICA_SUB AND I.ID_FICHA_TECNICA_SUB IS NULL)\n"
        "          JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"
        "          LEFT JOIN KARDO_VEN.PRODUTO PC ON PC.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND PC.PRINCIPAL = 1\n"
        "         WHERE CAST(P.CODIGO_PRODUTO AS text) = CAST(:COD_ITEM AS text)\n"
        "           AND CAST(:TIPO_ITEM AS text) IN ('03', '04')) C\n"
        " GROUP BY C.COD_ITEM_COMP, C.CODIGO_MATERIAL\n"
        " ORDER BY C.COD_ITEM_COMP COLLATE \"C\"");
}

QList<No> RegistrosBloco0()
{
    No r0000 = registro(QStringLiteral("0000"));
    r0000.soPrimeiraLinha = true;
    No r0015 = registro(QStringLiteral("0015"));
    r0015.gancho = QStringLiteral("0015");
    No r0100 = registro(QStringLiteral("0100"));
    r0100.soPrimeiraLinha = true;
    No coleta;
    coleta.gancho = QStringLiteral("coleta_codigos");
    No r0150 = registro(QStringLiteral("0150"));
    r0150.gancho = QStringLiteral("0150");
    No r0205 = registro(QStringLiteral("0205"));
    r0205.soPrimeiraLinha = true;
    r0205.vinculos = {Vinculo{QStringLiteral("CODIGO_PRODUTO"), Vinculo::Origem::Pai, QStringLiteral("COD_ITEM")}};
    // The technical sheet of a product of block K's production.
    No r0210 = registro(QStringLiteral("0210"));
    r0210.vinculos = {Vinculo{QStringLiteral("COD_ITEM"), Vinculo::Origem::Pai, QStringLiteral("COD_ITEM")},
                      Vinculo{QStringLiteral("TIPO_ITEM"), Vinculo::Origem::Pai, QStringLiteral("TIPO_ITEM")}};
    // The conversions of every item in one query, by material.
    No r0220 = registro(QStringLiteral("0220"));
    No r0002 = registro(QStringLiteral("0002"));
    No r0005 = registro(QStringLiteral("0005"));
    r0002.soPrimeiraLinha = r0005.soPrimeiraLinha = true;
    return QList<No>{r0000,
                     r0002,
                     r0005,
                     r0015,
                     r0100,
                     coleta,
                     r0150,
                     registro(QStringLiteral("0190")),
                     registro(QStringLiteral("0200"), {r0205, r0210, r0220})}
        + RegistrosCiapBloco0(false)
        + QList<No>{registro(QStringLiteral("0400")), registro(QStringLiteral("0450")), registro(QStringLiteral("0460"))}
        + RegistrosCiapBloco0(true);
}

void FontesBloco0(Catalogo& c)
{
    c.insert(QStringLiteral("Q_Registro0002"), fonte0002());
    c.insert(QStringLiteral("Q_Registro0005"), fonte0005());
    c.insert(QStringLiteral("Q_inscricao_estadual_0015"), fonteInscricao0015());
    c.insert(QStringLiteral("Q_Incluir_inscricao_estadual_0015"), QStringLiteral(
        "INSERT INTO KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0015 (UF_DEST, INSCRICAO_ESTADUAL_DEST)\n"
        "VALUES (:UF_DEST, :INSCRICAO_ESTADUAL_DEST)"));
    c.insert(QStringLiteral("Q_Registro0015"), QStringLiteral(
        "SELECT DISTINCT '0015' AS REG, T.UF_DEST AS UF_ST, T.INSCRICAO_ESTADUAL_DEST AS IE_ST\n"
        "  FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0015 T\n"
        " ORDER BY 2, 3"));
    c.insert(QStringLiteral("Q_entidade"), QStringLiteral(
        "SELECT CASE WHEN upper(btrim(E.RG_INSCRICAO)) = 'ISENTO' THEN ' '\n"
        "            ELSE coalesce(translate(E.RG_INSCRICAO, '.-/', ''), ' ') END AS id_st,\n"
        "       E.UF AS uf_st\n"
        "  FROM KARDO_VEN.ENTIDADE E\n"
        " WHERE E.ID_ENTIDADE = CAST(:id_entidade AS integer)"));
    c.insert(QStringLiteral("Q_Inscricao_0150"), fonteInscricao0150());
    c.insert(QStringLiteral("Q_Incluir_Inscricao_0150"), QStringLiteral(
        "INSERT INTO KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150\n"
        "  (INSCRICAO_ESTADUAL_DEST, ID_ENTIDADE_DEST, TIPO_DEST, NOME_DEST, CODIGO_PAIS_DEST, CNPJ_DEST, CPF_DEST,\n"
        "   CODIGO_MUNICIPIO_DEST, SUFRAMA_DEST, LOGRADOURO_DEST, NUMERO_DEST, BAIRRO_DEST, CODIGO_CLIENTE)\n"
        "VALUES (:INSCRICAO_ESTADUAL_DEST, CAST(:ID_ENTIDADE_DEST AS bigint), :TIPO_DEST, :NOME_DEST, :CODIGO_PAIS_DEST,\n"
        "        :CNPJ_DEST, :CPF_DEST, :CODIGO_MUNICIPIO_DEST, :SUFRAMA_DEST, :LOGRADOURO_DEST, :NUMERO_DEST,\n"
        "        :BAIRRO_DEST, CAST(:CODIGO_CLIENTE AS integer))"));
    c.insert(QStringLiteral("Q_Registro0150"), QStringLiteral(
        "SELECT DISTINCT '0150' AS REG, CAST(T.ID_ENTIDADE_DEST AS text) AS COD_PART, T.NOME_DEST AS NOME,\n"
        "       T.CODIGO_PAIS_DEST AS COD_PAIS, T.CNPJ_DEST AS CNPJ, T.CPF_DEST AS CPF, T.INSCRICAO_ESTADUAL_DEST AS IE,\n"
        "       T.CODIGO_MUNICIPIO_DEST AS COD_MUN, T.SUFRAMA_DEST AS SUFRAMA, T.LOGRADOURO_DEST AS \"END\",\n"
        "       T.NUMERO_DEST AS NUM, ' ' AS COMPL, T.BAIRRO_DEST AS BAIRRO, T.ID_ENTIDADE_DEST\n"
        "  FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150 T\n"
        " WHERE NOT (") + participanteIncompleto() + QStringLiteral(")\n"
        " ORDER BY T.ID_ENTIDADE_DEST"));
    c.insert(QStringLiteral("Q_Registro0190"), fonte0190());
    c.insert(QStringLiteral("Q_Registro0200"), fonte0200());
    c.insert(QStringLiteral("Q_Registro0205"), fonte0205());
    c.insert(QStringLiteral("Q_Registro0220"), fonte0220());
    InsereVariante(c, QStringLiteral("Q_Registro0220"), QStringLiteral("conversoes"), fonte0220Conversoes());
    c.insert(QStringLiteral("Q_Registro0400"), fonte0400());
    c.insert(QStringLiteral("Q_Registro0210"), fonte0210());
    c.insert(QStringLiteral("Q_Registro0450"), fonte0450());
    c.insert(QStringLiteral("Q_Registro0460"), fonte0460());
    c.insert(QStringLiteral("Q_ValidaCodigo0450"), QStringLiteral(
        "SELECT DISTINCT T.ID_NOTA_FISCAL FROM (%1) T WHERE %2 IN (%3) ORDER BY 1")
        .arg(textos0450(), codigoTexto(QStringLiteral("T.ID_NOTA_FISCAL")), CodigosRepetidos0450()));
    c.insert(QStringLiteral("Q_ValidaCodigo0460"), QStringLiteral(
        "SELECT DISTINCT T.ID_OBSERVACAO_LIVRO FROM (%1) T WHERE %2 IN (%3) ORDER BY 1")
        .arg(textos0460(), codigoTexto(QStringLiteral("T.ID_OBSERVACAO_LIVRO")), CodigosRepetidos0460()));
}

QList<No> ColetaBloco0(const Bloco& b0)
{
    // The first pass over the items declares the components of their technical sheets.
    const No* r0200 = BuscaNo(b0.registros, QStringLiteral("0200"));
    if (!r0200) return {};
    No n = ParaColeta(*r0200, {{QStringLiteral("0210"),
                                {Coleta{QStringLiteral("coleta_produto"), Chave::Produtos, true, {}},
                                 Coleta{QStringLiteral("coleta_material"), Chave::Materiais, true, QStringLiteral("CODIGO_MATERIAL")},
                                 Coleta{QStringLiteral("codigo_unidade_medida"), Chave::Unidades, true, {}}}}});
    return {n};
}

void GanchosBloco0(GeracaoEFD& g)
{
    g.condicoes.insert(QStringLiteral("registro_0210"), [](GeracaoEFD& run) {
        return run.registro0000().fieldByName(QStringLiteral("GERA_BLOCO_K")).asInteger() == 1
               && run.registro0000().fieldByName(QStringLiteral("BLOCO_K_COMPLETO")).asInteger() == 0;
    });
    g.verificacoes << [](GeracaoEFD& run) {
        run.listaNaChave(QStringLiteral("Q_ValidaCodigo0450"), Chave::Codigos0450Repetidos, QStringLiteral("ID_NOTA_FISCAL"));
        run.listaNaChave(QStringLiteral("Q_ValidaCodigo0460"), Chave::Codigos0460Repetidos, QStringLiteral("ID_OBSERVACAO_LIVRO"));
    };
    g.ganchos.insert(QStringLiteral("0015"), [](GeracaoEFD& run, const No& no, Query* pai) {
        inscricoes0015(run);
        run.escreveRegistros(no, pai);
    });
    g.ganchos.insert(QStringLiteral("0150"), [](GeracaoEFD& run, const No& no, Query* pai) {
        inscricoes0150(run);
        run.escreveRegistros(no, pai);
    });
}

}  // namespace kardo::efd
