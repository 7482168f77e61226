/*
 * Checks that transactions on the main and archive databases behave as one stack of levels,
 * although each database is driven through its own TransactionManager. The tests in the fixture
 * write through the connections of one DatabaseManager, close levels in varying orders, then read
 * the order numbers back from the files by path, so an assertion sees what was committed and not
 * what is pending. Further tests cover a writer that dies, a second connection that has to wait,
 * and two processes sharing the files. Orders of calls matter throughout: a level's effect depends
 * on which levels are still open around it.
 */
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "platform/errors/KvError.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/InProcesses.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Numbers = QList<int>;

class TransactionTest : public ::testing::Test
{
protected:
    void SetUp() override { files.open(manager); }

    // Picks the table by comparing the address of the connection with the manager's main one, so
    // pass the reference the manager returns; with another object the insert goes to the archive
    // table. Numero is a unique key, which is why later steps of a test use new numbers.
    void addOrder(DatabaseConnection &connection, int number)
    {
        const QString table = &connection == &manager.mainConnection() ? QStringLiteral("Ordini") : QStringLiteral("regarchOrdini");
        connection.Execute(QStringLiteral("INSERT INTO %1 (Numero, Cliente) VALUES (%2, 'Rossi')")
                               .arg(manager.TableName(table)).arg(number));
    }
    // Goes to the file by path instead of through the manager, so rows of a level still open do
    // not show up here.
    Numbers mainOrders() const { return OrderFiles::orders(files.mainFile(), QStringLiteral("Ordini")); }
    Numbers archiveOrders() const { return OrderFiles::orders(files.regarchFile(), QStringLiteral("regarchOrdini")); }

    // Declared before the manager so that it is destroyed after it: the manager lets go of the
    // databases while the files object still exists.
    OrderFiles files;
    DatabaseManager manager;
};

TEST_F(TransactionTest, NestedLevelsOfBothDatabasesCommitTogether)
{
    TransactionManager &main = manager.mainTransactions();
    TransactionManager &archive = manager.regarchTransactions();

    // main, then archive inside it
    main.BeginTrans();
    addOrder(manager.mainConnection(), 1);
    archive.BeginTrans();
    addOrder(manager.regarchConnection(), 1);
    // Closes the nested level alone. The archive reports no transaction from here on, yet its row
    // stays pending until main, the outermost level, commits.
    archive.CommitTrans();
    EXPECT_TRUE(main.inTransaction());
    EXPECT_FALSE(archive.inTransaction());
    EXPECT_EQ(mainOrders(), Numbers{}) << "nothing reaches the file before the outer level commits";
    main.CommitTrans();
    EXPECT_EQ(mainOrders(), Numbers{1});
    EXPECT_EQ(archiveOrders(), Numbers{1});

    // archive, then main inside it
    archive.BeginTrans();
    addOrder(manager.regarchConnection(), 2);
    // The same nesting with the roles swapped, to show that neither database is privileged:
    // whichever began first is the outer level.
    main.BeginTrans();
    addOrder(manager.mainConnection(), 2);
    main.CommitTrans();
    archive.CommitTrans();
    EXPECT_EQ(mainOrders(), (Numbers{1, 2}));
    EXPECT_EQ(archiveOrders(), (Numbers{1, 2}));
}

TEST_F(TransactionTest, InnerLevelRolledBackInsideCommittedOuterLevel)
{
    TransactionManager &main = manager.mainTransactions();
    TransactionManager &archive = manager.regarchTransactions();
    main.BeginTrans();
    addOrder(manager.mainConnection(), 1);
    // The engine's pair: archive then main, nested in the caller's level.
    archive.BeginTrans();
    main.BeginTrans();
    addOrder(manager.regarchConnection(), 10);
    addOrder(manager.mainConnection(), 10);
    main.RollbackTrans();     // undoes the inner main level only
    EXPECT_TRUE(archive.inTransaction());
    // Levels close in the reverse of the order they began: main's inner one, then the archive's,
    // then main's outer one. Order 1 was written before the inner pair began, so it survives while
    // both rows numbered 10 vanish.
    archive.RollbackTrans();
    main.CommitTrans();
    EXPECT_EQ(mainOrders(), Numbers{1});
    EXPECT_EQ(archiveOrders(), Numbers{});
}

