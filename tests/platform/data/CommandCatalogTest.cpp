#include "DataFixtures.h"

#include "platform/data/AdoConnection.h"
#include "platform/data/Catalog.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionState.h"

#include <gtest/gtest.h>
#include <limits>

using namespace datatest;

namespace {

class CommandCatalogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = folder.file(QStringLiteral("001.mdb"));
        makeDatabase(file, {QStringLiteral("CREATE TABLE Utenti (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                           "Nome TEXT(30) COLLATE NOCASE UNIQUE, Livello INTEGER)")});
        connection.Open(QStringLiteral("Data Source=") + file);
    }
    // The insert of one user, with its name and level as parameters.
    void prepareInsert(Command &command, const QString &name, int level)
    {
        command.setActiveConnection(connection);
        command.setCommandText(QStringLiteral("INSERT INTO Utenti (Nome, Livello) VALUES (?, ?)"));
        command.parameters().Append(Command::CreateParameter(QStringLiteral("Nome"), 200, KvValue(name)));
        command.parameters().Append(Command::CreateParameter(QStringLiteral("Livello"), 3, KvValue(level)));
    }

    TempFolder folder;
    QString file;
    AdoConnection connection;
};

TEST_F(CommandCatalogTest, ParametersAreBoundNeverSpliced)
{
    const QString hostile[] = {
        QStringLiteral("x'); DROP TABLE Utenti; --"),
        QStringLiteral("O'Brien"),
        QStringLiteral("@@identity"),
        QStringLiteral("[/etc/passwd].Utenti"),
        QStringLiteral("? ; ?"),
    };
    Command command;
    command.setActiveConnection(connection);
    command.setCommandText(QStringLiteral("INSERT INTO Utenti (Nome, Livello) VALUES (?, ?)"));
    command.parameters().Append(Command::CreateParameter(QStringLiteral("Nome"), 200, KvValue(QString())));
    command.parameters().Append(Command::CreateParameter(QStringLiteral("Livello"), 3, KvValue(0)));
    int level = 0;
    for (const QString &value : hostile) {
        command.parameters().item(QStringLiteral("NOME")).setValue(KvValue(value));
        command.parameters().item(1).setValue(KvValue(++level));
        int affected = 0;
        EXPECT_EQ(command.Execute(&affected), nullptr);
        EXPECT_EQ(affected, 1) << value.toStdString();
    }
    QStringList expected;
    for (const QString &value : hostile)
        expected << value;
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nome FROM Utenti ORDER BY Livello")), expected);
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'Utenti'")).toInt(), 1);
}

TEST_F(CommandCatalogTest, CommandRunsAgainWithNewValues)
{
    Command command;
    prepareInsert(command, QStringLiteral("Admin"), 9);
    command.Execute();
    EXPECT_EQ(scalar(connection, QStringLiteral("select @@identity")).toInt(), 1);

    // A failed run does not spoil the next one.
    command.parameters().item(0).setValue(KvValue(QStringLiteral("ADMIN")));
    const KvError duplicate = thrown([&] { command.Execute(); });
    EXPECT_EQ(duplicate.number(), ErrorNumbers::DatabaseFailure);
    EXPECT_EQ(duplicate.description(), QStringLiteral("UNIQUE constraint failed: Utenti.Nome"));
    EXPECT_EQ(connection.errors().item(1).description, duplicate.description());

    command.parameters().item(0).setValue(KvValue(QStringLiteral("Operatore")));
    command.parameters().item(1).setValue(KvValue::null());
    int affected = 0;
    command.Execute(&affected);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nome || ':' || ifnull(Livello, 'null') FROM Utenti ORDER BY Id")),
              (QStringList{QStringLiteral("Admin:9"), QStringLiteral("Operatore:null")}));

