#pragma once

#include <QString>

namespace KVUpgrade {

// Where the installation being upgraded lies and what it holds: the base folders from the
// machine's registry, the rest from the workstation settings file in their Bin folder.
class Config
{
public:
    // articolo: 501 firm edition, 503 company edition, 0 whichever is installed. False
    // with LastErrorDescription set when something is missing.
    bool Init(int articolo);

    QString ClientPath, ServerPath, ReportsPath, LayoutsPath, DictionaryPath, DatabasePath, BackupPath;
    bool IsClient = false;
    bool IsServer = false;
    bool AutoComplete = false;
    bool Is501Present = false;
    bool Is503Present = false;
    QString LastErrorDescription;

private:
    bool fallisce(const QString &description);
};

} // namespace KVUpgrade