TEST_F(TransactionTest, RollbackOfOuterLevelDropsTheInnerOnes)
{
    TransactionManager &main = manager.mainTransactions();
    TransactionManager &archive = manager.regarchTransactions();
    main.BeginTrans();
    addOrder(manager.mainConnection(), 1);
    archive.BeginTrans();
    addOrder(manager.regarchConnection(), 1);
    // Main began first, so its rollback also takes away the archive level opened inside it,
    // together with the archive row, without a call on the archive manager.
    main.RollbackTrans();
    EXPECT_FALSE(main.inTransaction());
    EXPECT_FALSE(archive.inTransaction());
    archive.CommitTrans();    // nothing left to commit: does nothing
    main.RollbackTrans();
    EXPECT_EQ(mainOrders(), Numbers{});
    EXPECT_EQ(archiveOrders(), Numbers{});

    // The stack is usable again afterwards.
    archive.BeginTrans();
    // If a stale level were left on the stack, this one would be nested and its commit would leave
    // the file empty; finding order 3 there proves that the stack had been emptied.
    addOrder(manager.regarchConnection(), 3);
    archive.CommitTrans();
    EXPECT_EQ(archiveOrders(), Numbers{3});
}

TEST_F(TransactionTest, LevelCommittedOutOfOrderTakesEffectWhenTheLaterLevelsClose)
{
    TransactionManager &main = manager.mainTransactions();
    TransactionManager &archive = manager.regarchTransactions();
    archive.BeginTrans();
    addOrder(manager.regarchConnection(), 1);
    main.BeginTrans();
    addOrder(manager.mainConnection(), 1);
    archive.CommitTrans();    // the archive first, while the main level is still open
    EXPECT_FALSE(archive.inTransaction());
    // The archive level counts as closed for its own manager, but its row is held back because the
    // later main level is still open. It reaches the file with main's commit.
    EXPECT_EQ(archiveOrders(), Numbers{});
    main.CommitTrans();
    EXPECT_EQ(mainOrders(), Numbers{1});
    EXPECT_EQ(archiveOrders(), Numbers{1});

    // Committed out of order, then the later level rolled back: the committed work stays.
    archive.BeginTrans();
    addOrder(manager.regarchConnection(), 2);
    main.BeginTrans();
    addOrder(manager.mainConnection(), 2);
    archive.CommitTrans();
    // Undoes main's order 2 and lets the archive's already committed order 2 through, so the files
    // end up different: 1 in main, 1 and 2 in the archive.
    main.RollbackTrans();
    EXPECT_EQ(mainOrders(), Numbers{1});
    EXPECT_EQ(archiveOrders(), (Numbers{1, 2}));
}

TEST_F(TransactionTest, FailureBetweenTheWritesLeavesBothFilesAsTheyWere)
{
    TransactionManager &main = manager.mainTransactions();
    TransactionManager &archive = manager.regarchTransactions();
    archive.BeginTrans();
    main.BeginTrans();
    try {
        addOrder(manager.regarchConnection(), 5);
        addOrder(manager.mainConnection(), 5);
        // The first two inserts succeed, so there is pending work in both databases when this
        // third one throws. The handler has to undo both levels, the later one first.
        addOrder(manager.mainConnection(), 5);   // duplicate key
        FAIL() << "the duplicate key must fail";
    } catch (const KvError &) {
        main.RollbackTrans();
        archive.RollbackTrans();
    }
    EXPECT_EQ(mainOrders(), Numbers{});
    EXPECT_EQ(archiveOrders(), Numbers{});
    // The failed statement stays in the manager's error list even after both rollbacks.
    EXPECT_GE(manager.errors().count(), 1);
}

TEST_F(TransactionTest, ProcessThatDiesBeforeCommitLeavesBothFilesAsTheyWere)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the files with a manager of its own instead of using the one inherited
        // from the parent.
        DatabaseManager writer;
        writer.OpenMain({QStringLiteral("Kestrova"), 1, QString(), files.mainFile()});
        writer.OpenRegarch({QStringLiteral("Regarch"), 1, QString(), files.regarchFile()});
        writer.mainTransactions().BeginTrans();
        writer.mainConnection().Execute(QStringLiteral("INSERT INTO Ordini (Numero) VALUES (7)"));
        // No level was opened on the archive manager. The archive row must vanish all the same,
        // because the level begun on main covers both databases.
        writer.regarchConnection().Execute(QStringLiteral("INSERT INTO regarchOrdini (Numero) VALUES (7)"));
        // Ends the process on the spot: no destructor runs, so neither a commit nor an orderly
        // rollback takes place in the child.
        _exit(0);
    }
    int status = 0;
    // The files mean something only once the child is gone, hence the wait before they are read.
    waitpid(child, &status, 0);
    manager.Close();
    EXPECT_EQ(mainOrders(), Numbers{});
    EXPECT_EQ(archiveOrders(), Numbers{});
}

