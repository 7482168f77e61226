/*
 * Drives the list of services through its toolbar and buttons, then checks the result in the
 * database, in the grid and in the dialogs shown. Rows are of two kinds, told apart by the column
 * Consolidato: 0 for a working service, 1 for a registration in the archive. Answers, PINs and
 * dates are put in before the click that asks for them, and are used up in the order of the
 * questions. Where a test changes rows by SQL behind the form, the grid keeps its old rows until
 * it is refreshed, and some tests rely on that.
 */
#include "tests/main/services/ServicesFixture.h"
#include "tests/support/ArchiveRegistration.h"
#include "tests/support/InProcesses.h"

#include "tests/support/WaitFor.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

class ServiceList : public Services
{
protected:
    PrestazioneGrid_F *openList() { return open<PrestazioneGrid_F>("prestazione_c"); }
    // Working services and archive rows have ids of their own: the row of the kind asked.
    static int rowOfKind(PrestazioneGrid_F *form, int consolidato, int id)
    {
        // Consolidato is found by name, while the id is taken to be in column 0. Both must match:
        // with a working service 1 and a registration 1 in the list, the id alone would give
        // whichever row comes first.
        const int kind = form->baseGrid()->ColumnIndex(QStringLiteral("Consolidato"));
        for (int bookmark : bookmarks(form))
            if (grid(form)->column(0).cellValue(bookmark).toInt() == id && grid(form)->column(kind).cellValue(bookmark).toInt() == consolidato)
                return bookmark;
        // An ASSERT cannot be used in a function that returns a value, so a missing row is
        // recorded as a failure and the test goes on with bookmark 0.
        ADD_FAILURE() << "row " << consolidato << "/" << id << " is not listed";
        return 0;
    }
    void select(PrestazioneGrid_F *form, int id, int consolidato = 0) { grid(form)->setBookmark(rowOfKind(form, consolidato, id)); }
    void selectArchived(PrestazioneGrid_F *form, int id) { select(form, id, 1); }
    void press(const char *key) { nav.navigator.PressButton(Navigator::GridToolbar, QString::fromLatin1(key)); }
    static QString archive(const QString &sql, const QList<KvValue> &values = {}) { return scalar(sql, values); }
    // The state and date of every archive row, by id.
    static QStringList states()
    {
        // Gives entries such as "7:2/20240403": id, state, date. A blank date is trimmed to
        // nothing. Comparing two of these lists shows at once whether a deletion touched any
        // archive row.
        return lines(QStringLiteral("SELECT idPrestazione || ':' || idStato || '/' || trim(DataRettifica) FROM regarchPrestazioni ORDER BY idPrestazione"));
    }
    // A trigger of the archive database that refuses every change of its rows.
    static void refuseArchiveChanges()
    {
        // TableName gives the table with its schema in front. SQLite wants a trigger in the same
        // schema as its table and the table's name bare after ON, so the part before the dot is
        // cut out for the trigger's name.
        const QString table = databases().TableName(QStringLiteral("regarchPrestazioni"));
        const QString schema = table.section(QLatin1Char('.'), 0, 0);
        // The trigger stays until it is dropped. ABORT makes the UPDATE fail with the text
        // "rifiutato", which a test then looks for among the errors shown.
        execute(QStringLiteral("CREATE TRIGGER %1.Rifiuta BEFORE UPDATE ON regarchPrestazioni BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")
                    .arg(schema));
    }
};

