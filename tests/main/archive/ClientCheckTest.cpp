/*
 * Creates clients with chosen defects, runs ConsolidaGrid_F::verificaCongruenza on them and
 * compares the codes and messages it writes into dittatmp.Errori. The helpers persona and societa
 * start from a valid tax code, so a case names only the columns it spoils. The check adds rows to
 * Errori and stampaErrori prints what has gathered there, so the printing test has to run the
 * check first. A client that doesn't exist is a different matter: it raises KvError and leaves no
 * row.
 */
#include "main/archive/ConsolidaGrid_F.h"
#include "main/common/TaxCode.h"
#include "main/documents/Errori_Prn.h"
#include "platform/common/BoundStatement.h"
#include "tests/main/clients/StampeSoggettiFixture.h"
#include "shared/system/Utility.h"
#include "tests/support/WorkingServices.h"

#include <QVariantMap>

namespace {

// The client check into Errori, and its list printed by "Errori_Prn" and read back.
class ClientCheck : public StampeSoggetti
{
protected:
    void SetUp() override
    {
        StampeSoggetti::SetUp();
        // Makes the print available by name. The factory returns a new Errori_Prn at each call, so
        // no state passes from one print to the next.
        postazione.host.classes[QStringLiteral("ERRORI_PRN")] = [] { return new Errori_Prn; };
        work = std::make_unique<WorkingServices>(CommonApplication::instance().databaseManager());
    }

    // A tax code of 16 characters with its right check character.
    static QString codiceFiscale(const QString &first15)
    {
        // Tries the 26 letters until the program's own check returns 0, its result for a valid
        // code. For RSSMRA80A01H501 the letter is U.
        for (QChar c = u'A'; c <= u'Z'; c = QChar(c.unicode() + 1))
            if (ModuloCommon::fnVerificaCodiceFiscale(first15 + c) == 0)
                return first15 + c;
        return QString();
    }
    // A VAT number of 11 digits with its right check digit.
    static QString partitaIva(const QString &first10)
    {
        // One digit in ten fits. For 0123456789 the digits in odd places add up to 20 and the
        // doubled ones in even places to 23; 43 needs 7 to reach a multiple of ten, so the number
        // is 01234567897.
        for (char d = '0'; d <= '9'; ++d)
            if (ModuloCommon::fnVerificaPartitaIVA(first10 + QLatin1Char(d)) == 0)
                return first10 + QLatin1Char(d);
        return QString();
    }
    int persona(const QVariantMap &columns)
    {
        // Every person made here has this same tax code unless the case gives another; the check
        // doesn't report the repetition, as the later cases that expect no finding show.
        QVariantMap all{{"CodiceFiscale", codiceFiscale(QStringLiteral("RSSMRA80A01H501"))}};
        // Inserting a map replaces the keys already there, so the case's columns win over the
        // default above.
        all.insert(columns);
        return work->addPerson(all);
    }
    int societa(const QVariantMap &columns)
    {
        // The company's tax code is its VAT number. A case that empties PartitaIVA leaves
        // CodiceFiscale valid, and so gets finding -1 without -16.
        const QString piva = partitaIva(QStringLiteral("0123456789"));
        QVariantMap all{{"CodiceFiscale", piva}, {"PartitaIVA", piva}};
        all.insert(columns);
        return work->addCompany(all);
    }
    // The findings stored for the person, "code message" each, in their order.
    static QStringList errori(int id)
    {
        // Rows come back by rowid, the order in which they were written, so the comparison also
        // fixes the order of the tests inside the check. Filtering by person keeps the findings of
        // other clients out.
        QStringList found;
        auto rows = BoundStatement::open(CommonApplication::instance().databaseManager().tempConnection(),
                                         QStringLiteral("SELECT IDErrore, Errore FROM dittatmp.Errori WHERE IDSoggetto = ? ORDER BY rowid"),
                                         {KvValue(id)});
        for (; !rows->eof(); rows->MoveNext())
            found << rows->value(QStringLiteral("IDErrore")).toString() + QLatin1Char(' ') + rows->value(QStringLiteral("Errore")).toString();
        return found;
    }
    static QString nullo() { return QString(); }

