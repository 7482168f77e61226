/*
 * Drives the training plan form through its grid and checks what each save or delete leaves in the
 * formazione and formazioneincaricati tables. The fixture enters three staff members, and its
 * helpers find the form's controls by object name, so a test types, ticks and saves, then compares
 * sorted query results with literal lists. Tests that need existing plans insert them by SQL and
 * then open them from the grid. Answers to questions are put on the desk before the action that
 * asks them. One test runs two processes in step, and the last two cover the printed list and its
 * filter.
 */
#include "tests/main/staff/StaffFixture.h"
#include "tests/support/InProcesses.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace {

// Fixture with a firm record and three people. Tests depend on there being exactly these three: a
// new plan ticks all of them, so the expected tick lists and the attendance count of 3 change if a
// person is added here.
class Plans : public Staff
{
protected:
    // The base set-up runs first and the records go in after it. Each person() id is kept because
    // the SQL inserts and the delete commands address people by id, while the form shows them by
    // name.
    void SetUp() override
    {
        Staff::SetUp();
        firmRecord(QStringLiteral("RSSMRA70A01H501S"));
        rossi = person(QStringLiteral("Rossi"), QStringLiteral("Anna"));
        bianchi = person(QStringLiteral("Bianchi"), QStringLiteral("Luigi"));
        verdi = person(QStringLiteral("Verdi"), QStringLiteral("Carla"));
    }
    // Null when the active form is not a training plan, which is why tests assert on it after
    // opening one. It is looked up again at each call, so it follows whatever form is active at
    // that moment.
    Formazione_F *form() const { return qobject_cast<Formazione_F *>(active()); }
    static ListView *list(QWidget *form) { return form->findChild<ListView *>(QStringLiteral("lstIncaricati")); }
    // The ticked people of the form, by surname.
    static QStringList ticked(QWidget *form)
    {
        // Sorted, so that expected lists can be written alphabetically whatever order the form
        // lists people in.
        QStringList names;
        for (int row = 0; row < list(form)->count(); ++row)
            if (list(form)->checked(row))
                names << list(form)->text(row);
        names.sort();
        return names;
    }
    // The whole row text is compared, as in "Verdi Carla". A name that matches no row changes
    // nothing and reports nothing, so a misspelt name shows up only in a later check.
    static void tick(QWidget *form, const QString &name, bool on)
    {
        for (int row = 0; row < list(form)->count(); ++row)
            if (list(form)->text(row) == name)
                list(form)->setChecked(row, on);
    }
    // Values are given as an operator writes them: the date as day/month/year and the hours with a
    // decimal comma. The boxes are set directly, without focus or key events; the test of a real
    // click is the one that goes through the keyboard.
    static void type(QWidget *form, const QString &data, const QString &durata, const QString &descrizione)
    {
        form->findChild<QXTextBox *>(QStringLiteral("Data"))->setText(data);
        form->findChild<QXTextBox *>(QStringLiteral("Durata"))->setText(durata);
        form->findChild<QXTextBox *>(QStringLiteral("descrizione"))->setText(descrizione);
    }
    // The attendance of every plan: "plan description|surname", sorted.
    static QStringList attendance()
    {
        // These are inner joins, so an attendance row whose plan or person is gone does not appear
        // in the result. Tests that must prove no such row is left count formazioneincaricati
        // itself.
        return lines(QStringLiteral("SELECT f.Descrizione || '|' || i.Cognome FROM formazioneincaricati fi JOIN formazione f ON "
                                    "f.idFormazione = fi.idformazione JOIN incaricato i ON i.IDIncaricato = fi.idincaricato "
                                    "ORDER BY 1"));
    }
    // Inserts straight into the table, past the form and its checks, so the date must already be
    // in stored form, such as 20240115. The highest id is taken to be that of the row just
    // inserted.
    static qint64 plan(const QString &data, double durata, const QString &descrizione)
    {
        execute(QStringLiteral("INSERT INTO formazione (Data, Durata, Descrizione) VALUES (?, ?, ?)"), {data, durata, descrizione});
        return scalar(QStringLiteral("SELECT max(idFormazione) FROM formazione")).toLongLong();
    }
    static DataGrid *grid(QWidget *form) { return form->findChild<DataGrid *>(QStringLiteral("gridGeneric")); }

