/*
 * Drives the client list as an operator would and checks what it shows and what it asks for.
 * Clients a test needs are inserted before openList(); the test then presses buttons or calls
 * handlers and reads the effects from the grid's cells, from nav.host.calls for forms, from
 * RecordingPrint::printed for prints and from the desk for menus and errors. Those records grow
 * during a test, so they are cleared where steps would otherwise mix. Answers to dialogs and menus
 * are set up before the press that opens them. The last test runs two processes on the same files,
 * one scrolling while the other commits.
 */
#include "tests/main/clients/ClientsFixtures.h"

#include "platform/controls/DataGridColumn.h"
#include "platform/controls/PagedRows.h"
#include "platform/data/ConnectionText.h"
#include "tests/support/InProcesses.h"
#include "tests/support/UserInput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QThread>

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using ClientGrid = ClientList;

TEST_F(ClientGrid, ListsTheClientsOfBothKindsButThoseInTheBin)
{
    // The ids are kept because the rows are looked up by id further down. The three kept clients
    // cover the archive column: no idSoggettoRegarch at all, 7, and -4. Just the positive one
    // counts as present.
    const int person = work.addPerson({{"Denominazione", "Bianchi Anna"}, {"PoliticamenteEsposta", 1}});
    const int company = work.addCompany({{"Denominazione", "Alfa Srl"}, {"idSoggettoRegarch", 7}});
    work.addPerson({{"Denominazione", "Cestinato Carlo"}, {"StatoSoggetto", 5}});
    const int notYet = work.addPerson({{"Denominazione", "Verdi Luca"}, {"idSoggettoRegarch", -4}});

    SoggettiGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findChild<QLabel *>(QStringLiteral("LblHeaders"))->text(), QStringLiteral("Identificazione cliente"));
    // Four clients were inserted and the one with StatoSoggetto 5 is left out, so three remain.
    // The checks below read these rows, hence the ASSERT.
    ASSERT_EQ(list->baseGrid()->recordCount(), 3);
    DataGrid *grid = list->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
    EXPECT_EQ(grid->marqueeStyle(), 2);

    // Archive presence as a picture, political exposure as "Si" or nothing; the kind is hidden.
    DataFields *fields = list->baseGrid()->gridClass()->fieldsClass();
    const DataField &presence = fields->item(QStringLiteral("SoggettoRegarch"));
    const struct { int id; const char *name; const char *picture; const char *exposed; } rows[] = {
        {person, "Bianchi Anna", "vuota16.bmp", "Si"},
        {company, "Alfa Srl", "consolidata.bmp", ""},
        {notYet, "Verdi Luca", "vuota16.bmp", ""},
    };
    for (const auto &row : rows) {
        // Finding the row by id keeps the checks independent of the order in which the list sorts
        // its clients.
        const int bookmark = rowOf(list, row.id);
        EXPECT_EQ(grid->column(2).cellText(bookmark), QString::fromUtf8(row.name));
        // DisplayPicture takes the cell's raw value, not its text, and answers a path. The folder
        // depends on the installation, so the file name alone is compared, and the next check
        // makes sure that the file is really there.
        const QString picture = presence.DisplayPicture(grid->column(0).cellValue(bookmark));
        EXPECT_EQ(QFileInfo(picture).fileName(), QString::fromLatin1(row.picture)) << row.name;
        EXPECT_TRUE(QFileInfo::exists(picture)) << qPrintable(picture);
        EXPECT_EQ(grid->column(7).cellText(bookmark), QString::fromLatin1(row.exposed)) << row.name;
    }
    // The pictures say in words what they mean, on each cell and as the column's legend.
    QAbstractItemModel *model = grid->model();
    QStringList said;
    for (int r = 0; r < model->rowCount(); ++r)
        said << model->index(r, 2).data().toString() + QLatin1Char('=') + model->index(r, 0).data(Qt::ToolTipRole).toString();
    // Sorted, so the comparison does not depend on the row order: the expected strings stand in
    // alphabetical order, Alfa, Bianchi, Verdi.
    said.sort();
    EXPECT_EQ(said, (QStringList{"Alfa Srl=Presente in Regarch", "Bianchi Anna=Non Presente in Regarch",
                                 "Verdi Luca=Non Presente in Regarch"}));
    const QString legend = model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString();
    // File name, size and words are matched in one piece, which ties the picture to its own
    // meaning. The "> " before the words matters: "Presente in Regarch" alone would also be found
    // inside "Non Presente in Regarch".
    EXPECT_TRUE(legend.contains(QStringLiteral("consolidata.bmp\" width=\"16\" height=\"16\"> Presente in Regarch"))) << qPrintable(legend);
    EXPECT_TRUE(legend.contains(QStringLiteral("> Non Presente in Regarch"))) << qPrintable(legend);
    EXPECT_FALSE(grid->column(3).visible());
    // The hidden column must stay bound to the kind of the client. The name is lowered first, so
    // its letter case does not count.
    EXPECT_EQ(grid->column(3).dataField().toLower(), QStringLiteral("tiposoggetto"));
    EXPECT_TRUE(list->baseGrid()->gridClass()->extendedProperties()->item(QStringLiteral("AllowSort")).value().toBool());

    // The statement the navigator writes back does not change the rows.
    list->baseGrid()->gridClass()->setSqlCommand(QStringLiteral("SELECT * FROM soggetto_q"));
    // The text read back is not the one just set: it still carries the condition on StatoSoggetto,
    // so a plain SELECT cannot bring the clients in the bin back into the list.
    EXPECT_EQ(list->baseGrid()->gridClass()->sqlCommand(), QStringLiteral("Select * from soggetto_q where StatoSoggetto<>5"));
}

