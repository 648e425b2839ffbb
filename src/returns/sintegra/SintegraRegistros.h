#pragma once

#include "platform/textfile/fixed_record.h"

#include <QString>

// The record types of the Sintegra file, each 126 characters: the fields in their order with
// their widths, named after the columns of the record's query.
namespace kardo::sintegra {

inline constexpr int LarguraLinha = 126;

// "10", "11", "50" ... "86"; the records 88 by their subtype: of Mato Grosso do Sul "8801", "8802",
// "88ST", "88SM" (SME and SMS), "88EC", "88SF", of the GRF "88C", "88D", "88E", "88T", "88M".
// Raises for another.
const RecordLayout& Registro(const QString& tipo);
// The two lines of the totals record: the pairs of type and count of each line.
const RecordLayout& Registro90(int linha);  // 1 or 2
const QStringList& TiposRegistro90(int linha);

}  // namespace kardo::sintegra
