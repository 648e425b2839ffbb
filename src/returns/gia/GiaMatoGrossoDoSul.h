#pragma once

#include <QDate>
#include <QString>

namespace kardo {
class ReturnFile;
}

namespace kardo::gia {

// The Mato Grosso do Sul GIA of one period: a fixed-width text file whose lines all begin with
// the declaration's key (registration, reference year and months, type) and their line type.
struct DadosGiaMatoGrossoDoSul {
    int empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    bool leiaute0210 = false;
    // The window's answers as the controls show them; of the lists, the first character.
    QString tipo;                  // "1" normal, "3" rectifying
    QString tipoSubstituta;
    QString tipoSubstituida;
    QString formaEntregaSubstituida;  // "1" monthly, "2" annual
    QString justificativa;
    QString anoSubstituida;        // four digits
    QString mesInicialSubstituida;  // two digits
    QString mesFinalSubstituida;
    QString anoMudanca;
    QString mesMudanca;
};

// Lines 00, 01, 02, 03, 04 and 51, composed whole before the first is written. A company
// without its row or outside Mato Grosso do Sul refuses the run. Line 03 carries the month's ST
// of MS: the base of the exits to MS with ST and the assessment's ST amounts.
void EscreveGiaMatoGrossoDoSul(ReturnFile& arquivo, const DadosGiaMatoGrossoDoSul& dados);

}  // namespace kardo::gia
