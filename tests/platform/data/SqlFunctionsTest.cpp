/*
 * Checks the Access-style functions, NOCASE collation and LIKE that SqlFunctions::registerAll
 * installs on a SQLite connection, by running real SQL and comparing the outcome as text. The
 * fixture gives a test its own in-memory database, and query() flattens result rows or the error
 * message into one string, so expected values read like SQL literals. Tables of expressions go
 * through expectAll(), while tests of ordering, keys, grouping and indexes first build tables. The
 * picture formatter is also called directly, without a database. Expected separators depend on the
 * process-wide default locale, which has to be Italian while either kind of test runs.
 */
#include "platform/data/Format.h"
#include "platform/data/SqlFunctions.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// The sql member is an expression to put after SELECT, not a whole statement. The expected member
// uses query()'s notation, so text carries its quotes: '5' and 5 are different outcomes.
struct Case
{
    const char *sql;
    const char *expected;
};

// The pictures' separators are the default locale's; the firm's desks are Italian.
class ItalianLocale
{
public:
    // Members are initialised before this body runs, so m_saved already holds the previous default
    // when setDefault replaces it.
    ItalianLocale() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    ~ItalianLocale() { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale takes the current default locale, so no initialiser is needed.
    // Giving it one, or assigning it after setDefault, would lose the value to restore.
    QLocale m_saved;
};

// GoogleTest builds a new fixture for each test, so the tests can reuse table names such as t and
// w without dropping them.
class SqlFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed open leaves SetUp here, before anything is registered, and GoogleTest then
        // skips the test body but still calls TearDown.
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        SqlFunctions::registerAll(m_db);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so a test
    // that prepares its own must finalize it first.
    void TearDown() override { sqlite3_close(m_db); }

    // Rows as "a, b | c, d" with values written as SQL literals (3 and 3.0 differ),
    // or "error: <message>".
    std::string query(const std::string &sql, const std::vector<std::string> &params = {})
    {
        // Only the first statement in the text is compiled, since the tail pointer is null. If
        // compiling fails, stmt stays null and the early return has nothing to finalize.
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return "error: " + std::string(sqlite3_errmsg(m_db));
        // SQLite numbers parameters from 1. Values are bound as text whatever they look like, so a
        // parameter "3" is compared as a string.
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, int(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
        std::string rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // An empty rows string can stand for "first row" because literal() gives at least two
            // quotes, even for empty text.
            rows += rows.empty() ? "" : " | ";
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                rows += (c ? ", " : "") + literal(stmt, c);
        }
        // Errors raised by a function while it runs, and constraint failures, surface in
        // sqlite3_step rather than in prepare. Rows gathered before the failure are discarded.
        if (rc != SQLITE_DONE)
            rows = "error: " + std::string(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return rows;
    }

    // A statement that yields no rows gives "", and a failure gives "error: ...", so one
    // comparison covers both. ASSERT_EQ returns from this helper alone: the calling test carries
    // on after a failure.
    void exec(const char *sql) { ASSERT_EQ(query(sql), "") << sql; }

    void expectAll(const std::vector<Case> &cases)
    {
        // EXPECT_EQ keeps going after a mismatch, so one run reports all failing expressions,
        // identified by their SQL.
        for (const Case &c : cases)
            EXPECT_EQ(query(std::string("SELECT ") + c.sql), c.expected) << c.sql;
    }

    sqlite3 *m_db = nullptr;

private:
    static std::string literal(sqlite3_stmt *stmt, int column)
    {
        // The type is read before any column value is fetched, because fetching can convert the
        // value and make the reported type meaningless.
        switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT: {
            // QString::number ignores the default locale, so the point stays a point under
            // ItalianLocale. The shortest form of 3.0 is "3", which gains ".0" to differ from the
            // integer; 1e+20 already shows it is a float.
            QString text = QString::number(sqlite3_column_double(stmt, column), 'g', QLocale::FloatingPointShortest);
            if (!text.contains(u'.') && !text.contains(u'e'))
                text += ".0";
            return text.toStdString();
        }
        default:
            // Quotes inside the text are not doubled, so this notation is for comparing, not for
            // feeding back to SQLite.
            return QStringLiteral("'%1'")
                .arg(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column))))
                .toStdString();
        }
    }

    // As a member it is in force before SetUp and until after TearDown, so registration and
    // queries both run under the Italian locale.
    ItalianLocale m_italian;
};

