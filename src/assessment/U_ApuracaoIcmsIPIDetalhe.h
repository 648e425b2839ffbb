#pragma once

#include "assessment/U_GeracaoArquivos.h"
#include "frame/C_DetailGrid5.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

class QAction;
class QFrame;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace kardo::db {
class Query;
class UpdateSql;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;
class PanelGrid;
class SpeedButton;
}
class TF_ApuracaoIcmsIPI;
namespace kardo::apuracao {
class TNotasApuracao;
struct LinhaApuracao;
}

// The modal record editor of one assessment: the current row of the list's MainTable, with its
// parameters, invoice grids and summaries, partial assessments, results and payment fields,
// close and reopen and the file buttons. The list creates it once and shows it for every new
// or changed assessment; the company data comes from the list's company row. The run's steps
// and the row's checks are kardo::apuracao's (U_ApuracaoPassos); the page layouts are in
// U_ApuracaoIcmsIPIDetalhePaginas.cpp.
class TF_ApuracaoIcmsIPIDetalhe : public TF_DetailGrid5, public TJanelaArquivos {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalhe(TF_ApuracaoIcmsIPI* owner);
    ~TF_ApuracaoIcmsIPIDetalhe() override;

    // -- Header
    QFrame* pnlCabecalho;
    QLabel* lblApuracao;
    kardo::ui::DBEdit* dbtxtApuracao;
    QLabel* lblDataInicial;
    kardo::ui::DBDateEdit* dtpDataInicial;
    QLabel* lblDataFinal;
    kardo::ui::DBDateEdit* dtpDataFinal;
    QGroupBox* GpB_ApuracaoConsolidada;
    QLabel* lblCNPJ;
    kardo::ui::DBEdit* dbtxtCGC;
    QLabel* lblEmpresas;
    kardo::ui::DBEdit* dbtxtListaEmpresa;

    QTabWidget* PageControl1;
    QWidget* TbsParametros;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabApuracaoParcial;
    QWidget* TabSheet4;

    // -- "Parâmetros"
    QGroupBox* gbResponsavel;
    kardo::ui::DBEdit* DBEdt_NomeContador;
    kardo::ui::DBEdit* DBEdt_CpfContador;
    kardo::ui::DBEdit* DBEdt_CrcContador;
    kardo::ui::DBEdit* edtEscritorioContabilidade;
    kardo::ui::SpeedButton* b_entidade;
    kardo::ui::DBEdit* DBEdt_NomeEscritorio;
    QGroupBox* gbEFD;
    kardo::ui::DBEdit* DBEdt_PerfilEFD;
    kardo::ui::DBEdit* DBEdt_VersaoEFD;
    kardo::ui::DBEdit* DBEdt_GeraBloco1010;
    kardo::ui::DBCheckBox* chkRegistro1400;
    kardo::ui::DBCheckBox* chkGeraBlocoK;
    QGroupBox* gbBlocoK;
    kardo::ui::DBRadioGroup* rdgBlocoKCompleto;
    kardo::ui::SpeedButton* BTN_Informacao;
    kardo::ui::DBRadioGroup* rdgTipoDocBlocoK;
    QGroupBox* gbAtividade;
    kardo::ui::DBRadioGroup* rgpAtividade;
    QFrame* pnlClassificacaoEstabelecimento;
    QLabel* lblClassificacaoEstabelecimento;
    kardo::ui::DBLookupComboBox* cmbClassificacaoEstabelecimento;
    QGroupBox* gbRegistro1100;
    kardo::ui::DBRadioGroup* rdgRegistro1100;
    kardo::ui::DBCheckBox* chkConsideracao1105_1110;
    QGroupBox* gbCreditoPresumido;
    QGroupBox* gbSaidas;
    kardo::ui::DBCheckBox* CK_SaidaCreditoRegistro_e110;
    kardo::ui::DBCheckBox* CK_SaidaRegistro_e111;
    QGroupBox* gbDevolucoesSaida;
    QLabel* lblHistoricoDevolucaoSaida;
    kardo::ui::DBEdit* DBEdt_HistoricoDevolucaoSaida;
    kardo::ui::SpeedButton* SpB_HistoricoDevolucaoSaida;
    kardo::ui::DBEdit* DBEdt_DescricaoHistoricoDevolucaoSaida;
    kardo::ui::DBCheckBox* CK_DevolucaoSaidaDebito_e110;   // "Estorno de Créditos", DEVOLUCAO_SAIDA_CREDITO_E110
    kardo::ui::DBCheckBox* CK_DevolucaoSaidaCredito_e110;  // "Outros Débitos", DEVOLUCAO_SAIDA_DEBITO_E110
    kardo::ui::DBCheckBox* CK_DevolucaoSaida_e111;
    kardo::ui::DBCheckBox* CK_GeraRegistro_c197;
    kardo::db::Query* Q_EFDClassificacaoEstabelecimento;
    kardo::ui::DataSource* DS_EFDClassificacaoEstabelecimento;

