#include "main/startup/FrmLogon.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"
#include "tests/main/startup/EnterAsTheProgram.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WhenShown.h"
#include "tests/tools/kvupgrade/UpgradeFixtures.h"
#include "tools/kvupgrade/GestioneFile.h"
#include "tools/kvupgrade/frmSetup.h"
#include "tools/kvupgrade/frmShell.h"

#include <QListWidget>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

using KVUpgrade::Dichiarazioni;

// What a program of the test was started with: its arguments, one a line.
const QByteArray RecordArguments = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.txt\"; done\n";

// The run window's button pressed: the upgrade runs, says how it went and ends.
void run(KVUpgrade::frmSetup &setup)
{
    EXPECT_THROW(setup.CmdEsegui_Click(), ScriptedInteraction::ProgramEnded);
}

QStringList items(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

class UpgradeRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The installation's files at the releases they are at now.
        copyFile(Release5, i.bin + QStringLiteral("nuovo.dll"));
        writeFile(i.bin + QStringLiteral("nuovo.dll.OLD0"), "di un aggiornamento precedente");
        copyFile(Release7, i.bin + QStringLiteral("vecchio.dll"));
        copyFile(Release7, i.bin + QStringLiteral("forzato.dll"));
        QDir().mkpath(i.base + QStringLiteral("reports/Reports"));
        // The release.
        i.write(QStringLiteral("QXKV.ASC"), "' i file del rilascio\r\n"
                                            "nuovo.dll;0;1\r\nvecchio.dll;0;1\r\nforzato.dll;100;1\r\nReports\\;5;1\r\n"
                                            "server.txt;16;0\r\nsistema.dll;1;2\r\ncomp.ocx;-10;2\r\nsetup.exe;50;2\r\nleggimi.txt;50;2\r\n");
        copyFile(Release7, i.upgrade + QStringLiteral("nuovo.dll"));
        copyFile(Release5, i.upgrade + QStringLiteral("vecchio.dll"));
        copyFile(Release5, i.upgrade + QStringLiteral("forzato.dll"));
        i.write(QStringLiteral("Reports/r1.xml"), "<r1/>");
        i.write(QStringLiteral("Reports/r2.xml"), "<r2/>");
        i.write(QStringLiteral("server.txt"), "server");
        i.write(QStringLiteral("sistema.dll"), "di Windows");
        i.write(QStringLiteral("setup"), RecordArguments, true);
        i.write(QStringLiteral("leggimi.txt"), "non un programma");
        i.write(QStringLiteral("QXLink.ASC"), "Kestrova sul desktop|Kestrova.exe|/studio:\"Studio Rossi\"|0|d|1\r\n"
                                              "Kestrova|Kestrova.exe||0|P|2\r\nManca|Manca.exe||0|D|1\r\n");
        i.write(QStringLiteral("QXEXE.ASC"), "registra.exe /log:<filelog> fine\r\n");
        i.write(QStringLiteral("registra"), RecordArguments, true);
        i.write(QStringLiteral("FoldersToCopy/dati/a.txt"), "a");
        i.write(QStringLiteral("FoldersToCopyServer/archivio/b.txt"), "b");
        i.updateProgram("1");
    }

    FakeInstallation i;
};