TEST_F(ClientGrid, NewAsksTheKindThenTheFormOfThatKind)
{
    SoggettiGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    IGridClass *gridClass = list->baseGrid()->gridClass();
    // A null "asked" means that the answer must lead to no form. The accented answer is why the
    // texts are read with fromUtf8.
    const struct { const char *answer; const char *asked; } cases[] = {
        {"Annulla", nullptr},
        {"window", nullptr},   // closed by its window
        {"Esc", nullptr},      // Esc answers nothing: the dialog stays until a button is pressed
        {"Persona fisica", "Form:AnagraficaPF_F"},
        {"Società", "Form:AnagraficaPG_F"},
    };
    for (const auto &c : cases) {
        const QString answer = QString::fromUtf8(c.answer);
        nav.host.calls.clear();
        // A marker value: if it is still there after the dialog was given up, New left the form
        // action alone.
        gridClass->setFormAction(QStringLiteral("prima"));
        bool pressedEsc = false;
        // Registered before the click, because the dialog is opened and answered while the click
        // is being handled. That is also why pressedEsc can be captured by reference and read
        // right after it.
        answerKind([&](TipoSoggetto_f &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tipo soggetto"));
            EXPECT_TRUE(dialog.PersonaFisica_O->isChecked());
            if (answer == QLatin1String("Annulla")) {
                dialog.Annulla_B->click();
            } else if (answer == QLatin1String("window")) {
                dialog.close();
            } else if (answer == QLatin1String("Esc")) {
                UserInput::press(&dialog, Qt::Key_Escape);
                // Visibility is taken between Esc and the Annulla press. Read any later, it would
                // be false whatever Esc had done.
                pressedEsc = dialog.isVisible();
                dialog.Annulla_B->click();
            } else {
                (answer == QStringLiteral("Società") ? dialog.Societa_O : dialog.PersonaFisica_O)->setChecked(true);
                dialog.OK_B->click();
            }
        });
        UserInput::click(button(list, "BtnNuovo"));
        if (answer == QLatin1String("Esc")) {
            EXPECT_TRUE(pressedEsc);
        }
        if (!c.asked) {
            EXPECT_EQ(gridClass->formAction(), QStringLiteral("prima")) << c.answer;
            // The calls are joined and searched for the bare prefix, so a form of either kind
            // would be noticed, not just the expected one.
            EXPECT_FALSE(nav.host.calls.join(QLatin1Char(' ')).contains(QStringLiteral("Form:"))) << c.answer;
            continue;
        }
        EXPECT_TRUE(nav.host.calls.contains(QString::fromLatin1(c.asked))) << c.asked << " / " << qPrintable(nav.host.calls.join(QLatin1Char(' ')));
    }
    // The natural-person form opened empty, for a new client.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->baseForm()->mode(), FormBase::New);
}

