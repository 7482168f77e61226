#include "tests/main/reports/ReportFixture.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QTest>
#include <QPushButton>
#include <array>
#include <functional>

namespace {

using Segnalazioni = ReportForm;

TEST_F(Segnalazioni, NewReportProposesAndSavesTheWholeReport)
{
    const int rossi = work->addPerson({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Denominazione", "Rossi Mario"}});
    const int multipla = registered({{bianchi}, {verdi}, {rossi}}, {{"Descrizione", "Compravendita"}});
    const int legata = registered({{bianchi, alfa, QStringLiteral("1")}},
                                  {{"Descrizione", "Consulenza"}, {"DataRegistrazione", "20240420"}});
    writeAddressee("Spett.le UIF\r\nRoma\r\n");

    Segnalazioni_f *form = openReport(0, {multipla, legata});
    ASSERT_NE(form, nullptr) << errors();
    EXPECT_EQ(child<QLabel>(form, "lblTipologiaSegnalazione")->text(), QStringLiteral("- Segnalazione Iniziale -"));
    // Every row of both registration numbers, the chosen ones first.
    EXPECT_EQ(form->cltID().Count(), 4);
    EXPECT_EQ(form->cltID().Item(1).toInt(), multipla);
    EXPECT_EQ(form->cltID().Item(2).toInt(), legata);
    const QString caratteristiche = child<QXTextBox>(form, "txtCaratteristiche")->edit()->toPlainText();
    EXPECT_TRUE(caratteristiche.startsWith(QStringLiteral("COMPRAVENDITA - Prestazione nr.000001/2024:\n- BIANCHI LUCA (DIPENDENTE) \n- ROSSI MARIO (DIPENDENTE) \n- VERDI ANNA (DIPENDENTE) "))) << caratteristiche.toStdString();
    EXPECT_TRUE(caratteristiche.contains(QStringLiteral("\n\nCONSULENZA - Prestazione nr.000002/2024:"))) << caratteristiche.toStdString();
    EXPECT_TRUE(caratteristiche.contains(QStringLiteral("\n- BIANCHI LUCA (DIPENDENTE)  per conto di ALFA SRL SRL")))
        << caratteristiche.toStdString();
    EXPECT_DOUBLE_EQ(form->importoTotale(), 30000.0) << "the multiple registration counts once";
    const QString oggi = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(text(form, "QXDataSegnalazione"), oggi);
    EXPECT_EQ(text(form, "QXDataInvio"), oggi);
    EXPECT_EQ(text(form, "QXNumeroSegnalanti"), QStringLiteral("1"));
    EXPECT_EQ(child<QXTextBox>(form, "QXDestinatario")->text(), QStringLiteral("Spett.le UIF\r\nRoma"));
    EXPECT_FALSE(child<QPushButton>(form, "cmdDatiSpedizione")->isVisible());
    EXPECT_FALSE(child<QXTextBox>(form, "QXNumeroIdentificativo")->isVisible());
    EXPECT_TRUE(form->authorizeAbandon()) << "nothing typed yet";

    child<QXTextBox>(form, "txtMotivoSegnalazione")->setText(QStringLiteral("Pagamento in contanti"));
    ASSERT_TRUE(save()) << shownMessages();
    const QString anno = QString::number(QDate::currentDate().year());
    EXPECT_EQ(column(QStringLiteral("SELECT Anno || ' ' || qaNumeroIdentificativo || ' ' || qaInizialeSostitutiva || ' ' || "
                                    "qcImportoTotale || ' ' || qbCognome || ' ' || qbCodiceFiscale || ' ' || qcDataOperazione "
                                    "|| ' ' || idStudio || ' ' || Destinatario FROM sgnSegnalazioni")),
              QStringList{anno + QStringLiteral(" 1 0 30000.0 Neri NREPLA70A41H501X 20240420 ")
                          + value(QStringLiteral("SELECT IDStudio FROM Studio")) + QStringLiteral(" Spett.le UIF\r\nRoma")});
    EXPECT_EQ(value(QStringLiteral("SELECT qcDescrizioneSospetto FROM sgnSegnalazioni")), QStringLiteral("Pagamento in contanti"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sgnPrestazioniSegnalate")), QStringLiteral("4"));
    EXPECT_EQ(column(QStringLiteral("SELECT Cognome FROM sgnQuadroD ORDER BY Cognome")),
              (QStringList{"BIANCHI", "ROSSI", "VERDI"}));
    EXPECT_EQ(column(QStringLiteral("SELECT Cognome || ' ' || TipoLegame FROM sgnQuadroF")), QStringList{"BIANCHI 1"});
    EXPECT_EQ(column(QStringLiteral("SELECT Denominazione || ' ' || CodiceFiscaleSocieta FROM sgnQuadroE")).size(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Progressivo FROM regarchProgressivi WHERE Tabella = 2")), QStringList{"1"});
    EXPECT_EQ(addressee(), QByteArray("Spett.le UIF\r\nRoma\r\n"));

    // The new report is printed at once: its number, the firm and each person in its section.
    ASSERT_EQ(stampate, 1);
    EXPECT_TRUE(stampa.contains(QStringLiteral("modello dal 30 aprile 2008"))) << stampa.toStdString();
    EXPECT_TRUE(stampa.contains(QStringLiteral("N. identificativo: 1/") + anno)) << stampa.toStdString();
    EXPECT_TRUE(stampa.contains(QStringLiteral("Neri Paola"))) << stampa.toStdString();
    const qsizetype d = stampa.indexOf(QStringLiteral("QUADRO D")), e = stampa.indexOf(QStringLiteral("QUADRO E")),
                    f = stampa.indexOf(QStringLiteral("QUADRO F"));
    ASSERT_TRUE(d > 0 && e > d && f > e) << stampa.toStdString();
    for (const char *persona : {"VERDI ANNA", "ROSSI MARIO"}) {
        const qsizetype at = stampa.indexOf(QString::fromLatin1(persona), d);
        EXPECT_TRUE(at > d && at < e) << persona;
    }
    EXPECT_GT(stampa.indexOf(QStringLiteral("ALFA SRL"), d), e) << "the company in section E";
    EXPECT_GT(stampa.indexOf(QStringLiteral("BIANCHI LUCA"), f), f);
}

// Numbers restart every year: a report gathers the services of the chosen registration, its
// number in its year, and its text names each registration with its year, one block each.
TEST_F(Segnalazioni, AReportGathersOnlyTheChosenRegistrationOfItsYear)
{
    QMap<int, QList<int>> rows;   // the archive rows of 000001 of each year, two clients each
    for (const int year : {2024, 2025, 2026}) {
        const auto persona = [&](const char *name) {
            const QString nome = QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(year);
            return work->addPerson({{"Cognome", nome}, {"Nome", "Anna"}, {"Denominazione", nome}});
        };
        registered({{persona("Primo")}, {persona("Secondo")}},
                   {{"Descrizione", "Consulenza"}, {"ImportoEuro", 1000.0 * (year - 2023)}, {"DataRegistrazione", QString::number(year) + "0315"}});
        const int last = value(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt();
        rows[year] = {last - 1, last};
        ASSERT_EQ(value(QStringLiteral("SELECT group_concat(DISTINCT idProgressivo || '/' || AnnoProgressivo) FROM regarchPrestazioni "
                                       "WHERE idPrestazione >= %1").arg(last - 1)),
                  QStringLiteral("000001/%1").arg(year));
    }

    Segnalazioni_f *form = openReport(0, {rows[2025].first()});
    ASSERT_NE(form, nullptr) << errors();
    QList<int> gathered;
    for (int i = 1; i <= form->cltID().Count(); ++i)
        gathered << form->cltID().Item(i).toInt();
    EXPECT_EQ(gathered, rows[2025]);
    EXPECT_EQ(child<QXTextBox>(form, "txtCaratteristiche")->edit()->toPlainText(),
              QStringLiteral("CONSULENZA - Prestazione nr.000001/2025:\n- PRIMO 2025 ANNA (DIPENDENTE) \n- SECONDO 2025 ANNA (DIPENDENTE) "));
    EXPECT_DOUBLE_EQ(form->importoTotale(), 2000.0);
    form->modifiche().bDatiModificati = false;
    navigator().closeAll();

    // Two years' registrations of one number and one description: a block each, by year.
    form = openReport(0, {rows[2026].first(), rows[2024].first()});
    ASSERT_NE(form, nullptr) << errors();
    EXPECT_EQ(form->cltID().Count(), 4);
    EXPECT_EQ(child<QXTextBox>(form, "txtCaratteristiche")->edit()->toPlainText(),
              QStringLiteral("CONSULENZA - Prestazione nr.000001/2024:\n- PRIMO 2024 ANNA (DIPENDENTE) \n- SECONDO 2024 ANNA (DIPENDENTE) \n\n"
                             "CONSULENZA - Prestazione nr.000001/2026:\n- PRIMO 2026 ANNA (DIPENDENTE) \n- SECONDO 2026 ANNA (DIPENDENTE) "));
    EXPECT_DOUBLE_EQ(form->importoTotale(), 4000.0);
}

// The form of the report's date: the earlier one up to 29 April 2008. In both, section C
// prints the reason below its label and the persons' line below the reason, each on a line
// of its own, read back from the PDF.
TEST_F(Segnalazioni, ThePrintoutFollowsTheFormOfTheReportDate)
{
    const int row = registered({{bianchi}});
    for (const auto &[data, modello] : {std::pair{"29/04/2008", "modello fino al 29 aprile 2008"},
                                        std::pair{"30/04/2008", "modello dal 30 aprile 2008"}}) {
        ASSERT_TRUE(saveNew({row}, QString::fromLatin1(data))) << shownMessages();
        EXPECT_TRUE(stampa.contains(QString::fromLatin1(modello))) << data << stampa.toStdString();
        const auto top = [&](const char *word) {
            for (const PdfText::Word &found : PdfText::words(folder.file(QStringLiteral("segnalazione%1.pdf").arg(stampate)), 0))
                if (found.text == QLatin1String(word))
                    return found.y;
            ADD_FAILURE() << word << " not printed: " << stampa.toStdString();
            return -1.0;
        };
        // "motivo" is the label's, "anomala" the reason's, "coinvolti:" the persons' line.
        const double label = top("motivo"), reason = top("anomala"), persons = top("coinvolti:");
        EXPECT_GT(reason - label, 10) << data << ": the reason prints over its label";
        EXPECT_GT(persons - reason, 10) << data << ": the persons' line prints over the reason";
        EXPECT_TRUE(stampa.contains(QStringLiteral("N. identificativo: 1/2008"))
                    || stampa.contains(QStringLiteral("N. identificativo: 2/2008")));
    }
    // Two reports of one year are numbered one after the other.
    EXPECT_EQ(column(QStringLiteral("SELECT qaNumeroIdentificativo FROM sgnSegnalazioni ORDER BY idSegnalazioni")),
              (QStringList{"1", "2"}));
}

} // namespace

namespace {

TEST_F(Segnalazioni, AModifiedReportKeepsItsNumberUnlessAFreeOneIsTyped)
{
    const int row = registered({{bianchi}});
    ASSERT_TRUE(saveNew({row}, QStringLiteral("10/05/2024"))) << shownMessages();
    ASSERT_TRUE(saveNew({row}, QStringLiteral("11/05/2024"))) << shownMessages();
    const int primo = value(QStringLiteral("SELECT MIN(idSegnalazioni) FROM sgnSegnalazioni")).toInt();

    Segnalazioni_f *form = openReport(3, {primo});
    ASSERT_NE(form, nullptr) << errors();
    EXPECT_EQ(child<QLabel>(form, "lblTipologiaSegnalazione")->text(), QStringLiteral("- Segnalazione Iniziale -"));
    EXPECT_EQ(text(form, "QXNumeroIdentificativo"), QStringLiteral("1"));
    EXPECT_FALSE(child<QXTextBox>(form, "QXDataSegnalazione")->isEnabled());
    EXPECT_EQ(child<QXTextBox>(form, "txtMotivoSegnalazione")->edit()->toPlainText(), QStringLiteral("Operazione anomala"));
    EXPECT_EQ(form->cltID().Count(), 1) << "the services the report covers";

    // A changed addressee is a change to save.
    tab(child<QXTextBox>(form, "QXDestinatario"), QStringLiteral("Questura"));
    EXPECT_TRUE(form->modifiche().bDatiModificati);
    form->modifiche().bDatiModificati = false;

    // Sending details: "Annulla" changes nothing, "OK" with other values marks the form changed.
    estremiOk = false;
    child<QPushButton>(form, "cmdDatiSpedizione")->click();
    EXPECT_EQ(estremiAperti, 1);
    EXPECT_TRUE(form->authorizeAbandon());
    estremiOk = true;
    estremiNuovi = {true, QStringLiteral("20240512"), QStringLiteral("raccomandata")};
    child<QPushButton>(form, "cmdDatiSpedizione")->click();
    EXPECT_TRUE(form->modifiche().bDatiModificati);

    // The number of the other report is refused; a free one is taken and the counter follows it.
    child<QXTextBox>(form, "QXNumeroIdentificativo")->setText(QStringLiteral("2"));
    EXPECT_FALSE(save());
    EXPECT_TRUE(shownMessages().contains(
        QStringLiteral("Il numero identificativo indicato è già stato utilizzato in un altra segnalazione.")))
        << shownMessages();
    // A number no register holds is refused before anything is written.
    for (const char *impossibile : {"0", "-5", "2147483648", "12345678901234567890"}) {
        child<QXTextBox>(form, "QXNumeroIdentificativo")->setText(QString::fromLatin1(impossibile));
        EXPECT_FALSE(save()) << impossibile;
        EXPECT_TRUE(shownMessages().contains(QStringLiteral("Il campo [N° identificativo] deve essere un numero intero da 1 a "
                                                            "2147483647: «%1» non lo è.").arg(QLatin1String(impossibile))))
            << shownMessages();
        EXPECT_EQ(value(QStringLiteral("SELECT qaNumeroIdentificativo FROM sgnSegnalazioni WHERE idSegnalazioni = %1").arg(primo)),
                  QStringLiteral("1"));
    }
    child<QXTextBox>(form, "QXNumeroIdentificativo")->setText(QStringLiteral("7"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_EQ(value(QStringLiteral("SELECT qaNumeroIdentificativo || ' ' || Spedita || ' ' || DataSpedizione || ' ' || "
                                   "NoteSpedizione FROM sgnSegnalazioni WHERE idSegnalazioni = %1").arg(primo)),
              QStringLiteral("7 1 20240512 raccomandata"));
    EXPECT_EQ(column(QStringLiteral("SELECT Progressivo FROM regarchProgressivi WHERE Tabella = 2 AND Anno = 2024")),
              QStringList{"7"});
    EXPECT_EQ(stampate, 2) << "a modify prints nothing";
}

TEST_F(Segnalazioni, AReportWithSubstitutesCannotBeRenumbered)
{
    const int row = registered({{bianchi}});
    ASSERT_TRUE(saveNew({row}, QStringLiteral("10/05/2024"))) << shownMessages();
    const int primo = value(QStringLiteral("SELECT idSegnalazioni FROM sgnSegnalazioni")).toInt();
    // A substitute made by the earlier program: the same number, year and firm.
    execute(QStringLiteral("INSERT INTO sgnSegnalazioni (Anno, qaNumeroIdentificativo, ProgressivoSostitutiva, "
                           "qaInizialeSostitutiva, qaDataSegnalazione, idStudio) SELECT Anno, qaNumeroIdentificativo, 1, 1, "
                           "'20240520', idStudio FROM sgnSegnalazioni"));
    const int sostitutiva = value(QStringLiteral("SELECT MAX(idSegnalazioni) FROM sgnSegnalazioni")).toInt();
    for (int id : {primo, sostitutiva}) {
        Segnalazioni_f *form = openReport(3, {id});
        ASSERT_NE(form, nullptr);
        if (id == sostitutiva) {
            EXPECT_EQ(child<QLabel>(form, "lblTipologiaSegnalazione")->text(),
                      QStringLiteral("Segnalazione Sostitutiva della segnalazione nr. 1 del 20/05/2024"));
        }
        child<QXTextBox>(form, "QXNumeroIdentificativo")->setText(QStringLiteral("5"));
        child<QXTextBox>(form, "txtMotivoSegnalazione")->setText(QStringLiteral("Motivo"));
        child<QXTextBox>(form, "txtCaratteristiche")->setText(QStringLiteral("Operazione"));
        child<QXTextBox>(form, "QXDataInvio")->setText(QStringLiteral("21/05/2024"));
        child<QXTextBox>(form, "QXDataOperazione")->setText(QStringLiteral("21/05/2024"));
        child<QXTextBox>(form, "QXDestinatario")->setText(QStringLiteral("UIF"));
        child<QXTextBox>(form, "QXNumeroSegnalanti")->setText(QStringLiteral("1"));
        EXPECT_FALSE(save()) << id;
        EXPECT_TRUE(shownMessages().join(QLatin1Char('\n')).contains(QStringLiteral("non può essere cambiato"))) << shownMessages();
        form->modifiche().bDatiModificati = false;
        navigator().closeAll();
        desk = ScriptedInteraction::install();
    }
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT qaNumeroIdentificativo FROM sgnSegnalazioni")), QStringList{"1"});
}

TEST_F(Segnalazioni, AReportThatIsGoneIsNotOpenedAndSavesNothing)
{
    EXPECT_EQ(openReport(3, {42}), nullptr) << "an unloaded form is not shown";
    EXPECT_TRUE(shownMessages().join(QLatin1Char('\n')).contains(
        QStringLiteral("Non è stato possibile caricare le informazioni della precedente segnalazione ID = 42")))
        << shownMessages();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sgnSegnalazioni")), QStringLiteral("0")) << "never a new report";
}

// Each refusal says why, and a save that fails half-way leaves the tables and the counter as they were.
TEST_F(Segnalazioni, FailedSavesSayWhyAndLeaveNothingBehind)
{
    const int row = registered({{bianchi}});
    struct Caso
    {
        const char *message;
        std::function<void(Segnalazioni_f *)> prepare;
    };
    const QList<Caso> casi{
        {"MotivoSegnalazione Non Inserito!", [](Segnalazioni_f *f) {
             child<QXTextBox>(f, "txtMotivoSegnalazione")->setText(QString());
         }},
        {"Destinatario Non Inserito!", [](Segnalazioni_f *f) {
             child<QXTextBox>(f, "QXDestinatario")->setText(QString());
         }},
        {"Non sono state trovate informazioni relative allo studio", [this](Segnalazioni_f *) {
             folder.set(QStringLiteral("IDStudio"), 999);
         }},
        {"Il Soggetto 'BIANCHI LUCA' contiene delle informazioni incomplete!\r\nLa tabella sgnSoggetti non è popolata.",
         [](Segnalazioni_f *) { execute(QStringLiteral("DELETE FROM sgnSoggetti")); }},
        // Dates beyond sense: the report and the operation have happened, in the registers' years.
        {"La data [DataSegnalazione] «31/12/9999» non può essere successiva a oggi.", [](Segnalazioni_f *f) {
             child<QXTextBox>(f, "QXDataSegnalazione")->setText(QStringLiteral("31/12/9999"));
         }},
        {"La data [DataSegnalazione] «31/12/2005» deve essere dal 2006 a oggi.", [](Segnalazioni_f *f) {
             child<QXTextBox>(f, "QXDataSegnalazione")->setText(QStringLiteral("31/12/2005"));
         }},
        {"La data [DataOperazione] «01/01/9999» non può essere successiva a oggi.", [](Segnalazioni_f *f) {
             child<QXTextBox>(f, "QXDataOperazione")->setText(QStringLiteral("01/01/9999"));
         }},
        {"La data «31/02/2024» del campo Data Invio non è valida.", [](Segnalazioni_f *f) {
             child<QXTextBox>(f, "QXDataInvio")->setText(QStringLiteral("31/02/2024"));
         }},
    };
    const QString studio = value(QStringLiteral("SELECT IDStudio FROM Studio"));
    for (const Caso &caso : casi) {
        Segnalazioni_f *form = openReport(0, {row});
        ASSERT_NE(form, nullptr);
        child<QXTextBox>(form, "txtMotivoSegnalazione")->setText(QStringLiteral("Motivo"));
        child<QXTextBox>(form, "QXDestinatario")->setText(QStringLiteral("UIF"));
        caso.prepare(form);
        EXPECT_FALSE(save()) << caso.message;
        EXPECT_TRUE(shownMessages().contains(QString::fromUtf8(caso.message))) << caso.message << shownMessages();
        for (const char *table : {"sgnSegnalazioni", "sgnPrestazioniSegnalate", "sgnQuadroD", "regarchProgressivi WHERE Tabella = 2"})
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), QStringLiteral("0"))
                << caso.message << " " << table;
        EXPECT_EQ(addressee(), QByteArray("(missing)"));
        folder.set(QStringLiteral("IDStudio"), studio.toInt());
        form->modifiche().bDatiModificati = false;
        navigator().closeAll();
        desk = ScriptedInteraction::install();
    }
}

// destinatario.ini is Windows-1252: an addressee it cannot keep is refused where it is
// typed or pasted, with the reason, and one that comes from elsewhere stops the save; the
// file stays as it was.
TEST_F(Segnalazioni, AnAddresseeTheFileCannotKeepIsRefusedAtEntry)
{
    const int row = registered({{bianchi}});
    writeAddressee("Spett.le UIF\r\nRoma\r\n");
    Segnalazioni_f *form = openReport(0, {row});
    ASSERT_NE(form, nullptr) << errors();
    QXTextBox *box = child<QXTextBox>(form, "QXDestinatario");
    box->edit()->setFocus();
    box->edit()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Ελληνική Αρχή / Москва"));
    QTest::keyClick(box->edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("Spett.le UIF\r\nRoma")) << "the paste is refused whole";
    EXPECT_TRUE(box->lastRefusal().contains(QStringLiteral("non può conservare i caratteri Ε"))) << box->lastRefusal().toStdString();
    QTest::sendKeyEvent(QTest::Click, box->edit(), Qt::Key_unknown, QStringLiteral("Ж"), Qt::NoModifier);
    EXPECT_EQ(box->text(), QStringLiteral("Spett.le UIF\r\nRoma")) << "a typed character too";
    QTest::keyClicks(box->edit(), QStringLiteral("UIF - Citt"));
    QTest::sendKeyEvent(QTest::Click, box->edit(), Qt::Key_unknown, QStringLiteral("à"), Qt::NoModifier);
    EXPECT_EQ(box->text(), QStringLiteral("UIF - Città")) << "the code page's own letters are typed";

    box->setText(QStringLiteral("Москва"));
    child<QXTextBox>(form, "txtMotivoSegnalazione")->setText(QStringLiteral("Motivo"));
    EXPECT_FALSE(save());
    EXPECT_TRUE(shownMessages().join(QLatin1Char('\n')).contains(
        QStringLiteral("Il destinatario contiene caratteri che il file destinatario.ini non può conservare")))
        << shownMessages();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sgnSegnalazioni")), QStringLiteral("0"));
    EXPECT_EQ(addressee(), QByteArray("Spett.le UIF\r\nRoma\r\n"));
    form->modifiche().bDatiModificati = false;
    navigator().closeAll();
}

TEST(SegnalazioniNaturaGiuridica, TheLegalFormAndOneSeparatorAreCutOffTheEnd)
{
    const QList<std::array<const char *, 3>> casi{{"ROSSI SRL", "srl", "ROSSI"},   {" ALFA SERVIZI SAS ", "SAS", "ALFA SERVIZI"},
                                                  {"SRL", "SRL", "SRL"},          {"ROSSI SNC", "SRL", "ROSSI SNC"},
                                                  {"ROSSISRL", "SRL", "ROSS"}};
    for (const auto &[denominazione, natura, atteso] : casi) {
        QString d = QString::fromLatin1(denominazione), n = QString::fromLatin1(natura);
        EXPECT_EQ(Segnalazioni_f::fixNaturaGiuridica(d, n), QString::fromLatin1(atteso)) << denominazione;
    }
}

} // namespace

namespace {

// The persons as the sections take them: a foreign client's tax code, a changed client
// (state 4) in force, a company without its date of incorporation.
TEST_F(Segnalazioni, SectionsTakeForeignChangedAndUndatedPersons)
{
    const int estero = work->addPerson({{"Cognome", "Muller"}, {"Nome", "Hans"}, {"Denominazione", "Muller Hans"},
                                        {"ProvinciaResidenza", ""}, {"SiglaProvinciaResidenza", "EE"},
                                        {"PaeseEsteroResidenza", "Germania"}});
    const int esteroConCodice = work->addPerson({{"Cognome", "Weber"}, {"Nome", "Eva"}, {"Denominazione", "Weber Eva"},
                                                 {"CodiceFiscale", "WBRVEA80A41Z112K"}, {"ProvinciaResidenza", ""},
                                                 {"SiglaProvinciaResidenza", "EE"}, {"PaeseEsteroResidenza", "Germania"}});
    const int beta = work->addCompany({{"Denominazione", "Beta Srl"}, {"DataCostituzione", ""}});
    const int row = registered({{estero}, {esteroConCodice}, {bianchi, beta, QStringLiteral("1")}, {verdi, alfa, QStringLiteral("1")}});
    execute(QStringLiteral("UPDATE regarchSoggetti SET idStato = '4' WHERE Denominazione LIKE 'WEBER%'"));
    // The archive holds a foreign client without tax code or town, as older registrations may.
    execute(QStringLiteral("UPDATE regarchSoggetti SET CodiceFiscale = '', Comune = '' WHERE Denominazione LIKE 'MULLER%'"));

    const int before = desk->eventsRun();
    ASSERT_TRUE(saveNew({row}, QStringLiteral("10/05/2024"))) << shownMessages();
    EXPECT_EQ(column(QStringLiteral("SELECT Cognome || ' ' || CodiceFiscale || ' ' || ResidenzaComune FROM sgnQuadroD ORDER BY Cognome")),
              (QStringList{"MULLER NON PREVISTO GERMANIA", "WEBER WBRVEA80A41Z112K ROMA"}))
        << "a stored code is kept; a changed client is in force";
    EXPECT_EQ(column(QStringLiteral("SELECT Denominazione || ' ' || DataCostituzione FROM sgnQuadroE ORDER BY Denominazione")),
              (QStringList{"ALFA SRL 20100301", "BETA SRL "}));
    // Each company shows its own date: the empty one is hidden, the next one shown again.
    const qsizetype e = stampa.indexOf(QStringLiteral("QUADRO E"));
    EXPECT_EQ(stampa.count(QStringLiteral("Costituita il")), 2);
    EXPECT_TRUE(stampa.indexOf(QStringLiteral("01/03/2010"), e) > e) << stampa.toStdString();
    EXPECT_FALSE(stampa.contains(QStringLiteral("//"))) << stampa.toStdString();
    EXPECT_EQ(desk->eventsRun(), before) << "no events are run while the report is saved";
}

} // namespace
