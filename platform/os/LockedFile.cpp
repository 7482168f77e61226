#include "platform/os/LockedFile.h"
#include "platform/os/SavedFile.h"

#include <QFile>
#include <QLockFile>

namespace LockedFile {

bool rewrite(const QString &path, const std::function<bool(QByteArray &content)> &change)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    // A lock left by a program that died on another workstation cannot be checked by its
    // process id: it counts as stale once it is older than any real rewrite.
    lock.setStaleLockTime(10000);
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

} // namespace LockedFile
