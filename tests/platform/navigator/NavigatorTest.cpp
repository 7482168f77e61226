/*
 * Drives the navigator as an operator would, with menu pages, grids, data-entry forms, print pages
 * and filter pages opened as windows of one MDI area. A test host maps names to factories for test
 * forms; the tests open these by name, press toolbar buttons by key, and read back the active
 * form, the buttons shown and the calls the forms recorded. A small archive of orders feeds the
 * grids, and a scripted operator stands in for message boxes. Activation, closing and deletion
 * partly wait for Qt's event loop, which is why many checks follow processEvents, waitFor or a
 * flush of deferred deletions. The database manager and the error reporter are shared by the whole
 * process, so windows are closed before the database is.
 */
#include "tests/support/WaitFor.h"
#include "platform/common/CommonApplication.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/FilterBase.h"
#include "platform/navigator/IFormClass.h"
#include "platform/navigator/IFormFiltrable.h"
#include "platform/navigator/IFormPrintable.h"
#include "platform/report/ReportControl.h"
#include "platform/controls/FilterHeader.h"
#include "platform/navigator/PrintBase.h"
#include "platform/navigator/MainWindowShell.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/NavigatorWindow.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/NavigatorFixtures.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets a new window, host and navigator. The static fields of the test forms and the
// database manager outlive a test, so SetUp resets the former and TearDown closes the latter.
class NavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        files.open(manager());
        // Both %1 take the same number, which gives 'Cliente 1' to 'Cliente 3'. Row counts and
        // bookmarks in the tests rest on these three rows.
        for (int i = 1; i <= 3; ++i)
            manager().mainConnection().Execute(QStringLiteral("INSERT INTO Ordini VALUES (%1, 'Cliente %1')").arg(i));
        window.resize(1000, 700);
        toolbar = window.addToolBar(QStringLiteral("Toolbar1"));
        toolbar->setObjectName(QStringLiteral("Toolbar1"));
        navigator.setMainWindow(&window, &host);
        navigator.setToolbar(toolbar);
        navigator.setHtmlFolder(pages.path() + QLatin1Char('/'));
        // The order here is the order in which the buttons must be shown. The filter and print
        // toolbars get no buttons from this table; tests press theirs by key all the same.
        const std::pair<QString, QStringList> standard[] = {
            {Navigator::MenuToolbar, {"indietro", "web_home", "about", "help", "esci"}},
            {Navigator::GridToolbar, {"indietro", "web_home", "stampa", "filtro", "Annulla Filtro", "esci"}},
            {Navigator::DataEntryToolbar, {"indietro", "salva", "help"}},
        };
        for (const auto &[key, buttons] : standard)
            for (const QString &button : buttons)
                navigator.AddToolbarButton(key, 1, button, button, button, 2);
        // Keys are in upper case, and requests such as Ordini_C or ordini_c both find them. A grid
        // needs two entries under one name: the class that describes the data and the form that
        // shows it.
        host.classes[QStringLiteral("ORDINI_C")] = [] { return new TestGridClass; };
        host.grids[QStringLiteral("ORDINI_C")] = [] { return new TestGridForm; };
        // Notes each entry form as it is made, so a test can tell whether one was opened. The
        // pointer owns nothing and must not be followed once that form is closed and deleted.
        host.forms[QStringLiteral("ORDINEFORM")] = [this] { return lastEntry = new TestEntryForm; };
        host.menus[QStringLiteral("MENU01.HTML")] = [] { return new TestMenuForm; };
        // Shown before any form is opened, since the tests read activation, stacking and sizes
        // from the live MDI area.
        window.show();
        // These are static because the navigator creates the forms itself, so a test must set
        // their answers before the object exists; values from an earlier test would otherwise
        // still apply.
        TestGridClass::deleted.clear();
        TestEntryForm::readAnswer = true;
        TestEntryForm::readMessage.clear();
        desk = ScriptedInteraction::install();
    }
    void TearDown() override
    {
        // A test may leave a form that refuses to close, and closeAll would stop at it. Windows
        // that are not entry forms have no such switch and are passed over.
        for (QWidget *form : navigator.forms())
            if (auto *entry = dynamic_cast<TestEntryForm *>(form))
                entry->allowClose = true;
        navigator.closeAll();
        // Comes after the windows are closed, because open grids read from this database.
        manager().Close();
    }

    static DatabaseManager &manager() { return CommonApplication::instance().databaseManager(); }
    // A failed ASSERT leaves this helper only, and the test goes on. The file is closed when the
    // function returns, so the page is complete on disk before it is opened.
    void writeMenuPage(const QByteArray &html)
    {
        QFile page(pages.file(QStringLiteral("Menu01.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(html);
    }
    // Gives null when the active window is not the orders grid, for instance because it failed to
    // open; callers can assert on that.
    TestGridForm *openOrders()
    {
        navigator.openGrid(QStringLiteral("Ordini_C"));
        return qobject_cast<TestGridForm *>(navigator.activeForm());
    }

    OrderFiles files;
    TempFolder pages;
    QMainWindow window;
    QToolBar *toolbar = nullptr;
    TestHost host;
    // Declared after the window and the host it points to, and so destroyed before them.
    Navigator navigator;
    TestEntryForm *lastEntry = nullptr;
    std::shared_ptr<ScriptedInteraction> desk;
};

TEST_F(NavigatorTest, MenuLinkOpensTheFormThroughExecuteForm)
{
    writeMenuPage("<html><body><a id='nuovo' href='#kv:form:OrdineForm'>Nuovo ordine</a></body></html>");

    navigator.OpenMenuPage(QStringLiteral("Menu01.html"));
    auto *menu = qobject_cast<TestMenuForm *>(navigator.activeForm());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(navigator.currentToolbar(), Navigator::MenuToolbar);
    // A document height is reported once the page is laid out; before that the script would find
    // no element to click.
    ASSERT_TRUE(waitFor([&] { return menu->browser()->documentScrollHeight().has_value(); }));
    // The click goes through the page's own link, so the form is opened later from the event loop
    // and has to be waited for.
    menu->browser()->page()->runJavaScript(QStringLiteral("document.getElementById('nuovo').click();"));
    ASSERT_TRUE(waitFor([&] { return lastEntry != nullptr; }));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Form:OrdineForm")));
    EXPECT_EQ(navigator.activeForm(), lastEntry);
    EXPECT_EQ(lastEntry->calls.value(0), QStringLiteral("Init"));
    EXPECT_FALSE(lastEntry->calls.join(QLatin1Char(' ')).contains(QStringLiteral("Read"))) << "a new record is not read";
}

TEST_F(NavigatorTest, GridActionsReachTheClassWithTheSelectedRow)
{
    TestGridForm *form = openOrders();
    ASSERT_NE(form, nullptr);
    GridBase *grid = form->baseGrid();
    auto *gridClass = dynamic_cast<TestGridClass *>(grid->gridClass());
    EXPECT_EQ(gridClass->initMemberCalls, 1);
    EXPECT_EQ(navigator.currentToolbar(), Navigator::GridToolbar);
    EXPECT_EQ(gridClass->extendedProperties()->item(QStringLiteral("AllowSort")).value().toBool(), false);
    EXPECT_EQ(grid->recordCount(), 3);
    // Names are matched without regard to case, positions count from zero, and an unknown name
    // gives -1.
    EXPECT_EQ(grid->ColumnIndex(QStringLiteral("cliente")), 1);
    EXPECT_EQ(grid->ColumnIndex(QStringLiteral("Altro")), -1);

    // Bookmarks count from 1, so this is order 2. Read:2 below shows that the current row's key
    // reached the class, and from there the form, before the form was read.
    form->grid()->setBookmark(2);
    ASSERT_TRUE(grid->ModifyRecord());
    ASSERT_NE(lastEntry, nullptr);
    EXPECT_EQ(lastEntry->baseForm()->mode(), FormBase::Existing);
    EXPECT_EQ(lastEntry->baseForm()->caption(), QStringLiteral("Ordine"));
    EXPECT_TRUE(lastEntry->calls.contains(QStringLiteral("Read:2")));
    EXPECT_EQ(gridClass->parametersClass()->item(QStringLiteral("numero")).value().toInt(), 2);
    navigator.closeForm(lastEntry);

    // Cleared so that the form of the step before cannot pass for a new one.
    lastEntry = nullptr;
    ASSERT_TRUE(grid->NewRecord());
    EXPECT_EQ(lastEntry->baseForm()->mode(), FormBase::New);
    // Row 2 is still the current one, yet its number must not reach a new record, which would
    // otherwise carry an existing key.
    EXPECT_TRUE(lastEntry->baseForm()->fields()->item(QStringLiteral("Numero")).value().isEmpty());
    navigator.closeForm(lastEntry);

    form->grid()->setBookmark(3);
    ASSERT_TRUE(grid->DeleteRecord());
    // The class notes the keys it was asked to delete; exactly one entry, 3, shows that the
    // current row and no other was passed on.
    EXPECT_EQ(TestGridClass::deleted, QList<int>{3});
    EXPECT_EQ(grid->recordCount(), 2) << "a deletion requeries the grid";

    // The double click runs the form's default action.
    lastEntry = nullptr;
    form->grid()->setBookmark(1);
    // Sends the signal directly, without a mouse. Row 1 is used because row 3 has just been
    // deleted.
    emit form->grid()->DefaultAction();
    ASSERT_NE(lastEntry, nullptr) << qPrintable(desk->messages().join(QLatin1Char('|')));
    EXPECT_TRUE(lastEntry->calls.contains(QStringLiteral("Read:1")));
}

// A row that could not be read opens nothing: the form's own message when it gave one,
// else the navigator's; the grid stays in front.
TEST_F(NavigatorTest, AFormWhoseRowCannotBeReadIsNotShown)
{
    TestGridForm *form = openOrders();
    ASSERT_NE(form, nullptr);
    // With no message from the form the navigator's own text is shown; with one, that text appears
    // alone. The check for a single entry rules out both being listed.
    const struct
    {
        QString message;
        QString shown;
    } cases[] = {{QString(), Navigator::ElementoEliminato}, {QStringLiteral("L'ordine non esiste più."), QStringLiteral("L'ordine non esiste più.")}};
    for (const auto &c : cases) {
        TestEntryForm::readAnswer = false;
        TestEntryForm::readMessage = c.message;
        // Entries left by the round before would be counted with this round's, so each round
        // starts from an empty list.
        ErrorReporter::instance().Clear();
        form->grid()->setBookmark(2);
        EXPECT_FALSE(navigator.RunDataEntryForm(FormBase::Existing, form->baseGrid()->gridClass()));
        EXPECT_EQ(navigator.activeForm(), form);
        EXPECT_EQ(navigator.forms().size(), 1) << "the form is not kept hidden either";
        ASSERT_FALSE(desk->shown().isEmpty());
        ASSERT_EQ(desk->shown().last().entries.size(), 1);
        EXPECT_EQ(desk->shown().last().entries.at(0).description, c.shown);
    }
    // A new record is not read, so its answer does not matter.
    EXPECT_TRUE(form->baseGrid()->NewRecord());
    // The static answer is still False here, so a new record that was read after all would have
    // been refused.
    EXPECT_NE(navigator.activeForm(), form);
}

TEST_F(NavigatorTest, ClosingAFormBringsBackTheWindowBehindItNotTheMenu)
{
    writeMenuPage("<html><body>Menu</body></html>");
    navigator.OpenMenuPage(QStringLiteral("Menu01.html"));
    TestGridForm *form = openOrders();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->baseGrid()->NewRecord());
    ASSERT_EQ(navigator.activeForm(), lastEntry);

    // Three windows are open by now: the menu page, the grid and the entry form. Going back from
    // the last must lead to the second, not to the first.
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("indietro"));
    // Lets Qt finish closing the window and passing on the activation before the state is read.
    QApplication::processEvents();
    EXPECT_EQ(navigator.activeForm(), form);
    EXPECT_EQ(navigator.currentToolbar(), Navigator::GridToolbar);
    // In stacking order Qt lists the windows from bottom to top, so the last one is in front.
    auto *top = qobject_cast<NavigatorWindow *>(navigator.mdiArea()->subWindowList(QMdiArea::StackingOrder).last());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->form(), form) << "the grid is on top of the menu page";
}

