/*
 * Drives the login window end to end: firms are created in a temporary database folder, commands
 * reach the window as page navigations, and the outcome is read from its selected firm, selected
 * user and flags. Commands come in two ways, either by emitting the browser control's signal
 * directly or by running script in the loaded page, which also exercises the HTML. Message boxes
 * go to a scripted desk that records what was shown and supplies queued answers. Page loads,
 * scripts and commands finish later than the call that starts them, so the tests wait on a
 * condition before they check. Firms must exist before the window's Init, which reads the firm
 * list and builds the page.
 */
#include "main/controls/HTMLEditor.h"
#include "main/firm/studio.h"
#include "main/startup/FrmLogon.h"
#include "main/users/Operatore.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/os/ProfileFile.h"
#include "platform/os/Windows1252.h"
#include "shared/system/Utility.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/ScriptedInteraction.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Compared whole with the label's text, trailing line breaks included. This one is expected when
// the list holds a single firm, the next when it holds two.
const QString kOneFirm = QStringLiteral("Selezionare l'operatore ed inserire la sua password per accedere al programma.\r\n\r\n");
const QString kSeveralFirms =
    QStringLiteral("Selezionare lo studio di lavoro e successivamente l'operatore per accedere al programma.\r\n\r\n");
const QString kWrongPassword = QStringLiteral("La password inserita non è valida.");

// Googletest builds a new fixture for each test, so firms made in one test are not there in the
// next and codes start again at 001.
class Login : public ::testing::Test
{
protected:
    // Runs after the members are constructed, so the folder is already there when the desk is
    // installed.
    void SetUp() override { desk = ScriptedInteraction::install(); }

    // A firm made by the program's own creation.
    QString firm(const QString &name, const QString &password = QString())
    {
        // A separate window makes the firm, so the window under test starts with no selection left
        // over from the creation. Codes follow the order of creation: the first firm of a test is
        // 001, the second 002.
        FrmLogon creator;
        const QString code = creator.CreaStudioDaConsole(name, password);
        EXPECT_FALSE(code.isEmpty()) << name.toStdString();
        return code;
    }
    // Writes a user straight into a firm's database, past the program. It must be called before
    // the window that should list the user builds its page.
    void addUser(const QString &code, const QString &name, const QString &password)
    {
        AdoConnection connection;
        // The database lies in a folder named after the code: 002 gives 002/002.mdb.
        connection.Open(ConnectionText::forFile(folder.file(code + QLatin1Char('/') + code + QStringLiteral(".mdb"))));
        Command insert;
        insert.setActiveConnection(connection);
        insert.setCommandText(QStringLiteral("INSERT INTO TabellaOperatori (Descrizione, Password) VALUES (?, ?)"));
        // The question marks are matched by position, so the name must be appended before the
        // password. The password is stored as a hash, the form the login verifies against.
        insert.parameters().Append(Command::CreateParameter(QStringLiteral("d"), 200, name));
        insert.parameters().Append(Command::CreateParameter(QStringLiteral("p"), 200, PasswordHash::hash(password)));
        insert.Execute();
    }

