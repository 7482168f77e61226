#pragma once

#include "platform/controls/DataGridColumn.h"
#include "platform/controls/GridColumn.h"
#include "platform/controls/RowStyle.h"
#include "platform/data/KvValue.h"

#include <QList>
#include <QTableView>
#include <QTimer>
#include <QVector>
#include <memory>

class DataGridModel;
class FilterHeader;
class GridFilterModel;
class PagedRows;
class Recordset;

// The data grid of the grid forms: a read-only list over a statement's rows read by page,
// or over a recordset, shown as they are needed, so that a million rows open at once.
// A row's bookmark is its 1-based ordinal in the rows; it holds until the next rows.
// Coordinates and widths are twips.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The columns in order; without them the grid shows every query column.
    void setColumns(const QVector<GridColumn> &columns);
    // The grid's data source. Moves to the first row.
    void setRecordset(std::shared_ptr<Recordset> recordset);
    std::shared_ptr<Recordset> recordset() const;
    // The grid's rows read by page from a statement; the filter row becomes a condition of
    // the statement. Moves to the first row.
    void setRows(std::shared_ptr<PagedRows> rows);
    // The rows shown, filtered; null with a recordset.
    std::shared_ptr<PagedRows> rows() const;

    int columnCount() const;
    // Columns(i), 0-based, hidden columns counted.
    DataGridColumn column(int index);

    // Null without a current row.
    KvValue bookmark() const;
    // Makes the row current; error 5 for a bookmark that is not shown.
    void setBookmark(int bookmark);
    // The current row among the shown rows; -1 when none.
    int row() const;
    // Row and column under a point of the grid (twips); -1 when none.
    int RowContaining(double y) const;
    int ColContaining(double x) const;
    // Bookmark of a shown row; Null when there is no such row.
    KvValue RowBookmark(int row) const;
    void MoveFirst();
    void MoveNext();
    // Past the last row.
    bool eof() const { return m_eof; }
    // The rows the operator selected, in bookmark order; moving from code keeps them.
    QList<int> selBookmarks() const;

    // 2 highlights the whole current row; other values mark the current cell.
    int marqueeStyle() const { return m_marqueeStyle; }
    void setMarqueeStyle(int style);
    // When on, FetchRowStyle is raised once for each row shown until Refresh.
    bool fetchRowStyle() const { return m_fetchRowStyle; }
    void setFetchRowStyle(bool on);
    // The filter row; switching it off empties its texts.
    bool filterBar() const;
    void setFilterBar(bool on);

    // Draws again, asking unbound values and row styles anew.
    void Refresh();
    // Asks one column's unbound values anew.
    void RefetchCol(int column);

signals:
    void RowColChange(int lastRow, int lastCol);
    void FetchRowStyle(int split, int bookmark, RowStyle &style);
    void UnboundColumnFetch(int bookmark, int col, KvValue &value);
    // For the forms' contract only: the cells are read-only and the grid never
    // toggles a tick itself, so no edit ever ends.
    void ColEdit(int col);
    // button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in twips.
    void MouseDown(int button, int shift, double x, double y);
    void Click();
    void DblClick();
    // Setting keyCode to 0 swallows the key.
    void KeyDown(int &keyCode, int shift);
    // A double click on a row, or Enter.
    void DefaultAction();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class DataGridColumn;

    void fitRowsToFont();
    void showFirstRow();
    void applyColumnLayout();
    void applyFilter();
    void fetchInBackground();
    void scrolledTo(int value);
    // Reads rows up to a bookmark; false when the recordset has no such row.
    bool readUpTo(int bookmark) const;
    // The shown row of a bookmark; invalid when not shown.
    QModelIndex indexOfBookmark(int bookmark, int column = 0) const;
    // The recordset row of a bookmark; error 5 when there is none.
    int requireRow(int bookmark) const;
    void moveTo(const QModelIndex &index);
    // The row of the grid's rows that a shown row is, and back.
    int sourceRow(const QModelIndex &index) const;
    QModelIndex shownIndex(const QModelIndex &source) const;
    int firstVisibleColumn() const;

    DataGridModel *m_model;
    GridFilterModel *m_rows;
    FilterHeader *m_header;
    QTimer m_fetchTimer;
    std::shared_ptr<PagedRows> m_unfiltered;
    int m_marqueeStyle = 2;
    bool m_fetchRowStyle = false;
    bool m_eof = false;
    bool m_pressed = false;
    bool m_doubleClicked = false;
};
