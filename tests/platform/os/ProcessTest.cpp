#include "platform/os/Process.h"
#include "platform/os/ProcessFiles.h"
#include "tests/support/HelperProcesses.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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

// A converter killed outright leaves its work folder, named after its run, and in it all the
// office left: its profile and its own temporary files; the next start's clean-up removes it.
TEST(Process, AKilledConverterLeavesItsOfficeFilesOnlyInItsOwnFolder)
{
    TempFolder folder;
    const QString pids = folder.file(QStringLiteral("pid.txt"));
    const QString seen = folder.file(QStringLiteral("visto.txt"));
    // An office suite of the test's own, found first on the search path: it tells where it
    // keeps its files, leaves one there and waits.
    writeFile(folder.file(QStringLiteral("office/soffice")),
              "#!/bin/sh\nprintf '%s\\n' \"$TMPDIR\" \"$@\" > " + QFile::encodeName(seen) + "\ntouch \"$TMPDIR/lu1a2b3c.tmp\"\n"
              "sleep 300 &\necho \"$$ $!\" > " + QFile::encodeName(pids) + "\nwait\n",
              true);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), folder.file(QStringLiteral("office:")) + environment.value(QStringLiteral("PATH")));
    // A temporary folder of the test's own: the start's clean-up of another test, run beside
    // this one, would remove the killed converter's folder from the system's.
    const QString temporary = folder.file(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temporary));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    QProcess converter;
    converter.setProcessEnvironment(environment);
    writeFile(folder.file(QStringLiteral("lettera.rtf")), "{\\rtf1 lettera}");
    converter.start(QStringLiteral(KV_BIN_DIR "/qxprintertopdf"),
                    {QStringLiteral("/type:rtf"), QStringLiteral("/file:") + folder.file(QStringLiteral("lettera.rtf")),
                     QStringLiteral("/output:") + folder.file(QStringLiteral("lettera.pdf"))});
    ASSERT_TRUE(converter.waitForStarted());
    const QList<qint64> started = helperPids(pids);
    ASSERT_EQ(started.size(), 2);
    const QStringList lines = QString::fromLocal8Bit(readFile(seen)).split(QLatin1Char('\n'));
    const qint64 converterPid = converter.processId();
    ASSERT_EQ(::kill(static_cast<pid_t>(converterPid), SIGKILL), 0);
    EXPECT_TRUE(converter.waitForFinished(10000));
    for (const qint64 pid : started)
        EXPECT_TRUE(processEnded(pid));
    endProcesses(started);

    // The converter's run: its pid, then the moment it started.
    const QString work = QDir(temporary).filePath(QStringLiteral("%1-%2.").arg(ProcessFiles::ConverterWork).arg(converterPid));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(work)) << "the office's temporary files: " << qPrintable(lines.first());
    EXPECT_EQ(lines.filter(QStringLiteral("-env:UserInstallation=file://") + work).size(), 1) << qPrintable(lines.join(QLatin1Char(' ')));
    ASSERT_TRUE(QFileInfo::exists(lines.first() + QStringLiteral("/lu1a2b3c.tmp")));
    EXPECT_FALSE(QFileInfo::exists(QDir(temporary).filePath(QStringLiteral("lu1a2b3c.tmp"))));
    EXPECT_GE(ProcessFiles::removeAbandoned(temporary, ProcessFiles::ConverterWork), 1);
    EXPECT_FALSE(QFileInfo::exists(lines.first()));
}

} // namespace
