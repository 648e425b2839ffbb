// Block K: the production and stock control of the period.
#include "efd/current/EfdBlocosGHK.h"
#include "efd/current/EfdSql.h"
#include "efd/current/EfdGeracao.h"
#include "efd/current/EfdLeiaute.h"
#include "platform/db/query.h"

namespace kardo::efd {

using namespace sql;

namespace {

// One name for two things: the value that movimento_K stores and the condition that reads it. The
// registers built below name the condition.
const QString TemBlocoK = QStringLiteral("tem_bloco_k");
// The production registers: block K with data in its complete layout.
const QString ProducaoK = QStringLiteral("producao_k");

// A day within the range a K230 row binds for its consumption.
QString naFaixa(const QString& coluna)
{
    // The end is exclusive on the following day, so times on the last day count: with data_fim
    // 31/01, a weighing at 31/01 23:50 is in and one at 01/02 00:00 is out. Both places of %1 take
    // the same column.
    return QStringLiteral("%1 >= CAST(:data_inicio AS date) AND %1 < CAST(:data_fim AS date) + 1").arg(coluna);
}

// Opens a source outside the normal walk over the registers, with its parameters taken from the
// generation's values.
db::Query& abre(GeracaoEFD& g, const QString& id)
{
    db::Query& q = g.fonte(id);
    q.close();
    // Parameter names are lower-cased for the lookup, so the values must be stored under
    // lower-case names to be found.
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    return q;
}

// Declared ahead because FontesBlocoK calls it; the definition stands in the second unnamed
// namespace below, which within one source file is the same namespace.
void FontesProducaoK(QHash<QString, QString>& c);

}  // namespace

// Stores the SQL of each register under the id by which RegistrosBlocoK refers to it, so the two
// must change together. The texts are templates: parts between a ge or lt mark and its end mark
// belong to layouts from, or before, the given version, and the company list goes into its own
// mark. They cannot run as they stand, since IN () would be empty and some columns would have two
// expressions side by side.
void FontesBlocoK(QHash<QString, QString>& c)
{
    // Maps the assessment's BLOCO_K_COMPLETO to the indicator: 0 or null gives '1', 2 gives '0',
    // and any other value gives '2'. The value 0 is also the one that the production registers ask
    // for.
    c.insert(QStringLiteral("Q_RegistroK010"), QStringLiteral(
        "SELECT 'K010' AS REG,\n"
        "       CASE coalesce(A.BLOCO_K_COMPLETO, 0) WHEN 0 THEN '1' WHEN 2 THEN '0' ELSE '2' END AS IND_TP_LEIAUTE\n"
        "  FROM KARDO_FIS.APURACAO_ICMS A\n"
        " WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)"));

    // Needs no table: one row built from the period's two dates.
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
        "/*@ge 016*/                              AND coalesce(PR.PRINCIPAL, 1) = 1\n/*@end*/"
        " WHERE A.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "   AND T.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '06', '10')\n"
        ") X\n"
        " GROUP BY X.COD_ITEM, X.IND_EST, X.COD_PART, X.CODIGO_MATERIAL, X.UNIDADE, X.TIPO_MATERIAL\n"
        "HAVING sum(X.QTD) > 0\n"
        " ORDER BY X.COD_ITEM COLLATE \"C\", X.IND_EST"));
    FontesProducaoK(c);
}

