#include "tests/archive_engine/ArchiveFixture.h"
#include "platform/common/CommonApplication.h"
#include "platform/errors/ErrorNumbers.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

const QString kBlank8 = QString(8, QLatin1Char(' '));
const QString kAlreadyRegistered =
    QStringLiteral("La prestazione è già stata registrata nell'archivio da un'altra postazione: questa registrazione non è stata eseguita.");

} // namespace

class Registering : public ArchiveFixture
{
};

TEST_F(Registering, AServiceBecomesTheFirstRegistrationOfItsYearAndLeavesTheWorkingTables)
{
    const int client = work.addPerson();
    const int service = work.addService({{client}});
    manager->SalvaRegistrazione(service);

    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_TRUE(errors().entries().isEmpty());
    EXPECT_TRUE(shownEntries().isEmpty());
    const QList<QVariantMap> rows = registrations();
    ASSERT_EQ(rows.size(), 1);
    expectColumns(rows.first(), {{"idProgressivo", "000001"},
                                 {"Data", "20240315"},
                                 {"DataFinePrestazione", "20240630"},
                                 {"DataRettifica", kBlank8},
                                 {"Descrizione", "CONSULENZA FISCALE"},
                                 {"Divisa", "EUR"},
                                 {"idCliente", QString::number(client)},
                                 {"idSoggetto", " "},
                                 {"idFrazione", 0},
                                 {"idProfessionista", "    "},
                                 {"idRettificato", 0},
                                 {"idStato", 0},
                                 {"idStudio", QString(11, QLatin1Char(' '))},
                                 {"Importo", 15000},
                                 {"TipoRegistrazione", 0},
                                 {"Multipla", service}});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Prestazioni").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DettaglioPrestazioni").toInt(), 0);

    const QList<QVariantMap> versions = subjects();
    ASSERT_EQ(versions.size(), 1);
    expectColumns(versions.first(), {{"idCodice", QString::number(client)},
                                     {"idStato", 0},
                                     {"idRettificato", 0},
                                     {"DataRettifica", kBlank8},
                                     {"Denominazione", "ROSSI MARIO"},
                                     {"CodiceFiscale", "RSSMRA80A01H0001"},
                                     {"AttivitaLavorativa", "DIPENDENTE"},
                                     {"AutoritaRilascioDocumento", "COMUNE DI ROMA"},
                                     {"Indirizzo", "VIA APPIA 1"},
                                     {"idDocumento", "01"},
                                     {"idIdentificazione", "A"},
                                     {"idSesso", "1"},
                                     {"idStudio", QString(11, QLatin1Char(' '))},
                                     {"idProfessionista", "    "}});
    const QVariant version = versions.first().value("idSoggetto");
    EXPECT_EQ(scalar(QStringLiteral("SELECT idSoggettoRegarch FROM Soggetto WHERE IDSoggetto=%1").arg(client)), version);
    expectColumns(row("SELECT * FROM sgnSoggetti"), {{"idSoggettoRegarch", version}, {"idLegaleRappresentante", version},
                                                               {"TipoLegame", "0"}, {"Cognome", "ROSSI"}, {"rlCognome", " "}});
    expectColumns(row("SELECT * FROM regarchProgressivi"),
                  {{"Tabella", 1}, {"Anno", 2024}, {"Serie", ""}, {"idStudioRegarch", 0}, {"Progressivo", 1}});

    registerOne();
    EXPECT_EQ(registrations().last().value("idProgressivo").toString(), "000002");
}

struct NumberingCase
{
    const char *name;
    const char *serie;
    int progressivo;   // -1: the year has no counter yet
    const char *date;
    const char *number;
    int counterAfter;
};

void PrintTo(const NumberingCase &c, std::ostream *out)
{
    *out << c.name;
}


class Numbering : public ArchiveFixture, public ::testing::WithParamInterface<NumberingCase>
{
};

