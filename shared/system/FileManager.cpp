#include "shared/system/FileManager.h"
#include "platform/controls/Interaction.h"
#include "platform/os/FileSystemObject.h"

#include <QDir>
#include <QFileInfo>

namespace FileManager {

bool BrowseCallbackProc(const QString &folder, const QString &fileName)
{
    if (!FileSystemObject::FolderExists(folder))
        return false;
    if (fileName.isEmpty())
        return true;
    QString path = FileSystemObject::native(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return FileEsiste(path + fileName);
}

QString SfogliaCartella(QWidget *, const QString &title, bool appendSeparator, bool requireFile, const QString &fileName,
                        const QString &startFolder)
{
    try {
        std::function<bool(const QString &)> accept;
        if (requireFile)
            accept = [fileName](const QString &folder) { return BrowseCallbackProc(folder, fileName); };
        QString folder = FileSystemObject::native(Interaction::instance().chooseFolder(title, startFolder, accept));
        if (folder.isEmpty())
            return QString();
        if (appendSeparator && !folder.endsWith(QDir::separator()))
            folder += QDir::separator();
        return folder;
    } catch (...) {
        return QString();
    }
}

bool FileEsiste(const QString &path)
{
    const QString native = FileSystemObject::native(path);
    if (native.isEmpty() || (native.size() > 1 && native.endsWith(QDir::separator())))
        return false;
    return !FileSystemObject::resolve(native).isEmpty();
}

QString TestoVersione(const FileVersion &version)
{
    auto two = [](int number) { return QString::number(number).rightJustified(2, QLatin1Char('0')); };
    return two(version.major) + QLatin1Char('.') + two(version.minor) + QLatin1Char('.') + two(version.revision);
}

QString VersioneFile(const QString &path)
{
    try {
        const auto version = FileVersionInfo::of(path);
        return version ? TestoVersione(*version) : QString();
    } catch (...) {
        return QString();
    }
}

bool IsDriveDiRete(const QString &folder)
{
    try {
        return FileSystemObject::DriveTypeOf(folder) == FileSystemObject::Remote;
    } catch (...) {
        return false;
    }
}

} // namespace FileManager
