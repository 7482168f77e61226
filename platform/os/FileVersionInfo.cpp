#include "platform/os/FileVersionInfo.h"
#include "platform/os/ProgramNames.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace {

const char *const VersionSection = ".kv_version";

// Whether length bytes from at lie inside the file; written so that no sum can overflow.
bool inside(const QByteArray &bytes, quint64 at, quint64 length)
{
    const quint64 size = quint64(bytes.size());
    return at <= size && length <= size - at;
}

quint64 number(const QByteArray &bytes, quint64 at, int size)
{
    if (!inside(bytes, at, quint64(size)))
        return 0;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData()) + at;
    switch (size) {
    case 2: return qFromLittleEndian<quint16>(p);
    case 4: return qFromLittleEndian<quint32>(p);
    default: return qFromLittleEndian<quint64>(p);
    }
}

// The content of the named section of a little-endian ELF file; empty when it has none
// or when its tables point outside the file.
QByteArray section(const QByteArray &file, const char *name)
{
    if (file.size() < 64 || !file.startsWith(QByteArray("\x7f" "ELF", 4)) || file.at(5) != 1)
        return {};
    const bool wide = file.at(4) == 2;
    const int word = wide ? 8 : 4;
    const quint64 table = number(file, wide ? 0x28 : 0x20, word);
    const quint64 entrySize = number(file, wide ? 0x3A : 0x2E, 2);
    const quint64 count = number(file, wide ? 0x3C : 0x30, 2);
    const quint64 namesIndex = number(file, wide ? 0x3E : 0x32, 2);
    // Both are 16-bit, so the product cannot overflow.
    if (entrySize == 0 || namesIndex >= count || !inside(file, table, entrySize * count))
        return {};
    // Inside the table, so these sums stay far below overflow; number() checks the rest.
    auto field = [&](quint64 i, int at, int size) { return number(file, table + i * entrySize + at, size); };
    auto offsetOf = [&](quint64 i) { return field(i, wide ? 0x18 : 0x10, word); };
    auto sizeOf = [&](quint64 i) { return field(i, wide ? 0x20 : 0x14, word); };
    const quint64 names = offsetOf(namesIndex);
    const quint64 size = quint64(file.size());
    for (quint64 i = 0; i < count; ++i) {
        const quint64 nameOffset = field(i, 0, 4);
        // The byte array ends in a '\0' of its own, so the comparison stops inside it.
        if (names >= size || nameOffset >= size - names || qstrcmp(file.constData() + names + nameOffset, name) != 0)
            continue;
        const quint64 at = offsetOf(i);
        const quint64 length = sizeOf(i);
        if (!inside(file, at, length))
            return {};
        return file.mid(qsizetype(at), qsizetype(length));
    }
    return {};
}

} // namespace

namespace FileVersionInfo {

FileVersion build()
{
    return {KV_VERSION_MAJOR, KV_VERSION_MINOR, KV_VERSION_PATCH, 0};
}

std::optional<FileVersion> of(const QString &path)
{
    const QString found = ProgramNames::resolve(path);
    if (found.isEmpty())
        return std::nullopt;
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stamp = section(file.readAll(), VersionSection);
    const QStringList parts = QString::fromLatin1(stamp.left(stamp.indexOf('\0'))).split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return FileVersion{numbers[0], numbers[1], numbers[2], numbers[3]};
}

} // namespace FileVersionInfo
