#pragma once

#include <QString>

namespace KVUpgrade {

// Shortcuts: desktop entry files that start a program.
namespace ShellFunc {

// Nothing and False when the link file or the target is empty; False on any error.
bool CreateShellLink(const QString &linkFile, const QString &target, const QString &workingFolder, const QString &arguments,
                     const QString &description, const QString &iconFile, int iconIndex, int showCommand);
// A special folder's path without the final separator; False when the system has none.
bool GetSpecialFolderPath(int id, QString &path);

} // namespace ShellFunc

} // namespace KVUpgrade
