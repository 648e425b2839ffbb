#pragma once

#include "returns/C_ExportacaoRetorno.h"

// "DMA": the DMA of one company and month. Never shown: the launch creates it with the
// assessment's values and generates the file straight away.
class TF_ExportacaoDMA : public TF_ExportacaoRetorno {
    Q_OBJECT
public:
    explicit TF_ExportacaoDMA(const kardo::arquivos::ParametrosExportacao& parametros);
    ~TF_ExportacaoDMA() override;

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    int v_Mes = 0;
    int v_Ano = 0;
    QString v_caminhoArquivo;

    // Writes the file and reports "Processamento Concluído!"; errors reach the caller.
    void GerarArquivo() { GeraSemMostrar(); }

protected:
    void EscreveArquivo(kardo::ReturnFile& arquivo) override;
};

// The window while it lives.
extern TF_ExportacaoDMA* F_ExportacaoDMA;

