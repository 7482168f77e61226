#include "main/clients/AnagraficaPF_f.h"
#include "main/clients/AnagraficaPG_f.h"
#include "main/controls/QXTextBox.h"
#include "main/documents/ValutazioneRischio_f.h"
#include "main/firm/Studio_f.h"
#include "main/reports/WizSegnalazioneUIF_F.h"
#include "main/services/Prestazione_F.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/NavigatorWindow.h"
#include "platform/controls/OptionButton.h"
#include "main/startup/MDIMain.h"
#include "main/startup/frmMenuHtml.h"
#include "platform/controls/WebBrowser.h"
#include "platform/navigator/Navigator.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/UserInput.h"
#include "tests/support/WhenShown.h"
#include "tests/support/WindowCheck.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComplex>
#include <gtest/gtest.h>

namespace {

// One session of the real main window, as an operator walks it: the first start, then
// the windows of the day opened from their menu pages, one after another.
class MainWindowRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        firstStart(installation);
        desk = ScriptedInteraction::install();
    }
    void TearDown() override
    {
        if (window.navigator()) {
            for (int i = 0; i < 20; ++i)
                desk->answer(Interaction::Yes);
            window.navigator()->closeAll();
        }
        CommonApplication::instance().databaseManager().Close();
    }

    Navigator &navigator() { return *window.Nav(); }
    QWidget *active() { return navigator().activeForm(); }

    // The menu page on show, loaded.
    frmMenuHtml *menuPage()
    {
        auto *menu = qobject_cast<frmMenuHtml *>(active());
        if (menu && !waitFor([menu] { return menu->webMiddle()->documentScrollHeight().has_value(); }))
            return nullptr;
        return menu;
    }
    // A link of a menu page clicked in the page itself, as the operator clicks it.
    void click(const QString &href)
    {
        frmMenuHtml *menu = menuPage();
        ASSERT_NE(menu, nullptr) << qPrintable(href);
        menu->webMiddle()->page()->runJavaScript(QStringLiteral("document.querySelector('a[href=\"%1\"]').click();").arg(href));
    }
    // "Home", then the page and its link: the window the link opens, once it is active.
    QWidget *open(const QString &page, const QString &link)
    {
        navigator().PressButton(navigator().currentToolbar(), QStringLiteral("web_home"));
        if (!waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; })) {
            ADD_FAILURE() << "Home shows no menu page before " << qPrintable(link);
            return nullptr;
        }
        QString shown;
        const auto connection = QObject::connect(&navigator(), &Navigator::menuPageShown, [&](const QString &name) { shown = name; });
        click(QStringLiteral("#kv:menu:") + page);
        const bool reached = waitFor([&] { return shown == page && menuPage(); });
        QObject::disconnect(connection);
        if (!reached) {
            ADD_FAILURE() << qPrintable(page) << " was not shown";
            return nullptr;
        }
        QWidget *menu = active();
        click(link);
        if (!waitFor([&] { return active() && active() != menu && !qobject_cast<frmMenuHtml *>(active()); })) {
            ADD_FAILURE() << qPrintable(link) << " opened no window: " << qPrintable(desk->messages().join(QLatin1Char('|')));
            return nullptr;
        }
        return active();
    }
    QList<QMdiSubWindow *> childWindows()
    {
        QList<QMdiSubWindow *> windows;
        for (QMdiSubWindow *sub : navigator().mdiArea()->subWindowList())
            if (!qobject_cast<frmMenuHtml *>(sub->widget()) && !sub->findChild<frmMenuHtml *>())
                windows << sub;
        return windows;
    }
    QStringList windowsMenuItems()
    {
        auto *menu = window.menuBar()->findChild<QMenu *>(QStringLiteral("FinestreMenu"));
        if (!menu)
            return {};
        emit menu->aboutToShow();
        QStringList items;
        for (QAction *action : menu->actions())
            if (action->isCheckable())
                items << action->text();
        return items;
    }

    // The window in front and its toolbar, once the event loop has settled.
    bool inFront(QWidget *form)
    {
        return waitFor([&] { return active() == form && navigator().mdiArea()->activeSubWindow()
                                    && navigator().mdiArea()->activeSubWindow()->isAncestorOf(form); });
    }
    // Closed: out of the navigator's windows (the widget itself goes at the next loop).
    bool gone(QWidget *widget)
    {
        const QPointer<QWidget> form = widget;
        return waitFor([&] { return form.isNull() || !navigator().forms().contains(form.data()); });
    }
    QWidget *frontWindow()
    {
        const QList<QMdiSubWindow *> stacked = navigator().mdiArea()->subWindowList(QMdiArea::StackingOrder);
        return stacked.isEmpty() ? nullptr : stacked.last()->widget();
    }
    // The window buttons a maximised child puts at the corners of the menu bar.
    bool menuBarButtonsShown()
    {
        for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
            if (QWidget *buttons = window.menuBar()->cornerWidget(corner); buttons && buttons->isVisible())
                return true;
        return false;
    }
    // A click on the close button among them.
    void closeByMenuBar()
    {
        QWidget *buttons = window.menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_NE(buttons, nullptr);
        QStyleOptionComplex option;
        option.initFrom(buttons);
        option.subControls = QStyle::SC_All;
        const QRect close = buttons->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiCloseButton, buttons);
        ASSERT_TRUE(close.isValid());
        UserInput::clickAt(buttons, close.center());
        QApplication::processEvents();
    }
    void press(const char *button) { navigator().PressButton(navigator().currentToolbar(), QString::fromLatin1(button)); }
    int questions() const { return int(desk->shown().size()); }
    void load()
    {
        window.MDIForm_Load();
        ASSERT_EQ(window.stato(), MDIMain::Stato::InEsecuzione) << qPrintable(desk->messages().join(QLatin1Char('\n')));
        window.show();
        window.activateWindow();
        baseTitle = window.windowTitle();
    }

    TestInstallation installation;
    std::shared_ptr<ScriptedInteraction> desk;
    MDIMain window{installation.bin};
    QString baseTitle;
};

