#include "platform/common/CommonApplication.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Set in the run of a copy of the test program: where it writes what it found.
const char *const kReport = "KV_PROGRAM_FOLDER_REPORT";

// A copy of a program folder uses the dictionary, the letter templates and the programs
// beside it, not those of the tree the support library was built in.
TEST(ProgramFolder, ACopiedProgramUsesTheFilesBesideItself)
{
    if (qEnvironmentVariableIsSet(kReport)) {
        const DatabaseFolder folder;
        const QByteArray found = (dictionaryFile() + QLatin1Char('\n')
                                  + CommonApplication::instance().environment().programFolder() + QLatin1Char('\n'))
                                     .toUtf8();
        QFile report(qEnvironmentVariable(kReport));
        const bool written = report.open(QIODevice::WriteOnly) && report.write(found) == found.size();
        report.close();
        _exit(written ? 0 : 1);
    }
    TempFolder copy;
    const QString program = copy.file(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    copyBuiltProgram(QCoreApplication::applicationFilePath(), program);
    QDir(copy.path()).mkdir(QStringLiteral("templates"));
    writeFile(copy.file(QStringLiteral("dictionary.mdb")), QByteArray());

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kReport), copy.file(QStringLiteral("trovato.txt")));
    run.setProcessEnvironment(environment);
    run.start(program, {QStringLiteral("--gtest_filter=ProgramFolder.ACopiedProgramUsesTheFilesBesideItself")});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QString folder = QDir(copy.path()).canonicalPath();
    EXPECT_EQ(QString::fromUtf8(readFile(copy.file(QStringLiteral("trovato.txt")))),
              folder + QStringLiteral("/dictionary.mdb\n") + folder + QStringLiteral("/\n"));
}

} // namespace
