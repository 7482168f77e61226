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

// The version information of a program file. Every program and library of the suite
// carries its own version inside its file, readable wherever the file lies; any other
// file has none.
namespace FileVersionInfo {

// A Windows program name answers for its Linux counterpart.
std::optional<FileVersion> of(const QString &path);
// The build's own version.
FileVersion build();

} // namespace FileVersionInfo