struct Stop
{
    const char *page;
    const char *link;
};

// Split operations, services, consolidation, archive, register, reports, operators.
const Stop kRoad[] = {
    {"MenuPrestazioni.html", "#kv:grid:frazionate_c"},
    {"MenuPrestazioni.html", "#kv:grid:prestazione_C"},
    {"MenuArchivio.html", "#kv:grid:consolida_c"},
    {"MenuArchivio.html", "#kv:grid:regarch_c"},
    {"MenuArchivio.html", "#kv:class:stamparegarch"},
    {"MenuSegnalazioni.html", "#kv:grid:sosSegnalazioni_C"},
    {"MenuServizio.html", "#kv:grid:operatori_c"},
};

TEST_F(MainWindowRoad, EveryWindowShowsItsOwnToolbarWhateverWasOpenedBefore)
{
    window.MDIForm_Load();
    ASSERT_EQ(window.stato(), MDIMain::Stato::InEsecuzione) << qPrintable(desk->messages().join(QLatin1Char('\n')));
    // Reports are open to a firm whose record holds its tax code.
    CommonApplication::instance().databaseManager().mainConnection().Execute(QStringLiteral("UPDATE Studio SET CodiceFiscale = '01234567890'"));

    // Forward, each window closed before the next one opens; then backward the same way.
    // A window's buttons do not depend on which windows came and went before it.
    QHash<QString, QStringList> forward, backward;
    const auto walk = [&](bool reverse, QHash<QString, QStringList> &buttons) {
        const int count = int(std::size(kRoad));
        for (int i = 0; i < count; ++i) {
            const Stop &stop = kRoad[reverse ? count - 1 - i : i];
            QPointer<QWidget> form = open(QString::fromLatin1(stop.page), QString::fromLatin1(stop.link));
            if (!form)
                continue;
            buttons[QString::fromLatin1(stop.link)] = navigator().shownButtons();
            EXPECT_TRUE(navigator().closeForm(form)) << stop.link;
            EXPECT_TRUE(waitFor([&] { return form.isNull() || !navigator().forms().contains(form); })) << stop.link;
        }
    };
    walk(false, forward);
    walk(true, backward);
    ASSERT_EQ(forward.size(), int(std::size(kRoad)));
    for (const Stop &stop : kRoad) {
        const QString link = QString::fromLatin1(stop.link);
        EXPECT_EQ(forward.value(link), backward.value(link)) << stop.link << ": another window's buttons were left on the toolbar";
        EXPECT_EQ(forward.value(link).value(0), QStringLiteral("indietro")) << stop.link;
        EXPECT_EQ(forward.value(link).count(QStringLiteral("indietro")), 1) << stop.link;
    }

    // Now every window stays open: the active one shows exactly its own buttons, also
    // when the operator steps through them with the window list.
    QHash<QMdiSubWindow *, QString> links;
    for (const Stop &stop : kRoad) {
        QWidget *form = open(QString::fromLatin1(stop.page), QString::fromLatin1(stop.link));
        ASSERT_NE(form, nullptr) << stop.link;
        EXPECT_EQ(navigator().shownButtons(), forward.value(QString::fromLatin1(stop.link))) << stop.link;
        links[navigator().mdiArea()->activeSubWindow()] = QString::fromLatin1(stop.link);
    }
    EXPECT_EQ(childWindows().size(), int(std::size(kRoad)));
    EXPECT_EQ(windowsMenuItems().size(), int(std::size(kRoad))) << windowsMenuItems().join(u'|').toStdString();
    for (int step = 0; step < int(std::size(kRoad)); ++step) {
        navigator().activateNextWindow(1);
        QApplication::processEvents();
        QMdiSubWindow *sub = navigator().mdiArea()->activeSubWindow();
        ASSERT_TRUE(links.contains(sub));
        EXPECT_EQ(navigator().shownButtons(), forward.value(links.value(sub))) << qPrintable(links.value(sub));
    }
    // A menu link whose window is open brings that window back instead of a second copy.
    QWidget *again = open(QString::fromLatin1(kRoad[1].page), QString::fromLatin1(kRoad[1].link));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(links.value(navigator().mdiArea()->activeSubWindow()), QString::fromLatin1(kRoad[1].link));
    EXPECT_EQ(childWindows().size(), int(std::size(kRoad)));
    EXPECT_EQ(navigator().shownButtons(), forward.value(QString::fromLatin1(kRoad[1].link)));
}

