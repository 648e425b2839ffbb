#include "efd/U_ExportacaoEFD306.h"

#include "efd/EfdLeiaute.h"

TF_ExportacaoEFD306* F_ExportacaoEFD306 = nullptr;

TF_ExportacaoEFD306::TF_ExportacaoEFD306(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD(*kardo::efd::PerfilEFD(QStringLiteral("015")), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010,
                       dataInicial, dataFinal, caminhoArquivo, contaContabil)
{
    setObjectName(QStringLiteral("F_ExportacaoEFD306"));
    F_ExportacaoEFD306 = this;
}

TF_ExportacaoEFD306::~TF_ExportacaoEFD306()
{
    if (F_ExportacaoEFD306 == this) F_ExportacaoEFD306 = nullptr;
}
