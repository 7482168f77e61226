#include "main/controls/HTMLEditor.h"
#include "main/firm/studio.h"
#include "main/startup/FrmLogon.h"
#include "main/startup/MDIMain.h"
#include "platform/components/RestorePointManager.h"
#include "platform/data/AdoConnection.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/ConnectionState.h"
#include "platform/navigator/Navigator.h"
#include "platform/os/LockFileUsers.h"
#include "platform/os/Windows1252.h"
#include "shared/system/FrmSceltaServer.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDirIterator>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every file under a folder by its relative path, the registers of connections aside
// (a firm that opens writes its line there).
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        if (!file.endsWith(QLatin1String(".ldb")))
            files.insert(QDir(folder).relativeFilePath(file), readFile(file));
    }
    return files;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Another workstation that keeps a firm's database: a process of its own holding an
// exclusive lock on the file and its line in the file's register, until released.
class Holder
{
public:
    explicit Holder(const QString &file)
    {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3 *db = nullptr;
            bool held = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                        && sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            LockFileUsers::setOperatorName(QStringLiteral("Bianchi"));
            LockFileUsers users;
            held = held && users.hold(file);
            char answer = held ? '1' : '0';
            if (write(ready[1], &answer, 1) == 1)
                (void)read(release[0], &answer, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char answer = 0;
        m_held = read(ready[0], &answer, 1) == 1 && answer == '1';
        close(ready[0]);
    }
    ~Holder() { release(); }
    bool held() const { return m_held; }
    void release()
    {
        if (m_pid <= 0)
            return;
        close(m_release);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_held = false;
};

// A folder this workstation may read and not write, as a read-only share is: the write
// permissions taken away, and where that does not stop the tests (they may run as root)
// a read-only bind mount of the folder on itself.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder) : m_folder(folder)
    {
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), folder});
        if (writable() && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), folder, folder}) == 0) {
            m_mounted = true;
            QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), folder});
        }
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), m_folder});
    }
    bool writable() const
    {
        QFile probe(QDir(m_folder).filePath(QStringLiteral("prova-scrittura")));
        const bool made = probe.open(QIODevice::WriteOnly);
        probe.remove();
        return made;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

// What one start-up showed and how it ended.
struct Outcome
{
    QStringList shown;   // "kind: text", in order
    int exitCode = -1;
    bool running = false;
};

class StartupCases : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = firstStart(installation);
        saved = ConnectionState::busyTimeout();
    }
    void TearDown() override
    {
        ConnectionState::setBusyTimeout(saved);
        CommonApplication::instance().databaseManager().Close();
    }

    // Firms made by the program's own creation, each with a restore point of today, so
    // that the start-up has none to make.
    void firms(const QStringList &names)
    {
        DatabaseFolder context;
        context.set(QStringLiteral("PathDatabase"), database);
        for (const QString &name : names) {
            FrmLogon creator;
            const QString code = creator.CreaStudioDaConsole(name, QString());
            ASSERT_FALSE(code.isEmpty()) << qPrintable(name);
            RestorePointManager points;
            ASSERT_TRUE(points.Init(database));
            RestorePoint point;
            point.DateTime = QDateTime::currentDateTime();
            point.FirmCode = code;
            point.Description = QStringLiteral("Prima della prova");
            ASSERT_TRUE(points.Create(point)) << qPrintable(points.lastError());
        }
    }
    QString file(const QString &relative) const { return database + relative; }

    // The program started; login, when it shows, gets its commands from drive.
    Outcome start(const std::function<void(FrmLogon &)> &drive = {})
    {
        std::unique_ptr<WhenShown<FrmLogon>> login;
        if (drive)
            login = std::make_unique<WhenShown<FrmLogon>>(drive);
        Outcome outcome;
        {
            MDIMain window(installation.bin);
            try {
                window.MDIForm_Load();
                outcome.exitCode = window.codiceUscita();
                outcome.running = window.stato() == MDIMain::Stato::InEsecuzione;
            } catch (const ScriptedInteraction::ProgramEnded &ended) {
                outcome.exitCode = ended.exitCode;
            }
            if (window.navigator())
                window.navigator()->closeAll();
            CommonApplication::instance().databaseManager().Close();
        }
        // Without its version file the installation of the test warns at every start.
        for (const auto &shown : desk->shown())
            if (!shown.text.startsWith(QStringLiteral("Attenzione! Il file di controllo delle versioni non è stato trovato.")))
                outcome.shown << shown.kind + QStringLiteral(": ") + shown.text;
        return outcome;
    }

    // What a page of the login sends; the command runs on the window's timer.
    static void send(FrmLogon &logon, const QString &command, const QByteArray &fields)
    {
        bool cancel = false;
        emit logon.findChild<WebBrowser *>(QStringLiteral("Web"))
            ->BeforeNavigate2(QStringLiteral("file:///Login4.htm#") + command + QLatin1Char('#'), fields, cancel);
    }
    static void logIn(FrmLogon &logon, const QString &code)
    {
        send(logon, QStringLiteral("OPERATORESELEZIONATO"), "codicestudio=" + code.toLatin1() + "&codiceoperatore=Professionista&passwordoperatore=");
    }
    static QString page(FrmLogon &logon) { return Windows1252::decode(readFile(logon.paginaLogin())); }

    TestInstallation installation;
    QString database;
    std::shared_ptr<ScriptedInteraction> desk = ScriptedInteraction::install();
    int saved = 0;
};

