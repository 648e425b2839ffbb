#include "assessment/U_FabricaExportacao.h"

#include "platform/core/errors.h"
#include "platform/ui/modal.h"

#include <QHash>
#include <QWidget>

namespace kardo::arquivos {

namespace {

QHash<QString, CriadorJanelaExportacao>& criadores()
{
    static QHash<QString, CriadorJanelaExportacao> c;
    return c;
}

}  // namespace

JanelaExportacao::~JanelaExportacao() = default;

void JanelaExportacao::Mostra() { ui::showModal(janela()); }

void JanelaExportacao::GeraSemMostrar()
{
    throw Error(QStringLiteral("A janela ") + janela()->objectName()
                + QStringLiteral(" não gera o arquivo sem ser mostrada."));
}

CriadorJanelaExportacao RegistraJanelaExportacao(const QString& classe, CriadorJanelaExportacao criador)
{
    CriadorJanelaExportacao anterior = criadores().take(classe);
    if (criador) criadores().insert(classe, std::move(criador));
    return anterior;
}

bool JanelaExportacaoRegistrada(const QString& classe) { return criadores().contains(classe); }

std::unique_ptr<JanelaExportacao> CriaJanelaExportacao(const QString& classe, const ParametrosExportacao& parametros)
{
    const auto c = criadores().constFind(classe);
    if (c == criadores().constEnd()) return nullptr;
    return (*c)(parametros);
}

}  // namespace kardo::arquivos
