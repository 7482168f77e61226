#include "tools/updatevarkv/Avvio.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/KvError.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace UpdateVarKV;

namespace {

TEST(CommandFiles, SplitAtEverySemicolon)
{
    const struct
    {
        const char *text;
        QStringList statements;
    } cases[] = {
        {"A;B;", {QStringLiteral("A"), QStringLiteral("B")}},
        {"A;B", {QStringLiteral("A"), QStringLiteral("B")}},
        {"A;B;  ", {QStringLiteral("A"), QStringLiteral("B")}},
        {"A;B;\r\n", {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("\r\n")}},
        {"A;;B", {QStringLiteral("A"), QString(), QStringLiteral("B")}},
        {"INSERT INTO T VALUES ('a;b')", {QStringLiteral("INSERT INTO T VALUES ('a"), QStringLiteral("b')")}},
        {"", {QString()}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Avvio::Statements(QString::fromLatin1(c.text)), c.statements) << c.text;
}

TEST(CommandFiles, PlaceholdersNameTheFirmsTables)
{
    Database firm;
    firm.GEN_Path = QStringLiteral("/dati/001/001.MDB");
    firm.Regarch_Path = QStringLiteral("/dati/001/Regarch001.mdb");
    const QString dictionary = dictionaryFile();
    const struct
    {
        const char *text;
        QString dictionary;
        QString replaced;
    } cases[] = {
        {"UPDATE {Soggetto} SET x = 1", dictionary, QStringLiteral("UPDATE [/dati/001/001].[Soggetto] SET x = 1")},
        {"SELECT * FROM {regarchlckSesso} JOIN {REGARCHLCKSESSO}", dictionary,
         QStringLiteral("SELECT * FROM [/dati/001/Regarch001].[regarchlckSesso] JOIN [/dati/001/Regarch001].[regarchlckSesso]")},
        {"DELETE FROM {Ignota}", dictionary, QStringLiteral("DELETE FROM {Ignota}")},
        {"UPDATE {Soggetto} SET x = '{' WHERE 1", dictionary, QStringLiteral("UPDATE [/dati/001/001].[Soggetto] SET x = '{' WHERE 1")},
        {"UPDATE {Soggetto", dictionary, QStringLiteral("UPDATE {Soggetto")},
        {"UPDATE {Soggetto} SET x = 1", QString(), QStringLiteral("UPDATE {Soggetto} SET x = 1")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Avvio::SostituisciTabelle(QString::fromLatin1(c.text), c.dictionary, firm), c.replaced) << c.text;
    // A table of the dictionary's third database cannot be named: the file fails, it is not emptied.
    EXPECT_THROW(Avvio::SostituisciTabelle(QStringLiteral("DELETE FROM {normativa}"), dictionary, firm), KvError);
}

QString versionOf(const QString &file, const QString &table)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(file));
    auto rows = connection.Execute(QStringLiteral("SELECT Versione FROM ") + table);
    return rows->eof() ? QString() : rows->value(QStringLiteral("Versione")).toString();
}

// Two small databases of one firm and an update folder.
class CommandRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        firm.Name = QStringLiteral("Studio Uno");
        firm.GEN_Path = folder.file(QStringLiteral("001.mdb"));
        firm.Regarch_Path = folder.file(QStringLiteral("Regarch001.mdb"));
        for (const auto &[file, table] : {std::pair{firm.GEN_Path, QStringLiteral("Versione")},
                                          std::pair{firm.Regarch_Path, QStringLiteral("regarchVersione")}}) {
            AdoConnection made;
            made.Create(file);
            made.Execute(QStringLiteral("CREATE TABLE %1 (Versione VARCHAR(8))").arg(table));
            made.Execute(QStringLiteral("INSERT INTO %1 VALUES ('01.00.00')").arg(table));
            made.Close();
        }
    }
    QString file(const QString &name, const QByteArray &text)
    {
        const QString path = folder.file(QStringLiteral("cmd/") + name);
        writeFile(path, text);
        return path;
    }

    TempFolder folder;
    Database firm;
    Avvio avvio{QString()};
};

