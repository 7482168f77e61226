#include "platform/os/SavedFile.h"
#include "platform/os/ProcessFiles.h"
#include "platform/os/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace SavedFile {

namespace {

// Unbuffered, so that a write the disk takes only in part (a full disk, a file size
// limit) answers what was written: through the buffer it would answer the whole and be
// committed cut short.
constexpr QIODevice::OpenMode kModo = QIODevice::WriteOnly | QIODevice::Unbuffered;

} // namespace

bool write(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    if (file.open(kModo) && file.write(content) == content.size() && file.commit())
        return true;
    if (error)
        *error = SystemErrorText::italiano(file.errorString());
    file.cancelWriting();
    return false;
}

bool copy(const QString &from, const QString &to, QString *error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = SystemErrorText::italiano(source.errorString());
        return false;
    }
    QSaveFile file(to);
    if (!file.open(kModo)) {
        if (error)
            *error = SystemErrorText::italiano(file.errorString());
        return false;
    }
    char buffer[65536];
    qint64 read = 0;
    while ((read = source.read(buffer, sizeof buffer)) > 0)
        if (file.write(buffer, read) != read)
            break;
    if (read == 0 && file.commit())
        return true;
    if (error)
        *error = read < 0 ? SystemErrorText::italiano(source.errorString()) : SystemErrorText::italiano(file.errorString());
    file.cancelWriting();
    return false;
}

bool writeNew(const QString &path, const QByteArray &content, bool &taken, QString *error)
{
    taken = false;
    const auto failed = [&](int number) {
        if (error)
            *error = SystemErrorText::italiano(QString::fromLocal8Bit(std::strerror(number)));
        return false;
    };
    // Written whole beside its name first (with the permissions of any new file, as the
    // other documents), then given the name only where none is there.
    // The temporary name is this run's (ProcessFiles), so that a start after a kill knows it.
    const QByteArray to = QFile::encodeName(path);
    const QByteArray beside = QFile::encodeName(QFileInfo(path).dir().filePath(ProcessFiles::prefix(TemporaryKind)));
    QByteArray from;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        from = beside + QByteArray::number(QRandomGenerator::global()->bounded(1 << 30), 36).right(6);
        fd = ::open(from.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    int writeError = 0;
    for (qsizetype written = 0; written < content.size() && writeError == 0;) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0)
            writeError = ENOSPC;
        else if (errno != EINTR)
            writeError = errno;
    }
    if (writeError == 0 && ::fsync(fd) != 0)
        writeError = errno;
    ::close(fd);
    if (writeError != 0) {
        ::unlink(from.constData());
        return failed(writeError);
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
    return failed(number);
}

} // namespace SavedFile
