#include "main/startup/ControlloVersioni.h"
#include "main/startup/Versionatore.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/controls/Interaction.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileVersionInfo.h"
#include "shared/system/Utility.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

class ProgramVersion : public ::testing::Test
{
protected:
    void SetUp() override { Versionatore::setFolder(folder.path()); }
    void TearDown() override { Versionatore::setFolder(QString()); }
    void versionIni(const QByteArray &content) { writeFile(folder.file(QStringLiteral("Version.ini")), content); }

    TempFolder folder;
};

TEST_F(ProgramVersion, VersionIniElseTheProgramsOwn)
{
    const FileVersion own = FileVersionInfo::build();
    const QString plain = QStringLiteral("%1.%2.%3").arg(own.major).arg(own.minor).arg(own.build);
    struct Case
    {
        const char *name;
        QByteArray file;   // "" : no Version.ini
        QString plain, twoDigits, withoutRevision;
    } cases[] = {
        {"read", "[Version]\r\nMajor=1\r\nMinor=10\r\nRevision=3\r\n", "1.10.3", "01.10.03", "1.10"},
        {"three digits stay three", "[Version]\r\nMajor=100\r\nMinor=2\r\nRevision=0\r\n", "100.2.0", "100.02.00", "100.2"},
        {"no file", "", plain, QString(), QString()},
        {"a value that is no number", "[Version]\r\nMajor=1\r\nMinor=x\r\nRevision=3\r\n", plain, QString(), QString()},
        {"a missing key", "[Version]\r\nMajor=1\r\nMinor=10\r\n", plain, QString(), QString()},
    };
    for (const Case &c : cases) {
        QFile::remove(folder.file(QStringLiteral("Version.ini")));
        if (!c.file.isEmpty())
            versionIni(c.file);
        Versionatore::setFolder(folder.path());
        EXPECT_EQ(Versionatore::VersioneProgramma(false, false), c.plain) << c.name;
        if (!c.twoDigits.isEmpty()) {
            EXPECT_EQ(Versionatore::VersioneProgramma(false, true), c.twoDigits) << c.name;
            EXPECT_EQ(Versionatore::VersioneProgramma(true, false), c.withoutRevision) << c.name;
        }
    }
}

TEST_F(ProgramVersion, ReadOnce)
{
    versionIni("[Version]\r\nMajor=2\r\nMinor=1\r\nRevision=7\r\n");
    EXPECT_EQ(Versionatore::VersioneProgramma(), QStringLiteral("2.1.7"));
    versionIni("[Version]\r\nMajor=3\r\nMinor=0\r\nRevision=0\r\n");
    EXPECT_EQ(Versionatore::VersioneProgramma(), QStringLiteral("2.1.7"));
}

// The check at start-up: the program folder's Check.ini against Version.ini 1.10.3 and
// the databases of a firm.
class VersionCheck : public ProgramVersion
{
protected:
    void SetUp() override
    {
        ProgramVersion::SetUp();
        versionIni("[Version]\r\nMajor=1\r\nMinor=10\r\nRevision=3\r\n");
        DatabaseCreator creator;
        creator.setDictionaryPath(dictionaryFile());
        ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("001"), 1, folder.path()}, folder.path(), QStringLiteral("Kestrova")));
        ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("Regarch001"), 1, folder.path()}, folder.path(), QStringLiteral("Regarch")));
        settings.set("PathDBStudioMdb", folder.file(QStringLiteral("001.mdb")));
        settings.set("PathDBRegarchMdb", folder.file(QStringLiteral("Regarch001.mdb")));
        TestSettings::environment().setProgramFolder(folder.path());
        mainVersion = Utility::GetDBVersion(folder.file(QStringLiteral("001.mdb")), QStringLiteral("Versione"));
        regarchVersion = Utility::GetDBVersion(folder.file(QStringLiteral("Regarch001.mdb")), QStringLiteral("regarchVersione"));
        ASSERT_EQ(ErrorReporter::instance().errorCount(), 0);
        desk = ScriptedInteraction::install();
    }
    QStringList warnings(const QByteArray &check)
    {
        if (!check.isNull())
            writeFile(folder.file(QStringLiteral("Check.ini")), check);
        ControlloVersioni::Esegui();
        QStringList texts;
        for (const auto &shown : desk->shown()) {
            EXPECT_EQ(shown.kind, QStringLiteral("msgbox"));
            EXPECT_EQ(shown.flags, Interaction::Exclamation);
            texts << shown.text;
        }
        return texts;
    }

    TestSettings settings;
    QString mainVersion, regarchVersion;
    std::shared_ptr<ScriptedInteraction> desk;
};

