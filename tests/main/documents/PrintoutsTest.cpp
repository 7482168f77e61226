/*
 * Exports the risk questionnaire and the privacy notice to PDF and checks the text page by page.
 * OpenReport tests the choices and the firm's data first, and returns false when there is nothing
 * to export; the tests call pdf only after it has returned true. SetUp points the layouts to the
 * built program's folder before a form is made. The notice asks for its date in a dialog during
 * OpenReport, so answerDate has to be called beforehand.
 */
#include "main/controls/QXTextBox.h"
#include "main/controls/Richiesta_F.h"
#include "main/documents/Informativa_prn.h"
#include "main/documents/ValutazioneRischio_Prn.h"
#include "platform/common/SettingsCollection.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/report/ReportControl.h"
#include "tests/main/documents/LetterFirm.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QDate>
#include <QTimer>

class Printouts : public LetterFirm
{
protected:
    void SetUp() override
    {
        LetterFirm::SetUp();
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        // The environment reads its folders from the settings, so the layout path set above takes
        // effect with this call.
        CommonApplication::instance().environment().ReadFolders();
    }
    // Writes to the same file at each call, replacing the earlier export, and returns one string
    // for each page.
    QStringList pdf(ReportControl *report)
    {
        const QString file = output.file(QStringLiteral("stampa.pdf"));
        report->ExportPdf(file);
        return PdfText::pages(file);
    }
    // The date dialog answered with a date, or cancelled with an empty one.
    void answerDate(const QString &date)
    {
        // The dialog keeps OpenReport waiting, so the answer is scheduled beforehand: a shot of
        // zero delay fires as soon as an event loop runs, here the dialog's own. The date is
        // captured by value because this function has returned by then.
        QTimer::singleShot(0, [date] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<Richiesta_F *>(w); dialog && dialog->isVisible()) {
                    dialog->Data_T->setText(date);
                    date.isEmpty() ? dialog->Annulla_B->click() : dialog->OK_B->click();
                }
        });
    }
};

// The questionnaire of natural and legal persons in a name range, three pages numbered
// from 1 for each client, at every rendering.
TEST_F(Printouts, RiskQuestionnaireForANameRange)
{
    ValutazioneRischio_Prn form;
    EXPECT_FALSE(form.OpenReport());
    EXPECT_EQ(shownTexts().value(0), QStringLiteral("E' necessario selezionare il cliente"));
    // Three blanks count as no name, so the client is still missing.
    form.sddadenominazione->setText(QStringLiteral("   "));
    EXPECT_FALSE(form.OpenReport());

    // Two nearly equal names: sddadenominazione is the start of the range and sdadenominazione its
    // end. From Alfa to Bruni Paolo there are two clients with three pages each, hence the six
    // pages below.
    form.sddadenominazione->setText(QStringLiteral("Alfa"));
    form.sdadenominazione->setText(QStringLiteral("Bruni Paolo"));
    ASSERT_TRUE(form.OpenReport()) << qPrintable(errors().join('|'));
    // The same report is exported twice without opening it again, so page numbers or data that
    // carried on from the first export would show in the second.
    for (int rendering = 0; rendering < 2; ++rendering) {
        const QStringList pages = pdf(form.vsr);
        ASSERT_EQ(pages.size(), 6) << qPrintable(errors().join('|'));
        for (int i = 0; i < 6; ++i) {
            // The page number starts again with each client: index 2 is page 3 of the first, index
            // 3 is page 1 of the second.
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Pagina %1 di 3").arg(i % 3 + 1))) << i << qPrintable(pages[i]);
            EXPECT_TRUE(pages[i].contains(i < 3 ? QStringLiteral("Cliente: Alfa S.r.l.") : QStringLiteral("Cliente: Bruni Paolo")));
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Studio: Rossi Mario")));
        }
        EXPECT_TRUE(pages[0].contains(QStringLiteral("a.1. Natura giuridica")));
        EXPECT_TRUE(pages[4].contains(QStringLiteral("b.6. Area geografica di destinazione")));
        EXPECT_TRUE(pages[5].contains(QStringLiteral("COMPORTAMENTO DEL PROFESSIONISTA")));
    }
    // The apostrophe is doubled, as SQL requires inside a quoted string, and the condition on the
    // start of the range appears just once.
    EXPECT_EQ(ValutazioneRischio_Prn::recordSource(QStringLiteral("D'Angelo"), QString()).count(QStringLiteral("descrizione>='D''Angelo'")), 1);

    exec("UPDATE Studio SET PartitaIVA = NULL");
    // The form printed a moment ago, so this refusal shows that the firm's data are checked at
    // each opening of the report.
    EXPECT_FALSE(form.OpenReport());
    EXPECT_TRUE(errors().join('|').contains(QStringLiteral("Non sono ancora stati inseriti i dati dell'anagrafica dello studio")));
}