// The ways back to an open window: "Home" over a maximised grid shows the menu page, a
// menu link whose window is open brings that window back instead of a second copy, and
// the "Finestre" menu lists the windows and steps through them, the menu page left out.
TEST_F(NavigatorTest, OpenWindowsAreReachedAgainFromTheMenuAndTheWindowsList)
{
    writeMenuPage("<html><body>Menu</body></html>");
    navigator.OpenMenuPage(QStringLiteral("Menu01.html"));
    QWidget *menu = navigator.activeForm();
    navigator.openFromMenu(QStringLiteral("grid"), QStringLiteral("Ordini_C"));
    QWidget *grid = navigator.activeForm();
    ASSERT_NE(qobject_cast<TestGridForm *>(grid), nullptr);
    // Reads what is really in front, which is checked apart from the active form: the two could
    // differ behind a maximised window.
    const auto top = [&] {
        return static_cast<NavigatorWindow *>(navigator.mdiArea()->subWindowList(QMdiArea::StackingOrder).last())->form();
    };

    navigator.PressButton(Navigator::GridToolbar, QStringLiteral("web_home"));
    QApplication::processEvents();
    EXPECT_NE(navigator.activeForm(), grid);
    EXPECT_NE(qobject_cast<TestMenuForm *>(navigator.activeForm()), nullptr);
    EXPECT_EQ(top(), navigator.activeForm()) << "the menu page is in front of the maximised grid";
    // The old page's pointer is compared but not followed, since that page may be gone by now.
    EXPECT_NE(navigator.activeForm(), menu) << "a new page";

    // Another case in both kind and target must still be recognised as the window that is open.
    navigator.openFromMenu(QStringLiteral("GRID"), QStringLiteral("ordini_c"));
    EXPECT_EQ(navigator.activeForm(), grid) << "the open grid comes back";
    // Counts the grid forms, as a second copy could be open behind the one that came back.
    int grids = 0;
    for (QWidget *form : navigator.forms())
        grids += qobject_cast<TestGridForm *>(form) != nullptr;
    EXPECT_EQ(grids, 1);

    navigator.openFromMenu(QStringLiteral("form"), QStringLiteral("OrdineForm"));
    QWidget *entry = navigator.activeForm();
    ASSERT_EQ(entry, lastEntry);
    auto *windows = window.findChild<QMenu *>(QStringLiteral("FinestreMenu"));
    ASSERT_NE(windows, nullptr);
    // The signal Qt sends before popping up a menu is sent by hand, so the list is brought up to
    // date without showing the menu.
    emit windows->aboutToShow();
    QStringList listed;
    // Windows are the checkable actions; commands such as the step to the next window are not, and
    // are skipped. The star marks the checked one, which must be the active form.
    for (QAction *action : windows->actions())
        if (action->isCheckable())
            listed << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Ordine"), QStringLiteral("OrdineForm*")}))
        << listed.join(QLatin1Char('|')).toStdString();
    QAction *next = windows->findChild<QAction *>(QStringLiteral("FinestraSuccessiva"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F6)));
    // From the entry form the first step leads to the grid and the second back to the entry form:
    // a round of two, although three windows are open.
    next->trigger();
    EXPECT_EQ(navigator.activeForm(), grid);
    next->trigger();
    EXPECT_EQ(navigator.activeForm(), entry) << "the menu page is left out of the round";
}