TEST_F(MainWindowRoad, AChangedClientAsksBeforeClosingAndComesBackFromBehindTheMenu)
{
    window.MDIForm_Load();
    ASSERT_EQ(window.stato(), MDIMain::Stato::InEsecuzione) << qPrintable(desk->messages().join(QLatin1Char('\n')));
    window.show();
    window.activateWindow();

    QPointer<AnagraficaPF_f> card = qobject_cast<AnagraficaPF_f *>(open(QStringLiteral("MenuClienti.html"), QStringLiteral("#kv:form:anagraficapf_f")));
    ASSERT_NE(card, nullptr) << qPrintable(desk->messages().join(QLatin1Char('|')));
    const QStringList cardButtons = navigator().shownButtons();
    EXPECT_TRUE(cardButtons.contains(QStringLiteral("salva"))) << cardButtons.join(u' ').toStdString();
    card->QXCognome->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    UserInput::type(card->QXCognome->edit(), QStringLiteral("Rossi"));

    // "Indietro" with the change still in its box: the question, and No keeps the card.
    const int before = int(desk->shown().size());
    desk->answer(Interaction::No);
    navigator().PressButton(navigator().currentToolbar(), QStringLiteral("indietro"));
    ASSERT_EQ(desk->shown().size(), before + 1) << "the change was lost without a question";
    EXPECT_TRUE(desk->shown().last().text.startsWith(QStringLiteral("Proseguendo con l'operazione andranno perdute le modifiche apportate.")));
    ASSERT_TRUE(card);
    EXPECT_TRUE(navigator().forms().contains(card));

    // "Home" puts the menu page over it; the window list and Ctrl+F6 bring it back, with
    // its toolbar and the name typed.
    navigator().PressButton(navigator().currentToolbar(), QStringLiteral("web_home"));
    ASSERT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }));
    EXPECT_TRUE(windowsMenuItems().size() == 1) << windowsMenuItems().join(u'|').toStdString();
    navigator().activateNextWindow(1);
    ASSERT_TRUE(waitFor([&] { return active() == card; }));
    EXPECT_EQ(navigator().shownButtons(), cardButtons);
    EXPECT_EQ(card->QXCognome->text(), QStringLiteral("Rossi"));

    // From the menu again, the same card comes to the front: no second, empty copy.
    EXPECT_EQ(open(QStringLiteral("MenuClienti.html"), QStringLiteral("#kv:form:anagraficapf_f")), card.data());
    EXPECT_EQ(childWindows().size(), 1);

    // Closing the card by its window's close button asks too; Yes lets it go.
    desk->answer(Interaction::Yes);
    QMdiSubWindow *sub = navigator().mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    sub->close();
    EXPECT_TRUE(waitFor([&] { return card.isNull() || !navigator().forms().contains(card); }));
    EXPECT_EQ(desk->pendingAnswers(), 0) << "the close button did not ask";
}

