#pragma once

// Called each time the form's window becomes active: the form adds its buttons and shows its toolbar.
class IRequestToolbar
{
public:
    virtual ~IRequestToolbar() = default;
    virtual void LoadToolbar() = 0;
};
