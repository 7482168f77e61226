#pragma once

#include "platform/data/AdoConnection.h"
#include "platform/data/KvValue.h"
#include "platform/data/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

// The rows of a grid's statement read a page at a time as they are shown. Each page is
// found by key (the statement's order with a unique column last), read in one statement
// stepped to its end and reset at once, so that no read keeps the files locked across the
// event loop; only a bounded number of pages is kept. A statement whose order no index
// serves (each page would sort every row) is read whole once instead.
class PagedRows
{
public:
    struct Term
    {
        QString column;   // a column of the statement's result
        bool descending = false;
    };

    // statement: the grid's statement without its ORDER BY; order: its terms. The unique
    // column goes last unless it is there already. Reads the first page.
    // values: those of the statement's own "?" marks.
    PagedRows(const AdoConnection &connection, const QString &statement, QVector<Term> order, const QString &unique,
              int pageRows = 128, int keptPages = 32, const QList<KvValue> &values = {});
    // The whole statement read at once in that order, as a grid without a key reads it.
    PagedRows(const AdoConnection &connection, const QString &statement, QVector<Term> order = {},
              const QList<KvValue> &values = {});

    // The order clause's terms ("a ASC, [b] DESC"); false when one is not a plain column.
    static bool parseOrder(const QString &orderBy, QVector<Term> *terms);

    // The same statement with a further condition on its result's columns (the filter row).
    std::shared_ptr<PagedRows> filtered(const QString &condition, const QList<KvValue> &values) const;

    bool paged() const { return m_pageRows > 0; }
    // The rows known: the first page's until counted.
    int knownRows() const { return m_known; }
    bool counted() const { return m_counted; }
    // Reads the number of rows of the statement.
    void count();

    int columnCount() const { return m_names.size(); }
    const QStringList &columnNames() const { return m_names; }
    // 0-based, without regard to case; -1 when none.
    int columnIndex(const QString &name) const;
    // A value of a known row, its page read when it is not kept.
    KvValue value(int row, int column);

    // Every row of the statement in order, the named columns of each, read by key a
    // chunk a statement; visit answers false to stop.
    void walk(const QStringList &columns, const std::function<bool(const QVector<KvValue> &)> &visit);

private:
    struct Page
    {
        std::shared_ptr<Recordset> rows;
        quint64 used = 0;
    };

    void openWhole();
    void readFirst();
    Recordset &page(int number);
    // The order values just before a page, found by walking the keys from the nearest page known.
    bool findBoundary(int number);
    // The condition "after these order values" and its values.
    QString after(const QVector<KvValue> &boundary, QList<KvValue> *values) const;
    QString orderClause() const;
    std::shared_ptr<Recordset> run(const QString &sql, const QList<KvValue> &values);
    QVector<KvValue> orderValues(Recordset &rows, int row) const;
    void keepBoundary(int number, const QVector<KvValue> &values);

    AdoConnection m_connection;
    QString m_statement;
    QList<KvValue> m_values;
    QVector<Term> m_order;
    QString m_unique;
    int m_pageRows = 0;   // 0: read whole
    int m_keptPages = 0;
    QStringList m_names;
    QVector<int> m_orderColumns;   // the result column of each order term
    int m_known = 0;
    bool m_counted = false;
    QHash<int, Page> m_pages;
    QHash<int, QVector<KvValue>> m_boundaries;   // page number -> order values of the row before it
    quint64 m_use = 0;
};
