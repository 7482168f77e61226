#include "main/controls/TestZoom_C.h"
