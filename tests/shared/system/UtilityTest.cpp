#include "platform/common/DatabaseManager.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/os/LockFileUsers.h"
#include "platform/os/Shell.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/LDBTools.h"
#include "shared/system/Utility.h"
#include "tests/shared/system/SystemFixtures.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/HelperProcesses.h"
#include "tests/support/OwnViewer.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestDesktop.h"

#include <QElapsedTimer>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

ErrorReporter &reporter()
{
    return ErrorReporter::instance();
}

TEST(Utility, EveryShellResultUpTo32IsAFailure)
{
    struct Case { int result; const char *text; } cases[] = {
        {2, "Il file indicato non è stato trovato."},
        {3, "Il percorso indicato non è stato trovato."},
        {32, "La libreria indicata non è stata trovata."},
        {0, "Memoria o risorse del sistema esaurite."},
        {1, nullptr}, {4, nullptr}, {7, nullptr}, {9, nullptr}, {17, nullptr}, {18, nullptr}, {22, nullptr}, {25, nullptr},
        {33, ""}, {42, ""},
    };
    for (const Case &c : cases) {
        const QString text = Utility::ShellErrorText(c.result);
        if (c.text)
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.result;
        else
            EXPECT_EQ(text, QStringLiteral("Impossibile eseguire l'operazione sul file (errore %1 della shell).").arg(c.result));
    }
    EXPECT_TRUE(Utility::ShellErrorText(31).startsWith(QStringLiteral("Nessun programma è associato")));
}

// PDF files open with a viewer whose name the test chooses.
class Documents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(pdf, "%PDF-1.4\n");
        writeFile(base + QStringLiteral("/doc/dati.kvx"), QByteArray("\x00\x01", 2));
        desk = ScriptedInteraction::install();
    }

    TestDesktop desktop;
    const QString base = desktop.path();
    const QString pdf = base + QStringLiteral("/doc/Guida rapida.pdf");
    std::shared_ptr<ScriptedInteraction> desk;
};

