#pragma once

#include "tests/support/TempFolder.h"

#include <QString>

// A firm's general and archive databases made from the dictionary and opened on the
// program's database manager for as long as the object lives.
class FirmDatabase
{
public:
    FirmDatabase();
    ~FirmDatabase();
    QString mainFile() const { return m_folder.file(QStringLiteral("001.mdb")); }

private:
    TempFolder m_folder;
};
