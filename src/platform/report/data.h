#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>

class QAbstractItemModel;

namespace kardo::db {
class Query;
}

namespace kardo::report {

// The rows a report's detail band runs over: a query or a table model.
class ReportData {
public:
    virtual ~ReportData() = default;
    virtual int rowCount() const = 0;
    virtual int columnOf(const QString& field) const = 0;  // -1 when missing; case-insensitive
    virtual QVariant value(int row, int column) const = 0;  // Null as an invalid variant
    // Makes the row current, so that handlers reading the dataset (and master links) see it.
    virtual void setCurrent(int row) {}
    virtual void begin() {}  // before a pass over the rows
    virtual void end() {}  // after it
};

// A query's rows; the query moves along as the report prints, and goes back where it was.
class QueryData : public ReportData {
public:
    explicit QueryData(db::Query* query);
    ~QueryData() override;
    int rowCount() const override;
    int columnOf(const QString& field) const override;
    QVariant value(int row, int column) const override;
    void setCurrent(int row) override;
    void begin() override;
    void end() override;
    db::Query* query() const;

private:
    QPointer<db::Query> query_;
    int saved_ = -1;
};

// A table model's rows: the display text of each cell, columns named by their header captions.
class ModelData : public ReportData {
public:
    explicit ModelData(QAbstractItemModel* model);
    ~ModelData() override;
    int rowCount() const override;
    int columnOf(const QString& field) const override;
    QVariant value(int row, int column) const override;
    QAbstractItemModel* model() const;

private:
    QPointer<QAbstractItemModel> model_;
};

}  // namespace kardo::report
