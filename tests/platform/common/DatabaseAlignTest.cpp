/*
 * Checks that aligning a firm's databases with a newer dictionary adds what is missing and keeps
 * what the firm already has. The fixture makes two databases from the build's dictionary and
 * writes a newer one beside them; the tests then change a file, align it and read the result back.
 * Reading goes through helpers that open a connection of their own, so what they see is what
 * reached the file. The counts of tables, columns and views made, and the log, are part of what is
 * checked.
 */
#include "platform/common/DatabaseCreator.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/os/Windows1252.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UpdateInstallation.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// SQLite's table_info gives no rows for a name it does not know, so an empty list means that the
// table is absent. It lists the columns of views too, which the failure test relies on.
QStringList columnsOf(const QString &file, const QString &table)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(file));
    QStringList names;
    for (auto rows = connection.Execute(QStringLiteral("PRAGMA table_info([%1])").arg(table)); !rows->eof(); rows->MoveNext())
        names << rows->value(QStringLiteral("name")).toString();
    return names;
}

// The query must name its result v. No row gives a null text, which compares equal to an empty
// one.
QString scalar(const QString &file, const QString &sql)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(file));
    auto rows = connection.Execute(sql);
    return rows->eof() ? QString() : rows->value(QStringLiteral("v")).toString();
}

// A firm's two databases made from the build's dictionary, and a newer dictionary.
class AlignedFirm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DatabaseCreator creator;
        creator.setDictionaryPath(dictionaryFile());
        ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("001"), 1, folder.path()}, folder.path(), QStringLiteral("Kestrova")));
        ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("Regarch001"), 1, folder.path()}, folder.path(), QStringLiteral("Regarch")));
        // Written after both databases are made, and used by align; the databases themselves come
        // from the build's dictionary and so lack the newer parts.
        UpdateInstallation::writeNewerDictionary(newer());
    }
    QString mainFile() const { return folder.file(QStringLiteral("001.mdb")); }
    QString regarchFile() const { return folder.file(QStringLiteral("Regarch001.mdb")); }
    QString newer() const { return folder.file(QStringLiteral("dictionary.mdb")); }
    // Runs one alignment of the file against the newer dictionary, with a new creator each time.
    // The logical name chooses which of the dictionary's databases the file is compared with. The
    // log is decoded only when the caller asks for it.
    bool align(const QString &file, const QString &logical, int &tables, int &columns, int &views, QString *log = nullptr)
    {
        DatabaseCreator creator;
        creator.setDictionaryPath(newer());
        const bool ok = creator.AlignDatabase({QFileInfo(file).completeBaseName(), 1, QString(), file}, logical, tables, columns, views);
        if (log)
            *log = Windows1252::decode(readFile(creator.logFile()));
        return ok;
    }

    TempFolder folder;
};