TEST_P(Numbering, DrawsTheNextNumberOfTheYear)
{
    const NumberingCase &c = GetParam();
    if (c.progressivo >= 0)
        databases().regarchConnection().Execute(
            QStringLiteral("INSERT INTO regarchProgressivi (Tabella, Anno, Serie, idStudioRegarch, Progressivo) VALUES (1, %1, '%2', 0, %3)")
                .arg(QString::fromLatin1(c.date).left(4), QLatin1String(c.serie))
                .arg(c.progressivo));
    registerOne({}, {{"DataRegistrazione", c.date}});
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_EQ(registrations().value(0).value("idProgressivo").toString(), QLatin1String(c.number));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Progressivo FROM regarchProgressivi WHERE Tabella=1 AND Anno=%1")
                         .arg(QString::fromLatin1(c.date).left(4)))
                  .toInt(),
              c.counterAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, Numbering,
                         ::testing::Values(NumberingCase{"NewYearOpensItsCounter", "", -1, "20260102", "000001", 1},
                                           NumberingCase{"CounterGoesOn", "", 41, "20240315", "000042", 42},
                                           NumberingCase{"SeriesComesFirst", "b/", 41, "20240315", "B/000042", 42},
                                           NumberingCase{"SevenDigitsPastAMillion", "", 999999, "20240315", "1000000", 1000000},
                                           NumberingCase{"OldYearWithItsCounter", "", 5, "20050301", "000006", 6}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Registering, AYearBefore2006WithoutCounterOrAfterTheCurrentOneIsRefusedAndNothingChanges)
{
    const QString next = QString::number(QDate::currentDate().year() + 1);
    const QString later = QStringLiteral("Non è possibile inserire una registrazione per l'anno %1: è successivo all'anno in corso!");
    const struct
    {
        QString date;
        bool counter;   // the year has a counter row already
        QString message;
    } cases[] = {
        {QStringLiteral("20051231"), false, QStringLiteral("Non è possibile inserire una registrazione per anni precedenti il 2006!")},
        {next + QStringLiteral("0101"), false, later.arg(next)},
        {QStringLiteral("20310615"), false, later.arg(QStringLiteral("2031"))},
        {next + QStringLiteral("0301"), true, later.arg(next)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.date));
        ui = ScriptedInteraction::install();
        errors().Clear();
        if (c.counter)
            databases().regarchConnection().Execute(
                QStringLiteral("INSERT INTO regarchProgressivi (Tabella, Anno, Serie, idStudioRegarch, Progressivo) VALUES (1, %1, '', 0, 0)")
                    .arg(c.date.left(4)));
        const int service = work.addService({{work.addPerson()}}, {{"DataRegistrazione", c.date}});
        const QStringList before = snapshot();
        manager->SalvaRegistrazione(service);

        EXPECT_TRUE(manager->lastCallFailed());
        EXPECT_TRUE(shownTexts().contains(c.message)) << qPrintable(shownTexts().join(QLatin1Char('\n')));
        EXPECT_EQ(snapshot(), before);
        expectOnlyFailure(ErrorNumbers::Abandoned, "Regarch.RegarchManager_C.SalvaRegistrazione");
    }
}

TEST_F(Registering, ABlankDateOrAnUnknownServiceMovesNoCounter)
{
    databases().regarchConnection().Execute(
        "INSERT INTO regarchProgressivi (Tabella, Anno, Serie, idStudioRegarch, Progressivo) VALUES (1, 2024, '', 0, 7)");
    const int blankDate = work.addService({{work.addPerson()}}, {{"DataRegistrazione", ""}});
    for (const int service : {blankDate, 999}) {
        SCOPED_TRACE(service);
        manager->SalvaRegistrazione(service);
        EXPECT_TRUE(manager->lastCallFailed());
        EXPECT_EQ(scalar("SELECT Progressivo FROM regarchProgressivi").toInt(), 7);
        EXPECT_TRUE(registrations().isEmpty());
    }
}

