#include "platform/os/LockedLines.h"

#include <unistd.h>

namespace LockedLines {

namespace {

struct flock rangeOf(int line, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(line) * LineSize;
    lock.l_len = LineSize;
    return lock;
}

} // namespace

bool set(int fd, int line, short type)
{
    struct flock lock = rangeOf(line, type);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

short heldElsewhere(int fd, int line, short type)
{
    struct flock lock = rangeOf(line, type);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return F_UNLCK;
    return lock.l_type;
}

bool write(int fd, int line, const QString &text)
{
    QString fitted = text;
    QByteArray bytes = fitted.toUtf8();
    while (bytes.size() > LineSize - 1) {
        fitted.chop(1);
        bytes = fitted.toUtf8();
    }
    bytes.append(QByteArray(LineSize - 1 - bytes.size(), ' '));
    bytes.append('\n');
    return pwrite(fd, bytes.constData(), bytes.size(), static_cast<off_t>(line) * LineSize) == bytes.size();
}

QString read(int fd, int line)
{
    char buffer[LineSize];
    const ssize_t read = pread(fd, buffer, sizeof buffer, static_cast<off_t>(line) * LineSize);
    return read > 0 ? QString::fromUtf8(buffer, read).trimmed() : QString();
}

} // namespace LockedLines
