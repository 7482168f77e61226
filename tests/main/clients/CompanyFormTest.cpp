#include "archive_engine/Regarch.h"
#include "main/clients/fcAnagraficaPGDataEntry.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/navigator/Navigator.h"
#include "tests/main/clients/CompanyFormFixture.h"
#include "tests/support/UserInput.h"

#include <QTest>

namespace {

class CompanyForm : public CompanyFormFixture
{
protected:
    // A company whose first registration the real archive engine made.
    int registeredCompany() { return registered(company()); }
    void close(AnagraficaPG_f *f)
    {
        f->modifiche().bDatiModificati = false;
        nav->navigator.closeAll();
    }
};

TEST_F(CompanyForm, TheDescriptorOpensANewCompanyReadAnswersTrueDeleteFalse)
{
    fcAnagraficaPGDataEntry descriptor;
    nav->navigator.RunFormClass(&descriptor);
    auto *f = qobject_cast<AnagraficaPG_f *>(nav->navigator.activeForm());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LblHeaders->text(), QStringLiteral("Identificazione persone giuridiche"));
    EXPECT_EQ(descriptor.formAction(), QStringLiteral("AnagraficaPG_F"));
    EXPECT_TRUE(descriptor.fieldsClass()->item(QStringLiteral("IDSoggetto")).key());
    EXPECT_FALSE(f->lblRimuoviTitolare->isEnabled());
    EXPECT_FALSE(f->QXTitolareTemp->isVisibleTo(f));
    person();
    fillCompany(f);
    ASSERT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pinQuestions.isEmpty() && dateQuestions.isEmpty()) << "a new client never touches the archive";
    EXPECT_EQ(f->baseForm()->description(), QStringLiteral("Alfa Servizi"));
    const QString id = value(QStringLiteral("SELECT IDSoggetto FROM Soggetto WHERE TipoSoggetto = 2"));
    EXPECT_EQ(f->baseForm()->recordKey().toString(), id);
    EXPECT_EQ(value(QStringLiteral("SELECT idSoggettoRegarch + IDSoggetto FROM Soggetto WHERE IDSoggetto = %1").arg(id)), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT StatoSoggetto IS NULL OR StatoSoggetto = 0 FROM Soggetto WHERE IDSoggetto = %1").arg(id)),
              QStringLiteral("1")) << "a new client gets no state";

    AnagraficaPG_f *read = openCompany(id.toInt());
    EXPECT_TRUE(read->Read());
    EXPECT_FALSE(read->Delete());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto WHERE IDSoggetto = %1").arg(id)), QStringLiteral("1"));
    openCompany(4711);
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Il soggetto richiesto non è presente in anagrafica.")});
}

