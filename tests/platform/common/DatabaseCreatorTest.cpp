/*
 * Checks how new firm databases are made from the dictionary and how the manager opens, refuses,
 * names and closes them. The first group shares one pair of databases made once for the whole
 * suite and compares them with the dictionary's tables, seed rows and views. The remaining tests
 * use folders of their own, because they cause failures, hold locks or change data. A failed
 * creation or opening is judged by three things: the result, what is left on disk, and the message
 * in the log or the error reporter.
 */
#include "platform/common/DatabaseCreator.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Catalog.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Two new firm databases made from the dictionary, with the views of the dictionary.
class CreatedFirm : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, because filling the databases is repeated work
    // that the tests can share. What one test writes into these files is therefore there for those
    // that run after it.
    static void SetUpTestSuite()
    {
        folder = new TempFolder;
        DatabaseCreator creator;
        creator.setDictionaryPath(dictionaryFile());
        ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("001"), 1, folder->path()}, folder->path(), QStringLiteral("Kestrova")));
        ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("Regarch001"), 1, folder->path()}, folder->path(), QStringLiteral("Regarch")));
    }
    static void TearDownTestSuite()
    {
        // Set back to null after the delete, so that the static pointer does not outlive the
        // folder it pointed to.
        delete folder;
        folder = nullptr;
    }

    static QString mainFile() { return folder->file(QStringLiteral("001.mdb")); }
    static QString regarchFile() { return folder->file(QStringLiteral("Regarch001.mdb")); }

    // Lists what the dictionary itself declares for one source, so that the expected tables follow
    // the dictionary and need no list here.
    static QStringList dictionaryTables(int source)
    {
        AdoConnection dictionary;
        dictionary.Open(ConnectionText::forFile(dictionaryFile()));
        QStringList names;
        for (auto rows = dictionary.Execute(QStringLiteral("SELECT Name FROM QXTables WHERE Source = %1").arg(source)); !rows->eof();
             rows->MoveNext())
            names << rows->value(QStringLiteral("Name")).toString();
        return names;
    }

    static TempFolder *folder;
};
TempFolder *CreatedFirm::folder = nullptr;

TEST_F(CreatedFirm, HasEveryTableOfItsLogicalDatabase)
{
    // Source 1 belongs to the main file and source 2 to the archive.
    for (const auto &[file, source] : {std::pair{mainFile(), 1}, std::pair{regarchFile(), 2}}) {
        AdoConnection connection;
        connection.Open(ConnectionText::forFile(file));
        Catalog catalog;
        catalog.setActiveConnection(connection);
        const QStringList expected = dictionaryTables(source);
        // Guards the loop below: with an empty list it would check nothing and pass.
        EXPECT_GT(expected.size(), 20);
        for (const QString &table : expected)
            EXPECT_NO_THROW(catalog.tables().item(table)) << qPrintable(table);
        // SQLite keeps tables of its own under names that begin with sqlite; the catalog must
        // leave them out.
        EXPECT_EQ(catalog.tables().names().filter(QStringLiteral("sqlite"), Qt::CaseInsensitive).size(), 0);
    }
}

