#include "platform/os/Process.h"
#include "platform/os/SystemErrorText.h"
#include "platform/os/ProgramNames.h"

#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child of a process that Qt started with a bare clone: only plain system calls are
// safe there (no library locks, no fork handlers), so new processes come from the system call.
pid_t rawFork()
{
    return static_cast<pid_t>(syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0));
}

// The guard: waits on the program's end of the socket. A byte means the helper ended by
// itself; the end of the socket without one means the program is gone, and the guard then
// ends the helper's group, itself included.
[[noreturn]] void guard(int watched, pid_t group)
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        sigaction(signal, &ignore, nullptr);
    // Holds nothing of the program: an inherited pipe would keep its reader waiting.
    if (watched > 3)
        syscall(SYS_close_range, 3u, static_cast<unsigned>(watched - 1), 0u);
    syscall(SYS_close_range, static_cast<unsigned>(watched + 1), ~0u, 0u);
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd)
        dup2(null, fd);
    if (null > 2)
        close(null);
    char byte;
    ssize_t got;
    do
        got = read(watched, &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got <= 0 && getpgrp() == group) {
        kill(-group, SIGTERM);
        const timespec grace = {1, 0};
        nanosleep(&grace, nullptr);
        kill(-group, SIGKILL);
    }
    _exit(0);
}

volatile std::sig_atomic_t asked = 0;

void markAsked(int)
{
    asked = 1;
}

} // namespace

QStringList Process::splitCommandLine(const QString &commandLine)
{
    QStringList words;
    const QString line = commandLine;
    int i = 0;
    const int n = static_cast<int>(line.size());
    auto skipBlanks = [&] {
        while (i < n && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    if (i >= n)
        return words;
    // The program: no escapes, as Windows reads it.
    QString program;
    if (line.at(i) == QLatin1Char('"')) {
        const int close = line.indexOf(QLatin1Char('"'), i + 1);
        program = close < 0 ? line.mid(i + 1) : line.mid(i + 1, close - i - 1);
        i = close < 0 ? n : close + 1;
    } else {
        while (i < n && line.at(i) != QLatin1Char(' ') && line.at(i) != QLatin1Char('\t'))
            program += line.at(i++);
    }
    words << program;
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        QString word;
        bool quoted = false;
        while (i < n) {
            const QChar c = line.at(i);
            if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t')))
                break;
            if (c == QLatin1Char('\\')) {
                int slashes = 0;
                while (i < n && line.at(i) == QLatin1Char('\\')) {
                    ++slashes;
                    ++i;
                }
                if (i < n && line.at(i) == QLatin1Char('"')) {
                    word += QString(slashes / 2, QLatin1Char('\\'));
                    if (slashes % 2 == 1) {
                        word += QLatin1Char('"');
                        ++i;
                    }
                } else {
                    word += QString(slashes, QLatin1Char('\\'));
                }
                continue;
            }
            if (c == QLatin1Char('"')) {
                if (quoted && i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                    word += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            word += c;
            ++i;
        }
        words << word;
    }
    return words;
}

QStringList Process::splitArguments(const QString &arguments)
{
    return splitCommandLine(QStringLiteral("x ") + arguments).mid(1);
}

qint64 Process::start(const QString &commandLine)
{
    m_error.clear();
    m_errorNumber = 0;
    QStringList words = splitCommandLine(commandLine);
    if (words.isEmpty() || words.first().isEmpty()) {
        m_error = QStringLiteral("Nessun programma indicato.");
        m_errorNumber = 5;
        return 0;
    }
    const QString program = words.takeFirst();
    return start(program, words);
}

qint64 Process::start(const QString &name, const QStringList &arguments, const QString &directory)
{
    m_error.clear();
    m_errorNumber = 0;
    const QString program = ProgramNames::findProgram(name);
    if (program.isEmpty()) {
        m_error = QStringLiteral("Programma non trovato: ") + name;
        m_errorNumber = 53;
        return 0;
    }
    if (!directory.isEmpty())
        m_process.setWorkingDirectory(directory);
    if (m_discardOutput) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
    } else {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    m_process.setInputChannelMode(QProcess::ForwardedInputChannel);

    release();
    int ends[2] = {-1, -1};
    const bool guarded = socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0;
    const int watched = guarded ? ends[1] : -1;
    m_guard = guarded ? ends[0] : -1;
    const pid_t parent = getpid();
    m_process.setChildProcessModifier([parent, watched] {
        const bool grouped = setpgid(0, 0) == 0;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program may have died before the line above armed the signal.
        if (getppid() != parent)
            _exit(127);
        // A socket below 3 (the program's own streams were closed) would be lost to the
        // guard's streams: such a helper goes unguarded.
        if (!grouped || watched < 3)
            return;
        const pid_t helper = getpid();
        const pid_t first = rawFork();
        if (first == 0) {
            // Twice, so that the guard is no child the helper would find.
            if (rawFork() == 0)
                guard(watched, helper);
            _exit(0);
        }
        if (first > 0)
            while (waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
            }
    });
    m_process.start(program, arguments);
    if (guarded)
        close(watched);
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("Impossibile avviare il programma %1: %2").arg(program, SystemErrorText::italiano(m_process.errorString()));
        m_errorNumber = 70;
        release();
        return 0;
    }
    const pid_t pid = static_cast<pid_t>(m_process.processId());
    m_group = getpgid(pid) == pid ? pid : 0;
    return m_process.processId();
}

void Process::discardOutput()
{
    m_discardOutput = true;
}

void Process::waitForEnd(int sliceMilliseconds, const std::function<void()> &betweenSlices)
{
    waitForEnd(sliceMilliseconds, 0, [&betweenSlices](int) {
        if (betweenSlices)
            betweenSlices();
        return true;
    });
}

Process::Ending Process::waitForEnd(int sliceMilliseconds, int limitMilliseconds,
                                    const std::function<bool(int elapsed)> &betweenSlices)
{
    QElapsedTimer clock;
    clock.start();
    while (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(sliceMilliseconds)) {
        const int elapsed = static_cast<int>(clock.elapsed());
        if (limitMilliseconds > 0 && elapsed >= limitMilliseconds) {
            end();
            return Ending::TimedOut;
        }
        if (betweenSlices && !betweenSlices(elapsed)) {
            end();
            return Ending::Cancelled;
        }
    }
    release();
    return Ending::Ended;
}

void Process::end()
{
    // The whole group, so that what the helper started goes too; asked first, so that
    // it may put away what it holds.
    if (m_group > 0)
        ::kill(-static_cast<pid_t>(m_group), SIGTERM);
    else
        m_process.terminate();
    m_process.waitForFinished(2000);
    if (m_group > 0)
        ::kill(-static_cast<pid_t>(m_group), SIGKILL);
    else
        m_process.kill();
    m_process.waitForFinished(2000);
    m_group = 0;
    if (m_guard >= 0) {
        close(m_guard);
        m_guard = -1;
    }
}

void Process::release()
{
    if (m_guard < 0)
        return;
    const char go = 0;
    // No signal if the guard is gone already.
    (void)!send(m_guard, &go, 1, MSG_NOSIGNAL);
    close(m_guard);
    m_guard = -1;
}

void Process::deferTermination()
{
    struct sigaction mark = {};
    mark.sa_handler = markAsked;
    sigemptyset(&mark.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &mark, nullptr);
}

bool Process::terminationAsked()
{
    return asked != 0;
}

Process::Process() = default;

Process::~Process()
{
    if (m_process.state() != QProcess::NotRunning)
        end();
    release();
}
