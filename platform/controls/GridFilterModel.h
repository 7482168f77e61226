#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

class DataGridModel;

// The rows of the grid's filter row: a row is shown when the text of every column
// whose filter is not blank begins with the filter, without regard to case.
class GridFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit GridFilterModel(DataGridModel *source, QObject *parent = nullptr);

    // One text per column; blank texts filter nothing.
    void setFilters(const QStringList &filters);
    bool filtering() const { return !m_active.isEmpty(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    DataGridModel *m_source;
    QStringList m_filters;
    QList<int> m_active;   // columns with a filter
};
