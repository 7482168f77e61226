#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// A program started from a command line. The line is split by the Windows rules into the
// program and its arguments and never goes through a shell, so no value inside it can
// change what is run.
//
// A helper never outlives the program that started it: it runs in a process group of its
// own, dies with its parent (also when the parent is killed), and a guard process in its
// group ends the whole group when the program is gone. Ending a helper ends its group.
class Process
{
public:
    enum class Ending { Ended, Cancelled, TimedOut };

    Process();
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // Windows rules: the program up to a blank or between double quotes; in the arguments
    // backslashes count only before a double quote, and "" inside quotes is one quote.
    static QStringList splitCommandLine(const QString &commandLine);
    // The arguments alone, by the same rules.
    static QStringList splitArguments(const QString &arguments);

    // The new process's id; 0 when it cannot start (errorString tells why). The window
    // style of the Windows call has no counterpart.
    qint64 start(const QString &commandLine);
    // The program (by the name rule) with its arguments, each as it is, in directory when given.
    qint64 start(const QString &program, const QStringList &arguments, const QString &directory = QString());
    // The helper's standard output goes nowhere instead of to the program's.
    void discardOutput();
    // Waits for the end in slices of the given length, running betweenSlices after each.
    void waitForEnd(int sliceMilliseconds, const std::function<void()> &betweenSlices);
    // As above; betweenSlices is given the milliseconds gone and answers false to give the
    // wait up. A wait given up, or longer than limitMilliseconds (0: no limit), ends the
    // helper with everything it started.
    Ending waitForEnd(int sliceMilliseconds, int limitMilliseconds, const std::function<bool(int elapsed)> &betweenSlices);
    // Ends the helper and its group: asked first, then killed.
    void end();

    // For a program that waits on a helper of its own: SIGTERM, SIGINT and SIGHUP only mark
    // it as asked to end, so that its wait (betweenSlices reading terminationAsked) can end
    // the helper before the program ends.
    static void deferTermination();
    static bool terminationAsked();
    QString errorString() const { return m_error; }
    // 53 when the program is not found, 5 for an empty command line, 70 when it cannot be run.
    int errorNumber() const { return m_errorNumber; }
    int exitCode() const { return m_process.exitCode(); }
    // CrashExit when the program ended on a signal.
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    // Lets the guard go without ending the group: the helper ended by itself.
    void release();

    QProcess m_process;
    int m_guard = -1;     // the program's end of the socket the guard watches
    qint64 m_group = 0;   // the helper's own process group, once it runs
    bool m_discardOutput = false;
    QString m_error;
    int m_errorNumber = 0;
};
