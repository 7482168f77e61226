#include "platform/os/FileLock.h"
#include "platform/os/SharedFolder.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(KV_BIN_DIR "/Kestrova");

TEST(SharedFolder, OnALocalFolderALockHeldHereIsRefusedToTheOtherProcess)
{
    TempFolder folder;
    EXPECT_FALSE(SharedFolder::isNetwork(folder.path()));
    EXPECT_EQ(SharedFolder::locksOf(folder.path()), SharedFolder::Locks::Local);
    EXPECT_EQ(SharedFolder::checkLocks(folder.path(), kProgram), SharedFolder::Locks::Honoured);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "the check file is removed";
}

TEST(SharedFolder, TheOtherProcessTellsWhetherItGotTheLock)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("verifica"));
    QFile(file).open(QIODevice::WriteOnly);
    // A lock of another open file refuses, one that nobody holds is taken, a file that is
    // not there is no answer.
    EXPECT_EQ(SharedFolder::probe(file), SharedFolder::ProbeTaken);
    FileLock held(file);
    ASSERT_EQ(held.tryLock(), FileLock::Taken);
    EXPECT_EQ(SharedFolder::probe(file), SharedFolder::ProbeRefused);
    EXPECT_EQ(SharedFolder::probe(folder.file(QStringLiteral("manca"))), SharedFolder::ProbeFailed);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("manca"))));
    held.release();
    EXPECT_EQ(SharedFolder::probe(file), SharedFolder::ProbeTaken);
}

TEST(SharedFolder, WithoutAnAnswerFromTheOtherProcessTheLocksAreUnchecked)
{
    TempFolder folder;
    const struct
    {
        QString folder;
        QString program;
    } cases[] = {
        {folder.path(), QStringLiteral("/bin/true")},                       // no probe: exits 0
        {folder.path(), folder.file(QStringLiteral("nessun-programma"))},   // does not start
        {folder.file(QStringLiteral("manca")), kProgram},                   // no check file can be made
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(qPrintable(test.folder + QLatin1Char(' ') + test.program));
        EXPECT_EQ(SharedFolder::checkLocks(test.folder, test.program), SharedFolder::Locks::Unchecked);
    }
}

} // namespace