// LEFT and RIGHT are join keywords to SQLite's parser: as functions they are bracketed.
TEST_F(SqlFunctionsTest, TextFunctions)
{
    // Positions count characters, not UTF-8 bytes: 'Agliè' is 5 long though it takes 6 bytes.
    // InStr's optional start comes first, and the result still counts from the beginning of the
    // text, so InStr(4, 'abcabc', 'c') is 6. One-argument Trim removes spaces but keeps a tab,
    // while the two-argument form still strips the given characters.
    expectAll({
        {"[Left]('Agliè', 5)", "'Agliè'"},
        {"[Left]('Agliè', 4)", "'Agli'"},
        {"[Left]('abc', 0)", "''"},
        {"[Left]('abc', 10)", "'abc'"},
        {"[Left]('abcd', 2.5)", "'ab'"},
        {"[Left](12345, 2)", "'12'"},
        {"[Left](NULL, 2)", "NULL"},
        {"[Left]('abc', NULL)", "NULL"},
        {"[Left]('abc', -1)", "error: Left: Invalid procedure call or argument"},
        {"[Left]('abc', 'x')", "error: Left: Type mismatch"},
        {"[right]('Forlì', 2)", "'lì'"},
        {"[RIGHT]('abc', 0)", "''"},
        {"[Right]('abc', 5)", "'abc'"},
        {"[Right](NULL, 1)", "NULL"},
        {"[Right]('abc', -1)", "error: Right: Invalid procedure call or argument"},
        {"Mid('Agliè', 5)", "'è'"},
        {"mid('abcdef', 2, 3)", "'bcd'"},
        {"Mid('abc', 4)", "''"},
        {"Mid('abc', 9, 2)", "''"},
        {"Mid('abc', 2, 0)", "''"},
        {"Mid('abc', 2, 10)", "'bc'"},
        {"Mid(NULL, 1)", "NULL"},
        {"Mid('abc', NULL)", "NULL"},
        {"Mid('abc', 0)", "error: Mid: Invalid procedure call or argument"},
        {"Mid('abc', 1, -1)", "error: Mid: Invalid procedure call or argument"},
        {"Mid('abc', 3e10)", "error: Mid: Overflow"},
        {"UCase('agliè àèìòù')", "'AGLIÈ ÀÈÌÒÙ'"},
        {"lcase('FORLÌ')", "'forlì'"},
        {"UCase(NULL)", "NULL"},
        {"Len('Agliè')", "5"},
        {"Len('')", "0"},
        {"Len(12.5)", "4"},
        {"Len(NULL)", "NULL"},
        {"Trim('  a b  ')", "'a b'"},
        {"LTrim('  a ')", "'a '"},
        {"RTrim(' a  ')", "' a'"},
        {"Trim(char(9) || 'a ')", "'\ta'"},
        {"Trim(NULL)", "NULL"},
        {"trim('xxaxx', 'x')", "'a'"},
        {"InStr('abcabc', 'c')", "3"},
        {"InStr(4, 'abcabc', 'c')", "6"},
        {"InStr('Agliè e', 'e')", "7"},
        {"InStr(6, 'Agliè e', 'e')", "7"},
        {"InStr('abc', 'B')", "0"},
        {"InStr('abc', '')", "1"},
        {"InStr(2, 'abc', '')", "2"},
        {"InStr('', '')", "0"},
        {"InStr(4, 'abc', 'c')", "0"},
        {"InStr(NULL, 'a')", "NULL"},
        {"InStr(1, 'abc', NULL)", "NULL"},
        {"InStr(0, 'abc', 'a')", "error: InStr: Invalid procedure call or argument"},
    });
}

