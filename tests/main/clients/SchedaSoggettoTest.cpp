/*
 * Prints the client card report SchedaSoggetto_Prn from a register filled by each test and checks
 * the page text, the document name and any error shown. The helpers insert clients and links and
 * hand back ids, which go to stampa in IDSoggetto, alone or as a comma-separated list, together
 * with TipoSoggetto. The outcome is then read from pages and documentName, or from the desk when
 * the print is refused. A representative must be inserted before the company that names it, since
 * the company's row carries its id.
 */
#include "tests/main/clients/StampeSoggettiFixture.h"

#include "platform/errors/ErrorNumbers.h"
#include "shared/system/Utility.h"

namespace {

class SchedaSoggetto : public StampeSoggetti
{
protected:
    // Text values carry their own single quotes and numbers stand bare, so a new text field added
    // without quotes would not be read as text. Dates are written year first: '19800101' is
    // expected on the card as 01/01/1980.
    qint64 rossi()
    {
        return soggetto({{"TipoSoggetto", "1"}, {"Cognome", "'Rossi'"}, {"Nome", "'Mario'"}, {"Denominazione", "'Rossi Mario'"},
                         {"CodiceFiscale", "'RSSMRA80A01H501U'"}, {"Sesso", "1"}, {"DataNascita", "'19800101'"},
                         {"ComuneNascita", "'Roma'"}, {"SiglaProvinciaNascita", "'RM'"}, {"IndirizzoResidenza", "'Via Appia 12'"},
                         {"CAPResidenza", "'00179'"}, {"ComuneResidenza", "'Roma'"}, {"ProvinciaResidenza", "'Roma'"},
                         {"SiglaProvinciaResidenza", "'RM'"}, {"AttivitaLavorativa", "'Commerciante'"},
                         {"lnkNaturaGiuridica", "10"}, {"TipoIdentificazione", "2"}, {"DataIdentificazione", "'20240315'"},
                         {"lnkTipoDocumento", "1"}, {"NumeroDocumento", "'AX1234567'"}, {"AutoritàRilascio", "'Comune di Roma'"},
                         {"DataRilascio", "'20200610'"}, {"PoliticamenteEsposta", "1"}, {"CaricaPubblica", "'Sindaco di Frascati'"}});
    }
    // A rappresentante of 0 gives a company without a representative. The name goes between single
    // quotes as it is, so it must hold no apostrophe. Companies made here share one tax code and
    // differ by name, which is what the tests look for.
    qint64 societa(const QString &nome, qint64 rappresentante)
    {
        return soggetto({{"TipoSoggetto", "2"}, {"Denominazione", "'" + nome + "'"}, {"PartitaIva", "'01234567890'"},
                         {"CodiceFiscale", "'01234567890'"}, {"lnkNaturaGiuridica", "30"},
                         {"IndirizzoDomicilioSedeLegale", "'Corso Italia 5'"}, {"ComuneSedeLegale", "'Milano'"},
                         {"ProvinciaSedeLegale", "'Milano'"}, {"SiglaProvinciaSedeLegale", "'MI'"},
                         {"DataCostituzione", "'20101231'"}, {"AttivitaLavorativa", "'Edilizia'"},
                         {"IDRappresentanteLegale", QString::number(rappresentante)}});
    }
    // The company comes first and its owner second. Both are client ids of the same type, so
    // swapped arguments would compile and record the link backwards.
    static void titolare(qint64 societa, qint64 titolare)
    {
        esegui(QStringLiteral("INSERT INTO TitolariEffettivi (idSoggetto, idSoggettoTitolareEffettivo) VALUES (%1, %2)")
                   .arg(societa)
                   .arg(titolare));
    }
};

TEST_F(SchedaSoggetto, ANaturalPersonsCardShowsItsRegisterData)
{
    const qint64 id = rossi();
    ASSERT_TRUE(stampa(QStringLiteral("SchedaSoggetto_Prn"), {{"IDSoggetto", id}, {"TipoSoggetto", 1}}));
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0];
    // A label and its value stand one space apart in the page text, so each entry checks that the
    // value follows its own label. Codes are expected as words: Sesso 1 prints as Maschile,
    // lnkTipoDocumento 1 as Carta d'identità.
    for (const char *text :
         {"Scheda anagrafica del soggetto", "Cognome Rossi", "Nome Mario", "Codice fiscale RSSMRA80A01H501U", "Sesso Maschile",
          "Data di nascita 01/01/1980", "Comune di nascita Roma (RM)", "Indirizzo Via Appia 12", "CAP 00179",
          "Provincia Roma (RM)", "Attività lavorativa svolta Commerciante", "Ditta individuale Sì",
          "Data di identificazione 15/03/2024", "Modalità Identificazione diretta", "Tipo di documento Carta d'identità",
          "Numero AX1234567", "Autorità e luogo di rilascio Comune di Roma", "Data di rilascio 10/06/2020",
          "Politicamente esposta Sì", "Carica pubblica o legame Sindaco di Frascati", "Pagina 1 di 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << qPrintable(page);
    // The whole owners section is absent for a natural person, heading included.
    EXPECT_FALSE(page.contains(QStringLiteral("Titolari effettivi")));
    EXPECT_TRUE(erroriMostrati().isEmpty()) << qPrintable(erroriMostrati().join(u'\n'));
    // A card for one client names the document after its Denominazione; a print of several uses a
    // general name instead.
    EXPECT_EQ(documentName, QStringLiteral("Scheda Rossi Mario"));
}

TEST_F(SchedaSoggetto, ALegalPersonsCardListsItsRepresentativeAndItsOwners)
{
    // The same person represents one company and owns the other, which gives the count at the end
    // of the test its meaning.
    const qint64 legale = rossi();
    const qint64 bianchi = soggetto({{"TipoSoggetto", "1"}, {"Denominazione", "'Bianchi Anna'"},
                                     {"CodiceFiscale", "'BNCNNA75C41F205X'"}});
    const qint64 verdi = soggetto({{"TipoSoggetto", "1"}, {"Denominazione", "'Verdi Luca'"},
                                   {"CodiceFiscale", "'VRDLCU70B02L219K'"}});
    const qint64 edil = societa(QStringLiteral("Edil Rossi"), legale);
    titolare(edil, bianchi);
    titolare(edil, verdi);
    // Another company's owner is not this one's.
    const qint64 altra = societa(QStringLiteral("Altra Srl"), 0);
    titolare(altra, legale);

    // The id is passed as text here and as a number for the natural person; the report takes both.
    ASSERT_TRUE(stampa(QStringLiteral("SchedaSoggetto_Prn"), {{"IDSoggetto", QString::number(edil)}, {"TipoSoggetto", 2}}));
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0];
    for (const char *text :
         {"Dati della società Denominazione Edil Rossi", "Forma giuridica Società a responsabilità limitata (SRL)", "Partita IVA 01234567890",
          "Data di costituzione 31/12/2010", "Settore di attività Edilizia", "Indirizzo Corso Italia 5", "Comune Milano",
          "Provincia Milano (MI)", "Legale rappresentante Cognome e nome Rossi Mario", "Codice fiscale RSSMRA80A01H501U",
          "Residenza Via Appia 12 Roma - Roma (RM)", "Attività lavorativa svolta Commerciante",
          "Titolari effettivi Cognome e nome Codice fiscale"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << qPrintable(page);
    // An owner's line is the name followed at once by the tax code, in the order of the column
    // headings.
    EXPECT_TRUE(page.contains(QStringLiteral("Bianchi Anna BNCNNA75C41F205X")));
    EXPECT_TRUE(page.contains(QStringLiteral("Verdi Luca VRDLCU70B02L219K")));
    // The one occurrence belongs to the representative's block. A second would mean that the owner
    // of Altra Srl had been listed under Edil Rossi.
    EXPECT_EQ(page.count(QStringLiteral("RSSMRA80A01H501U")), 1) << "the representative, not an owner";
}

// Any kind but 1 is a legal person; a card of several clients gives each its own owners;
// a missing representative leaves the address empty, an owner no longer in the register
// an empty line.
TEST_F(SchedaSoggetto, SeveralLegalPersonsEachWithItsOwnersWhateverTheKindSaid)
{
    const qint64 senzaLegale = societa(QStringLiteral("Prima Srl"), 0);
    const qint64 cancellato = soggetto({{"TipoSoggetto", "1"}, {"Denominazione", "'Neri Ugo'"}});
    titolare(senzaLegale, cancellato);
    // The statement removes only the client's row and leaves the link in TitolariEffettivi to an
    // id that no longer exists.
    esegui(QStringLiteral("DELETE FROM Soggetto WHERE IDSoggetto = %1").arg(cancellato));
    // The representative here is itself a company, so the link is not limited to natural persons.
    const qint64 seconda = societa(QStringLiteral("Seconda Srl"), senzaLegale);
    const qint64 gialli = soggetto({{"TipoSoggetto", "1"}, {"Denominazione", "'Gialli Eva'"},
                                    {"CodiceFiscale", "'GLLVEA90D45H501Z'"}});
    titolare(seconda, gialli);

    // An empty kind, a text that is no number and 2 must all give the same two legal person cards.
    for (const KvValue &tipo : {KvValue(), KvValue(QStringLiteral("x")), KvValue(2)}) {
        // The list has a space after its comma, which the report accepts. Pages follow the order
        // of the ids, one page for each client.
        ASSERT_TRUE(stampa(QStringLiteral("SchedaSoggetto_Prn"),
                           {{"IDSoggetto", QStringLiteral("%1, %2").arg(senzaLegale).arg(seconda)}, {"TipoSoggetto", tipo}}));
        ASSERT_EQ(pages.size(), 2) << qPrintable(tipo.toString());
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Prima Srl")));
        // With no address, the next label follows Residenza directly. The deleted owner adds no
        // text, so the page footer comes straight after the column headings.
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Residenza Attività lavorativa svolta Titolari effettivi Cognome e nome "
                                                     "Codice fiscale Pagina 1 di 2")))
            << qPrintable(pages[0]);
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Seconda Srl")));
        // Page numbers run through the whole print: the second client's only page is 2 of 2, not 1
        // of 1.
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Codice fiscale Gialli Eva GLLVEA90D45H501Z Pagina 2 di 2")))
            << qPrintable(pages[1]);
        EXPECT_EQ(documentName, QStringLiteral("Schede soggetti"));
    }
}

