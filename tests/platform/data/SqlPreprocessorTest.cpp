/*
 * Runs the SQL text pass and the KvValue type over fixed inputs and compares the results. The SQL
 * functions are called without an object and get plain strings; rewriting also gets a lambda that
 * stands for the schema lookup, so these cases need no database. Inputs and expected results sit
 * side by side in tables, and the failing input is streamed into the message, so one wrong row
 * neither stops nor hides the others. The KvValue cases build values directly and compare state,
 * blankness, conversions and equality.
 */
#include "DataFixtures.h"

#include "platform/data/SqlPreprocessor.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

TEST(SqlPreprocessorTest, RewritesIdentityAndFileQualifiersOutsideTexts)
{
    struct Case
    {
        QString sql;
        QString expected;
        // The paths in the order the lookup is asked for them. An empty list is a check too: the
        // lookup must not be called at all for that statement.
        QStringList files;   // as handed to the schema lookup
    };
    // The lookup's answer replaces the bracket alone; the dot and the table after it stay, so
    // [b/c].[U] as second file becomes s2.[U]. Either a separator (b/c) or an mdb ending in any
    // case (a.MDB) makes a bracket a file. [Clienti] before a dot has neither and remains a name.
    const Case cases[] = {
        {QStringLiteral("select @@identity"), QStringLiteral("select last_insert_rowid()"), {}},
        {QStringLiteral("SELECT @@IDENTITY AS Id"), QStringLiteral("SELECT last_insert_rowid() AS Id"), {}},
        {QStringLiteral("SELECT * FROM [C:\\Dati\\001\\Regarch001.mdb].Operazioni O"),
         QStringLiteral("SELECT * FROM s1.Operazioni O"), {QStringLiteral("C:\\Dati\\001\\Regarch001.mdb")}},
        {QStringLiteral("SELECT * FROM [/srv/dati studio/001/Regarch001].[Operazioni]"),
         QStringLiteral("SELECT * FROM s1.[Operazioni]"), {QStringLiteral("/srv/dati studio/001/Regarch001")}},
        {QStringLiteral("INSERT INTO [a.MDB].T SELECT * FROM [b/c].[U] WHERE x = @@identity"),
         QStringLiteral("INSERT INTO s1.T SELECT * FROM s2.[U] WHERE x = last_insert_rowid()"),
         {QStringLiteral("a.MDB"), QStringLiteral("b/c")}},
        // Brackets that quote names, and anything inside texts and comments, stay as written.
        {QStringLiteral("SELECT [Clienti].[Nome], [@@identity] FROM [Clienti]"),
         QStringLiteral("SELECT [Clienti].[Nome], [@@identity] FROM [Clienti]"), {}},
        {QStringLiteral("SELECT '[/a/b.mdb].T', '@@identity' -- [/a/b.mdb].T @@identity\n/* [c.mdb].T */ FROM t"),
         QStringLiteral("SELECT '[/a/b.mdb].T', '@@identity' -- [/a/b.mdb].T @@identity\n/* [c.mdb].T */ FROM t"), {}},
        {QStringLiteral("SELECT 'it''s [/a/b.mdb].T' FROM [x/y.mdb].T"), QStringLiteral("SELECT 'it''s [/a/b.mdb].T' FROM s1.T"),
         {QStringLiteral("x/y.mdb")}},
        // Every '[' before a ']' ends at that ']'; one with no ']' after it stays as written.
        {QStringLiteral("SELECT [a [b/c.mdb].T, [d [e FROM t"), QStringLiteral("SELECT s1.T, [d [e FROM t"),
         {QStringLiteral("a [b/c.mdb")}},
    };
    for (const Case &c : cases) {
        // Fresh for each case, so the numbering starts again at s1.
        QStringList files;
        const QString out = SqlPreprocessor::rewrite(c.sql, [&](const QString &path) {
            // The path is stored before the size is read: the first call answers s1, the second
            // s2.
            files << path;
            return QStringLiteral("s%1").arg(files.size());
        });
        EXPECT_EQ(out, c.expected) << c.sql.toStdString();
        EXPECT_EQ(files, c.files) << c.sql.toStdString();
    }
}

