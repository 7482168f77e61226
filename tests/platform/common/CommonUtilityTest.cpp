/*
 * Checks the conversions that stand between what a user reads or types and what is stored or put
 * into SQL: dates, quoted text, nulls, locale numbers and folder paths. Most checks run a table of
 * input and expected output and print the input on a mismatch. The quoting test goes through a
 * real database file, so that the quoted text is judged by SQLite and not by its spelling alone.
 */
#include "platform/common/CommonUtility.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/common/SqlDialect.h"
#include "platform/data/AdoConnection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(CommonUtility, DatesBetweenStorageAndDisplay)
{
    const CommonUtility utility;
    struct Case { const char *in; const char *out; };
    // Eight digits are rearranged and blanks give an empty text. What does not have that form
    // comes back unchanged, such as the seven digits of "2024123" or a date already in display
    // form.
    const Case toDisplay[] = {{"20241231", "31/12/2024"}, {"", ""}, {"   ", ""}, {"2024123", "2024123"}, {"31/12/2024", "31/12/2024"}};
    for (const Case &c : toDisplay)
        EXPECT_EQ(utility.DateToDisplay(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Eight bare digits are accepted in both orders: "20240229" is kept as year first, while
    // "31122024" is turned round. A date missing from the calendar gives an empty text, as
    // 29/02/2023 does because 2023 is no leap year.
    const Case toStorage[] = {
        {"31/12/2024", "20241231"}, {"1/2/2024", "20240201"}, {"05/03/24", "20240305"}, {"20240229", "20240229"},
        {"31122024", "20241231"},   {"29/02/2023", ""},       {"32/01/2024", ""},       {"", ""},
        {"abc", ""},                {"2024-12-31", ""},
        // Two-digit years: 20yy up to the current year, 19yy after it.
        {"05/03/45", "19450305"},   {"1/1/00", "20000101"}, {"31/12/99", "19991231"}, {"3/4/75", "19750403"},
    };
    for (const Case &c : toStorage)
        EXPECT_EQ(utility.DateToStorage(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // The border of the two-digit rule moves with the clock, so it is computed. In 2025 the value
    // is 25: "1/1/25" must give 20250101 and "1/1/26" must give 19260101. The padding to two
    // digits keeps a year such as 5 written as "05".
    const int year = QDate::currentDate().year() % 100;
    const auto shortYear = [](int yy) { return QStringLiteral("1/1/%1").arg(yy, 2, 10, QLatin1Char('0')); };
    EXPECT_EQ(utility.DateToStorage(shortYear(year)), QStringLiteral("20%1").arg(year, 2, 10, QLatin1Char('0')) + QStringLiteral("0101"));
    EXPECT_EQ(utility.DateToStorage(shortYear(year + 1)), QStringLiteral("19%1").arg(year + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("0101"));
}

TEST(SqlDialect, QuotingDoublesTheApostropheAndNullsBecomeSafe)
{
    const SqlDialect dialect;
    EXPECT_EQ(dialect.textDelimiter(), QStringLiteral("'"));
    EXPECT_EQ(dialect.Quote(QStringLiteral("D'Amico")), QStringLiteral("'D''Amico'"));

    TempFolder folder;
    AdoConnection connection;
    connection.Create(folder.file(QStringLiteral("d.mdb")));
    connection.Execute(QStringLiteral("CREATE TABLE T (Nome VARCHAR(20), Importo DOUBLE, Quanti INTEGER, Nota TEXT)"));
    // This row of nulls shows that the replacement depends on the column's type: text columns give
    // an empty text and numeric ones 0. The computed column has no declared type, and its null
    // gives an empty value.
    connection.Execute(QStringLiteral("INSERT INTO T VALUES (NULL, NULL, NULL, NULL)"));
    // With its apostrophe doubled the whole text stays one literal. If the quote ended early, the
    // statement would break or the table would be gone, and the SELECT below could not return the
    // text unchanged.
    connection.Execute(QStringLiteral("INSERT INTO T (Nome) VALUES (%1)").arg(dialect.Quote(QStringLiteral("x'); DROP TABLE T; --"))));
    auto rows = connection.Execute(QStringLiteral("SELECT Nome, Importo, Quanti, Nota, NULL AS Calcolo FROM T"));
    EXPECT_EQ(dialect.FieldValue(rows->field(QStringLiteral("Nome"))), KvValue(QString()));
    EXPECT_EQ(dialect.FieldValue(rows->field(QStringLiteral("Importo"))), KvValue(0));
    EXPECT_EQ(dialect.FieldValue(rows->field(QStringLiteral("Quanti"))), KvValue(0));
    EXPECT_EQ(dialect.FieldValue(rows->field(QStringLiteral("Nota"))), KvValue(QString()));
    EXPECT_TRUE(dialect.FieldValue(rows->field(QStringLiteral("Calcolo"))).isEmpty());
    // The second row is the quoted insert; the first holds the nulls.
    rows->MoveNext();
    EXPECT_EQ(rows->value(QStringLiteral("Nome")).toString(), QStringLiteral("x'); DROP TABLE T; --"));
    EXPECT_EQ(dialect.IIfExpression(QStringLiteral("a=1"), QStringLiteral("'s'"), QStringLiteral("'n'")),
              QStringLiteral("(CASE WHEN a=1 THEN 's' ELSE 'n' END)"));
}

TEST(SettingsEnvironment, SqlValueOfLocaleNumbers)
{
    const SettingsEnvironment environment;   // the tests pin the Italian locale
    struct Case { const char *in; const char *out; };
    // The point groups thousands and the comma marks the decimals, so "1.234,56" becomes 1234.56.
    // Blanks around the number are dropped, an empty text counts as 0, and "0,10" loses its last
    // zero because the number is written anew, not copied.
    const Case cases[] = {{"1.234,56", "1234.56"}, {"15000", "15000"}, {"", "0"}, {"-0,5", "-0.5"}, {"  7 ", "7"}, {"0,10", "0.1"}};
    for (const Case &c : cases)
        EXPECT_EQ(environment.SqlValue(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Texts that read as no finite number never reach SQL.
    for (const char *text : {"dodici", "nan", "NaN", "inf", "-inf", "+INF", "infinity", "1e999"}) {
        try {
            const QString literal = environment.SqlValue(QString::fromUtf8(text));
            // Reaching this line means that no error was thrown; the failure is recorded and the
            // loop goes on with the next text.
            ADD_FAILURE() << text << " gave " << literal.toStdString();
        } catch (const KvError &error) {
            EXPECT_EQ(error.number(), ErrorNumbers::TypeMismatch) << text;
        }
    }
}

TEST(SettingsEnvironment, FoldersFromTheSettingsEndWithTheSeparator)
{
    // Declared before the environment, which is given its address, so it is destroyed after it.
    SettingsCollection settings;
    settings.Add(QStringLiteral("PathBin"), Setting::ProgramPath).setValue(QStringLiteral("/opt/kestrova"));
    settings.Add(QStringLiteral("FullPathDictionary"), Setting::DictionaryFile).setValue(QStringLiteral("C:\\kv\\dictionary.mdb"));
    settings.Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral("/opt/kestrova/layouts/"));
    settings.Add(QStringLiteral("CodiceStudio")).setValue(QStringLiteral("001"));
    SettingsEnvironment environment;
    environment.setSettings(&settings);
    // The folders are read once the settings are filled and handed over; the getters below are
    // checked after this call.
    environment.ReadFolders();
    EXPECT_EQ(environment.programFolder(), QStringLiteral("/opt/kestrova/"));
    // No setting names this folder: it is derived from the program folder, "/opt/kestrova/" plus
    // "html/".
    EXPECT_EQ(environment.htmlFolder(), QStringLiteral("/opt/kestrova/html/"));
    // This path already ended with the separator, and a second one must not be added.
    EXPECT_EQ(environment.layoutFolder(), QStringLiteral("/opt/kestrova/layouts/"));
    EXPECT_EQ(environment.dictionaryPath(), QStringLiteral("C:/kv/dictionary.mdb")) << "a file, not a folder";

    // Names are found whatever their case, which is also why adding CODICESTUDIO below collides
    // with CodiceStudio.
    EXPECT_EQ(settings.item(QStringLiteral("codicestudio")).value().toString(), QStringLiteral("001"));
    EXPECT_TRUE(settings.item(QStringLiteral("PathBin")).kind() == Setting::ProgramPath);
    try {
        settings.Add(QStringLiteral("CODICESTUDIO"));
        // FAIL returns from the test and throws nothing of type KvError, so the handler below
        // cannot hide a missing error.
        FAIL();
    } catch (const KvError &error) {
        EXPECT_EQ(error.number(), ErrorNumbers::KeyAlreadyPresent);
    }
    try {
        settings.item(QStringLiteral("Sconosciuta"));
        FAIL();
    } catch (const KvError &error) {
        EXPECT_EQ(error.number(), ErrorNumbers::InvalidCall);
    }
    EXPECT_TRUE(Setting(QStringLiteral("Nuova"), 1).value().isEmpty());
}

} // namespace
