#include "platform/grid_export/export_table.h"

#include "platform/core/errors.h"

#include <QDateTime>
#include <QHash>
#include <xlsxwriter.h>

namespace kardo::grid_export {

namespace {

// Formats are owned by the workbook; one per format code.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* numberFormat(const QString& code)
    {
        if (code.isEmpty()) return nullptr;
        auto it = byCode_.find(code);
        if (it != byCode_.end()) return *it;
        lxw_format* f = workbook_add_format(wb_);
        format_set_num_format(f, code.toUtf8().constData());
        byCode_.insert(code, f);
        return f;
    }
    lxw_format* caption()
    {
        if (!caption_) {
            caption_ = workbook_add_format(wb_);
            format_set_bold(caption_);
        }
        return caption_;
    }

private:
    lxw_workbook* wb_;
    QHash<QString, lxw_format*> byCode_;
    lxw_format* caption_ = nullptr;
};

lxw_datetime toLxw(const QVariant& v)
{
    const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    return {dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
            dt.time().second() + dt.time().msec() / 1000.0};
}

void writeCell(lxw_worksheet* ws, Formats& formats, lxw_row_t r, lxw_col_t c, const QVariant& v,
               const ExportColumn& column)
{
    switch (cellKind(v)) {
    case CellKind::Empty:
        return;
    case CellKind::Number:
        worksheet_write_number(ws, r, c, v.toDouble(), formats.numberFormat(column.numberFormat));
        return;
    case CellKind::Date: {
        lxw_datetime dt = toLxw(v);
        worksheet_write_datetime(ws, r, c, &dt,
                                 formats.numberFormat(hasTime(v) ? QStringLiteral("dd/mm/yyyy hh:mm:ss")
                                                                 : QStringLiteral("dd/mm/yyyy")));
        return;
    }
    case CellKind::Text:
        worksheet_write_string(ws, r, c, cellText(v).toUtf8().constData(), nullptr);
        return;
    }
}

}  // namespace

void write_xlsx(const QString& path, const ExportTable& table)
{
    lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
    if (!wb) throw Error(QStringLiteral("Não foi possível criar o arquivo %1.").arg(path));
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    Formats formats(wb);

    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ExportColumn& column = table.columns[c];
        if (column.width > 0) worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), column.width, nullptr);
        worksheet_write_string(ws, 0, lxw_col_t(c), column.caption.toUtf8().constData(), formats.caption());
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        for (std::size_t c = 0; c < row.size() && c < table.columns.size(); ++c)
            writeCell(ws, formats, lxw_row_t(r + 1), lxw_col_t(c), row[c], table.columns[c]);
    }

    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(path, QString::fromUtf8(lxw_strerror(err))));
}

}  // namespace kardo::grid_export
