#include "platform/navigator/GridBase.h"