TEST_F(CommandRun, AFailingStatementIsLoggedTheRestTriedAndTheFolderRolledBack)
{
    const QString first = file(QStringLiteral("STR01.txt"), "UPDATE Versione SET Versione = '01.01.00';\r\nCREATE TABLE A (x);\r\n"
                                                            "INSERT INTO Manca VALUES (1);\r\nCREATE TABLE B (x);\r\nCREATE TABLE C (x)");
    QString log;
    EXPECT_FALSE(avvio.EseguiComandi(firm.GEN_Path, {first}, log, false, firm, QString()));
    EXPECT_TRUE(log.startsWith(QStringLiteral("\tComando: ") + first + QStringLiteral(".\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tEsito  riga:2  aggiornamento effettuato con successo.\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tEsito riga:3 si è verificato un errore durante l'aggiornamento:\r\n\t\t")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tEsito  riga:5  aggiornamento effettuato con successo.\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tLe modifiche di questi comandi sono state annullate.\r\n")));
    EXPECT_EQ(versionOf(firm.GEN_Path, QStringLiteral("Versione")), QStringLiteral("01.00.00"));

    log.clear();
    EXPECT_TRUE(avvio.EseguiComandi(firm.GEN_Path, {file(QStringLiteral("STR02.txt"), "UPDATE Versione SET Versione = '01.01.00';\r\n")},
                                    log, false, firm, QString()));
    EXPECT_TRUE(log.endsWith(QStringLiteral("\tEsito  riga:2  aggiornamento effettuato con successo.\r\n"))) << qPrintable(log);
    EXPECT_EQ(versionOf(firm.GEN_Path, QStringLiteral("Versione")), QStringLiteral("01.01.00"));
}

TEST_F(CommandRun, CommonFilesReachBothDatabasesAndAnUnknownDatabaseFails)
{
    QString log;
    const QString common = file(QStringLiteral("CMD01.txt"), "UPDATE {Versione} SET Versione = (SELECT Versione || 'x' FROM {regarchVersione});");
    ASSERT_TRUE(avvio.EseguiComandi(firm.Regarch_Path, {common}, log, true, firm, dictionaryFile())) << qPrintable(log);
    EXPECT_EQ(versionOf(firm.GEN_Path, QStringLiteral("Versione")), QStringLiteral("01.00.00x"));

    log.clear();
    const QString third = file(QStringLiteral("CMD02.txt"), "DELETE FROM {normativa};");
    EXPECT_FALSE(avvio.EseguiComandi(firm.Regarch_Path, {common, third}, log, true, firm, dictionaryFile()));
    EXPECT_TRUE(log.contains(QStringLiteral("\tERRORE : La tabella normativa appartiene al database 'DITTATMP'"))) << qPrintable(log);
    EXPECT_EQ(versionOf(firm.GEN_Path, QStringLiteral("Versione")), QStringLiteral("01.00.00x"));   // the first file rolled back too
}

// A command file holding bytes that are not text is refused whole, named with the byte;
// none of its statements, nor those of the files before it, stay.
TEST_F(CommandRun, AFileThatIsNotTextIsRefused)
{
    const struct
    {
        QByteArray text;
        const char *position, *byte;
    } cases[] = {
        {QByteArray("\0UPDATE Versione SET Versione = '01.01.00';", 43), "1", "00"},
        {QByteArray("UPDATE Versione SET Versione = '01.01.00';\x01", 43), "43", "01"},
        {QByteArray("UPDATE Versione SET Versione = '01.01.00'; -- \x81", 47), "47", "81"},
    };
    const QString first = file(QStringLiteral("STR01.txt"), "UPDATE Versione SET Versione = '01.00.01';");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        const QString second = file(QStringLiteral("STR02.txt"), c.text);
        QString log;
        EXPECT_FALSE(avvio.EseguiComandi(firm.GEN_Path, {first, second}, log, false, firm, QString()));
        EXPECT_TRUE(log.contains(QStringLiteral("\tERRORE : Il file di comandi %1 non è un file di testo: il byte %2 vale 0x%3. (-1)")
                                     .arg(second, QString::fromLatin1(c.position), QString::fromLatin1(c.byte))))
            << qPrintable(log);
        EXPECT_FALSE(log.contains(QStringLiteral("Comando: ") + second + QStringLiteral(".\r\n\tEsito")));
        EXPECT_EQ(versionOf(firm.GEN_Path, QStringLiteral("Versione")), QStringLiteral("01.00.00"));
    }
}

TEST_F(CommandRun, AMissingDatabaseIsNeverMade)
{
    QFile::remove(firm.GEN_Path);
    QString log;
    EXPECT_FALSE(avvio.EseguiComandi(firm.GEN_Path, {file(QStringLiteral("STR01.txt"), "SELECT 1;")}, log, false, firm, QString()));
    EXPECT_TRUE(log.startsWith(QStringLiteral("\tERRORE : File non trovato: "))) << qPrintable(log);
    log.clear();
    EXPECT_FALSE(avvio.EseguiComandi(firm.Regarch_Path, {file(QStringLiteral("CMD01.txt"), "SELECT 1;")}, log, true, firm, QString()));
    EXPECT_TRUE(log.contains(QStringLiteral("File non trovato"))) << qPrintable(log);
    EXPECT_FALSE(QFileInfo::exists(firm.GEN_Path));
}

TEST_F(CommandRun, AFirmTakesItsVersionsAndStopsAtTheFirstFailure)
{
    const QString root = folder.file(QStringLiteral("root"));
    writeFile(root + QStringLiteral("/01.01.00/DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '01.01.00';");
    writeFile(root + QStringLiteral("/01.02.00/DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '01.02.00';");
    writeFile(root + QStringLiteral("/01.02.00/DBRegarch/STR01.txt"), "UPDATE Nessuna SET x = 1;");
    writeFile(root + QStringLiteral("/01.03.00/DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '01.03.00';");
    ASSERT_TRUE(avvio.aggiornamenti.Init(root, QStringLiteral("01.03.00")));

    // Only the main database's range: its block and the common one, no archive block.
    firm.GEN_UpdateFromVersion = QStringLiteral("01.01.00");
    firm.GEN_UpdateToVersion = QStringLiteral("01.01.00");
    firm.GEN_Version = QStringLiteral("01.00.00");
    firm.Regarch_Version = QStringLiteral("01.02.00");
    QString log;
    ASSERT_TRUE(avvio.AggiornaDatabase(firm, log)) << qPrintable(log);
    const QString header = QStringLiteral("DB Regarch     : ") + firm.Regarch_Path + QStringLiteral(", ver. 01.02.00");
    const QString rule(std::max(header.size(), (QStringLiteral("DB Generale: ") + firm.GEN_Path + QStringLiteral(", ver. 01.00.00")).size()),
                       QLatin1Char('-'));
    EXPECT_TRUE(log.startsWith(QStringLiteral("\r\n") + rule + QStringLiteral("\r\nAggiornamento database: Studio Uno\r\n")));
    EXPECT_TRUE(log.contains(header + QStringLiteral("\r\n") + rule + QStringLiteral("\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\n* DB Generale - aggiornamento alla versione 01.01.00\r\n  Esecuzione dei comandi.\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\n* Entrambi i DB - aggiornamento alla versione 01.01.00\r\n"
                                            "  Nessun file di comandi comuni è stato trovato in questo aggiornamento.\r\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("* DB Regarch")));
    EXPECT_FALSE(log.contains(QStringLiteral("alla versione 01.02.00")));
    EXPECT_FALSE(log.contains(QStringLiteral("Allineamento")));   // no dictionary in these versions

    // Both ranges up to 01.03.00: the archive folder of 01.02.00 fails, and neither database
    // takes 01.02.00; the main folder's work stays done, and is not done again.
    firm.GEN_UpdateFromVersion = QStringLiteral("01.02.00");
    firm.GEN_UpdateToVersion = QStringLiteral("01.03.00");
    firm.Regarch_UpdateFromVersion = QStringLiteral("01.02.00");
    firm.Regarch_UpdateToVersion = QStringLiteral("01.03.00");
    log.clear();
    EXPECT_FALSE(avvio.AggiornaDatabase(firm, log));
    EXPECT_TRUE(log.endsWith(QStringLiteral("\r\nProcedura di aggiornamento del database Studio Uno interrotta! (-1)\r\n"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("* DB Regarch - aggiornamento alla versione 01.02.00\r\n  Esecuzione dei comandi.\r\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("alla versione 01.03.00")));
    EXPECT_EQ(versionOf(firm.GEN_Path, QStringLiteral("Versione")), QStringLiteral("01.01.00"));
    EXPECT_EQ(versionOf(firm.Regarch_Path, QStringLiteral("regarchVersione")), QStringLiteral("01.00.00"));

    writeFile(root + QStringLiteral("/01.02.00/DBRegarch/STR01.txt"), "UPDATE regarchVersione SET Versione = '01.02.00';");
    writeFile(root + QStringLiteral("/01.02.00/DBGEN/STR01.txt"), "INSERT INTO Manca VALUES (1);");   // would fail if run again
    ASSERT_TRUE(avvio.aggiornamenti.Init(root, QStringLiteral("01.03.00")));
    log.clear();
    EXPECT_TRUE(avvio.AggiornaDatabase(firm, log)) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("* DB Generale - aggiornamento alla versione 01.02.00\r\n"
                                            "  Allineamento e comandi già eseguiti da un aggiornamento non completato: non vengono ripetuti.\r\n")))
        << qPrintable(log);
    EXPECT_EQ(versionOf(firm.GEN_Path, QStringLiteral("Versione")), QStringLiteral("01.03.00"));
    EXPECT_EQ(versionOf(firm.Regarch_Path, QStringLiteral("regarchVersione")), QStringLiteral("01.02.00"));
}

} // namespace