    qint64 rossi = 0, bianchi = 0, verdi = 0;
};

// The hours entered by a real click, over the "0,0" the box shows, are the hours typed.
TEST_F(Plans, HoursTypedAfterAClickAreStoredAsTyped)
{
    frmGenericGrid *plans = openGrid("formazione_C");
    ASSERT_TRUE(plans->baseGrid()->NewRecord());
    ASSERT_NE(form(), nullptr);
    type(form(), QStringLiteral("15/01/2024"), QStringLiteral("0"), QStringLiteral("Corso"));
    auto *hours = form()->findChild<QXTextBox *>(QStringLiteral("Durata"));
    QWidget *window = form()->window();
    // Focus and key events need a shown and active window. Without the wait the click could arrive
    // before activation, and the focus check below would fail.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The click lands at the left edge of the text. If the typed 4 were merely inserted there,
    // "0,0" would become "40,0" and 40 hours would be stored; the test expects 4.
    QTest::mouseClick(hours->edit()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 5));
    ASSERT_TRUE(hours->edit()->hasFocus());
    QTest::keyClicks(hours->edit(), QStringLiteral("4"));
    // Moves the focus away so that the hours box goes through its focus loss before the save, as
    // when an operator clicks on the next box.
    form()->findChild<QXTextBox *>(QStringLiteral("descrizione"))->edit()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(QStringLiteral("SELECT Durata FROM formazione")), QStringList{"4"});
    discard();
}

TEST_F(Plans, PlansAreSavedWithTheirTickedPeopleAndChangedTwiceInOneWindow)
{
    frmGenericGrid *plans = openGrid("formazione_C");
    ASSERT_TRUE(plans->baseGrid()->NewRecord());
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(ticked(form()), (QStringList{"Bianchi Luigi", "Rossi Anna", "Verdi Carla"})) << "everybody on a new plan";
    // The same values return from the table in stored form: 15/01/2024 as 20240115 and 1,5 as 1.5.
    type(form(), QStringLiteral("15/01/2024"), QStringLiteral("1,5"), QStringLiteral("Corso"));
    tick(form(), QStringLiteral("Verdi Carla"), false);
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(QStringLiteral("SELECT Data, Durata, Descrizione FROM formazione")), QStringList{"20240115|1.5|Corso"});
    EXPECT_EQ(attendance(), (QStringList{"Corso|Bianchi", "Corso|Rossi"}));
    EXPECT_TRUE(form()->findChild<QXTextBox *>(QStringLiteral("descrizione"))->text().isEmpty()) << "emptied after the save";
    // After a new plan is saved the form goes back to everybody ticked, although Verdi was left
    // out of the plan just stored.
    EXPECT_EQ(ticked(form()).size(), 3);
    discard();

    // A change, then the emptied form saved again: a second plan with its own people.
    plans = openGrid("formazione_C");
    EXPECT_EQ(grid(plans)->column(2).cellText(grid(plans)->RowBookmark(0).toInt()), QStringLiteral("1,5")) << "hours keep their decimal";
    ASSERT_TRUE(plans->baseGrid()->ModifyRecord());
    // The ticks now come from the stored attendance, not from the default of a new plan, so Verdi
    // is absent.
    EXPECT_EQ(ticked(form()), (QStringList{"Bianchi Luigi", "Rossi Anna"}));
    EXPECT_TRUE(form()->Read()) << "a read answers whether the plan was loaded";
    // One person out and one in, so the save has to remove a row as well as add one: Bianchi and
    // Rossi become Bianchi and Verdi.
    tick(form(), QStringLiteral("Rossi Anna"), false);
    tick(form(), QStringLiteral("Verdi Carla"), true);
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(attendance(), (QStringList{"Corso|Bianchi", "Corso|Verdi"}));
    EXPECT_EQ(ticked(form()), (QStringList{"Bianchi Luigi", "Verdi Carla"})) << "the emptied form ticks the changed plan's people";
    // The form was emptied by the save of a change, so this must become a new plan. If it still
    // held the key of Corso, the save would overwrite that plan and the count below would be 1
    // instead of 2.
    type(form(), QStringLiteral("20/02/2024"), QStringLiteral("3"), QStringLiteral("Manuale"));
    tick(form(), QStringLiteral("Bianchi Luigi"), false);
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(attendance(), (QStringList{"Corso|Bianchi", "Corso|Verdi", "Manuale|Verdi"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("2"));
    discard();

    // A deleted person leaves every plan; a deleted plan leaves no attendance row.
    execute(QStringLiteral("DELETE FROM incaricato WHERE IDIncaricato = ?"), {verdi});
    frmGenericGrid *people = openGrid("incaricato_c");
    discard();
    (void)people;
    Incaricato_C staff;
    staff.InitMember();
    staff.fieldsClass()->item(QStringLiteral("idincaricato")).setValue(verdi);
    // The answer has to be waiting before the command runs, because the question is asked and
    // answered inside the call.
    desk->answer(Interaction::Yes);
    EXPECT_TRUE(staff.DeleteCommand());
    // Corso and Manuale both lose Verdi. Manuale had nobody else, so only the row for Bianchi
    // remains.
    EXPECT_EQ(attendance(), QStringList{"Corso|Bianchi"});
    plans = openGrid("formazione_C");
    ASSERT_TRUE(plans->baseGrid()->fillFromCurrentRow());
    // With No the call still returns true, yet both plans remain. The result of DeleteRecord
    // therefore does not tell whether a row was deleted; the count does.
    desk->answer(Interaction::No);
    EXPECT_TRUE(plans->baseGrid()->DeleteRecord());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("2"));
    desk->answer(Interaction::Yes);
    EXPECT_TRUE(plans->baseGrid()->DeleteRecord());
    EXPECT_EQ(lines(QStringLiteral("SELECT Descrizione FROM formazione")), QStringList{"Manuale"});
    // Counted on the bare table, since attendance() would hide leftover rows. Manuale still exists
    // here, so zero also shows that its row for Verdi went when she was deleted, not with a plan.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazioneincaricati")), QStringLiteral("0"));
}

