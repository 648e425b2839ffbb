#include "platform/ui/grid/column_strip.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace kardo::ui {

ColumnStrip::ColumnStrip(QTableView* view, CellOf cellOf, QWidget* parent)
    : QWidget(parent), view_(view), cellOf_(std::move(cellOf))
{
    QHeaderView* header = view->horizontalHeader();
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize ColumnStrip::sizeHint() const { return {100, fontMetrics().height() + 8}; }

void ColumnStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    const QHeaderView* header = view_->horizontalHeader();
    const int offset = view_->viewport()->mapTo(view_, QPoint(0, 0)).x() + view_->mapTo(parentWidget(), QPoint(0, 0)).x() -
                       mapTo(parentWidget(), QPoint(0, 0)).x();
    int v = 0;
    const int count = header->count();
    while (v < count) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical)) {
            ++v;
            continue;
        }
        const Cell cell = cellOf_(logical);
        int left = header->sectionViewportPosition(logical);
        int right = left + header->sectionSize(logical);
        int next = v + 1;
        for (; cell.spanKey >= 0 && next < count; ++next) {
            const int l = header->logicalIndex(next);
            if (header->isSectionHidden(l)) continue;
            if (cellOf_(l).spanKey != cell.spanKey) break;
            right = header->sectionViewportPosition(l) + header->sectionSize(l);
        }
        const QRect r(offset + left, 0, right - left, height());
        p.setPen(palette().mid().color());
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().buttonText().color());
        p.drawText(r.adjusted(4, 0, -4, 0), int(cell.alignment | Qt::AlignVCenter), cell.text);
        v = next;
    }
}

}  // namespace kardo::ui
