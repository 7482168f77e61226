#pragma once

#include "platform/controls/GridColumn.h"
#include "platform/controls/RecordsetModel.h"
#include "platform/controls/RowStyle.h"

#include <QHash>
#include <QIcon>
#include <QVector>
#include <functional>

// The data grid's rows: the recordset's rows as fetched, shown through the grid's
// columns. A row's bookmark is its 1-based ordinal in the recordset.
class DataGridModel : public RecordsetModel
{
    Q_OBJECT
public:
    using UnboundFetch = std::function<void(int bookmark, int column, KvValue &value)>;
    using RowStyleFetch = std::function<void(int bookmark, RowStyle &style)>;

    explicit DataGridModel(QObject *parent = nullptr);

    // Without columns of its own the grid shows every query column.
    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return m_columns; }
    void setColumn(int column, const GridColumn &description);
    // Keeps a change that needs no redraw (a width the view already shows).
    void storeColumn(int column, const GridColumn &description) { m_columns[column] = description; }

    // Values of unbound cells and row colours are asked once and kept until refresh.
    void setUnboundFetch(UnboundFetch fetch) { m_unboundFetch = std::move(fetch); }
    void setRowStyleFetch(RowStyleFetch fetch);
    void refresh();
    void refetchColumn(int column);

    // row is the 0-based row of the recordset.
    KvValue cellValue(int row, int column) const;
    QString cellText(int row, int column) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    void recordsetReset() override;

private:
    enum { Unbound = -1, Missing = -2 };

    void bindColumns();
    void clearCaches();
    const RowStyle &rowStyle(int row) const;

    QVector<GridColumn> m_columns;
    bool m_ownColumns = false;
    QVector<int> m_sources;   // the recordset column of each grid column, or Unbound / Missing
    UnboundFetch m_unboundFetch;
    RowStyleFetch m_rowStyleFetch;
    mutable QVector<QHash<int, KvValue>> m_unbound;
    mutable QHash<int, RowStyle> m_styles;
    mutable QHash<QString, QIcon> m_pictures;
};