TEST_F(Registering, AServiceWithThreePersonsGivesThreeRowsUnderOneNumber)
{
    const int first = work.addPerson();
    const int company = work.addCompany();
    const int represented = work.addPerson({{"Cognome", "Bianchi"}, {"Nome", "Anna"}});
    const int third = work.addPerson({{"Cognome", "Verdi"}});
    const int service = work.addService({{first}, {company, represented, "1"}, {third}});
    manager->SalvaRegistrazione(service);

    EXPECT_FALSE(manager->lastCallFailed());
    const QList<QVariantMap> rows = registrations();
    ASSERT_EQ(rows.size(), 3);
    const QStringList clients{QString::number(first), QString::number(company), QString::number(third)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectColumns(rows.at(i), {{"idProgressivo", "000001"}, {"TipoRegistrazione", 2}, {"idFrazione", 0},
                                   {"idStato", 0}, {"idRettificato", 0}, {"Multipla", service}, {"idCliente", clients.at(i)}});
    }
    expectColumns(rows.at(1), {{"idSoggetto", QString::number(represented)}, {"CodiceLegame", "1"}});
    EXPECT_EQ(subjects().size(), 4);
    EXPECT_EQ(scalar("SELECT Progressivo FROM regarchProgressivi").toInt(), 1);
}

TEST_F(Registering, SplitGroupsShareOneNumberAndCountTheirFractionsOn)
{
    QList<int> services;
    for (int i = 0; i < 6; ++i)
        services << work.addService({{work.addPerson()}}, {{"ImportoEuro", 5000.0}});
    manager->SalvaRegistrazioni({services[0], services[1]}, true);
    manager->SalvaRegistrazioni({services[2], services[3]}, true);
    manager->SalvaRegistrazioni({services[4], services[5]}, false);
    EXPECT_FALSE(manager->lastCallFailed());

    const QList<QVariantMap> rows = registrations();
    ASSERT_EQ(rows.size(), 6);
    const struct
    {
        const char *number;
        int kind;
        int fraction;
    } expected[] = {{"000001", 1, 1}, {"000001", 1, 2}, {"000002", 1, 3}, {"000002", 1, 4}, {"000003", 0, 0}, {"000004", 0, 0}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        expectColumns(rows.at(i), {{"idProgressivo", expected[i].number}, {"TipoRegistrazione", expected[i].kind},
                                   {"idFrazione", expected[i].fraction}, {"Multipla", services.at(i)}});
    }

    manager->SalvaRegistrazioni({}, false);
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_EQ(registrations().size(), 6);
}

TEST_F(Registering, AServiceOfUndeterminedAmountIsRegisteredWithoutCurrency)
{
    registerOne({}, {{"ImportoEuro", 0.0}, {"IDValute", 0}, {"ImportoIndeterminato", 1}});
    EXPECT_FALSE(manager->lastCallFailed());
    expectColumns(registrations().value(0), {{"Importo", 0}, {"Divisa", ""}, {"idProgressivo", "000001"}});
}

TEST_F(Registering, NamesAndTextsKeepTheArchiveFormAndStayData)
{
    const int representative = work.addPerson({{"Cognome", "D'Angelo"}, {"Nome", "Lucia"}, {"Sesso", 2}});
    const int person = work.addPerson({{"Cognome", "D'Angelo"}, {"Nome", "Nicolò"}, {"ComuneResidenza", "Agliè"}});
    const int company = work.addCompany({{"Denominazione", "Bar: \"@Sole\" , ')"}, {"IDRappresentanteLegale", representative}});
    const int service = work.addService({{person}, {company}},
                                        {{"Descrizione", "Consulenza  dell'anno   più"}, {"ImportoEuro", 1234.5}});
    manager->SalvaRegistrazione(service);
    EXPECT_FALSE(manager->lastCallFailed());

    expectColumns(registrations().value(0), {{"Descrizione", "CONSULENZA DELL'ANNO PIÙ"}, {"Importo", 1234.5}});
    const QList<QVariantMap> versions = subjects();
    ASSERT_EQ(versions.size(), 2);
    expectColumns(versions.at(0), {{"Denominazione", "D´ANGELO NICOLO´"}, {"Comune", "AGLIÈ"}});
    expectColumns(versions.at(1), {{"Denominazione", "BAR: \"@SOLE\" , ´) SRL"}, {"idSesso", " "}, {"idDocumento", " "}});
    const QVariantMap extension =
        row(QStringLiteral("SELECT * FROM sgnSoggetti WHERE idSoggettoRegarch=%1").arg(versions.at(1).value("idSoggetto").toInt()));
    expectColumns(extension, {{"NaturaGiuridica", "SRL"},
                              {"SiglaSoggetto", "ALFA"},
                              {"slComune", "MILANO"},
                              {"rlCognome", "D'Angelo"},
                              {"rlNome", "Lucia"},
                              {"rlidSesso", "2"},
                              {"rlComune", "Roma"},
                              {"rlDataNascita", "19800101"},
                              {"rlPaeseEstero", ""}});
}

