#include "platform/controls/PagedRows.h"
#include "platform/data/ConnectionText.h"
#include "platform/navigator/GridQuery.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Rows of few distinct names, some without one, so that pages begin and end among ties;
// registrations of one to three rows a version, as the archive keeps them.
class PagedRowsTest : public ::testing::Test
{
protected:
    static constexpr int kRows = 9000;

    void SetUp() override
    {
        connection.Create(folder.file(QStringLiteral("pagine.mdb")));
        connection.Execute(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, Nome TEXT COLLATE NOCASE, Gruppo INTEGER)"));
        connection.Execute(QStringLiteral(
            "INSERT INTO T (id, Nome, Gruppo) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT i, CASE i % 7 WHEN 0 THEN NULL WHEN 1 THEN 'b' WHEN 2 THEN 'B' ELSE 'Nome ' || (i % 5) END, i % 3 FROM n")
                               .arg(kRows));
        connection.Execute(QStringLiteral("CREATE INDEX T_Nome ON T (Nome)"));
        connection.Execute(QStringLiteral("CREATE TABLE R (id INTEGER PRIMARY KEY, Num TEXT, Data TEXT, Stato INTEGER)"));
        connection.Execute(QStringLiteral(
            "INSERT INTO R (Num, Data, Stato) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT printf('%06d', i / 3), CASE WHEN i % 11 = 0 THEN NULL ELSE '2024' || printf('%04d', i % 4) END, i % 2 FROM n")
                               .arg(kRows));
        connection.Execute(QStringLiteral("CREATE INDEX R_Registrazione ON R (Num, Data, Stato)"));
    }

    QList<qint64> ids(const QString &sql)
    {
        QList<qint64> found;
        for (auto rows = connection.Execute(sql); !rows->eof(); rows->MoveNext())
            found << rows->field(0).value().toLongLong();
        return found;
    }

    // The first column of every row, read out of order first (the end, then the middle),
    // as a scroll bar dragged about reads them.
    static QList<qint64> read(PagedRows &rows)
    {
        rows.count();
        rows.value(rows.knownRows() - 1, 0);
        rows.value(rows.knownRows() / 2, 0);
        QList<qint64> found;
        for (int row = 0; row < rows.knownRows(); ++row)
            found << rows.value(row, 0).toLongLong();
        return found;
    }

    TempFolder folder;
    AdoConnection connection;
};

TEST_F(PagedRowsTest, EveryOrderGivesTheRowsOfTheWholeStatementInItsOrder)
{
    struct Case { const char *order; bool paged; };
    const Case cases[] = {
        {"Nome ASC", true},
        {"Nome DESC", true},
        {"id DESC", true},
        {"[T].[Nome] ASC", true},
        // No index serves it: each page would sort every row, so it is read whole.
        {"Gruppo ASC, Nome DESC", false},
    };
    // Each read twice with one choice kept: made by the first, followed by the second (a requery).
    PagedRows::Choice choice;
    for (int pass = 0; pass < 2 * static_cast<int>(std::size(cases)); ++pass) {
        const Case &c = cases[pass / 2];
        if (pass % 2 == 0)
            choice = PagedRows::Choice();
        QVector<PagedRows::Term> order;
        ASSERT_TRUE(GridQuery::orderTerms(QStringLiteral("ORDER BY ") + QString::fromLatin1(c.order), &order)) << c.order;
        PagedRows rows(connection, QStringLiteral("SELECT id, Nome, Gruppo FROM T WHERE id <> 13"), order, QStringLiteral("id"), 40, 3, {},
                       false, {}, &choice);
        EXPECT_TRUE(choice.made && choice.whole == !c.paged) << c.order;
        EXPECT_EQ(rows.paged(), c.paged) << c.order;
        QString reference = QStringLiteral("SELECT id FROM T WHERE id <> 13 ORDER BY ") + QString::fromLatin1(c.order);
        if (c.paged)
            reference += QString::fromLatin1(c.order).contains(QLatin1String("DESC")) ? QStringLiteral(", id DESC") : QStringLiteral(", id");
        const QList<qint64> expected = ids(reference);
        if (c.paged)
            EXPECT_EQ(read(rows), expected) << c.order;
        else
            EXPECT_EQ(read(rows).size(), expected.size()) << c.order;
        EXPECT_LE(rows.keptPages(), 3) << c.order;
        QList<qint64> walked;
        rows.walk({QStringLiteral("id")}, [&](const QVector<KvValue> &row) {
            walked << row.at(0).toLongLong();
            return true;
        });
        EXPECT_EQ(walked, read(rows)) << c.order;
    }
}

