#include "main/common/TaxCode.h"
#include "platform/common/CommonApplication.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "tests/support/FirmSuite.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QDate>
#include <gtest/gtest.h>

using namespace ModuloMain;
using ModuloCommon::fnVerificaCodiceFiscale;
using ModuloCommon::fnVerificaPartitaIVA;

namespace {

struct Person
{
    const char *surname, *name, *birthDate, *sex, *placeCode, *code;
};

// Codes worked out by hand with the published tables; the first two are the rule's own
// published examples.
const Person People[] = {
    {"Moretti", "Matteo", "19250409", "M", "F205", "MRTMTT25D09F205Z"},
    {"Miller", "Samantha", "19820925", "F", "Z404", "MLLSNT82P65Z404U"},   // born abroad
    {"Rossi", "Mario", "19851210", "M", "H501", "RSSMRA85T10H501O"},
    {"Bianchi", "Anna Maria", "19780630", "F", "L219", "BNCNMR78H70L219Y"},
    {"D'Angelo", "Giulia", "20050305", "f", "A345", "DNGGLI05C45A345B"},
    {"Fo", "Luca", "19900131", "M", "L219", "FOXLCU90A31L219V"},
    {"Esposito", "Francesco", "20110228", "M", "Z110", "SPSFNC11B28Z110L"},
    {"Ng", "Marco", "19990701", "M", "F205", "NGXMRC99L01F205A"},
    {"Ferrero", "Carlo", "19500512", "M", "A003", "FRRCRL50E12A003R"},     // a town that no longer exists
};

class TaxCodes : public FirmSuite
{
protected:
    std::shared_ptr<ScriptedInteraction> operatorView = ScriptedInteraction::install();
};

struct Decoded
{
    bool ok = false;
    QString birthDate = QStringLiteral("untouched"), sex = birthDate, place = birthDate, province = birthDate,
            placeCode = birthDate;
};

Decoded decode(const QString &code)
{
    Decoded d;
    d.ok = fnDecodificaCodiceFiscale(code, d.birthDate, d.sex, d.place, d.province, d.placeCode);
    return d;
}

} // namespace

TEST(TaxCodeComputation, ComputedCodesAgreeWithTheCheck)
{
    for (const Person &p : People) {
        SCOPED_TRACE(p.code);
        EXPECT_EQ(fnCalcolaCodiceFiscale(p.surname, p.name, p.birthDate, p.sex, p.placeCode), QString::fromLatin1(p.code));
        EXPECT_EQ(fnVerificaCodiceFiscale(p.code), 0);
        EXPECT_EQ(fnVerificaCodiceFiscale(QString::fromLatin1(p.code).toLower()), 0);
        // A wrong check character answers the code of the right one.
        QString wrong = QString::fromLatin1(p.code);
        wrong[15] = wrong[15] == u'A' ? u'B' : u'A';
        EXPECT_EQ(fnVerificaCodiceFiscale(wrong), QChar::fromLatin1(p.code[15]).unicode());
    }
}

TEST(TaxCodeComputation, MissingPartsAndOddInputs)
{
    EXPECT_EQ(fnCalcolaCodiceFiscale("Rossi", "Mario", "19851210", "M", "   "), QString());   // town not found
    EXPECT_EQ(fnCalcolaCodiceFiscale("Rossi", " ", "19851210", "M", "H501"), QString());
    EXPECT_EQ(fnCalcolaCodiceFiscale("Rossi", "Mario", "19851210", "", "H501"), QString());
    EXPECT_EQ(fnCalcolaCodiceFiscale("Rossi", "Mario", "", "M", "H501"), QString());
    EXPECT_THROW(fnCalcolaCodiceFiscale("Rossi", "Mario", "19850230", "M", "H501"), KvError);
    // A lower-case place letter counts 3 in the computation; the check upper-cases it and refuses.
    const QString lower = fnCalcolaCodiceFiscale("Rossi", "Mario", "19851210", "M", "h501");
    EXPECT_EQ(lower, QStringLiteral("RSSMRA85T10h501K"));
    EXPECT_EQ(fnVerificaCodiceFiscale(lower), 'O');
}

