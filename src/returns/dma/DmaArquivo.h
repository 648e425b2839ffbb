#pragma once

#include "returns/PeriodoRetorno.h"

#include <QString>

namespace kardo {
class ReturnFile;
}

// The DMA file of Bahia, without the window: records 00, 01, 08 to 11, 13 to 17, 21, 22 and 99
// of one company group and one calendar month.
namespace kardo::dma {

using PeriodoDMA = PeriodoRetorno;

// The detail type of a CFOP in records 10 (entries) and 11 (exits), and whether the CFOP is in
// the lists at all (record 13 counts only listed ones).
struct Detalhamento {
    QString tipo;
    bool listado = false;
};
Detalhamento DetalhamentoEntrada(int cfop);
Detalhamento DetalhamentoSaida(int cfop);

// Writes the whole file. Refused before any line: a company outside Bahia, a group without a
// declarant (no declaring company with its postal code and city), a declarant without its CNAE,
// inspectorate or IBGE municipality. A negative amount, a value that does not fit or a failed query raises too.
void EscreveDMA(ReturnFile& arquivo, const PeriodoDMA& periodo);

}  // namespace kardo::dma
