#include "tests/platform/data/DataFixtures.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionState.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <unistd.h>

using namespace datatest;

namespace {

// Set in the run of the test program that plays the other workstation.
const char *const kOtherFile = "KV_KEPT_OTHER_FILE";
const char *const kOtherSql = "KV_KEPT_OTHER_SQL";

// Another program changes the file: the test program run again, limited to this test,
// which runs the statements and ends at once.
void changeInAnotherProcess(const QString &file, const QStringList &statements)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOtherFile), file);
    environment.insert(QString::fromLatin1(kOtherSql), statements.join(QStringLiteral(";\n")));
    other.setProcessEnvironment(environment);
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    ASSERT_TRUE(other.waitForFinished(60000)) << "the other program did not end";
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
}

void runAsOtherProcess()
{
    AdoConnection connection;
    connection.Open(QStringLiteral("Data Source=") + qEnvironmentVariable(kOtherFile));
    for (const QString &sql : qEnvironmentVariable(kOtherSql).split(QStringLiteral(";\n")))
        connection.Execute(sql);
    connection.Close();
    _exit(0);
}

// Every column of the only row, by the names the recordset gives them.
QString rowOf(const std::shared_ptr<Recordset> &rows)
{
    QStringList pairs;
    for (int i = 0; i < rows->fields().count(); ++i)
        pairs << rows->field(i).name() + QLatin1Char('=') + rows->field(i).value().toString();
    return pairs.join(QLatin1Char(','));
}

// A statement kept from an earlier run, and one of a text not run before, read the columns
// as another program left them, at their first run after its change.
TEST(KeptStatements, AnotherProgramsChangeOfATableIsReadAtTheFirstRun)
{
    if (qEnvironmentVariableIsSet(kOtherFile))
        runAsOtherProcess();
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("studio.mdb"));
    makeDatabase(file, {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT)"),
                        QStringLiteral("INSERT INTO t VALUES (1, 'A1', 'B1')")});
    AdoConnection connection;
    connection.Open(QStringLiteral("Data Source=") + file);
    const QString kept = QStringLiteral("SELECT * FROM t");
    const QString bound = QStringLiteral("SELECT * FROM t WHERE id = ?");
    const auto runBound = [&](const QString &sql) {
        Command command;
        command.setActiveConnection(connection);
        command.setCommandText(sql);
        command.parameters().Append(Command::CreateParameter(QStringLiteral("id"), 0, KvValue(1)));
        return command.Execute();
    };
    ASSERT_EQ(rowOf(connection.Execute(kept)), QStringLiteral("id=1,a=A1,b=B1"));
    ASSERT_EQ(rowOf(runBound(bound)), QStringLiteral("id=1,a=A1,b=B1"));

    const struct
    {
        const char *change;
        QStringList statements;
        QString row;
    } cases[] = {
        {"rebuilt in another order",
         {QStringLiteral("CREATE TABLE n (id INTEGER PRIMARY KEY, b TEXT, c TEXT, a TEXT)"),
          QStringLiteral("INSERT INTO n SELECT id, b, 'C', a FROM t"), QStringLiteral("DROP TABLE t"),
          QStringLiteral("ALTER TABLE n RENAME TO t")},
         QStringLiteral("id=1,b=B1,c=C,a=A1")},
        {"a column dropped", {QStringLiteral("ALTER TABLE t DROP COLUMN b")}, QStringLiteral("id=1,c=C,a=A1")},
        {"a column added", {QStringLiteral("ALTER TABLE t ADD COLUMN d TEXT DEFAULT 'D'")}, QStringLiteral("id=1,c=C,a=A1,d=D")},
    };
    int fresh = 0;
    for (const auto &test : cases) {
        changeInAnotherProcess(file, test.statements);
        EXPECT_EQ(rowOf(connection.Execute(kept)), test.row) << test.change << ", kept statement";
        EXPECT_EQ(rowOf(runBound(bound)), test.row) << test.change << ", kept statement with a parameter";
        // A text this connection never ran, prepared on what it last knew of the tables.
        EXPECT_EQ(rowOf(connection.Execute(QStringLiteral("SELECT * FROM t WHERE %1 = %1").arg(++fresh))), test.row)
            << test.change << ", new statement";
        // And what is read by name is the named column's value.
        auto rows = connection.Execute(kept);
        EXPECT_EQ(rows->value(QStringLiteral("a")).toString(), QStringLiteral("A1")) << test.change;
    }
}

} // namespace

namespace {

// A connection on which a text with a parameter has run twice, so that its statement is kept.
class RepeatedText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString file = folder.file(QStringLiteral("studio.mdb"));
        makeDatabase(file, {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT)"),
                            QStringLiteral("INSERT INTO t VALUES (1, 'uno')")});
        connection.Open(QStringLiteral("Data Source=") + file);
        for (int run = 0; run < 2; ++run)
            state().release(state().acquire(repeated));
    }
    ConnectionState &state() { return *connection.state(); }

    TempFolder folder;
    AdoConnection connection;
    const QString repeated = QStringLiteral("SELECT a FROM t WHERE id = ?");
};

// A text a loop repeats stays prepared however many texts that never come back (values or
// counters written in) run between its runs.
TEST_F(RepeatedText, StaysPreparedAmongTextsRunOnce)
{
    sqlite3_stmt *kept = state().acquire(repeated);
    state().release(kept);
    for (int once = 0; once < 200; ++once)
        connection.Execute(QStringLiteral("SELECT a FROM t WHERE id = %1").arg(once));
    EXPECT_EQ(state().acquire(repeated), kept);
}

// A statement taken from its text's entry comes back whole while another statement of the
// text filled the entry and many texts crowded the kept ones out meanwhile.
TEST_F(RepeatedText, AStatementLentWhileItsTextIsCrowdedOutComesBackWhole)
{
    sqlite3_stmt *taken = state().acquire(repeated);
    sqlite3_stmt *another = state().acquire(repeated);
    ASSERT_NE(taken, another);
    state().release(another);
    for (int text = 0; text < 200; ++text)
        for (int run = 0; run < 2; ++run)
            connection.Execute(QStringLiteral("SELECT a FROM t WHERE id = %1").arg(text));
    state().release(taken);

    Command command;
    command.setActiveConnection(connection);
    command.setCommandText(repeated);
    command.parameters().Append(Command::CreateParameter(QStringLiteral("id"), 0, KvValue(1)));
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(command.Execute()->field(0).value().toString(), QStringLiteral("uno"));
}

} // namespace
