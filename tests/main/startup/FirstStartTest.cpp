/*
 * Runs the program's start, MDIMain::MDIForm_Load, on an installation whose database folder holds
 * no firm, and follows it to the main menu or to its end. The start works on the settings and the
 * database manager of the single CommonApplication, which the tests read back and the fixture
 * closes. Messages and the end of the program go to a ScriptedInteraction, which records them and
 * throws ProgramEnded. Whatever steers the start, such as login commands, the answer about locks
 * or a changed settings file, must therefore be in place before MDIForm_Load is called.
 */
#include "main/startup/FrmLogon.h"
#include "main/startup/MDIMain.h"
#include "main/startup/frmMenuHtml.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/navigator/Navigator.h"
#include "platform/os/LockFileUsers.h"
#include "platform/os/SharedFolder.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDirIterator>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Names come back in the order of the query and with their case kept. The column is passed
// separately because rows are read by column name.
QStringList namesOf(const QString &file, const QString &sql, const QString &column)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(file));
    QStringList names;
    for (auto rows = connection.Execute(sql); !rows->eof(); rows->MoveNext())
        names << rows->value(column).toString();
    return names;
}

// A workstation whose settings file names an empty database folder; the program folder
// holds the build's pages, the dictionary is the build's.
class FirstStart : public ::testing::Test
{
protected:
    // firstStart prepares the installation and returns the database folder with its closing
    // separator, so file names are appended to it directly.
    void SetUp() override
    {
        database = firstStart(installation);
        desk = ScriptedInteraction::install();
    }
    // The forms are closed before the databases they may still be reading. A start that ended
    // early has no navigator, hence the check.
    void TearDown() override
    {
        if (window.navigator())
            window.navigator()->closeAll();
        CommonApplication::instance().databaseManager().Close();
    }
    // The login window, when it shows, gets its commands from fn once.
    void onLogin(std::function<void(FrmLogon &)> fn) { m_login = std::make_unique<WhenShown<FrmLogon>>(fn); }
    static QString setting(const char *name)
    {
        return CommonApplication::instance().environment().settings()->item(QString::fromLatin1(name)).value().toString();
    }

    // The order of these members matters: window is built from installation.bin, so installation
    // has to come first, and it is destroyed after window.
    TestInstallation installation;
    QString database;
    std::shared_ptr<ScriptedInteraction> desk;
    MDIMain window{installation.bin};

private:
    // Kept in the fixture so that the watcher is still alive while MDIForm_Load runs, long after
    // onLogin has returned.
    std::unique_ptr<WhenShown<FrmLogon>> m_login;
};

