/*
 * Runs registrations and changes through the archive engine with deliberately defective or unusual
 * data and checks which findings are shown. The table-driven suites build working rows, let the
 * engine process them and look for the expected text, while a snapshot taken just before the call
 * proves that a refusal left no trace. The single tests cover several parties on one row, warnings
 * answered with 1 or 2, and dates older than what the archive holds. An answer has to be scripted
 * before the call that asks for it, and installing a new interaction starts an empty record of
 * what was shown.
 */
#include "tests/archive_engine/ArchiveFixture.h"
#include "platform/errors/ErrorNumbers.h"

#include <limits>

namespace {

// The literal does not fit a 32-bit int and is therefore unsigned; the cast turns it into the
// negative number that the entries are compared with, here -2147221414.
constexpr int kSubjectEntry = static_cast<int>(0x8004005A);
constexpr int kServiceEntry = static_cast<int>(0x8004005B);
// Starts with a blank because it is appended directly to the full stop of the date warnings. Texts
// are compared whole, so a changed letter or blank here fails each test that uses it.
const QString kConsiglio = QStringLiteral(" Se la data è errata rispondere No e correggerla; se è quella giusta rispondere Sì: la registrazione avrà un numero successivo pur avendo una data anteriore.");

// A row built to fail one check: from the working data, or stored with other values.
struct CheckCase
{
    // Becomes the last part of the test's name, so it has to be unique within its suite and may
    // hold only letters, digits and underscores.
    const char *name;
    // ServiceCheck also looks for the key "persons" here. It is no column but a mark that the
    // service is to be built without a client, and its value is not read.
    QVariantMap client;      // working columns of the client
    QVariantMap service;     // working columns of the service
    // Serves defects that the case brings about on the archive row itself instead of in the
    // working data. The table is chosen by the test, so the text holds assignments only, such as
    // "idStato = 7".
    const char *forced;      // assignments on the archive row as written, or nullptr
    // The first line of the finding only; the test appends the line break and the line naming the
    // subject or the service.
    const char *message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CheckCase &c, std::ostream *out)
{
    *out << c.name;
}


} // namespace

class Checks : public ArchiveFixture
{
protected:
    // The entry shown with exactly this text, or a failure.
    ErrorEntry shownEntry(const QString &text) const
    {
        // Compares the whole description, including the "\r\n" and the line after it, and takes
        // the first match. Other findings shown beside the expected one do not matter here.
        for (const ErrorEntry &entry : shownEntries())
            if (entry.description == text)
                return entry;
        // ADD_FAILURE records the failure without leaving the function, so a default entry is
        // returned and the caller's comparisons still run. The first failure reported, with the
        // list of shown texts, is therefore the one to read.
        ADD_FAILURE() << "not shown: " << qPrintable(text) << "\nshown:\n" << qPrintable(shownTexts().join('\n'));
        return {};
    }
    // The default source suits the findings of the checks; a test that expects a run-time error or
    // another source has to pass its own.
    void expectShown(const QString &text, int number, int kind, const QString &source = QStringLiteral("Regarch")) const
    {
        const ErrorEntry entry = shownEntry(text);
        EXPECT_EQ(entry.number, number) << qPrintable(text);
        EXPECT_EQ(entry.kind, kind) << qPrintable(text);
        EXPECT_EQ(entry.source, source) << qPrintable(text);
    }
    // Registers a second service of a fresh client on the given date, answering the warnings.
    void registerOn(const QString &date, int answer)
    {
        // The answer is scripted first because the call runs to its end before control comes back.
        // In the tests below 1 lets the registration go through in spite of the warning and 2
        // makes the call fail.
        ui->answer(answer);
        manager->SalvaRegistrazione(work.addService({{work.addPerson()}}, {{"DataRegistrazione", date}}));
    }
    // Changes the registration of an archive row from its editing copy.
    void rectify(int row, const QString &date)
    {
        // Uses a manager of its own, so the outcome is not found in manager->lastCallFailed().
        // Callers have to read lastFailed instead.
        auto own = Regarch::createManager();
        own->ModificaPrestazione(own->RecuperaPrestazione(row), row, date);
        // Kept before the errors are shown, so that the result tested afterwards is that of the
        // change itself.
        lastFailed = own->lastCallFailed();
        // As the service form does after a failed change.
        if (lastFailed)
            errors().ShowErrors();
    }
    // Holds the outcome of the latest rectify() only; registerOn() leaves it alone and reports
    // through manager.
    bool lastFailed = false;
};