TEST_F(VersionCheck, DifferencesOnlyWarn)
{
    const QByteArray databases = "[DB]\r\nVersion=" + mainVersion.toUtf8() + "\r\n[DBRegarch]\r\nVersion="
                                 + regarchVersion.toUtf8() + "\r\n";
    struct Case
    {
        const char *name;
        QByteArray check;
        QStringList expected;
    } cases[] = {
        {"all equal", "[EXE]\r\nVersion=01.10.03\r\n" + databases, {}},
        {"the program in the plain form", "[EXE]\r\nVersion=1.10.3\r\n" + databases,
         {QStringLiteral("La versione del programma è '1.10.3' mentre quella richiesta è '1.10.3'.")}},
        {"no program section", databases, {QStringLiteral("La versione del programma è '1.10.3' mentre quella richiesta è ''.")}},
        {"all three differ, the databases newer", "[EXE]\r\nVersion=02.00.00\r\n[DB]\r\nVersion=00.09\r\n[DBRegarch]\r\nVersion=00.08.00\r\n",
         {QStringLiteral("La versione del programma è '1.10.3' mentre quella richiesta è '02.00.00'."),
          QStringLiteral("La versione del database principale è '%1' mentre quella richiesta è '00.09'.").arg(mainVersion),
          QStringLiteral("La versione del database regarch è '%1' mentre quella richiesta è '00.08.00'.").arg(regarchVersion)}},
    };
    for (const Case &c : cases) {
        desk = ScriptedInteraction::install();
        EXPECT_EQ(warnings(c.check), c.expected) << c.name;
    }
}

// A firm of an earlier release lacks what this program's statements name: after the
// warning the start-up stops and tells the operator to run the update.
TEST_F(VersionCheck, DatabaseOlderThanRequiredStopsTheStartUp)
{
    const auto setVersion = [&](const QString &file, const QString &table, const QString &version) {
        AdoConnection connection;
        connection.Open(ConnectionText::forFile(folder.file(file)));
        connection.Execute(QStringLiteral("UPDATE %1 SET Versione = '%2'").arg(table, version));
        connection.Close();
    };
    const struct
    {
        QString file, table, version;
    } databases[] = {{QStringLiteral("001.mdb"), QStringLiteral("Versione"), mainVersion},
                     {QStringLiteral("Regarch001.mdb"), QStringLiteral("regarchVersione"), regarchVersion}};
    for (const auto &database : databases) {
        setVersion(database.file, database.table, QStringLiteral("00.99.99"));
        desk = ScriptedInteraction::install();
        try {
            warnings("[EXE]\r\nVersion=01.10.03\r\n[DB]\r\nVersion=" + mainVersion.toUtf8() + "\r\n[DBRegarch]\r\nVersion="
                     + regarchVersion.toUtf8() + "\r\n");
            ADD_FAILURE() << qPrintable(database.table) << " older than required did not stop the start-up";
        } catch (const KvError &error) {
            EXPECT_EQ(error.number(), ErrorNumbers::UserMessage);
            EXPECT_TRUE(error.description().contains(QStringLiteral("Eseguire l'aggiornamento dei database (UpdateVarKV)")));
        }
        ASSERT_EQ(desk->shown().size(), 1) << qPrintable(database.table);
        EXPECT_TRUE(desk->shown()[0].text.contains(QStringLiteral("è '00.99.99' mentre quella richiesta è '%1'.").arg(database.version)))
            << qPrintable(desk->shown()[0].text);
        setVersion(database.file, database.table, database.version);
    }
}

TEST_F(VersionCheck, UnreadableDatabaseShowsWhyInItsWarning)
{
    settings.set("PathDBRegarchMdb", folder.file(QStringLiteral("manca.mdb")));
    const QStringList shown = warnings("[EXE]\r\nVersion=01.10.03\r\n[DB]\r\nVersion=" + mainVersion.toUtf8()
                                       + "\r\n[DBRegarch]\r\nVersion=" + regarchVersion.toUtf8() + "\r\n");
    EXPECT_EQ(shown, QStringList{QStringLiteral("La versione del database regarch è 'impossibile determinare' mentre quella "
                                                "richiesta è '%1'.").arg(regarchVersion)});
    EXPECT_GT(ErrorReporter::instance().errorCount(), 0) << "the reading error is collected";
}

TEST_F(VersionCheck, MissingCheckFileGivesOneWarning)
{
    const QStringList shown = warnings(QByteArray());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Attenzione! Il file di controllo delle versioni non è stato trovato.\r\n")));
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("funzionamento. Il programma verrà adesso comunque eseguito.")));
    EXPECT_EQ(shown[0].count(QStringLiteral("\r\n")), 3);
}

} // namespace
