/*
 * Runs the updater over firms created for each test and checks what it leaves in their databases,
 * its log and its result file. The fixture creates two firms and an installation that starts with
 * the version they already have; a test then adds versions, starts the updater as a process or
 * calls it in place, and reads the outcome. A firm has a general database and an archive, and a
 * version can hold commands for the first, for the second and for both together. Some tests also
 * hold the folder lock, start workstations or kill runs halfway, and expect no version half
 * applied or applied twice.
 */
#include "tools/updatevarkv/Avvio.h"
#include "tools/updatevarkv/FrmMain.h"
#include "main/startup/FrmLogon.h"
#include "tests/main/startup/EnterAsTheProgram.h"
#include "platform/data/AdoConnection.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/KvError.h"
#include "platform/os/SessionLock.h"
#include "platform/os/ProcessFiles.h"
#include "platform/os/Windows1252.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestDesktop.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UpdateInstallation.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WhenShown.h"
#include "tests/support/WorkstationProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace UpdateVarKV;

namespace {

// Opens a connection of its own at each call, so it reads what other processes have committed by
// then. The query has to name its result v; no row gives empty text, and a failing query lets
// KvError out, which archiveDone in the kill test relies on.
QString scalar(const QString &file, const QString &sql)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(file));
    auto rows = connection.Execute(sql);
    return rows->eof() ? QString() : rows->value(QStringLiteral("v")).toString();
}

