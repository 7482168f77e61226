#pragma once

#include "platform/data/AdoConnection.h"
#include "platform/data/Recordset.h"

#include <QString>
#include <memory>

class ConnectionState;

// One of the firm's databases as seen through the shared connection: every
// statement reaches the tables of all three files.
class DatabaseConnection
{
public:
    DatabaseConnection(std::shared_ptr<ConnectionState> state, const QString &schema)
        : m_state(std::move(state)), m_schema(schema) {}

    // Runs one statement inside the open transaction; a failure is recorded and thrown.
    bool Execute(const QString &sql, int options = 0, int reserved = 0, int *recordsAffected = nullptr);
    std::shared_ptr<Recordset> OpenRecordset(const QString &sql, int cursor = 2, int lock = 0, int cache = 100,
                                             int = 0, int = 0, int = 0);
    int recordsAffected() const;
    // A connection object whose text names this view's file.
    AdoConnection adoConnection() const;
    QString filePath() const;
    const QString &schema() const { return m_schema; }
    bool isOpen() const;
    // Closes the shared connection, and with it every view.
    void Close();

private:
    std::shared_ptr<ConnectionState> m_state;
    QString m_schema;
};
