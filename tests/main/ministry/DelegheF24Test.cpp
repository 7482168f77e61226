/*
 * Runs DelegheF24 against real files and tables: a test writes a month's semicolon-separated file
 * into the exchange folder, imports it with ImportaMese and reads the tables back, and the later
 * tests go on to register a delegation with ConsolidaDelega. The import has to come first, because
 * the consolidation is given the idF24 of a row the import made. The states met here are 2 for a
 * delegation ready to register, 3 for one whose person is not ready, 4 for a consolidated one, and
 * 1 and 5 for a consolidated one that a later file changed or dropped. Refusals are checked both
 * by their error and by the tables staying as they were.
 */
#include "tests/main/ministry/MinisteroFixture.h"
#include "main/ministry/DelegheF24.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "tests/support/InProcesses.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

// The link of the program itself: the month's exchange file and the consolidation
// through the archive engine.
class Link : public Ministero
{
protected:
    // The base set-up comes first because the folder and its settings belong to the base fixture.
    // ImportaMese is given only a month and a year, so PathOmnigest is how the link learns which
    // folder to read.
    void SetUp() override
    {
        Ministero::SetUp();
        exchange = folder.file(QStringLiteral("scambio"));
        QDir().mkpath(exchange);
        folder.settings().Add(QStringLiteral("PathOmnigest"), Setting::Ordinary).setValue(exchange);
    }
    // Writes the month's file with the expected header in front of the given lines, replacing what
    // an earlier call wrote, since WriteOnly alone truncates. The QFile closes when the method
    // returns, so the text is on disk before the import opens it. A failed ASSERT leaves only this
    // method, not the test that called it.
    void write(int mese, int anno, const QString &lines)
    {
        QFile file(QDir(exchange).filePath(DelegheF24::NomeFile(mese, anno)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("CodiceFiscale;Importo;ImportoOriginale;Provenienza\r\n" + lines).toLatin1());
    }
    // Reads the month back as "tax code|amount|original amount|state". The order is by tax code
    // and then by amount as a number, so 500.5 comes before 20000 and the expected lists must
    // follow that order, not the file's.
    static QStringList month(int mese, int anno)
    {
        return lines(QStringLiteral("SELECT CodiceFiscale, Importo, ImportoOriginale, Stato FROM F24 WHERE Anno = %1 AND Mese = %2 "
                                    "ORDER BY CodiceFiscale, Importo")
                         .arg(anno)
                         .arg(mese));
    }
    QString firmFile(const char *name) const { return folder.file(QStringLiteral("001/") + QLatin1String(name)); }
    // The consolidation of one process: "ok", or what refused it.
    QString consolidate(int id)
    {
        try {
            link.ConsolidaDelega(QStringLiteral("01/03/2024"), id);
            return QStringLiteral("ok");
        } catch (const KvError &error) {
            return error.description();
        }
    }
    QString exchange;
    DelegheF24 link;
};

// The person's StatoSoggetto decides the state of a fresh row: 4 gives state 2, 3 gives state 3.
// The first file also mixes a comma and a point as decimal sign and writes one tax code in lower
// case, and the rows come out uniform.
TEST_F(Link, AMonthReadAgainKeepsItsConsolidatedDelegations)
{
    work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}});
    work.addPerson({{"CodiceFiscale", "VRDNNA80A41H501H"}, {"StatoSoggetto", 3}});
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000,00;20000;3\r\nrssmra80a01h501u;500.5;500.5;4\r\nVRDNNA80A41H501H;16000;16000;3\r\n"));
    link.ImportaMese(3, 2024);
    EXPECT_EQ(month(3, 2024), (QStringList{QStringLiteral("RSSMRA80A01H501U|500.5|500.5|2"), QStringLiteral("RSSMRA80A01H501U|20000|20000|2"),
                                           QStringLiteral("VRDNNA80A41H501H|16000|16000|3")}));
    // Both of Rossi's rows, 20000 and 500.5, are marked as consolidated, which is what makes the
    // next imports treat them differently from Verdi's row in state 3.
    execute(QStringLiteral("UPDATE F24 SET Stato = 4 WHERE CodiceFiscale = 'RSSMRA80A01H501U'"));
    // One kept, one changed, one gone; a new one comes.
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000;20000;3\r\nRSSMRA80A01H501U;700;700;4\r\nVRDNNA80A41H501H;16000;16000;3\r\n"));
    link.ImportaMese(3, 2024);
    // The unchanged 20000 keeps state 4. The line of 700 does not make a fresh row beside the
    // consolidated 500.5: it becomes the new amount, 500.5 stays as ImportoOriginale although the
    // file says 700, and the state turns to 1.
    EXPECT_EQ(month(3, 2024), (QStringList{QStringLiteral("RSSMRA80A01H501U|700|500.5|1"), QStringLiteral("RSSMRA80A01H501U|20000|20000|4"),
                                           QStringLiteral("VRDNNA80A41H501H|16000|16000|3")}));
    // With no line left for Rossi, his two rows are not deleted but go to state 5, so a
    // registration already made keeps a trace in the list.
    write(3, 2024, QStringLiteral("VRDNNA80A41H501H;16000;16000;3\r\n"));
    link.ImportaMese(3, 2024);
    EXPECT_EQ(month(3, 2024), (QStringList{QStringLiteral("RSSMRA80A01H501U|700|500.5|5"), QStringLiteral("RSSMRA80A01H501U|20000|20000|5"),
                                           QStringLiteral("VRDNNA80A41H501H|16000|16000|3")}));
    // A file that does not read changes nothing.
    const QStringList before = month(3, 2024);
    write(3, 2024, QStringLiteral("VRDNNA80A41H501H;molto;16000;3\r\n"));
    EXPECT_THROW(link.ImportaMese(3, 2024), KvError);
    EXPECT_THROW(link.ImportaMese(4, 2024), KvError) << "no file for April";
    EXPECT_EQ(month(3, 2024), before);
}

