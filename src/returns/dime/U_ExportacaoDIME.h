#pragma once

#include "returns/C_ExportacaoRetorno.h"
#include "returns/dime/DimeArquivo.h"

#include <QGroupBox>
#include <array>

class QButtonGroup;
class QCheckBox;
class QProgressBar;
class QSpinBox;
class QTabWidget;

namespace kardo::db {
class MemoryTable;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
}  // namespace kardo::ui

// One answer of the declaration: radio buttons, each standing for its one-digit value.
class TRespostaDIME : public QGroupBox {
    Q_OBJECT
public:
    TRespostaDIME(const QString& nome, const QString& titulo, const QList<std::pair<QString, int>>& opcoes, int inicial,
                  QWidget* pai);
    int valor() const;
    void setValor(int valor);
    // Only the initial choice may be taken.
    void travaOutras();

private:
    QButtonGroup* grupo_;
};

// "Declaração de Informações do ICMS e Movimento Econômico": the DIME of one company and month,
// with the declaration's answers and the quadros the database does not hold (12, 46, 47 and,
// with the annual complement, 80 to 84), typed into in-memory tables at every opening.
class TF_ExportacaoDIME : public TF_ExportacaoRetorno {
    Q_OBJECT
public:
    explicit TF_ExportacaoDIME(const kardo::arquivos::ParametrosExportacao& parametros);
    ~TF_ExportacaoDIME() override;

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    int v_Mes = 0;
    int v_Ano = 0;
    QString v_caminhoArquivo;

    QCheckBox* CheckBox1;  // "Declaração ICMS": checked, disabled and hidden
    QCheckBox* CheckBox2;  // "Declaração Complementar Anual  "
    TRespostaDIME* TipoDeclaracao;
    TRespostaDIME* RegimeApuracao;
    TRespostaDIME* PorteEmpresa;
    TRespostaDIME* ApuracaoConsolidada;
    TRespostaDIME* EscritaContabil;
    TRespostaDIME* Movimento;
    TRespostaDIME* CreditosIncentivos;
    TRespostaDIME* CreditosPresumidos;
    TRespostaDIME* SubstitutoTributario;
    TRespostaDIME* TransferenciaCreditos;
    QSpinBox* QuantidadeTrabalhadores;
    QTabWidget* PageControl1;
    QTabWidget* PageControl2;
    QTabWidget* PageControl3;
    QWidget* TabDeclaracaoICMS;
    QWidget* TabComplementarAnual;
    QProgressBar* ProgressBar1;

    kardo::db::MemoryTable* Q_Tipo33;
    kardo::db::MemoryTable* Q_Tipo46;
    kardo::db::MemoryTable* Q_Tipo47;
    std::array<kardo::db::MemoryTable*, 5> Q_TipoAnual;  // Q_Tipo80 to Q_Tipo84
    kardo::db::MemoryTable* Query1;  // the item list of the annual tab on view
    kardo::ui::DataGrid* DBGrid1;  // quadro 12
    kardo::ui::DataGrid* DBGrid8;  // quadro 46
    kardo::ui::DataGrid* DBGrid2;  // quadro 47
    std::array<kardo::ui::DataGrid*, 5> DBGridAnual;  // DBGrid3 to DBGrid7, quadros 80 to 84

    kardo::dime::RespostasDIME respostas() const;

    void CheckBox1Click();
    void CheckBox2Click();
    void PageControl3Change();
    // Errors of the run end in "Erro no  Processo !", with no file left.
    void B_VisualizaClick() override;

protected:
    void VerificaAntesDeGerar() override;
    void EscreveArquivo(kardo::ReturnFile& arquivo) override;

private:
    void montaJanela();
    QWidget* montaRespostas(QWidget* pai);
    kardo::ui::DataGrid* montaQuadro(QTabWidget* abas, const QString& titulo, const QString& nomeGrade,
                                     kardo::db::MemoryTable* tabela);
    void montaQuadroAnual(int indice);
    void escolheItem(int indice);
};

// The window while it lives.
extern TF_ExportacaoDIME* F_ExportacaoDIME;
