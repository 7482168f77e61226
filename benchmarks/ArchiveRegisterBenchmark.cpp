// Registering services one by one through the archive engine, into an empty archive and into
// one that holds 100,000 registrations, against writing the same rows with bare SQLite
// statements (one transaction per registration in every case, as the engine commits each).
// Prints the cost per registration and the ratios; the engine's processor time is to stay
// within 1.3 times the bare statements'.

#include "benchmarks/BenchmarkSize.h"
#include "archive_engine/Regarch.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/data/SqlFunctions.h"
#include "platform/errors/ErrorReporter.h"
#include "benchmarks/BareFirm.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/WorkingServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

namespace {

const int kServices = benchSize(2000, 20);
const int kArchived = benchSize(100000, 200);

// Wall-clock and processor time of a run, in microseconds per registration.
struct Cost
{
    double wall = -1;
    double cpu = -1;
};

class Stopwatch
{
public:
    Stopwatch()
    {
        m_wall.start();
        m_cpu = cpuNow();
    }
    Cost per(int registrations) const
    {
        return {m_wall.nsecsElapsed() / 1000.0 / registrations, (cpuNow() - m_cpu) / registrations};
    }

private:
    static double cpuNow()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return now.tv_sec * 1e6 + now.tv_nsec / 1000.0;
    }
    QElapsedTimer m_wall;
    double m_cpu;
};

// Working services of one client each, as the service form leaves them.
QList<int> addServices(WorkingServices &work, int count)
{
    QList<int> services;
    databases().mainTransactions().BeginTrans();
    for (int i = 0; i < count; ++i)
        services << work.addService({{work.addPerson()}});
    databases().mainTransactions().CommitTrans();
    return services;
}

// Through the engine; a negative cost when a registration failed.
Cost registerAll(const QList<int> &services)
{
    auto manager = Regarch::createManager();
    const Stopwatch watch;
    for (const int service : services) {
        manager->SalvaRegistrazione(service);
        if (manager->lastCallFailed())
            return {};
    }
    return watch.per(services.size());
}

sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    return statement;
}

void run(sqlite3_stmt *statement)
{
    if (sqlite3_step(statement) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(statement)));
        std::exit(1);
    }
    sqlite3_reset(statement);
}

