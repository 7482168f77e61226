#pragma once

#include <QString>

class GridBase;
class QWidget;

// A grid form: the window that shows a grid class.
class IFormGridable
{
public:
    virtual ~IFormGridable() = default;
    virtual void setBaseGrid(GridBase *baseGrid) = 0;
    virtual GridBase *baseGrid() = 0;
    // The data grid control the navigator fills.
    virtual QWidget *controlGrid() = 0;
    virtual void Init() = 0;
    virtual void Refresh() = 0;
    virtual void Requery(const QString &requeryCommand) = 0;
    virtual void Reset() = 0;
};
