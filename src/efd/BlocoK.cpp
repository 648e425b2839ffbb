// Block K: the production and stock control of the period.
#include "efd/EfdBlocos.h"
#include "efd/EfdSql.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "platform/db/query.h"

#include <algorithm>

namespace kardo::efd {

using namespace sql;

namespace {

const QString TemBlocoK = QStringLiteral("tem_bloco_k");
// The production registers: block K with data in its complete layout.
const QString ProducaoK = QStringLiteral("producao_k");

// A day within the range a K230 row binds for its consumption.
QString naFaixa(const QString& coluna)
{
    return QStringLiteral("%1 >= CAST(:data_inicio AS date) AND %1 < CAST(:data_fim AS date) + 1").arg(coluna);
}

db::Query& abre(GeracaoEFD& g, const QString& id)
{
    db::Query& q = g.fonte(id);
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    return q;
}

void FontesProducaoK(QHash<QString, QString>& c);

}  // namespace

void FontesBlocoK(QHash<QString, QString>& c)
{
    c.insert(QStringLiteral("Q_RegistroK010"), QStringLiteral(
        "SELECT 'K010' AS REG,\n"
        "       CASE coalesce(A.BLOCO_K_COMPLETO, 0) WHEN 0 THEN '1' WHEN 2 THEN '0' ELSE '2' END AS IND_TP_LEIAUTE\n"
        "  FROM KARDO_FIS.APURACAO_ICMS A\n"
        " WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)"));

    c.insert(QStringLiteral("Q_RegistroK100"), QStringLiteral("SELECT 'K100' AS REG, ")
                                                   + data(QStringLiteral("CAST(:data_inicial AS date)"))
                                                   + QStringLiteral(" AS DT_INI, ")
                                                   + data(QStringLiteral("CAST(:data_final AS date)"))
                                                   + QStringLiteral(" AS DT_FIN"));

    // The stock balance at the period end per item, indicator and participant; a product
    // without the principal flag counts as principal (layout 015: every product of the material).
    c.insert(QStringLiteral("Q_RegistroK200"), QStringLiteral(
        "SELECT 'K200' AS REG, ") + data(QStringLiteral("CAST(:data_final AS date)")) + QStringLiteral(" AS DT_EST, X.COD_ITEM,\n"
        "       ") + decimal(QStringLiteral("sum(X.QTD)"), 3) + QStringLiteral(" AS QTD, X.IND_EST,\n"
        "       CASE WHEN X.IND_EST = '0' THEN ' ' ELSE X.COD_PART END AS COD_PART,\n"
        "       X.CODIGO_MATERIAL, X.UNIDADE, X.TIPO_MATERIAL,\n"
        "       CASE WHEN left(X.COD_ITEM, 1) = 'M' THEN X.CODIGO_MATERIAL ELSE 0 END AS ITEM_MATERIAL\n"
        "  FROM (\n"
        "SELECT substr(CASE WHEN M.TIPO_MATERIAL = 'P' AND PR.CODIGO_PRODUTO IS NOT NULL THEN CAST(PR.CODIGO_PRODUTO AS text)\n"
        "                   ELSE 'M' || M.CODIGO_MATERIAL END, 1, 60) AS COD_ITEM,\n"
        "       CAST(coalesce(A.TERCEIROS, 0) AS text) AS IND_EST,\n"
        "       coalesce(CAST(A.ID_ENTIDADE_RELACIONADA AS text), ' ') AS COD_PART,\n"
        "       M.CODIGO_MATERIAL, M.CODIGO_UNIDADE_MEDIDA AS UNIDADE, M.TIPO_MATERIAL,\n"
        "       KARDO_MAT.SALDO_ESTOQUE_ATUAL(A.CODIGO_EMPRESA, A.CODIGO_ALMOXARIFADO, M.CODIGO_MATERIAL,\n"
        "                                     CAST(:data_final AS timestamp)) AS QTD\n"
        "  FROM KARDO_MAT.ESTOQUE E\n"
        "  JOIN KARDO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
        "  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL\n"
        "  JOIN KARDO_FIS.TIPO_ITEM_EFD T ON T.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD\n"
        "  LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND M.TIPO_MATERIAL = 'P'\n"
        "/*@in 016-017*/                              AND coalesce(PR.PRINCIPAL, 1) = 1\n/*@end*/"
        " WHERE A.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "   AND T.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '06', '10')\n"
        ") X\n"
        " GROUP BY X.COD_ITEM, X.IND_EST, X.COD_PART, X.CODIGO_MATERIAL, X.UNIDADE, X.TIPO_MATERIAL\n"
        "HAVING sum(X.QTD) > 0\n"
        " ORDER BY X.COD_ITEM COLLATE \"C\", X.IND_EST"));
    FontesProducaoK(c);
}

namespace {

QString q(const char* texto) { return QString::fromUtf8(texto); }

// The joint-production flag of the order O: 1 joint, 0 (empty) every other register.
QString conjunta(bool sim)
{
    return sim ? q("coalesce(O.PRODUCAO_CONJUNTA, 0) = 1") : q("coalesce(O.PRODUCAO_CONJUNTA, 0) = 0");
}

// A product's quantity: the weight for products sold by the kilo, else the count.
QString quantidade(const QString& produto, const QString& peso, const QString& contagem)
{
    return QStringLiteral("CASE WHEN %1.CODIGO_UNIDADE_MEDIDA = 'KG' THEN %2 ELSE %3 END").arg(produto, peso, contagem);
}

// The lot is a leftover of production, weighed back into deboning.
QString loteSobra(const QString& lote)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM KARDO_PCP.LOTE_ENTRADA LS\n"
                          "                 JOIN KARDO_PCP.PARAMETRO_LOTE PS ON PS.ID_PARAMETRO_LOTE = LS.ID_PARAMETRO_LOTE\n"
                          "                WHERE LS.ID_LOTE_ENTRADA = %1 AND PS.ORIGEM = 'P' AND PS.RENDIMENTO = 1\n"
                          "                  AND PS.SOBRA_PRODUCAO = 1)")
        .arg(lote);
}

// The EFD item types block K moves (K200 also "06").
QString tipoItemK(const QString& material)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM KARDO_FIS.TIPO_ITEM_EFD TK WHERE TK.ID_TIPO_ITEM_EFD = %1.ID_TIPO_ITEM_EFD\n"
                          "                   AND TK.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '10'))")
        .arg(material);
}

// The K291 items block 0 recorded.
QString itensK291(const QString& produto)
{
    return QStringLiteral("CAST(%1 AS text) IN (SELECT C.CARACTER FROM KARDO.CLAUSULA_IN C WHERE C.CHAVE = /*@chave itens_k291*/)").arg(produto);
}

