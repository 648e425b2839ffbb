#pragma once

#include <QFrame>
#include <QIcon>
#include <QSize>
#include <QPalette>
#include <QToolButton>

class QHBoxLayout;
class QVBoxLayout;

namespace kardo::ui {

// A flat toolbar button: the glyph above a bold navy caption, with a hint. A caption with "&"
// keeps it (Qt shows the mnemonic).
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);
    SpeedButton(const QString& name, const QString& caption, const QString& hint, QWidget* parent);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QString hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }
    void setGlyph(const QIcon& glyph);
};

// The white top panel of the base windows (`Panel_ToolBar`, 37 pixels, aligned to the top):
// a 5-pixel spacer `Panel_TopToolBar`, the toolbar `ToolBar1` and the bottom line `Bevel_Panel`.
// Buttons are added left to right in the order the window lists them.
class ToolBarPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int PanelHeight = 37;
    static constexpr int DefaultButtonHeight = 26;
    static constexpr int DefaultButtonWidth = 70;

    explicit ToolBarPanel(QWidget* parent);

    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;

    // Size of the buttons added from now on (26 x 70 unless a window sets its own); a button
    // whose caption needs more is as wide as its caption.
    void setButtonSize(const QSize& size) { buttonSize_ = size; }
    QSize buttonSize() const { return buttonSize_; }

    SpeedButton* addButton(const QString& name, const QString& caption, const QString& hint,
                           const QIcon& glyph = {});
    // A toolbar separator: a small empty gap.
    QWidget* addSeparator(const QString& name);
    // A divider: a thin vertical line between groups of buttons.
    QWidget* addDivider(const QString& name);
    // Any other widget placed on the toolbar (a label, a combo box).
    void addWidget(QWidget* widget);

    // Lays a window out as the base windows do: this panel on top, then the body, which it returns.
    static QVBoxLayout* layOutWindow(QWidget* window, ToolBarPanel*& panel);

private:
    QHBoxLayout* buttons_;
    QSize buttonSize_{DefaultButtonWidth, DefaultButtonHeight};
};

// Gives a control a text colour for its enabled look only: disabled, it keeps the style's grey.
void setEnabledTextColour(QWidget* control, QPalette::ColorRole role, const QColor& colour);

}  // namespace kardo::ui
