#pragma once

#include "efd/U_ExportacaoEFD.h"

// The EFD export window of layout 016.
class TF_ExportacaoEFD308 : public TF_ExportacaoEFD {
    Q_OBJECT
public:
    TF_ExportacaoEFD308(QWidget* AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010, const QDate& dataInicial,
                        const QDate& dataFinal, const QString& caminhoArquivo, const QVariant& contaContabil);
    ~TF_ExportacaoEFD308() override;
};

extern TF_ExportacaoEFD308* F_ExportacaoEFD308;
