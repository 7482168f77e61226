#include "platform/common/DatabaseManager.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportLayoutReader.h"
#include "platform/report/ReportScope.h"
#include "platform/data/ConnectionState.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/support/FirmFiles.h"

#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <stdexcept>

namespace {

using ReportControlTest = ReportFixture;

QString amount(double value)
{
    return QLocale().toString(value, 'f', 2);
}

int occurrences(const QString &text, const QString &word)
{
    return int(text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)))));
}

TEST_F(ReportControlTest, ListWithGroupsTotalsAndPageNumbersOverSeveralPages)
{
    ReportControl report;
    load(report, QStringLiteral("Elenco clienti"));
    int details = 0;
    QStringList firstOfGroup;
    QObject::connect(&report, &ReportControl::OnFormat, [&](int index) {
        const QString name = report.section(index).name();
        if (name == u"Corpo")
            ++details;
        // The fields hold the current record: a group header sees its first row.
        if (name == u"IntestazioneGruppo0")
            firstOfGroup << report.section(QStringLiteral("corpo")).field(QStringLiteral("Nome")).value().toString();
    });

    const QStringList pages = pdfPages(report);
    ASSERT_GT(pages.size(), 3);
    EXPECT_EQ(pages.size(), report.PageCount());
    EXPECT_EQ(details, kClients);
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].startsWith(QStringLiteral("Elenco dei clienti"))) << i;
        EXPECT_TRUE(pages[i].endsWith(QStringLiteral("Pagina %1 di %2").arg(i + 1).arg(pages.size()))) << qPrintable(pages[i].right(40));
    }

    const QString all = pages.join(u' ');
    EXPECT_EQ(occurrences(all, QStringLiteral("Tutti i clienti")), 1);
    for (int i = 1; i <= kClients; ++i)
        ASSERT_EQ(occurrences(all, QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
    // Amounts and dates in the Italian forms.
    EXPECT_TRUE(all.contains(QStringLiteral("Cliente 001 10,25 15/02/2024")));
    EXPECT_TRUE(all.contains(QStringLiteral("Cliente 300 3.075,00 15/01/2024")));

    // Groups in their order, each with its rows and then its total.
    QMap<QString, double> sums;
    QMap<QString, int> counts;
    QMap<QString, int> lastRow;
    const char *provinces[] = {"TO", "MI", "RM", "NA"};
    for (int i = 1; i <= kClients; ++i) {
        const QString province = QLatin1String(provinces[i % 4]);
        sums[province] += i * 10.25;
        ++counts[province];
        lastRow[province] = i;
    }
    EXPECT_EQ(firstOfGroup, (QStringList{QStringLiteral("Cliente 001"), QStringLiteral("Cliente 003"),
                                         QStringLiteral("Cliente 002"), QStringLiteral("Cliente 004")}));
    qsizetype previous = -1;
    double total = 0;
    for (const QString &province : {QStringLiteral("MI"), QStringLiteral("NA"), QStringLiteral("RM"), QStringLiteral("TO")}) {
        const qsizetype header = all.indexOf(QStringLiteral("Provincia: ") + province);
        const QString footerText =
            QStringLiteral("Totale %1: %2 su %3 clienti").arg(province, amount(sums[province])).arg(counts[province]);
        const qsizetype footer = all.indexOf(footerText);
        const qsizetype last = all.indexOf(QStringLiteral("Cliente %1").arg(lastRow[province], 3, 10, QLatin1Char('0')));
        EXPECT_GT(header, previous) << qPrintable(province);
        EXPECT_GT(footer, last) << qPrintable(footerText);
        EXPECT_GT(last, header);
        previous = footer;
        total += sums[province];
    }
    EXPECT_GT(all.indexOf(QStringLiteral("Totale generale: ") + amount(total)), previous);
}

TEST_F(ReportControlTest, CardWithASubReportLinkedToItsRow)
{
    ReportControl card;
    ReportControl owners;
    load(card, QStringLiteral("Scheda"));
    load(owners, QStringLiteral("titolari"));
    card.field(QStringLiteral("Titolari")).setSubreport(&owners);
    int ownerRows = 0;
    QObject::connect(&owners, &ReportControl::OnFormat, [&](int index) {
        if (owners.section(index).kind() == ReportSection::Detail)
            ++ownerRows;
    });

    const QStringList pages = pdfPages(card);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(ownerRows, 3);
    EXPECT_EQ(pages[0], QStringLiteral("Scheda di Cliente 001 Titolari effettivi: Anna Bianchi Bruno Verdi Fine della scheda"));
    // No owners: an empty sub-report.
    EXPECT_EQ(pages[1], QStringLiteral("Scheda di Cliente 002 Titolari effettivi: Fine della scheda"));
    EXPECT_EQ(pages[2], QStringLiteral("Scheda di Cliente 003 Titolari effettivi: Carla Neri Fine della scheda"));

    // The sub-report pushes what lies below it down by its own height.
    const auto yOf = [this](int page, const QString &word) {
        for (const PdfText::Word &found : PdfText::words(folder.file(QStringLiteral("report.pdf")), page))
            if (found.text == word)
                return found.y;
        return -1.0;
    };
    EXPECT_NEAR(yOf(0, QStringLiteral("Fine")) - yOf(1, QStringLiteral("Fine")), 2 * 280 / 20.0, 1.0);
    EXPECT_GT(yOf(0, QStringLiteral("Fine")), yOf(0, QStringLiteral("Bruno")));
}

TEST_F(ReportControlTest, ASectionTallerThanAPageGoesOnOverTheNextPages)
{
    AdoConnection db;
    db.Open(ConnectionText::forFile(databaseFile()));
    db.Execute(QStringLiteral("INSERT INTO Titolari WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                              "i < 150) SELECT 1, 'Titolare ' || printf('%03d', i) FROM n"));
    db.Close();
    ReportControl card;
    ReportControl owners;
    load(card, QStringLiteral("Scheda"));
    load(owners, QStringLiteral("Titolari"));
    card.field(QStringLiteral("Titolari")).setSubreport(&owners);
    card.dataSource().setFilter(QStringLiteral("idSoggetto = 1"));

    const QStringList pages = pdfPages(card);
    ASSERT_GE(pages.size(), 3);
    const QString all = pages.join(u' ');
    for (int i = 1; i <= 150; ++i)
        ASSERT_EQ(occurrences(all, QStringLiteral("Titolare %1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
    EXPECT_TRUE(pages.last().endsWith(QStringLiteral("Titolare 150 Fine della scheda")));

    // A report inside itself would never end.
    card.field(QStringLiteral("Titolari")).setSubreport(&card);
    const auto [number, text] = errorOf([&] { card.Render(); });
    EXPECT_EQ(number, ErrorNumbers::InvalidCall);
    EXPECT_TRUE(text.contains(QStringLiteral("non può contenere sé stesso"))) << qPrintable(text);
}

// A note that grows over several pages: each page holds the lines it shows, none twice and
// none cut through, and what follows the note comes after its last line.
TEST_F(ReportControlTest, ATextGrowingOverSeveralPagesPrintsEachLineOnce)
{
    QStringList numbers;
    for (int i = 1; i <= 600; ++i)
        numbers << QStringLiteral("%1/2024").arg(i, 6, 10, QLatin1Char('0'));
    AdoConnection db;
    db.Open(ConnectionText::forFile(databaseFile()));
    db.Execute(QStringLiteral("UPDATE Clienti SET Nota = '%1' WHERE idSoggetto = 2").arg(numbers.join(QStringLiteral(", "))));
    db.Close();
    ReportControl report;
    load(report, QStringLiteral("Note"));
    // Only the growing field shows the note.
    QObject::connect(&report, &ReportControl::OnFormat, [&report](int) { report.field(QStringLiteral("Nota")).setVisible(false); });

    const QStringList pages = pdfPages(report);
    ASSERT_GE(pages.size(), 3);
    const QString all = pages.join(u' ');
    for (const QString &number : numbers)
        ASSERT_EQ(occurrences(all, number), 1) << number.toStdString();
    EXPECT_LT(all.indexOf(QStringLiteral("000600/2024")), all.indexOf(QStringLiteral("Cliente 003")));
    const auto number = [&numbers](QString word) { return numbers.indexOf(word.remove(u',')); };
    int broken = 0;
    for (int page = 0; page + 1 < pages.size(); ++page) {
        const int last = number(pages[page].section(u' ', -1));
        if (last < 0)
            continue;
        ++broken;
        EXPECT_EQ(number(pages[page + 1].section(u' ', 0, 0)), last + 1) << "after page " << page + 1;
    }
    EXPECT_GE(broken, 2);
}

TEST_F(ReportControlTest, HandlersHideSectionsAndSetTextsAndValues)
{
    ReportControl report;
    load(report, QStringLiteral("Elenco clienti"));
    int sheets = 0;
    QObject::connect(&report, &ReportControl::OnFormat, [&](int index) {
        ReportSection &section = report.section(index);
        if (section.name() == u"IntestazioneReport")
            section.field(QStringLiteral("Selezione")).setText(QStringLiteral("SELEZIONE : Tutte le registrazioni"));
        if (section.name() == u"Group 0 Footer")
            section.setVisible(section.field(QStringLiteral("Totale")).value().toString().contains(QStringLiteral(" NA: ")) == false);
        if (section.name() == u"Corpo" && section.field(QStringLiteral("Nome")).value().toString() == u"Cliente 007")
            section.field(QStringLiteral("Importo")).setValue(KvValue(QStringLiteral("(non determinabile)")));
    });
    QObject::connect(&report, &ReportControl::OnPrint, [&](int index) {
        ReportSection &section = report.section(index);
        if (section.name() == u"Page Footer")
            section.field(QStringLiteral("Pagine")).setValue(QStringLiteral("Foglio %1").arg(++sheets));
    });

    const QStringList pages = pdfPages(report);
    EXPECT_EQ(sheets, pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].endsWith(QStringLiteral("Foglio %1").arg(i + 1))) << i;
    const QString all = pages.join(u' ');
    EXPECT_TRUE(all.contains(QStringLiteral("SELEZIONE : Tutte le registrazioni")));
    EXPECT_FALSE(all.contains(QStringLiteral("Tutti i clienti")));
    EXPECT_TRUE(all.contains(QStringLiteral("Cliente 007 (non determinabile) 15/08/2024")));
    EXPECT_TRUE(all.contains(QStringLiteral("Totale MI: ")));
    EXPECT_FALSE(all.contains(QStringLiteral("Totale NA: ")));
}

TEST_F(ReportControlTest, SectionEventsHideFieldsSoThatTheSectionShrinks)
{
    ReportControl report;
    load(report, QStringLiteral("Note"));
    QMap<QString, int> noteHeights;
    QObject::connect(&report, &ReportControl::OnFormat, [&](int index) {
        if (report.section(index).name() == u"Corpo")
            report.field(QStringLiteral("Nota")).setVisible(!report.field(QStringLiteral("Testo")).value().isBlank());
    });
    QObject::connect(&report, &ReportControl::OnPrint, [&](int index) {
        ReportSection &section = report.section(index);
        noteHeights[section.field(QStringLiteral("Nome")).value().toString()] =
            section.field(QStringLiteral("Testo")).contentHeight();
    });

    const QStringList pages = pdfPages(report);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(occurrences(pages[0], QStringLiteral("Nota")), 3);
    // A field that does not grow shows a text too long for it whole, in a smaller font.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Nota: una nota lunga che va a capo più volte nella sua colonna stretta una nota")))
        << pages[0].toStdString();
    EXPECT_EQ(occurrences(pages[0], QStringLiteral("stretta")), 2);

    QList<double> tops;
    for (const PdfText::Word &word : PdfText::words(folder.file(QStringLiteral("report.pdf")), 0))
        if (word.text.startsWith(QStringLiteral("0")) && word.text.size() == 3)
            tops << word.y;
    ASSERT_EQ(tops.size(), 6);
    const QList<double> gaps = {tops[1] - tops[0], tops[2] - tops[1], tops[3] - tops[2], tops[5] - tops[4]};
    // A note shown: the whole section; none: the note's own height is given up; "" is no note either.
    EXPECT_NEAR(gaps[0], 900 / 20.0, 0.5);
    EXPECT_NEAR(gaps[1], (900 - 280) / 20.0, 0.5);
    EXPECT_NEAR(gaps[2], (900 - 280) / 20.0, 0.5);
    EXPECT_NEAR(gaps[3], 900 / 20.0, 0.5);
    // A long note grows with its text and pushes the section.
    const int longNote = noteHeights.value(QStringLiteral("Cliente 004"));
    EXPECT_GT(longNote, 3 * 200);
    EXPECT_NEAR(tops[4] - tops[3], (900 + longNote - 280) / 20.0, 0.5);
    EXPECT_EQ(noteHeights.value(QStringLiteral("Cliente 002")), 0);
    EXPECT_GT(noteHeights.value(QStringLiteral("Cliente 001")), 0);
}

TEST_F(ReportControlTest, AFailingHandlerIsReportedAndTheReportGoesOn)
{
    ReportControl report;
    load(report, QStringLiteral("Note"));
    QObject::connect(&report, &ReportControl::OnFormat, [&](int index) {
        if (report.section(index).field(QStringLiteral("Nome")).value().toString() == u"Cliente 003")
            report.section(index).field(QStringLiteral("Inesistente"));
    });
    QObject::connect(&report, &ReportControl::OnPrint, [&](int index) {
        if (report.section(index).field(QStringLiteral("Nome")).value().toString() == u"Cliente 005")
            throw std::runtime_error("guasto");
    });

    const QStringList pages = pdfPages(report);
    ASSERT_EQ(pages.size(), 1);
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Cliente 00%1").arg(i))) << i;
    const QList<ErrorEntry> &errors = ErrorReporter::instance().entries();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0].number, ErrorNumbers::InvalidCall);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("«Inesistente»")));
    EXPECT_EQ(errors[0].source, QStringLiteral("Kestrova.ReportControl.OnFormat"));
    EXPECT_EQ(errors[0].kind, ErrorEntry::Failure);
    EXPECT_EQ(errors[1].description, QStringLiteral("guasto"));
    EXPECT_EQ(errors[1].source, QStringLiteral("Kestrova.ReportControl.OnPrint"));
}

