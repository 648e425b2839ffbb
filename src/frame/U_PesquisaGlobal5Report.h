#pragma once

#include "frame/U_PesquisaGlobal5.h"

#include <optional>

class QCheckBox;
class QPushButton;

namespace kardo {

// What the caller fills before Open; reset after every Open.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// Grid search with multiple selection: a check-box column over the caller's SEL column, and an
// active-state filter when the SQL has an active-state column.
class TF_PesquisaGlobal5Report : public TPesquisaPalavra {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    static constexpr int grdColunSelecionado = 0;  // slot 0 of the ten column slots
    static constexpr int SlotsColunas = 10;
    static constexpr int grdAtivo = SlotsColunas;  // hidden, after the slots

    db::Query* Query() const { return consulta_.get(); }  // during Open
    ui::DataGrid* cxGrid1;
    QToolButton* B_Localiza;
    QFrame* pnlMultiplasSelecao;
    QPushButton* btnSelecionarTodos;
    QPushButton* btnDesmarcarTodos;
    QPushButton* btnInverterSelecao;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;

    TParametrosPesquisa parametrosPesquisa;

    // The chosen values as texts; none on cancel or on an error (which the error window shows).
    std::optional<QStringList> Open();
    void LimpaParametros();
    void MontaConsulta();

    void B_LocalizaClick();
    void cxGrid1DblClick();
    void btnSelecionarTodosClick();
    void btnDesmarcarTodosClick();
    void btnInverterSelecaoClick();
    // The check-box column: SEL of a row flipped between 1 and 0.
    void AlternaSelecao(int linha);

    int Selecao(int linha) const;  // SEL of a row
    bool LinhaInativa(int linha) const;  // drawn in red

protected:
    void Pesquisa() override { B_LocalizaClick(); }
    void GradeDblClick() override { cxGrid1DblClick(); }
    void showEvent(QShowEvent* evento) override;

private:
    void LigaColunas();
    void MarcaSelecao(int linha, int valor);
    template <typename F>
    void MarcaTodas(F novoValor);
    QStringList Resultado();
    QString campoAtivo_;  // the query's own name of the active-state column
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace kardo