TEST_F(ServiceList, WorkingServicesAndRegistrationsInForceSideBySide)
{
    const int anna = work.addPerson({{"Denominazione", "Anna"}});
    const int working = service(anna, {{"Descrizione", "Bilancio"}, {"ImportoEuro", 0.0}, {"ImportoIndeterminato", 1}, {"DataRegistrazione", "20240310"}});
    // Three persons in one service, against three services in one group below: the first must give
    // a single row in the list, the second a row for each service.
    const int three = work.addService({WorkingServices::Person(anna), WorkingServices::Person(work.addPerson()),
                                       WorkingServices::Person(work.addPerson())},
                                      {{"Descrizione", "Tre persone"}});
    const int registered = registra(three);
    QList<int> group;
    for (int i = 0; i < 3; ++i)
        group << service(anna, {{"Descrizione", "Paghe"}, {"ImportoEuro", 100.0 + i}});
    auto engine = Regarch::createManager();
    // One call for the three services gives them one number: they share 000002, after the 000001
    // of the service registered alone.
    engine->SalvaRegistrazioni(group, true);
    ASSERT_FALSE(engine->lastCallFailed()) << errors().join(QLatin1Char('\n')).toStdString();

    PrestazioneGrid_F *form = openList();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("LblHeaders"))->text(), QStringLiteral("Registrazione prestazione"));
    // The working service first, then the registrations: three persons one row, the split
    // group one row per operation under one number.
    EXPECT_EQ(column(form, "Consolidato"), (QStringList{"0", "1", "1", "1", "1"}));
    EXPECT_EQ(column(form, "IDPrestazione").first(), QString::number(working));
    EXPECT_EQ(column(form, "IDPrestazione").at(1), QString::number(registered));
    EXPECT_EQ(column(form, "Numero"), (QStringList{"1", "000001", "000002", "000002", "000002"}));
    // A working service has no registration date, and its cell holds one blank, not an empty text.
    EXPECT_EQ(column(form, "DataR").first(), QStringLiteral(" "));
    const int importo = form->baseGrid()->ColumnIndex(QStringLiteral("Importo"));
    // The text shown is compared, not the value: the stored amount is 0.0, and the flag
    // ImportoIndeterminato given above turns it into words.
    EXPECT_EQ(grid(form)->column(importo).cellText(rowOfKind(form, 0, working)), QStringLiteral("non determinabile"));
    const DataField &stato = form->baseGrid()->gridClass()->fieldsClass()->item(QStringLiteral("Consolidato"));
    EXPECT_EQ(QFileInfo(stato.DisplayPicture(0)).fileName(), QStringLiteral("vuota16.bmp"));
    EXPECT_EQ(QFileInfo(stato.DisplayPicture(1)).fileName(), QStringLiteral("consolidata.bmp"));
    EXPECT_EQ(form->baseGrid()->gridClass()->extendedProperties()->item(QStringLiteral("SortCondition")).value().toString(),
              QStringLiteral("Consolidato ASC, datap ASC, numero ASC"));

    // A cancelled registration is no longer listed.
    execute(QStringLiteral("UPDATE regarchPrestazioni SET idStato = 2 WHERE idProgressivo = '000002'"));
    // The UPDATE went past the form, so the list has to be read again. The three rows of 000002 go
    // together, leaving the working service and 000001.
    form->Refresh();
    EXPECT_EQ(column(form, "Consolidato"), (QStringList{"0", "1"}));
}

