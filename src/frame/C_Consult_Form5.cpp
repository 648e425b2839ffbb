#include "frame/C_Consult_Form5.h"

#include "platform/ui/application.h"
#include "platform/ui/toolbar.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace ui = kardo::ui;

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setHint(QStringLiteral("Fechar a janela"));
    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = Panel_ToolBar->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                          QStringLiteral("Localiza um registro"));
    b_detalhe = Panel_ToolBar->addButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                         QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = Panel_ToolBar->addButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = Panel_ToolBar->addButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                         QStringLiteral("Exibir o gráfico da consulta"));
    b_grafico->hide();
    printer_ = std::make_unique<QPrinter>();
    PrintDialog1 = new QPrintDialog(printer_.get(), this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));

    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this](bool) { B_LocalizaClick(); }));
}

TF_Consult_Form5::~TF_Consult_Form5()
{
    delete PrintDialog1;
}

void TF_Consult_Form5::B_LocalizaClick()
{
    // A data-aware control writes its pending text into the row as it loses the focus.
    if (QWidget* w = focusWidget()) w->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(ui::DataGrid* grid, int column)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restaura {
        ~Restaura() { QGuiApplication::restoreOverrideCursor(); }
    } restaura;
    kardo::OrdenaPorCliqueTitulo(kardo::DataSetDoGrid(grid), kardo::CampoDaColuna(grid, column), true);
}
