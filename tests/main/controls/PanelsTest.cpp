/*
 * Fills the two side panels from a prepared firm database and checks the HTML page each one writes
 * and what the host window's browser then shows. A panel gets its host through setContainer,
 * writes its page, leaves the path in the host's urlToNavigate property and starts the host's
 * timer, whose tick does the navigation. Page content can therefore be checked right after the
 * fill, while anything about the browser has to be waited for. Links come back as
 * NavigateComplete2 signals with a fragment such as #return. Templates are copied to a temporary
 * program folder, where the panels look for them.
 */
#include "tests/support/WaitFor.h"
#include "main/controls/PannelloPrestazione.h"
#include "main/controls/PannelloSoggetti.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/WebBrowser.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/os/Windows1252.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace {

// A window that hosts a side panel: its browser shows what the panel left in
// urlToNavigate when the timer fires.
class PanelHost : public QWidget
{
public:
    PanelHost() : browser(new WebBrowser(this)), timer(new QTimer(this))
    {
        // A panel is handed only the window; these children are what it works with, and a window
        // lacking them makes setContainer report an error.
        browser->setObjectName(QStringLiteral("WebBrowser1"));
        timer->setObjectName(QStringLiteral("WebTimer"));
        QObject::connect(timer, &QTimer::timeout, this, [this] {
            // The property is read when the timer fires, so of several fills in quick succession
            // only the last page is shown.
            browser->Navigate2(property("urlToNavigate").toString());
            // A QTimer repeats by default; without the stop the page would be loaded again at
            // every interval.
            timer->stop();
        });
        resize(600, 400);
    }
    WebBrowser *browser;
    QTimer *timer;
};

QString read(const QString &file)
{
    QFile page(file);
    // Pages are stored as Windows-1252 bytes and decoded as such. A file that cannot be opened
    // gives an empty string.
    return page.open(QIODevice::ReadOnly) ? Windows1252::decode(page.readAll()) : QString();
}

// The client and subject cells of a service page, "---" for a separator line.
QStringList lines(const QString &page)
{
    QStringList found;
    static const QRegularExpression line(QStringLiteral("<tr><td>(.*?)</td><td>(.*?)</td></tr>|<tr class=\"separatore\">"));
    // Starts at the subject heading so that rows higher up are not counted. If the heading is
    // absent, mid(-1) searches the whole page.
    const QString body = page.mid(page.indexOf(QStringLiteral("<th>Soggetto</th>")));
    for (auto it = line.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The separator alternative captures nothing, so a null group 1 identifies it. A row with
        // cells Bianchi and &nbsp; becomes "Bianchi|&nbsp;".
        found << (m.captured(1).isNull() ? QStringLiteral("---") : m.captured(1) + QLatin1Char('|') + m.captured(2));
    }
    return found;
}

// Value of the first cell whose label matches. "(none)" keeps a label that is absent apart from
// one with a blank value, which reads "&nbsp;".
QString header(const QString &page, const QString &label)
{
    static const QRegularExpression cell(QStringLiteral("<td class=\"etichetta\">(\\w+)</td><td>(.*?)</td>"));
    for (auto it = cell.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == label)
            return m.captured(2);
    }
    return QStringLiteral("(none)");
}

bool reported(const QString &sourceEnd)
{
    // Only the end of the source is compared, which leaves whatever stands before the class name
    // open.
    for (const ErrorEntry &entry : ErrorReporter::instance().entries())
        if (entry.source.endsWith(sourceEnd))
            return true;
    return false;
}

