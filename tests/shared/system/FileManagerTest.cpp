#include "shared/system/FileManager.h"
#include "tests/shared/system/SystemFixtures.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(FileManager, FilesAndFoldersAsTheFileSearchFindsThem)
{
    TempFolder folder;
    const QString base = QDir(folder.path()).canonicalPath();
    writeFile(base + QStringLiteral("/Dati/studio.ini"), "[001]\r\n");
    struct Case { QString path; bool found; } cases[] = {
        {base + QStringLiteral("/Dati"), true},
        {base + QStringLiteral("/Dati/"), false},       // a final separator names nothing
        {base + QStringLiteral("/dati/STUDIO.INI"), true},
        {base + QStringLiteral("\\Dati\\studio.ini"), true},
        {base + QStringLiteral("/Dati/manca.ini"), false},
        {QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileManager::FileEsiste(c.path), c.found) << qPrintable(c.path);

    EXPECT_TRUE(FileManager::BrowseCallbackProc(base + QStringLiteral("/Dati"), QStringLiteral("studio.ini")));
    EXPECT_FALSE(FileManager::BrowseCallbackProc(base, QStringLiteral("studio.ini")));
    EXPECT_TRUE(FileManager::BrowseCallbackProc(base, QString()));
    EXPECT_FALSE(FileManager::BrowseCallbackProc(base + QStringLiteral("/manca"), QString()));
}

TEST(FileManager, TheFolderDialogAddsTheSeparator)
{
    TempFolder folder;
    const QString base = QDir(folder.path()).canonicalPath();
    writeFile(base + QStringLiteral("/Dati/studio.ini"), "");
    auto desk = ScriptedInteraction::install();
    desk->answer(base + QStringLiteral("/Dati"));
    desk->answer(QStringLiteral("/"));
    desk->answer(QString());
    EXPECT_EQ(FileManager::SfogliaCartella(nullptr, QStringLiteral("Scegliere"), true, true, QStringLiteral("studio.ini")),
              base + QStringLiteral("/Dati/"));
    EXPECT_EQ(FileManager::SfogliaCartella(nullptr, QStringLiteral("Scegliere"), true, false, QString()), QStringLiteral("/"));
    EXPECT_EQ(FileManager::SfogliaCartella(nullptr, QStringLiteral("Scegliere"), true, false, QString()), QString());
    EXPECT_EQ(desk->shown().first().text, QStringLiteral("Scegliere"));
}

TEST(FileManager, VersionsOfTheInstallationsBinaries)
{
    struct Case { FileVersion version; const char *text; } cases[] = {
        {{1, 10, 0, 5}, "01.10.05"}, {{2, 0, 0, 123}, "02.00.123"}, {{12, 3, 4, 0}, "12.03.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileManager::TestoVersione(c.version), QString::fromLatin1(c.text));

    EXPECT_EQ(FileManager::VersioneFile(QCoreApplication::applicationFilePath()), FileManager::TestoVersione(FileVersionInfo::build()));
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("Regarch.DLL")), "non un programma");
    EXPECT_EQ(FileManager::VersioneFile(folder.file(QStringLiteral("Regarch.DLL"))), QString());
    EXPECT_EQ(FileManager::VersioneFile(folder.file(QStringLiteral("manca.exe"))), QString());
}

TEST(FileManager, FoldersOnNetworkShares)
{
    TestNetwork network({QStringLiteral("//SERVER/dati server")});
    const QString share = network.path(QStringLiteral("server"));
    QDir().mkpath(share + QStringLiteral("/001"));
    EXPECT_TRUE(FileManager::IsDriveDiRete(share + QStringLiteral("/001")));
    EXPECT_TRUE(FileManager::IsDriveDiRete(share));
    EXPECT_FALSE(FileManager::IsDriveDiRete(network.path(QStringLiteral("locale"))));
    EXPECT_FALSE(FileManager::IsDriveDiRete(share + QStringLiteral("/manca")));
    network.breakTable();
    EXPECT_FALSE(FileManager::IsDriveDiRete(share));
}

} // namespace
