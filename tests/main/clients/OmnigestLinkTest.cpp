/*
 * Drives OmnigestLink through real files, a register and an archive, checking what import,
 * comparison and consolidation read and write. A test writes a clientiN.csv into the exchange
 * folder, chooses procedure N with ImpostaProcedura, calls Importa and then queries the Soggetto
 * table. The StatoSoggetto values checked throughout are 1 for data that differ from the file, 2
 * for complete, 3 for incomplete, 4 for archived and 5 for the bin. Refusals are caught as KvError
 * and paired with a snapshot taken before the call, so a refused command must also leave the
 * stored data alone. The last consolidation tests add concurrent and killed processes to check the
 * receipts file against the committed states.
 */
#include "main/clients/OmnigestLink.h"
#include "main/common/TaxCode.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/Windows1252.h"
#include "tests/main/clients/ClientFormFixture.h"
#include "tests/support/InProcesses.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QFile>
#include <QThread>

namespace {

// Runs the call and hands back the KvError it throws, so that a test can check number and
// description separately. Other kinds of exception pass through. When nothing is thrown the
// failure is recorded without stopping the test, and an error with number 0 and no text is
// returned for the caller's own checks.
KvError thrown(const std::function<void()> &call)
{
    try {
        call();
    } catch (const KvError &error) {
        return error;
    }
    ADD_FAILURE() << "nothing was thrown";
    return KvError(0, QString());
}

// The columns of the files of these tests: the town before the surname, as the software
// happens to give them.
const char *const kHeader = "codiceomnigest;TipoSoggetto;Denominazione;CodiceFiscale;PartitaIva;ComuneResidenza;Cognome;Nome;Sesso;"
                            "DataNascita;ComuneNascita;SiglaProvinciaNascita;IndirizzoResidenza;CAPResidenza;ProvinciaResidenza;"
                            "SiglaProvinciaResidenza;AttivitaLavorativa;DataIdentificazione;TipoIdentificazione;lnkTipoDocumento;"
                            "NumeroDocumento;AutoritàRilascio;DataRilascio";

// The exchange folder of the integrated software, with its files written as the software writes them.
class OmnigestFiles : public ClientFormFixture
{
protected:
    // Registers the PathOmnigest setting and points it at this test's exchange folder. The base
    // set-up runs first because the settings changed here belong to the inherited folder.
    void SetUp() override
    {
        ClientFormFixture::SetUp();
        folder.settings().Add(QStringLiteral("PathOmnigest"));
        folder.set(QStringLiteral("PathOmnigest"), exchange.path());
    }