TEST_F(UpgradeRun, CopiesByTheListsAndUpdatesTheDatabases)
{
    ASSERT_TRUE(i.start());
    KVUpgrade::frmSetup setup;
    run(setup);
    EXPECT_EQ(i.ui->shown().last().text, QStringLiteral("Aggiornamento effettuato con successo."));
    const QString log = i.log();

    // The version rule and the copies of the files replaced: an earlier run's copy is kept,
    // and the run's counter goes on from the name it took.
    EXPECT_EQ(readFile(i.bin + QStringLiteral("nuovo.dll")), readFile(Release7));
    EXPECT_EQ(readFile(i.bin + QStringLiteral("nuovo.dll.OLD0")), QByteArray("di un aggiornamento precedente"));
    EXPECT_EQ(readFile(i.bin + QStringLiteral("nuovo.dll.OLD1")), readFile(Release5));
    EXPECT_EQ(readFile(i.bin + QStringLiteral("vecchio.dll")), readFile(Release7));
    EXPECT_TRUE(log.contains(QStringLiteral("File destinazione già esistente.\r\nVecchia versione = 01.11.00.0007\r\n"
                                            "Versione da aggiornare = 01.11.00.0005\r\n")
                             + i.upgrade + QStringLiteral("vecchio.dll non copiato in ") + i.bin + QStringLiteral("vecchio.dll\r\n")));
    EXPECT_EQ(readFile(i.bin + QStringLiteral("forzato.dll")), readFile(Release5));
    EXPECT_EQ(readFile(i.bin + QStringLiteral("forzato.dll.OLD1")), readFile(Release7));
    EXPECT_FALSE(QFile::exists(i.bin + QStringLiteral("forzato.dll.OLD0")));
    EXPECT_EQ(log.count(QStringLiteral("File destinazione già esistente, rinominato in .old1")), 2);
    EXPECT_EQ(readFile(i.base + QStringLiteral("reports/Reports/r2.xml")), QByteArray("<r2/>"));
    EXPECT_EQ(readFile(i.base + QStringLiteral("server.txt")), QByteArray("server"));
    EXPECT_TRUE(log.contains(QStringLiteral("Copia di ") + i.upgrade
                             + QStringLiteral("sistema.dll saltata: la cartella di destinazione non esiste su questo sistema.")));
    EXPECT_TRUE(log.contains(QStringLiteral("Copia di ") + i.upgrade + QStringLiteral("comp.ocx saltata.\r\nRegistrazione di ") + i.root
                             + QStringLiteral("/orvalda/common/comp.ocx effettuata.")));
    EXPECT_EQ(readFile(i.base + QStringLiteral("TEMP/setup.exe.txt")), QByteArray("MAINTSKIP\n"));
    EXPECT_TRUE(log.contains(QStringLiteral("Installazione di ") + i.base
                             + QStringLiteral("TEMP/leggimi.txt saltata: il file non è un programma di questo sistema.")));

    // The shortcuts.
    const QByteArray desktop = readFile(i.root + QStringLiteral("/casa/Desktop/Kestrova sul desktop.desktop"));
    EXPECT_TRUE(desktop.contains("Exec=\"" + i.bin.toUtf8() + "Kestrova\" \"/studio:Studio Rossi\"\n")) << desktop.constData();
    EXPECT_TRUE(desktop.contains("Path=" + i.bin.toUtf8() + "\n"));
    const QByteArray menu = readFile(i.root + QStringLiteral("/comune/applications/Il Software di Orvalda/Kestrova.kfs/Kestrova.desktop"));
    EXPECT_TRUE(menu.contains("Exec=\"" + i.bin.toUtf8() + "Kestrova\"\n")) << menu.constData();
    EXPECT_TRUE(log.contains(QStringLiteral("No link was created: file ") + i.bin + QStringLiteral("Manca.exe not found.")));

    // The folders, the programs and the database update.
    EXPECT_EQ(readFile(i.base + QStringLiteral("dati/a.txt")), QByteArray("a"));
    EXPECT_EQ(readFile(i.base + QStringLiteral("database/archivio/b.txt")), QByteArray("b"));
    EXPECT_EQ(readFile(i.upgrade + QStringLiteral("registra.txt")), QByteArray("/log:Aggiornamento 20261231 1530.LOG\nfine\n"));
    EXPECT_EQ(readFile(i.upgrade + QStringLiteral("update-argomenti.txt")),
              (QStringLiteral("/log:") + i.logFile() + QStringLiteral("\n/result:") + i.base + QStringLiteral("log/updatevarkv.res\n/nogui\n")).toUtf8());
    EXPECT_FALSE(QFile::exists(i.base + QStringLiteral("log/updatevarkv.res")));
    EXPECT_TRUE(log.contains(QStringLiteral("---> Update database using UpdateVarKV <---\r\n\r\nAggiornamento del database eseguito con successo!")));
    EXPECT_TRUE(log.contains(QStringLiteral("Release da aggiornare: 01.11.00.0005\r\n")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("------ Aggiornamento terminato ------\r\n")));

    const QStringList progress = items(setup.lista());
    for (const QString &step : {QStringLiteral("Aggiornamento dei file..."), QStringLiteral("Aggiornamento dei LINK"),
                                QStringLiteral("Copia cartelle: attendere qualche minuto ... "), QStringLiteral("Copia della cartella: dati"),
                                QStringLiteral("Copia della cartella: archivio"), QStringLiteral("Aggiornamento dei database...")})
        EXPECT_TRUE(progress.contains(step)) << qPrintable(step);
    EXPECT_TRUE(progress.contains(QStringLiteral("Copia del file ") + i.bin + QStringLiteral("nuovo.dll in corso...")));
}

