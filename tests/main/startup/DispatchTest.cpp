/*
 * Checks how the main window turns a name into a class, form, grid or menu page, and what its
 * toolbars, help button and about page do. A name goes through ask(), which calls the chosen
 * factory and returns the object made together with the errors that call collected. The name
 * tables are then compared with the lists of names that resolve. Errors gather in one shared
 * reporter, so it is cleared around each request. The toolbar, help and about tests press buttons
 * through the window's navigator and read the messages from the scripted desk.
 */
#include "main/common/Progressivi.h"
#include "main/startup/MDIMain.h"
#include "main/startup/frmMenuHtml.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/navigator/Navigator.h"
#include "shared/system/Utility.h"
#include "tests/main/startup/StartupFixtures.h"
#include "platform/os/FileSystemObject.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/OwnViewer.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDesktop.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Names are kept in mixed case, as in "prestazione_C" here and "prestazione_c" among the grids. A
// name added here must also go into kResolvingClasses once its object exists, and the count of 50
// checked below must change with it.
const char *const kClassNames[] = {
    "frazionate_c", "prestazione_C", "consolida_c", "regarch_c", "regarchsoggetti_c", "inserimentosegnalazioni_c",
    "ConferimentoIncarico_prn", "AutoCertificazione_Prn", "RifiutoPrestazione_Prn", "TitolareEffettivo_prn",
    "ValutazioneRischio_Prn", "soggetti_c", "studio_c", "testzoom_C", "segnalazioniEffettuate_C", "segnalazioni_prn",
    "modificaeliminaregarch_c", "stamparegarch", "stampacronologiche", "stampaeliminatevariate", "stampacliente",
    "stampasoggettiregarch", "incaricoresponsabile_prn", "schedaprestazione_prn", "schedasoggetto_prn",
    "schedasoggettoRegarch_prn", "informativa_prn", "NonConsolidati_Prn", "normativa_c", "modificamodelli_c",
    "puntidiripristino_c", "inserimentomef_c", "mefeffettuate_c", "comunicazionimef_prn", "operatori_c", "formazione_C",
    "omnigest_c", "f24_c", "EliminaRegarch_C", "Errori_Prn", "sosSegnalazioniNuova_C", "sosSegnalazioni_C",
    "grdSegnalazioniXBRL_C", "grdAvvenutaFormazione_C", "grdStampaSegnalazioni_C", "incaricato_c", "incaricato_prn",
    "formazione_prn", "valutazionerischio_c", "duplicastudio_c",
};
const char *const kFormNames[] = {
    "anagraficapf_f", "anagraficapg_f", "prestazione_f", "prestazionefiltro_f", "filtroricerca_f", "studio_f",
    "incaricato_f", "segnalazioni_f", "comunicazionimef_f", "operatori_f", "formazione_f", "FiltroRicercaSogg_F",
    "WizSegnalazioneUIF_F", "testzoom_f", "valutazionerischio_f", "duplicastudio_f",
};
// Many of these names are in the class table too. The same name may be asked of both factories,
// and each answers by its own rules.
const char *const kGridNames[] = {
    "modificaeliminaregarch_c", "inserimentosegnalazioni_c", "regarch_c", "regarchsoggetti_c", "soggetti_c",
    "prestazione_c", "consolida_c", "frazionate_c", "segnalazionieffettuate_c", "inserimentomef_c", "omnigest_c", "f24_c",
    "sosSegnalazioni_C", "puntidiripristino_c", "grdSegnalazioniXBRL_C", "grdAvvenutaFormazione_C",
    "grdStampaSegnalazioni_C", "modificamodelli_c",
};