TEST_F(PagedRowsTest, AFilteredListAndACountAfterTheFirstPage)
{
    PagedRows rows(connection, QStringLiteral("SELECT id, Nome FROM T"), {{QStringLiteral("Nome"), false}}, QStringLiteral("id"), 10);
    EXPECT_EQ(rows.knownRows(), 10);
    EXPECT_FALSE(rows.counted());
    rows.count();
    EXPECT_EQ(rows.knownRows(), kRows);

    const std::shared_ptr<PagedRows> filtered = rows.filtered(QStringLiteral("Nome LIKE ?"), {KvValue(QStringLiteral("b%"))});
    EXPECT_EQ(read(*filtered), ids(QStringLiteral("SELECT id FROM T WHERE Nome LIKE 'b%' ORDER BY Nome, id")));

    // A list of one page is counted by its read.
    PagedRows few(connection, QStringLiteral("SELECT id FROM T WHERE id < 5"), {}, QStringLiteral("id"), 10);
    EXPECT_TRUE(few.counted());
    EXPECT_EQ(few.knownRows(), 4);
}

// A compound read arm after arm shows its first rows at once even when its first arm is
// empty or shorter than a page: the page goes on into the arms after it.
// A filter that no index seeks keeps its rows in the list's order, pages, end and count
// alike, whether it keeps most rows, a few far apart or none.
// A filter no index seeks: the few rows it keeps (up to 4,096) found by id in the table's order,
// more tested a window of the list at a time.
TEST_F(PagedRowsTest, AFilterNoIndexSeeksFindsFewRowsByIdAndManyAWindowOfTheListAtATime)
{
    struct Case { const char *order; const char *condition; KvValue value; const char *reference; };
    const Case cases[] = {
        {"Nome ASC", "[Gruppo] <> ?", KvValue(1), "Gruppo <> 1"},
        {"id DESC", "[Gruppo] <> ?", KvValue(2), "Gruppo <> 2"},
        {"Nome ASC", "[Gruppo] = ?", KvValue(1), "Gruppo = 1"},
        {"Nome DESC", "[id] % 1500 = ?", KvValue(7), "id % 1500 = 7"},
        {"id DESC", "[id] % 1500 = ?", KvValue(7), "id % 1500 = 7"},
        {"Nome ASC", "[Gruppo] > ?", KvValue(5), "Gruppo > 5"},
        {"Nome ASC", "[Nome] LIKE ?", KvValue(QStringLiteral("%e 3")), "Nome LIKE '%e 3'"},
    };
    for (const Case &c : cases) {
        QVector<PagedRows::Term> order;
        ASSERT_TRUE(GridQuery::orderTerms(QStringLiteral("ORDER BY ") + QString::fromLatin1(c.order), &order)) << c.order;
        PagedRows rows(connection, QStringLiteral("SELECT id, Nome, Gruppo FROM T WHERE id <> ?"), order, QStringLiteral("id"), 40, 3,
                       {KvValue(13)});
        const QString tie = QString::fromLatin1(c.order).contains(QLatin1String("DESC")) ? QStringLiteral(", id DESC") : QStringLiteral(", id");
        const QList<qint64> expected = ids(QStringLiteral("SELECT id FROM T WHERE id <> 13 AND %1 ORDER BY %2%3")
                                               .arg(QString::fromLatin1(c.reference), QString::fromLatin1(c.order), tie));
        const std::shared_ptr<PagedRows> filtered = rows.filtered(QString::fromLatin1(c.condition), {c.value});
        EXPECT_TRUE(filtered->paged()) << c.order << c.condition;

        // The end first, before the count.
        const std::shared_ptr<PagedRows> end = rows.filtered(QString::fromLatin1(c.condition), {c.value});
        end->seekEnd();
        if (!expected.isEmpty()) {
            EXPECT_EQ(end->value(end->knownRows() - 1, 0).toLongLong(), expected.last()) << c.order << c.condition;
        }
        EXPECT_EQ(read(*filtered), expected) << c.order << c.condition;
        EXPECT_EQ(read(*end), expected) << c.order << c.condition;
        QList<qint64> walked;
        filtered->walk({QStringLiteral("id")}, [&](const QVector<KvValue> &row) {
            walked << row.at(0).toLongLong();
            return true;
        });
        EXPECT_EQ(walked, expected) << c.order << c.condition;
        EXPECT_LE(filtered->keptPages(), 3) << c.order << c.condition;
    }
}