class Panels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SettingsEnvironment &environment = CommonApplication::instance().environment();
        // The environment is shared by the whole process, so the old folder is kept here and put
        // back in TearDown.
        previousFolder = environment.programFolder();
        environment.setProgramFolder(program.path());
        // QFile::copy does not create folders, so html has to exist before the templates are
        // copied.
        QDir(program.path()).mkdir(QStringLiteral("html"));
        const QDir templates(QStringLiteral(KV_BIN_DIR "/html"));
        // Working on copies lets a test delete a template without touching the one in the build
        // folder.
        for (const QString &name : {QStringLiteral("_PannelloPrestazioni.htm"), QStringLiteral("_PannelloSoggetti.htm")})
            ASSERT_TRUE(QFile::copy(templates.filePath(name), html(name)));

        DatabaseConnection &db = CommonApplication::instance().databaseManager().mainConnection();
        // The first name holds &, < and > to show that names are escaped on the page.
        db.Execute(QStringLiteral("INSERT INTO Soggetto (IDSoggetto, Denominazione) VALUES (7, 'Rossi & <Figli>'), "
                                  "(8, 'Bianchi'), (9, 'Verdi'), (10, 'Neri')"));
        // Service 2 has an amount and detail rows; service 3 has an amount of 0 and no detail rows
        // at all.
        db.Execute(QStringLiteral("INSERT INTO Prestazioni (IDPrestazione, NumeroRegistrazione, DataRegistrazione, Descrizione, "
                                  "IDValute, ImportoEuro) VALUES (2, 15, '20240110', 'Consulenza', 1, 1234.5), "
                                  "(3, 16, '20240111', 'Parere', 1, 0)"));
        // Details 1 and 2 share client 7, and detail 3 has client 8 with subject 0, meaning no
        // subject.
        db.Execute(QStringLiteral("INSERT INTO DettaglioPrestazioni (IDDettaglioPrestazione, IDPrestazione, IDCliente, IDSoggetto) "
                                  "VALUES (1, 2, 7, 9), (2, 2, 7, 10), (3, 2, 8, 0)"));
        // State 3 marks a superseded record. Codes 8 and 10 have nothing else, while 11 also has a
        // record in state 1, whose name must be the one shown.
        db.Execute(QStringLiteral("INSERT INTO regarchSoggetti (idCodice, idStato, Denominazione) VALUES ('7', 0, 'Rossi'), "
                                  "('8', 3, 'Verdi vecchio'), ('9', 0, 'Neri'), ('10', 3, 'Gialli vecchio'), "
                                  "('11', 3, 'Blu vecchio'), ('11', 1, 'Blu nuovo')"));
        // Registration A000001 in force: 57, 58 and 64 qualify; 59 and 60 name superseded
        // records, 62 belongs to a superseded version.
        db.Execute(QStringLiteral(
            "INSERT INTO regarchPrestazioni (idPrestazione, idProgressivo, Data, Descrizione, Divisa, idCliente, idSoggetto, "
            "idStato, Importo, Multipla, idRettificato) VALUES "
            "(57, 'A000001', '20231201', 'Perizia', 'EUR', '7', '', 0, 16000, 5, 0), "
            "(58, 'A000001', '20231201', 'Perizia', 'EUR', '7', '9', 0, 16000, 5, 0), "
            "(59, 'A000001', '20231201', 'Perizia', 'EUR', '8', '9', 0, 16000, 5, 0), "
            "(60, 'A000001', '20231201', 'Perizia', 'EUR', '9', '10', 0, 16000, 5, 0), "
            "(64, 'A000001', '20231201', 'Perizia', 'EUR', '11', '', 0, 16000, 5, 0), "
            "(62, 'A000001', '20231130', 'Perizia', 'EUR', '9', '', 3, 16000, 5, 0), "
            "(61, 'A000002', '20231205', 'Stima', 'EUR', '7', '', 0, 0, 6, 0), "
            "(63, 'A000003', '20231210', 'Annullata', 'EUR', '9', '7', 2, 500, 7, 0), "
            "(65, 'A000004', '20231211', 'Nuovo nome', 'EUR', '7', '', 4, 700, 8, 0), "
            "(66, 'A000005', '20231212', 'Sostituita', 'EUR', '7', '', 3, 700, 9, 0)"));
        interaction = ScriptedInteraction::install();
    }
    void TearDown() override { CommonApplication::instance().environment().setProgramFolder(previousFolder); }

    QString html(const QString &name) const { return QDir(program.path()).filePath(QStringLiteral("html/") + name); }
    static QString shownUrl(const PanelHost &host) { return host.browser->url().toString(); }

    FirmDatabase firm;
    TempFolder program;
    QString previousFolder;
    std::shared_ptr<ScriptedInteraction> interaction;
};

