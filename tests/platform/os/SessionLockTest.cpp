#include "platform/os/SessionLock.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each object opens the file on its own, as another program would: its locks are its own.
TEST(SessionLock, AnOperationBeginsOnlyWithNoWorkstationInAndNoneEntersUntilItEnds)
{
    TempFolder folder;
    SessionLock first(folder.path()), second(folder.path()), update(folder.path());
    ASSERT_EQ(first.join(QStringLiteral("uno - Rossi")), SessionLock::Taken);
    ASSERT_EQ(second.join(QStringLiteral("due - Bianchi")), SessionLock::Taken);
    second.setWho(QStringLiteral("due - Verdi"));

    EXPECT_EQ(update.beginOperation(QStringLiteral("l'aggiornamento dei database")), SessionLock::Busy);
    EXPECT_EQ(update.connected(), (QStringList{QStringLiteral("uno - Rossi"), QStringLiteral("due - Verdi")}));
    EXPECT_TRUE(update.operation().isEmpty());
    // A session's own lock turns exclusive only when it is the only one.
    EXPECT_EQ(first.beginOperation(QStringLiteral("il ripristino")), SessionLock::Busy);
    EXPECT_EQ(first.connected(), QStringList{QStringLiteral("due - Verdi")});

    second.release();
    ASSERT_EQ(first.beginOperation(QStringLiteral("il ripristino")), SessionLock::Taken);
    EXPECT_EQ(second.join(QStringLiteral("due - Verdi")), SessionLock::Busy);
    EXPECT_TRUE(second.operation().startsWith(QStringLiteral("il ripristino sulla postazione "))) << qPrintable(second.operation());
    EXPECT_EQ(update.beginOperation(QStringLiteral("l'aggiornamento dei database")), SessionLock::Busy);
    EXPECT_EQ(update.connected(), QStringList{QStringLiteral("uno - Rossi")}) << "a workstation that could not enter is not connected";

    first.endOperation();
    EXPECT_EQ(second.join(QStringLiteral("due - Verdi")), SessionLock::Taken);
    first.release();
    second.release();
    ASSERT_EQ(update.beginOperation(QStringLiteral("l'aggiornamento dei database")), SessionLock::Taken);
    EXPECT_EQ(first.join(QStringLiteral("uno - Rossi")), SessionLock::Busy);
    EXPECT_TRUE(first.operation().startsWith(QStringLiteral("l'aggiornamento dei database sulla postazione ")));
    update.endOperation();
    EXPECT_EQ(first.join(QStringLiteral("uno - Rossi")), SessionLock::Taken);
}

TEST(SessionLock, AFolderThatCannotHoldTheFileFails)
{
    TempFolder folder;
    SessionLock session(folder.file(QStringLiteral("manca")));
    EXPECT_EQ(session.join(QStringLiteral("uno")), SessionLock::Failed);
    EXPECT_FALSE(session.errorString().isEmpty());
    EXPECT_EQ(session.beginOperation(QStringLiteral("il ripristino")), SessionLock::Failed);
}

} // namespace
