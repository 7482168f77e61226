/*
 * Drives the grid of small services through the navigator's buttons, mouse clicks and keys, and
 * checks what lands in the Prestazioni table. Two columns carry the state of a service: Frazione,
 * which is 0 or minus the id that marks its group, and ModificatoUtente, which is 1 once the
 * operator has linked or unlinked it. Opening or refreshing the form first groups the services
 * that still have ModificatoUtente 0 and then reads the list, so a test prepares its services
 * before opening, or refreshes afterwards. The tests with two workstations run in separate
 * processes on the same database files and meet at named points.
 */
#include "tests/main/services/ServicesFixture.h"

#include "main/services/PreElaborazionePrestazioni.h"
#include "tests/support/InProcesses.h"

#include <QBrush>
#include <QFile>
#include <QThread>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {

// Marks are compared as the text "Frazione/ModificatoUtente". With 7 as the marking service, "0/0"
// is on its own, "-7/0" is in an automatic group, "-7/1" is linked by hand and "0/1" is unlinked
// by hand.
class SplitGrid : public Services
{
protected:
    // A small service of a client of its own.
    int single(const char *description = "Paghe", double amount = 100)
    {
        // A new person on each call keeps these services out of the automatic groups, which need
        // one person and one description: two calls with "Paghe" both stay at 0/0.
        return service(work.addPerson(), {{"Descrizione", description}, {"ImportoEuro", amount}});
    }
    // Writes straight to the table, behind the form's back: an open grid shows the new marks after
    // its next Refresh.
    void setMarks(int id, int frazione, int modificato)
    {
        work.update(QStringLiteral("Prestazioni"), QStringLiteral("IDPrestazione"), id, {{"Frazione", frazione}, {"ModificatoUtente", modificato}});
    }
    FrazionateGrid_F *openGrid() { return open<FrazionateGrid_F>("frazionate_c"); }
    // Toggles, so a second call for the same id takes the tick away. The row is looked up by id on
    // each call because a requery can move it.
    void tick(FrazionateGrid_F *form, int id) { form->ToggleCheckValue(rowOf(form, "IDPrestazione", QString::number(id))); }
    void press(const char *key) { nav.navigator.PressButton(Navigator::GridToolbar, QString::fromLatin1(key)); }
    static QString mark(int id)
    {
        return scalar(QStringLiteral("SELECT Frazione || '/' || ModificatoUtente FROM Prestazioni WHERE IDPrestazione = ?"), {id});
    }
};

TEST_F(SplitGrid, ListsTheSmallServicesGroupsFirstWithTheirStatePictures)
{
    const int anna = work.addPerson({{"Denominazione", "Anna"}});
    // 14999.99 lies just inside the listed range, which is above 0 and below 15000. "Grande" at
    // 15000 and "Zero" at 0 lie on its two ends and must not appear.
    const int groupOld = service(anna, {{"ImportoEuro", 14999.99}, {"DataRegistrazione", "20240301"}});
    service(anna, {{"ImportoEuro", 20.0}, {"DataRegistrazione", "20240302"}});
    const int bruno = work.addPerson({{"Denominazione", "Bruno"}});
    // The next service is inserted right after this one, so the expectations call it groupNew + 1;
    // a service added between the two would break that. The same holds for groupOld.
    const int groupNew = service(bruno, {{"Descrizione", "Visura"}, {"ImportoEuro", 10.0}});
    service(bruno, {{"Descrizione", "Visura"}, {"ImportoEuro", 10.0}});
    const int unlinked = single("Bilancio");
    setMarks(unlinked, 0, 1);
    // A service with two persons is listed once, under the name "Multipla" and with client 0, and
    // it joins no automatic group.
    const int two = work.addService({WorkingServices::Person(anna), WorkingServices::Person(bruno)}, {{"ImportoEuro", 50.0}});
    single("Grande", 15000);
    single("Zero", 0);

    FrazionateGrid_F *form = openGrid();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("LblHeaders"))->text(), QStringLiteral("Gestione Frazionate/Collegate"));
    for (const char *name : {"BtnNuovo", "BtnModifica", "BtnElimina"})
        EXPECT_TRUE(button(form, name)->isVisibleTo(form)) << name;
    // The group of the highest first id first, then the other group, then the single ones.
    EXPECT_EQ(column(form, "IDPrestazione"),
              (QStringList{QString::number(groupNew), QString::number(groupNew + 1), QString::number(groupOld),
                           QString::number(groupOld + 1), QString::number(two), QString::number(unlinked)}));
    // Rows sort by Frazione ascending, and the mark is a negative id, so the group with the higher
    // id comes first. Among the rows with mark 0 the client decides: "Multipla" counts as client 0
    // and precedes Rossi Mario.
    EXPECT_EQ(column(form, "Denominazione"), (QStringList{"Bruno", "Bruno", "Anna", "Anna", "Multipla", "Rossi Mario"}));
    // Stato is 1 for a service unlinked by hand, otherwise ModificatoUtente times the sign of
    // Frazione. So 0/1 gives 1, -5/0 gives 0 and -5/1 gives -1.
    EXPECT_EQ(column(form, "Stato"), (QStringList{"0", "0", "0", "0", "0", "1"}));

    // The mark keeps the value the automatic grouping gave it and only ModificatoUtente becomes 1,
    // so Stato goes from 0 to -1 while the rows keep their places.
    setMarks(groupNew, -groupNew, 1);
    setMarks(groupNew + 1, -groupNew, 1);
    form->Refresh();
    const DataField &stato = form->baseGrid()->gridClass()->fieldsClass()->item(QStringLiteral("Stato"));
    // The three values of Stato in use: -1, 1 and 0. An automatic group and a service on its own
    // share the blank picture, since both have Stato 0.
    const struct { int id; const char *picture; const char *text; } pictures[] = {
        {groupNew, "collega.bmp", "Collegate"}, {unlinked, "scollega.bmp", "Scollegate"}, {groupOld, "vuota16.bmp", ""}, {two, "vuota16.bmp", ""}};
    for (const auto &p : pictures) {
        // Column 1 is Stato, next to the tick column. Its raw cell value is the key both for the
        // picture and for the entry in the field's value list.
        const KvValue value = grid(form)->column(1).cellValue(rowOf(form, "IDPrestazione", QString::number(p.id)));
        const QString file = stato.DisplayPicture(value);
        EXPECT_EQ(QFileInfo(file).fileName(), QString::fromLatin1(p.picture)) << p.id;
        EXPECT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
        EXPECT_EQ(stato.valueList().find(value)->text(), QString::fromLatin1(p.text));
    }

    // Consecutive groups alternate green and blue; single services keep the grid's colours.
    const QList<int> rows = bookmarks(form);
    QStringList colours;
    for (int row = 0; row < rows.size(); ++row) {
        // An invalid brush means that the model sets no colour for the row; it is noted as "-" so
        // that the list keeps one entry for each row.
        const QVariant brush = grid(form)->model()->index(row, 2).data(Qt::BackgroundRole);
        colours << (brush.isValid() ? brush.value<QBrush>().color().name() : QStringLiteral("-"));
    }
    EXPECT_EQ(colours, (QStringList{"#daffd9", "#daffd9", "#d9ddff", "#d9ddff", "-", "-"}));
}