TEST_F(Panels, WorkingServiceListsItsClientsAndSubjects)
{
    // Declared before the panel, so the panel is destroyed first and never outlives the window it
    // was given.
    PanelHost host;
    PannelloPrestazione panel;
    panel.setContainer(&host);
    ASSERT_TRUE(panel.RiempiPannelloDAKestrova(2));
    // Nothing is on show yet: the fill only leaves the address and starts the timer, which needs
    // the event loop to fire.
    EXPECT_TRUE(host.timer->isActive());
    EXPECT_EQ(host.timer->interval(), 100);
    EXPECT_EQ(host.property("urlToNavigate").toString(), panel.page());

    const QString page = read(panel.page());
    // A client is named once: details 1 and 2 give "Rossi|Verdi" and then a blank client with
    // Neri. The separator comes before the next client, Bianchi, whose missing subject is blank.
    EXPECT_EQ(lines(page), (QStringList{"Rossi &amp; &lt;Figli&gt;|Verdi", "&nbsp;|Neri", "---", "Bianchi|&nbsp;"}));
    EXPECT_EQ(header(page, QStringLiteral("Data")), QStringLiteral("10/01/2024"));
    EXPECT_EQ(header(page, QStringLiteral("Numero")), QStringLiteral("15"));
    EXPECT_EQ(header(page, QStringLiteral("Valuta")), QStringLiteral("EUR"));
    // The amount 1234.5 is written the Italian way, with a point for thousands, a comma and two
    // decimals.
    EXPECT_EQ(header(page, QStringLiteral("Importo")), QStringLiteral("&euro; 1.234,50"));
    EXPECT_FALSE(page.contains(QStringLiteral("(Elenco Prestazioni)")));
    // The row marker of the template must have been replaced by the rows.
    EXPECT_FALSE(page.contains(QStringLiteral("<!-- riga -->")));

    // The host's timer shows the page.
    ASSERT_TRUE(waitFor([&] { return shownUrl(host) == QUrl::fromLocalFile(panel.page()).toString(); }));
}

TEST_F(Panels, ServiceWithoutClientsOrRowsShowsBlanks)
{
    PanelHost host;
    PannelloPrestazione panel;
    panel.setContainer(&host);
    ASSERT_TRUE(panel.RiempiPannelloDAKestrova(3));
    QString page = read(panel.page());
    EXPECT_EQ(lines(page), QStringList{"&nbsp;|&nbsp;"});
    // An amount of 0 is shown as undeterminable, not as zero euro.
    EXPECT_EQ(header(page, QStringLiteral("Importo")), QStringLiteral("non determinabile"));

    // An unknown id is no failure: the fill succeeds and the same panel's page now has blank cells
    // throughout.
    ASSERT_TRUE(panel.RiempiPannelloDAKestrova(999));
    page = read(panel.page());
    EXPECT_EQ(lines(page), QStringList{"&nbsp;|&nbsp;"});
    for (const char *label : {"Data", "Numero", "Prestazione", "Valuta", "Importo"})
        EXPECT_EQ(header(page, QString::fromLatin1(label)), QStringLiteral("&nbsp;")) << label;
}

TEST_F(Panels, MinusOneEmptiesThePanelWithoutAPage)
{
    PanelHost host;
    PannelloPrestazione panel;
    panel.setContainer(&host);
    // -1 stands for no service. It succeeds, but starts no timer and leaves no page, and the
    // browser is emptied instead.
    EXPECT_TRUE(panel.RiempiPannelloDAKestrova(-1));
    EXPECT_FALSE(host.timer->isActive());
    EXPECT_TRUE(panel.page().isEmpty() || !QFile::exists(panel.page()));
    EXPECT_TRUE(waitFor([&] { return shownUrl(host) == QStringLiteral("about:blank"); }));
}

