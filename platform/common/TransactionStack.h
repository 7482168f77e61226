#pragma once

#include <QString>
#include <QVector>
#include <memory>

class ConnectionState;

// The one stack of transaction levels of the shared connection. The first level is
// BEGIN IMMEDIATE, inner levels are savepoints. A level committed while later levels
// are open takes effect when they close; rolling a level back undoes every later one.
class TransactionStack
{
public:
    explicit TransactionStack(std::shared_ptr<ConnectionState> connection) : m_connection(std::move(connection)) {}

    void begin(int owner);
    // Both do nothing when the owner has no open level.
    void commit(int owner);
    void rollback(int owner);
    bool hasOpenLevel(int owner) const;
    int depth() const { return m_levels.size(); }
    // Rolls everything back (the program ends, or the connection closes).
    void abandon();

private:
    struct Level
    {
        int owner;
        bool committed;
        int savepoint;   // 0 for the outermost level
    };

    int innermostOpen(int owner) const;
    void closeCommittedLevels();

    std::shared_ptr<ConnectionState> m_connection;
    QVector<Level> m_levels;
};