// The names whose objects exist now; every other name answers that it is not available
// yet. Each subsystem that wires its names adds them here.
const QStringList kResolvingClasses{"testzoom_C", "studio_c", "normativa_c", "operatori_c", "puntidiripristino_c", "duplicastudio_c",
                                    "schedasoggetto_prn", "NonConsolidati_Prn", "soggetti_c", "frazionate_c",
                                    "prestazione_C", "schedaprestazione_prn", "omnigest_c", "modificaeliminaregarch_c", "regarch_c",
                                    "EliminaRegarch_C", "Errori_Prn", "consolida_c", "inserimentomef_c", "mefeffettuate_c",
                                    "comunicazionimef_prn", "f24_c", "ConferimentoIncarico_prn", "AutoCertificazione_Prn",
                                    "RifiutoPrestazione_Prn", "TitolareEffettivo_prn", "incaricoresponsabile_prn", "modificamodelli_c",
                                    "valutazionerischio_c", "ValutazioneRischio_Prn", "informativa_prn", "stamparegarch",
                                    "stampacronologiche", "stampaeliminatevariate", "stampacliente", "stampasoggettiregarch",
                                    "schedasoggettoRegarch_prn", "regarchsoggetti_c", "segnalazioni_prn", "segnalazioniEffettuate_C",
                                    "inserimentosegnalazioni_c", "incaricato_c", "incaricato_prn", "formazione_C", "formazione_prn",
                                    "grdAvvenutaFormazione_C", "sosSegnalazioniNuova_C", "sosSegnalazioni_C", "grdSegnalazioniXBRL_C", "grdStampaSegnalazioni_C"};
const QStringList kResolvingForms{"testzoom_f", "studio_f", "operatori_f", "duplicastudio_f", "anagraficapf_f", "anagraficapg_f",
                                  "prestazione_f", "prestazionefiltro_f", "comunicazionimef_f", "valutazionerischio_f",
                                  "filtroricerca_f", "FiltroRicercaSogg_F", "segnalazioni_f", "incaricato_f", "formazione_f",
                                  "WizSegnalazioneUIF_F"};
const QStringList kResolvingGrids{"puntidiripristino_c", "soggetti_c", "prestazione_c", "frazionate_c", "omnigest_c",
                                  "modificaeliminaregarch_c", "regarch_c", "consolida_c", "inserimentomef_c", "f24_c",
                                  "modificamodelli_c", "regarchsoggetti_c", "segnalazionieffettuate_c", "inserimentosegnalazioni_c",
                                  "grdAvvenutaFormazione_C", "sosSegnalazioni_C", "grdSegnalazioniXBRL_C", "grdStampaSegnalazioni_C"};
// The generic grid form, for the grid classes without a grid form of their own.
const bool kGenericGridResolves = true;

// Selects which of the window's three Execute calls ask() makes.
enum class Factory { Class, Form, Grid };

// The result of one request. It owns the object, so whatever the factory made is destroyed when
// the Answer goes out of scope, and an Answer can be moved but not copied.
struct Answer
{
    std::unique_ptr<QObject> object;
    // A list of its own, because ask() empties the reporter before it returns.
    QList<ErrorEntry> errors;
};

class Dispatch : public ::testing::Test
{
protected:
    // IDStudio starts at 0, with no firm chosen; firmRecord() sets it when a test needs one. The
    // desk is installed before the test body, so messages shown during the test end up there.
    void SetUp() override
    {
        settings.set("IDStudio", 0);
        desk = ScriptedInteraction::install();
    }

    // A firm record, with or without its tax code; IDStudio set as the start-up sets it.
    void firmRecord(const QString &codiceFiscale)
    {
        CommonApplication::instance().databaseManager().mainConnection().Execute(
            QStringLiteral("INSERT INTO Studio (CodiceFiscale) VALUES ('%1')").arg(codiceFiscale));
        // Must follow the insert, so that the new record is there when IDStudio is set.
        ModuloMain::SetIDStudio();
        // A failed ASSERT in a helper leaves only the helper, and the test goes on with the
        // failure recorded.
        ASSERT_EQ(ErrorReporter::instance().errorCount(), 0);
    }