// The archive of earlier years: registrations with their subjects and report extensions.
void fillArchive(const QString &folder, int count)
{
    sqlite3 *db = openBare(folder);
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt *subject = prepare(db, "INSERT INTO regarchSoggetti (idCodice, idStato, idRettificato, DataRettifica, Denominazione, "
                                        "CodiceFiscale, AttivitaLavorativa, AutoritaRilascioDocumento, Cap, Comune, ComuneNascita, "
                                        "DataIdentificazione, DataDocumento, DataNascita, idDocumento, idIdentificazione, idSesso, "
                                        "idProfessionista, idStudio, Indirizzo, NumeroDocumento, PaeseEstero, Provincia) VALUES "
                                        "(?1, 0, 0, '        ', 'BIANCHI LUCA', ?2, 'DIPENDENTE', 'COMUNE DI TORINO', '10100', 'TORINO', "
                                        "'TORINO', '20230101', '20200101', '19700101', '01', 'A', '1', '    ', '           ', 'VIA PO 1', "
                                        "'TO123', '', 'TORINO')");
    sqlite3_stmt *extension = prepare(db, "INSERT INTO sgnSoggetti (idSoggettoRegarch, idLegaleRappresentante, TipoLegame, CodiceFiscale, "
                                          "Cognome, Nome, TipoSoggetto) VALUES (last_insert_rowid(), last_insert_rowid(), '0', ?1, "
                                          "'BIANCHI', 'LUCA', 1)");
    sqlite3_stmt *registration = prepare(db, "INSERT INTO regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica, "
                                             "Descrizione, Divisa, idCliente, idSoggetto, idFrazione, idProfessionista, idRettificato, "
                                             "idStato, idStudio, Importo, TipoRegistrazione, CodiceLegame, Multipla) VALUES "
                                             "(?1, ?2, ?2, '        ', 'CONSULENZA', 'EUR', ?3, ' ', 0, '    ', 0, 0, '           ', "
                                             "20000, 0, '', ?4)");
    for (int i = 1; i <= count; ++i) {
        const QByteArray code = "A" + QByteArray::number(i);
        const QByteArray taxCode = "BNCLCU70A01L" + QByteArray::number(i).rightJustified(6, '0');
        const QByteArray number = "A" + QByteArray::number(i).rightJustified(6, '0');
        const QByteArray date = "2023" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + QByteArray::number(1 + i % 28).rightJustified(2, '0');
        sqlite3_bind_text(subject, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(subject, 2, taxCode.constData(), -1, SQLITE_TRANSIENT);
        run(subject);
        sqlite3_bind_text(extension, 1, taxCode.constData(), -1, SQLITE_TRANSIENT);
        run(extension);
        sqlite3_bind_text(registration, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(registration, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(registration, 3, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(registration, 4, -i);
        run(registration);
    }
    for (sqlite3_stmt *statement : {subject, extension, registration})
        sqlite3_finalize(statement);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The same writes a registration leaves, by bare statements, one transaction each.
Cost writeBare(const QString &folder, const QList<int> &services)
{
    sqlite3 *db = openBare(folder);
    exec(db, "INSERT INTO regarchProgressivi (Tabella, Anno, Serie, idStudioRegarch, Progressivo) VALUES (1, 2024, '', 0, 0)");
    sqlite3_stmt *subject = prepare(db, "INSERT INTO regarchSoggetti (idCodice, idStato, idRettificato, DataRettifica, Denominazione, "
                                        "CodiceFiscale, AttivitaLavorativa, AutoritaRilascioDocumento, Cap, Comune, ComuneNascita, "
                                        "DataIdentificazione, DataDocumento, DataNascita, idDocumento, idIdentificazione, idSesso, "
                                        "idProfessionista, idStudio, Indirizzo, NumeroDocumento, PaeseEstero, Provincia) "
                                        "SELECT IDSoggetto, 0, 0, '        ', upper(Cognome || ' ' || Nome), CodiceFiscale, "
                                        "upper(AttivitaLavorativa), upper(AutoritàRilascio), CAPResidenza, upper(ComuneResidenza), "
                                        "upper(ComuneNascita), DataIdentificazione, DataRilascio, DataNascita, '01', 'A', '1', '    ', "
                                        "'           ', upper(IndirizzoResidenza), NumeroDocumento, '', upper(ProvinciaResidenza) "
                                        "FROM Soggetto WHERE IDSoggetto=?1");
    sqlite3_stmt *extension = prepare(db, "INSERT INTO sgnSoggetti (idSoggettoRegarch, idLegaleRappresentante, TipoLegame, CodiceFiscale, "
                                          "Cognome, Nome, TipoSoggetto) SELECT last_insert_rowid(), last_insert_rowid(), '0', "
                                          "CodiceFiscale, upper(Cognome), upper(Nome), TipoSoggetto FROM Soggetto WHERE IDSoggetto=?1");
    sqlite3_stmt *counter = prepare(db, "UPDATE regarchProgressivi SET Progressivo=Progressivo+1 WHERE Tabella=1 AND Anno=2024");
    sqlite3_stmt *registration = prepare(db, "INSERT INTO regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica, "
                                             "Descrizione, Divisa, idCliente, idSoggetto, idFrazione, idProfessionista, idRettificato, "
                                             "idStato, idStudio, Importo, TipoRegistrazione, CodiceLegame, Multipla) "
                                             "SELECT printf('%06d', (SELECT Progressivo FROM regarchProgressivi WHERE Tabella=1 AND Anno=2024)), "
                                             "P.DataRegistrazione, P.DataFinePrestazione, '        ', upper(P.Descrizione), 'EUR', "
                                             "D.IDCliente, ' ', 0, '    ', 0, 0, '           ', P.ImportoEuro, 0, '', P.IDPrestazione "
                                             "FROM Prestazioni P JOIN DettaglioPrestazioni D ON D.IDPrestazione = P.IDPrestazione "
                                             "WHERE P.IDPrestazione=?1");
    sqlite3_stmt *link = prepare(db, "UPDATE Soggetto SET idSoggettoRegarch=?2 WHERE IDSoggetto=?1");
    sqlite3_stmt *service = prepare(db, "DELETE FROM Prestazioni WHERE IDPrestazione=?1");
    sqlite3_stmt *persons = prepare(db, "DELETE FROM DettaglioPrestazioni WHERE IDPrestazione=?1");
    sqlite3_stmt *client = prepare(db, "SELECT IDCliente FROM DettaglioPrestazioni WHERE IDPrestazione=?1");

    const Stopwatch watch;
    for (const int id : services) {
        exec(db, "BEGIN IMMEDIATE");
        sqlite3_bind_int(client, 1, id);
        sqlite3_step(client);
        const int person = sqlite3_column_int(client, 0);
        sqlite3_reset(client);
        sqlite3_bind_int(subject, 1, person);
        run(subject);
        const sqlite3_int64 version = sqlite3_last_insert_rowid(db);
        sqlite3_bind_int(extension, 1, person);
        run(extension);
        run(counter);
        sqlite3_bind_int(registration, 1, id);
        run(registration);
        sqlite3_bind_int(link, 1, person);
        sqlite3_bind_int64(link, 2, version);
        run(link);
        sqlite3_bind_int(service, 1, id);
        run(service);
        sqlite3_bind_int(persons, 1, id);
        run(persons);
        exec(db, "COMMIT");
    }
    const Cost perRegistration = watch.per(services.size());
    for (sqlite3_stmt *statement : {subject, extension, counter, registration, link, service, persons, client})
        sqlite3_finalize(statement);
    sqlite3_close(db);
    return perRegistration;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // No operator: a warning would be declined and the registration counted as failed.
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        return 2;
    });
    QTemporaryDir engineFolder, bareFolder;
    if (!createFirm(engineFolder.path()) || !createFirm(bareFolder.path()) || !openFirm(engineFolder.path())) {
        std::fprintf(stderr, "cannot create the firms\n");
        return 1;
    }
    WorkingServices work(databases());

    const Cost empty = registerAll(addServices(work, kServices));
    databases().Close();
    fillArchive(engineFolder.path(), kArchived - kServices);
    openFirm(engineFolder.path());
    const Cost full = registerAll(addServices(work, kServices));
    databases().Close();

    openFirm(bareFolder.path());
    WorkingServices bareWork(databases());
    const QList<int> bareServices = addServices(bareWork, kServices);
    databases().Close();
    const Cost bare = writeBare(bareFolder.path(), bareServices);

    if (empty.wall < 0 || full.wall < 0) {
        std::fprintf(stderr, "a registration failed\n");
        return 1;
    }
    std::printf("%d registrations per run, microseconds per registration (wall clock / processor)\n", kServices);
    std::printf("engine, empty archive:            %9.1f / %8.1f\n", empty.wall, empty.cpu);
    std::printf("engine, archive of %d:        %9.1f / %8.1f\n", kArchived, full.wall, full.cpu);
    std::printf("bare statements:                  %9.1f / %8.1f\n", bare.wall, bare.cpu);
    std::printf("full / empty archive:             %9.2f / %8.2f   (target at most 1.5)\n", full.wall / empty.wall, full.cpu / empty.cpu);
    std::printf("engine / bare, empty archive:     %9.2f / %8.2f   (target at most 50 / 1.30)\n", empty.wall / bare.wall, empty.cpu / bare.cpu);
    std::printf("engine / bare, full archive:      %9.2f / %8.2f   (target at most 50 / 1.30)\n", full.wall / bare.wall, full.cpu / bare.cpu);
    return 0;
}