// A firm made before the counter of the service changes gets the counter and the triggers
// that count, once and again without a failure; every writer of the services then counts.
TEST_F(AlignedFirm, BringsTheTriggersOfATableAndTheirCounterToAnOlderFirm)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(mainFile()));
    for (auto rows = connection.Execute(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'trigger'")); !rows->eof(); rows->MoveNext())
        connection.Execute(QStringLiteral("DROP TRIGGER [%1]").arg(rows->value(QStringLiteral("name")).toString()));
    // Together with the triggers dropped above, this takes the file back to the state of an older
    // firm.
    connection.Execute(QStringLiteral("DROP TABLE ContatorePrestazioni"));
    connection.Close();
    // The inner SELECT sorts the names before they are joined, so the text can be compared as a
    // whole.
    const QString triggers = QStringLiteral("SELECT group_concat(name, ',') AS v FROM (SELECT name FROM sqlite_schema WHERE type = 'trigger' ORDER BY name)");
    EXPECT_EQ(scalar(mainFile(), triggers), QString());

    // The first round has one table to make, the counter. The second must find it there and make
    // none, and must succeed although the triggers already exist.
    for (int round = 0; round < 2; ++round) {
        DatabaseCreator creator;
        creator.setDictionaryPath(dictionaryFile());
        // Starting at -1 shows whether the call really sets the counts, since a true result can be
        // 0.
        int tables = -1, columns = -1, views = -1;
        ASSERT_TRUE(creator.AlignDatabase({QStringLiteral("001"), 1, QString(), mainFile()}, QStringLiteral("Kestrova"), tables, columns, views))
            << qPrintable(Windows1252::decode(readFile(creator.logFile())));
        EXPECT_EQ(tables, round == 0 ? 1 : 0);
    }
    EXPECT_EQ(scalar(mainFile(), triggers),
              QStringLiteral("trg_DettaglioPrestazioni_Eliminazione,trg_DettaglioPrestazioni_Inserimento,trg_DettaglioPrestazioni_Modifica,"
                             "trg_Prestazioni_Eliminazione,trg_Prestazioni_Inserimento,trg_Prestazioni_Modifica"));
    connection.Open(ConnectionText::forFile(mainFile()));
    // The counter's row is put in at 0 before the writes that are to be counted.
    connection.Execute(QStringLiteral("INSERT INTO ContatorePrestazioni (IDContatore, Modifiche, Raggruppamento) VALUES (1, 0, 0)"));
    connection.Execute(QStringLiteral("INSERT INTO Prestazioni (Descrizione, ImportoEuro) VALUES ('Paghe', 10)"));
    // last_insert_rowid() ties the detail to the service inserted just before, so both statements
    // need the same connection with no other insert between them.
    connection.Execute(QStringLiteral("INSERT INTO DettaglioPrestazioni (IDPrestazione, IDCliente) VALUES (last_insert_rowid(), 1)"));
    connection.Execute(QStringLiteral("UPDATE Prestazioni SET ImportoEuro = 20"));
    connection.Execute(QStringLiteral("DELETE FROM DettaglioPrestazioni"));
    connection.Close();
    // Four statements, each touching one row: insert service, insert detail, update service,
    // delete detail. The count goes from 0 to 4.
    EXPECT_EQ(scalar(mainFile(), QStringLiteral("SELECT Modifiche AS v FROM ContatorePrestazioni")), QStringLiteral("4"));
}

TEST_F(AlignedFirm, MakesWhatIsMissingAndLeavesTheRest)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(regarchFile()));
    connection.Execute(QStringLiteral("CREATE TABLE Propria (x INTEGER)"));   // not in the dictionary: stays
    // A version set by hand, so that an alignment that wrote the version again would show.
    connection.Execute(QStringLiteral("UPDATE regarchVersione SET Versione = '01.00.07'"));
    connection.Close();
    // Counted before the alignment, to be compared with the number of rows that carry the new
    // column's default afterwards.
    const int sexes = scalar(regarchFile(), QStringLiteral("SELECT COUNT(*) AS v FROM regarchlckSesso")).toInt();

    int tables = -1, columns = -1, views = -1;
    QString log;
    ASSERT_TRUE(align(mainFile(), QStringLiteral("Kestrova"), tables, columns, views, &log)) << qPrintable(log);
    // The newer dictionary brings this database one table, Promemoria with its index, and no new
    // columns.
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(columns, 0);
    EXPECT_GE(views, 1);
    EXPECT_EQ(columnsOf(mainFile(), QStringLiteral("Promemoria")), (QStringList{QStringLiteral("IDPromemoria"), QStringLiteral("Testo")}));
    EXPECT_EQ(scalar(mainFile(), QStringLiteral("SELECT COUNT(*) AS v FROM sqlite_schema WHERE type = 'index' AND name = 'Promemoria_Testo'")),
              QStringLiteral("1"));
    EXPECT_TRUE(log.contains(QStringLiteral("Tabella Promemoria creata")));

    ASSERT_TRUE(align(regarchFile(), QStringLiteral("Regarch"), tables, columns, views, &log)) << qPrintable(log);
    EXPECT_EQ(tables, 0);
    EXPECT_EQ(columns, 1);
    EXPECT_TRUE(columnsOf(regarchFile(), QStringLiteral("regarchlckSesso")).contains(QStringLiteral("Nota")));
    // The rows are the same, with the column's default; the version and the own table are untouched.
    EXPECT_EQ(scalar(regarchFile(), QStringLiteral("SELECT COUNT(*) AS v FROM regarchlckSesso WHERE Nota = 'nessuna'")).toInt(), sexes);
    EXPECT_EQ(scalar(regarchFile(), QStringLiteral("SELECT Versione AS v FROM regarchVersione")), QStringLiteral("01.00.07"));
    EXPECT_EQ(columnsOf(regarchFile(), QStringLiteral("Propria")), QStringList{QStringLiteral("x")});
    EXPECT_TRUE(columnsOf(regarchFile(), QStringLiteral("Promemoria")).isEmpty());   // the other database's table

    // A second alignment finds nothing to make but the views.
    ASSERT_TRUE(align(regarchFile(), QStringLiteral("Regarch"), tables, columns, views));
    // The previous call left columns at 1, so a sum of 0 also shows that the counts start afresh
    // with each call.
    EXPECT_EQ(tables + columns, 0);
}