// Two firms made by the firm creation in an installation of their own.
class UpdateRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        desk = ScriptedInteraction::install();
        FrmLogon logon;
        // The codes are asserted because the paths of both databases are built from them; a fatal
        // failure here also keeps the test body from running.
        ASSERT_EQ(logon.CreaStudioDaConsole(QStringLiteral("Studio Uno"), QStringLiteral("chiave")), QStringLiteral("001"));
        ASSERT_EQ(logon.CreaStudioDaConsole(QStringLiteral("Studio Due"), QStringLiteral("chiave")), QStringLiteral("002"));
        installation.reset();   // its registry goes before the next one's comes
        installation = std::make_unique<UpdateInstallation>(folder.path());
        // The firms are created at this same version, 01.00.01, so a run finds nothing to apply
        // until a test adds a version.
        installation->addVersion(QStringLiteral("01.00.01"), {}, dictionaryFile());
        logFile = installation->master() + QStringLiteral("LOG/aggiornamento di prova.txt");
        resultFile = installation->master() + QStringLiteral("LOG/updatevarkv.res");
    }

    // Two versions that bring both databases to 01.02.00 through their three folders and
    // a dictionary with a new table and a new column.
    void addTwoVersions()
    {
        const QString newer = folder.file(QStringLiteral("dizionario nuovo.mdb"));
        UpdateInstallation::writeNewerDictionary(newer);
        // The common file copies the version from the archive, so its reminder reads comune
        // 01.01.00 only if the archive's own commands have run before it. Names in braces stand
        // for tables of either database, which is how one statement reaches both.
        installation->addVersion(
            QStringLiteral("01.01.00"),
            {{QStringLiteral("DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '01.01.00';\r\nINSERT INTO Promemoria (Testo) VALUES ('generale');"},
             {QStringLiteral("DBRegarch/STR01.txt"), "UPDATE regarchVersione SET Versione = '01.01.00';\r\nUPDATE regarchlckSesso SET Nota = 'aggiornata'"},
             {QStringLiteral("DBCOM/CMD01.txt"), "INSERT INTO {Promemoria} (Testo) SELECT 'comune ' || Versione FROM {regarchVersione};"}},
            newer);
        // Appends to what 01.01.00 inserted: comune 01.01.00 becomes comune 01.01.00 2. A second
        // application would end in 2 2, and this version applied first would find no row to
        // change.
        installation->addVersion(
            QStringLiteral("01.02.00"),
            {{QStringLiteral("DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '01.02.00';"},
             {QStringLiteral("DBRegarch/STR01.txt"), "UPDATE regarchVersione SET Versione = '01.02.00';"},
             {QStringLiteral("DBCOM/CMD01.txt"), "UPDATE {promemoria} SET Testo = Testo || ' 2' WHERE Testo LIKE 'comune%';"}},
            newer);
    }
    // Version 01.01.00 over a newer dictionary: the general folder sets its version and writes
    // a reminder, the archive folder sets its version and fills the new column, then the common files.
    void addVersionWithCommonFiles(const QList<std::pair<QString, QByteArray>> &common)
    {
        const QString newer = folder.file(QStringLiteral("dizionario nuovo.mdb"));
        UpdateInstallation::writeNewerDictionary(newer);
        QList<std::pair<QString, QByteArray>> files{
            {QStringLiteral("DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '01.01.00';\r\nINSERT INTO Promemoria (Testo) VALUES ('generale');"},
            {QStringLiteral("DBRegarch/STR01.txt"), "UPDATE regarchVersione SET Versione = '01.01.00';\r\nUPDATE regarchlckSesso SET Nota = 'aggiornata'"}};
        installation->addVersion(QStringLiteral("01.01.00"), files + common, newer);
    }
    // Every step of the versions up to the one given done once, and nothing of the steps left
    // behind; reminders as the common files of addVersionWithCommonFiles or addTwoVersions make them.
    void expectWhole(const char *code, const QString &version = QStringLiteral("01.01.00"),
                     const QString &reminders = QStringLiteral("comune 01.01.00|generale")) const
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(versions(code), version + QLatin1Char('/') + version);
        // The inner query sorts before the texts are joined, so the result does not depend on
        // insertion order. A step done twice would show as a doubled text, such as comune
        // 01.01.00|generale|generale.
        EXPECT_EQ(scalar(mainFile(code), QStringLiteral("SELECT group_concat(Testo, '|') AS v FROM (SELECT Testo FROM Promemoria ORDER BY Testo)")),
                  reminders);
        EXPECT_EQ(scalar(regarchFile(code), QStringLiteral("SELECT COUNT(*) AS v FROM regarchlckSesso WHERE Nota <> 'aggiornata'")),
                  QStringLiteral("0"));
        // The pattern looks at the end of the name, so it finds such a table in both databases
        // whatever prefix it has, as regarchVersione has one beside Versione.
        for (const QString &file : {mainFile(code), regarchFile(code)})
            EXPECT_EQ(scalar(file, QStringLiteral("SELECT COUNT(*) AS v FROM sqlite_schema WHERE name LIKE '%AggiornamentoPassi'")),
                      QStringLiteral("0"))
                << qPrintable(file);
    }
    // For 001 this is 001/001.mdb under the database folder: the firm's code names both the folder
    // and the file.
    QString mainFile(const char *code) const { return folder.file(QString::fromLatin1(code) + QLatin1Char('/') + QString::fromLatin1(code) + QStringLiteral(".mdb")); }
    QString regarchFile(const char *code) const
    {
        return folder.file(QString::fromLatin1(code) + QStringLiteral("/Regarch") + QString::fromLatin1(code) + QStringLiteral(".mdb"));
    }
    // The general version comes first, then the archive's, so a firm with only the general
    // database updated would read 01.01.00/01.00.01.
    QString versions(const char *code) const
    {
        return scalar(mainFile(code), QStringLiteral("SELECT Versione AS v FROM Versione")) + QLatin1Char('/')
               + scalar(regarchFile(code), QStringLiteral("SELECT Versione AS v FROM regarchVersione"));
    }
    // Reads the file again at each call. The log is in Windows-1252, and without decoding it the
    // accented letters of the expected texts would not match.
    QString log() const { return Windows1252::decode(readFile(logFile)); }

    // Declared first and so destroyed last: the installation, built on this folder's path, goes
    // before the folder does.
    DatabaseFolder folder;
    std::shared_ptr<ScriptedInteraction> desk;
    // Reset before a new one is assigned, because make_unique would otherwise build the new object
    // while the old one still exists.
    std::unique_ptr<UpdateInstallation> installation;
    // Where log() reads; a test that lets the updater choose the file name has to store that name
    // here first.
    QString logFile;
    QString resultFile;
};

TEST_F(UpdateRun, AsItsOwnProcessBringsEveryFirmToTheNewestVersion)
{
    addTwoVersions();
    // A true result says only that the run took place, not that it succeeded: tests that expect a
    // 0 in the result file assert it too. The outcome is the first character of that file.
    ASSERT_TRUE(installation->run({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile}));
    EXPECT_EQ(readFile(resultFile).left(1), "1");
    for (const char *code : {"001", "002"}) {
        EXPECT_EQ(versions(code), QStringLiteral("01.02.00/01.02.00")) << code;
        EXPECT_EQ(scalar(mainFile(code), QStringLiteral("SELECT group_concat(Testo, '|') AS v FROM (SELECT Testo FROM Promemoria ORDER BY Testo)")),
                  QStringLiteral("comune 01.01.00 2|generale"));
        EXPECT_EQ(scalar(regarchFile(code), QStringLiteral("SELECT COUNT(*) AS v FROM regarchlckSesso WHERE Nota <> 'aggiornata'")),
                  QStringLiteral("0"));
    }
    const QString text = log();
    // Each block is looked for on its own, so their order in the log is not checked; within a
    // block every line, its indentation and its CRLF have to match.
    for (const QString &block : {QStringLiteral("Aggiornamento database: Studio Uno\r\nDB Generale: ") + mainFile("001")
                                     + QStringLiteral(", ver. 01.00.01\r\nDB Regarch     : ") + regarchFile("001") + QStringLiteral(", ver. 01.00.01\r\n"),
                                 QStringLiteral("Aggiornamento database: Studio Due\r\n"),
                                 QStringLiteral("\r\n* DB Generale - aggiornamento alla versione 01.01.00\r\n  Allineamento al dizionario ")
                                     + installation->updateRoot() + QStringLiteral("01.01.00/dictionary.mdb\r\n  Esecuzione dei comandi.\r\n\tComando: ")
                                     + installation->updateRoot() + QStringLiteral("01.01.00/DBGEN/STR01.txt.\r\n"
                                                                                   "\tEsito  riga:1  aggiornamento effettuato con successo.\r\n"
                                                                                   "\tEsito  riga:2  aggiornamento effettuato con successo.\r\n"),
                                 QStringLiteral("\r\n* DB Regarch - aggiornamento alla versione 01.02.00\r\n"),
                                 QStringLiteral("\r\n* Entrambi i DB - aggiornamento alla versione 01.02.00\r\n  Esecuzione dei comandi.\r\n"),
                                 QStringLiteral("\r\nL'aggiornamento dei database è stato eseguito con successo!\r\n")})
        EXPECT_TRUE(text.contains(block)) << qPrintable(block) << "\n--- log:\n" << qPrintable(text);
    // The update folder holds 01.00.01 too, but the firms already have it, so it must not be named
    // as a version applied.
    EXPECT_FALSE(text.contains(QStringLiteral("alla versione 01.00.01")));
}

// Studio Uno as the previous release made it: its archive without the registrations' years
// (numbers restarting in 2025, a 2025 rectification of a 2024 registration) and its
// versions at 01.00.00. The build's own update folder aligns it and fills the years;
// Studio Due, made by this release, is passed over.
TEST_F(UpdateRun, TheBuildsUpdateFolderBringsAFirmOfThePreviousReleaseUpToDate)
{
    const QString built = QFileInfo(dictionaryFile()).absolutePath() + QStringLiteral("/UpdatevarKV/501/");
    // The version put there by SetUp goes first, so the run sees only the folders of the build.
    QDir(installation->updateRoot()).removeRecursively();
    // Copies each file under the same relative path. The folder is made before the copy because
    // QFile::copy creates no folders, and it does not overwrite an existing file either.
    for (QDirIterator entry(built, QDir::Files, QDirIterator::Subdirectories); entry.hasNext();) {
        const QString target = installation->updateRoot() + QDir(built).relativeFilePath(entry.next());
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(entry.filePath(), target)) << qPrintable(target);
    }
    // Taken from a firm just created and not written out as a number, so the test still holds when
    // the release's version changes.
    const QString current = versions("002");
    ASSERT_GT(current, QStringLiteral("01.00.00/01.00.00"));
    {
        AdoConnection archive;
        archive.Open(ConnectionText::forFile(regarchFile("001")));
        // The expected year follows Data, not DataRettifica: row 1 is dated 2024 and rectified in
        // 2025, and stays in 2024. Number 000001 occurs in both years, in rows 1 and 3. The years
        // are given as NULL because their column is dropped just below.
        archive.Execute(QStringLiteral(
            "INSERT INTO regarchPrestazioni (idPrestazione, idProgressivo, Data, DataRettifica, idRettificato, idFrazione, idStato, Multipla, "
            "idCliente, AnnoProgressivo) VALUES "
            "(1, '000001', '20240115', '20250301', 0, 0, 2, 11, 'C1', NULL), (2, '000002', '20240610', '        ', 0, 0, 0, 12, 'C2', NULL), "
            "(3, '000001', '20250110', '        ', 0, 0, 0, 13, 'C3', NULL), (4, '000001', '20240115', '        ', 1, 0, 0, 11, 'C1', NULL)"));
        // The index goes first: SQLite refuses to drop a column that an index still uses.
        archive.Execute(QStringLiteral("DROP INDEX idx_regarchPrestazioni_progressivo_anno"));
        archive.Execute(QStringLiteral("ALTER TABLE regarchPrestazioni DROP COLUMN AnnoProgressivo"));
        archive.Execute(QStringLiteral("UPDATE regarchVersione SET Versione = '01.00.00'"));
        archive.Close();
        AdoConnection main;
        main.Open(ConnectionText::forFile(mainFile("001")));
        main.Execute(QStringLiteral("UPDATE Versione SET Versione = '01.00.00'"));
        main.Close();
    }

    ASSERT_TRUE(installation->run({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile}));
    EXPECT_EQ(readFile(resultFile).left(1), "1") << qPrintable(log());
    EXPECT_EQ(versions("001"), current);
    EXPECT_EQ(scalar(regarchFile("001"), QStringLiteral("SELECT group_concat(idPrestazione || ':' || AnnoProgressivo, ' ') AS v "
                                                          "FROM (SELECT * FROM regarchPrestazioni ORDER BY idPrestazione)")),
              QStringLiteral("1:2024 2:2024 3:2025 4:2024"));
    EXPECT_EQ(scalar(regarchFile("001"), QStringLiteral("SELECT COUNT(*) AS v FROM sqlite_schema "
                                                          "WHERE name = 'idx_regarchPrestazioni_progressivo_anno'")),
              QStringLiteral("1"));
    EXPECT_EQ(versions("002"), current);
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("Aggiornamento database: Studio Uno"))) << qPrintable(text);
    // A firm's heading is written only when it has something to apply, so its absence from the log
    // shows that the second firm was passed over.
    EXPECT_FALSE(text.contains(QStringLiteral("Studio Due"))) << qPrintable(text);
}

