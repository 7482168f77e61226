#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

bool isElf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f" "ELF");
}

// The program folder copied elsewhere (as an installation, an upgrade folder or another
// workstation's copy): every program started from the copy loads each library of the project
// from the copy, and the loader never looks into the tree it was built in. The loader's own
// account of its work says so (it stops at the program's start, before anything runs).
TEST(ProgramFolder, ACopyRunsWithTheLibrariesBesideItsPrograms)
{
    TempFolder folder;
    const QString copy = folder.path() + QStringLiteral("/aggiornamento 2026/");
    QDir().mkpath(copy);
    const QDir bin(QStringLiteral(KV_BIN_DIR));
    QStringList programs, libraries;
    for (const QFileInfo &file : bin.entryInfoList(QDir::Files)) {
        const QString name = file.fileName();
        if (name.startsWith(QLatin1String("test_")) || name.startsWith(QLatin1String("bench_")) || !isElf(file.filePath()))
            continue;
        ASSERT_TRUE(QFile::copy(file.filePath(), copy + name)) << qPrintable(name);
        (name.endsWith(QLatin1String(".so")) ? libraries : programs) << name;
    }
    ASSERT_TRUE(programs.contains(QStringLiteral("KVUpgrade")));
    ASSERT_TRUE(libraries.contains(QStringLiteral("libkv_kvupgrade.so")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    // Nothing of the machine's or the user's is touched in the instant a program runs.
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    environment.insert(QStringLiteral("KV_MACHINE_REGISTRY"), folder.path() + QStringLiteral("/registro.json"));
    const QString buildTree = bin.absolutePath();
    for (const QString &program : programs) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.setReadChannel(QProcess::StandardError);
        process.start(copy + program, {});
        ASSERT_TRUE(process.waitForStarted()) << qPrintable(program);
        QByteArray account;
        while (!account.contains("transferring control") && process.state() == QProcess::Running)
            if (process.waitForReadyRead(20000))
                account += process.readAllStandardError();
            else
                break;
        process.kill();
        process.waitForFinished();
        account += process.readAllStandardError();
        ASSERT_TRUE(account.contains("transferring control")) << qPrintable(program) << "\n" << account.constData();
        EXPECT_FALSE(QString::fromLocal8Bit(account).contains(buildTree)) << qPrintable(program) << "\n" << account.constData();
        // Every library of the project the program needs, and only from the copy.
        for (const QByteArray &line : account.split('\n')) {
            const qsizetype at = line.indexOf("calling init: ");
            if (at < 0)
                continue;
            const QString loaded = QFile::decodeName(line.mid(at + 14).trimmed());
            if (libraries.contains(QFileInfo(loaded).fileName())) {
                EXPECT_EQ(QFileInfo(loaded).absolutePath() + QLatin1Char('/'), copy) << qPrintable(program);
            }
        }
        EXPECT_FALSE(account.contains("cannot open shared object")) << qPrintable(program) << "\n" << account.constData();
    }
}

} // namespace
