#include "main/reports/XBRLDocument.h"
#include "tests/main/reports/SosFixture.h"
#include "tests/support/OwnViewer.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QRegularExpression>

namespace {

class Genera : public ReportFixture
{
protected:
    std::unique_ptr<XBRLDocument> loaded(qint64 id)
    {
        auto document = std::make_unique<XBRLDocument>();
        document->TemplatesPath = templates();
        document->UBMatrixFolder = QStringLiteral(KV_BIN_DIR "/UBMatrix/lib");
        document->UBMatrixBatchPath = QStringLiteral(KV_BIN_DIR "/UBMatrix/lib/InvokeXbrlProcessor.bat");
        EXPECT_TRUE(document->LoadFromDB(id));
        return document;
    }
    static void write(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void SetUp() override
    {
        ReportFixture::SetUp();
        openWithViewer(desktop);
    }
    TestDesktop desktop;
};

TEST_F(Genera, ThePrintRunOpensThePdfShowingTheReport)
{
    const qint64 id = completeReport(QStringLiteral("12"));
    auto document = loaded(id);
    document->Genera(0x17);
    ASSERT_EQ(shownErrors(), QStringList());
    const QString pdf = document->TempFolder() + QStringLiteral("/Kestrova_001_Segn_12.pdf");
    EXPECT_EQ(QString::fromUtf8(desktop.calls()).section(QLatin1Char('|'), 0, 0), pdf);
    const QString text = PdfText::pages(pdf).join(QLatin1Char('\n'));
    for (const char *expected : {"Segnalazione n. 12 del 2026", "S1", "S2", "Contanti frazionati", "Rapporto n. 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(desk->mousePointer(), 0);
}

// A desktop without a PDF viewer or a file manager: the printed report shows in the
// program's own window, and an export says where its files went; nothing is an error.
TEST_F(Genera, WithoutViewerThePdfShowsInTheOwnWindowAndAnExportNamesItsFiles)
{
    QFile::remove(desktop.path() + QStringLiteral("/config/mimeapps.list"));
    const qint64 id = completeReport(QStringLiteral("12"));
    auto document = loaded(id);
    document->Genera(0x17);
    ASSERT_EQ(shownErrors(), QStringList());
    const QString base = QStringLiteral("Kestrova_001_Segn_12");
    EXPECT_EQ(OwnViewer::take(), QStringList{document->TempFolder() + QLatin1Char('/') + base + QStringLiteral(".pdf")});
    EXPECT_EQ(desk->messages(), QStringList());

    stubPrinter();
    TempFolder target;
    desk->answer(target.path());
    document->Genera(7);
    ASSERT_EQ(shownErrors(), QStringList());
    QList<ScriptedInteraction::Shown> boxes;
    for (const auto &shown : desk->shown())
        if (shown.kind == QLatin1String("msgbox"))
            boxes << shown;
    ASSERT_EQ(boxes.size(), 1) << qPrintable(desk->messages().join(QLatin1Char('\n')));
    EXPECT_EQ(boxes.first().text, QStringLiteral("File scritti nella cartella %1:\n%2.pdf\nISTANZAXBRL.xbrl\nfincatura.xsl\n%2.htm")
                                      .arg(target.file(base), base));
    EXPECT_EQ(boxes.first().flags, Interaction::Information);
    EXPECT_EQ(boxes.first().title, QString()) << "the program's own title";
    EXPECT_TRUE(OwnViewer::take().isEmpty());
}

// The templates with the stylesheet that selected each fact from the whole instance.
TEST_F(Genera, TheFormPrintsAsWhenEachFactWasSelectedFromTheWholeInstance)
{
    TempFolder before;
    for (const char *name : {"template_xbrl_intestazioni.xml", "template_xbrl_elementi.xml"})
        ASSERT_TRUE(QFile::copy(templates() + QLatin1Char('/') + QLatin1String(name), before.file(QString::fromLatin1(name))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_REPORTS_DATA "/template_xsl_per_fatto.xslt"), before.file(QStringLiteral("template_xsl.xslt"))));

    const qint64 id = reportWithOperations(20, QStringLiteral("12"));
    const QString base = QStringLiteral("Kestrova_001_Segn_12");
    TempFolder now, then;
    QList<QStringList> printed;
    for (const auto &[templatesPath, target] : {std::pair{templates(), now.path()}, std::pair{before.path(), then.path()}}) {
        auto document = loaded(id);
        document->TemplatesPath = templatesPath;
        desk->answer(target);
        document->Genera(7);
        ASSERT_EQ(shownErrors(), QStringList());
        // The production time is the run's own.
        QStringList pages = PdfText::pages(target + QLatin1Char('/') + base + QLatin1Char('/') + base + QStringLiteral(".pdf"));
        pages.replaceInStrings(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")), QStringLiteral("(ora)"));
        printed << pages;
    }
    ASSERT_GT(printed.first().size(), 1);
    EXPECT_EQ(printed.first(), printed.last());
    const QString text = printed.first().join(QLatin1Char(' '));
    for (const char *expected : {"Operazione n. 20", "N0020", "2005", "Causale 17", "Operazione 20 - soggetto 1", "Legame 19"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    // Both stylesheets over the same instance give the same page.
    const QString folder = now.file(base);
    ASSERT_TRUE(QFile::copy(then.file(base + QStringLiteral("/fincatura.xsl")), folder + QStringLiteral("/per_fatto.xsl")));
    const QString page = rendered(folder);
    EXPECT_TRUE(page.contains(QStringLiteral("Causale 17")));
    EXPECT_EQ(page, rendered(folder, QStringLiteral("per_fatto.xsl")));
}

// Each block reads its facts through the key: a large report's stylesheet is applied in
// time. (The whole run with the real converter is timed by the benchmark.)
TEST_F(Genera, TheStylesheetOfTwoThousandOperationsIsAppliedInTime)
{
    stubPrinter();
    const qint64 id = reportWithOperations(2000, QStringLiteral("13"));
    auto document = loaded(id);
    document->Genera(0x17);
    ASSERT_EQ(shownErrors(), QStringList());
    QElapsedTimer watch;
    watch.start();
    const QString page = rendered(document->TempFolder());
    EXPECT_LT(watch.elapsed(), 20000);
    for (const char *expected : {"Operazione n. 2000", "200500", "Operazione 2000 - soggetto 1", "Versamenti ripetuti"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
}

// The whole generation of a report of 2,000 operations, with the real converter, ends
// with its printed form (the old stylesheet never finished it).
TEST_F(Genera, AReportOfTwoThousandOperationsIsPrintedWhole)
{
    const qint64 id = reportWithOperations(2000, QStringLiteral("14"));
    auto document = loaded(id);
    QElapsedTimer watch;
    watch.start();
    document->Genera(0x17);
    ASSERT_EQ(shownErrors(), QStringList());
    EXPECT_LT(watch.elapsed(), 400000);
    const QStringList pages = PdfText::pages(document->TempFolder() + QStringLiteral("/Kestrova_001_Segn_14.pdf"));
    ASSERT_GT(pages.size(), 100);
    const QString last = pages.mid(pages.size() - 5).join(QLatin1Char(' '));
    EXPECT_TRUE(last.contains(QStringLiteral("Operazione 2000 - soggetto 1"))) << last.right(2000).toStdString();
}

// A page of more than 2 MB, most of it hidden: printed on one page.
TEST_F(Genera, TheConverterPrintsAPageOfMoreThanTwoMegabytes)
{
    TempFolder work;
    write(work.file(QStringLiteral("grande.xml")), "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"fincatura.xsl\"?><r><x>"
                                                       + QByteArray(3 << 20, 'a') + "</x></r>");
    write(work.file(QStringLiteral("fincatura.xsl")),
          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\"/>"
          "<xsl:template match=\"/\"><html><body><div style=\"display:none\"><xsl:value-of select=\"r/x\"/></div>"
          "<p>Pagina grande</p></body></html></xsl:template></xsl:stylesheet>");
    const QString pdf = work.file(QStringLiteral("grande.pdf"));
    EXPECT_EQ(QProcess::execute(QStringLiteral(KV_BIN_DIR "/qxprintertopdf"),
                                {QStringLiteral("/type:web"), QStringLiteral("/file:") + work.file(QStringLiteral("grande.xml")),
                                 QStringLiteral("/output:") + pdf}),
              0);
    EXPECT_EQ(PdfText::pages(pdf), QStringList{QStringLiteral("Pagina grande")});
}

TEST_F(Genera, FailuresStopWithTheirMessageAndLeaveOtherFilesAlone)
{
    struct Case
    {
        const char *name;
        std::function<void(XBRLDocument &, const QString &target)> prepare;
        QString shown;
    };
    const QList<Case> cases = {
        {"folder cancelled", [this](XBRLDocument &, const QString &) { desk->answer(QString()); },
         QStringLiteral("Non è stata selezionata alcuna cartella!")},
        {"no PDF program",
         [this](XBRLDocument &, const QString &target) {
             folder.set(QStringLiteral("PathOrvaldaCommon"), QStringLiteral("/nessuna/cartella/"));
             desk->answer(target);
         },
         QStringLiteral("Impossibile trovare il file: ")},
        {"odd progressive",
         [](XBRLDocument &d, const QString &) {
             d.Segnalazione().setRawProperties(QStringLiteral("IDSOS_PROG"), QStringLiteral("../1"));
         },
         QStringLiteral("Numero di segnalazione non valido: \"../1\"")},
        {"failed writing step",
         [this](XBRLDocument &d, const QString &target) {
             d.TemplatesPath = QStringLiteral("/nessuna/cartella");
             desk->answer(target);
         },
         QStringLiteral("Impossibile generare i file della segnalazione.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        desk = ScriptedInteraction::install();
        desktop.clearCalls();
        ErrorReporter::instance().Clear();
        folder.set(QStringLiteral("PathOrvaldaCommon"), QStringLiteral(KV_BIN_DIR "/"));
        TempFolder target;
        write(target.file(QStringLiteral("Kestrova_001_Segn_1/mia nota.txt")), "resta");
        auto document = loaded(completeReport());
        c.prepare(*document, target.path());
        document->Genera(7);
        ASSERT_FALSE(shownErrors().isEmpty());
        EXPECT_TRUE(shownErrors().last().startsWith(c.shown)) << shownErrors().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QFile::exists(target.file(QStringLiteral("Kestrova_001_Segn_1/mia nota.txt"))));
        EXPECT_FALSE(QFile::exists(target.file(QStringLiteral("Kestrova_001_Segn_1/ISTANZAXBRL.xbrl"))));
        EXPECT_EQ(desk->mousePointer(), 0);
    }

    // The picked folder keeps what is not a generation's own.
    TempFolder target;
    write(target.file(QStringLiteral("Kestrova_001_Segn_1/mia nota.txt")), "resta");
    write(target.file(QStringLiteral("Kestrova_001_Segn_1/fincatura.xsl")), "vecchio");
    desk = ScriptedInteraction::install();
    ErrorReporter::instance().Clear();
    auto document = loaded(completeReport());
    desk->answer(target.path());
    document->Genera(7);
    EXPECT_EQ(shownErrors(), QStringList());
    EXPECT_TRUE(QFile::exists(target.file(QStringLiteral("Kestrova_001_Segn_1/mia nota.txt"))));
    QFile sheet(target.file(QStringLiteral("Kestrova_001_Segn_1/fincatura.xsl")));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_NE(sheet.readAll(), QByteArray("vecchio"));
    EXPECT_EQ(QString::fromUtf8(desktop.calls()).section(QLatin1Char('|'), 0, 0), target.file(QStringLiteral("Kestrova_001_Segn_1")));
}

TEST_F(Genera, TheShippedProcessorValidatesTheInstance)
{
    auto document = loaded(completeReport());
    document->Genera(0x17 | 8);
    ASSERT_EQ(shownErrors(), QStringList());
    ASSERT_FALSE(desk->messages().isEmpty());
    EXPECT_TRUE(desk->messages().first().startsWith(QStringLiteral("VALIDAZIONE XBRL AVVENUTA CON SUCCESSO.")))
        << desk->messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Genera, ValidationAnswersFromTheProcessorsFiles)
{
    auto document = loaded(completeReport());
    QString message;
    EXPECT_FALSE(document->Validate(QStringLiteral("/nessun/file.xbrl"), message));
    EXPECT_EQ(message, QString());
    EXPECT_EQ(errors().last(), "Impossibile trovare il file: /nessun/file.xbrl");

    // A processor of the test's own, under a program folder of the test's own.
    TempFolder program;
    CommonApplication::instance().environment().setProgramFolder(program.path());
    const QString lib = program.path() + QStringLiteral("/UBMatrix/lib/");
    document->UBMatrixFolder = lib;
    document->UBMatrixBatchPath = lib + QStringLiteral("InvokeXbrlProcessor.bat");
    write(lib + QStringLiteral("InvokeXbrlProcessor.sh"),
          "#!/bin/sh\nprintf '<r><message type=\"info\">%s</message></r>' \"$ESITO\" > \"$3\"\n");
    QFile::setPermissions(lib + QStringLiteral("InvokeXbrlProcessor.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    desk->answer(QString());
    document->Genera(7);   // cancelled: the work folder stays, empty
    const QString instance = document->TempFolder() + QStringLiteral("/ISTANZAXBRL.xbrl");
    write(instance, "<x/>");

    EXPECT_FALSE(document->Validate(instance, message));
    EXPECT_EQ(message, "UBMatrix non è installato, il file XBRL non è stato validato.\r\n");
    write(lib + QStringLiteral("XbrlProcessor.sh"), "");
    EXPECT_FALSE(document->Validate(instance, message));
    EXPECT_EQ(message, QString());
    EXPECT_TRUE(errors().last().startsWith(QStringLiteral("Impossibile eseguire la validazione.\r\nControllare che jre")));
    write(program.path() + QStringLiteral("/UBMatrix/jre/bin/java"), "");
    for (const auto &[esito, valid] : {std::pair{"Successfully VALIDATED", true}, std::pair{"3 errori", false}}) {
        qputenv("ESITO", esito);
        EXPECT_EQ(document->Validate(instance, message), valid) << esito;
        EXPECT_EQ(message, QString());
    }
    qunsetenv("ESITO");
    CommonApplication::instance().environment().setProgramFolder(QStringLiteral(KV_BIN_DIR));
}

} // namespace