TEST_F(CompanyForm, AnArchivedCompanyAsksPinAndDateForEveryChangeButTheDateOfIncorporation)
{
    const int client = registeredCompany();
    AnagraficaPG_f *f = openCompany(client);
    EXPECT_FALSE(f->modifiche().bDatiModificati);
    tab(f->QXDataCostituzione, QStringLiteral("02/03/2010"));
    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pinQuestions.isEmpty() && dateQuestions.isEmpty());
    EXPECT_EQ(versions(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT DataCostituzione FROM Soggetto WHERE IDSoggetto = %1").arg(client)), QStringLiteral("20100302"));

    // The values are compared, not the statement's text: a value naming the date's column is a change.
    f = openCompany(client);
    tab(f->qxDenominazione, QStringLiteral("Alfa, set datacostituzione = 1 where"));
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2024"));
    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pinQuestions.size(), 1);
    EXPECT_EQ(dateQuestions, QStringList{QStringLiteral("Data variazione")});
    EXPECT_EQ(versions(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Denominazione || '/' || StatoSoggetto FROM Soggetto WHERE IDSoggetto = %1").arg(client)),
              QStringLiteral("Alfa, set datacostituzione = 1 where/4"));
    EXPECT_EQ(f->baseForm()->mode(), 0) << "a new-client form follows the save";
    EXPECT_EQ(unexpectedPins + unexpectedDates, 0);
}

TEST_F(CompanyForm, RefusingPinOrDateOrAFailingEngineOrOwnerLeavesEverythingAsItWas)
{
    const int client = registeredCompany();
    const int owner = person({{"CodiceFiscale", "BNCLCU85M41L219I"}, {"Denominazione", "Bianchi Lucia"}});
    execute(QStringLiteral("INSERT INTO TitolariEffettivi (idSoggetto, idSoggettoTitolareEffettivo) VALUES (%1, %2)").arg(client).arg(owner));
    const QStringList before = everything();
    const auto failing = [](const char *table) {
        execute(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                    .arg(CommonApplication::instance().databaseManager().TableName(QString::fromLatin1(table))));
    };
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        int pins, dates;
        bool shown;
    };
    const Case cases[] = {
        {"PIN refused", [this] { typePin(std::nullopt); }, 1, 0, false},
        {"date cancelled", [this] { typePin(QStringLiteral("12345")); typeDate(std::nullopt); }, 1, 1, false},
        {"engine fails", [&] { typePin(QStringLiteral("12345")); typeDate(QStringLiteral("01/04/2024")); failing("regarchSoggetti"); }, 1, 1, true},
        {"owner insert fails", [&] { typePin(QStringLiteral("12345")); typeDate(QStringLiteral("01/04/2024")); failing("TitolariEffettivi"); }, 1, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pinQuestions.clear();
        dateQuestions.clear();
        Utility::PinVerificato = false;
        AnagraficaPG_f *f = openCompany(client);
        tab(f->QXIndirizzoRes, QStringLiteral("Via Nuova 2"));
        c.arrange();
        EXPECT_FALSE(f->Save());
        EXPECT_EQ(pinQuestions.size(), c.pins);
        EXPECT_EQ(dateQuestions.size(), c.dates);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(f->QXIndirizzoRes->text(), QStringLiteral("Via Nuova 2")) << "the form keeps the operator's data";
        EXPECT_EQ(shownErrors().join(QString()).contains(QStringLiteral("guasto")), c.shown) << shownErrors().join(QLatin1Char('|')).toStdString();
        execute(QStringLiteral("DROP TRIGGER IF EXISTS guasto"));
        desk->shown();
    }
    EXPECT_EQ(unexpectedPins + unexpectedDates, 0);
}

TEST_F(CompanyForm, EachCheckAnswersItsCodeWithItsMessage)
{
    const QString same = QStringLiteral("In archivio è già presente una società con la stessa Partita IVA / Denominazione.");
    const QString eeDomicilio = QStringLiteral("La Provincia di Domicilio specificata prevede che venga caricato il Paese Estero d'origine!");
    const QString eeSede = QStringLiteral("La Provincia di Sede Legale specificata prevede che venga caricato il Paese Estero d'origine!");
    struct Case
    {
        const char *name;
        std::function<void(AnagraficaPG_f *)> arrange;
        int flags;
        QList<Reported> messages;
    };
    const Case cases[] = {
        {"everything right", [](AnagraficaPG_f *) {}, 1, {}},
        {"same VAT number", [this](AnagraficaPG_f *) { work->addCompany({{"PartitaIva", QString::fromLatin1(kVat)}, {"CodiceFiscale", "X"}, {"Denominazione", "Beta"}}); }, 11, {{same, 1}}},
        {"same name with an apostrophe",
         [this](AnagraficaPG_f *f) {
             work->addCompany({{"PartitaIva", "1"}, {"CodiceFiscale", "1"}, {"Denominazione", "L'Alfa d'Italia"}});
             f->qxDenominazione->setText(QStringLiteral("L'Alfa d'Italia"));
         },
         11, {{same, 1}}},
        {"same tax code of a person", [this](AnagraficaPG_f *) { person({{"CodiceFiscale", QString::fromLatin1(kVat)}}); }, 11, {{same, 1}}},
        {"same name in the bin", [this](AnagraficaPG_f *) { work->addCompany({{"PartitaIva", "1"}, {"CodiceFiscale", "1"}, {"Denominazione", "Alfa Servizi"}, {"StatoSoggetto", 5}}); }, 11, {{same, 1}}},
        {"no domicile postcode", [](AnagraficaPG_f *f) { f->QXCAPRes->setText(" "); }, 49, {{"Il CAP Sede di Residenza non è stata inserito.", 0}}},
        {"no office postcode", [](AnagraficaPG_f *f) { f->QXCAPSedeLegale->setText(""); }, 49, {{"Il CAP Sede Legale non è stata inserito.", 0}}},
        {"no domicile province", [](AnagraficaPG_f *f) { f->QXProvinciaRes->setText(""); }, 49, {{"Il campo Provincia Residenza non è stato inserito.", 0}}},
        {"no office province", [](AnagraficaPG_f *f) { f->QXProvinciaLegale->setText(""); }, 49, {{"Il campo Provincia Legale non è stato inserito.", 0}}},
        {"no activity", [](AnagraficaPG_f *f) { f->QXSettoreInteresse->setText(""); }, 49, {{"L'attività lavorativa non è stata inserita.", 0}}},
        {"no representative", [](AnagraficaPG_f *f) { f->QXRappresentanteLegale->setText(""); }, 49, {{"Il Rappresentante Legale non è stata inserito.", 0}}},
        {"abroad without a country, both addresses, domicile first",
         [](AnagraficaPG_f *f) {
             f->QXSiglaProvinciaLegale->setText("ee");
             f->QXSiglaProvinciaRes->setText("EE");
         },
         49, {{eeDomicilio, 0}, {eeSede, 0}}},
        {"an Italian province with a foreign country", [](AnagraficaPG_f *f) { f->QXPaeseEstero->setText("FRANCIA"); }, 49,
         {{"La Provincia di Sede Legale risulta essere Italiana. In questo caso, il Paese Estero non deve essere indicato!", 0}}},
        {"abroad with a country",
         [](AnagraficaPG_f *f) {
             f->QXPaeseEstero->setText("FRANCIA");
             f->QXSiglaProvinciaLegale->setText("EE");
         },
         1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        person();
        AnagraficaPG_f *f = openCompanyNew();
        fillCompany(f);
        c.arrange(f);
        ErrorReporter::instance().Clear();
        EXPECT_EQ(f->fnValidazioneDati(), c.flags);
        EXPECT_EQ(reported(), c.messages);
        close(f);
        execute(QStringLiteral("DELETE FROM Soggetto"));
    }

    // In mode 1 the company's own row never matches; in mode 0 the same company again does.
    AnagraficaPG_f *own = openCompany(company({{"Denominazione", "Alfa Servizi"}}));
    ErrorReporter::instance().Clear();
    EXPECT_EQ(own->fnValidazioneDati(), 1);
    AnagraficaPG_f *again = openCompanyNew();
    fillCompany(again);
    ErrorReporter::instance().Clear();
    EXPECT_EQ(again->fnValidazioneDati(), 11);
}

TEST_F(CompanyForm, WarningsAreAskedOnceAndAnErrorStopsUnasked)
{
    person();
    AnagraficaPG_f *f = openCompanyNew();
    fillCompany(f);
    f->QXSiglaProvinciaLegale->setText("EE");
    f->QXSiglaProvinciaRes->setText("EE");
    const QStringList before = everything();
    desk->answer(2);
    EXPECT_FALSE(f->Save());
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().at(0).flags, static_cast<int>(ErrorReporter::Presentation::AskContinue));
    EXPECT_EQ(desk->shown().at(0).entries.size(), 2);
    EXPECT_EQ(everything(), before) << "declined, nothing is written";

    work->addCompany({{"PartitaIva", QString::fromLatin1(kVat)}, {"Denominazione", "Beta"}});
    const QStringList withOther = everything();
    EXPECT_FALSE(f->Save());
    ASSERT_EQ(desk->shown().size(), 2);
    EXPECT_EQ(desk->shown().at(1).flags, static_cast<int>(ErrorReporter::Presentation::ShowSave)) << "never asked";
    EXPECT_EQ(everything(), withOther);

    execute(QStringLiteral("DELETE FROM Soggetto WHERE Denominazione = 'Beta'"));
    desk->answer(1);
    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT SiglaProvinciaSedeLegale FROM Soggetto WHERE TipoSoggetto = 2")), QStringLiteral("EE"));
}

// The dates of what has already happened: one after today is named and nothing is stored.
TEST_F(CompanyForm, ADateAfterTodayIsRefused)
{
    person();
    AnagraficaPG_f *f = openCompanyNew();
    ASSERT_NE(f, nullptr);
    fillCompany(f);
    const QStringList before = everything();
    const struct
    {
        QXTextBox *box;
        const char *name;
    } boxes[] = {{f->QXDataIdentificazione, "Data Identificazione"}, {f->QXDataCostituzione, "Data Costituzione"}};
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.name);
        const QString valid = b.box->text();
        tab(b.box, QStringLiteral("31/12/9999"));
        desk = ScriptedInteraction::install();
        EXPECT_FALSE(f->Save());
        const QString shown = desk->messages().join(QLatin1Char('\n'));
        EXPECT_TRUE(shown.contains(QStringLiteral("La data [%1] «31/12/9999» non può essere successiva a oggi.").arg(QLatin1String(b.name))))
            << shown.toStdString();
        EXPECT_EQ(everything(), before);
        tab(b.box, valid);
    }
}

