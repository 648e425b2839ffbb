#include "efd/U_ExportacaoEFD308.h"

#include "efd/EfdLeiaute.h"

TF_ExportacaoEFD308* F_ExportacaoEFD308 = nullptr;

TF_ExportacaoEFD308::TF_ExportacaoEFD308(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                                         const QDate& dataInicial, const QDate& dataFinal,
                                         const QString& caminhoArquivo, const QVariant& contaContabil)
    : TF_ExportacaoEFD(*kardo::efd::PerfilEFD(QStringLiteral("016")), AOwner, CodigoEmpresa, IdApuracao, geraBloco1010,
                       dataInicial, dataFinal, caminhoArquivo, contaContabil)
{
    setObjectName(QStringLiteral("F_ExportacaoEFD308"));
    F_ExportacaoEFD308 = this;
}

TF_ExportacaoEFD308::~TF_ExportacaoEFD308()
{
    if (F_ExportacaoEFD308 == this) F_ExportacaoEFD308 = nullptr;
}
