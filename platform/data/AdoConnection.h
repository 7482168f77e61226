#pragma once

#include "platform/data/DbErrors.h"
#include "platform/data/Recordset.h"

#include <QString>
#include <memory>

class ConnectionState;

// A connection to one database file, opened from a connection text.
class AdoConnection
{
public:
    AdoConnection();
    // A further view of an already open connection.
    explicit AdoConnection(std::shared_ptr<ConnectionState> state, const QString &connectionString = QString());
    ~AdoConnection();

    // Opens the file after "Data Source="; a missing file is error 53 and nothing is created.
    void Open(const QString &connectionString, const QString &user = QString(), const QString &password = QString());
    // Makes a new, empty database file (an existing file is an error) and opens it.
    void Create(const QString &file);
    // Runs one statement; a statement that yields rows gives its recordset, otherwise null.
    // A blank text does nothing. A failure is recorded in errors() and thrown.
    std::shared_ptr<Recordset> Execute(const QString &sql, int *recordsAffected = nullptr, int options = -1);
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    void Close();

    bool isOpen() const;
    QString connectionString() const { return m_connectionString; }
    DbErrors &errors();
    // The file the connection was opened on.
    QString filePath() const;
    qint64 lastInsertId() const;
    const std::shared_ptr<ConnectionState> &state() const { return m_state; }

private:
    std::shared_ptr<ConnectionState> m_state;
    QString m_connectionString;
};