    // -- "Débitos": outbound invoice items and their totals by state and by CFOP
    QTabWidget* PgcDebitos;
    QWidget* tbsNotasSaidas;
    QWidget* tbsResumoSaidas;
    kardo::db::Query* Q_NotaSaidaICMS;
    kardo::db::UpdateSql* Upd_NotasSaida;
    kardo::ui::DataSource* DS_NotaSaidaICMS;
    kardo::ui::DataGrid* cxGrid1DBBandedTableView1;
    kardo::ui::SpeedButton* b_SelecionarTodosEtqOV;
    kardo::ui::SpeedButton* b_DesmarcarTodosEtqOv;
    kardo::ui::SpeedButton* b_InverterSelecaoEtqOV;
    kardo::ui::SpeedButton* SpdB_CreditoPresumido_Debito;
    kardo::ui::SpeedButton* btnExportaExcel;
    kardo::db::Query* Q_ResumoSaidaUF;
    kardo::ui::DataSource* DS_ResumoSaidaUF;
    kardo::ui::DataGrid* cxGridResumoSaidaUF;
    kardo::ui::SpeedButton* SpeedButton2;
    kardo::db::Query* Q_ResumoSaidaCFOP;
    kardo::ui::DataSource* DS_ResumoSaidaCFOP;
    kardo::ui::DataGrid* cxGridResumoSaidaCFOP;
    kardo::ui::SpeedButton* SpeedButton1;

    // -- "Créditos": the same for inbound items
    QTabWidget* PgcCreditos;
    QWidget* tbsNotasEntradas;
    QWidget* tbsResumoEntradas;
    kardo::db::Query* Q_NotaEntradaICMS;
    kardo::db::UpdateSql* Upd_NotasEntrada;
    kardo::ui::DataSource* DS_NotaEntradaICMS;
    kardo::ui::DataGrid* cxGridDBBandedTableView1;
    kardo::ui::SpeedButton* SpeedButton3;  // "Marcar todas"
    kardo::ui::SpeedButton* SpeedButton4;  // "Desmarcar todas"
    kardo::ui::SpeedButton* SpeedButton5;  // "Inverter"
    kardo::ui::SpeedButton* SpdB_CreditoPresumido_Credito;
    kardo::ui::SpeedButton* SpeedButton6;
    kardo::db::Query* Q_ResumoEntradaUF;
    kardo::ui::DataSource* DS_ResumoEntradaUF;
    kardo::ui::DataGrid* cxGridResumoEntradaUF;
    kardo::ui::SpeedButton* SpeedButton7;
    kardo::db::Query* Q_ResumoEntradaCFOP;
    kardo::ui::DataSource* DS_ResumoEntradaCFOP;
    kardo::ui::DataGrid* cxGridResumoEntradaCFOP;
    kardo::ui::SpeedButton* SpeedButton8;
    // The invoice items of the two grids: selection, codes and bulk change.
    kardo::apuracao::TNotasApuracao* NotasSaidas = nullptr;
    kardo::apuracao::TNotasApuracao* NotasEntradas = nullptr;

    // -- "Apuração Parcial"
    kardo::ui::SpeedButton* B_IncluiApuracaoParcial;
    kardo::ui::SpeedButton* B_ModificaApuracaoParcial;
    kardo::ui::SpeedButton* B_ExcluiApuracaoParcial;
    kardo::db::Query* Q_ApuracaoParcial;
    kardo::db::UpdateSql* Upd_ApuracaoParcial;
    kardo::ui::DataSource* DS_ApuracaoParcial;
    kardo::ui::DataGrid* cxGridApuracaoParcial;

    // -- "Fechamento"
    kardo::ui::SpeedButton* btnApurar;
    kardo::ui::SpeedButton* btnImprimirApuracao;
    QGroupBox* gbUltimaApuracao;
    kardo::ui::DBEdit* dbeDataApuracao;
    kardo::ui::DBEdit* dbeUsuarioApuracao;
    QFrame* pnlPeriodoInconsistencia;
    kardo::ui::SpeedButton* btnVisualizarDocInconsistencias;
    QGroupBox* gbFechamento;
    kardo::ui::DBEdit* dbeUsuarioFechamento;
    kardo::ui::DBEdit* dbeDataFechamento;
    kardo::ui::SpeedButton* btnReabrir;

