/*
 * Prints the cards of registrations through the navigator and checks the words that come out on
 * paper. A print request receives one id or a list of them, the report is exported to a PDF in the
 * test folder, and the text of its pages is read back into a string shared by the tests. Counting
 * a label in that text tells how many cards were printed and which parts of them were hidden. The
 * string is emptied before each print, so it speaks of the last one alone.
 */
#include "tests/main/services/ServicesFixture.h"

#include "platform/common/SettingsCollection.h"
#include "platform/report/ReportControl.h"
#include "tests/support/PdfText.h"

namespace {

// The card printed through the navigator, written to PDF and read back.
class ServiceCard : public Services
{
protected:
    void SetUp() override
    {
        Services::SetUp();
        // The path of the layouts has to be set before ReadFolders, which takes the folders from
        // the settings.
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        CommonApplication::instance().environment().ReadFolders();
        // The class is entered in capitals, while print() asks for it in mixed case.
        nav.host.classes[QStringLiteral("SCHEDAPRESTAZIONE_PRN")] = [] { return new SchedaPrestazione_prn; };
        nav.navigator.setReportOutput({[this](QObject *report) {
                                           // The number goes up with each print, so a test that
                                           // prints twice does not write over its first PDF.
                                           const QString file = folder.file(QStringLiteral("scheda%1.pdf").arg(++printed));
                                           qobject_cast<ReportControl *>(report)->ExportPdf(file);
                                           text = PdfText::pages(file).join(QLatin1Char(' '));
                                       },
                                       {}});
    }
    bool print(const KvValue &ids)
    {
        // Text and errors of the print before are dropped first: after a refusal the text must be
        // empty and the errors must be those of this call. False means either that the request
        // could not be made or that its run failed.
        text.clear();
        ErrorReporter::instance().Clear();
        PrintRequest request = nav.navigator.PrintObject(QStringLiteral("SchedaPrestazione_prn"));
        if (!request.isValid())
            return false;
        request.parameters()->item(QStringLiteral("IDProgressivo")).setValue(ids);
        return request.Run();
    }
    // Capitals count here: "Euro" does not match "EURO", and the descriptions have to be looked
    // for in capitals, as they are printed.
    int count(const QString &word) const { return text.count(word); }

