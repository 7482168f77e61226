#include "platform/os/Process.h"
#include "platform/os/ProgramNames.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Process, SplitsCommandLinesByTheWindowsRules)
{
    struct Case { const char *line; QStringList words; } cases[] = {
        {"soffice --headless a.rtf", {"soffice", "--headless", "a.rtf"}},
        {"  \"C:\\Programmi\\Word Proc\\QXWordProc.Exe\"  \"C:\\Dati\\lettera 1.rtf\"",
         {"C:\\Programmi\\Word Proc\\QXWordProc.Exe", "C:\\Dati\\lettera 1.rtf"}},
        {"\"C:\\dir\\\"x", {"C:\\dir\\", "x"}},                 // the program takes no escapes
        {"p a\\\\\\\"b \"c\\\\\" d\\e", {"p", "a\\\"b", "c\\", "d\\e"}},
        {"p \"say \"\"hi\"\"\" x", {"p", "say \"hi\"", "x"}},
        {"p \"\" end", {"p", "", "end"}},
        {"p a;rm -rf /", {"p", "a;rm", "-rf", "/"}},            // no shell: nothing is special
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Process::splitCommandLine(QString::fromLatin1(c.line)), c.words) << c.line;
    EXPECT_EQ(Process::splitArguments(QStringLiteral("/A \"page=2\"")), (QStringList{"/A", "page=2"}));
}

TEST(Process, StartsProgramsByTheirLinuxNamesAndWaits)
{
    TempFolder folder;
    const QString script = folder.file(QStringLiteral("Setup.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho \"$1\" > \"$2\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(ProgramNames::resolve(folder.file(QStringLiteral("SETUP.BAT"))), script);
    EXPECT_EQ(ProgramNames::resolve(folder.file(QStringLiteral("setup.exe"))), QString());

    Process process;
    const QString out = folder.file(QStringLiteral("out.txt"));
    ASSERT_NE(process.start(QStringLiteral("\"%1\" \"uno; due\" \"%2\"").arg(folder.file(QStringLiteral("setup.cmd")), out)), 0)
        << qPrintable(process.errorString());
    int slices = 0;
    process.waitForEnd(50, [&] { ++slices; });
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("uno; due\n"));

    Process missing;
    EXPECT_EQ(missing.start(QStringLiteral("programma-che-non-esiste.exe /x")), 0);
    EXPECT_EQ(missing.errorNumber(), 53);
}

} // namespace
