/*
 * Takes SQL text apart and puts it together again, without running it, so that a grid can filter,
 * sort and page a statement. split() and join() turn a statement into clauses and back, and
 * build() works between the two. orderTerms(), groupedPaging() and unionAllArms() judge whether an
 * order, a grouping or a compound has a shape that can be read by page, and refuse what they do
 * not recognise. The scanning beneath them skips quoted text and parentheses, so keywords and
 * commas inside a subquery do not count.
 */
#include "platform/navigator/GridQuery.h"

#include <QList>
#include <functional>
#include <QRegularExpression>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Positions of the top-level keywords, outside literals, brackets and parentheses.
struct Marks
{
    int from = -1, where = -1, groupBy = -1, orderBy = -1, limit = -1;
};

// Both neighbours must be outside a word, so from_date or valid_from does not count as FROM.
bool keywordAt(const QString &sql, int i, const QLatin1String &word)
{
    if (QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    if (i > 0 && isWordChar(sql.at(i - 1)))
        return false;
    const int end = i + word.size();
    return end >= sql.size() || !isWordChar(sql.at(end));
}

// "GROUP BY" and "ORDER BY" with any blanks between the words.
bool pairAt(const QString &sql, int i, const QLatin1String &first)
{
    if (!keywordAt(sql, i, first))
        return false;
    int j = i + first.size();
    while (j < sql.size() && sql.at(j).isSpace())
        ++j;
    return j > i + first.size() && keywordAt(sql, j, QLatin1String("by"));
}

// Calls at for each word that begins at the statement's top level, outside literals, brackets
// and parentheses; at answers the position to go on after (i itself to go on at once), or -1 to stop.
void topLevel(const QString &sql, const std::function<int(int)> &at)
{
    int depth = 0;
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // A doubled quote inside the text does not end it: 'it''s' is skipped as one literal. An
        // unclosed quote runs to the end of the statement.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            int j = i + 1;
            while (j < n && !(sql.at(j) == c && (j + 1 >= n || sql.at(j + 1) != c)))
                j += sql.at(j) == c ? 2 : 1;
            i = j;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int close = sql.indexOf(QLatin1Char(']'), i);
            i = close < 0 ? n : close;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            continue;
        }
        if (depth != 0 || !c.isLetter() || (i > 0 && isWordChar(sql.at(i - 1))))
            continue;
        // The loop's own increment follows, so a returned position p goes on at p + 1.
        i = at(i);
        if (i < 0)
            return;
    }
}

// The first occurrence of each keyword counts, and none before FROM; -1 stays for an absent
// clause. In a compound the GROUP BY found may belong to a later arm than the FROM.
Marks scan(const QString &sql)
{
    Marks marks;
    topLevel(sql, [&](int i) {
        if (marks.from < 0 && keywordAt(sql, i, QLatin1String("from")))
            marks.from = i;
        else if (marks.from >= 0 && marks.where < 0 && keywordAt(sql, i, QLatin1String("where")))
            marks.where = i;
        else if (marks.from >= 0 && marks.groupBy < 0 && pairAt(sql, i, QLatin1String("group")))
            marks.groupBy = i;
        else if (marks.from >= 0 && marks.orderBy < 0 && pairAt(sql, i, QLatin1String("order")))
            marks.orderBy = i;
        else if (marks.from >= 0 && marks.limit < 0 && keywordAt(sql, i, QLatin1String("limit")))
            marks.limit = i;
        return i;
    });
    return marks;
}

} // namespace