namespace {

// K230 returns each figure of the order twice: formatted for the register and plain (DT_INICIO,
// DT_FINAL, QTDE_ENC) for binding K235, so those names must stay. For January, an order scheduled
// on 28/12 and closed on 10/02 starts on 01/01 from layout 016 on, has a blank end date and binds
// 31/01 as its end. Products in KG count by weight, others by quantity. Grouped per month, start
// and end are left out of the grouping, so orders of different days merge into one document.
void FontesProducaoK(QHash<QString, QString>& c)
{
    // Own production of the period from the production lots, grouped into order documents by
    // TIPO_DOC_BLOCO_K: 0 per month of the start date, 1 per start day, 2 per order. The start
    // date moves into the period (not in 015); an end after the period is empty, one before it
    // the period start. DT_FINAL, which the consumption binds, is the period end when empty.
    c.insert(QStringLiteral("Q_RegistroK230"), QStringLiteral(
        "WITH L AS (\n"
        "SELECT O.ID_TABELA_PCP, L.CODIGO_PRODUTO,\n"
        "       CASE WHEN PR.CODIGO_UNIDADE_MEDIDA = 'KG' THEN L.PESO ELSE L.QUANTIDADE END AS QTD,\n"
        "       coalesce(F.ORDEM_CUSTO, 1) AS ORDEM_CUSTO,\n"
        "       /*@ge 016*/greatest(least(CAST(O.DATA_PROGRAMACAO AS date), CAST(:data_final AS date)), CAST(:data_inicial AS date))"
        "/*@end*//*@lt 016*/CAST(O.DATA_PROGRAMACAO AS date)/*@end*/ AS INICIO,\n"
        "       CASE WHEN O.DATA_FECHAMENTO IS NULL OR O.DATA_FECHAMENTO >= CAST(:data_final AS date) + 1 THEN NULL\n"
        "            WHEN O.DATA_FECHAMENTO < CAST(:data_inicial AS date) THEN CAST(:data_inicial AS date)\n"
        "            ELSE CAST(O.DATA_FECHAMENTO AS date) END AS FIM\n"
        "  FROM KARDO_PCP.LOTE_ENTRADA L\n"
        "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = L.ID_TABELA_PCP\n"
        "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = O.ID_LINHA_PRODUCAO\n"
        "  JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = L.CODIGO_PRODUTO\n"
        "  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL\n"
        "  LEFT JOIN KARDO_MAT.FAMILIA_MATERIAL F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
        " WHERE L.ESPECIE_MOVIMENTO = 'PRD'\n"
        "   AND ") + periodo(QStringLiteral("L.DATA_PRODUCAO")) + QStringLiteral("\n"
        "   AND coalesce(O.OPERACAO, ' ') <> 'C'\n"
        "   AND coalesce(PR.MOVIMENTACAO_PRODUCAO, ' ') <> 'M'\n"
        "   AND coalesce(O.PRODUCAO_CONJUNTA, 0) = 0\n"
        "   AND coalesce(LP.TIPO_PROCESSO, ' ') <> 'B'\n"
        "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "),\n"
        "G AS (\n"
        "SELECT L.*,\n"
        "       CASE CAST(:tipo_agrupamento AS integer) WHEN 0 THEN to_char(L.INICIO, 'YYYYMM')\n"
        "            WHEN 1 THEN to_char(L.INICIO, 'YYYYMMDD') ELSE CAST(L.ID_TABELA_PCP AS text) END AS AGRUPAMENTO,\n"
        "       CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN L.INICIO END AS INICIO_GRUPO,\n"
        "       CASE WHEN CAST(:tipo_agrupamento AS integer) <> 0 THEN L.FIM END AS FIM_GRUPO\n"
        "  FROM L\n"
        ")\n"
        "SELECT 'K230' AS REG, ") + data(QStringLiteral("min(G.INICIO)")) + QStringLiteral(" AS DT_INI_OP,\n"
        "       coalesce(") + data(QStringLiteral("max(G.FIM)")) + QStringLiteral(", ' ') AS DT_FIN_OP,\n"
        "       G.ORDEM_CUSTO || '-' || G.AGRUPAMENTO AS COD_DOC_OP, substr(CAST(G.CODIGO_PRODUTO AS text), 1, 60) AS COD_ITEM,\n"
        "       /*@ge 016*/") + decimal(QStringLiteral("sum(G.QTD)"), 3) + QStringLiteral("/*@end*//*@lt 016*/sum(G.QTD)/*@end*/ AS QTD_ENC,\n"
        "       min(G.INICIO) AS DT_INICIO, coalesce(max(G.FIM), CAST(:data_final AS date)) AS DT_FINAL,\n"
        "       sum(G.QTD) AS QTDE_ENC, G.CODIGO_PRODUTO\n"
        "  FROM G\n"
        " GROUP BY G.CODIGO_PRODUTO, G.ORDEM_CUSTO, G.AGRUPAMENTO, G.INICIO_GRUPO, G.FIM_GRUPO\n"
        " ORDER BY (G.ORDEM_CUSTO || '-' || G.AGRUPAMENTO) COLLATE \"C\", min(G.INICIO),\n"
        "          CAST(G.CODIGO_PRODUTO AS text) COLLATE \"C\""));

