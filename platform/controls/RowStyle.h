#pragma once

#include <QtGlobal>
#include <optional>

// The colours a FetchRowStyle handler gives a row (OLE colours); unset keeps the grid's own.
struct RowStyle
{
    std::optional<quint32> backColor;
    std::optional<quint32> foreColor;
};
