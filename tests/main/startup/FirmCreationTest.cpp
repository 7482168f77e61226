/*
 * Creates firms through FrmLogon in a test database folder and checks what reaches the disk: the
 * studio.ini section, the two databases, SECURITY.DAT and the first user. What a database must
 * hold is read from the dictionary and compared with sqlite_schema as lowercase sets. Other tests
 * cover the choice of the code, refused names and failures that must leave nothing behind. The
 * last ones leave marks of interrupted creations and let MarcaCreazione::CompletaInterrotte clear
 * them, as a start would. Errors are read from the one ErrorReporter instance, so the counts
 * asserted rely on an empty list when the test begins.
 */
#include "main/firm/studio.h"
#include "main/startup/FrmLogon.h"
#include "main/startup/MarcaCreazione.h"
#include "main/users/Operatore.h"
#include "main/users/SecurityDAT.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/components/PasswordHash.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Catalog.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/os/ProfileFile.h"
#include "shared/system/Utility.h"
#include "tests/shared/system/SystemFixtures.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/FirmList.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// create() takes no folder: the firm lands where the current settings point, so a test can
// redirect it by making another DatabaseFolder or by setting PathDatabase. GoogleTest builds a new
// fixture object for each test, hence a new folder too.
class FirmCreation : public ::testing::Test
{
protected:
    // A fresh FrmLogon for each call keeps the firm and user selected by one creation out of the
    // next. An empty result means that no firm was made; otherwise it is the new code.
    QString create(const QString &name, const QString &password = QString())
    {
        FrmLogon logon;
        return logon.CreaStudioDaConsole(name, password);
    }
    void writeList(const QByteArray &content) { writeFile(folder.studioIni(), content); }
    QStringList descriptions() const
    {
        QStringList texts;
        for (const ErrorEntry &entry : ErrorReporter::instance().entries())
            texts << entry.description;
        return texts;
    }

    DatabaseFolder folder;
};

// Names are lowered because QSet compares them by case while SQLite does not, and the dictionary
// may spell a name differently from the schema.
QSet<QString> objectsOf(const QString &file, const QString &type)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(file));
    QSet<QString> names;
    // SQLite keeps tables of its own, such as sqlite_sequence, in the same schema table; the
    // filter leaves them out. The % of the LIKE pattern has no digit after it, so arg() replaces
    // %1 alone.
    auto rows = connection.Execute(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = '%1' AND name NOT LIKE 'sqlite%'").arg(type));
    for (; !rows->eof(); rows->MoveNext())
        names.insert(rows->value(QStringLiteral("name")).toString().toLower());
    return names;
}

// The join keeps the queries whose source is the given logical database, so the views of Kestrova
// and Regarch are not mixed. Rows with a drivercode other than 1 are not expected as views.
QSet<QString> dictionaryViews(const QString &logicalName)
{
    AdoConnection dictionary;
    dictionary.Open(ConnectionText::forFile(dictionaryFile()));
    QSet<QString> names;
    auto rows = dictionary.Execute(QStringLiteral("SELECT q.name FROM QXQuery q JOIN QXDatabases d ON d.ID = q.Source "
                                                  "WHERE d.NameDb = '%1' AND q.drivercode = 1").arg(logicalName));
    for (; !rows->eof(); rows->MoveNext())
        names.insert(rows->value(QStringLiteral("name")).toString().toLower());
    return names;
}

QSet<QString> lowered(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &name : names)
        set.insert(name.toLower());
    return set;
}

