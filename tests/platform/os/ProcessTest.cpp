#include "platform/os/Process.h"
#include "tests/support/HelperProcesses.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

TEST(Process, AWaitGivenUpOrPastItsLimitEndsTheHelperAndItsChild)
{
    struct Case { const char *name; int limit; bool cancel; Process::Ending ending; } cases[] = {
        {"annullata", 0, true, Process::Ending::Cancelled},
        {"oltre il limite", 1500, false, Process::Ending::TimedOut},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        const QString helper = folder.file(QStringLiteral("attesa.sh")), pids = folder.file(QStringLiteral("pid.txt"));
        writeWaitingHelper(helper);
        Process process;
        ASSERT_GT(process.start(helper, {pids}), 0) << c.name;
        QElapsedTimer clock;
        clock.start();
        const Process::Ending ending = process.waitForEnd(50, c.limit, [&](int) {
            return !c.cancel || !readFile(pids).endsWith('\n');
        });
        const QList<qint64> started = helperPids(pids);
        EXPECT_EQ(ending, c.ending) << c.name;
        ASSERT_EQ(started.size(), 2) << c.name;
        for (const qint64 pid : started)
            EXPECT_TRUE(processEnded(pid)) << c.name << ": process " << pid << " still runs";
        EXPECT_LT(clock.elapsed(), 20000) << c.name;
        endProcesses(started);
    }
}

TEST(Process, AHelperThatEndsByItselfLeavesWhatItStartedRunning)
{
    TempFolder folder;
    const QString helper = folder.file(QStringLiteral("lancia.sh")), pids = folder.file(QStringLiteral("pid.txt"));
    writeFile(helper, "#!/bin/sh\nsleep 300 &\necho \"$!\" > \"$1\"\n", true);
    Process process;
    ASSERT_GT(process.start(helper, {pids}), 0);
    EXPECT_EQ(process.waitForEnd(50, 10000, {}), Process::Ending::Ended);
    const QList<qint64> started = helperPids(pids);
    ASSERT_EQ(started.size(), 1);
    // Longer than the guard would take to end the group.
    QThread::msleep(1500);
    EXPECT_FALSE(processEnded(started.first(), 0)) << "a viewer a launcher started stays open";
    endProcesses(started);
}

// A program that started a helper is ended: killed outright (nothing it could run on its
// way out), or asked to end. What the helper started goes too, also the office suite under
// our converter when the converter alone is ended.
TEST(Process, HelpersEndWithTheProgramThatStartedThem)
{
    struct Case { const char *name; bool converter; int signal; } cases[] = {
        {"programma ucciso", false, SIGKILL},
        {"convertitore ucciso", true, SIGKILL},
        {"convertitore terminato", true, SIGTERM},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        const QString pids = folder.file(QStringLiteral("pid.txt"));
        QProcess program;
        if (c.converter) {
            // An office suite of the test's own, found first on the search path.
            writeWaitingHelper(folder.file(QStringLiteral("office/soffice")), pids);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PATH"), folder.file(QStringLiteral("office:")) + environment.value(QStringLiteral("PATH")));
            program.setProcessEnvironment(environment);
            writeFile(folder.file(QStringLiteral("lettera.rtf")), "{\\rtf1 lettera}");
            program.start(QStringLiteral(KV_BIN_DIR "/qxprintertopdf"),
                          {QStringLiteral("/type:rtf"), QStringLiteral("/file:") + folder.file(QStringLiteral("lettera.rtf")),
                           QStringLiteral("/output:") + folder.file(QStringLiteral("lettera.pdf"))});
        } else {
            writeWaitingHelper(folder.file(QStringLiteral("attesa.sh")));
            program.start(QStringLiteral(KV_BIN_DIR "/starthelper"), {folder.file(QStringLiteral("attesa.sh")), pids});
        }
        ASSERT_TRUE(program.waitForStarted()) << c.name;
        const QList<qint64> started = helperPids(pids);
        ASSERT_EQ(started.size(), 2) << c.name;
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
        EXPECT_TRUE(program.waitForFinished(10000)) << c.name;
        for (const qint64 pid : started)
            EXPECT_TRUE(processEnded(pid)) << c.name << ": process " << pid << " outlived the program";
        endProcesses(started);
    }
}

} // namespace
