#include "platform/os/ProfileFile.h"
#include "platform/os/Windows1252.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <thread>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kFirms = "; elenco degli studi\r\n"
                          "[001]\r\n"
                          "Nome = Studio Rossi  \r\n"
                          "Path=001\\001.mdb\r\n"
                          "nome=duplicato\r\n"
                          "Conn=Data Source=x.mdb;Mode=1\r\n"
                          "\r\n"
                          "[ Vuota ]\r\n"
                          "\r\n"
                          "[002]\r\n"
                          "Nome=Studio Bianchi\r\n"
                          "[001]\r\n"
                          "Nome=sezione ripetuta\r\n";

TEST(ProfileFile, ReadsWithTheProfileRules)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("studio.ini"));
    writeBytes(file, kFirms);

    struct Case { const char *section, *key, *expected; } cases[] = {
        {"001", "Nome", "Studio Rossi"},          // blanks around the value go
        {"001", "NOME", "Studio Rossi"},          // the first of two equal keys wins, any case
        {"001", "Conn", "Data Source=x.mdb;Mode=1"},   // only the first "=" divides
        {"vuota", "Nome", "(nessuno)"},           // a section without keys
        {"002", "Nome", "Studio Bianchi"},
        {"003", "Nome", "(nessuno)"},
        {"001", "Art", "(nessuno)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProfileFile::readValue(file, QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                         QStringLiteral("(nessuno)")),
                  QString::fromLatin1(c.expected))
            << c.section << "/" << c.key;

    EXPECT_EQ(ProfileFile::sectionNames(file), (QStringList{"001", "Vuota", "002", "001"}));
    EXPECT_EQ(ProfileFile::keyNames(file, QStringLiteral("001")), (QStringList{"Nome", "Path", "nome", "Conn"}));
    EXPECT_TRUE(ProfileFile::keyNames(file, QStringLiteral("Vuota")).isEmpty());

    const QString missing = folder.file(QStringLiteral("manca.ini"));
    EXPECT_EQ(ProfileFile::readValue(missing, QStringLiteral("001"), QStringLiteral("Nome"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(ProfileFile::sectionNames(missing).isEmpty());
    EXPECT_TRUE(ProfileFile::keyNames(missing, QStringLiteral("001")).isEmpty());
}

TEST(ProfileFile, WritesChangeOnlyTheirLine)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("studio.ini"));
    writeBytes(file, kFirms);

    ASSERT_TRUE(ProfileFile::writeValue(file, QStringLiteral("002"), QStringLiteral("NOME"), QStringLiteral("Nuovo")));
    ASSERT_TRUE(ProfileFile::writeValue(file, QStringLiteral("001"), QStringLiteral("Art"), QStringLiteral("7")));
    ASSERT_TRUE(ProfileFile::writeValue(file, QStringLiteral("vuota"), QStringLiteral("Chiave"), QStringLiteral("a = b")));
    ASSERT_TRUE(ProfileFile::writeValue(file, QStringLiteral("Options"), QStringLiteral("AutoComplete"), QStringLiteral("1")));
    EXPECT_EQ(readBytes(file), QByteArray("; elenco degli studi\r\n"
                                          "[001]\r\n"
                                          "Nome = Studio Rossi  \r\n"
                                          "Path=001\\001.mdb\r\n"
                                          "nome=duplicato\r\n"
                                          "Conn=Data Source=x.mdb;Mode=1\r\n"
                                          "Art=7\r\n"
                                          "\r\n"
                                          "[ Vuota ]\r\n"
                                          "Chiave=a = b\r\n"
                                          "\r\n"
                                          "[002]\r\n"
                                          "Nome=Nuovo\r\n"
                                          "[001]\r\n"
                                          "Nome=sezione ripetuta\r\n"
                                          "[Options]\r\n"
                                          "AutoComplete=1\r\n"));

    // A value holding line breaks lays its further lines into the section as keys.
    ASSERT_TRUE(ProfileFile::writeValue(file, QStringLiteral("Nuova"), QStringLiteral("a"), QStringLiteral("1\r\nb=2\r\nc=3")));
    EXPECT_EQ(ProfileFile::keyNames(file, QStringLiteral("Nuova")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ProfileFile::readValue(file, QStringLiteral("Nuova"), QStringLiteral("c")), QStringLiteral("3"));

    ASSERT_TRUE(ProfileFile::deleteKey(file, QStringLiteral("Nuova"), QStringLiteral("B")));
    EXPECT_EQ(ProfileFile::keyNames(file, QStringLiteral("Nuova")), (QStringList{"a", "c"}));
    EXPECT_FALSE(ProfileFile::deleteKey(file, QStringLiteral("Nuova"), QStringLiteral("zz")));

    // Deleting the section leaves the blank line that separated it from the next one.
    ASSERT_TRUE(ProfileFile::deleteSection(file, QStringLiteral("vuota")));
    EXPECT_EQ(ProfileFile::sectionNames(file), (QStringList{"001", "002", "001", "Options", "Nuova"}));
    EXPECT_TRUE(readBytes(file).contains("Art=7\r\n\r\n\r\n[002]"));
    EXPECT_FALSE(ProfileFile::deleteSection(file, QStringLiteral("OPTIONS"), Qt::CaseSensitive));
    EXPECT_FALSE(ProfileFile::deleteSection(folder.file(QStringLiteral("manca.ini")), QStringLiteral("001")));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("manca.ini"))));
}

