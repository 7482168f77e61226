/*
 * Checks the NonConsolidati_Prn printout by printing it from a small table of clients or services
 * and comparing the text of the pages. SetUp stores five clients, one for each way of being or not
 * being in the archive, and the tests call stampa with a Tipo and, for the filtered kind, a list
 * of ids and a description. The tests then read pages, which holds the latest printout, so a
 * second call in the same test replaces what the first one printed. The last test works on the
 * printed files instead, since it needs the position of the words as well as their text.
 */
#include "tests/main/clients/StampeSoggettiFixture.h"

#include "platform/errors/ErrorNumbers.h"
#include "shared/system/Utility.h"

namespace {

// Each client of SetUp gets a tax code built from its state, CF0 for state 0 up to CF5 for state
// 5, so an expected text shows at once which row was printed.
class NonConsolidati : public StampeSoggetti
{
protected:
    void SetUp() override
    {
        StampeSoggetti::SetUp();
        // Never in the archive (Null, 0, minus its id), in the archive, in the recycle bin.
        nullo = cliente("Zanetti Piero", "NULL", 0, "'Via Po 1'", "'Torino'");
        zero = cliente("Alberti Rita", "0", 2, "'Via Dante 3'", "NULL");
        negativo = cliente("Moro Carlo", "0", 3, "'Piazza Duomo 2'", "'Milano'");
        // The value depends on the id, known only once the row is stored, so the row goes in with
        // 0 and is changed here: a client with id 3 ends with -3. The bin's -99 is negative too,
        // so the sign alone does not tell the two apart.
        esegui(QStringLiteral("UPDATE Soggetto SET idSoggettoRegarch = -IDSoggetto WHERE IDSoggetto = %1").arg(negativo));
        archiviato = cliente("Bassi Elena", "7", 4, "'Via Roma 9'", "'Napoli'");
        cestinato = cliente("Conti Dario", "-99", 5, "'Via Verdi 4'", "'Bari'");
    }
    // The values are pieces of SQL: the caller supplies the quotes around a text and passes NULL
    // bare. The name is the exception. It is quoted here without doubling its apostrophes, which
    // the caller has to do first.
    static qint64 cliente(const char *nome, const char *regarch, int stato, const char *indirizzo, const char *comune)
    {
        return soggetto({{"TipoSoggetto", "1"}, {"Denominazione", QStringLiteral("'%1'").arg(QString::fromUtf8(nome))},
                         {"CodiceFiscale", QStringLiteral("'CF%1'").arg(stato)}, {"idSoggettoRegarch", regarch},
                         {"StatoSoggetto", QString::number(stato)}, {"IndirizzoResidenza", indirizzo},
                         {"ComuneResidenza", comune}});
    }
    static QString ids(std::initializer_list<qint64> list)
    {
        QStringList texts;
        for (qint64 id : list)
            texts << QString::number(id);
        return texts.join(u',');
    }