// A failed step: the message, and the log opened in the desktop's editor as one argument.
// What is refused or fails leaves the installed file as it was, and the log names the line,
// or the program and its code.
TEST(UpgradeRunFailure, ShowsTheLog)
{
    struct Case
    {
        const char *name;
        QByteArray list;
        QByteArray result;
        QString logged;
        QByteArray programs = QByteArray();
    } cases[] = {
        {"source missing", "manca.dll;0;1\r\n", "1", QStringLiteral("manca.dll non trovato nella cartella dell'aggiornamento: copia saltata.")},
        {"source of an installed file missing", "dati.txt;0;1\r\n", "1",
         QStringLiteral("dati.txt non trovato nella cartella dell'aggiornamento: copia saltata, il file installato resta com'era.")},
        {"name out of the upgrade folder", "../../evaso.txt;0;1\r\n", "1",
         QStringLiteral("QXKV.ASC rifiutata: il file esce dalla cartella dell'aggiornamento: ../../evaso.txt;0;1")},
        {"absolute name", "/tmp/evaso.txt;0;1\r\n", "1",
         QStringLiteral("QXKV.ASC rifiutata: il nome è un percorso assoluto: /tmp/evaso.txt;0;1")},
        {"destination out of the installation", "fuori/x.txt;0;1\r\n", "1",
         QStringLiteral("QXKV.ASC rifiutata: il file di destinazione esce dalla cartella dell'installazione: fuori/x.txt;0;1")},
        {"destination folder missing", "Assente\\;5;1\r\n", "1", QStringLiteral("Copia non eseguita.")},
        {"database update failed", "", "0", QStringLiteral("Aggiornamento del database eseguito con errore!")},
        {"program missing", "", "1", QStringLiteral("Il programma assente.exe non si è avviato"), "assente.exe /x\r\n"},
        {"program failing", "", "1", QStringLiteral("Il programma fallisce.exe è terminato con errore (codice 3)."), "fallisce.exe\r\n"},
    };
    for (const Case &c : cases) {
        FakeInstallation i;
        i.desk.associate(QStringLiteral("editor"));
        writeFile(i.desk.path() + QStringLiteral("/config/mimeapps.list"),
                  "[Default Applications]\ntext/plain=viewer.desktop\ntext/x-log=viewer.desktop\n");
        i.write(QStringLiteral("QXKV.ASC"), c.list);
        i.write(QStringLiteral("Assente/x.txt"), "x");
        writeFile(i.bin + QStringLiteral("dati.txt"), "installato");
        writeFile(i.root + QStringLiteral("/evaso.txt"), "fuori");
        // A folder of the installation that is a link to elsewhere.
        QDir().mkpath(i.root + QStringLiteral("/altrove"));
        QFile::link(i.root + QStringLiteral("/altrove"), i.bin + QStringLiteral("fuori"));
        i.write(QStringLiteral("fuori/x.txt"), "x");
        if (!c.programs.isEmpty())
            i.write(QStringLiteral("QXEXE.ASC"), c.programs);
        i.write(QStringLiteral("fallisce"), "#!/bin/sh\nexit 3\n", true);
        i.updateProgram(c.result);
        ASSERT_TRUE(i.start()) << c.name;
        KVUpgrade::frmSetup setup;
        run(setup);
        EXPECT_EQ(i.ui->shown().last().text,
                  QStringLiteral("Errore durante l'aggiornamento.\r\nVerrà visualizzato il file dettagliato delle operazioni eseguite."))
            << c.name;
        EXPECT_TRUE(i.log().contains(c.logged)) << c.name;
        EXPECT_EQ(i.desk.calls(), (i.logFile() + QStringLiteral("|\n")).toUtf8()) << c.name;
        EXPECT_EQ(readFile(i.bin + QStringLiteral("dati.txt")), QByteArray("installato")) << c.name;
        EXPECT_FALSE(QFile::exists(i.base + QStringLiteral("evaso.txt"))) << c.name;
        EXPECT_FALSE(QFile::exists(i.root + QStringLiteral("/altrove/x.txt"))) << c.name;
        if (!c.list.isEmpty()) {
            // The later steps of a failed copy: no shortcuts, no database update.
            EXPECT_FALSE(i.log().contains(QStringLiteral("---> Create Link To Program Menu <---"))) << c.name;
            EXPECT_FALSE(QFile::exists(i.upgrade + QStringLiteral("update-argomenti.txt"))) << c.name;
        }
    }
}

