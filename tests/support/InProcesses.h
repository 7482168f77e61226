#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Runs work in several processes that start together, each with its own connection to the
// firm's two files, as workstations would; answers the text each process gave back, in order.
// The program's databases are closed meanwhile and the two files opened again afterwards.
// A process that could not open the firm, or died, fails the test.
QStringList inProcesses(int processes, const QString &mainFile, const QString &archiveFile,
                        const std::function<QString(int process)> &work);
