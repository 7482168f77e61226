/*
 * Drives StampaRTF_C directly, without the forms, and checks the letters it makes from templates
 * and database rows: text, file names, folders, messages and the merged preview. With preview
 * false the letters go to the folder that chooseOutput has prepared as the reply; with preview
 * true a single PDF goes to the desktop's viewer. StampaCartaLibera makes blank letters in the
 * same two ways. A name already on disk gets a number, so tests that read a letter repeatedly by
 * its plain name clear its folder between printings. The helper stampa returns nothing, so
 * failures are read from the messages and from what is on disk.
 */
#include "main/documents/StampaRTF_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/os/ProcessFiles.h"
#include "tests/main/documents/LetterFirm.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/OwnViewer.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <sys/resource.h>

namespace {

using Params = QList<QPair<const char *, KvValue>>;

// Uses a new generator for each printing, so no parameter is left over from the one before. The
// keys are read as UTF-8 because one of them, ElencoAttività, holds an accented letter.
void stampa(const char *kind, const Params &params, bool preview)
{
    StampaRTF_C generator;
    for (const auto &[key, value] : params)
        generator.Parameters()->Add(QString::fromUtf8(key)).setValue(value);
    generator.Stampa(QString::fromLatin1(kind), preview, false);
}

// The RTF escapes of U+2611, the ticked box, and U+2610, the empty one: 9745 and 9744 are their
// decimal codes, and the question mark is what a reader without Unicode shows instead.
const QString kTick = QStringLiteral("\\u9745?"), kEmpty = QStringLiteral("\\u9744?");

} // namespace

// Adds nothing to the base; it gives these tests a suite name of their own.
class StampaRTFTest : public LetterFirm
{
};