TEST(ReportField, ValuesThroughTheirPicturesInItalian)
{
    struct Case
    {
        KvValue value;
        const char *picture;
        QString shown;
    };
    const Case cases[] = {
        {KvValue(1234.5), "#,##0.00", QStringLiteral("1.234,50")},
        {KvValue(1234567.891), "#,##0.00", QStringLiteral("1.234.567,89")},
        {KvValue(-10), "#,##0.00", QStringLiteral("-10,00")},
        {KvValue(0.5), "#,###.00", QStringLiteral(",50")},
        {KvValue::null(), "#,##0.00", QString()},
        {KvValue(7), "000", QStringLiteral("007")},
        {KvValue("20240131"), "dd/mm/yyyy", QStringLiteral("31/01/2024")},
        {KvValue(qint64(20240131)), "dd/mm/yy", QStringLiteral("31/01/24")},
        // An empty date still shows its slashes, which the print forms test for.
        {KvValue::null(), "dd/mm/yyyy", QStringLiteral("//")},
        {KvValue(""), "dd/mm/yyyy", QStringLiteral("//")},
        {KvValue(1234.5), "", QStringLiteral("1234,5")},
        {KvValue("testo"), "", QStringLiteral("testo")},
    };
    ReportScope scope;
    scope.rendering = true;
    scope.columnOf = [](const QString &name) { return name == u"Valore" ? 0 : -1; };
    ReportField field(QStringLiteral("Campo"), ReportField::Value, &scope);
    field.setText(QStringLiteral("Valore"));
    for (const Case &c : cases) {
        scope.row = {c.value};
        ++scope.serial;
        field.setPicture(QLatin1String(c.picture));
        EXPECT_EQ(field.shownText(), c.shown) << c.picture << " " << qPrintable(c.value.toString());
    }
    // A value set by a handler stands until the next record.
    field.setValue(KvValue(QStringLiteral("(non determinabile)")));
    EXPECT_EQ(field.shownText(), QStringLiteral("(non determinabile)"));
    ++scope.serial;
    EXPECT_EQ(field.shownText(), QStringLiteral("testo"));
}

