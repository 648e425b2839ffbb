#pragma once

#include "frame/C_EntryGrid5.h"

#include <QString>

namespace kardo::db {
class Query;
}
namespace kardo::ui {
class DataGrid;
}
class TF_ApuracaoICMSInserirCadHistorico;

// The history codes one total of the assessment admits, read from the words of its caption.
struct TTotalApuracao {
    QString TIPO;  // 'D' debit, 'C' credit, 'E' deduction
    int ESTORNO = 0;
    int EXTRA_APURACAO = 0;  // ICMS only
};
TTotalApuracao TotalApuracao(const QString& Detalhe);

// The caption of the ICMS total of the amounts paid or to be paid outside the assessment.
inline constexpr auto DetalheExtraApuracao = "Valores recolhidos ou a recolher extra-apuração";

// The adjustment entries that make up one total of an assessment (or of a partial assessment):
// history code, observation, value and, but for IPI, the adjustment code. New, change and
// delete go through the entry editor, created with the list, and only while the assessment is
// open. The id is the assessment's for ICMS and IPI, the ID_APURACAO_ICMS_ST of one ST row for
// ST and the ID_APURACAO_DIFAL of one DIFAL or FCP row for DIFAL and FCP.
class TF_ApuracaoICMSCadHistorico : public TF_EntryGrid5 {
    Q_OBJECT
public:
    TF_ApuracaoICMSCadHistorico(QWidget* AOwner, const QString& Tipo, const QString& Detalhe, int CodigoEmpresa,
                                int IdApuracao, int Parcial);
    ~TF_ApuracaoICMSCadHistorico() override;

    kardo::ui::DataGrid* dbgrid_Pricipal;

    QString vDetalhe;
    int vCodigoEmpresa = 0;
    int vIdApuracao = 0;
    QString vTipo;  // the kind, upper case
    int vParcial = 0;  // 1 when the partial-assessment window opened the list

    // True unless the assessment row of that id and company is closed (closing user or date
    // set); an id that names no row counts as open.
    bool ApuracaoAberta(int IdApuracao, int CodigoEmpresa);
    // The assessment the list's entries belong to: the id itself for ICMS and IPI, the
    // assessment of the ST or DIFAL row otherwise; 0 when that row is not one of the company's.
    int IdApuracaoIcms();
    // The display format of "Valor", in the grid and in the entry editor's value edit.
    void FormatoValor(const QString& formato);

    // -- Handlers
    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void Ativa_Desativa_Botoes() override;
    void MainTableAfterOpen(kardo::db::Query& DataSet) override;
    virtual void MainTableNewRecord(kardo::db::Query& DataSet);
    virtual void MainTableBeforePost(kardo::db::Query& DataSet);
    virtual void MainTableBeforeDelete(kardo::db::Query& DataSet);
    // ICMS: a main assessment's copy of a partial's entry can be neither changed nor deleted here.
    virtual void AjustaAcoesParcial();

    // The current entry is the main assessment's copy of a partial assessment's entry.
    bool CopiaDeParcial();
    bool Automatico();

private:
    enum class Especie { ICMS, IPI, ST, DIFAL };
    void montaConsulta();
    // Refuses the action unless the assessment of the entries is found and open.
    void VerificaApuracao();

    Especie especie_ = Especie::ICMS;
    TF_ApuracaoICMSInserirCadHistorico* editor_ = nullptr;
    QMetaObject::Connection acompanhaLinha_;
};

extern TF_ApuracaoICMSCadHistorico* F_ApuracaoICMSCadHistorico;