const QString kRestore = QStringLiteral(
    "Perché gli studi esistenti non siano sostituiti da uno nuovo, non è stato creato alcuno studio e nulla è stato modificato: "
    "ripristinare il file studio.ini (ad esempio da una copia di sicurezza) e riavviare il programma.");

TEST_F(StartupCases, AnEmptiedOrMissingFirmListBesideFirmFoldersStopsAndWritesNothing)
{
    firms({QStringLiteral("Rossi"), QStringLiteral("Bianchi")});
    const std::pair<const char *, bool> lists[] = {{"non elenca alcuno studio", true}, {"manca", false}};
    for (const auto &[says, present] : lists) {
        desk = ScriptedInteraction::install();
        if (present)
            writeFile(file(QStringLiteral("studio.ini")), QByteArray());
        else
            QFile::remove(file(QStringLiteral("studio.ini")));
        const auto before = snapshot(database);
        const Outcome outcome = start();
        EXPECT_EQ(outcome.shown, QStringList{QStringLiteral("errors: Nella cartella degli archivi '%1' il file studio.ini %2, ma ci "
                                                            "sono le cartelle degli studi 001, 002.\r\n")
                                                 .arg(native(database), QString::fromLatin1(says))
                                             + kRestore});
        EXPECT_EQ(outcome.exitCode, MDIMain::AvvioFallito);
        EXPECT_EQ(snapshot(database), before) << says;
    }
}

TEST_F(StartupCases, AnEmptyFolderAsksBeforeMakingAFirmAndWritesNothingWhenTold)
{
    QFile::remove(file(QStringLiteral("studio.ini")));
    desk->answer(Interaction::No);
    const Outcome outcome = start();
    EXPECT_EQ(outcome.shown,
              QStringList{QStringLiteral("msgbox: Nella cartella degli archivi '%1' non ci sono né il file studio.ini né cartelle "
                                         "di studi.\r\nSe gli archivi sono su un'altra postazione, la cartella condivisa potrebbe "
                                         "non essere collegata: in tal caso rispondere No, verificare il collegamento e riavviare "
                                         "il programma.\r\n\r\nCreare in questa cartella il primo studio, 'Demo'?")
                              .arg(native(database))});
    EXPECT_EQ(desk->shown().value(0).flags, static_cast<int>(Interaction::YesNo) + Interaction::Question + Interaction::DefaultButton2);
    EXPECT_EQ(outcome.exitCode, MDIMain::AvvioFallito);
    EXPECT_TRUE(snapshot(database).isEmpty());

    // No folder at all, as a share whose mount point is gone.
    ASSERT_TRUE(QDir(database).removeRecursively());
    desk = ScriptedInteraction::install();
    const Outcome missing = start();
    EXPECT_EQ(missing.shown, QStringList{QStringLiteral("errors: La cartella degli archivi '%1' non esiste o non è raggiungibile: "
                                                        "verificare il collegamento alla cartella condivisa e riavviare il "
                                                        "programma.")
                                             .arg(native(database))});
    EXPECT_EQ(missing.exitCode, MDIMain::AvvioFallito);
    EXPECT_FALSE(QFileInfo::exists(database));
}

