#pragma once

#include "returns/C_ExportacaoRetorno.h"

#include <QDate>
#include <memory>

class QButtonGroup;
class QGroupBox;

namespace kardo::db {
class Query;
}
namespace kardo::report {
class Report;
}
namespace kardo::pgvat {
class GeracaoPGVAT;
}

// "PGVAT Versão 1.0.0.2": the PGVAT file of one closed period. "&Gerar Arquivo" writes it with the
// purpose chosen in "Finalidade do Arquivo", then offers the participants whose registration
// failed the check; a failure shows "Erro ao tentar gerar o arquivo!" and leaves no file.
class TF_ExportacaoPGVAT : public TF_ExportacaoRetorno {
    Q_OBJECT
public:
    explicit TF_ExportacaoPGVAT(const kardo::arquivos::ParametrosExportacao& parametros);
    ~TF_ExportacaoPGVAT() override;

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    QDate v_DataInicial;
    QDate v_DataFinal;
    QString v_caminhoArquivo;

    QGroupBox* cxRadioGroup1;  // "Finalidade do Arquivo"
    kardo::db::Query* Q_Inscricao;
    kardo::report::Report* RB_Inscricao;

    void B_VisualizaClick() override;
    void B_ImprimeClick() override;

    // 0 "Remessa do Arquivo Original", 1 "Remessa do Arquivo Substituto".
    int finalidade() const;
    void setFinalidade(int indice);

protected:
    void VerificaAntesDeGerar() override;
    void EscreveArquivo(kardo::ReturnFile& arquivo) override;
    void InformaConclusao() override;

private:
    template <class Clique>
    void gera(Clique clique);

    QButtonGroup* finalidades_;
    std::unique_ptr<kardo::pgvat::GeracaoPGVAT> geracao_;
};

extern TF_ExportacaoPGVAT* F_ExportacaoPGVAT;
