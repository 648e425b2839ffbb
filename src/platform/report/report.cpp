/*
 * Lays out a banded report and either paints it on a paged device or just counts its pages. Bands
 * own their elements and nested lists; a Pass walks the bands and rows, advancing one vertical
 * position and breaking pages as it fills them. render() runs two passes over the same layout
 * path: the first has no painter and yields the page total, the second paints with that total in
 * its context. Rows are therefore read and handlers run twice, and handlers must answer alike both
 * times for the total to match. Positions are report pixels, which the painter scales to the
 * device.
 */
#include "platform/report/report.h"

#include "platform/core/clock.h"
#include "platform/core/errors.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace kardo::report {

namespace {
// An inch is 25.4 mm, so a 25.4 mm margin becomes kReportDpi pixels.
qreal mmToPx(qreal mm) { return mm / 25.4 * kReportDpi; }
}  // namespace

QSizeF PageSetup::pageSize() const
{
    // A point is 1/72 inch: A4 is 595 x 842 points, so its portrait width is 595 / 72 * kReportDpi
    // pixels. Landscape swaps the two sides afterwards.
    const QSizeF pt = QPageSize(size).size(QPageSize::Point);
    QSizeF px(pt.width() * kReportDpi / 72.0, pt.height() * kReportDpi / 72.0);
    return orientation == QPageLayout::Landscape ? px.transposed() : px;
}

QRectF PageSetup::printableRect() const
{
    const QSizeF s = pageSize();
    return QRectF(QPointF(mmToPx(marginsMm.left()), mmToPx(marginsMm.top())),
                  QPointF(s.width() - mmToPx(marginsMm.right()), s.height() - mmToPx(marginsMm.bottom())));
}

// -- Band

template <class T> T* Band::add(std::unique_ptr<T> e)
{
    // Set before the caller gets the element, so a font the caller chooses afterwards wins. The
    // raw pointer is taken before the move empties e; the band stays the owner.
    e->font = report_->font;
    T* raw = e.get();
    elements_.push_back(std::move(e));
    return raw;
}

Label* Band::addLabel(const QRectF& rect, const QString& caption) { return add(std::make_unique<Label>(rect, caption)); }

FieldText* Band::addField(const QRectF& rect, const QString& field, const QString& displayFormat)
{
    FieldText* f = add(std::make_unique<FieldText>(rect, field));
    f->displayFormat = displayFormat;
    return f;
}

ExpressionText* Band::addExpression(const QRectF& rect, ExpressionText::Expression expression)
{
    return add(std::make_unique<ExpressionText>(rect, std::move(expression)));
}

SystemData* Band::addSystemData(const QRectF& rect, SystemData::Kind kind, const QString& prefix)
{
    SystemData* s = add(std::make_unique<SystemData>(rect, kind));
    s->prefix = prefix;
    return s;
}

ImageElement* Band::addImage(const QRectF& rect, const QImage& image)
{
    ImageElement* i = add(std::make_unique<ImageElement>(rect));
    i->image = image;
    return i;
}

Shape* Band::addShape(const QRectF& rect, Shape::Kind kind) { return add(std::make_unique<Shape>(rect, kind)); }

SubReport& Band::addSubReport(std::shared_ptr<ReportData> data)
{
    // Each list has its own allocation, so the returned reference survives later additions that
    // make the vector grow.
    subReports_.push_back(std::make_unique<SubReport>(report_, std::move(data)));
    return *subReports_.back();
}

void SubReport::setDataSet(db::Query* query) { data = query ? std::make_shared<QueryData>(query) : nullptr; }

void Band::remove(Element* element)
{
    // Matches by address; a pointer this band does not hold removes nothing.
    std::erase_if(elements_, [element](const std::unique_ptr<Element>& e) { return e.get() == element; });
}

qreal Band::rightmost() const
{
    // Disabled elements count here, unlike in heightFor().
    qreal r = 0;
    for (const auto& e : elements_) r = std::max(r, e->rect.right());
    return r;
}

