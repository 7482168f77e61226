#include "platform/components/RestorePointManager.h"
#include "platform/os/SystemErrorText.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/ProfileFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <zip.h>

namespace {

const QString kSource = QStringLiteral("RestorePointManager");
const QString kPointFile = QStringLiteral("punto.ini");

[[noreturn]] void raise(const QString &message, int number = ErrorNumbers::UserMessage)
{
    throw KvError(number, message, kSource);
}

// A firm code names a folder: nothing that could lead out of it.
void checkCode(const QString &code)
{
    if (code.trimmed().isEmpty() || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\'))
        || code == QLatin1String(".") || code == QLatin1String(".."))
        raise(QStringLiteral("Codice dello studio non valido: '%1'.").arg(code), ErrorNumbers::InvalidCall);
}

QString mainName(const QString &code)
{
    return code + QStringLiteral(".mdb");
}

QString regarchName(const QString &code)
{
    return QStringLiteral("Regarch") + code + QStringLiteral(".mdb");
}

QString slashed(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Copies a database page by page under one read lock, so that the copy is consistent
// even while another workstation writes; waits for locks as every connection does.
void copyDatabase(const QString &from, const QString &to)
{
    AdoConnection source;
    source.Open(ConnectionText::forFile(from));
    AdoConnection target;
    const QString existing = ConnectionText::resolveExisting(to);
    if (existing.isEmpty())
        target.Create(to);
    else
        target.Open(ConnectionText::forFile(existing));
    sqlite3 *targetHandle = target.state()->handle();
    sqlite3_backup *backup = sqlite3_backup_init(targetHandle, "main", source.state()->handle(), "main");
    if (!backup)
        raise(QStringLiteral("Impossibile copiare il database '%1': %2").arg(from, QString::fromUtf8(sqlite3_errmsg(targetHandle))),
              ErrorNumbers::DatabaseFailure);
    QElapsedTimer waited;
    waited.start();
    int rc;
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_OK
           || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < ConnectionState::busyTimeout())) {
        if (rc != SQLITE_OK)
            sqlite3_sleep(50);
    }
    sqlite3_backup_finish(backup);
    source.state()->endLockWait();
    if (rc != SQLITE_DONE)
        raise(QStringLiteral("Impossibile copiare il database '%1': %2").arg(from, QString::fromUtf8(sqlite3_errstr(rc))),
              ErrorNumbers::DatabaseFailure);
    target.Close();
    source.Close();
}

struct ZipDiscard
{
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
using Zip = std::unique_ptr<zip_t, ZipDiscard>;

Zip openForReading(const QString &archive)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const QString message = SystemErrorText::italiano(QString::fromUtf8(zip_error_strerror(&reason)));
        zip_error_fini(&reason);
        raise(QStringLiteral("Impossibile aprire il punto di ripristino '%1': %2").arg(archive, message));
    }
    return Zip(zip);
}

// Writes the entry of that name (found without regard to case) to a file.
void extract(zip_t *zip, const QString &archive, const QString &name, const QString &file)
{
    const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_file_t *entry = index < 0 ? nullptr : zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
    if (!entry)
        raise(QStringLiteral("Il punto di ripristino '%1' non contiene '%2'.").arg(archive, name));
    QFile out(file);
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    char buffer[65536];
    zip_int64_t read = 0;
    while (written && (read = zip_fread(entry, buffer, sizeof buffer)) > 0)
        written = out.write(buffer, read) == read;
    zip_fclose(entry);
    if (!written || read < 0)
        raise(QStringLiteral("Impossibile leggere '%1' dal punto di ripristino '%2'.").arg(name, archive));
}

RestorePoint readPoint(const QString &archive)
{
    QTemporaryDir scratch;
    Zip zip = openForReading(archive);
    const QString file = QDir(scratch.path()).filePath(kPointFile);
    extract(zip.get(), archive, kPointFile, file);
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Punto"));
    RestorePoint point;
    point.DateTime = QDateTime::fromString(ini.value(QStringLiteral("DateTime")).toString(), Qt::ISODate);
    point.Version = ini.value(QStringLiteral("Version")).toString();
    point.Description = ini.value(QStringLiteral("Description")).toString();
    point.Kind = ini.value(QStringLiteral("Kind")).toInt();
    point.FirmCode = ini.value(QStringLiteral("FirmCode")).toString();
    return point;
}

