// Block 1: the other information of the period (exports, DIPAM values per municipality, card
// and bank receipts, NF-e issued in contingency).
#include "efd/EfdBlocos.h"

#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "efd/EfdSql.h"
#include "platform/db/query.h"

namespace kardo::efd {

using sql::data;
using sql::numero;
using sql::periodo;
using sql::valor;

namespace {

const QString Cancelada = QStringLiteral("coalesce(V.COD_SIT, '00') IN ('02', '03', '04', '05')");
// Items of cancelled notes only when the assessment lists them (CONSIDERA_NOTA_CANCELADA_1100).
const QString RegraCancelada = QStringLiteral("(NOT %1 OR coalesce(A.CONSIDERA_NOTA_CANCELADA_1100, 0) = 1)").arg(Cancelada);

QString fonte1100()
{
    return QStringLiteral(
               "SELECT '1100' AS REG,\n"
               "       CAST(I.TIPO_DECLARACAO_EXP AS text) AS IND_DOC,\n"
               "       I.NUMERO_DECLARACAO AS NRO_DE,\n"
               "       %1 AS DT_DE,\n"
               "       CASE WHEN EXISTS (SELECT 1 FROM KARDO_VEN.CONTAINER C2\n"
               "                          WHERE C2.ID_INVOICE = I.ID_INVOICE AND C2.EXPORTACAO_INDIRETA = 1)\n"
               "            THEN '1' ELSE '0' END AS NAT_EXP,\n"
               "       CASE WHEN I.TIPO_DECLARACAO_EXP = 0 THEN substr(kardo.so_numero(I.NUMERO_RE), 1, 12) ELSE ' ' END AS NRO_RE,\n"
               "       CASE WHEN I.TIPO_DECLARACAO_EXP = 0 THEN %2 ELSE ' ' END AS DT_RE,\n"
               "       I.NUMERO_BL AS CHC_EMB,\n"
               "       %2 AS DT_CHC,\n"
               "       %3 AS DT_AVB,\n"
               "       '10' AS TP_CHC,\n"
               "       coalesce(P.CODIGO_SISCOMEX, substr(P.CODIGO_BACEN, 1, 3)) AS PAIS,\n"
               "       I.ID_INVOICE\n"
               "  FROM KARDO_VEN.INVOICE I\n"
               "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
               "  LEFT JOIN KARDO_FIN.PAIS P ON P.CODIGO_BACEN = I.CODIGO_PAIS_DESTINO\n"
               " WHERE CASE WHEN coalesce(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 1 THEN I.DATA_AVERBACAO_SD ELSE I.DATA_BL END\n"
               "       >= CAST(:data_inicial AS date)\n"
               "   AND CASE WHEN coalesce(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 1 THEN I.DATA_AVERBACAO_SD ELSE I.DATA_BL END\n"
               "       < CAST(:data_final AS date) + 1\n"
               "   AND EXISTS (SELECT 1 FROM KARDO_VEN.CONTAINER C\n"
               "                 JOIN KARDO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA\n"
               "                 JOIN KARDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL\n"
               "                WHERE C.ID_INVOICE = I.ID_INVOICE\n"
               "                  AND C.SITUACAO = 'F'\n"
               "                  AND NS.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "                  AND coalesce(F.COD_SIT, '00') NOT IN ('02', '03', '04', '05'))\n"
               " ORDER BY I.DATA_BL, I.ID_INVOICE")
        .arg(data(QStringLiteral("I.DATA_DECLARACAO")), data(QStringLiteral("I.DATA_BL")),
             data(QStringLiteral("I.DATA_AVERBACAO_SD")));
}

QString fonte1105()
{
    return QStringLiteral(
               "SELECT '1105' AS REG,\n"
               "       coalesce(nullif(btrim(V.MODELO), ''), '55') AS COD_MOD,\n"
               "       substr(V.SERIE, 1, 3) AS SERIE,\n"
               "       substr(CAST(V.DOCUMENTO AS text), 1, 9) AS NUM_DOC,\n"
               "       V.CHAVE_ACESSO AS CHV_NFE,\n"
               "       %1 AS DT_DOC,\n"
               "       CAST(V.CODIGO_PRODUTO AS text) AS COD_ITEM,\n"
               "       C.ID_CONTAINER, A.ID_APURACAO_ICMS\n"
               "  FROM KARDO_VEN.CONTAINER C\n"
               "  JOIN KARDO_FIS.V_NOTA_SAIDA_ICMS V ON V.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA\n"
               "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
               " WHERE C.ID_INVOICE = CAST(:id_invoice AS integer)\n"
               "   AND C.SITUACAO = 'F'\n"
               "   AND V.CODIGO_PRODUTO IS NOT NULL\n"
               "   AND %2\n"
               " ORDER BY C.ID_CONTAINER, V.DOCUMENTO, V.NUMERO_ITEM")
        .arg(data(QStringLiteral("V.DATA_EMISSAO")), RegraCancelada);
}

QString fonte1110()
{
    return QStringLiteral(
               "SELECT '1110' AS REG,\n"
               "       CAST(C.CODIGO_FORNECEDOR_IND AS text) AS COD_PART,\n"
               "       coalesce(nullif(btrim(V.MODELO), ''), '55') AS COD_MOD,\n"
               "       substr(V.SERIE, 1, 3) AS SER,\n"
               "       CAST(V.DOCUMENTO AS text) AS NUM_DOC,\n"
               "       %1 AS DT_DOC,\n"
               "       V.CHAVE_ACESSO AS CHV_NFE,\n"
               "       ' ' AS NR_MEMO,\n"
               "       %2 AS QTD,\n"
               "       V.UNIDADE AS UNID\n"
               "  FROM KARDO_VEN.CONTAINER_EXPORT_INDIRETA X\n"
               "  JOIN KARDO_VEN.CONTAINER C ON C.ID_CONTAINER = X.ID_CONTAINER\n"
               "  JOIN KARDO_FIS.V_NOTA_ENTRADA_ICMS V ON V.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA\n"
               "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
               " WHERE X.ID_CONTAINER = CAST(:id_container AS integer)\n"
               "   AND V.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)\n"
               "   AND %3\n"
               " ORDER BY V.DOCUMENTO, V.NUMERO_ITEM")
        .arg(data(QStringLiteral("V.DATA_EMISSAO")), numero(QStringLiteral("V.QUANTIDADE"), 3), RegraCancelada);
}

// The DIPAM code of a category of the company's book parameters.
QString dipam(const char* coluna, const QString& categoria)
{
    return QStringLiteral("(SELECT min(PD.CODIGO_IPM) FROM KARDO_FIS.PARAMETRO_DIPAM PD\n"
                          "          JOIN KARDO_FIS.PARAMETRO_LIVROS PL ON PL.ID_PARAMETRO_LIVRO = PD.ID_PARAMETRO_LIVRO\n"
                          "         WHERE PL.CODIGO_EMPRESA = V.CODIGO_EMPRESA AND PD.%1 = %2)")
        .arg(QLatin1String(coluna), categoria);
}

QString fonte1400()
{
    const QString entrada = dipam("SEQUENCIAL_CATEGORIA_ENTRADA", QStringLiteral("V.CATEGORIA"));
    const QString pedido = dipam("SEQUENCIAL_CATEGORIA_PEDIDO", QStringLiteral("V.CATEGORIA"));
    // Inbound items of an origin: the invoice's municipality in the company's state with a GIA code.
    const auto entradas = [&](const char* origem, bool soComDipam) {
        return QStringLiteral(
                   "SELECT coalesce(%1, V.PRODUTO) AS COD_ITEM_IPM, CI.CODIGO_MUNICIPIO_IBGE AS MUN,\n"
                   "       trunc(V.TOTAL_ITEM, 2) AS VALOR, V.UNIDADE, %1 AS DIPAM, V.CODIGO_PRODUTO, V.CODIGO_MATERIAL\n"
                   "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
                   "  JOIN KARDO_FIN.CIDADE CI ON CI.CODIGO_MUNICIPIO_IBGE = V.CODIGO_MUNICIPIO\n"
                   " WHERE V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                   "   AND V.ORIGEM = '%2'\n"
                   "   AND %3\n"
                   "   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
                   "   AND CI.CODIGO_GIA IS NOT NULL\n"
                   "   AND NOT EXISTS (SELECT 1 FROM KARDO_PEC.PECUARISTA PE\n"
                   "                    WHERE PE.ID_ENTIDADE = V.ID_ENTIDADE AND PE.TIPO_PESSOA IN ('A', 'C'))\n"
                   "   AND CI.UF = V.UF_EMPRESA\n"
                   "%4")
            .arg(entrada, QLatin1String(origem), periodo(QStringLiteral("V.DATA_SAIDA_ENTRADA")),
                 soComDipam ? QStringLiteral("   AND %1 IS NOT NULL\n").arg(entrada) : QString());
    };
    // Outbound transport notes (D100): once per note, the note's total.
    const auto transporte = [&](const QString& juncao, const QString& cidade) {
        return QStringLiteral(
                   "SELECT DISTINCT ON (V.ID_NOTA_FISCAL) coalesce(%1, V.PRODUTO) AS COD_ITEM_IPM,\n"
                   "       CI.CODIGO_MUNICIPIO_IBGE AS MUN, trunc(V.VALOR_TOTAL, 2) AS VALOR, V.UNIDADE,\n"
                   "       %1 AS DIPAM, V.CODIGO_PRODUTO, V.CODIGO_MATERIAL\n"
                   "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                   "%2"
                   "  JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = %3\n"
                   " WHERE V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                   "   AND V.REGISTRO_EFD = 'D100'\n"
                   "   AND %4\n"
                   "   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
                   "   AND CI.UF = V.UF_EMPRESA\n")
            .arg(pedido, juncao, cidade, periodo(QStringLiteral("V.DATA_EMISSAO")));
    };
    // After the fields, the item of a code without DIPAM code for block 0's code collection.
    return QStringLiteral("SELECT '1400' AS REG, X.COD_ITEM_IPM, X.MUN, %1 AS VALOR,\n"
                          "       CASE WHEN max(X.DIPAM) IS NULL AND max(X.CODIGO_PRODUTO) IS NOT NULL THEN X.COD_ITEM_IPM END AS ITEM_PRODUTO,\n"
                          "       CASE WHEN max(X.DIPAM) IS NULL AND max(X.CODIGO_PRODUTO) IS NULL THEN X.COD_ITEM_IPM END AS ITEM_MATERIAL,\n"
                          "       max(X.CODIGO_MATERIAL) AS CODIGO_MATERIAL\n"
                          "  FROM (\n")
               .arg(valor(QStringLiteral("sum(X.VALOR)")))
           + entradas("FE", false)
           + QStringLiteral("/*@in 017-017*/UNION ALL\n") + entradas("ES", true) + QStringLiteral("/*@end*/")
           + QStringLiteral("UNION ALL\n")
           + transporte(QStringLiteral("  JOIN KARDO_FIS.CTE T ON T.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL AND T.SITUACAO = 'A'\n"),
                        QStringLiteral("T.ID_CIDADE_INICIO"))
           + QStringLiteral("UNION ALL\n")
           + transporte(QStringLiteral("  JOIN KARDO_PEC.FRETE_CTRC FR ON FR.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL\n"),
                        QStringLiteral("FR.ID_CIDADE_COLETA"))
                 .replace(QStringLiteral("   AND CI.UF = V.UF_EMPRESA\n"),
                          QStringLiteral("   AND CI.UF = V.UF_EMPRESA\n   AND V.GERAREGISTROITEM = 1\n"))
           + QStringLiteral(") X\n"
                            " WHERE CAST(:gera_bloco_1400 AS text) = '1'\n"
                            " GROUP BY X.COD_ITEM_IPM, X.MUN/*@in 015-016*/, X.UNIDADE/*@end*/\n"
                            " ORDER BY X.COD_ITEM_IPM, X.MUN/*@in 015-016*/, X.UNIDADE/*@end*/");
}

const QString CuponsComCartao = QStringLiteral(
    "  FROM KARDO_PDV.CUPOM CU\n"
    "  JOIN KARDO_PDV.CUPOM_RECEBIMENTO R ON R.ID_CUPOM = CU.ID_CUPOM\n"
    "  JOIN KARDO_PDV.CARTAO_TARIFA T ON T.ID_CARTAO_TARIFA = R.ID_CARTAO_TARIFA\n"
    " WHERE CU.CODIGO_EMPRESA IN (/*@empresas*/)\n"
    "   AND %1\n"
    "   AND (CU.SITUACAO = 'A' OR (CU.SITUACAO = 'D' AND coalesce(CU.TIPO_CONTINGENCIA, 0) <> 1))\n");

QString fonte1601()
{
    // From 017 on, only for a company that asks for the register.
    const QString ligada = QStringLiteral(
        "   AND EXISTS (SELECT 1 FROM KARDO_FIS.EMPRESA EM\n"
        "         WHERE EM.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer) AND EM.GERAR_REGISTRO_1601 = 1)\n");
    return QStringLiteral(
               "SELECT X.REG, X.COD_PART, X.COD_PART2, %1 AS TOT_VENDA, '0' AS TOT_ISS, %1 AS TOT_VENDA_GERAL\n"
               "  FROM (\n"
               "SELECT '1601' AS REG, CAST(T.ID_ENTIDADE_OPERADORA AS text) AS COD_PART,\n"
               "       coalesce((SELECT CAST(min(EN.ID_ENTIDADE) AS text) FROM KARDO_VEN.ENTIDADE EN\n"
               "                  WHERE kardo.so_numero(EN.CPF_CNPJ) = nullif(kardo.so_numero(CP.CNPJ_INTERMEDIADOR), '')), ' ') AS COD_PART2,\n"
               "       R.VALOR\n")
               .arg(numero(QStringLiteral("sum(X.VALOR)")))
           + CuponsComCartao.arg(periodo(QStringLiteral("CU.DATA_EMISSAO")))
               .replace(QStringLiteral("  JOIN KARDO_PDV.CARTAO_TARIFA T"),
                        QStringLiteral("  LEFT JOIN KARDO_PDV.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = CU.SEQUENCIAL_CATEGORIA_PEDIDO\n"
                                       "  JOIN KARDO_PDV.CARTAO_TARIFA T"))
           + QStringLiteral("/*@in 017-017*/") + ligada + QStringLiteral("/*@end*/")
           + QStringLiteral(
               "/*@in 017-017*/"
               "UNION ALL\n"
               "SELECT '1601', CAST(CAST(kardo.so_numero(AG.CNPJ) AS numeric) AS text), ' ', M.VALOR\n"
               "  FROM KARDO_FIN.MOVIMENTO_BANCARIO M\n"
               "  JOIN KARDO_FIN.TIPO_MOVIMENTO TM ON TM.ID_TIPO_MOVIMENTO = M.ID_TIPO_MOVIMENTO\n"
               "  JOIN KARDO_FIN.CONTA_CORRENTE CC ON CC.ID_CONTA_CORRENTE = M.ID_CONTA_CORRENTE\n"
               "  JOIN KARDO_FIN.AGENCIA AG ON AG.ID_AGENCIA = CC.ID_AGENCIA\n"
               " WHERE TM.TIPO = 'C'\n"
               "   AND M.ORIGEM = 'R'\n"
               "   AND ") + periodo(QStringLiteral("M.DATA_MOVIMENTO")) + QStringLiteral("\n"
               "   AND M.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "   AND nullif(kardo.so_numero(AG.CNPJ), '') IS NOT NULL\n"
               "   AND M.CODIGO_HISTORICO IN (SELECT H.CODIGO_HISTORICO FROM KARDO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD H\n"
               "                               WHERE H.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer))\n")
           + ligada
           + QStringLiteral("/*@end*/"
                            ") X\n"
                            " GROUP BY X.REG, X.COD_PART, X.COD_PART2\n"
                            " ORDER BY X.COD_PART, X.COD_PART2");
}

QString fonte1600()
{
    return QStringLiteral("SELECT '1600' AS REG, CAST(T.ID_ENTIDADE_OPERADORA AS text) AS COD_PART,\n"
                          "       %1 AS TOT_CREDITO, %2 AS TOT_DEBITO\n")
               .arg(numero(QStringLiteral("sum(CASE WHEN T.TIPO = 'C' THEN R.VALOR ELSE 0 END)")),
                    numero(QStringLiteral("sum(CASE WHEN T.TIPO = 'D' THEN R.VALOR ELSE 0 END)")))
           + CuponsComCartao.arg(periodo(QStringLiteral("CU.DATA_EMISSAO")))
           + QStringLiteral(" GROUP BY T.ID_ENTIDADE_OPERADORA\n ORDER BY T.ID_ENTIDADE_OPERADORA");
}

// NF-e issued in contingency, inbound of own issue and outbound, with the end of their run.
QString contingencia(const QString& condicaoExtra)
{
    const auto lado = [&](const char* visao, const QString& data, const char* extra) {
        return QStringLiteral(
                   "SELECT DISTINCT V.CODIGO_FORMA_EMISSAO AS FORMA, btrim(V.SERIE) AS SERIE, CAST(V.DOCUMENTO AS numeric) AS NUMERO,\n"
                   "       kardo_nfe.sequencia_contingencia(CAST(:data_inicial AS timestamp), CAST(:data_final AS timestamp),\n"
                   "                                        V.DOCUMENTO, V.CODIGO_EMPRESA, V.SERIE, F.ID_PARAMETRO_CONTINGENCIA) AS FIM,\n"
                   "       PC.NUMERO_AUTORIZACAO AS NUM_AUT, V.SITUACAO_NFE\n"
                   "  FROM KARDO_FIS.%1 V\n"
                   "  JOIN KARDO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL\n"
                   "  LEFT JOIN KARDO_NFE.PARAMETRO_CONTINGENCIA PC ON PC.ID_PARAMETRO_CONTINGENCIA = F.ID_PARAMETRO_CONTINGENCIA\n"
                   " WHERE V.REGISTRO_EFD = 'C100'\n"
                   "   AND V.CODIGO_FORMA_EMISSAO IN (2, 5)\n"
                   "   AND V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                   "   AND %2%3%4\n")
            .arg(QLatin1String(visao), periodo(data), QLatin1String(extra), condicaoExtra);
    };
    return lado("V_NOTA_SAIDA_ICMS", QStringLiteral("V.DATA_EMISSAO"), "")
           + QStringLiteral("UNION\n")
           + lado("V_NOTA_ENTRADA_ICMS", QStringLiteral("greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)"),
                  "\n   AND V.EMITENTE = 0");
}

}  // namespace

void FontesBloco1(QHash<QString, QString>& c)
{
    c.insert(QStringLiteral("Q_Registro1010"),
             QStringLiteral("SELECT '1010' AS REG, CAST(:ind_exp AS text) AS IND_EXP, 'N' AS IND_CCRF, 'N' AS IND_COMB,\n"
                            "       'N' AS IND_USINA, CAST(:ind_va AS text) AS IND_VA, 'N' AS IND_EE,\n"
                            "       CAST(:ind_cart AS text) AS IND_CART, CAST(:ind_form AS text) AS IND_FORM, 'N' AS IND_AER,\n"
                            "       'N' AS IND_GIAF1, 'N' AS IND_GIAF3, 'N' AS IND_GIAF4, 'N' AS IND_REST_RESSARC_COMPL_ICMS"));
    c.insert(QStringLiteral("Q_Registro1100"), fonte1100());
    c.insert(QStringLiteral("Q_Registro1105"), fonte1105());
    c.insert(QStringLiteral("Q_Registro1110"), fonte1110());
    c.insert(QStringLiteral("Q_Registro1400"), fonte1400());
    c.insert(QStringLiteral("Q_Registro1600"), fonte1600());
    c.insert(QStringLiteral("Q_Registro1601"), fonte1601());
    c.insert(QStringLiteral("Q_Registro1700"),
             QStringLiteral("SELECT '1700' AS REG, CASE X.FORMA WHEN 2 THEN '02' ELSE '01' END AS COD_DISP, '55' AS COD_MOD,\n"
                            "       X.SERIE AS SER, ' ' AS SUB, CAST(min(X.NUMERO) AS text) AS NUM_DOC_INI,\n"
                            "       CAST(X.FIM AS text) AS NUM_DOC_FIN, coalesce(nullif(btrim(X.NUM_AUT), ''), '0') AS NUM_AUT,\n"
                            "       min(X.NUMERO) AS INICIO, X.FIM\n"
                            "  FROM (\n")
                 + contingencia(QString())
                 + QStringLiteral(") X\n"
                                  " GROUP BY X.FORMA, X.SERIE, X.FIM, X.NUM_AUT\n"
                                  " ORDER BY X.SERIE, 9"));
    // Within the 1700 range of its series: cancelled or denied contingency notes, one line
    // each, and the NF-e and CT-e number voids created in the period.
    c.insert(QStringLiteral("Q_Registro1710"),
             QStringLiteral("SELECT '1710' AS REG, CAST(min(X.INI) AS text) AS NUM_DOC_INI, CAST(X.FIM AS text) AS NUM_DOC_FIN\n"
                            "  FROM (SELECT C.NUMERO AS INI, C.NUMERO AS FIM FROM (\n")
                 + contingencia(QStringLiteral("\n   AND V.SITUACAO_NFE IN ('C', 'G')"))
                 + QStringLiteral(
                     "       ) C\n"
                     "        UNION ALL\n"
                     "        SELECT N.NUMERO_INICIAL, N.NUMERO_FINAL FROM KARDO_MAT.INUTILIZACAO_NFE N\n"
                     "         WHERE N.CODIGO_EMPRESA IN (/*@empresas*/) AND btrim(N.SERIE) = CAST(:serie AS text)\n"
                     "           AND ") + periodo(QStringLiteral("N.DATA_CRIACAO")) + QStringLiteral("\n"
                     "        UNION ALL\n"
                     "        SELECT N.NUMERO_INICIAL, N.NUMERO_FINAL FROM KARDO_FIS.CTE_INUTILIZACAO N\n"
                     "         WHERE N.CODIGO_EMPRESA IN (/*@empresas*/) AND btrim(N.SERIE) = CAST(:serie AS text)\n"
                     "           AND ") + periodo(QStringLiteral("N.DATA_CRIACAO")) + QStringLiteral(") X\n"
                     " WHERE X.INI >= CAST(:inicio AS numeric)\n"
                     "   AND X.FIM <= CAST(:fim AS numeric)\n"
                     " GROUP BY X.FIM\n"
                     " ORDER BY 2, 3"));
}

void RegistrosBloco1(Perfil& p)
{
    const auto no = [](const char* registro, QList<No> filhos = {}, QList<Vinculo> vinculos = {}) {
        No n;
        n.registro = QLatin1String(registro);
        n.fonte = QStringLiteral("Q_Registro") + n.registro;
        n.filhos = std::move(filhos);
        n.vinculos = std::move(vinculos);
        return n;
    };
    const auto doPai = [](const char* parametro, const char* coluna) {
        return Vinculo{QLatin1String(parametro), Vinculo::Origem::Pai, QLatin1String(coluna)};
    };
    No r1010 = no("1010");
    r1010.gancho = QStringLiteral("registro1010");
    // 1110 only under the items of an indirect export.
    No r1110 = no("1110", {},
                  {doPai("codigo_produto", "COD_ITEM"), doPai("id_container", "ID_CONTAINER"),
                   doPai("id_apuracao_icms", "ID_APURACAO_ICMS")});
    No r1100 = no("1100", {no("1105", {r1110}, {doPai("id_invoice", "ID_INVOICE")})});
    No r1400 = no("1400", {}, {Vinculo{QStringLiteral("gera_bloco_1400"), Vinculo::Origem::Registro0000,
                                          QStringLiteral("GERA_BLOCO_1400")}});
    No r1700 = no("1700", {no("1710", {}, {doPai("serie", "SER"), doPai("inicio", "INICIO"), doPai("fim", "FIM")})});
    Bloco* b = p.bloco(QChar('1'));
    // The card sales: 1600 in the earlier layouts, 1601 (with intermediaries) after.
    const No r1600 = no("1600"), r1601 = no("1601");
    b->registros = {r1010, r1100, r1400, r1600, r1601, r1700};
    // Block 0 declares the trading companies of 1110, the card operators, intermediaries and
    // bank agencies of 1601 (1600), the items of 1105, whose notes may lie outside the period, and
    // the items 1400 names for want of a DIPAM code.
    p.coleta << ParaColeta(r1100, {{QStringLiteral("1105"), {Coleta{QStringLiteral("COD_ITEM"), Chave::Produtos, true}}},
                                   {QStringLiteral("1110"), {Coleta{QStringLiteral("COD_PART"), Chave::Participantes}}}})
             << ParaColeta(r1600, {{r1600.registro, {Coleta{QStringLiteral("COD_PART"), Chave::Participantes}}}})
             << ParaColeta(r1601, {{r1601.registro,
                                    {Coleta{QStringLiteral("COD_PART"), Chave::Participantes}, Coleta{QStringLiteral("COD_PART2"), Chave::Participantes}}}})
             << ParaColeta(r1400, {{r1400.registro,
                                    {Coleta{QStringLiteral("ITEM_PRODUTO"), Chave::Produtos, true},
                                     Coleta{QStringLiteral("ITEM_MATERIAL"), Chave::Materiais, true, QStringLiteral("CODIGO_MATERIAL")}}}});
}

void GanchosBloco1(GeracaoEFD& g)
{
    // 1010 always has its row: the block always has data.
    g.movimentos.insert(QStringLiteral("movimento_1"), [](GeracaoEFD&) { return 1; });
    // The indicators of 1010 say which of the block's sources have rows.
    g.ganchos.insert(QStringLiteral("registro1010"), [](GeracaoEFD& run, const No& no, db::Query*) {
        const Bloco* bloco = run.perfil().bloco(QChar('1'));
        const auto tem = [&](const char* registro) {
            for (const No& n : bloco->registros)
                if (n.registro == QLatin1String(registro)) return !run.abre(n).isEmpty();
            return false;
        };
        const auto sn = [](bool sim) { return sim ? QStringLiteral("S") : QStringLiteral("N"); };
        const QString exp = sn(tem("1100")), va = sn(tem("1400")), cart = sn(tem("1601") || tem("1600")),
                      form = sn(tem("1700"));
        db::Query& q = run.fonte(no.fonte);
        q.close();
        q.paramByName(QStringLiteral("ind_exp")).setAsString(exp);
        q.paramByName(QStringLiteral("ind_va")).setAsString(va);
        q.paramByName(QStringLiteral("ind_cart")).setAsString(cart);
        q.paramByName(QStringLiteral("ind_form")).setAsString(form);
        q.open();
        run.escreveLinha(no.registro, q, no.campos);
    });
    g.condicoes.insert(QStringLiteral("exportacao_indireta"), [](GeracaoEFD& run) {
        return run.fonte(QStringLiteral("Q_Registro1100")).fieldByName(QStringLiteral("NAT_EXP")).asString()
               == QLatin1String("1");
    });
}

}  // namespace kardo::efd
