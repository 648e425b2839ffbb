// Block C: the goods documents of the period (C100 and its children). Block B has no
// registers of its own: its opening says "no data" and its closing follows.
#include "efd/EfdBlocos.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdSql.h"

namespace kardo::efd {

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

// The documents of register C100 of the group and period: inbound by entry date, outbound by
// issue date; 017 leaves out the denied and unused numbers.
QString filtroC100(const QString& v, bool saida)
{
    return QStringLiteral("%1.REGISTRO_EFD = 'C100'\n"
                          "   AND %1.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                          "   AND %2\n"
                          "/*@in 017-017*/   AND coalesce(%1.COD_SIT, '00') NOT IN ('04', '05')\n/*@end*/")
        .arg(v, periodo(v + (saida ? QStringLiteral(".DATA_EMISSAO") : QStringLiteral(".DATA_SAIDA_ENTRADA"))));
}

const char* const Cancelado = "('02', '03', '04', '05')";

// The buyer of goods for resale whose ST the supplier retained (CFOP 1403) takes no ST credit: the
// inbound columns read its ST base and amount as zero (the document's total stays).
QString semStRetido(QString colunasEntrada)
{
    const QString zero = QStringLiteral("CASE WHEN CAST(V.CFOP AS text) = '1403' THEN 0 ELSE V.%1 END");
    colunasEntrada.replace(QStringLiteral("V.BASE_CALCULO_ST"), zero.arg(QStringLiteral("BASE_CALCULO_ST")));
    colunasEntrada.replace(QStringLiteral("V.VALOR_ICMS_ST"), zero.arg(QStringLiteral("VALOR_ICMS_ST")));
    return colunasEntrada;
}

// Both views with the columns the item registers read, one row per item of a C100 document
// that is not cancelled.
QString itensC100(const QString& colunas, bool soComItem)
{
    const QString item = soComItem ? QStringLiteral("   AND V.GERAREGISTROITEM = 1\n") : QString();
    return QStringLiteral("SELECT 1 AS TIPO_OPERACAO, %1\n"
                          "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                          " WHERE %2"
                          "   AND coalesce(V.COD_SIT, '00') NOT IN %4\n%3"
                          "UNION ALL\n"
                          "SELECT 0, %6\n"
                          "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
                          " WHERE %5"
                          "   AND coalesce(V.COD_SIT, '00') NOT IN %4\n%3")
        .arg(colunas, filtroC100(QStringLiteral("V"), true), item, QLatin1String(Cancelado),
             filtroC100(QStringLiteral("V"), false), semStRetido(colunas));
}

// Before 017 the invalidated NF-e (model 55) and NFC-e (model 65) numbers of the period are
// documents of situation 05 with their series and number alone; an NF-e series of raw-material
// purchases or of sale returns is inbound.
QString inutilizadasC100()
{
    QString branco;
    for (int i = 0; i < 21; ++i) branco += QStringLiteral("' ', ");
    return QStringLiteral(
               "/*@in 015-016*/UNION ALL\n"
               "SELECT 'C100', N.IND_OPER, '0', ' ', N.MODELO, '05', substr(btrim(N.SERIE), 1, 3),\n"
               "       substr(CAST(N.NUMERO AS text), 1, 9),\n"
               "       %1\n"
               "       NULL, NULL, 0, NULL, NULL, NULL, N.NUMERO\n"
               "  FROM (SELECT CASE WHEN I.SERIE IN (PR.SERIE_MATERIA_PRIMA, PR.SERIE_DEVOLUCAO_SAIDA) THEN '0' ELSE '1' END AS IND_OPER,\n"
               "               '55' AS MODELO, I.SERIE, generate_series(I.NUMERO_INICIAL, I.NUMERO_FINAL) AS NUMERO\n"
               "          FROM KARDO_MAT.INUTILIZACAO_NFE I\n"
               "          LEFT JOIN KARDO_VEN.PARAMETROS PR ON PR.CODIGO_EMPRESA = I.CODIGO_EMPRESA\n"
               "         WHERE I.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "           AND %2\n"
               "        UNION ALL\n"
               "        SELECT '1', '65', I.SERIE, generate_series(I.NUMERO_INICIAL, I.NUMERO_FINAL)\n"
               "          FROM KARDO_PDV.INUTILIZACAO_NFCE I\n"
               "         WHERE I.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "           AND %2) N\n"
               "/*@end*/")
        .arg(branco, periodo(QStringLiteral("I.DATA_CRIACAO")));
}

QString fonteC100()
{
    const QString somas = QStringLiteral(
        "       max(V.COD_PART) AS COD_PART, max(V.MODELO) AS MODELO, max(V.COD_SIT) AS COD_SIT,\n"
        "       max(V.SERIE) AS SERIE, max(V.DOCUMENTO) AS DOCUMENTO, max(V.CHAVE_ACESSO) AS CHAVE_ACESSO,\n"
        "       max(V.ORIGEM) AS ORIGEM, max(V.DATA_EMISSAO) AS DATA_EMISSAO,\n"
        "       max(V.VALOR_TOTAL) AS VALOR_TOTAL, %1 AS VALOR_DOCUMENTO, max(V.TOTAL_PRODUTOS) AS TOTAL_PRODUTOS,\n"
        "       sum(V.TOTAL_ITEM) AS TOTAL_ITEM, max(V.MODALIDADE_FRETE) AS MODALIDADE_FRETE,\n"
        "       sum(V.VALOR_DESCONTO) AS DESCONTO, sum(V.VALOR_FRETE) AS FRETE,\n"
        "       sum(V.VALOR_DESPESAS_ACESSORIAS) AS OUTRAS, sum(V.BASE_CALCULO_ICMS) AS BC_ICMS,\n"
        "       sum(V.VALOR_ICMS) AS ICMS, sum(V.BASE_CALCULO_ST) AS BC_ST,\n"
        "       sum(CASE WHEN V.BASE_CALCULO_ST = 0 THEN 0 ELSE V.VALOR_ICMS_ST END) AS ICMS_ST,\n"
        "       sum(V.VLR_IPI_ITEM) AS IPI, sum(V.VALOR_PIS) AS PIS, sum(V.VALOR_COFINS) AS COFINS,\n"
        "       max(V.ID_ENTIDADE) AS ID_ENTIDADE, max(V.UF) AS UF\n");
    // From 017 an inbound document with items of CST 090 under a special regime with an exemption
    // value is worth the sum of its accounting values.
    const QString somasSaida = QString(somas).arg(QStringLiteral("max(V.VALOR_TOTAL)"));
    const QString somasEntrada = semStRetido(somas).arg(QStringLiteral(
        "/*@in 015-016*/max(V.VALOR_TOTAL)/*@end*/"
        "/*@in 017-017*/CASE WHEN bool_or(V.CST_ICMS = '090' AND V.VALOR_DESONERACAO_ICMS > 0 AND IE.REGIME_ESPECIAL = 1)\n"
        "                 THEN sum(V.VALOR_CONTABIL) ELSE max(V.VALOR_TOTAL) END/*@end*/"));
    const auto v = [](const QString& e) { return QStringLiteral("CASE WHEN S.C THEN ' ' ELSE %1 END").arg(valor(e)); };
    const auto v65 = [](const QString& e) {
        return QStringLiteral("CASE WHEN S.C OR D.MODELO = '65' THEN ' ' ELSE %1 END").arg(valor(e));
    };
    // Ordered by id (the invalidated numbers, id 0, first), model, series and number.
    return QStringLiteral(
               "SELECT 'C100' AS REG,\n"
               "       D.IND_OPER,\n"
               "       D.IND_EMIT,\n"
               "       CASE WHEN S.C OR D.MODELO = '65' THEN ' ' ELSE CAST(D.COD_PART AS text) END AS COD_PART,\n"
               "       CASE WHEN D.MODELO IN ('01', '1B', '04', '55', '65') THEN D.MODELO ELSE '55' END AS COD_MOD,\n"
               "       coalesce(D.COD_SIT, '00') AS COD_SIT,\n"
               "       coalesce(substr(kardo.retira_espacos(D.SERIE), 1, 3), ' ') AS SER,\n"
               "       substr(CAST(D.DOCUMENTO AS text), 1, 9) AS NUM_DOC,\n"
               "       CASE WHEN D.MODELO IN ('55', '65')\n"
               "             AND (CAST(:data_inicial AS date) >= DATE '2012-04-01' OR D.IND_EMIT = '0')\n"
               "            THEN coalesce(D.CHAVE_ACESSO, ' ') ELSE ' ' END AS CHV_NFE,\n"
               "       CASE WHEN S.C THEN ' ' ELSE %1 END AS DT_DOC,\n"
               "       CASE WHEN S.C THEN ' ' ELSE %2 END AS DT_E_S,\n"
               "       %3 AS VL_DOC,\n"
               "       CASE WHEN S.C THEN ' ' ELSE '2' END AS IND_PGTO,\n"
               "       %4 AS VL_DESC,\n"
               "       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_ABAT_NT,\n"
               "       %5 AS VL_MERC,\n"
               "       CASE WHEN S.C THEN ' ' WHEN D.MODELO = '65' THEN '9' ELSE CAST(D.MODALIDADE_FRETE AS text) END AS IND_FRT,\n"
               "       %6 AS VL_FRT,\n"
               "       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_SEG,\n"
               "       %7 AS VL_OUT_DA,\n"
               "       %8 AS VL_BC_ICMS,\n"
               "       %9 AS VL_ICMS,\n"
               "       %10 AS VL_BC_ICMS_ST,\n"
               "       %11 AS VL_ICMS_ST,\n"
               "       %12 AS VL_IPI,\n"
               "       %13 AS VL_PIS,\n"
               "       %14 AS VL_COFINS,\n"
               "       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_PIS_ST,\n"
               "       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_COFINS_ST,\n"
               "       D.VALOR_TOTAL, D.TOTAL_ITEM, D.ID_NOTA_FISCAL, D.ID_ENTIDADE, D.UF,\n"
               "       CASE WHEN S.C THEN NULL ELSE D.DATA_EMISSAO END AS data_documento, D.DOCUMENTO AS NUMERO\n"
               "  FROM (\n"
               "SELECT V.ID_NOTA_FISCAL, '1' AS IND_OPER, '0' AS IND_EMIT, max(V.DATA_EMISSAO) AS DATA_E_S,\n%15"
               "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               " WHERE %16"
               " GROUP BY V.ID_NOTA_FISCAL\n"
               "UNION ALL\n"
               "SELECT V.ID_NOTA_FISCAL, '0', CAST(max(V.EMITENTE) AS text),\n"
               "       greatest(max(V.DATA_SAIDA_ENTRADA), max(V.DATA_EMISSAO)),\n%19"
               "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
               "/*@in 017-017*/  LEFT JOIN KARDO_MAT.ITEM_ENTRADA IE ON IE.ID_ITEM_NOTA = V.ID_ITEM_NOTA\n/*@end*/"
               " WHERE %17"
               " GROUP BY V.ID_NOTA_FISCAL\n"
               ") D\n"
               " CROSS JOIN LATERAL (SELECT coalesce(D.COD_SIT, '00') IN %18 AS C) S\n"
               "%20"
               " ORDER BY 32, 5, 7, 36")
        .arg(data(QStringLiteral("D.DATA_EMISSAO")), data(QStringLiteral("D.DATA_E_S")),
             v(QStringLiteral("D.VALOR_DOCUMENTO")), v(QStringLiteral("D.DESCONTO")),
             v(QStringLiteral("CASE WHEN D.IND_OPER = '1' THEN D.TOTAL_ITEM\n"
                              "                 WHEN D.ORIGEM IN ('FE', 'ES', 'DS') AND D.TOTAL_ITEM <> D.VALOR_TOTAL "
                              "THEN D.TOTAL_PRODUTOS\n"
                              "                 ELSE D.VALOR_TOTAL END")),
             v(QStringLiteral("D.FRETE")), v(QStringLiteral("D.OUTRAS")), v(QStringLiteral("D.BC_ICMS")),
             v(QStringLiteral("D.ICMS")))
        .arg(v65(QStringLiteral("D.BC_ST")), v65(QStringLiteral("D.ICMS_ST")), v65(QStringLiteral("D.IPI")),
             v65(QStringLiteral("D.PIS")), v65(QStringLiteral("D.COFINS")), somasSaida,
             filtroC100(QStringLiteral("V"), true), filtroC100(QStringLiteral("V"), false),
             QLatin1String(Cancelado), somasEntrada, inutilizadasC100());
}