void writePoint(const RestorePoint &point, const QString &file)
{
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Punto"));
    ini.setValue(QStringLiteral("DateTime"), point.DateTime.toString(Qt::ISODate));
    ini.setValue(QStringLiteral("Version"), point.Version);
    ini.setValue(QStringLiteral("Description"), point.Description);
    ini.setValue(QStringLiteral("Kind"), point.Kind);
    ini.setValue(QStringLiteral("FirmCode"), point.FirmCode);
    ini.endGroup();
    ini.sync();
    if (ini.status() != QSettings::NoError)
        raise(QStringLiteral("Impossibile scrivere le proprietà del punto di ripristino."));
}

// A new archive named by the point's moment; a name already taken gets a suffix.
Zip createArchive(const QString &folder, const QDateTime &moment, QString *path)
{
    const QString stem = moment.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt < 1000; ++attempt) {
        *path = QDir(folder).filePath(stem + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt))
                                      + QStringLiteral(".zip"));
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(*path).constData(), ZIP_CREATE | ZIP_EXCL, &error);
        if (zip)
            return Zip(zip);
        if (error != ZIP_ER_EXISTS)
            break;
    }
    raise(QStringLiteral("Impossibile creare il punto di ripristino in '%1'.").arg(folder));
}

void addFile(zip_t *zip, const QString &name, const QString &file)
{
    zip_source_t *source = zip_source_file(zip, QFile::encodeName(file).constData(), 0, 0);
    if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        if (source)
            zip_source_free(source);
        raise(QStringLiteral("Impossibile aggiungere '%1' al punto di ripristino: %2").arg(name, SystemErrorText::italiano(QString::fromUtf8(zip_strerror(zip)))));
    }
}

} // namespace

bool RestorePointManager::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

void RestorePointManager::requireFolder() const
{
    if (m_folder.isEmpty())
        raise(QStringLiteral("La cartella degli archivi non è stata indicata."), ErrorNumbers::InvalidCall);
}

bool RestorePointManager::Init(const QString &databaseFolder)
{
    m_lastError.clear();
    m_folder = slashed(databaseFolder);
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    return !m_folder.isEmpty() && QFileInfo(m_folder).isDir() ? true : fail(QStringLiteral("La cartella '%1' non esiste.").arg(databaseFolder));
}

QString RestorePointManager::pointsFolder(const QString &firmCode) const
{
    return QDir::toNativeSeparators(m_folder + QStringLiteral("Ripristino/") + firmCode);
}

RestorePointManager::FirmFiles RestorePointManager::firmFiles(const QString &firmCode) const
{
    // The firm list may put the files elsewhere; a leading "&" marks a full path.
    const QString list = m_folder + QStringLiteral("studio.ini");
    auto resolved = [&](const QString &key, const QString &usual) {
        const QString value = ProfileFile::readValue(list, firmCode, key);
        QString path;
        if (value.startsWith(QLatin1Char('&')))
            path = slashed(value.mid(1));
        else if (!value.isEmpty())
            path = m_folder + slashed(value);
        else
            path = m_folder + firmCode + QLatin1Char('/') + usual;
        const QString existing = ConnectionText::resolveExisting(path);
        return QDir::toNativeSeparators(existing.isEmpty() ? path : existing);
    };
    return {resolved(QStringLiteral("Path"), mainName(firmCode)), resolved(QStringLiteral("PathRegarch"), regarchName(firmCode))};
}

QMap<QString, RestorePoint> RestorePointManager::List(const QString &firmCode)
{
    m_lastError.clear();
    QMap<QString, RestorePoint> points;
    try {
        requireFolder();
        checkCode(firmCode);
        const QDir folder(pointsFolder(firmCode));
        for (const QString &name : folder.entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name)) {
            try {
                points.insert(name, readPoint(folder.filePath(name)));
            } catch (const KvError &error) {
                // One unreadable archive does not hide the others.
                m_lastError = error.description();
            }
        }
    } catch (const KvError &error) {
        m_lastError = error.description();
    }
    return points;
}

