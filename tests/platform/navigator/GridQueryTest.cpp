/*
 * Checks the text work behind grids and menus, and with it the parameter collection and the resize
 * helper. The GridQuery functions look only at a statement's own level: keywords inside texts,
 * brackets and sub-queries do not count. They build on each other's terms, since column positions
 * count from zero both where selectPosition returns one and where constantColumn takes one. Apart
 * from the resize test, which creates a widget, the cases work on strings and small objects alone.
 */
#include "platform/navigator/GridQuery.h"
#include "platform/navigator/MenuBase.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <gtest/gtest.h>

namespace {

TEST(GridQuery, FilterAndSortJoinTheStatementsParts)
{
    struct Case { const char *statement, *filter, *sort, *expected; };
    // An ordinary filter wraps the whole statement, so it can name the result's columns and leaves
    // the inner WHERE as it is. A sort replaces the ORDER BY already there, drops a closing
    // semicolon and goes before a LIMIT. A filter starting with FROM takes the place of the old
    // FROM and WHERE, so T.b = 'x' disappears while GROUP BY and ORDER BY stay; its leading blanks
    // go and its lower case is kept.
    const Case cases[] = {
        {"SELECT a, b FROM T", "", "", "SELECT a, b FROM T"},
        {"SELECT a, b FROM T ORDER BY a;", "", "b DESC", "SELECT a, b FROM T ORDER BY b DESC"},
        {"SELECT a FROM T WHERE x = 1 ORDER BY a", "a > 2", "",
         "SELECT * FROM (SELECT a FROM T WHERE x = 1 ORDER BY a) WHERE a > 2"},
        {"SELECT a FROM T", "a LIKE 'from%'", "a", "SELECT * FROM (SELECT a FROM T) WHERE a LIKE 'from%' ORDER BY a"},
        // A filter that begins with FROM replaces the FROM clause, the rest stays.
        {"SELECT T.a, count(*) AS n FROM T WHERE T.b = 'x' GROUP BY T.a ORDER BY n", "  from T JOIN U ON U.a = T.a WHERE U.c = 'order by'", "",
         "SELECT T.a, count(*) AS n from T JOIN U ON U.a = T.a WHERE U.c = 'order by' GROUP BY T.a ORDER BY n"},
        // Keywords inside literals, brackets and sub-queries are not the statement's own.
        {"SELECT (SELECT max(x) FROM V) AS m, [from] FROM T WHERE t = ' group by ' ORDER BY m", "FROM W", "",
         "SELECT (SELECT max(x) FROM V) AS m, [from] FROM W ORDER BY m"},
        {"SELECT a FROM T LIMIT 5", "", "a", "SELECT a FROM T ORDER BY a LIMIT 5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GridQuery::build(QString::fromUtf8(c.statement), QString::fromUtf8(c.filter), QString::fromUtf8(c.sort)),
                  QString::fromUtf8(c.expected))
            << c.statement;
}

TEST(MenuBase, OnlyTheProgramsOwnLinksAreCarriedOut)
{
    struct Case { const char *address, *kind, *target; };
    // A link needs the #kv: mark, a known kind and a target; if one is missing, kind and target
    // both come back empty, so there is nothing to carry out. The kind is returned in lower case
    // (FORM gives form). The target keeps its case and is percent-decoded, so Stampa%20Registro
    // gets its blank back. What stands before the # does not matter.
    const Case cases[] = {
        {"file:///opt/kv/html/Menu01.html#kv:grid:Operatori_C", "grid", "Operatori_C"},
        {"#kv:menu:Menu02.html", "menu", "Menu02.html"},
        {"#kv:FORM:Studio_F", "form", "Studio_F"},
        {"#kv:class:Stampa%20Registro", "class", "Stampa Registro"},
        {"#kv:file:docs/help.pdf", "file", "docs/help.pdf"},
        {"file:///opt/kv/html/Menu01.html", "", ""},
        {"#kv:shell:rm -rf /", "", ""},
        {"#kv:grid:", "", ""},
        {"javascript:alert(1)", "", ""},
    };
    for (const Case &c : cases) {
        const MenuBase::Link link = MenuBase::parse(QString::fromUtf8(c.address));
        EXPECT_EQ(link.kind, QString::fromUtf8(c.kind)) << c.address;
        EXPECT_EQ(link.target, QString::fromUtf8(c.target)) << c.address;
    }
}

TEST(ParameterCollection, KeysWithoutRegardToCaseValuesAndObjects)
{
    ParameterCollection parameters;
    // Add returns the new parameter itself, so it can be filled in the same statement; left alone,
    // its value is empty.
    parameters.Add(QStringLiteral("StatoForm")).setValue(2);
    EXPECT_EQ(parameters.item(QStringLiteral("statoform")).value().toInt(), 2);
    EXPECT_TRUE(parameters.Add(QStringLiteral("cltID")).value().isEmpty());
    auto ids = std::make_shared<QStringList>(QStringList{QStringLiteral("12")});
    // The object is shared, not copied: the same pointer comes back. Asking for it as another type
    // gives null instead of a wrongly typed pointer.
    parameters.item(QStringLiteral("CLTID")).setObject(ids);
    EXPECT_EQ(parameters.item(QStringLiteral("cltid")).object<QStringList>(), ids);
    EXPECT_EQ(parameters.item(QStringLiteral("cltid")).object<QString>(), nullptr);
    try {
        // Differs from StatoForm in case only and is therefore a duplicate, which throws instead
        // of replacing the value 2.
        parameters.Add(QStringLiteral("STATOFORM"));
        FAIL();
    } catch (const KvError &error) {
        EXPECT_EQ(error.number(), ErrorNumbers::KeyAlreadyPresent);
    }
    try {
        // An unknown key throws too, so a misspelt name is noticed and does not read as an empty
        // value.
        parameters.item(QStringLiteral("OmnigestDiff"));
        FAIL();
    } catch (const KvError &error) {
        EXPECT_EQ(error.number(), ErrorNumbers::InvalidCall);
    }
}

} // namespace

#include "platform/controls/ResizeControl.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QWidget>

namespace {

// The least a form needs for the helper: it keeps the helper it is given and hands out its scaling
// control as a plain QObject, so the interface does not depend on the control's type.
class ResizableForm : public QWidget, public IResizable
{
public:
    ResizableForm() { resize(400, 300); m_resizer = new ResizeControl(this); }
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override { return m_resizer; }
    ResizeControl *m_resizer;
    ResizeHelper *m_resize = nullptr;
};

TEST(ResizeHelper, ModeZeroStopsTheFormsOwnScaling)
{
    // Declared before the helper that points to it, so the helper is destroyed first.
    ResizableForm form;
    ResizeHelper helper(&form);
    EXPECT_EQ(ResizeHelper::Scale(1000, 1.5), 1500);
    helper.setMode(0);
    EXPECT_FALSE(form.m_resizer->autoResizeControls());
    // Mode 0 is no one-way switch: setting mode 1 turns the form's scaling on again.
    helper.setMode(1);
    EXPECT_TRUE(form.m_resizer->autoResizeControls());
}

// A compound of UNION ALL is read arm by arm, each telling itself apart by a number of its own.
TEST(GridQuery, TheArmsOfACompoundAndTheNumberEachShows)
{
    // The "union all" inside the text is no separator, so two arms come back, not three.
    EXPECT_EQ(GridQuery::unionAllArms(QStringLiteral("SELECT 0 AS k, a FROM T UNION ALL SELECT 1, b FROM U WHERE c = 'x union all y'")),
              (QStringList{"SELECT 0 AS k, a FROM T", "SELECT 1, b FROM U WHERE c = 'x union all y'"}));
    // A set operation inside a sub-query belongs to that sub-query, so the statement counts as one
    // arm. A plain UNION or EXCEPT at the top gives an empty list instead: its rows depend on both
    // sides together and cannot be read arm by arm.
    EXPECT_EQ(GridQuery::unionAllArms(QStringLiteral("SELECT a FROM (SELECT a FROM T UNION SELECT a FROM U)")).size(), 1);
    EXPECT_TRUE(GridQuery::unionAllArms(QStringLiteral("SELECT a FROM T UNION SELECT a FROM U")).isEmpty());
    EXPECT_TRUE(GridQuery::unionAllArms(QStringLiteral("SELECT a FROM T EXCEPT SELECT a FROM U")).isEmpty());
    // Matched by alias and counted from zero: numero is the third item, hence 2.
    EXPECT_EQ(GridQuery::selectPosition(QStringLiteral("SELECT 0 as Consolidato, IDPrestazione, x As numero"), QStringLiteral("numero")), 2);
    qint64 number = -1;
    // The number comes back through the pointer, the return value saying whether there is one;
    // max(id) depends on the rows and is refused.
    EXPECT_TRUE(GridQuery::constantColumn(QStringLiteral("Select 1 as Consolidato, max(id)"), 0, &number));
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(GridQuery::constantColumn(QStringLiteral("Select max(id) as Consolidato"), 0, &number));
    // A text or a number shown in every row orders nothing; a column or an expression does.
    const QString select = QStringLiteral("Select 0 as Consolidato, ' ' as DataR, 'it''s' AS t, -2.5 n, Data As datap, ' ' || x AS e");
    for (const char *name : {"Consolidato", "DataR", "t", "n"})
        EXPECT_TRUE(GridQuery::literalColumn(select, QString::fromLatin1(name))) << name;
    for (const char *name : {"datap", "e", "missing"})
        EXPECT_FALSE(GridQuery::literalColumn(select, QString::fromLatin1(name))) << name;
}

} // namespace