// Every damaging line of the month's file refuses the whole file, naming the file and the line.
TEST_F(Link, AFileWithALineThatCannotBeADelegationChangesNothing)
{
    const QByteArray header = "CodiceFiscale;Importo;ImportoOriginale;Provenienza\r\n";
    const QByteArray good = "RSSMRA80A01H501U;100;100;3\r\n";
    struct Case
    {
        const char *name;
        // Raw bytes rather than lines for write(), because some cases need another header or none
        // at all.
        QByteArray bytes;
        // A fragment looked for inside the description, not the full text. It is UTF-8 in this
        // source, hence the fromUtf8 where it is compared.
        const char *message;
    };
    // Several cases sit just beside a valid value: 16 characters plus 9984 make the code of
    // 10,000, and "01234567890" differs from the valid "01234567897" only in its last digit.
    // "-5,00" is well formed, so it gets the message about negative amounts and not the one about
    // invalid ones. A row of bare separators counts as blank.
    const Case cases[] = {
        {"nan", header + good + "RSSMRA80A01H501U;nan;100;3\r\n", "riga 3: l'importo \"nan\" della colonna Importo non è un importo valido."},
        {"inf", header + good + "RSSMRA80A01H501U;100;inf;3\r\n", "riga 3: l'importo \"inf\" della colonna ImportoOriginale non è un importo valido."},
        {"an exponent", header + good + "RSSMRA80A01H501U;1e300;100;3\r\n", "riga 3: l'importo \"1e300\" della colonna Importo non è"},
        {"thirteen digits", header + good + "RSSMRA80A01H501U;1000000000000;100;3\r\n", "riga 3: l'importo \"1000000000000\""},
        {"negative", header + good + "RSSMRA80A01H501U;-5,00;100;3\r\n", "riga 3: l'importo -5,00 della colonna Importo è negativo."},
        {"an extra column", "CodiceFiscale;Importo;ImportoOriginale;Provenienza;Note\r\n" + good,
         "riga 1: l'intestazione \"CodiceFiscale;Importo;ImportoOriginale;Provenienza;Note\" non è"},
        {"columns swapped", "CodiceFiscale;ImportoOriginale;Importo;Provenienza\r\n" + good, "riga 1: l'intestazione"},
        {"a renamed column", "CF;Importo;ImportoOriginale;Provenienza\r\n" + good, "riga 1: l'intestazione"},
        {"no header", QByteArray(), "riga 1: manca l'intestazione"},
        {"a tax code of 10,000 characters", header + good + "RSSMRA80A01H501U" + QByteArray(9984, 'X') + ";100;100;3\r\n",
         "riga 3: il codice fiscale"},
        {"a wrong check character", header + good + "RSSMRA80A01H501A;100;100;3\r\n", "riga 3: il codice fiscale \"RSSMRA80A01H501A\" non è valido."},
        {"a wrong VAT check digit", header + good + "01234567890;100;100;3\r\n", "riga 3: il codice fiscale \"01234567890\" non è valido."},
        {"a short code", header + good + "RSSMRA80;100;100;3\r\n", "riga 3: il codice fiscale"},
        {"a value short", header + good + "RSSMRA80A01H501U;100;3\r\n", "riga 3: ha 3 valori invece di 4."},
        {"a procedure of 9", header + good + "RSSMRA80A01H501U;100;100;9\r\n", "riga 3: la Provenienza \"9\""},
        {"no rows", header, "non contiene deleghe"},
        {"only blank lines", header + "\r\n  \r\n;;;\r\n", "non contiene deleghe"},
    };
    work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}});
    // A row of 20000 is imported beforehand so that "before" is not empty: a refused file that had
    // cleared the month, or let its row of 100 in, would show up in the comparison.
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000;20000;3\r\n"));
    link.ImportaMese(3, 2024);
    const QStringList before = month(3, 2024);
    const QString path = QDir(exchange).filePath(DelegheF24::NomeFile(3, 2024));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // The file object lives on until the end of the loop's turn, so it must be closed here for
        // the bytes to be written out before the import reads them.
        file.close();
        try {
            link.ImportaMese(3, 2024);
            // Records the failure without leaving the loop, so the rows are still compared and the
            // remaining cases still run.
            ADD_FAILURE() << "the file was taken";
        } catch (const KvError &error) {
            EXPECT_EQ(error.number(), ErrorNumbers::UserMessage);
            EXPECT_TRUE(error.description().contains(path)) << qPrintable(error.description());
            EXPECT_TRUE(error.description().contains(QString::fromUtf8(c.message))) << qPrintable(error.description());
        }
        EXPECT_EQ(month(3, 2024), before);
    }
}