    std::unique_ptr<WorkingServices> work;
};

// A QVariant without a value stands for a database Null, as distinct from "", which is a text of
// no characters. The cases use both because some columns treat them differently from a wrong
// value.
const QVariant Null = QVariant();

TEST_F(ClientCheck, EachKindOfPersonItsCodesAndMessages)
{
    // The codes depend on the kind of client: -16 is a wrong tax code for a company but a wrong
    // birth date for a person. One column can give two findings: DataCostituzione Null is both
    // empty (-5) and not a date (-14), while 20241341, with month 13, is only an invalid date. A
    // legal form of 0 is reported, yet Null is not. Document data are tested with
    // TipoIdentificazione 1, but not with 3 or Null.
    struct Case
    {
        const char *name;
        // Chooses societa or persona, and with it the default columns.
        bool company;
        QVariantMap columns;
        // Each text is the code, a blank and the message, as errori() builds it; an empty list
        // means the client passes.
        QStringList expected;
    } cases[] = {
        {"a complete company", true, {}, {}},
        {"a complete natural person", false, {}, {}},
        {"a company: Null, '' and blanks are empty", true,
         {{"PartitaIVA", Null}, {"Denominazione", ""}, {"IndirizzoResidenza", "   "}, {"ComuneSedeLegale", " "},
          {"AttivitaLavorativa", Null}},
         {"-1 Il campo {Partita IVA} non può essere vuoto!", "-3 Il campo {Denominazione} non può essere vuoto!",
          "-7 Il campo {Indirizzo Residenza} non può essere vuoto!", "-11 Il campo {Comune Sede Legale} non può essere vuoto!",
          "-13 Il campo {Attivita Lavorativa} non può essere vuoto!"}},
        {"a company without legal form, dates nor a valid code", true,
         {{"lnkNaturaGiuridica", 0}, {"DataCostituzione", Null}, {"DataIdentificazione", "20241341"},
          {"CodiceFiscale", "RSSMRA80A01H501U"}},
         {"-4 Il campo {Natura Giuridica} non può essere vuoto!", "-5 Il campo {Data Costituzione} non può essere vuoto!",
          "-14 Il campo {Data Costituzione} non è una data valida!", "-15 Il campo {Data Identificazione} non è una data valida!",
          "-16 Il campo {CodiceFiscale} non è valido!"}},
        {"a company whose legal form is Null", true, {{"lnkNaturaGiuridica", Null}}, {}},
        {"the longest message fits whole", true, {{"IndirizzoDomicilioSedeLegale", ""}},
         {"-10 Il campo {Indirizzo Domicilio Sede Legale} non può essere vuoto!"}},
        {"a person whose tax code is one blank", false, {{"CodiceFiscale", " "}},
         {"-1 Il campo {Codice Fiscale} non può essere vuoto!", "-19 Il campo {CodiceFiscale} non è valido!"}},
        {"a person: a Null date is not a date and the check goes on", false,
         {{"DataNascita", Null}, {"DataIdentificazione", ""}, {"Nome", " "}, {"SiglaProvinciaNascita", Null}},
         {"-3 Il campo {Nome} non può essere vuoto!", "-5 Il campo {Data Nascita} non può essere vuoto!",
          "-7 Il campo {Sigla Provincia Nascita} non può essere vuoto!", "-11 Il campo {Data Identificazione} non può essere vuoto!",
          "-16 Il campo {Data Nascita} non è una data valida!", "-17 Il campo {DataIdentificazione} non è una data valida!"}},
        {"a person identified with a document lacking its data", false,
         {{"TipoIdentificazione", 1}, {"NumeroDocumento", ""}, {"AutoritàRilascio", Null}, {"DataRilascio", "2020"}},
         {"-13 Il campo {Numero Documento} non può essere vuoto!", "-14 Il campo {Autorità Rilascio} non può essere vuoto!",
          "-18 Il campo {Data Rilascio} non è una data valida!"}},
        {"a person identified otherwise: no document tests", false,
         {{"TipoIdentificazione", 3}, {"NumeroDocumento", ""}, {"AutoritàRilascio", Null}, {"DataRilascio", Null}}, {}},
        {"a person of Null kind identified by Null", false,
         {{"TipoSoggetto", Null}, {"TipoIdentificazione", Null}, {"NumeroDocumento", ""}, {"Sesso", ""}, {"Cognome", Null},
          {"ComuneNascita", ""}, {"ComuneResidenza", " "}, {"SiglaProvinciaResidenza", Null}, {"IndirizzoResidenza", ""},
          {"AttivitaLavorativa", " "}},
         {"-2 Il campo {Sesso} non può essere vuoto!", "-4 Il campo {Cognome} non può essere vuoto!",
          "-6 Il campo {Comune Nascita} non può essere vuoto!", "-8 Il campo {Indirizzo Residenza} non può essere vuoto!",
          "-9 Il campo {Comune Residenza} non può essere vuoto!", "-10 Il campo {Sigla Provincia Residenza} non può essere vuoto!",
          "-12 Il campo {Attivita Lavorativa} non può essere vuoto!"}},
    };
    // Each case gets a client of its own, so Errori need not be emptied between them. A case that
    // fails is reported by name and the loop goes on.
    for (const Case &c : cases) {
        const int id = c.company ? societa(c.columns) : persona(c.columns);
        ConsolidaGrid_F::verificaCongruenza(id);
        EXPECT_EQ(errori(id), c.expected) << c.name;
    }
    // Findings are data, not program errors: Null and impossible dates must go through the check
    // without anything reaching the ErrorReporter.
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0) << qPrintable(errors().join(u'\n'));
}