TEST_F(ServiceList, ConsolidaRegistersTheWorkingServiceAloneWithThePin)
{
    const int anna = work.addPerson();
    // The two amounts lie on either side of the limit: 15000.00 goes straight to the PIN, 14999.99
    // gets the warning first.
    const int big = service(anna, {{"ImportoEuro", 15000.0}});
    const int small = service(work.addPerson(), {{"ImportoEuro", 14999.99}, {"Descrizione", "Piccola"}});
    PrestazioneGrid_F *form = openList();
    ASSERT_NE(form, nullptr);
    nav.navigator.Activate();
    EXPECT_TRUE(nav.navigator.shownButtons().contains(QStringLiteral("Consolida")));

    // Below 15000: the warning first; Cancel does nothing, not even the PIN.
    select(form, small);
    desk->answer(Interaction::Cancel);
    press("Consolida");
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().first().text, PrestazioneGrid_F::AvvisoFrazionata());
    EXPECT_EQ(desk->shown().first().flags, static_cast<int>(Interaction::OkCancel));
    EXPECT_TRUE(PrestazioneGrid_F::AvvisoFrazionata().endsWith(QStringLiteral("prestazione selezionata. \r\n ")));
    EXPECT_TRUE(pinQuestions.isEmpty());

    // A refused PIN registers nothing.
    select(form, big);
    // No value stands for a PIN question that was given up. The question is still counted, which
    // shows that the refusal came at the PIN and not before it.
    typePin(std::nullopt);
    press("Consolida");
    EXPECT_EQ(pinQuestions.size(), 1);
    EXPECT_EQ(archive(QStringLiteral("SELECT count(*) FROM regarchPrestazioni")), QStringLiteral("0"));

    // With the PIN: registration 1 of its year, listed as archived.
    select(form, big);
    typePin(QStringLiteral("12345"));
    press("Consolida");
    EXPECT_EQ(archive(QStringLiteral("SELECT idProgressivo || '/' || Data FROM regarchPrestazioni")), QStringLiteral("000001/20240315"));
    // Consolidating moves the service: once it is in the archive its working row must be gone, or
    // it would be listed twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni WHERE IDPrestazione = ?"), {big}), QStringLiteral("0"));
    EXPECT_EQ(column(form, "Consolidato"), (QStringList{"0", "1"}));
    EXPECT_EQ(shownErrors(), QStringList());

    // An archived row does nothing, also before the button is disabled.
    selectArchived(form, archive(QStringLiteral("SELECT max(idPrestazione) FROM regarchPrestazioni")).toInt());
    const qsizetype before = desk->shown().size();
    // Pressed at once after the move, while the button may still be enabled from the row before.
    // The action itself must therefore look at the current row, as the button's state comes too
    // late to stop it.
    press("Consolida");
    EXPECT_EQ(desk->shown().size(), before);
    // The buttons follow the current row with a delay, hence the wait. Consolida and the print
    // item are opposites: an archived row enables the print and disables Consolida, a working row
    // does the reverse.
    ASSERT_TRUE(waitFor([&] { return !nav.navigator.isButtonEnabled(Navigator::GridToolbar, QStringLiteral("Consolida")); }));
    EXPECT_TRUE(form->Stampa_M0->isEnabled());
    select(form, small);
    ASSERT_TRUE(waitFor([&] { return nav.navigator.isButtonEnabled(Navigator::GridToolbar, QStringLiteral("Consolida")); }));
    EXPECT_FALSE(form->Stampa_M0->isEnabled());

    // The archive refuses it (the client lacks its tax code): the service stays, the grid
    // is not requeried, the errors are shown.
    execute(QStringLiteral("UPDATE Soggetto SET CodiceFiscale = ''"));
    // The row is the one of 14999.99, so the warning has to be accepted before the PIN is asked
    // and the archive gets to refuse.
    desk->answer(Interaction::Ok);
    typePin(QStringLiteral("12345"));
    press("Consolida");
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni WHERE IDPrestazione = ?"), {small}), QStringLiteral("1"));
    EXPECT_EQ(archive(QStringLiteral("SELECT count(*) FROM regarchPrestazioni")), QStringLiteral("1"));
    EXPECT_FALSE(shownErrors().isEmpty());
}

