#include "platform/os/SavedFile.h"
#include "platform/os/SystemErrorText.h"

#include <QFile>
#include <QSaveFile>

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

} // namespace SavedFile
