/*
 * Runs the start-up steps of the main window one at a time, against real folders, settings files
 * and databases made in temporary folders, and checks what each step leaves in memory, on disk and
 * on the scripted desk that stands in for the operator. Settings, database manager and error
 * collector are reached through process-wide instances, so the fixtures put back what a test
 * changes and build the settings before the window. The first tests follow the search for the
 * database folder, the next ones the opening of a firm's databases and the automatic restore
 * points. The last ones lay out remains of killed runs, with names carrying the pid of a finished
 * child process, and check which go and which stay.
 */
#include "main/startup/MDIMain.h"
#include "main/archive/MarcaEliminazione.h"
#include "main/documents/StampaRTF_C.h"
#include "main/reports/XBRLDocument.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/components/RestorePointManager.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/os/LockFileUsers.h"
#include "platform/os/ProcessFiles.h"
#include "platform/os/SavedFile.h"
#include "shared/system/FrmSceltaServer.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/Registry.h"
#include "shared/system/Utility.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDateTime>
#include <QLineEdit>
#include <QtEndian>
#include <sys/wait.h>
#include <unistd.h>
#include <QRadioButton>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Compared whole in two places: as the description of the error CercaCartellaDatabase throws, and
// as the entry MDIForm_Load shows for that same error.
const QString kNoServer = QStringLiteral("Attenzione! Nessun server di Kestrova.kfs è stato selezionato. Impossibile continuare.");

// Drives the dialog through its widgets' object names, so Option2 and TxtServerPath must stay in
// step with the dialog: findChild answers null for a name it does not find. The confirmation calls
// the button's handler directly, without a simulated click.
void chooseByHand(FrmSceltaServer &dialog, const QString &folder)
{
    dialog.findChild<QRadioButton *>(QStringLiteral("Option2"))->setChecked(true);
    dialog.findChild<QLineEdit *>(QStringLiteral("TxtServerPath"))->setText(folder);
    dialog.BtnOk_Click();
}

// Reads the value held in memory by the environment, which need not match the file; written()
// reads the file itself, and the tests compare both. The environment must have its settings before
// this is called.
QString setting(const char *name)
{
    return CommonApplication::instance().environment().settings()->item(QString::fromLatin1(name)).value().toString();
}

// Opens the settings file afresh with a reader of its own, so the answer comes from disk and not
// from the settings the window has loaded. When nothing has been written the tests expect an empty
// text.
QString written(const TestInstallation &installation)
{
    INIWrapper ini;
    ini.setFilename(installation.settingsFile());
    return ini.ReadValue(QStringLiteral("Path"), QStringLiteral("PathDatabase"));
}

// The company edition installed in the folder "azienda" of the installation.
void companyEdition(const TestInstallation &installation, const QByteArray &settings)
{
    // The registry value leads to the company edition's folder, and its settings file lies in Bin/
    // below that, with a capital letter, unlike the bin/ of the installation under test. Both must
    // be in place for the edition to count as installed.
    Registry().SaveRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("Master503"),
                             installation.folder(QStringLiteral("azienda")));
    writeFile(installation.base + QStringLiteral("azienda/Bin/Kestrova.ini"), settings);
}

// Gives each test a newly installed desk, so that messages shown in one test are not counted in
// the next. The tests here build their own installation, because the folder, the registry and the
// settings file are what they vary.
class ServerFolder : public ::testing::Test
{
protected:
    void SetUp() override { desk = ScriptedInteraction::install(); }
    std::shared_ptr<ScriptedInteraction> desk;
};

