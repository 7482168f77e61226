#include "shared/system/NetScanner.h"
#include "tests/shared/system/SystemFixtures.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Two computers: PC1 shares "dati" (the firm list in its root and in a sub-folder) and
// "PC1DATI" (the firm list one level too deep); SERVER shares "vuota".
class Network : public ::testing::Test
{
protected:
    Network()
        : network({QStringLiteral("//PC1/dati pc1/dati"), QStringLiteral("//PC1/PC1DATI pc1/pc1dati"),
                   QStringLiteral("//SERVER/vuota server/vuota")})
    {
        writeFile(network.path(QStringLiteral("pc1/dati")) + QStringLiteral("/studio.ini"), "[001]\r\n");
        writeFile(network.path(QStringLiteral("pc1/dati/Kestrova")) + QStringLiteral("/STUDIO.INI"), "[001]\r\n");
        writeFile(network.path(QStringLiteral("pc1/pc1dati/a/b")) + QStringLiteral("/studio.ini"), "[001]\r\n");
        network.path(QStringLiteral("server/vuota/cartella"));
    }

    TestNetwork network;
    TempFolder folder;
};

TEST_F(Network, FindsTheShareHoldingTheFileAndLogsTheWalk)
{
    NetScanner scanner;
    QStringList events;
    QObject::connect(&scanner, &NetScanner::StartScan, [&] { events << QStringLiteral("start"); });
    QObject::connect(&scanner, &NetScanner::FoundPC, [&](const QString &pc) { events << QStringLiteral("pc ") + pc; });
    QObject::connect(&scanner, &NetScanner::StopScan, [&] { events << QStringLiteral("stop"); });
    QObject::connect(&scanner, &NetScanner::StartFileSearch, [&](const QString &pc) { events << QStringLiteral("cerca ") + pc; });
    QObject::connect(&scanner, &NetScanner::FileSearchFound,
                     [&](const QString &pc, const QString &share) { events << QStringLiteral("trovato ") + pc + QLatin1Char(' ') + share; });
    QObject::connect(&scanner, &NetScanner::StopFileSearch, [&](const QString &pc) { events << QStringLiteral("fine ") + pc; });

    const QString log = folder.file(QStringLiteral("scansione.txt"));
    ASSERT_TRUE(scanner.NetScan(log));
    EXPECT_EQ(scanner.LastErrorNumber(), 0);
    ASSERT_EQ(scanner.NPCs().Count(), 2);
    EXPECT_EQ(scanner.NPCs().Item(1)->Shares, (QStringList{"dati", "PC1DATI"}));
    EXPECT_EQ(scanner.NPCs().Item(QStringLiteral("server"))->Shares, QStringList{"vuota"});

    EXPECT_EQ(scanner.FindFile(QStringLiteral("studio.ini"), log), 2) << "the root and one sub-folder count twice";
    EXPECT_EQ(scanner.NPCs().Item(QStringLiteral("PC1"))->SharesWithFile, (QStringList{"dati", "dati\\Kestrova"}));
    EXPECT_TRUE(scanner.NPCs().Item(QStringLiteral("SERVER"))->SharesWithFile.isEmpty());
    EXPECT_EQ(events, (QStringList{"start", "pc \\\\PC1", "pc \\\\SERVER", "stop", "cerca PC1", "trovato PC1 dati",
                                   "trovato PC1 dati\\Kestrova", "fine PC1", "cerca SERVER", "fine SERVER"}));

    const QStringList lines = QString::fromLatin1(readFile(log)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QRegularExpression stamp(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d - "));
    QStringList messages;
    for (const QString &line : lines) {
        EXPECT_TRUE(stamp.match(line).hasMatch()) << qPrintable(line);
        messages << line.mid(20);
    }
    const QString dati = network.path(QStringLiteral("pc1/dati"));
    EXPECT_EQ(messages, (QStringList{"Inizio scansione della rete...", "Trovato PC \\\\PC1", "Trovato PC \\\\SERVER",
                                     "Scansione della rete terminata", "Inizio ricerca del file 'studio.ini'...",
                                     "Trovato file " + dati + "/studio.ini", "Trovato file " + dati + "/Kestrova/studio.ini",
                                     "Ricerca del file 'studio.ini' terminata"}));

    // A second scan adds the shares again to the same computers.
    ASSERT_TRUE(scanner.NetScan(QString()));
    EXPECT_EQ(scanner.NPCs().Item(QStringLiteral("SERVER"))->Shares, (QStringList{"vuota", "vuota"}));
    EXPECT_EQ(readFile(log).count("\r\n"), 8) << "no log path, nothing written";
}

TEST_F(Network, AScannerWithoutComputersAndAFailingScan)
{
    NetScanner idle;
    const QString log = folder.file(QStringLiteral("vuoto.txt"));
    EXPECT_EQ(idle.FindFile(QStringLiteral("studio.ini"), log), 0);
    EXPECT_EQ(readFile(log).count("\r\n"), 2);
    EXPECT_EQ(idle.FindFile(QStringLiteral("../studio.ini"), log), 0);

    network.breakTable();
    NetScanner failing;
    int stops = 0;
    QObject::connect(&failing, &NetScanner::StopScan, [&] { ++stops; });
    EXPECT_FALSE(failing.NetScan(log));
    EXPECT_EQ(failing.LastErrorNumber(), 53);
    EXPECT_FALSE(failing.LastErrorDescription().isEmpty());
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(readFile(log).endsWith(" - Scansione della rete terminata\r\n"));
}

TEST(NetScanner, EveryComputerIsReadHoweverManyTheyAre)
{
    QStringList shares;
    for (int i = 0; i < 150; ++i)
        shares << QStringLiteral("//postazione-dello-studio-professionale-%1/dati m%1").arg(i);
    TestNetwork network(shares);
    NetScanner scanner;
    QStringList found;
    QObject::connect(&scanner, &NetScanner::FoundPC, [&](const QString &pc) { found << pc; });
    ASSERT_TRUE(scanner.NetScan(QString()));
    EXPECT_EQ(found.size(), 150);
    EXPECT_EQ(scanner.NPCs().Count(), 150);

    // A handler may stop the scan; the flag then stays set.
    NetScanner stopped;
    int seen = 0;
    QObject::connect(&stopped, &NetScanner::FoundPC, [&] { ++seen; });
    QObject::connect(&stopped, &NetScanner::RequestToAbort, [&](bool &abort) { abort = seen >= 3; });
    EXPECT_TRUE(stopped.NetScan(QString()));
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(stopped.Abort());
}

TEST(NetPCs, SharesByComputer)
{
    NetPCs pcs;
    struct Case { const char *unc; const char *computer; } cases[] = {
        {"\\\\PC1\\PC1DATA", "PC1"}, {"\\\\pc1\\Dati\\Sub", "pc1"}, {"\\\\PC", nullptr}, {"\\\\", nullptr},
        {"PC2\\dati", nullptr}, {"\\\\PC2\\x", "PC2"},
    };
    for (const Case &c : cases) {
        const auto pc = pcs.Add(QString::fromLatin1(c.unc));
        EXPECT_EQ(pc ? pc->Name : QString(), c.computer ? QString::fromLatin1(c.computer) : QString()) << c.unc;
    }
    ASSERT_EQ(pcs.Count(), 2);
    EXPECT_EQ(pcs.Item(1)->Name, QStringLiteral("pc1")) << "the name as last written";
    EXPECT_EQ(pcs.Item(1)->Shares, (QStringList{"PC1DATA", "DatiSub"}));
    pcs.Remove(QStringLiteral("PC1"));
    EXPECT_EQ(pcs.Item(1)->Name, QStringLiteral("PC2"));
}

} // namespace