TEST_F(ServiceList, DeleteRemovesAWorkingServiceAndCancelsARegistrationWithPinAndDate)
{
    const int anna = work.addPerson();
    // The person is given a second one acting for it, with a title. That title is the one row of
    // TitoloRappresentanza that must disappear at the end of the test.
    const int working = work.addService({WorkingServices::Person(anna, work.addPerson(), QStringLiteral("1"))});
    const int registered = registra(service(anna));
    PrestazioneGrid_F *form = openList();
    ASSERT_NE(form, nullptr);
    const QStringList archived = states();

    struct Case
    {
        const char *what;
        std::function<void()> answers;
        bool cancelled;
    };
    // Each case gets one step further than the one before: the question, the PIN, the date, the
    // write, and at last success. The first four must leave the registration as it was, because
    // the next case uses the same one. The order also matters for the trigger, which the fourth
    // case creates and the fifth drops.
    const Case cases[] = {
        {"No", [this] { desk->answer(Interaction::No); }, false},
        {"PIN refused", [this] { desk->answer(Interaction::Yes); typePin(std::nullopt); }, false},
        {"date cancelled", [this] { desk->answer(Interaction::Yes); typePin(QStringLiteral("12345")); typeDate(std::nullopt); }, false},
        {"archive refuses", [this] { refuseArchiveChanges(); desk->answer(Interaction::Yes); typePin(QStringLiteral("12345")); typeDate(QStringLiteral("02/04/2024")); }, false},
        {"cancelled", [this] {
             execute(QStringLiteral("DROP TRIGGER %1.Rifiuta").arg(databases().TableName(QStringLiteral("regarchPrestazioni")).section(QLatin1Char('.'), 0, 0)));
             desk->answer(Interaction::Yes); typePin(QStringLiteral("12345")); typeDate(QStringLiteral("03/04/2024")); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        selectArchived(form, registered);
        c.answers();
        UserInput::click(button(form, "BtnElimina"));
        if (!c.cancelled) {
            EXPECT_EQ(states(), archived);
            // The fourth case fails in the middle of the write, so the unchanged rows are not
            // enough: a transaction left open would carry over into the next case.
            EXPECT_FALSE(databases().mainTransactions().inTransaction());
            continue;
        }
        // State 2 is the cancelled one, and the date typed as 03/04/2024 is stored as 20240403.
        // The row then leaves the list, where the working service remains alone.
        EXPECT_EQ(states(), QStringList{QStringLiteral("%1:2/20240403").arg(registered)});
        EXPECT_EQ(column(form, "Consolidato"), QStringList{"0"});
    }
    // Three dates asked in five cases: "No" and the refused PIN end before the date is reached.
    EXPECT_EQ(dateQuestions, (QStringList{"Data variazione", "Data variazione", "Data variazione"}));
    EXPECT_TRUE(shownErrors().join(QLatin1Char(' ')).contains(QStringLiteral("rifiutato"))) << shownErrors().join(QLatin1Char('\n')).toStdString();

    // A working service: no PIN; the service, its persons and their titles go together.
    const int pins = pinQuestions.size();
    const int titles = scalar(QStringLiteral("SELECT count(*) FROM TitoloRappresentanza")).toInt();
    select(form, working);
    desk->answer(Interaction::Yes);
    UserInput::click(button(form, "BtnElimina"));
    EXPECT_EQ(pinQuestions.size(), pins);
    for (const char *table : {"Prestazioni", "DettaglioPrestazioni"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE IDPrestazione = ?").arg(QString::fromLatin1(table)), {working}), QStringLiteral("0")) << table;
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM TitoloRappresentanza")).toInt(), titles - 1);
}

// A working service is deleted while another workstation consolidates it: the deletion
// finds nothing left to delete and says so, instead of answering that it deleted it.
TEST_F(ServiceList, AServiceConsolidatedElsewhereWhileItsDeletionWaitsIsNotToldDeleted)
{
    const int working = service(work.addPerson());
    // The first function does the deletion and its errors come back as text, the one entry of the
    // outcomes. The second consolidates the same service in the meantime, so the row is already
    // gone when the deletion gets to it.
    const QStringList outcomes = inProcessesBehindLock(1, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                                       [&](int) -> QString {
        PrestazioneGrid_F *form = openList();
        select(form, working);
        desk->answer(Interaction::Yes);
        UserInput::click(button(form, "BtnElimina"));
        return shownErrors().join(QStringLiteral(" | "));
    }, [&] { registraInArchivio(working); });

    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("La prestazione non è più nel registro di lavoro: un'altra postazione l'ha consolidata o eliminata.")}));
    // The registration made meanwhile must survive: the late deletion must not reach over into the
    // archive.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchPrestazioni")), QStringLiteral("1"));
}

TEST_F(ServiceList, DecliningTheSplitGroupQuestionCancelsNothingAndIsNoFailure)
{
    const int anna = work.addPerson();
    const QList<int> group{service(anna, {{"ImportoEuro", 10.0}}), service(anna, {{"ImportoEuro", 20.0}})};
    auto engine = Regarch::createManager();
    engine->SalvaRegistrazioni(group, true);
    ASSERT_FALSE(engine->lastCallFailed());
    PrestazioneGrid_F *form = openList();
    ASSERT_NE(form, nullptr);
    const QStringList before = states();
    // Either row of the group would do, since the question concerns the whole group.
    grid(form)->setBookmark(bookmarks(form).first());
    desk->answer(Interaction::Yes);
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("02/04/2024"));
    // This second answer is for the question about the group, which comes after the first
    // question, the PIN and the date. The order of these four lines follows the order in which
    // they are asked.
    desk->answer(Interaction::No);
    UserInput::click(button(form, "BtnElimina"));
    EXPECT_EQ(states(), before);
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Tutte le frazionate collegate a questa saranno eliminate!\r\nSi desidera proseguire?"));
    // Declining is a choice of the user, so no error may be shown, although the deletion did not
    // take place.
    EXPECT_EQ(shownErrors(), QStringList());
    EXPECT_EQ(column(form, "Consolidato").size(), 2);
}