// HAVING has no mark and stays in groupBy, as WHERE stays in from. Without a FROM the whole text
// lands in select. In a compound, from or groupBy runs on through the following arms up to the
// closing ORDER BY or LIMIT, so such a statement must be parted by unionAllArms() before its
// clauses are interpreted.
GridQuery::Parts GridQuery::split(const QString &statement)
{
    QString sql = statement.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    const Marks marks = scan(sql);
    Parts parts;
    if (marks.from < 0) {
        parts.select = sql;
        return parts;
    }
    const int n = sql.size();
    // A clause ends where the next one present begins: without ORDER BY, GROUP BY runs to LIMIT,
    // and without that to the end.
    const int groupEnd = marks.orderBy >= 0 ? marks.orderBy : marks.limit >= 0 ? marks.limit : n;
    const int fromEnd = marks.groupBy >= 0 ? marks.groupBy : groupEnd;
    const int orderEnd = marks.limit >= 0 ? marks.limit : n;
    parts.select = sql.left(marks.from).trimmed();
    parts.from = sql.mid(marks.from, fromEnd - marks.from).trimmed();
    if (marks.groupBy >= 0)
        parts.groupBy = sql.mid(marks.groupBy, groupEnd - marks.groupBy).trimmed();
    if (marks.orderBy >= 0)
        parts.orderBy = sql.mid(marks.orderBy, orderEnd - marks.orderBy).trimmed();
    if (marks.limit >= 0)
        parts.rest = sql.mid(marks.limit).trimmed();
    return parts;
}

// Undoes split() except for outer blanks and closing semicolons; empty clauses leave no gap.
QString GridQuery::join(const Parts &parts)
{
    QStringList pieces;
    for (const QString &piece : {parts.select, parts.from, parts.groupBy, parts.orderBy, parts.rest})
        if (!piece.isEmpty())
            pieces << piece;
    return pieces.join(QLatin1Char(' '));
}

// A filter beginning with FROM replaces the statement's FROM and WHERE, and other clauses just
// where it brings its own. Any other text is a condition: SELECT a FROM t with filter a > 5 and
// sort [a] ASC gives SELECT * FROM (SELECT a FROM t) WHERE a > 5 ORDER BY [a] ASC.
QString GridQuery::build(const QString &statement, const QString &filterText, const QString &sortCondition)
{
    Parts parts = split(statement);
    const QString filter = filterText.trimmed();
    if (!filter.isEmpty()) {
        if (keywordAt(filter, 0, QLatin1String("from"))) {
            // The added SELECT * merely gives split() a full statement; the select part is not
            // used.
            const Parts replacement = split(QStringLiteral("SELECT * ") + filter);
            parts.from = replacement.from;
            if (!replacement.groupBy.isEmpty())
                parts.groupBy = replacement.groupBy;
            if (!replacement.orderBy.isEmpty())
                parts.orderBy = replacement.orderBy;
            if (!replacement.rest.isEmpty())
                parts.rest = replacement.rest;
        } else {
            // The statement stays whole inside, with its own order: its names hold only there.
            const QString inner = join(parts);
            parts = Parts();
            parts.select = QStringLiteral("SELECT *");
            parts.from = QStringLiteral("FROM (%1) WHERE %2").arg(inner, filter);
        }
    }
    const QString sort = sortCondition.trimmed();
    // A sort replaces the order of the statement or filter; a blank one leaves it in place.
    if (!sort.isEmpty())
        parts.orderBy = QStringLiteral("ORDER BY ") + sort;
    return join(parts);
}

// Splits at commas outside quotes, brackets and parentheses: a, f(b, c), [d,e] gives three parts.
// Parts are not trimmed, and an empty text gives one empty part.
QStringList GridQuery::topLevelParts(const QString &text)
{
    QStringList parts;
    int depth = 0;
    int start = 0;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            // A doubled quote closes and reopens at once, which does no harm as no comma lies
            // between.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('['))
            quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << text.mid(start);
    return parts;
}

