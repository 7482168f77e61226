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
#include <vector>

// The rows of a grid's statement read a page at a time as they are shown. Each page is
// found by key (the statement's order with a unique column last), read in one statement
// stepped to its end and reset at once, so that no read keeps the files locked across the
// event loop; only a bounded number of pages is kept. A statement whose order no index
// serves (each page would sort or group every row) is read whole once instead. A filter
// that no index seeks is tested a window of the list at a time, a page then taking as many
// short statements as its rows need (Filter).
class PagedRows
{
public:
    struct Term
    {
        QString column;   // a column of the statement's result; an expression of its tables when grouped
        bool descending = false;
    };
    // A grouping statement in its parts: its pages are found before grouping, by the
    // grouping's own terms, so that a page groups only its own rows.
    struct Grouped
    {
        QString select;      // "SELECT ..."
        QString tables;      // "FROM ..." without WHERE
        QString condition;   // the WHERE condition, or ""
        QString groupBy;     // "GROUP BY ..."
        // A result column's name (lower case) and the grouping term it shows, so that the filter
        // row's condition on it goes into the rows' own condition.
        QHash<QString, QString> shown;
    };
    // The filter row's condition on the result's columns, tested on a window of the whole list
    // at a time: a filter no index seeks finds its rows in statements that each read a bounded
    // number of the list's rows, however few of them it keeps.
    struct Filter
    {
        QString condition;   // "" when none
        QList<KvValue> values;
    };

    // How a statement is read, found by asking the planner: kept by its caller, it is made once
    // for a statement read again and again (a grid's requery) and followed after that.
    struct Choice
    {
        bool made = false;
        bool whole = false;        // no index serves the order: read whole
        QVector<Term> order;       // a grouping's terms as the index it follows gives them
        QString groupBy, tables;   // a grouping's, the index named
        int termWise = -1;         // a page after a row sought term by term: -1 not yet known
    };

    // statement: the grid's statement without its ORDER BY; order: its terms. The unique
    // column goes last unless it is there already. values: those of the statement's own
    // "?" marks. Reads the first page.
    // inBlocks: the rows that share the leading terms an index gives are few (a client's
    // services, say), so that a page may sort them among themselves.
    PagedRows(const AdoConnection &connection, const QString &statement, QVector<Term> order, const QString &unique,
              int pageRows = 128, int keptPages = 32, const QList<KvValue> &values = {}, bool inBlocks = false,
              const Filter &filter = {}, Choice *choice = nullptr);
    // A grouping statement read by its grouping terms (keys: expressions of its tables), the
    // grid's order (order: columns of its result) first; statement is the same statement
    // without its order, for its count and its filtered forms.
    PagedRows(const AdoConnection &connection, const Grouped &grouped, const QVector<Term> &keys, const QVector<Term> &order,
              const QString &statement, int pageRows = 128, int keptPages = 32, const QList<KvValue> &values = {},
              const Filter &filter = {}, Choice *choice = nullptr);
    // The arms of a compound statement one after the other, each read by page: the
    // statement's order begins with a column that tells the arms apart. statement and order:
    // the compound whole, for its filtered forms.
    PagedRows(std::vector<std::shared_ptr<PagedRows>> arms, const AdoConnection &connection, const QString &statement,
              const QVector<Term> &order);
    // The arms of a compound statement merged in an order that does not tell them apart: each
    // arm read by page in that order (order: columns of the result), a page of the whole taken
    // from the pages of the arms, ties in the arms' order.
    struct Merge
    {
    };
    PagedRows(Merge, std::vector<std::shared_ptr<PagedRows>> arms, const AdoConnection &connection, const QString &statement,
              const QVector<Term> &order);
    // The whole statement read at once in that order, as a grid without a key reads it.
    PagedRows(const AdoConnection &connection, const QString &statement, QVector<Term> order = {},
              const QList<KvValue> &values = {});

