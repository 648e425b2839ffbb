#pragma once

#include "frame/U_ClausulasPesquisa.h"
#include "frame/U_PesquisaGlobal.h"

class QComboBox;
class QToolButton;

namespace kardo {

enum pgStyle { pgSingle, pgWordSearch };

// The search dialogs with a word search on a chosen column: the column list, the operator
// list and the case options on the search panel.
class TPesquisaPalavra : public TPesquisaBase {
    Q_OBJECT
public:
    TPesquisaPalavra(const QString& nome, const QStringList& operadores, QWidget* parent);

    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    CaixaPesquisa Caixa() const;

protected:
    // The search button "&Localizar", enabled only while the word box is not empty.
    QToolButton* CriaBotaoLocalizar();
    // A query of its own on "Data_Base" for one call of Open.
    void NovaConsulta();
    void LiberaConsulta();
    // The query's columns, as the column list and the ordering may name them.
    QStringList colunas_;
    std::unique_ptr<db::Query> consulta_;
};

// The search every window uses: the caller's SELECT in a grid, a word search on a column,
// ordering by a title click; returns column ResultField of the chosen row, Null on cancel.
class TF_PesquisaGlobal5 : public TPesquisaPalavra {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    db::Query* Query() const { return consulta_.get(); }  // during Open
    ui::DataGrid* DBGrid1;
    QToolButton* B_Localiza;

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);

    void B_LocalizaClick();
    void DBGrid1TitleClick(int coluna);

protected:
    void Pesquisa() override { B_LocalizaClick(); }
    void showEvent(QShowEvent* evento) override;

private:
    void EscondeRowid();
    bool wordSearch_ = false;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

// The operators of the word search, in the list order of this dialog and the report dialog.
QStringList OperadoresPesquisa5();

}  // namespace kardo
