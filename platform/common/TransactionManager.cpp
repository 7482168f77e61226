/*
 * Passes each call to the shared stack with this manager's owner number, so that several managers'
 * levels share one transaction.
 */
#include "platform/common/TransactionManager.h"
#include "platform/common/TransactionStack.h"

void TransactionManager::BeginTrans()
{
    m_stack->begin(m_owner);
}

void TransactionManager::CommitTrans()
{
    m_stack->commit(m_owner);
}

void TransactionManager::RollbackTrans()
{
    m_stack->rollback(m_owner);
}

bool TransactionManager::inTransaction() const
{
    return m_stack->hasOpenLevel(m_owner);
}
