#include "main/reports/XBRLDefinitions.h"
#include "main/reports/XBRLDocument.h"
#include "platform/controls/ErrorListDialog.h"
#include "main/reports/sosVerifica_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/components/XmlDocument.h"
#include "tests/main/reports/SosFixture.h"

#include <QDir>
#include <QFile>
#include <algorithm>


namespace {

class Documento : public ReportFixture
{
protected:
    std::unique_ptr<XBRLDocument> loaded(qint64 id, const QString &templatesPath = templates())
    {
        auto document = std::make_unique<XBRLDocument>();
        document->TemplatesPath = templatesPath;
        EXPECT_TRUE(document->LoadFromDB(id)) << errors().join(QLatin1Char('\n')).toStdString();
        return document;
    }
};

TEST_F(Documento, TokensFollowRowOrderWithTheTemplatesKeys)
{
    const qint64 id = completeReport();
    subject(id, 9, 0, QStringLiteral("Bianchi"));
    row("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_PRIM, PROG_SOGG_SEC, TIPO_LEGAME_SOGG_SOGG"), id, QStringLiteral("1, 9, '02'"));
    auto document = loaded(id);
    ASSERT_EQ(document->Soggetti().Count(), 3);
    const QStringList expected = {"S1", "S2", "Bianchi"};
    for (int n = 1; n <= 3; ++n) {
        const XBRLEntityToken *token = document->Soggetti().Item(n);
        EXPECT_EQ(token->id(), QStringLiteral("CTX_F_SOS_SOGGETTO_%1").arg(n));
        EXPECT_EQ(token->RawProperties(QStringLiteral("PF_COGNOME_SOS_SOGGETTO")), expected.at(n - 1));
        EXPECT_EQ(token->RawProperties(QStringLiteral("PROG_SOGGETTO")), QString::number(n)) << "renumbered first";
    }
    EXPECT_EQ(document->Operazioni().Item(1)->RawProperties(QStringLiteral("IMPORTO_OPERAZ_SOS_OPERAZIONE")), "1234.5");
    EXPECT_EQ(document->Segnalazione().RawProperties(QStringLiteral("IDSOS_PROG")), "1");
    EXPECT_EQ(document->Segnalazione().id(), "CTX_F_SOS_SEGNALAZIONE");
    EXPECT_EQ(document->Periodo().id(), "CTX_F_SOS_PERIOD");
    EXPECT_EQ(document->Fenomeni().Count(), 0);
    EXPECT_EQ(document->Fenomeni().EntityType(), 4);
    EXPECT_EQ(XBRLDefinitions::GetBaseContextID(15), QString());

