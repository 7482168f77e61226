/*
 * Checks report expressions from text to value: a text is parsed, its names are bound to column
 * positions, and it is evaluated against the current row of a scope. Bad syntax is expected to
 * throw at parse, an unknown name to come back from bind, and an operand of the wrong kind to
 * throw only at evaluation. Totals add a step, since rows must be accumulated before evaluation
 * reads them. Expected numbers use a decimal comma, so the default QLocale has to be one that
 * writes them that way.
 */
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportScope.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Googletest builds a new fixture for each test, so a test may overwrite cells of the row without
// affecting the others.
class ReportExpressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scope.rendering = true;
        // Page reads this number, giving "Pagina 3", while Pages is expected to yield PagesMarker
        // in place of a count.
        scope.page = 3;
        // Cells stand in the order of columns below. Stato holds the text "2" rather than a
        // number, which lets the cases show when text is taken as numeric, and Vuoto is null.
        scope.row = {KvValue(QStringLiteral("Rossi")), KvValue(1234.5), KvValue(QStringLiteral("2")), KvValue::null(),
                     KvValue(qint64(12))};
        // Matching ignores case, so s.idsoggetto finds "S.idSoggetto" at index 4 and reads 12. A
        // result of -1 is what makes bind report the name as unknown.
        scope.columnOf = [this](const QString &name) {
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
    }

    // An empty string from bind means every name was found. A failed check here doesn't stop the
    // test, and a KvError from parse or evaluate passes through to the caller.
    KvValue evaluate(const QString &text)
    {
        ReportExpression expression = ReportExpression::parse(text);
        EXPECT_EQ(expression.bind(scope.columnOf), QString()) << qPrintable(text);
        return expression.evaluate(scope);
    }

    const QStringList columns = {QStringLiteral("Nome"), QStringLiteral("Importo"), QStringLiteral("Stato"),
                                 QStringLiteral("Vuoto"), QStringLiteral("S.idSoggetto")};
    ReportScope scope;
};

TEST_F(ReportExpressionTest, EvaluatesWhatTheLayoutsAndPrintFormsWrite)
{
    struct Case
    {
        const char *text;
        KvValue expected;
    };
    // Joining and adding run from left to right: Stato + Stato + 1 makes "22" and then 23, and
    // "1e" + 5 + 5 makes "1e5", read as 100000, and then 100005. A null operand makes + null but
    // counts as empty text for &, so Nome + Vuoto & "x" leaves just "x". Division by zero gives
    // null instead of an error.
    const Case cases[] = {
        // Link texts of the sub-report fields.
        {R"("idSoggetto = '"12"'")", KvValue(QStringLiteral("idSoggetto = '12'"))},
        {R"("IDsegnalazione = '" & s.idsoggetto & "'")", KvValue(QStringLiteral("IDsegnalazione = '12'"))},
        {R"(Nome & " lì 26/12/2026")", KvValue(QStringLiteral("Rossi lì 26/12/2026"))},
        {R"("a""b")", KvValue(QStringLiteral("a\"b"))},
        {R"(Nome & " " & Vuoto & "!")", KvValue(QStringLiteral("Rossi !"))},
        {R"(Nome + Vuoto)", KvValue::null()},
        {R"("a" + "b")", KvValue(QStringLiteral("ab"))},
        {R"(Stato + 1)", KvValue(qint64(3))},
        // A run of texts is joined until a number meets a text that reads as one.
        {R"(Stato + Stato + 1)", KvValue(qint64(23))},
        {R"("a" + 1 + 1)", KvValue(QStringLiteral("a11"))},
        {R"("1e" + 5 + 5)", KvValue(qint64(100005))},
        {R"("2" + "3" + Importo)", KvValue(1257.5)},
        {R"("1" & "2" + 3)", KvValue(qint64(15))},
        {R"(Nome + Vuoto & "x")", KvValue(QStringLiteral("x"))},
        {R"(1 + 2 * 3 - 4 / 2)", KvValue(qint64(5))},
        {R"((1 + 2) * 3)", KvValue(qint64(9))},
        {R"(10 / 4)", KvValue(2.5)},
        {R"(1 / 0)", KvValue::null()},
        {R"(-Importo)", KvValue(-1234.5)},
        {R"(IIf(Importo > 1000, "alto", "basso"))", KvValue(QStringLiteral("alto"))},
        {R"(IIf(Stato = 2, "A", IIf(Stato = 3, "M", " ")))", KvValue(QStringLiteral("A"))},
        {R"(IIf(Vuoto = 1, "x", "y"))", KvValue(QStringLiteral("y"))},
        {R"(Not (Importo < 0) And Nome = "ROSSI")", KvValue(true)},
        {R"(Nome <> "Rossi" Or Stato >= "2")", KvValue(true)},
        {R"(Format(Importo, "#,##0.00"))", KvValue(QStringLiteral("1.234,50"))},
        {R"(Format("20080430", "dd/mm/yyyy"))", KvValue(QStringLiteral("30/04/2008"))},
        {R"(Trim("  a b  "))", KvValue(QStringLiteral("a b"))},
        {R"(Trim(Vuoto))", KvValue::null()},
        {R"(UCase(Nome))", KvValue(QStringLiteral("ROSSI"))},
        {R"(Val("12abc") + Val("") + Val(" 3.5 kg"))", KvValue(15.5)},
        {R"("Pagina " & Page & " di " & Pages)", KvValue(QStringLiteral("Pagina 3 di ") + ReportExpression::PagesMarker)},
        {R"([Nome] & Importo)", KvValue(QStringLiteral("Rossi1234,5"))},
        {"", KvValue()},
    };
    for (const Case &c : cases) {
        const KvValue value = evaluate(QString::fromUtf8(c.text));
        // State is compared apart from the value, so a null in place of a value is reported as
        // such.
        EXPECT_EQ(value.state(), c.expected.state()) << c.text;
        EXPECT_EQ(value, c.expected) << c.text << " gave " << qPrintable(value.toString());
    }
}

TEST_F(ReportExpressionTest, RefusesWhatDoesNotRead)
{
    const char *texts[] = {R"(Nome & "aperto)", "IIf(1, 2)", "Nome &", "Format(Nome)", "1 +* 2", "Nome # 2", "(1 + 2",
                           "[Nome", "1.2.3"};
    for (const char *text : texts) {
        // The error is caught by hand, as its number and description are both checked, which
        // EXPECT_THROW alone can't do.
        try {
            ReportExpression::parse(QString::fromUtf8(text));
            ADD_FAILURE() << text << " was accepted";
        } catch (const KvError &error) {
            EXPECT_EQ(error.number(), ErrorNumbers::InvalidCall) << text;
            EXPECT_TRUE(error.description().startsWith(QStringLiteral("Espressione non valida: «%1»").arg(QString::fromUtf8(text))))
                << qPrintable(error.description());
        }
    }
    // An unknown name is no syntax error: parse accepts it and bind returns it.
    ReportExpression unknown = ReportExpression::parse(QStringLiteral("Nome & Cognome"));
    EXPECT_EQ(unknown.bind(scope.columnOf), QStringLiteral("Cognome"));
    // Parsing and binding succeed here; "Rossi" fails as a factor only once the row is read.
    ReportExpression mismatch = ReportExpression::parse(QStringLiteral("Nome * 2"));
    mismatch.bind(scope.columnOf);
    EXPECT_THROW(mismatch.evaluate(scope), KvError);
}

