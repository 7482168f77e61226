#include "platform/os/ProcessFiles.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// The workstation's name as it can stand in a file name and be told from the pid.
QString workstation()
{
    QString name = QSysInfo::machineHostName();
    for (QChar &c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.'))))
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("_") : name;
}

// The moment the process started, in clock ticks after the boot; "" when it is not there.
QString startOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = stat.readAll();
    // The fields after the name, which may hold blanks: state is the third, start the 22nd.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

const QString kCartelle = QStringLiteral("cartelle-della-sessione.txt");

QRegularExpression patternOf(const QString &kind)
{
    return QRegularExpression(QStringLiteral("^%1-(\\d+)(?:\\.(\\d+))?@([^-]+)-").arg(kind));
}

} // namespace

namespace ProcessFiles {

QString runId()
{
    static const QString id = QStringLiteral("%1.%2").arg(QCoreApplication::applicationPid()).arg(startOf(QCoreApplication::applicationPid()));
    return id;
}

QString prefix(const QString &kind)
{
    return QStringLiteral("%1-%2@%3-").arg(kind, runId(), workstation());
}

std::unique_ptr<QTemporaryDir> officeWork(const QString &kind)
{
    auto work = std::make_unique<QTemporaryDir>(QDir::temp().filePath(prefix(kind) + QStringLiteral("XXXXXX")));
    const QString temporary = work->filePath(QStringLiteral("tmp"));
    if (!work->isValid() || !QDir().mkpath(temporary))
        return nullptr;
    qputenv("TMPDIR", QFile::encodeName(temporary));
    return work;
}

bool running(qint64 pid, const QString &start)
{
    // A process that exists under another user cannot be signalled but runs all the same.
    if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM))
        return false;
    // A process that took the id of one that died started later.
    const QString now = startOf(pid);
    return start.isEmpty() || now.isEmpty() || now == start;
}

bool runningSince(qint64 pid, const QDateTime &moment)
{
    if (!running(pid))
        return false;
    // The start in clock ticks after the boot, and the boot's moment.
    bool ok = false;
    const qint64 ticks = startOf(pid).toLongLong(&ok);
    QFile stat(QStringLiteral("/proc/stat"));
    if (!ok || !stat.open(QIODevice::ReadOnly))
        return true;
    qint64 boot = 0;
    for (const QByteArray &line : stat.readAll().split('\n'))
        if (line.startsWith("btime "))
            boot = line.mid(6).trimmed().toLongLong();
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (boot <= 0 || perSecond <= 0)
        return true;
    return boot * 1000 + ticks * 1000 / perSecond <= moment.toMSecsSinceEpoch() + 1000;
}

bool runRunning(const QString &id)
{
    const int dot = id.indexOf(QLatin1Char('.'));
    return running((dot < 0 ? id : id.left(dot)).toLongLong(), dot < 0 ? QString() : id.mid(dot + 1));
}

bool noteFolder(const QString &workFolder, const QString &folder)
{
    QFile note(QDir(workFolder).filePath(kCartelle));
    const QByteArray line = QFile::encodeName(QDir(folder).absolutePath()) + '\n';
    return note.open(QIODevice::Append) && note.write(line) == line.size() && note.flush();
}

int removeAbandoned(const QString &folder, const QString &kind, qint64 maximumAgeSeconds)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QRegularExpression pattern = patternOf(QRegularExpression::escape(kind));
    const QString own = workstation();
    const QDir dir(folder);
    int removed = 0;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        const bool old = maximumAgeSeconds > 0 && entry.lastModified().secsTo(now) > maximumAgeSeconds;
        if (!old && (match.captured(3) != own || running(match.captured(1).toLongLong(), match.captured(2))))
            continue;
        if (entry.isDir() && !entry.isSymLink()) {
            // The files the dead run left in the folders it noted, named as its own.
            QFile note(QDir(entry.absoluteFilePath()).filePath(kCartelle));
            if (note.open(QIODevice::ReadOnly)) {
                const QRegularExpression run(QStringLiteral("^[^-]+-%1(?:\\.%2)?@%3-")
                                                 .arg(match.captured(1), match.captured(2).isEmpty() ? QStringLiteral("\\d+") : match.captured(2),
                                                      QRegularExpression::escape(own)));
                for (const QByteArray &line : note.readAll().split('\n')) {
                    const QDir other(QFile::decodeName(line));
                    if (line.isEmpty() || !other.exists())
                        continue;
                    for (const QFileInfo &file : other.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
                        if (run.match(file.fileName()).hasMatch() && QFile::remove(file.absoluteFilePath()))
                            ++removed;
                }
                note.close();
            }
            try {
                FileSystemObject::DeleteFolder(entry.absoluteFilePath(), folder);
                ++removed;
            } catch (const KvError &) {
                // What cannot go now is tried again at the next start.
            }
        } else if (QFile::remove(entry.absoluteFilePath())) {
            ++removed;
        }
    }
    return removed;
}

} // namespace ProcessFiles