TEST_F(SqlFunctionsTest, NumberAndNullFunctions)
{
    // CInt and CLng round halves to the even neighbour and check the range afterwards: -32768.5
    // becomes -32768 and fits, while 2147483647.5 becomes 2147483648 and overflows. Val skips
    // blanks and stops at the first character it can't use, so '1,5' gives 1 even under the
    // Italian locale. It returns whole results as integers, where CDbl(3) stays 3.0.
    expectAll({
        {"Val('  12.5abc')", "12.5"},
        {"val('abc')", "0"},
        {"Val('')", "0"},
        {"Val('-3')", "-3"},
        {"Val('- 4.50')", "-4.5"},
        {"Val(' 1 2 3')", "123"},
        {"Val('1e3')", "1000"},
        {"Val('2.5D1')", "25"},
        {"Val('1e')", "1"},
        {"Val('1e-1x')", "0.1"},
        {"Val('12.')", "12"},
        {"Val('12.0')", "12"},
        {"Val('.5')", "0.5"},
        {"Val('1.2.3')", "1.2"},
        {"Val('1,5')", "1"},
        {"Val('-')", "0"},
        {"Val('99999999999999999999')", "1e+20"},
        {"Val(7)", "7"},
        {"Val(2.0)", "2"},
        {"Val(NULL)", "NULL"},
        {"Nz(NULL)", "''"},
        {"Nz(NULL, 0)", "0"},
        {"Nz('a', 'b')", "'a'"},
        {"Nz(0, 5)", "0"},
        {"IIf(NULL, 1, 2)", "2"},
        {"iif(1 > 0, 'y', 'n')", "'y'"},
        {"IIF(0, 1, 2)", "2"},
        {"Sgn(-2.5)", "-1"},
        {"Sgn(0)", "0"},
        {"sgn('7')", "1"},
        {"Sgn(NULL)", "NULL"},
        {"Sgn('x')", "error: Sgn: Type mismatch"},
        {"CInt(2.5)", "2"},
        {"CInt(3.5)", "4"},
        {"CInt(-2.5)", "-2"},
        {"Cint('12.6')", "13"},
        {"CInt(' 42 ')", "42"},
        {"CInt(-32768.5)", "-32768"},
        {"CInt(32768)", "error: CInt: Overflow"},
        {"CInt('')", "error: CInt: Type mismatch"},
        {"CInt(NULL)", "NULL"},
        {"CLng(-0.5)", "0"},
        {"CLng(2147483647.5)", "error: CLng: Overflow"},
        {"CDbl('1.5')", "1.5"},
        {"CDbl(3)", "3.0"},
        {"CDbl('x')", "error: CDbl: Type mismatch"},
        {"CStr(3.0)", "'3'"},
        {"CStr(12.5)", "'12.5'"},
        {"CStr(7)", "'7'"},
        {"CStr(NULL)", "NULL"},
        {"Format(1234.56, '#,##0.00')", "'1.234,56'"},
        {"Format('20240131', 'dd/mm/yyyy')", "'31/01/2024'"},
        {"format(20240131, 'dd/mm/yy')", "'31/01/24'"},
        {"Format(7, '000')", "'007'"},
        {"Format('x', NULL)", "'x'"},
        {"Format(NULL, '0')", "NULL"},
    });
}

TEST_F(SqlFunctionsTest, NoCaseFoldsAccentedLetters)
{
    // Case is folded but accents still count, so è equals È and not e. The comparison goes
    // character by character: 'Agliè' follows 'AGLIEZ' because è is above e at the fifth place,
    // though the string is shorter.
    expectAll({
        {"'AGLIÈ' = 'Agliè' COLLATE NOCASE", "1"},
        {"'À' = 'à' COLLATE NOCASE", "1"},
        {"'e' = 'è' COLLATE NOCASE", "0"},
        {"'E' = 'è' COLLATE NOCASE", "0"},
        {"'Roma' = 'ROMA' COLLATE NOCASE", "1"},
        {"'abc' < 'ABCD' COLLATE NOCASE", "1"},
        {"'Agliè' > 'AGLIEZ' COLLATE NOCASE", "1"},
        // The kelvin sign folds to an ASCII k: the ASCII shortcut must not decide it.
        {"char(8490) || 'm' = 'KM' COLLATE NOCASE", "1"},
        {"'Agliè' = 'agliè' COLLATE BINARY", "0"},
    });

    exec("CREATE TABLE w (t TEXT COLLATE NOCASE)");
    exec("INSERT INTO w VALUES ('Zeta'), ('èrba'), ('Erba'), ('Agliè'), ('aglio'), ('Àncora'), ('_x'), ('Bari')");
    // The underscore comes first because letters fold to lower case, and '_' (0x5F) lies below 'a'
    // (0x61) but above 'Z' (0x5A). Accented letters have higher codes than z, so 'Àncora' and
    // 'èrba' follow 'Zeta'.
    EXPECT_EQ(query("SELECT t FROM w ORDER BY t"),
              "'_x' | 'aglio' | 'Agliè' | 'Bari' | 'Erba' | 'Zeta' | 'Àncora' | 'èrba'");
}

