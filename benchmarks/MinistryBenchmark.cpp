// The ministry communications: the earlier-communication check, the widening and the
// proposals of a new communication over archives of 1,000 and of 100,000 registrations
// (the larger at most 1.5 times the smaller), the selection grid's first page against
// bare SQLite on its statement, and one month of F24 delegations among 1,000 and among
// 100,000 rows.

#include "benchmarks/BenchmarkSize.h"
#include "main/ministry/ComunicazioniMEF_f.h"
#include "main/ministry/F24_C.h"
#include "main/ministry/InserimentoMEF_C.h"
#include "main/ministry/InserimentoMefGrid_F.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/ParameterCollection.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/NavigatorDesk.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

void execute(const QString &sql)
{
    // Runs on the main connection also for the archive's tables, which the callers name through
    // TableName() with their schema in front.
    databases().mainConnection().Execute(sql);
}

double best(int runs, const std::function<void()> &work)
{
    // -1 stands for "no run yet" and is also what comes back when runs is 0. The fastest run is
    // kept, so a cold first run or a pause of the machine does not weigh on the result. The work
    // is repeated whole and must therefore bear being run again on the same data.
    double fastest = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (fastest < 0 || ms < fastest)
            fastest = ms;
    }
    return fastest;
}

// Registrations of two rows each (two clients), a client for every ten, and a
// communication for every fiftieth registration.
void fillArchive(int registrations)
{
    databases().regarchTransactions().BeginTrans();
    // For 1,000 registrations this makes clients 1 to 102. The rows below use clients 1 to 101 at
    // most, so each of them finds its client.
    execute(QStringLiteral("INSERT INTO %1 (idCodice, Denominazione, AttivitaLavorativa, idStato) WITH RECURSIVE n(i) AS (SELECT 1 "
                           "UNION ALL SELECT i + 1 FROM n WHERE i < %2) SELECT i, 'CLIENTE ' || i, 'IMPIEGATO', i % 2 FROM n")
                .arg(databases().TableName(QStringLiteral("regarchSoggetti")))
                .arg(registrations / 10 + 2));
    // The counter starts at 0 and ends at registrations * 2 - 1, and i / 2 is the registration's
    // number, kept in Multipla: rows 0 and 1 form registration 0, rows 2 and 3 registration 1. The
    // step of 7 gives the two rows different clients, for example 1 and 8 for registration 0.
    execute(QStringLiteral("INSERT INTO %1 (idProgressivo, Data, Descrizione, Importo, idStato, Multipla, idCliente, idSoggetto, "
                           "idRettificato, CodiceLegame) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                           "SELECT printf('%06d', i / 2), '2024' || printf('%02d', 1 + i % 12) || '15', 'PRESTAZIONE ' || (i / 2), "
                           "15000, 0, i / 2, 1 + (i * 7) % %3, NULL, 0, '' FROM n")
                .arg(databases().TableName(QStringLiteral("regarchPrestazioni")))
                .arg(registrations * 2 - 1)
                .arg(registrations / 10 + 1));
    // Numbered from 1: 1,000 registrations give communications 1 to 20.
    execute(QStringLiteral("INSERT INTO %1 (NumeroIdentificativo, Data, Spedita) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                           "FROM n WHERE i < %2) SELECT i, '20240101', 0 FROM n")
                .arg(databases().TableName(QStringLiteral("mefComunicazioni")))
                .arg(registrations / 50));
    // Reads the rows inserted above, so it must follow them. Registrations 0, 50, 100 and so on go
    // to communications 1, 2, 3, each with both of its rows. The last condition matters when the
    // size is not a multiple of 50: with 1,020 registrations there are 20 communications, and
    // registration 1000 would otherwise point to number 21.
    execute(QStringLiteral("INSERT INTO %1 (idPrestazione, idComunicazione) SELECT p.idPrestazione, CAST(p.Multipla / 50 AS INTEGER) + 1 "
                           "FROM %2 p WHERE p.Multipla % 50 = 0 AND p.Multipla / 50 < %3")
                .arg(databases().TableName(QStringLiteral("mefPrestazioniSegnalate")), databases().TableName(QStringLiteral("regarchPrestazioni")))
                .arg(registrations / 50));
    databases().regarchTransactions().CommitTrans();
}