    // The same statement with a further condition on its result's columns (the filter row).
    std::shared_ptr<PagedRows> filtered(const QString &condition, const QList<KvValue> &values) const;

    bool paged() const { return m_pageRows > 0 || !m_arms.empty(); }
    // The rows known: the first page's until counted; with the end read before the count, the
    // rows counted so far, an estimate of those not yet counted and the last page.
    int knownRows() const;
    // The rows known from the first on.
    int headRows() const { return m_known; }
    bool counted() const { return m_counted; }
    // Reads the last page at once (the order turned round), whatever the count has reached:
    // the rows after those counted are then taken from the end until the count is done.
    void seekEnd();
    // The rows read from the end, shown last; 0 once counted.
    int tailRows() const;
    // Reads the number of rows of the statement.
    void count();
    // Counts a further chunk of rows; knownRows grows.
    void countMore();

    int columnCount() const { return m_names.size(); }
    const QStringList &columnNames() const { return m_names; }
    // 0-based, without regard to case; -1 when none.
    int columnIndex(const QString &name) const;
    // A value of a known row, its page read when it is not kept.
    KvValue value(int row, int column);
    // Pages kept now.
    int keptPages() const;

    // Every row of the statement in order, the named columns of each, read by key a
    // chunk a statement; visit answers false to stop.
    void walk(const QStringList &columns, const std::function<bool(const QVector<KvValue> &)> &visit);

private:
    struct Page
    {
        std::shared_ptr<Recordset> rows;    // read by one statement
        QVector<QVector<KvValue>> sieved;   // or gathered from the windows of a filtered list
        quint64 used = 0;
        int size() const { return rows ? rows->fetchedCount() : static_cast<int>(sieved.size()); }
        KvValue at(int row, int column) const { return rows ? rows->valueAt(row, column) : sieved.at(row).value(column); }
    };

    // Of one window of the whole list after the boundary (window rows), the rows that meet the
    // filter, at most limit (negative: every one), each to visit: whole rows or their keys alone.
    // Short of the limit, the boundary moves to the window's last row; false when the window
    // reached the list's end.
    bool sieveWindow(QVector<KvValue> &boundary, bool keysOnly, int limit, int window, const std::function<void(Recordset &, int)> &visit,
                     std::shared_ptr<Recordset> *rows = nullptr);
    // The rows of a filtered list after the boundary, a window at a time, at most limit.
    Page sieved(const QVector<KvValue> &boundary, int limit, std::shared_ptr<Recordset> *rows = nullptr);
    std::shared_ptr<PagedRows> filtered(const QString &condition, const QList<KvValue> &values, bool inWindows) const;
    // The same list over the rows a filter keeps, found by id: few, so that a page may sort them
    // all. parts: a grouping's, the rows' condition naming the ids; reversed: in the opposite order.
    PagedRows(const PagedRows &list, const QString &statement, const QList<KvValue> &values, const Grouped *parts = nullptr,
              bool reversed = false);
    // Of the rows "SELECT key FROM tables WHERE where" (where: "" for all) the ids of those that meet
    // a condition no index seeks, found in the table's own order (by its integer key, far cheaper
    // than in the list's order) a range of ids a statement, as a JSON array; "" when more than
    // kFewRows meet it, or the key is not the table's own.
    QString foundIds(const QString &tables, const QString &where, const QString &key, const QString &condition,
                     const QList<KvValue> &values) const;
    // The filter's rows as a list of their own when they are few (above); none otherwise.
    std::shared_ptr<PagedRows> fewFound(const QString &condition, const QList<KvValue> &values, const Grouped *parts) const;
    // The first step of a statement's plan that scans or searches a table.
    QString firstStep(const QString &sql, const QList<KvValue> &values) const;
    bool sieving() const { return !m_filter.condition.isEmpty(); }

