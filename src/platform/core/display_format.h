#pragma once

#include <QString>
#include <QVariant>

namespace kardo {

// Display formats of grid columns, summaries and report fields, as the system's windows write them:
// numbers "#,##0.00", ",0.00", "0.000", sections "pos;neg;zero", quoted literals; dates
// "dd/mm/yyyy hh:nn". The module's decimal comma applies; a "," asks for thousands, which
// then are "." (the other way round with a decimal point). An empty format gives the module's
// plain text of the value.
QString formatFloat(double value, const QString& format);
QString formatDisplay(const QVariant& value, const QString& format);

// The spreadsheet format code of a numeric display format ("#,##0.00" for ",0.00"); empty when
// the format is empty.
QString spreadsheetNumberFormat(const QString& format);

}  // namespace kardo
