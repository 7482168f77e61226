#pragma once

class MenuBase;
class QWidget;

// A form that shows a menu page.
class IFormMenuable
{
public:
    virtual ~IFormMenuable() = default;
    virtual void setBaseMenu(MenuBase *baseMenu) = 0;
    virtual QWidget *form() = 0;
    virtual void Init() = 0;
};
