#pragma once

#include "platform/common/DatabaseDefinition.h"
#include "platform/common/DatabaseInfo.h"

#include <QString>
#include <QStringList>

// Makes the firm's databases from the data dictionary.
class DatabaseCreator
{
public:
    // A table as the dictionary defines it.
    struct TableDefinition
    {
        QString name;
        QString ddl;          // CREATE TABLE text
        QStringList indexes;  // CREATE INDEX texts
        bool seeded = false;
    };

    void setDictionaryPath(const QString &file) { m_dictionaryPath = file; }
    const QString &dictionaryPath() const { return m_dictionaryPath; }

    // Creates folder/definition.name.mdb with every table of the logical database, the seed
    // rows of its look-up tables and its version row; never touches an existing file.
    // The trailing arguments are accepted and ignored.
    bool CreateDatabase(const DatabaseDefinition &definition, const QString &folder, const QString &logicalName,
                        void * = nullptr, bool = true, int = 5, bool = true);
    // The log of the last call.
    const QString &logFile() const { return m_logFile; }
    void Close() {}

    // The tables the dictionary gives a logical database, in creation order.
    static QStringList tablesOf(const QString &dictionaryPath, const QString &logicalName);
    static TableDefinition tableDefinition(const QString &dictionaryPath, const QString &name);
    // The statements that make the table as schema.newName; indexes only for the table's own name.
    static QStringList qualified(const TableDefinition &definition, const QString &schema, const QString &newName);

private:
    void log(const QString &line);

    QString m_dictionaryPath;
    QString m_logFile;
    QStringList m_log;
};
