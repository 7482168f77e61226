// The client list, the archive grid and the services list opened through the navigator over
// 1,000, 100,000 and 1,000,000 rows. For each: the first page (the grid's requery with its
// first page painted), the memory an open grid adds, the peak of a requery against it, and
// the longest commit of a writer on another connection while the grid opens and counts its
// rows. Prints every figure against its target.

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
#include "platform/controls/WebBrowser.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IFormGridable.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Measures how three grids behave as their tables grow: time to the first page, memory, and the
// delay they cause to another writer. For each size main builds a firm in a new folder, fills it
// by plain SQL and registers the lists' factories on a desk; measure then opens one list at a
// time, first with a writer at work and afterwards alone for the requeries. The memory figures
// belong to the whole process, so they are differences between readings, and the order of those
// readings decides what they mean. The targets depend on the size, and some are printed only for
// the larger ones.
struct List
{
    const char *title;
    const char *key;
    std::function<QObject *()> makeClass, makeGrid;
    const char *writer;          // one row written by the other workstation, ? its number
    double firstPageTarget;      // ms at the largest size; 0: none stated
};

// Fills the three tables through a bare connection, in one transaction so that a million rows do
// not mean a million commits.
void fill(const QString &folder, int rows)
{
    sqlite3 *db = openBare(folder);
    exec(db, "BEGIN");
    // Shared beginning of the three inserts: n yields 1 to rows, and the closing space lets the
    // INSERT follow directly.
    const QByteArray numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(rows) + ") ";
    exec(db, (numbers + "INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione, CodiceFiscale, Cognome, Nome, "
                        "IndirizzoResidenza, ComuneResidenza, DataIdentificazione) SELECT 1, 0, 'ROSSI MARIO ' || i, "
                        "printf('RSSMRA80A01L%07d', i), 'ROSSI', 'MARIO', 'VIA PO ' || i, 'TORINO', '20240131' FROM n").constData());
    // One registration a person, every tenth of two persons.
    exec(db, (numbers + "INSERT INTO regarch.regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica, "
                        "Descrizione, Divisa, idCliente, idSoggetto, idFrazione, idRettificato, idStato, Importo, TipoRegistrazione, "
                        "CodiceLegame, Multipla) SELECT printf('%07d', (i + 1) / 2 * 2 - CASE WHEN i % 10 = 0 THEN 0 ELSE i % 2 END), "
                        "'2023' || printf('%02d', 1 + i % 12) || printf('%02d', 1 + i % 28), '20231231', '        ', 'CONSULENZA', "
                        "'EUR', 'A' || i, ' ', 0, 0, i % 5, 20000, 0, '', i FROM n").constData());
    // The dates are spread by the row number and stay valid because the day never passes 28: row
    // 30 gets month 1 + 30 % 12 = 7 and day 1 + 30 % 28 = 3, so '20240703'.
    exec(db, (numbers + "INSERT INTO Prestazioni (DataRegistrazione, NumeroRegistrazione, Descrizione, DataFinePrestazione, "
                        "ImportoIndeterminato, IDValute, ImportoEuro, Frazione, ModificatoUtente) SELECT '2024' || "
                        "printf('%02d', 1 + i % 12) || printf('%02d', 1 + i % 28), i, 'CONSULENZA', '20241231', 0, 1, 20000, 0, 1 FROM n")
                 .constData());
    exec(db, "COMMIT");
    sqlite3_close(db);
}

struct Figures
{
    // Median time of a requery in ms, memory added by opening in MB, highest requery peak in MB on
    // the same base, and longest commit in ms.
    double firstPage = 0, openMb = 0, peakMb = 0, commitMs = 0;
    int rows = 0;
};