TEST_F(CompanyForm, TheTwoRefusalsComeBeforeValidationAndWriteNothing)
{
    // A binned company: No writes nothing, Yes saves it as ready.
    const int binned = company({{"StatoSoggetto", 5}, {"idSoggettoRegarch", -1}});
    const QStringList before = everything();
    AnagraficaPG_f *f = openCompany(binned);
    tab(f->QXIndirizzoRes, QStringLiteral("Via Nuova 2"));
    desk->answer(Interaction::No);
    EXPECT_FALSE(f->Save());
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().at(0).text, QStringLiteral("L'anagrafica risulta 'Cestinata'.\r\nSi desidera recuperarla?"));
    EXPECT_EQ(everything(), before);
    desk->answer(Interaction::Yes);
    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT StatoSoggetto FROM Soggetto WHERE IDSoggetto = %1").arg(binned)), QStringLiteral("2"));

    // From the imported clients, a tax code the archive holds under the stored one.
    execute(QStringLiteral("DELETE FROM Soggetto"));
    const int client = registeredCompany();
    auto differences = std::make_shared<ModuloMain::Differences>();
    differences->append({QStringLiteral("CodiceFiscale"), KvValue(QStringLiteral("98765432109"))});
    auto parameters = std::make_shared<ParameterCollection>();
    parameters->Add(QStringLiteral("OmnigestDiff")).setObject(differences);
    const QStringList archived = everything();
    AnagraficaPG_f *imported = openCompany(client, parameters);
    EXPECT_FALSE(imported->Save());
    ASSERT_EQ(desk->shown().size(), 3) << desk->messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(desk->shown().at(2).text,
              QStringLiteral("Il soggetto risulta già consolidato con un codice fiscale diverso.\r\n\r\n"
                             "Questa modifica può essere effettuata esclusivamente dalla gestione Identificazione Cliente."));
    EXPECT_EQ(desk->shown().at(2).title, QStringLiteral("Attenzione!!"));
    EXPECT_EQ(everything(), archived);
    EXPECT_TRUE(pinQuestions.isEmpty());
}