    // Filled by SetUp in the order of insertion, on which the expected order of the filtered lists
    // relies.
    qint64 nullo = 0, zero = 0, negativo = 0, archiviato = 0, cestinato = 0;
};

TEST_F(NonConsolidati, OnlyTheClientsNotInTheArchiveAndNotInTheBinByName)
{
    ASSERT_TRUE(stampa(QStringLiteral("NonConsolidati_Prn"), {{"Tipo", QStringLiteral("Soggetti")}}));
    ASSERT_EQ(pages.size(), 1);
    // By name, Alberti comes before Zanetti, who was stored first. Alberti has a street but a NULL
    // town and prints no address at all, and the clients with 7 and -99 are absent.
    EXPECT_EQ(pages[0], QStringLiteral("Elenco soggetti non consolidati Denominazione Codice fiscale Indirizzo "
                                       "Alberti Rita CF2 Moro Carlo CF3 Piazza Duomo 2 - Milano "
                                       "Zanetti Piero CF0 Via Po 1 - Torino Pagina 1 di 1"));
    EXPECT_TRUE(erroriMostrati().isEmpty()) << qPrintable(erroriMostrati().join(u'\n'));
}

TEST_F(NonConsolidati, TheGridsClientsUnderTheirTitleWithTheFilterOnEveryPage)
{
    const QString filtro = QStringLiteral("Filtro attivo: Denominazione = 'o', Indirizzo Residenza = 'Via'");
    ASSERT_TRUE(stampa(QStringLiteral("NonConsolidati_Prn"), {{"Tipo", QStringLiteral("SoggettiFiltrati")},
                                                              {"TestoFiltro", filtro},
                                                              {"Filtro", ids({nullo, archiviato, cestinato})}}));
    ASSERT_EQ(pages.size(), 1);
    // Any state, the recycle bin's too, in the register's order.
    EXPECT_EQ(pages[0], QStringLiteral("Elenco soggetti Denominazione Codice fiscale Indirizzo Zanetti Piero CF0 Via Po 1 - "
                                       "Torino Bassi Elena CF4 Via Roma 9 - Napoli Conti Dario CF5 Via Verdi 4 - Bari ")
                            + filtro + QStringLiteral(" Pagina 1 di 1"));

    // No column filtered: no description.
    ASSERT_TRUE(stampa(QStringLiteral("NonConsolidati_Prn"),
                       {{"Tipo", QStringLiteral("SoggettiFiltrati")}, {"TestoFiltro", QString()}, {"Filtro", ids({zero})}}));
    EXPECT_EQ(pages, QStringList{QStringLiteral("Elenco soggetti Denominazione Codice fiscale Indirizzo Alberti Rita CF2 "
                                                "Pagina 1 di 1")});

    // Enough clients for several pages: the description at the foot of each.
    for (int i = 0; i < 120; ++i)
        cliente("Elenco", "NULL", 0, "'Via Lunga'", "'Como'");
    // Takes in the 120 new clients and the 5 of SetUp, so the filter carries 125 ids.
    QStringList tutti;
    const auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(
        QStringLiteral("SELECT IDSoggetto FROM Soggetto ORDER BY IDSoggetto"));
    for (; !rows->eof(); rows->MoveNext())
        tutti << rows->value(QStringLiteral("IDSoggetto")).toString();
    ASSERT_TRUE(stampa(QStringLiteral("NonConsolidati_Prn"), {{"Tipo", QStringLiteral("SoggettiFiltrati")},
                                                              {"TestoFiltro", filtro},
                                                              {"Filtro", tutti.join(u',')}}));
    // At least three pages, so that one of them is neither the first nor the last.
    ASSERT_GT(pages.size(), 2);
    for (int page = 0; page < pages.size(); ++page) {
        EXPECT_TRUE(pages[page].startsWith(QStringLiteral("Elenco soggetti Denominazione"))) << page;
        EXPECT_TRUE(pages[page].endsWith(filtro + QStringLiteral(" Pagina %1 di %2").arg(page + 1).arg(pages.size())))
            << qPrintable(pages[page]);
    }
    // No client is lost or printed twice where a page ends.
    EXPECT_EQ(pages.join(u' ').count(QStringLiteral("Via Lunga - Como")), 120);
}

// The ids reach the statement only as numbers; no id is an empty list.
TEST_F(NonConsolidati, TheListOfIdsIsReadAsNumbers)
{
    ASSERT_TRUE(stampa(QStringLiteral("NonConsolidati_Prn"),
                       {{"Tipo", QStringLiteral("SoggettiFiltrati")}, {"Filtro", QString()}}));
    EXPECT_EQ(pages, QStringList{QStringLiteral("Elenco soggetti Denominazione Codice fiscale Indirizzo Pagina 1 di 1")});
    EXPECT_TRUE(erroriMostrati().isEmpty());

    // Spaces around the numbers are accepted, and the order of the list does not count: zero is
    // given first, yet Zanetti, stored earlier, is printed first.
    ASSERT_TRUE(stampa(QStringLiteral("NonConsolidati_Prn"),
                       {{"Tipo", QStringLiteral("SoggettiFiltrati")}, {"Filtro", QStringLiteral(" %1 , %2 ").arg(zero).arg(nullo)}}));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Zanetti Piero CF0 Via Po 1 - Torino Alberti Rita CF2 Pagina")));

    for (const QString &filtro : {QStringLiteral("0) OR (1=1"), QStringLiteral("1; DELETE FROM Soggetto"), QStringLiteral("1,,2")}) {
        // A new desk for each text, so that the single message counted below belongs to this
        // attempt and not to the one before.
        desk = ScriptedInteraction::install();
        EXPECT_FALSE(stampa(QStringLiteral("NonConsolidati_Prn"), {{"Tipo", QStringLiteral("SoggettiFiltrati")}, {"Filtro", filtro}}));
        EXPECT_TRUE(pages.isEmpty()) << qPrintable(filtro);
        ASSERT_EQ(desk->shown().size(), 1) << qPrintable(filtro);
        ASSERT_EQ(desk->shown()[0].entries.size(), 1);
        EXPECT_EQ(desk->shown()[0].entries[0].number, ErrorNumbers::TypeMismatch);
        EXPECT_EQ(desk->shown()[0].entries[0].source,
                  Utility::ProgramName() + QStringLiteral(".NonConsolidati_Prn.IFormPrintable_OpenReport"));
    }
    // Still the five clients of SetUp: the DELETE in the second text did not run.
    EXPECT_EQ(CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(
                  QStringLiteral("SELECT COUNT(*) AS n FROM Soggetto"))->value(QStringLiteral("n")).toInt(), 5);
}

TEST_F(NonConsolidati, TheServicesWithTheirDatesAndAmounts)
{
    // The first amount, 1234.5, is printed as 1.234,50. The second service has
    // ImportoIndeterminato at 1, so a wording takes the place of its 0. Dates are stored as
    // yyyyMMdd, 20240131 for 31/01/2024.
    esegui(QStringLiteral("INSERT INTO Prestazioni (NumeroRegistrazione, DataRegistrazione, Descrizione, ImportoEuro, "
                          "ImportoIndeterminato) VALUES (1, '20240131', 'Consulenza fiscale', 1234.5, 0), "
                          "(2, '20240205', 'Costituzione di società', 0, 1)"));
    ASSERT_TRUE(stampa(QStringLiteral("NonConsolidati_Prn"), {{"Tipo", QStringLiteral("Prestazioni")}}));
    EXPECT_EQ(pages, QStringList{QStringLiteral("Elenco prestazioni non consolidate Numero Data Descrizione Importo in euro "
                                                "1 31/01/2024 Consulenza fiscale 1.234,50 "
                                                "2 05/02/2024 Costituzione di società (Importo non determinabile) "
                                                "Pagina 1 di 1")});
}


// The longest names print whole in their own column: a 70-character company name wraps, a
// 40-letter surname breaks inside its column rather than running into the tax code's.
TEST_F(NonConsolidati, LongNamesStayWholeInTheirColumn)
{
    const QString longest = QStringLiteral("Società dell'Arco di Perrè e Nicolò Costruzioni Generali Appalti Srl");
    const QString surname = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghijklmn Anna");
    // Each printout must hold a single client, because the words of the name column are joined
    // below with nothing to tell one row from the next.
    esegui(QStringLiteral("DELETE FROM Soggetto"));
    // The apostrophe in dell'Arco is doubled for the SQL literal. The temporary bytes live to the
    // end of the statement, so the pointer holds for the whole call.
    cliente(longest.toUtf8().replace("'", "''").constData(), "NULL", 0, "'Via Po 1'", "'Torino'");
    ASSERT_TRUE(stampa(QStringLiteral("NonConsolidati_Prn"), {{"Tipo", QStringLiteral("Soggetti")}}));
    cliente(surname.toUtf8().constData(), "NULL", 0, "'Via Po 2'", "'Torino'");
    esegui(QStringLiteral("DELETE FROM Soggetto WHERE Denominazione LIKE 'Soc%'"));
    // Kept now, because the next stampa puts its own file in lastFile.
    const QString first = lastFile;
    ASSERT_TRUE(stampa(QStringLiteral("NonConsolidati_Prn"), {{"Tipo", QStringLiteral("Soggetti")}}));
    const std::pair<QString, QString> printouts[] = {{first, longest}, {lastFile, surname}};
    for (const auto &[file, name] : printouts) {
        // The tax code's column begins 4,000 twips into the page's printable width.
        const double column = (850 + 4000) / 20.0;
        double heading = 0;
        QString shown;
        for (const PdfText::Word &word : PdfText::words(file, 0)) {
            // Words count only once the heading has been met, which leaves the title out. The page
            // number at the foot falls in the same column and is skipped by its first word.
            if (word.text == u"Denominazione")
                heading = word.y;
            else if (heading > 0 && word.x < column - 1 && !word.text.startsWith(QStringLiteral("Pagina"))) {
                shown += word.text;
                // The right edge is measured too: a surname left unbroken would start inside the
                // column and end beyond it.
                EXPECT_LE(word.x + word.width, column + 0.5) << word.text.toStdString() << " runs into the tax code";
            }
        }
        // Compared without spaces, since a wrapped or broken name comes back in several pieces:
        // what matters is that no letter is missing or out of place.
        EXPECT_EQ(shown, QString(name).remove(u' ')) << name.toStdString();
    }
}

} // namespace
