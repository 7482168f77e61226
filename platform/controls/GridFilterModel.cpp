#include "platform/controls/GridFilterModel.h"
#include "platform/controls/DataGridModel.h"

GridFilterModel::GridFilterModel(DataGridModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(source);
}

void GridFilterModel::setFilters(const QStringList &filters)
{
    QList<int> active;
    for (int i = 0; i < filters.size(); ++i)
        if (!filters.at(i).trimmed().isEmpty())
            active.append(i);
    if (filters == m_filters)
        return;
    m_filters = filters;
    m_active = active;
    invalidateRowsFilter();
}

bool GridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return false;
    for (int column : m_active)
        if (!m_source->cellText(sourceRow, column).startsWith(m_filters.at(column), Qt::CaseInsensitive))
            return false;
    return true;
}
