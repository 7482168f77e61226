#include "tests/main/staff/StaffFixture.h"
#include "tests/support/InProcesses.h"

namespace {

// A tax code of those first fifteen characters with its right check character.
QString valid(const QString &first15)
{
    const qint16 check = ModuloCommon::fnVerificaCodiceFiscale(first15 + QLatin1Char('A'));
    return first15 + (check == 0 ? QLatin1Char('A') : QChar(check));
}
// The same code with a wrong check character.
QString wrong(const QString &first15)
{
    const QString right = valid(first15);
    return first15 + (right.endsWith(QLatin1Char('Z')) ? QLatin1Char('Y') : QLatin1Char('Z'));
}

class Register : public Staff
{
protected:
    void SetUp() override
    {
        Staff::SetUp();
        firmRecord(QStringLiteral("RSSMRA70A01H501S"));
    }
    // A new person through the grid's New and the form's save; the answers are queued first.
    bool enter(const Person &p)
    {
        frmGenericGrid *grid = openStaff();
        if (!grid || !grid->baseGrid()->NewRecord())
            return false;
        type(active(), p);
        return save();
    }
    static QStringList staff() { return lines(QStringLiteral("SELECT CodiceFiscale, Nome, Cognome, Sede, Ruolo, AddettoSOS + 0 FROM incaricato ORDER BY IDIncaricato")); }
    const Person bianchi{valid(QStringLiteral("BNCLGU80A01L219")), QStringLiteral("Luigi"), QStringLiteral("Bianchi"),
                         QStringLiteral("Torino, via Roma 1"), QStringLiteral("Segreteria"), true};
    const Person verdi{valid(QStringLiteral("VRDNNA85B41F205")), QStringLiteral("Anna"), QStringLiteral("Verdi"),
                       QStringLiteral("Milano"), QStringLiteral("Contabilità"), false};
};

TEST_F(Register, StaffAreEnteredWithTheirWarningsAnsweredListedAndDeleted)
{
    ASSERT_TRUE(enter(bianchi)) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(staff(), QStringList{bianchi.codiceFiscale + QStringLiteral("|Luigi|Bianchi|Torino, via Roma 1|Segreteria|1")});
    auto *form = qobject_cast<Incaricato_f *>(active());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->findChild<QXTextBox *>(QStringLiteral("QXCodiceFiscale"))->text().isEmpty()) << "emptied after the save";
    discard();

    // The same tax code again: No stores nothing, Yes stores a second row.
    desk->answer(2);
    EXPECT_FALSE(enter(bianchi));
    EXPECT_TRUE(shown().contains(QStringLiteral("In archivio è già presente un incaricato con lo stesso codice fiscale.")));
    EXPECT_EQ(staff().size(), 1);
    discard();
    desk->answer(1);
    ASSERT_TRUE(enter(bianchi)) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(staff().size(), 2);
    discard();

    // A wrong check character: the field's warning and the form's; No at either stores nothing.
    Person sbagliato = verdi;
    sbagliato.codiceFiscale = wrong(QStringLiteral("VRDNNA85B41F205"));
    for (int noAt : {1, 2}) {
        desk->answer(noAt == 1 ? 2 : 1);
        if (noAt == 2)
            desk->answer(2);
        EXPECT_FALSE(enter(sbagliato)) << noAt;
        discard();
    }
    EXPECT_TRUE(shown().contains(QStringLiteral("Il valore del campo Codice Fiscale potrebbe essere errato!")));
    EXPECT_TRUE(shown().contains(QStringLiteral("Il Codice fiscale non risulta corretto.")));
    EXPECT_FALSE(shown().contains(QStringLiteral("Operazione non riuscita."))) << "a declined warning is no failure";
    EXPECT_EQ(staff().size(), 2);
    desk->answer(1);
    desk->answer(1);
    ASSERT_TRUE(enter(sbagliato)) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(staff().size(), 3);
    discard();

