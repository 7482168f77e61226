#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class ScriptedInteraction;

// Runs work in several processes that start together, each with its own connection to the
// firm's two files, as workstations would; answers the text each process gave back, in order.
// Each process is a new run of the test program limited to the current test, which runs
// the test again up to this call in temporary folders of its own (so what comes before
// must be the same in every run, and a test calls this once), then does its work on the
// given files and ends. The program's databases are closed meanwhile and the two files
// opened again afterwards. A process that could not open the firm, or died, fails the test.
QStringList inProcesses(int processes, const QString &mainFile, const QString &archiveFile,
                        const std::function<QString(int process)> &work);

// Inside the work of a process of the runner: a folder that every process of the run shares
// (for the processes' own meeting points); the test's own folders are each process's own.
QString inProcessesFolder();

// Meeting points in that folder: one process marks a point it has reached, another waits
// for it (false after a minute without it).
void reachedInProcesses(const QString &point);
bool waitInProcesses(const QString &point);

// In the work of a process: once another process reached "reading", commits the statement
// on a connection of its own twenty times, 20 ms apart, then marks "written". Answers
// "committed" when no commit waited for the files, or what went wrong.
QString commitWhileOthersRead(const QString &sql);

// In the work of a process: takes the write lock and keeps it until the processes 0 to
// waiters - 1 wait for it (see markWaitingInProcesses), after "held" is reached; then does
// what comes meanwhile, still under the lock, and commits. Answers "held", or why not.
QString holdLockInProcesses(int waiters, const std::function<void()> &meanwhile = {});
// Marks "waiting" and the process's number once the program waits for another
// workstation's lock.
void markWaitingInProcesses(ScriptedInteraction &desk, int process);

// Runs work in workers processes behind one more, the last, that holds the write lock until
// every worker waits for it, then does what comes meanwhile and commits: each worker's work
// begins once the lock is held, with its wait marked. Answers the workers' texts.
QStringList inProcessesBehindLock(int workers, const QString &mainFile, const QString &archiveFile,
                                  const std::function<QString(int process)> &work, const std::function<void()> &meanwhile = {});
