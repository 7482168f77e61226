// The list of the clients a grid shows ("SoggettiFiltrati" of the client print form),
// for a firm of 1,000 and one of 100,000 clients, every client passed as the grid's
// list does: prepared, rendered and written to PDF. Prints the cost per page of each
// and the ratio of the larger to the smaller.

#include "benchmarks/BenchmarkSize.h"
#include "main/clients/NonConsolidati_Prn.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/common/SettingsCollection.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/report/ReportControl.h"
#include "tests/support/FirmFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Measures what one printed page of the client list costs in a small and in a large register. Each
// call of measure builds a firm in a temporary folder, fills it with clients, hands their joined
// ids to the print form and closes the databases again. The steps share the database manager of
// the one CommonApplication instance, so the settings and the default locale are put in place
// before the first firm is opened. A Run whose time is negative carries a failure up to main,
// which then lists the reported errors and exits with 1.
DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

// Creates both database files first and then opens them; the chain stops at the first step that
// fails, and the caller gets false.
bool openFirm(const QString &folder)
{
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    databases().setDictionaryPath(dictionaryFile());
    return creator.CreateDatabase({QStringLiteral("001"), 1, folder}, folder, QStringLiteral("Kestrova"))
           && creator.CreateDatabase({QStringLiteral("Regarch001"), 1, folder}, folder, QStringLiteral("Regarch"))
           && databases().OpenMain({QStringLiteral("Kestrova"), 1, QString(), QDir(folder).filePath(QStringLiteral("001.mdb"))})
           && databases().OpenRegarch({QStringLiteral("Regarch"), 1, QString(), QDir(folder).filePath(QStringLiteral("Regarch001.mdb"))});
}

// The clients, and their ids in the register's order, as the grid's list gives them.
QString fillClients(int count)
{
    databases().mainTransactions().BeginTrans();
    // The recursive query makes the numbers 1 to count inside SQLite, so one statement writes the
    // whole register. Number 7 becomes "Cliente 000007" with tax code "BNCLCU70A01L000007". arg()
    // fills only the lowest marker, %1, and so leaves the %06d of SQLite's printf as it stands.
    databases().mainConnection().Execute(QStringLiteral(
        "INSERT INTO Soggetto (TipoSoggetto, Denominazione, CodiceFiscale, IndirizzoResidenza, ComuneResidenza) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT 1, 'Cliente ' || printf('%06d', i), 'BNCLCU70A01L' || printf('%06d', i), 'Via Roma ' || i, 'Torino' FROM n")
                                             .arg(count));
    databases().mainTransactions().CommitTrans();
    QStringList ids;
    ids.reserve(count);
    const auto rows = databases().mainConnection().OpenRecordset(QStringLiteral("SELECT IDSoggetto FROM Soggetto"));
    for (; !rows->eof(); rows->MoveNext())
        ids << rows->value(QStringLiteral("IDSoggetto")).toString();
    // Ids 1, 2 and 3 become "1,2,3", one string that printList sets as a single parameter.
    return ids.join(QLatin1Char(','));
}

struct Run
{
    int pages = 0;
    // Negative until a run has succeeded; main takes it as the sign of failure.
    double msPerPage = -1;
};

// Best of a few runs.
Run printList(const QString &ids, const QString &pdf, int runs)
{
    Run best;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        // The clock starts before the form is built, so construction, Init, opening the report and
        // the PDF export all count towards the page cost.
        timer.start();
        NonConsolidati_Prn print;
        print.Init();
        print.parameters()->item(QStringLiteral("Tipo")).setValue(QStringLiteral("SoggettiFiltrati"));
        print.parameters()->item(QStringLiteral("TestoFiltro")).setValue(QStringLiteral("Filtro attivo: Comune = 'Torino'"));
        print.parameters()->item(QStringLiteral("Filtro")).setValue(ids);
        // One failed run drops the better ones before it: the caller gets an empty Run with its
        // negative time.
        if (!print.OpenReport())
            return {};
        print.VSR->ExportPdf(pdf);
        const int pages = print.VSR->PageCount();
        // Nanoseconds to milliseconds, then shared among the pages: 500 ms for 25 pages gives 20
        // ms per page.
        const double ms = timer.nsecsElapsed() / 1e6 / pages;
        if (best.msPerPage < 0 || ms < best.msPerPage)
            best = {pages, ms};
    }
    return best;
}

Run measure(int clients, int runs)
{
    // Removed with its contents when the function returns, which is why the databases are closed
    // before that.
    QTemporaryDir folder;
    if (!openFirm(folder.path()))
        return {};
    const Run run = printList(fillClients(clients), QDir(folder.path()).filePath(QStringLiteral("elenco.pdf")), runs);
    databases().Close();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when it is constructed. A
    // platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Errors go to stderr and are answered at once with 2, so the run does not wait for a user.
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        return 2;
    });
    // The environment is given a pointer to this local object, so it has to live as long as the
    // printing does.
    SettingsCollection settings;
    settings.Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(programFolder() + QStringLiteral("/layouts/"));
    CommonApplication::instance().environment().setSettings(&settings);
    CommonApplication::instance().environment().ReadFolders();

    const int smallSize = benchSize(1000, 100), largeSize = benchSize(100000, 1000);
    const Run small = measure(smallSize, benchSize(5, 1));
    const Run large = measure(largeSize, 1);
    // Checked before the ratio is worked out, since a time of -1 would give a meaningless figure.
    if (small.msPerPage < 0 || large.msPerPage < 0) {
        for (const ErrorEntry &entry : ErrorReporter::instance().entries())
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        std::fprintf(stderr, "the list could not be printed\n");
        return 1;
    }
    std::printf("%d clients, %d pages: %.3f ms per page\n", smallSize, small.pages, small.msPerPage);
    std::printf("%d clients, %d pages: %.3f ms per page\n", largeSize, large.pages, large.msPerPage);
    std::printf("%d / %d clients, time per page: %.2f (target at most 1.50)\n", largeSize, smallSize, large.msPerPage / small.msPerPage);
    return 0;
}