// The check, the widening and the proposals for five chosen rows spread over the archive.
double newCommunication(int registrations)
{
    const FirmDatabase firm;
    fillArchive(registrations);
    QList<qint64> chosen;
    // The archive has two rows per registration, and the choice falls on its sixths, away from
    // both ends: for 1,000 registrations the ids are 333, 666, 1000, 1333 and 1666.
    for (int i = 1; i <= 5; ++i)
        chosen << qint64(registrations) * 2 * i / 6;
    // Made once, outside the timed work, whereas the communication's form is made anew in each run
    // and so cannot profit from what an earlier run loaded.
    InserimentoMefGrid_F selection;
    return best(5, [&] {
        QString numbers;
        selection.fnVerificaSegnalazionePresente(chosen, numbers);
        // Declared before the form that points to it, so that it is destroyed after the form.
        FormBase base;
        auto parameters = std::make_shared<ParameterCollection>();
        // Each run hands over its own list, so a change made to it through the parameter would not
        // reach the next run.
        parameters->Add(QStringLiteral("cltID")).setObject(std::make_shared<QList<qint64>>(chosen));
        base.setParameters(parameters);
        ComunicazioniMEF_f form;
        // The base form carries the chosen ids, so it has to be in place before Init().
        form.setBaseForm(&base);
        form.Init();
    });
}

double bareFirstPage(const QString &folder, const QString &statement, int rows)
{
    // A connection of its own, read-only and straight through SQLite, so that the figure holds
    // none of the platform's data layer.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QDir(folder).filePath(QStringLiteral("001.mdb")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // TableName() gives "schema.table". The second file is attached under that same schema name,
    // so the grid's statement runs here without a change to its text.
    const QString schema = databases().TableName(QStringLiteral("regarchPrestazioni")).section(QLatin1Char('.'), 0, 0);
    sqlite3_exec(db, QStringLiteral("ATTACH '%1' AS %2").arg(QDir(folder).filePath(QStringLiteral("Regarch001.mdb")), schema).toUtf8().constData(),
                 nullptr, nullptr, nullptr);
    const double ms = best(5, [&] {
        // Preparing is part of the timed work, so parsing and planning the statement count along
        // with fetching the rows.
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return;
        }
        // The row count is tested before stepping: for 50 rows there are 50 steps and no search
        // for a 51st. Asking for each column as text makes SQLite read and convert the value, as a
        // grid that shows it needs.
        for (int row = 0; row < rows && sqlite3_step(stmt) == SQLITE_ROW; ++row)
            for (int column = 0; column < sqlite3_column_count(stmt); ++column)
                sqlite3_column_text(stmt, column);
        // Finalized in every run, since sqlite3_close() refuses to close a connection that still
        // has statements.
        sqlite3_finalize(stmt);
    });
    sqlite3_close(db);
    return ms;
}