    QString text;
    int printed = 0;
};

TEST_F(ServiceCard, AllThePersonsOfTheServiceWithTheSexAndTheUndeterminedAmount)
{
    const int anna = work.addPerson({{"Denominazione", "Bianchi Anna"}, {"Cognome", "Bianchi"}, {"Nome", "Anna"}, {"Sesso", 2}});
    const int carlo = work.addPerson({{"Denominazione", "Verdi Carlo"}, {"Cognome", "Verdi"}, {"Nome", "Carlo"}});
    const int beta = work.addCompany({{"Denominazione", "Beta Srl"}});
    // One service with two persons gives one registration but two cards. Carlo has no card of his
    // own: he appears on the company's, as the person acting for it.
    const int id = work.addService({WorkingServices::Person(beta, carlo, QStringLiteral("1")), WorkingServices::Person(anna)},
                                   {{"Descrizione", "Perizia"}, {"ImportoEuro", 0.0}, {"ImportoIndeterminato", 1}, {"IDValute", 0}});
    const int row = registra(id);
    const int other = registra(service(work.addPerson(), {{"Descrizione", "Altra"}}));

    // A legal person whose archive subject carries a sex other than 1 or 2 hides the field.
    execute(QStringLiteral("UPDATE regarchSoggetti SET idSesso = '9' WHERE Denominazione LIKE 'BETA%'"));
    ASSERT_TRUE(print(row)) << errors().join(QLatin1Char('\n')).toStdString();
    // Both persons of the service, not the other registration.
    EXPECT_TRUE(text.contains(QStringLiteral("BIANCHI ANNA"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BETA SRL"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ALTRA")));
    EXPECT_EQ(count(QStringLiteral("Prestazione: PERIZIA")), 2) << text.toStdString();
    // The acting person only under the company; the sex of the natural person only.
    EXPECT_EQ(count(QStringLiteral("Per conto di")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("VERDI CARLO"), Qt::CaseInsensitive));
    EXPECT_EQ(count(QStringLiteral("Sesso: F")), 1) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Sesso: M")), 1) << "the acting person's: " << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Sesso: 9")), 0) << text.toStdString();
    // Undetermined: the words in place of the amount, no currency label.
    EXPECT_EQ(count(QStringLiteral("non determinabile")), 2);
    EXPECT_EQ(count(QStringLiteral("Euro")), 0);

    // A list of two: each brings its own service.
    ASSERT_TRUE(print(QStringLiteral("%1, %2").arg(other).arg(row)));
    EXPECT_EQ(count(QStringLiteral("Prestazione: ALTRA")), 1);
    EXPECT_EQ(count(QStringLiteral("Prestazione: PERIZIA")), 2);
    // A determined amount after undetermined ones gets its label back.
    EXPECT_EQ(count(QStringLiteral("Euro 15.000,00")), 1) << text.toStdString();
}

// Numbers restart every year: the cards of 000001 of two years are two registrations, each
// named with its year.
TEST_F(ServiceCard, TheSameNumberOfTwoYearsIsTwoRegistrations)
{
    const int first = registra(service(work.addPerson(), {{"Descrizione", "Prima"}, {"DataRegistrazione", "20240315"}}));
    const int second = registra(service(work.addPerson(), {{"Descrizione", "Seconda"}, {"DataRegistrazione", "20250315"}}));
    // The ids are passed with 2025 first, yet 2024 must be printed first: the order of the cards
    // does not come from the order of the list.
    ASSERT_TRUE(print(QStringLiteral("%1, %2").arg(second).arg(first))) << errors().join(QLatin1Char('\n')).toStdString();
    const qsizetype a = text.indexOf(QStringLiteral("Registrazione n. 000001/2024 Prestazione: PRIMA"));
    const qsizetype b = text.indexOf(QStringLiteral("Registrazione n. 000001/2025 Prestazione: SECONDA"));
    EXPECT_GE(a, 0) << text.toStdString();
    // A missing second card fails here as well: its position would be -1, which is not beyond that
    // of the first.
    EXPECT_GT(b, a) << text.toStdString();
}

TEST_F(ServiceCard, BothVersionsOfARectifiedRegistration)
{
    const int anna = work.addPerson({{"Denominazione", "Bianchi Anna"}});
    const int row = registra(service(anna, {{"Descrizione", "Prima versione"}}));
    auto engine = Regarch::createManager();
    const int copy = engine->RecuperaPrestazione(row);
    ASSERT_FALSE(engine->lastCallFailed());
    // The rectification goes by way of the copy: it is changed in tmpPrestazioni, then
    // ModificaPrestazione writes it to the archive as a new row, while the old row stays. The new
    // one has the highest id.
    execute(QStringLiteral("UPDATE tmpPrestazioni SET Descrizione = 'Seconda versione'"));
    engine->ModificaPrestazione(copy, row, QStringLiteral("20240401"));
    ASSERT_FALSE(engine->lastCallFailed()) << errors().join(QLatin1Char('\n')).toStdString();
    const int current = scalar(QStringLiteral("SELECT max(idPrestazione) FROM regarchPrestazioni")).toInt();
    ASSERT_NE(current, row);

    // Asked by the old id or by the new one, the print must bring both versions, each with the
    // word for its state.
    for (int id : {row, current}) {
        ASSERT_TRUE(print(id));
        EXPECT_TRUE(text.contains(QStringLiteral("PRIMA VERSIONE")) && text.contains(QStringLiteral("SECONDA VERSIONE")))
            << id << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Sostituita")) && text.contains(QStringLiteral("Rettificata"))) << text.toStdString();
    }
}

TEST_F(ServiceCard, OnlyWholeNumbersReachTheStatement)
{
    const int row = registra(service(work.addPerson()));
    struct Case
    {
        const char *ids;
        const char *error;
    };
    // The first two are not lists of numbers and are refused with a message that quotes them. The
    // empty text and 999 pass as lists but find no registration, which is a different message.
    const Case cases[] = {
        {"0) OR (1=1", "«0) OR (1=1» non è un elenco di identificativi di prestazione."},
        {"1; DROP TABLE regarchPrestazioni", "«1; DROP TABLE regarchPrestazioni» non è un elenco di identificativi di prestazione."},
        {"", "Nessun record selezionato"},
        {"999", "Nessun record selezionato"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ids);
        EXPECT_FALSE(print(QString::fromUtf8(c.ids)));
        EXPECT_TRUE(text.isEmpty());
        // The whole message must match, not a part of it. The texts hold accents and angle quotes,
        // hence the conversion from UTF-8.
        EXPECT_TRUE(shownErrors().contains(QString::fromUtf8(c.error))) << shownErrors().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchPrestazioni")), QStringLiteral("1"));
    // Blanks around a number are accepted, so the check on the ids is not stricter than it needs
    // to be.
    EXPECT_TRUE(print(QStringLiteral(" %1 ").arg(row)));
}

} // namespace
