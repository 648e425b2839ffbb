// Block K: the production and stock control of the period.
#include "efd/current/EfdBlocosGHK.h"
#include "efd/current/EfdFormatosGHK.h"
#include "efd/current/EfdGeracao.h"
#include "efd/current/EfdLeiaute.h"
#include "platform/db/query.h"

namespace kardo::efd {

using namespace ghk;

namespace {

const QString TemBlocoK = QStringLiteral("tem_bloco_k");

db::Query& abre(GeracaoEFD& g, const QString& id)
{
    db::Query& q = g.fonte(id);
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    return q;
}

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
        "       X.CODIGO_MATERIAL, X.UNIDADE, X.TIPO_MATERIAL\n"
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
}

void RegistrosBlocoK(Perfil& p)
{
    Bloco* k = p.bloco(QLatin1Char('K'));
    const auto no = [](const char* registro, int campos) {
        return No{QLatin1String(registro), QStringLiteral("Q_Registro") + QLatin1String(registro), campos, false, {},
                  TemBlocoK, {}, {}, {}, {}};
    };
    k->registros.clear();
    if (p.versao >= QLatin1String("017")) k->registros << no("K010", 2);
    k->registros << no("K100", 3) << no("K200", 6);
}

void GanchosBlocoK(GeracaoEFD& g)
{
    // K001 has data when the assessment asks for block K and a balance at the period end is
    // above 0; only then the body is written.
    g.movimentos.insert(QStringLiteral("movimento_K"), [](GeracaoEFD& r) {
        const bool gera = r.registro0000().fieldByName(QStringLiteral("GERA_BLOCO_K")).asFloat() == 1;
        const int tem = gera && !abre(r, QStringLiteral("Q_RegistroK200")).isEmpty() ? 1 : 0;
        r.defineValor(TemBlocoK, tem);
        return tem;
    });
    g.condicoes.insert(TemBlocoK, [](GeracaoEFD& r) { return r.valores().value(TemBlocoK).toInt() == 1; });
}

}  // namespace kardo::efd
