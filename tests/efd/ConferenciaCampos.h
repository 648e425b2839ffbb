#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The field check of an EFD file against its layout's official table (tests/fixtures/leiautes/efd):
// per line its register and field count, and per field its type, size, decimals, date form and
// obligation, except where the exemption table of ConferenciaCampos.cpp waives a rule.
namespace kardo::test {

// One broken rule: the file, line (from 1), register, field and the rule with the value.
struct FalhaCampo {
    QString arquivo;
    int linha = 0;
    QString registro;
    int ordem = 0;  // the field's number, REG being 1; 0 for a rule of the whole line
    QString campo;
    QString regra;  // "register", "field count", "type N", "size", "exact size", "decimals", "date", "required"
    QString detalhe;
    QByteArray valor;

    QString texto() const;
};

// The faults of lines (Windows-1252, without CR LF) of a layout ("002" to "017"); the first
// of them is line `primeira` of the file named `arquivo`.
QList<FalhaCampo> FalhasDeCampos(const QString& versao, const QList<QByteArray>& linhas, const QString& arquivo,
                                 int primeira = 1);
// The faults of a whole file as written (CR LF lines).
QList<FalhaCampo> FalhasDeCampos(const QString& versao, const QByteArray& conteudo, const QString& arquivo);

// A test failure per fault of the file.
void ConfereCampos(const QString& versao, const QByteArray& conteudo, const QString& arquivo);

}  // namespace kardo::test