TEST_F(CreatedFirm, ReceivesTheSeedRows)
{
    DatabaseManager manager;
    manager.setDictionaryPath(dictionaryFile());
    ASSERT_TRUE(manager.OpenMain({QStringLiteral("Kestrova"), 1, QString(), mainFile()}));
    // With the archive opened as well, the queries below reach the regarch tables through the main
    // connection.
    ASSERT_TRUE(manager.OpenRegarch({QStringLiteral("Regarch"), 1, QString(), regarchFile()}));
    struct Case { const char *sql; const char *expected; };
    const Case cases[] = {
        {"SELECT CodErariale FROM Comuni WHERE Comune = 'ROMA' AND SiglaProv = 'rm'", "H501"},
        {"SELECT CodiceCatastale FROM lckComuni WHERE Descrizione = 'Roma' LIMIT 1", "H501"},
        {"SELECT NomeProvincia FROM lckProvince WHERE SiglaProvincia = 'RM'", "Roma"},
        {"SELECT NomeProvincia FROM lckProvince WHERE SiglaProvincia = 'EE'", "Estero"},
        {"SELECT Sigla FROM lckValute WHERE Sigla = 'EUR'", "EUR"},
        {"SELECT Versione FROM Versione", "01.00.01"},
        {"SELECT Versione FROM regarchVersione", "01.00.01"},
        {"SELECT Codice FROM regarchlckIdentificazione WHERE IDIdentificazione = 2", "A"},
        {"SELECT Descrizione FROM lckNaturaGiuridica WHERE IDNaturaGiuridica = 10", "Ditta individuale"},
        {"SELECT Codice FROM regarchlckSesso WHERE idSesso = 2", "F"},
        {"SELECT count(*) > 8000 FROM lckComuni", "1"},
        {"SELECT count(*) FROM Stati WHERE Codice LIKE 'Z%'", "335"},
        // One name in force a country, listed first; the look-up lists the names in force.
        {"SELECT count(*) FROM (SELECT Codice FROM Stati WHERE Attivo = 1 GROUP BY Codice HAVING count(*) > 1)", "0"},
        {"SELECT Descrizione FROM Stati WHERE Codice = 'Z217' ORDER BY rowid LIMIT 1", "TAIWAN"},
        {"SELECT group_concat(Descrizione, '|') FROM (SELECT Descrizione FROM lckPaesiEsteri WHERE CodiceCatastale IN ('Z217', 'Z112') "
         "ORDER BY Descrizione)", "GERMANIA|TAIWAN"},
        {"SELECT Comune FROM Comuni WHERE Comune = 'AGLIÈ'", "Agliè"},
        {"SELECT count(*) FROM TabellaOperatori", "0"},
    };
    for (const Case &c : cases) {
        auto rows = manager.mainConnection().OpenRecordset(QString::fromUtf8(c.sql));
        // Stops the test when a query gives no row, because reading the field below needs one.
        ASSERT_FALSE(rows->eof()) << c.sql;
        // Fields of a result are numbered from 0, unlike the reporter's items, which are numbered
        // from 1.
        EXPECT_EQ(rows->fields().item(0).value().toString(), QString::fromUtf8(c.expected)) << c.sql;
    }
}

TEST_F(CreatedFirm, DictionaryViewsCanBeMadeOnTheNewFiles)
{
    AdoConnection dictionary;
    dictionary.Open(ConnectionText::forFile(dictionaryFile()));
    int views = 0;
    for (auto rows = dictionary.Execute(QStringLiteral(
             "SELECT q.name, q.body, d.NameDb FROM QXQuery q JOIN QXDatabases d ON d.ID = q.Source WHERE q.drivercode = 1"));
         !rows->eof(); rows->MoveNext()) {
        // Each view goes to the file of the database the dictionary assigns it to, since its body
        // refers to the tables there.
        const QString file = rows->value(QStringLiteral("NameDb")).toString() == QLatin1String("Kestrova") ? mainFile() : regarchFile();
        AdoConnection target;
        target.Open(ConnectionText::forFile(file));
        Catalog catalog;
        catalog.setActiveConnection(target);
        catalog.views().Append(rows->value(QStringLiteral("name")).toString(), rows->value(QStringLiteral("body")).toString());
        // SQLite accepts a view whose body names missing tables or columns and complains when the
        // view is read. The SELECT is what proves that the body fits the file.
        EXPECT_NO_THROW(target.Execute(QStringLiteral("SELECT * FROM [%1]").arg(rows->value(QStringLiteral("name")).toString())));
        ++views;
    }
    // Without this count the test would pass if the dictionary query returned nothing.
    EXPECT_EQ(views, 2);
}

TEST_F(CreatedFirm, ExistingFileIsNeverTouched)
{
    // Time and size are taken before the refused creation; together they would show a file
    // rewritten with the same length as well as one that grew.
    const QDateTime before = QFileInfo(mainFile()).lastModified();
    const qint64 size = QFileInfo(mainFile()).size();
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    EXPECT_FALSE(creator.CreateDatabase({QStringLiteral("001"), 1, folder->path()}, folder->path(), QStringLiteral("Kestrova")));
    EXPECT_EQ(QFileInfo(mainFile()).size(), size);
    EXPECT_EQ(QFileInfo(mainFile()).lastModified(), before);
    // The refusal also leaves a log.
    ASSERT_TRUE(QFile::exists(creator.logFile()));
}

TEST(DatabaseCreator, FailedCreationLeavesNoFileAndALog)
{
    TempFolder folder;
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    // The logical name is not in the dictionary, so the creation fails, and the file it was to
    // make must not remain.
    EXPECT_FALSE(creator.CreateDatabase({QStringLiteral("002"), 1, folder.path()}, folder.path(), QStringLiteral("Inesistente")));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("002.mdb"))));
    QFile log(creator.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(QStringLiteral("Database Inesistente inesistente nel dizionario")));
}

