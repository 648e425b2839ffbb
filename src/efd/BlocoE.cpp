// Block E: the period's assessment as the assessment tables hold it (own ICMS, ST per state,
// DIFAL and FCP per state, IPI). Nothing is computed here but sums of the stored rows.
#include "efd/EfdBlocos.h"

#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "efd/EfdSql.h"
#include "platform/db/query.h"

namespace kardo::efd {

using sql::data;
using sql::decimal;
using sql::valor;

namespace {

using sql::naFaixa;

const QString Entradas = QStringLiteral(
    "KARDO_FIS.APURACAO_ICMS_ITEM I\n"
    "  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS");
const QString Origem = QStringLiteral("coalesce(nullif(btrim(I.ORIGEM), ''), 'M')");
const QString Especie = QStringLiteral("coalesce(nullif(btrim(I.TIPO_AJUSTE), ''), 'CP')");
const QString Automatico = QStringLiteral("coalesce(I.AUTOMATICO, 0) = 1");
const QString NaoEstorno = QStringLiteral("coalesce(H.ESTORNO, 0) = 0");
const QString NaoExtra = QStringLiteral("coalesce(H.EXTRA_APURACAO, 0) = 0");
const QString Estados14 =
    QStringLiteral("('BA', 'PB', 'AL', 'GO', 'MG', 'TO', 'AC', 'AP', 'AM', 'DF', 'MT', 'PR', 'RJ', 'RS')");
// The entry's description: the typed remark of FEEF entries, else the history's text.
const QString Descricao =
    QStringLiteral("CASE WHEN %1 = 'F' THEN btrim(I.OBSERVACAO) ELSE btrim(H.DESCRICAO) END").arg(Origem);

// Character n of the adjustment code: of the trimmed code from 017 on.
QString caractere(int n)
{
    return QStringLiteral("substr(CASE WHEN %1 THEN btrim(I.CODIGO_AJUSTE) ELSE I.CODIGO_AJUSTE END, %2, 1)")
        .arg(naFaixa("017", "017"))
        .arg(n);
}
const QString C3 = caractere(3);
const QString C4 = caractere(4);
const QString C4Ajuste = QStringLiteral("%1 IN ('0', '3', '4', '5', '6', '7', '8')").arg(caractere(4));

// The sum of the assessment A's entries that meet the condition.
QString ajustes(const QString& condicao, bool soEfdGia = true)
{
    return QStringLiteral("(SELECT coalesce(sum(I.VALOR), 0) FROM %1\n"
                          "          WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS%2\n"
                          "            AND %3)")
        .arg(Entradas, soEfdGia ? QStringLiteral(" AND H.EFD_GIA = 1") : QString(), condicao);
}

// The DIFAL adjustment code of an inbound item: the item's, else its category's (015: the
// category's alone).
const QString CodigoDifal = QStringLiteral(
    "CASE WHEN %1 THEN nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')\n"
    "            ELSE coalesce(nullif(btrim(NE.COD_AJUSTE_DIFAL), ''), nullif(btrim(NE.CODIGO_AJUSTE_DIF_ALIQUOTA), '')) END")
                                .arg(naFaixa("015", "015"));

// The truncated DIFAL of the inbound items of the assessment A's company (EA) within its
// dates that carry an adjustment code and meet the condition.
QString difalEntradas(const QString& condicao)
{
    return QStringLiteral(
               "(SELECT coalesce(sum(trunc(NE.VALOR_ICMS_DIFERENCIAL, 2)), 0)\n"
               "   FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS NE\n"
               "  WHERE NE.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
               "    AND coalesce(NE.COD_SIT, ' ') NOT IN ('02', '03', '04', '05')\n"
               "    AND NE.DIFERENCIAL_ALIQUOTA_ICMS > 0\n"
               "    AND (%1) IS NOT NULL\n"
               "    AND NE.DATA_SAIDA_ENTRADA >= A.DATA_INICIAL AND NE.DATA_SAIDA_ENTRADA < CAST(A.DATA_FINAL AS date) + 1\n"
               "    AND %2)")
        .arg(CodigoDifal, condicao);
}

// Term (a)/(b) of the other credits: the inbound DIFAL of C197 or D197 booked in VL_OUTROS.
QString difalOutrosCreditos(const char* registro)
{
    return difalEntradas(QStringLiteral("(%1 OR coalesce(EA.GERAR_REGISTRO_%2, 0) = 1)\n"
                                        "    AND coalesce(EA.CONS_DIF_ALIQUOTA_%2, 'I') = 'O'\n"
                                        "    AND (%3 OR coalesce(EA.GERA_AJUSTE_DIFAL_E110, 0) = 0)")
                             .arg(naFaixa("015", "015"), QLatin1String(registro), naFaixa("015", "016")));
}

// Term (b)/(c) of the special debits: the inbound DIFAL of C197 or D197 booked in VL_ICMS
// under a code of kind 70.
QString difalDebitoEspecial(const char* registro, const char* documento)
{
    return difalEntradas(
        QStringLiteral("coalesce(EA.GERAR_REGISTRO_%1, 0) = 1\n"
                       "    AND coalesce(EA.CONS_DIF_ALIQUOTA_%1, 'I') = 'I'\n"
                       "    AND (%2 OR NE.REGISTRO_EFD = '%3')\n"
                       "    AND substr(%4, 3, 1) = '7' AND substr(%4, 4, 1) = '0'\n"
                       "    AND (%5 OR (coalesce(EA.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 0\n"
                       "                AND coalesce(EA.GERA_AJUSTE_DIFAL_E110, 0) = 0))")
            .arg(QLatin1String(registro), naFaixa("015", "015"), QLatin1String(documento), CodigoDifal, naFaixa("015", "016")));
}

QString fonteE110()
{
    const QString campos[] = {
        QStringLiteral("VL_TOT_DEBITOS"), QStringLiteral("VL_AJ_DEBITOS"), QStringLiteral("VL_TOT_AJ_DEBITOS"),
        QStringLiteral("VL_ESTORNOS_CRED"), QStringLiteral("VL_TOT_CREDITOS"), QStringLiteral("VL_AJ_CREDITOS"),
        QStringLiteral("VL_TOT_AJ_CREDITOS"), QStringLiteral("VL_ESTORNOS_DEB"), QStringLiteral("VL_SLD_CREDOR_ANT"),
        QStringLiteral("VL_SLD_APURADO"), QStringLiteral("VL_TOT_DED"), QStringLiteral("VL_ICMS_RECOLHER"),
        QStringLiteral("VL_SLD_CREDOR_TRANSPORTAR"), QStringLiteral("DEB_ESP")};
    QString fora = QStringLiteral("SELECT 'E110' AS REG");
    QString zeros = QStringLiteral("SELECT 0");
    for (int i = 0; i < 14; ++i) {
        fora += QStringLiteral(",\n       %1 AS %2").arg(valor(QStringLiteral("sum(X.") + campos[i] + QLatin1Char(')')), campos[i]);
        if (i) zeros += QStringLiteral(", 0");
    }
    const QString debitoAjuste = QStringLiteral("%1 <> 'F' AND H.TIPO = 'D' AND %2").arg(Origem, NaoEstorno);
    const QString creditoAjuste =
        QStringLiteral("H.TIPO = 'C' AND %1 AND %2 IN ('0', '1', '2') AND %3").arg(NaoEstorno, C3, C4Ajuste);
    const QString dentro =
        QStringLiteral(
            "SELECT A.VALOR_SAIDA AS VL_TOT_DEBITOS,\n"
            "       CASE WHEN %1 THEN 0 ELSE %2 END AS VL_AJ_DEBITOS,\n"
            "       %3 AS VL_TOT_AJ_DEBITOS,\n"
            "       coalesce(A.ESTORNO_CREDITO, 0) AS VL_ESTORNOS_CRED,\n"
            "       A.VALOR_ENTRADA AS VL_TOT_CREDITOS,\n"
            "       %4\n"
            "       + %5\n"
            "       + CASE WHEN %6 AND coalesce(EA.GERA_AJUSTE_DIFAL_E110, 0) = 1 THEN %7 ELSE 0 END\n"
            "       + CASE WHEN %8 THEN %9 ELSE 0 END AS VL_AJ_CREDITOS,\n"
            "       %10 AS VL_TOT_AJ_CREDITOS,\n"
            "       coalesce(A.ESTORNO_DEBITO, 0) AS VL_ESTORNOS_DEB,\n"
            "       A.SALDO_CREDOR_PERIODO_ANTERIOR AS VL_SLD_CREDOR_ANT,\n"
            "       A.SALDO_DEVEDOR AS VL_SLD_APURADO,\n"
            "       A.DEDUCAO AS VL_TOT_DED,\n"
            "       A.IMPOSTO_RECOLHER AS VL_ICMS_RECOLHER,\n"
            "       A.SALDO_CREDOR_TRANSPORTAR AS VL_SLD_CREDOR_TRANSPORTAR,\n"
            "       %11\n"
            "       + %12\n"
            "       + %13\n"
            "       + CASE WHEN %6 AND coalesce(EA.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 1 THEN %14 ELSE 0 END AS DEB_ESP\n"
            "  FROM KARDO_FIS.APURACAO_ICMS A\n"
            "  JOIN KARDO_FIS.EMPRESA EA ON EA.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
            " WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
            "   AND A.TIPO = 'P'")
            .arg(naFaixa("015", "015"),
                 ajustes(QStringLiteral("%1 AND %2 IN ('3', '4', '5') AND %3").arg(debitoAjuste, C3, C4Ajuste)),
                 ajustes(QStringLiteral("%1 AND (%2 OR %3)\n            AND (%4 OR (%5 = '0' AND %6 = '0'))")
                             .arg(debitoAjuste, naFaixa("015", "016"), NaoExtra, naFaixa("015", "015"), C3, C4)),
                 difalOutrosCreditos("C197"), difalOutrosCreditos("D197"), naFaixa("017", "017"),
                 // Automatic DIFAL entries outside the EFD codes; those with the flag are in (d).
                 ajustes(QStringLiteral("%1 AND %2 = 'DA' AND %3 AND %4 AND coalesce(H.EFD_GIA, 0) <> 1")
                             .arg(Automatico, Especie, creditoAjuste, NaoExtra),
                         false),
                 naFaixa("016", "017"), ajustes(creditoAjuste))
            .arg(ajustes(QStringLiteral("H.TIPO = 'C' AND %1 AND (%2 OR (%3 = '0' AND %4 = '2'))")
                             .arg(NaoEstorno, naFaixa("015", "015"), C3, C4)),
                 ajustes(QStringLiteral("%1 IN ('F', 'U') AND (H.TIPO = 'D' OR %1 = 'U') AND %2").arg(Origem, NaoEstorno)),
                 difalDebitoEspecial("C197", "C100"), difalDebitoEspecial("D197", "D100"),
                 // FEEF and FUNDERSUL entries are already in the first term.
                 ajustes(QStringLiteral("H.TIPO = 'D' AND H.EXTRA_APURACAO = 1 AND %1 AND %2 NOT IN ('F', 'U')")
                             .arg(NaoEstorno, Origem)));
    return fora + QStringLiteral("\n  FROM (") + dentro + QStringLiteral("\nUNION ALL\n") + zeros
           + QStringLiteral(") X");
}

// The entries of the assessment for E111, E115: a qualifying history of an own assessment.
const QString EntradasDaApuracao = QStringLiteral(
    "  FROM %1\n"
    "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS\n"
    "  JOIN KARDO_FIS.EMPRESA EA ON EA.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
    " WHERE I.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
    "   AND A.TIPO = 'P'\n"
    "   AND H.EFD_GIA = 1\n")
                                       .arg(Entradas);

QString fonteE111()
{
    const QString devolucao = QStringLiteral("%1 AND %2 AND (%3 OR %4 NOT IN ('DA', 'EG'))\n"
                                             "             AND coalesce(A.DEVOLUCAO_SAIDA_E111, 0) = 1")
                                  .arg(naFaixa("016", "017"), Automatico, naFaixa("015", "016"), Especie);
    const QString selecoes = QStringLiteral(
        "   AND ((%1 NOT IN ('F', 'U') AND (%2 OR %1 <> 'I')\n"
        "         AND (((%3 OR NOT (%4)) AND H.TIPO IN ('C', 'D', 'E'))\n"
        "           OR (%5 AND %4 AND %6 IN ('DI', 'EC', 'RE', 'EP') AND H.TIPO IN ('C', 'D', 'E'))\n"
        "           OR (%5 AND %4 AND %6 = 'DA' AND H.TIPO IN ('C', 'D', 'E') AND %7)\n"
        "           OR (%8\n"
        "               AND coalesce(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) = 1 AND H.ESTORNO = 1 AND H.TIPO = 'C')\n"
        "           OR (%8\n"
        "               AND coalesce(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) = 0 AND %9 AND H.TIPO = 'D')\n"
        "           OR (%10 AND %4 AND (%2 OR %6 NOT IN ('DA', 'EG'))\n"
        "               AND coalesce(A.SAIDA_REGISTRO_E111, 0) = 1 AND %9 AND H.TIPO = 'C')\n"
        "           OR (%5 AND %4 AND %6 = 'EG' AND H.ESTORNO = 1 AND H.TIPO = 'C')))\n"
        "     OR (%1 = 'F' AND NOT (%4) AND H.TIPO = 'D' AND %9 AND EA.UF NOT IN %11))\n")
                                .arg(Origem, naFaixa("015", "016"), naFaixa("015", "015"), Automatico, naFaixa("017", "017"), Especie, NaoExtra,
                                     devolucao, NaoEstorno)
                                .arg(naFaixa("016", "017"), Estados14);
    return QStringLiteral("SELECT 'E111' AS REG,\n"
                          "       btrim(I.CODIGO_AJUSTE) AS COD_AJ_APUR,\n"
                          "       %1 AS DESCR_COMPL_AJ,\n"
                          "       %2 AS VL_AJ_APUR,\n"
                          "       I.ID_APURACAO_ICMS_ITEM\n")
               .arg(Descricao, decimal(QStringLiteral("I.VALOR")))
           + EntradasDaApuracao + selecoes + QStringLiteral(" ORDER BY I.ID_APURACAO_ICMS_ITEM");
}

// An attachment of the E111 entry bound as id_apuracao_icms_item.
const QString AnexoDaEntrada = QStringLiteral(
    "  JOIN KARDO_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS_ITEM = %1.ID_APURACAO_ICMS_ITEM\n"
    "  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"
    " WHERE %1.ID_APURACAO_ICMS_ITEM = CAST(:id_apuracao_icms_item AS integer)\n"
    "   AND %2 <> 'U'\n"
    "   AND H.EFD_GIA = 1\n");

QString fonteE116()
{
    const QString mes = QStringLiteral("to_char(A.DATA_FINAL, 'MMYYYY')");
    const QString mesSeguinte = QStringLiteral("to_char(A.DATA_FINAL + interval '1 month', 'MMYYYY')");
    // COD_OR and COD_REC of a branch: fixed in 015, else the book parameters' or the default.
    const auto codigo = [](const QString& coluna, const char* padrao) {
        return QStringLiteral("CASE WHEN %1 THEN '%3' ELSE coalesce(nullif(btrim(%2), ''), '%3') END")
            .arg(naFaixa("015", "015"), coluna, QLatin1String(padrao));
    };
    const QString parametros = QStringLiteral(
        "  LEFT JOIN KARDO_FIS.PARAMETRO_LIVROS PL ON PL.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
        "  LEFT JOIN KARDO_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = PL.%1\n");
    const QString processo = QStringLiteral("' ' AS NUM_PROC, ' ' AS IND_PROC, ' ' AS PROC");
    QString s;
    // 1. the assessment's own obligation
    s += QStringLiteral(
             "SELECT 'E116' AS REG, coalesce(T.CODIGO_OBRIGACAO, ' ') AS COD_OR, %1 AS VL_OR,\n"
             "       coalesce(%2, ' ') AS DT_VCTO, coalesce(nullif(btrim(A.CODIGO_RECEITA_EFD), ''), ' ') AS COD_REC,\n"
             "       %3, ' ' AS TXT_COMPL, %4 AS MES_REF, 1 AS ORDEM\n"
             "  FROM KARDO_FIS.APURACAO_ICMS A\n"
             "  LEFT JOIN KARDO_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS\n"
             " WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
             "   AND A.IMPOSTO_RECOLHER > 0\n")
             .arg(decimal(QStringLiteral("A.IMPOSTO_RECOLHER")), data(QStringLiteral("A.DATA_VENCIMENTO_RECOLHER")),
                  processo, mes);
    // 2. FEEF, 3. FUNDERSUL: the entries of their origin
    const auto ramo = [&](const char* origem, const QString& colunaObrigacao, const QString& colunaReceita,
                          const char* receita, const QString& vencimento, const char* texto, int ordem,
                          const QString& grupo) {
        return QStringLiteral(
                   "UNION ALL\n"
                   "SELECT 'E116', %1, %2, %3, %4, %5, '%6', %7, %8\n"
                   "  FROM %9\n"
                   "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS\n")
                   .arg(codigo(QStringLiteral("T.CODIGO_OBRIGACAO"), "090"), decimal(QStringLiteral("sum(I.VALOR)")),
                        vencimento, codigo(colunaReceita, receita), processo, QString::fromUtf8(texto), mes)
                   .arg(ordem)
                   .arg(Entradas)
               + parametros.arg(colunaObrigacao)
               + QStringLiteral(" WHERE I.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                                "   AND %1 = '%2'\n"
                                "   AND H.EFD_GIA = 1\n"
                                " GROUP BY T.CODIGO_OBRIGACAO, %3, A.DATA_FINAL%4\n")
                     .arg(Origem, QLatin1String(origem), colunaReceita, grupo);
    };
    s += ramo("F", QStringLiteral("ID_TABELA_OBRIGACAO_FEEF"), QStringLiteral("PL.CODIGO_RECEITA_FEEF"), "9800",
              QStringLiteral("'05' || ") + mesSeguinte, "Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT",
              2, QString());
    s += ramo("U", QStringLiteral("ID_TABELA_OBRIGACAO_FUNDERSUL"), QStringLiteral("PL.CODIGO_RECEITA_FUNDERSUL"),
              "910", QStringLiteral("coalesce(%1, ' ')").arg(data(QStringLiteral("I.DATA_VENCIMENTO"))),
              "Recolhimento da contribuição destinada ao FUNDERSUL", 3, QStringLiteral(", I.DATA_VENCIMENTO"));
    // 4. the inbound DIFAL of kind 70
    s += QStringLiteral(
             "UNION ALL\n"
             "SELECT 'E116', %1, %2, '10' || %3, %4, %5, 'Diferencial de Aliquota', %6, 4\n"
             "  FROM KARDO_FIS.APURACAO_ICMS A\n"
             "  JOIN KARDO_FIS.EMPRESA EA ON EA.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
             "  JOIN KARDO_FIS.V_NOTA_ENTRADA_ICMS NE ON NE.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n")
             .arg(codigo(QStringLiteral("T.CODIGO_OBRIGACAO"), "090"),
                  decimal(QStringLiteral("sum(trunc(NE.VALOR_ICMS_DIFERENCIAL, 2))")), mesSeguinte,
                  QStringLiteral("CASE WHEN %1 THEN '11410' ELSE coalesce(nullif(btrim(PL.CODIGO_RECEITA_DIFAL), ''), '1141') END")
                      .arg(naFaixa("015", "015")),
                  processo, mes)
         + parametros.arg(QStringLiteral("ID_TABELA_OBRIGACAO_DIFAL"))
         + QStringLiteral(" WHERE A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                          "   AND coalesce(EA.GERAR_REGISTRO_C197, 0) = 1\n"
                          "   AND (%1 OR coalesce(EA.GERA_REGISTRO_E116_DIFAL, 0) = 1)\n"
                          "   AND coalesce(NE.COD_SIT, ' ') NOT IN ('02', '03', '04', '05')\n"
                          "   AND NE.DIFERENCIAL_ALIQUOTA_ICMS > 0\n"
                          "   AND substr(%2, 3, 1) = '7' AND substr(%2, 4, 1) = '0'\n"
                          "   AND NE.DATA_SAIDA_ENTRADA >= A.DATA_INICIAL AND NE.DATA_SAIDA_ENTRADA < CAST(A.DATA_FINAL AS date) + 1\n"
                          " GROUP BY T.CODIGO_OBRIGACAO, PL.CODIGO_RECEITA_DIFAL, A.DATA_FINAL\n")
               .arg(naFaixa("015", "016"), CodigoDifal);
    s += QStringLiteral(" ORDER BY 11, 4, 2");
    return s;
}

// The sum of a summary row's entries of one history type, reversals left out.
QString entradasResumo(const char* tabela, const char* chave, const char* alias, const char* tipo)
{
    return QStringLiteral("(SELECT coalesce(sum(EI.VALOR), 0) FROM KARDO_FIS.%1 EI\n"
                          "          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = EI.ID_HISTORICO_ICMS\n"
                          "         WHERE EI.%2 = %3.%2 AND H.TIPO = '%4' AND coalesce(H.ESTORNO, 0) = 0)")
        .arg(QLatin1String(tabela), QLatin1String(chave), QLatin1String(alias), QLatin1String(tipo));
}

QString fonteE310()
{
    QString s = QStringLiteral("SELECT 'E310' AS REG,\n"
                               "       CASE WHEN count(D.ID_APURACAO_DIFAL) > 0 THEN '1' ELSE '0' END AS IND_MOV_FCP_DIFAL");
    const auto daOrigem = [](const char* origem, const QString& expr) {
        return valor(QStringLiteral("sum(CASE WHEN D.ORIGEM = '%1' THEN %2 END)").arg(QLatin1String(origem), expr));
    };
    for (const char* o : {"D", "F"}) {
        const QString sufixo = QLatin1String(o) == QLatin1String("D") ? QStringLiteral("DIFAL") : QStringLiteral("FCP");
        const QString deb = QLatin1String(o) == QLatin1String("D") ? QStringLiteral("VL_TOT_DEBITOS_DIFAL") : QStringLiteral("VL_TOT_DEB_FCP");
        const QString cred = QLatin1String(o) == QLatin1String("D") ? QStringLiteral("VL_TOT_CREDITOS_DIFAL") : QStringLiteral("VL_TOT_CRED_FCP");
        const QString colDeb = QLatin1String(o) == QLatin1String("D") ? QStringLiteral("VALOR_SAIDA_DIFAL") : QStringLiteral("VALOR_SAIDA_FCP");
        const QString colCred = QLatin1String(o) == QLatin1String("D") ? QStringLiteral("VALOR_ENTRADA_DIFAL") : QStringLiteral("VALOR_ENTRADA_FCP");
        s += QStringLiteral(",\n       %1 AS VL_SLD_CRED_ANT_%2").arg(daOrigem(o, QStringLiteral("D.SALDO_CREDOR_PERIODO_ANTERIOR")), sufixo);
        s += QStringLiteral(",\n       %1 AS %2").arg(valor(QStringLiteral("sum(D.%1)").arg(colDeb)), deb);
        s += QStringLiteral(",\n       %1 AS VL_OUT_DEB_%2")
                 .arg(daOrigem(o, entradasResumo("APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", "D", "D")
                                      + QStringLiteral(" + coalesce(D.ESTORNO_CREDITO, 0)")),
                      sufixo);
        s += QStringLiteral(",\n       %1 AS %2").arg(valor(QStringLiteral("sum(D.%1)").arg(colCred)), cred);
        s += QStringLiteral(",\n       %1 AS VL_OUT_CRED_%2")
                 .arg(daOrigem(o, entradasResumo("APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", "D", "C")
                                      + QStringLiteral(" + coalesce(D.ESTORNO_DEBITO, 0)")),
                      sufixo);
        s += QStringLiteral(",\n       %1 AS VL_SLD_DEV_ANT_%2").arg(daOrigem(o, QStringLiteral("D.SALDO_DEVEDOR")), sufixo);
        s += QStringLiteral(",\n       %1 AS VL_DEDUCOES_%2").arg(daOrigem(o, QStringLiteral("D.DEDUCAO")), sufixo);
        // A credit is never written as a negative amount: it is in the balance carried.
        s += QStringLiteral(",\n       %1 AS VL_RECOL_%2").arg(daOrigem(o, QStringLiteral("greatest(D.IMPOSTO_RECOLHER, 0)")), sufixo);
        s += QStringLiteral(",\n       %1 AS VL_SLD_CRED_TRANSPORTAR_%2").arg(daOrigem(o, QStringLiteral("D.SALDO_CREDOR_TRANSPORTAR")), sufixo);
        s += QStringLiteral(",\n       '0' AS DEB_ESP_%1").arg(sufixo);
    }
    s += QStringLiteral(",\n       CAST(:uf AS text) AS UF\n"
                        "  FROM (SELECT 1) Z\n"
                        "  LEFT JOIN KARDO_FIS.APURACAO_DIFAL D ON D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                        "                                      AND D.UF = CAST(:uf AS text)");
    return s;
}

QString fonteE510()
{
    const auto lado = [](const char* visao, const QString& data) {
        return QStringLiteral(
                   "SELECT CAST(V.CFOP AS text) AS CFOP, lpad(coalesce(btrim(CAST(V.CST_IPI AS text)), ''), 2, '0') AS CST_IPI,\n"
                   "       V.VALOR_CONTABIL, V.BASE_CALCULO_IPI, V.VLR_IPI_ITEM\n"
                   "  FROM KARDO_FIS.%1 V\n"
                   " WHERE V.CODIGO_EMPRESA IN (/*@empresas*/)\n"
                   "   AND V.VLR_IPI_ITEM > 0\n"
                   "   AND V.ALIQUOTA_IPI > 0\n"
                   "   AND coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
                   "   AND V.REGISTRO_EFD = 'C100'\n"
                   "   AND %2\n")
            .arg(QLatin1String(visao), sql::periodo(data));
    };
    // The accounting value of every item: two documents of equal totals both count.
    return QStringLiteral("SELECT 'E510' AS REG, X.CFOP, X.CST_IPI, %1 AS VL_CONT_IPI, %2 AS VL_BC_IPI, %3 AS VL_IPI\n"
                          "  FROM (\n")
               .arg(decimal(QStringLiteral("sum(X.VALOR_CONTABIL)")), decimal(QStringLiteral("sum(X.BASE_CALCULO_IPI)")),
                    decimal(QStringLiteral("sum(X.VLR_IPI_ITEM)")))
           + lado("V_NOTA_ENTRADA_ICMS", QStringLiteral("greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)"))
           + QStringLiteral("UNION ALL\n") + lado("V_NOTA_SAIDA_ICMS", QStringLiteral("V.DATA_EMISSAO"))
           + QStringLiteral(") X\n GROUP BY X.CFOP, X.CST_IPI\n ORDER BY X.CFOP, X.CST_IPI");
}

}  // namespace

void FontesBlocoE(QHash<QString, QString>& c)
{
    const QString periodoApuracao = QStringLiteral(", %1 AS DT_INI, %2 AS DT_FIN\n")
                                        .arg(data(QStringLiteral("A.DATA_INICIAL")), data(QStringLiteral("A.DATA_FINAL")));
    c.insert(QStringLiteral("Q_RegistroE100"),
             QStringLiteral("SELECT 'E100' AS REG, %1 AS DT_INI, %2 AS DT_FIN")
                 .arg(data(QStringLiteral("CAST(:data_inicial AS date)")), data(QStringLiteral("CAST(:data_final AS date)"))));
    c.insert(QStringLiteral("Q_RegistroE110"), fonteE110());
    c.insert(QStringLiteral("Q_RegistroE111"), fonteE111());
    c.insert(QStringLiteral("Q_RegistroE112"),
             QStringLiteral("SELECT 'E112' AS REG, D.DOCUMENTO_ARRECADACAO AS NUM_DA, D.NUMERO_PROCESSO AS NUM_PROC,\n"
                            "       D.ORIGEM_PROCESSO AS IND_PROC, D.DESCRICAO AS PROC, D.DESCRICAO_COMPLEMENTAR AS TXT_COMPL\n"
                            "  FROM KARDO_FIS.HISTORICO_ICMS_INF_ADICIONAIS D\n")
                 + AnexoDaEntrada.arg(QStringLiteral("D"), Origem)
                 + QStringLiteral(" ORDER BY D.ID_HIST_ICMS_ADICIONAIS"));
    c.insert(QStringLiteral("Q_RegistroE113"),
             QStringLiteral(
                 "SELECT 'E113' AS REG,\n"
                 "       CASE WHEN M.CODIGO IN ('63', '65') THEN ' ' ELSE CAST(D.ID_ENTIDADE_EMITENTE AS text) END AS COD_PART,\n"
                 "       M.CODIGO AS COD_MOD,\n"
                 "       D.SERIE AS SER,\n"
                 "       CASE WHEN M.CODIGO IN ('55', '57', '63', '65', '67') THEN ' ' ELSE D.SUBSERIE END AS SUB,\n"
                 "       CAST(D.NUMERO_DOCUMENTO AS text) AS NUM_DOC,\n"
                 "       %1 AS DT_DOC,\n"
                 "       CASE WHEN M.CODIGO = '63' THEN ' ' ELSE CAST(DI.CODIGO_MATERIAL AS text) END AS COD_ITEM,\n"
                 "       %2 AS VL_AJ_ITEM,\n"
                 "       D.CHAVE_ACESSO AS CHV_DOCE,\n"
                 "       CASE WHEN M.CODIGO IN ('63', '65') THEN NULL ELSE D.ID_ENTIDADE_EMITENTE END AS ID_ENTIDADE_EMITENTE,\n"
                 "       CASE WHEN M.CODIGO = '63' THEN NULL ELSE DI.CODIGO_MATERIAL END AS CODIGO_MATERIAL\n"
                 "  FROM KARDO_FIS.HISTORICO_ICMS_DOC D\n"
                 "  JOIN KARDO_FIS.HISTORICO_ICMS_DOC_ITENS DI ON DI.ID_HISTORICO_ICMS_DOC = D.ID_HISTORICO_ICMS_DOC\n"
                 "  LEFT JOIN KARDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = D.MODELO\n")
                     .arg(data(QStringLiteral("D.EMISSAO")), decimal(QStringLiteral("DI.VALOR_AJUSTE")))
                 + AnexoDaEntrada.arg(QStringLiteral("D"), Origem)
                 + QStringLiteral(" ORDER BY D.ID_HISTORICO_ICMS_DOC, DI.ID_DOC_ITEM"));
    c.insert(QStringLiteral("Q_RegistroE115"),
             QStringLiteral("SELECT 'E115' AS REG, btrim(I.CODIGO_AJUSTE) AS COD_INF_ADIC, %1 AS VL_INF_ADIC,\n"
                            "       %2 AS DESCR_COMPL_AJ\n")
                     .arg(decimal(QStringLiteral("I.VALOR")), Descricao)
                 + EntradasDaApuracao
                 + QStringLiteral("   AND EA.UF IN %1\n"
                                  "   AND %2\n"
                                  "   AND (%3 IN ('F', 'U') OR (%4 AND %3 = 'I' AND H.TIPO = 'T'))\n"
                                  " ORDER BY I.ID_APURACAO_ICMS_ITEM")
                       .arg(Estados14, NaoEstorno, Origem, naFaixa("017", "017")));
    c.insert(QStringLiteral("Q_RegistroE116"), fonteE116());

    c.insert(QStringLiteral("Q_RegistroE200"),
             QStringLiteral("SELECT 'E200' AS REG, S.UF") + periodoApuracao
                 + QStringLiteral("     , S.ID_APURACAO_ICMS_ST\n"
                                  "  FROM KARDO_FIS.APURACAO_ICMS_ST S\n"
                                  "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = S.ID_APURACAO_ICMS\n"
                                  " WHERE S.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                                  " ORDER BY S.UF"));
    c.insert(QStringLiteral("Q_RegistroE210"),
             QStringLiteral(
                 "SELECT 'E210' AS REG, '1' AS IND_MOV_ST, %1 AS VL_SLD_CRED_ANT_ST, %2 AS VL_DEVOL_ST,\n"
                 "       '0,00' AS VL_RESSARC_ST, %3 AS VL_OUT_CRED_ST, '0,00' AS VL_AJ_CREDITOS_ST, %4 AS VL_RETENCAO_ST,\n"
                 "       %5 AS VL_OUT_DEB_ST, '0,00' AS VL_AJ_DEBITOS_ST, %6 AS VL_SLD_DEV_ANT_ST, %7 AS VL_DEDUCOES_ST,\n"
                 "       %8 AS VL_ICMS_RECOL_ST, %9 AS VL_SLD_CRED_ST_TRANSPORTAR, '0,00' AS DEB_ESP_ST,\n"
                 "       S.ID_APURACAO_ICMS_ST\n"
                 "  FROM KARDO_FIS.APURACAO_ICMS_ST S\n"
                 " WHERE S.ID_APURACAO_ICMS_ST = CAST(:id_apuracao_icms_st AS integer)")
                 .arg(valor(QStringLiteral("S.SALDO_CREDOR_PERIODO_ANTERIOR")), valor(QStringLiteral("S.VALOR_DEVOLUCAO_ICMS_ST")),
                      valor(entradasResumo("APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST", "S", "C")
                            + QStringLiteral(" + coalesce(S.ESTORNO_DEBITO, 0)")),
                      valor(QStringLiteral("S.VALOR_SAIDA")),
                      valor(entradasResumo("APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST", "S", "D")
                            + QStringLiteral(" + coalesce(S.ESTORNO_CREDITO, 0)")),
                      valor(QStringLiteral("S.SALDO_DEVEDOR")), valor(QStringLiteral("S.DEDUCAO")),
                      valor(QStringLiteral("S.IMPOSTO_RECOLHER")), valor(QStringLiteral("S.SALDO_CREDOR_TRANSPORTAR"))));
    c.insert(QStringLiteral("Q_RegistroE220"),
             QStringLiteral("SELECT 'E220' AS REG, btrim(SI.CODIGO_AJUSTE) AS COD_AJ_APUR, btrim(H.DESCRICAO) AS DESCR_COMPL_AJ,\n"
                            "       %1 AS VL_AJ_APUR\n"
                            "  FROM KARDO_FIS.APURACAO_ICMS_ST_ITEM SI\n"
                            "  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = SI.ID_HISTORICO_ICMS\n"
                            " WHERE SI.ID_APURACAO_ICMS_ST = CAST(:id_apuracao_icms_st AS integer)\n"
                            " ORDER BY H.ID_HISTORICO_ICMS, SI.ID_APURACAO_ICMS_ST_ITEM")
                 .arg(decimal(QStringLiteral("SI.VALOR"))));
    c.insert(QStringLiteral("Q_RegistroE250"),
             QStringLiteral("SELECT 'E250' AS REG, coalesce(T.CODIGO_OBRIGACAO, ' ') AS COD_OR, %1 AS VL_OR,\n"
                            "       coalesce(%2, ' ') AS DT_VCTO, coalesce(nullif(btrim(S.CODIGO_RECEITA_EFD), ''), ' ') AS COD_REC,\n"
                            "       ' ' AS NUM_PROC, ' ' AS IND_PROC, ' ' AS PROC, ' ' AS TXT_COMPL,\n"
                            "       to_char(A.DATA_FINAL, 'MMYYYY') AS MES_REF\n"
                            "  FROM KARDO_FIS.APURACAO_ICMS_ST S\n"
                            "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = S.ID_APURACAO_ICMS\n"
                            "  LEFT JOIN KARDO_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = S.ID_TABELA_OBRIGACAO_ICMS\n"
                            " WHERE S.ID_APURACAO_ICMS_ST = CAST(:id_apuracao_icms_st AS integer)\n"
                            " GROUP BY T.CODIGO_OBRIGACAO, S.DATA_VENCIMENTO_RECOLHER, S.CODIGO_RECEITA_EFD, A.DATA_FINAL\n"
                            " ORDER BY 4, 5")
                 .arg(decimal(QStringLiteral("sum(S.IMPOSTO_RECOLHER)")), data(QStringLiteral("S.DATA_VENCIMENTO_RECOLHER"))));

    c.insert(QStringLiteral("Q_RegistroE300"),
             QStringLiteral("SELECT DISTINCT 'E300' AS REG, X.UF") + periodoApuracao
                 + QStringLiteral(
                     "  FROM (SELECT D.UF FROM KARDO_FIS.APURACAO_DIFAL D\n"
                     "         WHERE D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                     "        UNION\n"
                     "        SELECT E.UF FROM KARDO_FIS.APURACAO_ICMS AP\n"
                     "          JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = AP.CODIGO_EMPRESA\n"
                     "         WHERE AP.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                     "           AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.APURACAO_DIFAL D\n"
                     "                            WHERE D.ID_APURACAO_ICMS = AP.ID_APURACAO_ICMS)\n"
                     "        UNION\n"
                     "        SELECT T.UF_DEST FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0015 T\n"
                     "         WHERE nullif(btrim(T.UF_DEST), '') IS NOT NULL\n"
                     "           AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.APURACAO_DIFAL D\n"
                     "                            WHERE D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                     "                              AND D.UF = T.UF_DEST)) X\n"
                     "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                     " ORDER BY X.UF"));
    c.insert(QStringLiteral("Q_RegistroE310"), fonteE310());
    c.insert(QStringLiteral("Q_RegistroE311"),
             QStringLiteral("SELECT 'E311' AS REG, btrim(DI.CODIGO_AJUSTE) AS COD_AJ_APUR, btrim(H.DESCRICAO) AS DESCR_COMPL_AJ,\n"
                            "       %1 AS VL_AJ_APUR\n"
                            "  FROM KARDO_FIS.APURACAO_DIFAL_ITEM DI\n"
                            "  JOIN KARDO_FIS.APURACAO_DIFAL D ON D.ID_APURACAO_DIFAL = DI.ID_APURACAO_DIFAL\n"
                            "  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = DI.ID_HISTORICO_ICMS\n"
                            " WHERE D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                            "   AND D.UF = CAST(:uf AS text)\n"
                            " GROUP BY btrim(DI.CODIGO_AJUSTE), btrim(H.DESCRICAO)\n"
                            " ORDER BY 2, 3")
                 .arg(valor(QStringLiteral("sum(DI.VALOR)"))));
    c.insert(QStringLiteral("Q_RegistroE316"),
             QStringLiteral("SELECT 'E316' AS REG, '003' AS COD_OR, %1 AS VL_OR,\n"
                            "       coalesce(%2, ' ') AS DT_VCTO, coalesce(nullif(btrim(D.CODIGO_RECEITA_EFD), ''), ' ') AS COD_REC,\n"
                            "       ' ' AS NUM_PROC, ' ' AS IND_PROC, ' ' AS PROC, ' ' AS TXT_COMPL,\n"
                            "       to_char(A.DATA_FINAL, 'MMYYYY') AS MES_REF\n"
                            "  FROM KARDO_FIS.APURACAO_DIFAL D\n"
                            "  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = D.ID_APURACAO_ICMS\n"
                            " WHERE D.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)\n"
                            "   AND D.UF = CAST(:uf AS text)\n"
                            "   AND D.IMPOSTO_RECOLHER > 0\n"
                            " GROUP BY A.DATA_FINAL, D.DATA_VENCIMENTO_RECOLHER, D.CODIGO_RECEITA_EFD\n"
                            " ORDER BY 4, 5")
                 .arg(valor(QStringLiteral("sum(D.IMPOSTO_RECOLHER)")), data(QStringLiteral("D.DATA_VENCIMENTO_RECOLHER"))));

    c.insert(QStringLiteral("Q_RegistroE500"),
             QStringLiteral("SELECT 'E500' AS REG, '0' AS IND_APUR, %1 AS DT_INI, %2 AS DT_FIN")
                 .arg(data(QStringLiteral("CAST(:data_inicial AS date)")), data(QStringLiteral("CAST(:data_final AS date)"))));
    c.insert(QStringLiteral("Q_RegistroE510"), fonteE510());
    // VL_OD_IPI and VL_OC_IPI are the sums of the E530 lines of their side.
    const auto ajustes = [](const char* indicador) {
        return QStringLiteral("(SELECT coalesce(sum(PI.VALOR), 0)\n") + sql::ajustesIpi()
               + QStringLiteral("   AND %1 = '%2')").arg(sql::indicadorAjusteIpi(), QLatin1String(indicador));
    };
    c.insert(QStringLiteral("Q_RegistroE520"),
             QStringLiteral("SELECT 'E520' AS REG, %1 AS VL_SD_ANT_IPI, %2 AS VL_DEB_IPI, %3 AS VL_CRED_IPI,\n"
                            "       %4 AS VL_OD_IPI, %5 AS VL_OC_IPI, %6 AS VL_SC_IPI, %7 AS VL_SD_IPI\n"
                            "  FROM (SELECT P.SALDO_CREDOR_PERIODO_ANTERIOR AS ANT, P.VALOR_SAIDA AS DEB, P.VALOR_ENTRADA AS CRED,\n"
                            "               P.SALDO_CREDOR_TRANSPORTAR AS SC, greatest(P.IMPOSTO_RECOLHER, 0) AS SD\n"
                            "          FROM KARDO_FIS.APURACAO_IPI P\n"
                            "         WHERE P.ID_APURACAO_IPI = CAST(:id_apuracao_icms AS integer)\n"
                            "        UNION ALL\n"
                            "        SELECT 0, 0, 0, 0, 0) X")
                 .arg(valor(QStringLiteral("sum(X.ANT)")), valor(QStringLiteral("sum(X.DEB)")), valor(QStringLiteral("sum(X.CRED)")),
                      valor(ajustes("0")), valor(ajustes("1")), valor(QStringLiteral("sum(X.SC)")),
                      valor(QStringLiteral("sum(X.SD)"))));
    // One line per adjusting entry; its code is its IPI history's.
    c.insert(QStringLiteral("Q_RegistroE530"),
             QStringLiteral(
                 "SELECT 'E530' AS REG, %1 AS IND_AJ, %2 AS VL_AJ,\n"
                 "       coalesce(nullif(btrim(HI.CODIGO_AJUSTE), ''), ' ') AS COD_AJ, '9' AS IND_DOC, ' ' AS NUM_DOC,\n"
                 "       coalesce(nullif(substr(btrim(kardo.tira_acento(translate(PI.OBSERVACAO, chr(13) || chr(10) || chr(9), ''))),\n"
                 "                              1, 250), ''), ' ') AS DESCR_AJ\n")
                     .arg(sql::indicadorAjusteIpi(), valor(QStringLiteral("PI.VALOR")))
                 + sql::ajustesIpi() + QStringLiteral(" ORDER BY PI.ID_APURACAO_IPI_ITEM"));
}

void RegistrosBlocoE(Perfil& p)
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
    const Vinculo porEntrada = doPai("id_apuracao_icms_item", "ID_APURACAO_ICMS_ITEM");
    const Vinculo porSt = doPai("id_apuracao_icms_st", "ID_APURACAO_ICMS_ST");
    const Vinculo porUf = doPai("uf", "UF");

    No e520 = no("E520");
    e520.soPrimeiraLinha = true;
    e520.filhos = {no("E530")};
    No e500 = no("E500", {no("E510"), e520});

    Bloco* e = p.bloco(QChar('E'));
    e->registros = {
        no("E100", {no("E110", {no("E111", {no("E112", {}, {porEntrada}), no("E113", {}, {porEntrada})}), no("E115"),
                                no("E116")})}),
        no("E200", {no("E210", {no("E220", {}, {porSt})}, {porSt}), no("E250", {}, {porSt})}),
        no("E300", {no("E310", {no("E311", {}, {porUf}), no("E316", {}, {porUf})}, {porUf})}),
        e500,
    };
    // Block 0 declares the issuers and items of E113 (the item code is the material's own code).
    p.coleta << ParaColeta(e->registros[0], {{QStringLiteral("E113"),
                                              {Coleta{QStringLiteral("ID_ENTIDADE_EMITENTE"), Chave::Participantes},
                                               Coleta{QStringLiteral("COD_ITEM"), Chave::Materiais, true, QStringLiteral("CODIGO_MATERIAL")}}}});
}

void GanchosBlocoE(GeracaoEFD& g)
{
    // The IPI part only for an industrial activity (IND_ATIV 0 of the 0000 line).
    g.condicoes.insert(QStringLiteral("atividade_industrial"), [](GeracaoEFD& run) {
        return run.registro0000().fieldByName(QStringLiteral("IND_ATIV")).asString() == QLatin1String("0");
    });
}

}  // namespace kardo::efd