// Walks the order in which the folder is looked for when the settings file names none: first the
// company edition, if it is marked as server and has a folder, then the operator. For the second
// case %1 becomes the installation's base, the edition names base + "dati", and "dati/" is
// expected with no dialog.
TEST_F(ServerFolder, SettingsFileElseCompanyEditionElseTheOperator)
{
    // What the scripted operator does with the dialog. NotShown is an expectation rather than an
    // action: should the dialog appear all the same, it is rejected like Close, so the test does
    // not hang, and the count at the end of the case fails.
    enum Dialog { NotShown, Choose, Cancel, Close };
    struct Case
    {
        const char *name;
        const char *company;   // the company edition's settings file; nullptr: none installed
        Dialog dialog;
        const char *expected;  // the folder written, in the installation; nullptr: the start-up stops
    } cases[] = {
        {"no company edition", nullptr, Choose, "scelta/"},
        {"the company edition is the server", "[Installation]\r\nServer=1\r\n[Path]\r\nPathDatabase=%1dati\r\n", NotShown, "dati/"},
        {"server with no folder", "[Installation]\r\nServer=1\r\n[Path]\r\nPathDatabase=\r\n", Choose, "scelta/"},
        {"not the server", "[Installation]\r\nServer=0\r\n[Path]\r\nPathDatabase=%1dati\r\n", Choose, "scelta/"},
        {"a server value that is no number", "[Installation]\r\nServer=si\r\n[Path]\r\nPathDatabase=%1dati\r\n", Choose, "scelta/"},
        {"cancelled", nullptr, Cancel, nullptr},
        {"closed without a choice", nullptr, Close, nullptr},
    };
    for (const Case &c : cases) {
        // A new installation for each case, with its own registry and no settings file of its own,
        // so neither an edition installed nor a folder written by one case can answer for the
        // next.
        TestInstallation installation;
        desk = ScriptedInteraction::install();
        if (c.company)
            companyEdition(installation, QString::fromLatin1(c.company).arg(installation.base).toUtf8());
        // The folder already ends with a separator and the choice adds two more, so the dialog
        // receives "scelta///". The expected "scelta/" therefore also proves that repeated
        // separators are reduced to one.
        const QString chosen = installation.folder(QStringLiteral("scelta"));
        // Set up before the search starts, because the dialog is answered from inside the call
        // that shows it. The object also counts the showings, which is checked whichever way the
        // case ends.
        WhenShown<FrmSceltaServer> dialog([&](FrmSceltaServer &shown) {
            EXPECT_EQ(shown.P_NomeApplicazione, QStringLiteral("Kestrova.kfs"));
            if (c.dialog == Choose)
                chooseByHand(shown, chosen + QStringLiteral("//"));
            else if (c.dialog == Cancel)
                shown.BtnAnnulla_Click();
            else
                shown.reject();
        });
        MDIMain window(installation.bin);
        // Loading comes first: the search looks at the loaded settings to see whether a folder is
        // already named, and puts its result back into them.
        window.CaricaImpostazioni();
        try {
            window.CercaCartellaDatabase();
            // Getting here means the search returned. In a case that should stop the start-up this
            // is a failure, and the fatal check leaves the test before the null expectation is
            // used as a folder name.
            ASSERT_NE(c.expected, nullptr) << c.name;
            const QString expected = installation.base + QString::fromLatin1(c.expected);
            EXPECT_EQ(setting("PathDatabase"), expected) << c.name;
            EXPECT_EQ(written(installation), expected) << c.name << ": written back with one separator";
        } catch (const KvError &error) {
            // The reverse check: an error is right only where no folder is expected. Its number
            // must be UserMessage, which sets it apart from an error whose reasons have already
            // been reported.
            EXPECT_EQ(c.expected, nullptr) << c.name << ": " << qPrintable(error.description());
            EXPECT_EQ(error.number(), ErrorNumbers::UserMessage);
            EXPECT_EQ(error.description(), kNoServer);
            EXPECT_TRUE(written(installation).isEmpty()) << c.name << ": nothing is written";
        }
        EXPECT_EQ(dialog.shown, c.dialog == NotShown ? 0 : 1) << c.name;
    }
}

// The file names the folder without a closing separator. The setting in memory gains one, "dati"
// becoming "dati/", while the file must stay the same byte for byte. The dialog would be cancelled
// if it came up, so a needless question also stops the test with an error.
TEST_F(ServerFolder, AFolderInTheSettingsFileIsKept)
{
    TestInstallation installation;
    const QByteArray file = "[Path]\r\nFullPathDictionary=" + dictionaryFile().toUtf8() + "\r\nPathDatabase=" + installation.base.toUtf8()
                            + "dati\r\n[Installation]\r\nClient=1\r\nServer=1\r\n[Options]\r\nAutoComplete=1\r\n";
    writeFile(installation.settingsFile(), file);
    WhenShown<FrmSceltaServer> dialog([](FrmSceltaServer &shown) { shown.BtnAnnulla_Click(); });
    MDIMain window(installation.bin);
    window.CaricaImpostazioni();
    window.CercaCartellaDatabase();
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(setting("PathDatabase"), installation.base + QStringLiteral("dati/"));
    EXPECT_EQ(readFile(installation.settingsFile()), file) << "the settings file is not rewritten";
}

// The same refusal seen from the outermost step. With neither a settings file nor a company
// edition the operator is asked, and cancels; MDIForm_Load does not let the error out but shows it
// as a list of one entry and leaves the window in the state Fermo.
TEST_F(ServerFolder, CancelledServerChoiceStopsTheStartUp)
{
    TestInstallation installation;
    WhenShown<FrmSceltaServer> dialog([](FrmSceltaServer &shown) { shown.BtnAnnulla_Click(); });
    MDIMain window(installation.bin);
    window.MDIForm_Load();
    EXPECT_EQ(window.stato(), MDIMain::Stato::Fermo);
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Kestrova.kfs rel. ")));
    // Fatal, because last() may not be called on an empty list; the check on the number of entries
    // below guards the indexing in the same way.
    ASSERT_FALSE(desk->shown().isEmpty());
    const auto &shown = desk->shown().last();
    EXPECT_EQ(shown.kind, QStringLiteral("errors"));
    ASSERT_EQ(shown.entries.size(), 1);
    EXPECT_EQ(shown.entries[0].description, kNoServer);
    EXPECT_EQ(shown.entries[0].source, QStringLiteral("MdiForm.Load"));
    // Stopped before the navigator was bound: an empty window.
    EXPECT_EQ(window.Nav(), nullptr);
    EXPECT_TRUE(window.toolbar1()->actions().isEmpty());
    EXPECT_TRUE(window.panelText(1).isEmpty());
    EXPECT_TRUE(window.panelText(2).isEmpty());
}

