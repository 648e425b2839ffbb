#pragma once

#include "platform/core/display_format.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>

class QPainter;

namespace kardo::report {

class Report;
class ReportData;
class FieldText;

// Report geometry is in pixels at 96 dpi, as the form descriptions measure it.
constexpr qreal kReportDpi = 96.0;

// What elements and band handlers see while a band is printed.
struct PrintContext {
    const Report* report = nullptr;
    ReportData* data = nullptr;
    int row = -1;  // the dataset's current row; -1 when there is none
    int page = 0;  // 1-based
    int pageCount = 0;  // 0 while the first pass counts the pages
    QDateTime printedAt;
    const std::map<const FieldText*, double>* totals = nullptr;

    QVariant value(const QString& field) const;  // a field of the current row
};

class Element {
public:
    explicit Element(const QRectF& rect) : rect(rect) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    QRectF rect;  // inside its band
    bool enabled = true;
    QFont font;

    // The height the element takes in this context; only stretching texts grow.
    virtual qreal heightFor(const PrintContext&) const { return rect.height(); }
    // r is rect with the height of heightFor.
    virtual void paint(QPainter& p, const QRectF& r, const PrintContext& ctx) const = 0;
};

class TextElement : public Element {
public:
    using Element::Element;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    bool stretch = false;  // grows down to hold the whole wrapped text
    QColor color = Qt::black;
    QColor background = Qt::transparent;

    virtual QString text(const PrintContext& ctx) const = 0;
    qreal heightFor(const PrintContext& ctx) const override;
    void paint(QPainter& p, const QRectF& r, const PrintContext& ctx) const override;
};

class Label : public TextElement {
public:
    Label(const QRectF& rect, QString caption) : TextElement(rect), caption(std::move(caption)) {}
    QString caption;
    QString text(const PrintContext&) const override { return caption; }
};

// A field of the dataset's current row, or its sum or count over the enclosing group (in a
// group footer) or the whole report (elsewhere).
class FieldText : public TextElement {
public:
    enum class Aggregate { None, Sum, Count };
    FieldText(const QRectF& rect, QString field) : TextElement(rect), field(std::move(field)) {}
    QString field;
    int column = -1;  // the column itself, for data without field names
    QString displayFormat;
    Aggregate aggregate = Aggregate::None;

    QVariant value(const PrintContext& ctx) const;
    QString text(const PrintContext& ctx) const override;
};

class ExpressionText : public TextElement {
public:
    using Expression = std::function<QString(const PrintContext&)>;
    ExpressionText(const QRectF& rect, Expression e) : TextElement(rect), expression(std::move(e)) {}
    Expression expression;
    QString text(const PrintContext& ctx) const override { return expression ? expression(ctx) : QString(); }
};

class SystemData : public TextElement {
public:
    enum class Kind { PageNumber, PageCount, PageOfPages, Date, Time, DateTime, ReportTitle };
    SystemData(const QRectF& rect, Kind kind) : TextElement(rect), kind(kind) {}
    Kind kind;
    QString prefix;  // printed before the value
    QString text(const PrintContext& ctx) const override;
};

class ImageElement : public Element {
public:
    using Element::Element;
    QImage image;
    bool stretch = true;  // fills the rectangle; otherwise keeps its proportions
    void paint(QPainter& p, const QRectF& r, const PrintContext& ctx) const override;
};

class Shape : public Element {
public:
    enum class Kind { HorizontalLine, VerticalLine, Rectangle };
    Shape(const QRectF& rect, Kind kind) : Element(rect), kind(kind) {}
    Kind kind;
    QPen pen{Qt::black, 1};
    void paint(QPainter& p, const QRectF& r, const PrintContext& ctx) const override;
};

// A font as laid out: sized in report pixels, so it scales with the painter like the rest.
QFont layoutFont(const QFont& font);

}  // namespace kardo::report
