#pragma once

#include "platform/data/KvValue.h"

#include <QString>

class DataGrid;

// One column of a data grid (Columns(i)): a handle that reads and changes the grid.
class DataGridColumn
{
public:
    DataGridColumn(DataGrid *grid, int index) : m_grid(grid), m_index(index) {}

    int index() const { return m_index; }
    QString caption() const;
    void setCaption(const QString &caption);
    // Twips; a width of 0 or less hides the column.
    double width() const;
    void setWidth(double twips);
    bool visible() const;
    void setVisible(bool visible);
    // The query column shown; empty for an unbound column.
    QString dataField() const;
    // 0 left, 1 right, 2 centre.
    int alignment() const;
    void setAlignment(int alignment);
    // ValueItems.Presentation: 4 shows check boxes.
    int presentation() const;
    void setPresentation(int presentation);
    // ValueItems.Translate.
    bool translate() const;
    void setTranslate(bool translate);

    // The current row's stored value; Empty without a current row.
    KvValue value() const;
    // By bookmark; an unknown bookmark is error 5.
    KvValue cellValue(int bookmark) const;
    QString cellText(int bookmark) const;
    // The text typed in the column's cell of the filter row.
    QString filterText() const;
    void setFilterText(const QString &text);

private:
    DataGrid *m_grid;
    int m_index;
};