// Internal transformations of the period, from five kinds of movement, each summed per origin
// item, destination item and day: composed entry items of inbound invoices (015: by the
// issue date), raw-material adjustments of slaughter price lots, lots shipped for a sales
// order item entered as another product, reclassification orders and closed product
// transformations. Only the export company's movements.
QString K220()
{
    const QString produtoTipado = q("EXISTS (SELECT 1 FROM KARDO_VEN.PRODUTO PT JOIN KARDO_MAT.MATERIAL MT\n"
                                    "                   ON MT.CODIGO_MATERIAL = PT.CODIGO_MATERIAL\n"
                                    "                WHERE PT.CODIGO_PRODUTO = %1 AND ") + tipoItemK(q("MT")) + q(")");
    const auto produtos = [&](const QString& ori, const QString& dest) {
        return q("   AND ") + produtoTipado.arg(ori) + q("\n   AND ") + produtoTipado.arg(dest) + q("\n");
    };
    return q("WITH T AS (\n"
             "SELECT CAST(/*@in 016-017*/NE.DATA_SAIDA_ENTRADA/*@end*//*@in 015-015*/NE.DATA_EMISSAO/*@end*/ AS date) AS DATA,\n"
             "       CAST(IE.CODIGO_PRODUTO AS text) AS ORI, CAST(IC.CODIGO_PRODUTO AS text) AS DEST,\n"
             "       0 AS MATERIAL_ORI, 0 AS MATERIAL_DEST, IC.QUANTIDADE AS QTD\n"
             "  FROM KARDO_MAT.ITEM_ENTRADA_COMPOSTO IC\n"
             "  JOIN KARDO_MAT.ITEM_ENTRADA IE ON IE.ID_ITEM_NOTA = IC.ID_ITEM_NOTA\n"
             "  JOIN KARDO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA\n"
             " WHERE ") + periodo(q("/*@in 016-017*/NE.DATA_SAIDA_ENTRADA/*@end*//*@in 015-015*/NE.DATA_EMISSAO/*@end*/")) + q("\n"
             "   AND NE.CODIGO_EMPRESA IN (/*@empresas*/)\n")
        + produtos(q("IE.CODIGO_PRODUTO"), q("IC.CODIGO_PRODUTO")) + q(
             "UNION ALL\n"
             "SELECT CAST(EN.DATA_SALDO AS date), 'M' || SA.CODIGO_MATERIAL, 'M' || EN.CODIGO_MATERIAL,\n"
             "       SA.CODIGO_MATERIAL, EN.CODIGO_MATERIAL, EN.QUANTIDADE\n"
             "  FROM KARDO_MAT.CONTA_CORRENTE_ESTOQUE EN\n"
             "  JOIN KARDO_MAT.CONTA_CORRENTE_ESTOQUE SA ON SA.ID_AJUSTE = EN.ID_AJUSTE AND SA.TIPO = 'S'\n"
             "                                        AND SA.ID_LOTE_ABATE = EN.ID_LOTE_ABATE\n"
             "  JOIN KARDO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = EN.CODIGO_ALMOXARIFADO\n"
             "  JOIN KARDO_MAT.MATERIAL ME ON ME.CODIGO_MATERIAL = EN.CODIGO_MATERIAL\n"
             "  JOIN KARDO_MAT.MATERIAL MS ON MS.CODIGO_MATERIAL = SA.CODIGO_MATERIAL\n"
             " WHERE EN.TIPO = 'E' AND EN.ID_AJUSTE IS NOT NULL AND EN.ID_LOTE_ABATE IS NOT NULL\n"
             "   AND ") + periodo(q("EN.DATA_SALDO")) + q("\n"
             "   AND A.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             "   AND ") + tipoItemK(q("ME")) + q("\n"
             "   AND ") + tipoItemK(q("MS")) + q("\n"
             "UNION ALL\n"
             "SELECT CAST(CC.DATA_SALDO AS date), CAST(L.CODIGO_PRODUTO AS text), CAST(CC.CODIGO_PRODUTO AS text), 0, 0, L.PESO\n"
             "  FROM KARDO_VEN.ITEM_PEDIDO_LOTE IL\n"
             "  JOIN KARDO_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = IL.ID_LOTE_ENTRADA\n"
             "  JOIN KARDO_VEN.CONTA_CORRENTE_PRODUTO CC ON CC.ID_ITEM_PEDIDO = IL.ID_ITEM_PEDIDO\n"
             " WHERE ") + periodo(q("CC.DATA_SALDO")) + q("\n"
             "   AND CC.CODIGO_EMPRESA IN (/*@empresas*/)\n")
        + produtos(q("L.CODIGO_PRODUTO"), q("CC.CODIGO_PRODUTO")) + q(
             "UNION ALL\n"
             "SELECT CAST(O.DATA_PROGRAMACAO AS date), CAST(O.CODIGO_PRODUTO AS text), CAST(L.CODIGO_PRODUTO AS text), 0, 0, L.PESO\n"
             "  FROM KARDO_PCP.TABELA_PCP O\n"
             "  JOIN KARDO_PCP.LOTE_ENTRADA L ON L.ID_TABELA_PCP = O.ID_TABELA_PCP\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO\n"
             " WHERE O.OPERACAO = 'C'\n"
             "   AND ") + periodo(q("O.DATA_PROGRAMACAO")) + q("\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n")
        + produtos(q("O.CODIGO_PRODUTO"), q("L.CODIGO_PRODUTO")) + q(
             "UNION ALL\n"
             "SELECT CAST(TP.DATA_FECHAMENTO AS date), CAST(TP.CODIGO_PRODUTO_ORIGEM AS text),\n"
             "       CAST(TP.CODIGO_PRODUTO_DESTINO AS text), 0, 0, L.PESO\n"
             "  FROM KARDO_PCP.TRANSFORMACAO_PRODUTO TP\n"
             "  JOIN KARDO_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = TP.ID_LOTE_ENTRADA\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO\n"
             " WHERE ") + noPeriodo(q("TP.DATA_FECHAMENTO")) + q("\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n")
        + produtos(q("TP.CODIGO_PRODUTO_ORIGEM"), q("TP.CODIGO_PRODUTO_DESTINO")) + q(
             ")\n"
             "SELECT 'K220' AS REG, ") + data(q("T.DATA")) + q(" AS DT_MOV, substr(T.ORI, 1, 60) AS COD_ITEM_ORI,\n"
             "       substr(T.DEST, 1, 60) AS COD_ITEM_DEST, ") + decimal(q("sum(T.QTD)"), 3) + q(" AS QTD_ORI, ")
        + decimal(q("sum(T.QTD)"), 3) + q(" AS QTD_DEST,\n"
             "       T.MATERIAL_ORI, T.MATERIAL_DEST\n"
             "  FROM T\n"
             " WHERE T.ORI <> T.DEST\n"
             " GROUP BY T.DATA, T.ORI, T.DEST, T.MATERIAL_ORI, T.MATERIAL_DEST\n"
             " ORDER BY T.DATA, T.ORI COLLATE \"C\", T.DEST COLLATE \"C\"");
}

enum class Producao { Propria, Reprocessamento, Conjunta };

