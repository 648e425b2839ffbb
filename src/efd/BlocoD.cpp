// Block D: the service documents of the period, transport documents (D100 and its children
// by model) and communication bills (D500).
#include "efd/EfdBlocos.h"

#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "efd/EfdSql.h"
#include "platform/db/query.h"

namespace kardo::efd {

using sql::data;
using sql::periodo;
using sql::valor;

namespace {

using sql::naFaixa;

// The D190 sums are rounded, not truncated.
QString arredondado(const QString& expr) { return sql::valorArredondado(expr); }

const QString SemValores = QStringLiteral("coalesce(V.COD_SIT, '00') IN ('02', '03', '04', '05')");
// 017 leaves out situations 04 and 05 (denied, unused); 016 and 015 keep them.
const QString SituacaoEscrita =
    QStringLiteral("(%1 OR coalesce(V.COD_SIT, '00') NOT IN ('04', '05'))").arg(naFaixa("015", "016"));
const QString NaoCancelada = QStringLiteral("coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')");

// The documents of a register of both directions: outbound by issue date, inbound by the later
// of entry and issue date.
QString documentos(const char* registro, const QString& colunas, const QString& grupo, const QString& extraSaida)
{
    const auto lado = [&](bool saida) {
        QString c = colunas;
        c.replace(QStringLiteral("$SAIDA"), saida ? QStringLiteral("1") : QStringLiteral("0"));
        return QStringLiteral("SELECT %1\n"
                              "  FROM KARDO_FIS.%2 V\n"
                              "%3"
                              " WHERE V.REGISTRO_EFD = '%4'\n"
                              "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                              "   AND %5\n"
                              "   AND %6%7\n"
                              " GROUP BY %8\n")
            .arg(c, saida ? QStringLiteral("V_NOTA_SAIDA_ICMS") : QStringLiteral("V_NOTA_ENTRADA_ICMS"),
                 QStringLiteral("  LEFT JOIN KARDO_FIS.CTE T ON T.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL\n"
                                "  LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = T.ID_CIDADE_INICIO\n"
                                "  LEFT JOIN KARDO_FIN.CIDADE CF ON CF.ID_CIDADE = T.ID_CIDADE_FIM\n"
                                "  LEFT JOIN KARDO_FIN.CEP PE ON PE.CEP = V.CEP_EMPRESA\n"
                                "  LEFT JOIN KARDO_FIN.CIDADE CE ON CE.ID_CIDADE = PE.CODIGO_CIDADE\n"),
                 QLatin1String(registro), SituacaoEscrita,
                 periodo(saida ? QStringLiteral("V.DATA_EMISSAO") : QStringLiteral("greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)")),
                 saida ? extraSaida : QString(), grupo);
    };
    return lado(true) + QStringLiteral("UNION ALL\n") + lado(false);
}

QString fonteD100()
{
    // $SAIDA: 1 for the outbound side. Per document: its fields and the sums of its items.
    const QString colunas = QStringLiteral(
        "CASE WHEN $SAIDA = 1 THEN '1' ELSE '0' END AS IND_OPER,\n"
        "       CASE WHEN $SAIDA = 1 THEN '0' ELSE CAST(coalesce(V.EMITENTE, 1) AS text) END AS IND_EMIT,\n"
        "       V.COD_PART, V.MODELO AS COD_MOD, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE,\n"
        "       CASE WHEN $SAIDA = 1 THEN T.CHAVE_ACESSO ELSE V.CHAVE_ACESSO END AS CHAVE,\n"
        "       V.DATA_EMISSAO,\n"
        "       CASE WHEN $SAIDA = 1 THEN V.DATA_SAIDA_ENTRADA ELSE greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) END AS DT_A_P,\n"
        "       V.VALOR_TOTAL, sum(coalesce(V.VALOR_DESCONTO, 0)) AS DESCONTO, V.MODALIDADE_FRETE,\n"
        "       sum(coalesce(V.BASE_CALCULO_ICMS, 0)) AS BASE, sum(coalesce(V.VALOR_ICMS, 0)) AS ICMS,\n"
        "       CASE WHEN $SAIDA = 1 THEN sum(coalesce(V.VALOR_ICMS_ISENTAS, 0)) ELSE 0 END AS NAO_TRIBUTADO,\n"
        "       V.COD_OBS,\n"
        "       CASE WHEN $SAIDA = 1 THEN coalesce(CI.CODIGO_MUNICIPIO_IBGE, CE.CODIGO_MUNICIPIO_IBGE)\n"
        "            ELSE CAST(V.MUNICIPIO_ORIGEM_FRETE AS text) END AS MUN_ORIG,\n"
        "       CASE WHEN $SAIDA = 1 THEN coalesce(CF.CODIGO_MUNICIPIO_IBGE, CAST(V.CODIGO_MUNICIPIO AS text))\n"
        "            ELSE CAST(V.MUNICIPIO_DESTINO_FRETE AS text) END AS MUN_DEST,\n"
        "       $SAIDA AS SAIDA, V.ID_NOTA_FISCAL");
    const QString grupo = QStringLiteral(
        "V.COD_PART, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.CHAVE_ACESSO, V.DATA_EMISSAO,\n"
        "          V.DATA_SAIDA_ENTRADA, V.VALOR_TOTAL, V.MODALIDADE_FRETE, V.COD_OBS, V.MUNICIPIO_ORIGEM_FRETE,\n"
        "          V.MUNICIPIO_DESTINO_FRETE, V.CODIGO_MUNICIPIO, V.EMITENTE, V.ID_NOTA_FISCAL, T.CHAVE_ACESSO");
    const QString docs = documentos(
        "D100", colunas, grupo + QStringLiteral(", CI.CODIGO_MUNICIPIO_IBGE, CE.CODIGO_MUNICIPIO_IBGE, CF.CODIGO_MUNICIPIO_IBGE"),
        QString());
    // Keys of models 57 and 67 (016 and 015: 57 only), unless cancelled or denied.
    const QString modelosChave =
        QStringLiteral("(X.COD_MOD = '57' OR (X.COD_MOD = '67' AND NOT (%1)))").arg(naFaixa("015", "016"));
    const QString chave = QStringLiteral(
        "CASE WHEN X.COD_MOD IN ('55', '57', '67')\n"
        "             AND (X.SAIDA = 1 OR %1)\n"
        "             AND (coalesce(X.SITUACAO_NFE, 'A') NOT IN ('C', 'G') OR %1)\n"
        "        THEN X.CHAVE END")
                              .arg(modelosChave);
    const QString sem = QStringLiteral("coalesce(X.COD_SIT, '00') IN ('02', '03', '04', '05')");
    const auto campo = [&](const QString& expr) { return QStringLiteral("CASE WHEN %1 THEN ' ' ELSE %2 END").arg(sem, expr); };
    const QString municipios = QStringLiteral("(X.COD_MOD IN ('57', '63', '67') OR (X.SAIDA = 1 AND NOT (%1))) AND NOT %2")
                                   .arg(naFaixa("015", "015"), sem);
    QString s = QStringLiteral(
                    "SELECT 'D100' AS REG, X.IND_OPER, X.IND_EMIT,\n"
                    "       %1 AS COD_PART,\n"
                    "       X.COD_MOD, coalesce(X.COD_SIT, '00') AS COD_SIT,\n"
                    "       substr(btrim(X.SERIE), 1, 3) AS SER, ' ' AS SUB, substr(CAST(X.DOCUMENTO AS text), 1, 9) AS NUM_DOC,\n"
                    "       coalesce(%2, ' ') AS CHV_CTE,\n"
                    "       %3 AS DT_DOC, %4 AS DT_A_P,\n"
                    "       %5 AS TP_CTE, ' ' AS CHV_CTE_REF,\n"
                    "       %6 AS VL_DOC, %7 AS VL_DESC,\n"
                    "       %8 AS IND_FRT,\n"
                    "       %9 AS VL_SERV,\n")
                    .arg(campo(QStringLiteral("CAST(X.COD_PART AS text)")), chave, campo(data(QStringLiteral("X.DATA_EMISSAO"))),
                         campo(data(QStringLiteral("X.DT_A_P"))),
                         campo(QStringLiteral("CASE WHEN (%1) IS NOT NULL THEN '0' ELSE ' ' END").arg(chave)),
                         campo(valor(QStringLiteral("X.VALOR_TOTAL"))), campo(valor(QStringLiteral("X.DESCONTO"))),
                         campo(QStringLiteral("CASE X.MODALIDADE_FRETE WHEN 0 THEN '1' WHEN 1 THEN '2' WHEN 2 THEN '0'\n"
                                              "                 ELSE coalesce(CAST(X.MODALIDADE_FRETE AS text), ' ') END")),
                         campo(valor(QStringLiteral("X.VALOR_TOTAL"))))
                + QStringLiteral("       %1 AS VL_BC_ICMS, %2 AS VL_ICMS, %3 AS VL_NT,\n"
                                 "       %4 AS COD_INF, ' ' AS COD_CTA,\n"
                                 "       CASE WHEN %5 THEN coalesce(X.MUN_ORIG, ' ') ELSE ' ' END AS COD_MUN_ORIG,\n"
                                 "       CASE WHEN %5 THEN coalesce(X.MUN_DEST, ' ') ELSE ' ' END AS COD_MUN_DEST,\n"
                                 "       X.ID_NOTA_FISCAL, X.SAIDA, CAST(X.DOCUMENTO AS numeric) AS NUMERO\n"
                                 "  FROM (\n")
                      .arg(campo(valor(QStringLiteral("X.BASE"))), campo(valor(QStringLiteral("X.ICMS"))),
                           campo(valor(QStringLiteral("X.NAO_TRIBUTADO"))), campo(QStringLiteral("coalesce(X.COD_OBS, ' ')")),
                           municipios)
                + docs
                + QStringLiteral(") X\n")
                + QStringLiteral(
                    "/*@in 015-016*/"
                    "UNION ALL\n"
                    "SELECT 'D100', '1', '0', ' ', '57', '05', substr(btrim(N.SERIE), 1, 3), ' ', CAST(N.NUMERO AS text),\n"
                    "       ' ', ' ', ' ', ' ', ' ', ' ', ' ', '9', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0, 1, N.NUMERO\n"
                    "  FROM (SELECT I.SERIE, generate_series(I.NUMERO_INICIAL, I.NUMERO_FINAL) AS NUMERO\n"
                    "          FROM KARDO_FIS.CTE_INUTILIZACAO I\n"
                    "         WHERE I.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                    "           AND ") + periodo(QStringLiteral("I.DATA_CRIACAO")) + QStringLiteral(") N\n"
                    "/*@end*/")
                + QStringLiteral(" ORDER BY 28, 26");
    return s;
}

// A child of the D100 document bound as id_nota_fiscal, from both views.
QString itensDoDocumento(const QString& colunas, const QString& filtro, const QString& fim)
{
    QString s;
    for (const char* visao : {"V_NOTA_SAIDA_ICMS", "V_NOTA_ENTRADA_ICMS"}) {
        if (!s.isEmpty()) s += QStringLiteral("UNION ALL\n");
        s += QStringLiteral("SELECT %1\n  FROM KARDO_FIS.%2 V\n WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)%3\n")
                 .arg(colunas, QLatin1String(visao), filtro);
    }
    return s + fim;
}

QString fonteD190()
{
    const QString cst = QStringLiteral("CASE WHEN nullif(btrim(V.CST_ICMS), '') IS NULL THEN '040'\n"
                                       "            ELSE '0' || right(btrim(V.CST_ICMS), 2) END");
    return QStringLiteral(
               "SELECT 'D190' AS REG, X.CST AS CST_ICMS, X.CFOP, %1 AS ALIQ_ICMS, %2 AS VL_OPR,\n"
               "       %3 AS VL_BC_ICMS, %4 AS VL_ICMS, %5 AS VL_RED_BC, ' ' AS COD_OBS\n"
               "  FROM (\n")
               .arg(arredondado(QStringLiteral("X.ALIQUOTA")), arredondado(QStringLiteral("sum(X.VALOR_CONTABIL)")),
                    arredondado(QStringLiteral("sum(CASE WHEN X.CST IN ('040', '090') THEN 0 ELSE X.BASE END)")),
                    arredondado(QStringLiteral("sum(X.ICMS)")), arredondado(QStringLiteral("sum(X.REDUCAO)")))
           + itensDoDocumento(QStringLiteral("%1 AS CST, CAST(V.CFOP AS text) AS CFOP, coalesce(V.ALIQUOTA_ICMS, 0) AS ALIQUOTA,\n"
                                             "       V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS AS BASE, V.VALOR_ICMS AS ICMS,\n"
                                             "       V.VALOR_REDUCAO_BASE_CALCULO AS REDUCAO")
                                  .arg(cst),
                              QStringLiteral("\n   AND NOT %1").arg(SemValores), QString())
           + QStringLiteral(") X\n GROUP BY X.CST, X.CFOP, X.ALIQUOTA\n ORDER BY X.CST, X.CFOP, X.ALIQUOTA");
}

QString fonteD197()
{
    // The inbound DIFAL items of a company that writes D197, and the outbound FUNDERSUL items.
    // After the fields, the item's product or material for block 0's code collection.
    return QStringLiteral(
               "SELECT 'D197' AS REG, X.COD_AJ, ' ' AS DESCR_COMPL_AJ, X.COD_ITEM, X.VL_BC_ICMS, X.ALIQ_ICMS, X.VL_ICMS, X.VL_OUTROS,\n"
               "       CASE WHEN X.CODIGO_PRODUTO IS NOT NULL THEN X.COD_ITEM END AS ITEM_PRODUTO,\n"
               "       CASE WHEN X.CODIGO_PRODUTO IS NULL THEN X.COD_ITEM END AS ITEM_MATERIAL, X.CODIGO_MATERIAL\n"
               "  FROM (\n"
               "SELECT substr(%1, 1, 10) AS COD_AJ, V.PRODUTO AS COD_ITEM, %2 AS VL_BC_ICMS, %3 AS ALIQ_ICMS,\n"
               "       CASE WHEN coalesce(EM.CONS_DIF_ALIQUOTA_D197, 'I') = 'I' THEN %4 ELSE '0,00' END AS VL_ICMS,\n"
               "       CASE WHEN coalesce(EM.CONS_DIF_ALIQUOTA_D197, 'I') = 'O' THEN %4 ELSE '0,00' END AS VL_OUTROS,\n"
               "       V.NUMERO_ITEM, V.CODIGO_PRODUTO, V.CODIGO_MATERIAL\n"
               "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
               "  JOIN KARDO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
               " WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)\n"
               "   AND EM.GERAR_REGISTRO_D197 = 1\n"
               "   AND V.VALOR_ICMS_DIFERENCIAL > 0\n"
               "   AND %1 IS NOT NULL\n"
               "UNION ALL\n"
               "SELECT 'SP90090104', V.PRODUTO, '0,00', '0,00', %5, '0,00', V.NUMERO_ITEM, V.CODIGO_PRODUTO, V.CODIGO_MATERIAL\n"
               "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
               " WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)\n"
               "   AND V.VALOR_FUNDERSUL > 0\n"
               "   AND V.DATA_EMISSAO >= DATE '2019-03-01') X\n"
               " ORDER BY X.NUMERO_ITEM, X.COD_AJ")
        .arg(QStringLiteral("CASE WHEN %1 THEN nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), '')\n"
                            "            ELSE coalesce(nullif(btrim(V.COD_AJUSTE_DIFAL), ''), nullif(btrim(V.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END")
                 .arg(naFaixa("015", "015")),
             valor(QStringLiteral("V.BASE_CALCULO_DIFAL")), valor(QStringLiteral("V.DIFERENCIAL_ALIQUOTA_ICMS")),
             valor(QStringLiteral("V.VALOR_ICMS_DIFERENCIAL")), valor(QStringLiteral("V.VALOR_FUNDERSUL")));
}

// The freight records of the D100 document.
const QString Fretes = QStringLiteral(
    "  FROM KARDO_PEC.FRETE_CTRC FR\n"
    "  JOIN KARDO_FIS.V_NOTA_SAIDA_ICMS V ON V.ID_NOTA_FISCAL = FR.ID_NOTA_FISCAL\n"
    "  LEFT JOIN KARDO_FIN.CIDADE CC ON CC.ID_CIDADE = FR.ID_CIDADE_COLETA\n"
    "  LEFT JOIN KARDO_FIN.CIDADE CD ON CD.ID_CIDADE = FR.ID_CIDADE_ENTREGA\n"
    " WHERE FR.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)\n");

// Document and registration of an entity for D160: digits only, 14 characters; no registration
// for natural persons and "ISENTO".
QString documentoEntidade(const char* e) { return QStringLiteral("substr(kardo.so_numero(%1.CPF_CNPJ), 1, 14)").arg(QLatin1String(e)); }
QString inscricaoEntidade(const char* e)
{
    return QStringLiteral("CASE WHEN %1.TIPO_PESSOA = 'J' AND upper(btrim(%1.RG_INSCRICAO)) <> 'ISENTO'\n"
                          "            THEN substr(kardo.so_numero(%1.RG_INSCRICAO), 1, 14) ELSE ' ' END")
        .arg(QLatin1String(e));
}
QString municipioEntidade(const char* e)
{
    return QStringLiteral("(SELECT CI.CODIGO_MUNICIPIO_IBGE FROM KARDO_FIN.CEP P JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = P.CODIGO_CIDADE\n"
                          "          WHERE P.CEP = %1.CEP)")
        .arg(QLatin1String(e));
}

QString fonteD500()
{
    const QString colunas = QStringLiteral(
        "CASE WHEN $SAIDA = 1 THEN '1' ELSE '0' END AS IND_OPER,\n"
        "       CASE WHEN $SAIDA = 1 THEN '0' ELSE CAST(coalesce(V.EMITENTE, 1) AS text) END AS IND_EMIT,\n"
        "       V.COD_PART, V.MODELO AS COD_MOD, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO,\n"
        "       CASE WHEN $SAIDA = 1 THEN V.DATA_SAIDA_ENTRADA ELSE greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) END AS DT_A_P,\n"
        "       V.VALOR_TOTAL, sum(coalesce(V.VALOR_DESCONTO, 0)) AS DESCONTO, sum(coalesce(V.TOTAL_ITEM, 0)) AS SERVICOS,\n"
        "       sum(coalesce(V.VALOR_ICMS_ISENTAS, 0) + coalesce(V.VALOR_ICMS_OUTRAS, 0)) AS NAO_TRIBUTADO,\n"
        "       sum(coalesce(V.BASE_CALCULO_ICMS, 0)) AS BASE, sum(coalesce(V.VALOR_ICMS, 0)) AS ICMS,\n"
        "       sum(coalesce(V.VALOR_PIS, 0)) AS PIS, sum(coalesce(V.VALOR_COFINS, 0)) AS COFINS, V.COD_OBS,\n"
        "       $SAIDA AS SAIDA, V.ID_NOTA_FISCAL");
    const QString grupo = QStringLiteral(
        "V.COD_PART, V.MODELO, V.COD_SIT, V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA,\n"
        "          V.VALOR_TOTAL, V.COD_OBS, V.EMITENTE, V.ID_NOTA_FISCAL");
    QString docs = documentos("D500", colunas, grupo, QStringLiteral("\n   AND coalesce(V.IND_PERFIL, 'A') <> 'B'"));
    const QString sem = QStringLiteral("coalesce(X.COD_SIT, '00') IN ('02', '03')");
    const auto campo = [&](const QString& expr) { return QStringLiteral("CASE WHEN %1 THEN ' ' ELSE %2 END").arg(sem, expr); };
    return QStringLiteral(
               "SELECT 'D500' AS REG, X.IND_OPER, X.IND_EMIT, %1 AS COD_PART, X.COD_MOD, coalesce(X.COD_SIT, '00') AS COD_SIT,\n"
               "       substr(kardo.retira_espacos(X.SERIE), 1, 3) AS SER, ' ' AS SUB, CAST(X.DOCUMENTO AS text) AS NUM_DOC,\n"
               "       %2 AS DT_DOC, %3 AS DT_A_P, %4 AS VL_DOC, %5 AS VL_DESC, %6 AS VL_SERV, %7 AS VL_SERV_NT,\n"
               "       %8 AS VL_TERC, %8 AS VL_DA, %9 AS VL_BC_ICMS,\n")
               .arg(campo(QStringLiteral("CAST(X.COD_PART AS text)")), data(QStringLiteral("X.DATA_EMISSAO")),
                    data(QStringLiteral("X.DT_A_P")), campo(valor(QStringLiteral("X.VALOR_TOTAL"))),
                    campo(valor(QStringLiteral("X.DESCONTO"))), campo(valor(QStringLiteral("X.SERVICOS"))),
                    campo(valor(QStringLiteral("X.NAO_TRIBUTADO"))), campo(QStringLiteral("'0,00'")),
                    campo(valor(QStringLiteral("X.BASE"))))
           + QStringLiteral("       %1 AS VL_ICMS, coalesce(X.COD_OBS, ' ') AS COD_INF, %2 AS VL_PIS, %3 AS VL_COFINS,\n"
                            "       ' ' AS COD_CTA,\n"
                            "       CASE WHEN coalesce(X.SITUACAO_NFE, 'A') IN ('C', 'G') THEN ' ' ELSE '1' END AS TP_ASSINANTE,\n"
                            "       X.ID_NOTA_FISCAL\n"
                            "  FROM (\n")
                 .arg(campo(valor(QStringLiteral("X.ICMS"))), campo(valor(QStringLiteral("X.PIS"))),
                      campo(valor(QStringLiteral("X.COFINS"))))
           + docs + QStringLiteral(") X\n ORDER BY X.DOCUMENTO, X.ID_NOTA_FISCAL");
}

}  // namespace