    static WebBrowser *web(FrmLogon &logon) { return logon.findChild<WebBrowser *>(QStringLiteral("Web")); }
    // A script run in the login page, and what it gave back.
    static QVariant run(FrmLogon &logon, const QString &code)
    {
        // The script's answer comes through a later callback, so the flag tells when it has
        // arrived. The value itself could not tell, since a script may well give back nothing.
        QVariant result;
        bool done = false;
        web(logon)->page()->runJavaScript(code, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return result;
    }
    // The introduction is a label of the window, while the page helper below reads the generated
    // HTML from disk. Neither looks at what the browser has loaded, so they can be checked before
    // the load ends.
    static QString intro(FrmLogon &logon) { return logon.findChild<QLabel *>(QStringLiteral("lblIntro"))->text(); }
    static QString page(FrmLogon &logon) { return Windows1252::decode(readFile(logon.paginaLogin())); }

    // What a page sends: the address with its command, the form's fields. Answers whether
    // the navigation was stopped; the command has run when this returns.
    static bool send(FrmLogon &logon, const QString &address, const QByteArray &fields = QByteArray())
    {
        // The handler answers through this reference: true means that the browser must not follow
        // the address.
        bool cancel = false;
        emit web(logon)->BeforeNavigate2(address, fields, cancel);
        auto *timer = logon.findChild<QTimer *>(QStringLiteral("TimerEvent"));
        // The command runs from the window's timer, after the signal has returned. If no timer was
        // started, as for an ordinary address, the wait ends at its first check.
        EXPECT_TRUE(waitFor([&] { return !timer->isActive(); }));
        return cancel;
    }
    static QString address(const QString &command)
    {
        // A command stands between two number signs, as in Login4.htm?x=1#NUOVOSTUDIO#. The query
        // part before them is not the command.
        return QUrl::fromLocalFile(QStringLiteral(KV_BIN_DIR "/html/Login4.htm")).toString() + QStringLiteral("?x=1#")
               + command + QLatin1Char('#');
    }
    // Answers whether the navigation was stopped, not whether the login succeeded: a refused
    // password also gives true. Success shows in the hidden window and the selected user.
    static bool logIn(FrmLogon &logon, const QString &user, const QString &password)
    {
        // The firm code sent is 001 even when firm 002 is selected; the user is still looked up in
        // the selected firm. Name and password are percent-encoded so that a blank or an ampersand
        // in them cannot split the fields.
        return send(logon, address(QStringLiteral("OPERATORESELEZIONATO")),
                    "codicestudio=001&codiceoperatore=" + QUrl::toPercentEncoding(user)
                        + "&passwordoperatore=" + QUrl::toPercentEncoding(password));
    }

    // Members are destroyed in reverse order, so the fixture lets go of the desk before the
    // folder.
    DatabaseFolder folder;
    std::shared_ptr<ScriptedInteraction> desk;
};

TEST_F(Login, OneFirmAsksForTheUserAndTheRightPasswordLogsIn)
{
    firm(QStringLiteral("Demo"), QStringLiteral("Segreta1"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    EXPECT_EQ(intro(logon), kOneFirm);
    // A lone firm is selected by Init itself, with no command from the page.
    ASSERT_TRUE(logon.StudioSelezionato);
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("001"));
    const QString html = page(logon);
    EXPECT_TRUE(html.contains(QStringLiteral("<li class=\"attivo\">Demo</li>")));
    EXPECT_TRUE(html.contains(QStringLiteral("onclick=\"sceglioperatore('form1')\""))) << "a password is asked for when needed";
    EXPECT_TRUE(html.contains(QStringLiteral("Operatori (1)")));
    EXPECT_FALSE(html.contains(QStringLiteral("nuovostudio_off")));
    // Looks for the sign that marks a template token, so a firm or user name containing a percent
    // sign would make this check fail.
    EXPECT_FALSE(html.contains(QLatin1Char('%'))) << "every token is filled";
    // The browser loads the page in its own time, so its address is waited for, while the file on
    // disk could be read at once.
    EXPECT_TRUE(waitFor([&] { return web(logon)->url() == QUrl::fromLocalFile(logon.paginaLogin()); }));

    // The window has to be shown first: a window that was never shown is not visible either, and
    // the check after the login would prove nothing.
    logon.show();
    EXPECT_TRUE(logIn(logon, QStringLiteral("Professionista"), QStringLiteral("Segreta1")));
    EXPECT_FALSE(logon.isVisible());
    EXPECT_FALSE(logon.Annullato);
    EXPECT_FALSE(logon.VerificatiErrori);
    ASSERT_TRUE(logon.OperatoreSelezionato);
    EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("Professionista"));
    EXPECT_TRUE(desk->messages().isEmpty());
}

TEST_F(Login, AWrongPasswordOrAnotherCaseOfTheNameIsRefusedAndMayBeTriedAgain)
{
    firm(QStringLiteral("Demo"), QStringLiteral("Segreta1"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    logon.show();
    // Three refusals: the password in another case, no password, and the right password with the
    // user's name in another case. All three must give the same message, so that it does not tell
    // which part was wrong.
    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("Professionista"), QStringLiteral("segreta1")},
        {QStringLiteral("Professionista"), QString()},
        {QStringLiteral("professionista"), QStringLiteral("Segreta1")},
    };
    for (const auto &[user, password] : refused) {
        logIn(logon, user, password);
        EXPECT_TRUE(logon.isVisible()) << user.toStdString() << " " << password.toStdString();
        EXPECT_FALSE(logon.OperatoreSelezionato);
        // Stops the test here if nothing was shown, because taking the last element of an empty
        // list is not allowed.
        ASSERT_FALSE(desk->shown().isEmpty());
        EXPECT_EQ(desk->shown().last().text, kWrongPassword);
        EXPECT_EQ(desk->shown().last().flags, Interaction::Exclamation);
    }
    // One message for each of the three attempts, so none was silent and none was reported twice.
    EXPECT_EQ(desk->messages().count(kWrongPassword), 3);
    // The same window is used again: a refusal must leave it able to accept the right password.
    logIn(logon, QStringLiteral("Professionista"), QStringLiteral("Segreta1"));
    EXPECT_FALSE(logon.isVisible());
    EXPECT_TRUE(logon.OperatoreSelezionato);
}

TEST_F(Login, SeveralFirmsAskForTheFirmFirstAndAChoiceRebuildsThePage)
{
    // The names carry an ampersand and angle brackets to check that they are escaped in the page
    // but kept as typed in the selected firm.
    firm(QStringLiteral("Rossi & Bianchi"));
    const QString second = firm(QStringLiteral("<Verdi>"), QStringLiteral("pw"));
    addUser(second, QStringLiteral("Anna"), QStringLiteral("x"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    EXPECT_EQ(intro(logon), kSeveralFirms);
    // With several firms the first is already selected, so the page can list its users before a
    // choice is made.
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("001"));
    QString html = page(logon);
    EXPECT_TRUE(html.contains(QStringLiteral("<li class=\"attivo\">Rossi &amp; Bianchi</li>")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"formstudio2\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("value=\"002\"><a href=\"javascript:document.formstudio2.submit();\">&lt;Verdi&gt;</a>")));
    // This firm was made without a password, yet its user has the same handler. The page therefore
    // does not show who has a password; that is settled when a user is chosen.
    EXPECT_TRUE(html.contains(QStringLiteral("onclick=\"sceglioperatore('form1')\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("Studi (2)")));

    // The command is in lower case here and in upper case further down; both are recognised.
    EXPECT_TRUE(send(logon, address(QStringLiteral("studioselezionato")), "codicestudio=002"));
    EXPECT_FALSE(logon.VerificatiErrori);
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("002"));
    EXPECT_EQ(logon.StudioSelezionato->Nome, QStringLiteral("<Verdi>"));
    html = page(logon);
    EXPECT_TRUE(html.contains(QStringLiteral("<li class=\"attivo\">&lt;Verdi&gt;</li>")));
    // The roles are swapped: firm 002 is now the active entry, and 001 has become a form that can
    // be submitted.
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"formstudio1\"")));
    // The user made together with the firm, plus Anna.
    EXPECT_TRUE(html.contains(QStringLiteral("Operatori (2)")));
    EXPECT_TRUE(html.indexOf(QStringLiteral(">Anna<")) < html.indexOf(QStringLiteral(">Professionista<"))) << "users by name";

