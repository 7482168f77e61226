#pragma once

#include <QString>
#include <QStringList>

// The scripting run time's file system object. Paths are accepted with either separator;
// every name is looked for by its exact spelling first, then without regard to case.
class FileSystemObject
{
public:
    enum DriveType { UnknownDrive = 0, Removable = 1, Fixed = 2, Remote = 3 };
    // Its failures, as the run time numbers them.
    static constexpr int PathNotFound = 76;
    static constexpr int FileAlreadyExists = 58;
    static constexpr int PermissionDenied = 70;

    // True for files only; a Windows program name answers for its Linux counterpart too.
    static bool FileExists(const QString &path);
    static bool FolderExists(const QString &path);
    // One level; an existing folder or a missing parent is an error.
    static void CreateFolder(const QString &path);
    // Deletes the folder with everything in it, without forcing read-only files. Only a
    // folder inside within (itself excluded) is deleted: any other is refused, as is a
    // missing one. A failure leaves what could not be deleted and names the first entry.
    static void DeleteFolder(const QString &path, const QString &within);
    // The sub-folders' full paths in name order; a missing folder is an error.
    static QStringList SubFolders(const QString &folder);
    // The two parts with one separator between them.
    static QString BuildPath(const QString &path, const QString &name);
    static QString GetBaseName(const QString &path);
    static QString GetParentFolderName(const QString &path);
    // "rad" + five random hexadecimal digits + ".tmp"; nothing is created.
    static QString GetTempName();
    // 2: the temporary folder; "" for the others.
    static QString GetSpecialFolder(int id);
    // Remote for a path on a network file system; UnknownDrive for a missing path.
    static int DriveTypeOf(const QString &path);

    // The existing entry a path names; "" when there is none.
    static QString resolve(const QString &path);
    // The path with native separators.
    static QString native(const QString &path);
};