// Header names are matched after trimming and without regard to case, and lines that are empty or
// hold only spaces are skipped. The month is imported three times over and still has two rows, as
// an import replaces what it finds unconsolidated. Nobody is in the register here, so both rows
// get state 3, and an amount of 0 is accepted.
TEST_F(Link, LineEndsOfAnyKindReadAlikeAndAColumnNameIsTakenInAnyCase)
{
    const QString path = QDir(exchange).filePath(DelegheF24::NomeFile(5, 2024));
    for (const char *end : {"\r", "\n", "\r\n"}) {
        // The line end is shown in hex, as 0d, 0a or 0d0a, since the characters themselves could
        // not be told apart in a failure message.
        SCOPED_TRACE(QByteArray(end).toHex().constData());
        const QByteArray e(end);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("codicefiscale; Importo ;ImportoOriginale;PROVENIENZA" + e + "RSSMRA80A01H501U;20000,50;20000;3" + e + e
                   + "01234567897;0;0;2" + e + "   " + e);
        file.close();
        link.ImportaMese(5, 2024);
        EXPECT_EQ(month(5, 2024), (QStringList{QStringLiteral("01234567897|0|0|3"), QStringLiteral("RSSMRA80A01H501U|20000.5|20000|3")}));
    }
}

// A spreadsheet saves the month as UTF-8 with a byte-order mark: read as UTF-8; marked so
// but not UTF-8, it is refused saying so, not as a header that looks like the expected one.
TEST_F(Link, AMonthSavedAsUtf8WithItsMarkIsRead)
{
    const QString path = QDir(exchange).filePath(DelegheF24::NomeFile(5, 2024));
    const auto scrivi = [&path](const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: joined up, the "C" of CodiceFiscale would become part of \xBF.
    scrivi("\xEF\xBB\xBF" "CodiceFiscale;Importo;ImportoOriginale;Provenienza\r\nRSSMRA80A01H501U;20000,50;20000;3\r\n");
    link.ImportaMese(5, 2024);
    EXPECT_EQ(month(5, 2024), QStringList{QStringLiteral("RSSMRA80A01H501U|20000.5|20000|3")});

    scrivi("\xEF\xBB\xBF" "CodiceFiscale;Importo;ImportoOriginale;Provenienza\r\nRSSMRA80A01H501U;20000,50;20000;3 \xE0\r\n");
    try {
        link.ImportaMese(5, 2024);
        ADD_FAILURE() << "not refused";
    } catch (const KvError &error) {
        EXPECT_EQ(error.description(), QStringLiteral("File delle deleghe F24 %1, riga 1: il file è segnato come testo UTF-8 ma non è "
                                                      "un testo UTF-8 valido: salvarlo di nuovo come CSV in Windows-1252.")
                                           .arg(path));
    }
    EXPECT_EQ(month(5, 2024), QStringList{QStringLiteral("RSSMRA80A01H501U|20000.5|20000|3")});
}

// An amount of 15000 or more is registered alone, with TipoRegistrazione 0. Smaller ones of the
// same person and month go together: 7500 + 7500 makes 15000, registered as two rows of type 1
// under one call.
TEST_F(Link, ADelegationOrItsGroupIsRegisteredInTheArchive)
{
    const int rossi = work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}});
    Q_UNUSED(rossi);
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000;20000;3\r\nRSSMRA80A01H501U;7500;7500;4\r\nRSSMRA80A01H501U;7500;7500;5\r\n"));
    link.ImportaMese(3, 2024);
    const int grande = scalar(QStringLiteral("SELECT idF24 FROM F24 WHERE Importo = 20000")).toInt();
    // One id is enough to stand for the whole group; both rows of 7500 are in state 4 afterwards.
    const int piccola = scalar(QStringLiteral("SELECT max(idF24) FROM F24 WHERE Importo = 7500")).toInt();
    link.ConsolidaDelega(QStringLiteral("20/03/2024"), grande);
    EXPECT_EQ(lines(QStringLiteral("SELECT Data, Importo, TipoRegistrazione FROM regarchPrestazioni")), QStringList{QStringLiteral("20240320|20000|0")});
    link.ConsolidaDelega(QStringLiteral("21/03/2024"), piccola);
    EXPECT_EQ(lines(QStringLiteral("SELECT Data, Importo, TipoRegistrazione FROM regarchPrestazioni WHERE Importo = 7500")),
              (QStringList{QStringLiteral("20240321|7500|1"), QStringLiteral("20240321|7500|1")}))
        << "the group as one split registration";
    EXPECT_EQ(month(3, 2024), (QStringList{QStringLiteral("RSSMRA80A01H501U|7500|7500|4"), QStringLiteral("RSSMRA80A01H501U|7500|7500|4"),
                                           QStringLiteral("RSSMRA80A01H501U|20000|20000|4")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni")), QStringLiteral("0")) << "the working services went to the archive";
    // The group is refused the second time by the state its rows now have, so the archive does not
    // receive it again.
    try {
        link.ConsolidaDelega(QStringLiteral("21/03/2024"), piccola);
        ADD_FAILURE() << "consolidated twice";
    } catch (const KvError &error) {
        EXPECT_EQ(error.description(), QStringLiteral("Delega F24 già consolidata!"));
    }
}

// Three workstations consolidate one delegation at once, all having read it before any
// of them writes: one registration, the other two refused.
TEST_F(Link, OneDelegationConsolidatedFromThreeWorkstationsAtOnceIsRegisteredOnce)
{
    work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}});
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;15000;15000;3\r\n"));
    link.ImportaMese(3, 2024);
    const int id = scalar(QStringLiteral("SELECT idF24 FROM F24")).toInt();
    // The id is read before the processes start, so all three go for the same row.
    const QStringList outcomes = inProcessesBehindLock(3, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [&](int) -> QString {
        return consolidate(id);
    });

    QStringList consolidations = outcomes;
    // Which process wins is not fixed, so the outcomes are sorted before they are compared;
    // capitals sort ahead of "ok".
    consolidations.sort();
    EXPECT_EQ(consolidations, (QStringList{QStringLiteral("Delega F24 già consolidata!"), QStringLiteral("Delega F24 già consolidata!"),
                                           QStringLiteral("ok")}));
    EXPECT_EQ(lines(QStringLiteral("SELECT Data, Importo FROM regarchPrestazioni")), QStringList{QStringLiteral("20240301|15000")});
    EXPECT_EQ(month(3, 2024), QStringList{QStringLiteral("RSSMRA80A01H501U|15000|15000|4")});
}