// Indexes hold only if the collation is a consistent order, shortcut or not.
TEST_F(SqlFunctionsTest, NoCaseIsAConsistentOrder)
{
    exec("CREATE TABLE w (t TEXT COLLATE NOCASE)");
    // The values mix plain ASCII, accented letters and the kelvin sign under shared prefixes, so
    // that sorting has to compare pairs that qualify for the shortcut with pairs that don't.
    exec("INSERT INTO w VALUES ('k'), ('K'), (char(8490)), ('ka'), (char(8490) || 'B'), ('kz'), ('kÉ'), ('Ké'),"
         " ('ke'), ('É'), ('e'), (''), ('ÀB'), ('àa'), ('a'), ('Straße'), ('STRASSE'), ('ΣΑΣ'), ('σας')");
    std::vector<std::string> sorted;
    // The rows are read directly because query() would add quotes and join them, and the bare
    // strings are needed as parameters below.
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m_db, "SELECT t FROM w ORDER BY t", -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        sorted.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);

    // Parameters carry no collation of their own, so both comparisons have to name NOCASE.
    const std::string compare = "SELECT CASE WHEN ?1 < ?2 COLLATE NOCASE THEN -1"
                                " WHEN ?1 = ?2 COLLATE NOCASE THEN 0 ELSE 1 END";
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Comparing all pairs, not just neighbours, catches an order where a <= b and b <= c but a
        // > c. Starting at i also checks that a string equals itself. Swapping the arguments must
        // mirror the answer: -1 turns into 1, and 0 stays 0.
        for (size_t j = i; j < sorted.size(); ++j) {
            const std::string forward = query(compare, {sorted[i], sorted[j]});
            EXPECT_NE(forward, "1") << sorted[i] << " / " << sorted[j];
            EXPECT_EQ(query(compare, {sorted[j], sorted[i]}), forward == "0" ? "0" : "1")
                << sorted[j] << " / " << sorted[i];
        }
    }
}

TEST_F(SqlFunctionsTest, NoCaseKeysAndGroups)
{
    exec("CREATE TABLE c (name TEXT COLLATE NOCASE UNIQUE)");
    // 'AGLIÈ' and 'Aglie' can both be stored under UNIQUE because they differ by an accent.
    exec("INSERT INTO c VALUES ('ROMA'), ('AGLIÈ'), ('Aglie')");
    EXPECT_EQ(query("INSERT INTO c VALUES ('Roma')"), "error: UNIQUE constraint failed: c.name");
    EXPECT_EQ(query("INSERT INTO c VALUES ('Agliè')"), "error: UNIQUE constraint failed: c.name");
    EXPECT_EQ(query("SELECT name FROM c WHERE name = 'agliè'"), "'AGLIÈ'");

    exec("CREATE TABLE t (name TEXT COLLATE NOCASE)");
    exec("INSERT INTO t VALUES ('ROMA'), ('Agliè'), ('Roma'), ('AGLIÈ'), ('roma'), ('Aglie')");
    // The groups come in the order aglie, agliè, roma, with 1, 2 and 3 rows.
    EXPECT_EQ(query("SELECT count(*) FROM t GROUP BY name ORDER BY name"), "1 | 2 | 3");
    EXPECT_EQ(query("SELECT count(DISTINCT name) FROM t"), "3");
}