TEST(TaxCodeCheck, ShortLongAndBlankTexts)
{
    EXPECT_NE(fnVerificaCodiceFiscale("RSSMRA85T10H501"), 0);
    EXPECT_EQ(fnVerificaCodiceFiscale("RSSMRA85T10H501OXYZ"), 0);
    // Each blank counts -1 where the characters it replaces count 0 ("0" even, "1" odd): the
    // expected letter moves one place earlier per blank.
    EXPECT_EQ(fnVerificaCodiceFiscale("RSSMRA85T10H50 X"), 'O' - 1);
    EXPECT_EQ(fnVerificaCodiceFiscale("RSSMRA85T10H5  X"), 'O' - 2);
    // A negative sum expects a character below "A", which no code can hold.
    EXPECT_EQ(fnVerificaCodiceFiscale(QString(15, u' ') + u'A'), 'A' - 15);
}

TEST(TaxCodeCheck, LeavesCollectedErrorsAlone)
{
    ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, QStringLiteral("Nome Non Inserito!"), QStringLiteral("form"), 1, true);
    fnVerificaCodiceFiscale("RSSMRA85T10H501X");
    fnVerificaPartitaIVA("123");
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1);
}

TEST(VatNumberCheck, ElevenDigitsWithTheirCheckDigit)
{
    struct Case
    {
        const char *number;
        int expected;
    };
    const Case cases[] = {
        {"01234567897", 0},   {"12345678903", 0}, {"98765432103", 0}, {"00000000018", 0},
        {"00000000000", 0},   // the sum is 0 and the check digit 0 stands for 10
        {" 12345678903 ", 0}, // surrounding blanks are not part of the number
        {"12345678901", 3},   {"01234567890", 7}, {"00000000001", 10},
        {"1234567890", 1},    {"123456789033", 1}, {"1234567890A", 1}, {"1.234.567,8", 1}, {"", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fnVerificaPartitaIVA(c.number), c.expected) << c.number;
}

TEST_F(TaxCodes, DecodingGivesBackBirthDateSexAndPlace)
{
    struct Case
    {
        const char *code, *birthDate, *sex, *place, *province, *placeCode;
    };
    const Case cases[] = {
        {"MLLSNT82P65Z404U", "19820925", "F", "STATI UNITI D'AMERICA", "", "Z404"},
        {"RSSMRA85T10H501O", "19851210", "M", "Roma", "RM", "H501"},
        {"BNCNMR78H70L219Y", "19780630", "F", "Torino", "TO", "L219"},
        {"DNGGLI05C45A345B", "20050305", "F", "L'Aquila", "AQ", "A345"},
        {"SPSFNC11B28Z110L", "20110228", "M", "FRANCIA", "", "Z110"},
        {"FRRCRL50E12A003R", "19500512", "M", "ABBADIA", "TO", "A003"},
        // Homonyms: digits replaced by letters, the check character computed on the letters.
        {"RSSMRA85T10H50MG", "19851210", "M", "Roma", "RM", "H501"},
        {"RSSMRAURTMLHRLMJ", "19851210", "M", "Roma", "RM", "H501"},
        {"DNGGLIL5CQ5A345Q", "20050305", "F", "L'Aquila", "AQ", "A345"},
        // A place in neither table still decodes.
        {"RSSMRA85T10Z999S", "19851210", "M", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const Decoded d = decode(c.code);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.birthDate, c.birthDate);
        EXPECT_EQ(d.sex, c.sex);
        EXPECT_EQ(d.place, QString::fromUtf8(c.place));
        EXPECT_EQ(d.province, c.province);
        EXPECT_EQ(d.placeCode, c.placeCode);
    }
    EXPECT_TRUE(operatorView->shown().isEmpty());
}

TEST_F(TaxCodes, AForeignCodeGivesTheNameInForce)
{
    struct Case { const char *placeCode, *country; } cases[] = {
        {"Z217", "TAIWAN"}, {"Z114", "REGNO UNITO"}, {"Z209", "SRI LANKA"}, {"Z312", "REPUBBLICA DEMOCRATICA DEL CONGO"},
        {"Z112", "GERMANIA"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decode(fnCalcolaCodiceFiscale("Lin", "Mei", "19800101", "F", c.placeCode)).place, QString::fromLatin1(c.country))
            << c.placeCode;

    // Whatever order the rows were written in; a ceased name only where none is in force.
    DatabaseConnection &connection = CommonApplication::instance().databaseManager().mainConnection();
    connection.Execute(QStringLiteral("INSERT INTO Stati (Codice, Descrizione, Attivo) VALUES ('Z998', 'NOME CESSATO', 0), "
                                      "('Z998', 'NOME IN VIGORE', 1), ('Z997', 'STATO CESSATO', 0)"));
    EXPECT_EQ(decode(fnCalcolaCodiceFiscale("Lin", "Mei", "19800101", "F", "Z998")).place, QStringLiteral("NOME IN VIGORE"));
    EXPECT_EQ(decode(fnCalcolaCodiceFiscale("Lin", "Mei", "19800101", "F", "Z997")).place, QStringLiteral("STATO CESSATO"));
    connection.Execute(QStringLiteral("DELETE FROM Stati WHERE Codice IN ('Z997', 'Z998')"));
}

TEST_F(TaxCodes, TheCenturyPutsTheBirthNoLaterThanToday)
{
    const QDate today = QDate::currentDate();
    const QDate lastCentury = today.addDays(1).addYears(-100);
    for (const QDate &born : {today, lastCentury, today.addYears(-100)}) {
        const QString stored = born.toString(QStringLiteral("yyyyMMdd"));
        const QString code = fnCalcolaCodiceFiscale("Rossi", "Mario", stored, "M", "H501");
        EXPECT_EQ(decode(code).birthDate, born == lastCentury ? stored : today.toString(QStringLiteral("yyyyMMdd")))
            << code.toStdString();
    }
}

TEST_F(TaxCodes, CodesThatAreNoDateAreRefusedWithoutAMessage)
{
    for (const char *code : {"RSSMRA85T32H501X", "RSSMRA85Z10H501X", "RSSMRA85B30H501X", "RSSMRA8AT10H501X", "RSSMRA85T00H501X", "RSSMRA"}) {
        const Decoded d = decode(code);
        EXPECT_FALSE(d.ok) << code;
        EXPECT_EQ(d.birthDate, QStringLiteral("untouched"));
        EXPECT_EQ(d.place, QStringLiteral("untouched"));
    }
    EXPECT_TRUE(operatorView->shown().isEmpty());
}

TEST_F(TaxCodes, WithoutTheTownsTheDecoderSaysSo)
{
    CommonApplication::instance().databaseManager().mainConnection().Execute(QStringLiteral("DELETE FROM Comuni"));
    EXPECT_FALSE(decode("RSSMRA85T10H501O").ok);
    EXPECT_EQ(operatorView->messages(), QStringList{QStringLiteral("Impossibile accedere al database dei Comuni d'Italia.")});
    renewFirm();   // the next test gets its towns back
}

TEST_F(TaxCodes, ProvincesByNameAndCode)
{
    EXPECT_EQ(fnRecuperaSiglaProvincia("Milano"), QStringLiteral("MI"));
    EXPECT_EQ(fnRecuperaSiglaProvincia("L'Aquila"), QStringLiteral("AQ"));
    EXPECT_EQ(fnRecuperaSiglaProvincia("Atlantide"), QString());
    EXPECT_TRUE(fnProvinciaItaliana("MI"));
    EXPECT_TRUE(fnProvinciaItaliana("mi"));
    EXPECT_FALSE(fnProvinciaItaliana("ZZ"));
    EXPECT_FALSE(fnProvinciaItaliana("' OR 1=1 --"));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(TaxCodes, ProvinceAgainstForeignCountry)
{
    struct Case
    {
        const char *country, *province;
        int expected;
        const char *message;
    };
    const Case cases[] = {
        {"FRANCIA", "EE", 0, nullptr},
        {"", "MI", 0, nullptr},
        {"FRANCIA", "", 0, nullptr},
        {"FRANCIA", "MI", 48, "La Provincia di Nascita risulta essere Italiana. In questo caso, il Paese Estero non deve essere indicato!"},
        {"  ", " ee ", 48, "La Provincia di Nascita specificata prevede che venga caricato il Paese Estero d'origine!"},
    };
    for (const Case &c : cases) {
        ErrorReporter::instance().Clear();
        EXPECT_EQ(fnVerificaCompatibilitàProvinciaNazionale(c.country, c.province, "Nascita"), c.expected) << c.province;
        if (!c.message) {
            EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
            continue;
        }
        ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
        const ErrorEntry &entry = ErrorReporter::instance().item(1);
        EXPECT_EQ(entry.description, QString::fromUtf8(c.message));
        EXPECT_EQ(entry.number, ErrorNumbers::UserMessage);
        EXPECT_EQ(entry.kind, ErrorEntry::Warning);
        EXPECT_FALSE(entry.flag);
        EXPECT_EQ(entry.source, QCoreApplication::applicationName() + QStringLiteral(".ModuloMain.fnVerificaCompatibilitàProvinciaNazionale"));
    }
}
