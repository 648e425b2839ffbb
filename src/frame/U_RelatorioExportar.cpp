/*
 * Turns the inherited search window into an export dialog with a path field and a format list. The
 * inherited search button is relabelled to save, and its click handler checks the path and passes
 * the work to a print form created with the window. The creator has to set the query or the report
 * beforehand, depending on which format will be used.
 */
#include "frame/U_RelatorioExportar.h"

#include "frame/C_Print_Form5.h"
#include "platform/ui/application.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kardo;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->hide();
    b_imprime->hide();

    auto* campos = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Caminho"), this);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setMinimumWidth(320);
    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    Label2 = new QLabel(QStringLiteral("Formato"), this);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // These texts are also the keys that B_LocalizaClick compares, so renaming one means changing
    // it there too. Excel must stay first to remain the default that FormShow selects.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    campos->addWidget(Label1, 0, 0);
    campos->addWidget(caminho, 1, 0);
    campos->addWidget(b_arquivo, 1, 1);
    campos->addWidget(Label2, 2, 0);
    campos->addWidget(cxComboFormaExportar, 3, 0);
    bodyLayout()->addLayout(campos);
    bodyLayout()->addStretch(1);

    connect(b_arquivo, &QToolButton::clicked, this, ui::guarded([this](bool) { b_arquivoClick(); }));

    F_Print_Form5 = new TF_Print_Form5(this);
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    // SaveDialog1
    const QString escolhido = ui::SaveDialog({windowTitle(), {}, QStringLiteral("xlsx")});
    // An empty result leaves the path already in the field untouched.
    if (!escolhido.isEmpty()) caminho->setText(escolhido);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    // With no path, the message is shown and focus returns to the field before either exporter is
    // called.
    if (caminho->text().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                       ui::MsgType::Information, ui::Ok);
        caminho->setFocus();
        return;
    }
    // PDF needs ppRelatorio and Excel needs Q_Registro; the other pointer is not touched, so it
    // may stay null.
    if (cxComboFormaExportar->currentText() == QLatin1String("PDF"))
        F_Print_Form5->exportar_pdf(ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    else if (cxComboFormaExportar->currentText() == QLatin1String("Excel"))
        F_Print_Form5->exportar_excel2(Q_Registro, caminho->text());
}