TEST_F(Documents, OpensDocumentsAndReportsWhatCannotBeOpened)
{
    desktop.associate(QStringLiteral("visore"));
    QString error = QStringLiteral("invariato");
    EXPECT_TRUE(Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), pdf, QString(), QString(), 5, error));
    EXPECT_EQ(error, QStringLiteral("invariato"));
    EXPECT_EQ(desktop.calls(), pdf.toUtf8() + "|\n");

    EXPECT_FALSE(Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), base + QStringLiteral("/doc/manca.pdf"), QString(), QString(), 5, error));
    EXPECT_EQ(error, QStringLiteral("Il file indicato non è stato trovato."));
    EXPECT_FALSE(Utility::ShellExecuteCustom(nullptr, QStringLiteral("OPEN"), base + QStringLiteral("/doc/dati.kvx"), QString(), QString(), 5, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Nessun programma è associato")));
    EXPECT_EQ(reporter().errorCount(), 0) << "the reasons are for the caller";

    QString document = pdf, program;
    ASSERT_TRUE(Utility::Main(document, program));
    EXPECT_EQ(program, base + QStringLiteral("/bin/visore"));
    document = base + QStringLiteral("/doc/dati.kvx");
    EXPECT_FALSE(Utility::Main(document, program));
    ASSERT_EQ(reporter().errorCount(), 1);
    EXPECT_EQ(reporter().item(1).description, QStringLiteral("Nessuna applicazione risulta associata al file: ") + document);
    EXPECT_EQ(reporter().item(1).source, QCoreApplication::applicationName() + QStringLiteral(".Utility.Main"));
}

TEST_F(Documents, LaunchesPdfFilesWithTheViewersSwitches)
{
    struct Case { const char *viewer; const char *switches; QByteArray arguments; } cases[] = {
        {"AcroRd32", "  /A page=2  ", "/A|page=2|" + pdf.toUtf8() + "|\n"},
        {"Acrobat", "", pdf.toUtf8() + "|\n"},
        {"evince", "/A page=2", pdf.toUtf8() + "|\n"},
    };
    for (const Case &c : cases) {
        desktop.clearCalls();
        desktop.associate(QString::fromLatin1(c.viewer));
        QString file = pdf, switches = QString::fromLatin1(c.switches);
        Utility::LaunchPDF(file, switches);
        EXPECT_EQ(desktop.calls(), c.arguments) << c.viewer;
    }
    EXPECT_TRUE(desk->shown().isEmpty());

    QString other = base + QStringLiteral("/doc/dati.kvx"), none;
    Utility::LaunchPDF(other, none);
    ASSERT_EQ(desk->shown().size(), 1);
    ASSERT_EQ(desk->shown().first().entries.size(), 1);
    EXPECT_EQ(desk->shown().first().entries.first().description, QStringLiteral("Nessuna applicazione risulta associata al file: ") + other);
    EXPECT_EQ(reporter().errorCount(), 0);
}

// A desktop without a viewer for PDF files, or whose viewer does not start, still lets the
// operator see a PDF the program made: in the program's own window, with nothing to answer.
TEST_F(Documents, APdfTheDesktopCannotShowOpensInTheProgramsOwnWindow)
{
    const QString lettera = base + QStringLiteral("/doc/Lettera.pdf");
    PdfText::write(lettera, {QStringLiteral("Gentile cliente")});
    const QString calls = base + QStringLiteral("/chiamate.txt");
    struct Case { const char *desktop; std::function<void()> prepare; } cases[] = {
        {"no viewer", [] {}},
        {"an opener that does not start", [&] {
             desktop.associate(QStringLiteral("visore"));
             Shell::setOpener(base + QStringLiteral("/bin/manca"));
         }},
    };
    for (const Case &c : cases) {
        c.prepare();
        QString error;
        EXPECT_TRUE(Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), base + QStringLiteral("/doc/lettera.PDF"), QString(), QString(), 5, error))
            << c.desktop << ": " << qPrintable(error);
        EXPECT_EQ(OwnViewer::take(), QStringList{lettera}) << c.desktop;
    }

    // The viewer the desktop names, when it cannot be started, and no viewer at all.
    desktop.associate(QStringLiteral("visore"));
    writeFile(base + QStringLiteral("/bin/visore"), "#!/nessun/interprete\n", true);
    QString file = lettera, switches;
    Utility::LaunchPDF(file, switches);
    EXPECT_EQ(OwnViewer::take(), QStringList{lettera}) << "a viewer that does not start";
    QFile::remove(base + QStringLiteral("/config/mimeapps.list"));
    Utility::LaunchPDF(file, switches);
    EXPECT_EQ(OwnViewer::take(), QStringList{lettera}) << "no viewer";
    EXPECT_FALSE(QFile::exists(calls)) << "no outside program was started";
    EXPECT_TRUE(desk->shown().isEmpty()) << qPrintable(desk->messages().join(QLatin1Char('\n')));

    // A file our window cannot read either is told, naming it.
    QString error;
    EXPECT_FALSE(Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), pdf, QString(), QString(), 5, error));
    EXPECT_EQ(error, QStringLiteral("Il file %1 non è un documento PDF leggibile.").arg(pdf));
    QString broken = pdf;
    Utility::LaunchPDF(broken, switches);
    ASSERT_EQ(desk->shown().size(), 1);
    ASSERT_EQ(desk->shown().first().entries.size(), 1);
    EXPECT_EQ(desk->shown().first().entries.first().description, error);
    EXPECT_TRUE(OwnViewer::take().isEmpty());
}

TEST_F(Documents, RunsAProgramAndWaitsForItsEnd)
{
    const QString out = base + QStringLiteral("/fatto.txt");
    writeFile(base + QStringLiteral("/bin/Converti.sh"), "#!/bin/sh\nsleep 0.2\necho \"$1\" > \"$2\"\n", true);
    EXPECT_TRUE(Utility::EseguiProcesso(QStringLiteral("\"%1/bin/converti.bat\" \"lettera 1.rtf\" \"%2\"").arg(base, out), 1));
    EXPECT_EQ(readFile(out), QByteArray("lettera 1.rtf\n")) << "the program had ended";
    EXPECT_TRUE(desk->helperWaits().isEmpty()) << "no window for a program that ends within a second";

    EXPECT_FALSE(Utility::EseguiProcesso(base + QStringLiteral("/bin/manca.exe"), 1));
    ASSERT_EQ(reporter().errorCount(), 1);
    EXPECT_EQ(reporter().item(1).number, 53);
    EXPECT_EQ(reporter().item(1).source, QCoreApplication::applicationName() + QStringLiteral(".Utility.EseguiProcesso"));
}

