/*
 * Holds both ends of a second test process. The constructor starts the running executable again
 * with the current test as filter and the settings in environment variables; in that child,
 * runIfAsked finds them and takes over. The child reports by lines on its standard output, which
 * waitForLine collects, and the parent ends it by closing its standard input.
 */
#include "tests/support/WorkstationProcess.h"
#include "platform/os/LockFileUsers.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const char *const kFolder = "KV_WORKSTATION_FOLDER";
const char *const kName = "KV_WORKSTATION_OPERATOR";
const char *const kStop = "KV_WORKSTATION_STOP";

// Standard output into a pipe is buffered in blocks, so without the flush "joined" would stay in
// the child while it waits for its input to close.
void say(const QString &text)
{
    const QByteArray line = text.toUtf8() + '\n';
    fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    fflush(stdout);
}

// The scripted operator, who tells the test what the program made him wait for.
class TellingInteraction : public ScriptedInteraction
{
public:
    bool showHelperWait(const QString &text, int elapsed, int limit) override
    {
        if (!m_told) {
            m_told = true;
            // The parent matches line by line, so the text's line breaks become spaces.
            say(QStringLiteral("told: ") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
            if (qEnvironmentVariableIsSet(kStop))
                pressAnnulla();
        }
        return ScriptedInteraction::showHelperWait(text, elapsed, limit);
    }

private:
    bool m_told = false;
};

} // namespace

void WorkstationProcess::runIfAsked(const std::function<void(const QString &folder, const Hold &hold)> &enter)
{
    // A test must call this before it builds a WorkstationProcess, or the child would start a
    // child of its own.
    if (!qEnvironmentVariableIsSet(kFolder))
        return;
    Interaction::install(std::make_shared<TellingInteraction>());
    LockFileUsers::setOperatorName(qEnvironmentVariable(kName));
    try {
        enter(qEnvironmentVariable(kFolder), [] {
            say(QStringLiteral("joined"));
            QFile input;
            // readAll() blocks until the parent closes the pipe, which keeps the session open.
            if (input.open(stdin, QIODevice::ReadOnly))
                input.readAll();
        });
    } catch (const ScriptedInteraction::ProgramEnded &) {
        say(QStringLiteral("stopped"));
    }
    fflush(stdout);
    // Leaves without running the rest of the test or static destructors. The code is 0 after
    // "stopped" too, so only the lines tell the outcomes apart.
    _exit(0);
}

WorkstationProcess::WorkstationProcess(const QString &databaseFolder, const QString &operatorName, bool stop)
    : m_process(std::make_unique<QProcess>())
{
    // current_test_info() is null outside a running test, so build the object within one.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFolder), databaseFolder);
    environment.insert(QString::fromLatin1(kName), operatorName);
    if (stop)
        environment.insert(QString::fromLatin1(kStop), QStringLiteral("1"));
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    EXPECT_TRUE(m_process->waitForStarted()) << qPrintable(m_process->errorString());
}

WorkstationProcess::~WorkstationProcess()
{
    leave();
    // False also when the child had already ended; kill() then does nothing.
    if (!m_process->waitForFinished(30000))
        m_process->kill();
    m_process->waitForFinished();
}

bool WorkstationProcess::waitForLine(const QString &text, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Reading comes before the checks, so lines written just before the child ended still
        // count.
        m_output += m_process->readAll();
        if (!line(text).isEmpty())
            return true;
        if (timer.elapsed() > milliseconds)
            return false;
        if (m_process->state() == QProcess::NotRunning && !m_process->bytesAvailable())
            return false;
        m_process->waitForReadyRead(100);
    }
}

// Searches what waitForLine has gathered so far and reads nothing new itself; the first match
// wins.
QString WorkstationProcess::line(const QString &text) const
{
    for (const QByteArray &line : m_output.split('\n'))
        if (QString::fromUtf8(line).startsWith(text))
            return QString::fromUtf8(line).trimmed();
    return QString();
}

bool WorkstationProcess::running() const
{
    return m_process->state() != QProcess::NotRunning;
}

void WorkstationProcess::leave()
{
    if (m_process->state() != QProcess::NotRunning)
        m_process->closeWriteChannel();
}