// A firm's two databases made from the dictionary.
void makeFirm(const QString &folder, const QString &code)
{
    QDir().mkpath(folder);
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    // The code becomes the file name: for "001" the folder receives 001.mdb and Regarch001.mdb,
    // the names the fixtures later point at. A failed fatal check leaves just this helper, and the
    // calling test goes on with the firm incomplete.
    ASSERT_TRUE(creator.CreateDatabase({code, 1, folder}, folder, QStringLiteral("Kestrova")));
    ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("Regarch") + code, 1, folder}, folder, QStringLiteral("Regarch")));
}

// A firm 001 with real databases and the settings that lead to them. The database manager is
// shared by the whole process, so it is closed and given its dictionary again after each test. The
// members' order matters too: the window goes first, then the settings, and the folder with the
// files last.
class Databases : public ::testing::Test
{
protected:
    void SetUp() override
    {
        makeFirm(folder.path(), QStringLiteral("001"));
        sound();
    }
    // Puts back the three values on which the opening depends: the main file, the archive file and
    // the dictionary. It is apart from SetUp so that a test can repair them between cases without
    // making the firm again.
    void sound()
    {
        settings.set("PathDBStudioMdb", folder.file(QStringLiteral("001.mdb")));
        settings.set("PathDBRegarchMdb", folder.file(QStringLiteral("Regarch001.mdb")));
        manager().setDictionaryPath(dictionaryFile());
    }
    // Also called by hand between the cases of a table, so it must work after an opening that
    // failed halfway. The dictionary is set again because a case may have replaced it with a
    // missing file.
    void TearDown() override
    {
        manager().Close();
        manager().setDictionaryPath(dictionaryFile());
    }
    static DatabaseManager &manager() { return CommonApplication::instance().databaseManager(); }

    TempFolder folder;
    TestSettings settings;
    MDIMain window;
};

// The archive's table is answered with the prefix "regarch.", which shows that it is reached
// through the main connection under that name. The temporary database is the third, proved by its
// file name being set.
TEST_F(Databases, TheFirmsThreeDatabasesOpenOnOneConnection)
{
    window.ApriDatabase();
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
    EXPECT_EQ(manager().TableName(QStringLiteral("regarchVersione")), QStringLiteral("regarch.regarchVersione"));
    EXPECT_FALSE(manager().tempFile().isEmpty());
}

// A firm whose deletion is running on another workstation is not entered: the connection
// just made is closed again. A mark its deleting program left behind keeps nobody out.
TEST_F(Databases, AFirmBeingDeletedIsNotOpened)
{
    // The mark is looked up by database folder and firm code, so both settings must match what
    // prendi() receives below; the paths of the two databases alone do not tell which firm is
    // being entered.
    settings.set("PathDatabase", folder.path() + QLatin1Char('/'));
    settings.set("CodiceStudio", QStringLiteral("001"));
    MarcaEliminazione deletion;
    ASSERT_TRUE(deletion.prendi(folder.path(), QStringLiteral("001")));
    try {
        window.ApriDatabase();
        ADD_FAILURE() << "opened";
    } catch (const KvError &error) {
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("Lo studio 001 (")) && error.description().contains(
                        QStringLiteral("è in corso di eliminazione su un'altra postazione: non è possibile accedervi.")))
            << qPrintable(error.description());
    }
    // The refusal comes after the connection was made, hence the two checks: the connection is
    // closed, and the lock file beside the database counts no connected user. One left there would
    // make the firm look in use.
    EXPECT_FALSE(manager().mainConnection().isOpen());
    QStringList users;
    EXPECT_EQ(LockFileUsers::GetUsers(users, folder.file(QStringLiteral("001.mdb")), LockFileUsers::ConnectedUsers), 0);

    deletion.rilascia();
    // An empty mark file with nobody holding it, as a killed program leaves it. The file's
    // presence must not be enough to refuse entry; what counts is whether the mark is held.
    writeFile(MarcaEliminazione::percorso(folder.path(), QStringLiteral("001")), "");
    window.ApriDatabase();
    EXPECT_TRUE(manager().mainConnection().isOpen());
}

