#include "platform/os/KnownFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace KnownFolders {

QString temporary()
{
    return QDir::toNativeSeparators(QDir::tempPath());
}

QString windowsFolder()
{
    return QString();
}

QString systemFolder()
{
    return QString();
}

QString special(int id)
{
    switch (id) {
    case Desktop:
    case DesktopDirectory:
    case CommonDesktopDirectory:
        return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    case Programs:
        return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
    case CommonPrograms: {
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
        return all.isEmpty() ? QString() : QDir::toNativeSeparators(all.last());
    }
    case ProgramFiles:
        return QDir::toNativeSeparators(QStringLiteral(KV_INSTALL_PREFIX));
    default:
        return QString();
    }
}

} // namespace KnownFolders
