#include "platform/ui/dbcontrols/field_link.h"

#include "platform/core/format.h"

namespace kardo::ui {

DataBound::DataBound(QObject* control) : control_(control) {}

DataBound::~DataBound()
{
    for (const auto& link : links_) QObject::disconnect(link);
}

void DataBound::setDataSource(DataSource* source)
{
    for (const auto& link : links_) QObject::disconnect(link);
    links_.clear();
    source_ = source;
    if (source) {
        const auto changed = [this] {
            if (!writing_) refresh();
        };
        links_ << QObject::connect(source, &DataSource::activeChanged, control_, changed)
               << QObject::connect(source, &DataSource::scrolled, control_, changed)
               << QObject::connect(source, &DataSource::stateChanged, control_, changed)
               << QObject::connect(source, &DataSource::dataChanged, control_,
                                   [this] {
                                       // Another field's new value leaves this control as it is,
                                       // with whatever state the window gave it.
                                       if (!writing_ && !otherFieldChanging()) refresh();
                                   })
               << QObject::connect(source, &DataSource::dataSetReplaced, control_, changed);
    }
    refresh();
}

bool DataBound::otherFieldChanging() const
{
    const db::Query* q = source_ ? source_->dataSet() : nullptr;
    if (!q || q->changingField() < 0) return false;
    const QStringList nomes = q->fieldNames();
    const int i = q->changingField();
    return i >= nomes.size() || nomes[i].compare(field_, Qt::CaseInsensitive) != 0;
}

void DataBound::setDataField(const QString& name)
{
    field_ = name;
    refresh();
}

std::optional<db::Field> DataBound::field() const
{
    db::Query* q = source_ ? source_->dataSet() : nullptr;
    if (!q || !q->active() || field_.isEmpty()) return std::nullopt;
    if (q->isEmpty() && q->state() != db::Query::State::Insert) return std::nullopt;
    const auto f = q->findField(field_);
    const int shown = source_->displayRow();
    if (f && shown >= 0 && shown < q->recordCount()) return db::Field(q, f->index(), shown);
    return f;
}

QVariant DataBound::fieldValue() const
{
    const auto f = field();
    return f ? f->value() : QVariant();
}

bool DataBound::canModify() const
{
    db::Query* q = source_ ? source_->dataSet() : nullptr;
    if (!q || !q->active() || !q->findField(field_)) return false;
    const auto state = q->state();
    return state == db::Query::State::Edit || state == db::Query::State::Insert || (source_->autoEdit() && !q->isEmpty());
}

void DataBound::refresh()
{
    refreshing_ = true;
    try {
        shownValue_ = fieldValue();
        showValue();
    } catch (...) {
        refreshing_ = false;
        throw;
    }
    refreshing_ = false;
}

bool DataBound::write(const QVariant& value)
{
    bool written = false;
    if (canModify()) {
        writing_ = true;
        try {
            if (source_->beginEdit())
                if (const auto f = field()) {
                    f->setValue(value);
                    written = true;
                }
        } catch (...) {
            writing_ = false;
            refresh();
            throw;
        }
        writing_ = false;
    }
    if (!written) refresh();
    return written;
}

bool DataBound::writeText(const QString& text)
{
    const auto f = field();
    if (!f || !canModify()) return write(text);
    const auto value = valueFromText(text, f->dataType(), f->decimals());
    // A half-typed number or date stays in the control until it makes sense.
    if (!value) return false;
    return write(*value);
}

std::optional<QVariant> valueFromText(const QString& text, db::FieldType type, int decimals)
{
    const QString t = text.trimmed();
    if (text.isEmpty() || (t.isEmpty() && type != db::FieldType::String && type != db::FieldType::Memo)) return QVariant();
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt: {
        // The same form as any typed number, without decimals: "1.234" is 1234.
        if (!parseTypedNumber(t, 0, 1e18).ok()) return std::nullopt;
        QString digitos = t;
        digitos.remove(QLatin1Char('.'));
        bool ok = false;
        const qint64 v = digitos.toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    case db::FieldType::Float: {
        // "nan", "inf", an overflow or more decimals than the column keeps never reach the row.
        const TypedNumber n = parseTypedNumber(t, decimals);
        return n.ok() ? std::optional<QVariant>(QVariant(n.value)) : std::nullopt;
    }
    case db::FieldType::Date: {
        const QDate d = QDate::fromString(t, formatSettings().shortDateFormat);
        return d.isValid() ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
    }
    case db::FieldType::DateTime: {
        QDateTime dt = QDateTime::fromString(t, formatSettings().shortDateFormat + QLatin1Char(' ') + formatSettings().longTimeFormat);
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(t, formatSettings().shortDateFormat), QTime(0, 0));
        return dt.isValid() ? std::optional<QVariant>(QVariant(dt)) : std::nullopt;
    }
    default: return QVariant(text);
    }
}

QString refusalOfText(const QString& text, db::FieldType type, int decimals)
{
    const QString t = text.trimmed();
    switch (type) {
    case db::FieldType::Float: {
        const TypedNumber n = parseTypedNumber(t, decimals);
        if (!n.ok()) return n.error;
        break;
    }
    case db::FieldType::Integer:
    case db::FieldType::LargeInt: return QStringLiteral("'%1' não é um valor inteiro válido.").arg(t);
    case db::FieldType::Date:
    case db::FieldType::DateTime: return QStringLiteral("'%1' não é uma data válida.").arg(t);
    default: break;
    }
    return QStringLiteral("'%1' não é um valor numérico válido.").arg(t);
}

}  // namespace kardo::ui