// The real update program of the release, in the upgrade folder with its versions,
// brings the installation's firm to the release's version, and its answer is read.
TEST(UpgradeWithTheUpdateProgram, BringsTheFirmsToTheReleaseAndReadsItsResult)
{
    DatabaseFolder firms;
    {
        auto desk = ScriptedInteraction::install();
        FrmLogon logon;
        ASSERT_EQ(logon.CreaStudioDaConsole(QStringLiteral("Studio Uno"), QStringLiteral("chiave")), QStringLiteral("001"));
    }
    FakeInstallation i;
    QString ini = Windows1252::decode(readFile(i.bin + QStringLiteral("Kestrova.ini")));
    ini.replace(QStringLiteral("PathDatabase=") + i.base + QStringLiteral("database/"), QStringLiteral("PathDatabase=") + firms.path());
    writeFile(i.bin + QStringLiteral("Kestrova.ini"), Windows1252::encode(ini));
    copyBuiltProgram(QStringLiteral(KV_BIN_DIR "/UpdateVarKV"), i.upgrade + QStringLiteral("UpdateVarKV"));
    i.write(QStringLiteral("AggiornamentiA.ini"), "[Info]\r\nArt=501\r\n");
    copyFile(dictionaryFile(), i.upgrade + QStringLiteral("UpdatevarKV/501/01.00.00/dictionary.mdb"));
    copyFile(dictionaryFile(), i.upgrade + QStringLiteral("UpdatevarKV/501/01.01.00/dictionary.mdb"));
    i.write(QStringLiteral("UpdatevarKV/501/01.01.00/DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '01.01.00';");
    i.write(QStringLiteral("UpdatevarKV/501/01.01.00/DBRegarch/STR01.txt"), "UPDATE regarchVersione SET Versione = '01.01.00';");
    i.write(QStringLiteral("QXKV.ASC"), "");

    ASSERT_TRUE(i.start());
    KVUpgrade::frmSetup setup;
    run(setup);
    EXPECT_EQ(i.ui->shown().last().text, QStringLiteral("Aggiornamento effettuato con successo.")) << qPrintable(i.log());
    AdoConnection general;
    general.Open(ConnectionText::forFile(firms.file(QStringLiteral("001/001.mdb"))));
    EXPECT_EQ(general.Execute(QStringLiteral("SELECT Versione FROM Versione"))->value(QStringLiteral("Versione")).toString(),
              QStringLiteral("01.01.00"));
    const QString log = i.log();
    EXPECT_TRUE(log.contains(QStringLiteral("Aggiornamento database: Studio Uno\r\n"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("---> Update database using UpdateVarKV <---\r\n\r\nAggiornamento del database eseguito con successo!")));
}

// An installation whose release replaces one file, the update program answering success.
void oneFileRelease(FakeInstallation &i)
{
    copyFile(Release5, i.bin + QStringLiteral("nuovo.dll"));
    copyFile(Release7, i.upgrade + QStringLiteral("nuovo.dll"));
    i.write(QStringLiteral("QXKV.ASC"), "nuovo.dll;0;1\r\n");
    i.updateProgram("1");
}

// The folder's session while the files are replaced: an upgrade begun while a workstation
// is in replaces nothing and names it.
TEST(UpgradeSession, AnUpgradeBegunWhileAWorkstationIsInReplacesNothing)
{
    WorkstationProcess::runIfAsked(enterAsTheProgram);
    FakeInstallation i;
    oneFileRelease(i);
    WorkstationProcess other(i.base + QStringLiteral("database"), QStringLiteral("Bianchi"));
    ASSERT_TRUE(other.waitForLine(QStringLiteral("joined")));
    ASSERT_TRUE(i.start());
    KVUpgrade::frmSetup setup;
    run(setup);
    const QString refusal = QStringLiteral("L'aggiornamento non può essere eseguito mentre altre postazioni sono collegate: ")
                            + QSysInfo::machineHostName()
                            + QStringLiteral(" - Bianchi.\r\nChiudere Kestrova.kfs su quelle postazioni e avviare di nuovo l'aggiornamento.");
    ASSERT_GE(i.ui->shown().size(), 2);
    EXPECT_EQ(i.ui->shown().at(i.ui->shown().size() - 2).text, refusal);
    EXPECT_TRUE(i.ui->shown().last().text.startsWith(QStringLiteral("Errore durante l'aggiornamento.")));
    EXPECT_TRUE(i.log().contains(refusal));
    EXPECT_EQ(readFile(i.bin + QStringLiteral("nuovo.dll")), readFile(Release5));
    EXPECT_FALSE(QFile::exists(i.bin + QStringLiteral("nuovo.dll.OLD0")));
    EXPECT_FALSE(QFile::exists(i.upgrade + QStringLiteral("update-argomenti.txt")));
}

// A workstation that starts while the files are replaced waits with the upgrade's name,
// and enters once the copy has ended.
TEST(UpgradeSession, AWorkstationStartingDuringTheCopyWaitsForIt)
{
    WorkstationProcess::runIfAsked(enterAsTheProgram);
    FakeInstallation i;
    oneFileRelease(i);
    ASSERT_TRUE(i.start());
    KVUpgrade::frmSetup setup;
    std::unique_ptr<WorkstationProcess> starting;
    bool inDuringTheCopy = true;
    const auto show = Dichiarazioni::instance().AggiungiProgress;
    Dichiarazioni::instance().AggiungiProgress = [&](const QString &line) {
        show(line);
        if (!starting && line.startsWith(QStringLiteral("Copia del file "))) {
            starting = std::make_unique<WorkstationProcess>(i.base + QStringLiteral("database"), QStringLiteral("Neri"));
            starting->waitForLine(QStringLiteral("told: "), 30000);
            inDuringTheCopy = !starting->line(QStringLiteral("joined")).isEmpty();
        }
    };
    run(setup);
    ASSERT_TRUE(starting);
    EXPECT_FALSE(inDuringTheCopy);
    EXPECT_EQ(starting->line(QStringLiteral("told: ")),
              QStringLiteral("told: È in corso l'aggiornamento di Kestrova.kfs sulla postazione ") + QSysInfo::machineHostName()
                  + QStringLiteral(": Kestrova potrà accedere agli archivi quando sarà terminato. Attendere, oppure premere "
                                   "Annulla per chiudere il programma."));
    EXPECT_TRUE(starting->waitForLine(QStringLiteral("joined")));
    EXPECT_EQ(i.ui->shown().last().text, QStringLiteral("Aggiornamento effettuato con successo.")) << qPrintable(i.log());
    EXPECT_EQ(readFile(i.bin + QStringLiteral("nuovo.dll")), readFile(Release7));
}

// Lines of the other part of the installation are skipped, and a server-only workstation
// leaves the databases to its clients.
TEST(UpgradeRunKinds, SkipsWhatIsNotInstalled)
{
    struct Case
    {
        bool client, server;
        QString skipped, copied;
    } cases[] = {
        {true, false, QStringLiteral("server.txt saltata perchè il server non è installato."), QStringLiteral("Bin/cliente.txt")},
        {false, true, QStringLiteral("cliente.txt saltata perchè il client non è installato."), QStringLiteral("Bin/server.txt")},
    };
    for (const Case &c : cases) {
        FakeInstallation i(c.client, c.server);
        i.write(QStringLiteral("QXKV.ASC"), "cliente.txt;0;1\r\nserver.txt;0;0\r\n");
        i.write(QStringLiteral("cliente.txt"), "c");
        i.write(QStringLiteral("server.txt"), "s");
        i.updateProgram("1");
        ASSERT_TRUE(i.start());
        KVUpgrade::frmSetup setup;
        run(setup);
        EXPECT_TRUE(i.log().contains(QStringLiteral("Copia di ") + i.upgrade + c.skipped)) << qPrintable(c.skipped);
        EXPECT_TRUE(QFile::exists(i.base + c.copied));
        EXPECT_EQ(QFile::exists(i.upgrade + QStringLiteral("update-argomenti.txt")), c.client);
    }
}

TEST(UpgradeLists, ValuesAsDelimitedInput)
{
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("QXEXE.ASC")), "uno , due\r\n\"tre, e quattro\" ,cinque\r\n\r\nsei\"sette\"\r\nfine,\r\n");
    EXPECT_EQ(KVUpgrade::GestioneFile::LeggiValori(folder.file(QStringLiteral("qxexe.asc"))),
              (QStringList{"uno", "due", "tre, e quattro", "cinque", "", "sei\"sette\"", "fine"}));
    EXPECT_EQ(KVUpgrade::GestioneFile::LeggiValori(folder.file(QStringLiteral("manca.asc"))), std::nullopt);
}