TEST(Windows1252Text, TellsTheCharactersTheCodePageCannotHold)
{
    EXPECT_TRUE(Windows1252::unrepresentable(QString::fromUtf8("Studio Né & Cè – €œ™ «ÿ»")).isEmpty());
    EXPECT_EQ(Windows1252::unrepresentable(QString::fromUtf8("Żółć 🙂 Żu🙂")),
              (QStringList{QString::fromUtf8("Ż"), QString::fromUtf8("ł"), QString::fromUtf8("ć"), QString::fromUtf8("🙂")}));
    EXPECT_EQ(Windows1252::encode(QString::fromUtf8("Żó🙂")), QByteArray("?\xF3?"));
}

TEST(ProfileFile, CreatesTheFileAndKeepsWindows1252Text)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Kestrova.ini"));
    const QString accented = QStringLiteral("Società Agliè – “€ 10” perché");
    ASSERT_TRUE(ProfileFile::writeValue(file, QStringLiteral("Path"), QStringLiteral("Nota"), accented));
    EXPECT_EQ(readBytes(file), QByteArray("[Path]\r\nNota=Societ\xE0 Agli\xE8 \x96 \x93\x80 10\x94 perch\xE9\r\n"));
    EXPECT_EQ(ProfileFile::readValue(file, QStringLiteral("path"), QStringLiteral("nota")), accented);

    // The name is found without regard to case when the exact one is missing.
    EXPECT_EQ(ProfileFile::readValue(folder.file(QStringLiteral("KESTROVA.INI")), QStringLiteral("Path"), QStringLiteral("Nota")), accented);
    ASSERT_TRUE(ProfileFile::writeValue(folder.file(QStringLiteral("kestrova.ini")), QStringLiteral("Path"), QStringLiteral("Altro"), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("kestrova.ini"))));
    EXPECT_EQ(ProfileFile::keyNames(file, QStringLiteral("Path")), (QStringList{"Nota", "Altro"}));

    // Every byte reads and writes back as it was.
    QByteArray all;
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n')
            all.append(static_cast<char>(byte));
    EXPECT_EQ(Windows1252::encode(Windows1252::decode(all)), all);
    EXPECT_EQ(Windows1252::encode(QStringLiteral("a\u4E2Dz\U0001F600")), QByteArray("a?z?"));
}

TEST(ProfileFile, NothingIsCutAndNoConcurrentWriteIsLost)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("studio.ini"));
    const QString longValue(100000, QLatin1Char('x'));
    ASSERT_TRUE(ProfileFile::writeValue(file, QStringLiteral("Lunghi"), QStringLiteral("Valore"), longValue));
    EXPECT_EQ(ProfileFile::readValue(file, QStringLiteral("Lunghi"), QStringLiteral("Valore")), longValue);
    QByteArray many = "[Molte]\r\n";
    for (int i = 0; i < 3000; ++i)
        many += QStringLiteral("ChiaveConUnNomePiuttostoLungo%1=%1\r\n").arg(i).toLatin1();
    const QString list = folder.file(QStringLiteral("lista.ini"));
    writeBytes(list, many);
    const QStringList keys = ProfileFile::keyNames(list, QStringLiteral("Molte"));
    ASSERT_EQ(keys.size(), 3000);
    EXPECT_EQ(keys.last(), QStringLiteral("ChiaveConUnNomePiuttostoLungo2999"));

    // Two programs adding firms at once: each write keeps the other's.
    auto writer = [&](int first) {
        for (int i = first; i < first + 40; ++i)
            ProfileFile::writeValue(file, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Nome"),
                                    QStringLiteral("Studio con un nome abbastanza lungo da riempire le righe %1").arg(i));
    };
    std::thread a(writer, 0), b(writer, 500);
    a.join();
    b.join();
    const QStringList sections = ProfileFile::sectionNames(file);
    EXPECT_EQ(sections.size(), 81);
    EXPECT_TRUE(sections.contains(QStringLiteral("039")) && sections.contains(QStringLiteral("539")));
}

} // namespace
