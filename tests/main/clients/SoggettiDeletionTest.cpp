/*
 * Deletes clients through the "Elimina" button of the client list and checks the messages shown
 * and what is left in the working register and in the archive. A test fills the register, queues
 * any date and PIN the dialogue will ask for, then calls deleteClient, which queues the
 * confirmation and clicks. Refusals are compared as a heading followed by reasons, and snapshots
 * of the tables taken before and after show whether anything changed. The last two tests run the
 * deletion through inProcessesBehindLock, so that it meets work done elsewhere at the same time.
 */
#include "tests/main/clients/ClientsFixtures.h"

#include "archive_engine/Regarch.h"
#include "tests/support/ArchiveRegistration.h"
#include "tests/support/InProcesses.h"
#include "tests/support/UserInput.h"

#include <QSet>
#include <optional>

namespace {

// It opens a refusal once, whatever the number of reasons after it, and stands alone when only the
// archive objects.
const QString kHeading = QStringLiteral("Il soggetto è legato ad altre gestioni. Non è possibile eliminarlo.");

QString representative(const QString &company)
{
    return QStringLiteral("Il soggetto è stato indicato come rappresentante legale della società ") + company;
}

// The three texts are put in by one arg call, so a "%1" inside a description would stay as it is.
// The date must arrive already in day/month/year form.
QString service(const QString &number, const QString &description, const QString &date)
{
    return QStringLiteral("Il soggetto è stato specificato all'interno della prestazione numero %1 - '%2' del %3")
        .arg(number, description, date);
}

// An interaction service that lets the test act when a given message is shown.
class ActingDesk : public ScriptedInteraction
{
public:
    // The action runs before the scripted reply is returned, so its changes are in place when the
    // dialogue goes on. It runs each time the prompt appears; an empty act is skipped, because
    // calling an empty std::function throws.
    int msgBox(const QString &prompt, int flags, const QString &title) override
    {
        if (prompt == when && act)
            act();
        return ScriptedInteraction::msgBox(prompt, flags, title);
    }
    // Compared with the whole prompt, so part of a message never matches.
    QString when;
    std::function<void()> act;
};

// One list form serves all the deletions of a test, while the desk may be replaced between them to
// start with no messages.
class ClientDeletion : public ClientList
{
protected:
    // "Elimina" on the client's row, the confirmation answered.
    void deleteClient(int idSoggetto, int answer = Interaction::Yes)
    {
        // The list is opened at the first deletion, after the test has added its clients, and
        // reused by later calls.
        if (!list)
            list = openList();
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(list, nullptr);
        select(list, idSoggetto);
        // The answer has to be queued before the click, since the question is put and answered
        // while the click is being handled.
        desk->answer(answer);
        UserInput::click(button(list, "BtnElimina"));
        // Nothing left in the queue proves that the confirmation was really asked.
        EXPECT_EQ(desk->pendingAnswers(), 0);
    }
    bool exists(int idSoggetto) { return !scalar(QStringLiteral("SELECT IDSoggetto FROM Soggetto WHERE IDSoggetto = ?"), {idSoggetto}).isEmpty(); }
    static QStringList tables() { return {QStringLiteral("Soggetto"), QStringLiteral("TitolariEffettivi"), QStringLiteral("regarchSoggetti")}; }

