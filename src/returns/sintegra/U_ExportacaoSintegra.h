#pragma once

#include "returns/C_ExportacaoRetorno.h"
#include "returns/sintegra/GeracaoSintegra.h"

#include <QDate>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The Sintegra window: the flow and record options, the base date of the inventory and the GRF
// mode; "&Gerar Arquivo" writes the file of the period the launcher set and its inconsistency
// side files, which "&Inconsistência" opens.
class TF_ExportacaoSintegra : public TF_ExportacaoRetorno {
    Q_OBJECT
public:
    explicit TF_ExportacaoSintegra(const kardo::arquivos::ParametrosExportacao& parametros);
    ~TF_ExportacaoSintegra() override;

    int v_empresa;
    QDate v_data_inicial;
    QDate v_data_final;
    QString v_arquivo;
    QString v_uf_empresa;
    QString DiretorioSalvo;

    QLineEdit* Edit1;             // "UF"
    QCheckBox* CheckBox1;         // "Tipo 54, 75"
    QCheckBox* CheckBox2;         // "Tipo 74"
    QLabel* Label7;               // "Data Base"
    QLineEdit* Edit_Data_Base;
    QCheckBox* CheckBox3;         // "Tipo 88 GRF"
    QGroupBox* rdgCodigoOperacao;
    QComboBox* ComboBox1;         // "Finalidade"
    QGroupBox* tpArquivo;         // "Gerar Arquivos"
    kardo::ui::SpeedButton* b_Inconsistencia;

    void FormShow() override;
    virtual void CheckBox2Click();
    virtual void CheckBox3Click();
    virtual void b_InconsistenciaClick();

    // The options of the run as the controls hold them.
    kardo::sintegra::OpcoesSintegra Opcoes() const;

protected:
    void VerificaAntesDeGerar() override;
    void EscreveArquivo(kardo::ReturnFile& arquivo) override;
    kardo::arquivos::ResultadoGeracao AposGravar() override;

private:
    void montaJanela();

    QButtonGroup* codigos_;
    QButtonGroup* fluxos_;
    std::unique_ptr<kardo::sintegra::GeracaoSintegra> geracao_;
};

extern TF_ExportacaoSintegra* F_ExportacaoSintegra;
