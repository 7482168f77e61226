#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsCollection.h"
#include "platform/errors/ErrorNumbers.h"
#include "shared/system/ManageSettings.h"
#include "shared/system/Registry.h"
#include "tests/shared/system/SystemFixtures.h"
#include "platform/os/ProfileFile.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

// An installation of the test: base folder with the program in its Bin folder.
class Installation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = QDir(folder.path()).canonicalPath() + QLatin1Char('/');
        bin = base + QStringLiteral("Bin/");
        QDir().mkpath(bin);
    }
    QString ini() const { return bin + QStringLiteral("Kestrova.ini"); }
    QString value(const char *name) { return manager.settings()->item(QString::fromLatin1(name)).value().toString(); }
    void load()
    {
        manager.Init();
        manager.LoadSettings();
    }

    TempFolder folder;
    TestRegistry registry;
    QString base, bin;
    ManageSettings manager{QDir(folder.path()).canonicalPath() + QStringLiteral("/Bin")};
};

TEST_F(Installation, AFirstRunWritesTheDefaultsAndTheMasterFolder)
{
    load();
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
    EXPECT_EQ(manager.settings()->count(), 28);
    EXPECT_EQ(readFile(ini()), ("[Path]\r\nPathReports=" + base + "reports/\r\nPathLayouts=" + base
                                + "layouts/\r\nFullPathDictionary=" + bin + "dictionary.mdb\r\nPathDatabase=\r\n"
                                  "PathOmnigest=\r\n[Installation]\r\nClient=1\r\nServer=0\r\n[Options]\r\nAutoComplete=1\r\n")
                                   .toUtf8());
    EXPECT_EQ(Registry().ReadRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("Master"), QString()), base);

    struct Case { const char *name; QString expected; } cases[] = {
        {"PathBin", bin}, {"PathMaster", base}, {"PathTemp", base + QStringLiteral("Temp/")},
        {"PathReports", base + QStringLiteral("reports/")}, {"PathIcon", base + QStringLiteral("layouts/IconeMenu/")},
        {"PathNormativa", base + QStringLiteral("normativa/")}, {"PathDatabase", QString()},
        {"PathModelli", QStringLiteral("ModelliRTF")}, {"PathModelliOriginali", QStringLiteral("ModelliRTF/Originali")},
        {"INIConfigFile", ini()}, {"PathMaster503", QString()}, {"PathOrvaldaCommon", bin},
        {"IsClient", QStringLiteral("True")}, {"IsServer", QStringLiteral("False")}, {"AutoComplete", QStringLiteral("True")},
        {"IDStudio", QStringLiteral("1")}, {"CodiceStudio", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(c.name), c.expected) << c.name;
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("Temp")).isDir());
    EXPECT_TRUE(manager.settings()->item(QStringLiteral("CodiceStudio")).value().isEmpty());

    // The application context takes the folders from the settings.
    CommonApplication &application = CommonApplication::instance();
    application.SetSettingsManager(&manager);
    application.LoadSettings();
    EXPECT_EQ(application.environment().programFolder(), bin);
    EXPECT_EQ(application.environment().tempFolder(), base + QStringLiteral("Temp/"));
    EXPECT_EQ(application.environment().dictionaryPath(), bin + QStringLiteral("dictionary.mdb"));
    application.SetSettingsManager(nullptr);
    // The manager's settings go with the test: later tests must not read them.
    application.environment().setSettings(nullptr);
}

TEST_F(Installation, ASectionWithAnyKeyGetsNoDefaults)
{
    const QByteArray kept = "[Path]\r\nPathDatabase=/srv/dati\r\n[Installation]\r\nClient=si\r\nServer=1\r\n[Options]\r\nAutoComplete=\r\nAltro=1\r\n";
    writeFile(ini(), kept);
    Registry().SaveRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("Master"), QStringLiteral("/altrove/"));
    Registry().SaveRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("Master503"), QStringLiteral("/opt/azienda/"));
    load();
    EXPECT_EQ(readFile(ini()), kept);
    EXPECT_EQ(Registry().ReadRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("Master"), QString()),
              QStringLiteral("/altrove/"));
    struct Case { const char *name; QString expected; } cases[] = {
        {"PathReports", QString()}, {"PathLayouts", QString()}, {"FullPathDictionary", QString()},
        {"PathOmnigest", QString()}, {"PathIcon", QStringLiteral("IconeMenu/")}, {"PathMaster503", QStringLiteral("/opt/azienda/")},
        {"PathDatabase", QStringLiteral("/srv/dati/")}, {"PathModelli", QStringLiteral("/srv/dati/ModelliRTF")},
        {"IsClient", QStringLiteral("False")}, {"IsServer", QStringLiteral("True")}, {"AutoComplete", QStringLiteral("False")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(c.name), c.expected) << c.name;
}

