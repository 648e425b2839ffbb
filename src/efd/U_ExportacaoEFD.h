#pragma once

#include "assessment/U_FabricaExportacao.h"
#include "frame/C_Print_Form5.h"

#include <QGroupBox>

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

class QAction;

namespace kardo::db {
class Query;
class UpdateSql;
}
namespace kardo::report {
class Report;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class SpeedButton;
}
namespace kardo::efd {
struct Perfil;
struct OpcoesInventario;
class GradeInventarioEFD;
}

// A radio group whose item index is the choice, as the window's option groups are read.
class TRadioGrupo : public QGroupBox {
public:
    TRadioGrupo(const QString& nome, const QString& titulo, const QStringList& itens, int colunas, QWidget* pai);
    int itemIndex() const;
    void setItemIndex(int i);
    // The buttons, whose idClicked is the group's click.
    QButtonGroup* botoes() const { return grupo_; }

private:
    QButtonGroup* grupo_;
};

// The export window of every second-generation EFD layout, configured by the layout's profile:
// the finality, the block H options and "&Gerar Arquivo", which runs the generation
// (GeracaoEFD), offers the inconsistency report and reports its outcome to the launcher. The
// launch knows it by the profile's class name ("TF_ExportacaoEFD312").
class TF_ExportacaoEFD : public TF_Print_Form5, public kardo::arquivos::JanelaExportacao {
    Q_OBJECT
public:
    TF_ExportacaoEFD(const kardo::efd::Perfil& perfil, QWidget* AOwner, int CodigoEmpresa, int IdApuracao,
                     int geraBloco1010, const QDate& dataInicial, const QDate& dataFinal,
                     const QString& caminhoArquivo, const QVariant& contaContabil);
    ~TF_ExportacaoEFD() override;

    int v_CodigoEmpresa;
    int v_idApuracaoIcms;
    QDate v_DataInicial;
    QDate v_DataFinal;
    QString v_caminhoArquivo;
    int v_geraBloco1010;
    QVariant vconta_contabil;  // the held account's key; Null when none
    qint64 nSeq_TabelaPreco = 0;
    QString v_inscricao_estadual;

    TRadioGrupo* cxRadioGroup1;
    QCheckBox* CheckBox2;
    QLabel* Label4;
    QDateEdit* cxdDataBase;
    // The edit-items box, named as the layout names it ("CheckBox1" in 005 to 008).
    QCheckBox* chkRegistroH010;
    QCheckBox* chkItensInativos;
    QLabel* Label1;
    QLineEdit* DBEdtConta;
    kardo::ui::SpeedButton* b_conta_contabil;
    QLabel* lblContaContabil;
    QLabel* lblValorUnitarioBaseado;
    TRadioGrupo* cxRadioGroup2ValorUnitario;
    QLabel* L_TabelaPreco;
    QLineEdit* Ed_TabelaPreco;
    kardo::ui::SpeedButton* Btn_TabelaPreco;
    QLabel* L_DescricaoTabela;
    QLabel* Label5;
    TRadioGrupo* cxRadioGroup3;
    kardo::ui::SpeedButton* SpeedButton1;
    QGroupBox* GroupBox1;
    kardo::ui::DataGrid* cxGrid1;
    kardo::ui::SpeedButton* b_AdicionaProduto;
    kardo::ui::SpeedButton* b_ExcluiProduto;
    kardo::db::Query* Q_InventarioEFD;
    kardo::db::UpdateSql* Upd_InventarioEFD;
    QAction* Adiciona3;
    QAction* Modifica3;
    QAction* Exclui3;
    kardo::ui::DataSource* DS_InventarioEFD;
    kardo::db::Query* Q_Inscricao;
    kardo::report::Report* RB_Inscricao;

    // -- Handlers
    void FormShow() override;
    void B_ImprimeClick() override;
    virtual void CheckBox2Click();
    virtual void chkRegistroH010Click();
    virtual void cxdDataBaseExit();
    virtual void DBEdtContaExit();
    virtual bool DBEdtContaKeyDown(QKeyEvent* key);
    virtual void b_conta_contabilClick();
    virtual void SpeedButton1Click();
    virtual void cxRadioGroup3Click();
    virtual void cxRadioGroup2ValorUnitarioClick();
    virtual void Btn_TabelaPrecoClick();
    virtual void Ed_TabelaPrecoExit();
    // The saved inventory's grid, its handlers and its processing.
    kardo::efd::GradeInventarioEFD* gradeInventario;
    void gera_inventario(bool vazio);
    // The block H options as the window holds them.
    kardo::efd::OpcoesInventario opcoesInventario() const;
    void ajustaTela(bool expandir);

    // The base date; invalid when empty.
    QDate dataBase() const;
    void setDataBase(const QDate& data);
    // The held account's own code (its `conta`), as the inventory lines bind it; empty when
    // the window holds none.
    QString contaDoInventario() const;

    // -- What the launcher reads
    QWidget* janela() override { return this; }
    kardo::arquivos::ResultadoGeracao resultadoGeracao() const override { return resultado_; }
    QVariant getContaContabil() const override { return vconta_contabil; }

    const kardo::efd::Perfil& perfil() const { return perfil_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void montaJanela();
    void montaRelatorio();
    void mostraConta(const QVariant& codigo);
    void limpaConta();
    void trancaEdicaoInventario(bool trancar);
    // The layout's window options: which controls it has.
    void aplicaOpcoes();
    // 005 to 008: the edit-items box grows the window and holds the file until processed.
    bool edicaoRetemArquivo() const;
    void abreInventario();
    void relatorioInconsistencias();

    const kardo::efd::Perfil& perfil_;
    kardo::arquivos::ResultadoGeracao resultado_ = kardo::arquivos::ResultadoGeracao::NaoGerado;
};

// The window of a layout while it is open, as the launch stores it.
extern TF_ExportacaoEFD* F_ExportacaoEFD204B;
extern TF_ExportacaoEFD* F_ExportacaoEFD209B;
extern TF_ExportacaoEFD* F_ExportacaoEFD211;
extern TF_ExportacaoEFD* F_ExportacaoEFD213;
extern TF_ExportacaoEFD* F_ExportacaoEFD214;
extern TF_ExportacaoEFD* F_ExportacaoEFD218;
extern TF_ExportacaoEFD* F_ExportacaoEFD219;
extern TF_ExportacaoEFD* F_ExportacaoEFD221;
extern TF_ExportacaoEFD* F_ExportacaoEFD301;
extern TF_ExportacaoEFD* F_ExportacaoEFD303;
extern TF_ExportacaoEFD* F_ExportacaoEFD306;
extern TF_ExportacaoEFD* F_ExportacaoEFD308;
extern TF_ExportacaoEFD* F_ExportacaoEFD312;

namespace kardo::efd {

// Registers the window once per profile, under the profile's class name, with the file launch
// (the first generation's profiles have a window of their own).
void RegistraJanelasEFD();

// The inconsistency report of a layout over its query Q_Inscricao, both owned by the window:
// one section per title with its column captions, its lines and their count.
struct RelatorioInconsistencias {
    kardo::db::Query* consulta;
    kardo::report::Report* relatorio;
};
RelatorioInconsistencias MontaRelatorioInconsistencias(QWidget* janela, const Perfil& perfil);
// Opens the report's query for the run; when it has rows asks the question and, on Yes, shows
// the report in the preview.
void OfereceRelatorio(QWidget* janela, const RelatorioInconsistencias& r, const QString& pergunta, int codigoEmpresa,
                      int idApuracao, const QDate& dataInicial, const QDate& dataFinal);

}  // namespace kardo::efd
