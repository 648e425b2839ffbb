// Block H: the physical inventory at a base date, from the stock or from the saved inventory.
#include "efd/EfdBlocos.h"
#include "efd/EfdInventario.h"
#include "efd/EfdCatalogo.h"
#include "efd/EfdSql.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "frame/U_KARDO.h"
#include "platform/core/money.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace kardo::efd {

using namespace sql;

namespace {

const QString Alias = QStringLiteral("Data_Base");

// The unit value of a stock row by the valuation option; materials always at average cost,
// or their market cost when that is 0.
QString valorUnitario()
{
    const QString empresaCusto = QStringLiteral("/*@in 015-015*/CAST(:codigo_empresa AS integer)/*@end*//*@in 016-017*/A.CODIGO_EMPRESA/*@end*/");
    return QStringLiteral(
               "CASE WHEN M.TIPO_MATERIAL = 'P' THEN\n"
               "         round(coalesce(CASE CAST(:custo AS integer)\n"
               "           WHEN 0 THEN KARDO_PCP.CUSTO_PRODUTO(PR.CODIGO_PRODUTO, CAST(:data_base AS timestamp), A.CODIGO_ALMOXARIFADO)\n"
               "           WHEN 1 THEN KARDO_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, CAST(:data_base AS timestamp), %1)\n"
               "           WHEN 2 THEN KARDO_VEN.PRECO_CALCULADO_DATA(CAST(:sequencial_tabela_preco AS numeric), PR.CODIGO_PRODUTO,\n"
               "                                                      CAST(:data_base AS timestamp))\n"
               "           WHEN 3 THEN KARDO_MAT.F_VALOR_ULTIMA_ENTRADA(M.CODIGO_MATERIAL, CAST(:data_base AS timestamp))\n"
               "         END, 0), 2)\n"
               "     ELSE round(coalesce(nullif(KARDO_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, CAST(:data_base AS timestamp), %1), 0),\n"
               "                         M.CUSTO_MERCADO, 0), 6)\n"
               "END")
        .arg(empresaCusto);
}

// The inventory rows before grouping: the stock of the scope's storage locations at the base
// date ("N"), or the saved inventory of company, period and base date ("S"). Every stock row
// counts, also two equal ones of two locations.
QString linhasInventario()
{
    return QStringLiteral(
        "SELECT CASE WHEN M.TIPO_MATERIAL = 'P' THEN CAST(PR.CODIGO_PRODUTO AS text) ELSE 'M' || M.CODIGO_MATERIAL END AS COD_ITEM,\n"
        "       CASE WHEN M.TIPO_MATERIAL = 'P' THEN PR.DESCRICAO ELSE M.NOME END AS DESCRICAO,\n"
        "       CASE WHEN M.TIPO_MATERIAL = 'P' THEN PR.CODIGO_UNIDADE_MEDIDA ELSE M.CODIGO_UNIDADE_MEDIDA END AS UNID,\n"
        "       M.TIPO_MATERIAL, M.CODIGO_MATERIAL, PR.CODIGO_PRODUTO,\n"
        "       CASE WHEN A.ID_ENTIDADE_RELACIONADA IS NOT NULL THEN A.CODIGO_ALMOXARIFADO END AS CODIGO_ALMOXARIFADO,\n"
        "       coalesce(A.TERCEIROS, 0) AS IND_PROP, A.ID_ENTIDADE_RELACIONADA AS ID_ENTIDADE,\n"
        "       KARDO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M.CODIGO_MATERIAL, A.CODIGO_ALMOXARIFADO, CAST(:data_base AS timestamp)) AS QTD,\n"
        "       ") + valorUnitario() + QStringLiteral(" AS VL_UNIT,\n"
        "       CAST(NULL AS numeric) AS VL_ITEM\n"
        "  FROM KARDO_MAT.ESTOQUE E\n"
        "  JOIN KARDO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
        "  JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL\n"
        "  JOIN KARDO_MAT.FAMILIA_MATERIAL F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
        "  LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND PR.PRINCIPAL = 1\n"
        " WHERE CAST(:ultimo_processamento AS text) = 'N'\n"
        "   AND A.CODIGO_EMPRESA IN (/*@empresas*/)\n"
        "   AND F.IMPRIME_INVENTARIO = 1\n"
        "   AND coalesce(M.APLICACAO_DIRETA, 0) <> 1\n"
        "   AND M.SITUACAO IS DISTINCT FROM CAST(:situacao AS text)\n"
        "   AND ((M.TIPO_MATERIAL = 'P' AND PR.CODIGO_PRODUTO IS NOT NULL) OR M.TIPO_MATERIAL = 'M')\n"
        "UNION ALL\n"
        "SELECT coalesce(CAST(I.CODIGO_PRODUTO AS text), 'M' || I.CODIGO_MATERIAL),\n"
        "       coalesce(I.DESCRICAO, PR.DESCRICAO, M.NOME), I.UNIDADE,\n"
        "       CASE WHEN I.CODIGO_PRODUTO IS NULL THEN 'M' ELSE 'P' END, I.CODIGO_MATERIAL, I.CODIGO_PRODUTO,\n"
        "       I.CODIGO_ALMOXARIFADO, CAST(coalesce(nullif(I.IND_PROP, ''), '0') AS integer), I.ID_ENTIDADE,\n"
        "       I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_ITEM\n"
        "  FROM KARDO_FIS.INVENTARIO_EFD I\n"
        "  LEFT JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
        "  LEFT JOIN KARDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"
        " WHERE CAST(:ultimo_processamento AS text) = 'S'\n"
        "   AND I.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
        "   AND CAST(I.DATA_INICIAL AS date) = CAST(:data_inicial AS date)\n"
        "   AND CAST(I.DATA_FINAL AS date) = CAST(:data_final AS date)\n"
        "   AND CAST(I.DATA_BASE AS date) = CAST(:data_base AS date)");
}

QString textoVL_INV(qint64 centavos)
{
    // "###############0.00" with the decimal comma; the total is above 0.
    return QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

db::Query& abre(GeracaoEFD& g, const QString& id)
{
    db::Query& q = g.fonte(id);
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    return q;
}

}  // namespace

void FontesBlocoH(QHash<QString, QString>& c)
{
    // The inventory of the window's grid and of its saving: one row per item, storage
    // location with a related entity, ownership and participant.
    c.insert(QStringLiteral("Q_Inventario"), QStringLiteral(
        "SELECT X.COD_ITEM, substr(X.DESCRICAO, 1, 200) AS DESCRICAO, X.UNID,\n"
        "       trunc(sum(X.QTD), 3) AS QTD, trunc(max(X.VL_UNIT), 6) AS VL_UNIT,\n"
        "       coalesce(sum(X.VL_ITEM), round(sum(X.QTD) * trunc(max(X.VL_UNIT), 6), 2)) AS VL_ITEM,\n"
        "       X.IND_PROP, X.ID_ENTIDADE AS COD_PART, X.CODIGO_ALMOXARIFADO, X.CODIGO_PRODUTO, X.CODIGO_MATERIAL\n"
        "  FROM (\n") + linhasInventario() + QStringLiteral("\n) X\n"
        " GROUP BY X.COD_ITEM, X.DESCRICAO, X.UNID, X.CODIGO_ALMOXARIFADO, X.IND_PROP, X.ID_ENTIDADE, X.CODIGO_PRODUTO,\n"
        "          X.CODIGO_MATERIAL\n"
        "HAVING sum(X.QTD) > 0\n"
        " ORDER BY X.COD_ITEM COLLATE \"C\", X.IND_PROP, X.ID_ENTIDADE"));

    // H010 per item, ownership and participant: stock held at third parties keeps its own line.
    c.insert(QStringLiteral("Q_RegistroH005_H010"), QStringLiteral(
        "SELECT 'H010' AS REG, Y.COD_ITEM, Y.UNID,\n"
        "       ") + decimal(QStringLiteral("Y.QTD"), 3) + QStringLiteral(" AS QTD,\n"
        "       ") + decimal(QStringLiteral("Y.VL_UNIT"), 6) + QStringLiteral(" AS VL_UNIT,\n"
        "       ") + decimal(QStringLiteral("Y.VALOR_ITEM")) + QStringLiteral(" AS VL_ITEM,\n"
        "       CAST(Y.IND_PROP AS text) AS IND_PROP,\n"
        "       CASE WHEN Y.IND_PROP = 0 THEN ' ' ELSE coalesce(CAST(Y.ID_ENTIDADE AS text), ' ') END AS COD_PART,\n"
        "       ' ' AS TXT_COMPL,\n"
        "       coalesce(nullif(btrim(CAST(:codigo_conta_contabil AS text)), ''),\n"
        "                (SELECT K.CONTA_INVENTARIO_EFD FROM KARDO.CONFIG_KARDO K)) AS COD_CTA,\n"
        "       ") + decimal(QStringLiteral("Y.VALOR_ITEM")) + QStringLiteral(" AS VL_ITEM_IR,\n"
        "       Y.VALOR_ITEM, sum(Y.VALOR_ITEM) OVER () AS VALOR_TOTAL,\n"
        "       ") + decimal(QStringLiteral("sum(Y.VALOR_ITEM) OVER ()")) + QStringLiteral(" AS VL_INV,\n"
        "       ") + data(QStringLiteral("CAST(:data_base AS date)")) + QStringLiteral(" AS DT_INV,\n"
        "       Y.QTD AS QUANTIDADE, Y.DESCRICAO, Y.TIPO_MATERIAL, Y.CODIGO_MATERIAL,\n"
        "       CASE WHEN Y.TIPO_MATERIAL = 'M' THEN Y.CODIGO_MATERIAL ELSE 0 END AS ITEM_MATERIAL\n"
        "  FROM (\n"
        "SELECT X.COD_ITEM, X.DESCRICAO, btrim(X.UNID) AS UNID, X.TIPO_MATERIAL, X.CODIGO_MATERIAL, X.IND_PROP, X.ID_ENTIDADE,\n"
        "       trunc(sum(X.QTD), 3) AS QTD, trunc(max(X.VL_UNIT), 6) AS VL_UNIT,\n"
        "       coalesce(sum(X.VL_ITEM), trunc(sum(X.QTD) * trunc(max(X.VL_UNIT), 6), 2)) AS VALOR_ITEM\n"
        "  FROM (\n") + linhasInventario() + QStringLiteral("\n) X\n"
        " GROUP BY X.COD_ITEM, X.DESCRICAO, btrim(X.UNID), X.TIPO_MATERIAL, X.CODIGO_MATERIAL, X.IND_PROP, X.ID_ENTIDADE\n"
        "HAVING sum(X.QTD) > 0\n"
        ") Y\n"
        " ORDER BY Y.COD_ITEM COLLATE \"C\", Y.IND_PROP, CAST(Y.ID_ENTIDADE AS text) COLLATE \"C\""));
}

void RegistrosBlocoH(Perfil& p)
{
    Bloco* h = p.bloco(QLatin1Char('H'));
    No h010;
    h010.registro = QStringLiteral("H010");
    h010.fonte = QStringLiteral("Q_RegistroH005_H010");
    // H005 is composed from the pre-pass total; its H010 lines follow it.
    No h005 = h010;
    h005.registro = QStringLiteral("H005");
    h005.gancho = QStringLiteral("H005");
    h005.filhos = {h010};
    h->registros = {h005};
}

void GanchosBlocoH(GeracaoEFD& g)
{
    g.condicoes.insert(QStringLiteral("coleta_h"),
                       [](GeracaoEFD& r) { return r.valores().value(QStringLiteral("gera_bloco_h")).toInt() == 1; });
    g.movimentos.insert(QStringLiteral("movimento_H"), [](GeracaoEFD& r) { return r.totalBlocoH > 0 ? 1 : 0; });
    g.ganchos.insert(QStringLiteral("H005"), [](GeracaoEFD& r, const No& h005, db::Query*) {
        if (r.totalBlocoH <= 0) return;
        db::Query& q = abre(r, QStringLiteral("Q_RegistroH005_H010"));
        if (q.isEmpty()) return;
        q.first();
        r.escreveLinha(h005.registro, {h005.registro, q.fieldByName(QStringLiteral("DT_INV")).asString(),
                                       textoVL_INV(r.totalBlocoH), QStringLiteral("01")});
        for (const No& h010 : h005.filhos)
            for (q.first(); !q.eof(); q.next()) r.escreveLinha(h010.registro, q, h010.campos);
    });
}

QHash<QString, QVariant> ValoresInventario(int codigoEmpresa, const OpcoesInventario& o)
{
    return {
        {QStringLiteral("data_base"), o.dataBase},
        {QStringLiteral("custo"), o.custo},
        {QStringLiteral("sequencial_tabela_preco"), o.sequencialTabelaPreco},
        {QStringLiteral("codigo_conta_contabil"), o.contaContabil},
        {QStringLiteral("situacao"), o.semInativos ? QStringLiteral("B") : QStringLiteral("T")},
        {QStringLiteral("ultimo_processamento"), o.ultimoProcessamento ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("empresa"), QString::number(codigoEmpresa)},
    };
}

void PreparaBlocoH(GeracaoEFD& g, const OpcoesInventario& o)
{
    const QHash<QString, QVariant> valores = ValoresInventario(g.parametros().codigoEmpresa, o);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) g.defineValor(it.key(), it.value());
    const bool gera = o.geraBlocoH;
    g.defineValor(QStringLiteral("gera_bloco_h"), gera ? 1 : 0);
    g.preBlocoH = [gera](GeracaoEFD& r) {
        r.totalBlocoH = 0;
        if (!gera) return;
        db::Query& q = abre(r, QStringLiteral("Q_RegistroH005_H010"));
        if (!q.isEmpty()) {
            q.first();
            r.totalBlocoH = toCents(q.fieldByName(QStringLiteral("VALOR_TOTAL")).value());
        }
        // Block 0 declares the account of the H010 lines.
        r.defineValor(QStringLiteral("inventario_com_linhas"), r.totalBlocoH > 0 ? 1 : 0);
    };
}

