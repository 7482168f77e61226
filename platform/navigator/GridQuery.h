#pragma once

#include "platform/controls/PagedRows.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The statement a grid runs: the class's statement, the filter joined to it and the
// sort condition, kept as the statement's top-level parts.
class GridQuery
{
public:
    struct Parts
    {
        QString select;    // "SELECT ..." up to the top-level FROM
        QString from;      // "FROM ..." with its joins and WHERE
        QString groupBy;   // "GROUP BY ... [HAVING ...]"
        QString orderBy;   // "ORDER BY ..."
        QString rest;      // "LIMIT ..." and what follows
    };

    static Parts split(const QString &statement);
    static QString join(const Parts &parts);

    // A filter that begins with "FROM " replaces the FROM clause (select list, GROUP BY
    // and ORDER BY stay); any other filter is a condition on the statement's rows.
    // A sort condition becomes the ORDER BY.
    static QString build(const QString &statement, const QString &filterText, const QString &sortCondition);

    // The arms of a compound of UNION ALL, each whole; one arm for a simple statement, none
    // for another compound (UNION, INTERSECT, EXCEPT).
    static QStringList unionAllArms(const QString &statement);
    // The whole number a result column of the select list shows in every row ("1 AS c"),
    // the column found by its position.
    static bool constantColumn(const QString &select, int position, qint64 *value);
    // Whether a result column named so shows the same literal (a number or a text) in every row.
    static bool literalColumn(const QString &select, const QString &name);
    // The position of a result column named so in the select list; -1 when none.
    static int selectPosition(const QString &select, const QString &name);

    // The top-level comma-separated parts of a text, outside parentheses, brackets and literals.
    static QStringList topLevelParts(const QString &text);
    // The terms of an order clause ("ORDER BY a ASC, [b] DESC"); false when one is not a
    // plain column.
    static bool orderTerms(const QString &orderBy, QVector<PagedRows::Term> *terms);
    // How a grouping statement is read by page: by its grouping terms, the grid's order first
    // (each a column of the select list that the statement groups by), then the others.
    // False when the order is not so, or the statement has HAVING or DISTINCT.
    static bool groupedPaging(const Parts &parts, const QVector<PagedRows::Term> &order, PagedRows::Grouped *grouped,
                              QVector<PagedRows::Term> *keys);
};
