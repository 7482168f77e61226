#pragma once

#include <QString>

namespace UpdateVarKV {

// One firm of the installation with its two databases and what the update is to do to them.
struct Database
{
    QString Key;    // "K" + the firm's section of STUDIO.INI
    QString Name;
    QString GEN_Path;
    QString GEN_Version;
    QString Regarch_Path;
    QString Regarch_Version;

    QString GEN_UpdateFromVersion;
    QString GEN_UpdateToVersion;
    bool GEN_UpdateNotAvailable = false;
    bool GEN_ToUpdate = false;
    QString Regarch_UpdateFromVersion;
    QString Regarch_UpdateToVersion;
    bool Regarch_UpdateNotAvailable = false;
    bool Regarch_ToUpdate = false;
};

} // namespace UpdateVarKV