TEST_F(FirmCreation, TheFirstFirmIsCompleteWithBothDatabasesItsSectionItsRecordAndItsUser)
{
    // The login object is kept here, unlike in create(), because the firm and operator it selects
    // are examined at the end of the test.
    FrmLogon logon;
    ASSERT_EQ(logon.CreaStudioDaConsole(QStringLiteral("Demo"), QString()), QStringLiteral("001"));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0) << descriptions().join(QLatin1Char('\n')).toStdString();

    const QString main = folder.file(QStringLiteral("001/001.mdb"));
    const QString regarch = folder.file(QStringLiteral("001/Regarch001.mdb"));
    // Each physical file is paired with the logical name under which the dictionary describes it.
    for (const auto &[file, logical] : {std::pair{main, QStringLiteral("Kestrova")}, std::pair{regarch, QStringLiteral("Regarch")}}) {
        const QSet<QString> tables = objectsOf(file, QStringLiteral("table"));
        const QSet<QString> expected = lowered(DatabaseCreator::tablesOf(dictionaryFile(), logical));
        // An empty set is contained in any other, so without this check a dictionary that yields
        // no tables would let the next line pass.
        EXPECT_FALSE(expected.isEmpty());
        // The database may hold more tables than the dictionary lists but none fewer. The views
        // below must match exactly in both directions.
        EXPECT_TRUE(tables.contains(expected)) << logical.toStdString();
        const QSet<QString> views = dictionaryViews(logical);
        EXPECT_FALSE(views.isEmpty()) << logical.toStdString();
        EXPECT_EQ(objectsOf(file, QStringLiteral("view")), views) << logical.toStdString();
    }

    const QString sep = QDir::separator();
    // The whole file is compared byte for byte, so the order of the keys, the CRLF line ends and
    // the relative paths are all part of what is expected.
    EXPECT_EQ(readFile(folder.studioIni()), ("[001]\r\nNome=Demo\r\nPath=001" + sep + "001.mdb\r\nPathRegarch=001" + sep
                                             + "Regarch001.mdb\r\nArt=501\r\n").toLatin1());

    SecurityDAT record;
    ASSERT_TRUE(record.ReadDAT(folder.file(QStringLiteral("001/SECURITY.DAT"))));
    // 38 is the length of a GUID written in braces: 32 hexadecimal digits, 4 hyphens and 2 braces.
    EXPECT_EQ(record.OUT_GUID.size(), 38);
    EXPECT_EQ(record.OUT_DBStudioVersion, QStringLiteral("01.00.01"));

    AdoConnection connection;
    connection.Open(ConnectionText::forFile(main));
    auto users = connection.Execute(QStringLiteral("SELECT Descrizione, Password FROM TabellaOperatori"));
    ASSERT_FALSE(users->eof());
    EXPECT_EQ(users->value(QStringLiteral("Descrizione")).toString(), QStringLiteral("Professionista"));
    const QString stored = users->value(QStringLiteral("Password")).toString();
    EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral(" "))) << "no password is kept as the hash of one blank";
    // The blank that stands for no password must not appear in the stored text, which would hint
    // at a password kept as typed.
    EXPECT_FALSE(stored.contains(QLatin1Char(' ')));
    // Moving past the first row must reach the end: a new firm has exactly one user.
    users->MoveNext();
    EXPECT_TRUE(users->eof());

    // Both pointers are dereferenced below, so a missing one has to stop the test here.
    ASSERT_TRUE(logon.StudioSelezionato && logon.OperatoreSelezionato);
    EXPECT_EQ(logon.StudioSelezionato->Codice, QStringLiteral("001"));
    EXPECT_EQ(logon.StudioSelezionato->Nome, QStringLiteral("Demo"));
    EXPECT_EQ(logon.StudioSelezionato->Path(), QStringLiteral("001") + sep + QStringLiteral("001.mdb"));
    EXPECT_FALSE(logon.StudioSelezionato->PathForzato);
    EXPECT_EQ(logon.StudioSelezionato->Art(), QStringLiteral("501"));
    EXPECT_EQ(logon.OperatoreSelezionato->descrizione, QStringLiteral("Professionista"));
    // The operator in memory carries the same text as the database row, not the password as it was
    // typed.
    EXPECT_EQ(logon.OperatoreSelezionato->Password, stored);
}

TEST_F(FirmCreation, TheCodeFollowsTheHighestSectionOfAnyEditionAndNeverFillsAGap)
{
    // The highest number counts, whatever the gaps: 001, 002 and 005 give 006, although 003 is
    // free and 005 has another Art. A section without a leading number, abc, counts for nothing,
    // while 007x counts as 7 and gives 008. Three digits are a minimum width, so 999 is followed
    // by 1000.
    struct Case
    {
        QByteArray list;
        QString code;
    } cases[] = {
        {"", QStringLiteral("001")},
        {"[001]\r\nNome=A\r\n[002]\r\nNome=B\r\n[005]\r\nNome=C\r\nArt=503\r\n", QStringLiteral("006")},
        {"[abc]\r\nNome=X\r\n[007x]\r\nNome=Y\r\n", QStringLiteral("008")},
        {"[999]\r\nNome=Z\r\n", QStringLiteral("1000")},
    };
    for (const Case &c : cases) {
        // Each case needs a folder of its own, or the firm made by the case before would still be
        // there and change the code. create() follows this folder and not the fixture's.
        DatabaseFolder own;
        writeFile(own.studioIni(), c.list);
        EXPECT_EQ(create(QStringLiteral("Nuovo")), c.code) << c.list.toStdString();
        EXPECT_TRUE(QFileInfo::exists(own.file(c.code + QStringLiteral("/") + c.code + QStringLiteral(".mdb"))));
    }
}

