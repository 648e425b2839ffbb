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
// The same, the columns of the layout's fields found once: for the rows of one open query.
RecordValues valuesOf(db::Query& row, const RecordLayout& layout);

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
