#pragma once

#include "platform/errors/KvError.h"

#include <functional>

// The number of the error a call raises; 0 when it raises none.
inline int thrownNumber(const std::function<void()> &call)
{
    try {
        call();
    } catch (const KvError &error) {
        return error.number();
    }
    return 0;
}
