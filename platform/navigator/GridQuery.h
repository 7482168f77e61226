#pragma once

#include <QString>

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
};