    // The consumption of one K230 row: the deboned inputs of the produced product's raw-material
    // groups, shared out by weight over the produced quantity, then the materials requisitioned
    // for its orders.
    c.insert(QStringLiteral("Q_RegistroK235"), QStringLiteral(
        "WITH D AS (\n"
        "SELECT P.CODIGO_PRODUTO, max(CAST(P.DATA_PESAGEM AS date)) AS DATA, sum(P.PESO) AS PESO\n"
        "  FROM KARDO_PEC.PESAGEM_DESOSSA P\n"
        "  JOIN KARDO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = P.ID_LINHA_PRODUCAO\n"
        "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = P.ID_TABELA_PCP\n"
        "  JOIN KARDO_VEN.PRODUTO I ON I.CODIGO_PRODUTO = P.CODIGO_PRODUTO\n"
        "  JOIN KARDO_VEN.PRODUTO F ON F.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)\n"
        "  JOIN KARDO_PCP.GRUPO_MATERIA_PRIMA GM ON GM.CODIGO_GRUPO = F.CODIGO_GRUPO\n"
        "                                       AND GM.CODIGO_GRUPO_MATERIA_PRIMA = I.CODIGO_GRUPO\n"
        " WHERE ") + naFaixa(QStringLiteral("P.DATA_PESAGEM")) + QStringLiteral("\n"
        "   AND LP.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "   AND coalesce(O.PRODUCAO_CONJUNTA, 0) = 0\n"
        "   AND P.CODIGO_PRODUTO <> F.CODIGO_PRODUTO\n"
        " GROUP BY P.CODIGO_PRODUTO\n"
        "),\n"
        "R AS (\n"
        "SELECT IR.CODIGO_MATERIAL, max(CAST(RQ.DATA_REQUISICAO AS date)) AS DATA, sum(IR.QUANTIDADE) AS QTD\n"
        "  FROM KARDO_MAT.REQUISICAO RQ\n"
        "  JOIN KARDO_MAT.ITEM_REQUISICAO IR ON IR.ID_REQUISICAO = RQ.ID_REQUISICAO\n"
        "  JOIN KARDO_PCP.TABELA_PCP O ON O.ID_TABELA_PCP = RQ.ID_TABELA_PCP\n"
        "  JOIN KARDO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = RQ.CODIGO_ALMOXARIFADO\n"
        " WHERE O.CODIGO_PRODUTO = CAST(:codigo_produto AS integer)\n"
        "   AND coalesce(O.PRODUCAO_CONJUNTA, 0) = 0\n"
        "   AND ") + naFaixa(QStringLiteral("RQ.DATA_REQUISICAO")) + QStringLiteral("\n"
        "   AND A.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        " GROUP BY IR.CODIGO_MATERIAL\n"
        "HAVING sum(IR.QUANTIDADE) > 0\n"
        "),\n"
        "X AS (\n"
        "SELECT 1 AS ORDEM, D.DATA, CAST(D.CODIGO_PRODUTO AS text) AS COD_ITEM, 0 AS ITEM_MATERIAL,\n"
        "       round(CAST(:peso_produzido AS numeric) * D.PESO / nullif(sum(D.PESO) OVER (), 0), 6) AS QTD\n"
        "  FROM D\n"
        "UNION ALL\n"
        "SELECT 2, R.DATA, 'M' || R.CODIGO_MATERIAL, R.CODIGO_MATERIAL, R.QTD FROM R\n"
        ")\n"
        "SELECT 'K235' AS REG,\n"
        "       ") + data(QStringLiteral("/*@ge 016*/greatest(X.DATA, CAST(:data_inicial AS date))/*@end*//*@lt 016*/X.DATA/*@end*/"))
        + QStringLiteral(" AS DT_SAIDA,\n"
        "       substr(X.COD_ITEM, 1, 60) AS COD_ITEM, ") + decimal(QStringLiteral("X.QTD"), 3) + QStringLiteral(" AS QTD,\n"
        "       /*@ge 017*/' '/*@end*//*@lt 017*/coalesce((SELECT S.CODIGO_ITEM_SUBSTITUTO FROM KARDO_PCP.FICHA_TECNICA_ITEM_SUB S\n"
        "                  WHERE S.CODIGO_PRODUTO = CAST(:codigo_produto AS integer) AND S.COD_ITEM = X.COD_ITEM), ' ')/*@end*/"
        " AS COD_INS_SUBST,\n"
        "       X.ITEM_MATERIAL\n"
        "  FROM X\n"
        " ORDER BY X.ORDEM, X.DATA, X.COD_ITEM COLLATE \"C\""));
}

}  // namespace

