#pragma once

#include <QString>

namespace kardo::retornos {

// The company group of a return: the companies that are one establishment with the company
// given by the bind marker, because their trimmed CNPJ is its CNPJ (the company alone when it
// has none). A sub-select of their codes, for "CODIGO_EMPRESA IN (...)".
QString GrupoEmpresa(const QString& marcador = QStringLiteral(":CODIGO_EMPRESA"));

}  // namespace kardo::retornos