    logon.show();
    // The fields name firm 001, yet Anna exists only in 002, so this login succeeds only if the
    // selection made before is the one that counts.
    EXPECT_TRUE(logIn(logon, QStringLiteral("Anna"), QStringLiteral("x")));
    EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("Anna"));
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("002"));

    // A firm the list does not hold ends the login on a failure.
    FrmLogon other;
    ASSERT_TRUE(other.Init());
    other.show();
    send(other, address(QStringLiteral("STUDIOSELEZIONATO")), "codicestudio=009");
    // Unlike a wrong password, an unknown firm closes the window with the error flag set, and the
    // failure is logged under the method that rebuilds the page.
    EXPECT_TRUE(other.VerificatiErrori);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(ErrorReporter::instance().entries().last().source, Utility::ProgramName() + QStringLiteral(".FrmLogon.CreaHTMLLogin"));
}

TEST_F(Login, TheListHoldsTheFirmsOfThisEditionOnly)
{
    firm(QStringLiteral("Demo"));
    // Three entries: 001 without the Art key, 002 with an empty one, 003 with another edition's
    // value. The first two are listed and the third is left out, hence a count of two.
    ProfileFile::deleteKey(folder.studioIni(), QStringLiteral("001"), QStringLiteral("Art"));
    // This firm has a name and no database. It is listed all the same, since the list is built
    // from the ini file.
    ProfileFile::writeValue(folder.studioIni(), QStringLiteral("002"), QStringLiteral("Nome"), QStringLiteral("Senza edizione"));
    ProfileFile::writeValue(folder.studioIni(), QStringLiteral("002"), QStringLiteral("Art"), QString());
    ProfileFile::writeValue(folder.studioIni(), QStringLiteral("003"), QStringLiteral("Nome"), QStringLiteral("Azienda"));
    ProfileFile::writeValue(folder.studioIni(), QStringLiteral("003"), QStringLiteral("Art"), QStringLiteral("503"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    EXPECT_EQ(intro(logon), kSeveralFirms);
    const QString html = page(logon);
    EXPECT_TRUE(html.contains(QStringLiteral("Studi (2)")));
    EXPECT_TRUE(html.contains(QStringLiteral("Senza edizione")));
    EXPECT_FALSE(html.contains(QStringLiteral("Azienda")));
    // The key was deleted above, so the value is the one assumed for an entry that names no
    // edition.
    EXPECT_EQ(logon.StudioSelezionato->Art(), QStringLiteral("501"));
}

TEST_F(Login, UsersWhoseNamesDifferOnlyInCaseCanBothLogIn)
{
    const QString code = firm(QStringLiteral("Demo"), QStringLiteral("uno"));
    {
        // A database written without the unique index of today's dictionary.
        AdoConnection connection;
        // The inner block ends this connection before the next helper opens the same database.
        connection.Open(ConnectionText::forFile(folder.file(QStringLiteral("001/001.mdb"))));
        // Dropped before the insert, so that the index cannot turn away a name that differs from
        // an existing one only in case.
        connection.Execute(QStringLiteral("DROP INDEX uq_TabellaOperatori_Descrizione"));
    }
    addUser(code, QStringLiteral("PROFESSIONISTA"), QStringLiteral("due"));
    FrmLogon logon;
    // Here value(0) gives an empty entry when nothing was logged, so the failure text can be built
    // in either case.
    ASSERT_TRUE(logon.Init()) << ErrorReporter::instance().entries().value(0).description.toStdString();
    EXPECT_TRUE(page(logon).contains(QStringLiteral("Operatori (2)")));
    logon.show();
    // The two users have different passwords, so a lookup that took the wrong one of the pair
    // would be refused instead of passing unnoticed.
    logIn(logon, QStringLiteral("PROFESSIONISTA"), QStringLiteral("due"));
    ASSERT_TRUE(logon.OperatoreSelezionato);
    EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("PROFESSIONISTA"));
    // Cleared so that the next check cannot pass on the first user. The window is shown again
    // because the login hid it.
    logon.OperatoreSelezionato.reset();
    logon.show();
    logIn(logon, QStringLiteral("Professionista"), QStringLiteral("uno"));
    ASSERT_TRUE(logon.OperatoreSelezionato);
    EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("Professionista"));
}