// A form left behind the menu page early never comes back by itself: each window that
// closes gives the front, and the toolbar, back to the window it came from.
TEST_F(MainWindowRoad, AClosingWindowGivesTheFrontBackToWhereItCameFromNeverToAHiddenOne)
{
    load();
    QPointer<QWidget> hidden = open(QStringLiteral("MenuClienti.html"), QStringLiteral("#kv:form:anagraficapg_f"));
    ASSERT_NE(qobject_cast<AnagraficaPG_f *>(hidden), nullptr);
    const QString hiddenTitle = navigator().mdiArea()->activeSubWindow()->windowTitle();
    EXPECT_TRUE(window.windowTitle().contains(hiddenTitle)) << qPrintable(window.windowTitle());
    press("web_home");
    ASSERT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }));
    const QStringList menuButtons = navigator().shownButtons();
    EXPECT_EQ(window.windowTitle(), baseTitle) << "the title names a window behind the menu page";

    // The services list, and a new service from it: two windows, two names.
    QPointer<QWidget> list = open(QStringLiteral("MenuPrestazioni.html"), QStringLiteral("#kv:grid:prestazione_C"));
    ASSERT_NE(list, nullptr);
    const QStringList listButtons = navigator().shownButtons();
    const QString listTitle = navigator().mdiArea()->activeSubWindow()->windowTitle();
    EXPECT_TRUE(window.windowTitle().contains(listTitle)) << qPrintable(window.windowTitle());
    auto *grid = list->findChild<GridBase *>();
    ASSERT_NE(grid, nullptr);
    grid->NewRecord();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<Prestazione_F *>(active()) != nullptr; }));
    QPointer<QWidget> entry = active();
    const QStringList titles = windowsMenuItems();
    EXPECT_EQ(QSet<QString>(titles.cbegin(), titles.cend()).size(), titles.size()) << qPrintable(titles.join(u'|'));
    EXPECT_NE(navigator().mdiArea()->activeSubWindow()->windowTitle(), listTitle);
    auto *entryWindow = qobject_cast<NavigatorWindow *>(navigator().mdiArea()->activeSubWindow());
    ASSERT_NE(entryWindow, nullptr);
    for (const QString &problem : WindowCheck::sizeProblems(entryWindow, navigator().mdiArea()))
        ADD_FAILURE() << "the new service: " << qPrintable(problem);

    // Back from the service: the list, with its own buttons, never the hidden form.
    press("indietro");
    ASSERT_TRUE(gone(entry));
    EXPECT_TRUE(inFront(list)) << "in front: " << (active() ? active()->metaObject()->className() : "nothing");
    EXPECT_EQ(frontWindow(), navigator().mdiArea()->activeSubWindow()->widget());
    EXPECT_EQ(navigator().shownButtons(), listButtons);

    // Home over the list: the title names no list any more.
    press("web_home");
    ASSERT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }));
    EXPECT_EQ(window.windowTitle(), baseTitle) << "the title names the list behind the menu page";
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (QWidget *buttons = window.menuBar()->cornerWidget(corner)) {
            EXPECT_FALSE(buttons->isVisible()) << "the hidden list's window buttons stay in the menu bar";
        }

    // A form opened by its name has its caption; closing it brings back the menu page.
    QPointer<QWidget> plan = open(QStringLiteral("MenuPersonale.html"), QStringLiteral("#kv:form:formazione_f"));
    ASSERT_NE(plan, nullptr);
    const QString planTitle = navigator().mdiArea()->activeSubWindow()->windowTitle();
    EXPECT_FALSE(planTitle.contains(u'_')) << qPrintable(planTitle);
    EXPECT_TRUE(window.windowTitle().contains(planTitle)) << qPrintable(window.windowTitle());
    press("indietro");
    ASSERT_TRUE(gone(plan));
    EXPECT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }))
        << "in front: " << (active() ? active()->metaObject()->className() : "nothing");
    EXPECT_NE(active(), hidden.data());
    EXPECT_EQ(navigator().shownButtons(), menuButtons);
    EXPECT_TRUE(qobject_cast<frmMenuHtml *>(frontWindow()) || frontWindow()->findChild<frmMenuHtml *>());

    // The operator brings the hidden form back; then it is the one served.
    while (active() != hidden.data() && windowsMenuItems().contains(hiddenTitle)) {
        navigator().activateNextWindow(1);
        QApplication::processEvents();
        if (active() == list.data())
            continue;
        break;
    }
    EXPECT_TRUE(inFront(hidden));
    EXPECT_TRUE(navigator().shownButtons().contains(QStringLiteral("salva")));

    // A list whose grid has no caption of its own takes the words of the menu link that opened it.
    press("web_home");
    ASSERT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }));
    ASSERT_NE(open(QStringLiteral("MenuArchivio.html"), QStringLiteral("#kv:grid:regarch_c")), nullptr);
    const QString archiveTitle = navigator().mdiArea()->activeSubWindow()->windowTitle();
    EXPECT_EQ(archiveTitle, QStringLiteral("Consultazione dell'archivio"));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("[%1]").arg(archiveTitle))) << qPrintable(window.windowTitle());
}

