#pragma once

#include "platform/data/DbErrors.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// What every view of one open SQLite connection shares: the handle, the attached
// files and the failures. Recordsets keep it alive; Close makes them unusable.
class ConnectionState
{
public:
    ConnectionState() = default;
    ConnectionState(const ConnectionState &) = delete;
    ConnectionState &operator=(const ConnectionState &) = delete;
    ~ConnectionState();

    // Opens an existing file (create = false: a missing file is error 53), or a new one
    // (create = true: an existing file is an error). Sets the connection up.
    void open(const QString &file, bool create);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // Changes at every close, so that what was read before knows it is stale.
    quint64 generation() const { return m_generation; }

    sqlite3 *handle() const { return m_db; }
    const QString &mainFile() const { return m_mainFile; }
    DbErrors &errors() { return m_errors; }

    // Attaches a file under a schema name; the file must exist unless create is set.
    void attach(const QString &file, const QString &schema, bool create = false);
    void detach(const QString &schema);
    // The file attached under a schema ("main" for the opened file); "" when none.
    QString fileOfSchema(const QString &schema) const;
    // The schema of a file of the connection; an unknown existing file is attached
    // under a fresh alias.
    QString schemaForFile(const QString &path);

    // Prepares one statement after the layer's rewrites; throws after recording a failure.
    sqlite3_stmt *prepare(const QString &sql);
    // Runs a statement that yields no rows; answers the rows changed.
    int exec(const QString &sql);
    // Records a database failure in the errors and throws it; nativeError is the database's code.
    [[noreturn]] void fail(const QString &message, const QString &sql = QString(), int nativeError = 0);
    [[noreturn]] void failFromHandle(const QString &sql = QString());

    // The rows changed by a statement run after total_changes was totalBefore: sqlite3_changes
    // alone still answers the last INSERT, UPDATE or DELETE after any other statement.
    int changesSince(qint64 totalBefore) const;
    qint64 totalChanges() const;

    int lastChanges() const { return m_lastChanges; }
    void setLastChanges(int changes) { m_lastChanges = changes; }

    // Milliseconds a statement waits for another connection's lock.
    static int busyTimeout();

    // The program's open connection that holds a database file, so that readers of that
    // file (the reports) use it rather than a connection of their own; null when none
    // does. The program installs the answer once it keeps connections open.
    using SharedResolver = std::function<std::shared_ptr<ConnectionState>(const QString &file)>;
    static void setSharedResolver(SharedResolver resolver);
    static std::shared_ptr<ConnectionState> sharedFor(const QString &file);
    static void setBusyTimeout(int milliseconds);

private:
    void setUp();

    sqlite3 *m_db = nullptr;
    QString m_mainFile;
    QMap<QString, QString> m_attached;   // lower-case schema -> file
    DbErrors m_errors;
    int m_aliasCounter = 0;
    int m_lastChanges = 0;
    quint64 m_generation = 0;
};
