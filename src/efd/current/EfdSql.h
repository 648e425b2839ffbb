#pragma once

#include <QString>

// Pieces of SQL the register sources share: the period filter and the field formats.
namespace kardo::efd::sql {

// The period as whole days: a document of the afternoon of the last day counts.
inline QString periodo(const QString& coluna)
{
    return QStringLiteral("%1 >= CAST(:data_inicial AS date) AND %1 < CAST(:data_final AS date) + 1").arg(coluna);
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

}  // namespace kardo::efd::sql