TEST_F(FirstStart, CreatesDemoLogsInAndShowsTheMainMenu)
{
    // No login commands are registered here: with the firm it has just made, the start gets to the
    // running state without anyone answering a login.
    window.MDIForm_Load();
    ASSERT_EQ(window.stato(), MDIMain::Stato::InEsecuzione) << qPrintable(desk->messages().join(QLatin1Char('\n')));

    // Firm 001 "Demo": its section, its two databases, its safety record and its user.
    const QString sep = QDir::separator();
    EXPECT_EQ(readFile(database + QStringLiteral("studio.ini")),
              ("[001]\r\nNome=Demo\r\nPath=001" + sep + "001.mdb\r\nPathRegarch=001" + sep + "Regarch001.mdb\r\nArt=501\r\n").toLatin1());
    const QString main = database + QStringLiteral("001/001.mdb");
    const QString regarch = database + QStringLiteral("001/Regarch001.mdb");
    EXPECT_TRUE(QFileInfo::exists(database + QStringLiteral("001/SECURITY.DAT")));
    EXPECT_EQ(namesOf(main, QStringLiteral("SELECT Descrizione FROM TabellaOperatori"), QStringLiteral("Descrizione")), QStringList{QStringLiteral("Professionista")});

    // The three databases are open: every table and view of the dictionary is reached.
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    // Each logical database is paired with the schema name it has on the shared connection.
    // TableName puts that schema before the table, so a prefix main. or regarch. shows where the
    // table was found.
    const std::pair<const char *, const char *> databases[] = {{"Kestrova", "main."}, {"Regarch", "regarch."}, {"DITTATMP", "dittatmp."}};
    for (const auto &[logical, schema] : databases) {
        const QStringList tables = DatabaseCreator::tablesOf(dictionaryFile(), QString::fromLatin1(logical));
        // With no tables the loop below would check nothing and still pass.
        EXPECT_FALSE(tables.isEmpty()) << logical;
        for (const QString &table : tables)
            EXPECT_TRUE(manager.TableName(table).startsWith(QString::fromLatin1(schema))) << qPrintable(table);
    }
    const QStringList views = namesOf(dictionaryFile(), QStringLiteral("SELECT q.name FROM QXQuery q JOIN QXDatabases d ON d.ID = q.Source "
                                                                       "WHERE d.NameDb = 'Kestrova' AND q.drivercode = 1"),
                                      QStringLiteral("name"));
    EXPECT_FALSE(views.isEmpty());
    for (const QString &view : views)
        EXPECT_TRUE(manager.TableName(view).startsWith(QStringLiteral("main."))) << qPrintable(view);

    // The firm's settings, and the operator in the register of connections.
    EXPECT_EQ(setting("CodiceStudio"), QStringLiteral("001"));
    EXPECT_EQ(setting("NomeStudio"), QStringLiteral("Demo"));
    EXPECT_EQ(setting("Operatore"), QStringLiteral("Professionista"));
    // The settings hold paths with the system's separators, while the test builds them with
    // slashes, so they are converted before comparing.
    EXPECT_EQ(setting("PathDBStudioMdb"), QDir::toNativeSeparators(main));
    EXPECT_EQ(setting("PathDBRegarchMdb"), QDir::toNativeSeparators(regarch));
    QStringList connected;
    // The register belongs to the firm's main database; a result of zero or less means nobody is
    // connected, and the name below could not be there.
    ASSERT_GT(LockFileUsers::GetUsers(connected, main, LockFileUsers::ConnectedUsers), 0);
    EXPECT_TRUE(connected.join(QLatin1Char('|')).contains(QStringLiteral("Professionista")));

    // The navigator is bound: the first menu page with the menu toolbar, the five toolbars.
    Navigator *navigator = window.Nav();
    ASSERT_NE(navigator, nullptr);
    auto *menu = qobject_cast<frmMenuHtml *>(navigator->activeForm());
    ASSERT_NE(menu, nullptr);
    // The page loads asynchronously. A scroll height exists once the document is there, and only
    // then is its address worth checking.
    ASSERT_TRUE(waitFor([menu] { return menu->webMiddle()->documentScrollHeight().has_value(); }));
    EXPECT_EQ(QUrl(menu->webMiddle()->url()).fileName(), QStringLiteral("Menu01.html"));
    EXPECT_EQ(navigator->cacheTable(QStringLiteral("CachePrestazioni")), QStringLiteral("Prestazioni"));
    EXPECT_EQ(navigator->cacheTable(QStringLiteral("CacheTitoloRappresentanza")), QStringLiteral("TitoloRappresentanza"));
    const std::pair<QString, int> toolbars[] = {{Navigator::MenuToolbar, 5}, {Navigator::GridToolbar, 6},
                                                {Navigator::DataEntryToolbar, 3}, {Navigator::FilterToolbar, 3},
                                                {Navigator::PrintToolbar, 3}};
    // Read before any ShowToolbar call: five buttons are those of the menu toolbar, so the start
    // has already shown it.
    EXPECT_EQ(navigator->shownButtons().size(), 5);
    for (const auto &[key, count] : toolbars) {
        // shownButtons() reflects the toolbar shown last, so each count has to be taken right
        // after its own call.
        navigator->ShowToolbar(key);
        EXPECT_EQ(navigator->shownButtons().size(), count) << qPrintable(key);
    }

    // The status bar: the firm's name, and its folder without a separator after the code.
    EXPECT_EQ(window.panelText(1), QStringLiteral("Demo"));
    EXPECT_EQ(window.panelText(2), database + QStringLiteral("001"));
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Kestrova.kfs rel. ")));
    // Without Check.ini the start-up warns once and goes on.
    EXPECT_EQ(desk->messages().filter(QStringLiteral("Il file di controllo delle versioni non è stato trovato")).size(), 1);
}

