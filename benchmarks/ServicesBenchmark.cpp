// The services: the automatic grouping of 1,000 and of 20,000 small services (the cost
// per service of the larger against the smaller, and the grouping before a query when nothing
// changed since the last one), and the first page of the services
// list over 100,000 archive rows against bare SQLite running the list's first page statement.

#include "benchmarks/BenchmarkSize.h"
#include "benchmarks/PageStatement.h"
#include "main/services/PreElaborazionePrestazioni.h"
#include "main/services/PrestazioneGrid_F.h"
#include "main/services/Prestazione_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/WebBrowser.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/GridBase.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/NavigatorDesk.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace {

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

void execute(const QString &sql)
{
    // Statements on the archive go through the main connection too, which is why fillArchive names
    // its table as TableName gives it.
    databases().mainConnection().Execute(sql);
}

// Small services of one person each, a person for every four services and five
// descriptions, so that runs of every length form.
void fillServices(int count)
{
    // One transaction around the three inserts spares a commit for each of them.
    databases().mainTransactions().BeginTrans();
    // 1,000 services get 250 people. The count has to be at least 4: below that count / 4 is 0,
    // and the remainder by 0 in the last insert is NULL in SQLite.
    execute(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, Denominazione) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                           "SELECT i + 1 FROM n WHERE i < %1) SELECT 1, 'Cliente ' || i FROM n")
                .arg(count / 4));
    // Service 7 is dated 20240815, described 'Descrizione 2' and worth 17; amounts run from 10 to
    // 909.
    execute(QStringLiteral("INSERT INTO Prestazioni (DataRegistrazione, NumeroRegistrazione, Descrizione, ImportoEuro) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "SELECT '2024' || printf('%02d', 1 + i % 12) || '15', i, 'Descrizione ' || (i % 5), 10 + i % 900 FROM n")
                .arg(count));
    // The multiplication scatters consecutive services over the people: with 250 of them, service
    // 1 goes to client 170 and service 2 to client 89. The remainder plus 1 stays within 1 to 250,
    // the numbers the people have when their table starts empty.
    execute(QStringLiteral("INSERT INTO DettaglioPrestazioni (IDPrestazione, IDCliente, IDSoggetto) "
                           "SELECT IDPrestazione, 1 + (IDPrestazione * 7919) % %1, 0 FROM Prestazioni")
                .arg(count / 4));
    databases().mainTransactions().CommitTrans();
}

// The value -1 means not measured, which no real time can be.
struct Grouping
{
    double perService = -1;   // microseconds, best of the runs
    double unchanged = -1;    // milliseconds of the grouping before a query when nothing changed
};

// Best of a few runs, in microseconds per service, on a firm of its own; then the grouping
// before a query with nothing changed since.
Grouping grouping(int count, int runs)
{
    // The firm has to exist before it is filled, and it is released on return, so the next call
    // starts without these services.
    const FirmDatabase firm;
    fillServices(count);
    double best = -1;
    // The services are filled once and every run groups the same ones. The fastest run counts,
    // since interruptions by the system can only add time.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        ModuloMain::PreElaborazionePrestazioni();
        // Nanoseconds to microseconds, then shared among the services: 30 ms over 1,000 services
        // is 30 us each.
        const double us = timer.nsecsElapsed() / 1e3 / count;
        if (best < 0 || us < best)
            best = us;
    }
    // This has to follow the loop directly: a write to the services in between would make it time
    // a grouping with changes.
    QElapsedTimer timer;
    timer.start();
    ModuloMain::PreElaborazioneSeModificate();
    return {best, timer.nsecsElapsed() / 1e6};
}

// The archive's rows in force: one registration per row.
void fillArchive(int count)
{
    const QString table = databases().TableName(QStringLiteral("regarchPrestazioni"));
    databases().regarchTransactions().BeginTrans();
    // Multipla takes i, so no two rows share one. The six digits of idProgressivo keep text order
    // equal to number order up to 999,999 rows.
    execute(QStringLiteral("INSERT INTO %1 (idProgressivo, Data, DataFinePrestazione, DataRettifica, Descrizione, Divisa, Importo, "
                           "idStato, Multipla, TipoRegistrazione, idCliente, idSoggetto, CodiceLegame, idFrazione, idRettificato) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                           "SELECT printf('%06d', i), '2024' || printf('%02d', 1 + i % 12) || '15', '20241231', '        ', "
                           "'PRESTAZIONE ' || i, 'EUR', 15000 + i, 0, i, 0, '1', ' ', '', 0, 0 FROM n")
                .arg(table)
                .arg(count));
    databases().regarchTransactions().CommitTrans();
}