TEST_F(SplitGrid, CollegaLinksTheTickedServicesUnderTheFirstTickedOne)
{
    // The names give the order of the ids, not their values: seven is created before ten and so
    // has the lower id. A mark of -ten therefore shows that the first tick decides and not the
    // lowest id.
    const int seven = single("Uno");
    const int ten = single("Due");
    const int other = single("Tre");
    FrazionateGrid_F *form = openGrid();
    ASSERT_NE(form, nullptr);
    nav.navigator.Activate();
    // Takes the five keys from "collega" on, so their order counts as well, while buttons before
    // and after them are left out of the comparison.
    EXPECT_EQ(nav.navigator.shownButtons().mid(nav.navigator.shownButtons().indexOf(QStringLiteral("collega")), 5),
              (QStringList{"collega", "scollega", "Ripristina", "seleziona_on", "seleziona_off"}));

    // Nothing ticked: nothing happens; one tick: the information box, nothing written.
    press("collega");
    EXPECT_TRUE(desk->shown().isEmpty());
    tick(form, ten);
    // The answer is queued before the press because the box opens and closes inside it.
    desk->answer(Interaction::Ok);
    press("collega");
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().first().text,
              QStringLiteral("Attenzione e' necessario selezionare la prestazione con la quale si desidera effettuare il collegamento !"));
    EXPECT_EQ(desk->shown().first().flags, static_cast<int>(Interaction::Information));
    // The refusal leaves the tick on ten in place. Ticking seven next therefore gives the order
    // ten, seven.
    EXPECT_EQ(mark(ten), QStringLiteral("0/0"));

    // Ticked 10 then 7: the group takes minus 10; the ticks are gone after it.
    tick(form, seven);
    press("collega");
    EXPECT_EQ(mark(ten), QString::number(-ten) + QStringLiteral("/1"));
    EXPECT_EQ(mark(seven), QString::number(-ten) + QStringLiteral("/1"));
    EXPECT_EQ(nav.navigator.statusText(), QStringLiteral("Collegate 2 prestazioni nel gruppo %1.").arg(ten));
    EXPECT_TRUE(form->Selezione().isEmpty());
    EXPECT_EQ(desk->mousePointer(), Interaction::DefaultPointer);

    // A ticked member brings its whole group, also a member the grid does not show.
    const int hidden = single("Grande", 20000);
    setMarks(hidden, -ten, 1);
    form->Refresh();
    // other is ticked first and so gives the mark. The tick on seven stands for its whole group:
    // ten and hidden move from -ten to -other without a tick of their own.
    tick(form, other);
    tick(form, seven);
    press("collega");
    for (int id : {seven, ten, other, hidden})
        EXPECT_EQ(mark(id), QString::number(-other) + QStringLiteral("/1")) << id;
    EXPECT_EQ(shownErrors(), QStringList());
}