// A program that lasts shows its wait with "Annulla". Pressing it, or the workstation's
// limit, ends the program with what it started (the office suite under our converter
// too), and the wait is a failure that names the program.
TEST_F(Documents, AWaitForAProgramEndsItOnAnnullaOrPastTheLimit)
{
    struct Case { const char *name; bool converter; int limit; const char *message; } cases[] = {
        {"annullata", false, 0, "Esecuzione del programma attesa.sh annullata dall'operatore: il programma è stato chiuso."},
        {"convertitore annullato", true, 0, "Esecuzione del programma qxprintertopdf.exe annullata dall'operatore: il programma è stato chiuso."},
        {"oltre il limite", false, 2, "Il programma attesa.sh non è terminato entro il tempo limite (2 secondi) ed è stato chiuso."},
    };
    const QByteArray path = qgetenv("PATH");
    for (const Case &c : cases) {
        reporter().Clear();
        desk = ScriptedInteraction::install();
        DatabaseFolder workstation;
        if (c.limit > 0) {
            INIWrapper ini;
            ini.setFilename(workstation.settingsFile());
            ini.WriteValue(QStringLiteral("Options"), QStringLiteral("LimiteAttesaProgrammi"), QString::number(c.limit));
        } else {
            desk->pressAnnulla();
        }
        const QString pids = base + QStringLiteral("/pid.txt");
        QFile::remove(pids);
        QString command;
        if (c.converter) {
            // An office suite of the test's own, found first on the search path.
            writeWaitingHelper(base + QStringLiteral("/office/soffice"), pids);
            qputenv("PATH", QFile::encodeName(base) + "/office:" + path);
            writeFile(base + QStringLiteral("/lettera.rtf"), "{\\rtf1 lettera}");
            command = QStringLiteral("\"" KV_BIN_DIR "/qxprintertopdf.exe\" /type:rtf /list: /file:\"%1/lettera.rtf\" "
                                     "/output:\"%1/lettera.pdf\" /directory:\"%1/\" /parameter:6291603 /printer: /options:0").arg(base);
        } else {
            writeWaitingHelper(base + QStringLiteral("/bin/attesa.sh"));
            command = QStringLiteral("\"%1/bin/attesa.sh\" \"%2\"").arg(base, pids);
        }
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(Utility::EseguiProcesso(command, 1)) << c.name;
        qputenv("PATH", path);
        const QList<qint64> started = helperPids(pids);
        ASSERT_EQ(started.size(), 2) << c.name;
        for (const qint64 pid : started)
            EXPECT_TRUE(processEnded(pid)) << c.name << ": process " << pid << " still runs";
        endProcesses(started);
        EXPECT_LT(clock.elapsed(), 20000) << c.name;

        ASSERT_EQ(desk->helperWaits().size(), 1) << c.name;
        EXPECT_EQ(desk->helperWaits().first().text, QStringLiteral("Esecuzione del programma %1 in corso...")
                                                        .arg(c.converter ? QStringLiteral("qxprintertopdf.exe") : QStringLiteral("attesa.sh")));
        EXPECT_EQ(desk->helperWaits().first().flags, (c.limit > 0 ? c.limit : 300) * 1000) << c.name;
        EXPECT_TRUE(desk->shown().isEmpty()) << c.name;
        EXPECT_FALSE(desk->helperWaiting()) << c.name;
        ASSERT_EQ(reporter().errorCount(), 1) << c.name;
        EXPECT_EQ(reporter().item(1).description, QString::fromUtf8(c.message));
        EXPECT_EQ(reporter().item(1).source, QCoreApplication::applicationName() + QStringLiteral(".Utility.EseguiProcesso"));
    }
}

