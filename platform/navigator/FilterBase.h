#pragma once

#include "platform/navigator/GridBase.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Navigator;

// The filter page's view of its grid.
class FilterBase : public QObject
{
    Q_OBJECT
public:
    FilterBase(Navigator *navigator, GridBase *grid, QObject *parent = nullptr)
        : QObject(parent), m_navigator(navigator), m_grid(grid) {}

    QString filterText() const { return m_filterText; }
    void setFilterText(const QString &text) { m_filterText = text; }
    // Requeries the grid with the text and closes the filter page (the grid closes its
    // filter pages with it; null once it is gone).
    void Apply();
    // Closes the filter page; the grid keeps its filter.
    void Cancel();
    GridBase *grid() const { return m_grid; }
    void setPage(QWidget *page) { m_page = page; }

private:
    Navigator *m_navigator;
    QPointer<GridBase> m_grid;
    QPointer<QWidget> m_page;
    QString m_filterText;
};
