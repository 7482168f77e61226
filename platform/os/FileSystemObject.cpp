#include "platform/os/FileSystemObject.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/KvError.h"
#include "platform/os/NetworkEnumeration.h"
#include "platform/os/ProgramNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString kSource = QStringLiteral("FileSystemObject");

QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString FileSystemObject::native(const QString &path)
{
    return QDir::toNativeSeparators(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QString FileSystemObject::resolve(const QString &path)
{
    return ConnectionText::resolveExisting(path);
}

bool FileSystemObject::FileExists(const QString &path)
{
    return !ProgramNames::resolve(path).isEmpty();
}

bool FileSystemObject::FolderExists(const QString &path)
{
    const QString found = resolve(path);
    return !found.isEmpty() && QFileInfo(found).isDir();
}

void FileSystemObject::CreateFolder(const QString &path)
{
    const QString folder = withoutTrailingSeparators(native(path));
    if (!resolve(folder).isEmpty())
        throw KvError(FileAlreadyExists, QStringLiteral("Il file esiste già: ") + folder, kSource);
    const QFileInfo info(folder);
    const QString parent = resolve(info.path());
    if (parent.isEmpty() || !QFileInfo(parent).isDir())
        throw KvError(PathNotFound, QStringLiteral("Percorso non trovato: ") + folder, kSource);
    if (!QDir(parent).mkdir(info.fileName()))
        throw KvError(PermissionDenied, QStringLiteral("Autorizzazione negata: ") + folder, kSource);
}

QStringList FileSystemObject::SubFolders(const QString &folder)
{
    const QString found = resolve(folder);
    if (found.isEmpty() || !QFileInfo(found).isDir())
        throw KvError(PathNotFound, QStringLiteral("Percorso non trovato: ") + folder, kSource);
    const QDir dir(found);
    QStringList paths;
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name))
        paths << QDir::toNativeSeparators(dir.filePath(name));
    return paths;
}

QString FileSystemObject::BuildPath(const QString &path, const QString &name)
{
    QString head = native(path);
    QString tail = native(name);
    if (head.isEmpty())
        return tail;
    while (head.size() > 1 && head.endsWith(QDir::separator()))
        head.chop(1);
    while (tail.startsWith(QDir::separator()))
        tail.remove(0, 1);
    return head.endsWith(QDir::separator()) ? head + tail : head + QDir::separator() + tail;
}

QString FileSystemObject::GetBaseName(const QString &path)
{
    const QString name = QFileInfo(withoutTrailingSeparators(native(path))).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString FileSystemObject::GetParentFolderName(const QString &path)
{
    const QString cleaned = withoutTrailingSeparators(native(path));
    const int slash = cleaned.lastIndexOf(QDir::separator());
    if (slash < 0)
        return QString();
    return slash == 0 ? QString(QDir::separator()) : cleaned.left(slash);
}

QString FileSystemObject::GetTempName()
{
    const QString digits = QString::number(QRandomGenerator::global()->bounded(0x100000), 16).rightJustified(5, QLatin1Char('0'));
    return QStringLiteral("rad") + digits.toUpper() + QStringLiteral(".tmp");
}

QString FileSystemObject::GetSpecialFolder(int id)
{
    return id == 2 ? QDir::toNativeSeparators(QDir::tempPath()) : QString();
}

int FileSystemObject::DriveTypeOf(const QString &path)
{
    const QString found = resolve(path);
    if (found.isEmpty())
        return UnknownDrive;
    return NetworkEnumeration::shareOf(found) ? Remote : Fixed;
}
