/*
 * Tests the F24 list and its buttons Visualizza and Consolida with the link behind them replaced
 * by a fake. The fixture installs the fake through the CollegamentoF24 factory, so a press runs
 * from the toolbar through the form and its dialogs to a recorded call, while the rows come from
 * direct inserts or from the onImport hook. Answers to the dialogs have to be set up before the
 * press that needs them. The form opens on period 0/0, so tests that do not ask for a month put
 * their rows there.
 */
#include "tests/main/ministry/MinisteroFixture.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/Richiesta_F.h"
#include "main/ministry/RichiestaF24_F.h"
#include "platform/components/CollegamentoF24.h"
#include "tests/support/WhenShown.h"

#include <QDate>
#include <QPushButton>

namespace {

// The link as the tests see it: each call recorded; a month's fetch writes the rows given.
class FakeF24 : public CollegamentoF24
{
public:
    // Static because the factory builds the object for the form and a test never holds it. For the
    // same reason the content outlives a test and SetUp has to clear it.
    static inline QStringList calls;
    // Stands in for the file of the month. Left empty, a fetch is only recorded and the rows
    // already in the table stay as they are.
    static inline std::function<void(int, int)> onImport;
    void ImportaMese(int mese, int anno) override
    {
        calls << QStringLiteral("ImportaMese %1/%2").arg(mese).arg(anno);
        if (onImport)
            onImport(mese, anno);
    }
    // A group is made of the rows under 15000 with the same tax code, state, year and month as the
    // row given. The id is bound twice: once for the row itself and once to find its group. A row
    // of 15000 or more matches by its own id alone.
    void ConsolidaDelega(const QString &data, int idF24) override
    {
        calls << QStringLiteral("ConsolidaDelega %1 %2").arg(data).arg(idF24);
        // A grouped row's whole group is consolidated.
        BoundStatement::execute(CommonApplication::instance().databaseManager().mainConnection(),
                                QStringLiteral("UPDATE F24 SET Stato = 4 WHERE idF24 = ? OR (Importo < 15000 AND EXISTS (SELECT 1 FROM "
                                               "F24 d WHERE d.idF24 = ? AND d.Importo < 15000 AND d.CodiceFiscale = F24.CodiceFiscale "
                                               "AND d.Stato = F24.Stato AND d.Anno = F24.Anno AND d.Mese = F24.Mese))"),
                                {idF24, idF24});
    }
};

class Deleghe : public Ministero
{
protected:
    // The previous factory is kept so that TearDown can put it back; otherwise later tests in the
    // same program would still get the fake.
    void SetUp() override
    {
        Ministero::SetUp();
        FakeF24::calls.clear();
        FakeF24::onImport = {};
        previous = CollegamentoF24::setFactory([] { return std::make_unique<FakeF24>(); });
    }
    // The factory is restored before the base fixture is taken down, the reverse of the order in
    // SetUp.
    void TearDown() override
    {
        CollegamentoF24::setFactory(previous);
        Ministero::TearDown();
    }
    // Inserts the row directly, so a test can choose any state and no check of the import applies.
    // The same amount goes into Importo and ImportoOriginale. The highest idF24 is read back as
    // that of the row just added.
    static int delega(const char *codiceFiscale, int anno, int mese, double importo, int stato, int provenienza = 3)
    {
        execute(QStringLiteral("INSERT INTO F24 (CodiceFiscale, Anno, Mese, Importo, ImportoOriginale, Stato, Provenienza) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(codiceFiscale), anno, mese, importo, importo, stato, provenienza});
        return scalar(QStringLiteral("SELECT max(idF24) FROM F24")).toInt();
    }
    // The class's rows for a period: "name|tax code|state|amount|idF24".
    static QStringList listed(int anno, int mese)
    {
        F24_C f24;
        QString sql = f24.sqlCommand();
        sql.replace(QStringLiteral("Anno=0"), QStringLiteral("Anno=%1").arg(anno)).replace(QStringLiteral("Mese=0"), QStringLiteral("Mese=%1").arg(mese));
        return lines(QStringLiteral("SELECT Denominazione, CodiceFiscale, Stato, Importo, idF24 FROM (%1)").arg(sql));
    }
    // The cast gives null when the active form is of another type, so callers check the result
    // before using it.
    F24_F *openF24()
    {
        nav.navigator.openGrid(QStringLiteral("f24_c"));
        return qobject_cast<F24_F *>(nav.navigator.activeForm());
    }
    void press(const char *button) { nav.navigator.PressButton(nav.navigator.currentToolbar(), QString::fromLatin1(button)); }

    CollegamentoF24::Factory previous;
};

// Singles from 15000, the smaller ones grouped per client and state, states 0, 1 and 5,
// tax codes outside the register.
TEST_F(Deleghe, TheListShowsWhatIsWorthRegistering)
{
    work.addPerson({{"Denominazione", "Rossi Mario"}, {"CodiceFiscale", "RSSMRA80A01H501U"}});
    work.addPerson({{"Denominazione", "Verdi Anna"}, {"CodiceFiscale", "VRDNNA80A41H501X"}});
    const int grande = delega("RSSMRA80A01H501U", 2024, 3, 15000, 2);
    delega("RSSMRA80A01H501U", 2024, 3, 14999.99, 3);          // alone under the threshold
    const int piccola1 = delega("VRDNNA80A41H501X", 2024, 3, 7500, 2);
    const int piccola2 = delega("VRDNNA80A41H501X", 2024, 3, 7500, 2);
    const int modificata = delega("VRDNNA80A41H501X", 2024, 3, 100, 1);
    delega("VRDNNA80A41H501X", 2024, 3, 20000, 0);             // state 0 never
    const int eliminata = delega("XXXXXX00X00X000X", 2024, 3, 50, 5);
    delega("RSSMRA80A01H501U", 2024, 4, 30000, 2);             // another month
    const int zero = delega("RSSMRA80A01H501U", 0, 0, 16000, 2);
    Q_UNUSED(piccola1);
    EXPECT_EQ(listed(2024, 3),
              (QStringList{QStringLiteral("|XXXXXX00X00X000X|5|50|%1").arg(eliminata),
                           QStringLiteral("Rossi Mario|RSSMRA80A01H501U|2|15000|%1").arg(grande),
                           QStringLiteral("Verdi Anna|VRDNNA80A41H501X|1|100|%1").arg(modificata),
                           QStringLiteral("Verdi Anna|VRDNNA80A41H501X|2|15000|%1").arg(piccola2)}));
    EXPECT_EQ(listed(0, 0), QStringList{QStringLiteral("Rossi Mario|RSSMRA80A01H501U|2|16000|%1").arg(zero)});
}

// "Visualizza": the month asked, fetched and shown; a refused month keeps the dialog
// open with its message; Annulla keeps the period shown so far.
TEST_F(Deleghe, VisualizzaFetchesTheMonthAsked)
{
    FakeF24::onImport = [](int mese, int anno) { delega("RSSMRA80A01H501U", anno, mese, 20000, 2); };
    F24_F *form = openF24();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Collegamento con F24 (Omnigest)"));
    // Answers are taken in order, "month|year". The first four are refused for a different reason
    // or value each, and the dialog comes back after each one; the fifth is accepted.
    QStringList typed{QStringLiteral("13|2024"), QStringLiteral("03|"), QStringLiteral("03|0"), QStringLiteral("03|209"),
                      QStringLiteral("03|2024")};
    QStringList proposed;
    // Notes what the dialog shows before typing over it, which gives the list of proposals checked
    // below. Once the answers have run out it presses Annulla, and the second press of Visualizza
    // relies on that.
    WhenShown<RichiestaF24_F> month([&](RichiestaF24_F &dialog) {
        proposed << dialog.Mese_T->text() + QLatin1Char('/') + dialog.Anno_T->text();
        if (typed.isEmpty()) {
            dialog.Annulla_B->click();
            return;
        }
        const QStringList parts = typed.takeFirst().split(QLatin1Char('|'));
        dialog.Mese_T->setText(parts[0]);
        dialog.Anno_T->setText(parts[1]);
        dialog.OK_B->click();
    });
    press("Visualizza");
    // A single call after five answers: the refused ones are stopped in the dialog and do not
    // reach the link.
    EXPECT_EQ(FakeF24::calls, QStringList{QStringLiteral("ImportaMese 3/2024")});
    // The first arg fills %1 with the current year and leaves %2, which each later arg fills with
    // the year typed.
    const QString anno = QStringLiteral("Il campo [Anno] deve essere un anno di quattro cifre dal 2006 al %1: «%2» non lo è.")
                             .arg(QDate::currentDate().year());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Il mese immesso non è valido!"), QStringLiteral("L'anno immesso non è valido!"),
                                    anno.arg(QStringLiteral("0")), anno.arg(QStringLiteral("209"))}))
        << "a year of 0 is refused, not taken as Annulla";
    EXPECT_EQ(proposed, (QStringList{QDate::currentDate().toString(QStringLiteral("MM/yyyy")), QStringLiteral("13/2024"),
                                     QStringLiteral("03/"), QStringLiteral("03/0"), QStringLiteral("03/209")}))
        << "the current month proposed once; a refused answer stays as typed";
    EXPECT_EQ(bookmarks(form).size(), 1);
    EXPECT_EQ(form->annoRicordato(), 2024);
    // A new desk drops the refusals shown above, so the check for no messages concerns only the
    // cancelled dialog.
    desk = ScriptedInteraction::install();
    press("Visualizza");
    EXPECT_EQ(form->annoRicordato(), 2024) << "Annulla keeps the period";
    EXPECT_EQ(form->meseRicordato(), 3);
    EXPECT_EQ(FakeF24::calls.size(), 1);
    EXPECT_EQ(shown(), QStringList()) << "an abandonment shows nothing";
    EXPECT_EQ(bookmarks(form).size(), 1);
}

