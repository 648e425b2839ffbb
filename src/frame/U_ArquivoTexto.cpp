#include "frame/U_ArquivoTexto.h"

#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/textfile/text_file.h"

#include <algorithm>

namespace kardo {

namespace {

const QString kFimRegistro = QStringLiteral("#FIM#");

// Blanks and control characters (code 32 or less) off both ends.
QString TiraControles(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 32) ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 32) --fim;
    return texto.mid(inicio, fim - inicio);
}

// The values as one line; fechaUltimo: a separator after the last value too.
void gravaLinha(const QStringList& valores, bool fechaUltimo, const QString& separador, int modo, TextFile& arquivo)
{
    const bool apara = !TiraControles(separador).isEmpty() && (modo == 1 || modo == 9);
    // The whole line first, so that a failure never leaves half of it in the file.
    QString linha;
    qsizetype tamanho = separador.size() * (valores.size() + 1);
    for (const QString& v : valores) tamanho += v.size();
    linha.reserve(tamanho);
    if (modo == 1) linha += separador;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        QString valor = apara ? TiraControles(valores[i]) : valores[i];
        // No value adds a line or a field to the file, nor carries a control character (a TAB, 0x01):
        // the layouts forbid them in a field. Most values have none, and are not copied.
        const auto controle = std::find_if(valor.cbegin(), valor.cend(), [](QChar c) { return c.unicode() < 0x20; });
        if (controle != valor.cend())
            for (QChar& c : valor)
                if (c.unicode() < 0x20) c = QLatin1Char(' ');
        if (separador.size() == 1) {
            if (valor.contains(separador.front())) valor.replace(separador.front(), QLatin1Char(' '));
        } else if (!separador.isEmpty()) {
            valor.replace(separador, QStringLiteral(" "));
        }
        linha += valor;
        if (fechaUltimo || i < valores.size() - 1) linha += separador;
    }
    arquivo.writeLine(linha);
}

// The line of the query's first n columns opened and closed by a one-character separator (mode 1),
// as gravaLinha writes it, built from the bytes the server sent for its text columns: the
// values are trimmed of blanks and controls (bytes up to 32 in UTF-8), and a control or the
// separator inside one becomes a blank.
void gravaLinhaDoServidor(db::Query& query, int n, char separador, TextFile& arquivo)
{
    QByteArray linha;
    linha.reserve(256);
    linha += separador;
    for (int i = 0; i < n; ++i) {
        QByteArrayView texto;
        QByteArray convertido;
        if (!query.serverText(i, texto)) {
            convertido = query.field(i).asString().toUtf8();
            texto = convertido;
        }
        qsizetype inicio = 0;
        qsizetype fim = texto.size();
        while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= 32) ++inicio;
        while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= 32) --fim;
        const qsizetype desde = linha.size();
        linha.append(texto.data() + inicio, fim - inicio);
        for (char* c = linha.data() + desde; c != linha.data() + linha.size(); ++c)
            if (static_cast<unsigned char>(*c) < 0x20 || *c == separador) *c = ' ';
        linha += separador;
    }
    arquivo.writeLineUtf8(linha);
}

}  // namespace

void GravaLinhaRegistro(db::Query& query, int n, const QString& separador, int modo, TextFile& arquivo)
{
    // The EFD's lines: straight from the server's text.
    if (n > 0 && modo == 1 && separador.size() == 1 && separador.front().unicode() > 32 && separador.front().unicode() < 0x80) {
        gravaLinhaDoServidor(query, n, char(separador.front().unicode()), arquivo);
        return;
    }
    int colunas = n;
    if (n <= 0) {
        // Without the end column the line would run past the last column: refuse before writing.
        colunas = -1;
        for (int i = 0; i < query.fieldCount(); ++i) {
            if (query.field(i).asString() == kFimRegistro) {
                colunas = i;
                break;
            }
        }
        if (colunas < 0) throw Error(QStringLiteral("Registro sem a coluna delimitador_fim (#FIM#)!"));
    }

    QStringList valores;
    for (int i = 0; i < colunas; ++i) valores << query.field(i).asString();
    gravaLinha(valores, n <= 0 || modo != 0, separador, modo, arquivo);
}

void GravaLinhaRegistro(const QStringList& valores, const QString& separador, int modo, TextFile& arquivo)
{
    gravaLinha(valores, modo != 0, separador, modo, arquivo);
}

QString CompletaDireita(const QString& texto, int tamanho)
{
    const QString aparado = TiraEspacos(texto);
    return aparado + Espacos(tamanho - int(aparado.size()));
}

QString TiraEspacos(const QString& texto)
{
    return TiraEspacosEsquerda(TiraEspacosDireita(texto));
}

QString TiraEspacosEsquerda(const QString& texto)
{
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto.at(inicio) == QLatin1Char(' ')) ++inicio;
    return texto.mid(inicio);
}

QString TiraEspacosDireita(const QString& texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == QLatin1Char(' ')) --fim;
    return texto.left(fim);
}

QString RepeteCaractere(QChar caractere, int quantidade)
{
    return quantidade > 0 ? QString(quantidade, caractere) : QString();
}

QString Espacos(int quantidade)
{
    return RepeteCaractere(QLatin1Char(' '), quantidade);
}

DataHoraDecodificada DecodificaDataHora(const QDateTime& dataHora)
{
    if (!dataHora.isValid()) return {};
    const QDate d = dataHora.date();
    const QTime t = dataHora.time();
    return {quint16(d.year()), quint16(d.month()), quint16(d.day()), quint16(t.hour()),
            quint16(t.minute()), quint16(t.second()), quint16(t.msec())};
}

QDate PrimeiroDiaMes(const QDate& data)
{
    if (!data.isValid()) return {};
    return QDate(data.year(), data.month(), 1);
}

QDateTime PrimeiroDiaMes(const QDateTime& data)
{
    if (!data.isValid()) return {};
    QDateTime r = data;
    r.setTime(QTime(0, 0));
    r.setDate(PrimeiroDiaMes(data.date()));
    return r;
}

QDate UltimoDiaMes(const QDate& data)
{
    if (!data.isValid()) return {};
    // One month on (the day kept where that month has it), back to the day before its first.
    return PrimeiroDiaMes(data.addMonths(1)).addDays(-1);
}

QDateTime UltimoDiaMes(const QDateTime& data)
{
    if (!data.isValid()) return {};
    QDateTime r = data;
    r.setTime(QTime(0, 0));
    r.setDate(UltimoDiaMes(data.date()));
    return r;
}

QVariant Nvl(const QVariant& valor, const QVariant& padrao)
{
    return !valor.isValid() || valor.isNull() ? padrao : valor;
}

}  // namespace kardo
