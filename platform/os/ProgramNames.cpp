#include "platform/os/ProgramNames.h"
#include "platform/data/ConnectionText.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString existingFile(const QString &path)
{
    const QString found = ConnectionText::resolveExisting(path);
    if (found.isEmpty() || QFileInfo(found).isFile())
        return found;
    // A folder whose name differs only in case may lie beside the file (the update program
    // and its "UpdatevarKV" folder): the file is the one meant.
    const QFileInfo folder(found);
    for (const QFileInfo &entry : folder.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.fileName().compare(folder.fileName(), Qt::CaseInsensitive) == 0)
            return QDir::toNativeSeparators(entry.filePath());
    return QString();
}

QString counterpart(const QString &path)
{
    if (path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return path.chopped(4);
    if (path.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".cmd"), Qt::CaseInsensitive))
        return path.chopped(4) + QStringLiteral(".sh");
    return QString();
}

} // namespace

namespace ProgramNames {

QString resolve(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString given = existingFile(path);
    if (!given.isEmpty())
        return given;
    const QString other = counterpart(path);
    return other.isEmpty() ? QString() : existingFile(other);
}

QString findProgram(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return resolve(name);
    QString found = QStandardPaths::findExecutable(name);
    const QString other = counterpart(name);
    if (found.isEmpty() && !other.isEmpty())
        found = QStandardPaths::findExecutable(other);
    return found;
}

} // namespace ProgramNames
