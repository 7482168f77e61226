#include "platform/os/FileLock.h"
#include "platform/os/SystemErrorText.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

FileLock::FileLock(const QString &path) : m_path(path)
{
}

FileLock::~FileLock()
{
    release();
}

FileLock::Result FileLock::tryLock()
{
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_error = SystemErrorText::perErrno(errno);
        return Failed;
    }
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(m_fd, F_OFD_SETLK, &lock) == 0)
        return Taken;
    const int error = errno;
    if (error == EAGAIN || error == EACCES)
        return Busy;
    m_error = SystemErrorText::perErrno(error);
    return Failed;
}

void FileLock::release()
{
    // Closing the only descriptor of the open file lets its lock go.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
