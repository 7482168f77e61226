#pragma once

#include <QtGlobal>

// One printing of the declarations of completed training: the operator ticks the
// attendees of the plan, the letter generator makes one declaration each.
class StampaFormazione_C
{
public:
    // True: one merged PDF on screen; False: one RTF file each in a folder. Failures are
    // collected for the caller, which shows them.
    void Stampa(qint32 idFormazione, bool AnteprimaVideo);
};