class SubjectCheck : public Checks, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(SubjectCheck, FiresWithItsMessageAndTheSubjectLine)
{
    const CheckCase &c = GetParam();
    // Has to be set up before the registration, since the assignments apply to the row that the
    // call below writes.
    if (c.forced)
        force("regarchSoggetti", QString::fromUtf8(c.forced));
    const int service = work.addService({{work.addPerson(c.client)}});
    // Taken after the working rows are added, so the comparison below covers only what the
    // registration itself does.
    const QStringList before = snapshot();
    manager->SalvaRegistrazione(service);

    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    // Without surname and name the stored name is the blank between them.
    const QString name = c.client.contains("Cognome") ? QStringLiteral(" ") : QStringLiteral("ROSSI MARIO");
    // For the case Sex the full text is "Il campo Sesso non può essere: X\r\nSoggetto: ROSSI
    // MARIO". The case Name blanks both parts and so ends in "Soggetto: " followed by one more
    // blank.
    expectShown(QString::fromUtf8(c.message) + QStringLiteral("\r\nSoggetto: ") + name, kSubjectEntry, ErrorEntry::Failure);
}

// Each case departs from the fixture's valid person in the columns it names and leaves the rest
// alone. A case with a forced assignment leaves the working data valid, so the finding can only
// come from the archive row. The lambda turns the case name into the test name, as in
// "SubjectCheck.FiresWithItsMessageAndTheSubjectLine/Sex" after the prefix "Cases/".
INSTANTIATE_TEST_SUITE_P(
    Cases, SubjectCheck,
    ::testing::Values(
        CheckCase{"Sex", {}, {}, "idSesso = 'X'", "Il campo Sesso non può essere: X"},
        CheckCase{"Code", {}, {}, "idCodice = '-2'", "Il campo Codice non accetta il valore: -2"},
        CheckCase{"TaxCode", {{"CodiceFiscale", ""}}, {}, nullptr, "Il campo Codice fiscale non può essere vuoto!"},
        CheckCase{"Name", {{"Cognome", ""}, {"Nome", ""}}, {}, nullptr, "Il campo Denominazione non può essere vuoto!"},
        CheckCase{"Activity", {{"AttivitaLavorativa", " "}}, {}, nullptr, "Il campo Attività lavorativa non può essere vuoto!"},
        CheckCase{"BirthDate", {{"DataNascita", ""}}, {}, nullptr, "Il campo Data di nascita non può essere vuoto!"},
        CheckCase{"BirthPlace", {{"ComuneNascita", ""}}, {}, nullptr, "Il campo Comune di nascita non può essere vuoto!"},
        CheckCase{"Address", {{"IndirizzoResidenza", ""}}, {}, nullptr, "Il campo Indirizzo di residenza non può essere vuoto!"},
        CheckCase{"Town", {{"ComuneResidenza", ""}}, {}, nullptr, "Il campo Comune di residenza non può essere vuoto!"},
        CheckCase{"Italy", {{"PaeseEsteroResidenza", "Italia"}}, {}, nullptr,
                  "Il campo Paese estero deve essere popolato solo per i non residenti!"},
        CheckCase{"Province", {{"ProvinciaResidenza", ""}}, {}, nullptr, "Il campo Provincia di residenza non può essere vuoto!"},
        CheckCase{"State", {}, {}, "idStato = 7", "Il campo Stato non accetta il valore: 7"},
        CheckCase{"RectificationDate", {}, {}, "idStato = 3", "Il campo Data rettifica non può essere vuoto!"},
        CheckCase{"RectificationDateForm", {}, {}, "DataRettifica = '20241340'", "La data di rettifica non è formalmente corretta."},
        CheckCase{"Firm", {}, {}, "idStudio = '          '", "Il campo Codice studio deve contenere solo spazi!"},
        CheckCase{"Professional", {}, {}, "idProfessionista = ''", "Il campo Codice professionista deve essere vuoto!"},
        CheckCase{"IdentificationKind", {}, {}, "idIdentificazione = ' '", "Il campo Tipo identificazione non può essere vuoto!"},
        CheckCase{"IdentificationDate", {{"DataIdentificazione", ""}}, {}, nullptr,
                  "Il campo Data identificazione non può essere vuoto!"},
        CheckCase{"DocumentKind", {{"lnkTipoDocumento", 0}}, {}, nullptr, "Il campo Tipo documento non può essere vuoto!"},
        CheckCase{"DocumentDate", {{"DataRilascio", ""}}, {}, nullptr, "Il campo Data documento non può essere vuoto!"},
        CheckCase{"DocumentNumber", {{"NumeroDocumento", ""}}, {}, nullptr, "Il campo Numero documento non può essere vuoto!"},
        CheckCase{"DocumentAuthority", {{"AutoritàRilascio", ""}}, {}, nullptr,
                  "Il campo Autorità di rilascio del documento non può essere vuoto!"}),
    [](const auto &info) { return std::string(info.param.name); });

