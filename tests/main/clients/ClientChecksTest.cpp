#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "tests/main/clients/ClientFormFixture.h"

namespace {

using ClientChecks = ClientFormFixture;

const QString kCoherence = QStringLiteral("Il Codice fiscale potrebbe non essere coerente con le informazioni fornite.");

TEST_F(ClientChecks, EachCheckAnswersItsCodeWithItsMessage)
{
    struct Case
    {
        const char *name;
        std::function<void(AnagraficaPF_f *)> arrange;
        int flags;
        QList<Reported> messages;
    };
    const QString same = QStringLiteral("In archivio è già presente un soggetto con lo stesso Codice Fiscale.");
    const Case cases[] = {
        {"everything right", [](AnagraficaPF_f *) {}, 1, {}},
        {"same tax code", [this](AnagraficaPF_f *) { person(); }, 11, {{same, 1}}},
        {"same tax code in the bin", [this](AnagraficaPF_f *) { person({{"StatoSoggetto", 5}}); }, 11, {{same, 1}}},
        {"same tax code of a company", [this](AnagraficaPF_f *) { work->addCompany({{"CodiceFiscale", QString::fromLatin1(kRossi)}}); }, 11, {{same, 1}}},
        {"no sex",
         [](AnagraficaPF_f *f) { f->optSessoM->setValue(false); },
         58,
         {{"E' necessario specificare il SESSO del soggetto. Il campo è obbligatorio", 1}, {kCoherence, 0}}},
        {"name against the tax code", [](AnagraficaPF_f *f) { f->QXNome->setText("Marco"); }, 49, {{kCoherence, 0}}},
        {"tax code in lower case", [](AnagraficaPF_f *f) { f->QXCodiceFiscale->setText(QString::fromLatin1(kRossi).toLower()); }, 1, {}},
        {"no postcode", [](AnagraficaPF_f *f) { f->QXCAPResidenza->setText(""); }, 49, {{"Il CAP di residenza non è stata inserito.", 0}}},
        {"no province", [](AnagraficaPF_f *f) { f->QXProvinciaResidenza->setText(" "); }, 49,
         {{"La Provincia di residenza non è stata inserita.", 0}}},
        {"no occupation", [](AnagraficaPF_f *f) { f->QXAttivitàSvolta->setText(""); }, 49,
         {{"L'attività lavorativa non è stata inserita.", 0}}},
        {"exposed without office", [](AnagraficaPF_f *f) { f->Esposta_B->setValue(true); }, 49,
         {{"La carica pubblica non è stata inserita.", 0}}},
        {"exposed with office",
         [](AnagraficaPF_f *f) {
             f->Esposta_B->setValue(true);
             f->CaricaPubblica_T->setText("Sindaco");
         },
         1, {}},
        {"office typed, not exposed", [](AnagraficaPF_f *f) { f->CaricaPubblica_T->setText("Sindaco"); }, 1, {}},
        {"foreign country of birth, Italian province",
         [](AnagraficaPF_f *f) { f->QXPaeseEsteroNascita->setText("FRANCIA"); },
         49,
         {{"La Provincia di Nascita risulta essere Italiana. In questo caso, il Paese Estero non deve essere indicato!", 0}}},
        {"born abroad",
         [](AnagraficaPF_f *f) {
             f->QXPaeseEsteroNascita->setText("FRANCIA");
             f->QXSiglaProvinciaNascita->setText("EE");
         },
         49, {{kCoherence, 0}}},
        {"abroad without a country of residence", [](AnagraficaPF_f *f) { f->QXSiglaProvinciaResidenza->setText("ee"); }, 49,
         {{"La Provincia di Residenza specificata prevede che venga caricato il Paese Estero d'origine!", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AnagraficaPF_f *f = openNew();
        fill(f);
        c.arrange(f);
        ErrorReporter::instance().Clear();
        EXPECT_EQ(f->fnValidazioneDati(), c.flags);
        EXPECT_EQ(reported(), c.messages);
        f->modifiche().bDatiModificati = false;
        nav->navigator.closeAll();
        execute(QStringLiteral("DELETE FROM Soggetto"));
    }
}

TEST_F(ClientChecks, TheTaxCodesOfTheCheckAreBoundAndAChangeIsNotItsOwnDuplicate)
{
    const QString quoted = QStringLiteral("RSS'MRA' OR 1=1");
    person({{"CodiceFiscale", quoted}});
    AnagraficaPF_f *f = openNew();
    fill(f, quoted);
    ErrorReporter::instance().Clear();
    EXPECT_EQ(f->fnValidazioneDati() & 10, 10) << "the stored text is found as it is";
    EXPECT_EQ(reported().first().message, QStringLiteral("In archivio è già presente un soggetto con lo stesso Codice Fiscale."));

    AnagraficaPF_f *own = openExisting(person());
    ErrorReporter::instance().Clear();
    EXPECT_EQ(own->fnValidazioneDati(), 1);
}

TEST_F(ClientChecks, AnErrorStopsUnaskedAndDeclinedWarningsWriteAndShowNothing)
{
    // An error with a warning: shown once among the save errors, never asked.
    person();
    AnagraficaPF_f *f = openNew();
    fill(f);
    f->QXSiglaProvinciaResidenza->setText("EE");
    const QStringList before = snapshot();
    EXPECT_FALSE(f->Save());
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().at(0).flags, static_cast<int>(ErrorReporter::Presentation::ShowSave));
    EXPECT_TRUE(desk->shown().at(0).text.contains(QStringLiteral("già presente")));
    EXPECT_EQ(snapshot(), before);

    // Two warnings: asked once together; declined, nothing is written and nothing more shown.
    execute(QStringLiteral("DELETE FROM Soggetto"));
    const QStringList empty = snapshot();
    f->QXNome->setText("Marco");
    desk->answer(2);
    EXPECT_FALSE(f->Save());
    ASSERT_EQ(desk->shown().size(), 2);
    EXPECT_EQ(desk->shown().at(1).flags, static_cast<int>(ErrorReporter::Presentation::AskContinue));
    EXPECT_EQ(desk->shown().at(1).entries.size(), 2);
    EXPECT_EQ(snapshot(), empty);

    desk->answer(1);
    EXPECT_TRUE(f->Save());
    EXPECT_EQ(desk->shown().size(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Nome FROM Soggetto")), QStringLiteral("Marco"));
}

TEST_F(ClientChecks, ValidatorsFollowTheIdentificationKind)
{
    AnagraficaPF_f *f = openNew();
    FormControlsManager &controls = *f->controlsManager();
    const auto failures = [&controls] {
        ErrorReporter::instance().Clear();
        controls.Validate(true);
        QStringList texts;
        for (const Reported &r : reported())
            texts << QString::number(r.kind) + QLatin1Char(':') + r.message;
        return texts;
    };
    fill(f);
    EXPECT_EQ(failures(), QStringList{});
    f->QXTipoDocumento->setText("");
    f->lookUpTipoDocumento()->Clear();
    EXPECT_EQ(failures(), QStringList{}) << "the document kind is never required";
    f->QXNumeroDocumento->setText("");
    EXPECT_EQ(failures(), QStringList{"1:Numero Documento Non Inserito!"});

    f->optIdentificazioneIndiretta->setValue(true);
    EXPECT_EQ(failures(), QStringList{"1:Informazioni Acquisite Da Non Inserito!"});
    tab(f->QXInformazioniAcquisiteDa, "Altro professionista");
    EXPECT_EQ(failures(), QStringList{});

    f->QXCodiceFiscale->setText("rssmra80a01h501x");
    EXPECT_EQ(failures(), QStringList{"0:Il valore del campo Codice Fiscale potrebbe essere errato!"});
    f->QXCodiceFiscale->setText("RSSMRA80A01H501");
    EXPECT_EQ(failures(), QStringList{"0:Il valore del campo Codice Fiscale potrebbe essere errato!"});
    f->QXCodiceFiscale->setText("");
    EXPECT_EQ(failures(), QStringList{"1:Il valore del campo Codice Fiscale è obbligatorio!"});

    // The sources offered leave out "0" and "A".
    LookUp &source = controls.lookUp(QStringLiteral("TipoIdentificazione"));
    for (const auto &[id, offered] : {std::pair{0, false}, std::pair{2, false}, std::pair{3, true}}) {
        source.setValue(id);
        EXPECT_EQ(source.hasRow(), offered) << id;
    }
}

} // namespace