TEST(DatabaseCreator, CreationOnlyReadsTheDictionaryThatOtherWorkstationsShare)
{
    // Another workstation is writing to the dictionary (or making a firm of its own): a
    // creation that only reads it neither waits for it nor makes it wait.
    TempFolder folder;
    const QString dictionary = folder.file(QStringLiteral("dictionary.mdb"));
    // A copy is locked, so the dictionary that other tests read stays free.
    ASSERT_TRUE(QFile::copy(dictionaryFile(), dictionary));
    AdoConnection other;
    other.Open(ConnectionText::forFile(dictionary));
    other.BeginTrans();
    // The timeout is shared by the connections of the process. It is kept here and put back below,
    // or later tests would run with the short one.
    const int timeout = ConnectionState::busyTimeout();
    // Shortened so that a creation that does need the lock fails soon instead of waiting for the
    // other connection.
    ConnectionState::setBusyTimeout(200);
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionary);
    // The result is kept and checked last, so that the timeout is restored and the other
    // transaction rolled back whatever the outcome.
    const bool created = creator.CreateDatabase({QStringLiteral("001"), 1, folder.path()}, folder.path(), QStringLiteral("Kestrova"));
    ConnectionState::setBusyTimeout(timeout);
    other.RollbackTrans();
    EXPECT_TRUE(created);
}

TEST(DatabaseManager, OpenMissingFileReportsAndCreatesNothing)
{
    TempFolder folder;
    DatabaseManager manager;
    // The folder 999 does not exist either, so neither it nor the file may be made by the attempt.
    const QString missing = folder.file(QStringLiteral("999/999.mdb"));
    EXPECT_FALSE(manager.OpenMain({QStringLiteral("Kestrova"), 1, QString(), missing}));
    EXPECT_FALSE(QFile::exists(missing));
    // ASSERT and not EXPECT, because the next line reads the first entry, which has to exist.
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    EXPECT_TRUE(ErrorReporter::instance().item(1).description.contains(QStringLiteral("File non trovato")));

    AdoConnection own;
    // The same missing file seen one level lower: the connection throws where the manager returns
    // false and reports.
    EXPECT_THROW(own.Open(ConnectionText::forFile(missing)), KvError);
    EXPECT_FALSE(QFile::exists(missing));
}

// SQLite opens an empty file and another program's database as it opens ours: the manager
// knows them by the dictionary's tables, and refuses them as it refuses a damaged file.
TEST(DatabaseManager, AnEmptyFileOrAnotherProgramsDatabaseIsRefused)
{
    TempFolder folder;
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("001"), 1, folder.path()}, folder.path(), QStringLiteral("Kestrova")));
    ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("Regarch001"), 1, folder.path()}, folder.path(), QStringLiteral("Regarch")));
    const QString empty = folder.file(QStringLiteral("vuoto.mdb"));
    writeFile(empty, QByteArray());
    const QString foreign = folder.file(QStringLiteral("altro.mdb"));
    {
        AdoConnection other;
        other.Create(foreign);
        other.Execute(QStringLiteral("CREATE TABLE Clienti (id INTEGER PRIMARY KEY, nome TEXT)"));
        other.Close();
    }
    const QString main = folder.file(QStringLiteral("001.mdb"));
    const QString archive = folder.file(QStringLiteral("Regarch001.mdb"));
    DatabaseManager manager;
    // The manager takes the program's table names from here; without them it could not tell a
    // foreign database from one of ours.
    manager.setDictionaryPath(dictionaryFile());
    // Each file is tried in both roles. As the main database it must be refused with no connection
    // left open; as the archive it must be refused while a good main database is already open.
    for (const QString &file : {empty, foreign}) {
        const QString refusal = QStringLiteral("Il database '%1' è danneggiato o non è un database del programma. (Dettaglio: il file "
                                               "non contiene nessuna delle tabelle del programma)")
                                    .arg(QDir::toNativeSeparators(file));
        // The reporter is shared by the whole process, so it is emptied before each attempt to
        // make the count of 1 mean this attempt.
        ErrorReporter::instance().Clear();
        EXPECT_FALSE(manager.OpenMain({QStringLiteral("Kestrova"), 1, QString(), file}));
        ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
        EXPECT_EQ(ErrorReporter::instance().item(1).description, refusal);
        EXPECT_FALSE(manager.mainConnection().isOpen()) << "nothing is left open on it";

        ErrorReporter::instance().Clear();
        ASSERT_TRUE(manager.OpenMain({QStringLiteral("Kestrova"), 1, QString(), main}));
        EXPECT_FALSE(manager.OpenRegarch({QStringLiteral("Regarch"), 1, QString(), file}));
        ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
        EXPECT_EQ(ErrorReporter::instance().item(1).description, refusal);
        // The right archive is opened under the same name at once. If the refused file were still
        // attached, that name would be taken and this opening would fail.
        EXPECT_TRUE(manager.OpenRegarch({QStringLiteral("Regarch"), 1, QString(), archive})) << "nothing of it stays attached";
        manager.Close();
    }
    // An empty file is a valid new database for SQLite, and the first write would fill it. It must
    // still have no bytes after being tried as main and as archive.
    EXPECT_EQ(readFile(empty), QByteArray()) << "nothing is written into it";
}