// The production of the period from its three sources, one row per lot, account entry or
// carcass (P: order, product, quantity, cost order, programming day, closing), the leftover per
// product and programming day (S), and the rows grouped by TIPO_DOC_BLOCO_K on their start (as
// the register moves it) with their end (G) and net of the leftover per programming day (N).
QString producaoAgrupada(Producao tipo, const QString& inicio, const QString& fim)
{
    const bool conj = tipo == Producao::Conjunta;
    const QString especie = tipo == Producao::Reprocessamento ? q("REP") : q("PRD");
    const QString operacao = tipo == Producao::Reprocessamento ? q("R") : q("P");
    const QString porOrdem = tipo == Producao::Reprocessamento ? q("G.ID_TABELA_PCP") : q("CAST(0 AS integer)");
    return q("P AS (\n"
             "SELECT O.ID_TABELA_PCP, L.CODIGO_PRODUTO, ") + quantidade(q("PR"), q("L.PESO"), q("L.QUANTIDADE")) + q(" AS QTD,\n"
             "       coalesce(F.ORDEM_CUSTO, 1) AS ORDEM_CUSTO, CAST(O.DATA_PROGRAMACAO AS date) AS PROGRAMACAO,\n"
             "       O.DATA_FECHAMENTO AS FECHAMENTO\n"
             "  FROM KARDO_PCP.LOTE_ENTRADA L\n"
             "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = L.ID_TABELA_PCP\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO\n"
             "  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = L.CODIGO_PRODUTO\n"
             "  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL\n"
             "  LEFT JOIN KARDO_MAT.FAMILIA_MATERIAL F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
             " WHERE L.ESPECIE_MOVIMENTO = '") + especie + q("'\n"
             "   AND ") + periodo(q("L.DATA_PRODUCAO")) + q("\n"
             "   AND coalesce(O.OPERACAO, ' ') <> 'C'\n"
             "   AND coalesce(PR.MOVIMENTACAO_PRODUCAO, ' ') <> 'M'\n"
             "   AND ") + conjunta(conj) + q("\n"
             "   AND coalesce(LP.TIPO_PROCESSO, ' ') <> 'B'\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             "UNION ALL\n"
             "SELECT O.ID_TABELA_PCP, C.CODIGO_PRODUTO, ") + quantidade(q("PR"), q("C.QUANTIDADE"), q("C.QUANTIDADE2")) + q(",\n"
             "       coalesce(F.ORDEM_CUSTO, 1), CAST(O.DATA_PROGRAMACAO AS date), O.DATA_FECHAMENTO\n"
             "  FROM KARDO_VEN.CONTA_CORRENTE_PRODUTO C\n"
             "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = C.ID_TABELA_PCP\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO\n"
             "  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = C.CODIGO_PRODUTO\n"
             "  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL\n"
             "  LEFT JOIN KARDO_MAT.FAMILIA_MATERIAL F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
             " WHERE O.OPERACAO = '") + operacao + q("'\n"
             "   AND PR.MOVIMENTACAO_PRODUCAO = 'M'\n"
             "   AND ") + periodo(q("C.DATA_SALDO")) + q("\n"
             "   AND ") + conjunta(conj) + q("\n"
             "   AND coalesce(LP.TIPO_PROCESSO, ' ') <> 'B'\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             "UNION ALL\n"
             "SELECT O.ID_TABELA_PCP, E.CODIGO_PRODUTO, ") + quantidade(q("PR"), q("CP.PESO1 + CP.PESO2"), q("1")) + q(",\n"
             "       coalesce(F.ORDEM_CUSTO, 1), CAST(O.DATA_PROGRAMACAO AS date), O.DATA_FECHAMENTO\n"
             "  FROM KARDO_PEC.CARCACA_PESAGEM CP\n"
             "  JOIN KARDO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = CP.ID_LOTE_ABATE\n"
             "  JOIN KARDO_PEC.ESPECIE E ON E.CODIGO_ESPECIE = LA.CODIGO_ESPECIE\n"
             "  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = E.CODIGO_PRODUTO\n"
             "  LEFT JOIN KARDO_VEN.GRUPO_PRODUTO GP ON GP.CODIGO_GRUPO = PR.CODIGO_GRUPO\n"
             "  LEFT JOIN KARDO_MAT.FAMILIA_MATERIAL F ON F.CODIGO_FAMILIA = GP.CODIGO_FAMILIA\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = LA.ID_LINHA_PRODUCAO\n"
             "  JOIN LATERAL (SELECT O.* FROM KARDO_PCP.TABELA_PCP O\n"
             "                 WHERE O.OPERACAO = '") + operacao + q("' AND O.ORIGEM = 'M'\n"
             "                   AND O.ID_LINHA_PRODUCAO = LA.ID_LINHA_PRODUCAO\n"
             "                   AND CAST(O.DATA_PROGRAMACAO AS date) = CAST(LA.DATA_ABATE AS date)\n"
             "                 ORDER BY O.DATA_PROGRAMACAO, O.ID_TABELA_PCP LIMIT 1) O ON true\n"
             " WHERE LA.DATA_FECHAMENTO IS NOT NULL AND LA.USUARIO_FECHAMENTO IS NOT NULL\n"
             "   AND ") + periodo(q("LA.DATA_ABATE")) + q("\n"
             "   AND ") + conjunta(conj) + q("\n"
             "   AND coalesce(LP.TIPO_PROCESSO, ' ') <> 'B'\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             "),\n"
             "S AS (\n"
             "SELECT L.CODIGO_PRODUTO, CAST(O.DATA_PROGRAMACAO AS date) AS PROGRAMACAO,\n"
             "       sum(") + quantidade(q("PR"), q("L.PESO"), q("L.QUANTIDADE")) + q(") AS SOBRA\n"
             "  FROM KARDO_PCP.LOTE_ENTRADA L\n"
             "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = L.ID_TABELA_PCP\n"
             "  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = L.CODIGO_PRODUTO\n"
             "  LEFT JOIN KARDO_VEN.GRUPO_PRODUTO GP ON GP.CODIGO_GRUPO = PR.CODIGO_GRUPO\n"
             " WHERE ") + loteSobra(q("L.ID_LOTE_ENTRADA")) + q("\n"
             "   AND coalesce(GP.APURACAO_RENDIMENTO, 'P') = 'P'\n"
             "   AND ") + (tipo == Producao::Reprocessamento ? q("O.OPERACAO = 'R'") : q("coalesce(O.OPERACAO, ' ') <> 'R'")) + q("\n"
             "   AND EXISTS (SELECT 1 FROM KARDO_PEC.PESAGEM_DESOSSA PD\n"
             "                 JOIN KARDO_PCP.TABELA_PCP OD ON OD.ID_TABELA_PCP = PD.ID_TABELA_PCP\n"
             "                WHERE PD.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA\n"
             "                  AND ") + periodo(q("OD.DATA_PROGRAMACAO")) + q(")\n"
             " GROUP BY L.CODIGO_PRODUTO, CAST(O.DATA_PROGRAMACAO AS date)\n"
             "),\n"
             "G AS (\n"
             "SELECT P.*, X.INICIO, X.FIM,\n"
             "       CASE CAST(:tipo_agrupamento AS integer) WHEN 0 THEN to_char(X.INICIO, 'YYYYMM')\n"
             "            WHEN 1 THEN to_char(X.INICIO, 'YYYYMMDD') ELSE CAST(P.ID_TABELA_PCP AS text) END AS AGRUPAMENTO\n"
             "  FROM P\n"
             " CROSS JOIN LATERAL (SELECT ") + inicio + q(" AS INICIO, ") + fim + q(" AS FIM) X\n"
             "),\n"
             "N AS (\n"
             "SELECT G.CODIGO_PRODUTO, G.ORDEM_CUSTO, G.AGRUPAMENTO, ") + porOrdem + q(" AS ID_TABELA_PCP,\n"
             "       CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN G.INICIO END AS INICIO_GRUPO,\n"
             "       CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN G.FIM END AS FIM_GRUPO,\n"
             "       min(G.INICIO) AS INICIO, max(G.FIM) AS FIM, sum(G.QTD) AS QTD,\n"
             "       sum(G.QTD) - coalesce(max(S.SOBRA), 0) AS LIQUIDO\n"
             "  FROM G\n"
             "  LEFT JOIN S ON S.CODIGO_PRODUTO = G.CODIGO_PRODUTO AND S.PROGRAMACAO = G.PROGRAMACAO\n"
             " GROUP BY G.CODIGO_PRODUTO, G.ORDEM_CUSTO, G.AGRUPAMENTO, ") + porOrdem + q(",\n"
             "          CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN G.INICIO END,\n"
             "          CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN G.FIM END, G.PROGRAMACAO\n"
             ")\n");
}

