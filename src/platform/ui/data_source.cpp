#include "platform/ui/data_source.h"

#include "platform/db/query.h"

namespace kardo::ui {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(db::Query* dataSet, QObject* parent) : QObject(parent) { setDataSet(dataSet); }

void DataSource::setDataSet(db::Query* dataSet)
{
    for (const auto& link : links_) disconnect(link);
    links_.clear();
    dataSet_ = dataSet;
    if (dataSet) {
        links_ << connect(dataSet, &db::Query::opened, this, &DataSource::activeChanged)
               << connect(dataSet, &db::Query::closed, this, &DataSource::activeChanged)
               << connect(dataSet, &db::Query::scrolled, this, &DataSource::scrolled)
               << connect(dataSet, &db::Query::stateChanged, this, &DataSource::stateChanged)
               << connect(dataSet, &db::Query::dataChanged, this, &DataSource::dataChanged);
    }
    emit dataSetReplaced();
}

void DataSource::setDisplayRow(int row)
{
    if (row == displayRow_) return;
    displayRow_ = row;
    emit scrolled();
}

bool DataSource::beginEdit()
{
    if (!dataSet_ || !dataSet_->active()) return false;
    const auto state = dataSet_->state();
    if (state == db::Query::State::Edit || state == db::Query::State::Insert) return true;
    if (!autoEdit_ || dataSet_->isEmpty()) return false;
    dataSet_->edit();
    return true;
}

}  // namespace kardo::ui
