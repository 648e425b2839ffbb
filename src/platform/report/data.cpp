#include "platform/report/data.h"

#include "platform/db/query.h"

#include <QAbstractItemModel>

namespace kardo::report {

QueryData::QueryData(db::Query* query) : query_(query) {}
QueryData::~QueryData() = default;
db::Query* QueryData::query() const { return query_; }
ModelData::ModelData(QAbstractItemModel* model) : model_(model) {}
ModelData::~ModelData() = default;
QAbstractItemModel* ModelData::model() const { return model_; }

int QueryData::rowCount() const { return query_ && query_->active() ? query_->recordCount() : 0; }

int QueryData::columnOf(const QString& field) const
{
    if (!query_ || !query_->active()) return -1;
    const QStringList names = query_->fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant QueryData::value(int row, int column) const
{
    if (!query_ || column < 0 || column >= query_->fieldCount() || row < 0 || row >= rowCount()) return {};
    return query_->valueAt(row, column);
}

void QueryData::setCurrent(int row)
{
    if (query_ && row >= 0 && row < rowCount() && query_->recNo() != row) query_->moveTo(row);
}

void QueryData::begin() { saved_ = query_ && query_->active() ? query_->recNo() : -1; }

void QueryData::end()
{
    if (saved_ >= 0 && query_ && query_->active() && !query_->isEmpty() && query_->recNo() != saved_)
        query_->moveTo(saved_);
}

int ModelData::rowCount() const { return model_ ? model_->rowCount() : 0; }

int ModelData::columnOf(const QString& field) const
{
    if (!model_) return -1;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QVariant ModelData::value(int row, int column) const
{
    if (!model_ || column < 0 || column >= model_->columnCount() || row < 0 || row >= model_->rowCount()) return {};
    return model_->data(model_->index(row, column), Qt::DisplayRole);
}

}  // namespace kardo::report