TEST_F(Installation, ASettingsFileThatIsNoSettingsFileIsKeptAsideAndStartedAfresh)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        const char *reason;   // nullptr: read as it is
    } cases[] = {
        {"binary", QByteArray("PK\x03\x04\0\0garbage", 14), "contiene dati che non sono testo"},
        {"text without sections", "PathDatabase=/srv/dati\r\nqualcosa\r\n", "non contiene alcuna sezione"},
        {"blank", "\r\n  \r\n", nullptr},
        {"a section after comments", "; commento\r\n[Path]\r\nPathDatabase=/srv/dati\r\n", nullptr},
    };
    for (const Case &c : cases) {
        for (const QString &old : QDir(bin).entryList({QStringLiteral("Kestrova.ini*")}, QDir::Files))
            QFile::remove(bin + old);
        writeFile(ini(), c.content);
        load();
        const QStringList copies = QDir(bin).entryList({QStringLiteral("Kestrova.ini.illeggibile-*")}, QDir::Files);
        if (!c.reason) {
            EXPECT_TRUE(copies.isEmpty()) << c.name;
            EXPECT_TRUE(manager.loadErrors().isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(copies.size(), 1) << c.name;
        EXPECT_EQ(readFile(bin + copies.first()), c.content) << c.name;
        ASSERT_EQ(manager.loadErrors().size(), 1) << c.name;
        EXPECT_EQ(manager.loadErrors().first().kind, ErrorEntry::Warning);
        EXPECT_TRUE(manager.loadErrors().first().description.contains(QString::fromLatin1(c.reason))) << c.name;
        EXPECT_TRUE(readFile(ini()).startsWith("[Path]\r\nPathReports=")) << c.name << ": the defaults alone";
        EXPECT_EQ(value("PathDatabase"), QString()) << c.name;
    }
}

TEST(ManageSettings, TheDatabaseFolderEndsWithOneSeparator)
{
    struct Case { const char *typed, *used; } cases[] = {
        {"/srv/dati", "/srv/dati/"}, {"  /srv/dati/  ", "/srv/dati/"}, {"/srv/dati///", "/srv/dati/"},
        {"\\\\server\\dati\\", "//server/dati/"}, {"/", "/"}, {"   ", ""}, {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ManageSettings::AggiungiSeparatore(QString::fromLatin1(c.typed)), QString::fromLatin1(c.used)) << c.typed;
}

TEST_F(Installation, FailuresAreKeptUntilTheStartUpShowsThem)
{
    auto desk = ScriptedInteraction::install();
    manager.LoadSettings();
    ASSERT_EQ(manager.loadErrors().size(), 1);
    EXPECT_EQ(manager.loadErrors().first().description, QStringLiteral("#Funzione Init in IManagerSettings non chiamata!"));
    EXPECT_EQ(manager.loadErrors().first().number, ErrorNumbers::UserMessage);

    // A file where the temporary folder should be: the load stops after the folders.
    writeFile(base + QStringLiteral("Temp"), "x");
    load();
    ASSERT_EQ(manager.loadErrors().size(), 1);
    EXPECT_EQ(manager.loadErrors().first().source, QStringLiteral("ManagerSettings.LoadSettings"));
    EXPECT_EQ(value("PathDatabase"), QString()) << "set before the failure";
    EXPECT_EQ(value("PathTemp"), base + QStringLiteral("Temp/"));
    EXPECT_TRUE(manager.settings()->item(QStringLiteral("PathIcon")).value().isEmpty());
    EXPECT_TRUE(manager.settings()->item(QStringLiteral("IDStudio")).value().isEmpty());

    ErrorReporter::instance().Clear();   // as any handler does on its way
    EXPECT_TRUE(desk->shown().isEmpty());
    manager.ShowLoadErrors();
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_TRUE(desk->shown().first().text.contains(base + QStringLiteral("Temp")));
    manager.ShowLoadErrors();
    EXPECT_EQ(desk->shown().size(), 1) << "shown once";
}

} // namespace

namespace {

// First runs killed at random moments: the settings file they begin is there whole, with
// every default key, or not at all, so that the next run writes the defaults again.
TEST_F(Installation, AFirstRunKilledLeavesTheDefaultsWholeOrNone)
{
    const int killed = killedRuns(
        15, 300, bin,
        [](const QString &program) {
            for (;;) {
                QFile::remove(program + QStringLiteral("Kestrova.ini"));
                ManageSettings first(program);
                first.Init();
                first.LoadSettings();
            }
        },
        [&](int round) {
            if (!QFileInfo::exists(ini()))
                return;
            EXPECT_EQ(ProfileFile::keyNames(ini(), QStringLiteral("Path")).size(), 5) << "round " << round;
            EXPECT_EQ(ProfileFile::keyNames(ini(), QStringLiteral("Installation")).size(), 2) << "round " << round;
            EXPECT_EQ(ProfileFile::keyNames(ini(), QStringLiteral("Options")).size(), 1) << "round " << round;
        });
    EXPECT_EQ(killed, 15);
}

} // namespace