    QGroupBox* gbArquivos;
    QTabWidget* PgcArquivos;
    QWidget* tbsEFD;
    QWidget* tbsSintegra;
    QWidget* tbsGIA;
    QWidget* tbsDMA;
    QWidget* tbsDIME;
    QWidget* tbsPGVAT;
    QWidget* tbsDIEF;
    QLineEdit* EdtSalvarEmEFD;
    QLineEdit* EdtSalvarEmSintegra;
    QLineEdit* EdtSalvarEmGIA;
    QLineEdit* EdtSalvarEmDma;
    QLineEdit* EdtSalvarEmDIME;
    QLineEdit* EdtSalvarEmPGVAT;
    QLineEdit* edtSalvarEmDIEF;
    kardo::ui::SpeedButton* b_diretorioEFD;
    kardo::ui::SpeedButton* b_diretorioSintegra;
    kardo::ui::SpeedButton* b_diretorioGIA;
    kardo::ui::SpeedButton* b_diretorioDMA;
    kardo::ui::SpeedButton* b_diretorioDIME;
    kardo::ui::SpeedButton* b_diretorioPGVAT;
    kardo::ui::SpeedButton* b_DiretorioDIEF;
    kardo::ui::SpeedButton* SpeedButton10;  // EFD
    kardo::ui::SpeedButton* SpeedButton12;  // Sintegra
    kardo::ui::SpeedButton* b_GerarArquivoGIA;
    kardo::ui::SpeedButton* b_GerarArquivoDMA;
    kardo::ui::SpeedButton* b_GerarArquivoDIME;
    kardo::ui::SpeedButton* b_GerarArquivoPGVAT;
    kardo::ui::SpeedButton* b_GerarArquivoDIEF;

    QGroupBox* gbResultado;
    QFrame* Panel12;  // own ICMS and IPI
    kardo::db::Query* QryResumo;
    kardo::ui::DataSource* DS_QryResumo;
    kardo::ui::DBEdit* dbeCodigoReceita;
    kardo::ui::DBDateEdit* ddeDataVencimentoIcms;
    kardo::ui::DBLookupComboBox* rcbCodigoObrigacaoIcms;
    kardo::db::Query* Q_TabelaObrigacaoIcms;
    kardo::ui::DataSource* DS_TabelaObrigacaoIcms;
    QLabel* Label15;  // "Detalhes" of each total
    QLabel* Label16;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label10;
    QLabel* Label32;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;

    QTabWidget* cxPageControl1;
    QWidget* tbsICMSST;
    QWidget* tbsDIFAL;
    QWidget* tbsFCP;
    QWidget* tbsFundersul;
    QWidget* tbsFundeInfra;
    // One panel per state row of each summary.
    kardo::ui::PanelGrid* grdPaineisST;
    kardo::ui::PanelGrid* grdPaineisDIFAL;
    kardo::ui::PanelGrid* grdPaineisFCP;
    kardo::ui::PanelGrid* grdPaineisFundersul;
    QFrame* Panel23;  // ICMS ST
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
    QFrame* Panel179;  // DIFAL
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
    QFrame* pnlFCP;
    kardo::db::Query* Q_ResumoFCP;
    kardo::db::UpdateSql* upd_ResumoFCP;
    kardo::ui::DataSource* DS_ResumoFCP;
    kardo::ui::DBComboBox* cmbCodigoObrigadoFCP;
    kardo::ui::DBEdit* edtCodigoReceitaFCP;
    kardo::ui::DBDateEdit* edtDataVencimentoFCP;
    QLabel* Label27;
    QLabel* Label28;
    QLabel* Label29;
    QLabel* Label30;
    QLabel* Label31;
    QFrame* Panel263;  // FUNDERSUL
    kardo::db::Query* Q_ResumoFundersul;
    kardo::db::UpdateSql* upd_ResumoFundersul;
    kardo::ui::DataSource* DS_ResumoFundersul;
    kardo::ui::DBComboBox* RxDBComboBox1;
    kardo::ui::DBEdit* DBEdit1;
    kardo::ui::DBDateEdit* DBDateEdit1;
    QFrame* pnlFundeinfra;
    kardo::db::Query* Q_ResumoFundeinfra;
    kardo::ui::DataSource* DS_ResumoFundeinfra;
    kardo::ui::DBDateEdit* DBDateEdit2;
    // Inbound DIFAL items of the period, for the warning on missing DIFAL book parameters.
    kardo::db::Query* Q_DiferencialAliquota;

