#include "archive_engine/Regarch.h"
#include "main/clients/fcAnagraficaPFDataEntry.h"
#include "main/common/TaxCode.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/TableRecord.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/navigator/Navigator.h"
#include "tests/main/clients/ClientFormFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>

namespace {

class ClientSave : public ClientFormFixture
{
protected:
    // A client with complete data whose first registration the real archive engine made.
    int registeredClient() { return registered(person()); }
    void save() { nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva")); }
};

TEST_F(ClientSave, ANewClientFromItsTaxCodeIsStoredAndTheFormEmptiesForTheNext)
{
    AnagraficaPF_f *f = openNew();
    ASSERT_NE(f, nullptr);
    tab(f->QXCodiceFiscale, QString::fromLatin1(kRossi));
    EXPECT_TRUE(f->optSessoM->value());
    EXPECT_EQ(f->QXDataNascita->text(), QStringLiteral("01/01/1980"));
    EXPECT_EQ(f->QXComuneNascita->text(), QStringLiteral("Roma"));
    EXPECT_EQ(f->QXSiglaProvinciaNascita->text(), QStringLiteral("RM"));
    EXPECT_EQ(f->QXNome->text(), QString()) << "the tax code carries no names";
    fill(f);
    f->chkDittaIndividuale->setValue(true);

    save();
    EXPECT_TRUE(desk->shown().isEmpty()) << desk->messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pinQuestions.isEmpty() && dateQuestions.isEmpty()) << "a new client never touches the archive";
    const QString id = value(QStringLiteral("SELECT IDSoggetto FROM Soggetto"));
    EXPECT_EQ(value(QStringLiteral("SELECT TipoSoggetto || '/' || Denominazione || '/' || idSoggettoRegarch || '/' || "
                                   "Sesso || '/' || TipoIdentificazione || '/' || lnkNaturaGiuridica || '/' || lnkTipoDocumento "
                                   "|| '/' || StatoSoggetto || '/' || ComuneResidenza || '/' || SiglaProvinciaResidenza FROM Soggetto")),
              QStringLiteral("1/Rossi Mario/-%1/1/2/10/1/0/Torino/TO").arg(id));

    EXPECT_EQ(f->QXCodiceFiscale->text(), QString());
    EXPECT_EQ(f->QXCognome->text(), QString());
    EXPECT_TRUE(f->optSessoM->value());
    EXPECT_TRUE(f->optIdentificazioneDiretta->value());
    EXPECT_FALSE(f->chkDittaIndividuale->value());
    EXPECT_EQ(f->QXNaturaGiuridicaPF->text(), QStringLiteral("0"));
    EXPECT_FALSE(f->modifiche().bDatiModificati);
    EXPECT_EQ(nav->navigator.activeForm(), f) << "the window stays open for the next client";
}

// An impossible date is named once, as typed: not also as a date never entered.
TEST_F(ClientSave, AnImpossibleDateIsNamedOnceAndNothingIsStored)
{
    AnagraficaPF_f *f = openNew();
    ASSERT_NE(f, nullptr);
    fill(f);
    tab(f->QXDataIdentificazione, QStringLiteral("31/02/2024"));
    save();
    const QString shown = desk->messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("La data «31/02/2024» del campo Data Identificazione non è valida."))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Data Identificazione Non Inserito"))) << shown.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto")), QStringLiteral("0"));
    EXPECT_EQ(f->QXDataIdentificazione->invalidDate(), QStringLiteral("31/02/2024")) << "what was typed stays";
}