TEST(DatabaseManager, TableNamesTempTablesAndViewsOfTheOneConnection)
{
    OrderFiles files;
    DatabaseManager manager;
    files.open(manager);
    ASSERT_TRUE(manager.OpenTemp(QStringLiteral("DITTATMP"))) << qPrintable(ErrorReporter::instance().entries().value(0).description);
    // The path is kept now because it is needed after Close, to check that the file is gone.
    const QString tempFile = manager.tempFile();
    EXPECT_TRUE(QFile::exists(tempFile));
    EXPECT_FALSE(tempFile.startsWith(QFileInfo(files.mainFile()).absolutePath())) << "the temporary file is per workstation";

    // A table's name is found whatever its case and comes back as the dictionary spells it, with
    // the schema of the file that holds it in front: main, regarch or dittatmp.
    EXPECT_EQ(manager.TableName(QStringLiteral("ORDINI")), QStringLiteral("main.Ordini"));
    EXPECT_EQ(manager.TableName(QStringLiteral("regarchordini")), QStringLiteral("regarch.regarchOrdini"));
    EXPECT_EQ(manager.TableName(QStringLiteral("normativa")), QStringLiteral("dittatmp.normativa"));
    EXPECT_THROW(manager.TableName(QStringLiteral("Inesistente")), KvError);

    // A scratch copy keeps the source's columns and key, and starts empty.
    manager.mainConnection().Execute(QStringLiteral("INSERT INTO Ordini VALUES (1, 'Rossi')"));
    // The copy is made while Ordini holds one row, so that a copy of the rows would be noticed as
    // well as a copy of the structure.
    manager.CreateTempTable(QStringLiteral("Ordini"), QStringLiteral("tmpOrdini"), true);
    EXPECT_EQ(manager.TempTableName(QStringLiteral("tmpordini")), QStringLiteral("dittatmp.tmpOrdini"));
    EXPECT_TRUE(manager.tempConnection().OpenRecordset(QStringLiteral("SELECT * FROM dittatmp.tmpOrdini"))->eof());
    // Needs no schema names, because each of the two tables exists in one of the attached files.
    manager.tempConnection().Execute(QStringLiteral("INSERT INTO tmpOrdini SELECT * FROM Ordini"));
    // The row with number 1 has just been copied, so a second 1 must hit the key. A copy that lost
    // the key would accept it.
    EXPECT_THROW(manager.tempConnection().Execute(QStringLiteral("INSERT INTO tmpOrdini VALUES (1, 'Bianchi')")), KvError);

    // A table of the dictionary is re-created empty.
    manager.tempConnection().Execute(QStringLiteral("INSERT INTO normativa (normativa, filenormativa) VALUES ('a', 'a.pdf')"));
    manager.CreateTempTable(QStringLiteral("normativa"), QString(), true);
    EXPECT_TRUE(manager.tempConnection().OpenRecordset(QStringLiteral("SELECT * FROM normativa"))->eof());

    // One statement reaches the tables of all three files.
    manager.regarchConnection().Execute(QStringLiteral("INSERT INTO regarchOrdini SELECT Numero, Cliente FROM Ordini"));
    // Ordini has the one row inserted above, so one row is copied into the archive.
    EXPECT_EQ(manager.regarchConnection().recordsAffected(), 1);
    // The statements share one connection, yet this one must still name the archive's file and not
    // the main one.
    EXPECT_EQ(manager.regarchConnection().filePath(), files.regarchFile());

    // Closing also removes the temporary file.
    manager.Close();
    EXPECT_FALSE(QFile::exists(tempFile));
}

} // namespace
