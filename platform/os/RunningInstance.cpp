#include "platform/os/RunningInstance.h"

#include <QDir>

namespace {

QString &folderSet()
{
    static QString folder;
    return folder;
}

} // namespace

RunningInstance::RunningInstance(const QString &name)
    : m_lock(std::make_unique<QLockFile>(lockFile(name)))
{
    m_lock->setStaleLockTime(0);
    m_held = m_lock->tryLock(0);
}

bool RunningInstance::isRunning(const QString &name)
{
    QLockFile probe(lockFile(name));
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}

void RunningInstance::setFolder(const QString &folder)
{
    folderSet() = folder;
}

QString RunningInstance::lockFile(const QString &name)
{
    const QString folder = folderSet().isEmpty() ? QDir::tempPath() : folderSet();
    return QDir(folder).filePath(name.toLower() + QStringLiteral(".lock"));
}
