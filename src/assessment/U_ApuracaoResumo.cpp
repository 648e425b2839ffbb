#include "assessment/U_ApuracaoResumo.h"

#include "frame/U_KARDO.h"

#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <optional>
#include <tuple>

using kardo::db::Query;

namespace kardo::apuracao {

namespace {

const QString Alias = QStringLiteral("Data_Base");

// Sums of the entries of one summary row by the class of their history code.
}  // namespace

QStringList SomasPorClasse(const QString& tabelaItem, const QString& chave, const QString& linha)
{
    return {
        QStringLiteral("  LEFT JOIN LATERAL (SELECT"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 0 THEN I.VALOR END), 0) AS OUTROS_DEBITOS,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 1 THEN I.VALOR END), 0) AS ESTORNOS_CREDITO,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 0 THEN I.VALOR END), 0) AS OUTROS_CREDITO,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 1 THEN I.VALOR END), 0) AS ESTORNOS_DEBITO,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'E' AND coalesce(H.ESTORNO, 0) = 0 THEN I.VALOR END), 0) AS DEDUCAO"),
        QStringLiteral("    FROM KARDO_FIS.%1 I").arg(tabelaItem),
        QStringLiteral("    JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS"),
        QStringLiteral("   WHERE I.%1 = %2) ITENS ON TRUE").arg(chave, linha),
    };
}

namespace {

// The DIFAL and FCP summaries differ in the credit and in their constant columns.
QStringList resumoDifal(bool fcp)
{
    QStringList s{
        QStringLiteral("SELECT X.*,"),
        QStringLiteral("       X.VALOR_DIFAL_DEBITO + X.ESTORNOS_CREDITO_DIFAL + X.OUTROS_DEBITOS_DIFAL AS TOTAL_DEBITO_IMPOSTO_DIFAL,"),
        QStringLiteral("       X.VALOR_DIFAL_CREDITO + X.ESTORNOS_DEBITO_DIFAL + X.OUTROS_CREDITO_DIFAL + X.DEVOLUCAO_DIFAL AS SUBTOTAL_DIFAL,"),
        QStringLiteral("       X.VALOR_DIFAL_CREDITO + X.ESTORNOS_DEBITO_DIFAL + X.OUTROS_CREDITO_DIFAL + X.SALDO_CREDOR_DIFAL"),
        QStringLiteral("         + X.DEVOLUCAO_DIFAL AS TOTAL_CREDITO_IMPOSTO_DIFAL,"),
        // The balances as the package stored them.
        QStringLiteral("       CASE WHEN X.IMPOSTO_RECOLHER > 0 THEN X.IMPOSTO_RECOLHER ELSE 0 END AS IMPOSTO_RECOLHER_DIFAL,"),
        QStringLiteral("       CASE WHEN X.IMPOSTO_RECOLHER > 0 THEN X.SALDO_DEVEDOR ELSE 0 END AS SALDO_DEVEDOR_DIFAL,"),
        // The close stores the amount to pay clipped at 0 and the credit apart: a credit read
        // back from a closed row comes from where it was stored.
        QStringLiteral("       CASE WHEN X.IMPOSTO_RECOLHER > 0 THEN 0"),
        QStringLiteral("            WHEN X.IMPOSTO_RECOLHER < 0 THEN abs(X.IMPOSTO_RECOLHER)"),
        QStringLiteral("            ELSE X.SALDO_CREDOR_GRAVADO END AS SALDOCR_TRANS_SEGUINTE_DIFAL"),
        QStringLiteral("  FROM (SELECT D.ID_APURACAO_DIFAL, D.ID_APURACAO_ICMS, D.UF, D.ORIGEM,"),
        QStringLiteral("               D.DATA_VENCIMENTO_RECOLHER, D.CODIGO_RECEITA_EFD, D.ID_TABELA_OBRIGACAO_ICMS,"),
        QStringLiteral("               coalesce(D.VALOR_SAIDA_DIFAL, 0) + coalesce(D.VALOR_SAIDA_FCP, 0) AS VALOR_DIFAL_DEBITO,"),
        fcp ? QStringLiteral("               coalesce(D.VALOR_ENTRADA_FCP, 0) AS VALOR_DIFAL_CREDITO,")
            : QStringLiteral("               coalesce(D.VALOR_ENTRADA_DIFAL, 0) AS VALOR_DIFAL_CREDITO,"),
        QStringLiteral("               coalesce(D.SALDO_CREDOR_PERIODO_ANTERIOR, 0) AS SALDO_CREDOR_DIFAL,"),
        QStringLiteral("               coalesce(D.VALOR_DEVOLUCAO_DIFAL, 0) AS DEVOLUCAO_DIFAL,"),
        QStringLiteral("               ITENS.OUTROS_DEBITOS AS OUTROS_DEBITOS_DIFAL,"),
        QStringLiteral("               ITENS.ESTORNOS_CREDITO AS ESTORNOS_CREDITO_DIFAL,"),
        QStringLiteral("               ITENS.OUTROS_CREDITO AS OUTROS_CREDITO_DIFAL,"),
        QStringLiteral("               ITENS.ESTORNOS_DEBITO AS ESTORNOS_DEBITO_DIFAL,"),
        QStringLiteral("               ITENS.DEDUCAO AS DEDUCAO_DIFAL,"),
        QStringLiteral("               coalesce(D.IMPOSTO_RECOLHER, 0) AS IMPOSTO_RECOLHER,"),
        QStringLiteral("               coalesce(D.SALDO_DEVEDOR, 0) AS SALDO_DEVEDOR,"),
        QStringLiteral("               coalesce(D.SALDO_CREDOR_TRANSPORTAR, 0) AS SALDO_CREDOR_GRAVADO,"),
        fcp ? QStringLiteral("               0 AS VALOR_ENTRADA_DIFAL, 0 AS VALOR_SAIDA_DIFAL")
            : QStringLiteral("               0 AS VALOR_SAIDA_FCP, 0 AS VALOR_ENTRADA_FCP"),
        QStringLiteral("          FROM KARDO_FIS.APURACAO_DIFAL D"),
    };
    s << SomasPorClasse(QStringLiteral("APURACAO_DIFAL_ITEM"), QStringLiteral("ID_APURACAO_DIFAL"),
                        QStringLiteral("D.ID_APURACAO_DIFAL"));
    s << QStringLiteral("         WHERE D.ID_APURACAO_ICMS = CAST(:p_id_apuracao_icms AS integer)")
      << (fcp ? QStringLiteral("           AND D.ORIGEM = 'F') X") : QStringLiteral("           AND D.ORIGEM = 'D') X"))
      << QStringLiteral(" ORDER BY X.UF, X.ID_APURACAO_DIFAL");
    return s;
}

bool vazio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

QVariant campo(Query& q, const char* nome) { return q.fieldByName(QLatin1String(nome)).value(); }

// Refuses the write-back of a summary row whose assessment is closed, also when another session
// closed it after the window read it: the statement itself finds no row to change then.
void executaPagamento(Query& bloco)
{
    bloco.execSql();
    if (bloco.rowsAffected() == 0) throw kardo::Error(MensagemApuracaoFechada());
}

}  // namespace

// -- Statements

