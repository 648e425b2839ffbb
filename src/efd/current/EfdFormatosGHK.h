#pragma once

#include <QString>

// File forms the sources of blocks G, H and K share, as SQL expressions.
namespace kardo::efd::ghk {

// The period as whole days: a movement of the afternoon of the last day counts.
inline QString periodo(const QString& coluna)
{
    return QStringLiteral("%1 >= CAST(:data_inicial AS date) AND %1 < CAST(:data_final AS date) + 1").arg(coluna);
}

// A day column within the period.
inline QString noPeriodo(const QString& coluna)
{
    return QStringLiteral("(%1 IS NOT NULL AND ").arg(coluna) + periodo(coluna) + QLatin1Char(')');
}

// A number with a fixed count of decimals and a decimal comma, no grouping: "1234,50".
inline QString decimal(const QString& expr, int casas = 2)
{
    return QStringLiteral("replace(to_char(coalesce(%1, 0), 'FM99999999999999990.%2'), '.', ',')")
        .arg(expr, QString(casas, QLatin1Char('0')));
}

inline QString data(const QString& expr) { return QStringLiteral("to_char(%1, 'DDMMYYYY')").arg(expr); }

}  // namespace kardo::efd::ghk