// The dates of what has already happened, typed or pasted: one after today is named and
// nothing is stored.
TEST_F(ClientSave, ADateAfterTodayIsRefusedTypedOrPasted)
{
    AnagraficaPF_f *f = openNew();
    ASSERT_NE(f, nullptr);
    fill(f);
    const struct
    {
        QXTextBox *box;
        const char *name;
    } boxes[] = {{f->QXDataIdentificazione, "Data Identificazione"}, {f->QXDataNascita, "Data di Nascita"},
                 {f->QXDataRilascio, "Data Rilascio"}};
    for (const auto &b : boxes)
        for (const bool pasted : {false, true}) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(b.name)).arg(pasted)));
            const QString valid = b.box->text();
            if (pasted) {
                QApplication::clipboard()->setText(QStringLiteral("31/12/9999"));
                enter(b.box);
                b.box->edit()->selectAll();
                QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                QCoreApplication::sendEvent(b.box->edit(), &paste);
                leave(b.box);
            } else {
                tab(b.box, QStringLiteral("31/12/9999"));
            }
            ASSERT_EQ(b.box->text(), QStringLiteral("31/12/9999"));
            desk = ScriptedInteraction::install();
            save();
            const QString shown = desk->messages().join(QLatin1Char('\n'));
            EXPECT_TRUE(shown.contains(QStringLiteral("La data [%1] «31/12/9999» non può essere successiva a oggi.").arg(QLatin1String(b.name))))
                << shown.toStdString();
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto")), QStringLiteral("0"));
            tab(b.box, valid);
        }
    desk = ScriptedInteraction::install();
    save();
    EXPECT_TRUE(desk->shown().isEmpty()) << desk->messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DataIdentificazione || DataNascita || DataRilascio FROM Soggetto")),
              QStringLiteral("202401101980010120200505"));
}

TEST_F(ClientSave, TheDescriptorOpensANewClientAndAMissingRowSaysSo)
{
    fcAnagraficaPFDataEntry descriptor;
    nav->navigator.RunFormClass(&descriptor);
    auto *f = qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LblHeaders->text(), QStringLiteral("Identificazione persone fisiche"));
    EXPECT_EQ(f->baseForm()->mode(), 0);
    const DataField &key = descriptor.fieldsClass()->item(QStringLiteral("IDSoggetto"));
    EXPECT_TRUE(key.key());
    EXPECT_EQ(key.table(), QStringLiteral("Soggetto"));
    fill(f);
    ASSERT_TRUE(f->Save());
    EXPECT_EQ(f->baseForm()->description(), QStringLiteral("Rossi Mario"));

    openExisting(4711);
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Il soggetto richiesto non è presente in anagrafica.")});
}

TEST_F(ClientSave, AChangeOfAnArchivedClientAsksPinThenDateAndMakesANewVersion)
{
    const int client = registeredClient();
    AnagraficaPF_f *f = openExisting(client);
    EXPECT_EQ(f->QXCognome->text(), QStringLiteral("Rossi"));
    EXPECT_FALSE(f->modifiche().bDatiModificati);
    tab(f->QXIndirizzoResidenza, QStringLiteral("Via Nuova 2"));
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2024"));

    EXPECT_TRUE(f->Save()) << desk->messages().join(QLatin1Char('\n')).toStdString() << shownErrors().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pinQuestions.size(), 1);
    EXPECT_EQ(dateQuestions, QStringList{QStringLiteral("Data variazione")});
    EXPECT_EQ(dateSentences, QStringList{QStringLiteral("Data da cui decorre la variazione nell'Archivio Unico:")});
    EXPECT_EQ(versions(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT DataRettifica FROM regarchSoggetti ORDER BY idSoggetto DESC LIMIT 1")), QStringLiteral("20240401"));
    EXPECT_EQ(value(QStringLiteral("SELECT IndirizzoResidenza FROM Soggetto")), QStringLiteral("Via Nuova 2"));
    // addPerson's data are complete and the client is in the archive.
    EXPECT_EQ(value(QStringLiteral("SELECT StatoSoggetto FROM Soggetto")), QStringLiteral("4"));
}

TEST_F(ClientSave, TheRectificationDateIsNotBeforeTheIdentificationDate)
{
    const int client = registeredClient();
    execute(QStringLiteral("UPDATE Soggetto SET DataIdentificazione = '20240601'"));
    AnagraficaPF_f *f = openExisting(client);
    tab(f->QXIndirizzoResidenza, QStringLiteral("Via Nuova 2"));
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("31/05/2024"));
    typeDate(QStringLiteral("01/06/2024"));   // the same day is accepted
    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dateQuestions.size(), 2);
    EXPECT_TRUE(desk->messages().contains(
        QStringLiteral("La data di rettifica specificata è inferiore alla Data di Identificazione")));
    EXPECT_EQ(value(QStringLiteral("SELECT DataRettifica FROM regarchSoggetti ORDER BY idSoggetto DESC LIMIT 1")), QStringLiteral("20240601"));
}