TEST_F(ServiceList, ModificaOpensTheServiceFormOnTheServiceOrOnTheArchiveCopy)
{
    const int anna = work.addPerson();
    const int working = service(anna, {{"Descrizione", "In lavorazione"}});
    const int registered = registra(service(anna, {{"Descrizione", "Registrata"}}));
    PrestazioneGrid_F *form = openList();
    ASSERT_NE(form, nullptr);
    IGridClass *gridClass = form->baseGrid()->gridClass();

    selectArchived(form, registered);
    UserInput::click(button(form, "BtnModifica"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(nav.host.calls.contains(QStringLiteral("Form:Prestazione_F")));
    EXPECT_EQ(entry->baseForm()->mode(), FormBase::Existing);
    EXPECT_TRUE(entry->baseForm()->parameters()->item(QStringLiteral("ModificaEliminaRegarch")).value().toBool());
    EXPECT_EQ(entry->baseForm()->parameters()->item(QStringLiteral("IDPrestazioneRegarch")).value().toInt(), registered);
    // The form works on a copy in tmpPrestazioni with an id of its own. The id of the registration
    // travels apart, in the parameter IDPrestazioneRegarch, so that the two are not mixed up.
    const QString copy = scalar(QStringLiteral("SELECT IDPrestazione FROM tmpPrestazioni"));
    EXPECT_EQ(entry->baseForm()->fields()->item(QStringLiteral("IDPrestazione")).value().toString(), copy);
    // The description was entered as "Registrata" and comes back in capitals, so the comparison
    // must be in capitals too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descrizione FROM tmpPrestazioni")), QStringLiteral("REGISTRATA"));
    nav.navigator.closeForm(entry);

    // New after it, and a working row: never the archive mode.
    for (const char *name : {"BtnNuovo", "BtnModifica"}) {
        // Emptied before each click; otherwise the pointer to the form just closed would pass the
        // check even if no new form opened.
        entry = nullptr;
        select(form, working);
        UserInput::click(button(form, name));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_FALSE(entry->baseForm()->parameters()->item(QStringLiteral("ModificaEliminaRegarch")).value().toBool()) << name;
        nav.navigator.closeForm(entry);
    }
    EXPECT_EQ(gridClass->fieldsClass()->item(QStringLiteral("IDPrestazione")).value().toInt(), working);

    // Without its copy no form opens.
    entry = nullptr;
    // The grid is not refreshed on purpose: in state 3 the registration can no longer be copied,
    // yet its row is still there to be selected and clicked.
    execute(QStringLiteral("UPDATE regarchPrestazioni SET idStato = 3"));
    selectArchived(form, registered);
    UserInput::click(button(form, "BtnModifica"));
    EXPECT_EQ(entry, nullptr);
    EXPECT_FALSE(shownErrors().isEmpty());
}

TEST_F(ServiceList, ThePrintMenuReadsTheRowCurrentAtTheClick)
{
    const int anna = work.addPerson();
    const int working = service(anna);
    const int first = registra(service(anna, {{"Descrizione", "Prima"}}));
    const int second = registra(service(anna, {{"Descrizione", "Seconda"}, {"DataRegistrazione", "20240316"}}));
    PrestazioneGrid_F *form = openList();
    ASSERT_NE(form, nullptr);

    // Straight after moving, before the panel's timer: the row now current.
    selectArchived(form, first);
    // The print item is first enabled on one registration, so that the click after the move finds
    // it enabled already and can only be right by reading the new row.
    ASSERT_TRUE(waitFor([&] { return form->Stampa_M0->isEnabled(); }));
    selectArchived(form, second);
    desk->answer(QStringLiteral("Stampa"));
    press("stampa");
    EXPECT_EQ(desk->shown().last().kind, QStringLiteral("popup"));
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Stampa\nStampa non consolidate"));
    // A working row prints no card, whatever the item's state.
    select(form, working);
    // Called directly, past the menu, so the action has to refuse the working row by itself. The
    // list of prints at the end shows no trace of this call.
    form->Stampa_M_Click(0);
    selectArchived(form, first);
    desk->answer(QStringLiteral("Stampa non consolidate"));
    press("stampa");
    // Two prints in all: the card of the second registration, not of the first, and the list of
    // the services not consolidated, which takes a kind and no id, even with a registration
    // selected.
    EXPECT_EQ(PrintRecorder::printed, (QStringList{QStringLiteral("SchedaPrestazione_prn IDProgressivo=%1").arg(second),
                                                   QStringLiteral("NonConsolidati_Prn Tipo=Prestazioni")}));
}

} // namespace
