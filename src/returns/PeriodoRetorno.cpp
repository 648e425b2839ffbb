#include "returns/PeriodoRetorno.h"

#include "platform/core/errors.h"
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

void ExigeEmpresaDoEstado(int empresa, const QString& uf, const QString& retorno)
{
    db::Query q;
    q.setSql(QStringLiteral("SELECT RAZAO_SOCIAL, UF FROM KARDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa"));
    q.paramByName(QStringLiteral("empresa")).setAsInteger(empresa);
    q.open();
    if (q.isEmpty()) throw Error(QStringLiteral("Empresa %1 não cadastrada.").arg(empresa));
    const QString estado = q.fieldByName(QStringLiteral("UF")).asString().trimmed().toUpper();
    if (estado == uf) return;
    throw Error(QStringLiteral("A empresa %1 - %2 é do estado %3: %4 é só de empresas do estado %5. O arquivo não foi gerado.")
                    .arg(empresa)
                    .arg(q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString().trimmed(),
                         estado.isEmpty() ? QStringLiteral("(sem estado)") : estado, retorno, uf));
}

}  // namespace kardo
