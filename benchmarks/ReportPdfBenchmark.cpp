// A list of 500 and of 5,000 rows, grouped with totals and page numbers, rendered
// to PDF: prints the time per page of each and the ratio of the larger to the smaller.

#include "benchmarks/BenchmarkSize.h"
#include "platform/report/ReportControl.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

// Points at the QTemporaryDir on main's stack. It is null until main sets it, so layoutFile and
// databaseOf may be called only from a running benchmark; whatever they write there goes when main
// returns.
QTemporaryDir *g_folder = nullptr;

// Inside the fields, quoted text is literal and the rest is an expression over the row; the
// joining ampersand is written as an entity because the layout is XML. The footer's Pages needs
// the final count, which is unknown until the last page is laid out.
const char kLayout[] = R"(<reports>
  <report name="Elenco" font="DejaVu Sans" size="9">
    <recordsource>SELECT * FROM Righe ORDER BY Nome</recordsource>
    <group by="Stato"/>
    <section name="Testata" kind="pageHeader" height="400">
      <field name="Titolo" kind="label" width="6000" height="300" bold="true">Elenco delle righe</field>
    </section>
    <section name="Gruppo" kind="groupHeader" group="0" height="350">
      <field name="Stato" width="5000" height="300">"Stato " &amp; Stato</field>
    </section>
    <section name="Corpo" kind="detail" height="280">
      <field name="Nome" width="3000" height="260">Nome</field>
      <field name="Importo" left="3200" width="2000" height="260" align="right" picture="#,##0.00">Importo</field>
      <field name="Data" left="5400" width="1600" height="260" picture="dd/mm/yyyy">Data</field>
    </section>
    <section name="Totale" kind="groupFooter" group="0" height="400">
      <field name="Somma" width="9000" height="300">"Totale: " &amp; Format(Sum(Importo), "#,##0.00")</field>
    </section>
    <section name="Piede" kind="pageFooter" height="300">
      <field name="Pagine" width="9000" height="260" align="center">"Pagina " &amp; Page &amp; " di " &amp; Pages</field>
    </section>
  </report>
</reports>
)";

QString layoutFile()
{
    // The first call writes the layout and later calls find it. The inner scope closes the file,
    // and so flushes it, before the path is handed out.
    const QString file = QDir(g_folder->path()).filePath(QStringLiteral("elenco.xml"));
    if (!QFile::exists(file)) {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(kLayout);
    }
    return file;
}

QString databaseOf(int rows)
{
    // Each row count has a file of its own, such as righe500.mdb. The library may call the
    // benchmark function several times while it settles the iteration count, and this check keeps
    // those calls from filling the table again.
    const QString file = QDir(g_folder->path()).filePath(QStringLiteral("righe%1.mdb").arg(rows));
    if (QFile::exists(file))
        return file;
    AdoConnection connection;
    connection.Create(file);
    connection.Execute(QStringLiteral("CREATE TABLE Righe (id INTEGER PRIMARY KEY, Nome VARCHAR(100) COLLATE NOCASE, "
                                      "Importo DOUBLE, Data VARCHAR(8), Stato VARCHAR(1))"));
    // Row 7 becomes 'Cliente 000007', 10.5, state 1. The zero padding makes the text order of Nome
    // the numeric order, and i % 3 spreads the rows evenly over three states.
    connection.Execute(QStringLiteral(
        "INSERT INTO Righe (Nome, Importo, Data, Stato) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
        "FROM n WHERE i < %1) SELECT 'Cliente ' || printf('%06d', i), i * 1.5, '20240131', i % 3 FROM n").arg(rows));
    connection.Close();
    return file;
}

void BM_ReportPdf(benchmark::State &state)
{
    // All up to the loop is preparation and stays out of the time; the loop times layout and
    // export together.
    const int rows = static_cast<int>(state.range(0));
    ReportControl report;
    report.Load(layoutFile(), QStringLiteral("Elenco"));
    report.dataSource().setConnectionString(ConnectionText::forFile(databaseOf(rows)));
    const QString pdf = QDir(g_folder->path()).filePath(QStringLiteral("elenco%1.pdf").arg(rows));
    int pages = 0;
    for (auto _ : state) {
        report.Render();
        report.ExportPdf(pdf);
        pages = report.PageCount();
    }
    state.counters["pages"] = pages;
    // A rate divides the pages by the run's CPU time and the inversion turns it round, giving
    // seconds per page: 10 pages over 4 iterations in 2 s are 20 pages a second, so 0.05.
    state.counters["per_page"] = benchmark::Counter(pages * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// These sizes are also the keys main looks up in the reporter, as text.
const int kFewest = benchSize(500, 50), kMost = benchSize(5000, 500);
BENCHMARK(BM_ReportPdf)->Arg(kFewest)->Arg(kMost)->Unit(benchmark::kMillisecond)->MinTime(smallestRun() ? 0.01 : 2.0);

// Keeps the time per page of each size for the ratio.
class PageReporter : public benchmark::ConsoleReporter
{
public:
    // The key is the argument alone, "500", without the function's name or the minimum time. A
    // benchmark added here must set both counters, since at() throws on a missing one, and must
    // not reuse an argument, or it overwrites the earlier entry. The factor 1000 turns seconds
    // into milliseconds.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            perPage[run.run_name.args] = run.counters.at("per_page").value * 1000.0;
            pages[run.run_name.args] = run.counters.at("pages").value;
        }
    }
    std::map<std::string, double> perPage;
    std::map<std::string, double> pages;
};

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so the variable has to be set
    // before; a value given from outside is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTemporaryDir folder;
    g_folder = &folder;
    benchmark::Initialize(&argc, argv);
    PageReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &[rows, time] : reporter.perPage)
        std::printf("%s rows, %.0f pages: %.3f ms per page\n", rows.c_str(), reporter.pages[rows], time);
    // A size that did not run, for example one left out by a filter, reads as 0 from the map, and
    // the ratio is then not printed. With 2.0 ms and 2.4 ms per page it is 1.20.
    const double smallest = reporter.perPage[std::to_string(kFewest)];
    const double largest = reporter.perPage[std::to_string(kMost)];
    if (smallest > 0 && largest > 0)
        std::printf("%d rows / %d rows, time per page: %.2f (target at most 1.50)\n", kMost, kFewest, largest / smallest);
    benchmark::Shutdown();
    return 0;
}
