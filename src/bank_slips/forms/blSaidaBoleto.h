#pragma once

// The output operations of a title: preview, printing, the PDF file in the temporary folder and
// the pictures of the slip. Each builds the form that suits the bank, fills it and lays it out.

#include "bank_slips/blCobranca.h"
#include "bank_slips/forms/blFormulario.h"

#include <QDateTime>
#include <QDialog>

class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace kardo::bank_slips {

// Shows the filled form; returns when the user closes the window.
void Visualizar(TblTitulo& ATitulo);
// Prints on the chosen printer, or on the user's default printer without a dialog; raises when
// there is none.
void Imprimir(TblTitulo& ATitulo, QPrinter* AImpressora = nullptr);

// Writes the slip as a PDF file in the temporary folder and returns its path; then prints it
// when Operacao starts with "I", previews it when "V". MensagemInstrucao receives the instruction
// lines of the payer's receipt. OrigemGeracao is kept for callers: printing always goes to the
// chosen or default printer. Raises, leaving no file behind, when the file was not written.
QString GerarPDF(TblTitulo& ATitulo, const QString& Operacao, const QString& OrigemGeracao,
                 QStringList& MensagemInstrucao, QPrinter* AImpressora = nullptr);

// "Tit" + own number + document number (only letters, digits, "_" and "-" of them, at most the
// first 20 and 40 of those) + the stamp ddmmyyyyhhnnss + "_" + the unique suffix + ".pdf".
QString NomeArquivoPDF(const TblTitulo& ATitulo, const QDateTime& AMomento, const QString& ASufixo);
// Writes the form's pages as an A4 PDF into the device; raises when it was not written.
void GravarRelatorioPDF(const TblFormulario& AFormulario, QIODevice& ADestino);

// Page 1 of the filled TBoleto at 96 dpi in black and white (about 794 x 1123).
QImage ImagemBoleto(TblTitulo& ATitulo);
// The compensation slip cut from the page it is laid out on, stretched to the page's width.
QImage ImagemFichaCompensacao(TblTitulo& ATitulo);

// The preview window of a filled form: the pages fitted to the window, printing through the
// print dialog and saving as PDF.
class TblVisualizacaoBoleto : public QDialog {
    Q_OBJECT
public:
    explicit TblVisualizacaoBoleto(TblFormulario AFormulario, QWidget* parent = nullptr);
    ~TblVisualizacaoBoleto() override;

    const TblFormulario& Formulario() const { return formulario_; }

    QPrintPreviewWidget* Visualizador;
    QPushButton* B_Imprimir;
    QPushButton* B_SalvarPDF;
    QPushButton* B_Fechar;

    void B_ImprimirClick();
    void B_SalvarPDFClick();

private:
    TblFormulario formulario_;
    std::unique_ptr<QPrinter> impressora_;
};

}  // namespace kardo::bank_slips
