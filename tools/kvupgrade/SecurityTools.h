#pragma once

#include <QString>

namespace KVUpgrade {

// The security calls of the upgrade program. The logon of another account, its group
// test, the elevation query and the start under another account have no counterpart
// here: they answer 50 (not supported); the administrator is root.
namespace SecurityTools {

constexpr long NonSupportato = 50;

bool IsAdministrator();
// 0 the account is an administrator, 1 a valid account that is not, else the error code.
long IsAdministratorByName(const QString &user, const QString &password, const QString &domain);
// 0 elevated, 1 not, else the error code; elevated is set only when the query works.
long IsElevated(bool &elevated);
bool IsUACEnabled();
// 0 started (and ended, with wait); else the error code. Error -1 on a system too old.
long RunAsUser(const QString &user, const QString &password, const QString &domain, const QString &commandLine,
               const QString &workingFolder, bool wait);
// The file can be opened for reading.
bool FileExists(const QString &path);
// The system's text for an error code.
QString DescrizioneErroreSistema(long code);

} // namespace SecurityTools

} // namespace KVUpgrade
