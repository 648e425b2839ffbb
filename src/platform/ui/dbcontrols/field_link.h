#pragma once

#include "platform/db/query.h"
#include "platform/ui/data_source.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>

namespace kardo::ui {

// What every data-bound control shares: the data source and field it shows, and the writing
// of the user's edits into the current row.
class DataBound {
public:
    DataBound(const DataBound&) = delete;
    DataBound& operator=(const DataBound&) = delete;

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);
    const QString& dataField() const { return field_; }
    void setDataField(const QString& name);

    // The bound field on the current row; none when the dataset is closed, empty or lacks it.
    std::optional<db::Field> field() const;
    // The value shown: Null without a field.
    QVariant fieldValue() const;
    // False while the dataset can take no edit (no source, closed, or browsing without autoEdit).
    bool canModify() const;

protected:
    explicit DataBound(QObject* control);
    virtual ~DataBound();

    // Shows the current value; called whenever the row, its values or the state change.
    virtual void showValue() = 0;
    // Puts the dataset into editing and writes the value; when it cannot, the control shows the
    // field's value again and false comes back.
    bool write(const QVariant& value);
    // The same for typed text, converted to the field's type; text that does not convert is
    // not written.
    bool writeText(const QString& text);
    // True while the control is being refreshed from the field (its change signals are not edits).
    bool refreshing() const { return refreshing_; }
    void refresh();
    // What the row held when the control last showed it: its value before the user's typing.
    const QVariant& shownValue() const { return shownValue_; }

private:
    bool otherFieldChanging() const;

    QObject* control_;
    QPointer<DataSource> source_;
    QString field_;
    QList<QMetaObject::Connection> links_;
    bool writing_ = false;
    bool refreshing_ = false;
    QVariant shownValue_;
};

// Text typed by the user in the module's formats (decimal comma, "dd/mm/yyyy") as a value of
// the field's type; an empty text is Null, text that is no such value gives nothing.
std::optional<QVariant> valueFromText(const QString& text, db::FieldType type, int decimals = -1);
// The message that refuses such a text ("'12x' não é um valor numérico válido.", "O valor
// '0,001' aceita no máximo 2 casas decimais.").
QString refusalOfText(const QString& text, db::FieldType type, int decimals = -1);

}  // namespace kardo::ui