// Documents to a final consumer of another state with the DIFAL of the sale; the company's
// state is the export company's. The documents are grouped over the period once (the filter's
// columns are the document's), not once per item row.
QString fonteC101()
{
    return QStringLiteral(
               "SELECT 'C101' AS REG, %1 AS VL_FCP_UF_DEST, %2 AS VL_ICMS_UF_DEST, %3 AS VL_ICMS_UF_REM,\n"
               "       I.ID_NOTA_FISCAL\n"
               "  FROM (%4) I\n"
               " GROUP BY I.ID_NOTA_FISCAL\n"
               " ORDER BY I.ID_NOTA_FISCAL")
        .arg(valor(QStringLiteral("sum(I.FCP_DEST)")), valor(QStringLiteral("sum(I.ICMS_DEST)")),
             valor(QStringLiteral("sum(I.ICMS_REM)")),
             QStringLiteral(
                 "SELECT V.ID_NOTA_FISCAL, V.VALOR_FCP_UF_DESTINO AS FCP_DEST,\n"
                 "       V.VALOR_ICMS_INTER_UF_DESTINO AS ICMS_DEST, V.VALOR_ICMS_INTER_UF_REM AS ICMS_REM\n"
                 "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                 " WHERE ")
                 + filtroC100(QStringLiteral("V"), true)
                 + QStringLiteral(
                     "   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
                     "   AND V.ID_NOTA_FISCAL IN (\n"
                     "       SELECT X.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS X\n"
                     "        WHERE ")
                 + filtroC100(QStringLiteral("X"), true)
                 + QStringLiteral(
                     "        GROUP BY X.ID_NOTA_FISCAL, X.UF\n"
                     "       HAVING sum(X.VALOR_ICMS_INTER_UF_DESTINO) > 0 AND max(X.ALIQUOTA_INTERNA_UF_DESTINO) > 0\n"
                     "          AND X.UF IS DISTINCT FROM (SELECT E.UF FROM KARDO_FIS.EMPRESA E\n"
                     "                                      WHERE E.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)))\n"
                     "UNION ALL\n"
                     "SELECT V.ID_NOTA_FISCAL, 0, V.VALOR_ICMS_INTER_UF_REM, V.VALOR_ICMS_INTER_UF_DESTINO\n"
                     "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
                     " WHERE ")
                 + filtroC100(QStringLiteral("V"), false)
                 + QStringLiteral(
                     "   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
                     "   AND V.ID_NOTA_FISCAL IN (\n"
                     "       SELECT X.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS X\n"
                     "        WHERE ")
                 + filtroC100(QStringLiteral("X"), false)
                 + QStringLiteral(
                     "        GROUP BY X.ID_NOTA_FISCAL, X.UF\n"
                     "       HAVING sum(X.VALOR_ICMS_INTER_UF_REM) > 0\n"
                     "          AND X.UF IS DISTINCT FROM (SELECT E.UF FROM KARDO_FIS.EMPRESA E\n"
                     "                                      WHERE E.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)))\n"));
}

// The document's remark: one per document, not for model 65 nor cancelled documents; from 017 an
// inbound supplies note without one has its fixed text.
QString fonteC110()
{
    return QStringLiteral(
               "SELECT DISTINCT 'C110' AS REG, %1 AS COD_INF, %2 AS TXT_COMPL, V.ID_NOTA_FISCAL\n"
               "  FROM (%3) V\n"
               " WHERE (nullif(btrim(V.OBSERVACOES), '') IS NOT NULL\n"
               "/*@in 017-017*/        OR (V.TIPO_OPERACAO = 0 AND %5)\n/*@end*/"
               "       )\n"
               "   AND NOT (V.TIPO_OPERACAO = 1 AND V.MODELO = '65')\n"
               "   AND %1 NOT IN (%4)\n"
               " ORDER BY V.ID_NOTA_FISCAL")
        .arg(codigoTexto(QStringLiteral("V.ID_NOTA_FISCAL")),
             texto(observacaoOuReferenciada(QStringLiteral("V.OBSERVACOES")), 247),
             itensC100(QStringLiteral("V.ID_NOTA_FISCAL, V.OBSERVACOES, V.MODELO"), false), CodigosRepetidos0450(),
             temDocumentosRelacionados(QStringLiteral("V.ID_NOTA_FISCAL")));
}

// The documents a note refers to: the originals of a return note (inbound, IND_OPER 0, or
// outbound), from 017 the documents related to an inbound supplies note, the settled notes of a
// livestock settlement's complement note, the producer notes of a settlement and the NFC-e of a
// note typed by hand.
QString fonteC113()
{
    // The columns of one referenced document, from its own note table (alias R, note NF, model M).
    // The columns of one referenced document from its note table (NOTA_ENTRADA or NOTA_SAIDA,
    // whose number column has the table's name), reached from the referring rows by ref.
    const auto nota = [](const QString& id, const QString& oper, const QString& emitente, const QString& tabela,
                         const QString& de, const QString& ref, const QString& filtro) {
        return QStringLiteral(
                   "SELECT %1 AS ID_NOTA_FISCAL, %2 AS IND_OPER, %3 AS IND_EMIT, R.ID_ENTIDADE, M.CODIGO AS MODELO, R.SERIE,\n"
                   "       CAST(R.%4 AS text) AS DOCUMENTO, R.DATA_EMISSAO, NF.CHAVE_ACESSO\n"
                   "%5"
                   "  JOIN KARDO_MAT.%4 R ON R.ID_NOTA_FISCAL = %6\n"
                   "  JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = R.ID_NOTA_FISCAL\n"
                   "  JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = NF.ID_MODELO_DOCUMENTO_EFD\n"
                   "%7")
            .arg(id, oper, emitente, tabela, de, ref, filtro);
    };
    const QString entrada = QStringLiteral("NOTA_ENTRADA");
    const QString saida = QStringLiteral("NOTA_SAIDA");
    const QString devolucao = QStringLiteral("  FROM KARDO_NFE.NOTA_FISCAL_DEVOLUCAO DV\n");
    const QString referenciada = QStringLiteral("DV.ID_NOTA_FISCAL_REFERENCIADA");
    const QString relacionados = QStringLiteral(
        "  FROM KARDO_MAT.NOTA_ENTRADA_DOCUMENTOS ND\n"
        "  JOIN KARDO_MAT.NOTA_ENTRADA X ON X.SEQUENCIAL_NOTA_ENTRADA = ND.SEQUENCIAL_NOTA_ENTRADA\n");
    const QString relacionada = QStringLiteral("ND.ID_NOTA_FISCAL");
    return QStringLiteral(
               "SELECT 'C113' AS REG, R.IND_OPER, R.IND_EMIT, coalesce(CAST(R.ID_ENTIDADE AS text), ' ') AS COD_PART,\n"
               "       coalesce(nullif(R.MODELO, ''), '55') AS COD_MOD, coalesce(substr(kardo.retira_espacos(R.SERIE), 1, 3), ' ') AS SER,\n"
               "       ' ' AS SUB, substr(R.DOCUMENTO, 1, 9) AS NUM_DOC, to_char(R.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC,\n"
               "       CASE WHEN coalesce(nullif(R.MODELO, ''), '55') = '55' THEN coalesce(R.CHAVE_ACESSO, ' ') ELSE ' ' END AS CHV_DOCE,\n"
               "       '#FIM#' AS delimitador_fim, R.ID_NOTA_FISCAL, R.ID_ENTIDADE AS CODIGO_PARTICIPANTE\n"
               "  FROM (\n%1"
               "UNION ALL\n%2"
               "/*@in 017-017*/UNION ALL\n%3UNION ALL\n%4/*@end*/"
               "UNION ALL\n%5"
               "UNION ALL\n"
               "SELECT A.ID_NOTA_FISCAL, CASE WHEN left(P.CFOP, 1) IN ('1', '2', '3') THEN '0' ELSE '1' END,\n"
               "       CASE WHEN P.CPF_CNPJ = kardo.so_numero(E.CGC) THEN '0' ELSE '1' END, P.ID_ENTIDADE,\n"
               "       CASE WHEN btrim(P.MODELO) = '5' THEN '55' WHEN nullif(btrim(P.MODELO), '') IS NULL THEN '04'\n"
               "            ELSE lpad(btrim(P.MODELO), 2, '0') END,\n"
               "       P.SERIE, P.NUMERO_NOTA_FISCAL_PRODUTOR, P.DATA_EMISSAO,\n"
               "       CASE WHEN btrim(P.MODELO) = '5' THEN P.CHAVE_ACESSO END\n"
               "  FROM KARDO_PEC.ACERTO A\n"
               "  JOIN KARDO_PEC.NOTA_FISCAL_PRODUTOR P ON P.ID_ACERTO = A.ID_ACERTO\n"
               "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
               " WHERE coalesce(btrim(P.MODELO), '') <> '7'\n"
               "   AND A.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "UNION ALL\n%6"
               ") R\n"
               " ORDER BY R.ID_NOTA_FISCAL, R.IND_OPER, R.DATA_EMISSAO, length(R.DOCUMENTO), R.DOCUMENTO")
        .arg(nota(QStringLiteral("DV.ID_NOTA_FISCAL"), QStringLiteral("'0'"), QStringLiteral("CAST(R.EMITENTE AS text)"), entrada,
                  devolucao, referenciada, QStringLiteral(" WHERE R.CODIGO_EMPRESA IN (/*@empresas*/)\n")),
             nota(QStringLiteral("DV.ID_NOTA_FISCAL"), QStringLiteral("'1'"), QStringLiteral("'0'"), saida, devolucao, referenciada,
                  QStringLiteral(" WHERE M.CODIGO NOT IN ('65', '59')\n")),
             nota(QStringLiteral("X.ID_NOTA_FISCAL"), QStringLiteral("'0'"), QStringLiteral("CAST(R.EMITENTE AS text)"), entrada,
                  relacionados, relacionada, QStringLiteral(" WHERE X.CODIGO_EMPRESA IN (/*@empresas*/)\n")),
             nota(QStringLiteral("X.ID_NOTA_FISCAL"), QStringLiteral("'1'"), QStringLiteral("'0'"), saida, relacionados, relacionada,
                  QStringLiteral(" WHERE X.CODIGO_EMPRESA IN (/*@empresas*/)\n")),
             // The complement note (C) of a settlement refers to the settlement's settled notes (J).
             nota(QStringLiteral("AC.ID_NOTA_FISCAL"), QStringLiteral("'0'"), QStringLiteral("CAST(R.EMITENTE AS text)"), entrada,
                  QStringLiteral("  FROM KARDO_PEC.ACERTO_NOTA_FISCAL AC\n"
                                 "  JOIN KARDO_PEC.ACERTO_NOTA_FISCAL AJ ON AJ.ID_ACERTO = AC.ID_ACERTO AND AJ.TIPO = 'J'\n"
                                 "                                      AND AJ.ID_NOTA_FISCAL <> AC.ID_NOTA_FISCAL\n"),
                  QStringLiteral("AJ.ID_NOTA_FISCAL"),
                  QStringLiteral(" WHERE AC.TIPO = 'C'\n   AND R.CODIGO_EMPRESA IN (/*@empresas*/)\n")),
             // The NFC-e has no participant.
             nota(QStringLiteral("N.ID_NOTA_FISCAL"), QStringLiteral("'1'"), QStringLiteral("'0'"), saida,
                  QStringLiteral("  FROM KARDO_MAT.NOTA_SAIDA N\n"), QStringLiteral("N.ID_NOTA_FISCAL_REFERENCIA"),
                  QStringLiteral(" WHERE N.ORIGEM = 'M' AND M.CODIGO = '65'\n   AND N.CODIGO_EMPRESA IN (/*@empresas*/)\n"))
                 .replace(QStringLiteral("R.ID_ENTIDADE, M.CODIGO"), QStringLiteral("CAST(NULL AS integer), M.CODIGO")));
}

// The cash-register coupon a note was issued for (not NFC-e).
QString fonteC114()
{
    return QStringLiteral(
        "SELECT 'C114' AS REG, M.CODIGO AS COD_MOD, coalesce(substr(P.NUMERO_SERIE_EQUIPAMENTO, 1, 21), ' ') AS ECF_FAB,\n"
        "       substr(P.CODIGO_PDV, 1, 3) AS ECF_CX, substr(CAST(NS.NOTA_SAIDA AS text), 1, 6) AS NUM_DOC,\n"
        "       to_char(NS.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC, CU.ID_NOTA_FISCAL\n"
        "  FROM KARDO_NFE.NOTA_FISCAL_CUPOM CU\n"
        "  JOIN KARDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = CU.ID_NOTA_FISCAL_CUPOM\n"
        "  JOIN KARDO_FIN.PDV P ON P.SEQUENCIAL_PDV = NS.SEQUENCIAL_PDV\n"
        "  JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = P.ID_MODELO_DOCUMENTO_EFD\n"
        " WHERE M.CODIGO <> '65'\n"
        "   AND NS.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        " ORDER BY CU.ID_NOTA_FISCAL, NS.DATA_EMISSAO, NS.NOTA_SAIDA");
}

// The SAT coupon a note typed by hand refers to.
QString fonteC116()
{
    return QStringLiteral(
        "SELECT 'C116' AS REG, M.CODIGO AS COD_MOD, coalesce(substr(P.NUMERO_SERIE_EQUIPAMENTO, 1, 9), ' ') AS NR_SAT,\n"
        "       coalesce(NF.CHAVE_ACESSO, ' ') AS CHV_CFE, substr(CAST(NS.NOTA_SAIDA AS text), 1, 6) AS NUM_CFE,\n"
        "       to_char(NS.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC, R.ID_NOTA_FISCAL\n"
        "  FROM KARDO_NFE.NOTA_FISCAL_SAT R\n"
        "  JOIN KARDO_MAT.NOTA_SAIDA N ON N.ID_NOTA_FISCAL = R.ID_NOTA_FISCAL\n"
        "  JOIN KARDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = R.ID_NOTA_FISCAL_SAT\n"
        "  JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL\n"
        "  JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = NF.ID_MODELO_DOCUMENTO_EFD\n"
        "  LEFT JOIN KARDO_FIN.PDV P ON P.SEQUENCIAL_PDV = NS.SEQUENCIAL_PDV\n"
        " WHERE M.CODIGO = '59'\n"
        "   AND N.ORIGEM = 'M'\n"
        "   AND N.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        " ORDER BY R.ID_NOTA_FISCAL, NS.DATA_EMISSAO, NS.NOTA_SAIDA");
}

// The outbound C100 documents of the period that are not cancelled, of the given models.
QString notasSaida(const QString& modelos)
{
    return QStringLiteral("SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                          "                             WHERE %1"
                          "                               AND coalesce(V.COD_SIT, '00') NOT IN %2 AND V.MODELO %3")
        .arg(filtroC100(QStringLiteral("V"), true), QLatin1String(Cancelado), modelos);
}

// The place of pick-up (the company) and of delivery (the order's delivery place, for the
// note's participant) of outbound paper notes.
QString fonteC115()
{
    return QStringLiteral(
               "SELECT DISTINCT 'C115' AS REG, '0' AS IND_CARGA,\n"
               "       CASE WHEN E.TIPO_PESSOA = 'J' THEN coalesce(substr(kardo.so_numero(E.CGC), 1, 14), ' ') ELSE ' ' END AS CNPJ_COL,\n"
               "       coalesce(substr(translate(E.INSCRICAO_ESTADUAL, './-', ''), 1, 14), ' ') AS IE_COL,\n"
               "       CASE WHEN E.TIPO_PESSOA = 'F' THEN coalesce(substr(kardo.so_numero(E.CGC), 1, 11), ' ') ELSE ' ' END AS CPF_COL,\n"
               "       coalesce(CE.CODIGO_MUNICIPIO_IBGE, ' ') AS COD_MUN_COL,\n"
               "       CASE WHEN P.TIPO_PESSOA = 'J' THEN coalesce(substr(kardo.so_numero(P.CPF_CNPJ), 1, 14), ' ') ELSE ' ' END AS CNPJ_ENTG,\n"
               "       CASE WHEN P.TIPO_PESSOA = 'E' THEN ' ' ELSE coalesce(nullif(substr(kardo.so_numero(P.RG_INSCRICAO), 1, 14), ''), ' ') END\n"
               "         AS IE_ENTG,\n"
               "       CASE WHEN P.TIPO_PESSOA = 'F' THEN coalesce(substr(kardo.so_numero(P.CPF_CNPJ), 1, 11), ' ') ELSE ' ' END AS CPF_ENTG,\n"
               "       coalesce(CL.CODIGO_MUNICIPIO_IBGE, ' ') AS COD_MUN_ENTG,\n"
               "       NS.ID_NOTA_FISCAL\n"
               "  FROM KARDO_MAT.NOTA_SAIDA NS\n"
               "  JOIN KARDO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\n"
               "  JOIN KARDO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = PD.SEQUENCIAL_LOCAL_ENTREGA\n"
               "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA\n"
               "  LEFT JOIN KARDO_FIN.CEP CPE ON CPE.CEP = E.CEP\n"
               "  LEFT JOIN KARDO_FIN.CIDADE CE ON CE.ID_CIDADE = CPE.CODIGO_CIDADE\n"
               "  LEFT JOIN KARDO_VEN.ENTIDADE P ON P.ID_ENTIDADE = NS.ID_ENTIDADE\n"
               "  LEFT JOIN KARDO_FIN.CEP CPL ON CPL.CEP = L.CEP\n"
               "  LEFT JOIN KARDO_FIN.CIDADE CL ON CL.ID_CIDADE = CPL.CODIGO_CIDADE\n"
               " WHERE NS.ID_NOTA_FISCAL IN (%1)\n"
               " ORDER BY NS.ID_NOTA_FISCAL, 3, 7, 9")
        .arg(notasSaida(QStringLiteral("IN ('01', '1B', '04')\n")));
}

// The withholdings of an outbound note (ISSQN 11, IRRF 5, social security 6), each tax line once;
// the amounts stay numbers, which the line writer writes in their shortest form.
QString fonteC130()
{
    const auto soma = [](const char* coluna, int tipo) {
        return QStringLiteral("sum(CASE WHEN T.CODIGO_TIPO_IMPOSTO = %1 THEN T.%2 ELSE 0 END)").arg(tipo).arg(QLatin1String(coluna));
    };
    return QStringLiteral(
               "SELECT 'C130' AS REG, NS.VALOR_TOTAL AS VL_SERV_NT,\n"
               "       %1 AS VL_BC_ISSQN, %2 AS VL_ISSQN, %3 AS VL_BC_IRRF, %4 AS VL_IRRF, %5 AS VL_BC_PREV, %6 AS VL_PREV,\n"
               "       NS.ID_NOTA_FISCAL\n"
               "  FROM KARDO_MAT.NOTA_SAIDA NS\n"
               "  JOIN KARDO_FIS.TRIBUTACAO_SAIDA T ON T.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA\n"
               " WHERE T.CODIGO_TIPO_IMPOSTO IN (5, 6, 11)\n"
               "   AND NS.ID_NOTA_FISCAL IN (%7)\n"
               " GROUP BY NS.ID_NOTA_FISCAL, NS.VALOR_TOTAL\n"
               " ORDER BY NS.ID_NOTA_FISCAL")
        .arg(soma("BASE_CALCULO", 11), soma("IMPOSTO_DEBITADO", 11), soma("BASE_CALCULO", 5), soma("IMPOSTO_DEBITADO", 5),
             soma("BASE_CALCULO", 6), soma("IMPOSTO_DEBITADO", 6), notasSaida(QStringLiteral("<> '65'\n")));
}

// The titles of model 01 notes in three sets: the receivables of an outbound note, the payables
// of an inbound note through its due dates, and the payables paid by a supplier advance (with
// the due date's value, falling due at the earliest on the note's date). notas selects the notes
// by their id.
QString titulos(const QString& notas)
{
    return QStringLiteral(
               "SELECT 1 AS CONJUNTO, NS.ID_NOTA_FISCAL, '0' AS IND_EMIT, TR.SEQUENCIAL_TITULO_RECEBER AS CHAVE, 'R' AS TIPO,\n"
               "       TR.CODIGO_ESPECIE, TR.NUMERO_TITULO, TR.VALOR, TR.DATA_VENCIMENTO\n"
               "  FROM KARDO_MAT.NOTA_SAIDA NS\n"
               "  JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL\n"
               "  JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = NF.ID_MODELO_DOCUMENTO_EFD\n"
               "  JOIN KARDO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA\n"
               "  JOIN KARDO_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER\n"
               " WHERE M.CODIGO = '01' AND %1\n"
               "UNION ALL\n"
               "SELECT 2, NE.ID_NOTA_FISCAL, CAST(NE.EMITENTE AS text), TP.SEQUENCIAL_TITULO_PAGAR, 'P',\n"
               "       TP.CODIGO_ESPECIE, TP.NUMERO_TITULO, TP.VALOR, TP.DATA_VENCIMENTO\n"
               "  FROM KARDO_MAT.NOTA_ENTRADA NE\n"
               "  JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL\n"
               "  JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = NF.ID_MODELO_DOCUMENTO_EFD\n"
               "  JOIN KARDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR IN (\n"
               "       SELECT VN.SEQUENCIAL_TITULO_PAGAR FROM KARDO_MAT.VENCIMENTOS_NOTA VN\n"
               "        WHERE VN.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA)\n"
               " WHERE M.CODIGO = '01' AND %2\n"
               "   AND NOT EXISTS (SELECT 1 FROM KARDO_FIN.ADIANTAMENTO_FORNECEDOR A\n"
               "                    WHERE A.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR)\n"
               "UNION ALL\n"
               "SELECT 3, NE.ID_NOTA_FISCAL, CAST(NE.EMITENTE AS text), TP.SEQUENCIAL_TITULO_PAGAR, 'P',\n"
               "       TP.CODIGO_ESPECIE, TP.NUMERO_TITULO, VN.VALOR, greatest(TP.DATA_VENCIMENTO, date_trunc('day', NE.DATA_EMISSAO))\n"
               "  FROM KARDO_MAT.NOTA_ENTRADA NE\n"
               "  JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL\n"
               "  JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = NF.ID_MODELO_DOCUMENTO_EFD\n"
               "  JOIN KARDO_MAT.VENCIMENTOS_NOTA VN ON VN.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA\n"
               "  JOIN KARDO_FIN.TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = VN.SEQUENCIAL_TITULO_PAGAR\n"
               " WHERE M.CODIGO = '01' AND %2\n"
               "   AND EXISTS (SELECT 1 FROM KARDO_FIN.ADIANTAMENTO_FORNECEDOR A\n"
               "                WHERE A.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR)\n")
        .arg(QString(notas).arg(QStringLiteral("NS")), QString(notas).arg(QStringLiteral("NE")));
}

// The first title of the document (the walker writes one) and its key for the instalment.
QString fonteC140()
{
    const QString notas = QStringLiteral("%1.ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                                         "                             WHERE %2"
                                         "                               AND coalesce(V.COD_SIT, '00') NOT IN %3\n"
                                         "                            UNION ALL\n"
                                         "                            SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
                                         "                             WHERE %4"
                                         "                               AND coalesce(V.COD_SIT, '00') NOT IN %3)")
                              .arg(QStringLiteral("%1"), filtroC100(QStringLiteral("V"), true), QLatin1String(Cancelado),
                                   filtroC100(QStringLiteral("V"), false));
    return QStringLiteral(
               "SELECT 'C140' AS REG, T.IND_EMIT,\n"
               "       CASE T.CODIGO_ESPECIE WHEN 'DUP' THEN '00' WHEN 'CHQ' THEN '01' ELSE '99' END AS IND_TIT,\n"
               "       coalesce(ES.DESCRICAO, ' ') AS DESC_TIT, coalesce(T.NUMERO_TITULO, ' ') AS NUM_TIT, '1' AS QTD_PARC,\n"
               "       %1 AS VL_TIT, T.CHAVE, T.TIPO, T.ID_NOTA_FISCAL\n"
               "  FROM (%2) T\n"
               "  LEFT JOIN KARDO_FIN.ESPECIE_TITULO ES ON ES.CODIGO_ESPECIE = T.CODIGO_ESPECIE\n"
               " ORDER BY T.ID_NOTA_FISCAL, T.CONJUNTO, T.CHAVE, T.DATA_VENCIMENTO")
        .arg(valor(QStringLiteral("T.VALOR")), titulos(notas));
}

// The instalment of the C140 title, numbered by the title's place among the note's titles of its set.
QString fonteC141()
{
    return QStringLiteral(
               "SELECT 'C141' AS REG, CAST(T.NUM_PARC AS text) AS NUM_PARC, to_char(T.DATA_VENCIMENTO, 'DDMMYYYY') AS DT_VCTO,\n"
               "       %1 AS VL_PARC\n"
               "  FROM (SELECT X.*, row_number() OVER (PARTITION BY X.CONJUNTO ORDER BY X.CHAVE, X.DATA_VENCIMENTO) AS NUM_PARC\n"
               "          FROM (%2) X) T\n"
               " WHERE T.CHAVE = CAST(:CHAVE_TITULO AS integer)\n"
               "   AND T.TIPO = CAST(:TIPO_TITULO AS text)\n"
               " ORDER BY T.NUM_PARC")
        .arg(valor(QStringLiteral("T.VALOR")), titulos(QStringLiteral("%1.ID_NOTA_FISCAL = CAST(:ID_NOTA_FISCAL AS integer)")));
}

// Transport data of the paper models 01 and 04.
QString fonteC160()
{
    return QStringLiteral(
               "SELECT DISTINCT ON (D.ID_NOTA_FISCAL) 'C160' AS REG,\n"
               "       CASE WHEN D.RAMO_ATIVIDADE = 'TRAN' AND D.CNPJ_EMPRESA IS NOT NULL THEN ' '\n"
               "            ELSE CAST(D.ID_ENTIDADE AS text) END AS COD_PART,\n"
               "       coalesce(D.PLACA_VEICULO, ' ') AS VEIC_ID, coalesce(CAST(round(D.QUANTIDADE_VOLUMES) AS text), ' ') AS QTD_VOL,\n"
               "       %1 AS PESO_BRT, %2 AS PESO_LIQ, coalesce(D.UF_VEICULO, ' ') AS UF_ID,\n"
               "       D.ID_NOTA_FISCAL,\n"
               "       CASE WHEN D.RAMO_ATIVIDADE = 'TRAN' AND D.CNPJ_EMPRESA IS NOT NULL THEN 0 ELSE D.ID_ENTIDADE END\n"
               "         AS CODIGO_PARTICIPANTE\n"
               "  FROM (%3) D\n"
               " WHERE D.MODELO IN ('01', '04') AND coalesce(D.COD_SIT, '00') <> '02'\n"
               " ORDER BY D.ID_NOTA_FISCAL")
        .arg(valor(QStringLiteral("D.PESO_BRUTO")), valor(QStringLiteral("D.PESO_LIQUIDO")),
             QStringLiteral(
                 "SELECT V.ID_NOTA_FISCAL, V.MODELO, V.COD_SIT, V.RAMO_ATIVIDADE, V.ID_ENTIDADE, V.PLACA_VEICULO,\n"
                 "       V.QUANTIDADE_VOLUMES, V.PESO_BRUTO, V.PESO_LIQUIDO, V.UF_VEICULO,\n"
                 "       (SELECT nullif(btrim(E.CGC), '') FROM KARDO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = V.CODIGO_EMPRESA) AS CNPJ_EMPRESA\n"
                 "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V WHERE ")
                 + filtroC100(QStringLiteral("V"), true)
                 + QStringLiteral(
                     "UNION ALL\n"
                     "SELECT V.ID_NOTA_FISCAL, V.MODELO, V.COD_SIT, V.RAMO_ATIVIDADE, V.ID_ENTIDADE, V.PLACA_VEICULO,\n"
                     "       V.QUANTIDADE_VOLUMES, V.PESO_BRUTO, V.PESO_LIQUIDO, V.UF_VEICULO,\n"
                     "       (SELECT nullif(btrim(E.CGC), '') FROM KARDO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = V.CODIGO_EMPRESA)\n"
                     "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V WHERE ")
                 + filtroC100(QStringLiteral("V"), false));
}

// The key of an item in the order of the C170 lines (document, item number, item id).
QString chaveItem(const QString& i)
{
    return QStringLiteral("lpad(CAST(%1.ID_NOTA_FISCAL AS text), 12, '0') || '|' || lpad(CAST(%1.NUMERO_ITEM AS text), 5, '0') "
                          "|| '|' || lpad(CAST(%1.ID_ITEM_NOTA AS text), 12, '0')")
        .arg(i);
}

QString fonteC170()
{
    // 015 truncates the values, later layouts round them.
    const auto v = [](const QString& e, int casas = 2) {
        return QStringLiteral("/*@in 015-015*/%1/*@end*//*@in 016-017*/%2/*@end*/").arg(valor(e, casas), valorArredondado(e, casas));
    };
    return QStringLiteral(
               "SELECT 'C170' AS REG,\n"
               "       CAST(row_number() OVER (PARTITION BY I.ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA) AS text) AS NUM_ITEM,\n"
               "       I.PRODUTO AS COD_ITEM,\n"
               "       coalesce(substr(kardo.tira_acento(translate(I.DESCRICAO, E'\\r\\n\\t', '')), 1, 255), ' ') AS DESCR_COMPL,\n"
               "       replace(to_char(trunc(I.QUANTIDADE, 3), 'FM9999999990.00000'), '.', ',') AS QTD,\n"
               "       I.UNIDADE AS UNID,\n"
               "       %1 AS VL_ITEM,\n"
               "       %2 AS VL_DESC,\n"
               "       CAST(coalesce(I.IND_MOV, 1) AS text) AS IND_MOV,\n"
               "       coalesce(I.CST_ICMS, ' ') AS CST_ICMS,\n"
               "       I.CFOP,\n"
               "       I.CFOP AS COD_NAT,\n"
               "       %3 AS VL_BC_ICMS, %4 AS ALIQ_ICMS, %5 AS VL_ICMS,\n"
               "       %6 AS VL_BC_ICMS_ST, %7 AS ALIQ_ST, %8 AS VL_ICMS_ST,\n"
               "       '0' AS IND_APUR,\n"
               "       coalesce(I.CST_IPI, ' ') AS CST_IPI, ' ' AS COD_ENQ,\n"
               "       %9 AS VL_BC_IPI, %10 AS ALIQ_IPI, %11 AS VL_IPI,\n"
               "       coalesce(I.CST_PIS, ' ') AS CST_PIS, %12 AS VL_BC_PIS, %13 AS ALIQ_PIS,\n"
               "       ' ' AS QUANT_BC_PIS, ' ' AS ALIQ_PIS_QUANT, %14 AS VL_PIS,\n"
               "       coalesce(I.CST_COFINS, ' ') AS CST_COFINS, %15 AS VL_BC_COFINS, %16 AS ALIQ_COFINS,\n"
               "       ' ' AS QUANT_BC_COFINS, ' ' AS ALIQ_COFINS_QUANT, %17 AS VL_COFINS,\n"
               "       ' ' AS COD_CTA, '0,00' AS VL_ABAT_NT,\n"
               "       I.ID_NOTA_FISCAL, I.ID_ITEM_NOTA, I.MODELO, %19 AS CHAVE_C170\n"
               "  FROM (%18) I\n"
               " WHERE I.QUANTIDADE > 0\n"
               " ORDER BY I.ID_NOTA_FISCAL, I.NUMERO_ITEM, I.ID_ITEM_NOTA")
        .arg(v(QStringLiteral("I.TOTAL_ITEM + CASE WHEN I.TIPO_OPERACAO = 1 THEN I.VALOR_FRETE ELSE 0 END")),
             v(QStringLiteral("I.VALOR_DESCONTO")), v(QStringLiteral("I.BASE_CALCULO_ICMS")),
             v(QStringLiteral("I.ALIQUOTA_ICMS")), v(QStringLiteral("I.VALOR_ICMS")),
             v(QStringLiteral("I.BASE_CALCULO_ST")), v(QStringLiteral("I.ALIQUOTA_ST")),
             v(QStringLiteral("CASE WHEN I.BASE_CALCULO_ST = 0 THEN 0 ELSE I.VALOR_ICMS_ST END")),
             v(QStringLiteral("I.BASE_CALCULO_IPI")))
        .arg(v(QStringLiteral("I.ALIQUOTA_IPI")), v(QStringLiteral("I.VLR_IPI_ITEM")),
             v(QStringLiteral("I.BASE_CALCULO_PIS")), v(QStringLiteral("I.ALIQUOTA_PIS"), 4),
             v(QStringLiteral("I.VALOR_PIS")), v(QStringLiteral("I.BASE_CALCULO_COFINS")),
             v(QStringLiteral("I.ALIQUOTA_COFINS"), 4), v(QStringLiteral("I.VALOR_COFINS")),
             itensC100(QStringLiteral(
                           "V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.NUMERO_ITEM, V.PRODUTO, V.DESCRICAO, V.QUANTIDADE,\n"
                           "       V.UNIDADE, V.TOTAL_ITEM, V.VALOR_FRETE, V.VALOR_DESCONTO, V.IND_MOV, V.CST_ICMS, V.CFOP,\n"
                           "       V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.VALOR_ICMS, V.BASE_CALCULO_ST, V.ALIQUOTA_ST,\n"
                           "       V.VALOR_ICMS_ST, V.CST_IPI, V.BASE_CALCULO_IPI, V.ALIQUOTA_IPI, V.VLR_IPI_ITEM, V.CST_PIS,\n"
                           "       V.BASE_CALCULO_PIS, V.ALIQUOTA_PIS, V.VALOR_PIS, V.CST_COFINS, V.BASE_CALCULO_COFINS,\n"
                           "       V.ALIQUOTA_COFINS, V.VALOR_COFINS, V.MODELO"),
                       true),
             chaveItem(QStringLiteral("I")));
}

// The ISSQN of the items of model 01 outbound documents, in the order of their C170 lines.
QString fonteC172()
{
    return QStringLiteral(
               "SELECT 'C172' AS REG, '0' AS VL_BC_ISSQN, '0' AS ALIQ_ISSQN, '0' AS VL_ISSQN, %1 AS CHAVE_C170\n"
               "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS I\n"
               " WHERE %2"
               "   AND I.MODELO = '01' AND I.GERAREGISTROITEM = 1 AND I.QUANTIDADE > 0\n"
               "   AND coalesce(I.COD_SIT, '00') NOT IN %3\n"
               " ORDER BY %1 COLLATE \"C\"")
        .arg(chaveItem(QStringLiteral("I")), filtroC100(QStringLiteral("I"), true), QLatin1String(Cancelado));
}

// The import declarations of the inbound items of model 01 documents with PIS or COFINS.
QString fonteC120()
{
    return QStringLiteral(
               "SELECT 'C120' AS REG, coalesce(CAST(V.TIPO_DECLARACAO_IMPORTACAO AS text), '0') AS COD_DOC_IMP,\n"
               "       coalesce(V.NUMERO_DECLARACAO_IMPORTACAO, ' ') AS NUM_DOC_IMP,\n"
               "       %1 AS PIS_IMP, %2 AS COFINS_IMP, coalesce(max(V.NUMERO_ATO_DRAWBACK), ' ') AS NUM_ACDRAW,\n"
               "       V.ID_NOTA_FISCAL\n"
               "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
               " WHERE %3"
               "   AND coalesce(V.COD_SIT, '00') NOT IN %4\n"
               "   AND V.MODELO = '01' AND V.IMPORTACAO = 1 AND V.VALOR_PIS + V.VALOR_COFINS > 0\n"
               " GROUP BY V.ID_NOTA_FISCAL, V.TIPO_DECLARACAO_IMPORTACAO, V.NUMERO_DECLARACAO_IMPORTACAO\n"
               " ORDER BY V.ID_NOTA_FISCAL, 3")
        .arg(valor(QStringLiteral("sum(V.VALOR_PIS)")), valor(QStringLiteral("sum(V.VALOR_COFINS)")),
             filtroC100(QStringLiteral("V"), false), QLatin1String(Cancelado));
}

// Items of the C100 documents grouped per CST, CFOP and rate; the key of the group orders
// the groups and binds C191 to its own group.
QString itensAnalitico()
{
    return itensC100(QStringLiteral(
                         "V.ID_NOTA_FISCAL, V.CST_ICMS, V.CFOP, V.ALIQUOTA_ICMS, V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS,\n"
                         "       V.VALOR_ICMS, V.BASE_CALCULO_ST, V.VALOR_ICMS_ST, V.VALOR_REDUCAO_BASE_CALCULO,\n"
                         "       V.VLR_IPI_ITEM, V.ALIQUOTA_IPI, V.VALOR_FCP,\n"
                         "       %1 AS REDUCAO_ISENCAO"),
                     false)
        .arg(QStringLiteral("0"));
}

QString chaveAnalitico(const QString& i)
{
    return QStringLiteral("lpad(CAST(%1.ID_NOTA_FISCAL AS text), 12, '0') || '|' || coalesce(%1.CST_ICMS, '') || '|' || "
                          "%1.CFOP || '|' || to_char(%1.ALIQUOTA_ICMS, 'FM000.0000')")
        .arg(i);
}

QString fonteC190()
{
    QString itens = itensAnalitico();
    // 017 adds the exempt part of inbound items to the reduction.
    itens.replace(QStringLiteral("0 AS REDUCAO_ISENCAO\n  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS"),
                  QStringLiteral("/*@in 017-017*/V.BASE_ISENCAO_ICMS * V.ALIQUOTA_ISENCAO_ICMS / 100/*@end*//*@in 015-016*/0/*@end*/ "
                                 "AS REDUCAO_ISENCAO\n  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS"));
    return QStringLiteral(
               "SELECT 'C190' AS REG, coalesce(I.CST_ICMS, ' ') AS CST_ICMS, I.CFOP, %1 AS ALIQ_ICMS,\n"
               "       %2 AS VL_OPR, %3 AS VL_BC_ICMS, %4 AS VL_ICMS, %5 AS VL_BC_ICMS_ST, %6 AS VL_ICMS_ST,\n"
               "       %7 AS VL_RED_BC, %8 AS VL_IPI, ' ' AS COD_OBS,\n"
               "       I.ID_NOTA_FISCAL, %9 AS CHAVE_C190\n"
               "  FROM (%10) I\n"
               " GROUP BY I.ID_NOTA_FISCAL, I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS\n"
               " ORDER BY %9 COLLATE \"C\"")
        .arg(valor(QStringLiteral("I.ALIQUOTA_ICMS")), valor(QStringLiteral("sum(I.VALOR_CONTABIL)")),
             valor(QStringLiteral("sum(I.BASE_CALCULO_ICMS)")), valor(QStringLiteral("sum(I.VALOR_ICMS)")),
             valor(QStringLiteral("sum(I.BASE_CALCULO_ST)")),
             valor(QStringLiteral("sum(CASE WHEN I.BASE_CALCULO_ST = 0 THEN 0 ELSE I.VALOR_ICMS_ST END)")),
             valor(QStringLiteral("sum(I.VALOR_REDUCAO_BASE_CALCULO + I.REDUCAO_ISENCAO)")),
             valor(QStringLiteral("sum(CASE WHEN I.ALIQUOTA_IPI = 0 THEN 0 ELSE I.VLR_IPI_ITEM END)")),
             chaveAnalitico(QStringLiteral("I")), itens);
}

// The FCP of a C190 group, once per group, for documents without the DIFAL of C101.
QString fonteC191()
{
    return QStringLiteral(
               "SELECT 'C191' AS REG,\n"
               "       %1 AS VL_FCP_OP, %2 AS VL_FCP_ST, %3 AS VL_FCP_RET,\n"
               "       %4 AS CHAVE_C190\n"
               "  FROM (%5) I\n"
               " WHERE I.VALOR_FCP > 0\n"
               "   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.V_NOTA_SAIDA_ICMS X\n"
               "                    WHERE X.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL AND X.VALOR_ICMS_INTER_UF_DESTINO > 0\n"
               "                      AND X.UF IS DISTINCT FROM X.UF_EMPRESA)\n"
               " GROUP BY I.ID_NOTA_FISCAL, I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS\n"
               " ORDER BY %4 COLLATE \"C\"")
        .arg(valor(QStringLiteral("sum(CASE WHEN I.CST_ICMS IN ('000', '010', '020', '051', '070') THEN I.VALOR_FCP ELSE 0 END)")),
             valor(QStringLiteral(
                 "sum(CASE WHEN I.CST_ICMS IN ('030', '070', '090', '201', '202', '203', '900') THEN I.VALOR_FCP ELSE 0 END)")),
             valor(QStringLiteral("sum(CASE WHEN I.CST_ICMS IN ('060', '500') THEN I.VALOR_FCP ELSE 0 END)")),
             chaveAnalitico(QStringLiteral("I")), itensAnalitico());
}

// The document's book observations; the FUNDERSUL and rate-difference texts first.
QString fonteC195()
{
    return QStringLiteral(
               "SELECT 'C195' AS REG, %1 AS COD_OBS, %2 AS TXT_COMPL, '#FIM#' AS delimitador_fim,\n"
               "       O.ID_NOTA_FISCAL\n"
               "  FROM KARDO_FIS.OBSERVACAO_LIVRO O\n"
               " WHERE nullif(btrim(O.DESCRICAO), '') IS NOT NULL\n"
               "   AND O.ID_NOTA_FISCAL IN (SELECT I.ID_NOTA_FISCAL FROM (%3) I WHERE I.MODELO <> '65' OR I.TIPO_OPERACAO = 0)\n"
               "   AND %1 NOT IN (%4)\n"
               " ORDER BY O.ID_NOTA_FISCAL,\n"
               "          CASE WHEN O.DESCRICAO = 'Recolhimento da contribuição destinada ao FUNDERSUL' THEN 'MS70000002'\n"
               "               WHEN O.DESCRICAO LIKE '%Dif. Aliquota no vr de%' THEN 'MS70000001'\n"
               "               ELSE 'OUTROS' END,\n"
               "          O.ID_OBSERVACAO_LIVRO")
        .arg(codigoTexto(QStringLiteral("O.ID_OBSERVACAO_LIVRO")), texto(QStringLiteral("O.DESCRICAO"), 247),
             itensC100(QStringLiteral("V.ID_NOTA_FISCAL, V.MODELO"), false), CodigosRepetidos0460());
}

// The presumed credit of the document's items when the switch is on: per item (016) or
// summed per code and rate (017).
QString presumido(bool somado)
{
    const QString ordem = somado ? QStringLiteral("min(V.NUMERO_ITEM)") : QStringLiteral("V.NUMERO_ITEM");
    const QString base = somado ? QStringLiteral("sum(V.BASE_CALCULO_CREDITO_PRESUMIDO)") : QStringLiteral("V.BASE_CALCULO_CREDITO_PRESUMIDO");
    const QString credito = somado ? QStringLiteral("sum(V.VALOR_CREDITO_PRESUMIDO)") : QStringLiteral("V.VALOR_CREDITO_PRESUMIDO");
    const QString grupo = somado ? QStringLiteral(" GROUP BY 3, V.ALIQUOTA_CREDITO_PRESUMIDO\n") : QString();
    const QString arma = QStringLiteral(
                             "UNION ALL\n"
                             "SELECT %1, %2, substr(%3, 1, 10), 'CRÉDITO PRESUMIDO', ' ', %4, %5, %6, '0,00'\n"
                             "  FROM KARDO_FIS.%7 V\n"
                             " WHERE V.ID_NOTA_FISCAL = CAST(:ID_NOTA_FISCAL AS integer)\n"
                             "   AND CAST(:GERA_CREDITO_PRESUMIDO_C197 AS integer) = 1\n"
                             "   AND V.VALOR_CREDITO_PRESUMIDO > 0\n%8%9");
    return arma.arg(QStringLiteral("3"), ordem,
                    QStringLiteral("coalesce(nullif(btrim(V.COD_AJUSTE_DIFAL), ''), V.CODIGO_AJUSTE_DIF_ALIQUOTA)"),
                    valor(base), valor(QStringLiteral("V.ALIQUOTA_CREDITO_PRESUMIDO")), valor(credito),
                    QStringLiteral("V_NOTA_ENTRADA_ICMS"), QString(), grupo)
        + arma.arg(QStringLiteral("4"), ordem, QStringLiteral("V.COD_AJUSTE_CREDITO_PRESUMIDO"), valor(base),
                   valor(QStringLiteral("V.ALIQUOTA_CREDITO_PRESUMIDO")), valor(credito),
                   QStringLiteral("V_NOTA_SAIDA_ICMS"), QStringLiteral("   AND V.DATA_EMISSAO >= DATE '2019-03-01'\n"), grupo);
}

// The adjustments of the document: rate difference and FUNDERSUL per item, and with the
// switch the presumed credit.
QString fonteC197()
{
    return QStringLiteral(
        "SELECT 'C197' AS REG, A.COD_AJ, A.DESCR_COMPL_AJ, A.COD_ITEM, A.VL_BC_ICMS, A.ALIQ_ICMS, A.VL_ICMS, A.VL_OUTROS\n"
        "  FROM (\n"
        "SELECT 1 AS CONJUNTO, V.NUMERO_ITEM AS ORDEM,\n"
        "       substr(/*@in 015-015*/V.CODIGO_AJUSTE_DIF_ALIQUOTA/*@end*/"
        "/*@in 016-017*/coalesce(nullif(btrim(V.COD_AJUSTE_DIFAL), ''), V.CODIGO_AJUSTE_DIF_ALIQUOTA)/*@end*/, 1, 10) AS COD_AJ,\n"
        "       ' ' AS DESCR_COMPL_AJ, V.PRODUTO AS COD_ITEM,\n"
        "       ") + valor(QStringLiteral("V.BASE_CALCULO_DIFAL")) + QStringLiteral(" AS VL_BC_ICMS,\n"
        "       ") + valor(QStringLiteral("V.DIFERENCIAL_ALIQUOTA_ICMS")) + QStringLiteral(" AS ALIQ_ICMS,\n"
        "       CASE WHEN E.CONS_DIF_ALIQUOTA_C197 = 'I' THEN ") + valor(QStringLiteral("V.VALOR_DIFAL")) + QStringLiteral(" ELSE '0,00' END AS VL_ICMS,\n"
        "       CASE WHEN E.CONS_DIF_ALIQUOTA_C197 = 'O' THEN ") + valor(QStringLiteral("V.VALOR_DIFAL")) + QStringLiteral(" ELSE '0,00' END AS VL_OUTROS\n"
        "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
        "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
        " WHERE V.ID_NOTA_FISCAL = CAST(:ID_NOTA_FISCAL AS integer)\n"
        "   AND E.GERAR_REGISTRO_C197 = 1\n"
        "   AND V.VALOR_DIFAL > 0\n"
        "   AND /*@in 015-015*/nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), '')/*@end*/"
        "/*@in 016-017*/coalesce(nullif(btrim(V.COD_AJUSTE_DIFAL), ''), nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), ''))/*@end*/ IS NOT NULL\n"
        "UNION ALL\n"
        "SELECT 2, V.NUMERO_ITEM, 'MS70000002', ' ', V.PRODUTO, '0,00', '0,00', ") + valor(QStringLiteral("V.VALOR_FUNDERSUL")) + QStringLiteral(", '0,00'\n"
        "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
        " WHERE V.ID_NOTA_FISCAL = CAST(:ID_NOTA_FISCAL AS integer)\n"
        "   AND V.VALOR_FUNDERSUL > 0\n"
        "   AND V.DATA_EMISSAO >= DATE '2019-03-01'\n"
        "/*@in 016-016*/") + presumido(false) + QStringLiteral("/*@end*/"
        "/*@in 017-017*/") + presumido(true) + QStringLiteral("/*@end*/"
        ") A\n"
        " ORDER BY A.CONJUNTO, A.ORDEM, A.COD_AJ");
}

// -- Cash-register coupons (C400)

// The coupons of register C400 of the group and period with their register: the note's own,
// else the register whose series is the note's and that has a Z reduction that day.
QString cuponsEcf(const QString& colunas, const QString& filtro)
{
    return QStringLiteral(
               "SELECT %1\n"
               "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               "  JOIN KARDO_FIN.PDV P\n"
               "    ON P.SEQUENCIAL_PDV = V.SEQUENCIAL_PDV\n"
               "    OR (V.SEQUENCIAL_PDV IS NULL AND P.SERIE_NOTA = V.SERIE AND P.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
               "        AND EXISTS (SELECT 1 FROM KARDO_FIS.REDUCAO_Z Z\n"
               "                     WHERE Z.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV AND date_trunc('day', Z.DATA_MOVIMENTO) = V.DATA_EMISSAO))\n"
               " WHERE V.REGISTRO_EFD = 'C400'\n"
               "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "   AND %2\n"
               "%3")
        .arg(colunas, periodo(QStringLiteral("V.DATA_EMISSAO")), filtro);
}

// The coupons of one Z reduction: of its register and day, the reduction of the day whose final
// COO is the smallest not below the coupon's number, a number above them all going to the last.
QString cuponsReducao(const QString& colunas, const QString& extra = QString())
{
    return cuponsEcf(colunas,
                     QStringLiteral(
                         "   AND P.SEQUENCIAL_PDV = (SELECT R.SEQUENCIAL_PDV FROM KARDO_FIS.REDUCAO_Z R WHERE R.ID_REDUCAO_Z = CAST(:id_reducao_z AS integer))\n"
                         "   AND CAST(:id_reducao_z AS integer) = (\n"
                         "       SELECT Z.ID_REDUCAO_Z FROM KARDO_FIS.REDUCAO_Z Z\n"
                         "        WHERE Z.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV AND date_trunc('day', Z.DATA_MOVIMENTO) = V.DATA_EMISSAO\n"
                         "        ORDER BY (Z.NUMERO_COO_FINAL < V.DOCUMENTO), CASE WHEN Z.NUMERO_COO_FINAL < V.DOCUMENTO THEN -Z.NUMERO_COO_FINAL\n"
                         "                 ELSE Z.NUMERO_COO_FINAL END\n"
                         "        LIMIT 1)\n")
                         + extra);
}

QString fonteC400()
{
    return QStringLiteral(
               "SELECT 'C400' AS REG, coalesce(M.CODIGO, '2D') AS COD_MOD, coalesce(substr(P.MODELO_EQUIPAMENTO, 1, 20), ' ') AS ECF_MOD,\n"
               "       coalesce(substr(P.NUMERO_SERIE_EQUIPAMENTO, 1, 21), ' ') AS ECF_FAB, substr(P.CODIGO_PDV, 1, 3) AS ECF_CX,\n"
               "       P.SEQUENCIAL_PDV\n"
               "  FROM KARDO_FIN.PDV P\n"
               "  LEFT JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = P.ID_MODELO_DOCUMENTO_EFD\n"
               " WHERE P.SEQUENCIAL_PDV IN (%1)\n"
               " ORDER BY P.SEQUENCIAL_PDV")
        .arg(cuponsEcf(QStringLiteral("P.SEQUENCIAL_PDV"), QString()));
}

QString fonteC405()
{
    return QStringLiteral(
               "SELECT 'C405' AS REG, to_char(Z.DATA_MOVIMENTO, 'DDMMYYYY') AS DT_DOC, lpad(CAST(Z.CRO AS text), 3, '0') AS CRO,\n"
               "       lpad(CAST(Z.CRZ AS text), 6, '0') AS CRZ, lpad(CAST(Z.NUMERO_COO_FINAL AS text), 6, '0') AS NUM_COO_FIN,\n"
               "       %1 AS GT_FIN, %2 AS VL_BRT, Z.ID_REDUCAO_Z\n"
               "  FROM KARDO_FIS.REDUCAO_Z Z\n"
               "  JOIN KARDO_FIN.PDV P ON P.SEQUENCIAL_PDV = Z.SEQUENCIAL_PDV\n"
               " WHERE Z.SEQUENCIAL_PDV = CAST(:sequencial_pdv AS integer)\n"
               "   AND P.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "   AND %3\n"
               " ORDER BY Z.DATA_MOVIMENTO, Z.NUMERO_COO_FINAL")
        .arg(valor(QStringLiteral("Z.GRANDE_TOTAL_FINAL")), valor(QStringLiteral("Z.VALOR_VENDA_BRUTA")),
             periodo(QStringLiteral("Z.DATA_MOVIMENTO")));
}

QString fonteC410()
{
    return QStringLiteral(
               "SELECT 'C410' AS REG, CASE WHEN count(C.VALOR_PIS) = 0 THEN ' ' ELSE %1 END AS VL_PIS,\n"
               "       CASE WHEN count(C.VALOR_COFINS) = 0 THEN ' ' ELSE %2 END AS VL_COFINS\n"
               "  FROM (SELECT 1) U\n"
               "  LEFT JOIN (%3) C ON true")
        .arg(valor(QStringLiteral("sum(C.VALOR_PIS)")), valor(QStringLiteral("sum(C.VALOR_COFINS)")),
             cuponsReducao(QStringLiteral("V.VALOR_PIS, V.VALOR_COFINS"),
                           QStringLiteral("   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')\n")));
}

QString fonteC420()
{
    return QStringLiteral(
               "SELECT 'C420' AS REG, I.CODIGO_TOTALIZADOR AS COD_TOT_PAR, %1 AS VLR_ACUM_TOT,\n"
               "       CASE WHEN T.CARGA_TRIBUTARIA = 1 THEN substr(I.CODIGO_TOTALIZADOR, 2, 1) ELSE ' ' END AS NR_TOT,\n"
               "       CASE WHEN T.CARGA_TRIBUTARIA = 1 THEN substr(I.CODIGO_TOTALIZADOR, 2, 1) || ' - ' || T.DESCRICAO ELSE ' ' END\n"
               "         AS DESCR_NR_TOT\n"
               "  FROM KARDO_FIS.REDUCAO_Z_ITEM I\n"
               "  JOIN KARDO_FIS.TIPO_TOTALIZADOR_ECF T ON T.CODIGO_TOTALIZADOR = I.CODIGO_TOTALIZADOR\n"
               " WHERE I.ID_REDUCAO_Z = CAST(:id_reducao_z AS integer)\n"
               " GROUP BY I.CODIGO_TOTALIZADOR, T.CARGA_TRIBUTARIA, T.DESCRICAO\n"
               " ORDER BY I.CODIGO_TOTALIZADOR")
        .arg(valor(QStringLiteral("sum(I.VALOR)")));
}

QString fonteC460()
{
    return QStringLiteral(
               "SELECT 'C460' AS REG, '2D' AS COD_MOD, coalesce(C.COD_SIT, '00') AS COD_SIT,\n"
               "       substr(CAST(C.DOCUMENTO AS text), 1, 6) AS NUM_DOC, to_char(C.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC,\n"
               "       CASE WHEN C.COD_SIT = '02' THEN ' ' ELSE %1 END AS VL_DOC,\n"
               "       CASE WHEN C.COD_SIT = '02' THEN ' ' ELSE %2 END AS VL_PIS,\n"
               "       CASE WHEN C.COD_SIT = '02' THEN ' ' ELSE %3 END AS VL_COFINS,\n"
               "       ' ' AS CPF_CNPJ, ' ' AS NOM_ADQ, C.ID_NOTA_FISCAL\n"
               "  FROM (SELECT X.ID_NOTA_FISCAL, max(X.COD_SIT) AS COD_SIT, max(X.DOCUMENTO) AS DOCUMENTO,\n"
               "               max(X.DATA_EMISSAO) AS DATA_EMISSAO, max(X.VALOR_TOTAL) AS VALOR_TOTAL,\n"
               "               sum(X.VALOR_PIS) AS VALOR_PIS, sum(X.VALOR_COFINS) AS VALOR_COFINS\n"
               "          FROM (%4) X GROUP BY X.ID_NOTA_FISCAL) C\n"
               " ORDER BY C.DOCUMENTO, C.ID_NOTA_FISCAL")
        .arg(valor(QStringLiteral("C.VALOR_TOTAL")), valor(QStringLiteral("C.VALOR_PIS")), valor(QStringLiteral("C.VALOR_COFINS")),
             cuponsReducao(QStringLiteral("V.ID_NOTA_FISCAL, V.COD_SIT, V.DOCUMENTO, V.DATA_EMISSAO, V.VALOR_TOTAL, "
                                          "V.VALOR_PIS, V.VALOR_COFINS"),
                           QStringLiteral("/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')\n/*@end*/")));
}

QString fonteC470()
{
    return QStringLiteral(
               "SELECT 'C470' AS REG, V.PRODUTO AS COD_ITEM,\n"
               "       replace(to_char(V.QUANTIDADE, 'FM9999999990.000'), '.', ',') AS QTD, '000' AS QTD_CANC, V.UNIDADE AS UNID,\n"
               "       %1 AS VL_ITEM, coalesce(V.CST_ICMS, ' ') AS CST_ICMS, V.CFOP, %2 AS ALIQ_ICMS, %3 AS VL_PIS, %4 AS VL_COFINS\n"
               "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               " WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)\n"
               "   AND V.QUANTIDADE > 0\n"
               " ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA")
        .arg(valorArredondado(QStringLiteral("V.VALOR_CONTABIL")), valor(QStringLiteral("V.ALIQUOTA_ICMS")),
             valor(QStringLiteral("V.VALOR_PIS")), valor(QStringLiteral("V.VALOR_COFINS")));
}

QString fonteC490()
{
    return QStringLiteral(
               "SELECT 'C490' AS REG, coalesce(C.CST_ICMS, ' ') AS CST_ICMS, C.CFOP, %1 AS ALIQ_ICMS,\n"
               "       %2 AS VL_OPR, %3 AS VL_BC_ICMS, %4 AS VL_ICMS, ' ' AS COD_OBS\n"
               "  FROM (%5) C\n"
               " GROUP BY C.CST_ICMS, C.CFOP, C.ALIQUOTA_ICMS\n"
               " ORDER BY C.CST_ICMS, C.CFOP, C.ALIQUOTA_ICMS")
        .arg(valor(QStringLiteral("C.ALIQUOTA_ICMS")), valor(QStringLiteral("sum(round(C.VALOR_CONTABIL, 2))")),
             valor(QStringLiteral("sum(C.BASE_CALCULO_ICMS)")), valor(QStringLiteral("sum(C.VALOR_ICMS)")),
             cuponsReducao(QStringLiteral("V.CST_ICMS, V.CFOP, V.ALIQUOTA_ICMS, V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS, V.VALOR_ICMS"),
                           QStringLiteral("   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')\n"
                                          "   AND V.QUANTIDADE > 0\n")));
}

// -- Utility bills (C500)

// The bills of register C500 of the group and period with a total: inbound by the later of
// entry and issue date, outbound by issue date (models 06, 28 and 29 only for profile A).
QString filtroC500(bool saida)
{
    QString f = QStringLiteral("V.REGISTRO_EFD = 'C500'\n"
                               "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                               "   AND %1\n"
                               "   AND V.VALOR_TOTAL > 0\n"
                               "/*@in 017-017*/   AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')\n/*@end*/")
                    .arg(periodo(saida ? QStringLiteral("V.DATA_EMISSAO")
                                       : QStringLiteral("greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)")));
    if (saida) {
        f += QStringLiteral("   AND (V.MODELO NOT IN ('06', '28', '29') OR V.IND_PERFIL = 'A')\n");
        f += QStringLiteral("/*@in 015-015*/   AND coalesce(V.IND_PERFIL, 'B') <> 'B'\n/*@end*/");
    }
    return f;
}

QString itensC500(const QString& colunas)
{
    return QStringLiteral("SELECT 1 AS TIPO_OPERACAO, %1\n  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n WHERE %2"
                          "UNION ALL\n"
                          "SELECT 0, %1\n  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n WHERE %3")
        .arg(colunas, filtroC500(true), filtroC500(false));
}

QString fonteC500()
{
    const auto v = [](const QString& e) { return QStringLiteral("CASE WHEN S.C THEN ' ' ELSE %1 END").arg(valor(e)); };
    return QStringLiteral(
               "SELECT 'C500' AS REG, CAST(D.TIPO_OPERACAO AS text) AS IND_OPER, D.IND_EMIT,\n"
               "       CASE WHEN S.C THEN ' ' ELSE CAST(D.ID_ENTIDADE AS text) END AS COD_PART,\n"
               "       D.MODELO AS COD_MOD, coalesce(D.COD_SIT, '00') AS COD_SIT,\n"
               "       coalesce(substr(kardo.retira_espacos(D.SERIE), 1, 4), ' ') AS SER, ' ' AS SUB, ' ' AS COD_CONS,\n"
               "       substr(CAST(D.DOCUMENTO AS text), 1, 9) AS NUM_DOC,\n"
               "       %1 AS DT_DOC, %2 AS DT_E_S,\n"
               "       %3 AS VL_DOC, %4 AS VL_DESC, %3 AS VL_FORN,\n"
               "       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_SERV_NT, CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_TERC,\n"
               "       %5 AS VL_DA, %6 AS VL_BC_ICMS, %7 AS VL_ICMS,\n"
               "       CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_BC_ICMS_ST, CASE WHEN S.C THEN ' ' ELSE '0' END AS VL_ICMS_ST,\n"
               "       coalesce(D.COD_OBS, ' ') AS COD_INF, %8 AS VL_PIS, %9 AS VL_COFINS,\n"
               "       ' ' AS TP_LIGACAO, ' ' AS COD_GRUPO_TENSAO,\n"
               "       CASE WHEN D.MODELO = '66' THEN coalesce(D.CHAVE_ACESSO, ' ') ELSE ' ' END AS CHV_DOCE,\n"
               "       CASE WHEN D.MODELO = '66' THEN '1' ELSE ' ' END AS FIN_DOCE,\n"
               "       ' ' AS CHV_DOCE_REF, ' ' AS IND_DEST, ' ' AS COD_MUN_DEST, ' ' AS COD_CTA,\n"
               "       ' ' AS COD_MOD_DOC_REF, ' ' AS HASH_DOC_REF, ' ' AS SER_DOC_REF, ' ' AS NUM_DOC_REF,\n"
               "       ' ' AS MES_DOC_REF, ' ' AS ENER_INJET, ' ' AS OUTRAS_DED,\n"
               "       D.ID_NOTA_FISCAL\n"
               "  FROM (SELECT I.ID_NOTA_FISCAL, max(I.TIPO_OPERACAO) AS TIPO_OPERACAO, CAST(max(I.EMITENTE) AS text) AS IND_EMIT,\n"
               "               max(I.ID_ENTIDADE) AS ID_ENTIDADE, max(I.MODELO) AS MODELO, max(I.COD_SIT) AS COD_SIT,\n"
               "               max(I.SERIE) AS SERIE, max(I.DOCUMENTO) AS DOCUMENTO, max(I.DATA_EMISSAO) AS DATA_EMISSAO,\n"
               "               max(I.DATA_E_S) AS DATA_E_S, max(I.VALOR_TOTAL) AS VALOR_TOTAL, sum(I.VALOR_DESCONTO) AS DESCONTO,\n"
               "               sum(I.VALOR_DESPESAS_ACESSORIAS) AS OUTRAS, sum(I.BASE_CALCULO_ICMS) AS BC_ICMS,\n"
               "               sum(I.VALOR_ICMS) AS ICMS, sum(I.VALOR_PIS) AS PIS, sum(I.VALOR_COFINS) AS COFINS,\n"
               "               max(I.COD_OBS) AS COD_OBS, max(I.CHAVE_ACESSO) AS CHAVE_ACESSO\n"
               "          FROM (%10) I\n"
               "         GROUP BY I.ID_NOTA_FISCAL) D\n"
               " CROSS JOIN LATERAL (SELECT coalesce(D.COD_SIT, '00') IN ('02', '03') AS C) S\n"
               " ORDER BY D.ID_NOTA_FISCAL")
        .arg(data(QStringLiteral("D.DATA_EMISSAO")), data(QStringLiteral("D.DATA_E_S")), v(QStringLiteral("D.VALOR_TOTAL")),
             v(QStringLiteral("D.DESCONTO")), v(QStringLiteral("D.OUTRAS")), v(QStringLiteral("D.BC_ICMS")),
             v(QStringLiteral("D.ICMS")), v(QStringLiteral("D.PIS")), v(QStringLiteral("D.COFINS")))
        .arg(itensC500(QStringLiteral(
            "V.ID_NOTA_FISCAL, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.DATA_EMISSAO,\n"
            "       greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) AS DATA_E_S, V.VALOR_TOTAL, V.VALOR_DESCONTO,\n"
            "       V.VALOR_DESPESAS_ACESSORIAS, V.BASE_CALCULO_ICMS, V.VALOR_ICMS, V.VALOR_PIS, V.VALOR_COFINS, V.COD_OBS,\n"
            "       V.CHAVE_ACESSO")));
}

QString colunasItemC500()
{
    return QStringLiteral(
        "V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.NUMERO_ITEM, V.PRODUTO, V.QUANTIDADE, V.UNIDADE, V.TOTAL_ITEM,\n"
        "       V.VALOR_DESCONTO, V.CST_ICMS, V.CFOP, V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.VALOR_ICMS,\n"
        "       V.BASE_CALCULO_ST, V.ALIQUOTA_ST, V.VALOR_ICMS_ST, V.VALOR_REDUCAO_BASE_CALCULO, V.ID_ENTIDADE,\n"
        "       V.VALOR_PIS, V.VALOR_COFINS, V.GERAREGISTROITEM, V.COD_SIT");
}

QString fonteC510()
{
    return QStringLiteral(
               "SELECT 'C510' AS REG,\n"
               "       CAST(row_number() OVER (PARTITION BY I.ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA) AS text) AS NUM_ITEM,\n"
               "       I.PRODUTO AS COD_ITEM, ' ' AS COD_CLASS,\n"
               "       replace(to_char(trunc(I.QUANTIDADE, 3), 'FM9999999990.000'), '.', ',') AS QTD, I.UNIDADE AS UNID,\n"
               "       %1 AS VL_ITEM, %2 AS VL_DESC, coalesce(I.CST_ICMS, ' ') AS CST_ICMS, I.CFOP,\n"
               "       %3 AS VL_BC_ICMS, %4 AS ALIQ_ICMS, %5 AS VL_ICMS, %6 AS VL_BC_ICMS_ST, %7 AS ALIQ_ST, %8 AS VL_ICMS_ST,\n"
               "       '0' AS IND_REC, CAST(I.ID_ENTIDADE AS text) AS COD_PART, %9 AS VL_PIS, %10 AS VL_COFINS, ' ' AS COD_CTA,\n"
               "       I.ID_NOTA_FISCAL\n"
               "  FROM (%11) I\n"
               " WHERE I.GERAREGISTROITEM = 1\n"
               " ORDER BY I.ID_NOTA_FISCAL, I.NUMERO_ITEM, I.ID_ITEM_NOTA")
        .arg(valorArredondado(QStringLiteral("I.TOTAL_ITEM")), valor(QStringLiteral("I.VALOR_DESCONTO")),
             valor(QStringLiteral("I.BASE_CALCULO_ICMS")), valor(QStringLiteral("I.ALIQUOTA_ICMS")),
             valor(QStringLiteral("I.VALOR_ICMS")), valor(QStringLiteral("I.BASE_CALCULO_ST")),
             valor(QStringLiteral("I.ALIQUOTA_ST")), valor(QStringLiteral("I.VALOR_ICMS_ST")),
             valor(QStringLiteral("I.VALOR_PIS")))
        .arg(valor(QStringLiteral("I.VALOR_COFINS")), itensC500(colunasItemC500()));
}

QString fonteC590()
{
    return QStringLiteral(
               "SELECT 'C590' AS REG, coalesce(I.CST_ICMS, ' ') AS CST_ICMS, I.CFOP, %1 AS ALIQ_ICMS,\n"
               "       %2 AS VL_OPR, %3 AS VL_BC_ICMS, %4 AS VL_ICMS, %5 AS VL_BC_ICMS_ST, %6 AS VL_ICMS_ST,\n"
               "       %7 AS VL_RED_BC, ' ' AS COD_OBS, I.ID_NOTA_FISCAL\n"
               "  FROM (%8) I\n"
               " WHERE coalesce(I.COD_SIT, '00') NOT IN ('02', '03')\n"
               " GROUP BY I.ID_NOTA_FISCAL, I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS\n"
               " ORDER BY I.ID_NOTA_FISCAL, I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS")
        .arg(valor(QStringLiteral("I.ALIQUOTA_ICMS")), valor(QStringLiteral("sum(round(I.TOTAL_ITEM, 2))")),
             valor(QStringLiteral("sum(I.BASE_CALCULO_ICMS)")), valor(QStringLiteral("sum(I.VALOR_ICMS)")),
             valor(QStringLiteral("sum(I.BASE_CALCULO_ST)")), valor(QStringLiteral("sum(I.VALOR_ICMS_ST)")),
             valor(QStringLiteral("sum(I.VALOR_REDUCAO_BASE_CALCULO)")), itensC500(colunasItemC500()));
}

// -- SAT coupons (C800 for profile A, C860 for profiles B and C)

QString filtroSat(const QString& perfis)
{
    return QStringLiteral("V.REGISTRO_EFD = 'C800'\n"
                          "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                          "   AND %1\n"
                          "   AND coalesce(V.IND_PERFIL, 'B') IN (%2)\n")
        .arg(periodo(QStringLiteral("V.DATA_EMISSAO")), perfis);
}

QString fonteC800()
{
    const auto v = [](const QString& e) {
        return QStringLiteral("CASE WHEN D.COD_SIT IN ('02', '03', '04', '05', '08') THEN ' ' ELSE %1 END").arg(valor(e));
    };
    return QStringLiteral(
               "SELECT 'C800' AS REG, '59' AS COD_MOD, coalesce(D.COD_SIT, '00') AS COD_SIT,\n"
               "       substr(CAST(D.DOCUMENTO AS text), 1, 6) AS NUM_CFE,\n"
               "       CASE WHEN D.SITUACAO_NFE = 'C' THEN ' ' ELSE %1 END AS DT_DOC,\n"
               "       %2 AS VL_CFE, %3 AS VL_PIS, %4 AS VL_COFINS,\n"
               "       /*@in 017-017*/' '/*@end*//*@in 015-016*/CASE WHEN D.SITUACAO_NFE = 'C' THEN ' '\n"
               "            ELSE coalesce(nullif(kardo.so_numero(D.CPF_CNPJ), ''), ' ') END/*@end*/ AS CNPJ_CPF,\n"
               "       coalesce(substr(P.NUMERO_SERIE_EQUIPAMENTO, 1, 9), ' ') AS NR_SAT,\n"
               "       coalesce(D.CHAVE_ACESSO, ' ') AS CHV_CFE,\n"
               "       %5 AS VL_DESC, %6 AS VL_MERC, %7 AS VL_OUT_DA, %8 AS VL_ICMS,\n"
               "       '0' AS VL_PIS_ST, '0' AS VL_COFINS_ST,\n"
               "       D.ID_NOTA_FISCAL\n"
               "  FROM (SELECT V.ID_NOTA_FISCAL, max(V.COD_SIT) AS COD_SIT, max(V.SITUACAO_NFE) AS SITUACAO_NFE,\n"
               "               max(V.DOCUMENTO) AS DOCUMENTO, max(V.DATA_EMISSAO) AS DATA_EMISSAO,\n"
               "               max(V.VALOR_TOTAL) AS VALOR_TOTAL, sum(V.VALOR_PIS) AS PIS, sum(V.VALOR_COFINS) AS COFINS,\n"
               "               sum(V.VALOR_DESCONTO) AS DESCONTO, sum(V.TOTAL_ITEM) AS TOTAL_ITEM,\n"
               "               sum(V.VALOR_DESPESAS_ACESSORIAS) AS OUTRAS, sum(V.VALOR_ICMS) AS ICMS,\n"
               "               max(V.SEQUENCIAL_PDV) AS SEQUENCIAL_PDV, max(V.CHAVE_ACESSO) AS CHAVE_ACESSO,\n"
               "               max(V.CPF_CNPJ) AS CPF_CNPJ\n"
               "          FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               "         WHERE %9"
               "/*@in 017-017*/           AND coalesce(V.COD_SIT, '00') NOT IN ('04', '05')\n/*@end*/"
               "         GROUP BY V.ID_NOTA_FISCAL) D\n"
               "  LEFT JOIN KARDO_FIN.PDV P ON P.SEQUENCIAL_PDV = D.SEQUENCIAL_PDV\n"
               " ORDER BY D.ID_NOTA_FISCAL")
        .arg(data(QStringLiteral("D.DATA_EMISSAO")), v(QStringLiteral("D.VALOR_TOTAL")), v(QStringLiteral("D.PIS")),
             v(QStringLiteral("D.COFINS")), v(QStringLiteral("D.DESCONTO")), v(QStringLiteral("D.TOTAL_ITEM")),
             v(QStringLiteral("D.OUTRAS")), v(QStringLiteral("D.ICMS")), filtroSat(QStringLiteral("'A'")));
}

// Items of the SAT coupons grouped per CST, CFOP and rate, with the given selection.
QString analiticoSat(const QString& reg, const QString& chave, const QString& filtro, const QString& ordem)
{
    return QStringLiteral(
               "SELECT '%1' AS REG, coalesce(V.CST_ICMS, ' ') AS CST_ICMS, V.CFOP, %2 AS ALIQ_ICMS,\n"
               "       %3 AS VL_OPR, %4 AS VL_BC_ICMS, %5 AS VL_ICMS, ' ' AS COD_OBS%6\n"
               "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               "  LEFT JOIN KARDO_FIN.PDV P ON P.SEQUENCIAL_PDV = V.SEQUENCIAL_PDV\n"
               " WHERE %7"
               "   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')\n"
               " GROUP BY %8V.CST_ICMS, V.CFOP, V.ALIQUOTA_ICMS\n"
               " ORDER BY %8V.CST_ICMS, V.CFOP, V.ALIQUOTA_ICMS")
        .arg(reg, valor(QStringLiteral("V.ALIQUOTA_ICMS")), valor(QStringLiteral("sum(V.VALOR_CONTABIL)")),
             valor(QStringLiteral("sum(V.BASE_CALCULO_ICMS)")), valor(QStringLiteral("sum(V.VALOR_ICMS)")), chave, filtro,
             ordem);
}

QString fonteC860()
{
    return QStringLiteral(
               "SELECT 'C860' AS REG, '59' AS COD_MOD, coalesce(substr(P.NUMERO_SERIE_EQUIPAMENTO, 1, 9), ' ') AS NR_SAT,\n"
               "       to_char(V.DATA_EMISSAO, 'DDMMYYYY') AS DT_DOC,\n"
               "       substr(CAST(min(V.DOCUMENTO) AS text), 1, 6) AS DOC_INI, substr(CAST(max(V.DOCUMENTO) AS text), 1, 6) AS DOC_FIM,\n"
               "       V.DATA_EMISSAO, V.CODIGO_EMPRESA\n"
               "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               "  LEFT JOIN KARDO_FIN.PDV P ON P.SEQUENCIAL_PDV = V.SEQUENCIAL_PDV\n"
               " WHERE %1"
               " GROUP BY P.NUMERO_SERIE_EQUIPAMENTO, V.DATA_EMISSAO, V.CODIGO_EMPRESA\n"
               " ORDER BY V.DATA_EMISSAO, V.CODIGO_EMPRESA, P.NUMERO_SERIE_EQUIPAMENTO")
        .arg(filtroSat(QStringLiteral("'B', 'C'")));
}

// Book observations of SAT coupons (C855 per coupon, C895 per equipment and day).
QString observacoesSat(const QString& reg, const QString& selecao)
{
    return QStringLiteral(
               "SELECT '%1' AS REG, %2 AS COD_OBS, %3 AS TXT_COMPL, '#FIM#' AS delimitador_fim%4\n"
               "  FROM KARDO_FIS.OBSERVACAO_LIVRO O\n"
               " WHERE nullif(btrim(O.DESCRICAO), '') IS NOT NULL\n"
               "   AND %2 NOT IN (%5)\n"
               "%6")
        .arg(reg, codigoTexto(QStringLiteral("O.ID_OBSERVACAO_LIVRO")), texto(QStringLiteral("O.DESCRICAO"), 247),
             reg == QLatin1String("C855") ? QStringLiteral(", O.ID_NOTA_FISCAL") : QString(), CodigosRepetidos0460(),
             selecao);
}

}  // namespace

QList<No> RegistrosBlocoC()
{
    No c110 = registro(QStringLiteral("C110"));
    // Once per document, under its (single) remark.
    c110.filhos = {registro(QStringLiteral("C113")), registro(QStringLiteral("C114")), registro(QStringLiteral("C115")),
                   registro(QStringLiteral("C116"))};
    No c130 = registro(QStringLiteral("C130"));
    c130.soPrimeiraLinha = true;
    // The first title of the document, then its instalment.
    No c141 = registro(QStringLiteral("C141"));
    c141.vinculos = {Vinculo{QStringLiteral("ID_NOTA_FISCAL"), Vinculo::Origem::Pai, QStringLiteral("ID_NOTA_FISCAL")},
                     Vinculo{QStringLiteral("CHAVE_TITULO"), Vinculo::Origem::Pai, QStringLiteral("CHAVE")},
                     Vinculo{QStringLiteral("TIPO_TITULO"), Vinculo::Origem::Pai, QStringLiteral("TIPO")}};
    No c140 = registro(QStringLiteral("C140"), {c141});
    c140.soPrimeiraLinha = true;
    No c190 = registro(QStringLiteral("C190"));
    c190.filhos = {registro(QStringLiteral("C191"))};
    No c197 = registro(QStringLiteral("C197"));
    c197.soAposPrimeiraDoPai = true;
    c197.vinculos = {Vinculo{QStringLiteral("ID_NOTA_FISCAL"), Vinculo::Origem::Pai, QStringLiteral("ID_NOTA_FISCAL")},
                     Vinculo{QStringLiteral("GERA_CREDITO_PRESUMIDO_C197"), Vinculo::Origem::Registro0000,
                             QStringLiteral("GERA_REGISTRO_C197")}};
    No c195 = registro(QStringLiteral("C195"), {c197});
    No c170 = registro(QStringLiteral("C170"));
    c170.filhos = {registro(QStringLiteral("C172"))};
    c170.filhos.first().soPrimeiraLinha = true;
    No c160 = registro(QStringLiteral("C160"));
    c160.soPrimeiraLinha = true;
    No c100 = registro(QStringLiteral("C100"), {registro(QStringLiteral("C101")), c110, registro(QStringLiteral("C120")),
                                                c130, c140, c160, c170, c190, c195});
    No c460 = registro(QStringLiteral("C460"));
    No c470 = registro(QStringLiteral("C470"));
    c470.vinculos = {Vinculo{QStringLiteral("id_nota_fiscal"), Vinculo::Origem::Pai, QStringLiteral("ID_NOTA_FISCAL")}};
    c460.filhos = {c470};
    const Vinculo reducao{QStringLiteral("id_reducao_z"), Vinculo::Origem::Pai, QStringLiteral("ID_REDUCAO_Z")};
    No c410 = registro(QStringLiteral("C410"));
    No c420 = registro(QStringLiteral("C420"));
    No c490 = registro(QStringLiteral("C490"));
    c410.vinculos = c420.vinculos = c460.vinculos = c490.vinculos = {reducao};
    No c405 = registro(QStringLiteral("C405"), {c410, c420, c460, c490});
    c405.vinculos = {Vinculo{QStringLiteral("sequencial_pdv"), Vinculo::Origem::Pai, QStringLiteral("SEQUENCIAL_PDV")}};
    No c400 = registro(QStringLiteral("C400"), {c405});
    No c500 = registro(QStringLiteral("C500"), {registro(QStringLiteral("C510")), registro(QStringLiteral("C590"))});
    No c855 = registro(QStringLiteral("C855"));
    No c800 = registro(QStringLiteral("C800"), {registro(QStringLiteral("C850")), c855});
    QList<Vinculo> grupoSat = {
        Vinculo{QStringLiteral("DATA_EMISSAO"), Vinculo::Origem::Pai, QStringLiteral("DATA_EMISSAO")},
        Vinculo{QStringLiteral("CODIGO_EMPRESA"), Vinculo::Origem::Pai, QStringLiteral("CODIGO_EMPRESA")},
        Vinculo{QStringLiteral("SAT_NUMERO_SERIE_EQUIPAMENTO"), Vinculo::Origem::Pai, QStringLiteral("NR_SAT")},
        Vinculo{QStringLiteral("COD_MOD"), Vinculo::Origem::Pai, QStringLiteral("COD_MOD")}};
    No c890 = registro(QStringLiteral("C890"));
    No c895 = registro(QStringLiteral("C895"));
    c890.vinculos = c895.vinculos = grupoSat;
    No c860 = registro(QStringLiteral("C860"), {c890, c895});
    return {c100, c400, c500, c800, c860};
}

QList<No> ColetaBlocoC(const Bloco& c)
{
    QList<No> nos;
    if (const No* c100 = BuscaNo(c.registros, QStringLiteral("C100")))
        nos << ParaColeta(*c100, {{QStringLiteral("C160"), {Coleta{QStringLiteral("CODIGO_PARTICIPANTE"), Chave::Participantes}}},
                                  {QStringLiteral("C113"), {Coleta{QStringLiteral("CODIGO_PARTICIPANTE"), Chave::Participantes}}}});
    return nos;
}

void FontesBlocoC(Catalogo& c)
{
    c.insert(QStringLiteral("Q_RegistroC100"), fonteC100());
    c.insert(QStringLiteral("Q_RegistroC101"), fonteC101());
    c.insert(QStringLiteral("Q_RegistroC110"), fonteC110());
    c.insert(QStringLiteral("Q_RegistroC113"), fonteC113());
    c.insert(QStringLiteral("Q_RegistroC114"), fonteC114());
    c.insert(QStringLiteral("Q_RegistroC115"), fonteC115());
    c.insert(QStringLiteral("Q_RegistroC116"), fonteC116());
    c.insert(QStringLiteral("Q_RegistroC130"), fonteC130());
    c.insert(QStringLiteral("Q_RegistroC140"), fonteC140());
    c.insert(QStringLiteral("Q_RegistroC141"), fonteC141());
    c.insert(QStringLiteral("Q_RegistroC160"), fonteC160());
    c.insert(QStringLiteral("Q_RegistroC120"), fonteC120());
    c.insert(QStringLiteral("Q_RegistroC170"), fonteC170());
    c.insert(QStringLiteral("Q_RegistroC172"), fonteC172());
    c.insert(QStringLiteral("Q_RegistroC190"), fonteC190());
    c.insert(QStringLiteral("Q_RegistroC191"), fonteC191());
    c.insert(QStringLiteral("Q_RegistroC195"), fonteC195());
    c.insert(QStringLiteral("Q_RegistroC197"), fonteC197());
    c.insert(QStringLiteral("Q_RegistroC400"), fonteC400());
    c.insert(QStringLiteral("Q_RegistroC405"), fonteC405());
    c.insert(QStringLiteral("Q_RegistroC410"), fonteC410());
    c.insert(QStringLiteral("Q_RegistroC420"), fonteC420());
    c.insert(QStringLiteral("Q_RegistroC460"), fonteC460());
    c.insert(QStringLiteral("Q_RegistroC470"), fonteC470());
    c.insert(QStringLiteral("Q_RegistroC490"), fonteC490());
    c.insert(QStringLiteral("Q_RegistroC500"), fonteC500());
    c.insert(QStringLiteral("Q_RegistroC510"), fonteC510());
    c.insert(QStringLiteral("Q_RegistroC590"), fonteC590());
    c.insert(QStringLiteral("Q_RegistroC800"), fonteC800());
    c.insert(QStringLiteral("Q_RegistroC850"),
             analiticoSat(QStringLiteral("C850"), QStringLiteral(", V.ID_NOTA_FISCAL"), filtroSat(QStringLiteral("'A'")),
                          QStringLiteral("V.ID_NOTA_FISCAL, ")));
    c.insert(QStringLiteral("Q_RegistroC855"),
             observacoesSat(QStringLiteral("C855"),
                            QStringLiteral("   AND O.ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                                           "                             WHERE %1)\n"
                                           " ORDER BY O.ID_NOTA_FISCAL, O.ID_OBSERVACAO_LIVRO")
                                .arg(filtroSat(QStringLiteral("'A'")))));
    c.insert(QStringLiteral("Q_RegistroC860"), fonteC860());
    // The items of the day and equipment, whichever company's profile.
    c.insert(QStringLiteral("Q_RegistroC890"),
             analiticoSat(QStringLiteral("C890"), QString(),
                          QStringLiteral("V.REGISTRO_EFD = 'C800'\n"
                                         "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                                         "   AND V.DATA_EMISSAO = CAST(:DATA_EMISSAO AS timestamp)\n"
                                         "   AND substr(P.NUMERO_SERIE_EQUIPAMENTO, 1, 9) = CAST(:SAT_NUMERO_SERIE_EQUIPAMENTO AS text)\n"),
                          QString()));
    c.insert(QStringLiteral("Q_RegistroC895"),
             observacoesSat(QStringLiteral("C895"),
                            QStringLiteral("   AND O.ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                                           "                             WHERE V.REGISTRO_EFD = 'C800'\n"
                                           "                               AND V.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)\n"
                                           "                               AND V.MODELO = CAST(:COD_MOD AS text)\n"
                                           "                               AND V.DATA_EMISSAO = CAST(:DATA_EMISSAO AS timestamp)\n"
                                           "                               AND coalesce(V.IND_PERFIL, 'B') IN ('B', 'C'))\n"
                                           " ORDER BY O.ID_OBSERVACAO_LIVRO\n"
                                           " LIMIT 1")));
    // Documents with adjustments of C197 and no book observation: the report lists them.
    c.insert(QStringLiteral("Q_ValidaC197SemC195"), QStringLiteral(
        "SELECT DISTINCT I.ID_NOTA_FISCAL\n"
        "  FROM (%1) I\n"
        " WHERE ((I.TIPO_OPERACAO = 0 AND I.GERAR_REGISTRO_C197 = 1 AND I.DIFAL > 0 AND I.AJUSTE IS NOT NULL)\n"
        "        OR (I.TIPO_OPERACAO = 1 AND I.FUNDERSUL > 0 AND I.DATA_EMISSAO >= DATE '2019-03-01'))\n"
        "   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.OBSERVACAO_LIVRO O\n"
        "                    WHERE O.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL AND nullif(btrim(O.DESCRICAO), '') IS NOT NULL)\n"
        " ORDER BY 1")
        .arg(QStringLiteral(
                 "SELECT 1 AS TIPO_OPERACAO, V.ID_NOTA_FISCAL, 0 AS GERAR_REGISTRO_C197, 0 AS DIFAL, NULL AS AJUSTE,\n"
                 "       V.VALOR_FUNDERSUL AS FUNDERSUL, V.DATA_EMISSAO\n"
                 "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                 " WHERE ")
             + filtroC100(QStringLiteral("V"), true)
             + QStringLiteral("   AND coalesce(V.COD_SIT, '00') NOT IN %1\n").arg(QLatin1String(Cancelado))
             + QStringLiteral(
                 "UNION ALL\n"
                 "SELECT 0, V.ID_NOTA_FISCAL, E.GERAR_REGISTRO_C197, V.VALOR_DIFAL,\n"
                 "       /*@in 015-015*/nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), '')/*@end*/"
                 "/*@in 016-017*/coalesce(nullif(btrim(V.COD_AJUSTE_DIFAL), ''), nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), ''))/*@end*/,\n"
                 "       0, V.DATA_EMISSAO\n"
                 "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
                 "  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
                 " WHERE ")
             + filtroC100(QStringLiteral("V"), false)
             + QStringLiteral("   AND coalesce(V.COD_SIT, '00') NOT IN %1\n").arg(QLatin1String(Cancelado))));
}

void GanchosBlocoC(GeracaoEFD& g)
{
    g.verificacoes << [](GeracaoEFD& run) {
        run.listaNaChave(QStringLiteral("Q_ValidaC197SemC195"), Chave::C197SemC195, QStringLiteral("ID_NOTA_FISCAL"));
    };
    g.movimentos.insert(QStringLiteral("movimento_C"), [](GeracaoEFD& run) {
        for (const No& no : run.perfil().bloco('C')->registros)
            if (run.temLinhas(no)) return 1;
        return 0;
    });
}

}  // namespace kardo::efd
