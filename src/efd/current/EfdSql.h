#pragma once

#include <QString>

// Pieces of SQL the register sources share: the file forms of amounts, numbers and dates.
namespace kardo::efd::sql {

// An amount truncated to two decimals with a decimal comma: "1234,50", "0,00".
inline QString valor(const QString& expr)
{
    return QStringLiteral("replace(to_char(trunc(coalesce(%1, 0), 2), 'FM9999999999999990.00'), '.', ',')").arg(expr);
}

// A number in its shortest form, rounded to two decimals, with a decimal comma: "1250", "9832,35".
inline QString numero(const QString& expr, int casas = 2)
{
    return QStringLiteral("replace(CAST(trim_scale(round(coalesce(%1, 0), %2)) AS text), '.', ',')").arg(expr).arg(casas);
}

// An amount rounded (not truncated) to two decimals.
inline QString arredondado2(const QString& expr)
{
    return QStringLiteral("replace(to_char(round(coalesce(%1, 0), 2), 'FM9999999999999990.00'), '.', ',')").arg(expr);
}

inline QString data(const QString& expr) { return QStringLiteral("to_char(%1, 'DDMMYYYY')").arg(expr); }

// A day column within the run's period, last day included.
inline QString periodo(const QString& coluna)
{
    return QStringLiteral("%1 >= CAST(:data_inicial AS date) AND %1 < CAST(:data_final AS date) + 1").arg(coluna);
}

}  // namespace kardo::efd::sql
