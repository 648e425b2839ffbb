#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace kardo::db {
class Query;
}

namespace kardo {

// How a field of a fixed-width record is written.
enum class FieldKind {
    Number,  // digits, zero-filled on the left
    Text,    // blank-padded on the right, cut at its width
    Date,    // by the field's format ("yyyyMMdd" unless given)
    Amount,  // in cents, zero-filled on the left
};

// One field of a record type: its name, first position (from 1), width and kind. A field that
// is not required takes zeros (numbers, amounts, dates) or blanks (texts) when it has no value;
// a signed one writes a negative with "-" in its first position.
struct RecordField {
    enum Presence { Required, Optional };
    enum Sign { Unsigned, Signed };

    RecordField(QString name, int position, int width, FieldKind kind, Presence presence = Required,
                Sign sign = Unsigned, QString format = {})
        : name(std::move(name)), position(position), width(width), kind(kind), required(presence == Required),
          sign(sign == Signed), format(std::move(format))
    {
    }

    QString name;
    int position;
    int width;
    FieldKind kind;
    bool required;
    bool sign;
    QString format;  // dates only
};

// A record type of a return: the fields in order, contiguous from position 1 to its width.
struct RecordLayout {
    QString file;    // the return, for the messages ("GIA", "Sintegra")
    QString record;  // the record type ("05", "54")
    int width = 0;
    std::vector<RecordField> fields;
};

// The value of a field by its name; an invalid variant when there is none.
using RecordValues = std::function<QVariant(const QString& field)>;
RecordValues valuesOf(const QVariantMap& values);
RecordValues valuesOf(db::Query& row);  // the current row, by column name

// The lines of the rows of one open query: each field's column found once, and the field written
// from the column's text as the server sent it wherever that gives the characters its value gives
// (whole numbers, amounts of at most two decimals, texts of printable ASCII, dates); any other
// value, a Null or a field that fails goes through the value, as composeRecord writes it.
class QueryRecord {
public:
    QueryRecord(db::Query& row, const RecordLayout& layout);

    // The field's value is the rule's of the column's value (a text cleaned up before it is cut).
    void setRule(const QString& field, std::function<QVariant(const QVariant&)> rule);
    // The current row's line; refused as composeRecord refuses it.
    QString compose() const;

private:
    struct Column {
        int index = -1;  // -1: the query has no column of the field's name
        int type = 0;    // db::FieldType
        std::function<QVariant(const QVariant&)> rule;
    };
    QVariant value(const Column& c) const;

    db::Query& row_;
    const RecordLayout& layout_;
    std::vector<Column> columns_;  // one per field of the layout
};

// Raises, naming the return and the record, when the fields do not follow each other from
// position 1 or do not add up to the record's width.
void checkLayout(const RecordLayout& layout);

// The layout with the fields placed one after the other after its own (positions and width
// follow from the widths).
RecordLayout appendFields(RecordLayout layout, std::vector<RecordField> fields);

// The line of the record for the values. Refused, naming return, record, field and value: a
// missing value where one is due, a number or amount that does not fit, a negative in an
// unsigned field, a number that is not one, a date that is not one.
QString composeRecord(const RecordLayout& layout, const RecordValues& values);

}  // namespace kardo
