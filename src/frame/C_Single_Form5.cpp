/*
 * Gives a window two ways out, a button and a menu item on Escape, that meet in one virtual
 * handler, and passes key presses and show events to further virtual handlers. Sair1Click clicks
 * B_Sair, so an override of B_SairClick covers both. The constructor ends with the base's own
 * FormCreate, FormShow runs at each show event, and the destructor runs the base's FormDestroy.
 */
#include "frame/C_Single_Form5.h"

#include "platform/ui/application.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace ui = kardo::ui;

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    // Added to the window as well, so that Escape works while the popup menu is closed.
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu3->popup(mapToGlobal(p)); });

    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this](bool) { B_SairClick(); }));
    connect(Sair1, &QAction::triggered, this, ui::guarded([this](bool) { Sair1Click(); }));

    new kardo::KeyPreview(this, [this](QKeyEvent* k) {
        bool consumido = false;
        // consumido changes only when FormKeyPress returns, so a handler that throws leaves the
        // key unconsumed.
        ui::guard([&] { consumido = FormKeyPress(k); });
        return consumido;
    });

    TF_Single_Form5::FormCreate();
}

TF_Single_Form5::~TF_Single_Form5()
{
    // The derived part is already destroyed here, so only the base's handler can run.
    ui::guard([this] { TF_Single_Form5::FormDestroy(); });
}

void TF_Single_Form5::FormCreate()
{
    QApplication::processEvents();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

bool TF_Single_Form5::FormKeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    return kardo::RegraEnter(this, true);
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

void TF_Single_Form5::showEvent(QShowEvent* e)
{
    TF_Global_Form5::showEvent(e);
    ui::guard([this] { FormShow(); });
}
