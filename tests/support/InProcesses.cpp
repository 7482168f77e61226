#include "tests/support/InProcesses.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"

#include <QList>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

QStringList inProcesses(int processes, const QString &mainFile, const QString &archiveFile,
                        const std::function<QString(int process)> &work)
{
    DatabaseManager &databases = CommonApplication::instance().databaseManager();
    databases.Close();

    int start[2];
    EXPECT_EQ(pipe(start), 0);
    QList<pid_t> children;
    QList<int> results;
    for (int process = 0; process < processes; ++process) {
        int result[2];
        EXPECT_EQ(pipe(result), 0);
        const pid_t child = fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            char go;
            close(start[1]);
            close(result[0]);
            const bool ready = read(start[0], &go, 1) == 0
                               && databases.OpenMain({"Kestrova", 1, QString(), mainFile})
                               && databases.OpenRegarch({"Regarch", 1, QString(), archiveFile});
            const QByteArray text = ready ? work(process).toUtf8() : QByteArray();
            databases.Close();
            for (qsizetype written = 0; written < text.size();) {
                const ssize_t step = write(result[1], text.constData() + written, text.size() - written);
                if (step <= 0)
                    _exit(101);
                written += step;
            }
            _exit(ready ? 0 : 100);
        }
        close(result[1]);
        children << child;
        results << result[0];
    }
    close(start[0]);
    close(start[1]);   // every process starts now

    QStringList texts;
    for (int process = 0; process < processes; ++process) {
        QByteArray text;
        char buffer[4096];
        for (ssize_t got; (got = read(results.at(process), buffer, sizeof buffer)) > 0;)
            text.append(buffer, got);
        close(results.at(process));
        int status = 0;
        EXPECT_EQ(waitpid(children.at(process), &status, 0), children.at(process));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << process << " status " << status;
        texts << QString::fromUtf8(text);
    }

    EXPECT_TRUE(databases.OpenMain({"Kestrova", 1, QString(), mainFile}));
    EXPECT_TRUE(databases.OpenRegarch({"Regarch", 1, QString(), archiveFile}));
    return texts;
}