// Restored from maximised, a window takes back the place it had, or, when it opened
// maximised, the size its form asks for: a usable window inside the area, never a bare
// title bar in a corner.
TEST_F(NavigatorTest, ARestoredWindowIsUsableInsideTheArea)
{
    // Sub-windows are placed in the viewport's coordinates, so their geometry can be compared with
    // this rectangle directly.
    const QRect inside = navigator.mdiArea()->viewport()->rect();
    // The size the form asks for is required where the area has room for it: with an area 1000
    // wide and a form of 600, min(600, 980) requires 600. In a smaller area, nearly filling it is
    // enough.
    const auto usable = [&](QMdiSubWindow *sub, const QSize &form) {
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_TRUE(inside.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y() << " "
                                                       << sub->width() << "x" << sub->height();
        EXPECT_GE(sub->widget()->width(), std::min(form.width(), inside.width() - 20));
        EXPECT_GE(sub->widget()->height(), std::min(form.height(), inside.height() - 40));
    };

    TestGridForm *grid = openOrders();
    ASSERT_NE(grid, nullptr);
    QMdiSubWindow *gridWindow = navigator.mdiArea()->activeSubWindow();
    QApplication::processEvents();
    ASSERT_TRUE(gridWindow->isMaximized()) << "a list opens maximised";
    // The first restore has no earlier place to go back to, because the list opened maximised. The
    // second, after showMaximized, must not lose the place the first one found.
    gridWindow->showNormal();
    QApplication::processEvents();
    usable(gridWindow, QSize(600, 400));
    gridWindow->showMaximized();
    QApplication::processEvents();
    gridWindow->showNormal();
    QApplication::processEvents();
    usable(gridWindow, QSize(600, 400));

    navigator.openForm(QStringLiteral("OrdineForm"));
    QMdiSubWindow *entry = navigator.mdiArea()->activeSubWindow();
    ASSERT_EQ(qobject_cast<NavigatorWindow *>(entry)->form(), lastEntry);
    QApplication::processEvents();
    // This form opens at normal size, so there is an exact place to return to, and it is compared
    // whole after the round trip.
    const QRect before = entry->geometry();
    entry->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(entry->geometry().size(), navigator.mdiArea()->viewport()->size());
    EXPECT_GE(lastEntry->width(), inside.width() - 20) << "the form follows its maximised window";
    entry->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(entry->geometry(), before);
    usable(entry, QSize(300, 200));
}

TEST_F(NavigatorTest, FormThatRefusesToBeAbandonedStaysOpen)
{
    navigator.openForm(QStringLiteral("OrdineForm"));
    ASSERT_NE(lastEntry, nullptr);
    lastEntry->allowClose = false;
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("indietro"));
    EXPECT_TRUE(navigator.forms().contains(lastEntry));
    // A single refusal makes closeAll report False, which tells the caller that the program may
    // not end yet.
    EXPECT_FALSE(navigator.closeAll());
    lastEntry->allowClose = true;
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("indietro"));
    // The window can leave the navigator's list after the press has returned, so the empty list is
    // waited for.
    EXPECT_TRUE(waitFor([&] { return navigator.forms().isEmpty(); }));
}

// The end of the program asks each changed form with that form in front: a window that
// closed before it, giving the front back to where it came from, does not bring that one over it.
TEST_F(NavigatorTest, ClosingAllAsksEachFormWithItInFront)
{
    struct AskingForm : TestEntryForm
    {
        // Notes the state at the very moment of the question, since it can change again by the
        // time closeAll returns. Being active and being on top of the stack are both required; the
        // sub-window is the form's ancestor, not the form itself.
        bool authorizeAbandon() override
        {
            QMdiArea *area = Navigator::current()->mdiArea();
            inFront = Navigator::current()->activeForm() == this
                      && area->subWindowList(QMdiArea::StackingOrder).last()->isAncestorOf(this);
            return allowClose;
        }
        // Starts as false, so the test also fails if the form is not asked at all.
        bool inFront = false;
    };
    AskingForm *asking = nullptr;
    host.forms[QStringLiteral("DOMANDA")] = [&asking] { return asking = new AskingForm; };
    writeMenuPage("<html><body>Menu</body></html>");
    navigator.OpenMenuPage(QStringLiteral("Menu01.html"));
    QWidget *menu = navigator.activeForm();
    navigator.openForm(QStringLiteral("Domanda"));
    ASSERT_NE(asking, nullptr);
    asking->allowClose = false;
    // Back to the menu page, and from it a form that comes back to it when it closes.
    for (QMdiSubWindow *sub : navigator.mdiArea()->subWindowList())
        if (sub->isAncestorOf(menu))
            navigator.mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    ASSERT_EQ(navigator.activeForm(), menu);
    navigator.openForm(QStringLiteral("OrdineForm"));
    ASSERT_EQ(navigator.activeForm(), lastEntry);

    EXPECT_FALSE(navigator.closeAll());
    EXPECT_TRUE(asking->inFront) << "the form asking is in front while it asks";
    // Activations still waiting in the event queue could change the front, so they run before the
    // last check.
    QApplication::processEvents();
    EXPECT_EQ(navigator.activeForm(), asking) << "the form that said No stays in front";
}

