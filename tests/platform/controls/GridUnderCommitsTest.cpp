#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/PagedRows.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/navigator/GridQuery.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkstationProcess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kRows = 400000;

// The other workstation: commits a row every 5 ms until its session ends, then tells the
// longest time a commit waited for the files.
void writeUntilTold(const QString &folder, const WorkstationProcess::Hold &hold)
{
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(QDir(folder).filePath(QStringLiteral("archivio.mdb"))));
    // What a commit waits for is the reader's hold on the file, not the disk: on a machine busy
    // with other work a flush to the disk alone may take longer than the whole read.
    connection.Execute(QStringLiteral("PRAGMA synchronous=OFF"));
    std::atomic<bool> writing{true};
    double longest = 0;
    int commits = 0;
    std::thread writer([&] {
        while (writing) {
            QElapsedTimer timer;
            timer.start();
            connection.Execute(QStringLiteral("BEGIN IMMEDIATE"));
            connection.Execute(QStringLiteral("INSERT INTO R (Num, Descrizione, Stato) VALUES ('W', 'SCRITTORE', 9)"));
            connection.Execute(QStringLiteral("COMMIT"));
            longest = std::max(longest, timer.nsecsElapsed() / 1e6);
            ++commits;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    hold();
    writing = false;
    writer.join();
    std::printf("longest: %.1f %d\n", longest, commits);
    std::fflush(stdout);
}

// A grouping of registrations and a compound of working and archived rows, over many rows.
void makeArchive(const QString &file)
{
    AdoConnection connection;
    connection.Create(file);
    connection.Execute(QStringLiteral("CREATE TABLE R (id INTEGER PRIMARY KEY, Num TEXT COLLATE NOCASE, Descrizione TEXT COLLATE NOCASE, "
                                      "Stato INTEGER)"));
    connection.Execute(QStringLiteral(
        "INSERT INTO R (Num, Descrizione, Stato) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT printf('%06d', i / 2), 'SERVIZIO ' || (i % 977), i % 2 FROM n")
                           .arg(kRows));
    connection.Execute(QStringLiteral("CREATE INDEX R_Num ON R (Num, Descrizione, Stato)"));
    connection.Execute(QStringLiteral("CREATE INDEX R_Descrizione ON R (Descrizione, Num, Stato)"));
    connection.Execute(QStringLiteral("CREATE TABLE L (id INTEGER PRIMARY KEY, Num TEXT COLLATE NOCASE, Descrizione TEXT COLLATE NOCASE)"));
    connection.Execute(QStringLiteral("INSERT INTO L (Num, Descrizione) SELECT Num, Descrizione FROM R WHERE id % 100 = 0"));
    connection.Execute(QStringLiteral("CREATE INDEX L_Descrizione ON L (Descrizione)"));
}

std::shared_ptr<PagedRows> grouped(const AdoConnection &connection, const QVector<PagedRows::Term> &order)
{
    const QString statement = QStringLiteral("SELECT max(R.id) AS id, R.Num AS Numero, R.Descrizione, 1 AS Archivio FROM R "
                                             "WHERE R.Stato < 9 GROUP BY R.Num, R.Descrizione, R.Stato");
    PagedRows::Grouped parts;
    QVector<PagedRows::Term> keys;
    EXPECT_TRUE(GridQuery::groupedPaging(GridQuery::split(statement), order, &parts, &keys));
    return std::make_shared<PagedRows>(connection, parts, keys, order, statement);
}

} // namespace

// Another program commits every 5 ms while a grid sorts a compound list across its arms,
// filters a grouping by a column it is sorted by and by one it is not, and goes to its end before its count: each is read by page in short
// statements, so that no commit of the other waits as long as reading the rows whole takes.
TEST(GridUnderCommitsTest, ASortTheFilterRowAndCtrlEndLeaveNoCommitOfAnotherProgramWaiting)
{
    WorkstationProcess::runIfAsked(writeUntilTold);
    TempFolder folder;
    makeArchive(folder.file(QStringLiteral("archivio.mdb")));
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(folder.file(QStringLiteral("archivio.mdb"))));

    // What one statement reading the grouping whole holds the files for.
    QElapsedTimer whole;
    whole.start();
    connection.Execute(QStringLiteral("SELECT max(id), Num, Descrizione FROM R WHERE Stato < 9 GROUP BY Num, Descrizione, Stato "
                                      "ORDER BY Descrizione DESC"));
    const double wholeMs = whole.nsecsElapsed() / 1e6;

    WorkstationProcess other(folder.path(), QStringLiteral("SCRITTORE"));
    ASSERT_TRUE(other.waitForLine(QStringLiteral("joined")));
    DataGrid grid;
    grid.resize(700, 400);
    grid.show();

    // A sort across the arms of a compound.
    const QVector<PagedRows::Term> byDescription{{QStringLiteral("Descrizione"), true}};
    std::vector<std::shared_ptr<PagedRows>> arms{
        std::make_shared<PagedRows>(connection, QStringLiteral("SELECT id, Num AS Numero, Descrizione, 0 AS Archivio FROM L"), byDescription,
                                    QStringLiteral("id")),
        grouped(connection, byDescription)};
    grid.setRows(std::make_shared<PagedRows>(PagedRows::Merge(), std::move(arms), connection, QStringLiteral("compound"), byDescription));
    grid.repaint();
    EXPECT_TRUE(grid.rows()->paged());
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 2)).toString(), QStringLiteral("SERVIZIO 99"));

    // The filter row on a grouping.
    grid.setRows(grouped(connection, {{QStringLiteral("Numero"), false}}));
    grid.column(1).setFilterText(QStringLiteral("00012"));
    grid.repaint();
    EXPECT_TRUE(grid.rows()->paged());
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1)).toString(), QStringLiteral("000120"));
    grid.column(1).setFilterText(QString());
    // On a column the grouping is not sorted by, keeping no row: every row is tested, a window at a time.
    grid.column(2).setFilterText(QStringLiteral("SERVIZIO X"));
    grid.repaint();
    EXPECT_TRUE(grid.rows()->paged());
    EXPECT_EQ(grid.model()->rowCount(), 0);
    grid.column(2).setFilterText(QString());

    // Ctrl+End before the count, then the count to its end.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(grid.rows()->counted());
    EXPECT_EQ(grid.column(1).value().toString(), QStringLiteral("%1").arg(kRows / 2, 6, 10, QLatin1Char('0')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.rows()->counted(); }, 120000));

    other.leave();
    ASSERT_TRUE(other.waitForLine(QStringLiteral("longest:")));
    const QStringList told = other.line(QStringLiteral("longest:")).split(QLatin1Char(' '));
    const double longest = told.value(1).toDouble();
    EXPECT_GT(told.value(2).toInt(), 10);
    EXPECT_LT(longest, wholeMs / 2) << "longest commit " << longest << " ms, whole read " << wholeMs << " ms";
}