TEST_F(ClientSave, RefusingPinOrDateOrAFailingEngineLeavesBothDatabasesAsTheyWere)
{
    const int client = registeredClient();
    const QStringList before = snapshot();
    const QString ownMessage = QStringLiteral("disco guasto");
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        int pins, dates;
        QString shown;
    };
    const Case cases[] = {
        {"PIN refused", [this] { typePin(std::nullopt); }, 1, 0, QString()},
        {"date cancelled", [this] { typePin(QStringLiteral("12345")); typeDate(std::nullopt); }, 1, 1, QString()},
        {"engine fails",
         [&] {
             typePin(QStringLiteral("12345"));
             typeDate(QStringLiteral("01/04/2024"));
             execute(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                         .arg(CommonApplication::instance().databaseManager().TableName(QStringLiteral("regarchSoggetti")), ownMessage));
         },
         1, 1, ownMessage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pinQuestions.clear();
        dateQuestions.clear();
        Utility::PinVerificato = false;
        AnagraficaPF_f *f = openExisting(client);
        tab(f->QXIndirizzoResidenza, QStringLiteral("Via Nuova 2"));
        c.arrange();
        EXPECT_FALSE(f->Save());
        EXPECT_EQ(pinQuestions.size(), c.pins);
        EXPECT_EQ(dateQuestions.size(), c.dates);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(f->QXIndirizzoResidenza->text(), QStringLiteral("Via Nuova 2")) << "the form keeps the operator's data";
        if (c.shown.isEmpty())
            EXPECT_TRUE(shownErrors().isEmpty()) << shownErrors().join(QLatin1Char('|')).toStdString();
        else
            EXPECT_TRUE(shownErrors().join(QLatin1Char('\n')).contains(c.shown)) << shownErrors().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(unexpectedPins + unexpectedDates, 0);
}

TEST_F(ClientSave, AfterAFailedSaveTheSameChangeIsWrittenOnTheNextTry)
{
    const int client = registeredClient();
    AnagraficaPF_f *f = openExisting(client);
    tab(f->QXIndirizzoResidenza, QStringLiteral("Via Nuova 2"));
    const QString trigger = QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                                .arg(CommonApplication::instance().databaseManager().TableName(QStringLiteral("regarchSoggetti")));
    execute(trigger);
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2024"));
    EXPECT_FALSE(f->Save());
    execute(QStringLiteral("DROP TRIGGER guasto"));
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2024"));
    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT IndirizzoResidenza FROM Soggetto")), QStringLiteral("Via Nuova 2"));
    EXPECT_EQ(versions(), 2);

    // A new client whose insert was undone is inserted again.
    fill(f, ModuloMain::fnCalcolaCodiceFiscale("Bianchi", "Mario", "19800101", "M", "H501"));
    tab(f->QXCognome, QStringLiteral("Bianchi"));
    execute(QStringLiteral("CREATE TEMP TRIGGER nuovo BEFORE UPDATE OF idSoggettoRegarch ON %1 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                .arg(CommonApplication::instance().databaseManager().TableName(QStringLiteral("Soggetto"))));
    EXPECT_FALSE(f->Save());
    execute(QStringLiteral("DROP TRIGGER nuovo"));
    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto WHERE Cognome = 'Bianchi' AND idSoggettoRegarch = -IDSoggetto")),
              QStringLiteral("1"));
}

TEST_F(ClientSave, AClientTheArchiveDoesNotHoldIsChangedWithoutPinOrDate)
{
    const int client = person({{"idSoggettoRegarch", -1}});
    AnagraficaPF_f *f = openExisting(client);
    tab(f->QXIndirizzoResidenza, QStringLiteral("Via Nuova 2"));
    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pinQuestions.isEmpty() && dateQuestions.isEmpty());
    EXPECT_TRUE(desk->shown().isEmpty()) << shownErrors().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT IndirizzoResidenza || '/' || StatoSoggetto FROM Soggetto")), QStringLiteral("Via Nuova 2/2"));
}

TEST_F(ClientSave, ASavedChangeLeavesANewClientFormAndTheNextClientIsANewRow)
{
    const int first = person({{"idSoggettoRegarch", -1}, {"ComuneResidenza", ""}});
    AnagraficaPF_f *f = openExisting(first);
    tab(f->QXIndirizzoResidenza, QStringLiteral("Via Nuova 2"));
    ASSERT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f->baseForm()->mode(), 0);
    EXPECT_EQ(f->baseForm()->fields()->count(), 0);
    EXPECT_TRUE(f->QXCodiceFiscale->isEnabled());
    EXPECT_EQ(keys->item(QStringLiteral("IDSoggetto")).value().toInt(), first) << "the grid's collections are untouched";
    EXPECT_EQ(value(QStringLiteral("SELECT StatoSoggetto FROM Soggetto WHERE IDSoggetto=%1").arg(first)), QStringLiteral("3"))
        << "its state follows the saved client";

    const QString second = ModuloMain::fnCalcolaCodiceFiscale("Bianchi", "Lucia", "19850801", "F", "L219");
    fill(f, second);
    f->optSessoF->setValue(true);
    tab(f->QXNome, QStringLiteral("Lucia"));
    tab(f->QXCognome, QStringLiteral("Bianchi"));
    tab(f->QXDataNascita, QStringLiteral("01/08/1985"));
    tab(f->QXComuneNascita, QStringLiteral("Torino"));
    tab(f->QXSiglaProvinciaNascita, QStringLiteral("TO"));
    ASSERT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Soggetto")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT Cognome FROM Soggetto WHERE IDSoggetto=%1").arg(first)), QStringLiteral("Rossi"));
    EXPECT_EQ(value(QStringLiteral("SELECT idSoggettoRegarch + IDSoggetto FROM Soggetto WHERE CodiceFiscale='%1'").arg(second)),
              QStringLiteral("0"));
}

