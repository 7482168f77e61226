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
        QStringList indexes;  // CREATE INDEX and CREATE TRIGGER texts
        bool seeded = false;
    };

    void setDictionaryPath(const QString &file) { m_dictionaryPath = file; }
    const QString &dictionaryPath() const { return m_dictionaryPath; }

    // Creates folder/definition.name.mdb with every table of the logical database, the seed
    // rows of its look-up tables and its version row; never touches an existing file.
    // The trailing arguments are accepted and ignored.
    bool CreateDatabase(const DatabaseDefinition &definition, const QString &folder, const QString &logicalName,
                        void * = nullptr, bool = true, int = 5, bool = true);
    // Brings an existing database in line with the dictionary's logical database: makes
    // the tables, columns and indexes it lacks as the dictionary gives them and makes the
    // logical database's views anew; drops nothing, changes no row, creates no file. All
    // or nothing: a failure leaves the file as it was. Counts tables made, columns added
    // and views made.
    bool AlignDatabase(const DatabaseInfo &database, const QString &logicalName, int &tablesCreated,
                       int &columnsAdded, int &viewsMade);
    // The log of the last call (Windows-1252), in the system's temporary folder; the
    // caller removes it once read. An alignment's log is named after the run
    // (ProcessFiles, of the kind AlignmentLogKind), so that a killed run's can be told.
    const QString &logFile() const { return m_logFile; }
    // What the last alignment found for the operator to verify (an archive's registrations
    // that earlier changes left with no version in force), one line each; never rewritten.
    const QStringList &findings() const { return m_findings; }
    static const QString AlignmentLogKind;
    void Close() {}

    // The tables the dictionary gives a logical database, in creation order.
    static QStringList tablesOf(const QString &dictionaryPath, const QString &logicalName);
    static TableDefinition tableDefinition(const QString &dictionaryPath, const QString &name);
    // The statements that make the table as schema.newName; indexes only for the table's own name.
    static QStringList qualified(const TableDefinition &definition, const QString &schema, const QString &newName);

    // The column definitions of a CREATE TABLE text, as written (comments left out),
    // in order; table constraints are not columns.
    static QStringList columnDefinitions(const QString &ddl);

private:
    void log(const QString &line);
    void startLog(const QString &name);
    void writeLog() const;

    QString m_dictionaryPath;
    QString m_logFile;
    QStringList m_log;
    QStringList m_findings;
};