namespace {

// The own-operation totals of a main assessment (with its partials' entries) or of a partial
// one (its own entries; the credit carried by the latest assessment started before it).
QStringList resumoApuracao(bool parcial)
{
    QStringList s{
        QStringLiteral("WITH PARAMETROS AS ("),
        QStringLiteral("  SELECT date_trunc('day', CAST(:DATA_INICIAL AS timestamp)) AS INICIO,"),
        QStringLiteral("         date_trunc('day', CAST(:DATA_FINAL AS timestamp)) AS FIM,"),
        QStringLiteral("         CAST(:CODIGO_EMPRESA AS integer) AS EMPRESA,"),
        QStringLiteral("         CAST(:ID_APURACAO AS integer) AS APURACAO"),
        QStringLiteral("), GRUPO AS ("),
        QStringLiteral("  SELECT E.CODIGO_EMPRESA"),
        QStringLiteral("    FROM KARDO_FIS.EMPRESA E, PARAMETROS P"),
        // A company without a tax number is a group of its own.
        QStringLiteral("   WHERE E.CODIGO_EMPRESA = P.EMPRESA"),
        QStringLiteral("      OR nullif(trim(E.CGC), '') = (SELECT nullif(trim(X.CGC), '') FROM KARDO_FIS.EMPRESA X"),
        QStringLiteral("                                     WHERE X.CODIGO_EMPRESA = P.EMPRESA)"),
        QStringLiteral("), CONJUNTO AS ("),
        QStringLiteral("  SELECT P.APURACAO AS ID_APURACAO_ICMS FROM PARAMETROS P"),
    };
    if (!parcial)
        s << QStringLiteral("  UNION")
          << QStringLiteral("  SELECT R.ID_APURACAO_ICMS_PARCIAL")
          << QStringLiteral("    FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R, PARAMETROS P")
          << QStringLiteral("   WHERE R.ID_APURACAO_ICMS_PRINCIPAL = P.APURACAO");
    s << QStringList{
        // Cancelled, denied and unused documents owe no tax and give no credit.
        // The items' sums per note (KARDO_FIS.V_TOTAL_NOTA_ICMS), with the period bound as
        // such so that it reaches the notes' date indexes.
        QStringLiteral("), NOTAS AS ("),
        QStringLiteral("  SELECT V.TIPO_NOTA, coalesce(sum(V.VALOR_ICMS), 0) AS ICMS, coalesce(sum(V.VALOR_IPI), 0) AS IPI"),
        QStringLiteral("    FROM KARDO_FIS.V_TOTAL_NOTA_ICMS V"),
        // The group as an array, so that the company and the period both reach the index.
        QStringLiteral("   WHERE V.CODIGO_EMPRESA = ANY (ARRAY(SELECT G.CODIGO_EMPRESA FROM GRUPO G))"),
        QStringLiteral("     AND V.DATA_LIVRO >= date_trunc('day', CAST(:DATA_INICIAL AS timestamp))"),
        QStringLiteral("     AND V.DATA_LIVRO < date_trunc('day', CAST(:DATA_FINAL AS timestamp)) + interval '1 day'"),
        QStringLiteral("     AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')"),
        QStringLiteral("   GROUP BY V.TIPO_NOTA"),
        QStringLiteral("), SAIDAS AS ("),
        QStringLiteral("  SELECT coalesce(sum(N.ICMS), 0) AS ICMS, coalesce(sum(N.IPI), 0) AS IPI FROM NOTAS N WHERE N.TIPO_NOTA = 'S'"),
        QStringLiteral("), ENTRADAS AS ("),
        QStringLiteral("  SELECT coalesce(sum(N.ICMS), 0) AS ICMS, coalesce(sum(N.IPI), 0) AS IPI FROM NOTAS N WHERE N.TIPO_NOTA = 'E'"),
        QStringLiteral("), LANCAMENTOS_ICMS AS ("),
        QStringLiteral("  SELECT coalesce(sum(CASE WHEN coalesce(I.ORIGEM, 'M') <> 'F' AND H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 0"),
        QStringLiteral("                            AND coalesce(H.EXTRA_APURACAO, 0) = 0 THEN I.VALOR END), 0) AS OUTROS_DEBITOS,"),
        parcial ? QStringLiteral("         coalesce(sum(CASE WHEN coalesce(I.ORIGEM, 'M') <> 'I' AND H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 0")
                : QStringLiteral("         coalesce(sum(CASE WHEN coalesce(I.ORIGEM, 'M') IN ('F', 'U', 'M') AND coalesce(H.ESTORNO, 0) = 0"),
        QStringLiteral("                            AND coalesce(H.EXTRA_APURACAO, 0) = 1"),
        parcial ? QStringLiteral("                            THEN I.VALOR END), 0) AS DEBITOS_EXTRA,")
                : QStringLiteral("                            AND (H.TIPO = 'D' OR I.ORIGEM = 'U') THEN I.VALOR END), 0) AS DEBITOS_EXTRA,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 1 THEN I.VALOR END), 0) AS ESTORNOS_CREDITO,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 0 THEN I.VALOR END), 0) AS OUTROS_CREDITO,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 1 THEN I.VALOR END), 0) AS ESTORNOS_DEBITO,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'E' AND coalesce(H.ESTORNO, 0) = 0"),
        parcial ? QStringLiteral("                            THEN I.VALOR END), 0) AS DEDUCAO")
                : QStringLiteral("                            AND I.ORIGEM IS NOT NULL AND I.ORIGEM <> 'U' THEN I.VALOR END), 0) AS DEDUCAO"),
        QStringLiteral("    FROM KARDO_FIS.APURACAO_ICMS_ITEM I"),
        QStringLiteral("    JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS"),
        QStringLiteral("   WHERE I.ID_APURACAO_ICMS IN (SELECT C.ID_APURACAO_ICMS FROM CONJUNTO C)"),
        parcial ? QStringLiteral("     AND TRUE") : QStringLiteral("     AND I.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL"),
        QStringLiteral("), LANCAMENTOS_IPI AS ("),
        QStringLiteral("  SELECT coalesce(sum(CASE WHEN H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 0 THEN I.VALOR END), 0) AS OUTROS_DEBITOS,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 1 THEN I.VALOR END), 0) AS ESTORNOS_CREDITO,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 0 THEN I.VALOR END), 0) AS OUTROS_CREDITO,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 1 THEN I.VALOR END), 0) AS ESTORNOS_DEBITO,"),
        QStringLiteral("         coalesce(sum(CASE WHEN H.TIPO = 'E' AND coalesce(H.ESTORNO, 0) = 0 THEN I.VALOR END), 0) AS DEDUCAO"),
        QStringLiteral("    FROM KARDO_FIS.APURACAO_IPI_ITEM I"),
        QStringLiteral("    JOIN KARDO_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI"),
        QStringLiteral("   WHERE I.ID_APURACAO_IPI IN (SELECT C.ID_APURACAO_ICMS FROM CONJUNTO C)"),
    };
    if (parcial) {
        // The credit carried by the latest assessment of the company (main or partial, never the
        // own main one) started between the first day of the month of the day before the
        // partial's start and that day.
        s << QStringLiteral("), ANTERIOR AS (") << QStringLiteral("  SELECT");
        const std::tuple<const char*, const char*, const char*> saldos[] = {
            {"APURACAO_ICMS", "ID_APURACAO_ICMS", "ICMS,"}, {"APURACAO_IPI", "ID_APURACAO_IPI", "IPI"}};
        for (const auto& [tabela, chave, nome] : saldos)
            s << QStringLiteral("         coalesce((SELECT coalesce(A.SALDO_CREDOR_TRANSPORTAR, 0)")
              << QStringLiteral("                     FROM KARDO_FIS.%1 A").arg(QLatin1String(tabela))
              << QStringLiteral("                    WHERE A.CODIGO_EMPRESA = P.EMPRESA")
              << QStringLiteral("                      AND A.%1 <> CAST(:ID_APURACAO_PRINCIPAL AS integer)").arg(QLatin1String(chave))
              << QStringLiteral("                      AND date_trunc('day', A.DATA_INICIAL)")
              << QStringLiteral("                          BETWEEN date_trunc('month', P.INICIO - interval '1 day') AND P.INICIO - interval '1 day'")
              << QStringLiteral("                    ORDER BY A.DATA_INICIAL DESC, A.%1 DESC LIMIT 1), 0) AS %2")
                     .arg(QLatin1String(chave), QLatin1String(nome));
        s << QStringLiteral("    FROM PARAMETROS P");
    } else {
        s << QStringList{
            // The credit carried by the main assessment of the company that starts one month earlier.
            QStringLiteral("), ANTERIOR AS ("),
            QStringLiteral("  SELECT coalesce((SELECT coalesce(A.SALDO_CREDOR_TRANSPORTAR, 0)"),
            QStringLiteral("                     FROM KARDO_FIS.APURACAO_ICMS A"),
            QStringLiteral("                    WHERE A.CODIGO_EMPRESA = P.EMPRESA"),
            QStringLiteral("                      AND date_trunc('day', A.DATA_INICIAL) = P.INICIO - interval '1 month'"),
            QStringLiteral("                      AND A.ID_APURACAO_ICMS NOT IN (SELECT R.ID_APURACAO_ICMS_PARCIAL"),
            QStringLiteral("                                                       FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R)"),
            QStringLiteral("                    ORDER BY A.ID_APURACAO_ICMS LIMIT 1), 0) AS ICMS,"),
            QStringLiteral("         coalesce((SELECT coalesce(B.SALDO_CREDOR_TRANSPORTAR, 0)"),
            QStringLiteral("                     FROM KARDO_FIS.APURACAO_IPI B"),
            QStringLiteral("                    WHERE B.CODIGO_EMPRESA = P.EMPRESA"),
            QStringLiteral("                      AND date_trunc('day', B.DATA_INICIAL) = P.INICIO - interval '1 month'"),
            QStringLiteral("                      AND B.ID_APURACAO_IPI NOT IN (SELECT R.ID_APURACAO_ICMS_PARCIAL"),
            QStringLiteral("                                                      FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R)"),
            QStringLiteral("                    ORDER BY B.ID_APURACAO_IPI LIMIT 1), 0) AS IPI"),
            QStringLiteral("    FROM PARAMETROS P"),
        };
    }
    s << QStringList{
        QStringLiteral("), VALORES AS ("),
        QStringLiteral("  SELECT S.ICMS AS VALOR_IMPOSTO_ICMS_DEBITO, S.IPI AS VALOR_IMPOSTO_IPI_DEBITO,"),
        QStringLiteral("         E.ICMS AS VALOR_IMPOSTO_ICMS_CREDITO, E.IPI AS VALOR_IMPOSTO_IPI_CREDITO,"),
        QStringLiteral("         LI.OUTROS_DEBITOS AS OUTROS_DEBITOS_ICMS, LI.DEBITOS_EXTRA AS DEBITOS_EXTRA_APURACAO,"),
        QStringLiteral("         LI.ESTORNOS_CREDITO AS ESTORNOS_CREDITO_ICMS, LI.OUTROS_CREDITO AS OUTROS_CREDITO_ICMS,"),
        QStringLiteral("         LI.ESTORNOS_DEBITO AS ESTORNOS_DEBITO_ICMS, LI.DEDUCAO AS DEDUCAO_ICMS,"),
        QStringLiteral("         LP.OUTROS_DEBITOS AS OUTROS_DEBITOS_IPI, LP.ESTORNOS_CREDITO AS ESTORNOS_CREDITO_IPI,"),
        QStringLiteral("         LP.OUTROS_CREDITO AS OUTROS_CREDITO_IPI, LP.ESTORNOS_DEBITO AS ESTORNOS_DEBITO_IPI,"),
        QStringLiteral("         LP.DEDUCAO AS DEDUCAO_IPI,"),
        QStringLiteral("         A.ICMS AS SALDO_CREDOR_ICMS, A.IPI AS SALDO_CREDOR_IPI,"),
        QStringLiteral("         S.ICMS + LI.OUTROS_DEBITOS + LI.ESTORNOS_CREDITO AS TOTAL_DEBITO_IMPOSTO_ICMS,"),
        QStringLiteral("         E.ICMS + LI.OUTROS_CREDITO + LI.ESTORNOS_DEBITO AS SUBTOTAL_ICMS,"),
        QStringLiteral("         E.ICMS + LI.OUTROS_CREDITO + LI.ESTORNOS_DEBITO + A.ICMS AS TOTAL_CREDITO_IMPOSTO_ICMS,"),
        QStringLiteral("         S.IPI + LP.OUTROS_DEBITOS + LP.ESTORNOS_CREDITO AS TOTAL_DEBITO_IMPOSTO_IPI,"),
        QStringLiteral("         E.IPI + LP.OUTROS_CREDITO + LP.ESTORNOS_DEBITO AS SUBTOTAL_IPI,"),
        QStringLiteral("         E.IPI + LP.OUTROS_CREDITO + LP.ESTORNOS_DEBITO + A.IPI AS TOTAL_CREDITO_IMPOSTO_IPI"),
        QStringLiteral("    FROM SAIDAS S, ENTRADAS E, LANCAMENTOS_ICMS LI, LANCAMENTOS_IPI LP, ANTERIOR A"),
        QStringLiteral(")"),
        QStringLiteral("SELECT V.*,"),
        QStringLiteral("       greatest(V.TOTAL_DEBITO_IMPOSTO_ICMS - V.TOTAL_CREDITO_IMPOSTO_ICMS, 0) AS SALDO_DEVEDOR_ICMS,"),
        QStringLiteral("       greatest(V.TOTAL_DEBITO_IMPOSTO_ICMS - V.TOTAL_CREDITO_IMPOSTO_ICMS - V.DEDUCAO_ICMS, 0) AS IMPOSTO_RECOLHER_ICMS,"),
        QStringLiteral("       CASE WHEN V.TOTAL_DEBITO_IMPOSTO_ICMS - V.TOTAL_CREDITO_IMPOSTO_ICMS - V.DEDUCAO_ICMS < 0"),
        QStringLiteral("            THEN V.TOTAL_CREDITO_IMPOSTO_ICMS + V.DEDUCAO_ICMS - V.TOTAL_DEBITO_IMPOSTO_ICMS"),
        QStringLiteral("            ELSE 0 END AS SALDOCR_TRANS_SEGUINTE_ICMS,"),
        QStringLiteral("       greatest(V.TOTAL_DEBITO_IMPOSTO_IPI - V.TOTAL_CREDITO_IMPOSTO_IPI, 0) AS SALDO_DEVEDOR_IPI,"),
        QStringLiteral("       greatest(V.TOTAL_DEBITO_IMPOSTO_IPI - V.TOTAL_CREDITO_IMPOSTO_IPI, 0) - V.DEDUCAO_IPI AS IMPOSTO_RECOLHER_IPI,"),
        QStringLiteral("       CASE WHEN V.TOTAL_DEBITO_IMPOSTO_IPI - V.TOTAL_CREDITO_IMPOSTO_IPI < 0"),
        QStringLiteral("            THEN V.TOTAL_CREDITO_IMPOSTO_IPI - V.TOTAL_DEBITO_IMPOSTO_IPI"),
        QStringLiteral("            ELSE 0 END AS SALDOCR_TRANS_SEGUINTE_IPI,"),
        QStringLiteral("       0 AS DEVOLUCAO_ICMS,"),
        QStringLiteral("       0 AS DEVOLUCAO_IPI"),
        QStringLiteral("  FROM VALORES V"),
    };
    return s;
}

}  // namespace