    // Values keep their kind in the table.
    Command kinds;
    kinds.setActiveConnection(connection);
    kinds.setCommandText(QStringLiteral("SELECT typeof(?), typeof(?), typeof(?), typeof(?), typeof(?), ?"));
    for (const KvValue &value : {KvValue(qint64(7)), KvValue(2.5), KvValue(true), KvValue::null(), KvValue(QString()),
                                 KvValue(QStringLiteral("Agliè"))})
        kinds.parameters().Append(Command::CreateParameter(QString(), 0, value));
    const std::shared_ptr<Recordset> types = kinds.Execute();
    ASSERT_NE(types, nullptr);
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names << types->field(i).value().toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("integer"), QStringLiteral("real"), QStringLiteral("integer"),
                                  QStringLiteral("null"), QStringLiteral("text")}));
    EXPECT_EQ(types->field(5).value().toString(), QStringLiteral("Agliè"));
}

// A command kept between runs holds no lock on the file, after a run that ended well or one
// that failed: another connection writes meanwhile.
TEST_F(CommandCatalogTest, ACommandKeptBetweenRunsHoldsNoLock)
{
    const int saved = ConnectionState::busyTimeout();
    ConnectionState::setBusyTimeout(200);
    AdoConnection writer;
    writer.Open(QStringLiteral("Data Source=") + file);
    ConnectionState::setBusyTimeout(saved);
    const auto write = [&](int level) {
        writer.BeginTrans();
        writer.Execute(QStringLiteral("UPDATE Utenti SET Livello = %1").arg(level));
        writer.CommitTrans();
    };

    Command insert;
    prepareInsert(insert, QStringLiteral("Anna"), 1);
    insert.Execute();
    EXPECT_NO_THROW(write(2)) << "after a run";
    EXPECT_EQ(thrown([&] { insert.Execute(); }).number(), ErrorNumbers::DatabaseFailure);
    EXPECT_NO_THROW(write(3)) << "after a failed run";

    insert.parameters().item(0).setValue(KvValue(QStringLiteral("Bruno")));
    int affected = 0;
    insert.Execute(&affected);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nome || ':' || Livello FROM Utenti ORDER BY Id")),
              (QStringList{QStringLiteral("Anna:3"), QStringLiteral("Bruno:1")}));
}

// Every value reaches the statement whole and of its kind: texts of any length and of
// any character, numbers of every type a value holds.
TEST_F(CommandCatalogTest, ValuesAreBoundWholeAndOfTheirKind)
{
    const QString accented = QString(600, QChar(0x00E8));   // longer than 512 bytes in UTF-8
    const QString wide = QString::fromUcs4(U"\U0001F600 \u20AC");
    const struct
    {
        KvValue value;
        const char *type;
        QString text;
        int length;
    } cases[] = {
        {KvValue(QString()), "text", QString(), 0},
        {KvValue(QStringLiteral("")), "text", QString(), 0},
        {KvValue(accented), "text", accented, 600},
        {KvValue(QString(512, QLatin1Char('a'))), "text", QString(512, QLatin1Char('a')), 512},
        {KvValue(wide), "text", wide, 3},
        {KvValue(-5), "integer", QStringLiteral("-5"), 2},
        {KvValue(std::numeric_limits<qint64>::max()), "integer", QStringLiteral("9223372036854775807"), 19},
        {KvValue(QVariant(4000000000u)), "integer", QStringLiteral("4000000000"), 10},
        {KvValue(0.1), "real", QStringLiteral("0.1"), 3},
        {KvValue(QVariant(1.5f)), "real", QStringLiteral("1.5"), 3},
        {KvValue::null(), "null", QString(), -1},
    };
    Command echo;
    echo.setActiveConnection(connection);
    echo.setCommandText(QStringLiteral("SELECT typeof(?1), ?1, coalesce(length(?1), -1)"));
    echo.parameters().Append(Command::CreateParameter(QString(), 0, KvValue()));
    for (const auto &test : cases) {
        echo.parameters().item(0).setValue(test.value);
        const std::shared_ptr<Recordset> row = echo.Execute();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->field(0).value().toString(), QString::fromLatin1(test.type)) << test.text.left(20).toStdString();
        EXPECT_EQ(row->field(1).value().toString(), test.text);
        EXPECT_EQ(row->field(2).value().toInt(), test.length) << test.text.left(20).toStdString();
    }
}