// Breaks one database at a time and expects the same outcome. The temporary one is broken through
// the dictionary, from which it is made; the other two already exist as files and are broken by
// pointing their settings at a missing one.
TEST_F(Databases, EachDatabaseThatDoesNotOpenStopsWithTheManagersReasons)
{
    struct Case
    {
        const char *name;
        std::function<void()> breakIt;
    } cases[] = {
        {"main", [&] { settings.set("PathDBStudioMdb", folder.file(QStringLiteral("manca.mdb"))); }},
        {"temporary", [&] { manager().setDictionaryPath(folder.file(QStringLiteral("manca.mdb"))); }},
        {"archive", [&] { settings.set("PathDBRegarchMdb", folder.file(QStringLiteral("manca.mdb"))); }},
    };
    for (const Case &c : cases) {
        sound();
        // Emptied for each case, so that a count above zero can come from this opening alone and
        // not from reasons collected for the case before.
        ErrorReporter::instance().Clear();
        c.breakIt();
        try {
            window.ApriDatabase();
            ADD_FAILURE() << c.name << " opened";
        } catch (const KvError &error) {
            // The error carries just the notice that the reasons are already reported; the reasons
            // themselves are in the collector. Both must be checked, or an opening could fail
            // without telling the operator why.
            EXPECT_EQ(error.number(), ErrorNumbers::AlreadyReported) << c.name;
            EXPECT_GT(ErrorReporter::instance().errorCount(), 0) << c.name << ": the reasons are collected";
        }
        // A later database may fail when earlier ones are already open, as with the archive, so
        // the manager is closed before the next case starts.
        TearDown();
    }
}

class AutomaticRestorePoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = QDir(folder.path()).canonicalPath() + QLatin1Char('/');
        settings.set("PathDatabase", database);
    }
    // Makes a point dated in the past through the real manager: 31 stores the present moment less
    // 31 days. The description "Manuale" keeps it distinct from the points the window makes by
    // itself.
    void point(const QString &code, int daysAgo)
    {
        RestorePointManager manager;
        ASSERT_TRUE(manager.Init(database));
        RestorePoint made;
        made.DateTime = QDateTime::currentDateTime().addDays(-daysAgo);
        made.FirmCode = code;
        made.Description = QStringLiteral("Manuale");
        ASSERT_TRUE(manager.Create(made)) << qPrintable(manager.lastError());
    }
    QList<RestorePoint> points(const QString &code)
    {
        RestorePointManager manager;
        manager.Init(database);
        return manager.List(code).values();
    }

    TempFolder folder, other;
    QString database;
    TestSettings settings;
    MDIMain window;
    std::shared_ptr<ScriptedInteraction> desk = ScriptedInteraction::install();
};

// The limit is strict: 31 days is expired, 30 is not, and a firm with no point at all counts as
// expired. Expected totals are the points made by hand plus the new one: 002 has 0 + 1, 003 has 1
// + 1, 004 has 1 + 0, and 005, without databases, has none.
TEST_F(AutomaticRestorePoints, EveryFirmWhoseNewestPointIsOlderThanThirtyDays)
{
    for (const char *code : {"002", "003", "004", "006"})
        makeFirm(database + QString::fromLatin1(code), QString::fromLatin1(code));
    QDir().mkpath(database + QStringLiteral("005"));   // a firm folder without its databases
    QDir().mkpath(database + QStringLiteral("ModelliRTF"));
    point(QStringLiteral("003"), 31);
    point(QStringLiteral("004"), 30);
    // Firm 006 keeps its databases elsewhere, as the firm list says.
    const QString elsewhere = QDir(other.path()).canonicalPath() + QStringLiteral("/altrove");
    makeFirm(elsewhere, QStringLiteral("006"));
    {
        // Firm 006 now has databases in two places, its own folder and the other one. The version
        // 9.9 is written to the second alone, so the version recorded in the point tells which
        // files were read. The inner block ends the connection before the window looks at the
        // file.
        AdoConnection connection;
        connection.Open(ConnectionText::forFile(elsewhere + QStringLiteral("/006.mdb")));
        connection.Execute(QStringLiteral("UPDATE Versione SET Versione = '9.9'"));
    }
    writeFile(database + QStringLiteral("studio.ini"),
              ("[006]\r\nNome=Altrove\r\nPath=&" + elsewhere + "/006.mdb\r\nPathRegarch=&" + elsewhere + "/Regarch006.mdb\r\nArt=501\r\n")
                  .toUtf8());

    EXPECT_TRUE(window.PuntoRipristinoScaduto(QStringLiteral("002")));
    EXPECT_TRUE(window.PuntoRipristinoScaduto(QStringLiteral("003")));
    EXPECT_FALSE(window.PuntoRipristinoScaduto(QStringLiteral("004")));
    window.CreaPuntiRipristinoAutomatici();

    const std::pair<const char *, int> expected[] = {{"002", 1}, {"003", 2}, {"004", 1}, {"005", 0}, {"006", 1}};
    for (const auto &[code, count] : expected)
        EXPECT_EQ(points(QString::fromLatin1(code)).size(), count) << code;
    // value(0) answers a default point when the list is empty, so a missing point shows as failed
    // comparisons and not as a crash.
    const RestorePoint made = points(QStringLiteral("002")).value(0);
    EXPECT_EQ(made.Kind, RestorePoint::Automatic);
    EXPECT_EQ(made.Description, QStringLiteral("Automatico 30gg"));
    EXPECT_EQ(made.FirmCode, QStringLiteral("002"));
    // The recorded version joins the two databases' versions, main first, with " ; " between them.
    // The archive version read here also serves for firm 006, since both archives come from the
    // same dictionary.
    const QString regarchVersion = Utility::GetDBVersion(database + QStringLiteral("002/Regarch002.mdb"), QStringLiteral("regarchVersione"));
    EXPECT_EQ(made.Version, Utility::GetDBVersion(database + QStringLiteral("002/002.mdb"), QStringLiteral("Versione"))
                                + QStringLiteral(" ; ") + regarchVersion);
    EXPECT_EQ(points(QStringLiteral("006")).value(0).Version, QStringLiteral("9.9 ; ") + regarchVersion)
        << "the versions of the files the firm list names";
    // ModelliRTF lies beside the firms' folders but is no firm, so no restore folder may appear
    // for it.
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("Ripristino/ModelliRTF")));
    EXPECT_TRUE(desk->shown().isEmpty()) << "nothing is shown";
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0) << "nor reported";
}