QStringList SqlResumoApuracao() { return resumoApuracao(false); }

QStringList SqlResumoApuracaoParcial() { return resumoApuracao(true); }


QStringList SqlResumoIcmsST()
{
    QStringList s{
        QStringLiteral("SELECT X.*,"),
        QStringLiteral("       CASE WHEN X.TOTAL_DEBITO_IMPOSTO_ICMS - X.TOTAL_CREDITO_IMPOSTO_ICMS > 0"),
        QStringLiteral("            THEN X.TOTAL_DEBITO_IMPOSTO_ICMS - X.TOTAL_CREDITO_IMPOSTO_ICMS - X.DEDUCAO_ICMS"),
        QStringLiteral("            ELSE 0 END AS IMPOSTO_RECOLHER_ICMS,"),
        QStringLiteral("       greatest(X.TOTAL_DEBITO_IMPOSTO_ICMS - X.TOTAL_CREDITO_IMPOSTO_ICMS, 0) AS SALDO_DEVEDOR_ICMS,"),
        QStringLiteral("       CASE WHEN X.TOTAL_DEBITO_IMPOSTO_ICMS - X.TOTAL_CREDITO_IMPOSTO_ICMS > 0 THEN 0"),
        QStringLiteral("            ELSE abs(X.TOTAL_DEBITO_IMPOSTO_ICMS - X.TOTAL_CREDITO_IMPOSTO_ICMS) END AS SALDOCR_TRANS_SEGUINTE_ICMS"),
        QStringLiteral("  FROM (SELECT Y.*,"),
        QStringLiteral("               Y.VALOR_IMPOSTO_ICMS_DEBITO + Y.ESTORNOS_CREDITO_ICMS + Y.OUTROS_DEBITOS_ICMS AS TOTAL_DEBITO_IMPOSTO_ICMS,"),
        QStringLiteral("               Y.VALOR_IMPOSTO_ICMS_CREDITO + Y.ESTORNOS_DEBITO_ICMS + Y.OUTROS_CREDITO_ICMS + Y.DEVOLUCAO_ICMS AS SUBTOTAL_ICMS,"),
        QStringLiteral("               Y.VALOR_IMPOSTO_ICMS_CREDITO + Y.ESTORNOS_DEBITO_ICMS + Y.OUTROS_CREDITO_ICMS + Y.SALDO_CREDOR_ICMS"),
        QStringLiteral("                 + Y.DEVOLUCAO_ICMS AS TOTAL_CREDITO_IMPOSTO_ICMS"),
        QStringLiteral("          FROM (SELECT ST.ID_APURACAO_ICMS_ST, ST.ID_APURACAO_ICMS, ST.UF,"),
        QStringLiteral("                       ST.DATA_VENCIMENTO_RECOLHER, ST.CODIGO_RECEITA_EFD, ST.ID_TABELA_OBRIGACAO_ICMS,"),
        QStringLiteral("                       coalesce(ST.VALOR_SAIDA, 0) AS VALOR_IMPOSTO_ICMS_DEBITO,"),
        QStringLiteral("                       coalesce(ST.VALOR_ENTRADA, 0) AS VALOR_IMPOSTO_ICMS_CREDITO,"),
        QStringLiteral("                       coalesce(ST.SALDO_CREDOR_PERIODO_ANTERIOR, 0) AS SALDO_CREDOR_ICMS,"),
        QStringLiteral("                       coalesce(ST.VALOR_DEVOLUCAO_ICMS_ST, 0) AS DEVOLUCAO_ICMS,"),
        QStringLiteral("                       ITENS.OUTROS_DEBITOS AS OUTROS_DEBITOS_ICMS,"),
        QStringLiteral("                       ITENS.ESTORNOS_CREDITO AS ESTORNOS_CREDITO_ICMS,"),
        QStringLiteral("                       ITENS.OUTROS_CREDITO AS OUTROS_CREDITO_ICMS,"),
        QStringLiteral("                       ITENS.ESTORNOS_DEBITO AS ESTORNOS_DEBITO_ICMS,"),
        QStringLiteral("                       ITENS.DEDUCAO AS DEDUCAO_ICMS"),
        QStringLiteral("                  FROM KARDO_FIS.APURACAO_ICMS_ST ST"),
    };
    s << SomasPorClasse(QStringLiteral("APURACAO_ICMS_ST_ITEM"), QStringLiteral("ID_APURACAO_ICMS_ST"),
                        QStringLiteral("ST.ID_APURACAO_ICMS_ST"));
    s << QStringLiteral("                 WHERE ST.ID_APURACAO_ICMS = CAST(:p_id_apuracao_icms AS integer)) Y) X")
      << QStringLiteral(" ORDER BY X.UF, X.ID_APURACAO_ICMS_ST");
    return s;
}

