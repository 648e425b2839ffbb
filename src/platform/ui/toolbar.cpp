#include "platform/ui/toolbar.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace kardo::ui {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setEnabledTextColour(this, QPalette::ButtonText, QColor(0, 0, 128));
    setEnabledTextColour(this, QPalette::WindowText, QColor(0, 0, 128));
}

void setEnabledTextColour(QWidget* control, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = control->palette();
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    control->setPalette(p);
}

SpeedButton::SpeedButton(const QString& name, const QString& caption, const QString& hint, QWidget* parent)
    : SpeedButton(parent)
{
    setObjectName(name);
    setText(caption);
    setToolTip(hint);
}

void SpeedButton::setGlyph(const QIcon& glyph)
{
    setIcon(glyph);
    setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
}

ToolBarPanel::ToolBarPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFixedHeight(PanelHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel_TopToolBar = new QFrame(this);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    column->addWidget(Panel_TopToolBar);

    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    buttons_ = new QHBoxLayout(ToolBar1);
    buttons_->setContentsMargins(2, 0, 2, 0);
    buttons_->setSpacing(0);
    buttons_->addStretch(1);
    column->addWidget(ToolBar1, 1);

    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(2);
    column->addWidget(Bevel_Panel);
}

void ToolBarPanel::addWidget(QWidget* widget)
{
    widget->setParent(ToolBar1);
    // Before the closing stretch, so the buttons stay on the left.
    buttons_->insertWidget(buttons_->count() - 1, widget);
}

SpeedButton* ToolBarPanel::addButton(const QString& name, const QString& caption, const QString& hint,
                                     const QIcon& glyph)
{
    auto* b = new SpeedButton(name, caption, hint, ToolBar1);
    // The set size, or wider when the caption needs it: a caption is always shown whole.
    b->setFixedHeight(buttonSize_.height());
    b->setMinimumWidth(buttonSize_.width());
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!glyph.isNull())
        b->setGlyph(glyph);
    addWidget(b);
    return b;
}

QWidget* ToolBarPanel::addSeparator(const QString& name)
{
    auto* gap = new QWidget(ToolBar1);
    gap->setObjectName(name);
    gap->setFixedSize(8, buttonSize_.height());
    addWidget(gap);
    return gap;
}

QWidget* ToolBarPanel::addDivider(const QString& name)
{
    auto* line = new QFrame(ToolBar1);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(8, buttonSize_.height());
    addWidget(line);
    return line;
}

QVBoxLayout* ToolBarPanel::layOutWindow(QWidget* window, ToolBarPanel*& panel)
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel = new ToolBarPanel(window);
    layout->addWidget(panel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(body, 1);
    return body;
}

}  // namespace kardo::ui
