#pragma once

#include <QDate>
#include <QString>

namespace kardo {
class ReturnFile;
}

namespace kardo::gia {

// The Mato Grosso GIA of one period: an XML document naming the state's DTD, one element a
// line indented one blank per level.
struct DadosGiaMatoGrosso {
    int empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    bool leiaute0210 = false;
    QDate geracao;  // the server's date of the generation
    // The window's answers; of the lists, the first character (the code).
    QString tipo;
    QString motivo;
    QString periodicidade;
    QString tipoContabilista;
    double caixaInicio = 0;
    double caixaFinal = 0;
    int funcionariosInicio = 0;
    int funcionariosFinal = 0;
    bool movimentacaoPeriodo = true;
    bool movimentacaoExercicio = true;
};

// The whole document, composed before its first line is written. A company outside Mato
// Grosso, or without its general data (city, fiscal-year accountant), without CNAE or with a registration of more
// than 10 digits refuses the run.
void EscreveGiaMatoGrosso(ReturnFile& arquivo, const DadosGiaMatoGrosso& dados);

// The document's text for the file: its characters outside Latin-1 (and Latin-1's C1
// controls) as character references, so that the bytes are those the declaration names.
QString TextoLatin1(const QString& xml);

}  // namespace kardo::gia
