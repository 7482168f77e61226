#include "main/common/Progressivi.h"
#include "main/startup/MDIMain.h"
#include "main/startup/frmMenuHtml.h"
#include "platform/controls/Twips.h"
#include "platform/controls/WebBrowser.h"
#include "platform/navigator/MenuBase.h"
#include "platform/navigator/Navigator.h"
#include "platform/os/Windows1252.h"
#include "shared/system/Utility.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/NavigatorFixtures.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString pagesFolder()
{
    return QStringLiteral(KV_BIN_DIR "/html/");
}

QStringList menuPages()
{
    QStringList pages;
    for (const QString &page : QDir(pagesFolder()).entryList({QStringLiteral("Menu*.html")}, QDir::Files, QDir::Name))
        pages << page;
    return pages;
}

QStringList links(const QString &page)
{
    const QString text = Windows1252::decode(readFile(pagesFolder() + page));
    QStringList found;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto match = href.globalMatch(text); match.hasNext();)
        found << match.next().captured(1);
    return found;
}

class MenuPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The firm record holds its tax code, so that the firm check lets every name through.
        CommonApplication::instance().databaseManager().mainConnection().Execute(
            QStringLiteral("INSERT INTO Studio (CodiceFiscale) VALUES ('RSSMRA80A01H501U')"));
        ModuloMain::SetIDStudio();
        desk = ScriptedInteraction::install();
    }
    // The name is one of the program's: an object comes, or the message that it is not there yet.
    bool known(bool grid, const QString &name)
    {
        ErrorReporter::instance().Clear();
        QObject *result = nullptr;
        if (grid)
            window.ExecuteGrid(name, result);
        else
            window.ExecuteClass(name, result);
        return answered(result);
    }
    bool knownForm(const QString &name)
    {
        ErrorReporter::instance().Clear();
        QObject *result = nullptr;
        window.ExecuteForm(name, result);
        return answered(result);
    }
    static bool answered(QObject *result)
    {
        const QList<ErrorEntry> errors = ErrorReporter::instance().entries();
        ErrorReporter::instance().Clear();
        delete result;
        return result || (errors.size() == 1 && errors[0].description == MDIMain::NonDisponibile);
    }

    TestSettings settings;
    FirmDatabase firm;
    MDIMain window;
    std::shared_ptr<ScriptedInteraction> desk;
};

TEST_F(MenuPages, EveryLinkNamesACommandOfTheProgramOrAPage)
{
    const QStringList pages = menuPages();
    ASSERT_TRUE(pages.contains(QStringLiteral("Menu01.html")));
    QSet<QString> reached{QStringLiteral("Menu01.html")};
    for (const QString &page : pages) {
        const QByteArray bytes = readFile(pagesFolder() + page);
        EXPECT_TRUE(bytes.contains("charset=windows-1252")) << qPrintable(page);
        EXPECT_FALSE(Windows1252::decode(bytes).contains(QStringLiteral("Ã"))) << qPrintable(page) << " is not UTF-8";
        const QStringList found = links(page);
        EXPECT_FALSE(found.isEmpty()) << qPrintable(page);
        for (const QString &link : found) {
            if (link == QLatin1String("menu.css") || link == QLatin1String("#eliminaRegarch_c") || link == QLatin1String("#CheckList_C"))
                continue;
            const MenuBase::Link parsed = MenuBase::parse(link);
            const QString where = page + QStringLiteral(": ") + link;
            if (parsed.kind == QLatin1String("menu")) {
                EXPECT_TRUE(QFileInfo::exists(pagesFolder() + parsed.target)) << qPrintable(where);
                reached.insert(parsed.target);
            } else if (parsed.kind == QLatin1String("grid")) {
                EXPECT_TRUE(known(false, parsed.target)) << qPrintable(where) << ": its grid class";
                EXPECT_TRUE(known(true, parsed.target)) << qPrintable(where) << ": its grid form";
            } else if (parsed.kind == QLatin1String("class")) {
                EXPECT_TRUE(known(false, parsed.target)) << qPrintable(where);
            } else if (parsed.kind == QLatin1String("form")) {
                EXPECT_TRUE(knownForm(parsed.target)) << qPrintable(where);
            } else {
                ADD_FAILURE() << qPrintable(where) << " is no link of the navigator";
            }
        }
    }
    for (const QString &page : pages)
        EXPECT_TRUE(reached.contains(page)) << qPrintable(page) << " is reached from no page";
}

