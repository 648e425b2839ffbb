#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QVector>

class QLabel;
class QVBoxLayout;

namespace kardo::ui {

class DataSource;

// One panel per row of a dataset, one under the other, scrolling. The panel's data-bound
// controls are one set: they sit in the slot of the current row, and every other slot shows a
// picture of the panel drawn with that row's values. Clicking another slot makes its row the
// current one (posting a pending edit first), so what the user types always goes into the row
// of the panel they type in.
//
//     PanelGrid* grade = new PanelGrid(aba);
//     grade->setDataSource(DS_ResumoIcmsST);
//     grade->setPanel(Panel23);
class PanelGrid : public QScrollArea {
    Q_OBJECT
public:
    explicit PanelGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    // The panel with the controls; the grid takes it over.
    void setPanel(QWidget* panel);
    QWidget* panel() const { return panel_; }

    // Slots shown: one per row, or one for the empty panel.
    int panelCount() const { return int(slots_.size()); }
    // The slot of the current row (0 for an empty or closed dataset).
    int currentPanel() const;
    // Makes row `index` current; a refusal of the pending edit's post propagates.
    void setCurrentPanel(int index);
    // The widget of a slot: the panel itself for the current row, its picture otherwise.
    QWidget* slotWidget(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QPixmap pictureOf(int row);

    QPointer<DataSource> source_;
    QPointer<QWidget> panel_;
    QWidget* content_;
    QVBoxLayout* layout_;
    QVector<QWidget*> slots_;
    QList<QMetaObject::Connection> links_;
    bool rebuilding_ = false;
};

}  // namespace kardo::ui
