#include "platform/os/FileVersionInfo.h"
#include "platform/data/ConnectionText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileVersionInfo {

FileVersion build()
{
    return {KV_VERSION_MAJOR, KV_VERSION_MINOR, KV_VERSION_PATCH, 0};
}

std::optional<FileVersion> of(const QString &path)
{
    const QString found = ConnectionText::resolveExisting(path);
    if (found.isEmpty())
        return std::nullopt;
    const QFileInfo info(found);
    // The installation's binaries lie beside the running program.
    if (!info.isFile() || info.canonicalPath() != QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath())
        return std::nullopt;
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != QByteArray("\x7f" "ELF", 4))
        return std::nullopt;
    return build();
}

} // namespace FileVersionInfo