// The smallest texts that overflowed the stack, each now refused clearly or answered
// right; the runs of one operator are longer than any bound on nesting.
TEST_F(ReportExpressionTest, DeepNestingIsRefusedAndLongRunsEvaluate)
{
    const auto repeated = [](const char *text, int times) { return QString::fromLatin1(text).repeated(times); };
    struct Case
    {
        const char *what;
        QString text;
        KvValue expected;   // when it evaluates
        const char *error;  // when it is refused
    };
    // The bound concerns depth, not length: 150 parentheses pass and 1000 don't, while 6000
    // additions evaluate. In the sum and difference, each "3-1+" adds 2, so 3000 of them plus
    // Stato give 6002.
    const Case cases[] = {
        {"nested parentheses", repeated("(", 1000) + QStringLiteral("1") + repeated(")", 1000), {}, "più di 200 livelli annidati"},
        {"nested minus signs", repeated("-", 3000) + QStringLiteral("1"), {}, "più di 200 livelli annidati"},
        {"nested Not", repeated("Not ", 3000) + QStringLiteral("1"), {}, "più di 200 livelli annidati"},
        {"nested calls", repeated("Trim(", 1000) + QStringLiteral("1") + repeated(")", 1000), {}, "più di 200 livelli annidati"},
        {"a run that ends in its operator", repeated("1+", 2000), {}, "l'espressione è incompleta"},
        {"nesting within the bound", repeated("(", 150) + QStringLiteral("2") + repeated(")", 150), KvValue(qint64(2)), nullptr},
        {"long sum", repeated("1+", 6000) + QStringLiteral("1"), KvValue(qint64(6001)), nullptr},
        {"long sum and difference", repeated("3-1+", 3000) + QStringLiteral("Stato"), KvValue(qint64(6002)), nullptr},
        {"long product", repeated("1*", 6000) + QStringLiteral("Stato"), KvValue(qint64(2)), nullptr},
        {"long join", repeated("1 & ", 6000) + QStringLiteral("Nome"), KvValue(repeated("1", 6000) + QStringLiteral("Rossi")), nullptr},
        {"long join side by side", repeated("1 ", 6000), KvValue(repeated("1", 6000)), nullptr},
        {"long run of texts and numbers", repeated("\"a\" + 1 + ", 3000) + QStringLiteral("\"a\""),
         KvValue(repeated("a1", 3000) + QStringLiteral("a")), nullptr},
        {"a number among blanks", repeated("\" \" + ", 3000) + QStringLiteral("\"12 \" + 1"), KvValue(qint64(13)), nullptr},
        {"long And", repeated("1 And ", 6000) + QStringLiteral("0"), KvValue(false), nullptr},
        {"long Or", repeated("0 Or ", 6000) + QStringLiteral("Importo > 1000"), KvValue(true), nullptr},
        {"long comparison", repeated("1 = ", 6000) + QStringLiteral("1"), KvValue(true), nullptr},
    };
    for (const Case &c : cases) {
        try {
            const KvValue value = evaluate(c.text);
            if (c.error) {
                ADD_FAILURE() << c.what << " was accepted";
                continue;
            }
            EXPECT_EQ(value.state(), c.expected.state()) << c.what;
            EXPECT_EQ(value, c.expected) << c.what << " gave " << qPrintable(value.toString().left(100));
        } catch (const KvError &error) {
            EXPECT_EQ(error.number(), ErrorNumbers::InvalidCall) << c.what;
            // Testing c.error first makes an unexpected refusal fail the check and keeps a null
            // pointer from fromUtf8. Only the end of the description is printed, because it begins
            // by quoting the whole expression.
            EXPECT_TRUE(c.error && error.description().contains(QString::fromUtf8(c.error)))
                << c.what << ": " << qPrintable(error.description().right(200));
        }
    }
}

