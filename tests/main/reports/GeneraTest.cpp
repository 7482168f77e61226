/*
 * Runs XBRLDocument::Genera on reports stored in a test database and checks what a user would get:
 * the text of the PDF, the files in the work folder or the picked one, the messages shown and what
 * the desktop was asked to open. A test creates or alters the report's rows first, then loads a
 * document from them, queues the answers to coming questions on desk, calls Genera and reads the
 * results under TempFolder(), whose path is asked for after the run. Two tests leave the document
 * out and start the converter program directly on small XML files and stylesheets. The desk, the
 * recorded desktop calls, the settings and the error reporter are shared within a test, so tests
 * with several runs reset them or count from a noted position.
 */
#include "main/reports/XBRLDefinitions.h"
#include "main/reports/XBRLDocument.h"
#include "platform/components/XmlDocument.h"
#include "platform/data/Field.h"
#include "shared/system/INIWrapper.h"
#include "tests/main/reports/SosFixture.h"
#include "tests/support/OwnViewer.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

namespace {

class Genera : public ReportFixture
{
protected:
    // The paths are set on the fresh document before the rows are read. A failed load is an
    // EXPECT, not an ASSERT, because an ASSERT can only return from a void function; the caller
    // still receives the document, and the test is marked as failed.
    std::unique_ptr<XBRLDocument> loaded(qint64 id)
    {
        auto document = std::make_unique<XBRLDocument>();
        document->TemplatesPath = templates();
        document->UBMatrixFolder = QStringLiteral(KV_BIN_DIR "/UBMatrix/lib");
        document->UBMatrixBatchPath = QStringLiteral(KV_BIN_DIR "/UBMatrix/lib/InvokeXbrlProcessor.bat");
        EXPECT_TRUE(document->LoadFromDB(id));
        return document;
    }
    // Creates the missing parent folders and replaces a file that is already there. The file is
    // closed when the function ends, so a program started next finds all the bytes. A failed
    // ASSERT here leaves only this function: the calling test goes on, marked as failed.
    static void write(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void SetUp() override
    {
        // This override replaces the fixture's own SetUp, so the base has to be called, and called
        // first, before the desktop is given its viewer.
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
    // The name ends with the progressive that completeReport was given: "12" leads to
    // Kestrova_001_Segn_12.pdf.
    const QString pdf = document->TempFolder() + QStringLiteral("/Kestrova_001_Segn_12.pdf");
    // A recorded call is split at '|' and only its first field, the path that was opened, is
    // compared.
    EXPECT_EQ(QString::fromUtf8(desktop.calls()).section(QLatin1Char('|'), 0, 0), pdf);
    const QString text = PdfText::pages(pdf).join(QLatin1Char('\n'));
    for (const char *expected : {"Segnalazione n. 12 del 2026", "S1", "S2", "Contanti frazionati", "Rapporto n. 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The run must leave the pointer at its default shape, 0, whatever it set while working.
    EXPECT_EQ(desk->mousePointer(), 0);
}

// A desktop without a PDF viewer or a file manager: the printed report shows in the
// program's own window, and an export says where its files went; nothing is an error.
TEST_F(Genera, WithoutViewerThePdfShowsInTheOwnWindowAndAnExportNamesItsFiles)
{
    // Takes back what SetUp arranged: without this list of file associations the desktop has no
    // program for a PDF, and Genera has to fall back on its own window.
    QFile::remove(desktop.path() + QStringLiteral("/config/mimeapps.list"));
    const qint64 id = completeReport(QStringLiteral("12"));
    auto document = loaded(id);
    document->Genera(0x17);
    ASSERT_EQ(shownErrors(), QStringList());
    const QString base = QStringLiteral("Kestrova_001_Segn_12");
    // Taking the list also has to empty it, since the last check of this test expects that the
    // export added nothing to it.
    EXPECT_EQ(OwnViewer::take(), QStringList{document->TempFolder() + QLatin1Char('/') + base + QStringLiteral(".pdf")});
    EXPECT_EQ(desk->messages(), QStringList());

    stubPrinter();
    TempFolder target;
    // The answer is queued before Genera asks for the folder; the export then writes into a
    // subfolder of it named after the report.
    desk->answer(target.path());
    document->Genera(7);
    ASSERT_EQ(shownErrors(), QStringList());
    // Keeps the message boxes apart from other kinds of interaction, so that exactly one box can
    // be demanded.
    QList<ScriptedInteraction::Shown> boxes;
    for (const auto &shown : desk->shown())
        if (shown.kind == QLatin1String("msgbox"))
            boxes << shown;
    ASSERT_EQ(boxes.size(), 1) << qPrintable(desk->messages().join(QLatin1Char('\n')));
    // Both values go into one arg() call, so a "%2" that happened to be in the path would not be
    // replaced. %1 is the folder ending in Kestrova_001_Segn_12, and %2 gives the names
    // Kestrova_001_Segn_12.pdf and Kestrova_001_Segn_12.htm.
    EXPECT_EQ(boxes.first().text, QStringLiteral("File scritti nella cartella %1:\n%2.pdf\nISTANZAXBRL.xbrl\nfincatura.xsl\n%2.htm")
                                      .arg(target.file(base), base));
    EXPECT_EQ(boxes.first().flags, Interaction::Information);
    EXPECT_EQ(boxes.first().title, QString()) << "the program's own title";
    EXPECT_TRUE(OwnViewer::take().isEmpty());
}

// The printed form speaks the operator's language: Italian headings and labels, dates and
// amounts written the Italian way, codes with their meaning, and of a subject only the
// fields of its own kind, even when the other kind's were left filled.
TEST_F(Genera, ThePrintedFormIsAReadableItalianForm)
{
    const qint64 id = completeReport(QStringLiteral("12"));
    run(QStringLiteral("UPDATE %1 SET TIPO_SOS = 'O', RICHIESTA_SOSP = 'NO', IMPORTO_TOT_OP_SOSP = 1234.56 WHERE ID = %2")
            .arg(t("sosSEGNALAZIONE")).arg(id));
    // Subject 1 becomes an NPF but keeps a surname and a birth date, so the form has to choose by
    // NATURA_GIURIDICA and not by which fields are filled. The birth date 19700101 would print as
    // 01/01/1970, the text looked for among the absent ones below.
    run(QStringLiteral("UPDATE %1 SET NATURA_GIURIDICA = 'NPF', NPF_DENOMINAZIONE = 'Alfa Servizi', NPF_DATACOSTIT = '20100615', "
                       "NPF_SEDELEG_IND_DEN = 'Via Roma', PF_COGNOME = 'Vecchio', PF_DATANASCITA = '19700101' "
                       "WHERE id_sosSegnalazione = %2 AND PROG_SOGGETTO = 1")
            .arg(t("sosSOGGETTO")).arg(id));
    // The opposite case: subject 2 stays a natural person with a leftover NPF_DENOMINAZIONE. Its
    // birth date is a leap day, so a date conversion that mishandles 29 February shows up here.
    run(QStringLiteral("UPDATE %1 SET PF_DATANASCITA = '19800229', PF_POLITIC_ESPOSTA = 'SI', NPF_DENOMINAZIONE = 'Beta Vecchia' "
                       "WHERE id_sosSegnalazione = %2 AND PROG_SOGGETTO = 2")
            .arg(t("sosSOGGETTO")).arg(id));
    run(QStringLiteral("UPDATE %1 SET DATA_CONT_OPERAZ = '20250131', IMPORTO_OPERAZ = 1234567.5, STATO_OPERAZ = 'SI' WHERE id_sosSegnalazione = %2")
            .arg(t("sosOPERAZIONE")).arg(id));
    // A note whose text is a single blank has to count as a note without text; the check for "Nota
    // n." below relies on it.
    row("sosNOTA", QStringLiteral("TIPO_NOTA, TESTO_NOTA"), id, QStringLiteral("'03', ' '"));
    // Loads a new document at each call, so the second use, after rows have been deleted, prints
    // the database as it is then.
    const auto printed = [this, id] {
        auto document = loaded(id);
        document->Genera(0x17);
        EXPECT_EQ(shownErrors(), QStringList());
        return PdfText::pages(document->TempFolder() + QStringLiteral("/Kestrova_001_Segn_12.pdf")).join(QLatin1Char(' '));
    };
    const QString text = printed();
    // Cuts out the text from the first heading up to the next one after it. If the first heading
    // is missing the result is empty: the checks for absent words would then pass, but those for
    // expected words on the same section fail, so the loss is noticed.
    const auto between = [&text](const QString &from, const QString &to) {
        const qsizetype at = text.indexOf(from);
        return at < 0 ? QString() : text.mid(at, text.indexOf(to, at) - at);
    };
    // The cuts depend on the order of the printed sections: each ends at the heading that follows
    // it on the form. A new section put between two of these would fall into the one before it.
    const QString header = between(QStringLiteral("Dati della segnalazione"), QStringLiteral("Soggetto n. 1"));
    const QString legal = between(QStringLiteral("Soggetto n. 1"), QStringLiteral("Soggetto n. 2"));
    const QString natural = between(QStringLiteral("Soggetto n. 2"), QStringLiteral("Legami tra soggetti"));
    const QString operation = between(QStringLiteral("Operazione n. 1"), QStringLiteral("Legami tra operazioni"));
    const QString relationship = between(QStringLiteral("Rapporto n. 1"), QStringLiteral("Legami tra rapporti"));
    // The section is held by reference; the strings it refers to are locals of the test and
    // outlive the loop.
    struct Seen
    {
        const QString &where;
        const char *what;
    };
    // The list type is spelled out because a range-for cannot deduce it from nested braces. Each
    // pair ties a label and its value to one section, so the right text under the wrong subject
    // fails.
    for (const Seen &seen : std::initializer_list<Seen>{
             {header, "Tipo segnalazione Originaria"},
             {header, "Richiesta di sospensione No"},
             {header, "Importo operazioni sospette 1.234,56"},
             {header, "Codice segnalante SEGN01"},
             {legal, "(soggetto principale)"},
             {legal, "Natura giuridica Persona non fisica"},
             {legal, "Denominazione Alfa Servizi"},
             {legal, "Data costituzione 15/06/2010"},
             {legal, "Indirizzo sede legale Via Roma"},
             {natural, "Natura giuridica Persona fisica"},
             {natural, "Cognome S2"},
             {natural, "Data di nascita 29/02/1980"},
             {natural, "Persona politicamente esposta Sì"},
             {operation, "Data contabile 31/01/2025"},
             {operation, "Importo 1.234.567,50"},
             {operation, "Operazione eseguita Sì"},
             {relationship, "Rapporto presso il segnalante Sì"},
             {relationship, "Data accensione 01/01/2025"},
             {text, "Legame tra il soggetto 1 e il soggetto 2"},
             {text, "Operazione 1 - soggetto 1"},
             {text, "Rapporto 1 - soggetto 1"},
             {text, "Note Motivi del sospetto Contanti frazionati"},
             {text, "Descrizione dell'operatività sospetta Versamenti ripetuti"},
         })
        EXPECT_TRUE(seen.where.contains(QString::fromUtf8(seen.what))) << seen.what << "\n" << text.toStdString();
    // The production time differs at each run, so only its shape is checked: day, month, a year
    // beginning with 20, hours and minutes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Data di produzione \\d\\d/\\d\\d/20\\d\\d \\d\\d:\\d\\d")).match(header).hasMatch())
        << header.toStdString();
    // The other kind's fields, though filled, and the empty ones (0 where that is the blank) are left out.
    for (const char *absent : {"Cognome", "Vecchio", "Data di nascita", "01/01/1970", "Sigla", "Partita IVA", "Codice censito"})
        EXPECT_FALSE(legal.contains(QString::fromUtf8(absent))) << absent << "\n" << legal.toStdString();
    // "Denominazione" and "Sede" are labels of the other kind; "Sesso" and "Numero civico" stand
    // for fields that this subject has left empty.
    for (const char *absent : {"Denominazione", "Beta Vecchia", "Sede", "Sesso", "Numero civico"})
        EXPECT_FALSE(natural.contains(QString::fromUtf8(absent))) << absent << "\n" << natural.toStdString();
    // No technical name of a field and no raw value.
    for (const char *raw : {"_SOS_", "IDSOS", "Idsos", "Pf ", "Npf ", "Prog ", "NPF", "20100615", "20250131", "1234567.5", "%"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(raw))) << raw << "\n" << text.toStdString();
    // Catches a date printed as the instance writes it, such as 2025-01-31, anywhere on the form.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d")).match(text).hasMatch()) << text.toStdString();
    // A note without text has no block, a part the report lacks no heading.
    EXPECT_FALSE(text.contains(QStringLiteral("Nota n."))) << text.toStdString();
    // With the relationships and their links to subjects deleted, both headings must go while the
    // other links keep theirs. The search is case-sensitive, so "Rapporti" does not cover "Legami
    // tra rapporti e soggetti", which is looked for separately.
    for (const char *table : {"sosRAPPORTO", "sosRAPPORTO_SOGGETTO"})
        run(QStringLiteral("DELETE FROM %1 WHERE id_sosSegnalazione = %2").arg(t(table)).arg(id));
    const QString without = printed();
    EXPECT_TRUE(without.contains(QStringLiteral("Legami tra operazioni e soggetti"))) << without.toStdString();
    for (const char *absent : {"Rapporti", "Legami tra rapporti e soggetti"})
        EXPECT_FALSE(without.contains(QString::fromUtf8(absent))) << absent << "\n" << without.toStdString();
}

// Every fact of the instance has its line on the form: each column of each table is given a
// value of its own, and each non-empty fact's value is found on the page (an amount the
// Italian way), but for the other kind's fields of a subject and for the numbers that the
// headings carry.
TEST_F(Genera, ThePrintedFormShowsEveryFactOfTheInstance)
{
    stubPrinter();
    const qint64 id = reportWithOperations(3, QStringLiteral("12"));
    // Makes one subject an NPF, so that the facts beginning with NPF_ are looked for on the page
    // too and not skipped for every subject.
    run(QStringLiteral("UPDATE %1 SET NATURA_GIURIDICA = 'NPF' WHERE id_sosSegnalazione = %2 AND PROG_SOGGETTO = 2").arg(t("sosSOGGETTO")).arg(id));
    // Columns left as they are: keys, links between rows, the numbers that the headings print and
    // the kind of a subject. Overwriting them would detach the rows from the report or change
    // which fields are shown. The same list later tells which facts to skip.
    const QStringList kept = {"ID", "id_sosSegnalazione", "IDSOS_PROG", "IDSOS_ANNO", "NATURA_GIURIDICA", "soggettoprimario",
                              "PROG_SOGGETTO", "PROG_SOGG_PRIM", "PROG_SOGG_SEC", "PROG_OPERAZIONE", "PROG_RAPPORTO", "PROG_NOTA"};
    // Grows by 1000 for each column over all the tables, and the row's ID is added in SQL. The
    // first column gives 7001000 + ID and the next 7002000 + ID, so the values of two columns
    // differ as long as the IDs stay below 1000.
    int number = 7000000;
    for (const char *table : {"sosSEGNALAZIONE", "sosSOGGETTO", "sosSOGGETTI_SOGGETTI", "sosOPERAZIONE", "sosOPERAZIONE_SOGGETTO",
                              "sosRAPPORTO", "sosRAPPORTO_SOGGETTO", "sosNOTA"}) {
        // The report's own row is found by its ID, the rows of the other tables by their reference
        // to it.
        const QString where = QLatin1String(table) == QLatin1String("sosSEGNALAZIONE") ? QStringLiteral("ID = %1").arg(id)
                                                                                         : QStringLiteral("id_sosSegnalazione = %1").arg(id);
        // Opened for the names and types of the columns, and closed before the same table is
        // updated.
        auto rs = db().regarchConnection().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(t(table), where));
        QStringList sets;
        for (int i = 0; i < rs->fields().count(); ++i) {
            Field &field = rs->fields().item(i);
            if (kept.contains(field.name(), Qt::CaseInsensitive))
                continue;
            number += 1000;
            // A text names its table, column and row: TESTO_NOTA in row 5 becomes
            // "sosNOTA.TESTO_NOTA-5.". The closing full stop keeps row 1 from being found inside
            // row 12. An amount gets .25, which a double holds exactly: 7001000.25 in row 5 is
            // 7001005.25.
            if (field.type() == Field::VarChar || field.type() == Field::LongVarChar)
                sets << QStringLiteral("%1 = '%2.%1-' || ID || '.'").arg(field.name(), QLatin1String(table));
            else if (field.type() == Field::Double)
                sets << QStringLiteral("%1 = %2.25 + ID").arg(field.name()).arg(number);
            else
                sets << QStringLiteral("%1 = %2 + ID").arg(field.name()).arg(number);
        }
        rs->Close();
        run(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t(table), sets.join(QStringLiteral(", ")), where));
    }
    desk->answer(1);   // such values are anomalies to the check: go on
    auto document = loaded(id);
    // A new desk after loading, so that the question answered there is not counted with what
    // Genera shows.
    desk = ScriptedInteraction::install();
    document->Genera(0x17);
    ASSERT_EQ(shownErrors(), QStringList());
    const QString page = rendered(document->TempFolder());

    XmlDocument instance;
    // The prefixes p-SOS and xbrli in the queries below are resolved through this property, so it
    // is set before any node is selected.
    instance.setProperty(QStringLiteral("SelectionNamespaces"), XBRLDefinitions::SelectionNamespacesIstanza());
    ASSERT_TRUE(instance.load(document->TempFolder() + QStringLiteral("/ISTANZAXBRL.xbrl")));
    // Maps a context to the kind of its subject, PF or NPF. The facts of one subject share a
    // contextRef; a fact in a context without a kind finds an empty string here and is not
    // filtered by kind.
    QMap<QString, QString> kinds;
    for (const XmlNode &fact : instance.selectNodes(QStringLiteral("//p-SOS:NATURA_GIURIDICA_SOS_SOGGETTO")))
        kinds.insert(fact.getAttribute(QStringLiteral("contextRef")), fact.text());
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    int checked = 0;
    for (const XmlNode &fact : instance.selectNodes(QStringLiteral("/xbrli:xbrl/p-SOS:*"))) {
        // Drops the prefix: p-SOS:NATURA_GIURIDICA_SOS_SOGGETTO becomes
        // NATURA_GIURIDICA_SOS_SOGGETTO. The part before "_SOS_", here NATURA_GIURIDICA, is the
        // column name to compare with the list above.
        const QString name = fact.nodeName().section(QLatin1Char(':'), 1);
        const QString kind = kinds.value(fact.getAttribute(QStringLiteral("contextRef")));
        // Skips empty facts, the columns left untouched and the fields of the other kind. A name
        // beginning with NPF_ does not begin with PF_, so the two prefixes cannot be confused.
        if (fact.text().trimmed().isEmpty() || kept.contains(name.section(QStringLiteral("_SOS_"), 0, 0), Qt::CaseInsensitive)
            || (kind == QLatin1String("PF") && name.startsWith(QLatin1String("NPF_"))) || (kind == QLatin1String("NPF") && name.startsWith(QLatin1String("PF_"))))
            continue;
        // An amount in euro is expected with Italian separators, 7001005.25 as 7.001.005,25. Other
        // values are escaped first because the page is searched as markup, where an ampersand
        // reads &amp;.
        const QString shown = fact.getAttribute(QStringLiteral("unitRef")) == QLatin1String("EUR")
                                  ? italian.toString(fact.text().toDouble(), 'f', 2) : fact.text().toHtmlEscaped();
        EXPECT_TRUE(page.contains(shown)) << name.toStdString() << " " << shown.toStdString();
        ++checked;
    }
    // Guards the loop itself: if the query selected nothing, or the filter dropped too much, no
    // expectation would fail.
    EXPECT_GT(checked, 150);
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
    // Started after Genera has ended, so only the application of the stylesheet is measured,
    // against a limit of 20 seconds.
    QElapsedTimer watch;
    watch.start();
    const QString page = rendered(document->TempFolder());
    EXPECT_LT(watch.elapsed(), 20000);
    // Looks for the last operation and the last link as well as a note, so a page that was cut
    // short does not pass for a fast one.
    for (const char *expected : {"Operazione n. 2000", "200.500,00", "Operazione 2000 - soggetto 1", "Versamenti ripetuti"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
}

// The whole generation of a report of 2,000 operations, with the real converter, ends
// with its printed form (the old stylesheet never finished it), printed in parts.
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
    // Besides showing that the report is long, this makes sure there are five last pages to take
    // below.
    ASSERT_GT(pages.size(), 100);
    const QString last = pages.mid(pages.size() - 5).join(QLatin1Char(' '));
    EXPECT_TRUE(last.contains(QStringLiteral("Operazione 2000 - soggetto 1"))) << last.right(2000).toStdString();
    // Printed in parts, it holds every operation once, in order, and the report's data once.
    const QString all = pages.join(QLatin1Char(' ')) + QLatin1Char(' ');
    // Starts at -1, so a heading at position 0 is accepted while a missing first one, also -1, is
    // not.
    qsizetype previous = -1;
    for (int operation = 1; operation <= 2000; ++operation) {
        // The blank after the number keeps "Operazione n. 1 " from being found in "Operazione n.
        // 10 ". The blank appended to the whole text serves a heading that ends it.
        const QString heading = QStringLiteral("Operazione n. %1 ").arg(operation);
        const qsizetype at = all.indexOf(heading);
        // The position must grow from one operation to the next, which proves the order; the
        // second search, from just after the match, proves that there is no repetition.
        ASSERT_GT(at, previous) << operation;
        ASSERT_EQ(all.indexOf(heading, at + 1), -1) << operation;
        previous = at;
    }
    EXPECT_EQ(all.count(QStringLiteral("Dati della segnalazione")), 1);
    EXPECT_EQ(all.count(QStringLiteral("Legami tra operazioni e soggetti")), 1);
}

// No heading ends a page alone: reports of growing size, with the real converter, put
// section and block headings near the page ends in turn, and on no page is the last line
// a heading (the engine ignores a heading's "no break after").
TEST_F(Genera, NoHeadingEndsAPage)
{
    // Anchored at both ends, so a line of ordinary text that merely contains one of these titles
    // is not taken for a heading. A title missing from this list would go unchecked.
    const QRegularExpression heading(QStringLiteral(
        "^(Dati della segnalazione|Soggetti|Legami tra soggetti|Operazioni|Legami tra operazioni e soggetti|Rapporti|"
        "Legami tra rapporti e soggetti|Note|Soggetto n\\. \\d+( \\(soggetto principale\\))?|Legame tra il soggetto \\d+ e il soggetto \\d+|"
        "Operazione n\\. \\d+|Operazione \\d+ - soggetto \\d+|Rapporto n\\. \\d+|Rapporto \\d+ - soggetto \\d+|Motivi del sospetto|"
        "Descrizione dell'operatività sospetta|Nota n\\. \\d+( - tipo \\d+)?)$"));
    // Operations move the later sections down a page; notes of some lines, and one longer
    // than a page, put the notes' headings at its end too.
    struct Size
    {
        int operations, notes, lines;
    };
    std::vector<Size> sizes;
    // Thirteen reports of 2 to 14 operations with 2, 0 or 1 added notes in turn, of four lines
    // each: 2 operations get 2 notes, 3 get none and 4 get 1.
    for (int operations = 2; operations <= 14; ++operations)
        sizes.push_back({operations, operations % 3, 4});
    // The report with the long note: 90 lines.
    sizes.push_back({4, 1, 90});
    // Raised before each use, so the reports are numbered from 21 on and each has a PDF name of
    // its own.
    int prog = 20;
    for (const Size &size : sizes) {
        const QString number = QString::number(++prog);
        const qint64 id = reportWithOperations(size.operations, number);
        QStringList lines;
        for (int line = 1; line <= size.lines; ++line)
            lines << QStringLiteral("Riga %1 della nota").arg(line);
        // The added notes are numbered from 3 on: a report with two of them gets 3 and 4.
        for (int note = 0; note < size.notes; ++note)
            row("sosNOTA", QStringLiteral("PROG_NOTA, TIPO_NOTA, TESTO_NOTA"), id,
                QStringLiteral("%1, '03', '%2'").arg(3 + note).arg(lines.join(QLatin1Char('\n'))));
        auto document = loaded(id);
        document->Genera(0x17);
        ASSERT_EQ(shownErrors(), QStringList());
        const QString pdf = document->TempFolder() + QStringLiteral("/Kestrova_001_Segn_%1.pdf").arg(number);
        const int pages = int(PdfText::pages(pdf).size());
        // With a single page no break would be put to the test.
        ASSERT_GT(pages, 1) << size.operations << " operations";
        for (int page = 0; page < pages; ++page) {
            const std::vector<PdfText::Word> words = PdfText::words(pdf, page);
            // The greatest y on the page is its last line, as y grows downwards. An empty page
            // keeps 0, gives no words and so matches no heading.
            double bottom = 0;
            for (const PdfText::Word &word : words)
                bottom = std::max(bottom, word.y);
            // Words less than 3 units above the lowest one count as the same line, because their
            // positions may differ slightly: with the lowest at 780, those beyond 777 are joined.
            QStringList line;
            for (const PdfText::Word &word : words)
                if (word.y > bottom - 3)
                    line << word.text;
            EXPECT_FALSE(heading.match(line.join(QLatin1Char(' '))).hasMatch())
                << size.operations << " operations, " << size.notes << " notes of " << size.lines << " lines, page " << page + 1 << ": " << line.join(QLatin1Char(' ')).toStdString();
        }
    }
}

// A page of more than 2 MB, most of it hidden: printed on one page.
TEST_F(Genera, TheConverterPrintsAPageOfMoreThanTwoMegabytes)
{
    TempFolder work;
    // The text is 3 << 20, or 3,145,728, bytes long. The converter is given only this XML file and
    // finds the stylesheet through the processing instruction, whose relative name requires both
    // files in the same folder.
    write(work.file(QStringLiteral("grande.xml")), "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"fincatura.xsl\"?><r><x>"
                                                       + QByteArray(3 << 20, 'a') + "</x></r>");
    // Writes the long text into a block that is not displayed, so the page is large as markup but
    // shows one short line.
    write(work.file(QStringLiteral("fincatura.xsl")),
          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\"/>"
          "<xsl:template match=\"/\"><html><body><div style=\"display:none\"><xsl:value-of select=\"r/x\"/></div>"
          "<p>Pagina grande</p></body></html></xsl:template></xsl:stylesheet>");
    const QString pdf = work.file(QStringLiteral("grande.pdf"));
    // Waits for the program to end and returns its exit code; a program that cannot be started or
    // that crashes gives a negative value and fails as well.
    EXPECT_EQ(QProcess::execute(QStringLiteral(KV_BIN_DIR "/qxprintertopdf"),
                                {QStringLiteral("/type:web"), QStringLiteral("/file:") + work.file(QStringLiteral("grande.xml")),
                                 QStringLiteral("/output:") + pdf}),
              0);
    // Comparing the whole list checks the number of pages together with the text.
    EXPECT_EQ(PdfText::pages(pdf), QStringList{QStringLiteral("Pagina grande")});
}

// The converter reads a stylesheet a block at a time and applies it a thousand blocks at a
// time: what the blocks hold (entities, character data, a namespace of the block's own or of
// the sheet, an anchor's name) and what lies between them is printed as the sheet says, every
// block once and in order, with fewer blocks than a part and with more.
TEST_F(Genera, TheConverterPrintsEveryBlockOfASheetReadBlockByBlock)
{
    // Three blocks fit in one part; 1001 fill a part of a thousand and leave one block for the
    // next, which tests the seam.
    for (const int count : {3, 1001}) {
        TempFolder work;
        write(work.file(QStringLiteral("blocchi.xml")),
              "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"fincatura.xsl\"?><r><v>valore</v></r>");
        QByteArray blocks;
        // Each block declares the prefix k itself, while xsl comes from the sheet's root, so a
        // block read alone needs both. Block 7 has to print as "Blocco 7 & <c> valore".
        for (int block = 1; block <= count; ++block)
            blocks += "<div xmlns:k=\"urn:k\" k:n=\"" + QByteArray::number(block) + "\">Blocco " + QByteArray::number(block)
                      + " &amp; <![CDATA[<c>]]> <xsl:value-of select=\"r/v\"/></div>\n";
        // Surrounds the blocks with a comment, a paragraph and a condition that must survive the
        // division into parts. The anchor's name is set before the blocks because XSLT allows an
        // attribute only before the element's children.
        write(work.file(QStringLiteral("fincatura.xsl")),
              "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\"/>"
              "<xsl:template match=\"/\"><html><body><!-- inizio --><p>Inizio</p>\n<a><xsl:attribute name=\"name\">s</xsl:attribute>"
              + blocks + "</a><xsl:if test=\"r/v\"><p>Fine</p></xsl:if></body></html></xsl:template></xsl:stylesheet>");
        const QString pdf = work.file(QStringLiteral("blocchi.pdf"));
        ASSERT_EQ(QProcess::execute(QStringLiteral(KV_BIN_DIR "/qxprintertopdf"),
                                    {QStringLiteral("/type:web"), QStringLiteral("/file:") + work.file(QStringLiteral("blocchi.xml")),
                                     QStringLiteral("/output:") + pdf}),
                  0)
            << count;
        // Line and page breaks become single blanks, so the words can be compared wherever the
        // page broke. The trimmed blank at the end is put back, as the searched texts end with
        // one.
        const QString all = PdfText::pages(pdf).join(QLatin1Char(' ')).simplified() + QLatin1Char(' ');
        // The first block must directly follow the opening paragraph, and the last one must
        // directly precede the closing one, so nothing may be lost or added at the edges.
        EXPECT_TRUE(all.startsWith(QStringLiteral("Inizio Blocco 1 & <c> valore "))) << count << all.left(200).toStdString();
        EXPECT_TRUE(all.endsWith(QStringLiteral("Blocco %1 & <c> valore Fine ").arg(count))) << count << all.right(200).toStdString();
        qsizetype previous = -1;
        for (int block = 1; block <= count; ++block) {
            // The text after the number separates block 1 from blocks 10 and 100.
            const QString text = QStringLiteral("Blocco %1 & <c> valore ").arg(block);
            const qsizetype at = all.indexOf(text);
            ASSERT_GT(at, previous) << count << " " << block;
            ASSERT_EQ(all.indexOf(text, at + 1), -1) << count << " " << block;
            previous = at;
        }
    }
}

// Each case spoils one thing after the report has been loaded, then checks the message and the
// picked folder. A last run without any fault shows what an export replaces there and what it
// keeps.
TEST_F(Genera, FailuresStopWithTheirMessageAndLeaveOtherFilesAlone)
{
    struct Case
    {
        const char *name;
        // Runs between loading and Genera: it may change the document or the settings and queue
        // the answer about the folder. The lambdas read desk when they are called, so they reach
        // the one installed for their own case.
        std::function<void(XBRLDocument &, const QString &target)> prepare;
        QString shown;
    };
    const QList<Case> cases = {
        {"folder cancelled", [this](XBRLDocument &, const QString &) { desk->answer(QString()); },
         QStringLiteral("Non è stata selezionata alcuna cartella!")},
        {"no PDF program",
         [this](XBRLDocument &, const QString &target) {
             // Points the program folder to a place that does not exist, so the converter cannot
             // be found. The loop sets the right folder again at the start of the next case.
             folder.set(QStringLiteral("PathOrvaldaCommon"), QStringLiteral("/nessuna/cartella/"));
             desk->answer(target);
         },
         QStringLiteral("Impossibile trovare il file: ")},
        {"odd progressive",
         [](XBRLDocument &d, const QString &) {
             // The progressive becomes part of the names of folder and files, as in
             // Kestrova_001_Segn_1, so one that contains a path has to be refused.
             d.Segnalazione().setRawProperties(QStringLiteral("IDSOS_PROG"), QStringLiteral("../1"));
         },
         QStringLiteral("Numero di segnalazione non valido: \"../1\"")},
        {"failed writing step",
         [this](XBRLDocument &d, const QString &target) {
             // Changed after loading, so the document is complete and only the writing of the
             // files fails.
             d.TemplatesPath = QStringLiteral("/nessuna/cartella");
             desk->answer(target);
         },
         QStringLiteral("Impossibile generare i file della segnalazione.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new desk, no recorded calls, no errors and the right program
        // folder. Without this, a message left by the case before could satisfy the check.
        desk = ScriptedInteraction::install();
        desktop.clearCalls();
        ErrorReporter::instance().Clear();
        folder.set(QStringLiteral("PathOrvaldaCommon"), QStringLiteral(KV_BIN_DIR "/"));
        TempFolder target;
        // completeReport() without an argument gives the progressive 1, so this file lies in the
        // very folder that an export would write to.
        write(target.file(QStringLiteral("Kestrova_001_Segn_1/mia nota.txt")), "resta");
        auto document = loaded(completeReport());
        c.prepare(*document, target.path());
        document->Genera(7);
        // Has to hold before last() is called, which needs a list that is not empty.
        ASSERT_FALSE(shownErrors().isEmpty());
        // Only the beginning is compared, because a message may go on with details such as a path.
        EXPECT_TRUE(shownErrors().last().startsWith(c.shown)) << shownErrors().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QFile::exists(target.file(QStringLiteral("Kestrova_001_Segn_1/mia nota.txt"))));
        // A failed run must not leave an instance in the picked folder, where it could be taken
        // for a finished export.
        EXPECT_FALSE(QFile::exists(target.file(QStringLiteral("Kestrova_001_Segn_1/ISTANZAXBRL.xbrl"))));
        EXPECT_EQ(desk->mousePointer(), 0);
    }

    // The picked folder keeps what is not a generation's own.
    TempFolder target;
    write(target.file(QStringLiteral("Kestrova_001_Segn_1/mia nota.txt")), "resta");
    // A file with the name of one that the export writes: unlike the note beside it, it has to be
    // replaced.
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
    // After an export the folder is opened, not the PDF. The recorded calls were last cleared
    // before the final failing case, so this also requires that case to have opened nothing.
    EXPECT_EQ(QString::fromUtf8(desktop.calls()).section(QLatin1Char('|'), 0, 0), target.file(QStringLiteral("Kestrova_001_Segn_1")));
}

TEST_F(Genera, TheShippedProcessorValidatesTheInstance)
{
    auto document = loaded(completeReport());
    // Adds 8 to the usual value, giving 0x1F. A run with 0x17 alone is expected to show no message
    // elsewhere in these tests; here the outcome of the validation must be the first one.
    document->Genera(0x17 | 8);
    ASSERT_EQ(shownErrors(), QStringList());
    ASSERT_FALSE(desk->messages().isEmpty());
    EXPECT_TRUE(desk->messages().first().startsWith(QStringLiteral("VALIDAZIONE XBRL AVVENUTA CON SUCCESSO.")))
        << desk->messages().join(QLatin1Char('\n')).toStdString();
}

// Takes Validate through its stages by adding one required file at a time: no instance, no
// processor, no Java, then a processor whose answer the test decides. Some failures come back in
// message and others go to the error reporter with message empty.
TEST_F(Genera, ValidationAnswersFromTheProcessorsFiles)
{
    auto document = loaded(completeReport());
    QString message;
    EXPECT_FALSE(document->Validate(QStringLiteral("/nessun/file.xbrl"), message));
    EXPECT_EQ(message, QString());
    EXPECT_EQ(errors().last(), "Impossibile trovare il file: /nessun/file.xbrl");

    // A processor of the test's own, under a program folder of the test's own.
    TempFolder program;
    // The program folder belongs to the whole process and is set back on the last line. The checks
    // in between are EXPECTs, which do not leave the test early, so that line is reached even when
    // one fails.
    CommonApplication::instance().environment().setProgramFolder(program.path());
    const QString lib = program.path() + QStringLiteral("/UBMatrix/lib/");
    document->UBMatrixFolder = lib;
    document->UBMatrixBatchPath = lib + QStringLiteral("InvokeXbrlProcessor.bat");
    // The script writes a result file at the path given as its third argument, with the text of
    // the variable ESITO as its only message. The document is given the name of the .bat, but the
    // .sh beside it is the one supplied here.
    write(lib + QStringLiteral("InvokeXbrlProcessor.sh"),
          "#!/bin/sh\nprintf '<r><message type=\"info\">%s</message></r>' \"$ESITO\" > \"$3\"\n");
    // A newly written file is not executable, so the script could not be started without this.
    QFile::setPermissions(lib + QStringLiteral("InvokeXbrlProcessor.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    desk->answer(QString());
    document->Genera(7);   // cancelled: the work folder stays, empty
    const QString instance = document->TempFolder() + QStringLiteral("/ISTANZAXBRL.xbrl");
    // The content does not matter, as the script does not read the instance; the file only has to
    // exist.
    write(instance, "<x/>");

    // The processor's own XbrlProcessor.sh is still missing, so the reason comes back in message.
    EXPECT_FALSE(document->Validate(instance, message));
    EXPECT_EQ(message, "UBMatrix non è installato, il file XBRL non è stato validato.\r\n");
    // An empty file is enough to pass the check for the processor; the next obstacle is the
    // missing Java. The message of the call before must be gone, as this failure is reported
    // elsewhere.
    write(lib + QStringLiteral("XbrlProcessor.sh"), "");
    EXPECT_FALSE(document->Validate(instance, message));
    EXPECT_EQ(message, QString());
    EXPECT_TRUE(errors().last().startsWith(QStringLiteral("Impossibile eseguire la validazione.\r\nControllare che jre")));
    // It only has to exist: the script above does not start Java.
    write(program.path() + QStringLiteral("/UBMatrix/jre/bin/java"), "");
    // The text in the result file decides the answer, not just the script having run:
    // "Successfully VALIDATED" counts as valid and "3 errori" does not.
    for (const auto &[esito, valid] : {std::pair{"Successfully VALIDATED", true}, std::pair{"3 errori", false}}) {
        // Set before Validate, because a started process inherits the environment as it is at that
        // moment.
        qputenv("ESITO", esito);
        EXPECT_EQ(document->Validate(instance, message), valid) << esito;
        EXPECT_EQ(message, QString());
    }
    // The variable would otherwise stay set for the tests that run later in the same process.
    qunsetenv("ESITO");
    CommonApplication::instance().environment().setProgramFolder(QStringLiteral(KV_BIN_DIR));
}


// A report whose printed form may take longer than the workstation lets a helper run is told
// before anything starts: declined, nothing is written; accepted, it is generated as ever.
TEST_F(Genera, AReportLongerThanTheWaitLimitIsToldBeforeItStarts)
{
    stubPrinter();
    INIWrapper ini;
    ini.setFilename(folder.settingsFile());
    // One second, far less than the minute or so estimated for 300 operations, so the question has
    // to come.
    ini.WriteValue(QStringLiteral("Options"), QStringLiteral("LimiteAttesaProgrammi"), QStringLiteral("1"));
    const qint64 id = reportWithOperations(300, QStringLiteral("15"));
    auto document = loaded(id);
    desk->answer(Interaction::No);
    document->Genera(0x17);
    ASSERT_FALSE(desk->shown().isEmpty());
    EXPECT_TRUE(desk->shown().last().text.startsWith(QStringLiteral("La segnalazione contiene 300 operazioni: la stampa in PDF può "
                                                                 "richiedere circa un minuto, più del tempo di attesa che questa "
                                                                 "postazione concede ai programmi (1 secondi)")))
        << desk->shown().last().text.toStdString();
    // Declining is the user's choice and must not be reported as an error.
    EXPECT_EQ(shownErrors(), QStringList());
    // Both outcomes are accepted: no work folder was made, or there is one without an instance in
    // it.
    EXPECT_TRUE(document->TempFolder().isEmpty() || !QFileInfo::exists(document->TempFolder() + QStringLiteral("/ISTANZAXBRL.xbrl")));

    // 300 seconds are more than the estimate. The same document is run again without being
    // reloaded, so the limit has to be read at each run and not when the report is loaded.
    ini.WriteValue(QStringLiteral("Options"), QStringLiteral("LimiteAttesaProgrammi"), QStringLiteral("300"));
    // The desk still holds the question of the declined run, so only what is shown from this
    // position on is examined.
    const qsizetype before = desk->shown().size();
    document->Genera(0x17);
    EXPECT_EQ(shownErrors(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(document->TempFolder() + QStringLiteral("/ISTANZAXBRL.xbrl")));
    for (qsizetype i = before; i < desk->shown().size(); ++i)
        EXPECT_FALSE(desk->shown()[i].text.startsWith(QStringLiteral("La segnalazione contiene"))) << "within the limit nothing is asked";
}

} // namespace