// A year's numbers kept as texts and ordered as numbers through an index of the computed column:
// its row value is sought by the year alone, so a page is found term by term.
TEST_F(PagedRowsTest, AnOrderByAComputedColumnIsSoughtTermByTerm)
{
    connection.Execute(QStringLiteral("CREATE TABLE S (ID INTEGER PRIMARY KEY, Anno TEXT, Prog TEXT)"));
    connection.Execute(QStringLiteral(
        "INSERT INTO S (Anno, Prog) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "SELECT CASE WHEN i % 3 = 0 THEN '2025' ELSE '2024' END, CAST((i * 7) % 1100 AS TEXT) FROM n"));
    connection.Execute(QStringLiteral("CREATE INDEX S_Numero ON S (Anno, CAST(Prog AS INTEGER))"));
    QVector<PagedRows::Term> order;
    ASSERT_TRUE(GridQuery::orderTerms(QStringLiteral("ORDER BY Anno, Numero"), &order));
    PagedRows rows(connection, QStringLiteral("SELECT ID, Anno, CAST(Prog AS INTEGER) AS Numero FROM S WHERE ID <> ?"), order,
                   QStringLiteral("ID"), 40, 3, {KvValue(17)});
    EXPECT_TRUE(rows.paged());
    const QList<qint64> expected = ids(QStringLiteral("SELECT ID FROM S WHERE ID <> 17 ORDER BY Anno, CAST(Prog AS INTEGER), ID"));
    EXPECT_EQ(read(rows), expected);
    QList<qint64> walked;
    rows.walk({QStringLiteral("ID")}, [&](const QVector<KvValue> &row) {
        walked << row.at(0).toLongLong();
        return true;
    });
    EXPECT_EQ(walked, expected);
}

TEST_F(PagedRowsTest, ACompoundWhoseFirstArmIsEmptyShowsTheNextArmsRowsAtOnce)
{
    for (const char *first : {"SELECT id, Nome FROM T WHERE id < 0", "SELECT id, Nome FROM T WHERE id < 4"}) {
        std::vector<std::shared_ptr<PagedRows>> arms{
            std::make_shared<PagedRows>(connection, QString::fromLatin1(first), QVector<PagedRows::Term>{}, QStringLiteral("id"), 10),
            std::make_shared<PagedRows>(connection, QStringLiteral("SELECT id, Nome FROM T WHERE id > 100"), QVector<PagedRows::Term>{},
                                        QStringLiteral("id"), 10)};
        const int before = arms.front()->knownRows();
        PagedRows rows(std::move(arms), connection, QStringLiteral("compound"), {});
        EXPECT_EQ(rows.knownRows(), before + 10) << first;
        EXPECT_EQ(rows.value(before, 0).toLongLong(), 101) << first;
    }
}

TEST_F(PagedRowsTest, AGroupingStatementIsReadByPageByItsGroupingTerms)
{
    const QString statement = QStringLiteral("SELECT max(R.id) AS id, R.Num AS Numero, R.Data, R.Stato FROM R WHERE R.Stato >= 0 OR R.id < 0 "
                                             "GROUP BY R.Num, R.Data, R.Stato ORDER BY Numero ASC, Data ASC");
    GridQuery::Parts parts = GridQuery::split(statement);
    QVector<PagedRows::Term> order, keys;
    ASSERT_TRUE(GridQuery::orderTerms(parts.orderBy, &order));
    PagedRows::Grouped grouped;
    ASSERT_TRUE(GridQuery::groupedPaging(parts, order, &grouped, &keys));
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys.at(0).column, QStringLiteral("R.Num"));
    EXPECT_EQ(keys.at(2).column, QStringLiteral("R.Stato"));
    EXPECT_EQ(grouped.condition, QStringLiteral("R.Stato >= 0 OR R.id < 0"));
    parts.orderBy.clear();
    PagedRows rows(connection, grouped, keys, order, GridQuery::join(parts), 9, 3);
    EXPECT_TRUE(rows.paged());
    EXPECT_EQ(rows.columnNames(), (QStringList{"id", "Numero", "Data", "Stato"}));
    EXPECT_EQ(read(rows), ids(QStringLiteral("SELECT max(id) FROM R GROUP BY Num, Data, Stato ORDER BY Num, Data, Stato")));

    // The filter row on a grouping term pages as the grouping does; on another column it is read whole.
    const std::shared_ptr<PagedRows> filtered = rows.filtered(QStringLiteral("[Numero] LIKE ? AND [Data] IS NOT NULL"), {KvValue(QStringLiteral("0001%"))});
    EXPECT_TRUE(filtered->paged());
    const QList<qint64> kept = ids(QStringLiteral("SELECT max(id) FROM R WHERE Num LIKE '0001%' AND Data IS NOT NULL GROUP BY Num, Data, Stato "
                                                  "ORDER BY Num, Data, Stato"));
    EXPECT_EQ(read(*filtered), kept);
    // Its end before its count, read from the end.
    const std::shared_ptr<PagedRows> end = rows.filtered(QStringLiteral("[Numero] LIKE ? AND [Data] IS NOT NULL"), {KvValue(QStringLiteral("0001%"))});
    end->seekEnd();
    EXPECT_EQ(end->value(end->knownRows() - 1, 0).toLongLong(), kept.last());
    EXPECT_EQ(read(*end), kept);
    // On what the grouping gives, it is tested on the grouped rows a window at a time.
    const std::shared_ptr<PagedRows> byMax = rows.filtered(QStringLiteral("[id] > ?"), {KvValue(100)});
    EXPECT_TRUE(byMax->paged());
    EXPECT_EQ(read(*byMax), ids(QStringLiteral("SELECT max(id) FROM R GROUP BY Num, Data, Stato HAVING max(id) > 100 ORDER BY Num, Data, Stato")));

    // An order that is not the grouping's is read whole, in that order.
    ASSERT_TRUE(GridQuery::orderTerms(QStringLiteral("ORDER BY Stato DESC"), &order));
    ASSERT_TRUE(GridQuery::groupedPaging(parts, order, &grouped, &keys));
    PagedRows whole(connection, grouped, keys, order, GridQuery::join(parts), 9, 3);
    EXPECT_FALSE(whole.paged());
    EXPECT_EQ(whole.knownRows(), ids(QStringLiteral("SELECT max(id) FROM R GROUP BY Num, Data, Stato")).size());
    EXPECT_EQ(whole.value(0, 3).toInt(), 1);

    // An order by another grouping term pages when an index begins with it, whatever order
    // the index gives the other terms: the page's grouping follows the index.
    connection.Execute(QStringLiteral("CREATE INDEX R_Data ON R (Data, Stato, Num)"));
    ASSERT_TRUE(GridQuery::orderTerms(QStringLiteral("ORDER BY Data ASC"), &order));
    ASSERT_TRUE(GridQuery::groupedPaging(parts, order, &grouped, &keys));
    const QList<qint64> byIndex = ids(QStringLiteral("SELECT max(id) FROM R GROUP BY Num, Data, Stato ORDER BY Data, Stato, Num"));
    PagedRows::Choice choice;
    for (int pass = 0; pass < 2; ++pass) {
        // The second follows the index the first found, as a requery does.
        PagedRows byDate(connection, grouped, keys, order, GridQuery::join(parts), 9, 3, {}, {}, &choice);
        EXPECT_TRUE(byDate.paged()) << pass;
        EXPECT_TRUE(choice.tables.contains(QLatin1String("R_Data"))) << pass;
        EXPECT_EQ(read(byDate), byIndex) << pass;
    }

    // HAVING, or a grouping by an expression, is not read by page.
    EXPECT_FALSE(GridQuery::groupedPaging(GridQuery::split(QStringLiteral("SELECT Num FROM R GROUP BY Num HAVING count(*) > 1")),
                                          {}, &grouped, &keys));
    EXPECT_FALSE(GridQuery::groupedPaging(GridQuery::split(QStringLiteral("SELECT substr(Num, 1, 2) AS n FROM R GROUP BY substr(Num, 1, 2)")),
                                          {}, &grouped, &keys));
}

} // namespace

