// Block G: the CIAP control of the ICMS credit on fixed assets.
#include "efd/EfdBlocos.h"
#include "efd/EfdSql.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "platform/db/query.h"

namespace kardo::efd {

using namespace sql;

namespace {

// Instalments of the period of the scope's assets not written off before the period start.
QString parcelasDoPeriodo()
{
    return QStringLiteral(
               "SELECT DISTINCT CC.ID_CONTA_CORRENTE_CIAP, trunc(CC.VALOR_PARCELA, 2) AS VALOR\n"
               "  FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC\n"
               "  JOIN KARDO_FIS.BEM B ON B.ID_BEM = CC.ID_BEM\n"
               " WHERE B.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "   AND %1\n"
               "   AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= CAST(:data_inicial AS date))")
        .arg(periodo(QStringLiteral("CC.DATA_REFERENCIA")));
}

const QString Registros = QStringLiteral("'C100', 'C400', 'C500', 'D100', 'D500'");

// The CIAP assets of block 0: the scope's assets with instalments in the period, not written
// off or written off within it, and the main assets of such components.
QString bensCiap()
{
    return QStringLiteral(
               "SELECT B.ID_BEM\n"
               "  FROM KARDO_FIS.BEM B\n"
               " WHERE B.CODIGO_EMPRESA IN (/*@empresas*/)\n"
               "   AND (B.DATA_BAIXA IS NULL OR %1)\n"
               "   AND EXISTS (SELECT 1 FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC\n"
               "                WHERE CC.ID_BEM = B.ID_BEM AND %2)")
        .arg(noPeriodo(QStringLiteral("B.DATA_BAIXA")), periodo(QStringLiteral("CC.DATA_REFERENCIA")));
}

QString bensCiapComPrincipais()
{
    return QStringLiteral("%1\nUNION\nSELECT BA.ID_BEM FROM KARDO_FIS.BEM_AGREGADO BA WHERE BA.ID_BEM_AGREGADO IN (%1)")
        .arg(bensCiap());
}

}  // namespace

void FontesBlocoG(QHash<QString, QString>& c)
{
    FontesCiapBloco0(c);
    // One row when the scope has instalments in the period. The ratio of outbound taxed and
    // exported values is 0 when the outbound total is 0.
    c.insert(QStringLiteral("Q_RegistroG110"),
             QStringLiteral("WITH P AS (\n") + parcelasDoPeriodo() + QStringLiteral("\n),\n"
             "S AS (\n"
             "SELECT V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.SUB_OPERACAO_CATEGORIA, V.VALOR_ICMS, V.BASE_CALCULO_ICMS,\n"
             "       V.TOTAL_ITEM,\n"
             "       row_number() OVER (PARTITION BY V.ID_NOTA_FISCAL ORDER BY V.ID_ITEM_NOTA) AS ORDEM\n"
             "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
             " WHERE V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
             "   AND ") + periodo(QStringLiteral("V.DATA_EMISSAO")) + QStringLiteral("\n"
             "   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')\n"
             "   AND V.REGISTRO_EFD IN (") + Registros + QStringLiteral(")\n"
             "),\n"
             "T AS (\n"
             "SELECT coalesce(sum(CASE WHEN coalesce(S.SUB_OPERACAO_CATEGORIA, ' ') <> 'exp' AND S.VALOR_ICMS > 0\n"
             "                         THEN S.BASE_CALCULO_ICMS\n"
             "                         WHEN S.SUB_OPERACAO_CATEGORIA = 'exp' AND S.ORDEM = 1 THEN S.TOTAL_ITEM\n"
             "                         ELSE 0 END), 0) AS TRIBUTADO,\n"
             "       coalesce(sum(S.TOTAL_ITEM), 0) AS TOTAL\n"
             "  FROM S\n"
             "),\n"
             "R AS (\n"
             "SELECT T.TRIBUTADO, T.TOTAL,\n"
             "       CASE WHEN T.TOTAL = 0 THEN 0 ELSE round(T.TRIBUTADO / T.TOTAL, 4) END AS INDICE\n"
             "  FROM T\n"
             ")\n"
             "SELECT 'G110' AS REG,\n"
             "       ") + data(QStringLiteral("CAST(:data_inicial AS date)")) + QStringLiteral(" AS DT_INI,\n"
             "       ") + data(QStringLiteral("CAST(:data_final AS date)")) + QStringLiteral(" AS DT_FIN,\n"
             "       ") + decimal(QStringLiteral("R.TRIBUTADO")) + QStringLiteral(" AS VL_TRIB_EXP,\n"
             "       ") + decimal(QStringLiteral("R.TOTAL")) + QStringLiteral(" AS VL_TOTAL,\n"
             "       ") + decimal(QStringLiteral("R.INDICE"), 4) + QStringLiteral(" AS IND_PER_SAI,\n"
             "       ") + decimal(QStringLiteral("round((SELECT sum(P.VALOR) FROM P) * R.INDICE, 2)")) + QStringLiteral(" AS ICMS_APROP,\n"
             "       '0,00' AS SOM_ICMS_OC\n"
             "  FROM R\n"
             " WHERE EXISTS (SELECT 1 FROM P)"));

    // Instalments (SI/IM), write-offs in the CIAP (BA) and in the asset register (OT), with the
    // totals G110 takes from them over all rows.
    c.insert(QStringLiteral("Q_RegistroG125"), QStringLiteral(
        "WITH M AS (\n"
        "SELECT B.ID_BEM, substr(B.CODIGO_BEM, 1, 15) AS COD_IND_BEM,\n"
        "       CASE WHEN ") + noPeriodo(QStringLiteral("B.DATA_AQUISICAO")) + QStringLiteral(" THEN date_trunc('day', B.DATA_AQUISICAO)\n"
        "            ELSE CAST(:data_inicial AS date) END AS DATA_MOV,\n"
        "       CASE WHEN ") + noPeriodo(QStringLiteral("B.DATA_AQUISICAO")) + QStringLiteral(" THEN 'IM' ELSE 'SI' END AS TIPO_MOV,\n"
        "       B.VALOR_ORIGINAL_CIAP AS VL_OP,\n"
        "       lpad(CAST(CC.NUMERO_PARCELA AS text), 3, '0') AS NUM_PARC,\n"
        "       trunc(CC.VALOR_PARCELA, 2) AS VL_PARC\n"
        "  FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC\n"
        "  JOIN KARDO_FIS.BEM B ON B.ID_BEM = CC.ID_BEM\n"
        " WHERE B.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "   AND ") + periodo(QStringLiteral("CC.DATA_REFERENCIA")) + QStringLiteral("\n"
        "   AND ((CC.ATIVO = 1 AND (B.DATA_BAIXA IS NULL OR B.DATA_BAIXA >= CAST(:data_inicial AS date)))\n"
        "     OR (CC.ATIVO = 0 AND ") + noPeriodo(QStringLiteral("B.DATA_BAIXA")) + QStringLiteral("))\n"
        "UNION ALL\n"
        "SELECT DISTINCT B.ID_BEM, substr(B.CODIGO_BEM, 1, 15), date_trunc('day', CC.DATA_REFERENCIA), 'BA', 0, '000', 0\n"
        "  FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC\n"
        "  JOIN KARDO_FIS.BEM B ON B.ID_BEM = CC.ID_BEM\n"
        " WHERE B.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "   AND ") + periodo(QStringLiteral("CC.DATA_REFERENCIA")) + QStringLiteral("\n"
        "   AND ") + noPeriodo(QStringLiteral("B.DATA_BAIXA")) + QStringLiteral("\n"
        "UNION ALL\n"
        "SELECT DISTINCT B.ID_BEM, substr(B.CODIGO_BEM, 1, 15), date_trunc('day', B.DATA_BAIXA), 'OT', 0, '000', 0\n"
        "  FROM KARDO_FIS.CONTA_CORRENTE_CIAP CC\n"
        "  JOIN KARDO_FIS.BEM B ON B.ID_BEM = CC.ID_BEM\n"
        " WHERE B.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "   AND CC.ATIVO = 1\n"
        "   AND ") + periodo(QStringLiteral("CC.DATA_REFERENCIA")) + QStringLiteral("\n"
        "   AND ") + noPeriodo(QStringLiteral("B.DATA_BAIXA")) + QStringLiteral("\n"
        "),\n"
        "G AS (\n"
        "SELECT M.ID_BEM, M.COD_IND_BEM, M.DATA_MOV, M.TIPO_MOV, sum(M.VL_OP) AS VL_OP, M.NUM_PARC, M.VL_PARC\n"
        "  FROM M\n"
        " GROUP BY M.ID_BEM, M.COD_IND_BEM, M.DATA_MOV, M.TIPO_MOV, M.NUM_PARC, M.VL_PARC\n"
        ")\n"
        "SELECT 'G125' AS REG, G.COD_IND_BEM, ") + data(QStringLiteral("G.DATA_MOV")) + QStringLiteral(" AS DT_MOV, G.TIPO_MOV,\n"
        "       ") + decimal(QStringLiteral("G.VL_OP")) + QStringLiteral(" AS VL_IMOB_ICMS_OP,\n"
        "       '0,00' AS VL_IMOB_ICMS_ST, '0,00' AS VL_IMOB_ICMS_FRT, '0,00' AS VL_IMOB_ICMS_DIF,\n"
        "       G.NUM_PARC, ") + decimal(QStringLiteral("G.VL_PARC")) + QStringLiteral(" AS VL_PARC_PASS,\n"
        "       G.ID_BEM,\n"
        "       ") + decimal(QStringLiteral("sum(CASE WHEN G.TIPO_MOV = 'SI' THEN G.VL_OP ELSE 0 END) OVER ()")) + QStringLiteral(" AS SALDO_IN_ICMS,\n"
        "       ") + decimal(QStringLiteral("sum(G.VL_PARC) OVER ()")) + QStringLiteral(" AS SOM_PARC\n"
        "  FROM G\n"
        " ORDER BY G.COD_IND_BEM, G.NUM_PARC, G.TIPO_MOV, G.DATA_MOV"));

    // The inbound documents of the asset, for the movements that carry them; the G125 values
    // ride along for G140.
    c.insert(QStringLiteral("Q_RegistroG130"), QStringLiteral(
        "SELECT DISTINCT 'G130' AS REG, '1' AS IND_EMIT, CAST(V.COD_PART AS text) AS COD_PART, V.MODELO AS COD_MOD,\n"
        "       substr(btrim(V.SERIE), 1, 3) AS SER, substr(CAST(V.DOCUMENTO AS text), 1, 9) AS NUM_DOC,\n"
        "       coalesce(V.CHAVE_ACESSO, ' ') AS CHV_NFE_CTE, ") + data(QStringLiteral("V.DATA_EMISSAO")) + QStringLiteral(" AS DT_DOC,\n"
        "       ' ' AS NUM_DA,\n"
        "       V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, B.ID_BEM,\n"
        "       CAST(:vl_imob_icms_op AS text) AS VL_IMOB_ICMS_OP, CAST(:vl_imob_icms_st AS text) AS VL_IMOB_ICMS_ST,\n"
        "       CAST(:vl_imob_icms_frt AS text) AS VL_IMOB_ICMS_FRT, CAST(:vl_imob_icms_dif AS text) AS VL_IMOB_ICMS_DIF\n"
        "  FROM KARDO_FIS.BEM B\n"
        "  JOIN KARDO_FIS.V_NOTA_ENTRADA_ICMS V ON V.ID_ITEM_NOTA = B.ID_ITEM_NOTA\n"
        " WHERE B.ID_BEM = CAST(:id_bem AS integer)\n"
        "   AND V.REGISTRO_EFD IN (") + Registros + QStringLiteral(")\n"
        "   AND CAST(:tipo_mov AS text) IN ('SI', 'IM', 'IA', 'MC', 'AT', 'PE', 'OT')\n"
        " ORDER BY V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA"));

    c.insert(QStringLiteral("Q_RegistroG140"), QStringLiteral(
        "SELECT 'G140' AS REG, CAST(row_number() OVER (ORDER BY V.ID_ITEM_NOTA) AS text) AS NUM_ITEM,\n"
        "       V.PRODUTO AS COD_ITEM, ") + decimal(QStringLiteral("trunc(V.QUANTIDADE, 3)"), 5) + QStringLiteral(" AS QTD,\n"
        "       btrim(V.UNIDADE) AS UNID,\n"
        "       CAST(:vl_imob_icms_op AS text) AS VL_ICMS_OP_APLICADO, CAST(:vl_imob_icms_st AS text) AS VL_ICMS_ST_APLICADO,\n"
        "       CAST(:vl_imob_icms_frt AS text) AS VL_ICMS_FRT_APLICADO, CAST(:vl_imob_icms_dif AS text) AS VL_ICMS_DIF_APLICADO,\n"
        "       CASE WHEN V.CODIGO_PRODUTO IS NULL THEN V.CODIGO_MATERIAL ELSE 0 END AS ITEM_MATERIAL\n"
        "  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
        "  JOIN KARDO_FIS.BEM B ON B.ID_ITEM_NOTA = V.ID_ITEM_NOTA\n"
        " WHERE V.ID_NOTA_FISCAL = CAST(:id_nota_fiscal AS integer)\n"
        "   AND V.ID_ITEM_NOTA = CAST(:id_item_nota AS integer)\n"
        "   AND B.ID_BEM = CAST(:id_bem AS integer)"));
}

void FontesCiapBloco0(QHash<QString, QString>& c)
{
    c.insert(QStringLiteral("Q_Registro0300"), QStringLiteral(
        "SELECT '0300' AS REG, substr(B.CODIGO_BEM, 1, 15) AS COD_IND_BEM,\n"
        "       CASE WHEN BA.ID_BEM IS NULL THEN '1' ELSE '2' END AS IDENT_MERC,\n"
        "       substr(B.DESCRICAO, 1, 60) AS DESCR_ITEM,\n"
        "       coalesce(substr(P.CODIGO_BEM, 1, 15), ' ') AS COD_PRNC,\n"
        "       coalesce(C.CLASSIFICACAO, ' ') AS COD_CTA,\n"
        "       '48' AS NR_PARC,\n"
        "       B.ID_BEM\n"
        "  FROM KARDO_FIS.BEM B\n"
        "  LEFT JOIN KARDO_FIS.BEM_AGREGADO BA ON BA.ID_BEM_AGREGADO = B.ID_BEM\n"
        "  LEFT JOIN KARDO_FIS.BEM P ON P.ID_BEM = BA.ID_BEM\n"
        "  LEFT JOIN KARDO_FIS.CATEGORIA CT ON CT.ID_CATEGORIA = B.ID_CATEGORIA\n"
        "  LEFT JOIN KARDO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = CT.CODIGO_CONTA_AQUISICAO\n"
        " WHERE B.ID_BEM IN (") + bensCiapComPrincipais() + QStringLiteral(")\n"
        " ORDER BY substr(B.CODIGO_BEM, 1, 15) COLLATE \"C\", B.ID_BEM"));

    c.insert(QStringLiteral("Q_Registro0305"), QStringLiteral(
        "SELECT '0305' AS REG, CAST(O.CODIGO_OBJETO_CUSTO AS text) AS COD_CCUS,\n"
        "       coalesce(nullif(substr(btrim(B.LOCALIZACAO), 1, 255), ''), '.') AS FUNC,\n"
        "       coalesce(CAST(B.VIDA_UTIL * 12 AS text), ' ') AS VIDA_UTIL\n"
        "  FROM KARDO_FIS.BEM B\n"
        "  JOIN KARDO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = B.CODIGO_OBJETO_CUSTO\n"
        " WHERE B.ID_BEM = CAST(:id_bem AS integer)"));

    // The acquisition accounts of the assets' categories, and the account of the inventory
    // lines when block H writes them (its code as H010 writes it).
    const QString conta = QStringLiteral(
        "SELECT '0500' AS REG, ") + data(QStringLiteral("coalesce(C.DATA_CRIACAO, CAST(kardo.sysdate() AS date))"))
        + QStringLiteral(" AS DT_ALT,\n"
        "       coalesce(C.GRUPO_CONTAS, ' ') AS COD_NAT_CC,\n"
        "       CASE WHEN pkg_conta_contabil.possui_filhos(C.CODIGO_CONTA_CONTABIL) = 0 THEN 'A' ELSE 'S' END AS IND_CTA,\n"
        "       CAST(pkg_conta_contabil.nivel(C.CLASSIFICACAO) AS text) AS NIVEL,\n"
        "       %1 AS COD_CTA,\n"
        "       substr(kardo.retira_espacos(kardo.tira_acento(C.DESCRICAO)), 1, 60) AS NOME_CTA\n"
        "  FROM KARDO_FIS.CONTA_CONTABIL C\n");
    c.insert(QStringLiteral("Q_Registro0500"), QStringLiteral("SELECT R.* FROM (\n")
        + conta.arg(QStringLiteral("C.CLASSIFICACAO")) + QStringLiteral(
        " WHERE C.CODIGO_CONTA_CONTABIL IN (SELECT CT.CODIGO_CONTA_AQUISICAO\n"
        "                                     FROM KARDO_FIS.BEM B\n"
        "                                     JOIN KARDO_FIS.CATEGORIA CT ON CT.ID_CATEGORIA = B.ID_CATEGORIA\n"
        "                                    WHERE B.ID_BEM IN (") + bensCiapComPrincipais() + QStringLiteral("))\n"
        "UNION\n")
        + conta.arg(QStringLiteral("C.CONTA")) + QStringLiteral(
        " WHERE coalesce(CAST(:inventario_com_linhas AS integer), 0) = 1\n"
        "   AND C.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)\n"
        "   AND C.CONTA = coalesce(nullif(btrim(CAST(:codigo_conta_contabil AS text)), ''),\n"
        "                          (SELECT K.CONTA_INVENTARIO_EFD FROM KARDO.CONFIG_KARDO K))\n"
        ") R\n"
        " ORDER BY R.COD_CTA COLLATE \"C\""));

    c.insert(QStringLiteral("Q_Registro0600"), QStringLiteral(
        "SELECT '0600' AS REG, ") + data(QStringLiteral("coalesce(O.DATA_CRIACAO, CAST(:data_final AS date))"))
        + QStringLiteral(" AS DT_ALT,\n"
        "       CAST(O.CODIGO_OBJETO_CUSTO AS text) AS COD_CCUS, substr(O.DESCRICAO, 1, 60) AS CCUS\n"
        "  FROM KARDO_GER.OBJETO_CUSTO O\n"
        " WHERE O.ATIVO = 1\n"
        "   AND O.CODIGO_OBJETO_CUSTO IN (SELECT B.CODIGO_OBJETO_CUSTO\n"
        "                                   FROM KARDO_FIS.BEM B\n"
        "                                   JOIN KARDO_FIS.CATEGORIA CT ON CT.ID_CATEGORIA = B.ID_CATEGORIA\n"
        "                                  WHERE CT.CODIGO_CONTA_AQUISICAO IS NOT NULL\n"
        "                                    AND B.ID_BEM IN (") + bensCiapComPrincipais() + QStringLiteral("))\n"
        " ORDER BY O.CODIGO_OBJETO_CUSTO"));
}

namespace {

No registro(const char* reg, QList<Vinculo> vinculos = {}, QList<No> filhos = {})
{
    No n;
    n.registro = QLatin1String(reg);
    n.fonte = QStringLiteral("Q_Registro") + n.registro;
    n.vinculos = std::move(vinculos);
    n.filhos = std::move(filhos);
    return n;
}

}  // namespace

QList<No> RegistrosCiapBloco0(bool contas)
{
    if (!contas) {
        No r0305 = registro("0305", {Vinculo{QStringLiteral("id_bem"), Vinculo::Origem::Pai, QStringLiteral("ID_BEM")}});
        r0305.soPrimeiraLinha = true;
        return {registro("0300", {}, {r0305})};
    }
    return {registro("0500"), registro("0600")};
}

void RegistrosBlocoG(Perfil& p)
{
    Bloco* g = p.bloco(QLatin1Char('G'));
    const auto pai = [](const char* parametro, const char* coluna) {
        return Vinculo{QLatin1String(parametro), Vinculo::Origem::Pai, QLatin1String(coluna)};
    };
    const QList<Vinculo> valores = {pai("vl_imob_icms_op", "VL_IMOB_ICMS_OP"), pai("vl_imob_icms_st", "VL_IMOB_ICMS_ST"),
                                    pai("vl_imob_icms_frt", "VL_IMOB_ICMS_FRT"), pai("vl_imob_icms_dif", "VL_IMOB_ICMS_DIF")};
    No g140 = registro("G140", valores + QList<Vinculo>{pai("id_nota_fiscal", "ID_NOTA_FISCAL"),
                                                        pai("id_item_nota", "ID_ITEM_NOTA"), pai("id_bem", "ID_BEM")});
    No g130 = registro("G130", valores + QList<Vinculo>{pai("tipo_mov", "TIPO_MOV"), pai("id_bem", "ID_BEM")}, {g140});
    // G110 takes two totals of G125, so a hook composes it; G125 follows it with its children.
    No g110 = registro("G110");
    g110.gancho = QStringLiteral("G110");
    g->registros = {g110, registro("G125", {}, {g130})};
}

namespace {

db::Query& abre(GeracaoEFD& g, const QString& id)
{
    db::Query& q = g.fonte(id);
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    return q;
}

}  // namespace

void GanchosBlocoG(GeracaoEFD& g)
{
    // Block 0 writes the assets, their accounts and cost centres only when block G has data.
    g.condicoes.insert(QStringLiteral("bloco_g_com_dados"),
                       [](GeracaoEFD& r) { return !abre(r, QStringLiteral("Q_RegistroG110")).isEmpty(); });
    g.condicoes.insert(QStringLiteral("bloco_g_com_0305"), [](GeracaoEFD& r) {
        return r.contador(QStringLiteral("0305")) > 0 && !abre(r, QStringLiteral("Q_RegistroG110")).isEmpty();
    });
    g.movimentos.insert(QStringLiteral("movimento_G"),
                        [](GeracaoEFD& r) { return abre(r, QStringLiteral("Q_RegistroG110")).isEmpty() ? 0 : 1; });
    g.ganchos.insert(QStringLiteral("G110"), [](GeracaoEFD& r, const No&, db::Query*) {
        db::Query& g110 = abre(r, QStringLiteral("Q_RegistroG110"));
        for (g110.first(); !g110.eof(); g110.next()) {
            db::Query& g125 = abre(r, QStringLiteral("Q_RegistroG125"));
            const auto campo = [](db::Query& q, const char* nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
            const bool parcelas = !g125.isEmpty();
            QStringList valores;
            for (const char* nome : {"REG", "DT_INI", "DT_FIN"}) valores << campo(g110, nome);
            valores << (parcelas ? campo(g125, "SALDO_IN_ICMS") : QString())
                    << (parcelas ? campo(g125, "SOM_PARC") : QString());
            for (const char* nome : {"VL_TRIB_EXP", "VL_TOTAL", "IND_PER_SAI", "ICMS_APROP", "SOM_ICMS_OC"})
                valores << campo(g110, nome);
            r.escreveLinha(QStringLiteral("G110"), valores);
        }
    });
}

}  // namespace kardo::efd
