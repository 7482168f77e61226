// The grids of the archive's registrations in force, of the working services, of the reports
// and of the communications, each opened through the navigator over a million rows while
// another workstation commits every 5 ms: the first page (a requery with its first page
// painted), the memory the open grid adds, and the longest commit of the other workstation
// while the grid opens, counts its rows and ticks them all ("Sel. tutti" where it has one).
// Prints every figure against its target.

#include "benchmarks/BareFirm.h"
#include "benchmarks/OtherWorkstation.h"
#include "benchmarks/BenchmarkSize.h"
#include "main/archive/ConsolidaGrid_F.h"
#include "main/archive/Consolida_c.h"
#include "main/archive/ModificaEliminaRegarchGrid_F.h"
#include "main/archive/ModificaEliminaRegarch_C.h"
#include "main/controls/frmGenericGrid.h"
#include "main/ministry/InserimentoMEF_C.h"
#include "main/ministry/InserimentoMefGrid_F.h"
#include "main/ministry/mefEffettuate_C.h"
#include "main/reports/InserimentoSgnGrid_f.h"
#include "main/reports/InserimentoSgn_C.h"
#include "main/reports/grdStampaSegnalazioni_C.h"
#include "main/reports/grdStampaSegnalazioni_F.h"
#include "main/reports/sgnEffettuateGrid_F.h"
#include "main/reports/sgnEffettuate_C.h"
#include "main/reports/sosSegnalazioniGrid_F.h"
#include "main/reports/sosSegnalazioni_C.h"
#include "main/services/FrazionateGrid_F.h"
#include "main/services/Frazionate_C.h"
#include "main/services/GrigliaSelezione_F.h"
#include "main/services/PreElaborazionePrestazioni.h"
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

// How to open one grid, and what the other workstation writes meanwhile. The three SQL parts
// belong together: the condition must find the rows that the insert writes and none that fill()
// made, or the clean-up would change the tables for the grids measured later.
struct Grid
{
    const char *title;
    // The name the navigator opens. The factories are registered under it in capitals, and
    // KV_BENCH_GRIDS chooses by it in either case.
    const char *key;
    std::function<QObject *()> makeClass, makeGrid;
    const char *table;    // what the other workstation writes into, and its marked rows go from
    const char *insert;   // its row, ? its number
    const char *mark;     // the condition that finds its rows
};