// The list of plans is closed with its window's button while the plan it opened stays
// open: the plan keeps its own key and its save changes that plan's attendance.
TEST_F(Plans, APlanOpenedFromTheListSavesAfterTheListIsClosed)
{
    const qint64 corso = plan(QStringLiteral("20240115"), 2, QStringLiteral("Corso"));
    // Only Rossi attends, so a form that opened with the default of a new plan would show three
    // ticks and fail the check below.
    execute(QStringLiteral("INSERT INTO formazioneincaricati (idformazione, idincaricato) VALUES (?, ?)"), {corso, rossi});
    frmGenericGrid *plans = openGrid("formazione_C");
    grid(plans)->setBookmark(grid(plans)->RowBookmark(0).toInt());
    ASSERT_TRUE(plans->baseGrid()->ModifyRecord());
    // A QPointer becomes null if closing the list destroys the form too, so the later comparison
    // with the active form never uses a dangling address.
    QPointer<Formazione_F> f = form();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ticked(f), QStringList{"Rossi Anna"});

    ASSERT_TRUE(nav.navigator.closeForm(plans));
    QCoreApplication::processEvents();
    // processEvents() alone does not deliver a deleteLater() posted outside a running event loop.
    // Sending those events explicitly destroys what was queued for deletion before the save is
    // tried.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(nav.navigator.forms().contains(plans));
    ASSERT_EQ(active(), f);
    tick(f, QStringLiteral("Verdi Carla"), true);
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(attendance(), (QStringList{"Corso|Rossi", "Corso|Verdi"}));
    // Still one plan: the save changed the existing row and did not insert a second one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("1"));
    discard();
}

