#pragma once

#include <QVariant>
#include <QtGlobal>

// Money in exact cents: amounts are summed and compared as integers, never as doubles, and
// turned back into a number only to be shown.
namespace kardo {

// The cents of an amount (a numeric column's value, a typed number), rounded half away from
// zero; Null and a text that is no number give 0.
qint64 toCents(const QVariant& amount);
// The amount of a count of cents, for display.
double fromCents(qint64 cents);

}  // namespace kardo