TEST_F(ClientGrid, ModifyOpensTheFormOfTheRowsKindOnThatClient)
{
    const int person = work.addPerson();
    const int company = work.addCompany();
    SoggettiGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    IGridClass *gridClass = list->baseGrid()->gridClass();
    DataGrid *grid = list->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
    // The natural person comes twice, once by the button and once by the grid's default action,
    // which must lead to the same form. The names are compared with their letter case: here the
    // company form is asked for as AnagraficaPg_F, while New asks for AnagraficaPG_F.
    const struct { int id; const char *form; bool doubleClick; } cases[] = {
        {person, "Form:AnagraficaPF_F", false},
        {company, "Form:AnagraficaPg_F", false},
        {person, "Form:AnagraficaPF_F", true},
    };
    for (const auto &c : cases) {
        nav.host.calls.clear();
        // Reset at each turn, so the mode check below cannot look at a form left from the turn
        // before.
        entry = nullptr;
        select(list, c.id);
        if (c.doubleClick)
            emit grid->DefaultAction();
        else
            UserInput::click(button(list, "BtnModifica"));
        EXPECT_TRUE(nav.host.calls.contains(QString::fromLatin1(c.form))) << qPrintable(nav.host.calls.join(QLatin1Char(' ')));
        // The id travels to the form in this parameter. Checking the form's name alone would not
        // show that the right client was opened.
        EXPECT_EQ(gridClass->parametersClass()->item(QStringLiteral("idSoggetto")).value().toInt(), c.id);
        if (entry) {
            EXPECT_EQ(entry->baseForm()->mode(), FormBase::Existing);
            // Closed before the next turn, as the last case opens the same client as the first.
            nav.navigator.closeForm(entry);
        }
    }
}

TEST_F(ClientGrid, DeleteWithoutARowSaysSoAndDeletesNothing)
{
    SoggettiGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    // No client was added, so the list has no current row. Comparing the whole list of errors also
    // rules out a second message.
    UserInput::click(button(list, "BtnElimina"));
    EXPECT_EQ(shownErrors(), QStringList{QStringLiteral("Nessun record selezionato")});
}

TEST_F(ClientGrid, TheNoticeButtonAndThePrintMenuAskForTheirPrintsByName)
{
    const int first = work.addPerson({{"Denominazione", "Rossi Mario"}});
    const int second = work.addPerson({{"Denominazione", "Rossi Paola"}});
    const int company = work.addCompany({{"Denominazione", "Beta Spa"}});
    SoggettiGrid_F *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(nav.navigator.shownButtons().contains(QStringLiteral("stampainformativa")));

    select(list, company);
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampainformativa"));
    EXPECT_EQ(RecordingPrint::printed, QStringList{QStringLiteral("informativa_Prn IDSoggetto=%1").arg(company)});

    // Any other key of the form's own does nothing.
    RecordingPrint::printed.clear();
    // This key differs from the one used below just in its letter case, and it goes straight to
    // the list instead of through the navigator.
    list->PressButton(Navigator::GridToolbar, QStringLiteral("STAMPA"));
    EXPECT_TRUE(desk->shown().isEmpty());

    // "stampa" pops the menu up; each item asks for its print.
    desk->answer(QStringLiteral("Soggetto selezionato"));
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    ASSERT_FALSE(desk->shown().isEmpty());
    EXPECT_EQ(desk->shown().last().kind, QStringLiteral("popup"));
    EXPECT_EQ(desk->shown().last().text,
              QStringLiteral("Soggetto selezionato\nTutti i soggetti visualizzati\nSolo non consolidati"));
    desk->answer(QStringLiteral("Solo non consolidati"));
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    // This press is answered with none of the menu's items, so it must ask for no print: three
    // presses, two prints expected.
    desk->answer(QString());
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    // The company selected for the notice is still the current row, so the first item passes its
    // id and TipoSoggetto 2. The other item passes no client.
    EXPECT_EQ(RecordingPrint::printed,
              (QStringList{QStringLiteral("SchedaSoggetto_Prn IDSoggetto=%1 TipoSoggetto=2").arg(company),
                           QStringLiteral("NonConsolidati_Prn Tipo=Soggetti TestoFiltro= Filtro=")}));

    // The shown clients from the first row, wherever the current row is, with the filter.
    RecordingPrint::printed.clear();
    DataGrid *grid = list->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
    // The company is the last id expected, so a print that started from the current row would lose
    // the two persons before it.
    select(list, company);
    list->StampaTutti_M_Click();
    grid->setFilterBar(true);
    // Matches both "Rossi" clients although it is typed in lower case, and leaves "Beta Spa" out.
    grid->column(2).setFilterText(QStringLiteral("rossi"));
    // A blank filter counts as none: it neither narrows the rows nor appears in the filter's
    // description.
    grid->column(7).setFilterText(QStringLiteral(" "));
    // Again not the first of the filtered rows: both ids are expected all the same.
    select(list, second);
    list->StampaTutti_M_Click();
    // Added to the name filter, not put in its place, so one client remains. It is typed last but
    // described first: the description follows the order of the columns, Codice before
    // Denominazione.
    grid->column(1).setFilterText(QString::number(second));
    list->StampaTutti_M_Click();
    EXPECT_EQ(RecordingPrint::printed,
              (QStringList{QStringLiteral("NonConsolidati_Prn Tipo=SoggettiFiltrati TestoFiltro= Filtro=%1,%2,%3").arg(first).arg(second).arg(company),
                           QStringLiteral("NonConsolidati_Prn Tipo=SoggettiFiltrati TestoFiltro=Filtro attivo: Denominazione = 'rossi' "
                                          "Filtro=%1,%2").arg(first).arg(second),
                           QStringLiteral("NonConsolidati_Prn Tipo=SoggettiFiltrati TestoFiltro=Filtro attivo: Codice = '%1', "
                                          "Denominazione = 'rossi' Filtro=%1").arg(second)}));
}