    // Clears the reporter before the call, so that the entries are those of this request, and
    // again after it, so that a later count starts from zero. The result begins as null and stays
    // null when the factory makes nothing, which is how tests tell a refusal from an object.
    Answer ask(Factory factory, const QString &name)
    {
        ErrorReporter::instance().Clear();
        QObject *result = nullptr;
        switch (factory) {
        case Factory::Class: window.ExecuteClass(name, result); break;
        case Factory::Form: window.ExecuteForm(name, result); break;
        case Factory::Grid: window.ExecuteGrid(name, result); break;
        }
        // The raw pointer passes to the unique_ptr here, and the entries are read before the Clear
        // below.
        Answer answer{std::unique_ptr<QObject>(result), ErrorReporter::instance().entries()};
        ErrorReporter::instance().Clear();
        return answer;
    }

    // The source text an error is expected to carry: the program name, then ".MDIMain.", then the
    // handler, so the form factory's errors end in ".MDIMain.Nav_ExecuteForm".
    static QString source(const char *handler) { return Utility::ProgramName() + QStringLiteral(".MDIMain.") + handler; }

    // Checks the answer for a name that is known but has no object yet: no object and exactly one
    // flagged user message. An unknown class or form name differs from it by leaving no error at
    // all.
    static void expectNotAvailable(const Answer &answer, const QString &name, const QString &source)
    {
        EXPECT_EQ(answer.object, nullptr) << qPrintable(name);
        // An ASSERT, since the lines below read the first entry and must not run on an empty list.
        ASSERT_EQ(answer.errors.size(), 1) << qPrintable(name);
        EXPECT_EQ(answer.errors[0].number, ErrorNumbers::UserMessage) << qPrintable(name);
        EXPECT_EQ(answer.errors[0].description, MDIMain::NonDisponibile) << qPrintable(name);
        EXPECT_EQ(answer.errors[0].source, source) << qPrintable(name);
        EXPECT_TRUE(answer.errors[0].flag) << "collected, for the navigator to show: " << qPrintable(name);
    }

    // Members are built in this order and destroyed in reverse. The window therefore comes up
    // after the settings and the firm database and is gone before either of them.
    TestSettings settings;
    FirmDatabase firm;
    MDIMain window;
    std::shared_ptr<ScriptedInteraction> desk;
};

TEST_F(Dispatch, EveryNameOfTheTablesAnswersInAnyCase)
{
    // The tax code is needed here: without it inserimentosegnalazioni_c and inserimentomef_c are
    // refused by the class factory, and the loop would count them as failures.
    firmRecord(QStringLiteral("RSSMRA80A01H501U"));
    // One row for each factory. The list of resolving names is held by reference to the constants
    // above, and the handler is the last part of the source expected in an error.
    struct Table
    {
        Factory factory;
        QList<const char *> names;
        const QStringList &resolving;
        const char *handler;
    };
    const Table tables[] = {
        {Factory::Class, {std::begin(kClassNames), std::end(kClassNames)}, kResolvingClasses, "Nav_ExecuteClass"},
        {Factory::Form, {std::begin(kFormNames), std::end(kFormNames)}, kResolvingForms, "Nav_ExecuteForm"},
        {Factory::Grid, {std::begin(kGridNames), std::end(kGridNames)}, kResolvingGrids, "Nav_ExecuteGrid"},
    };
    // The sizes are fixed so that a name dropped from a table by mistake is noticed; the loop
    // below could not miss what it never visits.
    EXPECT_EQ(tables[0].names.size(), 50);
    EXPECT_EQ(tables[1].names.size(), 16);
    EXPECT_EQ(tables[2].names.size(), 18);
    for (const Table &table : tables) {
        for (const char *written : table.names) {
            const QString name = QString::fromLatin1(written);
            // Compared without case, because the two lists may spell a name differently:
            // "sosSegnalazioni_C" and "sossegnalazioni_c" count as the same.
            const bool resolves = table.resolving.contains(name, Qt::CaseInsensitive);
            // Each name is asked three times, for example "f24_c", "F24_C" and "f24_c" again. The
            // lower-case round matters for names that are written with capitals in the table.
            for (const QString &spelling : {name, name.toUpper(), name.toLower()}) {
                const Answer answer = ask(table.factory, spelling);
                if (resolves) {
                    EXPECT_NE(answer.object, nullptr) << qPrintable(spelling);
                    EXPECT_TRUE(answer.errors.isEmpty()) << qPrintable(spelling);
                } else {
                    expectNotAvailable(answer, spelling, source(table.handler));
                }
            }
        }
    }
}

