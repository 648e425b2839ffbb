#pragma once

#include <QString>
#include <Qt>

namespace kardo::ui {

enum class SummaryKind { None, Count, Sum, Min, Max };

struct GridSummary {
    SummaryKind kind = SummaryKind::None;
    QString format;  // empty: the column's display format (a count is a plain integer)
};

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
};

}  // namespace kardo::ui
