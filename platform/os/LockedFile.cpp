#include "platform/os/LockedFile.h"
#include "platform/os/SavedFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LockedFile {

namespace {

// A lock left by a program that died on another workstation cannot be checked by its
// process id: it counts as stale once it is older than any real rewrite.
constexpr int kStale = 10000;
// A program killed between making its lock file and writing who it is leaves it empty; a
// live one fills it at once. One that stayed empty this long is stale.
constexpr qint64 kEmptyStale = 2000;

// The empty lock file is judged through an open file of its own, and removed only while
// the name is still that file: never a lock another program has just made in its place.
void removeEmpty(const QString &lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened = {}, named = {};
    if (::fstat(fd, &opened) == 0 && opened.st_size == 0
        && QDateTime::currentMSecsSinceEpoch() - (qint64(opened.st_mtim.tv_sec) * 1000 + opened.st_mtim.tv_nsec / 1000000) > kEmptyStale
        && ::stat(name.constData(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
        ::unlink(name.constData());
    ::close(fd);
}

} // namespace

bool rewrite(const QString &path, const std::function<bool(QByteArray &content)> &change)
{
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(kStale);
    const QDeadlineTimer limit(15000);
    for (;;) {
        removeEmpty(lockPath);
        if (lock.tryLock(100))
            break;
        if (limit.hasExpired())
            return false;
    }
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
    removeEmpty(path + QStringLiteral(".lock"));
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStale);
    if (lock.tryLock(0))
        lock.unlock();
}

} // namespace LockedFile