TEST_F(NavigatorTest, ToolbarFollowsTheActiveFormAndPressesRunInOrder)
{
    navigator.openForm(QStringLiteral("OrdineForm"));
    TestEntryForm *entry = lastEntry;
    // The three standard buttons come first, then conferma, which the form adds itself.
    EXPECT_EQ(navigator.shownButtons(), (QStringList{QStringLiteral("indietro"), QStringLiteral("salva"),
                                                     QStringLiteral("help"), QStringLiteral("conferma")}));
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("conferma"));
    EXPECT_TRUE(entry->calls.contains(QStringLiteral("Press:TD:conferma")));
    // The host's two calls must be its last ones and in this order. The form's own Press is kept
    // in another list, so it is checked separately above.
    EXPECT_EQ(host.calls.mid(host.calls.size() - 2),
              (QStringList{QStringLiteral("Before:TD:conferma"), QStringLiteral("After:TD:conferma")}));

    navigator.DisableButton(Navigator::DataEntryToolbar, QStringLiteral("conferma"));
    entry->calls.clear();
    // PressButton names the button by key and touches no widget, so the disabled state has to be
    // respected in the navigator itself.
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("conferma"));
    EXPECT_TRUE(entry->calls.isEmpty()) << "a disabled button does not fire";

    // The host refuses the press before it reaches the form; once the name is cleared, the same
    // press saves.
    host.cancelButton = QStringLiteral("salva");
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_FALSE(entry->calls.contains(QStringLiteral("Save"))) << "BeforePressButton cancelled it";
    host.cancelButton.clear();
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_TRUE(entry->calls.contains(QStringLiteral("Save")));
    EXPECT_TRUE(navigator.forms().contains(entry)) << "the window stays open after a save";

    // Another window: the form's own button goes, the grid's standard ones come.
    openOrders();
    EXPECT_EQ(navigator.shownButtons(),
              (QStringList{QStringLiteral("indietro"), QStringLiteral("web_home"), QStringLiteral("stampa"),
                           QStringLiteral("filtro"), QStringLiteral("Annulla Filtro"), QStringLiteral("esci")}));
    // The toolbar itself is counted too: conferma must be gone as an action and not merely missing
    // from the navigator's list.
    EXPECT_EQ(toolbar->actions().size(), 6);

    // A form closed while it is the active one takes its button with it: a form of the
    // same kind without buttons of its own shows only the standard ones.
    navigator.openForm(QStringLiteral("OrdineForm"));
    ASSERT_TRUE(navigator.shownButtons().contains(QStringLiteral("conferma")));
    navigator.closeForm(lastEntry);
    QCoreApplication::processEvents();
    // Outside exec(), processEvents can leave deletions asked for with deleteLater waiting;
    // sending these events by type carries them out, so the form is really gone here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host.forms[QStringLiteral("ALTROFORM")] = [] {
        auto *form = new TestEntryForm;
        // Set before the navigator receives the form, so it cannot have picked up the button yet.
        form->ownButton = false;
        return form;
    };
    navigator.openForm(QStringLiteral("AltroForm"));
    EXPECT_EQ(navigator.shownButtons(), (QStringList{QStringLiteral("indietro"), QStringLiteral("salva"), QStringLiteral("help")}));
    EXPECT_EQ(toolbar->actions().size(), 3);
}

// A day's work rebuilds the toolbar again and again: what a rebuild replaced is freed, also
// when the rebuild comes from a click on one of its own buttons.
TEST_F(NavigatorTest, RebuildingTheToolbarDoesNotGrowIt)
{
    navigator.openForm(QStringLiteral("OrdineForm"));
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Deletions left over from opening the form are carried out first, or the starting count would
    // be too high.
    settle();
    const qsizetype children = toolbar->children().size();
    // Twenty rounds make even one object left per round show up as twenty extra children.
    for (int round = 0; round < 20; ++round) {
        navigator.DisableButton(Navigator::DataEntryToolbar, QStringLiteral("conferma"));
        navigator.EnableButton(Navigator::DataEntryToolbar, QStringLiteral("conferma"));
        // The last action is conferma, the form's own button. Triggering it covers the case where
        // the toolbar is rebuilt while one of its buttons is still handling its click.
        toolbar->actions().last()->trigger();
    }
    settle();
    EXPECT_EQ(toolbar->children().size(), children);
    EXPECT_EQ(toolbar->actions().size(), 4);
}

TEST_F(NavigatorTest, FactoryErrorsAreShownNotLost)
{
    host.classes[QStringLiteral("GUASTO_C")] = [] {
        // The factory reports its failure and returns null; it shows nothing itself. The navigator
        // must show the list, and do so once.
        ErrorReporter::instance().Report(-1, 0, QStringLiteral("Tabella mancante"), QStringLiteral("Kestrova.MDIMain.ExecuteClass"));
        return nullptr;
    };
    navigator.openGrid(QStringLiteral("Guasto_C"));
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_TRUE(desk->shown().first().text.contains(QStringLiteral("Tabella mancante")));

    // No factory is registered under this name, so the navigator has to make the message itself,
    // with the name in it.
    navigator.openForm(QStringLiteral("Inesistente"));
    ASSERT_EQ(desk->shown().size(), 2);
    EXPECT_TRUE(desk->shown().last().text.contains(QStringLiteral("Inesistente")));
    EXPECT_TRUE(navigator.forms().isEmpty());
}

TEST_F(NavigatorTest, RecordMadeForAnotherFormGoesBackIntoItsBox)
{
    navigator.openForm(QStringLiteral("OrdineForm"));
    TestEntryForm *caller = lastEntry;
    // The box that has the focus when the second form opens is the one that receives the new
    // record's name.
    caller->box->setFocus();
    QApplication::processEvents();
    // A form class without a grid: it has no parameters, which must be accepted, and formAction
    // names the form to open. The formName text is what comes back as the description.
    struct Descriptor : QObject, IFormClass {
        std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
        QString formName() const override { return QStringLiteral("Nuovo cliente"); }
        DataFields *fieldsClass() override { return &fields; }
        QString formAction() const override { return QStringLiteral("OrdineForm"); }
        void InitMember() override {}
        DataFields fields;
    };
    QStringList told;
    // Each entry joins the box's name, the key, the description and the text in the box at that
    // moment. The last part proves the order: it would be the old text if the signal came before
    // the box was filled.
    QObject::connect(caller->baseForm(), &FormBase::RecordCreated, caller,
                     [&](QWidget *control, const KvValue &key, const QString &description) {
                         told << control->objectName() + QLatin1Char('|') + key.toString() + QLatin1Char('|') + description
                                     + QLatin1Char('|') + caller->box->text();
                     });
    // The descriptor is handed over; the test keeps no pointer to it.
    ASSERT_TRUE(navigator.RunFormClass(new Descriptor));
    TestEntryForm *made = lastEntry;
    ASSERT_NE(made, caller);
    // Unlike an ordinary new record, whose form stays open after a save, this one closes because
    // another form waits for its result.
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_FALSE(navigator.forms().contains(made)) << "the record made for the caller is done with";
    EXPECT_EQ(caller->box->text(), QStringLiteral("Nuovo cliente"));
    // The opener is told the new key too, after its box shows the name.
    EXPECT_EQ(told, QStringList{caller->box->objectName() + QStringLiteral("|42|Nuovo cliente|Nuovo cliente")});
}