    // An apostrophe inside the tax code is a value, not SQL.
    Person apostrofo = verdi;
    apostrofo.codiceFiscale = QStringLiteral("VRD'NNA85B41F20");
    desk->answer(1);
    desk->answer(1);
    ASSERT_TRUE(enter(apostrofo)) << shown().join(QLatin1Char('\n')).toStdString();
    const qsizetype before = shown().size();
    desk->answer(1);
    desk->answer(1);
    ASSERT_TRUE(enter(apostrofo)) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM incaricato WHERE CodiceFiscale = ?"), {apostrofo.codiceFiscale}),
              QStringLiteral("2"));
    EXPECT_TRUE(shown().mid(before).contains(QStringLiteral("In archivio è già presente un incaricato con lo stesso codice fiscale.")))
        << "the second entry is warned as a duplicate";
    discard();

    // The grid lists everybody; a deletion asks, and No keeps the row.
    frmGenericGrid *grid = openStaff();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(rowCount(grid), 5);
    const qint64 first = scalar(QStringLiteral("SELECT min(IDIncaricato) FROM incaricato")).toLongLong();
    execute(QStringLiteral("INSERT INTO formazione (Descrizione, Data, Durata) VALUES ('Corso', '20240115', 2)"));
    execute(QStringLiteral("INSERT INTO formazioneincaricati (idformazione, idincaricato) SELECT max(idFormazione), ? FROM formazione"), {first});
    execute(QStringLiteral("INSERT INTO formazioneincaricati (idformazione, idincaricato) SELECT max(idFormazione), ? FROM formazione"), {first + 1});
    ASSERT_TRUE(grid->baseGrid()->fillFromCurrentRow());
    EXPECT_EQ(grid->baseGrid()->gridClass()->fieldsClass()->item(QStringLiteral("idincaricato")).value().toLongLong(), first);
    desk->answer(Interaction::No);
    EXPECT_TRUE(grid->baseGrid()->DeleteRecord());
    EXPECT_EQ(staff().size(), 5);
    desk->answer(Interaction::Yes);
    EXPECT_TRUE(grid->baseGrid()->DeleteRecord());
    EXPECT_EQ(staff().size(), 4);
    EXPECT_EQ(lines(QStringLiteral("SELECT idincaricato FROM formazioneincaricati")), QStringList{QString::number(first + 1)})
        << "the deleted person leaves the plans, the others stay";
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("1"));
}

// Two workstations enter the same person while a third keeps the write lock: both find
// the tax code free before they wait, and then save one after the other. The second is
// refused as it would have been had the first saved before.
TEST_F(Register, TwoWorkstationsEnteringOnePersonAtOnceStoreOne)
{
    const QStringList outcomes = inProcessesBehindLock(2, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                                       [this](int) -> QString {
        if (enter(bianchi))
            return QStringLiteral("saved");
        QStringList told;
        for (const auto &entry : desk->shown())
            for (const ErrorEntry &error : entry.entries)
                told << error.description;
        return told.join(QStringLiteral(" | "));
    });

    QStringList savers = outcomes;
    savers.sort();
    EXPECT_EQ(savers, (QStringList{QStringLiteral("In archivio è già presente un incaricato con lo stesso codice fiscale."),
                                   QStringLiteral("saved")}));
    EXPECT_EQ(staff().size(), 1);
}

TEST_F(Register, EveryMissingFieldIsNamedAndNothingIsWritten)
{
    const struct
    {
        const char *box;
        const char *message;
    } cases[] = {{"QXCodiceFiscale", "Il valore del campo Codice Fiscale è obbligatorio!"},
                 {"Nome_T", "Nome Non Inserito!"},
                 {"Cognome_T", "Cognome Non Inserito!"},
                 {"Locazione_T", "Sede di lavoro Non Inserito!"},
                 {"Ruolo_T", "Descrizione incarico Non Inserito!"}};
    for (const auto &c : cases) {
        frmGenericGrid *grid = openStaff();
        ASSERT_TRUE(grid->baseGrid()->NewRecord());
        type(active(), verdi);
        active()->findChild<QXTextBox *>(QString::fromLatin1(c.box))->setText(QString());
        EXPECT_FALSE(save()) << c.box;
        EXPECT_TRUE(shown().contains(QString::fromUtf8(c.message))) << c.box << ": " << shown().join(QLatin1Char('|')).toStdString();
        discard();
    }
    EXPECT_EQ(staff(), QStringList());
}

