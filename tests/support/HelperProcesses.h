#pragma once

#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QThread>
#include <csignal>

// A helper program of the tests: a script that starts a child, writes "its-pid child-pid" and
// a line end into the file named by its argument (or by pidsFile when given), and waits.
inline void writeWaitingHelper(const QString &path, const QString &pidsFile = QString())
{
    const QByteArray target = pidsFile.isEmpty() ? QByteArray("\"$1\"") : QByteArray("\"") + QFile::encodeName(pidsFile) + '"';
    writeFile(path, "#!/bin/sh\nsleep 300 &\necho \"$$ $!\" > " + target + "\nwait\n", true);
}

// The pids the helper wrote; empty when it wrote nothing within ten seconds.
inline QList<qint64> helperPids(const QString &pidsFile)
{
    QList<qint64> pids;
    for (const QByteArray &word : waitForLine(pidsFile).trimmed().split(' '))
        if (word.toLongLong() > 0)
            pids << word.toLongLong();
    return pids;
}

// True once the process no longer runs (a zombie nobody has reaped yet has ended) within
// the time given.
inline bool processEnded(qint64 pid, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    do {
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype close = stat.lastIndexOf(')');
        if (stat.isEmpty() || (close > 0 && stat.mid(close + 2, 1) == "Z"))
            return true;
        QThread::msleep(20);
    } while (timer.elapsed() < milliseconds);
    return false;
}

// Ends what a failed test left running.
inline void endProcesses(const QList<qint64> &pids)
{
    for (const qint64 pid : pids)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}