TEST_F(Registering, ASubjectGetsANewVersionOnlyWhenItsDataChanged)
{
    const int client = work.addPerson();
    manager->SalvaRegistrazione(work.addService({{client}}));
    manager->SalvaRegistrazione(work.addService({{client}}));
    EXPECT_EQ(subjects().size(), 1);

    work.update("Soggetto", "IDSoggetto", client, {{"IndirizzoResidenza", "Via Nuova 2"}});
    manager->SalvaRegistrazione(work.addService({{client}}, {{"DataRegistrazione", "20240320"}}));
    EXPECT_FALSE(manager->lastCallFailed());
    QList<QVariantMap> versions = subjects();
    ASSERT_EQ(versions.size(), 2);
    expectColumns(versions.at(0), {{"idStato", 3}, {"DataRettifica", "20240320"}});
    expectColumns(versions.at(1), {{"idStato", 1}, {"DataRettifica", "20240320"}, {"idRettificato", versions.at(0).value("idSoggetto")},
                                   {"Indirizzo", "VIA NUOVA 2"}});
    EXPECT_EQ(scalar(QStringLiteral("SELECT idSoggettoRegarch FROM Soggetto WHERE IDSoggetto=%1").arg(client)),
              versions.at(1).value("idSoggetto"));
    expectColumns(row("SELECT * FROM sgnSoggetti"), {{"idSoggettoRegarch", versions.at(1).value("idSoggetto")}});
    // The registration itself is new: its row is not dated by the subject's change.
    expectColumns(registrations().last(), {{"idStato", 0}, {"DataRettifica", kBlank8}, {"idProgressivo", "000003"}});

    work.update("Soggetto", "IDSoggetto", client, {{"Cognome", "Rossini"}});
    manager->SalvaRegistrazione(work.addService({{client}}, {{"DataRegistrazione", "20240325"}}));
    EXPECT_FALSE(manager->lastCallFailed());
    versions = subjects();
    ASSERT_EQ(versions.size(), 3);
    expectColumns(versions.at(2), {{"idStato", 4}, {"Denominazione", "ROSSINI MARIO"}, {"DataRettifica", "20240325"}});
    const QList<QVariantMap> rows = registrations();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows.at(i).value("idStato").toInt(), 4) << i;
    EXPECT_EQ(rows.at(3).value("idStato").toInt(), 0);
}

TEST_F(Registering, AFailureInsideAGroupLeavesArchiveAndWorkingTablesAsBefore)
{
    registerOne();
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split);
        ui = ScriptedInteraction::install();
        const QList<int> services{work.addService({{work.addPerson()}}), work.addService({{work.addPerson()}}, {{"Descrizione", ""}}),
                                  work.addService({{work.addPerson()}})};
        const QStringList before = snapshot();
        manager->SalvaRegistrazioni(services, split);

        EXPECT_TRUE(manager->lastCallFailed());
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(shownTexts().contains(QStringLiteral("Il campo Descrizione non può essere vuoto!\r\nPrestazione n.: %1")
                                              .arg(scalar(QStringLiteral("SELECT NumeroRegistrazione FROM Prestazioni WHERE IDPrestazione=%1")
                                                              .arg(services.at(1)))
                                                       .toInt())));
        expectOnlyFailure(ErrorNumbers::Abandoned, "Regarch.RegarchManager_C.SalvaRegistrazioni");
    }
}