TEST_F(Panels, EachHostWindowHasAPageOfItsOwn)
{
    PanelHost first, second;
    // On the heap, so that this panel can be destroyed in the middle of the test while the other
    // lives on.
    auto panelOne = std::make_unique<PannelloPrestazione>();
    PannelloPrestazione panelTwo;
    panelOne->setContainer(&first);
    panelTwo.setContainer(&second);
    ASSERT_TRUE(panelOne->RiempiPannelloDAKestrova(2));
    ASSERT_TRUE(panelTwo.RiempiPannelloDAKestrova(3));
    EXPECT_NE(panelOne->page(), panelTwo.page());
    // Read after both fills, so a shared file would show 16 here as well.
    EXPECT_EQ(header(read(panelOne->page()), QStringLiteral("Numero")), QStringLiteral("15"));
    EXPECT_EQ(header(read(panelTwo.page()), QStringLiteral("Numero")), QStringLiteral("16"));
    // The path is copied first, since the panel cannot be asked once it is gone.
    const QString page = panelOne->page();
    panelOne.reset();
    EXPECT_FALSE(QFile::exists(page)) << "a closed window's page goes with it";
}

TEST_F(Panels, ArchiveRegistrationLeavesOutSupersededRecords)
{
    PanelHost host;
    PannelloPrestazione panel;
    panel.setContainer(&host);
    // Any row's id stands for its whole registration: 57 brings in 58 and 64 too.
    ASSERT_TRUE(panel.RiempiPannelloDaRegarch(57));
    const QString page = read(panel.page());
    const QStringList shown = lines(page);
    // Separators hold no "|", so the filter counts only real lines: 57, 58 and 64. Row 59 drops
    // out through client 8, row 60 through subject 10 and row 62 through its own state 3.
    EXPECT_EQ(shown.filter(QStringLiteral("|")).size(), 3) << qPrintable(shown.join(QLatin1Char(',')));
    EXPECT_TRUE(page.contains(QStringLiteral("Rossi")));
    EXPECT_TRUE(page.contains(QStringLiteral("Neri")));
    EXPECT_TRUE(page.contains(QStringLiteral("Blu nuovo")));
    for (const char *gone : {"Verdi vecchio", "Gialli vecchio", "Blu vecchio"})
        EXPECT_FALSE(page.contains(QString::fromLatin1(gone))) << gone;
    EXPECT_EQ(header(page, QStringLiteral("Numero")), QStringLiteral("A000001"));
    EXPECT_EQ(header(page, QStringLiteral("Importo")), QStringLiteral("&euro; 16.000,00"));
}

TEST_F(Panels, ReturnLinkOnlyFromTheSubjectsPanel)
{
    PanelHost host;
    PannelloPrestazione panel;
    panel.setContainer(&host);
    int backs = 0;
    QObject::connect(&panel, &PannelloPrestazione::GoBack, [&] { ++backs; });
    // Has to be set before the fill, because the link is written into the page at that moment.
    panel.DaPannelloSoggetti = true;
    ASSERT_TRUE(panel.RiempiPannelloDaRegarch(57));
    EXPECT_TRUE(read(panel.page()).contains(QStringLiteral("<a href=\"#return\" class=\"link\">(Elenco Prestazioni)</a>")));
    // The signal is emitted by hand, so the test needs neither a loaded page nor a real click.
    emit host.browser->NavigateComplete2(QUrl::fromLocalFile(panel.page()).toString() + QStringLiteral("#return"));
    EXPECT_EQ(backs, 1);
}

