// The whole generation of a suspicious-transaction report, as the print grid runs it, for
// reports of 200, 2,000 and 20,000 operations: the loading (renumbering, check, tokens), then the
// XBRL instance, the stylesheet, the page and the PDF made by the real printer-to-PDF program.
// Prints the time per operation of each part and the ratios between the sizes: neither part
// may grow faster than the report.

#include "benchmarks/BenchmarkSize.h"
#include "benchmarks/HelperPeaks.h"
#include "main/reports/XBRLDocument.h"
#include "main/startup/FrmLogon.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/WebBrowser.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDesktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <optional>

namespace {

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

void run(const QString &sql)
{
    databases().regarchConnection().Execute(sql);
}

QString table(const char *name)
{
    return databases().TableName(QString::fromLatin1(name));
}

// A report the check finds complete: two subjects and their link, the operations each linked
// to a subject, one relationship with its link, both notes.
qint64 report(int number, int operations)
{
    run(QStringLiteral("INSERT INTO %1 (IDSOS_PROG, IDSOS_ANNO, CODICE_SEGNALANTE) VALUES ('%2', '2026', 'SEGN01')")
            .arg(table("sosSEGNALAZIONE"))
            .arg(number));
    auto rows = databases().regarchConnection().OpenRecordset(QStringLiteral("SELECT max(ID) AS m FROM %1").arg(table("sosSEGNALAZIONE")));
    const qint64 sos = rows->value(QStringLiteral("m")).toLongLong();
    rows->Close();
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(operations);
    run(QStringLiteral("INSERT INTO %1 (id_sosSegnalazione, PROG_SOGGETTO, soggettoprimario, NATURA_GIURIDICA, PF_COGNOME, PF_NOME) "
                       "VALUES (%2, 1, 1, 'PF', 'Rossi', 'Mario'), (%2, 2, 0, 'PF', 'Bianchi', 'Anna')")
            .arg(table("sosSOGGETTO"))
            .arg(sos));
    run(QStringLiteral("INSERT INTO %1 (id_sosSegnalazione, PROG_SOGG_PRIM, PROG_SOGG_SEC, TIPO_LEGAME_SOGG_SOGG) VALUES (%2, 1, 2, '01')")
            .arg(table("sosSOGGETTI_SOGGETTI"))
            .arg(sos));
    // Concatenated, not QString::arg: arg would take the printf formats ("%02d") for its own.
    const QString id = QString::number(sos);
    run(numbers + QStringLiteral("INSERT INTO ") + table("sosOPERAZIONE")
        + QStringLiteral(" (id_sosSegnalazione, PROG_OPERAZIONE, NUMERO_OPERAZ, TIPO_OPERAZIONE, DATA_CONT_OPERAZ, "
                         "IMPORTO_OPERAZ, COMUNE_ESEC, bonifico_causale) SELECT ")
        + id
        + QStringLiteral(", i, printf('%05d', i), 'B' || (i % 7), printf('2025%02d%02d', 1 + i % 12, 1 + i % 28), "
                         "i * 100.25, printf('%05d', 10000 + i), 'Causale ' || i FROM n"));
    run(numbers + QStringLiteral("INSERT INTO ") + table("sosOPERAZIONE_SOGGETTO")
        + QStringLiteral(" (id_sosSegnalazione, PROG_OPERAZIONE, PROG_SOGGETTO, TIPO_LEGAME_OPER_SOGG, DESCRIZIONE) SELECT ") + id
        + QStringLiteral(", i, 1 + i % 2, printf('%02d', 1 + i % 3), 'Legame ' || i FROM n"));
    run(QStringLiteral("INSERT INTO %1 (id_sosSegnalazione, PROG_RAPPORTO, RAPP_PRESSO_SEGN, DATA_ACCENSIONE) VALUES (%2, 1, 'SI', '20250101')")
            .arg(table("sosRAPPORTO"))
            .arg(sos));
    run(QStringLiteral("INSERT INTO %1 (id_sosSegnalazione, PROG_RAPPORTO, PROG_SOGGETTO, TIPO_LEGAME_RAPP_SOGG) VALUES (%2, 1, 1, '01')")
            .arg(table("sosRAPPORTO_SOGGETTO"))
            .arg(sos));
    run(QStringLiteral("INSERT INTO %1 (id_sosSegnalazione, TIPO_NOTA, TESTO_NOTA) VALUES (%2, '01', 'Contanti frazionati'), "
                       "(%2, '02', 'Versamenti ripetuti')")
            .arg(table("sosNOTA"))
            .arg(sos));
    return sos;
}

// Milliseconds of the loading and of the generation after it.
struct Timing
{
    double load = -1;
    double generation = -1;
};

// Both parts timed; none when either failed or made no PDF.
std::optional<Timing> generation(qint64 id)
{
    ErrorReporter::instance().Clear();
    Timing timing;
    QElapsedTimer watch;
    watch.start();
    XBRLDocument document;
    document.TemplatesPath = programFolder() + QStringLiteral("/layouts/TASSONOMIA_SOS_20110316");
    if (!document.LoadFromDB(id))
        return std::nullopt;
    timing.load = watch.nsecsElapsed() / 1e6;
    watch.restart();
    document.Genera(0x17);
    timing.generation = watch.nsecsElapsed() / 1e6;
    // The work folder's name begins with this run's mark; the PDF is named without it.
    const QStringList pdfs = QDir(document.TempFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (ErrorReporter::instance().errorCount() > 0 || pdfs.isEmpty()) {
        std::fprintf(stderr, "no PDF in %s\n", qPrintable(document.TempFolder()));
        return std::nullopt;
    }
    return timing;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        return 2;
    });
    DatabaseFolder folder;
    auto desk = ScriptedInteraction::install();
    // The PDF opens with a recording program, not the desktop's viewer.
    TestDesktop desktop;
    desktop.associate(QStringLiteral("viewer"));
    TempFolder temp;
    FrmLogon logon;
    if (logon.CreaStudioDaConsole(QStringLiteral("Studio Rossi"), QStringLiteral("chiave")) != QLatin1String("001")) {
        std::fprintf(stderr, "the firm could not be made\n");
        return 1;
    }
    folder.set(QStringLiteral("CodiceStudio"), QStringLiteral("001"));
    folder.set(QStringLiteral("Operatore"), QStringLiteral("Professionista"));
    folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(programFolder() + QStringLiteral("/layouts/"));
    folder.settings().Add(QStringLiteral("PathTemp"), Setting::TempPath).setValue(temp.path() + QStringLiteral("/"));
    CommonApplication::instance().environment().ReadFolders();
    databases().setDictionaryPath(dictionaryFile());
    const QString firm = folder.file(QStringLiteral("001") + QDir::separator());
    if (!databases().OpenMain({QStringLiteral("Kestrova"), 1, QString(), firm + QStringLiteral("001.mdb")})
        || !databases().OpenRegarch({QStringLiteral("Regarch"), 1, QString(), firm + QStringLiteral("Regarch001.mdb")})
        || !databases().OpenTemp()) {
        std::fprintf(stderr, "the firm could not be opened\n");
        return 1;
    }
    const int sizes[] = {benchSize(200, 2), benchSize(2000, 5), benchSize(20000, 20)};
    Timing perOperation[3];
    // The printed form is made by helper processes: the converter and its browser engine's own.
    HelperPeaks helpers(QStringLiteral("qxprintertopdf"));
    for (int i = 0; i < 3; ++i) {
        const std::optional<Timing> timing = generation(report(i + 1, sizes[i]));
        if (!timing) {
            std::fprintf(stderr, "the generation of %d operations failed\n", sizes[i]);
            return 1;
        }
        perOperation[i] = {timing->load / sizes[i], timing->generation / sizes[i]};
        std::printf("%5d operations: loading %9.1f ms (%6.2f ms per operation), generation %9.1f ms (%6.2f ms per operation)\n",
                    sizes[i], timing->load, perOperation[i].load, timing->generation, perOperation[i].generation);
        const QHash<QString, double> peaks = helpers.take();
        std::printf("%5d operations: the printed form's peak memory: converter %.0f MB, largest browser engine process %.0f MB "
                    "(target at most 1024 each)\n",
                    sizes[i], peaks.value(QStringLiteral("qxprintertopdf")), peaks.value(QStringLiteral("QtWebEngineProcess")));
    }
    std::printf("%d / %d operations, time per operation: loading %.2f, generation %.2f (target at most 1.5)\n", sizes[2], sizes[1],
                perOperation[2].load / perOperation[1].load, perOperation[2].generation / perOperation[1].generation);
    databases().Close();
    return 0;
}
