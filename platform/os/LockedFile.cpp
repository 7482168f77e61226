#include "platform/os/LockedFile.h"
#include "platform/os/SavedFile.h"

#include <QFile>
#include <QLockFile>

namespace LockedFile {

namespace {

// A lock left by a program that died on another workstation cannot be checked by its
// process id: it counts as stale once it is older than any real rewrite.
constexpr int kStale = 10000;

} // namespace

bool rewrite(const QString &path, const std::function<bool(QByteArray &content)> &change)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStale);
    if (!lock.tryLock(15000))
        return false;
    QByteArray content;
    QFile current(path);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            return false;
        content = current.readAll();
        current.close();
    }
    if (!change(content))
        return true;
    return SavedFile::write(path, content);
}

void removeStale(const QString &path)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStale);
    if (lock.tryLock(0))
        lock.unlock();
}

} // namespace LockedFile