// The menu bar's window buttons belong to the window in front, and only while it is
// maximised: a list maximised behind the menu page is never the one they close.
TEST_F(MainWindowRoad, TheMenuBarsWindowButtonsServeOnlyAMaximisedWindowInFront)
{
    load();
    QPointer<QWidget> list = open(QStringLiteral("MenuClienti.html"), QStringLiteral("#kv:grid:soggetti_c"));
    ASSERT_NE(list, nullptr);
    QMdiSubWindow *listWindow = navigator().mdiArea()->activeSubWindow();
    ASSERT_TRUE(listWindow->isMaximized());
    EXPECT_TRUE(menuBarButtonsShown()) << "a maximised list in front has no window buttons";
    // A click on the menu page: the list goes behind it.
    press("web_home");
    ASSERT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }));
    EXPECT_FALSE(menuBarButtonsShown());
    QPointer<QWidget> firm = open(QStringLiteral("MenuServizio.html"), QStringLiteral("#kv:class:studio_c"));
    ASSERT_NE(firm, nullptr);
    QMdiSubWindow *firmWindow = navigator().mdiArea()->activeSubWindow();
    firmWindow->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(menuBarButtonsShown());
    firmWindow->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(menuBarButtonsShown()) << "after the restore the menu bar keeps a hidden window's buttons";
    EXPECT_TRUE(inFront(firm));
    // Whatever buttons the menu bar has, its close acts on the record in front.
    firmWindow->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(menuBarButtonsShown());
    desk->answer(Interaction::Yes);
    closeByMenuBar();
    EXPECT_TRUE(gone(firm));
    EXPECT_TRUE(list) << "the menu bar's close closed the hidden client list";
    EXPECT_TRUE(list && navigator().forms().contains(list));
}

// Every window the program opens over the main window gives the front back to the window
// it came from when it closes: a preview closed over an empty card left behind the menu
// page long before leaves the printout's window in front, with its toolbar.
TEST_F(MainWindowRoad, APreviewClosedGivesTheFrontBackToTheWindowItCameFrom)
{
    load();
    CommonApplication::instance().databaseManager().mainConnection().Execute(QStringLiteral("UPDATE Studio SET CodiceFiscale = '01234567890'"));
    QPointer<AnagraficaPG_f> hidden = qobject_cast<AnagraficaPG_f *>(open(QStringLiteral("MenuClienti.html"), QStringLiteral("#kv:form:anagraficapg_f")));
    ASSERT_NE(hidden, nullptr);
    press("web_home");
    ASSERT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }));
    QPointer<QWidget> printout = open(QStringLiteral("MenuArchivio.html"), QStringLiteral("#kv:class:stamparegarch"));
    ASSERT_NE(printout, nullptr);
    const QStringList printButtons = navigator().shownButtons();
    const QString title = window.windowTitle();
    // As a save that prints does, the box typed in is left before the preview opens.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QStringList shown;
    WhenShown<QDialog> closeIt([&](QDialog &dialog) {
        shown << QString::fromLatin1(dialog.metaObject()->className()) + QLatin1Char(':') + dialog.windowTitle();
        dialog.reject();
    });
    press("Anteprima");
    waitFor([] { return false; }, 300);
    // The window manager hands the activation back to the main window.
    window.activateWindow();
    waitFor([] { return false; }, 300);
    ASSERT_TRUE(shown.size() >= 1) << qPrintable(desk->messages().join(u'|'));
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("ReportPreview:"))) << qPrintable(shown.join(u'|'));
    EXPECT_TRUE(inFront(printout)) << "in front: " << (active() ? active()->metaObject()->className() : "nothing");
    EXPECT_EQ(navigator().shownButtons(), printButtons);
    EXPECT_EQ(window.windowTitle(), title);
}