// The client's id reaches the statements only as numbers.
TEST_F(SchedaSoggetto, NoClientOrAnIdThatIsNoNumberPrintsNothing)
{
    const qint64 id = rossi();
    const QString source = Utility::ProgramName() + QStringLiteral("SchedaSoggetto_Prn.IFormPrintable_OpenReport");
    // Blank text counts as no selection, like an empty value. In the last case the comma after a
    // valid id leaves an empty final element, quoted as «»; one bad element refuses the whole
    // list, valid id included.
    const struct
    {
        KvValue id;
        int number;
        QString message;
    } cases[] = {
        {KvValue(), ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato")},
        {KvValue(QStringLiteral("  ")), ErrorNumbers::UserMessage, QStringLiteral("Nessun record selezionato")},
        {KvValue(QStringLiteral("0) OR (1=1")), ErrorNumbers::TypeMismatch,
         QStringLiteral("L'elenco dei soggetti da stampare contiene «0) OR (1=1», che non è un identificativo di soggetto.")},
        {KvValue(QStringLiteral("%1,").arg(id)), ErrorNumbers::TypeMismatch,
         QStringLiteral("L'elenco dei soggetti da stampare contiene «», che non è un identificativo di soggetto.")},
    };
    for (const auto &c : cases) {
        // A fresh desk for each case keeps the errors of the previous one out of the count below.
        desk = ScriptedInteraction::install();
        EXPECT_FALSE(stampa(QStringLiteral("SchedaSoggetto_Prn"), {{"IDSoggetto", c.id}, {"TipoSoggetto", 1}}));
        EXPECT_TRUE(pages.isEmpty()) << qPrintable(c.id.toString());
        // The sizes are asserted, not merely expected, because the lines below index the first
        // element.
        ASSERT_EQ(desk->shown().size(), 1) << qPrintable(c.id.toString());
        ASSERT_EQ(desk->shown()[0].entries.size(), 1);
        const ErrorEntry &error = desk->shown()[0].entries[0];
        EXPECT_EQ(error.number, c.number);
        EXPECT_EQ(error.description, c.message);
        EXPECT_EQ(error.source, source);
    }
}

} // namespace