TEST_F(FirmCreation, AFolderAlreadyTakenReservesItsCodeForWhoeverMadeIt)
{
    // Another workstation is creating 002 and has made its folder, not yet its section.
    writeList("[001]\r\nNome=A\r\n");
    // The list alone would give 002, since 001 is its highest section. The existing folder pushes
    // the creation on to 003.
    QDir().mkpath(folder.file(QStringLiteral("002")));
    EXPECT_EQ(create(QStringLiteral("Secondo")), QStringLiteral("003"));
    // The other workstation's folder must stay untouched, and below no section may appear for it
    // either.
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("002"))).isEmpty());
    EXPECT_EQ(ProfileFile::readValue(folder.studioIni(), QStringLiteral("003"), QStringLiteral("Nome")), QStringLiteral("Secondo"));
    EXPECT_TRUE(ProfileFile::keyNames(folder.studioIni(), QStringLiteral("002")).isEmpty());
}

TEST_F(FirmCreation, ANameThatWouldBreakTheFirmListIsRefusedAndNothingIsMade)
{
    writeList("[001]\r\nNome=A\r\n");
    const QByteArray before = readFile(folder.studioIni());
    // Written as it is, this name would end the Nome value at the first line break and open a
    // section [002] with a Path of its own.
    EXPECT_EQ(create(QStringLiteral("Rossi\r\n[002]\r\nPath=&/etc/passwd")), QString());
    EXPECT_EQ(readFile(folder.studioIni()), before);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("002"))));
    // The count must be exactly one before item(1) is read; item() counts from 1.
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    EXPECT_EQ(ErrorReporter::instance().item(1).source, Utility::ProgramName() + QStringLiteral(".FrmLogon.CreaStudio"));
    EXPECT_TRUE(descriptions().first().contains(QStringLiteral("interruzioni di riga")));

    // Signs that only mean something in form data reach the list as typed.
    const QString name = QStringLiteral("Studio A&B = 100% +1 \"Bianchi\" [sede]");
    // Getting 002 also shows that the refused attempt did not use up a code.
    EXPECT_EQ(create(name), QStringLiteral("002"));
    EXPECT_EQ(ProfileFile::readValue(folder.studioIni(), QStringLiteral("002"), QStringLiteral("Nome")), name);
}

TEST_F(FirmCreation, AFailedCreationRemovesWhatItMadeAndSaysWhy)
{
    // A dictionary the creator cannot use: the general database is not made.
    QFile::copy(dictionaryFile(), folder.file(QStringLiteral("rotto.mdb")));
    {
        // The connection lives in its own block so that it is gone before the creation works with
        // the same file.
        AdoConnection broken;
        broken.Open(ConnectionText::forFile(folder.file(QStringLiteral("rotto.mdb"))));
        // Without this row the dictionary no longer knows the logical database Kestrova, so the
        // creation fails at its first database.
        broken.Execute(QStringLiteral("DELETE FROM QXDatabases WHERE NameDb = 'Kestrova'"));
    }
    CommonApplication::instance().environment().setDictionaryPath(folder.file(QStringLiteral("rotto.mdb")));
    EXPECT_EQ(create(QStringLiteral("Demo")), QString());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("001"))));
    // There was no list before, so its absence shows that the failed firm was not listed even for
    // a moment that left a trace.
    EXPECT_FALSE(QFileInfo::exists(folder.studioIni()));
    // Several entries may have been recorded on the way; the one meant for the operator is
    // expected last.
    ASSERT_GE(ErrorReporter::instance().errorCount(), 1);
    const ErrorEntry &entry = ErrorReporter::instance().entries().last();
    EXPECT_EQ(entry.number, ErrorNumbers::UserMessage);
    EXPECT_TRUE(entry.description.startsWith(QStringLiteral("Si è verificato un errore durante la creazione del database 'Kestrova'. (Click <a href=\"")));
    EXPECT_TRUE(entry.description.endsWith(QStringLiteral(".TXT\" target='_blank'>qui</a>)  ")));
    // Splitting at the double quotes gives the text before the link as field 0 and the path inside
    // href as field 1. That file must exist, or the operator would be sent to a log that is not
    // there.
    const QString log = entry.description.section(QLatin1Char('"'), 1, 1);
    EXPECT_TRUE(QFileInfo::exists(log)) << log.toStdString();

    // A dictionary without stored queries: the views are part of the firm.
    ErrorReporter::instance().Clear();
    {
        AdoConnection noViews;
        // QFile::copy does not overwrite, so the dictionary spoiled by the first half has to be
        // removed before a new copy takes its name.
        QFile::remove(folder.file(QStringLiteral("rotto.mdb")));
        QFile::copy(dictionaryFile(), folder.file(QStringLiteral("rotto.mdb")));
        noViews.Open(ConnectionText::forFile(folder.file(QStringLiteral("rotto.mdb"))));
        noViews.Execute(QStringLiteral("DROP TABLE QXQuery"));
    }
    // The intact dictionary is set in the environment and the one without QXQuery in the settings.
    // The failure expected below comes about only if the creation takes the path from the
    // settings.
    CommonApplication::instance().environment().setDictionaryPath(dictionaryFile());
    folder.set(QStringLiteral("FullPathDictionary"), folder.file(QStringLiteral("rotto.mdb")));
    EXPECT_EQ(create(QStringLiteral("Demo")), QString());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("001"))));
    EXPECT_TRUE(descriptions().contains(QStringLiteral("Le viste del database 'Kestrova' non sono state create.")));
}