// The month is imported again while a delegation of it waits to be consolidated: the
// import replaced the delegation's row, so the consolidation of the old one is refused
// and the new one stays ready.
TEST_F(Link, ADelegationWhoseMonthIsImportedAgainMeanwhileIsNotConsolidated)
{
    work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}});
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;15000;15000;3\r\n"));
    link.ImportaMese(3, 2024);
    const int id = scalar(QStringLiteral("SELECT idF24 FROM F24")).toInt();
    // Process 1 imports inside an open transaction and announces "held"; process 0 starts only
    // then, and so runs into the uncommitted import. Without the two signals the consolidation
    // could finish before the import began, and the test would no longer cover the overlap.
    const QStringList outcomes = inProcesses(2, firmFile("001.mdb"), firmFile("Regarch001.mdb"), [&](int process) -> QString {
        if (process == 1) {
            databases().mainTransactions().BeginTrans();
            link.ImportaMese(3, 2024);
            reachedInProcesses(QStringLiteral("held"));
            const bool waited = waitInProcesses(QStringLiteral("waiting0"));
            // Commits whether or not the other process was seen waiting, so that it is not left
            // blocked; the returned text tells the two outcomes apart.
            databases().mainTransactions().CommitTrans();
            return waited ? QStringLiteral("imported") : QStringLiteral("the consolidation never waited");
        }
        if (!waitInProcesses(QStringLiteral("held")))
            return QStringLiteral("the import never began");
        markWaitingInProcesses(*desk, process);
        return consolidate(id);
    });

    // Outcomes are in process order, the consolidation first. The import gave the delegation a new
    // row, so the old idF24 finds nothing, although tax code and amount are the same.
    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("La delega F24 non esiste più."), QStringLiteral("imported")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchPrestazioni")), QStringLiteral("0"));
    EXPECT_EQ(month(3, 2024), QStringList{QStringLiteral("RSSMRA80A01H501U|15000|15000|2")});
}

