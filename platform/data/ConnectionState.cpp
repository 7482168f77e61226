#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/data/DatabaseFailure.h"
#include "platform/data/SqlFunctions.h"
#include "platform/data/SqlPreprocessor.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <utility>
#include <atomic>
#include <cctype>
#include <sqlite3.h>

namespace {

// CREATE, ALTER, DROP, ATTACH, DETACH, VACUUM, REINDEX, ANALYZE: after these a kept
// statement may read columns or files that are no longer there.
bool changesSchema(sqlite3_stmt *stmt)
{
    const char *text = sqlite3_sql(stmt);
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
        ++text;
    QString word;
    for (; std::isalpha(static_cast<unsigned char>(*text)); ++text)
        word += QLatin1Char(char(std::toupper(static_cast<unsigned char>(*text))));
    static const QStringList words = {QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"),
                                      QStringLiteral("ATTACH"), QStringLiteral("DETACH"), QStringLiteral("VACUUM"),
                                      QStringLiteral("REINDEX"), QStringLiteral("ANALYZE")};
    // A text that begins otherwise (a comment) is not read further, and not kept.
    return word.isEmpty() || words.contains(word);
}

std::atomic<int> g_busyTimeout{30000};

ConnectionState::LockWaitObserver &lockWaitObserver()
{
    static ConnectionState::LockWaitObserver observer;
    return observer;
}

bool isLockFailure(int nativeError)
{
    return (nativeError & 0xFF) == SQLITE_BUSY || (nativeError & 0xFF) == SQLITE_LOCKED;
}

const QString kSource = QStringLiteral("Kestrova.SQLite");

QString canonical(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(p);
    const QString c = info.canonicalFilePath();
    return (c.isEmpty() ? info.absoluteFilePath() : c);
}

bool sameFile(const QString &a, const QString &b)
{
    auto strip = [](QString p) {
        p = canonical(p);
        if (p.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            p.chop(4);
        return p;
    };
    return strip(a).compare(strip(b), Qt::CaseInsensitive) == 0;
}

} // namespace

ConnectionState::~ConnectionState()
{
    close();
}

int ConnectionState::busyTimeout()
{
    return g_busyTimeout;
}

void ConnectionState::setBusyTimeout(int milliseconds)
{
    g_busyTimeout = milliseconds;
}

ConnectionState::LockWaitObserver ConnectionState::setLockWaitObserver(LockWaitObserver observer)
{
    return std::exchange(lockWaitObserver(), std::move(observer));
}

// Waits in short steps, so that the operator can be told of a long wait while it lasts.
int ConnectionState::onBusy(void *context, int count)
{
    auto *state = static_cast<ConnectionState *>(context);
    if (count == 0 || !state->m_lockWait.isValid())
        state->m_lockWait.start();
    const int waited = static_cast<int>(state->m_lockWait.elapsed());
    const int limit = state->m_lockTimeout;
    if (waited >= limit) {
        state->m_lockWaited = waited;
        state->m_lockWaitedFile = state->m_lockWaitFile.isEmpty() ? state->lockedFile() : state->m_lockWaitFile;
        state->endLockWait();
        return 0;
    }
    if (waited >= WaitShownAfter && lockWaitObserver()) {
        if (state->m_lockWaitFile.isEmpty())
            state->m_lockWaitFile = state->lockedFile();
        lockWaitObserver()({state->m_lockWaitFile, waited, limit, false});
    }
    // Another workstation's commit takes a few milliseconds: the first steps are short, so that
    // neither side loses more than it waits; a long wait goes on in steps of 50 ms.
    sqlite3_sleep(std::clamp(limit - waited, 1, std::min(50, 1 + count / 4)));
    return 1;
}

void ConnectionState::endLockWait()
{
    if (!m_lockWaitFile.isEmpty() && lockWaitObserver())
        lockWaitObserver()({m_lockWaitFile, static_cast<int>(m_lockWait.elapsed()), m_lockTimeout, true});
    m_lockWaitFile.clear();
    m_lockWait.invalidate();
}

QString ConnectionState::lockedFile() const
{
    if (!m_opening.isEmpty())
        return m_opening;
    QString ours;
    const QStringList schemas = QStringList{QStringLiteral("main")} + m_attached.keys();
    for (const QString &schema : schemas) {
        const QByteArray name = schema.toUtf8();
        sqlite3_file *file = nullptr;
        if (sqlite3_file_control(m_db, name.constData(), SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
            || !file->pMethods)
            continue;
        if (sqlite3_txn_state(m_db, name.constData()) == SQLITE_TXN_WRITE) {
            if (ours.isEmpty())
                ours = fileOfSchema(schema);
            continue;
        }
        int reserved = 0;
        if (file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && reserved)
            return fileOfSchema(schema);
    }
    return ours.isEmpty() ? m_mainFile : ours;
}

int ConnectionState::step(sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    if (!m_lockWaitFile.isEmpty())
        endLockWait();
    return rc;
}

void ConnectionState::failOnFile(const QString &file, int nativeError, const QString &detail)
{
    m_opening.clear();
    const int waited = isLockFailure(nativeError) ? m_lockWaited : 0;
    m_lockWaited = 0;
    m_lockWaitedFile.clear();
    const QString message = DatabaseFailure::describe(nativeError, file, detail, waited);
    m_errors.add({ErrorNumbers::DatabaseFailure, message, kSource, nativeError});
    throw KvError(ErrorNumbers::DatabaseFailure, message, kSource);
}

void ConnectionState::open(const QString &file, bool create)
{
    close();
    QString path;
    if (create) {
        path = QDir::toNativeSeparators(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // Also in another case: files are found without regard to case.
        if (!ConnectionText::resolveExisting(path).isEmpty())
            fail(QStringLiteral("Il database esiste già: ") + path);
    } else {
        path = ConnectionText::resolveExisting(file);
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            const QString message = QStringLiteral("File non trovato: ") + file;
            m_errors.add({ErrorNumbers::FileNotFound, message, kSource});
            throw KvError(ErrorNumbers::FileNotFound, message, kSource);
        }
    }
    // URI names are for files attached read-only; every path opened here is absolute.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3 *db = nullptr;
    m_opening = path;
    const int rc = sqlite3_open_v2(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("memoria insufficiente");
        sqlite3_close_v2(db);
        failOnFile(path, code, message);
    }
    m_db = db;
    m_mainFile = path;
    try {
        setUp();
        // A file that is not a database is refused now, not at the first statement.
        exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    } catch (const KvError &) {
        const DbError reason = m_errors.count() > 0 ? m_errors.item(1) : DbError{};
        close();
        failOnFile(path, reason.nativeError, reason.description);
    }
    m_opening.clear();
}

void ConnectionState::setUp()
{
    sqlite3_extended_result_codes(m_db, 1);
    m_lockTimeout = g_busyTimeout;
    sqlite3_busy_handler(m_db, &ConnectionState::onBusy, this);
    SqlFunctions::registerAll(m_db);
    exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

void ConnectionState::close()
{
    dropKept();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        ++m_generation;
    }
    m_attached.clear();
    m_mainFile.clear();
}

void ConnectionState::attach(const QString &file, const QString &schema, Attach how)
{
    if (!m_db)
        fail(QStringLiteral("La connessione non è aperta."));
    QString path = ConnectionText::resolveExisting(file);
    if (path.isEmpty()) {
        if (how != Attach::Create) {
            const QString message = QStringLiteral("File non trovato: ") + file;
            m_errors.add({ErrorNumbers::FileNotFound, message, kSource});
            throw KvError(ErrorNumbers::FileNotFound, message, kSource);
        }
        path = QDir::toNativeSeparators(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // The connection itself may not create files: the new one is made apart.
        ConnectionState maker;
        maker.open(path, true);
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "ATTACH DATABASE ?1 AS " + schema.toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        failFromHandle(QString::fromUtf8(sql));
    const QByteArray encoded = how == Attach::ReadOnly
                                   ? QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?mode=ro"
                                   : path.toUtf8();
    sqlite3_bind_text(stmt, 1, encoded.constData(), encoded.size(), SQLITE_TRANSIENT);
    m_opening = path;
    const int rc = step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        failOnFile(path, sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
    m_attached.insert(schema.toLower(), path);
    dropKept();
    try {
        exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema));
        // A damaged or truncated file is refused now, not at the first statement.
        exec(QStringLiteral("SELECT count(*) FROM %1.sqlite_schema").arg(schema));
    } catch (const KvError &) {
        const DbError reason = m_errors.item(1);
        m_attached.remove(schema.toLower());
        sqlite3_exec(m_db, ("DETACH DATABASE " + schema.toUtf8()).constData(), nullptr, nullptr, nullptr);
        failOnFile(path, reason.nativeError, reason.description);
    }
    m_opening.clear();
}

void ConnectionState::detach(const QString &schema)
{
    exec(QStringLiteral("DETACH DATABASE ") + schema);
    m_attached.remove(schema.toLower());
    dropKept();
}

QString ConnectionState::fileOfSchema(const QString &schema) const
{
    if (schema.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0)
        return m_mainFile;
    return m_attached.value(schema.toLower());
}

QString ConnectionState::schemaForFile(const QString &path)
{
    QString file = path;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (sameFile(file, m_mainFile))
        return QStringLiteral("main");
    for (auto it = m_attached.cbegin(); it != m_attached.cend(); ++it)
        if (sameFile(file, it.value()))
            return it.key();
    QString existing = ConnectionText::resolveExisting(file);
    if (existing.isEmpty() && !file.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        existing = ConnectionText::resolveExisting(file + QLatin1String(".mdb"));
    if (existing.isEmpty())
        fail(QStringLiteral("File non trovato: ") + path);
    const QString alias = QStringLiteral("kvfile%1").arg(++m_aliasCounter);
    attach(existing, alias);
    return alias;
}

sqlite3_stmt *ConnectionState::prepare(const QString &sql)
{
    if (!m_db)
        fail(QStringLiteral("La connessione non è aperta."), sql);
    const QString text = SqlPreprocessor::rewrite(sql, [this](const QString &file) { return schemaForFile(file); });
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), utf8.size(), &stmt, &tail) != SQLITE_OK)
        failFromHandle(sql);
    if (tail && !SqlPreprocessor::isBlankTail(QString::fromUtf8(tail))) {
        sqlite3_finalize(stmt);
        fail(QStringLiteral("Il comando contiene più di un'istruzione."), sql);
    }
    return stmt;   // null for a blank text
}

sqlite3_stmt *ConnectionState::acquire(const QString &sql)
{
    if (!m_db)
        fail(QStringLiteral("La connessione non è aperta."), sql);
    if (const auto kept = m_kept.find(sql); kept != m_kept.end() && kept->second.statement) {
        Kept &entry = kept->second;
        sqlite3_stmt *statement = std::exchange(entry.statement, nullptr);
        ++entry.lent;
        m_lent.push_back({statement, &entry, QString(), m_schema, std::move(entry.columns), true});
        return statement;
    }
    sqlite3_stmt *stmt = prepare(sql);
    // A statement that changes the tables or the files is not kept: the next run would fail.
    if (stmt && changesSchema(stmt))
        dropKept();
    else if (stmt)
        m_lent.push_back({stmt, nullptr, sql, m_schema, nullptr});
    return stmt;
}

int ConnectionState::lentIndex(sqlite3_stmt *statement) const
{
    for (int i = static_cast<int>(m_lent.size()) - 1; i >= 0; --i)
        if (m_lent[i].statement == statement)
            return i;
    return -1;
}

std::shared_ptr<const ResultColumns> ConnectionState::keptColumns(sqlite3_stmt *statement) const
{
    const int lent = lentIndex(statement);
    return lent < 0 ? nullptr : m_lent[lent].columns;
}

void ConnectionState::keepColumns(sqlite3_stmt *statement, std::shared_ptr<const ResultColumns> columns)
{
    if (const int lent = lentIndex(statement); lent >= 0)
        m_lent[lent].columns = std::move(columns);
}

void ConnectionState::release(sqlite3_stmt *statement)
{
    if (!statement)
        return;
    const int lent = lentIndex(statement);
    if (lent < 0) {
        sqlite3_finalize(statement);
        return;
    }
    Lent what = std::move(m_lent[lent]);
    m_lent.erase(m_lent.begin() + lent);
    // Prepared before the tables or the files changed, or on a connection closed since.
    if (!m_db || sqlite3_db_handle(statement) != m_db || what.schema != m_schema) {
        sqlite3_finalize(statement);
        return;
    }
    Kept *entry = what.entry;
    if (entry) {
        --entry->lent;
    } else {
        if (!what.seen && !m_seen.contains(what.sql)) {
            if (m_seen.size() >= SeenTexts)
                m_seen.clear();
            m_seen.insert(what.sql);
            sqlite3_finalize(statement);
            return;
        }
        if (m_kept.size() >= KeptStatements && !m_kept.contains(what.sql))
            dropOldest();
        entry = &m_kept[what.sql];
    }
    if (entry->statement) {
        // Another statement of the same text is kept already.
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    entry->statement = statement;
    entry->columns = std::move(what.columns);
    entry->since = ++m_keptCount;
}

void ConnectionState::dropOldest()
{
    // The entry of a statement that is lent stays for its return.
    auto oldest = m_kept.end();
    for (auto kept = m_kept.begin(); kept != m_kept.end(); ++kept)
        if (kept->second.statement && kept->second.lent == 0
            && (oldest == m_kept.end() || kept->second.since < oldest->second.since))
            oldest = kept;
    if (oldest != m_kept.end()) {
        sqlite3_finalize(oldest->second.statement);
        m_kept.erase(oldest);
    }
}

void ConnectionState::dropKept()
{
    for (const auto &kept : m_kept)
        sqlite3_finalize(kept.second.statement);
    m_kept.clear();
    ++m_schema;
}

int ConnectionState::exec(const QString &sql)
{
    sqlite3_stmt *stmt = acquire(sql);
    if (!stmt)
        return 0;
    const qint64 before = totalChanges();
    int rc;
    while ((rc = step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The failure is read from the connection before anything else runs on it.
        try {
            failFromHandle(sql);
        } catch (...) {
            release(stmt);
            throw;
        }
    }
    m_lastChanges = changesSince(before);
    release(stmt);
    return m_lastChanges;
}

qint64 ConnectionState::totalChanges() const
{
    return m_db ? sqlite3_total_changes64(m_db) : 0;
}

int ConnectionState::changesSince(qint64 totalBefore) const
{
    return m_db && sqlite3_total_changes64(m_db) != totalBefore ? sqlite3_changes(m_db) : 0;
}

void ConnectionState::fail(const QString &message, const QString &sql, int nativeError)
{
    Q_UNUSED(sql);
    m_errors.add({ErrorNumbers::DatabaseFailure, message, kSource, nativeError});
    throw KvError(ErrorNumbers::DatabaseFailure, message, kSource);
}

void ConnectionState::failFromHandle(const QString &sql)
{
    if (!m_db)
        fail(QStringLiteral("La connessione non è aperta."), sql);
    const int code = sqlite3_extended_errcode(m_db);
    const QString engine = QString::fromUtf8(sqlite3_errmsg(m_db));
    // While a file is being opened the caller words the failure; a lock that never came
    // free is named with its file and who holds it.
    QString message = engine;
    if (isLockFailure(code) && m_opening.isEmpty()) {
        const QString file = m_lockWaitedFile.isEmpty() ? lockedFile() : m_lockWaitedFile;
        message = DatabaseFailure::describe(code, file, engine, m_lockWaited);
        m_lockWaited = 0;
        m_lockWaitedFile.clear();
    }
    fail(message, sql, code);
}

namespace {

ConnectionState::SharedResolver &sharedResolver()
{
    static ConnectionState::SharedResolver installed;
    return installed;
}

} // namespace

void ConnectionState::setSharedResolver(SharedResolver resolver)
{
    sharedResolver() = std::move(resolver);
}

std::shared_ptr<ConnectionState> ConnectionState::sharedFor(const QString &file)
{
    return sharedResolver() ? sharedResolver()(file) : nullptr;
}
