#include "platform/ui/dbcontrols/db_controls.h"

#include "platform/core/format.h"
#include "platform/ui/application.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kardo::ui {

namespace {

bool sameValue(const QVariant& a, const QVariant& b) { return formatValue(a) == formatValue(b); }

int indexOfValue(const QComboBox& combo, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return -1;
    for (int i = 0; i < combo.count(); ++i)
        if (sameValue(combo.itemData(i), v)) return i;
    return -1;
}

void fillItems(QComboBox& combo, const QStringList& texts, const QVariantList& values)
{
    combo.clear();
    for (int i = 0; i < texts.size(); ++i) combo.addItem(texts[i], i < values.size() ? values[i] : QVariant(texts[i]));
}

}  // namespace

// --- DBEdit

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DataBound(this)
{
    connect(this, &QLineEdit::textEdited, this, guarded([this](const QString& text) { writeText(text); }));
    // Leaving shows what the row holds, in its own format.
    connect(this, &QLineEdit::editingFinished, this, [this] { refresh(); });
}

void DBEdit::showValue()
{
    const auto f = field();
    const QString text = f ? f->asString() : QString();
    if (text != this->text()) setText(text);
}

// --- DBMemo

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), DataBound(this)
{
    connect(this, &QPlainTextEdit::textChanged, this, guarded([this]() {
                if (!refreshing()) writeText(toPlainText());
            }));
}

void DBMemo::showValue()
{
    const auto f = field();
    const QString text = f ? f->asString() : QString();
    if (text != toPlainText()) setPlainText(text);
}

// --- DBDateEdit

DBDateEdit::DBDateEdit(QWidget* parent) : QDateEdit(parent), DataBound(this)
{
    setDisplayFormat(formatSettings().shortDateFormat);
    setCalendarPopup(true);
    // The minimum stands for the empty date.
    setSpecialValueText(QStringLiteral(" "));
    setDate(minimumDate());
    connect(this, &QDateEdit::dateChanged, this, guarded([this](QDate) {
                if (refreshing()) return;
                const auto f = field();
                const QDate d = value();
                if (f && f->dataType() == db::FieldType::DateTime && d.isValid()) write(QDateTime(d, QTime(0, 0)));
                else write(d.isValid() ? QVariant(d) : QVariant());
            }));
}

void DBDateEdit::showValue()
{
    const auto f = field();
    setValue(f && !f->isNull() ? f->asDate() : QDate());
}

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !isReadOnly()
        && lineEdit()->selectedText() == lineEdit()->text()) {
        setValue(QDate());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

// --- DBComboBox

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), DataBound(this)
{
    connect(this, &QComboBox::activated, this, guarded([this](int index) { write(itemData(index)); }));
}

void DBComboBox::setItems(const QStringList& texts, const QVariantList& values)
{
    fillItems(*this, texts, values);
    refresh();
}

void DBComboBox::showValue() { setCurrentIndex(indexOfValue(*this, fieldValue())); }

// --- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), DataBound(this)
{
    connect(this, &QComboBox::activated, this, guarded([this](int index) { write(itemData(index)); }));
}

void DBLookupComboBox::setListSource(DataSource* source)
{
    for (const auto& link : listLinks_) disconnect(link);
    listLinks_.clear();
    listSource_ = source;
    if (source) {
        const auto changed = [this] { reloadList(); };
        listLinks_ << connect(source, &DataSource::activeChanged, this, changed)
                   << connect(source, &DataSource::dataChanged, this, changed)
                   << connect(source, &DataSource::dataSetReplaced, this, changed);
    }
    reloadList();
}

void DBLookupComboBox::setKeyField(const QString& name)
{
    keyField_ = name;
    reloadList();
}

void DBLookupComboBox::setListField(const QString& name)
{
    listField_ = name;
    reloadList();
}

void DBLookupComboBox::reloadList()
{
    clear();
    db::Query* list = listSource_ ? listSource_->dataSet() : nullptr;
    if (list && list->active()) {
        const QStringList names = list->fieldNames();
        auto column = [&](const QString& name) {
            for (int i = 0; i < names.size(); ++i)
                if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
            return -1;
        };
        const int key = column(keyField_);
        const int shown = column(listField_.isEmpty() ? keyField_ : listField_);
        if (key >= 0 && shown >= 0)
            for (int row = 0; row < list->recordCount(); ++row)
                addItem(formatValue(list->valueAt(row, shown)), list->valueAt(row, key));
    }
    refresh();
}

void DBLookupComboBox::showValue() { setCurrentIndex(indexOfValue(*this, fieldValue())); }

// --- DBRadioGroup

DBRadioGroup::DBRadioGroup(QWidget* parent) : QGroupBox(parent), DataBound(this), group_(new QButtonGroup(this))
{
    setProperty("kardoRadioGroup", true);
    new QVBoxLayout(this);
    connect(group_, &QButtonGroup::idClicked, this, guarded([this](int id) { write(values_.value(id)); }));
}

void DBRadioGroup::setItems(const QStringList& texts, const QVariantList& values)
{
    for (QAbstractButton* b : group_->buttons()) delete b;
    values_.clear();
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts[i], this);
        layout()->addWidget(b);
        group_->addButton(b, i);
        values_ << (i < values.size() ? values[i] : QVariant(texts[i]));
    }
    refresh();
}

QList<QAbstractButton*> DBRadioGroup::buttons() const { return group_->buttons(); }

void DBRadioGroup::showValue()
{
    const QVariant v = fieldValue();
    int chosen = -1;
    if (v.isValid() && !v.isNull())
        for (int i = 0; i < values_.size() && chosen < 0; ++i)
            if (sameValue(values_[i], v)) chosen = i;
    // An exclusive group cannot show "none"; it is switched off while clearing.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(group_->id(b) == chosen);
    group_->setExclusive(true);
}

// --- DBCheckBox

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), DataBound(this)
{
    connect(this, &QCheckBox::clicked, this, guarded([this](bool on) { write(on ? checked_ : unchecked_); }));
}

void DBCheckBox::setValueChecked(const QVariant& v)
{
    checked_ = v;
    refresh();
}

void DBCheckBox::setValueUnchecked(const QVariant& v)
{
    unchecked_ = v;
    refresh();
}

void DBCheckBox::showValue()
{
    const QVariant v = fieldValue();
    setChecked(v.isValid() && !v.isNull() && sameValue(v, checked_));
}

// --- DBSpinEdit

DBSpinEdit::DBSpinEdit(QWidget* parent) : QSpinBox(parent), DataBound(this)
{
    setRange(-999999999, 999999999);
    connect(this, &QSpinBox::valueChanged, this, guarded([this](int v) {
                if (!refreshing()) write(v);
            }));
}

void DBSpinEdit::showValue()
{
    const auto f = field();
    setValue(f && !f->isNull() ? int(f->asInteger()) : 0);
}

}  // namespace kardo::ui
