#include "platform/os/SavedFile.h"
#include "platform/os/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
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
    // Written whole beside its name first, then given the name only where none is there.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    const auto failed = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!file.open() || file.write(content) != content.size() || !file.flush() || file.size() != content.size()
        || ::fsync(file.handle()) != 0)
        return failed(SystemErrorText::italiano(file.errorString()));
    const QByteArray from = QFile::encodeName(file.fileName());
    const QByteArray to = QFile::encodeName(path);
    int result = ::link(from.constData(), to.constData());
    if (result != 0 && errno != EEXIST)
        // A file system without hard links (some shares) may still rename without replacing.
        result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (result != 0 && errno != EEXIST && (errno == EINVAL || errno == ENOSYS || errno == EPERM || errno == ENOTSUP)) {
        // Neither can refuse a name that is there: looked at just before the rename.
        if (QFileInfo::exists(path)) {
            errno = EEXIST;
        } else {
            result = ::rename(from.constData(), to.constData());
        }
    }
    if (result == 0)
        return true;   // the temporary name goes with file, when a rename has not taken it already
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    return failed(SystemErrorText::italiano(QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace SavedFile
