#include "tests/support/InProcesses.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/TransactionManager.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/KvError.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// What a process started by the runner finds in its environment.
const char *const kFolder = "KV_INPROCESSES_FOLDER";
const char *const kIndex = "KV_INPROCESSES_INDEX";
const char *const kMain = "KV_INPROCESSES_MAIN";
const char *const kArchive = "KV_INPROCESSES_ARCHIVE";

constexpr int kStartLimit = 300000;

bool waitForFile(const QString &path, int limit, const std::function<bool()> &stillWorth = {})
{
    const QDeadlineTimer deadline(limit);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired() || (stillWorth && !stillWorth()))
            return false;
        QThread::msleep(2);
    }
    return true;
}

// In a process the runner started: the test ran again up to here in a folder of its own;
// the work runs on the parent's files once every process is ready, and the process ends.
[[noreturn]] void runAsChild(const std::function<QString(int process)> &work)
{
    const QDir folder(qEnvironmentVariable(kFolder));
    const int process = qEnvironmentVariableIntValue(kIndex);
    DatabaseManager &databases = CommonApplication::instance().databaseManager();
    databases.Close();
    QFile ready(folder.filePath(QStringLiteral("ready-%1").arg(process)));
    const bool started = ready.open(QIODevice::WriteOnly) && (ready.close(), true)
                         && waitForFile(folder.filePath(QStringLiteral("go")), kStartLimit);
    const bool opened = started && databases.OpenMain({"Kestrova", 1, QString(), qEnvironmentVariable(kMain)})
                        && databases.OpenRegarch({"Regarch", 1, QString(), qEnvironmentVariable(kArchive)});
    const QByteArray text = opened ? work(process).toUtf8() : QByteArray();
    databases.Close();
    QFile result(folder.filePath(QStringLiteral("result-%1").arg(process)));
    const bool written = result.open(QIODevice::WriteOnly) && result.write(text) == text.size();
    result.close();
    fflush(stdout);
    fflush(stderr);
    _exit(!opened ? 100 : !written ? 101 : 0);
}

} // namespace

QString inProcessesFolder()
{
    return qEnvironmentVariable(kFolder);
}

void reachedInProcesses(const QString &point)
{
    QFile(QDir(inProcessesFolder()).filePath(point)).open(QIODevice::WriteOnly);
}

bool waitInProcesses(const QString &point)
{
    const QString path = QDir(inProcessesFolder()).filePath(point);
    QElapsedTimer waiting;
    waiting.start();
    while (!QFile::exists(path)) {
        if (waiting.hasExpired(60000))
            return false;
        QThread::msleep(5);
    }
    return true;
}

QString commitWhileOthersRead(const QString &sql)
{
    if (!waitInProcesses(QStringLiteral("reading")))
        return QStringLiteral("the list was never opened");
    AdoConnection other;
    other.Open(ConnectionText::forFile(CommonApplication::instance().databaseManager().mainConnection().filePath()));
    qint64 longest = 0;
    for (int commit = 0; commit < 20; ++commit) {
        QElapsedTimer timer;
        timer.start();
        try {
            other.BeginTrans();
            other.Execute(sql);
            other.CommitTrans();
        } catch (const KvError &error) {
            reachedInProcesses(QStringLiteral("written"));
            return error.description();
        }
        longest = std::max(longest, timer.elapsed());
        QThread::msleep(20);
    }
    reachedInProcesses(QStringLiteral("written"));
    return longest < 5000 ? QStringLiteral("committed") : QStringLiteral("waited %1 ms").arg(longest);
}

QString holdLockInProcesses(int waiters, const std::function<void()> &meanwhile)
{
    TransactionManager &transactions = CommonApplication::instance().databaseManager().mainTransactions();
    transactions.BeginTrans();
    reachedInProcesses(QStringLiteral("held"));
    bool waited = true;
    for (int process = 0; process < waiters; ++process)
        waited = waitInProcesses(QStringLiteral("waiting%1").arg(process)) && waited;
    if (meanwhile)
        meanwhile();
    transactions.CommitTrans();
    return waited ? QStringLiteral("held") : QStringLiteral("the others never waited");
}

