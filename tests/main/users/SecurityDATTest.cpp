#include "main/users/SecurityDAT.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/ErrorReporter.h"
#include "shared/system/Utility.h"
#include "tests/shared/system/SystemFixtures.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class SafetyRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DatabaseCreator creator;
        creator.setDictionaryPath(dictionaryFile());
        ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("001"), 1, firmFolder()}, firmFolder(), QStringLiteral("Kestrova")));
        ASSERT_TRUE(creator.CreateDatabase({QStringLiteral("Regarch001"), 1, firmFolder()}, firmFolder(), QStringLiteral("Regarch")));
    }
    QString firmFolder() const { return folder.path(); }
    QString main() const { return folder.file(QStringLiteral("001.mdb")); }
    QString regarch() const { return folder.file(QStringLiteral("Regarch001.mdb")); }
    QString record() const { return folder.file(QStringLiteral("SECURITY.DAT")); }
    static QStringList identities(const QString &file, const QString &table)
    {
        AdoConnection connection;
        connection.Open(ConnectionText::forFile(file));
        QStringList guids;
        for (auto rows = connection.Execute(QStringLiteral("SELECT dbGUID FROM ") + table); !rows->eof(); rows->MoveNext())
            guids << rows->value(QStringLiteral("dbGUID")).toString();
        return guids;
    }
    bool create(const QString &regarchFile)
    {
        SecurityDAT writer;
        writer.PathCurrentDB = folder.path();
        return writer.CreateNewDAT(main(), regarchFile);
    }

    DatabaseFolder folder;
};

TEST_F(SafetyRecord, ANewFirmGetsOneIdentityInTheRecordAndInBothDatabases)
{
    ASSERT_TRUE(create(regarch()));
    const QByteArray content = readFile(record());
    EXPECT_TRUE(content.endsWith("\r\n"));
    EXPECT_EQ(content.count('\n'), 1) << "one line";
    EXPECT_FALSE(content.contains("01.00.01")) << "the record is enciphered";

    SecurityDAT reader;
    ASSERT_TRUE(reader.ReadDAT(record()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(reader.OUT_GUID).hasMatch()) << reader.OUT_GUID.toStdString();
    EXPECT_EQ(reader.OUT_DBStudioVersion, QStringLiteral("01.00.01"));
    EXPECT_EQ(reader.OUT_DBRegarchVersion, QStringLiteral("01.00.01"));
    EXPECT_TRUE(reader.OUT_DBStudioChecksum.isEmpty());
    EXPECT_TRUE(reader.OUT_DBRegarchChecksum.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{10}$")).match(reader.OUT_PIN).hasMatch());
    EXPECT_EQ(identities(main(), QStringLiteral("TableGUID")), QStringList{reader.OUT_GUID});
    EXPECT_EQ(identities(regarch(), QStringLiteral("regarchTableGUID")), QStringList{reader.OUT_GUID});

    // A second identity adds a row to each table.
    ASSERT_TRUE(create(regarch()));
    ASSERT_TRUE(reader.ReadDAT(record()));
    EXPECT_EQ(identities(main(), QStringLiteral("TableGUID")).size(), 2);
    EXPECT_EQ(identities(regarch(), QStringLiteral("regarchTableGUID")).value(1), reader.OUT_GUID);
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(SafetyRecord, AnArchiveThatCannotBeReadStillGivesARecord)
{
    ASSERT_TRUE(create(folder.file(QStringLiteral("manca.mdb"))));
    SecurityDAT reader;
    ASSERT_TRUE(reader.ReadDAT(record()));
    EXPECT_EQ(reader.OUT_DBRegarchVersion, QStringLiteral("impossibile determinare"));
    EXPECT_EQ(identities(main(), QStringLiteral("TableGUID")), QStringList{reader.OUT_GUID});
}

TEST_F(SafetyRecord, AWrittenRecordReadsBackAsItWas)
{
    SecurityDAT writer;
    writer.OUT_GUID = QStringLiteral("{G}");
    writer.OUT_DBStudioVersion = QStringLiteral("02.00.00");
    writer.OUT_DBRegarchChecksum = QStringLiteral("è");
    writer.OUT_PIN = QStringLiteral("pin");
    ASSERT_TRUE(writer.WriteDAT(record()));
    SecurityDAT reader;
    ASSERT_TRUE(reader.ReadDAT(record()));
    EXPECT_EQ(reader.OUT_GUID, QStringLiteral("{G}"));
    EXPECT_EQ(reader.OUT_DBStudioVersion, QStringLiteral("02.00.00"));
    EXPECT_EQ(reader.OUT_DBStudioChecksum, QString());
    EXPECT_EQ(reader.OUT_DBRegarchVersion, QString());
    EXPECT_EQ(reader.OUT_DBRegarchChecksum, QStringLiteral("è"));
    EXPECT_EQ(reader.OUT_PIN, QStringLiteral("pin"));

    writer.OUT_PIN = QStringLiteral("pin|settimo|ottavo");
    ASSERT_TRUE(writer.WriteDAT(record()));
    ASSERT_TRUE(reader.ReadDAT(record()));
    EXPECT_EQ(reader.OUT_PIN, QStringLiteral("pin")) << "fields past the sixth are ignored";
}

TEST_F(SafetyRecord, AMissingOrForeignRecordIsReportedAndChangesNothing)
{
    SecurityDAT reader;
    reader.OUT_GUID = QStringLiteral("prima");
    EXPECT_FALSE(reader.ReadDAT(folder.file(QStringLiteral("NESSUNO.DAT"))));
    EXPECT_EQ(reader.OUT_GUID, QStringLiteral("prima"));
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    EXPECT_EQ(ErrorReporter::instance().item(1).description, QStringLiteral("File '") + folder.file(QStringLiteral("NESSUNO.DAT")) + QStringLiteral("' non trovato!"));
    EXPECT_EQ(ErrorReporter::instance().item(1).source, Utility::ProgramName() + QStringLiteral(".SecurityDAT.ReadDAT"));
    EXPECT_TRUE(ErrorReporter::instance().item(1).flag);

    writeFile(record(), "");
    EXPECT_FALSE(reader.ReadDAT(record()));
    EXPECT_EQ(ErrorReporter::instance().entries().last().description,
              QStringLiteral("Il file '") + record() + QStringLiteral("' non contiene i dati richiesti!"));

    // A record enciphered with another key (a workstation setting) is not readable with this one.
    writeFile(folder.settingsFile(), "[Options]\r\nChiaveSicurezza=UnaChiaveDiversaDaQuella\r\n");
    SecurityDAT other;
    ASSERT_TRUE(other.WriteDAT(record()));
    writeFile(folder.settingsFile(), "[Options]\r\n");
    EXPECT_FALSE(reader.ReadDAT(record()));
    EXPECT_EQ(reader.OUT_GUID, QStringLiteral("prima"));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 3);
}

} // namespace
