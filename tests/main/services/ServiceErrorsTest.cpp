/*
 * Drives the service form the way an operator does and compares the messages shown with what the
 * database then holds. The first tests type a wrong value, save through the toolbar and expect a
 * refusal with the input kept; later ones make the PIN, the date, a save or a delete fail part way
 * and look for a complete rollback. Several tests loop over a table of cases inside one firm, so a
 * case has to clean up after itself: rows, queued answers, the operator and the PIN all carry over
 * to the next one. Messages pile up on the desk during a test, which is why the loops look at the
 * last one or count from a remembered position.
 */
#include "tests/main/services/ServiceFormFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

using Errors = ServiceForm;

// A new service that fails its checks: the message, nothing written, the input kept.
TEST_F(Errors, TheChecksOfANewServiceStopItBeforeAnyWrite)
{
    // This service holds number 1, which gives "number in use" its clash. It also fixes the counts
    // below at 1 and makes 2 the next free number.
    work->addService({{bianchi}}, {{"NumeroRegistrazione", 1}});
    // Each prepare spoils one thing in a form that the loop has already filled with valid values,
    // so the expected message can come only from that one thing. A new case should keep to this,
    // or another check may answer first.
    const struct
    {
        const char *name;
        std::function<void(Prestazione_F *)> prepare;
        QString message;
    } cases[] = {
        {"number in use", [](Prestazione_F *f) { tab(f->Numero_T, QStringLiteral("1")); },
         QStringLiteral("Questo numero di registrazione è già stato usato!\r\nVerrà proposto il primo disponibile.")},
        {"empty number", [](Prestazione_F *f) { tab(f->Numero_T, QString()); }, QStringLiteral("Il campo [Numero] deve essere valorizzato!")},
        {"impossible date", [](Prestazione_F *f) { tab(f->RegistrazioneDel_T, QStringLiteral("31022024")); },
         QStringLiteral("La data [Registrazione del] «31/02/2024» non è valida.")},
        {"impossible date typed with its slashes",
         [](Prestazione_F *f) {
             // The date put in by the loop is cleared first, then the slashes go in as real keys.
             // The day and month are padded in the message but the year stays at two digits:
             // "30/2/24" is quoted as «30/02/24».
             f->RegistrazioneDel_T->setText(QString());
             keys(f->RegistrazioneDel_T, QStringLiteral("30/2/24"));
         },
         QStringLiteral("La data [Registrazione del] «30/02/24» non è valida.")},
        {"negative number", [](Prestazione_F *f) { tab(f->Numero_T, QStringLiteral("-5")); },
         QStringLiteral("Il campo [Numero] deve essere un numero intero da 1 a 2147483647: «-5» non lo è.")},
        {"number 0", [](Prestazione_F *f) { tab(f->Numero_T, QStringLiteral("0")); },
         QStringLiteral("Il campo [Numero] deve essere un numero intero da 1 a 2147483647: «0» non lo è.")},
        {"number beyond 32 bits", [](Prestazione_F *f) { tab(f->Numero_T, QStringLiteral("2147483648")); },
         QStringLiteral("Il campo [Numero] deve essere un numero intero da 1 a 2147483647: «2147483648» non lo è.")},
        {"20 digits", [](Prestazione_F *f) { tab(f->Numero_T, QStringLiteral("12345678901234567890")); },
         QStringLiteral("Il campo [Numero] deve essere un numero intero da 1 a 2147483647: «12345678901234567890» non lo è.")},
        {"no registration date", [](Prestazione_F *f) { tab(f->RegistrazioneDel_T, QString()); },
         QStringLiteral("Il campo [Registrazione del] deve essere valorizzato!")},
        {"registration date beyond today", [](Prestazione_F *f) { tab(f->RegistrazioneDel_T, QStringLiteral("31129999")); },
         QStringLiteral("La data [Registrazione del] «31/12/9999» non può essere successiva a oggi.")},
        {"registration date before the registers", [](Prestazione_F *f) { tab(f->RegistrazioneDel_T, QStringLiteral("31122005")); },
         QStringLiteral("La data [Registrazione del] «31/12/2005» deve essere dal 2006 a oggi.")},
        {"no amount", [](Prestazione_F *f) { tab(f->Totale_T, QStringLiteral("0")); },
         QStringLiteral("Il campo [Totale operazione] deve essere valorizzato oppure va spuntato [Importo non determinabile]!.")},
        {"negative amount pasted",
         [](Prestazione_F *f) {
             // Focus-in is sent by hand because the text arrives through the clipboard and not
             // through tab(). This case sends no focus-out, so the save has to cope with a box
             // that has not been left.
             QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
             QCoreApplication::sendEvent(f->Totale_T->edit(), &in);
             QApplication::clipboard()->setText(QStringLiteral("-500"));
             QTest::keyClick(f->Totale_T->edit(), Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("Il campo [Totale operazione] non può essere negativo!")},
        {"minus typed over the selected amount",
         [](Prestazione_F *f) {
             // The first amount gives the box something to replace. The second tab() selects it
             // whole, so the minus starts a new value instead of landing inside 15000, and the
             // formatted "-500,00" proves that the sign survived leaving the box.
             tab(f->Totale_T, QStringLiteral("15000"));
             tab(f->Totale_T, QStringLiteral("-500"));
             EXPECT_EQ(f->Totale_T->text(), QStringLiteral("-500,00"));
         },
         QStringLiteral("Il campo [Totale operazione] non può essere negativo!")},
        {"amount beyond thirteen digits given by code", [](Prestazione_F *f) { f->Totale_T->setText(QStringLiteral("1E308")); },
         QStringLiteral("Il campo [Totale operazione] non è valido: «1E308» è fuori dall'intervallo ammesso: un importo ha al "
                        "massimo 13 cifre intere e 2 decimali.")},
        {"no client",
         [this](Prestazione_F *f) {
             // Item 0 is the person the loop has just added. The Yes is queued before the click
             // because the question is answered while the click is still running.
             f->Persone_L->topLevelItem(0)->setSelected(true);
             desk->answer(Interaction::Yes);
             f->Elimina_B->click();
         },
         QStringLiteral("Inserire almeno un cliente!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Prestazione_F *f = openNew();
        ASSERT_NE(f, nullptr);
        // Valid values go in before prepare, which then overwrites or removes one of them. The
        // other way round, the loop would repair the fault under test.
        tab(f->RegistrazioneDel_T, QStringLiteral("15032024"));
        tab(f->Causale_T, QStringLiteral("Perizia"));
        tab(f->Totale_T, QStringLiteral("200"));
        addPerson(f, QStringLiteral("Verdi Anna"));
        c.prepare(f);
        // save() is false only when an error list appeared. The messages of earlier cases are
        // still on the desk, so the last one is the one to compare.
        EXPECT_FALSE(save());
        EXPECT_EQ(shownMessages().last(), c.message);
        // Both counts stay at the one service and one person written at the start, so a
        // half-written service would show up in one table or the other.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Prestazioni")), QStringLiteral("1"));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DettaglioPrestazioni")), QStringLiteral("1"));
        EXPECT_EQ(f->Causale_T->text(), QStringLiteral("Perizia")) << "the input is kept";
        // The case is recognised by its name, so this text and the one in the table have to stay
        // equal for the check to run.
        if (QString::fromLatin1(c.name) == QLatin1String("number in use")) {
            EXPECT_EQ(f->Numero_T->text(), QStringLiteral("2")) << "the next number is proposed";
        }
        // What was typed is not thrown away unasked.
        desk->answer(Interaction::Yes);
        navigator().closeForm(f);
        // No answer left over means that closing really asked. An unused Yes would also be taken
        // by the next case's first question.
        EXPECT_EQ(desk->pendingAnswers(), 0);
    }
}

// The total typed key by key is stored as the operator wrote it, or the save says why not:
// the thousands point, the keypad's point as the decimal key, a minus kept before a zero.
TEST_F(Errors, ATotalTypedKeyByKeyIsStoredAsItReadsOrRefused)
{
    // The table pins down how a point is read. In "1.234" it is followed by three digits and
    // groups thousands, giving 1234; in "12.5" and "1234.56" it is the decimal mark. "1.2345" fits
    // neither reading and is refused, not rounded. The size limit is met from both sides:
    // 9.999.999.999.999,99 has 13 whole digits and is stored, 99.999.999.999.999,99 has 14 and is
    // refused.
    const struct
    {
        const char *keys;
        // Compared as text with the stored ImportoEuro, hence the decimal point and no grouping.
        const char *stored;   // or the save's message
        // An empty message means that the save must succeed, and stored is then checked; otherwise
        // the save must fail with exactly this text.
        const char *message;
        // "-0,01" leaves this false although it is refused: the box accepts a negative amount and
        // the objection comes from the save.
        bool told = false;   // the box said why, at a key or when left
    } cases[] = {
        {"1.234,56", "1234.56", ""},
        {"1.234", "1234", ""},
        {"1.234.567", "1234567", ""},
        {"1234.56", "1234.56", ""},
        {"12.5", "12.5", ""},
        {"-0,01", "", "Il campo [Totale operazione] non può essere negativo!"},
        {"1e300", "",
         "Il campo [Totale operazione] non è valido: «1e300» non è un numero scritto con la virgola per i decimali (per esempio "
         "1.234,56).",
         true},
        {"1.000.000.000", "1000000000", ""},
        {"1.234.567.890,12", "1234567890.12", ""},
        {"9.999.999.999.999,99", "9999999999999.99", ""},
        {"99.999.999.999.999,99", "",
         "Il campo [Totale operazione] non è valido: «99.999.999.999.999,99» è fuori dall'intervallo ammesso: un importo ha al "
         "massimo 13 cifre intere e 2 decimali.",
         true},
        {"999999999999999", "",
         "Il campo [Totale operazione] non è valido: «999999999999999» è fuori dall'intervallo ammesso: un importo ha al massimo 13 "
         "cifre intere e 2 decimali.",
         true},
        // Never another amount than the one typed: kept as typed and refused.
        {"1.2345", "", "Il campo [Totale operazione] non è valido: Il campo ammette al massimo 2 decimali: «1.2345» ne ha 4.", true},
        {"12,5,3", "",
         "Il campo [Totale operazione] non è valido: «12,5,3» non è un numero scritto con la virgola per i decimali (per esempio "
         "1.234,56).",
         true},
        {"1,2.3", "",
         "Il campo [Totale operazione] non è valido: «1,2.3» non è un numero scritto con la virgola per i decimali (per esempio "
         "1.234,56).",
         true},
        {"1,2,3", "",
         "Il campo [Totale operazione] non è valido: «1,2,3» non è un numero scritto con la virgola per i decimali (per esempio "
         "1.234,56).",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        // The query on ImportoEuro has no WHERE and value() reads the first row, so a row left by
        // an earlier case would be read in place of this one.
        execute(QStringLiteral("DELETE FROM Prestazioni"));
        Prestazione_F *f = openNew();
        ASSERT_NE(f, nullptr);
        tab(f->RegistrazioneDel_T, QStringLiteral("15032024"));
        tab(f->Causale_T, QStringLiteral("Perizia"));
        addPerson(f, QStringLiteral("Verdi Anna"));
        QStringList refusals;
        // Connected before the keys are sent, since a refusal can come at a key or at the
        // focus-out, and keys() covers both.
        QObject::connect(f->Totale_T, &QXTextBox::Refused, f, [&refusals](const QString &reason) { refusals << reason; });
        keys(f->Totale_T, QString::fromLatin1(c.keys));
        // Checked before the save, so that a refusal raised by the save itself cannot count as the
        // box having told the operator.
        EXPECT_EQ(!refusals.isEmpty(), c.told) << refusals.join(QLatin1Char(' ')).toStdString();
        const bool saved = save();
        // The messages are streamed into the failure text, so an unexpected refusal explains
        // itself in the test output.
        EXPECT_EQ(saved, QByteArray(c.message).isEmpty()) << shownMessages();
        if (saved)
            EXPECT_EQ(value(QStringLiteral("SELECT ImportoEuro FROM Prestazioni")), QString::fromLatin1(c.stored));
        else
            EXPECT_EQ(shownMessages().last(), QString::fromUtf8(c.message));
        // A refused form still holds unsaved input and asks before closing, so the Yes is queued
        // only on this path. Queued after a successful save it could be left for a later question.
        if (!saved) {
            desk->answer(Interaction::Yes);
            navigator().closeForm(f);
        }
    }
}

// A description copied from a word processor keeps one line: its line separator is a blank.
TEST_F(Errors, ALineSeparatorPastedIntoTheDescriptionIsABlank)
{
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    tab(f->RegistrazioneDel_T, QStringLiteral("15032024"));
    // The paste is framed by a hand-made focus-in and focus-out, because tab() and keys() type
    // their text and would not go through the clipboard.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f->Causale_T->edit(), &in);
    // U+2028 is the Unicode line separator. It sits directly between the two words, so the blank
    // expected in the stored description can only be its replacement.
    QApplication::clipboard()->setText(QStringLiteral("Perizia\u2028di stima"));
    QTest::keyClick(f->Causale_T->edit(), Qt::Key_V, Qt::ControlModifier);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f->Causale_T->edit(), &out);
    tab(f->Totale_T, QStringLiteral("200"));
    addPerson(f, QStringLiteral("Verdi Anna"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_EQ(value(QStringLiteral("SELECT Descrizione FROM Prestazioni")), QStringLiteral("Perizia di stima"));
}

// Numbers an older version let through lead to no proposal below 1.
TEST_F(Errors, NoNumberBelowOneIsProposed)
{
    // One above -5 would be -4. The form is expected to start from 1 instead.
    work->addService({{bianchi}}, {{"NumeroRegistrazione", -5}});
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Numero_T->text(), QStringLiteral("1"));
}

// A subject without a client is refused before anything changes in the panel.
TEST_F(Errors, ASubjectWithoutAClientIsRefused)
{
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    // The first click opens the panel for a new person and takes stato() from 0 to 1; the second
    // one confirms what was entered.
    f->NuovoConferma_B->click();
    tab(f->Soggetto_T, QStringLiteral("Alfa Srl"));
    f->NuovoConferma_B->click();
    // Compared as a whole list, which also proves that nothing else has been shown since the test
    // began.
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("Il campo cliente deve essere valorizzato !")});
    EXPECT_TRUE(f->righePersone().isEmpty());
    // The panel is still in its entry state and the subject is still there, so the operator can
    // add the missing client and confirm again.
    EXPECT_EQ(f->stato(), 1);
    EXPECT_EQ(f->Soggetto_T->text(), QStringLiteral("Alfa Srl"));
    // A client in the recycle bin is not offered.
    execute(QStringLiteral("UPDATE Soggetto SET StatoSoggetto = 5 WHERE IDSoggetto = ?"), {KvValue(verdi)});
    // The refused confirmation left Alfa Srl in the box. It is cleared so that the following
    // attempts concern a client alone.
    tab(f->Soggetto_T, QString());
    tab(f->Cliente_T, QStringLiteral("Verdi Anna"));
    f->NuovoConferma_B->click();
    // Verdi now has the recycle-bin state, so her name finds no client and confirming adds no row.
    EXPECT_TRUE(f->righePersone().isEmpty());
    // A client without a subject is a person.
    addPerson(f, QStringLiteral("Bianchi Luca"));
    // TearDown() clears only the flag for changed data. The added person still makes the form ask
    // when it is closed, which is what the Yes queued at the end is for.
    EXPECT_EQ(f->righePersone().size(), 1);
    // The person added is not thrown away unasked.
    desk->answer(Interaction::Yes);
}

// A change of a registration that is abandoned or refused: the message, the editing copy
// rolled back and the archive as it was.
TEST_F(Errors, AnAbandonedOrRefusedRectificationLeavesTheArchiveAsItWas)
{
    const int row = registered({{bianchi, alfa, QStringLiteral("1")}});
    // A text snapshot of the archive rows, taken before the first case and compared after each
    // one.
    const QStringList before = archive();
    // Same layout as copy() builds: the description, a slash, then the number of persons in the
    // editing copy.
    const QString copyBefore = QStringLiteral("CONSULENZA FISCALE/1");
    const auto copy = [] {
        return value(QStringLiteral("SELECT Descrizione FROM tmpPrestazioni")) + QLatin1Char('/')
               + value(QStringLiteral("SELECT COUNT(*) FROM tmpDettaglioPrestazioni"));
    };
    const struct
    {
        const char *name;
        // Runs after the description has been changed and before Save(), so it can queue the
        // replies to the prompts as well as alter the form.
        std::function<void(Prestazione_F *)> act;
        // Empty stands for an abandonment, where no message at all is allowed.
        QStringList messages;
    } cases[] = {
        {"PIN cancelled", [this](Prestazione_F *) { typePin(std::nullopt); }, {}},
        {"date cancelled",
         [this](Prestazione_F *) {
             typePin(QStringLiteral("12345"));
             typeDate(std::nullopt);
         },
         {}},
        {"no valid date, then cancelled",
         [this](Prestazione_F *) {
             // Three replies for two prompts: the empty date is rejected with a message and asked
             // for again, and the second request is cancelled.
             typePin(QStringLiteral("12345"));
             typeDate(QString());
             typeDate(std::nullopt);
         },
         {QStringLiteral("La data è vuota o non è una data valida!")}},
        {"an engine check fails",
         [this](Prestazione_F *f) {
             // PIN and date are both good here, so the save gets past the prompts and fails in the
             // checks that follow.
             typePin(QStringLiteral("12345"));
             typeDate(QStringLiteral("01/04/2024"));
             // A person acting for another without the kind of link.
             addPerson(f, QStringLiteral("Verdi Anna"), QStringLiteral("Alfa Srl"));
         },
         {QStringLiteral("Il campo Legame non può essere vuoto!")}},
        {"no PIN for another operator",
         [this](Prestazione_F *) {
             // Changes both the operator and the firm's record. The end of the loop puts them
             // back, since the other cases count on the usual operator and on PIN 12345.
             setOperator(QStringLiteral("Segreteria"));
             execute(QStringLiteral("UPDATE Studio SET CodicePIN = NULL"));
         },
         {QStringLiteral("Per poter continuare è necessario inserire il codice P.I.N. dal lavoro anagrafica studio!")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is static and outlives the form. Left true by one case, it could let the next
        // one through without asking for the PIN.
        Utility::PinVerificato = false;
        Prestazione_F *f = openRegistered(row);
        ASSERT_NE(f, nullptr);
        // Each case starts from a freshly recovered copy. Without this check, a leftover from the
        // case before could be mistaken for a failed rollback.
        ASSERT_EQ(copy(), copyBefore);
        tab(f->Causale_T, QStringLiteral("PERIZIA"));
        // The desk keeps what earlier cases showed, so only entries from this position on belong
        // to the current one.
        const qsizetype shown = desk->shown().size();
        c.act(f);
        // Save() is called directly because it answers false for an abandonment too. The fixture's
        // save() would answer true there, as no error list is shown.
        EXPECT_FALSE(f->Save());
        QStringList messages;
        // Error lists carry their texts in entries and a message box carries a single text, so
        // both are gathered into one list.
        for (qsizetype i = shown; i < desk->shown().size(); ++i) {
            for (const ErrorEntry &entry : desk->shown().at(i).entries)
                messages << entry.description;
            if (desk->shown().at(i).kind == QLatin1String("msgbox"))
                messages << desk->shown().at(i).text;
        }
        // Looks for a part of the joined text, so a message may come with other words around it.
        for (const QString &message : c.messages)
            EXPECT_TRUE(messages.join(QLatin1Char('\n')).contains(message)) << messages;
        if (c.messages.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << "an abandonment is no failure" << messages;
        }
        EXPECT_EQ(archive(), before);
        // The description was changed to PERIZIA, and one case also adds a person, so both halves
        // of this text would differ if the edit had stayed in the copy.
        EXPECT_EQ(copy(), copyBefore) << "the edited copy is rolled back";
        EXPECT_EQ(f->Causale_T->text(), QStringLiteral("PERIZIA")) << "the input is kept";
        // A transaction left open would swallow the writes of the next case and hide a missing
        // rollback.
        EXPECT_FALSE(CommonApplication::instance().databaseManager().regarchTransactions().inTransaction());
        // With this flag cleared, only changed persons can still raise the question at closing.
        // The Yes is queued just for them, so that no answer is left for the next case.
        f->modifiche().bDatiModificati = false;
        if (f->personeModificate())
            desk->answer(Interaction::Yes);
        navigator().closeForm(f);
        // Run after every case, including those that changed neither, so the order of the table
        // does not matter.
        setOperator(QStringLiteral("Professionista"));
        execute(QStringLiteral("UPDATE Studio SET CodicePIN = ?"), {KvValue(PasswordHash::hash(QStringLiteral("12345")))});
    }
    EXPECT_EQ(unexpectedPins + unexpectedDates, 0);
}

// A save that fails after writing keeps the form as typed, and the next save writes the
// service again as a new row.
TEST_F(Errors, ASaveRolledBackIsWrittenAgainWhole)
{
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    tab(f->RegistrazioneDel_T, QStringLiteral("15032024"));
    tab(f->Causale_T, QStringLiteral("Perizia"));
    tab(f->Totale_T, QStringLiteral("200"));
    addPerson(f, QStringLiteral("Verdi Anna"));
    // Blocks the person's row and not the service's, so the save fails part way. Being temporary,
    // the trigger belongs to the connection and is not stored in the database file.
    execute(QStringLiteral("CREATE TEMP TRIGGER nessuno BEFORE INSERT ON DettaglioPrestazioni BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    EXPECT_FALSE(save());
    // Zero services shows that the service's own row went back together with the person's.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Prestazioni")), QStringLiteral("0"));
    EXPECT_EQ(f->Causale_T->text(), QStringLiteral("Perizia"));
    EXPECT_EQ(f->righePersone().size(), 1);

    execute(QStringLiteral("DROP TRIGGER nessuno"));
    EXPECT_TRUE(save()) << shownMessages();
    // column() reads all the rows, so a single description also rules out a second copy of the
    // service.
    EXPECT_EQ(column(QStringLiteral("SELECT Descrizione FROM Prestazioni")), QStringList{QStringLiteral("Perizia")});
    // The join counts the person only if its key leads to an existing service. A key kept from the
    // rolled-back attempt would give 0.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DettaglioPrestazioni D JOIN Prestazioni P ON P.IDPrestazione = D.IDPrestazione")),
              QStringLiteral("1"));
}

// A working service deleted from its form: service, persons and titles together, or
// nothing when any of them cannot go.
TEST_F(Errors, ADeleteTakesTheServiceWithItsPersonsAndTitlesOrNothing)
{
    // A second service that the delete must not touch. It makes a delete that is too wide visible
    // in the counts.
    const int kept = work->addService({{bianchi}});
    const int service = work->addService({{bianchi, alfa, QStringLiteral("1")}, {verdi}});
    // Services, persons and titles in one text. At the start it is 2/3/3: one person in the kept
    // service and two in the other, each with a title row, even those without a subject.
    const QString counts = QStringLiteral("SELECT (SELECT COUNT(*) FROM Prestazioni) || '/' || (SELECT COUNT(*) FROM DettaglioPrestazioni)"
                                          " || '/' || (SELECT COUNT(*) FROM TitoloRappresentanza)");
    Prestazione_F *f = openExisting(service);
    ASSERT_NE(f, nullptr);
    // The empty places after Verdi Anna are the subject and the link that she does not have.
    EXPECT_EQ(listed(f), QStringList({QStringLiteral("Bianchi Luca|Alfa Srl|1"), QStringLiteral("Verdi Anna||")}));

    // Only the titles are blocked, so services and persons could still be deleted on their own if
    // the three steps were not tied together.
    execute(QStringLiteral("CREATE TEMP TRIGGER nessuno BEFORE DELETE ON TitoloRappresentanza BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
    // The failure reaches the caller as an exception, and the unchanged 2/3/3 shows that none of
    // the three tables lost a row.
    EXPECT_THROW(f->Delete(), KvError);
    EXPECT_EQ(value(counts), QStringLiteral("2/3/3"));
    execute(QStringLiteral("DROP TRIGGER nessuno"));
    f->Delete();
    // One service, two persons and two titles are gone. The query that follows confirms that the
    // survivor is the other service.
    EXPECT_EQ(value(counts), QStringLiteral("1/1/1"));
    EXPECT_EQ(value(QStringLiteral("SELECT IDPrestazione FROM Prestazioni")).toInt(), kept);
}

} // namespace

namespace {

using Typing = ServiceForm;

// The operator clicks into the boxes far more often than he tabs: a click into the total that
// shows "0,00" and a date typed with its slashes and a short year are stored as typed.
TEST_F(Typing, BoxesEnteredByAClickStoreWhatIsTypedOverTheirValue)
{
    // Both ways of entering a box have to lead to the same stored values, so the expectations
    // below do not depend on the turn.
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "click" : "Tab");
        execute(QStringLiteral("DELETE FROM Prestazioni"));
        Prestazione_F *f = openNew();
        ASSERT_NE(f, nullptr);
        // Clicks and hasFocus() need a window that is really active, and activation arrives later
        // from the window system, hence the wait.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        tab(f->Causale_T, QStringLiteral("Perizia"));
        addPerson(f, QStringLiteral("Verdi Anna"));
        // Moves the real focus instead of sending focus events. The assertion inside ends only the
        // lambda, not the test.
        const auto enter = [&](QXTextBox *box) {
            if (byClick) {
                // Three pixels from the left edge puts the caret before the existing text. If the
                // digits were merely inserted there, "1500" before "0,00" would read 15000,00.
                QTest::mouseClick(box->edit()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, box->edit()->height() / 2));
            } else {
                // Focus goes elsewhere first, so the box receives a true focus-in with the Tab
                // reason.
                f->Causale_T->edit()->setFocus(Qt::OtherFocusReason);
                box->edit()->setFocus(Qt::TabFocusReason);
            }
            ASSERT_TRUE(box->edit()->hasFocus());
        };
        EXPECT_EQ(f->Totale_T->textMaskered(), QStringLiteral("0,00"));
        enter(f->Totale_T);
        // Typed without keys(), which would select the whole text itself and hide what entering
        // the box does.
        QTest::keyClicks(f->Totale_T->edit(), QStringLiteral("1500"));
        enter(f->RegistrazioneDel_T);
        QTest::keyClicks(f->RegistrazioneDel_T->edit(), QStringLiteral("1/1/24"));
        // Going back to the description makes the date box lose the focus, and that is when
        // "1/1/24" becomes 01/01/2024.
        enter(f->Causale_T);
        EXPECT_EQ(f->RegistrazioneDel_T->textMaskered(), QStringLiteral("01/01/2024"));
        ASSERT_TRUE(save()) << shownMessages();
        EXPECT_EQ(value(QStringLiteral("SELECT ImportoEuro FROM Prestazioni")), QStringLiteral("1500"));
        // The date is stored as year, month and day without separators: 01/01/2024 becomes
        // 20240101.
        EXPECT_EQ(value(QStringLiteral("SELECT DataRegistrazione FROM Prestazioni")), QStringLiteral("20240101"));
        navigator().closeForm(f);
    }
}

} // namespace