qreal Band::heightFor(const PrintContext& ctx) const
{
    // The designed height is the minimum. With height 20, an enabled text at top 5 that needs 30
    // makes the band 35. Nested lists are not included; they take their space row by row after the
    // band.
    qreal h = height;
    for (const auto& e : elements_)
        if (e->enabled) h = std::max(h, e->rect.top() + e->heightFor(ctx));
    return h;
}

void Band::paint(QPainter& p, const QPointF& origin, qreal width, qreal bandHeight, const PrintContext& ctx) const
{
    for (const auto& e : elements_) {
        if (!e->enabled) continue;
        QRectF r = e->rect.translated(origin);
        // Uses the height needed for the current row instead of the designed one. The save and
        // restore around it keep one element's painter settings from reaching the next.
        r.setHeight(e->heightFor(ctx));
        p.save();
        e->paint(p, r, ctx);
        p.restore();
    }
    if (frameTop || frameBottom) {
        p.save();
        p.setPen(framePen);
        if (frameTop) p.drawLine(origin, origin + QPointF(width, 0));
        if (frameBottom) p.drawLine(origin + QPointF(0, bandHeight), origin + QPointF(width, bandHeight));
        p.restore();
    }
}

// -- One pass over the report: counting pages (no painter) or painting them.

class Pass {
public:
    Pass(Report& r, QPainter* p, QPagedPaintDevice* device, int pageCount)
        : r_(r), p_(p), device_(device), area_(r.page.printableRect())
    {
        ctx_.report = &r;
        ctx_.data = r.data();
        ctx_.pageCount = pageCount;
        ctx_.printedAt = agoraLocal();
        // Points into this object, so a Pass must not be copied: the copy would go on reading the
        // first one's totals.
        ctx_.totals = &totals_;
    }

    int run()
    {
        // Runs ahead of collectTotals() so that aggregate fields added or changed by the handler
        // are still found.
        if (r_.beforePrint) r_.beforePrint(r_);
        collectTotals();
        ReportData* data = r_.data();
        // Once begin() has returned, end() follows on both the normal and the throwing way out.
        if (data) data->begin();
        try {
            startPage();
            if (!data) {
                place(r_.detail_);
            } else {
                runRows(*data);
            }
            place(r_.summary_);
            finishPage();
        } catch (...) {
            if (data) data->end();
            throw;
        }
        if (data) data->end();
        return ctx_.page;
    }

private:
    // Gives each aggregate field a total of zero and a scope. The scope is the index of the group
    // whose footer holds the field, group 0 being the outermost; -1 marks fields elsewhere, whose
    // totals run through the whole report.
    void collectTotals()
    {
        auto scan = [this](const Band& b, int scope) {
            for (const auto& e : b.elements())
                if (auto* f = dynamic_cast<const FieldText*>(e.get()); f && f->aggregate != FieldText::Aggregate::None) {
                    scope_[f] = scope;
                    totals_[f] = 0;
                }
        };
        for (const Band* b : {&r_.title_, &r_.pageHeader_, &r_.columnHeader_, &r_.detail_, &r_.summary_, &r_.pageFooter_})
            scan(*b, -1);
        for (std::size_t i = 0; i < r_.groups_.size(); ++i) {
            scan(r_.groups_[i]->header, -1);
            scan(r_.groups_[i]->footer, int(i));
        }
    }

