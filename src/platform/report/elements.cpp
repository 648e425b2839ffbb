#include "platform/report/elements.h"

#include "platform/core/display_format.h"
#include "platform/core/format.h"
#include "platform/report/data.h"
#include "platform/report/report.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace kardo::report {

QVariant PrintContext::value(const QString& field) const
{
    if (!data || row < 0) return {};
    return data->value(row, data->columnOf(field));
}

QFont layoutFont(const QFont& font)
{
    QFont f(font);
    if (font.pointSizeF() > 0) f.setPixelSize(qMax(1, qRound(font.pointSizeF() * kReportDpi / 72.0)));
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: the PDF's text must read and search as it was written.
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    return f;
}

qreal TextElement::heightFor(const PrintContext& ctx) const
{
    if (!stretch) return rect.height();
    const QFontMetricsF fm(layoutFont(font));
    const QRectF need = fm.boundingRect(QRectF(0, 0, rect.width(), 1e6), int(alignment) | Qt::TextWordWrap, text(ctx));
    return qMax(rect.height(), std::ceil(need.height()));
}

void TextElement::paint(QPainter& p, const QRectF& r, const PrintContext& ctx) const
{
    if (background.alpha() > 0) p.fillRect(r, background);
    p.setFont(layoutFont(font));
    p.setPen(color);
    int flags = int(alignment);
    if (!(alignment & Qt::AlignVertical_Mask)) flags |= Qt::AlignTop;
    if (wordWrap || stretch) flags |= Qt::TextWordWrap;
    p.drawText(r, flags, text(ctx));
}

QVariant FieldText::value(const PrintContext& ctx) const
{
    if (aggregate != Aggregate::None) {
        if (!ctx.totals) return 0.0;
        const auto it = ctx.totals->find(this);
        return it == ctx.totals->end() ? 0.0 : it->second;
    }
    if (!ctx.data || ctx.row < 0) return {};
    return ctx.data->value(ctx.row, column >= 0 ? column : ctx.data->columnOf(field));
}

QString FieldText::text(const PrintContext& ctx) const { return formatDisplay(value(ctx), displayFormat); }

QString SystemData::text(const PrintContext& ctx) const
{
    const FormatSettings& fs = formatSettings();
    QString v;
    switch (kind) {
    case Kind::PageNumber: v = QString::number(ctx.page); break;
    case Kind::PageCount: v = QString::number(ctx.pageCount); break;
    case Kind::PageOfPages: v = QStringLiteral("Página %1 de %2").arg(ctx.page).arg(ctx.pageCount); break;
    case Kind::Date: v = ctx.printedAt.date().toString(fs.shortDateFormat); break;
    case Kind::Time: v = ctx.printedAt.time().toString(fs.longTimeFormat); break;
    case Kind::DateTime:
        v = ctx.printedAt.toString(fs.shortDateFormat + QLatin1Char(' ') + fs.longTimeFormat);
        break;
    case Kind::ReportTitle: v = ctx.report ? ctx.report->title : QString(); break;
    }
    return prefix + v;
}

void ImageElement::paint(QPainter& p, const QRectF& r, const PrintContext&) const
{
    if (image.isNull()) return;
    if (stretch) {
        p.drawImage(r, image);
        return;
    }
    QSizeF s = image.size().toSizeF();
    s.scale(r.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(r.topLeft(), s), image);
}

void Shape::paint(QPainter& p, const QRectF& r, const PrintContext&) const
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Kind::HorizontalLine: {
        const qreal y = r.top() + r.height() / 2;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        break;
    }
    case Kind::VerticalLine: {
        const qreal x = r.left() + r.width() / 2;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        break;
    }
    case Kind::Rectangle: p.drawRect(r); break;
    }
}

}  // namespace kardo::report