TEST_F(SqlFunctionsTest, LikeFoldsCaseAndHonoursEscape)
{
    // The rows with several % signs need the matcher to go back and retry: in 'aaab' LIKE '%ab'
    // the first a is not the right place to resume. An escape character takes precedence over its
    // wildcard meaning, so with ESCAPE '%' the pattern 'a%%' is a followed by a literal percent. A
    // pattern that ends in a lone escape matches nothing here.
    expectAll({
        {"'AGLIÈ' LIKE 'agliè'", "1"},
        {"'Agliè' LIKE 'AGLI_'", "1"},
        {"'Agliè' LIKE 'aglie'", "0"},
        {"'FORLÌ' LIKE '%lì'", "1"},
        {"'Forlì-Cesena' LIKE 'FORLÌ%'", "1"},
        {"'abc' NOT LIKE 'A%'", "0"},
        {"'ac' LIKE 'a%_c'", "0"},
        {"'mississippi' LIKE '%iss%ipp%'", "1"},
        {"'aaab' LIKE '%ab'", "1"},
        {"'ab' LIKE '%ab%b'", "0"},
        {"'' LIKE '%'", "1"},
        {"'' LIKE '_'", "0"},
        {"'x' LIKE ''", "0"},
        {"12.5 LIKE '12._'", "1"},
        {"NULL LIKE 'a'", "NULL"},
        {"'a' LIKE NULL", "NULL"},
        {"'10%' LIKE '10!%' ESCAPE '!'", "1"},
        {"'100' LIKE '10!%' ESCAPE '!'", "0"},
        {"'a_b' LIKE 'a\\_b' ESCAPE '\\'", "1"},
        {"'axb' LIKE 'a\\_b' ESCAPE '\\'", "0"},
        {"'sconto del 50% sul totale' LIKE '%!%%' ESCAPE '!'", "1"},
        {"'a%' LIKE 'a%%' ESCAPE '%'", "1"},
        {"'ab' LIKE 'ab%' ESCAPE '%'", "0"},
        {"'È!' LIKE 'è!!' ESCAPE '!'", "1"},
        {"'ab' LIKE 'ab!' ESCAPE '!'", "0"},
        {"'a' LIKE 'a' ESCAPE NULL", "NULL"},
        {"'a' LIKE 'a' ESCAPE 'xy'", "error: ESCAPE expression must be a single character"},
    });

    // SQLite must not narrow LIKE to an index range of its own ASCII-only rules.
    exec("CREATE TABLE t (name TEXT COLLATE NOCASE)");
    exec("CREATE INDEX t_name ON t (name)");
    exec("INSERT INTO t VALUES ('AGLIÈ'), ('Agliè'), ('Aglie'), ('Àncora'), ('ancora')");
    // Ordering by rowid keeps the expected text independent of whether the table or the index is
    // scanned.
    EXPECT_EQ(query("SELECT name FROM t WHERE name LIKE 'agliè%' ORDER BY rowid"), "'AGLIÈ' | 'Agliè'");
    EXPECT_EQ(query("SELECT name FROM t WHERE name LIKE 'àn%'"), "'Àncora'");
}

// What searches compare: accents dropped and case folded, numbers as their text.
TEST_F(SqlFunctionsTest, SearchFoldDropsAccentsAndCase)
{
    // In the decomposed case, the space after \x80 ends the hex escape; a hex digit directly there
    // would be read as part of it. Ǖ carries two marks, so removing one layer is not enough. The
    // bold A takes two UTF-16 units and must come back whole. Both sides of a search need the
    // folding, as the last row shows, because LIKE alone keeps accents apart.
    expectAll({
        {"SearchFold('Attività Immobiliari')", "'attivita immobiliari'"},
        {"SearchFold('NICCOLÒ Forlì')", "'niccolo forli'"},
        {"SearchFold('ÀÉÎÕÜ Ç ñ')", "'aeiou c n'"},
        {"SearchFold('Alfa Srl')", "'alfa srl'"},
        // Letters written already decomposed, decomposed twice over, and beyond the first plane.
        {"SearchFold('Forle\xcc\x80 Ǖnico Ḝ')", "'forle unico e'"},
        {"SearchFold('𝐀à𝐀')", "'𝐀a𝐀'"},
        {"SearchFold(1250)", "'1250'"},
        {"SearchFold('')", "''"},
        {"SearchFold(NULL)", "NULL"},
        {"SearchFold('Libertà') LIKE '%' || SearchFold('LIBERTA') || '%'", "1"},
    });
}

