#pragma once

#include "frame/C_DetailGrid5.h"

#include <QString>
#include <QVariant>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QTabWidget;

namespace kardo::db {
class Query;
class UpdateSql;
}
namespace kardo::ui {
class DataSource;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class PanelGrid;
class SpeedButton;
}

// What the partial window takes of its main assessment's window: the main row (the window's
// MainTable, wherever the window points it), the list's company row and the list's data source
// of the main row, the main's partial rows with their update object and data source, and what
// the main window does on request.
struct TApuracaoPrincipal {
    kardo::db::Query*& MainTable;
    kardo::db::Query* QryEmpresa;
    kardo::ui::DataSource* DS_MainTable;
    kardo::db::Query* Q_ApuracaoParcial;
    kardo::db::UpdateSql* Upd_ApuracaoParcial;
    kardo::ui::DataSource* DS_ApuracaoParcial;
    std::function<void()> Grava;       // the window's save of the main row
    std::function<bool()> PodeGravar;  // the window may save (update permission)
    std::function<bool()> Aberta;      // the window offers the close ("Fechar")
    std::function<void()> Apura;       // the window's run of the main assessment
};

// The record editor of one partial assessment: a sub-period of the open main assessment, the
// current row of the assessment window's Q_ApuracaoParcial, with its own totals, ST and DIFAL
// summaries and payment fields, its run and its book. The assessment window creates it once;
// it also owns the rules of the partial rows (defaults, period checks, link, delete). The
// assessment window reads its own summaries again when this window returns.
class TF_ApuracaoIcmsIPIDetalheApuracaoParcial : public TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_ApuracaoIcmsIPIDetalheApuracaoParcial(QWidget* owner, const TApuracaoPrincipal& principal);
    ~TF_ApuracaoIcmsIPIDetalheApuracaoParcial() override;

    // -- Header
    kardo::ui::DBDateEdit* dtpDataInicial;
    kardo::ui::DBDateEdit* dtpDataFinal;
    kardo::ui::DBEdit* dbtxtApuracao;
    kardo::ui::DBEdit* dbtxtApuracaoParcial;
    QGroupBox* gbUltimaApuracao;
    kardo::ui::DBEdit* dbeUsuarioApuracao;  // the main assessment's
    kardo::ui::DBEdit* dbeDataApuracao;
    kardo::ui::SpeedButton* btnApurar;
    kardo::ui::SpeedButton* btnImprimirApuracao;

    // -- Own ICMS and IPI
    QFrame* Panel12;
    kardo::db::Query* QryResumo;
    kardo::ui::DataSource* DS_QryResumo;
    kardo::ui::DBLookupComboBox* rcbCodigoObrigacaoIcms;
    kardo::ui::DBEdit* dbeCodigoReceita;
    kardo::ui::DBDateEdit* ddeDataVencimentoIcms;
    kardo::db::Query* Q_TabelaObrigacaoIcms;
    kardo::ui::DataSource* DS_TabelaObrigacaoIcms;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label10;
    QLabel* Label4;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;

    // -- ICMS ST and DIFAL, one panel per state row
    QTabWidget* cxPageControl1;
    QWidget* tbsICMSST;
    QWidget* tbsDIFAL;
    kardo::ui::PanelGrid* grdPaineisST;
    kardo::ui::PanelGrid* grdPaineisDIFAL;
    QFrame* Panel23;
    kardo::db::Query* Q_ResumoIcmsST;
    kardo::db::UpdateSql* upd_ResumoST;
    kardo::ui::DataSource* DS_ResumoIcmsST;
    kardo::ui::DBComboBox* rcbCodigoObrigacaoSt;
    kardo::ui::DBEdit* dbeCodigoReceitaSt;
    kardo::ui::DBDateEdit* ddeDataVencimentoST;
    QLabel* lblDetalheDebitosST;
    QLabel* lblDetalheEstornoCreditoST;
    QLabel* lblDetalheCreditosST;
    QLabel* lblDetalheEstornoCreditosST;
    QLabel* lblDetalheDeducoesST;
    QFrame* Panel179;
    kardo::db::Query* Q_ResumoDIFAL;
    kardo::db::UpdateSql* upd_ResumoDIFAL;
    kardo::ui::DataSource* DS_ResumoDIFAL;
    kardo::ui::DBComboBox* cmbCodigoObrigadoDIFAL;
    kardo::ui::DBEdit* edtCodigoReceitaDIFAL;
    kardo::ui::DBDateEdit* edtDataVencimentoDIFAL;
    QLabel* lblDetalheDebitoDIFAL;
    QLabel* lblDetalheEstornoCreditoDIFAL;
    QLabel* lblDetalheOutrosCreditosDIFAL;
    QLabel* lblDetalheEstornoDebitoDIFAL;
    QLabel* lblDetalheDeducoesDIFAL;

    // -- The assessment window's buttons of the "Apuração Parcial" tab
    void IncluiParcial();
    void ModificaParcial();
    void ExcluiParcial();

    // -- Rules of the partial rows (the assessment window's Q_ApuracaoParcial)
    virtual void Q_ApuracaoParcialNewRecord(kardo::db::Query& DataSet);
    virtual void Q_ApuracaoParcialAfterInsert(kardo::db::Query& DataSet);
    virtual void Q_ApuracaoParcialBeforePost(kardo::db::Query& DataSet);
    virtual void Q_ApuracaoParcialAfterPost(kardo::db::Query& DataSet);
    virtual void Q_ApuracaoParcialBeforeDelete(kardo::db::Query& DataSet);

    // -- Operations and handlers
    // Saves the main assessment row first when it is being edited, then the partial.
    void Grava() override;
    void FormShow() override;
    virtual void Atualiza();
    virtual void AtivaDesativaCampos(const QString& Tipo, bool ativa);
    virtual void btnApurarClick();
    virtual void btnImprimirApuracaoClick();
    virtual void LabelDetalheClick(QLabel* Sender);

    int idParcial() const;
    int idPrincipal() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void monta();
    void montaLista();
    void abreResumo();
    void reabreResumos();
    bool parcialAberta();
    bool editando() const;
    void postaResumos();
    void verificaPagamentos();
    void copiaTotais();
    // After a rolled-back run: the rows as the server holds them.
    void releLinhas();
    QList<QWidget*> camposPagamento() const;

    TApuracaoPrincipal principal_;
    QList<QLabel*> detalhes_;
    QVariant linhaRecusada_;  // the summary row a payment check stopped on
    QTabWidget* linhaRecusadaAba_ = nullptr;
};

extern TF_ApuracaoIcmsIPIDetalheApuracaoParcial* F_ApuracaoIcmsIPIDetalheApuracaoParcial;
