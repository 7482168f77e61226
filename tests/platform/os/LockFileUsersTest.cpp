#include "platform/os/LockFileUsers.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

TEST(LockFileUsers, EveryHolderKeepsItsLineWhileConnected)
{
    TempFolder folder;
    const QString database = folder.file(QStringLiteral("001.mdb"));
    QStringList users;
    EXPECT_EQ(LockFileUsers::GetUsers(users, database, LockFileUsers::ConnectedUsers), LockFileUsers::NoRegister);
    EXPECT_EQ(LockFileUsers::registerOf(database), folder.file(QStringLiteral("001.ldb")));

    const QString me = QSysInfo::machineHostName();
    LockFileUsers first, second;
    LockFileUsers::setOperatorName(QStringLiteral("Mario Rossi"));
    ASSERT_TRUE(first.hold(database));
    LockFileUsers::setOperatorName(QStringLiteral("Luca Bianchi"));
    ASSERT_TRUE(second.hold(database));
    LockFileUsers::setOperatorName(QString());
    ASSERT_EQ(LockFileUsers::GetUsers(users, database, LockFileUsers::ConnectedUsers), 2);
    EXPECT_EQ(users, (QStringList{me + QStringLiteral(" - Mario Rossi"), me + QStringLiteral(" - Luca Bianchi")}));

    // A line left by a holder that died without cleaning up is stale: its lock is gone.
    {
        QFile file(LockFileUsers::registerOf(database));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(2 * 128);
        file.write(QByteArray("ALTROPC - Anna").leftJustified(127, ' ') + '\n');
    }
    EXPECT_EQ(LockFileUsers::GetUsers(users, database, LockFileUsers::ConnectedUsers), 2);
    EXPECT_EQ(LockFileUsers::GetUsers(users, database, LockFileUsers::AllUsers), 3);
    EXPECT_EQ(users.last(), QStringLiteral("ALTROPC - Anna"));

    first.release(database);
    ASSERT_EQ(LockFileUsers::GetUsers(users, database, LockFileUsers::ConnectedUsers), 1);
    EXPECT_EQ(users, QStringList{me + QStringLiteral(" - Luca Bianchi")});

    // A new holder takes the first free line, the stale one included.
    LockFileUsers third;
    ASSERT_TRUE(third.hold(database));
    third.releaseAll();
    second.releaseAll();
    EXPECT_EQ(LockFileUsers::GetUsers(users, database, LockFileUsers::ConnectedUsers), 0);
    EXPECT_EQ(LockFileUsers::GetUsers(users, database, 7), LockFileUsers::InvalidOptions);
    EXPECT_FALSE(LockFileUsers::GetError(LockFileUsers::NoRegister).isEmpty());
}

} // namespace
