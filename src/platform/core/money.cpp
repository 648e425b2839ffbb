#include "platform/core/money.h"

#include "platform/core/format.h"

#include <cmath>

namespace kardo {

qint64 toCents(const QVariant& amount)
{
    bool ok = false;
    const double v = amount.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return 0;
    // A numeric(p,2) value read as a double is within one ulp of its cents, far below half a cent.
    return qint64(std::llround(roundToScale(v, 2) * 100.0));
}

double fromCents(qint64 cents) { return double(cents) / 100.0; }

}  // namespace kardo