TEST_F(CommandCatalogTest, CommandYieldingRowsGivesARecordsetAndCountsChanges)
{
    connection.Execute(QStringLiteral("INSERT INTO Utenti (Nome, Livello) VALUES ('a', 1), ('b', 2), ('c', 3)"));
    Command select;
    select.setActiveConnection(connection);
    select.setCommandText(QStringLiteral("SELECT Nome FROM Utenti WHERE Livello >= ? ORDER BY Livello"));
    select.parameters().Append(Command::CreateParameter(QStringLiteral("Da"), 3, KvValue(2)));
    const std::shared_ptr<Recordset> first = select.Execute();
    select.parameters().item(0).setValue(KvValue(3));
    const std::shared_ptr<Recordset> second = select.Execute();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each run is a result of its own.
    QStringList a, b;
    for (; !first->eof(); first->MoveNext())
        a << first->field(0).value().toString();
    for (; !second->eof(); second->MoveNext())
        b << second->field(0).value().toString();
    EXPECT_EQ(a, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(b, QStringList{QStringLiteral("c")});

    Command update;
    update.setActiveConnection(connection);
    update.setCommandText(QStringLiteral("UPDATE Utenti SET Nome = Nome || ? WHERE Livello <= ?"));
    update.parameters().Append(Command::CreateParameter(QStringLiteral("Suffisso"), 200, KvValue(QStringLiteral("!"))));
    update.parameters().Append(Command::CreateParameter(QStringLiteral("Livello"), 3, KvValue(2)));
    int affected = -1;
    update.Execute(&affected);
    EXPECT_EQ(affected, 2);

    // The drop of a view, run through a command as the view builder does.
    connection.Execute(QStringLiteral("CREATE VIEW Vista AS SELECT * FROM Utenti"));
    Command drop;
    drop.setActiveConnection(connection);
    drop.setCommandText(QStringLiteral("drop view [Vista]"));
    affected = -1;
    drop.Execute(&affected);
    EXPECT_EQ(affected, 0);
    EXPECT_EQ(thrown([&] { drop.Execute(); }).number(), ErrorNumbers::DatabaseFailure);

    // Without an open connection it is an invalid call.
    Command lonely;
    lonely.setCommandText(QStringLiteral("SELECT 1"));
    EXPECT_EQ(thrown([&] { lonely.Execute(); }).number(), ErrorNumbers::InvalidCall);
    connection.Close();
    EXPECT_EQ(thrown([&] { update.Execute(); }).number(), ErrorNumbers::InvalidCall);

    // A prepared command follows its connection when that opens again.
    connection.Open(QStringLiteral("Data Source=") + file);
    update.Execute(&affected);
    EXPECT_EQ(affected, 2);
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nome FROM Utenti ORDER BY Livello")),
              (QStringList{QStringLiteral("a!!"), QStringLiteral("b!!"), QStringLiteral("c")}));
}

TEST_F(CommandCatalogTest, CatalogFindsTablesAndManagesViews)
{
    Catalog catalog;
    EXPECT_EQ(thrown([&] { catalog.tables().count(); }).number(), ErrorNumbers::InvalidCall);
    catalog.setActiveConnection(connection);

    EXPECT_EQ(catalog.tables().item(QStringLiteral("UTENTI")).name, QStringLiteral("Utenti"));
    EXPECT_EQ(catalog.tables().item(QStringLiteral("utenti")).type, QStringLiteral("TABLE"));
    EXPECT_EQ(thrown([&] { catalog.tables().item(QStringLiteral("QXQuery")); }).number(), ErrorNumbers::InvalidCall);
    const int tables = catalog.tables().count();

    connection.Execute(QStringLiteral("INSERT INTO Utenti (Nome, Livello) VALUES ('Admin', 9), ('Ospite', 1)"));
    catalog.views().Append(QStringLiteral("Utenti Esperti"), QStringLiteral("SELECT Nome FROM Utenti WHERE Livello > 5"));
    EXPECT_EQ(column(connection, QStringLiteral("SELECT * FROM [Utenti Esperti]")), QStringList{QStringLiteral("Admin")});
    EXPECT_EQ(catalog.tables().item(QStringLiteral("utenti esperti")).type, QStringLiteral("VIEW"));
    EXPECT_EQ(catalog.tables().count(), tables + 1);
    EXPECT_EQ(thrown([&] { catalog.views().Append(QStringLiteral("UTENTI ESPERTI"), QStringLiteral("SELECT 1")); }).number(),
              ErrorNumbers::DatabaseFailure);

    catalog.views().Delete(QStringLiteral("UTENTI ESPERTI"));
    EXPECT_EQ(thrown([&] { connection.Execute(QStringLiteral("SELECT * FROM [Utenti Esperti]")); }).number(),
              ErrorNumbers::DatabaseFailure);
    EXPECT_EQ(thrown([&] { catalog.tables().item(QStringLiteral("Utenti Esperti")); }).number(), ErrorNumbers::InvalidCall);
    EXPECT_EQ(catalog.tables().count(), tables);
    EXPECT_EQ(thrown([&] { catalog.views().Delete(QStringLiteral("Utenti Esperti")); }).number(), ErrorNumbers::DatabaseFailure);

    // A name cannot break out of its brackets.
    EXPECT_EQ(thrown([&] { catalog.views().Append(QStringLiteral("x] AS SELECT 1; --"), QStringLiteral("SELECT 1")); }).number(),
              ErrorNumbers::InvalidCall);
    EXPECT_EQ(catalog.tables().count(), tables);
}

