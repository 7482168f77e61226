#include "tests/archive_engine/ArchiveFixture.h"

// What reaches the archive through the engine's own door, whatever the caller checked.
class Doors : public ArchiveFixture
{
protected:
    void fresh()
    {
        ui = ScriptedInteraction::install();
        errors().Clear();
    }
    bool shownContains(const QString &text) const
    {
        for (const QString &shown : shownTexts())
            if (shown.contains(text))
                return true;
        return false;
    }
    // Registers one service of a client with the columns given; true when it was refused
    // with nothing written and the text among the shown messages.
    void expectRefused(const QVariantMap &client, const QVariantMap &service, const QString &text)
    {
        fresh();
        const int id = work.addService({{work.addPerson(client)}}, service);
        const QStringList before = snapshot();
        manager->SalvaRegistrazione(id);
        EXPECT_TRUE(manager->lastCallFailed());
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(shownTexts().contains(text)) << "expected: " << qPrintable(text) << "\nshown:\n" << qPrintable(shownTexts().join('\n'));
    }
};

// A date that does not exist, an amount beyond thirteen whole digits and a code the code
// tables do not know are refused, each named.
TEST_F(Doors, ImpossibleDatesHugeAmountsAndUnknownCodesAreRefusedByName)
{
    const QString rossi = QStringLiteral("\r\nSoggetto: ROSSI MARIO");
    expectRefused({{"DataIdentificazione", "20240231"}}, {}, "La data di identificazione 31/02/2024 non esiste!" + rossi);
    expectRefused({{"DataNascita", "20240231"}}, {}, "La data di nascita 31/02/2024 non esiste!" + rossi);
    expectRefused({{"DataRilascio", "20230229"}}, {}, "La data del documento 29/02/2023 non esiste!" + rossi);
    const QString huge = QStringLiteral("Il campo Importo supera le 13 cifre intere che un importo può avere!\r\nPrestazione n.: ");
    for (const double amount : {1e13, 1e300, -1e13}) {
        SCOPED_TRACE(amount);
        fresh();
        const int id = work.addService({{work.addPerson()}}, {{"ImportoEuro", amount}});
        const QString number = scalar(QStringLiteral("SELECT NumeroRegistrazione FROM Prestazioni WHERE IDPrestazione = %1").arg(id)).toString();
        const QStringList before = snapshot();
        manager->SalvaRegistrazione(id);
        EXPECT_TRUE(manager->lastCallFailed());
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(shownTexts().contains(huge + number)) << qPrintable(shownTexts().join('\n'));
    }
    fresh();
    manager->SalvaRegistrazione(work.addService({{work.addPerson()}}, {{"ImportoEuro", 9999999999999.99}}));
    EXPECT_FALSE(manager->lastCallFailed()) << qPrintable(shownTexts().join('\n'));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Importo FROM regarchPrestazioni")).toDouble(), 9999999999999.99);

    const auto unknown = [&](const char *field, const char *code) {
        return QStringLiteral("Il campo %1 contiene il codice «%2», che la tabella dei codici non conosce: "
                              "sceglierne uno dell'elenco e ripetere l'operazione.")
                   .arg(QLatin1String(field), QLatin1String(code))
               + rossi;
    };
    expectRefused({{"TipoIdentificazione", 9}}, {}, unknown("Tipo identificazione", "9"));
    expectRefused({{"lnkTipoDocumento", 77}}, {}, unknown("Tipo documento", "77"));
    expectRefused({{"Sesso", 7}}, {}, unknown("Sesso", "7"));
    for (const QString &text : shownTexts())
        EXPECT_FALSE(text.contains("BOF")) << qPrintable(text);
}

// A foreign client without a tax code is refused; the services of other clients registered
// after it in the same program run go through. Sent in one call with others, it says which
// client stops them, and the others are not blamed for it.
TEST_F(Doors, ARefusedClientLeavesNothingThatRefusesTheNextClient)
{
    const int dupont = work.addPerson({{"Cognome", "Dupont"}, {"Nome", "Jean"}, {"CodiceFiscale", ""},
                                       {"ProvinciaResidenza", ""}, {"SiglaProvinciaResidenza", ""},
                                       {"PaeseEsteroResidenza", "Francia"}});
    manager->SalvaRegistrazione(work.addService({{dupont}}));
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_TRUE(shownTexts().contains("Il campo Codice fiscale non può essere vuoto!\r\nSoggetto: DUPONT JEAN"))
        << qPrintable(shownTexts().join('\n'));

    fresh();
    manager->SalvaRegistrazione(work.addService({{work.addPerson()}}));
    EXPECT_FALSE(manager->lastCallFailed()) << qPrintable(shownTexts().join('\n'));

    fresh();
    const QList<int> together{work.addService({{dupont}}), work.addService({{work.addPerson()}}), work.addService({{work.addPerson()}})};
    manager->SalvaRegistrazioni(together, false);
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_FALSE(shownContains("L'operazione non è stata eseguita")) << qPrintable(shownTexts().join('\n'));
    EXPECT_TRUE(shownContains("Nessuna delle prestazioni inviate insieme è stata registrata: una registrazione rifiutata ferma "
                              "l'intero invio, e le prestazioni che la seguono (2) non sono state controllate. Correggere i dati "
                              "segnalati (Soggetto: DUPONT JEAN"))
        << qPrintable(shownTexts().join('\n'));

    fresh();
    manager->SalvaRegistrazioni({together.at(1), together.at(2)}, false);
    EXPECT_FALSE(manager->lastCallFailed()) << qPrintable(shownTexts().join('\n'));
    EXPECT_FALSE(shownContains("DUPONT")) << qPrintable(shownTexts().join('\n'));
}

// A refused rectification names the registration by its own number and the rectification
// date by its caption.
TEST_F(Doors, ARefusedRectificationNamesItsRegistrationAndTheCaption)
{
    const int row = registerOne();
    const auto rectify = [&](const QString &date, const QVariantMap &copy) {
        fresh();
        auto own = Regarch::createManager();
        const int id = own->RecuperaPrestazione(row);
        ASSERT_NE(id, 0);
        if (!copy.isEmpty())
            databases().tempConnection().Execute(QStringLiteral("UPDATE tmpPrestazioni SET ImportoEuro = 0 WHERE IDPrestazione = %1").arg(id));
        own->ModificaPrestazione(id, row, date);
        EXPECT_TRUE(own->lastCallFailed());
        errors().ShowErrors();
    };
    rectify(QStringLiteral("20240320"), {{"ImportoEuro", 0}});
    EXPECT_TRUE(shownTexts().contains("Il campo Divisa deve essere vuoto quando l'importo è 0: indicare il totale dell'operazione, "
                                      "oppure spuntare «Importo non determinabile».\r\nPrestazione n.: 000001/2024"))
        << qPrintable(shownTexts().join('\n'));
    rectify(QStringLiteral("202403201"), {});
    EXPECT_TRUE(shownContains("Il campo Data rettifica supera la lunghezza massima di 8 caratteri!\r\nPrestazione n.: 000001/2024"))
        << qPrintable(shownTexts().join('\n'));
    for (const QString &text : shownTexts())
        EXPECT_FALSE(text.contains("DataRettifica")) << qPrintable(text);
}
