#pragma once

#include "frame/C_EntryGrid5.h"

#include <QStringList>

namespace kardo::ui {
class DataGrid;
}
class TF_ParametroLivrosDetalhe;

// The fiscal book parameter sets of the companies the user may use, one set per company: the
// main window of the second module. New and change open the parameter-set window on the list's
// row; the rules of the set run on its every post.
class TF_ParametroLivros : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_ParametroLivros(QWidget* owner = nullptr);
    ~TF_ParametroLivros() override;

    kardo::ui::DataGrid* cxGrid1DBTableView1;

    void FormCreate() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    virtual void MainTableAfterInsert(kardo::db::Query& DataSet);
    virtual void MainTableBeforePost(kardo::db::Query& DataSet);

    // The stored columns of a set, in the order an insert writes them.
    static QStringList ColunasParametro();
};

extern TF_ParametroLivros* F_ParametroLivros;
