#include "platform/data/SuperJournals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A commit lasts far less: a super-journal this young may belong to one in progress.
constexpr qint64 kSettled = 10 * 60;

// The engine's journal ends with the name of its super-journal: the name, then its length,
// its checksum and the journal's magic number.
QByteArray superJournalOf(const QString &journal)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return {};
    file.seek(file.size() - 16);
    const QByteArray tail = file.read(16);
    if (tail.size() != 16 || tail.mid(8) != magic)
        return {};
    const quint32 length = (quint8(tail[0]) << 24) | (quint8(tail[1]) << 16) | (quint8(tail[2]) << 8) | quint8(tail[3]);
    if (length == 0 || length > 4096 || file.size() < 16 + length)
        return {};
    file.seek(file.size() - 16 - length);
    return file.read(length);
}

bool named(const QString &superJournal)
{
    QFile file(superJournal);
    if (!file.open(QIODevice::ReadOnly))
        return true;   // what cannot be read is left alone
    // The engine writes the full path, links followed.
    const QByteArray own = QFile::encodeName(superJournal);
    const QByteArray canonical = QFile::encodeName(QFileInfo(superJournal).canonicalFilePath());
    for (const QByteArray &child : file.readAll().split('\0')) {
        const QByteArray names = child.isEmpty() ? QByteArray() : superJournalOf(QFile::decodeName(child));
        if (!names.isEmpty() && (names == own || names == canonical))
            return true;
    }
    return false;
}

} // namespace

namespace SuperJournals {

int removeOrphans(const QString &folder)
{
    static const QRegularExpression name(QStringLiteral("-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
    int removed = 0;
    const QDir dir(folder);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!name.match(file.fileName()).hasMatch())
            continue;
        if (file.lastModified().secsTo(QDateTime::currentDateTime()) < kSettled || named(file.absoluteFilePath()))
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace SuperJournals