// A group is linked to another service while another workstation takes one of its members
// out: the link takes the group as it is once the other workstation is done. The grid shows
// more rows than a first read brings, and is opened before the other workstation writes: a
// grid open on one workstation keeps no read of the files that would stop another's commit.
TEST_F(SplitGrid, CollegaTakesTheGroupAsStoredUnderTheLock)
{
    const int seven = single("Uno");
    const int ten = single("Due");
    const int other = single("Tre");
    const int copied = single("Zeta");
    setMarks(seven, -ten, 1);
    setMarks(ten, -ten, 1);
    // Pattern for the copies: each of the eleven inserts copies all "Zeta" rows present, so 1
    // becomes 2, 4, 8 and in the end 2048. With ModificatoUtente at 1 the automatic grouping
    // leaves the copies as single services, although they share client and description.
    setMarks(copied, 0, 1);
    // 2048 single services fixed by hand, listed after the three.
    for (int copies = 0; copies < 11; ++copies)
        execute(QStringLiteral("INSERT INTO Prestazioni (DataRegistrazione, NumeroRegistrazione, Descrizione, DataFinePrestazione, "
                               "ImportoIndeterminato, IDValute, ImportoEuro, Frazione, ModificatoUtente) SELECT DataRegistrazione, "
                               "NumeroRegistrazione + (SELECT max(NumeroRegistrazione) FROM Prestazioni), Descrizione, "
                               "DataFinePrestazione, ImportoIndeterminato, IDValute, ImportoEuro, 0, 1 FROM Prestazioni "
                               "WHERE Descrizione = 'Zeta'"));
    // The copies need a person as well. The list selects on IDSoggetto of the detail row, and a
    // service without such a row would have NULL there and not be listed.
    execute(QStringLiteral("INSERT INTO DettaglioPrestazioni (IDPrestazione, IDCliente, IDSoggetto, IDTitoloRappresentanza) "
                           "SELECT P.IDPrestazione, D.IDCliente, D.IDSoggetto, D.IDTitoloRappresentanza FROM Prestazioni AS P, "
                           "DettaglioPrestazioni AS D WHERE P.Descrizione = 'Zeta' AND P.IDPrestazione <> ? AND D.IDPrestazione = ?"),
            {copied, copied});
    // Process 0 is the workstation with the grid, process 1 the other one. Each returns a text,
    // empty for a clean run of the grid, and the texts are compared in process order afterwards.
    // The order of events is fixed by the named points: the grid is open and ticked, the lock is
    // held, then the link is pressed.
    const QStringList outcomes = inProcesses(2, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                             [&](int process) -> QString {
        if (process == 1) {
            if (!waitInProcesses(QStringLiteral("opened")))
                return QStringLiteral("the grid was never opened");
            return holdLockInProcesses(1, [&] { setMarks(ten, 0, 1); });
        }
        FrazionateGrid_F *form = openGrid();
        // Ticked among the rows shown, as the operator does, without reading the rest.
        auto shown = [&](int id) {
            // Goes from row to bookmark to cell, since cellValue takes a bookmark and not a row
            // number. The result is 0 when the id is not among the rows the model holds so far.
            const int column = form->baseGrid()->ColumnIndex(QStringLiteral("IDPrestazione"));
            for (int row = 0; row < grid(form)->model()->rowCount(); ++row)
                if (grid(form)->column(column).cellValue(grid(form)->RowBookmark(row).toInt()).toInt() == id)
                    return grid(form)->RowBookmark(row).toInt();
            return 0;
        };
        form->ToggleCheckValue(shown(other));
        form->ToggleCheckValue(shown(seven));
        // Reported after the ticks, so they were made while ten was still in the group of seven.
        // The other workstation changes ten only after this point.
        reachedInProcesses(QStringLiteral("opened"));
        if (!waitInProcesses(QStringLiteral("held")))
            return QStringLiteral("the lock was never taken");
        // Has to come before the press, which is the call that meets the lock.
        markWaitingInProcesses(*desk, process);
        press("collega");
        return shownErrors().join(QStringLiteral(" | "));
    });

    EXPECT_EQ(outcomes, (QStringList{QString(), QStringLiteral("held")}));
    // When the grid was read, ten belonged to the group of seven. A link working from those rows
    // would have written -other/1 on ten too; it keeps 0/1 because the members are read again once
    // the lock is obtained.
    EXPECT_EQ(mark(seven), QString::number(-other) + QStringLiteral("/1"));
    EXPECT_EQ(mark(other), QString::number(-other) + QStringLiteral("/1"));
    EXPECT_EQ(mark(ten), QStringLiteral("0/1")) << "taken out meanwhile";
}

