#pragma once

#include "platform/data/DbErrors.h"
#include "platform/data/ResultColumns.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// What every view of one open SQLite connection shares: the handle, the attached
// files and the failures. Recordsets keep it alive; Close makes them unusable.
class ConnectionState
{
public:
    // A wait for a lock that another connection holds, as the operator is to be told of
    // it: reported when it has lasted a while, again as it goes on, and once when it ends.
    struct LockWait
    {
        QString file;
        int waited = 0;    // milliseconds
        int limit = 0;     // milliseconds the wait may last
        bool ended = false;
    };
    using LockWaitObserver = std::function<void(const LockWait &)>;
    // Milliseconds of waiting before the observer hears of it.
    static constexpr int WaitShownAfter = 1000;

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

    // How a file is attached: an existing file to read and write, a file made when missing,
    // or an existing file only read, that a transaction of this connection never locks for
    // writing (other workstations write to it meanwhile).
    enum class Attach { Existing, Create, ReadOnly };
    // Attaches a file under a schema name.
    void attach(const QString &file, const QString &schema, Attach how = Attach::Existing);
    void detach(const QString &schema);
    // The file attached under a schema ("main" for the opened file); "" when none.
    QString fileOfSchema(const QString &schema) const;
    // The schema of a file of the connection; an unknown existing file is attached
    // under a fresh alias.
    QString schemaForFile(const QString &path);

    // Prepares one statement after the layer's rewrites; throws after recording a failure.
    sqlite3_stmt *prepare(const QString &sql);
    // A statement of the text as prepare gives it, or one of the same text kept from an earlier
    // run when that one is free; it goes back with release. Loops that run one text many times
    // then prepare it once.
    sqlite3_stmt *acquire(const QString &sql);
    // A statement done with. One that acquire gave is reset, its bindings cleared, and kept for
    // the next run of its text; any other is finalized.
    void release(sqlite3_stmt *statement);
    // The result columns kept with a statement that acquire gave, as its last run read them;
    // null when none are kept. Valid while the statement's preparation count is theirs.
    std::shared_ptr<const ResultColumns> keptColumns(sqlite3_stmt *statement) const;
    // Keeps the result columns with a statement that acquire gave, for its next run.
    void keepColumns(sqlite3_stmt *statement, std::shared_ptr<const ResultColumns> columns);
    // Runs a statement that yields no rows; answers the rows changed.
    int exec(const QString &sql);
    // sqlite3_step of a statement of this connection; every statement is stepped here, so
    // that a wait for a lock is known to have ended.
    int step(sqlite3_stmt *statement);
    // Ends a wait for a lock that was reported, for work that waited outside step.
    void endLockWait();
    // Records a database failure in the errors and throws it; nativeError is the database's code.
    [[noreturn]] void fail(const QString &message, const QString &sql = QString(), int nativeError = 0);
    [[noreturn]] void failFromHandle(const QString &sql = QString());

    // The rows changed by a statement run after total_changes was totalBefore: sqlite3_changes
    // alone still answers the last INSERT, UPDATE or DELETE after any other statement.
    int changesSince(qint64 totalBefore) const;
    qint64 totalChanges() const;

    int lastChanges() const { return m_lastChanges; }
    void setLastChanges(int changes) { m_lastChanges = changes; }

    // Milliseconds a statement waits for another connection's lock: the value when the
    // connection was opened.
    int lockTimeout() const { return m_lockTimeout; }
    static int busyTimeout();

    // The program's open connection that holds a database file, so that readers of that
    // file (the reports) use it rather than a connection of their own; null when none
    // does. The program installs the answer once it keeps connections open.
    using SharedResolver = std::function<std::shared_ptr<ConnectionState>(const QString &file)>;
    static void setSharedResolver(SharedResolver resolver);
    static std::shared_ptr<ConnectionState> sharedFor(const QString &file);
    static void setBusyTimeout(int milliseconds);
    // One observer for every connection of the program (the user interface installs it);
    // answers the one it replaces.
    static LockWaitObserver setLockWaitObserver(LockWaitObserver observer);

private:
    void setUp();
    static int onBusy(void *state, int count);
    // The file another connection keeps locked: one that it is writing, else one that we
    // are writing (readers keep us from committing), else the one being opened.
    QString lockedFile() const;
    // Opening or attaching failed: the failure in the operator's words, naming the file.
    [[noreturn]] void failOnFile(const QString &file, int nativeError, const QString &detail);

    // What the kept statements were prepared against changes: they are finalized.
    void dropKept();
    // Makes room for a text to keep: the statement kept longest is finalized.
    void dropOldest();
    // The place of a statement in m_lent, -1 when acquire did not give it. Few statements are
    // lent at a time, and the last one lent is most often the first one back.
    int lentIndex(sqlite3_stmt *statement) const;

    // A few texts are kept prepared, the oldest finalized first: loops repeat a handful of
    // texts, while texts with their values or counters written in never come back. A text is
    // kept from its second run on, so that those never push out the ones a loop repeats.
    static constexpr int KeptStatements = 64;
    static constexpr int SeenTexts = 1024;
    // A kept text's entry stays while statements taken from it are lent.
    struct Kept
    {
        sqlite3_stmt *statement = nullptr;   // null while lent
        std::shared_ptr<const ResultColumns> columns;
        quint64 since = 0;   // when it was kept: the oldest goes first
        int lent = 0;        // statements taken from it and not yet back
    };
    struct Lent
    {
        sqlite3_stmt *statement;
        // The entry of the text it was taken from, there while m_schema is the statement's;
        // null for a statement prepared anew, which has its text instead.
        Kept *entry = nullptr;
        QString sql;
        quint64 schema;   // m_schema when it was lent
        std::shared_ptr<const ResultColumns> columns;
        bool seen = false;   // its text had run before
    };
    struct TextHash
    {
        // Qt's seeded hash: the unseeded one that std::hash gives is several times slower.
        size_t operator()(const QString &text) const { return qHash(text, QHashSeed::globalSeed()); }
    };

    sqlite3 *m_db = nullptr;
    // Kept statements by their text; an entry stays in place while its statement is lent.
    std::unordered_map<QString, Kept, TextHash> m_kept;
    quint64 m_keptCount = 0;
    QSet<QString> m_seen;                    // texts run once, not yet kept
    std::vector<Lent> m_lent;                // statements acquire gave and not yet released
    quint64 m_schema = 0;                    // changes with the files and tables statements see
    QString m_mainFile;
    QMap<QString, QString> m_attached;   // lower-case schema -> file
    DbErrors m_errors;
    int m_aliasCounter = 0;
    int m_lastChanges = 0;
    quint64 m_generation = 0;
    QString m_opening;           // the file being opened or attached
    int m_lockTimeout = 0;
    QElapsedTimer m_lockWait;    // since the present wait for a lock began
    QString m_lockWaitFile;      // set while a wait is being shown
    int m_lockWaited = 0;        // how long the last wait that gave up lasted
    QString m_lockWaitedFile;    // and on which file
};
