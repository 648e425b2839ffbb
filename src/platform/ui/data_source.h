#pragma once

#include "platform/db/query.h"

#include <QObject>
#include <QPointer>

namespace kardo::ui {

// What grids and data-bound controls attach to: one dataset (a query), whose changes it passes
// on. A control that the user edits puts the dataset into editing when autoEdit is on.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    DataSource(db::Query* dataSet, QObject* parent);

    db::Query* dataSet() const { return dataSet_; }
    void setDataSet(db::Query* dataSet);

    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }

    // Puts the dataset into editing when it is browsing and autoEdit is on; false when it cannot.
    bool beginEdit();

    // The row the bound controls show instead of the current one (-1: the current row), for
    // views that draw several rows with one set of controls. Showing a row does not move to it.
    int displayRow() const { return displayRow_; }
    void setDisplayRow(int row);

signals:
    void activeChanged();  // opened or closed
    void scrolled();  // another current row
    void stateChanged();  // browse, edit or insert
    void dataChanged();  // rows or values changed
    void dataSetReplaced();

private:
    QPointer<db::Query> dataSet_;
    bool autoEdit_ = true;
    int displayRow_ = -1;
    QList<QMetaObject::Connection> links_;
};

}  // namespace kardo::ui
