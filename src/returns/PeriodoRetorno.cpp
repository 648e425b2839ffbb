#include "returns/PeriodoRetorno.h"

#include "platform/db/query.h"

namespace kardo {

void AbrePeriodo(db::Query& q, const QString& sql, const PeriodoRetorno& p)
{
    q.setSql(sql);
    q.setParamIfPresent(QStringLiteral("CODIGO_EMPRESA"), p.codigoEmpresa);
    q.setParamIfPresent(QStringLiteral("ID_APURACAO"), p.idApuracao);
    q.setParamIfPresent(QStringLiteral("DATA_INICIAL"), p.primeiroDia());
    q.setParamIfPresent(QStringLiteral("DATA_FINAL"), p.ultimoDia());
    q.open();
}

}  // namespace kardo