bool RestorePointManager::Create(const RestorePoint &point)
{
    m_lastError.clear();
    QString archive;
    try {
        requireFolder();
        checkCode(point.FirmCode);
        const FirmFiles files = firmFiles(point.FirmCode);
        for (const QString &file : {files.main, files.regarch})
            if (!QFileInfo(file).isFile())
                raise(QStringLiteral("Il database '%1' non esiste.").arg(file), ErrorNumbers::FileNotFound);

        QTemporaryDir scratch;
        if (!scratch.isValid())
            raise(QStringLiteral("Impossibile creare una cartella temporanea."));
        const QDir work(scratch.path());
        copyDatabase(files.main, work.filePath(mainName(point.FirmCode)));
        copyDatabase(files.regarch, work.filePath(regarchName(point.FirmCode)));
        writePoint(point, work.filePath(kPointFile));

        const QString folder = pointsFolder(point.FirmCode);
        if (!QDir().mkpath(folder))
            raise(QStringLiteral("Impossibile creare la cartella '%1'.").arg(folder));
        const QDateTime moment = point.DateTime.isValid() ? point.DateTime : QDateTime::currentDateTime();
        Zip zip = createArchive(folder, moment, &archive);
        addFile(zip.get(), mainName(point.FirmCode), work.filePath(mainName(point.FirmCode)));
        addFile(zip.get(), regarchName(point.FirmCode), work.filePath(regarchName(point.FirmCode)));
        addFile(zip.get(), kPointFile, work.filePath(kPointFile));
        if (zip_close(zip.get()) != 0)
            raise(QStringLiteral("Impossibile scrivere il punto di ripristino '%1': %2").arg(archive, SystemErrorText::italiano(QString::fromUtf8(zip_strerror(zip.get())))));
        zip.release();
        return true;
    } catch (const KvError &error) {
        // An archive begun but not finished is no point.
        if (!archive.isEmpty())
            QFile::remove(archive);
        return fail(error.description());
    }
}

QString RestorePointManager::firmOfArchive(const QString &archive, QString *path) const
{
    requireFolder();
    *path = ConnectionText::resolveExisting(archive);
    if (path->isEmpty() || !QFileInfo(*path).isFile())
        raise(QStringLiteral("Il punto di ripristino '%1' non esiste.").arg(archive), ErrorNumbers::FileNotFound);
    // Only archives of this folder's points are restored or thrown away.
    const QDir folder = QFileInfo(*path).dir();
    const QString code = folder.dirName();
    checkCode(code);
    if (folder.canonicalPath() != QFileInfo(pointsFolder(code)).canonicalFilePath())
        raise(QStringLiteral("'%1' non è un punto di ripristino di questa cartella.").arg(archive), ErrorNumbers::InvalidCall);
    return code;
}

bool RestorePointManager::Restore(const QString &archive)
{
    m_lastError.clear();
    try {
        QString path;
        const QString code = firmOfArchive(archive, &path);

        QTemporaryDir scratch;
        const QDir work(scratch.path());
        {
            Zip zip = openForReading(path);
            extract(zip.get(), path, mainName(code), work.filePath(mainName(code)));
            extract(zip.get(), path, regarchName(code), work.filePath(regarchName(code)));
        }
        const FirmFiles files = firmFiles(code);
        copyDatabase(work.filePath(mainName(code)), files.main);
        copyDatabase(work.filePath(regarchName(code)), files.regarch);
        return true;
    } catch (const KvError &error) {
        return fail(error.description());
    }
}

bool RestorePointManager::Delete(const QString &archive, bool toTrash)
{
    m_lastError.clear();
    try {
        QString path;
        firmOfArchive(archive, &path);
        const bool done = toTrash ? QFile::moveToTrash(path) : QFile::remove(path);
        if (!done)
            raise(QStringLiteral("Impossibile spostare '%1' nel cestino.").arg(archive));
        return true;
    } catch (const KvError &error) {
        return fail(error.description());
    }
}