Figures measure(NavigatorDesk &desk, const List &list, const QString &folder, int runs)
{
    Figures figures;
    // Read before the writer starts and the grid opens; everything the process gains after this
    // point counts as memory of the open grid.
    const double before = statusMb("VmRSS:");
    // Another workstation writes and commits again and again while the grid opens and counts.
    Writer writer(folder, list.writer);
    desk.navigator.openGrid(QString::fromLatin1(list.key));
    auto *form = dynamic_cast<IFormGridable *>(desk.navigator.activeForm());
    if (!form) {
        // The writer is stopped first, so that the process does not exit while it is still
        // writing.
        writer.stop();
        std::fprintf(stderr, "%s did not open\n", list.title);
        std::exit(1);
    }
    auto *grid = qobject_cast<DataGrid *>(form->controlGrid());
    // repaint draws immediately, whereas update would wait for the event loop.
    grid->repaint();
    QElapsedTimer settle;
    settle.start();
    // Processing events lets the model go on until it has no more rows to fetch. The wait ends
    // after two minutes at the latest.
    while (grid->model()->canFetchMore(QModelIndex()) && settle.elapsed() < 120000)
        QApplication::processEvents();
    QApplication::processEvents();
    // Stopped only now, so that its longest commit covers both the opening and the counting, and
    // the requeries below run without it.
    figures.commitMs = writer.stop();
    figures.rows = form->baseGrid()->recordCount();
    // Resident memory can also shrink when pages go back to the system; such a result counts as 0.
    figures.openMb = std::max(0.0, statusMb("VmRSS:") - before);

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // VmHWM only ever grows until it is reset, so without this the peak of an earlier run or
        // list would be read again below.
        resetPeak();
        const double start = statusMb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        form->Requery(QString());
        grid->repaint();
        // Taken before the remaining rows are fetched: the time covers the requery and the first
        // painted page, no more.
        times.push_back(timer.nsecsElapsed() / 1e6);
        while (grid->model()->canFetchMore(QModelIndex()))
            QApplication::processEvents();
        // The growth during the requery is added to what the open grid already holds: with 20 MB
        // open, a start of 150 MB and a peak of 158 MB this gives 28 MB, 1.4 times the open. It is
        // read after the fetching, so the counting of the rows is included.
        figures.peakMb = std::max(figures.peakMb, statusMb("VmHWM:") - start + figures.openMb);
    }
    std::sort(times.begin(), times.end());
    // The median, less sensitive to one slow run than the mean: the third of five sorted times, or
    // the only one when runs is 1. runs must be at least 1.
    figures.firstPage = times[times.size() / 2];
    // The next list is measured from a state without open grids.
    desk.navigator.closeAll();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    DatabaseFolder installation;
    auto interaction = ScriptedInteraction::install();
    // Keep these ascending and distinct: the targets below are chosen by comparing with the second
    // and the last entry.
    const std::vector<int> sizes{benchSize(1000, 200), benchSize(100000, 1000), benchSize(1000000, 3000)};
    const int runs = benchSize(5, 1);
    // The writers' numbers for the archive begin with W, as in W000001, and so never meet the
    // digits-only ones written by fill. The services list has 0 as first-page target, which leaves
    // its time without a ratio.
    const std::vector<List> lists{
        {"client list", "soggetti_c", [] { return new Soggetti_C; }, [] { return new SoggettiGrid_F; },
         "INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione) VALUES (1, 0, 'SCRITTORE')", 20},
        {"archive grid", "regarch_c", [] { return new Regarch_C; }, [] { return new Regarch_F; },
         "INSERT INTO regarch.regarchPrestazioni (idProgressivo, Data, Descrizione, idStato, Multipla) VALUES "
         "(printf('W%06d', ?), '20240101', 'SCRITTORE', 0, 0)", 100},
        {"services list", "prestazione_c", [] { return new Prestazione_C; }, [] { return new PrestazioneGrid_F; },
         "INSERT INTO regarch.regarchPrestazioni (idProgressivo, Data, Descrizione, idStato, Multipla) VALUES "
         "(printf('W%06d', ?), '20240101', 'SCRITTORE', 5, 0)", 0},
    };
    for (const int size : sizes) {
        // Each size has a folder of its own, deleted at the end of the loop body.
        QTemporaryDir folder;
        if (!openFilledFirm(folder.path(), QStringLiteral("Kestrova"), [&] { fill(folder.path(), size); }))
            return 1;
        NavigatorDesk desk;
        desk.window.resize(1400, 900);
        for (const List &list : lists) {
            // The factories are registered under the key in capitals, SOGGETTI_C for soggetti_c,
            // while openGrid is called with the small letters.
            desk.host.classes[QString::fromLatin1(list.key).toUpper()] = list.makeClass;
            desk.host.grids[QString::fromLatin1(list.key).toUpper()] = list.makeGrid;
        }
        std::printf("%d rows\n", size);
        const bool largest = size == sizes.back();
        const bool middle = size == sizes[1];
        for (const List &list : lists) {
            const Figures f = measure(desk, list, folder.path(), runs);
            std::printf("  %s (%d rows shown):\n", list.title, f.rows);
            if (largest && list.firstPageTarget > 0)
                std::printf("    first page %.2f ms (target at most %.0f ms): ratio %.2f (target at most 1.00)\n", f.firstPage,
                            list.firstPageTarget, f.firstPage / list.firstPageTarget);
            else
                std::printf("    first page %.2f ms\n", f.firstPage);
            if (largest || middle) {
                // 32 MB for the largest size and 16 MB for the middle one; the smallest has no
                // limit to be compared with.
                const double limit = largest ? 32 : 16;
                std::printf("    memory added by the open grid %.1f MB (target at most %.0f MB): ratio %.2f (target at most 1.00)\n",
                            f.openMb, limit, f.openMb / limit);
            } else {
                std::printf("    memory added by the open grid %.1f MB\n", f.openMb);
            }
            // The divisor is at least 1 MB, so an open grid that added nothing measurable does not
            // cause a division by zero: a peak of 2 MB then shows as 2.00.
            std::printf("    peak of a requery %.1f MB: %.2f times the open (target at most 1.50)\n", f.peakMb,
                        f.peakMb / std::max(1.0, f.openMb));
            std::printf("    longest commit of a writer during the open %.2f ms (target at most 50 ms): ratio %.2f (target at most 1.00)\n",
                        f.commitMs, f.commitMs / 50.0);
        }
        // Closed before the folder is deleted and before the next size opens its own firm.
        databases().Close();
    }
    return 0;
}