// A list closed while a form opened from it is still open hands the front to that form,
// never to the menu page over it.
TEST_F(MainWindowRoad, AListClosedUnderItsFormBringsTheFormToTheFront)
{
    load();
    QPointer<QWidget> list = open(QStringLiteral("MenuPrestazioni.html"), QStringLiteral("#kv:grid:prestazione_C"));
    ASSERT_NE(list, nullptr);
    QMdiSubWindow *listWindow = navigator().mdiArea()->activeSubWindow();
    list->findChild<GridBase *>()->NewRecord();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<Prestazione_F *>(active()) != nullptr; }));
    QPointer<QWidget> entry = active();
    const QStringList entryButtons = navigator().shownButtons();
    navigator().mdiArea()->setActiveSubWindow(listWindow);
    ASSERT_TRUE(inFront(list));
    press("indietro");
    ASSERT_TRUE(gone(list));
    EXPECT_TRUE(inFront(entry)) << "in front: " << (active() ? active()->metaObject()->className() : "nothing");
    EXPECT_EQ(navigator().shownButtons(), entryButtons);
    // And closing the form then gives the front to the menu page the list came from.
    desk->answer(Interaction::Yes);
    press("indietro");
    ASSERT_TRUE(gone(entry));
    EXPECT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }));
}

// The operator reads the menu's words and the forms' captions, never a class's name: a list
// is not named as the form it opens.
TEST_F(MainWindowRoad, WindowsAreNamedWithTheProgramsOwnWords)
{
    load();
    QStringList titles;
    for (const auto &[page, link] : {std::pair{"MenuLettere.html", "#kv:grid:modificamodelli_c"},
                                     {"MenuPrestazioni.html", "#kv:grid:prestazione_C"},
                                     {"MenuPrestazioni.html", "#kv:form:prestazione_f"}}) {
        ASSERT_NE(open(QString::fromLatin1(page), QString::fromLatin1(link)), nullptr) << link;
        titles << navigator().mdiArea()->activeSubWindow()->windowTitle();
    }
    EXPECT_EQ(titles, (QStringList{"Modifica modelli di base", "Elenco prestazioni", "Registrazione prestazione"}));
    for (const QString &title : windowsMenuItems())
        EXPECT_FALSE(title.contains(u'_') || title.contains(QStringLiteral("Grid")) || title.startsWith(QStringLiteral("frm")))
            << qPrintable(title);
}

// The report wizard with a tax code typed and not saved asks at the program's close, as
// every data-entry form does; No keeps it, with what was typed.
TEST_F(MainWindowRoad, TheReportWizardAsksAtTheCloseWhenAStepIsTypedAndNotSaved)
{
    load();
    QPointer<WizSegnalazioneUIF_F> wizard =
        qobject_cast<WizSegnalazioneUIF_F *>(open(QStringLiteral("MenuSegnalazioni.html"), QStringLiteral("#kv:form:WizSegnalazioneUIF_F")));
    ASSERT_NE(wizard, nullptr) << qPrintable(desk->messages().join(u'|'));
    QXTextBox *taxCode = wizard->campo(QStringLiteral("CodiceFiscale_T"));
    ASSERT_NE(taxCode, nullptr);
    taxCode->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    UserInput::type(taxCode->edit(), QStringLiteral("RSSMRA80A01H501U"));
    int before = questions();
    desk->answer(Interaction::No);
    window.close();
    QApplication::processEvents();
    ASSERT_EQ(questions(), before + 1) << "the wizard closed without a question";
    EXPECT_TRUE(desk->shown().last().text.startsWith(QStringLiteral("Proseguendo con l'operazione andranno perdute le modifiche apportate.")));
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(taxCode->text(), QStringLiteral("RSSMRA80A01H501U"));
    // Nothing typed: the wizard goes without a question.
    QPointer<WizSegnalazioneUIF_F> empty = wizard;
    desk->answer(Interaction::Yes);
    navigator().closeForm(wizard);
    ASSERT_TRUE(gone(empty));
    QPointer<QWidget> again = open(QStringLiteral("MenuSegnalazioni.html"), QStringLiteral("#kv:form:WizSegnalazioneUIF_F"));
    ASSERT_NE(again, nullptr);
    before = questions();
    navigator().closeForm(again);
    EXPECT_EQ(questions(), before) << qPrintable(desk->messages().join(u'|'));
    EXPECT_TRUE(gone(again));
}