TEST_F(ReportExpressionTest, TotalsAddTheRecordsUntilReset)
{
    // Count(*) counts records, whereas Count(Vuoto) skips nulls and stays 0.
    ReportExpression totals = ReportExpression::parse(QStringLiteral("Sum(Importo) & \"/\" & Count(*) & \"/\" & Count(Vuoto)"));
    totals.bind(scope.columnOf);
    ASSERT_TRUE(totals.hasTotals());
    for (double amount : {10.25, 0.5, 100.0}) {
        scope.row[1] = KvValue(amount);
        // Each call takes in the row as it stands, so the cell must be set first. The sum grows
        // 10.25, 10.75, 110.75.
        totals.accumulate(scope);
    }
    EXPECT_EQ(totals.evaluate(scope).toString(), QStringLiteral("110,75/3/0"));
    totals.resetTotals();
    // After a reset the sum is 0, not null.
    EXPECT_EQ(totals.evaluate(scope).toString(), QStringLiteral("0/0/0"));
    EXPECT_FALSE(ReportExpression::parse(QStringLiteral("Importo")).hasTotals());
}

} // namespace

// A Format of the rows in turn answers each row's own text and picture, however often the
// same text comes back, and reads its texts again in a new locale once bound again.
TEST_F(ReportExpressionTest, FormatFollowsEachRowsTextAndPicture)
{
    ReportExpression expression = ReportExpression::parse(QStringLiteral("Format(Nome, Stato)"));
    ASSERT_EQ(expression.bind(scope.columnOf), QString());
    struct Row
    {
        const char *text;
        const char *picture;
        const char *expected;
    };
    // Neighbouring rows repeat both inputs, then change only the text, then only the picture,
    // before an earlier pair returns. A result kept from the previous row would show up as a
    // mismatch.
    const Row rows[] = {
        {"20080430", "dd/mm/yyyy", "30/04/2008"}, {"20080430", "dd/mm/yyyy", "30/04/2008"},
        {"20080501", "dd/mm/yyyy", "01/05/2008"}, {"20080501", "dd/mm/yy", "01/05/08"},
        {"20080430", "dd/mm/yyyy", "30/04/2008"}, {"12", "0000", "0012"},
        {"1234.5", "#,##0.00", "1.234,50"},
    };
    for (const Row &row : rows) {
        scope.row[0] = KvValue(QString::fromLatin1(row.text));
        scope.row[2] = KvValue(QString::fromLatin1(row.picture));
        EXPECT_EQ(expression.evaluate(scope), KvValue(QString::fromLatin1(row.expected))) << row.text << " " << row.picture;
    }
    // A default-constructed QLocale copies the current default, kept here because setDefault acts
    // on the whole process.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    expression.bind(scope.columnOf);
    // The scope still holds the last row, "1234.5" with "#,##0.00", so only the separators differ
    // from the loop's result.
    EXPECT_EQ(expression.evaluate(scope), KvValue(QStringLiteral("1,234.50")));
    // Other tests expect the decimal comma. An ASSERT placed before this line could return early
    // and leave them the US locale.
    QLocale::setDefault(before);
}