TEST_F(Login, ANewFirmIsCreatedFromTheNewFirmPage)
{
    firm(QStringLiteral("Demo"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    logon.show();
    // With annulla=0 the button opens the page for a new firm, and the window stays. With
    // annulla=1 the same command cancels the login, as the next test shows.
    EXPECT_TRUE(send(logon, address(QStringLiteral("COMMANDBUTTON")), "annulla=0"));
    EXPECT_TRUE(logon.isVisible());
    EXPECT_EQ(intro(logon), QStringLiteral("Creazione di un nuovo Studio.\r\n\r\nPer creare uno Studio seguire le istruzioni riportate a destra."));
    EXPECT_TRUE(waitFor([&] { return web(logon)->url().fileName() == QStringLiteral("login1.htm"); }));

    // The fields are encoded as a browser form sends them: a plus sign is a blank and %C3%A8 is
    // the two UTF-8 bytes of è, so the name arrives as "Studio Nuovo è".
    EXPECT_TRUE(send(logon, address(QStringLiteral("NUOVOSTUDIO")),
                     "txtstudio=Studio+Nuovo+%C3%A8&txtpassword1=abc&txtpassword2=abc&annulla=0"));
    // Creating the firm also logs in its first user, so no further command is needed.
    EXPECT_FALSE(logon.isVisible());
    EXPECT_FALSE(logon.VerificatiErrori);
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("002"));
    EXPECT_EQ(logon.StudioSelezionato->Nome, QStringLiteral("Studio Nuovo è"));
    EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("Professionista"));
    EXPECT_TRUE(PasswordHash::verify(logon.OperatoreSelezionato->Password, QStringLiteral("abc")));
    // Read back from the ini file to show that the accented letter survives being stored, not just
    // being held in memory.
    EXPECT_EQ(ProfileFile::readValue(folder.studioIni(), QStringLiteral("002"), QStringLiteral("Nome")), QStringLiteral("Studio Nuovo è"));
}

TEST_F(Login, CancellingLeavesTheLoginSoThatTheProgramEnds)
{
    firm(QStringLiteral("Demo"));
    struct Case
    {
        // The second case also carries a firm name: the cancel field must win over it, and no
        // folder 002 may appear.
        QString command;
        QByteArray fields;
    } cases[] = {{QStringLiteral("COMMANDBUTTON"), "annulla=1"}, {QStringLiteral("NUOVOSTUDIO"), "annulla=1&txtstudio=X"}};
    for (const Case &c : cases) {
        // A new window for each case, since the cancelled flag of one would make the next pass by
        // itself.
        FrmLogon logon;
        ASSERT_TRUE(logon.Init());
        logon.show();
        EXPECT_TRUE(send(logon, address(c.command), c.fields));
        EXPECT_TRUE(logon.Annullato) << c.command.toStdString();
        EXPECT_FALSE(logon.isVisible());
        EXPECT_FALSE(logon.OperatoreSelezionato);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("002")))) << "cancelling creates no firm";

    // The exit picture asks first.
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    logon.show();
    auto *exit = logon.findChild<QToolButton *>(QStringLiteral("ImgOff"));
    EXPECT_EQ(exit->toolTip(), QStringLiteral("Chiudi il programma"));
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    desk->answer(Interaction::No);
    exit->click();
    EXPECT_TRUE(logon.isVisible());
    EXPECT_FALSE(logon.Annullato);
    desk->answer(Interaction::Yes);
    exit->click();
    EXPECT_FALSE(logon.isVisible());
    EXPECT_TRUE(logon.Annullato);
    // Asked once for the refused exit and once for the accepted one.
    EXPECT_EQ(desk->messages().count(QStringLiteral("Si desidera uscire?")), 2);
}

