#pragma once

#include <QString>

// The system's version record as Windows gives it. Linux is none of the Windows
// versions: every number is 0 and there is no service pack.
struct SystemVersion
{
    quint32 recordSize = 148;
    quint32 major = 0;
    quint32 minor = 0;
    quint32 build = 0;
    quint32 platform = 0;
    QString servicePack;

    static SystemVersion query();
    // Every field, one a line ("dwMajorVersion=5"), as the debug message lists them.
    QString fieldList() const;
};