TEST_F(UpdateRun, AFailingFirmStopsAloneAndTheResultIsZero)
{
    addTwoVersions();
    // Studio Uno's archive already holds a table that a command of 01.01.00 makes.
    AdoConnection archive;
    // Made before the run, so that the CREATE TABLE added below fails for this firm and succeeds
    // for the other.
    archive.Open(ConnectionText::forFile(regarchFile("001")));
    archive.Execute(QStringLiteral("CREATE TABLE Blocco (x INTEGER)"));
    archive.Close();
    // Adds a file to the version already in place. STR02 follows STR01, which sets the archive's
    // version number, so that number has to be rolled back together with the failed command.
    installation->addVersion(QStringLiteral("01.01.00"), {{QStringLiteral("DBRegarch/STR02.txt"), "CREATE TABLE Blocco (x INTEGER);"}});
    // A third firm whose databases are not there.
    writeFile(folder.studioIni(), readFile(folder.studioIni()) + "[003]\r\nNome=Studio Tre\r\nPath=003/003.mdb\r\nPathRegarch=003/Regarch003.mdb\r\n");

    // No /log here, so the updater picks its own file name; the options are also typed in another
    // case than in the other tests.
    ASSERT_TRUE(installation->run({QStringLiteral("/NOGUI"), QStringLiteral("/Result:") + resultFile}));
    EXPECT_EQ(readFile(resultFile).left(1), "0");
    // The archive's folder of 01.01.00 rolled back and the firm stopped: neither database took 01.01.00.
    EXPECT_EQ(versions("001"), QStringLiteral("01.00.01/01.00.01"));
    EXPECT_EQ(versions("002"), QStringLiteral("01.02.00/01.02.00"));
    // SQLite by default creates a file when it opens a path that does not exist, so the run has to
    // stop this firm before that and leave no empty databases behind.
    EXPECT_FALSE(QFileInfo::exists(mainFile("003")));
    EXPECT_FALSE(QFileInfo::exists(regarchFile("003")));

    // The default log, in the installation's LOG folder.
    const QStringList logs = QDir(installation->master() + QStringLiteral("LOG")).entryList({QStringLiteral("UpdateVarKV *.txt")});
    ASSERT_EQ(logs.size(), 1);
    logFile = installation->master() + QStringLiteral("LOG/") + logs.first();
    const QString text = log();
    // One list for three firms: the failed command and its rollback, the firm whose files do not
    // exist, the firm that reached 01.02.00, and the closing words of a run in which a firm
    // failed.
    for (const QString &line :
         {QStringLiteral("\tEsito riga:1 si è verificato un errore durante l'aggiornamento:\r\n\t\t"),
          QStringLiteral("\tLe modifiche di questi comandi sono state annullate.\r\n"),
          QStringLiteral("\r\nProcedura di aggiornamento del database Studio Uno interrotta! (-1)\r\n"),
          QStringLiteral("File non trovato: ") + mainFile("003"),
          QStringLiteral("\r\nProcedura di aggiornamento del database Studio Tre interrotta! (-1)\r\n"),
          QStringLiteral("\r\n* Entrambi i DB - aggiornamento alla versione 01.02.00\r\n"),
          QStringLiteral("\r\nL'aggiornamento dei database non è andato a buon fine.\r\n"),
          QStringLiteral("MSGBOX: Si è verificato un errore durante l'aggiornamento dei database.")})
        EXPECT_TRUE(text.contains(line)) << qPrintable(line) << "\n--- log:\n" << qPrintable(text);
    // Studio Uno went no further than 01.01.00; Studio Due, after it, went to the end.
    const qsizetype uno = text.indexOf(QStringLiteral("Aggiornamento database: Studio Uno"));
    const qsizetype due = text.indexOf(QStringLiteral("Aggiornamento database: Studio Due"));
    ASSERT_GT(due, uno);
    // Cut between the two headings, so that the 01.02.00 lines of the second firm, which are
    // expected, do not count.
    EXPECT_FALSE(text.mid(uno, due - uno).contains(QStringLiteral("alla versione 01.02.00")));
}

TEST_F(UpdateRun, FirmsUpToDateAreLeftAloneAndTheWaitWindowShowsEachStep)
{
    // Runs inside the test process, unlike installation->run(), so the test can read the wait
    // texts in attese and the messages in desk.
    Avvio avvio(installation->bin());
    avvio.Main({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile});
    EXPECT_EQ(readFile(resultFile).left(1), "1");
    // The whole log is compared, not a part of it, so a single line about a firm would fail. With
    // /nogui the closing message goes to the log after MSGBOX: and desk stays empty.
    EXPECT_EQ(log(), QStringLiteral("\r\nL'aggiornamento dei database è stato eseguito con successo!\r\n"
                                    "MSGBOX: Aggiornamento eseguito con successo!\r\nSi desidera visualizzare comunque il log?\r\n"))
        << qPrintable(log());
    EXPECT_TRUE(desk->shown().isEmpty());
    EXPECT_EQ(versions("001"), QStringLiteral("01.00.01/01.00.01"));
    EXPECT_EQ(avvio.attese, (QStringList{QStringLiteral("Attendere prego. Connessione al server in corso..."),
                                         QStringLiteral("Attendere prego. Caricamento in corso..."),
                                         QStringLiteral("Attendere prego. Aggiornamento dei database in corso...")}));

    addTwoVersions();
    Avvio again(installation->bin());
    again.Main({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile});
    // The first three texts are the ones already checked above; after them comes one for each firm
    // updated, with its name on a second line.
    EXPECT_EQ(again.attese.mid(3), (QStringList{QStringLiteral("Attendere prego. Aggiornamento dei database in corso...\nStudio Uno"),
                                                QStringLiteral("Attendere prego. Aggiornamento dei database in corso...\nStudio Due")}));
    EXPECT_EQ(versions("002"), QStringLiteral("01.02.00/01.02.00"));
}