// What killed runs leave behind: a temporary database per run, and super-journals beside
// the firm's database once the journals that named them are gone.
TEST(Leftovers, OnlyThoseOfGoneProgramsAndThoseNoJournalNames)
{
    TempFolder folder;
    TestSettings settings;
    const QString database = QDir(folder.path()).canonicalPath() + QLatin1Char('/');
    settings.set("PathDatabase", database);
    QDir().mkpath(database + QStringLiteral("001"));

    // Obtains a pid that surely belonged to a process now gone. The child leaves with _exit so
    // that it does not run the parent's exit handlers or flush its buffers a second time. The wait
    // is needed because a child not yet waited for still holds its pid.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const QString temp = QDir::tempPath() + QLatin1Char('/');
    // Three names that differ in one part each: the finished child's pid, this process's own pid,
    // and another prefix with the finished pid. Only the first meets both conditions for removal,
    // the right prefix and a program that is gone.
    const QString dead = temp + QStringLiteral("DITTATMP-%1-0a1b2c3d.mdb").arg(gone);
    const QString alive = temp + QStringLiteral("DITTATMP-%1-0a1b2c3d.mdb").arg(QCoreApplication::applicationPid());
    const QString other = temp + QStringLiteral("ALTRO-%1-0a1b2c3d.mdb").arg(gone);
    for (const QString &file : {dead, dead + QStringLiteral("-journal"), alive, other})
        writeFile(file, "x");

    // A journal that names its super-journal at its end, as the engine writes it.
    auto journal = [](const QString &file, const QString &superJournal) {
        // The name is found by reading back from the end: sixteen bytes follow it, four with its
        // length, four zeros and eight closing bytes. A name of 40 bytes gives the length bytes 00
        // 00 00 28 and a file of 512 + 40 + 16 = 568 bytes. The length must count the encoded
        // bytes, not the characters.
        QByteArray tail = QFile::encodeName(superJournal);
        QByteArray length(4, '\0');
        qToBigEndian<quint32>(tail.size(), length.data());
        writeFile(file, QByteArray(512, '\0') + tail + length + QByteArray(4, '\0') + QByteArray::fromHex("d9d505f920a163d7"));
    };
    auto superJournal = [](const QString &file, const QStringList &journals, int minutesAgo) {
        // The journals' names are separated by a zero byte, and one more closes the last. The time
        // is set afterwards, since writing would renew it, and on an open file, as setFileTime
        // requires; 60 minutes ago is 3600 seconds back.
        writeFile(file, QFile::encodeName(journals.join(QLatin1Char('\0'))) + '\0');
        QFile touched(file);
        touched.open(QIODevice::ReadWrite);
        touched.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
    };
    const QString firm = database + QStringLiteral("001/001.mdb");
    const QString orphan = firm + QStringLiteral("-mj0A1B2C9D4");
    const QString named = firm + QStringLiteral("-mj0A1B2C9D5");
    const QString young = firm + QStringLiteral("-mj0A1B2C9D6");
    const QString renamed = firm + QStringLiteral("-mj0A1B2C9D7");
    // Removal needs two things: enough age, and no listed journal that names the file in return.
    // This one is an hour old; the firm's journal names a different super-journal, and the other
    // listed journal holds a single letter, so nothing keeps it.
    superJournal(orphan, {firm + QStringLiteral("-journal"), dead + QStringLiteral("-journal")}, 60);
    superJournal(named, {database + QStringLiteral("001/Regarch001.mdb-journal")}, 60);
    journal(database + QStringLiteral("001/Regarch001.mdb-journal"), named);
    // Its journal does not exist, so age alone keeps it: one minute is too recent, while the hour
    // of the others is enough.
    superJournal(young, {firm + QStringLiteral("-gone-journal")}, 1);
    // A journal that names another super-journal does not keep this one.
    superJournal(renamed, {firm + QStringLiteral("-journal")}, 60);
    journal(firm + QStringLiteral("-journal"), firm + QStringLiteral("-mj0000009FF"));

    MDIMain window;
    window.EliminaFileResidui();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(dead + QStringLiteral("-journal")));
    // remove() answers true only if the file was still there, so it checks and tidies up at once.
    // These files lie in the system's temporary folder, which no TempFolder clears.
    EXPECT_TRUE(QFile::remove(alive)) << "a running program keeps its temporary database";
    EXPECT_TRUE(QFile::remove(other)) << "only the program's temporary databases";
    EXPECT_FALSE(QFileInfo::exists(orphan));
    EXPECT_FALSE(QFileInfo::exists(renamed));
    EXPECT_TRUE(QFileInfo::exists(named)) << "a journal still names it";
    EXPECT_TRUE(QFileInfo::exists(young)) << "a commit may still be running";
    EXPECT_TRUE(QFileInfo::exists(firm + QStringLiteral("-journal")));
}