// The grouping before a query runs only after a change of the services: with nothing changed
// the grid requeries while another workstation holds the write lock, without waiting for it;
// a service that other workstation adds meanwhile is grouped at the next query.
TEST_F(SplitGrid, TheQueryGroupsAgainOnlyAfterAChangeOfTheServicesAndWaitsForNoLockOtherwise)
{
    const int anna = work.addPerson({{"Denominazione", "Anna"}});
    // The added service will have the same client and description but a later date, 2 March
    // against 1 March, so this one marks the group of the two.
    const int first = service(anna, {{"Descrizione", "Paghe"}, {"ImportoEuro", 100.0}, {"DataRegistrazione", "20240301"}});
    const int alone = single("Visura");
    const QStringList outcomes = inProcesses(2, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                             [&](int process) -> QString {
        if (process == 1) {
            if (!waitInProcesses(QStringLiteral("opened")))
                return QStringLiteral("the grid was never opened");
            // The transaction stays open from here until after the grid has reported its requery,
            // so the first Refresh runs entirely while the write lock is held.
            TransactionManager &transactions = databases().mainTransactions();
            transactions.BeginTrans();
            reachedInProcesses(QStringLiteral("held"));
            // Should the requery wait for the lock, it could not report while this process still
            // holds it, and the wait here would end without success.
            const bool refreshed = waitInProcesses(QStringLiteral("refreshed"));
            service(anna, {{"Descrizione", "Paghe"}, {"ImportoEuro", 200.0}, {"DataRegistrazione", "20240302"}});
            transactions.CommitTrans();
            // Reported after the commit, so the second Refresh finds the new service in the files.
            reachedInProcesses(QStringLiteral("changed"));
            return refreshed ? QStringLiteral("held") : QStringLiteral("the grid never requeried");
        }
        FrazionateGrid_F *form = openGrid();
        reachedInProcesses(QStringLiteral("opened"));
        if (!waitInProcesses(QStringLiteral("held")))
            return QStringLiteral("the lock was never taken");
        markWaitingInProcesses(*desk, process);
        form->Refresh();
        // The file "waiting0" is the trace left when process 0 had to wait for a lock. It is
        // looked up right after the first Refresh, before the second one can have any part in it.
        const bool waited = QFile::exists(QDir(inProcessesFolder()).filePath(QStringLiteral("waiting0")));
        // Kept as text now, because the second Refresh replaces the rows.
        const QString rows = column(form, "IDPrestazione").join(QLatin1Char(','));
        reachedInProcesses(QStringLiteral("refreshed"));
        if (!waitInProcesses(QStringLiteral("changed")))
            return QStringLiteral("the other workstation never wrote");
        form->Refresh();
        return (waited ? QStringLiteral("waited ") : QString()) + rows + QLatin1Char('|') + column(form, "IDPrestazione").join(QLatin1Char(','))
               + shownErrors().join(QStringLiteral(" | "));
    });
    const int added = scalar(QStringLiteral("SELECT max(IDPrestazione) FROM Prestazioni")).toInt();
    // With ids 1 for first, 2 for alone and 3 for added, the text is "1,2|1,3,2": two single
    // services at first, then the new group on top. A lock wait would put "waited " in front, an
    // error would add its text at the end.
    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("%1,%2|%3,%4,%2").arg(first).arg(alone).arg(first).arg(added), QStringLiteral("held")}));
    EXPECT_EQ(mark(first), QString::number(-first) + QStringLiteral("/0"));
    EXPECT_EQ(mark(added), QString::number(-first) + QStringLiteral("/0"));
    EXPECT_EQ(mark(alone), QStringLiteral("0/0"));
}

