#pragma once

#include "efd/U_ExportacaoEFD.h"

// The EFD export window of layout 015.
class TF_ExportacaoEFD306 : public TF_ExportacaoEFD {
    Q_OBJECT
public:
    TF_ExportacaoEFD306(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010, const QDate& dataInicial,
                        const QDate& dataFinal, const QString& caminhoArquivo, const QVariant& contaContabil);
    ~TF_ExportacaoEFD306() override;
};

extern TF_ExportacaoEFD306* F_ExportacaoEFD306;