TEST_F(ReportControlTest, FieldGeometryInWholeTwipsAndTheHeightATextNeeds)
{
    ReportControl report;
    load(report, QStringLiteral("Elenco clienti"));
    ReportField &field = report.field(QStringLiteral("selezione"));
    field.setTop(1234.5);
    EXPECT_EQ(field.top(), 1234);
    field.setTop(1235.5);
    EXPECT_EQ(field.top(), 1236);
    field.setHeight(299.4);
    EXPECT_EQ(field.height(), 299);

    field.setText(QString());
    EXPECT_EQ(field.contentHeight(), 0);
    field.setText(QStringLiteral("Una riga"));
    const int line = field.contentHeight();
    EXPECT_GT(line, 150);
    EXPECT_LT(line, 300);
    field.setWidth(1000);
    field.setText(QStringLiteral("Un testo che in mille twip di larghezza va a capo più volte"));
    EXPECT_GE(field.contentHeight(), 3 * line);
    field.setText(QStringLiteral("prima\r\nseconda"));
    EXPECT_EQ(field.contentHeight(), 2 * line);
}

TEST_F(ReportControlTest, ClearErrorsForWhatALayoutOrACallNames)
{
    const QString badLayout = folder.file(QStringLiteral("guasto.xml"));
    QFile file(badLayout);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<reports>\n<report name=\"R\">\n<section name=\"S\" kind=\"detail\" altezza=\"300\"/>\n</report>\n</reports>\n");
    file.close();
    const QString hugeMargin = folder.file(QStringLiteral("margine.xml"));
    QFile margin(hugeMargin);
    ASSERT_TRUE(margin.open(QIODevice::WriteOnly));
    margin.write("<reports>\n<report name=\"R\">\n<page left=\"3e9\"/>\n</report>\n</reports>\n");
    margin.close();
    const QString deepField = folder.file(QStringLiteral("profondo.xml"));
    QFile deep(deepField);
    ASSERT_TRUE(deep.open(QIODevice::WriteOnly));
    deep.write("<reports>\n<report name=\"R\">\n<section name=\"S\" kind=\"detail\">\n<field name=\"Profondo\">"
               + QByteArray("1+").repeated(2000) + QByteArray("(").repeated(1000) + "1" + QByteArray(")").repeated(1000)
               + "</field>\n</section>\n</report>\n</reports>\n");
    deep.close();
    const QString tallSection = folder.file(QStringLiteral("alta.xml"));
    QFile tall(tallSection);
    ASSERT_TRUE(tall.open(QIODevice::WriteOnly));
    tall.write("<reports>\n<report name=\"R\">\n<section name=\"Corpo\" kind=\"detail\" height=\"10000000\"/>\n"
               "<page size=\"A4\" top=\"850\" bottom=\"850\"/>\n</report>\n</reports>\n");
    tall.close();

    ReportControl report;
    struct Case
    {
        const char *what;
        std::function<void()> call;
        int number;
        QString text;
    };
    const Case cases[] = {
        {"missing file", [&] { report.Load(folder.file(QStringLiteral("nessuno.xml")), QStringLiteral("R")); },
         ErrorNumbers::FileNotFound, QStringLiteral("Il file di layout «%1» non esiste.").arg(folder.file(QStringLiteral("nessuno.xml")))},
        {"missing report", [&] { report.Load(layouts(), QStringLiteral("Inesistente")); }, ErrorNumbers::InvalidCall,
         QStringLiteral("non contiene il report «Inesistente»")},
        {"bad layout", [&] { report.Load(badLayout, QStringLiteral("r")); }, ErrorNumbers::InvalidCall,
         QStringLiteral("non è valido alla riga 3: attributo «altezza» sconosciuto")},
        {"page measure beyond an int", [&] { report.Load(hugeMargin, QStringLiteral("R")); }, ErrorNumbers::InvalidCall,
         QStringLiteral("Il file di layout «%1» non è valido alla riga 3: «3e9» è troppo grande per «left».").arg(hugeMargin)},
        {"section taller than its page", [&] { report.Load(tallSection, QStringLiteral("R")); }, ErrorNumbers::InvalidCall,
         QStringLiteral("La sezione «Corpo» del report «R» nel file «%1» è alta 10000000 twip, più della pagina stampabile "
                        "(15140 twip).").arg(tallSection)},
        {"field nested too deep", [&] { report.Load(deepField, QStringLiteral("R")); }, ErrorNumbers::InvalidCall,
         QStringLiteral("Il campo «Profondo» del report «R» nel file «%1» (riga 4): Espressione non valida: «1+1+").arg(deepField)},
        {"field nested too deep names the cause", [&] { report.Load(deepField, QStringLiteral("R")); }, ErrorNumbers::InvalidCall,
         QStringLiteral("(più di 200 livelli annidati).")},
        {"render before load", [&] { report.Render(); }, ErrorNumbers::InvalidCall, QStringLiteral("non ha ancora caricato")},
        {"missing column", [&] { load(report, QStringLiteral("colonna MANCANTE")); report.Render(); }, ErrorNumbers::InvalidCall,
         QStringLiteral("Il campo «Cognome» della sezione «Corpo» del report «Colonna mancante» usa «Cognome», che non è una "
                        "colonna dell'origine dei dati.")},
        {"missing section", [&] { report.section(QStringLiteral("Nessuna")); }, ErrorNumbers::InvalidCall,
         QStringLiteral("Il report «Colonna mancante» non ha la sezione «Nessuna».")},
        {"section out of range", [&] { report.section(1); }, ErrorNumbers::OutOfRange, QStringLiteral("posizione 1")},
        {"missing field", [&] { report.field(QStringLiteral("Nessuno")); }, ErrorNumbers::InvalidCall,
         QStringLiteral("non ha il campo «Nessuno»")},
        {"missing field of a section", [&] { report.section(0).field(QStringLiteral("Nessuno")); }, ErrorNumbers::InvalidCall,
         QStringLiteral("La sezione «Corpo» del report «Colonna mancante» non ha il campo «Nessuno».")},
        {"bad expression", [&] { report.field(QStringLiteral("Cognome")).setText(QStringLiteral("Nome & \"aperto")); },
         ErrorNumbers::InvalidCall, QStringLiteral("testo senza le virgolette di chiusura")},
        {"failing statement", [&] { report.dataSource().setRecordSource(QStringLiteral("SELECT * FROM Nessuna")); report.Render(); },
         ErrorNumbers::DatabaseFailure, QStringLiteral("Nessuna")},
        {"no connection", [&] { report.dataSource().setConnectionString(QString()); report.Render(); }, ErrorNumbers::InvalidCall,
         QStringLiteral("non indica alcun database")},
    };
    for (const Case &c : cases) {
        const auto [number, text] = errorOf(c.call);
        EXPECT_EQ(number, c.number) << c.what;
        EXPECT_TRUE(text.contains(c.text)) << c.what << ": " << qPrintable(text);
    }
}

