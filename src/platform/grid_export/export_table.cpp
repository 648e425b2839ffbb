/*
 * Sorts grid values into cell kinds and turns dates and text into what a spreadsheet cell can
 * hold.
 */
#include "platform/grid_export/export_table.h"

#include "platform/core/format.h"

#include <QDateTime>

namespace kardo::grid_export {

CellKind cellKind(const QVariant& v)
{
    // A null variant can still carry a type, so this test comes before the switch.
    if (!v.isValid() || v.isNull()) return CellKind::Empty;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return CellKind::Number;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return CellKind::Date;
    default:
        return CellKind::Text;
    }
}

double excelSerial(const QVariant& dateValue)
{
    // Counting from this day gives 61 for 1 March 1900, as Excel does.
    static const QDate base(1899, 12, 30);
    if (dateValue.typeId() == QMetaType::QDate) return double(base.daysTo(dateValue.toDate()));
    const QDateTime dt = dateValue.toDateTime();
    // The time is added as a fraction of a day: 18:00 adds 0.75.
    return double(base.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

bool hasTime(const QVariant& dateValue)
{
    // A date-time at exactly midnight counts as a plain date.
    return dateValue.typeId() == QMetaType::QDateTime && dateValue.toDateTime().time() != QTime(0, 0);
}

QString cellText(const QVariant& v)
{
    // Spreadsheet cells hold at most 32767 characters.
    return formatValue(v).left(32767);
}

}  // namespace kardo::grid_export
