#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/data/SqlFunctions.h"
#include "platform/data/SqlPreprocessor.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <sqlite3.h>

namespace {

std::atomic<int> g_busyTimeout{30000};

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
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("memoria insufficiente");
        sqlite3_close_v2(db);
        fail(QStringLiteral("Impossibile aprire il database %1: %2").arg(path, message));
    }
    m_db = db;
    m_mainFile = path;
    try {
        setUp();
        // A file that is not a database is refused now, not at the first statement.
        exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    } catch (...) {
        close();
        throw;
    }
}

void ConnectionState::setUp()
{
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, g_busyTimeout);
    SqlFunctions::registerAll(m_db);
    exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

void ConnectionState::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        ++m_generation;
    }
    m_attached.clear();
    m_mainFile.clear();
}

void ConnectionState::attach(const QString &file, const QString &schema, bool create)
{
    if (!m_db)
        fail(QStringLiteral("La connessione non è aperta."));
    QString path = ConnectionText::resolveExisting(file);
    if (path.isEmpty()) {
        if (!create) {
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
    const QByteArray encoded = path.toUtf8();
    sqlite3_bind_text(stmt, 1, encoded.constData(), encoded.size(), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        failFromHandle(QString::fromUtf8(sql));
    m_attached.insert(schema.toLower(), path);
    exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema));
}

void ConnectionState::detach(const QString &schema)
{
    exec(QStringLiteral("DETACH DATABASE ") + schema);
    m_attached.remove(schema.toLower());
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

int ConnectionState::exec(const QString &sql)
{
    sqlite3_stmt *stmt = prepare(sql);
    if (!stmt)
        return 0;
    const qint64 before = totalChanges();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        failFromHandle(sql);
    m_lastChanges = changesSince(before);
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
    fail(QString::fromUtf8(sqlite3_errmsg(m_db)), sql, sqlite3_extended_errcode(m_db));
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
