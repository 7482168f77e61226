/*
 * The same function serves both sides of a process boundary, and an environment variable tells
 * which side is running. The parent starts the test program again with a filter on the current
 * test, waits for a marker file, lets a random time pass and kills the child. The child creates
 * that marker just before its work and leaves through _exit, so the test's code after the call
 * belongs to the parent alone.
 */
#include "tests/support/KilledRuns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const char *const kFolder = "KV_KILLEDRUNS_FOLDER";
const char *const kBegun = "KV_KILLEDRUNS_BEGUN";

} // namespace

int killedRuns(int rounds, int span, const QString &folder, const std::function<void(const QString &folder)> &work,
               const std::function<void(int round)> &after)
{
    if (qEnvironmentVariableIsSet(kFolder)) {
        // The marker comes before the work because the parent starts counting the span when it
        // sees it; start-up and the test's earlier steps don't use up the time.
        QFile begun(qEnvironmentVariable(kBegun));
        begun.open(QIODevice::WriteOnly);
        begun.close();
        work(qEnvironmentVariable(kFolder));
        // _exit skips destructors and exit handlers and does not flush the C streams, so without
        // these two calls buffered output of the work would be lost.
        fflush(stdout);
        fflush(stderr);
        _exit(0);
    }
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The filter is built from the test's suite and name, so outside a running test no round can
    // start and the answer is 0.
    if (!test) {
        ADD_FAILURE() << "the killed runs run the current test again: there must be one";
        return 0;
    }
    int killed = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString begun = QDir(folder).filePath(QStringLiteral(".begun-%1").arg(round));
        QProcess child;
        // The variables go into a copy of the environment given to the child; the parent's own
        // stays without them, or its next call would take the child's branch.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFolder), folder);
        environment.insert(QString::fromLatin1(kBegun), begun);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
        EXPECT_TRUE(child.waitForStarted()) << qPrintable(child.errorString());
        // A marker that does not appear holds the round for two minutes at most.
        const QDeadlineTimer limit(120000);
        while (!QFileInfo::exists(begun) && child.state() != QProcess::NotRunning && !limit.hasExpired())
            QThread::msleep(1);
        QFile::remove(begun);
        // The wait runs in small steps, so that a work quicker than the span is seen to end.
        QElapsedTimer working;
        working.start();
        // bounded() excludes its upper end: a span of 50 gives a moment from 0 to 49 ms, and a
        // span of 0 is raised to 1, which gives 0.
        const QDeadlineTimer moment(QRandomGenerator::global()->bounded(std::max(span, 1)));
        while (!moment.hasExpired() && child.state() != QProcess::NotRunning)
            child.waitForFinished(1);
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            ++killed;
        } else {
            // A work quicker than the span on this machine: the next kills fall within its time.
            span = std::max<int>(1, static_cast<int>(working.elapsed()));
        }
        // The child must be gone before after() looks at the folder, so that it does not examine
        // files still being written.
        child.waitForFinished(30000);
        // A killed child reports a crash exit, so the exit code is checked just for children that
        // ended by themselves.
        if (child.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(child.exitCode(), 0) << "round " << round << ":\n" << child.readAll().toStdString();
        }
        after(round);
    }
    return killed;
}
