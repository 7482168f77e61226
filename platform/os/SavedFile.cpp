#include "platform/os/SavedFile.h"
#include "platform/os/ProcessFiles.h"
#include "platform/os/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace SavedFile {

namespace {

bool failed(int number, QString *error)
{
    if (error)
        *error = SystemErrorText::italiano(QString::fromLocal8Bit(std::strerror(number)));
    return false;
}

// A new file beside path under a name of this run (ProcessFiles), so that a start after a
// kill knows it for what it is; -1 with errno set when none could be made.
int openBeside(const QString &path, QByteArray &name)
{
    const QByteArray beside = QFile::encodeName(QFileInfo(path).dir().filePath(ProcessFiles::prefix(TemporaryKind)));
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = beside + QByteArray::number(QRandomGenerator::global()->bounded(1 << 30), 36).right(6);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// 0, or the error of a write the disk took only in part (a full disk, a file size limit).
int writeAll(int fd, const char *data, qint64 size)
{
    for (qint64 written = 0; written < size;) {
        const ssize_t n = ::write(fd, data + written, size_t(size - written));
        if (n > 0)
            written += n;
        else if (n == 0)
            return ENOSPC;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The whole file written beside its place by fill (which answers 0 or an error) and then
// given the name, with the permissions of the file it replaces; a link's file is the one
// replaced.
bool replace(const QString &path, const std::function<int(int fd)> &fill, QString *error)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    const QByteArray to = QFile::encodeName(target);
    QByteArray temporary;
    const int fd = openBeside(target, temporary);
    if (fd < 0)
        return failed(errno, error);
    int number = fill(fd);
    struct stat existing = {};
    if (number == 0 && ::stat(to.constData(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0)
        number = errno;
    if (number == 0 && ::fsync(fd) != 0)
        number = errno;
    if (::close(fd) != 0 && number == 0)
        number = errno;
    if (number == 0 && ::rename(temporary.constData(), to.constData()) != 0)
        number = errno;
    if (number == 0)
        return true;
    ::unlink(temporary.constData());
    return failed(number, error);
}

} // namespace

bool write(const QString &path, const QByteArray &content, QString *error)
{
    return replace(path, [&](int fd) { return writeAll(fd, content.constData(), content.size()); }, error);
}

bool copy(const QString &from, const QString &to, QString *error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = SystemErrorText::italiano(source.errorString());
        return false;
    }
    QString readError;
    const bool copied = replace(to, [&](int fd) {
        char buffer[65536];
        qint64 read = 0;
        while ((read = source.read(buffer, sizeof buffer)) > 0)
            if (const int number = writeAll(fd, buffer, read))
                return number;
        if (read < 0) {
            readError = SystemErrorText::italiano(source.errorString());
            return EIO;
        }
        return 0;
    }, error);
    if (!copied && error && !readError.isEmpty())
        *error = readError;
    return copied;
}

void removeAbandoned(const QString &folder)
{
    ProcessFiles::removeAbandoned(folder, TemporaryKind, 24 * 60 * 60);
}

bool writeNew(const QString &path, const QByteArray &content, bool &taken, QString *error)
{
    taken = false;
    // Written whole beside its name first (with the permissions of any new file, as the
    // other documents), then given the name only where none is there.
    const QByteArray to = QFile::encodeName(path);
    QByteArray from;
    const int fd = openBeside(path, from);
    if (fd < 0)
        return failed(errno, error);
    int writeError = writeAll(fd, content.constData(), content.size());
    if (writeError == 0 && ::fsync(fd) != 0)
        writeError = errno;
    ::close(fd);
    if (writeError != 0) {
        ::unlink(from.constData());
        return failed(writeError, error);
    }
    bool renamed = false;
    int result = ::link(from.constData(), to.constData());
    if (result != 0 && errno != EEXIST) {
        // A file system without hard links (some shares) may still rename without replacing.
        result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        renamed = result == 0;
    }
    if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == EPERM || errno == ENOTSUP)) {
        // Neither can refuse a name that is there: it is looked at just before the rename.
        if (QFileInfo::exists(path)) {
            errno = EEXIST;
        } else {
            result = ::rename(from.constData(), to.constData());
            renamed = result == 0;
        }
    }
    const int number = errno;
    if (!renamed)
        ::unlink(from.constData());   // the link has the letter, or nothing was named
    if (result == 0)
        return true;
    if (number == EEXIST) {
        taken = true;
        return false;
    }
    return failed(number, error);
}

} // namespace SavedFile
