// Opening a data grid over 1,000, 100,000 and 1,000,000 rows: the time from the query
// to the first page painted, the grid reading its rows by page in its order by key.
// Prints each time and the ratios of the larger sizes to the smallest.

#include "benchmarks/BenchmarkSize.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/PagedRows.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

// Points at a local of main, which owns the folder. It must be set before any benchmark runs,
// because databaseOf reads it without a check.
QTemporaryDir *g_folder = nullptr;

// Builds the database of one size on the first call and afterwards only returns its path. The
// benchmark library may enter BM_GridOpen several times for one size while it looks for an
// iteration count, and the file test keeps the filling from being repeated.
QString databaseOf(int rows)
{
    const QString file = QDir(g_folder->path()).filePath(QStringLiteral("righe%1.mdb").arg(rows));
    if (QFile::exists(file))
        return file;
    AdoConnection connection;
    connection.Create(file);
    connection.Execute(QStringLiteral("CREATE TABLE Righe (id INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(100) "
                                      "COLLATE NOCASE, Importo DOUBLE, Data VARCHAR(8), Stato VARCHAR(1))"));
    // The grid's order has an index, so that the first rows arrive without sorting the table.
    connection.Execute(QStringLiteral("CREATE INDEX RigheNome ON Righe (Nome)"));
    // Row 4 becomes 'Cliente 4', 6.0, '20240131', 1. Names sort as text, so 'Cliente 10' comes
    // before 'Cliente 2' and the grid's order differs from that of the ids.
    connection.Execute(QStringLiteral(
        "INSERT INTO Righe (Nome, Importo, Data, Stato) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
        "FROM n WHERE i < %1) SELECT 'Cliente ' || i, i * 1.5, '20240131', i % 3 FROM n").arg(rows));
    connection.Close();
    return file;
}

void BM_GridOpen(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    AdoConnection connection;
    connection.Open(ConnectionText::forFile(databaseOf(rows)));
    QVector<GridColumn> columns(5);
    const char *fields[] = {"id", "Nome", "Importo", "Data", "Stato"};
    const int types[] = {GridColumn::WholeNumber, GridColumn::Text, GridColumn::Amount, GridColumn::Date,
                         GridColumn::Text};
    for (int i = 0; i < 5; ++i) {
        columns[i].caption = columns[i].dataField = QString::fromLatin1(fields[i]);
        columns[i].type = types[i];
    }
    columns[4].valueItems = {{QStringLiteral("0"), QStringLiteral("Aperta"), {}},
                             {QStringLiteral("1"), QStringLiteral("Chiusa"), {}}};
    columns[4].translate = true;

    // Each iteration gets a new grid, shown and laid out with the clock stopped, so that the timed
    // stretch starts at the query and finds no pending window events.
    for (auto _ : state) {
        state.PauseTiming();
        DataGrid grid;
        grid.setColumns(columns);
        grid.resize(900, 600);
        grid.show();
        QApplication::processEvents();
        state.ResumeTiming();

        grid.setRows(std::make_shared<PagedRows>(connection, QStringLiteral("SELECT * FROM Righe"),
                                                 QVector<PagedRows::Term>{{QStringLiteral("Nome"), false}}, QStringLiteral("id")));
        grid.repaint();

        state.PauseTiming();
        // Lets go of the rows off the clock. Timing must be running again when the loop ends,
        // since the library stops it itself.
        grid.setRows(nullptr);
        state.ResumeTiming();
    }
}

// These constants also serve main as keys to the reported times, so the registered sizes and the
// ratios stay in step.
const int kFewest = benchSize(1000, 100), kMiddle = benchSize(100000, 1000), kMost = benchSize(1000000, 3000);
BENCHMARK(BM_GridOpen)->Arg(kFewest)->Arg(kMiddle)->Arg(kMost)->Unit(benchmark::kMillisecond)->MinTime(smallestRun() ? 0.01 : 1.0);

// Keeps the mean real time of each size for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Prints as usual, then files each time under its argument as text, "1000" for Arg(1000). A
    // later run of the same size replaces the earlier one.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            times[run.run_name.args] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when the application object is made, so this comes first. A value
    // already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double smallest = reporter.times[std::to_string(kFewest)];
    for (const auto &[rows, time] : reporter.times)
        std::printf("first page of %s rows: %.2f ms\n", rows.c_str(), time);
    for (const int larger : {kMiddle, kMost}) {
        const double time = reporter.times[std::to_string(larger)];
        // The map yields 0 for a size that did not run, for example one left out by a benchmark
        // filter, and no ratio is printed for it.
        if (smallest > 0 && time > 0)
            std::printf("%d rows / %d rows: %.2f (target at most 2.00)\n", larger, kFewest, time / smallest);
    }
    benchmark::Shutdown();
    return 0;
}