    // A client the archive holds, whose only registration has been cancelled and whose
    // service the working register no longer has: the archive lets it go.
    int archivedClient(bool cancelRegistration = true)
    {
        const int client = work.addPerson({{"Denominazione", "Neri Paolo"}});
        const int serviceId = work.addService({{client}});
        auto manager = Regarch::createManager();
        // The registration has to be saved while the service is still in the working register; the
        // rows are deleted only afterwards.
        manager->SalvaRegistrazione(serviceId);
        EXPECT_FALSE(manager->lastCallFailed()) << errors().join(QLatin1Char('\n')).toStdString();
        // Left uncancelled, the registration makes the archive refuse the deletion even though the
        // working register no longer refers to the client.
        if (cancelRegistration) {
            // The highest id is that of the registration just saved.
            const int registration = scalar(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt();
            EXPECT_TRUE(manager->EliminaPrestazione(registration, QStringLiteral("20240320")));
        }
        // The detail rows must go as well as the service: a detail row alone is enough to refuse
        // the deletion.
        execute(QStringLiteral("DELETE FROM DettaglioPrestazioni WHERE IDPrestazione = ?"), {serviceId});
        execute(QStringLiteral("DELETE FROM Prestazioni WHERE IDPrestazione = ?"), {serviceId});
        // The link to the archive is what sets this client apart from one deleted without a date
        // or PIN, so the helper checks that saving has set it.
        EXPECT_GT(scalar(QStringLiteral("SELECT idSoggettoRegarch FROM Soggetto WHERE IDSoggetto = ?"), {client}).toInt(), 0);
        // Tests that get through the PIN question must type this same value.
        firmPin(QStringLiteral("Segreto1"));
        return client;
    }
    // The archive's versions of the client: state and rectification date.
    QStringList versions(int client)
    {
        // Each line is state/date, as in "2/20240325", and the order by idSoggetto keeps the
        // comparison stable.
        QStringList lines;
        for (auto rows = BoundStatement::open(databases().regarchConnection(),
                                              QStringLiteral("SELECT idStato, DataRettifica FROM %1 WHERE idCodice = ? ORDER BY idSoggetto")
                                                  .arg(databases().TableName(QStringLiteral("regarchSoggetti"))),
                                              {client});
             !rows->eof(); rows->MoveNext())
            lines << rows->value(QStringLiteral("idStato")).toString() + QLatin1Char('/') + rows->value(QStringLiteral("DataRettifica")).toString();
        return lines;
    }

    // Every error shown, joined.
    QString told() const
    {
        // Returns an empty string when no error was shown, which is how a successful deletion
        // reads in the outcomes of the concurrent tests.
        QStringList texts;
        for (const auto &shown : desk->shown())
            for (const ErrorEntry &entry : shown.entries)
                texts << entry.description;
        return texts.join(QStringLiteral(" | "));
    }
    SoggettiGrid_F *list = nullptr;
};

// The question names the client; a "No" leaves the list on the client chosen, so that a
// second "Elimina" asks for the same one.
TEST_F(ClientDeletion, DeclinedConfirmationTouchesNothing)
{
    // The client to delete stands between two others, so a list that lost its place would name
    // someone else in the second question.
    work.addPerson({{"Denominazione", "Bianchi Luca"}});
    const int client = work.addPerson({{"Denominazione", "Rossi Mario"}});
    work.addPerson({{"Denominazione", "Verdi Anna"}});
    const QStringList before = snapshot(tables());
    deleteClient(client, Interaction::No);
    EXPECT_EQ(snapshot(tables()), before);
    EXPECT_TRUE(shownErrors().isEmpty());
    EXPECT_EQ(desk->shown().first().text, QStringLiteral("Si desidera eliminare l'elemento selezionato (Rossi Mario)?"));
    // The second button is the default, so confirming without choosing answers "No".
    EXPECT_EQ(desk->shown().first().flags, int(Interaction::YesNo) | Interaction::Exclamation | Interaction::DefaultButton2);
    auto *grid = list->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->bookmark().toInt(), rowOf(list, client)) << "the row stays on the client chosen";
    desk->answer(Interaction::No);
    UserInput::click(button(list, "BtnElimina"));
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Si desidera eliminare l'elemento selezionato (Rossi Mario)?"));
}

TEST_F(ClientDeletion, ARefusalListsTheHeadingOnceAndAtMostFiveReasonsOfEachKind)
{
    const int person = work.addPerson();
    QStringList expected{kHeading};
    // Six companies and seven services both pass the limit of five. The expected list has eleven
    // entries: the heading, five companies, then five services, each group in order of creation.
    for (int i = 1; i <= 6; ++i) {
        work.addCompany({{"Denominazione", QStringLiteral("Società %1").arg(i)}, {"IDRappresentanteLegale", person}});
        if (i <= 5)
            expected << representative(QStringLiteral("Società %1").arg(i));
    }
    for (int i = 1; i <= 7; ++i) {
        work.addService({{person}}, {{"Descrizione", QStringLiteral("Incarico %1").arg(i)}});
        if (i <= 5)
            expected << service(QString::number(i), QStringLiteral("Incarico %1").arg(i), QStringLiteral("15/03/2024"));
    }
    const QStringList before = snapshot(tables());
    deleteClient(person);
    EXPECT_EQ(shownErrors(), expected);
    EXPECT_EQ(snapshot(tables()), before);
    // The references are checked before the archive dialogue begins, so a refused user is asked
    // for neither date nor PIN.
    EXPECT_TRUE(dateQuestions.isEmpty());
    EXPECT_TRUE(pinQuestions.isEmpty());
}

TEST_F(ClientDeletion, EveryReferenceRefusesEvenABinnedCompanyOrAMissingService)
{
    // The representative of a company in the recycle bin.
    const int representing = work.addPerson();
    work.addCompany({{"Denominazione", "Gamma Srl"}, {"IDRappresentanteLegale", representing}, {"StatoSoggetto", 5}});
    // A person the service names as the one the client acts for.
    const int actedFor = work.addPerson();
    // The client of the service is a new person; actedFor appears only in the second place of the
    // pair, and that alone must refuse. The date 20240102 is shown as 02/01/2024.
    work.addService({{work.addPerson(), actedFor}}, {{"Descrizione", "Perizia"}, {"DataRegistrazione", "20240102"}});
    // A detail row whose service is gone.
    const int orphan = work.addPerson();
    // No service has the number 999, so the reason is still given but with number, description and
    // date empty.
    work.insert(QStringLiteral("DettaglioPrestazioni"), {{"IDPrestazione", 999}, {"IDCliente", orphan}, {"IDSoggetto", 0}});

    const struct { int client; QString reason; } cases[] = {
        {representing, representative(QStringLiteral("Gamma Srl"))},
        {actedFor, service(QStringLiteral("1"), QStringLiteral("Perizia"), QStringLiteral("02/01/2024"))},
        {orphan, service(QString(), QString(), QString())},
    };
    for (const auto &c : cases) {
        // Without a new desk, the errors of the earlier cases would be compared again.
        desk = ScriptedInteraction::install();
        deleteClient(c.client);
        EXPECT_EQ(shownErrors(), (QStringList{kHeading, c.reason}));
        EXPECT_TRUE(exists(c.client));
    }
}

TEST_F(ClientDeletion, AFreeCompanyGoesWithItsOwnerRowsAndNoArchiveQuestion)
{
    const int owner1 = work.addPerson();
    const int owner2 = work.addPerson();
    // A null link means the archive does not know the company, hence no date or PIN question.
    const int company = work.addCompany({{"idSoggettoRegarch", QVariant()}});
    const int other = work.addCompany();
    // The company holds two owner rows and is itself the owner in a third. Only the rows it holds
    // go with it; the third neither blocks the deletion nor disappears.
    for (const auto &[holder, owner] : {std::pair{company, owner1}, {company, owner2}, {other, company}})
        work.insert(QStringLiteral("TitolariEffettivi"), {{"idSoggetto", holder}, {"idSoggettoTitolareEffettivo", owner}});

    deleteClient(company);
    EXPECT_TRUE(shownErrors().isEmpty()) << shownErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(exists(company));
    EXPECT_EQ(snapshot({QStringLiteral("TitolariEffettivi")}),
              QStringList{QStringLiteral("TitolariEffettivi:%1|%2").arg(other).arg(company)});
    EXPECT_TRUE(dateQuestions.isEmpty());
    EXPECT_TRUE(pinQuestions.isEmpty());
    // Four clients less the deleted company: the two owners and the other company.
    EXPECT_EQ(list->baseGrid()->recordCount(), 3);
}

TEST_F(ClientDeletion, AnArchivedClientIsCancelledThereWithTheDateAfterThePin)
{
    const int client = archivedClient();
    const QStringList archived = versions(client);
    ASSERT_EQ(archived.size(), 1);
    typeDate(QStringLiteral("25/03/2024"));
    typePin(QStringLiteral("Segreto1"));
    deleteClient(client);
    EXPECT_TRUE(shownErrors().isEmpty()) << shownErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dateQuestions, QStringList{QStringLiteral("Data variazione")});
    EXPECT_EQ(pinQuestions.size(), 1);
    EXPECT_FALSE(exists(client));
    // There is still one version after the cancellation: the existing row takes state 2 and the
    // date typed, 25/03/2024, stored as 20240325.
    EXPECT_EQ(versions(client), QStringList{QStringLiteral("2/20240325")});
}