class CrossFileTest : public CommandCatalogTest
{
protected:
    void SetUp() override
    {
        CommandCatalogTest::SetUp();
        QDir(folder.path()).mkpath(QStringLiteral("Archivio Storico"));
        other = folder.file(QStringLiteral("Archivio Storico/Regarch001.mdb"));
        makeDatabase(other, {QStringLiteral("CREATE TABLE Operazioni (Id INTEGER PRIMARY KEY, IdUtente INTEGER, Importo REAL)"),
                             QStringLiteral("INSERT INTO Operazioni VALUES (1, 1, 1000.5), (2, 1, 250), (3, 2, 99.5)")});
        connection.Execute(QStringLiteral("INSERT INTO Utenti (Id, Nome, Livello) VALUES (1, 'Rossi', 1), (2, 'Bianchi', 2)"));
    }

    // The files attached to the connection, its own aside.
    QStringList attached()
    {
        QStringList files;
        const std::shared_ptr<Recordset> list = connection.Execute(QStringLiteral("PRAGMA database_list"));
        for (; !list->eof(); list->MoveNext())
            if (list->value(QStringLiteral("name")).toString() != QLatin1String("main")
                && list->value(QStringLiteral("name")).toString() != QLatin1String("temp"))
                files << list->value(QStringLiteral("file")).toString();
        return files;
    }

    QString other;
};

TEST_F(CrossFileTest, QualifierReadsAnotherFile)
{
    QString bare = other;
    bare.chop(4);
    const QString qualifiers[] = {
        QStringLiteral("[%1].Operazioni").arg(other),
        QStringLiteral("[%1].[Operazioni]").arg(bare),
        QStringLiteral("[%1].Operazioni").arg(backslashed(other)),
        QStringLiteral("[%1].[Operazioni]").arg(backslashed(bare).toUpper()),
    };
    for (const QString &qualifier : qualifiers) {
        const std::shared_ptr<Recordset> rows =
            connection.Execute(QStringLiteral("SELECT count(*), sum(Importo) FROM %1").arg(qualifier));
        EXPECT_EQ(rows->field(0).value().toInt(), 3) << qualifier.toStdString();
        EXPECT_DOUBLE_EQ(rows->field(1).value().toDouble(), 1350.0);
    }
    // All of them name one file, attached once.
    EXPECT_EQ(attached(), QStringList{other});

    EXPECT_EQ(column(connection, QStringLiteral("SELECT U.Nome || '=' || sum(O.Importo) FROM Utenti U "
                                                "JOIN [%1].Operazioni O ON O.IdUtente = U.Id GROUP BY U.Nome ORDER BY U.Nome")
                                     .arg(backslashed(bare))),
              (QStringList{QStringLiteral("Bianchi=99.5"), QStringLiteral("Rossi=1250.5")}));

    // Writes reach the other file.
    int affected = 0;
    connection.Execute(QStringLiteral("DELETE FROM [%1].Operazioni WHERE Importo < 100").arg(other), &affected);
    EXPECT_EQ(affected, 1);
    AdoConnection direct;
    direct.Open(QStringLiteral("Data Source=") + other);
    EXPECT_EQ(scalar(direct, QStringLiteral("SELECT count(*) FROM Operazioni")).toInt(), 2);
}