// Rebuilds the register tree of block K for the profile's layout version. The profile must already
// hold a block K, as the pointer is used unchecked. ColetaBlocosGHK searches this tree, so it has
// to run afterwards.
void RegistrosBlocoK(Perfil& p)
{
    Bloco* k = p.bloco(QLatin1Char('K'));
    // Makes a plain register without parameters or children, written only under tem_bloco_k; its
    // source id is derived from the register's name, K100 giving Q_RegistroK100.
    const auto no = [](const char* registro, int campos) {
        return No{QLatin1String(registro), QStringLiteral("Q_Registro") + QLatin1String(registro), campos, false, {},
                  TemBlocoK, {}, {}, {}, {}};
    };
    // Starting from an empty list keeps a second call from doubling the registers.
    k->registros.clear();
    // Versions are compared as text, which gives the right order only while they all have three
    // digits: "016" sorts before "017".
    if (p.versao >= QLatin1String("017")) k->registros << no("K010", 2);
    // The counts are those of the leading columns of each SELECT. K200 has 6, from REG to
    // COD_PART; its further columns, such as UNIDADE and ITEM_MATERIAL, are not part of the
    // register but serve the collection for block 0. A new register field therefore belongs before
    // them.
    k->registros << no("K100", 3) << no("K200", 6);

    // Ties a parameter of a child's source to a column of the parent's current row.
    const auto pai = [](const char* parametro, const char* coluna) {
        return Vinculo{QLatin1String(parametro), Vinculo::Origem::Pai, QLatin1String(coluna)};
    };
    // Runs once per K230 row, over that row's dates, product and plain produced quantity. The
    // quantity is shared among the deboned inputs by weight: 100 produced with inputs weighing 30
    // and 10 gives 75 and 25. A total weight of 0 gives a null share instead of a division error.
    // Requisitioned materials keep their own quantity.
    No k235{QStringLiteral("K235"), QStringLiteral("Q_RegistroK235"), 5, false,
            {pai("data_inicio", "DT_INICIO"), pai("data_fim", "DT_FINAL"), pai("codigo_produto", "CODIGO_PRODUTO"),
             pai("peso_produzido", "QTDE_ENC")},
            {}, {}, {}, {}, {}};
    // The grouping comes from register 0000 and decides the document code. With cost order 1 and a
    // start on 05/01/2024 it is 1-202401 for type 0, 1-20240105 for type 1, and 1- followed by the
    // order's id for any other type. K235 has no condition of its own, since it is reached only
    // through a K230 row.
    No k230{QStringLiteral("K230"), QStringLiteral("Q_RegistroK230"), 6, false,
            {Vinculo{QStringLiteral("tipo_agrupamento"), Vinculo::Origem::Registro0000, QStringLiteral("TIPO_DOC_BLOCO_K")}},
            ProducaoK, {}, {}, {}, {k235}};
    k->registros << k230;
}