TEST(UpgradeSystem, VersionCodesAndTheirNames)
{
    struct Case
    {
        quint32 major, minor, platform;
        const char *servicePack;
        int code;
        const char *name;
        bool family98, family98Without95, familyNT, familyNTWithout351;
    } cases[] = {
        {6, 1, 2, "", 1, "Windows Vista ", false, false, true, true},
        {5, 1, 2, "Service Pack 2", 3, "Windows XP SP 2", false, false, true, true},
        {4, 0, 1, "", 8, "Windows 95 ", true, false, false, false},
        {4, 0, 2, "", 5, "Windows NT 4 ", false, false, true, true},
        {3, 51, 2, "", 9, "Windows NT 3.51 ", false, false, true, false},
        {5, 3, 2, "", 0, "S.O. non definito ", false, false, false, false},
        {0, 0, 0, "", 0, "S.O. non definito ", false, false, false, false},
    };
    for (const Case &c : cases) {
        KVUpgrade::SistemaOperativo system;
        system.Init(SystemVersion{148, c.major, c.minor, 0, c.platform, QString::fromLatin1(c.servicePack)});
        EXPECT_EQ(system.sistemaOperativo(), c.code) << c.name;
        EXPECT_EQ(system.ToString(), QString::fromLatin1(c.name));
        EXPECT_EQ(system.Famiglia98(false), c.family98) << c.name;
        EXPECT_EQ(system.Famiglia98(true), c.family98Without95) << c.name;
        EXPECT_EQ(system.FamigliaNT(false), c.familyNT) << c.name;
        EXPECT_EQ(system.FamigliaNT(true), c.familyNTWithout351) << c.name;
    }
}