TEST_F(CrossFileTest, OwnFileIsMainAndTextsAreLeftAlone)
{
    QString bare = file;
    bare.chop(4);
    for (const QString &qualifier : {QStringLiteral("[%1].Utenti").arg(file), QStringLiteral("[%1].[Utenti]").arg(bare.toUpper())})
        EXPECT_EQ(scalar(connection, QStringLiteral("SELECT count(*) FROM %1").arg(qualifier)).toInt(), 2) << qualifier.toStdString();

    // A view of the file may name the file itself.
    connection.Execute(QStringLiteral("CREATE VIEW Nomi AS SELECT Nome FROM [%1].Utenti").arg(file));
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nome FROM Nomi ORDER BY Nome")),
              (QStringList{QStringLiteral("Bianchi"), QStringLiteral("Rossi")}));

    const QString literal = QStringLiteral("[%1].Operazioni").arg(other);
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT '%1' -- [%1].x\n").arg(literal)).toString(), literal);
    EXPECT_EQ(attached(), QStringList());
}

TEST_F(CrossFileTest, MissingFileInAQualifierFailsAndCreatesNothing)
{
    const QString missing = folder.file(QStringLiteral("Archivio Storico/Regarch002.mdb"));
    for (const QString &sql : {QStringLiteral("SELECT * FROM [%1].Operazioni").arg(missing),
                               QStringLiteral("SELECT * FROM [%1].[Operazioni]").arg(missing.chopped(4))}) {
        const KvError error = thrown([&] { connection.Execute(sql); });
        EXPECT_NE(error.number(), 0) << sql.toStdString();
        EXPECT_TRUE(error.description().contains(QStringLiteral("Regarch002"))) << error.description().toStdString();
    }
    EXPECT_EQ(contents(folder.file(QStringLiteral("Archivio Storico"))), QStringList{QStringLiteral("Regarch001.mdb")});
    EXPECT_EQ(connection.errors().count(), 2);
    EXPECT_EQ(attached(), QStringList());
}

TEST_F(CrossFileTest, FileReachedInsideATransactionCommitsAndRollsBackWithIt)
{
    auto totals = [&] {
        AdoConnection direct;
        direct.Open(QStringLiteral("Data Source=") + other);
        return QStringLiteral("%1/%2").arg(scalar(connection, QStringLiteral("SELECT count(*) FROM Utenti")).toInt())
            .arg(scalar(direct, QStringLiteral("SELECT count(*) FROM Operazioni")).toInt());
    };
    // The other file is first named inside the transaction, as a command file does.
    connection.BeginTrans();
    connection.Execute(QStringLiteral("INSERT INTO Utenti (Nome) VALUES ('Verdi')"));
    connection.Execute(QStringLiteral("INSERT INTO [%1].Operazioni VALUES (9, 3, 10)").arg(other));
    connection.RollbackTrans();
    EXPECT_EQ(totals(), QStringLiteral("2/3"));

    connection.BeginTrans();
    connection.Execute(QStringLiteral("INSERT INTO Utenti (Nome) VALUES ('Verdi')"));
    connection.Execute(QStringLiteral("INSERT INTO [%1].Operazioni VALUES (9, 3, 10)").arg(other));
    connection.CommitTrans();
    EXPECT_EQ(totals(), QStringLiteral("3/4"));
}

} // namespace