// Each kind's letter on disk: its name, its tokens filled, nothing of its kind left over.
TEST_F(StampaRTFTest, LettersOnDiskCarryTheRegisterData)
{
    // One printing: kind and parameters go in, folder and name say where the letter is expected,
    // the name without its extension, and present lists pieces of RTF text that the letter must
    // contain.
    struct Case
    {
        const char *kind;
        Params params;
        QString folder, name;
        QStringList present;
    };
    // In the first case the end of the range is 28 letters z, which sorts after the staff's names,
    // so it makes three letters; one is read in the loop and all three are listed after it. In the
    // engagement letters an empty Fondi leaves a line of 68 underscores, while a given text takes
    // its place, and the flag for political exposure decides which of the two boxes is ticked.
    const QList<Case> cases = {
        {"INCARICO_RESPONSABILE", {{"DaDenominazione", QStringLiteral("Bianchi")}, {"ADenominazione", QString(28, QLatin1Char('z'))}},
         QStringLiteral("Lettere di incarico dei responsabili"), QStringLiteral("Lettere di incarico di Conti Marco"),
         {QStringLiteral("ROSSI MARIO"), QStringLiteral("CONTI MARCO"), QStringLiteral("MILANO - MI"), QStringLiteral("1234"),
          QStringLiteral("SEGRETERIA"), QStringLiteral("Rossi Mario Via Dante 3 Milano (MI) ")}},
        {"CONFERIMENTO_INCARICO",
         {{"CodiceCliente", persona}, {"CodiceAmm", 0}, {"Fondi", QString()}, {"TipoSoggetto", QStringLiteral("Persona Fisica")},
          {"ElencoAttività", QStringLiteral("\\par -Consulenza")}},
         QStringLiteral("Lettere di Conferimento incarico"), QStringLiteral("Conferimento incarico di Verdi Luigi"),
         {QStringLiteral("VERDI LUIGI"), QStringLiteral("15/01/1980"), QStringLiteral("\\par -Consulenza"),
          QStringLiteral("{\\f1 ") + kEmpty + QStringLiteral("} persona politicamente"),
          QStringLiteral("{\\f1 ") + kTick + QStringLiteral("} persona non"), QString(68, QLatin1Char('_')),
          QStringLiteral("modalit\u00e0 diretta"), QStringLiteral("(RM), codice fiscale")}},
        {"CONFERIMENTO_INCARICO",
         {{"CodiceCliente", societa}, {"CodiceAmm", rappresentante}, {"Fondi", QStringLiteral("risparmi")},
          {"TipoSoggetto", StampaRTF_C::PersonaGiuridica}, {"ElencoAttività", QString()}},
         QStringLiteral("Lettere di Conferimento incarico"), QStringLiteral("Conferimento incarico di Alfa S.r.l."),
         {QStringLiteral("NERI CARLA"), QStringLiteral("ALFA S.R.L."), QStringLiteral("CORSO COMO 9 - MILANO (MI)"),
          QStringLiteral("{\\f1 ") + kTick + QStringLiteral("} persona politicamente esposta: Sindaco"), QStringLiteral("risparmi"),
          QStringLiteral("(MI), codice fiscale"),
          QStringLiteral("Titolare effettivo: BRUNI PAOLO (BRNPLA60C01L219K), GIALLI SARA (GLLSRA65D41G273J)")}},
        {"TITOLARE_EFFETTIVO",
         {{"CodiceCliente", rappresentante}, {"CodiceTitolare", QStringLiteral("%1,%2").arg(titolare1).arg(titolare2)},
          {"TipoTitolare", 3}, {"RappresentanteLegale", QStringLiteral("in qualit\u00e0 di rappresentante legale della Alfa S.r.l., ")}},
         QStringLiteral("Dichiarazioni sul titolare effettivo"), QStringLiteral("Dichiarazione del cliente Neri"),
         {QStringLiteral("COGNOME E NOME: BRUNI PAOLO"), QStringLiteral("COGNOME E NOME: GIALLI SARA"),
          QStringLiteral("LUOGO E DATA DI NASCITA: TORINO (TO) 15/01/1980"), QStringLiteral("rappresentante legale della Alfa")}},
        // The declarant for himself (template 07), and the representative of a company whose
        // owner cannot be determined (template 08): the declarant's own data, no owner list.
        {"TITOLARE_EFFETTIVO", {{"CodiceCliente", persona}, {"CodiceTitolare", QString()}, {"TipoTitolare", 1}, {"RappresentanteLegale", QString()}},
         QStringLiteral("Dichiarazioni sul titolare effettivo"), QStringLiteral("Dichiarazione del cliente Verdi"),
         {QStringLiteral("Il sottoscritto VERDI LUIGI, codice fiscale VRDLGU80A01H501Z, "),
          QStringLiteral("di essere il titolare effettivo e di agire per conto proprio.")}},
        {"TITOLARE_EFFETTIVO",
         {{"CodiceCliente", rappresentante}, {"CodiceTitolare", QString()}, {"TipoTitolare", 2},
          {"RappresentanteLegale", QStringLiteral("in qualit\u00e0 di rappresentante legale della Alfa S.r.l., ")}},
         QStringLiteral("Dichiarazioni sul titolare effettivo"), QStringLiteral("Dichiarazione del cliente Neri"),
         {QStringLiteral("Il sottoscritto NERI CARLA, codice fiscale "), QStringLiteral("rappresentante legale della Alfa S.r.l., "),
          QStringLiteral("di non essere in grado di determinare l'effettivo titolare.")}},
        {"AUTOCERTIFICAZIONE_ART30", {{"idsoggetto", persona}, {"Denominazione", QStringLiteral("Verdi Luigi")}},
         QStringLiteral("Autocertificazioni Art30"), QStringLiteral("Autocertificazione Art30 di Verdi Luigi"),
         {QStringLiteral("ROSSI MARIO"), QStringLiteral("VERDI LUIGI"), QStringLiteral("ROMA 15/01/1980"), QStringLiteral("Italiana"),
          QStringLiteral("VRDLGU80A01H501Z")}},
        {"RIFIUTOINCARICO",
         {{"Soggetto", QStringLiteral("Verdi Luigi")}, {"IDSoggetto", persona}, {"PrestazioneRichiesta", QStringLiteral("Perizia")},
          {"NonIndicareSoggetto", QStringLiteral("0")}},
         QStringLiteral("Lettere di rifiuto incarico"), QStringLiteral("Rifiuto incarico Verdi Luigi"),
         {QStringLiteral("VERDI LUIGI"), QStringLiteral("ROMA (RM) 15/01/1980"), QStringLiteral("VIA VERDI 1 - ROMA (RM)"),
          QStringLiteral("Perizia")}},
    };
    // A training attended by two of the staff; the third id is not among its attendees.
    exec("INSERT INTO formazione (idFormazione, Descrizione, Data, Durata) VALUES (7, 'Antiriciclaggio {base}', '20240312', 4)");
    exec("INSERT INTO formazioneincaricati (idformazione, idincaricato) SELECT 7, IDIncaricato FROM incaricato WHERE Cognome <> 'Conti'");
    // The ids of the whole staff joined by commas, which is the form the incaricati parameter
    // takes. It includes the one person not enrolled above.
    const QString attendees = value("SELECT group_concat(IDIncaricato) FROM incaricato").toString();
    // The training case is appended here because its parameter, the list of ids, is known only
    // after the inserts above.
    for (const Case &c : cases + QList<Case>{{"AVVENUTA_FORMAZIONE", {{"idFormazione", 7}, {"incaricati", attendees}},
                                              QStringLiteral("Dichiarazione formazione del 12-03-2024"),
                                              QStringLiteral("Formazione del 12-03-2024 di Bianchi Anna"),
                                              {QStringLiteral("BIANCHI ANNA"), QStringLiteral("Antiriciclaggio \\{base\\}"),
                                               QStringLiteral("12/03/2024"), QStringLiteral("segnalazioni: SI")}}}) {
        // Two declarations of one declarant have one name: each is read back on its own.
        if (QLatin1String(c.kind) == QLatin1String("TITOLARE_EFFETTIVO"))
            QDir(QDir(output.path()).filePath(c.folder)).removeRecursively();
        // Prepares the reply to the folder question of one printing, so it is repeated for each.
        chooseOutput();
        stampa(c.kind, c.params, false);
        const QString text = letter(c.folder, c.name);
        // Stops here when the letter is missing or has another name; the files found and the
        // messages shown then tell why.
        ASSERT_FALSE(text.isEmpty()) << c.kind << " " << qPrintable(files(c.folder).join(QLatin1Char(',')))
                                     << qPrintable(shownTexts().join(QLatin1Char('|')));
        for (const QString &expected : c.present)
            EXPECT_TRUE(text.contains(expected)) << c.kind << ": " << qPrintable(expected);
        // No token may be left unfilled. The pattern takes letters, digits and dots between two
        // per cent signs, as in %incaricato.cognome%.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("%[A-Za-z0-9.]+%")))) << c.kind << qPrintable(shownTexts().join(QLatin1Char('|')));
    }
    // The staff member who was in the list of ids but not enrolled has no declaration: three ids
    // were given and two files are there.
    EXPECT_EQ(files(QStringLiteral("Dichiarazione formazione del 12-03-2024")),
              (QStringList{QStringLiteral("Formazione del 12-03-2024 di Bianchi Anna.rtf"),
                           QStringLiteral("Formazione del 12-03-2024 di D'Angelo Ugo.rtf")}));
    // One letter per staff member of the range, apostrophes included.
    EXPECT_EQ(files(QStringLiteral("Lettere di incarico dei responsabili")),
              (QStringList{QStringLiteral("Lettere di incarico di Bianchi Anna.rtf"), QStringLiteral("Lettere di incarico di Conti Marco.rtf"),
                           QStringLiteral("Lettere di incarico di D'Angelo Ugo.rtf")}));
}

// The identification mode follows the kinds of the look-up table: "A" (id 2) is the direct
// one; an intermediary, another professional or a public official identify indirectly.
TEST_F(StampaRTFTest, TheEngagementLetterTellsTheIdentificationModeOfTheClientsKind)
{
    // The parameters are the same in each round. What changes is the client's row in the database,
    // so the mode in the letter must come from there.
    const Params params{{"CodiceCliente", persona}, {"CodiceAmm", 0}, {"Fondi", QString()},
                        {"TipoSoggetto", QStringLiteral("Persona Fisica")}, {"ElencoAttività", QString()}};
    for (const auto &[kind, mode] : {std::pair{2, "diretta"}, std::pair{3, "indiretta"}, std::pair{5, "indiretta"}}) {
        exec("UPDATE Soggetto SET TipoIdentificazione = ? WHERE idSoggetto = ?", {kind, persona});
        // Without this the next letter would be numbered, and the plain name read below would
        // still hold the text of the round before.
        QDir(QDir(output.path()).filePath(QStringLiteral("Lettere di Conferimento incarico"))).removeRecursively();
        chooseOutput();
        stampa("CONFERIMENTO_INCARICO", params, false);
        const QString text = letter(QStringLiteral("Lettere di Conferimento incarico"), QStringLiteral("Conferimento incarico di Verdi Luigi"));
        EXPECT_TRUE(text.contains(QStringLiteral("modalit\u00e0 ") + QString::fromLatin1(mode))) << kind;
    }
}