class ServiceCheck : public Checks, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(ServiceCheck, FiresWithItsMessageAndTheServiceLine)
{
    const CheckCase &c = GetParam();
    if (c.forced)
        force("regarchPrestazioni", QString::fromUtf8(c.forced));
    // Only the presence of the key counts. Without it a client is created with the case's columns;
    // with it the list of parties stays empty, which the case Client needs to get the finding
    // about a missing client.
    const int service = c.client.contains("persons") ? work.addService({}, c.service)
                                                      : work.addService({{work.addPerson(c.client)}}, c.service);
    const QStringList before = snapshot();
    manager->SalvaRegistrazione(service);

    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    // The service line reads 1 in each case, even in Number, which blanks idProgressivo on the
    // archive row.
    expectShown(QString::fromUtf8(c.message) + QStringLiteral("\r\nPrestazione n.: 1"), kServiceEntry, ErrorEntry::Failure);
}

// One defect may give more than one finding: Date and BlankDateForm use the same blank date and
// each looks for one of its two messages. The end date cases rely on the fixture's service date of
// 15/03/2024, so 20240314 is one day too early, while 20240231 has eight digits but names no day
// of the calendar. AmountAsText shows that a decimal comma is not read as a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceCheck,
    ::testing::Values(
        CheckCase{"Link", {}, {}, "idSoggetto = '7'", "Il campo Legame non può essere vuoto!"},
        CheckCase{"Date", {}, {{"DataRegistrazione", ""}}, nullptr, "Il campo Data registrazione non può essere vuoto!"},
        CheckCase{"BlankDateForm", {}, {{"DataRegistrazione", ""}}, nullptr, "La data di registrazione non è formalmente corretta."},
        CheckCase{"DateForm", {}, {{"DataRegistrazione", "20241332"}}, nullptr, "La data di registrazione non è formalmente corretta."},
        CheckCase{"RectificationDate", {}, {}, "idStato = 1, idRettificato = 1", "Il campo Data rettifica non può essere vuoto!"},
        CheckCase{"RectificationDateForm", {}, {}, "DataRettifica = '2024'", "La data di rettifica non è formalmente corretta."},
        CheckCase{"Description", {}, {{"Descrizione", "  "}}, nullptr, "Il campo Descrizione non può essere vuoto!"},
        CheckCase{"CurrencyMissing", {}, {{"IDValute", 0}}, nullptr, "Il campo Divisa non può essere vuoto!"},
        CheckCase{"CurrencyWithoutAmount", {}, {{"ImportoEuro", 0.0}}, nullptr,
                  "Il campo Divisa deve essere vuoto quando l'importo è 0: indicare il totale dell'operazione, oppure spuntare "
                  "«Importo non determinabile»."},
        CheckCase{"Client", {{"persons", 0}}, {}, nullptr, "Il campo Cliente non può essere vuoto!"},
        CheckCase{"Subject", {}, {}, "idSoggetto = '-3', CodiceLegame = '1'",
                  "Se nessun soggetto è stato selezionato il campo Soggetto non accetta valori diversi da vuoto!"},
        CheckCase{"Fraction", {}, {}, "TipoRegistrazione = 1", "Il campo Frazione non può essere vuoto!"},
        CheckCase{"Professional", {}, {}, "idProfessionista = '   '", "Il campo Codice professionista deve essere vuoto!"},
        CheckCase{"Number", {}, {}, "idProgressivo = ' '", "Il campo Numero registrazione non può essere vuoto!"},
        CheckCase{"Rectified", {}, {}, "idStato = 1", "Il campo Registrazione rettificata non può essere 0!"},
        CheckCase{"State", {}, {}, "idStato = 5", "Il campo Stato è errato!"},
        CheckCase{"Firm", {}, {}, "idStudio = ''", "Il campo Codice studio deve essere vuoto!"},
        CheckCase{"NegativeAmount", {}, {{"ImportoEuro", -5.0}}, nullptr, "Il campo Importo non può essere negativo!"},
        CheckCase{"Kind", {}, {}, "TipoRegistrazione = 3", "Il campo Tipo registrazione è errato!"},
        CheckCase{"EndDateThatDoesNotExist", {}, {{"DataFinePrestazione", "20240231"}}, nullptr,
                  "La data di fine prestazione 31/02/2024 non esiste!"},
        CheckCase{"EndDateBeforeTheService", {}, {{"DataFinePrestazione", "20240314"}}, nullptr,
                  "La data di fine prestazione 14/03/2024 è precedente alla data della prestazione 15/03/2024!"},
        CheckCase{"AmountAsText", {}, {{"ImportoEuro", "12,5"}}, nullptr, "Il campo Importo non contiene un numero: «12,5»!"},
        CheckCase{"AmountInfinite", {}, {{"ImportoEuro", std::numeric_limits<double>::infinity()}}, nullptr,
                  "Il campo Importo non contiene un numero: «inf»!"},
        CheckCase{"AmountNotANumber", {}, {}, "Importo = 'NaN'", "Il campo Importo non contiene un numero: «NaN»!"}),
    [](const auto &info) { return std::string(info.param.name); });

