/*
 * Runs the common part of a print window: it builds the toolbar, centres the window at its first
 * show, sends button clicks to overridable handlers and offers preview and export helpers. A click
 * on preview or print passes through ui::guarded into ExecutaGuardado, which calls the virtual
 * handler under the BotaoClicado flag, so the two buttons exclude each other as well as
 * themselves. The handler can then call Preview or one of the exports with a query or report that
 * it supplies. The workbook export goes through TabelaDaConsulta, which turns the query into typed
 * rows before the file is written.
 */
#include "frame/C_Print_Form5.h"

#include "frame/C_Global_Form5.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_Preview.h"
#include "frame/U_RelatorioExportar.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/i18n/lang_component.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/toolbar.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

using namespace kardo;

TF_Print_Form5::TF_Print_Form5(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      printer_(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_ToolBar = new ui::ToolBarPanel(this);
    layout->addWidget(Panel_ToolBar);
    layout->addStretch(1);

    B_Visualiza = Panel_ToolBar->addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                           QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório"));
    B_Exportar = Panel_ToolBar->addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                          QStringLiteral("Exportar"));
    // No click handler is connected here for B_Exportar or B_Envia, so a derived window that shows
    // one of them must also connect it.
    B_Exportar->hide();
    B_Envia = Panel_ToolBar->addButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                                       QStringLiteral("Enviar E-mail"));
    B_Envia->hide();
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a janela"));
    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"));

    // printDialog_ holds a pointer to the printer and is declared after printer_ in the class, so
    // it is destroyed first and does not outlive the printer.
    printDialog_ = std::make_unique<QPrintDialog>(printer_.get());
    PrintDialog1 = printDialog_.get();
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));

    siLang_F_Print_Form5 = new i18n::LangComponent("C_Print_Form5", this);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    if (DataModule_Library) siLang_F_Print_Form5->setDispatcher(&DataModule_Library->siLangDispatcher_Main);

    // The guards: the buttons run the window's handlers only through them.
    connect(B_Visualiza, &QToolButton::clicked, this, ui::guarded([this](bool) { ExecutaEventoVisualizaFilho(B_Visualiza); }));
    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded([this](bool) { ExecutaEventoImprimeFilho(B_Imprime); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this](bool) { B_SairClick(); }));
    new KeyPreview(this, [this](QKeyEvent* e) { return FormKeyPress(e->key()); });
    BotaoClicado = false;
}

TF_Print_Form5::~TF_Print_Form5() = default;

// The body goes in at index 1, below the toolbar at index 0 and above the stretch; a second call
// would place its body above the first.
QWidget* TF_Print_Form5::CriaCorpo(const QMargins& margens, bool rolavel)
{
    auto* corpo = new QWidget(this);
    (new QVBoxLayout(corpo))->setContentsMargins(margens);
    auto* janela = static_cast<QVBoxLayout*>(layout());
    if (rolavel) {
        auto* rolagem = new QScrollArea(this);
        rolagem->setFrameShape(QFrame::NoFrame);
        // Without this the body would keep its own preferred size instead of following the width
        // of the scroll area.
        rolagem->setWidgetResizable(true);
        rolagem->setWidget(corpo);
        janela->insertWidget(1, rolagem, 1);
    } else {
        janela->insertWidget(1, corpo, 1);
    }
    // The last item is the constructor's stretch, as long as nothing was added below it; with its
    // factor at 0 the body's factor of 1 takes the spare height.
    janela->setStretch(janela->count() - 1, 0);
    return corpo;
}

void TF_Print_Form5::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; they must not run FormShow again.
    if (e->spontaneous()) return;
    if (!centrado_) {
        centrado_ = true;
        CentraNaTela(this);
    }
    ui::guard([this] { FormShow(); });
}

void TF_Print_Form5::FormShow() {}
void TF_Print_Form5::B_VisualizaClick() {}
void TF_Print_Form5::B_ImprimeClick() {}
void TF_Print_Form5::B_SairClick() { close(); }

bool TF_Print_Form5::FormKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    return RegraEnter(this, true);
}

// Calling through a pointer to a virtual member still dispatches on the object's real class, so
// the derived window's override runs.
void TF_Print_Form5::ExecutaEventoVisualizaFilho(QObject*) { ExecutaGuardado(&TF_Print_Form5::B_VisualizaClick); }
void TF_Print_Form5::ExecutaEventoImprimeFilho(QObject*) { ExecutaGuardado(&TF_Print_Form5::B_ImprimeClick); }