// The work folders of letters and reports, and of the office helpers with the office's
// profile and temporary files, of killed runs: those of this workstation whose run is gone
// go, with what they hold; a running one's, another workstation's and the target of a link stay.
TEST(Leftovers, WorkFoldersOfGoneRunsOfThisWorkstationOnly)
{
    TempFolder database, temp, outside;
    TestSettings settings;
    settings.set("PathDatabase", database.path() + QLatin1Char('/'));
    settings.set("PathTemp", temp.path() + QLatin1Char('/'));
    // The folders are taken from the settings here, so this must follow the two assignments;
    // otherwise the clean-up would not look in this test's temporary folder.
    TestSettings::environment().ReadFolders();

    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    // A run is its pid and the moment it started; without the moment, the pid alone.
    const QString own = ProcessFiles::runId() + QLatin1Char('@');
    // Builds a name belonging to another run by replacing this run's identity in the real prefix,
    // so that kind and workstation stay as the program writes them. With pid 4321 the part before
    // the @ becomes "4321.123"; with an empty start and pid 1 it is just "1".
    auto ofRun = [&](const QString &kind, pid_t pid, const QString &start = QStringLiteral("123")) {
        return ProcessFiles::prefix(kind).replace(own, QString::number(pid) + (start.isEmpty() ? QString() : QLatin1Char('.') + start)
                                                           + QLatin1Char('@'));
    };
    const QString lettere = StampaRTF_C::CartellaDiLavoro, xbrl = XBRLDocument::CartellaDiLavoro;
    writeFile(outside.file(QStringLiteral("resta.txt")), "x");
    const QString deadLetters = temp.file(ofRun(lettere, gone) + QStringLiteral("a1B2c3"));
    const QString deadReport = temp.file(ofRun(xbrl, gone) + QStringLiteral("Kestrova_001_Segn_3"));
    // The same kind of folder in the system's temporary folder: the clean-up must look there as
    // well as in the folder named by PathTemp.
    const QString deadInSystemTemp = QDir::temp().filePath(ofRun(lettere, gone) + QStringLiteral("z9Y8x7"));
    const QString link = temp.file(ofRun(lettere, gone) + QStringLiteral("link"));
    const QString live = temp.file(ProcessFiles::prefix(lettere) + QStringLiteral("d4E5f6"));
    // The finished pid again, but after the @ comes another workstation. A pid says nothing about
    // processes on another machine, so the folder must stay.
    const QString elsewhere = temp.file(QStringLiteral("%1-%2@altra.postazione-g7H8i9").arg(lettere).arg(gone));
    const QString foreign = temp.file(QStringLiteral("altro-%1@x-j0K1l2").arg(gone));
    const QString deadConverter = QDir::temp().filePath(ofRun(ProcessFiles::ConverterWork, gone) + QStringLiteral("m3N4o5"));
    const QString deadWriter = QDir::temp().filePath(ofRun(ProcessFiles::WriterWork, gone) + QStringLiteral("p6Q7r8"));
    // The first process of the machine is always running.
    const QString liveConverter = QDir::temp().filePath(ofRun(ProcessFiles::ConverterWork, 1, QString()) + QStringLiteral("s9T0u1"));
    // This very pid, taken again by a process that started later than the run that died.
    const QString reused = temp.file(ofRun(lettere, static_cast<pid_t>(QCoreApplication::applicationPid()), QStringLiteral("1"))
                                     + QStringLiteral("v2W3x4"));
    // A dead printing's letters folder, with the letter it was writing under its temporary name.
    const QString letters = outside.file(QStringLiteral("Lettere di incarico"));
    writeFile(letters + QStringLiteral("/Conferimento incarico di Rossi (60).rtf"), "x");
    const QString half = letters + QLatin1Char('/') + ofRun(SavedFile::TemporaryKind, gone) + QStringLiteral("3eu73w");
    const QString othersHalf = letters + QLatin1Char('/') + ofRun(SavedFile::TemporaryKind, 1, QString()) + QStringLiteral("3eu73x");
    writeFile(half, "x");
    writeFile(othersHalf, "x");
    writeFile(reused + QStringLiteral("/Lettera.rtf"), "x");
    QDir().mkpath(deadLetters);
    // Notes in the work folder where the printing was writing its letters. This is how the
    // clean-up gets to the half-written letter, which lies outside the temporary folders; without
    // the note it would have no reason to look there.
    ASSERT_TRUE(ProcessFiles::noteFolder(deadLetters, letters));
    for (const QString &folder : {deadLetters, deadReport, deadInSystemTemp, live, elsewhere, foreign})
        writeFile(folder + QStringLiteral("/Lettera.rtf"), "x");
    for (const QString &folder : {deadConverter, deadWriter, liveConverter}) {
        writeFile(folder + QStringLiteral("/profilo/user/registrymodifications.xcu"), "x");
        writeFile(folder + QStringLiteral("/tmp/lu1a2b3c.tmp/Lettera.rtf"), "x");
    }
    // The link is named like a finished run's folder but leads to a folder that must survive. The
    // clean-up has to remove the link itself and not follow it, which the file resta.txt proves at
    // the end.
    ASSERT_TRUE(QFile::link(outside.path(), link));

    MDIMain window;
    window.EliminaFileResidui();
    EXPECT_FALSE(QFileInfo::exists(half)) << "a killed printing's letter under its temporary name";
    EXPECT_TRUE(QFile::remove(othersHalf)) << "a running printing's";
    EXPECT_TRUE(QFileInfo::exists(letters + QStringLiteral("/Conferimento incarico di Rossi (60).rtf")));
    // exists() follows links and answers false for one whose target is gone, so a link left behind
    // could pass unseen; isSymLink() looks at the link itself.
    for (const QString &goneFolder : {deadLetters, deadReport, deadInSystemTemp, link, deadConverter, deadWriter, reused})
        EXPECT_FALSE(QFileInfo::exists(goneFolder) || QFileInfo(goneFolder).isSymLink()) << qPrintable(goneFolder);
    for (const QString &kept : {live, elsewhere, foreign})
        EXPECT_TRUE(QFileInfo::exists(kept + QStringLiteral("/Lettera.rtf"))) << qPrintable(kept);
    EXPECT_TRUE(QFileInfo::exists(liveConverter + QStringLiteral("/tmp/lu1a2b3c.tmp/Lettera.rtf")));
    // Kept by the clean-up and lying in the system's temporary folder, so the test has to remove
    // it by hand.
    QDir(liveConverter).removeRecursively();
    EXPECT_TRUE(QFileInfo::exists(outside.file(QStringLiteral("resta.txt"))));
}