// The refusal of a subject goes to the chosen subject, not to a namesake.
TEST_F(StampaRTFTest, RefusalMatchesTheChosenSubject)
{
    // A second subject of the same name, living in another town. The name passed below fits both,
    // so IDSoggetto alone can tell them apart.
    const qint64 omonimo = soggetto(1, "Verdi", "Luigi", "VRDLGU90A01L219X", "Torino", "TO", 0);
    chooseOutput();
    stampa("RIFIUTOINCARICO", {{"Soggetto", QStringLiteral("Verdi Luigi")}, {"IDSoggetto", omonimo},
                               {"PrestazioneRichiesta", QStringLiteral("x")}, {"NonIndicareSoggetto", QStringLiteral("0")}}, false);
    const QString text = letter(QStringLiteral("Lettere di rifiuto incarico"), QStringLiteral("Rifiuto incarico Verdi Luigi"));
    EXPECT_TRUE(text.contains(QStringLiteral("TORINO (TO)")));
    EXPECT_FALSE(text.contains(QStringLiteral("ROMA")));
}

// Data with RTF control characters, characters the code page lacks and path signs.
TEST_F(StampaRTFTest, DataAreEscapedAndNamesStayInTheFolder)
{
    exec("UPDATE Soggetto SET Denominazione = '../../{Fuori}\\ /x', Cognome = 'Łasz{}', Nome = 'Zoë\\' WHERE idSoggetto = ?", {persona});
    chooseOutput();
    stampa("AUTOCERTIFICAZIONE_ART30", {{"idsoggetto", persona}, {"Denominazione", QString()}}, false);
    const QStringList made = files(QStringLiteral("Autocertificazioni Art30"));
    ASSERT_EQ(made.size(), 1) << qPrintable(shownTexts().join(QLatin1Char('|')));
    // The dots and slashes at the start, the backslash and the slash before x are gone, and one
    // blank is left between the two words. Braces are kept, since a file name may hold them.
    EXPECT_EQ(made.first(), QStringLiteral("Autocertificazione Art30 di {Fuori} x.rtf"));
    // The output folder holds just the folder of the letters, so the "../" in the name has not put
    // a file beside it.
    EXPECT_EQ(QDir(output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Autocertificazioni Art30")});
    const QString text = letter(QStringLiteral("Autocertificazioni Art30"), made.first().chopped(4));
    EXPECT_TRUE(text.contains(QStringLiteral("\\u321?ASZ\\{\\} ZO\u00cb\\\\"))) << qPrintable(text);
}

// Line breaks and tabs of the data are the RTF's own; other control characters are dropped.
TEST(TestoRtf, ControlCharactersBecomeRtfOrGo)
{
    // A carriage return with a line feed is one break, and either of them alone is one too, so two
    // pairs in a row give two \line. The blank after \line and \tab ends the control word and is
    // not printed as text.
    const struct
    {
        QString value, rtf;
    } cases[] = {
        {QStringLiteral("Via Roma 1\r\nScala B"), QStringLiteral("Via Roma 1\\line Scala B")},
        {QStringLiteral("a\nb\rc"), QStringLiteral("a\\line b\\line c")},
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a\\line \\line b")},
        {QStringLiteral("int.\t3"), QStringLiteral("int.\\tab 3")},
        {QStringLiteral("a\x01\x07\x0b\x1f\x7f") + QChar(0x85) + QStringLiteral("b"), QStringLiteral("ab")},
        {QStringLiteral("{\\}"), QStringLiteral("\\{\\\\\\}")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StampaRTF_C::TestoRtf(c.value), c.rtf) << qPrintable(c.value);
}

TEST_F(StampaRTFTest, AnAddressWithALineBreakAndATabKeepsThemInTheLetter)
{
    // char(13, 10) is one line break, char(9) a tab, and char(1, 7) two control characters that
    // must not reach the letter.
    exec("UPDATE Soggetto SET IndirizzoResidenza = 'Via Verdi 1' || char(13, 10) || 'Scala B' || char(9) || 'int. 3' || char(1, 7)"
         " WHERE idSoggetto = ?",
         {persona});
    chooseOutput();
    stampa("RIFIUTOINCARICO", {{"Soggetto", QStringLiteral("Verdi Luigi")}, {"IDSoggetto", persona},
                               {"PrestazioneRichiesta", QStringLiteral("Perizia")}, {"NonIndicareSoggetto", QStringLiteral("0")}}, false);
    const QString text = letter(QStringLiteral("Lettere di rifiuto incarico"), QStringLiteral("Rifiuto incarico Verdi Luigi"));
    ASSERT_FALSE(text.isEmpty()) << qPrintable(shownTexts().join(QLatin1Char('|')));
    // The address is in capitals but \line and \tab are not: the data are turned to capitals first
    // and escaped afterwards. The other way round would give \LINE, which is no control word,
    // because RTF distinguishes upper and lower case.
    EXPECT_TRUE(text.contains(QStringLiteral("VIA VERDI 1\\line SCALA B\\tab INT. 3 - ROMA (RM)"))) << qPrintable(text);
    for (const char control : {'\x01', '\x07'})
        EXPECT_FALSE(text.contains(QLatin1Char(control))) << int(control);
}

// A name longer than the file system takes is shortened, its extension kept, and the letter written.
TEST_F(StampaRTFTest, LongNamesAreShortenedToFitTheFileSystem)
{
    // Both lengths are far over the limit for a name: 300 of these letters take 600 bytes and
    // 10000 take 20000.
    for (const int length : {300, 10000}) {
        SCOPED_TRACE(length);
        const QString surname = QString(length, QChar(0x00e8));    // two bytes each on disk
        // The name is passed as a bound value, so its length and its accented letters do not
        // matter to the SQL text.
        BoundStatement::execute(CommonApplication::instance().databaseManager().mainConnection(),
                                QStringLiteral("UPDATE Soggetto SET Denominazione = ? WHERE idSoggetto = ?"), {surname, persona});
        chooseOutput();
        stampa("RIFIUTOINCARICO", {{"Soggetto", QStringLiteral("Verdi Luigi")}, {"IDSoggetto", persona},
                                   {"PrestazioneRichiesta", QStringLiteral("Perizia")}, {"NonIndicareSoggetto", QStringLiteral("0")}}, false);
        const QStringList made = files(QStringLiteral("Lettere di rifiuto incarico"));
        ASSERT_EQ(made.size(), 1) << qPrintable(shownTexts().join(QLatin1Char('|')));
        EXPECT_TRUE(made.first().startsWith(QStringLiteral("Rifiuto incarico ") + QChar(0x00e8)));
        EXPECT_TRUE(made.first().endsWith(QStringLiteral(".rtf")));
        // The limit of 255 counts bytes and not characters, so the encoded name is measured. The
        // opening words take 17 bytes and the extension 4, which leaves 234 bytes, or 117 of these
        // two-byte letters.
        EXPECT_LE(QFile::encodeName(made.first()).size(), 255);
        EXPECT_GT(QFile::encodeName(made.first()).size(), 200) << "no more is cut than needed";
        QDir(QDir(output.path()).filePath(QStringLiteral("Lettere di rifiuto incarico"))).removeRecursively();
    }
}

// A training declaration's folder and files carry its date as dd-mm-yyyy, or say it has none;
// two attendees of one name each get their own declaration, told apart by the tax code.
TEST_F(StampaRTFTest, TrainingDeclarationsNameTheirDateAndKeepNamesakesApart)
{
    exec("INSERT INTO incaricato (Cognome, Nome, CodiceFiscale, Sede, Ruolo, AddettoSOS) "
         "VALUES ('Bianchi', 'Anna', 'BNCNNA90A41L219K', 'Torino', 'Segreteria', 0)");
    // The condition on the code 'CF' picks the earlier person of this name and not the one just
    // inserted, so the two namesakes end up with different tax codes.
    exec("UPDATE incaricato SET CodiceFiscale = 'BNCNNA80A41F205Z' WHERE Cognome = 'Bianchi' AND CodiceFiscale = 'CF'");
    const QString attendees = value("SELECT group_concat(IDIncaricato) FROM incaricato").toString();
    const struct
    {
        // stored is a complete SQL literal with its quotes, because it is put into the INSERT text
        // as it is; shown is how that date must read in the folder and file names. The dates come
        // as eight digits, with hyphens, and empty.
        const char *stored, *shown;
    } dates[] = {{"'20240312'", "12-03-2024"}, {"'2025-03-14'", "14-03-2025"}, {"''", "senza data"}};
    for (const auto &d : dates) {
        SCOPED_TRACE(d.stored);
        exec("DELETE FROM formazioneincaricati");
        exec("DELETE FROM formazione");
        exec(QStringLiteral("INSERT INTO formazione (idFormazione, Descrizione, Data, Durata) VALUES (8, 'Corso', %1, 2)")
                 .arg(QString::fromLatin1(d.stored))
                 .toUtf8()
                 .constData());
        // Enrols the whole staff, now four people with the second namesake, which gives the four
        // files expected below.
        exec("INSERT INTO formazioneincaricati (idformazione, idincaricato) SELECT 8, IDIncaricato FROM incaricato");
        chooseOutput();
        stampa("AVVENUTA_FORMAZIONE", {{"idFormazione", 8}, {"incaricati", attendees}}, false);
        const QString folder = QStringLiteral("Dichiarazione formazione del ") + QString::fromLatin1(d.shown);
        const QString prefix = QStringLiteral("Formazione del ") + QString::fromLatin1(d.shown) + QStringLiteral(" di ");
        const QStringList made = files(folder);
        ASSERT_EQ(made.size(), 4) << qPrintable(made.join(QLatin1Char('|'))) << qPrintable(shownTexts().join(QLatin1Char('|')));
        EXPECT_TRUE(made.contains(prefix + QStringLiteral("Bianchi Anna.rtf")));
        // One namesake keeps the plain name, checked just above, and the other has the tax code
        // added. Which of them comes first is left open, so the pattern accepts either code but
        // requires exactly one such file.
        EXPECT_EQ(made.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix)
                                                 + QStringLiteral("Bianchi Anna BNCNNA[89]0A41(L219K|F205Z)\\.rtf$")))
                      .size(),
                  1)
            << qPrintable(made.join(QLatin1Char('|')));
        // Emptied at the end of each round, so that the count of files stays that of one printing.
        QDir(QDir(output.path()).filePath(folder)).removeRecursively();
    }
}

