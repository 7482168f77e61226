#include "tests/main/reports/ReportFixture.h"

#include "main/controls/HoverControl.h"
#include "main/reports/sgnEffettuateGrid_F.h"
#include "platform/controls/DataGrid.h"
#include "platform/navigator/MenuBase.h"

namespace {

class Register : public ReportForm
{
protected:
    sgnEffettuateGrid_F *openRegister()
    {
        MenuBase menu(&navigator(), QStringLiteral("MenuSegnalazioni.html"));
        EXPECT_TRUE(menu.ExecuteUrl(QStringLiteral("#kv:grid:segnalazioniEffettuate_C")));
        auto *form = qobject_cast<sgnEffettuateGrid_F *>(navigator().activeForm());
        EXPECT_NE(form, nullptr) << errors();
        return form;
    }
    static DataGrid *grid(sgnEffettuateGrid_F *form) { return form->findChild<DataGrid *>(QStringLiteral("gridGeneric")); }
    // Makes the row of that report the current one.
    static void select(sgnEffettuateGrid_F *form, int id)
    {
        grid(form)->setBookmark(bookmarkOf(grid(form), form->baseGrid(), QStringLiteral("IDSegnalazioni"), id));
    }
    static void press(QWidget *form, const char *button)
    {
        auto *control = form->findChild<HoverControl *>(QString::fromLatin1(button));
        ASSERT_NE(control, nullptr) << button;
        emit control->Click();
    }
    QString counter() { return value(QStringLiteral("SELECT Progressivo FROM regarchProgressivi WHERE Tabella = 2 AND Anno = 2024")); }
    QStringList questions() const
    {
        QStringList texts;
        for (const auto &shown : desk->shown())
            if (shown.kind == QLatin1String("msgbox"))
                texts << shown.text;
        return texts;
    }
};

TEST_F(Register, ListsModifiesPrintsAndDeletesAReport)
{
    const int row = registered({{bianchi}});
    ASSERT_TRUE(saveNew({row}, QStringLiteral("10/05/2024"))) << shownMessages();
    ASSERT_TRUE(saveNew({row}, QStringLiteral("11/05/2024"))) << shownMessages();
    const int primo = value(QStringLiteral("SELECT MIN(idSegnalazioni) FROM sgnSegnalazioni")).toInt();
    const int secondo = value(QStringLiteral("SELECT MAX(idSegnalazioni) FROM sgnSegnalazioni")).toInt();

    sgnEffettuateGrid_F *form = openRegister();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(grid(form)->model()->rowCount(), 2);
    EXPECT_FALSE(form->findChild<HoverControl *>(QStringLiteral("BtnNuovo"))->isVisible());

    // "Modifica" opens the report in the report form.
    select(form, secondo);
    press(form, "BtnModifica");
    auto *report = qobject_cast<Segnalazioni_f *>(navigator().activeForm());
    ASSERT_NE(report, nullptr) << errors();
    EXPECT_EQ(report->statoForm(), 3);
    EXPECT_EQ(text(report, "QXNumeroIdentificativo"), QStringLiteral("2"));
    child<QXTextBox>(report, "QXNumeroIdentificativo")->setText(QStringLiteral("5"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_EQ(counter(), QStringLiteral("5")) << "re-synchronised to the highest number";
    navigator().closeForm(report);

    // "stampa" prints the current row's report.
    form = qobject_cast<sgnEffettuateGrid_F *>(navigator().activeForm());
    ASSERT_NE(form, nullptr);
    select(form, primo);
    const int before = stampate;
    form->PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    EXPECT_EQ(stampate, before + 1);
    EXPECT_TRUE(stampa.contains(QStringLiteral("N. identificativo: 1/2024"))) << stampa.toStdString();

    // "Elimina" asks once, deletes every row of the report and sets the counter back.
    select(form, secondo);
    desk->answer(Interaction::Yes);
    press(form, "BtnElimina");
    EXPECT_EQ(questions(), QStringList{"Si desidera eliminare l'elemento selezionato (segnalazione n. 5 del 11/05/2024)?"}) << "the question names the report it deletes";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sgnSegnalazioni WHERE idSegnalazioni = %1").arg(secondo)),
              QStringLiteral("0"));
    for (const char *table : {"sgnPrestazioniSegnalate", "sgnQuadroD"})
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE idSegnalazione = %2").arg(QLatin1String(table)).arg(secondo)),
                  QStringLiteral("0"));
    EXPECT_EQ(counter(), QStringLiteral("1"));
}

// The delete's questions: substituted, sent, both; "No" keeps the report.
TEST_F(Register, ASubstitutedOrSentReportIsDeletedOnlyWhenConfirmed)
{
    const int row = registered({{bianchi}});
    ASSERT_TRUE(saveNew({row}, QStringLiteral("10/05/2024"))) << shownMessages();
    const int id = value(QStringLiteral("SELECT idSegnalazioni FROM sgnSegnalazioni")).toInt();
    const QString sostituita = QStringLiteral("La segnalazione specificata è stata sostituita da altre segnalazioni.");
    const QString spedita = QStringLiteral("La segnalazione indicata è stata spedita.");
    const QString domanda = QStringLiteral("\r\nSi desidera proseguire comunque con l'eliminazione?");

    sgnEffettuateGrid_F *form = openRegister();
    ASSERT_NE(form, nullptr);
    // A substitute of another firm's report of the same number does not count.
    execute(QStringLiteral("INSERT INTO sgnSegnalazioni (Anno, qaNumeroIdentificativo, ProgressivoSostitutiva, "
                           "qaInizialeSostitutiva, idStudio) VALUES (2024, 1, 1, 1, 999)"));
    execute(QStringLiteral("UPDATE sgnSegnalazioni SET Spedita = 1 WHERE idSegnalazioni = %1").arg(id));
    select(form, id);
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::No);
    press(form, "BtnElimina");
    EXPECT_EQ(questions().value(1), spedita + domanda);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sgnSegnalazioni WHERE idSegnalazioni = %1").arg(id)), QStringLiteral("1"));

    // Its own substitute and the sending: both findings, answered together.
    execute(QStringLiteral("UPDATE sgnSegnalazioni SET idStudio = (SELECT idStudio FROM sgnSegnalazioni WHERE idSegnalazioni = %1) "
                           "WHERE idSegnalazioni <> %1").arg(id));
    desk = ScriptedInteraction::install();
    desk->answer(Interaction::Yes);
    desk->answer(2);
    press(form, "BtnElimina");
    bool both = false;
    for (const auto &shown : desk->shown())
        both = both || (shown.kind == QLatin1String("errors") && shown.text == sostituita + QLatin1Char('\n') + spedita);
    EXPECT_TRUE(both) << shownMessages();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sgnSegnalazioni WHERE idSegnalazioni = %1").arg(id)), QStringLiteral("1"));

    // Only substituted, confirmed: this report goes, its substitute stays.
    execute(QStringLiteral("UPDATE sgnSegnalazioni SET Spedita = 0"));
    desk = ScriptedInteraction::install();
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::Yes);
    press(form, "BtnElimina");
    EXPECT_EQ(questions().value(1), sostituita + domanda);
    EXPECT_EQ(column(QStringLiteral("SELECT qaInizialeSostitutiva FROM sgnSegnalazioni")), QStringList{"1"});
}

} // namespace
