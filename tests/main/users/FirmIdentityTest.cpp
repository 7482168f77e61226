/*
 * Checks that a newly created firm has one identity, written alike in its SECURITY.DAT file, its
 * main database and its regarch database.
 */
#include "main/users/SecurityDAT.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "tests/main/users/UsersFixtures.h"

namespace {

// The table name is joined into the SQL as it stands, so pass fixed names only.
QStringList identities(const QString &file, const QString &table)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(file));
    QStringList guids;
    for (auto rows = connection.Execute(QStringLiteral("SELECT dbGUID FROM ") + table); !rows->eof(); rows->MoveNext())
        guids << rows->value(QStringLiteral("dbGUID")).toString();
    return guids;
}

using FirmIdentity = CreatedFirm;

TEST_F(FirmIdentity, TheCreationWritesTheSafetyRecordWithTheIdentityOfBothDatabases)
{
    SecurityDAT record;
    ASSERT_TRUE(record.ReadDAT(folder.file(QStringLiteral("001") + QDir::separator() + QStringLiteral("SECURITY.DAT"))));
    // A GUID in braces: 32 digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(record.OUT_GUID.size(), 38);
    // Comparing with a list of one also proves that the table has a single row.
    EXPECT_EQ(identities(mainFile(), QStringLiteral("TableGUID")), QStringList{record.OUT_GUID});
    EXPECT_EQ(identities(regarchFile(), QStringLiteral("regarchTableGUID")), QStringList{record.OUT_GUID});
    EXPECT_EQ(record.OUT_DBStudioVersion, QStringLiteral("01.00.01"));
    EXPECT_EQ(record.OUT_DBRegarchVersion, QStringLiteral("01.00.01"));
    EXPECT_EQ(record.OUT_PIN.size(), 10);
}

} // namespace
