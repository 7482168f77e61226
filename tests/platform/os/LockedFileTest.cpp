#include "platform/os/LockFileUsers.h"
#include "platform/os/LockedFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WorkstationProcess.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void age(const QString &path, int milliseconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addMSecs(-milliseconds), QFileDevice::FileModificationTime));
}

// The start's removal of the lock a program died in: an empty lock file is taken once it
// stayed empty past its grace time, never while its program may still be filling it, and a
// filled one that a live program holds stays whatever its age.
TEST(LockedFile, AnEmptyLockIsStaleOnlyOnceItStayedEmpty)
{
    struct Case
    {
        const char *name;
        bool held;
        int age;
        bool removed;
    } cases[] = {
        {"empty, left by a kill", false, 5000, true},
        {"empty, being filled", false, 0, false},
        {"held by a live program", true, 5000, false},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        const QString file = folder.file(QStringLiteral("studio.ini"));
        const QString lockFile = file + QStringLiteral(".lock");
        QLockFile held(lockFile);
        if (c.held)
            ASSERT_TRUE(held.tryLock(0)) << c.name;
        else
            writeFile(lockFile, QByteArray());
        age(lockFile, c.age);
        LockedFile::removeStale(file);
        EXPECT_EQ(!QFile::exists(lockFile), c.removed) << c.name;
    }
}

// Two programs rewrite the firm list at once, both finding the lock a kill left empty,
// while a third looks for stale locks all along and finds theirs empty at the instant each
// is made: no rewrite is lost, so the lock was never held twice.
TEST(LockedFile, TwoProgramsTakingALeftEmptyLockWhileAThirdFindsItEmptyLoseNothing)
{
    constexpr int rewrites = 40;
    WorkstationProcess::runIfAsked([](const QString &folder, const WorkstationProcess::Hold &hold) {
        const QString role = LockFileUsers::workstation().section(QStringLiteral(" - "), -1);
        const QString file = folder + QStringLiteral("/studio.ini");
        while (!QFile::exists(folder + QStringLiteral("/via")))
            QThread::msleep(1);
        if (role == QLatin1String("pulizia")) {
            while (!QFile::exists(folder + QStringLiteral("/fine"))) {
                LockedFile::removeStale(file);
                QThread::usleep(100);
            }
        } else {
            for (int i = 0; i < rewrites; ++i)
                if (!LockedFile::rewrite(file, [&](QByteArray &content) {
                        QThread::usleep(300);
                        content += role.toUtf8() + '\n';
                        return true;
                    }))
                    return;
        }
        hold();
    });
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("studio.ini"));
    writeFile(file + QStringLiteral(".lock"), QByteArray());
    age(file + QStringLiteral(".lock"), 5000);
    WorkstationProcess first(folder.path(), QStringLiteral("uno")), second(folder.path(), QStringLiteral("due")),
        cleaner(folder.path(), QStringLiteral("pulizia"));
    writeFile(folder.file(QStringLiteral("via")), QByteArray());
    EXPECT_TRUE(first.waitForLine(QStringLiteral("joined")));
    EXPECT_TRUE(second.waitForLine(QStringLiteral("joined")));
    writeFile(folder.file(QStringLiteral("fine")), QByteArray());
    EXPECT_TRUE(cleaner.waitForLine(QStringLiteral("joined")));
    const QByteArray content = readFile(file);
    EXPECT_EQ(content.count("uno\n"), rewrites);
    EXPECT_EQ(content.count("due\n"), rewrites);
}

} // namespace