// Both runs are first made to wait behind a lock held by the test, then let go together. Whichever
// gets the folder first applies 01.01.00 and the other finds it applied, so both end with 1 and
// each firm has a single reminder.
TEST_F(UpdateRun, TwoRunsAtOnceApplyEachVersionOnce)
{
    const QString newer = folder.file(QStringLiteral("dizionario nuovo.mdb"));
    UpdateInstallation::writeNewerDictionary(newer);
    installation->addVersion(
        QStringLiteral("01.01.00"),
        {{QStringLiteral("DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '01.01.00';\r\nINSERT INTO Promemoria (Testo) VALUES ('una volta');"},
         {QStringLiteral("DBRegarch/STR01.txt"), "UPDATE regarchVersione SET Versione = '01.01.00';"}},
        newer);
    // Another update holds the folder until both runs wait for it.
    SessionLock other(folder.path());
    // Taken before the runs start; otherwise the first could finish before the second had anything
    // to wait for.
    ASSERT_EQ(other.beginOperation(QStringLiteral("l'aggiornamento dei database")), SessionLock::Taken);
    QString logs[2];
    QString results[2];
    std::unique_ptr<QProcess> runs[2];
    for (int i = 0; i < 2; ++i) {
        logs[i] = installation->master() + QStringLiteral("LOG/corsa %1.txt").arg(i);
        results[i] = installation->master() + QStringLiteral("LOG/esito %1.res").arg(i);
        runs[i] = installation->start({QStringLiteral("/nogui"), QStringLiteral("/result:") + results[i], QStringLiteral("/log:") + logs[i]});
    }
    const auto text = [&](int i) { return Windows1252::decode(readFile(logs[i])); };
    const QString waiting = QStringLiteral("È in corso l'aggiornamento dei database sulla postazione ") + QSysInfo::machineHostName()
                            + QStringLiteral(": si attende che finisca.");
    // Also ends when both processes have stopped, so runs that do not wait fail the checks below
    // without using up the two minutes.
    EXPECT_TRUE(waitFor([&] {
        return (text(0).contains(waiting) && text(1).contains(waiting))
               || (runs[0]->state() == QProcess::NotRunning && runs[1]->state() == QProcess::NotRunning);
    }, 120000));
    other.endOperation();
    for (const auto &run : runs) {
        // The return value is not used, because QProcess also gives false for a process that had
        // already ended; the state on the next line decides.
        run->waitForFinished(300000);
        ASSERT_EQ(run->state(), QProcess::NotRunning);
    }

    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(text(i).contains(waiting)) << qPrintable(text(i));
        EXPECT_EQ(readFile(results[i]).left(1), "1") << qPrintable(text(i));
    }
    for (const char *code : {"001", "002"}) {
        EXPECT_EQ(versions(code), QStringLiteral("01.01.00/01.01.00")) << code;
        // A version applied by both runs would leave 2 here, while the version numbers would look
        // the same.
        EXPECT_EQ(scalar(mainFile(code), QStringLiteral("SELECT COUNT(*) AS v FROM Promemoria")), QStringLiteral("1")) << code;
    }
}

