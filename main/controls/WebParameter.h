#pragma once

#include <QString>

// One field of a posted form.
class WebParameter
{
public:
    // As posted, not decoded.
    QString Name;
    // Decoded.
    QString Value;
};
