#include "platform/os/SystemVersion.h"

SystemVersion SystemVersion::query()
{
    return SystemVersion();
}
