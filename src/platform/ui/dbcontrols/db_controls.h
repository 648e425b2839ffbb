#pragma once

#include "platform/ui/dbcontrols/field_link.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

class QButtonGroup;

namespace kardo::ui {

// Each control shows its field on the data source's current row and writes what the user
// changes into it, putting the dataset into editing first; when the dataset cannot edit, the
// change is refused and the control shows the field again.

// Leaving it with text that is no value of the field's type (a number with letters, a date that
// does not exist) is refused with a message: the field gets back the value it had when the
// user entered it. Switching to another window leaves the text as typed.
// A text field. Leaving it with a text that the field cannot take refuses it at once, with the
// system's message: the row keeps its value, the text stays and the focus comes back.
class DBEdit : public QLineEdit, public DataBound {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    // A tax number (CPF, CNPJ) may be typed with its punctuation: a numeric column takes its digits.
    void setTaxNumber(bool on);
    // False while the text shown is one the field cannot take (leaving refuses it).
    bool textFits() const;

protected:
    void showValue() override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void leave();
    QString typedText() const;
    bool losingFocus_ = false;
    bool taxNumber_ = false;
};

class DBMemo : public QPlainTextEdit, public DataBound {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

protected:
    void showValue() override;
};

// A date that may be empty (Null), in the module's short date format. The date is typed as a
// whole, as text ("15/12/2026"), over the empty field, over a selection or character by
// character over the date shown; leaving the field with a date that does not exist is refused
// with a message and the field shows its date again. The calendar is Portuguese and opens at
// today's month when the field is empty.
class DBDateEdit : public QDateEdit, public DataBound {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    bool isEmpty() const { return date() == minimumDate(); }
    QDate value() const { return isEmpty() ? QDate() : date(); }
    void setValue(const QDate& d) { setDate(d.isValid() ? d : minimumDate()); }

    QValidator::State validate(QString& input, int& pos) const override;

protected:
    void showValue() override;
    // Delete or backspace over the whole text empties the date.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fixup(QString& input) const override;
    QDateTime dateTimeFromText(const QString& text) const override;

private:
    void type(QChar c);
    // A typed text that is no date: the message, and the focus stays. The field's text when
    // none is given.
    bool refuseInvalidText(const QString& typed = QString());
};

// Fixed items, each with the value stored for it (its text when no values are given).
class DBComboBox : public QComboBox, public DataBound {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    void setItems(const QStringList& texts, const QVariantList& values = {});

protected:
    void showValue() override;
};

// The rows of a list data source: the key field is stored, the list field shown. Without a
// field of its own it is a selector that keeps the chosen item through reloads of the list.
class DBLookupComboBox : public QComboBox, public DataBound {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    void setListSource(DataSource* source);
    void setKeyField(const QString& name);
    void setListField(const QString& name);

protected:
    void showValue() override;

private:
    bool bound() const;
    void reloadList();
    QPointer<DataSource> listSource_;
    QString keyField_, listField_;
    QList<QMetaObject::Connection> listLinks_;
    QVariant chosen_;  // unbound: the key of the item chosen
    bool reloading_ = false;
};

// A group of radio buttons, one per value.
class DBRadioGroup : public QGroupBox, public DataBound {
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);
    void setItems(const QStringList& texts, const QVariantList& values = {});
    QList<QAbstractButton*> buttons() const;

protected:
    void showValue() override;

private:
    QButtonGroup* group_;
    QVariantList values_;
};

class DBCheckBox : public QCheckBox, public DataBound {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    void setValueChecked(const QVariant& v);
    void setValueUnchecked(const QVariant& v);

protected:
    void showValue() override;

private:
    QVariant checked_{1}, unchecked_{0};
};

class DBSpinEdit : public QSpinBox, public DataBound {
    Q_OBJECT
public:
    explicit DBSpinEdit(QWidget* parent = nullptr);

protected:
    void showValue() override;
};

}  // namespace kardo::ui
