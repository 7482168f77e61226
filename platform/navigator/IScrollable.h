#pragma once

class ScrollObject;

// A form whose window scrolls when smaller than the form's design size.
class IScrollable
{
public:
    virtual ~IScrollable() = default;
    virtual ScrollObject *scroll() = 0;
    virtual void setScroll(ScrollObject *scroll) = 0;
};
