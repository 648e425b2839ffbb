#pragma once

#include "frame/C_DetailGrid5.h"

#include <QList>
#include <QVariant>
#include <map>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;

namespace kardo {
class TListaParametro;
}
namespace kardo::db {
class Query;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class SpeedButton;
}

// A list of the window with its grid and buttons.
struct TPainelLista {
    kardo::TListaParametro* lista = nullptr;
    kardo::ui::DataGrid* grade = nullptr;
    kardo::ui::SpeedButton* inclui = nullptr;
    kardo::ui::SpeedButton* altera = nullptr;  // only where the list has a change
    kardo::ui::SpeedButton* exclui = nullptr;
};

// The window of one fiscal book parameter set, on the list window's row: the book switches,
// the register 1400 categories, FEEF, FUNDERSUL and DIFAL, the DIEF lines, the credit
// reversals with their lists, the technical notes and the XML folder. The lists of the set wait
// in the workstation and are written with the set, in its save's transaction.
class TF_ParametroLivrosDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ParametroLivrosDetalhe(QWidget* owner = nullptr);
    ~TF_ParametroLivrosDetalhe() override;

    kardo::ui::DataSource* DS_MainTable = nullptr;  // the list window's
    kardo::db::Query* Q_Empresa;
    kardo::ui::DataSource* DS_Empresa;
    kardo::db::Query* Q_tabela_obrigacao_icms;
    kardo::ui::DataSource* DS_tabela_obrigacao_icms;

    QLabel* lblEmpresa;
    kardo::ui::DBLookupComboBox* cmbEmpresa;
    QTabWidget* PageControl1;
    QWidget* tsLivrosEntradas;
    QWidget* tsLivrosSaidas;
    QWidget* tsEFD;
    QWidget* tsApuracao;
    QWidget* tsNotasTecnicas;
    QWidget* tsImportacaoXML;
    QTabWidget* PageControlApuracao;
    QWidget* tsGeral;
    QWidget* tsDIEF;
    QWidget* tsEstornos;
    QTabWidget* PageControlDIEF;
    QTabWidget* PageControlEstornos;

    kardo::ui::DBCheckBox* ckbAbreviacaoEntrada;
    kardo::ui::DBCheckBox* ckbExibirIPI;
    kardo::ui::DBCheckBox* ckbAbreviacaoSaida;

    QGroupBox* gbFEEF;
    kardo::ui::DBCheckBox* ckbCalculaFEEF;
    kardo::ui::DBEdit* edtAliquotaFEEF;
    kardo::ui::DBDateEdit* edtCompetenciaFEEF;
    kardo::ui::DBEdit* edtHistoricoICMS;
    kardo::ui::SpeedButton* btnHistoricoICMS;
    kardo::ui::DBEdit* edtDescricaoHistoricoICMS;
    kardo::ui::DBEdit* edtReceitaFEEF;
    kardo::ui::DBLookupComboBox* cmbObrigacaoFEEF;
    kardo::ui::DBEdit* edtReceitaFundersul;
    kardo::ui::DBLookupComboBox* cmbObrigacaoFundersul;
    kardo::ui::DBEdit* edtReceitaDifal;
    kardo::ui::DBLookupComboBox* cmbObrigacaoDifal;

    // The two reversal rules: 0 own consumption, 1 benefited exits.
    struct TRegraEstorno {
        QWidget* pagina = nullptr;
        kardo::ui::DBCheckBox* gera = nullptr;
        kardo::ui::DBEdit* codigo = nullptr;
        kardo::ui::DBEdit* historico = nullptr;
        kardo::ui::SpeedButton* pesquisaHistorico = nullptr;
        kardo::ui::DBEdit* descricao = nullptr;
        QList<TPainelLista*> listas;
    };
    TRegraEstorno Estorno[2];

    TPainelLista CategoriaSaida, CategoriaEntrada;  // register 1400
    TPainelLista EstornoConsumoProprio, EstornoFaturamentoEfetivo, EstornoCategoriaDevolucao,
        EstornoCategoriaEscriturada, EstornoCreditoSemRetorno, EstornoCreditoDevolucao, EstornoCreditoEscriturada;
    TPainelLista DespesasDIEF, EstoqueDIEF, NotaTecnica;

    kardo::ui::DBEdit* edtCaminhoBase;
    kardo::ui::SpeedButton* btnCaminhoBase;

    // The company the set is for: the selector's key.
    QVariant EmpresaSelecionada() const;
    QVariant IdParametroLivro() const;
    // Shows the reversal rule's page with its code (or history) edit.
    void MostraEstorno(int regra, bool codigo);
    QWidget* EditCodigoEstorno(int regra) const;
    QWidget* EditHistoricoEstorno(int regra) const;

    // The rows of a child list of one row of a set's list (the accounts of a DIEF line, the
    // excepted materials of a reversal category), kept until the set is saved or cancelled.
    kardo::TListaParametro& ListaFilha(const QString& tipo, const QVariant& chavePai);
    bool TemListaFilha(const QString& tipo, const QVariant& chavePai) const;
    void DescartaListaFilha(const QString& tipo, const QVariant& chavePai);

    // Every list of the set, parents before children.
    QList<kardo::TListaParametro*> Listas() const;
    bool ListasPendentes() const;

    // -- Operations and handlers
    void NovoRegistro(kardo::db::Query& Table) override;
    void AlteraRegistro(kardo::db::Query& Table) override;
    void Grava() override;
    void Cancela() override;
    void FormShow() override;
    void FormClose(bool& CanClose) override;
    void PageControl1Change();
    void ckbCalculaFEEFClick();
    void CkB_GeraEstornoClick(int regra);
    void btnHistoricoICMSClick();
    void edtHistoricoICMSExit();
    void PesquisaHistoricoEstorno(int regra);
    void HistoricoEstornoExit(int regra);
    void IncluiCategoria1400(TPainelLista& painel);
    void IncluiNaLista(TPainelLista& painel);
    void ExcluiDaLista(TPainelLista& painel);
    void AlteraCategoriaBeneficiada(TPainelLista& painel);
    void IncluiCategoriaBeneficiada(TPainelLista& painel);
    void ExcluiCategoriaBeneficiada(TPainelLista& painel);
    void IncluiDIEF(TPainelLista& painel);
    void AlteraDIEF(TPainelLista& painel);
    void ExcluiDIEF(TPainelLista& painel);
    void IncluiNotaTecnica();
    void AlteraNotaTecnica();
    void ExcluiNotaTecnica();
    void btnCaminhoBaseClick();

    static QString BuscaDescricaoHistorico(const QVariant& id);

private:
    void criaPaginas();
    void criaListas();
    void AjustaBotoesEstorno(int regra);
    void AplicaListas();
    void ConfirmaListas();
    void DescartaListas();
    QList<TPainelLista*> paineis();

    std::map<std::pair<QString, QString>, std::unique_ptr<kardo::TListaParametro>> filhas_;
};

extern TF_ParametroLivrosDetalhe* F_ParametroLivrosDetalhe;