QStringList SqlResumoDIFAL() { return resumoDifal(false); }

QStringList SqlResumoDIFALParcial()
{
    QStringList s{
        QStringLiteral("SELECT Y.*,"),
        QStringLiteral("       CASE WHEN Y.R > 0 THEN Y.R ELSE 0 END AS IMPOSTO_RECOLHER_DIFAL,"),
        QStringLiteral("       CASE WHEN Y.R > 0 THEN Y.R ELSE 0 END AS SALDO_DEVEDOR_DIFAL,"),
        QStringLiteral("       CASE WHEN Y.R > 0 THEN 0 ELSE abs(Y.R) END AS SALDOCR_TRANS_SEGUINTE_DIFAL"),
        QStringLiteral("  FROM (SELECT X.*,"),
        QStringLiteral("               X.VALOR_DIFAL_DEBITO + X.ESTORNOS_CREDITO_DIFAL + X.OUTROS_DEBITOS_DIFAL AS TOTAL_DEBITO_IMPOSTO_DIFAL,"),
        QStringLiteral("               X.VALOR_DIFAL_CREDITO + X.ESTORNOS_DEBITO_DIFAL + X.OUTROS_CREDITO_DIFAL + X.DEVOLUCAO_DIFAL AS SUBTOTAL_DIFAL,"),
        QStringLiteral("               X.VALOR_DIFAL_CREDITO + X.ESTORNOS_DEBITO_DIFAL + X.OUTROS_CREDITO_DIFAL + X.SALDO_CREDOR_DIFAL"),
        QStringLiteral("                 + X.DEVOLUCAO_DIFAL AS TOTAL_CREDITO_IMPOSTO_DIFAL,"),
        QStringLiteral("               (X.VALOR_DIFAL_DEBITO + X.ESTORNOS_CREDITO_DIFAL + X.OUTROS_DEBITOS_DIFAL)"),
        QStringLiteral("                 - (X.VALOR_DIFAL_CREDITO + X.ESTORNOS_DEBITO_DIFAL + X.OUTROS_CREDITO_DIFAL"),
        QStringLiteral("                    + X.SALDO_CREDOR_DIFAL + X.DEVOLUCAO_DIFAL) AS R"),
        QStringLiteral("          FROM (SELECT D.ID_APURACAO_DIFAL, D.ID_APURACAO_ICMS, D.UF, D.ORIGEM,"),
        QStringLiteral("                       D.DATA_VENCIMENTO_RECOLHER, D.CODIGO_RECEITA_EFD, D.ID_TABELA_OBRIGACAO_ICMS,"),
        QStringLiteral("                       coalesce(D.VALOR_SAIDA_DIFAL, 0) AS VALOR_DIFAL_DEBITO,"),
        QStringLiteral("                       coalesce(D.VALOR_ENTRADA_DIFAL, 0) AS VALOR_DIFAL_CREDITO,"),
        QStringLiteral("                       coalesce(D.SALDO_CREDOR_PERIODO_ANTERIOR, 0) AS SALDO_CREDOR_DIFAL,"),
        QStringLiteral("                       coalesce(D.VALOR_DEVOLUCAO_DIFAL, 0) AS DEVOLUCAO_DIFAL,"),
        QStringLiteral("                       ITENS.OUTROS_DEBITOS AS OUTROS_DEBITOS_DIFAL,"),
        QStringLiteral("                       ITENS.ESTORNOS_CREDITO AS ESTORNOS_CREDITO_DIFAL,"),
        QStringLiteral("                       ITENS.OUTROS_CREDITO AS OUTROS_CREDITO_DIFAL,"),
        QStringLiteral("                       ITENS.ESTORNOS_DEBITO AS ESTORNOS_DEBITO_DIFAL,"),
        QStringLiteral("                       ITENS.DEDUCAO AS DEDUCAO_DIFAL"),
        QStringLiteral("                  FROM KARDO_FIS.APURACAO_DIFAL D"),
    };
    s << SomasPorClasse(QStringLiteral("APURACAO_DIFAL_ITEM"), QStringLiteral("ID_APURACAO_DIFAL"),
                        QStringLiteral("D.ID_APURACAO_DIFAL"));
    s << QStringLiteral("                 WHERE D.ID_APURACAO_ICMS = CAST(:p_id_apuracao_icms AS integer)) X) Y")
      << QStringLiteral(" ORDER BY Y.UF, Y.ORIGEM, Y.ID_APURACAO_DIFAL");
    return s;
}

QStringList SqlResumoFCP() { return resumoDifal(true); }

