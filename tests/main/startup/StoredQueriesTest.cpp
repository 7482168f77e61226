#include "main/common/StoredQueries.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorReporter.h"
#include "shared/system/Utility.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// A dictionary of two logical databases and an empty target with one table.
class StoredQueries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AdoConnection dictionary;
        dictionary.Create(folder.file(QStringLiteral("dictionary.mdb")));
        dictionary.Execute(QStringLiteral("CREATE TABLE QXDatabases (ID INTEGER PRIMARY KEY, NameDb VARCHAR(50) COLLATE NOCASE)"));
        dictionary.Execute(QStringLiteral("INSERT INTO QXDatabases VALUES (1, 'Kestrova'), (2, 'Regarch'), (3, 'Vuoto')"));
        dictionary.Execute(QStringLiteral("CREATE TABLE QXQuery (name VARCHAR(64) COLLATE NOCASE, body TEXT COLLATE NOCASE, "
                                          "Source INTEGER, drivercode INTEGER)"));
        dictionary.Execute(QStringLiteral("INSERT INTO QXQuery VALUES ('primi_q', 'SELECT a FROM T WHERE a < 2', 1, 1), "
                                          "('altro_q', 'SELECT a FROM T', 1, 2), ('archivio_q', 'SELECT 1 AS uno', 2, 1)"));
        AdoConnection target;
        target.Create(targetFile());
        target.Execute(QStringLiteral("CREATE TABLE T (a INTEGER)"));
        target.Execute(QStringLiteral("INSERT INTO T VALUES (1), (2)"));
    }
    QString targetFile() const { return folder.file(QStringLiteral("001.mdb")); }
    QString dictionaryText() const { return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder.file(QStringLiteral("dictionary.mdb")); }
    QString targetText() const { return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + targetFile(); }
    bool run(const QString &name) { return ModuloMain::ExecCreateQuery(name, dictionaryText(), targetText()); }
    void dictionary(const QString &sql)
    {
        AdoConnection connection;
        connection.Open(dictionaryText());
        connection.Execute(sql);
    }
    QStringList views()
    {
        AdoConnection connection;
        connection.Open(targetText());
        QStringList names;
        for (auto rows = connection.Execute(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'view' ORDER BY name"));
             !rows->eof(); rows->MoveNext())
            names << rows->value(QStringLiteral("name")).toString();
        return names;
    }
    int rowsOf(const QString &view)
    {
        AdoConnection connection;
        connection.Open(targetText());
        return connection.Execute(QStringLiteral("SELECT count(*) AS n FROM ") + view)->value(QStringLiteral("n")).toInt();
    }

    TempFolder folder;
};

TEST_F(StoredQueries, TheViewsOfTheLogicalDatabaseAreMadeAndMadeAgain)
{
    EXPECT_TRUE(run(QStringLiteral("kestrova")));
    EXPECT_EQ(views(), QStringList{QStringLiteral("primi_q")}) << "other drivers and databases are left out";
    EXPECT_EQ(rowsOf(QStringLiteral("primi_q")), 1);

    dictionary(QStringLiteral("UPDATE QXQuery SET body = 'SELECT a FROM T' WHERE name = 'primi_q'"));
    EXPECT_TRUE(run(QStringLiteral("KESTROVA")));
    EXPECT_EQ(rowsOf(QStringLiteral("primi_q")), 2) << "the view is dropped and made anew";

    EXPECT_TRUE(run(QStringLiteral("Vuoto")));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(StoredQueries, AFailureIsCollectedAndStopsTheWork)
{
    EXPECT_FALSE(run(QStringLiteral("Pippo")));
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    EXPECT_EQ(ErrorReporter::instance().item(1).description, QStringLiteral("Database Pippo inesistente nel dizionario"));
    EXPECT_EQ(ErrorReporter::instance().item(1).source, Utility::ProgramName() + QStringLiteral(".ModuloMain.ExecCreateQuery"));
    EXPECT_TRUE(ErrorReporter::instance().item(1).flag);
    EXPECT_TRUE(views().isEmpty());

    // A body the database refuses: the views before it stay, those after it are not made.
    ErrorReporter::instance().Clear();
    dictionary(QStringLiteral("INSERT INTO QXQuery VALUES ('rotta_q', 'SELEZIONA tutto', 1, 1), ('zeta_q', 'SELECT 1', 1, 1)"));
    EXPECT_FALSE(run(QStringLiteral("Kestrova")));
    EXPECT_EQ(views(), QStringList{QStringLiteral("primi_q")});
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1);

    // A target that does not exist is not made.
    ErrorReporter::instance().Clear();
    EXPECT_FALSE(ModuloMain::ExecCreateQuery(QStringLiteral("Kestrova"), dictionaryText(),
                                             QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder.file(QStringLiteral("002.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("002.mdb"))));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1);
}

TEST_F(StoredQueries, ADictionaryWithoutStoredQueriesAnswersFalseSilently)
{
    dictionary(QStringLiteral("DROP TABLE QXQuery"));
    EXPECT_FALSE(run(QStringLiteral("Kestrova")));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
    EXPECT_TRUE(views().isEmpty());
}

} // namespace
