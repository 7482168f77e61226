/*
 * Supplies a grid view with cells, colours, pictures and headers on top of the rows of the
 * recordset model it extends. Columns are bound by name to query fields; a column without a field
 * gets its values from a callback. Those values and the row styles are cached by row number, so
 * the caches must be emptied whenever rows or columns change their meaning. Painting enters
 * through data(), which asks cellValue(), cellText() and rowStyle().
 */
#include "platform/controls/DataGridModel.h"
#include "platform/controls/OleColor.h"

#include <QBrush>
#include <QUrl>

namespace {

// Limit for each unbound column's cache and for the style cache. A full cache is emptied whole
// before the next entry goes in, so rows still on screen may be asked for again.
constexpr int kKeptRows = 8192;

Qt::Alignment alignmentOf(int code)
{
    switch (code) {
    case GridColumn::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridColumn::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

DataGridModel::DataGridModel(QObject *parent) : RecordsetModel(parent)
{
    // Rows that come before rows shown (the count's, before the last rows read from the end)
    // move those rows: what was kept for them by their place is asked anew.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int, int last) {
        // The new rows are already counted here. Appending 5 rows to 10 gives last 14 and 15 < 15
        // is false, so the caches stay; inserting 5 in front gives last 4 and 5 < 15 clears them.
        if (last + 1 < rowCount())
            clearCaches();
    });
    connect(this, &QAbstractItemModel::rowsRemoved, this, [this] { clearCaches(); });
}

void DataGridModel::setColumns(const QVector<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // From now on recordsetReset() keeps these columns instead of building them from the query.
    m_ownColumns = true;
    bindColumns();
    clearCaches();
    endResetModel();
}

void DataGridModel::setColumn(int column, const GridColumn &description)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // Compared before the description is overwritten. A change of letter case alone keeps the
    // binding, since bindColumns() ignores case too.
    const bool rebind = m_columns.at(column).dataField.compare(description.dataField, Qt::CaseInsensitive) != 0;
    m_columns[column] = description;
    if (rebind)
        bindColumns();
    // Dropped on any change of the column, even a caption, so its unbound values are asked for
    // again.
    m_unbound[column].clear();
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void DataGridModel::setRowStyleFetch(RowStyleFetch fetch)
{
    m_rowStyleFetch = std::move(fetch);
    // Styles kept from the previous callback would otherwise still be painted.
    refresh();
}

void DataGridModel::refresh()
{
    clearCaches();
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DataGridModel::refetchColumn(int column)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // Other columns' values and the row styles stay cached.
    m_unbound[column].clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void DataGridModel::recordsetReset()
{
    if (!m_ownColumns) {
        m_columns.clear();
        for (const QString &name : columnNames()) {
            GridColumn column;
            column.caption = column.dataField = name;
            m_columns.append(column);
        }
    }
    bindColumns();
    clearCaches();
}

// Resolves each column to a field index, Unbound when it names no field, or Missing when the query
// lacks the field. Must run after each change of m_columns or of the query's names, because
// cellValue() indexes m_sources and m_unbound by column. Resizing m_unbound keeps old entries, so
// callers clear them.
void DataGridModel::bindColumns()
{
    const QStringList names = columnNames();
    m_sources.fill(Unbound, m_columns.size());
    m_unbound.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString &name = m_columns.at(i).dataField;
        if (name.isEmpty())
            continue;
        m_sources[i] = Missing;
        for (int field = 0; field < names.size(); ++field) {
            if (names.at(field).compare(name, Qt::CaseInsensitive) == 0) {
                // The first match wins: with fields ID, Name, NAME, a column for "name" gets index
                // 1.
                m_sources[i] = field;
                break;
            }
        }
    }
}

void DataGridModel::clearCaches()
{
    // The icons in m_pictures stay, as they are keyed by file and not by row.
    for (QHash<int, KvValue> &values : m_unbound)
        values.clear();
    m_styles.clear();
}

KvValue DataGridModel::cellValue(int row, int column) const
{
    if (column < 0 || column >= m_columns.size() || row < 0 || row >= rowCount())
        return KvValue();
    const int source = m_sources.at(column);
    if (source >= 0)
        return value(row, source);
    // A column naming an absent field stays empty and never reaches the callback.
    if (source == Missing || !m_unboundFetch)
        return KvValue();
    QHash<int, KvValue> &values = m_unbound[column];
    const auto found = values.constFind(row);
    if (found != values.constEnd())
        return found.value();
    KvValue fetched;
    // Kept for the rows shown lately only: a long list scrolled through keeps no value of every row.
    if (values.size() >= kKeptRows)
        values.clear();
    // The callback takes a 1-based bookmark, so row 0 is asked for as 1. The result is kept even
    // if the callback leaves it untouched, so the row is not asked for again while cached.
    m_unboundFetch(row + 1, column, fetched);
    values.insert(row, fetched);
    return fetched;
}

QString DataGridModel::cellText(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    // A row out of range still goes through the column's formatting, with an empty value.
    return m_columns.at(column).text(cellValue(row, column));
}

// Needs m_rowStyleFetch to be set, which data() checks first. One call serves all cells of a row
// and both colour roles. The reference points into the cache, so use it before another style is
// fetched or the caches are cleared.
const RowStyle &DataGridModel::rowStyle(int row) const
{
    auto found = m_styles.constFind(row);
    if (found == m_styles.constEnd()) {
        RowStyle style;
        if (m_styles.size() >= kKeptRows)
            m_styles.clear();
        m_rowStyleFetch(row + 1, style);
        found = m_styles.insert(row, style);
    }
    return found.value();
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return QVariant();
    const GridColumn &column = m_columns.at(index.column());
    const bool checkBox = column.presentation == GridColumn::CheckBox;
    switch (role) {
    case Qt::DisplayRole:
        // A check box column returns no text, so that only the tick is drawn.
        return checkBox ? QVariant() : QVariant(cellText(index.row(), index.column()));
    case Qt::EditRole:
        return cellValue(index.row(), index.column()).variant();
    case Qt::CheckStateRole:
        // Any valid value for this role makes the view draw a box, so other columns must return an
        // empty one.
        if (!checkBox)
            return QVariant();
        return cellValue(index.row(), index.column()).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole: {
        if (column.translate || column.valueItems.isEmpty())
            return QVariant();
        const QString file = column.picture(cellValue(index.row(), index.column()));
        if (file.isEmpty())
            return QVariant();
        // Each file's icon is created once and shared by all rows that show it.
        auto picture = m_pictures.constFind(file);
        if (picture == m_pictures.constEnd())
            picture = m_pictures.insert(file, QIcon(file));
        return picture->isNull() ? QVariant() : QVariant(picture.value());
    }
    case Qt::ToolTipRole: {
        // A picture in place of the value says in words what it stands for.
        if (column.picture(cellValue(index.row(), index.column())).isEmpty())
            return QVariant();
        const GridValueItem *entry = column.item(cellValue(index.row(), index.column()));
        return entry && !entry->text.trimmed().isEmpty() ? QVariant(entry->text.trimmed()) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(column.alignment));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!m_rowStyleFetch)
            return QVariant();
        const RowStyle &style = rowStyle(index.row());
        const std::optional<quint32> &colour = role == Qt::BackgroundRole ? style.backColor : style.foreColor;
        // Without a colour of its own the row falls back to the view's palette.
        return colour ? QVariant(QBrush(OleColor::toColor(*colour))) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).caption;
    // A column of pictures names its legend: what each picture means.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section >= 0 && section < m_columns.size()) {
        const GridColumn &column = m_columns.at(section);
        QStringList legend;
        // Entries lacking a picture or a text are left out. Path and text are escaped because the
        // tooltip is rich text, where a "<" in a caption would be read as markup.
        for (const GridValueItem &entry : column.valueItems)
            if (!column.translate && !entry.picture.isEmpty() && !entry.text.trimmed().isEmpty())
                legend << QStringLiteral("<img src=\"%1\" width=\"16\" height=\"16\"> %2")
                              .arg(QUrl::fromLocalFile(entry.picture).toString().toHtmlEscaped(), entry.text.trimmed().toHtmlEscaped());
        return legend.isEmpty() ? QVariant() : QVariant(legend.join(QStringLiteral("<br>")));
    }
    // The row selectors carry no numbers.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Without the user-checkable flag the view draws a tick but ignores clicks on it, and without the
// editable flag it opens no editor.
Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    // Read-only, and a tick is never toggled by the grid itself.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