// Accepts column names with an optional qualifier, which is dropped: T.[Code] DESC gives Code,
// descending. An expression or a COLLATE makes the answer false, with terms possibly half filled.
// An empty order is true with no terms.
bool GridQuery::orderTerms(const QString &orderBy, QVector<PagedRows::Term> *terms)
{
    static const QRegularExpression plain(
        QStringLiteral("^(?:(?:\\[[^\\]]+\\]|\\w+)\\.)?(\\[([^\\]]+)\\]|(\\w+))(?:\\s+(ASC|DESC))?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyword(QStringLiteral("^ORDER\\s+BY\\s+"), QRegularExpression::CaseInsensitiveOption);
    QString text = orderBy.trimmed();
    text.remove(keyword);
    terms->clear();
    if (text.isEmpty())
        return true;
    for (const QString &part : topLevelParts(text)) {
        const QRegularExpressionMatch match = plain.match(part.trimmed());
        if (!match.hasMatch())
            return false;
        const QString column = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
        terms->append({column, match.captured(4).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    return true;
}

namespace {

// A plain column, maybe qualified ("T.c", "[T].[c]"): its name; "" for anything else.
QString columnName(const QString &expression)
{
    static const QRegularExpression plain(QStringLiteral("^(?:(?:\\[[^\\]]+\\]|\\w+)\\.)?(?:\\[([^\\]]+)\\]|(\\w+))$"));
    const QRegularExpressionMatch match = plain.match(expression.trimmed());
    if (!match.hasMatch())
        return QString();
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

} // namespace

// Turns a grouping into paging keys. With GROUP BY c.Code, c.Day, c.Shop and the order Day DESC,
// where Day shows c.Day, the keys are c.Day, c.Code, c.Shop, all descending. An order by a column
// that shows no grouping term, such as a SUM, is refused, and so is one that uses a term twice.
bool GridQuery::groupedPaging(const Parts &parts, const QVector<PagedRows::Term> &order, PagedRows::Grouped *grouped,
                              QVector<PagedRows::Term> *keys)
{
    static const QRegularExpression having(QStringLiteral("\\bHAVING\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression selectWord(QStringLiteral("^SELECT\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression groupWords(QStringLiteral("^GROUP\\s+BY\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression aliased(QStringLiteral("^(.*?\\S)\\s+(?:AS\\s+)?(?:\\[([^\\]]+)\\]|(\\w+))$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A HAVING would be lost, since the GROUP BY is rewritten from the keys below.
    if (parts.groupBy.isEmpty() || parts.groupBy.contains(having) || !parts.rest.isEmpty())
        return false;
    QString list = parts.select;
    list.remove(selectWord);
    if (list.startsWith(QLatin1String("DISTINCT"), Qt::CaseInsensitive))
        return false;
    // Each result column's name and the expression it shows.
    QHash<QString, QString> expressions;
    for (const QString &item : topLevelParts(list)) {
        const QString text = item.trimmed();
        const QRegularExpressionMatch match = aliased.match(text);
        // If the text before the last word ends in a dot, it is a qualifier and the word is no
        // alias.
        if (match.hasMatch() && !match.captured(1).endsWith(QLatin1Char('.')))
            expressions.insert((match.captured(2).isEmpty() ? match.captured(3) : match.captured(2)).toLower(), match.captured(1).trimmed());
        else if (const QString name = columnName(text); !name.isEmpty())
            expressions.insert(name.toLower(), text);
    }
    QString groupText = parts.groupBy;
    groupText.remove(groupWords);
    // Each grouping term and the column it names.
    QList<std::pair<QString, QString>> terms;
    for (const QString &term : topLevelParts(groupText)) {
        const QString name = columnName(term);
        if (name.isEmpty())
            return false;
        terms.append({term.trimmed(), name});
    }
    grouped->shown.clear();
    // Maps each result column that shows a grouping term to that term as GROUP BY writes it;
    // aggregates get no entry.
    for (auto it = expressions.cbegin(); it != expressions.cend(); ++it) {
        const QString name = columnName(it.value());
        for (const auto &term : std::as_const(terms))
            if (!name.isEmpty() && term.second.compare(name, Qt::CaseInsensitive) == 0)
                grouped->shown.insert(it.key(), term.first);
    }
    keys->clear();
    for (const PagedRows::Term &wanted : order) {
        const QString name = columnName(expressions.value(wanted.column.toLower()));
        const auto found = std::find_if(terms.begin(), terms.end(), [&](const std::pair<QString, QString> &term) {
            return !name.isEmpty() && term.second.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == terms.end())
            return false;
        keys->append({found->first, wanted.descending});
        terms.erase(found);
    }
    // The other terms run the way the order does, so that one index serves them all.
    const bool descending = !order.isEmpty() && order.first().descending;
    for (const auto &term : std::as_const(terms))
        keys->append({term.first, descending});
    const Marks marks = scan(parts.from);
    grouped->select = parts.select;
    // Grouped in the order of the pages, so that the grouping's own order is the page's.
    QStringList byKeys;
    for (const PagedRows::Term &term : std::as_const(*keys))
        byKeys << term.column;
    grouped->groupBy = QStringLiteral("GROUP BY ") + byKeys.join(QStringLiteral(", "));
    if (marks.where >= 0) {
        grouped->tables = parts.from.left(marks.where).trimmed();
        grouped->condition = parts.from.mid(marks.where + 5).trimmed();
    } else {
        grouped->tables = parts.from;
        grouped->condition.clear();
    }
    return true;
}

// One arm means no compound; an empty list means some set operator is not UNION ALL. A plain UNION
// drops duplicates across its arms, so they cannot be read separately. An ORDER BY must be removed
// beforehand, or it stays in the last arm.
QStringList GridQuery::unionAllArms(const QString &statement)
{
    QStringList arms;
    int start = 0;
    bool other = false;
    const QString &sql = statement;
    topLevel(sql, [&](int i) {
        if (keywordAt(sql, i, QLatin1String("intersect")) || keywordAt(sql, i, QLatin1String("except"))) {
            other = true;
            return -1;
        }
        if (!keywordAt(sql, i, QLatin1String("union")))
            return i;
        int j = i + 5;
        while (j < sql.size() && sql.at(j).isSpace())
            ++j;
        if (!keywordAt(sql, j, QLatin1String("all"))) {
            other = true;
            return -1;
        }
        arms << sql.mid(start, i - start).trimmed();
        start = j + 3;
        // The loop steps on by one, so scanning resumes right after ALL.
        return start - 1;
    });
    if (other)
        return {};
    arms << sql.mid(start).trimmed();
    return arms;
}

namespace {

QStringList selectItems(const QString &select)
{
    static const QRegularExpression selectWord(QStringLiteral("^\\s*SELECT\\s+"), QRegularExpression::CaseInsensitiveOption);
    QString list = select;
    list.remove(selectWord);
    return GridQuery::topLevelParts(list);
}

const QRegularExpression &aliasedItem()
{
    static const QRegularExpression aliased(QStringLiteral("^(.*?\\S)\\s+(?:AS\\s+)?(?:\\[([^\\]]+)\\]|(\\w+))$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return aliased;
}

} // namespace

// True if the item at this position is a whole number, with or without an alias, as in 2 AS G. The
// -1 that selectPosition() gives for an unknown name is refused here. For an item that is no
// number, value becomes 0.
bool GridQuery::constantColumn(const QString &select, int position, qint64 *value)
{
    const QStringList items = selectItems(select);
    if (position < 0 || position >= items.size())
        return false;
    const QRegularExpressionMatch match = aliasedItem().match(items.at(position).trimmed());
    bool number = false;
    *value = (match.hasMatch() ? match.captured(1) : items.at(position)).trimmed().toLongLong(&number);
    return number;
}

// Wider than constantColumn(): quoted texts and decimals count too, and the column is found by
// name. NULL and expressions do not count.
bool GridQuery::literalColumn(const QString &select, const QString &name)
{
    static const QRegularExpression literal(QStringLiteral("^(?:'(?:[^']|'')*'|[-+]?\\d+(?:\\.\\d+)?)$"));
    const int position = selectPosition(select, name);
    if (position < 0)
        return false;
    const QString item = selectItems(select).at(position).trimmed();
    const QRegularExpressionMatch match = aliasedItem().match(item);
    return literal.match((match.hasMatch() ? match.captured(1) : item).trimmed()).hasMatch();
}

// The position counts from 0. An item answers to its alias, or to its plain column name if it has
// none; the first of equal names wins.
int GridQuery::selectPosition(const QString &select, const QString &name)
{
    const QStringList items = selectItems(select);
    for (int i = 0; i < items.size(); ++i) {
        const QRegularExpressionMatch match = aliasedItem().match(items.at(i).trimmed());
        const QString alias = match.hasMatch() ? (match.captured(2).isEmpty() ? match.captured(3) : match.captured(2))
                                               : columnName(items.at(i));
        if (alias.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
