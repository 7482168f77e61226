#pragma once

#include <QString>

namespace KVUpgrade {

// Helpers of the upgrade program.
namespace Varie {

// Creates the folder (and its parents), passing over every error.
void CreaCartella(const QString &path);
// The Windows folders; "" here, where there are none.
QString WinSystemPath();
QString WinPath();
// The maker's shared folders: under the program files folder of the registry, or where the
// workstation keeps them (PathOrvaldaCommon) when the registry names none; created.
QString OrvaldaSystem();
QString OrvaldaCommon();
// Registers a component or starts a program by its suffix.
bool RegistraOEsegui(const QString &path);
// The installed main program is at least the release's minimum version (QXRequest.ASC in
// the upgrade folder). minimum and installed receive the texts of the refusal.
bool VerificaVersioneMinima(QString &minimum, QString &installed);

} // namespace Varie

// Is the main program of the edition running on this workstation?
namespace PrivacyEsecuzione {

bool ProgrammaInEsecuzione();

} // namespace PrivacyEsecuzione

} // namespace KVUpgrade
