// The client list, the archive grid and the services list over 1,000,000 rows (years of
// registrations numbered from 1 in every year), while another connection commits every 5 ms:
// every header sorted both ways (first page, memory, the writer's longest commit), the filter
// row (a prefix of an indexed column; a text that finds nothing, against bare SQLite scanning
// the same rows), Ctrl+End before the count, and the count with the writer against alone.
// Prints every figure against its target.

#include "benchmarks/BareFirm.h"
#include "benchmarks/OtherWorkstation.h"
#include "benchmarks/BenchmarkSize.h"
#include "main/archive/Regarch_C.h"
#include "main/archive/Regarch_F.h"
#include "main/clients/Soggetti_C.h"
#include "main/clients/SoggettiGrid_F.h"
#include "main/services/PrestazioneGrid_F.h"
#include "main/services/Prestazione_C.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/PagedRows.h"
#include "platform/controls/WebBrowser.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IFormGridable.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// Ten years of registrations, numbered from 1 in each; clients of many names; a few working services.
void fill(const QString &folder, int rows)
{
    sqlite3 *db = openBare(folder);
    // One transaction holds all three inserts, so the rows are committed once, together.
    exec(db, "BEGIN");
    const QByteArray numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(rows) + ") ";
    // Every third client is of type 2 and has no CodiceFiscale. The multiplier 7919 scatters the
    // number in the name, and because 1000003 is prime no number comes twice within a million
    // rows: client 1 is 'BIANCHI ANNA 7919', client 2 'VERDI LUCA 15838'.
    exec(db, (numbers + "INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione, CodiceFiscale, PartitaIva, Cognome, Nome, "
                        "IndirizzoResidenza, ComuneResidenza, IndirizzoDomicilioSedeLegale, ComuneSedeLegale, DataIdentificazione, "
                        "PoliticamenteEsposta, idSoggettoRegarch) SELECT 1 + (i % 3 = 0), CASE WHEN i % 97 = 0 THEN 5 ELSE 0 END, "
                        "printf('%s %s %d', CASE i % 5 WHEN 0 THEN 'ROSSI' WHEN 1 THEN 'BIANCHI' WHEN 2 THEN 'VERDI' WHEN 3 THEN "
                        "'FERRARI' ELSE 'ESPOSITO' END, CASE i % 4 WHEN 0 THEN 'MARIO' WHEN 1 THEN 'ANNA' WHEN 2 THEN 'LUCA' ELSE "
                        "'GIULIA' END, (i * 7919) % 1000003), CASE WHEN i % 3 = 0 THEN '' ELSE printf('RSSMRA80A01L%04d', (i * 31) % 10000) END, "
                        "printf('%011d', i), 'ROSSI', 'MARIO', 'VIA PO ' || (i % 500), 'TORINO', 'CORSO FRANCIA ' || (i % 300), 'MILANO', "
                        "printf('20%02d%02d%02d', 10 + i % 15, 1 + i % 12, 1 + i % 28), i % 50 = 0, i % 4 FROM n").constData());
    // Ten consecutive rows share a number and differ in the year: rows 1 to 10 are 000001 of 2015
    // to 2024, and row 11 is 000002 of 2015. A million rows end at 100000, still within six
    // digits. Every fiftieth row has state 2 and a DataRettifica in the following year; the others
    // hold eight spaces there.
    exec(db, (numbers + "INSERT INTO regarch.regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica, "
                        "Descrizione, Divisa, idCliente, idSoggetto, idFrazione, idRettificato, idStato, Importo, TipoRegistrazione, "
                        "CodiceLegame, Multipla) SELECT printf('%06d', (i - 1) / 10 + 1), printf('%04d%02d%02d', 2015 + (i - 1) % 10, "
                        "1 + (i / 10) % 12, 1 + i % 28), printf('%04d1231', 2015 + (i - 1) % 10), CASE WHEN i % 50 = 0 THEN "
                        "printf('%04d0630', 2016 + (i - 1) % 10) ELSE '        ' END, CASE i % 4 WHEN 0 THEN 'CONSULENZA' WHEN 1 THEN "
                        "'TENUTA CONTABILITA' WHEN 2 THEN 'DICHIARAZIONE' ELSE 'ASSISTENZA' END || ' ' || (i % 1000), 'EUR', 'A' || i, ' ', "
                        "0, 0, CASE WHEN i % 50 = 0 THEN 2 ELSE i % 2 END, CASE WHEN i % 10 = 0 THEN 0 ELSE (i * 37) % 100000 END, 0, '', i "
                        "FROM n").constData());
    // These stay at 500 whatever the size asked for. The day runs from 1 to 28, so it exists in
    // every month: row 12 gets 20250113.
    exec(db, "INSERT INTO Prestazioni (DataRegistrazione, NumeroRegistrazione, Descrizione, DataFinePrestazione, ImportoIndeterminato, "
             "IDValute, ImportoEuro, Frazione, ModificatoUtente) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
             "i < 500) SELECT '2025' || printf('%02d', 1 + i % 12) || printf('%02d', 1 + i % 28), i, 'CONSULENZA', '20251231', 0, 1, "
             "20000, 0, 1 FROM n");
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// What measure needs to know of one list: the key it opens by, the factories main registers under
// that key, the statement given to the Writer, and the columns and prefix for the filter steps.
struct List
{
    const char *title;
    const char *key;
    std::function<QObject *()> makeClass, makeGrid;
    const char *writer;
    // Compared with the grid's data fields without regard to case. It must name a column of the
    // list, because the index found is used without a check.
    const char *filterColumn;   // an indexed text column of the list, and a prefix of its values
    const char *prefix;
    const char *otherColumn;    // a column the list is not sorted by then
};

// A figure equal to its target still counts as within.
const char *verdict(double figure, double target)
{
    return figure <= target ? "within" : "OVER";
}

// Requeries the list, then lets the event loop run until the model has no more rows to fetch. The
// clock starts after the requery, so only the counting is timed. The wait ends after ten minutes,
// and the result is then about 600000 ms instead of a finished count.
double countTime(DataGrid *grid, IFormGridable *form)
{
    QElapsedTimer timer;
    form->Requery(QString());
    timer.start();
    while (grid->model()->canFetchMore(QModelIndex()) && timer.elapsed() < 600000)
        QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// Runs every measurement of one list in a fixed order: count, Ctrl+End, headers, filters. Each
// timed step with a writer has its own Writer, so the longest commit belongs to that step alone. A
// list that does not open ends the whole program with 1.
void measure(NavigatorDesk &desk, const List &list, const QString &folder)
{
    desk.navigator.openGrid(QString::fromLatin1(list.key));
    auto *form = dynamic_cast<IFormGridable *>(desk.navigator.activeForm());
    if (!form) {
        std::fprintf(stderr, "%s did not open\n", list.title);
        std::exit(1);
    }
    auto *grid = qobject_cast<DataGrid *>(form->controlGrid());
    GridBase *base = form->baseGrid();
    grid->repaint();
    std::printf("  %s\n", list.title);

    // The count alone, then with the writer.
    const double alone = countTime(grid, form);
    double withWriter = 0, countCommit = 0;
    {
        Writer writer(folder, list.writer);
        withWriter = countTime(grid, form);
        countCommit = writer.stop();
    }
    const int rows = grid->model()->rowCount();
    // The floor of 1 ms keeps a very short count from blowing up the ratio: 0.2 ms alone and 0.6
    // ms with the writer print as 0.60, not 3.00.
    std::printf("    count of %d rows alone %.0f ms, with the writer %.0f ms: ratio %.2f (target at most 2.00) %s; "
                "longest commit %.1f ms (target at most 50) %s\n",
                rows, alone, withWriter, withWriter / std::max(1.0, alone), verdict(withWriter / std::max(1.0, alone), 2.0), countCommit,
                verdict(countCommit, 50));

    // Ctrl+End before the count.
    {
        // Starts the list afresh. Nothing from here to the key press calls processEvents, which is
        // what countTime relies on to bring the count forward.
        form->Requery(QString());
        grid->repaint();
        Writer writer(folder, list.writer);
        grid->setFocus();
        QElapsedTimer timer;
        timer.start();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        // sendEvent delivers the key before it returns and does not take ownership, so the event
        // can live on the stack and the handling falls inside the timing.
        QApplication::sendEvent(grid, &end);
        grid->repaint();
        const double ms = timer.nsecsElapsed() / 1e6;
        const double commit = writer.stop();
        std::printf("    Ctrl+End before the count %.2f ms (target at most 50) %s, row %d of %d shown, longest commit %.1f ms %s\n", ms,
                    verdict(ms, 50), grid->row() + 1, grid->model()->rowCount(), commit, verdict(commit, 50));
    }

    // Any non-empty value ends the list's measurements here, before the longer passes over headers
    // and filters.
    if (!qEnvironmentVariableIsEmpty("KV_COUNT_ONLY"))
        return;
    // Every header, both ways.
    for (int column = 0; column < grid->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString().simplified();
        // The word only labels the printed line. Both passes make the same call, so the direction
        // rests on sortByColumn turning the order round when the same column is asked for again.
        for (const char *way : {"ascending", "descending"}) {
            Writer writer(folder, list.writer);
            // The peak has to be reset before each step, or the high-water mark of an earlier sort
            // would be charged to this one. With 180 MB resident before and a peak of 195 MB, the
            // step is shown as 15 MB.
            resetPeak();
            const double before = statusMb("VmRSS:");
            QElapsedTimer timer;
            timer.start();
            base->sortByColumn(column, false);
            grid->repaint();
            const double ms = timer.nsecsElapsed() / 1e6;
            const double memory = std::max(0.0, statusMb("VmHWM:") - before);
            // Stopped only after the clock and the memory have been read, so that waiting for the
            // writer to end enters neither figure.
            const double commit = writer.stop();
            // The pointer may be null, and the list is then reported as read whole.
            const std::shared_ptr<PagedRows> shown = grid->rows();
            std::printf("    sort \"%s\" %s (%s): first page %.2f ms (target 20) %s, memory %.1f MB (target 32) %s, longest commit %.1f ms "
                        "(target 50) %s\n",
                        qPrintable(caption.isEmpty() ? grid->column(column).dataField() : caption), way,
                        shown && shown->paged() ? "by page" : "whole", ms, verdict(ms, 20), memory, verdict(memory, 32), commit,
                        verdict(commit, 50));
        }
    }
    // The filter row: sorted by an indexed column, a prefix of it and a text that finds nothing;
    // then a text that finds nothing in a column the list is not sorted by.
    int filterColumn = -1;
    for (int column = 0; column < grid->columnCount(); ++column)
        if (grid->column(column).dataField().compare(QLatin1String(list.filterColumn), Qt::CaseInsensitive) == 0)
            filterColumn = column;
    int otherColumn = -1;
    for (int column = 0; column < grid->columnCount(); ++column)
        if (grid->column(column).dataField().compare(QLatin1String(list.otherColumn), Qt::CaseInsensitive) == 0)
            otherColumn = column;
    // All three filter steps run under this order. The third filters otherColumn without sorting
    // again, which is what makes it the case of a column the list is not sorted by.
    base->sortByColumn(filterColumn, false);
    grid->repaint();
    for (int step = 0; step < 3; ++step) {
        const char *text = step == 0 ? list.prefix : "ZQZQ";
        const char *name = step == 2 ? list.otherColumn : list.filterColumn;
        const int column = step == 2 ? otherColumn : filterColumn;
        Writer writer(folder, list.writer);
        resetPeak();
        const double before = statusMb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        grid->column(column).setFilterText(QString::fromLatin1(text));
        grid->repaint();
        const double ms = timer.nsecsElapsed() / 1e6;
        const double memory = std::max(0.0, statusMb("VmHWM:") - before);
        const double commit = writer.stop();
        const bool nothing = QByteArray(text) == "ZQZQ";
        double bare = 0;
        // A text that finds nothing has no first page to stop at, so the 20 ms target does not
        // apply. The time is set against a plain scan instead, made on a connection of its own
        // after the writer has stopped.
        if (nothing) {
            sqlite3 *db = openBare(folder);
            // Wrapping the statement lets the filter use the column names of its result. The
            // doubled backslash reaches SQLite as a single one, the escape character of LIKE.
            const QByteArray sql = "SELECT count(*) FROM (" + base->statement().toUtf8() + ") WHERE [" + name
                                   + "] LIKE 'ZQZQ%' ESCAPE '\\'";
            QElapsedTimer scan;
            scan.start();
            sqlite3_stmt *query = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &query, nullptr);
            // count(*) returns a single row, so the first step does the whole scan and the second
            // only reports the end. Preparing the statement is part of the time too.
            while (sqlite3_step(query) == SQLITE_ROW) {
            }
            sqlite3_finalize(query);
            bare = scan.nsecsElapsed() / 1e6;
            sqlite3_close(db);
        }
        if (nothing)
            std::printf("    filter \"%s\" on %s, sorted %s (finds nothing) %.2f ms, bare SQLite scanning %.2f ms: ratio %.2f (target 1.5) %s, ",
                        text, name, step == 2 ? "not by it" : "by it", ms,
                        bare, ms / std::max(0.01, bare), verdict(ms / std::max(0.01, bare), 1.5));
        else
            std::printf("    filter \"%s\" on %s, sorted by it (%s): first page %.2f ms (target 20) %s, ", text, name,
                        grid->rows() && grid->rows()->paged() ? "by page" : "whole", ms, verdict(ms, 20));
        std::printf("memory %.1f MB (target 32) %s, longest commit %.1f ms (target 50) %s, %d rows shown\n", memory, verdict(memory, 32),
                    commit, verdict(commit, 50), grid->model()->rowCount());
        // Cleared after the figures are printed, so the next step starts from the unfiltered list
        // and this requery is not timed.
        grid->column(column).setFilterText(QString());
    }
    // Leaves no form open, so that activeForm in the next call is the list just opened.
    desk.navigator.closeAll();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    DatabaseFolder installation;
    auto interaction = ScriptedInteraction::install();
    // A size of one's own as the first argument, to look at one size alone.
    const int size = argc > 1 ? std::max(1000, QByteArray(argv[1]).toInt()) : benchSize(1000000, 3000);
    // The prefixes fit rows made by fill: '00012' matches the numbers 000120 to 000129, each in
    // ten years, so 100 of a million rows. The writers' rows never match them, as their numbers
    // begin with W and their texts are 'SCRITTORE', so the rows a prefix finds do not grow during
    // the run.
    const std::vector<List> lists{
        {"client list", "soggetti_c", [] { return new Soggetti_C; }, [] { return new SoggettiGrid_F; },
         "INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione) VALUES (1, 0, 'SCRITTORE')", "Denominazione", "VERDI LUCA 12", "Residenza"},
        {"archive grid", "regarch_c", [] { return new Regarch_C; }, [] { return new Regarch_F; },
         "INSERT INTO regarch.regarchPrestazioni (idProgressivo, Data, Descrizione, idStato, Multipla) VALUES "
         "(printf('W%06d', ?), '20240101', 'SCRITTORE', 0, 0)",
         "Numero", "00012", "Descrizione"},
        {"services list", "prestazione_c", [] { return new Prestazione_C; }, [] { return new PrestazioneGrid_F; },
         "INSERT INTO regarch.regarchPrestazioni (idProgressivo, Data, Descrizione, idStato, Multipla) VALUES "
         "(printf('W%06d', ?), '20240101', 'SCRITTORE', 5, 0)",
         "Descrizione", "DICHIARAZIONE 12", "DataFinePrestazione"},
    };
    QTemporaryDir folder;
    if (!openFilledFirm(folder.path(), QStringLiteral("Kestrova"), [&] { fill(folder.path(), size); }))
        return 1;
    NavigatorDesk desk;
    // The height decides how many rows a first page holds, so figures can be compared only between
    // runs with the same window size.
    desk.window.resize(1400, 900);
    for (const List &list : lists) {
        // Registered under the key in upper case, although measure opens the list by the key as
        // written. All lists are registered before the first one is measured.
        desk.host.classes[QString::fromLatin1(list.key).toUpper()] = list.makeClass;
        desk.host.grids[QString::fromLatin1(list.key).toUpper()] = list.makeGrid;
    }
    std::printf("%d rows, another connection committing every 5 ms\n", size);
    // KV_ONLY takes one key exactly as written in the list above, such as regarch_c. Unset or
    // empty it runs all three, and any other value runs none.
    for (const List &list : lists)
        if (qEnvironmentVariableIsEmpty("KV_ONLY") || qgetenv("KV_ONLY") == list.key)
            measure(desk, list, folder.path());
    // Closes the databases while their folder still exists; the temporary folder is deleted when
    // main returns.
    databases().Close();
    return 0;
}