TEST_F(TransactionTest, SecondConnectionWaitsForTheFirstToCommit)
{
    manager.mainTransactions().BeginTrans();
    addOrder(manager.mainConnection(), 1);

    QElapsedTimer timer;
    timer.start();
    // Commits after 400 ms from another thread, because this one will be blocked in the second
    // connection's BeginTrans by then. The manager is left alone here until the join.
    std::thread committer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        manager.mainTransactions().CommitTrans();
    });
    AdoConnection second;
    second.Open(ConnectionText::forFile(files.mainFile()));
    second.BeginTrans();   // waits for the lock instead of failing
    second.Execute(QStringLiteral("INSERT INTO Ordini (Numero) VALUES (2)"));
    second.CommitTrans();
    committer.join();
    // The clock started before the thread did, so a real wait takes about 400 ms; 300 leaves slack
    // while still telling a wait from an immediate start.
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_EQ(mainOrders(), (Numbers{1, 2}));
}

// A workstation keeps its statements prepared between runs; whatever it last did with them
// (a result closed before its last row, a run that failed, a transaction rolled back), it
// holds no lock: another workstation writes at once, and the first then reads what was written.
TEST(KeptStatements, HoldNoLockThatAnotherWorkstationWaitsFor)
{
    OrderFiles files;
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    files.open(manager);
    // More orders than a result reads when it opens, so that one closed early stopped midway.
    manager.mainTransactions().BeginTrans();
    for (int number = 1; number <= 1500; ++number)
        manager.mainConnection().Execute(QStringLiteral("INSERT INTO Ordini (Numero, Cliente) VALUES (%1, 'Rossi')").arg(number));
    manager.mainTransactions().CommitTrans();
    // The timeout is a process-wide setting, so the old value is kept and put back after the run.
    const int timeout = ConnectionState::busyTimeout();
    // Longer than the 1000 ms allowed for the write below, so a lock held for too long shows
    // either as a reported wait or as an error text in the outcome.
    ConnectionState::setBusyTimeout(3000);

    const QStringList outcomes = inProcesses(2, files.mainFile(), files.regarchFile(), [&](int process) -> QString {
        AdoConnection connection = manager.mainConnection().adoConnection();
        if (process == 1) {
            if (!waitInProcesses(QStringLiteral("kept")))
                return QStringLiteral("the other never ran its statements");
            QElapsedTimer writing;
            writing.start();
            QString outcome = QStringLiteral("written");
            try {
                manager.mainTransactions().BeginTrans();
                manager.mainConnection().Execute(QStringLiteral("UPDATE Ordini SET Cliente = 'Bianchi' WHERE Numero = 1"));
                manager.mainTransactions().CommitTrans();
            } catch (const KvError &error) {
                outcome = error.description();
            }
            if (writing.elapsed() > 1000)
                outcome += QStringLiteral(" after waiting %1 ms").arg(writing.elapsed());
            // Announced even when the write failed, so that the other process goes on instead of
            // waiting for a write that will not come.
            reachedInProcesses(QStringLiteral("written"));
            return outcome;
        }
        const QString byNumber = QStringLiteral("SELECT Cliente FROM Ordini WHERE Numero = ?");
        // Builds a new Command on each call but with the same text and connection, which is what
        // lets a prepared statement be used again.
        const auto read = [&](int number) {
            Command command;
            command.setActiveConnection(connection);
            command.setCommandText(byNumber);
            command.parameters().Append(Command::CreateParameter(QStringLiteral("n"), 0, KvValue(number)));
            return command.Execute()->field(0).value().toString();
        };
        for (int number = 1; number <= 3; ++number)
            read(number);
        try {
            // Order 1 exists already, so this is the run that fails. The error is swallowed
            // because only the state it leaves behind matters.
            connection.Execute(QStringLiteral("INSERT INTO Ordini (Numero, Cliente) VALUES (1, 'Doppio')"));
        } catch (const KvError &) {
        }
        manager.mainTransactions().BeginTrans();
        manager.mainConnection().Execute(QStringLiteral("UPDATE Ordini SET Cliente = 'Verdi' WHERE Numero = 2"));
        manager.mainTransactions().RollbackTrans();
        const QString all = QStringLiteral("SELECT Numero FROM Ordini ORDER BY Numero");
        const std::shared_ptr<Recordset> rows = connection.Execute(all);
        // One step into 1500 rows, then closed, so the result ends with most of its rows unread.
        rows->MoveNext();
        rows->Close();
        reachedInProcesses(QStringLiteral("kept"));
        if (!waitInProcesses(QStringLiteral("written")))
            return QStringLiteral("the other never wrote");
        // Order 1 must show the other process's Bianchi, not a stale Rossi. Order 2 must still be
        // Rossi, since Verdi was rolled back.
        return read(1) + QLatin1Char('/') + read(2);
    });
    ConnectionState::setBusyTimeout(timeout);
    manager.Close();

    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("Bianchi/Rossi"), QStringLiteral("written")})) << qPrintable(outcomes.join("|"));
}

} // namespace
