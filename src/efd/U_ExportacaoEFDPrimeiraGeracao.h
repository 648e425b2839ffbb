#pragma once

#include "assessment/U_FabricaExportacao.h"
#include "frame/C_Print_Form5.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TRadioGrupo;

namespace kardo::db {
class Query;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class SpeedButton;
}

namespace kardo::report {
class Report;
}
namespace kardo::efd {
struct Perfil;
struct OpcoesInventario;
class GradeInventarioEFD;
}

// The export window of the first-generation layouts 002 to 004, configured by the layout's
// profile: the list of the run's companies, the period and the path (locked when the launch
// fills them through GerenciarExportacaoEFD), the finality, the block H switches and the
// inventory grid (002: the stock items to write, marked and unmarked here; 003, 004: the saved
// inventory), and "&Gerar Arquivo", which checks the period of the layout, the companies and the
// path, puts the companies under scratch key 1 of the session and runs the generation
// (GeracaoEFD) for them, then offers the inconsistency report (003, 004).
class TF_ExportacaoEFDPrimeiraGeracao : public TF_Print_Form5, public kardo::arquivos::JanelaExportacao {
public:
    TF_ExportacaoEFDPrimeiraGeracao(const kardo::efd::Perfil& perfil, QWidget* AOwner);
    ~TF_ExportacaoEFDPrimeiraGeracao() override;

    // The entry routine of the launch: the company as a new line of the list, the period (and the
    // base date), the path; the launch fields locked; then the window shown modally.
    void GerenciarExportacaoEFD(int CodigoEmpresa, const QString& caminhoArquivo, const QDate& dataInicial,
                                const QDate& dataFinal);
    // Makes the launch fields editable (window colour) or locked (menu colour).
    void HabilitarParametros(bool habilitar);

    QPlainTextEdit* MemoEmpresa;
    kardo::ui::SpeedButton* b_empresa;
    QDateEdit* Edit_Data_Inicial;
    QDateEdit* Edit_Data_Final;
    QLineEdit* Edit1;
    kardo::ui::SpeedButton* SpeedButton2;
    TRadioGrupo* cxRadioGroup1;
    QGroupBox* GroupBox2;
    QCheckBox* CheckBox2;
    QDateEdit* cxDateEdit1;
    QCheckBox* CheckBox1;
    kardo::ui::SpeedButton* SpeedButton1;
    QLabel* Label5;
    // 003, 004: cxRadioGroup3 ("Valores do Sistema", "Último Processamento", "Vazio"); 002:
    // cxRadioGroup2 ("Marcar Todos", "Desmarcar Todos"). The other one is null.
    TRadioGrupo* cxRadioGroup3 = nullptr;
    TRadioGrupo* cxRadioGroup2 = nullptr;
    QGroupBox* GroupBox1;
    kardo::ui::DataGrid* cxGrid1;
    // 003, 004
    kardo::ui::SpeedButton* b_AdicionaProduto = nullptr;
    kardo::ui::SpeedButton* b_ExcluiProduto = nullptr;
    // 003, 004: the saved inventory's grid (its query Q_InventarioEFD), handlers and processing.
    kardo::efd::GradeInventarioEFD* gradeInventario = nullptr;
    kardo::db::Query* Q_InventarioEFD = nullptr;
    // 002: the stock items of the base date with their selection (seleciona 1 or 0), kept in the
    // window only.
    kardo::ui::SpeedButton* b_SelecionarTodos = nullptr;
    kardo::ui::SpeedButton* b_DesmarcarTodos = nullptr;
    kardo::ui::SpeedButton* b_InverterSelecao = nullptr;
    kardo::db::Query* Q_RegistroH005_H010 = nullptr;
    // 003, 004: the inconsistency report over its query.
    kardo::db::Query* Q_Inscricao = nullptr;
    kardo::report::Report* RB_Inscricao = nullptr;

    // -- Handlers
    void FormShow() override;
    void B_ImprimeClick() override;
    virtual void b_empresaClick();
    virtual void SpeedButton2Click();
    virtual void CheckBox2Click();
    virtual void CheckBox1Click();
    virtual void SpeedButton1Click();
    virtual void Edit_Data_FinalExit();
    virtual void b_SelecionarTodosClick();
    virtual void b_DesmarcarTodosClick();
    virtual void b_InverterSelecaoClick();
    virtual void cxRadioGroup3Click();

    // The run's checks before the file: the period of the layout, the company list (each
    // non-blank line a company the session may use; all of them then go under scratch key 1,
    // replacing what it held) and the path. A refusal shows its message and stops silently,
    // key 1 as it was. Returns the companies.
    QList<int> VerificaParametros();
    // The company codes of the list's non-blank lines, in order (a code listed twice twice).
    QList<int> empresasDaLista();

    // Tests only: the demo's month lies outside the years of 003 and 004.
    void dispensaVerificacaoPeriodo() { verificaPeriodo_ = false; }

    // The base date; invalid when empty.
    QDate dataBase() const;
    void setDataBase(const QDate& data);

    const kardo::efd::Perfil& perfil() const { return perfil_; }
    // The block H options of the window for the run's company.
    kardo::efd::OpcoesInventario opcoesInventario() const;

    // -- What the launcher reads
    // What the launch was given; Mostra runs the entry routine with it.
    kardo::arquivos::ParametrosExportacao lancamento;
    void Mostra() override;
    QWidget* janela() override { return this; }
    kardo::arquivos::ResultadoGeracao resultadoGeracao() const override { return resultado_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void montaJanela();
    void montaSelecao();
    void mostraInventario(bool mostrar);
    void verificaPeriodo();
    // The company the launch handed over, else the session's.
    int empresaInventario() const;

    const kardo::efd::Perfil& perfil_;
    int empresaLancamento_ = 0;
    bool verificaPeriodo_ = true;
    kardo::ui::DataSource* DS_RegistroH005_H010 = nullptr;
    kardo::arquivos::ResultadoGeracao resultado_ = kardo::arquivos::ResultadoGeracao::NaoGerado;
};

// The window of a layout while it is open, as the launch stores it.
extern TF_ExportacaoEFDPrimeiraGeracao* F_ExportacaoEFD202;
extern TF_ExportacaoEFDPrimeiraGeracao* F_ExportacaoEFD;
extern TF_ExportacaoEFDPrimeiraGeracao* F_ExportacaoEFD203;

namespace kardo::efd {

// Registers the three windows with the file launch under their class names; the launch's
// Mostra runs the entry routine with the company, the path and the period it was given.
void RegistraJanelasEFDPrimeiraGeracao();

}  // namespace kardo::efd