// A value that the archive would hold longer than its column, or with control characters.
struct ValueCase
{
    const char *name;
    // Chooses between addCompany and addPerson, which decides the columns that the client map may
    // override.
    bool company;
    QVariantMap client;    // working columns of the client
    QVariantMap service;   // working columns of the service
    // Unlike CheckCase::message this is the complete text, with the line for the subject or the
    // service already in it.
    QString shown;         // the finding, empty when the registration is accepted
};

// Stands outside the unnamed namespace because ValueCase does too; GoogleTest looks it up in the
// namespace of the type.
void PrintTo(const ValueCase &c, std::ostream *out)
{
    *out << c.name;
}

class ValueCheck : public Checks, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(ValueCheck, RefusesWhatTheArchiveWouldHoldOtherwiseAndCutsNothing)
{
    const ValueCase &c = GetParam();
    const int client = c.company ? work.addCompany(c.client) : work.addPerson(c.client);
    const int service = work.addService({{client}}, c.service);
    const QStringList before = snapshot();
    manager->SalvaRegistrazione(service);

    // An accepted value must pass in silence: no failure, nothing shown, and exactly one
    // registration in the archive, which was empty before the call.
    if (c.shown.isEmpty()) {
        EXPECT_FALSE(manager->lastCallFailed());
        EXPECT_TRUE(shownTexts().isEmpty()) << qPrintable(shownTexts().join('\n'));
        EXPECT_EQ(registrations().size(), 1);
        return;
    }
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    // Searches the list instead of comparing it, since the same value may lead to further
    // findings.
    EXPECT_TRUE(shownTexts().contains(c.shown)) << qPrintable(shownTexts().join('\n'));
}