// An end after the period is empty; one before it, the period start (K230).
const char* const FimK230 =
    "CASE WHEN P.FECHAMENTO IS NULL OR P.FECHAMENTO >= CAST(:data_final AS date) + 1 THEN NULL\n"
    "            WHEN P.FECHAMENTO < CAST(:data_inicial AS date) THEN CAST(:data_inicial AS date)\n"
    "            ELSE CAST(P.FECHAMENTO AS date) END";
// An end after the period is empty (K260, K290).
const char* const FimAberto =
    "CASE WHEN P.FECHAMENTO IS NULL OR P.FECHAMENTO >= CAST(:data_final AS date) + 1 THEN NULL\n"
    "            ELSE CAST(P.FECHAMENTO AS date) END";

enum class Consumo { Producao, Reprocessamento, Conjunta };

// The consumption sources of a produced item (X: DATA, COD_ITEM, ITEM_MATERIAL, QTD). The K235
// and K265 ones are bound to the produced product; the K292 ones to the K291 items.
QString desossa(Consumo c)
{
    const bool conj = c == Consumo::Conjunta;
    QString filtro;
    if (c == Consumo::Producao)
        filtro = q("   AND P.CODIGO_PRODUTO <> CAST(:codigo_produto AS integer)\n");
    else if (c == Consumo::Reprocessamento)
        filtro = q("   AND O.ID_TABELA_PCP = CAST(:id_tabela_pcp AS integer) AND O.OPERACAO = 'R'\n");
    else
        filtro = q("   AND ") + itensK291(q("O.CODIGO_PRODUTO")) + q("\n");
    const QString grupo = conj ? QString()
                               : q("  JOIN KARDO_VEN.PRODUTO I ON I.CODIGO_PRODUTO = P.CODIGO_PRODUTO\n"
                                   "  JOIN KARDO_VEN.PRODUTO F ON F.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)\n"
                                   "  JOIN KARDO_PCP.GRUPO_MATERIA_PRIMA GM ON GM.CODIGO_GRUPO = F.CODIGO_GRUPO\n"
                                   "                                       AND GM.CODIGO_GRUPO_MATERIA_PRIMA = I.CODIGO_GRUPO\n");
    // K235 and K265 share the produced quantity out by the inputs' weights; K292 sums them.
    const QString qtd = c == Consumo::Conjunta
                            ? q("round(D.PESO, 6)")
                            : q("round(CAST(:peso_produzido AS numeric) * D.PESO / nullif(sum(D.PESO) OVER (), 0), 6)");
    return q("WITH D AS (\n"
             "SELECT P.CODIGO_PRODUTO, max(CAST(P.DATA_PESAGEM AS date)) AS DATA, sum(P.PESO) AS PESO\n"
             "  FROM KARDO_PEC.PESAGEM_DESOSSA P\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = P.ID_LINHA_PRODUCAO\n"
             "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = P.ID_TABELA_PCP\n")
        + grupo + q(" WHERE ") + naFaixa(q("P.DATA_PESAGEM")) + q("\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             "   AND ") + conjunta(conj) + q("\n"
             "   AND NOT ") + loteSobra(q("P.ID_LOTE_ENTRADA")) + q("\n") + filtro + q(
             " GROUP BY P.CODIGO_PRODUTO\n"
             "),\n"
             "X AS (\n"
             "SELECT D.DATA, CAST(D.CODIGO_PRODUTO AS text) AS COD_ITEM, 0 AS ITEM_MATERIAL, ") + qtd + q(" AS QTD\n"
             "  FROM D\n"
             ")\n");
}

// The carcass quarters of the lots of the produced item, per species product. The company
// scope comes from the lot's order's line.
QString tendal(Consumo c)
{
    QString filtro;
    if (c == Consumo::Conjunta)
        filtro = q("   AND ") + itensK291(q("L.CODIGO_PRODUTO")) + q("\n");
    else
        filtro = q("   AND L.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)\n");
    if (c == Consumo::Reprocessamento) filtro += q("   AND L.ID_TABELA_PCP = CAST(:id_tabela_pcp AS integer)\n");
    return q("WITH Q AS (\n"
             "SELECT DISTINCT E.CODIGO_PRODUTO, L.ID_LOTE_ENTRADA, L.PESO, CAST(L.DATA_PRODUCAO AS date) AS DATA\n"
             "  FROM KARDO_PCP.QUARTEIO QU\n"
             "  JOIN KARDO_PEC.CARCACA_PESAGEM CP ON CP.ID_CARCACA_PESAGEM = QU.ID_CARCACA_PESAGEM\n"
             "  JOIN KARDO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = CP.ID_LOTE_ABATE\n"
             "  JOIN KARDO_PEC.ESPECIE E ON E.CODIGO_ESPECIE = LA.CODIGO_ESPECIE\n"
             "  JOIN KARDO_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = QU.ID_LOTE_ENTRADA\n"
             "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = L.ID_TABELA_PCP\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO\n"
             " WHERE ") + naFaixa(q("L.DATA_PRODUCAO")) + q("\n"
             "   AND ") + conjunta(c == Consumo::Conjunta) + q("\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n") + filtro + q(
             "),\n"
             "X AS (\n"
             "SELECT max(Q.DATA) AS DATA, CAST(Q.CODIGO_PRODUTO AS text) AS COD_ITEM, 0 AS ITEM_MATERIAL, sum(Q.PESO) AS QTD\n"
             "  FROM Q\n"
             " GROUP BY Q.CODIGO_PRODUTO\n"
             ")\n");
}

