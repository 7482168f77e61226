#pragma once

// The firm the archive benchmarks work on: its two databases made by the dictionary,
// opened by the program's database manager, and the same files on a bare SQLite
// connection.

#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/SqlFunctions.h"
#include "tests/support/FirmFiles.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>

inline DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

inline bool createFirm(const QString &folder)
{
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    return creator.CreateDatabase({QStringLiteral("001"), 1, folder}, folder, QStringLiteral("Kestrova"))
           && creator.CreateDatabase({QStringLiteral("Regarch001"), 1, folder}, folder, QStringLiteral("Regarch"));
}

inline bool openFirm(const QString &folder)
{
    databases().setDictionaryPath(dictionaryFile());
    return databases().OpenMain({QStringLiteral("Kestrova"), 1, QString(), QDir(folder).filePath(QStringLiteral("001.mdb"))})
           && databases().OpenRegarch({QStringLiteral("Regarch"), 1, QString(), QDir(folder).filePath(QStringLiteral("Regarch001.mdb"))});
}

// A firm made as the firm's creation makes it (tables, then the views of the database named,
// "Kestrova" or "Regarch"), filled by the benchmark and opened with its temporary database.
inline bool openFilledFirm(const QString &folder, const QString &viewsOf, const std::function<void()> &fill)
{
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    const QString file = viewsOf == QLatin1String("Regarch") ? QStringLiteral("Regarch001") : QStringLiteral("001");
    int tables = 0, columns = 0, views = 0;
    if (!createFirm(folder)
        || !creator.AlignDatabase({file, 1, QString(), QDir(folder).filePath(file + QStringLiteral(".mdb"))}, viewsOf, tables, columns, views)) {
        std::fprintf(stderr, "the firm's databases could not be made\n");
        return false;
    }
    fill();
    if (!openFirm(folder) || !databases().OpenTemp()) {
        std::fprintf(stderr, "the firm's databases could not be opened\n");
        return false;
    }
    return true;
}

inline void exec(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, message);
        sqlite3_free(message);
        std::exit(1);
    }
}

inline sqlite3 *openBare(const QString &folder)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath(QStringLiteral("001.mdb"))).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    SqlFunctions::registerAll(db);
    const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(QDir(folder).filePath(QStringLiteral("Regarch001.mdb"))) + "' AS regarch";
    exec(db, attach.constData());
    exec(db, "PRAGMA main.journal_mode=DELETE");
    exec(db, "PRAGMA regarch.journal_mode=DELETE");
    return db;
}

