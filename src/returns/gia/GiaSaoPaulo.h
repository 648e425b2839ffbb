#pragma once

#include <QDate>
#include <QDateTime>

namespace kardo {
class ReturnFile;
}

namespace kardo::gia {

// The São Paulo GIA of one period: the pre-formatted file of the state's program, in the
// first layout or in "0210" (the CNPJ group, the 0210 sources and widths).
struct DadosGiaSaoPaulo {
    int empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    bool leiaute0210 = false;
    int idApuracao = 0;     // 0210: the assessment of the export registrations
    QDateTime geracao;      // the server's time of the generation (record 01)
};

// Reads every record's rows, checks them (a DIPAM-B city without its GIA number, a value a
// field cannot take) and only then writes the records 01 to 31 into the file, so that a
// refusal leaves nothing written. Errors name the record and its CFOP or code.
void EscreveGiaSaoPaulo(ReturnFile& arquivo, const DadosGiaSaoPaulo& dados);

}  // namespace kardo::gia
