#include "platform/ui/panel_grid.h"

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kardo::ui {

namespace {

// The picture of a row's panel; a click on it asks for its row.
class PanelPicture : public QLabel {
public:
    PanelPicture(int row, PanelGrid* grid) : row_(row), grid_(grid)
    {
        setObjectName(QStringLiteral("painel_linha_%1").arg(row));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        guard([this] { grid_->setCurrentPanel(row_); });
    }

private:
    int row_;
    PanelGrid* grid_;
};

}  // namespace

PanelGrid::PanelGrid(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    content_ = new QWidget;
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(2);
    layout_->addStretch(1);
    setWidget(content_);
}

void PanelGrid::setDataSource(DataSource* source)
{
    for (const auto& l : links_) disconnect(l);
    links_.clear();
    source_ = source;
    if (source) {
        const auto again = [this] { rebuild(); };
        links_ << connect(source, &DataSource::activeChanged, this, again)
               << connect(source, &DataSource::scrolled, this,
                          [this] {
                              // Another row only shown is no move.
                              if (source_ && source_->displayRow() < 0) rebuild();
                          })
               << connect(source, &DataSource::dataSetReplaced, this, again)
               << connect(source, &DataSource::dataChanged, this, [this] {
                      // A value typed into the current row changes no other row's picture, and
                      // redrawing now would disturb the control being typed in.
                      const db::Query* q = source_ ? source_->dataSet() : nullptr;
                      if (q && q->changingField() < 0) rebuild();
                  });
    }
    rebuild();
}

void PanelGrid::setPanel(QWidget* panel)
{
    if (panel_) panel_->removeEventFilter(this);
    panel_ = panel;
    if (panel) {
        panel->setParent(content_);
        panel->installEventFilter(this);
    }
    rebuild();
}

int PanelGrid::currentPanel() const
{
    const db::Query* q = source_ ? source_->dataSet() : nullptr;
    if (!q || !q->active() || q->isEmpty()) return 0;
    return std::max(0, q->recNo());
}

void PanelGrid::setCurrentPanel(int index)
{
    db::Query* q = source_ ? source_->dataSet() : nullptr;
    if (!q || !q->active() || index < 0 || index >= q->recordCount() || index == q->recNo()) return;
    q->moveTo(index);
    if (panel_) panel_->setFocus(Qt::MouseFocusReason);
}

QWidget* PanelGrid::slotWidget(int index) const { return slots_.value(index); }

void PanelGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The other rows are drawn again at the new width.
    if (event->oldSize().width() != event->size().width()) rebuild();
}

void PanelGrid::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Pictures drawn while hidden (another tab) are drawn again now that the panel is laid out.
    rebuild();
}

bool PanelGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A panel enabled or disabled by its window is drawn again in the other slots.
    if (watched == panel_ && event->type() == QEvent::EnabledChange && !rebuilding_) rebuild();
    return QScrollArea::eventFilter(watched, event);
}

QPixmap PanelGrid::pictureOf(int row)
{
    panel_->ensurePolished();
    if (panel_->layout()) panel_->layout()->activate();
    source_->setDisplayRow(row);
    QPixmap picture = panel_->grab();
    source_->setDisplayRow(-1);
    return picture;
}

void PanelGrid::rebuild()
{
    if (rebuilding_ || !panel_) return;
    rebuilding_ = true;
    const db::Query* q = source_ ? source_->dataSet() : nullptr;
    const int rows = q && q->active() ? std::max(1, q->recordCount()) : 1;
    const int current = currentPanel();

    layout_->removeWidget(panel_);
    // A picture may be the one whose click made this move: it goes once its event is done.
    for (QWidget* s : slots_)
        if (s != panel_) {
            layout_->removeWidget(s);
            s->hide();
            s->deleteLater();
        }
    slots_.clear();

    panel_->resize(viewport()->width(), panel_->sizeHint().height());
    for (int r = 0; r < rows; ++r) {
        if (r == current) {
            slots_ << panel_;
            continue;
        }
        auto* picture = new PanelPicture(r, this);
        const QPixmap drawn = pictureOf(r);
        picture->setPixmap(drawn);
        // A picture never widens the grid: it follows the panel's width.
        picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        picture->setFixedHeight(drawn.height() / std::max(1.0, drawn.devicePixelRatio()));
        slots_ << picture;
    }
    // A widget moved into a layout while the grid is shown stays hidden until shown itself.
    for (int r = 0; r < rows; ++r) {
        layout_->insertWidget(r, slots_[r]);
        slots_[r]->show();
    }
    rebuilding_ = false;
}

}  // namespace kardo::ui