// Offal by head: the heads slaughtered on the lines of the produced product's group, per
// species product, times the share of the produced quantity in the weight the group produced
// (lots and product weighings of slaughter yield, manual production entries, carcasses). A
// group that produced no weight consumes nothing.
QString miudos(Consumo c)
{
    const bool conj = c == Consumo::Conjunta;
    return q("WITH F AS (\n"
             "SELECT PR.CODIGO_GRUPO FROM KARDO_VEN.PRODUTO PR WHERE PR.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)\n"
             "),\n"
             "C AS (\n"
             "SELECT E.CODIGO_PRODUTO, count(*) AS CABECAS, max(CAST(LA.DATA_ABATE AS date)) AS DATA\n"
             "  FROM KARDO_PEC.CARCACA_PESAGEM CP\n"
             "  JOIN KARDO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = CP.ID_LOTE_ABATE\n"
             "  JOIN KARDO_PEC.ESPECIE E ON E.CODIGO_ESPECIE = LA.CODIGO_ESPECIE\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = LA.ID_LINHA_PRODUCAO\n"
             "  JOIN F ON F.CODIGO_GRUPO = LP.CODIGO_GRUPO\n"
             " WHERE ") + naFaixa(q("LA.DATA_ABATE")) + q("\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             " GROUP BY E.CODIGO_PRODUTO\n"
             "),\n"
             "W AS (\n"
             "SELECT sum(W.PESO) AS PESO FROM (\n"
             "SELECT L.PESO\n"
             "  FROM KARDO_PCP.LOTE_ENTRADA L\n"
             "  JOIN KARDO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = L.ID_PARAMETRO_LOTE\n"
             "  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = L.CODIGO_PRODUTO\n"
             "  JOIN F ON F.CODIGO_GRUPO = PR.CODIGO_GRUPO\n"
             "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = L.ID_TABELA_PCP\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO\n"
             " WHERE L.ESPECIE_MOVIMENTO = 'PRD' AND PL.ORIGEM = 'M' AND PL.RENDIMENTO = 1\n"
             "   AND (L.DATA_CANCELAMENTO IS NULL OR L.DATA_CANCELAMENTO >= L.DATA_PRODUCAO)\n"
             "   AND ") + naFaixa(q("L.DATA_PRODUCAO")) + q("\n"
             "   AND ") + conjunta(conj) + q("\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             "UNION ALL\n"
             "SELECT PP.PESO\n"
             "  FROM KARDO_PCP.PESAGEM_PRODUTO PP\n"
             "  JOIN KARDO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = PP.ID_PARAMETRO_LOTE\n"
             "  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = PP.CODIGO_PRODUTO\n"
             "  JOIN F ON F.CODIGO_GRUPO = PR.CODIGO_GRUPO\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = PP.ID_LINHA_PRODUCAO\n"
             " WHERE PL.RENDIMENTO = 1 AND PL.ORIGEM = 'M'\n"
             "   AND ") + naFaixa(q("PP.DATA_PESAGEM")) + q("\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             "UNION ALL\n"
             "SELECT CC.QUANTIDADE\n"
             "  FROM KARDO_VEN.CONTA_CORRENTE_PRODUTO CC\n"
             "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = CC.ID_TABELA_PCP\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO\n"
             "  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = CC.CODIGO_PRODUTO\n"
             "  JOIN F ON F.CODIGO_GRUPO = PR.CODIGO_GRUPO\n"
             " WHERE O.ORIGEM = 'M'\n"
             "   AND ") + naFaixa(q("CC.DATA_SALDO")) + q("\n"
             "   AND ") + conjunta(conj) + q("\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             "UNION ALL\n"
             "SELECT CP.PESO1 + CP.PESO2\n"
             "  FROM KARDO_PEC.CARCACA_PESAGEM CP\n"
             "  JOIN KARDO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = CP.ID_LOTE_ABATE\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = LA.ID_LINHA_PRODUCAO\n"
             "  JOIN F ON F.CODIGO_GRUPO = LP.CODIGO_GRUPO\n"
             " WHERE ") + naFaixa(q("LA.DATA_ABATE")) + q("\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             ") W\n"
             "),\n"
             "X AS (\n"
             "SELECT C.DATA, CAST(C.CODIGO_PRODUTO AS text) AS COD_ITEM, 0 AS ITEM_MATERIAL,\n"
             "       round(C.CABECAS * CAST(:peso_produzido AS numeric) / W.PESO, 6) AS QTD\n"
             "  FROM C CROSS JOIN W\n"
             " WHERE W.PESO > 0\n"
             ")\n");
}

// The materials requisitioned for the produced item's orders, served from the company's
// storage locations; K292 those of the joint orders closed in the range.
QString insumos(Consumo c)
{
    QString filtro;
    if (c == Consumo::Producao)
        filtro = q("   AND O.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)\n"
                   "   AND ") + naFaixa(q("RQ.DATA_REQUISICAO")) + q("\n");
    else if (c == Consumo::Reprocessamento)
        filtro = q("   AND O.ID_TABELA_PCP = CAST(:id_tabela_pcp AS integer)\n"
                   "   AND ") + naFaixa(q("RQ.DATA_REQUISICAO")) + q("\n");
    else
        filtro = q("   AND ") + naFaixa(q("O.DATA_FECHAMENTO")) + q("\n");
    return q("WITH X AS (\n"
             "SELECT max(CAST(RQ.DATA_REQUISICAO AS date)) AS DATA, 'M' || IR.CODIGO_MATERIAL AS COD_ITEM,\n"
             "       IR.CODIGO_MATERIAL AS ITEM_MATERIAL, sum(IR.QUANTIDADE) AS QTD\n"
             "  FROM KARDO_MAT.REQUISICAO RQ\n"
             "  JOIN KARDO_MAT.ITEM_REQUISICAO IR ON IR.ID_REQUISICAO = RQ.ID_REQUISICAO\n"
             "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = RQ.ID_TABELA_PCP\n"
             "  JOIN KARDO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = RQ.CODIGO_ALMOXARIFADO\n"
             " WHERE ") + conjunta(c == Consumo::Conjunta) + q("\n"
             "   AND A.CODIGO_EMPRESA IN (/*@empresas*/)\n") + filtro + q(
             " GROUP BY IR.CODIGO_MATERIAL\n"
             "HAVING sum(IR.QUANTIDADE) > 0\n"
             ")\n");
}

// K235's line over a consumption source: the latest movement date, moved to the period start
// when earlier (not in 015), and the technical sheet's substitute before 017.
QString linhaK235(const QString& fonte, const QString& ordem)
{
    return fonte + q("SELECT 'K235' AS REG,\n"
                     "       ") + data(q("/*@in 016-017*/greatest(X.DATA, CAST(:data_inicial AS date))/*@end*//*@in 015-015*/X.DATA/*@end*/"))
        + q(" AS DT_SAIDA,\n"
            "       substr(X.COD_ITEM, 1, 60) AS COD_ITEM, ") + decimal(q("X.QTD"), 3) + q(" AS QTD,\n"
            "       /*@in 017-017*/' '/*@end*//*@in 015-016*/coalesce((SELECT S.CODIGO_ITEM_SUBSTITUTO FROM KARDO_PCP.FICHA_TECNICA_ITEM_SUB S\n"
            "                  WHERE S.CODIGO_PRODUTO = CAST(:codigo_produto AS integer) AND S.COD_ITEM = X.COD_ITEM), ' ')/*@end*/"
            " AS COD_INS_SUBST,\n"
            "       X.ITEM_MATERIAL\n"
            "  FROM X\n"
            " ORDER BY ") + ordem;
}

QString linhaK265(const QString& fonte)
{
    return fonte + q("SELECT 'K265' AS REG, substr(X.COD_ITEM, 1, 60) AS COD_ITEM, ") + decimal(q("X.QTD"), 3)
        + q(" AS QTD_CONS, '0' AS QTD_RET,\n"
            "       X.ITEM_MATERIAL\n"
            "  FROM X\n"
            " ORDER BY X.COD_ITEM COLLATE \"C\"");
}

QString linhaK292(const QString& fonte)
{
    return fonte + q("SELECT 'K292' AS REG, substr(X.COD_ITEM, 1, 60) AS COD_ITEM, ") + decimal(q("X.QTD"), 3)
        + q(" AS QTD,\n"
            "       X.ITEM_MATERIAL\n"
            "  FROM X\n"
            " ORDER BY X.COD_ITEM COLLATE \"C\"");
}