void AbreInventario(db::Query& inventario, const Perfil& perfil, const ChaveInventario& chave,
                    const OpcoesInventario& o)
{
    if (inventario.sql().text().isEmpty())
        inventario.setSql(ExpandeFonte(QStringLiteral("Q_Inventario"), perfil));
    inventario.close();
    QHash<QString, QVariant> valores = ValoresInventario(chave.codigoEmpresa, o);
    valores.insert(QStringLiteral("codigo_empresa"), chave.codigoEmpresa);
    valores.insert(QStringLiteral("data_inicial"), chave.dataInicial);
    valores.insert(QStringLiteral("data_final"), chave.dataFinal);
    valores.insert(QStringLiteral("data_base"), chave.dataBase);
    for (db::Param& p : inventario.params()) p.setValue(valores.value(p.name().toLower()));
    inventario.open();
}

void GravaInventario(const ChaveInventario& chave, db::Query* inventario)
{
    ExecutaNaTransacao(db::Database::byAlias(Alias), [&] {
        db::Query apaga(Alias);
        apaga.setSql(QStringLiteral(
            "DELETE FROM KARDO_FIS.INVENTARIO_EFD\n"
            " WHERE CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)\n"
            "   AND CAST(DATA_INICIAL AS date) = CAST(:data_inicial AS date)\n"
            "   AND CAST(DATA_FINAL AS date) = CAST(:data_final AS date)"));
        apaga.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(chave.codigoEmpresa);
        apaga.paramByName(QStringLiteral("data_inicial")).setAsDate(chave.dataInicial);
        apaga.paramByName(QStringLiteral("data_final")).setAsDate(chave.dataFinal);
        apaga.execSql();
        if (!inventario) return;
        db::Query insere(Alias);
        insere.setSql(QStringLiteral(
            "INSERT INTO KARDO_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_BASE,\n"
            "       CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_ITEM, IND_PROP,\n"
            "       ID_ENTIDADE, CODIGO_ALMOXARIFADO)\n"
            "VALUES (nextval('kardo_fis.sq_inventario_efd'), CAST(:codigo_empresa AS integer), CAST(:data_inicial AS date),\n"
            "        CAST(:data_final AS date), CAST(:data_base AS date), CAST(:codigo_produto AS integer),\n"
            "        CAST(:codigo_material AS integer), :descricao, :unidade, CAST(:quantidade AS numeric),\n"
            "        CAST(:valor_unitario AS numeric), CAST(:valor_item AS numeric), :ind_prop,\n"
            "        CAST(:id_entidade AS integer), CAST(:codigo_almoxarifado AS integer))"));
        insere.prepare();
        for (inventario->first(); !inventario->eof(); inventario->next()) {
            const auto campo = [&](const char* nome) { return inventario->fieldByName(QLatin1String(nome)).value(); };
            const QVariant participante = campo("COD_PART");
            const bool temParticipante = !participante.isNull() && participante.toString() != QLatin1String("0");
            insere.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(chave.codigoEmpresa);
            insere.paramByName(QStringLiteral("data_inicial")).setAsDate(chave.dataInicial);
            insere.paramByName(QStringLiteral("data_final")).setAsDate(chave.dataFinal);
            insere.paramByName(QStringLiteral("data_base")).setAsDate(chave.dataBase);
            insere.paramByName(QStringLiteral("codigo_produto")).setValue(campo("CODIGO_PRODUTO"));
            insere.paramByName(QStringLiteral("codigo_material")).setValue(campo("CODIGO_MATERIAL"));
            insere.paramByName(QStringLiteral("descricao")).setValue(campo("DESCRICAO"));
            insere.paramByName(QStringLiteral("unidade")).setValue(campo("UNID"));
            insere.paramByName(QStringLiteral("quantidade")).setValue(campo("QTD"));
            insere.paramByName(QStringLiteral("valor_unitario")).setValue(campo("VL_UNIT"));
            insere.paramByName(QStringLiteral("valor_item")).setValue(campo("VL_ITEM"));
            insere.paramByName(QStringLiteral("ind_prop")).setAsString(inventario->fieldByName(QStringLiteral("IND_PROP")).asString());
            insere.paramByName(QStringLiteral("id_entidade")).setValue(temParticipante ? participante : QVariant());
            insere.paramByName(QStringLiteral("codigo_almoxarifado"))
                .setValue(temParticipante ? campo("CODIGO_ALMOXARIFADO") : QVariant());
            insere.execSql();
        }
    }, {});
}

}  // namespace kardo::efd
