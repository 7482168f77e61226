#pragma once

#include <QString>

// Programs and scripts are named as on Windows by the settings and the command lines
// ("QXWordProc.Exe", "setup.bat"); their Linux counterparts drop ".exe" and take ".sh"
// for ".bat" and ".cmd".
namespace ProgramNames {

// The existing file a program path stands for: as given, else its counterpart (names
// matched without regard to case); "" when neither exists.
QString resolve(const QString &path);
// As resolve for a path; a bare name is looked for on the search path only.
QString findProgram(const QString &name);

} // namespace ProgramNames