// The temporaries of whole-file writes beside the firm list and in a firm's folder: those of
// this workstation's runs that are gone go, and any of a day ago; a write going on, here or
// on another workstation, keeps its own.
TEST(Leftovers, TemporariesOfWholeWritesOfGoneRunsAndOfADayAgo)
{
    TempFolder database;
    TestSettings settings;
    settings.set("PathDatabase", database.path() + QLatin1Char('/'));
    TestSettings::environment().ReadFolders();
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const QString own = ProcessFiles::prefix(SavedFile::TemporaryKind);
    // The real prefix with the run's identity exchanged for a finished one, so only the run
    // differs from the live name in the table.
    const QString dead = QString(own).replace(ProcessFiles::runId(), QString::number(gone) + QStringLiteral(".123"));
    const QString elsewhere = QStringLiteral("%1-%2.123@altra.postazione-").arg(SavedFile::TemporaryKind).arg(gone);
    // Two rules meet here: a finished run of this workstation loses its file at once, while
    // another workstation's is judged by age, kept when new and removed after two days. The firm
    // list is just as old but stays, since its name does not carry the temporaries' prefix.
    struct Case
    {
        QString name;
        int days;
        bool kept;
    } cases[] = {
        {dead + QStringLiteral("a1b2c3"), 0, false},
        {own + QStringLiteral("d4e5f6"), 0, true},
        {elsewhere + QStringLiteral("g7h8i9"), 0, true},
        {elsewhere + QStringLiteral("j0k1l2"), 2, false},
        {QStringLiteral("studio.ini"), 2, true},
    };
    // The whole table is laid out twice, beside the firm list and in a firm's folder, because
    // whole-file writes leave their temporaries in both places.
    for (const QString &folder : {database.path(), database.file(QStringLiteral("001"))})
        for (const Case &c : cases) {
            writeFile(folder + QLatin1Char('/') + c.name, "x");
            QFile file(folder + QLatin1Char('/') + c.name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(QDateTime::currentDateTime().addDays(-c.days), QFileDevice::FileModificationTime));
        }
    MDIMain window;
    window.EliminaFileResidui();
    for (const QString &folder : {database.path(), database.file(QStringLiteral("001"))})
        for (const Case &c : cases)
            EXPECT_EQ(QFileInfo::exists(folder + QLatin1Char('/') + c.name), c.kept) << qPrintable(folder + QLatin1Char('/') + c.name);
}