TEST_F(StartupCases, ADamagedFirstFirmIsShownAsNotAvailableAndTheOtherOneOpens)
{
    firms({QStringLiteral("Rossi"), QStringLiteral("Bianchi")});
    writeFile(file(QStringLiteral("001/001.mdb")), QByteArray(4096, 'x'));
    const auto before = snapshot(database);
    QString shownFirst;
    const Outcome outcome = start([&](FrmLogon &logon) {
        if (shownFirst.isEmpty()) {
            shownFirst = page(logon);
            send(logon, QStringLiteral("STUDIOSELEZIONATO"), "codicestudio=002");
        } else if (logon.StudioSelezionato->Codice == QLatin1String("002") && !logon.OperatoreSelezionato) {
            logIn(logon, QStringLiteral("002"));
        }
    });
    EXPECT_TRUE(shownFirst.contains(QStringLiteral("<b>Lo studio 001 non è disponibile.</b></p><p>")
                                    + HTMLEditor::escaped(QStringLiteral("Il database '%1' è danneggiato o non è un database del "
                                                                         "programma. (Dettaglio: file is not a database)")
                                                              .arg(native(file(QStringLiteral("001/001.mdb")))))))
        << qPrintable(shownFirst);
    EXPECT_TRUE(shownFirst.contains(QStringLiteral(">Bianchi</a>"))) << "the other firm can be chosen";
    EXPECT_TRUE(outcome.running) << qPrintable(outcome.shown.join(QLatin1Char('\n')));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.shown.filter(QStringLiteral("errors:")), QStringList());
    EXPECT_EQ(snapshot(database), before);
}

// An archive that is cut short, empty, or another program's stops the start with the file
// and the firm: SQLite itself opens the last two without a word. (The login already shows
// a firm whose general database has no operators as not available.)
TEST_F(StartupCases, ADatabaseThatIsNotTheProgramsStopsWithTheFileAndTheFirm)
{
    struct Case
    {
        const char *name;
        const char *file;
        std::function<void(const QString &)> spoil;
        const char *detail;
        const char *database;
    } const cases[] = {
        {"truncated archive", "001/Regarch001.mdb", [](const QString &path) { QFile f(path); ASSERT_TRUE(f.resize(f.size() / 2)); },
         "database disk image is malformed", "regarch"},
        {"zero-length archive", "001/Regarch001.mdb", [](const QString &path) { QFile f(path); ASSERT_TRUE(f.resize(0)); },
         "il file non contiene nessuna delle tabelle del programma", "regarch"},
        {"another program's archive", "001/Regarch001.mdb",
         [](const QString &path) {
             ASSERT_TRUE(QFile::remove(path));
             AdoConnection other;
             other.Create(path);
             other.Execute(QStringLiteral("CREATE TABLE Clienti (id INTEGER PRIMARY KEY, nome TEXT)"));
             other.Close();
         },
         "il file non contiene nessuna delle tabelle del programma", "regarch"},
    };
    firms({QStringLiteral("Rossi")});
    const QString main = file(QStringLiteral("001/001.mdb"));
    const QString archive = file(QStringLiteral("001/Regarch001.mdb"));
    const QByteArray mainBytes = readFile(main), archiveBytes = readFile(archive);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(main, mainBytes);
        writeFile(archive, archiveBytes);
        desk = ScriptedInteraction::install();
        c.spoil(file(QString::fromLatin1(c.file)));
        const auto before = snapshot(database);
        const Outcome outcome = start([](FrmLogon &logon) {
            if (!logon.OperatoreSelezionato)
                logIn(logon, QStringLiteral("001"));
        });
        EXPECT_EQ(outcome.shown, QStringList{QStringLiteral("errors: Il database '%1' è danneggiato o non è un database del programma. "
                                                            "(Dettaglio: %2)\nImpossibile aprire il database %3 dello studio 001 (Rossi).")
                                                 .arg(native(file(QString::fromLatin1(c.file))), QString::fromLatin1(c.detail),
                                                      QString::fromLatin1(c.database))});
        EXPECT_FALSE(outcome.running);
        EXPECT_EQ(outcome.exitCode, MDIMain::AvvioFallito);
        EXPECT_EQ(snapshot(database), before);
    }
}