void FontesBlocoD(QHash<QString, QString>& c)
{
    c.insert(QStringLiteral("Q_RegistroD100"), fonteD100());
    c.insert(QStringLiteral("Q_RegistroD101"),
             QStringLiteral("SELECT 'D101' AS REG, %1 AS VL_FCP_UF_DEST, %2 AS VL_ICMS_UF_DEST, %3 AS VL_ICMS_UF_REM\n"
                            "  FROM (\n")
                     .arg(valor(QStringLiteral("sum(X.FCP)")), valor(QStringLiteral("sum(X.DEST)")), valor(QStringLiteral("sum(X.REM)")))
                 + itensDoDocumento(QStringLiteral("V.VALOR_FCP_UF_DESTINO AS FCP,\n"
                                                   "       V.VALOR_ICMS_INTER_UF_DESTINO AS DEST, V.VALOR_ICMS_INTER_UF_REM AS REM,\n"
                                                   "       V.MODELO, V.UF, V.UF_EMPRESA, V.SITUACAO_NFE, V.ALIQ_ICMS_INTERNA_UF_DESTINO AS INTERNA"),
                                    QString(), QString())
                     .replace(QStringLiteral("V.ALIQ_ICMS_INTERNA_UF_DESTINO AS INTERNA\n  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS"),
                              QStringLiteral("0 AS INTERNA\n  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS"))
                     .replace(QStringLiteral("SELECT V.VALOR_FCP_UF_DESTINO AS FCP,\n"
                                             "       V.VALOR_ICMS_INTER_UF_DESTINO AS DEST, V.VALOR_ICMS_INTER_UF_REM AS REM,\n"
                                             "       V.MODELO, V.UF, V.UF_EMPRESA, V.SITUACAO_NFE, 0 AS INTERNA"),
                              QStringLiteral("SELECT 0 AS FCP,\n"
                                             "       V.VALOR_ICMS_INTER_UF_REM AS DEST, V.VALOR_ICMS_INTER_UF_DESTINO AS REM,\n"
                                             "       V.MODELO, V.UF, V.UF_EMPRESA, V.SITUACAO_NFE, 0 AS INTERNA"))
                 + QStringLiteral(") X\n"
                                  " WHERE X.MODELO IN ('07', '57')\n"
                                  "   AND coalesce(X.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
                                  "   AND X.UF <> X.UF_EMPRESA\n"
                                  " HAVING sum(coalesce(X.DEST, 0) + coalesce(X.REM, 0) + coalesce(X.FCP, 0)) > 0\n"
                                  "    AND max(X.INTERNA) > 0"));
    c.insert(QStringLiteral("Q_RegistroD110"),
             QStringLiteral("SELECT 'D110' AS REG, CAST(row_number() OVER (ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA) AS text) AS NUM_ITEM,\n"
                            "       V.PRODUTO AS COD_ITEM, %1 AS VL_SERV, '0' AS VL_OUT\n"
                            "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                            " WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)\n"
                            "   AND V.MODELO = '07'\n"
                            "   AND %2\n"
                            " ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA")
                 .arg(valor(QStringLiteral("V.VALOR_CONTABIL")), NaoCancelada));
    c.insert(QStringLiteral("Q_RegistroD120"),
             QStringLiteral("SELECT DISTINCT 'D120' AS REG, CC.CODIGO_MUNICIPIO_IBGE AS COD_MUN_ORIG, CD.CODIGO_MUNICIPIO_IBGE AS COD_MUN_DEST,\n"
                            "       substr(FR.PLACA_VEICULO, 1, 7) AS VEIC_ID, FR.UF_VEICULO AS UF_ID\n")
                 + Fretes + QStringLiteral("   AND V.MODELO = '07'\n ORDER BY 2, 3, 4"));
    c.insert(QStringLiteral("Q_RegistroD130"),
             QStringLiteral("SELECT DISTINCT ON (FR.ID_FRETE_CTRC) 'D130' AS REG, ' ' AS COD_PART_CONSG, ' ' AS COD_PART_RED,\n"
                            "       CASE WHEN FR.CODIGO_PAGADOR_FRETE = 0 THEN '1' ELSE '2' END AS IND_FRT_RED,\n"
                            "       CC.CODIGO_MUNICIPIO_IBGE AS COD_MUN_ORIG, CD.CODIGO_MUNICIPIO_IBGE AS COD_MUN_DEST,\n"
                            "       substr(FR.PLACA_VEICULO, 1, 7) AS VEIC_ID, %1 AS VL_LIQ_FRT, %2 AS VL_SEC_CAT, %3 AS VL_DESP,\n"
                            "       %4 AS VL_PEDG, %5 AS VL_OUT, %1 AS VL_FRT, FR.UF_VEICULO AS UF_ID\n")
                     .arg(valor(QStringLiteral("FR.VALOR_FRETE")), valor(QStringLiteral("FR.VALOR_SEC_CAT")),
                          valor(QStringLiteral("FR.VALOR_DESPACHO")), valor(QStringLiteral("FR.VALOR_PEDAGIO")),
                          valor(QStringLiteral("FR.VALOR_OUTROS")))
                 + Fretes + QStringLiteral("   AND V.MODELO IN ('08', '8B')\n ORDER BY FR.ID_FRETE_CTRC"));
    c.insert(QStringLiteral("Q_RegistroD160"),
             QStringLiteral("SELECT DISTINCT ON (FR.ID_FRETE_CTRC) 'D160' AS REG, ' ' AS DESPACHO,\n"
                            "       %1 AS CNPJ_CPF_REM, %2 AS IE_REM, %3 AS COD_MUN_ORI,\n"
                            "       %4 AS CNPJ_CPF_DEST, %5 AS IE_DEST, %6 AS COD_MUN_DEST\n")
                     .arg(documentoEntidade("R"), inscricaoEntidade("R"), municipioEntidade("R"), documentoEntidade("D"),
                          inscricaoEntidade("D"), municipioEntidade("D"))
                 + QString(Fretes).replace(QStringLiteral(" WHERE FR."),
                                           QStringLiteral("  LEFT JOIN KARDO_VEN.ENTIDADE R ON R.ID_ENTIDADE = FR.ID_ENTIDADE_REMETENTE\n"
                                                          "  LEFT JOIN KARDO_VEN.ENTIDADE D ON D.ID_ENTIDADE = FR.ID_ENTIDADE_DESTINATARIO\n"
                                                          " WHERE FR."))
                 + QStringLiteral("   AND %1\n ORDER BY FR.ID_FRETE_CTRC").arg(NaoCancelada));
    c.insert(QStringLiteral("Q_RegistroD162"),
             QStringLiteral("SELECT DISTINCT ON (FR.ID_FRETE_CTRC) 'D162' AS REG, G.MODELO AS COD_MOD, substr(btrim(G.SERIE), 1, 3) AS SER,\n"
                            "       CAST(G.DOCUMENTO AS text) AS NUM_DOC, %1 AS DT_DOC, %2 AS VL_DOC, %3 AS VL_MERC,\n"
                            "       CAST(CAST(coalesce(G.QUANTIDADE_VOLUMES, 0) AS bigint) AS text) AS QTD_VOL,\n"
                            "       %4 AS PESO_BRT, %5 AS PESO_LIQ\n")
                     .arg(data(QStringLiteral("G.DATA_EMISSAO")), valor(QStringLiteral("G.VALOR_TOTAL")),
                          valor(QStringLiteral("G.TOTAL_PRODUTOS")), valor(QStringLiteral("G.PESO_BRUTO")),
                          valor(QStringLiteral("G.PESO_LIQUIDO")))
                 + QString(Fretes).replace(QStringLiteral(" WHERE FR."),
                                           QStringLiteral("  JOIN KARDO_FIS.V_NOTA_SAIDA_ICMS G ON G.SEQUENCIAL_NOTA_SAIDA = FR.SEQUENCIAL_NOTA_SAIDA\n"
                                                          " WHERE FR."))
                 + QStringLiteral("   AND %1\n ORDER BY FR.ID_FRETE_CTRC").arg(NaoCancelada));
    c.insert(QStringLiteral("Q_RegistroD190"), fonteD190());
    c.insert(QStringLiteral("Q_RegistroD195"),
             QStringLiteral("SELECT 'D195' AS REG, lpad(right(CAST(O.ID_OBSERVACAO_LIVRO AS text), 6), 6, '0') AS COD_OBS,\n"
                            "       CASE WHEN %1 THEN substr(replace(O.DESCRICAO, chr(13), ' '), 1, 247)\n"
                            "            ELSE substr(btrim(replace(replace(O.DESCRICAO, chr(13), ' '), chr(10), ' ')), 1, 247) END AS TXT_COMPL,\n"
                            "       O.ID_NOTA_FISCAL\n"
                            "  FROM KARDO_FIS.OBSERVACAO_LIVRO O\n"
                            "  JOIN KARDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL\n"
                            " WHERE O.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)\n"
                            "   AND coalesce(F.COD_SIT, '00') NOT IN ('02', '03', '04', '05')\n"
                            "   AND nullif(btrim(O.DESCRICAO), '') IS NOT NULL\n"
                            " ORDER BY O.ID_OBSERVACAO_LIVRO")
                 .arg(naFaixa("015", "015")));
    c.insert(QStringLiteral("Q_RegistroD197"), fonteD197());
    c.insert(QStringLiteral("Q_RegistroD500"), fonteD500());
    c.insert(QStringLiteral("Q_RegistroD510"),
             QStringLiteral("SELECT 'D510' AS REG, CAST(row_number() OVER (ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA) AS text) AS NUM_ITEM,\n"
                            "       V.PRODUTO AS COD_ITEM,\n"
                            "       coalesce((SELECT CAST(M.CODIGO_GENERO AS text) FROM KARDO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = V.CODIGO_MATERIAL), ' ') AS COD_CLASS,\n"
                            "       replace(to_char(coalesce(V.QUANTIDADE, 0), 'FM9999999999990.000'), '.', ',') AS QTD, V.UNIDADE AS UNID,\n"
                            "       %1 AS VL_ITEM, %2 AS VL_DESC, V.CST_ICMS, CAST(V.CFOP AS text) AS CFOP,\n"
                            "       %3 AS VL_BC_ICMS, %4 AS ALIQ_ICMS, %5 AS VL_ICMS, %6 AS VL_BC_ICMS_UF, %7 AS VL_ICMS_UF,\n"
                            "       '0' AS IND_REC, CAST(V.ID_ENTIDADE AS text) AS COD_PART, %8 AS VL_PIS, %9 AS VL_COFINS, ' ' AS COD_CTA\n"
                            "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                            " WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)\n"
                            "   AND V.GERAREGISTROITEM = 1\n"
                            "   AND %10\n"
                            " ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA")
                 .arg(sql::valorArredondado(QStringLiteral("V.TOTAL_ITEM")), valor(QStringLiteral("V.VALOR_DESCONTO")),
                      valor(QStringLiteral("V.BASE_CALCULO_ICMS")), valor(QStringLiteral("V.ALIQUOTA_ICMS")),
                      valor(QStringLiteral("V.VALOR_ICMS")), valor(QStringLiteral("V.BASE_CALCULO_ST")),
                      valor(QStringLiteral("V.VALOR_ICMS_ST")), valor(QStringLiteral("V.VALOR_PIS")),
                      valor(QStringLiteral("V.VALOR_COFINS")))
                 .arg(NaoCancelada));
    c.insert(QStringLiteral("Q_RegistroD590"),
             QStringLiteral("SELECT 'D590' AS REG, X.CST AS CST_ICMS, X.CFOP, %1 AS ALIQ_ICMS, %2 AS VL_OPR, %3 AS VL_BC_ICMS,\n"
                            "       %4 AS VL_ICMS, %5 AS VL_BC_ICMS_UF, %6 AS VL_ICMS_UF, %7 AS VL_RED_BC, ' ' AS COD_OBS\n"
                            "  FROM (\n")
                     .arg(valor(QStringLiteral("X.ALIQUOTA")), valor(QStringLiteral("sum(X.VALOR_CONTABIL)")),
                          valor(QStringLiteral("sum(X.BASE)")), valor(QStringLiteral("sum(X.ICMS)")),
                          valor(QStringLiteral("sum(X.BASE_ST)")), valor(QStringLiteral("sum(X.ST)")),
                          valor(QStringLiteral("sum(X.REDUCAO)")))
                 + itensDoDocumento(QStringLiteral("V.CST_ICMS AS CST, CAST(V.CFOP AS text) AS CFOP, coalesce(V.ALIQUOTA_ICMS, 0) AS ALIQUOTA,\n"
                                                   "       V.VALOR_CONTABIL, V.BASE_CALCULO_ICMS AS BASE, V.VALOR_ICMS AS ICMS,\n"
                                                   "       V.BASE_CALCULO_ST AS BASE_ST, V.VALOR_ICMS_ST AS ST, V.VALOR_REDUCAO_BASE_CALCULO AS REDUCAO"),
                                    QStringLiteral("\n   AND %1").arg(NaoCancelada), QString())
                 + QStringLiteral(") X\n GROUP BY X.CST, X.CFOP, X.ALIQUOTA\n ORDER BY X.CST, X.CFOP, X.ALIQUOTA"));
}

