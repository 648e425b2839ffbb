#pragma once

#include "book_parameters/U_DetalheLista.h"
#include "book_parameters/U_ListaParametro.h"

#include <memory>

class QGroupBox;
namespace kardo::ui {
class DataGrid;
class DBEdit;
class SpeedButton;
}

// The excepted materials of a benefited-exit reversal category: of a return order category
// (devolucao) or of an entry category.
kardo::TDefinicaoLista DefinicaoMateriais(bool devolucao);
QString TipoMateriais(bool devolucao);

// The editor of one category of the benefited-exit reversal with its material exceptions. The
// category is searched among the active categories (returns: of the return kind) that the set
// does not list yet; a category with exceptions keeps its category.
class TF_ParametroLivrosICMSInsumosDetalhe : public TF_DetalheLista {
    Q_OBJECT
public:
    TF_ParametroLivrosICMSInsumosDetalhe(bool devolucao, QWidget* owner);
    ~TF_ParametroLivrosICMSInsumosDetalhe() override;

    const bool Devolucao;
    double V_IdParametroLivro = 0;
    kardo::ui::DBEdit* edtCategoria;
    kardo::ui::SpeedButton* btnPesquisaCategoria;
    kardo::ui::DBEdit* edtDescricao;
    QGroupBox* gbExcecoes;
    kardo::ui::DataGrid* grdMateriais;
    kardo::ui::SpeedButton* btnIncluiMaterial;
    kardo::ui::SpeedButton* btnExcluiMaterial;

    // The category row's exceptions; they wait with the set.
    kardo::TListaParametro* Q_Materiais();

    void FormShow() override;
    void FormClose(bool& CanClose) override;
    bool FormKeyPress(QKeyEvent* key) override;
    void btnPesquisaCategoriaClick();
    void edtCategoriaExit();
    void btnIncluiMaterialClick();
    void btnExcluiMaterialClick();

private:
    kardo::TListaParametro& Categorias() const;
    void AjustaCategoria();
};

class TF_ParametroLivrosICMSInsumosEscrituradaDetalhe : public TF_ParametroLivrosICMSInsumosDetalhe {
    Q_OBJECT
public:
    explicit TF_ParametroLivrosICMSInsumosEscrituradaDetalhe(QWidget* owner = nullptr)
        : TF_ParametroLivrosICMSInsumosDetalhe(false, owner)
    {
    }
};

class TF_ParametroLivrosICMSInsumosDevolucaoDetalhe : public TF_ParametroLivrosICMSInsumosDetalhe {
    Q_OBJECT
public:
    explicit TF_ParametroLivrosICMSInsumosDevolucaoDetalhe(QWidget* owner = nullptr)
        : TF_ParametroLivrosICMSInsumosDetalhe(true, owner)
    {
    }
};

std::unique_ptr<TF_ParametroLivrosICMSInsumosDetalhe> CriaEditorInsumos(bool devolucao, QWidget* owner);