TEST_F(SplitGrid, ScollegaAndRipristinaWithTheRemarkOfAGroupLeftBehind)
{
    const int anna = work.addPerson();
    // Created in date order, so ids[0] is both the earliest service, which marks an automatic
    // group, and the lowest id.
    QList<int> ids;
    for (const char *date : {"20240301", "20240302", "20240303"})
        ids << service(anna, {{"ImportoEuro", 30.0}, {"DataRegistrazione", date}});
    FrazionateGrid_F *form = openGrid();
    ASSERT_NE(form, nullptr);
    for (int id : ids)
        EXPECT_EQ(mark(id), QString::number(-ids[0]) + QStringLiteral("/0"));

    // Linked by hand, all three ticked with "Sel. tutti", then the marking service unlinked:
    // the rest take minus their lowest id. The status bar counts what the group holds.
    press("seleziona_on");
    press("collega");
    EXPECT_EQ(nav.navigator.statusText(), QStringLiteral("Collegate 3 prestazioni nel gruppo %1.").arg(ids[0]));
    // The link has cleared the ticks, so this one selects ids[0] alone.
    tick(form, ids[0]);
    press("scollega");
    EXPECT_EQ(nav.navigator.statusText(), QStringLiteral("Scollegata 1 prestazione: resta singola anche nei raggruppamenti automatici."));
    // With ids 1, 2 and 3, all at -1/1 before, service 1 becomes 0/1 and the other two change to
    // -2/1. They cannot keep -1, because service 1 may later mark a group of its own.
    EXPECT_EQ(mark(ids[0]), QStringLiteral("0/1"));
    EXPECT_EQ(mark(ids[1]), QString::number(-ids[1]) + QStringLiteral("/1"));
    EXPECT_EQ(mark(ids[2]), QString::number(-ids[1]) + QStringLiteral("/1"));

    // Unlinked, it stays single through every automatic grouping.
    form->Refresh();
    EXPECT_EQ(mark(ids[0]), QStringLiteral("0/1"));

    // Given back to the automatic grouping with a new partner: a group of its own, not
    // the old hand-linked one.
    const int partner = service(anna, {{"ImportoEuro", 30.0}, {"DataRegistrazione", "20240304"}});
    // Ripristina sets ModificatoUtente back to 0 and groups again at once. The partner has the
    // same client and description, so the two form a group, marked by ids[0] for its earlier date.
    tick(form, ids[0]);
    press("Ripristina");
    EXPECT_EQ(nav.navigator.statusText(), QStringLiteral("1 prestazione torna al raggruppamento automatico."));
    // With partner as id 4, services 1 and 4 now hold -1/0 while 2 and 3 stay at -2/1. Had the
    // linked pair kept -1, all four would share one mark.
    EXPECT_EQ(mark(ids[0]), QString::number(-ids[0]) + QStringLiteral("/0"));
    EXPECT_EQ(mark(partner), QString::number(-ids[0]) + QStringLiteral("/0"));
    EXPECT_EQ(mark(ids[2]), QString::number(-ids[1]) + QStringLiteral("/1"));
    EXPECT_TRUE(form->Selezione().isEmpty());

    // Nothing ticked: the three write nothing.
    const QStringList before = marks();
    // "sconosciuto" is not one of the grid's keys and must pass without effect, like the other
    // three with nothing ticked.
    for (const char *key : {"collega", "scollega", "Ripristina", "sconosciuto"})
        press(key);
    EXPECT_EQ(marks(), before);
    EXPECT_TRUE(desk->shown().isEmpty());
}

TEST_F(SplitGrid, TicksFollowTheirServicesAcrossTheRequeryOfSelectAll)
{
    const int a = single("Uno");
    // Different clients and descriptions, so nothing is grouped when the grid opens. The service
    // added later takes the client and the description of this one.
    const int b = single("Due");
    FrazionateGrid_F *form = openGrid();
    ASSERT_NE(form, nullptr);
    // Another workstation adds a service that groups with b: at the requery both move to
    // the top and every row changes place.
    const int late = service(scalar(QStringLiteral("SELECT IDCliente FROM DettaglioPrestazioni WHERE IDPrestazione = ?"), {b}).toInt(),
                             {{"Descrizione", "Due"}, {"ImportoEuro", 100.0}});
    press("seleziona_on");
    // Ticks are kept by service id. Kept by row, the ticks on the first two rows would have ended
    // up on b and late. The service that only appears with this requery stays without a tick.
    EXPECT_EQ(form->Selezione(), (QList<qint64>{a, b}));
    EXPECT_EQ(column(form, "IDPrestazione"), (QStringList{QString::number(b), QString::number(late), QString::number(a)}));
    QStringList ticked;
    for (int bookmark : bookmarks(form))
        ticked << (form->Selezionata(bookmark) ? QStringLiteral("x") : QStringLiteral("-"));
    EXPECT_EQ(ticked, (QStringList{"x", "-", "x"}));

    press("seleziona_off");
    EXPECT_TRUE(form->Selezione().isEmpty());
}

