/*
 * Gives a Qt table view its rows from one of two sources: a Recordset fetched in batches, or
 * PagedRows, counted by chunks and read as cells are shown. Setting one source drops the other.
 * m_rows is the number of rows the view has been told of and changes only between the begin and
 * end calls. After a failed read m_failed keeps fetchRows from reading more until a new source is
 * set.
 */
#include "platform/controls/RecordsetModel.h"
#include "platform/errors/ErrorReporter.h"

#include <algorithm>
#include <limits>

void RecordsetModel::setRecordset(std::shared_ptr<Recordset> recordset)
{
    beginResetModel();
    m_paged.reset();
    m_recordset = std::move(recordset);
    m_rows = m_recordset ? m_recordset->fetchedCount() : 0;
    m_failed = false;
    // Called inside the reset, so that the view sees its effects together with the new rows.
    recordsetReset();
    endResetModel();
}

void RecordsetModel::setRows(std::shared_ptr<PagedRows> rows)
{
    beginResetModel();
    m_recordset.reset();
    m_paged = std::move(rows);
    m_rows = m_paged ? m_paged->knownRows() : 0;
    m_tailShown = m_paged ? m_paged->tailRows() : 0;
    m_failed = false;
    recordsetReset();
    endResetModel();
}

QStringList RecordsetModel::columnNames() const
{
    if (m_paged)
        return m_paged->columnNames();
    return m_recordset ? namesOf(*m_recordset) : QStringList();
}

QStringList RecordsetModel::namesOf(Recordset &rows)
{
    QStringList names;
    for (int i = 0; i < rows.columnCount(); ++i)
        names << rows.fields().item(i).name();
    return names;
}

KvValue RecordsetModel::value(int row, int column) const
{
    if (m_paged) {
        if (row < 0 || row >= m_rows || m_failed)
            return KvValue();
        try {
            return m_paged->value(row, column);
        } catch (const KvError &error) {
            // Views ask for cells through const methods, yet the failure must be remembered:
            // otherwise each cell painted would repeat the read and report it again.
            const_cast<RecordsetModel *>(this)->readFailed(error);
            return KvValue();
        }
    }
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
    if (parent.isValid())
        return 0;
    return m_paged ? m_paged->columnCount() : m_recordset ? m_recordset->columnCount() : 0;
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
    // Headers may be fewer than the columns: with two set, sections 2 and 3 show the column names.
    if (section < m_headers.size())
        return m_headers.at(section);
    const QStringList names = columnNames();
    return section < names.size() ? QVariant(names.at(section)) : QVariant();
}

bool RecordsetModel::canFetchMore(const QModelIndex &parent) const
{
    if (m_paged)
        return !parent.isValid() && !m_failed && (!m_paged->counted() || m_rows < m_paged->knownRows());
    // Rows already fetched can still be shown after a failure; only further reading is ruled out.
    return !parent.isValid() && m_recordset
        && (m_rows < m_recordset->fetchedCount() || (!m_recordset->allFetched() && !m_failed));
}

void RecordsetModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        fetchRows(m_batchSize);
}

void RecordsetModel::fetchRows(int rows)
{
    if (m_paged && rows > 0) {
        // The count comes after the first page is shown, a chunk at a time, so that the scroll
        // bar soon covers every row.
        const qint64 wanted = qint64(m_paged->tailRows() > 0 ? m_paged->headRows() : m_rows) + rows;
        try {
            while (!m_paged->counted() && !m_failed && m_paged->headRows() < wanted)
                m_paged->countMore();
        } catch (const KvError &error) {
            readFailed(error);
        }
        // Also after a failure, so that the rows counted before it appear.
        syncRows();
        return;
    }
    if (!m_recordset || rows <= 0)
        return;
    // The addition is capped: with 500 rows shown and the largest int asked, wanted is exactly the
    // largest int.
    const int wanted = m_rows + std::min(rows, std::numeric_limits<int>::max() - m_rows);
    if (wanted > m_recordset->fetchedCount() && !m_recordset->allFetched() && !m_failed) {
        try {
            m_recordset->fetchMore(wanted - m_recordset->fetchedCount());
        } catch (const KvError &error) {
            readFailed(error);
        }
    }
    showRows(std::min(wanted, m_recordset->fetchedCount()));
}

void RecordsetModel::fetchAll()
{
    fetchRows(std::numeric_limits<int>::max());
}

void RecordsetModel::seekEnd()
{
    if (!m_paged) {
        fetchAll();
        return;
    }
    try {
        m_paged->seekEnd();
    } catch (const KvError &error) {
        readFailed(error);
    }
    syncRows();
}

void RecordsetModel::syncRows()
{
    const int total = m_paged->knownRows();
    // Rows the count finds, or the rows it finds fewer than guessed, go before those read from
    // the end, so that the rows shown there and the current row stay as they are.
    const int before = m_rows - m_tailShown;
    // With 1000 rows shown, 100 of them from the end, before is 900: a total of 1200 inserts rows
    // 900 to 1099, and a total of 950 removes rows 850 to 899.
    if (total > m_rows) {
        beginInsertRows(QModelIndex(), before, before + total - m_rows - 1);
        m_rows = total;
        endInsertRows();
    } else if (total < m_rows && m_tailShown > 0) {
        const int first = std::max(0, before - (m_rows - total));
        beginRemoveRows(QModelIndex(), first, first + m_rows - total - 1);
        m_rows = total;
        endRemoveRows();
    }
    const int tail = m_paged->tailRows();
    if (tail != m_tailShown && m_rows > 0) {
        // The rows from the end now stand where they belong: every row is read again.
        if (tail == 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, std::max(0, columnCount() - 1)));
        m_tailShown = tail;
    }
}

// last is a count, not an index: going from 100 to 150 inserts rows 100 to 149. It never takes
// rows away.
void RecordsetModel::showRows(int last)
{
    if (last <= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_rows, last - 1);
    m_rows = last;
    endInsertRows();
}

void RecordsetModel::readFailed(const KvError &error)
{
    // Set before reporting: should the report run an event loop, a repaint of paged rows gets
    // empty values instead of failing again.
    m_failed = true;
    ErrorReporter::instance().Report(error, QStringLiteral("Kestrova.RecordsetModel.fetchRows"));
}
