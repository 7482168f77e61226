/*
 * Plays two workstations as two processes working on the same firm files, to check what a save
 * does when the other one changes the same client in the meantime. Named points, announced with
 * reachedInProcesses and awaited with waitInProcesses, fix the order of events, so the outcome
 * does not hang on timing. Each process returns its result as text, and the results are compared
 * in process order. The test then queries the database for what was really written. Questions and
 * boxes are handled through the desk, whose hook and answers must be in place before Save().
 */
#include "main/common/TaxCode.h"
#include "tests/main/clients/CompanyFormFixture.h"
#include "platform/navigator/Navigator.h"
#include "tests/support/InProcesses.h"

namespace {

// Builds on the company fixture because the tests need both the natural person's form and the
// company's.
class Workstations : public CompanyFormFixture
{
protected:
    QString firmFile(const char *name) const { return folder.file(QStringLiteral("001/") + QLatin1String(name)); }

    // Two workstations save the same new client: the first has the question about its
    // warnings open while the second saves, and then answers Yes. Each process answers
    // "saved", or the errors its failed save showed.
    QStringList saveMeanwhile(const std::function<std::function<bool()>(int process)> &prepare)
    {
        return inProcesses(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [&](int process) -> QString {
            // Called inside the process that will save, so each one opens and fills a form of its
            // own. The function it returns does just the save, which lets the wait come between
            // filling and saving.
            const std::function<bool()> save = prepare(process);
            if (process == 0) {
                // The hook runs while the question is on show, so waiting in it keeps the question
                // open until the other save is over. "asking" must be announced before the wait:
                // the other way round, each process would wait for the other.
                desk->onShown = [](const ScriptedInteraction::Shown &shown) {
                    // Limited to the list that asks whether to go on. Other lists, such as the one
                    // of a failed save, pass without touching the named points.
                    if (shown.kind == QLatin1String("errors") && shown.flags == static_cast<int>(ErrorReporter::Presentation::AskContinue)) {
                        reachedInProcesses(QStringLiteral("asking"));
                        waitInProcesses(QStringLiteral("saved"));
                    }
                };
                desk->answer(1);
            } else if (!waitInProcesses(QStringLiteral("asking"))) {
                return QStringLiteral("the other workstation never asked");
            }
            const bool saved = save();
            // Announced even when the save failed, since process 0 is waiting for it with its
            // question open.
            if (process == 1)
                reachedInProcesses(QStringLiteral("saved"));
            return saved ? QStringLiteral("saved") : savesShown();
        });
    }
    // What the failed saves showed, joined.
    QString savesShown() const
    {
        // Takes the lists shown by failed saves and leaves out the warnings that were answered
        // Yes. It goes through everything the desk has shown so far, so the texts of several
        // failed saves would be joined. With none, it answers an empty string, which cannot pass
        // for "saved".
        QStringList told;
        for (const auto &shown : desk->shown())
            if (shown.kind == QLatin1String("errors") && shown.flags == static_cast<int>(ErrorReporter::Presentation::ShowSave))
                for (const ErrorEntry &entry : shown.entries)
                    told << entry.description;
        return told.join(QStringLiteral(" | "));
    }
};

TEST_F(Workstations, ATaxCodeSavedElsewhereWhileTheWarningsAreAskedIsRefused)
{
    const QStringList outcomes = saveMeanwhile([this](int process) -> std::function<bool()> {
        AnagraficaPF_f *f = openNew();
        fill(f);
        // Just process 0 gets something to be asked about. Process 1 has no answer prepared, so
        // its save must go through without a question.
        if (process == 0)
            f->Esposta_B->setValue(true);   // no public office: a warning, the operator is asked
        // The pointer is captured by value because f is gone when the save is called, after this
        // function has returned.
        return [f] { return f->Save(); };
    });

    // When process 0 was asked, no client with this code was stored yet. The refusal therefore has
    // to come from a look at the archive made after the answer.
    EXPECT_EQ(outcomes, QStringList({QStringLiteral("In archivio è già presente un soggetto con lo stesso Codice Fiscale."),
                                     QStringLiteral("saved")}));
    // One row, written by process 1: the refused save left nothing behind.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto WHERE CodiceFiscale = '%1'").arg(QLatin1String(kRossi))),
              QStringLiteral("1"));
}

