#pragma once

#include "frame/U_PesquisaGlobal5.h"

namespace kardo {

// The simpler variant of the fifth: no fixed ordering, no automatic OK on a single row, the
// "Rowid" column shown like any other; Enter in the grid is OK.
class TF_PesquisaGlobal2 : public TPesquisaPalavra {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    db::Query* Query() const { return consulta_.get(); }  // during Open
    ui::DataGrid* DBGrid1;
    QToolButton* B_Pesquisa;

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void B_PesquisaClick();
    void DBGrid1TitleClick(int coluna);

protected:
    void Pesquisa() override { B_PesquisaClick(); }
    void showEvent(QShowEvent* evento) override;

private:
    bool wordSearch_ = false;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

// The operators of this dialog, in its list order.
QStringList OperadoresPesquisa2();

}  // namespace kardo