// Block 0 declares the items, units and participants of blocks G, H and K: the same trees
// with collect actions, under conditions block 0 can already answer.
void ColetaBlocosGHK(Perfil& p)
{
    const Coleta produto{QStringLiteral("COD_ITEM"), 10, true, {}};
    // Reads the same code as produto but looks at ITEM_MATERIAL as well, which in K200 and K235 is
    // 0 for a product and the material's code for an item beginning with 'M'.
    const Coleta material{QStringLiteral("COD_ITEM"), 6, true, QStringLiteral("ITEM_MATERIAL")};
    const Coleta unidade{QStringLiteral("UNID"), 11, true, {}};
    const Coleta participante{QStringLiteral("COD_PART"), 13, false, {}};
    // The search gives null when the layout has no such register, and then nothing is collected
    // for it. Entries are only appended to p.coleta, so a second call would add them twice.
    if (const No* g125 = BuscaNo(p.bloco(QLatin1Char('G'))->registros, QStringLiteral("G125")))
        p.coleta << ParaColeta(*g125, {{QStringLiteral("G130"), {participante}},
                                       {QStringLiteral("G140"), {produto, material, unidade}}});
    // Built here instead of being searched for in block H, with its own source and the condition
    // coleta_h.
    No h010{QStringLiteral("H010"), QStringLiteral("Q_RegistroH005_H010"), 11, false, {}, QStringLiteral("coleta_h"),
            {}, {}, {}, {}};
    p.coleta << ParaColeta(h010, {{QStringLiteral("H010"), {produto, material, unidade, participante}}});
    const QList<No>& k = p.bloco(QLatin1Char('K'))->registros;
    if (const No* k200 = BuscaNo(k, QStringLiteral("K200"))) {
        // The unit gets its own action here because K200 names the column UNIDADE, while unidade
        // reads UNID.
        No c = ParaColeta(*k200, {{QStringLiteral("K200"), {produto, material, participante,
                                                             Coleta{QStringLiteral("UNIDADE"), 11, true, {}}}}});
        // Replaces the condition taken over from K200. tem_bloco_k is known only after movimento_K
        // has run, whereas coleta_k needs nothing but register 0000.
        c.condicao = QStringLiteral("coleta_k");
        p.coleta << c;
    }
    if (const No* k230 = BuscaNo(k, QStringLiteral("K230"))) {
        // What is produced is always a product, so K230 collects no material; its consumption in
        // K235 can hold both kinds.
        No c = ParaColeta(*k230, {{QStringLiteral("K230"), {produto}}, {QStringLiteral("K235"), {produto, material}}});
        // Must be narrower than coleta_k: production is collected only under the BLOCO_K_COMPLETO
        // value that also lets K230 be written.
        c.condicao = QStringLiteral("coleta_producao_k");
        p.coleta << c;
    }
}

// Registers the callbacks under the names that the register trees use as conditions. movimento_K
// has to run before the conditions that read its result; until then tem_bloco_k has no value and
// they answer false.
void GanchosBlocoK(GeracaoEFD& g)
{
    // K001 has data when the assessment asks for block K and a balance at the period end is
    // above 0; only then the body is written.
    g.movimentos.insert(QStringLiteral("movimento_K"), [](GeracaoEFD& r) {
        const bool gera = r.registro0000().fieldByName(QStringLiteral("GERA_BLOCO_K")).asFloat() == 1;
        // The flag is tested first, so the balance query, which works out a balance per warehouse
        // and material, does not run when block K is not asked for. K200 returns only groups with
        // a sum above 0, so a single row is proof enough.
        const int tem = gera && !abre(r, QStringLiteral("Q_RegistroK200")).isEmpty() ? 1 : 0;
        // Stored so that the conditions below reuse the answer without running the balance query
        // for each register.
        r.defineValor(TemBlocoK, tem);
        return tem;
    });
    g.condicoes.insert(TemBlocoK, [](GeracaoEFD& r) { return r.valores().value(TemBlocoK).toInt() == 1; });
    // Shared by both collect conditions and captured by value, since the stored callbacks outlive
    // this function. It looks at the flag alone and not at the balance.
    const auto geraK = [](GeracaoEFD& r) {
        return r.registro0000().fieldByName(QStringLiteral("GERA_BLOCO_K")).asFloat() == 1;
    };
    g.condicoes.insert(QStringLiteral("coleta_k"), geraK);
    g.condicoes.insert(QStringLiteral("coleta_producao_k"), [geraK](GeracaoEFD& r) {
        return geraK(r) && r.registro0000().fieldByName(QStringLiteral("BLOCO_K_COMPLETO")).asFloat() == 0;
    });
    // Combines the stored result with BLOCO_K_COMPLETO: a value of 2, for example, drops K230 and
    // K235 while K100 and K200 are still written.
    g.condicoes.insert(ProducaoK, [](GeracaoEFD& r) {
        return r.valores().value(TemBlocoK).toInt() == 1
               && r.registro0000().fieldByName(QStringLiteral("BLOCO_K_COMPLETO")).asFloat() == 0;
    });
}

}  // namespace kardo::efd
