#include "platform/os/FileVersionInfo.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// The smallest 64-bit program file with a version stamp: its header, the section names,
// the stamp, then a table of two sections (the names and the stamp).
constexpr int kNames = 64, kStamp = 87, kTable = 96, kEntry = 64;

void put(QByteArray &bytes, int at, quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

QByteArray stampedFile()
{
    QByteArray bytes(kTable + 2 * kEntry, '\0');
    bytes.replace(0, 6, QByteArray("\x7f" "ELF\x02\x01", 6));
    put(bytes, 0x28, kTable, 8);
    put(bytes, 0x3A, kEntry, 2);
    put(bytes, 0x3C, 2, 2);
    put(bytes, 0x3E, 0, 2);
    const QByteArray names(".shstrtab\0.kv_version\0", 22);
    bytes.replace(kNames + 1, names.size(), names);
    bytes.replace(kStamp, 8, QByteArray("1.2.3.4\0", 8));
    put(bytes, kTable + 0x00, 1, 4);
    put(bytes, kTable + 0x18, kNames, 8);
    put(bytes, kTable + 0x20, 23, 8);
    put(bytes, kTable + kEntry + 0x00, 11, 4);
    put(bytes, kTable + kEntry + 0x18, kStamp, 8);
    put(bytes, kTable + kEntry + 0x20, 8, 8);
    return bytes;
}

TEST(FileVersionInfo, ReadsTheStampAndRefusesOffsetsOutsideTheFile)
{
    struct Case
    {
        const char *what;
        int at;          // where the damage goes, -1 for none
        quint64 value;
        int size;
        bool readable;
    };
    const Case cases[] = {
        {"intact", -1, 0, 0, true},
        {"stamp offset at the largest signed value", kTable + kEntry + 0x18, 0x7fffffffffffffffULL, 8, false},
        {"stamp offset just past the end", kTable + kEntry + 0x18, kTable + 2 * kEntry - 7, 8, false},
        {"stamp size that wraps", kTable + kEntry + 0x20, ~0ULL, 8, false},
        {"names offset at the largest signed value", kTable + 0x18, 0x7fffffffffffffffULL, 8, false},
        {"name offset far outside", kTable + kEntry, 0xffffffffULL, 4, false},
        {"table offset that wraps", 0x28, ~0ULL - 64, 8, false},
    };
    TempFolder folder;
    for (const Case &c : cases) {
        QByteArray bytes = stampedFile();
        if (c.at >= 0)
            put(bytes, c.at, c.value, c.size);
        const QString file = folder.file(QStringLiteral("programma"));
        writeFile(file, bytes);
        const std::optional<FileVersion> version = FileVersionInfo::of(file);
        ASSERT_EQ(version.has_value(), c.readable) << c.what;
        if (version) {
            EXPECT_EQ(std::tie(version->major, version->minor, version->build, version->revision), std::make_tuple(1, 2, 3, 4));
        }
    }
}

} // namespace
