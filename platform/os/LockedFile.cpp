#include "platform/os/LockedFile.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>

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
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(content);
    return out.commit();
}

} // namespace LockedFile