const char* const PorItem = "X.COD_ITEM COLLATE \"C\"";
// The DT_SAIDA text (digits only), then the item.
const char* const PorData = "2, X.COD_ITEM COLLATE \"C\"";

// Outsourced processing orders closed in the period (joint or not): products moved by the
// product account or orders of outsourced origin.
QString beneficiamento(bool conj)
{
    return q("  FROM KARDO_PCP.TABELA_PCP O\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO\n"
             "  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = O.CODIGO_PRODUTO\n"
             " WHERE LP.TIPO_PROCESSO = 'B'\n"
             "   AND ") + conjunta(conj) + q("\n"
             "   AND ") + periodo(q("O.DATA_FECHAMENTO")) + q("\n"
             "   AND (PR.MOVIMENTACAO_PRODUCAO = 'M' OR O.ORIGEM = 'B')\n"
             "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n");
}

// The items the processor returned for the outsourced orders closed on a day, per material.
QString retornos(bool conj, const QString& data, const QString& filtro)
{
    return q("  FROM KARDO_PCP.TABELA_PCP_RET_BENEFICIAMENTO R\n"
             "  JOIN KARDO_MAT.ITEM_ENTRADA IE ON IE.ID_ITEM_NOTA = R.ID_ITEM_NOTA\n"
             "  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IE.CODIGO_MATERIAL\n"
             "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = R.ID_TABELA_PCP\n"
             "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO\n"
             " WHERE R.TIPO_RETORNO = 'A'\n"
             "   AND M.APLICACAO_DIRETA = 0\n"
             "   AND ") + tipoItemK(q("M")) + q("\n"
             "   AND LP.TIPO_PROCESSO = 'B'\n"
             "   AND ") + conjunta(conj) + q("\n"
             "   AND O.DATA_FECHAMENTO >= CAST(:") + data + q(" AS date) AND O.DATA_FECHAMENTO < CAST(:") + data
        + q(" AS date) + 1\n"
            "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n") + filtro + q(
            " GROUP BY IE.CODIGO_MATERIAL\n"
            " ORDER BY ('M' || IE.CODIGO_MATERIAL) COLLATE \"C\"");
}