TEST_F(CompanyForm, DifferencesOfTheImportedClientsAreMarkedAndSavedLikeAnyChange)
{
    const int client = company({{"StatoSoggetto", 1}, {"idSoggettoRegarch", -1}});
    auto differences = std::make_shared<ModuloMain::Differences>();
    differences->append({QStringLiteral("ComuneSedeLegale"), KvValue(QStringLiteral("Torino"))});
    differences->append({QStringLiteral("StatoSoggetto"), KvValue(2)});
    auto parameters = std::make_shared<ParameterCollection>();
    parameters->Add(QStringLiteral("OmnigestDiff")).setObject(differences);
    AnagraficaPG_f *f = openCompany(client, parameters);
    EXPECT_EQ(f->QXComuneLegale->text(), QStringLiteral("Torino"));
    EXPECT_TRUE(f->QXComuneLegale->font().bold());
    EXPECT_EQ(f->QXComuneLegale->edit()->palette().color(QPalette::Text), QColor(192, 0, 0));
    EXPECT_FALSE(f->QXComuneRes->font().bold());
    EXPECT_FALSE(f->QXCodiceFiscale->isEnabled());
    EXPECT_TRUE(f->authorizeAbandon()) << "the differences are no unsaved change";
    EXPECT_TRUE(desk->shown().isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT ComuneSedeLegale || '/' || StatoSoggetto FROM Soggetto WHERE TipoSoggetto = 2")), QStringLiteral("Milano/1"));

    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    // The state is the program's: only the data column was taken, then the state moved on.
    EXPECT_EQ(value(QStringLiteral("SELECT ComuneSedeLegale || '/' || StatoSoggetto FROM Soggetto WHERE TipoSoggetto = 2")), QStringLiteral("Torino/2"));
}

TEST_F(CompanyForm, ValidatorsAndLookUpsRefuseAndWarnAsTheirRulesSay)
{
    const int binnedPerson = person({{"Denominazione", "Verdi Anna"}, {"StatoSoggetto", 5}});
    const int otherCompany = work->addCompany({{"Denominazione", "Gamma"}});
    person();
    AnagraficaPG_f *f = openCompanyNew();
    FormControlsManager &controls = *f->controlsManager();
    fillCompany(f);
    struct Case
    {
        const char *name;
        QXTextBox *box;
        QString text;
        QStringList failures;
    };
    const Case cases[] = {
        {"everything right", nullptr, QString(), {}},
        {"legal form DI typed", f->QXNaturaGiuridica, QStringLiteral(" di "), {"1:Natura Giuridica Non Inserito!"}},
        {"no legal form", f->QXNaturaGiuridica, QString(), {"1:Natura Giuridica Non Inserito!"}},
        {"blank tax code", f->QXCodiceFiscale, QStringLiteral(" "), {"1:Il valore del campo Codice Fiscale è obbligatorio!"}},
        {"tax code of 11 wrong digits", f->QXCodiceFiscale, QStringLiteral("01234567890"),
         {"0:Il valore del campo Codice Fiscale potrebbe essere errato!"}},
        {"tax code of 16 characters", f->QXCodiceFiscale, QString::fromLatin1(kRossi), {}},
        {"wrong tax code of 16", f->QXCodiceFiscale, QStringLiteral("RSSMRA80A01H501X"), {"0:Il valore del campo Codice Fiscale potrebbe essere errato!"}},
        {"VAT number not numeric", f->QXPartitaIVA, QStringLiteral("0123456789A"), {"1:Il valore del campo Partita IVA deve essere numerico!"}},
        {"VAT number's check digit", f->QXPartitaIVA, QStringLiteral("01234567890"), {"0:Il valore del campo Partita IVA potrebbe essere errato!"}},
        {"no VAT number", f->QXPartitaIVA, QString(), {"1:Il valore del campo Partita IVA è obbligatorio!"}},
        {"no name", f->qxDenominazione, QString(), {"1:Denominazione Non Inserito!"}},
        {"no date of incorporation", f->QXDataCostituzione, QString(), {"1:Data Costituzione Non Inserito!"}},
        {"no representative", f->QXRappresentanteLegale, QString(), {"1:Il Rappresentante Legale non è stata inserito."}},
        {"activity typed that is no code", f->QXSettoreInteresse, QStringLiteral("Costruzioni edili"),
         {"1:Il valore «Costruzioni edili» di Attività / Settore di interesse non è tra i codici: premere F3 per sceglierlo."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString kept;
        if (c.box) {
            kept = c.box->text();
            tab(c.box, c.text);
        }
        ErrorReporter::instance().Clear();
        controls.Validate(true);
        QStringList texts;
        for (const Reported &r : reported())
            texts << QString::number(r.kind) + QLatin1Char(':') + r.message;
        EXPECT_EQ(texts, c.failures);
        if (c.box)
            tab(c.box, kept);
    }

    // "DI" is never offered; binned natural persons are, companies are not.
    EXPECT_FALSE((controls.lookUp(QStringLiteral("NaturaGiuridica")).setValue(10), controls.lookUp(QStringLiteral("NaturaGiuridica")).hasRow()));
    LookUp &representative = controls.lookUp(QStringLiteral("RappresentanteLegale"));
    representative.setValue(binnedPerson);
    EXPECT_EQ(f->QXRappresentanteLegale->text(), QStringLiteral("Verdi Anna"));
    representative.setValue(otherCompany);
    EXPECT_FALSE(representative.hasRow());
    f->lookUpTitolare()->setValue(binnedPerson);
    EXPECT_TRUE(owners(f).contains(QStringLiteral("K%1=Verdi Anna (%2)").arg(binnedPerson).arg(QString::fromLatin1(kRossi))))
        << owners(f).join(QLatin1Char('|')).toStdString();
    for (const char *name : {"Provincia Residenza ", "Cap Sede Legale", "SettoreInteresse", "Sigla Provincia Residenza", "Paese Estero"})
        EXPECT_NO_THROW(controls.lookUp(QString::fromLatin1(name))) << name;
    EXPECT_EQ(controls.lookUps().size(), 14);
    EXPECT_EQ(controls.validators().size(), 11) << "with the two dates not after today";
}

TEST_F(CompanyForm, OwnersAreAddedByKeyListedOnceAndRewrittenWithTheCompany)
{
    // Two namesakes: the one chosen is the one listed.
    person({{"CodiceFiscale", QString::fromLatin1(kRossi)}});
    const int namesake = person({{"CodiceFiscale", "RSSMRA80A01L219X"}});
    AnagraficaPG_f *f = openCompanyNew();
    LookUp &representative = f->controlsManager()->lookUp(QStringLiteral("RappresentanteLegale"));
    representative.setValue(namesake);
    EXPECT_EQ(owners(f), QStringList{QStringLiteral("K%1=Rossi Mario (RSSMRA80A01L219X)").arg(namesake)});
    int other = person({{"CodiceFiscale", "BNCLCU85M41L219I"}, {"Denominazione", "Bianchi Lucia"}});
    representative.setValue(other);
    EXPECT_EQ(owners(f).size(), 2) << "every representative of a new company is an owner";
    f->lookUpTitolare()->setValue(other);
    EXPECT_EQ(owners(f).size(), 2) << "an owner already listed stays once";
    EXPECT_EQ(f->QXTitolareTemp->text(), QString()) << "the hidden box is emptied after use";

    // Removing: the label works once the list is clicked; the hidden box brings nothing back.
    f->ListaTitolari_L->topLevelItem(1)->setSelected(true);
    f->ListaTitolari_L_Click();
    ASSERT_TRUE(f->lblRimuoviTitolare->isEnabled());
    f->lblRimuoviTitolare_Click();
    EXPECT_EQ(owners(f).size(), 1);
    f->QXTitolareTemp->setVisible(true);
    emit f->QXTitolareTemp->GotFocus();
    EXPECT_EQ(owners(f).size(), 1) << "an owner removed meanwhile does not come back";
    EXPECT_FALSE(f->QXTitolareTemp->isVisibleTo(f));

    // A stored company: loaded owners show the code of their kind, a deleted one is dropped on save.
    execute(QStringLiteral("DELETE FROM Soggetto"));
    const int rep = person();
    const int client = company({{"IDRappresentanteLegale", rep}, {"idSoggettoRegarch", -1}});
    const int ownerCompany = work->addCompany({{"Denominazione", "Holding"}, {"PartitaIva", "12345678903"}});
    for (int owner : {rep, ownerCompany, 9999})
        execute(QStringLiteral("INSERT INTO TitolariEffettivi (idSoggetto, idSoggettoTitolareEffettivo) VALUES (%1, %2)").arg(client).arg(owner));
    AnagraficaPG_f *stored = openCompany(client);
    EXPECT_EQ(owners(stored), (QStringList{QStringLiteral("K%1=Rossi Mario (%2)").arg(rep).arg(value(QStringLiteral("SELECT CodiceFiscale FROM Soggetto WHERE IDSoggetto=%1").arg(rep))),
                                           QStringLiteral("K%1=Holding (12345678903)").arg(ownerCompany)}));
    stored->controlsManager()->lookUp(QStringLiteral("RappresentanteLegale")).setValue(other = person({{"Denominazione", "Neri Ugo"}}));
    EXPECT_EQ(owners(stored).size(), 2) << "an existing company's owners are left alone";
    EXPECT_TRUE(stored->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(storedOwners(client), QStringLiteral("%1,%2").arg(rep).arg(ownerCompany));

    stored = openCompany(client);
    for (int row = stored->ListaTitolari_L->count() - 1; row >= 0; --row) {
        stored->ListaTitolari_L->clearSelection();
        stored->ListaTitolari_L->topLevelItem(row)->setSelected(true);
        stored->ListaTitolari_L_Click();
        stored->lblRimuoviTitolare_Click();
    }
    EXPECT_FALSE(stored->lblRimuoviTitolare->isEnabled());
    EXPECT_TRUE(stored->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(storedOwners(client), QString()) << "an empty list leaves no rows";

    // A representative without town or province: the address and its dash.
    stored->controlsManager()->lookUp(QStringLiteral("RappresentanteLegale"))
        .setValue(person({{"Denominazione", "Gialli Ada"}, {"ComuneResidenza", ""}, {"ProvinciaResidenza", " "}, {"SiglaProvinciaResidenza", ""}}));
    EXPECT_EQ(stored->lblIndirizzoCompleto->text(), QStringLiteral("Via Appia 1 - "));
    stored->QXRappresentanteLegale->setText(QString());
    stored->controlsManager()->lookUp(QStringLiteral("RappresentanteLegale")).Clear();
    EXPECT_EQ(stored->lblDescrizioneCodiceFiscale->text(), QString());
}

TEST_F(CompanyForm, TheRegisteredOfficeCopiesTheDomicileOnEntryWithoutMarkingTheForm)
{
    person();
    AnagraficaPG_f *f = openCompanyNew();
    tab(f->QXIndirizzoRes, QStringLiteral("Via Po 3"));
    tab(f->QXCAPRes, QStringLiteral("10121"));
    tab(f->QXPaeseEsteroRes, QStringLiteral("FRANCIA"));
    f->modifiche().bDatiModificati = false;
    for (QXTextBox *box : {f->QXIndirizzoLegale, f->QXCAPSedeLegale, f->QXComuneLegale, f->QXProvinciaLegale,
                           f->QXSiglaProvinciaLegale, f->QXPaeseEstero}) {
        enter(box);
        leave(box);
    }
    EXPECT_EQ(QStringList({f->QXIndirizzoLegale->text(), f->QXCAPSedeLegale->text(), f->QXComuneLegale->text(),
                           f->QXProvinciaLegale->text(), f->QXSiglaProvinciaLegale->text(), f->QXPaeseEstero->text()}),
              (QStringList{"Via Po 3", "10121", "Torino", "Torino", "TO", "FRANCIA"}));
    EXPECT_FALSE(f->modifiche().bDatiModificati) << "proposed before remembering, left untouched";

    // The tax code from the VAT number is remembered empty: leaving it marks the form.
    tab(f->QXPartitaIVA, QString::fromLatin1(kVat));
    f->modifiche().bDatiModificati = false;
    enter(f->QXCodiceFiscale);
    leave(f->QXCodiceFiscale);
    EXPECT_EQ(f->QXCodiceFiscale->text(), QString::fromLatin1(kVat));
    EXPECT_TRUE(f->modifiche().bDatiModificati);

    // Blanks: the address and the tax code keep them, the postcode takes the domicile's.
    AnagraficaPG_f *g = openCompanyNew();
    tab(g->QXPartitaIVA, QString::fromLatin1(kVat));
    tab(g->QXIndirizzoRes, QStringLiteral("Via Po 3"));
    tab(g->QXCAPRes, QStringLiteral("10121"));
    for (QXTextBox *box : {g->QXCodiceFiscale, g->QXIndirizzoLegale, g->QXCAPSedeLegale}) {
        box->setText(QStringLiteral("  "));
        enter(box);
        leave(box);
    }
    EXPECT_EQ(g->QXCodiceFiscale->text(), QStringLiteral("  "));
    EXPECT_EQ(g->QXIndirizzoLegale->text(), QStringLiteral("  "));
    EXPECT_EQ(g->QXCAPSedeLegale->text(), QStringLiteral("10121"));

    // The office first: nothing flows back into the domicile.
    AnagraficaPG_f *h = openCompanyNew();
    tab(h->QXIndirizzoLegale, QStringLiteral("Via Roma 1"));
    tab(h->QXCAPSedeLegale, QStringLiteral("10121"));
    tab(h->QXIndirizzoRes, QString());
    tab(h->QXCAPRes, QString());
    EXPECT_EQ(h->QXIndirizzoRes->text(), QString());
    EXPECT_EQ(h->QXComuneRes->text(), QString());
    EXPECT_EQ(h->QXComuneLegale->text(), QStringLiteral("Torino"));
}

// A proposal copied into a box on entry is selected: what the operator types replaces it.
TEST_F(CompanyForm, AProposalCopiedOnEntryIsReplacedByWhatIsTyped)
{
    person();
    AnagraficaPG_f *f = openCompanyNew();
    tab(f->QXPartitaIVA, QString::fromLatin1(kVat));
    tab(f->QXIndirizzoRes, QStringLiteral("Via Milano 5"));
    const struct
    {
        QXTextBox *box;
        QString proposed, typed;
    } cases[] = {{f->QXCodiceFiscale, QString::fromLatin1(kVat), QStringLiteral("98765432109")},
                 {f->QXIndirizzoLegale, QStringLiteral("Via Milano 5"), QStringLiteral("Via Roma 1")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        enter(c.box);
        EXPECT_EQ(c.box->text(), c.proposed);
        UserInput::type(c.box->edit(), c.typed);
        EXPECT_EQ(c.box->edit()->toPlainText(), c.typed);
        leave(c.box);
    }
}

// Entered by a real click, the registered office typed over its proposal is stored once.
TEST_F(CompanyForm, TheRegisteredOfficeTypedOverItsProposalAfterAClickIsStoredOnce)
{
    person();
    AnagraficaPG_f *f = openCompanyNew();
    ASSERT_NE(f, nullptr);
    fillCompany(f);
    tab(f->QXIndirizzoRes, QStringLiteral("Via Milano 5"));
    tab(f->QXCAPRes, QStringLiteral("20121"));
    tab(f->QXIndirizzoLegale, QString());
    QWidget *window = f->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    f->qxDenominazione->edit()->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(f->QXIndirizzoLegale->edit()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
    ASSERT_TRUE(f->QXIndirizzoLegale->edit()->hasFocus());
    EXPECT_EQ(f->QXIndirizzoLegale->text(), QStringLiteral("Via Milano 5")) << "proposed";
    QTest::keyClicks(f->QXIndirizzoLegale->edit(), QStringLiteral("Via Milano 5"));
    f->qxDenominazione->edit()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(f->Save()) << desk->messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT IndirizzoDomicilioSedeLegale FROM Soggetto WHERE Denominazione = 'Alfa Servizi'")),
              QStringLiteral("Via Milano 5"));
}

TEST_F(CompanyForm, ZoomPicksReplaceTheOtherBoxesOfTheirBlock)
{
    AnagraficaPG_f *f = openCompanyNew();
    tab(f->QXComuneRes, QStringLiteral("Roma"));
    EXPECT_EQ(f->QXSiglaProvinciaRes->text(), QStringLiteral("RM"));
    // A postcode picked from the list: municipality, province and code follow it.
    f->lookUpCapResidenza()->setValue(value(QStringLiteral("SELECT idComune FROM lckComuni WHERE Descrizione = 'Torino' LIMIT 1")));
    emit f->lookUpCapResidenza()->AfterRaiseZoom();
    EXPECT_EQ(f->QXComuneRes->text(), QStringLiteral("Torino"));
    EXPECT_EQ(f->QXSiglaProvinciaRes->text(), QStringLiteral("TO"));
    // A municipality picked from the list replaces a postcode already typed.
    tab(f->QXCAPSedeLegale, QStringLiteral("10121"));
    f->lookUpComuneSedeLegale()->setValue(value(QStringLiteral("SELECT IDComune FROM lckComuni WHERE Descrizione = 'Roma' LIMIT 1")));
    emit f->lookUpComuneSedeLegale()->AfterRaiseZoom();
    EXPECT_EQ(f->QXCAPSedeLegale->text(), value(QStringLiteral("SELECT CAP FROM lckComuni WHERE Descrizione = 'Roma' LIMIT 1")));
    EXPECT_EQ(f->QXSiglaProvinciaLegale->text(), QStringLiteral("RM"));
    // A province picked: the code follows, the municipality stays.
    f->lookUpProvinciaSedeLegale()->setValue(QStringLiteral("MI"));
    emit f->lookUpProvinciaSedeLegale()->AfterRaiseZoom();
    EXPECT_EQ(f->QXSiglaProvinciaLegale->text(), QStringLiteral("MI"));
    EXPECT_EQ(f->QXComuneLegale->text(), QStringLiteral("Roma"));
}

} // namespace