TEST_F(FirmCreation, TheFirstUserIsReadFromTheFirmsResolvedDatabase)
{
    ASSERT_EQ(create(QStringLiteral("Demo"), QStringLiteral("segreta")), QStringLiteral("001"));
    // The firm's database lies elsewhere, as a forced path of the firm list puts it.
    TempFolder elsewhere;
    const QString moved = elsewhere.file(QStringLiteral("altrove.mdb"));
    // After the move nothing is left at 001/001.mdb, so a user can be found only through
    // PathDBStudioMdb.
    ASSERT_TRUE(QFile::rename(folder.file(QStringLiteral("001/001.mdb")), moved));
    folder.set(QStringLiteral("CodiceStudio"), QStringLiteral("001"));
    folder.set(QStringLiteral("PathDBStudioMdb"), moved);

    FrmLogon logon;
    const std::shared_ptr<Operatore> first = logon.PrimoOperatore();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->descrizione, QStringLiteral("Professionista"));
    EXPECT_TRUE(PasswordHash::verify(first->Password, QStringLiteral("segreta")));

    // With a path to a file that does not exist the result is a null pointer and a recorded error,
    // not an exception, so callers have to test the pointer.
    folder.set(QStringLiteral("PathDBStudioMdb"), elsewhere.file(QStringLiteral("manca.mdb")));
    EXPECT_FALSE(logon.PrimoOperatore());
    EXPECT_EQ(ErrorReporter::instance().entries().last().source, Utility::ProgramName() + QStringLiteral(".FrmLogon.LeggiElencoOperatori"));
}

} // namespace