namespace {

// The first column of the rows known now, as shown.
QList<qint64> shown(PagedRows &rows)
{
    QList<qint64> found;
    for (int row = 0; row < rows.knownRows(); ++row)
        found << rows.value(row, 0).toLongLong();
    return found;
}

} // namespace

// The end read before the count: the last page comes from the end at once, the rows after
// those counted are guessed, and once counted every row stands where the whole order puts it.
TEST_F(PagedRowsTest, TheEndIsReadAtOnceBeforeTheCount)
{
    const QList<qint64> expected = ids(QStringLiteral("SELECT id FROM T WHERE id <> 13 ORDER BY Nome DESC, id DESC"));
    const QList<qint64> armByArm = ids(QStringLiteral("SELECT id FROM T WHERE id <> 13 ORDER BY id >= 30, Nome DESC, id DESC"));
    const auto plain = [&] {
        return std::make_shared<PagedRows>(connection, QStringLiteral("SELECT id, Nome FROM T WHERE id <> 13"),
                                           QVector<PagedRows::Term>{{QStringLiteral("Nome"), true}}, QStringLiteral("id"), 40, 3);
    };
    const auto compound = [&] {
        // The same rows in two arms, the first of fewer rows than a page.
        std::vector<std::shared_ptr<PagedRows>> arms;
        for (const char *arm : {"SELECT id, Nome FROM T WHERE id <> 13 AND id + 0 < 30", "SELECT id, Nome FROM T WHERE id <> 13 AND id + 0 >= 30"})
            arms.push_back(std::make_shared<PagedRows>(connection, QString::fromLatin1(arm),
                                                       QVector<PagedRows::Term>{{QStringLiteral("Nome"), true}}, QStringLiteral("id"), 40, 3));
        return std::make_shared<PagedRows>(std::move(arms), connection, QStringLiteral("compound"),
                                           QVector<PagedRows::Term>{{QStringLiteral("Nome"), true}});
    };
    for (const bool arms : {false, true}) {
        const std::shared_ptr<PagedRows> rows = arms ? compound() : plain();
        const QList<qint64> &wanted = arms ? armByArm : expected;
        rows->countMore();
        const int counted = rows->headRows();
        ASSERT_FALSE(rows->counted());
        rows->seekEnd();
        EXPECT_FALSE(rows->counted());
        EXPECT_EQ(rows->tailRows(), 40);
        EXPECT_EQ(rows->headRows(), counted);
        const int guessed = rows->knownRows();
        ASSERT_GT(guessed, counted + 40);
        // The last rows, in the list's order, end the rows shown.
        for (int i = 1; i <= 40; ++i)
            EXPECT_EQ(rows->value(guessed - i, 0).toLongLong(), wanted.at(wanted.size() - i)) << i;
        // The rows between: read by key after those counted (a compound's, once counted).
        if (!arms) {
            EXPECT_EQ(rows->value(counted + 5, 0).toLongLong(), wanted.at(counted + 5));
        }
        rows->count();
        EXPECT_EQ(rows->tailRows(), 0);
        EXPECT_EQ(shown(*rows), wanted);
    }
}