// The menu window as the navigator shows it, on the build's pages or on pages of the test.
class MenuWindow : public MenuPages
{
protected:
    void SetUp() override
    {
        MenuPages::SetUp();
        window.resize(1000, 700);
        navigator().setMainWindow(&window, &window);
        navigator().setToolbar(window.toolbar1());
        QObject::connect(&navigator(), &Navigator::menuPageShown, [this](const QString &page) { shown << page; });
        window.show();
    }
    void TearDown() override { navigator().closeAll(); }
    Navigator &navigator() { return *window.navigator(); }
    frmMenuHtml *open(const QString &page)
    {
        navigator().OpenMenuPage(page);
        auto *form = qobject_cast<frmMenuHtml *>(navigator().activeForm());
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_TRUE(waitFor([form] { return form->webMiddle()->documentScrollHeight().has_value(); }));
        }
        return form;
    }
    static void click(frmMenuHtml *form, const QString &href)
    {
        form->webMiddle()->page()->runJavaScript(QStringLiteral("document.querySelector('a[href=\"%1\"]').click();").arg(href));
    }
    QStringList shownErrors() const
    {
        QStringList texts;
        for (const auto &item : desk->shown())
            if (item.kind == QLatin1String("errors"))
                texts << item.text;
        return texts;
    }

    QStringList shown;
};

