/*
 * Checks the two kinds of input the updater reads: command lines, turned into named and positional
 * parameters, and INI files, read and changed through one wrapper. A command line is split, then
 * decoded into items found by name or by position. The INI tests write through the wrapper and
 * compare either the raw bytes or what a later read returns. The last test kills processes in the
 * middle of renames and reads what they left on disk.
 */
#include "tools/updatevarkv/INIWrapper.h"
#include "tools/updatevarkv/Params.h"
#include "platform/errors/KvError.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace UpdateVarKV;

namespace {

TEST(Params, SplitsACommandLine)
{
    // The flag decides what happens to quotes, not to blanks: a quoted path with a blank is one
    // item either way, without its quotes when false and with them when true. A quoted nothing
    // still counts, so a "" b gives three items, while runs of blanks give none.
    const struct
    {
        const char *line;
        bool onlySplit;
        QStringList items;
    } cases[] = {
        {"", false, {}},
        {"   ", false, {}},
        {"a  b ", false, {QStringLiteral("a"), QStringLiteral("b")}},
        {"/log:\"C:\\Log dir\\up.txt\" /nogui", false, {QStringLiteral("/log:C:\\Log dir\\up.txt"), QStringLiteral("/nogui")}},
        {"/log:\"C:\\Log dir\\up.txt\"", true, {QStringLiteral("/log:\"C:\\Log dir\\up.txt\"")}},
        {"a \"\" b", false, {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a \"\" b", true, {QStringLiteral("a"), QStringLiteral("\"\""), QStringLiteral("b")}},
        {"\"un solo\"", false, {QStringLiteral("un solo")}},
        {"\"aperto senza fine", false, {QStringLiteral("aperto senza fine")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Params::Dividi(QString::fromLatin1(c.line), c.onlySplit), c.items) << c.line;
}

TEST(Params, DecodesOptionsAndPositionalItems)
{
    Params params;
    // Seven items come out, and the positional ones are numbered among themselves: x.txt is the
    // fifth item but the second without a name, hence Param2. A blank after /log: ends that option
    // with an empty value, and a slash alone is positional.
    params.DecodeParamsLine(QStringLiteral("primo /Result:\"/tmp/a b/r.res\" /NOGUI /log: x.txt  secondo /"), false);
    ASSERT_EQ(params.Count(), 7);
    EXPECT_TRUE(params.IsParamPresent(QStringLiteral("result")));
    EXPECT_EQ(params.Item(QStringLiteral("RESULT"))->value, QStringLiteral("/tmp/a b/r.res"));
    EXPECT_TRUE(params.IsParamPresent(QStringLiteral("nogui")));
    EXPECT_EQ(params.Item(QStringLiteral("nogui"))->value, QString());
    EXPECT_EQ(params.Item(QStringLiteral("Log"))->value, QString());   // the value was a separate item
    EXPECT_EQ(params.Item(QStringLiteral("Param1"))->value, QStringLiteral("primo"));
    EXPECT_EQ(params.Item(QStringLiteral("Param2"))->value, QStringLiteral("x.txt"));
    EXPECT_EQ(params.Item(QStringLiteral("Param4"))->value, QStringLiteral("/"));
    // Positions start at one, and the name keeps the case it was typed in although lookups ignore
    // case. An unknown name or a position past the count gives a null pointer.
    EXPECT_EQ(params.Item(2)->Name, QStringLiteral("Result"));
    EXPECT_EQ(params.Item(QStringLiteral("assente")), nullptr);
    EXPECT_EQ(params.Item(8), nullptr);

    // Items handed over one by one keep their blanks inside.
    Params items;
    items.DecodeItems({QStringLiteral("/log:/tmp/Kestrova Server/LOG/agg.txt"), QStringLiteral("/nogui")}, false);
    EXPECT_EQ(items.Item(QStringLiteral("log"))->value, QStringLiteral("/tmp/Kestrova Server/LOG/agg.txt"));

    Params positional;
    positional.DecodeParamsLine(QStringLiteral("/nogui a"), true);
    EXPECT_EQ(positional.Item(QStringLiteral("Param1"))->value, QStringLiteral("/nogui"));

    Params twice;
    // Names that differ only in case are the same key, and the second one is refused with an
    // exception.
    EXPECT_THROW(twice.DecodeParamsLine(QStringLiteral("/log:a /LOG:b"), false), KvError);
}

TEST(Params, ManyItemsTakeLinearTime)
{
    // Compared with every item before it, each item made this take many seconds.
    QStringList items;
    for (int i = 0; i < 32000; ++i)
        items << QStringLiteral("/Opzione%1:%1").arg(i);
    QElapsedTimer timer;
    timer.start();
    Params params;
    params.DecodeItems(items, false);
    ASSERT_EQ(params.Count(), 32000);
    EXPECT_EQ(params.Item(QStringLiteral("OPZIONE31999"))->value, QStringLiteral("31999"));
    // A second decode adds to the items already held: opzione0 collides with the Opzione0 of the
    // first call.
    EXPECT_THROW(params.DecodeItems({QStringLiteral("/opzione0:x")}, false), KvError);
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(INIWrapper, KeepsLineBreaksAsMarksOnOneLine)
{
    TempFolder folder;
    INIWrapper ini;
    ini.setFileName(folder.file(QStringLiteral("prova.ini")));
    ini.WriteValue(QStringLiteral("S"), QStringLiteral("Testo"), QStringLiteral("uno\r\ndue"));
    // A mark already in the text is not told apart from a converted line break, so it comes back
    // as CRLF.
    ini.WriteValue(QStringLiteral("S"), QStringLiteral("Scritto"), QStringLiteral("tre<cr>quattro"));
    EXPECT_TRUE(readFile(ini.FileName()).contains("Testo=uno<cr>due\r\n"));
    const struct
    {
        const char *section;
        const char *key;
        QString value;
    } reads[] = {
        {"S", "Testo", QStringLiteral("uno\r\ndue")},
        {"s", "SCRITTO", QStringLiteral("tre\r\nquattro")},
        {"S", "Manca", QString()},
        {"Manca", "Testo", QString()},
    };
    for (const auto &r : reads)
        EXPECT_EQ(ini.ReadValue(QString::fromLatin1(r.section), QString::fromLatin1(r.key)), r.value) << r.section << r.key;

    INIWrapper missing;
    missing.setFileName(folder.file(QStringLiteral("manca.ini")));
    // A named file that does not exist reads like one without sections, while a wrapper with no
    // file name throws on reading and on writing.
    EXPECT_EQ(missing.ReadValue(QStringLiteral("S"), QStringLiteral("K")), QString());
    EXPECT_EQ(missing.ReadValues(QStringLiteral("S")).Count(), 0);

    INIWrapper unnamed;
    EXPECT_THROW(unnamed.ReadValue(QStringLiteral("S"), QStringLiteral("K")), KvError);
    EXPECT_THROW(unnamed.WriteValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")), KvError);
    unnamed.DeleteValue(QStringLiteral("S"), QStringLiteral("K"));   // nothing to do
}

TEST(INIWrapper, ValuesKeysAndSections)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("prova.ini"));
    writeFile(file, "[Uno]\r\nA=1\r\nB=2\r\n[Due]\r\nC=3\r\n");
    INIWrapper ini;
    ini.setFileName(file);
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Uno"), QStringLiteral("Due")}));
    EXPECT_TRUE(ini.ExistSection(QStringLiteral("DUE")));
    EXPECT_FALSE(ini.ExistSection(QStringLiteral("Tre")));
    const INIWrapper::Values values = ini.ReadValues(QStringLiteral("Uno"));
    ASSERT_EQ(values.Count(), 2);
    EXPECT_EQ(values.Item(QStringLiteral("b")), QStringLiteral("2"));
    EXPECT_EQ(values.Item(1), QStringLiteral("1"));

    // Renaming puts the key at the end of its section, so A, which came first, is listed after B.
    // Renaming an absent key still adds the new name.
    ini.RenameKey(QStringLiteral("Uno"), QStringLiteral("A"), QStringLiteral("Nuova"));
    ini.RenameKey(QStringLiteral("Uno"), QStringLiteral("Assente"), QStringLiteral("Vuota"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Uno")), (QStringList{QStringLiteral("B"), QStringLiteral("Nuova"), QStringLiteral("Vuota")}));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Uno"), QStringLiteral("Nuova")), QStringLiteral("1"));
    // B and b count as one key, so a change of case alone is refused as a duplicate.
    EXPECT_THROW(ini.RenameKey(QStringLiteral("Uno"), QStringLiteral("B"), QStringLiteral("b")), KvError);

    const QByteArray before = readFile(file);
    ini.DeleteValue(QStringLiteral("Uno"), QStringLiteral("Assente"));
    EXPECT_EQ(readFile(file), before);

    // The list is stored as one text with line breaks, so only the first item becomes a key: A
    // holds 1, a break and B=2, and B cannot be read on its own.
    ini.WriteSection(QStringLiteral("Tre"), QStringList{QStringLiteral("A=1"), QStringLiteral("B=2")});
    EXPECT_TRUE(readFile(file).contains("[Tre]\r\nA=1<cr>B=2"));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Tre"), QStringLiteral("A")), QStringLiteral("1\r\nB=2"));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Tre"), QStringLiteral("B")), QString());
    EXPECT_THROW(ini.WriteSection(QStringLiteral("Tre"), QStringList{QStringLiteral("senza uguale")}), KvError);

