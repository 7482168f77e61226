#include "platform/os/FileSystemObject.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/KvError.h"
#include "platform/os/NetworkEnumeration.h"
#include "platform/os/ProgramNames.h"

#include <QDir>
#include <QFile>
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

namespace {

// Deletes the entries below folder, then folder; the first refusal is thrown.
void deleteTree(const QString &folder)
{
    QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            deleteTree(entry.absoluteFilePath());
            continue;
        }
        // A read-only file is not forced.
        if (!entry.isSymLink() && !entry.isWritable())
            throw KvError(FileSystemObject::PermissionDenied,
                          QStringLiteral("Autorizzazione negata: ") + QDir::toNativeSeparators(entry.absoluteFilePath()), kSource);
        if (!QFile::remove(entry.absoluteFilePath()))
            throw KvError(FileSystemObject::PermissionDenied,
                          QStringLiteral("Autorizzazione negata: ") + QDir::toNativeSeparators(entry.absoluteFilePath()), kSource);
    }
    if (!QDir().rmdir(folder))
        throw KvError(FileSystemObject::PermissionDenied,
                      QStringLiteral("Autorizzazione negata: ") + QDir::toNativeSeparators(folder), kSource);
}

} // namespace

void FileSystemObject::DeleteFolder(const QString &path, const QString &within)
{
    const QString found = resolve(withoutTrailingSeparators(native(path)));
    if (found.isEmpty() || !QFileInfo(found).isDir())
        throw KvError(PathNotFound, QStringLiteral("Percorso non trovato: ") + path, kSource);
    const QString folder = QFileInfo(found).canonicalFilePath();
    const QString root = QFileInfo(resolve(withoutTrailingSeparators(native(within)))).canonicalFilePath();
    if (root.isEmpty() || folder == root || !folder.startsWith(root + QLatin1Char('/')))
        throw KvError(PermissionDenied,
                      QStringLiteral("La cartella %1 non si trova in %2: non viene eliminata.").arg(native(path), native(within)),
                      kSource);
    deleteTree(folder);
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