TEST_F(MenuWindow, LinksOpenPagesAndAskTheProgramForItsObjects)
{
    frmMenuHtml *menu = open(QStringLiteral("Menu01.html"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(navigator().currentToolbar(), Navigator::MenuToolbar);
    click(menu, QStringLiteral("#kv:menu:MenuClienti.html"));
    ASSERT_TRUE(waitFor([&] { return shown.contains(QStringLiteral("MenuClienti.html")); }));

    auto *clients = qobject_cast<frmMenuHtml *>(navigator().activeForm());
    ASSERT_NE(clients, nullptr);
    ASSERT_TRUE(waitFor([&] { return clients->webMiddle()->documentScrollHeight().has_value(); }));
    click(clients, QStringLiteral("#kv:class:valutazionerischio_c"));
    ASSERT_TRUE(waitFor([&] {
        return navigator().activeForm() && navigator().activeForm()->objectName() == QLatin1String("ValutazioneRischio_f");
    }));
    EXPECT_TRUE(shownErrors().isEmpty());
}

TEST_F(MenuWindow, AnEntrysWholeBoxIsItsLink)
{
    frmMenuHtml *menu = open(QStringLiteral("Menu01.html"));
    ASSERT_NE(menu, nullptr);
    // A point in the entry's box far from its title, under its description.
    const QString script = QStringLiteral(
        "(function () {"
        "  var box = document.querySelector('a[href=\"#kv:menu:MenuClienti.html\"]').closest('li').getBoundingClientRect();"
        "  var hit = document.elementFromPoint(box.right - 4, box.bottom - 4);"
        "  var link = hit && hit.closest ? hit.closest('a') : null;"
        "  var answer = (link ? link.getAttribute('href') : '') + '|' + getComputedStyle(hit, '::after').cursor;"
        "  if (link) hit.click();"
        "  return answer;"
        "})()");
    QString answer;
    menu->webMiddle()->page()->runJavaScript(script, [&answer](const QVariant &result) { answer = result.toString(); });
    ASSERT_TRUE(waitFor([&] { return !answer.isEmpty(); }));
    EXPECT_EQ(answer, QStringLiteral("#kv:menu:MenuClienti.html|pointer"));
    EXPECT_TRUE(waitFor([&] { return shown.contains(QStringLiteral("MenuClienti.html")); }));
}

TEST_F(MenuWindow, TheTwoProgramLinksAreServedByTheWindow)
{
    frmMenuHtml form;
    TestHost host;
    QMainWindow otherWindow;
    Navigator other;
    MenuBase menu(&other, QStringLiteral("Menu01.html"));
    other.setMainWindow(&otherWindow, &host);
    form.setBaseMenu(&menu);
    const QString page = QStringLiteral("file:///html/Menu01.html");
    struct Case
    {
        const char *name;
        QString address;
        QString source;   // of the error shown; "" when none is shown
        QStringList asked;
    } cases[] = {
        {"the deletion wins", page + QStringLiteral("#eliminaRegarch_c?CheckList_C"), QString(), {}},
        {"the check list", page + QStringLiteral("#CheckList_C"), QStringLiteral("*"), {}},
        {"another case goes to the menu", page + QStringLiteral("#kv:class:checklist_c"), QStringLiteral("*"), {"Class:checklist_c"}},
        {"the page itself", page, QString(), {}},
    };
    for (const Case &c : cases) {
        desk = ScriptedInteraction::install();
        const bool deletion = c.address.contains(QLatin1String("eliminaRegarch_c"));
        // The firm deletion asks first; declined, it leaves the page shown again.
        if (deletion)
            desk->answer(Interaction::No);
        host.calls.clear();
        ErrorReporter::instance().Clear();
        form.WebMiddle_NavigateComplete2(c.address);
        if (deletion) {
            ASSERT_FALSE(desk->shown().isEmpty()) << c.name;
            EXPECT_TRUE(desk->shown().first().text.startsWith(QStringLiteral("Si desidera confermare l'ELIMINAZIONE dello studio")))
                << qPrintable(desk->shown().first().text);
            EXPECT_EQ(desk->pendingAnswers(), 0) << c.name;
        }
        const QStringList errors = shownErrors();
        if (c.source.isEmpty()) {
            EXPECT_TRUE(errors.isEmpty()) << c.name << ": " << qPrintable(errors.join(QLatin1Char('|')));
        } else {
            ASSERT_FALSE(desk->shown().isEmpty()) << c.name;
            if (c.source != QLatin1String("*")) {
                EXPECT_EQ(desk->shown().last().entries.value(0).source, c.source) << c.name;
            }
        }
        QStringList asked = host.calls;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST_F(MenuWindow, AnEmptyScrollBarLiesOutsideTheWindow)
{
    TempFolder pages;
    writeFile(pages.file(QStringLiteral("corta.html")), "<html><body><p>Breve</p></body></html>");
    writeFile(pages.file(QStringLiteral("lunga.html")),
              "<html><body>" + QByteArray("<p>Riga</p>").repeated(300) + "</body></html>");
    navigator().setHtmlFolder(pages.path() + QLatin1Char('/'));
    for (const auto &[page, fits] : {std::pair{QStringLiteral("corta.html"), true}, std::pair{QStringLiteral("lunga.html"), false}}) {
        frmMenuHtml *form = open(page);
        ASSERT_NE(form, nullptr);
        QApplication::processEvents();
        const double width = Twips::fromPixelsX(form->width()) + 60 + (fits ? form->scrollBarWidth() : 0);
        EXPECT_EQ(form->webMiddle()->width(), Twips::toPixelsX(width)) << qPrintable(page);
        EXPECT_EQ(form->webMiddle()->height(), Twips::toPixelsY(Twips::fromPixelsY(form->height()) + 60)) << qPrintable(page);
        EXPECT_EQ(form->webMiddle()->x(), Twips::toPixelsX(-30));
        EXPECT_EQ(form->webMiddle()->y(), Twips::toPixelsY(-30));
    }
}

} // namespace