// The period shown holds after the navigator resets the grid's filter and refreshes it:
// the delegations of period 0/0 never come back under it.
TEST_F(Deleghe, TheMonthShownSurvivesAResetOfTheFilter)
{
    delega("RSSMRA80A01H501U", 2024, 3, 20000, 2);
    delega("RSSMRA80A01H501U", 2024, 3, 30000, 2);
    delega("RSSMRA80A01H501U", 0, 0, 16000, 2);
    F24_F *form = openF24();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(bookmarks(form).size(), 1) << "period 0/0 before a month is asked";
    WhenShown<RichiestaF24_F> month([&](RichiestaF24_F &dialog) {
        dialog.Mese_T->setText(QStringLiteral("03"));
        dialog.Anno_T->setText(QStringLiteral("2024"));
        dialog.OK_B->click();
    });
    press("Visualizza");
    ASSERT_EQ(bookmarks(form).size(), 2);
    press("filtro");
    press("Annulla Filtro");
    EXPECT_EQ(bookmarks(form).size(), 2) << "the reset keeps the month shown";
    // Asks the grid to query again by itself, without the form's Visualizza, since that is another
    // way for the starting period to come back.
    form->baseGrid()->Refresh();
    EXPECT_EQ(bookmarks(form).size(), 2);
    EXPECT_EQ(form->annoRicordato(), 2024);
}