TEST_F(Registering, DecliningTheWarningsAbandonsAndAcceptingThemCommits)
{
    registerOne();
    const int earlier = work.addService({{work.addPerson()}}, {{"DataRegistrazione", "20240301"}});
    const QStringList before = snapshot();
    ui->answer(2);
    manager->SalvaRegistrazione(earlier);

    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    expectOnlyFailure(ErrorNumbers::Abandoned, "Regarch.RegarchManager_C.SalvaRegistrazione");
    ASSERT_EQ(shownEntries().size(), 1);
    EXPECT_EQ(shownEntries().first().number, ErrorNumbers::EngineWarnings);
    EXPECT_EQ(ui->shown().last().flags, static_cast<int>(ErrorReporter::Presentation::AskContinue));

    ui->answer(1);
    errors().Clear();
    manager->SalvaRegistrazione(earlier);
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_TRUE(errors().entries().isEmpty());
    EXPECT_EQ(registrations().size(), 2);
}

TEST_F(Registering, TheSamePersonTwiceIsRefusedAndEarlierFindingsStay)
{
    registerOne();
    const int client = work.addPerson();
    const int service = work.addService({{client}, {client}}, {{"DataRegistrazione", "20240301"}});
    const QStringList before = snapshot();
    manager->SalvaRegistrazione(service);

    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    const QStringList shown = shownTexts();
    EXPECT_TRUE(shown.contains("La data di registrazione 01/03/2024 è precedente al 15/03/2024, data della registrazione n. 000001/2024 "
                               "già presente nell'archivio. Se la data è errata rispondere No e correggerla; se è quella giusta rispondere Sì: la registrazione avrà un numero successivo pur avendo una data anteriore."))
        << qPrintable(shown.join('\n'));
    EXPECT_TRUE(shown.contains("Non è possile inserire lo stesso soggetto con lo stesso incarico!\r\nPrestazione n.: 2"))
        << qPrintable(shown.join('\n'));
}

TEST_F(Registering, AWriteFailureOtherThanARepeatedPersonIsToldAsWhatItIs)
{
    const QString archiveFile = QFileInfo(firm.mainFile()).dir().filePath("Regarch001.mdb");
    const struct
    {
        const char *name;
        QStringList setUp;   // statements on the firm's connection
        QString shown;       // what the failure says
    } cases[] = {
        {"RefusedByTheDatabase",
         {"CREATE TEMP TRIGGER refuse BEFORE INSERT ON regarch.regarchPrestazioni BEGIN SELECT RAISE(ABORT, 'archivio in verifica'); END"},
         QStringLiteral("Il database ha rifiutato i dati: un vincolo non è rispettato.\r\nDettaglio: archivio in verifica")},
        {"ReadOnlyArchive",
         {"DETACH DATABASE regarch", QStringLiteral("ATTACH DATABASE 'file:%1?mode=ro' AS regarch").arg(archiveFile)},
         QStringLiteral("Il database è in sola lettura: la modifica non può essere scritta.\r\nDettaglio: attempt to write a readonly database")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui = ScriptedInteraction::install();
        errors().Clear();
        const int service = work.addService({{work.addPerson()}});
        for (const QString &statement : c.setUp)
            databases().mainConnection().Execute(statement);
        const QStringList before = snapshot();
        manager->SalvaRegistrazione(service);

        EXPECT_TRUE(manager->lastCallFailed());
        EXPECT_EQ(snapshot(), before);
        const QStringList shown = shownTexts();
        EXPECT_TRUE(shown.contains(c.shown)) << qPrintable(shown.join(QLatin1Char('\n')));
        for (const QString &text : shown)
            EXPECT_FALSE(text.startsWith(QStringLiteral("Non è possile inserire lo stesso soggetto"))) << qPrintable(text);
    }
}

TEST_F(Registering, AWorkingServiceThatIsNotDeletedIsNotRegistered)
{
    const int service = work.addService({{work.addPerson()}});
    databases().mainConnection().Execute(
        "CREATE TEMP TRIGGER keep_service BEFORE DELETE ON main.Prestazioni BEGIN SELECT RAISE(IGNORE); END");
    const QStringList before = snapshot();
    manager->SalvaRegistrazione(service);

    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    expectOnlyFailure(ErrorNumbers::UserMessage, "Regarch.RegarchManager_C.SalvaRegistrazione");
    EXPECT_EQ(errors().item(1).description, kAlreadyRegistered);
}

TEST_F(Registering, TwoProcessesRegisteringAtOnceGetDistinctConsecutiveNumbers)
{
    constexpr int kEach = 15;
    QList<int> services[2];
    for (int i = 0; i < 2 * kEach; ++i)
        services[i % 2] << work.addService({{work.addPerson()}});
    const QStringList failures = inProcesses(2, [&](int process) {
        int failed = 0;
        auto own = Regarch::createManager();
        for (const int service : services[process]) {
            own->SalvaRegistrazione(service);
            failed += own->lastCallFailed() ? 1 : 0;
        }
        return QString::number(failed);
    });
    EXPECT_EQ(failures, QStringList({"0", "0"}));

    QStringList numbers;
    for (const QVariantMap &registration : registrations())
        numbers << registration.value("idProgressivo").toString();
    numbers.sort();
    QStringList expected;
    for (int i = 1; i <= 2 * kEach; ++i)
        expected << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(scalar("SELECT Progressivo FROM regarchProgressivi").toInt(), 2 * kEach);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Prestazioni").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regarchSoggetti").toInt(), 2 * kEach);
}

