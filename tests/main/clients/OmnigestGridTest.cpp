/*
 * Drives the window of the clients imported from Omnigest as an operator would, through the
 * navigator's toolbar, the grid's buttons and the scripted answers to its questions. The fixture
 * opens the list on a working firm and reads back rows, cells and state pictures, while the tests
 * compare them with the Soggetto table. Under the name WithTheFake a ScriptedOmnigestLink stands
 * in for the link: it records its calls, and its hook can add rows or throw while a call runs.
 * Under WithTheFiles the real link reads and writes files in the exchange folder. Answers must be
 * queued before the press or click that needs them, and a row stored after the list was opened
 * shows only when the list is read again.
 */
#include "main/clients/OmnigestLink.h"
#include "main/clients/Omnigest_C.h"
#include "main/clients/AnagraficaPG_f.h"
#include "main/clients/Omnigest_F.h"
#include "main/clients/RichiestaOmnigest_F.h"
#include "main/clients/Soggetti_C.h"
#include "main/controls/HoverControl.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/OleColor.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/Windows1252.h"
#include "tests/main/clients/ClientFormFixture.h"
#include "tests/support/ScriptedOmnigestLink.h"
#include "tests/support/TempFolder.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressDialog>

namespace {

// The question when the client is in no registration: the list is missing, but the line break
// before the question stays.
const QString kNoRegistrations = QStringLiteral("\r\nConfermi la cancellazione?");

// The imported-client window on a firm made by the real creation, opened by the navigator
// with the main window's names; the natural-person form is the real one.
class ImportedClients : public ClientFormFixture
{
protected:
    void SetUp() override
    {
        ClientFormFixture::SetUp();
        // The factories are registered in capitals, while openGrid asks for the class in small
        // letters.
        nav->host.classes[QStringLiteral("OMNIGEST_C")] = [] { return new Omnigest_C; };
        nav->host.grids[QStringLiteral("OMNIGEST_C")] = [] { return new Omnigest_F; };
        // The setting has to be added before it can be given a value. It points the link at the
        // test's own temporary folder.
        folder.settings().Add(QStringLiteral("PathOmnigest"));
        folder.set(QStringLiteral("PathOmnigest"), exchange.path());
    }

    // Returns null after recording a failure with the errors shown, so each test asserts the
    // pointer before using it.
    Omnigest_F *openGrid()
    {
        nav->navigator.openGrid(QStringLiteral("omnigest_c"));
        auto *list = qobject_cast<Omnigest_F *>(nav->navigator.activeForm());
        if (!list)
            ADD_FAILURE() << errors().join(QLatin1Char('\n')).toStdString();
        return list;
    }
    static DataGrid *gridOf(Omnigest_F *list) { return list->findChild<DataGrid *>(QStringLiteral("gridGeneric")); }
    // The listed clients, in the grid's order.
    static QList<int> listed(Omnigest_F *list)
    {
        // Reads the values through the grid's bookmarks, so the result follows the rows as
        // displayed and not the order of the table.
        QList<int> ids;
        DataGrid *grid = gridOf(list);
        const int column = list->baseGrid()->ColumnIndex(QStringLiteral("IDSoggetto"));
        for (int row = 0; row < list->baseGrid()->recordCount(); ++row)
            ids << grid->column(column).cellValue(grid->RowBookmark(row).toInt()).toInt();
        return ids;
    }
    // Gives -1 for a client that is not listed; select, cell and picture therefore need an id that
    // is in the list.
    static int rowOf(Omnigest_F *list, int id) { return static_cast<int>(listed(list).indexOf(id)); }
    static void select(Omnigest_F *list, int id)
    {
        DataGrid *grid = gridOf(list);
        grid->setBookmark(grid->RowBookmark(rowOf(list, id)).toInt());
    }
    // Returns the text the grid displays, which can differ from the stored value: a Provenienza of
    // 4 reads as IVA.
    static QString cell(Omnigest_F *list, int id, const char *field)
    {
        DataGrid *grid = gridOf(list);
        return grid->column(list->baseGrid()->ColumnIndex(QString::fromLatin1(field))).cellText(grid->RowBookmark(rowOf(list, id)).toInt());
    }
    // Asks the StatoSoggetto field which picture it shows for the value in the first column, and
    // keeps the file name alone so that the folder does not matter.
    static QString picture(Omnigest_F *list, int id)
    {
        DataGrid *grid = gridOf(list);
        const DataField &state = list->baseGrid()->gridClass()->fieldsClass()->item(QStringLiteral("StatoSoggetto"));
        return QFileInfo(state.DisplayPicture(grid->column(0).cellValue(grid->RowBookmark(rowOf(list, id)).toInt()))).fileName();
    }
    void press(const char *key) { nav->navigator.PressButton(Navigator::GridToolbar, QString::fromLatin1(key)); }
    static HoverControl *button(Omnigest_F *list, const char *name) { return list->findChild<HoverControl *>(QString::fromLatin1(name)); }
    int imported(const QVariantMap &columns) { return work->addPerson(columns); }
    static QString state(int id) { return value(QStringLiteral("SELECT StatoSoggetto FROM Soggetto WHERE IDSoggetto = %1").arg(id)); }
    // Consolidation windows are answered with the PIN, then the date and the description given.
    void answerConsolidation(std::optional<QString> pin, std::optional<QString> date, std::optional<QString> description = std::nullopt,
                             bool closeWindow = false)
    {
        // A missing PIN stands for a refused one. The date window is then not expected, so nothing
        // is queued for it.
        typePin(pin);
        if (!pin)
            return;
        typeDate(date);
        // Runs later, when the date window is open, so the description and the flag are captured
        // by value. The proposed text is read before it is overwritten; an empty description
        // clears the box, while a missing one leaves the proposal as it is.
        onDateWindow = [description, closeWindow, this](Richiesta_F &dialog) {
            auto *window = qobject_cast<RichiestaOmnigest_F *>(&dialog);
            ASSERT_NE(window, nullptr);
            proposed = window->Descrizione_T->text();
            if (description)
                window->Descrizione_T->setText(*description);
            if (closeWindow)
                window->close();
        };
    }