TEST_F(Dispatch, UnknownNamesGiveNothingButForTheGrids)
{
    // Class and form factories stay quiet about a name they do not know. The caller gets null and
    // an empty error list, and has to deal with that itself.
    for (const Factory factory : {Factory::Class, Factory::Form}) {
        const Answer answer = ask(factory, QStringLiteral("nessuno_c"));
        EXPECT_EQ(answer.object, nullptr);
        EXPECT_TRUE(answer.errors.isEmpty()) << "a name outside the table is no error";
    }
    // The grid classes without a grid form of their own are shown in the generic grid form.
    for (const char *name : {"normativa_c", "mefeffettuate_c", "operatori_c", "formazione_C", "incaricato_c", "nessuno_c"}) {
        // The grid factory has a fallback, so even nessuno_c, which the class factory does not
        // know, gets a form here. A non-null grid form is thus no proof that the name exists.
        const Answer answer = ask(Factory::Grid, QString::fromLatin1(name));
        if (kGenericGridResolves)
            EXPECT_NE(answer.object, nullptr) << name;
        else
            expectNotAvailable(answer, QString::fromLatin1(name), source("Nav_ExecuteGrid"));
    }
}

TEST_F(Dispatch, ReportsAndCommunicationsNeedTheFirmsTaxCode)
{
    firmRecord(QString());
    const QString tail = QStringLiteral(" (Menu Lavori di servizio > Anagrafica studio)");
    // The two messages differ in one noun, segnalazione or comunicazione, and share the menu path
    // at the end. The second name is written in other capitals than in the table, so the check has
    // to hold whatever the case.
    const std::pair<const char *, QString> cases[] = {
        {"inserimentosegnalazioni_c", QStringLiteral("Per compilare una segnalazione è indispensabile inserire l'anagrafica studio") + tail},
        {"InserimentoMEF_C", QStringLiteral("Per compilare una comunicazione è indispensabile inserire l'anagrafica studio") + tail},
    };
    for (const auto &[name, message] : cases) {
        const Answer answer = ask(Factory::Class, QString::fromLatin1(name));
        EXPECT_EQ(answer.object, nullptr) << name;
        ASSERT_EQ(answer.errors.size(), 1) << name;
        // Number -1 with the flag off sets this refusal apart from the answer for an unavailable
        // name, which is a UserMessage with the flag on.
        EXPECT_EQ(answer.errors[0].number, -1);
        EXPECT_EQ(answer.errors[0].description, message);
        EXPECT_EQ(answer.errors[0].source, source("Nav_ExecuteClass"));
        EXPECT_FALSE(answer.errors[0].flag);
        // The grid factory makes no such check.
        const Answer grid = ask(Factory::Grid, QString::fromLatin1(name));
        // Only the tax code refusal is ruled out; any other error of the grid factory would pass
        // here.
        for (const ErrorEntry &error : grid.errors)
            EXPECT_NE(error.number, -1) << name;
    }

    // Once the firm record holds its tax code the check lets the names through.
    CommonApplication::instance().databaseManager().mainConnection().Execute(
        QStringLiteral("UPDATE Studio SET CodiceFiscale = '01234567890'"));
    // Again the loop looks only for -1 and does not ask whether an object was made. Iterating over
    // the errors of a returned Answer is valid, because the range loop keeps the whole temporary
    // alive until it ends.
    for (const auto &[name, message] : cases)
        for (const ErrorEntry &error : ask(Factory::Class, QString::fromLatin1(name)).errors)
            EXPECT_NE(error.number, -1) << name;
}

