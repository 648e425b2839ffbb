#pragma once

#include "efd/U_ExportacaoEFD.h"

// The EFD export window of layout 017.
class TF_ExportacaoEFD312 : public TF_ExportacaoEFD {
    Q_OBJECT
public:
    TF_ExportacaoEFD312(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010, const QDate& dataInicial,
                        const QDate& dataFinal, const QString& caminhoArquivo, const QVariant& contaContabil);
    ~TF_ExportacaoEFD312() override;
};

extern TF_ExportacaoEFD312* F_ExportacaoEFD312;