// The editor's wait lasts as long as the operator works in it.
TEST_F(Documents, AnEditorsWaitHasNoLimit)
{
    DatabaseFolder workstation;
    INIWrapper ini;
    ini.setFilename(workstation.settingsFile());
    ini.WriteValue(QStringLiteral("Options"), QStringLiteral("LimiteAttesaProgrammi"), QStringLiteral("1"));
    EXPECT_EQ(Utility::LimiteAttesaProgrammi(), 1);
    const QString out = base + QStringLiteral("/fatto.txt");
    writeFile(base + QStringLiteral("/bin/editor.sh"), "#!/bin/sh\nsleep 1.6\necho fatto > \"$1\"\n", true);
    EXPECT_TRUE(Utility::EseguiProcesso(QStringLiteral("\"%1/bin/editor.sh\" \"%2\"").arg(base, out), 1, Utility::Attesa::DellOperatore));
    EXPECT_EQ(readFile(out), QByteArray("fatto\n"));
    ASSERT_EQ(desk->helperWaits().size(), 1);
    EXPECT_EQ(desk->helperWaits().first().flags, 0) << "no limit";
    EXPECT_EQ(reporter().errorCount(), 0);
}

TEST(Utility, LongPathsAndKnownFolders)
{
    TempFolder folder;
    const QString base = QDir(folder.path()).canonicalPath();
    QDir().mkpath(base + QStringLiteral("/Dati/Modelli"));
    struct Case { QString path, expected; } cases[] = {
        {base + QStringLiteral("/dati/MODELLI/"), base + QStringLiteral("/Dati/Modelli")},
        {base + QStringLiteral("/Dati"), base + QStringLiteral("/Dati")},
        {base + QStringLiteral("/Dati/manca/Modelli"), QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utility::GetLongPath(c.path), c.expected) << qPrintable(c.path);

    EXPECT_EQ(Utility::GetSpecialFolder(12), QDir::tempPath() + QLatin1Char('/'));
    EXPECT_EQ(Utility::GetSpecialFolder(36), QString());
    EXPECT_EQ(Utility::GetSpecialFolder(37), QString());
    EXPECT_EQ(Utility::GetSpecialFolder(9999), QString());
}

// A database file with version tables of several kinds.
QString versionFile(const TempFolder &folder)
{
    const QString file = folder.file(QStringLiteral("001.mdb"));
    AdoConnection connection;
    connection.Create(file);
    for (const char *sql : {"CREATE TABLE Versione (Versione VARCHAR(8) COLLATE NOCASE)",
                            "INSERT INTO Versione VALUES ('02.01.00')", "INSERT INTO Versione VALUES ('01.00.00')",
                            "CREATE TABLE regarchVersione (Versione INTEGER)", "INSERT INTO regarchVersione VALUES (120)",
                            "CREATE TABLE Reale (Versione REAL)", "INSERT INTO Reale VALUES (1.5)",
                            "CREATE TABLE Vuota (Versione TEXT)", "CREATE TABLE Nulla (Versione TEXT)",
                            "INSERT INTO Nulla VALUES (NULL)"})
        connection.Execute(QString::fromLatin1(sql));
    connection.Close();
    return file;
}

TEST(Utility, GetDBVersionReadsTheFirstRow)
{
    TempFolder folder;
    const QString file = versionFile(folder);
    struct Case { QString path; const char *table; const char *version; } cases[] = {
        {file, "Versione", "02.01.00"},
        {file, "regarchVersione", "120"},
        {file, "Reale", "1.5"},
        {folder.file(QStringLiteral("001.MDB")), "VERSIONE", "02.01.00"},
        {file, "Vuota", "impossibile determinare"},
        {file, "Nulla", "impossibile determinare"},
        {file, "Manca", "impossibile determinare"},
        {file, "Versione; DROP TABLE Versione", "impossibile determinare"},
        {folder.file(QStringLiteral("manca.mdb")), "Versione", "impossibile determinare"},
    };
    int failures = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(Utility::GetDBVersion(c.path, QString::fromLatin1(c.table)), QString::fromLatin1(c.version)) << c.table;
        if (QByteArray(c.version) == "impossibile determinare") {
            ++failures;
            ASSERT_EQ(reporter().errorCount(), failures) << c.table << ": the reason is collected";
            EXPECT_EQ(reporter().item(failures).source, QCoreApplication::applicationName() + QStringLiteral(".Utility.GetDBVersion"));
        }
    }
    EXPECT_EQ(Utility::GetDBVersion(file, QStringLiteral("Versione")), QStringLiteral("02.01.00")) << "the table is still there";
}

