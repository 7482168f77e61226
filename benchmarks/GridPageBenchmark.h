#pragma once

// A grid of archive registrations, first page over 100,000 archive rows: the grid's own
// statement run by the grid and its first page painted, against bare SQLite preparing the
// statements of the grid's first page and stepping their rows (one page of the grid's whole
// statement for a grid that reads it whole). Prints the medians and their ratio.

#include "benchmarks/BenchmarkSize.h"
#include "benchmarks/BareFirm.h"
#include "benchmarks/PageStatement.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/WebBrowser.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/GridQuery.h"
#include "platform/navigator/IFormGridable.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

namespace gridpage {

inline const int kRegistrations = benchSize(100000, 1000);
inline const int kRuns = benchSize(7, 1);

// Registrations of one person each, with an undetermined amount every tenth.
inline void fillArchive(const QString &folder)
{
    sqlite3 *db = openBare(folder);
    const QByteArray sql =
        "INSERT INTO regarch.regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica, Descrizione, Divisa, "
        "idCliente, idSoggetto, idFrazione, idRettificato, idStato, Importo, TipoRegistrazione, CodiceLegame, Multipla) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(kRegistrations) + ") "
        "SELECT printf('%06d', i), '2023' || printf('%02d', 1 + i % 12) || printf('%02d', 1 + i % 28), '20231231', '        ', "
        "'CONSULENZA', 'EUR', 'A' || i, ' ', 0, 0, i % 5, CASE WHEN i % 10 = 0 THEN 0 ELSE 20000 END, 0, '', i FROM n";
    exec(db, sql.constData());
    sqlite3_close(db);
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace gridpage

// Opens the grid of that class through the navigator over an archive of 100,000 rows, then
// times its requery with the first page painted against bare SQLite on the same statement.
inline int benchGridPage(int argc, char **argv, const char *title, const QString &key,
                         const std::function<QObject *()> &makeClass, const std::function<QObject *()> &makeGrid)
{
    using namespace gridpage;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    // The build's program folder, with the panel's page templates.
    DatabaseFolder installation;
    auto desk0 = ScriptedInteraction::install();
    QTemporaryDir folder;
    if (!createFirm(folder.path())) {
        std::fprintf(stderr, "the firm's databases could not be made\n");
        return 1;
    }
    gridpage::fillArchive(folder.path());
    if (!openFirm(folder.path()) || !databases().OpenTemp()) {
        std::fprintf(stderr, "the firm's databases could not be opened\n");
        return 1;
    }

    NavigatorDesk desk;
    desk.window.resize(1400, 900);
    desk.host.classes[key.toUpper()] = makeClass;
    desk.host.grids[key.toUpper()] = makeGrid;
    QElapsedTimer opening;
    opening.start();
    desk.navigator.openGrid(key);
    auto *form = dynamic_cast<IFormGridable *>(desk.navigator.activeForm());
    if (!form) {
        std::fprintf(stderr, "the grid did not open\n");
        return 1;
    }
    auto *grid = qobject_cast<DataGrid *>(form->controlGrid());
    grid->repaint();
    const double openMs = opening.nsecsElapsed() / 1e6;
    const QString statement = form->baseGrid()->statement();
    const int page = std::max(1, grid->height() / std::max(1, grid->verticalHeader()->defaultSectionSize()));

    std::vector<double> kestrova, bare;
    QStringList pageStatements;
    for (int run = 0; run < kRuns; ++run) {
        PageStatement main(databases().mainConnection()), archive(databases().regarchConnection());
        QElapsedTimer timer;
        timer.start();
        form->Requery(QString());
        grid->repaint();
        kestrova.push_back(timer.nsecsElapsed() / 1e6);
        if (pageStatements.isEmpty())
            pageStatements = main.pages() + archive.pages();
    }
    // A grid that reads its statement whole is compared with one page of the whole statement.
    const bool paged = !pageStatements.isEmpty();
    if (!paged)
        pageStatements << statement;
    sqlite3 *db = openBare(folder.path());
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &sql : pageStatements) {
            sqlite3_stmt *query = nullptr;
            sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &query, nullptr);
            for (int row = 0; (paged || row < page) && sqlite3_step(query) == SQLITE_ROW; ++row)
                for (int column = 0; column < sqlite3_column_count(query); ++column)
                    sqlite3_column_text(query, column);
            sqlite3_finalize(query);
        }
        bare.push_back(timer.nsecsElapsed() / 1e6);
    }
    sqlite3_close(db);
    const double k = gridpage::median(kestrova), b = gridpage::median(bare);
    std::printf("%s, %d archive rows, first page of %d rows (median of %d runs)\n", title, kRegistrations, page, kRuns);
    std::printf("  opening the grid (class, form, query, panel, first page): %.1f ms\n", openMs);
    std::printf("  grid query and first page painted: %.1f ms\n", k);
    std::printf(paged ? "  bare SQLite, the grid's first page statements stepped whole: %.1f ms\n"
                      : "  bare SQLite, the grid's whole statement, one page stepped: %.1f ms\n",
                b);
    std::printf("  ratio %.2f (limit 1.5)\n", k / b);
    std::printf("  statement: %s\n", qPrintable(statement));
    if (paged)
        for (const QString &sql : pageStatements)
            std::printf("  first page: %s\n", qPrintable(sql));
    for (const auto &shown : desk0->shown())
        std::printf("  shown: %s %s\n", qPrintable(shown.text), shown.entries.isEmpty() ? "" : qPrintable(shown.entries.last().description));
    desk.navigator.closeAll();
    databases().Close();
    return 0;
}
