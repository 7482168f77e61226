#pragma once

#include <QString>
#include <optional>

struct FileVersion
{
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
};

// The version information of a program file. The programs and libraries of the
// installation carry the build's version; any other file has none.
namespace FileVersionInfo {

std::optional<FileVersion> of(const QString &path);
// The build's own version.
FileVersion build();

} // namespace FileVersionInfo