    // The start date as shown when the window was shown, and as read on entering or leaving it.
    QString NewDataInicial;
    QString OldDataInicial;

    // -- Operations
    // True while the stored assessment is open: neither closing user nor closing date.
    bool ApuracaoFechada(int idApuracao);
    // "Reabrir" when the stored row of the current assessment is closed, else "Fechar".
    QString ReabrirOuFechar(int idApuracao);
    QString ObterNomeEntidade(int idEntidade);
    virtual void CarregaTela();
    virtual void AtivaDesativaCampos(const QString& Tipo, bool ativa);
    virtual void AtualizaListTabelaObrigacao(kardo::ui::DBComboBox* comBo);
    // Removes the list's current row: refused for a closed period, cascade in the list.
    void ExcluiRegistro(kardo::db::Query& Table, bool Pergunta, int Retorno) override;

    // -- The run: each package step in a transaction of its own, stamping the row; the window
    // then reads the summaries the step wrote again.
    virtual void GerarApuracaoIcmsFeef(int CodigoEmpresa, int IdApuracao, int IdParcial, const QDate& DataInicial,
                                       const QDate& DataFinal);
    // Nothing at all for a start before 01/03/2019.
    virtual void GerarApuracaoFundersul(int CodigoEmpresa, int IdApuracao, int IdParcial, const QDate& DataInicial,
                                        const QDate& DataFinal);
    virtual void GerarApuracaoFundeinfra(int CodigoEmpresa, int IdApuracao, int IdParcial, const QDate& DataInicial,
                                         const QDate& DataFinal, const QDate& DataVencimento);
    virtual void Pr_GerarApuracaoCreditoPresumido(int CodigoEmpresa, int IdApuracao, int IdParcial,
                                                  const QDate& DataInicial, const QDate& DataFinal);
    virtual void GerarApuracaoIcmsST(int IdApuracao);
    virtual void GerarApuracaoDIFAL(int IdApuracao);
    // The IPI summary row from the row and the current own-operation totals.
    virtual void GravaAtualizaApuracaoIPI(int IdApuracao, const QDateTime& DataApuracao);
    // The totals of every ST row and of every DIFAL row from their summaries.
    virtual void GravaAtualizaApuracaoIcmsST();
    virtual void GravaAtualizaApuracaoDIFAL();
    // An earlier period of the company still open (partial assessments count).
    bool ExisteApuracaoAnterior(const QDate& dataInicial);
    // A later period of the company already closed.
    bool ExisteApuracaoPosterior(const QDate& dataFinal);
    virtual void AtualizaAvisoInconsistencia();
    bool GeraContribuicaoFundeinfra();
    virtual void TabSheet4Show();

    // -- Dataset handlers of the summaries
    virtual void QryResumoAfterOpen(kardo::db::Query& DataSet);
    virtual void Q_ResumoIcmsSTBeforeOpen(kardo::db::Query& DataSet);
    virtual void Q_ResumoIcmsSTAfterOpen(kardo::db::Query& DataSet);
    virtual void Q_ResumoIcmsSTBeforePost(kardo::db::Query& DataSet);
    virtual void Q_ResumoDIFALBeforeOpen(kardo::db::Query& DataSet);
    virtual void Q_ResumoDIFALAfterOpen(kardo::db::Query& DataSet);
    virtual void Q_ResumoDIFALBeforePost(kardo::db::Query& DataSet);
    virtual void Q_ResumoFCPBeforeOpen(kardo::db::Query& DataSet);
    virtual void Q_ResumoFCPAfterOpen(kardo::db::Query& DataSet);
    virtual void Q_ResumoFCPBeforePost(kardo::db::Query& DataSet);
    virtual void Q_ResumoFundersulBeforeOpen(kardo::db::Query& DataSet);
    virtual void Q_ResumoFundersulAfterOpen(kardo::db::Query& DataSet);
    virtual void Q_ResumoFundersulBeforePost(kardo::db::Query& DataSet);
    virtual void Q_ResumoFundersulAfterPost(kardo::db::Query& DataSet);
    virtual void Q_ResumoFundeinfraAfterOpen(kardo::db::Query& DataSet);