// Letters of an earlier printing and other files stay; the same letter goes beside the
// earlier one with a number.
TEST_F(StampaRTFTest, DiskKeepsOtherFilesOfTheFolder)
{
    const QString sub = QDir(output.path()).filePath(QStringLiteral("Lettere di incarico dei responsabili"));
    QDir().mkpath(sub);
    QFile other(sub + QStringLiteral("/appunti.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    QFile old(sub + QStringLiteral("/Lettere di incarico di Conti Marco.rtf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Content that no template produces, so that finding it again later proves that the earlier
    // file was not overwritten.
    old.write("vecchia");
    old.close();
    chooseOutput();
    // With a blank start the range is the end name alone: Bianchi, which sorts before Conti, gets
    // no letter here.
    stampa("INCARICO_RESPONSABILE", {{"DaDenominazione", QString(28, QLatin1Char(' '))}, {"ADenominazione", QStringLiteral("Conti")}}, false);
    // In name order the numbered file comes first, because the blank before "(2)" sorts before the
    // dot of the extension. The numbered one is the new letter.
    EXPECT_EQ(files(QStringLiteral("Lettere di incarico dei responsabili")),
              (QStringList{QStringLiteral("Lettere di incarico di Conti Marco (2).rtf"), QStringLiteral("Lettere di incarico di Conti Marco.rtf"),
                           QStringLiteral("appunti.txt")}));
    EXPECT_EQ(letter(QStringLiteral("Lettere di incarico dei responsabili"), QStringLiteral("Lettere di incarico di Conti Marco")),
              QStringLiteral("vecchia"));
    EXPECT_TRUE(letter(QStringLiteral("Lettere di incarico dei responsabili"), QStringLiteral("Lettere di incarico di Conti Marco (2)"))
                    .contains(QStringLiteral("CONTI MARCO")));
}

// Two courses of one day: each printing's declaration of a person stays, the second beside
// the first with a number, and each information box names the file its printing wrote; a
// blank letter printed twice is kept twice alike.
TEST_F(StampaRTFTest, TwoCoursesOfOneDayKeepBothDeclarations)
{
    exec("DELETE FROM formazioneincaricati");
    exec("DELETE FROM formazione");
    exec("INSERT INTO formazione (idFormazione, Descrizione, Data, Durata) VALUES (8, 'Antiriciclaggio', '20250314', 2), "
         "(9, 'Adeguata verifica', '20250314', 3)");
    // One person attends both courses, and both courses have the same date, so the two printings
    // arrive at the same folder and the same file name.
    const KvValue anna = value("SELECT IDIncaricato FROM incaricato WHERE Cognome = 'Bianchi'");
    exec("INSERT INTO formazioneincaricati (idformazione, idincaricato) VALUES (8, ?), (9, ?)", {anna, anna});
    // Two separate printings, each with its own generator and its own answer to the folder
    // question, so the second learns of the first only from the files on disk.
    for (const int plan : {8, 9}) {
        chooseOutput();
        stampa("AVVENUTA_FORMAZIONE", {{"idFormazione", plan}, {"incaricati", anna.toString()}}, false);
    }
    chooseOutput();
    // Nothing is set for this kind, so both blank letters have the same content; the second is
    // still written, under its own number.
    StampaRTF_C().StampaCartaLibera(QStringLiteral("AUTOCERTIFICAZIONE_ART30"), false);
    chooseOutput();
    StampaRTF_C().StampaCartaLibera(QStringLiteral("AUTOCERTIFICAZIONE_ART30"), false);

    const QString sub = QStringLiteral("Dichiarazione formazione del 14-03-2025");
    const QString name = QStringLiteral("Formazione del 14-03-2025 di Bianchi Anna");
    EXPECT_EQ(files(sub).size(), 2) << qPrintable(files(sub).join(QLatin1Char('|')));
    EXPECT_TRUE(letter(sub, name).contains(QStringLiteral("Antiriciclaggio")));
    EXPECT_TRUE(letter(sub, name + QStringLiteral(" (2)")).contains(QStringLiteral("Adeguata verifica")));
    EXPECT_EQ(files(QStringLiteral("Autocertificazioni Art30")),
              (QStringList{QStringLiteral("Carta libera (2).rtf"), QStringLiteral("Carta libera.rtf")}));
    QStringList told;
    // desk records more than message boxes, so the entries are filtered by kind before their texts
    // are compared.
    for (const auto &shown : desk->shown())
        if (shown.kind == QLatin1String("msgbox"))
            told << shown.text;
    const QString folder = QDir(output.path()).filePath(sub), blank = QDir(output.path()).filePath(QStringLiteral("Autocertificazioni Art30"));
    EXPECT_EQ(told, (QStringList{QStringLiteral("File scritti nella cartella %1:\n%2.rtf").arg(folder, name),
                                 QStringLiteral("File scritti nella cartella %1:\n%2 (2).rtf").arg(folder, name),
                                 QStringLiteral("File scritti nella cartella %1:\nCarta libera.rtf").arg(blank),
                                 QStringLiteral("File scritti nella cartella %1:\nCarta libera (2).rtf").arg(blank)}));
}

// Namesakes without a tax code take the next number of their name, passing over a number
// that a file of an earlier printing holds, which stays as it was.
TEST_F(StampaRTFTest, NamesakesWithoutATaxCodeTakeTheNextNumberOfTheirName)
{
    // Together with the one already there, three people have this name, and the two added here
    // have no tax code to tell them apart.
    for (int i = 0; i < 2; ++i)
        exec("INSERT INTO incaricato (Cognome, Nome, CodiceFiscale, Sede, Ruolo, AddettoSOS) VALUES ('Conti', 'Marco', '', 'Roma', 'Ufficio', 0)");
    const QString sub = QStringLiteral("Lettere di incarico dei responsabili");
    QDir().mkpath(QDir(output.path()).filePath(sub));
    QFile old(QDir(output.path()).filePath(sub + QStringLiteral("/Lettere di incarico di Conti Marco (2).rtf")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("vecchia");
    old.close();
    chooseOutput();
    stampa("INCARICO_RESPONSABILE", {{"DaDenominazione", QString()}, {"ADenominazione", QStringLiteral("Conti")}}, false);
    const QString name = QStringLiteral("Lettere di incarico di Conti Marco");
    // The three new letters take the plain name, (3) and (4), because (2) was on disk before the
    // printing.
    EXPECT_EQ(files(sub), (QStringList{name + QStringLiteral(" (2).rtf"), name + QStringLiteral(" (3).rtf"), name + QStringLiteral(" (4).rtf"),
                                       name + QStringLiteral(".rtf")}));
    EXPECT_EQ(letter(sub, name + QStringLiteral(" (2)")), QStringLiteral("vecchia"));
}

// The tokens of a letter are filled in one pass over its text: ten times the tokens take
// about ten times as long, not a hundred (wide bounds: the machine may be busy).
TEST_F(StampaRTFTest, ManyTokensAreFilledInTimeThatGrowsWithTheirNumber)
{
    // The template of the training declaration in the test's own folder; it is overwritten below
    // with documents of a chosen size.
    const QString model = folder.file(QStringLiteral("ModelliRTF/09 - Dichiarazione di avvenuta formazione del personale.rtf"));
    exec("DELETE FROM formazioneincaricati");
    exec("DELETE FROM formazione");
    exec("INSERT INTO formazione (idFormazione, Descrizione, Data, Durata) VALUES (8, 'Corso', '20250314', 2)");
    const KvValue anna = value("SELECT IDIncaricato FROM incaricato WHERE Cognome = 'Bianchi'");
    exec("INSERT INTO formazioneincaricati (idformazione, idincaricato) VALUES (8, ?)", {anna});
    const QString sub = QStringLiteral("Dichiarazione formazione del 14-03-2025");
    qint64 elapsed[2] = {};
    const int counts[2] = {10000, 100000};
    for (int i = 0; i < 2; ++i) {
        QFile file(model);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A minimal RTF document made of one token repeated, so nearly all the work of the
        // printing lies in filling tokens.
        file.write("{\\rtf1 " + QByteArray("%incaricato.cognome% ").repeated(counts[i]) + "}");
        file.close();
        chooseOutput();
        QElapsedTimer timer;
        timer.start();
        stampa("AVVENUTA_FORMAZIONE", {{"idFormazione", 8}, {"incaricati", anna.toString()}}, false);
        // At least one millisecond, so the limit computed from the first time does not start from
        // zero on a fast machine.
        elapsed[i] = std::max<qint64>(timer.elapsed(), 1);
        // Counts the filled tokens, so a quick run that left some of them out would not pass.
        EXPECT_EQ(letter(sub, QStringLiteral("Formazione del 14-03-2025 di Bianchi Anna")).count(QStringLiteral("BIANCHI")), counts[i]);
        // Clears the first letter, so that the second one gets the plain name again and is the one
        // read.
        QDir(QDir(output.path()).filePath(sub)).removeRecursively();
    }
    // If the first run takes 20 ms, the limit is 800 ms: time that grows with the number of tokens
    // gives about 200 ms, time that grows with its square about 2000. The fixed 200 ms absorb the
    // noise when the first run is very short.
    EXPECT_LT(elapsed[1], 30 * elapsed[0] + 200) << elapsed[0] << " ms, then " << elapsed[1] << " ms";
}

// Failures end the printing with the reason shown and no letter written as done.
TEST_F(StampaRTFTest, FailuresAreShown)
{
    // No row: the message at once, before any folder is asked.
    stampa("INCARICO_RESPONSABILE", {{"DaDenominazione", QString()}, {"ADenominazione", QStringLiteral("Nessuno")}}, false);
    // With an empty start only the end name is looked for, and nobody on the staff has it. The
    // list holds this single message, so the printing stopped there.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Nessun occorrenza da stampare")});
    // Also checked after a failure, because a printing that returns early must still put the mouse
    // pointer back.
    EXPECT_EQ(desk->mousePointer(), 0);

    // A flag that is no number fails the replacement: the letter is not left as made.
    exec("UPDATE Soggetto SET PoliticamenteEsposta = 'x' WHERE idSoggetto = ?", {persona});
    chooseOutput();
    stampa("CONFERIMENTO_INCARICO", {{"CodiceCliente", persona}, {"CodiceAmm", 0}, {"Fondi", QString()},
                                     {"TipoSoggetto", QStringLiteral("Persona Fisica")}, {"ElencoAttività", QString()}}, false);
    EXPECT_TRUE(shownTexts().last().contains(QStringLiteral("Compilazione del documento non riuscita"))) << qPrintable(shownTexts().last());
    // The failure comes after the folder has been chosen, so this shows that no half-filled letter
    // was left in it.
    EXPECT_TRUE(files(QStringLiteral("Lettere di Conferimento incarico")).isEmpty());

    // A missing template, named with its path.
    const QString model = folder.file(QStringLiteral("ModelliRTF/01 - Lettera di nomina degli incaricati.rtf"));
    // Removes the template itself while the data are in order, so the file is the only thing the
    // printing lacks. Here the start of the range is given and the end is empty.
    ASSERT_TRUE(QFile::remove(model));
    chooseOutput();
    stampa("INCARICO_RESPONSABILE", {{"DaDenominazione", QStringLiteral("Conti")}, {"ADenominazione", QString()}}, false);
    EXPECT_TRUE(shownTexts().last().contains(QStringLiteral("Impossibile trovare il file: ") + model)) << qPrintable(shownTexts().last());
    EXPECT_EQ(desk->mousePointer(), 0);
}

// Blank letters: the holder's name, lines and empty boxes; exact tokens only in their case.
TEST_F(StampaRTFTest, BlankLetters)
{
    // As for the filled letters, but without a name: a blank letter is always called "Carta
    // libera", whatever its kind, and only the folder differs.
    struct Case
    {
        const char *kind;
        Params params;
        QString folder;
        QStringList present;
    };
    // Blanks take the place of the data as lines of underscores. In the owners' declaration
    // %titolari% is expected to stay in the text: its case differs from that of the token looked
    // for, so it is not replaced.
    const QList<Case> cases = {
        {"CONFERIMENTO_INCARICO", {{"TipoSoggetto", StampaRTF_C::PersonaGiuridica}}, QStringLiteral("Lettere di Conferimento incarico"),
         {QString(24, QLatin1Char('_')) + QLatin1Char(' ') + QString(24, QLatin1Char('_')), QString(61, QLatin1Char('_')),
          QStringLiteral("{\\f1 ") + kEmpty + QLatin1Char('}')}},
        {"TITOLARE_EFFETTIVO", {{"TipoSoggetto", StampaRTF_C::PersonaGiuridica}, {"TipoTitolare", 3}},
         QStringLiteral("Dichiarazioni sul titolare effettivo"), {QString(40, QLatin1Char('_')), QStringLiteral("%titolari%")}},
        {"AUTOCERTIFICAZIONE_ART30", {}, QStringLiteral("Autocertificazioni Art30"),
         {QStringLiteral("ROSSI MARIO"), QString(40, QLatin1Char('_'))}},
    };
    for (const Case &c : cases) {
        chooseOutput();
        // Built by hand because stampa calls Stampa and not StampaCartaLibera. The last case sets
        // no parameter at all, so the generator has to manage without them.
        StampaRTF_C generator;
        for (const auto &[key, value] : c.params)
            generator.Parameters()->Add(QString::fromUtf8(key)).setValue(value);
        generator.StampaCartaLibera(QString::fromLatin1(c.kind), false);
        const QString text = letter(c.folder, QStringLiteral("Carta libera"));
        ASSERT_FALSE(text.isEmpty()) << c.kind << qPrintable(shownTexts().join(QLatin1Char('|')));
        for (const QString &expected : c.present)
            EXPECT_TRUE(text.contains(expected)) << c.kind << ": " << qPrintable(expected);
    }
}

// The preview: each letter converted by the real converter, merged in order, opened by the viewer.
TEST_F(StampaRTFTest, PreviewIsOneMergedPdf)
{
    // No chooseOutput here: a preview asks for no folder.
    stampa("INCARICO_RESPONSABILE", {{"DaDenominazione", QStringLiteral("Bianchi")}, {"ADenominazione", QStringLiteral("Conti")}}, true);
    const QByteArray call = desktop.calls();
    ASSERT_FALSE(call.isEmpty()) << qPrintable(shownTexts().join(QLatin1Char('|')));
    // The recorded call has fields separated by "|", and the first is the path of the file handed
    // to the viewer.
    const QString pdf = QString::fromUtf8(call).section(QLatin1Char('|'), 0, 0);
    ASSERT_TRUE(pdf.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(QFileInfo(pdf).dir().dirName().startsWith(ProcessFiles::prefix(StampaRTF_C::CartellaDiLavoro)))
        << "in a folder named after the run, for the next start to remove: " << qPrintable(pdf);
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("Lettere di incarico di Bianchi Anna.pdf")) << "what a viewer's title shows";
    const QStringList pages = PdfText::pages(pdf);
    // Each letter takes one page, so the page order is the order of the names, Bianchi before
    // Conti.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("BIANCHI ANNA")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("CONTI MARCO")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Rossi Mario Via Dante 3 Milano (MI)")));
    // The letters' own files are gone; the preview stays.
    const QDir temp(CommonApplication::instance().environment().tempFolder());
    // The single letters are searched for directly in the temporary folder, while the merged file
    // lies in a subfolder of it and may still be open in the viewer.
    EXPECT_TRUE(temp.entryList({QStringLiteral("Lettere di incarico*")}).isEmpty());

    // The empty boxes of a blank letter print as boxes.
    desktop.clearCalls();
    StampaRTF_C generator;
    generator.Parameters()->Add(QStringLiteral("TipoSoggetto")).setValue(StampaRTF_C::PersonaGiuridica);
    generator.StampaCartaLibera(QStringLiteral("CONFERIMENTO_INCARICO"), true);
    // The recorded calls were cleared above; otherwise the first field would still be the path of
    // the earlier preview.
    const QStringList blank = PdfText::pages(QString::fromUtf8(desktop.calls()).section(QLatin1Char('|'), 0, 0));
    ASSERT_EQ(blank.size(), 1) << qPrintable(shownTexts().join(QLatin1Char('|')));
    // The same character as in kEmpty, here read from the finished page, so the box has passed
    // through the conversion and its font.
    EXPECT_EQ(blank[0].count(QChar(0x2610)), 4);
}

// Without a viewer on the desktop the merged letters show in the program's own window.
TEST_F(StampaRTFTest, APreviewTheDesktopCannotShowOpensInTheProgramsOwnWindow)
{
    QFile::remove(desktop.path() + QStringLiteral("/config/mimeapps.list"));
    stampa("INCARICO_RESPONSABILE", {{"DaDenominazione", QStringLiteral("Bianchi")}, {"ADenominazione", QStringLiteral("Conti")}}, true);
    QStringList titles;
    // Collects the titles of all visible viewer windows, so a second window, or none, would fail
    // the comparison that follows.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<VisualizzatorePdf *>(window) && window->isVisible())
            titles << window->windowTitle();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Visualizzatore PDF - Lettere di incarico di Bianchi Anna.pdf")});
    const QStringList shown = OwnViewer::take();
    ASSERT_EQ(shown.size(), 1) << qPrintable(shownTexts().join(QLatin1Char('|')));
    // The same two pages that the desktop's viewer would have received: only the way of showing
    // them differs.
    const QStringList pages = PdfText::pages(shown.first());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("CONTI MARCO")));
    EXPECT_EQ(shownTexts(), QStringList()) << "nothing to answer, no error";
}

// Letters written to disk are told with their folder and names, whether or not the desktop
// can show the folder.
TEST_F(StampaRTFTest, LettersWrittenToAFolderAreToldWithTheirFolderAndNames)
{
    QFile::remove(desktop.path() + QStringLiteral("/config/mimeapps.list"));
    chooseOutput();
    stampa("INCARICO_RESPONSABILE", {{"DaDenominazione", QStringLiteral("Bianchi")}, {"ADenominazione", QStringLiteral("Conti")}}, false);
    chooseOutput();
    StampaRTF_C generator;
    generator.StampaCartaLibera(QStringLiteral("AUTOCERTIFICAZIONE_ART30"), false);
    const QString folder = QDir(output.path()).filePath(QStringLiteral("Lettere di incarico dei responsabili"));
    QStringList told;
    for (const auto &shown : desk->shown())
        if (shown.kind == QLatin1String("msgbox")) {
            // The flags must be exactly Information, so a box that also asked something or showed
            // a warning would fail.
            EXPECT_EQ(shown.flags, Interaction::Information) << qPrintable(shown.text);
            told << shown.text;
        }
    // One box for each printing and not for each letter: the first names two files under one
    // folder, the second names the blank letter.
    EXPECT_EQ(told, (QStringList{QStringLiteral("File scritti nella cartella %1:\n"
                                                "Lettere di incarico di Bianchi Anna.rtf\nLettere di incarico di Conti Marco.rtf").arg(folder),
                                 QStringLiteral("File scritti nella cartella %1:\nCarta libera.rtf")
                                     .arg(QDir(output.path()).filePath(QStringLiteral("Autocertificazioni Art30")))}));
}

// A name from older data or an import holding a line separator (U+2028) or a next-line
// control (U+0085) gives a letter whose file name is the name the operator is told.
TEST_F(StampaRTFTest, ANameHoldingALineSeparatorIsWrittenAsItIsTold)
{
    // In SQLite char(8232) is U+2028 and char(133) is U+0085. The first stands inside a name, the
    // second at its beginning.
    exec("INSERT INTO incaricato (Cognome, Nome, CodiceFiscale, Sede, Ruolo, AddettoSOS) "
         "VALUES ('Verdi', 'Luigi' || char(8232) || 'Carlo', '', 'Roma', 'Ufficio', 0), ('Verdi', char(133) || 'Anna', '', 'Roma', 'Ufficio', 0)");
    chooseOutput();
    stampa("INCARICO_RESPONSABILE", {{"DaDenominazione", QStringLiteral("Verdi")}, {"ADenominazione", QStringLiteral("Verdiz")}}, false);
    const QString sub = QStringLiteral("Lettere di incarico dei responsabili");
    // The separator between the two given names has become a blank, and the control before the
    // other one leaves no second blank behind.
    EXPECT_EQ(files(sub).join(u'|').toStdString(), "Lettere di incarico di Verdi Anna.rtf|Lettere di incarico di Verdi Luigi Carlo.rtf");
    QStringList told;
    for (const auto &shown : desk->shown())
        if (shown.kind == QLatin1String("msgbox"))
            told = shown.text.split(QLatin1Char('\n')).mid(1);
    // The box lists the letters in the order of printing and files() by name, so the list is
    // sorted before the two are compared.
    told.sort();
    EXPECT_EQ(told.join(u'|').toStdString(), files(sub).join(u'|').toStdString());
}

// A letter that cannot be finished leaves the earlier letter of its name whole and nothing
// else under that name: neither a copy of the template nor the letter cut short.
TEST_F(StampaRTFTest, ALetterNotFinishedLeavesTheEarlierOneWhole)
{
    const QString sub = QStringLiteral("Lettere di Conferimento incarico");
    const QString path = QDir(output.path()).filePath(sub + QStringLiteral("/Conferimento incarico di Verdi Luigi.rtf"));
    // One way to fail halfway. name labels the case in the output, fondi is the text put into the
    // letter, and esposta is the client's flag: "x" cannot be read as a number, "0" can.
    struct Case
    {
        const char *name;
        QString fondi;
        const char *esposta;
        rlim_t limit;   // the largest file the disk takes, RLIM_INFINITY for any
    } cases[] = {
        {"the fields cannot be filled", QString(), "x", RLIM_INFINITY},
        // The template (about a kilobyte) is copied whole; the letter, with its long text, is not.
        {"the disk refuses the rest of the letter", QString(8000, QLatin1Char('f')), "0", 4000},
    };
    for (const Case &c : cases) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The earlier letter is written before the limit is set, and anew in each round, so each
        // case starts from the same content.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("vecchia");
        old.close();
        exec("UPDATE Soggetto SET PoliticamenteEsposta = ? WHERE idSoggetto = ?", {QString::fromLatin1(c.esposta), persona});
        chooseOutput();
        const int shownBefore = desk->shown().size();
        struct rlimit previous = {};
        // Kept so that it can be put back: the limit holds for the whole process and would hit
        // whatever the tests write afterwards.
        getrlimit(RLIMIT_FSIZE, &previous);
        // Beyond the limit a write fails instead of ending the process.
        const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. A process may raise it again up to its hard limit, which
        // is what makes the restoring below possible.
        struct rlimit limited = previous;
        limited.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &limited);
        stampa("CONFERIMENTO_INCARICO", {{"CodiceCliente", persona}, {"CodiceAmm", 0}, {"Fondi", c.fondi},
                                         {"TipoSoggetto", QStringLiteral("Persona Fisica")}, {"ElencoAttività", QString()}}, false);
        // The limit is lifted before the signal's handler is put back. In the reverse order a
        // write beyond the limit could end the process in between.
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, handler);
        EXPECT_GT(desk->shown().size(), shownBefore) << c.name << ": the failure is shown";
        // Hidden files are listed too, so a temporary file whose name begins with a dot would also
        // be noticed.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QFileInfo(path).fileName()})
            << c.name;
        EXPECT_EQ(letter(sub, QStringLiteral("Conferimento incarico di Verdi Luigi")), QStringLiteral("vecchia")) << c.name;
    }
    // Once the letter can be made it goes beside the earlier one.
    exec("UPDATE Soggetto SET PoliticamenteEsposta = 0 WHERE idSoggetto = ?", {persona});
    chooseOutput();
    stampa("CONFERIMENTO_INCARICO", {{"CodiceCliente", persona}, {"CodiceAmm", 0}, {"Fondi", QString(8000, QLatin1Char('f'))},
                                     {"TipoSoggetto", QStringLiteral("Persona Fisica")}, {"ElencoAttività", QString()}}, false);
    // The same long text that did not fit under the limit is complete now, and the letter has a
    // number because the plain name is still taken.
    EXPECT_TRUE(letter(sub, QStringLiteral("Conferimento incarico di Verdi Luigi (2)")).contains(QString(8000, QLatin1Char('f'))));
    EXPECT_EQ(letter(sub, QStringLiteral("Conferimento incarico di Verdi Luigi")), QStringLiteral("vecchia"));
}