TEST_F(Login, OnlyAnAddressWithTwoSignsIsACommand)
{
    firm(QStringLiteral("Demo"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    logon.show();
    // Kept to prove at the end that none of the addresses below changed the page.
    const QString shown = page(logon);

    // One number sign is an ordinary jump within a page, so the browser may follow it.
    EXPECT_FALSE(send(logon, QUrl::fromLocalFile(logon.paginaLogin()).toString() + QStringLiteral("#inizio")));
    EXPECT_FALSE(send(logon, QStringLiteral("about:blank")));
    // An unknown command is stopped, since its form is that of a command, but it does nothing:
    // even annulla=1 does not cancel here.
    EXPECT_TRUE(send(logon, address(QStringLiteral("SCONOSCIUTO")), "annulla=1"));
    EXPECT_TRUE(logon.isVisible());
    EXPECT_FALSE(logon.Annullato);

    // A button without a usable "annulla" is reported at once; the page stays.
    for (const QByteArray &fields : {QByteArray("altro=1"), QByteArray("annulla=si")}) {
        EXPECT_TRUE(send(logon, address(QStringLiteral("COMMANDBUTTON")), fields));
        EXPECT_TRUE(logon.isVisible());
        ASSERT_FALSE(desk->shown().isEmpty());
        EXPECT_EQ(desk->shown().last().kind, QStringLiteral("errors"));
        // Neither a missing field nor one that is not a number may be read as a yes or a no. The
        // error is shown and the login goes on, so its error flag stays clear.
        EXPECT_EQ(desk->shown().last().entries.value(0).source, Utility::ProgramName() + QStringLiteral(".FrmLogon.Web_BeforeNavigate2"));
    }
    EXPECT_FALSE(logon.VerificatiErrori);
    EXPECT_EQ(page(logon), shown);
}

TEST_F(Login, AFirmWhoseDatabaseIsMissingIsShownAsNotAvailable)
{
    // Entry 001 names no edition and so belongs to this one, but its database file does not exist.
    // Entry 002 belongs to another edition, which leaves 001 as the only firm.
    writeFile(folder.studioIni(), "[001]\r\nNome=Perso\r\nPath=001\\001.mdb\r\n[002]\r\nNome=Altra edizione\r\nArt=503\r\n");
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    // A missing database is told to the operator in the page and is not logged as an error.
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
    const QString html = page(logon);
    EXPECT_TRUE(html.contains(QStringLiteral("Lo studio 001 non è disponibile.")));
    // The expected text goes through the same escaping as the page, since the quotes and the
    // folder's path may hold characters that HTML writes differently.
    EXPECT_TRUE(html.contains(HTMLEditor::escaped(QStringLiteral("Il database '%1' non esiste.").arg(folder.file(QStringLiteral("001/001.mdb"))))))
        << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("Operatori (0)")));
}

// The first run: no firm of this edition. The window creates "Demo" as soon as it runs.
class FirstRun : public Login
{
protected:
    // Shows the window modally until it hides itself.
    void run(FrmLogon &logon)
    {
        // Bounds the modal loop: if the login has not ended after 60 seconds the window is hidden
        // by force, so a hang becomes a failed test instead of a run that never ends. This method
        // hides the script helper of the same name in the base class.
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, &logon, [&] {
            ADD_FAILURE() << "the login did not end";
            logon.hide();
        });
        safety.start(60000);
        logon.exec();
    }
};

TEST_F(FirstRun, DemoIsCreatedAndItsUserLoggedInBehindTheWaitPage)
{
    // A null array means that no ini file is written, an empty one that the file exists without
    // entries, and the third that it holds only a firm of another edition. The null and the empty
    // array are told apart by isNull, not by their length.
    const QByteArray lists[] = {QByteArray(), "", "[003]\r\nNome=Azienda\r\nArt=503\r\n"};
    for (const QByteArray &list : lists) {
        // Each case needs its own folder, because the firm made by the previous one would turn the
        // next into an ordinary login. The desk is renewed as well, so answers and messages start
        // empty.
        DatabaseFolder own;
        desk = ScriptedInteraction::install();
        if (!list.isNull())
            writeFile(own.studioIni(), list);
        else
            desk->answer(Interaction::Yes);   // nothing in the folder: the operator is asked first
        FrmLogon logon;
        QStringList loaded;
        // Connected before Init so that no page load is missed.
        QObject::connect(web(logon), &WebBrowser::DocumentComplete, [&](const QString &url) { loaded << QUrl(url).fileName(); });
        ASSERT_TRUE(logon.Init());
        EXPECT_EQ(intro(logon), QStringLiteral("Questa è la prima volta che il programma viene eseguito.\r\n\r\n"
                                               "E' in corso la creazione dello Studio 'Demo'."));
        run(logon);
        EXPECT_FALSE(logon.Annullato);
        EXPECT_FALSE(logon.VerificatiErrori);
        EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
        EXPECT_TRUE(loaded.contains(QStringLiteral("LoginWait.htm")));
        EXPECT_FALSE(loaded.contains(QStringLiteral("login1.htm")));
        // The new code follows the highest one in the file, whatever its edition: with 003 present
        // it is 004, although 001 is free.
        const QString code = list.contains("[003]") ? QStringLiteral("004") : QStringLiteral("001");
        ASSERT_TRUE(logon.StudioSelezionato);
        EXPECT_EQ(logon.StudioSelezionato->Codice, code);
        EXPECT_EQ(logon.StudioSelezionato->Nome, QStringLiteral("Demo"));
        ASSERT_TRUE(logon.OperatoreSelezionato);
        EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("Professionista"));
        // With no setting for it, the first user's password is a single blank.
        EXPECT_TRUE(PasswordHash::verify(logon.OperatoreSelezionato->Password, QStringLiteral(" ")));
        // In the case without an ini file this shows that the question was really asked and took
        // the queued answer.
        EXPECT_EQ(desk->pendingAnswers(), 0);
    }
}