// A month whose delegations are all below what is worth registering shows an empty list
// and says why; a month with something to list says nothing.
TEST_F(Deleghe, AnEmptyMonthSaysWhyItsDelegationsAreNotListed)
{
    work.addPerson({{"Denominazione", "Rossi Mario"}, {"CodiceFiscale", "RSSMRA80A01H501U"}});
    // June gets 700 + 1200.5 = 1900.5 for one client, short of 15000, so two rows are stored and
    // none is listed. The other branch deletes first because July is fetched twice: a second row
    // would change the count of 1 in the last message.
    FakeF24::onImport = [](int mese, int anno) {
        if (mese == 6) {
            delega("RSSMRA80A01H501U", anno, mese, 700, 2);
            delega("RSSMRA80A01H501U", anno, mese, 1200.5, 2);
        } else {
            execute(QStringLiteral("DELETE FROM F24 WHERE Anno = ? AND Mese = ?"), {anno, mese});
            delega("RSSMRA80A01H501U", anno, mese, 20000, 2);
        }
    };
    F24_F *form = openF24();
    ASSERT_NE(form, nullptr);
    // Captured by reference, so assigning "07" later changes what the same handler types at the
    // next press.
    QString month = QStringLiteral("06");
    WhenShown<RichiestaF24_F> ask([&](RichiestaF24_F &dialog) {
        dialog.Mese_T->setText(month);
        dialog.Anno_T->setText(QStringLiteral("2024"));
        dialog.OK_B->click();
    });
    press("Visualizza");
    EXPECT_EQ(bookmarks(form).size(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM F24 WHERE Anno = 2024 AND Mese = 6")).toInt(), 2);
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "Per il mese 06/2024 sono state importate 2 deleghe F24, ma nessuna è da registrare: l'elenco mostra le "
                           "deleghe di almeno 15.000 euro e, per ciascun codice fiscale, quelle minori che insieme raggiungono tale "
                           "importo o che il gestionale ha modificato o eliminato.")});
    desk = ScriptedInteraction::install();
    month = QStringLiteral("07");
    press("Visualizza");
    EXPECT_EQ(bookmarks(form).size(), 1);
    EXPECT_EQ(shown(), QStringList());

    // The operator's filter hiding the month's delegations is named as the reason.
    form->baseGrid()->applyFilter(QStringLiteral("Denominazione = 'Nessuno'"));
    press("Visualizza");
    EXPECT_EQ(bookmarks(form).size(), 0);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Le deleghe F24 da registrare del mese 07/2024 (1) sono nascoste dal filtro impostato.")});
}

