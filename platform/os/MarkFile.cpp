#include "platform/os/MarkFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct flock whole(short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

MarkFile::~MarkFile()
{
    release();
}

bool MarkFile::take(const QString &path)
{
    release();
    m_busy = false;
    const QByteArray name = QFile::encodeName(path);
    // A stale mark removed by another program between our open and our lock leaves us
    // holding a file nobody else sees: the lock counts only on the file under the name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool left = false;
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            left = true;
            fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        }
        if (fd < 0)
            continue;
        struct flock lock = whole(F_WRLCK);
        if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            m_busy = errno == EAGAIN || errno == EACCES;
            ::close(fd);
            return false;
        }
        struct stat taken = {}, named = {};
        if (fstat(fd, &taken) == 0 && ::stat(name.constData(), &named) == 0 && taken.st_dev == named.st_dev
            && taken.st_ino == named.st_ino) {
            m_fd = fd;
            m_left = left;
            m_path = path;
            return true;
        }
        ::close(fd);
    }
    return false;
}

QByteArray MarkFile::content() const
{
    QByteArray result;
    if (m_fd < 0)
        return result;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, at);
        if (n <= 0)
            break;
        result.append(buffer, n);
        at += n;
    }
    return result;
}

bool MarkFile::write(const QByteArray &content)
{
    if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0)
        return false;
    for (qsizetype written = 0; written < content.size();) {
        const ssize_t n = ::pwrite(m_fd, content.constData() + written, size_t(content.size() - written), off_t(written));
        if (n <= 0 && errno != EINTR)
            return false;
        if (n > 0)
            written += n;
    }
    return ::fsync(m_fd) == 0;
}

void MarkFile::release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so that nobody takes a mark that is going.
    QFile::remove(m_path);
    ::close(m_fd);
    m_fd = -1;
    m_left = false;
    m_path.clear();
}

void MarkFile::leave()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_left = false;
    m_path.clear();
}

bool MarkFile::held(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = whole(F_RDLCK);
    const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