// One month of 50 delegations among the rows of many months.
double f24Month(int rows)
{
    const FirmDatabase firm;
    databases().mainTransactions().BeginTrans();
    execute(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, Denominazione, CodiceFiscale) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                           "SELECT i + 1 FROM n WHERE i < 200) SELECT 1, 'Cliente ' || i, printf('CF%014d', i) FROM n"));
    // Years run from 2000 to 2029 and months from 1 to 12, a cycle of 360 rows. March 2010 is left
    // out, as at i = 122, where 122 / 12 is 10 and 122 % 12 is 2. The table therefore ends
    // slightly under the size asked for: 997 rows for 1,000, with the 50 added next.
    execute(QStringLiteral("INSERT INTO F24 (CodiceFiscale, Anno, Mese, Importo, ImportoOriginale, Stato, Provenienza) WITH RECURSIVE "
                           "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT printf('CF%014d', 1 + i % 200), "
                           "2000 + (i / 12) % 30, 1 + i % 12, 500 + (i * 37) % 20000, 500, 1 + i % 5, 3 FROM n "
                           "WHERE NOT (2000 + (i / 12) % 30 = 2010 AND 1 + i % 12 = 3)")
                .arg(rows - 50));
    // The month shown holds the same 50 delegations whatever the table's size.
    execute(QStringLiteral("INSERT INTO F24 (CodiceFiscale, Anno, Mese, Importo, ImportoOriginale, Stato, Provenienza) WITH RECURSIVE "
                           "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) SELECT printf('CF%014d', 1 + i % 200), "
                           "2010, 3, 500 + (i * 737) % 20000, 500, 1 + i % 5, 3 FROM n"));
    databases().mainTransactions().CommitTrans();
    F24_C f24;
    QString sql = f24.sqlCommand();
    // The command of a new F24_C filters on year 0 and month 0, which are replaced here by the
    // month filled above. The match is on the exact text: replace() leaves the command as it is
    // when the text is not found.
    sql.replace(QStringLiteral("Anno=0"), QStringLiteral("Anno=2010")).replace(QStringLiteral("Mese=0"), QStringLiteral("Mese=3"));
    // Opening and walking to the last row are timed together, so rows fetched only on MoveNext()
    // are counted as well.
    return best(5, [&] {
        auto result = BoundStatement::open(databases().mainConnection(), sql, {});
        while (!result->eof())
            result->MoveNext();
    });
}

} // namespace

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept; only an unset or empty variable becomes offscreen.
    // This must come before QApplication, which reads it.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Errors go to stderr instead of a window, so an unattended run does not stop to wait for an
    // answer.
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        return 2;
    });
    // Holds a window, so it can only be made after QApplication.
    NavigatorDesk desk;

    const int smallSize = benchSize(1000, 100), largeSize = benchSize(100000, 1000);
    const double small = newCommunication(smallSize);
    const double large = newCommunication(largeSize);
    std::printf("check, widening and proposals, %d registrations: %.2f ms\n", smallSize, small);
    std::printf("check, widening and proposals, %d registrations: %.2f ms\n", largeSize, large);
    std::printf("%d / %d: %.2f (target at most 1.50)\n", largeSize, smallSize, large / small);

    {
        // A new firm, filled again at the larger size, because the one used by newCommunication()
        // ended with that call. It must last until bareFirstPage() has read its files.
        const FirmDatabase firm;
        const QString folder = QFileInfo(firm.mainFile()).path();
        fillArchive(largeSize);
        desk.window.resize(1400, 900);
        // Both factories have to be registered before openGrid() asks for the grid.
        desk.host.classes[QStringLiteral("INSERIMENTOMEF_C")] = [] { return new InserimentoMEF_C; };
        desk.host.grids[QStringLiteral("INSERIMENTOMEF_C")] = [] { return new InserimentoMefGrid_F; };
        desk.navigator.openGrid(QStringLiteral("inserimentomef_c"));
        // Null when no form is active or the active one is of another class; both end the run with
        // a failure.
        auto *form = qobject_cast<InserimentoMefGrid_F *>(desk.navigator.activeForm());
        if (!form) {
            std::fprintf(stderr, "the selection did not open\n");
            return 1;
        }
        DataGrid *rows = form->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
        // Taken as a copy, because it is still needed after closeAll() has closed the form.
        const QString statement = form->baseGrid()->statement();
        const double grid = best(5, [&] {
            form->baseGrid()->Requery(QString());
            // repaint() draws at once, while update() would only queue the drawing and leave it
            // out of the measured time.
            rows->repaint();
        });
        // The number of rows the grid holds becomes the limit for bare SQLite, so both sides fetch
        // the same rows. It is read before closeAll(), after which the grid may no longer be used.
        const int shown = rows->model()->rowCount();
        desk.navigator.closeAll();
        const double bare = bareFirstPage(folder, statement, shown);
        std::printf("selection over %d registrations, first page (%d rows fetched): %.2f ms\n", largeSize, shown, grid);
        std::printf("bare SQLite, the same statement, the same rows: %.2f ms\n", bare);
        std::printf("grid / bare SQLite: %.2f (target at most 2.00)\n", grid / bare);
    }

    // The month holds the same 50 rows at both sizes, so a growing time comes from the rows around
    // it.
    const double few = f24Month(smallSize);
    const double many = f24Month(largeSize);
    std::printf("an F24 month among %d rows: %.2f ms\n", smallSize, few);
    std::printf("an F24 month among %d rows: %.2f ms\n", largeSize, many);
    std::printf("%d / %d: %.2f (target at most 1.50)\n", largeSize, smallSize, many / few);
    // The ratios are only printed. The run fails only when the selection does not open.
    return 0;
}