TEST_F(Registering, ProcessesRegisteringTheSameServicesAtOnceRegisterEachOnceAndTellTheOthersWhy)
{
    constexpr int kProcesses = 4;
    constexpr int kServices = 40;
    QList<int> services;
    for (int i = 0; i < kServices; ++i)
        services << work.addService({{work.addPerson()}});
    // The last process consolidates the whole list in one call, the others register the
    // services one by one. One line per call: "ok", or what the refused call showed.
    const QStringList outcomes = inProcesses(kProcesses, [&](int process) {
        const bool group = process == kProcesses - 1;
        QStringList lines;
        auto own = Regarch::createManager();
        const auto call = [&](const std::function<void()> &registration, int services) {
            // As the grids do: what an earlier call left has been shown.
            errors().Clear();
            const int shown = ui->shown().size();
            registration();
            QStringList told;
            for (int i = shown; i < ui->shown().size(); ++i)
                for (const ErrorEntry &entry : ui->shown().at(i).entries)
                    told << entry.description;
            lines << (own->lastCallFailed() ? told.join(QStringLiteral(" | ")) : QStringLiteral("ok %1").arg(services));
        };
        if (group)
            call([&] { own->SalvaRegistrazioni(services, false); }, kServices);
        else
            for (const int service : services)
                call([&] { own->SalvaRegistrazione(service); }, 1);
        return lines.join(QLatin1Char('\n'));
    });

    int registered = 0;
    for (int process = 0; process < kProcesses; ++process) {
        const QStringList lines = outcomes.at(process).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), process == kProcesses - 1 ? 1 : kServices);
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("ok "))) {
                registered += line.mid(3).toInt();
                continue;
            }
            // In a list the services after a refused one are not sent: the operator is told why.
            const QStringList told = line.split(QStringLiteral(" | "));
            EXPECT_EQ(told.first(), kAlreadyRegistered);
            for (const QString &text : told.mid(1))
                EXPECT_TRUE(text.startsWith(QStringLiteral("Nessuna delle prestazioni inviate insieme è stata registrata"))) << qPrintable(text);
        }
    }
    EXPECT_EQ(registered, kServices);

    const QList<QVariantMap> rows = registrations();
    QList<int> registeredServices;
    QStringList numbers;
    for (const QVariantMap &registration : rows) {
        registeredServices << registration.value("Multipla").toInt();
        numbers << registration.value("idProgressivo").toString();
    }
    std::sort(registeredServices.begin(), registeredServices.end());
    EXPECT_EQ(registeredServices, services);
    numbers.sort();
    QStringList expected;
    for (int i = 1; i <= kServices; ++i)
        expected << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(scalar("SELECT Progressivo FROM regarchProgressivi").toInt(), kServices);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Prestazioni").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regarchSoggetti").toInt(), kServices);
}

