#include "main/clients/AnagraficaPF_f.h"
#include "main/controls/QXTextBox.h"
#include "main/startup/MDIMain.h"
#include "main/startup/frmMenuHtml.h"
#include "platform/controls/WebBrowser.h"
#include "platform/navigator/Navigator.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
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

    TestInstallation installation;
    std::shared_ptr<ScriptedInteraction> desk;
    MDIMain window{installation.bin};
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

} // namespace
