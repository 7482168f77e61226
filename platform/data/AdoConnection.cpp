#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <sqlite3.h>

AdoConnection::AdoConnection() : m_state(std::make_shared<ConnectionState>())
{
}

AdoConnection::AdoConnection(std::shared_ptr<ConnectionState> state, const QString &connectionString)
    : m_state(std::move(state)), m_connectionString(connectionString)
{
    if (m_connectionString.isEmpty() && m_state)
        m_connectionString = ConnectionText::forFile(m_state->mainFile());
}

AdoConnection::~AdoConnection() = default;

void AdoConnection::Open(const QString &connectionString, const QString &, const QString &)
{
    const QString file = ConnectionText::dataSource(connectionString);
    if (file.isEmpty())
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Il testo di connessione non indica alcun database: ") + connectionString,
                      QStringLiteral("Kestrova.SQLite"));
    m_state->open(file, false);
    m_connectionString = connectionString;
}

void AdoConnection::Create(const QString &file)
{
    m_state->open(file, true);
    m_connectionString = ConnectionText::forFile(file);
}

std::shared_ptr<Recordset> AdoConnection::Execute(const QString &sql, int *recordsAffected, int)
{
    if (recordsAffected)
        *recordsAffected = 0;
    sqlite3_stmt *stmt = m_state->acquire(sql);
    if (!stmt)
        return nullptr;
    if (sqlite3_column_count(stmt) > 0)
        return std::make_shared<Recordset>(m_state, stmt, sql);
    const qint64 before = m_state->totalChanges();
    const int rc = m_state->step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        try {
            m_state->failFromHandle(sql);
        } catch (...) {
            m_state->release(stmt);
            throw;
        }
    }
    const int changes = m_state->changesSince(before);
    m_state->release(stmt);
    m_state->setLastChanges(changes);
    if (recordsAffected)
        *recordsAffected = changes;
    return nullptr;
}

void AdoConnection::BeginTrans()
{
    m_state->exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void AdoConnection::CommitTrans()
{
    m_state->exec(QStringLiteral("COMMIT"));
}

void AdoConnection::RollbackTrans()
{
    if (m_state->isOpen() && sqlite3_get_autocommit(m_state->handle()) == 0)
        m_state->exec(QStringLiteral("ROLLBACK"));
}

void AdoConnection::Close()
{
    m_state->close();
}

bool AdoConnection::isOpen() const
{
    return m_state && m_state->isOpen();
}

DbErrors &AdoConnection::errors()
{
    return m_state->errors();
}

QString AdoConnection::filePath() const
{
    return m_state->mainFile();
}

qint64 AdoConnection::lastInsertId() const
{
    return m_state->isOpen() ? sqlite3_last_insert_rowid(m_state->handle()) : 0;
}
