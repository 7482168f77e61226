#include "tests/main/staff/StaffFixture.h"
#include "tests/support/TestDesktop.h"
#include "tests/support/WhenShown.h"

#include <QPushButton>

namespace {

// Every message of the staff and training windows, each from the action that shows it.
class StaffErrors : public Staff
{
protected:
    void SetUp() override
    {
        Staff::SetUp();
        firmRecord(QStringLiteral("RSSMRA70A01H501S"));
        desktop.associate(QStringLiteral("viewer"));
        const qint64 rossi = person(QStringLiteral("Rossi"), QStringLiteral("Anna"));
        execute(QStringLiteral("UPDATE incaricato SET CodiceFiscale = 'RSSMRA70A01H501S'"));
        execute(QStringLiteral("INSERT INTO formazione (Descrizione, Data, Durata) VALUES ('Corso', '20240312', 2)"));
        execute(QStringLiteral("INSERT INTO formazioneincaricati (idformazione, idincaricato) SELECT max(idFormazione), ? FROM formazione"),
                {rossi});
    }
    void newStaff(const QString &codiceFiscale, const QString &nome)
    {
        ASSERT_TRUE(openGrid("incaricato_c")->baseGrid()->NewRecord());
        type(active(), {codiceFiscale, nome, QStringLiteral("Bianchi"), QStringLiteral("Torino"), QStringLiteral("Segreteria")});
        save();
    }
    void newPlan(bool date, bool anyone)
    {
        ASSERT_TRUE(openGrid("formazione_C")->baseGrid()->NewRecord());
        active()->findChild<QXTextBox *>(QStringLiteral("descrizione"))->setText(QStringLiteral("Brochure"));
        if (date)
            active()->findChild<QXTextBox *>(QStringLiteral("Data"))->setText(QStringLiteral("01/02/2024"));
        if (!anyone)
            active()->findChild<ListView *>(QStringLiteral("lstIncaricati"))->setChecked(0, false);
        save();
    }
    void certificates(const std::function<void(FiltroIncaricati_F &)> &act, const std::function<void(DataGrid *)> &before = {})
    {
        auto *grid = openGrid("grdAvvenutaFormazione_C");
        ASSERT_NE(grid, nullptr);
        if (before)
            before(grid->findChild<DataGrid *>(QStringLiteral("gridGeneric")));
        WhenShown<FiltroIncaricati_F> dialog([&](FiltroIncaricati_F &d) {
            act(d);
            if (d.isVisible())
                d.cmdAnnulla->click();
        });
        nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    }

    TestDesktop desktop;
};

TEST_F(StaffErrors, EachMessageComesFromItsAction)
{
    const QString modello = folder.file(QStringLiteral("ModelliRTF/09 - Dichiarazione di avvenuta formazione del personale.rtf"));
    const struct
    {
        const char *message;
        std::function<void()> action;
    } cases[] = {
        {"Il valore del campo Codice Fiscale è obbligatorio!", [&] { newStaff(QString(), QStringLiteral("Luigi")); }},
        {"Nome Non Inserito!", [&] { newStaff(QStringLiteral("BNCLGU80A01L219X"), QString()); }},
        {"In archivio è già presente un incaricato con lo stesso codice fiscale.",
         [&] {
             desk->answer(2);
             newStaff(QStringLiteral("RSSMRA70A01H501S"), QStringLiteral("Luigi"));
         }},
        {"Il Codice fiscale non risulta corretto.",
         [&] {
             desk->answer(1);
             desk->answer(2);
             newStaff(QStringLiteral("RSSMRA70A01H501X"), QStringLiteral("Luigi"));
         }},
        {"Per stampare la lista degli incaricati è indispensabile inserire l'anagrafica studio (Menu Lavori di servizio > Anagrafica "
         "studio)",
         [&] {
             execute(QStringLiteral("UPDATE Studio SET CodiceFiscale = NULL"));
             openGrid("incaricato_c");
             nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
             execute(QStringLiteral("UPDATE Studio SET CodiceFiscale = 'RSSMRA70A01H501S'"));
         }},
        {"data Non Inserito!", [&] { newPlan(false, true); }},
        {"Non è stato selezionato nessun incaricato per questa formazione.\r\n\r\nContinuare?",
         [&] {
             desk->answer(Interaction::No);
             newPlan(true, false);
         }},
        {"Non ci sono elementi selezionati.",
         [&] { certificates([](FiltroIncaricati_F &) {}, [](DataGrid *rows) { rows->setCurrentIndex(QModelIndex()); }); }},
        {"Nessun elemento selezionato!",
         [&] {
             desk->answer(QStringLiteral("Anteprima a video"));
             certificates([](FiltroIncaricati_F &d) {
                 d.lstIncaricati->setChecked(0, false);
                 d.cmdContinua->click();
             });
         }},
        {"Nessun occorrenza da stampare",
         [&] {
             desk->answer(QStringLiteral("Anteprima a video"));
             certificates([](FiltroIncaricati_F &d) {
                 // The plan goes while its attendees are chosen.
                 execute(QStringLiteral("UPDATE formazione SET idFormazione = idFormazione + 100"));
                 d.cmdContinua->click();
             });
             execute(QStringLiteral("UPDATE formazione SET idFormazione = idFormazione - 100"));
         }},
        {nullptr,
         [&] {
             QFile::remove(modello);
             desk->answer(QStringLiteral("Anteprima a video"));
             certificates([](FiltroIncaricati_F &d) { d.cmdContinua->click(); });
         }},
    };
    for (const auto &c : cases) {
        const QString expected = c.message ? QString::fromUtf8(c.message) : QStringLiteral("Impossibile trovare il file: ") + modello;
        const qsizetype before = shown().size();
        c.action();
        const QStringList seen = shown().mid(before);
        EXPECT_FALSE(seen.filter(expected).isEmpty()) << expected.toStdString() << " not in: " << seen.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(desk->pendingAnswers(), 0) << expected.toStdString();
        discard();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM incaricato")), QStringLiteral("1")) << "no refused entry was stored";
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM formazione")), QStringLiteral("1"));
}

} // namespace