// Filled in by QString::arg with all parts at once: field, limit and closing line. For
// "Descrizione", "50" and kService the result is "Il campo Descrizione supera la lunghezza massima
// di 50 caratteri!\r\nPrestazione n.: 1".
const QString kTooLong = QStringLiteral("Il campo %1 supera la lunghezza massima di %2 caratteri!\r\n%3");
const QString kControl = QStringLiteral("Il campo %1 contiene caratteri di controllo, che l'archivio non ammette!\r\n%2");
const QString kService = QStringLiteral("Prestazione n.: 1");
const QString kRossi = QStringLiteral("Soggetto: ROSSI MARIO");

// The description is tried on both sides of its limit: 50 characters pass and 51 are refused.
// Fifty letters è pass as well, although they take 100 bytes in UTF-8, so the limit counts
// characters. The address and the acronym are tried one above their limits of 35 and 150. In
// "Ma\x02rio" the escape ends because r is no hexadecimal digit; a letter from a to f in its place
// would become part of the character code.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueCheck,
    ::testing::Values(
        ValueCase{"LongDescription", false, {}, {{"Descrizione", QString(10000, 'x')}}, kTooLong.arg("Descrizione", "50", kService)},
        ValueCase{"DescriptionOneTooLong", false, {}, {{"Descrizione", QString(51, 'x')}}, kTooLong.arg("Descrizione", "50", kService)},
        ValueCase{"DescriptionAtItsLength", false, {}, {{"Descrizione", QString(50, 'x')}}, QString()},
        // A planned end, and an end on the service's own day.
        ValueCase{"EndDateAfterToday", false, {}, {{"DataFinePrestazione", "20991231"}}, QString()},
        ValueCase{"EndDateOnTheServicesDay", false, {}, {{"DataFinePrestazione", "20240315"}}, QString()},
        ValueCase{"AccentedLettersCountOnce", false, {}, {{"Descrizione", QString(50, QChar(0x00E8))}}, QString()},
        ValueCase{"Tab", false, {}, {{"Descrizione", "Consulenza\tfiscale"}}, kControl.arg("Descrizione", kService)},
        ValueCase{"ControlCharacter", false, {}, {{"Descrizione", "Consulenza\x01"}}, kControl.arg("Descrizione", kService)},
        ValueCase{"LineBreak", false, {}, {{"Descrizione", "Consulenza\r\nfiscale"}}, kControl.arg("Descrizione", kService)},
        ValueCase{"LongAddress", false, {{"IndirizzoResidenza", QString(36, 'v')}}, {}, kTooLong.arg("Indirizzo di residenza", "35", kRossi)},
        ValueCase{"ControlInTheAddress", false, {{"IndirizzoResidenza", "Via\tAppia 1"}}, {}, kControl.arg("Indirizzo di residenza", kRossi)},
        // The report extension holds the name as entered.
        ValueCase{"ControlInAName", false, {{"Nome", "Ma\x02rio"}}, {}, kControl.arg("Nome", "Soggetto: ROSSI MA\x02RIO")},
        ValueCase{"LongCompanyNameIsCutAsBefore", true, {{"Denominazione", QString(100, 'a')}}, {}, QString()},
        ValueCase{"LongAcronymOfTheReportExtension", true, {{"Sigla", QString(151, 's')}}, {},
                  kTooLong.arg("Sigla", "150", "Soggetto: ALFA SRL")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Checks, ALegalPersonNeedsNoBirthDataTaxCodeOrDocumentButAnActivity)
{
    // Leaves blank what SubjectCheck demands of a natural person, and nothing may be shown. The
    // count of two further down relies on this first registration adding no entry.
    const int company = work.addCompany({{"CodiceFiscale", ""}, {"DataNascita", ""}, {"TipoIdentificazione", 0}});
    manager->SalvaRegistrazione(work.addService({{company}}));
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_TRUE(shownEntries().isEmpty());

    const int idle = work.addCompany({{"AttivitaLavorativa", ""}, {"DataIdentificazione", ""}});
    manager->SalvaRegistrazione(work.addService({{idle}}));
    EXPECT_TRUE(manager->lastCallFailed());
    // The exact count shows that the missing activity and identification date are the only
    // findings, so no check meant for natural persons has crept in.
    EXPECT_EQ(shownEntries().size(), 2) << qPrintable(shownTexts().join('\n'));
    expectShown("Il campo Attività lavorativa non può essere vuoto!\r\nSoggetto: ALFA SRL", kSubjectEntry, ErrorEntry::Failure);
    expectShown("Il campo Data identificazione non può essere vuoto!\r\nSoggetto: ALFA SRL", kSubjectEntry, ErrorEntry::Failure);
}

TEST_F(Checks, EachSubjectOfARowEndsItsFindingsWithItsOwnName)
{
    // The two persons lack different fields, so a finding that ended with the other one's name
    // would not match. The second overrides only the surname and is therefore shown as BIANCHI
    // MARIO.
    const int client = work.addPerson({{"DataNascita", ""}});
    const int represented = work.addPerson({{"Cognome", "Bianchi"}, {"ComuneNascita", ""}});
    manager->SalvaRegistrazione(work.addService({{client, represented, "1"}}));
    EXPECT_TRUE(manager->lastCallFailed());
    expectShown("Il campo Data di nascita non può essere vuoto!\r\nSoggetto: ROSSI MARIO", kSubjectEntry, ErrorEntry::Failure);
    expectShown("Il campo Comune di nascita non può essere vuoto!\r\nSoggetto: BIANCHI MARIO", kSubjectEntry, ErrorEntry::Failure);
}

TEST_F(Checks, AMissingNumberEndsTheCheckWithARunTimeError)
{
    // Null is not treated as an empty or zero amount. The check breaks off with number 94, its own
    // method as the source and no line naming the service, unlike the ordinary findings.
    force("regarchPrestazioni", "Importo = NULL");
    registerOne();
    EXPECT_TRUE(manager->lastCallFailed());
    expectShown("Uso non valido di Null", 94, ErrorEntry::Failure, "Regarch.Verifica_C.verificaPrestazione");
}

TEST_F(Checks, APartyMissingFromTheArchiveIsAWarning)
{
    force("regarchPrestazioni", "idCliente = '999'");
    // The finding is only a warning, so it is the answer 2 that makes the call fail.
    ui->answer(2);
    registerOne();
    EXPECT_TRUE(manager->lastCallFailed());
    ASSERT_EQ(shownEntries().size(), 1);
    expectShown("Il cliente con codice 999 non esiste!\r\nPrestazione n.: 1", kServiceEntry, ErrorEntry::Warning, "1");
}

TEST_F(Checks, AClientActingForHimselfIsAWarning)
{
    const int client = work.addPerson();
    ui->answer(1);
    // The same id stands as client and as represented subject. With the answer 1 the registration
    // succeeds, yet the warning must have been shown once.
    manager->SalvaRegistrazione(work.addService({{client, client, "1"}}));
    EXPECT_FALSE(manager->lastCallFailed());
    ASSERT_EQ(shownEntries().size(), 1);
    expectShown("Il cliente ROSSI MARIO rappresenta se stesso!", ErrorNumbers::EngineWarnings, ErrorEntry::Warning);
}

TEST_F(Checks, ARegistrationDatedBeforeTheArchiveIsAWarning)
{
    // Sets the date to be undercut, 15/03/2024. Each later step adds a newer date and registers
    // between the last two: 10 March is before the registration of the 15th, 18 March before the
    // rectification of the 20th, and 21 March before the subject change of the 22nd. That way each
    // warning has a single possible cause.
    registerOne();
    registerOn("20240310", 1);
    EXPECT_FALSE(manager->lastCallFailed());
    expectShown(QStringLiteral("La data di registrazione 10/03/2024 è precedente al 15/03/2024, data della registrazione n. 000001/2024 "
                               "già presente nell'archivio.") + kConsiglio,
                ErrorNumbers::EngineWarnings, ErrorEntry::Warning);
    EXPECT_EQ(registrations().size(), 2);

    // A later rectification of another registration.
    rectify(registrations().first().value("idPrestazione").toInt(), "20240320");
    // The next warning quotes the date of this rectification, so going on after a failure would
    // only give misleading results.
    ASSERT_FALSE(lastFailed);
    // Drops the warning already shown, so that the count of one below concerns the next
    // registration alone.
    ui = ScriptedInteraction::install();
    registerOn("20240318", 1);
    ASSERT_EQ(shownEntries().size(), 1);
    expectShown(QStringLiteral("La data di registrazione 18/03/2024 è precedente al 20/03/2024, data della rettifica della "
                               "registrazione n. 000001/2024 già presente nell'archivio.") + kConsiglio,
                ErrorNumbers::EngineWarnings, ErrorEntry::Warning);

    // A later change of a subject.
    const int client = scalar("SELECT MIN(IDSoggetto) FROM Soggetto").toInt();
    // The archive learns of the new address only through ModificaSoggetto; its date, 22/03/2024,
    // is then the latest one in the archive.
    work.update("Soggetto", "IDSoggetto", client, {{"IndirizzoResidenza", "Via Nuova 2"}});
    manager->ModificaSoggetto(client, "20240322");
    ASSERT_FALSE(manager->lastCallFailed());
    ui = ScriptedInteraction::install();
    registerOn("20240321", 2);
    EXPECT_TRUE(manager->lastCallFailed());
    ASSERT_EQ(shownEntries().size(), 1);
    expectShown(QStringLiteral("La data di registrazione 21/03/2024 è precedente al 22/03/2024, data della variazione dei dati del "
                               "soggetto ROSSI MARIO già presente nell'archivio.") + kConsiglio,
                ErrorNumbers::EngineWarnings, ErrorEntry::Warning);
}

TEST_F(Checks, ARectificationDateBeforeTheArchiveIsAWarning)
{
    const int first = registerOne();
    // Equal to the latest date: nothing to say.
    rectify(first, "20240315");
    EXPECT_FALSE(lastFailed);
    EXPECT_TRUE(shownEntries().isEmpty());

    // Adds a newer service, so that 20 March now lies before the latest service date. The later
    // steps follow the same pattern: 26 March is past the service of the 25th but before the
    // change of the 30th, and 31 March is past that change but before the subject change of 1
    // April.
    const int later = registerOne({}, {{"DataRegistrazione", "20240325"}});
    const QString prestazione = QStringLiteral("La data immessa è inferiore alla data dell'ultima prestazione inserita nell'Regarch."
                                               " Ultima prestazione: 25/03/2024!\r\nPrestazione n.: 000001/2024");
    // The rectification above wrote a new row in state 1, and that row's id, not first, is what
    // later changes have to use. It is read before the second service is rectified, while a single
    // registration has been changed.
    const int current = scalar("SELECT MIN(idPrestazione) FROM regarchPrestazioni WHERE idStato = 1").toInt();
    const QStringList before = snapshot();
    ui->answer(2);
    rectify(current, "20240320");
    EXPECT_TRUE(lastFailed);
    EXPECT_EQ(snapshot(), before);
    expectShown(prestazione, kServiceEntry, ErrorEntry::Warning);

    ui = ScriptedInteraction::install();
    rectify(later, "20240330");
    ASSERT_FALSE(lastFailed);
    ui = ScriptedInteraction::install();
    ui->answer(2);
    // The refusal before this left the archive as it was, so current still names the same row and
    // can be tried again with another date.
    rectify(current, "20240326");
    expectShown("La data immessa è inferiore alla data dell'ultima variazione inserita nell'Regarch. Ultima variazione: 30/03/2024!"
                "\r\nPrestazione n.: 000001/2024",
                kServiceEntry, ErrorEntry::Warning);

    const int client = scalar("SELECT MIN(IDSoggetto) FROM Soggetto").toInt();
    work.update("Soggetto", "IDSoggetto", client, {{"IndirizzoResidenza", "Via Nuova 2"}});
    ui = ScriptedInteraction::install();
    manager->ModificaSoggetto(client, "20240401");
    ASSERT_FALSE(manager->lastCallFailed());
    ui->answer(2);
    rectify(current, "20240331");
    expectShown("La data immessa è inferiore alla data dell'ultima variazione inserita in anagrafica. Ultima variazione: 01/04/2024!"
                "\r\nPrestazione n.: 000001/2024",
                kServiceEntry, ErrorEntry::Warning);
}

TEST_F(Checks, ErrorsAreShownWithoutAQuestionAndTheListIsLeftEmpty)
{
    registerOne();
    // A warning (an earlier date) and an error (no description).
    const int service = work.addService({{work.addPerson()}}, {{"DataRegistrazione", "20240301"}, {"Descrizione", ""}});
    const QStringList before = snapshot();
    // No answer is scripted. With an error in the list the user has nothing to decide, so the
    // warning beside it must not lead to a question.
    manager->SalvaRegistrazione(service);
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(ui->shown().size(), 1);
    // Compared for equality, so a further flag added to Show would fail the test.
    EXPECT_EQ(ui->shown().first().flags, static_cast<int>(ErrorReporter::Presentation::Show));
    EXPECT_GE(shownEntries().size(), 2);
    // The findings are gone from the list once shown; what stays for the caller is the single
    // entry saying that the call was abandoned.
    expectOnlyFailure(ErrorNumbers::Abandoned, "Regarch.RegarchManager_C.SalvaRegistrazione");
}

// A date refused as malformed is compared with no other date of the archive.
TEST_F(Checks, AMalformedDateIsNotComparedWithTheArchive)
{
    // Later than both malformed dates, even when they are compared as plain text, where
    // "2024-03-15" also sorts before "20240701". A comparison with the archive would therefore
    // give a warning.
    registerOne({}, {{"DataRegistrazione", "20240701"}});
    for (const char *date : {"20240230", "2024-03-15"}) {
        SCOPED_TRACE(date);
        // Renewed for each date, so that the texts searched below belong to that date alone.
        ui = ScriptedInteraction::install();
        manager->SalvaRegistrazione(work.addService({{work.addPerson()}}, {{"DataRegistrazione", date}}));
        EXPECT_TRUE(manager->lastCallFailed());
        for (const QString &text : shownTexts())
            EXPECT_FALSE(text.contains("precedente") || text.contains("inferiore")) << qPrintable(text);
        // Both numbers are accepted, which leaves open whether the first refused registration uses
        // up its number.
        EXPECT_TRUE(shownTexts().contains("La data di registrazione non è formalmente corretta.\r\nPrestazione n.: 2")
                    || shownTexts().contains("La data di registrazione non è formalmente corretta.\r\nPrestazione n.: 3"))
            << qPrintable(shownTexts().join('\n'));
    }
}