// Registrations of one person each, numbered again every year, two fifths cancelled or
// superseded; working services half due for the archive and half small, every tenth in a
// split group and every tenth of two persons, for 50,000 clients; reports and
// communications numbered per year.
void fill(const QString &folder, int rows)
{
    sqlite3 *db = openBare(folder);
    // One transaction for all the rows: a commit for each statement would only add disk work.
    exec(db, "BEGIN");
    // Put before an INSERT, it supplies i from 1 to rows, from which the columns are computed. The
    // data is therefore the same at each run.
    const QByteArray n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(rows) + ") ";
    // Numbers restart after 400,000: i = 399,999 is '400000' of 2020, and i = 400,000 is '000001'
    // of 2021. A million rows end in 2022. Days stop at 28, so the date exists in whichever month
    // it falls. The state i % 5 spreads the rows evenly over five states, and every tenth amount
    // is zero.
    exec(db, (n + "INSERT INTO regarch.regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica, Descrizione, "
                  "Divisa, idCliente, idSoggetto, idFrazione, idRettificato, idStato, Importo, TipoRegistrazione, CodiceLegame, Multipla) "
                  "SELECT printf('%06d', 1 + i % 400000), (2020 + i / 400000) || printf('%02d', 1 + i % 12) || printf('%02d', 1 + i % 28), "
                  "'20251231', '        ', 'CONSULENZA', 'EUR', 'A' || i, ' ', 0, 0, i % 5, CASE WHEN i % 10 = 0 THEN 0 ELSE 20000 END, "
                  "0, '', i FROM n").constData());
    // The group number is negative and shared by two neighbours: i = 40 and i = 41 both get -40,
    // one of 20000 and the other of 1000. Service 1 would get -0, so it stays single.
    exec(db, (n + "INSERT INTO Prestazioni (DataRegistrazione, NumeroRegistrazione, Descrizione, DataFinePrestazione, "
                  "ImportoIndeterminato, IDValute, ImportoEuro, Frazione, ModificatoUtente) SELECT '2024' || printf('%02d', 1 + i % 12) "
                  "|| printf('%02d', 1 + i % 28), i, 'CONSULENZA ' || (i % 97), '20241231', 0, 1, CASE WHEN i % 2 = 0 THEN 20000 ELSE 1000 END, "
                  "CASE WHEN i % 20 < 2 THEN -(i - i % 20) ELSE 0 END, 0 FROM n").constData());
    // The details name a service by i, not by an id read back. This holds only while Prestazioni
    // starts empty and numbers its rows from 1 in the order of insertion.
    exec(db, (n + "INSERT INTO DettaglioPrestazioni (IDPrestazione, IDCliente, IDSoggetto) SELECT i, 1 + i % 50000, 0 FROM n").constData());
    // The second person is seven clients further on, so never the same as the first: service 13
    // has clients 14 and 21.
    exec(db, (n + "INSERT INTO DettaglioPrestazioni (IDPrestazione, IDCliente, IDSoggetto) SELECT i, 1 + (i + 7) % 50000, 0 FROM n "
                  "WHERE i % 10 = 3").constData());
    // Clients stop at 50,000 however many services there are, the range that 1 + i % 50000 covers
    // in the details.
    exec(db, (n + "INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione) SELECT 1, 0, 'ROSSI MARIO ' || i FROM n "
                  "WHERE i <= 50000").constData());
    exec(db, (n + "INSERT INTO regarch.sgnSegnalazioni (Anno, qaNumeroIdentificativo, qaDataSegnalazione, qcDescrizioneSospetto) "
                  "SELECT 2020 + i / 400000, 1 + i % 400000, '20240131', 'OPERAZIONE SOSPETTA' FROM n").constData());
    // The number and the year are cast to text here, while sgnSegnalazioni above receives them as
    // integers.
    exec(db, (n + "INSERT INTO regarch.sosSEGNALAZIONE (IDSOS_PROG, IDSOS_ANNO, TIPO_SOS) SELECT CAST(1 + i % 400000 AS TEXT), "
                  "CAST(2020 + i / 400000 AS TEXT), 'O' FROM n").constData());
    // One primary subject for each report, taken from the ids the previous statement created, so
    // it must come after it. The last four digits of the tax code repeat every 10,000 ids.
    exec(db, "INSERT INTO regarch.sosSOGGETTO (id_sosSegnalazione, PROG_SOGGETTO, soggettoprimario, CODICE_FISCALE, NATURA_GIURIDICA, "
             "PF_COGNOME, PF_NOME) SELECT ID, 1, 1, printf('RSSMRA80A01L%04d', ID % 10000), 'PF', 'ROSSI', 'MARIO' FROM regarch.sosSEGNALAZIONE");
    exec(db, (n + "INSERT INTO regarch.mefComunicazioni (NumeroIdentificativo, Data, Prestazione, Violazione) "
                  "SELECT 1 + i % 400000, '20240131', 'CONSULENZA', 'CONTANTI' FROM n").constData());
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// What measure() hands back for printing. A selectMs of -1 means that the grid has no ticks, and
// main then leaves its line out.
struct Figures
{
    double firstPage = 0, openMb = 0, commitMs = 0, selectMs = -1;
    int rows = 0;
    bool paged = false;
    QString statement;
};

// The order of the steps decides what each figure contains: memory is read before and after the
// opening, the writer works from before the opening until after the ticking, and the requeries are
// timed once it has stopped.
Figures measure(NavigatorDesk &desk, const Grid &list, const QString &folder, int runs)
{
    Figures figures;
    // Resident memory of the whole process, read before the writer and the grid exist, so that
    // only growth from here on is counted.
    const double before = statusMb("VmRSS:");
    // The last argument becomes, for the consolidation, DELETE FROM Soggetto WHERE Denominazione
    // LIKE 'SCRITTORE %'.
    Writer writer(folder, list.insert, QByteArray("DELETE FROM ") + list.table + " WHERE " + list.mark);
    desk.navigator.openGrid(QString::fromLatin1(list.key));
    // The cast also gives null when there is no active form, so one test covers a grid that did
    // not open and a form that is not a grid.
    auto *form = dynamic_cast<IFormGridable *>(desk.navigator.activeForm());
    if (!form) {
        // std::exit does not destroy local objects, so the writer is stopped by hand first.
        writer.stop();
        std::fprintf(stderr, "%s did not open\n", list.title);
        std::exit(1);
    }
    auto *grid = qobject_cast<DataGrid *>(form->controlGrid());
    // Paints at once, without waiting for the event loop.
    grid->repaint();
    QElapsedTimer settle;
    settle.start();
    // Running the event loop lets the grid go on reading until its model has nothing more to
    // fetch. After five minutes the wait ends, and the figures are taken from what has been read.
    while (grid->model()->canFetchMore(QModelIndex()) && settle.elapsed() < 300000)
        QApplication::processEvents();
    QApplication::processEvents();
    // Taken once the list has settled, not just after the first page. Resident memory can also
    // shrink: 210 MB before and 205 after count as 0, not as -5.
    figures.openMb = std::max(0.0, statusMb("VmRSS:") - before);
    // Only the forms derived from GrigliaSelezione_F can tick all their rows. Removing the ticks
    // is outside the timer, but the other workstation is still committing then.
    if (auto *ticks = dynamic_cast<GrigliaSelezione_F *>(form)) {
        QElapsedTimer timer;
        timer.start();
        ticks->SelezionaTutto();
        figures.selectMs = timer.nsecsElapsed() / 1e6;
        ticks->DeselezionaTutto();
    }
    // Stopped only now, so the longest commit covers the opening, the counting and the ticking.
    figures.commitMs = writer.stop();
    figures.rows = form->baseGrid()->recordCount();
    // A grid without a row source counts as read whole.
    figures.paged = grid->rows() && grid->rows()->paged();
    figures.statement = form->baseGrid()->statement();

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The requery and the painting are one time, since the user sees the page only after both.
        form->Requery(QString());
        grid->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // The median, so one slow run does not decide the figure: with 5 runs it is the third in
    // order, with 1 run that run itself. At least one run is needed.
    figures.firstPage = times[times.size() / 2];
    // The form's count and statement were copied out above, before it closes. The next grid then
    // starts with none open.
    desk.navigator.closeAll();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Must come before the application object, because the web engine takes its switches then.
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    DatabaseFolder installation;
    // Takes the place of the message windows, which would otherwise wait for an answer, and keeps
    // what was shown for the printout below.
    auto interaction = ScriptedInteraction::install();
    const int size = benchSize(1000000, 3000);
    const int runs = benchSize(5, 1);
    const char *archive = "regarch.regarchPrestazioni";
    // The number begins with W, as in 'W000012', so it cannot equal one of the digits-only numbers
    // that fill() wrote.
    const char *archiveRow = "INSERT INTO regarch.regarchPrestazioni (idProgressivo, Data, Descrizione, idStato, Multipla) VALUES "
                             "(printf('W%06d', ?), '20240101', 'SCRITTORE', 0, 0)";
    // A client, not a service: a service written would have the grids group the working
    // register again before they read it, which is timed on its own below.
    const char *client = "INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione) VALUES (1, 0, 'SCRITTORE ' || ?)";
    // The first entry is also the one opened to warm up the process. The written rows stay apart
    // from the filled ones by their text, or by type 'W' where the filled reports have 'O'.
    const std::vector<Grid> grids{
        {"registrations in force (change and cancellation)", "modificaeliminaregarch_c", [] { return new ModificaEliminaRegarch_C; },
         [] { return new ModificaEliminaRegarchGrid_F; }, archive, archiveRow, "Descrizione = 'SCRITTORE'"},
        {"choice of registrations to report", "inserimentosegnalazioni_c", [] { return new InserimentoSgn_C; },
         [] { return new InserimentoSgnGrid_f; }, archive, archiveRow, "Descrizione = 'SCRITTORE'"},
        {"ministry's selection", "inserimentomef_c", [] { return new InserimentoMEF_C; }, [] { return new InserimentoMefGrid_F; },
         archive, archiveRow, "Descrizione = 'SCRITTORE'"},
        {"consolidation", "consolida_c", [] { return new Consolida_c; }, [] { return new ConsolidaGrid_F; }, "Soggetto", client,
         "Denominazione LIKE 'SCRITTORE %'"},
        {"split services", "frazionate_c", [] { return new Frazionate_C; }, [] { return new FrazionateGrid_F; }, "Soggetto", client,
         "Denominazione LIKE 'SCRITTORE %'"},
        {"reports made", "segnalazionieffettuate_c", [] { return new sgnEffettuate_C; }, [] { return new sgnEffettuateGrid_F; },
         "regarch.sgnSegnalazioni", "INSERT INTO regarch.sgnSegnalazioni (Anno, qaNumeroIdentificativo, qcDescrizioneSospetto) VALUES (2026, ?, 'SCRITTORE')",
         "qcDescrizioneSospetto = 'SCRITTORE'"},
        {"register of reports", "sosSegnalazioni_C", [] { return new sosSegnalazioni_C; }, [] { return new sosSegnalazioniGrid_F; },
         "regarch.sosSEGNALAZIONE", "INSERT INTO regarch.sosSEGNALAZIONE (IDSOS_PROG, IDSOS_ANNO, TIPO_SOS) VALUES (?, '2026', 'W')",
         "TIPO_SOS = 'W'"},
        {"reports to print", "grdStampaSegnalazioni_C", [] { return new grdStampaSegnalazioni_C; }, [] { return new grdStampaSegnalazioni_F; },
         "regarch.sosSEGNALAZIONE", "INSERT INTO regarch.sosSEGNALAZIONE (IDSOS_PROG, IDSOS_ANNO, TIPO_SOS) VALUES (?, '2026', 'W')",
         "TIPO_SOS = 'W'"},
        {"communications made", "mefeffettuate_c", [] { return new mefEffettuate_C; }, [] { return new frmGenericGrid; },
         "regarch.mefComunicazioni", "INSERT INTO regarch.mefComunicazioni (NumeroIdentificativo, Prestazione) VALUES (?, 'SCRITTORE')",
         "Prestazione = 'SCRITTORE'"},
    };
    QTemporaryDir folder;
    if (!openFilledFirm(folder.path(), QStringLiteral("Regarch"), [&] { fill(folder.path(), size); }))
        return 1;
    NavigatorDesk desk;
    // A fixed size, because the number of visible rows decides how much the first page has to read
    // and paint.
    desk.window.resize(1400, 900);
    for (const Grid &grid : grids) {
        // The keys are put in capitals here, so an entry such as sosSegnalazioni_C may be written
        // in mixed case.
        desk.host.classes[QString::fromLatin1(grid.key).toUpper()] = grid.makeClass;
        desk.host.grids[QString::fromLatin1(grid.key).toUpper()] = grid.makeGrid;
    }
    // For example "consolida_c,frazionate_c" measures those two alone. Empty parts are skipped
    // because an unset variable would otherwise give a list of one empty name, which matches no
    // grid, and nothing would be measured.
    const QStringList only = QString::fromLocal8Bit(qgetenv("KV_BENCH_GRIDS")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::printf("%d rows in each table, another workstation committing every 5 ms\n", size);
    // The first window of the process pays for what every later one shares.
    measure(desk, grids.front(), folder.path(), 1);
    QElapsedTimer grouping;
    grouping.start();
    // Done here so that the services' grids find the working register already grouped, and their
    // first page does not carry this time.
    ModuloMain::PreElaborazioneSeModificate();
    std::printf("  the automatic grouping of the working services, before their grids open: %.0f ms\n", grouping.nsecsElapsed() / 1e6);
    // Messages shown up to here, those of the warm-up included, are not printed. The count moves
    // on in the loop, so each later message appears once, under the grid that caused it.
    qsizetype told = interaction->shown().size();
    for (const Grid &grid : grids) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(grid.key), Qt::CaseInsensitive))
            continue;
        const Figures f = measure(desk, grid, folder.path(), runs);
        std::printf("  %s (%d rows shown, %s):\n", grid.title, f.rows, f.paged ? "read by page" : "read whole");
        // The measured time over its target: 15 ms give 0.75, and above 1.00 the target is missed.
        // A missed target is only printed; the exit code stays 0.
        std::printf("    first page %.2f ms (target at most 20 ms): ratio %.2f (target at most 1.00)\n", f.firstPage, f.firstPage / 20);
        std::printf("    memory added by the open grid %.1f MB (target at most 32 MB): ratio %.2f (target at most 1.00)\n", f.openMb,
                    f.openMb / 32);
        if (f.selectMs >= 0)
            std::printf("    \"Sel. tutti\" %.0f ms\n", f.selectMs);
        std::printf("    longest commit of the other workstation %.2f ms (target at most 50 ms): ratio %.2f (target at most 1.00)\n",
                    f.commitMs, f.commitMs / 50);
        if (smallestRun())
            std::printf("    statement: %s\n", qPrintable(f.statement));
        for (; told < interaction->shown().size(); ++told) {
            const auto &shown = interaction->shown().at(told);
            std::printf("    shown: %s %s\n", qPrintable(shown.text), shown.entries.isEmpty() ? "" : qPrintable(shown.entries.last().description));
        }
        // A grid can take minutes, so its lines are sent out before the next one starts, also when
        // the output goes to a file.
        std::fflush(stdout);
    }
    // The grids read from the firm's databases, so they are closed before the databases are.
    desk.navigator.closeAll();
    databases().Close();
    return 0;
}
