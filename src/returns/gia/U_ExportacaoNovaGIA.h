#pragma once

#include "returns/C_ExportacaoRetorno.h"

#include <QDate>
#include <QSpinBox>
#include <QString>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;

namespace kardo::db {
class Query;
}

// A month or year spin edit of the window: shown zero-filled to its digits, taking no further
// digit once its value has them (unless its text is selected), with a hook when it is left.
class TSpinEditGIA : public QSpinBox {
    Q_OBJECT
public:
    TSpinEditGIA(const QString& nome, int digitos, int minimo, int maximo, QWidget* pai);
    std::function<void()> aoSair;

protected:
    QString textFromValue(int valor) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int digitos_;
};

// The GIA window: the São Paulo file for every state but MS and MT, and the answers the MS
// and MT files need. Outside MS and MT the launch generates without showing it.
class TF_ExportacaoNovaGIA : public TF_ExportacaoRetorno {
    Q_OBJECT
public:
    explicit TF_ExportacaoNovaGIA(const kardo::arquivos::ParametrosExportacao& p);
    ~TF_ExportacaoNovaGIA() override;

    int v_empresa = 0;
    QDate v_data_inicial;
    QDate v_data_final;
    QString v_arquivo;

    kardo::db::Query* Q_Empresa;

    QGroupBox* Panel7;  // "Identificação"
    QComboBox* ComboBox_tipo;
    QWidget* Panel6;
    QComboBox* ComboBox_Motivo;
    QGroupBox* Panel1;  // "Outras Informações"
    QComboBox* ComboBox_Periodicidade;
    QDoubleSpinBox* CurrencyEdit_CaixaInicio;
    QDoubleSpinBox* CurrencyEdit_CaixaFinal;
    QSpinBox* CurrencyEdit_FuncionariosInicio;
    QSpinBox* CurrencyEdit_FuncionariosFinal;
    QComboBox* ComboBox_TipoContabilista;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QGroupBox* Panel4;  // "Retificadora"
    QComboBox* CB_Tipo_GIA_Substituta;
    QComboBox* CB_Tipo_GIA_Substituida;
    QComboBox* CB_Forma_Entr_Subst;
    QComboBox* CB_Justif_Codigo;
    TSpinEditGIA* cxSEMesISubstituida;
    TSpinEditGIA* cxSEMesFSubstituida;
    TSpinEditGIA* edtAnoSubstituida;
    TSpinEditGIA* cxSEMesMudanca;
    TSpinEditGIA* cxSEAnoMudanca;

    void FormShow() override;
    void ComboBox_tipoChange();
    // A year of two or three digits takes the century of the current year.
    void CompletaAno(TSpinEditGIA* edit);
    // A month the edit cannot take: "Mês inválido!"; the edit keeps its last valid month.
    void cxSEMesFSubstituidaPropertiesValidate(TSpinEditGIA* edit);

    // The state the window was shown for (empty when it was not shown).
    QString ufExibida() const { return ufExibida_; }

protected:
    void VerificaAntesDeGerar() override;
    void EscreveArquivo(kardo::ReturnFile& arquivo) override;
    virtual bool leiaute0210() const { return false; }
    virtual int idApuracao() const { return 0; }

private:
    void montaJanela();
    QString abreEmpresa();
    void ajustaAltura(int altura);

    QWidget* corpo_ = nullptr;
    QString ufExibida_;
    QString ufGeracao_;
    // The window height less the substitution group's, taken when a window is shown.
    static int alturaBase;
};

extern TF_ExportacaoNovaGIA* F_ExportacaoNovaGIA;

namespace kardo::gia {
// Both GIA windows with the file launch (TF_ExportacaoNovaGIA and TF_ExportacaoNovaGIA0210).
void RegistraJanelasGIA();
}  // namespace kardo::gia
