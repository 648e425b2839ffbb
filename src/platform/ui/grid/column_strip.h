#pragma once

#include <QWidget>
#include <functional>

class QTableView;

namespace kardo::ui {

// A row of cells drawn above or below a table view, lined up with its columns: the bands of a
// banded view, the footer with the summaries. Neighbouring shown columns of one span key share
// one cell.
class ColumnStrip : public QWidget {
    Q_OBJECT
public:
    struct Cell {
        int spanKey;  // columns with equal keys side by side form one cell; -1 never joins
        QString text;
        Qt::Alignment alignment;
    };
    using CellOf = std::function<Cell(int column)>;

    ColumnStrip(QTableView* view, CellOf cellOf, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QString textAt(int column) const { return cellOf_(column).text; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTableView* view_;
    CellOf cellOf_;
};

}  // namespace kardo::ui