TEST_F(ClientCheck, AMissingPersonIsAReportedFailureAndWritesNothing)
{
    EXPECT_THROW(ConsolidaGrid_F::verificaCongruenza(987654), KvError);
    EXPECT_TRUE(errori(987654).isEmpty());
    // Stops here if nothing was reported, since last() may not be called on an empty list.
    ASSERT_FALSE(ErrorReporter::instance().entries().isEmpty());
    EXPECT_EQ(ErrorReporter::instance().entries().last().source, Utility::ProgramName() + QStringLiteral(".ConsolidaGrid_F.verificaCongruenza"));
}

TEST_F(ClientCheck, TheListIsPrintedWithThePersonsNames)
{
    // An empty list is said, not printed as a page of headings.
    desk->answer(Interaction::Ok);
    ConsolidaGrid_F::stampaErrori();
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Nessuna anomalia riscontrata"));

    // Nome is empty and Cognome one blank, which gives two findings. The printed name comes from
    // Denominazione, so it is still complete.
    const int bianchi = persona({{"Denominazione", "Bianchi Luca"}, {"Nome", ""}, {"Cognome", " "}});
    const int gone = persona({{"Denominazione", "Neri Ugo"}, {"AttivitaLavorativa", ""}});
    ConsolidaGrid_F::verificaCongruenza(bianchi);
    ConsolidaGrid_F::verificaCongruenza(gone);
    // Checked twice in one run: written twice.
    ConsolidaGrid_F::verificaCongruenza(gone);
    // Deleted after the check, so its findings outlive the client. The list must still print them,
    // with the code alone where the name would be.
    esegui(QStringLiteral("DELETE FROM Soggetto WHERE IDSoggetto = %1").arg(gone));
    ConsolidaGrid_F::stampaErrori();
    ASSERT_EQ(pages.size(), 1);
    // The first arg fills both %1 with the id of bianchi, the second both %2 with the id of the
    // deleted client. The repeated last finding comes from the second check, which adds rows and
    // doesn't replace the earlier ones.
    EXPECT_EQ(pages[0], QStringLiteral("Anomalie riscontrate nei soggetti Codice Soggetto Anomalia "
                                       "%1 Bianchi Luca Il campo {Nome} non può essere vuoto! "
                                       "%1 Bianchi Luca Il campo {Cognome} non può essere vuoto! "
                                       "%2 Il campo {Attivita Lavorativa} non può essere vuoto! "
                                       "%2 Il campo {Attivita Lavorativa} non può essere vuoto! Pagina 1 di 1")
                            .arg(bianchi)
                            .arg(gone));
    EXPECT_TRUE(erroriMostrati().isEmpty()) << qPrintable(erroriMostrati().join(u'\n'));
}

} // namespace
