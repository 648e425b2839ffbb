#pragma once

#include <QDate>
#include <QString>

namespace kardo {
namespace db {
class Query;
}

// The company, the assessment and the calendar month a return is generated for.
struct PeriodoRetorno {
    int codigoEmpresa = 0;
    int idApuracao = 0;
    int ano = 0;
    int mes = 0;
    QDate primeiroDia() const { return QDate(ano, mes, 1); }
    QDate ultimoDia() const { return primeiroDia().addMonths(1).addDays(-1); }
};

// Opens the text with the period's markers it has: CODIGO_EMPRESA, ID_APURACAO, DATA_INICIAL
// and DATA_FINAL (the month's first and last day).
void AbrePeriodo(db::Query& q, const QString& sql, const PeriodoRetorno& p);

// Refuses, before the file has a line, a company of another state than the return's ("BA" for
// the DMA): the message names the return, the company and its state; a company that does not
// exist is refused too.
void ExigeEmpresaDoEstado(int empresa, const QString& uf, const QString& retorno);

}  // namespace kardo
