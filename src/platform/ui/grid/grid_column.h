#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>

namespace kardo::ui {

enum class SummaryKind { None, Count, Sum, Min, Max };

struct GridSummary {
    SummaryKind kind = SummaryKind::None;
    QString format;  // empty: the column's display format (a count is a plain integer)
};

// How a cell of the column is edited: typed text, a check box storing one of two values, or
// text with a button beside it.
enum class ColumnEditor { Text, CheckBox, ButtonEdit };

// The look of a column's cells; an invalid colour keeps the view's.
struct CellStyle {
    QColor background;
    QColor text;
    bool operator==(const CellStyle&) const = default;
};

// Called with the value an editor hands back, the dataset on the row and in editing; it may change
// the value, or refuse it (false: the field keeps what it had).
using ValidateHook = std::function<bool(QVariant& value)>;

// One column of a grid: which field it shows and how.
struct GridColumn {
    QString fieldName;
    QString caption;
    int width = 100;
    Qt::Alignment alignment;  // none: numbers and dates right, the rest left
    QString displayFormat;
    bool visible = true;
    bool readOnly = false;
    int band = -1;  // banded views: the band it stands under
    GridSummary footer;
    GridSummary groupFooter;
    ColumnEditor editor = ColumnEditor::Text;
    QVariant checkedValue = 1, uncheckedValue = 0;  // check boxes
    bool immediatePost = false;  // a check box change posts the row at once
    CellStyle style;
    ValidateHook validate;
    int maxLength = 0;  // characters a text editor takes; 0: no limit
    QString inputMask;  // a text editor's mask (QLineEdit's syntax); empty: none
};

}  // namespace kardo::ui
