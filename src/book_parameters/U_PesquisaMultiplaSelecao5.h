#pragma once

#include "frame/U_PesquisaGlobal5.h"

#include <QStringList>
#include <optional>

class QToolButton;

namespace kardo {

enum pgStyleMultiplaSelecao { pgSingleMultiplaSelecao, pgWordSearchMultiplaSelecao };

// The search that picks several rows: the caller's SELECT in a grid with multiple selection, the
// word search and title-click ordering of the single search; returns column ResultField of
// every picked row, nothing on cancel. Each caller creates one for its action and frees it.
class TF_PesquisaMultiplaSelecao5 : public TPesquisaPalavra {
    Q_OBJECT
public:
    explicit TF_PesquisaMultiplaSelecao5(QWidget* parent = nullptr);

    db::Query* QueryConsulta() const { return consulta_.get(); }  // during Open
    ui::DataGrid* DBGrid1;
    QToolButton* B_SelecionaTudo;
    QToolButton* B_Localiza;

    std::optional<QStringList> Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                    pgStyleMultiplaSelecao Style, const QString& OrderField = {});

    void B_LocalizaClick();
    void B_SelecionaTudoClick();
    void DBGrid1TitleClick(int coluna);

protected:
    void Pesquisa() override { B_LocalizaClick(); }
    void showEvent(QShowEvent* evento) override;

private:
    bool wordSearch_ = false;
};

extern TF_PesquisaMultiplaSelecao5* F_PesquisaMultiplaSelecao5;

// Creates the dialog for one call of Open and frees it afterwards, also on failure.
std::optional<QStringList> PesquisaMultiplaSelecao(const QString& SQL, int ResultField, int DefaultField,
                                                   int DefaultOperator);

}  // namespace kardo