void RegistrosBlocoD(Perfil& p)
{
    const auto no = [](const char* registro) {
        No n;
        n.registro = QLatin1String(registro);
        n.fonte = QStringLiteral("Q_Registro") + n.registro;
        n.vinculos = {Vinculo{QStringLiteral("id_nota_fiscal"), Vinculo::Origem::Pai, QStringLiteral("ID_NOTA_FISCAL")}};
        return n;
    };
    No d100 = no("D100");
    d100.vinculos.clear();
    No d195 = no("D195");
    d195.gancho = QStringLiteral("registroD195");
    d195.filhos = {no("D197")};
    d100.filhos = {no("D101"), no("D110"), no("D120"), no("D130"), no("D160"), no("D162"), no("D190"), d195};
    No d500 = no("D500");
    d500.vinculos.clear();
    d500.filhos = {no("D510"), no("D590")};
    p.bloco(QChar('D'))->registros = {d100, d500};
    // Block 0 declares the items of D197: an inbound transport document's items are in no other
    // register.
    p.coleta << ParaColeta(d100, {{QStringLiteral("D197"),
                                   {Coleta{QStringLiteral("ITEM_PRODUTO"), Chave::Produtos, true},
                                    Coleta{QStringLiteral("ITEM_MATERIAL"), Chave::Materiais, true, QStringLiteral("CODIGO_MATERIAL")}}}});
}