TEST_F(ClientSave, AClientInTheRecycleBinIsSavedOnlyWhenRecovered)
{
    const int client = person({{"StatoSoggetto", 5}, {"idSoggettoRegarch", -1}});
    const QStringList before = snapshot();
    AnagraficaPF_f *f = openExisting(client);
    tab(f->QXIndirizzoResidenza, QStringLiteral("Via Nuova 2"));
    desk->answer(Interaction::No);
    EXPECT_FALSE(f->Save());
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().at(0).text, QStringLiteral("L'anagrafica risulta 'Cestinata'.\r\nSi desidera recuperarla?"));
    EXPECT_EQ(desk->shown().at(0).flags, static_cast<int>(Interaction::YesNo) + Interaction::Question);
    EXPECT_EQ(snapshot(), before);

    desk->answer(Interaction::Yes);
    EXPECT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    // Recovered as ready (2); complete and not in the archive, it stays so.
    EXPECT_EQ(value(QStringLiteral("SELECT StatoSoggetto FROM Soggetto")), QStringLiteral("2"));
}

TEST_F(ClientSave, ATaxCodeAlreadyConsolidatedIsNotChangedFromTheImportedClients)
{
    const int client = registeredClient();
    auto differences = std::make_shared<ModuloMain::Differences>();
    differences->append({QStringLiteral("CodiceFiscale"), KvValue(QStringLiteral("BNCLCU85M41L219K"))});
    auto parameters = std::make_shared<ParameterCollection>();
    parameters->Add(QStringLiteral("OmnigestDiff")).setObject(differences);
    const QStringList before = snapshot();
    AnagraficaPF_f *f = openExisting(client, parameters);
    EXPECT_FALSE(f->QXCodiceFiscale->isEnabled());
    EXPECT_EQ(f->QXCodiceFiscale->text(), QStringLiteral("BNCLCU85M41L219K"));
    EXPECT_TRUE(f->QXCodiceFiscale->font().bold());

    EXPECT_FALSE(f->Save());
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().at(0).text,
              QStringLiteral("Il soggetto risulta già consolidato con un codice fiscale diverso.\r\n\r\n"
                             "Questa modifica può essere effettuata esclusivamente dalla gestione Identificazione Cliente."));
    EXPECT_EQ(desk->shown().at(0).title, QStringLiteral("Attenzione!!"));
    EXPECT_EQ(desk->shown().at(0).flags, static_cast<int>(Interaction::Exclamation));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(pinQuestions.isEmpty());
}

TEST_F(ClientSave, OpenedFromTheImportedClientsWithoutDifferencesNothingIsMarked)
{
    const int client = person();
    auto parameters = std::make_shared<ParameterCollection>();
    parameters->Add(QStringLiteral("OmnigestDiff")).setValue(KvValue::nothing());
    AnagraficaPF_f *f = openExisting(client, parameters);
    EXPECT_FALSE(f->QXCodiceFiscale->isEnabled());
    EXPECT_FALSE(f->QXCognome->font().bold());
}

} // namespace
