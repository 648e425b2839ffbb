#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kardo::db {
class Query;
enum class FieldType;
}

namespace kardo {

// The tag protocol of the search and criteria dialogs: a generated WHERE clause goes right after
// the line holding "/* Clausula WHERE */", a generated ORDER BY right after the line holding
// "/* Clausula ORDER BY */". Values the user types only ever travel as bound parameters; column
// names only ever come from the query's own column list.
inline constexpr auto TagWhere = "/* Clausula WHERE */";
inline constexpr auto TagOrderBy = "/* Clausula ORDER BY */";

struct LinhasTag {
    int where = -1;  // the last line holding each tag; -1 when none does
    int orderBy = -1;
};
LinhasTag LocalizaTags(const QStringList& linhas);

// A column name of the query as a quoted SQL identifier.
QString ColunaSql(const QString& nome);
// The column as text in the module's forms, for LIKE and the case-folding searches: dates
// "dd/mm/yyyy", numbers with the decimal comma and without trailing zeros, as the original
// server wrote them; text columns as they are.
QString ColunaComoTexto(const QString& nome, db::FieldType tipo);
// A typed text in the column's type: a date "dd/mm/yyyy", a number with the decimal comma;
// what does not convert stays text and fails on the server.
QVariant ValorNoTipo(db::FieldType tipo, const QString& texto);

// Word search of the search dialogs.
enum class CaixaPesquisa { Maiusculas, Minusculas, Identico };

// Replaces what a previous search generated between the tags by "WHERE <column> <condition>"
// for the operator ("Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>") and
// the trimmed text, bound as a text parameter; then reopens the query. Refuses a column that is
// not one of the query's.
void AplicaPesquisaPalavra(db::Query& query, const QStringList& colunas, const QString& coluna,
                           const QString& operador, CaixaPesquisa caixa, const QString& texto);
// The same without reopening, for a caller that adds more lines first.
void MontaPesquisaPalavra(db::Query& query, const QStringList& colunas, const QString& coluna,
                          const QString& operador, CaixaPesquisa caixa, const QString& texto);
// Appends "AND <column> = <value>" (bound) after the word search's WHERE line; no reopening.
void AcrescentaFiltroAtivo(db::Query& query, const QStringList& colunas, const QString& coluna, int valor);

// Ordering by a click on a column title: replaces everything from the ORDER BY tag on by
// "ORDER BY <column>", ascending, and reopens.
void OrdenaPorColunaTag(db::Query& query, const QStringList& colunas, const QString& coluna);

// Ordering of a query without tags: the SQL text split at its first "where" and first
// "order by" (any case) and rebuilt with " order by <column>" ascending, or descending when it
// was ascending on that column already. Refuses a column that is not one of the query's.
QString OrdenaPorColunaTexto(const QString& sql, const QStringList& colunas, const QString& coluna);

// One row of the criteria dialog.
struct TCriterio {
    QString CONECTOR;  // "E" or "OU"
    QString CAMPO;
    QString OPERADOR;  // "CONTENDO", "DENTRO", ..., "NULO"
    QString VALOR1;
    QString VALOR2;
};

QStringList OperadoresCriterio();

// The criteria dialog's apply step on the browse list's main query: builds the WHERE lines,
// tests them on a copy, and on success gives the main query its new SQL with the caller's
// parameter values restored and the criteria's bound, and reopens it. On failure it shows
// "Erro no Critério de Seleção!" and leaves the main query as it was; a date that is not
// "dd/mm/yyyy" shows its own message and stops silently. True when the clause was applied.
bool AplicaCriterios(db::Query& MTable, const QList<TCriterio>& criterios);

}  // namespace kardo
