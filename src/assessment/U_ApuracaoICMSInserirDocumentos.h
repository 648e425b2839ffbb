#pragma once

#include "frame/C_DetailGrid5.h"

class QLabel;

namespace kardo::db {
class Query;
class UpdateSql;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class DBDateEdit;
class DBEdit;
class DBRadioGroup;
class SpeedButton;
}
class TF_ApuracaoICMSInserirCadHistorico;

// The record editor of one document of an ICMS entry, with its material items: the current row
// of the entry editor's Q_Documentos. An item is written as soon as it is added or its code or
// value is accepted. It lives for one action.
class TF_ApuracaoICMSInserirDocumentos : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoICMSInserirDocumentos(TF_ApuracaoICMSInserirCadHistorico* owner);
    ~TF_ApuracaoICMSInserirDocumentos() override;

    kardo::ui::DBRadioGroup* rgTipo;
    QLabel* lblEmitente;
    kardo::ui::DBEdit* edtEmitente;
    kardo::ui::SpeedButton* B_Emitente;
    QLabel* lblNomeEmitente;
    kardo::ui::DBEdit* edtModelo;
    kardo::ui::SpeedButton* B_Modelo;
    QLabel* lblDescricaoModelo;
    kardo::ui::DBEdit* edtNumeroDocumento;
    kardo::ui::DBEdit* edtSerie;
    kardo::ui::DBEdit* edtSubSerie;
    kardo::ui::DBDateEdit* dtpEmissao;
    kardo::ui::DBEdit* edtChaveAcesso;

    kardo::db::Query* Q_Itens;
    kardo::db::UpdateSql* UPD_Itens;
    kardo::ui::DataSource* DS_Itens;
    kardo::ui::DataGrid* CXG_Itens;
    kardo::ui::SpeedButton* B_Add;
    kardo::ui::SpeedButton* B_Remove;

    // The access key is typed only for an electronic model.
    void HabilitaChaveAcesso(bool eletronico);
    // False, with "Existem itens sem Valor de Ajuste. Por Favor, Verifique!", when an item has no value.
    bool ValidaValoresItens();
    // The checks before the document is stored: number, model, entity, issue date.
    void ValidaDocumento();
    void LeItens();
    // The items' values in cents.
    qint64 SomaItens() const;

    void Novo() override;
    void FormShow() override;
    void B_GravaClick() override;
    void B_SairClick() override;
    virtual void rgTipoClick();
    virtual void B_EmitenteClick();
    virtual void edtEmitenteExit();
    virtual void B_ModeloClick();
    virtual void edtModeloExit();
    virtual void B_AddClick();
    virtual void B_RemoveClick();
    // A code or a value typed into the items grid.
    virtual void Q_ItensChange(int campo);

private:
    void gravaDocumento();
    void gravaItem();
    int idDocumento() const;

    TF_ApuracaoICMSInserirCadHistorico* lancamento_;
    bool mudando_ = false;
    QVariant valorAnterior_;
};

extern TF_ApuracaoICMSInserirDocumentos* F_ApuracaoICMSInserirDocumentos;