// A print form whose report is a plain object; it records what the navigator asks.
class TestPrintForm : public QWidget, public IFormPrintable
{
public:
    // The flag is what supportFormFilter answers. With false the object is run through a request;
    // with true it opens as a page and waits for its toolbar.
    explicit TestPrintForm(bool page) : m_page(page) { m_report.setObjectName(QStringLiteral("Report")); }
    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    // Anno exists only after Init has run. Asking the collection for a missing key throws, so a
    // test that can set Anno shows that Init came first.
    void Init() override { m_parameters->Add(QStringLiteral("Anno")); }
    // An Anno left unset reads as 0 and makes this False, the way a form says it has nothing to
    // print. The attempt is counted in both cases.
    bool OpenReport() override { ++opened; return m_parameters->item(QStringLiteral("Anno")).value().toInt() > 0; }
    QObject *reportObject() override { return &m_report; }
    bool supportFormFilter() const override { return m_page; }
    PrintBase *basePrint() override { return m_base; }
    void setBasePrint(PrintBase *base) override { m_base = base; }
    QWidget *form() override { return this; }
    // Static because the navigator makes and drops these forms, so a count kept in one object
    // could not be read later; the test resets it.
    static inline int opened = 0;

private:
    bool m_page;
    QObject m_report;
    PrintBase *m_base = nullptr;
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
};

// A filter page of the orders grid.
class TestFilterForm : public QWidget, public IFormFiltrable
{
public:
    void ClearFilter() override { ++cleared; }
    FilterBase *baseFilter() override { return m_base; }
    void setBaseFilter(FilterBase *base) override { m_base = base; }
    // The text must be set before Apply, which requeries the grid with it.
    void Applyfilter() override
    {
        m_base->setFilterText(QStringLiteral("Numero >= 2"));
        m_base->Apply();
    }
    void Cancelfilter() override { m_base->Cancel(); }
    bool supportCacheFilter() const override { return true; }
    // Adding a key twice throws, so calling this again on criteria that were kept would fail; for
    // those the navigator must call ResetCacheFilter.
    void InitCacheFilter(const std::shared_ptr<ParameterCollection> &cache) override { cache->Add(QStringLiteral("Da")); calls << QStringLiteral("Init"); }
    void ResetCacheFilter(const std::shared_ptr<ParameterCollection> &) override { calls << QStringLiteral("Reset"); }
    // Answers False on purpose, to show that the filter is applied whatever this returns.
    bool SaveCacheFilter(const std::shared_ptr<ParameterCollection> &) override { calls << QStringLiteral("Save"); return false; }
    // Static because the page closes once the filter is applied and a new one is made the next
    // time; the calls of both must end up in one list.
    static inline QStringList calls;
    int cleared = 0;

private:
    FilterBase *m_base = nullptr;
};

// The same grid class with a filter page named; the host finds it under ORDINIFILTRO.
class FilteredGridClass : public TestGridClass
{
public:
    QString formFilter() const override { return QStringLiteral("OrdiniFiltro"); }
};

TEST_F(NavigatorTest, PrintFormsPreviewTheirReport)
{
    QList<QObject *> previewed;
    // The first function receives a report to preview and is the one observed; the second does
    // nothing.
    navigator.setReportOutput({[&](QObject *report) { previewed << report; }, [](QObject *) {}});
    host.classes[QStringLiteral("REGISTRO_PRN")] = [] { return new TestPrintForm(false); };
    host.classes[QStringLiteral("SCHEDA_PRN")] = [] { return new TestPrintForm(true); };
    TestPrintForm::opened = 0;

    // The request comes back with the form's parameters in place, so Anno can be set before Run.
    PrintRequest request = navigator.PrintObject(QStringLiteral("Registro_prn"));
    ASSERT_TRUE(request.isValid());
    request.parameters()->item(QStringLiteral("Anno")).setValue(2026);
    EXPECT_TRUE(request.Run());
    EXPECT_EQ(TestPrintForm::opened, 1);
    ASSERT_EQ(previewed.size(), 1);

    // OpenReport False: nothing is previewed.
    PrintRequest empty = navigator.PrintObject(QStringLiteral("Registro_prn"));
    // Anno is not set on this second request, so OpenReport answers False. Run passes that on, and
    // the count of previews stays at 1.
    EXPECT_FALSE(empty.Run());
    EXPECT_EQ(previewed.size(), 1);

    // A print page waits for the print toolbar.
    navigator.openClass(QStringLiteral("Scheda_prn"));
    auto *page = dynamic_cast<TestPrintForm *>(navigator.activeForm());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(navigator.currentToolbar(), Navigator::PrintToolbar);
    // Opening the page previewed nothing by itself, so the criteria can still be filled in; the
    // button then brings the count from 1 to 2.
    page->parameters()->item(QStringLiteral("Anno")).setValue(2025);
    navigator.PressButton(Navigator::PrintToolbar, QStringLiteral("Anteprima"));
    EXPECT_EQ(previewed.size(), 2);
}

