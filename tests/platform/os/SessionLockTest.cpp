#include "platform/os/LockedLines.h"
#include "platform/os/SessionLock.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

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

// A workstation that is joining holds its line before its name is written there: it is not
// named yet, neither by a blank nor by the name an earlier session left on that line.
TEST(SessionLock, AJoiningWorkstationIsNotNamedBeforeItsNameIsWritten)
{
    TempFolder folder;
    {
        SessionLock earlier(folder.path());
        ASSERT_EQ(earlier.join(QStringLiteral("uno - Rossi")), SessionLock::Taken);
    }
    // Two joins at the moment between taking their line and writing their name, each in an
    // open file of its own: line 1 still names the earlier session, line 2 was never written.
    const int joining = ::open(QFile::encodeName(SessionLock::fileOf(folder.path())).constData(), O_RDWR);
    ASSERT_GE(joining, 0);
    ASSERT_TRUE(LockedLines::set(joining, 1, F_WRLCK));
    ASSERT_TRUE(LockedLines::set(joining, 2, F_WRLCK));
    SessionLock update(folder.path()), joined(folder.path());
    EXPECT_EQ(update.connected(), QStringList());
    ASSERT_EQ(joined.join(QStringLiteral("tre - Verdi")), SessionLock::Taken);
    EXPECT_EQ(update.connected(), QStringList{QStringLiteral("tre - Verdi")});
    ::close(joining);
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
