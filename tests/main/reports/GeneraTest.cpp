#include "main/reports/XBRLDocument.h"
#include "tests/main/reports/SosFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDesktop.h"

#include <QDir>
#include <QFile>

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
