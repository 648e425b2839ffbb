#pragma once

#include "frame/C_DetailGrid5.h"

#include <QString>
#include <QVariant>

class QKeyEvent;
class QLabel;
class QTabWidget;

namespace kardo::db {
class Query;
class UpdateSql;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class DBDateEdit;
class DBEdit;
class DBMemo;
class SpeedButton;
}
class TF_ApuracaoICMSCadHistorico;

// The record editor of one adjustment entry: the current row of the entry list's MainTable,
// with its history code (checked against the codes the list's total admits, and searched), the
// observation, the value and, but for IPI, the adjustment code. An ICMS entry also shows the
// tabs of its reimbursement rows, additional information and documents.
class TF_ApuracaoICMSInserirCadHistorico : public TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_ApuracaoICMSInserirCadHistorico(QWidget* AOwner, const QString& Tipo, const QString& Detalhe,
                                       int CodigoEmpresa, int IdApuracao);
    ~TF_ApuracaoICMSInserirCadHistorico() override;

    // -- The entry
    QWidget* pnlDados;
    QLabel* lblCodigo;
    kardo::ui::DBEdit* edt_Codigo;
    kardo::ui::SpeedButton* b_Historico;
    QLabel* txt_DescricaoHistorico;
    QLabel* lblObservacao;
    kardo::ui::DBMemo* memo_Observacao;
    QLabel* lblValor;
    kardo::ui::DBEdit* edt_Valor;
    QLabel* lblCodAjuste;
    kardo::ui::DBEdit* edtCodAjuste;
    QLabel* lblSubItem;
    QLabel* txtSubItem;

    // -- Attachments of an ICMS entry
    QTabWidget* PGC_Informacoes;
    QWidget* TBS_Ressarcimento;
    QWidget* TBS_InfoAdicional;
    QWidget* TBS_Documentos;
    QLabel* lblNotaRessarcimento;
    kardo::ui::DataGrid* cxGridRessarcimento;
    kardo::ui::SpeedButton* B_Adiciona;
    kardo::ui::SpeedButton* B_GravaRessarcimento;
    kardo::ui::SpeedButton* B_Exclui;
    kardo::ui::DBEdit* edtIE;
    kardo::ui::DBEdit* edtNotaFiscal;
    kardo::ui::DBDateEdit* dtpDataInicialRessarcimento;
    kardo::ui::DBDateEdit* dtpDataFinalRessarcimento;
    kardo::ui::DBEdit* edtValorRessarcimento;
    kardo::ui::DBEdit* edtCodigoAutorizacao;
    kardo::ui::DataGrid* cxGridInfoAdicional;
    kardo::ui::SpeedButton* B_AddInfo;
    kardo::ui::SpeedButton* B_AlteraInfo;
    kardo::ui::SpeedButton* B_ExcluiInfo;
    kardo::ui::DataGrid* cxGridDocumentos;
    kardo::ui::SpeedButton* B_AddDoc;
    kardo::ui::SpeedButton* B_AlteraDoc;
    kardo::ui::SpeedButton* B_RemoveDoc;
    kardo::db::Query* Q_Ressarcimento;
    kardo::db::UpdateSql* Upd_Ressarcimento;
    kardo::ui::DataSource* DS_Ressarcimento;
    kardo::db::Query* Q_Adicional;
    kardo::db::UpdateSql* UPD_Adicional;
    kardo::ui::DataSource* DS_Adicional;
    kardo::db::Query* Q_Documentos;
    kardo::db::UpdateSql* UPD_Documentos;
    kardo::ui::DataSource* DS_Documentos;

    // The code check, over SQLHistorico.
    kardo::db::Query* Q_Historico;

    QString vDetalhe;
    QString vTipoApuracao;  // the kind
    QString vTipo;  // TIPO and ESTORNO of the total's codes
    int vEstorno = 0;
    QString SQLConsulta;  // the code search
    QString SQLHistorico;  // the code check
    int vCodigoEmpresa = 0;
    int vIdApuracao = 0;
    QString Tipo_Tabela;  // the reimbursement table kind
    int CodSubItem = 0;  // the code's GIA subitem times 100

    // True when the code is one the total admits; Q_Historico then holds its row.
    bool HistoricoValido(const QVariant& codigo);
    // The code check of the edit: shows the code's legal description and subitem, or says
    // "Histórico não cadastrado." and gives the edit the focus back (false).
    bool ConfereHistorico();
    // Writes the entry when it is being inserted or edited and puts it back in edit, so that an
    // attachment refers to a stored entry.
    void GravaLancamento();
    // Enables or locks the entry's data controls and the attachment tabs.
    void HabilitaDados(bool habilitar);
    void FormatoValor(const QString& formato);
    // The reimbursement grid's columns for a table kind ("Q25" to "Q28"; any other hides them).
    void ColunasRessarcimento(const QString& tipoTabela);
    // Disables (and, with limpa, clears) every reimbursement edit.
    void DesabilitaRessarcimento(bool limpa);

    // -- Handlers
    void FormShow() override;
    void FormClose(bool& CanClose) override;
    virtual void edt_CodigoExit();
    virtual bool edt_CodigoKeyDown(QKeyEvent* key);
    virtual void b_HistoricoClick();
    virtual void edt_ValorEnter();
    virtual void edtCodAjusteEnter();
    virtual void B_AdicionaClick();
    virtual void B_GravaRessarcimentoClick();
    virtual void B_ExcluiClick();
    virtual void B_AddInfoClick();
    virtual void B_AlteraInfoClick();
    virtual void B_ExcluiInfoClick();
    virtual void B_AddDocClick();
    virtual void B_AlteraDocClick();
    virtual void B_RemoveDocClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void montaDados(kardo::ui::DataSource* fonte);
    void montaAnexos();
    void LeAnexos();
    // Runs an attachment editor on a query of the tabs and reads the attachments again.
    void EditaAnexo(TF_DetailGrid5& editor, kardo::db::Query& anexo, int acao);

    TF_ApuracaoICMSCadHistorico* lista_;
    bool icms_ = false;
    bool ipi_ = false;
    bool fechando_ = false;
};

extern TF_ApuracaoICMSInserirCadHistorico* F_ApuracaoICMSInserirCadHistorico;