    writeFile(file, "[Doppia]\r\nK=1\r\nk=2\r\n");
    EXPECT_THROW(ini.ReadValues(QStringLiteral("Doppia")), KvError);
}

// Renames killed at random moments: the key is there under one name or the other, with its
// value, never under both.
TEST(INIWrapper, AKilledRenameLeavesTheKeyUnderOneName)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("prova.ini"));
    const QByteArray filler = "Altro=" + QByteArray(200000, 'x') + "\r\n";
    writeFile(file, "[Uno]\r\nA=1\r\n" + filler);
    const int killed = killedRuns(
        20, 60, folder.path(),
        [&](const QString &root) {
            INIWrapper ini;
            ini.setFileName(root + QStringLiteral("/prova.ini"));
            // Each pass ends with the name it began with, so the loop can go on until the process
            // is killed.
            for (;;) {
                ini.RenameKey(QStringLiteral("Uno"), QStringLiteral("A"), QStringLiteral("B"));
                ini.RenameKey(QStringLiteral("Uno"), QStringLiteral("B"), QStringLiteral("A"));
            }
        },
        [&](int round) {
            INIWrapper ini;
            ini.setFileName(file);
            const QStringList keys = ini.ReadSection(QStringLiteral("Uno"));
            // If neither name is there, B is chosen and the contains check fails; if both are, the
            // section has three keys and the size check fails.
            const QString name = keys.contains(QStringLiteral("A")) ? QStringLiteral("A") : QStringLiteral("B");
            EXPECT_TRUE(keys.size() == 2 && keys.contains(name) && keys.contains(QStringLiteral("Altro")))
                << "round " << round << ": " << qPrintable(keys.join(QLatin1Char(' ')));
            EXPECT_EQ(ini.ReadValue(QStringLiteral("Uno"), name), QStringLiteral("1")) << "round " << round;
            // Puts A back for the next round: a kill between the two renames leaves B, and the
            // loop begins by renaming A.
            writeFile(file, "[Uno]\r\nA=1\r\n" + filler);
        });
    EXPECT_GE(killed, 10);
}

} // namespace