TEST_F(Dispatch, EveryMenuPageGetsANewMenuForm)
{
    // The forms are kept until the end on purpose. If each were deleted before the next was made,
    // a new one could get the same address and the check for a repeated pointer would fail without
    // cause.
    QList<QObject *> forms;
    for (const QString &page : {QStringLiteral("Menu01.html"), QStringLiteral("altro.htm"), QString()}) {
        QObject *result = nullptr;
        window.ExecuteMenu(page, result);
        EXPECT_NE(qobject_cast<frmMenuHtml *>(result), nullptr) << qPrintable(page);
        EXPECT_FALSE(forms.contains(result));
        forms << result;
    }
    // ExecuteMenu hands out plain pointers, so the test has to delete the forms itself.
    qDeleteAll(forms);
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(Dispatch, FiveToolbarsWithTheirStandardButtons)
{
    Navigator &navigator = *window.navigator();
    // All five toolbars share this one QToolBar; ShowToolbar then fills it with the buttons of the
    // toolbar asked for.
    navigator.setToolbar(window.toolbar1());
    window.CreaToolbarMenu();
    window.CreaToolbarGriglia();
    window.CreaToolbarDataEntry();
    window.CreaToolbarFiltro();
    window.CreaToolbarStampa();

    // Each toolbar's key with its buttons from left to right. Lists are compared in order, so
    // moving a button fails the test just as removing one does.
    const std::pair<QString, QStringList> toolbars[] = {
        {Navigator::MenuToolbar, {"indietro", "web_home", "about", "help", "esci"}},
        {Navigator::GridToolbar, {"indietro", "web_home", "stampa", "filtro", "Annulla Filtro", "esci"}},
        {Navigator::DataEntryToolbar, {"indietro", "salva", "help"}},
        {Navigator::FilterToolbar, {"indietro", "Applica Filtro", "Visualizza Ricerche"}},
        {Navigator::PrintToolbar, {"indietro", "stampa", "Anteprima"}},
    };
    // One map serves all toolbars, so a button such as "stampa" must have the same tooltip
    // wherever it appears. Some tooltips differ from the key: "web_home" shows Home, and
    // "Visualizza Ricerche" shows the singular Visualizza Ricerca.
    const QHash<QString, QString> tooltips{
        {"indietro", "Indietro"}, {"web_home", "Home"}, {"about", "Info"}, {"help", "Guida"}, {"esci", "Esci"},
        {"stampa", "stampa"}, {"filtro", "filtro"}, {"Annulla Filtro", "Annulla Filtro"}, {"salva", "salva"},
        {"Applica Filtro", "Applica Filtro"}, {"Visualizza Ricerche", "Visualizza Ricerca"}, {"Anteprima", "Anteprima"},
    };
    for (const auto &[key, buttons] : toolbars) {
        navigator.ShowToolbar(key);
        EXPECT_EQ(navigator.shownButtons(), buttons) << qPrintable(key);
        const QList<QAction *> actions = window.toolbar1()->actions();
        // Exactly one action for each button. An action left over from the toolbar shown before
        // would make the count too high.
        ASSERT_EQ(actions.size(), buttons.size());
        // An action is matched to its tooltip by its objectName, which holds the button's key, and
        // not by its position.
        for (QAction *action : actions)
            EXPECT_EQ(action->toolTip(), tooltips.value(action->objectName())) << qPrintable(action->objectName());
    }
}

TEST_F(Dispatch, TheHelpButtonOpensTheBuiltGuideOrSaysWhyNot)
{
    Navigator &navigator = *window.navigator();
    navigator.setMainWindow(&window, &window);
    navigator.setToolbar(window.toolbar1());
    window.CreaToolbarMenu();
    {
        // Lives only in this inner block, so the second press of the button happens without it.
        TestDesktop desktop;
        desktop.associate(QStringLiteral("visore"));
        navigator.PressButton(Navigator::MenuToolbar, QStringLiteral("help"));
        // The whole record of calls is compared, so the guide must have been opened exactly once
        // and nothing else with it.
        EXPECT_EQ(desktop.calls(), QByteArray(KV_BIN_DIR "/help.pdf|\n")) << "the guide the build made";
        EXPECT_TRUE(desk->shown().isEmpty());
    }

    TempFolder empty;
    // The program folder now points to an empty folder, so help.pdf cannot be found. The message
    // must give the full path that was tried, which tells the operator where the file is expected.
    TestSettings::environment().setProgramFolder(empty.path());
    navigator.PressButton(Navigator::MenuToolbar, QStringLiteral("help"));
    ASSERT_EQ(desk->shown().size(), 1) << "nothing fails silently";
    EXPECT_TRUE(desk->shown().first().text.contains(QDir(empty.path()).filePath(QStringLiteral("help.pdf"))))
        << qPrintable(desk->shown().first().text);
}

// On a desktop without a PDF viewer the guide shows in the program's own window.
TEST_F(Dispatch, TheHelpShowsInTheProgramsOwnViewerWhenTheDesktopHasNone)
{
    // No viewer is associated here, unlike in the test above, so the guide has to be shown by the
    // program itself.
    TestDesktop desktop;
    TempFolder program;
    PdfText::write(program.file(QStringLiteral("help.pdf")), {QStringLiteral("Guida di Kestrova")});
    SettingsEnvironment &environment = CommonApplication::instance().environment();
    const QString before = environment.programFolder();
    environment.setProgramFolder(program.path());
    // Puts the program folder back even when an assertion ends the test early. The guard is
    // declared after the two variables it refers to, so it runs while they still exist.
    const auto restore = qScopeGuard([&] { environment.setProgramFolder(before); });
    Navigator &navigator = *window.navigator();
    navigator.setMainWindow(&window, &window);
    navigator.setToolbar(window.toolbar1());
    window.CreaToolbarMenu();
    navigator.PressButton(Navigator::MenuToolbar, QStringLiteral("help"));
    EXPECT_EQ(OwnViewer::take(), QStringList{program.file(QStringLiteral("help.pdf"))});
    EXPECT_TRUE(desk->shown().isEmpty()) << qPrintable(desk->messages().join(QLatin1Char('\n')));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(Dispatch, AboutPageOnlyFromTheMenuToolbar)
{
    TempFolder shared;
    QDir folder(shared.path());
    for (const char *name : {"qxgrid.dll", "qxnav.dll.old", "QXEDIT.OCX", "leggimi.txt"}) {
        // Opening for writing is enough to create the file, and it is closed at the end of each
        // round. The files stay empty and so have no version, which explains the empty cells
        // expected in the page.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    settings.set("CodiceStudio", QStringLiteral("001"));
    // The name contains an ampersand and angle brackets, so the page shows whether values are
    // escaped: & must become &amp; and < must become &lt;.
    settings.set("NomeStudio", QStringLiteral("Rossi & <Bianchi>"));
    settings.set("Operatore", QStringLiteral("Professionista"));
    settings.set("PathDBStudioMdb", firm.mainFile());
    settings.set("PathDBRegarchMdb", QFileInfo(firm.mainFile()).dir().filePath(QStringLiteral("Regarch001.mdb")));
    settings.set("FullPathDictionary", dictionaryFile());
    settings.set("PathOrvaldaSystem", shared.path());
    Navigator &navigator = *window.navigator();
    navigator.setMainWindow(&window, &window);
    navigator.setToolbar(window.toolbar1());
    window.CreaToolbarMenu();
    window.CreaToolbarGriglia();
    // Collects each page the navigator announces, so its size tells how many about pages were
    // shown in the whole test.
    QStringList shownPages;
    QObject::connect(&navigator, &Navigator::menuPageShown, [&](const QString &page) { shownPages << page; });

    // The press goes by toolbar and key, so it can be sent although the grid toolbar has no such
    // button. The same key on another toolbar must not open the page.
    navigator.PressButton(Navigator::GridToolbar, QStringLiteral("about"));
    EXPECT_TRUE(shownPages.isEmpty()) << "only the menu toolbar's about is answered";

    navigator.PressButton(Navigator::MenuToolbar, QStringLiteral("about"));
    ASSERT_EQ(shownPages.size(), 1) << qPrintable(desk->messages().join(QLatin1Char('|')));
    // The signal carries the bare file name, while paginaAbout() gives the path used below to read
    // the file.
    EXPECT_EQ(shownPages[0], QFileInfo(window.paginaAbout()).fileName());
    // compare() returns 0 for equal names, so this requires a name other than About.htm in any
    // case.
    EXPECT_NE(shownPages[0].compare(QStringLiteral("About.htm"), Qt::CaseInsensitive), 0) << "a page of this window's own";
    EXPECT_NE(qobject_cast<frmMenuHtml *>(navigator.activeForm()), nullptr);
    QFile file(window.paginaAbout());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("Rossi &amp; &lt;Bianchi&gt;"))) << "values are escaped";
    EXPECT_TRUE(page.contains(QStringLiteral("<td>001</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>1 ("))) << "this workstation is connected";
    // The common folder has not been set up to this point, so the page says so in words. It is set
    // further down, to a folder that does not exist.
    EXPECT_TRUE(page.contains(QStringLiteral("(cartella comune non determinata)")));
    EXPECT_FALSE(page.contains(QStringLiteral("rigacommon")));
    // The component files: ".dll" or ".ocx" anywhere in the path.
    for (const char *listed : {"qxgrid.dll", "qxnav.dll.old", "QXEDIT.OCX"})
        EXPECT_TRUE(page.contains(QStringLiteral("<th>%1</th><td></td>").arg(QString::fromLatin1(listed)))) << listed;
    // The text file lies in the same folder as the listed ones, so its absence shows that the list
    // is filtered. "qxnav.dll.old" is listed because the extension may stand anywhere in the name.
    EXPECT_FALSE(page.contains(QStringLiteral("leggimi.txt")));
    // A token is lower-case letters between percent signs; something like "%nome%" left in the
    // page would match and fail.
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("%[a-z]+%")))) << "every token is filled";
    EXPECT_FALSE(page.contains(QStringLiteral("impossibile determinare"))) << "the versions are read";

    // A shared folder that does not exist: reported and shown, no page.
    settings.set("PathOrvaldaCommon", shared.file(QStringLiteral("manca")));
    // A new desk, so that the last message can only come from the request below.
    desk = ScriptedInteraction::install();
    window.MostraAbout();
    // Still 1, the page from the earlier press: the failed request announced none.
    EXPECT_EQ(shownPages.size(), 1);
    ASSERT_FALSE(desk->shown().isEmpty());
    EXPECT_EQ(desk->shown().last().kind, QStringLiteral("errors"));
    // value(0) gives a default entry if the list is empty, so a missing error fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(desk->shown().last().entries.value(0).number, FileSystemObject::PathNotFound);
    EXPECT_EQ(desk->shown().last().entries.value(0).source, source("MostraAbout"));
    // Closes the open forms while the temporary folder and the list of shown pages still exist;
    // both are destroyed before the fixture's window.
    navigator.closeAll();
}

} // namespace
