#pragma once

#include "platform/data/KvValue.h"

#include <QObject>
#include <QPointer>

class DataGrid;
class GridBase;

// The data control of a grid window, named "adodc": its current record is the grid's
// current row, and moving it moves the grid.
class DataControl : public QObject
{
    Q_OBJECT
public:
    DataControl(DataGrid *grid, GridBase *base, QObject *parent);

    // Null without a current row.
    KvValue Bookmark() const;
    void setBookmark(const KvValue &bookmark);
    // No current row, or past the last one.
    bool eof() const;
    void MoveNext();
    // The current row's value of a field of the grid class; Null without a row.
    KvValue value(const QString &fieldName) const;

private:
    QPointer<DataGrid> m_grid;
    QPointer<GridBase> m_base;
};
