#pragma once

#include "book_parameters/U_DetalheLista.h"
#include "book_parameters/U_ListaParametro.h"

class QLabel;
class QLineEdit;
namespace kardo::ui {
class DBDateEdit;
class DBEdit;
class SpeedButton;
}

// The technical notes of the set's company.
kardo::TDefinicaoLista DefinicaoNotaTecnica();

// The editor of one technical note: code (mask "####.###"), name, version, document model and
// the dates in force in the test environment and in production.
class TF_ParametrosNotaTecnica : public TF_DetalheLista {
    Q_OBJECT
public:
    explicit TF_ParametrosNotaTecnica(QWidget* owner = nullptr);

    // The code with its mask; written into the row when it is left and before the save.
    QLineEdit* edtCodigo;
    kardo::ui::DBEdit* edtNome;
    kardo::ui::DBEdit* edtVersao;
    kardo::ui::DBEdit* edtModeloDocumento;
    kardo::ui::SpeedButton* btnModeloDocumento;
    kardo::ui::DBEdit* edtDescricaoModelo;
    kardo::ui::DBDateEdit* edtDataHomologacao;
    kardo::ui::DBDateEdit* edtDataProducao;

    void btnModeloDocumentoClick();
    void edtModeloDocumentoExit();
    void FormShow() override;
    void Grava() override;

private:
    void GravaCodigo();
};