TEST_F(Panels, FailuresAreReportedAndTheBrowserEmptied)
{
    QWidget noBrowser;
    PannelloPrestazione orphan;
    orphan.setContainer(&noBrowser);
    // The missing browser is reported when the window is handed over, and the fill that follows
    // fails and reports on its own account.
    EXPECT_TRUE(reported(QStringLiteral(".PannelloPrestazione.Container")));
    EXPECT_FALSE(orphan.RiempiPannelloDAKestrova(2));
    EXPECT_TRUE(reported(QStringLiteral(".PannelloPrestazione.RiempiPannelloDAKestrova")));

    // Empties the list, so that the count below can come only from the missing template.
    ErrorReporter::instance().Clear();
    ASSERT_TRUE(QFile::remove(html(QStringLiteral("_PannelloPrestazioni.htm"))));
    PanelHost host;
    PannelloPrestazione panel;
    panel.setContainer(&host);
    EXPECT_FALSE(panel.RiempiPannelloDAKestrova(2));
    EXPECT_GT(ErrorReporter::instance().errorCount(), 0);
    EXPECT_FALSE(host.timer->isActive());
    // A failed fill must not leave an earlier page on show, so the browser is sent to a blank one.
    EXPECT_TRUE(waitFor([&] { return shownUrl(host) == QStringLiteral("about:blank"); }));
}

// The subjects' list.

QStringList subjectLines(const QString &page)
{
    QStringList found;
    static const QRegularExpression line(QStringLiteral("<tr style=\"color: (#\\w+)\"><td><a href=\"([^\"]*)\"[^>]*>([^<]*)</a></td>"
                                                        "<td>([^<]*)</td><td class=\"importo\">([^<]*)</td><td>([^<]*)</td>"));
    for (auto it = line.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Rearranges the captures: colour is group 1 in the row but goes last, giving
        // "number|date|amount|description|colour". Group 2, the link, is left out.
        found << QStringList{m.captured(3), m.captured(4), m.captured(5), m.captured(6), m.captured(1)}.join(QLatin1Char('|'));
    }
    return found;
}

TEST_F(Panels, SubjectsPanelListsEveryRowNamingTheSubject)
{
    PanelHost host;
    PannelloSoggetti panel;
    panel.setContainer(&host);
    // Code 7 is the client of rows 57, 58, 61, 65 and 66 and the subject of row 63, which makes
    // six lines.
    panel.idsoggetto = 7;
    ASSERT_TRUE(panel.RiempiPannello());
    EXPECT_EQ(host.property("urlToNavigate").toString(), panel.page());
    const QString page = read(panel.page());
    QStringList shown = subjectLines(page);
    // The two lines of A000001 come first, in either order.
    ASSERT_EQ(shown.size(), 6) << qPrintable(shown.join(QLatin1Char(',')));
    // The size asserted above keeps begin() + 2 inside the list.
    std::sort(shown.begin(), shown.begin() + 2);
    // The last part follows the state: 0 is black, 2 is #993333, 4 is #FF0000 and 3 is #C0C0C0.
    // Unlike the service panel, this list keeps the superseded row 66 and only greys it.
    EXPECT_EQ(shown, (QStringList{
                         "A000001|01/12/2023|&euro; 16.000,00|Perizia|#000000",
                         "A000001|01/12/2023|&euro; 16.000,00|Perizia|#000000",
                         "A000002|05/12/2023|non determinabile|Stima|#000000",
                         "A000003|10/12/2023|&euro; 500,00|Annullata|#993333",
                         "A000004|11/12/2023|&euro; 700,00|Nuovo nome|#FF0000",
                         "A000005|12/12/2023|&euro; 700,00|Sostituita|#C0C0C0",
                     }));
    // Links lead to this panel's own page.
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"%1#Soggetto(61)\"").arg(QFileInfo(panel.page()).fileName())));

    // A subject without registrations still gets a page, holding a message in place of rows.
    panel.idsoggetto = 99;
    ASSERT_TRUE(panel.RiempiPannello());
    EXPECT_TRUE(read(panel.page()).contains(QStringLiteral("Nessuna registrazione dell'archivio per il soggetto.")));
    EXPECT_TRUE(subjectLines(read(panel.page())).isEmpty());

    panel.idsoggetto = -1;
    EXPECT_TRUE(panel.RiempiPannello());
}