    void runRows(ReportData& data)
    {
        const auto& groups = r_.groups_;
        std::vector<int> keyColumns;
        for (const auto& g : groups) keyColumns.push_back(data.columnOf(g->field));
        std::vector<QVariant> keys(groups.size());
        const int n = data.rowCount();
        for (int row = 0; row < n; ++row) {
            std::vector<QVariant> next(groups.size());
            for (std::size_t i = 0; i < groups.size(); ++i) next[i] = data.value(row, keyColumns[i]);
            // The outermost group whose key changed; everything inside it restarts too. With keys
            // (A,1), (A,2), (B,2), the second row gives level 1 and reopens the inner group only;
            // the third gives level 0 and reopens both, though the inner key is still 2. Equal
            // keys give groups.size(), so no band is placed.
            std::size_t level = 0;
            if (row > 0) {
                while (level < groups.size() && next[level] == keys[level]) ++level;
                // Innermost footer first, and before the current row moves: footers still see the
                // last row and the totals of the group they close.
                for (std::size_t i = groups.size(); i-- > level;) place(groups[i]->footer);
            }
            data.setCurrent(row);
            ctx_.row = row;
            // Totals of the reopened groups start again, here rather than earlier because their
            // footers have just printed them. At level 1, scope 1 is cleared while scopes 0 and -1
            // keep counting.
            for (auto& [f, scope] : scope_)
                if (scope >= int(level)) totals_[f] = 0;
            for (std::size_t i = level; i < groups.size(); ++i) place(groups[i]->header);
            // Before the detail, so a running total printed there includes its own row.
            accumulate(data, row);
            place(r_.detail_);
            keys = std::move(next);
        }
        // No later key change closes the last row's groups, so they are closed here. An empty
        // dataset opened none.
        if (n > 0)
            for (std::size_t i = groups.size(); i-- > 0;) place(groups[i]->footer);
    }

    void accumulate(ReportData& data, int row)
    {
        for (auto& [f, total] : totals_) {
            if (f->aggregate == FieldText::Aggregate::Count) {
                total += 1;
                continue;
            }
            const QVariant v = data.value(row, f->column >= 0 ? f->column : data.columnOf(f->field));
            // Null values add nothing to a sum, while Count above takes every row.
            if (v.isValid() && !v.isNull()) total += v.toDouble();
        }
    }

    // False when the band leaves itself out this time.
    bool prepare(Band& b, qreal& h)
    {
        if (!b.enabled || (b.isEmpty() && b.height <= 0)) return false;
        // The height is measured after the handler, which may alter the band for this row.
        if (b.beforePrint && !b.beforePrint(b, ctx_)) return false;
        h = b.heightFor(ctx_);
        return true;
    }

    void paint(const Band& b, qreal y, qreal h)
    {
        // The counting pass skips only the drawing; heights and positions advance the same way.
        if (p_) b.paint(*p_, QPointF(area_.left(), y), area_.width(), h, ctx_);
    }

    void startPage()
    {
        ++ctx_.page;
        // The painter's start already opened page one, so only later pages ask the device for a
        // new one.
        if (p_ && ctx_.page > 1) device_->newPage();
        y_ = area_.top();
        const Band& footer = r_.pageFooter_;
        // Space for the footer is held back at its designed height, and finishPage() paints it at
        // that same height so that it stays within the reserve.
        bodyBottom_ = area_.bottom() - (footer.enabled ? footer.height : 0);
        qreal h = 0;
        if (prepare(r_.pageHeader_, h)) paint(r_.pageHeader_, y_, h), y_ += h;
        if (ctx_.page == 1 && prepare(r_.title_, h)) paint(r_.title_, y_, h), y_ += h;
        if (prepare(r_.columnHeader_, h)) paint(r_.columnHeader_, y_, h), y_ += h;
        // Marks where the body starts; place() compares against it to tell whether anything has
        // been placed on the page yet.
        bodyTop_ = y_;
    }

    void finishPage()
    {
        Band& footer = r_.pageFooter_;
        qreal h = 0;
        if (prepare(footer, h)) paint(footer, area_.bottom() - footer.height, footer.height);
    }