TEST(Utility, MemoTextsOfAnyLengthGoAndComeBack)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("note.mdb"));
    AdoConnection connection;
    connection.Create(file);
    connection.Execute(QStringLiteral("CREATE TABLE Note (Id INTEGER PRIMARY KEY, Testo TEXT)"));
    connection.Execute(QStringLiteral("INSERT INTO Note VALUES (1, 'vecchio')"));

    QString sample;
    for (int i = 0; sample.size() < 100000; ++i)
        sample += QStringLiteral("Operazione n. %1 - importo à è € ").arg(i);
    for (const int length : {255, 256, 100000}) {
        const QString text = sample.left(length);
        {
            auto rows = connection.Execute(QStringLiteral("SELECT Id, Testo FROM Note WHERE Id = 1"));
            Utility::WriteTextToMemo(rows->field(QStringLiteral("Testo")), text);
            rows->Update();
        }
        auto rows = connection.Execute(QStringLiteral("SELECT Id, Testo FROM Note WHERE Id = 1"));
        QString read = QStringLiteral("prima: ");
        Utility::ReadTextToMemo(rows->field(QStringLiteral("Testo")), read);
        EXPECT_EQ(read, QStringLiteral("prima: ") + text) << length;
    }
    EXPECT_EQ(reporter().errorCount(), 0);

    auto rows = connection.Execute(QStringLiteral("SELECT Id, Testo FROM Note WHERE Id = 1"));
    Utility::WriteTextToMemo(rows->field(QStringLiteral("Testo")), QString());
    EXPECT_EQ(rows->value(QStringLiteral("Testo")).toString(), sample.left(100000)) << "an empty text writes nothing";
    connection.Execute(QStringLiteral("UPDATE Note SET Testo = NULL"));
    auto empty = connection.Execute(QStringLiteral("SELECT Id, Testo FROM Note"));
    QString nothing;
    Utility::ReadTextToMemo(empty->field(QStringLiteral("Testo")), nothing);
    EXPECT_EQ(nothing, QString());
}

TEST(Utility, TheUsersConnectedToTheFirmsDatabase)
{
    OrderFiles files;
    EXPECT_EQ(Utility::UtentiConnessiAlDB(files.mainFile()), QStringList()) << "no register: nobody";
    LockFileUsers::setOperatorName(QStringLiteral("Professionista"));
    {
        DatabaseManager manager;
        files.open(manager);
        LockFileUsers::setOperatorName(QString());
        const QString me = QSysInfo::machineHostName() + QStringLiteral(" - Professionista");
        EXPECT_EQ(Utility::UtentiConnessiAlDB(files.mainFile()), QStringList{me});
        EXPECT_EQ(Utility::UtentiConnessiAlDB(files.regarchFile()), QStringList{me});
        manager.Close();
        EXPECT_EQ(Utility::UtentiConnessiAlDB(files.mainFile()), QStringList());
    }
    EXPECT_EQ(reporter().errorCount(), 0);

    LDBTools tools;
    tools.setMDBPath(files.mainFile());
    int options = 7;
    EXPECT_FALSE(tools.GetUsers(options));
    EXPECT_EQ(tools.LastErrorMessage(), QStringLiteral("Opzioni non valide."));
    options = 2;
    EXPECT_TRUE(tools.GetUsers(options));
    EXPECT_EQ(tools.LastErrorMessage(), QStringLiteral("Opzioni non valide.")) << "a success leaves it";
}

} // namespace

namespace {

// A run over many files names the first ones and says how many more: the box stays on the screen.
TEST(Utility, TheFilesWrittenAreListedUpToFifteen)
{
    const auto desk = ScriptedInteraction::install();
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("Lettera %1.rtf").arg(i);
    Utility::MostraFileScritti(QStringLiteral("/tmp/lettere/"), names.mid(0, 3));
    Utility::MostraFileScritti(QStringLiteral("/tmp/lettere/"), names);
    ASSERT_EQ(desk->shown().size(), 2);
    EXPECT_EQ(desk->shown()[0].text, QStringLiteral("File scritti nella cartella /tmp/lettere:\nLettera 1.rtf\nLettera 2.rtf\nLettera 3.rtf"));
    const QStringList lines = desk->shown()[1].text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[15], QStringLiteral("Lettera 15.rtf"));
    EXPECT_EQ(lines[16], QStringLiteral("… e altri 5 file"));
}

} // namespace