TEST_F(FirstStart, AFolderWhoseLocksDoNotReachTheOtherProcessIsToldOnceBeforeAnythingIsWritten)
{
    // The answer is set on SharedFolder itself and would outlast the test, while its lambda refers
    // to local variables. The destructor resets it on each way out, also when an ASSERT returns
    // early.
    struct Answered
    {
        ~Answered() { SharedFolder::setLocksOf({}); }
    } restore;
    QStringList checked;
    QStringList entriesWhenChecked;
    SharedFolder::setLocksOf([&](const QString &folder) {
        checked << folder;
        // The folder is listed at the moment of the check, hidden entries included. Listing it
        // after the start would show the new firm as well and prove nothing about the order.
        entriesWhenChecked = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return SharedFolder::Locks::NotHonoured;
    });
    window.MDIForm_Load();
    ASSERT_EQ(window.stato(), MDIMain::Stato::InEsecuzione) << qPrintable(desk->messages().join(QLatin1Char('\n')));

    const QString folder = QDir::toNativeSeparators(database);
    // One entry means that the start checks the folder a single time, and with the path in the
    // system's separators.
    EXPECT_EQ(checked, QStringList{folder});
    EXPECT_EQ(entriesWhenChecked, QStringList{QStringLiteral("studio.ini")}) << "nothing written before the check";
    // first() needs a non-empty list. The warning must also be the very first thing shown, ahead
    // of other start-up messages.
    ASSERT_FALSE(desk->shown().isEmpty());
    EXPECT_EQ(desk->shown().first().kind, QStringLiteral("msgbox"));
    EXPECT_EQ(desk->shown().first().text,
              QStringLiteral("La cartella degli archivi ") + folder
                  + QStringLiteral(" si trova su una condivisione di rete e un blocco preso da questa postazione non viene rispettato da "
                                   "un altro programma.\r\n\r\nSe più postazioni lavorano insieme su questa cartella, i database degli "
                                   "studi possono danneggiarsi. Usare un disco locale o una condivisione di rete i cui blocchi dei file "
                                   "funzionino tra le postazioni."));
    EXPECT_EQ(desk->messages().filter(QStringLiteral("condivisione di rete")).size(), 1);
    // The start went on: the demo firm was made after the operator was told.
    EXPECT_TRUE(QFileInfo::exists(database + QStringLiteral("001/001.mdb")));
}

TEST_F(FirstStart, LeavingTheLoginEndsTheProgramSilently)
{
    {
        // A firm is made beforehand so that the start finds one listed and asks for a login
        // instead of making Demo and going straight in. The settings are pointed at the same
        // folder that the start will read.
        DatabaseFolder folder;
        folder.set(QStringLiteral("PathDatabase"), database);
        FrmLogon creator;
        ASSERT_EQ(creator.CreaStudioDaConsole(QStringLiteral("Rossi"), QString()), QStringLiteral("001"));
    }
    bool sent = false;
    onLogin([&](FrmLogon &logon) {
        // The flag keeps the command to a single sending, even if the window is reported again
        // while it closes, and it later proves that the login did appear.
        if (sent)
            return;
        sent = true;
        bool cancel = false;
        // The login is an HTML page whose buttons work by navigation. Emitting the signal with the
        // command address and the form data annulla=1 does what leaving the page would do, without
        // a loaded page.
        emit logon.findChild<WebBrowser *>(QStringLiteral("Web"))
            ->BeforeNavigate2(QStringLiteral("file:///Login4.htm#COMMANDBUTTON#"), "annulla=1", cancel);
    });
    // A new recorder is installed after the firm was made, so that the empty list expected below
    // concerns the start alone.
    desk = ScriptedInteraction::install();
    // The end of the program arrives as an exception, so the test goes on after it and can look at
    // the exit code.
    EXPECT_THROW(window.MDIForm_Load(), ScriptedInteraction::ProgramEnded);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(desk->ended());
    EXPECT_EQ(desk->exitCode(), 0);
    EXPECT_TRUE(desk->shown().isEmpty()) << qPrintable(desk->messages().join(QLatin1Char('\n')));
    // Leaving at the login comes before the navigator is bound, which is the case TearDown has to
    // allow for.
    EXPECT_EQ(window.Nav(), nullptr);
}

TEST_F(FirstStart, AFirmThatCannotBeMadeShowsWhyAndEndsTheProgram)
{
    // Without its dictionary no database can be made.
    writeFile(installation.settingsFile(), ("[Path]\r\nFullPathDictionary=" + installation.base + "manca.mdb\r\nPathDatabase="
                                            + database + "\r\n[Installation]\r\nClient=1\r\nServer=1\r\n").toUtf8());
    EXPECT_THROW(window.MDIForm_Load(), ScriptedInteraction::ProgramEnded);
    ASSERT_FALSE(desk->shown().isEmpty());
    // The reason is shown as a list of errors, not as a message box, and it is the last thing the
    // operator sees before the end.
    EXPECT_EQ(desk->shown().last().kind, QStringLiteral("errors"));
    EXPECT_TRUE(desk->shown().last().text.contains(QStringLiteral("Kestrova"))) << qPrintable(desk->shown().last().text);
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("001"))) << "nothing of the firm is left";
    // A failed start has an exit code of its own, whereas leaving the login ends with 0.
    EXPECT_EQ(desk->exitCode(), MDIMain::AvvioFallito);
}

} // namespace
