// Importing the clients of one procedure of the integrated software from its exchange file,
// then checking the state of each, for 1,000 and for 10,000 clients. The exchange file is read
// once per command and every look-up of the register stays on its index, so the cost per
// client must not grow with the file. Prints the cost per client and the ratios.

#include "benchmarks/BenchmarkSize.h"
#include "main/clients/OmnigestLink.h"
#include "main/common/TaxCode.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/os/Windows1252.h"
#include "tests/support/FirmFiles.h"
#include "benchmarks/BareFirm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Natural persons with complete data, each with its own tax code: born on one of the days
// from 1930 to 1999 (none after today), then again under another first name.
void writeFile(const QString &path, int clients)
{
    const QStringList names{QStringLiteral("Mario"), QStringLiteral("Luca"), QStringLiteral("Paolo"), QStringLiteral("Carlo"),
                            QStringLiteral("Marco"), QStringLiteral("Andrea"), QStringLiteral("Giorgio"), QStringLiteral("Franco")};
    constexpr int kDays = 70 * 336;
    QStringList lines{QStringLiteral(
        "codiceomnigest;TipoSoggetto;Denominazione;CodiceFiscale;Cognome;Nome;Sesso;DataNascita;ComuneNascita;SiglaProvinciaNascita;"
        "IndirizzoResidenza;CAPResidenza;ComuneResidenza;ProvinciaResidenza;SiglaProvinciaResidenza;AttivitaLavorativa;"
        "DataIdentificazione;TipoIdentificazione;lnkTipoDocumento;NumeroDocumento;AutoritàRilascio;DataRilascio")};
    for (int n = 0; n < clients; ++n) {
        const int day = n % kDays;
        const QString &name = names.at(n / kDays % names.size());
        const QString birth = QStringLiteral("%1%2%3").arg(1930 + day / 336).arg(1 + day / 28 % 12, 2, 10, QLatin1Char('0')).arg(1 + day % 28, 2, 10, QLatin1Char('0'));
        const QString surname = QStringLiteral("Rossi");
        const QString code = ModuloMain::fnCalcolaCodiceFiscale(surname, name, birth, QStringLiteral("M"), QStringLiteral("H501"));
        lines << QStringLiteral("G%1;1;;%2;%3;%4;1;%5;Roma;RM;Via Po 3;10121;Torino;Torino;TO;Dipendente;20240110;2;1;AB123;"
                                "Comune di Torino;20200505")
                     .arg(n)
                     .arg(code, surname, name, birth);
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(Windows1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

struct Cost
{
    double import = -1;   // microseconds per client
    double check = -1;
    double bare = -1;     // each client's row read by a bare SQLite prepared statement
};

// What the check reads of each client, through one statement prepared once.
double bareReads(const QString &folder, const QList<int> &ids)
{
    sqlite3 *db = openBare(folder);
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Soggetto WHERE IDSoggetto = ?", -1, &read, nullptr);
    QElapsedTimer watch;
    watch.start();
    for (int id : ids) {
        sqlite3_reset(read);
        sqlite3_clear_bindings(read);
        sqlite3_bind_int(read, 1, id);
        while (sqlite3_step(read) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(read); ++column)
                sqlite3_column_text(read, column);
    }
    const double elapsed = watch.nsecsElapsed() / 1000.0 / ids.size();
    sqlite3_finalize(read);
    sqlite3_close(db);
    return elapsed;
}

Cost run(int clients)
{
    QTemporaryDir folder, exchange;
    Cost cost;
    if (!createFirm(folder.path()) || !openFirm(folder.path()))
        return cost;
    SettingsCollection settings;
    settings.Add(QStringLiteral("PathOmnigest")).setValue(exchange.path());
    SettingsCollection *previous = CommonApplication::instance().environment().settings();
    CommonApplication::instance().environment().setSettings(&settings);
    writeFile(QDir(exchange.path()).filePath(OmnigestLink::NomeFile(1)), clients);
    try {
        OmnigestLink link;
        link.ImpostaProcedura(1);
        QElapsedTimer watch;
        watch.start();
        link.Importa();
        cost.import = watch.nsecsElapsed() / 1000.0 / clients;

        QList<int> ids;
        auto rows = databases().mainConnection().OpenRecordset(QStringLiteral("SELECT IDSoggetto FROM Soggetto ORDER BY IDSoggetto"));
        for (; !rows->eof(); rows->MoveNext())
            ids << rows->fields().item(0).value().toInt();
        rows->Close();
        // The window checks with a link of its own, which reads the file at its first client.
        OmnigestLink checking;
        watch.restart();
        for (int id : ids)
            checking.VerificaStato(id);
        cost.check = ids.size() == clients ? watch.nsecsElapsed() / 1000.0 / clients : -1;
        cost.bare = bareReads(folder.path(), ids);
    } catch (const KvError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        cost = Cost();
    }
    CommonApplication::instance().environment().setSettings(previous);
    databases().Close();
    return cost;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        return 2;
    });
    const int smallSize = benchSize(1000, 50), largeSize = benchSize(10000, 500);
    const Cost small = run(smallSize);
    const Cost large = run(largeSize);
    if (small.import < 0 || small.check < 0 || small.bare <= 0 || large.import < 0 || large.check < 0 || large.bare <= 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("microseconds per client          import   state check   bare SQLite read\n");
    std::printf("%6d clients:               %9.1f   %9.1f     %9.1f\n", smallSize, small.import, small.check, small.bare);
    std::printf("%6d clients:               %9.1f   %9.1f     %9.1f\n", largeSize, large.import, large.check, large.bare);
    std::printf("%6d / %d:              %9.2f   %9.2f   (target at most 1.5)\n", largeSize, smallSize, large.import / small.import,
                large.check / small.check);
    std::printf("state check / bare SQLite read of the client, ratio at %d clients %.2f, at %d clients %.2f\n", smallSize,
                small.check / small.bare, largeSize, large.check / large.bare);
    return 0;
}
