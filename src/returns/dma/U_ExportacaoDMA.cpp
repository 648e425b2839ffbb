/*
 * Copies the launch parameters into its own fields, with 0 for an absent assessment id and year
 * and month taken from the start date, and passes them to EscreveDMA when the file's content is
 * wanted.
 */
#include "returns/dma/U_ExportacaoDMA.h"

#include "returns/dma/DmaArquivo.h"

TF_ExportacaoDMA* F_ExportacaoDMA = nullptr;

TF_ExportacaoDMA::TF_ExportacaoDMA(const kardo::arquivos::ParametrosExportacao& parametros)
    : TF_ExportacaoRetorno(parametros)
{
    setObjectName(QStringLiteral("F_ExportacaoDMA"));
    setWindowTitle(QStringLiteral("DMA"));
    F_ExportacaoDMA = this;
    v_CodigoEmpresa = parametros.codigoEmpresa;
    v_idApuracaoIcms = parametros.idApuracao.value_or(0);
    v_Ano = parametros.dataInicial.year();
    v_Mes = parametros.dataInicial.month();
    v_caminhoArquivo = parametros.caminhoArquivo.trimmed();
}

TF_ExportacaoDMA::~TF_ExportacaoDMA()
{
    // Clears the global only while it still points here, so a newer instance stays registered.
    if (F_ExportacaoDMA == this) F_ExportacaoDMA = nullptr;
}

void TF_ExportacaoDMA::EscreveArquivo(kardo::ReturnFile& arquivo)
{
    kardo::dma::EscreveDMA(arquivo, {v_CodigoEmpresa, v_idApuracaoIcms, v_Ano, v_Mes});
}
