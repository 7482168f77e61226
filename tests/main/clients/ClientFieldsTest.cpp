#include "main/common/TaxCode.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/TableRecord.h"
#include "tests/main/clients/ClientFormFixture.h"

#include <QLabel>
#include <QMetaObject>

namespace {

using ClientFields = ClientFormFixture;

// A pick in the look-up's list: its row becomes current, then the form hears of it.
void pick(LookUp *lookUp, const KvValue &key)
{
    lookUp->setValue(key);
    QMetaObject::invokeMethod(lookUp, "AfterRaiseZoom");
}

TEST_F(ClientFields, TheTaxCodeFillsOnlyAWhollyEmptySection)
{
    struct Case
    {
        const char *name;
        std::function<void(AnagraficaPF_f *)> before;
        QString code;
        bool decoded;
    };
    const Case cases[] = {
        {"fresh form", [](AnagraficaPF_f *) {}, QString::fromLatin1(kRossi), true},
        {"lower case", [](AnagraficaPF_f *) {}, QString::fromLatin1(kRossi).toLower(), true},
        {"sex chosen first", [](AnagraficaPF_f *f) { f->optSessoF->setValue(true); }, QString::fromLatin1(kRossi), false},
        {"surname typed first", [](AnagraficaPF_f *f) { tab(f->QXCognome, "Rossi"); }, QString::fromLatin1(kRossi), false},
        {"month letter unknown", [](AnagraficaPF_f *) {}, QStringLiteral("RSSMRA80Q01H501U"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AnagraficaPF_f *f = openNew();
        c.before(f);
        tab(f->QXCodiceFiscale, c.code);
        EXPECT_EQ(f->QXDataNascita->text() == QStringLiteral("01/01/1980"), c.decoded);
        EXPECT_EQ(f->QXComuneNascita->text() == QStringLiteral("Roma") && f->QXSiglaProvinciaNascita->text() == QStringLiteral("RM"),
                  c.decoded);
        if (c.decoded) {
            EXPECT_TRUE(f->optSessoM->value());
            EXPECT_EQ(f->QXCodiceFiscale->text(), c.code) << "the box keeps what was typed";
        }
        f->modifiche().bDatiModificati = false;
        nav->navigator.closeAll();
    }

    // Born abroad: the state's name, no province; a woman's day.
    AnagraficaPF_f *f = openNew();
    tab(f->QXCodiceFiscale, ModuloMain::fnCalcolaCodiceFiscale("Rossi", "Anna", "19800101", "F", "Z404"));
    EXPECT_TRUE(f->optSessoF->value());
    EXPECT_EQ(f->QXComuneNascita->text(), QStringLiteral("STATI UNITI D'AMERICA"));
    EXPECT_EQ(f->QXSiglaProvinciaNascita->text(), QString());
}

TEST_F(ClientFields, TheTaxCodeIsComputedOnlyIntoAnEmptyBox)
{
    AnagraficaPF_f *f = openNew();
    tab(f->QXCognome, "Rossi");
    tab(f->QXNome, "Mario");
    tab(f->QXDataNascita, "01/01/1980");
    f->optSessoM->setValue(true);
    leaveOption(f->optSessoM);
    EXPECT_EQ(f->QXCodiceFiscale->text(), QString());
    tab(f->QXComuneNascita, "Roma");
    EXPECT_EQ(f->QXSiglaProvinciaNascita->text(), QStringLiteral("RM")) << "the province is proposed on leaving the town";
    EXPECT_EQ(f->QXCodiceFiscale->text(), QString()) << "the tax code waits for the province box";
    enter(f->QXSiglaProvinciaNascita);
    leave(f->QXSiglaProvinciaNascita);
    EXPECT_EQ(f->QXCodiceFiscale->text(), QString::fromLatin1(kRossi));

    tab(f->QXDataNascita, "02/01/1980");
    EXPECT_EQ(f->QXCodiceFiscale->text(), QString::fromLatin1(kRossi)) << "a code in the box is never replaced";
    tab(f->QXCodiceFiscale, "");
    EXPECT_EQ(f->QXCodiceFiscale->text(), QString()) << "leaving the tax-code box computes nothing";
    leaveOption(f->optSessoM);
    EXPECT_EQ(f->QXCodiceFiscale->text(), ModuloMain::fnCalcolaCodiceFiscale("Rossi", "Mario", "19800102", "M", "H501"));
}

TEST_F(ClientFields, ResidenceRulesFillOnlyBlanks)
{
    AnagraficaPF_f *f = openNew();
    const auto residence = [f] {
        return QStringList{f->QXCAPResidenza->text(), f->QXComuneResidenza->text(), f->QXProvinciaResidenza->text(),
                           f->QXSiglaProvinciaResidenza->text()};
    };
    tab(f->QXCAPResidenza, "10121");   // rule C
    EXPECT_EQ(residence(), (QStringList{"10121", "Torino", "Torino", "TO"}));

    for (QXTextBox *box : {f->QXCAPResidenza, f->QXComuneResidenza, f->QXProvinciaResidenza, f->QXSiglaProvinciaResidenza})
        tab(box, "");
    tab(f->QXSiglaProvinciaResidenza, "MI");
    tab(f->QXCAPResidenza, "10121");
    EXPECT_EQ(residence(), (QStringList{"10121", "", "", "MI"})) << "one box given stops rule C";

    for (QXTextBox *box : {f->QXCAPResidenza, f->QXSiglaProvinciaResidenza})
        tab(box, "");
    tab(f->QXComuneResidenza, "Milano");   // rule M, with the town's postcode
    EXPECT_EQ(residence(), (QStringList{"20121", "Milano", "Milano", "MI"}));

    tab(f->QXSiglaProvinciaResidenza, "");
    tab(f->QXProvinciaResidenza, "Torino");   // rule P
    EXPECT_EQ(f->QXSiglaProvinciaResidenza->text(), QStringLiteral("TO"));
}

TEST_F(ClientFields, PicksInTheListsWriteBack)
{
    AnagraficaPF_f *f = openNew();
    tab(f->QXComuneResidenza, "Milano");
    pick(f->lookUpCapResidenza(), 268);   // Torino 10121
    EXPECT_EQ(f->QXComuneResidenza->text(), QStringLiteral("Torino")) << "a postcode picked replaces the town";
    EXPECT_EQ(f->QXProvinciaResidenza->text(), QStringLiteral("Torino"));
    EXPECT_EQ(f->QXSiglaProvinciaResidenza->text(), QStringLiteral("TO"));

    pick(f->lookUpComuneResidenza(), 1874);   // Milano
    EXPECT_EQ(f->QXCAPResidenza->text(), QStringLiteral("10121")) << "a postcode already there stays";
    EXPECT_EQ(f->QXSiglaProvinciaResidenza->text(), QStringLiteral("MI"));
    tab(f->QXCAPResidenza, "");
    pick(f->lookUpComuneResidenza(), 1874);
    EXPECT_EQ(f->QXCAPResidenza->text(), QStringLiteral("20121"));

    pick(f->lookUpProvinciaResidenza(), QStringLiteral("RM"));
    EXPECT_EQ(f->QXSiglaProvinciaResidenza->text(), QStringLiteral("RM"));
    EXPECT_EQ(f->QXComuneResidenza->text(), QStringLiteral("Milano")) << "town and postcode stay";

    tab(f->QXSiglaProvinciaNascita, "MI");
    pick(f->lookUpComuneNascita(), 268);
    EXPECT_EQ(f->QXSiglaProvinciaNascita->text(), QStringLiteral("TO"));
    EXPECT_EQ(f->QXCodiceFiscale->text(), QString()) << "a pick proposes no tax code";

    f->modifiche().bDatiModificati = false;
    pick(f->lookUpTipoDocumento(), 3);
    EXPECT_EQ(f->QXTipoDocumento->text(), QStringLiteral("03"));
    EXPECT_EQ(f->lblDescrizioneTipoDocumento->text(), QStringLiteral("Passaporto"));
    EXPECT_FALSE(f->modifiche().bDatiModificati) << "write-backs mark nothing changed";
}

TEST_F(ClientFields, TheIdentificationKindSwitchesSections)
{
    AnagraficaPF_f *f = openNew();
    EXPECT_TRUE(f->optIdentificazioneDiretta->value());
    EXPECT_FALSE(f->QXInformazioniAcquisiteDa->isEnabled());
    EXPECT_FALSE(f->lblInformazioniAcquisiteDa->isEnabled());
    EXPECT_FALSE(f->optSessoM->value() || f->optSessoF->value());
    fill(f);
    f->modifiche().bDatiModificati = false;

    f->optIdentificazioneIndiretta->setValue(true);
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().at(0).text,
              QStringLiteral("Con l'entrata in vigore del Dlgs 231/07 \r\n(recepimento terza direttiva CE sull'antiriciclaggio):\r\n"
                             "Per procedere con l'identificazione del cliente a mezzo terzi \r\n"
                             "è necessario possedere l'attestazione di cui all'art. 30 del Dlgs 231/07."));
    EXPECT_EQ(desk->shown().at(0).flags, static_cast<int>(Interaction::Information));
    for (QXTextBox *box : {f->QXTipoDocumento, f->QXNumeroDocumento, f->QXRilasciatoDa, f->QXDataRilascio}) {
        EXPECT_EQ(box->text(), QString()) << qPrintable(box->objectName());
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_EQ(f->lblDescrizioneTipoDocumento->text(), QString());
    EXPECT_TRUE(f->QXInformazioniAcquisiteDa->isEnabled());
    EXPECT_TRUE(f->modifiche().bDatiModificati);
    tab(f->QXInformazioniAcquisiteDa, "Altro professionista");

    f->modifiche().bDatiModificati = false;
    f->optIdentificazioneDiretta->setValue(true);
    EXPECT_EQ(f->QXInformazioniAcquisiteDa->text(), QString());
    EXPECT_FALSE(f->QXInformazioniAcquisiteDa->isEnabled());
    EXPECT_TRUE(f->QXNumeroDocumento->isEnabled());
    EXPECT_TRUE(f->modifiche().bDatiModificati);

    // An indirectly identified client loads without the notice, with its source.
    const int client = person({{"TipoIdentificazione", 4}, {"NumeroDocumento", ""}});
    AnagraficaPF_f *loaded = openExisting(client);
    EXPECT_EQ(desk->shown().size(), 1);
    EXPECT_TRUE(loaded->optIdentificazioneIndiretta->value());
    EXPECT_EQ(loaded->QXInformazioniAcquisiteDa->text(), QStringLiteral("Altro professionista"));
    EXPECT_FALSE(loaded->modifiche().bDatiModificati);
    ASSERT_TRUE(loaded->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT TipoIdentificazione FROM Soggetto")), QStringLiteral("4"));
}

TEST_F(ClientFields, SoleTraderExposureAndSexAreTrackedAndStored)
{
    const int client = person({{"lnkNaturaGiuridica", ""}, {"PoliticamenteEsposta", 1}, {"CaricaPubblica", "Sindaco"}});
    AnagraficaPF_f *f = openExisting(client);
    EXPECT_TRUE(f->chkDittaIndividuale->value()) << "an empty link loads as a sole trader";
    EXPECT_TRUE(f->CaricaPubblica_T->isVisibleTo(f));
    EXPECT_EQ(f->CaricaPubblica_T->text(), QStringLiteral("Sindaco"));
    EXPECT_FALSE(f->modifiche().bDatiModificati);

    UserInput::click(f->Esposta_B);
    EXPECT_TRUE(f->modifiche().bDatiModificati) << "political exposure is a change";
    EXPECT_FALSE(f->CaricaPubblica_T->isVisibleTo(f));
    EXPECT_FALSE(f->CaricaPubblica_L->isVisibleTo(f));
    EXPECT_EQ(f->CaricaPubblica_T->text(), QStringLiteral("Sindaco")) << "hidden, not emptied";
    f->chkDittaIndividuale->setValue(false);
    ASSERT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT CAST(lnkNaturaGiuridica AS INTEGER) || '/' || PoliticamenteEsposta FROM Soggetto")), QStringLiteral("0/0"));

    AnagraficaPF_f *again = openExisting(client);
    enter(again->CaricaPubblica_T);
    leave(again->CaricaPubblica_T);
    enter(again->QXNome);
    leave(again->QXNome);
    EXPECT_FALSE(again->modifiche().bDatiModificati) << "tabbing through changes nothing";
    tab(again->CaricaPubblica_T, "Assessore");
    EXPECT_TRUE(again->modifiche().bDatiModificati) << "the public office is a change";
    again->modifiche().bDatiModificati = false;
    again->chkDittaIndividuale->setValue(true);
    EXPECT_EQ(again->QXNaturaGiuridicaPF->text(), QStringLiteral("10"));
    again->optSessoF->setValue(true);
    EXPECT_TRUE(again->modifiche().bDatiModificati);
}

} // namespace
