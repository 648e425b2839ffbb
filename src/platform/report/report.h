#pragma once

#include "platform/report/data.h"
#include "platform/report/elements.h"

#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace kardo::db {
class Query;
}

namespace kardo::report {

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10};

    QSizeF pageSize() const;  // in report pixels, turned as the orientation says
    QRectF printableRect() const;  // inside the margins
};

class SubReport;

class Band {
public:
    explicit Band(Report* report) : report_(report) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    qreal height = 0;
    bool enabled = true;
    bool newPageBefore = false;  // starts on a page of its own
    bool frameTop = false, frameBottom = false;
    QPen framePen{Qt::black, 1};
    // Runs before the band prints; false leaves the band out this time.
    std::function<bool(Band&, const PrintContext&)> beforePrint;

    Label* addLabel(const QRectF& rect, const QString& caption);
    FieldText* addField(const QRectF& rect, const QString& field, const QString& displayFormat = {});
    ExpressionText* addExpression(const QRectF& rect, ExpressionText::Expression expression);
    SystemData* addSystemData(const QRectF& rect, SystemData::Kind kind, const QString& prefix = {});
    ImageElement* addImage(const QRectF& rect, const QImage& image = {});
    Shape* addShape(const QRectF& rect, Shape::Kind kind);
    // A list printed inside the band, below its own elements: one detail per row of its data.
    SubReport& addSubReport(std::shared_ptr<ReportData> data = {});
    void remove(Element* element);  // frees it

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    const std::vector<std::unique_ptr<SubReport>>& subReports() const { return subReports_; }
    bool isEmpty() const { return elements_.empty() && subReports_.empty(); }
    qreal rightmost() const;  // right edge of the rightmost element, 0 when empty
    // The height the band takes: its own, or more where a stretching text needs it.
    qreal heightFor(const PrintContext& ctx) const;
    void paint(QPainter& p, const QPointF& origin, qreal width, qreal bandHeight, const PrintContext& ctx) const;

private:
    template <class T> T* add(std::unique_ptr<T> e);
    Report* report_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<std::unique_ptr<SubReport>> subReports_;
};

// The rows of another dataset printed inside a band: its detail once per row, breaking pages
// as the report's own rows do; fields in the detail read the list's current row. Without data
// the detail prints once: a band of its own inside the enclosing one.
class SubReport {
public:
    SubReport(Report* report, std::shared_ptr<ReportData> data) : detail(report), data(std::move(data)) {}
    Band detail;
    std::shared_ptr<ReportData> data;
    // Runs before the rows are printed (with the enclosing row current), to requery a list
    // that follows its master's current row; false leaves the list out this time.
    std::function<bool(SubReport&, const PrintContext&)> beforePrint;
    void setDataSet(db::Query* query);
};

// A header before the rows of each value of the field, a footer after them.
struct Group {
    Group(Report* r, QString f) : field(std::move(f)), header(r), footer(r) {}
    QString field;
    Band header;
    Band footer;
};

// A banded report: title on the first page, page header and column header on every page,
// one detail per dataset row (once without a dataset), group headers and footers, the
// summary after the last row and the page footer at the bottom of every page. Two passes:
// the first counts the pages, so "de M" is known when the second one paints.
class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    QString title;
    PageSetup page;
    QFont font{QStringLiteral("Arial"), 8};  // new elements start with it
    bool showPrintDialog = true;
    bool allowPrintToFile = false;  // the print dialog offers printing into a file
    // Runs at the start of each pass, for handlers that keep numbering state.
    std::function<void(Report&)> beforePrint;

    Band& titleBand() { return title_; }
    Band& pageHeader() { return pageHeader_; }
    Band& columnHeader() { return columnHeader_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    Band& pageFooter() { return pageFooter_; }
    Group& addGroup(const QString& field);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    void setDataSet(db::Query* query);
    void setModel(QAbstractItemModel* model);
    void setData(std::shared_ptr<ReportData> data) { data_ = std::move(data); }
    ReportData* data() const { return data_.get(); }

    qreal bandWidth() const { return page.printableRect().width(); }

    int pageCount();
    void applyPageLayout(QPagedPaintDevice& device) const;
    // Lays the pages out onto the device as it is set up (a printer in preview mode included).
    int render(QPagedPaintDevice& device);
    // With showPrintDialog, asks first; false when the user cancelled.
    bool print(QPrinter& printer, QWidget* dialogParent = nullptr);
    void exportPdf(const QString& path);

private:
    friend class Pass;
    Band title_, pageHeader_, columnHeader_, detail_, summary_, pageFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::shared_ptr<ReportData> data_;
};

}  // namespace kardo::report