// A report named only by its layout takes the caption of the window it is printed from;
// one that names its document keeps its name.
TEST_F(NavigatorTest, APrintoutIsNamedByTheWindowItIsPrintedFrom)
{
    // Puts a ReportControl in place of the plain object, since a document name is needed here, and
    // has a window title for the navigator to take.
    struct NamedPrint : TestPrintForm
    {
        NamedPrint() : TestPrintForm(true) { setWindowTitle(QStringLiteral("Comunicazioni al ministero")); }
        QObject *reportObject() override { return &report; }
        ReportControl report;
    };
    QStringList names;
    // The name is read at the moment of the preview, which shows that it was set before the report
    // was handed over.
    navigator.setReportOutput({[&](QObject *report) { names << qobject_cast<ReportControl *>(report)->documentName(); },
                               [](QObject *) {}});
    host.classes[QStringLiteral("MEF_PRN")] = [] { return new NamedPrint; };
    navigator.openClass(QStringLiteral("Mef_prn"));
    auto *page = dynamic_cast<NamedPrint *>(navigator.activeForm());
    ASSERT_NE(page, nullptr);
    page->parameters()->item(QStringLiteral("Anno")).setValue(2025);
    navigator.PressButton(Navigator::PrintToolbar, QStringLiteral("Anteprima"));
    // From here on the report has a name of its own, which must win although the window's title
    // has not changed.
    page->report.setDocumentName(QStringLiteral("Registro 2025"));
    navigator.PressButton(Navigator::PrintToolbar, QStringLiteral("Anteprima"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Comunicazioni al ministero"), QStringLiteral("Registro 2025")}));
}

// A click meant for a grid's button must not land on the button of the form that just
// replaced it: the mouse on a toolbar that has just changed does nothing, a key still acts.
TEST_F(NavigatorTest, AClickRightAfterTheToolbarChangesIsDropped)
{
    TestGridForm *orders = openOrders();
    ASSERT_NE(orders, nullptr);
    // Swaps the grid's toolbar for the data-entry one, which starts the short time in which the
    // mouse is ignored.
    orders->baseGrid()->NewRecord();
    auto *entry = qobject_cast<TestEntryForm *>(navigator.activeForm());
    ASSERT_NE(entry, nullptr);
    // Clicks the real button with the mouse, unlike PressButton, which goes by key. The action is
    // looked up on each call, because a rebuild of the toolbar replaces the actions.
    const auto clickSave = [&] {
        const QList<QAction *> shown = toolbar->actions();
        const auto save = std::find_if(shown.cbegin(), shown.cend(), [](QAction *action) { return action->objectName() == QLatin1String("salva"); });
        ASSERT_NE(save, shown.cend());
        QWidget *button = toolbar->widgetForAction(*save);
        ASSERT_NE(button, nullptr);
        UserInput::click(button);
    };
    clickSave();
    EXPECT_FALSE(entry->calls.contains(QStringLiteral("Save"))) << "a click at the toolbar's change saved";
    // The delay concerns the mouse on the toolbar, so a press by key must work at once.
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_EQ(entry->calls.count(QStringLiteral("Save")), 1) << "the key's press was dropped too";
    entry->calls.clear();
    // The condition is never met, so this simply waits, with events running, until 100 ms after
    // the toolbar has settled.
    waitFor([] { return false; }, Navigator::ToolbarSettleMs + 100);
    ASSERT_TRUE(navigator.forms().contains(entry));
    clickSave();
    EXPECT_EQ(entry->calls.count(QStringLiteral("Save")), 1) << "a click on a settled toolbar did nothing";
}

TEST_F(NavigatorTest, FilterPageRequeriesItsGridAndKeepsItsCriteria)
{
    host.classes[QStringLiteral("ORDINIF_C")] = [] { return new FilteredGridClass; };
    host.grids[QStringLiteral("ORDINIF_C")] = [] { return new TestGridForm; };
    host.forms[QStringLiteral("ORDINIFILTRO")] = [] { return new TestFilterForm; };
    TestFilterForm::calls.clear();
    navigator.openGrid(QStringLiteral("OrdiniF_C"));
    auto *gridForm = qobject_cast<TestGridForm *>(navigator.activeForm());
    ASSERT_NE(gridForm, nullptr);
    GridBase *grid = gridForm->baseGrid();

    navigator.PressButton(Navigator::GridToolbar, QStringLiteral("filtro"));
    auto *filter = dynamic_cast<TestFilterForm *>(navigator.activeForm());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(navigator.currentToolbar(), Navigator::FilterToolbar);
    // Applies "Numero >= 2": of the orders 1 to 3, two are left. The page then closes by itself.
    navigator.PressButton(Navigator::FilterToolbar, QStringLiteral("Applica Filtro"));
    EXPECT_EQ(TestFilterForm::calls, (QStringList{QStringLiteral("Init"), QStringLiteral("Save")}))
        << "a False from SaveCacheFilter does not stop the filter";
    EXPECT_EQ(grid->recordCount(), 2);
    EXPECT_TRUE(waitFor([&] { return !navigator.forms().contains(filter); }));
    // The list says it holds rows back, and how to see them all, while it is in front.
    auto *note = window.statusBar()->findChild<QLabel *>(QStringLiteral("FiltroAttivo"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(waitFor([&] { return navigator.activeForm() == gridForm; }));
    // isHidden tells whether the label itself was hidden, whatever the state of the windows around
    // it.
    EXPECT_TRUE(!note->isHidden());
    EXPECT_EQ(note->text(), QStringLiteral("Elenco filtrato: «Annulla Filtro» mostra tutte le righe."));

    // The second time the page gets the criteria kept for the run.
    navigator.PressButton(Navigator::GridToolbar, QStringLiteral("filtro"));
    // Reset instead of Init: the criteria already hold their key and are handed back, even though
    // SaveCacheFilter answered False.
    EXPECT_EQ(TestFilterForm::calls.last(), QStringLiteral("Reset"));
    auto *again = dynamic_cast<TestFilterForm *>(navigator.activeForm());
    ASSERT_NE(again, nullptr);
    // Closed without applying anything, so the first filter is still in force when it is cancelled
    // below.
    navigator.closeForm(again);

    navigator.PressButton(Navigator::GridToolbar, QStringLiteral("Annulla Filtro"));
    EXPECT_EQ(grid->recordCount(), 3);
    EXPECT_FALSE(!note->isHidden());
    // A text typed in the filter row holds rows back too.
    grid->toggleFilterRow();
    auto *header = qobject_cast<FilterHeader *>(gridForm->grid()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    header->setFilterText(0, QStringLiteral("2"));
    EXPECT_TRUE(!note->isHidden());
    header->setFilterText(0, QString());
    EXPECT_FALSE(!note->isHidden());
}

// The grid is closed with its window's button while forms opened from its rows stay
// open: each form keeps the row it was opened on and saves; the grid's filter page,
// which has nothing left to filter, closes with it.
TEST_F(NavigatorTest, FormsOpenedFromAGridOutliveItAndKeepTheirOwnRow)
{
    TestGridForm *form = openOrders();
    ASSERT_NE(form, nullptr);
    QList<TestEntryForm *> entries;
    // Both forms come from the same grid class, one after the other. If they shared its fields,
    // opening row 3 would turn the first form's 1 into a 3.
    for (const int row : {1, 3}) {
        form->grid()->setBookmark(row);
        lastEntry = nullptr;
        ASSERT_TRUE(form->baseGrid()->ModifyRecord());
        ASSERT_NE(lastEntry, nullptr);
        entries << lastEntry;
    }
    const auto numero = [](TestEntryForm *entry) {
        return entry->baseForm()->fields()->item(QStringLiteral("Numero")).value().toInt();
    };
    EXPECT_EQ(numero(entries[0]), 1) << "opening another row does not change the first form's row";
    EXPECT_EQ(numero(entries[1]), 3);

    ASSERT_TRUE(navigator.closeForm(form));
    ASSERT_TRUE(waitFor([&] { return !navigator.forms().contains(form); }));
    // Makes sure that the grid and what belongs to it are destroyed, not merely closed, before the
    // forms it opened are used again.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (TestEntryForm *entry : entries) {
        ASSERT_TRUE(navigator.forms().contains(entry));
        // The toolbar acts on the active form, so each entry is brought to the front before its
        // save.
        for (QMdiSubWindow *sub : navigator.mdiArea()->subWindowList())
            if (static_cast<NavigatorWindow *>(sub)->form() == entry)
                navigator.mdiArea()->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        ASSERT_EQ(navigator.activeForm(), entry);
        // Read before the save, which closes the form.
        const int row = numero(entry);
        navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
        EXPECT_EQ(entry->calls.last(), QStringLiteral("Save"));
        EXPECT_EQ(row, entry == entries[0] ? 1 : 3);
        EXPECT_FALSE(navigator.forms().contains(entry)) << "saved, the changed row's form closes";
    }
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);

    host.classes[QStringLiteral("ORDINIF_C")] = [] { return new FilteredGridClass; };
    host.grids[QStringLiteral("ORDINIF_C")] = [] { return new TestGridForm; };
    host.forms[QStringLiteral("ORDINIFILTRO")] = [] { return new TestFilterForm; };
    navigator.openGrid(QStringLiteral("OrdiniF_C"));
    // A QPointer turns null when its widget is destroyed, so the wait below sees the page's real
    // end and not just its disappearance from view.
    QPointer<QWidget> filtered = navigator.activeForm();
    navigator.PressButton(Navigator::GridToolbar, QStringLiteral("filtro"));
    QPointer<QWidget> filter = navigator.activeForm();
    ASSERT_NE(dynamic_cast<TestFilterForm *>(filter.data()), nullptr);
    ASSERT_TRUE(navigator.closeForm(filtered));
    EXPECT_TRUE(waitFor([&] { return !filter; })) << "the filter page closes with its grid";
}

TEST_F(NavigatorTest, HeaderClickSortsOnlyWhereTheClassAllowsIt)
{
    TestGridForm *form = openOrders();
    GridBase *grid = form->baseGrid();
    const std::shared_ptr<ParameterCollection> properties = grid->gridClass()->extendedProperties();
    // AllowSort starts as False, so the click leaves the order empty. The second argument says
    // whether Shift was held.
    grid->sortByColumn(0, false);
    EXPECT_EQ(properties->item(QStringLiteral("SortCondition")).value().toString(), QString());

    properties->item(QStringLiteral("AllowSort")).setValue(true);
    // The first click on a column sorts it upwards, the next one on the same column downwards.
    grid->sortByColumn(0, false);
    EXPECT_EQ(properties->item(QStringLiteral("SortCondition")).value().toString(), QStringLiteral("[Numero] ASC"));
    grid->sortByColumn(0, false);
    EXPECT_EQ(properties->item(QStringLiteral("SortCondition")).value().toString(), QStringLiteral("[Numero] DESC"));
    // The rows were read again in the new order: bookmark 1, the first row, now holds order 3.
    EXPECT_EQ(form->grid()->column(0).cellValue(1).toInt(), 3);
    EXPECT_TRUE(grid->statement().endsWith(QStringLiteral("ORDER BY [Numero] DESC")));

    grid->sortByColumn(1, true);   // without multiple sorting Shift starts again
    EXPECT_EQ(properties->item(QStringLiteral("SortCondition")).value().toString(), QStringLiteral("[Cliente] ASC"));
    properties->item(QStringLiteral("AllowMultipleSort")).setValue(true);
    // With multiple sorting allowed, Shift keeps [Cliente] and adds the new column after it,
    // upwards at first.
    grid->sortByColumn(0, true);
    EXPECT_EQ(properties->item(QStringLiteral("SortCondition")).value().toString(), QStringLiteral("[Cliente] ASC, [Numero] ASC"));
}

// With a key the grid reads by page; an order it cannot page, or one by a column the result
// does not show, reads the statement whole as before.
TEST_F(NavigatorTest, AGridWithAKeyReadsByPageOrElseWhole)
{
    TestGridForm *form = openOrders();
    GridBase *grid = form->baseGrid();
    const std::shared_ptr<ParameterCollection> properties = grid->gridClass()->extendedProperties();
    // Naming the key is what lets the grid read by page; the empty text passed to Requery runs the
    // current statement again.
    properties->Add(QStringLiteral("KeyField")).setValue(QStringLiteral("Numero"));
    grid->Requery(QString());
    ASSERT_NE(grid->rows(), nullptr);
    EXPECT_TRUE(grid->rows()->paged());
    EXPECT_EQ(grid->recordCount(), 3);
    EXPECT_EQ(form->grid()->column(0).cellValue(1).toInt(), 1);

    // The first order mixes a falling and a rising column, the second uses a column missing from
    // the result. Both must quietly be read whole, with all three rows present.
    const char *const cases[] = {
        "SELECT Numero, Cliente FROM Ordini ORDER BY Cliente DESC, Numero",
        "SELECT Cliente FROM Ordini ORDER BY Numero DESC",
    };
    for (const char *statement : cases) {
        grid->Requery(QString::fromLatin1(statement));
        ASSERT_NE(grid->rows(), nullptr) << statement;
        EXPECT_FALSE(grid->rows()->paged()) << statement;
        EXPECT_EQ(grid->recordCount(), 3) << statement;
    }
}

TEST_F(NavigatorTest, ACompoundIsReadByPageArmByArmOrMergedAndSoAgainOnRequery)
{
    TestGridForm *form = openOrders();
    GridBase *grid = form->baseGrid();
    grid->gridClass()->extendedProperties()->Add(QStringLiteral("KeyField")).setValue(QStringLiteral("Numero"));
    struct Case
    {
        const char *statement;
        bool paged;
        QList<int> numbers;
    };
    // In the first case Parte comes before all else in the order, so the arm written second is
    // read first: 3, 2, 1 from the arm numbered 1, then 3, 2 from the one numbered 2. In the
    // second case the arms interleave, so the orders found in both appear side by side: 3, 3, 2,
    // 2, 1. In the third each client forms a group of its own, so every number appears twice.
    const Case cases[] = {
        // The arms one after the other, by the number each shows.
        {"SELECT 2 AS Parte, Numero, Cliente FROM Ordini WHERE Numero > 1 UNION ALL "
         "SELECT 1 AS Parte, Numero, Cliente FROM Ordini ORDER BY Parte, Numero DESC",
         true, {3, 2, 1, 3, 2}},
        // Merged by an order that does not tell the arms apart.
        {"SELECT Numero, Cliente FROM Ordini WHERE Numero > 1 UNION ALL SELECT Numero, Cliente FROM Ordini ORDER BY Numero DESC",
         true, {3, 3, 2, 2, 1}},
        // An arm whose grouping its order cannot page: the whole as it stands.
        {"SELECT Numero, Cliente FROM Ordini UNION ALL SELECT max(Numero) AS Numero, Cliente FROM Ordini "
         "GROUP BY Cliente HAVING count(*) > 0 ORDER BY Numero",
         false, {1, 1, 2, 2, 3, 3}},
    };
    for (const Case &c : cases) {
        // Run, then run again as a requery does.
        for (const QString &text : {QString::fromLatin1(c.statement), QString()}) {
            grid->Requery(text);
            ASSERT_NE(grid->rows(), nullptr) << c.statement;
            EXPECT_EQ(grid->rows()->paged(), c.paged) << c.statement;
            QList<int> numbers;
            // Asks for one column by name, so it is at index 0 whatever its place in the result;
            // returning true goes on to the next row.
            grid->forEachRow({QStringLiteral("Numero")}, [&](const QVector<KvValue> &row) {
                numbers << row.at(0).toInt();
                return true;
            });
            EXPECT_EQ(numbers, c.numbers) << c.statement;
        }
    }
}

} // namespace

namespace {

// The main window with a menu page and a grid; KV_SCREENSHOT=<file.png> keeps a picture of it.
TEST(MainWindowShell, ShowsAMenuPageAndAGridTogether)
{
    OrderFiles files;
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    files.open(manager);
    // One transaction for all 200 rows, as a commit for each would make the filling slow.
    manager.mainTransactions().BeginTrans();
    for (int i = 1; i <= 200; ++i)
        manager.mainConnection().Execute(QStringLiteral("INSERT INTO Ordini VALUES (%1, 'Cliente numero %1')").arg(i));
    manager.mainTransactions().CommitTrans();
    TempFolder pages;
    QFile page(pages.file(QStringLiteral("Menu01.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body style='font-family:sans-serif;background:#f4f6f8'><h2>Kestrova</h2><ul>"
               "<li><a href='#kv:grid:Ordini_C'>Ordini</a></li><li><a href='#kv:form:OrdineForm'>Nuovo ordine</a></li>"
               "</ul></body></html>");
    // The file object lives until the end of the test, so it must be closed here for the whole
    // page to be on disk when it is loaded.
    page.close();

    MainWindowShell window;
    TestHost host;
    host.classes[QStringLiteral("ORDINI_C")] = [] { return new TestGridClass; };
    host.grids[QStringLiteral("ORDINI_C")] = [] { return new TestGridForm; };
    host.menus[QStringLiteral("MENU01.HTML")] = [] { return new TestMenuForm; };
    // Declared after the window and the host, and therefore destroyed before them.
    Navigator navigator;
    navigator.setMainWindow(&window, &host);
    navigator.setToolbar(window.toolbar1());
    navigator.setHtmlFolder(pages.path() + QLatin1Char('/'));
    for (const char *key : {"indietro", "web_home", "about", "help", "esci"})
        navigator.AddToolbarButton(Navigator::MenuToolbar, 1, QString::fromLatin1(key), QString::fromLatin1(key),
                                   QString::fromLatin1(key), 2);
    for (const char *key : {"indietro", "web_home", "stampa", "filtro", "esci"})
        navigator.AddToolbarButton(Navigator::GridToolbar, 1, QString::fromLatin1(key), QString::fromLatin1(key),
                                   QString::fromLatin1(key), 2);
    window.setPanelText(1, QStringLiteral("Studio 001 - Demo"));
    window.setPanelText(2, QStringLiteral("Professionista"));
    window.show();
    navigator.OpenMenuPage(QStringLiteral("Menu01.html"));
    auto *menu = qobject_cast<TestMenuForm *>(navigator.activeForm());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitFor([&] { return menu->browser()->documentScrollHeight().has_value(); }));
    navigator.openGrid(QStringLiteral("Ordini_C"));
    // A list opens maximised and would cover the menu page, so it is restored and moved aside to
    // make both visible.
    if (QMdiSubWindow *sub = window.mdiArea()->activeSubWindow()) {
        sub->showNormal();
        sub->setGeometry(260, 40, 640, 420);
    }
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 2);
    // Both toolbars were given five buttons, so this also shows that the grid's replaced the
    // menu's and were not added to them.
    EXPECT_EQ(window.toolbar1()->actions().size(), 5);
    EXPECT_EQ(window.panelText(2), QStringLiteral("Professionista"));

    const QString shot = qEnvironmentVariable("KV_SCREENSHOT");
    if (!shot.isEmpty()) {
        // Waits a fixed time with events running, so that the web page has a chance to be painted
        // before the picture is taken. Ordinary runs, without the variable, skip this.
        waitFor([] { return false; }, 1500);
        window.grab().save(shot);
    }
    navigator.closeAll();
    manager.Close();
}

} // namespace

namespace {

// The text shown in a grid cell: rows count from 1, columns from 0.
QString cell(TestGridForm *form, int bookmark, int column)
{
    return form->grid()->column(column).cellText(bookmark);
}

} // namespace

// A save says so in the status bar; a form opened for change closes once saved and its
// grid shows the stored row again, with its headings and on the same row; a failed save
// says nothing and keeps the form.
TEST_F(NavigatorTest, SavesAreConfirmedAndAChangeModeSaveClosesItsForm)
{
    navigator.openForm(QStringLiteral("OrdineForm"));
    TestEntryForm *fresh = lastEntry;
    ASSERT_NE(fresh, nullptr);
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_EQ(navigator.statusText(), QStringLiteral("Dati salvati: Nuovo cliente."));
    EXPECT_TRUE(navigator.forms().contains(fresh)) << "a new record's form stays for the next one";
    // Cleared, or the message of the successful save would still stand there and hide whether the
    // failed one wrote its own.
    window.statusBar()->clearMessage();
    fresh->saveAnswer = false;
    navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_EQ(navigator.statusText(), QString());
    fresh->allowClose = true;
    navigator.closeForm(fresh);

    TestGridForm *form = openOrders();
    ASSERT_NE(form, nullptr);
    // Opened by the grid's own button and by a form that hands the navigator the grid's class.
    const std::function<bool()> opens[] = {[&] { return form->baseGrid()->ModifyRecord(); },
                                           [&] { return navigator.RunDataEntryForm(FormBase::Existing, form->baseGrid()->gridClass()); }};
    int round = 0;
    for (const auto &open : opens) {
        SCOPED_TRACE(round);
        form->grid()->setBookmark(2);
        // The second way hands over only the grid's class, so the values of row 2 are put there
        // beforehand.
        form->baseGrid()->fillFromCurrentRow();
        lastEntry = nullptr;
        ASSERT_TRUE(open());
        // Turns null if the save destroys the form, so no dead pointer is used below.
        QPointer<TestEntryForm> entry = lastEntry;
        ASSERT_NE(entry, nullptr);
        // A different text in each round, Cambiato 1 and then Cambiato 2, so the second cannot
        // pass on what the first left in the grid.
        const QString stored = QStringLiteral("Cambiato %1").arg(++round);
        // The row is changed directly in the database, apart from form and grid. The grid can show
        // the new text only by reading the row again after the save.
        manager().mainConnection().Execute(QStringLiteral("UPDATE Ordini SET Cliente = '%1' WHERE Numero = 2").arg(stored));
        navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
        EXPECT_FALSE(navigator.forms().contains(entry.data())) << "the changed record's form closes";
        // Refreshing must not jump to another row, nor lose the headings, which are checked just
        // below.
        EXPECT_EQ(form->grid()->bookmark().toInt(), 2);
        EXPECT_EQ(cell(form, 2, 1), stored);
        EXPECT_EQ(form->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cliente"));
    }
}
