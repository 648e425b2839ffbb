#include "frame/U_InscricaoParticipante.h"

#include "frame/U_KARDO.h"

namespace kardo::inscricoes {

EscolhaInscricao::EscolhaInscricao(bool validar, Entidade entidade, Invalida invalida)
    : validar_(validar), entidade_(std::move(entidade)), invalida_(std::move(invalida))
{
}

bool EscolhaInscricao::ValidarInscricoes()
{
    return ValorConfiguracao(QStringLiteral("validar_inscricao_estadual")).toInt() == 1;
}

QString EscolhaInscricao::escolhe(const QString& tipo, const QString& origem, const QString& ie, const QString& uf,
                                  qint64 entidade)
{
    if (tipo != QLatin1String("J") || origem == QLatin1String("FE")) return ie;
    if (!validar_) return ie;
    if (ValidaInscricaoEstadual(ie, uf) == 1) return daEntidade(entidade);
    if (uf != QLatin1String("PE")) return ie;
    if (entidade_(entidade).first == ie) return ie;
    return daEntidade(entidade);
}

// The entity's own registration, reported when invalid too.
QString EscolhaInscricao::daEntidade(qint64 entidade)
{
    const auto [ie, uf] = entidade_(entidade);
    if (ValidaInscricaoEstadual(ie, uf) == 1) invalida_(entidade);
    return ie;
}

}  // namespace kardo::inscricoes
