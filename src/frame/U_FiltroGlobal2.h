#pragma once

#include "frame/U_ClausulasPesquisa.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace kardo::db {
class Query;
}
namespace kardo::ui {
class SpeedButton;
class ToolBarPanel;
}

// The criteria dialog of the browse lists: rows of criteria (connector, column, operator, two
// values) become the WHERE clause of the list's main query. Values travel only as bound
// parameters; columns only come from the query's own list.
class TF_FiltroGlobal2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int LinhasVisiveis = 8;

    explicit TF_FiltroGlobal2(QWidget* owner = nullptr);

    // One row of the control grid.
    struct LinhaCriterio {
        QWidget* Painel;
        QComboBox* CONECTOR;
        QComboBox* CAMPO;
        QComboBox* OPERADOR;
        QLineEdit* VALOR1;
        QLineEdit* VALOR2;
    };

    kardo::ui::ToolBarPanel* Panel_ToolBar;
    kardo::ui::SpeedButton* B_OK;
    kardo::ui::SpeedButton* B_Cancela;
    QLabel* Label1;  // "Critério de Seleção"
    QLabel* Label2;  // "Campo"
    QLabel* Label3;  // "Operador"
    QLabel* Label4;  // "Valor"
    LinhaCriterio DBCtrlGrid1[LinhasVisiveis];
    QScrollBar* ScrollCriterios;
    QWidget* DBNavigator1;
    QToolButton* nbInsert;
    QToolButton* nbDelete;

    QList<kardo::TCriterio> Q_Criterio;
    bool OK = false;
    QString CampoDefault;
    QVariantList ParametersValues;

    // The criteria filter on the list's main query; OK tells whether a clause was applied.
    void Filtro(kardo::db::Query& MTable);

    // -- The rows
    int criterioAtual() const { return atual_; }
    void setCriterioAtual(int row);
    void InsereCriterio();  // after the current row
    void ExcluiCriterio();  // the current row, without asking
    void AtualizaGrade();  // shows the rows from the scroll position on

    void B_OKClick();
    void B_CancelaClick();

    bool confirmado() const { return confirmado_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ConectorChange(int linha);
    void CampoChange(int linha);
    void OperadorChange(int linha);
    void Valor1Change(int linha);
    void Valor2Change(int linha);
    void AplicaRegrasValores(int linha);
    int criterioDaLinha(int linha) const;

    QStringList colunas_;
    int atual_ = -1;
    int topo_ = 0;
    bool mostrando_ = false;
    bool confirmado_ = false;
    bool centred_ = false;
};