namespace {

// Creations killed at random moments, each followed by a start: the list names only whole
// firms, and the start removes the folder of a firm never listed, telling the operator.
TEST_F(FirmCreation, KilledCreationsLeaveOnlyWholeFirmsAfterTheStart)
{
    // Firm 001 is whole before the first kill, so each round also checks that an interrupted
    // creation does not harm a firm already listed.
    writeList("[001]\r\nNome=Primo\r\nPath=001\\001.mdb\r\nPathRegarch=001\\Regarch001.mdb\r\nArt=501\r\n");
    writeFile(folder.file(QStringLiteral("001/001.mdb")), "x");
    writeFile(folder.file(QStringLiteral("001/Regarch001.mdb")), "x");
    int told = 0;
    const int killed = killedRuns(
        25, 350, folder.path(),
        [&](const QString &database) {
            // The run receives its database folder as an argument and must put it in the settings
            // first, because create() reads it from there.
            folder.set(QStringLiteral("PathDatabase"), database);
            create(QStringLiteral("Nuovo"));
        },
        [&](int round) {
            // The clean-up is tried once the locks of the killed run are gone; a lock still held
            // could make its creation look alive.
            waitForEmptyLocks(folder.path());
            const QStringList detti = MarcaCreazione::CompletaInterrotte(folder.path());
            for (const QString &detto : detti)
                told += detto.contains(QStringLiteral("è stata eliminata e nessuno studio è stato aggiunto.")) ? 1 : 0;
            EXPECT_EQ(firmListFaults(folder.path()), QStringList()) << "round " << round;
        });
    // These two floors keep the test from passing idly: enough runs must really have been killed,
    // and at least one kill must have come before the listing.
    EXPECT_GE(killed, 10);
    EXPECT_GE(told, 1) << "no kill fell before the firm was listed";
    // After the kills, a creation takes the next code as ever.
    const QStringList listed = ProfileFile::sectionNames(folder.studioIni());
    // The code is the last listed number plus one, padded with zeros to three digits: a list
    // ending in 004 gives 005. This relies on new sections being added at the end.
    const QString next = QStringLiteral("%1").arg(listed.last().toInt() + 1, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(create(QStringLiteral("Dopo")), next);
    EXPECT_EQ(firmListFaults(folder.path()), QStringList());
}

// A mark whose creation died beside an unlisted folder it made goes at start with the
// folder; a folder the creation did not make stays unless empty; a listed firm stays whole.
TEST_F(FirmCreation, TheStartRemovesOnlyWhatAKilledCreationMade)
{
    // Four cases: 001 is listed, so only its mark goes. 002 is unlisted and its mark says the
    // folder was created, so the folder goes with its content. 003 has no such line and holds a
    // file, so it stays. 004 has no such line either but is empty, so it goes.
    writeList("[001]\r\nNome=A\r\nPath=001\\001.mdb\r\nPathRegarch=001\\Regarch001.mdb\r\nArt=501\r\n");
    writeFile(folder.file(QStringLiteral("001/001.mdb")), "x");
    writeFile(folder.file(QStringLiteral("002/002.mdb")), "x");
    writeFile(folder.file(QStringLiteral("003/dati.txt")), "dell'operatore");
    QDir().mkpath(folder.file(QStringLiteral("004")));
    writeFile(MarcaCreazione::percorso(folder.path(), QStringLiteral("001")), "creazione\ncartella creata\n");
    writeFile(MarcaCreazione::percorso(folder.path(), QStringLiteral("002")), "duplicazione\ncartella creata\n");
    writeFile(MarcaCreazione::percorso(folder.path(), QStringLiteral("003")), "creazione\n");
    writeFile(MarcaCreazione::percorso(folder.path(), QStringLiteral("004")), "creazione\n");
    const QStringList detti = MarcaCreazione::CompletaInterrotte(folder.path());
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("001/001.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("002"))));
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("003/dati.txt"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("004"))));
    // All four marks go, also where the folder stays; otherwise each later start would deal with
    // them again.
    for (const char *code : {"001", "002", "003", "004"})
        EXPECT_FALSE(QFileInfo::exists(MarcaCreazione::percorso(folder.path(), QString::fromLatin1(code)))) << code;
    // Only the removed folders are told, in the order of their codes. The first line of the mark
    // chooses the wording: duplicazione for 002, creazione for 004.
    EXPECT_EQ(detti, (QStringList{QStringLiteral("La duplicazione dello studio 002 era stata interrotta prima che lo studio fosse "
                                                 "aggiunto all'elenco: la cartella incompleta %1 è stata eliminata e nessuno studio "
                                                 "è stato aggiunto.").arg(folder.file(QStringLiteral("002"))),
                                  QStringLiteral("La creazione dello studio 004 era stata interrotta prima che lo studio fosse "
                                                 "aggiunto all'elenco: la cartella incompleta %1 è stata eliminata e nessuno studio "
                                                 "è stato aggiunto.").arg(folder.file(QStringLiteral("004")))}));
}

} // namespace

namespace {

// A database folder where nothing can be written: the creation says so and ends.
TEST_F(FirmCreation, AFolderThatCannotBeWrittenIsToldAndTheCreationEnds)
{
    writeList("[001]\r\nNome=A\r\n");
    // Setting the immutable flag takes privileges and a file system that supports it. The test is
    // skipped if the command fails or cannot be run.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder.path()}) != 0)
        GTEST_SKIP() << "chattr cannot make a folder immutable here";
    const QString code = create(QStringLiteral("Nuovo"));
    // The flag is taken off before anything is asserted, because an immutable folder could not be
    // cleaned up when the fixture goes.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder.path()});
    EXPECT_EQ(code, QString());
    // The message names the mark and not the folder 002: the mark is written first, so a creation
    // that cannot leave one stops before making anything else.
    EXPECT_TRUE(descriptions().contains(QStringLiteral("Impossibile scrivere il segno di creazione dello studio 002 nella cartella "
                                                       "degli archivi '%1'.").arg(folder.path())))
        << qPrintable(descriptions().join(QLatin1Char('\n')));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("002"))));
}

} // namespace