TEST_F(StartupCases, ALockedDatabaseShowsAWaitingWindowThenWhoHoldsItAndOpensOnceFree)
{
    firms({QStringLiteral("Rossi")});
    const QString main = file(QStringLiteral("001/001.mdb"));
    const auto before = snapshot(database);
    ConnectionState::setBusyTimeout(3000);
    Holder other(main);
    ASSERT_TRUE(other.held());
    const QString holder = QSysInfo::machineHostName() + QStringLiteral(" - Bianchi");
    QString shownFirst;
    bool retried = false;
    const Outcome outcome = start([&](FrmLogon &logon) {
        if (shownFirst.isEmpty()) {
            shownFirst = page(logon);
            // The other workstation lets go; the operator asks again.
            other.release();
            send(logon, QStringLiteral("STUDIOSELEZIONATO"), "codicestudio=001");
            retried = true;
        } else if (retried && !logon.OperatoreSelezionato && page(logon).contains(QStringLiteral("Operatori (1)"))) {
            logIn(logon, QStringLiteral("001"));
        }
    });
    EXPECT_EQ(outcome.shown.value(0), QStringLiteral("waiting: Il database '%1' è in uso da un'altra postazione. Postazioni "
                                                     "collegate: %2.\nAttendere: il programma riprova ancora per 2 secondi.")
                                          .arg(native(main), holder));
    EXPECT_TRUE(shownFirst.contains(HTMLEditor::escaped(QStringLiteral("Il database '%1' è in uso da un'altra postazione e non si "
                                                                       "è liberato entro 3 secondi. Postazioni collegate: %2. "
                                                                       "(Dettaglio: database is locked)")
                                                            .arg(native(main), holder))))
        << qPrintable(shownFirst);
    EXPECT_FALSE(desk->waiting()) << "the waiting window is closed";
    EXPECT_TRUE(outcome.running) << qPrintable(outcome.shown.join(QLatin1Char('\n')));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.shown.size(), 1);
    EXPECT_EQ(snapshot(database), before);
}

TEST_F(StartupCases, AReadOnlyFolderWarnsOnceAndTheFirmCanBeRead)
{
    firms({QStringLiteral("Rossi")});
    const auto before = snapshot(database);
    ReadOnlyFolder readOnly(database);
    if (readOnly.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    const Outcome outcome = start([](FrmLogon &logon) {
        if (!logon.OperatoreSelezionato)
            logIn(logon, QStringLiteral("001"));
    });
    EXPECT_EQ(outcome.shown,
              QStringList{QStringLiteral("msgbox: Questa postazione non può scrivere nei seguenti file e cartelle dello studio 001:\r\n"
                                         "%1\r\n%2\r\n%3\r\n%4\r\n\r\nI dati dello studio si possono consultare ma non modificare, "
                                         "e non vengono creati né i punti di ripristino automatici né il registro delle "
                                         "connessioni. Verificare i permessi della cartella degli archivi.")
                              .arg(native(QDir::cleanPath(database)), native(file(QStringLiteral("001"))), native(file(QStringLiteral("001/001.mdb"))),
                                   native(file(QStringLiteral("001/Regarch001.mdb"))))});
    EXPECT_EQ(desk->shown().value(0).flags, Interaction::Exclamation);
    EXPECT_TRUE(outcome.running);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(snapshot(database), before);
}

TEST_F(StartupCases, AnUnreadableSettingsFileIsKeptAsideAndSaidSoBeforeTheServerQuestion)
{
    QByteArray garbage;
    for (int i = 0; i < 256; ++i)
        garbage.append(static_cast<char>(i));
    writeFile(installation.settingsFile(), garbage);
    WhenShown<FrmSceltaServer> server([](FrmSceltaServer &dialog) { dialog.BtnAnnulla_Click(); });
    const Outcome outcome = start();
    const QStringList copies = QDir(installation.bin).entryList({QStringLiteral("Kestrova.ini.illeggibile-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = installation.bin + copies.first();
    EXPECT_EQ(readFile(copy), garbage);
    EXPECT_EQ(outcome.shown, (QStringList{QStringLiteral("errors: Il file delle impostazioni '%1' non è leggibile (contiene dati che "
                                                         "non sono testo): ne è stata conservata una copia in '%2' e il programma "
                                                         "riparte dalle impostazioni predefinite.")
                                              .arg(native(installation.settingsFile()), native(copy)),
                                          QStringLiteral("errors: Attenzione! Nessun server di Kestrova.kfs è stato selezionato. "
                                                         "Impossibile continuare.")}));
    EXPECT_EQ(server.shown, 1);
    EXPECT_EQ(outcome.exitCode, MDIMain::AvvioFallito);
    // The settings file starts afresh, with the defaults alone.
    const QByteArray settings = readFile(installation.settingsFile());
    EXPECT_TRUE(settings.startsWith("[Path]\r\nPathReports=")) << settings.toStdString();
    EXPECT_FALSE(settings.contains('\0'));
}

} // namespace