// A change keeps its own tax code without a warning; the emptied form that follows is a
// new entry, which the same tax code warns again.
TEST_F(Register, AfterAChangeTheEmptiedFormChecksTheSavedPersonToo)
{
    ASSERT_TRUE(enter(bianchi));
    discard();
    frmGenericGrid *grid = openStaff();
    ASSERT_TRUE(grid->baseGrid()->ModifyRecord()) << shown().join(QLatin1Char('\n')).toStdString();
    auto *form = qobject_cast<Incaricato_f *>(active());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QXTextBox *>(QStringLiteral("Nome_T"))->text(), QStringLiteral("Luigi"));
    form->findChild<QXTextBox *>(QStringLiteral("Ruolo_T"))->setText(QStringLiteral("Responsabile"));
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(desk->pendingAnswers(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Ruolo FROM incaricato")), QStringLiteral("Responsabile"));

    type(form, bianchi);
    desk->answer(2);
    EXPECT_FALSE(save());
    EXPECT_TRUE(shown().contains(QStringLiteral("In archivio è già presente un incaricato con lo stesso codice fiscale.")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM incaricato")), QStringLiteral("1"));
}

// A duplicate check that cannot run refuses the save and shows why.
TEST_F(Register, AFailingDuplicateCheckRefusesTheSave)
{
    frmGenericGrid *grid = openStaff();
    ASSERT_TRUE(grid->baseGrid()->NewRecord());
    type(active(), bianchi);
    execute(QStringLiteral("ALTER TABLE incaricato RENAME COLUMN CodiceFiscale TO Nascosto"));
    EXPECT_FALSE(save());
    execute(QStringLiteral("ALTER TABLE incaricato RENAME COLUMN Nascosto TO CodiceFiscale"));
    const QStringList seen = shown();
    EXPECT_FALSE(seen.filter(QStringLiteral("codicefiscale"), Qt::CaseInsensitive).isEmpty()) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(desk->pendingAnswers(), 0);
    EXPECT_EQ(staff(), QStringList());
}

TEST_F(Register, TheFormAnswersTheTaxCodeCheckAndNeverDeletes)
{
    Incaricato_f form;
    EXPECT_EQ(form.ControlloCodiceFiscale(bianchi.codiceFiscale), 0);
    EXPECT_NE(form.ControlloCodiceFiscale(QStringLiteral("BNCLGU80A01L21")), 0) << "a short code is never right";
    EXPECT_FALSE(form.Delete());
}

// The staff list under the firm's heading, once each, sorted by surname.
TEST_F(Register, TheStaffListPrintsUnderTheFirmsHeading)
{
    ASSERT_TRUE(enter(verdi));
    ASSERT_TRUE(enter(bianchi));
    discard();
    frmGenericGrid *grid = openStaff();
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    ASSERT_EQ(printed, 1) << shown().join(QLatin1Char('\n')).toStdString();
    for (const QString &expected : {QStringLiteral("Rossi Mario"), QStringLiteral("RSSMRA70A01H501S"), QStringLiteral("Bianchi Luigi"),
                                    verdi.codiceFiscale, QStringLiteral("Torino, via Roma 1"), QStringLiteral("Contabilità")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("Bianchi Luigi")), text.indexOf(QStringLiteral("Verdi Anna")));
    EXPECT_EQ(text.count(QStringLiteral("Bianchi Luigi")), 1);
    (void)grid;
}

TEST_F(Register, WithoutTheFirmsTaxCodeTheListIsRefused)
{
    execute(QStringLiteral("UPDATE Studio SET CodiceFiscale = ''"));
    openStaff();
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(shown().contains(QStringLiteral("Per stampare la lista degli incaricati è indispensabile inserire l'anagrafica studio"
                                                " (Menu Lavori di servizio > Anagrafica studio)")))
        << shown().join(QLatin1Char('|')).toStdString();
}

TEST_F(Register, AMissingLayoutOpensNoReport)
{
    folder.settings().item(QStringLiteral("PathLayouts")).setValue(folder.file(QStringLiteral("nessuna/")));
    CommonApplication::instance().environment().ReadFolders();
    Incaricato_Prn print;
    print.Init();
    EXPECT_FALSE(print.OpenReport());
    EXPECT_GT(ErrorReporter::instance().errorCount(), 0);
    EXPECT_TRUE(desk->shown().isEmpty());
}

} // namespace

namespace {

// The attendance that cannot be deleted keeps the person too.
TEST_F(Register, AFailingDeletionOfTheAttendanceKeepsThePerson)
{
    const qint64 id = person(QStringLiteral("Bianchi"), QStringLiteral("Luigi"));
    execute(QStringLiteral("CREATE TRIGGER trattieni BEFORE DELETE ON formazioneincaricati BEGIN SELECT RAISE(ABORT, 'presenza trattenuta'); END"));
    execute(QStringLiteral("INSERT INTO formazioneincaricati (idformazione, idincaricato) VALUES (1, ?)"), {id});
    Incaricato_C staff;
    staff.InitMember();
    staff.fieldsClass()->item(QStringLiteral("idincaricato")).setValue(id);
    desk->answer(Interaction::Yes);
    EXPECT_FALSE(staff.DeleteCommand());
    EXPECT_FALSE(errors().filter(QStringLiteral("presenza trattenuta")).isEmpty()) << errors().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM incaricato")), QStringLiteral("1"));
    EXPECT_FALSE(databases().regarchTransactions().inTransaction());
}

} // namespace
