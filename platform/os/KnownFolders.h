#pragma once

#include <QString>

// The system's folders, by the Windows special-folder ids that the programs ask for.
// Windows has a Windows folder and a system folder; Linux has neither.
namespace KnownFolders {

constexpr int Desktop = 0;
constexpr int Programs = 2;             // the user's program menu
constexpr int DesktopDirectory = 16;
constexpr int CommonPrograms = 23;      // the program menu of every user
constexpr int CommonDesktopDirectory = 25;
constexpr int ProgramFiles = 38;

QString temporary();
QString windowsFolder();
QString systemFolder();
// Without a final separator; "" for an id without a counterpart here.
QString special(int id);

} // namespace KnownFolders
