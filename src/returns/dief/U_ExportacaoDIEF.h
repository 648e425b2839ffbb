#pragma once

#include "returns/C_ExportacaoRetorno.h"
#include "returns/dief/U_ArquivoDIEF.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace kardo::db {
class Query;
class UpdateSql;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class DBCheckBox;
class DBComboBox;
class DBEdit;
class SpeedButton;
}

// The DIEF of Pará for the one closed assessment the launch started from: the declaration's
// settings (the group's last ones), annex III, the previous year's expenses and stock, the
// assessment in the return's terms, and the file. A run stores the settings, checks the
// operation codes of annex II, writes the file and, once it is complete, stores it with both
// generation stamps in one transaction.
class TF_ExportacaoDIEF : public TF_ExportacaoRetorno {
    Q_OBJECT
public:
    explicit TF_ExportacaoDIEF(const kardo::arquivos::ParametrosExportacao& parametros);
    ~TF_ExportacaoDIEF() override;

    // The settings buffer: the group's latest row with a generated DIEF, or a new row; edits
    // stay in memory.
    kardo::db::Query* Q_Dief;
    kardo::ui::DataSource* DS_Dief;
    QLabel* dbtVersao;
    kardo::ui::DBComboBox* cbxTipoDeclaracao;
    kardo::ui::DBComboBox* cbxTributacaoImposto;
    kardo::ui::DBComboBox* cbxFormaTributacao;
    kardo::ui::DBComboBox* cbxTipoContribuinte;
    kardo::ui::DBCheckBox* cbxTrocaMunicipio;
    kardo::ui::DBEdit* dbeContador;
    kardo::ui::DBEdit* dbeCpf;
    kardo::ui::DBEdit* dbeCRC;
    kardo::ui::DBEdit* dbeEmail;
    kardo::ui::DBEdit* dbeTelefone;
    kardo::ui::DBEdit* dbeUF;

    QTabWidget* pgcImpostos;
    QWidget* tbsAnoAnterior;
    QWidget* tbsAnexoIII;
    QWidget* tbsApuracaoICMS;

    QCheckBox* cbxGeraDados;
    kardo::db::Query* Q_Despesas;
    kardo::db::Query* Q_Estoque;
    kardo::ui::DataGrid* grdDespesas;
    kardo::ui::DataGrid* grdEstoque;

    kardo::db::Query* Q_AnexoIII;
    kardo::db::UpdateSql* UPD_AnexoIII;
    kardo::ui::DataSource* DS_AnexoIII;
    kardo::ui::DataGrid* grdAnexoIII;
    kardo::ui::SpeedButton* btnIncluirAnexoIII;
    kardo::ui::SpeedButton* btnAlteraAnexoIII;
    kardo::ui::SpeedButton* btnExcluirAnexoIII;

    kardo::db::Query* Q_88_Subtipo18_B;
    kardo::db::Query* Q_88_Subtipo19_B;
    kardo::db::Query* Q_88_Subtipo20_B;
    kardo::ui::DataGrid* grdDebito;
    kardo::ui::DataGrid* grdCredito;
    kardo::ui::DataGrid* grdApuracao;

    // The run's context: the launch's assessment and the previous-year switch.
    kardo::dief::ContextoDIEF contexto() const;

    void FormShow() override;
    void SetaValoresDefault();
    void cbxGeraDadosClick();
    void pgcImpostosChange();
    void btnIncluirAnexoIIIClick();
    void btnAlteraAnexoIIIClick();
    void btnExcluirAnexoIIIClick();

protected:
    // The responsible person, the settings stored, the operation codes of annex II.
    void VerificaAntesDeGerar() override;
    void EscreveArquivo(kardo::ReturnFile& arquivo) override;
    void ConcluiArquivo(kardo::ReturnFile& arquivo) override;
    void InformaConclusao() override;

private:
    void montaConfiguracao(QWidget* pai);
    void montaAnoAnterior();
    void montaAnexoIII();
    void montaApuracao();
    void abreAnexoIII();
    void abreGradesApuracao(bool debito);
    void preencheContador();
    void Q_AnexoIIINewRecord(kardo::db::Query& q);
    void Q_AnexoIIIBeforePost(kardo::db::Query& q);

    QString versao_;
};

namespace kardo::dief {

// Registers the window with the file launch; the module calls it at load.
void RegistraJanelaDIEF();

}  // namespace kardo::dief