// A save that succeeded leaves nothing to lose; the program's two ends ask once for each
// changed form, the box being typed in included, and lose nothing declined.
TEST_F(MainWindowRoad, ASavedFormLeavesWithoutAQuestionAndTheEndsAskOncePerChangedForm)
{
    load();
    QPointer<Studio_f> firm = qobject_cast<Studio_f *>(open(QStringLiteral("MenuServizio.html"), QStringLiteral("#kv:class:studio_c")));
    ASSERT_NE(firm, nullptr);
    firm->QXCodiceFiscale->setText(QStringLiteral("RSSMRA80A01H501U"));
    firm->QXCognome->setText(QStringLiteral("Rossi"));
    firm->QXNome->setText(QStringLiteral("Mario"));
    firm->QXDataNascita->setText(QStringLiteral("01/01/1980"));
    firm->controlsManager()->lookUp(QStringLiteral("Sesso")).setValue(1);
    firm->QXComuneNascita->setText(QStringLiteral("ROMA"));
    firm->QXSiglaProvinciaNascita->setText(QStringLiteral("RM"));
    firm->QXPartitaIVA->setText(QStringLiteral("12345678903"));
    firm->QXNumeroIscrizioneAlbo->setText(QStringLiteral("A123"));
    firm->QXIndirizzoDomicilio->setText(QStringLiteral("Via Appia 1"));
    firm->QXComuneDomicilio->setText(QStringLiteral("ROMA"));
    firm->QXSiglaProvincia->setText(QStringLiteral("RM"));
    firm->QXSediTrattamento->setText(QStringLiteral("Roma"));
    firm->QXNumeroFax->setText(QStringLiteral("06 5678"));
    firm->QXIndirizzoPostaElettronica->setText(QStringLiteral("mario@rossi.it"));
    firm->lookUpTipoSoggetto()->setValue(1);
    firm->QXTelefono->setText(QString());
    firm->QXTelefono->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    UserInput::type(firm->QXTelefono->edit(), QStringLiteral("06 1234"));
    int before = questions();
    press("salva");
    ASSERT_TRUE(navigator().statusText().startsWith(QStringLiteral("Dati salvati"))) << qPrintable(desk->messages().join(u'|'));
    EXPECT_EQ(questions(), before) << qPrintable(desk->messages().join(u'|'));
    press("indietro");
    EXPECT_EQ(questions(), before) << "a saved record asks: " << qPrintable(desk->messages().join(u'|'));
    EXPECT_TRUE(gone(firm));

    // An empty company form left behind the menu page, then a new natural person with a name
    // typed, still in its box: the close button asks once, for the person.
    QPointer<QWidget> empty = open(QStringLiteral("MenuClienti.html"), QStringLiteral("#kv:form:anagraficapg_f"));
    ASSERT_NE(empty, nullptr);
    press("web_home");
    ASSERT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }));
    QPointer<AnagraficaPF_f> card = qobject_cast<AnagraficaPF_f *>(open(QStringLiteral("MenuClienti.html"), QStringLiteral("#kv:form:anagraficapf_f")));
    ASSERT_NE(card, nullptr);
    card->QXCognome->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    UserInput::type(card->QXCognome->edit(), QStringLiteral("Verdi"));
    before = questions();
    desk->answer(Interaction::No);
    window.close();
    QApplication::processEvents();
    EXPECT_EQ(questions(), before + 1) << qPrintable(desk->messages().join(u'|'));
    ASSERT_TRUE(card);
    EXPECT_TRUE(window.isVisible());
    // Whatever closed on the way, the card kept is the window in front.
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(inFront(card)) << "in front: " << (active() ? active()->metaObject()->className() : "nothing");
    EXPECT_EQ(card->QXCognome->text(), QStringLiteral("Verdi"));
    EXPECT_TRUE(card->QXCognome->isAncestorOf(QApplication::focusWidget())) << "the typing goes on in its box";

    // Esc in a box with nothing of its own to undo is "Indietro": it asks, and No keeps the card in front.
    card->QXNome->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    before = questions();
    desk->answer(Interaction::No);
    UserInput::press(card->QXNome->edit(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return questions() == before + 1; })) << "Esc asked nothing";
    QApplication::processEvents();
    ASSERT_TRUE(card);
    EXPECT_TRUE(inFront(card));

    // "Esci" from the menu page, the card behind it: one question, and Yes ends.
    press("web_home");
    ASSERT_TRUE(waitFor([this] { return qobject_cast<frmMenuHtml *>(active()) != nullptr; }));
    before = questions();
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::Yes);
    press("esci");
    QApplication::processEvents();
    EXPECT_EQ(questions(), before + 1) << qPrintable(desk->messages().join(u'|'));
    EXPECT_TRUE(card.isNull() || !navigator().forms().contains(card));
    EXPECT_FALSE(window.isVisible());
}

