/*
 * Registers services in the archive, opens the grid that lists them and presses its "Modifica" and
 * "Elimina" buttons as an operator would. Where a test needs rows, it registers them before
 * openGrid, then selects one and presses. Answers to the PIN and date questions are set with
 * typePin and typeDate before the press that asks for them. Results are read from three sides: the
 * rows shown, the messages and questions recorded, and the table regarchPrestazioni. Two tests
 * change that table behind the open grid, so that its list is out of date when the button is
 * pressed.
 */
#include "main/archive/ModificaEliminaRegarchGrid_F.h"
#include "tests/main/archive/ArchiveFixture.h"

namespace {

using ChangeGrid = ArchiveGrids;

// Columns passed to rows(), which gives one text per row: the values in this order joined by "|",
// then the row's colour as a last field.
const QStringList kShown{"Numero", "Data", "Importo", "Descrizione"};

TEST_F(ChangeGrid, AnEmptyGridTellsThatNoRowIsSelected)
{
    auto *form = openGrid<ModificaEliminaRegarchGrid_F>(QStringLiteral("modificaeliminaregarch_c"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Modifica/Annulla registrazione"));
    EXPECT_TRUE(rows(form, kShown).isEmpty());
    // Both buttons stop at the same message, so two presses give it twice. "Elimina" tests the
    // selection before it asks the PIN, as the empty pinQuestions below shows.
    press(form, "BtnModifica");
    press(form, "BtnElimina");
    EXPECT_EQ(shownMessages(), (QStringList{"Nessun record selezionato", "Nessun record selezionato"}));
    EXPECT_TRUE(pinQuestions.isEmpty());
}

TEST_F(ChangeGrid, ModificaOpensTheServiceFormOnTheEnginesCopy)
{
    const int due = registered({{bianchi}, {verdi}});
    // An amount of 0 with ImportoIndeterminato set is listed as "non determinabile" followed by
    // two spaces; the expected row below needs both.
    const int indeterminata = registered({{alfa}}, {{"ImportoEuro", 0.0}, {"IDValute", 0}, {"ImportoIndeterminato", 1},
                                                     {"Descrizione", "Perizia"}});
    auto *form = openGrid<ModificaEliminaRegarchGrid_F>(QStringLiteral("modificaeliminaregarch_c"));
    ASSERT_NE(form, nullptr);
    // Two persons show as one row with the higher archive id; every row in black.
    EXPECT_EQ(rows(form, QStringList{"IDPrestazione"} + kShown),
              (QStringList{QStringLiteral("%1|000001|15/03/2024|15.000,00|CONSULENZA FISCALE|#000000").arg(due),
                           QStringLiteral("%1|000002|15/03/2024|non determinabile  |PERIZIA|#000000").arg(indeterminata)}));

    select(form, due);
    press(form, "BtnModifica");
    auto *service = qobject_cast<Prestazione_F *>(navigator().activeForm());
    ASSERT_NE(service, nullptr) << shownMessages();
    const auto parameters = form->baseGrid()->gridClass()->parametersClass();
    // Two ids are in play from here: the parameter IDPrestazioneRegarch keeps the archive id of
    // the selected row, while the grid's field IDPrestazione now holds the id of the copy in
    // tmpPrestazioni. They come from different tables and must not be exchanged.
    EXPECT_TRUE(parameters->item(QStringLiteral("ModificaEliminaRegarch")).value().toBool());
    EXPECT_EQ(parameters->item(QStringLiteral("IDPrestazioneRegarch")).value().toInt(), due);
    EXPECT_EQ(form->baseGrid()->gridClass()->fieldsClass()->item(QStringLiteral("IDPrestazione")).value().toString(),
              value(QStringLiteral("SELECT IDPrestazione FROM tmpPrestazioni")));
    // The registration of two persons is copied as one service with two person rows, not as two
    // services.
    EXPECT_EQ(service->righePersone().size(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tmpPrestazioni")), QStringLiteral("1"));
    navigator().closeForm(service);
}

TEST_F(ChangeGrid, ACopyThatFailsOpensNoForm)
{
    const int row = registered({{bianchi}});
    // Opened before the delete, so the grid still lists the row and it can be selected.
    auto *form = openGrid<ModificaEliminaRegarchGrid_F>(QStringLiteral("modificaeliminaregarch_c"));
    ASSERT_NE(form, nullptr);
    // Gone behind the grid's back: the engine finds nothing to copy.
    execute(QStringLiteral("DELETE FROM regarchPrestazioni"));
    select(form, row);
    press(form, "BtnModifica");
    // The active form is still the grid: a copy that fails stops the change before a service form
    // is opened, and the operator gets a message.
    EXPECT_EQ(navigator().activeForm(), form);
    EXPECT_FALSE(shownMessages().isEmpty());
}

TEST_F(ChangeGrid, AnnullaAsksThePinAndTheDateThenCancels)
{
    const int row = registered({{bianchi}, {verdi}});
    const int other = registered({{alfa}});
    auto *form = openGrid<ModificaEliminaRegarchGrid_F>(QStringLiteral("modificaeliminaregarch_c"));
    ASSERT_NE(form, nullptr);
    const QStringList before = archive();

    select(form, row);
    // On the first press the PIN is given up, so no date is asked. On the second the PIN is right
    // but the date is given up. That is why dateQuestions holds one entry after two presses, and
    // why the archive still equals the copy taken before.
    typePin(std::nullopt);
    press(form, "BtnElimina");
    typePin(QStringLiteral("12345"));
    typeDate(std::nullopt);
    press(form, "BtnElimina");
    EXPECT_EQ(archive(), before);
    EXPECT_EQ(dateQuestions, QStringList{"Data elimina"});
    EXPECT_EQ(dateSentences, QStringList{"Data da cui decorre l'eliminazione dall'Archivio Unico:"});

    // The row is still selected after the two abandoned presses. The wrong PIN 54321 gives a
    // message and the question comes again, answered with 12345. With one question in each earlier
    // press, that makes the 4 counted below.
    typePin(QStringLiteral("54321"));
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2024"));
    press(form, "BtnElimina");
    // DISTINCT over the two person rows of 000001 gives one result only if both took state 2 and
    // the same date, typed as 01/04/2024 and stored as 20240401.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT idStato || ' ' || DataRettifica FROM regarchPrestazioni WHERE idProgressivo = '000001'")),
              QStringList{"2 20240401"});
    EXPECT_EQ(navigator().statusText(), QStringLiteral("Registrazione 000001 annullata."));
    // The press itself refreshes the grid: the cancelled registration has gone and the other one
    // is the only row left.
    EXPECT_EQ(rows(form, {"IDPrestazione"}), QStringList{QStringLiteral("%1|#000000").arg(other)});
    EXPECT_EQ(pinQuestions.size(), 4);
    EXPECT_EQ(unexpectedPins + unexpectedDates, 0);
    EXPECT_TRUE(shownMessages().contains(QStringLiteral("Codice P.I.N. errato!"))) << shownMessages();
}

TEST_F(ChangeGrid, AFailedCancellationIsShownAndTheRowStays)
{
    const int row = registered({{bianchi}});
    auto *form = openGrid<ModificaEliminaRegarchGrid_F>(QStringLiteral("modificaeliminaregarch_c"));
    ASSERT_NE(form, nullptr);
    // Changed from another workstation after the grid listed it.
    execute(QStringLiteral("UPDATE regarchPrestazioni SET idStato = '3'"));
    select(form, row);
    // PIN and date are both answered, so the refusal comes from the cancellation itself, after the
    // questions, and not from an abandoned one.
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2024"));
    press(form, "BtnElimina");
    EXPECT_TRUE(shownMessages().contains(
        QStringLiteral("La registrazione è stata modificata da un'altra postazione: riaprirla e ripetere la modifica.")))
        << shownMessages();
    EXPECT_EQ(rows(form, {"IDPrestazione"}).size(), 1);
}

TEST_F(ChangeGrid, APinThatCannotBeVerifiedIsShown)
{
    registered({{bianchi}});
    auto *form = openGrid<ModificaEliminaRegarchGrid_F>(QStringLiteral("modificaeliminaregarch_c"));
    ASSERT_NE(form, nullptr);
    execute(QStringLiteral("UPDATE Studio SET CodicePIN = NULL"));
    setOperator(QStringLiteral("Segreteria"));
    select(form, value(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt());
    // No PIN is set to be typed: with CodicePIN Null in Studio the press ends in the message
    // below, before the date question.
    press(form, "BtnElimina");
    EXPECT_TRUE(shownMessages().contains(
        QStringLiteral("Per poter continuare è necessario inserire il codice P.I.N. dal lavoro anagrafica studio!")))
        << shownMessages();
    EXPECT_TRUE(dateQuestions.isEmpty());
}

// Numbers restart every year: changing or cancelling a registration of 2024 leaves the
// registration of 2025 with the same number as it was.
TEST_F(ChangeGrid, ChangingOrCancellingLeavesTheSameNumberOfAnotherYearAlone)
{
    // Numbers are drawn by year: this one is 000001 of 2024 and the next 000002 of 2024. The two
    // registrations of nextYear take 000001 and 000002 of 2025, so both the cancelled and the
    // changed number have a twin.
    const int cancelled = registered({{bianchi}});
    const int changed = registered({{verdi}}, {{"DataRegistrazione", "20240316"}});
    const QVariantMap nextYear{{"DataRegistrazione", "20250315"}, {"DataFinePrestazione", "20251231"}};
    registered({{alfa}}, nextYear);
    registered({{bianchi}}, nextYear);
    // Reads state and DataRettifica as well as the numbers, so a cancellation that reached a twin
    // would show. It filters on Data, the registration's own date, so the 2024 rows stay out
    // although they are cancelled and rectified with a date in 2025.
    const auto year2025 = [&] {
        return column(QStringLiteral("SELECT idPrestazione || ' ' || idProgressivo || ' ' || idStato || ' ' || DataRettifica"
                                     " FROM regarchPrestazioni WHERE Data LIKE '2025%' ORDER BY idPrestazione"));
    };
    const QStringList before = year2025();
    // Without this guard an empty list before and after would compare equal and prove nothing.
    ASSERT_EQ(before.size(), 2);
    auto *form = openGrid<ModificaEliminaRegarchGrid_F>(QStringLiteral("modificaeliminaregarch_c"));
    ASSERT_NE(form, nullptr);

    select(form, cancelled);
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2025"));
    press(form, "BtnElimina");
    EXPECT_EQ(value(QStringLiteral("SELECT idStato FROM regarchPrestazioni WHERE idPrestazione = %1").arg(cancelled)), QStringLiteral("2"));

    select(form, changed);
    press(form, "BtnModifica");
    QPointer<Prestazione_F> service = qobject_cast<Prestazione_F *>(navigator().activeForm());
    ASSERT_NE(service, nullptr) << shownMessages();
    tab(service->Totale_T, QStringLiteral("26000"));
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2025"));
    // Its date precedes the archive's latest registration: the operator goes on.
    desk->answer(1);
    save();
    // The rectification is a new row that points to the old one through idRettificato and carries
    // the new amount; the count of 1 rules out a second copy.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM regarchPrestazioni WHERE idRettificato = %1 AND Importo = 26000").arg(changed)),
              QStringLiteral("1"));
    EXPECT_EQ(year2025(), before);
}

} // namespace

namespace {

// A rectification saved from the grid's "Modifica" closes the service form; the grid
// shows the stored amount at once, with its headings.
TEST_F(ChangeGrid, ARectificationClosesTheFormAndTheGridShowsItStored)
{
    const int row = registered({{bianchi}}, {{"ImportoEuro", 25000.0}});
    auto *form = openGrid<ModificaEliminaRegarchGrid_F>(QStringLiteral("modificaeliminaregarch_c"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(rows(form, {"Importo"}), QStringList{"25.000,00|#000000"});
    select(form, row);
    press(form, "BtnModifica");
    // QPointer turns null if saving destroys the form, so the test below can ask for it without
    // touching a deleted object.
    QPointer<Prestazione_F> service = qobject_cast<Prestazione_F *>(navigator().activeForm());
    ASSERT_NE(service, nullptr) << shownMessages();
    tab(service->Totale_T, QStringLiteral("26000"));
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2024"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_FALSE(navigator().forms().contains(service.data())) << "the rectified service's form closes";
    // Still one row: the rectified amount replaces the 25.000,00 listed before, without a new
    // select or openGrid.
    EXPECT_EQ(rows(form, {"Importo"}), QStringList{"26.000,00|#000000"});
    // Collects the headings of the visible columns after the refresh, so headings lost when the
    // grid was read again would be noticed.
    const QStringList headings = [&] {
        QStringList shown;
        QAbstractItemModel *model = grid(form)->model();
        for (int i = 0; i < model->columnCount(); ++i)
            if (!grid(form)->isColumnHidden(i))
                shown << model->headerData(i, Qt::Horizontal).toString();
        return shown;
    }();
    EXPECT_TRUE(headings.contains(QStringLiteral("Numero"))) << headings.join(QLatin1Char('|')).toStdString();
}

} // namespace