// Who is asked for an administrator's account; this test runs as the machine's administrator.
TEST(UpgradeRunAs, AsksOnlyWhereRightsAreMissing)
{
    struct Case
    {
        quint32 major, minor, platform;
        qint32 enableLua;
        bool ask;
    } cases[] = {
        {0, 0, 0, 0, false}, {5, 1, 2, 0, false}, {6, 0, 2, 1, false}, {6, 0, 2, 0, true}, {4, 10, 1, 0, false},
    };
    for (const Case &c : cases) {
        FakeInstallation i;
        Registry().SaveRegWord(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"),
                               QStringLiteral("EnableLUA"), c.enableLua);
        const SystemVersion version{148, c.major, c.minor, 0, c.platform, QString()};
        KVUpgrade::SistemaOperativo::simula(&version);
        KVUpgrade::frmShell shell;
        EXPECT_EQ(shell.ShouldRunas(), c.ask) << c.major << "." << c.minor << " UAC " << c.enableLua;
        shell.setExecutable(QStringLiteral("\"C:/già tra virgolette.exe\""));
        shell.setExecutable(QStringLiteral("/tmp/con spazi"));
    }
}

// A setup that needs another account and did not run under it fails the copy.
TEST(UpgradeRunAs, SetupNotRunFailsTheStep)
{
    FakeInstallation i;
    ASSERT_TRUE(i.start());
    const SystemVersion vista{148, 6, 0, 0, 2, QString()};
    KVUpgrade::SistemaOperativo::simula(&vista);
    i.write(QStringLiteral("componenti"), RecordArguments, true);
    i.write(QStringLiteral("QXKV.ASC"), "componenti.exe;50;2\r\n");
    WhenShown<KVUpgrade::frmShell> answer([](KVUpgrade::frmShell &shell) {
        shell.OKButton_Click();
        if (shell.isVisible())
            shell.CancelButton_Click();
    });
    EXPECT_FALSE(KVUpgrade::GestioneFile::AggiornaFile());
    EXPECT_EQ(answer.shown, 1);
    EXPECT_TRUE(i.ui->messages().contains(QStringLiteral("Nome utente e/o password non validi")));
    const QString log = i.log();
    EXPECT_TRUE(log.contains(QStringLiteral("FrmShell.Form_Load() - chieste credenziali per esecuzione runas(): Vero")));
    EXPECT_TRUE(log.contains(QStringLiteral("FrmShell.OKButton_Click - Errore IsAdministratorByName(Administrator, ********): 50")));
    EXPECT_TRUE(log.contains(QStringLiteral("FrmShell.Form_Unload() - L'utente ha abbandonato l'operazione.")));
    EXPECT_TRUE(log.contains(QStringLiteral("Installazione dei componenti non eseguita: ") + i.base + QStringLiteral("TEMP/componenti.exe")));
    EXPECT_FALSE(QFile::exists(i.base + QStringLiteral("TEMP/componenti.exe.txt")));
}

} // namespace