// "Consolida": refusals by state, the PIN and the date answered, cancelled or refused.
TEST_F(Deleghe, ConsolidaAsksThePinAndADate)
{
    work.addPerson({{"Denominazione", "Rossi Mario"}, {"CodiceFiscale", "RSSMRA80A01H501U"}});
    work.addPerson({{"Denominazione", "Verdi Anna"}, {"CodiceFiscale", "VRDNNA80A41H501X"}});
    work.addPerson({{"Denominazione", "Bianchi Carlo"}, {"CodiceFiscale", "BNCCRL80A01H501U"}});
    delega("BNCCRL80A01H501U", 0, 0, 20000, 4);
    delega("RSSMRA80A01H501U", 0, 0, 20000, 3);
    delega("VRDNNA80A41H501X", 0, 0, 7500, 2);
    const int largest = delega("VRDNNA80A41H501X", 0, 0, 7500, 2);
    F24_F *form = openF24();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(bookmarks(form).size(), 3);
    DataGrid *rows = grid(form);
    // Makes the row with this name the current one, which is the row Consolida works on. When no
    // name matches, the current row stays where it was.
    const auto choose = [&](const char *name) {
        const int column = form->baseGrid()->ColumnIndex(QStringLiteral("Denominazione"));
        for (int bookmark : bookmarks(form))
            if (rows->column(column).cellValue(bookmark).toString() == QLatin1String(name))
                rows->setBookmark(bookmark);
    };
    choose("Bianchi Carlo");
    press("Consolida");
    choose("Rossi Mario");
    press("Consolida");
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Delega F24 già consolidata!"),
                                    QStringLiteral("Occorre consolidare l'anagrafica prima di procedere per consolidare la delega F24!")}));
    // The state is checked before anything is asked, so the two refusals cost the operator no PIN.
    EXPECT_TRUE(pinQuestions.isEmpty());

    choose("Verdi Anna");
    desk = ScriptedInteraction::install();
    // An empty answer stands for a cancelled question. The wrong PIN is followed by a new
    // question, so the two presses ask three times in all: one cancelled, one wrong, one
    // cancelled.
    typePin(std::nullopt);
    press("Consolida");
    typePin(QStringLiteral("99999"));
    typePin(std::nullopt);
    press("Consolida");
    EXPECT_EQ(pinQuestions.size(), 3);
    EXPECT_TRUE(dateQuestions.isEmpty()) << "no PIN, no date";
    typePin(QStringLiteral("12345"));
    // The right PIN leads to the date, and cancelling there still ends without a call to the link.
    typeDate(std::nullopt);
    press("Consolida");
    EXPECT_EQ(dateQuestions.size(), 1);
    EXPECT_TRUE(FakeF24::calls.isEmpty());
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("20/03/2024"));
    choose("Verdi Anna");
    press("Consolida");
    EXPECT_EQ(FakeF24::calls, QStringList{QStringLiteral("ConsolidaDelega 20/03/2024 %1").arg(largest)}) << "the group's largest id";
    EXPECT_EQ(scalar(QStringLiteral("SELECT Stato FROM F24 WHERE idF24 = ?"), {largest}), QStringLiteral("4"));
    EXPECT_EQ(bookmarks(form).size(), 3) << "requeried: the consolidated group is listed in its new state";
    // Counts questions that came with no answer prepared; zero means the form asked no more than
    // the test foresaw.
    EXPECT_EQ(unexpectedPins, 0);
    EXPECT_EQ(unexpectedDates, 0);
}

