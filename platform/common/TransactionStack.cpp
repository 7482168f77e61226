#include "platform/common/TransactionStack.h"
#include "platform/data/ConnectionState.h"
#include "platform/errors/KvError.h"

#include <sqlite3.h>

namespace {

QString savepointName(int number)
{
    return QStringLiteral("kvlevel%1").arg(number);
}

} // namespace

void TransactionStack::begin(int owner)
{
    // Levels left by a transaction the database has ended (a closed connection) are gone.
    if (!m_levels.isEmpty() && (!m_connection->isOpen() || sqlite3_get_autocommit(m_connection->handle()) != 0))
        m_levels.clear();
    if (m_levels.isEmpty()) {
        m_connection->exec(QStringLiteral("BEGIN IMMEDIATE"));
        m_levels.append({owner, false, 0});
        return;
    }
    // Named by its depth: a level's name is free again once it closed, so that the same
    // few statements serve every transaction.
    const int number = m_levels.size();
    m_connection->exec(QStringLiteral("SAVEPOINT ") + savepointName(number));
    m_levels.append({owner, false, number});
}

int TransactionStack::innermostOpen(int owner) const
{
    for (int i = m_levels.size() - 1; i >= 0; --i)
        if (m_levels.at(i).owner == owner && !m_levels.at(i).committed)
            return i;
    return -1;
}

bool TransactionStack::hasOpenLevel(int owner) const
{
    return innermostOpen(owner) >= 0;
}

void TransactionStack::commit(int owner)
{
    const int index = innermostOpen(owner);
    if (index < 0)
        return;
    m_levels[index].committed = true;
    closeCommittedLevels();
}

void TransactionStack::closeCommittedLevels()
{
    while (!m_levels.isEmpty() && m_levels.last().committed) {
        const Level level = m_levels.last();
        if (level.savepoint != 0) {
            m_connection->exec(QStringLiteral("RELEASE ") + savepointName(level.savepoint));
            m_levels.removeLast();
            continue;
        }
        try {
            m_connection->exec(QStringLiteral("COMMIT"));
        } catch (const KvError &) {
            // A commit that cannot be written leaves nothing half done.
            abandon();
            throw;
        }
        m_levels.removeLast();
    }
}

void TransactionStack::rollback(int owner)
{
    const int index = innermostOpen(owner);
    if (index < 0)
        return;
    const Level level = m_levels.at(index);
    // The database may have ended the whole transaction itself after a failure.
    if (level.savepoint == 0 || sqlite3_get_autocommit(m_connection->handle()) != 0) {
        abandon();
        return;
    }
    m_connection->exec(QStringLiteral("ROLLBACK TO ") + savepointName(level.savepoint));
    m_connection->exec(QStringLiteral("RELEASE ") + savepointName(level.savepoint));
    m_levels.resize(index);
    closeCommittedLevels();
}

void TransactionStack::abandon()
{
    m_levels.clear();
    if (m_connection->isOpen() && sqlite3_get_autocommit(m_connection->handle()) == 0)
        m_connection->exec(QStringLiteral("ROLLBACK"));
}
