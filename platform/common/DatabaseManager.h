#pragma once

#include "platform/common/DatabaseConnection.h"
#include "platform/common/DatabaseInfo.h"
#include "platform/common/SqlDialect.h"
#include "platform/common/TransactionManager.h"
#include "platform/data/DbErrors.h"
#include "platform/os/LockFileUsers.h"

#include <QHash>
#include <QString>
#include <memory>

class ConnectionState;
class TransactionStack;

// The firm's databases on one SQLite connection: the general database is the main
// schema, the archive and the temporary database are attached.
class DatabaseManager
{
public:
    static const QString MainSchema;     // "main"
    static const QString RegarchSchema;  // "regarch"
    static const QString TempSchema;     // "dittatmp"

    // The driver's first member is the SQL dialect.
    class Driver
    {
    public:
        SqlDialect &sqlDialect() { return m_dialect; }
        SqlDialect &item(int) { return m_dialect; }

    private:
        SqlDialect m_dialect;
    };

    DatabaseManager();
    ~DatabaseManager();

    // Each answers False after reporting the reason to the error reporter.
    bool OpenMain(const DatabaseInfo &info);
    bool OpenRegarch(const DatabaseInfo &info);
    // A fresh file for this workstation and run, in the system's temporary folder, with
    // the tables the dictionary gives the temporary database.
    bool OpenTemp(const QString &name = QStringLiteral("DITTATMP"));
    void Close();
    // Removes the temporary databases of this workstation whose program is no longer
    // running (one is left behind by every run that was killed); answers how many.
    static int RemoveAbandonedTemp(const QString &name = QStringLiteral("DITTATMP"));

    DatabaseConnection &mainConnection() { return m_main; }
    DatabaseConnection &regarchConnection() { return m_regarch; }
    DatabaseConnection &tempConnection() { return m_temp; }
    TransactionManager &mainTransactions() { return m_mainTransactions; }
    TransactionManager &regarchTransactions() { return m_regarchTransactions; }
    TransactionManager &tempTransactions() { return m_tempTransactions; }
    Driver &driver() { return m_driver; }
    DbErrors &errors();

    // "schema.Table" for a table or view of any of the three databases, without regard
    // to case; an unknown name is error 5.
    QString TableName(const QString &name, int = -1, int = 0);
    // (name): re-creates, empty, the temporary table the dictionary defines.
    // (source, scratch): re-creates, empty, the temporary table scratch with source's columns.
    void CreateTempTable(const QString &name, const QString &scratch = QString(), bool = true);
    QString TempTableName(const QString &name) { return TableName(name); }

    // The data dictionary that the temporary tables come from.
    void setDictionaryPath(const QString &file) { m_dictionaryPath = file; }
    const QString &dictionaryPath() const { return m_dictionaryPath; }
    QString tempFile() const { return m_tempFile; }
    const std::shared_ptr<ConnectionState> &state() const { return m_state; }

private:
    void refreshNames();
    // Why the file of the schema is no database of that logical database of the dictionary
    // (it holds none of its tables); "" when it is one.
    QString notOurDatabase(const QString &schema, const QString &logicalName);
    bool report(const QString &procedure, const QString &description, int number);
    void createTempTableFromDictionary(const QString &name);

    std::shared_ptr<ConnectionState> m_state;
    std::shared_ptr<TransactionStack> m_stack;
    DatabaseConnection m_main, m_regarch, m_temp;
    TransactionManager m_mainTransactions, m_regarchTransactions, m_tempTransactions;
    Driver m_driver;
    QHash<QString, QString> m_names;   // lower-case name -> "schema.Name"
    QString m_dictionaryPath;
    QString m_tempFile;
    LockFileUsers m_users;   // this workstation's lines in the firm files' registers
};