TEST_F(ReportControlTest, FilterAndRecordSourceOfTheDataSource)
{
    ReportControl report;
    load(report, QStringLiteral("Elenco clienti"));
    int details = 0;
    QObject::connect(&report, &ReportControl::OnFormat, [&](int index) {
        details += report.section(index).kind() == ReportSection::Detail;
    });
    // A quoted number matches the integer column by its affinity.
    report.dataSource().setFilter(QStringLiteral("idSoggetto = '12'"));
    QString all = pdfPages(report).join(u' ');
    EXPECT_EQ(details, 1);
    EXPECT_TRUE(all.contains(QStringLiteral("Cliente 012 123,00 15/01/2024")));
    EXPECT_TRUE(all.contains(QStringLiteral("Totale TO: 123,00 su 1 clienti")));

    // Changing the data source renders anew; the filter applies to the new source.
    report.dataSource().setRecordSource(QStringLiteral("SELECT * FROM Clienti WHERE Provincia = 'RM';"));
    report.dataSource().setFilter(QStringLiteral("Importo < 100 OR Importo > 3000"));
    details = 0;
    EXPECT_EQ(report.PageCount(), 1);
    all = pdfPages(report).join(u' ');
    EXPECT_EQ(details, 4);
    EXPECT_FALSE(all.contains(QStringLiteral("Provincia: MI")));
    EXPECT_TRUE(all.contains(QStringLiteral("Totale RM: ")));

    // Loading again brings the layout's own source back, without filter.
    load(report, QStringLiteral("Elenco clienti"));
    details = 0;
    report.Render();
    EXPECT_EQ(details, kClients);
}