TEST_F(SqlFunctionsTest, FirstAndLastInGroups)
{
    // Column v has no declared type, so it keeps text, a real and NULL side by side as inserted.
    exec("CREATE TABLE g (id INTEGER PRIMARY KEY, city TEXT COLLATE NOCASE, v)");
    exec("CREATE INDEX g_city ON g (city)");
    exec("INSERT INTO g VALUES (1, 'Roma', 'a'), (2, 'Agliè', NULL), (3, 'ROMA', 2.5), (4, 'AGLIÈ', 'e'),"
         " (5, 'roma', 'c')");
    // First and Last take the row's value even when it is NULL: the Agliè group holds rows 2 and
    // 4, so First(v) is NULL, not 'e'. Entries with equal keys in g_city are ordered by rowid,
    // which makes the ids within a group ascend.
    EXPECT_EQ(query("SELECT First(id), Last(id), first(v), LAST(v) FROM g GROUP BY city ORDER BY city"),
              "2, 4, NULL, 'e' | 1, 5, 'a', 'c'");
    EXPECT_EQ(query("SELECT First(v), Last(v) FROM g WHERE city = 'roma' AND v <> 'a'"), "2.5, 'c'");
    // Without GROUP BY, an aggregate over no rows still returns one row, so both functions must
    // produce a result without having seen a value.
    EXPECT_EQ(query("SELECT First(v), Last(v) FROM g WHERE 0"), "NULL, NULL");
}

struct FormatCase
{
    // A QVariant lets one picture be tried on dates, text, integers, doubles and null, since the
    // outcome depends on the type as well as the content.
    QVariant value;
    const char *picture;
    const char *expected;
};

TEST(FormatTest, Pictures)
{
    // This test has no fixture, so it sets the locale itself, and the object must live until the
    // loop ends.
    const ItalianLocale italian;
    // Halves round away from zero here, so 2.5 gives 3 where CInt gives 2. 1.005 must give 1,01
    // although the stored double is slightly below it, so plain binary rounding would fail. Values
    // that don't suit the picture come back unchanged, such as 20241301 with its month 13. In
    // '#,###.00' a zero whole part is left out, giving ",50", while '#,##0.00' keeps it.
    const FormatCase cases[] = {
        {QDate(2024, 1, 31), "dd/mm/yyyy", "31/01/2024"},
        {QDateTime(QDate(2024, 1, 31), QTime(23, 59)), "yyyymmdd", "20240131"},
        {"20240131", "dd/mm/yy", "31/01/24"},
        {"31/01/2024", "yyyymmdd", "20240131"},
        {"1/2/2024", "DD/MM/YYYY", "01/02/2024"},
        {qlonglong(20240131), "dd/mm/yyyy", "31/01/2024"},
        {"20241301", "dd/mm/yyyy", "20241301"},
        {"", "dd/mm/yyyy", ""},
        {7, "000", "007"},
        {"7", "00", "07"},
        {12345, "000", "12345"},
        {-7, "0000", "-0007"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {"abc", "000", "abc"},
        {1234.56, "#,##0.00", "1.234,56"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {0.5, "#,##0.00", "0,50"},
        {1.005, "#,##0.00", "1,01"},
        {"1234.5", "#,##0.00", "1.234,50"},
        {"1.234,5", "#,##0.00", "1.234,50"},
        {0.5, "#,###.00", ",50"},
        {0, "#,###.00", ",00"},
        {-0.5, "#,###.00", "-,50"},
        {1234.5, "#,###.00", "1.234,50"},
        {"n/d", "#,##0.00", "n/d"},
        {QVariant(), "0", ""},
        {QVariant(), "", ""},
        {1234.5, "", "1234,5"},
        {42, "", "42"},
        {"abc", "", "abc"},
        {QDate(2024, 1, 31), "", "31/01/2024"},
        {1234.5, "#.##", "1234,5"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(Format::apply(c.value, QString::fromUtf8(c.picture)).toStdString(), c.expected)
            << c.value.toString().toStdString() << " with " << c.picture;
}

} // namespace
