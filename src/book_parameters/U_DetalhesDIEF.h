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

// The DIEF lines of a set: expense lines and stock lines, each with its ledger accounts.
enum class TTipoDIEF { Despesa, Estoque };

kardo::TDefinicaoLista DefinicaoLinhasDIEF(TTipoDIEF tipo);
kardo::TDefinicaoLista DefinicaoContasDIEF(TTipoDIEF tipo);
// The name of a line's account list among the set's child lists.
QString TipoContasDIEF(TTipoDIEF tipo);
// The checks of a new line's post: its code once among the company's lines.
void ValidaLinhaDIEF(TTipoDIEF tipo, kardo::TListaParametro& linhas);

// The editor of one DIEF line: its code, with the search of the codes the company does not use
// yet, and its accounts, with the search of the eligible accounts that no line of its kind uses.
class TF_LinhaDIEF_Detalhes : public TF_DetalheLista {
    Q_OBJECT
public:
    TF_LinhaDIEF_Detalhes(TTipoDIEF tipo, QWidget* owner);

    const TTipoDIEF Tipo;
    kardo::ui::DBEdit* edtCodigo;
    kardo::ui::SpeedButton* btnPesquisa;
    kardo::ui::DBEdit* edtDescricao;
    QGroupBox* gbContas;
    kardo::ui::DataGrid* grdContas;
    kardo::ui::SpeedButton* btnIncluiConta;
    kardo::ui::SpeedButton* btnExcluiConta;

    // Entry mode (a new line) and change mode (the line's accounts only).
    void ModoInclusao();
    void ModoAlteracao();

    // The line's accounts; they wait with the set.
    kardo::TListaParametro* Q_Conta_Contabil();

    void FormShow() override;
    void Grava() override;
    void B_NovoClick() override;
    void btnPesquisaClick();
    void edtCodigoExit();
    void btnIncluiContaClick();
    void btnExcluiContaClick();

private:
    kardo::TListaParametro& Linhas() const;
    void TestaCodigo();
    void VerificaCodigoCadastrado();
    QString filtroContas() const;
};

class TF_DespesaDIEF_Detalhes : public TF_LinhaDIEF_Detalhes {
    Q_OBJECT
public:
    explicit TF_DespesaDIEF_Detalhes(QWidget* owner = nullptr) : TF_LinhaDIEF_Detalhes(TTipoDIEF::Despesa, owner) {}
};

class TF_EstoqueDIEF_Detalhes : public TF_LinhaDIEF_Detalhes {
    Q_OBJECT
public:
    explicit TF_EstoqueDIEF_Detalhes(QWidget* owner = nullptr) : TF_LinhaDIEF_Detalhes(TTipoDIEF::Estoque, owner) {}
};

std::unique_ptr<TF_LinhaDIEF_Detalhes> CriaEditorDIEF(TTipoDIEF tipo, QWidget* owner);