TEST_F(Plans, WithoutAttendeesTheOperatorIsAskedFirst)
{
    const QString question = QStringLiteral("Non è stato selezionato nessun incaricato per questa formazione.\r\n\r\nContinuare?");
    frmGenericGrid *plans = openGrid("formazione_C");
    ASSERT_TRUE(plans->baseGrid()->NewRecord());
    for (const char *name : {"Bianchi Luigi", "Rossi Anna", "Verdi Carla"})
        tick(form(), name, false);
    // Nothing typed: No ends silently, Yes shows the missing fields.
    desk->answer(Interaction::No);
    // The list of messages must equal the question alone, which shows that it comes before the
    // checks on missing fields.
    EXPECT_FALSE(save());
    EXPECT_EQ(shown(), QStringList{question});
    // Yes lets the save go on to the field checks, which now fail. Messages accumulate on the
    // desk, so from here on the test looks for one among several.
    desk->answer(Interaction::Yes);
    EXPECT_FALSE(save());
    EXPECT_TRUE(shown().contains(QStringLiteral("data Non Inserito!"))) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown().contains(QStringLiteral("descrizione Non Inserito!")));
    // Typed: Yes stores the plan without attendance.
    type(form(), QStringLiteral("15/01/2024"), QStringLiteral("2"), QStringLiteral("Brochure"));
    // The question is put again at each save without ticks; an earlier Yes is not remembered, so a
    // new answer is needed.
    desk->answer(Interaction::Yes);
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("1"));
    EXPECT_EQ(attendance(), QStringList());
}

// Hours that a training cannot last and a date that does not exist are named; nothing written.
TEST_F(Plans, ImpossibleHoursOrDatesAreRefused)
{
    frmGenericGrid *plans = openGrid("formazione_C");
    ASSERT_TRUE(plans->baseGrid()->NewRecord());
    // The value is quoted as the box shows it, with one decimal, so a typed -3 is reported as
    // "-3,0".
    const QString ore = QStringLiteral("Il campo [Durata in ore] deve essere maggiore di 0 e non oltre 999,9: «%1» non lo è.");
    // Each case holds a date, the hours and the message expected. The first three have a good date
    // and bad hours; the last has good hours and a day that February lacks.
    const QList<std::array<QString, 3>> cases{
        {QStringLiteral("15/01/2024"), QStringLiteral("-3"), ore.arg(QStringLiteral("-3,0"))},
        {QStringLiteral("15/01/2024"), QStringLiteral("0"), ore.arg(QStringLiteral("0,0"))},
        {QStringLiteral("15/01/2024"), QStringLiteral("1000000"), ore.arg(QStringLiteral("1000000,0"))},
        {QStringLiteral("31/02/2024"), QStringLiteral("2"), QStringLiteral("La data «31/02/2024» del campo data non è valida.")},
    };
    for (const auto &[data, durata, message] : cases) {
        SCOPED_TRACE(durata.toStdString());
        type(form(), data, durata, QStringLiteral("Corso"));
        EXPECT_FALSE(save());
        EXPECT_TRUE(shown().contains(message)) << shown().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("0"));
        // A new desk for each case, so a message from one round cannot satisfy the next. No answer
        // is scripted, because everybody is still ticked and the question about attendees does not
        // arise.
        desk = ScriptedInteraction::install();
    }
    // The upper limit itself is accepted: 999,9 is stored as 999.9. The form that refused the four
    // cases is used again without being reopened.
    type(form(), QStringLiteral("15/01/2024"), QStringLiteral("999,9"), QStringLiteral("Corso"));
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(QStringLiteral("SELECT Durata FROM formazione")), QStringList{"999.9"});
}

// A failing attendance write rolls the plan back with it; the form keeps what was typed.
TEST_F(Plans, AFailingAttendanceWriteLeavesNothing)
{
    frmGenericGrid *plans = openGrid("formazione_C");
    ASSERT_TRUE(plans->baseGrid()->NewRecord());
    type(form(), QStringLiteral("15/01/2024"), QStringLiteral("2"), QStringLiteral("Corso"));
    // RAISE(ABORT) undoes the failing statement but leaves SQLite's transaction open. A plan row
    // already written would therefore stay unless the save itself rolled back.
    execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON formazioneincaricati BEGIN SELECT RAISE(ABORT, 'presenza rifiutata'); END"));
    EXPECT_FALSE(save());
    EXPECT_FALSE(shown().filter(QStringLiteral("presenza rifiutata")).isEmpty()) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("0"));
    EXPECT_EQ(form()->findChild<QXTextBox *>(QStringLiteral("descrizione"))->text(), QStringLiteral("Corso"));
    execute(QStringLiteral("DROP TRIGGER rifiuta"));
    // Nothing is typed or ticked again, so this save succeeds only if the refused one left the
    // fields and all three ticks in place.
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("1"));
    EXPECT_EQ(attendance().size(), 3);
}