// A data-entry window asks on its own close button as on "Indietro": a new service with a
// date typed. The risk worksheet stores nothing: its save says what it computed, it has no
// maximise button, and it closes without a question, answers and scores typed.
TEST_F(MainWindowRoad, ANewServiceAsksOnItsCloseButtonTheRiskWorksheetNever)
{
    load();
    QPointer<QWidget> service = open(QStringLiteral("MenuPrestazioni.html"), QStringLiteral("#kv:form:prestazione_f"));
    auto *entry = qobject_cast<Prestazione_F *>(service);
    ASSERT_NE(entry, nullptr);
    entry->RegistrazioneDel_T->setText(QString());
    entry->RegistrazioneDel_T->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    UserInput::type(entry->RegistrazioneDel_T->edit(), QStringLiteral("01022024"));
    int before = questions();
    desk->answer(Interaction::No);
    navigator().mdiArea()->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(questions(), before + 1) << "the new service closed without a question";
    ASSERT_TRUE(service);

    QPointer<QWidget> risk = open(QStringLiteral("MenuClienti.html"), QStringLiteral("#kv:class:valutazionerischio_c"));
    auto *questionnaire = qobject_cast<ValutazioneRischio_f *>(risk);
    ASSERT_NE(questionnaire, nullptr);
    auto *answer = questionnaire->Frame_F[0]->findChild<OptionButton *>();
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->toolTip().contains(QStringLiteral("il punteggio, da 1 a 5, si scrive nella casella a destra")))
        << qPrintable(answer->toolTip());
    QMdiSubWindow *sheet = navigator().mdiArea()->activeSubWindow();
    // Buttons named one by one: those left out are not drawn.
    EXPECT_TRUE(sheet->windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(sheet->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    answer->click();
    for (int i : {0, 1}) {
        UserInput::click(questionnaire->punteggiA.at(i)->edit());
        UserInput::type(questionnaire->punteggiA.at(i)->edit(), QStringLiteral("4"));
    }
    press("salva");
    QApplication::processEvents();
    EXPECT_EQ(navigator().statusText(), QStringLiteral("Punteggi verificati: totale A 8, totale B 0, totale complessivo 8, rischio BASSO. "
                                                       "La valutazione non viene memorizzata: per conservarla stamparla."));
    before = questions();
    press("indietro");
    QApplication::processEvents();
    EXPECT_EQ(questions(), before) << qPrintable(desk->messages().join(u'|'));
    EXPECT_TRUE(risk.isNull() || !navigator().forms().contains(risk)) << "the worksheet stays open after Indietro";

    risk = open(QStringLiteral("MenuClienti.html"), QStringLiteral("#kv:class:valutazionerischio_c"));
    questionnaire = qobject_cast<ValutazioneRischio_f *>(risk);
    ASSERT_NE(questionnaire, nullptr);
    UserInput::click(questionnaire->punteggiB.first()->edit());
    UserInput::type(questionnaire->punteggiB.first()->edit(), QStringLiteral("3"));
    navigator().mdiArea()->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(questions(), before) << qPrintable(desk->messages().join(u'|'));
    EXPECT_TRUE(risk.isNull() || !navigator().forms().contains(risk)) << "the worksheet stays open after its close button";
}

} // namespace