    // Breaks the page first when the band does not fit: at 900 with height 150 and a body bottom
    // of 1000, it moves to the next page. At bodyTop_ it never breaks, which avoids leaving a page
    // with headers alone. Its nested lists follow below it and may break pages themselves.
    void place(Band& b)
    {
        qreal h = 0;
        if (!prepare(b, h)) return;
        // A band taller than a whole page goes on a page of its own and is cut there.
        if ((b.newPageBefore || y_ + h > bodyBottom_) && y_ > bodyTop_) {
            finishPage();
            startPage();
        }
        paint(b, y_, h);
        y_ += h;
        for (const auto& sub : b.subReports()) placeList(*sub);
    }

    // The list's rows in its own context; the enclosing row is current again afterwards.
    void placeList(SubReport& sub)
    {
        if (sub.beforePrint && !sub.beforePrint(sub, ctx_)) return;
        // Read after the handler, which may have replaced the data.
        ReportData* data = sub.data.get();
        if (!data) return place(sub.detail);  // without data, a band printed once
        // Kept so that later bands read the enclosing row again, also when a row here throws.
        // Lists can nest, and each level restores its own.
        ReportData* outer = ctx_.data;
        const int outerRow = ctx_.row;
        data->begin();
        ctx_.data = data;
        try {
            for (int row = 0, n = data->rowCount(); row < n; ++row) {
                data->setCurrent(row);
                ctx_.row = row;
                place(sub.detail);
            }
        } catch (...) {
            ctx_.data = outer, ctx_.row = outerRow;
            data->end();
            throw;
        }
        ctx_.data = outer, ctx_.row = outerRow;
        data->end();
    }

    Report& r_;
    QPainter* p_;
    QPagedPaintDevice* device_;
    QRectF area_;
    PrintContext ctx_;
    qreal y_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
    // Keyed by element address, so aggregate fields must not be removed while a pass runs.
    std::map<const FieldText*, double> totals_;
    std::map<const FieldText*, int> scope_;
};

// -- Report

Report::Report(QObject* parent)
    : QObject(parent), title_(this), pageHeader_(this), columnHeader_(this), detail_(this), summary_(this),
      pageFooter_(this)
{
}

Report::~Report() = default;

Group& Report::addGroup(const QString& field)
{
    groups_.push_back(std::make_unique<Group>(this, field));
    return *groups_.back();
}

void Report::setDataSet(db::Query* query) { data_ = query ? std::make_shared<QueryData>(query) : nullptr; }

void Report::setModel(QAbstractItemModel* model) { data_ = model ? std::make_shared<ModelData>(model) : nullptr; }

// A complete pass without a painter; the total it passes in is 0, as it is not known yet.
int Report::pageCount() { return Pass(*this, nullptr, nullptr, 0).run(); }

void Report::applyPageLayout(QPagedPaintDevice& device) const
{
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
    // Device margins are zero because printableRect() already applies the report's own; others
    // would shift the content twice.
    device.setPageLayout(QPageLayout(QPageSize(page.size), page.orientation, QMarginsF(0, 0, 0, 0)));
}

int Report::render(QPagedPaintDevice& device)
{
    applyPageLayout(device);
    const int pages = pageCount();
    QPainter p;
    if (!p.begin(&device)) throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    p.setRenderHint(QPainter::Antialiasing);
    // From here on one unit is a report pixel: a 300 dpi device gets a factor of 300 / kReportDpi.
    p.scale(device.logicalDpiX() / kReportDpi, device.logicalDpiY() / kReportDpi);
    try {
        Pass(*this, &p, &device, pages).run();
    } catch (...) {
        p.end();
        throw;
    }
    p.end();
    return pages;
}

bool Report::print(QPrinter& printer, QWidget* dialogParent)
{
    applyPageLayout(printer);
    if (printer.docName().isEmpty()) printer.setDocName(title);
    if (showPrintDialog) {
        QPrintDialog dialog(&printer, dialogParent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    render(printer);
    return true;
}

void Report::exportPdf(const QString& path)
{
    QPdfWriter writer(path);
    // Must come before render(), which takes its scale from the device resolution.
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KARDO - Sistemas Corporativos"));
    render(writer);
}

}  // namespace kardo::report