void TF_Print_Form5::ExecutaGuardado(void (TF_Print_Form5::*handler)())
{
    // A data-aware control writes its pending text into its record when it loses the focus.
    if (QWidget* foco = focusWidget()) foco->clearFocus();
    // The handlers let pending events through: a second click arrives while the first runs.
    if (BotaoClicado) abortSilently();
    // The flag is set after the check and limpa is created after the flag, so a refused second
    // click cannot clear the flag of the first; the destructor clears it also when the handler
    // throws.
    BotaoClicado = true;
    struct Limpa {
        bool& flag;
        ~Limpa() { flag = false; }
    } limpa{BotaoClicado};
    (this->*handler)();
}

void TF_Print_Form5::Preview(QObject*, report::Report* report)
{
    auto F_Preview = std::make_unique<TF_Preview>();
    F_Preview->Execute(report);
}

void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas)
{
    // The window receives plain pointers, so the query and the report must stay alive until
    // showModal returns.
    auto F_RelatorioExportar = std::make_unique<TF_RelatorioExportar>();
    F_RelatorioExportar->Q_Registro = Q_Registro;
    F_RelatorioExportar->ppRelatorio = ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    ui::showModal(F_RelatorioExportar.get());
}

namespace kardo {

grid_export::ExportTable TabelaDaConsulta(db::Query& query)
{
    grid_export::ExportTable tabela;
    const int campos = query.fieldCount();
    for (int i = 0; i < campos; ++i) tabela.columns.push_back({query.field(i).fieldName(), {}, 0});
    // first() rewinds, so the export does not depend on the row the caller stood on; afterwards
    // the query is left at its end.
    for (query.first(); !query.eof(); query.next()) {
        std::vector<QVariant> linha;
        linha.reserve(std::size_t(campos));
        for (int i = 0; i < campos; ++i) {
            const db::Field f = query.field(i);
            if (f.isNull()) {
                // A null still takes a cell, or the values after it would move one column to the
                // left.
                linha.emplace_back();
                continue;
            }
            switch (f.dataType()) {
            case db::FieldType::Float: linha.emplace_back(f.asFloat()); break;
            // The server's integers of any size: a count is a bigint here.
            case db::FieldType::Integer:
            case db::FieldType::LargeInt: linha.emplace_back(f.asInteger()); break;
            case db::FieldType::Date: linha.emplace_back(f.asDate()); break;
            case db::FieldType::DateTime: linha.emplace_back(f.asDateTime()); break;
            default: linha.emplace_back(f.asString()); break;
            }
        }
        tabela.rows.push_back(std::move(linha));
    }
    return tabela;
}

}  // namespace kardo

void TF_Print_Form5::exportar_excel2(db::Query* Q_Registro, const QString& caminho)
{
    try {
        // This text does not reach the user: the catch-all below replaces it with the general
        // message.
        if (!Q_Registro) throw Error(QStringLiteral("Sem consulta."));
        grid_export::write_xlsx(caminho, TabelaDaConsulta(*Q_Registro));
        if (ui::MessageDlg(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                           ui::MsgType::Confirmation, ui::Yes | ui::No, QStringLiteral(".:: Processo Concluído ::."))
            == ui::Yes)
            AbrePlanilha(caminho);
    } catch (const Abort&) {
        // Without this branch the catch-all would turn an Abort into the failure message.
        throw;
    } catch (...) {
        ui::MessageDlg(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                      "Office ou OpenOffice."),
                       ui::MsgType::Information, ui::Ok);
    }
}

void TF_Print_Form5::AbrePlanilha(const QString& arquivo)
{
    // A relative path is made absolute first, because a file URL needs the full path.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath())))
        ui::MessageDlg(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                      "Verifique se algum destes softwares estão instalado!"),
                       ui::MsgType::Warning, ui::Ok, QStringLiteral(".:: Advertência ::."));
}

// Any answer but Yes leaves the existing file alone. An exception from exportPdf passes to the
// caller and skips the success message.
void TF_Print_Form5::exportar_pdf(report::Report* ppRelatorio, const QString& caminho)
{
    if (QFileInfo::exists(caminho) &&
        ui::MessageDlg(QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
                       ui::MsgType::Warning, ui::Yes | ui::No) != ui::Yes)
        return;
    ppRelatorio->exportPdf(caminho);
    ui::MessageDlg(QStringLiteral("Relatório exportado com sucesso"), ui::MsgType::Information, ui::Ok);
}