// A long client list is read by page while the operator scrolls it about; meanwhile another
// workstation writes and commits, again and again, at once: no page read leaves the files
// read-locked across the event loop.
TEST_F(ClientGrid, AListReadByPageWhileScrolledKeepsNoLockFromAnotherWorkstationsCommits)
{
    // The recursion stops once i reaches 3000, giving "Cliente 1" to "Cliente 3000" in a single
    // statement. The list must be long enough to be read by page, which is checked below.
    execute(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione) WITH RECURSIVE n(i) AS "
                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) SELECT 1, 0, 'Cliente ' || i FROM n"));
    // The function runs once in each process with its number, and the outcomes come back in that
    // order. Process 0 reads and answers an empty string when it has nothing to report; process 1
    // writes.
    const QStringList outcomes = inProcesses(2, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")), [&](int process) -> QString {
        const QString written = QDir(inProcessesFolder()).filePath(QStringLiteral("written"));
        if (process == 1)
            return commitWhileOthersRead(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione) VALUES (1, 0, 'Altra')"));
        SoggettiGrid_F *list = openList();
        // Failures are returned as text because gtest's ASSERT macros need a function that returns
        // void; the text then shows up in the final comparison.
        if (!list)
            return QStringLiteral("no list");
        DataGrid *grid = list->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
        list->show();
        QApplication::processEvents();
        // Without this check a list read in one go would pass the test and prove nothing about
        // paging.
        if (!grid->rows() || !grid->rows()->paged())
            return QStringLiteral("not read by page");
        // Announced once the list is open and known to be paged, so the other process can tell
        // that reading is under way.
        reachedInProcesses(QStringLiteral("reading"));
        // Pages are read as the view scrolls, with the event loop running between them.
        QScrollBar *bar = grid->verticalScrollBar();
        QElapsedTimer waiting;
        waiting.start();
        // Scrolling goes on until the file "written" appears. The limit of 60000 ms ends the loop
        // should that never happen.
        for (int step = 0; !QFile::exists(written) && !waiting.hasExpired(60000); ++step) {
            // Jumps instead of scrolling evenly, to reach pages far apart: with a maximum of 999
            // the positions are 0, 397, 794, then 1191 % 1000 = 191. The + 1 makes the last
            // position reachable, and std::max keeps the divisor from falling to zero.
            bar->setValue((step * 397) % std::max(1, bar->maximum() + 1));
            grid->repaint();
            QApplication::processEvents();
            QThread::msleep(2);
        }
        // More than two kept pages show that the scrolling did read from the files. Otherwise the
        // other process's commit would prove nothing.
        return grid->rows()->keptPages() > 2 ? QString() : QStringLiteral("no pages read");
    });
    EXPECT_EQ(outcomes, (QStringList{QString(), QStringLiteral("committed")}));
}

} // namespace
