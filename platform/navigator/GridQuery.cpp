#include "platform/navigator/GridQuery.h"

#include <QList>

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

Marks scan(const QString &sql)
{
    Marks marks;
    int depth = 0;
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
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
        if (depth != 0)
            continue;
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
    }
    return marks;
}

} // namespace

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

QString GridQuery::join(const Parts &parts)
{
    QStringList pieces;
    for (const QString &piece : {parts.select, parts.from, parts.groupBy, parts.orderBy, parts.rest})
        if (!piece.isEmpty())
            pieces << piece;
    return pieces.join(QLatin1Char(' '));
}

QString GridQuery::build(const QString &statement, const QString &filterText, const QString &sortCondition)
{
    Parts parts = split(statement);
    const QString filter = filterText.trimmed();
    if (!filter.isEmpty()) {
        if (keywordAt(filter, 0, QLatin1String("from"))) {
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
    if (!sort.isEmpty())
        parts.orderBy = QStringLiteral("ORDER BY ") + sort;
    return join(parts);
}