TEST_F(FirstRun, TheFirstPasswordIsASettingOfTheWorkstation)
{
    // The ampersand checks that the setting is taken literally, with no decoding as in a form
    // field.
    writeFile(folder.settingsFile(), "[Options]\r\nAutoComplete=1\r\nPasswordPrimoUtente=Avvio&1\r\n");
    // An empty ini file is enough for a first run and avoids the question about an empty folder,
    // so no answer is queued.
    writeFile(folder.studioIni(), QByteArray());
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    run(logon);
    ASSERT_TRUE(logon.OperatoreSelezionato);
    EXPECT_TRUE(PasswordHash::verify(logon.OperatoreSelezionato->Password, QStringLiteral("Avvio&1")));
}

TEST_F(FirstRun, AWaitPageThatNeverLoadsIsGivenUpAndReported)
{
    writeFile(folder.studioIni(), QByteArray());
    FrmLogon logon;
    // Lowered so that the window gives up on the wait page soon. It has to be set before the
    // window runs.
    logon.attesaMassima = 300;
    // Stops the wait page from loading by cancelling its navigation, so the window's wait can end
    // only by running out.
    QObject::connect(web(logon), &WebBrowser::BeforeNavigate2, [](const QString &url, const QByteArray &, bool &cancel) {
        if (url.contains(QStringLiteral("LoginWait.htm")))
            cancel = true;
    });
    ASSERT_TRUE(logon.Init());
    run(logon);
    EXPECT_FALSE(logon.VerificatiErrori) << "the firm is made all the same";
    ASSERT_TRUE(logon.StudioSelezionato);
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("001"));
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    // This accessor counts from one, unlike the entries list, which counts from zero.
    EXPECT_EQ(ErrorReporter::instance().item(1).source, Utility::ProgramName() + QStringLiteral(".FrmLogon.ApriPaginaAttesa"));
    EXPECT_TRUE(ErrorReporter::instance().item(1).description.contains(QStringLiteral("non è stata caricata")));
}

// The pages themselves, driven in the browser as an operator would.
TEST_F(Login, ThePagesSendTheirCommandsWithTheirFields)
{
    // Accented letters and a blank go through the browser's own form encoding here, not through
    // the percent-encoding of the fixture's helper.
    firm(QStringLiteral("Demo"), QStringLiteral("àè 1"));
    firm(QStringLiteral("Secondo"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    logon.show();
    const QString loginPage = QFileInfo(logon.paginaLogin()).fileName();
    int loads = 0;
    QObject::connect(web(logon), &WebBrowser::DocumentComplete, [&](const QString &url) {
        // Only loads of the login page count; other documents the browser opens would upset the
        // numbers waited for below.
        if (QUrl(url).fileName() == loginPage)
            ++loads;
    });
    // Does not wait for a result, since submitting a form leaves the page. The effect is awaited
    // through the load counter or the window's visibility.
    auto script = [&](const QString &code) { web(logon)->page()->runJavaScript(code); };
    // The first load must be complete before any script runs, or the forms it names would not
    // exist yet.
    ASSERT_TRUE(waitFor([&] { return loads == 1; }));

    // The other firm's link rebuilds the page, which is loaded again.
    script(QStringLiteral("document.formstudio2.submit();"));
    ASSERT_TRUE(waitFor([&] { return loads == 2; }));
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("002"));
    EXPECT_TRUE(page(logon).contains(QStringLiteral("<li class=\"attivo\">Secondo</li>")));

    // Back to the first firm, whose user has a password with accented letters and a blank.
    script(QStringLiteral("document.formstudio1.submit();"));
    ASSERT_TRUE(waitFor([&] { return loads == 3; }));
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("001"));
    script(QStringLiteral("document.getElementById('passwordoperatore1').value = 'àè 1'; document.form1.submit();"));
    ASSERT_TRUE(waitFor([&] { return !logon.isVisible(); }));
    ASSERT_TRUE(logon.OperatoreSelezionato);
    EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("Professionista"));
}