// Firm deletions that a kill interrupted, as the next start finds them: a firm still
// listed gets its folder back, one no longer listed loses the folder set aside; a deletion
// running elsewhere, a stale mark and a link are left as they are; the operator is told
// once.
TEST(InterruptedDeletion, ListedIsPutBackUnlistedIsFinishedAndTheOperatorIsToldOnce)
{
    auto desk = ScriptedInteraction::install();
    TempFolder database, outside;
    TestSettings settings;
    const QString db = QDir(database.path()).canonicalPath() + QLatin1Char('/');
    settings.set("PathDatabase", db);
    // The list decides the outcome: 001 and 004 are in it, 002, 003 and 005 are not. So the folder
    // set aside for 001 is given back its name, and the one for 002 is deleted.
    writeFile(db + QStringLiteral("studio.ini"), "[001]\r\nNome=Uno\r\nArt=501\r\n[004]\r\nNome=Quattro\r\nArt=501\r\n");
    writeFile(db + QStringLiteral("001.eliminazione/001.mdb"), "dati uno");
    writeFile(db + QStringLiteral("001.eliminazione/allegati/nota.txt"), "nota");
    // The file lies in a subfolder and the firm's main database is already missing, as in a
    // deletion stopped midway; finishing it means removing the folder with all its levels.
    writeFile(db + QStringLiteral("002.eliminazione/allegati/Regarch002.mdb"), "dati due");
    writeFile(db + QStringLiteral("003.eliminazione/003.mdb"), "dati tre");
    MarcaEliminazione running;   // another workstation's deletion of 003, still going
    // Held for the rest of the checks: 003 is unlisted and set aside just like 002, and this mark
    // is the one thing that keeps its folder from being deleted.
    ASSERT_TRUE(running.prendi(db, QStringLiteral("003")));
    writeFile(db + QStringLiteral("004/004.mdb"), "dati quattro");
    // Firm 004 has no folder set aside, just a mark that nobody holds. The mark is removed, the
    // firm's own folder is not touched, and the operator is not told.
    writeFile(MarcaEliminazione::percorso(db, QStringLiteral("004")), "");
    writeFile(outside.file(QStringLiteral("resta.txt")), "x");
    ASSERT_TRUE(QFile::link(outside.path(), db + QStringLiteral("005.eliminazione")));

    MDIMain window;
    // Run twice on purpose: the first run leaves nothing to do for 001 and 002, so the second must
    // change nothing and show nothing. The single message counted below depends on this.
    window.CompletaEliminazioniInterrotte();
    window.CompletaEliminazioniInterrotte();

    EXPECT_EQ(readFile(db + QStringLiteral("001/001.mdb")), "dati uno");
    EXPECT_EQ(readFile(db + QStringLiteral("001/allegati/nota.txt")), "nota");
    EXPECT_FALSE(QFileInfo::exists(db + QStringLiteral("001.eliminazione")));
    EXPECT_FALSE(QFileInfo::exists(db + QStringLiteral("002.eliminazione")));
    EXPECT_FALSE(QFileInfo::exists(db + QStringLiteral("002")));
    EXPECT_EQ(readFile(db + QStringLiteral("003.eliminazione/003.mdb")), "dati tre");
    EXPECT_EQ(readFile(db + QStringLiteral("004/004.mdb")), "dati quattro");
    EXPECT_FALSE(MarcaEliminazione::inCorso(db, QStringLiteral("004")));
    EXPECT_FALSE(QFileInfo::exists(MarcaEliminazione::percorso(db, QStringLiteral("004")))) << "a stale mark goes";
    EXPECT_TRUE(QFileInfo(db + QStringLiteral("005.eliminazione")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.file(QStringLiteral("resta.txt"))));
    // The clean-up may not leave marks of its own for the firms it has dealt with.
    for (const char *name : {"001.eliminazione.lck", "002.eliminazione.lck"})
        EXPECT_FALSE(QFileInfo::exists(db + QString::fromLatin1(name))) << name;

    // One message for both firms, not one for each. The check is fatal because first() needs a
    // list that is not empty.
    ASSERT_EQ(desk->shown().size(), 1);
    const QString told = desk->shown().first().text;
    EXPECT_TRUE(told.contains(QStringLiteral("L'eliminazione dello studio 001 è stata interrotta prima che lo studio fosse tolto "
                                             "dall'elenco: lo studio è stato ripristinato com'era.")))
        << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("L'eliminazione dello studio 002 era stata interrotta dopo che lo studio era stato "
                                             "tolto dall'elenco: è stata completata.")))
        << qPrintable(told);
    for (const char *untouched : {"003", "004", "005"})
        EXPECT_FALSE(told.contains(QString::fromLatin1(untouched))) << untouched;

    // Once the other workstation has finished, or died, the next start completes 003 too.
    running.rilascia();
    // With the mark released, 003 is in the state 002 was in: unlisted, set aside and held by
    // nobody. Its folder goes, and a second message brings the total to two.
    window.CompletaEliminazioniInterrotte();
    EXPECT_FALSE(QFileInfo::exists(db + QStringLiteral("003.eliminazione")));
    EXPECT_EQ(desk->shown().size(), 2);
}

} // namespace
