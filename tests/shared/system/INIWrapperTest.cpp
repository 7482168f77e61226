#include "platform/errors/KvError.h"
#include "shared/system/INIWrapper.h"
#include "tests/shared/system/SystemFixtures.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kFirms = "[001]\r\nNome=Studio Rossi\r\nPath=001\\001.mdb\r\nArt=1\r\n"
                          "[002]\r\nNome=Studio Bianchi\r\nPath=002\\002.mdb\r\n"
                          "[003]\r\nNome=Studio Verdi\r\n";

TEST(INIWrapper, ReadsSectionsAndKeysOfTheFirmList)
{
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("studio.ini")), kFirms);
    INIWrapper ini;
    ini.setFilename(folder.file(QStringLiteral("studio.ini")));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"001", "002", "003"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("001")), (QStringList{"Nome", "Path", "Art"}));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("004")).isEmpty());
    EXPECT_EQ(ini.ReadValue(QStringLiteral("002"), QStringLiteral("Path")), QStringLiteral("002\\002.mdb"));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("002"), QStringLiteral("Art")), QString());
    EXPECT_TRUE(ini.ExistSection(QStringLiteral("001")));
    EXPECT_FALSE(ini.ExistSection(QStringLiteral("004")));

    INIWrapper unnamed;
    for (auto call : {+[](INIWrapper &w) { w.ReadValue(QStringLiteral("a"), QStringLiteral("b")); },
                      +[](INIWrapper &w) { w.WriteValue(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")); }}) {
        try {
            call(unnamed);
            ADD_FAILURE() << "no file name is error 53";
        } catch (const KvError &error) {
            EXPECT_EQ(error.number(), 53);
        }
    }
}

TEST(INIWrapper, DeletesASectionSpeltExactly)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("studio.ini"));
    writeFile(file, kFirms);
    INIWrapper ini;
    ini.setFilename(file);

    struct Case { const char *section; bool deleted; } refused[] = {{"004", false}, {"Xyz", false}};
    for (const Case &c : refused)
        EXPECT_EQ(ini.DeleteSection(QString::fromLatin1(c.section)), c.deleted) << c.section;
    writeFile(file, kFirms + "[Vuota]\r\n[Opzioni]\r\nA=1\r\n");
    EXPECT_FALSE(ini.DeleteSection(QStringLiteral("Vuota"))) << "a section without keys";
    EXPECT_FALSE(ini.DeleteSection(QStringLiteral("opzioni"))) << "a header in another case";
    EXPECT_EQ(readFile(file), kFirms + "[Vuota]\r\n[Opzioni]\r\nA=1\r\n");

    ASSERT_TRUE(ini.DeleteSection(QStringLiteral("002")));
    EXPECT_EQ(readFile(file), QByteArray("[001]\r\nNome=Studio Rossi\r\nPath=001\\001.mdb\r\nArt=1\r\n"
                                         "[003]\r\nNome=Studio Verdi\r\n[Vuota]\r\n[Opzioni]\r\nA=1\r\n"));

    INIWrapper missing;
    missing.setFilename(folder.file(QStringLiteral("manca.ini")));
    EXPECT_FALSE(missing.DeleteSection(QStringLiteral("001")));
    EXPECT_FALSE(QFile::exists(missing.filename())) << "nothing is created";
}

TEST(INIWrapper, WritesSectionsAndRelativeNames)
{
    TempFolder folder;
    INIWrapper ini;
    QString path = QStringLiteral("dati.ini");
    const QString current = QDir::currentPath();
    QDir::setCurrent(folder.path());
    ini.WriteFile(path);
    QDir::setCurrent(current);
    EXPECT_EQ(path, folder.file(QStringLiteral("dati.ini")));
    EXPECT_EQ(ini.filename(), path);
    QString absolute = QStringLiteral("/x/dati.ini");
    ini.WriteFile(absolute);
    EXPECT_EQ(absolute, QStringLiteral("/x/dati.ini"));

    ini.setFilename(folder.file(QStringLiteral("dati.ini")));
    ini.WriteSection(QStringLiteral("Nuova"), QStringList{"a=1", "b=2", "c=3"});
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Nuova")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Nuova"), QStringLiteral("b")), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Nuova"), QStringLiteral("c")), QStringLiteral("3"));
    ini.WriteSection(QStringLiteral("Vuota"), std::nullopt);
    EXPECT_TRUE(ini.ExistSection(QStringLiteral("vuota")));
    EXPECT_THROW(ini.WriteSection(QStringLiteral("Nuova"), QStringList{"senza uguale"}), KvError);
}

} // namespace