TEST_F(Workstations, ACompanySavedElsewhereWhileTheWarningsAreAskedIsRefused)
{
    person();   // the representative
    const QStringList outcomes = saveMeanwhile([this](int process) -> std::function<bool()> {
        AnagraficaPG_f *f = openCompanyNew();
        fillCompany(f);
        // As with the tax code, the warning belongs to process 0 alone. It opens the pause in
        // which the other company is saved.
        if (process == 0)
            f->QXSiglaProvinciaRes->setText(QStringLiteral("EE"));   // a warning: the operator is asked
        return [f] { return f->Save(); };
    });

    EXPECT_EQ(outcomes, QStringList({QStringLiteral("In archivio è già presente una società con la stessa Partita IVA / Denominazione."),
                                     QStringLiteral("saved")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto WHERE PartitaIVA = '%1'").arg(QLatin1String(kVat))),
              QStringLiteral("1"));
}

// A change of a client outside the archive waits for the write lock while another
// workstation registers the client's first service: written as it is, the change would
// never reach the archive. It is refused, and the next save records it as a rectification.
TEST_F(Workstations, AClientRegisteredElsewhereWhileItsChangeWaitsIsRectifiedByTheNextSave)
{
    const int client = person();
    // The service exists but is not registered yet, so the client is still outside the archive
    // when the processes start.
    const int service = work->addService({{client}});
    const QStringList outcomes = inProcesses(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [&](int process) -> QString {
        if (process == 1) {
            // The transaction is opened before "held" is announced, so process 0 starts its save
            // when the lock is already taken.
            databases().mainTransactions().BeginTrans();
            reachedInProcesses(QStringLiteral("held"));
            // The result is kept, not acted on at once: the transaction must be committed in any
            // case, or process 0 would go on waiting for the lock.
            const bool waited = waitInProcesses(QStringLiteral("waiting"));
            auto engine = Regarch::createManager();
            engine->SalvaRegistrazione(service);
            const bool failed = engine->lastCallFailed();
            // Lets the waiting save go on, and by now the registration is in the files. Committing
            // before SalvaRegistrazione would let the change in first.
            databases().mainTransactions().CommitTrans();
            return !waited ? QStringLiteral("the change never waited") : failed ? errors().join(QStringLiteral(" | ")) : QStringLiteral("registered");
        }
        // Opened and edited before the client is registered, so the form still takes the client
        // for one outside the archive.
        AnagraficaPF_f *f = openExisting(client);
        tab(f->QXIndirizzoResidenza, QStringLiteral("Via Nuova 2"));
        if (!waitInProcesses(QStringLiteral("held")))
            return QStringLiteral("the lock was never taken");
        // Tells process 1 that the save has really met the lock. Set after "held", just before the
        // save it has to observe.
        desk->onShown = [](const ScriptedInteraction::Shown &shown) {
            if (shown.kind == QLatin1String("waiting"))
                reachedInProcesses(QStringLiteral("waiting"));
        };
        QStringList lines{f->Save() ? QStringLiteral("saved") : savesShown()};
        desk->onShown = nullptr;
        // The rectification asks for a PIN and a date. The answers are prepared after the refused
        // save, for the second one.
        typePin(QStringLiteral("12345"));
        typeDate(QStringLiteral("01/04/2024"));
        lines << (f->Save() ? QStringLiteral("saved") : savesShown());
        // Counted over both saves, so "1 1" means that each question was asked once in all.
        lines << QString::number(pinQuestions.size()) + QLatin1Char(' ') + QString::number(dateQuestions.size());
        return lines.join(QLatin1Char('\n'));
    });

    // Both outcomes are read by index below, so a missing one must stop the test here.
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes.at(0).split(QLatin1Char('\n')),
              QStringList({QStringLiteral("Il soggetto è stato consolidato da un'altra postazione durante il salvataggio: "
                                          "salvare di nuovo per registrarne la variazione in archivio."),
                           QStringLiteral("saved"), QStringLiteral("1 1")}));
    EXPECT_EQ(outcomes.at(1), QStringLiteral("registered"));
    EXPECT_EQ(versions(), 2) << "the first registration and the rectification";
    // The highest idSoggetto is the newest version, the rectification. The date typed as
    // 01/04/2024, day first, is stored as 20240401.
    EXPECT_EQ(value(QStringLiteral("SELECT DataRettifica FROM regarchSoggetti ORDER BY idSoggetto DESC LIMIT 1")), QStringLiteral("20240401"));
    // Typed as "Via Nuova 2": the address reaches the archive in capitals.
    EXPECT_EQ(value(QStringLiteral("SELECT Indirizzo FROM regarchSoggetti ORDER BY idSoggetto DESC LIMIT 1")),
              QStringLiteral("VIA NUOVA 2"));
}

// The imported clients change the tax code of a client while another workstation
// registers it in the archive under its stored code: the change is refused as it would
// have been had the client been registered before.
TEST_F(Workstations, AnImportedTaxCodeChangeOfAClientRegisteredMeanwhileIsRefused)
{
    const int client = person();
    const int service = work->addService({{client}});
    const QStringList outcomes = inProcesses(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [&](int process) -> QString {
        if (process == 1) {
            // Registration starts when the question is open, so the form was loaded and its save
            // begun with the client still outside the archive.
            if (!waitInProcesses(QStringLiteral("asking")))
                return QStringLiteral("the change never asked");
            auto engine = Regarch::createManager();
            engine->SalvaRegistrazione(service);
            // Announced whether or not the registration succeeded, because the other process is
            // waiting with its question open. The result goes into the outcome instead.
            reachedInProcesses(QStringLiteral("registered"));
            return engine->lastCallFailed() ? errors().join(QStringLiteral(" | ")) : QStringLiteral("registered");
        }
        auto differences = std::make_shared<ModuloMain::Differences>();
        // The code is computed from another person's data. It is well formed but does not match
        // this client, which is what raises the warning and with it the pause.
        differences->append({QStringLiteral("CodiceFiscale"), KvValue(ModuloMain::fnCalcolaCodiceFiscale("Bianchi", "Lucia", "19850801", "F", "L219"))});
        auto parameters = std::make_shared<ParameterCollection>();
        parameters->Add(QStringLiteral("OmnigestDiff")).setObject(differences);
        AnagraficaPF_f *f = openExisting(client, parameters);
        // The same exchange as in saveMeanwhile, but here the question stays open until the client
        // is registered, not until a form is saved.
        desk->onShown = [](const ScriptedInteraction::Shown &shown) {
            if (shown.kind == QLatin1String("errors") && shown.flags == static_cast<int>(ErrorReporter::Presentation::AskContinue)) {
                reachedInProcesses(QStringLiteral("asking"));
                waitInProcesses(QStringLiteral("registered"));
            }
        };
        desk->answer(1);   // the tax code does not match the person's data: a warning
        typePin(QStringLiteral("12345"));
        typeDate(QStringLiteral("01/04/2024"));
        if (f->Save())
            return QStringLiteral("saved");
        QStringList boxes;
        // This refusal comes as a message box and not as an error list, so savesShown() would not
        // find it.
        for (const auto &shown : desk->shown())
            if (shown.kind == QLatin1String("msgbox"))
                boxes << shown.title + QLatin1Char(' ') + shown.text;
        return boxes.join(QLatin1Char('\n'));
    });

    EXPECT_EQ(outcomes, QStringList({QStringLiteral("Attenzione!! Il soggetto risulta già consolidato con un codice fiscale diverso.\r\n\r\n"
                                                    "Questa modifica può essere effettuata esclusivamente dalla gestione Identificazione Cliente."),
                                     QStringLiteral("registered")}));
    // The client keeps the code it was registered under, and the single version below is the
    // registration made by process 1.
    EXPECT_EQ(value(QStringLiteral("SELECT CodiceFiscale FROM Soggetto WHERE IDSoggetto = %1").arg(client)), QString::fromLatin1(kRossi));
    EXPECT_EQ(versions(), 1);
}

// A client's card is saved after another workstation deleted the client: nothing is
// written and the operator is told what happened.
TEST_F(Workstations, AClientCardSavedAfterItsDeletionElsewhereSaysSo)
{
    const int client = person();
    const QStringList outcomes = inProcesses(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [&](int process) -> QString {
        if (process == 1) {
            if (!waitInProcesses(QStringLiteral("aperto")))
                return QStringLiteral("the card was never opened");
            // Deleted straight in the table, so no form or navigator in this process takes part.
            execute(QStringLiteral("DELETE FROM Soggetto WHERE IDSoggetto = %1").arg(client));
            reachedInProcesses(QStringLiteral("eliminato"));
            return QStringLiteral("deleted");
        }
        AnagraficaPF_f *f = openExisting(client);
        tab(f->QXIndirizzoResidenza, QStringLiteral("Via Nuova 2"));
        // Announced after the edit, so the card is loaded and has a change to write before the row
        // disappears.
        reachedInProcesses(QStringLiteral("aperto"));
        if (!waitInProcesses(QStringLiteral("eliminato")))
            return QStringLiteral("never deleted");
        return f->Save() ? QStringLiteral("saved") : savesShown();
    });

    EXPECT_EQ(outcomes, (QStringList{Navigator::ElementoEliminato, QStringLiteral("deleted")}));
    // The client was the one row in the table: a save that inserted it again would give 1.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto")), QStringLiteral("0"));
}

} // namespace