TEST_F(AlignedFirm, AMissingFileIsNeverMadeAndTheLogIsWindows1252)
{
    const QString missing = folder.file(QStringLiteral("002.mdb"));
    int tables = -1, columns = -1, views = -1;
    QString log;
    EXPECT_FALSE(align(missing, QStringLiteral("Kestrova"), tables, columns, views, &log));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(log.contains(QStringLiteral("File non trovato: ") + missing)) << qPrintable(log);
    // They came in as -1 each, so the sum of 0 shows that a refused file still sets them.
    EXPECT_EQ(tables + columns + views, 0);

    DatabaseCreator creator;
    creator.setDictionaryPath(newer());
    creator.AlignDatabase({QStringLiteral("001"), 1, QString(), mainFile()}, QStringLiteral("Inesistente"), tables, columns, views);
    // The raw bytes are kept because the last check is about the encoding: in UTF-8 "è" is the
    // pair C3 A8, in Windows-1252 the single byte E8.
    const QByteArray bytes = readFile(creator.logFile());
    EXPECT_TRUE(Windows1252::decode(bytes).contains(QStringLiteral("Database Inesistente inesistente nel dizionario")));
    // "è" of the log's texts is one byte.
    EXPECT_FALSE(bytes.contains("\xc3\xa8"));
}

TEST_F(AlignedFirm, AFailureLeavesTheFileAsItWas)
{
    // A column the database cannot add (NOT NULL without a default) stops the whole alignment.
    AdoConnection dictionary;
    dictionary.Open(ConnectionText::forFile(newer()));
    auto rows = dictionary.Execute(QStringLiteral("SELECT DDL FROM QXTables WHERE Name = 'Versione'"));
    QString ddl = rows->value(QStringLiteral("DDL")).toString();
    // The result is closed before the update, so that no open read stands on the table about to be
    // written.
    rows->Close();
    // The new column goes in before the last parenthesis, the one that closes the table; an
    // earlier one may belong to a type or a constraint.
    dictionary.Execute(QStringLiteral("UPDATE QXTables SET DDL = '%1' WHERE Name = 'Versione'")
                           .arg(ddl.insert(ddl.lastIndexOf(QLatin1Char(')')), QStringLiteral(", Obbligo INTEGER NOT NULL"))));
    dictionary.Close();
    AdoConnection target;
    target.Open(ConnectionText::forFile(mainFile()));
    // A view under a name the dictionary also uses, with a column of its own: if the alignment
    // replaced it and did not undo that, Vecchia would be gone.
    target.Execute(QStringLiteral("CREATE VIEW soggetto_q AS SELECT 1 AS Vecchia"));
    target.Close();

    int tables = -1, columns = -1, views = -1;
    QString log;
    EXPECT_FALSE(align(mainFile(), QStringLiteral("Kestrova"), tables, columns, views, &log));
    EXPECT_TRUE(log.contains(QStringLiteral("Errore"))) << qPrintable(log);
    // Promemoria is missing from this file too and could be made without trouble. Its absence
    // shows that the failure on one table undoes or prevents the work on the others.
    EXPECT_TRUE(columnsOf(mainFile(), QStringLiteral("Promemoria")).isEmpty());
    EXPECT_FALSE(columnsOf(mainFile(), QStringLiteral("Versione")).contains(QStringLiteral("Obbligo")));
    EXPECT_EQ(columnsOf(mainFile(), QStringLiteral("soggetto_q")), QStringList{QStringLiteral("Vecchia")});   // the view as it was
}

TEST(ColumnDefinitions, AreTakenAsWrittenWithoutCommentsOrConstraints)
{
    // Four commas here do not separate columns: in the line comment, the bracketed name, the
    // quoted default and DECIMAL(10,2). Splitting at each comma would cut those definitions apart.
    // The two table constraints at the end are not columns and must drop out, while PRIMARY KEY
    // and NOT NULL inside a column stay with it.
    const QString ddl = QStringLiteral("CREATE TABLE T (\n  ID INTEGER PRIMARY KEY, -- the key, of course\n"
                                       "  [Nome, intero] VARCHAR(10) DEFAULT 'a,b',\n  Importo DECIMAL(10,2) /* euro */ NOT NULL DEFAULT 0,\n"
                                       "  PRIMARY KEY (ID),\n  UNIQUE (Importo)\n)");
    EXPECT_EQ(DatabaseCreator::columnDefinitions(ddl),
              (QStringList{QStringLiteral("ID INTEGER PRIMARY KEY"), QStringLiteral("[Nome, intero] VARCHAR(10) DEFAULT 'a,b'"),
                           QStringLiteral("Importo DECIMAL(10,2) NOT NULL DEFAULT 0")}));
}

} // namespace