// A range without assessments says so and prints nothing, not a blank page.
TEST_F(Printouts, RiskQuestionnaireOfARangeWithoutAssessments)
{
    ValutazioneRischio_Prn form;
    form.sddadenominazione->setText(QStringLiteral("Zeta"));
    form.sdadenominazione->setText(QStringLiteral("Zzz"));
    EXPECT_FALSE(form.OpenReport());
    // The whole list is compared, so a second message would fail the test as well. The empty range
    // is told as plain information and adds nothing to errors().
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Nessun dato da stampare")});
    EXPECT_TRUE(errors().isEmpty()) << qPrintable(errors().join('|'));
}

// The notice: the file's text, written with the default when missing, and the town with the date.
TEST_F(Printouts, PrivacyNotice)
{
    const QString ini = CommonApplication::instance().environment().programFolder() + QStringLiteral("informativa.ini");
    // The notice looks for informativa.ini in the program folder. Moved to the output folder, it
    // starts without that file, which brings out the default text.
    CommonApplication::instance().environment().setProgramFolder(output.path());
    const QString file = output.file(QStringLiteral("informativa.ini"));
    exec("UPDATE Studio SET SediTrattamento = 'Via Larga 5'");

    Informativa_prn form;
    // The form is used without the navigator, so the test itself calls Init and then sets the
    // client's parameter.
    form.Init();
    form.parameters()->item(QStringLiteral("IDSoggetto")).setValue(persona);
    QString proposed;
    // Queued ahead of the answer below, so it reads the proposed date before the dialog is
    // cancelled.
    QTimer::singleShot(0, [&proposed] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Richiesta_F *>(w); dialog && dialog->isVisible())
                proposed = dialog->Data_T->textMaskered();
    });
    answerDate(QString());
    // An empty date presses the cancel button, and cancelling the question ends the printing.
    EXPECT_FALSE(form.OpenReport());
    EXPECT_EQ(proposed, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))) << "today, as every date box shows it";

    answerDate(QStringLiteral("26/12/2026"));
    ASSERT_TRUE(form.OpenReport());
    QStringList pages = pdf(form.VSR);
    ASSERT_EQ(pages.size(), 1) << qPrintable(errors().join('|'));
    // The law by its name: a legislative decree, not a ministry's.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("previsti dal Decreto Legislativo 21 novembre 2007, n. 231 in materia di riciclaggio dei proventi di attività illecite.")))
        << qPrintable(pages[0]);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Milano lì 26/12/2026")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Gentile cliente: Verdi Luigi")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Sedi del trattamento: Via Larga 5")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Sede del trattamento:")));
    // The default text is stored in Windows-1252 with a closing line break. The file written below
    // uses the same encoding, and its accented letter would come out wrong if it were read in
    // another.
    EXPECT_EQ(readFile(file), Windows1252::encode(Informativa_prn::TestoPredefinito + QStringLiteral("\r\n")));

    // The file exists now, so its text takes the place of the default. Its line break appears as a
    // blank in the text read from the page.
    writeFile(file, Windows1252::encode(QStringLiteral("  Primo paragrafo.\r\nSecondo paragrafo è qui.  \r\n")));
    answerDate(QStringLiteral("27/12/2026"));
    ASSERT_TRUE(form.OpenReport());
    pages = pdf(form.VSR);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Primo paragrafo. Secondo paragrafo è qui."))) << qPrintable(pages[0]);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Milano lì 27/12/2026")));

    // A folder that cannot be written: the default text prints all the same, and that is told.
    QFile::remove(file);
    // This folder does not exist, so the file can be neither read nor created there.
    CommonApplication::instance().environment().setProgramFolder(output.file(QStringLiteral("manca")));
    answerDate(QStringLiteral("27/12/2026"));
    ASSERT_TRUE(form.OpenReport());
    pages = pdf(form.VSR);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Decreto Legislativo 21 novembre 2007, n. 231"))) << qPrintable(pages[0]);
    EXPECT_TRUE(errors().join('|').contains(QStringLiteral("Impossibile scrivere il file del testo dell'informativa")));
    Q_UNUSED(ini);
}