// Another workstation deletes the plan open here, then a staff member ticked on a new plan
// open here: neither save leaves attendance rows for what is gone, and each says why.
TEST_F(Plans, APlanOrAStaffMemberDeletedElsewhereWhileTheFormIsOpenGetsNoAttendance)
{
    const qint64 corso = plan(QStringLiteral("20240115"), 2, QStringLiteral("Corso"));
    execute(QStringLiteral("INSERT INTO formazioneincaricati (idformazione, idincaricato) VALUES (?, ?)"), {corso, rossi});
    // Process 0 is the operator with the form open and process 1 the other workstation. Named
    // points keep them in step: aperto, piano eliminato, nuovo, incaricato eliminato. Each side
    // announces a point only after finishing its step, and a wait that fails returns a sentence,
    // which then shows up in the outcomes.
    const QStringList outcomes = inProcesses(2, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                             [&](int process) -> QString {
        if (process == 1) {
            if (!waitInProcesses(QStringLiteral("aperto")))
                return QStringLiteral("the plan was never opened");
            Formazione_C plans;
            plans.InitMember();
            // Only the key is set, and the delete runs on the class itself without a grid or a
            // form.
            plans.fieldsClass()->item(QStringLiteral("idFormazione")).setValue(corso);
            desk->answer(Interaction::Yes);
            plans.DeleteCommand();
            reachedInProcesses(QStringLiteral("piano eliminato"));
            if (!waitInProcesses(QStringLiteral("nuovo")))
                return QStringLiteral("the new plan was never opened");
            Incaricato_C staff;
            staff.InitMember();
            staff.fieldsClass()->item(QStringLiteral("idincaricato")).setValue(verdi);
            desk->answer(Interaction::Yes);
            staff.DeleteCommand();
            reachedInProcesses(QStringLiteral("incaricato eliminato"));
            return QStringLiteral("deleted");
        }
        QStringList told;
        frmGenericGrid *list = openGrid("formazione_C");
        grid(list)->setBookmark(grid(list)->RowBookmark(0).toInt());
        if (!list->baseGrid()->ModifyRecord() || !form())
            return QStringLiteral("not opened");
        tick(form(), QStringLiteral("Verdi Carla"), true);   // only a tick changes
        reachedInProcesses(QStringLiteral("aperto"));
        if (!waitInProcesses(QStringLiteral("piano eliminato")))
            return QStringLiteral("the plan was never deleted");
        told << (save() ? QStringLiteral("saved") : shown().join(QStringLiteral(" | ")));
        discard();
        // Messages accumulate, so their number is noted here and the second result takes just
        // those that came later.
        const int seen = shown().size();

        list = openGrid("formazione_C");
        if (!list->baseGrid()->NewRecord() || !form())
            return QStringLiteral("no new plan");
        // The form was filled while Verdi still existed, and everybody is ticked on a new plan.
        // The save therefore includes her after the other process has deleted her.
        type(form(), QStringLiteral("20/02/2024"), QStringLiteral("3"), QStringLiteral("Manuale"));
        reachedInProcesses(QStringLiteral("nuovo"));
        if (!waitInProcesses(QStringLiteral("incaricato eliminato")))
            return QStringLiteral("the staff member was never deleted");
        told << (save() ? QStringLiteral("saved") : shown().mid(seen).join(QStringLiteral(" | ")));
        return told.join(QLatin1Char('\n'));
    });

    ASSERT_EQ(outcomes.size(), 2);
    // The outcome of process 0 is one line per save, in order: first the plan that is gone, then
    // the person who is gone.
    EXPECT_EQ(outcomes.at(0).split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Piani di formazione - Modifica: la riga non esiste più: è stata eliminata da un'altra postazione."),
                           QStringLiteral("L'incaricato Verdi Carla non esiste più: è stato eliminato da un'altra postazione.")}));
    EXPECT_EQ(outcomes.at(1), QStringLiteral("deleted"));
    // Corso was deleted by the other process and Manuale was refused as a whole, not stored with
    // the remaining two people.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazioneincaricati")), QStringLiteral("0"));
}