// The engine judges only what its own call collected: an entry an earlier call left (a
// refusal, an abandonment, a caller's own finding) neither refuses the next registration nor
// is shown by it, and stays in the list for its caller.
TEST_F(Registering, AnEarlierCallsEntriesNeitherRefuseNorShowWithTheNextRegistration)
{
    manager->SalvaRegistrazione(work.addService({{work.addPerson()}}, {{"Descrizione", ""}}));
    ASSERT_TRUE(manager->lastCallFailed());
    errors().Add(1234, "Un errore del chiamante", "Chiamante");
    const QList<ErrorEntry> left = errors().entries();
    ASSERT_GE(left.size(), 2);
    ui = ScriptedInteraction::install();

    manager->SalvaRegistrazione(work.addService({{work.addPerson()}}));
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_EQ(registrations().size(), 1);
    EXPECT_TRUE(ui->shown().isEmpty());
    ASSERT_EQ(errors().count(), left.size());
    for (int i = 0; i < left.size(); ++i)
        EXPECT_EQ(errors().item(i + 1).description, left.at(i).description);

    // A warning of its own is asked alone, and declining it leaves the earlier entries as well.
    ui->answer(2);
    manager->SalvaRegistrazione(work.addService({{work.addPerson()}}, {{"DataRegistrazione", "20240301"}}));
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(registrations().size(), 1);
    ASSERT_EQ(shownEntries().size(), 1);
    EXPECT_TRUE(shownEntries().first().description.startsWith("La data di registrazione 01/03/2024"));
    EXPECT_EQ(errors().count(), left.size() + 1);
    EXPECT_EQ(errors().item(left.size()).description, left.last().description);
}

// A split group is registered as the working register holds it when the call runs: a member
// another workstation unlinked after the tick stays a single service and the operator is told;
// a group another workstation registered first is told as only that.
TEST_F(Registering, ASplitGroupIsRegisteredAsTheWorkingRegisterHoldsItUnderTheLock)
{
    const int person = work.addPerson();
    QList<int> group;
    for (const char *day : {"20240401", "20240402", "20240403"})
        group << work.addService({{person}}, {{"DataRegistrazione", day}, {"ImportoEuro", 6000.0}});
    for (const int id : group)
        work.update("Prestazioni", "IDPrestazione", id, {{"Frazione", -group.first()}});
    // Unlinked on another workstation after the tick.
    work.update("Prestazioni", "IDPrestazione", group.at(1), {{"Frazione", 0}});
    const int numero = scalar(QStringLiteral("SELECT NumeroRegistrazione FROM Prestazioni WHERE IDPrestazione = %1").arg(group.at(1))).toInt();
    ui->answer(1);
    manager->SalvaRegistrazioni(group, true);
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("La prestazione n. %1 del 02/04/2024 non fa più parte del gruppo frazionato: è stata "
                                                       "staccata dal gruppo da un'altra postazione dopo la selezione. Il gruppo viene "
                                                       "registrato senza di essa; la prestazione resta una prestazione singola, da "
                                                       "consolidare a parte.")
                                            .arg(numero)});
    QStringList multiple;
    for (const QVariantMap &row : registrations())
        multiple << row.value("Multipla").toString();
    EXPECT_EQ(multiple, (QStringList{QString::number(group.at(0)), QString::number(group.at(2))}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Prestazioni").toInt(), 1);

    // The loser of two workstations consolidating the same group reads only what happened.
    ui = ScriptedInteraction::install();
    errors().Clear();
    manager = Regarch::createManager();
    manager->SalvaRegistrazioni({group.at(0), group.at(2)}, true);
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(shownTexts(), QStringList{kAlreadyRegistered});
    EXPECT_EQ(registrations().size(), 2);
}
