#include "DataFixtures.h"

#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/ConnectionText.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace datatest;

namespace {

const QString kClienti = QStringLiteral(
    "CREATE TABLE Clienti (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(60) COLLATE NOCASE UNIQUE)");

TEST(ConnectionTextTest, DataSourceOfTheTextsInUse)
{
    struct Case
    {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Studio\\001\\001.mdb;User Id=admin;Password=;"),
         QStringLiteral("C:/Studio/001/001.mdb")},
        {QStringLiteral("data source = /srv/dati/001.mdb ; Persist Security Info=False"), QStringLiteral("/srv/dati/001.mdb")},
        {QStringLiteral("Provider=Kestrova.SQLite;Data Source=\"/srv/dati studio/001.mdb\""),
         QStringLiteral("/srv/dati studio/001.mdb")},
        // Quotes are what lets a path hold a ";".
        {QStringLiteral("Data Source=\"/srv/a;b/001.mdb\";Mode=Share Deny None"), QStringLiteral("/srv/a;b/001.mdb")},
        {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0"), QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConnectionText::dataSource(c.text), c.expected) << c.text.toStdString();

    const QString file = QStringLiteral("/srv/dati/001/Regarch001.mdb");
    EXPECT_EQ(ConnectionText::dataSource(ConnectionText::forFile(file)), file);
}

TEST(ConnectionTextTest, ResolveExistingMatchesEveryComponentWithoutCase)
{
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Studio/001")));
    const QString main = folder.file(QStringLiteral("Studio/001/001.mdb"));
    const QString archive = folder.file(QStringLiteral("Studio/001/Regarch001.mdb"));
    makeDatabase(main, {});
    makeDatabase(archive, {});

    struct Case
    {
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {main, main},
        {folder.file(QStringLiteral("Studio/001/001.MDB")), main},
        {folder.file(QStringLiteral("STUDIO/001/regarch001.mdb")), archive},
        {backslashed(folder.file(QStringLiteral("studio/001/REGARCH001.MDB"))), archive},
        {main.toUpper(), main},
        {folder.file(QStringLiteral("Studio/001/002.mdb")), QString()},
        {folder.file(QStringLiteral("Studio/002/001.mdb")), QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConnectionText::resolveExisting(c.path), c.expected) << c.path.toStdString();
}

class ConnectionTest : public ::testing::Test
{
protected:
    QString newDatabase(const QString &name, const QStringList &statements = {kClienti})
    {
        const QString file = folder.file(name);
        QDir().mkpath(QFileInfo(file).path());
        makeDatabase(file, statements);
        return file;
    }

    TempFolder folder;
};

TEST_F(ConnectionTest, MissingFileIsError53AndNothingIsCreated)
{
    const QString flat = folder.file(QStringLiteral("001.mdb"));
    const QString nested = folder.file(QStringLiteral("Studio/001/001.mdb"));
    const QString texts[] = {
        QStringLiteral("Data Source=") + flat,
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + backslashed(nested) + QStringLiteral(";"),
    };
    for (const QString &text : texts) {
        AdoConnection connection;
        const KvError error = thrown([&] { connection.Open(text); });
        EXPECT_EQ(error.number(), ErrorNumbers::FileNotFound) << text.toStdString();
        EXPECT_EQ(error.description(), QStringLiteral("File non trovato: ") + ConnectionText::dataSource(text));
        EXPECT_FALSE(connection.isOpen());
        ASSERT_EQ(connection.errors().count(), 1);
        EXPECT_EQ(connection.errors().item(1).number, ErrorNumbers::FileNotFound);
    }
    EXPECT_EQ(contents(folder.path()), QStringList());

    // A folder is not a database file either.
    AdoConnection connection;
    EXPECT_EQ(thrown([&] { connection.Open(QStringLiteral("Data Source=") + folder.path()); }).number(),
              ErrorNumbers::FileNotFound);
    EXPECT_EQ(thrown([&] { connection.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0")); }).number(),
              ErrorNumbers::InvalidCall);
}

TEST_F(ConnectionTest, OpensTheFileThatTheTextNames)
{
    const QString file = newDatabase(QStringLiteral("Studio/001/001.mdb"));
    AdoConnection setup;
    setup.Open(QStringLiteral("Data Source=") + file);
    setup.Execute(QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Rossi')"));
    setup.Close();

    const QString texts[] = {
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + backslashed(file)
            + QStringLiteral(";User Id=admin;Password=;"),
        ConnectionText::forFile(folder.file(QStringLiteral("Studio/001/001.MDB"))),
        QStringLiteral("Data Source=\"") + folder.file(QStringLiteral("STUDIO/001/001.Mdb")) + QStringLiteral("\""),
        QStringLiteral("Data Source=") + file.toUpper(),
    };
    for (const QString &text : texts) {
        AdoConnection connection;
        ASSERT_NO_THROW(connection.Open(text, QStringLiteral("admin"), QString())) << text.toStdString();
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(connection.filePath(), file);
        EXPECT_EQ(connection.connectionString(), text);
        EXPECT_EQ(scalar(connection, QStringLiteral("SELECT Nome FROM Clienti")).toString(), QStringLiteral("Rossi"));
    }
    // Still one file of that name: none was made in the other spelling.
    EXPECT_EQ(contents(folder.file(QStringLiteral("Studio/001"))), QStringList{QStringLiteral("001.mdb")});
}

TEST_F(ConnectionTest, CreateRefusesAnExistingFileAndLeavesItIntact)
{
    const QString file = newDatabase(QStringLiteral("001.mdb"),
                                     {kClienti, QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Rossi')")});
    const QByteArray before = fileBytes(file);

    for (const QString &path : {file, folder.file(QStringLiteral("001.MDB")), backslashed(file)}) {
        AdoConnection connection;
        EXPECT_EQ(thrown([&] { connection.Create(path); }).number(), ErrorNumbers::DatabaseFailure) << path.toStdString();
        EXPECT_FALSE(connection.isOpen());
    }
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(contents(folder.path()), QStringList{QStringLiteral("001.mdb")});

    AdoConnection created;
    created.Create(folder.file(QStringLiteral("002.mdb")));
    EXPECT_TRUE(created.isOpen());
    EXPECT_EQ(ConnectionText::dataSource(created.connectionString()), folder.file(QStringLiteral("002.mdb")));
}

TEST_F(ConnectionTest, DamagedFilesAreRefusedAtOnceInTheOperatorsWordsAndLeftAsTheyAre)
{
    const QString text = folder.file(QStringLiteral("testo.mdb"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 200; ++i)
            f.write("Questo file non contiene un database.\n");
    }
    // A database cut short, as a copy that stopped half way leaves it.
    QStringList rows{kClienti};
    for (int i = 0; i < 300; ++i)
        rows << QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('%1')").arg(i, 60, 10, QLatin1Char('x'));
    const QString truncated = newDatabase(QStringLiteral("troncato.mdb"), rows);
    QFile cut(truncated);
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    const QString good = newDatabase(QStringLiteral("001.mdb"));

    const QString damaged = QStringLiteral("Il database '%1' è danneggiato o non è un database del programma. (Dettaglio: %2)");
    const std::pair<QString, const char *> cases[] = {{text, "file is not a database"},
                                                     {truncated, "database disk image is malformed"}};
    for (const auto &[file, detail] : cases) {
        const QByteArray before = fileBytes(file);
        const QString expected = damaged.arg(QDir::toNativeSeparators(file), QString::fromLatin1(detail));
        AdoConnection opened;
        const KvError error = thrown([&] { opened.Open(QStringLiteral("Data Source=") + file); });
        EXPECT_EQ(error.number(), ErrorNumbers::DatabaseFailure);
        EXPECT_EQ(error.description(), expected);
        EXPECT_FALSE(opened.isOpen());
        EXPECT_EQ(opened.errors().item(1).description, expected);

        // Attached to a good connection, as the archive is to the firm's database.
        AdoConnection main;
        main.Open(QStringLiteral("Data Source=") + good);
        EXPECT_EQ(thrown([&] { main.state()->attach(file, QStringLiteral("regarch")); }).description(), expected);
        EXPECT_TRUE(main.state()->fileOfSchema(QStringLiteral("regarch")).isEmpty());
        EXPECT_EQ(scalar(main, QStringLiteral("SELECT count(*) FROM pragma_database_list")).toInt(), 1) << "detached again";
        EXPECT_EQ(fileBytes(file), before);
    }
    EXPECT_EQ(contents(folder.path()), (QStringList{QStringLiteral("001.mdb"), QStringLiteral("testo.mdb"), QStringLiteral("troncato.mdb")}));

    // The same object opens a good file afterwards.
    AdoConnection connection;
    EXPECT_EQ(thrown([&] { connection.Open(QStringLiteral("Data Source=") + text); }).number(), ErrorNumbers::DatabaseFailure);
    connection.Open(QStringLiteral("Data Source=") + good);
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT count(*) FROM Clienti")).toInt(), 0);
    EXPECT_EQ(connection.filePath(), good);
}

// A wait for another connection's lock is told while it lasts and when it ends, with the
// file that is locked.
TEST_F(ConnectionTest, ALongWaitForALockIsReportedUntilItEnds)
{
    const QString file = newDatabase(QStringLiteral("001.mdb"));
    const QString other = newDatabase(QStringLiteral("Regarch001.mdb"));
    QList<ConnectionState::LockWait> heard;
    std::function<void()> onFirst;
    const ConnectionState::LockWaitObserver previous = ConnectionState::setLockWaitObserver([&](const ConnectionState::LockWait &wait) {
        heard << wait;
        if (heard.size() == 1 && onFirst)
            onFirst();
    });
    const int saved = ConnectionState::busyTimeout();
    ConnectionState::setBusyTimeout(1600);
    AdoConnection holder, waiting;
    holder.Open(QStringLiteral("Data Source=") + other);
    waiting.Open(QStringLiteral("Data Source=") + file);
    waiting.state()->attach(other, QStringLiteral("regarch"));
    ConnectionState::setBusyTimeout(saved);

    // Given up: the failure names the file that stayed locked.
    holder.BeginTrans();
    QElapsedTimer timer;
    timer.start();
    const KvError locked = thrown([&] { waiting.Execute(QStringLiteral("INSERT INTO regarch.Clienti (Nome) VALUES ('Rossi')")); });
    EXPECT_GE(timer.elapsed(), 1500);
    EXPECT_EQ(locked.description(), QStringLiteral("Il database '%1' è in uso da un'altra postazione e non si è liberato entro 2 "
                                                   "secondi. (Dettaglio: database is locked)")
                                        .arg(QDir::toNativeSeparators(other)));
    ASSERT_GE(heard.size(), 2);
    EXPECT_EQ(heard.first().file, other);
    EXPECT_GE(heard.first().waited, ConnectionState::WaitShownAfter);
    EXPECT_EQ(heard.first().limit, 1600);
    EXPECT_FALSE(heard.first().ended);
    EXPECT_TRUE(heard.last().ended);
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const auto &wait) { return wait.ended; }), 1);

    // The lock comes free while the wait is shown: the statement goes on and the wait ends.
    heard.clear();
    onFirst = [&] { holder.RollbackTrans(); };
    EXPECT_NO_THROW(waiting.Execute(QStringLiteral("INSERT INTO regarch.Clienti (Nome) VALUES ('Rossi')")));
    ASSERT_GE(heard.size(), 2);
    EXPECT_TRUE(heard.last().ended);
    EXPECT_EQ(scalar(holder, QStringLiteral("SELECT count(*) FROM Clienti")).toInt(), 1);

    // A short wait is not reported at all.
    heard.clear();
    onFirst = {};
    EXPECT_NO_THROW(waiting.Execute(QStringLiteral("SELECT count(*) FROM regarch.Clienti")));
    EXPECT_TRUE(heard.isEmpty());
    ConnectionState::setLockWaitObserver(previous);
}

TEST_F(ConnectionTest, JournalModeDeleteAndBusyTimeoutOnEveryConnection)
{
    // Files left in WAL mode by someone else are switched back.
    auto walDatabase = [&](const QString &name) {
        const QString file = folder.file(name);
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE T (X INTEGER); INSERT INTO T VALUES (1);", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
        return file;
    };
    const QString main = walDatabase(QStringLiteral("001.mdb"));
    const QString other = walDatabase(QStringLiteral("Regarch001.mdb"));

    AdoConnection opened;
    opened.Open(QStringLiteral("Data Source=") + main);
    AdoConnection created;
    created.Create(folder.file(QStringLiteral("nuovo.mdb")));
    for (AdoConnection *connection : {&opened, &created}) {
        EXPECT_EQ(scalar(*connection, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        EXPECT_EQ(connection->state()->lockTimeout(), ConnectionState::busyTimeout());
    }
    EXPECT_GT(ConnectionState::busyTimeout(), 0);

    // A file reached through a qualifier gets the same journal.
    EXPECT_EQ(scalar(opened, QStringLiteral("SELECT X FROM [%1].T").arg(other)).toInt(), 1);
    const std::shared_ptr<Recordset> list = opened.Execute(QStringLiteral("PRAGMA database_list"));
    QString schema;
    for (; !list->eof(); list->MoveNext())
        if (list->value(QStringLiteral("file")).toString() == other)
            schema = list->value(QStringLiteral("name")).toString();
    ASSERT_FALSE(schema.isEmpty());
    EXPECT_EQ(scalar(opened, QStringLiteral("PRAGMA %1.journal_mode").arg(schema)).toString(), QStringLiteral("delete"));
}

TEST_F(ConnectionTest, BlankTextsDoNothing)
{
    AdoConnection connection;
    connection.Open(QStringLiteral("Data Source=") + newDatabase(QStringLiteral("001.mdb")));
    for (const QString &sql : {QString(), QStringLiteral("   "), QStringLiteral(" ;"), QStringLiteral("\r\n-- solo un commento\r\n"),
                               QStringLiteral("/* niente */ ;\n")}) {
        int affected = -1;
        EXPECT_EQ(connection.Execute(sql, &affected), nullptr) << sql.toStdString();
        EXPECT_EQ(affected, 0);
    }
    EXPECT_EQ(connection.errors().count(), 0);
}

TEST_F(ConnectionTest, OneStatementPerText)
{
    AdoConnection connection;
    connection.Open(QStringLiteral("Data Source=") + newDatabase(QStringLiteral("001.mdb")));

    int affected = 0;
    connection.Execute(QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Rossi; Bianchi');  -- fine\n"), &affected);
    EXPECT_EQ(affected, 1);
    const std::shared_ptr<Recordset> rows = connection.Execute(QStringLiteral("SELECT Nome FROM Clienti;"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->value(QStringLiteral("Nome")).toString(), QStringLiteral("Rossi; Bianchi"));

    // Nothing of a refused text runs, not even its first statement.
    for (const QString &sql : {QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Verdi'); DELETE FROM Clienti"),
                               QStringLiteral("SELECT 1; DROP TABLE Clienti"),
                               QStringLiteral("DELETE FROM Clienti;;\n/* poi */ DROP TABLE Clienti;")}) {
        EXPECT_EQ(thrown([&] { connection.Execute(sql); }).number(), ErrorNumbers::DatabaseFailure) << sql.toStdString();
    }
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nome FROM Clienti")), QStringList{QStringLiteral("Rossi; Bianchi")});
}

TEST_F(ConnectionTest, FailuresAreThrownAndCollectedNewestFirst)
{
    AdoConnection connection;
    connection.Open(QStringLiteral("Data Source=") + newDatabase(QStringLiteral("001.mdb")));
    connection.Execute(QStringLiteral("INSERT INTO Clienti (Id, Nome) VALUES (1, 'Rossi')"));

    struct Case
    {
        QString sql;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("SELECT * FROM Mancante"), QStringLiteral("no such table: Mancante")},
        {QStringLiteral("INSERT INTO Clienti (Id, Nome) VALUES (2, 'ROSSI')"), QStringLiteral("UNIQUE constraint failed: Clienti.Nome")},
        // Fails while its rows are read, not while it is prepared.
        {QStringLiteral("SELECT abs(-9223372036854775807 - 1)"), QStringLiteral("integer overflow")},
    };
    for (const Case &c : cases) {
        const KvError error = thrown([&] { connection.Execute(c.sql); });
        EXPECT_EQ(error.number(), ErrorNumbers::DatabaseFailure) << c.sql.toStdString();
        EXPECT_EQ(error.description(), c.message);
        ASSERT_GE(connection.errors().count(), 1);
        EXPECT_EQ(connection.errors().item(1).number, ErrorNumbers::DatabaseFailure);
        EXPECT_EQ(connection.errors().item(1).description, c.message);
    }
    DbErrors &errors = connection.errors();
    ASSERT_EQ(errors.count(), 3);
    EXPECT_EQ(errors.item(3).description, cases[0].message);
    EXPECT_EQ(errors.item(2).description, cases[1].message);
    EXPECT_EQ(thrown([&] { errors.item(0); }).number(), ErrorNumbers::OutOfRange);
    EXPECT_EQ(thrown([&] { errors.item(4); }).number(), ErrorNumbers::OutOfRange);

    // A success leaves the list alone; Clear empties it.
    connection.Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(errors.count(), 3);
    errors.Clear();
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT count(*) FROM Clienti")).toInt(), 1);
}

TEST_F(ConnectionTest, RecordsAffectedCountsOnlyTheStatementsOwnRows)
{
    AdoConnection connection;
    connection.Open(QStringLiteral("Data Source=") + newDatabase(QStringLiteral("001.mdb")));
    struct Case
    {
        QString sql;
        int affected;
    };
    // In order: each statement that changes no rows follows one that changed some.
    const Case cases[] = {
        {QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Rossi'), ('Bianchi'), ('Verdi')"), 3},
        {QStringLiteral("CREATE TABLE Copia (Nome TEXT)"), 0},
        {QStringLiteral("UPDATE Clienti SET Nome = upper(Nome)"), 3},
        {QStringLiteral("CREATE INDEX ixCopia ON Copia (Nome)"), 0},
        {QStringLiteral("INSERT INTO Copia SELECT Nome FROM Clienti WHERE Id > 1"), 2},
        {QStringLiteral("DROP TABLE Copia"), 0},
        {QStringLiteral("DELETE FROM Clienti WHERE Id = 2"), 1},
        {QStringLiteral("UPDATE Clienti SET Nome = 'x' WHERE Id = 99"), 0},
        {QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Neri')"), 1},
        {QStringLiteral("PRAGMA user_version = 3"), 0},
    };
    for (const Case &c : cases) {
        int affected = -1;
        connection.Execute(c.sql, &affected);
        EXPECT_EQ(affected, c.affected) << c.sql.toStdString();
    }
    int affected = -1;
    EXPECT_NE(connection.Execute(QStringLiteral("SELECT * FROM Clienti"), &affected), nullptr);
    EXPECT_EQ(affected, 0);
}

TEST_F(ConnectionTest, IdentityGivesTheNewKey)
{
    AdoConnection connection;
    connection.Open(QStringLiteral("Data Source=") + newDatabase(QStringLiteral("001.mdb")));
    connection.Execute(QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Rossi')"));
    connection.Execute(QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Bianchi')"));
    connection.Execute(QStringLiteral("DELETE FROM Clienti WHERE Id = 2"));
    connection.Execute(QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Verdi')"));

    EXPECT_EQ(scalar(connection, QStringLiteral("select @@identity")).toInt(), 3);
    EXPECT_EQ(connection.Execute(QStringLiteral("SELECT @@IDENTITY AS Nuovo;"))->value(QStringLiteral("nuovo")).toInt(), 3);
    EXPECT_EQ(connection.lastInsertId(), 3);
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT Nome FROM Clienti WHERE Id = @@identity")).toString(),
              QStringLiteral("Verdi"));
    // Only the word in the statement, not a text that happens to hold it.
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT '@@identity'")).toString(), QStringLiteral("@@identity"));
}

TEST_F(ConnectionTest, TransactionsCommitRollBackAndTakeTheWriteLockAtOnce)
{
    const QString file = newDatabase(QStringLiteral("001.mdb"));
    AdoConnection connection;
    connection.Open(QStringLiteral("Data Source=") + file);
    AdoConnection reader;
    reader.Open(QStringLiteral("Data Source=") + file);

    connection.BeginTrans();
    connection.Execute(QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Rossi')"));
    connection.RollbackTrans();
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT count(*) FROM Clienti")).toInt(), 0);

    connection.BeginTrans();
    connection.Execute(QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Bianchi')"));
    EXPECT_EQ(scalar(reader, QStringLiteral("SELECT count(*) FROM Clienti")).toInt(), 0);
    connection.CommitTrans();
    EXPECT_EQ(column(reader, QStringLiteral("SELECT Nome FROM Clienti")), QStringList{QStringLiteral("Bianchi")});

    EXPECT_EQ(thrown([&] { connection.CommitTrans(); }).number(), ErrorNumbers::DatabaseFailure);
    EXPECT_NO_THROW(connection.RollbackTrans());

    // A second writer waits for the busy timeout, then fails; it goes on once the lock is free.
    const int saved = ConnectionState::busyTimeout();
    ConnectionState::setBusyTimeout(300);
    AdoConnection second;
    second.Open(QStringLiteral("Data Source=") + file);
    ConnectionState::setBusyTimeout(saved);

    connection.BeginTrans();
    QElapsedTimer timer;
    timer.start();
    const KvError locked = thrown([&] { second.BeginTrans(); });
    EXPECT_EQ(locked.number(), ErrorNumbers::DatabaseFailure);
    EXPECT_EQ(locked.description(), QStringLiteral("Il database '%1' è in uso da un'altra postazione. (Dettaglio: database is locked)")
                                        .arg(QDir::toNativeSeparators(file)));
    EXPECT_GE(timer.elapsed(), 250);
    connection.RollbackTrans();
    EXPECT_NO_THROW(second.BeginTrans());
    second.CommitTrans();
}

TEST_F(ConnectionTest, NoCaseFoldsAccentedLettersOnEveryConnection)
{
    const QString file = newDatabase(QStringLiteral("001.mdb"),
                                     {QStringLiteral("CREATE TABLE Comuni (Nome TEXT COLLATE NOCASE PRIMARY KEY)"),
                                      QStringLiteral("INSERT INTO Comuni VALUES ('AGLIÈ'), ('Forlì'), ('Aglie')")});
    AdoConnection opened;
    opened.Open(QStringLiteral("Data Source=") + file);
    AdoConnection created;
    created.Create(folder.file(QStringLiteral("002.mdb")));
    created.Execute(QStringLiteral("CREATE TABLE Comuni (Nome TEXT COLLATE NOCASE PRIMARY KEY)"));
    created.Execute(QStringLiteral("INSERT INTO Comuni VALUES ('AGLIÈ'), ('Forlì'), ('Aglie')"));

    struct Case
    {
        QString where;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("Nome = 'Agliè'"), {QStringLiteral("AGLIÈ")}},
        {QStringLiteral("Nome = 'aglie'"), {QStringLiteral("Aglie")}},   // "e" stays apart from "è"
        {QStringLiteral("Nome = 'FORLÌ'"), {QStringLiteral("Forlì")}},
        {QStringLiteral("Nome LIKE 'agliè'"), {QStringLiteral("AGLIÈ")}},
        {QStringLiteral("Nome LIKE 'forl%'"), {QStringLiteral("Forlì")}},
        {QStringLiteral("Nome IN ('agliÈ', 'FORLì')"), {QStringLiteral("AGLIÈ"), QStringLiteral("Forlì")}},
    };
    for (AdoConnection *connection : {&opened, &created}) {
        for (const Case &c : cases)
            EXPECT_EQ(column(*connection, QStringLiteral("SELECT Nome FROM Comuni WHERE %1 ORDER BY Nome").arg(c.where)),
                      c.expected)
                << c.where.toStdString();
        // The key's index compares the same way.
        EXPECT_EQ(thrown([&] { connection->Execute(QStringLiteral("INSERT INTO Comuni VALUES ('agliè')")); }).number(),
                  ErrorNumbers::DatabaseFailure);
        EXPECT_EQ(scalar(*connection, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
}

} // namespace