// An empty list consolidates nothing and asks nothing.
TEST_F(Deleghe, ConsolidaOnAnEmptyListDoesNothing)
{
    F24_F *form = openF24();
    ASSERT_NE(form, nullptr);
    press("Consolida");
    EXPECT_TRUE(pinQuestions.isEmpty());
    EXPECT_TRUE(FakeF24::calls.isEmpty());
    EXPECT_EQ(shown(), QStringList());
}

// The consolidation's date window refuses what the service form refuses: from 2006 to today.
TEST_F(Deleghe, ConsolidaTakesADateFrom2006ToToday)
{
    work.addPerson({{"Denominazione", "Verdi Anna"}, {"CodiceFiscale", "VRDNNA80A41H501X"}});
    const int id = delega("VRDNNA80A41H501X", 0, 0, 20000, 2);
    F24_F *form = openF24();
    ASSERT_NE(form, nullptr);
    const QDate today = QDate::currentDate();
    const auto display = [](const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); };
    const QString after = QStringLiteral("La data [Data consolidamento] «%1» non può essere successiva a oggi.");
    // One PIN serves four dates: a refused date brings back only the date question, not the PIN.
    typePin(QStringLiteral("12345"));
    // The dates are answered in this order: tomorrow and 31/12/9999 are refused as later than
    // today, 01/01/1900 as earlier than 2006, and today, the last day allowed, is accepted.
    for (const QString &date : {display(today.addDays(1)), QStringLiteral("31/12/9999"), QStringLiteral("01/01/1900"), display(today)})
        typeDate(date);
    press("Consolida");
    EXPECT_EQ(dateQuestions.size(), 4);
    EXPECT_EQ(shown(), (QStringList{after.arg(display(today.addDays(1))), after.arg(QStringLiteral("31/12/9999")),
                                    QStringLiteral("La data [Data consolidamento] «01/01/1900» deve essere dal 2006 a oggi.")}));
    // The link receives only the accepted date, in the dd/MM/yyyy form in which it was typed.
    EXPECT_EQ(FakeF24::calls, QStringList{QStringLiteral("ConsolidaDelega %1 %2").arg(display(today)).arg(id)});
    EXPECT_EQ(unexpectedDates, 0);
}

} // namespace
