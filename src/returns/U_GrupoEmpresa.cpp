#include "returns/U_GrupoEmpresa.h"

namespace kardo::retornos {

QString GrupoEmpresa(const QString& marcador)
{
    return QStringLiteral("SELECT G.CODIGO_EMPRESA FROM KARDO_FIS.EMPRESA G "
                          "WHERE G.CODIGO_EMPRESA = %1 "
                          "OR nullif(btrim(G.CGC), '') = (SELECT nullif(btrim(X.CGC), '') FROM KARDO_FIS.EMPRESA X "
                          "WHERE X.CODIGO_EMPRESA = %1)")
        .arg(marcador);
}

}  // namespace kardo::retornos
