#include "main/startup/DuplicaStudio_c.h"