    // Replaces the whole file, ending each line with CR LF and encoding the text as Windows-1252.
    // The QFile closes when the method returns, so the content is complete before the next import.
    // A failed open leaves only this helper, not the test that called it, because ASSERT_TRUE
    // returns from the function it stands in.
    void write(const QString &name, const QStringList &lines)
    {
        QFile file(exchange.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Windows1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    // A natural person with complete data, in the columns of kHeader.
    static QString fileRow(const QString &code, const QString &taxCode, const QString &town = QStringLiteral("Torino"),
                          const QString &surname = QStringLiteral("Rossi"))
    {
        // The 23 values must stay in step with the 23 columns of kHeader. Tests damage single
        // values by replacing text such as ";1;;" or ";Mario;1;", so a change to this template can
        // silently turn those replacements into no change. The town fills ComuneResidenza alone;
        // the province of residence stays Torino.
        return QStringLiteral("%1;1;;%2;;%3;%4;Mario;1;19800101;Roma;RM;Via Po 3;10121;Torino;TO;Dipendente;20240110;2;1;AB123;"
                              "Comune di Torino;20200505")
            .arg(code, taxCode, town, surname);
    }
    static QString companyRow(const QString &code)
    {
        // A company has TipoSoggetto 2 and its name directly in Denominazione. It has no document
        // data, and its import is expected to end in state 3, incomplete.
        return QStringLiteral("%1;2;Alfa Srl;01234567890;;Milano;;;0;;;;Corso Venezia 5;20121;Milano;MI;Commercio;20240110;0;0;;;").arg(code);
    }
    static int idOf(const QString &code)
    {
        // Finds a client by its present code, so a test that is about to clear or change the code
        // must fetch the id beforehand.
        return value(QStringLiteral("SELECT IDSoggetto FROM Soggetto WHERE codiceomnigest = '%1'").arg(code)).toInt();
    }
    static QString column(int id, const char *name)
    {
        return value(QStringLiteral("SELECT %1 FROM Soggetto WHERE IDSoggetto = %2").arg(QLatin1String(name)).arg(id));
    }
    static int count() { return value(QStringLiteral("SELECT COUNT(*) FROM Soggetto")).toInt(); }
    // Turns the differences into "column=value" texts in the order in which they are held, so that
    // one comparison covers names, values and order. A null pointer, which is how Sincronizza
    // reports no difference, becomes an empty list.
    static QStringList names(const std::shared_ptr<IOmnigestLink::Differences> &differences)
    {
        QStringList list;
        if (differences)
            for (const auto &[name, value] : *differences)
                list << name + QLatin1Char('=') + value.toString();
        return list;
    }
    // Uses the program's own calculation, with sex and place of birth fixed, so codes differ only
    // by surname, name and birth date. The birth date given here does not reach the row: fileRow
    // still writes 19800101 and Roma. The code serves to tell clients apart.
    static QString taxCode(const char *surname, const char *name, const char *birth)
    {
        return ModuloMain::fnCalcolaCodiceFiscale(QString::fromLatin1(surname), QString::fromLatin1(name), QString::fromLatin1(birth),
                                                  QStringLiteral("M"), QStringLiteral("L219"));
    }

    TempFolder exchange;
    // One link serves a whole test, so the chosen procedure and the file contents it has already
    // read carry over from one step to the next.
    OmnigestLink link;
};

// Takes one import through its three outcomes: a new client is inserted, a client without a code
// is matched by tax code, and a known code is left with the data already stored.
TEST_F(OmnigestFiles, ImportInsertsUnknownCodesLinksCodelessClientsAndOverwritesNothing)
{
    const QString verdi = taxCode("Verdi", "Luca", "19750202");
    const QString neri = taxCode("Neri", "Aldo", "19700303");
    // This first import only prepares the register: H will become the client entered by hand, and
    // C004 the client imported earlier.
    write(OmnigestLink::NomeFile(3), {QString::fromUtf8(kHeader), fileRow(QStringLiteral("H"), verdi, QStringLiteral("Torino"), QStringLiteral("Verdi")),
                                      fileRow(QStringLiteral("C004"), neri, QStringLiteral("Torino"), QStringLiteral("Neri"))});
    link.ImpostaProcedura(3);
    link.Importa();
    // Entered by hand before the import: same kind and tax code, no code of the software.
    const int handmade = idOf(QStringLiteral("H"));
    // The code is set to two blanks rather than NULL, so the import has to treat a blank code as
    // no code. From here on the code H no longer finds this client, which is why its id was read
    // first.
    execute(QStringLiteral("UPDATE Soggetto SET codiceomnigest = '  ', Provenienza = NULL WHERE IDSoggetto = %1").arg(handmade));
    // Imported before: the software's data do not replace what the firm stored.
    const int earlier = idOf(QStringLiteral("C004"));
    const int before = count();
    // C001 and C003 are new, C002 has the tax code of the client without a code, and C004 is known
    // already. Four rows therefore add two clients, which is the count expected below.
    write(OmnigestLink::NomeFile(3), {QString::fromUtf8(kHeader), fileRow(QStringLiteral("C001"), QString::fromLatin1(kRossi)),
                                      fileRow(QStringLiteral("C002"), verdi, QStringLiteral("Moncalieri"), QStringLiteral("Verdi")),
                                      companyRow(QStringLiteral("C003")),
                                      fileRow(QStringLiteral("C004"), neri, QStringLiteral("Asti"), QStringLiteral("Neri Bianchi"))});
    link.Importa();

    ASSERT_EQ(count(), before + 2) << errors().join(QLatin1Char('\n')).toStdString();
    const int rossi = idOf(QStringLiteral("C001")), alfa = idOf(QStringLiteral("C003"));
    EXPECT_EQ(idOf(QStringLiteral("C002")), handmade);
    EXPECT_EQ(idOf(QStringLiteral("C004")), earlier);
    // Until it is consolidated, a new client carries its own id negated as its archive link:
    // client 7 has -7. A positive number stands for a real archive id.
    for (int id : {rossi, alfa})
        EXPECT_EQ(column(id, "idSoggettoRegarch").toInt(), -id);
    // The file leaves Denominazione empty for a person, so the import builds it from surname,
    // blank and name.
    EXPECT_EQ(column(rossi, "Denominazione"), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(column(rossi, "TipoSoggetto"), QStringLiteral("1"));
    EXPECT_EQ(column(alfa, "TipoSoggetto"), QStringLiteral("2"));
    // Linking fills in the code and the procedure the client came from, here 3, but not the data:
    // the town stays Torino although row C002 says Moncalieri.
    EXPECT_EQ(column(handmade, "Provenienza"), QStringLiteral("3"));
    EXPECT_EQ(column(handmade, "ComuneResidenza"), QStringLiteral("Torino"));
    EXPECT_EQ(column(earlier, "Cognome"), QStringLiteral("Neri"));

    // The state rule: the file differs 1, else complete 2, incomplete 3.
    EXPECT_EQ(column(rossi, "StatoSoggetto"), QStringLiteral("2"));
    EXPECT_EQ(column(alfa, "StatoSoggetto"), QStringLiteral("3"));
    EXPECT_EQ(column(handmade, "StatoSoggetto"), QStringLiteral("1"));
    EXPECT_EQ(column(earlier, "StatoSoggetto"), QStringLiteral("1"));

    // The differences in the file's order; nothing is written but the state.
    const QStringList snapshotBefore = snapshot();
    // The changed surname yields two differences, because Denominazione is rebuilt from it. The
    // order is that of the header: Denominazione is the third column, ComuneResidenza the sixth
    // and Cognome the seventh.
    EXPECT_EQ(names(link.Sincronizza(earlier)), (QStringList{"Denominazione=Neri Bianchi Mario", "ComuneResidenza=Asti", "Cognome=Neri Bianchi"}));
    EXPECT_EQ(names(link.Sincronizza(handmade)), QStringList{"ComuneResidenza=Moncalieri"});
    EXPECT_EQ(link.Sincronizza(rossi), nullptr);
    // Sincronizza only reports. Taking the snapshot before the three calls shows that none of them
    // stored the values it returned.
    EXPECT_EQ(snapshot(), snapshotBefore);

    // A second import finds every code: nothing new.
    link.Importa();
    EXPECT_EQ(count(), before + 2);
}

// Checks VerificaStato against one client whose register data are changed step by step, then
// against a client that is incomplete on both sides.
TEST_F(OmnigestFiles, TheStateFollowsTheFileTheDataAndTheArchive)
{
    write(OmnigestLink::NomeFile(4), {QString::fromUtf8(kHeader), fileRow(QStringLiteral("P1"), QString::fromLatin1(kRossi))});
    link.ImpostaProcedura(4);
    link.Importa();
    const int id = idOf(QStringLiteral("P1"));
    // The eighth procedure reads the fourth's file.
    work->update("Soggetto", "IDSoggetto", id, {{"Provenienza", 8}});
    // The columns are applied to the same client without any reset between cases, so each case
    // starts from what the one before left, and reordering them changes the expected states.
    struct Case
    {
        const char *name;
        QVariantMap columns;
        int state;
    };
    // Following the client through: link 12 gives state 4, a Null link brings back 2, and the town
    // Alba gives 1. State 5 is kept although the town still differs. Finally the state is set to 1
    // and the town to Torino, and the check works out 2 again.
    const Case cases[] = {
        {"as the file, complete, not in the archive", {}, 2},
        {"in the archive", {{"idSoggettoRegarch", 12}}, 4},
        {"a Null link", {{"idSoggettoRegarch", QVariant()}}, 2},
        {"differs from the file", {{"ComuneResidenza", "Alba"}}, 1},
        {"in the bin it stays there", {{"StatoSoggetto", 5}, {"ComuneResidenza", "Alba"}}, 5},
        {"back as the file", {{"StatoSoggetto", 1}, {"ComuneResidenza", "Torino"}}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case changes nothing, and an update without columns would have nothing to set.
        if (!c.columns.isEmpty())
            work->update("Soggetto", "IDSoggetto", id, c.columns);
        link.VerificaStato(id);
        EXPECT_EQ(column(id, "StatoSoggetto").toInt(), c.state);
    }
    // Incomplete in the file and in the register alike.
    write(OmnigestLink::NomeFile(4), {QString::fromUtf8(kHeader), fileRow(QStringLiteral("P1"), QString::fromLatin1(kRossi)).replace(";AB123;", ";;")});
    // The document number has to be empty on both sides. Emptied on one side only, it would count
    // as a difference and give state 1 before completeness mattered.
    work->update("Soggetto", "IDSoggetto", id, {{"NumeroDocumento", ""}});
    link.VerificaStato(id);
    EXPECT_EQ(column(id, "StatoSoggetto").toInt(), 3);
}

// Covers faults in the shape of the file: header, number of values, codes, kinds, numbers and
// quotes. Each message has to say where the fault is, and the register must stay as it was.
TEST_F(OmnigestFiles, AFileThatIsNoFileOfOursIsRefusedWithWhereAndNothingIsImported)
{
    const QString header = QString::fromUtf8(kHeader);
    struct Case
    {
        const char *name;
        QStringList lines;
        const char *message;
    };
    const Case cases[] = {
        {"empty", {QString()}, "riga 1: manca l'intestazione delle colonne."},
        {"another header", {"Codice;Nome"}, "riga 1: l'intestazione deve cominciare con codiceomnigest;TipoSoggetto."},
        {"a column we do not have", {"codiceomnigest;TipoSoggetto;Password"}, "riga 1: la colonna \"Password\" non è un dato del soggetto."},
        {"a column of the program", {"codiceomnigest;TipoSoggetto;idSoggettoRegarch"},
         "riga 1: la colonna \"idSoggettoRegarch\" non è un dato del soggetto."},
        {"a column twice", {"codiceomnigest;TipoSoggetto;Cognome;cognome"}, "riga 1: la colonna Cognome è ripetuta."},
        {"a value short", {header, fileRow("A1", kRossi), "A2;1;x"}, "riga 3: ha 3 valori invece di 23."},
        {"no code", {header, fileRow(" ", kRossi)}, "riga 2: manca il codice del cliente."},
        {"a kind of 3", {header, fileRow("A1", kRossi).replace(";1;;", ";3;;")}, "riga 2: il TipoSoggetto \"3\" non è 1 (persona fisica) né 2"},
        {"a number that is not", {header, fileRow("A1", kRossi).replace(";Mario;1;", ";Mario;M;")}, "il valore \"M\" della colonna Sesso non è un numero."},
        {"a code twice", {header, fileRow("A1", kRossi), fileRow("a1", kRossi)}, "riga 3: il codice a1 è già alla riga 2."},
        {"an open quote", {header, "\"A1;1"}, "un valore tra virgolette aperto alla riga 2 non è chiuso."},
    };
    link.ImpostaProcedura(2);
    // Taken once for the whole series, so that a trace left by any refused file also shows up in
    // the cases after it.
    const QStringList before = snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(OmnigestLink::NomeFile(2), c.lines);
        const KvError error = thrown([&] { link.Importa(); });
        EXPECT_EQ(error.number(), ErrorNumbers::UserMessage);
        EXPECT_TRUE(error.description().contains(exchange.file(OmnigestLink::NomeFile(2)))) << qPrintable(error.description());
        EXPECT_TRUE(error.description().contains(QString::fromUtf8(c.message))) << qPrintable(error.description());
        EXPECT_EQ(snapshot(), before);
    }
    // Quoted values keep their separators and quotes.
    write(OmnigestLink::NomeFile(2), {header, fileRow("Q1", kRossi).replace(";Via Po 3;", ";\"Via Po; 3 \"\"bis\"\"\";")});
    // The same link imports a sound file straight after the refusals, so a refused file must not
    // leave it unable to go on.
    link.Importa();
    // In the file the address is written with quotes around it and its inner quotes doubled. The
    // semicolon inside does not start a new value, so the row still counts 23, and each doubled
    // quote comes back as one.
    EXPECT_EQ(column(idOf(QStringLiteral("Q1")), "IndirizzoResidenza"), QStringLiteral("Via Po; 3 \"bis\""));
}

// What the client card refuses the import refuses too: the file whole, in its one
// transaction, naming each refused row by file, line, column and value. A wrong check
// character is only a warning, as on the card: the client is imported and the operator told.
TEST_F(OmnigestFiles, RowsTheCardRefusesRefuseTheFileNamingEachRow)
{
    // A client of the register with a code of its own.
    write(OmnigestLink::NomeFile(2), {QString::fromUtf8(kHeader), fileRow("B1", "BNCLCU75B02L219X")});
    link.ImpostaProcedura(2);
    // B1 must be stored before the bad file is built, because case C8 repeats its tax code under
    // another client code and has to be refused against the register rather than against the file.
    link.Importa();
    // Worked out from today's date, since the rule under test is that an identification date may
    // not lie after the day of the import.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyyMMdd"));
    const QString row = fileRow("R", kRossi);
    // Makes a variant of the base row: "R;1;" occurs only at its start, so the first replacement
    // swaps the client code, and the second changes the one value under test.
    const auto with = [&](const char *code, const QString &from, const QString &to) {
        return QString(row).replace(QStringLiteral("R;1;"), QString::fromLatin1(code) + QStringLiteral(";1;")).replace(from, to);
    };
    const struct
    {
        QString line;
        QString message;   // what follows the file's name
    } cases[] = {
        {with("C1", ";20240110;", ";20240231;"), ", riga 3, colonna DataIdentificazione, valore «20240231»: non è una data esistente"},
        {with("C2", ";20240110;", ";" + tomorrow + ";"),
         ", riga 4, colonna DataIdentificazione, valore «" + tomorrow + "»: La data [Data identificazione]"},
        {with("C3", ";20240110;", ";99991231;"),
         ", riga 5, colonna DataIdentificazione, valore «99991231»: La data [Data identificazione] «31/12/9999» non può essere successiva a oggi."},
        {with("C4", ";19800101;", ";99991231;"), ", riga 6, colonna DataNascita, valore «99991231»: La data [Data di nascita]"},
        {with("C5", ";20200505", ";99991231"), ", riga 7, colonna DataRilascio, valore «99991231»: La data [Data di rilascio]"},
        {with("C6", kRossi, ""), ", riga 8, colonna CodiceFiscale, valore «»: manca il codice fiscale"},
        {with("C7", ";Mario;1;", ";Mario;7;"), ", riga 9, colonna Sesso, valore «7»: il sesso è 1 (maschile) o 2 (femminile)."},
        {with("C8", kRossi, "BNCLCU75B02L219X"), ", riga 10, colonna CodiceFiscale, valore «BNCLCU75B02L219X»: in anagrafica c'è già il soggetto"},
        {with("C9", ";Mario;", ";Marco;"), ", riga 11, colonna CodiceFiscale, valore «RSSMRA80A01H501U»: lo stesso codice fiscale è già alla riga 2 del file."},
    };
    // C0 has nothing wrong with it, yet it must not be stored either, since the file is refused as
    // a whole. It also holds the tax code that C9 repeats with another first name.
    QStringList lines{QString::fromUtf8(kHeader), with("C0", QString(), QString())};
    for (const auto &c : cases)
        lines << c.line;
    write(OmnigestLink::NomeFile(2), lines);
    const QStringList before = snapshot();
    const KvError error = thrown([&] { link.Importa(); });
    EXPECT_EQ(error.number(), ErrorNumbers::UserMessage);
    const QString file = exchange.file(OmnigestLink::NomeFile(2));
    EXPECT_TRUE(error.description().startsWith(QStringLiteral("Il file %1 non è stato importato").arg(file))) << qPrintable(error.description());
    // One error carries the messages of all nine rows, each beginning with the full path of the
    // file. A check that stopped at the first bad row would fail here from the second case on.
    for (const auto &c : cases)
        EXPECT_TRUE(error.description().contains(QStringLiteral("File ") + file + c.message)) << qPrintable(c.message) << "\n" << qPrintable(error.description());
    EXPECT_EQ(snapshot(), before);

    // A check character that is not the right one: imported, and said at the end.
    const qsizetype shown = desk->shown().size();
    // The answer is made ready before the import, because the warning is shown while Importa runs.
    desk->answer(Interaction::Ok);
    write(OmnigestLink::NomeFile(2), {QString::fromUtf8(kHeader), with("W1", kRossi, QStringLiteral("RSSMRA80A01H501X"))});
    link.Importa();
    // The code is stored as the file gives it, with its final X; the program names the expected U
    // but does not put it in.
    EXPECT_EQ(column(idOf(QStringLiteral("W1")), "CodiceFiscale"), QStringLiteral("RSSMRA80A01H501X"));
    ASSERT_EQ(desk->shown().size(), shown + 1);
    EXPECT_TRUE(desk->shown().last().text.contains(QStringLiteral("File %1, riga 2, colonna CodiceFiscale, valore «RSSMRA80A01H501X»: "
                                                                  "il carattere di controllo dovrebbe essere «U».")
                                                       .arg(file)))
        << qPrintable(desk->shown().last().text);
}

// A file saved as UTF-8 with its mark is read as UTF-8, its first column's name whole.
TEST_F(OmnigestFiles, AFileWithAUtf8MarkIsRead)
{
    // Written without the write helper, which would encode the text as Windows-1252.
    QFile file(exchange.file(OmnigestLink::NomeFile(2)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Were the mark not removed, it would stick to codiceomnigest and the header would not be
    // recognised. Read as Windows-1252, the two bytes of the accented letter would become two
    // characters. The last row has no line end, so it must be accepted without one.
    file.write("\xEF\xBB\xBF" + (QString::fromUtf8(kHeader) + QStringLiteral("\r\n") + fileRow("U1", kRossi, QStringLiteral("Agliè"))).toUtf8());
    file.close();
    link.ImpostaProcedura(2);
    link.Importa();
    EXPECT_EQ(column(idOf(QStringLiteral("U1")), "ComuneResidenza"), QStringLiteral("Agliè"));
}

// Bytes that would reach the register damaged or cut: the row is refused where it stands.
TEST_F(OmnigestFiles, ARowWithBytesOrLengthsTheRegisterCannotHoldIsRefusedNamingTheColumn)
{
    // The rows are put together as bytes after encoding, because the undefined bytes of these
    // cases cannot come out of encoding a text.
    const QByteArray header = Windows1252::encode(QString::fromUtf8(kHeader));
    const QByteArray good = Windows1252::encode(fileRow("A1", kRossi));
    const auto row = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray bytes = Windows1252::encode(fileRow("A2", kRossi));
        return bytes.replace(from, to);
    };
    struct Case
    {
        const char *name;
        QByteArray row;
        const char *message;
    };
    // The NUL case gives its length of 8, as the literal would otherwise end at the NUL. The
    // escape case splits its literal so that the digit 2 is not read as part of the hexadecimal
    // number. The line break is inside quotes, so it does not end the row and is refused as
    // content of the column.
    const Case cases[] = {
        {"a NUL in the surname", row(";Rossi;", QByteArray(";Ros\0si;", 8)), "riga 3: la colonna Cognome contiene il carattere di controllo 0x00."},
        {"a tab in the address", row(";Via Po 3;", ";Via\tPo 3;"), "riga 3: la colonna IndirizzoResidenza contiene il carattere di controllo 0x09."},
        {"a line break in a short text", row(";Via Po 3;", ";\"Via\nPo 3\";"), "riga 3: la colonna IndirizzoResidenza contiene il carattere di controllo 0x0A."},
        {"an escape in the code", row("A2;", "A\x1b" "2;"), "riga 3: la colonna codiceomnigest contiene il carattere di controllo 0x1B."},
        {"an undefined byte 0x81", row(";Mario;", ";Ma\x81rio;"), "riga 3: la colonna Nome contiene il byte 0x81, che la codifica Windows-1252 non definisce."},
        {"an undefined byte 0x8D", row(";Roma;", ";Ro\x8Dma;"), "la colonna ComuneNascita contiene il byte 0x8D"},
        {"an undefined byte 0x8F", row(";Torino;", ";\x8FTorino;"), "la colonna ComuneResidenza contiene il byte 0x8F"},
        {"an undefined byte 0x90", row(";AB123;", ";AB\x90;"), "la colonna NumeroDocumento contiene il byte 0x90"},
        {"an undefined byte 0x9D", row(";Dipendente;", ";Dip\x9D;"), "la colonna AttivitaLavorativa contiene il byte 0x9D"},
        {"a surname one too long", row(";Rossi;", ";" + QByteArray(31, 'R') + ";"),
         "riga 3: il valore della colonna Cognome ha 31 caratteri, oltre i 30 che la colonna ammette."},
        {"a province of three letters", row(";RM;", ";RMA;"), "il valore della colonna SiglaProvinciaNascita ha 3 caratteri, oltre i 2"},
        {"a code of 51 characters", row("A2;", QByteArray(51, 'C') + ";"), "il valore della colonna codiceomnigest ha 51 caratteri, oltre i 50"},
    };
    link.ImpostaProcedura(2);
    const QStringList before = snapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(exchange.file(OmnigestLink::NomeFile(2)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes go to the file as they are. Passing them through a text and the encoder could
        // change the very bytes that are to be refused.
        file.write(header + "\r\n" + good + "\r\n" + c.row + "\r\n");
        file.close();
        const KvError error = thrown([&] { link.Importa(); });
        EXPECT_EQ(error.number(), ErrorNumbers::UserMessage);
        EXPECT_TRUE(error.description().contains(exchange.file(OmnigestLink::NomeFile(2)))) << qPrintable(error.description());
        EXPECT_TRUE(error.description().contains(QString::fromUtf8(c.message))) << qPrintable(error.description());
        EXPECT_EQ(snapshot(), before);
    }
    // At the limits the row is taken: a surname of exactly 30 letters, accented letters of the code page.
    write(OmnigestLink::NomeFile(2), {QString::fromUtf8(kHeader), fileRow("A3", kRossi, QStringLiteral("Agliè"), QString(30, QLatin1Char('R')))});
    link.Importa();
    // The limit includes its last value: 30 letters are stored uncut, while the 31 of the case
    // above are refused.
    EXPECT_EQ(column(idOf(QStringLiteral("A3")), "Cognome"), QString(30, QLatin1Char('R')));
    EXPECT_EQ(column(idOf(QStringLiteral("A3")), "ComuneResidenza"), QStringLiteral("Agliè"));
}

// Checks the messages for the conditions that stop an import before any row is read: no folder
// set, a folder that does not exist, a folder without the file, and no procedure chosen.
TEST_F(OmnigestFiles, AMissingFolderOrFileIsNamed)
{
    link.ImpostaProcedura(5);
    const QString missing = exchange.file(QStringLiteral("manca"));
    // The cases go from the outermost condition inwards. The last one uses the real exchange
    // folder, in which this test writes nothing, so only the file is missing; procedure 5 looks
    // for clienti5.csv.
    const struct { QString path; QString message; } cases[] = {
        {QString(), QStringLiteral("La cartella dei file del gestionale integrato non è impostata (PathOmnigest).")},
        {missing, QStringLiteral("La cartella dei file del gestionale integrato non esiste: ") + missing},
        {exchange.path(), QStringLiteral("Il file %1 della procedura 5 del gestionale integrato non esiste.").arg(exchange.file(QStringLiteral("clienti5.csv")))},
    };
    for (const auto &c : cases) {
        // The path changes while the link stays the same, so each import has to read the setting
        // again instead of keeping the first path.
        folder.set(QStringLiteral("PathOmnigest"), c.path);
        const KvError error = thrown([&] { link.Importa(); });
        EXPECT_EQ(error.number(), ErrorNumbers::UserMessage);
        EXPECT_EQ(error.description(), c.message);
    }
    // A fresh link on which ImpostaProcedura was not called. It must ask for a procedure from 1 to
    // 7 rather than fall back on one of its own.
    EXPECT_EQ(thrown([&] { OmnigestLink().Importa(); }).description(),
              QStringLiteral("Scegliere la procedura del gestionale integrato da importare (da 1 a 7)."));
}

// Shows that the link keeps the file it has read and goes by size and modification time to decide
// whether to read it again.
TEST_F(OmnigestFiles, AFileIsReadAgainOnlyWhenItChanged)
{
    const QString file = exchange.file(OmnigestLink::NomeFile(1));
    write(OmnigestLink::NomeFile(1), {QString::fromUtf8(kHeader), fileRow(QStringLiteral("R1"), QString::fromLatin1(kRossi))});
    link.ImpostaProcedura(1);
    link.Importa();
    const int id = idOf(QStringLiteral("R1"));
    EXPECT_EQ(link.Sincronizza(id), nullptr);
    // Taken after the import, so it is the time that belongs to the content the link has already
    // read.
    const QDateTime written = QFileInfo(file).lastModified();
    // Same size, same time: the walk over many clients does not read it again.
    write(OmnigestLink::NomeFile(1), {QString::fromUtf8(kHeader), fileRow(QStringLiteral("R1"), QString::fromLatin1(kRossi), QStringLiteral("Alba  "))});
    {
        // Opened for reading and writing because write-only mode would empty the file. The inner
        // block closes it before the link looks at the file again.
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // "Alba" with two blanks is as long as "Torino", six characters, and the old time has been put
    // back. No difference is reported although the town in the file has changed, which shows that
    // the earlier content was used.
    EXPECT_EQ(link.Sincronizza(id), nullptr);
    // Once it changes it is read again.
    write(OmnigestLink::NomeFile(1), {QString::fromUtf8(kHeader), fileRow(QStringLiteral("R1"), QString::fromLatin1(kRossi), QStringLiteral("Alba"))});
    // Without the two blanks the file is two bytes shorter, so the change is noticed by size even
    // if the two writings fall within the same clock step.
    EXPECT_EQ(names(link.Sincronizza(id)), QStringList{"ComuneResidenza=Alba"});
}

// Three workstations consolidate three clients at once while a fourth keeps the write lock
// and meanwhile changes the third client: the receipts file is begun once, and the
// changed client is refused as it would have been had the change come first.
TEST_F(OmnigestFiles, ClientsConsolidatedAtOnceShareOneReceiptsFileAndAClientChangedMeanwhileIsRefused)
{
    const QStringList surnames{QStringLiteral("Rossi"), QStringLiteral("Bianchi"), QStringLiteral("Verdi")};
    QStringList rows{QString::fromUtf8(kHeader)};
    // The surname alone makes the three tax codes differ, and so keeps the import from refusing
    // the rows as repeated.
    for (int i = 0; i < 3; ++i)
        rows << fileRow(QStringLiteral("K-%1").arg(i), taxCode(surnames.at(i).toLatin1().constData(), "Mario", "19800101"),
                        QStringLiteral("Torino"), surnames.at(i));
    write(OmnigestLink::NomeFile(6), rows);
    link.ImpostaProcedura(6);
    link.Importa();
    // Processes 0 to 2 each consolidate the client with their own number, and process 3 holds the
    // lock. Each returns a text, and the texts are compared by process number once they have
    // ended.
    const QStringList outcomes = inProcesses(4, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                             [&](int process) -> QString {
        // Every workstation sees the one exchange folder.
        const QString shared = inProcessesFolder() + QLatin1Char('/');
        folder.set(QStringLiteral("PathOmnigest"), shared);
        if (process == 3) {
            // The file must be in the shared folder before "held" is announced, because the other
            // three compare their client with it as soon as they get the lock.
            QFile::copy(exchange.file(OmnigestLink::NomeFile(6)), shared + OmnigestLink::NomeFile(6));
            databases().mainTransactions().BeginTrans();
            // Announced only once the transaction has begun, so that none of the others can
            // consolidate ahead of it.
            reachedInProcesses(QStringLiteral("held"));
            // The wait stands to the left of the && so that it is carried out even after an
            // earlier one has failed; the result stays false from then on.
            bool waited = true;
            for (int other = 0; other < 3; ++other)
                waited = waitInProcesses(QStringLiteral("waiting%1").arg(other)) && waited;
            // Changed only after the other three are waiting. Process 2 has therefore already
            // asked to consolidate when its client stops matching the file, and must notice it
            // after getting the lock.
            work->update("Soggetto", "IDSoggetto", idOf(QStringLiteral("K-2")), {{"ComuneResidenza", "Alba"}});
            databases().mainTransactions().CommitTrans();
            // The receipts are read after all three have ended, whether they consolidated or were
            // refused.
            for (int other = 0; other < 3; ++other)
                waited = waitInProcesses(QStringLiteral("done%1").arg(other)) && waited;
            // The receipts, without their codes and archive ids.
            QFile receipts(shared + OmnigestLink::FileConsolidati);
            if (!waited || !receipts.open(QIODevice::ReadOnly))
                return QStringLiteral("the others never ended");
            QStringList lines = Windows1252::decode(receipts.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            // Which of the two clients gets the lock first is open, and the archive ids follow
            // from that. Keeping only the date and description makes the expected text the same in
            // either order.
            for (QString &line : lines)
                line = line.section(QLatin1Char(';'), 1, 2);
            return lines.join(QLatin1Char('\n'));
        }
        if (!waitInProcesses(QStringLiteral("held")))
            return QStringLiteral("the lock was never taken");
        markWaitingInProcesses(*desk, process);
        QString told = QStringLiteral("consolidated");
        // The refusal is turned into the returned text, so that "done" is still announced after
        // it; otherwise the process holding the lock would wait for it in vain.
        try {
            link.Consolida(QStringLiteral("15/03/2024"), QStringLiteral("Primo"), idOf(QStringLiteral("K-%1").arg(process)));
        } catch (const KvError &error) {
            told = error.description();
        }
        reachedInProcesses(QStringLiteral("done%1").arg(process));
        return told;
    });

    // A single heading followed by two receipts shows that the two processes did not each begin
    // the file, and that the refused client left no receipt.
    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("consolidated"), QStringLiteral("consolidated"),
                                     QStringLiteral("I dati del soggetto Verdi Mario sono diversi da quelli del gestionale integrato: "
                                                    "aprirlo e salvarlo prima di consolidarlo."),
                                     QStringLiteral("Data;Descrizione\n20240315;Primo\n20240315;Primo")}));
    // Ordered by code, the states belong to K-0, K-1 and K-2. The refused client keeps the stored
    // 2: the refusal does not write the state of differing data.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(StatoSoggetto) FROM (SELECT StatoSoggetto FROM Soggetto ORDER BY codiceomnigest)")),
              QStringLiteral("4,4,2"));
}

// Takes one client from refusals through a failing archive, a receipt that cannot be written and
// an unaligned database to a complete consolidation. Each step undoes its obstacle, as the next
// one relies on the same client and files.
TEST_F(OmnigestFiles, ConsolidationWritesTheFirstVersionAndTheAcknowledgement)
{
    write(OmnigestLink::NomeFile(6), {QString::fromUtf8(kHeader), fileRow(QStringLiteral("K-1"), QString::fromLatin1(kRossi)),
                                      companyRow(QStringLiteral("K-2"))});
    link.ImpostaProcedura(6);
    link.Importa();
    const int rossi = idOf(QStringLiteral("K-1")), alfa = idOf(QStringLiteral("K-2"));
    const QString receipts = exchange.file(OmnigestLink::FileConsolidati);

    // Incomplete data and data that differ are refused with their own messages; nothing changes.
    const QStringList before = snapshot();
    EXPECT_EQ(thrown([&] { link.Consolida(QStringLiteral("15/03/2024"), QStringLiteral("Primo"), alfa); }).description(),
              QStringLiteral("I dati del soggetto Alfa Srl sono incompleti: completarli prima di consolidarlo."));
    work->update("Soggetto", "IDSoggetto", rossi, {{"ComuneResidenza", "Alba"}});
    EXPECT_EQ(thrown([&] { link.Consolida(QStringLiteral("15/03/2024"), QStringLiteral("Primo"), rossi); }).description(),
              QStringLiteral("I dati del soggetto Rossi Mario sono diversi da quelli del gestionale integrato: aprirlo e salvarlo prima di "
                             "consolidarlo."));
    // Puts the town and the state back to what the import stored. The invalid date is then the
    // only reason left for a refusal, and the register can be compared with the first snapshot.
    work->update("Soggetto", "IDSoggetto", rossi, {{"ComuneResidenza", "Torino"}, {"StatoSoggetto", 2}});
    EXPECT_EQ(thrown([&] { link.Consolida(QStringLiteral("31/02/2024"), QStringLiteral("Primo"), rossi); }).description(),
              QStringLiteral("La data di consolidamento \"31/02/2024\" non è una data valida."));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFile::exists(receipts));

    // An archive that fails, or a receipt that cannot be written, leave everything as it was.
    BoundStatement::execute(CommonApplication::instance().databaseManager().regarchConnection(),
                            QStringLiteral("CREATE TRIGGER regarch.blocca BEFORE INSERT ON regarchSoggetti "
                                           "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END"),
                            {});
    // The trigger makes the insertion into the archive fail. The error arrives as AlreadyReported,
    // so its number says only that the cause was shown, and the text is looked for among the
    // errors shown.
    EXPECT_EQ(thrown([&] { link.Consolida(QStringLiteral("15/03/2024"), QStringLiteral("Primo"), rossi); }).number(),
              ErrorNumbers::AlreadyReported);
    EXPECT_TRUE(shownErrors().join(QLatin1Char('\n')).contains(QStringLiteral("archivio bloccato"))) << shownErrors().join(QLatin1Char('\n')).toStdString();
    // The trigger must go before the next step, which needs the archive to accept the client.
    BoundStatement::execute(CommonApplication::instance().databaseManager().regarchConnection(), QStringLiteral("DROP TRIGGER regarch.blocca"), {});
    // Each command starts with an empty error list, as the grid's does.
    ErrorReporter::instance().Clear();
    EXPECT_EQ(snapshot(), before);

    // A receipt the file does not take: the consolidation stands, the operator is told, and
    // the receipt waits, marked, for the next writing.
    ASSERT_TRUE(QDir().mkdir(receipts));
    // A folder now has the name of the receipts file, so the file cannot be opened for writing.
    // The call must return normally, since the consolidation itself has been committed.
    link.Consolida(QStringLiteral("15/03/2024"), QStringLiteral("Primo"), rossi);
    EXPECT_EQ(column(rossi, "StatoSoggetto"), QStringLiteral("4"));
    ASSERT_FALSE(desk->shown().isEmpty());
    EXPECT_TRUE(desk->shown().last().text.startsWith(
        QStringLiteral("Il soggetto è stato consolidato, ma la ricevuta per il gestionale integrato non è stata scritta: Il file ")))
        << qPrintable(desk->shown().last().text);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM RicevuteOmnigest")), QStringLiteral("1"));
    ASSERT_TRUE(QDir().rmdir(receipts));
    // The pending receipt is written without consolidating again. Its row leaves RicevuteOmnigest
    // once the file, whose name the folder no longer blocks, has taken it.
    OmnigestLink::ScriviRicevutePendenti();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM RicevuteOmnigest")), QStringLiteral("0"));
    // The file is compared byte for byte: heading first, CR LF after each line, and the date
    // 15/03/2024 turned into 20240315.
    EXPECT_EQ(readFile(receipts), QByteArray("codiceomnigest;Data;Descrizione;idSoggettoRegarch\r\nK-1;20240315;Primo;")
                                      + column(rossi, "idSoggettoRegarch").toLatin1() + "\r\n");
    // Removed so that the consolidation further down begins a new file; the two lines counted
    // there are its heading and its one receipt.
    ASSERT_TRUE(QFile::remove(receipts));

    // A firm whose structure was not aligned to this version is told so, and nothing changes.
    const QStringList aligned = snapshot();
    execute(QStringLiteral("ALTER TABLE RicevuteOmnigest RENAME TO RicevuteAltrove"));
    // The client is already in state 4 here, so it is the missing table, and not the client's
    // data, that stops the command. The check must come before anything is stored.
    EXPECT_EQ(thrown([&] { link.Consolida(QStringLiteral("15/03/2024"), QStringLiteral("Primo"), rossi); }).description(),
              QStringLiteral("Il database dello studio non ha ancora la struttura di questa versione del programma (manca la tabella "
                             "RicevuteOmnigest): eseguire l'aggiornamento dei database prima di consolidare."));
    execute(QStringLiteral("ALTER TABLE RicevuteAltrove RENAME TO RicevuteOmnigest"));
    EXPECT_EQ(snapshot(), aligned);

    ErrorReporter::instance().Clear();
    // The client is consolidated a second time, now with a semicolon and quotes in the description
    // to test how the receipt is written.
    link.Consolida(QStringLiteral("15/03/2024"), QStringLiteral("Primo; \"lotto\""), rossi);
    const int archive = column(rossi, "idSoggettoRegarch").toInt();
    EXPECT_GT(archive, 0);
    EXPECT_EQ(column(rossi, "StatoSoggetto"), QStringLiteral("4"));
    // The archive row is found by the id stored in the client and points back to the client
    // through idCodice, so the link holds in both directions.
    EXPECT_EQ(value(QStringLiteral("SELECT idCodice FROM regarchSoggetti WHERE idSoggetto = %1 AND idStato = 0").arg(archive)),
              QString::number(rossi));

    QFile file(receipts);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = Windows1252::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("codiceomnigest;Data;Descrizione;idSoggettoRegarch"));
    // The description is enclosed in quotes and its inner quotes are doubled, the same form the
    // import reads. Unquoted, its semicolon would add a fifth value to the line.
    EXPECT_EQ(lines.at(1), QStringLiteral("K-1;20240315;\"Primo; \"\"lotto\"\"\";%1").arg(archive));

    // What the software reads back of a later one.
    EXPECT_EQ(link.DescrizioneConsolidamento(rossi), QStringLiteral("Cliente K-1 del gestionale integrato"));
    execute(QStringLiteral("UPDATE Soggetto SET codiceomnigest = '%1' WHERE IDSoggetto = %2").arg(QString(45, QLatin1Char('X'))).arg(alfa));
    // With a code of 45 characters the full sentence would have 8 + 45 + 25 = 78, so it is cut to
    // 50.
    EXPECT_EQ(link.DescrizioneConsolidamento(alfa).size(), 50);
}

// Consolidations killed at random moments, each followed by a start: the receipts file
// names only committed consolidations, and after the start every one of them, once.
TEST_F(OmnigestFiles, KilledConsolidationsNeverLeaveAReceiptWithoutItsCommit)
{
    const QString root = folder.path();
    // The exchange folder lies beside the databases under one root here, because the killed runs
    // reach both through the same path. The final slash is needed, as file names are simply
    // appended.
    const QString shared = folder.file(QStringLiteral("scambio/"));
    QDir().mkpath(shared);
    folder.set(QStringLiteral("PathOmnigest"), shared);
    const QStringList surnames = QStringLiteral("Rossi Bianchi Verdi Neri Gialli Bruni Conti Greco Ferrari Romano Colombo Ricci "
                                                "Marino Galli Costa Fontana Moretti Barbieri Lombardi Testa Caruso Mariani Rinaldi "
                                                "Ferri Fabbri Villa Serra Monti Parisi Longo")
                                     .split(QLatin1Char(' '));
    QStringList rows{QString::fromUtf8(kHeader)};
    // Each client born on a day of its own, so that no two clients share a tax code; enough of
    // them that the consolidations of a round last beyond its kill.
    const int clients = 2 * surnames.size();
    for (int i = 0; i < clients; ++i) {
        const QString surname = surnames.at(i % surnames.size());
        // Counts through months of 28 days, which keeps every date valid: client 0 is born on
        // 19800101, client 29 on 19800202 and client 59 on 19800304. The 30 surnames are used
        // twice, so the date is what separates two clients of the same surname.
        const QString birth = QStringLiteral("1980%1%2").arg(i / 28 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        rows << fileRow(QStringLiteral("K-%1").arg(i), taxCode(surname.toLatin1().constData(), "Mario", birth.toLatin1().constData()),
                        QStringLiteral("Torino"), surname);
    }
    // Written by hand into the shared folder, since the write helper puts its files into the other
    // exchange folder.
    writeFile(shared + OmnigestLink::NomeFile(6), Windows1252::encode(rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    link.ImpostaProcedura(6);
    link.Importa();
    // The runs pick up only clients in state 2, so each of the 60 must have been imported as
    // complete for the later comparisons to mean anything.
    ASSERT_EQ(value(QStringLiteral("SELECT count(*) FROM Soggetto WHERE StatoSoggetto = 2")), QString::number(clients));
    const QString receipts = shared + OmnigestLink::FileConsolidati;
    const int killed = killedRuns(
        25, 400, root,
        [&](const QString &parent) {
            DatabaseManager &manager = CommonApplication::instance().databaseManager();
            // The run closes the databases it was started with and opens its own under the path it
            // is given, then points the exchange folder to the same place. It also uses a link of
            // its own, so nothing read earlier is relied on.
            manager.Close();
            ASSERT_TRUE(manager.OpenMain({QStringLiteral("Kestrova"), 1, QString(), parent + QStringLiteral("001/001.mdb")}));
            ASSERT_TRUE(manager.OpenRegarch({QStringLiteral("Regarch"), 1, QString(), parent + QStringLiteral("001/Regarch001.mdb")}));
            folder.set(QStringLiteral("PathOmnigest"), parent + QStringLiteral("scambio/"));
            OmnigestLink own;
            // The ids are collected into one text before the first consolidation, so the query is
            // finished by the time the states begin to change.
            for (const QString &id : value(QStringLiteral("SELECT group_concat(IDSoggetto) FROM Soggetto WHERE StatoSoggetto = 2"))
                                         .split(QLatin1Char(','), Qt::SkipEmptyParts))
                own.Consolida(QStringLiteral("15/03/2024"), QStringLiteral("Primo"), id.toInt());
            manager.Close();
            // A run that ends before its kill would leave the next rounds nothing to do.
            QThread::msleep(400);
        },
        [&](int round) {
            // Stands for the next start of the program: receipts that were committed but not
            // written before the kill are written now, before the file is compared.
            OmnigestLink::ScriviRicevutePendenti();
            QStringList named = Windows1252::decode(readFile(receipts)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            // The first line is the heading. A kill before any receipt can leave no lines at all,
            // and then there is nothing to remove.
            if (!named.isEmpty())
                named.removeFirst();
            for (QString &line : named)
                line = line.section(QLatin1Char(';'), 0, 0);
            // Each round takes up the clients the one before left.
            const QString consolidated = value(QStringLiteral("SELECT group_concat(codiceomnigest) FROM (SELECT codiceomnigest FROM "
                                                              "Soggetto WHERE StatoSoggetto = 4 ORDER BY IDSoggetto)"));
            // Equality of the two lists covers several faults at once: a receipt without its
            // commit, a commit without its receipt, and a receipt written twice. The order counts
            // too, since clients are compared by rising id.
            EXPECT_EQ(named.join(QLatin1Char(',')), consolidated) << "round " << round;
            EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM RicevuteOmnigest")), QStringLiteral("0")) << "round " << round;
        });
    // Guards against an empty success: if hardly any run were killed, or hardly any client
    // consolidated, the comparisons of the rounds would pass without having tested much.
    EXPECT_GE(killed, 6);
    EXPECT_GE(value(QStringLiteral("SELECT count(*) FROM Soggetto WHERE StatoSoggetto = 4")).toInt(), 6);
}

} // namespace