    // The folder shared with the integrated software, where the tests write its files and read the
    // receipts.
    TempFolder exchange;
    // The description found in the window at the latest consolidation, before the operator's text
    // replaced it.
    QString proposed;
};

using WithTheFake = ImportedClients;

TEST_F(WithTheFake, AnImportListsBothKindsByIdWithTheirPicturesAndCodes)
{
    ScriptedOmnigestLink::Installation link;
    QList<int> ids;
    // Plays the part of the import: the rows are stored while Importa runs, so they can be listed
    // only if the window reads the table again afterwards.
    link.script().onCall = [&](const QString &call) {
        if (call != QLatin1String("Importa"))
            return;
        ids << imported({{"codiceomnigest", "F1"}, {"StatoSoggetto", 2}, {"Provenienza", 4}, {"Denominazione", "Rossi Mario"}});
        ids << work->addCompany({{"codiceomnigest", "G1"}, {"StatoSoggetto", 1}, {"Provenienza", 8}, {"Denominazione", "Alfa Srl"}});
        ids << imported({{"codiceomnigest", "F2"}, {"StatoSoggetto", 3}, {"Provenienza", 2}, {"IndirizzoResidenza", QVariant()}});
        // These three must stay out of the list, for a blank code, no code and state 5, the bin's.
        // Their ids are not collected, so the comparison with ids fails if one appears.
        imported({{"codiceomnigest", "   "}, {"StatoSoggetto", 2}});
        imported({{"StatoSoggetto", 2}});
        imported({{"codiceomnigest", "F9"}, {"StatoSoggetto", 5}});
    };
    Omnigest_F *list = openGrid();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findChild<QLabel *>(QStringLiteral("LblHeaders"))->text(), QStringLiteral("Collegamento Software Omnigest"));
    EXPECT_FALSE(button(list, "BtnNuovo")->isVisible());
    EXPECT_EQ(button(list, "BtnElimina")->caption(), QStringLiteral("Cestina"));
    for (const char *key : {"Importa", "Sincronizza", "VerificaStato", "Consolida"})
        EXPECT_TRUE(nav->navigator.shownButtons().contains(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(listed(list).isEmpty());

    // Leaving the menu imports nothing.
    desk->answer(QString());
    press("Importa");
    EXPECT_TRUE(link.script().calls.isEmpty());
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("CONT\nPAGHE\nREDD\nIVA\nBIL\nCESP\nSTUDIO"));

    desk->answer(QStringLiteral("IVA"));
    press("Importa");
    // The procedure's number is its place in the menu: CONT is 1, PAGHE 2, REDD 3 and IVA 4. It is
    // set before the import starts.
    EXPECT_EQ(link.script().calls, (QStringList{"ImpostaProcedura 4", "Importa"}));
    EXPECT_EQ(listed(list), ids);
    // State 2 shows pronta, state 1 diversa and state 3 incompleta, for persons and companies
    // alike.
    EXPECT_EQ(picture(list, ids[0]), QStringLiteral("pronta.bmp"));
    EXPECT_EQ(picture(list, ids[1]), QStringLiteral("diversa.bmp"));
    EXPECT_EQ(picture(list, ids[2]), QStringLiteral("incompleta.bmp"));
    for (const char *file : {"pronta.bmp", "incompleta.bmp", "consolidata.bmp", "diversa.bmp", "eliminata.bmp"})
        EXPECT_TRUE(QFileInfo::exists(Soggetti_C::immagine(file))) << file;
    // The eighth procedure shows the fourth's code.
    EXPECT_EQ(cell(list, ids[0], "Provenienza"), QStringLiteral("IVA"));
    EXPECT_EQ(cell(list, ids[1], "Provenienza"), QStringLiteral("IVA"));
    EXPECT_EQ(cell(list, ids[2], "Provenienza"), QStringLiteral("PAGHE"));
    EXPECT_EQ(cell(list, ids[0], "Residenza"), QStringLiteral("Via Appia 1 - Roma"));
    EXPECT_EQ(cell(list, ids[1], "Residenza"), QStringLiteral("Corso Venezia 5 - Milano"));
    EXPECT_EQ(cell(list, ids[2], "Residenza"), QString()) << "no street, no address";
    EXPECT_EQ(cell(list, ids[1], "idFiscale"), value(QStringLiteral("SELECT CodiceFiscale FROM Soggetto WHERE IDSoggetto = %1").arg(ids[1])));
    // One link serves the window through the abandoned import and the completed one.
    EXPECT_EQ(link.script().created, 1);
}

TEST_F(WithTheFake, ModifyOpensTheFormOfTheRowsKindWithTheDifferencesMarked)
{
    ScriptedOmnigestLink::Installation link;
    const int differing = person({{"codiceomnigest", "F1"}, {"StatoSoggetto", 1}, {"Provenienza", 1}});
    const int ready = person({{"codiceomnigest", "F2"}, {"StatoSoggetto", 2}, {"Provenienza", 1}, {"CodiceFiscale", "VRDLCU75B02L219F"}});
    const int company = work->addCompany({{"codiceomnigest", "G1"}, {"StatoSoggetto", 1}, {"Provenienza", 1}});
    // Differences are kept by client and then by field name, with the value the software now
    // holds.
    link.script().differences[differing] = {{QStringLiteral("Cognome"), KvValue(QStringLiteral("Rossini"))},
                                            {QStringLiteral("CAPResidenza"), KvValue(QStringLiteral("10122"))}};
    Omnigest_F *list = openGrid();
    ASSERT_NE(list, nullptr);

    select(list, differing);
    UserInput::click(button(list, "BtnModifica"));
    auto *form = qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm());
    ASSERT_NE(form, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
    // Opening a client in state 1 asks the link for its differences once, for that client only.
    EXPECT_EQ(link.script().calls, QStringList{QStringLiteral("Sincronizza %1").arg(differing)});
    // Both fields that differ are marked, in bold and in dark red; the name, which does not
    // differ, keeps its ordinary font below.
    for (QXTextBox *box : {form->QXCognome, form->QXCAPResidenza}) {
        EXPECT_TRUE(box->font().bold()) << qPrintable(box->objectName());
        EXPECT_EQ(box->edit()->palette().color(QPalette::Text), QColor(192, 0, 0)) << qPrintable(box->objectName());
    }
    EXPECT_EQ(form->QXCognome->text(), QStringLiteral("Rossini"));
    EXPECT_FALSE(form->QXNome->font().bold());
    EXPECT_FALSE(form->QXCodiceFiscale->isEnabled());
    // Shown, not yet saved: closing asks nothing.
    EXPECT_TRUE(form->authorizeAbandon());
    EXPECT_TRUE(desk->shown().isEmpty());
    nav->navigator.closeForm(form);
    // Closing without saving leaves the client in state 1, so the differences are offered again at
    // the next opening.
    EXPECT_EQ(state(differing), QStringLiteral("1"));

    // Saved, the state moves by the completeness the component judges.
    UserInput::click(button(list, "BtnModifica"));
    form = qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(state(differing), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT Cognome FROM Soggetto WHERE IDSoggetto = %1").arg(differing)), QStringLiteral("Rossini"));
    nav->navigator.closeForm(form);

    // Any other state hands no differences; the tax code stays closed all the same.
    link.script().calls.clear();
    select(list, ready);
    UserInput::click(button(list, "BtnModifica"));
    form = qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(link.script().calls.isEmpty());
    EXPECT_FALSE(form->QXCodiceFiscale->isEnabled());
    EXPECT_FALSE(form->QXCognome->font().bold());
    nav->navigator.closeForm(form);

    // A company opens the legal-person form by its name, with its differences marked.
    nav->host.forms[QStringLiteral("ANAGRAFICAPG_F")] = [] { return new AnagraficaPG_f; };
    link.script().differences[company] = {{QStringLiteral("ComuneSedeLegale"), KvValue(QStringLiteral("Torino"))}};
    nav->host.calls.clear();
    select(list, company);
    UserInput::click(button(list, "BtnModifica"));
    EXPECT_TRUE(nav->host.calls.contains(QStringLiteral("Form:AnagraficaPg_F"))) << qPrintable(nav->host.calls.join(QLatin1Char(' ')));
    EXPECT_TRUE(link.script().calls.contains(QStringLiteral("Sincronizza %1").arg(company)));
    auto *companyForm = qobject_cast<AnagraficaPG_f *>(nav->navigator.activeForm());
    ASSERT_NE(companyForm, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(companyForm->QXComuneLegale->text(), QStringLiteral("Torino"));
    EXPECT_TRUE(companyForm->QXComuneLegale->font().bold());
    EXPECT_EQ(companyForm->QXComuneLegale->edit()->palette().color(QPalette::Text), QColor(192, 0, 0));
    EXPECT_FALSE(companyForm->QXCodiceFiscale->isEnabled());
    nav->navigator.closeForm(companyForm);
}

TEST_F(WithTheFake, TheBinRefusesTheConsolidatedListsTheRegistrationsAndHasItsView)
{
    ScriptedOmnigestLink::Installation link;
    const int consolidated = imported({{"codiceomnigest", "A"}, {"StatoSoggetto", 4}});
    const int named = imported({{"codiceomnigest", "B"}, {"StatoSoggetto", 2}});
    const int free = imported({{"codiceomnigest", "C"}, {"StatoSoggetto", 3}});
    const int company = work->addCompany({{"codiceomnigest", "D"}, {"StatoSoggetto", 1}});
    const int other = imported({});
    // Three registrations for the same client: alone, together with another client, and named
    // twice in one. The last must still give a single line in the question.
    work->addService({{named}}, {{"DataRegistrazione", "20240315"}});
    work->addService({{other, named}}, {{"DataRegistrazione", "20240401"}});
    work->addService({{named, named}}, {{"DataRegistrazione", "20240402"}});
    Omnigest_F *list = openGrid();
    ASSERT_NE(list, nullptr);

    select(list, consolidated);
    // The whole content is compared, so a refusal that changed something other than the state
    // would be noticed too.
    const QStringList before = snapshot();
    UserInput::click(button(list, "BtnElimina"));
    ASSERT_EQ(desk->messages().size(), 1);
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Questo soggetto risulta essere consolidato e\r\n pertanto non può essere cestinato!"));
    EXPECT_EQ(desk->shown().last().flags, static_cast<int>(Interaction::Critical));
    EXPECT_EQ(snapshot(), before);

    select(list, named);
    // With No the three registrations are listed, but nothing is written.
    desk->answer(Interaction::No);
    UserInput::click(button(list, "BtnElimina"));
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Il soggetto selezionato è presente nelle segnalazioni:\r\n\r\n00001 del 15/03/2024\r\n"
                                                        "00002 del 01/04/2024\r\n00003 del 02/04/2024\r\n\r\nConfermi la cancellazione?"));
    EXPECT_EQ(desk->shown().last().flags, int(Interaction::YesNo) | Interaction::Question);
    EXPECT_EQ(snapshot(), before);

    // The registrations warn without preventing: the named client goes to the bin on a Yes like
    // the two that have none.
    for (int id : {named, free, company}) {
        select(list, id);
        desk->answer(Interaction::Yes);
        UserInput::click(button(list, "BtnElimina"));
        EXPECT_EQ(state(id), QStringLiteral("5"));
    }
    // The last one binned is the company, which is in no registration, so its question has no
    // list.
    EXPECT_EQ(desk->shown().last().text, kNoRegistrations);
    // The client stored without a code was never in this list, which leaves the consolidated one
    // alone.
    EXPECT_EQ(listed(list), QList<int>{consolidated});
    // Binning changes the state and keeps the code that ties the client to the software.
    EXPECT_EQ(value(QStringLiteral("SELECT codiceomnigest FROM Soggetto WHERE IDSoggetto = %1").arg(named)), QStringLiteral("B"));

    // "Rigo filtro" leaves the rows; "Cestinati" lists the binned of both kinds, through the commands too.
    desk->answer(QStringLiteral("Rigo filtro"));
    press("filtro");
    EXPECT_EQ(listed(list), QList<int>{consolidated});
    desk->answer(QStringLiteral("Cestinati"));
    press("filtro");
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Rigo filtro\nCestinati"));
    EXPECT_EQ(listed(list), (QList<int>{named, free, company}));
    // The check reads the list again, and must do so within the view of the binned instead of
    // falling back to the ordinary one.
    press("VerificaStato");
    EXPECT_EQ(listed(list), (QList<int>{named, free, company}));
    EXPECT_TRUE(link.script().calls.contains(QStringLiteral("VerificaStato %1").arg(company)));
}

TEST_F(WithTheFake, TheStateCheckStartsAtTheCurrentRowAndShowsItsProgress)
{
    ScriptedOmnigestLink::Installation link;
    QList<int> ids;
    for (const char *code : {"A", "B", "C", "D"})
        ids << imported({{"codiceomnigest", code}, {"StatoSoggetto", 2}});
    // Stays at -1 if no progress window is open while the link is being called.
    int progressMaximum = -1;
    // The progress window is looked for from inside the call, the moment at which it must be on
    // screen.
    link.script().onCall = [&](const QString &) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(top); progress && progress->objectName() == QLatin1String("Avanzamento"))
                progressMaximum = progress->maximum();
    };
    Omnigest_F *list = openGrid();
    ASSERT_NE(list, nullptr);
    select(list, ids[2]);
    press("VerificaStato");
    // With the third of four rows current, the walk covers the third and the fourth and does not
    // go back to the first two.
    EXPECT_EQ(link.script().calls, (QStringList{QStringLiteral("VerificaStato %1").arg(ids[2]), QStringLiteral("VerificaStato %1").arg(ids[3])}));
    // The maximum counts the rows still to be checked, 4 - 2 = 2, not the whole list.
    EXPECT_EQ(progressMaximum, 2);
    // The list is back on its first row, from which the second check below starts.
    EXPECT_EQ(gridOf(list)->row(), 0);

    // A failing client stops the walk there; the list is read again.
    link.script().calls.clear();
    // Replaces the progress hook. The call is recorded even though it throws, so the failing
    // client is the last in the list of calls and the two after it are missing.
    link.script().onCall = [&](const QString &call) {
        if (call == QStringLiteral("VerificaStato %1").arg(ids[1]))
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il file non si può leggere."));
    };
    // Stored while the list is open: it can appear below only because the list is read again
    // despite the failure.
    const int added = imported({{"codiceomnigest", "E"}});
    press("VerificaStato");
    EXPECT_EQ(link.script().calls, (QStringList{QStringLiteral("VerificaStato %1").arg(ids[0]), QStringLiteral("VerificaStato %1").arg(ids[1])}));
    EXPECT_TRUE(shownErrors().contains(QStringLiteral("Il file non si può leggere.")));
    EXPECT_TRUE(listed(list).contains(added));
}

