#pragma once

#include <QString>

// Receives the toolbar presses forwarded to the active form.
class IPressToolbarButton
{
public:
    virtual ~IPressToolbarButton() = default;
    virtual void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) = 0;
};