    // A template naming the amount only short, inside an attribute; then neither.
    TempFolder own;
    struct Case { const char *text; const char *key; };
    for (const Case &c : {Case{"<a b=\"x:IMPORTO_OPERAZ\"/>", "IMPORTO_OPERAZ"}, Case{"<a/>", nullptr}}) {
        QFile file(own.file(QStringLiteral("template_xbrl_elementi.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        auto custom = loaded(id, own.path());
        const XBRLEntityToken *operation = custom->Operazioni().Item(1);
        EXPECT_EQ(operation->keys(), c.key ? QStringList{QString::fromLatin1(c.key)} : QStringList());
        EXPECT_EQ(operation->RawProperties(QStringLiteral("IMPORTO_OPERAZ")), c.key ? "1234.5" : "");
    }
}

TEST_F(Documento, AnomaliesAskOnceAndAMissingTemplateIsNamed)
{
    const qint64 id = completeReport();
    run(QStringLiteral("DELETE FROM %1 WHERE ID_sosSegnalazione = %2").arg(t("sosNOTA")).arg(id));
    for (int reply : {2, 1}) {
        desk->answer(reply);
        XBRLDocument document;
        document.TemplatesPath = templates();
        EXPECT_EQ(document.LoadFromDB(id), reply == 1);
        EXPECT_EQ(document.Declined(), reply == 2);
        EXPECT_EQ(document.Soggetti().Count(), reply == 1 ? 2 : 0);
        const auto &question = desk->shown().last();
        ASSERT_EQ(question.kind, "errors");
        EXPECT_TRUE(question.text.startsWith(QStringLiteral("<font size=\"2\" face=\"Arial, Helvetica, sans-serif\">Sono state riscontrate le seguenti anomalie:<HTML>")));
        EXPECT_TRUE(question.text.contains(QStringLiteral("<li>La descrizione dei MOTIVI DEL SOSPETTO è obbligatoria!</li>")));
        EXPECT_TRUE(question.text.endsWith(QStringLiteral("</HTML>Si desidera continuare?")));
        // As the operator reads it: one question, in the program's own type size.
        ErrorEntry asked;
        asked.description = question.text;
        const QString shown = ErrorListDialog::toHtml({asked}, ErrorReporter::Presentation::AskContinue);
        EXPECT_EQ(shown.count(QStringLiteral("Si desidera continuare?")), 1) << qPrintable(shown);
        EXPECT_FALSE(shown.contains(QStringLiteral("size="), Qt::CaseInsensitive)) << qPrintable(shown);
    }
    EXPECT_EQ(errors(), QStringList());

    XBRLDocument missing;
    missing.TemplatesPath = QStringLiteral("/nessuna/cartella");
    desk->answer(1);
    EXPECT_FALSE(missing.LoadFromDB(id));
    EXPECT_FALSE(missing.Declined());
    EXPECT_TRUE(errors().contains(QStringLiteral("Impossibile trovare il file: /nessuna/cartella/template_xbrl_elementi.xml"))) << errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Documento, TheInstanceAndItsStylesheetHoldEveryPartAsWritten)
{
    stubPrinter();
    const qint64 id = completeReport(QStringLiteral("7"));
    subject(id, 3, 0, QStringLiteral("Rossi & Figli <s.n.c.> dell'Olmo"));
    row("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_PRIM, PROG_SOGG_SEC, TIPO_LEGAME_SOGG_SOGG"), id, QStringLiteral("1, 3, '02'"));
    row("sosOPERAZIONE", QStringLiteral("PROG_OPERAZIONE, IMPORTO_OPERAZ"), id, QStringLiteral("2, 99.25"));
    auto document = loaded(id);
    TempFolder target;
    desk->answer(target.path());
    document->Genera(7);
    ASSERT_EQ(shownErrors(), QStringList());
    const QString base = QStringLiteral("Kestrova_001_Segn_7");
    const QString out = target.file(base);
    QStringList files = QDir(out).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, QStringList({"ISTANZAXBRL.xbrl", base + ".htm", base + ".pdf", "fincatura.xsl"}));
    EXPECT_FALSE(QDir(document->TempFolder()).exists()) << "the work folder is gone";

    XmlDocument instance;
    instance.setProperty(QStringLiteral("SelectionNamespaces"), XBRLDefinitions::SelectionNamespacesIstanza());
    ASSERT_TRUE(instance.load(out + QStringLiteral("/ISTANZAXBRL.xbrl"))) << instance.parseError().toStdString();
    ASSERT_EQ(instance.childCount(), 3);
    EXPECT_EQ(instance.childNodes(1).nodeName(), "xml-stylesheet");
    const XmlNode root = instance.childNodes(2);
    QStringList order;
    for (int i = 0; i < root.childCount(); ++i) {
        const QString name = root.childNodes(i).nodeName();
        if (order.isEmpty() || order.last() != name.section(QLatin1Char(':'), 0, 0) + (name.startsWith("p-SOS") ? "" : name))
            order << name.section(QLatin1Char(':'), 0, 0) + (name.startsWith("p-SOS") ? "" : name);
    }
    EXPECT_EQ(order, QStringList({"linklink:schemaRef", "xbrlixbrli:context", "xbrlixbrli:unit", "p-commonp-common:TIMEPROD", "p-SOS"}));
    QSet<QString> contexts;
    for (const XmlNode &context : instance.selectNodes(QStringLiteral("//xbrli:context")))
        contexts.insert(context.getAttribute(QStringLiteral("id")));
    // report and period, three subjects, two operations, a relationship and its link, two subject links,
    // an operation link, two notes
    EXPECT_EQ(contexts.size(), 2 + 3 + 2 + 2 + 2 + 1 + 2);
    for (const XmlNode &fact : instance.selectNodes(QStringLiteral("//*[@contextRef]")))
        EXPECT_TRUE(contexts.contains(fact.getAttribute(QStringLiteral("contextRef")))) << fact.nodeName().toStdString();
    EXPECT_EQ(instance.selectSingleNode(QStringLiteral("//p-SOS:PF_COGNOME_SOS_SOGGETTO[@contextRef='CTX_F_SOS_SOGGETTO_3']")).text(),
              "Rossi & Figli <s.n.c.> dell'Olmo");
    EXPECT_EQ(instance.selectSingleNode(QStringLiteral("//p-SOS:IMPORTO_OPERAZ_SOS_OPERAZIONE[@contextRef='CTX_F_SOS_OPERAZIONE_2']")).text(), "99.25");
    EXPECT_EQ(instance.selectSingleNode(QStringLiteral("//xbrli:context[@id='CTX_F_SOS_SOGGETTO_3']//xbrldi:typedMember")).text(), "3");
    EXPECT_EQ(instance.selectSingleNode(QStringLiteral("//p-common:TIMEPROD")).text(),
              document->dataProduzione() + QLatin1Char('T') + document->oraProduzione());

    const QString page = rendered(out);
    for (const char *text : {"Segnalazione n. 7 del 2026", "S1", "S2", "Rossi &amp; Figli &lt;s.n.c.&gt; dell'Olmo", "1.234,50", "99,25",
                             "Rapporto n. 1", "01/01/2025", "Contanti frazionati", "Versamenti ripetuti", "Soggetto n. 3",
                             "Legame tra il soggetto 1 e il soggetto 3"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.left(400).toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("CTX_F_SOS_SOGGETTO'")));
}

// A value holding characters XML forbids stops the generation before the PDF, naming its field
// by the wizard's caption and the character as it is; the report's check (the wizard's last
// step) lists the same words, so that it never calls complete what the export refuses. Tabs and
// line breaks, which XML allows, leave a well-formed instance.
TEST_F(Documento, AnInstanceThatIsNotWellFormedStopsNamingTheField)
{
    stubPrinter();
    const struct
    {
        const char *table, *column, *section;
        QString value;
        QString message;
    } cases[] = {
        {"sosSOGGETTO", "PF_COGNOME", "SOGGETTI", QStringLiteral("Rossi\x01 Mario\x0b"),
         QStringLiteral("Il campo «Cognome» (SOGGETTO PF) contiene il carattere di controllo U+0001: la segnalazione non può contenerlo.")},
        {"sosNOTA", "TESTO_NOTA", "NOTE", QStringLiteral("Contanti\x07 frazionati"),
         QStringLiteral("Il campo «Testo Nota» (NOTE) contiene il carattere di controllo U+0007: la segnalazione non può contenerlo.")},
        {"sosNOTA", "TESTO_NOTA", "NOTE", QStringLiteral("Contanti ") + QChar(0xFFFE),
         QStringLiteral("Il campo «Testo Nota» (NOTE) contiene il codice U+FFFE, che non è un carattere: la segnalazione non può "
                        "contenerlo.")},
    };
    const qint64 id = completeReport(QStringLiteral("7"));
    subject(id, 3);
    row("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_PRIM, PROG_SOGG_SEC, TIPO_LEGAME_SOGG_SOGG"), id, QStringLiteral("1, 3, '02'"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ErrorReporter::instance().Clear();
        const QString where = QString::fromLatin1(c.table) == QLatin1String("sosNOTA") ? QStringLiteral("TIPO_NOTA = '01'")
                                                                                       : QStringLiteral("PROG_SOGGETTO = 3");
        BoundStatement::execute(db().regarchConnection(),
                                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(t(c.table), QString::fromLatin1(c.column), where),
                                {c.value});
        sosVerifica_C check;
        ASSERT_TRUE(check.VerificaSegnalazione(id));
        EXPECT_EQ(check.Anomalie(), QStringList{QString::fromLatin1(c.section) + QLatin1Char(';') + c.message});

        desk->answer(1);   // the operator goes on past the check's list: the export refuses all the same
        auto document = loaded(id);
        TempFolder target;
        desk->answer(target.path());
        document->Genera(7);
        const QStringList shown = shownErrors();
        EXPECT_TRUE(shown.contains(c.message + QStringLiteral(" Correggerlo e generare di nuovo la segnalazione.")))
            << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(shown.join(QLatin1Char('\n')).contains(QStringLiteral(".pdf")));
        EXPECT_EQ(QDir(target.file(QStringLiteral("Kestrova_001_Segn_7"))).entryList(QDir::Files), QStringList());
        BoundStatement::execute(db().regarchConnection(),
                                QStringLiteral("UPDATE %1 SET %2 = 'S3' WHERE %3").arg(t(c.table), QString::fromLatin1(c.column), where), {});
    }

    ErrorReporter::instance().Clear();
    run(QStringLiteral("UPDATE %1 SET PF_COGNOME = 'Rossi' || char(9) || 'Mario' || char(13, 10) || 'Secondo' WHERE PROG_SOGGETTO = 3")
            .arg(t("sosSOGGETTO")));
    auto again = loaded(id);
    TempFolder second;
    desk->answer(second.path());
    const auto errorLists = [this] {
        return std::count_if(desk->shown().begin(), desk->shown().end(), [](const auto &shown) { return shown.kind == QLatin1String("errors"); });
    };
    const auto before = errorLists();
    again->Genera(7);
    EXPECT_EQ(errorLists(), before) << shownErrors().join(QLatin1Char('\n')).toStdString();
    XmlDocument instance;
    EXPECT_TRUE(instance.load(second.file(QStringLiteral("Kestrova_001_Segn_7/ISTANZAXBRL.xbrl")))) << instance.parseError().toStdString();
}

} // namespace