QStringList SqlResumoFundersul()
{
    return {
        QStringLiteral("SELECT I.DATA_VENCIMENTO,"),
        QStringLiteral("       I.VALOR,"),
        QStringLiteral("       coalesce(PL.ID_TABELA_OBRIGACAO_FUNDERSUL, 90) AS ID_TABELA_OBRIGACAO_ICMS,"),
        QStringLiteral("       coalesce(nullif(trim(PL.CODIGO_RECEITA_FUNDERSUL), ''), '910') AS CODIGO_RECEITA_EFD,"),
        QStringLiteral("       0 AS ZERO,"),
        QStringLiteral("       I.ID_APURACAO_ICMS_ITEM"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS_ITEM I"),
        QStringLiteral("  JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS"),
        QStringLiteral("  JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS"),
        QStringLiteral("  LEFT JOIN KARDO_FIS.PARAMETRO_LIVROS PL ON PL.CODIGO_EMPRESA = A.CODIGO_EMPRESA"),
        QStringLiteral(" WHERE I.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)"),
        QStringLiteral("   AND I.ORIGEM = 'U'"),
        QStringLiteral("   AND H.EFD_GIA = 1"),
        QStringLiteral(" ORDER BY I.ID_APURACAO_ICMS_ITEM"),
    };
}

QStringList SqlResumoFundeinfra()
{
    return {
        QStringLiteral("WITH LANCAMENTOS AS ("),
        QStringLiteral("  SELECT coalesce(I.DATA_VENCIMENTO,"),
        QStringLiteral("                  pkg_apuracao_icms.calcula_vencimento_fundeinfra(A.CODIGO_EMPRESA, A.DATA_FINAL)) AS DATA_VENCIMENTO,"),
        QStringLiteral("         sum(I.VALOR) AS VALOR,"),
        QStringLiteral("         0 AS ZERO"),
        QStringLiteral("    FROM KARDO_FIS.APURACAO_ICMS_ITEM I"),
        QStringLiteral("    JOIN KARDO_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS"),
        QStringLiteral("   WHERE I.ID_APURACAO_ICMS = CAST(:id_apuracao_icms AS integer)"),
        QStringLiteral("     AND I.ORIGEM = 'I'"),
        // An outbound note of the period with items (it has its row of item sums) whose order
        // category carries the entry's FUNDEINFRA adjustment: the notes are read by their date
        // index, none of their items.
        QStringLiteral("     AND EXISTS (SELECT 1"),
        QStringLiteral("                   FROM KARDO_MAT.NOTA_SAIDA NS"),
        QStringLiteral("                   JOIN KARDO_FIS.TOTAL_DOCUMENTO T"),
        QStringLiteral("                     ON T.TIPO_NOTA = 'S' AND T.SEQUENCIAL_NOTA = NS.SEQUENCIAL_NOTA_SAIDA"),
        QStringLiteral("                   JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA"),
        QStringLiteral("                   JOIN KARDO_VEN.CATEGORIA_AJUSTES_EFD C"),
        QStringLiteral("                     ON C.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO"),
        QStringLiteral("                    AND C.FINALIDADE = 'FI'"),
        QStringLiteral("                    AND C.UF = E.UF"),
        QStringLiteral("                   JOIN KARDO_VEN.PARAMETROS PC ON PC.CODIGO_EMPRESA = NS.CODIGO_EMPRESA"),
        QStringLiteral("                   LEFT JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL"),
        QStringLiteral("                  WHERE NS.CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)"),
        QStringLiteral("                    AND date_trunc('day', NS.DATA_EMISSAO) >= date_trunc('day', CAST(:data_inicial AS timestamp))"),
        QStringLiteral("                    AND date_trunc('day', NS.DATA_EMISSAO)"),
        QStringLiteral("                        < date_trunc('day', CAST(:data_final AS timestamp)) + interval '1 day'"),
        QStringLiteral("                    AND coalesce(NF.SITUACAO_NFE, ' ') NOT IN ('C', 'G')"),
        QStringLiteral("                    AND C.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS"),
        QStringLiteral("                    AND C.CODIGO_AJUSTE = I.CODIGO_AJUSTE"),
        QStringLiteral("                    AND PC.RECOLHIMENTO_FUNDEINFRA = 'A'"),
        QStringLiteral("                    AND PC.GERAR_CONTRIBUICAO_FUNDEINFRA = 1)"),
        QStringLiteral("   GROUP BY I.DATA_VENCIMENTO, A.CODIGO_EMPRESA, A.DATA_FINAL"),
        QStringLiteral(")"),
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("  SELECT L.DATA_VENCIMENTO, L.VALOR, L.ZERO FROM LANCAMENTOS L"),
        QStringLiteral("  UNION ALL"),
        // Without entries: the due date of the period and no value.
        QStringLiteral("  SELECT pkg_apuracao_icms.calcula_vencimento_fundeinfra(CAST(:codigo_empresa AS integer),"),
        QStringLiteral("                                                         CAST(:data_final AS timestamp)),"),
        QStringLiteral("         NULL::numeric, 0"),
        QStringLiteral("   WHERE NOT EXISTS (SELECT 1 FROM LANCAMENTOS)"),
        QStringLiteral(") PESQUISA"),
        QStringLiteral(" ORDER BY 1 NULLS LAST"),
        QStringLiteral(" LIMIT 1"),
    };
}

QString SqlVencimentoFundersul()
{
    return QStringLiteral(
        "UPDATE KARDO_FIS.APURACAO_ICMS_ITEM I\n"
        "   SET DATA_VENCIMENTO = CAST(:DATA_VENCIMENTO AS timestamp)\n"
        " WHERE I.ID_APURACAO_ICMS_ITEM = CAST(:OLD_ID_APURACAO_ICMS_ITEM AS integer)\n"
        "   AND EXISTS (SELECT 1 FROM KARDO_FIS.APURACAO_ICMS A\n"
        "                WHERE A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS\n"
        "                  AND A.DATA_FECHAMENTO IS NULL\n"
        "                  AND coalesce(trim(A.USUARIO_FECHAMENTO), '') = '')");
}

QStringList SqlDiferencialAliquota()
{
    return {
        QStringLiteral("SELECT PL.CODIGO_RECEITA_DIFAL AS codigo_receita_difal,"),
        QStringLiteral("       PL.ID_TABELA_OBRIGACAO_DIFAL AS id_tabela_obrigacao_difal,"),
        QStringLiteral("       trunc(sum(V.VALOR_ICMS_DIFERENCIAL), 2) AS VALOR_ICMS_DIFERENCIAL"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
        QStringLiteral("  JOIN KARDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA AND E.GERAR_REGISTRO_C197 = 1"),
        QStringLiteral("  JOIN KARDO_FIS.V_NOTA_ENTRADA_ICMS V ON V.CODIGO_EMPRESA = A.CODIGO_EMPRESA"),
        QStringLiteral("  JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA CNE ON CNE.SEQUENCIAL_CATEGORIA_ENTRADA = V.CATEGORIA"),
        QStringLiteral("  LEFT JOIN KARDO_FIS.PARAMETRO_LIVROS PL ON PL.CODIGO_EMPRESA = A.CODIGO_EMPRESA"),
        QStringLiteral(" WHERE A.ID_APURACAO_ICMS = CAST(:ID_APURACAO_ICMS AS integer)"),
        // The period as values of their own, so that it reaches the notes' date index.
        QStringLiteral("   AND V.DATA_SAIDA_ENTRADA >= (SELECT date_trunc('day', X.DATA_INICIAL) FROM KARDO_FIS.APURACAO_ICMS X"),
        QStringLiteral("                                 WHERE X.ID_APURACAO_ICMS = CAST(:ID_APURACAO_ICMS AS integer))"),
        QStringLiteral("   AND V.DATA_SAIDA_ENTRADA < (SELECT date_trunc('day', X.DATA_FINAL) + interval '1 day' FROM KARDO_FIS.APURACAO_ICMS X"),
        QStringLiteral("                                WHERE X.ID_APURACAO_ICMS = CAST(:ID_APURACAO_ICMS AS integer))"),
        // The notes of the period with items of a rate difference, not cancelled, denied or unused,
        // from the item counts and situations kept per note: their items are read by note, whatever
        // the history, and the fiscal documents not at all.
        QStringLiteral("   AND V.SEQUENCIAL_NOTA = ANY (ARRAY(SELECT T.SEQUENCIAL_NOTA"),
        QStringLiteral("                                        FROM KARDO_FIS.APURACAO_ICMS X"),
        QStringLiteral("                                        JOIN KARDO_FIS.TOTAL_DOCUMENTO T ON T.CODIGO_EMPRESA = X.CODIGO_EMPRESA"),
        QStringLiteral("                                       WHERE X.ID_APURACAO_ICMS = CAST(:ID_APURACAO_ICMS AS integer)"),
        QStringLiteral("                                         AND T.TIPO_NOTA = 'E'"),
        QStringLiteral("                                         AND T.DATA_LIVRO >= date_trunc('day', X.DATA_INICIAL)"),
        QStringLiteral("                                         AND T.DATA_LIVRO < date_trunc('day', X.DATA_FINAL) + interval '1 day'"),
        QStringLiteral("                                         AND T.COD_SIT NOT IN ('02', '03', '04', '05')"),
        QStringLiteral("                                         AND T.ITENS_DIFAL > 0))"),
        QStringLiteral("   AND V.DIFERENCIAL_ALIQUOTA_ICMS > 0"),
        QStringLiteral("   AND substr(trim(coalesce(nullif(trim(V.COD_AJUSTE_DIFAL), ''), CNE.CODIGO_AJUSTE_DIF_ALIQUOTA)), 3, 1) = '7'"),
        QStringLiteral("   AND substr(trim(coalesce(nullif(trim(V.COD_AJUSTE_DIFAL), ''), CNE.CODIGO_AJUSTE_DIF_ALIQUOTA)), 4, 1) = '0'"),
        QStringLiteral(" GROUP BY PL.CODIGO_RECEITA_DIFAL, PL.ID_TABELA_OBRIGACAO_DIFAL"),
    };
}

void AbreResumoApuracao(Query& resumo, const QVariant& dataInicial, const QVariant& dataFinal,
                        const QVariant& codigoEmpresa, const QVariant& idApuracao)
{
    resumo.close();
    resumo.paramByName(QStringLiteral("DATA_INICIAL")).setValue(dataInicial);
    resumo.paramByName(QStringLiteral("DATA_FINAL")).setValue(dataFinal);
    resumo.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigoEmpresa);
    resumo.paramByName(QStringLiteral("ID_APURACAO")).setValue(idApuracao);
    resumo.open();
}

void AbreResumo(Query& resumo, int idApuracao)
{
    resumo.close();
    if (db::Param* p = resumo.findParam(QStringLiteral("p_id_apuracao_icms"))) p->setAsInteger(idApuracao);
    if (db::Param* p = resumo.findParam(QStringLiteral("id_apuracao_icms"))) p->setAsInteger(idApuracao);
    resumo.open();
}

// -- Writes

void GravaApuracaoIPI(int idApuracao, Query& apuracao, Query& resumo, const QDate& dataApuracao)
{
    const QVariant empresa = campo(apuracao, "CODIGO_EMPRESA");
    // A run on a row that shows open never writes the IPI row of a period closed meanwhile.
    if (vazio(campo(apuracao, "DATA_FECHAMENTO")) && !ApuracaoAberta(idApuracao, Bloqueio::Bloqueia))
        throw kardo::Error(MensagemApuracaoFechada());
    Query existe(Alias);
    existe.sql().setLines({
        QStringLiteral("SELECT APURACAO_IPI.ID_APURACAO_IPI"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_IPI APURACAO_IPI"),
        QStringLiteral(" WHERE APURACAO_IPI.ID_APURACAO_IPI = :ID_APURACAO_IPI"),
        QStringLiteral("   AND APURACAO_IPI.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    });
    existe.paramByName(QStringLiteral("ID_APURACAO_IPI")).setAsInteger(idApuracao);
    existe.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    existe.open();

    // Column, parameter type and value.
    const QDate inicio = apuracao.fieldByName(QStringLiteral("DATA_INICIAL")).asDate();
    const QVariant fechamento = campo(apuracao, "DATA_FECHAMENTO");
    const QList<std::pair<QString, QVariant>> colunas = {
        {QStringLiteral("ESTORNO_CREDITO"), campo(resumo, "ESTORNOS_CREDITO_IPI")},
        {QStringLiteral("ESTORNO_DEBITO"), campo(resumo, "ESTORNOS_DEBITO_IPI")},
        {QStringLiteral("SALDO_CREDOR_PERIODO_ANTERIOR"), campo(resumo, "SALDO_CREDOR_IPI")},
        {QStringLiteral("DEDUCAO"), campo(resumo, "DEDUCAO_IPI")},
        {QStringLiteral("IMPOSTO_RECOLHER"), campo(resumo, "IMPOSTO_RECOLHER_IPI")},
        {QStringLiteral("SALDO_CREDOR_TRANSPORTAR"), campo(resumo, "SALDOCR_TRANS_SEGUINTE_IPI")},
        {QStringLiteral("VALOR_SAIDA"), campo(resumo, "VALOR_IMPOSTO_IPI_DEBITO")},
        {QStringLiteral("VALOR_ENTRADA"), campo(resumo, "VALOR_IMPOSTO_IPI_CREDITO")},
        {QStringLiteral("SALDO_DEVEDOR"), campo(resumo, "SALDO_DEVEDOR_IPI")},
        {QStringLiteral("TOTAL_DEBITO"), campo(resumo, "TOTAL_DEBITO_IMPOSTO_IPI")},
        {QStringLiteral("TOTAL_CREDITO"), campo(resumo, "TOTAL_CREDITO_IMPOSTO_IPI")},
        {QStringLiteral("ANO"), inicio.isValid() ? QVariant(inicio.year()) : QVariant()},
        {QStringLiteral("MES"), inicio.isValid() ? QVariant(inicio.month()) : QVariant()},
        {QStringLiteral("DATA_INICIAL"), campo(apuracao, "DATA_INICIAL")},
        {QStringLiteral("DATA_FINAL"), campo(apuracao, "DATA_FINAL")},
        {QStringLiteral("TIPO_ESCRITURACAO"), campo(apuracao, "TIPO_ESCRITURACAO")},
        {QStringLiteral("ATIVIDADE_PREPONDERANTE"), campo(apuracao, "ATIVIDADE_PREPONDERANTE")},
        {QStringLiteral("NOME_CONTADOR"), campo(apuracao, "NOME_CONTADOR")},
        {QStringLiteral("CPF_CONTADOR"), campo(apuracao, "CPF_CONTADOR")},
        {QStringLiteral("CRC_CONTADOR"), campo(apuracao, "CRC_CONTADOR")},
        {QStringLiteral("ID_ENTIDADE_ESCRITORIO"), campo(apuracao, "ID_ENTIDADE_ESCRITORIO")},
        {QStringLiteral("USUARIO_APURACAO"), campo(apuracao, "USUARIO_APURACAO")},
        {QStringLiteral("DATA_APURACAO"), dataApuracao.isValid() ? QVariant(dataApuracao) : QVariant()},
        {QStringLiteral("USUARIO_FECHAMENTO"), campo(apuracao, "USUARIO_FECHAMENTO")},
        {QStringLiteral("DATA_FECHAMENTO"), vazio(fechamento) ? QVariant() : fechamento},
    };
    QStringList nomes, marcadores, atribuicoes;
    for (const auto& [c, v] : colunas) {
        nomes << c;
        marcadores << QLatin1Char(':') + c;
        atribuicoes << c + QStringLiteral(" = :") + c;
    }
    Query grava(Alias);
    if (existe.isEmpty())
        grava.setSql(QStringLiteral("INSERT INTO KARDO_FIS.APURACAO_IPI (ID_APURACAO_IPI, CODIGO_EMPRESA, ")
                     + nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (:ID_APURACAO_IPI, :CODIGO_EMPRESA, ")
                     + marcadores.join(QStringLiteral(", ")) + QStringLiteral(")"));
    else
        grava.setSql(QStringLiteral("UPDATE KARDO_FIS.APURACAO_IPI SET ") + atribuicoes.join(QStringLiteral(", "))
                     + QStringLiteral(" WHERE ID_APURACAO_IPI = :ID_APURACAO_IPI AND CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    grava.paramByName(QStringLiteral("ID_APURACAO_IPI")).setValue(campo(apuracao, "ID_APURACAO_ICMS"));
    grava.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    for (const auto& [c, v] : colunas) grava.paramByName(c).setValue(v);
    grava.execSql();
}

void GravaTotaisIcmsST(Query& resumoST)
{
    Query bloco(Alias);
    bloco.sql().setLines({
        QStringLiteral("UPDATE KARDO_FIS.APURACAO_ICMS_ST"),
        QStringLiteral("   SET TOTAL_DEBITO = :TOTAL_DEBITO, OUTRO_DEBITO = :OUTRO_DEBITO,"),
        QStringLiteral("       TOTAL_CREDITO = :TOTAL_CREDITO, OUTRO_CREDITO = :OUTRO_CREDITO,"),
        QStringLiteral("       ESTORNO_CREDITO = :ESTORNO_CREDITO, ESTORNO_DEBITO = :ESTORNO_DEBITO,"),
        QStringLiteral("       SALDO_DEVEDOR = :SALDO_DEVEDOR, IMPOSTO_RECOLHER = :IMPOSTO_RECOLHER,"),
        QStringLiteral("       SALDO_CREDOR_TRANSPORTAR = :SALDO_CREDOR_TRANSPORTAR, DEDUCAO = :DEDUCAO"),
        QStringLiteral(" WHERE ID_APURACAO_ICMS_ST = :ID_APURACAO_ICMS_ST"),
    });
    const QVariant selecionada = resumoST.isEmpty() ? QVariant() : campo(resumoST, "ID_APURACAO_ICMS_ST");
    resumoST.close();
    resumoST.open();
    for (resumoST.first(); !resumoST.eof(); resumoST.next()) {
        const std::pair<const char*, const char*> colunas[] = {
            {"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_ICMS"},   {"OUTRO_DEBITO", "OUTROS_DEBITOS_ICMS"},
            {"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_ICMS"}, {"OUTRO_CREDITO", "OUTROS_CREDITO_ICMS"},
            {"ESTORNO_CREDITO", "ESTORNOS_CREDITO_ICMS"},    {"ESTORNO_DEBITO", "ESTORNOS_DEBITO_ICMS"},
            {"SALDO_DEVEDOR", "SALDO_DEVEDOR_ICMS"},         {"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_ICMS"},
            {"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_ICMS"}, {"DEDUCAO", "DEDUCAO_ICMS"},
            {"ID_APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST"},
        };
        for (const auto& [coluna, origem] : colunas)
            bloco.paramByName(QLatin1String(coluna)).setValue(campo(resumoST, origem));
        bloco.execSql();
    }
    VaiParaLinha(resumoST, "ID_APURACAO_ICMS_ST", selecionada);
}

void GravaTotaisDIFAL(Query& resumoDIFAL, bool parcial)
{
    Query bloco(Alias);
    QStringList sql{
        QStringLiteral("UPDATE KARDO_FIS.APURACAO_DIFAL"),
        QStringLiteral("   SET TOTAL_DEBITO = :TOTAL_DEBITO, OUTRO_DEBITO = :OUTRO_DEBITO,"),
        QStringLiteral("       TOTAL_CREDITO = :TOTAL_CREDITO, OUTRO_CREDITO = :OUTRO_CREDITO,"),
        QStringLiteral("       ESTORNO_CREDITO = :ESTORNO_CREDITO, ESTORNO_DEBITO = :ESTORNO_DEBITO,"),
        QStringLiteral("       SALDO_DEVEDOR = :SALDO_DEVEDOR, IMPOSTO_RECOLHER = :IMPOSTO_RECOLHER,"),
        QStringLiteral("       SALDO_CREDOR_TRANSPORTAR = :SALDO_CREDOR_TRANSPORTAR, DEDUCAO = :DEDUCAO,"),
        QStringLiteral("       VALOR_DEVOLUCAO_DIFAL = :VALOR_DEVOLUCAO_DIFAL"),
    };
    // A partial's rows of both origins, with their payment fields.
    if (parcial)
        sql << QStringLiteral("       , ID_TABELA_OBRIGACAO_ICMS = CAST(:ID_TABELA_OBRIGACAO_ICMS AS integer),")
            << QStringLiteral("       CODIGO_RECEITA_EFD = :CODIGO_RECEITA_EFD,")
            << QStringLiteral("       DATA_VENCIMENTO_RECOLHER = CAST(:DATA_VENCIMENTO_RECOLHER AS timestamp)");
    sql << QStringLiteral(" WHERE ID_APURACAO_DIFAL = :ID_APURACAO_DIFAL");
    if (!parcial) sql << QStringLiteral("   AND ORIGEM = 'D'");
    bloco.sql().setLines(sql);
    const QVariant selecionada = resumoDIFAL.isEmpty() ? QVariant() : campo(resumoDIFAL, "ID_APURACAO_DIFAL");
    resumoDIFAL.close();
    resumoDIFAL.open();
    for (resumoDIFAL.first(); !resumoDIFAL.eof(); resumoDIFAL.next()) {
        const std::pair<const char*, const char*> colunas[] = {
            {"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_DIFAL"},   {"OUTRO_DEBITO", "OUTROS_DEBITOS_DIFAL"},
            {"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_DIFAL"}, {"OUTRO_CREDITO", "OUTROS_CREDITO_DIFAL"},
            {"ESTORNO_CREDITO", "ESTORNOS_CREDITO_DIFAL"},    {"ESTORNO_DEBITO", "ESTORNOS_DEBITO_DIFAL"},
            {"SALDO_DEVEDOR", "SALDO_DEVEDOR_DIFAL"},         {"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_DIFAL"},
            {"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_DIFAL"}, {"DEDUCAO", "DEDUCAO_DIFAL"},
            {"VALOR_DEVOLUCAO_DIFAL", "DEVOLUCAO_DIFAL"},     {"ID_APURACAO_DIFAL", "ID_APURACAO_DIFAL"},
        };
        for (const auto& [coluna, origem] : colunas)
            bloco.paramByName(QLatin1String(coluna)).setValue(campo(resumoDIFAL, origem));
        if (parcial)
            for (const char* c : {"ID_TABELA_OBRIGACAO_ICMS", "CODIGO_RECEITA_EFD", "DATA_VENCIMENTO_RECOLHER"})
                bloco.paramByName(QLatin1String(c)).setValue(campo(resumoDIFAL, c));
        bloco.execSql();
    }
    VaiParaLinha(resumoDIFAL, "ID_APURACAO_DIFAL", selecionada);
}

void VaiParaLinha(Query& resumo, const char* chave, const QVariant& valor)
{
    if (resumo.isEmpty()) return;
    for (int i = 0; i < resumo.recordCount(); ++i)
        if (!vazio(valor) && resumo.valueAt(i, resumo.fieldByName(QLatin1String(chave)).index()).toString() == valor.toString()) {
            resumo.moveTo(i);
            return;
        }
    resumo.first();
}

QString MensagemApuracaoFechada()
{
    return QStringLiteral("Operação não permitida! A apuração está fechada.");
}

namespace {

void gravaPagamento(Query& resumo, const QString& tabela, const QString& chave)
{
    Query bloco(Alias);
    bloco.sql().setLines({
        QStringLiteral("UPDATE KARDO_FIS.%1 T").arg(tabela),
        QStringLiteral("   SET DATA_VENCIMENTO_RECOLHER = CAST(:DATA_VENCIMENTO_RECOLHER AS timestamp),"),
        QStringLiteral("       CODIGO_RECEITA_EFD = :CODIGO_RECEITA_EFD,"),
        QStringLiteral("       ID_TABELA_OBRIGACAO_ICMS = CAST(:ID_TABELA_OBRIGACAO_ICMS AS integer)"),
        QStringLiteral(" WHERE T.%1 = CAST(:%1 AS integer)").arg(chave),
        QStringLiteral("   AND EXISTS (SELECT 1 FROM KARDO_FIS.APURACAO_ICMS A"),
        QStringLiteral("                WHERE A.ID_APURACAO_ICMS = T.ID_APURACAO_ICMS"),
        QStringLiteral("                  AND A.DATA_FECHAMENTO IS NULL"),
        QStringLiteral("                  AND coalesce(trim(A.USUARIO_FECHAMENTO), '') = '')"),
    });
    const QVariant vencimento = campo(resumo, "DATA_VENCIMENTO_RECOLHER");
    bloco.paramByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER"))
        .setValue(vazio(vencimento) ? QVariant() : QVariant(resumo.fieldByName(QStringLiteral("DATA_VENCIMENTO_RECOLHER")).asDate()));
    bloco.paramByName(QStringLiteral("CODIGO_RECEITA_EFD")).setValue(campo(resumo, "CODIGO_RECEITA_EFD"));
    bloco.paramByName(QStringLiteral("ID_TABELA_OBRIGACAO_ICMS")).setValue(campo(resumo, "ID_TABELA_OBRIGACAO_ICMS"));
    bloco.paramByName(chave).setValue(campo(resumo, chave.toLatin1().constData()));
    executaPagamento(bloco);
}

}  // namespace

void GravaPagamentoIcmsST(Query& resumoST)
{
    gravaPagamento(resumoST, QStringLiteral("APURACAO_ICMS_ST"), QStringLiteral("ID_APURACAO_ICMS_ST"));
}

void GravaPagamentoDIFAL(Query& resumoDIFAL)
{
    gravaPagamento(resumoDIFAL, QStringLiteral("APURACAO_DIFAL"), QStringLiteral("ID_APURACAO_DIFAL"));
}

void ReabreApuracao(int idApuracao)
{
    kardo::ExecutaNaTransacao(db::Database::byAlias(Alias), [&] {
        for (const char* tabela : {"APURACAO_ICMS", "APURACAO_IPI"}) {
            const QString chave = QLatin1String(tabela) == QLatin1String("APURACAO_ICMS")
                                      ? QStringLiteral("ID_APURACAO_ICMS")
                                      : QStringLiteral("ID_APURACAO_IPI");
            Query q(Alias);
            q.sql().setLines({
                QStringLiteral("UPDATE KARDO_FIS.%1").arg(QLatin1String(tabela)),
                QStringLiteral("   SET USUARIO_FECHAMENTO = NULL, DATA_FECHAMENTO = NULL"),
                QStringLiteral(" WHERE %1 = :ID_APURACAO_ICMS").arg(chave),
                QStringLiteral("    OR %1 IN (SELECT R.ID_APURACAO_ICMS_PARCIAL").arg(chave),
                QStringLiteral("                FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R"),
                QStringLiteral("               WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_ICMS)"),
            });
            q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao);
            q.execSql();
        }
    });
}

void CarimbaFechamentoParciais(int idApuracao, const QVariant& usuario, const QVariant& data)
{
    kardo::ExecutaNaTransacao(db::Database::byAlias(Alias), [&] {
        for (const char* tabela : {"APURACAO_ICMS", "APURACAO_IPI"}) {
            const QString chave = QLatin1String(tabela) == QLatin1String("APURACAO_ICMS")
                                      ? QStringLiteral("ID_APURACAO_ICMS")
                                      : QStringLiteral("ID_APURACAO_IPI");
            Query q(Alias);
            q.sql().setLines({
                QStringLiteral("UPDATE KARDO_FIS.%1").arg(QLatin1String(tabela)),
                QStringLiteral("   SET USUARIO_FECHAMENTO = :USUARIO_FECHAMENTO,"),
                QStringLiteral("       DATA_FECHAMENTO = CAST(:DATA_FECHAMENTO AS timestamp)"),
                QStringLiteral(" WHERE %1 IN (SELECT R.ID_APURACAO_ICMS_PARCIAL").arg(chave),
                QStringLiteral("                FROM KARDO_FIS.RELACIONAMENTO_APURACAO_ICMS R"),
                QStringLiteral("               WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO_ICMS)"),
            });
            q.paramByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(usuario);
            q.paramByName(QStringLiteral("DATA_FECHAMENTO")).setValue(data);
            q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao);
            q.execSql();
        }
    });
}

// -- Tests

bool ApuracaoAberta(int idApuracao, Bloqueio bloqueio)
{
    Query q(Alias);
    q.sql().setLines({
        QStringLiteral("SELECT APURACAO_ICMS.USUARIO_FECHAMENTO,"),
        QStringLiteral("       APURACAO_ICMS.DATA_FECHAMENTO"),
        QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS APURACAO_ICMS"),
        QStringLiteral(" WHERE APURACAO_ICMS.ID_APURACAO_ICMS = :ID_APURACAO_ICMS"),
    });
    if (bloqueio == Bloqueio::Bloqueia) q.sql().add(QStringLiteral("   FOR UPDATE"));
    q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao);
    q.open();
    if (q.isEmpty()) return true;
    return vazio(q.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).value())
           && q.fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull();
}

namespace {

bool existe(const QStringList& sql, const std::function<void(Query&)>& parametros)
{
    Query q(Alias);
    q.sql().setLines(sql);
    parametros(q);
    q.open();
    return q.field(0).asInteger() > 0;
}

}  // namespace

bool ExisteApuracaoAnterior(int codigoEmpresa, int idApuracao, const QDate& dataInicial)
{
    return existe(
        {
            QStringLiteral("SELECT count(*) AS QTDE"),
            QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
            QStringLiteral(" WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   AND A.TIPO = 'P'"),
            QStringLiteral("   AND A.ID_APURACAO_ICMS <> :ID_APURACAO_ICMS"),
            QStringLiteral("   AND A.DATA_FINAL < CAST(:DATA_INICIAL AS timestamp)"),
            QStringLiteral("   AND A.DATA_FECHAMENTO IS NULL"),
        },
        [&](Query& q) {
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
            q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao);
            q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(dataInicial);
        });
}

bool ExisteApuracaoPosterior(int codigoEmpresa, int idApuracao, const QDate& dataFinal)
{
    return existe(
        {
            QStringLiteral("SELECT count(*) AS QTDE"),
            QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
            QStringLiteral(" WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   AND A.TIPO = 'P'"),
            QStringLiteral("   AND A.ID_APURACAO_ICMS <> :ID_APURACAO_ICMS"),
            QStringLiteral("   AND A.DATA_INICIAL > CAST(:DATA_FINAL AS timestamp)"),
            QStringLiteral("   AND A.DATA_FECHAMENTO IS NOT NULL"),
        },
        [&](Query& q) {
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
            q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao);
            q.paramByName(QStringLiteral("DATA_FINAL")).setAsDate(dataFinal);
        });
}

bool ExisteApuracaoAnteriorDataFechamento(int codigoEmpresa, int idApuracao, const QDateTime& dataInicial,
                                          const QVariant& dataApuracao)
{
    // A period never run counts every earlier closed period.
    const QDateTime apurada = vazio(dataApuracao) ? QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                                                  : dataApuracao.toDateTime();
    return existe(
        {
            QStringLiteral("SELECT count(*) AS QTDE"),
            QStringLiteral("  FROM KARDO_FIS.APURACAO_ICMS A"),
            QStringLiteral(" WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   AND A.TIPO = 'P'"),
            QStringLiteral("   AND A.ID_APURACAO_ICMS <> :ID_APURACAO_ICMS"),
            QStringLiteral("   AND A.DATA_FINAL < CAST(:DATA_INICIAL AS timestamp)"),
            QStringLiteral("   AND A.DATA_FECHAMENTO > CAST(:DATA_APURACAO AS timestamp)"),
        },
        [&](Query& q) {
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
            q.paramByName(QStringLiteral("ID_APURACAO_ICMS")).setAsInteger(idApuracao);
            q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(dataInicial);
            q.paramByName(QStringLiteral("DATA_APURACAO")).setAsDateTime(apurada);
        });
}

int ContaInconsistenciaFiscal(int codigoEmpresa, const QDateTime& dataInicial, const QDateTime& dataFinal,
                              Inconsistencias quais)
{
    QStringList sql{
        QStringLiteral("SELECT count(*) AS QTDE"),
        QStringLiteral("  FROM pkg_inconsistencia_fiscal.ppl_inconsistencia_fiscal("),
        QStringLiteral("         CAST(:P_CODIGO_EMPRESA AS numeric), CAST(:P_DATA_INICIAL AS timestamp),"),
        QStringLiteral("         CAST(:P_DATA_FINAL AS timestamp), 1) X"),
        QStringLiteral(" WHERE X.APURACAO = 'ICMS/IPI'"),
    };
    if (quais == Inconsistencias::SemContingencia)
        sql << QStringLiteral("   AND coalesce(X.FORMA_EMISSAO, ' ') NOT IN ('Contigencia', 'SCAN', 'DPEC', 'FS-DA')");
    else if (quais == Inconsistencias::SoContingencia)
        sql << QStringLiteral("   AND X.FORMA_EMISSAO IN ('Contigencia', 'SCAN', 'DPEC', 'FS-DA')");
    Query q(Alias);
    q.sql().setLines(sql);
    q.paramByName(QStringLiteral("P_CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    q.paramByName(QStringLiteral("P_DATA_INICIAL")).setAsDateTime(dataInicial);
    q.paramByName(QStringLiteral("P_DATA_FINAL")).setAsDateTime(dataFinal);
    q.open();
    return int(q.fieldByName(QStringLiteral("QTDE")).asInteger());
}

bool GeraContribuicaoFundeinfra(int codigoEmpresa)
{
    Query q(Alias);
    q.sql().setLines({
        QStringLiteral("SELECT coalesce(P.GERAR_CONTRIBUICAO_FUNDEINFRA, 0) AS GERAR_CONTRIBUICAO_FUNDEINFRA"),
        QStringLiteral("  FROM KARDO_VEN.PARAMETROS P"),
        QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    });
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    q.open();
    return !q.isEmpty() && q.fieldByName(QStringLiteral("GERAR_CONTRIBUICAO_FUNDEINFRA")).asInteger() == 1;
}

}  // namespace kardo::apuracao
