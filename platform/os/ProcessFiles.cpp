#include "platform/os/ProcessFiles.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>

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

} // namespace

namespace ProcessFiles {

QString prefix(const QString &kind)
{
    return QStringLiteral("%1-%2@%3-").arg(kind).arg(QCoreApplication::applicationPid()).arg(workstation());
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

bool running(qint64 pid)
{
    // A process that exists under another user cannot be signalled but runs all the same.
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

int removeAbandoned(const QString &folder, const QString &kind)
{
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d+)@([^-]+)-").arg(QRegularExpression::escape(kind)));
    const QString own = workstation();
    const QDir dir(folder);
    int removed = 0;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch() || match.captured(2) != own || running(match.captured(1).toLongLong()))
            continue;
        if (entry.isDir() && !entry.isSymLink()) {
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
