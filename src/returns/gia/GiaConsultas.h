#pragma once

#include "platform/textfile/fixed_record.h"

#include <QString>
#include <QVariantMap>
#include <vector>

// What the GIA writers share: the rows of their sources and the lines of their records.
namespace kardo::gia {

using Linha = QVariantMap;

// The rows of a statement, its named parameters taken from the map (those it holds), each row
// a map by column name in lower case; amounts as their decimal text, so that a refusal shows a
// value as the database has it.
std::vector<Linha> Consulta(const QString& sql, const QVariantMap& parametros);

// The record's line; a refusal also names the line ("CFOP 5101", "subitem 00218").
QString Compoe(const RecordLayout& layout, const QVariantMap& valores, const QString& onde = {});

// The digits of a text.
QString SoDigitos(QString texto);

}  // namespace kardo::gia