TEST(SqlPreprocessorTest, UnclosedBracketsTakeLinearTime)
{
    // Searched again for each '[', these took many seconds.
    const QString sql = QStringLiteral("SELECT ") + QString(500000, QLatin1Char('['));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(SqlPreprocessor::rewrite(sql, [](const QString &) { return QStringLiteral("s1"); }), sql);
    // Wall-clock milliseconds: far more than one pass needs, far less than a quadratic search
    // would take.
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(SqlPreprocessorTest, QualifiedItemsOfTheSelectList)
{
    struct Case
    {
        QString sql;
        // One entry per item, in order, empty where the item is not a plain qualifier and column.
        // Places therefore match the result's columns: after four items that cannot be named, b.x
        // is still at index 4. A lone * gives one empty entry, while a statement that is no SELECT
        // gives no entries.
        QStringList items;
    };
    // Brackets and the blanks round a dot are dropped, so "Amm . X" gives Amm.X. The comma in
    // Nz(a.x, 0), the one in the text ',' and the FROM of the sub-select end nothing. Data_from
    // and fromage hold the letters of FROM without being the keyword, and an alias empties the
    // entry even when a plain column stands before it.
    const Case cases[] = {
        {QStringLiteral("SELECT C.CodiceFiscale, L.CodiceFiscale FROM Clienti C, Legali L"),
         {QStringLiteral("C.CodiceFiscale"), QStringLiteral("L.CodiceFiscale")}},
        {QStringLiteral("select distinct [Cli].[DenSoggetto] , Amm . X\nfrom t"), {QStringLiteral("Cli.DenSoggetto"), QStringLiteral("Amm.X")}},
        {QStringLiteral("SELECT a.x AS y, Nz(a.x, 0), a.x || ',' || b.x, (SELECT q.z FROM q), b.x FROM a, b"),
         {QString(), QString(), QString(), QString(), QStringLiteral("b.x")}},
        {QStringLiteral("SELECT a.x AS Data_from, b.x, c.fromage FROM t"), {QString(), QStringLiteral("b.x"), QStringLiteral("c.fromage")}},
        {QStringLiteral("SELECT a.x, 'FROM' AS y, b.x FROM t"), {QStringLiteral("a.x"), QString(), QStringLiteral("b.x")}},
        {QStringLiteral("SELECT * FROM t"), {QString()}},
        {QStringLiteral("UPDATE t SET a.x = 1"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SqlPreprocessor::qualifiedSelectItems(c.sql), c.items) << c.sql.toStdString();
}

TEST(SqlPreprocessorTest, BlankTails)
{
    // Blanks, semicolons and comments may follow a statement in any mix; a line comment needs no
    // line break to end it when the text stops there.
    for (const QString &tail : {QString(), QStringLiteral(" ;\r\n"), QStringLiteral(";;"), QStringLiteral("-- fine"),
                                QStringLiteral("; /* nota */ -- fine\n ;")})
        EXPECT_TRUE(SqlPreprocessor::isBlankTail(tail)) << tail.toStdString();
    // A leading comment does not hide what comes after it, and a lone text literal counts as
    // content although it is no statement.
    for (const QString &tail : {QStringLiteral("; SELECT 1"), QStringLiteral("x"), QStringLiteral("/* a */ DROP TABLE t"),
                                QStringLiteral("'testo'")})
        EXPECT_FALSE(SqlPreprocessor::isBlankTail(tail)) << tail.toStdString();
}

TEST(KvValueTest, EmptyNullNothingAndBlank)
{
    const KvValue empty;
    const KvValue null = KvValue::null();
    const KvValue nothing = KvValue::nothing();
    EXPECT_TRUE(empty.isEmpty());
    // An invalid QVariant becomes null, which is a different state from the default-constructed
    // empty value.
    EXPECT_TRUE(KvValue(QVariant()).isNull());
    EXPECT_TRUE(nothing.isNothing());
    // Unlike NULL in SQL, null equals null here. It still differs from empty, nothing and 0, even
    // though the conversions below give the same results for them.
    EXPECT_EQ(null, KvValue::null());
    EXPECT_NE(null, empty);
    EXPECT_NE(null, nothing);
    EXPECT_NE(empty, KvValue(QString()));
    EXPECT_NE(null, KvValue(0));

    // Read as "", 0 and False in use; blank alike with empty and blank texts.
    for (const KvValue &value : {empty, null, nothing}) {
        EXPECT_EQ(value.toString(), QString());
        EXPECT_EQ(value.toLongLong(), 0);
        EXPECT_EQ(value.toDouble(), 0.0);
        EXPECT_FALSE(value.toBool());
        EXPECT_FALSE(value.hasValue());
    }
    // Blankness looks at the trimmed text, so blanks and tabs alone are blank, while 0 and False
    // are real values.
    for (const KvValue &value : {empty, null, nothing, KvValue(QString()), KvValue(QStringLiteral(" \t "))})
        EXPECT_TRUE(value.isBlank());
    for (const KvValue &value : {KvValue(QStringLiteral(" x ")), KvValue(0), KvValue(false)})
        EXPECT_FALSE(value.isBlank());
}

TEST(KvValueTest, ConversionsIgnoreTheItalianLocale)
{
    struct Case
    {
        KvValue value;
        QString text;
        qint64 whole;
        double real;
        bool truth;
    };
    const Case cases[] = {
        {KvValue(2.5), QStringLiteral("2.5"), 3, 2.5, true},
        {KvValue(0.1 + 0.2), QStringLiteral("0.3"), 0, 0.1 + 0.2, true},
        {KvValue(qint64(9007199254740993)), QStringLiteral("9007199254740993"), 9007199254740993, 9007199254740992.0, true},
        {KvValue(QStringLiteral(" 12.6 ")), QStringLiteral(" 12.6 "), 13, 12.6, true},
        {KvValue(QStringLiteral("0")), QStringLiteral("0"), 0, 0.0, false},
        {KvValue(QStringLiteral("True")), QStringLiteral("True"), 0, 0.0, true},
        {KvValue(true), QStringLiteral("True"), 1, 1.0, true},
        {KvValue(QStringLiteral("Agliè")), QStringLiteral("Agliè"), 0, 0.0, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.value.toString(), c.text) << c.text.toStdString();
        EXPECT_EQ(c.value.toLongLong(), c.whole) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.real) << c.text.toStdString();
        EXPECT_EQ(c.value.toBool(), c.truth) << c.text.toStdString();
    }
    // Equality goes by the number and not by how it is stored, but isNumber goes by the stored
    // kind: the text "3" is no number even though texts convert.
    EXPECT_EQ(KvValue(qint64(3)), KvValue(3.0));
    EXPECT_TRUE(KvValue(qint64(3)).isNumber());
    EXPECT_FALSE(KvValue(QStringLiteral("3")).isNumber());
}

} // namespace
