#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

namespace kardo {

class TextFile;
namespace db {
class Query;
}

// Writes the current row of the query as one delimited line of a government file: the first
// n columns, or for n <= 0 every column before the one whose value is "#FIM#".
// Mode 1: separator first, values trimmed, separator after every value (EFD).
// Mode 0: no separator at either end, values as they are (PGVAT).
// Mode 9: as 1 without the leading separator. Other modes: as 0 with a closing separator.
// In every mode a control character (line ends, TAB, 0x01 ...) or the separator inside a value
// is written as a blank.
void GravaLinhaRegistro(db::Query& query, int n, const QString& separador, int modo, TextFile& arquivo);
// The same line from a list of values, for a line that has no query row.
void GravaLinhaRegistro(const QStringList& valores, const QString& separador, int modo, TextFile& arquivo);

// Trimmed text padded with blanks on the right to the width; never cut.
QString CompletaDireita(const QString& texto, int tamanho);
QString TiraEspacos(const QString& texto);
QString TiraEspacosEsquerda(const QString& texto);
QString TiraEspacosDireita(const QString& texto);
QString RepeteCaractere(QChar caractere, int quantidade);
QString Espacos(int quantidade);

struct DataHoraDecodificada {
    quint16 ano = 0;
    quint16 mes = 0;
    quint16 dia = 0;
    quint16 hora = 0;
    quint16 minuto = 0;
    quint16 segundo = 0;
    quint16 milissegundo = 0;

    bool operator==(const DataHoraDecodificada&) const = default;
};

// An invalid date-time decodes to zeros.
DataHoraDecodificada DecodificaDataHora(const QDateTime& dataHora);

// Month boundaries; the time part is zero.
QDate PrimeiroDiaMes(const QDate& data);
QDateTime PrimeiroDiaMes(const QDateTime& data);
QDate UltimoDiaMes(const QDate& data);
QDateTime UltimoDiaMes(const QDateTime& data);

// The first value unless it is Null, else the second.
QVariant Nvl(const QVariant& valor, const QVariant& padrao);

}  // namespace kardo
