#pragma once

#include <QLineEdit>
#include <functional>

// The module's numeric edit: the value lives in the text, typed with the decimal comma;
// unfocused it shows the value with thousands separators.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment a);
    int Decimals() const { return decimals_; }
    void setDecimals(int d);
    bool ShowSeparator() const { return showSeparator_; }
    void setShowSeparator(bool on);
    double Value() const;
    void setValue(double v);
    double MinValue = 0;
    double MaxValue = 0;  // both 0: no range
    std::function<void(TNumEdit*)> OnOutOfRange;  // a beep when unset

    // The value as the field shows it unfocused.
    QString displayText() const;

signals:
    void entered();
    void exited();  // not when the value is out of range: the focus stays

protected:
    virtual void beep();
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void colaConferido();
    QString fixedText(double v) const;
    bool wholeSelected() const;
    bool fits(const QString& text) const;
    void insertText(const QString& s);

    Qt::Alignment alignment_ = Qt::AlignRight;
    int decimals_ = 2;
    bool showSeparator_ = true;
    bool selectOnClick_ = false;
    bool refocusing_ = false;
};
