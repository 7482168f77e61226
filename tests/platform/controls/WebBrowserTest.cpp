#include "platform/controls/WebBrowser.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr int kWait = 15000;

// Pages declare the single-byte code page, as the program's pages do.
void writePage(const QString &file, const QByteArray &body)
{
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><meta charset=\"windows-1252\"></head><body>" + body + "</body></html>");
}

class WebBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override { browser.resize(400, 300); }

    // Navigates and waits for the document.
    void open(const QString &address)
    {
        QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
        browser.Navigate2(address);
        ASSERT_TRUE(done.wait(kWait)) << address.toStdString();
    }

    void run(const QString &script) { browser.page()->runJavaScript(script); }

    QString bodyText()
    {
        QString text;
        bool done = false;
        browser.page()->runJavaScript(QStringLiteral("document.body.innerText"), [&](const QVariant &value) {
            text = value.toString();
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWait));
        return text;
    }

    TempFolder folder;
    WebBrowser browser;
};

TEST_F(WebBrowserTest, SubmittedFormReachesEveryListenerAndCancelStopsIt)
{
    writePage(folder.file(QStringLiteral("login.htm")),
              "<form action=\"#STUDIOSELEZIONATO#\" method=\"get\">"
              "<input name=\"codicestudio\" value=\"Agli\xe8 & C\"><input type=\"hidden\" name=\"annulla\" value=\"1\">"
              "<input type=\"submit\" id=\"ok\"></form>"
              "<form action=\"next.htm\" method=\"get\"><input name=\"x\" value=\"1\"><input type=\"submit\" id=\"go\"></form>");
    writePage(folder.file(QStringLiteral("next.htm")), "next");
    open(folder.file(QStringLiteral("login.htm")));

    struct Seen
    {
        QString url;
        QByteArray postData;
    };
    QList<Seen> first, second;
    QObject::connect(&browser, &WebBrowser::BeforeNavigate2, [&](const QString &url, const QByteArray &post, bool &cancel) {
        first.append({url, post});
        cancel = url.count(QLatin1Char('#')) == 2;
    });
    QObject::connect(&browser, &WebBrowser::BeforeNavigate2, [&](const QString &url, const QByteArray &post, bool &) {
        second.append({url, post});
    });
    QSignalSpy completed(&browser, &WebBrowser::DocumentComplete);

    run(QStringLiteral("document.getElementById('ok').click();"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.isEmpty(); }, kWait));
    EXPECT_TRUE(first.at(0).url.contains(QStringLiteral("#STUDIOSELEZIONATO#"))) << first.at(0).url.toStdString();
    EXPECT_EQ(first.at(0).postData, QByteArray("codicestudio=Agli%E8+%26+C&annulla=1"));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.at(0).postData, first.at(0).postData);
    QTest::qWait(300);
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_TRUE(browser.url().toString().endsWith(QStringLiteral("login.htm")));

    run(QStringLiteral("document.getElementById('go').click();"));
    ASSERT_TRUE(completed.wait(kWait));
    EXPECT_EQ(first.last().postData, QByteArray("x=1"));
    EXPECT_TRUE(completed.last().at(0).toString().contains(QStringLiteral("next.htm?x=1")));
}

TEST_F(WebBrowserTest, FragmentLinksAskFirstAndCompleteEachTime)
{
    writePage(folder.file(QStringLiteral("menu.htm")),
              "<a id=\"form\" href=\"#kv:form:Clienti\">Clienti</a> <a id=\"stay\" href=\"#kv:stay\">resta</a>");
    open(folder.file(QStringLiteral("menu.htm")));
    QStringList asked;
    QObject::connect(&browser, &WebBrowser::BeforeNavigate2, [&](const QString &url, const QByteArray &post, bool &cancel) {
        asked.append(url);
        EXPECT_TRUE(post.isEmpty());
        cancel = url.endsWith(QStringLiteral("#kv:stay"));
    });
    QSignalSpy completed(&browser, &WebBrowser::NavigateComplete2);

    // The second click leads to the address already shown: it must complete all the same.
    for (int click = 1; click <= 2; ++click) {
        run(QStringLiteral("document.getElementById('form').click();"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return completed.size() == click; }, kWait)) << click;
        EXPECT_TRUE(completed.last().at(0).toString().endsWith(QStringLiteral("menu.htm#kv:form:Clienti")));
    }
    EXPECT_EQ(asked.size(), 2);

    run(QStringLiteral("document.getElementById('stay').click();"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 3; }, kWait));
    QTest::qWait(300);
    EXPECT_EQ(completed.size(), 2);
    EXPECT_TRUE(browser.url().toString().endsWith(QStringLiteral("#kv:form:Clienti")));
}