// Printings killed at random moments, each followed by the start's clean-up: the letters
// folder keeps only whole letters, never the temporary file of one being written.
TEST_F(StampaRTFTest, AKilledPrintingLeavesNoTemporaryFileAfterTheStart)
{
    // Sixty people with one name and one tax code: a printing writes many files, and each needs a
    // name different from the others.
    for (int n = 0; n < 60; ++n)
        exec("INSERT INTO incaricato (Cognome, Nome, CodiceFiscale, Sede, Ruolo, AddettoSOS) VALUES ('Rossi', 'Luca', 'CF', 'Milano', 'Segreteria', 1)");
    const QString sub = QStringLiteral("Lettere di incarico dei responsabili");
    // The first function is the printing that gets killed; the second runs after each round and
    // checks what is left. The result counts the printings that were really cut short.
    const int killed = killedRuns(
        10, 500, output.path(),
        [&](const QString &parent) {
            // The folder is given directly as the answer to the folder question, in place of
            // chooseOutput.
            desk->answer(parent);
            stampa("INCARICO_RESPONSABILE", {{"DaDenominazione", QString(28, QLatin1Char(' '))}, {"ADenominazione", QStringLiteral("Rossi")}},
                   false);
        },
        [&](int round) {
            // The clean-up that the program's start performs, called for the letters' working
            // folder. The check has to follow it, since a killed printing cannot remove its own
            // temporary files.
            ProcessFiles::removeAbandoned(QDir::tempPath(), StampaRTF_C::CartellaDiLavoro);
            // Letters may remain in any number, but each file must have the letters' extension; a
            // temporary file would stand out by another one.
            for (const QString &file : files(sub))
                EXPECT_TRUE(file.endsWith(QStringLiteral(".rtf"))) << "round " << round << ": " << qPrintable(file);
        });
    // A printing may finish before it is killed, so not every round counts, but with too few
    // interrupted ones the checks above would prove little.
    EXPECT_GE(killed, 6);
    // The rounds must leave at least as many letters as there are people, so the test cannot pass
    // on an empty or nearly empty folder.
    EXPECT_GE(files(sub).size(), 60);
}