TEST_F(Login, TheNewFirmPageSendsTheNameAndThePassword)
{
    firm(QStringLiteral("Demo"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    logon.show();
    // The address can change before the document is laid out, so a height other than zero is
    // awaited too before script is run in the page.
    ASSERT_TRUE(waitFor([&] { return web(logon)->url() == QUrl::fromLocalFile(logon.paginaLogin()) && web(logon)->documentScrollHeight(); }));
    web(logon)->page()->runJavaScript(QStringLiteral("document.formnuovostudio.submit();"));
    ASSERT_TRUE(waitFor([&] { return web(logon)->url().fileName() == QStringLiteral("login1.htm") && web(logon)->documentScrollHeight(); }));

    // Two passwords that differ are stopped by the page itself.
    web(logon)->page()->runJavaScript(QStringLiteral(
        "document.formstudio.txtstudio.value = 'Studio Né'; document.formstudio.txtpassword1.value = 'a';"
        "document.formstudio.txtpassword2.value = 'b'; document.querySelector('form[name=formstudio] input[type=submit]').click();"));
    // Filled by the callback of a script that each poll starts again, so the text may arrive one
    // or more polls after the page has written it.
    QString message;
    ASSERT_TRUE(waitFor([&] {
        web(logon)->page()->runJavaScript(QStringLiteral("document.getElementById('messaggio').textContent"),
                                          [&](const QVariant &text) { message = text.toString(); });
        return !message.isEmpty();
    }));
    EXPECT_EQ(message, QStringLiteral("Le due password inserite non coincidono."));
    EXPECT_TRUE(logon.isVisible());

    // Only the second password is corrected. The name and the first password must still be in the
    // form, which shows that the refusal did not reload the page.
    web(logon)->page()->runJavaScript(QStringLiteral(
        "document.formstudio.txtpassword2.value = 'a'; document.querySelector('form[name=formstudio] input[type=submit]').click();"));
    // The wait is given a longer limit because the firm's database is created before the window
    // hides.
    ASSERT_TRUE(waitFor([&] { return !logon.isVisible(); }, 30000));
    EXPECT_FALSE(logon.VerificatiErrori);
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("002"));
    EXPECT_EQ(logon.StudioSelezionato->Nome, QStringLiteral("Studio Né"));
    EXPECT_TRUE(PasswordHash::verify(logon.OperatoreSelezionato->Password, QStringLiteral("a")));
}

// Choosing a user tries no password, with one verification for that user alone: a user
// without one is logged in at once, one with a password is asked for it, without a message.
TEST_F(Login, ChoosingAUserLogsInAtOnceWithoutAPasswordOrAsksForIt)
{
    const QString code = firm(QStringLiteral("Demo"));
    addUser(code, QStringLiteral("Anna"), QStringLiteral("x"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    logon.show();
    auto choose = [&](const QString &user) {
        // The extra field sceltaoperatore=1 marks a choice of user, not an attempt to log in.
        // Without it the same empty password counts as a wrong one.
        return send(logon, address(QStringLiteral("OPERATORESELEZIONATO")),
                    "codicestudio=001&codiceoperatore=" + user.toUtf8() + "&sceltaoperatore=1&passwordoperatore=");
    };
    EXPECT_TRUE(choose(QStringLiteral("Anna")));
    EXPECT_TRUE(logon.isVisible());
    EXPECT_FALSE(logon.OperatoreSelezionato);
    EXPECT_TRUE(desk->shown().isEmpty()) << qPrintable(desk->messages().join(QLatin1Char('\n')));
    // The same empty password sent from the password row is a wrong password.
    logIn(logon, QStringLiteral("Anna"), QString());
    // Comparing the whole list shows that the refused attempt gave one message and the choice
    // before it none.
    EXPECT_EQ(desk->messages(), QStringList{kWrongPassword});

    EXPECT_TRUE(choose(QStringLiteral("Professionista")));
    EXPECT_FALSE(logon.isVisible());
    ASSERT_TRUE(logon.OperatoreSelezionato);
    EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("Professionista"));
}

// A password is verified from exactly what was typed, in the browser as an operator does.
TEST_F(Login, APasswordOfAnyCharactersLogsInFromThePage)
{
    // Holds letters outside Windows-1252 and a sign that takes two UTF-16 units. Only a hash of
    // the password is kept, so it is not bound to the characters of the firm list.
    const QString password = QString::fromUtf8("Żółć 🙂");
    firm(QStringLiteral("Demo"), password);
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    logon.show();
    ASSERT_TRUE(waitFor([&] { return web(logon)->url() == QUrl::fromLocalFile(logon.paginaLogin()) && web(logon)->documentScrollHeight(); }));
    // Unlike a plain call, this waits for each script's value, which lets the polls below read the
    // state of the page.
    const auto script = [&](const QString &code) { return run(logon, code); };
    // A click on the name: the program asks for the password by showing its row.
    script(QStringLiteral("document.querySelector('.operatore').click();"));
    ASSERT_TRUE(waitFor([&] { return script(QStringLiteral("document.getElementById('rigapassword1').style.display")).toString() == QLatin1String("block"); }));
    EXPECT_TRUE(desk->shown().isEmpty());
    // The password is pasted between single quotes in the script, so a test value with a quote or
    // a backslash would break it.
    script(QStringLiteral("document.getElementById('passwordoperatore1').value = '%1'; document.form1.submit();").arg(password));
    ASSERT_TRUE(waitFor([&] { return !logon.isVisible(); }));
    ASSERT_TRUE(logon.OperatoreSelezionato);
    EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("Professionista"));
}

// A wrong password typed in the page is emptied, with the focus left in its box.
TEST_F(Login, AWrongPasswordIsEmptiedAndItsBoxKeepsTheFocus)
{
    firm(QStringLiteral("Demo"), QStringLiteral("Segreta1"));
    FrmLogon logon;
    ASSERT_TRUE(logon.Init());
    logon.show();
    ASSERT_TRUE(waitFor([&] { return web(logon)->url() == QUrl::fromLocalFile(logon.paginaLogin()) && web(logon)->documentScrollHeight(); }));
    const auto script = [&](const QString &code) { return run(logon, code); };
    script(QStringLiteral("document.querySelector('.operatore').click();"));
    ASSERT_TRUE(waitFor([&] { return script(QStringLiteral("document.getElementById('rigapassword1').style.display")).toString() == QLatin1String("block"); }));
    script(QStringLiteral("document.getElementById('passwordoperatore1').value = 'sbagliata'; document.form1.submit();"));
    ASSERT_TRUE(waitFor([&] { return desk->messages().contains(kWrongPassword); }));
    // Polled, because the message is recorded before the page has necessarily emptied the box.
    EXPECT_TRUE(waitFor([&] { return script(QStringLiteral("document.getElementById('passwordoperatore1').value")).toString().isEmpty(); }))
        << "the wrong password stays in the box";
    // The test on activeElement covers a document in which nothing has the focus, where reading an
    // id would fail.
    EXPECT_EQ(script(QStringLiteral("document.activeElement ? document.activeElement.id : ''")).toString(), QStringLiteral("passwordoperatore1"));
    EXPECT_TRUE(logon.isVisible());
}

// The firm list is a Windows-1252 file and the login lists firms by name: a name the list
// cannot keep, a blank one or one longer than the page takes is refused by the program
// itself, on the page's command (its script bypassed) and without any page.
TEST_F(Login, AFirmNameTheFirmListCannotKeepIsRefusedOnTheNewFirmPage)
{
    firm(QStringLiteral("Demo"));
    // The file's bytes before any attempt; comparing with them shows that a refusal writes nothing
    // to the list.
    const QByteArray list = readFile(folder.studioIni());
    const struct
    {
        // In the first case ó is missing from the message because Windows-1252 has it; Ż, ł and ć
        // are named in the order they appear. The others are an empty name, one of blanks only,
        // and one of 300 characters against a limit of 100.
        QString name;
        QString message;
    } cases[] = {
        {QString::fromUtf8("Żółć"), QString::fromUtf8("Il nome dello studio contiene caratteri che il file studio.ini non può "
                                                      "conservare: Ż, ł, ć. Usare lettere, cifre e segni dell'alfabeto "
                                                      "latino occidentale.")},
        {QString(), QStringLiteral("Inserire il nome dello studio.")},
        {QStringLiteral("   "), QStringLiteral("Inserire il nome dello studio.")},
        {QString(300, QLatin1Char('A')), QString::fromUtf8("Il nome dello studio non può superare 100 caratteri.")},
    };
    for (const auto &c : cases) {
        // Names the case in a failure, cut to ten characters so that the 300-letter name does not
        // fill the output.
        SCOPED_TRACE(c.name.left(10).toStdString());
        // The desk serves all the cases, so the messages already there are counted and skipped in
        // the comparison.
        const qsizetype before = desk->messages().size();
        FrmLogon logon;
        ASSERT_TRUE(logon.Init());
        logon.show();
        EXPECT_TRUE(send(logon, address(QStringLiteral("NUOVOSTUDIO")),
                         "txtstudio=" + c.name.toUtf8().toPercentEncoding() + "&txtpassword1=a&txtpassword2=a&annulla=0"));
        EXPECT_TRUE(logon.isVisible());
        EXPECT_FALSE(logon.VerificatiErrori);
        EXPECT_EQ(desk->messages().mid(before), QStringList{c.message});
        EXPECT_EQ(readFile(folder.studioIni()), list);
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("002"))));

        // Emptied so that the last entry read below can only come from the console creation, and
        // emptied again afterwards for the next case.
        ErrorReporter::instance().Clear();
        FrmLogon console;
        // The console creation applies the same checks but shows no message: it returns an empty
        // code and logs the same text.
        EXPECT_TRUE(console.CreaStudioDaConsole(c.name, QString()).isEmpty());
        ASSERT_FALSE(ErrorReporter::instance().entries().isEmpty());
        EXPECT_EQ(ErrorReporter::instance().entries().last().description, c.message);
        ErrorReporter::instance().Clear();
        EXPECT_EQ(readFile(folder.studioIni()), list);
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("002"))));
    }
    // The longest name the page takes is a firm.
    FrmLogon console;
    // Exactly 100 characters is still accepted. The code 002 also shows that the refused attempts
    // used up none.
    EXPECT_EQ(console.CreaStudioDaConsole(QString(100, QLatin1Char('A')), QString()), QStringLiteral("002"));
}

} // namespace
