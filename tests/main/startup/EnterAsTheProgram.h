#pragma once

#include "main/startup/MDIMain.h"
#include "tests/support/WorkstationProcess.h"

// What a workstation process of the tests does: it enters the database folder as the
// program's start does, and keeps its session while held.
inline void enterAsTheProgram(const QString &folder, const WorkstationProcess::Hold &hold)
{
    MDIMain window;
    window.EntraNellaSessione(folder);
    hold();
}
