#pragma once

// Asked before the form's window closes; False keeps it open.
class IRequestAbandon
{
public:
    virtual ~IRequestAbandon() = default;
    virtual bool authorizeAbandon() = 0;
};
