#pragma once

#include "platform/common/DatabaseManager.h"
#include "tests/support/TempFolder.h"

#include <QString>

// The folder of the running program: the build's programs, dictionary, templates and tools lie
// beside every test and benchmark, also in a copy of the folder.
QString programFolder();
// The generated data dictionary of the build.
QString dictionaryFile();

// A general and an archive database, each with a table of orders and a version table, opened together by
// a database manager (the archive and a temporary database attached).
class OrderFiles
{
public:
    OrderFiles();
    QString mainFile() const { return m_folder.file(QStringLiteral("001.mdb")); }
    QString regarchFile() const { return m_folder.file(QStringLiteral("Regarch001.mdb")); }
    // Opens both files on the manager.
    void open(DatabaseManager &manager) const;
    // The order numbers of a table, read on a connection of its own.
    static QList<int> orders(const QString &file, const QString &table);

private:
    TempFolder m_folder;
};
