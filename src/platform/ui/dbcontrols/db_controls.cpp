#include "platform/ui/dbcontrols/db_controls.h"

#include "platform/core/format.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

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
    connect(this, &QLineEdit::textEdited, this, guarded([this](const QString&) { writeText(typedText()); }));
    // Enter; leaving the field is the focus-out's.
    connect(this, &QLineEdit::editingFinished, this, guarded([this] {
                if (!losingFocus_) leave();
            }));
}

void DBEdit::setTaxNumber(bool on) { taxNumber_ = on; }

QString DBEdit::typedText() const
{
    const auto f = field();
    if (!taxNumber_ || !f
        || (f->dataType() != db::FieldType::Float && f->dataType() != db::FieldType::Integer
            && f->dataType() != db::FieldType::LargeInt))
        return text();
    static const QRegularExpression pontuacao(QStringLiteral("[./\\-\\s]"));
    return QString(text()).remove(pontuacao);
}

bool DBEdit::textFits() const
{
    const auto f = field();
    return !f || !canModify() || valueFromText(typedText(), f->dataType(), f->decimals()).has_value();
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    losingFocus_ = true;
    QLineEdit::focusOutEvent(event);
    losingFocus_ = false;
    // Switching to another window or a popup is no leaving of the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        guard([this] { leave(); });
}

// Leaving shows what the row holds, in its own format, or refuses what cannot be stored: the
// row keeps its value, the message comes at once and the focus comes back to the text typed.
void DBEdit::leave()
{
    if (!textFits()) {
        const auto f = field();
        const QString refusal = refusalOfText(typedText(), f->dataType(), f->decimals());
        const QVariant antes = shownValue();
        if (!sameValue(antes, f->value())) write(antes);
        setFocus(Qt::OtherFocusReason);
        MessageDlg(refusal, MsgType::Warning, Ok);
        setFocus(Qt::OtherFocusReason);
        return;
    }
    refresh();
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

namespace {

QString dateFormat() { return formatSettings().shortDateFormat; }
QDate typedDate(const QString& text) { return QDate::fromString(text.trimmed(), dateFormat()); }

// Digits and separators, no longer than a whole date: what may still become one.
bool partOfADate(const QString& text)
{
    if (text.size() > dateFormat().size()) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u'/'; });
}

}  // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : QDateEdit(parent), DataBound(this)
{
    setDisplayFormat(formatSettings().shortDateFormat);
    setCalendarPopup(true);
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The calendar is made when it first opens, on a click on the arrow.
    installEventFilter(this);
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

QValidator::State DBDateEdit::validate(QString& input, int&) const
{
    if (input.trimmed().isEmpty() || typedDate(input).isValid()) return QValidator::Acceptable;
    return partOfADate(input) ? QValidator::Intermediate : QValidator::Invalid;
}

// A date that does not exist is not moved to a neighbouring one: leaving refuses it.
void DBDateEdit::fixup(QString&) const {}

QDateTime DBDateEdit::dateTimeFromText(const QString& text) const
{
    const QDate d = typedDate(text);
    return QDateTime(d.isValid() ? d : minimumDate(), QTime(0, 0));
}

// One typed character: over the whole text when it is selected (or the field is empty), over
// the selection, or over the character at the caret; the separators come by themselves.
void DBDateEdit::type(QChar c)
{
    QLineEdit* edit = lineEdit();
    QString t = edit->text();
    int pos = edit->cursorPosition();
    if (t.trimmed().isEmpty() || edit->selectedText().size() == t.size()) {
        t.clear();
        pos = 0;
    } else if (edit->hasSelectedText()) {
        pos = edit->selectionStart();
        t.remove(pos, edit->selectedText().size());
    }
    if (c == u'/' && pos > 0 && t.at(pos - 1) == u'/') return;  // the separator came by itself
    if (pos < t.size() && t.at(pos) == u'/' && c != u'/') ++pos;
    if (pos < t.size()) t[pos] = c;
    else t += c;
    ++pos;
    const qsizetype separator = dateFormat().indexOf(u'/', pos);
    if (pos == t.size() && separator == pos) {
        t += u'/';
        ++pos;
    }
    if (!partOfADate(t)) return;
    edit->setText(t);
    edit->setCursorPosition(pos);
}

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool typing = typed.size() == 1 && (typed.at(0).isDigit() || typed.at(0) == u'/')
                        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typing && !isReadOnly()) {
        type(typed.at(0));
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        lineEdit()->selectAll();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !isReadOnly()
        && lineEdit()->selectedText() == lineEdit()->text()) {
        setValue(QDate());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DBDateEdit::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // Typing replaces the whole date.
    lineEdit()->selectAll();
}

void DBDateEdit::focusOutEvent(QFocusEvent* event)
{
    const QString text = lineEdit()->text();
    const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    QDateEdit::focusOutEvent(event);
    if (leaving) refuseInvalidText(text);
}

// Tab leaves the field, as it does the other fields, and refuses a date that does not exist
// (the date edit's own Tab moves between its sections and puts the old date back).
bool DBDateEdit::focusNextPrevChild(bool next)
{
    if (refuseInvalidText()) return true;
    return QWidget::focusNextPrevChild(next);
}

bool DBDateEdit::refuseInvalidText(const QString& typed)
{
    const QString text = typed.isNull() ? lineEdit()->text() : typed;
    if (text.trimmed().isEmpty() || typedDate(text).isValid()) return false;
    // The field shows its date again; the message comes at once and the focus comes back,
    // so what is typed next goes into this field.
    setFocus(Qt::OtherFocusReason);
    guard([&text] { MessageDlg(refusalOfText(text, db::FieldType::Date), MsgType::Warning, Ok); });
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool DBDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Once the click has opened the calendar: Portuguese, and today's month for an empty date.
    if (watched == this && event->type() == QEvent::MouseButtonPress)
        QMetaObject::invokeMethod(this, [this] {
            auto* calendario = findChild<QCalendarWidget*>();
            if (!calendario || !calendario->isVisible()) return;
            calendario->setLocale(locale());
            if (isEmpty()) calendario->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
        }, Qt::QueuedConnection);
    return QDateEdit::eventFilter(watched, event);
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
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!reloading_) chosen_ = itemData(index);
    });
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

bool DBLookupComboBox::bound() const { return dataSource() && !dataField().isEmpty(); }

void DBLookupComboBox::reloadList()
{
    // Not bound to a field, the combo keeps the item the user chose.
    reloading_ = true;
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
    if (bound()) refresh();
    else setCurrentIndex(indexOfValue(*this, chosen_));
    reloading_ = false;
}

void DBLookupComboBox::showValue()
{
    if (bound()) setCurrentIndex(indexOfValue(*this, fieldValue()));
}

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
