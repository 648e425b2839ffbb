#pragma once

#include <QString>

class QObject;
class QWidget;

namespace kardo::db {
class Query;
}
namespace kardo::report {
class Report;
}

// The inconsistency report of the statutory files: one section per title (column RELATORIO) with
// its column captions (COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF), its lines (CODIGO,
// NOME, RG_INSCRICAO, UF) and the sum of their CONTADOR at its foot.
namespace kardo::relatorios {

// The report over the query, owned by the given object.
report::Report* MontaRelatorioInconsistencias(QObject* dono, db::Query* dados, const QString& titulo);

// Opens the query (parameters already bound); when it has rows asks whether to see them and on
// Yes shows the report in the preview. Whether there were inconsistencies.
bool OfereceInconsistencias(QWidget* dono, db::Query& dados, report::Report* relatorio,
                            const QString& pergunta = QStringLiteral("O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?"));

}  // namespace kardo::relatorios