void FontesProducaoK(QHash<QString, QString>& c)
{
    c.insert(q("Q_RegistroK220"), K220());

    // Own production grouped into order documents by TIPO_DOC_BLOCO_K: 0 per month of the
    // start date, 1 per start day, 2 per order. The start date moves into the period (not in
    // 015); DT_FINAL, which the consumption binds, is the period end when the end is empty.
    c.insert(q("Q_RegistroK230"), q("WITH ")
        + producaoAgrupada(Producao::Propria,
                           q("/*@in 016-017*/greatest(least(P.PROGRAMACAO, CAST(:data_final AS date)), CAST(:data_inicial AS date))"
                             "/*@end*//*@in 015-015*/P.PROGRAMACAO/*@end*/"),
                           q(FimK230))
        + q("SELECT 'K230' AS REG, ") + data(q("min(N.INICIO)")) + q(" AS DT_INI_OP,\n"
            "       coalesce(") + data(q("max(N.FIM)")) + q(", ' ') AS DT_FIN_OP,\n"
            "       N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO AS COD_DOC_OP, substr(CAST(N.CODIGO_PRODUTO AS text), 1, 60) AS COD_ITEM,\n"
            "       /*@in 016-017*/") + decimal(q("sum(N.LIQUIDO)"), 3) + q("/*@end*//*@in 015-015*/sum(N.LIQUIDO)/*@end*/ AS QTD_ENC,\n"
            "       min(N.INICIO) AS DT_INICIO, coalesce(max(N.FIM), CAST(:data_final AS date)) AS DT_FINAL,\n"
            "       sum(N.LIQUIDO) AS QTDE_ENC, N.CODIGO_PRODUTO\n"
            "  FROM N\n"
            " GROUP BY N.CODIGO_PRODUTO, N.ORDEM_CUSTO, N.AGRUPAMENTO, N.INICIO_GRUPO, N.FIM_GRUPO\n"
            " ORDER BY (N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO) COLLATE \"C\", min(N.INICIO),\n"
            "          CAST(N.CODIGO_PRODUTO AS text) COLLATE \"C\""));
    c.insert(q("Q_RegistroK235_DESOSSA"), linhaK235(desossa(Consumo::Producao), q(PorItem)));
    c.insert(q("Q_RegistroK235_TENDAL"), linhaK235(tendal(Consumo::Producao), q(PorItem)));
    c.insert(q("Q_RegistroK235_MIUDOS"), linhaK235(miudos(Consumo::Producao), q(PorData)));
    c.insert(q("Q_RegistroK235_Insumos"), linhaK235(insumos(Consumo::Producao), q(PorData)));

    // Outsourced processing: what the processor made per closing day and product, and what
    // came back for it.
    c.insert(q("Q_RegistroK250"), q(
        "SELECT 'K250' AS REG, ") + data(q("CAST(O.DATA_FECHAMENTO AS date)")) + q(" AS DT_PROD,\n"
        "       substr(CAST(O.CODIGO_PRODUTO AS text), 1, 60) AS COD_ITEM, ") + decimal(q("sum(O.QUANTIDADE_PRODUZIDA)"), 3)
        + q(" AS QTD,\n"
            "       CAST(O.DATA_FECHAMENTO AS date) AS DATA_FECHAMENTO, O.CODIGO_PRODUTO\n")
        + beneficiamento(false) + q(
        " GROUP BY CAST(O.DATA_FECHAMENTO AS date), O.CODIGO_PRODUTO\n"
        " ORDER BY CAST(O.DATA_FECHAMENTO AS date), CAST(O.CODIGO_PRODUTO AS text) COLLATE \"C\""));
    c.insert(q("Q_RegistroK255"), q(
        "SELECT 'K255' AS REG, ") + data(q("CAST(:data_consumo AS date)")) + q(" AS DT_CONS,\n"
        "       'M' || IE.CODIGO_MATERIAL AS COD_ITEM, ") + decimal(q("sum(IE.QUANTIDADE)"), 3) + q(" AS QTD,\n"
        "       coalesce((SELECT S.CODIGO_ITEM_SUBSTITUTO FROM KARDO_PCP.FICHA_TECNICA_ITEM_SUB S\n"
        "                  WHERE S.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)\n"
        "                    AND S.COD_ITEM = 'M' || IE.CODIGO_MATERIAL), ' ') AS COD_INS_SUBST,\n"
        "       IE.CODIGO_MATERIAL AS ITEM_MATERIAL\n")
        + retornos(false, q("data_consumo"), q("   AND O.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)\n")));

    // Reprocessing per order: what left (the weights its deboning weighed of the product, else
    // the net quantity) and what came back.
    c.insert(q("Q_RegistroK260"), q("WITH ")
        + producaoAgrupada(Producao::Reprocessamento, q("P.PROGRAMACAO"), q(FimAberto))
        + q("SELECT 'K260' AS REG, CAST(N.ID_TABELA_PCP AS text) AS COD_OP_OS,\n"
            "       substr(CAST(N.CODIGO_PRODUTO AS text), 1, 60) AS COD_ITEM, ") + data(q("min(N.INICIO)")) + q(" AS DT_SAIDA,\n"
            "       ") + decimal(q("coalesce((SELECT sum(PD.PESO) FROM KARDO_PEC.PESAGEM_DESOSSA PD\n"
                                  "                  WHERE PD.ID_TABELA_PCP = N.ID_TABELA_PCP\n"
                                  "                    AND PD.CODIGO_PRODUTO = N.CODIGO_PRODUTO), sum(N.LIQUIDO))"), 3)
        + q(" AS QTD_SAIDA,\n"
            "       coalesce(") + data(q("max(N.FIM)")) + q(", ' ') AS DT_RET, ") + decimal(q("sum(N.LIQUIDO)"), 3) + q(" AS QTD_RET,\n"
            "       min(N.INICIO) AS DT_INICIO, coalesce(max(N.FIM), CAST(:data_final AS date)) AS DT_FINAL,\n"
            "       N.ID_TABELA_PCP, N.CODIGO_PRODUTO, sum(N.LIQUIDO) AS QTDE_ENC\n"
            "  FROM N\n"
            " GROUP BY N.ID_TABELA_PCP, N.CODIGO_PRODUTO, N.ORDEM_CUSTO, N.AGRUPAMENTO, N.INICIO_GRUPO, N.FIM_GRUPO\n"
            " ORDER BY (N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO) COLLATE \"C\", min(N.INICIO),\n"
            "          CAST(N.CODIGO_PRODUTO AS text) COLLATE \"C\", N.ID_TABELA_PCP"));
    c.insert(q("Q_RegistroK265_DESOSSA"), linhaK265(desossa(Consumo::Reprocessamento)));
    c.insert(q("Q_RegistroK265_TENDAL"), linhaK265(tendal(Consumo::Reprocessamento)));
    c.insert(q("Q_RegistroK265_Insumos"), linhaK265(insumos(Consumo::Reprocessamento)));

    // Joint production: the order documents, their products and what they consumed.
    const QString conjuntas = q("WITH ") + producaoAgrupada(Producao::Conjunta, q("P.PROGRAMACAO"), q(FimAberto));
    c.insert(q("Q_RegistroK290"), conjuntas + q(
        "SELECT 'K290' AS REG, ") + data(q("min(N.INICIO)")) + q(" AS DT_INI_OP,\n"
        "       coalesce(") + data(q("max(N.FIM)")) + q(", ' ') AS DT_FIN_OP,\n"
        "       N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO AS COD_DOC_OP,\n"
        "       min(N.INICIO) AS DT_INICIO, coalesce(max(N.FIM), CAST(:data_final AS date)) AS DT_FINAL\n"
        "  FROM N\n"
        " GROUP BY N.ORDEM_CUSTO, N.AGRUPAMENTO, N.INICIO_GRUPO, N.FIM_GRUPO\n"
        " ORDER BY (N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO) COLLATE \"C\", min(N.INICIO)"));
    c.insert(q("Q_RegistroK291"), conjuntas + q(
        "SELECT 'K291' AS REG, substr(CAST(N.CODIGO_PRODUTO AS text), 1, 60) AS COD_ITEM, ") + numero(q("sum(N.QTD)"), 6)
        + q(" AS QTD,\n"
            "       N.CODIGO_PRODUTO, sum(N.LIQUIDO) AS QTDE_ENC,\n"
            "       CAST(:data_inicio AS date) AS DT_INICIO, CAST(:data_fim AS date) AS DT_FINAL\n"
            "  FROM N\n"
            " WHERE N.ORDEM_CUSTO || '-' || N.AGRUPAMENTO = CAST(:cod_doc_op AS text)\n"
            " GROUP BY N.CODIGO_PRODUTO\n"
            " ORDER BY CAST(N.CODIGO_PRODUTO AS text) COLLATE \"C\""));
    c.insert(q("Q_RegistroK292_DESOSSA"), linhaK292(desossa(Consumo::Conjunta)));
    c.insert(q("Q_RegistroK292_TENDAL"), linhaK292(tendal(Consumo::Conjunta)));
    c.insert(q("Q_RegistroK292_Insumos"), linhaK292(insumos(Consumo::Conjunta)));
    c.insert(q("Q_RegistroK292_MIUDOS"), linhaK292(miudos(Consumo::Conjunta)));

    // Joint outsourced processing: one K300 per closing day and product, each with the day's
    // products and returned items.
    c.insert(q("Q_RegistroK300"), q(
        "SELECT 'K300' AS REG, ") + data(q("CAST(O.DATA_FECHAMENTO AS date)")) + q(" AS DT_PROD,\n"
        "       CAST(O.DATA_FECHAMENTO AS date) AS DATA_FECHAMENTO, O.CODIGO_PRODUTO\n")
        + beneficiamento(true) + q(
        " GROUP BY CAST(O.DATA_FECHAMENTO AS date), O.CODIGO_PRODUTO\n"
        " ORDER BY CAST(O.DATA_FECHAMENTO AS date), CAST(O.CODIGO_PRODUTO AS text) COLLATE \"C\""));
    c.insert(q("Q_RegistroK301"), q(
        "SELECT 'K301' AS REG, substr(CAST(O.CODIGO_PRODUTO AS text), 1, 60) AS COD_ITEM, ")
        + decimal(q("sum(O.QUANTIDADE_PRODUZIDA)"), 3) + q(" AS QTD\n")
        + beneficiamento(true) + q(
        "   AND O.DATA_FECHAMENTO >= CAST(:data_producao AS date) AND O.DATA_FECHAMENTO < CAST(:data_producao AS date) + 1\n"
        " GROUP BY O.CODIGO_PRODUTO\n"
        " ORDER BY CAST(O.CODIGO_PRODUTO AS text) COLLATE \"C\""));
    c.insert(q("Q_RegistroK302"), q(
        "SELECT 'K302' AS REG, 'M' || IE.CODIGO_MATERIAL AS COD_ITEM, ") + decimal(q("sum(IE.QUANTIDADE)"), 3) + q(" AS QTD,\n"
        "       IE.CODIGO_MATERIAL AS ITEM_MATERIAL\n")
        + retornos(true, q("data_consumo"), QString()));
}

}  // namespace

namespace {

// Block 0 declares the items of block K's registers: the same trees with collect actions; the
// K291 items also go into key 92, where the K292 sources find them.
void ColetaBlocoK(Perfil& p, const QList<No>& producao)
{
    const Coleta produto{QStringLiteral("COD_ITEM"), Chave::Produtos, true, {}};
    const Coleta material{QStringLiteral("COD_ITEM"), Chave::Materiais, true, QStringLiteral("ITEM_MATERIAL")};
    const QList<Coleta> itens{produto, material};
    const QHash<QString, QList<Coleta>> acoes{
        {QStringLiteral("K220"),
         {Coleta{QStringLiteral("COD_ITEM_ORI"), Chave::Produtos, true, {}}, Coleta{QStringLiteral("COD_ITEM_ORI"), Chave::Materiais, true, QStringLiteral("MATERIAL_ORI")},
          Coleta{QStringLiteral("COD_ITEM_DEST"), Chave::Produtos, true, {}},
          Coleta{QStringLiteral("COD_ITEM_DEST"), Chave::Materiais, true, QStringLiteral("MATERIAL_DEST")}}},
        {QStringLiteral("K230"), {produto}}, {QStringLiteral("K235"), itens},
        {QStringLiteral("K250"), {produto}}, {QStringLiteral("K255"), itens},
        {QStringLiteral("K260"), {produto}}, {QStringLiteral("K265"), itens},
        {QStringLiteral("K291"), {produto, Coleta{QStringLiteral("COD_ITEM"), Chave::ItensK291, true, {}}}},
        {QStringLiteral("K292"), itens},
        {QStringLiteral("K301"), {produto}}, {QStringLiteral("K302"), itens}};
    for (const No& n : producao) {
        No c = ParaColeta(n, acoes);
        if (c.coletas.isEmpty() && c.filhos.isEmpty()) continue;
        c.condicao = QStringLiteral("coleta_producao_k");
        p.coleta << c;
    }
}

}  // namespace

