#include "platform/common/DatabaseConnection.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace {

void requireOpen(const std::shared_ptr<ConnectionState> &state)
{
    if (!state || !state->isOpen())
        throw KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("Il database non è aperto."),
                      QStringLiteral("DatabaseConnection"));
}

} // namespace

bool DatabaseConnection::Execute(const QString &sql, int, int, int *recordsAffected)
{
    requireOpen(m_state);
    AdoConnection connection(m_state);
    connection.Execute(sql, recordsAffected);
    return true;
}

std::shared_ptr<Recordset> DatabaseConnection::OpenRecordset(const QString &sql, int, int, int, int, int, int)
{
    requireOpen(m_state);
    AdoConnection connection(m_state);
    std::shared_ptr<Recordset> rows = connection.Execute(sql);
    if (!rows)
        throw KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("L'istruzione non restituisce righe: ") + sql,
                      QStringLiteral("DatabaseConnection.OpenRecordset"));
    return rows;
}

int DatabaseConnection::recordsAffected() const
{
    return m_state ? m_state->lastChanges() : 0;
}

AdoConnection DatabaseConnection::adoConnection() const
{
    return AdoConnection(m_state, ConnectionText::forFile(filePath()));
}

QString DatabaseConnection::filePath() const
{
    return m_state ? m_state->fileOfSchema(m_schema) : QString();
}

bool DatabaseConnection::isOpen() const
{
    return m_state && m_state->isOpen() && !filePath().isEmpty();
}

void DatabaseConnection::Close()
{
    if (m_state)
        m_state->close();
}