// The list's first page statements stepped whole through SQLite itself, on a connection of its own.
double bareFirstPage(const QString &folder, const QStringList &statements, int runs)
{
    // The connection is separate from the application's and read-only, so the timing includes
    // neither the application's data layer nor its page cache.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QDir(folder).filePath(QStringLiteral("001.mdb")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The captured statements carry the archive's schema name, the part of the table name before
    // the dot. The archive has to be attached under that same name or they would not compile.
    const QString schema = databases().TableName(QStringLiteral("regarchPrestazioni")).section(QLatin1Char('.'), 0, 0);
    sqlite3_exec(db, QStringLiteral("ATTACH '%1' AS %2").arg(QDir(folder).filePath(QStringLiteral("Regarch001.mdb")), schema).toUtf8().constData(),
                 nullptr, nullptr, nullptr);
    double best = -1;
    // One run covers all the statements, compiling included, because a single refresh of the list
    // ran them all.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &statement : statements) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
                return -1;
            }
            // Fetching each column as text makes SQLite decode and convert the values; stepping
            // alone would leave that work out of the comparison.
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int column = 0; column < sqlite3_column_count(stmt); ++column)
                    sqlite3_column_text(stmt, column);
            sqlite3_finalize(stmt);
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    sqlite3_close(db);
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which chooses the platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Errors go to stderr and get a fixed answer, so the run does not wait for someone to reply.
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        return 2;
    });

    const int smallSize = benchSize(1000, 50), largeSize = benchSize(20000, 500);
    // The smaller size is repeated more often, five runs against three. Only its time per service
    // is used.
    const double small = grouping(smallSize, benchSize(5, 1)).perService;
    const Grouping largeGrouping = grouping(largeSize, benchSize(3, 1));
    const double large = largeGrouping.perService;
    std::printf("grouping of %d small services: %.2f us per service\n", smallSize, small);
    std::printf("grouping of %d small services: %.2f us per service\n", largeSize, large);
    // A cost in proportion to the number of services gives a ratio near 1; one growing with its
    // square would give about 20 for 20,000 against 1,000.
    std::printf("%d / %d, time per service: %.2f (target at most 1.50)\n", largeSize, smallSize, large / small);
    std::printf("grouping before a query with nothing changed, %d services: %.2f ms, no write lock (target at most 1.00 ms)\n",
                largeSize, largeGrouping.unchanged);

    // Opened after both groupings have released theirs, so the list is measured on a firm without
    // their services.
    const FirmDatabase firm;
    const QString folder = QFileInfo(firm.mainFile()).path();
    const int archived = benchSize(100000, 1000);
    fillArchive(archived);
    double grid = -1;
    QStringList statements;
    int shown = 0;
    {
        // The desk lives only in this block, so the window and its grid are gone before the bare
        // side is timed.
        NavigatorDesk desk;
        desk.window.resize(1400, 900);
        // Both factories have to be in place before openGrid asks for the class.
        desk.host.classes[QStringLiteral("PRESTAZIONE_C")] = [] { return new Prestazione_C; };
        desk.host.grids[QStringLiteral("PRESTAZIONE_C")] = [] { return new PrestazioneGrid_F; };
        desk.navigator.openGrid(QStringLiteral("prestazione_c"));
        // The cast gives null both when no form is active and when the active one is of another
        // type.
        auto *form = qobject_cast<PrestazioneGrid_F *>(desk.navigator.activeForm());
        if (!form) {
            std::fprintf(stderr, "the services list did not open\n");
            return 1;
        }
        DataGrid *rows = form->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
        for (int i = 0; i < 5; ++i) {
            // The two connections are watched separately, as SQLite keeps one trace callback for
            // each. Both watches are renewed on every pass and removed at its end.
            PageStatement main(databases().mainConnection()), archive(databases().regarchConnection());
            QElapsedTimer timer;
            timer.start();
            form->baseGrid()->Requery(QString());
            // repaint() draws before it returns, so the drawing falls within the time; update()
            // would only queue it for the event loop.
            rows->repaint();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (grid < 0 || ms < grid)
                grid = ms;
            // Only the first pass that read a page is kept. Adding the later ones would make the
            // bare side run the same page several times.
            if (statements.isEmpty())
                statements = main.pages() + archive.pages();
        }
        // With no statements the bare side would time an empty loop and the ratio would mean
        // nothing.
        if (statements.isEmpty()) {
            std::fprintf(stderr, "the services list read no page\n");
            return 1;
        }
        // Taken while the form still exists: the rows the model holds at that point, not the size
        // of the archive.
        shown = rows->model()->rowCount();
        desk.navigator.closeAll();
    }
    // Five runs, as many as the list had, so that a best of five is set against a best of five. A
    // list at 3.0 ms over a bare 2.5 ms prints 1.20.
    const double bare = bareFirstPage(folder, statements, 5);
    std::printf("services list over %d archive rows, first page (%d rows fetched): %.2f ms\n", archived, shown, grid);
    std::printf("bare SQLite, the list's first page statements: %.2f ms\n", bare);
    std::printf("list / bare SQLite: %.2f (target at most 1.50)\n", grid / bare);
    for (const QString &statement : statements)
        std::printf("first page: %s\n", qPrintable(statement));
    return 0;
}
