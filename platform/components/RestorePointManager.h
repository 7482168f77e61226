#pragma once

#include "platform/components/RestorePoint.h"

#include <QMap>
#include <QString>

// Restore points of the firms of one database folder: each point is a zip archive in
// <database folder>/Ripristino/<firm code>/ holding a consistent copy of the firm's two
// databases and "punto.ini" with the point's properties. The databases are found where
// the firm list "studio.ini" of the folder puts them, else at their usual place
// <code>/<code>.mdb and <code>/Regarch<code>.mdb. No member throws: a failure answers
// False (or an empty list) and leaves its reason in lastError().
class RestorePointManager
{
public:
    struct FirmFiles
    {
        QString main;
        QString regarch;
    };

    // The database folder; True when it exists.
    bool Init(const QString &databaseFolder);
    bool SetFolder(const QString &databaseFolder) { return Init(databaseFolder); }

    // The firm's points by archive file name, in file-name order.
    QMap<QString, RestorePoint> List(const QString &firmCode);
    QMap<QString, RestorePoint> ListPoints(const QString &firmCode) { return List(firmCode); }

    bool Create(const RestorePoint &point);
    bool CreatePoint(const RestorePoint &point) { return Create(point); }

    // archive: the full path of a point of this folder.
    bool Restore(const QString &archive);
    // Moves the archive to the desktop's trash.
    bool Delete(const QString &archive, bool toTrash = true);

    // The firm's two database files.
    FirmFiles firmFiles(const QString &firmCode) const;
    // <database folder>/Ripristino/<firm code>
    QString pointsFolder(const QString &firmCode) const;

    const QString &lastError() const { return m_lastError; }

private:
    bool fail(const QString &message);
    void requireFolder() const;
    // The firm whose points folder holds the archive; path: the archive as found.
    QString firmOfArchive(const QString &archive, QString *path) const;

    QString m_folder;
    QString m_lastError;
};