    // -- Handlers
    void FormShow() override;
    void FormClose(bool& CanClose) override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    virtual void PageControl1Change(int index);
    virtual void dtpDataInicialEnter();
    virtual void dtpDataInicialExit();
    virtual void b_entidadeClick();
    virtual void edtEscritorioContabilidadeExit();
    virtual bool edtEscritorioContabilidadeKeyDown(QKeyEvent* key);
    virtual void rgpAtividadeClick();
    virtual void chkGeraBlocoKClick();
    virtual void rdgBlocoKCompletoClick();
    virtual void CK_DevolucaoSaidaCredito_e110Click();
    virtual void CK_DevolucaoSaidaDebito_e110Click();
    virtual void SpB_HistoricoDevolucaoSaidaClick();
    virtual void DBEdt_HistoricoDevolucaoSaidaExit();
    virtual bool DBEdt_HistoricoDevolucaoSaidaKeyDown(QKeyEvent* key);
    virtual void BTN_InformacaoClick();
    virtual void btnExportaExcelClick();
    virtual void SpeedButton1Click();
    virtual void SpeedButton2Click();
    virtual void SpeedButton6Click();
    virtual void SpeedButton7Click();
    virtual void SpeedButton8Click();
    virtual void SpeedButton3Click();
    virtual void SpeedButton4Click();
    virtual void SpeedButton5Click();
    virtual void rcbCodigoObrigacaoStDropDown();
    virtual void cmbCodigoObrigadoDIFALDropDown();
    virtual void cmbCodigoObrigadoFCPDropDown();
    virtual void DBDateEdit1Exit();
    virtual void LabelDetalheClick(QLabel* Sender);
    // Work of the run, the close, the book, the partial assessments and the files.
    virtual void btnApurarClick();
    virtual void btnReabrirClick();
    virtual void btnImprimirApuracaoClick();
    virtual void btnVisualizarDocInconsistenciasClick();
    virtual void B_IncluiApuracaoParcialClick();
    virtual void B_ModificaApuracaoParcialClick();
    virtual void B_ExcluiApuracaoParcialClick();
    virtual void SpdB_CreditoPresumido_DebitoClick();
    virtual void SpdB_CreditoPresumido_CreditoClick();
    virtual void MarcaItensGrade(int modo, const QString& grade);
    virtual void SpeedButton10Click();
    virtual void SpeedButton12Click();
    virtual void b_GerarArquivoGIAClick();
    virtual void b_GerarArquivoDMAClick();
    virtual void b_GerarArquivoDIMEClick();
    virtual void b_GerarArquivoPGVATClick();
    virtual void b_GerarArquivoDIEFClick();

    TF_ApuracaoIcmsIPI* Lista() const { return lista_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The file launch's view of the window.
    QWidget* janela() override { return this; }
    kardo::db::Query& linha() override { return *MainTable; }
    QLineEdit* campoCaminho(const QString& tipo) const override;
    void gravaLinha() override { Grava(); }

    void montaCabecalho();
    void montaParametros();
    void montaNotas(bool saidas);
    void montaApuracaoParcial();
    void montaFechamento();
    void montaResumos();
    QFrame* montaResumo(const QString& nome, QGridLayout*& grade);
    QLabel* criaDetalhe(const QString& nome);
    void liga();

    kardo::db::Query& empresa() const override;
    bool editando() const;
    int idApuracao() const;
    bool somenteLeitura() const;
    void habilita(QWidget* w, bool on);
    void habilita(QAction* a, bool on);
    void cadeiaParametros();
    void exportaGrade(kardo::db::Query* q, kardo::ui::DataGrid* grade);
    // The row the steps stamp, saved as the window saves it.
    kardo::apuracao::LinhaApuracao linhaEtapa();
    void reabreResumoApuracao();
    void reabreResumoFundeinfra();
    void atualizaBotoesFechamento();
    // The summaries may take typed payment fields: the period is open and the window may save.
    bool resumosEditaveis();
    void editaResumos();
    void formataValores(kardo::ui::DataSource* fonte);
    // The write-back of a summary row is refused while nothing may be saved.
    void recusaPagamento(kardo::db::Query& DataSet);
    void recusaPagamento(int idApuracaoIcms);
    void fechaApuracao();
    void reabreApuracao();
    void depoisDeFecharOuReabrir();
    QStringList totaisDoFechamento();
    void postaResumos();
    void reabreNaLinha(kardo::db::Query* q);

    TF_ApuracaoIcmsIPI* lista_;
    std::unique_ptr<TGeracaoArquivos> arquivos_;  // the file launch of the "Arquivos" tabs
    QList<QLabel*> detalhes_;
    QList<QWidget*> paineisObrigacao_;
};

extern TF_ApuracaoIcmsIPIDetalhe* F_ApuracaoIcmsIPIDetalhe;
