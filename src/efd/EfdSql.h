#pragma once

#include <QString>

// Pieces of SQL the register sources share: the period filter and the field formats.
namespace kardo::efd::sql {

// The period as whole days: a document of the afternoon of the last day counts.
inline QString periodo(const QString& coluna)
{
    return QStringLiteral("%1 >= CAST(:data_inicial AS date) AND %1 < CAST(:data_final AS date) + 1").arg(coluna);
}

// A condition that holds in the layouts of a range and not in the others, for a difference
// inside an expression that a guard would cut apart; the planner folds it.
inline QString naFaixa(const char* de, const char* ate)
{
    return QStringLiteral("(FALSE/*@in %1-%2*/ OR TRUE/*@end*/)").arg(QLatin1String(de), QLatin1String(ate));
}

// A day column within the period.
inline QString noPeriodo(const QString& coluna)
{
    return QStringLiteral("(%1 IS NOT NULL AND ").arg(coluna) + periodo(coluna) + QLatin1Char(')');
}

// A number with a fixed count of decimals and a decimal comma, no grouping: "1234,50" (to_char
// rounds it).
inline QString decimal(const QString& expr, int casas = 2)
{
    return QStringLiteral("replace(to_char(coalesce(%1, 0), 'FM99999999999999990.%2'), '.', ',')")
        .arg(expr, QString(casas, QLatin1Char('0')));
}

// An amount with two decimals and a decimal comma, truncated.
inline QString valor(const QString& expr, int casas = 2)
{
    return QStringLiteral("replace(to_char(trunc(coalesce(%1, 0), %2), 'FM9999999999999990.%3'), '.', ',')")
        .arg(expr)
        .arg(casas)
        .arg(QString(casas, QLatin1Char('0')));
}

// The same, rounded.
inline QString valorArredondado(const QString& expr, int casas = 2)
{
    return QStringLiteral("replace(to_char(round(coalesce(%1, 0), %2), 'FM9999999999999990.%3'), '.', ',')")
        .arg(expr)
        .arg(casas)
        .arg(QString(casas, QLatin1Char('0')));
}

inline QString data(const QString& expr) { return QStringLiteral("to_char(%1, 'DDMMYYYY')").arg(expr); }

// CR and LF as blanks, trimmed, cut.
inline QString texto(const QString& expr, int tamanho)
{
    return QStringLiteral("substr(btrim(translate(%1, E'\\r\\n', '  ')), 1, %2)").arg(expr).arg(tamanho);
}

// The complementary-text code of an id: its last six digits.
inline QString codigoTexto(const QString& id) { return QStringLiteral("lpad(right(CAST(%1 AS text), 6), 6, '0')").arg(id); }

// A number in its shortest form, rounded to the decimals, with a decimal comma: "1250", "9832,35".
inline QString numero(const QString& expr, int casas = 2)
{
    return QStringLiteral("replace(CAST(trim_scale(round(coalesce(%1, 0), %2)) AS text), '.', ',')").arg(expr).arg(casas);
}

// A Brazilian participant of the 0150 work table (alias T) without city or address: not written
// in 0150, listed in the inconsistency report.
inline QString participanteIncompleto() { return QStringLiteral("/*@inclui participante_incompleto*/"); }

// The IPI entries of the assessment bound as id_apuracao_icms and of its partial assessments that
// adjust its debits or credits (E530; deductions are no adjustment): a FROM and WHERE over PI, HI.
inline QString ajustesIpi() { return QStringLiteral("/*@inclui ajustes_ipi*/\n"); }

// The side of such an entry (IND_AJ): "0" a debit (an other debit or a credit reversal), "1" a
// credit (an other credit or a debit reversal).
inline QString indicadorAjusteIpi()
{
    return QStringLiteral("CASE WHEN (HI.TIPO = 'D') = (coalesce(HI.ESTORNO, 0) = 0) THEN '0' ELSE '1' END");
}

// An inbound note with documents related to it (a supplies note): its remark, when it has none,
// is this text (0450, C110).
inline QString temDocumentosRelacionados(const QString& idNota)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM KARDO_MAT.NOTA_ENTRADA_DOCUMENTOS ND\n"
                          "               JOIN KARDO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ND.SEQUENCIAL_NOTA_ENTRADA\n"
                          "              WHERE NE.ID_NOTA_FISCAL = %1)")
        .arg(idNota);
}
inline QString observacaoOuReferenciada(const QString& observacoes)
{
    return QStringLiteral("coalesce(nullif(btrim(%1), ''), 'NOTA SUPRIMENTOS REFERENCIADA')").arg(observacoes);
}

}  // namespace kardo::efd::sql
