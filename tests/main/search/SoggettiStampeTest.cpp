/*
 * Checks what the archive's subject list, subject card and subject grid show and print. The
 * fixture adds to the search archive a second version of Verdi Luca, a cancelled subject and the
 * firm's row, then registers the forms with the navigator under their class names. Each report
 * sent to the output is exported to a PDF and its text kept in pages, so the tests compare printed
 * words and not form state alone. lista() and scheda() clear pages before they print, which makes
 * an empty result mean that nothing came out.
 */
#include "main/controls/QXTextBox.h"
#include "main/search/SchedaSgRegarch_Prn.h"
#include "main/search/RegarchSoggetti_C.h"
#include "main/search/RegarchSoggetti_F.h"
#include "main/search/SoggettiRegarch_prn_F.h"
#include "main/controls/PannelloSoggetti.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/RowStyle.h"
#include "platform/navigator/GridBase.h"
#include <QAbstractItemModel>
#include <QAction>
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"
#include "tests/main/search/SearchFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDesktop.h"

namespace {

// The archive of the search fixture with Verdi Luca in two versions (the first superseded,
// the second in force) and a cancelled subject; the list and the card by their names.
class SoggettiStampe : public ArchiveSearch
{
protected:
    // Runs after the base preparation because it copies and changes subject rows that the
    // registrations have written.
    void SetUp() override
    {
        ArchiveSearch::SetUp();
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        // ReadFolders comes after the PathLayouts setting so that the folder just added is there
        // to be read.
        CommonApplication::instance().environment().ReadFolders();
        DatabaseConnection &archive = databases().regarchConnection();
        // Makes the version in force from the only row of code 3: same code, state 1, the old
        // idSoggetto in idRettificato and NAPOLI as the town.
        archive.Execute(QStringLiteral("INSERT INTO regarchSoggetti (idCodice, idStato, idRettificato, DataRettifica, Denominazione, CodiceFiscale, "
                                       "Comune, Provincia, Indirizzo, Cap, idSesso, DataNascita, ComuneNascita, NumeroDocumento) "
                                       "SELECT idCodice, 1, idSoggetto, '20241003', Denominazione, CodiceFiscale, 'NAPOLI', Provincia, "
                                       "Indirizzo, Cap, idSesso, DataNascita, ComuneNascita, NumeroDocumento FROM regarchSoggetti WHERE idCodice = '3'"));
        // The condition on state 0 picks the original row alone, since the copy already holds
        // state 1.
        archive.Execute(QStringLiteral("UPDATE regarchSoggetti SET idStato = 3 WHERE idCodice = '3' AND idStato = 0"));
        // Code 9 leaves a gap after the four registered subjects, and state 2 makes this the one
        // cancelled subject. Its code is the highest but its name comes before Rossi and Verdi,
        // which lets the tests tell the two sort orders apart.
        archive.Execute(QStringLiteral("INSERT INTO regarchSoggetti (idCodice, idStato, idRettificato, DataRettifica, Denominazione, idSesso) "
                                       "VALUES ('9', 2, 0, '20241005', 'NERI ANNA', '2')"));
        // The row takes the current IDStudio as its code, which is how the card finds the firm to
        // print.
        BoundStatement::execute(archive,
                                QStringLiteral("INSERT INTO regarchStudio (idCodice, Cognome, Nome) VALUES (?, 'Bianchi', 'Carla')"),
                                {folder.settings().item(QStringLiteral("IDStudio")).value().toString()});
        // The keys are in capitals while the tests ask for the classes in other cases. The factory
        // also notes the new form in elenco, the way lista() gets hold of it.
        nav.host.classes[QStringLiteral("STAMPASOGGETTIREGARCH")] = [this] { return elenco = new SoggettiRegarch_prn_F; };
        nav.host.classes[QStringLiteral("SCHEDASOGGETTOREGARCH_PRN")] = [] { return new SchedaSgRegarch_Prn; };
        // Every report gets its own file, soggetti1.pdf, soggetti2.pdf and so on, and pages holds
        // the text of the latest one only.
        nav.navigator.setReportOutput({[this](QObject *report) {
                                           const QString file = folder.file(QStringLiteral("soggetti%1.pdf").arg(++printed));
                                           qobject_cast<ReportControl *>(report)->ExportPdf(file);
                                           pages = PdfText::pages(file);
                                       },
                                       {}});
    }
    // Opens the list, lets the caller change its controls and presses the preview button. The
    // callback has to run before the button, as the filter is made from the controls.
    QString lista(const std::function<void(SoggettiRegarch_prn_F *)> &set = {})
    {
        pages.clear();
        // Reset so that a form left from an earlier call is not taken for the new one when the
        // class fails to open.
        elenco = nullptr;
        nav.navigator.openClass(QStringLiteral("stampasoggettiregarch"));
        if (!elenco) {
            ADD_FAILURE() << errors().join(QLatin1Char(10)).toStdString();
            return QString();
        }
        if (set)
            set(elenco);
        nav.navigator.PressButton(Navigator::PrintToolbar, QStringLiteral("Anteprima"));
        return pages.join(QLatin1Char(' '));
    }
    // Takes idSoggetto values, which name single versions, and not subject codes. The parameter
    // must be set between PrintObject and Run; the result is what Run reports.
    bool scheda(const QString &ids)
    {
        pages.clear();
        PrintRequest request = nav.navigator.PrintObject(QStringLiteral("SchedaSoggettoRegarch_prn"));
        request.parameters()->item(QStringLiteral("idSoggetto")).setValue(ids);
        return request.Run();
    }
    // Gives -1 for a name that is not in the text, which is less than any position found. The name
    // is read as UTF-8 because of the accent in D´ANGELO.
    static int posizione(const QString &text, const char *name) { return text.indexOf(QString::fromUtf8(name)); }