TEST_F(ClientDeletion, NoDateNoPinOrAnEngineFailureLeaveBothDatabasesAsTheyWere)
{
    const int client = archivedClient();
    const QStringList before = snapshot(tables());
    // The counts dates and pins say how far the dialogue is expected to go: the date comes first,
    // and giving it up means the PIN is never asked.
    struct Case
    {
        const char *name;
        // No value stands for a question the user cancels.
        std::optional<QString> date, pin;
        int dates, pins;
        bool engineFails;
    };
    const Case cases[] = {
        {"date cancelled", std::nullopt, std::nullopt, 1, 0, false},
        {"pin cancelled", QStringLiteral("25/03/2024"), std::nullopt, 1, 1, false},
        {"engine failure", QStringLiteral("25/03/2024"), QStringLiteral("Segreto1"), 1, 1, true},
    };
    for (const Case &c : cases) {
        desk = ScriptedInteraction::install();
        dateQuestions.clear();
        pinQuestions.clear();
        typeDate(c.date);
        // In the first case the dialogue ends at the date, so no PIN is queued for it.
        if (c.dates && c.pins)
            typePin(c.pin);
        // The trigger aborts every update of regarchSoggetti, so the archive fails after date and
        // PIN were accepted. Nothing drops it afterwards, so this case has to stay last.
        if (c.engineFails)
            BoundStatement::execute(databases().regarchConnection(),
                                    QStringLiteral("CREATE TRIGGER regarch.blocca BEFORE UPDATE ON regarchSoggetti "
                                                   "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END"),
                                    {});
        deleteClient(client);
        EXPECT_EQ(dateQuestions.size(), c.dates) << c.name;
        EXPECT_EQ(pinQuestions.size(), c.pins) << c.name;
        EXPECT_EQ(unexpectedPins + unexpectedDates, 0) << c.name;
        // The snapshot covers regarchSoggetti as well as the two working tables, so a change left
        // in either database would show.
        EXPECT_EQ(snapshot(tables()), before) << c.name;
        if (c.engineFails)
            EXPECT_TRUE(shownErrors().join(QLatin1Char('\n')).contains(QStringLiteral("archivio bloccato"))) << c.name;
        else
            EXPECT_TRUE(shownErrors().isEmpty()) << c.name << ": " << shownErrors().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ClientDeletion, AnArchiveLinkTheEngineCannotFollowRefusesTheDeletion)
{
    // Linked to an archive subject the archive does not have.
    const int client = work.addPerson({{"Denominazione", "Gialli Ugo"}, {"idSoggettoRegarch", 77}});
    deleteClient(client);
    EXPECT_TRUE(exists(client));
    ASSERT_FALSE(shownErrors().isEmpty());
    // The message gives the name in capitals, though it was stored as "Gialli Ugo". Only the first
    // error is compared; others may follow it.
    EXPECT_EQ(shownErrors().first(), QStringLiteral("Il soggetto GIALLI UGO non è stato trovato nell'archivio unico!\r\n"
                                                    "Si consiglia di effettuare le copie di sicurezza e ritentare l'operazione "
                                                    "eliminando prima il soggetto indicato."));
    EXPECT_TRUE(dateQuestions.isEmpty());
    EXPECT_TRUE(pinQuestions.isEmpty());
}

TEST_F(ClientDeletion, OnlyTheArchiveRefusingGivesTheHeadingAlone)
{
    // The registration stays in force while the service is gone from the working register, so
    // there is no reason to list under the heading.
    const int client = archivedClient(false);
    deleteClient(client);
    EXPECT_EQ(shownErrors(), QStringList{kHeading});
    EXPECT_TRUE(exists(client));
    EXPECT_TRUE(dateQuestions.isEmpty());
}

TEST_F(ClientDeletion, AReferenceMadeWhileThePinIsAskedStillRefuses)
{
    const int client = archivedClient();
    const QStringList before = snapshot(tables());
    auto acting = std::make_shared<ActingDesk>();
    Interaction::install(acting);
    // The fixture reads answers and errors through desk, so it must point to the same object that
    // was installed.
    desk = acting;
    // Another workstation names the client as a representative while the PIN is typed.
    acting->when = QStringLiteral("Codice P.I.N. errato!");
    // The lambda captures by reference, which holds because it runs inside the deleteClient call
    // below, while client is still alive.
    acting->act = [&] { work.addCompany({{"Denominazione", "Delta Snc"}, {"IDRappresentanteLegale", client}}); };
    typeDate(QStringLiteral("25/03/2024"));
    // The wrong PIN brings up the message that triggers the action, and the right one lets the
    // deletion go on. References found only now show that they are checked again after the PIN.
    typePin(QStringLiteral("sbagliato"));
    typePin(QStringLiteral("Segreto1"));
    deleteClient(client);
    EXPECT_EQ(shownErrors(), (QStringList{kHeading, representative(QStringLiteral("Delta Snc"))}));
    EXPECT_TRUE(exists(client));
    QStringList after = snapshot(tables());
    // The new company is the one change expected. With its line taken out, the rest must match, so
    // the archive was not touched either.
    after.removeIf([](const QString &line) { return line.contains(QStringLiteral("Delta Snc")); });
    EXPECT_EQ(after, before);
}

// A client outside the archive is deleted while another workstation registers its first
// service: deleted as it was decided, it would stay in force in the archive. The deletion
// is refused and the client kept.
TEST_F(ClientDeletion, AClientRegisteredElsewhereWhileItsDeletionWaitsIsKept)
{
    const int client = work.addPerson({{"Denominazione", "Neri Paolo"}});
    // The last callback registers the service while the deletion waits, and the text returned by
    // the first one comes back as its outcome.
    const QStringList outcomes = inProcessesBehindLock(1, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                                       [&](int) -> QString {
        deleteClient(client);
        return told();
    }, [&] { registraInArchivio(work.addService({{client}})); });

    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("Il soggetto è stato consolidato da un'altra postazione durante l'eliminazione: "
                                                    "ripetere l'eliminazione.")}));
    EXPECT_TRUE(exists(client));
}