TEST_F(ReportControlTest, OtherFilesAreReadOnAReadOnlyConnectionOfTheReport)
{
    ReportControl report;
    load(report, QStringLiteral("Colonna mancante"));
    report.field(QStringLiteral("Cognome")).setText(QStringLiteral("Nome"));
    report.dataSource().setRecordSource(
        QStringLiteral("INSERT INTO Clienti (Nome) VALUES ('Nuovo') RETURNING idSoggetto, Nome"));
    const auto [number, text] = errorOf([&] { report.Render(); });
    EXPECT_EQ(number, ErrorNumbers::DatabaseFailure);
    EXPECT_EQ(clientCount(), kClients);

    const QString missing = folder.file(QStringLiteral("assente.mdb"));
    report.dataSource().setConnectionString(ConnectionText::forFile(missing));
    EXPECT_EQ(errorOf([&] { report.Render(); }).first, ErrorNumbers::FileNotFound);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ReportControlTest, TheFirmsFilesAreReadOnTheSharedConnection)
{
    OrderFiles files;
    DatabaseManager manager;
    files.open(manager);
    ASSERT_TRUE(manager.OpenTemp());
    const auto uninstall = qScopeGuard([] { ConnectionState::setSharedResolver(nullptr); });
    ConnectionState::setSharedResolver([&manager](const QString &file) -> std::shared_ptr<ConnectionState> {
        for (DatabaseConnection *connection :
             {&manager.mainConnection(), &manager.regarchConnection(), &manager.tempConnection()})
            if (connection->isOpen() && QFileInfo(connection->filePath()) == QFileInfo(file))
                return manager.state();
        return nullptr;
    });
    manager.mainConnection().Execute(QStringLiteral("INSERT INTO Ordini VALUES (7, 'Rossi')"));

    // The temporary database's text reaches a table of the general database.
    ReportControl report;
    report.Load(layouts(), QStringLiteral("Colonna mancante"));
    report.field(QStringLiteral("Cognome")).setText(QStringLiteral("Cliente & \" n. \" & Numero"));
    report.dataSource().setConnectionString(manager.tempConnection().adoConnection().connectionString());
    report.dataSource().setRecordSource(QStringLiteral("SELECT Numero, Cliente FROM Ordini"));
    const QStringList pages = pdfPages(report);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], QStringLiteral("Rossi n. 7"));
}

