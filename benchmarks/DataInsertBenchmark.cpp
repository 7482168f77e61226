// Inserting 100,000 rows in one transaction: through the data layer's prepared command, through
// a new command of the same text for every row, and through a bare SQLite prepared statement.
// Prints the ratios of the data layer's times to the bare one.

#include "benchmarks/BenchmarkSize.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

// Compares the cost of the same insert through the data layer and through the SQLite C interface.
// The three benchmark functions share the row count, the statement and the table definition, and
// each iteration starts on a new file whose creation is kept out of the timing. Google Benchmark
// runs them and passes the results to RatioReporter, which stores them by function name. main then
// reads the three times back and divides the two of the data layer by the bare one.
const int kRows = benchSize(100000, 1000);
const char *kInsert = "INSERT INTO Ordini (Cliente, Importo, Quantita) VALUES (?, ?, ?)";
const char *kCreate = "CREATE TABLE Ordini (IDOrdine INTEGER PRIMARY KEY AUTOINCREMENT, Cliente VARCHAR(100) COLLATE NOCASE, "
                      "Importo DOUBLE, Quantita INTEGER)";

// Each iteration uses the same name again, so the file left by the one before is deleted first. On
// the first iteration there is nothing to remove, and the false that remove returns is ignored.
QString freshFile(QTemporaryDir &dir, const char *name)
{
    const QString file = QDir(dir.path()).filePath(QString::fromLatin1(name));
    QFile::remove(file);
    return file;
}

// A new database file holding the empty table, on the data layer's connection.
void freshTable(AdoConnection &connection, QTemporaryDir &dir, const char *name)
{
    connection.Create(freshFile(dir, name));
    connection.Execute(QString::fromLatin1(kCreate));
}

void BM_DataLayerCommand(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        // Creating the file and the table is not part of what is compared, so the clock stands
        // still until the table is ready.
        state.PauseTiming();
        AdoConnection connection;
        freshTable(connection, dir, "layer.mdb");
        state.ResumeTiming();

        // Without an enclosing transaction SQLite would commit every insert by itself, and the
        // disk work of the commits would hide the cost of the layer.
        connection.BeginTrans();
        Command insert;
        insert.setActiveConnection(connection);
        insert.setCommandText(QString::fromLatin1(kInsert));
        // The parameters are appended once, in the order of the question marks in kInsert; the
        // loop then changes only their values, by position from 0.
        insert.parameters().Append(Command::CreateParameter(QStringLiteral("Cliente"), 200, QString()));
        insert.parameters().Append(Command::CreateParameter(QStringLiteral("Importo"), 5, 0.0));
        insert.parameters().Append(Command::CreateParameter(QStringLiteral("Quantita"), 3, 0));
        const QString customer = QStringLiteral("Cliente di prova");
        for (int i = 0; i < kRows; ++i) {
            insert.parameters().item(0).setValue(customer);
            insert.parameters().item(1).setValue(i * 1.5);
            insert.parameters().item(2).setValue(i);
            insert.Execute();
        }
        connection.CommitTrans();
    }
    // Lets the library report rows per second: 3 iterations of 100,000 rows count as 300,000
    // items.
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A command made for every row, as the statements with bound values of the program do: the
// connection keeps the text prepared from one row to the next.
void BM_DataLayerCommandPerRow(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        AdoConnection connection;
        freshTable(connection, dir, "perrow.mdb");
        state.ResumeTiming();

        connection.BeginTrans();
        const QString customer = QStringLiteral("Cliente di prova");
        for (int i = 0; i < kRows; ++i) {
            // Built inside the loop on purpose of the comparison: setting the text and appending
            // three parameters is paid for on every row, here with the values given at creation.
            Command insert;
            insert.setActiveConnection(connection);
            insert.setCommandText(QString::fromLatin1(kInsert));
            insert.parameters().Append(Command::CreateParameter(QStringLiteral("Cliente"), 200, customer));
            insert.parameters().Append(Command::CreateParameter(QStringLiteral("Importo"), 5, i * 1.5));
            insert.parameters().Append(Command::CreateParameter(QStringLiteral("Quantita"), 3, i));
            insert.Execute();
        }
        connection.CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BareSqlite(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(freshFile(dir, "bare.mdb")).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
        state.ResumeTiming();

        // IMMEDIATE takes the write lock at once instead of at the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
        const QByteArray customer = QStringLiteral("Cliente di prova").toUtf8();
        for (int i = 0; i < kRows; ++i) {
            // A statement that has been stepped must be reset before SQLite accepts new bindings
            // for it. On the first row the call changes nothing.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            // Positions count from 1 here. SQLITE_TRANSIENT makes SQLite take its own copy of the
            // text, so a copy per row is part of the bare time.
            sqlite3_bind_text(stmt, 1, customer.constData(), customer.size(), SQLITE_TRANSIENT);
            sqlite3_bind_double(stmt, 2, i * 1.5);
            sqlite3_bind_int64(stmt, 3, i);
            // An insert returns no rows, so a single step carries it out completely.
            sqlite3_step(stmt);
        }
        // sqlite3_close refuses to close a connection that still has an unfinalized statement.
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Seconds each benchmark runs at least. It must stay above the registrations below, which read it
// during static initialization, in the order of the lines.
const double kMinTime = smallestRun() ? 0.01 : 2.0;
BENCHMARK(BM_DataLayerCommand)->Unit(benchmark::kMillisecond)->MinTime(kMinTime);
BENCHMARK(BM_DataLayerCommandPerRow)->Unit(benchmark::kMillisecond)->MinTime(kMinTime);
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond)->MinTime(kMinTime);

// Keeps the mean real time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Keyed by the bare function name, without the minimum time that the library adds to the
        // full name, so that main can look it up. If a benchmark reports several runs, the last
        // one stays.
        for (const Run &run : runs)
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The map gives 0 for a benchmark that did not run, for instance one left out by a filter on
    // the command line; the check below then prints no ratios.
    const double layer = reporter.times["BM_DataLayerCommand"];
    const double perRow = reporter.times["BM_DataLayerCommandPerRow"];
    const double bare = reporter.times["BM_BareSqlite"];
    if (layer > 0 && perRow > 0 && bare > 0) {
        std::printf("data layer, one command / bare SQLite: %.2f (target at most 1.30)\n", layer / bare);
        std::printf("data layer, a command per row / bare SQLite: %.2f (target at most 1.30)\n", perRow / bare);
    }
    benchmark::Shutdown();
    return 0;
}
