#include "platform/data/Command.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionState.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <sqlite3.h>

namespace SqliteValues {
void bind(sqlite3_stmt *stmt, int position, const KvValue &value);
}

Parameter &Parameters::item(int index)
{
    if (index < 0 || index >= count())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("Parameters.Item"));
    return m_items[index];
}

Parameter &Parameters::item(const QString &name)
{
    for (Parameter &parameter : m_items)
        if (parameter.name().compare(name, Qt::CaseInsensitive) == 0)
            return parameter;
    throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Parametro sconosciuto: ") + name,
                  QStringLiteral("Parameters.Item"));
}

Command::~Command()
{
    finalize();
}

void Command::finalize()
{
    if (m_statement) {
        if (m_connection)
            m_connection->release(m_statement);
        else
            sqlite3_finalize(m_statement);
        m_statement = nullptr;
        m_ran = false;
    }
}

void Command::setActiveConnection(const AdoConnection &connection)
{
    finalize();
    m_connection = connection.state();
}

void Command::setCommandText(const QString &sql)
{
    if (sql != m_sql)
        finalize();
    m_sql = sql;
}

std::shared_ptr<Recordset> Command::Execute(int *recordsAffected)
{
    if (recordsAffected)
        *recordsAffected = 0;
    if (!m_connection || !m_connection->isOpen())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il comando non ha una connessione aperta."),
                      QStringLiteral("Command.Execute"));
    // A statement closed with its connection is prepared again.
    if (m_statement && sqlite3_db_handle(m_statement) != m_connection->handle())
        finalize();
    if (!m_statement)
        m_statement = m_connection->acquire(m_sql);
    if (!m_statement)
        return nullptr;

    // A kept statement comes reset; this command's own is reset before it is bound again.
    if (m_ran) {
        sqlite3_reset(m_statement);
        m_ran = false;
    }
    if (sqlite3_bind_parameter_count(m_statement) > m_parameters.count())
        sqlite3_clear_bindings(m_statement);
    for (int i = 0; i < m_parameters.count(); ++i)
        SqliteValues::bind(m_statement, i + 1, m_parameters.item(i).value());

    if (sqlite3_column_count(m_statement) > 0) {
        sqlite3_stmt *rows = m_statement;
        m_statement = nullptr;
        return std::make_shared<Recordset>(m_connection, rows, m_sql);
    }
    const qint64 before = m_connection->totalChanges();
    const int rc = m_connection->step(m_statement);
    if (rc != SQLITE_DONE) {
        // A failed run may still hold a lock: it is given up before the failure is told.
        sqlite3_reset(m_statement);
        m_connection->failFromHandle(m_sql);
    }
    // Run to its end, the statement holds no lock: the reset waits for its next run, or for
    // its return to the connection.
    m_ran = true;
    const int changes = m_connection->changesSince(before);
    m_connection->setLastChanges(changes);
    if (recordsAffected)
        *recordsAffected = changes;
    return nullptr;
}