TEST_F(SplitGrid, DeleteRemovesTheServiceWithItsPersonsAndTitlesAtOnce)
{
    const int kept = single("Uno");
    const int gone = work.addService({WorkingServices::Person(work.addPerson(), work.addPerson(), QStringLiteral("1"))},
                                     {{"ImportoEuro", 10.0}});
    FrazionateGrid_F *form = openGrid();
    ASSERT_NE(form, nullptr);
    // Just the text of the query; it is run once, after the delete has succeeded.
    const QString titles = QStringLiteral("SELECT count(*) FROM TitoloRappresentanza");
    // The delete button works on the current row and needs no tick.
    grid(form)->setBookmark(rowOf(form, "IDPrestazione", QString::number(gone)));
    desk->answer(Interaction::No);
    UserInput::click(button(form, "BtnElimina"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni")), QStringLiteral("2"));

    // The title cannot go: nothing of the service goes.
    execute(QStringLiteral("CREATE TRIGGER Trattieni BEFORE DELETE ON TitoloRappresentanza BEGIN SELECT RAISE(ABORT, 'trattenuto'); END"));
    // Yes is answered this time, so the delete starts and fails at the title.
    desk->answer(Interaction::Yes);
    UserInput::click(button(form, "BtnElimina"));
    // RAISE(ABORT) undoes only the statement that failed. Rows already removed from the other
    // tables come back only if all the deletes share one transaction that is rolled back, which is
    // what these two counts check.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni WHERE IDPrestazione = ?"), {gone}), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM DettaglioPrestazioni WHERE IDPrestazione = ?"), {gone}), QStringLiteral("1"));
    EXPECT_TRUE(shownErrors().join(QLatin1Char(' ')).contains(QStringLiteral("trattenuto"))) << shownErrors().join(QLatin1Char('\n')).toStdString();

    execute(QStringLiteral("DROP TRIGGER Trattieni"));
    // Placed again so that the second attempt does not depend on where the failed one left the
    // current row.
    grid(form)->setBookmark(rowOf(form, "IDPrestazione", QString::number(gone)));
    desk->answer(Interaction::Yes);
    UserInput::click(button(form, "BtnElimina"));
    EXPECT_EQ(lines(QStringLiteral("SELECT IDPrestazione FROM Prestazioni")), QStringList{QString::number(kept)});
    EXPECT_EQ(lines(QStringLiteral("SELECT IDPrestazione FROM DettaglioPrestazioni")), QStringList{QString::number(kept)});
    EXPECT_EQ(scalar(titles), QStringLiteral("1"));
    EXPECT_EQ(column(form, "IDPrestazione"), QStringList{QString::number(kept)});
}

TEST_F(SplitGrid, TheRowsOpenTheServiceFormOnTheWorkingServiceAndDebugListsTheColumns)
{
    const int id = single("Uno");
    FrazionateGrid_F *form = openGrid();
    ASSERT_NE(form, nullptr);
    grid(form)->setBookmark(rowOf(form, "IDPrestazione", QString::number(id)));
    UserInput::click(button(form, "BtnModifica"));
    EXPECT_TRUE(nav.host.calls.contains(QStringLiteral("Form:Prestazione_F")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->baseForm()->mode(), FormBase::Existing);
    EXPECT_EQ(entry->baseForm()->fields()->item(QStringLiteral("IDPrestazione")).value().toInt(), id);
    // The parameter tells the service form which kind of service it opens; false stands for the
    // working one.
    EXPECT_FALSE(entry->baseForm()->parameters()->item(QStringLiteral("ModificaEliminaRegarch")).value().toBool());
    UserInput::click(button(form, "BtnNuovo"));
    EXPECT_EQ(entry->baseForm()->mode(), FormBase::New);

    // (The stand-in form's own reading fails on the service's fields: not this grid's.)
    nav.navigator.closeForm(entry);
    // Counted after the service form is closed, because that form may have shown boxes of its own.
    // From here on only the grid can add one.
    const qsizetype before = desk->shown().size();
    desk->answer(Interaction::Ok);
    int key = 68;
    emit grid(form)->KeyDown(key, 2);
    ASSERT_EQ(desk->shown().size(), before + 1);
    EXPECT_EQ(desk->shown().last().title, QStringLiteral("Debug"));
    // The lines follow the grid's column order, which other tests rely on by number: 0 is Sel, 1
    // is Stato, 2 is IDPrestazione and 3 is Importo.
    EXPECT_EQ(desk->shown().last().text,
              QStringLiteral("[Nome colonna]: [dimensione]\r\nSel: 500\r\nStato: 700\r\nIDPrestazione: -1\r\nImporto: 1080\r\n"
                             "Soggetto: 3000\r\nData Registrazione: 1455\r\nDescrizione: 4725\r\nFrazione: -1\r\n"));
    // Set again so that both emits start from the same key, whatever the first handler did to the
    // variable. Without the shift value 2 no box may appear.
    key = 68;
    emit grid(form)->KeyDown(key, 0);
    EXPECT_EQ(desk->shown().size(), before + 1);
}

TEST_F(SplitGrid, AClickOnTheTickCellOrTheSpaceKeyTogglesOneRowOnce)
{
    const int anna = work.addPerson();
    const int a = service(anna, {{"ImportoEuro", 10.0}, {"DataRegistrazione", "20240301"}});
    const int b = service(anna, {{"ImportoEuro", 10.0}, {"DataRegistrazione", "20240302"}});
    FrazionateGrid_F *form = openGrid();
    ASSERT_NE(form, nullptr);
    DataGrid *rows = grid(form);
    // visualRect is in viewport coordinates, which is why the clicks go to the viewport and not to
    // the grid itself.
    const auto cell = [&](int row, int column) { return rows->visualRect(rows->model()->index(row, column)).center(); };
    // A member of a group: only that row.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell(0, 0));
    // Exactly one tick: a click handled twice would toggle the row on and off again. The other
    // member of the group stays unticked, since the group is brought in by Collega and not by the
    // tick.
    EXPECT_EQ(form->Selezione(), QList<qint64>{a});
    // A click on Importo, outside the tick column, makes the row current at most and changes no
    // tick.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell(1, 3));
    EXPECT_EQ(form->Selezione(), QList<qint64>{a});
    rows->setBookmark(bookmarks(form).at(1));
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(form->Selezione(), (QList<qint64>{a, b}));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell(0, 0));
    // The second click on the first row takes its tick away and leaves the one set with the space
    // key.
    EXPECT_EQ(form->Selezione(), QList<qint64>{b});
    EXPECT_EQ(rows->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// The list read part by part and page by page holds the rows of one statement read whole,
// in its order: groups by mark, then by client (0 for several persons), description and
// date; a service of several persons once; acting persons, a person of no known link, a
// client named like the mark of several persons, descriptions in either case.
TEST_F(SplitGrid, AListOfSeveralPagesHoldsTheRowsAndOrderOfTheWholeStatement)
{
    QList<int> clients;
    // Names repeat after 25, so clients 1 and 26 are both "Cliente 1" and an order by name would
    // differ from the order by client id. Client 7 carries the very word that marks several
    // persons, and client 8 the same word in capitals.
    for (int c = 0; c < 40; ++c)
        clients << work.addPerson({{"Denominazione", c == 7   ? QStringLiteral("Multipla")
                                                     : c == 8 ? QStringLiteral("MULTIPLA")
                                                              : QStringLiteral("Cliente %1").arg(c % 25)}});
    const char *descriptions[] = {"Paghe", "paghe", "Bilancio", "Visura", "bilancio"};
    // Two of the six amounts, 15000 and 0, are outside the listed range, so a third of the
    // services must be missing from the list.
    const double amounts[] = {100, 14999.99, 15000, 0, 5000, 20};
    // Mark for the services linked by hand, taken from every 22nd service and used again eleven
    // services later: those of i = 0 and 11 share one mark, those of 22 and 33 the next.
    int group = 0;
    for (int i = 0; i < 420; ++i) {
        // Every 13th service has someone acting for the client and every 9th a second client. The
        // steps 13, 9, 11, 17 and 50 overlap now and then, which mixes these cases with the marks.
        QList<WorkingServices::Person> persons{WorkingServices::Person(clients[i % 40], i % 13 == 0 ? clients[(i + 3) % 40] : 0)};
        if (i % 9 == 0)
            persons << WorkingServices::Person(clients[(i + 5) % 40]);
        const int id = work.addService(persons, {{"Descrizione", descriptions[i % 5]}, {"ImportoEuro", amounts[i % 6]},
                                                 {"DataRegistrazione", QStringLiteral("202403%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))}});
        if (i % 11 == 0)
            group = i % 22 == 0 ? id : group;
        if (i % 11 == 0)
            setMarks(id, -group, 1);
        else if (i % 17 == 0)
            setMarks(id, 0, 1);
        // NULL is neither equal to 0 nor different from it, so such a service falls out of both
        // halves of the statement below.
        if (i % 50 == 1)
            execute(QStringLiteral("UPDATE DettaglioPrestazioni SET IDSoggetto = NULL WHERE IDPrestazione = %1").arg(id));
    }
    FrazionateGrid_F *form = openGrid();
    ASSERT_NE(form, nullptr);
    // The premise of the test: with a list read whole, the comparison below would say nothing
    // about pages.
    ASSERT_TRUE(grid(form)->rows() && grid(form)->rows()->paged());

    const QString denominazione = QStringLiteral(
        "(select iif(count(*) >1,'Multipla', First(so.denominazione)) From dettaglioprestazioni ddp left join soggetto so on "
        "ddp.idcliente = so.idsoggetto Where ddp.IDPrestazione = P.IDPrestazione group by ddp.idprestazione LIMIT 1)");
    // Both texts go into one arg call, so a percent sign inside an inserted text could not be
    // taken for another place marker.
    const auto selezione = [&](const char *condizione) {
        return QStringLiteral("SELECT DISTINCT iif(P.ModificatoUtente = 1 and P.Frazione =0, 1, P.ModificatoUtente * sgn(P.Frazione)) "
                              "as Stato, iif(%1 ='Multipla',0,DP.IDCliente ) as IDTizio, P.IDPrestazione, P.Descrizione, %1 as "
                              "Denominazione, P.DataRegistrazione, P.ImportoEuro, P.Frazione FROM (Prestazioni AS P LEFT JOIN "
                              "DettaglioPrestazioni AS DP ON DP.IDPrestazione = P.IDPrestazione) Where p.ImportoEuro > 0 And "
                              "p.ImportoEuro < 15000 %2")
            .arg(denominazione, QString::fromLatin1(condizione));
    };
    // UNION drops equal rows, so a service whose persons fall into both halves comes out once.
    // IDPrestazione at the end of the order settles ties; without it equal keys could come in any
    // order and the comparison would be unstable.
    const QStringList whole = lines(QStringLiteral("SELECT IDPrestazione, IDTizio, Denominazione, Stato, Frazione FROM (%1 UNION %2) "
                                                   "ORDER BY Frazione, IDTizio, Descrizione, DataRegistrazione, IDPrestazione")
                                        .arg(selezione("And DP.IDSoggetto = 0"), selezione("And DP.IDSoggetto <> 0")));
    // Of the 420 services the amounts remove 140 and the NULL links six more (i = 1, 101, 151,
    // 251, 301 and 401), which leaves 274.
    ASSERT_GT(whole.size(), 256) << "more than two pages";
    // Read as the grid shows them: counted, then page by page.
    const std::shared_ptr<PagedRows> rows = grid(form)->rows();
    // The loop runs to knownRows, so the count comes first; otherwise it could end at the rows
    // known so far.
    rows->count();
    QStringList shown;
    for (int row = 0; row < rows->knownRows(); ++row) {
        QStringList values;
        for (const char *name : {"IDPrestazione", "IDTizio", "Denominazione", "Stato", "Frazione"})
            values << rows->value(row, rows->columnIndex(QString::fromLatin1(name))).toString();
        shown << values.join(QLatin1Char('|'));
    }
    EXPECT_EQ(shown, whole);
}

// A long split list is read by page, scrolled about and ticked whole ("Sel. tutti", again
// and again) while another workstation writes and commits at once: no read leaves the
// files locked across the event loop, and no tick waits for the other's commits.
TEST_F(SplitGrid, ReadByPageAndTickedWholeItKeepsNoLockFromAnotherWorkstationsCommits)
{
    execute(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione) WITH RECURSIVE n(i) AS "
                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) SELECT 1, 0, 'Cliente ' || i FROM n"));
    const int firstClient = scalar(QStringLiteral("SELECT min(IDSoggetto) FROM Soggetto WHERE Denominazione LIKE 'Cliente %'")).toInt();
    // 3000 services with an amount in range and the mark 0/1: the grouping leaves them alone and
    // the list shows every one.
    execute(QStringLiteral("INSERT INTO Prestazioni (DataRegistrazione, NumeroRegistrazione, Descrizione, ImportoEuro, Frazione, "
                           "ModificatoUtente) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                           "SELECT '202403' || printf('%02d', 1 + i % 28), i, 'Paghe ' || (i % 7), 100, 0, 1 FROM n"));
    // Spreads the services over the 300 clients: id 301 gets firstClient + 1. This counts on the
    // clients' ids being consecutive, as the single insert above makes them.
    execute(QStringLiteral("INSERT INTO DettaglioPrestazioni (IDPrestazione, IDCliente, IDSoggetto) SELECT IDPrestazione, "
                           "? + IDPrestazione % 300, 0 FROM Prestazioni"), {firstClient});
    const QStringList outcomes = inProcesses(2, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                             [&](int process) -> QString {
        const QString written = QDir(inProcessesFolder()).filePath(QStringLiteral("written"));
        if (process == 1)
            return commitWhileOthersRead(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione) VALUES (1, 0, 'Altra')"));
        // Problems are returned as text, because the ASSERT macros need a function returning void
        // and the result has to travel back from another process.
        FrazionateGrid_F *form = openGrid();
        if (!form)
            return QStringLiteral("no list");
        // The form must be visible, since repaint does nothing on a hidden widget and no page
        // would be read by painting.
        form->show();
        QApplication::processEvents();
        if (!grid(form)->rows() || !grid(form)->rows()->paged())
            return QStringLiteral("not read by page");
        reachedInProcesses(QStringLiteral("reading"));
        QScrollBar *bar = grid(form)->verticalScrollBar();
        QElapsedTimer waiting;
        waiting.start();
        int ticked = 0;
        // Goes on until the other workstation has written, for at most 60 seconds, so that a
        // blocked writer ends in a failed comparison and not in an endless test.
        for (int step = 0; !QFile::exists(written) && !waiting.hasExpired(60000); ++step) {
            // Jumps instead of scrolling evenly, so that distant pages are asked for in turn. With
            // a maximum of 2999 the values are 0, 397, 794 and so on up to 2779, then 176. The
            // lower bound of 1 keeps the divisor from being 0.
            bar->setValue((step * 397) % std::max(1, bar->maximum() + 1));
            grid(form)->repaint();
            // Step 0 is included, so the list is ticked whole at least once when the loop runs at
            // all.
            if (step % 5 == 0) {
                press("seleziona_on");
                ticked = static_cast<int>(form->Selezione().size());
                press("seleziona_off");
            }
            // Back to the event loop between the reads: a read left open here would keep the files
            // locked against the other's commit.
            QApplication::processEvents();
            QThread::msleep(2);
        }
        // The last count has to be complete, and 0 is reported if the loop was never entered.
        return ticked == 3000 ? QString() : QStringLiteral("%1 ticked").arg(ticked);
    });
    EXPECT_EQ(outcomes, (QStringList{QString(), QStringLiteral("committed")}));
}

} // namespace
