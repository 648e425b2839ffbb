#include "efd/U_ExportacaoEFD312.h"

#include "efd/EfdLeiaute.h"

TF_ExportacaoEFD312* F_ExportacaoEFD312 = nullptr;

TF_ExportacaoEFD312::TF_ExportacaoEFD312(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD(*kardo::efd::PerfilEFD(QStringLiteral("017")), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010,
                       dataInicial, dataFinal, caminhoArquivo, contaContabil)
{
    setObjectName(QStringLiteral("F_ExportacaoEFD312"));
    F_ExportacaoEFD312 = this;
}

TF_ExportacaoEFD312::~TF_ExportacaoEFD312()
{
    if (F_ExportacaoEFD312 == this) F_ExportacaoEFD312 = nullptr;
}