namespace {

// Runs of the file copy killed at random moments: every installed file is there after
// each kill, whole, at its old release or at the new one. The run that completes a killed
// one, and a run after it, keep the old release's copy: each copy takes the next name.
TEST(UpgradeRunKilled, NeverLeavesAnInstalledFileMissing)
{
    TempFolder folder;
    constexpr int files = 20;
    const QByteArray old(1024 * 1024, 'o'), nuovo(1024 * 1024, 'n');
    const auto install = [&](const QString &root) {
        QByteArray list;
        for (int n = 0; n < files; ++n) {
            writeFile(root + QStringLiteral("/bin/f%1.dat").arg(n), old);
            writeFile(root + QStringLiteral("/upgrade/f%1.dat").arg(n), nuovo);
            list += QStringLiteral("f%1.dat;0;1\r\n").arg(n).toLatin1();
        }
        writeFile(root + QStringLiteral("/upgrade/QXKV.ASC"), list);
        QDir().mkpath(root + QStringLiteral("/log"));
    };
    const auto upgrade = [](const QString &root) {
        Dichiarazioni::reset(root + QStringLiteral("/upgrade"));
        Dichiarazioni &state = Dichiarazioni::instance();
        state.CartellaAggiornamento = root + QStringLiteral("/upgrade/");
        state.percorsi.BinClient = root + QStringLiteral("/bin/");
        state.percorsi.Log = root + QStringLiteral("/log/");
        state.config.IsClient = true;
        return KVUpgrade::GestioneFile::AggiornaFile();
    };
    install(folder.path());
    const int killed = killedRuns(
        30, 40, folder.path(), [&](const QString &root) { upgrade(root); },
        [&](int round) {
            const QString bin = folder.path() + QStringLiteral("/bin/");
            // A file's ".OLD" copies, in the order they were made (the run's counter is shared
            // by its files, so a file's first copy may have any number).
            const auto copies = [&](int n) {
                QByteArrayList found;
                for (int k = 0; k <= 100; ++k)
                    if (QFile::exists(bin + QStringLiteral("f%1.dat.OLD%2").arg(n).arg(k)))
                        found << readFile(bin + QStringLiteral("f%1.dat.OLD%2").arg(n).arg(k));
                return found;
            };
            QList<qsizetype> killedCopies;
            for (int n = 0; n < files; ++n) {
                const QByteArray now = readFile(bin + QStringLiteral("f%1.dat").arg(n));
                EXPECT_TRUE(now == old || now == nuovo) << "round " << round << ", file " << n << ": " << now.size() << " bytes";
                killedCopies << copies(n).size();
            }
            // The run that completes the killed one, and one more.
            for (int run = 0; run < 2; ++run) {
                EXPECT_TRUE(upgrade(folder.path())) << "round " << round;
                for (int n = 0; n < files; ++n) {
                    EXPECT_EQ(readFile(bin + QStringLiteral("f%1.dat").arg(n)), nuovo) << "round " << round << ", file " << n;
                    const QByteArrayList kept = copies(n);
                    ASSERT_EQ(kept.size(), killedCopies.at(n) + run + 1) << "round " << round << ", run " << run << ", file " << n;
                    EXPECT_EQ(kept.first(), old) << "round " << round << ", run " << run << ", file " << n;
                    if (run == 1) {
                        EXPECT_EQ(kept.last(), nuovo) << "round " << round << ", file " << n;
                    }
                }
            }
            QDir(bin).removeRecursively();
            install(folder.path());
        });
    EXPECT_GE(killed, 10);
}

} // namespace
