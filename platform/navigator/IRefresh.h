#pragma once

// Called when the window becomes active again after a form it opened closed.
class IRefresh
{
public:
    virtual ~IRefresh() = default;
    virtual void Refresh() = 0;
};
