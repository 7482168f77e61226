#include "archive_engine/Regarch.h"
#include "tests/main/services/ServiceFormFixture.h"
#include "tests/support/InProcesses.h"

namespace {

class Workstations : public ServiceForm
{
protected:
    QString firmFile(const char *name) const { return folder.file(QStringLiteral("001/") + QLatin1String(name)); }
};

// Two workstations save a new service with the same number while a third one keeps the
// write lock: both find the number free before they wait for the lock, and then save
// one after the other. The second is refused and offered the next number.
TEST_F(Workstations, TwoNewServicesWithOneNumberAtOnceStoreOne)
{
    const QStringList outcomes = inProcessesBehindLock(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [this](int) -> QString {
        Prestazione_F *f = openNew();
        tab(f->RegistrazioneDel_T, QStringLiteral("15032024"));
        tab(f->Numero_T, QStringLiteral("7"));
        tab(f->Causale_T, QStringLiteral("Perizia"));
        tab(f->Totale_T, QStringLiteral("200"));
        addPerson(f, QStringLiteral("Verdi Anna"));
        if (save())
            return QStringLiteral("saved");
        return shownMessages().last() + QStringLiteral(" | ") + f->Numero_T->text();
    });

    QStringList savers = outcomes;
    savers.sort();
    EXPECT_EQ(savers, QStringList({QStringLiteral("Questo numero di registrazione è già stato usato!\r\n"
                                                  "Verrà proposto il primo disponibile. | 8"),
                                   QStringLiteral("saved")}));
    EXPECT_EQ(column(QStringLiteral("SELECT NumeroRegistrazione FROM Prestazioni")), QStringList({QStringLiteral("7")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DettaglioPrestazioni")), QStringLiteral("1"));
}

// Another workstation deletes a client while a service naming it is being filled in
// here: the save is refused, naming the client, and stores nothing.
TEST_F(Workstations, AServiceNamingAClientDeletedElsewhereIsRefused)
{
    const QStringList outcomes = inProcesses(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [this](int process) -> QString {
        if (process == 1) {
            if (!waitInProcesses(QStringLiteral("scelto")))
                return QStringLiteral("the client was never picked");
            execute(QStringLiteral("DELETE FROM Soggetto WHERE IDSoggetto = %1").arg(verdi));
            reachedInProcesses(QStringLiteral("eliminato"));
            return QStringLiteral("deleted");
        }
        Prestazione_F *f = openNew();
        tab(f->RegistrazioneDel_T, QStringLiteral("15032024"));
        tab(f->Causale_T, QStringLiteral("Perizia"));
        tab(f->Totale_T, QStringLiteral("200"));
        addPerson(f, QStringLiteral("Bianchi Luca"));
        addPerson(f, QStringLiteral("Verdi Anna"));
        reachedInProcesses(QStringLiteral("scelto"));
        if (!waitInProcesses(QStringLiteral("eliminato")))
            return QStringLiteral("the client was never deleted");
        return save() ? QStringLiteral("saved") : shownMessages().join(QStringLiteral(" | "));
    });

    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("Il cliente Verdi Anna non esiste più: è stato eliminato da un'altra postazione."),
                                     QStringLiteral("deleted")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Prestazioni")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DettaglioPrestazioni")), QStringLiteral("0"));
}

// Another workstation registers a working service while it is open here: the save says it
// was registered, under which number, and what to do; the archive keeps its registration.
TEST_F(Workstations, AServiceRegisteredElsewhereWhileOpenSaysItsArchiveNumber)
{
    const int id = work->addService({WorkingServices::Person(verdi)});
    const QStringList outcomes = inProcesses(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [this, id](int process) -> QString {
        if (process == 1) {
            if (!waitInProcesses(QStringLiteral("aperta")))
                return QStringLiteral("the service was never opened");
            auto engine = Regarch::createManager();
            engine->SalvaRegistrazione(id);
            reachedInProcesses(QStringLiteral("registrata"));
            return engine->lastCallFailed() ? QStringLiteral("not registered") : QStringLiteral("registered");
        }
        Prestazione_F *f = openExisting(id);
        if (!f)
            return QStringLiteral("not opened");
        tab(f->Causale_T, QStringLiteral("Perizia di stima"));
        reachedInProcesses(QStringLiteral("aperta"));
        if (!waitInProcesses(QStringLiteral("registrata")))
            return QStringLiteral("the service was never registered");
        return save() ? QStringLiteral("saved") : shownMessages().join(QStringLiteral(" | "));
    });

    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("Registrazione prestazione: la prestazione non è più nel registro di lavoro: "
                                                    "un'altra postazione l'ha registrata nell'archivio unico con il numero 000001 "
                                                    "del 2024. Le modifiche fatte qui non sono state salvate: per correggerla, "
                                                    "aprirla dall'archivio unico e rettificarla."),
                                     QStringLiteral("registered")}));
    EXPECT_EQ(value(QStringLiteral("SELECT Descrizione FROM regarchPrestazioni")), QStringLiteral("CONSULENZA FISCALE"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Prestazioni")), QStringLiteral("0"));
}

} // namespace
