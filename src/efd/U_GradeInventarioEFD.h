#pragma once

#include "efd/EfdInventario.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace kardo::db {
class Query;
class UpdateSql;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class SpeedButton;
}

namespace kardo::efd {

struct Perfil;

// The saved inventory's grid of an export window (KARDO_FIS.INVENTARIO_EFD of the window's
// company, period and base date): each post and delete is written and committed at once, a row
// keeps the product or material of its code (the search and the typed code look it up), its
// quantity or unit value typed sets the item's value; with the add and delete buttons and the
// grid's popup. It also builds the saved inventory by the inclusion option ("&Processar").
class GradeInventarioEFD : public QObject {
public:
    // prefixoProduto: the text a product's code begins with in the layout's item codes ("P" in 003).
    GradeInventarioEFD(QWidget* janela, const Perfil& perfil, ui::DataGrid* grade, ui::SpeedButton* adiciona,
                       ui::SpeedButton* exclui, std::function<ChaveInventario()> chave, const QString& prefixoProduto);
    ~GradeInventarioEFD() override;

    db::Query* Q_InventarioEFD;
    db::UpdateSql* Upd_InventarioEFD;
    ui::DataSource* DS_InventarioEFD;
    QAction* Adiciona3;
    QAction* Modifica3;
    QAction* Exclui3;
    // The stock or saved inventory the inclusion option reads (Q_Inventario of the layout).
    db::Query* Q_Inventario = nullptr;

    // Opens the grid on the saved rows of the window's key.
    void abre();
    // The inclusion option (0 "Valores do Sistema", 1 "Último Processamento", 2 "Vazio"): asks
    // its question (any answer but Yes stops silently), writes the audit row and replaces the
    // saved inventory of the key (of its base date alone with soDataBase) by the stock, keeps it
    // or empties it; then opens the grid.
    void processa(int opcao, OpcoesInventario opcoes, const QString& textoDataBase, bool soDataBase);
    void AbrirInventario(const OpcoesInventario& opcoes);
    void gera_inventario(bool vazio, bool soDataBase);

    // -- Handlers
    void Q_InventarioEFDAfterOpen();
    void Q_InventarioEFDAfterInsert();
    void Q_InventarioEFDAfterPost();
    void Q_InventarioEFDAfterDelete();
    void cxGrid1DBTableView1COD_ITEMPropertiesButtonClick();
    bool cxGrid1DBTableView1COD_ITEMPropertiesValidate(QVariant& valor);
    bool cxGrid1DBTableView1QTDPropertiesValidate(QVariant& valor);
    bool cxGrid1DBTableView1VL_UNITPropertiesValidate(QVariant& valor);
    void b_AdicionaProdutoClick();
    void b_ExcluiProdutoClick();

private:
    // Every item the inventory may hold, with description and unit.
    QString itensInventario() const;
    // The item of the row's code, as the saved row keeps it (product, or material alone).
    QString itemDoCodigo() const;
    // Description and unit of the item of a code into the grid's row; empty when none.
    void buscaItem(const QString& codigo);

    QWidget* janela_;
    const Perfil& perfil_;
    ui::DataGrid* cxGrid1;
    ui::SpeedButton* b_AdicionaProduto;
    ui::SpeedButton* b_ExcluiProduto;
    std::function<ChaveInventario()> chave_;
    QString prefixoProduto_;
    std::unique_ptr<db::UpdateSql> atualizacao_;
};

}  // namespace kardo::efd