// Two workstations cancel one archived client at once: the one that waited is told once,
// in words, that the other deleted it.
TEST_F(ClientDeletion, TheSecondOfTwoCancellersAtOnceIsToldOnce)
{
    const int client = archivedClient();
    const QStringList outcomes = inProcessesBehindLock(2, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                                       [&](int process) -> QString {
        // Process 0 types 25/03/2024 and process 1 types 26/03/2024.
        typeDate(QStringLiteral("2%1/03/2024").arg(process + 5));
        typePin(QStringLiteral("Segreto1"));
        deleteClient(client);
        return told();
    });

    // Checked before the set is built, because a set merges equal outcomes.
    ASSERT_EQ(outcomes.size(), 2);
    // Either process may win, so the order is left out. The winner reports an empty string and the
    // other exactly one message; two equal outcomes would leave one element and fail.
    EXPECT_EQ(QSet<QString>(outcomes.cbegin(), outcomes.cend()),
              (QSet<QString>{QString(), QStringLiteral("Il soggetto non esiste più: è stato eliminato da un'altra postazione.")}))
        << qPrintable(outcomes.join(QLatin1Char('\n')));
    EXPECT_FALSE(exists(client));
    EXPECT_EQ(versions(client).size(), 1) << "cancelled in the archive once";
}

} // namespace