// A compound sorted by a column that does not tell its arms apart: each arm read by page in
// that order and merged, every row once in the whole order, from the first or from the end.
TEST_F(PagedRowsTest, ACompoundSortedAcrossItsArmsIsMergedPageByPage)
{
    // Gruppo keeps the index of Nome from covering the plain arm.
    const QString plain = QStringLiteral("SELECT id, Nome AS Testo, 0 AS Arm FROM T WHERE id % 4 <> 0 AND Gruppo >= 0");
    const QString grouped = QStringLiteral("SELECT max(R.id) AS id, R.Num AS Testo, 1 AS Arm FROM R GROUP BY R.Num, R.Data, R.Stato");
    for (const bool descending : {false, true}) {
        const QVector<PagedRows::Term> order{{QStringLiteral("Testo"), descending}};
        const auto merged = [&] {
            GridQuery::Parts parts = GridQuery::split(grouped);
            PagedRows::Grouped split;
            QVector<PagedRows::Term> keys;
            EXPECT_TRUE(GridQuery::groupedPaging(parts, order, &split, &keys));
            std::vector<std::shared_ptr<PagedRows>> arms{
                std::make_shared<PagedRows>(connection, plain,
                                            order, QStringLiteral("id"), 50, 3),
                std::make_shared<PagedRows>(connection, split, keys, order, grouped, 50, 3)};
            EXPECT_TRUE(arms.front()->paged() && arms.back()->paged());
            return std::make_shared<PagedRows>(PagedRows::Merge(), std::move(arms), connection, plain + QStringLiteral(" UNION ALL ") + grouped,
                                               order);
        };
        const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
        const auto reference = [&](const QString &where) {
            return ids(QStringLiteral("SELECT id FROM (SELECT id, Nome AS Testo, 0 AS Arm, Nome AS k1, NULL AS k2, NULL AS k3, id AS k4 FROM T "
                                      "WHERE id % 4 <> 0 UNION ALL SELECT max(id), Num, 1, Num, Data, Stato, NULL FROM R GROUP BY Num, Data, Stato) "
                                      "%2 ORDER BY Testo COLLATE NOCASE%1, Arm%1, k1 COLLATE NOCASE%1, k2%1, k3%1, k4%1")
                           .arg(direction, where));
        };
        const QList<qint64> expected = reference(QString());
        const std::shared_ptr<PagedRows> rows = merged();
        EXPECT_TRUE(rows->paged());
        EXPECT_EQ(read(*rows), expected) << descending;
        EXPECT_LE(rows->keptPages(), 3 + 2 * 1) << descending;
        QList<qint64> walked;
        rows->walk({QStringLiteral("id")}, [&](const QVector<KvValue> &row) {
            walked << row.at(0).toLongLong();
            return true;
        });
        EXPECT_EQ(walked, expected) << descending;
        // Its end before its count.
        const std::shared_ptr<PagedRows> fresh = merged();
        fresh->seekEnd();
        EXPECT_EQ(fresh->value(fresh->knownRows() - 1, 0).toLongLong(), expected.last()) << descending;
        // Filtered by a text no index seeks in the plain arm: its few rows found by id, still merged page by page.
        const std::shared_ptr<PagedRows> filtered = merged()->filtered(QStringLiteral("[Testo] LIKE ?"), {KvValue(QStringLiteral("%3"))});
        EXPECT_TRUE(filtered->paged()) << descending;
        EXPECT_EQ(read(*filtered), reference(QStringLiteral("WHERE Testo LIKE '%3'"))) << descending;
    }
}