// An update begun while a workstation is in, on any firm, changes nothing and says who is in.
TEST_F(UpdateRun, AnUpdateBegunWhileAWorkstationIsInIsRefused)
{
    WorkstationProcess::runIfAsked(enterAsTheProgram);
    addTwoVersions();
    WorkstationProcess other(folder.path(), QStringLiteral("Bianchi"));
    // Without this wait the updater could look before the workstation is in, and go on with the
    // update.
    ASSERT_TRUE(other.waitForLine(QStringLiteral("joined")));
    ASSERT_TRUE(installation->run({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile}));
    const QString refusal = QStringLiteral("I database non possono essere aggiornati mentre altre postazioni sono collegate:\r\n")
                            + QSysInfo::machineHostName()
                            + QStringLiteral(" - Bianchi\r\nChiudere Kestrova su quelle postazioni e avviare di nuovo l'aggiornamento.");
    EXPECT_EQ(readFile(resultFile).left(1), "0");
    EXPECT_TRUE(log().contains(QStringLiteral("MSGBOX: ") + refusal)) << qPrintable(log());
    // In the result file a message takes one line: its CRLFs become blanks, so collegate: is
    // followed there by a blank and the host name, and in the log by a line break.
    EXPECT_TRUE(Windows1252::decode(readFile(resultFile)).contains(QString(refusal).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
    for (const char *code : {"001", "002"})
        EXPECT_EQ(versions(code), QStringLiteral("01.00.01/01.00.01")) << code;
}

// A workstation that starts while an update runs is told; it leaves, or waits and enters
// once the update has ended, and the update goes to the end undisturbed.
TEST_F(UpdateRun, AWorkstationStartingDuringAnUpdateWaitsForItOrLeaves)
{
    WorkstationProcess::runIfAsked(enterAsTheProgram);
    // CMD01 only counts to 6000000 and changes nothing; it keeps the update busy with each firm
    // before CMD02 inserts the reminder that expectWhole looks for.
    addVersionWithCommonFiles(
        {// Seconds of work, for the workstations to start in them.
         {QStringLiteral("DBCOM/CMD01.txt"),
          "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 6000000) SELECT COUNT(*) FROM c;"},
         {QStringLiteral("DBCOM/CMD02.txt"), "INSERT INTO {Promemoria} (Testo) SELECT 'comune ' || Versione FROM {regarchVersione};"}});
    const std::unique_ptr<QProcess> run =
        installation->start({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile});
    // Waits until an operation is registered on the folder, since a workstation started earlier
    // could enter without being told anything. A new SessionLock asks at each attempt.
    ASSERT_TRUE(waitFor([&] { return !SessionLock(folder.path()).operation().isEmpty(); }, 120000));
    // True makes this workstation leave when told; the one below, made without it, waits and
    // enters.
    WorkstationProcess leaving(folder.path(), QStringLiteral("Verdi"), true);
    WorkstationProcess waiting(folder.path(), QStringLiteral("Neri"));
    ASSERT_TRUE(leaving.waitForLine(QStringLiteral("stopped")));
    EXPECT_EQ(leaving.line(QStringLiteral("told: ")),
              QStringLiteral("told: È in corso l'aggiornamento dei database sulla postazione ") + QSysInfo::machineHostName()
                  + QStringLiteral(": Kestrova potrà accedere agli archivi quando sarà terminato. Attendere, oppure premere "
                                   "Annulla per chiudere il programma."));
    ASSERT_TRUE(waiting.waitForLine(QStringLiteral("told: ")));
    ASSERT_TRUE(waiting.waitForLine(QStringLiteral("joined"), 300000));
    // Read at the moment of joining, so the outcome has to be on disk before the waiting
    // workstation is let in.
    EXPECT_EQ(readFile(resultFile).left(1), "1") << "in only once the update has ended: " << qPrintable(log());
    ASSERT_TRUE(run->waitForFinished(300000));
    for (const char *code : {"001", "002"})
        expectWhole(code);
}

// A general command file that writes no version (empty, or line ends only) leaves the general
// database behind: its step is undone, the run fails naming the file, and the archive is
// not taken ahead alone, run after run.
TEST_F(UpdateRun, ACommandFileThatLeavesTheVersionBehindIsUndoneAndTheRunFails)
{
    // The last content comes twice, so that a second run over the same file has to fail as the
    // first did. The lengths 0 and 2 tell the contents apart in a failure message.
    for (const QByteArray &content : {QByteArray(), QByteArray("\r\n"), QByteArray("\r\n")}) {
        // The archive's commands are valid by themselves, so the archive stays at 01.00.01 only
        // because the general database's failure stops the firm.
        installation->addVersion(QStringLiteral("01.01.00"),
                                 {{QStringLiteral("DBGEN/STR01.txt"), content},
                                  {QStringLiteral("DBRegarch/STR01.txt"), "UPDATE regarchVersione SET Versione = '01.01.00';"}});
        ASSERT_TRUE(installation->run({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile}));
        EXPECT_EQ(readFile(resultFile).left(1), "0") << content.size();
        for (const char *code : {"001", "002"})
            EXPECT_EQ(versions(code), QStringLiteral("01.00.01/01.00.01")) << code << " " << content.size();
        EXPECT_TRUE(log().contains(QStringLiteral("\tERRORE : I comandi di ") + installation->updateRoot()
                                   + QStringLiteral("01.01.00/DBGEN/STR01.txt non portano il database generale alla versione 01.01.00 "
                                                    "(versione dopo i comandi: 01.00.01): le modifiche sono state annullate. (-1)\r\n")))
            << qPrintable(log());
    }
}

// A command file that rebuilds the services' table the usual way (new table, copy, drop,
// rename) drops its triggers: the alignment after the command files brings them back.
TEST_F(UpdateRun, TheAlignmentAfterTheCommandFilesBringsBackTheTriggersOfARebuiltTable)
{
    // The statement is read from the database, so the rebuilt table has the columns of the present
    // schema without listing them here.
    const QString table = scalar(mainFile("001"), QStringLiteral("SELECT sql AS v FROM sqlite_schema WHERE type = 'table' AND name = 'Prestazioni'"));
    // Changes only the name at the start of the statement, with or without brackets; later
    // mentions of it stay as they are.
    const QString rebuilt = QString(table).replace(QRegularExpression(QStringLiteral("^CREATE TABLE \\[?Prestazioni\\]?")),
                                                   QStringLiteral("CREATE TABLE Prestazioni_nuova"));
    // If the pattern did not match, the script would create a table that already exists and fail
    // for another reason.
    ASSERT_NE(rebuilt, table);
    // SQLite deletes a table's triggers together with the table, and renaming the new one does not
    // bring them back. The dictionary is given for the alignment to work from.
    installation->addVersion(
        QStringLiteral("01.01.00"),
        {{QStringLiteral("DBGEN/STR01.txt"), (QStringLiteral("UPDATE Versione SET Versione = '01.01.00';\r\n") + rebuilt
                                               + QStringLiteral(";\r\nINSERT INTO Prestazioni_nuova SELECT * FROM Prestazioni;\r\n"
                                                                "DROP TABLE Prestazioni;\r\nALTER TABLE Prestazioni_nuova RENAME TO Prestazioni;"))
                                                  .toUtf8()},
         {QStringLiteral("DBRegarch/STR01.txt"), "UPDATE regarchVersione SET Versione = '01.01.00';"}},
        dictionaryFile());
    ASSERT_TRUE(installation->run({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile}));
    EXPECT_EQ(readFile(resultFile).left(1), "1") << qPrintable(log());
    for (const char *code : {"001", "002"}) {
        EXPECT_EQ(versions(code), QStringLiteral("01.01.00/01.01.00")) << code;
        EXPECT_EQ(scalar(mainFile(code), QStringLiteral("SELECT group_concat(name, ',') AS v FROM (SELECT name FROM sqlite_schema "
                                                        "WHERE type = 'trigger' AND tbl_name = 'Prestazioni' ORDER BY name)")),
                  QStringLiteral("trg_Prestazioni_Eliminazione,trg_Prestazioni_Inserimento,trg_Prestazioni_Modifica"))
            << code << qPrintable(log());
    }
}

// A version counts as applied only once its common files have run: a failing common file
// leaves both databases where they were, and once corrected the next run finishes the
// version without repeating what the two databases' own folders did.
TEST_F(UpdateRun, AVersionCountsOnlyOnceItsCommonFilesRan)
{
    const QByteArray common = "INSERT INTO {Promemoria} (Testo) SELECT 'comune ' || Versione FROM {regarchVersione};";
    // This table does not exist, so the common step fails after the general and archive commands
    // have had their turn.
    addVersionWithCommonFiles({{QStringLiteral("DBCOM/CMD01.txt"), "INSERT INTO {NonEsiste} (Testo) VALUES ('comune');"}});
    const QStringList arguments{QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile};
    ASSERT_TRUE(installation->run(arguments));
    EXPECT_EQ(readFile(resultFile).left(1), "0");
    for (const char *code : {"001", "002"})
        EXPECT_EQ(versions(code), QStringLiteral("01.00.01/01.00.01")) << code;

    installation->addVersion(QStringLiteral("01.01.00"), {{QStringLiteral("DBCOM/CMD01.txt"), common}});
    ASSERT_TRUE(installation->run(arguments));
    EXPECT_EQ(readFile(resultFile).left(1), "1") << qPrintable(log());
    // A single generale among the reminders shows that the INSERT of the general folder was not
    // run a second time.
    for (const char *code : {"001", "002"})
        expectWhole(code);
}

// A run killed after a firm's archive folder was committed and while its common files run:
// the next run finishes that firm's version and brings every firm to the end, each whole.
TEST_F(UpdateRun, ARunKilledBeforeTheCommonFilesIsFinishedByTheNext)
{
    // The count comes first and CMD02 after it, so a kill during the count leaves the reminder
    // unwritten, for the next run to add.
    addVersionWithCommonFiles(
        {// A second or more of work, for the kill to fall in it.
         {QStringLiteral("DBCOM/CMD01.txt"),
          "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000) SELECT COUNT(*) FROM c;"},
         {QStringLiteral("DBCOM/CMD02.txt"), "INSERT INTO {Promemoria} (Testo) SELECT 'comune ' || Versione FROM {regarchVersione};"}});
    // The column Nota comes with the newer dictionary, so the query throws until the alignment has
    // added it. This is a separate connection, so true means the archive's commands have been
    // committed.
    const auto archiveDone = [&] {
        try {
            return scalar(regarchFile("001"), QStringLiteral("SELECT COUNT(*) AS v FROM regarchlckSesso WHERE Nota = 'aggiornata'")) != QLatin1String("0");
        } catch (const KvError &) {
            return false;   // the column is not there yet
        }
    };
    const QStringList arguments{QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile};
    {
        const std::unique_ptr<QProcess> run = installation->start(arguments);
        ASSERT_TRUE(waitFor(archiveDone, 120000));
        run->kill();
        ASSERT_TRUE(run->waitForFinished(30000));
    }
    // Fails if the kill came too late: the next run would then have nothing to finish and the test
    // would prove nothing.
    EXPECT_NE(versions("001"), QStringLiteral("01.01.00/01.01.00")) << "the kill came before the version was whole";

    ASSERT_TRUE(installation->run(arguments));
    EXPECT_EQ(readFile(resultFile).left(1), "1") << qPrintable(log());
    for (const char *code : {"001", "002"})
        expectWhole(code);
}

// Runs over twelve firms killed at random moments, each taking up where the one before
// was killed, and then a run to the end: every firm has every version whole, once.
TEST_F(UpdateRun, RunsKilledAtAnyMomentAndARunToTheEndLeaveEveryFirmWhole)
{
    FrmLogon logon;
    QStringList codes{QStringLiteral("001"), QStringLiteral("002")};
    for (int n = 3; n <= 12; ++n)
        codes << logon.CreaStudioDaConsole(QStringLiteral("Studio %1").arg(n), QStringLiteral("chiave"));
    ASSERT_EQ(codes.last(), QStringLiteral("012"));
    addTwoVersions();
    const QStringList arguments{QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile};
    // A fixed seed gives the same twelve delays each time the test runs; where each kill falls
    // still depends on the machine's speed.
    QRandomGenerator random(20250314);
    for (int kill = 0; kill < 12; ++kill) {
        const std::unique_ptr<QProcess> run = installation->start(arguments);
        ASSERT_TRUE(run->waitForStarted());
        // From 20 to 699 milliseconds, as the upper bound is excluded, counted from when the
        // process has started.
        QThread::msleep(random.bounded(20, 700));
        run->kill();
        ASSERT_TRUE(run->waitForFinished(30000));
    }
    ASSERT_TRUE(installation->run(arguments));
    EXPECT_EQ(readFile(resultFile).left(1), "1") << qPrintable(log());
    // However many runs were cut short, the reminder must end in a single 2; a repeated 01.02.00
    // would give comune 01.01.00 2 2. The temporary made by toLatin1 lives until the call returns,
    // so the pointer is valid throughout it.
    for (const QString &code : std::as_const(codes))
        expectWhole(code.toLatin1().constData(), QStringLiteral("01.02.00"), QStringLiteral("comune 01.01.00 2|generale"));
}

// A log that cannot be written is told of, even without windows, and the run goes on.
// Without windows a log that cannot be written opens no box either: the result file says it.
TEST_F(UpdateRun, ALogThatCannotBeWrittenIsToldOf)
{
    const QString missing = installation->master() + QStringLiteral("manca/log.txt");
    Avvio avvio(installation->bin());
    avvio.Main({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + missing});
    EXPECT_TRUE(desk->shown().isEmpty());
    const QString result = Windows1252::decode(readFile(resultFile));
    // The outcome stays 1, because the update itself went well; the message follows on the second
    // line and ends with the error number in brackets.
    EXPECT_TRUE(result.startsWith(QStringLiteral("1\r\nIl log ") + missing + QStringLiteral(" non si può scrivere: "))) << qPrintable(result);
    EXPECT_TRUE(result.endsWith(QStringLiteral(" (76)\r\n"))) << qPrintable(result);
}

// Without windows every run ends by itself, whatever its inputs: what would have been
// shown is in the log and after the outcome in the result file, and the firms stay as they were.
TEST_F(UpdateRun, WithoutWindowsEveryInputEndsTheRunWithItsResultAndLogLine)
{
    // Kept to restore the list of firms, since two of the cases overwrite it in the folder that
    // all cases share.
    const QByteArray studio = readFile(folder.studioIni());
    // prepare and logged are functions because the installation is built again for each case, and
    // paths taken while the table is filled would belong to the one before. result is only the
    // beginning of the file, so a text that goes on with a path can be cut short.
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        bool optionTwice;
        const char *result;   // the outcome and the first message
        std::function<QString()> logged;   // empty: no log
    } cases[] = {
        {"edition file missing", [&] { QFile::remove(installation->bin() + QStringLiteral("AggiornamentiA.ini")); }, false,
         "0\r\nFile di configurazione mancante.\r\n", [] { return QStringLiteral("MSGBOX: File di configurazione mancante."); }},
        {"main program missing", [&] { QFile::remove(installation->bin() + QStringLiteral("Kestrova")); }, false,
         "0\r\nErrore nel recupero delle informazioni sui percorsi di Kestrova.kfs: Il file Kestrova.exe non è stato trovato",
         [] { return QStringLiteral("MSGBOX: Errore nel recupero delle informazioni sui percorsi di Kestrova.kfs:\r\n"); }},
        {"an option twice", [] {}, true,
         "0\r\nErrore: Chiave già associata ad un elemento dell'insieme: LOG (457)\r\n",
         [] { return QStringLiteral("MSGBOX: Errore: Chiave già associata ad un elemento dell'insieme: LOG (457)"); }},
        {"studio.ini empty", [&] { writeFile(folder.studioIni(), QByteArray()); }, false,
         "0\r\nNessuno studio da aggiornare è stato trovato in ",
         [&] { return QStringLiteral("MSGBOX: Nessuno studio da aggiornare è stato trovato in ") + folder.path(); }},
        {"studio.ini binary", [&] { writeFile(folder.studioIni(), QByteArray("\x00\x01\xff\xfe\x89PNG\r\n\x1a\n\x00", 13)); }, false,
         "0\r\nNessuno studio da aggiornare è stato trovato in ", [] { return QStringLiteral("MSGBOX: Nessuno studio da aggiornare"); }},
        {"database folder missing",
         [&] { writeFile(installation->bin() + QStringLiteral("Kestrova.ini"), "[Path]\r\nPathDatabase=" + folder.path().toUtf8() + "/manca/\r\n"); },
         false, "0\r\nLa cartella dei database ('",
         [&] { return QStringLiteral("MSGBOX: La cartella dei database ('") + folder.path() + QStringLiteral("/manca/') indicata da PathDatabase"); }},
        {"a folder that is no version",
         [&] { installation->addVersion(QStringLiteral("99.x.y"), {{QStringLiteral("DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '99.x.y';"}}); },
         false, "1\r\n",
         [&] { return QStringLiteral("La cartella ") + installation->updateRoot() + QStringLiteral("99.x.y non ha il nome di una versione (nn.nn.nn): ignorata."); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        installation.reset();   // its registry goes before the next one's comes
        installation = std::make_unique<UpdateInstallation>(folder.path());
        installation->addVersion(QStringLiteral("01.00.01"), {}, dictionaryFile());
        writeFile(folder.studioIni(), studio);
        logFile = installation->master() + QStringLiteral("LOG/aggiornamento di prova.txt");
        resultFile = installation->master() + QStringLiteral("LOG/updatevarkv.res");
        QDir().mkpath(installation->master() + QStringLiteral("LOG"));   // the caller's folder, there before the run
        // Changes the installation only after everything has been put back in order, so no case
        // inherits what the one before did.
        c.prepare();

        QStringList arguments{QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile};
        // The second option differs only in case and has the same path, which still counts as a
        // duplicate key.
        if (c.optionTwice)
            arguments << QStringLiteral("/LOG:") + logFile;
        const std::unique_ptr<QProcess> process = installation->start(arguments);
        ASSERT_TRUE(process->waitForFinished(120000)) << "the run waits for an answer";
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        // The exit code is 0 for refused runs as well; a caller learns the outcome from the result
        // file.
        EXPECT_EQ(process->exitCode(), 0);
        const QString result = Windows1252::decode(readFile(resultFile));
        EXPECT_TRUE(result.startsWith(QString::fromUtf8(c.result))) << qPrintable(result);
        if (c.logged)
            EXPECT_TRUE(log().contains(c.logged())) << qPrintable(log());
        else
            EXPECT_FALSE(QFileInfo::exists(logFile));
        // Holds for the last case as well: its folder 99.x.y is ignored, so its command does not
        // set the version although the run ends with 1.
        EXPECT_EQ(versions("001"), QStringLiteral("01.00.01/01.00.01"));
        EXPECT_EQ(versions("002"), QStringLiteral("01.00.01/01.00.01"));
    }
}

// What the operator is told when the run cannot go on, and what it leaves behind.
TEST_F(UpdateRun, RefusalsAndFailuresInTheirWords)
{
    TestDesktop desktop;
    // Registers a text editor of the test's own, so that a log opened by the updater shows up in
    // desktop.calls().
    writeFile(desktop.path() + QStringLiteral("/data/applications/editor.desktop"),
              "[Desktop Entry]\nExec=" + desktop.path().toUtf8() + "/bin/apri %f\n");
    writeFile(desktop.path() + QStringLiteral("/config/mimeapps.list"), "[Default Applications]\ntext/plain=editor.desktop\n");
    const QString title = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // The texts name the installation of each case.
    auto root = [&] { return installation->updateRoot().chopped(1); };
    const QByteArray studio = readFile(folder.studioIni());
    // NoResult is for runs that end without writing an outcome; Zero and One are the first
    // character of the result file.
    enum Result { NoResult, Zero, One };
    // message and title belong to the one box expected in each case. message is a function because
    // of the paths it may contain, known only once the case has its own installation.
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        std::function<QString()> message;
        QString title;
        Result result;
        QString logged;   // also in the log, which is opened; empty: no log
    } cases[] = {
        {"edition file missing", [&] { QFile::remove(installation->bin() + QStringLiteral("AggiornamentiA.ini")); },
         [] { return QStringLiteral("File di configurazione mancante."); }, title, NoResult, QString()},
        {"main program missing", [&] { QFile::remove(installation->bin() + QStringLiteral("Kestrova")); },
         [&] {
             return QStringLiteral("Errore nel recupero delle informazioni sui percorsi di Kestrova.kfs:\r\nIl file Kestrova.exe non è stato "
                                   "trovato nel percorso '")
                    + installation->master() + QStringLiteral("Bin'. (-1)");
         },
         title, NoResult, QString()},
        {"update root missing", [&] { QDir(root()).removeRecursively(); },
         [&] { return QStringLiteral("Il percorso contenente i dati per l'aggiornamento ('") + root() + QStringLiteral("') non è stato trovato."); },
         title, Zero,
         QStringLiteral("MSGBOX: Il percorso contenente i dati per l'aggiornamento")},
        {"catalogue failing", [&] { QDir(root() + QStringLiteral("/01.00.01")).removeRecursively(); },
         [] { return QStringLiteral("Errore durante il recupero dei dati necessari all'aggiornamento."); }, title, Zero,
         QStringLiteral("Nessuna versione è stata trovata all'interno del percorso con i dati per l'aggiornamento '")},
        {"firm list failing", [&] { writeFile(folder.studioIni(), studio + "[001]\r\nNome=Ancora\r\n"); },
         [] { return QStringLiteral("Errore durante il recupero della lista dei database da aggiornare."); }, title, Zero, QStringLiteral("K001 (457)")},
        {"cancelled", [] {}, [] { return QStringLiteral("Operazione annullata dall'utente!"); }, QString(), NoResult, QString()},
        {"up to date, log viewed", [] {},
         [] { return QStringLiteral("Aggiornamento eseguito con successo!\r\nSi desidera visualizzare comunque il log?"); },
         QString(), One, QStringLiteral("L'aggiornamento dei database è stato eseguito con successo!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        installation.reset();   // its registry goes before the next one's comes
        installation = std::make_unique<UpdateInstallation>(folder.path());
        installation->addVersion(QStringLiteral("01.00.01"), {}, dictionaryFile());
        logFile = installation->master() + QStringLiteral("LOG/aggiornamento di prova.txt");
        resultFile = installation->master() + QStringLiteral("LOG/updatevarkv.res");
        writeFile(folder.studioIni(), studio);
        c.prepare();
        desk = ScriptedInteraction::install();
        const bool cancel = QString::fromLatin1(c.name) == QLatin1String("cancelled");
        // Has to exist before Main, which shows the window and needs a button pressed to go on. It
        // clicks cmdAnnulla in the cancelled case and cmdAggiorna in the others, and counts how
        // often the window appeared.
        WhenShown<FrmMain> choice([&](FrmMain &window) { (cancel ? window.cmdAnnulla : window.cmdAggiorna)->click(); });
        // Only the successful run asks whether to view the log, so only there is an answer
        // prepared; Yes makes it open the file.
        if (c.result == One)
            desk->answer(Interaction::Yes);
        desktop.clearCalls();

        Avvio avvio(installation->bin());
        avvio.Main({QStringLiteral("/result:") + resultFile, QStringLiteral("/log:") + logFile});

        // Fatal, because the lines below take the first message and the list must not be empty.
        ASSERT_FALSE(desk->shown().isEmpty());
        EXPECT_EQ(desk->shown().first().text, c.message()) << qPrintable(desk->shown().first().text);
        EXPECT_EQ(desk->shown().first().title, c.title);
        EXPECT_EQ(desk->shown().first().flags & 0xF0, c.result == One ? Interaction::Question : Interaction::Exclamation);
        EXPECT_EQ(desk->shown().size(), 1);
        // The || binds tighter than the ?:, so the window is expected once for a successful or
        // cancelled run and not at all for the others, which stop before it.
        EXPECT_EQ(choice.shown, c.result == One || cancel ? 1 : 0);
        const QByteArray result = readFile(resultFile).left(1);
        EXPECT_EQ(result, c.result == NoResult ? QByteArray() : c.result == Zero ? QByteArray("0") : QByteArray("1"));
        // The cancelled run is the one case that has an empty logged and still leaves a log; the
        // contains check on empty text then passes by itself.
        if (c.logged.isEmpty() && !cancel) {
            EXPECT_FALSE(QFileInfo::exists(logFile));
        } else {
            EXPECT_TRUE(log().contains(QStringLiteral("MSGBOX: ") + c.message()));
            EXPECT_TRUE(log().contains(c.logged)) << qPrintable(log());
        }
        if (!c.logged.isEmpty()) {   // the log opened, its path one argument
            EXPECT_EQ(desktop.calls(), logFile.toUtf8() + "|\n");
        }
    }
}

// A run keeps no alignment log of its own, and its start removes those of killed runs of
// this workstation, never those of a running one; the run logs of the LOG folder are
// bounded, the newest kept.
TEST_F(UpdateRun, AlignmentLogsAreNotLeftBehindAndRunLogsAreBounded)
{
    addTwoVersions();
    // Gives a pid that belonged to a real process and is now free: waitpid collects the child,
    // which would otherwise stay in the process table. _exit leaves without running the exit
    // handlers inherited from the test program.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    // The prefix of this very process; putting another pid before the @ turns it into the name
    // that another run would have used.
    const QString own = ProcessFiles::prefix(DatabaseCreator::AlignmentLogKind);
    // Names of other runs, by their pid alone.
    const QString pid = ProcessFiles::runId() + QLatin1Char('@');
    const QDir temp = QDir::temp();
    const QString dead = temp.filePath(QString(own).replace(pid, QString::number(gone) + QLatin1Char('@')) + QStringLiteral("001_Kestrova.log"));
    // The first process of the machine is always running.
    const QString live = temp.filePath(QString(own).replace(pid, QStringLiteral("1@")) + QStringLiteral("001_Kestrova.log"));
    // As earlier versions named them.
    const QString earlier = temp.filePath(QStringLiteral("001_Kestrova_allineamento_%1.log").arg(gone));
    // As earlier versions named them, of a pid that a later process took again (this one),
    // and of a process that still runs.
    const QString reused = temp.filePath(QStringLiteral("002_Kestrova_allineamento_%1.log").arg(QCoreApplication::applicationPid()));
    const QString earlierLive = temp.filePath(QStringLiteral("003_Kestrova_allineamento_1.log"));
    writeFile(dead, "vecchio");
    writeFile(earlier, "vecchio");
    writeFile(reused, "vecchio");
    writeFile(earlierLive, "in corso");
    writeFile(live, "in corso");
    {
        // The pid in this name is running, so only the time can tell: a file a day old was written
        // before this process began and cannot be its own.
        QFile file(reused);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)
                    && file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    const QString logs = installation->master() + QStringLiteral("LOG/");
    // Five more than the limit, and the run adds its own log, so six have to go. Numbers padded to
    // six digits make the order by name the same as the order by number.
    for (int n = 0; n < Avvio::LogConservati + 5; ++n)
        writeFile(logs + QStringLiteral("UpdateVarKV 20250101 %1.txt").arg(n, 6, 10, QLatin1Char('0')), "vecchio");
    writeFile(logs + QStringLiteral("altro.txt"), "resta");

    Avvio avvio(installation->bin());
    avvio.Main({QStringLiteral("/nogui"), QStringLiteral("/result:") + resultFile});
    EXPECT_EQ(readFile(resultFile).left(1), "1");
    EXPECT_EQ(versions("001"), QStringLiteral("01.02.00/01.02.00"));
    EXPECT_TRUE(temp.entryList({own + QLatin1Char('*')}, QDir::Files).isEmpty()) << qPrintable(temp.entryList({own + QLatin1Char('*')}).join(QLatin1Char(' ')));
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(earlier));
    EXPECT_FALSE(QFileInfo::exists(reused)) << "written before its pid's process started";
    // remove returns true only if the file was still there, so it both checks that and clears the
    // temporary folder.
    EXPECT_TRUE(QFile::remove(earlierLive)) << "a running program's log stays";
    EXPECT_TRUE(QFile::remove(live)) << "a running program's log stays";

    const QStringList kept = QDir(logs).entryList({QStringLiteral("UpdateVarKV *.txt")}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), Avvio::LogConservati);
    // Numbers 000000 to 000005 went, the first six, so the list starts at 000006.
    EXPECT_EQ(kept.first(), QStringLiteral("UpdateVarKV 20250101 000006.txt")) << "the oldest went";
    // The run's own log is expected to sort last, after the prepared names, so trimming from the
    // front does not reach it.
    EXPECT_EQ(QDir(logs).filePath(kept.last()), avvio.FileLog) << "this run's log is there";
    EXPECT_TRUE(QFileInfo::exists(logs + QStringLiteral("altro.txt")));
}

} // namespace
