#include "tests/support/FirmFiles.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString dictionaryFile()
{
    return QDir(programFolder()).filePath(QStringLiteral("dictionary.mdb"));
}

OrderFiles::OrderFiles()
{
    AdoConnection main;
    main.Create(mainFile());
    main.Execute(QStringLiteral("CREATE TABLE Ordini (Numero INTEGER PRIMARY KEY, Cliente VARCHAR(50) COLLATE NOCASE)"));
    // A version table, as every database of the program has: the manager knows it for one.
    main.Execute(QStringLiteral("CREATE TABLE Versione (Versione VARCHAR(8) COLLATE NOCASE)"));
    main.Close();
    AdoConnection archive;
    archive.Create(regarchFile());
    archive.Execute(QStringLiteral("CREATE TABLE regarchOrdini (Numero INTEGER PRIMARY KEY, Cliente VARCHAR(50) COLLATE NOCASE)"));
    archive.Execute(QStringLiteral("CREATE TABLE regarchVersione (Versione VARCHAR(8) COLLATE NOCASE)"));
    archive.Close();
}

void OrderFiles::open(DatabaseManager &manager) const
{
    manager.setDictionaryPath(dictionaryFile());
    ASSERT_TRUE(manager.OpenMain({QStringLiteral("Kestrova"), 1, QString(), mainFile()}));
    ASSERT_TRUE(manager.OpenRegarch({QStringLiteral("Regarch"), 1, QString(), regarchFile()}));
}

QList<int> OrderFiles::orders(const QString &file, const QString &table)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(file));
    QList<int> numbers;
    for (auto rows = connection.Execute(QStringLiteral("SELECT Numero FROM %1 ORDER BY Numero").arg(table)); !rows->eof();
         rows->MoveNext())
        numbers << rows->value(QStringLiteral("Numero")).toInt();
    return numbers;
}