// A registration the engine refuses leaves the delegation and the working register as they were.
TEST_F(Link, ARefusedRegistrationLeavesEverythingAsItWas)
{
    // The empty AttivitaLavorativa is what the engine refuses: the same delegation on the same
    // date is registered in the test above where the person has the fixture's own value.
    work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}, {"AttivitaLavorativa", ""}});
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000;20000;3\r\n"));
    link.ImportaMese(3, 2024);
    // The import itself succeeds and leaves state 2; only the later registration fails, and it
    // must take back whatever it had begun to write.
    const int id = scalar(QStringLiteral("SELECT idF24 FROM F24")).toInt();
    EXPECT_THROW(link.ConsolidaDelega(QStringLiteral("20/03/2024"), id), KvError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Stato FROM F24")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchPrestazioni")), QStringLiteral("0"));
}

// The date of the consolidation dates the registration: one after today or before the
// archive is refused by the engine, said once, and nothing changes; today's is registered.
TEST_F(Link, AConsolidationDatedAfterTodayOrBeforeTheArchiveIsRefusedOnce)
{
    work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}});
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000;20000;3\r\n"));
    link.ImportaMese(3, 2024);
    const int id = scalar(QStringLiteral("SELECT idF24 FROM F24")).toInt();
    const QDate today = QDate::currentDate();
    const QDate tomorrow = today.addDays(1);
    const QString yearLater = QStringLiteral("Non è possibile inserire una registrazione per l'anno %1: è successivo all'anno in corso!");
    // Tomorrow has two possible messages. On 31 December it falls in the next year and is refused
    // for the year, as 9999 is; on other days it is refused as a date after today.
    const struct
    {
        QDate date;
        QString message;
        bool onlyFinding;   // the numbering refused it: nothing else is said
    } cases[] = {
        {tomorrow, tomorrow.year() > today.year()
                       ? yearLater.arg(tomorrow.year())
                       : QStringLiteral("La data di registrazione %1 è successiva alla data odierna!\r\nPrestazione n.: 1")
                             .arg(tomorrow.toString(QStringLiteral("dd/MM/yyyy"))),
         tomorrow.year() > today.year()},
        {QDate(9999, 12, 31), yearLater.arg(9999), true},
        {QDate(1900, 1, 1), QStringLiteral("Non è possibile inserire una registrazione per anni precedenti il 2006!"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.date.toString()));
        // A new desk and an emptied reporter for each date, so that the messages read below come
        // from this attempt alone.
        desk = ScriptedInteraction::install();
        ErrorReporter::instance().Clear();
        EXPECT_THROW(link.ConsolidaDelega(c.date.toString(QStringLiteral("dd/MM/yyyy")), id), KvError);
        // value(0) gives an empty string when nothing was shown, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(shownErrors().value(0), c.message);
        if (c.onlyFinding) {
            EXPECT_EQ(shownErrors(), QStringList{c.message});
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT Stato FROM F24")), QStringLiteral("2"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni")), QStringLiteral("0"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchPrestazioni")), QStringLiteral("0"));
        // A refused attempt must not use up a number either. The registration dated today proves
        // it again below by getting 000001 after three refusals.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchProgressivi WHERE Progressivo > 0")), QStringLiteral("0"));
    }
    desk = ScriptedInteraction::install();
    ErrorReporter::instance().Clear();
    link.ConsolidaDelega(today.toString(QStringLiteral("dd/MM/yyyy")), id);
    EXPECT_TRUE(shownErrors().isEmpty()) << shownErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(QStringLiteral("SELECT Data, idProgressivo FROM regarchPrestazioni")),
              QStringList{today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("|000001")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT Stato FROM F24")), QStringLiteral("4"));
}

} // namespace