TEST_F(WithTheFake, SynchronisationCallsOncePerSelectedRow)
{
    ScriptedOmnigestLink::Installation link;
    QList<int> ids;
    for (const char *code : {"A", "B", "C", "D"})
        ids << imported({{"codiceomnigest", code}, {"StatoSoggetto", 2}});
    Omnigest_F *list = openGrid();
    ASSERT_NE(list, nullptr);
    DataGrid *grid = gridOf(list);
    // Starts from an empty selection, so that the first row, which is left out, does not take
    // part.
    grid->clearSelection();
    // Selecting through the model stands for a multiple selection by the operator; the calls must
    // follow the order of the rows.
    for (int row : {1, 2, 3})
        grid->selectionModel()->select(grid->model()->index(row, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    press("Sincronizza");
    EXPECT_EQ(link.script().calls, (QStringList{QStringLiteral("Sincronizza %1").arg(ids[1]), QStringLiteral("Sincronizza %1").arg(ids[2]),
                                                QStringLiteral("Sincronizza %1").arg(ids[3])}));
}

TEST_F(WithTheFake, WithoutARowSynchronisationAndConsolidationDoNothing)
{
    ScriptedOmnigestLink::Installation link;
    // Opened while the table has no client to show, so there is no current row.
    Omnigest_F *list = openGrid();
    ASSERT_NE(list, nullptr);
    // A client imported meanwhile shows only at the next reading.
    const int later = imported({{"codiceomnigest", "A"}});
    press("Sincronizza");
    press("Consolida");
    EXPECT_TRUE(link.script().calls.isEmpty());
    EXPECT_TRUE(pinQuestions.isEmpty());
    // With no row to work on, neither command reads the list again.
    EXPECT_FALSE(listed(list).contains(later));
}

TEST_F(WithTheFake, ConsolidationAsksTaxCodePinDateAndDescriptionInThatOrder)
{
    ScriptedOmnigestLink::Installation link;
    // Two clients, because the description remembered from the first must be proposed for the
    // second.
    const int first = imported({{"codiceomnigest", "A"}, {"StatoSoggetto", 2}});
    const int second = imported({{"codiceomnigest", "B"}, {"StatoSoggetto", 2}});
    Omnigest_F *list = openGrid();
    ASSERT_NE(list, nullptr);
    select(list, first);
    // Filled in two steps, the description first and then the client's id, in the order in which
    // the link records them.
    const QString consolida = QStringLiteral("Consolida 20/03/2024|%1|%2");

    // A missing pin or date stands for a refused window. For the description a missing value keeps
    // the proposal, while an empty one deletes it.
    struct Case
    {
        const char *name;
        std::optional<QString> pin, date, description;
        QString consolidated;   // the call, "" for none
        QString remembered;
        bool closeWindow = false;
    };
    // The order counts, because the window remembers its description from one case to the next.
    // Without a date the component's text is remembered; closing the window or emptying the box
    // forgets it, so the fifth case gets the component's text again. The last leaves Lotto di
    // marzo for the second client below.
    const Case cases[] = {
        {"refused PIN", std::nullopt, std::nullopt, std::nullopt, QString(), QString()},
        {"no date", QStringLiteral("12345"), std::nullopt, std::nullopt, QString(), QStringLiteral("Consolidamento di prova")},
        {"closed by its window", QStringLiteral("12345"), std::nullopt, std::nullopt, QString(), QString(), true},
        {"no description", QStringLiteral("12345"), QStringLiteral("20/03/2024"), QString(), QString(), QString()},
        {"the component's description", QStringLiteral("12345"), QStringLiteral("20/03/2024"), std::nullopt,
         consolida.arg(QStringLiteral("Consolidamento di prova")).arg(first), QStringLiteral("Consolidamento di prova")},
        {"the operator's", QStringLiteral("12345"), QStringLiteral("20/03/2024"), QStringLiteral("Lotto di marzo"),
         consolida.arg(QStringLiteral("Lotto di marzo")).arg(first), QStringLiteral("Lotto di marzo")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link.script().calls.clear();
        // Messages add up over the cases, so each one is measured from the count it started with.
        const int shown = static_cast<int>(desk->shown().size());
        answerConsolidation(c.pin, c.date, c.description, c.closeWindow);
        press("Consolida");
        EXPECT_EQ(unexpectedPins + unexpectedDates, 0);
        // The space after the word matters: it keeps out the calls to DescrizioneConsolidamento,
        // which are made to obtain the proposal.
        QStringList consolidations = link.script().calls.filter(QStringLiteral("Consolida "));
        EXPECT_EQ(consolidations, c.consolidated.isEmpty() ? QStringList() : QStringList{c.consolidated});
        EXPECT_EQ(list->descrizioneRicordata(), c.remembered);
        EXPECT_EQ(desk->shown().size(), shown) << "nothing of its own is shown";
    }
    // The next one, even for another client, proposes what the operator left.
    select(list, second);
    answerConsolidation(QStringLiteral("12345"), QStringLiteral("21/03/2024"));
    press("Consolida");
    EXPECT_EQ(proposed, QStringLiteral("Lotto di marzo"));
    // A remembered description wins, so the component is not even asked for its own.
    EXPECT_FALSE(link.script().calls.contains(QStringLiteral("DescrizioneConsolidamento %1").arg(second)));
    EXPECT_TRUE(link.script().calls.contains(QStringLiteral("Consolida 21/03/2024|Lotto di marzo|%1").arg(second)));

    // A tax code the software changes on a client whose stored code the archive holds: refused, no PIN asked.
    link.script().differences[first] = {{QStringLiteral("CodiceFiscale"), KvValue(QStringLiteral("VRDLCU75B02L219F"))}};
    // The archive row carries the code now stored for the client, while the link reports a
    // different one: both conditions are needed for the refusal.
    BoundStatement::execute(CommonApplication::instance().databaseManager().regarchConnection(),
                            QStringLiteral("INSERT INTO regarchSoggetti (idCodice, CodiceFiscale, idStato) VALUES ('999', ?, 2)"),
                            {value(QStringLiteral("SELECT CodiceFiscale FROM Soggetto WHERE IDSoggetto = %1").arg(first))});
    select(list, first);
    link.script().calls.clear();
    // The earlier cases left questions and calls behind; without clearing them the checks for none
    // would fail.
    pinQuestions.clear();
    press("Consolida");
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Il soggetto risulta già consolidato con un codice fiscale diverso.\r\n\r\n"
                                                        "Questa modifica può essere effettuata esclusivamente dalla gestione Identificazione Cliente."));
    EXPECT_EQ(desk->shown().last().title, QStringLiteral("Attenzione!!"));
    EXPECT_TRUE(pinQuestions.isEmpty());
    EXPECT_TRUE(link.script().calls.filter(QStringLiteral("Consolida ")).isEmpty());
}

// The consolidation dates its registrations: the window takes a date from 2006 to today.
TEST_F(WithTheFake, ConsolidationTakesADateFrom2006ToToday)
{
    ScriptedOmnigestLink::Installation link;
    const int client = imported({{"codiceomnigest", "A"}, {"StatoSoggetto", 2}});
    Omnigest_F *list = openGrid();
    ASSERT_NE(list, nullptr);
    select(list, client);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // One PIN for three dates: a refused date brings back the question of the date, not that of
    // the PIN.
    typePin(QStringLiteral("12345"));
    for (const QString &date : {QStringLiteral("31/12/9999"), QStringLiteral("01/01/1900"), today})
        typeDate(date);
    press("Consolida");
    EXPECT_EQ(dateQuestions.size(), 3);
    EXPECT_EQ(unexpectedPins + unexpectedDates, 0);
    // The two refusals differ: a date after today and one before 2006 have each their own message.
    EXPECT_EQ(desk->messages(), (QStringList{QStringLiteral("La data [Data] «31/12/9999» non può essere successiva a oggi."),
                                             QStringLiteral("La data [Data] «01/01/1900» deve essere dal 2006 a oggi.")}));
    // Only the third date, today's, reaches the link; today itself is within the range.
    EXPECT_EQ(link.script().calls.filter(QStringLiteral("Consolida ")),
              QStringList{QStringLiteral("Consolida %1|Consolidamento di prova|%2").arg(today).arg(client)});
}

// The program's own link on files written as the integrated software writes them.
using WithTheFiles = ImportedClients;

TEST_F(WithTheFiles, ImportCheckModifyAndConsolidate)
{
    // The names of the columns, in the order followed by the two records below. The last two are
    // filled for the company and left empty for the person.
    const QString header = QStringLiteral("codiceomnigest;TipoSoggetto;Denominazione;CodiceFiscale;PartitaIva;Cognome;Nome;Sesso;DataNascita;"
                                          "ComuneNascita;SiglaProvinciaNascita;IndirizzoResidenza;CAPResidenza;ComuneResidenza;"
                                          "ProvinciaResidenza;SiglaProvinciaResidenza;AttivitaLavorativa;DataIdentificazione;"
                                          "TipoIdentificazione;lnkTipoDocumento;NumeroDocumento;AutoritàRilascio;DataRilascio;"
                                          "IndirizzoDomicilioSedeLegale;ComuneSedeLegale");
    // Each call rewrites the whole file with the given surname, which is how the software's later
    // change is played. The text is encoded in Windows-1252 because the header has an accented
    // letter. A failed assertion here leaves the lambda only, not the test.
    const auto write = [&](const QString &surname) {
        // PAGHE is the second entry of the menu, hence the 2.
        QFile file(exchange.file(OmnigestLink::NomeFile(2)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Windows1252::encode(
            QStringList{header,
                        QStringLiteral("P-1;1;;%1;;%2;Mario;1;19800101;Roma;RM;Via Po 3;10121;Torino;Torino;TO;Dipendente;20240110;2;1;"
                                       "AB123;Comune di Torino;20200505;;")
                            .arg(QString::fromLatin1(kRossi), surname),
                        QStringLiteral("S-1;2;Alfa Srl;01234567890;;;;0;;;;;;;;;Commercio;20240110;0;0;;;;Corso Venezia 5;Milano")}
                .join(QStringLiteral("\r\n"))));
    };
    write(QStringLiteral("Rossi"));
    Omnigest_F *list = openGrid();
    ASSERT_NE(list, nullptr);
    desk->answer(QStringLiteral("PAGHE"));
    press("Importa");
    // The ids are given at import, so they are found again through the software's codes.
    const int rossi = value(QStringLiteral("SELECT IDSoggetto FROM Soggetto WHERE codiceomnigest = 'P-1'")).toInt();
    const int alfa = value(QStringLiteral("SELECT IDSoggetto FROM Soggetto WHERE codiceomnigest = 'S-1'")).toInt();
    ASSERT_EQ(listed(list), (QList<int>{rossi, alfa})) << shownErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(picture(list, rossi), QStringLiteral("pronta.bmp"));
    EXPECT_EQ(picture(list, alfa), QStringLiteral("incompleta.bmp"));
    // A company has no residence in the file: the column shows its registered office instead.
    EXPECT_EQ(cell(list, alfa, "Residenza"), QStringLiteral("Corso Venezia 5 - Milano"));
    EXPECT_EQ(cell(list, rossi, "Provenienza"), QStringLiteral("PAGHE"));

    // The software changes the surname; the state check finds it.
    write(QStringLiteral("Rossini"));
    // The check starts at the current row, so the first is made current to have both clients
    // checked.
    gridOf(list)->MoveFirst();
    press("VerificaStato");
    EXPECT_EQ(picture(list, rossi), QStringLiteral("diversa.bmp"));
    // The picture and the stored state must agree: the check writes the new state as well as
    // showing it.
    EXPECT_EQ(state(rossi), QStringLiteral("1"));

    select(list, rossi);
    UserInput::click(button(list, "BtnModifica"));
    auto *form = qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm());
    ASSERT_NE(form, nullptr) << shownErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->QXCognome->text(), QStringLiteral("Rossini"));
    EXPECT_EQ(form->QXCognome->edit()->palette().color(QPalette::Text), QColor(192, 0, 0));
    EXPECT_TRUE(form->QXCognome->font().bold());
    EXPECT_FALSE(form->QXCodiceFiscale->isEnabled());
    EXPECT_TRUE(form->authorizeAbandon());
    EXPECT_TRUE(form->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    nav->navigator.closeForm(form);
    // Saving accepts the software's surname and brings the complete client back to state 2, ready
    // to be consolidated.
    EXPECT_EQ(state(rossi), QStringLiteral("2"));

    // Consolidated: in the archive, linked, state 4, and acknowledged to the software.
    select(list, rossi);
    answerConsolidation(QStringLiteral("12345"), QStringLiteral("20/03/2024"));
    press("Consolida");
    // The real link builds its proposal from the client's code, P-1.
    EXPECT_EQ(proposed, QStringLiteral("Cliente P-1 del gestionale integrato"));
    EXPECT_EQ(state(rossi), QStringLiteral("4")) << shownErrors().join(QLatin1Char('\n')).toStdString();
    // Being greater than 0, the link now points to an archive row, by which the next query finds
    // it.
    const int archive = value(QStringLiteral("SELECT idSoggettoRegarch FROM Soggetto WHERE IDSoggetto = %1").arg(rossi)).toInt();
    EXPECT_GT(archive, 0);
    // The archive row carries the client's id as its idCodice and the name in capitals, surname
    // first.
    EXPECT_EQ(value(QStringLiteral("SELECT idCodice || ' ' || Denominazione FROM regarchSoggetti WHERE idSoggetto = %1 AND idStato = 0")
                        .arg(archive)),
              QStringLiteral("%1 ROSSINI MARIO").arg(rossi));
    EXPECT_EQ(picture(list, rossi), QStringLiteral("consolidata.bmp"));
    QFile receipts(exchange.file(OmnigestLink::FileConsolidati));
    ASSERT_TRUE(receipts.open(QIODevice::ReadOnly));
    // The empty piece after a final line break is dropped, so two lines are left, and the receipt
    // is the second.
    const QStringList lines = Windows1252::decode(receipts.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList fields = lines.at(1).split(QLatin1Char(';'));
    // The receipt gives the software its own code, the date turned from 20/03/2024 into 20240320,
    // the description and the id in the archive.
    EXPECT_EQ(fields, (QStringList{"P-1", "20240320", "Cliente P-1 del gestionale integrato", QString::number(archive)}));

    // Consolidated, it cannot be binned.
    UserInput::click(button(list, "BtnElimina"));
    EXPECT_EQ(state(rossi), QStringLiteral("4"));
}

} // namespace