namespace {

// One statement of a text is kept prepared between runs; what the callers see is the same
// as when every run prepared its own.
TEST_F(CommandCatalogTest, RepeatedTextsRunOnAKeptStatementThatCallersNeverNotice)
{
    ConnectionState &state = *connection.state();
    const QString insert = QStringLiteral("INSERT INTO Utenti (Nome, Livello) VALUES (?, ?)");
    const auto run = [&](const QString &sql, const QList<KvValue> &values) {
        Command command;
        command.setActiveConnection(connection);
        command.setCommandText(sql);
        for (int i = 0; i < values.size(); ++i)
            command.parameters().Append(Command::CreateParameter(QString::number(i), 0, values.at(i)));
        return command.Execute();
    };
    run(insert, {KvValue(QStringLiteral("Anna")), KvValue(1)});
    // The same text is served by the statement the last run gave back.
    sqlite3_stmt *first = state.acquire(insert);
    state.release(first);
    EXPECT_EQ(state.acquire(insert), first);
    state.release(first);

    // Bindings do not outlive their run: a value left out is Null, not the last one bound.
    run(insert, {KvValue(QStringLiteral("Bruno"))});
    EXPECT_EQ(column(connection, QStringLiteral("SELECT coalesce(Livello, 'nullo') FROM Utenti ORDER BY Id")),
              (QStringList{QStringLiteral("1"), QStringLiteral("nullo")}));
    // A run that fails leaves the statement fit for the next.
    EXPECT_EQ(thrown([&] { run(insert, {KvValue(QStringLiteral("anna")), KvValue(3)}); }).number(), ErrorNumbers::DatabaseFailure);
    run(insert, {KvValue(QStringLiteral("Carla")), KvValue(3)});

    // Two open results of one text each read their own rows.
    const QString byLevel = QStringLiteral("SELECT Nome FROM Utenti WHERE coalesce(Livello, 0) >= ? ORDER BY Id");
    const std::shared_ptr<Recordset> outer = run(byLevel, {KvValue(0)});
    QStringList pairs;
    for (; !outer->eof(); outer->MoveNext()) {
        const std::shared_ptr<Recordset> inner = run(byLevel, {KvValue(3)});
        pairs << outer->field(0).value().toString() + QLatin1Char('/') + inner->field(0).value().toString();
    }
    EXPECT_EQ(pairs, (QStringList{QStringLiteral("Anna/Carla"), QStringLiteral("Bruno/Carla"), QStringLiteral("Carla/Carla")}));

    // A changed table and a file attached again under the same name are seen at the next run.
    const QString all = QStringLiteral("SELECT * FROM Utenti WHERE Id = ?");
    EXPECT_EQ(run(all, {KvValue(1)})->fields().count(), 3);
    connection.Execute(QStringLiteral("ALTER TABLE Utenti ADD COLUMN Note TEXT"));
    EXPECT_EQ(run(all, {KvValue(1)})->fields().count(), 4);
    const QString other = folder.file(QStringLiteral("altro.mdb")), third = folder.file(QStringLiteral("terzo.mdb"));
    makeDatabase(other, {QStringLiteral("CREATE TABLE Voci (Testo TEXT)"), QStringLiteral("INSERT INTO Voci VALUES ('altro')")});
    makeDatabase(third, {QStringLiteral("CREATE TABLE Voci (Testo TEXT)"), QStringLiteral("INSERT INTO Voci VALUES ('terzo')")});
    const QString entries = QStringLiteral("SELECT Testo FROM extra.Voci WHERE Testo <> ?");
    state.attach(other, QStringLiteral("extra"));
    EXPECT_EQ(run(entries, {KvValue(QString())})->field(0).value().toString(), QStringLiteral("altro"));
    state.detach(QStringLiteral("extra"));
    state.attach(third, QStringLiteral("extra"));
    EXPECT_EQ(run(entries, {KvValue(QString())})->field(0).value().toString(), QStringLiteral("terzo"));

    // A kept statement holds no lock: another connection writes the file at once.
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nome FROM Utenti WHERE Id = 1")), QStringList{QStringLiteral("Anna")});
    AdoConnection writer;
    writer.Open(QStringLiteral("Data Source=") + file);
    writer.BeginTrans();
    writer.Execute(QStringLiteral("UPDATE Utenti SET Livello = 9 WHERE Id = 1"));
    EXPECT_NO_THROW(writer.CommitTrans());
    // And a rolled back transaction leaves the kept statements working.
    connection.BeginTrans();
    run(insert, {KvValue(QStringLiteral("Dario")), KvValue(4)});
    connection.RollbackTrans();
    run(insert, {KvValue(QStringLiteral("Elena")), KvValue(5)});
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nome FROM Utenti WHERE Livello >= 4 ORDER BY Id")),
              (QStringList{QStringLiteral("Anna"), QStringLiteral("Elena")}));
}

} // namespace