TEST_F(ReportControlTest, PrintsThePrintersPageRange)
{
    ReportControl report;
    load(report, QStringLiteral("Elenco clienti"));
    const int count = report.PageCount();
    const QString file = folder.file(QStringLiteral("stampa.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setFromTo(2, 3);
    report.Print(&printer);
    const QStringList printed = PdfText::pages(file);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].endsWith(QStringLiteral("Pagina 2 di %1").arg(count)));
    EXPECT_EQ(printed[1], pdfPages(report)[2]);
}


// A text too long for its field even in the smallest font prints the lines that fit and
// marks the cut; one that a smaller font holds prints whole.
TEST_F(ReportControlTest, ATextCutIsMarked)
{
    ReportControl report;
    load(report, QStringLiteral("Troncato"));
    const QStringList pages = pdfPages(report);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("Cliente 001 una nota Cliente 001 ha una nota"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].endsWith(QStringLiteral("…"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("riga sola")));
}

} // namespace

// Every report of every layout the program ships passes the checks made at loading.
TEST_F(ReportControlTest, EveryShippedLayoutLoads)
{
    QDirIterator files(QStringLiteral(KV_BIN_DIR "/layouts"), {QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int reports = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        QFile input(file);
        ASSERT_TRUE(input.open(QIODevice::ReadOnly)) << qPrintable(file);
        QXmlStreamReader xml(&input);
        if (!xml.readNextStartElement() || xml.name() != u"reports")
            continue;
        QStringList names;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"report")
                names << xml.attributes().value(QLatin1String("name")).toString();
            xml.skipCurrentElement();
        }
        for (const QString &name : names) {
            ++reports;
            try {
                ReportLayoutReader::read(file, name, nullptr);
            } catch (const KvError &error) {
                ADD_FAILURE() << qPrintable(error.description());
            }
        }
    }
    EXPECT_GT(reports, 10);
}