void markWaitingInProcesses(ScriptedInteraction &desk, int process)
{
    desk.onShown = [process](const ScriptedInteraction::Shown &shown) {
        if (shown.kind == QLatin1String("waiting"))
            reachedInProcesses(QStringLiteral("waiting%1").arg(process));
    };
}

QStringList inProcesses(int processes, const QString &mainFile, const QString &archiveFile,
                        const std::function<QString(int process)> &work)
{
    if (qEnvironmentVariableIsSet(kFolder))
        runAsChild(work);

    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) {
        ADD_FAILURE() << "the processes run the current test again: there must be one";
        return {};
    }
    DatabaseManager &databases = CommonApplication::instance().databaseManager();
    databases.Close();

    // Every process is this test program again, running only this test: a new program with
    // nothing of this process's state, as a workstation is. Its temporary files go into a
    // folder of the run, removed at the end with whatever a process left there.
    QTemporaryDir run;
    const QDir folder(run.path());
    std::vector<std::unique_ptr<QProcess>> children;
    for (int process = 0; process < processes; ++process) {
        const QString temporary = folder.filePath(QStringLiteral("tmp-%1").arg(process));
        QDir().mkpath(temporary);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFolder), run.path());
        environment.insert(QString::fromLatin1(kIndex), QString::number(process));
        environment.insert(QString::fromLatin1(kMain), mainFile);
        environment.insert(QString::fromLatin1(kArchive), archiveFile);
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                                 QString::fromUtf8(test->name()))});
        EXPECT_TRUE(child->waitForStarted()) << "process " << process << ": " << qPrintable(child->errorString());
        children.push_back(std::move(child));
    }
    bool ready = true;
    for (int process = 0; process < processes && ready; ++process) {
        QProcess *child = children[process].get();
        ready = waitForFile(folder.filePath(QStringLiteral("ready-%1").arg(process)), kStartLimit,
                            [child] { return child->state() != QProcess::NotRunning; });
        EXPECT_TRUE(ready) << "process " << process << " never got ready";
    }
    QFile go(folder.filePath(QStringLiteral("go")));
    EXPECT_TRUE(go.open(QIODevice::WriteOnly));   // every process starts now
    go.close();

    QStringList texts;
    for (int process = 0; process < processes; ++process) {
        QProcess *child = children[process].get();
        if (!child->waitForFinished(kStartLimit))
            child->kill();
        child->waitForFinished();
        const bool passed = child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0;
        EXPECT_TRUE(passed) << "process " << process << " ended with " << child->exitCode() << ":\n"
                            << child->readAll().toStdString();
        QFile result(folder.filePath(QStringLiteral("result-%1").arg(process)));
        texts << (result.open(QIODevice::ReadOnly) ? QString::fromUtf8(result.readAll()) : QString());
    }

    EXPECT_TRUE(databases.OpenMain({"Kestrova", 1, QString(), mainFile}));
    EXPECT_TRUE(databases.OpenRegarch({"Regarch", 1, QString(), archiveFile}));
    return texts;
}

QStringList inProcessesBehindLock(int workers, const QString &mainFile, const QString &archiveFile,
                                  const std::function<QString(int process)> &work, const std::function<void()> &meanwhile)
{
    QStringList texts = inProcesses(workers + 1, mainFile, archiveFile, [&](int process) -> QString {
        if (process == workers)
            return holdLockInProcesses(workers, meanwhile);
        if (!waitInProcesses(QStringLiteral("held")))
            return QStringLiteral("the lock was never taken");
        if (auto *desk = dynamic_cast<ScriptedInteraction *>(&Interaction::instance()))
            markWaitingInProcesses(*desk, process);
        return work(process);
    });
    if (texts.size() == workers + 1) {
        EXPECT_EQ(texts.takeLast(), QStringLiteral("held"));
    }
    return texts;
}
