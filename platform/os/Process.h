#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// A program started from a command line. The line is split by the Windows rules into the
// program and its arguments and never goes through a shell, so no value inside it can
// change what is run.
class Process
{
public:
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
    // Waits for the end in slices of the given length, running betweenSlices after each.
    void waitForEnd(int sliceMilliseconds, const std::function<void()> &betweenSlices);
    QString errorString() const { return m_error; }
    // 53 when the program is not found, 5 for an empty command line, 70 when it cannot be run.
    int errorNumber() const { return m_errorNumber; }
    int exitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
    QString m_error;
    int m_errorNumber = 0;
};
