#pragma once

#include "frame/C_Print_Form5.h"

#include <QDate>
#include <QString>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPrinter;
class TNumEdit;

namespace kardo::db {
class Query;
}
namespace kardo::report {
class Band;
class Report;
}  // namespace kardo::report

namespace kardo::apuracao {

// The book and sheet numbers of the assessment book. Each register starts at folhaInicioRel in
// book livroRel; a book holds numeroPaginas sheets (0: no limit) and a new one starts at sheet
// paginaInicial.
struct NumeracaoLivro {
    int livro = 0;
    int folha = 0;
    int folhaInicioRel = 0;
    int livroRel = 0;
    int numeroPaginas = 0;
    int paginaInicial = 2;
    int folhasNumeradas = 0;  // by the register's current pass

    // The numbers of the register's page (1-based); a page may be numbered more than once.
    void numera(int pagina);
    // Book and sheet as printed: at least three digits.
    static QString formata(int numero);
};

}  // namespace kardo::apuracao

// The assessment book: the ICMS, IPI, ICMS ST and DIFAL registers of one assessment, numbered
// by book and sheet across the registers chosen, previewed or printed.
class TF_Apuracao_icms_ipi : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_Apuracao_icms_ipi(QWidget* parent = nullptr);
    ~TF_Apuracao_icms_ipi() override;

    // Set by the caller: the assessment's period, company and id.
    QDate DataInicial;
    QDate DataFinal;
    int CodigoEmpresa = 0;
    int CodigoApuracao = 0;

    TNumEdit* NumLivro;
    TNumEdit* NumFolha;
    QLineEdit* dtedtImpressao;
    QGroupBox* GroupBox1;
    QCheckBox* chkICMS;
    QCheckBox* chkIPI;
    QCheckBox* chkST;
    QCheckBox* chkDifal;

    kardo::db::Query* Q_Relatorio;
    kardo::db::Query* Q_OutrosDebitosICMS;
    kardo::db::Query* Q_OutrosCreditosICMS;
    kardo::db::Query* Q_EstornosCreditoICMS;
    kardo::db::Query* Q_EstornosDebitosICMS;
    kardo::db::Query* Q_DeducoesICMS;
    kardo::db::Query* Q_OutrosDebitosIPI;
    kardo::db::Query* Q_OutrosCreditosIPI;
    kardo::db::Query* Q_EstornosCreditoIPI;
    kardo::db::Query* Q_EstornosDebitosIPI;
    kardo::db::Query* Q_DeducoesIPI;
    kardo::db::Query* Q_RelatorioIcmsST;
    kardo::db::Query* Q_OutrosDebitosST;
    kardo::db::Query* Q_OutrosCreditosST;
    kardo::db::Query* Q_EstornosCreditoST;
    kardo::db::Query* Q_EstornosDebitosST;
    kardo::db::Query* Q_DeducoesST;
    kardo::db::Query* Q_RelatorioDifal;
    kardo::db::Query* Q_OutrosDebitosDifal;
    kardo::db::Query* Q_OutrosCreditos;
    kardo::db::Query* Q_EstornosCreditoDifal;
    kardo::db::Query* Q_EstornosDebitosDifal;
    kardo::db::Query* Q_DeducoesDifal;
    kardo::db::Query* Q_ResumoCFOP;
    kardo::db::Query* Q_ResumoCFOPSaidas;
    kardo::db::Query* Q_ResumoCFOPIPI;
    kardo::db::Query* Q_ResumoCFOPIPISaida;

    kardo::report::Report* ppReportIcms;
    kardo::report::Report* ppReportIPI;
    kardo::report::Report* ppReportST;
    kardo::report::Report* ppReportDifal;

    // The printer of "&Imprime"; its dialog offers printing into a file.
    QPrinter* printer() const { return printer_.get(); }
    const kardo::apuracao::NumeracaoLivro& numeracao() const { return numeracao_; }

    void FormShow() override;
    void B_VisualizaClick() override;
    void B_ImprimeClick() override;
    void dtedtImpressaoExit();
    // Checks the inputs, opens the registers and shows or prints each one ticked.
    void Imprimir_Relatorio(QObject* Sender);

private:
    void montaTela();
    void montaConsultas();
    void montaRelatorios();
    void CarregaParamentros();
    void imprime(QObject* Sender, kardo::report::Report* relatorio);

    kardo::apuracao::NumeracaoLivro numeracao_;
    int folhaInicioPasse_ = 0;  // where each pass over the register being printed starts
    std::unique_ptr<QPrinter> printer_;
    QString periodo_;
};