// Numbers restart every year: each line names its registration's number with its year, by
// year and then number; a fraction dated in January keeps the year its number was drawn in.
TEST_F(Panels, SubjectsPanelNamesEachNumberWithItsYear)
{
    // Inserted out of order on purpose of sorting: row 83 is dated 2 January 2025 but has year
    // 2024, so it must read 000009/2024 and come before 000001/2025.
    CommonApplication::instance().databaseManager().mainConnection().Execute(QStringLiteral(
        "INSERT INTO regarchPrestazioni (idPrestazione, idProgressivo, AnnoProgressivo, Data, Descrizione, Divisa, idCliente, "
        "idSoggetto, idStato, Importo, Multipla, idRettificato) VALUES "
        "(80, '000002', 2025, '20250301', 'B', 'EUR', '12', '', 0, 1, 20, 0), "
        "(81, '000001', 2026, '20260301', 'C', 'EUR', '12', '', 0, 1, 21, 0), "
        "(82, '000001', 2025, '20250201', 'D', 'EUR', '12', '', 0, 1, 22, 0), "
        "(83, '000009', 2024, '20250102', 'E', 'EUR', '12', '', 0, 1, 23, 0), "
        "(84, '000001', 2024, '20240201', 'F', 'EUR', '12', '', 0, 1, 24, 0)"));
    PanelHost host;
    PannelloSoggetti panel;
    panel.setContainer(&host);
    panel.idsoggetto = 12;
    ASSERT_TRUE(panel.RiempiPannello());
    QStringList numbers;
    // Takes part 0, the number, and part 3, the description, so row 84 becomes "000001/2024 F".
    for (const QString &line : subjectLines(read(panel.page())))
        numbers << line.section(QLatin1Char('|'), 0, 0) + QLatin1Char(' ') + line.section(QLatin1Char('|'), 3, 3);
    EXPECT_EQ(numbers, (QStringList{"000001/2024 F", "000009/2024 E", "000001/2025 D", "000002/2025 B", "000001/2026 C"}));
}

TEST_F(Panels, FollowingALineOpensThePreviewAndItsReturnLinkTheList)
{
    PanelHost host;
    host.show();
    PannelloSoggetti panel;
    panel.setContainer(&host);
    // Row 59 is the only one naming code 8, so the list has one line and the first link on the
    // page is the right one.
    panel.idsoggetto = 8;
    ASSERT_TRUE(panel.RiempiPannello());
    const QString list = QUrl::fromLocalFile(panel.page()).toString();
    // The address alone is not enough: the test also waits until the browser can give a scroll
    // height before running script in the page.
    ASSERT_TRUE(waitFor([&] { return shownUrl(host) == list && host.browser->documentScrollHeight().has_value(); }));

    // The operator clicks the one line, row 59.
    host.browser->page()->runJavaScript(QStringLiteral("document.querySelector('a').click();"));
    // The preview panel does not exist until a line is followed, so a non-null pointer shows that
    // the click arrived.
    ASSERT_TRUE(waitFor([&] { return panel.prestazione() != nullptr; })) << qPrintable(shownUrl(host));
    EXPECT_TRUE(panel.prestazione()->DaPannelloSoggetti);
    const QString preview = panel.prestazione()->page();
    EXPECT_EQ(host.property("urlToNavigate").toString(), preview);
    EXPECT_EQ(header(read(preview), QStringLiteral("Numero")), QStringLiteral("A000001"));
    ASSERT_TRUE(waitFor([&] { return shownUrl(host) == QUrl::fromLocalFile(preview).toString()
                                      && host.browser->documentScrollHeight().has_value(); }));

    // The class picks out the return link written because DaPannelloSoggetti is set.
    host.browser->page()->runJavaScript(QStringLiteral("document.querySelector('a.link').click();"));
    // Waits for the panel to hand over the list's address first, and then for the browser to reach
    // it.
    ASSERT_TRUE(waitFor([&] { return host.property("urlToNavigate").toString() == panel.page(); }));
    EXPECT_TRUE(waitFor([&] { return shownUrl(host) == list; }));

    // A link whose id cannot be read is ignored.
    emit host.browser->NavigateComplete2(list + QStringLiteral("#Soggetto(abc)"));
    // The bad id must leave no trace, neither a recorded error nor a message to the operator.
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
    EXPECT_TRUE(interaction->shown().isEmpty());
}

} // namespace