    // The same rows in the opposite order.
    std::shared_ptr<PagedRows> reversed() const;
    // A value of a row counted or not, read by key from the rows counted.
    KvValue ahead(int row, int column);
    // choice: followed when made, else made and kept there; none: made and not kept.
    void choosePaging(Choice *choice = nullptr);
    // Whether a page's statement sorts or groups every row (no index serves its order).
    bool sortsEveryRow();
    // Puts the grouping's terms after the grid's order in the order of an index of its table
    // that begins with the order's terms; false when none does.
    bool followIndex();
    void openWhole();
    void readFirst(Choice *choice);
    Page &page(int number);
    // The order values just before a page, found by walking the keys from the nearest page known.
    bool findBoundary(int number);
    // The rows after these order values (none: from the first), in key order, at most limit,
    // every column of the statement followed by the keys.
    QString pageSql(const QVector<KvValue> &boundary, int limit, QList<KvValue> *values) const;
    // The statement's rows under a condition (none: all), in key order, at most limit.
    QString rowsWhere(const QString &seek, int limit) const;
    QString groupedRows(const Grouped &parts, const QString &seek, int limit) const;
    // Named columns of pageSql's rows.
    QString columnsSql(const QStringList &columns, const QVector<KvValue> &boundary, int limit, QList<KvValue> *values) const;
    // The condition "after these order values" and its values.
    QString after(const QVector<KvValue> &boundary, QList<KvValue> *values) const;
    QString keyOf(int term) const;
    QString keyName(int term) const;
    QString orderClause(bool byName) const;
    // A merged page: the rows of each arm after its own keys in the boundary (for each arm a
    // mark of whether it has begun, then its keys), the result's columns, then the arm, its keys
    // and the row's place in the arm's page.
    QString mergedSql(const QVector<KvValue> &boundary, int limit, QList<KvValue> *values) const;
    // The boundary after a merged page's first rows.
    QVector<KvValue> mergedAfter(QVector<KvValue> boundary, Recordset &rows, int count) const;
    void mergedStep(QVector<KvValue> &boundary, Recordset &rows, int row) const;
    int mergedWidth() const;
    std::shared_ptr<Recordset> run(const QString &sql, const QList<KvValue> &values);
    // Without the statement's own values.
    std::shared_ptr<Recordset> runPlain(const QString &sql, const QList<KvValue> &values) const;
    // A number that changes whenever another connection commits to one of the files.
    qint64 dataVersion();
    QVector<KvValue> keyValues(const Page &rows, int row) const;

    AdoConnection m_connection;
    QString m_statement;
    QList<KvValue> m_values;
    bool m_grouped = false;
    Grouped m_parts;
    QVector<Term> m_order;
    QVector<Term> m_given;   // the grid's own order, by result columns
    QString m_unique;
    int m_pageRows = 0;   // 0: read whole
    bool m_inBlocks = false;
    bool m_few = false;        // rows found by id: a page sorts them all
    bool m_termWise = false;   // a page after a row sought term by term (pageSql)
    int m_keptPages = 0;
    QStringList m_names;
    QVector<int> m_keyColumns;   // the page's column of each key
    int m_known = 0;
    bool m_counted = false;
    QHash<int, Page> m_pages;
    QVector<KvValue> m_countBoundary;   // the keys of the last row counted
    int m_countedRows = 0;
    int m_countRows = 1024;   // rows counted by the next statement
    double m_rowsPerMs = 0;       // the count's speed between others' commits
    double m_busyRowsPerMs = 0;   // and under them, its last chunk's
    qint64 m_dataVersion = -1;
    QStringList m_schemas;
    QHash<int, QVector<KvValue>> m_boundaries;   // page number -> key values of the row before it
    quint64 m_use = 0;
    std::vector<std::shared_ptr<PagedRows>> m_arms;
    bool m_merged = false;
    Filter m_filter;         // tested a window at a time; none: the statement holds any filter
    int m_windowRows = 1024;  // rows of the whole list a window or a walk of keys reads, sized by what they cost
    std::shared_ptr<PagedRows> m_tail;   // the last rows, read from the end before the count is done
    int m_estimate = 0;                  // the rows guessed while the count goes on
};