void GanchosBlocoD(GeracaoEFD& g)
{
    g.movimentos.insert(QStringLiteral("movimento_D"), [](GeracaoEFD& run) {
        const Bloco* d = run.perfil().bloco(QChar('D'));
        for (const No& n : d->registros)
            if (!run.abre(n).isEmpty()) return 1;
        return 0;
    });
    // The children chosen by the model of the current D100 document.
    const auto modelo = [](const QStringList& modelos) {
        return [modelos](GeracaoEFD& run) {
            return modelos.contains(run.fonte(QStringLiteral("Q_RegistroD100")).fieldByName(QStringLiteral("COD_MOD")).asString());
        };
    };
    g.condicoes.insert(QStringLiteral("modelo_07_57"), modelo({"07", "57"}));
    g.condicoes.insert(QStringLiteral("modelo_08"), modelo({"08", "8B"}));
    g.condicoes.insert(QStringLiteral("modelo_08_27"), modelo({"08", "8B", "09", "10", "11", "26", "27"}));
    g.condicoes.insert(QStringLiteral("modelo_d190"), modelo({"07", "08", "8B", "09", "10", "11", "26", "27", "57", "67"}));
    // D197 once per document, after its first D195.
    g.ganchos.insert(QStringLiteral("registroD195"), [](GeracaoEFD& run, const No& no, db::Query* pai) {
        db::Query& q = run.abre(no, pai);
        bool primeira = true;
        for (q.first(); !q.eof(); q.next()) {
            run.escreveLinha(no.registro, q, no.campos);
            if (primeira)
                for (const No& f : no.filhos) {
                    db::Query& d197 = run.abre(f, pai);
                    for (d197.first(); !d197.eof(); d197.next()) run.escreveLinha(f.registro, d197, f.campos);
                }
            primeira = false;
        }
    });
}

}  // namespace kardo::efd