void RegistrosBlocoK(Perfil& p)
{
    Bloco* k = p.bloco(QLatin1Char('K'));
    const auto no = [](const char* registro, QList<Vinculo> vinculos = {}, QList<No> filhos = {},
                       const char* fonte = nullptr) {
        No n;
        n.registro = QLatin1String(registro);
        n.fonte = QStringLiteral("Q_Registro") + QLatin1String(fonte ? fonte : registro);
        n.vinculos = std::move(vinculos);
        n.filhos = std::move(filhos);
        return n;
    };
    const auto pai = [](const char* parametro, const char* coluna) {
        return Vinculo{QLatin1String(parametro), Vinculo::Origem::Pai, QLatin1String(coluna)};
    };
    const Vinculo agrupamento{QStringLiteral("tipo_agrupamento"), Vinculo::Origem::Registro0000,
                              QStringLiteral("TIPO_DOC_BLOCO_K")};
    const QList<Vinculo> faixa{pai("data_inicio", "DT_INICIO"), pai("data_fim", "DT_FINAL")};
    const QList<Vinculo> consumo = faixa + QList<Vinculo>{pai("codigo_produto", "CODIGO_PRODUTO"),
                                                          pai("peso_produzido", "QTDE_ENC")};

    k->registros = {no("K010"), no("K100"), no("K200")};

    QList<No> producao;
    producao << no("K220");
    producao << no("K230", {agrupamento},
                   {no("K235", consumo, {}, "K235_DESOSSA"), no("K235", consumo, {}, "K235_TENDAL"),
                    no("K235", consumo, {}, "K235_MIUDOS"), no("K235", consumo, {}, "K235_Insumos")});
    producao << no("K250", {},
                   {no("K255", {pai("data_consumo", "DATA_FECHAMENTO"), pai("codigo_produto", "CODIGO_PRODUTO")})});
    const QList<Vinculo> ordem = consumo + QList<Vinculo>{pai("id_tabela_pcp", "ID_TABELA_PCP")};
    producao << no("K260", {agrupamento},
                   {no("K265", ordem, {}, "K265_DESOSSA"), no("K265", ordem, {}, "K265_TENDAL"),
                    no("K265", ordem, {}, "K265_Insumos")});
    // K292's offal follows its other lines, once per K291 row: a pass over K291 that writes
    // nothing itself.
    const QList<Vinculo> documento = faixa + QList<Vinculo>{agrupamento, pai("cod_doc_op", "COD_DOC_OP")};
    No porProduto = no("", documento, {no("K292", consumo, {}, "K292_MIUDOS")}, "K291");
    porProduto.soColeta = true;
    producao << no("K290", {agrupamento},
                   {no("K291", documento), no("K292", faixa, {}, "K292_DESOSSA"),
                    no("K292", faixa, {}, "K292_TENDAL"), no("K292", faixa, {}, "K292_Insumos"), porProduto});
    producao << no("K300", {},
                   {no("K301", {pai("data_producao", "DATA_FECHAMENTO")}),
                    no("K302", {pai("data_consumo", "DATA_FECHAMENTO")})});
    k->registros << producao;
    ColetaBlocoK(p, producao);
}

// Block 0 declares the items, units and participants of blocks G, H and K: the same trees
// with collect actions, under conditions block 0 can already answer.
void ColetaBlocosGHK(Perfil& p)
{
    const Coleta produto{QStringLiteral("COD_ITEM"), Chave::Produtos, true, {}};
    const Coleta material{QStringLiteral("COD_ITEM"), Chave::Materiais, true, QStringLiteral("ITEM_MATERIAL")};
    const Coleta unidade{QStringLiteral("UNID"), Chave::Unidades, true, {}};
    const Coleta participante{QStringLiteral("COD_PART"), Chave::Participantes, false, {}};
    if (const No* g125 = BuscaNo(p.bloco(QLatin1Char('G'))->registros, QStringLiteral("G125")))
        p.coleta << ParaColeta(*g125, {{QStringLiteral("G130"), {participante}},
                                       {QStringLiteral("G140"), {produto, material, unidade}}});
    No h010;
    h010.registro = QStringLiteral("H010");
    h010.fonte = QStringLiteral("Q_RegistroH005_H010");
    h010.condicao = QStringLiteral("coleta_h");
    p.coleta << ParaColeta(h010, {{QStringLiteral("H010"), {produto, material, unidade, participante}}});
    const QList<No>& k = p.bloco(QLatin1Char('K'))->registros;
    if (const No* k200 = BuscaNo(k, QStringLiteral("K200"))) {
        No c = ParaColeta(*k200, {{QStringLiteral("K200"), {produto, material, participante,
                                                             Coleta{QStringLiteral("UNIDADE"), Chave::Unidades, true, {}}}}});
        c.condicao = QStringLiteral("coleta_k");
        p.coleta << c;
    }
}

void GanchosBlocoK(GeracaoEFD& g)
{
    // K001 has data when the assessment asks for block K and a balance at the period end is
    // above 0; only then the body is written.
    g.movimentos.insert(QStringLiteral("movimento_K"), [](GeracaoEFD& r) {
        const bool gera = r.registro0000().fieldByName(QStringLiteral("GERA_BLOCO_K")).asInteger() == 1;
        const int tem = gera && !abre(r, QStringLiteral("Q_RegistroK200")).isEmpty() ? 1 : 0;
        r.defineValor(TemBlocoK, tem);
        return tem;
    });
    g.condicoes.insert(TemBlocoK, [](GeracaoEFD& r) { return r.valores().value(TemBlocoK).toInt() == 1; });
    const auto geraK = [](GeracaoEFD& r) {
        return r.registro0000().fieldByName(QStringLiteral("GERA_BLOCO_K")).asInteger() == 1;
    };
    g.condicoes.insert(QStringLiteral("coleta_k"), geraK);
    g.condicoes.insert(QStringLiteral("coleta_producao_k"), [geraK](GeracaoEFD& r) {
        return geraK(r) && r.registro0000().fieldByName(QStringLiteral("BLOCO_K_COMPLETO")).asInteger() == 0;
    });
    g.condicoes.insert(ProducaoK, [](GeracaoEFD& r) {
        return r.valores().value(TemBlocoK).toInt() == 1
               && r.registro0000().fieldByName(QStringLiteral("BLOCO_K_COMPLETO")).asInteger() == 0;
    });
}

}  // namespace kardo::efd