TEST_F(Plans, ThePlansPrintFromTheCurrentRowOn)
{
    // The month is padded to two digits: for i = 3 the date is "2024" + "03" + "10", or 20240310,
    // printed as 10/03/2024.
    for (int i = 1; i <= 5; ++i)
        plan(QStringLiteral("2024%1").arg(i, 2, 10, QLatin1Char('0')) + QStringLiteral("10"), i, QStringLiteral("Piano %1").arg(i));
    frmGenericGrid *plans = openGrid("formazione_C");
    // Row positions count from 0, so bookmark 2 is Piano 3. Printing from there must give plans 3
    // to 5 and leave out 1 and 2.
    const int third = grid(plans)->RowBookmark(2).toInt();
    grid(plans)->setBookmark(third);
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    ASSERT_EQ(printed, 1) << shown().join(QLatin1Char('\n')).toStdString();
    for (const char *expected : {"Rossi Mario", "RSSMRA70A01H501S", "10/03/2024", "Piano 3", "10/04/2024", "Piano 5"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << " in " << text.toStdString();
    for (const char *absent : {"Piano 1", "Piano 2", "10/01/2024"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent;
    EXPECT_EQ(grid(plans)->bookmark().toInt(), third) << "the grid stays on its row";
}

TEST_F(Plans, ThePrintFilterTakesOnlyWholeNumbers)
{
    const qint64 a = plan(QStringLiteral("20080430"), 1, QStringLiteral("Primo"));
    // This id is not kept, because no filter asks for it. It lies between the other two, so a
    // filter read as a range from first to last would wrongly print Secondo.
    plan(QStringLiteral("20080501"), 1, QStringLiteral("Secondo"));
    const qint64 c = plan(QStringLiteral("20080502"), 1, QStringLiteral("Terzo"));
    const struct
    {
        QString filtro;
        bool opens;
        QStringList plans;
    } cases[] = {
        {QStringLiteral("%1,%2").arg(a).arg(c), true, {"Primo", "Terzo"}},
        {QString(), true, {}},
        {QStringLiteral("1) or (1=1"), false, {}},
    };
    for (const auto &k : cases) {
        // Errors are collected in one shared reporter. Clearing it makes the count below belong to
        // this case alone.
        ErrorReporter::instance().Clear();
        Formazione_prn print;
        print.Init();
        // The filter has to be in the parameters before OpenReport, which decides from it whether
        // the report opens.
        print.parameters()->Add(QStringLiteral("filtro")).setValue(k.filtro);
        EXPECT_EQ(print.OpenReport(), k.opens) << k.filtro.toStdString();
        if (!k.opens) {
            EXPECT_GT(ErrorReporter::instance().errorCount(), 0);
            continue;
        }
        const QString file = folder.file(QStringLiteral("filtro.pdf"));
        print.VSR->ExportPdf(file);
        const QString printedText = PdfText::pages(file).join(QLatin1Char(' '));
        // Each name is checked both ways: it must be printed if the case lists it and absent if
        // not.
        for (const char *name : {"Primo", "Secondo", "Terzo"})
            EXPECT_EQ(printedText.contains(QString::fromLatin1(name)), k.plans.contains(QString::fromLatin1(name)))
                << k.filtro.toStdString() << " " << name;
        if (k.plans.contains(QStringLiteral("Primo"))) {
            EXPECT_TRUE(printedText.contains(QStringLiteral("30/04/2008")));
        }
    }
    EXPECT_TRUE(desk->shown().isEmpty()) << "the print form shows nothing itself";
}

} // namespace
