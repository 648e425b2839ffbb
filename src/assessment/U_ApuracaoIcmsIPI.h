#pragma once

#include "frame/C_EntryGrid5.h"

#include <QDate>

namespace kardo::db {
class Query;
}
namespace kardo::ui {
class DataGrid;
class DataSource;
class DBLookupComboBox;
}
class QLabel;
class TF_ApuracaoIcmsIPIDetalhe;

// The main window of the module: one entry per tax number among the companies the user may see
// and, below, the assessments of the chosen company, newest first. New, change and delete go
// through the assessment window, created once and kept. The dataset events of the list's
// MainTable hold the rules of the assessment row: its defaults, the proposed period, the checks
// of every save and the delete cascade.
class TF_ApuracaoIcmsIPI : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPI(QWidget* owner = nullptr);
    ~TF_ApuracaoIcmsIPI() override;

    kardo::db::Query* QryEmpresa;
    kardo::ui::DataSource* DsEmpresa;
    QLabel* lblEmpresa;
    kardo::ui::DBLookupComboBox* cmbEmpresa;
    kardo::ui::DataGrid* cxGrid1;

    // -- Handlers
    void FormShow() override;
    void B_NovoClick() override;
    void B_LocalizaClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void MainTableAfterPost(kardo::db::Query& DataSet) override;
    virtual void QryEmpresaAfterScroll(kardo::db::Query& DataSet);
    virtual void MainTableBeforeOpen(kardo::db::Query& DataSet);
    virtual void MainTableNewRecord(kardo::db::Query& DataSet);
    virtual void MainTableAfterInsert(kardo::db::Query& DataSet);
    virtual void MainTableBeforePost(kardo::db::Query& DataSet);
    virtual void MainTableBeforeDelete(kardo::db::Query& DataSet);

    // The period a new assessment of the company is proposed for.
    QDate BuscaPeriodoCadastrar(int vCodigoEmpresa);
    // True when no assessment of the company overlaps the calendar month of vData.
    bool VerificaSeDataDisponivel(int vCodigoEmpresa, const QDate& vData);
    // The EFD layout code in force at a period start ("002" to "017"); empty before the first.
    static QString VersaoEFDPeriodo(const QDate& inicio);
    // Brings VERSAO_EFD of the row being edited in line with its start date.
    void AtualizaVersaoEFD();
    // The refusal of a history code for the returns adjustments (empty when the code is a debit
    // code that is no reversal, whose description then comes back in descricao).
    static QString RecusaHistoricoDevolucao(const QString& codigo, QString& descricao);

private:
    void cmbEmpresaChange(int index);
};

extern TF_ApuracaoIcmsIPI* F_ApuracaoIcmsIPI;