    SoggettiRegarch_prn_F *elenco = nullptr;
    // Text of the last exported PDF, one entry a page.
    QStringList pages;
    // Counts the exports of this test and numbers their files; it starts at 0 for each test.
    int printed = 0;
};

TEST_F(SoggettiStampe, TheListFiltersByStateAndOrdersByTheOptionsLayout)
{
    // With the controls untouched the list holds all four states and goes by code.
    const QString all = lista();
    EXPECT_TRUE(all.contains(QStringLiteral("ELENCO SOGGETTI DELL'ARCHIVIO"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("1 ROSSI MARIO Stato: In essere")));
    EXPECT_TRUE(all.contains(QStringLiteral("3 VERDI LUCA Stato: Modificato ")));
    EXPECT_TRUE(all.contains(QStringLiteral("3 VERDI LUCA Stato: Modificato in essere")));
    EXPECT_TRUE(all.contains(QStringLiteral("9 NERI ANNA Stato: Annullato")));
    // This is the heading of the card, so its absence shows that the list was printed and not the
    // card.
    EXPECT_FALSE(all.contains(QStringLiteral("ANAGRAFICA SOGGETTI")));
    // Rossi has code 1 and Alfa code 4, while by name Alfa would come first, so this order can
    // only come from the code.
    EXPECT_LT(posizione(all, "ROSSI"), posizione(all, "ALFA")) << "by code";
    EXPECT_EQ(elenco->layout(), QStringLiteral("clienti_codice.xml"));

    // The range drops Rossi, whose code is 1. Neri has code 9 and lies inside it, so only the
    // unticked box for cancelled subjects keeps her out.
    const QString ranged = lista([](SoggettiRegarch_prn_F *f) {
        f->chkannullate->setValue(false);
        f->QXdacodice->setText(QStringLiteral("2"));
        f->QXacodice->setText(QStringLiteral("9"));
    });
    // Only the unticked state adds a condition; the boxes still ticked leave no trace in the text.
    EXPECT_EQ(elenco->strfiltro(), QStringLiteral("cod >= 2 and cod <= 9 and idstato <> 2"));
    for (const char *shown : {"D´ANGELO ANNA", "VERDI LUCA", "ALFA SRL"})
        EXPECT_TRUE(ranged.contains(QString::fromUtf8(shown))) << shown;
    for (const char *left : {"ROSSI", "NERI"})
        EXPECT_FALSE(ranged.contains(QString::fromLatin1(left))) << left;

    // With these three boxes empty the list has to come out without subjects, not without a
    // restriction.
    const QString none = lista([](SoggettiRegarch_prn_F *f) {
        for (CheckBox *box : {f->chkinessere, f->chkmodificate, f->chkannullate})
            box->setValue(false);
    });
    EXPECT_FALSE(none.contains(QStringLiteral("ROSSI")) || none.contains(QStringLiteral("NERI")) || none.contains(QStringLiteral("VERDI")));

    // Every call of lista() works on a new form, so the boxes emptied above are ticked again and
    // the filter holds the name alone.
    const QString byName = lista([](SoggettiRegarch_prn_F *f) {
        f->Optdenominazione->setValue(true);
        f->qxdadenominazione->setText(QStringLiteral("D'ANGELO"));
    });
    EXPECT_EQ(elenco->layout(), QStringLiteral("clienti_denominazione.xml"));
    // The apostrophe typed once is doubled, as an SQL text literal needs.
    EXPECT_EQ(elenco->strfiltro(), QStringLiteral("denominazione >= 'D''ANGELO'"));
    // Neri has code 9 and Rossi code 1, so this order proves the sort by name.
    EXPECT_LT(posizione(byName, "NERI"), posizione(byName, "ROSSI")) << "by name";
    EXPECT_FALSE(byName.contains(QStringLiteral("ALFA SRL")));
}

TEST_F(SoggettiStampe, AnImpossibleDateIsRefusedAndNothingIsPrinted)
{
    // Messages may already have been shown during the preparation, so the test counts from here.
    const qsizetype before = desk->shown().size();
    // April has 30 days. The text is refused when the preview is pressed, pages stays empty, and
    // an empty QString equals a null one in this comparison.
    EXPECT_EQ(lista([](SoggettiRegarch_prn_F *f) { f->qxdata[1]->setText(QStringLiteral("31/04/2024")); }), QString());
    EXPECT_EQ(printed, 0);
    ASSERT_EQ(desk->shown().size(), before + 1);
    // One bad field gives one message with one entry, which quotes the text typed and names the
    // field.
    ASSERT_EQ(desk->shown().last().entries.size(), 1);
    EXPECT_EQ(desk->shown().last().entries[0].description,
              QStringLiteral("La data «31/04/2024» del campo \"Data modifica al\" non è valida."));
}

TEST_F(SoggettiStampe, TheCardPrintsEachSubjectNamed)
{
    // The card works on version ids, so the codes are first turned into idSoggetto. Rossi and Alfa
    // have one version each, which makes the first row the right one.
    const QString rossi = scalar(QStringLiteral("SELECT idSoggetto FROM regarchSoggetti WHERE idCodice = '1'"));
    const QString alfa = scalar(QStringLiteral("SELECT idSoggetto FROM regarchSoggetti WHERE idCodice = '4'"));
    ASSERT_TRUE(scheda(rossi + QStringLiteral(", ") + alfa)) << errors().join(QLatin1Char(10)).toStdString();
    const QString text = pages.join(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("ANAGRAFICA SOGGETTI"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 ROSSI MARIO Stato: In essere Codice fiscale:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sesso: M")));
    EXPECT_TRUE(text.contains(QStringLiteral("4 ALFA SRL Stato: In essere")));
    // Two cards are printed but the label appears once, on Rossi's.
    EXPECT_EQ(text.count(QStringLiteral("Sesso:")), 1) << "the legal person's blank sex shows a blank";
    EXPECT_FALSE(text.contains(QStringLiteral("VERDI")));

    // The firm's row is found by its code: the subjects' own firm column holds blanks only.
    SchedaSgRegarch_Prn card;
    // The card is driven here without the navigator: Init, then the parameter, then OpenReport,
    // which makes the record source read below.
    card.Init();
    card.parameters()->item(QStringLiteral("IDSoggetto")).setValue(rossi);
    ASSERT_TRUE(card.OpenReport());
    // The report's record source is itself a select, so it can be wrapped in brackets and asked
    // for the firm's name. The expected name is the one SetUp put into regarchStudio.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cognome || ' ' || Nome FROM (") + card.VSR->dataSource().recordSource() + QLatin1Char(')')),
              QStringLiteral("Bianchi Carla"));
}

TEST_F(SoggettiStampe, ACardWithoutValidIdsPrintsNothing)
{
    // None of these is a list of numbers parted by commas: nothing, blanks only, text with
    // brackets and words, a semicolon as separator, and a gap between two commas.
    const char *const lists[] = {"", "   ", "1) OR (1=1", "3;4", "1,,2"};
    for (const char *ids : lists) {
        SCOPED_TRACE(ids);
        // Cleared in every round, so the single entry expected below belongs to the list under
        // test.
        ErrorReporter::instance().Clear();
        SchedaSgRegarch_Prn card;
        card.Init();
        card.parameters()->item(QStringLiteral("IDSoggetto")).setValue(QString::fromLatin1(ids));
        EXPECT_FALSE(card.OpenReport());
        ASSERT_EQ(ErrorReporter::instance().entries().size(), 1);
        EXPECT_EQ(ErrorReporter::instance().entries()[0].source, Utility::ProgramName() + QStringLiteral(".SchedaSgRegarch_Prn.IFormPrintable_OpenReport"));
        EXPECT_TRUE(ErrorReporter::instance().entries()[0].flag) << "collected";
    }
}

TEST_F(SoggettiStampe, TheSubjectGridShowsEveryVersionInItsColourAndPrintsItsCards)
{
    // The grid's class and its form are registered under the same key; openGrid needs both.
    nav.host.classes[QStringLiteral("REGARCHSOGGETTI_C")] = [] { return new RegarchSoggetti_C; };
    nav.host.grids[QStringLiteral("REGARCHSOGGETTI_C")] = [] { return new RegarchSoggetti_F; };
    nav.navigator.openGrid(QStringLiteral("regarchsoggetti_c"));
    auto *form = qobject_cast<RegarchSoggetti_F *>(nav.navigator.activeForm());
    ASSERT_NE(form, nullptr) << errors().join(QLatin1Char(10)).toStdString();
    auto *grid = form->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
    QAbstractItemModel *model = grid->model();
    // The model loads its rows in portions and rowCount counts the loaded ones, so everything is
    // fetched before the rows are read.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    GridBase *base = form->baseGrid();
    const int codice = base->ColumnIndex(QStringLiteral("idCodice"));
    const int stato = base->ColumnIndex(QStringLiteral("idStato"));
    QStringList rows;
    QList<quint32> colours;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Cells and row styles are asked for by bookmark, not by row position, so the position is
        // translated first.
        const int bookmark = grid->RowBookmark(row).toInt();
        rows << grid->column(codice).cellValue(bookmark).toString() + QLatin1Char('/') + grid->column(stato).cellValue(bookmark).toString();
        RowStyle style;
        form->gridGeneric_FetchRowStyle(0, bookmark, style);
        // A style without a colour would be noted as 1. The zeros expected below therefore mean
        // that black was set, not that nothing was.
        colours << style.foreColor.value_or(1);
    }
    EXPECT_EQ(rows, (QStringList{"1/0", "2/0", "3/3", "3/1", "4/0", "9/2"})) << "codes as numbers, the oldest version first";
    // Row by row with the list above: grey for the superseded Verdi (3/3), red for the cancelled
    // Neri (9/2), black for the others. Blue is in the high byte, so 0x4040FF is a red.
    EXPECT_EQ(colours, (QList<quint32>{0, 0, 0xC0C0C0, 0, 0, 0x4040FF}));
    RowStyle renamed;
    BoundStatement::execute(databases().regarchConnection(), QStringLiteral("UPDATE regarchSoggetti SET idStato = 4 WHERE idCodice = '4'"), {});
    // The change went straight to the database, so the grid must query again and fetch its rows
    // again. Alfa is still the fifth row, position 4.
    base->Requery();
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    form->gridGeneric_FetchRowStyle(0, grid->RowBookmark(4).toInt(), renamed);
    EXPECT_EQ(renamed.foreColor.value_or(1), 0xFF0000u) << "a changed name in blue";

    // Either version of Verdi Luca gives the panel the code, not the version.
    grid->setBookmark(grid->RowBookmark(2).toInt());
    // Position 2 is the superseded version, 3/3 in the list above.
    form->gridGeneric_RowColChange();
    EXPECT_EQ(form->pannello()->idsoggetto, 3);

    // Prints the current row only. The text looked for is also the start of "Modificato in
    // essere", so the check after it is what shows that the version in force was not printed.
    form->mnuSelezionato_Click();
    EXPECT_TRUE(pages.join(QLatin1Char(' ')).contains(QStringLiteral("3 VERDI LUCA Stato: Modificato "))) << pages.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(pages.join(QLatin1Char(' ')).contains(QStringLiteral("Modificato in essere")));
    // Prints the whole grid, so the version in force, missing from the print before, has to appear
    // now.
    form->mnuTutti_Click();
    const QString all = pages.join(QLatin1Char(' '));
    for (const char *name : {"ROSSI MARIO", "D´ANGELO ANNA", "ALFA SRL", "NERI ANNA", "Modificato in essere"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(grid->bookmark(), grid->RowBookmark(2)) << "the current row stays";
}

TEST_F(SoggettiStampe, TheSubjectGridOpensTheShortGuideOrSaysWhyNot)
{
    // The navigator is new for each test, so the grid is registered again.
    nav.host.classes[QStringLiteral("REGARCHSOGGETTI_C")] = [] { return new RegarchSoggetti_C; };
    nav.host.grids[QStringLiteral("REGARCHSOGGETTI_C")] = [] { return new RegarchSoggetti_F; };
    nav.navigator.openGrid(QStringLiteral("regarchsoggetti_c"));
    ASSERT_NE(qobject_cast<RegarchSoggetti_F *>(nav.navigator.activeForm()), nullptr) << errors().join(QLatin1Char(10)).toStdString();
    {
        TestDesktop desktop;
        desktop.associate(QStringLiteral("visore"));
        nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("miniguida"));
        EXPECT_EQ(desktop.calls(), QByteArray(KV_BIN_DIR "/miniguida.pdf|\n")) << "the guide the build made";
        EXPECT_TRUE(shownErrors().isEmpty()) << shownErrors().join(QLatin1Char(10)).toStdString();
    }

    TempFolder empty;
    // The guide is looked for in the program folder, which now points to an empty one, so the
    // button has to show a message with the full path it tried.
    CommonApplication::instance().environment().setProgramFolder(empty.path());
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("miniguida"));
    EXPECT_TRUE(shownErrors().join(QLatin1Char(10)).contains(QDir(empty.path()).filePath(QStringLiteral("miniguida.pdf"))))
        << "a guide that is not there is said: " << shownErrors().join(QLatin1Char(10)).toStdString();
}

} // namespace
