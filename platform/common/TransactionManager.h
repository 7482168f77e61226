#pragma once

#include <memory>

class TransactionStack;

// The transactions of one of the firm's databases: levels on the shared stack.
// Commit and rollback act on this manager's innermost open level.
class TransactionManager
{
public:
    TransactionManager(std::shared_ptr<TransactionStack> stack, int owner) : m_stack(std::move(stack)), m_owner(owner) {}

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool inTransaction() const;
    void Refresh() {}

private:
    std::shared_ptr<TransactionStack> m_stack;
    int m_owner;
};