TEST_F(WebBrowserTest, HeightsAreKnownOnlyAfterTheDocument)
{
    EXPECT_FALSE(browser.documentClientHeight().has_value());
    writePage(folder.file(QStringLiteral("short.htm")), "una riga");
    writePage(folder.file(QStringLiteral("long.htm")), "<div style=\"height:5000px\">lunga</div>");
    bool measuredWhenAnnounced = true;
    QObject::connect(&browser, &WebBrowser::DocumentComplete,
                     [&] { measuredWhenAnnounced = measuredWhenAnnounced && browser.documentScrollHeight(); });

    open(folder.file(QStringLiteral("long.htm")));
    ASSERT_TRUE(browser.documentClientHeight() && browser.documentScrollHeight());
    EXPECT_LT(*browser.documentClientHeight(), *browser.documentScrollHeight());
    open(folder.file(QStringLiteral("short.htm")));
    EXPECT_GE(*browser.documentClientHeight(), *browser.documentScrollHeight());
    EXPECT_TRUE(measuredWhenAnnounced);

    open(QStringLiteral("about:blank"));
    EXPECT_EQ(browser.url().toString(), QStringLiteral("about:blank"));
}

TEST_F(WebBrowserTest, RefreshReadsTheRewrittenFileWithoutANewNavigation)
{
    const QString first = folder.file(QStringLiteral("uno.htm"));
    writePage(first, "prima");
    writePage(folder.file(QStringLiteral("due.htm")), "seconda");
    open(first);
    open(folder.file(QStringLiteral("due.htm")));

    QSignalSpy completed(&browser, &WebBrowser::NavigateComplete2);
    QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
    browser.GoBack();
    ASSERT_TRUE(done.wait(kWait));
    ASSERT_EQ(completed.size(), 1);
    EXPECT_TRUE(completed.at(0).at(0).toString().endsWith(QStringLiteral("uno.htm")));

    writePage(first, "riscritta");
    browser.Refresh();
    ASSERT_TRUE(done.wait(kWait));
    EXPECT_EQ(bodyText(), QStringLiteral("riscritta"));
    // A refresh repeats no navigation: a menu link in the address must not run again.
    EXPECT_EQ(completed.size(), 1);
}

// A navigation asked for while the page is still loading is the one that ends shown:
// the engine would otherwise finish the first load and drop the second.
TEST_F(WebBrowserTest, ANavigationDuringALoadIsNotLost)
{
    writePage(folder.file(QStringLiteral("lunga.htm")), QByteArray("<p>Una riga della pagina lunga.</p>\n").repeated(200000));
    writePage(folder.file(QStringLiteral("attesa.htm")), "attendere");
    for (int round = 0; round < 3; ++round) {
        QSignalSpy committed(&browser, &WebBrowser::NavigateComplete2);
        QStringList documents;
        const auto connection =
            QObject::connect(&browser, &WebBrowser::DocumentComplete, [&](const QString &url) { documents << QUrl(url).fileName(); });
        browser.Navigate2(folder.file(QStringLiteral("lunga.htm")));
        ASSERT_TRUE(committed.wait(kWait));
        browser.Navigate2(folder.file(QStringLiteral("attesa.htm")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return documents.contains(QStringLiteral("attesa.htm")); }, kWait)) << "round " << round;
        EXPECT_EQ(browser.url().fileName(), QStringLiteral("attesa.htm"));
        QObject::disconnect(connection);
    }
}

TEST(WebBrowserProcess, NoSandboxOnlyAsRootAndOnce)
{
    WebBrowser::prepareProcess();
    WebBrowser::prepareProcess();
    const QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    EXPECT_EQ(flags.count("--no-sandbox"), geteuid() == 0 ? 1 : 0);
    EXPECT_EQ(flags.count("--log-level=3"), 1) << "the engine prints only its fatal errors";
}

} // namespace
