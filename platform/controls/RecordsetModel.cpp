#include "platform/controls/RecordsetModel.h"

#include <limits>

void RecordsetModel::setRecordset(std::shared_ptr<Recordset> recordset)
{
    beginResetModel();
    m_recordset = std::move(recordset);
    m_rows = m_recordset ? m_recordset->fetchedCount() : 0;
    endResetModel();
}

KvValue RecordsetModel::value(int row, int column) const
{
    if (!m_recordset || row < 0 || row >= m_rows || column < 0 || column >= m_recordset->columnCount())
        return KvValue();
    return m_recordset->valueAt(row, column);
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_recordset ? 0 : m_recordset->columnCount();
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const KvValue cell = value(index.row(), index.column());
    if (role == Qt::EditRole)
        return cell.variant();
    return m_displayText ? m_displayText(index.column(), cell) : cell.toString();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < m_headers.size())
        return m_headers.at(section);
    return m_recordset && section < m_recordset->columnCount() ? m_recordset->fields().item(section).name() : QVariant();
}

bool RecordsetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_recordset
        && (m_rows < m_recordset->fetchedCount() || !m_recordset->allFetched());
}

void RecordsetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_recordset)
        return;
    if (m_rows == m_recordset->fetchedCount())
        m_recordset->fetchMore(m_batchSize);
    const int available = m_recordset->fetchedCount();
    const int last = std::min(available, m_rows + m_batchSize);
    if (last <= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_rows, last - 1);
    m_rows = last;
    endInsertRows();
}

void RecordsetModel::fetchAll()
{
    if (!m_recordset)
        return;
    m_recordset->fetchMore(std::numeric_limits<int>::max());
    const int available = m_recordset->fetchedCount();
    if (available <= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_rows, available - 1);
    m_rows = available;
    endInsertRows();
}
